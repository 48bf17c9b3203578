// Slope classes and flat levels of the slope colouring.
#include <gtest/gtest.h>

#include <cmath>

#include "slope_bands.h"

namespace {

// Each row goes through both steps: slope_angle_of_lines folds and rounds the angle, then
// slope_band_of_angle classes the result. A band includes its upper edge, so 10.004 rounds to
// 10.00 and stays in it, while 10.006 becomes 10.01 and moves on.
TEST(SlopeBands, AnglesFallIntoTheirBands) {
  const double kPi = 3.1415926;
  struct Row {
    const char* what;
    double degrees;  // the angle between the vectors, before folding and rounding
    slope_band band;
  } rows[] = {
      {"flat, facing the axis", 0.0, SLOPE_FLAT},
      {"flat, facing away (a line has no sense)", 180.0, SLOPE_FLAT},
      {"0.004 rounds to flat", 0.004, SLOPE_FLAT},
      {"0.006 rounds to 0.01", 0.006, SLOPE_UP_TO_10},
      {"exactly 10", 10.0, SLOPE_UP_TO_10},
      {"10.004 rounds to 10.00", 10.004, SLOPE_UP_TO_10},
      {"10.006 rounds to 10.01", 10.006, SLOPE_UP_TO_25},
      {"25 closes its band", 25.0, SLOPE_UP_TO_25},
      {"45", 45.0, SLOPE_UP_TO_45},
      {"65", 65.0, SLOPE_UP_TO_65},
      {"70: a wall leaning 20 degrees", 70.0, SLOPE_UP_TO_80},
      {"80", 80.0, SLOPE_UP_TO_80},
      {"87: a wall 3 degrees off the vertical", 87.0, SLOPE_BELOW_90},
      {"89.996 rounds to 90", 89.996, SLOPE_VERTICAL},
      {"exactly vertical", 90.0, SLOPE_VERTICAL},
      {"an overhang at 100 folds to 80", 100.0, SLOPE_UP_TO_80},
      {"not a number", NAN, SLOPE_NO_NUMBER},
  };
  for (const Row& r : rows) {
    // The rows are in degrees but the function takes radians; what it returns is in degrees again,
    // within 0 to 90.
    double a = slope_angle_of_lines(r.degrees * kPi / 180.0);
    EXPECT_EQ(slope_band_of_angle(a), r.band) << r.what << " (angle " << a << ")";
  }
}

// Calls the classifier without the folding step, so values just outside 0 to 90 reach it and must
// give SLOPE_NO_NUMBER, not the nearest band.
TEST(SlopeBands, RawBandEdges) {
  struct Row {
    double degrees;
    slope_band band;
  } rows[] = {{-0.01, SLOPE_NO_NUMBER}, {0.01, SLOPE_UP_TO_10}, {89.99, SLOPE_BELOW_90}, {90.01, SLOPE_NO_NUMBER}};
  for (const Row& r : rows) EXPECT_EQ(slope_band_of_angle(r.degrees), r.band) << r.degrees;
}

TEST(SlopeBands, FlatLevelsCountDownFromTheHighest) {
  struct Row {
    const char* what;
    int count;
    double keys[8];
    int levels[8];  // by input position
  } rows[] = {
      {"top then a floor 10 below", 2, {30, 40}, {2, 1}},
      {"six heights: the sixth highest wraps to level 1", 6, {1, 2, 3, 4, 5, 6}, {1, 5, 4, 3, 2, 1}},
      {"equal keys share a level", 3, {10, 10, 5}, {1, 1, 2}},
      {"keys differing in the third decimal are two levels", 2, {10.0, 10.001}, {2, 1}},
      {"negative heights sort below zero", 3, {-3, 0, -1}, {3, 1, 2}},
  };
  for (const Row& r : rows) {
    flat_level_entry e[8];
    // The tag carries the input position plus one, because the assignment reorders the entries;
    // starting at 1 also keeps clear of the null tag.
    for (int i = 0; i < r.count; ++i) e[i] = {static_cast<tag_t>(i + 1), r.keys[i], 0};
    ASSERT_EQ(flat_levels_assign(e, r.count), 1);
    for (int i = 0; i < r.count; ++i) {
      // Keys {30, 40} come back as 40, 30: e[0].face is 2, so input is 1 and levels[1], which is
      // 1, is expected.
      int input = static_cast<int>(e[i].face) - 1;
      EXPECT_EQ(e[i].level, r.levels[input]) << r.what << ": key " << e[i].key;
    }
  }
}

// Needs a stable sort: the two 7s come first as 12, 14, then the two 5s as 11, 13.
TEST(SlopeBands, EqualKeysKeepTheirCollectedOrder) {
  flat_level_entry e[4] = {{11, 5, 0}, {12, 7, 0}, {13, 5, 0}, {14, 7, 0}};
  flat_levels_assign(e, 4);
  const tag_t order[4] = {12, 14, 11, 13};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e[i].face, order[i]) << i;
}

}  // namespace
