/* Cut an electrode out of a solid in one pass: the user enters an offset,
   picks the solid and up to 200 faces (typically of a mould insert). Each
   planar face trims the solid by its plane, every other face by an enlarged
   sheet copy of itself. Each face a trim made on the solid is then offset by
   the value (a spark gap, a stock allowance) and squared: a leaning planar
   cut face is replaced by a plane that stands straight in the view the user
   chooses once, a curved one by a plane across the solid at the face's
   outermost extent. The solid ends without feature parameters; the whole run
   sits behind one undo mark.

   Entry points: ufusr; ufusr_ask_unload (3: stays loaded, so that the offset
   entered is offered again in every later run).
   Reads: D:\kx_conf\lang\sheet_clip_shifted.txt. Writes no file. */
#define UF_CALL_SOURCE "sheet_clip_shifted"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "elec_base_module.h"
#include "clamptools.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\sheet_clip_shifted.txt"
#define SIGNATURE "(KX Electrode)"
/* Faces one run takes; more are refused with ufusr_04:. */
#define MAX_TRIM_FACES 200
#define PI_VALUE 3.14159265358979323846

/* The offset entered last; lives while the library stays loaded. */
static double trim_offset_value = 1.0;

/* What one run holds, made empty as the run starts (the library stays
   loaded, so nothing else would clear it): the view of the squaring, asked
   once a run: 0 not yet, 1 top or bottom (axis Z), 2 front or back (axis Y),
   3 right or left (axis X); the stop flag is set when the user backs out of
   the view menu. */
typedef struct clip_shifted_run {
  int view_choice;
  int view_stopped;
} clip_shifted_run;
static clip_shifted_run s_run;

/* ufusr_01: the offset's label; 02 and 03 read, not shown; 04 too many faces. */
static const char *const kStartKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:"};
enum { TEXT_OFFSET_LABEL, TEXT_02, TEXT_03, TEXT_TOO_MANY, START_TEXT_COUNT };
static char s_start_texts[START_TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_start_block = {CATALOGUE, kStartKeys, START_TEXT_COUNT, s_start_texts, 0};

/* The view menu's three items and its title. */
static const char *const kViewKeys[] = {"create_face_constrain_01:", "create_face_constrain_02:",
                                        "create_face_constrain_03:", "create_face_constrain_04:"};
static char s_view_texts[4][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_view_block = {CATALOGUE, kViewKeys, 4, s_view_texts, 0};

/* The cut faces of one run: from planar faces, from other faces. */
typedef struct cut_face_lists {
  tag_t planar[MAX_TRIM_FACES];
  int planar_count;
  tag_t other[MAX_TRIM_FACES];
  int other_count;
} cut_face_lists;

static void free_list(uf_list_p_t *list) {
  if (*list != NULL) UF_MODL_delete_list(list);
  *list = NULL;
}

/* The middle of the face's parameters: the point there and the unit
   normal. 0 after "uv ask err" or "UF_MODL_ask_face_props err". */
static int face_middle(tag_t face, double point[3], double normal[3], const char *props_error) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) {
    uc1601("uv ask err", 1);
    return 0;
  }
  double param[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2}, u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) {
    uc1601(props_error, 1);
    return 0;
  }
  return 1;
}

/* The first face of the feature, or null. */
static tag_t first_feature_face(tag_t feature) {
  uf_list_p_t faces = NULL;
  tag_t face = NULL_TAG;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return NULL_TAG;
  if (UF_CALL(UF_MODL_ask_list_count(faces, &count)) == 0 && count > 0) UF_CALL(UF_MODL_ask_list_item(faces, 0, &face));
  free_list(&faces);
  return face;
}

/* The face a trim made on its tool: the first of the trim feature's faces
   whose middle lies on the plane (through point, along normal) or, with a
   tool face, on that face. The host's trim feature also lists the faces the
   trim shortened, in body order, so the first is not always the cut. */
static tag_t trim_cut_face(tag_t feature, const double point[3], const double normal[3], tag_t tool_face) {
  uf_list_p_t faces = NULL;
  int count = 0;
  tag_t found = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_feat_faces(feature, &faces)) != 0) return NULL_TAG;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count && found == NULL_TAG; ++i) {
    tag_t face = NULL_TAG;
    double uv[4], m[3], n[3], u1[3], v1[3], u2[3], v2[3], radii[2];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) continue;
    double param[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2};
    if (UF_CALL(UF_MODL_ask_face_props(face, param, m, u1, v1, u2, v2, n, radii)) != 0) continue;
    if (tool_face == NULL_TAG) {
      double off = (m[0] - point[0]) * normal[0] + (m[1] - point[1]) * normal[1] + (m[2] - point[2]) * normal[2];
      if (fabs(off) < 1e-4 && fabs(fabs(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2]) - 1) < 1e-6)
        found = face;
    } else {
      double parm[2], on[3];
      if (UF_CALL(UF_MODL_ask_face_parm(tool_face, m, parm, on)) == 0 &&
          (m[0] - on[0]) * (m[0] - on[0]) + (m[1] - on[1]) * (m[1] - on[1]) + (m[2] - on[2]) * (m[2] - on[2]) < 1e-8)
        found = face;
    }
  }
  free_list(&faces);
  return found != NULL_TAG ? found : first_feature_face(feature);
}

/* ---- the trims ---------------------------------------------------------- */

/* Trims the solid by the plane of a planar face (the side as the trim
   library keeps it: the solid's own face keeps the solid behind it, another
   body's face the side it looks to); the cut face out. A face that is not
   planar gives 1 at once. 0 after with_plane_face_trim_soli_01:. */
static int with_plane_face_trim_soli(tag_t solid, tag_t face, tag_t *cut_face) {
  *cut_face = NULL_TAG;
  if (ask_trim_face_kind(face) != TRIM_FACE_PLANE) return 1;
  int type = 0;
  double point[3], normal[3], radius = 0, rad_data = 0;
  if (UF_CALL(wf_ask_face_direction(face, &type, point, normal, &radius, &rad_data)) != 0) return 0;
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (!make_dplane(point, normal, 0, &plane)) return 0;
  if (UF_MODL_trim_body(solid, plane, plane_trim_side(face_is_on_body(face, solid)), &feature) != 0) {
    MY_show_catalogue_text("with_plane_face_trim_soli_01:", CATALOGUE);
    UF_CALL(UF_OBJ_delete_object(plane));
    return 0;
  }
  *cut_face = trim_cut_face(feature, point, normal, NULL_TAG);
  strip_parameters(&solid, 1, 1);
  UF_CALL(UF_OBJ_delete_object(plane));
  return 1;
}

/* Trims the solid by enlarged sheets of the face, 0 % to 100 % in steps of
   10, until a trim stands; the cut face out (null when none stood: the
   message is shown, the solid is as before, and 1 lets the run go on).
   normal: the face's unit normal at its middle. */
static int with_enlarge_face_trim_soli(tag_t solid, tag_t face, tag_t *cut_face, const double normal[3]) {
  *cut_face = NULL_TAG;
  // every sheet that does not stand goes back to the start: without it none is made
  UF_UNDO_mark_id_t start = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &start)) return 0;
  int same_body = face_is_on_body(face, solid), opposed = 0;
  for (int p = 0; p <= 100; p += 10) {
    char percent[16];
    snprintf(percent, sizeof percent, "%d", p);
    char *sizes[4] = {percent, percent, percent, percent};
    tag_t enlarge = NULL_TAG, sheet = NULL_TAG;
    if (UF_MODL_create_enlarge(face, 1, sizes, 0.001, &enlarge) == 0 &&
        UF_CALL(UF_MODL_ask_feat_body(enlarge, &sheet)) == 0) {
      tag_t sheet_face = first_face_of_body(sheet);
      double point[3], n[3];
      if (sheet_face == NULL_TAG || !face_middle(sheet_face, point, n, "face ask err")) {
        UF_CALL(UF_UNDO_undo_to_mark(start, NULL));
        return 0;
      }
      /* once the sheet looks the other way, the side stays turned */
      for (int a = 0; a < 3; ++a)
        if (MY_round_to_decimals(n[a], 3) != MY_round_to_decimals(normal[a], 3)) opposed = 1;
      UF_UNDO_mark_id_t trial = 0;
      UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &trial));
      tag_t feature = NULL_TAG;
      if (UF_MODL_trim_body(solid, sheet_face, sheet_trim_side(same_body, opposed), &feature) == 0) {
        *cut_face = trim_cut_face(feature, NULL, NULL, sheet_face);
        tag_t both[2] = {sheet, solid};
        strip_parameters(both, 2, 1);
        UF_CALL(UF_OBJ_delete_object(sheet));
        return 1;
      }
    }
    UF_CALL(UF_UNDO_undo_to_mark(start, NULL));
  }
  char text[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("with_enlarge_face_trim_soli_01:", text, CATALOGUE)) return 0;
  uc1601(text, 1);
  UF_CALL(UF_UNDO_undo_to_mark(start, NULL));
  return 1;
}

/* ---- offsets and squaring ------------------------------------------------ */

/* The face moved along its normal by value. 0 after create_face_offse_01:. */
static int create_face_offse(tag_t face, double value) {
  char text[64];
  snprintf(text, sizeof text, "%f", value);
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_create_list(&list)) != 0) return 0;
  UF_CALL(UF_MODL_put_list_item(list, face));
  tag_t feature = NULL_TAG;
  int code = UF_MODL_create_face_offset(text, list, &feature);
  free_list(&list);
  if (code != 0) {
    MY_show_catalogue_text("create_face_offse_01:", CATALOGUE);
    return 0;
  }
  return 1;
}

/* A circle of radius 1 round centre (absolute) in the plane of the x and y
   axes. */
static int make_circle(const double centre[3], const double x_axis[3], const double y_axis[3], tag_t *circle) {
  double m[9];
  tag_t matrix = NULL_TAG;
  if (UF_CALL(UF_MTX3_initialize(x_axis, y_axis, m)) != 0 || UF_CALL(UF_CSYS_create_matrix(m, &matrix)) != 0)
    return 0;
  UF_CURVE_arc_t arc;
  memset(&arc, 0, sizeof arc);
  arc.matrix_tag = matrix;
  arc.start_angle = 0.0;
  arc.end_angle = 6.283185307179582;
  arc.radius = 1.0;
  /* the centre in the matrix's own coordinates */
  for (int r = 0; r < 3; ++r) arc.arc_center[r] = m[3 * r] * centre[0] + m[3 * r + 1] * centre[1] + m[3 * r + 2] * centre[2];
  return UF_CALL(UF_CURVE_create_arc(&arc, circle)) == 0;
}

/* The plane's circle from the table of normals; see replace_face_by_box_side_plane. */
static int create_face_box_side_circle(tag_t face, tag_t *circle) {
  int type = 0, flag = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0, n[3];
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &flag)) != 0) return 0;
  if (!face_middle(face, point, n, "UF_MODL_ask_face_props err")) return 0;
  double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  /* normal test | axis | at the box's maximum | circle x axis | y axis */
  static const struct {
    int axis, sign, at_max;
    double x[3], y[3];
  } kSides[6] = {
      {2, 1, 1, {1, 0, 0}, {0, 1, 0}},   {2, -1, 0, {1, 0, 0}, {0, -1, 0}}, {1, 1, 1, {-1, 0, 0}, {0, 0, 1}},
      {1, -1, 0, {1, 0, 0}, {0, 0, 1}},  {0, 1, 1, {0, 1, 0}, {0, 0, 1}},   {0, -1, 0, {0, -1, 0}, {0, 0, 1}},
  };
  for (int i = 0; i < 6; ++i) {
    int a = kSides[i].axis;
    if (kSides[i].sign * n[a] < 0.5) continue;
    centre[a] = kSides[i].at_max ? box[a + 3] : box[a];
    return make_circle(centre, kSides[i].x, kSides[i].y, circle);
  }
  return 0;
}

/* Removes the parameters of the face's body and the plane's sheet, then
   deletes the circle and the sheet. */
static void finish_replacement(tag_t face, tag_t circle, tag_t sheet) {
  tag_t body = NULL_TAG;
  UF_CALL(UF_MODL_ask_face_body(face, &body));
  tag_t both[2] = {body, sheet};
  strip_parameters(both, 2, 1);
  UF_CALL(UF_OBJ_delete_object(circle));
  UF_CALL(UF_OBJ_delete_object(sheet));
}

/* A cut face replaced by the plane across the solid at its outermost
   extent along the axis its normal leans to most. */
static int replace_face_by_box_side_plane(tag_t face) {
  tag_t circle = NULL_TAG, sheet = NULL_TAG, plane = NULL_TAG, replaced = NULL_TAG;
  if (!create_face_box_side_circle(face, &circle)) return 0;
  if (!create_bplane_face(circle, &sheet, &plane)) {
    UF_CALL(UF_OBJ_delete_object(circle));
    return 0;
  }
  /* the replacement keeps the face's tag */
  if (!create_replace_face_get(face, plane, &replaced, CATALOGUE)) {
    UF_CALL(UF_OBJ_delete_object(circle));
    UF_CALL(UF_OBJ_delete_object(sheet));
    return 0;
  }
  finish_replacement(face, circle, sheet);
  return 1;
}

/* The angle in degrees, counter-clockwise about the rotation axis, from the
   reference vector to the projected normal (a, b): 0 when none can be
   told (after create_face_constrain_05:). */
static int squaring_angle(const double reference[3], const double projected[3], double a, double b, double *degrees) {
  double small = 0, large = 0;
  if (UF_CALL(UF_MODL_ask_vector_angle((double *)reference, (double *)projected, &small, &large)) != 0 ||
      !(a >= 0 || a <= 0) || !(b >= 0 || b <= 0)) {
    MY_show_catalogue_text("create_face_constrain_05:", CATALOGUE);
    return 0;
  }
  double s = small * 180.0 / PI_VALUE;
  /* above the reference the small angle itself, below it the way round */
  *degrees = b >= 0 ? s : 360.0 - s;
  return 1;
}

/* Squares a planar cut face in the view chosen once a run: a leaning face
   is replaced by the plane through its middle that holds the view axis; a
   steep one by the plane across the solid at its extent. 1 when done, when
   nothing is to do or when the user backed out of the view menu. */
static int create_face_constrain(tag_t face) {
  if (!MY_lang_block_read(&s_view_block)) return 0;
  if (s_run.view_stopped) return 1;
  double p[3], n[3];
  if (!face_middle(face, p, n, "UF_MODL_ask_face_props err")) return 0;
  int zeros = (n[0] == 0.0) + (n[1] == 0.0) + (n[2] == 0.0);
  if (zeros >= 2) return 1;
  if (s_run.view_choice == 0) {
    char items[3][UF_UI_MENU_ITEM_BUFSIZE];
    for (int i = 0; i < 3; ++i) copy_menu_text(items[i], s_view_texts[i]);
    int answer = uc1603(s_view_texts[3], 1, items, 3);
    if (answer < UF_UI_MENU_ITEM_1 || answer > UF_UI_MENU_ITEM_1 + 2) {
      s_run.view_stopped = 1;
      return 1;
    }
    s_run.view_choice = answer - UF_UI_MENU_ITEM_1 + 1;
  }
  /* view | steep component | circle x axis, y axis | reference | (a, b) from | rotation axis */
  static const struct {
    int steep, ia, ib;
    double x[3], y[3], reference[3], axis[3];
  } kViews[3] = {
      {2, 0, 1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
      {1, 0, 2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
      {0, 1, 2, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
  };
  const int v = s_run.view_choice - 1;
  if (fabs(n[kViews[v].steep]) >= 0.5) return replace_face_by_box_side_plane(face);
  double a = n[kViews[v].ia], b = n[kViews[v].ib];
  double projected[3] = {0, 0, 0};
  projected[kViews[v].ia] = a;
  projected[kViews[v].ib] = b;
  tag_t circle = NULL_TAG;
  if (!make_circle(p, kViews[v].x, kViews[v].y, &circle)) return 0;
  double degrees = 0;
  if (!squaring_angle(kViews[v].reference, projected, a, b, &degrees)) {
    UF_CALL(UF_OBJ_delete_object(circle));
    return 0;
  }
  double matrix[12];
  int status = 0;
  uf5945(p, kViews[v].axis, &degrees, matrix, &status);
  if (status != 0) {
    MY_show_catalogue_text("create_face_constrain_06:", CATALOGUE);
    UF_CALL(UF_OBJ_delete_object(circle));
    return 0;
  }
  int one = 1, move = 1, layer = 0, no_trace = 2;
  tag_t copy = NULL_TAG, trace = NULL_TAG;
  uf5947(matrix, &circle, &one, &move, &layer, &no_trace, &copy, &trace, &status);
  if (status != 0) {
    MY_show_catalogue_text("create_face_constrain_07:", CATALOGUE);
    UF_CALL(UF_OBJ_delete_object(circle));
    return 0;
  }
  tag_t sheet = NULL_TAG, plane = NULL_TAG, replaced = NULL_TAG;
  if (!create_bplane_face(circle, &sheet, &plane)) {
    UF_CALL(UF_OBJ_delete_object(circle));
    return 0;
  }
  if (!create_replace_face_get(face, plane, &replaced, CATALOGUE)) {
    UF_CALL(UF_OBJ_delete_object(circle));
    UF_CALL(UF_OBJ_delete_object(sheet));
    return 0;
  }
  finish_replacement(face, circle, sheet);
  return 1;
}

/* ---- the run ------------------------------------------------------------- */

/* The offset asked in the real-entry dialog; 0 on Back or Cancel. */
static int ask_offset_value(void) {
  char labels[1][UF_UI_ENTRY_LABEL_BUFSIZE];
  wf_copy_text(labels[0], sizeof labels[0], s_start_texts[TEXT_OFFSET_LABEL]);
  double values[1] = {trim_offset_value};
  int answer = uc1609("    " SIGNATURE, labels, 1, values);
  if (answer == UF_UI_BACK || answer == UF_UI_CANCEL || answer < 0 || answer == 8) return 0;
  trim_offset_value = values[0];
  return 1;
}

static void trim_with_offset(void) {
  tag_t solid = NULL_TAG, *faces = NULL;
  int count = 0;
  if (!ask_offset_value()) return;
  if (!MY_select_single_solid(&solid, "请选择一个要修剪的实体." SIGNATURE)) return;
  if (MY_select_faces(&faces, &count, "请选择曲面--用于修剪." SIGNATURE) != 1 || count <= 0) {
    if (faces != NULL) UF_free(faces);
    return;
  }
  if (count > MAX_TRIM_FACES) {
    uc1601(s_start_texts[TEXT_TOO_MANY], 1);
    UF_free(faces);
    return;
  }
  static cut_face_lists cuts;
  memset(&cuts, 0, sizeof cuts);
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    if (ask_trim_face_kind(faces[i]) != TRIM_FACE_PLANE) continue;
    tag_t cut = NULL_TAG;
    ok = with_plane_face_trim_soli(solid, faces[i], &cut);
    if (ok && cut != NULL_TAG) cuts.planar[cuts.planar_count++] = cut;
  }
  for (int i = 0; i < count && ok; ++i) {
    if (ask_trim_face_kind(faces[i]) == TRIM_FACE_PLANE) continue;
    double point[3], normal[3];
    tag_t cut = NULL_TAG;
    ok = face_middle(faces[i], point, normal, "face ask err") &&
         with_enlarge_face_trim_soli(solid, faces[i], &cut, normal);
    if (ok && cut != NULL_TAG) cuts.other[cuts.other_count++] = cut;
  }
  for (int i = 0; i < cuts.planar_count && ok; ++i)
    ok = create_face_offse(cuts.planar[i], trim_offset_value) && create_face_constrain(cuts.planar[i]);
  for (int i = 0; i < cuts.other_count && ok; ++i) {
    if (!create_face_offse(cuts.other[i], trim_offset_value)) break;
    ok = replace_face_by_box_side_plane(cuts.other[i]);
  }
  UF_free(faces);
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
  if (MY_lang_block_read(&s_start_block)) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    memset(&s_run, 0, sizeof s_run);
    if (UF_PART_ask_display_part() == NULL_TAG) uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    else if (restrict_nx_versio()) trim_with_offset();
  }
  show_fail_status(UF_terminate());
}

/* 3: unload only when the session ends. */
KX_EXPORT int ufusr_ask_unload(void) { return 3; }
