// Unit tables of the naming rules: numbered names and their width, the name
// characters, sections of names and their splicing, one name on two layers,
// box sizes in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elec_name_rules.h"
#include "elec_naming.h"

namespace {

// ---- numbered names -------------------------------------------------------

struct NumberCase {
  const char* what;
  const char* head;
  long long number;
  int width;
  // Checked apart from the text, because NUMBERED_TOO_WIDE still comes with a written name.
  int result;
  std::string name;
};

// The width is a least number of digits, not a limit: 9 at width 2 gives 09, while 12345 at width
// 3 keeps its five digits. Width 8 is reported as NUMBERED_TOO_WIDE, yet the name is written
// without zeros, so a caller must look at the code and not at the text alone.
TEST(NumberedName, FillsZerosUpToTheWidthFrom2To7) {
  const std::vector<NumberCase> cases = {
      {"width 0 writes the number", "", 13, 0, NUMBERED_OK, "13"},
      {"width 1 writes no zero", "E", 1, 1, NUMBERED_OK, "E1"},
      {"width 2 below ten", "E-", 9, 2, NUMBERED_OK, "E-09"},
      {"width 2 at ten", "E-", 10, 2, NUMBERED_OK, "E-10"},
      {"width 3 below ten", "E-", 1, 3, NUMBERED_OK, "E-001"},
      {"width 3 below a hundred", "E-", 99, 3, NUMBERED_OK, "E-099"},
      {"width 3 passed", "E-", 100, 3, NUMBERED_OK, "E-100"},
      {"number wider than the width", "E-", 12345, 3, NUMBERED_OK, "E-12345"},
      {"width 7", "P", 42, 7, NUMBERED_OK, "P0000042"},
      {"width 7 full", "P", 1234567, 7, NUMBERED_OK, "P1234567"},
      {"width 8 written without zeros", "X", 2, 8, NUMBERED_TOO_WIDE, "X2"},
      {"zero", "A", 0, 3, NUMBERED_OK, "A000"},
      {"beyond 32 bits", "N", 99999999999LL, 2, NUMBERED_OK, "N99999999999"},
  };
  for (const NumberCase& c : cases) {
    char out[64];
    EXPECT_EQ(format_numbered_name(c.head, c.number, c.width, out, sizeof out), c.result) << c.what;
    EXPECT_EQ(std::string(out), c.name) << c.what;
  }
}

TEST(NumberedName, ANameThatDoesNotFitIsNotWrittenHalf) {
  // Five bytes hold four characters and the terminator: E-007 is one too long, E-07 fits exactly.
  char out[5];
  EXPECT_EQ(format_numbered_name("E-", 7, 3, out, sizeof out), NUMBERED_NO_ROOM);
  // The buffer has no initial value, so the refused call itself must write the empty text.
  EXPECT_STREQ(out, "");
  EXPECT_EQ(format_numbered_name("E-", 7, 2, out, sizeof out), NUMBERED_OK);
  EXPECT_STREQ(out, "E-07");
}

// The next name as the naming dialog proposes it: split, then number + 1 at
// the split's width.
std::string next_name(const char* name, int* result) {
  // E-09 splits into E-, 9 and width 2, which gives E-10. ABC has no digits at its end, so its
  // number counts as 0 and the next name is ABC1.
  char head[64];
  int number = 0, width = 0;
  divide_elec_name(name, head, sizeof head, &number, &width);
  // The number is widened to long long before 1 is added, so the largest int does not overflow.
  char out[64];
  *result = format_numbered_name(head, (long long)number + 1, width, out, sizeof out);
  return out;
}

// The width is that of the old name: E-9999999 has width 7 and steps to eight digits without a
// refusal, whereas X00000001 already has width 8 and loses its zeros.
TEST(NumberedName, TheNextNameKeepsTheWidthOfTheSplit) {
  const struct {
    const char* name;
    const char* next;
    int result;
  } cases[] = {
      {"E1", "E2", NUMBERED_OK},         {"E-09", "E-10", NUMBERED_OK},
      {"E9", "E10", NUMBERED_OK},        {"E-099", "E-100", NUMBERED_OK},
      {"E-00", "E-01", NUMBERED_OK},     {"0012", "0013", NUMBERED_OK},
      {"12", "13", NUMBERED_OK},         {"ABC", "ABC1", NUMBERED_OK},
      {"", "1", NUMBERED_OK},            {"X00000001", "X2", NUMBERED_TOO_WIDE},
      {"E-9999999", "E-10000000", NUMBERED_OK},
  };
  for (const auto& c : cases) {
    int result = 0;
    EXPECT_EQ(next_name(c.name, &result), c.next) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// Zeros before the number are no width here: A009 is taken as A00 and 9, so the next is A0010. A
// step from 1 down to 0 is refused, as is a name without digits at its end. A result over 31
// characters is shortened in the head, not in the number: the 33-character name becomes 27
// characters of head and 1235.
TEST(PartName, StepsKeepTheLeadingZerosInTheHead) {
  const struct {
    const char* name;
    int step;
    int result;
    const char* next;
  } cases[] = {
      {"A009", 1, 1, "A0010"}, {"A19", 1, 1, "A20"},  {"CORE", 1, 0, ""}, {"A1", -1, 0, ""},
      {"A10", -1, 1, "A9"},    {"7", 1, 1, "8"},      {"", 1, 0, ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0124"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01235"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZab01234", 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZa1235"},
  };
  for (const auto& c : cases) {
    // Starting empty, the refused rows hold whether the call clears the buffer or leaves it alone.
    char next[64] = "";
    EXPECT_EQ(step_part_name(c.name, c.step, next, sizeof next), c.result) << c.name;
    EXPECT_STREQ(next, c.next) << c.name;
  }
}

// ---- name characters ------------------------------------------------------

TEST(NameCharacters, LettersDigitsAndThreeMarksOnly) {
  // A blank trips both checks, a slash only the first. An empty name passes the character check,
  // so emptiness needs a test of its own.
  const struct {
    std::string name;
    int allowed;
    int blank;
  } cases[] = {
      {"E-09_a.1", 1, 0},
      {"E 09", 0, 1},
      {"E/09", 0, 0},
      {"E\xb5\xe7", 0, 0},  // a Chinese character's bytes
      {"", 1, 0},
      {"e+1", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_chars_allowed(c.name.c_str()), c.allowed) << c.name;
    EXPECT_EQ(name_has_blank(c.name.c_str()), c.blank) << c.name;
  }
}

TEST(NameLimits, ANameFitsTheHostTheStateRecordAndTheRelease) {
  EXPECT_LE(ELECINFO_NAME_MAX, ELECINFO_HOST_NAME_MAX);
  // The buffer size counts the terminator, hence one less for the characters.
  EXPECT_LE(ELECINFO_NAME_MAX, ELECINFO_STATE_NAME_BUFSIZE - 1);
  EXPECT_LE(ELECINFO_NAME_MAX, ELECINFO_RELEASE_NAME_MAX);
}

// ---- sections and splicing -----------------------------------------------

std::vector<std::string> sections_of(const char* name, char separator) {
  name_sections s;
  EXPECT_EQ(split_name_sections(name, separator, &s), 1) << name;
  return std::vector<std::string>(s.section, s.section + s.count);
}

// A separator closes a section: A-B- has two sections and no empty third, while -A starts with an
// empty one. An empty name has none and is still accepted.
TEST(NameSections, CutAtEverySeparatorKeepingEmptyOnesBeforeIt) {
  using V = std::vector<std::string>;
  EXPECT_EQ(sections_of("B-07-X1", '-'), (V{"B", "07", "X1"}));
  EXPECT_EQ(sections_of("A-B-", '-'), (V{"A", "B"}));
  EXPECT_EQ(sections_of("-A", '-'), (V{"", "A"}));
  EXPECT_EQ(sections_of("A--B", '-'), (V{"A", "", "B"}));
  EXPECT_EQ(sections_of("AB", '-'), (V{"AB"}));
  EXPECT_EQ(sections_of("", '-'), (V{}));
  // At most eight sections are kept; the ninth and tenth are left out and the call still returns
  // 1.
  EXPECT_EQ(sections_of("1_2_3_4_5_6_7_8_9_10", '_'), (V{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(NameSections, ASectionLongerThanItsFieldRefusesTheWhole) {
  std::string name = std::string(130, 'A') + "-B";
  name_sections s;
  EXPECT_EQ(split_name_sections(name.c_str(), '-', &s), 0);
  EXPECT_EQ(s.count, 0);
}

struct SpliceCase {
  const char* what;
  const char* old_name;
  std::vector<int> take;  // 1-based sections ticked
  int all;
  // For head and tail, nullptr means that nothing is added on that side.
  const char* head;
  const char* tail;
  int result;
  std::string name;
  // The 1-based number of the ticked section the name lacks, 0 when there is none.
  int missing;
};

// Sections 1 and 3 of B-07-X1 join to B-X1, and the head N goes in front without a separator:
// NB-X1. The empty sections fit one rule, a separator only after text already there: -A gives A,
// while A--C keeps both of its separators.
TEST(Splice, JoinsTheTickedSectionsThenHeadAndTail) {
  const std::vector<SpliceCase> cases = {
      {"sections 1 and 3 with a head", "B-07-X1", {1, 3}, 0, "N", nullptr, SPLICE_OK, "NB-X1", 0},
      {"tail without separator", "B-07-X1", {2}, 0, nullptr, "R", SPLICE_OK, "07R", 0},
      {"whole old name framed", "B-07-X1", {}, 1, "H", "T", SPLICE_OK, "HB-07-X1T", 0},
      {"empty first section adds no separator", "-A", {1, 2}, 0, nullptr, nullptr, SPLICE_OK, "A", 0},
      {"empty middle section keeps both separators", "A--C", {1, 2, 3}, 0, nullptr, nullptr, SPLICE_OK, "A--C", 0},
      {"a ticked section the name lacks", "A-B", {1, 3}, 0, nullptr, nullptr, SPLICE_MISSING_SECTION, "", 3},
      {"nothing ticked", "A-B", {}, 0, "H", nullptr, SPLICE_OK, "H", 0},
  };
  for (const SpliceCase& c : cases) {
    name_sections s;
    ASSERT_EQ(split_name_sections(c.old_name, '-', &s), 1);
    splice_rule rule = {};
    rule.all_sections = c.all;
    rule.separator = '-';
    rule.head = c.head;
    rule.tail = c.tail;
    for (int t : c.take) rule.take[t - 1] = 1;
    char out[128];
    // Starts at -1 so that an expected 0 proves the call has set it.
    int missing = -1;
    EXPECT_EQ(build_spliced_name(c.old_name, &s, &rule, out, sizeof out, &missing), c.result) << c.what;
    EXPECT_EQ(std::string(out), c.name) << c.what;
    EXPECT_EQ(missing, c.missing) << c.what;
  }
}

TEST(Splice, TheJoiningSeparatorIsTheRulesNotTheCuttingOne) {
  name_sections s;
  ASSERT_EQ(split_name_sections("A-B", '-', &s), 1);
  splice_rule rule = {};
  rule.separator = '_';
  rule.take[0] = rule.take[1] = 1;
  char out[16];
  int missing = 0;
  EXPECT_EQ(build_spliced_name("A-B", &s, &rule, out, sizeof out, &missing), SPLICE_OK);
  EXPECT_STREQ(out, "A_B");
  // A_B needs four bytes with its terminator, so a size of three is refused.
  EXPECT_EQ(build_spliced_name("A-B", &s, &rule, out, 3, &missing), SPLICE_NO_ROOM);
  EXPECT_STREQ(out, "");
}

// ---- one name on two layers -------------------------------------------------

TEST(NameOnTwoLayers, FindsTheFirstPairBeyondAnyFixedCount) {
  std::vector<std::string> names;
  std::vector<int> layers;
  for (int i = 0; i < 400; ++i) {
    names.push_back("E" + std::to_string(i));
    layers.push_back(1);
  }
  names.push_back("E5");  // the same name as row 5, on another layer
  layers.push_back(2);
  // The pointers are taken only after names has stopped growing, since a later push_back could
  // move the strings and leave them dangling.
  std::vector<const char*> rows;
  for (const std::string& n : names) rows.push_back(n.c_str());
  int first = -1, second = -1;
  ASSERT_EQ(find_name_on_two_layers(rows.data(), layers.data(), (int)rows.size(), &first, &second), 1);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 400);

  // The same name twice on layer 3 is no clash; the layers must differ.
  const char* same_layer[] = {"A", "A", "B"};
  int one_layer[] = {3, 3, 4};
  EXPECT_EQ(find_name_on_two_layers(same_layer, one_layer, 3, &first, &second), 0);
  // Case counts: a and A are two names.
  const char* cases_differ[] = {"a", "A"};
  int two_layers[] = {1, 2};
  EXPECT_EQ(find_name_on_two_layers(cases_differ, two_layers, 2, &first, &second), 0);
}

// ---- box sizes in any order ---------------------------------------------------

TEST(ShapeCheck, SizesMatchInAnyOrderWithinTheTolerance) {
  // Each size needs a partner of its own: 10, 10, 30 leaves the 20 without one. A difference of
  // 0.02 still matches, 0.03 does not.
  const double a[3] = {10, 20, 30};
  const struct {
    double b[3];
    int match;
  } cases[] = {
      {{30.015, 10.01, 20}, 1},
      {{10, 20, 30.03}, 0},
      {{10, 20, 30.02}, 1},
      {{20, 30, 10}, 1},
      {{10, 10, 30}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sizes_match_any_order(a, c.b, 0.02), c.match) << c.b[0] << " " << c.b[1] << " " << c.b[2];
}

}  // namespace
