// The automatic electrode's face tools: offsets of chosen faces by the
// dialog's distance, and the trim of the blank face by face (a planar face
// cuts with its plane, any other face with itself or with an enlarged copy
// of its surface).
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <stdio.h>
#include <stdlib.h>

#include "auto_sinker_wizard.h"
#include "auto_sinker_wizard_dlg_items.h"
#include "elec_base_module.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_undo.h"

#define I(id) AUTO_SINKER_WIZARD_##id

// direction 0 keeps the sign of the dialog's distance, 1 reverses it, and other values are
// reported and refused. With 2.5 in the dialog, direction 1 sends the text "-2.500000" to the
// offset feature. An empty face set or a zero distance ends the call with no feature.
void create_face_offse(asw_run *run, int dialog_id, int direction) {
  double distance = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_15));
  if (run->offset.count == 0 || distance == 0) return;
  if (direction == 1) distance = -distance;
  else if (direction != 0) {
    asw_message("create_face_offse_01:");
    return;
  }
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_create_list(&faces)) != 0) return;
  for (int i = 0; i < run->offset.count; ++i) UF_MODL_put_list_item(faces, run->offset.faces[i]);
  tag_t feature = NULL_TAG;
  UF_CALL(UF_MODL_create_face_offset(text, faces, &feature));
  UF_MODL_delete_list(&faces);
}

void sel_solid_face_offset(asw_run *run, int dialog_id) {
  static char prompt[ASW_TEXT_BUFSIZE];
  if (!asw_text_once("sel_solid_face_offset_c_01:", prompt)) return;
  // The stored set is replaced before the pick, so a cancelled selection doesn't leave the earlier
  // faces for solid_face_again_offset to reuse.
  asw_faces_take(&run->offset, NULL, 0);
  tag_t *faces = NULL;
  int count = 0;
  if (!MY_select_faces(&faces, &count, prompt)) return;
  asw_faces_take(&run->offset, faces, count);
  create_face_offse(run, dialog_id, 0);
}

void solid_face_again_offset(asw_run *run, int dialog_id, int direction) {
  static char positive[ASW_TEXT_BUFSIZE], negative[ASW_TEXT_BUFSIZE];
  char *prompt = direction == 0 ? positive : negative;
  if (!asw_text_once(direction == 0 ? "solid_face_again_pos_offset_c_01:" : "solid_face_again_neg_offset_c_01:",
                     prompt))
    return;
  // Faces kept from an earlier offset are used again without a pick, so a positive call followed
  // by a negative one works on the same set.
  if (run->offset.count == 0) {
    tag_t *faces = NULL;
    int count = 0;
    if (!MY_select_faces(&faces, &count, prompt)) return;
    asw_faces_take(&run->offset, faces, count);
  }
  create_face_offse(run, dialog_id, direction);
}

/* The blank's faces now that are not in the list before: the faces a trim
   made, coloured. */
static void colour_new_faces(asw_run *run, const tag_t *before, int before_count, int colour) {
  tag_t *after = NULL;
  int count = 0;
  if (!asw_body_faces(run->blank, &after, &count)) return;
  for (int i = 0; i < count; ++i) {
    int old = 0;
    // Faces are compared by tag, so one that keeps its tag through the trim keeps its colour: with
    // 11, 12, 13 before and 11, 13, 20 after, 20 alone is coloured.
    for (int j = 0; j < before_count && !old; ++j) old = before[j] == after[i];
    if (!old) UF_CALL(UF_OBJ_set_color(after[i], colour));
  }
  free(after);
}

/* A planar face cuts the blank with its plane (trim direction 1). */
static void trim_by_face_plane(asw_run *run, tag_t face, int colour) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  double normal[3], point[3];
  if (!ask_face_centre_point_normal(face, normal, point)) return;
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_fixed_dplane(point, normal, &plane)) != 0) return;
  if (UF_CALL(UF_MODL_trim_body(g_asw.blank, plane, 1, &feature)) != 0) {
    UF_CALL(UF_OBJ_delete_object(plane));
    return;
  }
  // Colouring goes through the trim feature, so it has to come before asw_remove_parms takes that
  // feature away.
  asw_colour_feature_faces(feature, colour);
  // When the parameters stay, the trim still depends on the plane, so the plane is parked instead
  // of deleted.
  if (!asw_remove_parms(run->blank)) park_on_layer_255(plane);
  else UF_CALL(UF_OBJ_delete_object(plane));
}

void single_face_extend_trim(asw_run *run, int dialog_id) {
  static char prompt[ASW_TEXT_BUFSIZE];
  if (!asw_text_once("single_face_extend_trim_c_01:", prompt)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int colour = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(CTOL_11));
  tag_t *faces = NULL;
  int count = 0, asked = 0;
  if (run->single_trim_ask) {
    asw_blank_blank(run, 1);
    int picked = MY_select_faces(&faces, &count, prompt);
    asw_blank_blank(run, 0);
    if (!picked) return;
    asked = 1;
  } else {
    // These faces are borrowed from run->picked, so asked stays 0 and the end of the function
    // doesn't free them. Setting single_trim_ask back to 1 makes this a one-time choice: the next
    // call asks for faces.
    faces = run->picked.faces;
    count = run->picked.count;
    run->single_trim_ask = 1;
  }
  static const enlarged_road_texts kTexts = {ASW_CATALOGUE, "single_face_extend_trim_c_02:",
                                             "single_face_extend_trim_c_03:", "single_face_extend_trim_c_04:",
                                             "single_face_extend_trim_c_03:"};
  for (int i = 0; i < count && run->blank != NULL_TAG; ++i) {
    int type = 0;
    if (UF_CALL(UF_MODL_ask_face_type(faces[i], &type)) != 0) continue;
    if (type == UF_MODL_PLANAR_FACE) {
      trim_by_face_plane(run, faces[i], colour);
      continue;
    }
    tag_t *before = NULL;
    int before_count = 0;
    // The face list has to be read before the trim, as colour_new_faces finds the cut faces by
    // comparison with it. It is released with free, while the selection array below goes to
    // UF_free.
    if (!asw_body_faces(run->blank, &before, &before_count)) continue;
    if (enlarged_sheet_trim(run->blank, faces[i], &kTexts, NULL, mark)) colour_new_faces(run, before, before_count, colour);
    free(before);
  }
  UF_CALL(UF_DISP_refresh());
  run->box_done = 1;
  if (asked && faces != NULL) UF_free(faces);
}
