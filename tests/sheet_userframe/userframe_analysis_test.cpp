// The work-frame edition's own analysis of electrodes the sheet library
// refuses: an electrode turned with its work frame is analysed along its
// own axes, and its box in the frame is the box it had before the turn,
// measured from the frame's origin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "sheet_context.h"
#include "uf_modl.h"
#include "uf_trns.h"
#include "userframe_analysis.h"

namespace {

const double kPi = 3.14159265358979323846;

TEST(UserframeDirectionCode, TheNearestAbsoluteAxisZThenYThenX) {
  const double s = std::sin(kPi / 6), c = std::cos(kPi / 6);
  struct Case {
    double v[3];
    int code;
  } cases[] = {
      {{0, 0, 1}, 1},   {{0, 0, -1}, -1}, {{0, 1, 0}, -2}, {{0, -1, 0}, 2},
      {{1, 0, 0}, 3},   {{-1, 0, 0}, -3},
      {{c, s, 0}, 3},     // a side turned 30 degrees about Z stays along X
      {{-s, c, 0}, -2},   // ... and along Y
      {{0.6, 0, 0.8}, 1}, // Z first
      {{0.1, 0.1, 0.1}, 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.v[0] << " " << k.v[1] << " " << k.v[2]);
    EXPECT_EQ(userframe_direction_code(k.v), k.code);
  }
}

struct FrameAnalysis : ::testing::Test {
  kxtest::TempDir conf;
  void SetUp() override {
    kxtest::fresh_session("t.prt", conf.path);
    userframe_forget_frame_boxes();
  }
};

// Turns the body about the Z line through (5, 5, 0).
bool turn_about_z(tag_t body, double degrees) {
  double origin[3] = {5, 5, 0}, axis[3] = {0, 0, 1}, matrix[12];
  int status = 0, count = 1, move = 1, layer = 0, trace = 2;
  tag_t group = NULL_TAG;
  uf5945(origin, axis, &degrees, matrix, &status);
  if (status == 0) uf5947(matrix, &body, &count, &move, &layer, &trace, nullptr, &group, &status);
  return status == 0;
}

// The electrode (head 10 x 8 from (20, 12), base 30 x 30 above it) and the
// frame at (5, 5, 0) turned 30 degrees, both turned together: in the frame
// the record is the one of the unturned electrode in the absolute frame,
// less the frame origin.
TEST_F(FrameAnalysis, AnElectrodeTurnedWithTheFrameIsBoxedInIt) {
  kxfix::ElectrodeSpec spec;
  spec.x = 20, spec.y = 12;
  kxfix::Electrode e = kxfix::electrode(spec);
  const double zero[3] = {0, 0, 0}, absolute[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  elec_edm_record upright;
  std::memset(&upright, 0, sizeof upright);
  ASSERT_EQ(userframe_analyse_elec_in_frame(e.body, &upright, 1, 1, 1, zero, absolute), 1);
  // The base X 10..40, Y 1..31 over the head, Z 0..20; burning down.
  const double box_lo[3] = {10, 1, 0}, box_hi[3] = {40, 31, 20};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(upright.elec_box_min[k], box_lo[k], 1e-3) << k;
    EXPECT_NEAR(upright.elec_box_max[k], box_hi[k], 1e-3) << k;
  }
  EXPECT_EQ(upright.elec_dir, 1);
  ASSERT_TRUE(turn_about_z(e.body, 30));
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const double origin[3] = {5, 5, 0}, frame[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  elec_edm_record rec;
  std::memset(&rec, 0, sizeof rec);
  rec.sheet_no = 7;   // the analysis keeps the sheet numbers
  ASSERT_EQ(userframe_analyse_elec_in_frame(e.body, &rec, 1, 1, 1, origin, frame), 1);
  EXPECT_EQ(rec.elec_tag, e.body);
  EXPECT_EQ(rec.sheet_no, 7);
  EXPECT_EQ(rec.elec_dir, upright.elec_dir);
  EXPECT_EQ(rec.layer_info[0], 1);
  EXPECT_EQ(rec.elec_edm_face, upright.elec_edm_face);

  // The EDM point in the frame: the upright one less the frame origin.
  const double *p = rec.have_att_side_pt ? rec.att_side_pt : rec.elec_point;
  const double *p0 = upright.have_att_side_pt ? upright.att_side_pt : upright.elec_point;
  const double d[3] = {p[0] - 5, p[1] - 5, p[2]};
  EXPECT_NEAR(d[0] * c + d[1] * s, p0[0] - 5, 1e-3);
  EXPECT_NEAR(-d[0] * s + d[1] * c, p0[1] - 5, 1e-3);
  EXPECT_NEAR(d[2], p0[2], 1e-3);

  // The box in the sheet frame: the frame is the current sheet context's.
  sheet_ctx()->math.origin[0] = 5, sheet_ctx()->math.origin[1] = 5, sheet_ctx()->math.origin[2] = 0;
  std::memcpy(sheet_ctx()->math.matrix, frame, sizeof frame);
  double lo[3], hi[3];
  ASSERT_EQ(userframe_elec_frame_box(&rec, lo, hi), 1);
  // The upright box less the frame origin.
  const double want_lo[3] = {upright.elec_box_min[0] - 5, upright.elec_box_min[1] - 5, upright.elec_box_min[2]};
  const double want_hi[3] = {upright.elec_box_max[0] - 5, upright.elec_box_max[1] - 5, upright.elec_box_max[2]};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], want_lo[k], 1e-3) << k;
    EXPECT_NEAR(hi[k], want_hi[k], 1e-3) << k;
  }
  // The record's absolute box holds the turned electrode.
  double body_lo[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(e.body, body_lo), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(rec.elec_box_min[k], body_lo[k] + 1e-3) << k;
    EXPECT_GE(rec.elec_box_max[k], body_lo[k + 3] - 1e-3) << k;
  }

  // A group frame of the same axes at another origin takes the box by its
  // own origin; a frame of other axes gets none.
  sheet_ctx()->math.origin[0] = 0, sheet_ctx()->math.origin[1] = 0;
  ASSERT_EQ(userframe_elec_frame_box(&rec, lo, hi), 1);
  const double o5[3] = {5 * c + 5 * s, -5 * s + 5 * c, 0};   // (5, 5, 0) along the axes
  EXPECT_NEAR(lo[0], want_lo[0] + o5[0], 1e-3);
  EXPECT_NEAR(lo[1], want_lo[1] + o5[1], 1e-3);
  std::memcpy(sheet_ctx()->math.matrix, absolute, sizeof absolute);
  EXPECT_EQ(userframe_elec_frame_box(&rec, lo, hi), 0);

  // A new run forgets the boxes.
  std::memcpy(sheet_ctx()->math.matrix, frame, sizeof frame);
  userframe_forget_frame_boxes();
  EXPECT_EQ(userframe_elec_frame_box(&rec, lo, hi), 0);
}

TEST_F(FrameAnalysis, ANullOrFaceTagIsRefused) {
  kxfix::Electrode e = kxfix::electrode(kxfix::ElectrodeSpec{});
  const double origin[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  elec_edm_record rec;
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(userframe_analyse_elec_in_frame(NULL_TAG, &rec, 1, 1, 1, origin, frame), 0);
  EXPECT_EQ(userframe_analyse_elec_in_frame(e.tip, &rec, 1, 1, 1, origin, frame), 0);
  double lo[3], hi[3];
  rec.elec_tag = e.tip;
  EXPECT_EQ(userframe_elec_frame_box(&rec, lo, hi), 0);
}

}  // namespace
