/* Cut circular reliefs into inner corners: along each picked edge where two
   faces meet, a cylinder of the relief diameter whose circle passes through
   the corner (or reaches a little beyond it) on the bisector of the two
   faces' normals is subtracted from the edge's body, stopping at a picked
   bottom face when there is one. The cylinders show as a preview while the
   dialog is open; OK or Apply cuts.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\corner_relief_cutter.dat (the dialog's
   values). */
#define UF_CALL_SOURCE "corner_relief_cutter"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "corner_relief_cutter_dlg_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\corner_relief_cutter.dat"
#define EDGE_PROMPT "请选择需要避空的边线."
#define BOTTOM_PROMPT "请选择避空到的底面.(最好是平面)"
#define BAD_DIAMETER "实际避空直径不可以小于或等于0"
#define NOT_TWO_VERTICES "边顶点数量小于2，不处理避空."
#define NOT_TWO_FACES "边线对应面的数目不是2个，将不处理."
#define NO_FACE_POINT "查询面的数据失败."
#define NO_FACE_NORMAL "查询面的法向数据失败"
#define BOTTOM_TRIM_FAILED "第 %d 条边没有避空: 避空圆柱没能按底面修剪 (见上面的提示或信息窗口), 不切入工件.\n"

/* The remembered dialog values, as stored: 32 bytes. */
typedef struct relief_state {
  double reference; /* REAL_0 */
  double percent;   /* REAL_1 */
  double diameter;  /* REAL_2 */
  double extra;     /* REAL_3 */
} relief_state;
static_assert(offsetof(relief_state, extra) == 24 && sizeof(relief_state) == 32, "32-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_REAL_FIELD(CORNER_RELIEF_CUTTER_REAL_0, relief_state, reference, -1e6, 1e6, 10.0, 0),
    MY_REAL_FIELD(CORNER_RELIEF_CUTTER_REAL_1, relief_state, percent, -1e6, 1e6, 15.0, 0),
    MY_REAL_FIELD(CORNER_RELIEF_CUTTER_REAL_2, relief_state, diameter, -1e6, 1e6, 11.5, 0),
    MY_REAL_FIELD(CORNER_RELIEF_CUTTER_REAL_3, relief_state, extra, -1e6, 1e6, 0.0, 0),
};
static relief_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};

/* The picks and the preview while the dialog is open: one run's, made
   empty by run_reset() as the run starts. */
typedef struct relief_run {
  tag_t *edges;
  int edge_count;
  tag_t previews[256];
  int preview_count;
  tag_t bottom;
} relief_run;
static relief_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static int pick_relief_edges(void) {
  UF_UI_mask_t edges = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_EDGE};
  UF_UI_selection_options_t options = {1, &edges, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0;
  s_run.edges = NULL;
  s_run.edge_count = 0;
  UF_CALL(UF_UI_select_by_class(EDGE_PROMPT, &options, &response, &s_run.edge_count, &s_run.edges));
  if (response != UF_UI_OK || s_run.edge_count == 0) {
    if (s_run.edges != NULL) UF_free(s_run.edges);
    s_run.edges = NULL;
    s_run.edge_count = 0;
    return 0;
  }
  for (int i = 0; i < s_run.edge_count; ++i) UF_CALL(UF_DISP_set_highlight(s_run.edges[i], 0));
  return 1;
}

static void forget_edges(void) {
  if (s_run.edges != NULL) UF_free(s_run.edges);
  s_run.edges = NULL;
  s_run.edge_count = 0;
}

static void delete_previews(void) {
  for (int i = 0; i < s_run.preview_count; ++i) UF_CALL(UF_OBJ_delete_object(s_run.previews[i]));
  s_run.preview_count = 0;
}

/* Point and unit normal of the face nearest the point; 0 when it is off the face. */
static int face_point_normal(tag_t face, const double near[3], double point[3], double normal[3]) {
  double parm[2], on[3], du[3], dv[3], duu[3], dvv[3], radii[2];
  double p[3] = {near[0], near[1], near[2]};
  if (UF_CALL(UF_MODL_ask_face_parm(face, p, parm, on)) != 0 || !MY_same_point_in_tol(near, on, 0.01)) return 0;
  memcpy(point, on, sizeof on);
  return UF_CALL(UF_MODL_ask_face_props(face, parm, on, du, dv, duu, dvv, normal, radii)) == 0 ? 1 : -1;
}

/* Trims the cylinder at a planar bottom face (its plane, facing into the material). */
static void trim_relief_to_plane(tag_t cylinder) {
  int type = 0, nd = 0;
  double point[3], dir[3], box[6], r = 0, rd = 0;
  if (UF_CALL(UF_MODL_ask_face_data(s_run.bottom, &type, point, dir, box, &r, &rd, &nd)) != 0) return;
  for (int k = 0; k < 3; ++k) dir[k] = -dir[k];
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (!make_dplane(point, dir, 0, &plane)) return;
  UF_CALL(UF_MODL_trim_body(cylinder, plane, 0, &feature));
  if (strip_parameters(&cylinder, 1, 1)) UF_CALL(UF_OBJ_delete_object(plane));
  else park_on_layer_255(plane);
}

/* Trims a relief cylinder at the picked bottom: 0 when a call of the trim
   failed (reported), whatever it left, or no grown sheet of a curved bottom
   could trim it (said): a bottom face not read, read as the plane it is
   not, or out of the cylinder's reach would leave the cylinder running
   past the bottom, into the steel below it. */
static int trim_relief_to_bottom(tag_t cylinder) {
  const int failures_before = MY_reported_call_failures();
  int trimmed = 1;
  if (ask_trim_face_kind(s_run.bottom) == TRIM_FACE_PLANE) trim_relief_to_plane(cylinder);
  else trimmed = trim_body_by_enlarged_sheets(cylinder, s_run.bottom);
  return trimmed && MY_reported_call_failures() == failures_before;
}

/* The relief cylinder of one edge, or null after its message. */
static tag_t relief_cylinder(tag_t edge, double d, double e) {
  double v1[3], v2[3];
  int vertices = 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, v1, v2, &vertices)) != 0 || vertices != 2) {
    UF_CALL(UF_DISP_set_highlight(edge, 1));
    uc1601(NOT_TWO_VERTICES, 1);
    UF_CALL(UF_DISP_set_highlight(edge, 0));
    return NULL_TAG;
  }
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t f1 = NULL_TAG, f2 = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) == 0) {
    UF_CALL(UF_MODL_ask_list_count(faces, &count));
    if (count == 2) {
      UF_CALL(UF_MODL_ask_list_item(faces, 0, &f1));
      UF_CALL(UF_MODL_ask_list_item(faces, 1, &f2));
    }
    UF_MODL_delete_list(&faces);
  }
  if (count != 2) {
    uc1601(NOT_TWO_FACES, 1);
    return NULL_TAG;
  }
  double p[3], n1[3], n2[3], other[3], scratch[3];
  int on = face_point_normal(f1, v1, p, n1);
  memcpy(other, v2, sizeof other);
  if (on == 0) {
    on = face_point_normal(f1, v2, p, n1);
    memcpy(other, v1, sizeof other);
  }
  if (on <= 0) {
    uc1601(on == 0 ? NO_FACE_POINT : NO_FACE_NORMAL, 1);
    return NULL_TAG;
  }
  on = face_point_normal(f2, p, scratch, n2);
  if (on <= 0) {
    uc1601(on == 0 ? NO_FACE_POINT : NO_FACE_NORMAL, 1);
    return NULL_TAG;
  }
  double sum[3] = {n1[0] + n2[0], n1[1] + n2[1], n1[2] + n2[2]}, u[3], c[3], cross[3], y[3];
  MY_cross_product(n1, n2, cross);
  if (!MY_unit_vector(sum, u) || !MY_unit_vector(cross, cross)) return NULL_TAG;
  for (int k = 0; k < 3; ++k) c[k] = p[k] + (d / 2.0 - e) * u[k];
  MY_cross_product(cross, n1, y);
  MY_unit_vector(y, y);
  double matrix[9] = {n1[0], n1[1], n1[2], y[0], y[1], y[2], cross[0], cross[1], cross[2]}, origin[3] = {0, 0, 0};
  tag_t matrix_tag = NULL_TAG, circle = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(matrix, &matrix_tag)) != 0) return NULL_TAG;
  UF_CURVE_arc_t arc;
  arc.matrix_tag = matrix_tag;
  arc.start_angle = 0;
  arc.end_angle = 2 * M_PI;
  arc.radius = d / 2.0;
  MY_map_point_abs_to_csys(origin, matrix, c, arc.arc_center);
  if (UF_CALL(UF_CURVE_create_arc(&arc, &circle)) != 0) return NULL_TAG;
  double dir[3] = {other[0] - p[0], other[1] - p[1], other[2] - p[2]};
  double length = MY_point_dist(p, other);
  MY_unit_vector(dir, dir);
  char low[64], high[64];
  int upright = MY_equal_in_tol(fabs(dir[2]), 0.0, 0.01) || MY_equal_in_tol(fabs(dir[2]), 1.0, 0.01);
  if (upright && s_run.bottom == NULL_TAG) {
    snprintf(low, sizeof low, "%s", "0.0");
    snprintf(high, sizeof high, "%f", length);
  } else {
    snprintf(low, sizeof low, "%f", -d / 2.0);
    snprintf(high, sizeof high, "%f", length + d / 2.0);
  }
  char *limits[2] = {low, high};
  uf_list_p_t profile = NULL, features = NULL;
  tag_t cylinder = NULL_TAG, feature = NULL_TAG;
  UF_CALL(UF_MODL_create_list(&profile));
  UF_CALL(UF_MODL_put_list_item(profile, circle));
  double ref[3] = {0, 0, 0};
  if (UF_CALL(UF_MODL_create_extruded(profile, (char *)"0.0", limits, ref, dir, UF_NULLSIGN, &features)) == 0) {
    /* A cylinder not found as a body could never cut: it goes at once. */
    if (UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) != 0 ||
        UF_CALL(UF_MODL_ask_feat_body(feature, &cylinder)) != 0) {
      cylinder = NULL_TAG;
      UF_CALL(UF_MODL_delete_feature(features));
    }
    UF_MODL_delete_list(&features);
  }
  UF_MODL_delete_list(&profile);
  UF_CALL(UF_OBJ_delete_object(circle));
  return cylinder;
}

/* Builds the cylinders of every edge: a preview, or the cuts. 0 when there
   is nothing to do or the diameter is not above 0. */
static int create_corner_relief_cuts(int dialog_id, int preview) {
  if (s_run.edge_count == 0) return 0;
  delete_previews();
  double d = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CORNER_RELIEF_CUTTER_REAL_2);
  double e = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CORNER_RELIEF_CUTTER_REAL_3);
  if (d <= 0) {
    uc1601(BAD_DIAMETER, 1);
    return 0;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  for (int i = 0; i < s_run.edge_count; ++i) {
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_edge_body(s_run.edges[i], &body)) != 0) continue;
    tag_t cylinder = relief_cylinder(s_run.edges[i], d, e);
    if (cylinder == NULL_TAG) continue;
    if (preview) {
      if (s_run.preview_count < (int)(sizeof s_run.previews / sizeof s_run.previews[0]))
        s_run.previews[s_run.preview_count++] = cylinder;
      strip_parameters(&cylinder, 1, 0);
      continue;
    }
    if (s_run.bottom != NULL_TAG && !trim_relief_to_bottom(cylinder)) {
      char line[FRAME_TEXT_BUFSIZE];
      snprintf(line, sizeof line, BOTTOM_TRIM_FAILED, i + 1);
      MY_write_listing_window(line);
      UF_CALL(UF_OBJ_delete_object(cylinder));
      continue;
    }
    if (UF_CALL(UF_MODL_operations(body, cylinder, UF_NEGATIVE)) != 0) UF_CALL(UF_OBJ_delete_object(cylinder));
    strip_parameters(&body, 1, 0);
  }
  if (!preview) forget_edges();
  return 1;
}

/* ---- dialog steps */

static int calc_relief_dia(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  double reference = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CORNER_RELIEF_CUTTER_REAL_0);
  double percent = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CORNER_RELIEF_CUTTER_REAL_1);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, CORNER_RELIEF_CUTTER_REAL_2, reference * (1.0 + percent / 100.0));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void relief_defaults(MY_dialog *) {
  s_state.reference = 10.0;
  s_state.percent = 15.0;
  s_state.diameter = 11.5;
  s_state.extra = 0.0;
}

/* After the record is in the dialog: the first preview. */
static int preview_reliefs(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  create_corner_relief_cuts(dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Before the record is saved: the picks and previews go. */
static int drop_relief_picks(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  forget_edges();
  delete_previews();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int cut_reliefs_and_close(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  create_corner_relief_cuts(dialog_id, 0);
  return UF_UI_CB_EXIT_DIALOG;
}

static int cut_reliefs(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  create_corner_relief_cuts(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int relief_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int button = data != NULL ? data->value.integer : -1;
  int picked = 0;
  if (button == 0) {
    s_run.bottom = NULL_TAG;
    picked = MY_select_single_face(&s_run.bottom, BOTTOM_PROMPT);
  } else if (button == 1) {
    delete_previews();
    forget_edges();
    picked = pick_relief_edges();
  }
  if (picked) create_corner_relief_cuts(dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CORNER_RELIEF_CUTTER_REAL_0, UF_STYLER_ACTIVATE_CB, calc_relief_dia},
    {CORNER_RELIEF_CUTTER_REAL_1, UF_STYLER_ACTIVATE_CB, calc_relief_dia},
    {CORNER_RELIEF_CUTTER_BLO_4, UF_STYLER_ACTIVATE_CB, relief_buttons},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  } else if (restrict_nx_versio() && pick_relief_edges()) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, CORNER_RELIEF_CUTTER_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
    dialog.defaults = relief_defaults;
    dialog.open = preview_reliefs;
    dialog.apply = cut_reliefs;
    dialog.ok = cut_reliefs_and_close;
    dialog.close = drop_relief_picks;
    dialog.items = kItems;
    dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
    MY_dialog_run(&dialog);
    forget_edges();
    delete_previews();
  }
  UF_CALL(UF_terminate());
}
