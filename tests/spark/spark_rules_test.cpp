// Presets, remark, graphite names, blank rounding, EDM area factors and the
// machining frames of the spark-gap dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "spark_rules.h"

namespace {

TEST(SparkPreset, GroupsParseOrAreRefusedWithTheRightReason) {
  struct Case { const char* text; int err; double gap; int count; };
  const Case cases[] = {
      {"0.2/3", PRESET_OK, -0.2, 3},       // positive gaps are stored negative
      {"-0.15/2", PRESET_OK, -0.15, 2},
      {"0/1", PRESET_OK, 0.0, 1},
      {"0.1/-2", PRESET_OK, -0.1, 2},      // a negative count is made positive
      {"/0.1//2", PRESET_OK, -0.1, 2},     // empty parts are not there
      {"0.1", PRESET_NO_SLASH, 0, 0},
      {"0.1/", PRESET_NO_SLASH, 0, 0},
      {"0.1/2/3", PRESET_TOO_MANY_SLASH, 0, 0},
      {"1e-1/2", PRESET_NOT_NUMBER, 0, 0},  // no exponents
      {"+0.1/2", PRESET_NOT_NUMBER, 0, 0},  // no plus sign
      {"0.1/2a", PRESET_NOT_NUMBER, 0, 0},
  };
  for (const Case& c : cases) {
    double gap = 99;
    int count = 99;
    EXPECT_EQ(preset_parse_group(c.text, &gap, &count), c.err) << c.text;
    if (c.err == PRESET_OK) {
      EXPECT_DOUBLE_EQ(gap, c.gap) << c.text;
      EXPECT_EQ(count, c.count) << c.text;
    }
  }
}

TEST(SparkPreset, LinesGiveOneToThreeStages) {
  struct Case { std::string line; int err; int groups; double gap0; int count_last; std::string bad; };
  const Case cases[] = {
      {"精=0.05/1", PRESET_OK, 1, -0.05, 1, ""},
      {"粗精=0.2/2;0.05/1", PRESET_OK, 2, -0.2, 1, ""},
      {"三级=0.2/2;0.1/1;0.05/3", PRESET_OK, 3, -0.2, 3, ""},
      {"a=0.2/2;;0.05/1;", PRESET_OK, 2, -0.2, 1, ""},  // empty groups dropped
      {"四级=0.3/1;0.2/1;0.1/1;0.05/1", PRESET_GROUP_COUNT, 0, 0, 0, ""},
      {"没有等号0.2/2", PRESET_NO_EQUALS, 0, 0, 0, "没有等号0.2/2"},
      {"x=0.2/2;0.1", PRESET_NO_SLASH, 0, 0, 0, "0.1"},
      {"x=", PRESET_GROUP_COUNT, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    spark_preset p{};
    char bad[256] = "";
    EXPECT_EQ(preset_parse_line(c.line.c_str(), &p, bad, sizeof bad), c.err) << c.line;
    if (c.err == PRESET_OK) {
      EXPECT_EQ(p.group_count, c.groups) << c.line;
      EXPECT_DOUBLE_EQ(p.gap[0], c.gap0) << c.line;
      EXPECT_EQ(p.count[p.group_count - 1], c.count_last) << c.line;
    } else if (!c.bad.empty()) {
      EXPECT_EQ(std::string(bad), c.bad) << c.line;
    }
  }
}

TEST(SparkPreset, BlanksAreRemovedBeforeParsing) {
  char line[] = " 粗 精 = 0.2 / 2 ; 0.05/1 ";
  preset_strip_blanks(line);
  EXPECT_EQ(std::string(line), "粗精=0.2/2;0.05/1");
}

TEST(SparkRemark, EntryIsAddedOnceAndTheResultIsBounded) {
  struct Case { std::string remark, entry, out; };
  const std::string long_remark(500, 'r');
  const Case cases[] = {
      {"", "加镶件", "加镶件"},
      {"加镶件", "加镶件", "加镶件"},               // twice adds once
      {"先粗后精", "加镶件", "先粗后精加镶件"},     // no separator
      {"x加镶件y", "加镶件", "x加镶件y"},
      {long_remark, "abcdefghijklmnop", long_remark + "abcdefghijk"},  // 511 bytes at most
  };
  for (const Case& c : cases) {
    char out[512];
    remark_join(c.remark.c_str(), c.entry.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.out);
  }
}

TEST(SparkGraphite, StagesDecideBeforeTheElectrodeMaterial) {
  const char* names[] = {"TTK", "石墨"};
  struct Case { const char *r, *m, *f, *e; int graphite; };
  const Case cases[] = {
      {"", "", "", "", 0},
      {"TTK-4", "", "", "", 1},              // prefix
      {"", "", "ISO-TTK50", "", 1},          // substring anywhere
      {"", "", "ttk-4", "", 0},              // case counts
      {"红铜", "", "", "石墨EDM-3", 1},      // no stage matches: electrode material decides
      {"红铜", "红铜", "红铜", "", 0},       // copper
      {"", "细石墨", "", "红铜", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(electrode_is_graphite(c.r, c.m, c.f, c.e, names, 2), c.graphite) << c.r << c.m << c.f << c.e;
  EXPECT_EQ(electrode_is_graphite("TTK", "", "", "TTK", names, 0), 0);  // empty list: copper
}

TEST(BlankSize, SidesRoundUpToFiveMillimetres) {
  struct Case { double side; int ok; double rounded; };
  const Case cases[] = {
      {32.3, 1, 35}, {34.9, 1, 35}, {34.97, 1, 34.97}, {35, 1, 35}, {35.02, 1, 40},
      {5, 1, 5}, {7.5, 1, 10}, {4.99, 0, 0},
  };
  for (const Case& c : cases) {
    double r = -1;
    EXPECT_EQ(blank_rounded_side(c.side, &r), c.ok) << c.side;
    if (c.ok) {
      EXPECT_NEAR(r, c.rounded, 1e-9) << c.side;
    }
  }
}

TEST(BlankSize, AllowancesAndRoundingGoToTheirSides) {
  struct Case {
    const char* what;
    blank_options opt;
    blank_box in;
    int ok;
    blank_box out;
  };
  const Case cases[] = {
      {"length rounded, widened on both sides", {1, {0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {32.3, 10, 10}}, 1,
       {{-1.35, 0, 0}, {33.65, 10, 10}}},
      {"height allowance and rounding on the base side", {1, {0, 0, 2}, {0, 0, 1}}, {{0, 0, 0}, {10, 10, 20.3}}, 1,
       {{0, 0, -4.7}, {10, 10, 20.3}}},
      {"allowances 3, 3, 2", {1, {3, 3, 2}, {0, 0, 0}}, {{0, 0, 0}, {10, 20, 30}}, 1,
       {{-3, -3, -2}, {13, 23, 30}}},
      {"without additions rounding does nothing", {0, {3, 3, 2}, {1, 1, 1}}, {{0, 0, 0}, {32.3, 10, 10}}, 1,
       {{0, 0, 0}, {32.3, 10, 10}}},
      {"a side below 5 cannot be rounded", {1, {0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {10, 4, 10}}, 0,
       {{0, 0, 0}, {10, 4, 10}}},
  };
  for (const Case& c : cases) {
    blank_box b = c.in;
    EXPECT_EQ(blank_apply_options(&c.opt, &b), c.ok) << c.what;
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(b.min[k], c.out.min[k], 1e-9) << c.what << " min " << k;
      EXPECT_NEAR(b.max[k], c.out.max[k], 1e-9) << c.what << " max " << k;
    }
  }
}

TEST(EdmArea, BurnVectorOfEachDirectionCode) {
  struct Case { int code; int ok; double v[3]; };
  const Case cases[] = {{1, 1, {0, 0, -1}}, {-1, 1, {0, 0, 1}}, {2, 1, {0, 1, 0}}, {-2, 1, {0, -1, 0}},
                        {3, 1, {-1, 0, 0}}, {-3, 1, {1, 0, 0}}, {0, 0, {0, 0, 0}}, {4, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    double v[3];
    EXPECT_EQ(edm_vector_of_direction(c.code, v), c.ok) << c.code;
    for (int k = 0; k < 3; k++) EXPECT_EQ(v[k], c.v[k]) << c.code;
  }
}

TEST(EdmArea, ProjectedFactorOfAFace) {
  const double down[3] = {0, 0, -1};
  const double s60 = std::sin(60 * M_PI / 180), c60 = std::cos(60 * M_PI / 180);
  struct Case { const char* what; double n[3]; double factor; };
  const Case cases[] = {
      {"bottom face counts fully", {0, 0, -1}, 1.0},
      {"side face counts nothing", {1, 0, 0}, 0.0},
      {"nearly vertical face counts nothing", {0.99999, 0, -0.004}, 0.0},
      {"face at 60 degrees counts half", {s60, 0, -c60}, 0.5},
      {"face turned away burns nothing", {0, 0, 1}, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(edm_projected_factor(down, c.n), c.factor, 1e-9) << c.what;
}

void expect_axes(const double got[9], const double want[9], const char* what) {
  for (int i = 0; i < 9; i++) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " [" << i << "]";
}

TEST(MachiningFrame, WcsOfEachDirectionCodeIsRightHandedWithZAlongTheBurn) {
  for (int code : {1, -1, 2, -2, 3, -3}) {
    double a[9], v[3];
    ASSERT_EQ(wcs_axes_of_direction(code, a), 1);
    edm_vector_of_direction(code, v);
    for (int k = 0; k < 3; k++) EXPECT_EQ(a[6 + k], v[k]) << code;
    // x cross y = z
    double z0 = a[1] * a[5] - a[2] * a[4], z1 = a[2] * a[3] - a[0] * a[5], z2 = a[0] * a[4] - a[1] * a[3];
    EXPECT_EQ(z0, a[6]);
    EXPECT_EQ(z1, a[7]);
    EXPECT_EQ(z2, a[8]);
  }
  double a[9];
  EXPECT_EQ(wcs_axes_of_direction(0, a), 0);
}

TEST(MachiningFrame, FramesFromPickedDirections) {
  const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1}, mZ[3] = {0, 0, -1};
  const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double a[9];
  ASSERT_EQ(axis_frame_from_z_x(Z, X, a), AXIS_FRAME_OK);
  expect_axes(a, ident, "z x");
  ASSERT_EQ(axis_frame_from_z_y(Z, Y, a), AXIS_FRAME_OK);
  expect_axes(a, ident, "z y");
  ASSERT_EQ(axis_frame_from_x_y(X, Y, a), AXIS_FRAME_OK);
  expect_axes(a, ident, "x y");
  const double flipped[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  ASSERT_EQ(axis_frame_from_z_y(mZ, Y, a), AXIS_FRAME_OK);
  expect_axes(a, flipped, "-z y");
  const double nearly_z[3] = {0.0005, 0, 1};
  EXPECT_EQ(axis_frame_from_z_x(Z, nearly_z, a), AXIS_FRAME_PARALLEL);
  EXPECT_EQ(axis_frame_from_x_y(X, X, a), AXIS_FRAME_PARALLEL);
}

TEST(MachiningFrame, CylinderAxisTakesTheAbsoluteAxisAtTheLargestAngle) {
  struct Case { double z[3]; double want[9]; };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},     // reference X (ties go to X)
      {{1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},     // reference Y
      {{0, 1, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0}},    // reference X
  };
  for (const Case& c : cases) {
    double a[9];
    ASSERT_EQ(axis_frame_from_cylinder(c.z, a), AXIS_FRAME_OK);
    expect_axes(a, c.want, "cylinder");
  }
}

}  // namespace
