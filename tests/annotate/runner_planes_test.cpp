// The runner milling's MCS orientation codes and its planes.
#include <gtest/gtest.h>

#include <cmath>

#include "runner_planes.h"

namespace {

// Checks the plane calculations on plain numbers, with no part open. They form a chain: a matrix
// gives an orientation code, and the code, the curves' box and a distance give the origins of the
// boundary and floor planes. In the cases here the hundreds digit follows the Z axis (1 and 2 for
// +Z and -Z, 3 and 4 for +Y and -Y, 5 and 6 for +X and -X), and a frame parallel to no axis has
// code 0.
TEST(RunnerPlanes, OrientationCodesOfAxisParallelFrames) {
  const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
  const struct {
    const char *what;
    double m[9];
    int code;
  } cases[] = {
      {"absolute", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 101},
      {"X along +Y", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 102},
      {"X along -X", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, 103},
      {"Z down", {1, 0, 0, 0, -1, 0, 0, 0, -1}, 201},
      {"Z along +Y, X along +Z", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 302},
      {"Z along -Y", {1, 0, 0, 0, 0, 1, 0, -1, 0}, 401},
      {"Z along +X, Y along +Y", {0, 0, -1, 0, 1, 0, 1, 0, 0}, 501},
      {"Z along -X, Y along -Z", {0, -1, 0, 0, 0, -1, -1, 0, 0}, 604},
      {"turned 45 degrees about Z", {c, s, 0, -s, c, 0, 0, 0, 1}, 0},
      {"values off by less than the rounding", {0.999, 0.001, 0, -0.001, 0.999, 0, 0, 0, 1}, 101},
  };
  for (const auto &k : cases) {
    // Starting at -1 shows that the 0 for the turned frame was really written, as the call returns
    // 1 for it too.
    int code = -1;
    EXPECT_EQ(ask_mcs_orientation_code(k.m, &code), 1);
    EXPECT_EQ(code, k.code) << k.what;
  }
}

// Both origins sit at the middle of the box in the two directions across Z. For 402 the floor is
// at the low Y side, 10, and the plane at 10 - 3 - 0.5 = 6.5.
TEST(RunnerPlanes, TheBoundaryPlaneLiesBeyondTheCurvesOnTheSideTheMcsFaces) {
  const double lo[3] = {0, 10, 5}, hi[3] = {60, 30, 17};
  const struct {
    int code;
    double plane[3], floor[3];
  } cases[] = {
      {101, {30, 20, 17 + 3 + 0.5}, {30, 20, 17}}, {204, {30, 20, 5 - 3 - 0.5}, {30, 20, 5}},
      {301, {30, 30 + 3.5, 11}, {30, 30, 11}},     {402, {30, 10 - 3.5, 11}, {30, 10, 11}},
      {503, {60 + 3.5, 20, 11}, {60, 20, 11}},     {601, {0 - 3.5, 20, 11}, {0, 20, 11}},
  };
  for (const auto &k : cases) {
    double plane[3], floor[3];
    // Stops on failure, since plane and floor hold no values until the call fills them.
    ASSERT_EQ(runner_plane_origins(k.code, lo, hi, 3, 0.5, plane, floor), 1) << k.code;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(plane[i], k.plane[i]) << k.code;
      EXPECT_DOUBLE_EQ(floor[i], k.floor[i]) << k.code;
    }
  }
  double plane[3], floor[3];
  EXPECT_EQ(runner_plane_origins(0, lo, hi, 3, 0.5, plane, floor), 0);
  EXPECT_EQ(runner_plane_origins(701, lo, hi, 3, 0.5, plane, floor), 0);
}

// A negative radius stands for picked curves and gives the distance, 2, even with the first
// argument set.
TEST(RunnerPlanes, PickedCurvesTakeTheDistanceWhicheverWayTheMcsPoints) {
  EXPECT_DOUBLE_EQ(runner_plane_distance(1, 3, 2), 3) << "the runner's radius";
  EXPECT_DOUBLE_EQ(runner_plane_distance(0, 3, 2), 2) << "the radius not followed";
  EXPECT_DOUBLE_EQ(runner_plane_distance(1, -1, 2), 2) << "picked curves";
  // Z down with picked curves: the plane lies below the curves' lowest point.
  const double lo[3] = {0, 0, 5}, hi[3] = {10, 10, 5};
  double plane[3], floor[3];
  ASSERT_EQ(runner_plane_origins(201, lo, hi, runner_plane_distance(1, -1, 2), 1, plane, floor), 1);
  EXPECT_DOUBLE_EQ(plane[2], 5 - 2 - 1);
}

}  // namespace
