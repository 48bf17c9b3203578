// Unit tables of the workflow's pure routines: step order, sizes on the grid,
// base position, block and corners, name rules, definition rows and records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "def_rows.h"
#include "elec_name_rules.h"
#include "kx_win.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "plinth_arith.h"
#include "plinth_records.h"
#include "step_order.h"

namespace {

// An open read-only stream over the bytes, closed by the caller's scope.
struct TextStream {
  // The text is copied into the member because fmemopen reads straight from the buffer it is
  // given. The buffer therefore has to live as long as the stream, even when the caller passes a
  // temporary string.
  explicit TextStream(const std::string& text) {
    bytes = text;
    // fmemopen refuses an empty buffer: an empty stream is an empty file.
    file = bytes.empty() ? tmpfile() : fmemopen(&bytes[0], bytes.size(), "r");
  }
  // Members are destroyed after this body runs, so the stream is closed while its buffer still
  // exists.
  ~TextStream() {
    if (file) fclose(file);
  }
  std::string bytes;
  FILE* file = nullptr;
};

// ---- step order ----------------------------------------------------------

// The configuration text written to a file and opened as the driver opens
// config.def: the host's text mode, where only a CR before LF is dropped.
struct TextModeFile {
  // The text goes through a real file and kx_fopen, not fmemopen, because the cases depend on how
  // CR and LF reach the scanner. With TextStream the CR LF cases would see bytes that the driver
  // does not.
  explicit TextModeFile(const std::string& text) {
    kxtest::fresh_session();
    kxtest::write_file(dir.file("config.def"), text);
    file = kx_fopen(dir.file("config.def").c_str(), "r");
  }
  // Closes the file before the temporary folder member is destroyed.
  ~TextModeFile() {
    if (file) fclose(file);
  }
  kxtest::TempDir dir;
  FILE* file = nullptr;
};

// The expected order is compared only for ORDER_OK and the expected bad letter only for
// ORDER_BAD_LETTER. In the remaining rows these two fields are placeholders.
struct OrderCase {
  const char* what;
  std::string config;
  int status;
  std::string order;
  char bad;
};

// Blanks, commas and line ends between letters are dropped, so "b, e ,c E" gives "bec", while a
// tab, a digit, a capital other than the end mark or a leftover CR stops the scan and is reported.
// The key has to stand as a word of its own, and a second key later in the text is not used.
TEST(StepOrder, ScansTheLettersAfterTheKeyUpToTheEndMark) {
  // Pins the length limit from both sides: 79 letters are too many and the 78 left by substr(1)
  // still fit. The 78-letter row also puts the E directly behind the last letter, so the end mark
  // needs no blank before it.
  const std::string letters79(79, 'b');
  const std::vector<OrderCase> cases = {
      {"commas and blanks", "x: 1\nworkflow_step_driver: b, e ,c E\nEOF\n", ORDER_OK, "bec", 0},
      {"letters after the colon", "workflow_step_driver:bec E", ORDER_OK, "bec", 0},
      {"several lines", "workflow_step_driver:\n b\n e\r\n c\nE\n", ORDER_OK, "bec", 0},
      {"CR LF after the key", "x: 1\r\nworkflow_step_driver:\r\nb c\r\nE\r\n", ORDER_OK, "bc", 0},
      {"a lone CR between letters", "workflow_step_driver: b\rc E", ORDER_BAD_LETTER, "", '\r'},
      {"CR CR LF keeps one CR", "workflow_step_driver: bc\r\r\nE", ORDER_BAD_LETTER, "", '\r'},
      {"a lone CR joins the key to the word before", "x:\rworkflow_step_driver: b E", ORDER_KEY_MISSING, "", 0},
      {"a lone CR after the key belongs to the order", "workflow_step_driver:\rb E", ORDER_BAD_LETTER, "",
       '\r'},
      {"first key wins", "workflow_step_driver: bq E workflow_step_driver: c E", ORDER_OK, "bq", 0},
      {"key inside a longer word", "my_workflow_step_driver: bec E", ORDER_KEY_MISSING, "", 0},
      {"key missing", "other: 1 EOF", ORDER_KEY_MISSING, "", 0},
      {"key case matters", "Workflow_step_driver: b E", ORDER_KEY_MISSING, "", 0},
      {"no end mark", "workflow_step_driver: bec\n", ORDER_END_MISSING, "", 0},
      {"79 letters", "workflow_step_driver: " + letters79 + " E", ORDER_TOO_LONG, "", 0},
      {"78 letters", "workflow_step_driver: " + letters79.substr(1) + "E", ORDER_OK,
       letters79.substr(1), 0},
      {"empty", "workflow_step_driver: E", ORDER_EMPTY, "", 0},
      {"tab", "workflow_step_driver: b\tc E", ORDER_BAD_LETTER, "", '\t'},
      {"digit", "workflow_step_driver: b1 E", ORDER_BAD_LETTER, "", '1'},
      {"upper case", "workflow_step_driver: bC E", ORDER_BAD_LETTER, "", 'C'},
      {"every letter", "workflow_step_driver: abceoqrst E", ORDER_OK, "abceoqrst", 0},
  };
  // Each row gets its own file, since a scan leaves the stream somewhere behind the key.
  for (const auto& c : cases) {
    TextModeFile in(c.config);
    ASSERT_NE(in.file, nullptr) << c.what;
    char order[WF_STEP_ORDER_BUFSIZE] = "unchanged";
    char bad = 0;
    EXPECT_EQ(scan_step_order(in.file, order, &bad), c.status) << c.what;
    if (c.status == ORDER_OK) {
      EXPECT_EQ(std::string(order), c.order) << c.what;
    }
    if (c.status == ORDER_BAD_LETTER) {
      EXPECT_EQ(bad, c.bad) << c.what;
    }
  }
}

// ---- numbers ---------------------------------------------------------------

TEST(Rounding, HalfAwayFromZeroAndTrimmedText) {
  // 12.5 to no decimals gives 13, where rounding half to even would give 12. 4.99996 to four
  // decimals carries over to 5.0000 and is trimmed to "5". For -0.001 the number compares equal to
  // 0, but the text keeps its sign as "-0", so a caller comparing texts sees a different result
  // from one comparing numbers.
  struct Case { double value; int n; double rounded; const char* trimmed; };
  const Case cases[] = {
      {12.345, 2, 12.35, "12.35"}, {-12.345, 2, -12.35, "-12.35"}, {12.5, 0, 13, "13"},
      {4.99996, 4, 5.0, "5"},      {20.5, 2, 20.5, "20.5"},        {3.0, 2, 3.0, "3"},
      {-0.001, 2, 0.0, "-0"},       {12.34567, 3, 12.346, "12.346"},
  };
  for (const auto& c : cases) {
    char text[64];
    EXPECT_DOUBLE_EQ(wf_round_decimals(c.value, c.n), c.rounded) << c.value;
    EXPECT_STREQ(wf_format_decimals_trim(c.value, c.n, text, sizeof text), c.trimmed) << c.value;
  }
}

// The remainder is in the units of the first argument: 12 over 5 is 2 whole with 12 - 2 * 5 = 2
// left, and 7.5 over 5 leaves 2.5. A quotient below one, as 4.9 over 5, is refused.
TEST(SplitQuotient, WholeAndRemainderFromThePrintedQuotient) {
  struct Case { double a, b; int ok; double whole, remainder; };
  const Case cases[] = {
      {12, 5, 1, 2, 2}, {10, 5, 1, 2, 0}, {5, 5, 1, 1, 0}, {7.5, 5, 1, 1, 2.5}, {4.9, 5, 0, -1, -1},
  };
  for (const auto& c : cases) {
    // The seeds of -1 must survive the refused row, which shows that the outputs are written only
    // on success.
    double whole = -1, remainder = -1;
    EXPECT_EQ(split_quotient(c.a, c.b, &whole, &remainder), c.ok) << c.a;
    EXPECT_DOUBLE_EQ(whole, c.whole) << c.a;
    EXPECT_NEAR(remainder, c.remainder, 1e-9) << c.a;
  }
}

// The size grows until size plus both margins is a multiple of five. With margin 1, 21 becomes 23
// because 23 + 2 = 25, 23 already fits and stays, and 24 has to go on to 28. Size 4 is refused
// even though 4 + 2 is above five. With margin -1, 12 becomes 17, as 17 - 2 = 15.
TEST(GridRounding, SizesPlusTwoMarginsAreMultiplesOfFive) {
  struct Case { double size, margin; int ok; double rounded; };
  const Case cases[] = {
      {20, 1, 1, 23}, {21, 1, 1, 23}, {23, 1, 1, 23}, {24, 1, 1, 28},
      {20, 0, 1, 20}, {20.3, 0, 1, 25}, {4, 1, 0, 4}, {12, -1, 1, 17},
  };
  for (const auto& c : cases) {
    // The width of 30 is large enough in each row, so the result depends on the length alone.
    double length = c.size, width = 30;
    EXPECT_EQ(round_base_size_to_grid(&length, &width, c.margin), c.ok) << c.size;
    EXPECT_DOUBLE_EQ(length, c.rounded) << c.size << " margin " << c.margin;
  }
  // A failing width leaves the length as it was, too.
  double length = 21, width = 3;
  // On its own the length 21 would become 23 here. Both sizes are therefore judged before either
  // is stored, and a caller never gets a half-rounded pair.
  EXPECT_EQ(round_base_size_to_grid(&length, &width, 1), 0);
  EXPECT_DOUBLE_EQ(length, 21);
  EXPECT_DOUBLE_EQ(width, 3);
}

// The value is first rounded to three decimals and only then taken down or up. 4.9996 becomes
// 5.000 and gives 5 both ways, while 4.999 keeps its last digit and gives 4 and 5. Down means
// toward minus infinity, so -2.5 goes to -3 and up to -2.
TEST(BaseLevel, WholeMillimetresJudgedAtThreeDecimals) {
  struct Case { double value; double down; double up; };
  const Case cases[] = {
      {4.99996, 5, 5}, {4.9996, 5, 5}, {5.0004, 5, 5}, {5.00004, 5, 5},
      {5.001, 5, 6}, {4.999, 4, 5}, {4.9, 4, 5}, {5.2, 5, 6}, {-2.5, -3, -2}, {-3.0004, -3, -3},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(round_level_down(c.value), c.down) << c.value;
    EXPECT_DOUBLE_EQ(round_level_up(c.value), c.up) << c.value;
  }
}

// Rodrigues' turn of p about the unit axis u through o by deg degrees.
static void turn_point(const double p[3], const double u[3], double deg, const double o[3], double out[3]) {
  const double a = deg * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  // The part along v shrinks with the cosine, the part square to it grows with the sine, and the
  // last term keeps the share along the axis unchanged. Adding o at the end moves the result back,
  // so directions are turned with a zero origin and points with the real one.
  for (int i = 0; i < 3; ++i) out[i] = o[i] + v[i] * c + cross[i] * s + u[i] * dot * (1 - c);
}

// Rounding shifts a component by at most half a millionth. Over a couple of hundred millimetres
// that grows to the order of 1e-4 mm, which is the disturbance the next test needs.
static double six_decimals(double v) { return std::round(v * 1e6) / 1e6; }

// A part tilted 30 degrees about (1, 1, 0) through (5, 5, 0) and its work
// frame typed again at six decimals (X and Y rounded, Z their cross
// product): the top of a head 1 mm above a rim at 47, whole in the part's
// own frame, measured along the typed frame at pockets across a 207 x 180
// insert comes out a hair above or below 48 by where the pocket lies. Every
// pocket's base level (from below and from above), and a centre on a half
// millimetre, must round alike, as equal pockets must give equal electrodes.
TEST(BaseLevel, EqualPocketsUnderATypedTiltedFrameRoundAlike) {
  // The turned X axis is about (0.9330127, 0.0669873, -0.3535534) and is typed as (0.933013,
  // 0.066987, -0.353553).
  const double origin[3] = {5, 5, 0}, r = std::sqrt(0.5), axis[3] = {r, r, 0};
  double x[3], y[3], z[3];
  const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, zero[3] = {0, 0, 0};
  turn_point(ex, axis, 30, zero, x);
  turn_point(ey, axis, 30, zero, y);
  for (int i = 0; i < 3; ++i) x[i] = six_decimals(x[i]), y[i] = six_decimals(y[i]);
  // Z is not rounded again, so it stays square to the typed X and Y, but its length is no longer
  // exactly one. Levels measured along it drift with the distance from the origin.
  z[0] = x[1] * y[2] - x[2] * y[1];
  z[1] = x[2] * y[0] - x[0] * y[2];
  z[2] = x[0] * y[1] - x[1] * y[0];
  // The X values all end in .5, so after taking off the origin's 5 each centre lies on a half
  // millimetre, where the smallest drift could tip plain rounding to the other side.
  const double pockets[][2] = {{153.5, 34.5}, {178.5, 34.5}, {28.5, 71.5}, {53.5, 71.5}, {78.5, 71.5},
                               {203.5, 176.5}, {5.5, 176.5}, {203.5, 5.5}};
  for (const auto& pocket : pockets) {
    // The two offsets visit the four corners of the pocket's head, so one pocket gives four
    // slightly different readings of the same level.
    for (double sx : {-9.25, 9.25}) {
      for (double sy : {-4.0, 4.0}) {
        const double part[3] = {pocket[0] + sx, pocket[1] + sy, 48.0};
        double world[3];
        turn_point(part, axis, 30, origin, world);
        const double d[3] = {world[0] - origin[0], world[1] - origin[1], world[2] - origin[2]};
        const double level = d[0] * z[0] + d[1] * z[1] + d[2] * z[2];
        // Taking off sx leaves the distance of the pocket's centre. For the first pocket this is
        // about 148.5, which has to become 149 at all four corners.
        const double across = d[0] * x[0] + d[1] * x[1] + d[2] * x[2] - sx;
        // Checks the test's own geometry first. If the frame and the part were tilted differently,
        // the roundings below would fail for a reason that has nothing to do with the routines.
        ASSERT_NEAR(level, 48.0, 2e-4) << "the frame is as tilted as the part";
        EXPECT_DOUBLE_EQ(round_level_down(level), 48.0) << pocket[0] << ", " << pocket[1] << ": " << level;
        EXPECT_DOUBLE_EQ(round_level_up(level), 48.0) << pocket[0] << ", " << pocket[1] << ": " << level;
        EXPECT_DOUBLE_EQ(wf_round_measured(across), std::round(pocket[0] - origin[0]))
            << pocket[0] << ", " << pocket[1] << ": " << across;
      }
    }
  }
}

// Extents are rounded before the allowances are added: 10.4 becomes 10 and 30.6 becomes 31, and
// with 4 added to each the sizes are 14 and 35. A minimum of 15 lifts the first and leaves the
// second. With the grid on and margin 1, the sizes 18 and 38 give 20 and 40 with their margins.
// The row that cannot reach the grid is refused and leaves both outputs at -1.
TEST(StartSize, ExtentsRoundedPlusAllowancesWithMinimumAndGrid) {
  struct Case { double e1, e2, a1, a2, min; int grid; double margin; int ok; double l, w; };
  const Case cases[] = {
      {10.4, 30.6, 2, 2, 0, 0, 0, 1, 14, 35},
      {10.4, 30.6, 2, 2, 15, 0, 0, 1, 15, 35},
      {10.4, 30.6, 2, 3, 0, 1, 1, 1, 18, 38},
      {1, 1, 1, 1, 0, 1, 1, 0, -1, -1},
      // Extents on a half millimetre measured along a turned frame, a hair
      // either side: both copies of an electrode get one size.
      {14.5 - 2e-5, 22.5 + 2e-5, 0.5, 0.5, 0, 0, 0, 1, 16, 24},
      {14.5 + 2e-5, 22.5 - 2e-5, 0.5, 0.5, 0, 0, 0, 1, 16, 24},
  };
  for (const auto& c : cases) {
    double l = -1, w = -1;
    EXPECT_EQ(base_start_size(c.e1, c.e2, c.a1, c.a2, c.min, c.grid, c.margin, &l, &w), c.ok);
    EXPECT_DOUBLE_EQ(l, c.l) << c.e1;
    EXPECT_DOUBLE_EQ(w, c.w) << c.e2;
  }
}

TEST(BasePosition, OffsetsSnapsAndOneMillimetreCorrections) {
  struct Case {
    const char* what;
    int direction;
    double min[3], max[3];
    double length, width, off1, off2, allowance;
    int exact, closed;
    double expect[3];
  };
  // The snap to zero judges the rounded position, not the raw centre. 0.6 has become 1 and stays
  // there, unless the closed form is asked for, which takes in 1 itself. In the edge row, a base
  // 10.6 long centred on 5 would end at 10.3, short of the electrode's 10.4, so it moves one
  // millimetre to 6. When the electrode overhangs at both ends the two corrections cancel.
  const Case cases[] = {
      {"offset within allowance", 1, {12.4, -50, 3}, {12.4, 50, 9}, 200, 200, 0.3, 0, 2, 0, 0, {12.3, 0, 3}},
      {"small centre snaps", 1, {0.4, -50, 3}, {0.4, 50, 9}, 200, 200, 0.3, 0, 2, 0, 0, {0, 0, 3}},
      {"0.6 rounds to 1", 1, {0.6, -50, 3}, {0.6, 50, 9}, 200, 200, 0, 0, 2, 0, 0, {1, 0, 3}},
      {"closed snap takes 1", 1, {0.6, -50, 3}, {0.6, 50, 9}, 200, 200, 0, 0, 2, 0, 1, {0, 0, 3}},
      {"offset beyond allowance", 1, {20, -50, 3}, {20, 50, 9}, 200, 200, 5, 0, 2, 0, 0, {22, 0, 3}},
      {"negative offset beyond", 1, {20, -50, 3}, {20, 50, 9}, 200, 200, -5, 0, 2, 0, 0, {18, 0, 3}},
      {"-1 subtracts REAL_9 on Y", -1, {-50, 20, 3}, {50, 20, 9.2}, 200, 200, 0, 1, 2, 0, 0, {0, 19, 10}},
      {"+2 subtracts REAL_6 on X", 2, {20, 3, -50}, {20, 9, 50}, 200, 200, 1, 0, 2, 0, 0, {19, 3, 0}},
      {"-3 subtracts REAL_6 on Y", -3, {3, 20, -50}, {9, 20, 50}, 200, 200, 1, 0, 2, 0, 0, {9, 19, 0}},
      {"electrode beyond the base edge", 1, {0, -50, 0}, {10.4, 50, 1}, 10.6, 200, 0, 0, 0, 0, 0, {6, 0, 0}},
      {"wider electrode cancels out", 1, {0, -50, 0}, {20, 50, 1}, 10, 200, 0, 0, 0, 0, 0, {10, 0, 0}},
      {"exact centre ignores offsets", 1, {12.34567, -50, 0}, {12.34567, 50, 1}, 200, 200, 5, 5, 2, 1, 0,
       {12.346, 0, 0}},
      // Two copies of one electrode measured along a tilted frame (the
      // second frame typed back to six decimals): a box 24 x 15 centred on
      // (31, 28.5) a hair either side of the half millimetre. Both bases go
      // to 29, as the exact box does, not one to 28 and one to 29 (margins
      // 0.5 and 1.5 against 1.5 and 0.5).
      {"half millimetre, exact", 1, {19, 21, 50.2}, {43, 36, 60}, 25, 16, 0, 0, 0.5, 0, 0, {31, 29, 50}},
      {"half millimetre, a hair below", 1, {19, 21 - 2e-5, 50.2}, {43, 36 - 2e-5, 60}, 25, 16, 0, 0, 0.5, 0, 0,
       {31, 29, 50}},
      {"half millimetre, a hair above", 1, {19, 21 + 2e-5, 50.2}, {43, 36 + 2e-5, 60}, 25, 16, 0, 0, 0.5, 0, 0,
       {31, 29, 50}},
      {"half millimetre on -3, a hair below", -3, {3, -28.5 - 7.5 - 2e-5, 10}, {9, -28.5 + 7.5 - 2e-5, 35}, 16, 25, 0,
       0, 0.5, 0, 0, {9, -29, 23}},
  };
  for (const auto& c : cases) {
    // Value initialisation clears the input first, so a field added to the structure later starts
    // at zero here and not at a random value.
    base_position_input in{};
    in.direction = c.direction;
    std::memcpy(in.min, c.min, sizeof in.min);
    std::memcpy(in.max, c.max, sizeof in.max);
    in.length = c.length;
    in.width = c.width;
    in.offset_first = c.off1;
    in.offset_second = c.off2;
    in.allowance = c.allowance;
    in.exact_centre = c.exact;
    in.snap_closed = c.closed;
    // The labels are filled by the call but not compared. Only the position is checked.
    double p[3], labels[3];
    ASSERT_EQ(base_position(&in, p, labels), 1) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expect[i], 1e-9) << c.what << " axis " << i;
  }
}

// The total runs from the tip level to the back of the base. For +1 that is 40 + 6 - 0 = 46, and
// for -2, where the base points the other way, 100 - (60 - 6) = 46. A direction outside the six
// codes is refused.
TEST(BaseTotalHeight, FromThePositionHeightAndTipLevel) {
  double total = 0;
  ASSERT_EQ(base_total_height(1, 40, 6, 0, &total), 1);
  EXPECT_DOUBLE_EQ(total, 46);
  ASSERT_EQ(base_total_height(-2, 60, 6, 100, &total), 1);
  EXPECT_DOUBLE_EQ(total, 46);
  EXPECT_EQ(base_total_height(4, 0, 0, 0, &total), 0);
}

// ---- block and corners -----------------------------------------------------

TEST(BaseBlock, CornerAndEdgeLengthsByDirection) {
  // The position is the centre of the base's working face. Lengths 30 and 20 spread evenly around
  // it, so x starts at 10 - 15 = -5, while the height 6 goes only to the back. For +1 the block
  // fills z from 5 to 11, and for -1 from -1 to 5, with the working level at 5 both times. For
  // directions 2 and 3 the width of 20 runs along Z, so the corner's z is 5 - 10 = -5.
  struct Case { int direction; double corner[3], edge[3], edm, back; };
  const double p[3] = {10, 20, 5};
  const Case cases[] = {
      {+1, {-5, 10, 5}, {30, 20, 6}, 5, 11},   {-1, {-5, 10, -1}, {30, 20, 6}, 5, -1},
      {+2, {-5, 20, -5}, {30, 6, 20}, 20, 26}, {-2, {-5, 14, -5}, {30, 6, 20}, 20, 14},
      {+3, {10, 5, -5}, {6, 30, 20}, 10, 16},  {-3, {4, 5, -5}, {6, 30, 20}, 10, 4},
  };
  for (const auto& c : cases) {
    base_block_geometry g;
    ASSERT_EQ(base_block(c.direction, p, 30, 20, 6, &g), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(g.corner[i], c.corner[i]) << c.direction << " axis " << i;
      EXPECT_DOUBLE_EQ(g.edge[i], c.edge[i]) << c.direction << " axis " << i;
    }
    EXPECT_DOUBLE_EQ(g.edm_level, c.edm) << c.direction;
    EXPECT_DOUBLE_EQ(g.back_level, c.back) << c.direction;
  }
  base_block_geometry g;
  // Zero is not a direction, and the refusal is reported through the return value.
  EXPECT_EQ(base_block(0, p, 30, 20, 6, &g), 0);
}

// The outputs say whether the corner lies at the maximum end of the first and second side. Value 0
// starts at a corner that depends on the direction: (max, max) for +1, (max, min) for -1 and (min,
// max) for +2. Value 2 is the corner diagonally opposite. Values outside 1 to 3, as 4 and -1, act
// like 0.
TEST(ReferenceCorner, TableByDirectionAndValue) {
  struct Case { int direction, value, first_max, second_max; };
  const Case cases[] = {
      {+1, 0, 1, 1}, {+1, 4, 1, 1}, {+1, -1, 1, 1}, {+1, 1, 0, 1}, {+1, 2, 0, 0}, {+1, 3, 1, 0},
      {-1, 0, 1, 0}, {-1, 2, 0, 1}, {+2, 0, 0, 1}, {+2, 3, 0, 0}, {-2, 1, 0, 1}, {+3, 2, 0, 0},
      {-3, 0, 0, 1}, {-3, 1, 1, 1},
  };
  for (const auto& c : cases) {
    int a = -1, b = -1;
    reference_corner(c.direction, c.value, &a, &b);
    EXPECT_EQ(a, c.first_max) << c.direction << "/" << c.value;
    EXPECT_EQ(b, c.second_max) << c.direction << "/" << c.value;
  }
}

// Exactly one of the two ends is flipped. For 30 x 20 with the longer side asked for, the first
// end changes and (1, 1) becomes (0, 1), while the shorter side gives (1, 0). For 20 x 30 the
// roles swap. A square counts its length as the longer side, so equal sizes still give a definite
// answer.
TEST(BigRadiusCorner, NeighbourAtTheOtherEndOfTheLongerOrShorterSide) {
  struct Case { double l, w; int in_len; int first_max, second_max; };
  // Reference corner (max, max).
  const Case cases[] = {
      {20, 20, 1, 0, 1}, {20, 20, 0, 1, 0}, {30, 20, 1, 0, 1}, {30, 20, 0, 1, 0},
      {20, 30, 1, 1, 0}, {20, 30, 0, 0, 1},
  };
  for (const auto& c : cases) {
    int a = -1, b = -1;
    big_radius_corner(1, 1, c.l, c.w, c.in_len, &a, &b);
    EXPECT_EQ(a, c.first_max) << c.l << "x" << c.w << " " << c.in_len;
    EXPECT_EQ(b, c.second_max) << c.l << "x" << c.w << " " << c.in_len;
  }
}

// ---- directions --------------------------------------------------------------

TEST(Directions, BaseCodeExtrudeAxisAndTrimNormal) {
  // Z is preferred even when it is not the largest part: (0.8, 0, -0.6) gives -1, although X is
  // longer. When no part is large, as in (0.3, 0.3, 0.3), the code falls back to 1 while the axis
  // falls back to +X, so the axis must not be worked out from the code.
  struct DirCase { double n[3]; int code; double axis[3]; };
  const DirCase dirs[] = {
      {{0.6, 0, 0.8}, 1, {0, 0, 1}},   {{0.7, 0, -0.714}, -1, {0, 0, -1}},
      {{0.8, 0, -0.6}, -1, {0, 0, -1}}, {{0.8, 0.6, 0}, 3, {1, 0, 0}},
      {{0, -1, 0}, -2, {0, -1, 0}},     {{0.3, 0.3, 0.3}, 1, {1, 0, 0}},
  };
  for (const auto& c : dirs) {
    EXPECT_EQ(base_direction_from_normal(c.n), c.code);
    double axis[3];
    extrude_axis_for_direction(c.n, axis);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(axis[i], c.axis[i]);
  }
  // The normal follows the larger step from the first point to the second and keeps its sign: 10
  // across and 20 up gives +Z, and 8 down in Y against 3 in Z gives -Y. Equal steps in view 1 go
  // to Z.
  struct TrimCase { int view; double p[3], q[3], normal[3]; };
  const TrimCase trims[] = {
      {1, {0, 0, 0}, {10, 0, 20}, {0, 0, 1}},
      {1, {0, 0, 0}, {10, 0, 10}, {0, 0, 1}},
      {0, {5, 5, 0}, {0, 5, 0}, {-1, 0, 0}},
      {2, {0, 0, 0}, {0, -8, 3}, {0, -1, 0}},
  };
  for (const auto& c : trims) {
    double n[3];
    trim_normal_from_points(c.view, c.p, c.q, n);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(n[i], c.normal[i]) << "view " << c.view;
  }
}

// A face counts when its normal points the way of the base direction, so a downward face is no
// undercut for +1 but a -Y face is one for -2. The row at 89.995 degrees is only 0.005 degrees
// short of vertical and stays within the tolerance, so nearly upright walls are not reported.
TEST(Undercut, FacesTowardTheBaseSideBeyondTheTolerance) {
  const double pi = 3.141592653589793;
  struct Case { const char* what; int direction; double n[3]; double angle_deg; double tol; int found; };
  const Case cases[] = {
      {"horizontal toward the base", 1, {0, 0, 1}, 0, 0.01, 1},
      {"almost vertical", 1, {0.99999, 0, 0.0000873}, 89.995, 0.01, 0},
      {"vertical", 1, {1, 0, 0}, 90, 0.01, 0},
      {"facing away", 1, {0, 0, -1}, 180, 0.01, 0},
      {"-Y base", -2, {0, -1, 0}, 0, 0.01, 1},
  };
  // The table holds degrees for reading, but the routine takes radians.
  for (const auto& c : cases)
    EXPECT_EQ(undercut_face(c.direction, c.n, c.angle_deg / 180.0 * pi, c.tol), c.found) << c.what;
}

// The result is the number of the failing check, and 0 means that all passed. The sizes are judged
// first, so with both length and height at zero the answer is 5 and not 7. Touching already fails:
// a fourth value of 5 uses up a side of 10 while 4.9 fits, and 3 + 7 fills the length of 10 while
// 3 + 6.9 does not.
TEST(PlinthValueChecks, StopAtTheFirstFailure) {
  struct Case { double l, w, h, r, c; int key; };
  const Case cases[] = {
      {10, 10, 6, 5, 0, 10}, {10, 10, 6, 4.9, 0, 0}, {10, 20, 6, 3, 7, 10}, {10, 20, 6, 3, 6.9, 0},
      {1, 1, 1, 0, 0, 0},    {10, 10, 0, 0, 0, 7},   {0, 10, 0, 0, 0, 5},   {10, -1, 6, 0, 0, 6},
      {10, 10, 6, -1, 0, 8}, {10, 10, 6, 0, -1, 9},  {20, 10, 6, 5, 0, 11},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plinth_value_check(c.l, c.w, c.h, c.r, c.c), c.key) << c.l << " " << c.r << " " << c.c;
}

// The sizes 20.5 and 12 are written with the second argument first and without trailing zeros. The
// comma appears only when both parts are present, so an empty electrode name gives the bare size.
// With nothing left to write the call returns 0, and the output is not looked at.
TEST(LayerCategory, NameFromSizeAndElectrodeName) {
  struct Case { int size_cat, name_cat; const char* name; int made; const char* category; };
  const Case cases[] = {
      {1, 1, "E3", 1, "12x20.5,E3"}, {1, 1, "", 1, "12x20.5"}, {1, 0, "E3", 1, "12x20.5"},
      {0, 1, "E3", 1, "E3"},         {0, 1, "", 0, ""},         {0, 0, "E3", 0, ""},
  };
  for (const auto& c : cases) {
    char out[128] = "";
    EXPECT_EQ(layer_category_name(20.5, 12, c.size_cat, c.name_cat, c.name, out, sizeof out), c.made);
    if (c.made) {
      EXPECT_STREQ(out, c.category);
    }
  }
}

// ---- names -----------------------------------------------------------------------

TEST(NameSplit, PrefixNumberAndDigitWidth) {
  // Only the digits at the end count, so A1B2 splits after the B. The width keeps leading zeros
  // for rebuilding a name: E0012 is number 12 in four places. A name without final digits gives 0
  // with width 1, and an all-digit name without leading zeros gives width 0, so a width of zero
  // does not mean that there is no number.
  struct Case { const char* name; const char* prefix; int number, width; };
  const Case cases[] = {
      {"E12", "E", 12, 2}, {"E0012", "E", 12, 4}, {"E000", "E", 0, 3}, {"A1B2", "A1B", 2, 1},
      {"AB", "AB", 0, 1},  {"123", "", 123, 0},   {"0012", "", 12, 4}, {"EL-007", "EL-", 7, 3},
  };
  for (const auto& c : cases) {
    char prefix[64] = "x";
    int number = -1, width = -1;
    EXPECT_EQ(divide_elec_name(c.name, prefix, sizeof prefix, &number, &width), 1);
    EXPECT_STREQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
    EXPECT_EQ(width, c.width) << c.name;
  }
}

// Here the zeros stay with the prefix, so E0012 gives E00 and 12, and E000 is all prefix with
// number 0. An all-digit name has no prefix to keep them, and 0012 loses its zeros. AB is refused
// with both outputs untouched, yet the empty name is accepted.
TEST(NameSplit, KeepingTheZerosInThePrefix) {
  struct Case { const char* name; int ok; const char* prefix; int number; };
  const Case cases[] = {
      {"E0012", 1, "E00", 12}, {"E000", 1, "E000", 0}, {"0012", 1, "", 12}, {"", 1, "", 0},
      {"AB", 0, "untouched", -1},
  };
  for (const auto& c : cases) {
    char prefix[64] = "untouched";
    int number = -1;
    EXPECT_EQ(split_name_keep_zeros(c.name, prefix, sizeof prefix, &number), c.ok) << c.name;
    EXPECT_STREQ(prefix, c.prefix) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

// The old width is a minimum, not a limit: E09 becomes E10 and E99 grows to E100. Seven digits
// still get a proposal and eight are refused. AB becomes AB1, in line with its split into number 0
// and width 1.
TEST(NextName, NumberPlusOneKeepingTheDigitWidth) {
  struct Case { const char* name; int result; const char* proposal; };
  const Case cases[] = {
      {"E09", NEXT_NAME_MADE, "E10"},     {"E9", NEXT_NAME_MADE, "E10"},
      {"E0099", NEXT_NAME_MADE, "E0100"}, {"E99", NEXT_NAME_MADE, "E100"},
      {"E0000001", NEXT_NAME_MADE, "E0000002"},
      {"E00000001", NEXT_NAME_TOO_MANY_DIGITS, ""},
      {"AB", NEXT_NAME_MADE, "AB1"},      {"123", NEXT_NAME_MADE, "124"},
  };
  for (const auto& c : cases) {
    char proposal[64] = "";
    EXPECT_EQ(next_elec_name_proposal(c.name, proposal, sizeof proposal), c.result) << c.name;
    if (c.result == NEXT_NAME_MADE) {
      EXPECT_STREQ(proposal, c.proposal) << c.name;
    }
  }
}

// A name can break several rules but only one is reported, so the order matters to the message
// shown: "E 1A" has a space as well, yet the missing final digit is named. Turning the character
// check off lets E#1 pass. The empty name passes too, so a caller that needs a name has to test
// for that itself.
TEST(NameRules, TrailingDigitFirstThenSpaceThenCharacters) {
  struct Case { const char* name; int check_chars; int rule; };
  const Case cases[] = {
      {"E1A", 1, NAME_NO_TRAILING_DIGIT}, {"E 1", 1, NAME_HAS_SPACE}, {"E#1", 1, NAME_BAD_CHARACTER},
      {"E#1", 0, NAME_OK},               {"E-1.2_3", 1, NAME_OK},    {"", 1, NAME_OK},
      {"E 1A", 1, NAME_NO_TRAILING_DIGIT},
  };
  for (const auto& c : cases) EXPECT_EQ(check_elec_name(c.name, c.check_chars), c.rule) << c.name;
}

TEST(FieldSplit, SeparatedFieldsWithoutEmptyOnes) {
  // Static because the table is large for a stack frame. It also keeps texts from earlier calls,
  // so only the first count entries are valid after each split.
  static char fields[WF_SPLIT_FIELDS][WF_SPLIT_FIELD_BUFSIZE];
  int count = -1;
  split_by_char("a,,b,", ',', fields, &count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(fields[0], "a");
  EXPECT_STREQ(fields[1], "b");
  split_by_char("whole text", ',', fields, &count);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(fields[0], "whole text");
  // Of 150 fields the first 100 are kept and the rest are dropped without an error.
  std::string many;
  for (int i = 0; i < 150; ++i) many += "x,";
  split_by_char(many.c_str(), ',', fields, &count);
  EXPECT_EQ(count, 100);
  // A field of 600 characters is cut to 510. The surplus is skipped and does not turn into a field
  // of its own, which is why the count is still 2.
  split_by_char((std::string(600, 'y') + ",z").c_str(), ',', fields, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::strlen(fields[0]), 510u);
  split_by_char("", ',', fields, &count);
  EXPECT_EQ(count, 0);
}

// ---- definition rows and templates ---------------------------------------------

std::vector<std::string> rows_of(const std::string& text) {
  // Reads the text into the linked rows, copies them into strings and frees the list, so the
  // tables below can compare plain vectors.
  TextStream in(text);
  def_file_row* head = nullptr;
  EXPECT_EQ(read_def_rows(in.file, &head), 1);
  std::vector<std::string> rows;
  // The texts have to be copied here, since the rows are gone after the next call.
  for (def_file_row* r = head; r; r = r->next) rows.push_back(r->text);
  free_def_rows(&head);
  EXPECT_EQ(head, nullptr);
  return rows;
}

// A comment mark anywhere discards the whole row, including the value in front of it. Blanks are
// trimmed at both ends but tabs are kept. An overlong line is not cut but continued in a further
// row: 600 characters give 498 and 102. The last row counts even without a line end.
TEST(DefinitionRows, CleanRowsWithoutCommentsOrBlanks) {
  struct Case { const char* what; std::string text; std::vector<std::string> rows; };
  const std::vector<Case> cases = {
      {"blanks around", "  a b  \n", {"a b"}},
      {"comment after a value", "value # note\nnext\n", {"next"}},
      {"blank line", "   \n\r\nx\n", {"x"}},
      {"tabs stay", "\ta\t\n", {"\ta\t"}},
      {"long line", std::string(600, 'q') + "\n", {std::string(498, 'q'), std::string(102, 'q')}},
      {"crlf", "one\r\ntwo", {"one", "two"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows_of(c.text), c.rows) << c.what;
}

// The first set has plain keys, while the second carries its number in front, as in
// defa_2_elec_rough_space. A set number of 0 or 5 is refused.
TEST(SparkGapKeys, SetsOneToFourAndNoOther) {
  char keys[6][48];
  EXPECT_EQ(spark_gap_set_keys(5, keys), 0);
  EXPECT_EQ(spark_gap_set_keys(0, keys), 0);
  ASSERT_EQ(spark_gap_set_keys(1, keys), 1);
  EXPECT_STREQ(keys[0], "elec_rough_space:");
  EXPECT_STREQ(keys[5], "elec_middle_number:");
  ASSERT_EQ(spark_gap_set_keys(2, keys), 1);
  EXPECT_STREQ(keys[0], "defa_2_elec_rough_space:");
  EXPECT_STREQ(keys[1], "defa_2_elec_finish_space:");
}

TEST(KeyValue, WholeWordKeysEndWordAndMissingValue) {
  struct Case { const char* what; const char* text; const char* key; int status; const char* value; };
  const Case cases[] = {
      {"value after key", "elec_rough_space: 0.25\n", "elec_rough_space:", KEY_VALUE_FOUND, "0.25"},
      {"defa_2 is not set 1", "defa_2_elec_rough_space: 0.3\nelec_rough_space: 0.2 EOF",
       "elec_rough_space:", KEY_VALUE_FOUND, "0.2"},
      {"end word", "elec_rough_space: EOF\n", "elec_rough_space:", KEY_VALUE_END_WORD, ""},
      {"no key", "other: 1\n", "elec_rough_space:", KEY_VALUE_NO_KEY, ""},
      {"value at file end", "elec_rough_space: 0.25", "elec_rough_space:", KEY_VALUE_NO_VALUE, ""},
      {"value cut to the field", "k: 0123456789012345678901234567890123 \n", "k:", KEY_VALUE_FOUND,
       "01234567890123456789012345678"},
  };
  for (const auto& c : cases) {
    TextStream in(c.text);
    // The seed shows that the value is emptied whenever the search fails, so no old text is left
    // behind.
    char value[WF_SPARK_TEXT_BUFSIZE] = "x";
    EXPECT_EQ(scan_key_value(in.file, c.key, value, sizeof value), c.status) << c.what;
    EXPECT_STREQ(value, c.value) << c.what;
  }
}

TEST(CamTemplates, DescriptionFieldsWithoutBlanksAndFolderParts) {
  // The comment, the empty line and the line without separators give no entry, so Finish directly
  // follows Rough. A line may also stop after its second field.
  TextStream in("# comment\n Rough ; T1.prt ; steel ; two passes\n\nab\nFinish;T3.prt\n");
  cam_template_entry* head = nullptr;
  ASSERT_EQ(read_cam_template_descriptions(in.file, &head), 1);
  ASSERT_NE(head, nullptr);
  EXPECT_STREQ(head->first, "Rough");
  EXPECT_STREQ(head->part_file, "T1.prt");
  EXPECT_STREQ(head->third, "steel");
  // Blanks are removed inside a field as well, not only around it.
  EXPECT_STREQ(head->description, "twopasses");
  ASSERT_NE(head->next, nullptr);
  EXPECT_STREQ(head->next->part_file, "T3.prt");
  // The part is already listed as T1.prt. Names are compared without regard to case, and a known
  // part counts as success without a second entry. T2.prt is new and goes to the end of the list.
  EXPECT_EQ(add_cam_template_part(&head, "t1.PRT"), 1);
  EXPECT_EQ(add_cam_template_part(&head, "T2.prt"), 1);
  ASSERT_NE(head->next->next, nullptr);
  EXPECT_STREQ(head->next->next->part_file, "T2.prt");
  EXPECT_EQ(head->next->next->next, nullptr);
  free_cam_templates(&head);
  EXPECT_EQ(head, nullptr);
}

// The name is the first line left after comments and blank lines are skipped, with its outer
// blanks removed. A file without such a line gives an empty name, and a name of 100 letters is
// cut.
TEST(CamSchemes, FirstCleanLineAndSortedInsert) {
  struct Case { std::string text; const char* name; };
  const Case cases[] = {
      {"# scheme\n\n  铜公粗精  \nsecond\n", "铜公粗精"},
      {"#only\n   \n", ""},
      {std::string(100, 'n') + "\n", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
  };
  for (const auto& c : cases) {
    TextStream in(c.text);
    char name[WF_CAM_NAME_BUFSIZE] = "x";
    cam_scheme_name(in.file, name);
    EXPECT_STREQ(name, c.name);
  }
  cam_scheme_node* head = nullptr;
  // The names arrive unsorted on purpose. The empty name sorts to the front, and the second b is
  // kept beside the first, so the list does not remove duplicates.
  for (const char* n : {"b", "a", "", "b", "c"}) ASSERT_EQ(insert_cam_scheme(&head, n), 1);
  std::vector<std::string> order;
  for (cam_scheme_node* n = head; n; n = n->next) order.push_back(n->name);
  EXPECT_EQ(order, (std::vector<std::string>{"", "a", "b", "b", "c"}));
  free_cam_schemes(&head);
  EXPECT_EQ(head, nullptr);
}

// ---- records -------------------------------------------------------------------

TEST(PlinthState, DefaultsFromConfigAndRangeRules) {
  plinth_dialog_state s;
  // No height is configured, so the built-in 6 applies, and the colour 300 is out of range and
  // falls back to 78. The margin of 2 goes to both single values.
  plinth_state_defaults(&s, 0, 0, 2.0, 1, 300);
  EXPECT_DOUBLE_EQ(s.base_height, 6.0);
  EXPECT_DOUBLE_EQ(s.single_add_number, 2.0);
  EXPECT_DOUBLE_EQ(s.single_add_number_y, 2.0);
  EXPECT_EQ(s.base_color, 78);
  EXPECT_EQ(s.chamfer_corner, 1);
  EXPECT_EQ(s.unite_mode, 2);
  EXPECT_STREQ(s.elec_name, "");
  plinth_state_defaults(&s, 1, 8.5, 1.0, 1, 100);
  EXPECT_DOUBLE_EQ(s.base_height, 8.5);
  EXPECT_EQ(s.base_color, 100);

  // Out-of-range colours return to their own defaults, not to the nearest limit.
  s.base_color = 0;
  s.edm_face_color = 217;
  s.dj_line_color = -3;
  s.base_translucency = 150;
  // Fills the whole array and leaves no terminator, so the clamp has to end the text itself before
  // anything reads it as a string.
  std::memset(s.elec_name, 'N', sizeof s.elec_name);
  plinth_state_clamp(&s);
  EXPECT_EQ(s.base_color, 78);
  EXPECT_EQ(s.edm_face_color, 134);
  EXPECT_EQ(s.dj_line_color, 212);
  EXPECT_EQ(s.base_translucency, 0) << "outside the scale: the default";
  EXPECT_EQ(std::strlen(s.elec_name), 127u);
  // The same 150 is treated differently here: seeding the run values limits it to 100, while the
  // clamp above resets it to 0.
  s.base_translucency = 150;
  plinth_run_values run{};
  plinth_run_values_seed(&run, &s);
  EXPECT_EQ(run.base_translucency, 100);
}

TEST(PlinthState, WholeRecordsOnlyAndTheNameComesBackInFull) {
  kxtest::TempDir dir;
  plinth_dialog_state s;
  plinth_state_defaults(&s, 1, 7.0, 1.5, 1, 90);
  std::memset(s.elec_name, 0, sizeof s.elec_name);
  // The longest name that fits, 127 characters, with the zero from the line before as its
  // terminator.
  std::memset(s.elec_name, 'K', 127);
  s.elec_save_layer = 8;
  const std::string path = dir.file("state.dat");
  MY_dlg_record rec;
  // The record refers to the fields of s and holds no values of its own, so s must outlive it.
  // Reading through a record in the same way fills the structure it was made from.
  plinth_state_record(&s, &rec);
  ASSERT_EQ(MY_dlg_record_write_file(path.c_str(), &rec, nullptr), 1);
  std::string bytes = kxtest::read_file(path);
  ASSERT_EQ(bytes.size(), 400u);
  int layer = 0;
  // The offset is part of the file format. Moving the field would make saved states come back with
  // wrong values.
  std::memcpy(&layer, bytes.data() + 348, 4);
  EXPECT_EQ(layer, 8);

  plinth_dialog_state back;
  // Starts from different defaults, so the values checked afterwards can only have come from the
  // file.
  plinth_state_defaults(&back, 0, 0, 0, 0, 0);
  MY_dlg_record back_rec;
  plinth_state_record(&back, &back_rec);
  ASSERT_EQ(MY_dlg_record_read_file(path.c_str(), &back_rec), 1);
  EXPECT_EQ(std::string(back.elec_name), std::string(127, 'K'));
  EXPECT_DOUBLE_EQ(back.base_height, 7.0);

  // One byte short is enough to refuse the file. Nothing is taken over in part, and the margin of
  // 3 stays.
  kxtest::write_file(path, bytes.substr(0, 399));
  plinth_dialog_state untouched;
  plinth_state_defaults(&untouched, 0, 0, 3.0, 0, 0);
  MY_dlg_record untouched_rec;
  plinth_state_record(&untouched, &untouched_rec);
  EXPECT_EQ(MY_dlg_record_read_file(path.c_str(), &untouched_rec), 0);
  EXPECT_DOUBLE_EQ(untouched.single_add_number, 3.0);
  EXPECT_EQ(MY_dlg_record_read_file(dir.file("missing.dat").c_str(), &untouched_rec), 0);
  EXPECT_EQ(MY_dlg_record_write_file(dir.file("no/such/folder/x.dat").c_str(), &rec, nullptr), 0);
}

TEST(PlinthState, TheFileKeepsItsLayoutThroughTheTable) {
  // Every field of the record that has a row comes back from the file; the
  // padding word is written as zero whatever the record held.
  kxtest::TempDir dir;
  plinth_dialog_state s;
  plinth_state_defaults(&s, 1, 7.5, 1.5, 1, 90);
  s.interference_side_dist = -2.5;
  s.chamfer_corner = 3;
  s.round_size_to_grid = 1;
  s.work_layer = 17;
  s.elec_save_layer = 200;
  s.list_cam_template_item = 4;
  s.base_big_radius_in_len_side = 0;
  s.padding = 0x5A5A5A5A;
  std::strcpy(s.elec_name, "E12");
  MY_dlg_record rec;
  plinth_state_record(&s, &rec);
  const std::string path = dir.file("state.dat");
  ASSERT_EQ(MY_dlg_record_write_file(path.c_str(), &rec, nullptr), 1);
  const std::string bytes = kxtest::read_file(path);
  ASSERT_EQ(bytes.size(), 400u);
  // offset, value
  struct IntAt { size_t offset; int value; };
  // The values differ from field to field where possible, so two swapped rows would show up.
  // Offset 396 is the padding word, set above to a pattern and expected as zero.
  for (const IntAt& c : {IntAt{112, 3}, IntAt{160, 1}, IntAt{292, 17}, IntAt{316, 90}, IntAt{348, 200},
                         IntAt{384, 4}, IntAt{392, 0}, IntAt{396, 0}}) {
    int v = -1;
    std::memcpy(&v, bytes.data() + c.offset, 4);
    EXPECT_EQ(v, c.value) << "at " << c.offset;
  }
  double side = 0;
  std::memcpy(&side, bytes.data() + 104, 8);
  EXPECT_EQ(side, -2.5);
  // The name starts at 164 and the work layer at 292, which leaves 128 bytes for the text and its
  // terminator.
  EXPECT_STREQ(bytes.data() + 164, "E12");
  plinth_dialog_state back;
  // A recognisable filler in each byte: a field without a row in the table would keep it and fail
  // the comparison at the end.
  std::memset(&back, 0x11, sizeof back);
  MY_dlg_record back_rec;
  plinth_state_record(&back, &back_rec);
  ASSERT_EQ(MY_dlg_record_read_file(path.c_str(), &back_rec), 1);
  // The file holds zero in the padding word, so the source has to match before the two structures
  // are compared byte by byte.
  s.padding = 0;
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

// A configured colour is used only when its flag is set and it is in range: 255 is accepted, while
// 300 and -1 give the defaults 78 and 106. Each colour is judged alone, so a bad first one does
// not discard a good second one.
TEST(FaceBoxState, DefaultsColoursFromConfigOnlyInRange) {
  struct Case { int have1, c1, have2, c2, block, cut; };
  const Case cases[] = {
      {0, 0, 0, 0, 78, 106}, {1, 300, 1, 5, 78, 5}, {1, 12, 0, 0, 12, 106}, {1, 255, 1, -1, 255, 106},
  };
  for (const auto& c : cases) {
    face_box_state s;
    face_box_state_defaults(&s, c.have1, c.c1, c.have2, c.c2);
    EXPECT_EQ(s.block_color, c.block);
    EXPECT_EQ(s.cut_face_color, c.cut);
    EXPECT_DOUBLE_EQ(s.margin, 1.0);
    EXPECT_EQ(s.translucency, 85);
    EXPECT_EQ(s.translucent_axis_face, 1);
  }
  face_box_state s;
  face_box_state_defaults(&s, 0, 0, 0, 0);
  // One step beyond the limits, 101 and 256, is enough to bring back the defaults.
  s.hide_free_faces = 101;
  s.block_color = 256;
  face_box_state_clamp(&s);
  EXPECT_EQ(s.hide_free_faces, 0);
  EXPECT_EQ(s.block_color, 78);
}

TEST(ExtrudeState, DefaultsAndReservedField) {
  extrude_state s;
  extrude_state_defaults(&s);
  EXPECT_EQ(s.along_axis, 1);
  EXPECT_EQ(s.unite, 1);
  EXPECT_EQ(s.hide_end_faces, 1);
  EXPECT_DOUBLE_EQ(s.height, 2.0);
  unsigned char bytes[24] = {0};
  // Puts a value into the reserved field at offset 12. Loading has to drop it, so old contents
  // there cannot take effect.
  bytes[12] = 7;
  double h = 3.5;
  std::memcpy(bytes + 16, &h, 8);
  ASSERT_EQ(extrude_state_from_bytes(&s, bytes, sizeof bytes), 1);
  EXPECT_EQ(s.reserved, 0);
  EXPECT_DOUBLE_EQ(s.height, 3.5);
  // The length must cover the whole 24-byte record, and one byte less is refused.
  EXPECT_EQ(extrude_state_from_bytes(&s, bytes, 23), 0);
}

}  // namespace
