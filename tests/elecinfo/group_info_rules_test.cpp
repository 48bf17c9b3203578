// Unit tables of the electrode group rules: the next group name after an
// apply, the lines of the name note and its place beside the strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "group_info.h"

namespace {

TEST(GroupInfo, NextNameCountsLettersAndDigits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"E9", "E10"},   {"E009", "E10"}, {"G-A", "G-B"},  {"G-Z", "G-Z"},
      {"G-", "G-_1"},  {"123", "124"},  {"", "_1"},      {"AB-Y", "AB-Z"},
      {"X1234567890123456789", "X1234567890123456790"},  // the last 15 digits count
  };
  for (const auto& c : cases) {
    char out[64];
    ASSERT_EQ(next_group_name(c.first.c_str(), out, sizeof out), 1) << c.first;
    EXPECT_EQ(std::string(out), c.second) << c.first;
  }
  char small[4];
  EXPECT_EQ(next_group_name("E999", small, sizeof small), 0);
  EXPECT_EQ(std::string(small), "");
}

struct LinesCase {
  const char* what;
  int rough, middle, finish;
  int add_counts, add_gaps;
  std::vector<std::string> lines;
};

TEST(GroupInfo, NoteLinesLeaveOutEmptyStagesAndLines) {
  const std::vector<LinesCase> cases = {
      {"all stages, both lines", 2, 1, 3, 1, 1, {"G1", "R2+M1+F3", "R0.25M0.1F0.05"}},
      {"no middle electrodes", 2, 0, 3, 1, 1, {"G1", "R2+F3", "R0.25F0.05"}},
      {"no rough: the count line starts with +", 0, 1, 3, 1, 0, {"G1", "+M1+F3"}},
      {"toggles off: the name alone", 2, 1, 3, 0, 0, {"G1"}},
      {"all counts zero: the name alone", 0, 0, 0, 1, 1, {"G1"}},
  };
  for (const auto& c : cases) {
    const group_note_stage stages[3] = {{"R", c.rough, 0.25}, {"M", c.middle, 0.1}, {"F", c.finish, 0.05}};
    char lines[3][256];
    int k = group_note_lines("G1", stages, c.add_counts, c.add_gaps, lines);
    ASSERT_EQ(k, (int)c.lines.size()) << c.what;
    for (int i = 0; i < k; ++i) EXPECT_EQ(std::string(lines[i]), c.lines[i]) << c.what;
  }
}

TEST(GroupInfo, NoteStandsBesideTheStrip) {
  const double min[3] = {10, 0, -5}, max[3] = {50, 20, 15};
  double at[3];
  group_note_origin(min, max, 5.0, 0.7, 10, 1, 0, 0, at);  // a 10-byte name on the left
  EXPECT_DOUBLE_EQ(at[0], 10 - 17.5 - 20);
  EXPECT_DOUBLE_EQ(at[1], 10);
  EXPECT_DOUBLE_EQ(at[2], -5);
  group_note_origin(min, max, 5.0, 0.7, 10, 3, 1, 1, at);  // lettering of three lines on the right
  EXPECT_DOUBLE_EQ(at[0], 50 + 17.5 + 20);
  EXPECT_DOUBLE_EQ(at[1], 10 + 2 * 1.3 * 5.0 / 2);
}

}  // namespace
