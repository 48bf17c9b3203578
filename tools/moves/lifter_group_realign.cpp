/* lifter_group_realign: lines solids (the lifters or inserts of a mould)
   up one after another in a row on the absolute XY plane. Per solid the
   user picks faces on it: a Z axis face, a second axis face and a
   reference point (BLO_2), or one Z0 face whose place in the solid decides
   the turn (BLO_10); the solid, with the companion solids picked for it,
   is turned and moved (or copied) to the next site of the row, and the
   site advances by the pitch. Each placement has its own undo mark; only
   what moves loses its feature history.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\lifter_group_realign.txt; reads and writes
   temp\lifter_group_realign.dat (16 bytes, whenever the dialog closes). */
#define UF_CALL_SOURCE "lifter_group_realign"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialog_runner.h"
#include "geomlib.h"
#include "lifter_group_realign_dlg_items.h"
#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ITEM(id) LIFTER_GROUP_REALIGN_##id
#define CATALOGUE MOVES_CATALOGUE("lifter_group_realign")
#define STATE_FILE "D:\\kx_conf\\temp\\lifter_group_realign.dat"
#define RADIANS_TO_DEGREES 57.29577951308235

/* The 16 bytes of temp\lifter_group_realign.dat, laid out as its file. */
typedef struct realign_state {
  int row_direction;   /* RADIO_0: 0 +X, 1 -X, 2 +Y, 3 -Y */
  int copy;            /* RADIO_2: 0 move, else copy */
  double pitch;        /* REAL_0 */
} realign_state;
static_assert(sizeof(realign_state) == 16, "lifter_group_realign.dat is 16 bytes");
static_assert(offsetof(realign_state, pitch) == 8, "REAL_0 at 8");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kRealignFields[] = {
    MY_INT_FIELD(ITEM(RADIO_0), realign_state, row_direction, 0, 3, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_2), realign_state, copy, 0, 1, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_0), realign_state, pitch, -100000.0, 100000.0, 50.0, 0),
};

static realign_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kRealignFields, (int)(sizeof kRealignFields / sizeof kRealignFields[0]),
                                 &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct realign_run {
  tag_t *companions;
  int companion_count;
} realign_run;
static realign_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static const double kZ[3] = {0, 0, 1};

/* The site of the row while a button group runs. */
typedef struct row_site {
  double site[3];
  int along;       /* 0 X, 1 Y */
  int placed;      /* placements since the button was pressed */
} row_site;

static int show_text(const char *key) { return MY_show_catalogue_text(key, CATALOGUE); }

static void read_site(int dialog_id, row_site *row) {
  int dir = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_0));
  double across = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_1));
  double along = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_2));
  row->along = dir >= 2 ? 1 : 0;
  row->site[row->along] = along;
  row->site[1 - row->along] = across;
  row->site[2] = 0.0;
  row->placed = 0;
}

/* The step to the next site: none for the first placement of a row that
   starts at 0. */
static void advance(int dialog_id, row_site *row) {
  int dir = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_0));
  double pitch = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_0));
  if (row->placed == 0 && row->site[row->along] == 0.0) return;
  row->site[row->along] += (dir == 1 || dir == 3) ? -pitch : pitch;
}

static void placed(int dialog_id, row_site *row) {
  row->placed++;
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_2), row->site[row->along]);
}

/* The body and its companions (the body left out of them, at most 2000). */
static int placement_solids(tag_t body, tag_t *solids) {
  int count = 0;
  solids[count++] = body;
  for (int i = 0; i < s_run.companion_count && count <= MOVES_COPY_ROOM_SMALL; ++i)
    if (s_run.companions[i] != body) solids[count++] = s_run.companions[i];
  return count;
}

/* Moves or copies the solids by the matrix behind an undo mark; copies
   take the solids' places (when copies is given). 0 after c_15. */
static int place_solids(const double matrix[12], tag_t *solids, int count, int copy) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *made = copy ? (tag_t *)calloc((size_t)count, sizeof(tag_t)) : NULL;
  if (copy && made == NULL) return 0;
  if (!copy) strip_solid_history(solids, count, 1);
  int status = 0;
  transform_objects(matrix, solids, count, copy ? 2 : 1, made, &status);
  if (status != 0) {
    free(made);
    show_text("sel_z_x_axis_c_15:");
    return 0;
  }
  if (copy) {
    strip_solid_history(made, count, 1);
    memcpy(solids, made, (size_t)count * sizeof(tag_t));
    free(made);
  }
  return 1;
}

/* A planar face and its normal picked with the prompt key; refused faces
   (bad_key) are asked again. 0 on Back or Cancel. */
static int pick_planar_face(const char *prompt_key, const char *bad_key, tag_t *face, double n[3]) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(prompt_key, prompt, CATALOGUE)) return 0;
  while (MY_select_single_face(face, prompt)) {
    int type = 0, norm_dir = 0;
    double point[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(*face, &type, point, n, box, &radius, &rad_data, &norm_dir)) == 0 &&
        type == UF_MODL_PLANAR_FACE)
      return 1;
    show_text(bad_key);
  }
  return 0;
}

/* The turn about +Z through the origin-relative axis of the site bringing
   v (its Z dropped) onto target; 0 when v has no XY part. */
static int angle_onto(const double target[3], const double v[3], const double about[3], double *degrees) {
  double flat[3] = {v[0], v[1], v[2]}, unit[3], magnitude = 0.0, angle = 0.0;
  double along = flat[0] * about[0] + flat[1] * about[1] + flat[2] * about[2];
  for (int a = 0; a < 3; ++a) flat[a] -= along * about[a];
  if (UF_VEC3_unitize(flat, 1e-7, &magnitude, unit) != 0) return 0;
  UF_CALL(UF_VEC3_angle_between(target, unit, about, &angle));
  *degrees = -angle * RADIANS_TO_DEGREES;
  return 1;
}

/* BLO_2: placements by a Z axis face, a second axis face and a point. */
static void place_by_axis_faces(int dialog_id, int button) {
  static const double kTargets[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  static const char *const kSecondPrompts[4] = {"sel_z_x_axis_c_01:", "sel_z_x_axis_c_02:", "sel_z_x_axis_c_03:",
                                                "sel_z_x_axis_c_04:"};
  static const char *const kNoTurn[4] = {"sel_z_x_axis_c_11:", "sel_z_x_axis_c_12:", "sel_z_x_axis_c_13:",
                                         "sel_z_x_axis_c_14:"};
  if (button < 0 || button > 3) return;
  char cue[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_z_x_axis_c_09:", cue, CATALOGUE)) return;
  row_site row;
  read_site(dialog_id, &row);
  int copy = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_2)) != 0;
  int mode = 0;
  for (;;) {
    tag_t z_face = NULL_TAG, x_face = NULL_TAG;
    double n[3], h[3], point[3] = {0, 0, 0};
    if (!pick_planar_face("sel_z_x_axis_c_05:", "sel_z_x_axis_c_06:", &z_face, n)) return;
    disp_work_view_conehead(point, n);
    for (;;) {
      if (!pick_planar_face(kSecondPrompts[button], "sel_z_x_axis_c_07:", &x_face, h)) return;
      int parallel = 0;
      UF_CALL(UF_VEC3_is_parallel(n, h, 0.001, &parallel));
      if (!parallel) break;
      show_text("sel_z_x_axis_c_08:");
    }
    if (uc1616(cue, &mode, 0, point) != UF_UI_POINT_GIVEN) return;
    advance(dialog_id, &row);
    double shift[3] = {row.site[0] - point[0], row.site[1] - point[1], -point[2]}, t[12];
    uf5943(shift, t);
    double axis[3], angle1 = 0.0;
    MY_cross_product(kZ, n, axis);
    if (MY_equal_in_tol(sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]), 0.0, 0.00001)) {
      axis[0] = 1.0;
      axis[1] = axis[2] = 0.0;
      angle1 = n[2] < 0 ? 180.0 : 0.0;
    } else {
      double a = 0.0;
      UF_CALL(UF_VEC3_angle_between(kZ, n, axis, &a));
      angle1 = -a * RADIANS_TO_DEGREES;
    }
    double r1[12], r2[12], tr[12], matrix[12];
    int status = 0;
    uf5945(row.site, axis, &angle1, r1, &status);
    if (status != 0) {
      show_text("sel_z_x_axis_c_10:");
      return;
    }
    double turned[3], rot[9], angle2 = 0.0;
    if (UF_CALL(UF_MTX3_rotate_about_axis(axis, angle1 / RADIANS_TO_DEGREES, rot)) != 0) return;
    UF_MTX3_vec_multiply(h, rot, turned);
    if (angle_onto(kTargets[button], turned, kZ, &angle2)) uf5945(row.site, kZ, &angle2, r2, &status);
    else status = 1;
    if (status != 0) {
      show_text(kNoTurn[button]);
      return;
    }
    uf5942(t, r1, tr);
    uf5942(tr, r2, matrix);
    tag_t body = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_face_body(z_face, &body)) != 0) return;
    tag_t *solids = (tag_t *)calloc((size_t)s_run.companion_count + 1, sizeof(tag_t));
    if (solids == NULL) return;
    int count = placement_solids(body, solids);
    int done = place_solids(matrix, solids, count, copy);
    free(solids);
    if (!done) return;
    placed(dialog_id, &row);
  }
}

/* The copy's face that matches the picked face: same type, same number of
   edges, every edge with a twin among the picked face's edges (same type,
   the same end points within 0.01 in either order). */
static int edges_of(tag_t face, tag_t **edges, int *count) {
  uf_list_p_t list = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &list)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(list, count));
  *edges = (tag_t *)calloc((size_t)(*count > 0 ? *count : 1), sizeof(tag_t));
  for (int i = 0; i < *count && *edges != NULL; ++i) UF_CALL(UF_MODL_ask_list_item(list, i, &(*edges)[i]));
  UF_MODL_delete_list(&list);
  return *edges != NULL;
}

static int same_edge(tag_t a, tag_t b) {
  int ta = 0, tb = 0, na = 0, nb = 0;
  double a1[3], a2[3], b1[3], b2[3];
  if (UF_CALL(UF_MODL_ask_edge_type(a, &ta)) != 0 || UF_CALL(UF_MODL_ask_edge_type(b, &tb)) != 0 || ta != tb) return 0;
  if (UF_CALL(UF_MODL_ask_edge_verts(a, a1, a2, &na)) != 0 || UF_CALL(UF_MODL_ask_edge_verts(b, b1, b2, &nb)) != 0 ||
      na == 0 || nb == 0)
    return -1;
  return (MY_same_point_in_tol(a1, b1, 0.01) && MY_same_point_in_tol(a2, b2, 0.01)) ||
         (MY_same_point_in_tol(a1, b2, 0.01) && MY_same_point_in_tol(a2, b1, 0.01));
}

static tag_t matching_face(tag_t picked, tag_t copy_body) {
  tag_t *faces = NULL, *picked_edges = NULL, found = NULL_TAG;
  int face_count = 0, picked_count = 0, picked_type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(picked, &picked_type)) != 0 || !edges_of(picked, &picked_edges, &picked_count))
    return NULL_TAG;
  if (body_face_array(copy_body, &faces, &face_count)) {
    for (int f = 0; f < face_count && found == NULL_TAG; ++f) {
      int type = 0, count = 0;
      tag_t *edges = NULL;
      if (UF_CALL(UF_MODL_ask_face_type(faces[f], &type)) != 0 || type != picked_type) continue;
      if (!edges_of(faces[f], &edges, &count)) continue;
      int all = count == picked_count;
      for (int e = 0; e < count && all; ++e) {
        int twin = 0;
        for (int p = 0; p < picked_count && twin == 0; ++p) twin = same_edge(edges[e], picked_edges[p]);
        all = twin == 1;
      }
      free(edges);
      if (all) found = faces[f];
    }
    free(faces);
  }
  free(picked_edges);
  return found;
}

/* Z0 face turn table: greatest gap | turn for row directions 0..3 */
static const double kZ0Turns[4][4] = {{90, 90, 180, 180}, {270, 270, 0, 0}, {0, 0, 90, 90}, {180, 180, 270, 270}};

/* One placement by a Z0 face; 1 to ask for the next face, 0 to end. */
static int place_one_by_z0_face(int dialog_id, row_site *row, int copy) {
  tag_t face = NULL_TAG;
  double n[3];
  if (!pick_planar_face("sel_z_x_axis_c_05:", "sel_z_x_axis_c_06:", &face, n)) return 0;
  int type = 0, norm_dir = 0;
  double p0[3], box[6], radius = 0, rad_data = 0;
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, p0, n, box, &radius, &rad_data, &norm_dir)) != 0 ||
      UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0)
    return 0;
  tag_t *solids = (tag_t *)calloc((size_t)s_run.companion_count + 1, sizeof(tag_t));
  if (solids == NULL) return 0;
  int count = placement_solids(body, solids);
  int go_on = 0;
  if (copy) {
    /* A copy in place stands in for the body from here on. */
    static const double kNone[3] = {0, 0, 0};
    double none[12];
    uf5943(kNone, none);
    tag_t body_copy = NULL_TAG;
    int status = 0;
    transform_objects(none, &body, 1, 2, &body_copy, &status);
    tag_t copy_face = status == 0 ? matching_face(face, body_copy) : NULL_TAG;
    if (copy_face == NULL_TAG) {
      if (body_copy != NULL_TAG) UF_CALL(UF_OBJ_delete_object(body_copy));
      show_text("sel_z0_face_c_01:");
      free(solids);
      return 0;
    }
    strip_solid_history(&body_copy, 1, 1);
    face = copy_face;
    body = solids[0] = body_copy;
  }
  double uv[4], x[3], corner1[3], corner2[3], u1[3], v1[3], u2[3], v2[3], nn[3], radii[2];
  double param1[2], param2[2];
  int evaluated = UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) == 0;
  param1[0] = uv[0];
  param1[1] = uv[2];
  param2[0] = uv[0];
  param2[1] = uv[3];
  evaluated = evaluated && UF_CALL(UF_MODL_ask_face_props(face, param1, corner1, u1, v1, u2, v2, nn, radii)) == 0 &&
              UF_CALL(UF_MODL_ask_face_props(face, param2, corner2, u1, v1, u2, v2, nn, radii)) == 0;
  double d[3] = {corner2[0] - corner1[0], corner2[1] - corner1[1], corner2[2] - corner1[2]};
  if (!evaluated || !MY_unit_vector(d, x)) {
    show_text("sel_z0_face_c_02:");
    free(solids);
    return 1;
  }
  double y[3], m16[16];
  static const double kAbsX[3] = {1, 0, 0}, kAbsY[3] = {0, 1, 0};
  MY_cross_product(n, x, y);
  /* Copying: the body's copy moves, the companions are copied. */
  int laid = UF_CALL(UF_MTX4_csys_to_csys(p0, x, y, p0, kAbsX, kAbsY, m16)) == 0;
  if (laid && copy)
    laid = (count == 1 || place_solids(m16, solids + 1, count - 1, 1)) && place_solids(m16, solids, 1, 0);
  else if (laid)
    laid = place_solids(m16, solids, count, 0);
  if (!laid) {
    free(solids);
    return 0;
  }
  double fmin[3], fmax[3], bmin[3], bmax[3];
  if (!MY_face_box_dist_method(face, fmin, fmax) || !MY_obj_box(body, bmin, bmax)) {
    free(solids);
    return 0;
  }
  double gaps[4] = {bmax[0] - fmax[0], fmin[0] - bmin[0], bmax[1] - fmax[1], fmin[1] - bmin[1]};
  int greatest = -1;
  for (int g = 0; g < 4; ++g) {
    int strictly = 1;
    for (int o = 0; o < 4; ++o) strictly &= o == g || gaps[g] > gaps[o];
    if (strictly) greatest = g;
  }
  if (greatest < 0) {
    show_text("sel_z0_face_c_03:");
    free(solids);
    return 1;
  }
  double cx = (fmin[0] + fmax[0]) / 2.0, cy = (fmin[1] + fmax[1]) / 2.0;
  double ref[4][2] = {{fmin[0], cy}, {fmax[0], cy}, {cx, fmin[1]}, {cx, fmax[1]}};
  advance(dialog_id, row);
  double shift[3] = {row->site[0] - ref[greatest][0], row->site[1] - ref[greatest][1], -fmin[2]}, t[12], r[12],
         matrix[12];
  uf5943(shift, t);
  double angle = kZ0Turns[greatest][MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_0)) & 3];
  int status = 0;
  uf5945(row->site, kZ, &angle, r, &status);
  if (status != 0) {
    show_text("sel_z_x_axis_c_10:");
    free(solids);
    return 0;
  }
  uf5942(t, r, matrix);
  go_on = place_solids(matrix, solids, count, 0);
  free(solids);
  if (go_on) placed(dialog_id, row);
  return go_on;
}

static void place_by_z0_faces(int dialog_id) {
  row_site row;
  read_site(dialog_id, &row);
  int copy = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_2)) != 0;
  while (place_one_by_z0_face(dialog_id, &row, copy)) {
  }
}

/* ---- dialog steps ---- */

static void realign_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.pitch = 50.0;
}

/* When the dialog goes: the companions picked in it are let go. */
static int on_close(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_run.companions != NULL) UF_free(s_run.companions);
  s_run.companions = NULL;
  s_run.companion_count = 0;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_1 and ACTION_3: the row or column coordinate from a point. */
static int on_site_point(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  int row_point = strcmp(cb->item_id, ITEM(ACTION_1)) == 0;
  char cue[FRAME_TEXT_BUFSIZE];
  int mode = 0;
  double point[3] = {0, 0, 0};
  if (read_lang_text(row_point ? "sel_row_site_pt_c_01:" : "sel_column_site_pt_c_01:", cue, CATALOGUE) &&
      uc1616(cue, &mode, 0, point) == UF_UI_POINT_GIVEN) {
    int along_y = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(RADIO_0)) >= 2;
    int axis = row_point ? (along_y ? 0 : 1) : (along_y ? 1 : 0);
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, row_point ? ITEM(REAL_1) : ITEM(REAL_2), point[axis]);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_axis_faces(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  place_by_axis_faces(dialog_id, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(BLO_2)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_z0_faces(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(BLO_10)) == 1) {
    tag_t *solids = NULL;
    int count = 0;
    if (MY_select_solids(&solids, &count, "请选择要重定位的实体!")) {
      if (s_run.companions != NULL) UF_free(s_run.companions);
      s_run.companions = solids;
      s_run.companion_count = count;
    }
  } else {
    place_by_z0_faces(dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kRealignItems[] = {
    {ITEM(ACTION_1), UF_STYLER_ACTIVATE_CB, on_site_point},
    {ITEM(ACTION_3), UF_STYLER_ACTIVATE_CB, on_site_point},
    {ITEM(BLO_2), UF_STYLER_ACTIVATE_CB, on_axis_faces},
    {ITEM(BLO_10), UF_STYLER_ACTIVATE_CB, on_z0_faces},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  if (restrict_nx_versio()) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, LIFTER_GROUP_REALIGN_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
    dialog.defaults = realign_defaults;
    dialog.close = on_close;
    dialog.items = kRealignItems;
    dialog.item_count = (int)(sizeof kRealignItems / sizeof kRealignItems[0]);
    dialog.flags = MY_DIALOG_NO_APPLY;
    MY_dialog_run(&dialog);
  }
  show_fail_status(UF_terminate());
}
