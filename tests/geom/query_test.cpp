// Queries on small solids with known answers: extents, face types and
// normals (reversed faces too), topology, distances, containment, mass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "kx_geom.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_trns.h"
#include "uf_undo.h"

namespace {

using kxfix::block;
using kxfix::face_facing;

// Lengths, coordinates and matched radii are compared to this absolute tolerance. Tests that need
// a looser or tighter bound write their own number.
constexpr double kTol = 1e-6;

// The check is an EXPECT because the function returns a value, and an ASSERT may stand only in a
// function returning void. After a failed call the test therefore runs on with whatever b holds,
// which is NULL_TAG if nothing was written.
tag_t feat_body(tag_t feat) {
  tag_t b = NULL_TAG;
  EXPECT_EQ(UF_MODL_ask_feat_body(feat, &b), 0);
  return b;
}

// The last argument is the diameter, passed to the modeller as text. The "%f" format keeps six
// decimals, so a diameter finer than 1e-6 would be rounded. For example, centre 1 with diameter 6
// spans -2 to 4 on each axis.
tag_t sphere(double x, double y, double z, double d) {
  double c[3] = {x, y, z};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%f", d);
  tag_t f;
  EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, c, buf, &f), 0);
  return feat_body(f);
}

// A block turned 45 degrees about Z through the origin.
tag_t turned_block() {
  tag_t b = block(0, 0, 0, 10, 10, 10);
  // These routines take their inputs by address, the angle and the flags too, so each value needs
  // a variable of its own.
  double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, deg = 45, m[12];
  int st = -1, n = 1, move = 1, layer = 0, trace = 2;
  uf5945(origin, axis, &deg, m, &st);
  EXPECT_EQ(st, 0);
  // With the flag at 1 the block is transformed in place: no array for copies is passed, and the
  // tag returned below is the one that went in. The mirror test further down passes 2 and receives
  // a new tag.
  uf5947(m, &b, &n, &move, &layer, &trace, nullptr, nullptr, &st);
  EXPECT_EQ(st, 0);
  return b;
}

// A sheet through points with a free-form surface: an extruded spline.
tag_t freeform_sheet() {
  // The zero fill matters because z is never set below: the four points, and so the spline, lie in
  // the plane z = 0.
  UF_CURVE_pt_slope_crvatr_t pts[4] = {};
  double xy[4][2] = {{0, 0}, {10, 5}, {20, -3}, {30, 0}};
  for (int i = 0; i < 4; ++i) {
    pts[i].point[0] = xy[i][0];
    pts[i].point[1] = xy[i][1];
    pts[i].slope_type = pts[i].crvatr_type = -1;
  }
  tag_t spline;
  EXPECT_EQ(UF_CURVE_create_spline_thru_pts(3, 0, 4, pts, nullptr, 1, &spline), 0);
  // The height of 7 comes back as the upper z limit that the free-form box test expects.
  return kxfix::extruded_up(spline, 7);
}

// Limits are listed as minimum x, y, z and then maximum x, y, z. The shape is held as a function,
// not as a tag, so that it can be built after the session has been reset for its own case.
struct BoxCase {
  const char* what;
  std::function<tag_t()> make;
  double box[6];
  double tol;
};

TEST(Extents, BoxesAreExactForEveryKindOfShape) {
  // This is the diagonal of the 10 by 10 base. Turned by 45 degrees about the origin, corner (10,
  // 0) lands at (7.07, 7.07), (0, 10) at (-7.07, 7.07) and (10, 10) at (0, 14.14), so x runs over
  // plus and minus half the diagonal and y from 0 to all of it.
  const double r2 = 10 * std::sqrt(2.0);
  // The downward cylinder has diameter 4 about (5, 5), giving 3 to 7 in x and y, and its height of
  // 10 runs from z 0 to -10. The face case shows that a single face is boxed too, with no
  // thickness in z.
  const BoxCase cases[] = {
      {"block", [] { return block(1, 2, 3, 4, 5, 6); }, {1, 2, 3, 5, 7, 9}, kTol},
      {"cylinder along -Z", [] { return kxfix::cylinder(5, 5, 0, 4, 10, -1); }, {3, 3, -10, 7, 7, 0}, kTol},
      {"sphere", [] { return sphere(1, 1, 1, 6); }, {-2, -2, -2, 4, 4, 4}, kTol},
      {"turned block", turned_block, {-r2 / 2, 0, 0, r2 / 2, r2, 10}, 1e-6},
      {"top face of a block", [] { return face_facing(block(0, 0, 0, 3, 4, 5), 0, 0, 1); }, {0, 0, 5, 3, 4, 5}, kTol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset must come before make, since the shape has to be built in the session in which it
    // is then measured.
    kxtest::fresh_session();
    tag_t t = c.make();
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(t, box), 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], c.tol) << "index " << i;
  }
}

// The surface bulges between its defining points, so the expected y limits can't be read from the
// point table. They are measured on the sheet's edges and then compared with the box.
TEST(Extents, FreeFormBoxHugsTheSurface) {
  kxtest::fresh_session();
  tag_t sheet = freeform_sheet();
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(sheet, box), 0);
  // The spline's extremes from a dense walk along the bottom edge.
  double lo = 1e9, hi = -1e9;
  // The walk takes in the whole edge list. The sheet is extruded straight up, so its upper edge
  // and its sides bring no y value that the bottom edge lacks.
  for (tag_t e : kxfix::edges_of(sheet)) {
    int np = 0;
    double* pts = nullptr;
    // The two zeros leave the chord and angle limits unused, and 0.01 bounds the step. The nearest
    // sample is then within half a step of an extreme, and on a gentle curve the height lost there
    // is on the order of 0.005 squared, well inside the 1e-4 allowed below.
    ASSERT_EQ(UF_MODL_ask_curve_points(e, 0, 0, 0.01, &np, &pts), 0);
    for (int i = 0; i < np; ++i) {
      // Points are packed as x, y, z triples, so 3 * i + 1 picks the y of point i.
      lo = std::min(lo, pts[3 * i + 1]);
      hi = std::max(hi, pts[3 * i + 1]);
    }
    // The call allocates the point array and the caller must release it, once for each edge
    // walked.
    UF_free(pts);
  }
  EXPECT_LT(lo, -1.0);   // the curve does swing below its points
  EXPECT_NEAR(box[1], lo, 1e-4);
  EXPECT_NEAR(box[4], hi, 1e-4);
  EXPECT_NEAR(box[0], 0, 1e-6);
  EXPECT_NEAR(box[3], 30, 1e-6);
  EXPECT_NEAR(box[5], 7, 1e-6);
}

TEST(Extents, ArcCurveBoxIsTheArcNotItsCircle) {
  kxtest::fresh_session();
  // Clearing the structure puts the centre at the origin and leaves the matrix tag null. The
  // expected box shows the arc lying flat in z = 0.
  UF_CURVE_arc_t a{};
  a.radius = 5;
  a.start_angle = 0;
  a.end_angle = M_PI / 2;
  tag_t arc;
  ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(arc, box), 0);
  // The quarter arc runs from (5, 0) to (0, 5), so its box starts at 0. A box taken from the whole
  // circle would start at -5 in x and y.
  const double want[6] = {0, 0, 0, 5, 5, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], want[i], 1e-6);
}

// The middle of a face's parameters: point and outward normal.
void mid_props(tag_t face, double pt[3], double n[3]) {
  // The range comes back as u minimum, u maximum, v minimum, v maximum, hence the pairing of 0
  // with 1 and 2 with 3 below. The middle of the range may fall in a hole of a trimmed face; for a
  // planar face this does no harm, as the normal is the same all over its plane.
  double uv[4], param[2];
  ASSERT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
  param[0] = (uv[0] + uv[1]) / 2;
  param[1] = (uv[2] + uv[3]) / 2;
  ASSERT_EQ(UF_MODL_ask_face_props(face, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr), 0);
}

TEST(Faces, TypeDataAndNormalsOfABossAndAHole) {
  kxtest::fresh_session();
  // A plate with a round boss on top and a round hole through it.
  tag_t plate = block(0, 0, 0, 40, 40, 10);
  tag_t boss = kxfix::cylinder(10, 10, 10, 8, 5);
  // The first body keeps its tag through the unite and the subtract, so plate still names the
  // finished part when its faces are listed.
  ASSERT_EQ(UF_MODL_unite_bodies(plate, boss), 0);
  // The tool runs from z -1 to 11 while the plate fills 0 to 10. The overshoot at both ends makes
  // it a through hole and avoids tool faces lying in the plate's own faces.
  tag_t hole = kxfix::cylinder(30, 30, -1, 6, 12);
  ASSERT_EQ(UF_MODL_subtract_bodies(plate, hole), 0);

  tag_t boss_face = NULL_TAG, hole_face = NULL_TAG;
  for (tag_t f : kxfix::faces_of(plate)) {
    int type, norm_dir;
    double p[3], d[3], box[6], r, rd;
    ASSERT_EQ(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir), 0);
    // The two cylindrical faces are told apart by radius: diameter 8 gives 4 for the boss,
    // diameter 6 gives 3 for the hole. The checks after the loop stop the test if either was not
    // found.
    if (type != UF_MODL_CYLINDRICAL_FACE) continue;
    if (std::fabs(r - 4) < kTol) boss_face = f;
    if (std::fabs(r - 3) < kTol) hole_face = f;
  }
  ASSERT_NE(boss_face, NULL_TAG);
  ASSERT_NE(hole_face, NULL_TAG);

  struct Case {
    const char* what;
    tag_t face;
    int norm_dir;          // surface normal kept (1) or reversed (-1)
    double centre[2];      // axis x, y
    double sign;           // outward normal away from (1) or toward (-1) the axis
  } cases[] = {{"boss", boss_face, 1, {10, 10}, 1}, {"hole", hole_face, -1, {30, 30}, -1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    int type, norm_dir;
    double p[3], d[3], box[6], r, rd;
    ASSERT_EQ(UF_MODL_ask_face_data(c.face, &type, p, d, box, &r, &rd, &norm_dir), 0);
    EXPECT_EQ(norm_dir, c.norm_dir);
    EXPECT_NEAR(p[0], c.centre[0], kTol);
    EXPECT_NEAR(p[1], c.centre[1], kTol);
    // The axis may be reported pointing up or down, so its sign is dropped. The reversal of the
    // face is judged by norm_dir instead.
    EXPECT_NEAR(std::fabs(d[2]), 1.0, kTol);   // the axis, as the surface has it
    double pt[3], n[3];
    mid_props(c.face, pt, n);
    // This is the vector from the axis to the point on the wall. Its z is left at 0 because the
    // axis is vertical.
    double radial[3] = {pt[0] - c.centre[0], pt[1] - c.centre[1], 0};
    // Dividing by the radial length turns the product into a cosine. It is 1 when the unit normal
    // points straight away from the axis, as on the boss, and -1 when it points straight at it, as
    // in the hole, where the material lies outside the cylinder.
    double dot = (radial[0] * n[0] + radial[1] * n[1]) / std::hypot(radial[0], radial[1]);
    EXPECT_NEAR(dot, c.sign, 1e-9);
  }
}

TEST(Faces, PlanarFacesOfAPocketGiveTheirOutwardNormalWhicheverWayTheSurfaceRuns) {
  kxtest::fresh_session();
  // The floor of a pocket faces up, its walls face into the pocket; the
  // kernel's planes under them may point either way, the face data may not.
  kxfix::InsertSpec spec;
  // The last value is the depth: a pocket 5 deep has its floor at z 35 in an insert whose top is
  // at 40.
  spec.pockets = {{20, 20, 10, 10, 5}};
  tag_t insert = kxfix::mould_insert(spec);
  for (tag_t f : kxfix::faces_of(insert)) {
    int type, norm_dir;
    double p[3], d[3], box[6], r, rd;
    ASSERT_EQ(UF_MODL_ask_face_data(f, &type, p, d, box, &r, &rd, &norm_dir), 0);
    ASSERT_EQ(type, UF_MODL_PLANAR_FACE);
    EXPECT_EQ(norm_dir, 1);
    double pt[3], n[3];
    mid_props(f, pt, n);
    // Two independent answers must agree: the normal evaluated on the face and the direction given
    // in the face data. For planes the latter is already outward, which is why norm_dir is
    // expected to be 1 throughout.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], d[i], 1e-9);
    // The pocket floor (z 35) faces up, the bottom of the insert down.
    if (std::fabs(box[2] - 35) < kTol && std::fabs(box[5] - 35) < kTol) {
      EXPECT_NEAR(d[2], 1, 1e-9);
    }
    // The insert stands on z = 0, so a face whose highest point is at 0 can be nothing but its
    // underside.
    if (std::fabs(box[5]) < kTol) {
      EXPECT_NEAR(d[2], -1, 1e-9);
    }
  }
}

TEST(Faces, PropsGiveSignedRadiiAndParmProjectsOntoTheFace) {
  kxtest::fresh_session();
  tag_t ball = sphere(0, 0, 0, 20);
  tag_t face = kxfix::faces_of(ball).at(0);
  // The reference point lies outside the ball of radius 10, on the x axis, so it projects to (10,
  // 0, 0). The parameters found there are fed into the next call, whose normal must then point
  // along +x.
  double ref[3] = {30, 0, 0}, parm[2], on[3];
  ASSERT_EQ(UF_MODL_ask_face_parm(face, ref, parm, on), 0);
  EXPECT_NEAR(on[0], 10, 1e-6);
  EXPECT_NEAR(on[1], 0, 1e-6);
  double pt[3], n[3], radii[2];
  ASSERT_EQ(UF_MODL_ask_face_props(face, parm, pt, nullptr, nullptr, nullptr, nullptr, n, radii), 0);
  EXPECT_NEAR(n[0], 1, 1e-9);
  EXPECT_NEAR(radii[0], 10, 1e-6);   // convex
  EXPECT_NEAR(radii[1], 10, 1e-6);
  int num;
  // The buffers have room for two results: two radii, two points of three coordinates and two
  // parameter pairs. A sphere fills both, while a cylinder reports one because it is straight
  // along its axis.
  double r[2], pos[6], par[4];
  ASSERT_EQ(UF_MODL_ask_face_min_radii(face, &num, r, pos, par), 0);
  EXPECT_EQ(num, 2);
  EXPECT_NEAR(r[0], 10, 1e-6);

  // A hole's wall is concave seen from outside.
  tag_t plate = block(-20, -20, -5, 40, 40, 10);
  // The pin has diameter 6 and passes through the plate from z -6 to 6. Its radius of 3 is
  // reported as -3, the minus marking the concave side, whereas the ball gave +10. The ball
  // overlaps the plate in space but is a separate body and takes no part in the cut.
  tag_t pin = kxfix::cylinder(0, 0, -6, 6, 12);
  ASSERT_EQ(UF_MODL_subtract_bodies(plate, pin), 0);
  for (tag_t f : kxfix::faces_of(plate)) {
    int type;
    UF_MODL_ask_face_type(f, &type);
    if (type != UF_MODL_CYLINDRICAL_FACE) continue;
    ASSERT_EQ(UF_MODL_ask_face_min_radii(f, &num, r, pos, par), 0);
    EXPECT_EQ(num, 1);
    EXPECT_NEAR(r[0], -3, 1e-6);
  }
}

TEST(Topology, ListsAreInBodyOrderAndConsistent) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 20, 30);
  // This list is the reference order for the rest of the test: neighbours are located by their
  // index in it, and it is compared with a second query at the end.
  auto faces = kxfix::faces_of(b);
  auto edges = kxfix::edges_of(b);
  ASSERT_EQ(faces.size(), 6u);
  ASSERT_EQ(edges.size(), 12u);
  int body_type;
  ASSERT_EQ(UF_MODL_ask_body_type(b, &body_type), 0);
  EXPECT_EQ(body_type, UF_MODL_SOLID_BODY);
  tag_t top = face_facing(b, 0, 0, 1);
  uf_list_p_t adj = nullptr, fe = nullptr;
  ASSERT_EQ(UF_MODL_ask_adjac_faces(top, &adj), 0);
  ASSERT_EQ(UF_MODL_ask_face_edges(top, &fe), 0);
  int nadj, nfe;
  UF_MODL_ask_list_count(adj, &nadj);
  UF_MODL_ask_list_count(fe, &nfe);
  EXPECT_EQ(nadj, 4);
  EXPECT_EQ(nfe, 4);
  // Adjacent faces come in body order, without the face itself.
  int last = -1;
  // Starting from -1, the index must rise strictly at each step. That checks the order and also
  // rules out a neighbour being listed twice.
  for (int i = 0; i < nadj; ++i) {
    tag_t f;
    UF_MODL_ask_list_item(adj, i, &f);
    EXPECT_NE(f, top);
    int at = static_cast<int>(std::find(faces.begin(), faces.end(), f) - faces.begin());
    EXPECT_GT(at, last);
    last = at;
    // Each neighbour shares exactly one edge with the top.
    uf_list_p_t shared = nullptr;
    ASSERT_EQ(UF_MODL_ask_shared_edges(top, f, &shared), 0);
    int ns;
    UF_MODL_ask_list_count(shared, &ns);
    EXPECT_EQ(ns, 1);
    // Each query hands back a fresh list owned by the caller, so the lists made inside the loops
    // are deleted on each pass and the two outer ones after the loops.
    UF_MODL_delete_list(&shared);
  }
  // Each edge of the top lies on the top and on one neighbour, and on this body.
  for (int i = 0; i < nfe; ++i) {
    tag_t e, eb;
    UF_MODL_ask_list_item(fe, i, &e);
    uf_list_p_t ef = nullptr;
    ASSERT_EQ(UF_MODL_ask_edge_faces(e, &ef), 0);
    int n;
    UF_MODL_ask_list_count(ef, &n);
    // In a closed solid such as this block an edge is where two faces meet, so a count of 1 would
    // mean an open boundary.
    EXPECT_EQ(n, 2);
    UF_MODL_delete_list(&ef);
    ASSERT_EQ(UF_MODL_ask_edge_body(e, &eb), 0);
    EXPECT_EQ(eb, b);
  }
  UF_MODL_delete_list(&adj);
  UF_MODL_delete_list(&fe);
  tag_t fb;
  ASSERT_EQ(UF_MODL_ask_face_body(top, &fb), 0);
  EXPECT_EQ(fb, b);
  // The same order every time it is asked.
  EXPECT_EQ(kxfix::faces_of(b), faces);
}

TEST(Topology, LoopsPutThePeripheryFirstAndHolesAfter) {
  kxtest::fresh_session();
  kxfix::InsertSpec spec;
  // Each pocket mouth cuts one loop into the top face, so two pockets and the outline make three
  // loops. All are rectangles, hence four edges each.
  spec.pockets = {{10, 10, 10, 10, 5}, {50, 40, 10, 10, 5}};
  tag_t insert = kxfix::mould_insert(spec);
  tag_t top = face_facing(insert, 0, 0, 1);
  uf_loop_p_t loops = nullptr;
  ASSERT_EQ(UF_MODL_ask_face_loops(top, &loops), 0);
  int n;
  ASSERT_EQ(UF_MODL_ask_loop_list_count(loops, &n), 0);
  ASSERT_EQ(n, 3);
  for (int i = 0; i < n; ++i) {
    int type;
    uf_list_p_t edges;
    ASSERT_EQ(UF_MODL_ask_loop_list_item(loops, i, &type, &edges), 0);
    EXPECT_EQ(type, i == 0 ? UF_MODL_LOOP_PERIPHERAL : UF_MODL_LOOP_HOLE);
    int ne;
    UF_MODL_ask_list_count(edges, &ne);
    EXPECT_EQ(ne, 4);
  }
  // The edge lists read out above are not deleted one by one. The loop list is given up as a
  // whole, and its pointer must come back null.
  EXPECT_EQ(UF_MODL_delete_loop_list(&loops), 0);
  EXPECT_EQ(loops, nullptr);
}

TEST(Edges, TypesVerticesAndPoints) {
  kxtest::fresh_session();
  tag_t cyl = kxfix::cylinder(0, 0, 0, 10, 4);
  int lines = 0, circles = 0;
  for (tag_t e : kxfix::edges_of(cyl)) {
    // The count starts at -1 so that the 0 expected for a closed edge has to be written by the
    // call.
    int type, count = -1;
    double p1[3], p2[3];
    ASSERT_EQ(UF_MODL_ask_edge_type(e, &type), 0);
    ASSERT_EQ(UF_MODL_ask_edge_verts(e, p1, p2, &count), 0);
    if (type == UF_MODL_CIRCULAR_EDGE) {
      ++circles;
      EXPECT_EQ(count, 0) << "a closed edge reports no vertices";
      int np = 0;
      double* pts = nullptr;
      ASSERT_EQ(UF_MODL_ask_curve_points(e, 0, 0, 0, &np, &pts), 0);
      ASSERT_GE(np, 8);
      // The cylinder stands on the origin with diameter 10, so points of either rim are 5 from the
      // z axis whatever their height.
      for (int i = 0; i < np; ++i) EXPECT_NEAR(std::hypot(pts[3 * i], pts[3 * i + 1]), 5, 1e-6);
      UF_free(pts);
      UF_CURVE_arc_t arc;
      // A circular edge is accepted here in place of an arc curve, and its angles must span a full
      // turn.
      ASSERT_EQ(UF_CURVE_ask_arc_data(e, &arc), 0);
      EXPECT_NEAR(arc.radius, 5, 1e-9);
      EXPECT_NEAR(arc.end_angle - arc.start_angle, 2 * M_PI, 1e-9);
    } else {
      ++lines;   // the seam
      EXPECT_EQ(type, UF_MODL_LINEAR_EDGE);
      EXPECT_EQ(count, 2);
      // The seam may run up or down, so just the size of the height difference is compared.
      EXPECT_NEAR(std::fabs(p2[2] - p1[2]), 4, 1e-9);
    }
  }
  EXPECT_EQ(circles, 2);
  EXPECT_EQ(lines, 1);
}

struct DistCase {
  const char* what;
  double b[6];        // second block: corner and size
  double dist;
};

// The diagonal case has gaps of 3 in x and 4 in y, giving 5. Blocks are solid material, so overlap
// and full containment both count as distance 0, not as the gap between their walls.
TEST(Measures, MinimumDistanceBetweenBlocks) {
  const DistCase cases[] = {
      {"apart in x", {15, 0, 0, 5, 5, 5}, 5},
      {"apart diagonally", {13, 14, 0, 5, 5, 5}, 5},
      {"touching", {10, 0, 0, 5, 5, 5}, 0},
      {"overlapping", {5, 5, 5, 10, 10, 10}, 0},
      {"inside", {2, 2, 2, 1, 1, 1}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    tag_t a = block(0, 0, 0, 10, 10, 10);
    tag_t b = block(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
    // The start value of -1 can't be mistaken for the 0 that three of the cases expect.
    double d = -1, p1[3], p2[3], acc;
    ASSERT_EQ(UF_MODL_ask_minimum_dist_2(a, b, 0, nullptr, 0, nullptr, &d, p1, p2, &acc), 0);
    EXPECT_NEAR(d, c.dist, 1e-7);
    // The two points returned must lie as far apart as the distance says, so the points and the
    // number are checked against each other.
    EXPECT_NEAR(std::sqrt(std::pow(p1[0] - p2[0], 2) + std::pow(p1[1] - p2[1], 2) + std::pow(p1[2] - p2[2], 2)),
                c.dist, 1e-7);
  }
}

// Bodies whose boxes are apart are measured on the faces near each other
// only; the nearest boxes are not always the nearest faces.
TEST(Measures, MinimumDistanceBetweenBodiesApart) {
  struct Case {
    const char* what;
    std::function<std::pair<tag_t, tag_t>()> make;
    double dist;
  };
  // In the cylinder case the nearest spot on the block is its edge at (10, 10). From there to the
  // axis at (20, 20) is 14.14, less the radius 5 gives 9.14. The corner of the cylinder's box at
  // (15, 15) is just 7.07 away, so a distance between boxes would be too small.
  const Case cases[] = {
      {"a block over the middle of a pocket: the rim, not the top face's plane",
       [] {
         kxfix::InsertSpec spec;
         // The pocket spans x 40 to 60 and the block above it x 47.5 to 52.5, so the rim is 7.5 to
         // the side and 10 below: the root of 56.25 + 100 is 12.5. The plane of the top face alone
         // would give 10, and the floor is 20 away.
         spec.pockets = {{40, 30, 20, 20, 10}};
         return std::make_pair(kxfix::mould_insert(spec), block(47.5, 37.5, 50, 5, 5, 5));
       },
       12.5},
      {"a cylinder off the corner of a block: its box corner is nearer than it",
       [] { return std::make_pair(block(0, 0, 0, 10, 10, 10), kxfix::cylinder(20, 20, 0, 10, 10)); },
       std::sqrt(200.0) - 5},
      {"an electrode beside an insert: its base plate reaches nearer than its head",
       [] {
         kxfix::ElectrodeSpec e;
         // Both solids otherwise use the default sizes of their specs. The expected 40 rests on
         // those defaults and must be worked out again if they change.
         e.x = 150;
         return std::make_pair(kxfix::mould_insert(kxfix::InsertSpec{}), kxfix::electrode(e).body);
       },
       40},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::fresh_session();
    auto [a, b] = c.make();
    double d = -1, p1[3], p2[3];
    ASSERT_EQ(UF_MODL_ask_minimum_dist(a, b, 0, nullptr, 0, nullptr, &d, p1, p2), 0);
    EXPECT_NEAR(d, c.dist, 1e-6);
    EXPECT_NEAR(std::sqrt(std::pow(p1[0] - p2[0], 2) + std::pow(p1[1] - p2[1], 2) + std::pow(p1[2] - p2[2], 2)),
                c.dist, 1e-6);
    // A pair of points can be the right distance apart and still lie off the bodies, so each is
    // also tested against its own body.
    int on1 = 0, on2 = 0;
    ASSERT_EQ(UF_MODL_ask_point_containment(p1, a, &on1), 0);
    ASSERT_EQ(UF_MODL_ask_point_containment(p2, b, &on2), 0);
    EXPECT_EQ(on1, UF_MODL_POINT_ON_BOUNDARY) << "the first point lies on the first body";
    EXPECT_EQ(on2, UF_MODL_POINT_ON_BOUNDARY) << "the second point lies on the second body";
  }
}

TEST(Measures, DistanceToAPlaneAndToADatumPlane) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10);
  // The plane at z 25 is 15 above the block's top at 10. The datum plane below stands at x -100,
  // 100 from the face at x 0, and is passed as the first object to show that the order of the two
  // does not matter.
  double o[3] = {0, 0, 25}, n[3] = {0, 0, -1};
  tag_t plane, dplane;
  ASSERT_EQ(UF_MODL_create_plane(o, n, &plane), 0);
  double o2[3] = {-100, 3, 0}, n2[3] = {1, 0, 0};
  ASSERT_EQ(UF_MODL_create_fixed_dplane(o2, n2, &dplane), 0);
  double d;
  ASSERT_EQ(UF_MODL_ask_minimum_dist(a, plane, 0, nullptr, 0, nullptr, &d, nullptr, nullptr), 0);
  EXPECT_NEAR(d, 15, 1e-7);
  ASSERT_EQ(UF_MODL_ask_minimum_dist(dplane, a, 0, nullptr, 0, nullptr, &d, nullptr, nullptr), 0);
  EXPECT_NEAR(d, 100, 1e-7);
}

TEST(Measures, PointContainmentInBodiesAndOnFaces) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10);
  tag_t top = face_facing(a, 0, 0, 1);
  // For a face, inside means on the face and within its edges. So (5, 5, 10) is on the boundary of
  // the block but inside its top face, and (5, 5, 9) is outside that face although it is within
  // the block.
  struct Case {
    double p[3];
    tag_t obj;
    int status;
  } cases[] = {
      {{5, 5, 5}, a, UF_MODL_POINT_INSIDE},   {{5, 5, 10}, a, UF_MODL_POINT_ON_BOUNDARY},
      {{5, 5, 11}, a, UF_MODL_POINT_OUTSIDE}, {{5, 5, 10}, top, UF_MODL_POINT_INSIDE},
      {{10, 5, 10}, top, UF_MODL_POINT_ON_BOUNDARY}, {{5, 5, 9}, top, UF_MODL_POINT_OUTSIDE},
  };
  for (auto& c : cases) {
    int st = 0;
    ASSERT_EQ(UF_MODL_ask_point_containment(c.p, c.obj, &st), 0);
    EXPECT_EQ(st, c.status) << c.p[0] << "," << c.p[1] << "," << c.p[2];
  }
}

// Answers are kept for points asked again: after a boolean changes the
// body, the same points are answered for what it is now, each twice.
TEST(Measures, PointContainmentFollowsTheBodyAsItChanges) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10);
  // The tag is taken before the cut and used again after it, which relies on the bottom face
  // keeping its tag when the top is cut away.
  tag_t bottom = face_facing(a, 0, 0, -1);
  // The cut lowers the top from 10 to 6, so z 9 goes from inside to outside and z 6 from inside to
  // boundary. Negative zero compares equal to zero but has different bits, and it must be answered
  // as z = 0 is.
  struct Case {
    double p[3];
    bool on_face;   // asked of the bottom face, else of the body
    int before, after;
  } cases[] = {
      {{5, 5, 5}, false, UF_MODL_POINT_INSIDE, UF_MODL_POINT_INSIDE},
      {{5, 5, 9}, false, UF_MODL_POINT_INSIDE, UF_MODL_POINT_OUTSIDE},
      {{5, 5, 10}, false, UF_MODL_POINT_ON_BOUNDARY, UF_MODL_POINT_OUTSIDE},
      {{5, 5, 6}, false, UF_MODL_POINT_INSIDE, UF_MODL_POINT_ON_BOUNDARY},
      {{5, 5, -0.0}, false, UF_MODL_POINT_ON_BOUNDARY, UF_MODL_POINT_ON_BOUNDARY},
      {{5, 5, 0}, true, UF_MODL_POINT_INSIDE, UF_MODL_POINT_INSIDE},
  };
  auto ask = [&](bool after) {
    for (const Case& c : cases)
      for (int again = 0; again < 2; ++again) {
        double p[3] = {c.p[0], c.p[1], c.p[2]};
        int st = -1;
        ASSERT_EQ(UF_MODL_ask_point_containment(p, c.on_face ? bottom : a, &st), 0);
        EXPECT_EQ(st, after ? c.after : c.before)
            << (after ? "after" : "before") << " the cut, asked " << (again ? "again" : "first") << ": " << p[0]
            << "," << p[1] << "," << p[2];
      }
  };
  // This first pass has to run before the cut: it puts the very questions that are repeated
  // afterwards, so an answer left over from the old shape would show up in the second pass.
  ask(false);
  // The top 4 mm cut away: the block stands 6 high.
  ASSERT_EQ(UF_MODL_subtract_bodies(a, block(-1, -1, 6, 12, 12, 10)), 0);
  ask(true);
  // The new top face holds what the old one's height no longer does.
  tag_t top = face_facing(a, 0, 0, 1);
  double on_top[3] = {5, 5, 6}, old_top[3] = {5, 5, 10};
  int st = -1;
  ASSERT_EQ(UF_MODL_ask_point_containment(on_top, top, &st), 0);
  EXPECT_EQ(st, UF_MODL_POINT_INSIDE);
  ASSERT_EQ(UF_MODL_ask_point_containment(old_top, top, &st), 0);
  EXPECT_EQ(st, UF_MODL_POINT_OUTSIDE);
}

TEST(Measures, MassPropertiesInTheUnitsAsked) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 20, 30);   // 6000 mm3, area 2200 mm2
  // Going from millimetres, 2200 mm2 is 22 cm2 and 6000 mm3 is 6 cm3. The last row is in inches,
  // with 645.16 mm2 to the square inch and 16387.064 mm3 to the cubic inch. The centre at x = 5 mm
  // is converted in the same way.
  struct Case {
    int type, units;
    double area, volume, centre_x;
  } cases[] = {
      {1, 3, 22.0, 6.0, 0.5},                       // g-cm
      {1, 4, 0.0022, 6e-6, 0.005},                  // kg-m
      {1, 1, 2200 / 645.16, 6000 / 16387.064, 5 / 25.4},
  };
  for (auto& c : cases) {
    double props[47], stats[13], acc[11] = {0.99};
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&a, 1, c.type, c.units, 2.0, 1, acc, props, stats), 0);
    // The bound scales with the expected value. In metres the volume is 6e-6, and a fixed bound of
    // 1e-6 would let through an error of a sixth of it.
    EXPECT_NEAR(props[0], c.area, c.area * 1e-9);
    EXPECT_NEAR(props[1], c.volume, c.volume * 1e-9);
    // Mass is density times volume, and the density passed in is 2.0.
    EXPECT_NEAR(props[2], 2.0 * c.volume, c.volume * 1e-9);
    EXPECT_NEAR(props[3], c.centre_x, 1e-9);
  }
  // A face as a thin shell gives its area.
  tag_t top = face_facing(a, 0, 0, 1);
  double props[47], stats[13], acc[11] = {0.99};
  // Type 2 treats the 10 by 20 face as a sheet: 200 mm2 is 2 cm2.
  ASSERT_EQ(UF_MODL_ask_mass_props_3d(&top, 1, 2, 3, 1.0, 1, acc, props, stats), 0);
  EXPECT_NEAR(props[0], 2.0, 1e-9);
}

TEST(Measures, VectorAnglesAndTolerance) {
  struct Case {
    // The vectors have different lengths on purpose, since the angle must not depend on them. The
    // second result is the rest of the full turn, so for opposite vectors both are pi.
    double a[3], b[3], small;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}, M_PI / 2}, {{1, 0, 0}, {-2, 0, 0}, M_PI}, {{0, 0, 3}, {0, 1, 1}, M_PI / 4}};
  for (auto& c : cases) {
    double s, l;
    ASSERT_EQ(UF_MODL_ask_vector_angle(c.a, c.b, &s, &l), 0);
    EXPECT_NEAR(s, c.small, 1e-12);
    EXPECT_NEAR(l, 2 * M_PI - c.small, 1e-12);
  }
  double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, s, l;
  // A zero vector has no direction, so the call must fail and name the first parameter, where the
  // zero vector was passed.
  EXPECT_EQ(UF_MODL_ask_vector_angle(zero, x, &s, &l), UF_err_bad_parameter_number_1);
  double tol = 0;
  ASSERT_EQ(UF_MODL_ask_distance_tolerance(&tol), 0);
  EXPECT_GT(tol, 0);
  EXPECT_LT(tol, 0.3);
}

TEST(Failures, BadTagsAreRefusedWithTheirCodes) {
  kxtest::fresh_session();
  tag_t a = block(0, 0, 0, 10, 10, 10);
  // The variable still holds the tag after the object is deleted. Such a tag must be reported as
  // deleted, which is a different code from the one for a null tag.
  tag_t gone = block(20, 0, 0, 1, 1, 1);
  ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
  double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
  tag_t plane;
  ASSERT_EQ(UF_MODL_create_plane(o, n, &plane), 0);
  tag_t face = face_facing(a, 0, 0, 1);
  struct Case {
    const char* what;
    std::function<int()> call;
    int code;
  } cases[] = {
      {"faces of null", [] { uf_list_p_t l; return UF_MODL_ask_body_faces(NULL_TAG, &l); }, UF_err_invalid_tag},
      {"faces of deleted", [&] { uf_list_p_t l; return UF_MODL_ask_body_faces(gone, &l); }, UF_err_object_deleted},
      {"faces of a plane", [&] { uf_list_p_t l; return UF_MODL_ask_body_faces(plane, &l); }, UF_err_wrong_object_type},
      {"faces of a face", [&] { uf_list_p_t l; return UF_MODL_ask_body_faces(face, &l); }, UF_err_wrong_object_type},
      {"face type of a body", [&] { int t; return UF_MODL_ask_face_type(a, &t); }, UF_err_wrong_object_type},
      {"edge type of a face", [&] { int t; return UF_MODL_ask_edge_type(face, &t); }, UF_err_wrong_object_type},
      {"box of deleted", [&] { double b[6]; return UF_MODL_ask_bounding_box(gone, b); }, UF_err_object_deleted},
      {"unite with deleted", [&] { return UF_MODL_unite_bodies(a, gone); }, UF_err_object_deleted},
      {"unite with itself", [&] { return UF_MODL_unite_bodies(a, a); }, UF_err_bad_parameter_number_2},
      {"list item past the end",
       [] {
         uf_list_p_t l;
         UF_MODL_create_list(&l);
         tag_t t;
         int rc = UF_MODL_ask_list_item(l, 0, &t);
         UF_MODL_delete_list(&l);
         return rc;
       },
       UF_err_bad_parameter_number_2},
  };
  // The cases run in table order on the same block. The refused unite with a deleted body must
  // leave the block alive, or the unite with itself after it would report another code.
  for (auto& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
  char msg[133];
  EXPECT_EQ(UF_get_fail_message(UF_err_no_intersection, msg), 0);
}

TEST(Lists, PutAskDelete) {
  uf_list_p_t l = nullptr;
  ASSERT_EQ(UF_MODL_create_list(&l), 0);
  // The list stores bare tag values: 7, 8 and 9 need not belong to objects, and no session is
  // prepared for this test.
  for (tag_t t : {7u, 8u, 9u}) ASSERT_EQ(UF_MODL_put_list_item(l, t), 0);
  ASSERT_EQ(UF_MODL_delete_list_item(&l, 8), 0);
  int n;
  UF_MODL_ask_list_count(l, &n);
  ASSERT_EQ(n, 2);
  tag_t t;
  // Removing 8 closes the gap, so 9 moves from index 2 to index 1. Removing 8 a second time finds
  // nothing and is an error, not a silent success.
  UF_MODL_ask_list_item(l, 1, &t);
  EXPECT_EQ(t, 9u);
  EXPECT_EQ(UF_MODL_delete_list_item(&l, 8), UF_err_bad_parameter_number_2);
  ASSERT_EQ(UF_MODL_delete_list(&l), 0);
  EXPECT_EQ(l, nullptr);
}

}  // namespace

// ---- picks by geometric query and the block along the WCS

#include "ui/pick_query.hpp"
#include "uf_csys.h"

namespace {

TEST(Picks, FacesAndBodiesByHowTheyLie) {
  kxtest::fresh_session();
  kxfix::InsertSpec spec;
  spec.steps = {{0, 30, 10}};
  tag_t insert = kxfix::mould_insert(spec);
  ASSERT_EQ(UF_OBJ_set_name(insert, "INSERT"), 0);
  // This block is made after the insert, which makes it the newest body, and it sits at z -50,
  // which makes it the lowest. Moving it or changing the order of creation would alter the
  // expected picks.
  tag_t low = block(0, 0, -50, 5, 5, 5);
  // The first two queries spell the name in lower and upper case and must find the same body.
  struct Case {
    const char* query;
    std::vector<tag_t> want;
  } cases[] = {
      {"face of=insert normal=-Z", {face_facing(insert, 0, 0, -1)}},
      {"face of=INSERT max=Z", {face_facing(insert, 0, 0, 1)}},
      {"body min=Z", {low}},
      {"body max=X", {insert}},
      {"body newest", {low}},
      {"face of=newest max=Z", {face_facing(low, 0, 0, 1)}},
  };
  for (auto& c : cases) EXPECT_EQ(kx::run_pick_queries(c.query), c.want) << c.query;
  // Both upward faces of the stepped insert, in body order.
  auto up = kx::run_pick_queries("face of=INSERT normal=+Z");
  // Both the top and the step floor face up, so a query by direction returns two faces where max=Z
  // returns just the highest.
  EXPECT_EQ(up.size(), 2u);
  try {
    kx::run_pick_queries("face of=INSERT normal=up");
    // Reached only if no exception was thrown, so a query that is quietly accepted fails the test.
    ADD_FAILURE() << "a malformed direction was accepted";
  } catch (const kx::Error& e) {
    EXPECT_EQ(e.code(), UF_err_bad_parameter_number_1);
  }
}

TEST(Primitives, BlockRunsAlongTheWorkCoordinateSystem) {
  kxtest::fresh_session();
  // WCS turned 90 degrees about Z: its X is the absolute Y.
  double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
  tag_t mtx, csys;
  ASSERT_EQ(UF_CSYS_create_matrix(m, &mtx), 0);
  ASSERT_EQ(UF_CSYS_create_temp_csys(origin, mtx, &csys), 0);
  ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
  tag_t b = block(0, 0, 0, 10, 20, 30);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(b, box), 0);
  // The size of 10 along the WCS X lies along absolute Y, and the size of 20 along the WCS Y runs
  // toward absolute -X, giving x from -20 to 0.
  const double want[6] = {-20, 0, 0, 0, 10, 30};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], want[i], 1e-9) << i;
}

}  // namespace

namespace {

TEST(CoordinateSystems, FacesGiveTheirMatrixAndPlanesMirror) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 10, 10);
  struct Case {
    double dir[3];
  } cases[] = {{{0, 0, -1}}, {{1, 0, 0}}, {{0, 1, 0}}};
  for (auto& c : cases) {
    tag_t f = face_facing(b, c.dir[0], c.dir[1], c.dir[2]);
    tag_t mtx = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(f, &mtx), 0);
    double m[9];
    ASSERT_EQ(UF_CSYS_ask_matrix_values(mtx, m), 0);
    // The nine values are three axes in rows, so elements 6 to 8 are the Z axis.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[6 + k], c.dir[k], 1e-12) << "Z is the outward normal";
  }
  // Mirror a copy in the datum plane x = 20.
  double p[3] = {20, 0, 0}, n[3] = {1, 0, 0}, mat[12];
  tag_t dp;
  ASSERT_EQ(UF_MODL_create_fixed_dplane(p, n, &dp), 0);
  int st = -1, one = 1, copy = 2, layer = 0, trace = 2;
  uf5946(&dp, mat, &st);
  ASSERT_EQ(st, 0);
  tag_t mirrored = NULL_TAG;
  // The flag of 2 asks for a copy, whose tag arrives in mirrored while the source block stays.
  // Reflected in x = 20, the span 0 to 10 becomes 30 to 40.
  uf5947(mat, &b, &one, &copy, &layer, &trace, &mirrored, nullptr, &st);
  ASSERT_EQ(st, 0);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(mirrored, box), 0);
  EXPECT_NEAR(box[0], 30, 1e-9);
  EXPECT_NEAR(box[3], 40, 1e-9);
  // A reflection swaps left and right handedness. If the faces were not turned to match, the solid
  // would enclose its volume with the wrong sign.
  EXPECT_NEAR(kxfix::volume_of(mirrored), 1000, 1e-6) << "a mirrored solid is not inside out";
}

// The distance to a plane is asked six times in a row per box; each answer
// is for the object as it is at that moment: after another object, after the
// body grew by a unite (same tag, new shape) and after the unite was undone.
TEST(Distances, PlaneDistanceFollowsTheObjectAsItChanges) {
  kxtest::fresh_session();
  tag_t low = block(0, 0, 0, 10, 10, 10);
  tag_t high = block(50, 0, 30, 10, 10, 2);
  const double origin[3] = {0, 0, 40}, down[3] = {0, 0, -1};
  // EXPECT is used since the lambda returns a value. The start of -1 makes a distance that was
  // never written stand out.
  auto distance = [&](tag_t object) {
    double d = -1;
    EXPECT_EQ(kx_ask_plane_distance(object, origin, down, &d), 0);
    return d;
  };
  // The plane is at z 40, so the block with its top at 10 is 30 away and the one reaching z 32 is
  // 8 away. Returning to the first block checks that the answer for the second is not given for
  // it.
  EXPECT_NEAR(distance(low), 30, kTol);
  EXPECT_NEAR(distance(high), 8, kTol);
  EXPECT_NEAR(distance(low), 30, kTol);
  UF_UNDO_mark_id_t mark;
  // The mark has to be set before the unite, because undoing to it takes back what was done after
  // it.
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "grow", &mark), 0);
  // The added block reaches from z 5 to 25, overlapping the lower one between 5 and 10, so the
  // united body ends 15 below the plane.
  ASSERT_EQ(UF_MODL_unite_bodies(low, block(2, 2, 5, 4, 4, 20)), 0);
  EXPECT_NEAR(distance(low), 15, kTol) << "the grown body";
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  EXPECT_NEAR(distance(low), 30, kTol) << "the body as it was";
}

}  // namespace

namespace {

// Distances to planes judged by closed forms: the gap from the plane to the
// solid's nearest corner, rim or wall, 0 for a plane through the solid
// (outside, across a hollow's void, or with the solid wholly on its far
// side), on a block, a hollow block (two shells) and an upright cylinder.
TEST(Distances, PlaneDistanceIsTheGapToTheNearestPoint) {
  kxtest::fresh_session();
  tag_t cube = block(0, 0, 0, 10, 10, 10);
  tag_t hollow = block(100, 0, 0, 20, 20, 20);
  // The tool lies wholly within the block, 5 from each side, so the cut opens no outer face and
  // leaves a closed void with a shell of its own.
  ASSERT_EQ(UF_MODL_subtract_bodies(hollow, block(105, 5, 5, 10, 10, 10)), 0);
  double base[3] = {200, 0, 0}, up[3] = {0, 0, 1};
  char height[] = "10", diameter[] = "10";
  tag_t feature = NULL_TAG, cylinder = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, base, height, diameter, up, &feature), 0);
  ASSERT_EQ(UF_MODL_ask_feat_body(feature, &cylinder), 0);
  const double r3 = std::sqrt(3.0), r2 = std::sqrt(2.0);
  // The slanted plane through (20, 20, 20) faces corner (10, 10, 10), 10 off along each axis: 30
  // over root 3 is 10 times root 3. For the cylinder the nearest rim point is (205, 0, 10), which
  // is 15 and 10 short of the plane's origin in x and z, so 25 over root 2. The slanted normals
  // off the corner and the rim are of unit length.
  struct Case {
    const char* what;
    tag_t* body;
    double origin[3], normal[3], want;
  } cases[] = {
      {"cube, plane above", &cube, {0, 0, 40}, {0, 0, -1}, 30},
      {"cube, plane above, normal away", &cube, {0, 0, 40}, {0, 0, 1}, 30},
      {"cube, slanted plane off its corner", &cube, {20, 20, 20}, {1 / r3, 1 / r3, 1 / r3}, 10 * r3},
      {"cube, plane through it", &cube, {5, 5, 5}, {1, 2, 3}, 0},
      {"cube, plane along a face", &cube, {0, 0, 10}, {0, 0, 1}, 0},
      {"hollow, plane beside it", &hollow, {90, 0, 0}, {1, 0, 0}, 10},
      {"hollow, plane across its void", &hollow, {110, 10, 10}, {0, 0, 1}, 0},
      {"cylinder, plane beside its wall", &cylinder, {212, 0, 0}, {-1, 0, 0}, 7},
      {"cylinder, slanted plane off its rim", &cylinder, {220, 0, 20}, {1 / r2, 0, 1 / r2}, 25 / r2},
      {"cylinder, plane under it", &cylinder, {0, 0, -3}, {0, 0, 1}, 3},
  };
  for (const Case& c : cases) {
    double d = -1;
    ASSERT_EQ(kx_ask_plane_distance(*c.body, c.origin, c.normal, &d), 0) << c.what;
    EXPECT_NEAR(d, c.want, 1e-6) << c.what;
  }
}

}  // namespace
