/* Put a rectangular block on top of each picked face (typically a rib's
   top): the block follows the face's length direction, is centred on the
   face, lifted by a gap, optionally reached by the face extended up to it,
   united with the face's body and rounded where its underside meets that
   body on both sides. Every change of a value rebuilds all caps from an
   undo mark; only OK keeps them.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\rib_stiffener_body.txt; reads, and writes on OK,
   D:\kx_conf\temp\rib_brace_cap.dat (the dialog's values). */
#define UF_CALL_SOURCE "rib_brace_cap"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elec_base_module.h"
#include "clamptools.h"
#include "my_func.h"
#include "rib_brace_cap_dlg_items.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\rib_stiffener_body.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\rib_brace_cap.dat"

/* The remembered values, as stored: 40 bytes. */
typedef struct rib_cap_state {
  double width;   /* REAL_4 */
  double height;  /* REAL_8 */
  double radius;  /* REAL_1 */
  double gap;     /* REAL_5 */
  int extend;     /* TOGGLE_2 */
  int blend;      /* TOGGLE_6 */
} rib_cap_state;
static_assert(offsetof(rib_cap_state, extend) == 32 && sizeof(rib_cap_state) == 40, "40-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_REAL_FIELD(RIB_BRACE_CAP_REAL_4, rib_cap_state, width, -1e6, 1e6, 6.0, 0),
    MY_REAL_FIELD(RIB_BRACE_CAP_REAL_8, rib_cap_state, height, -1e6, 1e6, 6.0, 0),
    MY_REAL_FIELD(RIB_BRACE_CAP_REAL_1, rib_cap_state, radius, -1e6, 1e6, 3.5, 0),
    MY_REAL_FIELD(RIB_BRACE_CAP_REAL_5, rib_cap_state, gap, -1e6, 1e6, 1.0, 0),
    MY_TOGGLE_FIELD(RIB_BRACE_CAP_TOGGLE_2, rib_cap_state, extend, 1, 0),
    MY_TOGGLE_FIELD(RIB_BRACE_CAP_TOGGLE_6, rib_cap_state, blend, 1, 0),
};
static rib_cap_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 6, &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct rib_cap_run {
  tag_t *faces;
  int face_count;
  UF_UNDO_mark_id_t start_mark;
} rib_cap_run;
static rib_cap_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* A face's frame: origin, rows X (length), Y (width), N (normal). */
typedef struct face_frame {
  double origin[3];
  double matrix[9];
} face_frame;

static double ask_real(int dialog_id, const char *item) { return MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, item); }

/* Adds v to the family's sum, turned to agree with it. */
static void add_to_family(double family[3], int *members, const double v[3]) {
  double angle_small = 0, angle_large = 0, f[3] = {family[0], family[1], family[2]}, w[3] = {v[0], v[1], v[2]};
  double sign = 1.0;
  if (*members > 0 && UF_CALL(UF_MODL_ask_vector_angle(f, w, &angle_small, &angle_large)) == 0 &&
      angle_small * 180.0 / M_PI >= 45.0)
    sign = -1.0;
  for (int k = 0; k < 3; ++k) family[k] += sign * v[k];
  ++*members;
}

/* The face's length direction, frame and length along it, lifted by d. */
static int face_top_frame(tag_t face, double d, double turn, double *length, face_frame *frame) {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  int na = 0, nb = 0;
  uf_list_p_t edges = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    UF_CALL(UF_MODL_ask_list_count(edges, &count));
    for (int i = 0; i < count; ++i) {
      tag_t e = NULL_TAG;
      double p1[3], p2[3];
      int n = 0;
      UF_CALL(UF_MODL_ask_list_item(edges, i, &e));
      if (UF_CALL(UF_MODL_ask_edge_verts(e, p1, p2, &n)) != 0 || n != 2 || MY_point_dist(p1, p2) <= 0.05) continue;
      double v[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
      if (na == 0) {
        add_to_family(a, &na, v);
        continue;
      }
      double small = 0, large = 0;
      UF_CALL(UF_MODL_ask_vector_angle(a, v, &small, &large));
      double deg = small * 180.0 / M_PI;
      if (deg < 45.0 || deg > 135.0) add_to_family(a, &na, v);
      else add_to_family(b, &nb, v);
    }
    UF_MODL_delete_list(&edges);
  }
  double point[3], n[3], x[3];
  if (!MY_ask_face_mid_point_normal(face, point, n)) {
    uc1601("取出面的法向失败!", 1);
    return 0;
  }
  double la = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]), lb = sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (na + nb > 0) {
    if (!MY_unit_vector(la > lb ? a : b, x)) return 0;
  } else {
    // No straight edge: an axis chosen by the way the face looks.
    double def[3] = {1, 0, 0};
    if (fabs(n[2]) < 0.5) {
      if (n[0] >= 0.5) def[0] = 0, def[1] = 1;
      else if (n[0] <= -0.5) def[0] = 0, def[1] = -1;
      else if (n[1] >= 0.5) def[0] = -1, def[1] = 0;
    }
    memcpy(x, def, sizeof x);
  }
  if (turn != 0) {
    double rot[9], turned[3];
    if (UF_CALL(UF_MTX3_rotate_about_axis(n, turn * M_PI / 180.0, rot)) == 0) {
      UF_MTX3_vec_multiply(x, rot, turned);
      memcpy(x, turned, sizeof x);
    }
  }
  double y[3];
  MY_cross_product(n, x, y);
  if (ask_trim_face_kind(face) != TRIM_FACE_PLANE) MY_cross_product(y, n, x);
  double mtx[9];
  if (UF_MTX3_initialize(x, y, mtx) != 0) {
    uc1601("构建3D矩阵失败!", 1);
    return 0;
  }
  tag_t matrix_tag = NULL_TAG, user_wcs = NULL_TAG, wcs_matrix = NULL_TAG, temp = NULL_TAG;
  double wcs_origin[3], min[3], max[3];
  if (UF_CALL(UF_CSYS_create_matrix(mtx, &matrix_tag)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_wcs(&user_wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(user_wcs, &wcs_matrix, wcs_origin)) != 0)
    return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(wcs_origin, matrix_tag, &temp)) != 0) return 0;
  UF_CALL(UF_CSYS_set_wcs(temp));
  int boxed = MY_face_box_dist_method_wcs(face, min, max);
  double centre_wcs[3], centre[3];
  for (int k = 0; k < 3; ++k) centre_wcs[k] = (min[k] + max[k]) / 2.0;
  if (boxed) UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, centre_wcs, UF_CSYS_WORK_COORDS, centre));
  UF_CALL(UF_CSYS_set_wcs(user_wcs));
  UF_CALL(UF_OBJ_delete_object(temp));
  if (!boxed) return 0;
  *length = max[0] - min[0];
  for (int k = 0; k < 3; ++k) frame->origin[k] = centre[k] + d * n[k];
  memcpy(frame->matrix, mtx, sizeof mtx);
  return 1;
}

static int corner_match(const double corners[4][3], const double p[3], double tol) {
  for (int i = 0; i < 4; ++i)
    if (MY_same_point_in_tol(corners[i], p, tol)) return 1;
  return 0;
}

/* Blends the edges where the block's underside meets the body on both sides. */
static void blend_both_sides(tag_t body, const double normal[3], const double corners[4][3], double radius) {
  uf_list_p_t faces = NULL, blend_edges = NULL;
  int count = 0, picked = 0;
  double down[3] = {-normal[0], -normal[1], -normal[2]};
  double level = normal[0] * corners[0][0] + normal[1] * corners[0][1] + normal[2] * corners[0][2];
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return;
  UF_CALL(UF_MODL_create_list(&blend_edges));
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    double p[3], n[3];
    UF_CALL(UF_MODL_ask_list_item(faces, i, &f));
    if (ask_trim_face_kind(f) != TRIM_FACE_PLANE || !MY_ask_face_mid_point_normal(f, p, n)) continue;
    if (!MY_same_point_in_tol(down, n, 0.005)) continue;
    if (!MY_equal_in_tol(normal[0] * p[0] + normal[1] * p[1] + normal[2] * p[2], level, 0.05)) continue;
    uf_list_p_t edges = NULL;
    int edge_count = 0;
    if (UF_CALL(UF_MODL_ask_face_edges(f, &edges)) != 0) continue;
    UF_CALL(UF_MODL_ask_list_count(edges, &edge_count));
    for (int k = 0; k < edge_count; ++k) {
      tag_t e = NULL_TAG;
      double a[3], b[3];
      int n_vertices = 0;
      UF_CALL(UF_MODL_ask_list_item(edges, k, &e));
      if (UF_CALL(UF_MODL_ask_edge_verts(e, a, b, &n_vertices)) != 0 || n_vertices != 2) continue;
      if (corner_match(corners, a, 0.05) || corner_match(corners, b, 0.05)) continue;
      UF_CALL(UF_MODL_put_list_item(blend_edges, e));
      ++picked;
    }
    UF_MODL_delete_list(&edges);
  }
  UF_MODL_delete_list(&faces);
  if (picked > 0) {
    char r[64];
    snprintf(r, sizeof r, "%f", radius);
    tag_t feature = NULL_TAG;
    if (UF_CALL(UF_MODL_create_blend(r, blend_edges, 0, 0, 0, 0.01, &feature)) != 0) uc1601("两侧倒R失败!", 1);
  }
  UF_MODL_delete_list(&blend_edges);
}

static int build_block_top(int dialog_id, tag_t face) {
  double width = ask_real(dialog_id, RIB_BRACE_CAP_REAL_4), height = ask_real(dialog_id, RIB_BRACE_CAP_REAL_8);
  double radius = ask_real(dialog_id, RIB_BRACE_CAP_REAL_1), gap = ask_real(dialog_id, RIB_BRACE_CAP_REAL_5);
  double turn = ask_real(dialog_id, RIB_BRACE_CAP_REAL_6), min_length = ask_real(dialog_id, RIB_BRACE_CAP_REAL_7);
  int extend = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, RIB_BRACE_CAP_TOGGLE_2);
  int blend = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, RIB_BRACE_CAP_TOGGLE_6);
  double d = gap + ((extend && radius > 0) ? radius : 0.0), length = 0;
  face_frame frame;
  if (!face_top_frame(face, d, turn, &length, &frame)) return 0;
  double corners[4][3];
  tag_t block = NULL_TAG, body = NULL_TAG;
  if (!with_line_create_bloc(length > min_length ? length : min_length, width, height, frame.origin, frame.matrix, corners,
                             &block, CATALOGUE))
    return 0;
  if (extend || radius > 0) {
    char offset[64];
    snprintf(offset, sizeof offset, "%f", d + 0.02);
    uf_list_p_t list = NULL;
    tag_t feature = NULL_TAG;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, face));
    int code = UF_CALL(UF_MODL_create_face_offset(offset, list, &feature));
    UF_MODL_delete_list(&list);
    if (code != 0) {
      uc1601("面延伸失败!", 1);
      return 0;
    }
  }
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || UF_CALL(UF_MODL_unite_bodies(body, block)) != 0) {
    uc1601("合并失败!", 1);
    return 0;
  }
  if (blend) blend_both_sides(body, frame.matrix + 6, corners, radius);
  return 1;
}

/* ---- dialog steps */

/* The tops built again from the start mark with the values shown. */
static int rebuild_tops(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UNDO_undo_to_mark(s_run.start_mark, NULL));
  // tops built without the mark could not be built again or cancelled
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &s_run.start_mark)) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < s_run.face_count; ++i) build_block_top(dialog_id, s_run.faces[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void rib_cap_defaults(MY_dialog *) {
  s_state.width = 6.0;
  s_state.height = 6.0;
  s_state.radius = 3.5;
  s_state.gap = 1.0;
  s_state.extend = 1;
  s_state.blend = 1;
}

/* OK stores the values, then builds the tops with them; a record that
   cannot be stored ends the command when its message is missing too. */
static int keep_rib_caps(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  if (!MY_dlg_record_write_file(STATE_FILE, &s_record, NULL) && !MY_show_catalogue_text("ok_01:", CATALOGUE))
    return UF_UI_CB_EXIT_DIALOG;
  rebuild_tops(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

static int drop_rib_caps(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UNDO_undo_to_mark(s_run.start_mark, NULL));
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {RIB_BRACE_CAP_REAL_4, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_REAL_8, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_REAL_1, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_REAL_5, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_REAL_6, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_REAL_7, UF_STYLER_ACTIVATE_CB, rebuild_tops},
    {RIB_BRACE_CAP_TOGGLE_2, UF_STYLER_VALUE_CHANGED_CB, rebuild_tops},
    {RIB_BRACE_CAP_TOGGLE_6, UF_STYLER_VALUE_CHANGED_CB, rebuild_tops},
    {RIB_BRACE_CAP_ACTION_6, UF_STYLER_ACTIVATE_CB, rebuild_tops},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  char prompt[FRAME_TEXT_BUFSIZE];
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  } else if (restrict_nx_versio() && read_lang_text("ufusr_01:", prompt, CATALOGUE) &&
             MY_select_faces(&s_run.faces, &s_run.face_count, prompt) && s_run.face_count > 0 &&
             MY_set_take_back_mark(UF_UNDO_visible, NULL, &s_run.start_mark)) {
    // (the tops are built again from that mark and Cancel goes back to it)
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, RIB_BRACE_CAP_DIALOG, &s_record, STATE_FILE, NULL);
    dialog.defaults = rib_cap_defaults;
    dialog.open = rebuild_tops;
    dialog.ok = keep_rib_caps;
    dialog.back = drop_rib_caps;
    dialog.cancel = drop_rib_caps;
    dialog.items = kItems;
    dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
    dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
    dialog.flags = MY_DIALOG_NO_APPLY;
    MY_dialog_run(&dialog);
  }
  if (s_run.faces != NULL) UF_free(s_run.faces);
  s_run.faces = NULL;
  s_run.face_count = 0;
  UF_CALL(UF_terminate());
}
