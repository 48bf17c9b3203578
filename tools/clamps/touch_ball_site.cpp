/* Records on electrodes where the EDM machine's touch-probe ball touches
   them: a point on a planar face, the face normal there and the ball
   diameter (a second point optional). The dialog picks points by hand,
   shows and removes stored points, steps the work layer, places points
   automatically on the EDM face of each electrode's base (by layer range or
   pick) and lists the electrodes that still lack a point.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\config.def; reads and writes
   D:\kx_conf\temp\touch_ball_site.dat. */
#define UF_CALL_SOURCE "touch_ball_site"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "clamptools.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "touch_ball_site_dlg_items.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define STATE_FILE FRAME_TEMP_DIR "\\touch_ball_site.dat"
#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"

/* Balls the show action keeps at once. */
#define FZ_MAX_SHOWN_BALLS 1000
/* Fitting positions a side walk collects before it stops. */
#define FZ_WALK_MAX 5
/* Same coordinates of the face analysis. */
#define FZ_TOL 0.02

/* The remembered dialog values, as stored: 40 bytes. */
typedef struct fz_state_record {
  int fz_sphere_dia;        /* OPTION_0 */
  int from_layer;           /* INT_3 */
  int to_layer;             /* INT_4 */
  int check_have_pt;        /* TOGGLE_3 */
  int pt_count_type;        /* RADIO_5 */
  int padding;
  double interference_dist; /* REAL_1 */
  double to_out_side_dist;  /* REAL_2 */
} fz_state_record;
static_assert(offsetof(fz_state_record, interference_dist) == 24 && offsetof(fz_state_record, to_out_side_dist) == 32 &&
                  sizeof(fz_state_record) == 40,
              "40-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(TOUCH_BALL_SITE_OPTION_0, fz_state_record, fz_sphere_dia, 0, FRAME_OPTION_FIELDS, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(TOUCH_BALL_SITE_INT_3, fz_state_record, from_layer, -100000, 100000, 1, 0),
    MY_INT_FIELD(TOUCH_BALL_SITE_INT_4, fz_state_record, to_layer, -100000, 100000, 1, 0),
    MY_TOGGLE_FIELD(TOUCH_BALL_SITE_TOGGLE_3, fz_state_record, check_have_pt, 1, 0),
    MY_INT_FIELD(TOUCH_BALL_SITE_RADIO_5, fz_state_record, pt_count_type, 0, 1, 0, 0),
    MY_REAL_FIELD(TOUCH_BALL_SITE_REAL_1, fz_state_record, interference_dist, -1000.0, 1000.0, 0.25, 0),
    MY_REAL_FIELD(TOUCH_BALL_SITE_REAL_2, fz_state_record, to_out_side_dist, -1000.0, 1000.0, 1.0, 0),
};
static fz_state_record s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

/* The dialog's run: the visible solids the manual pick searches and the
   marker ball of the last accepted point. */
typedef struct fz_run {
  tag_t *visible; /* host memory */
  int visible_count;
  tag_t marker;   /* feature of the marker ball */
} fz_run;

static fz_run *run_of(MY_dialog *dialog) { return (fz_run *)dialog->user; }

static void show(const char *text) { MY_show_message(text); }

/* ---- electrodes of a layer range or a pick ---- */

/* The unblanked solid bodies of the layers first..last with a box volume
   above 6, layer by layer; 1 with a malloc'd list, 0 after a message when
   memory runs out. */

static int collect_layer_electrodes(int first, int last, tag_t **bodies, int *count) {
  *bodies = NULL;
  *count = 0;
  int room = 0;
  for (int layer = first; layer <= last; ++layer) {
    tag_t object = NULL_TAG;
    while (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) == 0 && object != NULL_TAG) {
      int type = 0, subtype = 0, body_type = 0;
      UF_OBJ_disp_props_t props;
      double box[6];
      if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != UF_solid_type || subtype != 0)
        continue;
      if (UF_CALL(UF_MODL_ask_body_type(object, &body_type)) != 0 || body_type != UF_MODL_SOLID_BODY) continue;
      if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0 || props.blank_status == UF_OBJ_BLANKED)
        continue;
      if (UF_CALL(UF_MODL_ask_bounding_box(object, box)) != 0 ||
          (box[3] - box[0]) * (box[4] - box[1]) * (box[5] - box[2]) <= 6.0)
        continue;
      if (*count == room) {
        room = room == 0 ? 16 : room * 2;
        tag_t *more = (tag_t *)realloc(*bodies, sizeof(tag_t) * (size_t)room);
        if (more == NULL) {
          show("无法分配内存,这可能是您的计算机内存不够的原因,程式将无法执行!");
          free(*bodies);
          *bodies = NULL;
          *count = 0;
          return 0;
        }
        *bodies = more;
      }
      (*bodies)[(*count)++] = object;
    }
  }
  return 1;
}

/* The electrodes of BLO_5 or BLO_10: by layer range (button 0, checked) or
   by pick (button 1). 1 with a list (malloc'd, possibly empty); 0 when a
   check refused or the pick was cancelled. */
static int electrode_list(int button, tag_t **bodies, int *count) {
  *bodies = NULL;
  *count = 0;
  if (button == 0) {
    if (s_state.from_layer < 1 || s_state.from_layer > 256) {
      show("\xa1\xb0电极层--从\xa1\xb1只能是1-256的数字!");
      return 0;
    }
    if (s_state.to_layer < 1 || s_state.to_layer > 256) {
      show("\xa1\xb0电极层--到\xa1\xb1只能是1-256的数字!");
      return 0;
    }
    if (s_state.from_layer > s_state.to_layer) {
      show("\xa1\xb0电极层--从\xa1\xb1不可以大于\xa1\xb0电极层--到\xa1\xb1!");
      return 0;
    }
    return collect_layer_electrodes(s_state.from_layer, s_state.to_layer, bodies, count);
  }
  tag_t *picked = NULL;
  int n = 0;
  if (!select_solids_by_class(&picked, &n, "请选择电极!")) return 0;
  *bodies = (tag_t *)malloc(sizeof(tag_t) * (size_t)(n > 0 ? n : 1));
  if (*bodies != NULL && n > 0) memcpy(*bodies, picked, sizeof(tag_t) * (size_t)n);
  *count = *bodies != NULL ? n : 0;
  if (picked != NULL) UF_free(picked);
  return *bodies != NULL;
}

/* "第 %d 层中，有电极(%s)..." with the electrode's layer and name ("无" without). */
static void write_electrode_line(tag_t body, const char *format) {
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  UF_CALL(UF_OBJ_ask_display_properties(body, &props));
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (MY_read_object_name(body, name) <= 0) snprintf(name, sizeof name, "无");   // a failed read is reported
  char line[FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, format, props.layer, name);
  MY_write_listing_window(line);
}

/* ---- the ball ---- */

/* The chosen ball diameter: the leading number of the OPTION_0 entry. */
static double chosen_diameter(int dialog_id) {
  char text[FRAME_TEXT_BUFSIZE];
  int at = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, TOUCH_BALL_SITE_OPTION_0);
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, TOUCH_BALL_SITE_OPTION_0, at, text, sizeof text);
  return atof(text);
}

/* A ball body of the diameter at the centre; its feature, NULL_TAG on failure. */
static tag_t make_ball(const double centre[3], double diameter) {
  char text[64];
  snprintf(text, sizeof text, "%f", diameter);
  double c[3] = {centre[0], centre[1], centre[2]};
  tag_t feature = NULL_TAG;
  if (UF_CALL(UF_MODL_create_sphere1(UF_NULLSIGN, c, text, &feature)) != 0) return NULL_TAG;
  return feature;
}

/* Deletes a ball's feature; when the feature cannot go, its body goes. */
static void delete_feature(tag_t feature) {
  if (feature == NULL_TAG) return;
  tag_t body = NULL_TAG;
  // reported: without it a feature that cannot go leaves its body behind
  UF_CALL(UF_MODL_ask_feat_body(feature, &body));
  uf_list_p_t list = NULL;
  int failed = UF_CALL(UF_MODL_create_list(&list)) != 0 || UF_CALL(UF_MODL_put_list_item(list, feature)) != 0 ||
               UF_CALL(UF_MODL_delete_feature(list)) != 0;
  if (list != NULL) UF_MODL_delete_list(&list);
  if (failed && body != NULL_TAG) UF_CALL(UF_OBJ_delete_object(body));
}

/* 1 when a ball of D with clearance I on the face point P (normal N) keeps
   clear of the electrode, 0 when it does not, -1 when it cannot be tested
   (reported). */
static int ball_keeps_clear(tag_t electrode, const double p[3], const double n[3], double d, double i) {
  double centre[3];
  for (int k = 0; k < 3; ++k) centre[k] = p[k] + (d / 2.0 + i + 0.01) * n[k];
  tag_t feature = make_ball(centre, d + 2.0 * i), ball = NULL_TAG;
  if (feature == NULL_TAG || UF_CALL(UF_MODL_ask_feat_body(feature, &ball)) != 0) {
    delete_feature(feature);
    return -1;
  }
  int clear = clamp_pair_clearance(electrode, ball);
  delete_feature(feature);
  return clear == 2 ? 1 : clear == 1 ? 0 : -1;
}

/* The point and normal of the face at the projection of R; 0 on failure. */
static int face_point_of(tag_t face, const double r[3], double p[3], double n[3]) {
  double ref[3] = {r[0], r[1], r[2]}, parm[2], r1[3], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_parm(face, ref, parm, r1)) != 0 || UF_CALL(UF_MODL_ask_face_parm(face, r1, parm, r1)) != 0)
    return 0;
  return UF_CALL(UF_MODL_ask_face_props(face, parm, p, u1, v1, u2, v2, n, radii)) == 0;
}

/* The host's containment code (1 inside, 2 outside, 3 on the boundary);
   -1 when it cannot be asked (reported). */
static int containment(const double p[3], tag_t object) {
  double q[3] = {p[0], p[1], p[2]};
  int status = 0;
  if (UF_CALL(UF_MODL_ask_point_containment(q, object, &status)) != 0) return -1;
  return status;
}

/* test_fz_sphere_point and place_fz_sphere_point in one: 1 the ball fits
   (and with place set the point is written and marked), 2 it does not, 0
   the diameter is not positive, -1 a host call failed (reported). */
static int fz_sphere_point(tag_t electrode, tag_t face, const double r[3], double d, double i, int place,
                           int second) {
  if (!(d > 0.0)) {
    show("分中球直径必须大于 0 !");
    return 0;
  }
  double p[3], n[3];
  if (!face_point_of(face, r, p, n)) return -1;
  if (MY_point_dist(r, p) > 0.1) return 2;
  int on_body = containment(p, electrode);
  if (on_body != 3) return on_body < 0 ? -1 : 2;
  int in_face = containment(p, face);
  if (in_face != 1 && in_face != 3) return in_face < 0 ? -1 : 2;
  int clear = ball_keeps_clear(electrode, p, n, d, i);
  if (clear != 1) return clear < 0 ? -1 : 2;
  if (!place) return 1;
  int written = second ? fz_write_second_point(electrode, p, n) : fz_write_first_point(electrode, p, n, d);
  if (!written) {
    MY_write_listing_window("\n分中球取点的属性不能写入电极!");
    return -1;
  }
  MY_disp_temp_point(p);
  return 1;
}

/* ---- automatic placement ---- */

/* A side edge of the EDM face: length (0 none) and its ends, ordered along
   the side (low, high), local coordinates. */
typedef struct probe_side_edge {
  double length;
  double low[3], high[3];
} probe_side_edge;

enum { SIDE_PX, SIDE_PY, SIDE_NX, SIDE_NY, SIDE_COUNT };

/* What the EDM face analysis gives one placement. */
typedef struct fz_face_analysis {
  tag_t electrode, face;
  double m[9];
  double xmin, xmax, ymin, ymax, xc, yc;
  double fxmin, fxmax, fymin, fymax;
  probe_side_edge sides[SIDE_COUNT];
  fz_candidate candidates[4];
  int candidate_count;
  double d, i, c;
} fz_face_analysis;

static void to_local(const fz_face_analysis *a, const double p[3], double q[3]) {
  const double origin[3] = {0, 0, 0};
  MY_map_point_abs_to_csys(origin, a->m, p, q);
}

static void to_absolute(const fz_face_analysis *a, const double q[3], double p[3]) {
  const double origin[3] = {0, 0, 0};
  MY_map_point_csys_to_abs(origin, a->m, q, p);
}

static void grow_box(double lo[3], double hi[3], const double elo[3], const double ehi[3], int *has) {
  for (int k = 0; k < 3; ++k) {
    lo[k] = *has && lo[k] < elo[k] ? lo[k] : elo[k];
    hi[k] = *has && hi[k] > ehi[k] ? hi[k] : ehi[k];
  }
  *has = 1;
}

/* 1 when a hole loop rises from the face toward its normal: its first edge
   with another face whose middle lies on the normal's side. */
static int loop_rises(tag_t face, uf_list_p_t edges, const double pm[3], const double nm[3]) {
  int count = 0;
  // reported reads: a loop whose edges cannot be read would pass for one
  // that does not rise
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  for (int e = 0; e < count; ++e) {
    tag_t edge = NULL_TAG;
    uf_list_p_t faces = NULL;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_list_item(edges, e, &edge)) != 0 || UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) != 0)
      continue;
    UF_CALL(UF_MODL_ask_list_count(faces, &n));
    for (int f = 0; f < n; ++f) {
      tag_t other = NULL_TAG;
      double pa[3], na[3];
      if (UF_CALL(UF_MODL_ask_list_item(faces, f, &other)) != 0 || other == face) continue;
      if (!MY_ask_face_mid_point_normal(other, pa, na)) continue;
      UF_MODL_delete_list(&faces);
      return nm[0] * (pa[0] - pm[0]) + nm[1] * (pa[1] - pm[1]) + nm[2] * (pa[2] - pm[2]) > 0;
    }
    UF_MODL_delete_list(&faces);
  }
  return 0;
}

/* Adds each edge box of the list to the footprint; with skip_box_sides the
   edges whose two vertices lie on side planes of the electrode box stay out. */
static int add_edges_to_footprint(uf_list_p_t edges, const elec_simple_record *rec, int skip_box_sides, double lo[3],
                                  double hi[3], int *has) {
  int count = 0;
  if (UF_CALL(UF_MODL_ask_list_count(edges, &count)) != 0) return 0;
  for (int e = 0; e < count; ++e) {
    tag_t edge = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(edges, e, &edge)) != 0) return 0;
    if (skip_box_sides) {
      double a[3], b[3];
      int vertices = 0;
      if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &vertices)) == 0 && vertices == 2) {
        auto on_side = [&](const double p[3]) {
          return MY_equal_in_tol(rec->box_min[0], p[0], FZ_TOL) || MY_equal_in_tol(rec->box_max[0], p[0], FZ_TOL) ||
                 MY_equal_in_tol(rec->box_min[1], p[1], FZ_TOL) || MY_equal_in_tol(rec->box_max[1], p[1], FZ_TOL);
        };
        if (on_side(a) && on_side(b)) continue;
      }
    }
    double elo[3], ehi[3];
    if (!MY_edge_box_verts(edge, elo, ehi)) return 0;
    grow_box(lo, hi, elo, ehi, has);
  }
  return 1;
}

/* Takes a straight edge of the outer loop as a side edge when it lies on a
   side of the electrode box (local frame). */
static void take_side_edge(fz_face_analysis *a, tag_t edge) {
  int type = 0, vertices = 0;
  double p1[3], p2[3], q1[3], q2[3];
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) != 0 || type != UF_MODL_LINEAR_EDGE) return;
  if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) != 0 || vertices != 2) return;
  to_local(a, p1, q1);
  to_local(a, p2, q2);
  if (!MY_equal_in_tol(q1[2], q2[2], FZ_TOL)) return;
  double length = MY_point_dist(p1, p2);
  /* side | coordinate compared | value | coordinate along the side */
  const struct {
    int side, axis;
    double value;
  } kSides[] = {{SIDE_PX, 0, a->xmax}, {SIDE_PY, 1, a->ymax}, {SIDE_NX, 0, a->xmin}, {SIDE_NY, 1, a->ymin}};
  for (const auto &s : kSides) {
    if (!MY_equal_in_tol(s.value, q1[s.axis], FZ_TOL) || !MY_equal_in_tol(s.value, q2[s.axis], FZ_TOL)) continue;
    probe_side_edge *edge_of_side = &a->sides[s.side];
    if (edge_of_side->length == 0.0 || edge_of_side->length < length) {
      int along = 1 - s.axis;
      int first_low = q1[along] <= q2[along];
      edge_of_side->length = length;
      memcpy(edge_of_side->low, first_low ? q1 : q2, sizeof q1);
      memcpy(edge_of_side->high, first_low ? q2 : q1, sizeof q1);
    }
    return;
  }
}

/* The corner candidates, sorted farthest from the footprint first. */
static void make_candidates(fz_face_analysis *a) {
  const double r = 1.0 / sqrt(2.0);
  /* sides | the two ends used (0 low, 1 high) | direction | footprint corner */
  const struct {
    int s1, e1, s2, e2;
    double ux, uy;
    int fx_max, fy_max;
  } kCorners[] = {{SIDE_PX, 1, SIDE_PY, 1, -r, -r, 1, 1},
                  {SIDE_PY, 0, SIDE_NX, 1, r, -r, 0, 1},
                  {SIDE_NX, 0, SIDE_NY, 0, r, r, 0, 0},
                  {SIDE_NY, 1, SIDE_PX, 0, -r, r, 1, 0}};
  a->candidate_count = 0;
  for (const auto &c : kCorners) {
    const probe_side_edge *one = &a->sides[c.s1], *two = &a->sides[c.s2];
    if (one->length == 0.0 || two->length == 0.0) continue;
    const double *p = c.e1 ? one->high : one->low, *q = c.e2 ? two->high : two->low;
    double k[3];
    for (int i = 0; i < 3; ++i) k[i] = MY_same_point_in_tol(p, q, FZ_TOL) ? p[i] : (p[i] + q[i]) / 2.0;
    fz_candidate *out = &a->candidates[a->candidate_count++];
    out->local[0] = k[0] + a->c * c.ux;
    out->local[1] = k[1] + a->c * c.uy;
    out->local[2] = k[2];
    double corner[3] = {c.fx_max ? a->fxmax : a->fxmin, c.fy_max ? a->fymax : a->fymin, out->local[2]};
    out->distance = MY_point_dist(out->local, corner);
  }
  fz_sort_candidates(a->candidates, a->candidate_count);
}

/* The EDM face analysis; 0 when the placement cannot go on. */
static int analyse_edm_face(const elec_simple_record *rec, double d, double i, double c, fz_face_analysis *a) {
  memset(a, 0, sizeof *a);
  a->electrode = rec->solid;
  a->face = rec->edm_face;
  a->d = d;
  a->i = i;
  a->c = c;
  if (a->face == NULL_TAG) return 0;
  double pm[3], nm[3];
  uf_loop_p_t loops = NULL;
  if (!MY_ask_face_mid_point_normal(a->face, pm, nm) || UF_CALL(UF_MODL_ask_face_loops(a->face, &loops)) != 0)
    return 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  int has = 0, ok = 1;
  for (uf_loop_p_t l = loops; l != NULL && ok; l = l->next)
    if (l->type == UF_MODL_LOOP_HOLE && loop_rises(a->face, l->edge_list, pm, nm))
      ok = add_edges_to_footprint(l->edge_list, rec, 0, lo, hi, &has);
  for (uf_loop_p_t l = loops; l != NULL && ok && !has; l = l->next)
    if (l->type == UF_MODL_LOOP_PERIPHERAL) ok = add_edges_to_footprint(l->edge_list, rec, 1, lo, hi, &has);
  if (ok) ok = MY_dir_code_matrix(-rec->dir, a->m);
  if (ok) {
    double q1[3], q2[3];
    to_local(a, rec->box_min, q1);
    to_local(a, rec->box_max, q2);
    a->xmin = fmin(q1[0], q2[0]);
    a->xmax = fmax(q1[0], q2[0]);
    a->ymin = fmin(q1[1], q2[1]);
    a->ymax = fmax(q1[1], q2[1]);
    a->xc = (a->xmin + a->xmax) / 2.0;
    a->yc = (a->ymin + a->ymax) / 2.0;
    for (uf_loop_p_t l = loops; l != NULL; l = l->next) {
      if (l->type != UF_MODL_LOOP_PERIPHERAL) continue;
      // reported and counted: the run does not end "done" on a side
      // measured without all its edges
      int count = 0;
      UF_CALL(UF_MODL_ask_list_count(l->edge_list, &count));
      for (int e = 0; e < count; ++e) {
        tag_t edge = NULL_TAG;
        if (UF_CALL(UF_MODL_ask_list_item(l->edge_list, e, &edge)) == 0) take_side_edge(a, edge);
      }
    }
    to_local(a, lo, q1);
    to_local(a, hi, q2);
    a->fxmin = fmin(q1[0], q2[0]);
    a->fxmax = fmax(q1[0], q2[0]);
    a->fymin = fmin(q1[1], q2[1]);
    a->fymax = fmax(q1[1], q2[1]);
    make_candidates(a);
  }
  UF_MODL_delete_loop_list(&loops);
  return ok;
}

/* One side walk: fixed local coordinates, the walking axis (0 x, 1 y), its
   start, step and last allowed value. */
typedef struct fz_walk {
  int side;
  double fixed_x, fixed_y, z;
  int axis;
  double start, step, last;
} fz_walk;

/* Runs a walk and places at the middle of its run. 1 placed, 0 not, -1 the
   placement failed as a whole. *stopped gets the local position tested last. */
static int run_walk(fz_face_analysis *a, const fz_walk *w, int second, double stopped[3]) {
  double run[FZ_WALK_MAX][3];
  int n = 0;
  double q[3] = {w->fixed_x, w->fixed_y, w->z};
  double t = w->start;
  for (;; t += w->step) {
    if ((w->step > 0 && t > w->last) || (w->step < 0 && t < w->last)) break;
    q[w->axis] = t;
    double p[3];
    to_absolute(a, q, p);
    int fits = fz_sphere_point(a->electrode, a->face, p, a->d, a->i, 0, 0);
    if (fits <= 0) return -1;
    if (fits == 1) {
      if (n == FZ_WALK_MAX) break;
      memcpy(run[n++], p, sizeof p);
    } else if (n > 0) {
      break;
    }
  }
  q[w->axis] = t;
  memcpy(stopped, q, sizeof q);
  if (n == 0) return 0;
  int placed = fz_sphere_point(a->electrode, a->face, run[n / 2], a->d, a->i, 1, second);
  return placed == 1 ? 1 : placed <= 0 ? -1 : 0;
}

/* The walks of a first point, in the order +X, +Y, -X, -Y. */
static int first_point_walks(const fz_face_analysis *a, fz_walk walks[SIDE_COUNT]) {
  const probe_side_edge *s = a->sides;
  double c = a->c;
  int n = 0;
  if (s[SIDE_PX].length > 0)
    walks[n++] = {SIDE_PX, s[SIDE_PX].low[0] - c, 0, s[SIDE_PX].low[2], 1, s[SIDE_PX].low[1] + 1, 1, s[SIDE_PX].high[1] - c};
  if (s[SIDE_PY].length > 0)
    walks[n++] = {SIDE_PY, 0, s[SIDE_PY].high[1] - c, s[SIDE_PY].high[2], 0, s[SIDE_PY].high[0] - 1, -1,
                  s[SIDE_PY].low[0] + c};
  if (s[SIDE_NX].length > 0)
    walks[n++] = {SIDE_NX, s[SIDE_NX].high[0] + c, 0, s[SIDE_NX].high[2], 1, s[SIDE_NX].high[1] - 1, -1,
                  s[SIDE_NX].low[1] + c};
  if (s[SIDE_NY].length > 0)
    walks[n++] = {SIDE_NY, 0, s[SIDE_NY].low[1] + c, s[SIDE_NY].low[2], 0, s[SIDE_NY].low[0] + 1, 1,
                  s[SIDE_NY].high[0] - c};
  return n;
}

/* 1 placed, 0 no place fits, -1 the placement failed (a host call or the
   diameter). */
static int auto_fz_one_point(const elec_simple_record *rec, double d, double i, double c) {
  fz_face_analysis a;
  if (!analyse_edm_face(rec, d, i, c, &a)) return 0;
  for (int k = 0; k < a.candidate_count; ++k) {
    double p[3];
    to_absolute(&a, a.candidates[k].local, p);
    int placed = fz_sphere_point(a.electrode, a.face, p, d, i, 1, 0);
    if (placed <= 0) return -1;
    if (placed == 1) return 1;
  }
  fz_walk walks[SIDE_COUNT];
  int n = first_point_walks(&a, walks);
  for (int k = 0; k < n; ++k) {
    double stopped[3];
    int placed = run_walk(&a, &walks[k], 0, stopped);
    if (placed != 0) return placed;
  }
  return 0;
}

/* The second point on the two sides that bound the quadrant opposite the
   first point (S, T from the box centre). */
static int second_point_walks(fz_face_analysis *a, double s_, double t_) {
  const probe_side_edge *s = a->sides;
  double c = a->c;
  fz_walk walks[2];
  int sides[2];
  if (s_ >= 0 && t_ >= 0) {
    walks[0] = {SIDE_NX, s[SIDE_NX].low[0] + c, 0, s[SIDE_NX].low[2], 1, s[SIDE_NX].low[1] + c, 1, s[SIDE_NX].high[1] - c};
    walks[1] = {SIDE_NY, 0, s[SIDE_NY].low[1] + c, s[SIDE_NY].low[2], 0, s[SIDE_NY].low[0] + c, 1, s[SIDE_NY].high[0] - c};
  } else if (s_ <= 0 && t_ >= 0) {
    walks[0] = {SIDE_NY, 0, s[SIDE_NY].high[1] + c, s[SIDE_NY].high[2], 0, s[SIDE_NY].high[0] - c, -1,
                s[SIDE_NY].low[0] + c};
    walks[1] = {SIDE_PX, s[SIDE_PX].low[0] - c, 0, s[SIDE_PX].low[2], 1, s[SIDE_PX].low[1] + c, 1, s[SIDE_PX].high[1] - c};
  } else if (s_ <= 0) {
    walks[0] = {SIDE_PX, s[SIDE_PX].high[0] - c, 0, s[SIDE_PX].high[2], 1, s[SIDE_PX].high[1] - c, -1,
                s[SIDE_PX].low[1] + c};
    walks[1] = {SIDE_PY, 0, s[SIDE_PY].high[1] - c, s[SIDE_PY].high[2], 0, s[SIDE_PY].high[0] - c, -1,
                s[SIDE_PY].low[0] + c};
  } else {
    walks[0] = {SIDE_PY, 0, s[SIDE_PY].low[1] - c, s[SIDE_PY].low[2], 0, s[SIDE_PY].low[0] + c, 1, s[SIDE_PY].high[0] - c};
    walks[1] = {SIDE_NX, s[SIDE_NX].high[0] + c, 0, s[SIDE_NX].high[2], 1, s[SIDE_NX].high[1] - 1, -1,
                s[SIDE_NX].low[1] + c};
  }
  sides[0] = walks[0].side;
  sides[1] = walks[1].side;
  for (int k = 0; k < 2; ++k) {
    if (s[sides[k]].length <= 0) continue;
    double stopped[3];
    int placed = run_walk(a, &walks[k], 1, stopped);
    if (placed != 0) return placed;
  }
  return 0;
}

/* As auto_fz_one_point for both points; a first point stays when only the
   second one finds no place. */
static int auto_fz_two_points(const elec_simple_record *rec, double d, double i, double c) {
  fz_face_analysis a;
  if (!analyse_edm_face(rec, d, i, c, &a)) return 0;
  for (int k = 0; k < a.candidate_count; ++k) {
    double p[3];
    to_absolute(&a, a.candidates[k].local, p);
    int placed = fz_sphere_point(a.electrode, a.face, p, d, i, 1, 0);
    if (placed <= 0) return -1;
    if (placed != 1) continue;
    int far = -1;
    double farthest = -1.0;
    for (int o = 0; o < a.candidate_count; ++o) {
      if (o == k) continue;
      double dist = MY_point_dist(a.candidates[o].local, a.candidates[k].local);
      if (dist > farthest) {
        farthest = dist;
        far = o;
      }
    }
    if (far >= 0) {
      double q[3];
      to_absolute(&a, a.candidates[far].local, q);
      int second = fz_sphere_point(a.electrode, a.face, q, d, i, 1, 1);
      if (second <= 0) return -1;
      if (second == 1) return 1;
    }
    return second_point_walks(&a, a.candidates[k].local[0] - a.xc, a.candidates[k].local[1] - a.yc);
  }
  fz_walk walks[SIDE_COUNT];
  int n = first_point_walks(&a, walks);
  for (int k = 0; k < n; ++k) {
    double stopped[3];
    int placed = run_walk(&a, &walks[k], 0, stopped);
    if (placed < 0) return -1;
    if (placed) return second_point_walks(&a, stopped[0] - a.xc, stopped[1] - a.yc);
  }
  return 0;
}

/* ---- dialog actions ---- */

static int read_items(int dialog_id) { return MY_dlg_record_from_dialog(dialog_id, &s_record); }

static void fz_auto(int dialog_id, int button) {
  read_items(dialog_id);
  double d = chosen_diameter(dialog_id), i = s_state.interference_dist, c = s_state.to_out_side_dist;
  tag_t *bodies = NULL;
  int count = 0;
  const int failures_before = MY_reported_call_failures();
  int failed = 0;   // a placement that met a failure (-1)
  if (!electrode_list(button, &bodies, &count)) return;
  for (int e = 0; e < count; ++e) {
    fz_points old;
    int had = fz_read_points(bodies[e], &old);
    /* points that could not be read (reported) would be removed with no
       copy to put back */
    if (had < 0) {
      failed = 1;
      continue;
    }
    if (s_state.check_have_pt && had) continue;
    /* Old points give way only to new ones: they come back when the
       placement fails. */
    if (!s_state.check_have_pt) fz_remove_points(bodies[e]);
    elec_simple_record rec;
    memset(&rec, 0, sizeof rec);
    int analysed = MY_analy_elec_data_simple(bodies[e], &rec, 1) || MY_analy_elec_data_simple(bodies[e], &rec, 2) ||
                   MY_analy_elec_data_simple(bodies[e], &rec, 3);
    int placed = 0;
    if (!analysed) {
      write_electrode_line(bodies[e], "\n第 %d 层中，有电极(%s)无法识别, 不能取点!");
    } else if (s_state.pt_count_type == 0) {
      placed = auto_fz_one_point(&rec, d, i, c);
      if (placed != 1) write_electrode_line(bodies[e], "\n第 %d 层中，有电极(%s)取点有干涉, 不能取点!");
    } else if (s_state.pt_count_type == 1) {
      placed = auto_fz_two_points(&rec, d, i, c);
      if (placed != 1) write_electrode_line(bodies[e], "\n第 %d 层中，有电极(%s)取点有干涉, 不能取2个点!");
    }
    /* A placement that failed, or that did not replace the old points
       whole, leaves the electrode's points as they were; otherwise a first
       point stays when only the second finds no place. */
    if (placed < 0 || (placed == 0 && !s_state.check_have_pt)) fz_restore_points(bodies[e], &old);
    failed |= placed < 0;
  }
  free(bodies);
  // A host call that failed on the way (in the listing window) leaves
  // electrodes without the points they would have had: not "done".
  show(!failed && MY_reported_call_failures() == failures_before ? "完成!" : "取点时出错(见信息窗口), 有电极没有取到点!");
}

static void fz_report(int dialog_id, int button) {
  read_items(dialog_id);
  tag_t *bodies = NULL;
  int count = 0, missing = 0;
  if (!electrode_list(button, &bodies, &count)) return;
  for (int e = 0; e < count; ++e) {
    fz_points points;
    const int read = fz_read_points(bodies[e], &points);
    if (read > 0) continue;
    // an electrode whose points could not be read (reported) is not said to
    // have none, and the count would be no count
    if (read < 0) {
      free(bodies);
      return;
    }
    write_electrode_line(bodies[e], "\n第 %d 层中，有电极(%s) 没有取点!");
    ++missing;
  }
  free(bodies);
  if (missing == 0) {
    MY_write_listing_window("\n----  已全部取点  ----");
  } else {
    char line[64];
    snprintf(line, sizeof line, "\n\n共有 %d 个电极没有取点!", missing);
    MY_write_listing_window(line);
  }
}

/* The visible solid that has the point on its boundary, and the first of
   their faces holding it; 0 after the message. */
static int find_picked_face(fz_run *run, const double p[3], tag_t *electrode, tag_t *face) {
  int on_body = 0;
  for (int b = 0; b < run->visible_count && !on_body; ++b) on_body = containment(p, run->visible[b]) == 3;
  if (!on_body) {
    show("所选的点不在电极上, 请重新选择!");
    return 0;
  }
  for (int b = 0; b < run->visible_count; ++b) {
    uf_list_p_t faces = NULL;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_body_faces(run->visible[b], &faces)) != 0) continue;
    // a face that cannot be read may be the one picked: said, and the point
    // is not taken from a face of another electrode
    int read = UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
    for (int f = 0; read && f < n; ++f) {
      tag_t candidate = NULL_TAG;
      read = UF_CALL(UF_MODL_ask_list_item(faces, f, &candidate)) == 0;
      if (!read) break;
      int status = containment(p, candidate);
      if (status == 1 || status == 3) {
        *face = candidate;
        *electrode = run->visible[b];
        UF_MODL_delete_list(&faces);
        return 1;
      }
    }
    UF_MODL_delete_list(&faces);
    if (!read) return 0;
  }
  show("找不到点所在的面!");
  return 0;
}

static void pick_fz_points(fz_run *run, int dialog_id) {
  read_items(dialog_id);
  double d = chosen_diameter(dialog_id), i = s_state.interference_dist;
  if (!(d > 0.0)) {
    show("分中球直径必须大于 0 的值!");
    return;
  }
  if (!(i > 0.0)) {
    show("干涉距离必须大于 0 的值!");
    return;
  }
  int accepted = 0;
  while (accepted < 2) {
    double point[3] = {0, 0, 0};
    int mode = 14;
    if (uc1616("请选择点。", &mode, 0, point) != UF_UI_POINT_GIVEN) return;
    tag_t electrode = NULL_TAG, face = NULL_TAG;
    if (!find_picked_face(run, point, &electrode, &face)) continue;
    int type = 0;
    if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) {
      show("选择的点所在的面不是一个平面, 请重新选择!");
      continue;
    }
    double p[3], n[3];
    if (!face_point_of(face, point, p, n)) return;
    int clear = ball_keeps_clear(electrode, p, n, d, i);
    if (clear < 0) return;
    if (clear == 0) {
      show("分中球与电极有干涉, 请重新选择位置");
      continue;
    }
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = p[k] + d / 2.0 * n[k];
    delete_feature(run->marker);
    run->marker = make_ball(centre, d);
    int written = accepted == 0 ? fz_write_first_point(electrode, p, n, d) : fz_write_second_point(electrode, p, n);
    if (!written) return;
    ++accepted;
  }
}

static void show_fz_spheres(void) {
  tag_t shown[FZ_MAX_SHOWN_BALLS];
  int count = 0, refused = 0;
  tag_t *picked = NULL;
  int n = 0;
  while (select_solids_by_class(&picked, &n, "请选择电极实体.")) {
    for (int e = 0; e < n; ++e) {
      fz_points points;
      if (fz_read_points(picked[e], &points) <= 0) continue;
      const double *sites[2][2] = {{points.point, points.normal}, {points.point2, points.normal2}};
      for (int s = 0; s < (points.has_second ? 2 : 1); ++s) {
        if (count == FZ_MAX_SHOWN_BALLS) {
          refused = 1;
          continue;
        }
        double centre[3];
        for (int k = 0; k < 3; ++k) centre[k] = sites[s][0][k] + points.diameter / 2.0 * sites[s][1][k];
        tag_t ball = make_ball(centre, points.diameter);
        if (ball != NULL_TAG) shown[count++] = ball;
      }
    }
    if (picked != NULL) UF_free(picked);
    picked = NULL;
    if (refused) {
      char message[96];
      snprintf(message, sizeof message, "最多可显示 %d 个分中球, 其余的没有显示。", FZ_MAX_SHOWN_BALLS);
      show(message);
      refused = 0;
    }
  }
  for (int b = 0; b < count; ++b) delete_feature(shown[b]);
}

static void remove_fz_points(void) {
  tag_t *picked = NULL;
  int n = 0;
  while (select_solids_by_class(&picked, &n, "请选择电极实体.")) {
    for (int e = 0; e < n; ++e) fz_remove_points(picked[e]);
    if (picked != NULL) UF_free(picked);
    picked = NULL;
  }
}

static int rebuild_visible(fz_run *run) {
  if (run->visible != NULL) UF_free(run->visible);
  run->visible = NULL;
  run->visible_count = 0;
  return MY_select_screen_view_soli(&run->visible, &run->visible_count);
}

static void layer_step(fz_run *run, int forward) {
  int layer = 1;
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0) return;
  if (!forward && layer <= 1) {
    show("当前工作层为 1 层了, 不可以再向前了。");
    return;
  }
  if (forward && layer >= 255) {
    show("当前工作层为 255 层了, 不可以再向后了。");
    return;
  }
  int next = forward ? layer + 1 : layer - 1;
  if (UF_CALL(UF_LAYER_set_status(next, UF_LAYER_WORK_LAYER)) != 0) return;
  UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  rebuild_visible(run);
}

/* ---- dialog steps ---- */

static void fz_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.from_layer = 1;
  s_state.to_layer = 1;
  s_state.check_have_pt = 1;
  s_state.interference_dist = 0.25;
  s_state.to_out_side_dist = 1.0;
}

static int open_fz_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[FRAME_TEXT_BUFSIZE];
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  if (read_config_value_char_quiet("edm_elec_fz_sphere_dia_option_value:", text, CONFIG_FILE))
    MY_split_semicolon_list(text, fields, &count);
  if (count > 0) {
    const char *entries[FRAME_OPTION_FIELDS];
    for (int i = 0; i < count; ++i) entries[i] = fields[i];
    MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, TOUCH_BALL_SITE_OPTION_0, entries, count);
  }
  int options = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, TOUCH_BALL_SITE_OPTION_0);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, TOUCH_BALL_SITE_OPTION_0,
                 s_state.fz_sphere_dia < options ? s_state.fz_sphere_dia : 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_fz_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  (void)dialog_id;
  fz_run *run = run_of(dialog);
  delete_feature(run->marker);
  run->marker = NULL_TAG;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_fz(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
static int leave_fz(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int auto_pressed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  fz_auto(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int report_pressed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  fz_report(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tools_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  switch (data->value.integer) {
    case 0: pick_fz_points(run_of(dialog), dialog_id); break;
    case 1: show_fz_spheres(); break;
    case 2: remove_fz_points(); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int layer_pressed(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  if (data->value.integer == 0 || data->value.integer == 1) layer_step(run_of(dialog), data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {TOUCH_BALL_SITE_BLO_5, UF_STYLER_ACTIVATE_CB, auto_pressed},
    {TOUCH_BALL_SITE_BLO_10, UF_STYLER_ACTIVATE_CB, report_pressed},
    {TOUCH_BALL_SITE_BLO_2, UF_STYLER_ACTIVATE_CB, tools_pressed},
    {TOUCH_BALL_SITE_BLO_4, UF_STYLER_ACTIVATE_CB, layer_pressed},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  fz_run run = {NULL, 0, NULL_TAG};
  if (!rebuild_visible(&run)) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, TOUCH_BALL_SITE_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = fz_defaults;
  dialog.open = open_fz_dialog;
  dialog.ok = ok_fz;
  dialog.back = leave_fz;
  dialog.cancel = leave_fz;
  dialog.close = close_fz_dialog;
  dialog.items = kItems;
  dialog.item_count = sizeof kItems / sizeof kItems[0];
  dialog.user = &run;
  MY_dialog_run(&dialog);
  if (run.visible != NULL) UF_free(run.visible);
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
  run_command();
  code = UF_terminate();
  if (code != 0) show_fail_status(code);
}
