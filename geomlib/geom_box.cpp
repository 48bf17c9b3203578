// Extents of edges, faces and solids in absolute coordinates: a ladder of
// methods from the host's own box to the exact distance method.
#include <stdlib.h>

#include "geom_internal.h"
#include "kx_geom.h"

#define SRC GEOM_SRC_FUNC

/* How far beyond the start box the distance planes stand. */
static const double kPlaneOffset = 1000.0;

// --- the read record ------------------------------------------------------

// A box is measured for a caller: every read the box makes is reported under
// the caller's source and line (the listing names the command that asked),
// and counted with the run's failed calls. A box that met a failed read (or
// measured nothing) lacks a contribution, so the routine fails and writes
// the empty box rather than a smaller one.
typedef struct box_read {
  const char *source;
  int line;
  int failures_before;   // the run's count when the reads were last settled
  int lost;              // a read failed that the box needed
} box_read;

static box_read box_read_for(const char *source, int line) {
  box_read rd = {source ? source : SRC, line, MY_reported_call_failures(), 0};
  return rd;
}

// Takes the failures reported since the last settling as lost reads.
static void settle_reads(box_read *rd) {
  if (MY_reported_call_failures() != rd->failures_before) rd->lost = 1;
  rd->failures_before = MY_reported_call_failures();
}

// A tidy-up after reads that came back whole (a list deleted, scratch
// curves removed): its failure is reported and counted with the run's, but
// the box lacks nothing by it.
static void forgive_tidy_up(box_read *rd) {
  rd->failures_before = MY_reported_call_failures();
}

// The edges or faces of a body or face as a list read whole: a list read
// that failed (the library's reader then gives none) loses the box; the
// list's deletion failing afterwards loses nothing.
typedef int (*list_reader)(const char *, tag_t, tag_t **);
static int read_list(box_read *rd, list_reader reader, tag_t object, tag_t **tags) {
  settle_reads(rd);
  int n = reader(rd->source, object, tags);
  if (n > 0)
    forgive_tidy_up(rd);
  else
    settle_reads(rd);
  return n;
}

static int box_call(box_read *rd, const char *call, int code) {
  return report_uf_call_error(rd->source, rd->line, call, code);
}
#define BOX_CALL(rd, call) box_call((rd), #call, (call))

static void write_empty_box(double min[3], double max[3]) {
  for (int i = 0; i < 3; i++) min[i] = max[i] = 0.0;
}

// The routine's end: the box when it was measured whole, else 0 and the
// empty box.
static int finish_box(box_read *rd, const geom_box_acc *acc, double min[3], double max[3]) {
  settle_reads(rd);
  if (!acc->have || rd->lost) {
    write_empty_box(min, max);
    return 0;
  }
  geom_acc_write(acc, min, max);
  return 1;
}

// --- checks ---------------------------------------------------------------

// Null and kind check with the routine's two messages; subtype -1 accepts
// any object of the solid type.
static int check_object(box_read *rd, tag_t object, int subtype, const char *null_msg,
                        const char *kind_msg) {
  int type = 0, sub = 0;
  if (object == NULL_TAG) {
    geom_show(null_msg);
    return 0;
  }
  if (BOX_CALL(rd, UF_OBJ_ask_type_and_subtype(object, &type, &sub)) != 0) return 0;
  if (type != GEOM_SOLID_TYPE || (subtype >= 0 && sub != subtype)) {
    geom_show(kind_msg);
    return 0;
  }
  return 1;
}

static int check_solid(box_read *rd, tag_t solid, const char *null_msg, const char *kind_msg) {
  int body_type = 0;
  if (!check_object(rd, solid, GEOM_BODY_SUBTYPE, null_msg, kind_msg)) return 0;
  if (BOX_CALL(rd, UF_MODL_ask_body_type(solid, &body_type)) != 0) return 0;
  if (body_type != GEOM_SOLID_BODY) {
    geom_show(kind_msg);
    return 0;
  }
  return 1;
}

// --- contributions --------------------------------------------------------

static void add_host_box(box_read *rd, geom_box_acc *acc, tag_t object) {
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (BOX_CALL(rd, UF_MODL_ask_bounding_box(object, box)) == 0) geom_acc_box(acc, box, box + 3);
}

// Vertex count of the edge; -1 when it cannot be read (reported).
static int edge_verts(box_read *rd, tag_t edge, double p[3], double q[3]) {
  int count = 0;
  if (BOX_CALL(rd, UF_MODL_ask_edge_verts(edge, p, q, &count)) != 0) return -1;
  return count;
}

// Vertices of an edge with one or two; returns the vertex count (-1 when
// they cannot be read).
static int add_edge_verts(box_read *rd, geom_box_acc *acc, tag_t edge) {
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  int count = edge_verts(rd, edge, p, q);
  if (count >= 1) geom_acc_point(acc, p);
  if (count >= 2) geom_acc_point(acc, q);
  return count;
}

// Chord points of a closed edge (tolerance 0.02).
static void add_chord_points(box_read *rd, geom_box_acc *acc, tag_t edge, double chord_tol) {
  int n = 0;
  double *pts = NULL;
  if (BOX_CALL(rd, UF_MODL_ask_curve_points(edge, chord_tol, 0.0, 0.0, &n, &pts)) == 0) {
    for (int i = 0; i < n; i++) geom_acc_point(acc, pts + 3 * i);
  }
  UF_free(pts);
}

// Points along a curved edge by step length, halving the step while the
// host refuses one and the step is still worth it. A refusal is reported
// like any failed read, so the box fails even when a finer step answered:
// its points would not be the ones a clean measure takes.
static void add_step_points(box_read *rd, geom_box_acc *acc, tag_t edge, const double p[3],
                            const double q[3]) {
  double step = MY_point_dist(p, q) / 2.0;
  while (step > 0.03) {
    int n = 0;
    double *pts = NULL;
    if (BOX_CALL(rd, UF_MODL_ask_curve_points(edge, 0.0, 0.0, step, &n, &pts)) == 0) {
      for (int i = 0; i < n; i++) geom_acc_point(acc, pts + 3 * i);
      UF_free(pts);
      return;
    }
    UF_free(pts);
    step /= 2.0;
  }
}

// Isocline curves of a non-planar face in three directions.
static void add_isoclines(box_read *rd, geom_box_acc *acc, tag_t face) {
  static const double dirs[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  if (geom_face_type(rd->source, face) == GEOM_PLANAR_FACE) return;
  for (int d = 0; d < 3; d++) {
    double dir[3] = {dirs[d][0], dirs[d][1], dirs[d][2]};
    tag_t *curves = NULL;
    int n = 0;
    if (BOX_CALL(rd, UF_MODL_create_isocline_curves(face, dir, 0.0, 0.005, &curves, &n)) != 0) {
      UF_free(curves);
      continue;
    }
    for (int i = 0; i < n; i++) add_host_box(rd, acc, curves[i]);
    if (n > 0) {
      int *statuses = (int *)calloc((size_t)n, sizeof(int));
      // A scratch curve left behind would be saved with the part: say so.
      settle_reads(rd);
      BOX_CALL(rd, UF_OBJ_delete_array_of_objects(n, curves, statuses));
      forgive_tidy_up(rd);
      free(statuses);
    }
    UF_free(curves);
  }
}

// Isocline contribution of edges: vertices, or the edge's box when it has none.
static void add_iso_edges(box_read *rd, geom_box_acc *acc, const tag_t *edges, int n) {
  for (int i = 0; i < n; i++) {
    if (add_edge_verts(rd, acc, edges[i]) == 0) add_host_box(rd, acc, edges[i]);
  }
}

// --- the ladder -----------------------------------------------------------

int MY_edge_box_verts_at(const char *source, int line, tag_t edge, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  geom_box_acc acc;
  geom_acc_init(&acc);
  int type = 0;
  if (!check_object(&rd, edge, GEOM_EDGE_SUBTYPE, "edge is null tag, err! ( MY_edge_box_verts)",
                    " err! edge is not solid type( MY_edge_box_verts )") ||
      BOX_CALL(&rd, UF_MODL_ask_edge_type(edge, &type)) != 0)
    return finish_box(&rd, &acc, min, max);
  if (type == GEOM_LINEAR_EDGE)
    add_edge_verts(&rd, &acc, edge);
  else
    add_host_box(&rd, &acc, edge);
  return finish_box(&rd, &acc, min, max);
}

int MY_face_box_at(const char *source, int line, tag_t face, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (check_object(&rd, face, -1, "you post face is null ", "you post face is not body_type "))
    add_host_box(&rd, &acc, face);
  return finish_box(&rd, &acc, min, max);
}

int MY_obj_box_at(const char *source, int line, tag_t object, double min[3], double max[3]) {
  return MY_face_box_at(source, line, object, min, max);
}

static int edge_box_union(box_read *rd, tag_t *edges, int n, double min[3], double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  for (int i = 0; i < n; i++) add_host_box(rd, &acc, edges[i]);
  geom_free_tags(edges);
  return finish_box(rd, &acc, min, max);
}

static int face_box_edge_box(box_read *rd, tag_t face, double min[3], double max[3]) {
  if (!check_object(rd, face, GEOM_FACE_SUBTYPE, "you post face is null ", "you post face is not body_type ")) {
    write_empty_box(min, max);
    return 0;
  }
  tag_t *edges = NULL;
  int n = read_list(rd, geom_face_edges, face, &edges);
  return edge_box_union(rd, edges, n, min, max);
}

int MY_face_box_edge_box_at(const char *source, int line, tag_t face, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return face_box_edge_box(&rd, face, min, max);
}

static int solid_box_edge_box(box_read *rd, tag_t solid, double min[3], double max[3]) {
  if (!check_solid(rd, solid, "err! solid is null tag.  ( MY_solid_box_edge_box )",
                   " err! solid is not solid type. ( MY_solid_box_edge_box )")) {
    write_empty_box(min, max);
    return 0;
  }
  tag_t *edges = NULL;
  int n = read_list(rd, geom_body_edges, solid, &edges);
  return edge_box_union(rd, edges, n, min, max);
}

int MY_solid_box_edge_box_at(const char *source, int line, tag_t solid, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return solid_box_edge_box(&rd, solid, min, max);
}

int MY_face_box_edge_at(const char *source, int line, tag_t face, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_object(&rd, face, GEOM_FACE_SUBTYPE, "face is null tag, err! ( MY_face_box_edge )",
                    " err! face is not solid face. ( MY_face_box_edge )"))
    return finish_box(&rd, &acc, min, max);
  tag_t *edges = NULL;
  int n = read_list(&rd, geom_face_edges, face, &edges);
  for (int i = 0; i < n; i++) {
    if (add_edge_verts(&rd, &acc, edges[i]) == 0) add_chord_points(&rd, &acc, edges[i], 0.02);
  }
  geom_free_tags(edges);
  return finish_box(&rd, &acc, min, max);
}

// One edge of the solid's edge box: its vertices, and points along it when
// it is curved (chord points for a closed one, step points for an open one).
static void add_solid_edge(box_read *rd, geom_box_acc *acc, tag_t edge) {
  int type = 0;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  int count = edge_verts(rd, edge, p, q);
  if (count < 0 || BOX_CALL(rd, UF_MODL_ask_edge_type(edge, &type)) != 0) return;
  if (count >= 1) geom_acc_point(acc, p);
  if (count >= 2) geom_acc_point(acc, q);
  if (type == GEOM_LINEAR_EDGE) return;
  if (count == 0)
    add_chord_points(rd, acc, edge, 0.02);
  else if (count == 2)
    add_step_points(rd, acc, edge, p, q);
}

int MY_solid_box_edge_at(const char *source, int line, tag_t solid, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_solid(&rd, solid, "err! solid is null tag.  ( MY_solid_box_edge )",
                   " err! solid is not solid type. ( MY_solid_box_edge )"))
    return finish_box(&rd, &acc, min, max);
  tag_t *edges = NULL;
  int n = read_list(&rd, geom_body_edges, solid, &edges);
  for (int i = 0; i < n; i++) add_solid_edge(&rd, &acc, edges[i]);
  geom_free_tags(edges);
  return finish_box(&rd, &acc, min, max);
}

static int face_box_iso(box_read *rd, tag_t face, double min[3], double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_object(rd, face, GEOM_FACE_SUBTYPE, "err! face is null tag.  ( MY_face_box_iso )",
                    " err! face is not face type. ( MY_face_box_iso )"))
    return finish_box(rd, &acc, min, max);
  tag_t *edges = NULL;
  int n = read_list(rd, geom_face_edges, face, &edges);
  add_iso_edges(rd, &acc, edges, n);
  geom_free_tags(edges);
  add_isoclines(rd, &acc, face);
  return finish_box(rd, &acc, min, max);
}

int MY_face_box_iso_at(const char *source, int line, tag_t face, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return face_box_iso(&rd, face, min, max);
}

static int solid_box_iso(box_read *rd, tag_t solid, double min[3], double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_solid(rd, solid, "err! solid is null solid tag.  ( MY_solid_box_iso )",
                   " err! solid is not solid type. ( MY_solid_box_iso )"))
    return finish_box(rd, &acc, min, max);
  tag_t *edges = NULL;
  int n = read_list(rd, geom_body_edges, solid, &edges);
  add_iso_edges(rd, &acc, edges, n);
  geom_free_tags(edges);
  tag_t *faces = NULL;
  int nf = read_list(rd, geom_body_faces, solid, &faces);
  for (int i = 0; i < nf; i++) add_isoclines(rd, &acc, faces[i]);
  geom_free_tags(faces);
  return finish_box(rd, &acc, min, max);
}

int MY_solid_box_iso_at(const char *source, int line, tag_t solid, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return solid_box_iso(&rd, solid, min, max);
}

// --- distance method ------------------------------------------------------

// Distance from the object to a plane through origin with the normal. The
// host answers for a plane that is no object: six such questions per box
// leave no scratch planes (and spend no tags) in the part.
// A distance the host cannot give is reported: the box then comes from the
// fallback method, which need not give the same sides.
static int plane_distance(box_read *rd, tag_t object, const double origin[3], const double normal[3],
                          double *dist) {
  return BOX_CALL(rd, kx_ask_plane_distance(object, origin, normal, dist)) == 0;
}

// One side of the box, 0..5 = min x, max x, min y, max y, min z, max z.
static int measure_side(box_read *rd, tag_t object, int side, double min[3], double max[3]) {
  int axis = side / 2, is_max = side % 2;
  double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, dist = 0.0;
  origin[axis] = is_max ? max[axis] + kPlaneOffset : min[axis] - kPlaneOffset;
  normal[axis] = is_max ? -1.0 : 1.0;
  if (!plane_distance(rd, object, origin, normal, &dist)) return 0;
  if (is_max)
    max[axis] = origin[axis] - dist;
  else
    min[axis] = origin[axis] + dist;
  return 1;
}

typedef int (*box_read_fn)(box_read *, tag_t, double *, double *);

static int dist_method(box_read *rd, tag_t object, box_read_fn start, box_read_fn fallback,
                       const char *start_msg, double min[3], double max[3]) {
  if (!start(rd, object, min, max)) {
    geom_show(start_msg);
    return 0;
  }
  for (int side = 0; side < 6; side++) {
    if (!measure_side(rd, object, side, min, max)) {
      // The distance's failure is reported and counted with the run's; the
      // fallback box is measured whole or not at all on its own count.
      box_read again = box_read_for(rd->source, rd->line);
      if (fallback(&again, object, min, max)) return 1;
      geom_show("Ask dist err");
      return 0;
    }
  }
  return 1;
}

static int face_box_dist_method(box_read *rd, tag_t face, double min[3], double max[3]) {
  if (face == NULL_TAG) {
    geom_show("err! face is null tag.  ( MY_face_box_dist_method )");
    write_empty_box(min, max);
    return 0;
  }
  return dist_method(rd, face, face_box_edge_box, face_box_iso, "Err! MY_face_box_edge_box", min, max);
}

int MY_face_box_dist_method_at(const char *source, int line, tag_t face, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return face_box_dist_method(&rd, face, min, max);
}

static int solid_box_dist_method(box_read *rd, tag_t solid, double min[3], double max[3]) {
  if (solid == NULL_TAG) {
    geom_show("err! solid is null tag.  ( MY_solid_box_dist_method )");
    write_empty_box(min, max);
    return 0;
  }
  return dist_method(rd, solid, solid_box_edge_box, solid_box_iso, "Err! MY_solid_box_edge_box", min, max);
}

int MY_solid_box_dist_method_at(const char *source, int line, tag_t solid, double min[3], double max[3]) {
  box_read rd = box_read_for(source, line);
  return solid_box_dist_method(&rd, solid, min, max);
}

int MY_solid_box_max_faces_at(const char *source, int line, tag_t solid, double min[3], double max[3],
                              char highlight) {
  box_read rd = box_read_for(source, line);
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_solid(&rd, solid, "err! solid is null tag.  ( MY_solid_box_max_faces )",
                   " err! solid is not solid type. ( MY_solid_box_max_faces )"))
    return finish_box(&rd, &acc, min, max);
  tag_t *faces = NULL;
  int n = read_list(&rd, geom_body_faces, solid, &faces);
  int ok = 1;
  for (int i = 0; i < n && ok; i++) {
    int found = 0;
    // a mark that could not be looked up (reported) would leave its face out
    if (BOX_CALL(&rd, UF_ATTR_find_attribute(faces[i], UF_ATTR_string, "IS_BOX_MAX_FACE", &found)) != 0) {
      rd.lost = 1;
      break;
    }
    if (found == 0) continue;
    if (highlight) UF_DISP_set_highlight(faces[i], 1);
    double fmin[3], fmax[3];
    box_read face_rd = box_read_for(rd.source, rd.line);
    ok = face_box_dist_method(&face_rd, faces[i], fmin, fmax);
    if (ok) geom_acc_box(&acc, fmin, fmax);
  }
  geom_free_tags(faces);
  if (!ok) acc.have = 0;
  // A distance met on the way that fell back is reported; the box stands.
  rd.failures_before = MY_reported_call_failures();
  return finish_box(&rd, &acc, min, max);
}

// --- lists ----------------------------------------------------------------

static int check_list(box_read *rd, const tag_t *solids, int count) {
  for (int i = 0; i < count; i++) {
    int type = 0, sub = 0, body_type = 0;
    if (solids[i] == NULL_TAG) {
      geom_show("you post solid is null ");
      return 0;
    }
    if (BOX_CALL(rd, UF_OBJ_ask_type_and_subtype(solids[i], &type, &sub)) != 0) return 0;
    if (type != GEOM_SOLID_TYPE || sub != GEOM_BODY_SUBTYPE) {
      geom_show("you post solid is not body_type ");
      return 0;
    }
    if (BOX_CALL(rd, UF_MODL_ask_body_type(solids[i], &body_type)) != 0) return 0;
    if (body_type != GEOM_SOLID_BODY) {
      geom_show("you post solid is not MODL_SOLID ");
      return 0;
    }
  }
  return 1;
}

static int list_box(box_read *rd, const tag_t *solids, int count, box_read_fn each, double min[3],
                    double max[3]) {
  geom_box_acc acc;
  geom_acc_init(&acc);
  if (!check_list(rd, solids, count)) {
    write_empty_box(min, max);
    return 0;
  }
  for (int i = 0; i < count; i++) {
    double smin[3], smax[3];
    box_read each_rd = box_read_for(rd->source, rd->line);
    if (!each(&each_rd, solids[i], smin, smax)) {
      write_empty_box(min, max);
      return 0;
    }
    geom_acc_box(&acc, smin, smax);
  }
  if (!acc.have) {
    write_empty_box(min, max);
    return 0;
  }
  geom_acc_write(&acc, min, max);
  return 1;
}

static int solid_box_edge(box_read *rd, tag_t solid, double min[3], double max[3]) {
  return MY_solid_box_edge_at(rd->source, rd->line, solid, min, max);
}

int MY_solid_list_box_dist_at(const char *source, int line, const tag_t *solids, int count, double min[3],
                              double max[3]) {
  box_read rd = box_read_for(source, line);
  return list_box(&rd, solids, count, solid_box_dist_method, min, max);
}

int MY_solid_list_box_edge_at(const char *source, int line, const tag_t *solids, int count, double min[3],
                              double max[3]) {
  box_read rd = box_read_for(source, line);
  return list_box(&rd, solids, count, solid_box_edge, min, max);
}

// --- one side -------------------------------------------------------------

int MY_box_side_min_dist_at(const char *source, int line, tag_t object, int dir, double min[3],
                            double max[3]) {
  box_read rd = box_read_for(source, line);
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
  if (!measure_side(&rd, object, side, tmin, tmax)) {
    geom_show("查询最小的距离错误!");
    return 0;
  }
  for (int i = 0; i < 3; i++) {
    min[i] = tmin[i];
    max[i] = tmax[i];
  }
  return 1;
}

// --- plain forms ------------------------------------------------------------

// The routines under their plain names, for callers that choose a box
// method by pointer: their reads are reported under this library's name.
#define PLAIN_BOX(name)                                                        \
  int(name)(tag_t object, double min[3], double max[3]) {                      \
    return name##_at(SRC, __LINE__, object, min, max);                         \
  }
PLAIN_BOX(MY_edge_box_verts)
PLAIN_BOX(MY_face_box)
PLAIN_BOX(MY_obj_box)
PLAIN_BOX(MY_face_box_edge_box)
PLAIN_BOX(MY_face_box_edge)
PLAIN_BOX(MY_face_box_iso)
PLAIN_BOX(MY_face_box_dist_method)
PLAIN_BOX(MY_solid_box_edge_box)
PLAIN_BOX(MY_solid_box_edge)
PLAIN_BOX(MY_solid_box_iso)
PLAIN_BOX(MY_solid_box_dist_method)

int(MY_solid_box_max_faces)(tag_t solid, double min[3], double max[3], char highlight) {
  return MY_solid_box_max_faces_at(SRC, __LINE__, solid, min, max, highlight);
}
int(MY_solid_list_box_dist)(const tag_t *solids, int count, double min[3], double max[3]) {
  return MY_solid_list_box_dist_at(SRC, __LINE__, solids, count, min, max);
}
int(MY_solid_list_box_edge)(const tag_t *solids, int count, double min[3], double max[3]) {
  return MY_solid_list_box_edge_at(SRC, __LINE__, solids, count, min, max);
}
int(MY_box_side_min_dist)(tag_t object, int dir, double min[3], double max[3]) {
  return MY_box_side_min_dist_at(SRC, __LINE__, object, dir, min, max);
}
