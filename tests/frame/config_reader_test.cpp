// The configuration readers: words, separators, the end word, limits of the
// values, the number at the front of a value, and the messages built from
// catalogue texts.
#include <fstream>

#include "frame_fixture.hpp"
#include "my_func.h"

namespace {

const std::string kPath = "D:\\kx_conf\\test.def";

// What the number reader shows (the test catalogue's texts are the key names).
std::string open_failed() { return "read_config_value_01 " + kPath + " read_config_value_02"; }
std::string key_missing(const std::string& k) {
  return "read_config_value_03 " + kPath + " read_config_value_04 " + k + " read_config_value_05 " + k +
         " read_config_value_06";
}
std::string value_missing(const std::string& k) {
  return "read_config_value_07 " + kPath + " read_config_value_08 " + k + " read_config_value_09";
}
std::string char_key_missing(const std::string& k) {
  return "read_config_value_char_03 " + kPath + " read_config_value_char_04 " + k + " read_config_value_char_05";
}
std::string char_value_missing(const std::string& k) {
  return "read_config_value_char_06 " + kPath + " read_config_value_char_07 " + k + " read_config_value_char_08 " +
         k + " read_config_value_char_09";
}

struct NumberCase {
  const char* what;
  std::string file;   // "<none>": no file
  std::string key;
  int result;
  double value;       // the caller's value afterwards (starts at -7)
  std::string message;
};

struct ConfigReader : frametest::FrameTest {
  void put(const std::string& content) {
    std::filesystem::remove(conf_file("test.def"));
    if (content != "<none>") kxtest::write_file(conf_file("test.def"), content);
    clear_shown();
  }
  std::string shown() const {
    auto m = messages();
    return m.empty() ? std::string() : (m.size() == 1 ? m[0] : "several boxes");
  }
};

TEST_F(ConfigReader, NumberReader) {
  const std::string w300(300, 'w');
  const NumberCase cases[] = {
      {"value after the colon", "k: 12.5\n", "k:", 1, 12.5, ""},
      {"value written directly after the colon", "k:12.5\n", "k:", 1, 12.5, ""},
      {"last line without line end", "a: 1\nk:12.5", "k:", 0, -7, value_missing("k:")},
      {"separators of every kind before the value", "k: , ,\n\n ,,12.5\n", "k:", 1, 12.5, ""},
      {"units after the number", "k: 12.5mm\n", "k:", 1, 12.5, ""},
      {"letters only give 0", "k: abc\n", "k:", 1, 0.0, ""},
      {"sign and exponent", "k: -1.5e2x\n", "k:", 1, -150.0, ""},
      {"an exponent without digits is not taken", "k: 2e,\n", "k:", 1, 2.0, ""},
      {"a point first", "k: .5\n", "k:", 1, 0.5, ""},
      {"no blank skipping inside the word: a tab is no number", "k:\t5\n", "k:", 1, 0.0, ""},
      {"the end word keeps the caller's value", "k: EOF\n", "k:", 1, -7, ""},
      {"the end word at the very end of the file", "k: EOF", "k:", 1, -7, ""},
      {"a value that begins with the end word", "k: EOFX\n", "k:", 1, -7, ""},
      {"first of two occurrences", "k: 1\nk: 2\n", "k:", 1, 1.0, ""},
      {"a 300-character word before the key", w300 + " k: 4\n", "k:", 1, 4.0, ""},
      {"the same text at the end of a longer word", "xk: 5\n", "k:", 0, -7, key_missing("k:")},
      {"key at the end of the file", "k:", "k:", 0, -7, value_missing("k:")},
      {"key followed by separators only", "k: , \n", "k:", 0, -7, value_missing("k:")},
      {"missing file", "<none>", "k:", 0, -7, open_failed()},
      {"key without colon", "k: 3\n", "k", 0, -7, "标题 k 没有分号, 请报错给岚拓自动化科技!"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file);
    double v = -7;
    EXPECT_EQ(read_config_value(c.key.c_str(), &v, kPath.c_str()), c.result);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_EQ(shown(), c.message);
  }
}

TEST_F(ConfigReader, NumberValueKeepsAt256Characters) {
  // 256 digits are kept, the 257th ends the value; the number is their value.
  put("k: " + std::string(256, '1') + "9\n");
  double v = 0;
  EXPECT_EQ(read_config_value("k:", &v, kPath.c_str()), 1);
  EXPECT_DOUBLE_EQ(v, std::strtod(std::string(256, '1').c_str(), nullptr));
}

struct TextCase {
  const char* what;
  std::string file;
  std::string key;
  int result;
  std::string value;   // the caller's text afterwards (starts "old")
  std::string message;
  std::string quiet_message;
};

TEST_F(ConfigReader, TextReaders) {
  const std::string v300(300, 'v'), v255(255, 'v');
  const TextCase cases[] = {
      {"a word", "k: abc def\n", "k:", 1, "abc", "", ""},
      {"directly after the colon, to the comma", "k:abc,def\n", "k:", 1, "abc", "", ""},
      {"the end word is a text", "k: EOF\n", "k:", 1, "EOF", "", ""},
      {"tabs belong to the word", "k:\tv\n", "k:", 1, "\tv", "", ""},
      {"300 characters are cut to 255", "k: " + v300 + "\n", "k:", 1, v255, "", ""},
      {"255 characters and a line end", "k: " + v255 + "\n", "k:", 1, v255, "", ""},
      {"255 characters at the end of the file", "k: " + v255, "k:", 0, "old", char_value_missing("k:"), ""},
      {"no final line end", "k: abc", "k:", 0, "old", char_value_missing("k:"), ""},
      {"missing key", "a: 1\n", "k:", 0, "old", char_key_missing("k:"), ""},
      {"key at the end of the file", "k:\n", "k:", 0, "old", char_value_missing("k:"), ""},
      {"missing file", "<none>", "k:", 0, "old",
       "read_config_value_char_01 " + kPath + " read_config_value_char_02",
       "read_config_value_char_01 " + kPath + " read_config_value_char_02"},
      {"key without colon", "k: 3\n", "k", 0, "old", "标题 k 没有分号, 请报错给岚拓自动化科技!",
       "标题 k 没有分号, 请报错给岚拓自动化科技!"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    char value[FRAME_TEXT_BUFSIZE];
    put(c.file);
    std::strcpy(value, "old");
    EXPECT_EQ(read_config_value_char(c.key.c_str(), value, kPath.c_str()), c.result);
    EXPECT_EQ(std::string(value), c.value);
    EXPECT_EQ(shown(), c.message);

    put(c.file);
    std::strcpy(value, "old");
    EXPECT_EQ(read_config_value_char_quiet(c.key.c_str(), value, kPath.c_str()), c.result);
    EXPECT_EQ(std::string(value), c.value);
    EXPECT_EQ(shown(), c.quiet_message);
  }
}

// The text of a file is kept between reads, so each read must still see the
// file as it is: rewritten in place with a text of the same length, removed,
// made again.
TEST_F(ConfigReader, EveryReadSeesTheFileAsItIsNow) {
  struct Step {
    const char* what;
    std::string file;   // "<none>": removed
    int result;
    double value;
    std::string message;
  };
  const Step steps[] = {
      {"first read", "k: 1\nj: 5\n", 1, 1.0, ""},
      {"rewritten with the same length", "k: 2\nj: 5\n", 1, 2.0, ""},
      {"removed", "<none>", 0, -7, open_failed()},
      {"made again", "k: 3\n", 1, 3.0, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.file == "<none>") {
      put(s.file);
    } else {
      std::ofstream out(conf_file("test.def"), std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
      out << s.file;
      out.close();
      clear_shown();
    }
    for (int twice = 0; twice < 2; ++twice) {
      clear_shown();
      double v = -7;
      EXPECT_EQ(read_config_value("k:", &v, kPath.c_str()), s.result);
      EXPECT_DOUBLE_EQ(v, s.value);
      EXPECT_EQ(shown(), s.message);
    }
  }
}

TEST_F(ConfigReader, MissingCatalogueTextGivesOnlyTheCatalogueBox) {
  kxtest::write_file(conf_file("lang/my_func.txt"), "read_config_value_01: only one\n");
  put("<none>");
  double v = 3;
  EXPECT_EQ(read_config_value("k:", &v, kPath.c_str()), 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("read_config_value_02:"), std::string::npos) << messages()[0];
  EXPECT_EQ(v, 3);
}

}  // namespace
