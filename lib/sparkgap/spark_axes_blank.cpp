/* Axis faces picked in the spark-gap dialog (BLO_47) and the electrode blank
   size measured in their frame or in the frame of the burn direction.
   Markers written here: INPUT_POS_Z_DIR_FACE, INPUT_NEG_Z_DIR_FACE,
   INPUT_POS_X_DIR_FACE, INPUT_POS_Y_DIR_FACE, INPUT_POS_Z_DIR_CYLINDER_FACE,
   INPUT_NEG_Z_DIR_CYLINDER_FACE on faces and HAVE_SET_SOLID_FACE_AXIS on the
   body; the blank attributes USE_INPUT_KL_SIZE and INPUT_KL_(REAL_)SIZE_*.
   A new pick clears the old markers of the picked electrode only, so the
   axes set on the dialog's other electrodes stay. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_rules.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

static const char *const face_markers[6] = {"INPUT_POS_Z_DIR_FACE", "INPUT_NEG_Z_DIR_FACE",
                                            "INPUT_POS_X_DIR_FACE", "INPUT_POS_Y_DIR_FACE",
                                            "INPUT_POS_Z_DIR_CYLINDER_FACE", "INPUT_NEG_Z_DIR_CYLINDER_FACE"};

/* ---- WCS ---- */

int set_wcs_from_matrix(const double x[3], const double y[3], const double z[3]) {
  double m[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
  tag_t wcs = NULL_TAG, matrix = NULL_TAG, old_matrix = NULL_TAG, csys = NULL_TAG;
  double origin[3];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &old_matrix, origin)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_matrix(m, &matrix)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) != 0) return 0;
  if (UF_CALL(UF_CSYS_set_wcs(csys)) == 0) return 1;
  UF_OBJ_delete_object(csys);   /* not the WCS: nothing would delete it later */
  return 0;
}

static int set_wcs_axes(const double a[9]) { return set_wcs_from_matrix(a, a + 3, a + 6); }

int set_wcs_by_direction_code(int code) {
  double a[9];
  if (!wcs_axes_of_direction(code, a)) return 0;
  return set_wcs_axes(a);
}

/* Face type and direction (a plane's outward normal, a cylinder's axis). */
static int face_direction(tag_t face, int *type, double dir[3], double point[3]) {
  double box[6], radius = 0, rad_data = 0;
  int norm_dir = 1;
  return UF_CALL(UF_MODL_ask_face_data(face, type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0;
}

static int frame_face_type(int type) {
  return type == UF_MODL_PLANAR_FACE || type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_CONICAL_FACE;
}

/* Axes of the frame the recorded planar axis faces give: AXES_FOUND with
   them, AXES_NONE when too few are recorded, AXES_FAILED after a message. */
enum { AXES_FAILED = 0, AXES_FOUND = 1, AXES_NONE = 2 };

static int planar_axis_frame(const axis_face_slots *s, double axes[9]) {
  double z[3], x[3], y[3], p[3];
  int tz = 0, tx = 0, ty = 0;
  tag_t zface = s->pos_z ? s->pos_z : s->neg_z;
  if (zface) {
    if (!face_direction(zface, &tz, z, p)) return AXES_FAILED;
    if (!s->pos_z)
      for (int k = 0; k < 3; k++) z[k] = -z[k];
    if (!frame_face_type(tz)) return spark_show_catalogue("with_sel_axis_set_wc_01:"), AXES_FAILED;
    if (s->pos_x) {
      if (!face_direction(s->pos_x, &tx, x, p)) return AXES_FAILED;
      if (!frame_face_type(tx)) return spark_show_catalogue("with_sel_axis_set_wc_02:"), AXES_FAILED;
      if (axis_frame_from_z_x(z, x, axes) != AXIS_FRAME_OK) return spark_show_catalogue("with_sel_axis_set_wc_03:"), AXES_FAILED;
    } else if (s->pos_y) {
      if (!face_direction(s->pos_y, &ty, y, p)) return AXES_FAILED;
      if (!frame_face_type(ty)) return spark_show_catalogue("with_sel_axis_set_wc_04:"), AXES_FAILED;
      if (axis_frame_from_z_y(z, y, axes) != AXIS_FRAME_OK) return spark_show_catalogue("with_sel_axis_set_wc_05:"), AXES_FAILED;
    } else {
      return AXES_NONE;
    }
    return AXES_FOUND;
  }
  if (!s->pos_x || !s->pos_y) return AXES_NONE;
  if (!face_direction(s->pos_y, &ty, y, p)) return AXES_FAILED;
  if (!frame_face_type(ty)) return spark_show_catalogue("with_sel_axis_set_wc_07:"), AXES_FAILED;
  if (!face_direction(s->pos_x, &tx, x, p)) return AXES_FAILED;
  if (!frame_face_type(tx)) return spark_show_catalogue("with_sel_axis_set_wc_06:"), AXES_FAILED;
  if (axis_frame_from_x_y(x, y, axes) != AXIS_FRAME_OK) return spark_show_catalogue("with_sel_axis_set_wc_08:"), AXES_FAILED;
  return AXES_FOUND;
}

int with_sel_axis_set_wc(const axis_face_slots *s) {
  double axes[9];
  int found = planar_axis_frame(s, axes);
  if (found != AXES_FOUND) return found == AXES_NONE;
  return set_wcs_axes(axes);
}

/* Axes of the frame of the recorded cylinder face, as planar_axis_frame. */
static int cylinder_axis_frame(const axis_face_slots *s, double axes[9]) {
  tag_t face = s->pos_z_cyl ? s->pos_z_cyl : s->neg_z_cyl;
  if (!face) return AXES_NONE;
  double z[3], p[3];
  int type = 0;
  if (!face_direction(face, &type, z, p)) return AXES_FAILED;
  if (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE)
    return spark_show_catalogue("with_sel_cylinder_set_wc_01:"), AXES_FAILED;
  if (!s->pos_z_cyl)
    for (int k = 0; k < 3; k++) z[k] = -z[k];
  if (axis_frame_from_cylinder(z, axes) != AXIS_FRAME_OK)
    return spark_show_catalogue("with_sel_cylinder_set_wc_02:"), AXES_FAILED;
  return AXES_FOUND;
}

int with_sel_cylinder_set_wc(const axis_face_slots *s) {
  double axes[9];
  int found = cylinder_axis_frame(s, axes);
  if (found != AXES_FOUND) return found == AXES_NONE;
  return set_wcs_axes(axes);
}

int solid_has_face(tag_t body, tag_t face) {
  tag_t owner = NULL_TAG;
  // a solid not read is reported, not taken for another solid's face
  if (UF_CALL(UF_MODL_ask_face_body(face, &owner)) != 0) return -1;
  return owner == body;
}

static int has_cylinder_slot(const axis_face_slots *s) { return s->pos_z_cyl || s->neg_z_cyl; }
static int has_planar_slot(const axis_face_slots *s) {
  return s->pos_x || s->pos_y || s->pos_z || s->neg_z;
}

static tag_t main_axis_face(const axis_face_slots *s) {
  if (s->pos_z_cyl) return s->pos_z_cyl;
  if (s->neg_z_cyl) return s->neg_z_cyl;
  tag_t z = s->pos_z ? s->pos_z : s->neg_z;
  if (z && (s->pos_x || s->pos_y)) return z;
  if (s->pos_x && s->pos_y) return s->pos_x;
  return NULL_TAG;
}

tag_t main_axis_body(const axis_face_slots *s) {
  tag_t face = main_axis_face(s), body = NULL_TAG;
  if (face == NULL_TAG || UF_MODL_ask_face_body(face, &body) != 0) return NULL_TAG;
  return body;
}

/* Removes the six face markers and the body marker of one electrode.
   any_value: the body marker goes whatever its value (the face markers
   only when it was 1); else an electrode without the value 1 is left.
   0 when a marker could not be removed (reported). */
static int clear_axis_markers_of(tag_t body, int any_value) {
  int set = 0;
  const int failed_before = MY_attribute_call_failures();
  // a marker that could not be read (reported) may be there to remove
  if (!read_obj_int_att(body, "HAVE_SET_SOLID_FACE_AXIS", &set)) return MY_attribute_call_failures() == failed_before;
  if (set != 1) return any_value ? delete_obj_int_att(body, "HAVE_SET_SOLID_FACE_AXIS") : 1;
  int whole = 1;
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) == 0) {
    // faces that cannot be listed keep their markers: not cleared
    int n = 0, listed = UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
    for (int i = 0; listed && i < n; i++) {
      tag_t f = NULL_TAG;
      listed = UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0;
      if (listed)
        for (const char *title : face_markers) whole &= delete_obj_int_att(f, title);
    }
    whole &= listed;
    UF_MODL_delete_list(&faces);
  } else {
    whole = 0;
  }
  return delete_obj_int_att(body, "HAVE_SET_SOLID_FACE_AXIS") && whole;
}

static int clear_axis_markers(tag_t body) { return clear_axis_markers_of(body, 0); }

/* The markers of the recorded faces on the axis body (cleared first by the
   caller); 0 when one could not be written (reported). */
static int mark_recorded_axis_faces(const axis_face_slots *s, tag_t body) {
  int whole = 1;
  if (s->pos_z_cyl) {
    whole &= MY_set_obj_int_attr(s->pos_z_cyl, "INPUT_POS_Z_DIR_CYLINDER_FACE", 1);
  } else if (s->neg_z_cyl) {
    whole &= MY_set_obj_int_attr(s->neg_z_cyl, "INPUT_NEG_Z_DIR_CYLINDER_FACE", 1);
  } else if (s->pos_z || s->neg_z) {
    if (s->pos_z) whole &= MY_set_obj_int_attr(s->pos_z, "INPUT_POS_Z_DIR_FACE", 1);
    else whole &= MY_set_obj_int_attr(s->neg_z, "INPUT_NEG_Z_DIR_FACE", 1);
    if (s->pos_x) whole &= MY_set_obj_int_attr(s->pos_x, "INPUT_POS_X_DIR_FACE", 1);
    else if (s->pos_y) whole &= MY_set_obj_int_attr(s->pos_y, "INPUT_POS_Y_DIR_FACE", 1);
  } else {
    whole &= MY_set_obj_int_attr(s->pos_x, "INPUT_POS_X_DIR_FACE", 1);
    whole &= MY_set_obj_int_attr(s->pos_y, "INPUT_POS_Y_DIR_FACE", 1);
  }
  return MY_set_obj_int_attr(body, "HAVE_SET_SOLID_FACE_AXIS", 1) && whole;
}

/* 1 when the markers of the recorded axis faces were written whole (or
   there is no axis body to mark). */
static int write_axis_markers(const axis_face_slots *s) {
  tag_t body = main_axis_body(s);
  if (body == NULL_TAG) return 1;
  int cleared = clear_axis_markers(body);
  return mark_recorded_axis_faces(s, body) && cleared;
}

int write_axis_marks_at_apply(const axis_face_slots *axes, const spark_selection *sel) {
  tag_t body = main_axis_body(axes);
  if (body == NULL_TAG) return 1;
  int whole = 1;
  for (int i = 0; i < sel->solid_count; i++) whole &= clear_axis_markers_of(sel->solid_p[i], 1);
  return mark_recorded_axis_faces(axes, body) && whole;
}

/* The label in the view named "top", in the display properties of the
   first electrode with colour 7. A failed display is reported: the user
   would otherwise take a missing label for an axis not set. */
static void show_axis_label(const char *text, const double point[3], const UF_OBJ_disp_props_t *props) {
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_tag_of_view_name("top", &view)) != 0) return;
  UF_OBJ_disp_props_t p = *props;
  double at[3] = {point[0], point[1], point[2]};
  UF_CALL(UF_DISP_display_temporary_text(view, UF_DISP_USE_ACTIVE_PLUS, text, at, UF_DISP_TOPCENTER, &p, 5.0, 1));
}

static void show_one_axis(tag_t face, const char *label, const UF_OBJ_disp_props_t *props) {
  int type = 0;
  double dir[3], point[3];
  if (!face || !face_direction(face, &type, dir, point)) return;
  UF_DISP_conehead(-3, point, dir, 0);
  double at[3] = {point[0] + 10 * dir[0], point[1] + 10 * dir[1], point[2] + 10 * dir[2]};
  show_axis_label(label, at, props);
}

void show_solid_axis_faces(const axis_face_slots *axes, const tag_t *electrodes, int count) {
  UF_CALL(UF_DISP_refresh());
  axis_face_slots s = *axes;
  if (!has_cylinder_slot(axes) && !has_planar_slot(axes)) {
    tag_t *slot[6] = {&s.pos_z, &s.neg_z, &s.pos_x, &s.pos_y, &s.pos_z_cyl, &s.neg_z_cyl};
    for (int i = 0; i < count; i++) {
      int set = 0;
      read_obj_int_att(electrodes[i], "HAVE_SET_SOLID_FACE_AXIS", &set);
      if (set != 1) continue;
      uf_list_p_t faces = NULL;
      // only the labels shown for a while: a face not read is a label
      // missing from the screen, said in the listing
      if (UF_CALL(UF_MODL_ask_body_faces(electrodes[i], &faces)) != 0) continue;
      int n = 0;
      UF_CALL(UF_MODL_ask_list_count(faces, &n));
      for (int k = 0; k < n; k++) {
        tag_t f = NULL_TAG;
        if (UF_CALL(UF_MODL_ask_list_item(faces, k, &f)) != 0) continue;
        for (int m = 0; m < 6; m++) {
          int v = 0;
          read_obj_int_att(f, face_markers[m], &v);
          if (v == 1) *slot[m] = f;
        }
      }
      UF_MODL_delete_list(&faces);
    }
  }
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  if (count > 0) UF_CALL(UF_OBJ_ask_display_properties(electrodes[0], &props));
  props.color = 7;
  if (s.pos_z_cyl) {
    show_one_axis(s.pos_z_cyl, "+Z", &props);
  } else if (s.neg_z_cyl) {
    show_one_axis(s.neg_z_cyl, "-Z", &props);
  } else if (s.pos_z || s.neg_z) {
    show_one_axis(s.pos_z ? s.pos_z : s.neg_z, s.pos_z ? "+Z" : "-Z", &props);
    if (s.pos_x) show_one_axis(s.pos_x, "+X", &props);
    else if (s.pos_y) show_one_axis(s.pos_y, "+Y", &props);
  } else if (s.pos_x && s.pos_y) {
    show_one_axis(s.pos_x, "+X", &props);
    show_one_axis(s.pos_y, "+Y", &props);
  }
}

/* One face pick of the dialog's electrodes; 1 picked, 0 ended. */
static int pick_axis_face(const spark_selection *sel, const char *prompt, tag_t *face, int *type) {
  for (;;) {
    UF_UI_mask_t mask = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_UI_selection_options_t opts = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0;
    tag_t obj = NULL_TAG, view = NULL_TAG;
    double cursor[3];
    if (UF_CALL(UF_UI_select_single(prompt, &opts, &response, &obj, cursor, &view)) != 0) return 0;
    if (response == UF_UI_BACK || response == UF_UI_CANCEL || obj == NULL_TAG) return 0;
    UF_DISP_set_highlight(obj, 0);
    int of_dialog = 0;
    for (int i = 0; i < sel->solid_count && of_dialog == 0; i++) of_dialog = solid_has_face(sel->solid_p[i], obj);
    if (of_dialog < 0) return 0;   // the pick ends with the failure reported
    if (!of_dialog) {
      spark_show_catalogue("set_zx_axis_c_08:");
      continue;
    }
    int otype = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(obj, &otype, &subtype);
    if (otype == UF_face_type) return 0;
    if (otype != UF_solid_type) {
      spark_show_catalogue("set_zx_axis_c_04:");
      continue;
    }
    if (subtype != UF_solid_face_subtype) {
      spark_show_catalogue("set_zx_axis_c_03:");
      continue;
    }
    double dir[3], point[3];
    if (!face_direction(obj, type, dir, point)) continue;
    if (!frame_face_type(*type)) {
      spark_show_catalogue("set_zx_axis_c_02:");
      continue;
    }
    UF_DISP_conehead(-3, point, dir, 0);
    *face = obj;
    return 1;
  }
}

static void reset_axes(spark_module_state *sm, int d) {
  UF_CALL(UF_DISP_refresh());
  memset(&sm->axes, 0, sizeof sm->axes);
  int whole = 1;
  for (int i = 0; i < sm->selection.solid_count; i++) {
    tag_t b = sm->selection.solid_p[i];
    whole &= clear_axis_markers(b);
    whole &= delete_obj_int_att(b, "USE_INPUT_KL_SIZE");
    whole &= delete_obj_int_att(b, "INPUT_KL_SIZE_LWH_EXTRA_ADD");
    whole &= delete_obj_real_att(b, "INPUT_KL_SIZE_LEN");
    whole &= delete_obj_real_att(b, "INPUT_KL_SIZE_WIDTH");
    whole &= delete_obj_real_att(b, "INPUT_KL_SIZE_HEIGHT");
  }
  sm->pick_marks_failed = !whole;
  calc_elec_blank_size(sm, d);
}

static int is_cylinder(int type) { return type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_CONICAL_FACE; }

int set_zx_axis_c(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  spark_module_state *sm = spark_state_of(dialog);
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!spark_read_catalogue("set_zx_axis_c_01:", prompt)) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int value = cb ? cb->value.integer : dlg_ask_int(d, SPARK_ITEM(BLO_47));
  axis_face_slots *s = &sm->axes;
  if (value == 6) {
    reset_axes(sm, d);
  } else if (value == 7) {
    show_solid_axis_faces(s, sm->selection.solid_p, sm->selection.solid_count);
  } else if (value >= 0 && value <= 5) {
    tag_t face = NULL_TAG;
    int type = 0, done = 0;
    while (!done) {
      if (!pick_axis_face(&sm->selection, prompt, &face, &type)) {
        return UF_UI_CB_CONTINUE_DIALOG;
      }
      if (is_cylinder(type)) {
        if (value >= 4) {
          spark_show_catalogue("set_zx_axis_c_07:");
          continue;
        }
        memset(s, 0, sizeof *s);
        if (value == 0 || value == 2) s->neg_z_cyl = face;
        else s->pos_z_cyl = face;
        done = 1;
        break;
      }
      if (value == 0 || value == 1) {
        tag_t zface = face, zbody = NULL_TAG;
        // Without the face's solid every second face would be refused as
        // another solid's: the first face stays in its slot (reported).
        const bool body_read = UF_CALL(UF_MODL_ask_face_body(zface, &zbody)) == 0;
        if (value == 0) {
          s->neg_z = zface;
          s->pos_z = NULL_TAG;
        } else {
          s->pos_z = zface;
          s->neg_z = NULL_TAG;
        }
        if (!body_read) return UF_UI_CB_CONTINUE_DIALOG;
        for (;;) {
          tag_t second = NULL_TAG;
          int t2 = 0;
          if (!pick_axis_face(&sm->selection, prompt, &second, &t2)) {
            return UF_UI_CB_CONTINUE_DIALOG; /* the first face stays in its slot */
          }
          if (second == zface) {
            spark_show_catalogue(value == 0 ? "set_zx_axis_c_06:" : "set_zx_axis_c_05:");
            continue;
          }
          const int same = solid_has_face(zbody, second);
          if (same < 0) return UF_UI_CB_CONTINUE_DIALOG; /* reported; the first face stays in its slot */
          if (!same) {
            spark_show_catalogue(value == 0 ? "set_zx_axis_c_09:" : "set_zx_axis_c_10:");
            continue;
          }
          s->pos_y = second;
          s->pos_x = NULL_TAG;
          break;
        }
      } else if (value == 2) {
        s->neg_z = face;
        s->pos_z = NULL_TAG;
      } else if (value == 3) {
        s->pos_z = face;
        s->neg_z = NULL_TAG;
      } else if (value == 4) {
        s->pos_x = face;
        if (s->pos_z || s->neg_z) s->pos_y = NULL_TAG;
      } else {
        s->pos_y = face;
        if (s->pos_z || s->neg_z) s->pos_x = NULL_TAG;
      }
      s->pos_z_cyl = s->neg_z_cyl = NULL_TAG;
      done = 1;
    }
    calc_elec_blank_size(sm, d);
    show_solid_axis_faces(s, sm->selection.solid_p, sm->selection.solid_count);
    /* An edition that marks at apply keeps the part as it was until then. */
    if (!sm->edition->axis_marks_at_apply) sm->pick_marks_failed = !write_axis_markers(s);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- blank size ---- */

void clear_blank_state(blank_box_state *b) {
  tag_t lines[12];
  memcpy(lines, b->lines, sizeof lines);
  memset(b, 0, sizeof *b);
  memcpy(b->lines, lines, sizeof lines); /* the lines go with delete_blank_box_lines */
}

void delete_blank_box_lines(blank_box_state *b) {
  for (tag_t &line : b->lines) {
    if (line != NULL_TAG) {
      if (UF_OBJ_ask_status(line) != UF_OBJ_DELETED) UF_OBJ_delete_object(line);
      line = NULL_TAG;
    }
  }
}

void draw_blank_box_lines(spark_module_state *sm) {
  spark_module_state &g_spark = *sm; /* the name the failure report quotes */
  blank_box_state *b = &sm->blank;
  delete_blank_box_lines(b);
  double c[8][3];
  for (int i = 0; i < 8; i++) {
    double w[3] = {(i & 1) ? b->max[0] : b->min[0], (i & 2) ? b->max[1] : b->min[1], (i & 4) ? b->max[2] : b->min[2]};
    MY_map_point_csys_to_abs(b->frame_origin, b->frame_matrix, w, c[i]);
  }
  /* the four edges at maximum z, the four at minimum z, the four vertical */
  static const int edge[12][2] = {{4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 1}, {1, 3}, {3, 2}, {2, 0},
                                  {0, 4}, {1, 5}, {3, 7}, {2, 6}};
  for (int e = 0; e < 12; e++) {
    UF_CURVE_line_t line;
    memcpy(line.start_point, c[edge[e][0]], sizeof line.start_point);
    memcpy(line.end_point, c[edge[e][1]], sizeof line.end_point);
    UF_CALL(UF_CURVE_create_line(&line, &g_spark.blank.lines[e]));
  }
}

/* The frame the blank is measured in, at the WCS origin: the axes of the
   recorded axis faces (the WCS's own when they give none), else the axes of
   the base direction code. The WCS itself is never changed, so nothing
   temporary is made. 0 when the WCS cannot be read, the code is unknown or
   the recorded faces' frame cannot be had (its message): measured along the
   WCS instead the blank would be another electrode's size. */
static int blank_frame(const axis_face_slots *s, int axis_frame, int direction_code, double origin[3],
                       double axes[9]) {
  tag_t wcs = NULL_TAG;
  math_csys_record frame;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !get_wcs_math_csys_dat(wcs, &frame)) return 0;
  memcpy(origin, frame.origin, sizeof frame.origin);
  if (!axis_frame) return wcs_axes_of_direction(direction_code, axes);
  int found = has_cylinder_slot(s) ? cylinder_axis_frame(s, axes) : planar_axis_frame(s, axes);
  if (found == AXES_FAILED) return 0;
  if (found != AXES_FOUND) memcpy(axes, frame.matrix, sizeof frame.matrix);
  return 1;
}

/* A blank that cannot be measured leaves no size of an earlier measure to
   be written: its lines go, and OK and Apply refuse as after a blank size
   that could not be marked, until a measure succeeds. */
static void refuse_unmeasured_blank(spark_module_state *sm) {
  delete_blank_box_lines(&sm->blank);
  sm->blank.have_box = 0;
  sm->blank_unmeasured = 1;
}

void calc_elec_blank_size(spark_module_state *sm, int d) {
  blank_options o;
  o.extra_add = dlg_ask_int(d, SPARK_ITEM(TOGGLE_36));
  o.add[0] = dlg_ask_real(d, SPARK_ITEM(REAL_38));
  o.add[1] = dlg_ask_real(d, SPARK_ITEM(REAL_39));
  o.add[2] = dlg_ask_real(d, SPARK_ITEM(REAL_40));
  o.round[0] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_43));
  o.round[1] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_44));
  o.round[2] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_45));
  if (sm->selection.solid_count < 1) return;
  tag_t body = sm->selection.solid_p[0];
  blank_box_state *b = &sm->blank;
  blank_box box;
  int axis_frame = has_cylinder_slot(&sm->axes) || has_planar_slot(&sm->axes);
  if (!axis_frame && b->abs_max[0] == 0.0 && b->abs_min[0] == 0.0) {
    double mn[3], mx[3];
    if (!MY_solid_box_dist_method(body, mn, mx)) return refuse_unmeasured_blank(sm);
    memcpy(b->abs_min, mn, sizeof mn);
    memcpy(b->abs_max, mx, sizeof mx);
    for (int k = 0; k < 3; k++) sm->measured_blank_size[k] = mx[k] - mn[k];
  }
  double origin[3], axes[9];
  if (!blank_frame(&sm->axes, axis_frame, b->direction_code ? b->direction_code : 1, origin, axes))
    return refuse_unmeasured_blank(sm);
  if (axis_frame) {
    if (!MY_solid_box_dist_method_wcs_math(body, origin, axes, box.min, box.max))
      return refuse_unmeasured_blank(sm);
    for (int k = 0; k < 3; k++) sm->measured_blank_size[k] = box.max[k] - box.min[k];
  } else {
    double p[2][3];
    MY_map_point_abs_to_csys(origin, axes, b->abs_min, p[0]);
    MY_map_point_abs_to_csys(origin, axes, b->abs_max, p[1]);
    for (int k = 0; k < 3; k++) {
      box.min[k] = fmin(p[0][k], p[1][k]);
      box.max[k] = fmax(p[0][k], p[1][k]);
    }
  }
  if (!blank_apply_options(&o, &box)) {
    MY_show_message("ori_number < dou_number, err!");
    return;
  }
  memcpy(b->frame_origin, origin, sizeof origin);
  memcpy(b->frame_matrix, axes, sizeof axes);
  memcpy(b->min, box.min, sizeof box.min);
  memcpy(b->max, box.max, sizeof box.max);
  b->have_box = 1;
  sm->blank_unmeasured = 0;
  b->axis_frame = axis_frame;
  double size[3] = {box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]};
  dlg_set_real(d, SPARK_ITEM(REAL_25), size[0]);
  dlg_set_real(d, SPARK_ITEM(REAL_26), size[1]);
  dlg_set_real(d, SPARK_ITEM(REAL_27), size[2]);
  tag_t main_body = main_axis_body(&sm->axes);
  if (main_body != NULL_TAG) {
    if (!dlg_ask_int(d, SPARK_ITEM(TOGGLE_24))) {
      dlg_set_int(d, SPARK_ITEM(TOGGLE_24), 1);
      dlg_set_sensitive(d, SPARK_ITEM(REAL_25), 1);
      dlg_set_sensitive(d, SPARK_ITEM(REAL_26), 1);
      dlg_set_sensitive(d, SPARK_ITEM(REAL_27), 1);
    }
    static const char *const size_titles[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
    static const char *const real_titles[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH",
                                               "INPUT_KL_REAL_SIZE_HEIGHT"};
    int whole = MY_set_obj_int_attr(main_body, "USE_INPUT_KL_SIZE", 1);
    for (int k = 0; k < 3; k++) {
      whole &= set_obj_real_attr(main_body, size_titles[k], size[k]);
      whole &= set_obj_real_attr(main_body, real_titles[k], size[k]);
    }
    sm->blank_marks_failed = !whole;
  }
  draw_blank_box_lines(sm);
}

static void follow_blank_toggles(int d) {
  int v = dlg_ask_int(d, SPARK_ITEM(TOGGLE_24));
  static const char *const sizes[4] = {SPARK_ITEM(REAL_25), SPARK_ITEM(REAL_26), SPARK_ITEM(REAL_27), SPARK_ITEM(TOGGLE_36)};
  for (const char *item : sizes) dlg_set_sensitive(d, item, v);
  int w = v && dlg_ask_int(d, SPARK_ITEM(TOGGLE_36));
  static const char *const extras[6] = {SPARK_ITEM(REAL_38), SPARK_ITEM(REAL_39), SPARK_ITEM(REAL_40), SPARK_ITEM(TOGGLE_43), SPARK_ITEM(TOGGLE_44), SPARK_ITEM(TOGGLE_45)};
  for (const char *item : extras) dlg_set_sensitive(d, item, w);
}

void follow_blank_size(spark_module_state *sm, int d) {
  follow_blank_toggles(d);
  int v = dlg_ask_int(d, SPARK_ITEM(TOGGLE_24));
  if (sm->just_opened || !v) {
    delete_blank_box_lines(&sm->blank);
    if (!v) sm->blank_unmeasured = 0;   // no blank size is written then
  } else {
    int go = 1;
    if (sm->blank.direction_code == 0 && !sm->blank.axis_frame && sm->selection.solid_count > 0) {
      int code = 0;
      /* a method that met a failed read (reported) is no electrode without
         a direction: the top view would stand in for its own */
      const int failures_before = MY_reported_call_failures();
      for (int method = 1; method <= 3 && code == 0; method++) {
        elec_simple_record rec;
        memset(&rec, 0, sizeof rec);
        if (MY_analy_elec_data_simple(sm->selection.solid_p[0], &rec, method)) code = rec.dir;
        if (MY_reported_call_failures() != failures_before) {
          refuse_unmeasured_blank(sm);
          sm->just_opened = 0;
          return;
        }
      }
      if (code == 0) {
        char text[FRAME_TEXT_BUFSIZE];
        go = spark_read_catalogue("use_input_kl_size_c_01:", text);
        if (go) MY_show_message(text);
        code = 1;
      }
      sm->blank.direction_code = code;
    }
    if (go) calc_elec_blank_size(sm, d);
  }
  sm->just_opened = 0;
}

int use_input_kl_size_c(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  follow_blank_size(spark_state_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int kl_lwh_extra_add_cb(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int w = dlg_ask_int(d, SPARK_ITEM(TOGGLE_36));
  static const char *const extras[6] = {SPARK_ITEM(REAL_38), SPARK_ITEM(REAL_39), SPARK_ITEM(REAL_40), SPARK_ITEM(TOGGLE_43), SPARK_ITEM(TOGGLE_44), SPARK_ITEM(TOGGLE_45)};
  for (const char *item : extras) dlg_set_sensitive(d, item, w);
  calc_elec_blank_size(spark_state_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int recompute_blank_size_cb(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  calc_elec_blank_size(spark_state_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}
