/* A small panel that measures the face under the cursor while the user
   moves it over the model: the point on the face in absolute and work
   coordinates, the face's kind and radius, and the angles of its normal to
   the absolute and the work axes. It follows preselection; a click is
   taken out of the selection again. Nothing is made in the part: the point
   is a temporary marker, and the line of sight is cut with the face
   without making a line.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's). Files: none. */
#define UF_CALL_SOURCE "pick_measure_panel"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "elec_base_module.h"
#include "my_func.h"
#include "pick_measure_panel_dlg_items.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_view.h"

#define DEGREES_PER_RADIAN 57.29577951308235
/* A planar face is measured only when it is turned towards the viewer by
   more than this (the cosine of its normal with the line of sight). */
#define FACING_LIMIT 0.2
/* The line of sight reaches this far before and behind the cursor. */
#define SIGHT_REACH 2000.0
/* Steps of the search for where the line of sight meets a curved face, and
   the gap below which it counts as met. */
#define SIGHT_STEPS 200
#define SIGHT_GAP 1e-9
#define RADIUS_NONE 0.01

/* The dialog the filter writes to (one panel is open at a time). One run's, reset as it starts. */
typedef struct measure_panel_run {
  int dialog_id;
} measure_panel_run;
static measure_panel_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static void set_label(const char *item, const char *prefix, double value, const char *suffix) {
  char number[64], text[160];
  format_real_3dp(value, number, sizeof number);
  snprintf(text, sizeof text, "%s%s%s", prefix, number, suffix);
  MY_dlg_set_label(UF_CALL_SOURCE, s_run.dialog_id, item, text);
}

/* Where the line through cursor along v meets the plane of a planar face;
   0 when the face is turned away or seen edge-on. */
static int plane_point(tag_t face, const double cursor[3], const double v[3], double point[3]) {
  double n[3], p[3];
  if (!ask_face_centre_point_normal(face, n, p)) return 0;
  double facing = dot(n, v);
  if (facing <= FACING_LIMIT) return 0;
  double from[3];
  for (int k = 0; k < 3; ++k) from[k] = cursor[k] - 1.5 * SIGHT_REACH * v[k];
  double t = (dot(n, p) - dot(n, from)) / facing;
  for (int k = 0; k < 3; ++k) point[k] = from[k] + t * v[k];
  return 1;
}

/* Where the line of sight meets a curved face, nearest the viewer: from the
   viewer's end of the line, the nearest face point and the nearest point of
   the line are taken in turn until they meet; 0 when they do not. */
static int sight_point(tag_t face, const double cursor[3], const double v[3], double point[3]) {
  double on_line[3];
  for (int k = 0; k < 3; ++k) on_line[k] = cursor[k] + SIGHT_REACH * v[k];
  for (int step = 0; step < SIGHT_STEPS; ++step) {
    double parm[2], on_face[3];
    if (UF_CALL(UF_MODL_ask_face_parm(face, on_line, parm, on_face)) != 0) return 0;
    double offset[3] = {on_face[0] - cursor[0], on_face[1] - cursor[1], on_face[2] - cursor[2]};
    double along = dot(offset, v);
    if (along > SIGHT_REACH) along = SIGHT_REACH;
    if (along < -SIGHT_REACH) along = -SIGHT_REACH;
    double gap2 = 0;
    for (int k = 0; k < 3; ++k) {
      on_line[k] = cursor[k] + along * v[k];
      gap2 += (on_face[k] - on_line[k]) * (on_face[k] - on_line[k]);
    }
    if (gap2 < SIGHT_GAP * SIGHT_GAP) {
      memcpy(point, on_face, sizeof on_face);
      return 1;
    }
  }
  return 0;
}

/* The smaller angle between the vectors, in degrees (0 to 180). */
static double angle_degrees(const double a[3], const double b[3]) {
  double small = 0, large = 0;
  UF_CALL(UF_MODL_ask_vector_angle((double *)a, (double *)b, &small, &large));
  return small * DEGREES_PER_RADIAN;
}

/* Writes every panel item for the point on the face. */
static void update_panel(tag_t face, int face_type, const double point[3]) {
  static const char *const kAbs[3] = {PICK_MEASURE_PANEL_ABS_X, PICK_MEASURE_PANEL_ABS_Y, PICK_MEASURE_PANEL_ABS_Z};
  static const char *const kInc[3] = {PICK_MEASURE_PANEL_INC_X, PICK_MEASURE_PANEL_INC_Y, PICK_MEASURE_PANEL_INC_Z};
  static const char *const kAbsAngle[3] = {PICK_MEASURE_PANEL_ABS_X_ANGLE, PICK_MEASURE_PANEL_ABS_Y_ANGLE,
                                           PICK_MEASURE_PANEL_ABS_Z_ANGLE};
  static const char *const kIncAngle[3] = {PICK_MEASURE_PANEL_INC_X_ANGLE, PICK_MEASURE_PANEL_INC_Y_ANGLE,
                                           PICK_MEASURE_PANEL_INC_Z_ANGLE};
  static const char *const kPrefix[3] = {"X = ", "Y = ", "Z = "};
  static const char *const kAxis[3] = {"X轴 = ", "Y轴 = ", "Z轴 = "};
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], rows[9], local[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) set_label(kAbs[k], kPrefix[k], point[k], "");
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) == 0 && abs_to_wcsr(wcs, point, local))
    for (int k = 0; k < 3; ++k) set_label(kInc[k], kPrefix[k], local[k], "");

  double parm[2], on_face[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_parm(face, (double *)point, parm, on_face)) != 0) return;
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, on_face, u1, v1, u2, v2, normal, radii)) != 0) return;
  char text[160], r_text[64], d_text[64];
  if (face_type == UF_MODL_PLANAR_FACE) {
    snprintf(text, sizeof text, "面类型: 平面");
  } else {
    double a = fabs(radii[0]), b = fabs(radii[1]);
    if (a < RADIUS_NONE) a = 0;
    if (b < RADIUS_NONE) b = 0;
    double radius = a == 0 ? b : (b == 0 ? a : (a < b ? a : b));
    format_real_3dp(radius, r_text, sizeof r_text);
    if (face_type == UF_MODL_CYLINDRICAL_FACE) {
      format_real_3dp(2 * radius, d_text, sizeof d_text);
      snprintf(text, sizeof text, "面类型: 圆柱面, R: %s, 直径:%s", r_text, d_text);
    } else {
      snprintf(text, sizeof text, "面类型: 曲面, R: %s", r_text);
    }
  }
  MY_dlg_set_label(UF_CALL_SOURCE, s_run.dialog_id, PICK_MEASURE_PANEL_FACE_TYPE, text);

  static const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) set_label(kAbsAngle[k], kAxis[k], angle_degrees(normal, kAxes[k]), " 度");
  if (wcs == NULL_TAG || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0) return;
  if (UF_CALL(UF_CSYS_ask_matrix_values(matrix, rows)) != 0) return;
  for (int k = 0; k < 3; ++k) set_label(kIncAngle[k], kAxis[k], angle_degrees(normal, rows + 3 * k), " 度");
}

/* ---- selection callbacks ---- */

/* Every face under the cursor: measured where the line of sight meets it,
   and always accepted. */
static int measure_filter(tag_t face, int[3], void *, UF_UI_selection_p_t select) {
  tag_t view = NULL_TAG;
  double cursor[3], matrix[9];
  if (UF_CALL(UF_UI_ask_sel_cursor_pos(select, &view, cursor)) != 0) return UF_UI_SEL_ACCEPT;
  if (UF_CALL(uc6433("", matrix)) != 0) return UF_UI_SEL_ACCEPT;
  const double *towards_viewer = matrix + 6;
  int face_type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &face_type)) != 0) return UF_UI_SEL_ACCEPT;
  double point[3];
  int found = face_type == UF_MODL_PLANAR_FACE ? plane_point(face, cursor, towards_viewer, point)
                                               : sight_point(face, cursor, towards_viewer, point);
  if (!found) return UF_UI_SEL_ACCEPT;
  UF_CALL(UF_DISP_refresh());
  UF_OBJ_disp_props_t props = {1, 1, 0, UF_OBJ_WIDTH_NORMAL, UF_OBJ_FONT_SOLID, false};
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, point, &props, UF_DISP_CIRCLE));
  update_panel(face, face_type, point);
  return UF_UI_SEL_ACCEPT;
}

/* A click: what it selected leaves the selection at once. */
static int clear_selection_cb(int, tag_p_t, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  int count = 0;
  tag_t *objects = NULL;
  if (UF_CALL(UF_UI_ask_sel_object_list(select, &count, &objects)) == 0 && objects != NULL) UF_free(objects);
  if (count > 0) UF_CALL(UF_UI_remove_all_from_sel_list(select, true));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

/* The dialog's selection measures each face as it is picked. */
static int open_measure_panel(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.dialog_id = dialog_id;
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = UF_STYLER_DIALOG_INDEX;
  data.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return UF_UI_CB_CONTINUE_DIALOG;
  UF_UI_mask_t faces = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  UF_CALL(UF_UI_set_sel_mask(data.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces));
  UF_CALL(UF_UI_set_sel_procs(data.value.selection, measure_filter, clear_selection_cb, NULL));
  return UF_UI_CB_CONTINUE_DIALOG;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, PICK_MEASURE_PANEL_DIALOG, NULL, NULL, NULL);
  dialog.open = open_measure_panel;
  MY_dialog_run(&dialog);
  UF_CALL(UF_terminate());
}
