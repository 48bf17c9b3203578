/* body_floor_align_home: lays solids down on picked planar faces: for each
   face its body (or, with one face, the solids picked with it) turns about
   the face's middle so that the face lies flat facing -Z with one of its
   straight edges along +X, moved or copied, and on request the result goes
   to the origin (box centre on the Z axis, its top or bottom at -REAL_2).
   OK and Apply do the work, so several sets of faces can be handled; each
   Apply undoes in one step. Only what moves loses its feature history;
   copies lose theirs after they are made.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\body_floor_align_home.txt; reads and writes
   temp\body_floor_align_home.dat (24 bytes, whenever the dialog closes). */
#define UF_CALL_SOURCE "body_floor_align_home"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "body_floor_align_home_dlg_items.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_styler.h"
#include "uf_trns.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define ITEM(id) BODY_FLOOR_ALIGN_HOME_##id
#define CATALOGUE MOVES_CATALOGUE("body_floor_align_home")
#define STATE_FILE "D:\\kx_conf\\temp\\body_floor_align_home.dat"
#define TRANSFORM_FAILED "执行移动指令错误, 有可能是没有去除实体参数的原因!"

/* The 24 bytes of temp\body_floor_align_home.dat, laid out as its file. */
typedef struct floor_align_state {
  int level;        /* RADIO_0: 0 top, 1 bottom */
  int copy;         /* RADIO_1: 0 move, 1 copy */
  int to_origin;    /* TOGGLE_0 */
  int unused;
  double offset;    /* REAL_2 */
} floor_align_state;
static_assert(sizeof(floor_align_state) == 24, "body_floor_align_home.dat is 24 bytes");
static_assert(offsetof(floor_align_state, offset) == 16, "REAL_2 at 16");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFloorFields[] = {
    MY_INT_FIELD(ITEM(RADIO_0), floor_align_state, level, 0, 1, 0, 0),
    MY_INT_FIELD(ITEM(RADIO_1), floor_align_state, copy, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_0), floor_align_state, to_origin, 1, 0),
    MY_REAL_FIELD(ITEM(REAL_2), floor_align_state, offset, -100000.0, 100000.0, 0.0, 0),
};

static floor_align_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFloorFields, (int)(sizeof kFloorFields / sizeof kFloorFields[0]),
                                 &s_state, sizeof s_state, 0};

/* The faces and companion solids kept while the dialog is open. One run's, reset as it starts. */
typedef struct floor_align_run {
  tag_t *faces;
  int face_count;
  tag_t *companions;
  int companion_count;
} floor_align_run;
static floor_align_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static void drop_faces(void) {
  if (s_run.faces != NULL) UF_free(s_run.faces);
  s_run.faces = NULL;
  s_run.face_count = 0;
}

static void drop_companions(void) {
  if (s_run.companions != NULL) UF_free(s_run.companions);
  s_run.companions = NULL;
  s_run.companion_count = 0;
}

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

/* The face's X direction from its straight edges (second vertex to first):
   the longer of the first perpendicular pair with the reference edge that
   beats all earlier ones, else the longest, else +X. */
static void face_x_direction(tag_t face, double x[3]) {
  static const double kPlusX[3] = {1, 0, 0};
  double longest[3], ref[3], candidate[3];
  double longest_len = -1.0, candidate_len = -1.0;
  int have_ref = 0;
  uf_list_p_t edges = NULL;
  int n = 0;
  memcpy(x, kPlusX, sizeof kPlusX);
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0, verts = 0;
    double p1[3], p2[3];
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0 || type != UF_MODL_LINEAR_EDGE) continue;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &verts)) != 0 || verts != 2) continue;
    double v[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    double len = sqrt(dot3(v, v));
    if (len > longest_len) {
      longest_len = len;
      memcpy(longest, v, sizeof v);
    }
    if (!have_ref) {
      memcpy(ref, v, sizeof v);
      have_ref = 1;
      continue;
    }
    if (fabs(dot3(ref, v)) > 0.001) continue;
    double ref_len = sqrt(dot3(ref, ref));
    const double *longer = len > ref_len ? v : ref;
    double longer_len = len > ref_len ? len : ref_len;
    if (longer_len > candidate_len) {
      candidate_len = longer_len;
      memcpy(candidate, longer, sizeof candidate);
    }
  }
  UF_MODL_delete_list(&edges);
  const double *chosen = candidate_len > 0 ? candidate : longest_len > 0 ? longest : kPlusX;
  double magnitude = 0.0;
  if (UF_VEC3_unitize(chosen, 1e-9, &magnitude, x) != 0) memcpy(x, kPlusX, sizeof kPlusX);
}

/* The turn that lays the face flat facing -Z with x along +X, about the
   face's middle P: R then the shift P - R P. 0 after apply_c_02. */
static int floor_matrix(tag_t face, double matrix[12]) {
  double n[3], p[3], x[3];
  face_x_direction(face, x);
  if (!ask_face_centre_point_normal(face, n, p)) {
    MY_show_catalogue_text("apply_c_02:", CATALOGUE);
    return 0;
  }
  double up[3] = {-n[0], -n[1], -n[2]}, y[3], rows[9];
  MY_cross_product(up, x, y);
  /* X made square to the face's normal, so that the third row is it. */
  MY_cross_product(y, up, x);
  if (!MY_unit_vector(x, x) || !MY_unit_vector(y, y)) return 0;
  if (UF_CALL(UF_MTX3_initialize(x, y, rows)) != 0) return 0;
  for (int i = 0; i < 3; ++i) {
    const double *r = rows + 3 * i;
    matrix[4 * i] = r[0];
    matrix[4 * i + 1] = r[1];
    matrix[4 * i + 2] = r[2];
    matrix[4 * i + 3] = p[i] - dot3(r, p);
  }
  return 1;
}

/* Moves the solids to the origin: box centre on the Z axis, the chosen
   level at -offset. 0 after a message when they could not be moved. */
static int bring_home(const tag_t *solids, int count, int level, double offset) {
  double min[3], max[3];
  if (!MY_solid_list_box_dist(solids, count, min, max)) {
    MY_show_message("计算的实体的 box 失败.");
    return 0;
  }
  if (level != 0 && level != 1) {
    MY_show_catalogue_text("apply_c_05:", CATALOGUE);
    return 0;
  }
  double z = level == 0 ? max[2] : min[2];
  double v[3] = {-(min[0] + max[0]) / 2.0, -(min[1] + max[1]) / 2.0, -(z + offset)}, matrix[12];
  uf5943(v, matrix);
  int status = 0;
  transform_objects(matrix, solids, count, 1, NULL, &status);
  if (status != 0) MY_show_message(TRANSFORM_FAILED);
  return status == 0;
}

/* One face: 1 when its solids were turned, 0 when nothing was done, -1 when
   they were changed but could not be brought home (after a message). */
static int align_face(tag_t face) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) return 0;
  double matrix[12];
  if (!floor_matrix(face, matrix)) return 0;
  tag_t body = NULL_TAG;
  const tag_t *solids = &body;
  int count = 1;
  if (s_run.face_count == 1 && s_run.companion_count > 0) {
    solids = s_run.companions;
    count = s_run.companion_count;
  } else if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || body == NULL_TAG) {
    return 0;
  }
  if (s_state.copy && !copy_room_fits(count, MOVES_COPY_ROOM_LARGE)) return 0;
  tag_t *copies = s_state.copy ? (tag_t *)calloc((size_t)count, sizeof(tag_t)) : NULL;
  if (s_state.copy && copies == NULL) return 0;
  if (!s_state.copy) strip_solid_history(solids, count, 1);
  int status = 0;
  transform_objects(matrix, solids, count, s_state.copy ? 2 : 1, copies, &status);
  if (status != 0) {
    MY_show_message(TRANSFORM_FAILED);
    free(copies);
    return s_state.copy ? 0 : -1;
  }
  const tag_t *turned = s_state.copy ? copies : solids;
  if (s_state.copy) strip_solid_history(copies, count, 1);
  int home = !s_state.to_origin || bring_home(turned, count, s_state.level, s_state.offset);
  free(copies);
  return home ? 1 : -1;
}

static void align_bottom_face_home_cb(int dialog_id) {
  if (s_run.face_count == 0) {
    MY_show_catalogue_text("apply_c_01:", CATALOGUE);
    return;
  }
  char required[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("apply_c_03:", required, CATALOGUE)) return;
  MY_dlg_record_from_dialog(dialog_id, &s_record);
  /* solids turned but not brought home (or whose history went while the
     turn failed) are no result: the apply is taken back, so without its
     mark it turns nothing */
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  int turned = 0, failed = 0;
  for (int i = 0; i < s_run.face_count && !failed; ++i) {
    int done = align_face(s_run.faces[i]);
    if (done < 0) failed = 1;
    else turned |= done;
  }
  if (failed) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return;
  }
  if (turned) drop_faces();
}

/* ---- dialog steps ---- */

static void apply_origin_rule(int dialog_id) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(REAL_2),
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_0)) == 1);
}

static void floor_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.to_origin = 1;
}

static int on_open(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_origin_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* When the dialog goes: its picks are let go. */
static int on_close(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  drop_faces();
  drop_companions();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  align_bottom_face_home_cb(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_apply(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  align_bottom_face_home_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_origin_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  apply_origin_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_new_faces(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)cb;
  char prompt[FRAME_TEXT_BUFSIZE];
  tag_t *faces = NULL;
  int count = 0;
  if (read_lang_text("re_sel_face_c_01:", prompt, CATALOGUE) && MY_select_faces(&faces, &count, prompt)) {
    drop_faces();
    s_run.faces = faces;
    s_run.face_count = count;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_companions(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)cb;
  if (s_run.face_count != 1) {
    MY_show_message("只有选择一个底面时, 才能选择一起摆正的多个实体, 请重新选择一个底面!");
  } else {
    tag_t *solids = NULL;
    int count = 0;
    if (MY_select_solids(&solids, &count, "请选择要摆正的实体!")) {
      drop_companions();
      s_run.companions = solids;
      s_run.companion_count = count;
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kFloorItems[] = {
    {ITEM(TOGGLE_0), UF_STYLER_VALUE_CHANGED_CB, on_origin_toggle},
    {ITEM(ACTION_4), UF_STYLER_ACTIVATE_CB, on_new_faces},
    {ITEM(ACTION_5), UF_STYLER_ACTIVATE_CB, on_companions},
};

static void run(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("ufusr_01:", prompt, CATALOGUE) || !restrict_nx_versio()) return;
  if (!MY_select_faces(&s_run.faces, &s_run.face_count, prompt) || s_run.face_count == 0) {
    drop_faces();
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_FLOOR_ALIGN_HOME_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = floor_defaults;
  dialog.open = on_open;
  dialog.apply = on_apply;
  dialog.ok = on_ok;
  dialog.close = on_close;
  dialog.items = kFloorItems;
  dialog.item_count = (int)(sizeof kFloorItems / sizeof kFloorItems[0]);
  MY_dialog_run(&dialog);
  drop_faces();
  drop_companions();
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
  run_reset();
  run();
  show_fail_status(UF_terminate());
}
