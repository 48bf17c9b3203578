// Extents of edges, faces and solids in absolute coordinates: a ladder of
// methods from the host's own box to the exact distance method.
#include <stdlib.h>

#include "geom_internal.h"
#include "kx_geom.h"

#define SRC GEOM_SRC_FUNC

/* How far beyond the start box the distance planes stand. */
static const double kPlaneOffset = 1000.0;

// --- checks ---------------------------------------------------------------

// Null and kind check with the routine's two messages; subtype -1 accepts
// any object of the solid type.
static int check_object(tag_t object, int subtype, const char *null_msg, const char *kind_msg) {
  int type = 0, sub = 0;
  if (object == NULL_TAG) {
    geom_show(null_msg);
    return 0;
  }
  GEOM_CALL(SRC, UF_OBJ_ask_type_and_subtype(object, &type, &sub));
  if (type != GEOM_SOLID_TYPE || (subtype >= 0 && sub != subtype)) {
    geom_show(kind_msg);
    return 0;
  }
  return 1;
}

static int check_solid(tag_t solid, const char *null_msg, const char *kind_msg) {
  int body_type = 0;
  if (!check_object(solid, GEOM_BODY_SUBTYPE, null_msg, kind_msg)) return 0;
  GEOM_CALL(SRC, UF_MODL_ask_body_type(solid, &body_type));
  if (body_type != GEOM_SOLID_BODY) {
    geom_show(kind_msg);
    return 0;
  }
  return 1;
}

// --- contributions --------------------------------------------------------

static void add_host_box(geom_box_acc *acc, tag_t object) {
  double box[6] = {0, 0, 0, 0, 0, 0};
  GEOM_CALL(SRC, UF_MODL_ask_bounding_box(object, box));
  geom_acc_box(acc, box, box + 3);
}

static int edge_verts(tag_t edge, double p[3], double q[3]) {
  int count = 0;
  GEOM_CALL(SRC, UF_MODL_ask_edge_verts(edge, p, q, &count));
  return count;
}

// Vertices of an edge with one or two; returns the vertex count.
static int add_edge_verts(geom_box_acc *acc, tag_t edge) {
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  int count = edge_verts(edge, p, q);
  if (count >= 1) geom_acc_point(acc, p);
  if (count >= 2) geom_acc_point(acc, q);
  return count;
}

// Chord points of a closed edge (tolerance 0.02); a failure adds nothing.
static void add_chord_points(geom_box_acc *acc, tag_t edge, double chord_tol) {
  int n = 0;
  double *pts = NULL;
  if (GEOM_CALL(SRC, UF_MODL_ask_curve_points(edge, chord_tol, 0.0, 0.0, &n, &pts)) == 0) {
    for (int i = 0; i < n; i++) geom_acc_point(acc, pts + 3 * i);
  }
  UF_free(pts);
}

// Points along a curved edge by step length, halving the step until the
// host answers or the step is no longer worth it.
static void add_step_points(geom_box_acc *acc, tag_t edge, const double p[3], const double q[3]) {
  double step = MY_point_dist(p, q) / 2.0;
  while (step > 0.03) {
    int n = 0;
    double *pts = NULL;
    if (UF_MODL_ask_curve_points(edge, 0.0, 0.0, step, &n, &pts) == 0) {
      for (int i = 0; i < n; i++) geom_acc_point(acc, pts + 3 * i);
      UF_free(pts);
      return;
    }
    UF_free(pts);
    step /= 2.0;
  }
}

// Isocline curves of a non-planar face in three directions.
static void add_isoclines(geom_box_acc *acc, tag_t face) {
  static const double dirs[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  if (geom_face_type(SRC, face) == GEOM_PLANAR_FACE) return;
  for (int d = 0; d < 3; d++) {
    double dir[3] = {dirs[d][0], dirs[d][1], dirs[d][2]};
    tag_t *curves = NULL;
    int n = 0;
    if (UF_MODL_create_isocline_curves(face, dir, 0.0, 0.005, &curves, &n) != 0) {
      UF_free(curves);
      continue;
    }
    for (int i = 0; i < n; i++) add_host_box(acc, curves[i]);
    if (n > 0) {
      int *statuses = (int *)calloc((size_t)n, sizeof(int));
      // A scratch curve left behind would be saved with the part: say so.
      GEOM_CALL(SRC, UF_OBJ_delete_array_of_objects(n, curves, statuses));
      free(statuses);
    }
    UF_free(curves);
  }
}

// Isocline contribution of edges: vertices, or the edge's box when it has none.
static void add_iso_edges(geom_box_acc *acc, const tag_t *edges, int n) {
  for (int i = 0; i < n; i++) {
    if (add_edge_verts(acc, edges[i]) == 0) add_host_box(acc, edges[i]);
  }
}

// --- the ladder -----------------------------------------------------------

int MY_edge_box_verts(tag_t edge, double min[3], double max[3]) {
  int type = 0;
  if (!check_object(edge, GEOM_EDGE_SUBTYPE, "edge is null tag, err! ( MY_edge_box_verts)",
                    " err! edge is not solid type( MY_edge_box_verts )"))
    return 0;
  GEOM_CALL(SRC, UF_MODL_ask_edge_type(edge, &type));
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (type == GEOM_LINEAR_EDGE) {
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    edge_verts(edge, p, q);
    geom_acc_point(&acc, p);
    geom_acc_point(&acc, q);
  } else {
    add_host_box(&acc, edge);
  }
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_face_box(tag_t face, double min[3], double max[3]) {
  if (!check_object(face, -1, "you post face is null ", "you post face is not body_type ")) return 0;
  geom_box_acc acc;
  geom_acc_init(&acc);
  add_host_box(&acc, face);
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_obj_box(tag_t object, double min[3], double max[3]) {
  return MY_face_box(object, min, max);
}

static int edge_box_union(tag_t *edges, int n, double min[3], double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < n; i++) add_host_box(&acc, edges[i]);
  geom_free_tags(edges);
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_face_box_edge_box(tag_t face, double min[3], double max[3]) {
  if (!check_object(face, GEOM_FACE_SUBTYPE, "you post face is null ", "you post face is not body_type "))
    return 0;
  tag_t *edges = NULL;
  int n = geom_face_edges(SRC, face, &edges);
  return edge_box_union(edges, n, min, max);
}

int MY_solid_box_edge_box(tag_t solid, double min[3], double max[3]) {
  if (!check_solid(solid, "err! solid is null tag.  ( MY_solid_box_edge_box )",
                   " err! solid is not solid type. ( MY_solid_box_edge_box )"))
    return 0;
  tag_t *edges = NULL;
  int n = geom_body_edges(SRC, solid, &edges);
  return edge_box_union(edges, n, min, max);
}

int MY_face_box_edge(tag_t face, double min[3], double max[3]) {
  if (!check_object(face, GEOM_FACE_SUBTYPE, "face is null tag, err! ( MY_face_box_edge )",
                    " err! face is not solid face. ( MY_face_box_edge )"))
    return 0;
  tag_t *edges = NULL;
  int n = geom_face_edges(SRC, face, &edges);
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < n; i++) {
    if (add_edge_verts(&acc, edges[i]) == 0) add_chord_points(&acc, edges[i], 0.02);
  }
  geom_free_tags(edges);
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_solid_box_edge(tag_t solid, double min[3], double max[3]) {
  if (!check_solid(solid, "err! solid is null tag.  ( MY_solid_box_edge )",
                   " err! solid is not solid type. ( MY_solid_box_edge )"))
    return 0;
  tag_t *edges = NULL;
  int n = geom_body_edges(SRC, solid, &edges);
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < n; i++) {
    int type = 0;
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    int count = edge_verts(edges[i], p, q);
    GEOM_CALL(SRC, UF_MODL_ask_edge_type(edges[i], &type));
    if (count >= 1) geom_acc_point(&acc, p);
    if (count >= 2) geom_acc_point(&acc, q);
    if (type == GEOM_LINEAR_EDGE) continue;
    if (count == 0)
      add_chord_points(&acc, edges[i], 0.02);
    else if (count == 2)
      add_step_points(&acc, edges[i], p, q);
  }
  geom_free_tags(edges);
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_face_box_iso(tag_t face, double min[3], double max[3]) {
  if (!check_object(face, GEOM_FACE_SUBTYPE, "err! face is null tag.  ( MY_face_box_iso )",
                    " err! face is not face type. ( MY_face_box_iso )"))
    return 0;
  tag_t *edges = NULL;
  int n = geom_face_edges(SRC, face, &edges);
  geom_box_acc acc;
  geom_acc_init(&acc);
  add_iso_edges(&acc, edges, n);
  geom_free_tags(edges);
  add_isoclines(&acc, face);
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_solid_box_iso(tag_t solid, double min[3], double max[3]) {
  if (!check_solid(solid, "err! solid is null solid tag.  ( MY_solid_box_iso )",
                   " err! solid is not solid type. ( MY_solid_box_iso )"))
    return 0;
  tag_t *edges = NULL;
  int n = geom_body_edges(SRC, solid, &edges);
  geom_box_acc acc;
  geom_acc_init(&acc);
  add_iso_edges(&acc, edges, n);
  geom_free_tags(edges);
  tag_t *faces = NULL;
  int nf = geom_body_faces(SRC, solid, &faces);
  for (int i = 0; i < nf; i++) add_isoclines(&acc, faces[i]);
  geom_free_tags(faces);
  geom_acc_write(&acc, min, max);
  return 1;
}

// --- distance method ------------------------------------------------------

// Distance from the object to a plane through origin with the normal. The
// host answers for a plane that is no object: six such questions per box
// leave no scratch planes (and spend no tags) in the part.
// A distance the host cannot give is reported: the box then comes from the
// fallback method, which need not give the same sides.
static int plane_distance(tag_t object, const double origin[3], const double normal[3], double *dist) {
  return GEOM_CALL("geom_box", kx_ask_plane_distance(object, origin, normal, dist)) == 0;
}

// One side of the box, 0..5 = min x, max x, min y, max y, min z, max z.
static int measure_side(tag_t object, int side, double min[3], double max[3]) {
  int axis = side / 2, is_max = side % 2;
  double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, dist = 0.0;
  origin[axis] = is_max ? max[axis] + kPlaneOffset : min[axis] - kPlaneOffset;
  normal[axis] = is_max ? -1.0 : 1.0;
  if (!plane_distance(object, origin, normal, &dist)) return 0;
  if (is_max)
    max[axis] = origin[axis] - dist;
  else
    min[axis] = origin[axis] + dist;
  return 1;
}

typedef int (*box_fn)(tag_t, double *, double *);

static int dist_method(tag_t object, box_fn start, box_fn fallback, const char *start_msg,
                       double min[3], double max[3]) {
  if (!start(object, min, max)) {
    geom_show(start_msg);
    return 0;
  }
  for (int side = 0; side < 6; side++) {
    if (!measure_side(object, side, min, max)) {
      if (fallback(object, min, max)) return 1;
      geom_show("Ask dist err");
      return 0;
    }
  }
  return 1;
}

int MY_face_box_dist_method(tag_t face, double min[3], double max[3]) {
  if (face == NULL_TAG) {
    geom_show("err! face is null tag.  ( MY_face_box_dist_method )");
    return 0;
  }
  return dist_method(face, MY_face_box_edge_box, MY_face_box_iso, "Err! MY_face_box_edge_box", min, max);
}

int MY_solid_box_dist_method(tag_t solid, double min[3], double max[3]) {
  if (solid == NULL_TAG) {
    geom_show("err! solid is null tag.  ( MY_solid_box_dist_method )");
    return 0;
  }
  return dist_method(solid, MY_solid_box_edge_box, MY_solid_box_iso, "Err! MY_solid_box_edge_box", min, max);
}

int MY_solid_box_max_faces(tag_t solid, double min[3], double max[3], char highlight) {
  if (!check_solid(solid, "err! solid is null tag.  ( MY_solid_box_max_faces )",
                   " err! solid is not solid type. ( MY_solid_box_max_faces )"))
    return 0;
  tag_t *faces = NULL;
  int n = geom_body_faces(SRC, solid, &faces);
  geom_box_acc acc;
  geom_acc_init(&acc);
  int ok = 1;
  for (int i = 0; i < n && ok; i++) {
    int found = 0;
    UF_ATTR_find_attribute(faces[i], UF_ATTR_string, "IS_BOX_MAX_FACE", &found);
    if (found == 0) continue;
    if (highlight) UF_DISP_set_highlight(faces[i], 1);
    double fmin[3], fmax[3];
    if (!MY_face_box_dist_method(faces[i], fmin, fmax)) {
      ok = 0;
      break;
    }
    geom_acc_box(&acc, fmin, fmax);
  }
  geom_free_tags(faces);
  if (!ok || !acc.have) return 0;
  geom_acc_write(&acc, min, max);
  return 1;
}

// --- lists ----------------------------------------------------------------

static int check_list(const tag_t *solids, int count) {
  for (int i = 0; i < count; i++) {
    int type = 0, sub = 0, body_type = 0;
    if (solids[i] == NULL_TAG) {
      geom_show("you post solid is null ");
      return 0;
    }
    GEOM_CALL(SRC, UF_OBJ_ask_type_and_subtype(solids[i], &type, &sub));
    if (type != GEOM_SOLID_TYPE || sub != GEOM_BODY_SUBTYPE) {
      geom_show("you post solid is not body_type ");
      return 0;
    }
    GEOM_CALL(SRC, UF_MODL_ask_body_type(solids[i], &body_type));
    if (body_type != GEOM_SOLID_BODY) {
      geom_show("you post solid is not MODL_SOLID ");
      return 0;
    }
  }
  return 1;
}

static int list_box(const tag_t *solids, int count, box_fn each, double min[3], double max[3]) {
  if (!check_list(solids, count)) return 0;
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < count; i++) {
    double smin[3], smax[3];
    if (!each(solids[i], smin, smax)) return 0;
    geom_acc_box(&acc, smin, smax);
  }
  geom_acc_write(&acc, min, max);
  return 1;
}

int MY_solid_list_box_dist(const tag_t *solids, int count, double min[3], double max[3]) {
  return list_box(solids, count, MY_solid_box_dist_method, min, max);
}

int MY_solid_list_box_edge(const tag_t *solids, int count, double min[3], double max[3]) {
  return list_box(solids, count, MY_solid_box_edge, min, max);
}

// --- one side -------------------------------------------------------------

int MY_box_side_min_dist(tag_t object, int dir, double min[3], double max[3]) {
  // The side that faces against the direction: minimum side for +Z, +X and
  // the +Y code (-2), maximum side for the others.
  int side;
  switch (dir) {
    case 1: side = 4; break;
    case -1: side = 5; break;
    case 3: side = 0; break;
    case -3: side = 1; break;
    case 2: side = 3; break;
    case -2: side = 2; break;
    default: return 0;
  }
  double tmin[3] = {min[0], min[1], min[2]}, tmax[3] = {max[0], max[1], max[2]};
  if (!measure_side(object, side, tmin, tmax)) {
    geom_show("查询最小的距离错误!");
    return 0;
  }
  for (int i = 0; i < 3; i++) {
    min[i] = tmin[i];
    max[i] = tmax[i];
  }
  return 1;
}
