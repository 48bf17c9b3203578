// The clamp rules: catalogue lines of clamp_type.def, the automatic choice,
// the blank size, the face frames and placement axes, the bottom block, the
// chamfer corners and turns of the copy step, the blank rounding and the
// column padding of the listings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "clamptools.h"
#include "kxtest.hpp"
#include "pad_join_columns.h"
#include "round_up_to_step.h"

namespace {

// Short family texts for the catalogue lines below. A text's index is its family number, so the
// order here has to follow the family constants.
clamp_family_names family_names() {
  clamp_family_names n;
  const char* texts[CLAMP_FAMILY_COUNT] = {"SQ", "GR", "PL", "RO", "TE"};
  for (int i = 0; i < CLAMP_FAMILY_COUNT; ++i) std::snprintf(n.text[i], sizeof n.text[i], "%s", texts[i]);
  return n;
}

// What is compared depends on the result: a skipped line checks the result alone, a refused one
// also bad_column, and a taken one the name, picture, numbers and Z blank. The name in a refused
// row is therefore just a label.
struct LineCase {
  const char* line;
  int result;
  const char* name;
  const char* picture;
  double numbers[4];   // the family's first number pair, then its second
  double z_blank;
  const char* bad_column;
};

// The rows fix the line syntax: # starts a comment line, = parts columns as ; does, blanks inside
// a column are dropped ("3 0x30" reads as 30x30), x may be a capital, and columns after the
// picture are ignored. A family that is not known still gives a taken record, with no sizes and no
// picture.
TEST(ClampCatalogue, LinesAreCutIntoTheFamilysColumns) {
  const LineCase cases[] = {
      {"# FC30;SQ;30x30;50x50;10;fc30.bmp\n", CLAMP_LINE_SKIPPED, "", "", {0, 0, 0, 0}, 0, ""},
      {"a;b\n", CLAMP_LINE_SKIPPED, "", "", {0, 0, 0, 0}, 0, ""},
      {"   \t  \r\n", CLAMP_LINE_SKIPPED, "", "", {0, 0, 0, 0}, 0, ""},
      {"FC30;SQ;30x30;50X40;10;fc30.bmp\n", CLAMP_LINE_TAKEN, "FC30", "fc30.bmp", {30, 30, 50, 40}, 10, ""},
      {"FC 30 = SQ ; 3 0x30 ; 50x50 ; 10 ; fc30.bmp ;\r\n", CLAMP_LINE_TAKEN, "FC30", "fc30.bmp", {30, 30, 50, 50}, 10,
       ""},
      {"FC30;SQ;30x30;50x50;10;fc30.bmp;ignored;more\n", CLAMP_LINE_TAKEN, "FC30", "fc30.bmp", {30, 30, 50, 50}, 10,
       ""},
      {"AC20;GR;20;60x30;8;ac.bmp\n", CLAMP_LINE_TAKEN, "AC20", "ac.bmp", {20, 0, 60, 30}, 8, ""},
      {"PB;PL;30;100x60;6;pb.bmp\n", CLAMP_LINE_TAKEN, "PB", "pb.bmp", {30, 0, 100, 60}, 6, ""},
      {"UX40;RO;15;ux.bmp\n", CLAMP_LINE_TAKEN, "UX40", "ux.bmp", {0, 0, 0, 0}, 15, ""},
      {"TX;TE;12.5;tx.bmp\n", CLAMP_LINE_TAKEN, "TX", "tx.bmp", {0, 0, 0, 0}, 12.5, ""},
      {"ODD;NONE;abc;def\n", CLAMP_LINE_TAKEN, "ODD", "", {0, 0, 0, 0}, 0, ""},
      {"FC30;SQ;;50x50;10;fc30.bmp\n", CLAMP_LINE_EMPTY_SIZE, "FC30", "", {0, 0, 0, 0}, 0, ""},
      {"FC30;SQ;30x30\n", CLAMP_LINE_EMPTY_SIZE, "FC30", "", {0, 0, 0, 0}, 0, ""},
      {"FC30;SQ;30y30;50x50;10;fc30.bmp\n", CLAMP_LINE_BAD_SIZE, "FC30", "", {0, 0, 0, 0}, 0, "30y30"},
      {"AC20;GR;20;60*30;8;ac.bmp\n", CLAMP_LINE_BAD_SIZE, "AC20", "", {0, 0, 0, 0}, 0, "60*30"},
      // the Z blank is a length: a negative or exponent-sized one is refused
      {"UX40;RO;-5;ux.bmp\n", CLAMP_LINE_BAD_SIZE, "UX40", "", {0, 0, 0, 0}, 0, "-5"},
      {"FC30;SQ;30x30;50x50;1e9;fc30.bmp\n", CLAMP_LINE_BAD_SIZE, "FC30", "", {0, 0, 0, 0}, 0, "1e9"},
  };
  clamp_family_names names = family_names();
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    clamp_record r;
    // Receives the column that was refused. An empty size leaves it empty, because there is no
    // text to show.
    char bad[CLAMP_TEXT_BUFSIZE];
    ASSERT_EQ(clamp_parse_line(c.line, &names, &r, bad), c.result);
    if (c.result == CLAMP_LINE_SKIPPED) continue;
    EXPECT_STREQ(bad, c.bad_column);
    if (c.result != CLAMP_LINE_TAKEN) continue;
    EXPECT_STREQ(r.name, c.name);
    EXPECT_STREQ(r.picture, c.picture);
    int family = clamp_family_of(&names, r.family);
    // Stays zero for round, T-shaped and unknown families, which have no number pairs; their one
    // size is checked through the Z blank.
    double got[4] = {0, 0, 0, 0};
    if (family == CLAMP_SQUARE_SLOT) {
      double g[4] = {r.slot_length, r.slot_width, r.second_length, r.second_width};
      std::memcpy(got, g, sizeof got);
    } else if (family == CLAMP_GROOVE) {
      // A groove has a single width, so the second place of its first pair is 0, as in the table's
      // {20, 0, 60, 30}.
      double g[4] = {r.groove_width, 0, r.clamp_length, r.clamp_width};
      std::memcpy(got, g, sizeof got);
    } else if (family == CLAMP_FLAT_PLATE) {
      double g[4] = {r.plate_min_length, 0, r.plate_length, r.plate_width};
      std::memcpy(got, g, sizeof got);
    }
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(got[k], c.numbers[k]) << k;
    // The Z blank is looked up by family because its column differs: it is the fifth column for a
    // square slot, but the third for a round clamp.
    EXPECT_DOUBLE_EQ(clamp_z_blank_default(&r, family), c.z_blank);
  }
}

// The search runs from the head of the list, so of FC30 and fc30 the earlier line is found
// whichever way the name is typed.
TEST(ClampCatalogue, NamesAreFoundWithoutRegardToCaseAndTheFirstOfTwoWins) {
  clamp_family_names names = family_names();
  clamp_record a, b;
  clamp_parse_line("FC30;SQ;30x30;50x50;10;first.bmp\n", &names, &a, nullptr);
  clamp_parse_line("fc30;SQ;35x35;50x50;10;second.bmp\n", &names, &b, nullptr);
  // Linked after both lines are parsed, so nothing the parser writes into a record can break the
  // chain.
  a.next = &b;
  b.next = nullptr;
  ASSERT_NE(clamp_find(&a, "Fc30"), nullptr);
  EXPECT_STREQ(clamp_find(&a, "Fc30")->picture, "first.bmp");
  EXPECT_EQ(clamp_find(&a, "FC31"), nullptr);
}

// A list of records from catalogue lines, in order.
struct Records {
  // Sized once, before the links are made. The next pointers point into this vector, so growing it
  // later or copying the whole struct would leave them pointing at the wrong storage.
  std::vector<clamp_record> items;
  clamp_family_names names = family_names();
  explicit Records(const std::vector<std::string>& lines) {
    items.resize(lines.size());
    // The parse result is not looked at, so give lines the parser takes. No buffer for a bad
    // column is passed.
    for (size_t i = 0; i < lines.size(); ++i) clamp_parse_line(lines[i].c_str(), &names, &items[i], nullptr);
    for (size_t i = 0; i + 1 < items.size(); ++i) items[i].next = &items[i + 1];
  }
  const clamp_record* head() const { return items.empty() ? nullptr : &items[0]; }
};

// round_length and round_width switch on the rounding of the raw sizes; fit switches from an exact
// slot match to a ranged one.
struct ChoiceCase {
  const char* what;
  std::vector<std::string> lines;
  double a, b;        // in-face extents
  double stock;
  int round_length, round_width, fit;
  const char* chosen; // "" for none
};

// The raw size is the extent plus the stock on both sides. For 26.01 x 20 with stock 2 that is
// 30.01 x 24, rounded to 35 x 25, which is why S2 is taken. In the groove row 105 + 2 x 2.5 = 110:
// G1 reaches 20 + 80 = 100 and fails, G2 reaches 31 + 80 = 111. The plates need 30 + 16 = 46: an
// extent of 36 gives 40, one of 44 gives 48, rounded to 50.
TEST(ClampChoice, SlotsThenGroovesThenPlatesTheFirstThatFits) {
  const ChoiceCase cases[] = {
      {"exact, no rounding: 30.01 x 24 is no 30 x 24 slot", {"S1;SQ;30x24;0;10;p\n"}, 26.01, 20, 2, 0, 0, 0, ""},
      {"exact, rounded: 35 x 25", {"S1;SQ;30x24;0;10;p\n", "S2;SQ;35x25;0;10;p\n"}, 26.01, 20, 2, 1, 1, 0, "S2"},
      {"the extents' order does not matter", {"S2;SQ;35x25;0;10;p\n"}, 20, 26.01, 2, 1, 1, 0, "S2"},
      {"ranged: the first slot within the tolerance", {"S1;SQ;25x25;0;10;p\n", "S2;SQ;31x26;0;10;p\n"}, 26, 20,
       2, 1, 1, 1, "S2"},
      {"ranged: a slot beyond raw + 5 is refused", {"S1;SQ;36x36;0;10;p\n"}, 26, 20, 2, 1, 1, 1, ""},
      {"groove: the clamp length plus 80 must exceed the raw length",
       {"G1;GR;25;20x10;10;p\n", "G2;GR;25;31x10;10;p\n"}, 105, 20, 2.5, 1, 1, 0, "G2"},
      {"slots come before grooves in any file order", {"G;GR;30;60x30;10;p\n", "S;SQ;30x30;0;10;p\n"}, 22, 22, 2,
       1, 1, 0, "S"},
      {"plate: the blank length at least the minimum plus 16", {"P1;PL;30;100x60;8;p\n"}, 36, 20, 2, 1, 1, 0, ""},
      {"plate: 50 reaches 30 + 16", {"P1;PL;30;100x60;8;p\n"}, 44, 20, 2, 1, 1, 0, "P1"},
      {"round and T-shaped clamps are never chosen", {"R;RO;10;p\n", "T;TE;10;p\n"}, 22, 22, 2, 1, 1, 0, ""},
  };
  // Shared by all rows; their expected names were worked out with these values, so recheck the
  // table after a change here.
  clamp_fit_settings settings = {5.0, 40.0, 20.0};
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Records records(c.lines);
    clamp_blank_options o = {c.stock, c.round_length, c.round_width, 0, 0, c.fit};
    const clamp_record* r = auto_sel_clam(records.head(), &records.names, c.a, c.b, &o, &settings);
    // No choice is turned into an empty text, because EXPECT_STREQ takes a null pointer and "" as
    // different.
    EXPECT_STREQ(r != nullptr ? r->name : "", c.chosen);
  }
}

// z is the Z blank that goes in and z_out the one that comes back; they differ when the height is
// rounded. electrode_length counts when the height is measured or rounded, otherwise the height is
// 0.
struct BlankCase {
  const char* what;
  const char* line;
  double a, b, stock;
  int round_length, round_width, round_height, measure, fit;
  double z, electrode_length;
  double length, width, height, z_out;
};

// With the height rounded, 42.3 + 10 = 52.3 goes up to 55 and the surplus is put into the Z blank:
// 55 - 42.3 = 12.7. With fit on, the clamp's own sizes replace rounded ones: the groove row has 22
// + 4 = 26, rounded to 30, but gets the groove's 28, while its length stays 30 + 4 = 34, rounded
// to 35.
TEST(ClampBlank, SizesFollowTheOptions) {
  const BlankCase cases[] = {
      {"rounded to 5, height measured", "S;SQ;30x30;0;10;p\n", 22, 22, 2, 1, 1, 0, 1, 0, 10, 12, 30, 30, 22, 10},
      {"not rounded, no height", "S;SQ;30x30;0;10;p\n", 26.01, 20, 2, 0, 0, 0, 0, 0, 10, 12, 30.01, 24, 0, 10},
      {"height rounded: 42.3 and 10 give 55, Z blank 12.7", "S;SQ;30x30;0;10;p\n", 22, 22, 2, 1, 1, 1, 0, 0, 10,
       42.3, 30, 30, 55, 12.7},
      {"a square slot gives both sizes its length", "S;SQ;40x30;0;10;p\n", 22, 22, 2, 1, 1, 0, 0, 1, 10, 0, 40, 40,
       0, 10},
      {"a groove gives the width its width", "G;GR;28;60x30;10;p\n", 30, 22, 2, 1, 1, 0, 0, 1, 10, 0, 35, 28, 0, 10},
      {"a plate keeps the rounded sizes", "P;PL;30;100x60;8;p\n", 30, 22, 2, 1, 1, 0, 0, 1, 8, 0, 35, 30, 0, 8},
      {"a size below the step rounds up to one step", "S;SQ;30x30;0;10;p\n", 0.5, 0.2, 1, 1, 1, 0, 0, 0, 10, 0, 5, 5,
       0, 10},
  };
  // One session serves the whole table, since no messages are read back here.
  kxtest::fresh_session();
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.what);
    Records records({c.line});
    int family = clamp_family_of(&records.names, records.items[0].family);
    clamp_blank_options o = {c.stock, c.round_length, c.round_width, c.round_height, c.measure, c.fit};
    clamp_blank b;
    clamp_blank_size(family, records.head(), c.a, c.b, &o, c.z, c.electrode_length, &b);
    // A tolerance is needed because sums such as 26.01 + 4 or 55 - 42.3 are not exact in binary.
    EXPECT_NEAR(b.length, c.length, 1e-9);
    EXPECT_NEAR(b.width, c.width, 1e-9);
    EXPECT_NEAR(b.height, c.height, 1e-9);
    EXPECT_NEAR(b.z_blank, c.z_out, 1e-9);
  }
}

// message tells whether the error text must appear; those rows also expect 0 as the result.
struct RoundCase {
  double value, step, expected;
  bool message;
};

// A value a hair above a multiple counts as that multiple: 30.0000001 stays 30, while 30.01 goes
// to 35. Otherwise the next multiple is taken: 12.7 / 2.5 = 5.08, so six steps give 15. A value or
// step that is not positive, or a value that is no number, is refused.
TEST(RoundUpToStep, SmallestWholeMultipleNotBelowTheValue) {
  const RoundCase cases[] = {
      {26, 5, 30, false},    {30, 5, 30, false},          {30.01, 5, 35, false},     {5, 5, 5, false},
      {0.5, 5, 5, false},    {30.0000001, 5, 30, false},  {12.7, 2.5, 15, false},    {0, 5, 0, true},
      {-3, 5, 0, true},      {10, 0, 0, true},            {NAN, 5, 0, true},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
    // A fresh session for each row, or the message of an earlier refused row would still be found
    // in the transcript.
    kxtest::fresh_session();
    EXPECT_DOUBLE_EQ(MY_round_up_to_step(c.value, c.step), c.expected);
    // Comparing two truth values checks both that the message appears when wanted and that it
    // stays away otherwise.
    EXPECT_EQ(kx::session().transcript.text_of("message").find("ori_number < dou_number, err!") != std::string::npos,
              c.message);
  }
}

// The right-handed product a x b. out must be a different array from a and b, because its first
// elements are written before the inputs are read for the last time.
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Code 1 is the Z axis, 2 the Y axis and 3 the X axis. The sign follows the normal for Z and X but
// is turned round for Y: +Y is -2 and -Y is 2. A slanted normal with no clearly leading axis falls
// back to 1, even when Z is its smallest part, as in (0.6, 0.6, 0.53).
TEST(ClampFrames, AxisCodesFramesAndPlacementAreRightHandedAndPointIntoTheElectrode) {
  // normal | code
  const struct {
    double n[3];
    int code;
  } codes[] = {{{0, 0, 1}, 1},  {{0, 0, -1}, -1}, {{1, 0, 0}, 3},        {{-1, 0, 0}, -3},
               {{0, 1, 0}, -2}, {{0, -1, 0}, 2},  {{0.6, 0.6, 0.53}, 1}, {{0.4, 0.4, 0.4}, 1}};
  for (const auto& c : codes) {
    EXPECT_EQ(clamp_face_axis_code(c.n), c.code) << c.n[0] << "," << c.n[1] << "," << c.n[2];
    double u[3], v[3], n[3], uv[3];
    ASSERT_EQ(clamp_face_frame(c.code, u, v, n), 1);
    cross(u, v, uv);
    // Compared with the frame's own n, not with the face's normal, since for a slanted face the
    // frame is that of the axis chosen.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(uv[k], n[k]) << "u x v = n, code " << c.code;
    if (c.code == 1 || c.code == 2 || c.code == -2 || c.code == 3 || c.code == -3 || c.code == -1) {
      for (int family = 0; family < CLAMP_FAMILY_COUNT; ++family) {
        // One value below and one above the first size of 20, so that both the kept and the turned
        // X axis are tried.
        for (double second : {10.0, 30.0}) {
          double x[3], y[3], z[3];
          clamp_placement_axes(c.code, family, 20.0, second, x, y);
          cross(x, y, z);
          // The clamp's Z axis runs against the outward face normal, into the electrode. Turning X
          // and Y for a longer second side must not flip it.
          for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(z[k], -n[k]) << "code " << c.code << " family " << family;
        }
      }
    }
  }
  double x[3], y[3];
  // The two sizes are the face's extents; 30 is greater than 20, so the groove turns. With equal
  // sizes it does not, so the second has to be strictly greater.
  clamp_placement_axes(1, CLAMP_GROOVE, 20.0, 30.0, x, y);
  EXPECT_EQ(x[1], 1.0) << "a groove clamp runs its X axis along the longer Y side";
  clamp_placement_axes(1, CLAMP_SQUARE_SLOT, 20.0, 30.0, x, y);
  EXPECT_EQ(x[0], 1.0) << "a square slot keeps X";
  clamp_placement_axes(1, CLAMP_GROOVE, 30.0, 30.0, x, y);
  EXPECT_EQ(x[0], 1.0) << "equal sides: as a square slot";
}

// x, y and z are measured along the frame's u, v and n, not along the part's axes.
struct OffsetCase {
  int code;
  double x, y, z;
  double expected[3];
};

// For code 3 the frame is u = +Y, v = +Z, n = +X, so offsets 5, 2, 1 from (30, 20, 22) give (31,
// 25, 24). For code -1, v is -Y and n is -Z, so 1, 1, 1 gives (31, 19, 21). The rows for 2 and -2
// differ in the direction of u.
TEST(ClampFrames, OffsetsRunAlongTheFaceFrame) {
  const double centre[3] = {30, 20, 22};
  const OffsetCase cases[] = {
      {1, 0, 0, 10, {30, 20, 32}}, {2, 5, 0, 0, {35, 20, 22}},   {-2, 5, 0, 0, {25, 20, 22}},
      {3, 5, 2, 1, {31, 25, 24}},  {-1, 1, 1, 1, {31, 19, 21}},
  };
  for (const OffsetCase& c : cases) {
    double p[3];
    clamp_placement_point(c.code, centre, c.x, c.y, c.z, p);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(p[k], c.expected[k]) << "code " << c.code << " axis " << k;
  }
}

// face_min and face_max are the face's box, flat along the normal; extra is added on both ends of
// the length and of the width.
struct BlockCase {
  int code;
  double face_min[3], face_max[3];
  double length, width, extra, z;
  double lo[3], hi[3];
};

// The length goes to the longer side of the face. A face of 20 x 40 with blank 45 x 25 grows to 25
// along X and 45 along Y. On the equal sides of the -1 row the length goes along Y. With extra 1,
// a length of 45 covers 47, from -3.5 to 43.5. Along the normal the block starts at the face and
// runs outwards, so the -1 face at Z 5 with z 4 gives Z 1 to 5.
TEST(ClampBottomBlock, GrowsTheFaceToTheBlankAndRunsOutwards) {
  const BlockCase cases[] = {
      {1, {19, 9, 22}, {41, 31, 22}, 30, 30, 0, 10, {15, 5, 22}, {45, 35, 32}},
      {1, {0, 0, 5}, {40, 20, 5}, 45, 25, 1, 3, {-3.5, -3.5, 5}, {43.5, 23.5, 8}},
      {1, {0, 0, 5}, {20, 40, 5}, 45, 25, 0, 3, {-2.5, -2.5, 5}, {22.5, 42.5, 8}},
      {-1, {0, 0, 5}, {10, 10, 5}, 20, 10, 0, 4, {0, -5, 1}, {10, 15, 5}},
      {2, {0, 7, 0}, {10, 7, 10}, 20, 20, 0, 4, {-5, 3, -5}, {15, 7, 15}},
      {-3, {7, 0, 0}, {7, 10, 20}, 30, 20, 0, 2, {5, -5, -5}, {7, 15, 25}},
  };
  for (const BlockCase& c : cases) {
    double lo[3], hi[3];
    clamp_bottom_block_corners(c.code, c.face_min, c.face_max, c.length, c.width, c.extra, c.z, lo, hi);
    for (int k = 0; k < 3; ++k) {
      // The corners come back sorted, low before high on every axis, also for the negative codes
      // where the block grows towards smaller values.
      EXPECT_DOUBLE_EQ(lo[k], c.lo[k]) << "code " << c.code << " axis " << k;
      EXPECT_DOUBLE_EQ(hi[k], c.hi[k]) << "code " << c.code << " axis " << k;
    }
  }
}

// The last argument is the far end's coordinate on the face's axis. The plane is the box's high
// side when the face looks along a positive axis and its low side otherwise: code 3 gives 41 - 1 =
// 40, code -3 gives 50 - 19 = 31. Code 2 looks along -Y and so uses the low Y: 40 - 9 = 31.
TEST(ClampBottomBlock, ElectrodeLengthRunsFromTheFacePlaneToTheFarEnd) {
  const double lo[3] = {19, 9, 22}, hi[3] = {41, 31, 22};
  EXPECT_DOUBLE_EQ(clamp_electrode_length(1, lo, hi, 10), 12);
  EXPECT_DOUBLE_EQ(clamp_electrode_length(-1, lo, hi, 40), 18);
  EXPECT_DOUBLE_EQ(clamp_electrode_length(3, lo, hi, 1), 40);
  EXPECT_DOUBLE_EQ(clamp_electrode_length(-3, lo, hi, 50), 31);
  EXPECT_DOUBLE_EQ(clamp_electrode_length(2, lo, hi, 40), 31);
  EXPECT_DOUBLE_EQ(clamp_electrode_length(-2, lo, hi, 1), 30);
}

// Points are (u, v) in the face's frame. corner is 0 when the edge marks nothing.
struct ChamferCase {
  const char* what;
  double p1[2], p2[2];
  int marks, corner;
};

// Corners are numbered counter-clockwise from the one at high u and high v: (20, 10), (0, 10), (0,
// 0), (20, 0). An edge counts when it cuts off a corner with legs of nearly equal length; the
// limit for their difference lies between 0.02 and 0.03. The order of its ends does not matter.
TEST(ClampChamfer, ASlantedEdgeWithEqualLegsMarksItsCorner) {
  const double box[4] = {0, 20, 0, 10};   // minU, maxU, minV, maxV
  const ChamferCase cases[] = {
      {"corner 1", {18, 10}, {20, 8}, 1, 1},
      {"corner 1, ends the other way round", {20, 8}, {18, 10}, 1, 1},
      {"corner 2", {0, 8}, {2, 10}, 1, 2},
      {"corner 3", {0, 2}, {2, 0}, 1, 3},
      {"corner 4", {18, 0}, {20, 2}, 1, 4},
      {"legs 2 and 2.02 still a chamfer", {17.98, 10}, {20, 8}, 1, 1},
      {"legs 2 and 2.03 are none", {17.97, 10}, {20, 8}, 0, 0},
      {"an edge along u", {0, 10}, {20, 10}, 0, 0},
      {"an edge along v", {20, 0}, {20, 10}, 0, 0},
      {"a slanted edge inside the face", {5, 5}, {7, 7}, 0, 0},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for every edge, so a mark left by one row cannot pass for the next.
    int marks = 0, corner = 0;
    clamp_mark_chamfer_corner(c.p1, c.p2, box, &marks, &corner);
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(corner, c.corner);
  }
}

// The turn is the difference of the corner numbers times 90, brought into 0 to 270: from 4 to 1
// that is -270 + 360 = 90, from 3 to 2 it is -90 + 360 = 270.
TEST(ClampChamfer, CopiesTurnByQuarterTurnsFromTheReferenceCorner) {
  // reference | other | degrees
  const int cases[][3] = {{1, 1, 0}, {1, 2, 90}, {1, 3, 180}, {1, 4, 270}, {4, 1, 90}, {2, 1, 270}, {3, 2, 270}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(clamp_copy_turn_degrees(c[0], c[1]), c[2]) << c[0] << "->" << c[1];
}

// width is the length of the whole row, not of the first column.
struct PadCase {
  const char *first, *second;
  int width;
  const char* row;
};

// "1,E1" and "type: A" take 4 + 7 = 11 characters. Width 14 leaves three blanks; width 12 would
// leave one, so two are put in and the row becomes 13 long. Two empty texts still give a full row
// of blanks.
TEST(PadJoinColumns, TheSecondTextEndsAtTheWidthOrTwoBlanksPartThem) {
  const PadCase cases[] = {
      {"1,", "E1", 15, "1,           E1"},
      {"1,E1", "type: A", 14, "1,E1   type: A"},
      {"1,E1", "type: A", 12, "1,E1  type: A"},
      {"long-name-here", "value", 10, "long-name-here  value"},
      {"", "", 4, "    "},
  };
  for (const PadCase& c : cases) {
    char row[64];
    EXPECT_STREQ(pad_join_columns(c.first, c.second, c.width, row, sizeof row), c.row) << c.first << "|" << c.second;
  }
  // Room for five characters and the end mark, so the second text is lost and no byte is written
  // past the buffer.
  char small[6];
  EXPECT_STREQ(pad_join_columns("1,", "E1", 15, small, sizeof small), "1,   ") << "a short row is cut";
}

}  // namespace

namespace {

// centre counts when found is 1. message is a part of the text that must be shown, and is filled
// in for the refused rows.
struct CircleCase {
  const char* what;
  double p1[3], p2[3], p3[3];
  int found;
  double centre[3];
  const char* message;
};

// The centre comes from points in space, so circles across Z and across Y are both tried. In the
// collinear rows the directions from the first point are parallel, once the same way and once
// opposite; both must be refused with the message that the vectors are parallel.
TEST(HoleCircle, CentreOfThreePointsOrTheMessage) {
  const CircleCase cases[] = {
      {"a circle of radius 5 about (1, 2, 3) across Z", {6, 2, 3}, {1, 7, 3}, {-4, 2, 3}, 1, {1, 2, 3}, ""},
      {"the same circle tilted into XZ", {5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, 1, {0, 0, 0}, ""},
      {"three close points of a radius-2 arc", {2, 0, -1}, {1.414213562, 1.414213562, -1}, {0, 2, -1}, 1, {0, 0, -1},
       ""},
      {"collinear, second and third on the same side", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0, {0, 0, 0},
       "两向量平行,不能求出圆的中心."},
      {"collinear, on both sides", {0, 0, 0}, {1, 0, 0}, {-2, 0, 0}, 0, {0, 0, 0}, "两向量平行,不能求出圆的中心."},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the transcript, so that the message read below belongs to this row.
    kxtest::fresh_session();
    double centre[3] = {0, 0, 0};
    ASSERT_EQ(circle_centre_of_three_points(c.p1, c.p2, c.p3, centre), c.found);
    std::string shown = kx::session().transcript.text_of("message");
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    if (!c.found) continue;
    // The arc row's points are written with nine decimals, so the centre can be right just to a
    // tolerance.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], c.centre[k], 1e-6) << k;
  }
}

// The first pair meets at (5, 0, 0), inside both segments. The others each break one condition:
// the second segment ends before reaching the first, the two pass at a distance, or they have no
// single meeting point.
TEST(HoleCircle, SegmentsCrossOnlyWhereBothReach) {
  const double a1[3] = {0, 0, 0}, a2[3] = {10, 0, 0};
  double out[3];
  const double b1[3] = {5, -5, 0}, b2[3] = {5, 5, 0};
  ASSERT_EQ(segments_cross(a1, a2, b1, b2, out), 1);
  EXPECT_NEAR(out[0], 5, 1e-9);
  const double short1[3] = {5, 1, 0}, short2[3] = {5, 5, 0};
  EXPECT_EQ(segments_cross(a1, a2, short1, short2, out), 0) << "B stops before A";
  // Seen along Z these cross at (5, 0), so a test in the plane alone would wrongly accept them.
  const double skew1[3] = {5, -5, 1}, skew2[3] = {5, 5, 1};
  EXPECT_EQ(segments_cross(a1, a2, skew1, skew2, out), 0) << "1 apart: no crossing";
  const double par1[3] = {0, 1, 0}, par2[3] = {10, 1, 0};
  EXPECT_EQ(segments_cross(a1, a2, par1, par2, out), 0) << "parallel";
}

}  // namespace

namespace {

// A configuration folder with the loading command's catalogue and a clamp
// root holding the given libraries (name, catalogue text or "" for none).
struct ClampConf {
  // Holds the files the session reads, so it has to live as long as the test does.
  kxtest::TempDir dir;
  explicit ClampConf(const std::vector<std::pair<std::string, std::string>>& libraries) {
    // The copy below does not create folders, so this one must exist first.
    std::filesystem::create_directories(dir.file("lang"));
    std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/fixture_library_mount.txt",
                               dir.file("lang/fixture_library_mount.txt"));
    for (const auto& [name, text] : libraries) {
      std::filesystem::create_directories(dir.file("clamp/" + name));
      // An empty text leaves the folder without a clamp_type.def, the case of a library with no
      // catalogue. The text is converted to GBK, the encoding in which the family names are
      // compared.
      if (!text.empty()) kxtest::write_file(dir.file("clamp/" + name + "/clamp_type.def"), kxtest::gbk(text));
    }
    // A plain file beside the library folders, which the listing of libraries must leave out.
    kxtest::write_file(dir.file("clamp/readme.txt"), "not a library");
    // Opened with this folder as the configuration, which the tests then address as D:\\kx_conf.
    kxtest::fresh_session("clamps.prt", dir.path);
  }
};

// read_clamp_dat answers 1 for a catalogue read, -1 for one refused and 0 for one that is not
// there. A single bad size refuses the whole file, even when good lines come before it.
TEST(ClampLibrary, CatalogueFilesAreReadWholeOrRefused) {
  ClampConf conf({{"good", "# name; family; ...\nFC30;方槽夹具;30x30;50x50;10;fc30.bmp\n\nUX40;圆形夹具;15;ux.bmp\n"},
                  {"bad", "FC30;方槽夹具;30x30;50x50;10;a.bmp\nFC40;方槽夹具;40y40;50x50;10;b.bmp\n"},
                  {"empty", ""}});
  clamp_family_names names;
  // Has to come before the catalogues are read, as their lines are matched against these names.
  ASSERT_EQ(clamp_read_family_names(&names), 1);
  EXPECT_EQ(clamp_family_of(&names, kxtest::gbk("方槽夹具").c_str()), CLAMP_SQUARE_SLOT);

  clamp_record* list = nullptr;
  // The comment line and the blank line give no record, so two records are expected. The list
  // belongs to the caller, who frees it with clamp_free_records.
  ASSERT_EQ(read_clamp_dat("D:\\kx_conf\\clamp\\good", &names, &list), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->name, "FC30");
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->next->name, "UX40");
  EXPECT_DOUBLE_EQ(clamp_z_blank_default(list->next, CLAMP_ROUND), 15);
  EXPECT_EQ(list->next->next, nullptr);
  clamp_free_records(list);

  // list still holds the freed address here, so the null found afterwards was written by this
  // call.
  EXPECT_EQ(read_clamp_dat("D:\\kx_conf\\clamp\\bad", &names, &list), -1);
  EXPECT_EQ(list, nullptr) << "nothing of a refused catalogue is kept";
  EXPECT_NE(kx::session().transcript.text_of("message").find("40y40"), std::string::npos);

  // The message must name the full path of the file that was looked for.
  EXPECT_EQ(read_clamp_dat("D:\\kx_conf\\clamp\\empty", &names, &list), 0);
  EXPECT_NE(kx::session().transcript.text_of("message").find("D:\\kx_conf\\clamp\\empty\\clamp_type.def"),
            std::string::npos);

  char libraries[CLAMP_MAX_LIBRARIES][CLAMP_TEXT_BUFSIZE];
  int count = 0;
  ASSERT_EQ(list_clamp_libraries(libraries, &count), 1);
  ASSERT_EQ(count, 3) << "folders only, files with a point left out";
  // In name order, although the folders were made as good, bad, empty.
  EXPECT_STREQ(libraries[0], "bad");
  EXPECT_STREQ(libraries[1], "empty");
  EXPECT_STREQ(libraries[2], "good");
}

// Taking an id adds one to the counter kept in the part, stores it and returns it. Ids start at 1,
// which leaves 0 free to mean no counter yet or no id.
TEST(ClampCounter, IdsFollowThePartsCounterAndAreNeverReused) {
  ClampConf conf({});
  EXPECT_EQ(get_part_max_de_i(), 0) << "no counter yet";
  EXPECT_EQ(clamp_take_next_id(), 1);
  ASSERT_EQ(set_part_max_de_i(7), 1);
  EXPECT_EQ(clamp_take_next_id(), 8) << "clamps 1 to 7 may be gone; 8 is next";
  EXPECT_EQ(get_part_max_de_i(), 8);
  // A refused value leaves the stored counter as it was, here 8.
  EXPECT_EQ(set_part_max_de_i(0), 0) << "ids start at 1";
  EXPECT_EQ(get_part_max_de_i(), 8);
  // Makes the attribute read fail. Taking that for a missing counter would hand out id 1 a second
  // time, so no id is given and the counter still reads 8 afterwards.
  kx::session().faults.push_back(kx::Fault{"UF_ATTR_read_value", 1});
  EXPECT_EQ(clamp_take_next_id(), 0) << "a counter that cannot be read gives no id";
  EXPECT_EQ(get_part_max_de_i(), 8);
}

}  // namespace
