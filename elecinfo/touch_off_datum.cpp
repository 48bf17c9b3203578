/* Touch-off datum: gives an electrode the point the EDM operator touches off
   (real attributes s_x, s_y, s_z on the body, with a small circle at the
   point). Three ways from a menu: pick three to five axis-parallel plane
   faces and compute the datum, pick one of nine points on a face, or give
   the point. The chosen way repeats, one electrode a pass, until it gives up.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\touch_off_datum.txt. Writes no file. */
#define UF_CALL_SOURCE "touch_off_datum"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "kx_win.h"
#include "elec_naming.h"
#include "my_func.h"
#include "touch_datum.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\touch_off_datum.txt"
#define FACE_POINT_PROMPT "请选择EDM面, 将在此面上选点."
#define SPHERE_PROMPT "请选择定位球点."
#define NOT_AXIS_FACE_TEXT "选择的面不平行于绝对坐标系,或选择的不是平面!"
#define SPHERE_COLOR 186
/* A face whose box is this thin along an axis lies square to it. */
#define FLAT_TOL 0.01
#define CIRCLE_RADIUS 1.0
#define FULL_TURN 6.283185307179582

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:", "ufusr_06:"};
enum { TEXT_NO_PART, TEXT_POINT_PROMPT, TEXT_REPLACE, TEXT_MENU_TITLE, TEXT_COUNT = 6 };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* Writes the datum on the electrode (replacing an earlier one), then the
   circle at it on the electrode's layer; the datum stays when the circle
   cannot be made. A coordinate the host refuses (reported) takes the datum
   back: the electrode never holds half of a new datum. */
static void write_datum(tag_t electrode, const double datum[3]) {
  static const char *const kTitles[3] = {"s_x", "s_y", "s_z"};
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return;
  for (int a = 0; a < 3; ++a)
    if (!set_real_attr_reported(UF_CALL_SOURCE, electrode, kTitles[a], datum[a])) {
      UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
      return;
    }
  UF_CURVE_arc_t arc;
  memset(&arc, 0, sizeof arc);
  arc.matrix_tag = NULL_TAG; /* the absolute XY plane */
  arc.start_angle = 0.0;
  arc.end_angle = FULL_TURN;
  memcpy(arc.arc_center, datum, sizeof arc.arc_center);
  arc.radius = CIRCLE_RADIUS;
  tag_t circle = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_arc(&arc, &circle)) != 0) return;
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(electrode, &props)) == 0) UF_CALL(UF_OBJ_set_layer(circle, props.layer));
}

/* ---- first way: faces ---- */

/* An electrode with a datum is replaced only after a yes; the old datum
   stays until the new one is written. */
static int confirm_replacing_datum(const char *source, const char *catalogue, tag_t body) {
  (void)source;
  double x = 0;
  if (!read_obj_real_att(body, "s_x", &x)) return 1;
  char question[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("slanted_touch_plan_05:", question, catalogue)) return 0;
  return MY_ask_yes_back_no(question);
}

static void datum_from_faces(void) {
  for (;;) {
    touch_faces picked;
    if (!pick_touch_faces(SOURCE, CATALOGUE, confirm_replacing_datum, &picked)) return;
    double datum[3];
    if (!get_tilt_elec_edm_poin(SOURCE, CATALOGUE, picked.faces, picked.count, datum)) return;
    MY_disp_temp_point(datum);
    write_datum(picked.body, datum);
  }
}

/* ---- second way: nine points on a face ---- */

typedef struct face_spheres {
  tag_t bodies[9];
  double centres[9][3];
  int count;
} face_spheres;

/* Only the nine spheres may be picked. */
static int sphere_filter(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select) {
  (void)type;
  (void)select;
  const face_spheres *spheres = (const face_spheres *)user_data;
  for (int i = 0; i < spheres->count; ++i)
    if (spheres->bodies[i] == object) return UF_UI_SEL_ACCEPT;
  return UF_UI_SEL_REJECT;
}

static int sphere_selection_init(UF_UI_selection_p_t select, void *user_data) {
  UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  if (UF_CALL(UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask)) != 0)
    return UF_UI_SEL_FAILURE;
  if (UF_CALL(UF_UI_set_sel_procs(select, sphere_filter, NULL, user_data)) != 0) return UF_UI_SEL_FAILURE;
  return UF_UI_SEL_SUCCESS;
}

/* The nine candidate points of the face's box rectangle: corners, side
   middles and centre, in the face's plane. 0 when the face is square to no
   axis. size: the smaller in-plane extent. */
static int face_candidates(const double min[3], const double max[3], double points[9][3], double *size) {
  int normal_axis = -1;
  for (int axis = 2; axis >= 0 && normal_axis < 0; --axis)
    if (max[axis] - min[axis] <= FLAT_TOL) normal_axis = axis;
  if (normal_axis < 0) return 0;
  int a = normal_axis == 0 ? 1 : 0, b = normal_axis == 2 ? 1 : 2;
  *size = fmin(max[a] - min[a], max[b] - min[b]);
  const double fractions[3] = {0.0, 0.5, 1.0};
  int n = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k, ++n) {
      points[n][normal_axis] = max[normal_axis];
      points[n][a] = min[a] + fractions[i] * (max[a] - min[a]);
      points[n][b] = min[b] + fractions[k] * (max[b] - min[b]);
    }
  return 1;
}

static void delete_spheres(face_spheres *spheres) {
  for (int i = 0; i < spheres->count; ++i) UF_CALL(UF_OBJ_delete_object(spheres->bodies[i]));
  spheres->count = 0;
}

static void datum_on_face(void) {
  for (;;) {
    tag_t face = NULL_TAG, electrode = NULL_TAG;
    if (!MY_select_single_face(&face, FACE_POINT_PROMPT)) return;
    if (UF_CALL(UF_MODL_ask_face_body(face, &electrode)) != 0) return;
    double min[3], max[3], points[9][3], size = 0;
    if (!MY_face_box_dist_method(face, min, max)) return;
    if (!face_candidates(min, max, points, &size)) {
      MY_show_message(NOT_AXIS_FACE_TEXT);
      return;
    }
    char diameter[64];
    snprintf(diameter, sizeof diameter, "%f", 0.2 * size);
    face_spheres spheres;
    memset(&spheres, 0, sizeof spheres);
    for (int i = 0; i < 9; ++i) {
      tag_t feature = NULL_TAG, body = NULL_TAG;
      if (UF_CALL(UF_MODL_create_sphere1(UF_NULLSIGN, points[i], diameter, &feature)) != 0) continue;
      if (UF_CALL(UF_MODL_ask_feat_body(feature, &body)) != 0) continue;
      UF_CALL(UF_OBJ_set_color(body, SPHERE_COLOR));
      spheres.bodies[spheres.count] = body;
      memcpy(spheres.centres[spheres.count++], points[i], sizeof points[i]);
    }
    int response = 0;
    tag_t chosen = NULL_TAG, view = NULL_TAG;
    double cursor[3];
    UF_CALL(UF_UI_select_with_single_dialog(SPHERE_PROMPT, "select", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY,
                                            sphere_selection_init, &spheres, &response, &chosen, cursor, &view));
    int found = -1;
    if (response == UF_UI_OBJECT_SELECTED)
      for (int i = 0; i < spheres.count; ++i)
        if (spheres.bodies[i] == chosen) found = i;
    double datum[3];
    if (found >= 0) memcpy(datum, spheres.centres[found], sizeof datum);
    delete_spheres(&spheres);
    if (found < 0) return;
    write_datum(electrode, datum);
  }
}

/* ---- third way: the point itself ---- */

/* The old datum goes only when the new one is written, so cancelling the
   point keeps it. */
static void datum_given(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("select_single_soli_01:", prompt, CATALOGUE)) return;
  for (;;) {
    tag_t electrode = NULL_TAG;
    if (!MY_select_single_solid(&electrode, prompt)) return;
    double x = 0;
    if (read_obj_real_att(electrode, "s_x", &x) && !MY_ask_yes_back_no(s_texts[TEXT_REPLACE])) return;
    int mode = 0;
    double point[3] = {0, 0, 0};
    if (uc1616(s_texts[TEXT_POINT_PROMPT], &mode, 0, point) != UF_UI_POINT_GIVEN) continue;
    write_datum(electrode, point);
  }
}

/* menu item, its way */
static const struct {
  const char *item;
  void (*way)(void);
} kWays[3] = {{"选面取点", datum_from_faces}, {"选面上点", datum_on_face}, {"直接选点", datum_given}};

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(s_texts[TEXT_NO_PART]);
    return;
  }
  if (!restrict_nx_versio()) return;
  char items[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) MY_copy_text(items[i], sizeof items[i], kWays[i].item);
  int answer = uc1603(s_texts[TEXT_MENU_TITLE], 1, items, 3);
  if (answer < UF_UI_MENU_ITEM_1 || answer > UF_UI_MENU_ITEM_1 + 2) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "touch_off_datum", &mark));
  kWays[answer - UF_UI_MENU_ITEM_1].way();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (MY_lang_block_read(&s_lang)) run();
  show_fail_status(UF_terminate());
}
