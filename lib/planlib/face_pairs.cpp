/* How two faces of an electrode meet (tangent, inside or outside corner,
   with which radii), distances between edges and edge loops, and the gaps
   between the raised features on a planar face. */
#define UF_CALL_SOURCE "anay_face"
#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "planlib.h"
#include "geomlib.h"
#include "plan_lists.h"

#include "planlib_limits.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"

// Classifies how two electrode faces meet and measures the gaps between raised features on a face.
// A pair relation starts from face data and a reference radius, samples shared edges, settles
// tangent ones by radius and bulge and others by probing along both faces, then fills in radii and
// aligned flags. The gap side takes a face's hole loops, keeps the raised ones and stores their
// sorted nearest distances in a record the caller releases with free_face_loop_list. The
// configured reference radius is held in statics after the first successful read.
static const double kDegPerRad = 57.29577951308235;

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
static void cross3(const double a[3], const double b[3], double c[3])
{
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}
// The host answers in radians with both angles; the smaller one is used, so the result runs from 0
// to 180 degrees.
static double angle_deg(const double a[3], const double b[3])
{
  double small = 0, large = 0, va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]};
  if (UF_CALL(UF_MODL_ask_vector_angle(va, vb, &small, &large)) != 0) return 0;
  return small * kDegPerRad;
}

int plan_ref_tool_radius(double caller_radius, double *radius)
{
  static int s_read = 0;
  static double s_type = 0, s_fixed_dia = 0;
  // Both values are stored together and marked read after both succeed, so a failed read is tried
  // again at the next call.
  if (!s_read) {
    double type = 0, dia = 0;
    if (!MY_read_config_value_strict("calc_area_face_ref_tool_dia_type:", &type, PLAN_CONFIG, -PLAN_CODE_LIMIT,
                                     PLAN_CODE_LIMIT) ||
        !MY_read_config_value_strict("calc_area_face_fixed_ref_tool_dia:", &dia, PLAN_CONFIG, PLAN_TOOL_DIA_MIN,
                                     PLAN_SIZE_MAX))
      return 0;
    s_type = type, s_fixed_dia = dia, s_read = 1;
  }
  double r = caller_radius;
  // The caller's radius holds when the type is 0 and it exceeds 0.05; otherwise half the fixed
  // diameter is taken. A result under 0.1 then becomes 3.5, so a caller's 0.08 ends as 3.5 too.
  if (s_type != 0 || caller_radius <= 0.05) r = s_fixed_dia / 2;
  if (r < 0.1) r = 3.5;
  *radius = r;
  return 1;
}

/* What the face data says of a face, for its radius and bulge. */
typedef struct face_facts {
  int type;
  int norm_dir;
  double dir[3];
  double radius;
  double rad_data;
} face_facts;

static int ask_face_facts(tag_t face, face_facts *f)
{
  double p[3], box[6];
  return UF_CALL(UF_MODL_ask_face_data(face, &f->type, p, f->dir, box, &f->radius, &f->rad_data, &f->norm_dir)) == 0;
}

/* The bulge of a face in a pair: the shape test for a B-surface, else the
   normal flag of a curved face. */
static int pair_bulge(tag_t face, const face_facts *f)
{
  if (f->type == UF_MODL_PARAMETRIC_FACE) return ask_face_bulge_sign(face);
  return f->type != UF_MODL_PLANAR_FACE && f->norm_dir == -1 ? -1 : 1;
}

/* The working radius: 0 for a plane; the minor radius of a torus, else the
   face's radius, else the smaller principal radius at the sample point; a
   cone its smallest radius where it has one. */
static double working_radius(tag_t face, const face_facts *f, double r_at_point)
{
  if (f->type == UF_MODL_PLANAR_FACE) return 0;
  double r = f->type != UF_MODL_CONICAL_FACE && f->rad_data != 0 ? f->rad_data : f->radius != 0 ? f->radius : r_at_point;
  if (f->type == UF_MODL_CONICAL_FACE) {
    double m = 0;
    r = ask_face_min_radius(face, &m) ? m : (f->radius != 0 ? f->radius : r_at_point);
  }
  // The sign is dropped because callers compare this with a positive reference radius and take 0
  // to mean a plane.
  return fabs(r);
}

// Measures the angle between two faces across their edge at a point. Kind 1 is an angle under 180,
// kind 2 one over 180 and kind 0 a flat passage. It answers 0 when a probe cannot be projected or
// when a face's direction away from the edge is not unique.
int calc_face_pair_edge_angle(tag_t face_1, tag_t face_2, const double point[3], const double n1[3],
                              const double n2[3], int *kind, double *angle)
{
  *kind = -1;
  *angle = 0;
  double d = dot3(n1, n2);
  double a12 = angle_deg(n1, n2);
  if (d >= 0 && a12 <= 0.1) *kind = 0, *angle = 180;
  else if (MY_equal_in_tol(-1, d, 0.01)) {
    *kind = 2, *angle = 185;
    // Normals within about 8 degrees of opposite (a product of -0.99 or less) take the fixed 185
    // and skip the probes, so the pair is reported as kind 2.
    return 1;
  }
  double c[3], t[3];
  cross3(n1, n2, c);
  /* Tangent faces have no edge direction to probe across: they stay at
     180 (kind 0), answered 1; other parallel normals cannot be told. */
  if (sqrt(dot3(c, c)) < 1e-12) return *kind == 0;
  // t runs along the edge. Crossing it with a face's normal, in either order, gives the two
  // opposite directions that lie in that face square to the edge.
  unitize_vec3(c, t);
  /* The direction along each face away from the edge: the one of the two
     candidates whose probe lands inside the face. */
  double vw[2][3];
  const tag_t faces[2] = {face_1, face_2};
  const double *ns[2] = {n1, n2};
  for (int k = 0; k < 2; k++) {
    double cand[2][3];
    cross3(ns[k], t, cand[0]);
    cross3(t, ns[k], cand[1]);
    int found = 0;
    for (int j = 0; j < 2; j++) {
      unitize_vec3(cand[j], cand[j]);
      double probe[3], on[3];
      // The step of 0.1 and the 0.05 test below belong together: a probe that stays on the face
      // ends about 0.1 from the edge, one that falls back ends near 0. A shorter step could fail
      // the test on a good face.
      for (int i = 0; i < 3; i++) probe[i] = point[i] + 0.1 * cand[j][i];
      if (!project_point_to_face(faces[k], probe, on)) return 0;
      int status = 0;
      if (UF_CALL(UF_MODL_ask_point_containment(on, faces[k], &status)) != 0) continue;
      /* A probe off the face lands back on the edge it started from: only a
         probe that stays away from the edge runs along the face. */
      if ((status == 1 || status == 3) && MY_point_dist(on, point) > 0.05) {
        // Both directions landing on the face leave no way to tell which side it lies on, so the
        // answer is 0 rather than a guess.
        if (found) return 0;
        found = 1;
        for (int i = 0; i < 3; i++) vw[k][i] = cand[j][i];
      }
    }
    if (!found) return 0;
  }
  double a = angle_deg(vw[0], vw[1]);
  // The angle between the two directions cannot exceed 180, so its side comes from whether face 1
  // runs toward the normal of face 2. A floor running along (1,0,0) to a wall with normal (1,0,0)
  // gives 1, an inside corner of 90. A floor running along (-1,0,0) gives -1, an outside corner of
  // 270.
  double vn2 = dot3(vw[0], n2);
  if (MY_equal_in_tol(0, a, 0.05) || MY_equal_in_tol(180, a, 0.05)) *kind = 0, *angle = 180;
  else if (MY_equal_in_tol(90, a, 0.05)) {
    if (vn2 > 0) *kind = 1, *angle = 90;
    else *kind = 2, *angle = 270;
  } else {
    *angle = vn2 > 0 ? a : 360 - a;
    *kind = *angle < 180 ? 1 : *angle > 180 ? 2 : 0;
  }
  return 1;
}

/* The sampled state of one edge of a pair. */
typedef struct edge_sample {
  double point[3];
  double n1[3], n2[3];
  double r1, r2;          /* smaller principal radii there */
} edge_sample;

// Succeeds when the point and the normals and radii of both faces there are all found. The
// relation over shared edges skips an edge that fails, while the one-edge relation gives up.
static int sample_edge(tag_t edge, tag_t f1, tag_t f2, edge_sample *s)
{
  double big = 0;
  if (!ask_edge_sample_point(edge, s->point)) return 0;
  if (!ask_face_radii_at_point(f1, s->point, s->n1, &s->r1, &big)) return 0;
  if (!ask_face_radii_at_point(f2, s->point, s->n2, &s->r2, &big)) return 0;
  return 1;
}

static int is_tangent(const edge_sample *s) { return dot3(s->n1, s->n2) >= 0 && angle_deg(s->n1, s->n2) <= 2; }

/* Radii, major radii and aligned flags of the pair (steps shared by the
   pair relation and the one-edge relation). */
static void fill_pair_radii(tag_t f1, tag_t f2, const face_facts *a, const face_facts *b, double r1_at, double r2_at,
                            const double *direction, face_pair_record *pair)
{
  pair->radius_1 = working_radius(f1, a, r1_at);
  pair->radius_2 = working_radius(f2, b, r2_at);
  // The major radius is kept for a torus alone; a cylinder or sphere leaves 0 here and has its
  // radius in the working radius.
  pair->major_radius_1 = a->type == UF_MODL_TOROIDAL_FACE && a->radius != 0 ? a->radius : 0;
  pair->major_radius_2 = b->type == UF_MODL_TOROIDAL_FACE && b->radius != 0 ? b->radius : 0;
  char al1 = direction ? (char)is_fillet_aligned_along(a->type, a->dir, direction) : 0;
  char al2 = direction ? (char)is_fillet_aligned_along(b->type, b->dir, direction) : 0;
  /* A blend without its own radius data stands as its neighbour does. */
  pair->aligned_1 = al1 || (a->type == UF_MODL_BLENDING_FACE && a->rad_data == 0 && al2);
  pair->aligned_2 = al2 || (b->type == UF_MODL_BLENDING_FACE && b->rad_data == 0 && al1);
}

/* What both pair relations start from: the reference radius, the face data
   of both faces and their bulges. 0 when any cannot be had. */
static int start_pair(tag_t face_1, tag_t face_2, double tool_radius, face_pair_record *pair, double *r,
                      face_facts *a, face_facts *b)
{
  if (!plan_ref_tool_radius(tool_radius, r)) return 0;
  if (!ask_face_facts(face_1, a) || !ask_face_facts(face_2, b)) return 0;
  // Bulges are set before any edge is looked at, so the pair holds them even when the relation
  // itself later answers 0.
  pair->bulge_1 = pair_bulge(face_1, a);
  pair->bulge_2 = pair_bulge(face_2, b);
  return 1;
}

/* The unit vector of a direction code, NULL for a code outside +-1..3 (no
   face then stands aligned to it). */
static const double *code_vector_or_null(int direction, double v[3])
{
  return direction_code_vector(direction, v) ? v : NULL;
}

int anay_face_pair_relation(tag_t face_1, tag_t face_2, double tool_radius, int direction, face_pair_record *pair,
                            int *relation, double *angle)
{
  double v[3];
  return anay_face_pair_relation_along(face_1, face_2, tool_radius, code_vector_or_null(direction, v), pair, relation,
                                       angle);
}

// Judges the pair over its shared edges. An answer of 0 covers both failed face data and a tangent
// edge that needs no attention; the radii and aligned flags are then not filled in. An answer of 1
// with FACE_REL_NONE means the pair was read but shows no relation.
int anay_face_pair_relation_along(tag_t face_1, tag_t face_2, double tool_radius, const double *direction,
                                  face_pair_record *pair, int *relation, double *angle)
{
  *relation = FACE_REL_NONE;
  *angle = 0;
  double r = 0;
  face_facts a, b;
  if (!start_pair(face_1, face_2, tool_radius, pair, &r, &a, &b)) return 0;
  std::vector<tag_t> edges = plan_shared_edges(face_1, face_2);
  if (edges.size() > PLAN_SHARED_EDGE_MAX) edges.resize(PLAN_SHARED_EDGE_MAX);
  int sampled = 0, tangent = 0, tangent_concave = 0;
  edge_sample last;
  tag_t last_edge = NULL_TAG;
  double r1_at = 0, r2_at = 0;
  for (tag_t e : edges) {
    edge_sample s;
    // An edge that cannot be sampled is passed over but still counts in n below, so it keeps the
    // pair from being called tangent.
    if (!sample_edge(e, face_1, face_2, &s)) continue;
    sampled++;
    // The last sampled edge stands for the pair: its point and normals feed the angle probe and
    // its radii the record.
    last = s, last_edge = e, r1_at = s.r1, r2_at = s.r2;
    if (!is_tangent(&s)) continue;
    double w1 = working_radius(face_1, &a, s.r1), w2 = working_radius(face_2, &b, s.r2);
    // Each face must be a plane (0) or at least as round as the reference radius. With r at 3.5, a
    // plane running into a radius of 5 ends here, while a radius of 2 is counted.
    if ((w1 == 0 || w1 >= r) && (w2 == 0 || w2 >= r)) return 0;   /* a harmless transition */
    tangent++;
    if (pair->bulge_1 == -1 || pair->bulge_2 == -1) tangent_concave++;
  }
  int n = (int)edges.size();
  // The tangent relation needs each shared edge to be tangent and one of the faces to have bulge
  // -1. When tangent and sharp edges are mixed, the angle probe decides.
  if (tangent_concave == n) *relation = FACE_REL_TANGENT, *angle = 180;
  else if (tangent == n || sampled == 0) *relation = FACE_REL_NONE, *angle = 0;
  else {
    int kind = -1;
    if (!calc_face_pair_edge_angle(face_1, face_2, last.point, last.n1, last.n2, &kind, angle)) return 0;
    // Kinds 1 and 2 are stored unchanged as the relation, so the corner values of the relation
    // constants must keep these numbers.
    if (kind == 1 || kind == 2) *relation = kind;
    else *relation = FACE_REL_NONE, *angle = 0;
  }
  (void)last_edge;
  fill_pair_radii(face_1, face_2, &a, &b, r1_at, r2_at, direction, pair);
  return 1;
}

int anay_edge_face_pair_relation(tag_t face_1, tag_t face_2, double tool_radius, int direction, face_pair_record *pair,
                                 int *relation, double *angle, tag_t edge)
{
  double v[3];
  return anay_edge_face_pair_relation_along(face_1, face_2, tool_radius, code_vector_or_null(direction, v), pair,
                                            relation, angle, edge);
}

// The same judgement for one given edge. With no other edge to fall back on, a failed sample
// answers 0; a tangent edge between two faces of bulge 1 answers 1 with FACE_REL_NONE.
int anay_edge_face_pair_relation_along(tag_t face_1, tag_t face_2, double tool_radius, const double *direction,
                                       face_pair_record *pair, int *relation, double *angle, tag_t edge)
{
  *relation = FACE_REL_NONE;
  *angle = 0;
  double r = 0;
  face_facts a, b;
  if (!start_pair(face_1, face_2, tool_radius, pair, &r, &a, &b)) return 0;
  edge_sample s;
  if (!sample_edge(edge, face_1, face_2, &s)) return 0;
  if (is_tangent(&s)) {
    double w1 = working_radius(face_1, &a, s.r1), w2 = working_radius(face_2, &b, s.r2);
    if ((w1 == 0 || w1 >= r) && (w2 == 0 || w2 >= r)) return 0;
    if (pair->bulge_1 == -1 || pair->bulge_2 == -1) *relation = FACE_REL_TANGENT, *angle = 180;
  } else {
    int kind = -1;
    if (!calc_face_pair_edge_angle(face_1, face_2, s.point, s.n1, s.n2, &kind, angle)) return 0;
    if (kind == 1 || kind == 2) *relation = kind;
    else *relation = FACE_REL_NONE, *angle = 0;
  }
  fill_pair_radii(face_1, face_2, &a, &b, s.r1, s.r2, direction, pair);
  return 1;
}

int ask_face_radius_record(int direction, face_record *rec)
{
  double v[3];
  return ask_face_radius_record_along(code_vector_or_null(direction, v), rec);
}

// The caller sets face_tag beforehand. The radius is sampled at the face's centre rather than on
// an edge, and 0 can come back with the bulge already written.
int ask_face_radius_record_along(const double *direction, face_record *rec)
{
  face_facts f;
  if (!ask_face_facts(rec->face_tag, &f)) return 0;
  // The shape test is used for each type of face here, whereas pair_bulge keeps it for B-surfaces
  // and reads the normal flag of the others.
  rec->bulge = ask_face_bulge_sign(rec->face_tag);
  double c[3], n[3], rmin = 0, rmax = 0;
  if (!ask_face_centre_normal(rec->face_tag, c, n)) return 0;
  if (!ask_face_radii_at_point(rec->face_tag, c, n, &rmin, &rmax)) return 0;
  rec->radius = working_radius(rec->face_tag, &f, rmin);
  rec->major_radius = f.type == UF_MODL_TOROIDAL_FACE && f.radius != 0 ? f.radius : 0;
  rec->aligned = direction ? (char)is_fillet_aligned_along(f.type, f.dir, direction) : 0;
  return 1;
}

/* The points that stand for an edge in distance tests: the vertices of a
   straight edge, else its chord points at the tolerance. */
static std::vector<double> edge_points(tag_t edge, double tolerance)
{
  std::vector<double> out;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) == 0 && type == UF_MODL_LINEAR_EDGE) {
    double a[3], b[3];
    int n = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) == 0 && n == 2) return {a[0], a[1], a[2], b[0], b[1], b[2]};
  }
  int n = 0;
  double *pts = NULL;
  // A failed request gives an empty list, which the distance loops pass over without comparing
  // anything.
  if (UF_MODL_ask_curve_points(edge, tolerance, 0, 0, &n, &pts) != 0) return out;
  out.assign(pts, pts + 3 * n);
  UF_free(pts);
  return out;
}

// Compares sample points pair by pair, so the result is a distance between points of the edges. If
// either edge has no points the distance stays 1e30 and the answer is still 1.
int get_two_edge_min_dist_with_curve_poin(tag_t edge_1, tag_t edge_2, double *dist)
{
  std::vector<double> a = edge_points(edge_1, 0.015), b = edge_points(edge_2, 0.015);
  double best = 1e30;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    for (size_t j = 0; j + 2 < b.size(); j += 3) {
      double d = MY_point_dist(&a[i], &b[j]);
      if (d < best) best = d;
    }
  *dist = best;
  return 1;
}

int ask_edge_lists_min_dist(const tag_t *edges_1, int count_1, const tag_t *edges_2, int count_2, double *dist)
{
  *dist = 10000;
  // An empty list is no failure: the distance stays at 10000 and the answer is 1.
  if (count_1 <= 0 || count_2 <= 0) return 1;
  double best = 1e30;
  for (int i = 0; i < count_1; i++)
    for (int j = 0; j < count_2; j++) {
      double d = 0;
      if (!get_two_edge_min_dist_with_curve_poin(edges_1[i], edges_2[j], &d)) return 0;
      if (d < best) best = d;
    }
  *dist = best;
  return 1;
}

// Tells whether the feature inside a hole loop stands above the face. It takes the face's normal
// at the loop's first point and measures how high the edges of the neighbouring faces reach along
// it.
int confirm_is_tu_loo(tag_t face, const tag_t *loop_edges, int count)
{
  if (count <= 0) return 0;
  /* One chord tolerance for the whole call, lowered before each request. */
  double tolerance = 1.0;
  auto closed_edge_points = [&](tag_t e) {
    std::vector<double> out;
    while (out.empty()) {
      // The lambda lowers the shared tolerance, starting at 0.98, and retries with finer chords
      // while no points come back. Later edges continue from where it stopped; once it falls below
      // 0.02 the list stays empty.
      tolerance -= 0.02;
      if (tolerance < 0.02) break;
      int n = 0;
      double *pts = NULL;
      if (UF_MODL_ask_curve_points(e, tolerance, 0, 0, &n, &pts) == 0) {
        out.assign(pts, pts + 3 * n);
        UF_free(pts);
      }
    }
    return out;
  };
  auto points_of = [&](tag_t e) {
    double a[3], b[3];
    int n = 0;
    // A closed edge such as a full circle has no vertices and needs chord points instead.
    if (UF_CALL(UF_MODL_ask_edge_verts(e, a, b, &n)) == 0 && n > 0) {
      std::vector<double> out(a, a + 3);
      if (n == 2) out.insert(out.end(), b, b + 3);
      return out;
    }
    return closed_edge_points(e);
  };
  std::vector<double> first = points_of(loop_edges[0]);
  if (first.size() < 3) return 0;
  double p0[3] = {first[0], first[1], first[2]}, n[3], r1 = 0, r2 = 0;
  if (!ask_face_radii_at_point(face, p0, n, &r1, &r2)) return 0;
  for (int k = 0; k < count; k++) {
    for (tag_t g : plan_edge_faces(loop_edges[k])) {
      if (g == face) continue;
      uf_list_p_t l = NULL;
      if (UF_CALL(UF_MODL_ask_face_edges(g, &l)) != 0) continue;
      for (tag_t e : plan_take_list(l)) {
        // The loop edge lies on the face itself and tells nothing about height, so the neighbour's
        // other edges are examined.
        if (e == loop_edges[k]) continue;
        std::vector<double> pts = points_of(e);
        for (size_t i = 0; i + 2 < pts.size(); i += 3) {
          double d[3] = {pts[i] - p0[0], pts[i + 1] - p0[1], pts[i + 2] - p0[2]};
          double h = dot3(n, d);
          // The first point more than 0.05 off the face decides. On a boss 12 high, a side edge
          // gives heights 0 and 12: the 0 is passed over and the 12 answers 1. A pocket gives a
          // negative height and answers 0.
          if (h > 0.05) return 1;
          if (h < -0.05) return 0;
        }
      }
    }
  }
  return 0;
}

void free_face_loop_list(face_loop_record **head)
{
  while (*head) {
    face_loop_record *next = (*head)->next;
    free((*head)->boss_gaps);
    free(*head);
    *head = next;
  }
}

// With at most one hole loop it answers 1 and leaves the record NULL; with several loops but fewer
// than two raised ones it answers 0, also with NULL. Callers should therefore test the record, as
// anay_elec_plane_face_loops does, to learn whether there are gaps.
int analysis_face_loo(tag_t face, face_loop_record **rec)
{
  *rec = NULL;
  std::vector<plan_loop> loops = plan_face_loops(face);
  // These pointers refer to elements of loops, which must not be resized while they are in use.
  std::vector<const plan_loop *> inner;
  for (const plan_loop &l : loops)
    if (l.type == UF_MODL_LOOP_HOLE) inner.push_back(&l);
  if (inner.size() <= 1) return 1;
  std::vector<const plan_loop *> raised;
  for (const plan_loop *l : inner)
    if (confirm_is_tu_loo(face, l->edges.data(), (int)l->edges.size())) raised.push_back(l);
  if (raised.size() <= 1) return 0;
  std::vector<double> gaps;
  for (size_t k = 0; k < raised.size(); k++) {
    double best = 1e30;
    for (size_t j = 0; j < raised.size(); j++) {
      if (j == k) continue;
      double d = 0;
      if (!ask_edge_lists_min_dist(raised[k]->edges.data(), (int)raised[k]->edges.size(), raised[j]->edges.data(),
                                   (int)raised[j]->edges.size(), &d))
        return 0;
      best = std::min(best, d);
    }
    // Each raised loop contributes the distance to its nearest neighbour, so a gap can appear
    // twice. Three bosses in a row with gaps of 2 and 5 give 2, 2, 5 after sorting.
    gaps.push_back(best);
  }
  std::sort(gaps.begin(), gaps.end());
  face_loop_record *r = (face_loop_record *)calloc(1, sizeof *r);
  // malloc is required here because free_face_loop_list releases the gaps and the record with
  // free.
  double *g = (double *)malloc(gaps.size() * sizeof *g);
  if (r == NULL || g == NULL) {
    free(r);
    free(g);
    MY_show_catalogue_text("analysis_face_loo_01:", PLAN_CATALOGUE);
    return 0;
  }
  std::copy(gaps.begin(), gaps.end(), g);
  r->loop_face = face;
  r->boss_count = (int)gaps.size();
  r->boss_gaps = g;
  *rec = r;
  return 1;
}
