// Coordinate label texts and the columns of labels beside a drawing view.
#include <gtest/gtest.h>

#include <string>

#include "coord_labels.h"

namespace {

TEST(CoordLabels, Texts) {
  const double p[3] = {12.5, -3, 40.125};
  // The two styles also write numbers differently: one per line has a colon and three decimals
  // (-3.000), while the single line has an equals sign and no trailing zeros (-3).
  struct Row {
    const char* what;
    int show[3];
    int one_per_line;
    int count;
    const char* lines[3];
  } rows[] = {
      {"one line per coordinate", {1, 1, 1}, 1, 3, {"X:12.500", "Y:-3.000", "Z:40.125"}},
      {"only Y, one per line", {0, 1, 0}, 1, 1, {"Y:-3.000"}},
      {"single line", {1, 1, 1}, 0, 1, {"X=12.5; Y=-3;Z=40.125"}},
      {"single line, only Z: begins with a blank", {0, 0, 1}, 0, 1, {" Z=40.125"}},
      {"single line, X and Z: no blank after the semicolon", {1, 0, 1}, 0, 1, {"X=12.5;Z=40.125"}},
      {"single line, Y and Z", {0, 1, 1}, 0, 1, {"Y=-3;Z=40.125"}},
      {"nothing shown", {0, 0, 0}, 0, 0, {}},
  };
  for (const Row& r : rows) {
    char lines[3][COORD_LABEL_LINE_BUFSIZE] = {};
    ASSERT_EQ(coord_label_lines(p, r.show, r.one_per_line, lines), r.count) << r.what;
    for (int i = 0; i < r.count; ++i) EXPECT_EQ(std::string(lines[i]), r.lines[i]) << r.what;
  }
}

TEST(CoordLabels, HugeValuesStayInTheLine) {
  const double p[3] = {1e300, -1e300, 1e300};
  const int show[3] = {1, 1, 1};
  // Left unfilled on purpose of the check: the terminating zero has to come from the routine, and
  // it needs a place within the buffer, hence the strict comparison below.
  char lines[3][COORD_LABEL_LINE_BUFSIZE];
  ASSERT_EQ(coord_label_lines(p, show, 0, lines), 1);
  EXPECT_LT(std::string(lines[0]).size(), static_cast<size_t>(COORD_LABEL_LINE_BUFSIZE));
}

struct Pt {
  double x, y;
  int lines;
};

// The entries of order are input positions listed in output order, whereas right and label_y are
// indexed by input position.
struct Column {
  const char* what;
  int count;
  Pt points[5];
  int order[5];
  int right[5];
  double label_y[5];     // by input position
};

TEST(CoordLabels, ColumnsDoNotOverlap) {
  // The pitch is 6.6, so a label of three lines takes 19.8. A raised label moves by its own line
  // count: in the fourth row the point at 30 has three lines and goes to 29 + 19.8 = 48.8,
  // although the label below it has two.
  const double pitch = 1.65 * 4.0;  // G for character size 4
  const Column rows[] = {
      {"one point on the right keeps its height", 1, {{60, 10, 3}}, {0}, {1}, {10}},
      {"two at the same height: the first keeps it, the second goes under it",
       2, {{60, 10, 3}, {70, 10, 3}}, {0, 1}, {1, 1}, {10, 10 - 3 * pitch}},
      {"upper half raised over the label below it", 3,
       {{60, 0, 3}, {60, 30, 3}, {60, 32, 3}}, {1, 2, 0}, {1, 1, 1}, {0, 30, 30 + 3 * pitch}},
      {"the lower half's first compares with the upper half's lowest point", 3,
       {{60, 0, 1}, {60, 30, 3}, {60, 29, 2}}, {2, 1, 0}, {1, 1, 1}, {0, 29 + 3 * pitch, 29}},
      {"left and right columns, right first", 2, {{10, 5, 3}, {60, 5, 3}}, {1, 0}, {0, 1}, {5, 5}},
      {"exactly on the middle is the right side", 1, {{35, 5, 1}}, {0}, {1}, {5}},
  };
  for (const Column& c : rows) {
    label_slot s[5];
    // The side starts at -1, which is neither left nor right, so a slot the routine skips fails
    // the check. Results are read back as s[i], so the slots must stay in input order.
    for (int i = 0; i < c.count; ++i) s[i] = {c.points[i].x, c.points[i].y, c.points[i].lines, i, -1, 0.0};
    int order[5] = {-1, -1, -1, -1, -1};
    // With the view from 10 to 60 the middle is 35, and a point at x 35 counts as right.
    ASSERT_EQ(stack_label_columns(s, c.count, 10, 60, pitch, order), 1);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(order[i], c.order[i]) << c.what << " order " << i;
      EXPECT_EQ(s[i].right, c.right[i]) << c.what << " side of " << i;
      EXPECT_NEAR(s[i].label_y, c.label_y[i], 1e-9) << c.what << " height of " << i;
    }
  }
}

}  // namespace
