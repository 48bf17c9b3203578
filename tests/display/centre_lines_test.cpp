// Centre lines: the direction code of a plane normal, the plane the lines
// lie in for every code, the crossing at the box middle and the extension.
#include <gtest/gtest.h>

#include "centre_lines.h"

namespace {

TEST(CentreLines, DirectionCodeOfNormals) {
  struct Case {
    const char *name;
    double normal[3];
    int code;
  } cases[] = {
      {"+Z", {0, 0, 1}, 1},
      {"-Z", {0, 0, -1}, -1},
      {"+X", {1, 0, 0}, 3},
      {"-X", {-1, 0, 0}, -3},
      {"+Y gives -2", {0, 1, 0}, -2},
      {"-Y gives 2", {0, -1, 0}, 2},
      {"Z wins at 0.5", {0.7, 0, 0.5}, 1},
      {"tilted, no component reaches 0.5", {0.45, 0.45, 0.7746 * -0.6}, 1},
      {"X before Y", {0.6, 0.8, 0}, 3},
  };
  for (const Case &c : cases) EXPECT_EQ(c.code, centre_line_code_of_normal(c.normal)) << c.name;
}

// Box 0..40 x 0..20 x 0..10; the plane face's box differs on every axis so
// that the coordinate each code takes shows.
centre_line_pick pick_with(int code) {
  centre_line_pick p = {{0, 0, 0}, {40, 20, 10}, code, {1, 2, 3}, {1, 2, 3}};
  p.face_min[0] = 1, p.face_max[0] = 101;
  p.face_min[1] = 2, p.face_max[1] = 102;
  p.face_min[2] = 3, p.face_max[2] = 103;
  return p;
}

TEST(CentreLines, LinesLieInThePlaneOfTheCode) {
  struct Case {
    int code;
    int normal_axis;
    double level;
    double first[2][3];   // expected ends of the first line
    double second[2][3];
  } cases[] = {
      // codes +-1: X and Y in plane; 10 % of the larger extent (40) = 4
      {1, 2, 3, {{-4, 10, 3}, {44, 10, 3}}, {{20, -4, 3}, {20, 24, 3}}},
      {-1, 2, 103, {{-4, 10, 103}, {44, 10, 103}}, {{20, -4, 103}, {20, 24, 103}}},
      // codes +-2: X and Z in plane; the face's Y whichever way it faces
      {2, 1, 102, {{-4, 102, 5}, {44, 102, 5}}, {{20, 102, -4}, {20, 102, 14}}},
      {-2, 1, 2, {{-4, 2, 5}, {44, 2, 5}}, {{20, 2, -4}, {20, 2, 14}}},
      // codes +-3: Y and Z in plane; larger extent 20, so 2
      {3, 0, 1, {{1, -2, 5}, {1, 22, 5}}, {{1, 10, -2}, {1, 10, 12}}},
      {-3, 0, 101, {{101, -2, 5}, {101, 22, 5}}, {{101, 10, -2}, {101, 10, 12}}},
  };
  centre_line_settings s = {0, 10, 0, 1, 1, 0, 5.0};
  for (const Case &c : cases) {
    centre_line_pick p = pick_with(c.code);
    double ends[2][2][3];
    centre_line_ends(&p, &s, ends);
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(c.first[e][k], ends[0][e][k]) << "code " << c.code << " first line end " << e;
        EXPECT_DOUBLE_EQ(c.second[e][k], ends[1][e][k]) << "code " << c.code << " second line end " << e;
      }
  }
}

TEST(CentreLines, FixedLengthExtension) {
  centre_line_pick p = pick_with(1);
  centre_line_settings s = {1, 10, 0, 1, 1, 0, 7.5};
  double ends[2][2][3];
  centre_line_ends(&p, &s, ends);
  EXPECT_DOUBLE_EQ(-7.5, ends[0][0][0]);
  EXPECT_DOUBLE_EQ(47.5, ends[0][1][0]);
  EXPECT_DOUBLE_EQ(-7.5, ends[1][0][1]);
  EXPECT_DOUBLE_EQ(27.5, ends[1][1][1]);
}

TEST(CentreLines, FontAndWidthChoices) {
  const int fonts[] = {3, 4, 7, 3, 3};
  const int widths[] = {2, 0, 1, 0, 0};
  const int choices[] = {0, 1, 2, 3, -1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fonts[i], centre_line_font(choices[i])) << choices[i];
    EXPECT_EQ(widths[i], centre_line_width(choices[i])) << choices[i];
  }
}

}  // namespace
