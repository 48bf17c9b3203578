/* The sheet origin and axes of a mould insert: the origin from three to six
   planar faces, a marker point on a face or on the insert's box, any point, the work
   coordinate system or the absolute origin; the axes from two faces, one
   face per axis, the work coordinate system or the absolute axes; shown
   with temporary graphics, stored as real attributes on the insert's solid
   body (sheet_datum.h), which the EDM sheet commands read.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\burn_chart_datum_pick.txt (the marker point's prompt). */
#define UF_CALL_SOURCE "burn_chart_datum_pick"

#include <stdio.h>
#include <string.h>

#include "burn_chart_datum_pick_dlg_items.h"
#include "dialog_runner.h"
#include "moves.h"
#include "my_func.h"
#include "sheet_datum.h"
#include "sheet_datum_rules.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define I(id) BURN_CHART_DATUM_PICK_##id
#define CATALOGUE FRAME_LANG_DIR "\\burn_chart_datum_pick.txt"

/* The run: the insert and the first face of a one-axis-per-press pair. */
typedef struct datum_run {
  tag_t insert;
  int pending;        /* a first axis waits for its second */
  int pending_axis;   /* its button's axis code */
  double pending_dir[3];
} datum_run;

static datum_run s_run;

static const double kZero[3] = {0, 0, 0};

/* ---- Display ---------------------------------------------------------------- */

/* The letter of an axis 10 mm along it, in the view named "top". */
static void show_axis_letter(const double origin[3], const double dir[3], const char *letter,
                             UF_OBJ_disp_props_t *props)
{
  tag_t view = NULL_TAG;
  UF_CALL(UF_OBJ_cycle_by_name("top", &view));
  double at[3] = {origin[0] + 10 * dir[0], origin[1] + 10 * dir[1], origin[2] + 10 * dir[2]};
  UF_CALL(UF_DISP_display_temporary_text(view, UF_DISP_USE_ACTIVE_PLUS, letter, at, UF_DISP_TOPCENTER, props, 5.0,
                                         0));
}

/* Three arrows X, Y, Z from the X and Y rows, with their letters. */
static void show_axes(const double origin[3], const double x_dir[3], const double y_dir[3])
{
  double z_dir[3];
  UF_VEC3_cross(x_dir, y_dir, z_dir);
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL(UF_OBJ_ask_display_properties(s_run.insert, &props));
  props.color = 7;
  const double *dirs[3] = {x_dir, y_dir, z_dir};
  const char *letters[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; i++) {
    double at[3] = {origin[0], origin[1], origin[2]}, along[3] = {dirs[i][0], dirs[i][1], dirs[i][2]};
    UF_DISP_conehead(UF_DISP_USE_ACTIVE_PLUS, at, along, 0);
    show_axis_letter(origin, dirs[i], letters[i], &props);
  }
}

/* The stored frame: the origin as a point, the axes as arrows at it. */
static void show_stored_frame(void)
{
  UF_CALL(UF_DISP_refresh());
  double origin[3] = {0, 0, 0}, x_dir[3], y_dir[3];
  int has_origin = sheet_datum_ask_origin(s_run.insert, origin);
  if (has_origin) MY_disp_temp_point(origin);
  if (sheet_datum_ask_axes(s_run.insert, x_dir, y_dir)) show_axes(has_origin ? origin : kZero, x_dir, y_dir);
}

static void store_origin(const double origin[3])
{
  if (!sheet_datum_write_origin(s_run.insert, origin)) return;
  MY_disp_temp_point(origin);
  show_stored_frame();
}

/* ---- Origin from faces --------------------------------------------------------- */

/* The face's outward normal and point at the middle of its parameters. */
static int face_middle(tag_t face, double point[3], double normal[3])
{
  double uv[4], param[2], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0;
}

static void unhighlight(const tag_t *faces, int count)
{
  for (int i = 0; i < count; i++) UF_CALL(UF_DISP_set_highlight(faces[i], 0));
}

/* Asks for faces until six are taken or the user cancels; 1 and the
   origin of three or more faces, 0 after the message that says why not. */
static int select_insert_origin_faces(double origin[3])
{
  datum_face_set set;
  memset(&set, 0, sizeof set);
  tag_t faces[DATUM_MAX_FACES];
  while (set.count < DATUM_MAX_FACES) {
    char prompt[FRAME_TEXT_BUFSIZE];
    snprintf(prompt, sizeof prompt,
             "请选择第 %d 面, 最少要选3个面(单边), 最多可以选6个面(分中), 按“取消”键退出选择.", set.count + 1);
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, prompt)) break;
    int type = 0;
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) {
      MY_show_message("查询面的属性错误!");
      unhighlight(faces, set.count);
      return 0;
    }
    if (type != UF_MODL_PLANAR_FACE) {
      MY_show_message("只能选择平面, 您目前所选的不是一个平面, 请选择一个平面类型的面!");
      continue;
    }
    double point[3], normal[3];
    if (!face_middle(face, point, normal)) {
      MY_show_message("查询面的属性错误!");
      unhighlight(faces, set.count);
      return 0;
    }
    int admit = datum_face_admit(&set, normal);
    if (admit == DATUM_FACE_TOO_PARALLEL) {
      MY_show_message("选择相互平行的面的数目最多只能是两个, 目前大于了两个, 请重新选面.");
      continue;
    }
    if (admit == DATUM_FACE_TOO_MANY_AXES) {
      MY_show_message("选择的轴向面太多,请重选择.");
      continue;
    }
    UF_CALL(UF_DISP_set_highlight(face, 1));
    faces[set.count] = face;
    datum_face_take(&set, normal, point);
    double preview[3];
    if (set.groups == 3 && datum_origin_of_faces(&set, preview) == DATUM_ORIGIN_OK) MY_disp_temp_point(preview);
  }
  if (set.count == 0) return 0;
  unhighlight(faces, set.count);
  if (set.count < 3) {
    MY_show_message("选择的面的数量小于3, 无法确定交点。");
    return 0;
  }
  int found = datum_origin_of_faces(&set, origin);
  if (found == DATUM_ORIGIN_FEW_PLANES) MY_show_message("选择的相交的平面数目小于3，不能求得交点.");
  else if (found == DATUM_ORIGIN_NO_INTERSECTION) MY_show_message("平面没有交点。");
  return found == DATUM_ORIGIN_OK;
}

/* ---- Origin steps ------------------------------------------------------------------ */

/* A marker point of the insert's box: the user picks one of its sites. */
static int origin_on_insert_box(double origin[3])
{
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(s_run.insert, box)) != 0) return 0;
  return set_sphere_site_move_to_ori_poin(CATALOGUE, "set_sphere_site_move_to_ori_poin_01:", box, box + 3, origin);
}

/* A marker point on a face: its box must be flat along an absolute axis;
   the sites of the flat box are the rectangle's corners, edge middles and
   centre. */
static int origin_on_face(double origin[3])
{
  tag_t face = NULL_TAG;
  if (!MY_select_single_face(&face, "请选择面, 将在此面上选点.")) return 0;
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(face, box)) != 0) return 0;
  int flat = 0;
  for (int k = 0; k < 3; k++)
    if (box[3 + k] - box[k] <= 0.01) flat = 1;
  if (!flat) {
    MY_show_message("选择的面不平行于绝对坐标系,或选择的不是平面!");
    return 0;
  }
  return set_sphere_site_move_to_ori_poin(CATALOGUE, "set_sphere_site_move_to_ori_poin_01:", box, box + 3, origin);
}

static int origin_any_point(double origin[3])
{
  int mode = 0;
  double point[3] = {0, 0, 0};
  int response = uc1616("选择一个点,这将是上一个选择的实体出放电数时的单边碰数点.", &mode, 0, point);
  if (response != UF_UI_POINT_GIVEN) return 0;
  memcpy(origin, point, sizeof point);
  return 1;
}

static int origin_by_picking(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  double origin[3] = {0, 0, 0};
  int found = 0;
  switch (data ? data->value.integer : -1) {
    case 0: found = select_insert_origin_faces(origin); break;
    case 1: found = origin_on_face(origin); break;
    case 2: found = origin_on_insert_box(origin); break;
    case 3: found = origin_any_point(origin); break;
    default: break;
  }
  if (found) store_origin(origin);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The origin of the work coordinate system (value 1) or the absolute one. */
static int origin_of_csys(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  double origin[3] = {0, 0, 0};
  if (data && data->value.integer == 1) {
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0)
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  store_origin(origin);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int show_or_delete_origin(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  if (!data || data->value.integer != 1) {
    show_stored_frame();
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double origin[3];
  if (!sheet_datum_ask_origin(s_run.insert, origin)) return UF_UI_CB_CONTINUE_DIALOG;
  MY_disp_temp_point(origin);
  if (MY_ask_yes_back_no("确定要删除设定的原点吗!")) {
    sheet_datum_delete_origin(s_run.insert);
    show_stored_frame();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Axes ---------------------------------------------------------------------------- */

/* One face whose direction gives an axis: planes, cylinders and cones.
   1 with the direction and the face's point (its arrow shown). */
static int face_direction(const char *prompt, double dir[3], double point[3])
{
  for (;;) {
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, prompt)) return 0;
    int type = 0, norm_dir = 0;
    double box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) {
      MY_show_message("查询面的属性错误!");
      return 0;
    }
    if (type == UF_MODL_PLANAR_FACE || type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_CONICAL_FACE) {
      UF_DISP_conehead(UF_DISP_USE_ACTIVE_PLUS, point, dir, 0);
      return 1;
    }
    MY_show_message("当选面时, 只能选平面、圆柱面或圆锥面, 请重新选择!");
  }
}

/* Asks for the second face until its direction is not parallel to the
   first; 1 with the stored axes. */
static int second_face_axes(const char *prompt, const double first_dir[3], int first_axis, int second_axis,
                            double x_dir[3], double y_dir[3], double point[3])
{
  for (;;) {
    double dir[3];
    if (!face_direction(prompt, dir, point)) return 0;
    if (datum_axes_of_directions(first_dir, first_axis, dir, second_axis, x_dir, y_dir)) return 1;
    MY_show_message("选择的两个轴向平行,不可以设定轴向, 请选择第二个轴!");
  }
}

static void store_axes(const double x_dir[3], const double y_dir[3], const double at[3])
{
  if (!sheet_datum_write_axes(s_run.insert, x_dir, y_dir)) return;
  show_stored_frame();
  show_axes(at, x_dir, y_dir);
}

static int axes_from_two_faces(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  int first_axis = 0, second_axis = 0;
  if (!data || !datum_two_face_axes(data->value.integer, &first_axis, &second_axis)) return UF_UI_CB_CONTINUE_DIALOG;
  double first_dir[3], point[3], x_dir[3], y_dir[3];
  if (!face_direction("请选择一个面, 以确定轴向", first_dir, point)) return UF_UI_CB_CONTINUE_DIALOG;
  if (second_face_axes("请选择一个面, 以确定轴向", first_dir, first_axis, second_axis, x_dir, y_dir, point))
    store_axes(x_dir, y_dir, point);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* One axis per press: the first press keeps its face's direction, the
   second gives the axes. */
static int axis_per_press(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  int axis = data ? data->value.integer : -1;
  if (axis < 0 || axis > 5) return UF_UI_CB_CONTINUE_DIALOG;
  double point[3];
  if (!s_run.pending) {
    if (face_direction("请选择一个面, 以确定第一个轴向", s_run.pending_dir, point)) {
      s_run.pending = 1;
      s_run.pending_axis = axis;
    }
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (datum_same_axis(s_run.pending_axis, axis)) {
    static const char *const kNames[3] = {"X", "Y", "Z"};
    char text[FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text, "第二次选择的也是%s轴, 不可以重复选%s轴, 请重新选择第二个轴!", kNames[axis % 3],
             kNames[axis % 3]);
    MY_show_message(text);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double x_dir[3], y_dir[3];
  if (second_face_axes("请选择一个面, 以确定第二个轴向", s_run.pending_dir, s_run.pending_axis, axis, x_dir, y_dir,
                       point)) {
    store_axes(x_dir, y_dir, point);
    s_run.pending = 0;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int axes_of_csys(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
  if (data && data->value.integer == 1) {
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
        UF_CALL(UF_CSYS_ask_matrix_values(matrix, axes)) != 0)
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (!sheet_datum_write_axes(s_run.insert, axes, axes + 3)) return UF_UI_CB_CONTINUE_DIALOG;
  show_stored_frame();
  show_axes(origin, axes, axes + 3);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int show_or_delete_axes(int, MY_dialog *, UF_STYLER_item_value_type_p_t data)
{
  if (!data || data->value.integer != 1) {
    show_stored_frame();
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double x_dir[3], y_dir[3];
  if (!sheet_datum_ask_axes(s_run.insert, x_dir, y_dir)) return UF_UI_CB_CONTINUE_DIALOG;
  show_stored_frame();
  if (MY_ask_yes_back_no("确定要删除设定的轴向吗!")) {
    sheet_datum_delete_axes(s_run.insert);
    s_run.pending = 0;
    show_stored_frame();
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Insert --------------------------------------------------------------------------- */

static const char kInsertPrompt[] = "请选择需要设定原点与轴向的实体!";

static int another_insert(int, MY_dialog *, UF_STYLER_item_value_type_p_t)
{
  tag_t solid = NULL_TAG;
  if (MY_select_single_solid(&solid, kInsertPrompt)) s_run.insert = solid;
  s_run.pending = 0;
  show_stored_frame();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(BLO_1), UF_STYLER_ACTIVATE_CB, origin_by_picking},
    {I(BLO_2), UF_STYLER_ACTIVATE_CB, origin_of_csys},
    {I(BLO_6), UF_STYLER_ACTIVATE_CB, show_or_delete_origin},
    {I(BLO_5), UF_STYLER_ACTIVATE_CB, axes_from_two_faces},
    {I(BLO_8), UF_STYLER_ACTIVATE_CB, axis_per_press},
    {I(BLO_12), UF_STYLER_ACTIVATE_CB, axes_of_csys},
    {I(BLO_19), UF_STYLER_ACTIVATE_CB, show_or_delete_axes},
    {I(ACTION_16), UF_STYLER_ACTIVATE_CB, another_insert},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len)
{
  (void)param, (void)retcod, (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  memset(&s_run, 0, sizeof s_run);
  UF_CALL(UF_DISP_refresh());
  if (MY_select_single_solid(&s_run.insert, kInsertPrompt)) {
    show_stored_frame();
    MY_dialog dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.source = UF_CALL_SOURCE;
    dialog.dialog_file = BURN_CHART_DATUM_PICK_DIALOG;
    dialog.back = close_dialog;
    dialog.cancel = close_dialog;
    dialog.items = kItems;
    dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
    MY_dialog_run(&dialog);
  }
  UF_CALL(UF_terminate());
}
