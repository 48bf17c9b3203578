// Queries the host answers from kernel analysis it keeps between calls,
// against the kernel asked afresh and against closed forms.
//
// Point containment in bodies (from the classifiers the host keeps loaded)
// against a classifier of the test's own, made afresh for every point: inside,
// outside, on faces, edges and vertices, within the tolerance and just beyond
// it. A body changed by an operation, moved or taken back by undo is never
// answered for as it was. Points against faces (from the distance measures
// the host keeps loaded) against a measure made afresh, and faces' parameter
// boxes likewise.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kx_geom.h"
#include "geom/geom.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_object_types.h"
#include "uf_trns.h"
#include "uf_undo.h"

namespace {

using kxfix::block;
using kxfix::cylinder;

constexpr int kUnknown = -1;   // no closed form for the point (any status)

// The host's tolerance for the question: a tenth of the distance tolerance.
double containment_tolerance() {
  double d = 0;
  EXPECT_EQ(UF_MODL_ask_distance_tolerance(&d), 0);
  return d / 10;
}

int host_status(tag_t body, const gp_Pnt& p) {
  double q[3] = {p.X(), p.Y(), p.Z()};
  int st = 0;
  EXPECT_EQ(UF_MODL_ask_point_containment(q, body, &st), 0);
  return st;
}

int fresh_status(tag_t body, const gp_Pnt& p) {
  BRepClass3d_SolidClassifier fresh(kx::geom::body_payload(body).shape(), p, containment_tolerance());
  switch (fresh.State()) {
    case TopAbs_IN: return UF_MODL_POINT_INSIDE;
    case TopAbs_ON: return UF_MODL_POINT_ON_BOUNDARY;
    default: return UF_MODL_POINT_OUTSIDE;
  }
}

// The statuses allowed at a signed distance from the boundary (positive
// inside), a mask of (1 << status): on it, ON; within the tolerance, ON or
// the side the point lies on (the kernel measures the tolerance along its
// ray, which meets a curved face at a slant, so its band of ON is narrower
// there); beyond twice the tolerance, the side alone; between, any.
int status_of_depth(double depth, double tol) {
  constexpr int in = 1 << UF_MODL_POINT_INSIDE, out = 1 << UF_MODL_POINT_OUTSIDE, on = 1 << UF_MODL_POINT_ON_BOUNDARY;
  int side = depth > 0 ? in : out;
  if (std::fabs(depth) < 1e-9) return on;
  if (std::fabs(depth) <= tol) return on | side;
  if (std::fabs(depth) < 2 * tol) return kUnknown;
  return side;
}

struct Box3 {
  double lo[3], hi[3];
};

// Signed distance from p into an axis-aligned box (negative outside).
double box_depth(const Box3& b, const gp_Pnt& p) {
  double c[3] = {p.X(), p.Y(), p.Z()}, inside = 1e300, out2 = 0;
  for (int k = 0; k < 3; ++k) {
    inside = std::min(inside, std::min(c[k] - b.lo[k], b.hi[k] - c[k]));
    double o = std::max(b.lo[k] - c[k], c[k] - b.hi[k]);
    if (o > 0) out2 += o * o;
  }
  return out2 > 0 ? -std::sqrt(out2) : inside;
}

// An upright cylinder: axis (x, y), radius r, from z0 to z1.
struct Upright {
  double x, y, r, z0, z1;
};

// Signed distance from p into the cylinder (negative outside).
double cylinder_depth(const Upright& c, const gp_Pnt& p) {
  double radial = c.r - std::hypot(p.X() - c.x, p.Y() - c.y);
  double axial = std::min(p.Z() - c.z0, c.z1 - p.Z());
  if (radial >= 0 && axial >= 0) return std::min(radial, axial);
  double a = std::min(radial, 0.0), b = std::min(axial, 0.0);
  return -std::sqrt(a * a + b * b);
}

// Points about a box: its centre, vertices, edge middles, face centres, and
// off each face centre by half the tolerance, three times it and a long way.
std::vector<gp_Pnt> box_points(const Box3& b, double tol) {
  std::vector<gp_Pnt> pts;
  double mid[3];
  for (int k = 0; k < 3; ++k) mid[k] = (b.lo[k] + b.hi[k]) / 2;
  pts.emplace_back(mid[0], mid[1], mid[2]);
  for (int i = 0; i < 27; ++i) {   // vertices, edge middles, face centres
    double c[3];
    int idx[3] = {i % 3, (i / 3) % 3, i / 9};
    for (int k = 0; k < 3; ++k) c[k] = idx[k] == 0 ? b.lo[k] : idx[k] == 1 ? mid[k] : b.hi[k];
    if (idx[0] == 1 && idx[1] == 1 && idx[2] == 1) continue;
    pts.emplace_back(c[0], c[1], c[2]);
  }
  for (int k = 0; k < 3; ++k)
    for (int side = 0; side < 2; ++side)
      for (double off : {-30.0, -3 * tol, -tol / 2, tol / 2, 3 * tol, 30.0}) {
        double c[3] = {mid[0], mid[1], mid[2]};
        c[k] = side == 0 ? b.lo[k] - off : b.hi[k] + off;   // off > 0 outside
        pts.emplace_back(c[0], c[1], c[2]);
      }
  // Just beyond a vertex, along its diagonal.
  pts.emplace_back(b.hi[0] + 2 * tol, b.hi[1] + 2 * tol, b.hi[2] + 2 * tol);
  return pts;
}

// Points about an upright cylinder: on and near its axis, side, rims and
// end discs, in and out by fractions and multiples of the tolerance.
std::vector<gp_Pnt> cylinder_points(const Upright& c, double tol) {
  std::vector<gp_Pnt> pts;
  double zm = (c.z0 + c.z1) / 2;
  for (double z : {c.z0 - 3 * tol, c.z0 - tol / 2, c.z0, c.z0 + 3 * tol, zm, c.z1, c.z1 + tol / 2, c.z1 + 3 * tol})
    pts.emplace_back(c.x, c.y, z);
  for (double a : {0.0, 0.7, 2.0, 3.14159, 4.5})
    for (double dr : {-c.r / 2, -3 * tol, -tol / 2, 0.0, tol / 2, 3 * tol, c.r})
      for (double z : {c.z0, zm, c.z1}) pts.emplace_back(c.x + (c.r + dr) * std::cos(a), c.y + (c.r + dr) * std::sin(a), z);
  return pts;
}

// A body with the points asked about it and the closed form, if any: the
// statuses allowed at a point (status_of_depth).
struct BodyCase {
  std::string what;
  tag_t body;
  std::vector<gp_Pnt> points;
  std::function<int(const gp_Pnt&)> expected;
};

// A flat sheet in the plane y = 0: a line from (0,0,0) to (10,0,0) moved
// up to z = 7, placed at x0.
tag_t flat_sheet(double x0) {
  UF_CURVE_line_t l = {{x0, 0, 0}, {x0 + 10, 0, 0}};
  tag_t line;
  EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
  return kxfix::extruded_up(line, 7);
}

std::vector<BodyCase> body_cases(double tol) {
  std::vector<BodyCase> cases;
  Box3 box{{0, 0, 0}, {10, 20, 30}};
  cases.push_back({"box", block(0, 0, 0, 10, 20, 30), box_points(box, tol),
                   [=](const gp_Pnt& p) { return status_of_depth(box_depth(box, p), tol); }});

  Upright cyl{50, 0, 5, 0, 20};
  cases.push_back({"cylinder", cylinder(50, 0, 0, 10, 20), cylinder_points(cyl, tol),
                   [=](const gp_Pnt& p) { return status_of_depth(cylinder_depth(cyl, p), tol); }});

  // Two blocks united, overlapping by a 5 mm cube: in either block.
  Box3 a{{100, 0, 0}, {110, 10, 10}}, b{{105, 5, 5}, {115, 15, 15}};
  tag_t united = block(100, 0, 0, 10, 10, 10);
  EXPECT_EQ(UF_MODL_unite_bodies(united, block(105, 5, 5, 10, 10, 10)), 0);
  std::vector<gp_Pnt> upts = box_points(a, tol), bpts = box_points(b, tol);
  upts.insert(upts.end(), bpts.begin(), bpts.end());
  cases.push_back({"united blocks", united, upts, [=](const gp_Pnt& p) {
                     double d = std::max(box_depth(a, p), box_depth(b, p));
                     // Where the blocks' own faces meet inside the union the
                     // larger depth understates the true one: only trust it
                     // away from the other block.
                     if (box_depth(a, p) > -3 * tol && box_depth(b, p) > -3 * tol && d < 5) return kUnknown;
                     return status_of_depth(d, tol);
                   }});

  // A plate with a round hole through it: in the plate, out of the hole.
  Box3 plate{{200, 0, 0}, {220, 20, 10}};
  Upright hole{210, 10, 3, -1, 11};
  tag_t holed = block(200, 0, 0, 20, 20, 10);
  EXPECT_EQ(UF_MODL_subtract_bodies(holed, cylinder(210, 10, -1, 6, 12)), 0);
  std::vector<gp_Pnt> hpts = box_points(plate, tol);
  for (const gp_Pnt& p : cylinder_points(Upright{210, 10, 3, 0, 10}, tol)) hpts.push_back(p);
  cases.push_back({"plate with a hole", holed, hpts, [=](const gp_Pnt& p) {
                     return status_of_depth(std::min(box_depth(plate, p), -cylinder_depth(hole, p)), tol);
                   }});

  // A sheet: no closed form, the fresh classifier alone judges.
  std::vector<gp_Pnt> spts;
  for (double x : {300.0, 305.0, 310.0, 312.0})
    for (double y : {-1.0, -tol / 2, 0.0, tol / 2, 1.0})
      for (double z : {0.0, 3.5, 7.0, 9.0}) spts.emplace_back(x, y, z);
  cases.push_back({"sheet", flat_sheet(300), spts, [](const gp_Pnt&) { return kUnknown; }});
  return cases;
}

void expect_case_point(const BodyCase& c, const gp_Pnt& p, const std::string& pass) {
  int host = host_status(c.body, p), fresh = fresh_status(c.body, p), closed = c.expected(p);
  std::string at = c.what + " at (" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " +
                   std::to_string(p.Z()) + "), " + pass;
  EXPECT_EQ(host, fresh) << at;
  if (closed != kUnknown) {
    EXPECT_TRUE(closed & (1 << host)) << at << ": status " << host << ", allowed mask " << closed;
  }
}

TEST(PointContainment, KeptClassifiersAnswerAsFreshOnesAndTheClosedForms) {
  kxtest::fresh_session();
  double tol = containment_tolerance();
  std::vector<BodyCase> cases = body_cases(tol);
  // Body by body (each classifier asked many times in a row) ...
  for (const BodyCase& c : cases)
    for (const gp_Pnt& p : c.points) expect_case_point(c, p, "body by body");
  // ... then round the bodies point by point, more bodies than are kept
  // loaded, so that classifiers are dropped and loaded again between points,
  // and backwards.
  size_t most = 0;
  for (const BodyCase& c : cases) most = std::max(most, c.points.size());
  for (size_t i = 0; i < most; ++i)
    for (const BodyCase& c : cases)
      if (i < c.points.size()) expect_case_point(c, c.points[i], "round the bodies");
  for (auto c = cases.rbegin(); c != cases.rend(); ++c)
    for (auto p = c->points.rbegin(); p != c->points.rend(); ++p) expect_case_point(*c, *p, "backwards");
}

// Bodies sharing one solid placed apart or turned inside out (the kernel's
// instances, as a part read from a file may hold them) are told apart:
// asked in turn, each answers as a classifier of its own shape.
TEST(PointContainment, BodiesSharingASolidPlacedApartAreToldApart) {
  kxtest::fresh_session();
  double tol = containment_tolerance();
  tag_t a = block(0, 0, 0, 10, 10, 10);
  const TopoDS_Shape& solid = kx::geom::body_payload(a).shape();
  gp_Trsf along;
  along.SetTranslation(gp_Vec(20, 0, 0));
  kx::Part& part = kx::session().require_work_part();
  tag_t moved = kx::geom::add_body(part, solid.Moved(TopLoc_Location(along)));
  tag_t turned = kx::geom::add_body(part, solid.Reversed());
  ASSERT_TRUE(kx::geom::body_payload(moved).shape().TShape() == solid.TShape());
  Box3 here{{0, 0, 0}, {10, 10, 10}}, there{{20, 0, 0}, {30, 10, 10}};
  std::vector<BodyCase> cases = {
      {"the block", a, {}, [=](const gp_Pnt& p) { return status_of_depth(box_depth(here, p), tol); }},
      {"the block moved", moved, {}, [=](const gp_Pnt& p) { return status_of_depth(box_depth(there, p), tol); }},
      {"the block reversed", turned, {}, [](const gp_Pnt&) { return kUnknown; }},
  };
  std::vector<gp_Pnt> pts = box_points(here, tol), far = box_points(there, tol);
  pts.insert(pts.end(), far.begin(), far.end());
  for (const gp_Pnt& p : pts)
    for (const BodyCase& c : cases) expect_case_point(c, p, "in turn");
}

// A change to the body between two questions about the same point.
struct ChangeCase {
  const char* what;
  std::function<void(tag_t body)> change;
  gp_Pnt point;
  int before, after;
};

void move_by(tag_t body, double dx, double dy, double dz) {
  double t[3] = {dx, dy, dz}, m[12];
  uf5943(t, m);
  int n = 1, move = 1, layer = 0, trace = 2, st = -1;
  uf5947(m, &body, &n, &move, &layer, &trace, nullptr, nullptr, &st);
  EXPECT_EQ(st, 0);
}

TEST(PointContainment, AChangedBodyIsAskedAfresh) {
  const ChangeCase cases[] = {
      {"a hole cut through the point", [](tag_t b) { EXPECT_EQ(UF_MODL_subtract_bodies(b, cylinder(5, 5, -1, 4, 12)), 0); },
       gp_Pnt(5, 5, 5), UF_MODL_POINT_INSIDE, UF_MODL_POINT_OUTSIDE},
      {"a block united over the point", [](tag_t b) { EXPECT_EQ(UF_MODL_unite_bodies(b, block(8, 0, 0, 10, 10, 10)), 0); },
       gp_Pnt(15, 5, 5), UF_MODL_POINT_OUTSIDE, UF_MODL_POINT_INSIDE},
      {"moved off the point", [](tag_t b) { move_by(b, 20, 0, 0); }, gp_Pnt(5, 5, 5), UF_MODL_POINT_INSIDE,
       UF_MODL_POINT_OUTSIDE},
      {"moved onto the point", [](tag_t b) { move_by(b, 20, 0, 0); }, gp_Pnt(25, 5, 5), UF_MODL_POINT_OUTSIDE,
       UF_MODL_POINT_INSIDE},
      {"moved so that the point is on a face", [](tag_t b) { move_by(b, 0, 0, -5); }, gp_Pnt(5, 5, 5),
       UF_MODL_POINT_INSIDE, UF_MODL_POINT_ON_BOUNDARY},
  };
  for (const ChangeCase& c : cases) {
    kxtest::fresh_session();
    tag_t b = block(0, 0, 0, 10, 10, 10);
    UF_UNDO_mark_id_t mark = 0;
    ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, "change", &mark), 0);
    EXPECT_EQ(host_status(b, c.point), c.before) << c.what;
    c.change(b);
    EXPECT_EQ(host_status(b, c.point), c.after) << c.what;
    EXPECT_EQ(fresh_status(b, c.point), c.after) << c.what;
    // Undo brings the body's old shape back, and its old answer.
    ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
    EXPECT_EQ(host_status(b, c.point), c.before) << c.what << ", undone";
  }
}

// A face's parameter box as the host gives it, asked twice, against the
// kernel's own on the face and the closed form: a block's faces span its
// sides, a cylinder's side a full turn and its height; a face cut by a
// boolean gets the box of the face it became.
TEST(FaceParameterBoxes, AsTheKernelGivesThemAndTheClosedForms) {
  kxtest::fresh_session();
  tag_t b = block(0, 0, 0, 10, 20, 30), c = cylinder(50, 0, 0, 10, 20);
  auto host_box = [](tag_t face) {
    std::array<double, 4> uv{};
    EXPECT_EQ(UF_MODL_ask_face_uv_minmax(face, uv.data()), 0);
    return uv;
  };
  auto kernel_box = [](tag_t face) {
    std::array<double, 4> uv{};
    BRepTools::UVBounds(kx::geom::face_shape(face), uv[0], uv[1], uv[2], uv[3]);
    return uv;
  };
  auto expect_as_kernel = [&](tag_t body, const char* what) {
    for (tag_t f : kxfix::faces_of(body)) {
      std::array<double, 4> first = host_box(f);
      EXPECT_EQ(first, kernel_box(f)) << what << ", face " << f;
      EXPECT_EQ(host_box(f), first) << what << ", face " << f << " asked again";
    }
  };
  expect_as_kernel(b, "block");
  expect_as_kernel(c, "cylinder");
  // Closed forms: each planar face of the block spans two of its sides.
  for (tag_t f : kxfix::faces_of(b)) {
    std::array<double, 4> uv = host_box(f);
    double du = uv[1] - uv[0], dv = uv[3] - uv[2];
    double a = std::min(du, dv), z = std::max(du, dv);
    bool sides = (std::fabs(a - 10) < 1e-9 && (std::fabs(z - 20) < 1e-9 || std::fabs(z - 30) < 1e-9)) ||
                 (std::fabs(a - 20) < 1e-9 && std::fabs(z - 30) < 1e-9);
    EXPECT_TRUE(sides) << "block face " << f << ": " << du << " by " << dv;
  }
  for (tag_t f : kxfix::faces_of(c)) {
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_face_type(f, &type), 0);
    if (type != UF_MODL_CYLINDRICAL_FACE) continue;
    std::array<double, 4> uv = host_box(f);
    EXPECT_NEAR(uv[1] - uv[0], 2 * M_PI, 1e-9);
    EXPECT_NEAR(uv[3] - uv[2], 20, 1e-9);
  }
  // A notch cut off the block's top face: its face there now spans less.
  tag_t top = kxfix::face_facing(b, 0, 0, 1);
  std::array<double, 4> whole = host_box(top);
  ASSERT_EQ(UF_MODL_subtract_bodies(b, block(5, -1, 25, 10, 30, 10)), 0);
  top = kxfix::face_facing(b, 0, 0, 1);
  std::array<double, 4> cut = host_box(top);
  EXPECT_EQ(cut, kernel_box(top));
  EXPECT_NEAR((cut[1] - cut[0]) * (cut[3] - cut[2]), (whole[1] - whole[0]) * (whole[3] - whole[2]) / 2, 1e-9);
  expect_as_kernel(b, "notched block");
}

// A point against a face, measured afresh by the kernel: off the face
// beyond the tolerance, outside; nearest its inside, inside; else on its
// boundary.
int fresh_face_status(tag_t face, const gp_Pnt& p) {
  BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), kx::geom::face_shape(face));
  if (!d.IsDone() || d.NbSolution() == 0 || d.Value() > containment_tolerance()) return UF_MODL_POINT_OUTSIDE;
  return d.SupportTypeShape2(1) == BRepExtrema_IsInFace ? UF_MODL_POINT_INSIDE : UF_MODL_POINT_ON_BOUNDARY;
}

// Faces are measured by the distance measures the host keeps loaded, a few
// faces at a time: asked face by face, then round more faces than are kept
// (each measure dropped and loaded again between points), each point on,
// in and off every face of the bodies answers as a fresh measure does, and
// a face of a moved body answers where the body now is.
TEST(PointContainment, KeptFaceMeasuresAnswerAsFreshOnes) {
  kxtest::fresh_session();
  double tol = containment_tolerance();
  std::vector<BodyCase> cases = body_cases(tol);
  std::vector<std::pair<tag_t, const BodyCase*>> faces;
  for (const BodyCase& c : cases)
    for (tag_t f : kxfix::faces_of(c.body)) faces.emplace_back(f, &c);
  ASSERT_GT(faces.size(), 8u);
  int inside = 0, on = 0;
  auto expect_face_point = [&](tag_t face, const BodyCase& c, const gp_Pnt& p, const char* pass) {
    double q[3] = {p.X(), p.Y(), p.Z()};
    int host = -1;
    ASSERT_EQ(UF_MODL_ask_point_containment(q, face, &host), 0);
    int fresh = fresh_face_status(face, p);
    EXPECT_EQ(host, fresh) << c.what << " face " << face << " at (" << p.X() << ", " << p.Y() << ", " << p.Z()
                           << "), " << pass;
    inside += fresh == UF_MODL_POINT_INSIDE;
    on += fresh == UF_MODL_POINT_ON_BOUNDARY;
  };
  for (const auto& [face, c] : faces)
    for (const gp_Pnt& p : c->points) expect_face_point(face, *c, p, "face by face");
  size_t most = 0;
  for (const BodyCase& c : cases) most = std::max(most, c.points.size());
  for (size_t i = 0; i < most; ++i)
    for (const auto& [face, c] : faces)
      if (i < c->points.size()) expect_face_point(face, *c, c->points[i], "round the faces");
  EXPECT_GT(inside, 0) << "points inside faces were asked";
  EXPECT_GT(on, 0) << "points on faces' edges were asked";
  // The box moved 100 along z: its faces' points where they were are off
  // them, and where they are now on them as a fresh measure says.
  const BodyCase& box = cases.front();
  move_by(box.body, 0, 0, 100);
  for (tag_t f : kxfix::faces_of(box.body))
    for (const gp_Pnt& p : box.points) {
      expect_face_point(f, box, p, "moved, where it was");
      expect_face_point(f, box, p.Translated(gp_Vec(0, 0, 100)), "moved, where it is");
    }
}

// A body copied into place carries no curves of its planes' edges in the
// planes; a distance to a plane stores them on it once. Its answers are the
// kernel's own, asked of the body before anything was stored on it, for
// planes square to each axis and a slanted one, on a block and on a
// cylinder (planar ends, curved wall).
TEST(PlaneDistances, AsTheKernelGaveThemBeforeTheCurvesInThePlanesWereStored) {
  kxtest::fresh_session();
  double shift[3] = {3, -4, 5}, m[12];
  uf5943(shift, m);
  for (tag_t made : {block(0, 0, 0, 10, 20, 30), cylinder(50, 0, 0, 10, 20)}) {
    int one = 1, copy_it = 2, layer = 0, trace = 2, status = -1;
    tag_t body = NULL_TAG;
    uf5947(m, &made, &one, &copy_it, &layer, &trace, &body, nullptr, &status);
    ASSERT_EQ(status, 0);
    const TopoDS_Shape shape = kx::geom::body_payload(body).shape();
    auto stored_curves = [&] {
      int stored = 0;
      for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
          double first = 0, last = 0;
          bool kept = false;
          BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current()), first, last, &kept);
          stored += kept && BRepAdaptor_Surface(TopoDS::Face(f.Current()), false).GetType() == GeomAbs_Plane;
        }
      return stored;
    };
    ASSERT_EQ(stored_curves(), 0) << "the copy carries curves in its planes";
    const double planes[][6] = {{-100, 0, 0, 1, 0, 0}, {200, 0, 0, -1, 0, 0}, {0, -100, 0, 0, 1, 0},
                                {0, 0, 300, 0, 0, -1}, {-80, -90, -70, 1, 2, 3}};
    std::vector<double> kernel;
    for (const auto& q : planes) {
      const gp_Pln pln(gp_Pnt(q[0], q[1], q[2]), gp_Dir(q[3], q[4], q[5]));
      BRepExtrema_DistShapeShape ext(shape, BRepBuilderAPI_MakeFace(pln, -1e3, 1e3, -1e3, 1e3).Face());
      ASSERT_TRUE(ext.IsDone());
      kernel.push_back(ext.Value());
    }
    ASSERT_EQ(stored_curves(), 0);
    for (size_t i = 0; i < kernel.size(); ++i) {
      double d = -1;
      ASSERT_EQ(kx_ask_plane_distance(body, planes[i], planes[i] + 3, &d), 0);
      EXPECT_NEAR(d, kernel[i], 1e-9) << "plane " << i;
    }
    EXPECT_GT(stored_curves(), 0);
  }
}

}  // namespace
