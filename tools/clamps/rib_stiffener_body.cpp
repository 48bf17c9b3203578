/* Adds a reinforcing bar to every picked face: a rectangular block or a
   rod (cylinder, or cone when it follows the wall's taper) along the face's
   length, standing off from the face along the wall direction; the face is
   pushed out into the bar, the bar united with the face's body and the two
   joint edges filleted. A rod can be swung about the face's centre line.
   The result is a preview rebuilt from an undo mark after every change; OK
   keeps it, Back and Cancel take it away.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\rib_stiffener_body.txt; reads, and writes on OK,
   D:\kx_conf\temp\rib_stiffener_body.dat (the dialog's values). */
#define UF_CALL_SOURCE "rib_stiffener_body"

#include <initializer_list>
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "clamptools.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "rib_stiffener_body_dlg_kx_items.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\rib_stiffener_body.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\rib_stiffener_body.dat"
#define BLOCK_PICTURE "..\\startup\\rib_stiffener_body_block.bmp"
#define ROD_PICTURE "..\\startup\\rib_stiffener_body_r.bmp"
#define DEG_TO_RAD 0.01745329251994328
#define RAD_TO_DEG 57.29577951308235
// Caps both the two-vertex edges read from one face and the distinct corner points kept for it;
// whatever exceeds the cap is left out without a message.
#define FACE_VERTICES_MAX 100
#define SIDE_EDGES_MAX 20
#define I(id) RIB_STIFFENER_BODY_##id

/* ---- The dialog's remembered record (56 bytes) ------------------------------- */

typedef struct stiffener_state {
  // The mode is tested as block == 1 when building, so any other value builds a rod.
  int block;          /* RADIO_0: 1 block, 0 rod */
  // Fills bytes 4 to 7, so the first double starts at 8 without hidden padding.
  int reserved;
  double diameter;    /* REAL_2 */
  double size_a;      /* REAL_3: along the wall direction */
  double size_b;      /* REAL_4: across the wall */
  double fillet;      /* REAL_1 */
  double gap;         /* REAL_5 */
  int raise;          /* TOGGLE_2: raise the bar by the fillet */
  int round_joints;   /* TOGGLE_6 */
} stiffener_state;
// The asserts pin the layout: two ints, five doubles in bytes 8 to 47, then two ints at 48 and 52,
// 56 bytes in all. A member added, moved or retyped stops the build here instead of shifting the
// stored values.
static_assert(offsetof(stiffener_state, diameter) == 8, "diameter at 8");
static_assert(offsetof(stiffener_state, raise) == 48, "raise at 48");
static_assert(sizeof(stiffener_state) == 56, "56-byte record");

// Shortens the table rows below and is undefined right after them, so the one-letter name does not
// leak into the rest of the code.
#define S stiffener_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(I(RADIO_0), S, block, 0, 0),
    MY_REAL_FIELD(I(REAL_2), S, diameter, -1e4, 1e4, 6.0, 0),
    MY_REAL_FIELD(I(REAL_3), S, size_a, -1e4, 1e4, 6.0, 0),
    MY_REAL_FIELD(I(REAL_4), S, size_b, -1e4, 1e4, 6.0, 0),
    MY_REAL_FIELD(I(REAL_1), S, fillet, -1e4, 1e4, 3.5, 0),
    MY_REAL_FIELD(I(REAL_5), S, gap, -1e4, 1e4, 1.0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_2), S, raise, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_6), S, round_joints, 1, 0),
};
#undef S
// Works on true arrays only; for a pointer the division would give a wrong count.
#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

static stiffener_state s_state;
// Ties the field table to s_state. The taper (REAL_6) and the turn (REAL_8) have no row in the
// table, so they are not part of this record; stiffener_open fills the taper from the first face.
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, COUNT(kFields), &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct stiffener_run {
  // Filled by MY_select_faces and released with UF_free at the end of ufusr.
  tag_t *faces;
  int face_count;
  // The state to go back to before each rebuild and on Back or Cancel; 0 means there is no mark,
  // and the undo is then skipped.
  UF_UNDO_mark_id_t preview_mark;
  /* The face a builder analysed last: its direction code and box. */
  int last_code;
  // Minimum x, y, z, then maximum x, y, z, so the extent along axis i is box[i + 3] - box[i].
  double last_box[6];
} stiffener_run;
static stiffener_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  // Code 1 is a valid direction, unlike the 0 left by memset, so the two-point angle has a usable
  // view axis before a face has been analysed.
  s_run.last_code = 1;
}

static void show_text(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, CATALOGUE)) MY_show_message(text);
}

/* ---- Vectors -------------------------------------------------------------------- */

static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Must not be called with out equal to a or b: the components are written while the inputs are
// still being read.
static void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
// Scales v to length 1 in place. A vector shorter than 1e-12 is left as it was and gives 0, which
// callers treat as having no direction.
static int unit(double v[3]) {
  double n = sqrt(dot(v, v));
  if (n < 1e-12) return 0;
  for (int i = 0; i < 3; ++i) v[i] /= n;
  return 1;
}
static int same_point(const double a[3], const double b[3], double tol) {
  return fabs(a[0] - b[0]) <= tol && fabs(a[1] - b[1]) <= tol && fabs(a[2] - b[2]) <= tol;
}

/* ---- Face analyses ---------------------------------------------------------------- */

/* This command's direction code: Z, then X, then Y (coded with the other sign). */
static int stiffener_direction_code(const double v[3]) {
  // The order of the tests decides slanted directions: (0, 0.8, 0.6) gives 1 because Z is asked
  // first, although Y is larger. A unit vector has a component of at least 0.577, so one of the
  // tests catches it; the last return serves shorter vectors.
  if (v[2] >= 0.5) return 1;
  if (v[2] <= -0.5) return -1;
  if (v[0] >= 0.5) return 3;
  if (v[0] <= -0.5) return -3;
  if (v[1] >= 0.5) return -2;
  if (v[1] <= -0.5) return 2;
  return 1;
}

// Codes 1, 2 and 3, of either sign, stand for Z, Y and X, hence axis indices 2, 1 and 0.
static int code_axis(int code) { return abs(code) == 1 ? 2 : abs(code) == 2 ? 1 : 0; }

/* The length axis (0 X, 1 Y, 2 Z) of a face box for a direction code. */
static int length_axis(int code, const double box[6]) {
  // Picks the longer of the two extents square to the code's axis, so the result never equals
  // code_axis(code). With code 1 and a box 10 by 40 in X and Y it gives 1 (Y); equal extents give
  // the later axis.
  double d[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
  switch (abs(code)) {
    case 1: return d[0] > d[1] ? 0 : 1;
    case 2: return d[0] > d[2] ? 0 : 2;
    default: return d[1] > d[2] ? 1 : 2;
  }
}

// The indices 0, 1 and 2 add up to 3, so taking two away leaves the remaining one: code 1 (axis 2)
// with e = 0 gives 1. It needs e to differ from the code's axis.
static int third_axis(int code, int e) { return 3 - code_axis(code) - e; }

/* The face's box as its face data reports it. */
static int face_data_box(tag_t face, int *type, double normal[3], double box[6]) {
  double point[3], radius = 0, rad_data = 0;
  int norm_dir = 0;
  return UF_CALL(UF_MODL_ask_face_data(face, type, point, normal, box, &radius, &rad_data, &norm_dir)) == 0;
}

/* Point and normal: the face data's for a planar face, else at the middle
   of its uv box. */
static int face_point_normal(tag_t face, double point[3], double normal[3]) {
  int type = 0;
  double box[6], radius = 0, rad_data = 0;
  int norm_dir = 0;
  // The planar test relies on type having been filled by the call before it. If the call fails or
  // the face is curved, point and normal are overwritten by the centre query below.
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, normal, box, &radius, &rad_data, &norm_dir)) == 0 &&
      type == UF_MODL_PLANAR_FACE)
    return 1;
  return ask_face_centre_point_normal(face, normal, point);
}

typedef struct edge_ends {
  double a[3], b[3];
} edge_ends;

/* The edges of a face that have two vertices, with their ends. */
static int two_vertex_edges(tag_t face, edge_ends *out, int max) {
  // Returns how many entries were stored, at most max; 0 also stands for a failed query.
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return 0;
  int n = 0, k = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n && k < max; ++i) {
    tag_t edge = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    int vertices = 0;
    // k moves on only for an edge with two vertices, so the slot written for a closed edge, such
    // as a full circle, is reused by the next one.
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, out[k].a, out[k].b, &vertices)) == 0 && vertices == 2) ++k;
  }
  UF_MODL_delete_list(&edges);
  return k;
}

/* The angle in degrees about axis from a to b, folded to 0..180 (the axis
   reversed when folded). */
static double folded_angle(const double a[3], const double b[3], double axis[3]) {
  // A failed query returns 0, the same as parallel vectors. The axis is changed in place: 350
  // degrees comes back as 10 with the axis reversed, so a rotation by the returned angle about the
  // returned axis still leads from a to b.
  double angle = 0;
  if (UF_CALL(UF_VEC3_angle_between(a, b, axis, &angle)) != 0) return 0;
  angle *= RAD_TO_DEG;
  if (angle > 180) {
    angle = 360 - angle;
    for (int i = 0; i < 3; ++i) axis[i] = -axis[i];
  }
  return angle;
}

/* The direction in which the wall behind the face runs out through it: the
   bisector of the wall's two sides. 0 when it cannot be told. */
static int wall_direction(tag_t face, double n[3]) {
  // Collects the face's corner points, finds the neighbours' edges that leave the face at those
  // points, chooses two of them as the wall's sides, flattens them across the length axis and
  // returns the unit vector halfway between. Both the taper proposal and the bar's position rest
  // on this result.
  double point[3], normal[3], min[3], max[3];
  if (!ask_face_centre_point_normal(face, normal, point) || !MY_face_box_edge(face, min, max)) return 0;
  double d[3] = {max[0] - min[0], max[1] - min[1], max[2] - min[2]};
  // The longest extent of the box; on a tie X goes before Y and Y before Z.
  int long_axis = d[0] >= d[1] && d[0] >= d[2] ? 0 : d[1] >= d[2] ? 1 : 2;
  double A[3] = {0, 0, 0};
  A[long_axis] = 1;
  edge_ends own[FACE_VERTICES_MAX];
  int own_count = two_vertex_edges(face, own, FACE_VERTICES_MAX);
  double vertices[FACE_VERTICES_MAX][3];
  int vertex_count = 0;
  for (int i = 0; i < own_count; ++i)
    for (const double *p : {own[i].a, own[i].b}) {
      int known = 0;
      // Adjoining edges share their end points, so each corner arrives more than once; points
      // within 0.003 on each axis count as the same one.
      for (int k = 0; k < vertex_count && !known; ++k) known = same_point(vertices[k], p, 0.003);
      if (!known && vertex_count < FACE_VERTICES_MAX) memcpy(vertices[vertex_count++], p, 3 * sizeof(double));
    }
  /* Side edges of the neighbours: one end on the face, the other off it. */
  edge_ends sides[SIDE_EDGES_MAX];   /* a on the face, b far */
  int side_count = 0;
  uf_list_p_t adjacent = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(face, &adjacent)) != 0) return 0;
  int n_adj = 0;
  UF_CALL(UF_MODL_ask_list_count(adjacent, &n_adj));
  for (int j = 0; j < n_adj && side_count < SIDE_EDGES_MAX; ++j) {
    tag_t other = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(adjacent, j, &other));
    edge_ends edges[FACE_VERTICES_MAX];
    int count = two_vertex_edges(other, edges, FACE_VERTICES_MAX);
    for (int e = 0; e < count && side_count < SIDE_EDGES_MAX; ++e) {
      int a_on = 0, b_on = 0;
      for (int k = 0; k < vertex_count; ++k) {
        a_on = a_on || same_point(vertices[k], edges[e].a, 0.01);
        b_on = b_on || same_point(vertices[k], edges[e].b, 0.01);
      }
      // Both ends on the face means one of its own edges, and neither end means an edge elsewhere
      // on the neighbour. Only an edge with exactly one end on the face runs down the wall.
      if (a_on == b_on) continue;
      edge_ends s;
      // Turned so that a lies on the face; a - b below then points from the wall out through the
      // face, whichever way the edge was reported.
      memcpy(s.a, a_on ? edges[e].a : edges[e].b, sizeof s.a);
      memcpy(s.b, a_on ? edges[e].b : edges[e].a, sizeof s.b);
      int recorded = 0;
      // Two neighbours meeting at a corner both report the edge between them. One side edge is
      // kept for each corner point, the first one found.
      for (int k = 0; k < side_count && !recorded; ++k) recorded = same_point(sides[k].a, s.a, 0.01);
      if (!recorded) sides[side_count++] = s;
    }
  }
  UF_MODL_delete_list(&adjacent);
  double v1[3], v2[3];
  int found = 0;
  int across[SIDE_EDGES_MAX], across_count = 0;
  // Keeps the side edges that run square to the length axis, meaning both ends have the same
  // length coordinate within 0.03.
  for (int k = 0; k < side_count; ++k)
    if (fabs(sides[k].a[long_axis] - sides[k].b[long_axis]) <= 0.03) across[across_count++] = k;
  // With three or more such edges, the first two whose far ends lie at the same place along the
  // length are taken as the two sides of one cross-section. Fewer edges, or no such pair, lead to
  // the search by angle below.
  if (across_count >= 3)
    for (int i = 0; i < across_count && !found; ++i)
      for (int j = i + 1; j < across_count && !found; ++j)
        if (fabs(sides[across[i]].b[long_axis] - sides[across[j]].b[long_axis]) <= 0.03) {
          for (int c = 0; c < 3; ++c) {
            v1[c] = sides[across[i]].a[c] - sides[across[i]].b[c];
            v2[c] = sides[across[j]].a[c] - sides[across[j]].b[c];
          }
          found = 1;
        }
  if (!found) {
    if (side_count < 2) return 0;
    // Starts below 0 so that a pair of parallel sides, with angle 0, can still be chosen. Among
    // all pairs the widest angle wins.
    double best = -1;
    for (int i = 0; i < side_count; ++i)
      for (int j = i + 1; j < side_count; ++j) {
        // The axis is set afresh for each pair because folded_angle may have reversed it.
        double a[3], b[3], axis[3] = {A[0], A[1], A[2]};
        for (int c = 0; c < 3; ++c) a[c] = sides[i].a[c] - sides[i].b[c], b[c] = sides[j].a[c] - sides[j].b[c];
        if (!unit(a) || !unit(b)) continue;
        double angle = folded_angle(a, b, axis);
        if (angle > best) best = angle, memcpy(v1, a, sizeof v1), memcpy(v2, b, sizeof v2), found = 1;
      }
    if (!found) return 0;
  }
  // The length component goes before the bisector is formed, so the result stays square to the
  // length axis even when a side edge slopes along the wall.
  v1[long_axis] = 0, v2[long_axis] = 0;
  if (!unit(v1) || !unit(v2)) return 0;
  double axis[3] = {A[0], A[1], A[2]};
  double angle = folded_angle(v1, v2, axis);
  memcpy(n, v1, sizeof v1);
  // Up to 0.05 degrees the sides count as parallel and v1 itself is the direction. Otherwise v1 is
  // turned halfway towards v2: sides 4 degrees apart turn it by 2. The axis must be the one
  // returned by folded_angle, or the turn could go away from v2.
  if (fabs(angle) > 0.05) {
    double m[9];
    if (UF_CALL(UF_MTX3_rotate_about_axis(axis, angle / 2 * DEG_TO_RAD, m)) != 0) return 0;
    double t[3];
    // The product goes to a separate vector, because v1 is read while the result is written.
    UF_MTX3_vec_multiply(v1, m, t);
    memcpy(n, t, sizeof t);
  }
  return unit(n);
}

/* The wall direction, or the face normal without its length-axis component;
   its direction code. */
static int wall_direction_or_normal(tag_t face, const double box[6], double n[3], int *code) {
  if (wall_direction(face, n)) {
    *code = stiffener_direction_code(n);
    return 1;
  }
  // Without usable sides the face normal stands in. The code is taken from the whole normal first,
  // since length_axis needs it to tell which component to drop; if nothing is left after that, the
  // face is refused.
  double point[3];
  if (!face_point_normal(face, point, n)) return 0;
  *code = stiffener_direction_code(n);
  n[length_axis(*code, box)] = 0;
  return unit(n);
}

/* The face's two longest two-vertex edges, each ordered along axis e. */
static int longest_edges(tag_t face, int e, edge_ends *first, edge_ends *second) {
  // Fails with fewer than two usable edges, so both outputs are set whenever it returns 1.
  edge_ends edges[FACE_VERTICES_MAX];
  int count = two_vertex_edges(face, edges, FACE_VERTICES_MAX);
  if (count < 2) return 0;
  int i1 = -1, i2 = -1;
  double l1 = -1, l2 = -1;
  for (int i = 0; i < count; ++i) {
    double d[3] = {edges[i].b[0] - edges[i].a[0], edges[i].b[1] - edges[i].a[1], edges[i].b[2] - edges[i].a[2]};
    double l = sqrt(dot(d, d));
    // A new longest edge pushes the former one down to second place; without that step the second
    // edge would be lost when lengths come in rising order.
    if (l > l1) i2 = i1, l2 = l1, i1 = i, l1 = l;
    else if (l > l2) i2 = i, l2 = l;
  }
  *first = edges[i1], *second = edges[i2];
  // After this swap, a is the low end along e on both edges, so taper_proposal can compare start
  // with start and end with end.
  for (edge_ends *x : {first, second})
    if (x->a[e] > x->b[e]) {
      double t[3];
      memcpy(t, x->a, sizeof t), memcpy(x->a, x->b, sizeof t), memcpy(x->b, t, sizeof t);
    }
  return 1;
}

/* Whether the face widens along its length axis (its two longest edges as
   far apart at their far ends as at their starts), and the taper its wall
   sides propose (0 to 20 degrees). */
static void taper_proposal(tag_t face, int *widening, double *proposal) {
  *widening = 0, *proposal = 0;
  // Both results are zeroed before this point, so each early return means not widening and no
  // taper.
  int type = 0;
  double dir[3], box[6], n[3];
  if (!face_data_box(face, &type, dir, box)) return;
  int code = wall_direction(face, n) ? stiffener_direction_code(n) : stiffener_direction_code(dir);
  int e = length_axis(code, box), across = third_axis(code, e);
  edge_ends p, q;
  if (!longest_edges(face, e, &p, &q)) return;
  // For this one combination the full distance between the edges' ends is compared, with 0.001 to
  // spare; in the other cases only the distance on the across axis counts. Edges 4 apart at the
  // start and 6 at the end are widening, and so are parallel ones.
  if (code == 2 && e == 0) {
    double ds[3], df[3];
    for (int i = 0; i < 3; ++i) ds[i] = p.a[i] - q.a[i], df[i] = p.b[i] - q.b[i];
    double start = sqrt(dot(ds, ds)), far_ = sqrt(dot(df, df));
    *widening = start <= far_ || fabs(start - far_) <= 0.001;
  } else {
    *widening = fabs(p.a[across] - q.a[across]) <= fabs(p.b[across] - q.b[across]);
  }
  double axis_e[3] = {0, 0, 0};
  axis_e[e] = 1;
  /* The faces beside the two edges, but the face itself. */
  tag_t edge_tags[2] = {NULL_TAG, NULL_TAG};
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) == 0) {
    int count = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &count));
    for (int i = 0; i < count; ++i) {
      tag_t edge = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
      double a[3], b[3];
      int vertices = 0;
      if (UF_MODL_ask_edge_verts(edge, a, b, &vertices) != 0 || vertices != 2) continue;
      for (int k = 0; k < 2; ++k) {
        const edge_ends *x = k == 0 ? &p : &q;
        // Compared both ways round, because longest_edges may have swapped the ends.
        if ((same_point(a, x->a, 1e-6) && same_point(b, x->b, 1e-6)) ||
            (same_point(a, x->b, 1e-6) && same_point(b, x->a, 1e-6)))
          edge_tags[k] = edge;
      }
    }
    UF_MODL_delete_list(&edges);
  }
  for (tag_t edge : edge_tags) {
    // An edge without a match keeps NULL_TAG and simply adds nothing to the proposal.
    if (edge == NULL_TAG) continue;
    uf_list_p_t faces = NULL;
    if (UF_CALL(UF_MODL_ask_edge_faces(edge, &faces)) != 0) continue;
    int count = 0;
    UF_CALL(UF_MODL_ask_list_count(faces, &count));
    for (int i = 0; i < count; ++i) {
      tag_t other = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(faces, i, &other));
      double point[3], normal[3], angle = 0;
      if (other == face || !ask_face_centre_point_normal(other, normal, point)) continue;
      if (UF_CALL(UF_MODL_ask_vector_angle(axis_e, normal, &angle, NULL)) != 0) continue;
      // A side parallel to the length axis has its normal at 90 degrees to it and leans 0; a
      // normal at 88.5 degrees gives 1.5. Normals beyond 90 degrees give a negative lean, which
      // never beats the starting 0. A lean above 20 is ignored, not cut down to 20, and the larger
      // of the remaining ones is proposed.
      double lean = 90 - MY_round_to_decimals(angle * RAD_TO_DEG, 3);
      if (lean <= 20 && lean > *proposal) *proposal = lean;
    }
    UF_MODL_delete_list(&faces);
  }
}

/* ---- Building --------------------------------------------------------------------- */

typedef struct bar_inputs {
  // Found from the face, not the dialog; it decides at which end a tapered bar keeps its full
  // size.
  int widening;
  // Here a lies along the wall direction and b across it; both serve the block, and diameter
  // serves the rod. The taper and the turn are in degrees.
  double a, b, diameter, fillet, gap, taper, turn;
  int raise, round_joints;
} bar_inputs;

// Runs once for each face and build, so widening belongs to that face while the other values are
// shared. The proposal is dropped here: the taper comes from REAL_6, where the user may have
// changed it.
static void read_inputs(int dialog_id, tag_t face, bar_inputs *in) {
  double proposal = 0;
  taper_proposal(face, &in->widening, &proposal);
  in->a = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_3));
  in->b = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_4));
  in->diameter = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_2));
  in->fillet = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_1));
  in->gap = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_5));
  in->taper = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_6));
  in->turn = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_8));
  in->raise = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_2));
  in->round_joints = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_6));
}

/* The face, its wall direction n, code and box, its centre and length axis. */
typedef struct face_setup {
  // The box holds the minimum corner, then the maximum. Length is measured along e and width along
  // the axis left over.
  double n[3], box[6], centre[3];
  int code, e;
  double length, width;
} face_setup;

static int setup_face(tag_t face, face_setup *f) {
  int type = 0;
  double dir[3];
  if (!face_data_box(face, &type, dir, f->box)) return 0;
  if (!wall_direction_or_normal(face, f->box, f->n, &f->code)) return 0;
  // Kept for the two-point angle, which has no face of its own. With several faces it describes
  // the last one set up.
  s_run.last_code = f->code;
  memcpy(s_run.last_box, f->box, sizeof s_run.last_box);
  f->e = length_axis(f->code, f->box);
  for (int i = 0; i < 3; ++i) f->centre[i] = (f->box[i] + f->box[i + 3]) / 2;
  f->length = f->box[f->e + 3] - f->box[f->e];
  // With code 1 and a box 2 wide in X and 80 long in Y, e is 1 and t is 0, so length is 80 and
  // width is 2.
  int t = third_axis(f->code, f->e);
  f->width = f->box[t + 3] - f->box[t];
  return 1;
}

// Pushes the face by distance. The value is passed as text with six decimals, so smaller
// differences are lost. The list is released on failure as well.
static int offset_face(tag_t face, double distance) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, face));
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  tag_t feature = NULL_TAG;
  int ok = UF_CALL(UF_MODL_create_face_offset(text, list, &feature)) == 0;
  UF_MODL_delete_list(&list);
  return ok;
}

// Puts the edges into a single blend feature with one radius, so the returned result stands for
// all of them together.
static int fillet_edges(const tag_t *edges, int count, double radius) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  for (int i = 0; i < count; ++i) UF_CALL(UF_MODL_put_list_item(list, edges[i]));
  char text[64];
  snprintf(text, sizeof text, "%f", radius);
  tag_t feature = NULL_TAG;
  int ok = UF_CALL(UF_MODL_create_blend(text, list, 0, 0, 0, 0.01, &feature)) == 0;
  UF_MODL_delete_list(&list);
  return ok;
}

/* Whether p lies on the segment from a to b (before b), within 0.02. */
static int inside_side(const double a[3], const double b[3], const double p[3]) {
  // Checks the angle seen from a: the cosine between side and point must be within 0.001 of 1,
  // about 2.6 degrees, so the sideways room grows with the distance from a. The point must also be
  // nearer to a than b is; a itself gives 0.
  double s[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, d[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double len = sqrt(dot(s, s)), dist = sqrt(dot(d, d));
  if (len < 1e-9 || dist < 1e-9) return 0;
  double cosine = dot(s, d) / (len * dist);
  return fabs(cosine - 1) <= 0.001 && dist < len;
}

/* The first two edges of the body that run from a side of the rectangle
   (strictly inside it) off its plane to a point that is no corner. */
static int block_joint_edges(tag_t body, const double corners[4][3], const double plane_normal[3], tag_t out[2]) {
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &edges)) != 0) return 0;
  int n = 0, found = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  // Stops at two because out has room for two tags.
  for (int i = 0; i < n && found < 2; ++i) {
    tag_t edge = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    double p[2][3];
    int vertices = 0;
    if (UF_MODL_ask_edge_verts(edge, p[0], p[1], &vertices) != 0 || vertices != 2) continue;
    // An edge may be reported in either direction, so each end is tried as the one on the
    // rectangle.
    for (int k = 0; k < 2; ++k) {
      const double *on = p[k], *off = p[1 - k];
      int on_side = 0, corner = 0;
      for (int c = 0; c < 4; ++c) {
        on_side = on_side || inside_side(corners[c], corners[(c + 1) % 4], on);
        corner = corner || same_point(corners[c], off, 0.02);
      }
      // Any corner can serve as the plane's reference point. The distance along plane_normal
      // excludes edges that stay within the end face, leaving those that run along the bar.
      double d[3] = {off[0] - corners[0][0], off[1] - corners[0][1], off[2] - corners[0][2]};
      if (on_side && !corner && fabs(dot(d, plane_normal)) > 0.02) {
        out[found++] = edge;
        break;
      }
    }
  }
  UF_MODL_delete_list(&edges);
  return found;
}

/* Tapers the faces beside the block's start or end face about that face. */
static void taper_block(tag_t block, int e, int widening, double t) {
  // Finds the end face that is to keep its size, then tapers each face adjoining it, with that end
  // as the fixed plane.
  double bmin[3], bmax[3];
  if (!MY_solid_box_edge(block, bmin, bmax)) return;
  // On a widening face with taper 2 this is 0: the far end stays as entered and the block narrows
  // towards the start. A negative taper, or a face that is not widening, reverses the choice; both
  // together bring it back.
  int at_start = (widening && t < 0) || (!widening && t > 0);
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(block, &faces)) != 0) return;
  int n = 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &n));
  tag_t end = NULL_TAG;
  for (int i = 0; i < n && end == NULL_TAG; ++i) {
    tag_t f = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &f));
    double fmin[3], fmax[3];
    // An end face has no extent along e, so thicker faces are the long sides and are skipped.
    if (!MY_face_box_edge(f, fmin, fmax) || fabs(fmax[e] - fmin[e]) > 0.001) continue;
    double level = at_start ? bmin[e] : bmax[e];
    if (fabs(fmin[e] - level) <= 0.001) end = f;
  }
  UF_MODL_delete_list(&faces);
  // Without an end face the block stays straight and the build goes on.
  if (end == NULL_TAG) return;
  // The work coordinate system is replaced by an absolute one while the tapers are made, since
  // plane_point and pull are written in absolute coordinates. It is put back at the bottom, so a
  // return added in between would leave the user's system changed.
  tag_t wcs = NULL_TAG, absolute = NULL_TAG;
  UF_CALL(UF_CSYS_ask_wcs(&wcs));
  double origin[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(m, &matrix)) == 0 && UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &absolute)) == 0)
    UF_CALL(UF_CSYS_set_wcs(absolute));
  double plane_point[3] = {0, 0, 0}, pull[3] = {0, 0, 0};
  plane_point[e] = at_start ? bmin[e] : bmax[e];
  // Points from the fixed end into the block.
  pull[e] = at_start ? 1 : -1;
  char angle[64];
  // Only the size of the angle is passed; its sign has already been used up in at_start.
  snprintf(angle, sizeof angle, "%f", fabs(t));
  uf_list_p_t beside = NULL;
  if (UF_CALL(UF_MODL_ask_adjac_faces(end, &beside)) == 0) {
    int count = 0;
    UF_CALL(UF_MODL_ask_list_count(beside, &count));
    for (int i = 0; i < count; ++i) {
      tag_t f = NULL_TAG, feature = NULL_TAG;
      UF_CALL(UF_MODL_ask_list_item(beside, i, &f));
      // The result is not checked here, so one face that cannot be tapered does not keep the
      // others from being tried.
      UF_CALL(UF_MODL_create_face_taper(f, plane_point, pull, angle, &feature));
    }
    UF_MODL_delete_list(&beside);
  }
  if (wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(wcs));
}

// Builds the block at its distance, tapers it, pushes the face into it, unites the two and fillets
// the joints. A return of 0 makes redo_stiffener_preview undo everything done for this face; a
// failed fillet is only reported and the bar stays.
static int create_bloc(int dialog_id, tag_t face) {
  bar_inputs in;
  read_inputs(dialog_id, face, &in);
  if (in.turn >= 90) {
    show_text("create_bloc_04:");
    return 0;
  }
  double point[3], normal[3];
  if (!face_point_normal(face, point, normal)) {
    show_text("create_bloc_07:");
    return 0;
  }
  face_setup f;
  if (!setup_face(face, &f)) {
    show_text("create_bloc_07:");
    return 0;
  }
  // The clear distance between face and bar. A gap of 1 with raise on and a fillet of 3.5 gives
  // 4.5; K for a size a of 6 is then 3 + 4.5 = 7.5, from the face's centre to the block's middle.
  const double v = in.gap + (in.raise && in.fillet > 0 ? in.fillet : 0);
  const double K = in.a / 2 + v;
  double origin[3];
  for (int i = 0; i < 3; ++i) origin[i] = f.centre[i] + K * f.n[i];
  // The centre is needed only for the two cross directions; along the length the bar starts at the
  // low end of the box.
  origin[f.e] = f.box[f.e];
  // The first product is square to both the length and the wall direction; the second is the wall
  // direction freed of any length component. So x carries size a and y carries size b, and the two
  // are square to each other, as the matrix requires.
  double e[3] = {0, 0, 0}, en[3], x[3], y[3];
  e[f.e] = 1;
  cross(e, f.n, en);
  cross(en, e, x);
  memcpy(y, en, sizeof y);
  double matrix[9];
  if (!unit(x) || !unit(y) || UF_CALL(UF_MTX3_initialize(x, y, matrix)) != 0) return 0;
  double corners[4][3];
  tag_t block = NULL_TAG;
  if (!with_line_create_bloc(in.a, in.b, f.length, origin, matrix, corners, &block, CATALOGUE)) return 0;
  if (in.taper != 0) taper_block(block, f.e, in.widening, in.taper);
  // Uses half the smaller size, so the face ends inside the block: with a = 6, b = 4 and v = 4.5
  // it moves 6.5, past the near side at 4.5 but short of the middle at 7.5. With raise off and no
  // fillet the face is not moved.
  if ((in.raise || in.fillet > 0) && !offset_face(face, (in.a < in.b ? in.a : in.b) / 2 + v)) {
    show_text("create_bloc_01:");
    return 0;
  }
  tag_t body = NULL_TAG;
  // The face's own body is the target, so it lives on and the block becomes part of it; the joints
  // are therefore searched on body.
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || UF_CALL(UF_MODL_unite_bodies(body, block)) != 0) {
    show_text("create_bloc_02:");
    return 0;
  }
  if (!in.round_joints) return 1;
  // Moves the rectangle to the far end, which keeps its full size on a widening face with a
  // positive taper. At the narrowed end the joint edges would no longer start on the entered
  // outline.
  if (in.widening)
    for (auto &c : corners) c[f.e] += f.length;
  double plane_normal[3] = {0, 0, 0};
  plane_normal[f.e] = 1;
  tag_t joints[2];
  int found = block_joint_edges(body, corners, plane_normal, joints);
  // A single joint edge is filleted as well; finding none is not an error.
  if (found > 0 && !fillet_edges(joints, found, in.fillet)) show_text("create_bloc_03:");
  return 1;
}

/* The first two edges from the bar's start circle to its end circle. */
static int rod_joint_edges(tag_t body, const double start[3], const double end[3], double r_start, double r_end,
                           int e, tag_t out[2]) {
  // Relies on the wall meeting the round surface in lines along the bar: such a line has one end
  // at r_start from the start centre and the other at r_end from the end centre.
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_body_edges(body, &edges)) != 0) return 0;
  int n = 0, found = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &n));
  for (int i = 0; i < n && found < 2; ++i) {
    tag_t edge = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    double p[3], q[3];
    int vertices = 0;
    if (UF_MODL_ask_edge_verts(edge, p, q, &vertices) != 0 || vertices != 2) continue;
    // Sorted by the length coordinate, so the start radius is compared at the start even if the
    // edge is reported backwards. This matters on a cone, where the two radii differ.
    const double *a = p[e] <= q[e] ? p : q, *b = p[e] <= q[e] ? q : p;
    double da[3] = {a[0] - start[0], a[1] - start[1], a[2] - start[2]};
    double db[3] = {b[0] - end[0], b[1] - end[1], b[2] - end[2]};
    if (fabs(sqrt(dot(da, da)) - r_start) <= 0.01 && fabs(sqrt(dot(db, db)) - r_end) <= 0.01) out[found++] = edge;
  }
  UF_MODL_delete_list(&edges);
  return found;
}

/* A rod narrower than the face, at either end, cannot take the face pushed
   into it: the face would stand out beside the rod and the unite leave the
   rod loose. Such a rod is refused before anything is built. */
static int rod_covers_face(const bar_inputs *in, const face_setup *f) {
  // Diameter 6, length 80 and taper 1 shrink the rod by 2 * 80 * tan(1°) = 2.79, leaving 3.21 at
  // the thin end. A face 3 wide passes; one 3.5 wide is refused.
  double narrowest = in->diameter;
  if (in->taper != 0) narrowest -= 2 * f->length * tan(fabs(in->taper) * DEG_TO_RAD);
  if (narrowest > f->width) return 1;
  char text[300];
  // The proposed diameter is the face width plus the shrinkage, in that example 3.5 + 2.79 = 6.29.
  // Equal widths are refused too, so the text asks for more than that.
  snprintf(text, sizeof text, "圆柱: 加强部分最细处的直径 %g 不大于加强筋顶面的宽度 %g, 盖不住顶面, 没有构建. 请把直径加大到大于 %g.",
           narrowest, f->width, in->diameter + f->width - narrowest);
  MY_show_message(text);
  return 0;
}

// Follows the same course as create_bloc, with the same meaning of the return value, but the bar
// may also be turned about the face's centre line before it is built.
static int create_cylinde(int dialog_id, tag_t face) {
  bar_inputs in;
  read_inputs(dialog_id, face, &in);
  const double R = in.diameter / 2;
  if (in.turn >= 90 || in.turn <= -90) {
    MY_show_message("旋转角度最大只能是正负90度内, 请修改“加强部分旋转角度”值!");
    return 0;
  }
  double point[3], normal[3];
  face_setup f;
  if (!face_point_normal(face, point, normal) || !setup_face(face, &f)) {
    show_text("create_cylinde_05:");
    return 0;
  }
  if (!rod_covers_face(&in, &f)) return 0;
  // Here half the fillet is added, unlike the whole one for a block: a gap of 1 and a fillet of
  // 3.5 give 2.75.
  const double v = in.gap + (in.raise && in.fillet > 0 ? in.fillet / 2 : 0);
  double axis_point[3];
  // Adding the radius places the near side of the rod, not its axis, at distance v from the face's
  // centre.
  for (int i = 0; i < 3; ++i) axis_point[i] = f.centre[i] + (R + v) * f.n[i];
  axis_point[f.e] = f.box[f.e];
  /* The depth from the bar's axis to its chord as wide as the face; a face
     wider than the bar has none, and the face is then pushed to the axis. */
  const double half = f.width / 2;
  // The expression equals sqrt(R² - half²): for R = 3 and a face 3 wide, half is 1.5, the angle 30
  // degrees and the depth 2.6.
  const double depth = half < R ? half / tan(asin(half / R)) : 0;
  if (in.turn != 0) {
    double axis[3] = {0, 0, 0}, m[9];
    // The sign follows widening, so the same entered angle swings the rod to opposite sides on the
    // two kinds of face.
    axis[f.e] = in.widening ? 1 : -1;
    if (UF_CALL(UF_MTX3_rotate_about_axis(axis, in.turn * DEG_TO_RAD, m)) == 0) {
      double rel[3], turned[3];
      // The rotation works about the origin, so the point is made relative to the centre first and
      // moved back afterwards. Only the position turns; the rod still runs along the length axis.
      for (int i = 0; i < 3; ++i) rel[i] = axis_point[i] - f.centre[i];
      UF_MTX3_vec_multiply(rel, m, turned);
      for (int i = 0; i < 3; ++i) axis_point[i] = f.centre[i] + turned[i];
      // Puts the start back on the low end of the box, since the relative vector also held the
      // step from the centre to that end.
      axis_point[f.e] = f.box[f.e];
    }
  }
  double up[3] = {0, 0, 0};
  up[f.e] = 1;
  char height[64];
  snprintf(height, sizeof height, "%f", f.length);
  tag_t feature = NULL_TAG, bar = NULL_TAG;
  double r_start = R, r_end = R;
  if (in.taper == 0) {
    char diameter[64];
    snprintf(diameter, sizeof diameter, "%f", in.diameter);
    if (UF_CALL(UF_MODL_create_cyl1(UF_NULLSIGN, axis_point, height, diameter, up, &feature)) != 0) return 0;
  } else {
    const double shrink = 2 * f.length * tan(fabs(in.taper) * DEG_TO_RAD);
    double base = in.diameter, top = in.diameter;
    // True for a widening face with a positive taper and for the reverse of both: the rod then
    // starts thin. With diameter 6 and a shrinkage of 2.79 the base is 3.21 and the top 6;
    // otherwise the two are exchanged.
    if (in.widening == (in.taper > 0)) base = in.diameter - shrink;
    else top = in.diameter - shrink;
    // The radii are kept for the joint search, which has to know the size of each end.
    r_start = base / 2, r_end = top / 2;
    char bd[64], td[64];
    snprintf(bd, sizeof bd, "%f", base);
    snprintf(td, sizeof td, "%f", top);
    char *diameters[2] = {bd, td};
    if (UF_CALL(UF_MODL_create_cone1(UF_NULLSIGN, axis_point, height, diameters, up, &feature)) != 0) return 0;
  }
  if (UF_CALL(UF_MODL_ask_feat_body(feature, &bar)) != 0) return 0;
  // With R = 3, a face 3 wide and v = 2.75 the face moves 2.6 + 2.75 = 5.35. The rod is already 3
  // wide at 3.15 from the face and its axis lies at 5.75, so the face's long edges end inside the
  // rod.
  if ((in.raise || in.fillet > 0) && !offset_face(face, depth + v)) {
    show_text("create_cylinde_01:");
    return 0;
  }
  tag_t body = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_face_body(face, &body)) != 0 || UF_CALL(UF_MODL_unite_bodies(body, bar)) != 0) {
    show_text("create_cylinde_02:");
    return 0;
  }
  // Without a positive radius there is nothing to round, and the united bar counts as built.
  if (!in.round_joints || in.fillet <= 0) return 1;
  double end[3] = {axis_point[0], axis_point[1], axis_point[2]};
  end[f.e] += f.length;
  tag_t joints[2];
  int found = rod_joint_edges(body, axis_point, end, r_start, r_end, f.e, joints);
  if (found > 0 && !fillet_edges(joints, found, in.fillet)) show_text("create_cylinde_03:");
  return 1;
}

/* Undo to the preview mark, a new mark, and the bar on every face. */
static void redo_stiffener_preview(int dialog_id) {
  // Going back comes first: the earlier bars vanish and the pushed faces return to their place.
  // Otherwise each change would build on the result of the last one and the offsets would add up.
  if (s_run.preview_mark) UF_CALL(UF_UNDO_undo_to_mark(s_run.preview_mark, NULL));
  // bars built without the mark could not be built again or cancelled
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &s_run.preview_mark)) return;
  int block = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(RADIO_0));
  for (int i = 0; i < s_run.face_count; ++i) {
    /* A bar that could not be joined to its face is taken back with the
       pushed-out face, so no loose body or raised face is left. */
    UF_UNDO_mark_id_t face_mark = 0;
    // A face without its own mark is skipped, because a bar that fails halfway could not be taken
    // back alone.
    if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &face_mark)) != 0) continue;
    int built = block == 1 ? create_bloc(dialog_id, s_run.faces[i]) : create_cylinde(dialog_id, s_run.faces[i]);
    if (!built) UF_CALL(UF_UNDO_undo_to_mark(face_mark, NULL));
    // Removed after success and failure alike, so the marks do not pile up over many rebuilds. The
    // loop then goes on, so one refused face does not stop the others.
    UF_CALL(UF_UNDO_delete_mark(face_mark, NULL));
  }
}

/* ---- Two-point angle ------------------------------------------------------------------- */

static int sel_tow_point_define_angl(int dialog_id) {
  // All three texts are read before the first pick, so a missing one ends the step before the user
  // has selected a point.
  char first_cue[FRAME_TEXT_BUFSIZE], second_cue[FRAME_TEXT_BUFSIZE], same[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_tow_point_define_angl_01:", first_cue, CATALOGUE) ||
      !read_lang_text("sel_tow_point_define_angl_02:", second_cue, CATALOGUE) ||
      !read_lang_text("sel_tow_point_define_angl_03:", same, CATALOGUE))
    return 0;
  double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
  int mode = 0;
  if (uc1616(first_cue, &mode, 0, p1) != UF_UI_POINT_GIVEN) return 0;
  mode = 0;
  if (uc1616(second_cue, &mode, 0, p2) != UF_UI_POINT_GIVEN) return 0;
  if (same_point(p1, p2, 0.005)) {
    MY_show_message(same);
    return 0;
  }
  double view[3] = {0, 0, 0};
  const int axis = code_axis(s_run.last_code);
  // For Z and X the sign of the code is the sign of the axis; for Y it is reversed, as
  // stiffener_direction_code gives -2 for +Y.
  view[axis] = s_run.last_code == 2 ? -1 : s_run.last_code == -2 ? 1 : s_run.last_code > 0 ? 1 : -1;
  const int e = length_axis(s_run.last_code, s_run.last_box);
  double chord[3];
  for (int i = 0; i < 3; ++i) chord[i] = p1[i] - p2[i];
  // Turns the line into the half of space that view points to, so the order of the two picks does
  // not matter and the angle stays within 90 degrees.
  if (dot(chord, view) < 0)
    for (int i = 0; i < 3; ++i) chord[i] = -chord[i];
  // Drops the part along the bar, so the angle is measured in the cross-section.
  chord[e] = 0;
  double angle = 0, turn[3];
  if (UF_CALL(UF_MODL_ask_vector_angle(view, chord, &angle, NULL)) != 0) return 0;
  // Rounding to three decimals also absorbs the error of the shortened pi: a right angle comes out
  // as 90 exactly, a value the builders refuse.
  double degrees = MY_round_to_decimals(angle / 3.1415926 * 180, 3);
  cross(view, chord, turn);
  // The cross product tells the side. With view on Z, the length on X and a chord of (0, 1, 1),
  // the angle is 45 and turn[0] is -1, so -45 is entered.
  if (turn[e] < 0) degrees = -degrees;
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_8), degrees);
  return 1;
}

/* ---- Dialog callbacks ------------------------------------------------------------------- */

static void stiffener_defaults(MY_dialog *) {
  // These values repeat the fallbacks in kFields, so a change has to be made in both places. The
  // cleared block member means a rod.
  memset(&s_state, 0, sizeof s_state);
  s_state.diameter = 6.0, s_state.size_a = 6.0, s_state.size_b = 6.0;
  s_state.fillet = 3.5, s_state.gap = 1.0;
  s_state.raise = 1, s_state.round_joints = 1;
}

static void set_visible(int dialog_id, const char *item, int visible) {
  UF_STYLER_item_value_type_t value;
  memset(&value, 0, sizeof value);
  value.item_id = item;
  value.item_attr = UF_STYLER_VISIBILITY;
  value.value.integer = visible;
  UF_CALL(UF_STYLER_set_value(dialog_id, &value));
}

// The two lists exclude each other: a block has two sizes and the button that swaps them, a rod
// has a diameter and a turn.
static void mode_items(int dialog_id, int block) {
  static const char *const block_items[] = {I(REAL_3), I(REAL_4), I(ACTION_5)};
  static const char *const rod_items[] = {I(REAL_2), I(REAL_8)};
  for (const char *item : block_items) set_visible(dialog_id, item, block);
  for (const char *item : rod_items) set_visible(dialog_id, item, !block);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(BITMAP_3), block ? BLOCK_PICTURE : ROD_PICTURE);
}

static int stiffener_open(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  mode_items(dialog_id, s_state.block);
  int widening = 0;
  double proposal = 0;
  // The first picked face alone supplies the taper, which is then used for all faces. It must be
  // in REAL_6 before the preview below, because read_inputs takes it from there.
  if (s_run.face_count > 0) taper_proposal(s_run.faces[0], &widening, &proposal);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_6), proposal);
  redo_stiffener_preview(dialog_id);
  set_visible(dialog_id, I(BLO_9), 0);
  UF_UI_set_prompt("KX 加强筋: 改变数值后即时预览, 按确定保留");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int stiffener_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char fail_text[FRAME_TEXT_BUFSIZE] = "Write err!";
  read_lang_text("ok_01:", fail_text, CATALOGUE);
  MY_dlg_record_write_file(STATE_FILE, &s_record, fail_text);
  // Builds once more from the dialog's current values, so a number typed without being confirmed
  // also reaches the kept result.
  redo_stiffener_preview(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

// Serves both Back and Cancel. The mark is the one set by the latest rebuild, before its bars were
// made.
static int stiffener_back(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (s_run.preview_mark) UF_CALL(UF_UNDO_undo_to_mark(s_run.preview_mark, NULL));
  return UF_UI_CB_EXIT_DIALOG;
}

// Only changes the visible fields and the picture; the bar follows at the next rebuild. Missing
// data is treated as rod.
static int mode_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  mode_items(dialog_id, data ? data->value.integer == 1 : 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rebuild_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  redo_stiffener_preview(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int swap_sizes_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Both sizes are read before either is written, or the first value set would be copied into both
  // fields.
  double a = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_3));
  double b = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, I(REAL_4));
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_3), b);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_4), a);
  redo_stiffener_preview(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int two_point_angle_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // A cancelled pick leaves the angle and the preview as they are.
  if (sel_tow_point_define_angl(dialog_id)) redo_stiffener_preview(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(RADIO_0), UF_STYLER_VALUE_CHANGED_CB, mode_changed},
    {I(REAL_1), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_2), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_3), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_4), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_5), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_6), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(REAL_8), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, rebuild_cb},
    {I(TOGGLE_6), UF_STYLER_VALUE_CHANGED_CB, rebuild_cb},
    {I(ACTION_5), UF_STYLER_ACTIVATE_CB, swap_sizes_cb},
    {I(ACTION_6), UF_STYLER_ACTIVATE_CB, rebuild_cb},
    {I(BLO_9), UF_STYLER_ACTIVATE_CB, two_point_angle_cb},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  run_reset();
  char prompt[FRAME_TEXT_BUFSIZE];
  // The order matters: a refused version or a missing text ends the run before the user is asked
  // to pick, and an empty selection opens no dialog.
  const int picked = restrict_nx_versio() && read_lang_text("ufusr_01:", prompt, CATALOGUE) &&
                     MY_select_faces(&s_run.faces, &s_run.face_count, prompt) && s_run.face_count > 0;
  s_run.preview_mark = 0;
  // the previews are built again from this mark and Cancel goes back to it
  if (picked && MY_set_take_back_mark(UF_UNDO_visible, NULL, &s_run.preview_mark)) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, RIB_STIFFENER_BODY_DIALOG, &s_record, STATE_FILE, NULL);
    dialog.defaults = stiffener_defaults;
    dialog.open = stiffener_open;
    dialog.ok = stiffener_ok;
    dialog.back = stiffener_back;
    dialog.cancel = stiffener_back;
    dialog.items = kItems;
    dialog.item_count = COUNT(kItems);
    dialog.save_when = MY_DIALOG_SAVE_ON_OK;
    /* OK writes the record itself, with the catalogue's failure text. */
    dialog.state_file = NULL;
    MY_dialog_run(&dialog);
  }
  // Stands outside the dialog branch because the faces may have been picked even though the mark
  // could not be set. It has to come before UF_terminate, while UF_free can still be used.
  if (s_run.faces) UF_free(s_run.faces);
  s_run.faces = NULL, s_run.face_count = 0;
  UF_terminate();
}
