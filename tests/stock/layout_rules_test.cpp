// The electrode layout's rules without host calls: the turn tables, the
// blank widths, the row names and the row walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "elec_data_analysis.h"
#include "layout_rules.h"

namespace {

// Centres the box on the origin, so a side is its maximum less its minimum; the rest of the record
// stays zero.
spark_layout_record box_record(int dir, double x, double y, double z) {
  spark_layout_record rec;
  std::memset(&rec, 0, sizeof rec);
  rec.elec_dir = dir;
  double size[3] = {x, y, z};
  for (int a = 0; a < 3; ++a) {
    rec.elec_box_min[a] = -size[a] / 2;
    rec.elec_box_max[a] = size[a] / 2;
  }
  return rec;
}

// One electrode taken through both turns: second is the later turn in degrees, end_x and end_y the
// sides once both are applied. A case with first_ok 0 stops after the first check, so its other
// results are not tested.
struct TurnCase {
  const char *what;
  int rule, dir;
  double x, y, z;
  int quadrant, side;
  int first_ok;
  int second;
  double end_x, end_y;
};

// The second turn is chosen from the sides as the first one leaves them, so the order of the calls
// matters. For code 2 the 40 x 10 x 60 box first lies 40 x 60 in X and Y; the long side rule then
// gives 90, and the swap ends it at 60 x 40.
TEST(LayoutTurns, FirstAndSecondTurnsFollowTheTables) {
  const TurnCase cases[] = {
      {"code 2, long side: 40x10x60 turns 90 and ends 60x40", LAYOUT_RULE_LONG_SIDE, 2, 40, 10, 60, 0, 0, 1, 90, 60, 40},
      {"code -1, corner rule, quadrant 1, X >= Y: no turn", LAYOUT_RULE_CHAMFER_CORNER, -1, 30, 20, 10, 1, 0, 1, 0, 30, 20},
      {"code 1, corner rule, quadrant 2, X >= Y: half turn", LAYOUT_RULE_CHAMFER_CORNER, 1, 30, 20, 10, 2, 0, 1, 180, 30, 20},
      {"code 1, corner rule, quadrant 3, X < Y: 270", LAYOUT_RULE_CHAMFER_CORNER, 1, 20, 30, 10, 3, 0, 1, 270, 30, 20},
      {"code 3, corner rule, quadrant 0 falls back to the long side", LAYOUT_RULE_CHAMFER_CORNER, 3, 10, 30, 20, 0, 0, 1, 90, 30, 20},
      {"code -2, side face 1: half turn", LAYOUT_RULE_SIDE_FACE, -2, 30, 10, 20, 0, 1, 1, 180, 30, 20},
      {"code -3, side face 1: 90", LAYOUT_RULE_SIDE_FACE, -3, 30, 10, 20, 0, 1, 1, 90, 10, 20},
      {"code 5 is refused", LAYOUT_RULE_LONG_SIDE, 5, 10, 10, 10, 0, 0, 0, 0, 10, 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    spark_layout_record rec = box_record(c.dir, c.x, c.y, c.z);
    int axis = 0;
    double degrees = 0;
    ASSERT_EQ(layout_first_turn(c.dir, &axis, &degrees), c.first_ok);
    if (!c.first_ok) continue;
    ASSERT_EQ(layout_first_turn_record(&rec), 1);
    double x = rec.elec_box_max[0] - rec.elec_box_min[0], y = rec.elec_box_max[1] - rec.elec_box_min[1];
    int second = layout_second_turn(c.rule, c.dir, x, y, c.quadrant, c.side);
    EXPECT_EQ(second, c.second);
    if (second == 90 || second == 270) layout_swap_xy(&rec);
    EXPECT_DOUBLE_EQ(rec.elec_box_max[0] - rec.elec_box_min[0], c.end_x);
    EXPECT_DOUBLE_EQ(rec.elec_box_max[1] - rec.elec_box_min[1], c.end_y);
  }
}

// The order of the tests decides, not the largest component: (0, -0.8, 0.6) gives 1 for its Z
// although Y is larger. The sign is reversed for Y alone: +Y is -2, while +X is 3 and +Z is 1.
TEST(LayoutTurns, FaceCodesTestZThenXThenY) {
  const struct {
    double dir[3];
    int code;
  } cases[] = {{{0.6, 0.8, 0}, 3}, {{0.4, 0.4, 0.82}, 1}, {{0, -0.8, 0.6}, 1}, {{0, 1, 0}, -2},
               {{0, -1, 0}, 2},    {{-1, 0, 0}, -3},    {{0, 0, -1}, -1},    {{0.3, 0.3, 0.3}, 1}};
  for (const auto &c : cases) EXPECT_EQ(layout_vector_axis_code(c.dir), c.code);
}

/* The widths of a config.def text (copied into widths, at most 200), or
   the reason it is refused. */
int parse(const char *text, double *widths, int *count) {
  FILE *f = tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  double *read = nullptr;
  int reason = layout_parse_widths(f, &read, count);
  std::fclose(f);
  // This copy runs after a refusal too, so it relies on the parser leaving count no greater than
  // the entries in read. The list is the caller's to free, and freeing a null pointer is harmless.
  for (int i = 0; i < *count && i < 200; ++i) widths[i] = read[i];
  std::free(read);
  return reason;
}

// Commas, spaces and line breaks all separate widths, and what follows EOF is not counted: the
// first text yields 15, 20, 25 and 30. The list must rise strictly, so an equal neighbour is
// refused, and so is nan, which compares greater than nothing.
TEST(LayoutWidths, ReadUpToEofAscendingAndPositive) {
  double w[200];
  int n = 0;
  EXPECT_EQ(parse("a: 1\npw_elec_material: 15, 20 25.004\n30 EOF\nb: 2\n", w, &n), WIDTHS_OK);
  ASSERT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(w[2], 25.0);
  EXPECT_EQ(parse("a: 1\n", w, &n), WIDTHS_NO_KEY);
  EXPECT_EQ(parse("pw_elec_material: 15 20\n", w, &n), WIDTHS_NO_END);
  EXPECT_EQ(parse("pw_elec_material: 0 20 EOF", w, &n), WIDTHS_FIRST_NOT_POSITIVE);
  EXPECT_EQ(parse("pw_elec_material: 20 20 EOF", w, &n), WIDTHS_NOT_ASCENDING);
  EXPECT_EQ(parse("pw_elec_material: 20 nan EOF", w, &n), WIDTHS_NOT_ASCENDING);
  std::string many = "pw_elec_material:";
  for (int i = 1; i <= 150; ++i) many += " " + std::to_string(i);
  EXPECT_EQ(parse((many + " EOF").c_str(), w, &n), WIDTHS_OK);  // more than 100 widths grow the list
  EXPECT_EQ(n, 150);
  EXPECT_DOUBLE_EQ(w[149], 150.0);
}

// The allowance counts twice: 13 + 2 x 1 = 15 fits the first width, while 13.01 gives 15.01 and
// moves on to 20. The result is an index into widths, not a width.
TEST(LayoutWidths, ClassIsTheFirstWidthThatHoldsTheSides) {
  const double widths[] = {15, 20, 25, 1000};
  EXPECT_EQ(layout_width_class(widths, 4, 13.0, 1.0), 0);
  EXPECT_EQ(layout_width_class(widths, 4, 13.004, 1.0), 0);  // rounded to 2 decimals
  EXPECT_EQ(layout_width_class(widths, 4, 13.01, 1.0), 1);
  EXPECT_EQ(layout_width_class(widths, 4, 5000.0, 1.0), 3);  // wider than every width: the last
}

// The first call of row_naming_next gives the start name itself, so G007 reaches G010 at the
// fourth. A last letter steps up to Z; after that the Z stays and an A is appended, so AB gives AZ
// at call 25 and AZA at call 26.
TEST(RowNames, NumberedAndLetteredRowsCarryOn) {
  const struct {
    const char *start;
    int steps;
    const char *last;
  } cases[] = {{"G007", 4, "G010"}, {"AB", 25, "AZ"}, {"AB", 26, "AZA"}, {"AB", 27, "AZB"}, {"X9", 2, "X10"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.start);
    row_naming naming;
    ASSERT_EQ(row_naming_start(c.start, &naming), 1);
    char name[128] = "";
    for (int i = 0; i < c.steps; ++i) ASSERT_EQ(row_naming_next(&naming, name, sizeof name), 1);
    EXPECT_STREQ(name, c.last);
  }
  row_naming naming;
  EXPECT_EQ(row_naming_start("A-", &naming), 0);
  EXPECT_EQ(row_naming_start("", &naming), 0);
  char out[32];
  EXPECT_EQ(get_number_merge_nam("P", 7, 8, out, sizeof out), 0);
  EXPECT_EQ(get_number_merge_nam("P", 7, 0, out, sizeof out), 1);
  EXPECT_STREQ(out, "P7");
}

// The limit counts bytes and the cut falls at the front: 36 characters at a limit of 30 lose
// ABCDEF. Where the cut would split a two-byte character, the result is shorter than the limit.
TEST(RowNames, LongNamesKeepTheirLastCharactersWhole) {
  char out[64];
  layout_cut_group_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 30, out, sizeof out);
  EXPECT_STREQ(out, "GHIJKLMNOPQRSTUVWXYZ0123456789");
  // "A" then fifteen two-byte characters: 31 bytes; the cut drops "A".
  std::string name = "A";
  for (int i = 0; i < 15; ++i) name += "\xb5\xe7";
  layout_cut_group_name(name.c_str(), 30, out, sizeof out);
  EXPECT_EQ(std::string(out), name.substr(1));
  // Keeping 29 of those 31 bytes would start inside a character: 28 are kept.
  layout_cut_group_name(name.c_str(), 29, out, sizeof out);
  EXPECT_EQ(std::string(out), name.substr(3));
}

// Pieces stand 13 apart. Four of length 100 end at 4 x 100 + 3 x 13 = 439; a fifth would reach 439
// + 13 + 100 = 552, past the row length of 550, so it opens a new row at left 0. Its centre lies
// the width 25 plus the row gap 30 further on, at 55.
TEST(RowWalk, FourHundredWideBlocksFillARowAndTheFifthStartsTheNext) {
  row_rules rules = {13, 30, 550, 100, 1000, 0, 0};
  row_cursor cursor;
  std::memset(&cursor, 0, sizeof cursor);
  cursor.first_sublist = 1;
  row_walk_start_sublist(&cursor, &rules, 0, 25);
  const double ext[3] = {100, 20, 10};
  const double lefts[5] = {0, 113, 226, 339, 0};
  for (int i = 0; i < 5; ++i) {
    row_step step;
    row_walk_place(&cursor, &rules, 25, ext, 0, i == 0, &step);
    EXPECT_DOUBLE_EQ(step.left, lefts[i]) << i;
    EXPECT_EQ(step.close_before, i == 4) << i;
    EXPECT_DOUBLE_EQ(step.centre_y, i == 4 ? 55.0 : 0.0) << i;
  }
}

// The first piece is 20 long and 10 high; the case asks whether the second closes its row. Three
// pieces kept together would need 20 + 3 x (13 + 30) = 149 of a row of 100, so the first of them
// breaks; judged alone it ends at 63 and stays. A length equal to the limit of 300 already counts
// as long.
TEST(RowWalk, BreaksByHeightLengthAndCopiesKeptTogether) {
  const struct {
    const char *what;
    row_rules rules;
    double second[3];
    int later;
    int breaks;
  } cases[] = {
      {"15 higher than the first, rise 10", {13, 30, 550, 10, 1000, 0, 0}, {20, 20, 25}, 0, 1},
      {"15 higher than the first, rise 20", {13, 30, 550, 20, 1000, 0, 0}, {20, 20, 25}, 0, 0},
      {"a long piece stands alone", {13, 30, 550, 100, 300, 0, 0}, {300, 20, 10}, 0, 1},
      {"three pieces of one electrode do not fit together", {13, 30, 100, 100, 1000, 1, 0}, {30, 20, 10}, 2, 1},
      {"without keeping them together they start here", {13, 30, 100, 100, 1000, 0, 0}, {30, 20, 10}, 2, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    row_cursor cursor;
    std::memset(&cursor, 0, sizeof cursor);
    cursor.first_sublist = 1;
    row_walk_start_sublist(&cursor, &c.rules, 0, 30);
    const double first[3] = {20, 20, 10};
    row_step step;
    row_walk_place(&cursor, &c.rules, 30, first, 0, 1, &step);
    row_walk_place(&cursor, &c.rules, 30, c.second, c.later, 0, &step);
    EXPECT_EQ(step.close_before, c.breaks);
  }
}

// From width 20 to width 40 the centre moves by 10 + 30 + 20 = 60, which keeps the row gap of 30
// between the edges; add_50 puts another 50 on top.
TEST(RowWalk, SublistsOfAnotherWidthMoveByHalfEachPlusTheGap) {
  for (int add_50 = 0; add_50 <= 1; ++add_50) {
    row_rules rules = {13, 30, 550, 100, 1000, 0, add_50};
    row_cursor cursor;
    std::memset(&cursor, 0, sizeof cursor);
    cursor.first_sublist = 1;
    row_walk_start_sublist(&cursor, &rules, 0, 20);
    row_walk_start_sublist(&cursor, &rules, 20, 40);
    EXPECT_DOUBLE_EQ(cursor.centre_y, add_50 ? 110.0 : 60.0);
  }
}

// A count of zero is left out of the label. A rank orders groups but does not identify one: 4, 0,
// 0 and 0, 2, 0 share theirs.
TEST(RowGroups, LabelsAndTheOrderOfTheCountGroups) {
  char label[64];
  row_group_label(4, 0, 0, label, sizeof label);
  EXPECT_STREQ(label, "R4");
  row_group_label(1, 1, 1, label, sizeof label);
  EXPECT_STREQ(label, "R1+M1+F1");
  EXPECT_LT(row_group_rank(0, 0, 1), row_group_rank(1, 0, 1));
  EXPECT_LT(row_group_rank(3, 0, 3), row_group_rank(4, 0, 0));
  EXPECT_EQ(row_group_rank(4, 0, 0), row_group_rank(0, 2, 0));
}

// The line is reduced to its bounds before the call, so neither its direction nor the choice of
// diagonal can change the code. The codes agree with layout_vector_axis_code for the side's
// outward direction, including the reversed sign for Y. An edge extends along one axis only and
// gives 0.
TEST(SideDiagonals, ALineSpanningASideGivesItsDirection) {
  const double lo[3] = {0, 0, 0}, hi[3] = {30, 20, 10};
  const struct {
    const char *what;
    double a[3], b[3];
    int code;
  } cases[] = {
      {"top, either direction", {30, 20, 10}, {0, 0, 10}, 1},
      {"top, the other diagonal", {0, 20, 10}, {30, 0, 10}, 1},
      {"bottom", {0, 0, 0}, {30, 20, 0}, -1},
      {"least Y", {0, 0, 0}, {30, 0, 10}, 2},
      {"greatest Y", {0, 20, 10}, {30, 20, 0}, -2},
      {"greatest X", {30, 0, 0}, {30, 20, 10}, 3},
      {"least X", {0, 20, 0}, {0, 0, 10}, -3},
      {"0.003 short still spans", {0.003, 0, 10}, {30, 20, 10}, 1},
      {"0.004 short does not", {0.004, 0, 10}, {30, 20, 10}, 0},
      {"an edge spans no side", {0, 0, 10}, {30, 0, 10}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    double min[3], max[3];
    for (int k = 0; k < 3; ++k) {
      min[k] = c.a[k] < c.b[k] ? c.a[k] : c.b[k];
      max[k] = c.a[k] < c.b[k] ? c.b[k] : c.a[k];
    }
    EXPECT_EQ(box_side_spanned(min, max, lo, hi, 0.003), c.code);
  }
}

// Each shift brings one point of the footprint onto the target. Anchor 0 takes the centre (30,
// 20), hence (70, 30); 1 takes least X and least Y, 2 greatest X and least Y, 3 least X and
// greatest Y, 4 both greatest. Anchor 9 gives the same as 4.
TEST(Footprints, AnchorPointsLandOnTheTarget) {
  const double lo[3] = {20, 10, 5}, hi[3] = {40, 30, 15}, target[3] = {100, 50, 0};
  const struct {
    int anchor;
    double shift[2];
  } cases[] = {{0, {70, 30}}, {1, {80, 40}}, {2, {60, 40}}, {3, {80, 20}}, {4, {60, 20}}, {9, {60, 20}}};
  for (const auto &c : cases) {
    double shift[2];
    site_anchor_shift(c.anchor, lo, hi, target, shift);
    EXPECT_DOUBLE_EQ(shift[0], c.shift[0]) << c.anchor;
    EXPECT_DOUBLE_EQ(shift[1], c.shift[1]) << c.anchor;
  }
}

// Zeroing leaves no plate, no overhang allowance and copies that need not stay together; a test
// sets whatever else it needs.
site_rules plain_rules(double x_space, int anchor) {
  site_rules r;
  std::memset(&r, 0, sizeof r);
  r.x_space = x_space;
  r.y_space = x_space;
  r.anchor = anchor;
  return r;
}

// With anchor 1 a footprint starts at its site, so the first covers X 0 to 10 and the second
// begins at second_x. The second site is still empty; the size to try there comes in the last two
// arguments.
TEST(PlateSites, FootprintsKeepTheSpacingAndTouchingIsFree) {
  const struct {
    const char *what;
    double second_x, spacing;
    int collides;
  } cases[] = {
      {"10 wide at 0 and 15, spacing 5: exactly 5 apart", 15, 5, 0},
      {"at 14 the second comes 4 close", 14, 5, 1},
      {"far apart", 40, 5, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    site_rules rules = plain_rules(c.spacing, 1);
    site_node sites[2] = {{0, 0, 0, 10, 10}, {c.second_x, 0, 0, 0, 0}};
    EXPECT_EQ(site_footprint_collides(&rules, sites, 2, 1, 10, 10), c.collides);
  }
}

TEST(PlateSites, OverhangRule) {
  site_rules rules = plain_rules(5, 0);
  site_node edge = {95, 50, 0, 0, 0};  // a 10 x 10 footprint centred there ends at X 100
  EXPECT_EQ(footprint_within_plate(&rules, &edge, 10, 10), 1);  // no plate: always
  // Without has_plate this has no effect: the plate's bounds are still zero here, yet the
  // footprint is accepted.
  rules.exceed_percentage = 50;
  EXPECT_EQ(footprint_within_plate(&rules, &edge, 10, 10), 1);
  rules.has_plate = 1;
  rules.plate_max[0] = 100, rules.plate_max[1] = 100;
  rules.exceed_percentage = 0;
  EXPECT_EQ(footprint_within_plate(&rules, &edge, 10, 10), 1);  // ends exactly at the edge
  site_node over = {97, 50, 0, 0, 0};
  EXPECT_EQ(footprint_within_plate(&rules, &over, 10, 10), 0);
  // The allowance is a share of the footprint's own size, not of the plate: 30 percent of 10 is 3.
  rules.exceed_percentage = 30;
  EXPECT_EQ(footprint_within_plate(&rules, &over, 10, 10), 1);  // 2 over, 3 allowed
}

// The call returns the number of copies placed and writes their site indices to chosen. Sites 20
// apart leave 10 between footprints 10 wide, more than the spacing of 5, so neighbouring sites can
// both be used.
TEST(PlateSites, CopiesTakeFreeSitesAndStayTogether) {
  // a row of four sites 20 apart at Y 0, another at Y 50; one foreign copy at X 20
  site_node sites[8];
  for (int i = 0; i < 8; ++i) sites[i] = {20.0 * (i % 4), i < 4 ? 0.0 : 50.0, 0, 0, 0};
  site_rules rules = plain_rules(5, 0);
  int chosen[8];
  EXPECT_EQ(place_copies_on_plate(&rules, sites, 8, 10, 10, 3, chosen), 3);
  EXPECT_EQ(chosen[0], 0);
  EXPECT_EQ(chosen[2], 2);
  sites[1].occupied_w = sites[1].occupied_l = 10;
  EXPECT_EQ(place_copies_on_plate(&rules, sites, 8, 10, 10, 2, chosen), 2);
  EXPECT_EQ(chosen[0], 0);  // without keeping them together the gap is used
  EXPECT_EQ(chosen[1], 2);
  rules.keep_copies_together = 1;
  EXPECT_EQ(place_copies_on_plate(&rules, sites, 8, 10, 10, 2, chosen), 2);
  EXPECT_EQ(chosen[0], 2);  // the foreign copy between 0 and 2 splits the group: it restarts
  EXPECT_EQ(chosen[1], 3);
  EXPECT_EQ(sites[2].occupied_w, 0.0);  // the plate's own sites are not changed
}

// Leading zeros go to the prefix, so part_007 splits into part_00 and 7; if the digits are all
// zeros they stay in the prefix and the number is 0. For a refused name the outputs are not
// tested.
TEST(ExportNames, PrefixAndNumber) {
  const struct {
    const char *name;
    int ok;
    const char *prefix;
    long number;
  } cases[] = {{"part_sb_1", 1, "part_sb_", 1}, {"part_007", 1, "part_00", 7}, {"123", 1, "", 123},
               {"part_000", 1, "part_000", 0}, {"part", 0, "", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    char prefix[64] = "";
    long number = -1;
    ASSERT_EQ(divide_part_nam(c.name, prefix, sizeof prefix, &number), c.ok);
    if (!c.ok) continue;
    EXPECT_STREQ(prefix, c.prefix);
    EXPECT_EQ(number, c.number);
  }
  // _007 carries on as _008, _009, _0010
  char prefix[64];
  long number = 0;
  divide_part_nam("x_007", prefix, sizeof prefix, &number);
  char name[128];
  std::snprintf(name, sizeof name, "%s%ld", prefix, number + 3);
  EXPECT_STREQ(name, "x_0010");
}

}  // namespace
