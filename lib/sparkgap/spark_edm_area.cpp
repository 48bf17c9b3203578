/* EDM area of the dialog's electrodes: the area of the faces of the EDM
   colour (CTOL_37), plain or projected across the burn direction. */
#include <math.h>
#include <string.h>

#include "geomlib.h"
#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_rules.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

int ask_face_area_by_sheet(tag_t face, double *area) {
  *area = 0.0;
  tag_t sheet = NULL_TAG;
  if (UF_CALL(UF_MODL_extract_face(face, 0, &sheet)) != 0) return 0;
  double acc[11] = {0.03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, props[47], stats[13];
  double cm2 = 0.005; /* a failed query counts a little, so the walk goes on */
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&sheet, 1, 2, 3, 1.0, 2, acc, props, stats)) == 0) cm2 = props[0];
  UF_CALL(UF_OBJ_delete_object(sheet));
  if (cm2 <= 0.0) return 0;
  *area = cm2 * 100.0;
  return 1;
}

static int direction_of(tag_t body, int *code) {
  for (int method = 1; method <= 3; method++) {
    elec_simple_record rec;
    memset(&rec, 0, sizeof rec);
    if (MY_analy_elec_data_simple(body, &rec, method)) {
      *code = rec.dir;
      return 1;
    }
  }
  return 0;
}

/* The coloured area of one body; 0 when the computation must stop. */
static int coloured_area(tag_t body, int colour, int projected, double *total) {
  *total = 0.0;
  double edm_vec[3] = {0, 0, 0};
  if (projected) {
    int code = 0;
    if (!direction_of(body, &code)) {
      spark_show_catalogue("calc_edm_area_c_01:");
      return 0;
    }
    if (!edm_vector_of_direction(code, edm_vec)) return 0;
  }
  // A face that cannot be listed or whose colour cannot be read (reported)
  // stops the computation: the field would show a short area, or the next
  // electrode's for one whose faces read as none.
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  int n = 0, ok = UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
  for (int i = 0; i < n && ok; i++) {
    tag_t f = NULL_TAG;
    UF_OBJ_disp_props_t props;
    ok = UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0 && UF_CALL(UF_OBJ_ask_display_properties(f, &props)) == 0;
    if (!ok || props.color != colour) continue;
    double area = 0;
    if (!ask_face_area_by_sheet(f, &area)) {
      ok = 0;
      break;
    }
    if (!projected) {
      *total += area;
      continue;
    }
    // A curved face is projected over its whole extent, not by one cosine.
    double seen = 0;
    if (MY_ask_face_projected_area(f, edm_vec, area, &seen))
      *total += seen;
    else
      MY_write_listing_window("\nEDM 面无法计算投影面积, 该面不计入投影面积.");
  }
  UF_MODL_delete_list(&faces);
  return ok;
}

int on_edm_area_action(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  spark_module_state *sm = spark_state_of(dialog);
  const spark_selection *sel = &sm->selection;
  const int failures_before = MY_reported_call_failures();
  int colour = dlg_ask_int(d, SPARK_ITEM(CTOL_37));
  int projected = dlg_ask_int(d, SPARK_ITEM(TOGGLE_40));
  dlg_set_real(d, SPARK_ITEM(REAL_35), 0.0);
  for (int i = 0; i < sel->solid_count; i++) {
    double total = 0;
    if (!coloured_area(sel->solid_p[i], colour, projected, &total)) break;
    if (total > 0.1) {
      dlg_set_real(d, SPARK_ITEM(REAL_35), total);
      break;
    }
  }
  sm->area_unmeasured = MY_reported_call_failures() != failures_before;
  return UF_UI_CB_CONTINUE_DIALOG;
}
