// The work-frame edition's frame routines: the box of a list of solids in
// a frame turned against the absolute axes, and which frames the sheet
// builders are handed to measure in.
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "userframe_frames.h"

namespace {

const double kPi = 3.14159265358979323846;

// Rows X, Y, Z of a frame turned by the angle (degrees) about Z.
void turned_about_z(double degrees, double m[9]) {
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  const double rows[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) m[i] = rows[i];
}

struct FrameBox : ::testing::Test {
  kxtest::TempDir conf;
  void SetUp() override { kxtest::fresh_session("t.prt", conf.path); }
};

// The insert of the turned-frame case: its corners taken into the frame at
// (5, 5, 0) turned 30 degrees, whatever its box along the absolute axes.
TEST_F(FrameBox, SolidsAreBoxedAlongTheTurnedFrame) {
  tag_t insert = kxfix::block(0, 0, 0, 60, 40, 20);
  tag_t riser = kxfix::block(0, 0, 20, 10, 10, 5);
  const tag_t solids[2] = {insert, riser};
  const double origin[3] = {5, 5, 0};
  double m[9], lo[3], hi[3];
  turned_about_z(30, m);
  ASSERT_EQ(MY_solid_list_box_dist_wcs_math(solids, 2, origin, m, lo, hi), 1);
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  EXPECT_NEAR(lo[0], -5 * c - 5 * s, 1e-3);    // corner (0, 0)
  EXPECT_NEAR(hi[0], 55 * c + 35 * s, 1e-3);   // corner (60, 40)
  EXPECT_NEAR(lo[1], -55 * s - 5 * c, 1e-3);   // corner (60, 0)
  EXPECT_NEAR(hi[1], 5 * s + 35 * c, 1e-3);    // corner (0, 40)
  EXPECT_NEAR(lo[2], 0, 1e-3);
  EXPECT_NEAR(hi[2], 25, 1e-3);                // the riser widens it
}

// A null tag among valid solids stops the box before anything is measured:
// the corners stay as they were.
TEST_F(FrameBox, ANullTagAmongSolidsGivesNoBox) {
  const tag_t solids[3] = {kxfix::block(0, 0, 0, 10, 10, 10), NULL_TAG, kxfix::block(20, 0, 0, 5, 5, 5)};
  const double origin[3] = {0, 0, 0};
  double m[9], lo[3] = {7, 7, 7}, hi[3] = {8, 8, 8};
  turned_about_z(0, m);
  EXPECT_EQ(MY_solid_list_box_dist_wcs_math(solids, 3, origin, m, lo, hi), 0);
  EXPECT_EQ(lo[0], 7);
  EXPECT_EQ(hi[2], 8);
  EXPECT_EQ(MY_solid_list_box_dist_wcs_math(solids, 0, origin, m, lo, hi), 1);
  EXPECT_EQ(lo[1], 7);
}

TEST(FrameSiteCode, TurnedAboutZMeasuresAlongTheFrameOthersTiltedAreRefused) {
  struct Case {
    const char *what;
    double m[9];
    int code;
  };
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const Case cases[] = {
      {"absolute axes", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 101},
      {"a quarter turn about Z keeps its own code", {0, 1, 0, -1, 0, 0, 0, 0, 1}, 102},
      {"turned 30 about Z", {c, s, 0, -s, c, 0, 0, 0, 1}, 101},
      {"turned 0.5 about Z", {std::cos(kPi / 360), std::sin(kPi / 360), 0, -std::sin(kPi / 360), std::cos(kPi / 360), 0,
                              0, 0, 1},
       101},
      {"upside down, turned 30", {c, -s, 0, -s, -c, 0, 0, 0, -1}, 0},
      {"tilted 30 about X", {1, 0, 0, 0, c, s, 0, -s, c}, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(userframe_site_code(k.m), k.code);
  }
}

}  // namespace
