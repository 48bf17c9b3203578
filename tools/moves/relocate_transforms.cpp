/* The operations of the move-and-copy command: translations to a box site,
   by a delta and from point to point, rotations, mirrors and the alignment
   of two picked directions with the absolute axes, each as a move or as
   copies. Copies take their source's name and electrode attributes; the
   touch-off point s_x, s_y, s_z of an electrode follows every transform;
   a mirror turns the mirror mark IS_MIRROR_ELEC on, a second one off. Only
   bodies that move lose their feature history before the transform; copies
   lose theirs after it. */
#define UF_CALL_SOURCE "body_relocate_copy"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "elecrecord.h"
#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "relocate_copy.h"
#include "body_relocate_copy_dlg_items.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define ITEM(id) BODY_RELOCATE_COPY_##id
#define RADIANS_TO_DEGREES 57.29577951308235

static const char *const kTouch[3] = {"s_x", "s_y", "s_z"};

/* ---- bodies, names and touch-off points ---- */

static int is_solid_body(tag_t object) {
  int type = 0, subtype = 0;
  return object != NULL_TAG && UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 &&
         type == UF_solid_type && subtype == UF_solid_body_subtype;
}

/* 1 with the touch-off point of a solid body that carries all three. */
static int read_touch(tag_t body, double point[3]) {
  if (!is_solid_body(body)) return 0;
  for (int i = 0; i < 3; ++i)
    if (!read_obj_real_att(body, kTouch[i], &point[i])) return 0;
  return 1;
}

/* A touch-off point that cannot be written whole is removed and said so:
   half of it, or the old one, would give a wrong burn position downstream. */
static void write_touch(tag_t body, const double point[3]) {
  int written = 1;
  for (int i = 0; i < 3 && written; ++i) written = set_obj_real_attr(body, kTouch[i], point[i]);
  if (written) return;
  for (const char *title : kTouch) delete_obj_real_att(body, title);
  MY_show_message("写入电极的碰数点 s_x, s_y, s_z 失败, 请检查该电极的碰数点!");
}

/* The copy's name as temporary text in the top view, 2 above its box. */
static void MY_disp_solid_name_temp_text(tag_t body, const char *name) {
  double min[3], max[3];
  if (!MY_obj_box(body, min, max)) return;
  double at[3] = {(min[0] + max[0]) / 2.0, (min[1] + max[1]) / 2.0, max[2] + 2.0};
  tag_t view = NULL_TAG;
  UF_VIEW_ask_tag_of_view_name("top", &view);
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_OBJ_ask_display_properties(body, &props);
  props.color = 7;
  UF_DISP_display_temporary_text(view, view != NULL_TAG ? UF_DISP_USE_VIEW_TAG : UF_DISP_USE_ACTIVE_PLUS, name, at,
                                 UF_DISP_TOPCENTER, &props, 5.0, 0);
}

/* The copy's touch-off point shown as a temporary point and its values. */
static void show_touch(tag_t copy) {
  double p[3];
  if (!read_touch(copy, p)) return;
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_OBJ_ask_display_properties(copy, &props);
  UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, p, &props, UF_DISP_POINT);
  char x[32], y[32], z[32], text[128];
  snprintf(text, sizeof text, "x=%s\ny=%s\nz=%s", MY_format_decimals(p[0], 2, x), MY_format_decimals(p[1], 2, y),
           MY_format_decimals(p[2], 2, z));
  double at[3] = {p[0], p[1], p[2] + 18.0};
  UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, text, at, UF_DISP_BOTCENTER, &props, 5.0, 0);
}

/* Names and electrode records of the sources onto their copies. */
static void copy_names_and_records(const tag_t *sources, const tag_t *copies, int count) {
  for (int i = 0; i < count; ++i) {
    if (!is_solid_body(sources[i]) || copies[i] == NULL_TAG) continue;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(sources[i], name) > 0) {   // a failed read is reported
      UF_CALL(UF_OBJ_set_name(copies[i], name));
      MY_disp_solid_name_temp_text(copies[i], name);
    }
    // a record read short is not written: it would take the unread titles
    // off the copy (the failed read is reported and counted)
    spark_attr_record rec;
    if (!MY_read_elec_attr_record(sources[i], &rec)) continue;
    if (rec.have_rough_number || rec.have_finish_number || rec.have_middle_number)
      MY_write_elec_attr_record(copies[i], &rec);
  }
}

/* The touch-off points of the sources through the matrix (12 values),
   written back on moved bodies or onto the copies (then shown). */
static void carry_touch(const tag_t *sources, const tag_t *copies, int count, const double matrix[12]) {
  for (int i = 0; i < count; ++i) {
    double p[3];
    tag_t target = copies != NULL ? copies[i] : sources[i];
    const int failed_before = MY_reported_call_failures();
    if (!read_touch(sources[i], p)) {
      /* A point that could not be read (reported) would stay where it was
         on the moved body or its copy: it is removed and said. */
      if (MY_reported_call_failures() != failed_before && target != NULL_TAG) {
        for (const char *title : kTouch) delete_obj_real_att(target, title);
        MY_show_message("写入电极的碰数点 s_x, s_y, s_z 失败, 请检查该电极的碰数点!");
      }
      continue;
    }
    matrix_point(matrix, p, p);
    if (target == NULL_TAG) continue;
    write_touch(target, p);
    if (copies != NULL) show_touch(target);
  }
}

/* Turns the mirror mark of each mirrored electrode (one with a touch-off
   point): on when it was off, off when it was on. */
static void toggle_mirror_marks(const tag_t *sources, const tag_t *targets, int count) {
  for (int i = 0; i < count; ++i) {
    double p[3];
    if (targets[i] == NULL_TAG || !read_touch(targets[i], p)) continue;
    int mark = 0;
    int mirrored = read_obj_int_att(sources[i], "IS_MIRROR_ELEC", &mark) && mark == 1;
    if (mirrored)
      delete_obj_int_att(targets[i], "IS_MIRROR_ELEC");
    else
      MY_set_obj_int_attr(targets[i], "IS_MIRROR_ELEC", 1);
  }
}

/* ---- the transform itself ---- */

/* Behind a visible undo mark, moves the selection (its solids' history
   removed first) or copies it (the copies' history removed after). 1 with
   the copies in *copies (malloc'd, the caller frees) when copying; 0 after
   fail_text (a catalogue key, or a fixed text when fixed is set). */
static int transform_selection(relocate_run_state *r, const double matrix[12], int copy, tag_t **copies,
                               const char *fail_text, int fixed) {
  if (copy && !copy_room_fits(r->count, MOVES_COPY_ROOM_LARGE)) return 0;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *made = NULL;
  if (copy) {
    made = (tag_t *)calloc((size_t)(r->count > 0 ? r->count : 1), sizeof(tag_t));
    if (made == NULL) return 0;
  } else {
    strip_solid_history(r->selection, r->count, 1);
  }
  int status = 0;
  transform_objects(matrix, r->selection, r->count, copy ? 2 : 1, made, &status);
  if (status != 0) {
    free(made);
    char text[FRAME_TEXT_BUFSIZE];
    if (fixed)
      MY_show_message(fail_text);
    else if (relocate_text(fail_text, text))
      MY_show_message(text);
    return 0;
  }
  if (copy) {
    strip_solid_history(made, r->count, 1);
    *copies = made;
  }
  return 1;
}

/* The selection becomes the copies. */
static void select_copies(relocate_run_state *r, tag_t *copies) {
  int error = 0;
  tag_t *kept = (tag_t *)UF_allocate_memory((unsigned int)(r->count * sizeof(tag_t)), &error);
  if (kept == NULL || error != 0) return;
  memcpy(kept, copies, (size_t)r->count * sizeof(tag_t));
  if (r->selection != NULL) UF_free(r->selection);
  r->selection = kept;
}

static void shift_box(relocate_run_state *r, const double v[3]) {
  if (r->box_max[0] - r->box_min[0] == 0.0) return;
  for (int a = 0; a < 3; ++a) {
    r->box_min[a] += v[a];
    r->box_max[a] += v[a];
  }
}

/* A translation of the selection with its aftermath; 1 when it was done.
   select_after: the copies become the selection. */
static int translate(relocate_run_state *r, const double v[3], int copy, int select_after) {
  double matrix[12];
  uf5943(v, matrix);
  tag_t *copies = NULL;
  if (!transform_selection(r, matrix, copy, &copies, "执行多个实体平移指令错误!", 1)) return 0;
  if (copy) {
    copy_names_and_records(r->selection, copies, r->count);
    carry_touch(r->selection, copies, r->count, matrix);
    if (select_after) select_copies(r, copies);
    free(copies);
  } else {
    carry_touch(r->selection, NULL, r->count, matrix);
    shift_box(r, v);
  }
  return 1;
}

/* ---- the box of the selection ---- */

static int selection_box(relocate_run_state *r, int dialog_id) {
  if (r->box_max[0] - r->box_min[0] != 0.0) return 1;
  int method = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_38)) == 1 ? 1 : 0;
  int first = 1;
  for (int i = 0; i < r->count; ++i) {
    int type = 0, subtype = 0;
    double lo[3], hi[3];
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(r->selection[i], &type, &subtype)) != 0) continue;
    if (type == UF_line_type) {
      UF_CURVE_line_t line;
      if (UF_CALL(UF_CURVE_ask_line_data(r->selection[i], &line)) != 0) continue;
      for (int a = 0; a < 3; ++a) {
        lo[a] = fmin(line.start_point[a], line.end_point[a]);
        hi[a] = fmax(line.start_point[a], line.end_point[a]);
      }
    } else if (type == UF_solid_type && subtype == UF_solid_body_subtype) {
      /* a box measured while a host call failed (reported) would move the
         selection to a wrong place */
      const int failed_before = MY_reported_call_failures();
      int boxed = method ? MY_solid_box_dist_method(r->selection[i], lo, hi) : MY_solid_box_iso(r->selection[i], lo, hi);
      if (!boxed || MY_reported_call_failures() != failed_before) {
        relocate_forget_box(r);
        return 0;
      }
    } else {
      continue;
    }
    for (int a = 0; a < 3; ++a) {
      if (first || lo[a] < r->box_min[a]) r->box_min[a] = lo[a];
      if (first || hi[a] > r->box_max[a]) r->box_max[a] = hi[a];
    }
    first = 0;
  }
  r->box_method = method;
  return !first;
}

/* ---- operations ---- */

void relocate_auto_site(relocate_run_state *r, int dialog_id, int copy) {
  if (r->count == 0 || !selection_box(r, dialog_id)) return;
  int xy = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_2));
  int z_site = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_3));
  double height = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_4));
  if (xy < 0 || xy > 8) return;
  double site[3];
  int col = xy % 3, row = xy / 3;
  site[0] = col == 0 ? r->box_min[0] : col == 1 ? (r->box_min[0] + r->box_max[0]) / 2.0 : r->box_max[0];
  site[1] = row == 0 ? r->box_max[1] : row == 1 ? (r->box_min[1] + r->box_max[1]) / 2.0 : r->box_min[1];
  if (z_site == 2) {
    if (!r->have_z_point) {
      char text[FRAME_TEXT_BUFSIZE];
      if (relocate_text("auto_move_to_body_relocate_copy_01:", text)) MY_show_message(text);
      return;
    }
    site[2] = r->z_point[2];
  } else {
    site[2] = z_site == 0 ? r->box_max[2] : r->box_min[2];
  }
  double v[3] = {-site[0], -site[1], height - site[2]};
  if (translate(r, v, copy, 0) && r->have_z_point) r->z_point[2] = 0.0;
}

void relocate_site_markers(relocate_run_state *r, int dialog_id, int source, int copy) {
  double min[3], max[3];
  if (source == 0) {
    if (r->count == 0 || !selection_box(r, dialog_id)) return;
    memcpy(min, r->box_min, sizeof min);
    memcpy(max, r->box_max, sizeof max);
  } else if (source == 1) {
    tag_t solid = NULL_TAG;
    if (!MY_select_single_solid(&solid, "请选择实体, 用于产生定位点.")) return;
    if (!MY_solid_box_dist_method(solid, min, max) && !MY_solid_box_iso(solid, min, max)) return;
  } else {
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, "请选择实体面, 用于产生定位点.")) return;
    if (!MY_face_box_dist_method(face, min, max) && !MY_face_box_iso(face, min, max)) return;
  }
  double site[3];
  if (!set_sphere_site_move_to_ori_poin(RELOCATE_CATALOGUE, "set_sphere_site_move_to_ori_poin_01:", min, max, site))
    return;
  if (r->count == 0) return;
  double v[3] = {-site[0], -site[1], -site[2]};
  translate(r, v, copy, 0);
}

void relocate_delta(relocate_run_state *r, int dialog_id, int copy) {
  if (r->count == 0) return;
  double d[3] = {MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_15)),
                 MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_16)),
                 MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_17))};
  double v[3] = {d[0], d[1], d[2]};
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_15)) == 1) {
    double origin[3], w[9];
    if (!ask_wcs_origin_matrix(origin, w)) return;
    for (int a = 0; a < 3; ++a) v[a] = d[0] * w[a] + d[1] * w[3 + a] + d[2] * w[6 + a];
  }
  if (translate(r, v, copy, 1) && copy) shift_box(r, v);
}

void relocate_point_to_point(relocate_run_state *r, int copy) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (r->count == 0 || !relocate_text("form_pt_to_pt_sel_pt_01:", cue)) return;
  int mode = 0;
  double from[3] = {0, 0, 0};
  if (uc1616(cue, &mode, 0, from) != UF_UI_POINT_GIVEN) return;
  double to[3] = {from[0], from[1], from[2]};
  for (int n = 1; n <= (copy ? RELOCATE_MAX_TARGETS : 1); ++n) {
    char prompt[64];
    snprintf(prompt, sizeof prompt, "请选择到的第 %d 个点.", n);
    if (uc1616(prompt, &mode, 0, to) != UF_UI_POINT_GIVEN) return;
    double v[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    if (!translate(r, v, copy, 0)) return;
  }
}

void relocate_rotate(relocate_run_state *r, int dialog_id, int copy) {
  double angle = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_26));
  if (r->count == 0 || angle == 0.0 || angle == 360.0) return;
  int axis_index = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_25));
  if (axis_index < 0 || axis_index > 2) return;
  double axis[3] = {0, 0, 0}, centre[3] = {0, 0, 0};
  axis[axis_index] = 1.0;
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_24)) == 1) {
    double w[9];
    if (!ask_wcs_origin_matrix(centre, w)) return;
    memcpy(axis, w + 3 * axis_index, sizeof axis);
  }
  if (r->have_rotate_centre) memcpy(centre, r->rotate_centre, sizeof centre);
  double matrix[12];
  int status = 0;
  uf5945(centre, axis, &angle, matrix, &status);
  char text[FRAME_TEXT_BUFSIZE];
  if (status != 0) {
    if (relocate_text("rotate_rot_solid_01:", text)) MY_show_message(text);
    return;
  }
  tag_t *copies = NULL;
  if (!transform_selection(r, matrix, copy, &copies, "rotate_rot_solid_02:", 0)) return;
  if (copy) {
    copy_names_and_records(r->selection, copies, r->count);
    carry_touch(r->selection, copies, r->count, matrix);
    select_copies(r, copies);
    free(copies);
  } else {
    carry_touch(r->selection, NULL, r->count, matrix);
  }
  relocate_forget_box(r);
}

/* The mirror plane of the dialog's choice; 0 after its message. */
static int mirror_plane(relocate_run_state *r, int dialog_id, double point[3], double normal[3]) {
  int plane = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_36));
  char text[FRAME_TEXT_BUFSIZE];
  if (plane == 3) {
    if (r->mirror_face == NULL_TAG) {
      if (relocate_text("mirror_body_relocate_copy_c_01:", text)) MY_show_message(text);
      return 0;
    }
    if (!MY_ask_face_mid_point_normal(r->mirror_face, point, normal)) {
      if (relocate_text("mirror_body_relocate_copy_c_02:", text)) MY_show_message(text);
      return 0;
    }
  } else if (plane >= 0 && plane <= 2) {
    int row = 2 - plane; /* XY: normal Z, XZ: normal Y, YZ: normal X */
    memset(point, 0, 3 * sizeof(double));
    memset(normal, 0, 3 * sizeof(double));
    normal[row] = 1.0;
    if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_35)) == 1) {
      double w[9];
      if (!ask_wcs_origin_matrix(point, w)) return 0;
      memcpy(normal, w + 3 * row, 3 * sizeof(double));
    }
  } else {
    return 0;
  }
  if (r->have_mirror_point) memcpy(point, r->mirror_point, 3 * sizeof(double));
  return 1;
}

void relocate_mirror(relocate_run_state *r, int dialog_id, int copy) {
  double point[3], normal[3];
  if (r->count == 0 || !mirror_plane(r, dialog_id, point, normal)) return;
  tag_t plane = NULL_TAG;
  char text[FRAME_TEXT_BUFSIZE];
  double matrix[12];
  int status = 1;
  if (UF_CALL(UF_MODL_create_plane(point, normal, &plane)) == 0) uf5946(&plane, matrix, &status);
  if (status != 0) {
    if (plane != NULL_TAG) UF_CALL(UF_OBJ_delete_object(plane));
    if (relocate_text("mirror_body_relocate_copy_c_03:", text)) MY_show_message(text);
    return;
  }
  tag_t *copies = NULL;
  int done = transform_selection(r, matrix, copy, &copies, "mirror_body_relocate_copy_c_04:", 0);
  UF_CALL(UF_OBJ_delete_object(plane));
  if (!done) return;
  if (copy) {
    copy_names_and_records(r->selection, copies, r->count);
    carry_touch(r->selection, copies, r->count, matrix);
    toggle_mirror_marks(r->selection, copies, r->count);
    free(copies);
  } else {
    carry_touch(r->selection, NULL, r->count, matrix);
    toggle_mirror_marks(r->selection, r->selection, r->count);
  }
  relocate_forget_box(r);
}

/* ---- alignment of two picked directions ---- */

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static int parallel(const double a[3], const double b[3]) {
  int is = 0;
  UF_CALL(UF_VEC3_is_parallel(a, b, 0.001, &is));
  return is;
}

/* The check of the picked pair; 0 after its message. */
static int alignment_pair(const relocate_run_state *r, int *lead, int *other) {
  const char *key = NULL;
  if (r->have_direction[0] && r->have_direction[1]) {
    *lead = 0;
    *other = 1;
    if (parallel(r->directions[0], r->directions[1])) key = "reposition_body_relocate_copy_01:";
  } else if (r->have_direction[0]) {
    *lead = 0;
    *other = 2;
    if (!r->have_direction[2])
      key = "reposition_body_relocate_copy_03:";
    else if (parallel(r->directions[0], r->directions[2]))
      key = "reposition_body_relocate_copy_02:";
  } else {
    *lead = 1;
    *other = 2;
    if (!r->have_direction[1])
      key = "reposition_body_relocate_copy_06:";
    else if (!r->have_direction[2])
      key = "reposition_body_relocate_copy_05:";
    else if (parallel(r->directions[1], r->directions[2]))
      key = "reposition_body_relocate_copy_04:";
  }
  if (key == NULL) return 1;
  char text[FRAME_TEXT_BUFSIZE];
  if (relocate_text(key, text)) MY_show_message(text);
  return 0;
}

static void rotate_vec(const double axis[3], double degrees, const double v[3], double out[3]) {
  double m[9];
  if (UF_CALL(UF_MTX3_rotate_about_axis(axis, degrees / RADIANS_TO_DEGREES, m)) != 0) {
    memcpy(out, v, 3 * sizeof(double));
    return;
  }
  UF_MTX3_vec_multiply(v, m, out);
}

void relocate_align(relocate_run_state *r, int copy) {
  static const double kTargets[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  static const double kX[3] = {1, 0, 0}, kZ[3] = {0, 0, 1}, kOrigin[3] = {0, 0, 0};
  int lead = 0, other = 0;
  if (r->count == 0 || !alignment_pair(r, &lead, &other)) return;
  char text[FRAME_TEXT_BUFSIZE];
  /* The lead's target and the axis it then lies on. */
  const double *t = kTargets[lead], *s = kTargets[other];
  const double *aligned = lead == 0 ? kZ : kX;
  double back[3] = {-r->align_origin[0], -r->align_origin[1], -r->align_origin[2]}, tm[12];
  uf5943(back, tm);

  double n[3], axis1[3], a1 = 0.0;
  const double *u = r->directions[lead];
  MY_cross_product(t, u, n);
  if (MY_equal_in_tol(sqrt(dot3(n, n)), 0.0, 1e-5)) {
    a1 = dot3(u, t) < 0 ? M_PI : 0.0;
    memcpy(axis1, lead == 0 ? kX : kZ, sizeof axis1);
  } else {
    UF_CALL(UF_VEC3_angle_between(t, u, n, &a1));
    memcpy(axis1, n, sizeof axis1);
  }
  double deg1 = -a1 * RADIANS_TO_DEGREES, r1[12];
  int status = 0;
  uf5945(kOrigin, axis1, &deg1, r1, &status);
  if (status != 0) {
    if (relocate_text(lead == 0 ? "reposition_body_relocate_copy_07:" : "reposition_body_relocate_copy_11:", text))
      MY_show_message(text);
    return;
  }
  double w[3], flat[3], unit[3], magnitude = 0.0, b = 0.0;
  rotate_vec(axis1, deg1, r->directions[other], w);
  double along = dot3(w, aligned);
  for (int a = 0; a < 3; ++a) flat[a] = w[a] - along * aligned[a];
  if (UF_VEC3_unitize(flat, 1e-7, &magnitude, unit) == 0) UF_CALL(UF_VEC3_angle_between(s, unit, aligned, &b));
  double deg2 = -b * RADIANS_TO_DEGREES, r2[12];
  uf5945(kOrigin, aligned, &deg2, r2, &status);
  if (status != 0) {
    const char *key = lead == 1                        ? "reposition_body_relocate_copy_12:"
                      : other == 1                     ? "reposition_body_relocate_copy_08:"
                                                       : "reposition_body_relocate_copy_09:";
    if (relocate_text(key, text)) MY_show_message(text);
    return;
  }
  double tr1[12], matrix[12];
  uf5942(tm, r1, tr1);
  uf5942(tr1, r2, matrix);
  tag_t *copies = NULL;
  if (!transform_selection(r, matrix, copy, &copies, "reposition_body_relocate_copy_15:", 0)) return;
  /* The touch-off points go with the bodies here as in every transform. */
  if (copy) {
    copy_names_and_records(r->selection, copies, r->count);
    carry_touch(r->selection, copies, r->count, matrix);
    free(copies);
  } else {
    carry_touch(r->selection, NULL, r->count, matrix);
  }
  rotate_vec(axis1, deg1, r->directions[lead], r->directions[lead]);
  rotate_vec(aligned, deg2, r->directions[other], r->directions[other]);
  memset(r->align_origin, 0, sizeof r->align_origin);
  relocate_forget_box(r);
}
