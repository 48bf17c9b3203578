// Boxes of edges, faces and solids: the ladder of methods, their checks and
// messages, one side by minimum distance, and boxes along a coordinate system.
#include <gtest/gtest.h>

#include <cmath>

#include "kx_fault.h"
#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"

using geomfix::Box;
using geomfix::Vec;

namespace {

constexpr double kTol = 1e-6;

void expect_box(const double* min, const double* max, const Box& want, double tol = kTol) {
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(min[i], want.min[i], tol) << "min " << i;
    EXPECT_NEAR(max[i], want.max[i], tol) << "max " << i;
  }
}

typedef int (*BoxFn)(tag_t, double*, double*);

struct SolidMethod {
  const char* name;
  BoxFn fn;
};

const SolidMethod kSolidMethods[] = {
    {"edge vertices", MY_solid_box_edge},     {"edge boxes", MY_solid_box_edge_box},
    {"isocline", MY_solid_box_iso},           {"distance", MY_solid_box_dist_method},
    {"host box", MY_obj_box},
};

TEST(SolidBoxes, EveryMethodGivesTheExactBoxOfABlock) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({-5, 2, 0}, {20, 30, 50.5});
  for (const auto& m : kSolidMethods) {
    double min[3], max[3];
    ASSERT_EQ(m.fn(b, min, max), 1) << m.name;
    SCOPED_TRACE(m.name);
    expect_box(min, max, Box{{-5, 2, 0}, {20, 30, 50.5}});
  }
}

// A cylinder's circles are closed edges without vertices: the vertex method
// samples them at chord tolerance 0.02 and stays within that of the round;
// the edge boxes and the exact methods reach it.
TEST(SolidBoxes, ExactMethodsReachAroundACylinderTheSampledOneNearly) {
  kxtest::fresh_session();
  tag_t c = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
  const Box exact{{-6, -6, 0}, {6, 6, 10}};
  for (BoxFn fn : {MY_solid_box_edge_box, MY_solid_box_iso, MY_solid_box_dist_method}) {
    double min[3], max[3];
    ASSERT_EQ(fn(c, min, max), 1);
    expect_box(min, max, exact, 1e-3);
  }
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_edge(c, min, max), 1);
  for (int i = 0; i < 2; i++) {
    EXPECT_GE(min[i], -6 - kTol);
    EXPECT_LE(min[i], -6 + 0.02);
    EXPECT_LE(max[i], 6 + kTol);
    EXPECT_GE(max[i], 6 - 0.02);
  }
  EXPECT_NEAR(min[2], 0, kTol);
  EXPECT_NEAR(max[2], 10, kTol);
}

TEST(FaceBoxes, EveryFaceMethodBoxesTheTopFaceOfABlock) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  tag_t top = geomfix::planar_face(b, {0, 0, 1}, 50);
  ASSERT_NE(top, NULL_TAG);
  for (BoxFn fn : {MY_face_box, MY_face_box_edge_box, MY_face_box_edge, MY_face_box_iso, MY_face_box_dist_method}) {
    double min[3], max[3];
    ASSERT_EQ(fn(top, min, max), 1);
    expect_box(min, max, Box{{0, 0, 50}, {20, 30, 50}});
  }
}

TEST(EdgeBoxes, AStraightEdgeGivesTheBoxOfItsVertices) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  tag_t e = geomfix::edge_between(b, {0, 0, 0}, {20, 0, 0});
  ASSERT_NE(e, NULL_TAG);
  double min[3], max[3];
  ASSERT_EQ(MY_edge_box_verts(e, min, max), 1);
  expect_box(min, max, Box{{0, 0, 0}, {20, 0, 0}});
}

// Each routine refuses a null tag and the wrong kind of object with its own
// message box and 0.
struct Refusal {
  const char* routine;
  BoxFn fn;
  int object;  // 0 null, 1 a body, 2 a face, 3 an edge
  const char* message;
};

const Refusal kRefusals[] = {
    {"MY_edge_box_verts", MY_edge_box_verts, 0, "edge is null tag, err! ( MY_edge_box_verts)"},
    {"MY_edge_box_verts", MY_edge_box_verts, 2, " err! edge is not solid type( MY_edge_box_verts )"},
    {"MY_face_box", MY_face_box, 0, "you post face is null "},
    {"MY_obj_box", MY_obj_box, 0, "you post face is null "},
    {"MY_face_box_edge_box", MY_face_box_edge_box, 1, "you post face is not body_type "},
    {"MY_face_box_edge", MY_face_box_edge, 0, "face is null tag, err! ( MY_face_box_edge )"},
    {"MY_face_box_edge", MY_face_box_edge, 3, " err! face is not solid face. ( MY_face_box_edge )"},
    {"MY_face_box_iso", MY_face_box_iso, 0, "err! face is null tag.  ( MY_face_box_iso )"},
    {"MY_face_box_iso", MY_face_box_iso, 1, " err! face is not face type. ( MY_face_box_iso )"},
    {"MY_face_box_dist_method", MY_face_box_dist_method, 0, "err! face is null tag.  ( MY_face_box_dist_method )"},
    {"MY_face_box_dist_method", MY_face_box_dist_method, 1, "Err! MY_face_box_edge_box"},
    {"MY_solid_box_edge_box", MY_solid_box_edge_box, 0, "err! solid is null tag.  ( MY_solid_box_edge_box )"},
    {"MY_solid_box_edge_box", MY_solid_box_edge_box, 2, " err! solid is not solid type. ( MY_solid_box_edge_box )"},
    {"MY_solid_box_edge", MY_solid_box_edge, 0, "err! solid is null tag.  ( MY_solid_box_edge )"},
    {"MY_solid_box_edge", MY_solid_box_edge, 3, " err! solid is not solid type. ( MY_solid_box_edge )"},
    {"MY_solid_box_iso", MY_solid_box_iso, 0, "err! solid is null solid tag.  ( MY_solid_box_iso )"},
    {"MY_solid_box_dist_method", MY_solid_box_dist_method, 2, "Err! MY_solid_box_edge_box"},
};

TEST(BoxChecks, NullAndWrongKindAreRefusedWithTheRoutinesMessage) {
  for (const auto& r : kRefusals) {
    SCOPED_TRACE(std::string(r.routine) + " / " + r.message);
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
    tag_t objects[4] = {NULL_TAG, b, geomfix::planar_face(b, {0, 0, 1}, 10),
                        geomfix::edge_between(b, {0, 0, 0}, {10, 0, 0})};
    double min[3] = {7, 7, 7}, max[3] = {7, 7, 7};
    EXPECT_EQ(r.fn(objects[r.object], min, max), 0);
    EXPECT_NE(geomfix::messages().find(r.message), std::string::npos) << geomfix::messages();
  }
}

// One side set by the distance method: the side that faces against the code.
struct SideCase {
  int dir;
  int axis;
  bool at_max;
};

const SideCase kSides[] = {{1, 2, false}, {-1, 2, true}, {3, 0, false},
                           {-3, 0, true}, {2, 1, true},  {-2, 1, false}};

TEST(BoxSideMinDist, OnlyTheSideFacingAgainstTheCodeIsTightened) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  const double loose_min[3] = {-5, -5, -5}, loose_max[3] = {25, 35, 55};
  for (const auto& c : kSides) {
    SCOPED_TRACE(c.dir);
    double min[3], max[3];
    for (int i = 0; i < 3; i++) {
      min[i] = loose_min[i];
      max[i] = loose_max[i];
    }
    ASSERT_EQ(MY_box_side_min_dist(b, c.dir, min, max), 1);
    const double exact_min[3] = {0, 0, 0}, exact_max[3] = {20, 30, 50};
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(min[i], (i == c.axis && !c.at_max) ? exact_min[i] : loose_min[i], kTol);
      EXPECT_NEAR(max[i], (i == c.axis && c.at_max) ? exact_max[i] : loose_max[i], kTol);
    }
  }
}

TEST(BoxSideMinDist, AnUnknownCodeOrAFailedQueryLeavesTheBoxAsGiven) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  double min[3] = {-5, -5, -5}, max[3] = {25, 35, 55};
  EXPECT_EQ(MY_box_side_min_dist(b, 5, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "");
  kx_fail_call("kx_ask_plane_distance", 1, 9000);
  EXPECT_EQ(MY_box_side_min_dist(b, 1, min, max), 0);
  EXPECT_NE(geomfix::messages().find("查询最小的距离错误!"), std::string::npos);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(min[i], -5);
    EXPECT_EQ(max[i], i == 0 ? 25 : i == 1 ? 35 : 55);
  }
}

TEST(DistanceMethod, AFailedQueryFallsBackToTheIsoclineBoxForAllSides) {
  kxtest::fresh_session();
  tag_t c = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
  kx_fail_call("kx_ask_plane_distance", 3, 9000);
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_dist_method(c, min, max), 1);
  expect_box(min, max, Box{{-6, -6, 0}, {6, 6, 10}}, 1e-3);
  EXPECT_EQ(geomfix::messages(), "");
}

TEST(MaxFaces, TheMarkedFacesMakeTheBoxAndUnmarkedSolidsFailQuietly) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  double min[3], max[3];
  EXPECT_EQ(MY_solid_box_max_faces(b, min, max, 0), 0);
  EXPECT_EQ(geomfix::messages(), "");
  geomfix::set_string(geomfix::planar_face(b, {0, 0, 1}, 50), "IS_BOX_MAX_FACE", "");
  geomfix::set_string(geomfix::planar_face(b, {1, 0, 0}, 20), "is_box_max_face", "x");
  ASSERT_EQ(MY_solid_box_max_faces(b, min, max, 1), 1);
  expect_box(min, max, Box{{0, 0, 0}, {20, 30, 50}});
}

TEST(ListBoxes, AllMembersAreCheckedBeforeAnyIsMeasured) {
  kxtest::fresh_session();
  tag_t a = geomfix::block({0, 0, 0}, {10, 10, 10});
  tag_t b = geomfix::block({20, -5, 0}, {30, 5, 40});
  double min[3] = {1, 2, 3}, max[3] = {4, 5, 6};
  EXPECT_EQ(MY_solid_list_box_dist(nullptr, 0, min, max), 1);
  EXPECT_EQ(min[0], 1);
  EXPECT_EQ(max[2], 6);
  tag_t with_null[3] = {a, b, NULL_TAG};
  EXPECT_EQ(MY_solid_list_box_edge(with_null, 3, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "you post solid is null ");
  tag_t both[2] = {a, b};
  for (auto fn : {MY_solid_list_box_dist, MY_solid_list_box_edge}) {
    ASSERT_EQ(fn(both, 2, min, max), 1);
    expect_box(min, max, Box{{0, -5, 0}, {30, 10, 40}});
  }
}

// Boxes along a coordinate system: with the absolute system they equal the
// absolute boxes; turned 45 degrees about Z a block's extent follows the turn.
TEST(SystemBoxes, AbsoluteAndTurnedSystems) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  const double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double s = std::sqrt(0.5);
  const double turned[9] = {s, s, 0, -s, s, 0, 0, 0, 1};
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, identity, min, max), 1);
  expect_box(min, max, Box{{0, 0, 0}, {10, 10, 10}}, 1e-6);
  ASSERT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, turned, min, max), 1);
  expect_box(min, max, Box{{0, -10 * s, 0}, {20 * s, 10 * s, 10}}, 1e-6);
  tag_t top = geomfix::planar_face(b, {0, 0, 1}, 10);
  ASSERT_EQ(MY_face_box_dist_method_wcs_math(top, zero, turned, min, max), 1);
  expect_box(min, max, Box{{0, -10 * s, 10}, {20 * s, 10 * s, 10}}, 1e-6);
  tag_t e = geomfix::edge_between(b, {0, 0, 0}, {10, 0, 0});
  ASSERT_EQ(MY_edge_box_dist_method_wcs_math(e, zero, turned, min, max), 1);
  expect_box(min, max, Box{{0, -10 * s, 0}, {10 * s, 0, 0}}, 1e-9);
}

TEST(SystemBoxes, AFailedQueryIsAnErrorWithoutFallback) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  const double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  kx_fail_call("kx_ask_plane_distance", 5, 9000);
  double min[3], max[3];
  EXPECT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, identity, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "Ask dist err");
}

}  // namespace
