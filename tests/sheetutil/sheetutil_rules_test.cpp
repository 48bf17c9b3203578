// The sheet utilities' rules that need no drawing: three-decimal rounding,
// the free drawing name, names equal without regard to case, the wide line
// by release, and the spark and material texts of the electrode notes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing_names.h"
#include "kxtest.hpp"
#include "round_up_to_step.h"
#include "sheet_cells.h"
#include "wide_lines.h"

namespace {

// Each test feeds fixed tables straight to the utilities and compares either the returned number
// or the text left in a caller's buffer, so no session or part is opened. The two helpers in the
// middle build zeroed records with gaps of their own, which the spark note test combines to see
// which source the text came from. Every test makes its own data, so they can run in any order.
TEST(SheetUtilRounding, ThreeDecimalsRoundHalfAwayFromZero) {
  const struct {
    // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the -0.0004 case does not fix the sign of
    // the zero.
    double value, expected;
  } cases[] = {{1.2345, 1.235}, {-1.2345, -1.235}, {2.0004, 2.0}, {0.0, 0.0}, {-0.0004, 0.0}, {12.9996, 13.0}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(MY_round_to_3_decimals(c.value), c.expected) << c.value;
}

// 12 lies between two and three steps of 5 and goes up to 15, while 15 is already three whole
// steps and must not move on to 20.
TEST(SheetUtilRounding, UpToAStepKeepsMultiples) {
  EXPECT_DOUBLE_EQ(MY_round_up_to_step(12, 5), 15);
  EXPECT_DOUBLE_EQ(MY_round_up_to_step(15, 5), 15);
  EXPECT_DOUBLE_EQ(MY_round_up_to_step(27.0000001, 5), 30);
}

// Suffixes are tried from _1 upward and the first free one wins: with "in" and "IN_2" taken, the
// result is in_1, not in_3.
TEST(SheetUtilNames, TheFirstFreeNameIgnoresLetterCase) {
  const struct {
    const char *what;
    std::vector<const char *> taken;
    const char *base, *expected;
  } cases[] = {
      {"free", {"OTHER"}, "SHEET", "SHEET"},
      {"base and _1 taken in other cases", {"SHEET", "sheet_1"}, "SHEET", "SHEET_2"},
      {"a gap is filled", {"in", "IN_2"}, "in", "in_1"},
      {"no drawings", {}, "CAVITY_SPARK_OVERVIEW", "CAVITY_SPARK_OVERVIEW"},
  };
  for (const auto &c : cases) {
    char out[64];
    // With no names taken, data() may be null, so the count of 0 alone must keep the list from
    // being read.
    unique_name_among(c.base, c.taken.data(), static_cast<int>(c.taken.size()), out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.what;
  }
}

TEST(SheetUtilNames, ATwoByteCharacterIsNeverFoldedAsALetter) {
  // 0xB0 0x41 and 0xB0 0x61: their second bytes read as 'A' and 'a'.
  const char a[] = "\xB0\x41" "E1", b[] = "\xB0\x61" "e1", c[] = "\xB0\x41" "e1";
  // The literals are split before E1 because a hex escape swallows every hex digit that follows
  // it. Folding byte by byte would make these two names equal, since 0x41 and 0x61 differ only as
  // 'A' and 'a' do.
  EXPECT_FALSE(MY_names_equal_nocase(a, b));
  EXPECT_TRUE(MY_names_equal_nocase(a, c));
  EXPECT_TRUE(MY_names_equal_nocase("Sheet", "SHEET"));
  EXPECT_FALSE(MY_names_equal_nocase("SHEET", "SHEET1"));
}

TEST(SheetUtilLines, TheWideLineByRelease) {
  EXPECT_EQ(wide_line_code(8.0), 2);
  EXPECT_EQ(wide_line_code(8.5), 5);
  EXPECT_EQ(wide_line_code(12), 5);
}

// A negative count stands for an attribute that is absent, whereas 0 is one that is present and
// holds zero. The gaps are filled in either way.
spark_attr_record attrs_with(int rough, int middle, int finish) {
  spark_attr_record a;
  std::memset(&a, 0, sizeof a);
  a.have_rough_number = rough >= 0;
  a.rough_number = rough;
  a.rough_space = 0.2;
  a.have_middle_number = middle >= 0;
  a.middle_number = middle;
  a.middle_space = 0.12;
  a.have_finish_number = finish >= 0;
  a.finish_number = finish;
  a.finish_space = 0.05;
  return a;
}

// These gaps differ from those of attrs_with, so the expected text shows its source: 0.200 is an
// attribute's number with three decimals, 0.25 is the default's text as it stands.
spark_gap_descr defaults(const char *rough, const char *middle, const char *finish) {
  spark_gap_descr d;
  std::memset(&d, 0, sizeof d);
  std::strcpy(d.rough_space, "0.25");
  std::strcpy(d.middle_space, "0.15");
  std::strcpy(d.finish_space, "0.08");
  std::strcpy(d.rough_number, rough);
  std::strcpy(d.middle_number, middle);
  std::strcpy(d.finish_number, finish);
  return d;
}

TEST(SheetUtilTexts, SparkGapsFromTheCountsOrElseTheDefaults) {
  const struct {
    const char *what;
    spark_attr_record attrs;
    spark_gap_descr d;
    const char *expected;
  } cases[] = {
      {"rough and finish", attrs_with(1, 0, 2), defaults("1", "0", "1"), "R10.200/F20.050"},
      {"all three", attrs_with(2, 1, 3), defaults("1", "0", "1"), "R20.200/M10.120/F30.050"},
      {"no counts: the defaults", attrs_with(-1, -1, -1), defaults("1", "0", "2"), "R10.25/F20.08"},
      {"counts of 0: the defaults", attrs_with(0, 0, 0), defaults("0", "1", "0"), "M10.15"},
      {"nothing anywhere", attrs_with(0, 0, 0), defaults("0", "0", "0"), ""},
  };
  for (const auto &c : cases) {
    char out[128];
    // Each part is letter, count and gap run together: R10.200 is R, 1 and 0.200. A stage whose
    // count is 0 is left out.
    elec_spark_note_text(&c.attrs, &c.d, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.what;
  }
}

TEST(SheetUtilTexts, MaterialTextByTheNamesGiven) {
  const struct {
    const char *what, *general, *rough, *middle, *finish, *expected;
  } cases[] = {
      {"none", "", "", "", "", ""},
      {"general only", "紫铜", "", "", "", "材料:紫铜"},
      {"grades", "紫铜", "石墨", "", "紫铜", "粗:石墨/精:紫铜"},
      {"middle alone", "", "", "铜钨", "", "中:铜钨"},
  };
  for (const auto &c : cases) {
    spark_attr_record a;
    std::memset(&a, 0, sizeof a);
    std::strcpy(a.mat_name, kxtest::gbk(c.general).c_str());
    std::strcpy(a.r_mat_name, kxtest::gbk(c.rough).c_str());
    std::strcpy(a.m_mat_name, kxtest::gbk(c.middle).c_str());
    std::strcpy(a.f_mat_name, kxtest::gbk(c.finish).c_str());
    char out[128];
    elec_material_text(&a, out, sizeof out);
    // Input and expected text both pass through kxtest::gbk, so the comparison is between bytes of
    // one encoding.
    EXPECT_EQ(std::string(out), kxtest::gbk(c.expected)) << c.what;
  }
}

}  // namespace
