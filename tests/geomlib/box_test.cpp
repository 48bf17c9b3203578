// Boxes of edges, faces and solids: the ladder of methods, their checks and
// messages, one side by minimum distance, and boxes along a coordinate system.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <string>

#include "kx_fault.h"
#include "elec_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "call_report.h"
#include "uf_modl.h"

using geomfix::Box;
using geomfix::Vec;

namespace {

// Slack for coordinates that should come out exact; tests whose box comes from isoclines or edge
// boxes of round shapes pass a looser 1e-3 instead.
constexpr double kTol = 1e-6;

// Uses EXPECT, not ASSERT, so one run reports all six coordinates that differ. A failure points
// into this helper, so callers that loop set a SCOPED_TRACE or stream a name to tell which case it
// was.
void expect_box(const double* min, const double* max, const Box& want, double tol = kTol) {
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(min[i], want.min[i], tol) << "min " << i;
    EXPECT_NEAR(max[i], want.max[i], tol) << "max " << i;
  }
}

// The signature shared by the box routines: an object's tag, then two arrays of three doubles for
// the low and high corner. The result is 1 for a box and 0 for a refusal or failure, which lets
// the tables below hold routines as data.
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

// A block's extremes lie at its vertices, so even the vertex method must be exact here. The six
// limits are different numbers, so swapped axes or a swapped min and max cannot pass unnoticed.
TEST(SolidBoxes, EveryMethodGivesTheExactBoxOfABlock) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({-5, 2, 0}, {20, 30, 50.5});
  for (const auto& m : kSolidMethods) {
    double min[3], max[3];
    // ASSERT leaves the test at the first failing method, which keeps the unset min and max from
    // being compared. The name is streamed because the trace starts one line later.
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
  // Height comes before diameter in the fixture: diameter 12 gives radius 6 in X and Y, and height
  // 10 runs from Z 0 to 10.
  const Box exact{{-6, -6, 0}, {6, 6, 10}};
  for (BoxFn fn : {MY_solid_box_edge_box, MY_solid_box_iso, MY_solid_box_dist_method}) {
    double min[3], max[3];
    ASSERT_EQ(fn(c, min, max), 1);
    expect_box(min, max, exact, 1e-3);
  }
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_edge(c, min, max), 1);
  // Samples lie on the circle, so their box can fall short of the round but not pass it: the low
  // side must land between -6 and -5.98, the high side between 5.98 and 6. kTol on the outer
  // bounds absorbs rounding.
  for (int i = 0; i < 2; i++) {
    EXPECT_GE(min[i], -6 - kTol);
    EXPECT_LE(min[i], -6 + 0.02);
    EXPECT_LE(max[i], 6 + kTol);
    EXPECT_GE(max[i], 6 - 0.02);
  }
  // Z needs no sampling allowance, since both circles lie flat at 0 and 10 and any point on them
  // has the exact height.
  EXPECT_NEAR(min[2], 0, kTol);
  EXPECT_NEAR(max[2], 10, kTol);
}

TEST(FaceBoxes, EveryFaceMethodBoxesTheTopFaceOfABlock) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  tag_t top = geomfix::planar_face(b, {0, 0, 1}, 50);
  ASSERT_NE(top, NULL_TAG);
  // The face is flat in Z, so the low and high corner must both give 50 there; a routine that
  // boxed the whole body would return 0 for the low Z.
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

// The texts are searched for as written, odd spacing and all, so they must change together with
// the routines' messages. Each row's object number picks from the array built in the test below.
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
    // A new session per row empties the transcript; otherwise a message left by an earlier row
    // could satisfy this row's search.
    kxtest::fresh_session();
    tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
    // The order must match the numbers in Refusal::object: null, body, face, edge.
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

// The code names a direction and the side at its opposite end moves. Code 1 points to +Z and sets
// the Z minimum; code 2 points to -Y, so it sets the Y maximum.
const SideCase kSides[] = {{1, 2, false}, {-1, 2, true}, {3, 0, false},
                           {-3, 0, true}, {2, 1, true},  {-2, 1, false}};

TEST(BoxSideMinDist, OnlyTheSideFacingAgainstTheCodeIsTightened) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  // Each side stands 5 outside the block, so a tightened side moves by 5 and is easily told from
  // one left alone.
  const double loose_min[3] = {-5, -5, -5}, loose_max[3] = {25, 35, 55};
  for (const auto& c : kSides) {
    SCOPED_TRACE(c.dir);
    double min[3], max[3];
    // The routine changes the box in place, so each case has to start from the loose box again.
    for (int i = 0; i < 3; i++) {
      min[i] = loose_min[i];
      max[i] = loose_max[i];
    }
    ASSERT_EQ(MY_box_side_min_dist(b, c.dir, min, max), 1);
    const double exact_min[3] = {0, 0, 0}, exact_max[3] = {20, 30, 50};
    for (int i = 0; i < 3; i++) {
      // For code 1 this expects min (-5, -5, 0) and max (25, 35, 55): one number of six is new.
      EXPECT_NEAR(min[i], (i == c.axis && !c.at_max) ? exact_min[i] : loose_min[i], kTol);
      EXPECT_NEAR(max[i], (i == c.axis && c.at_max) ? exact_max[i] : loose_max[i], kTol);
    }
  }
}

TEST(BoxSideMinDist, AnUnknownCodeOrAFailedQueryLeavesTheBoxAsGiven) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  double min[3] = {-5, -5, -5}, max[3] = {25, 35, 55};
  // 5 is none of the six direction codes. It is refused without a message, unlike the failed query
  // further down, which shows one.
  EXPECT_EQ(MY_box_side_min_dist(b, 5, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "");
  kx_fail_call("kx_ask_plane_distance", 1, 9000);
  EXPECT_EQ(MY_box_side_min_dist(b, 1, min, max), 0);
  EXPECT_NE(geomfix::messages().find("查询最小的距离错误!"), std::string::npos);
  // Both failing calls were given the same arrays, so this one check covers both. The comparison
  // is exact because untouched values carry no rounding.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(min[i], -5);
    EXPECT_EQ(max[i], i == 0 ? 25 : i == 1 ? 35 : 55);
  }
}

TEST(DistanceMethod, AFailedQueryFallsBackToTheIsoclineBoxForAllSides) {
  kxtest::fresh_session();
  tag_t c = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
  // Failing the third query rather than the first lets earlier sides be measured before the method
  // has to give up. The result must still be the isocline box as a whole, hence the 1e-3 below.
  kx_fail_call("kx_ask_plane_distance", 3, 9000);
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_dist_method(c, min, max), 1);
  expect_box(min, max, Box{{-6, -6, 0}, {6, 6, 10}}, 1e-3);
  // The fallback is silent, although MY_box_side_min_dist called directly shows a message for the
  // same failed query.
  EXPECT_EQ(geomfix::messages(), "");
}

TEST(MaxFaces, TheMarkedFacesMakeTheBoxAndUnmarkedSolidsFailQuietly) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {20, 30, 50});
  double min[3], max[3];
  EXPECT_EQ(MY_solid_box_max_faces(b, min, max, 0), 0);
  EXPECT_EQ(geomfix::messages(), "");
  geomfix::set_string(geomfix::planar_face(b, {0, 0, 1}, 50), "IS_BOX_MAX_FACE", "");
  // The second title is in lower case and its value differs, yet the mark must count. The box
  // proves it: the top face alone would give a low Z of 50, and the +X side, spanning Z 0 to 50,
  // brings it to 0.
  geomfix::set_string(geomfix::planar_face(b, {1, 0, 0}, 20), "is_box_max_face", "x");
  ASSERT_EQ(MY_solid_box_max_faces(b, min, max, 1), 1);
  expect_box(min, max, Box{{0, 0, 0}, {20, 30, 50}});
}

TEST(ListBoxes, AllMembersAreCheckedBeforeAnyIsMeasured) {
  kxtest::fresh_session();
  tag_t a = geomfix::block({0, 0, 0}, {10, 10, 10});
  tag_t b = geomfix::block({20, -5, 0}, {30, 5, 40});
  // Values other than zero, so the zeros checked after the empty list must have been written by
  // the routine.
  double min[3] = {1, 2, 3}, max[3] = {4, 5, 6};
  // an empty list measures nothing: no box, and the empty one written
  EXPECT_EQ(MY_solid_list_box_dist(nullptr, 0, min, max), 0);
  EXPECT_EQ(min[0], 0);
  EXPECT_EQ(max[2], 0);
  // The null stands last, behind two valid solids. The message is compared whole, so exactly one
  // refusal may appear.
  tag_t with_null[3] = {a, b, NULL_TAG};
  EXPECT_EQ(MY_solid_list_box_edge(with_null, 3, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "you post solid is null ");
  tag_t both[2] = {a, b};
  for (auto fn : {MY_solid_list_box_dist, MY_solid_list_box_edge}) {
    ASSERT_EQ(fn(both, 2, min, max), 1);
    // The union of both blocks: X from a's 0 to b's 30, Y from b's -5 to a's 10, Z up to b's 40.
    expect_box(min, max, Box{{0, -5, 0}, {30, 10, 40}});
  }
}

// A read the box cannot make leaves the box short of what that read would
// have added (a cylinder's round side, its circles): the routine fails, the
// box is the empty one, not what the stack held or a smaller box, and the
// failure is in the listing under this caller's file and line, counted with
// the run's failures. The body's type read is the first read of each.
tag_t curved_face(tag_t body) {
  // Returns the first face that is not planar, for a cylinder its round side. A face whose type
  // cannot be read is passed over, and the caller must check for NULL_TAG.
  for (tag_t f : geomfix::faces(body)) {
    int type = 0;
    if (UF_MODL_ask_face_type(f, &type) == 0 && type != UF_MODL_PLANAR_FACE) return f;
  }
  return NULL_TAG;
}

struct FailedRead {
  const char* routine;
  BoxFn fn;
  const char* call;
  // Which call of that name fails, counted from 1.
  int nth;
};

const FailedRead kFailedReads[] = {
    {"MY_solid_box_iso", MY_solid_box_iso, "UF_MODL_create_isocline_curves", 1},
    {"MY_solid_box_iso", MY_solid_box_iso, "UF_MODL_ask_body_edges", 1},
    {"MY_solid_box_edge", MY_solid_box_edge, "UF_MODL_ask_curve_points", 1},
    {"MY_solid_box_edge", MY_solid_box_edge, "UF_MODL_ask_edge_verts", 2},
    {"MY_solid_box_edge_box", MY_solid_box_edge_box, "UF_MODL_ask_bounding_box", 1},
    {"MY_face_box_iso", MY_face_box_iso, "UF_MODL_create_isocline_curves", 2},
    {"MY_face_box_edge", MY_face_box_edge, "UF_MODL_ask_curve_points", 1},
    {"MY_face_box", MY_face_box, "UF_OBJ_ask_type_and_subtype", 1},
};

TEST(BoxReads, AFailedReadFailsTheBoxReportedUnderTheCaller) {
  for (const auto& c : kFailedReads) {
    SCOPED_TRACE(std::string(c.routine) + " / " + c.call);
    kxtest::fresh_session();
    tag_t cyl = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
    // The name decides the object: one containing "_face_" gets the cylinder's round face, any
    // other gets the body. New rows depend on this spelling.
    const bool face = std::string(c.routine).find("_face_") != std::string::npos;
    tag_t object = face ? curved_face(cyl) : cyl;
    ASSERT_NE(object, NULL_TAG);
    // The counter runs on across the program, so the checks use the difference. The fault is armed
    // after the fixtures are built, which keeps their own modelling calls from meeting it.
    const int failures_before = MY_reported_call_failures();
    ASSERT_EQ(kx_fail_call(c.call, c.nth, 9000), 0);
    // Starting with a nonzero, inverted box shows that the zeros expected below were written by
    // the routine.
    double min[3] = {77, 77, 77}, max[3] = {-77, -77, -77};
    EXPECT_EQ(c.fn(object, min, max), 0);
    // Without this, a routine that returned 0 for some other reason before reaching the call would
    // look like a pass.
    EXPECT_GE(kx_fault_calls_seen(c.call), c.nth) << "the failure was not met";
    kx_clear_faults();
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(min[i], 0) << i;
      EXPECT_EQ(max[i], 0) << i;
    }
    EXPECT_GE(MY_reported_call_failures() - failures_before, 1);
    // Calls through the table's pointer are checked for the failed call's name alone; file and
    // line are checked with the direct call at the end of this test.
    EXPECT_NE(kx::session().transcript.text_of("listing").find(c.call), std::string::npos);
  }
  // a list read whole whose deletion fails lacks nothing: the box stands,
  // the failure is reported and counted all the same
  kxtest::fresh_session();
  tag_t cyl = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
  {
    const int failures_before = MY_reported_call_failures();
    ASSERT_EQ(kx_fail_call("UF_MODL_delete_list", 1, 9000), 0);
    double min[3], max[3];
    {
#if defined(__SANITIZE_ADDRESS__)
      // the list whose deletion is failed stays allocated: that is the failure
      __lsan::ScopedDisabler failed_deletion_keeps_its_list;
#endif
      EXPECT_EQ(MY_solid_box_iso(cyl, min, max), 1);
    }
    kx_clear_faults();
    expect_box(min, max, Box{{-6, -6, 0}, {6, 6, 10}}, 1e-3);
    // Exactly one here, where the failed reads above accept one or more.
    EXPECT_EQ(MY_reported_call_failures() - failures_before, 1);
  }
  // through the macro the listing names the caller's own file and line
  kxtest::fresh_session();
  cyl = geomfix::cylinder({0, 0, 0}, 10, 12, {0, 0, 1});
  ASSERT_EQ(kx_fail_call("UF_MODL_create_isocline_curves", 1, 9000), 0);
  double min[3], max[3];
  // The next line must remain the call itself: a line or comment put between them makes the
  // expected number wrong.
  const int line = __LINE__ + 1;
  EXPECT_EQ(MY_solid_box_iso(cyl, min, max), 0);
  kx_clear_faults();
  const std::string listing = kx::session().transcript.text_of("listing");
  EXPECT_NE(listing.find("box_test.cpp, line " + std::to_string(line) + ":  UF_MODL_create_isocline_curves"),
            std::string::npos)
      << listing;
}

// Boxes along a coordinate system: with the absolute system they equal the
// absolute boxes; turned 45 degrees about Z a block's extent follows the turn.
TEST(SystemBoxes, AbsoluteAndTurnedSystems) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  const double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double s = std::sqrt(0.5);
  // The nine numbers are the X, Y and Z axes in turn: X is (s, s, 0) and Y is (-s, s, 0), both of
  // unit length because s is the root of one half.
  const double turned[9] = {s, s, 0, -s, s, 0, 0, 0, 1};
  double min[3], max[3];
  ASSERT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, identity, min, max), 1);
  expect_box(min, max, Box{{0, 0, 0}, {10, 10, 10}}, 1e-6);
  ASSERT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, turned, min, max), 1);
  // Corner (10, 0) maps to (10s, -10s), (10, 10) to (20s, 0) and (0, 10) to (10s, 10s). X thus
  // runs from 0 to about 14.142 and Y between about -7.071 and 7.071.
  expect_box(min, max, Box{{0, -10 * s, 0}, {20 * s, 10 * s, 10}}, 1e-6);
  tag_t top = geomfix::planar_face(b, {0, 0, 1}, 10);
  ASSERT_EQ(MY_face_box_dist_method_wcs_math(top, zero, turned, min, max), 1);
  expect_box(min, max, Box{{0, -10 * s, 10}, {20 * s, 10 * s, 10}}, 1e-6);
  tag_t e = geomfix::edge_between(b, {0, 0, 0}, {10, 0, 0});
  ASSERT_EQ(MY_edge_box_dist_method_wcs_math(e, zero, turned, min, max), 1);
  // The edge ends at (10, 0, 0), which maps to (10s, -10s, 0), so its extent in Y lies wholly on
  // the negative side.
  expect_box(min, max, Box{{0, -10 * s, 0}, {10 * s, 0, 0}}, 1e-9);
}

TEST(SystemBoxes, AFailedQueryIsAnErrorWithoutFallback) {
  kxtest::fresh_session();
  tag_t b = geomfix::block({0, 0, 0}, {10, 10, 10});
  const double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The fifth query fails after four have gone through; the partial box must not count as success,
  // and no isocline box replaces it.
  kx_fail_call("kx_ask_plane_distance", 5, 9000);
  double min[3], max[3];
  EXPECT_EQ(MY_solid_box_dist_method_wcs_math(b, zero, identity, min, max), 0);
  EXPECT_EQ(geomfix::messages(), "Ask dist err");
}

}  // namespace
