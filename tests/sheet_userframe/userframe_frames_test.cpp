// The work-frame edition's frame routines: the box of a list of solids in
// a frame turned against the absolute axes, and which frames the sheet
// builders are handed to measure in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "sheet_builders.h"
#include "uf_trns.h"
#include "userframe_checks.h"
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

// An axis-aligned frame keeps its orientation code among 101 to 604; any
// other measures along its own axes (101, the boxes in the frame).
TEST(FrameSiteCode, AxisAlignedFramesKeepTheirCodesOthersMeasureAlongTheFrame) {
  const int kOwnCode = -1;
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
      {"upside down keeps its own code", {1, 0, 0, 0, -1, 0, 0, 0, -1}, kOwnCode},
      {"Z along +X keeps its own code", {0, 0, -1, 0, 1, 0, 1, 0, 0}, kOwnCode},
      {"upside down, turned 30", {c, -s, 0, -s, -c, 0, 0, 0, -1}, 101},
      {"tilted 30 about X", {1, 0, 0, 0, c, s, 0, -s, c}, 101},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    if (k.code == kOwnCode) {
      EXPECT_NE(sheet_edm_dir_code_of_matrix(k.m), 0);
      EXPECT_NE(sheet_edm_dir_code_of_matrix(k.m), 101);
      EXPECT_EQ(userframe_site_code(k.m), sheet_edm_dir_code_of_matrix(k.m));
    } else {
      EXPECT_EQ(userframe_site_code(k.m), k.code);
    }
  }
}

// ---- electrode axes against the work frame ---------------------------------

TEST(ElecAxisAngle, AlongOrAcrossTheFrameWithinATenthOfADegree) {
  const double z[3] = {0, 0, 1};
  struct Case {
    const char *what;
    double normal[3];
    double degrees;
    bool passes;
  };
  const double a10 = 0.1 * kPi / 180, a11 = 0.11 * kPi / 180;
  const Case cases[] = {
      {"along Z", {0, 0, 1}, 0, true},
      {"against Z counts as along it", {0, 0, -1}, 0, true},
      {"across Z", {1, 0, 0}, 90, true},
      {"0.1 off Z", {0, std::sin(a10), std::cos(a10)}, 0.1, true},
      {"0.11 off Z", {0, std::sin(a11), std::cos(a11)}, 0.11, false},
      {"0.11 off -Z", {0, std::sin(a11), -std::cos(a11)}, 0.11, false},
      {"0.11 off across", {std::cos(a11), 0, std::sin(a11)}, 89.89, false},
      {"45 degrees", {0, std::sqrt(0.5), std::sqrt(0.5)}, 45, false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    const double degrees = elec_axis_angle_to_frame(k.normal, z);
    EXPECT_NEAR(degrees, k.degrees, 1e-9);
    EXPECT_EQ(elec_axis_angle_passes(degrees), k.passes);
  }
}

// The top face of a block turned about X by the angle, as an electrode's
// record: its normal is the electrode's Z axis.
tag_t turned_block_top(double degrees) {
  tag_t body = kxfix::block(0, 0, 0, 20, 20, 10);
  tag_t top = kxfix::face_facing(body, 0, 0, 1);   // the face keeps its tag when the body turns
  double origin[3] = {10, 10, 5}, axis[3] = {1, 0, 0}, matrix[12];
  int status = 0, count = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, axis, &degrees, matrix, &status);
  if (status == 0) uf5947(matrix, &body, &count, &move, &layer, &trace, nullptr, &group, &status);
  return status == 0 ? top : NULL_TAG;
}

// Without an answer the question is answered Cancel: an electrode off the
// frame stops the check, one within it is not asked about.
TEST_F(FrameBox, ElectrodesOffTheWorkFrameAreAskedAbout) {
  struct Case {
    double degrees;
    int result;
  };
  for (const Case &k : {Case{0.1, 1}, Case{0.11, 0}, Case{90, 1}}) {
    SCOPED_TRACE(k.degrees);
    elec_edm_record e{};
    e.elec_top_face = turned_block_top(k.degrees);
    ASSERT_NE(e.elec_top_face, NULL_TAG);
    e.layer_info[0] = 1;
    std::snprintf(e.elec_name, sizeof e.elec_name, "E1");
    EXPECT_EQ(check_elec_z_axis_to_wcs(&e), k.result);
    e.is_tilt_elec = 1;   // tilted electrodes have their own touch planes
    EXPECT_EQ(check_elec_z_axis_to_wcs(&e), 1);
  }
}

}  // namespace
