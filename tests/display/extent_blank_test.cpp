// The blank box of the blank report: allowances on their sides, rounding up
// to multiples of 5 with the 0.05 slack, the height's growth above or split.
#include <gtest/gtest.h>

#include "extent_blank.h"
#include "kxtest.hpp"

namespace {

struct Case {
  const char *name;
  double size[3];            // exact box from the origin
  // The rows fill this by position, so field order matters: entries two to four are the X, Y and Z
  // allowances, the fifth changes how height growth is placed, and the last three turn on rounding
  // per axis.
  extent_blank_rules rules;
  double min[3], max[3];     // expected blank box
};

// Length and width growth is shared by both sides: 21 with allowance 1 becomes 23, rounds to 25,
// and the extra 2 splits into 1 a side, giving -2 to 23.
const Case kCases[] = {
    {"nothing asked", {24.9, 24.97, 25}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, {24.9, 24.97, 25}},
    {"24.9 grows 0.05 a side, 24.97 stays, 25 stays",
     {24.9, 24.97, 25}, {0, 0, 0, 0, 0, 1, 1, 1}, {-0.05, 0, 0}, {24.95, 24.97, 25}},
    {"height allowance above and below", {10, 10, 10}, {1, 0, 0, 2, 0, 0, 0, 0}, {0, 0, -2}, {10, 10, 12}},
    {"height allowance below only", {10, 10, 10}, {1, 0, 0, 2, 1, 0, 0, 0}, {0, 0, -2}, {10, 10, 10}},
    {"length and width allowances on each side", {10, 20, 5}, {1, 1.5, 0.5, 0, 0, 0, 0, 0},
     {-1.5, -0.5, 0}, {11.5, 20.5, 5}},
    {"height rounding all above", {10, 10, 22}, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0}, {10, 10, 25}},
    {"height rounding split with one-side height", {10, 10, 22}, {0, 0, 0, 0, 1, 0, 0, 1},
     {0, 0, -1.5}, {10, 10, 23.5}},
    {"allowance first, then rounding", {21, 21, 10}, {1, 1, 1, 0, 0, 1, 1, 0}, {-2, -2, 0}, {23, 23, 10}},
    {"exact multiple after the allowance", {23, 10, 10}, {1, 1, 0, 0, 0, 1, 0, 0}, {-1, 0, 0}, {24, 10, 10}},
};

// The box starts at the origin, so its size doubles as its max corner. A refused box ends the
// whole table, while a wrong coordinate lets later rows run.
TEST(ExtentBlank, AllowancesAndRoundingTable) {
  kxtest::fresh_session();
  for (const Case &c : kCases) {
    double min[3] = {0, 0, 0}, bmin[3], bmax[3];
    ASSERT_EQ(1, extent_blank_of(&c.rules, min, c.size, bmin, bmax)) << c.name;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.min[k], bmin[k], 1e-9) << c.name << " min " << k;
      EXPECT_NEAR(c.max[k], bmax[k], 1e-9) << c.name << " max " << k;
    }
  }
}

TEST(ExtentBlank, AnEdgeShorterThanFiveIsNotRounded) {
  kxtest::fresh_session();
  extent_blank_rules rules = {0, 0, 0, 0, 0, 1, 0, 0};
  double min[3] = {0, 0, 0}, max[3] = {4.5, 10, 10}, bmin[3], bmax[3];
  // X is 4.5 with rounding on, and the result is 0, not a box widened to 5.
  EXPECT_EQ(0, extent_blank_of(&rules, min, max, bmin, bmax));
}

}  // namespace
