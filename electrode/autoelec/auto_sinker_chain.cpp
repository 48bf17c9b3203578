// The automatic electrode's smart chain: from one picked face the chain
// grows over the neighbours that continue the cavity (valleys and smooth
// hollows) and stops at its rim, at convex fillets and at flat faces that
// continue a flat or convex face.
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "auto_sinker_wizard.h"
#include "elec_base_module.h"
#include "geomlib.h"
#include "my_func.h"
#include "planlib.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_mtx.h"

int ask_share_edge_mid_point(tag_t edge, double point[3]) {
  int type = 0;
  double p1[3], p2[3];
  int vertices = 0;
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) == 0 && type == UF_MODL_LINEAR_EDGE &&
      UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) == 0 && vertices == 2) {
    for (int a = 0; a < 3; ++a) point[a] = (p1[a] + p2[a]) / 2;
    return 1;
  }
  double tolerance = 1.05;
  int n = 0;
  double *points = NULL;
  for (;;) {
    tolerance -= 0.2;
    if (tolerance < 0.01) tolerance = 0.01;
    if (points != NULL) UF_free(points);
    points = NULL;
    n = 0;
    UF_CALL(UF_MODL_ask_curve_points(edge, tolerance, 0, 0, &n, &points));
    if (n > 2 || tolerance <= 0.01) break;
  }
  if (n <= 0 || points == NULL) {
    if (points != NULL) UF_free(points);
    return 0;
  }
  int index = tolerance <= 0.01 ? 1 : n <= 2 ? 1 : n == 3 ? 2 : n / 2;
  memcpy(point, &points[3 * (index - 1)], 3 * sizeof(double));
  UF_free(points);
  return 1;
}

int ask_shared_edge_angle(tag_t face1, tag_t face2, double *angle) {
  *angle = 360;
  uf_list_p_t edges = NULL;
  if (UF_CALL(UF_MODL_ask_shared_edges(face1, face2, &edges)) != 0) return 1;
  // an edge that cannot be read is no face pair without an edge (360: they
  // would be taken as not meeting)
  int n = 0;
  if (UF_CALL(UF_MODL_ask_list_count(edges, &n)) != 0) {
    UF_MODL_delete_list(&edges);
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) != 0) {
      UF_MODL_delete_list(&edges);
      return 0;
    }
    double point[3], n1[3], n2[3], r1, r2;
    if (!ask_share_edge_mid_point(edge, point)) continue;
    if (!ask_face_radii_at_point(face1, point, n1, &r1, &r2) || !ask_face_radii_at_point(face2, point, n2, &r1, &r2))
      continue;
    int kind = 0;
    double measured = 0;
    int ok = calc_face_pair_edge_angle(face1, face2, point, n1, n2, &kind, &measured);
    UF_MODL_delete_list(&edges);
    if (!ok) return 0;
    *angle = measured;
    return 1;
  }
  UF_MODL_delete_list(&edges);
  return 1;
}

/* The sign of N . unit(Q - P): -1 when Q lies on the normal's side by more
   than 0.001, +1 when behind it, 0 when level. */
static int probe_side(const double p[3], const double n[3], const double q[3]) {
  double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, u[3], magnitude = 0;
  if (UF_VEC3_unitize(d, 0.0001, &magnitude, u) != 0 || magnitude == 0) return 0;
  double dot = n[0] * u[0] + n[1] * u[1] + n[2] * u[2];
  if (fabs(dot) <= 0.001) return 0;
  return dot > 0 ? -1 : 1;
}

static int face_point(tag_t face, double u, double v, double point[3], double normal[3]) {
  double param[2] = {u, v}, du[3], dv[3], d2u[3], d2v[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, du, dv, d2u, d2v, normal, radii)) == 0;
}

int ask_face_bend_side(tag_t face) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type == UF_MODL_PLANAR_FACE) return 1;
  if (type == UF_MODL_TOROIDAL_FACE) {
    double point[3], dir[3], box[6], radius, rad_data;
    int norm_dir = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) return 1;
    return norm_dir == 1 ? 1 : -1;
  }
  double uv[4], p[3], n[3];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 1;
  double um = (uv[0] + uv[1]) / 2, vm = (uv[2] + uv[3]) / 2;
  if (!face_point(face, um, vm, p, n)) return 1;
  double q1[3], q2[3], scratch[3];
  if (type == UF_MODL_PARAMETRIC_FACE) {
    double a1[3], a2[3], b1[3], b2[3], centre[3], rv = 0, ru = 0;
    if (!face_point(face, um, uv[2], a1, scratch) || !face_point(face, um, uv[3], a2, scratch) ||
        !face_point(face, uv[0], vm, b1, scratch) || !face_point(face, uv[1], vm, b2, scratch))
      return 1;
    if (!MY_circle_from_3_points(p, a1, a2, centre, &rv) || !MY_circle_from_3_points(p, b1, b2, centre, &ru)) return 1;
    memcpy(q1, ru > rv ? a1 : b1, sizeof q1);
    memcpy(q2, ru > rv ? a2 : b2, sizeof q2);
  } else {
    if (!face_point(face, uv[0], uv[2], q1, scratch) || !face_point(face, uv[1], uv[3], q2, scratch)) return 1;
  }
  int side = probe_side(p, n, q1);
  if (side == 0) side = probe_side(p, n, q2);
  return side == 0 ? 1 : side;
}

static int chain_has(const tag_t *chain, int count, tag_t face) {
  for (int i = 0; i < count; ++i)
    if (chain[i] == face) return 1;
  return 0;
}

/* Whether the neighbour joins the chain from the face. */
static int neighbour_joins(tag_t face, int face_hollow, tag_t neighbour) {
  double angle = 0;
  if (!ask_shared_edge_angle(face, neighbour, &angle)) return 0;
  if (fabs(angle - 180) > 0.5) return angle < 180;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(neighbour, &type)) != 0) return 0;
  if (type == UF_MODL_PLANAR_FACE) return face_hollow;
  return ask_face_bend_side(neighbour) == -1;
}

static int face_is_hollow(tag_t face) {
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) return 0;
  return type != UF_MODL_PLANAR_FACE && ask_face_bend_side(face) == -1;
}

/* One level of the walk: a face, its neighbours and the next to look at. */
typedef struct chain_frame {
  tag_t face;
  int hollow;
  uf_list_p_t neighbours;
  int count;
  int next;
} chain_frame;

/* Depth first from the seed, without recursion: a joining face is appended
   and its neighbours are walked before the next neighbour of the face it
   joined from. */
int sel_adjac_face_18(tag_t seed, tag_t **chain, int *count) {
  int depth = 0, capacity = 16, ok = 1;
  chain_frame *stack = (chain_frame *)malloc(capacity * sizeof(chain_frame));
  if (stack == NULL) {
    asw_message("sel_adjac_face_18_01:");
    return 0;
  }
  memset(&stack[0], 0, sizeof stack[0]);
  stack[0].face = seed;
  stack[0].hollow = face_is_hollow(seed);
  if (UF_CALL(UF_MODL_ask_adjac_faces(seed, &stack[0].neighbours)) == 0)
    UF_CALL(UF_MODL_ask_list_count(stack[0].neighbours, &stack[0].count));
  depth = 1;
  while (depth > 0 && ok) {
    chain_frame *top = &stack[depth - 1];
    if (top->next >= top->count) {
      if (top->neighbours != NULL) UF_MODL_delete_list(&top->neighbours);
      --depth;
      continue;
    }
    tag_t neighbour = NULL_TAG;
    // reported, as a neighbour list that cannot be read: the chain stops
    // short there and the listing says why
    if (UF_CALL(UF_MODL_ask_list_item(top->neighbours, top->next++, &neighbour)) != 0) continue;
    if (chain_has(*chain, *count, neighbour) || !neighbour_joins(top->face, top->hollow, neighbour)) continue;
    int error = 0;
    tag_t *grown = (tag_t *)UF_reallocate_memory(*chain, (*count + 1) * sizeof(tag_t), &error);
    if (grown == NULL || error != 0) {
      asw_message("sel_adjac_face_18_01:");
      ok = 0;
      break;
    }
    *chain = grown;
    (*chain)[(*count)++] = neighbour;
    if (depth == capacity) {
      chain_frame *bigger = (chain_frame *)realloc(stack, 2 * capacity * sizeof(chain_frame));
      if (bigger == NULL) {
        asw_message("sel_adjac_face_18_01:");
        ok = 0;
        break;
      }
      stack = bigger;
      capacity *= 2;
    }
    chain_frame *frame = &stack[depth++];
    memset(frame, 0, sizeof *frame);
    frame->face = neighbour;
    frame->hollow = face_is_hollow(neighbour);
    if (UF_CALL(UF_MODL_ask_adjac_faces(neighbour, &frame->neighbours)) == 0)
      UF_CALL(UF_MODL_ask_list_count(frame->neighbours, &frame->count));
  }
  for (int i = 0; i < depth; ++i)
    if (stack[i].neighbours != NULL) UF_MODL_delete_list(&stack[i].neighbours);
  free(stack);
  return ok;
}
