// The spark module's default spark sets come through the electrode family's
// reader of config.def (its keys and messages), and their texts become gaps
// and counts only within range: a count of 2^32 or a gap of 1e308 is said
// and read as 0, never converted blindly.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "kxtest.hpp"
#include "spark_gap_module.h"

namespace fs = std::filesystem;

namespace {

// Each test works on a private copy of the conf folder: SetUp copies it and opens a fresh session
// on it, the helpers rewrite single lines of the copied config.def, and the reader is then called
// and its numbers, return value and messages are checked. An edit has to follow SetUp, because the
// copy overwrites it.
struct DefaultSet : ::testing::Test {
  kxtest::TempDir conf;
  void SetUp() override {
    fs::copy(kxtest::source_dir() + "/conf", conf.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kxtest::fresh_session("insert.prt", conf.path);
  }
  // The captured line start is put back by $1, so neighbouring lines stay apart. The key is used
  // as a pattern and the value as replacement text, so a $ in the value would be special. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void set_value(const std::string& key, const std::string& value) {
    std::string text = kxtest::read_file(conf.path + "/config.def");
    std::regex line("(^|\n)" + key + "[^\n]*");
    ASSERT_TRUE(std::regex_search(text, line)) << key;
    text = std::regex_replace(text, line, "$1" + key + " " + value);
    kxtest::write_file(conf.path + "/config.def", text);
  }
  void remove_key(const std::string& key) {
    std::string text = kxtest::read_file(conf.path + "/config.def");
    text = std::regex_replace(text, std::regex("(^|\n)" + key + "[^\n]*"), "$1");
    kxtest::write_file(conf.path + "/config.def", text);
  }
  std::string messages() { return kx::session().transcript.text_of("message"); }
};

TEST_F(DefaultSet, SetsOneToFourReadTheirOwnKeys) {
  spark_default_set set{};
  ASSERT_EQ(read_spark_default_set(1, &set), 1) << messages();
  // The expected numbers are those of the conf folder in the source tree, so editing the sets
  // there means editing them here. Gaps keep their minus sign.
  EXPECT_DOUBLE_EQ(set.gap[0], -0.2);
  EXPECT_DOUBLE_EQ(set.gap[1], -0.1);
  EXPECT_DOUBLE_EQ(set.gap[2], -0.05);
  EXPECT_EQ(set.count[0], 1);
  EXPECT_EQ(set.count[1], 0);
  EXPECT_EQ(set.count[2], 1);
  ASSERT_EQ(read_spark_default_set(2, &set), 1);
  EXPECT_DOUBLE_EQ(set.gap[0], -0.25);
  EXPECT_DOUBLE_EQ(set.gap[2], -0.07);
  EXPECT_EQ(read_spark_default_set(5, &set), 0);
  EXPECT_EQ(read_spark_default_set(0, &set), 0);
  EXPECT_EQ(messages(), "") << "a set outside 1..4 is refused without a message";
}

// 2^32 cut to 32 bits would also give 0, so only the expected message tells a checked conversion
// from a blind one. 2147483648 is one more than a 32-bit int holds.
TEST_F(DefaultSet, NumbersOutOfRangeAreSaidAndReadAsZero) {
  // key, value, field checked (0..2 gaps, 3..5 counts), expected, message
  struct Case {
    const char* key;
    const char* value;
    int field;
    double expected;
    bool message;
  };
  const Case cases[] = {
      {"elec_rough_number:", "4294967296", 3, 0, true},
      {"elec_finish_number:", "2147483648", 5, 0, true},
      {"elec_middle_number:", "-1", 4, 0, true},
      {"elec_rough_space:", "1e308", 0, 0, true},
      {"elec_finish_space:", "-0.3", 2, -0.3, false},
      {"elec_rough_number:", "3", 3, 3, false},
      {"elec_rough_space:", "EOF", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    // Restores config.def and starts a new session for each case; otherwise an earlier bad value
    // or its message would spoil the cases that expect none.
    SetUp();
    set_value(c.key, c.value);
    spark_default_set set{};
    ASSERT_EQ(read_spark_default_set(1, &set), 1) << messages();
    // Fields 3 to 5 map to count[0] to count[2].
    double got = c.field < 3 ? set.gap[c.field] : set.count[c.field - 3];
    EXPECT_DOUBLE_EQ(got, c.expected);
    EXPECT_EQ(messages().find("的数值超出范围") != std::string::npos, c.message) << messages();
  }
}

// A missing key fails the whole read with 0, unlike an out-of-range number, which is replaced by 0
// while the read still returns 1.
TEST_F(DefaultSet, AMissingKeyGivesTheReadersMessage) {
  remove_key("elec_finish_space:");
  spark_default_set set{};
  EXPECT_EQ(read_spark_default_set(1, &set), 0);
  EXPECT_NE(messages(), "") << "the reader's own catalogue message";
  SetUp();
  remove_key("elec_middle_number:");
  EXPECT_EQ(read_spark_default_set(1, &set), 0);
  EXPECT_NE(messages().find("elec_middle_number:"), std::string::npos) << messages();
}

}  // namespace
