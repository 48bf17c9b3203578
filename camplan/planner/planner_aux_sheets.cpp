/* The planner's auxiliary sheets from faces on the auxiliary layer. */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch_runs.h"
#include "geomlib.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "holder_library.h"
#include "part_name.h"
#include "planner_build.h"
#include "planner_core.h"
#include "elec_base_module.h"
#include "trim_split.h"
#include "smart_rules.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_layer.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "operation_row_planner_parts.h"

namespace planner_cmd {

/* ---- Auxiliary sheets ------------------------------------------------- */

/* INT_24 (245 when outside 1..255), made selectable unless it is the work
   layer or selectable already. */
static int auxiliary_layer(int dialog_id)
{
  int layer = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(INT_24));
  if (layer < 1 || layer > 255) {
    layer = 245;
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(INT_24), layer);
  }
  int status = 0;
  if (UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status != UF_LAYER_WORK_LAYER &&
      status != UF_LAYER_ACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
  return layer;
}

/* The unit vector the copies move along: the Z axis of the run's machining
   frame once the Apply built it, else the analysed direction as the
   electrodes' records see it (a part's MCS_KX_0 may be another command's
   frame), carried out of a tilted electrode's own frame. 0 when neither can
   be had (a failed frame read is reported). */
static int copy_vector(int dialog_id, double v[3])
{
  tag_t mcs = plan_run().mcs;
  if (mcs != NULL_TAG) {
    tag_t csys = ask_mcs_group_csys(mcs), matrix = NULL_TAG;
    double m[9];
    if (csys != NULL_TAG) {
      if (UF_CALL(UF_CSYS_ask_matrix_of_object(csys, &matrix)) != 0 || UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
        return 0;
      for (int i = 0; i < 3; i++) v[i] = m[6 + i];
      return 1;
    }
  }
  int direction = 0;
  return get_current_vie(dialog_id, plan_run().analysis, &direction) &&
         elec_direction_vector(plan_run().analysis, direction, v);
}

/* A sheet over each hole of the face, on the layer. */
static void hole_patches(tag_t face, int layer)
{
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return;
  // Each read is reported; a patch whose edges cannot be read goes again
  // (a hole's patch trimmed by part of its outline, or the wrong region
  // kept, is no patch).
  int n = 0;
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  for (int i = 0; i < n; i++) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) != 0 || type != 2) continue;
    char *zero[4] = {(char *)"0", (char *)"0", (char *)"0", (char *)"0"};
    tag_t feature = NULL_TAG, sheet = NULL_TAG;
    if (UF_CALL(UF_MODL_create_enlarge(face, 0, zero, 0.005, &feature)) != 0 ||
        UF_CALL(UF_MODL_ask_feat_body(feature, &sheet)) != 0)
      continue;
    UF_CALL(UF_OBJ_set_layer(sheet, layer));
    /* The region point lies on the sheet's outer boundary, so the region
       that goes is the one around the hole's patch. */
    uf_list_p_t sheet_edges = NULL;
    double point[3] = {0, 0, 0};
    int found = 0, read = 1;
    if (UF_CALL(UF_MODL_ask_body_edges(sheet, &sheet_edges)) == 0) {
      int m = 0;
      read = UF_CALL(UF_MODL_ask_list_count(sheet_edges, &m)) == 0;
      for (int k = 0; read && k < m && !found; k++) {
        tag_t edge = NULL_TAG;
        read = UF_CALL(UF_MODL_ask_list_item(sheet_edges, k, &edge)) == 0;
        double p2[3];
        int verts = 0;
        if (read && UF_MODL_ask_edge_verts(edge, point, p2, &verts) == 0 && verts > 0) found = 1;
      }
      if (read && !found && m > 0) {
        tag_t edge = NULL_TAG;
        read = UF_CALL(UF_MODL_ask_list_item(sheet_edges, 0, &edge)) == 0;
        found = read && ask_edge_mid_point(edge, point);
      }
      UF_MODL_delete_list(&sheet_edges);
    }
    int count = 0;
    read = read && UF_CALL(UF_MODL_ask_list_count(edges, &count)) == 0;
    tag_t *curves = (tag_t *)malloc(sizeof(tag_t) * (count > 0 ? count : 1));
    if (curves == NULL) {
      UF_CALL(UF_OBJ_delete_object(sheet));
      show_text("CAM_face_z_axis_tran_c_04:");
      break;
    }
    for (int k = 0; read && k < count; k++) read = UF_CALL(UF_MODL_ask_list_item(edges, k, &curves[k])) == 0;
    if (!read) {
      free(curves);
      UF_CALL(UF_OBJ_delete_object(sheet));
      continue;
    }
    UF_MODL_vector_t along = {FALSE, UF_MODL_VECTOR_FACE_NORMAL, face, {0, 0, 0}, 1.0};
    tag_t trimmed = NULL_TAG;
    int rc = UF_CALL(UF_MODL_create_trimmed_sheet(sheet, count, curves, &along, 1, found ? 1 : 0, point, 0.01, &trimmed));
    free(curves);
    if (rc != 0) {
      UF_CALL(UF_OBJ_delete_object(sheet));
      show_text("CAM_face_z_axis_tran_c_05:");
      break;
    }
    MY_remove_parameters(&sheet, 1, MY_PARMS_BODY);
  }
  UF_MODL_delete_loop_list(&loops);
}

/* BLO_25: sheets from faces on the auxiliary layer: moved copies (0),
   offsets (1) or patches over holes (2), at the distance REAL_543. */
int on_aux_sheets(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  const int choice = data ? data->value.integer : 0;
  const double dist = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_543));
  static const char *const kPrompts[] = {"CAM_face_z_axis_tran_c_01:", "CAM_face_z_axis_tran_c_02:",
                                         "CAM_face_z_axis_tran_c_03:"};
  if (choice < 0 || choice > 2) return UF_UI_CB_CONTINUE_DIALOG;
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(kPrompts[choice], prompt, PLAN_CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  if (choice == 2) {
    tag_t face = NULL_TAG;
    while (MY_select_single_face(&face, prompt)) hole_patches(face, auxiliary_layer(dialog_id));
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  tag_t *faces = NULL;
  int count = 0;
  if (!MY_select_faces(&faces, &count, prompt) || count == 0) {
    UF_free(faces);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double move[3] = {0, 0, 0};
  // A copy left where its face stands would be no auxiliary sheet at all.
  if (choice == 0 && !copy_vector(dialog_id, move)) {
    UF_free(faces);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (double &m : move) m *= dist;
  const int layer = auxiliary_layer(dialog_id);
  char offset[64];
  snprintf(offset, sizeof offset, "%.6g", dist);
  for (int i = 0; i < count; i++) {
    tag_t sheet = NULL_TAG;
    if (UF_CALL(UF_MODL_extract_face(faces[i], 0, &sheet)) != 0 || sheet == NULL_TAG) continue;
    if (choice == 0) {
      MY_remove_parameters(&sheet, 1, MY_PARMS_BODY);
      elec_pw_tran(sheet, move);
    } else {
      uf_list_p_t sheet_faces = NULL;
      if (UF_CALL(UF_MODL_ask_body_faces(sheet, &sheet_faces)) == 0) {
        tag_t feature = NULL_TAG;
        UF_CALL(UF_MODL_create_face_offset(offset, sheet_faces, &feature));
        UF_MODL_delete_list(&sheet_faces);
      }
    }
    UF_CALL(UF_OBJ_set_layer(sheet, layer));
  }
  UF_free(faces);
  return UF_UI_CB_CONTINUE_DIALOG;
}

}  // namespace planner_cmd
