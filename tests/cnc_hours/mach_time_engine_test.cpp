// The machining-time engine without a part: the tool library reader, the
// virtual paths' times, the model's choice of tools from gaps and corner
// radii, and the price sheet's page and blank rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "machprice.h"
#include "uf_modl.h"

namespace {

// ---- The tool library ------------------------------------------------------

std::string library_file(const kxtest::TempDir& dir, const std::string& utf8) {
  // Each call uses the same file name, so one TempDir holds one library at a time. The literals in
  // this source are UTF-8, while the reader is given GBK bytes on disk.
  const std::string path = dir.file("lib.def");
  kxtest::write_file(path, kxtest::gbk(utf8));
  return path;
}

// The column line that stands between a section's key and its rows. The rows below follow its
// order: number, name, diameter, kind, depth per cut, stepover, cut feed, fast feed.
const char kHeader[] = "序号 | 名称 | 直径 | 类型 | 深度 | 步距 | 切削 | 快速\n";

// One library text and what reading one key from it must give. The tool count and first name are
// compared when result is 1; an empty message means the boxes are not looked at.
struct ReadCase {
  const char* what;
  std::string text;
  const char* key;
  int result;
  int tools;                 // in the new list when read
  const char* first_name;    // of the new list's first tool
  const char* message;       // part of the message box, or ""
};

TEST(MachTimeToolLibrary, SectionsAreReadOrRefusedWithTheHeadLeftAlone) {
  // The expected texts show what the reader does to a row: "d10" comes back as "D10" and "D10 R5"
  // as "D10R5". The end line may be "EOF" or "EOF,". Limits are tested from both sides for names
  // (30 taken, 31 refused), and a kind text of 37 bytes is refused. A diameter written as 0 and a
  // row that stops before its diameter give different messages.
  const ReadCase cases[] = {
      {"an empty section", std::string("tool_data_define_start_1:\n") + kHeader + "EOF,\n",
       "tool_data_define_start_1", 1, 0, "", ""},
      {"rows up to EOF, blank lines skipped",
       std::string("tool_data_define_start_1:\n") + kHeader + "1|d10|10|开粗|0.3|5|2500|5000\n\n2|D6|6|光刀|0.2|3|2000|5000\nEOF\n",
       "tool_data_define_start_1", 1, 2, "D10", ""},
      {"a key matches the start of a longer word; the first match wins",
       std::string("tool_data_define_start_12:\n") + kHeader + "1|A|4|开粗|1|1|1|1\nEOF\ntool_data_define_start_1:\n" +
           kHeader + "1|B|4|开粗|1|1|1|1\nEOF\n",
       "tool_data_define_start_1", 1, 1, "A", ""},
      {"a name written with a blank loses it",
       std::string("tool_data_define_start_2:\n") + kHeader + "1|D10 R5|10|球刀光刀|0.2|0.2|2000|5000\nEOF\n",
       "tool_data_define_start_2", 1, 1, "D10R5", ""},
      {"a name of 30 characters is taken",
       std::string("tool_data_define_start_1:\n") + kHeader + "1|" + std::string(30, 'N') + "|4|开粗|1|1|1|1\nEOF\n",
       "tool_data_define_start_1", 1, 1, "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", ""},
      {"a name of 31 characters is refused",
       std::string("tool_data_define_start_1:\n") + kHeader + "1|" + std::string(31, 'N') + "|4|开粗|1|1|1|1\nEOF\n",
       "tool_data_define_start_1", 0, 0, "", "刀具名称字符定义太长"},
      {"a kind text over 36 bytes is refused",
       std::string("tool_data_define_start_1:\n") + kHeader + "1|A|4|" + std::string(37, 'k') + "|1|1|1|1\nEOF\n",
       "tool_data_define_start_1", 0, 0, "", "刀具类型字符定义太长"},
      {"a diameter of 0 is refused", std::string("tool_data_define_start_1:\n") + kHeader + "1|A|0|开粗|1|1|1|1\nEOF\n",
       "tool_data_define_start_1", 0, 0, "", "刀具直径定义错误"},
      {"a zero cut feed is refused, naming library and tool",
       std::string("tool_data_define_start_3:\n") + kHeader + "7|D4|4|开粗|0.1|2|0|5000\nEOF\n",
       "tool_data_define_start_3", 0, 0, "", "刀具库 tool_data_define_start_3 中序号为 7 的刀具 D4 的切削速度必须大于0"},
      {"a row of two fields has no diameter and is refused",
       std::string("tool_data_define_start_1:\n") + kHeader + "1|A\nEOF\n", "tool_data_define_start_1", 0, 0, "",
       "的直径必须大于0"},
      {"a zero stepover is refused", std::string("tool_data_define_start_1:\n") + kHeader + "1|A|4|开粗|1|0|1|1\nEOF\n",
       "tool_data_define_start_1", 0, 0, "", "的步距必须大于0"},
      {"a missing key", std::string("tool_data_define_start_2:\n") + kHeader + "EOF\n", "tool_data_define_start_5", 0,
       0, "", "找不到 tool_data_define_start_5 标题"},
      {"a file that ends right after the key", "tool_data_define_start_1", "tool_data_define_start_1", 0, 0, "",
       "找不到刀具库结续标题 EOF"},
      {"rows without an end line", std::string("tool_data_define_start_1:\n") + kHeader + "1|A|4|开粗|1|1|1|1\n",
       "tool_data_define_start_1", 0, 0, "", "找不到刀具库结续标题 EOF"},
  };
  for (const ReadCase& c : cases) {
    // A new session per case keeps the message boxes of an earlier case out of the transcript
    // searched below.
    kxtest::fresh_session();
    kxtest::TempDir dir;
    const std::string path = library_file(dir, c.text);
    // A zeroed node stands for a list the caller already holds. Its next pointer is null, so it
    // counts as one tool if it is still in place after the read.
    mach_time_tool *old = static_cast<mach_time_tool *>(calloc(1, sizeof(mach_time_tool)));
    mach_time_tool *head = old;
    EXPECT_EQ(read_mach_time_tool_lib(path.c_str(), c.key, &head), c.result) << c.what;
    const std::string boxes = kx::session().transcript.text_of("message");
    if (c.message[0]) {
      EXPECT_NE(boxes.find(c.message), std::string::npos) << c.what << ": " << boxes;
    }
    if (c.result == 1) {
      int n = 0;
      for (const mach_time_tool *t = head; t; t = t->next) ++n;
      // For the empty section the expected count is 0, so the old one-node list must have been
      // replaced by an empty one, not kept or added to.
      EXPECT_EQ(n, c.tools) << c.what;
      if (n) {
        EXPECT_STREQ(head->name, c.first_name) << c.what;
      }
    } else {
      // A refused read must hand back the very same pointer, even when the bad row comes after the
      // section was found.
      EXPECT_EQ(head, old) << c.what << ": the caller's list stays";
    }
    // Head is the new list after a successful read and the old node after a refused one, so this
    // one call releases whichever the case ended with.
    free_mach_time_tools(&head);
  }
}

// A path that cannot be opened is reported with the path in the box, and a null list stays null.
TEST(MachTimeToolLibrary, MissingFileIsRefused) {
  kxtest::fresh_session();
  mach_time_tool *head = nullptr;
  EXPECT_EQ(read_mach_time_tool_lib("/nonexistent/lib.def", "tool_data_define_start_1", &head), 0);
  EXPECT_NE(kx::session().transcript.text_of("message").find("找不到 /nonexistent/lib.def 文件"), std::string::npos);
  EXPECT_EQ(head, nullptr);
}

TEST(MachTimeToolLibrary, LookupTakesExactDiameterAndKindInFileOrder) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  const std::string path = library_file(
      dir, std::string("tool_data_define_start_1:\n") + kHeader +
               "1|D10|10|开粗刀|0.3|5|2500|5000\n2|D10|10.0|光刀|0.2|0.5|1500|5000\n3|d10r5|10|球刀光刀|0.2|0.2|2000|5000\n"
               "4|D6|6|开粗刀|0.2|3|2000|5000\nEOF\n");
  mach_time_tool *head = nullptr;
  ASSERT_EQ(read_mach_time_tool_lib(path.c_str(), "tool_data_define_start_1", &head), 1);
  struct Case { double dia; int kind; int seq; };
  // A seq of 0 means no tool is found. Row 3's kind text also contains the finishing word 光刀, yet
  // it is found as a ball tool. "10.0" in the file equals 10, while 9.999 finds nothing, so the
  // diameter is not matched to the nearest size.
  const Case cases[] = {
      {10, MACH_TOOL_ROUGH, 1},  {10, MACH_TOOL_FINISH, 2}, {10, MACH_TOOL_BALL, 3},
      {6, MACH_TOOL_ROUGH, 4},   {6, MACH_TOOL_FINISH, 0},  {9.999, MACH_TOOL_ROUGH, 0},
  };
  for (const Case& c : cases) {
    const mach_time_tool *t = find_mach_time_tool(head, c.dia, c.kind);
    // A null result is turned into 0, which works because the rows are numbered from 1.
    EXPECT_EQ(t ? t->seq : 0, c.seq) << c.dia << " kind " << c.kind;
  }
  // The index counts from 0 and the key from 1, so 5 gives "start_6". Index 9 falls back to the
  // first key instead of naming a section 10.
  EXPECT_STREQ(mach_time_tool_key(0), "tool_data_define_start_1");
  EXPECT_STREQ(mach_time_tool_key(5), "tool_data_define_start_6");
  EXPECT_STREQ(mach_time_tool_key(9), "tool_data_define_start_1");
  free_mach_time_tools(&head);
}

// ---- Virtual paths -----------------------------------------------------------

mach_time_tool tool(double dia, double depth, double step, double cut, double fast) {
  // Value initialisation clears the other fields, the next pointer among them, so the tool is a
  // list of one without a name.
  mach_time_tool t{};
  t.tool_dia = dia;
  t.per_cut_depth = depth;
  t.step_dis = step;
  t.cut_feed = cut;
  t.fast_feed = fast;
  return t;
}

// A path of points (x, y, feed) at height 0.
std::vector<path_point> path_of(const std::vector<std::array<double, 3>>& pts) {
  // The vector gets its full size before any address is taken. Growing it later would move the
  // points and leave the next pointers hanging.
  std::vector<path_point> p(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    p[i].feed = pts[i][2];
    p[i].pt[0] = pts[i][0];
    p[i].pt[1] = pts[i][1];
    p[i].pt[2] = 0;
    // The last point's null pointer ends the path.
    p[i].next = i + 1 < pts.size() ? &p[i + 1] : nullptr;
  }
  // Returning the local vector hands over its buffer, so the links stay valid. A copy of the
  // result would still link into the original's points.
  return p;
}

TEST(VirtualPath, MovesAreTimedWithTheCornerFactors) {
  // A point's feed belongs to the move that ends there, so the first point's feed of 0 is not
  // used. The field x is the length near a corner that runs at the reduced feed.
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> pts;
    int accel;
    double x;
    double minutes;
  };
  const Case cases[] = {
      {"without acceleration each move over its feed", {{0, 0, 0}, {100, 0, 100}, {100, 50, 50}}, 0, 5, 1.0 + 1.0},
      // 100 long, right angle at its end (0.5), first corner c = d: 90/100 + 5/(100*0.5) + 5/(100*0.5);
      // the last move is timed plainly.
      {"a right-angle corner halves the feed at both ends of the first move",
       {{0, 0, 0}, {100, 0, 100}, {100, 100, 100}}, 1, 5, 0.9 + 0.1 + 0.1 + 1.0},
      {"a straight continuation keeps the feed", {{0, 0, 0}, {50, 0, 100}, {100, 0, 100}}, 1, 5, 0.5 + 0.5},
      // 8 long (below 2 x 5): both halves at the reduced feed, then the last move plain.
      {"a move shorter than twice the length runs at the reduced feed", {{0, 0, 0}, {8, 0, 100}, {8, 8, 100}}, 1, 5,
       4 / 50.0 + 4 / 50.0 + 0.08},
      {"moves of 0.01 or less take no time and drop the corner factors",
       {{0, 0, 0}, {100, 0, 100}, {100, 0.005, 100}, {100, 50, 100}}, 1, 5, 1.0 + 0.49995},
  };
  for (const Case& c : cases) {
    std::vector<path_point> p = path_of(c.pts);
    // A start value of -1 cannot pass for a time, so a call that returns 1 without writing the
    // result fails the check.
    double t = -1;
    ASSERT_EQ(calc_virtual_path_time(p.data(), c.accel, c.x, &t), 1);
    EXPECT_NEAR(t, c.minutes, 1e-9) << c.what;
  }
}

TEST(VirtualPath, ShapesGiveTheirHandCountedTimes) {
  kxtest::fresh_session();
  // Diameter 10, depth per cut 1, stepover 2, cut feed 100, fast feed 1000. The row spacings below
  // come from the diameter, not from the stepover of 2: 4.5 is 0.45 of 10.
  const mach_time_tool t = tool(10, 1, 2, 100, 1000);
  double m = 0;
  // A block smaller than one level still gets one level: a 20 x 20 block, rows
  // round(20 / 4.5) = 4 of step 5: start (10,10,25) -> (0,0,25) fast 14.142,
  // plunge 25 fast, rows 4 x 20 + 3 x 5 = 95 at cut feed, retract 25 fast.
  ASSERT_EQ(calc_block_rough_time(20, 20, 1, &t, 0, 0, &m), 1);
  // In numbers: 64.142 of fast travel over 1000 is 0.064, and 95 of cutting over 100 is 0.95,
  // together about 1.014 minutes.
  EXPECT_NEAR(m, (std::sqrt(200.0) + 25 + 25) / 1000 + 95 / 100.0, 1e-9);
  // A width below 0.225 tool diameters has no rows: only the moves to the
  // start, the plunge and the retract (2 levels of V / (a b depth) = 2).
  ASSERT_EQ(calc_block_rough_time(40, 2, 160, &t, 0, 0, &m), 1);
  // The start lies over the block's middle, so the first move runs half of 40 and half of 2 to the
  // corner. The row count is round(2 / 4.5) = 0.
  const double start = std::hypot(20.0, 1.0);
  // The second level adds no way back because nothing was cut, then goes down 26 and up 26: one
  // deeper than the first level's 25.
  EXPECT_NEAR(m, (start + 25 + 25 + (0 + 26 + 26)) / 1000, 1e-9);
  // A square of area 100: side 10, rows round(10 / 5) = 2: 10 + 5 + 10 cut.
  ASSERT_EQ(calc_square_zigzag_time(100, &t, 0, 0, &m), 1);
  // Half a side each way, hypot(5, 5), leads from the middle to the corner. The rows are spaced by
  // half the diameter here, not by the 4.5 of the block.
  EXPECT_NEAR(m, (std::sqrt(50.0) + 25 + 25) / 1000 + 25 / 100.0, 1e-9);
  // A rectangle contour around 20 x 10: 30 x 20 plus the entry and exit of 5.
  ASSERT_EQ(calc_rect_contour_time(20, 10, &t, 0, 0, &m), 1);
  // The contour lies one tool radius outside: 20 + 10 by 10 + 10, so 100 around. The start move is
  // 15 in one direction, half of 30, and 10 plus the entry of 5 in the other.
  EXPECT_NEAR(m, (std::hypot(15.0, 15.0) + 25 + 25) / 1000 + (5 + 100 + 5) / 100.0, 1e-9);
}

TEST(VirtualPath, WallPassesCountLevels) {
  kxtest::fresh_session();
  const mach_time_tool t = tool(10, 1, 2, 100, 1000);
  double one = 0, two = 0;
  // A height of 0.2 at a depth of 1 would round to no level, and still one is cut.
  ASSERT_EQ(calc_wall_profile_time(50, 0.2, &t, 0, 0, &one), 1);
  // A height of 2.4 gives two levels and not three: the quotient is rounded, not taken up to the
  // next whole number.
  ASSERT_EQ(calc_wall_profile_time(50, 2.4, &t, 0, 0, &two), 1);
  // One level: start (25,0,25) -> (0,0,25) fast 25, plunge 25, cut 10+50+10, retract 25.
  EXPECT_NEAR(one, 75 / 1000.0 + 0.7, 1e-9);
  // The second level adds the way back over the wall (50), a plunge of 26,
  // the cut of 70 and a retract of 26.
  EXPECT_NEAR(two - one, (50 + 26 + 26) / 1000.0 + 0.7, 1e-9);
}

// ---- The model's choices ----------------------------------------------------------

TEST(MachTimePlan, GapsAndRadiiChooseTheRoughingAndBallTools) {
  // Inputs for a 10 mm first tool and the sizes that must follow. A size of 0 means that no such
  // tool is chosen; narrow tells whether a gap smaller than the tool was seen.
  struct Case {
    const char* what;
    std::vector<double> edm_gaps, plane_gaps, radii;
    double second, third, ball;
    int narrow;
  };
  // The corner rows fit twice the radius: 1.2 allows 2.4 and gives 2, 2.5 allows 5 and gives 4,
  // 1.6 allows 3.2 and gives 3. A gap of 1.8 sets narrow although no second tool fits it. The ball
  // size does not simply follow the second tool: it is 4 when that is 4, but 6 when it is 2 or 3.
  const Case cases[] = {
      {"gaps of 5 with a 10 mm tool", {5, 5}, {}, {}, 4, 0, 4, 1},
      {"corner radii of 1.2 only", {}, {}, {1.2}, 2, 0, 6, 0},
      {"no gaps, no corners", {}, {}, {}, 0, 0, 0, 0},
      {"gaps wider than the tool are no gaps", {12}, {}, {}, 0, 0, 0, 0},
      {"one gap of 3.5", {3.5}, {}, {}, 3, 0, 6, 1},
      {"one gap below 2", {1.8}, {}, {}, 0, 0, 0, 1},
      {"several gaps: the first size one of them reaches", {3, 8}, {}, {}, 6, 3, 6, 1},
      {"the plane faces' gaps when the EDM face has none", {}, {4.5}, {}, 4, 0, 4, 1},
      {"corner radius 3 with a gap of 6.5", {6.5}, {}, {3}, 6, 0, 6, 1},
      {"radius 2.5 under a second tool of 6: a third of 4", {}, {}, {3.2, 2.5}, 6, 4, 6, 0},
      {"radii 1.6 and 1.0: 3, then 2 (the 3 mm band needs S >= 3.1)", {}, {}, {1.6, 1.0}, 3, 2, 6, 0},
  };
  for (const Case& c : cases) {
    // The plan is not initialised, so the call has to write all four fields, also those that end
    // up 0.
    mach_time_plan p;
    // An empty vector may give a null pointer here; its count of 0 says that there is nothing to
    // read.
    plan_mach_time_tools(10, c.edm_gaps.data(), (int)c.edm_gaps.size(), c.plane_gaps.data(), (int)c.plane_gaps.size(),
                         c.radii.data(), (int)c.radii.size(), &p);
    EXPECT_EQ(p.second, c.second) << c.what;
    EXPECT_EQ(p.third, c.third) << c.what;
    EXPECT_EQ(p.slope_ball, c.ball) << c.what;
    EXPECT_EQ(p.narrow, c.narrow) << c.what;
  }
}

TEST(MachTimePlan, DistinctValuesDropNearOnesAndSort) {
  const double v[] = {5, 2, 5.015, 2.03, 9, 2.01};
  double out[8];
  const int n = distinct_sorted_values(v, 6, out, 8);
  ASSERT_EQ(n, 4);
  // 2.01 falls to 2 and 5.015 to 5, while 2.03 is far enough from 2 to stay. The exact comparison
  // also shows that kept values are the input's own, not averages of near ones.
  EXPECT_EQ(std::vector<double>(out, out + n), (std::vector<double>{2, 2.03, 5, 9}));
  // With room for two the result is 2, so the return value counts what was stored and not what was
  // found.
  EXPECT_EQ(distinct_sorted_values(v, 6, out, 2), 2);
}

// ---- Price sheet rules --------------------------------------------------------------

TEST(PriceSheetRules, LinesFromTopToEndFillAPage) {
  struct Case { double start, end, pitch; int per_page; };
  // A line may not stand on the end height itself. From 180 to 30 the lines run 180, 170 ... 40,
  // which is 15; with the end at 40 the last is 50, which is 14; with the end at 35 the line at 40
  // still fits.
  const Case cases[] = {{180, 30, 10, 15}, {180, 40, 10, 14}, {180, 35, 10, 15}, {100, 90, 10, 1}};
  for (const Case& c : cases) {
    int pages = 0, on_first = 0;
    double y = c.start;
    int have_page = 0;
    // Forty lines are more than any page in the table holds, so the first page is sure to be
    // filled and left.
    for (int line = 0; line < 40; ++line) {
      // The first line opens page one because no page exists yet. Have_page must be set there, and
      // y must go back to the top before the pitch is taken off.
      if (price_line_starts_page(have_page, y, c.end)) ++pages, have_page = 1, y = c.start;
      if (pages == 1) ++on_first;
      y -= c.pitch;
    }
    EXPECT_EQ(on_first, c.per_page) << c.start << " to " << c.end;
  }
}

TEST(PriceSheetRules, SidesRoundUpToFive) {
  // Multiples of five stay as they are, and the smallest excess counts: 15.01 becomes 20.
  const struct { double v, want; } cases[] = {{12.2, 15}, {10.0, 10}, {45.0, 45}, {3.0, 5}, {0.4, 5}, {15.01, 20}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(price_side_up_to_five(c.v), c.want) << c.v;
}

TEST(PriceSheetRules, BlankSidesTakeAllowancesSmallestSizesInputAndClamp) {
  struct Case {
    const char* what;
    price_blank_rule rule;
    double extents[3];
    double want[3];
  };
  auto rule = [](double ax, double ay, double az) {
    price_blank_rule r{};
    r.allowance[0] = ax, r.allowance[1] = ay, r.allowance[2] = az;
    return r;
  };
  // First row: 22 + 2 x 2 = 26 across, but 12 + 1 = 13 in height. Third row: 12 + 2 x 0.1 = 12.2
  // goes up to 15, so the rounding comes after the allowance.
  Case cases[] = {
      {"allowances twice across, once in height", rule(2, 2, 1), {22, 22, 12}, {26, 26, 13}},
      {"smallest sizes", rule(0, 0, 0), {3, 4, 5}, {10, 10, 5}},
      {"rounded up to five", rule(0.1, 0, 0), {12, 10, 2}, {15, 10, 5}},
      {"entered sizes replace the box", rule(1, 1, 1), {22, 22, 12}, {32, 22, 11}},
      {"entered sizes taken exactly", rule(1, 1, 1), {22, 22, 12}, {30, 20, 10}},
      {"the clamp size wins", rule(1, 1, 1), {22, 22, 12}, {40, 30, 25}},
  };
  // The settings below address the table by position. A case inserted further up shifts them onto
  // the wrong rows.
  cases[1].rule.min_len[0] = 10, cases[1].rule.min_len[1] = 10;
  cases[2].rule.round_five[0] = cases[2].rule.round_five[2] = 1;
  // Cases 3 and 4 share the entered size 30 x 20 x 10 and differ in one flag.
  for (int k = 3; k <= 4; ++k) {
    cases[k].rule.use_input = 1;
    cases[k].rule.input_size[0] = 30, cases[k].rule.input_size[1] = 20, cases[k].rule.input_size[2] = 10;
  }
  // Despite the flag's name, 1 means the entered size is taken as it is: 30 x 20 x 10. Left at 0
  // in case 3, the allowances go on top: 30 + 2, 20 + 2, 10 + 1.
  cases[4].rule.input_extra_add = 1;
  cases[5].rule.have_clamp = 1;
  // The clamp size is the final blank: neither the box of 22 x 22 x 12 nor the allowances of 1
  // show in the result.
  cases[5].rule.clamp_size[0] = 40, cases[5].rule.clamp_size[1] = 30, cases[5].rule.clamp_size[2] = 25;
  for (const Case& c : cases) {
    double sides[3];
    price_blank_sides(&c.rule, c.extents, sides);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(sides[i], c.want[i]) << c.what << " side " << i;
  }
}

}  // namespace

// ---- Island gaps --------------------------------------------------------------------

namespace islands {

// A plate 0..80 x 0..30 x 0..5 with raised islands (x from, x to, height)
// on its top, y 10..20 each; the plate's top face between them.
tag_t plate_top(const std::vector<std::array<double, 3>>& boxes) {
  tag_t plate = kxfix::block(0, 0, 0, 80, 30, 5);
  // The islands stand on the plate's top at height 5. EXPECT is used because ASSERT returns
  // without a value, which does not compile in a function that returns a tag.
  for (const auto& b : boxes) EXPECT_EQ(UF_MODL_unite_bodies(plate, kxfix::block(b[0], 10, 5, b[1] - b[0], 10, b[2])), 0);
  for (tag_t f : kxfix::faces_of(plate)) {
    int type = 0, norm = 0;
    double point[3], dir[3], box[6], r = 0, rd = 0;
    UF_MODL_ask_face_data(f, &type, point, dir, box, &r, &rd, &norm);
    // Island tops face up too, so the face is told apart by its highest Z, box[5]: 5 for the plate
    // and 5 plus the island's height for the others.
    if (dir[2] > 0.999 && std::fabs(box[5] - 5) < 1e-6) return f;
  }
  return NULL_TAG;
}

}  // namespace islands

TEST(IslandGaps, TheGapVolumeCountsFacingStripsTimesTheLowerIsland) {
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> boxes;
    double low, high;  // the volume expected lies in [low, high]
  };
  // The second row leaves 32 - 20 = 12 between the islands, more than the tool of 10. The last two
  // rows swap the heights, so the result must not depend on which island comes first.
  const Case cases[] = {
      {"one island has no pair", {{10, 20, 5}}, 0, 0},
      {"islands farther apart than the larger tool", {{10, 20, 5}, {32, 42, 5}}, 0, 0},
      // The 3 mm gap 10 long, 3 deep (the lower island): 90, a little more
      // where the corners face each other.
      {"a 3 mm gap between islands of 5 and 3", {{10, 20, 5}, {23, 33, 3}}, 85, 110},
      {"a 3 mm gap between islands of 3 and 5", {{10, 20, 3}, {23, 33, 5}}, 85, 110},
  };
  for (const Case& c : cases) {
    kxtest::fresh_session();
    const tag_t floor = islands::plate_top(c.boxes);
    ASSERT_NE(floor, NULL_TAG) << c.what;
    const double origin[3] = {0, 0, 0};
    double volume = -1;
    // Code -1 gives a frame whose Z is +Z, the way the plate's top faces. The 10 and 2 are the
    // larger and the smaller tool.
    ASSERT_EQ(island_gap_volume(-1, origin, floor, 10, 2, &volume), 1) << c.what;
    EXPECT_GE(volume, c.low) << c.what;
    EXPECT_LE(volume, c.high) << c.what;
  }
}

// An island whose faces cannot all be collected has no height anyone
// measured: the volume fails instead of taking the faces read so far (a
// lower island, a narrower gap).
TEST(IslandGaps, AnIslandThatCannotBeReadFailsTheVolume) {
  const double origin[3] = {0, 0, 0};
  kxtest::fresh_session();
  tag_t floor = islands::plate_top({{10, 20, 5}, {23, 33, 3}});
  ASSERT_NE(floor, NULL_TAG);
  // Armed with call number 0, nothing fails and the calls are just counted. This comes after the
  // plate is built, so that the building is not part of the count.
  ASSERT_EQ(kx_fail_call("UF_MODL_ask_adjac_faces", 0, 0), 0);
  double volume = -1;
  ASSERT_EQ(island_gap_volume(-1, origin, floor, 10, 2, &volume), 1);
  const int reads = kx_fault_calls_seen("UF_MODL_ask_adjac_faces");
  kx_clear_faults();
  // Without this check a count of 0 would let the loop below pass without testing a single
  // failure.
  ASSERT_GE(reads, 2) << "each island's faces are collected";
  for (int nth = 1; nth <= reads; ++nth) {
    kxtest::fresh_session();
    // The part is built anew for each failing read, so no run starts from what a failed one left
    // behind.
    floor = islands::plate_top({{10, 20, 5}, {23, 33, 3}});
    ASSERT_NE(floor, NULL_TAG);
    ASSERT_EQ(kx_fail_call("UF_MODL_ask_adjac_faces", nth, 1), 0);
    EXPECT_EQ(island_gap_volume(-1, origin, floor, 10, 2, &volume), 0) << "read " << nth << " failing";
    kx_clear_faults();
  }
}

TEST(IslandGaps, TrianglesAndTheMachiningFrame) {
  double area = -1;
  const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0}, c[3] = {0, 3, 0}, d[3] = {8, 0, 0};
  EXPECT_EQ(ask_triangle_area(a, b, c, &area), 1);
  EXPECT_NEAR(area, 6, 1e-9);
  EXPECT_EQ(ask_triangle_area(a, b, d, &area), 0) << "points on one line";
  // The variable still held 6 from the call before, so a refused triangle must write 0 itself.
  EXPECT_EQ(area, 0);
  // The frame's Z is the tool axis: -c for an electrode of code c.
  struct Row { int dir; double z_axis[3]; };
  // Code 2 breaks the pattern of 1 and 3: its frame Z is +Y, where theirs point along the negative
  // axis. So 2 stands for a burn along -Y, and swapping the signs of the Y rows would turn the
  // frame over.
  const Row rows[] = {{1, {0, 0, -1}}, {-1, {0, 0, 1}}, {2, {0, 1, 0}}, {-2, {0, -1, 0}}, {3, {-1, 0, 0}}, {-3, {1, 0, 0}}};
  for (const Row& r : rows) {
    double m[9];
    EXPECT_EQ(island_frame_matrix(r.dir, m), 1);
    // The last three of the nine values are the frame's Z axis.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m[6 + i], r.z_axis[i]) << r.dir;
  }
}

TEST(MachTimeModel, ExtentsAreTakenAcrossTheBurnDirection) {
  const double mn[3] = {0, 0, 0}, mx[3] = {30, 20, 10};
  struct Row { int dir; int result; double u, v, along; };
  // The sign of the code makes no difference. U and v keep the X, Y, Z order with the burn axis
  // left out, so code 2 gives 30 and 10 across and 20 along. Unknown codes 0 and 7 return 0 and
  // leave the results at -1.
  const Row rows[] = {{1, 1, 30, 20, 10}, {-1, 1, 30, 20, 10}, {2, 1, 30, 10, 20}, {-2, 1, 30, 10, 20},
                      {3, 1, 20, 10, 30},  {-3, 1, 20, 10, 30}, {0, 0, -1, -1, -1}, {7, 0, -1, -1, -1}};
  for (const Row& r : rows) {
    double u = -1, v = -1, along = -1;
    EXPECT_EQ(elec_extents_across(r.dir, mn, mx, &u, &v, &along), r.result) << r.dir;
    EXPECT_EQ(u, r.u) << r.dir;
    EXPECT_EQ(v, r.v) << r.dir;
    EXPECT_EQ(along, r.along) << r.dir;
  }
}

TEST(IslandGaps, LinesMeetOrAreRefused) {
  struct Row { const char* what; double a1[3], a2[3], b1[3], b2[3]; int result; double at[3]; };
  // The lines are endless, not segments: the first is given from x = 0 to 1 and is met at x = 5.
  // Within the tolerance the point lies halfway between the lines, 0.002 for a distance of 0.004.
  const Row rows[] = {
      {"crossing lines", {0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, 1, {5, 0, 0}},
      {"skew lines 0.5 apart", {0, 0, 0}, {1, 0, 0}, {5, -1, 0.5}, {5, 1, 0.5}, 0, {0, 0, 0}},
      {"skew lines within the tolerance", {0, 0, 0}, {1, 0, 0}, {5, -1, 0.004}, {5, 1, 0.004}, 1, {5, 0, 0.002}},
      {"parallel lines", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    double p[3] = {0, 0, 0};
    EXPECT_EQ(ask_lines_intersect_point(r.a1, r.a2, r.b1, r.b2, 0.01, p), r.result) << r.what;
    if (r.result) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], r.at[i], 1e-9) << r.what;
    }
  }
}
