// The vector routines of the annotation utilities: local frames, 2D point
// tolerance, line and plane crossing, the quiet unit vector.
#include <gtest/gtest.h>

#include <cmath>

#include "annotate.h"
#include "kxtest.hpp"

namespace {

TEST(AnnotateFrames, PointMapsIntoTheFrame) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double origin[3] = {1, 2, 3};
  double q[3] = {9, 9, 9};
  const double p[3] = {1, 2, 3};
  EXPECT_EQ(point_abs_to_local(origin, identity, p, q), 1);
  EXPECT_EQ(q[0], 0);
  EXPECT_EQ(q[1], 0);
  EXPECT_EQ(q[2], 0);
  // A frame turned 90 degrees about Z: absolute +Y is local +X.
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const double zero[3] = {0, 0, 0};
  double pt[3] = {0, 5, 7};
  // The rows of the matrix are the frame's axes, and each local coordinate is the dot product with
  // one row: (0, 5, 7) gives 5 on the row (0, 1, 0), 0 on (-1, 0, 0) and 7 on (0, 0, 1). Writing x
  // early would spoil the y still to be computed.
  EXPECT_EQ(point_abs_to_local(zero, turned, pt, pt), 1) << "the result may overwrite the point";
  EXPECT_DOUBLE_EQ(pt[0], 5);
  EXPECT_DOUBLE_EQ(pt[1], 0);
  EXPECT_DOUBLE_EQ(pt[2], 7);
}

TEST(AnnotateFrames, SamePoint2dIncludesTheBounds) {
  const double a[2] = {0, 0}, b[2] = {0.03, -0.03};
  // The tolerance holds for each axis by itself: the points are about 0.042 apart, yet 0.03
  // accepts them.
  EXPECT_EQ(MY_same_point_2d_in_tol(a, b, 0.03), 1);
  EXPECT_EQ(MY_same_point_2d_in_tol(a, b, 0.029), 0);
}

TEST(AnnotateFrames, LineCrossesPlane) {
  struct Row {
    const char* what;
    double p[3], d[3];
    int ok;
    double x[3];
  } rows[] = {
      {"along +Z through (2, 3, 7)", {2, 3, 7}, {0, 0, 1}, 1, {2, 3, 1}},
      {"along -Z, the same point", {2, 3, 7}, {0, 0, -1}, 1, {2, 3, 1}},
      {"dot exactly 0.005 is parallel", {0, 0, 5}, {1, 0, 0.005}, 0, {}},
      {"dot exactly -0.005 is parallel", {0, 0, 5}, {1, 0, -0.005}, 0, {}},
      {"slanted", {0, 0, 3}, {0.6, 0, -0.8}, 1, {1.5, 0, 1}},
  };
  // The plane is z = 1. The slanted row falls 2 at 0.8 per unit, so it runs 2.5 units and x
  // becomes 2.5 * 0.6 = 1.5. The +Z row starts above the plane and still crosses it, so the line
  // extends both ways.
  const double q[3] = {0, 0, 1}, n[3] = {0, 0, 1};
  for (const Row& r : rows) {
    // A refused line must leave the output as it was, which the -99 shows.
    double x[3] = {-99, -99, -99};
    EXPECT_EQ(line_plane_cross_point(r.p, r.d, q, n, x), r.ok) << r.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], r.ok ? r.x[i] : -99, 1e-12) << r.what << " axis " << i;
  }
}

TEST(AnnotateFrames, QuietUnitVector) {
  double u[3] = {7, 7, 7};
  const double tiny[3] = {0.0005, 0, 0};
  EXPECT_EQ(unit_vector_quiet(tiny, u), 0);
  EXPECT_EQ(u[0], 7) << "unchanged";
  double v[3] = {3, 0, 4};
  EXPECT_EQ(unit_vector_quiet(v, v), 1);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
}

}  // namespace
