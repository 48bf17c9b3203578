// The rules of the move commands: the work coordinate placer's axes and
// origin, the homing turns, the crossing of three planes, the marker sphere
// sites and their size, and a transform carried onto a box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "kxtest.hpp"
#include "layout_turns.h"
#include "moves.h"
#include "uf_trns.h"

namespace {

// The x and z wanted here are the first and third rows of the matrix; Y is left to the determinant
// check.
struct AxesCase {
  int z_choice, x_turn;
  double x[3], z[3];
};

TEST(WcsPlacer, AxesFollowTheTableAndStayRightHanded) {
  const AxesCase cases[] = {
      {0, 0, {1, 0, 0}, {0, 0, 1}},   {0, 1, {0, 1, 0}, {0, 0, 1}},  {0, 3, {0, -1, 0}, {0, 0, 1}},
      {1, 1, {0, -1, 0}, {0, 0, -1}}, {1, 3, {0, 1, 0}, {0, 0, -1}}, {2, 1, {0, 0, 1}, {0, -1, 0}},
      {3, 0, {-1, 0, 0}, {0, 1, 0}},  {3, 2, {1, 0, 0}, {0, 1, 0}},  {4, 0, {0, 1, 0}, {1, 0, 0}},
      {4, 3, {0, 0, -1}, {1, 0, 0}},  {5, 0, {0, -1, 0}, {-1, 0, 0}}, {5, 2, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Z choice " << c.z_choice << " turn " << c.x_turn);
    double m[9];
    ASSERT_EQ(wcs_placer_axes(c.z_choice, c.x_turn, m), 1);
    // The matrix lies by rows: X in m[0..2], Y in m[3..5], Z in m[6..8]. The comparison is exact,
    // so an axis that came out with a rounding error would fail.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m[i], c.x[i]);
      EXPECT_EQ(m[6 + i], c.z[i]);
    }
    // Y = Z x X: the determinant of the rows is +1.
    double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                 m[2] * (m[3] * m[7] - m[4] * m[6]);
    // With X and Z already fixed, the determinant is the part of Y along Z x X, so a left-handed Y
    // gives -1.
    EXPECT_DOUBLE_EQ(det, 1.0);
  }
  double m[9];
  // The first value past each range, Z choices 0 to 5 and turns 0 to 3, must be refused with 0.
  EXPECT_EQ(wcs_placer_axes(6, 0, m), 0);
  EXPECT_EQ(wcs_placer_axes(0, 4, m), 0);
}

// In the cases level 0 is the end the chosen Z points to, 1 the other end, 2 the middle and 3 a
// picked point; face 0 is the centre of the side, 1 to 4 its corners and 5 a picked point.
struct OriginCase {
  const char *what;
  int z_choice, level, face;
  bool with_a, with_b;
  double origin[3];
};

TEST(WcsPlacer, OriginTakesTheBoxSideCornerOrPickedPoint) {
  const double lo[3] = {0, 0, 0}, hi[3] = {100, 80, 40};
  // The two points differ in each coordinate, so the result shows which one was used. Point a
  // gives the coordinate along Z and b the other two: with +Z the answer is (-1, -2, 9), with +X
  // it is (7, -2, -3).
  const double a[3] = {7, 8, 9}, b[3] = {-1, -2, -3};
  const OriginCase cases[] = {
      {"+Z top centre", 0, 0, 0, false, false, {50, 40, 40}},
      {"-Z: its positive end is the bottom", 1, 0, 0, false, false, {50, 40, 0}},
      {"-Z other end", 1, 1, 0, false, false, {50, 40, 40}},
      {"+Z corner I", 0, 0, 1, false, false, {100, 80, 40}},
      {"+Z corner III middle", 0, 2, 3, false, false, {0, 0, 20}},
      {"-Z corner I is (M.x, m.y)", 1, 0, 1, false, false, {100, 0, 0}},
      {"-Y corner II", 2, 0, 2, false, false, {0, 0, 40}},
      {"+Y corner I is (m.x, M.z)", 3, 0, 1, false, false, {0, 80, 40}},
      {"+X corner IV", 4, 1, 4, false, false, {0, 80, 0}},
      {"-X corner II", 5, 0, 2, false, false, {0, 80, 40}},
      {"points not picked keep the current origin", 0, 3, 5, false, false, {11, 12, 13}},
      {"picked points", 0, 3, 5, true, true, {-1, -2, 9}},
      {"+X picked points", 4, 3, 5, true, true, {7, -2, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A start that no side, corner or picked point gives, so the case without picks proves that
    // the origin was left alone.
    double origin[3] = {11, 12, 13};
    wcs_placer_origin(c.z_choice, c.level, c.face, lo, hi, c.with_a ? a : nullptr, c.with_b ? b : nullptr, origin);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(origin[i], c.origin[i]);
  }
}

struct FirstCase {
  int dir, axis;
  double angle;
};

TEST(HomingTurns, FirstTurnBringsTheBurnDirectionDown) {
  const FirstCase cases[] = {{1, 1, 180}, {0, 1, 180}, {-1, -1, 0}, {2, 0, 90}, {-2, 0, -90}, {3, 1, 90}, {-3, 1, -90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    // 9 is neither an axis nor an angle of the table, so an output left unwritten fails.
    int axis = 9;
    double angle = 9;
    ASSERT_EQ(homing_first_turn(c.dir, &axis, &angle), 1);
    EXPECT_EQ(axis, c.axis);
    EXPECT_EQ(angle, c.angle);
    // Axis -1 means that no turn is needed; it must not reach dirs[axis] below.
    if (axis < 0) continue;
    // The burn direction turned by the first turn points along -Z.
    double d[3] = {0, 0, 0};
    // Code 0 is judged as code 1. Codes 1 and 3 point along +Z and +X, but 2 points along -Y,
    // which is why its sign is reversed below.
    int code = c.dir == 0 ? 1 : c.dir;
    if (std::abs(code) == 1) d[2] = code;
    if (std::abs(code) == 3) d[0] = code > 0 ? 1 : -1;
    if (std::abs(code) == 2) d[1] = code > 0 ? -1 : 1;
    double origin[3] = {0, 0, 0}, dirs[2][3] = {{1, 0, 0}, {0, 1, 0}}, m[12], out[3];
    int status = 1;
    // Turns about the chosen axis through the origin, by an angle in degrees. For code 2, 90
    // degrees about X carries (0, -1, 0) to (0, 0, -1).
    uf5945(origin, dirs[axis], &angle, m, &status);
    ASSERT_EQ(status, 0);
    matrix_point(m, d, out);
    EXPECT_NEAR(out[2], -1.0, 1e-12);
  }
  int axis = 0;
  double angle = 0;
  EXPECT_EQ(homing_first_turn(4, &axis, &angle), 0);
}

// x and y are the sizes whose longer one decides the turn; the corner counts only where rule is 1.
struct SecondCase {
  const char *what;
  int dir;
  double x, y;
  int corner, rule;
  double angle;
};

TEST(HomingTurns, SecondTurnLaysTheLongSideAlongXAndTheCornerInItsQuadrant) {
  const SecondCase cases[] = {
      {"long X, rule off", 1, 30, 20, 1, 0, 0},
      {"long Y", 1, 20, 30, 0, 0, 90},
      {"equal sizes are not longer in Y", 1, 20, 20, 2, 0, 0},
      {"long Y, listed corner", 1, 20, 30, 3, 1, 270},
      {"long Y, corner not listed", 1, 20, 30, 1, 1, 90},
      {"long X, listed corner", 1, 30, 20, 2, 1, 180},
      {"long X, rule off ignores the corner", 1, 30, 20, 2, 0, 0},
      {"-1 long X always turns", -1, 30, 20, 0, 0, 360},
      {"-1 long X listed corner", -1, 30, 20, 4, 1, 180},
      {"-1 long Y listed", -1, 10, 30, 4, 1, 270},
      {"2 long X listed", 2, 30, 20, 3, 1, 180},
      {"-2 long Y listed", -2, 10, 30, 2, 1, 270},
      {"3 long X listed", 3, 30, 20, 4, 1, 180},
      {"3 long X not listed", 3, 30, 20, 2, 1, 0},
      {"-3 long Y listed", -3, 10, 30, 3, 1, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A long Y gives 90 and a listed corner adds a half turn, 270. The comparison is exact, so the
    // 360 of direction -1 is not interchangeable with 0, though both leave the part lying the same
    // way.
    EXPECT_EQ(homing_second_turn(c.dir, c.x, c.y, c.corner, c.rule), c.angle);
  }
}

TEST(PlanesCross, ThreePlanesMeetInOnePointUnlessNearlyDependent) {
  const double n[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // One point on each plane. Only its part along the normal matters: the third point's 5, 5 must
  // not show in the answer, which is (40, 30, 20).
  const double q[3][3] = {{40, 0, 0}, {0, 30, 0}, {5, 5, 20}};
  double p[3];
  ASSERT_EQ(three_planes_cross(n, q, p), 1);
  EXPECT_NEAR(p[0], 40, 1e-12);
  EXPECT_NEAR(p[1], 30, 1e-12);
  EXPECT_NEAR(p[2], 20, 1e-12);

  const double s = std::sqrt(0.5);
  const double tilted[3][3] = {{s, s, 0}, {-s, s, 0}, {0, 0, 1}};
  // The first plane lies 10 from the origin along its normal and the second is x = y, so 2 * s * x
  // = 10 and x = 5 / s, which equals 10 * s, about 7.07.
  const double q2[3][3] = {{s * 10, s * 10, 0}, {0, 0, 0}, {0, 0, 7}};
  ASSERT_EQ(three_planes_cross(tilted, q2, p), 1);
  EXPECT_NEAR(p[0], 10 * s, 1e-9);
  EXPECT_NEAR(p[1], 10 * s, 1e-9);
  EXPECT_NEAR(p[2], 7, 1e-9);

  // A third normal almost in the plane of the first two.
  const double dependent[3][3] = {{1, 0, 0}, {0, 1, 0}, {0.6, 0.8, 0.0009}};
  // The determinant of these normals is 0.0009: not zero, yet small enough that the crossing must
  // be refused.
  EXPECT_EQ(three_planes_cross(dependent, q, p), 0);
}

struct SphereCase {
  const char *what;
  double lo[3], hi[3];
  int sites;
  double diameter;
};

TEST(MarkerSpheres, DistinctSitesAndADiameterFromTheSmallestExtent) {
  // An axis with extent gives three sites and a flat one gives one: 3 * 3 * 1 = 9 for the plate.
  // The diameter is a fifth of the smallest extent that is not zero, 20 / 5 = 4 for the box; the
  // point and the tiny box show the value used instead.
  const SphereCase cases[] = {
      {"box", {0, 0, 0}, {100, 50, 20}, 27, 4},
      {"flat plate face", {0, 0, 5}, {100, 50, 5}, 9, 10},
      {"point", {1, 2, 3}, {1, 2, 3}, 1, 20000},
      {"tiny box", {0, 0, 0}, {0.1, 0.1, 0.1}, 27, 20000},
      {"line", {0, 0, 0}, {30, 0, 0}, 3, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Room for the largest case, three sites along each of three axes.
    double sites[27][3];
    EXPECT_EQ(box_sites(c.lo, c.hi, sites), c.sites);
    EXPECT_DOUBLE_EQ(marker_sphere_diameter(c.lo, c.hi), c.diameter);
  }
}

TEST(MatrixBox, AQuarterTurnExchangesTheExtentsAboutTheAxis) {
  double centre[3] = {10, 20, 5}, z[3] = {0, 0, 1}, angle = 90, m[12];
  int status = 1;
  uf5945(centre, z, &angle, m, &status);
  ASSERT_EQ(status, 0);
  // The box is centred on the turning axis in X and Y, with half sizes 10 and 5. The quarter turn
  // exchanges these, giving x 5..15 and y 10..30, while z stays. The box is rewritten in place.
  double lo[3] = {0, 15, 0}, hi[3] = {20, 25, 10};
  matrix_box(m, lo, hi);
  EXPECT_NEAR(lo[0], 5, 1e-9);
  EXPECT_NEAR(hi[0], 15, 1e-9);
  EXPECT_NEAR(lo[1], 10, 1e-9);
  EXPECT_NEAR(hi[1], 30, 1e-9);
  EXPECT_NEAR(lo[2], 0, 1e-9);
  EXPECT_NEAR(hi[2], 10, 1e-9);
}

struct BaseEdgeCase {
  const char *what;
  std::vector<std::array<double, 6>> edges;  // first and second end points
  double x[3];
  bool found;
};

TEST(BaseEdges, LongestEdgeWithAPerpendicularPartnerGivesX) {
  // In the second case the diagonal, about 70.7 long, stands at 45 degrees to both others; the 40
  // along Y is next in length and has the X edge as its partner.
  const BaseEdgeCase cases[] = {
      {"rectangle 30 x 20: the long side", {{0, 0, 0, 30, 0, 0}, {30, 0, 0, 30, 20, 0}, {30, 20, 0, 0, 20, 0}}, {1, 0, 0}, true},
      {"the longest edge has no partner: the next one that has",
       {{0, 0, 0, 50, 50, 0}, {0, 0, 0, 0, 40, 0}, {0, 0, 0, 10, 0, 0}}, {0, 1, 0}, true},
      {"no perpendicular pair: the longest", {{0, 0, 0, 10, 0, 0}, {0, 0, 0, 20, 20, 0}}, {std::sqrt(0.5), std::sqrt(0.5), 0}, true},
      {"no edge", {}, {0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double edges[50][2][3];
    for (size_t i = 0; i < c.edges.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        edges[i][0][k] = c.edges[i][k];
        edges[i][1][k] = c.edges[i][3 + k];
      }
    double x[3] = {0, 0, 0};
    ASSERT_EQ(base_edges_x_axis(edges, (int)c.edges.size(), x), c.found ? 1 : 0);
    // Without an edge only the refusal is checked, not x.
    if (!c.found) continue;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], c.x[k], 1e-12);
  }
}

TEST(CopyRoom, CopiesBeyondTheFixedTablesAreRefusedNotOverflowed) {
  kxtest::fresh_session();
  struct Case {
    int count, room, fits;
  };
  // Each limit is tried at the last count that fits and the first that does not: a count equal to
  // the room still fits.
  const Case cases[] = {{5000, MOVES_COPY_ROOM_LARGE, 1}, {5001, MOVES_COPY_ROOM_LARGE, 0},
                        {2000, MOVES_COPY_ROOM_SMALL, 1}, {2001, MOVES_COPY_ROOM_SMALL, 0}, {0, 2000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(copy_room_fits(c.count, c.room), c.fits);
  }
}

}  // namespace
