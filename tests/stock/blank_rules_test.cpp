// The single-electrode lists' rules: blank sizes (allowances, smallest
// sizes, steps, entered, clamp and round blanks, fitted standard sizes), the
// standard-size table reader, the name order and the time texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blanklib.h"
#include "geom_fixtures.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "machprice.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"

namespace {

using kxfix::block;

// Runs the rules for electrode blanks over tables of cases, each row pairing an input with its
// expected size or text. For most size cases box_node gives a node whose box starts at 0, so its
// upper corner is its size, read_settings gives the settings, and blank_text passes both to
// single_blank_size. Tests that need bodies or attributes open a fresh session first. The tests of
// failing host calls count the calls of a clean run, then repeat it with one call failing at a
// time, and clear the fault before they look at the listing.
blank_elec_node box_node(double x, double y, double z) {
  blank_elec_node n;
  std::memset(&n, 0, sizeof n);
  n.box_max[0] = x, n.box_max[1] = y, n.box_max[2] = z;
  return n;
}

single_blank_settings read_settings(double ax, double ay, double az) {
  single_blank_settings s;
  std::memset(&s, 0, sizeof s);
  s.allowance[0] = ax, s.allowance[1] = ay, s.allowance[2] = az;
  s.decimals = 2;
  for (double& st : s.step) st = 1;
  std::strcpy(s.separator, "x");
  return s;
}

// The result struct goes in uninitialised, so the text relies on single_blank_size filling it. The
// return value is a copy, as the struct ends with this call.
std::string blank_text(const blank_elec_node& n, const single_blank_settings& s) {
  single_blank b;
  single_blank_size(&n, &s, &b);
  return b.sheet_blank;
}

// The base case is a box of 40.2 x 20 x 15 with allowances 2, 2 and 1. Length and width take
// theirs on both sides and height once: 40.2 + 4 = 44.2, 20 + 4 = 24, 15 + 1 = 16.
TEST(BlankSize, ReadEditionRectangle) {
  struct Row {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one edits the
    // settings and node it is handed. With step 5, 44.2 goes to 45, an exact 45 stays and 45.001
    // goes to 50. A smallest size of 30 lifts 24 and 16 but leaves 44.2.
    void (*change)(single_blank_settings&, blank_elec_node&);
    const char* blank;
  } rows[] = {
      {"allowances only", [](single_blank_settings&, blank_elec_node&) {}, "44.2x24x16"},
      {"X step 5", [](single_blank_settings& s, blank_elec_node&) { s.round_step[0] = 1, s.step[0] = 5; }, "45x24x16"},
      {"45.0 with step 5 stays",
       [](single_blank_settings& s, blank_elec_node& n) { s.round_step[0] = 1, s.step[0] = 5, n.box_max[0] = 41; },
       "45x24x16"},
      {"45.001 with step 5 goes up",
       [](single_blank_settings& s, blank_elec_node& n) { s.round_step[0] = 1, s.step[0] = 5, n.box_max[0] = 41.001; },
       "50x24x16"},
      {"smallest sizes 30",
       [](single_blank_settings& s, blank_elec_node&) { s.min_len[0] = s.min_len[1] = s.min_len[2] = 30; },
       "44.2x30x30"},
      {"smallest first", [](single_blank_settings& s, blank_elec_node&) { s.smallest_first = 1; }, "16x24x44.2"},
      {"entered size plus allowances",
       [](single_blank_settings&, blank_elec_node& n) {
         // The entered size takes the place of the box, then gets the allowances: 10 + 4, 8 + 4
         // and 5 + 1.
         n.use_input = 1, n.input_size[0] = 10, n.input_size[1] = 8, n.input_size[2] = 5;
       },
       "14x12x6"},
      {"entered with allowances kept below the smallest sizes",
       [](single_blank_settings& s, blank_elec_node& n) {
         // With input_extra_add set the entered size is final. Neither the allowances nor these
         // smallest sizes of 30 are applied, which is why 10x8x5 comes out unchanged.
         s.min_len[0] = s.min_len[1] = s.min_len[2] = 30;
         n.use_input = 1, n.input_extra_add = 1, n.input_size[0] = 10, n.input_size[1] = 8, n.input_size[2] = 5;
       },
       "10x8x5"},
      {"a separator of several characters", [](single_blank_settings& s, blank_elec_node&) { std::strcpy(s.separator, " * "); },
       "44.2 * 24 * 16"},
      {"no decimals", [](single_blank_settings& s, blank_elec_node&) { s.decimals = 0; }, "44x24x16"},
  };
  for (const Row& r : rows) {
    // Settings and node are built anew for each row, so one row's change does not reach the next.
    single_blank_settings s = read_settings(2, 2, 1);
    blank_elec_node n = box_node(40.2, 20, 15);
    r.change(s, n);
    EXPECT_EQ(blank_text(n, s), r.blank) << r.what;
  }
}

// The diameter takes its addition on both sides, 12 + 2 = 14, and the length takes its own once,
// 30 + 20 = 50. Rounding to 5 lifts 14 to 15 but leaves 50. As a rectangle the blank uses the
// ordinary height allowance instead of the 20, hence 30 + 1 = 31.
TEST(BlankSize, RoundBlanks) {
  struct Row {
    const char* what;
    int diam_5, len_5, with_rectangle;
    const char* blank;
  } rows[] = {
      {"diameter 12 height 30 with 1 and 20", 0, 0, 0, "D14x50"},
      {"diameter up to 5", 1, 0, 0, "D15x50"},
      {"length up to 5 stays at 50", 0, 1, 0, "D14x50"},
      {"round electrodes as rectangles", 0, 0, 1, "14x14x31"},
  };
  for (const Row& r : rows) {
    single_blank_settings s = read_settings(1, 1, 1);
    s.round_diam_add = 1, s.round_len_add = 20, s.round_diam_5 = r.diam_5, s.round_len_5 = r.len_5;
    s.round_with_rectangle = r.with_rectangle;
    blank_elec_node n = box_node(12, 12, 30);
    n.is_round = 1, n.round_diam = 12;
    EXPECT_EQ(blank_text(n, s), r.blank) << r.what;
  }
}

// Builds the smallest table the fit can search: cell 0 of a row is its width, the sizes for that
// width follow in ascending order, and BLANK_NO_SIZE closes them.
kl_size_table one_row_table(double width, std::vector<double> sizes) {
  kl_size_table t;
  std::memset(&t, 0, sizeof t);
  t.cell[0][0] = width;
  for (size_t i = 0; i < sizes.size(); ++i) t.cell[0][i + 1] = sizes[i];
  t.cell[0][sizes.size() + 1] = BLANK_NO_SIZE;
  // The closing row, where a search ends when no real row is wide enough. Both its cells mean that
  // there is no size.
  t.cell[1][0] = t.cell[1][1] = BLANK_NO_SIZE;
  return t;
}

// With the length free, the width picks the row and the height a size in it: 25.5 + 4 = 29.5 takes
// 30, 21 + 3 = 24 takes 25, and the length stays at 52.4. With the height free, the length is the
// fitted one: 52.4 passes 50 and takes 60, and the height stays at 24.
TEST(BlankSize, CatalogueEditionsFitTheTable) {
  struct Row {
    const char* what;
    int fit;
    std::vector<double> sizes;
    double box[3], add[3];
    const char* blank;
    // In the order length, width, height. A width of 31 + 2 = 33 exceeds the only row of 30, so
    // the height has no row to search and is missing too. A height of 40 + 1 = 41 exceeds the last
    // size of 30, and only the height is missing.
    int missing[3];
  } rows[] = {
      {"length free: width 25.5 + 4 to 30, height 21 + 3 to 25", BLANK_FIT_LENGTH_FREE, {20, 25, 30},
       {50.4, 25.5, 21}, {1, 2, 3}, "52.4x30x25", {0, 0, 0}},
      {"height free: length 50.4 + 2 does not fit 50", BLANK_FIT_HEIGHT_FREE, {40, 50, 60}, {50.4, 25.5, 21},
       {1, 2, 3}, "60x30x24", {0, 0, 0}},
      {"E1 length free", BLANK_FIT_LENGTH_FREE, {20, 25, 30}, {22, 22, 12}, {1, 2, 3}, "24x30x20", {0, 0, 0}},
      {"E1 height free", BLANK_FIT_HEIGHT_FREE, {40, 50, 60}, {22, 22, 12}, {1, 2, 3}, "40x30x15", {0, 0, 0}},
      {"wider than every row: the closing row, both fitted sizes missing", BLANK_FIT_LENGTH_FREE, {20, 25, 30},
       {40, 31, 10}, {1, 1, 1}, "42x***x***", {0, 1, 1}},
      {"higher than the row: the height is missing", BLANK_FIT_LENGTH_FREE, {20, 25, 30}, {40, 20, 40}, {1, 1, 1},
       "42x30x***", {0, 0, 1}},
  };
  for (const Row& r : rows) {
    kl_size_table table = one_row_table(30, r.sizes);
    single_blank_settings s = read_settings(r.add[0], r.add[1], r.add[2]);
    s.fit = r.fit;
    // The settings only point to the table, so it has to live until single_blank_size returns.
    s.table = &table;
    blank_elec_node n = box_node(r.box[0], r.box[1], r.box[2]);
    single_blank b;
    single_blank_size(&n, &s, &b);
    EXPECT_EQ(std::string(b.sheet_blank), r.blank) << r.what;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.missing[i], r.missing[i]) << r.what << " size " << i;
    /* A size that could not be had weighs nothing. */
    if (r.missing[1] || r.missing[2]) {
      EXPECT_EQ(b.volume, 0) << r.what;
    }
  }
}

// A multiple of the step stays, anything above it goes to the next one. Steps of 0 and -2 give
// what a step of 1 would: 0.3 becomes 1 and 7 stays. There is no tolerance here: 31.02 becomes 32,
// where the clamp height below becomes 31.
TEST(BlankSize, RoundUpToStep) {
  struct Row {
    double v, step, out;
  } rows[] = {{45, 5, 45}, {45.001, 5, 50}, {44.2, 5, 45}, {0.3, 0, 1}, {7, -2, 7}, {31.02, 1, 32}};
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(round_up_to_step(r.v, r.step), r.out) << r.v << " by " << r.step;
}

// The extra is added first, then the sum is rounded up unless its rest over the last step is
// within 0.05. So 50.03 by 5 stays at 50 while 50.06 goes to 55, and 47.52 + 0.5 = 48.02 goes to
// 50. Without rounding the sum is returned as it is.
TEST(BlankSize, ClampHeightsRoundWithinFiveHundredths) {
  kxtest::fresh_session();
  struct Row {
    const char* what;
    double height, extra, step;
    int round;
    double out;
  } rows[] = {
      {"31.02: rest 0.02 is none", 31.02, 0, 1, 1, 31},
      {"31.2 goes up", 31.2, 0, 1, 1, 32},
      {"47.52 + 0.5 by 5", 47.52, 0.5, 5, 1, 50},
      {"50.03 by 5", 50.03, 0, 5, 1, 50},
      {"50.06 by 5", 50.06, 0, 5, 1, 55},
      {"not rounded", 31.2, 0.5, 1, 0, 31.7},
  };
  for (const Row& r : rows) {
    // A new body for each row, so the height attribute read is the one this row sets.
    tag_t body = block(0, 0, 0, 10, 10, 10);
    set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_LEN", 40);
    set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_WIDTH", 30);
    set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_HEIGHT", r.height);
    double l = 0, w = 0, h = 0;
    ASSERT_EQ(ask_clamp_blank_size(body, r.round, r.extra, r.step, &l, &w, &h), 1) << r.what;
    EXPECT_NEAR(h, r.out, 1e-9) << r.what;
  }
  tag_t bare = block(0, 0, 0, 10, 10, 10);
  // Ones, not zeros, so the sum below shows that the refused call clears all three sizes.
  double l = 1, w = 1, h = 1;
  EXPECT_EQ(ask_clamp_blank_size(bare, 1, 0, 1, &l, &w, &h), 0);
  EXPECT_EQ(l + w + h, 0) << "no clamp size: zeros";
}

// The node offers three sources at once: a box, an entered size and clamp attributes. The clamp
// sizes win and take no allowances: 40 and 30 come out as stored, and 31.2 is rounded up to 32.
TEST(BlankSize, ClampSizesOverruleEnteredSizes) {
  kxtest::fresh_session();
  tag_t body = block(0, 0, 0, 10, 10, 10);
  set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_LEN", 40);
  set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_WIDTH", 30);
  set_obj_real_attr(body, "CLAMP_CALC_ELEC_KL_HEIGHT", 31.2);
  blank_elec_node n = box_node(40.2, 20, 15);
  // The clamp sizes are read from this body's attributes, so the node has to carry its tag.
  n.solid = body;
  n.use_input = 1, n.input_extra_add = 1, n.input_size[0] = 10, n.input_size[1] = 8, n.input_size[2] = 5;
  single_blank_settings s = read_settings(2, 2, 1);
  s.use_clamp_size = 1, s.clamp_round_height = 1;
  EXPECT_EQ(blank_text(n, s), "40x30x32");
}

// A cell of 0 marks the end of the used part of a row. The closing value is collected too, so
// comparing whole rows also checks that each one is closed. The column limit is tested before the
// cell is read.
std::vector<double> row_of(const kl_size_table& t, int r) {
  std::vector<double> out;
  for (int c = 0; c < KL_TABLE_SIZE && t.cell[r][c] != 0; ++c) out.push_back(t.cell[r][c]);
  return out;
}

// A row ends at its line end, except for a break straight after the first size, and EOF ends the
// table. The reader adds 5000 to close each row and a last row of 5000, 5000 to close the table.
// Widths must ascend from row to row, and sizes within a row.
TEST(StandardSizeTable, ReaderTakesWhatTheFormatSays) {
  kxtest::TempDir dir;
  kxtest::fresh_session("test.prt", "");
  struct Row {
    const char* what;
    const char* text;
    int ok;
    std::vector<std::vector<double>> rows;
  } rows[] = {
      {"a row 20x10, x15, ends at its line", "kl_yz_material:\n20x10, x15,\n30 x20, x25, EOF\n", 1,
       {{20, 10, 15, 5000}, {30, 20, 25, 5000}, {5000, 5000}}},
      {"a line break straight after the first size goes on", "kl_yz_material:\n20\n x10, x15, EOF\n", 1,
       {{20, 10, 15, 5000}, {5000, 5000}}},
      {"sizes round to two decimals", "k: 1\nkl_yz_material: 20.004 x10.001, EOF\n", 1, {{20, 10, 5000}, {5000, 5000}}},
      {"no key", "kl_yx_material: 20 x10, EOF\n", 0, {}},
      {"EOF at the start of a line is a size", "kl_yz_material:\n20 x10,\nEOF\n", 0, {}},
      {"rows not ascending", "kl_yz_material:\n40 x10,\n30 x10, EOF\n", 0, {}},
      {"sizes not ascending", "kl_yz_material:\n20 x25, x20, EOF\n", 0, {}},
      {"the first row without a first size", "kl_yz_material:\n0 x10, EOF\n", 0, {}},
  };
  for (const Row& r : rows) {
    std::string path = dir.file("table.def");
    kxtest::write_file(path, r.text);
    // Left uninitialised: the reader has to clear the cells behind each row, or row_of would run
    // on into leftovers.
    kl_size_table t;
    EXPECT_EQ(read_kl_yz_material(&t, path.c_str()), r.ok) << r.what;
    // After a refused read the table's contents are not examined; only the return value counts.
    if (!r.ok) continue;
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(row_of(t, int(i)), r.rows[i]) << r.what << " row " << i;
  }
}

// The first allowance counts twice and the second once. 17.6 + 2 = 19.6 passes the row of 18 and
// takes 20, and 21.2 + 0.5 = 21.7 takes the size of exactly 21.7 in that row.
TEST(StandardSizeTable, FitTakesTheFirstRowAndSizeThatLeaveTheAllowance) {
  kl_size_table t;
  std::memset(&t, 0, sizeof t);
  // Each row ends in 5000. The last row holds nothing else, so a search for 4000 + 2 ends there
  // and hands back 5000 for both sizes.
  const double rows[3][4] = {{18, 20, 21.5, 5000}, {20, 21.7, 30, 5000}, {5000, 5000, 0, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) t.cell[r][c] = rows[r][c];
  double w = 0, h = 0;
  kl_table_fit(&t, 17.6, 1, 21.2, 0.5, &w, &h);
  EXPECT_EQ(w, 20) << "17.6 + 2 needs the row of 20";
  EXPECT_EQ(h, 21.7);
  kl_table_fit(&t, 4000, 1, 10, 0.5, &w, &h);
  EXPECT_EQ(w, 5000) << "beyond every row: the closing row";
  EXPECT_EQ(h, 5000);
}

// The box measures 10, 30 and 20 along X, Y and Z. Code 1 keeps Z as the height (20), code 2 takes
// Y (30) and code 3 takes X (10); the longer of the other two sides becomes the length. The sign
// makes no difference to the sizes, as 3 and -3 show.
TEST(BlankOrder, TurnedBoxTakesTheBurnDirectionAsZ) {
  const double min[3] = {0, 0, 0}, max[3] = {10, 30, 20};
  struct Row {
    int dir;
    double size[3];
  } rows[] = {{1, {30, 10, 20}}, {-2, {20, 10, 30}}, {3, {30, 20, 10}}, {-3, {30, 20, 10}}};
  for (const Row& r : rows) {
    double lo[3], hi[3];
    order_blank_len_width(r.dir, min, max, lo, hi);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hi[i] - lo[i], r.size[i]) << "code " << r.dir << " axis " << i;
  }
  // The sevens match no corner of the box, so any write by the call would show.
  double lo[3] = {7, 7, 7}, hi[3] = {7, 7, 7};
  order_blank_len_width(0, min, max, lo, hi);
  EXPECT_EQ(lo[0], 7) << "an unknown code leaves the box untouched";
}

// The fraction of a minute becomes seconds: 95.5 is 1 hour, 35 minutes and 30 seconds, and 1.25 is
// 1 minute 15. For 59.99 the 59.4 seconds give 59 and do not carry into the next minute. The way
// back turns an empty text into 0.
TEST(BlankText, MinutesAsHoursMinutesSeconds) {
  struct Row {
    double minutes;
    const char* text;
  } rows[] = {{95.5, "01:35:30"}, {0, "00:00:00"}, {59.99, "00:59:59"}, {600, "10:00:00"}, {1.25, "00:01:15"}};
  for (const Row& r : rows) {
    char text[32];
    format_minutes_hms(r.minutes, text, sizeof text);
    EXPECT_STREQ(text, r.text) << r.minutes;
  }
  EXPECT_NEAR(minutes_of_hms("01:35:30"), 95.5, 1e-9);
  EXPECT_EQ(minutes_of_hms(""), 0);
}

// Sorts in place, giving the order that a blank text with the smallest size first needs.
TEST(BlankOrder, SortThreeAscending) {
  double v[3] = {44.2, 24, 16};
  sort_three_ascending(v);
  EXPECT_EQ(v[0], 16);
  EXPECT_EQ(v[1], 24);
  EXPECT_EQ(v[2], 44.2);
}

// The first E1 is picked before the second, so order alone would keep it. The face-axis mark on
// the second reverses that: the second is listed in its position, and the first moves to the list
// of same-name bodies.
TEST(BlankOrder, SameNameBodiesListedOnce) {
  kxtest::fresh_session();
  tag_t first = block(0, 0, 0, 10, 10, 10), second = block(20, 0, 0, 10, 10, 10), other = block(40, 0, 0, 5, 5, 5);
  UF_OBJ_set_name(first, "E1");
  UF_OBJ_set_name(second, "E1");
  UF_OBJ_set_name(other, "e1");
  MY_set_obj_int_attr(second, "HAVE_SET_SOLID_FACE_AXIS", 1);
  const tag_t picked[3] = {first, second, other};
  // Both results belong to the caller: the array goes back through UF_free and the list through
  // same_name_list_free, after their last use.
  tag_t* kept = nullptr;
  int count = 0;
  same_name_entry* same = nullptr;
  ASSERT_EQ(separate_same_name_soli(picked, 3, &kept, &count, &same, "unused.txt"), 1);
  ASSERT_EQ(count, 2) << "E1 and e1 are different names";
  EXPECT_EQ(kept[0], second) << "the body with face axes takes the kept one's place";
  EXPECT_EQ(kept[1], other);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->solid, first);
  EXPECT_EQ(same->next, nullptr);
  // The blank texts written for E1 reach its same-name body too.
  set_kl_size_attrs(second, same, "26", "26", "13", "26x26x13");
  char text[256] = "";
  EXPECT_EQ(read_obj_string_att(first, "KL_SIZE_LEN_WIDTH_HEIGHT", text), 1);
  EXPECT_STREQ(text, "26x26x13");
  EXPECT_EQ(read_obj_string_att(other, "KL_SIZE_LEN_WIDTH_HEIGHT", text), 0) << "e1 is no same-name body";
  UF_free(kept);
  same_name_list_free(&same);
}

// The rough class comes from the rough material's name. The finish has no name of its own here, so
// the electrode's general material stands in. A node with no counts at all yields one class that
// says it has no material type.
TEST(BlankMaterials, ClassesInOrderOfFirstAppearance) {
  blank_elec_node a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  // The nodes live on the stack and are only linked; b ends the list because zeroing left its next
  // pointer null.
  a.next = &b;
  a.attrs.rough_number = 1, a.attrs.finish_number = 1;
  std::strcpy(a.attrs.r_mat_name, "TTK");
  std::strcpy(a.attrs.mat_name, "紫铜");
  char classes[MATERIAL_CLASS_MAX][MATERIAL_CLASS_BUFSIZE];
  int count = 0;
  collect_material_classes(&a, "紫铜", classes, &count, 0);
  ASSERT_EQ(count, 3) << "rough TTK, finish the electrode's own, then b without counts";
  EXPECT_STREQ(classes[0], "TTK");
  EXPECT_STREQ(classes[1], "紫铜");
  // The placeholder text comes from the function itself and is in GBK, so it is compared through
  // the conversion. The other names are the test's own bytes handed through unchanged.
  EXPECT_EQ(std::string(classes[2]), kxtest::gbk("无材料类型"));
  b.next = nullptr;
  blank_elec_node c;
  std::memset(&c, 0, sizeof c);
  collect_material_classes(&c, "紫铜", classes, &count, 0);
  // The count starts again with each call: 1 here, not added to the 3 from before.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(classes[0]), kxtest::gbk("无材料类型"));
  collect_material_classes(&c, "紫铜", classes, &count, 1);
  EXPECT_STREQ(classes[0], "紫铜") << "the first material stands in when asked";
}

// The list in the file is split at the semicolon. A longer material name that contains EDM-3
// matches, the same letters in lower case do not, and a name containing no entry is no graphite.
TEST(BlankMaterials, GraphiteNamesAreSubstringsWithCase) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  std::string path = dir.file("config.def");
  kxtest::write_file(path, "distinction_graphite_mat_name_list: EDM-3;TTK\n");
  graphite_names names;
  std::memset(&names, 0, sizeof names);
  EXPECT_EQ(is_graphite_material(&names, path.c_str(), "EDM-3 POCO"), 1);
  EXPECT_EQ(is_graphite_material(&names, path.c_str(), "edm-3"), 0);
  EXPECT_EQ(is_graphite_material(&names, path.c_str(), "紫铜"), 0);
}

// The block gives 10 * 20 * 5 = 1000 for the volume and 2 * (200 + 50 + 100) = 700 for the
// surface.
TEST(BlankMeasures, UnmeasurableVolumeStaysUnknown) {
  kxtest::fresh_session();
  tag_t body = block(0, 0, 0, 10, 20, 5);
  double volume = 0, area = 0;
  ASSERT_EQ(ask_body_volume(body, &volume), 1);
  EXPECT_NEAR(volume, 1000, 1e-6);
  ASSERT_EQ(ask_solid_surface_area(body, &area), 1);
  EXPECT_NEAR(area, 2 * (200 + 50 + 100), 1e-6);
  // The variable still holds the 1000 from above, so the 0 expected next has to be written by the
  // failing call.
  EXPECT_EQ(ask_body_volume(NULL_TAG, &volume), 0) << "no body: no stand-in volume";
  EXPECT_EQ(volume, 0);
}

}  // namespace

namespace {

using kxfix::block;

// The two sets are stored differently. A strip count of 0 is left out as an attribute, while an
// electrode's own 0 is written as soon as one of its three counts is set.
struct StripCounts {
  int group[3];  // GROUP_ELEC_*_NUMBER, all 0: none
  int own[3];    // elec_*_number, all 0: none
};

// Totals decide, not the single counts: 2/0/1 and 1/1/1 are both 3 and agree, while 1/0/1 against
// 1/1/1 is 2 against 3 and gives 0 with a line in the listing. Strip counts and own counts must
// also agree with each other. The defaults apply only when no electrode carries either kind.
TEST(StripBlankCount, CountsOfStripAndElectrodesDecide) {
  struct Row {
    const char* what;
    std::vector<StripCounts> electrodes;
    int defaults;
    int count;
    const char* listing;  // a part of the listing line, or "" for none
  } rows[] = {
      {"strip counts 1/1/1 on two, the third bare, defaults 2: the strip's 3 with a note",
       {{{1, 1, 1}, {0, 0, 0}}, {{1, 1, 1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}}, 2, 3, "未设定信息的电极"},
      {"no counts anywhere, defaults 0: 0 without a word", {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}}, 0, 0, ""},
      {"no counts anywhere: the defaults", {{{0, 0, 0}, {0, 0, 0}}}, 2, 2, ""},
      {"strip totals differ", {{{1, 0, 1}, {0, 0, 0}}, {{1, 1, 1}, {0, 0, 0}}}, 2, 0, "各不同"},
      {"electrode totals differ", {{{0, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {2, 0, 1}}}, 2, 0, "电极信息的粗中精公数目各不同"},
      {"strip and electrode totals disagree", {{{1, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {1, 1, 1}}}, 2, 0, "不相等"},
      {"the electrodes' own counts agree", {{{0, 0, 0}, {2, 0, 1}}, {{0, 0, 0}, {1, 1, 1}}}, 2, 3, ""},
  };
  static const char* const group[3] = {"GROUP_ELEC_ROUGH_NUMBER", "GROUP_ELEC_MIDDLE_NUMBER", "GROUP_ELEC_FINISH_NUMBER"};
  static const char* const own[3] = {"elec_rough_number", "elec_middle_number", "elec_finish_number"};
  for (const Row& r : rows) {
    kxtest::fresh_session();
    std::vector<tag_t> solids;
    for (const StripCounts& e : r.electrodes) {
      // Bodies stand 40 apart and are 10 wide, so they do not touch.
      tag_t body = block(40.0 * solids.size(), 0, 0, 10, 10, 10);
      for (int i = 0; i < 3; ++i) {
        if (e.group[i]) MY_set_obj_int_attr(body, group[i], e.group[i]);
        if (e.own[0] || e.own[1] || e.own[2]) MY_set_obj_int_attr(body, own[i], e.own[i]);
      }
      solids.push_back(body);
    }
    strip_record strip;
    std::memset(&strip, 0, sizeof strip);
    // The strip borrows the vector's array, so the vector must stay alive and unchanged until the
    // count is done.
    strip.solids = solids.data();
    strip.count = int(solids.size());
    // The 4 is the strip's number, which a listing line has to name.
    EXPECT_EQ(strip_blank_count(&strip, 4, r.defaults), r.count) << r.what;
    // The session was opened for this row, so the listing holds only what this count wrote, and an
    // empty one proves silence.
    std::string listing = kx::session().transcript.text_of("listing");
    if (r.listing[0]) {
      EXPECT_NE(listing.find(r.listing), std::string::npos) << r.what << "\n" << listing;
      EXPECT_NE(listing.find("第 4 条"), std::string::npos) << r.what;
    } else {
      EXPECT_EQ(listing, "") << r.what;
    }
  }
}

// A count the host fails to read is no count of 0: the strip's blanks are
// not worked out from the counts it could read (the defaults, a "differ"
// line or another electrode's total), but refused with -1 after the failed
// call's report. Each read the count makes fails in turn: a strip with its
// own counts, and one whose electrodes carry theirs.
TEST(StripBlankCount, AFailedCountReadIsRefusedNotCountedAsZero) {
  struct Row {
    const char* what;
    const char* titles[3];
  } rows[] = {
      {"strip counts", {"GROUP_ELEC_ROUGH_NUMBER", "GROUP_ELEC_MIDDLE_NUMBER", "GROUP_ELEC_FINISH_NUMBER"}},
      {"electrodes' own counts", {"elec_rough_number", "elec_middle_number", "elec_finish_number"}},
  };
  // Both electrodes total 3, from different single counts, so a clean read returns 3. A lost count
  // would change one total, and the default of 2 differs as well, so no wrong result can pass for
  // the right one.
  const int counts[2][3] = {{1, 1, 1}, {2, 0, 1}};
  for (const Row& r : rows) {
    for (const char* call : {"UF_ATTR_read_value", "UF_ATTR_find_attribute"}) {
      // Each run gets a new session with new bodies. The listing then holds only that run's
      // report, and tags from the run before are not used again.
      auto make = [&](std::vector<tag_t>* solids) {
        kxtest::fresh_session();
        for (int e = 0; e < 2; ++e) {
          tag_t body = block(40.0 * e, 0, 0, 10, 10, 10);
          for (int i = 0; i < 3; ++i) MY_set_obj_int_attr(body, r.titles[i], counts[e][i]);
          solids->push_back(body);
        }
      };
      std::vector<tag_t> solids;
      make(&solids);
      strip_record strip;
      std::memset(&strip, 0, sizeof strip);
      strip.solids = solids.data();
      strip.count = 2;
      // Position 0 makes no call fail; it only starts the counting, and the clean run below shows
      // how many calls there are to fail in turn.
      ASSERT_EQ(kx_fail_call(call, 0, 0), 0);
      ASSERT_EQ(strip_blank_count(&strip, 4, 2), 3) << r.what << ": read cleanly";
      // The number is taken before the faults are cleared.
      const int reads = kx_fault_calls_seen(call);
      kx_clear_faults();
      for (int nth = 1; nth <= reads; ++nth) {
        SCOPED_TRACE(std::string(r.what) + " " + call + " " + std::to_string(nth));
        std::vector<tag_t> again;
        make(&again);
        // The strip still points to the bodies of the earlier session, so it is moved to the new
        // ones.
        strip.solids = again.data();
        ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
        EXPECT_EQ(strip_blank_count(&strip, 4, 2), -1);
        // Cleared before the next round, whose set-up would otherwise run with a fault still in
        // place.
        kx_clear_faults();
        EXPECT_NE(kx::session().transcript.text_of("listing").find(call), std::string::npos);
      }
    }
  }
}

}  // namespace

// How many calls of a host function a clean run of `step` makes, counted
// by the host's own fault counter.
template <class Step>
int calls_made(const char* call, Step step) {
  // A position of 0 counts calls without failing one. The count has to be read before the clearing
  // call, which also leaves the host working for whatever the test does next.
  kx_fail_call(call, 0, 0);
  step();
  const int seen = kx_fault_calls_seen(call);
  kx_clear_faults();
  return seen;
}

// Each attribute look-up and value read failing in turn: the node either
// carries the sizes the test gave it, or the read says it failed (and the
// failure is in the listing); never a size of 0 or no entered size.
TEST(BlankOrder, EnteredSizeReadFailingInTurnIsNoSizeOfZero) {
  for (const char* call : {"UF_ATTR_find_attribute", "UF_ATTR_read_value"}) {
    kxtest::fresh_session();
    tag_t solid = block(0, 0, 0, 10, 10, 10);
    MY_set_obj_int_attr(solid, "USE_INPUT_KL_SIZE", 1);
    // Both marks are set to 1 and the three sizes differ, so a mark read as 0 or two swapped sizes
    // would show in the node.
    MY_set_obj_int_attr(solid, "INPUT_KL_SIZE_LWH_EXTRA_ADD", 1);
    set_obj_real_attr(solid, "INPUT_KL_SIZE_LEN", 30);
    set_obj_real_attr(solid, "INPUT_KL_SIZE_WIDTH", 20);
    set_obj_real_attr(solid, "INPUT_KL_SIZE_HEIGHT", 12.5);
    blank_elec_node node;
    std::memset(&node, 0, sizeof node);
    node.solid = solid;
    const int calls = calls_made(call, [&] { read_input_kl_size(&node); });
    // Without at least one call the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_GE(calls, 1) << call;
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
      // The run before left its sizes in the node; zeroing it keeps them from passing for the
      // result of this read.
      std::memset(&node, 0, sizeof node);
      node.solid = solid;
      ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
      const int read = read_input_kl_size(&node);
      kx_clear_faults();
      // Either outcome is accepted: a success must carry the exact sizes, a failure must name the
      // call in the listing. What is ruled out is a success with a size or mark missing.
      if (read) {
        EXPECT_EQ(node.use_input, 1);
        EXPECT_EQ(node.input_extra_add, 1);
        EXPECT_EQ(node.input_size[0], 30);
        EXPECT_EQ(node.input_size[1], 20);
        EXPECT_EQ(node.input_size[2], 12.5);
      } else {
        EXPECT_NE(kx::session().transcript.text_of("listing").find(call), std::string::npos);
      }
    }
  }
}

// The same-name pick keeps the body with face axes. A mark that cannot be
// read refuses the pick; it never keeps the unmarked body in its place.
TEST(BlankOrder, SameNameMarkReadFailingInTurnNeverKeepsTheWrongBody) {
  for (const char* call : {"UF_ATTR_find_attribute", "UF_ATTR_read_value"}) {
    kxtest::fresh_session();
    tag_t first = block(0, 0, 0, 10, 10, 10), second = block(20, 0, 0, 10, 10, 10);
    UF_OBJ_set_name(first, "E1");
    UF_OBJ_set_name(second, "E1");
    // The two bodies also differ in their entered-size mark, and the second carries the face-axis
    // mark, so it is the one to keep although it is picked last.
    MY_set_obj_int_attr(first, "USE_INPUT_KL_SIZE", 0);
    MY_set_obj_int_attr(second, "USE_INPUT_KL_SIZE", 1);
    MY_set_obj_int_attr(second, "HAVE_SET_SOLID_FACE_AXIS", 1);
    const tag_t picked[2] = {first, second};
    // Wraps one pick so that the array and the list are released whether it succeeds or not. The
    // kept tag is copied out before its array is freed, and only on success, since a refused pick
    // may leave no array.
    auto run = [&](tag_t* kept_first, int* kept_count) {
      tag_t* kept = nullptr;
      same_name_entry* same = nullptr;
      const int ok = separate_same_name_soli(picked, 2, &kept, kept_count, &same, "unused.txt");
      if (ok) *kept_first = kept[0];
      if (kept) UF_free(kept);
      same_name_list_free(&same);
      return ok;
    };
    tag_t kept_first = NULL_TAG;
    int kept_count = 0;
    const int calls = calls_made(call, [&] { run(&kept_first, &kept_count); });
    ASSERT_GE(calls, 1) << call;
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
      ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
      // Reset so that the tag kept by an earlier round cannot stand in for this one's.
      kept_first = NULL_TAG;
      const int ok = run(&kept_first, &kept_count);
      kx_clear_faults();
      // A pick that succeeds despite the failed call must still list one body, the marked one.
      // Otherwise the pick has to be refused, with the call named in the listing.
      if (ok) {
        EXPECT_EQ(kept_count, 1);
        EXPECT_EQ(kept_first, second) << "the body with face axes is the one listed";
      } else {
        EXPECT_NE(kx::session().transcript.text_of("listing").find(call), std::string::npos);
      }
    }
  }
}
