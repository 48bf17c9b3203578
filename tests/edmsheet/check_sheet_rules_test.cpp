// The check sheet's rules without a drawing: the view scale and extents,
// check points in the electrode's axes and their label texts, the layer
// refusals of the dialogs and the run's number fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check_sheet_common.h"
#include "check_sheet_views.h"

namespace {

TEST(CheckSheetRules, ASizeTooLongForItsExtentStandsBeyondItsEnd) {
  struct Case {
    double extent, value, at;   // the text's place from the extent's middle
  } cases[] = {
      {8, 10, 0},                  // "10": 8 mm hold its two characters
      {7.9, 10, 7.9 / 2 + 4 + 4},  // 0.1 short: out, 4 past the text's half length
      {3, 3, 1.5 + 2 + 4},         // a 3 mm rib: "3"
      {12, 12.5, 6 + 8 + 4},       // "12.5": four characters want 16
      {16, 12.5, 0},
      {5, 12.50, 2.5 + 8 + 4},     // written 12.5, counted so
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(check_size_text_along(100, c.extent, c.value), 100 + c.at) << c.extent << " " << c.value;
}

TEST(CheckSheetRules, ViewScaleFillsTheAreaWithItsGap) {
  struct Case {
    double bx, by, s, w, h, d, scale;
  } cases[] = {
      {160, 140, 15, 40, 30, 20, 145.0 / 60},   // width decides: 145/60 < 125/50
      {160, 140, 15, 10, 60, 10, 125.0 / 70},   // height decides
      {160, 140, 15, 40, 30, 0, 145.0 / 40},    // a flat electrode still scales
      {160, 140, 15, 0, 0, 0, 0},               // nothing to scale
  };
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(check_view_scale(c.bx, c.by, c.s, c.w, c.h, c.d), c.scale);
}

TEST(CheckSheetRules, BaseViewExtentsByDirection) {
  const double lo[3] = {0, 0, 0}, hi[3] = {40, 30, 20};
  struct Case {
    int dir;
    double w, h, d;
  } cases[] = {{1, 40, 30, 20}, {-1, 40, 30, 20}, {2, 40, 20, 30}, {-2, 40, 20, 30}, {3, 30, 20, 40}, {-3, 30, 20, 40}};
  for (const Case &c : cases) {
    double w, h, d;
    ASSERT_EQ(check_view_extents(c.dir, lo, hi, &w, &h, &d), 1) << c.dir;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(d, c.d);
  }
  double w, h, d;
  EXPECT_EQ(check_view_extents(4, lo, hi, &w, &h, &d), 0);
  EXPECT_EQ(check_view_extents(0, lo, hi, &w, &h, &d), 0);
}

TEST(CheckSheetRules, CheckPointsInTheElectrodesOwnAxes) {
  const double ref[3] = {10, 20, 30}, p[3] = {12, 21, 25};
  struct Case {
    int dir;
    double x, y, z;
  } cases[] = {{-1, 2, 1, -5}, {1, 2, -1, 5}, {-2, 2, -5, -1}, {2, -2, -5, 1}, {-3, 1, -5, 2}, {3, -1, -5, -2}};
  for (const Case &c : cases) {
    double out[3];
    ASSERT_EQ(map_point_to_elec_frame(p, out, c.dir, ref), 1) << c.dir;
    EXPECT_EQ(out[0], c.x) << c.dir;
    EXPECT_EQ(out[1], c.y) << c.dir;
    EXPECT_EQ(out[2], c.z) << c.dir;
  }
  double out[3];
  EXPECT_EQ(map_point_to_elec_frame(p, out, 5, ref), 0);
}

TEST(CheckSheetRules, CheckPointLabelTexts) {
  char lines[4][128];
  const double a[3] = {2, 0, -5};
  ASSERT_EQ(check_point_label_text(1, a, 1, lines), 4);
  EXPECT_STREQ(lines[0], "NO:01");
  EXPECT_STREQ(lines[1], "X:2");
  EXPECT_STREQ(lines[2], "Y:0");
  EXPECT_STREQ(lines[3], "Z:-5");
  const double b[3] = {1.2345, -0.5, 10.1};
  ASSERT_EQ(check_point_label_text(10, b, 0, lines), 1);
  EXPECT_STREQ(lines[0], "NO:10; X=1.235; Y=-0.5; Z=10.1");
  ASSERT_EQ(check_point_label_text(9, b, 0, lines), 1);
  EXPECT_EQ(std::string(lines[0]).substr(0, 6), "NO:09;");
}

TEST(CheckSheetRules, LayerRefusalsOfTheDialogs) {
  struct Case {
    int first, last, drawing, refusal;
  } cases[] = {
      {1, 1, 254, 0}, {11, 12, 254, 0}, {0, 1, 254, 1},  {257, 1, 254, 1}, {1, 0, 254, 2},
      {5, 3, 254, 3}, {1, 2, 0, 4},     {1, 2, 257, 4},  {3, 5, 3, 5},     {3, 5, 5, 5},
      {3, 5, 4, 5},   {3, 5, 6, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(check_sheet_layer_refusal(c.first, c.last, c.drawing), c.refusal) << c.first << " " << c.last << " " << c.drawing;
}

TEST(CheckSheetRules, RunNumberFieldsCutAtACharacterBoundary) {
  char out[80];
  check_sheet_run_text(out, "M-2024-001");
  EXPECT_STREQ(out, "M-2024-001");
  // 78 ASCII bytes and a two-byte character: the character does not fit
  // whole into 79 bytes and goes.
  std::string text(78, 'a');
  text += "\xc4\xa3";
  check_sheet_run_text(out, text.c_str());
  EXPECT_EQ(std::string(out), std::string(78, 'a'));
  // 39 two-byte characters fill 78 bytes; the 40th goes.
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "\xc4\xa3";
  check_sheet_run_text(out, wide.c_str());
  EXPECT_EQ(std::strlen(out), 78u);
  std::string long_ascii(200, 'x');
  check_sheet_run_text(out, long_ascii.c_str());
  EXPECT_EQ(std::strlen(out), 79u);
}

}  // namespace
