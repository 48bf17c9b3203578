// The planner's face analysis on small solids made through the host: how
// faces stand to the machining direction, how two faces meet, the gaps
// between raised features and the machining areas of a pocket.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "geom_fixtures.hpp"
#include "geomlib.h"
#include "kxtest.hpp"
#include "plan_fixtures.hpp"
#include "planlib.h"
#include "uf_modl.h"

namespace {

using planfix::Boss;

// Gives each test an empty session of its own, since the solids made in one test would otherwise
// stand in the next. Tests that need a second clean part call fresh_session again themselves.
class FaceAnalysis : public ::testing::Test {
 protected:
  void SetUp() override { kxtest::fresh_session("faces.prt"); }
};

// The vector (3, 0, 4) has length sqrt(9 + 16) = 5, which is the return value; the unit vector is
// written to the second argument, 3/5 = 0.6 and 4/5 = 0.8.
TEST(Vectors, UnitizeGivesLengthAndUnitVector) {
  double v[3] = {3, 0, 4}, u[3];
  EXPECT_DOUBLE_EQ(unitize_vec3(v, u), 5);
  EXPECT_DOUBLE_EQ(u[0], 0.6);
  EXPECT_DOUBLE_EQ(u[2], 0.8);
}

// Codes 1 and 3 point along +Z and +X, but 2 points along -Y and -2 along +Y. Direction tests
// further down rely on this reversed pair.
TEST(Vectors, DirectionCodesRunTheYPairAgainstTheirSign) {
  const struct {
    int code;
    double v[3];
  } cases[] = {{1, {0, 0, 1}}, {-1, {0, 0, -1}}, {2, {0, -1, 0}}, {-2, {0, 1, 0}}, {3, {1, 0, 0}}, {-3, {-1, 0, 0}}};
  for (const auto& c : cases) {
    // Starting from 9, a value no unit axis holds, exposes a component the function fails to
    // write.
    double v[3] = {9, 9, 9};
    ASSERT_EQ(direction_code_vector(c.code, v), 1) << c.code;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], c.v[i]) << c.code;
  }
  // Codes outside the six are answered with 0 and leave the caller's vector alone, so the 9 is
  // still there.
  double v[3] = {9, 9, 9};
  EXPECT_EQ(direction_code_vector(4, v), 0);
  EXPECT_EQ(direction_code_vector(0, v), 0);
  EXPECT_EQ(v[0], 9);
}

// The nine numbers are the X, Y and Z axes row by row. The hundreds of the code tell where Z
// points: 1 for +Z, 2 for -Z, 3 for +Y, 5 for +X, 6 for -X. For example, X along +Z with Z along
// +Y gives 302. A matrix off the main axes gives 0.
TEST(OrientationCode, MatricesGiveTheirCodes) {
  // Division by 57.29... turns degrees into radians. The two small tilts stand on either side of
  // the alignment limit: 0.2 degree still counts as aligned, 0.4 degree does not.
  const double c02 = std::cos(0.2 / 57.29577951308235), s02 = std::sin(0.2 / 57.29577951308235);
  const double c04 = std::cos(0.4 / 57.29577951308235), s04 = std::sin(0.4 / 57.29577951308235);
  const struct {
    const char* what;
    double m[9];
    int code;
  } cases[] = {
      {"absolute", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 101},
      {"turned 90 about Z (X along +Y)", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 102},
      {"upside down", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 201},
      {"Z along +Y, X along +Z", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 302},
      {"Z along -X, Y along +Z", {0, -1, 0, 0, 0, 1, -1, 0, 0}, 602},
      {"Z along +X, Y along -Y", {0, 0, 1, 0, -1, 0, 1, 0, 0}, 503},
      {"tilted 0.2 degree rounds to aligned", {c02, 0, -s02, 0, 1, 0, s02, 0, c02}, 101},
      {"tilted 0.4 degree is not aligned", {c04, 0, -s04, 0, 1, 0, s04, 0, c04}, 0},
      {"tilted 45 degrees", {0.7071, 0, -0.7071, 0, 1, 0, 0.7071, 0, 0.7071}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(matrix_dir_code(c.m), c.code) << c.what;
}

TEST(OrientationCode, HundredsGiveDirectionAndAxis) {
  const struct {
    int code, direction, axis_check;
  } cases[] = {{101, 1, -1}, {204, -1, 1}, {302, -2, 2}, {401, 2, -2}, {503, 3, -3}, {604, -3, 3}, {0, 1, 99}};
  // The axis check answers to the sign opposite the direction: 302 means direction -2 but matches
  // axis 2, and not -2. Code 0 falls back to direction 1; its 99 is no axis, only the mark that
  // skips the axis checks in the loop.
  for (const auto& c : cases) {
    EXPECT_EQ(dir_code_direction(c.code), c.direction) << c.code;
    if (c.axis_check != 99) {
      EXPECT_EQ(check_dir_code_axis(c.code, c.axis_check), 1) << c.code;
      EXPECT_EQ(check_dir_code_axis(c.code, -c.axis_check), 0) << c.code;
    }
  }
  // Although code 0 yields a default direction, it does not pass as aligned with axis 1.
  EXPECT_EQ(check_dir_code_axis(0, 1), 0);
}

// A face is flat when its normal runs along the direction and against when it runs opposite; a
// wall square to it is neither. The Y rows use one face twice: its +Y normal is against code 2
// (-Y) and flat for code -2 (+Y).
TEST_F(FaceAnalysis, FacesStandToTheDirectionAsTheyFace) {
  tag_t body = kxfix::block(0, 0, 0, 20, 20, 10);
  tag_t top = planfix::plane_facing(body, 0, 0, 1), bottom = planfix::plane_facing(body, 0, 0, -1);
  tag_t wall = planfix::plane_facing(body, 1, 0, 0), back = planfix::plane_facing(body, 0, 1, 0);
  const struct {
    const char* what;
    tag_t face;
    int direction;
    char against, flat;
  } cases[] = {
      {"floor facing +Z", top, 1, 0, 1},
      {"vertical wall", wall, 1, 0, 0},
      {"underside facing -Z", bottom, 1, 1, 0},
      {"+Y face against direction 2 (-Y)", back, 2, 1, 0},
      {"+Y face with direction -2 (+Y) is flat", back, -2, 0, 1},
      {"bad code leaves both flags 0", top, 5, 0, 0},
  };
  for (const auto& c : cases) {
    // Both flags start at 9, so the bad code's row proves that zeros are written and not merely
    // left over.
    char against = 9, flat = 9;
    ask_face_dir_state(c.face, c.direction, &against, &flat);
    EXPECT_EQ(against, c.against) << c.what;
    EXPECT_EQ(flat, c.flat) << c.what;
    // The single-answer function has to agree with the against flag in every row, the bad code
    // included.
    EXPECT_EQ(face_against_dir(c.face, c.direction), c.against) << c.what;
  }
}

// A cylinder counts when its axis lies square to the direction, as a fillet along a straight floor
// edge does; a torus counts when its axis is parallel to it, in either sense, as a fillet round a
// boss does. Other face types and bad codes give 0. Only the type and axis are passed, so no solid
// is built.
TEST(FacePrimitives, AlignedFilletFaces) {
  const struct {
    const char* what;
    int type;
    double axis[3];
    int direction;
    int aligned;
  } cases[] = {
      {"cylinder lying along X, direction 1", UF_MODL_CYLINDRICAL_FACE, {1, 0, 0}, 1, 1},
      {"cylinder standing along Z", UF_MODL_CYLINDRICAL_FACE, {0, 0, 1}, 1, 0},
      {"torus about Z", UF_MODL_TOROIDAL_FACE, {0, 0, 1}, 1, 1},
      {"torus about -Z stands the same way", UF_MODL_TOROIDAL_FACE, {0, 0, -1}, 1, 1},
      {"torus about X", UF_MODL_TOROIDAL_FACE, {1, 0, 0}, 1, 0},
      {"plane", UF_MODL_PLANAR_FACE, {0, 0, 1}, 1, 0},
      {"bad code", UF_MODL_TOROIDAL_FACE, {0, 0, 1}, 7, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(is_aligned_fillet_face(c.type, c.axis, c.direction), c.aligned) << c.what;
}

// The sign is -1 where the face curves round the open space, as in a pocket, and 1 where it curves
// round the material. A plane is reported as 1 too, so 1 alone does not prove that a face is
// curved.
TEST_F(FaceAnalysis, BulgeSignOfPocketWallBossSideAndPlane) {
  tag_t pocket = planfix::plate_with_pocket();
  std::vector<tag_t> pocket_walls = planfix::faces_of_type(pocket, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(pocket_walls.size(), 1u);
  EXPECT_EQ(ask_face_bulge_sign(pocket_walls[0]), -1);
  tag_t boss = planfix::plate_with_bosses({{20, 20, 10}});
  std::vector<tag_t> boss_sides = planfix::faces_of_type(boss, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(boss_sides.size(), 1u);
  EXPECT_EQ(ask_face_bulge_sign(boss_sides[0]), 1);
  EXPECT_EQ(ask_face_bulge_sign(planfix::plane_facing(boss, 0, 0, 1)), 1);
}

// A refused code returns 0, resets the angle from 7 to 0 and leaves a message in the transcript.
// Valid codes give the angle between normal and direction: the top's +Z against -Z is 180, a +Y
// wall against +X is 90.
TEST_F(FaceAnalysis, ViewAngleRefusesABadCode) {
  tag_t body = kxfix::block(0, 0, 0, 10, 10, 10);
  tag_t top = planfix::plane_facing(body, 0, 0, 1);
  double a = 7;
  EXPECT_EQ(with_view_calc_face_angl(4, top, &a), 0);
  EXPECT_EQ(a, 0);
  EXPECT_NE(kx::session().transcript.text_of("message").find("方向类型错误"), std::string::npos);
  ASSERT_EQ(with_view_calc_face_angl(-1, top, &a), 1);
  EXPECT_NEAR(a, 180, 1e-9);
  ASSERT_EQ(with_view_calc_face_angl(3, planfix::plane_facing(body, 0, 1, 0), &a), 1);
  EXPECT_NEAR(a, 90, 1e-9);
}

TEST_F(FaceAnalysis, EdgeSamplePoints) {
  tag_t body = planfix::plate_with_bosses({{20, 20, 10}});
  tag_t top = planfix::plane_facing(body, 0, 0, 1);
  std::vector<tag_t> side = planfix::faces_of_type(body, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(side.size(), 1u);
  // The circular edge of the boss top: a point on the circle of radius 5 at z 15.
  std::vector<tag_t> circle = planfix::shared_edges(top, side[0]);
  ASSERT_EQ(circle.size(), 1u);
  double p[3];
  ASSERT_EQ(ask_edge_sample_point(circle[0], p), 1);
  // Any point of the circle is a valid sample, so the distance from the boss axis is checked and
  // not the coordinates. The height is fixed: plate 10 plus boss 5.
  EXPECT_NEAR(std::hypot(p[0] - 20, p[1] - 20), 5, 0.01);
  EXPECT_NEAR(p[2], 15, 1e-6);
  // A straight edge gives its midpoint as a usable sample.
  tag_t plate_front = planfix::plane_facing(body, 0, -1, 0), plate_left = planfix::plane_facing(body, -1, 0, 0);
  // The front (y 0) and left (x 0) sides meet in the vertical edge from z 0 to z 10, whose middle
  // is (0, 0, 5).
  std::vector<tag_t> corner = planfix::shared_edges(plate_front, plate_left);
  ASSERT_EQ(corner.size(), 1u);
  ASSERT_EQ(ask_edge_sample_point(corner[0], p), 1);
  EXPECT_NEAR(p[0], 0, 1e-9);
  EXPECT_NEAR(p[1], 0, 1e-9);
  EXPECT_NEAR(p[2], 5, 1e-9);
}

// The plate's top around a boss: the lower of the upward planes.
tag_t plate_floor(tag_t body) {
  // plane_facing returns the highest upward plane, here a boss top at 15, which the loop passes
  // over to reach the plate at 10. NULL_TAG comes back when there is no other upward plane, so a
  // bare plate has no floor by this function.
  tag_t top = planfix::plane_facing(body, 0, 0, 1);
  for (tag_t f : planfix::faces_of_type(body, UF_MODL_PLANAR_FACE)) {
    if (f == top) continue;
    if (f == planfix::plane_facing(body, 0, 0, 1)) continue;
    double p[3], n[3];
    if (ask_face_centre_normal(f, p, n) && n[2] > 0.999) return f;
  }
  return NULL_TAG;
}

TEST_F(FaceAnalysis, PairRelationsOfCorners) {
  tag_t pocket = planfix::plate_with_pocket();
  tag_t pocket_floor = NULL_TAG;
  for (tag_t f : planfix::faces_of_type(pocket, UF_MODL_PLANAR_FACE)) {
    double p[3], n[3];
    // The height is needed besides the normal: the plate's own top at z 10 also faces up, and the
    // pocket's floor is the one at z 5.
    if (ask_face_centre_normal(f, p, n) && n[2] > 0.999 && std::fabs(p[2] - 5) < 1e-6) pocket_floor = f;
  }
  tag_t pocket_wall = planfix::faces_of_type(pocket, UF_MODL_CYLINDRICAL_FACE).at(0);
  tag_t boss = planfix::plate_with_bosses({{20, 20, 10}});
  tag_t boss_top = planfix::plane_facing(boss, 0, 0, 1);
  tag_t boss_side = planfix::faces_of_type(boss, UF_MODL_CYLINDRICAL_FACE).at(0);
  ASSERT_NE(pocket_floor, NULL_TAG);
  // The angle is measured through the open space between the faces. A pocket's floor and wall
  // enclose 90 degrees of it, while round the rim of a boss there are 270.
  const struct {
    const char* what;
    tag_t f1, f2;
    int relation;
    double angle;
  } cases[] = {
      {"pocket floor meets its wall inside", pocket_floor, pocket_wall, FACE_REL_INSIDE, 90},
      {"boss top meets its side outside", boss_top, boss_side, FACE_REL_OUTSIDE, 270},
      {"boss side meets the plate inside", boss_side, plate_floor(boss), FACE_REL_INSIDE, 90},
  };
  for (const auto& c : cases) {
    face_pair_record pr;
    int relation = 9;
    double angle = 0;
    ASSERT_EQ(anay_face_pair_relation(c.f1, c.f2, 3, 1, &pr, &relation, &angle), 1) << c.what;
    EXPECT_EQ(relation, c.relation) << c.what;
    EXPECT_NEAR(angle, c.angle, 0.01) << c.what;
  }
  face_pair_record pr;
  int relation = 9;
  double angle = 0;
  ASSERT_EQ(anay_face_pair_relation(pocket_floor, pocket_wall, 3, 1, &pr, &relation, &angle), 1);
  // The record keeps the order of the arguments: the wall was passed second, so its concave sign
  // and its radius (diameter 10, so 5) stand in the second slots, and the flat floor has radius 0.
  EXPECT_EQ(pr.bulge_2, -1);
  EXPECT_NEAR(pr.radius_2, 5, 1e-6);
  EXPECT_EQ(pr.radius_1, 0);
}

// The fillet of radius 2 is below the reference radius of 3 and counts as tangent to the floor at
// 180 degrees. The one of radius 5 is above it, so the pair is answered with 0 and no relation.
TEST_F(FaceAnalysis, ConcaveFilletIsTangentOnlyWhenSmallerThanTheReference) {
  const struct {
    double fillet;
    int answer, relation;
  } cases[] = {{2, 1, FACE_REL_TANGENT}, {5, 0, FACE_REL_NONE}};
  for (const auto& c : cases) {
    kxtest::fresh_session("fillet.prt");
    // The boss is 8 high instead of the usual 5 so that the blend of radius 5 leaves part of its
    // side standing.
    tag_t body = planfix::plate_with_bosses({{20, 20, 10}}, 8);
    ASSERT_NE(planfix::blend_boss_root(body, c.fillet), NULL_TAG);
    std::vector<tag_t> tori = planfix::faces_of_type(body, UF_MODL_TOROIDAL_FACE);
    ASSERT_EQ(tori.size(), 1u) << c.fillet;
    tag_t floor = plate_floor(body);
    ASSERT_NE(floor, NULL_TAG);
    face_pair_record pr;
    int relation = 9;
    double angle = -1;
    // Reference radius 0.05 or less takes half the fixed 6: 3 against the fillets.
    EXPECT_EQ(anay_face_pair_relation(floor, tori[0], 0, 1, &pr, &relation, &angle), c.answer) << c.fillet;
    EXPECT_EQ(relation, c.relation) << c.fillet;
    if (c.answer) {
      EXPECT_EQ(angle, 180);
    }
  }
}

// A caller's radius above 0.05 is used as it is. At 0.05 itself, or below, half the configured
// diameter takes over: 6 / 2 = 3.
TEST(ReferenceRadius, ConfiguredFixedDiameter) {
  kxtest::fresh_session("ref.prt");
  const struct {
    double caller, want;
  } cases[] = {{4, 4}, {0.05, 3}, {0, 3}};
  for (const auto& c : cases) {
    double r = 0;
    ASSERT_EQ(plan_ref_tool_radius(c.caller, &r), 1);
    EXPECT_DOUBLE_EQ(r, c.want) << c.caller;
  }
}

TEST_F(FaceAnalysis, RaisedLoopGaps) {
  // Three bosses of radius 2 at centre distances 10, 10 and 14.1.
  tag_t three = planfix::plate_with_bosses({{10, 10, 4}, {20, 10, 4}, {10, 20, 4}});
  tag_t floor = plate_floor(three);
  ASSERT_NE(floor, NULL_TAG);
  face_loop_record* rec = nullptr;
  ASSERT_EQ(analysis_face_loo(floor, &rec), 1);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->boss_count, 3);
  // Each boss keeps the gap to its nearest neighbour, wall to wall: 10 between centres less two
  // radii of 2 is 6. The diagonal pair, about 10.1 apart, never wins because both have a nearer
  // boss.
  for (int i = 0; i < rec->boss_count; ++i) EXPECT_NEAR(rec->boss_gaps[i], 6, 0.05) << i;
  free_face_loop_list(&rec);
  EXPECT_EQ(rec, nullptr);

  kxtest::fresh_session("one.prt");
  tag_t one = planfix::plate_with_bosses({{20, 20, 4}});
  // A lone boss has no neighbour to measure to: the call succeeds but hands out no record. Callers
  // must therefore test the pointer as well as the answer.
  ASSERT_EQ(analysis_face_loo(plate_floor(one), &rec), 1);
  EXPECT_EQ(rec, nullptr);

  // Two sunk pockets are holes, not raised features.
  kxtest::fresh_session("pockets.prt");
  tag_t plate = kxfix::block(0, 0, 0, 40, 40, 10);
  for (double x : {10.0, 30.0}) {
    // The cylinder runs from z 5 to z 11, past the plate's top at 10, so the cut is open and
    // leaves a circular loop in the top face.
    double origin[3] = {x, 20, 5}, dir[3] = {0, 0, 1};
    char h[] = "6", d[] = "4";
    tag_t feat = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cylinder(UF_NEGATIVE, plate, origin, h, d, dir, &feat), 0);
  }
  EXPECT_EQ(analysis_face_loo(planfix::plane_facing(plate, 0, 0, 1), &rec), 0);
  EXPECT_EQ(rec, nullptr);
}

// With no edges to compare, the call still succeeds and gives 10000, so a caller looking for small
// gaps does not take an empty list for contact.
TEST(EdgeDistances, EmptyListsAreFarApart) {
  double d = 0;
  EXPECT_EQ(ask_edge_lists_min_dist(nullptr, 0, nullptr, 0, &d), 1);
  EXPECT_EQ(d, 10000);
}

TEST_F(FaceAnalysis, PocketFormsOneAreaWithFloorAndWall) {
  tag_t body = planfix::plate_with_pocket();
  elec_cam_data rec = planfix::whole_solid_record(body);
  area_record *pairs = nullptr, *non_flat = nullptr;
  ASSERT_EQ(analysis_elec_mach_area_with_edg(&rec, 1, &pairs, &non_flat, 6), 1);
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->next, nullptr);
  EXPECT_EQ(pairs->ang_0_face_count, 1);
  EXPECT_EQ(pairs->ang_45_90_face_count, 1);
  EXPECT_EQ(pairs->ang_0_45_face_count, 0);
  int records = 0;
  // The linked face list has to hold the same faces as the class arrays: one floor and one wall
  // make two records.
  for (face_record* f = pairs->area_faces; f; f = f->next) ++records;
  EXPECT_EQ(records, 2);
  // The concave wall makes the pair curved: it is a non-flat area too.
  ASSERT_NE(non_flat, nullptr);
  EXPECT_EQ(non_flat->ang_45_90_face_count, 1);
  free_area_list(&pairs);
  free_area_list(&non_flat);
  EXPECT_EQ(pairs, nullptr);
  // Direction 0 is not a direction code and is refused with 0.
  EXPECT_EQ(analysis_elec_mach_area_with_edg(&rec, 0, &pairs, &non_flat, 6), 0);
}

TEST_F(FaceAnalysis, BossRootAreaIsPlanarOnlyAndJoined) {
  // Two bosses: two areas (floor with each side) share the floor and join.
  tag_t body = planfix::plate_with_bosses({{10, 20, 6}, {30, 20, 6}});
  elec_cam_data rec = planfix::whole_solid_record(body);
  area_record *pairs = nullptr, *non_flat = nullptr;
  ASSERT_EQ(analysis_elec_mach_area_with_edg(&rec, 1, &pairs, &non_flat, 6), 1);
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->next, nullptr);
  // The shared floor belonged to both areas before they were joined, yet it is counted once; the
  // two boss sides are both kept.
  EXPECT_EQ(pairs->ang_0_face_count, 1);
  EXPECT_EQ(pairs->ang_45_90_face_count, 2);
  // A flat plane against convex cylinders: no curved pair.
  EXPECT_EQ(non_flat, nullptr);
  free_area_list(&pairs);
}

TEST(ElectrodeList, SortsByRowsOfEdmFaceCentres) {
  const struct {
    const char* what;
    double a[2], b[2];   // centres (x, y) inserted a then b
    bool b_first;
  } cases[] = {
      {"0.02 apart in Y: by X", {10, 0.02}, {5, 0}, true},
      {"0.05 apart in Y: by Y", {10, 0.05}, {5, 0}, true},
      {"0.05 apart in Y, lower first", {5, 0}, {10, 0.05}, false},
      {"same row, smaller X first", {5, 0}, {10, 0.01}, false},
      {"equal keys keep input order", {5, 5}, {5, 5}, false},
  };
  for (const auto& c : cases) {
    elec_cam_data a, b;
    // Zeroing also clears the next pointers, which the sorted insert links up. The records live on
    // the stack, so the list must not be freed.
    std::memset(&a, 0, sizeof a);
    std::memset(&b, 0, sizeof b);
    a.elec_data.edm_face_centre[0] = c.a[0], a.elec_data.edm_face_centre[1] = c.a[1];
    b.elec_data.edm_face_centre[0] = c.b[0], b.elec_data.edm_face_centre[1] = c.b[1];
    elec_cam_data* head = nullptr;
    insert_elec_cam_data_sorted(&head, &a);
    insert_elec_cam_data_sorted(&head, &b);
    // With two records the head alone settles the order. Equal centres leave the first inserted in
    // front.
    EXPECT_EQ(head == &b, c.b_first) << c.what;
  }
}

TEST_F(FaceAnalysis, BoxOfAllElectrodes) {
  elec_cam_data a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  const double amin[3] = {0, 0, 0}, amax[3] = {10, 10, 5}, bmin[3] = {-5, 2, 1}, bmax[3] = {8, 20, 4};
  std::memcpy(a.elec_data.elec_box_min, amin, sizeof amin);
  std::memcpy(a.elec_data.elec_box_max, amax, sizeof amax);
  std::memcpy(b.elec_data.elec_box_min, bmin, sizeof bmin);
  std::memcpy(b.elec_data.elec_box_max, bmax, sizeof bmax);
  a.next = &b;
  double mn[3], mx[3];
  ASSERT_EQ(get_all_solid_min_ma(&a, mn, mx), 1);
  // The common box takes each limit from whichever electrode reaches further: the low X and high Y
  // come from b, the high Z from a.
  EXPECT_EQ(mn[0], -5);
  EXPECT_EQ(mx[1], 20);
  EXPECT_EQ(mx[2], 5);
  // An empty list is refused with a message, and the corners are zeroed so that the earlier 20
  // does not survive.
  EXPECT_EQ(get_all_solid_min_ma(nullptr, mn, mx), 0);
  EXPECT_EQ(mx[1], 0);
  EXPECT_NE(kx::session().transcript.text_of("message").find("没有电极"), std::string::npos);
}

}  // namespace
