// Side-face classes, texts, height limits and placement of the engravings,
// and the glyph frames the placement relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engrave_layout.h"
#include "glyph_frame.h"

namespace {

// The tables follow an engraving's calculation from start to end without a session: a direction
// code and a face normal give a side class, the widest class is chosen, the text is built, its
// height is limited to the face, and a plane and angle are found for it. text_frame turns that
// plane and angle into reading, up and normal vectors, and the glyph functions map template points
// into them. Later tests lean on functions checked earlier; the side placement test, for one,
// finds its faces through side_face_class.
TEST(SideEngrave, FaceClassByDirection) {
  struct Case { int code; double dir[3]; int cls; };
  // For codes 1 and -1 the classes 1 to 4 are +X, +Y, -X, -Y; for 2 and -2 the Y axis gives way to
  // Z, and for 3 and -3 they run +Y, +Z, -Y, -Z. A normal along the code's own axis, a slanted one
  // or a code of 0 gives class 0.
  const Case cases[] = {
      {1, {1, 0, 0}, 1},  {1, {-1, 0, 0}, 3}, {1, {0, 1, 0}, 2},  {1, {0, -1, 0}, 4}, {1, {0, 0, 1}, 0},
      {-2, {1, 0, 0}, 1}, {-2, {0, 0, 1}, 2}, {-2, {0, 0, -1}, 4}, {2, {0, 1, 0}, 0},
      {3, {0, 1, 0}, 1},  {3, {0, -1, 0}, 3}, {3, {0, 0, 1}, 2},  {-3, {0, 0, -1}, 4}, {3, {1, 0, 0}, 0},
      {1, {0.707, 0.707, 0}, 0}, {0, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(side_face_class(c.code, c.dir), c.cls) << c.code << " " << c.dir[0] << c.dir[1] << c.dir[2];
}

// Classes 1 and 3 are compared first, then 2 and 4, and the two winners last. With extents 40, 30,
// 40, 30 and code 1, class 1 wins its tie with 3, class 2 wins its tie with 4, and 40 beats 30, so
// the result is 1. If the last two are equal, the winner of 2 and 4 is taken.
TEST(SideEngrave, WidestFaceWinsWithTheTieRulesOfEachDirection) {
  // Both arrays are indexed by class number, so slot 0 stays empty; a winner of 0 means that no
  // class was present.
  struct Case { const char* what; int code; int present[5]; double extent[5]; int winner; };
  const Case cases[] = {
      {"+1 all equal: class 2 beats class 1 at the final tie", 1, {0, 1, 1, 1, 1}, {0, 30, 30, 30, 30}, 2},
      {"+1 pair ties go to 1 and 2, then wider pair", 1, {0, 1, 1, 1, 1}, {0, 40, 30, 40, 30}, 1},
      {"+3 pair ties go to 3 and 4", 3, {0, 1, 1, 1, 1}, {0, 40, 30, 40, 30}, 3},
      {"+3 final tie goes to the 2/4 winner", 3, {0, 1, 1, 1, 1}, {0, 30, 30, 30, 30}, 4},
      {"-2 ties like +1", -2, {0, 1, 0, 1, 0}, {0, 20, 0, 20, 0}, 1},
      {"only class 4", 1, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 5}, 4},
      {"nothing", 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_side_class(c.code, c.present, c.extent), c.winner) << c.what;
}

// The extent runs along the axis left over by the code and the face normal: code 2 lies on Y and
// class 1 faces X, which leaves Z, axis 2.
TEST(SideEngrave, ExtentAxesOfTheClasses) {
  struct Case { int code, cls, axis; };
  const Case cases[] = {{1, 1, 1}, {-1, 3, 1}, {1, 2, 0}, {2, 1, 2}, {-2, 4, 0}, {3, 3, 2}, {-3, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(side_class_extent_axis(c.code, c.cls), c.axis) << c.code << "/" << c.cls;
}

// The middle count is 0 although its prefix and gap text are set, so a text with an M in it would
// show that the count was ignored. The record holds pointers, so what they point to must outlive
// it and its copies.
engrave_values sample_values() {
  engrave_values v{};
  v.count[0] = 2;
  v.count[1] = 0;
  v.count[2] = 1;
  v.gap_text[0] = "-0.2";
  v.gap_text[1] = "0";
  v.gap_text[2] = "-0.05";
  v.prefix[0] = "R";
  v.prefix[1] = "M";
  v.prefix[2] = "F";
  return v;
}

// The parts number counts each letter with its value, not the slashes: R2F1 is two, and the gaps
// add two more. With all counts 0 the slash is still written but no part is counted.
TEST(SideEngrave, TextOfNameCountsAndGaps) {
  const engrave_values v = sample_values();
  engrave_values zero = v;
  zero.count[0] = zero.count[2] = 0;
  struct Case { const engrave_values* v; int add_count, add_space; std::string text; int parts; };
  const Case cases[] = {
      {&v, 1, 1, "E12-1/R2F1/R-0.2F-0.05", 4},
      {&v, 0, 0, "E12-1", 0},
      {&v, 1, 0, "E12-1/R2F1", 2},
      {&v, 0, 1, "E12-1/R-0.2F-0.05", 2},
      {&zero, 1, 0, "E12-1/", 0},
  };
  for (const Case& c : cases) {
    char out[SPARK_ENGRAVE_LINE_SIZE];
    // Starts at -1 so that a result of 0 parts has to come from the call.
    int parts = -1;
    EXPECT_EQ(build_side_text("E12-1", c.v, c.add_count, c.add_space, out, sizeof out, &parts), 1);
    EXPECT_EQ(std::string(out), c.text);
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

// A text that is too long gives 0 and an empty string rather than a shortened name, so a caller
// has to look at the return value before engraving.
TEST(SideEngrave, TextThatDoesNotFitIsRefusedNotOverrun) {
  engrave_values v = sample_values();
  const std::string long_prefix(250, 'P');
  v.prefix[0] = long_prefix.c_str();
  char out[SPARK_ENGRAVE_LINE_SIZE + 8];
  // The buffer is longer than the size passed on, and this byte is the first beyond that size, so
  // a write past the end changes it.
  out[SPARK_ENGRAVE_LINE_SIZE] = 'Z';
  int parts = 0;
  EXPECT_EQ(build_side_text("E12-1", &v, 1, 1, out, SPARK_ENGRAVE_LINE_SIZE, &parts), 0);
  EXPECT_EQ(std::string(out), "");
  EXPECT_EQ(out[SPARK_ENGRAVE_LINE_SIZE], 'Z');  // nothing written past the buffer

  char lines[3][SPARK_ENGRAVE_LINE_SIZE];
  EXPECT_EQ(build_top_lines("E12-1", &v, 1, 1, lines), 0);
}

// The height is the smallest of three limits: 0.8 of the across size, (along - 1) / (0.8 x
// characters), and the dialog's value. For 21 along and 5 characters that is 20 / 4 = 5. Each
// appended part takes half a character off, so 6 characters with 2 parts also give 5. A face
// shorter than 1 gives a negative height, -0.2 / 4 = -0.05, which is returned as it is.
TEST(SideEngrave, HeightIsLimitedByTheFace) {
  struct Case { const char* what; double along, across; size_t len; int parts; double max, height; };
  const Case cases[] = {
      {"across limits", 100, 10, 5, 0, 20, 8},
      {"length limits", 21, 100, 5, 0, 20, 5},
      {"appended parts count half", 21, 100, 6, 2, 20, 5},
      {"dialog value wins", 100, 100, 5, 0, 3, 3},
      {"face too narrow", 0.8, 10, 5, 0, 10, -0.05},
  };
  for (const Case& c : cases) EXPECT_NEAR(limit_side_height(c.along, c.across, c.len, c.parts, c.max), c.height, 1e-9) << c.what;
}

// The top text puts counts and gaps on lines of their own and joins the counts with a plus sign,
// which the side text does not. With the counts left out, the gaps move up to the second line.
// Lines that were asked for still count when they are empty, so all counts 0 gives 3, and lines
// beyond the returned number are empty strings.
TEST(TopEngrave, LinesOfNameCountsAndGaps) {
  const engrave_values v = sample_values();
  engrave_values zero = v;
  zero.count[0] = zero.count[2] = 0;
  struct Case { const engrave_values* v; int add_count, add_space; int n; std::string l[3]; };
  const Case cases[] = {
      {&v, 1, 1, 3, {"E7", "R2+F1", "R-0.2F-0.05"}},
      {&v, 0, 1, 2, {"E7", "R-0.2F-0.05", ""}},
      {&v, 0, 0, 1, {"E7", "", ""}},
      {&zero, 1, 1, 3, {"E7", "", ""}},
  };
  for (const Case& c : cases) {
    char lines[3][SPARK_ENGRAVE_LINE_SIZE];
    ASSERT_EQ(build_top_lines("E7", c.v, c.add_count, c.add_space, lines), c.n);
    for (int i = 0; i < 3; i++) EXPECT_EQ(std::string(lines[i]), c.l[i]) << i;
  }
}

// The flag is 1 when the first of the face's two axes is at least as long as the second, so 30 x
// 30 gives 1. The axes are X and Y for code 1, X and Z for -2, and Y and Z for 3.
TEST(TopEngrave, LongAxisFlagAndHeight) {
  const double mn[3] = {0, 0, 0};
  struct Case { int code; double mx[3]; int flag; };
  const Case cases[] = {{1, {40, 25, 0}, 1}, {1, {25, 40, 0}, 0}, {1, {30, 30, 0}, 1}, {-2, {10, 0, 20}, 0},
                        {3, {0, 20, 10}, 1}};
  for (const Case& c : cases) EXPECT_EQ(top_long_axis_flag(c.code, mn, c.mx), c.flag) << c.code;
  // Three lines share the 20 across, and each takes 0.7 of its third, about 4.67. That is below
  // both the dialog's 10 and the length limit of 59 / 5 = 11.8.
  EXPECT_NEAR(limit_top_height(60, 20, 5, 3, 10), 20.0 / 3 * 0.7, 1e-9);
  EXPECT_NEAR(limit_top_height(200, 20, 5, 1, 30), 18, 1e-9);
  // Here the length decides: (11 - 1) / 5 = 2. Unlike on the side faces, a character is counted at
  // its full height, without the factor 0.8.
  EXPECT_NEAR(limit_top_height(11, 20, 5, 1, 30), 2, 1e-9);
}

TEST(TopEngrave, LinesStackAlongTheUpDirection) {
  // 40 x 25 face of direction +1: reading +X, up +Y, name line on the +Y side
  const double centre[3] = {20, 12.5, 5};
  int plane = 0;
  // The angle starts at -1 so that the 0 expected below must have been written by the call.
  double angle = -1, o[3][3];
  ASSERT_EQ(place_top_lines(1, 1, centre, 2, 3, &plane, &angle, o), 1);
  EXPECT_EQ(plane, 1);
  EXPECT_EQ(angle, 0);
  // Lines are 1.3 heights apart, 2.6 for height 2, with the middle one at the centre. Those after
  // the name are also moved 0.8 of a height, 1.6, along the reading direction.
  const double want[3][3] = {{20, 12.5 + 2.6, 5}, {21.6, 12.5, 5}, {21.6, 12.5 - 2.6, 5}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) EXPECT_NEAR(o[i][k], want[i][k], 1e-9) << i << "," << k;
}

// The name line is held by the length, (40 - 1) / 5 = 7.8, and the three lines by the width, 10 /
// 3 x 0.7 or about 2.33, as the length would still allow 39 / 9 or about 4.33.
TEST(BottomFaceEngrave, FaceOf40By10TakesTheEdgeCaseHeights) {
  // E1-01 (5 bytes) on a bottom face 40 long and 10 wide, largest height 10
  EXPECT_NEAR(limit_top_height(40, 10, 5, 1, 10), 7.8, 1e-9);
  // with the count line M2+F1 and the gap line M0.1F0.05 (9 bytes)
  EXPECT_NEAR(limit_top_height(40, 10, 9, 3, 10), 10.0 / 3 * 0.7, 1e-9);
}

// The block is centred on the face whatever the number of lines: one line sits on the centre, two
// lie half a step of 2.6 on either side of it. The shift along the line starts with the second
// line.
TEST(BottomFaceEngrave, AnchorsInTheFrameStepDownAndAlong) {
  const double centre[3] = {5, -2, 0.5};
  struct Case { int n; double h; double want[3][3]; };
  const Case cases[] = {
      {1, 4, {{5, -2, 0.5}}},
      {2, 2, {{5, -2 + 1.3, 0.5}, {6.6, -2 - 1.3, 0.5}}},
      {3, 2, {{5, -2 + 2.6, 0.5}, {6.6, -2, 0.5}, {6.6, -2 - 2.6, 0.5}}},
  };
  for (const Case& c : cases) {
    double a[3][3];
    frame_line_anchors(centre, c.h, c.n, a);
    // Only the first n anchors are compared; the array is not initialised, so the others may hold
    // anything.
    for (int i = 0; i < c.n; i++)
      for (int k = 0; k < 3; k++) EXPECT_NEAR(a[i][k], c.want[i][k], 1e-9) << c.n << " lines, line " << i;
  }
}

// The burn face's top replaces the face's top only when it lies inside by more than the tolerance:
// 5 is taken for a face from 0 to 8, but 7.99 is only 0.01 from the top and leaves 8. Near the
// bottom, 0.01 would leave hardly any height for a text, so the whole face is kept there too.
TEST(AdjacentSideEngrave, BurnFaceTopShortensOnlyFromInsideTheFace) {
  struct Case { const char* what; int have_burn; double burn_top, top; };
  const Case cases[] = {
      {"no burn face", 0, 3, 8},
      {"burn top inside the face", 1, 5, 5},
      {"burn top within 0.02 of the face top", 1, 7.99, 8},
      {"burn top within 0.02 of the face bottom", 1, 0.01, 8},
      {"burn top beyond the face never stretches it", 1, 20, 8},
      {"burn top below the face", 1, -4, 8},
  };
  for (const Case& c : cases) EXPECT_NEAR(side_usable_top(0, 8, c.have_burn, c.burn_top, 0.02), c.top, 1e-12) << c.what;
  // E2 on a side face 30 long and 8 high: 0.8 x 8 wins over 29 / 1.6
  EXPECT_NEAR(limit_side_height(30, 8, 2, 0, 10), 6.4, 1e-9);
}

TEST(AdjacentSideEngrave, OneLineWithFixedLetters) {
  const char* fixed[3] = {"R", "M", "F"};
  char g0[] = "0.2", g1[] = "0", g2[] = "0.05";
  // The record is not zeroed here, so every count, gap text and prefix must be set before it is
  // used.
  engrave_values v;
  v.count[0] = 1;
  v.count[1] = 0;
  v.count[2] = 2;
  v.gap_text[0] = g0;
  v.gap_text[1] = g1;
  v.gap_text[2] = g2;
  for (int i = 0; i < 3; i++) v.prefix[i] = fixed[i];
  struct Case { int add_count, add_space; const char* want; };
  const Case cases[] = {{1, 1, "E1-01/R1F2/R0.2F0.05"}, {1, 0, "E1-01/R1F2"}, {0, 1, "E1-01/R0.2F0.05"}, {0, 0, "E1-01"}};
  for (const Case& c : cases) {
    char out[SPARK_ENGRAVE_LINE_SIZE];
    int parts = 0;
    ASSERT_EQ(build_side_text("E1-01", &v, c.add_count, c.add_space, out, sizeof out, &parts), 1);
    EXPECT_STREQ(out, c.want);
  }
  engrave_values none = v;
  none.count[0] = none.count[2] = 0;
  char out[SPARK_ENGRAVE_LINE_SIZE];
  int parts = 0;
  build_side_text("E1-01", &none, 1, 0, out, sizeof out, &parts);
  EXPECT_STREQ(out, "E1-01/");  // all counts 0: the line ends in the slash
  char lines[3][SPARK_ENGRAVE_LINE_SIZE];
  // The same values in the top layout show the difference in form: R1+F2 here against R1F2 in the
  // side line.
  ASSERT_EQ(build_top_lines("E001", &v, 1, 1, lines), 3);
  EXPECT_STREQ(lines[1], "R1+F2");
  EXPECT_STREQ(lines[2], "R0.2F0.05");
}

// Flag 1 stands for angle 0 and flag 0 for 90, which turns the reading direction onto the old up
// direction: for code 1, from +X to +Y. The normal is computed but not compared in this test.
TEST(TextFrames, TopPlacementReadsAsTabulated) {
  // direction code, long-axis flag, reading, up
  struct Case { int code, flag; double r[3], u[3]; };
  const Case cases[] = {
      {1, 1, {1, 0, 0}, {0, 1, 0}},   {1, 0, {0, 1, 0}, {-1, 0, 0}},  {-1, 1, {1, 0, 0}, {0, -1, 0}},
      {-1, 0, {0, -1, 0}, {-1, 0, 0}}, {2, 1, {1, 0, 0}, {0, 0, 1}},  {2, 0, {0, 0, 1}, {-1, 0, 0}},
      {-2, 1, {-1, 0, 0}, {0, 0, 1}}, {-2, 0, {0, 0, 1}, {1, 0, 0}},  {3, 1, {0, 1, 0}, {0, 0, 1}},
      {3, 0, {0, 0, 1}, {0, -1, 0}},  {-3, 1, {0, -1, 0}, {0, 0, 1}}, {-3, 0, {0, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    double r[3], u[3], n[3];
    ASSERT_EQ(text_frame(c.code, c.flag ? 0 : 90, r, u, n), 1);
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(r[k], c.r[k], 1e-12) << c.code << "/" << c.flag;
      EXPECT_NEAR(u[k], c.u[k], 1e-12) << c.code << "/" << c.flag;
    }
  }
}

TEST(TextFrames, SideTextStandsOnTheFaceReadingUpFromTheBase) {
  // For every direction and side: the text normal is the face's outward
  // normal and the up direction points away from the base top face.
  const int codes[] = {1, -1, 2, -2, 3, -3};
  for (int code : codes) {
    double base_normal[3] = {0, 0, 0};
    // Codes 1, 2 and 3 stand for the axes Z, Y and X, which are the indices 2, 1 and 0.
    int a = std::abs(code) == 1 ? 2 : std::abs(code) == 2 ? 1 : 0;
    // The sign is turned round on Y: it is code -2, not 2, whose normal points along +Y. Treating
    // all codes alike would make the up check fail for both of them.
    base_normal[a] = (code == 1 || code == -2 || code == 3) ? 1 : -1;
    for (int side = 1; side <= 4; side++) {
      double face_normal[3] = {0, 0, 0};
      int fa = -1;
      // The face of each class is found by trying the six axis directions on side_face_class, so
      // the placement is checked against the same class numbering that chooses the face.
      for (double sgn : {1.0, -1.0})
        for (int axis = 0; axis < 3; axis++) {
          double d[3] = {0, 0, 0};
          d[axis] = sgn;
          if (side_face_class(code, d) == side) {
            fa = axis;
            face_normal[axis] = sgn;
          }
        }
      // If no direction gave the class, face_normal would still be zero and the comparisons below
      // would mean nothing.
      ASSERT_GE(fa, 0);
      int plane = 0;
      double angle = 0, r[3], u[3], n[3];
      ASSERT_EQ(side_text_placement(code, side, &plane, &angle), 1);
      // The plane from the placement is itself a direction code, so it goes to text_frame in place
      // of the electrode's code.
      ASSERT_EQ(text_frame(plane, angle, r, u, n), 1);
      for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(n[k], face_normal[k], 1e-12) << code << "/" << side;
        EXPECT_NEAR(u[k], -base_normal[k], 1e-12) << code << "/" << side;
      }
    }
  }
}

// Across the glyph a point is scaled by height and width factor and then moved by the advance,
// upward by height alone, and along the normal not at all. For code 1 at angle 0 this is 3.6, 1
// and 0.1, which takes the origin (1, 2, 3) to (4.6, 3, 3.1).
TEST(GlyphFrame, TemplatePointsLandInTheTextFrame) {
  const double origin[3] = {1, 2, 3};
  for (int code : {1, -1, 2, -2, 3, -3}) {
    // 30 degrees mixes the two plane axes, which the angles 0 and 90 would not test.
    for (double angle : {0.0, 90.0, 30.0}) {
      double r[3], u[3], n[3];
      ASSERT_EQ(text_frame(code, angle, r, u, n), 1);
      // template point (0.5, 0.25, 0.1), height 4, width 0.8, advance 2
      const double p[3] = {0.5, 0.25, 0.1};
      double out[3];
      ASSERT_EQ(glyph_map_point(p, 2.0, code, 4.0, 0.8, origin, angle, out), 1);
      const double along = 0.5 * 4 * 0.8 + 2.0, up = 0.25 * 4, normal = 0.1;
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(out[k], origin[k] + along * r[k] + up * u[k] + normal * n[k], 1e-9) << code << " " << angle;
    }
  }
  double out[3];
  const double p[3] = {0, 0, 0};
  // 4 is no direction code, and the call must answer it with 0.
  EXPECT_EQ(glyph_map_point(p, 0, 4, 1, 1, origin, 0, out), 0);
}

// The first advance is the centre of the first cell, measured from the middle of the text. With
// cells of 5 x 0.8 = 4, four characters sit at -6, -2, 2 and 6.
TEST(GlyphFrame, CharacterAdvancesCentreTheText) {
  const double h = 5, w = 0.8;
  for (int n = 1; n <= 4; n++) {
    double a0 = glyph_first_advance(h, w, n, 0);
    for (int i = 0; i < n; i++) EXPECT_NEAR(a0 + i * h * w, h * w * (i + 0.5 - n / 2.0), 1e-12);
  }
  // a two-byte glyph takes one cell of its two bytes
  EXPECT_NEAR(glyph_first_advance(h, w, 4, 2), glyph_first_advance(h, w, 3, 0), 1e-12);
}

}  // namespace
