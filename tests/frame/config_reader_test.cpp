// The configuration readers: words, separators, the end word, limits of the
// values, the number at the front of a value, and the messages built from
// catalogue texts.
#include <cmath>
#include <cstdlib>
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
// A value that is no finite number, refused with the file, the key and the value.
std::string not_a_number(const std::string& k, const std::string& value) {
  return "read_config_value_10 " + kPath + " read_config_value_11 " + k + " " + value + " read_config_value_14";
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
      {"letters only are refused", "k: abc\n", "k:", 0, -7, not_a_number("k:", "abc")},
      {"nan is refused", "k: nan\n", "k:", 0, -7, not_a_number("k:", "nan")},
      {"inf is refused", "k: -inf\n", "k:", 0, -7, not_a_number("k:", "-inf")},
      {"a number too large to hold is refused", "k: 1e999\n", "k:", 0, -7, not_a_number("k:", "1e999")},
      {"an empty value takes no next key for a number", "k:\nj: 4\n", "k:", 0, -7, not_a_number("k:", "j:")},
      {"1e308 is a number (ranges are the callers')", "k: 1e308\n", "k:", 1, 1e308, ""},
      {"sign and exponent", "k: -1.5e2x\n", "k:", 1, -150.0, ""},
      {"an exponent without digits is not taken", "k: 2e,\n", "k:", 1, 2.0, ""},
      {"a point first", "k: .5\n", "k:", 1, 0.5, ""},
      {"no blank skipping inside the word: a tab is no number", "k:\t5\n", "k:", 0, -7, not_a_number("k:", "\t5")},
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

// A file with a line past the reader's limit or a byte that is no character
// of code page 936 is refused whole, named with its line, once a run; the
// next file that is sound is read again.
TEST_F(ConfigReader, DamagedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  const std::string refused = "read_config_value_10 " + kPath + " read_config_value_16 ";
  const Case cases[] = {
      {"a line of 200,000 characters", "a: 1\n" + std::string(200000, 'x') + "\nk: 5\n", refused + "2 read_config_value_18"},
      {"a lead byte without its trail byte", "a: 1\nb: 2\nk: \xB0\n", refused + "3 read_config_value_17"},
      {"a byte 0xFF", "k: 5 \xFF\n", refused + "1 read_config_value_17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file);
    double v = -7;
    char text[FRAME_TEXT_BUFSIZE] = "old";
    EXPECT_EQ(read_config_value("k:", &v, kPath.c_str()), 0);
    EXPECT_EQ(shown(), c.message);
    clear_shown();
    EXPECT_EQ(read_config_value_char("k:", text, kPath.c_str()), 0);
    EXPECT_EQ(shown(), "") << "told once";
    EXPECT_EQ(v, -7);
    EXPECT_STREQ(text, "old");
  }
  put("k: \xB5\xE7 5\n" + std::string(4096, 'y') + "\n");   // a whole character and a line at the limit
  char text[FRAME_TEXT_BUFSIZE];
  EXPECT_EQ(read_config_value_char("k:", text, kPath.c_str()), 1);
  EXPECT_STREQ(text, "\xB5\xE7");
  EXPECT_EQ(shown(), "");
}

// The strict readers: a value outside the range is refused with the file,
// the key, the value and the range, and the caller's value stays.
TEST_F(ConfigReader, StrictRangesRefuseWithoutADefault) {
  struct Case {
    const char* what;
    std::string file;
    int result;
    int value;
    std::string message;
  };
  const std::string out = "read_config_value_10 " + kPath + " read_config_value_11 k: ";
  const Case cases[] = {
      {"inside", "k: 4\n", 1, 4, ""},
      {"the low end", "k: 1\n", 1, 1, ""},
      {"rounded to the nearest", "k: 3.6\n", 1, 4, ""},
      {"zero below a range from 1", "k: 0\n", 0, -7, out + "0 read_config_value_12 1 ~ 10 read_config_value_15"},
      {"minus one", "k: -1\n", 0, -7, out + "-1 read_config_value_12 1 ~ 10 read_config_value_15"},
      {"1e308", "k: 1e308\n", 0, -7, out + "1e+308 read_config_value_12 1 ~ 10 read_config_value_15"},
      {"above the range", "k: 11\n", 0, -7, out + "11 read_config_value_12 1 ~ 10 read_config_value_15"},
      {"nan", "k: nan\n", 0, -7, not_a_number("k:", "nan")},
      {"the end word stands for nothing", "k: EOF\n", 0, -7, not_a_number("k:", "EOF")},
      {"missing", "j: 1\n", 0, -7, key_missing("k:")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file);
    int v = -7;
    EXPECT_EQ(MY_read_config_int_strict("k:", &v, kPath.c_str(), 1, 10), c.result);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(shown(), c.message);
  }
}

// Hostile values against each reader, judged by the key's range alone: a
// value that is no finite number is never taken; a ranged reader takes a
// number only inside its range and otherwise names the default it goes on
// with; a value refused with nothing to stand in is a failure of the run
// (listed, counted), so that the run's end does not say "done", while a
// value the default replaces, said, leaves the run sound.
TEST_F(ConfigReader, HostileValuesAgainstTheKeysRange) {
  enum Reader { plain, ranged, strict };
  struct Case {
    const char* value;   // as written after the key
    double number;       // what it reads as, when it is a finite number
    bool finite;
  };
  const Case values[] = {{"nan", 0, false}, {"inf", 0, false}, {"1e308", 1e308, true}, {"", 0, false},
                         {"-1", -1, true},  {"0", 0, true},    {"abc", 0, false}};
  const double lo = 1, hi = 100, fallback = 7;
  for (Reader reader : {plain, ranged, strict}) {
    for (const Case& c : values) {
      SCOPED_TRACE(std::string(reader == plain ? "plain " : reader == ranged ? "ranged " : "strict ") + "'" +
                   c.value + "'");
      put(std::string("k: ") + c.value + "\nj: 5\n");   // an empty value meets the next key
      const int failures_before = MY_reported_call_failures();
      double v = -7;
      int result = reader == plain    ? read_config_value("k:", &v, kPath.c_str())
                   : reader == ranged ? MY_read_config_value_in("k:", &v, kPath.c_str(), lo, hi, fallback)
                                      : MY_read_config_value_strict("k:", &v, kPath.c_str(), lo, hi);
      const bool in_range = c.finite && c.number >= lo && c.number <= hi;
      const bool taken = reader == plain ? c.finite : in_range;
      const bool defaulted = reader == ranged && !in_range;
      EXPECT_EQ(result, taken || defaulted ? 1 : 0);
      EXPECT_EQ(v, taken ? c.number : defaulted ? fallback : -7);
      const std::string box = shown();
      EXPECT_EQ(box.empty(), taken);
      if (!taken) EXPECT_NE(box.find(" k: "), std::string::npos) << box;   // the key is named
      EXPECT_EQ(box.find("read_config_value_13") != std::string::npos, defaulted) << box;
      const bool lost = !taken && !defaulted;
      EXPECT_EQ(MY_reported_call_failures() - failures_before, lost ? 1 : 0);
      if (lost) EXPECT_NE(listing().find("k:"), std::string::npos) << listing();
      clear_shown();
      MY_show_run_end("done", failures_before);
      ASSERT_EQ(messages().size(), 1u);
      if (lost)
        EXPECT_NE(messages()[0].find("配置文件的数值不能使用"), std::string::npos) << messages()[0];
      else
        EXPECT_EQ(messages()[0], "done");
    }
  }
}

// A switch a missing key turns off: any number but 0 is on; a value that is
// no number is said with the default it goes on with (off), and the run
// stays sound (no failure counted), since off is what a missing key means.
TEST_F(ConfigReader, QuietSwitchIsOffWhenMissingAndSaysAValueThatIsNoNumber) {
  struct Case {
    const char* what;
    std::string file;
    int on;
    std::string box;   // "default": the range message naming the default 0
  };
  const std::string named = "default";
  const Case cases[] = {
      {"on", "k: 1\n", 1, ""},
      {"any number but 0 is on", "k: -1\n", 1, ""},
      {"off", "k: 0\n", 0, ""},
      {"missing key", "j: 1\n", 0, ""},
      {"missing file: the text reader's message", "<none>", 0,
       "read_config_value_char_01 " + kPath + " read_config_value_char_02"},
      {"nan", "k: nan\n", 0, named},
      {"inf", "k: inf\n", 0, named},
      {"1e308", "k: 1e308\n", 0, named},
      {"a word", "k: yes\n", 0, named},
      {"empty: the next key is no number", "k:\nj: 5\n", 0, named},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file);
    const int failures_before = MY_reported_call_failures();
    EXPECT_EQ(MY_read_config_switch_quiet("k:", kPath.c_str()), c.on);
    const std::string box = shown();
    if (c.box == named) {
      EXPECT_NE(box.find(" k: "), std::string::npos) << box;
      EXPECT_NE(box.find("read_config_value_13 0"), std::string::npos) << box;
    } else {
      EXPECT_EQ(box, c.box);
    }
    EXPECT_EQ(MY_reported_call_failures(), failures_before);
  }
}

// A code (a kind, a colour, a mode) is one of a few whole numbers: any other
// value, a fraction among them, is said by file, key and value with the
// default it goes on with; the run stays sound, since the default is what
// the setting means then.
TEST_F(ConfigReader, CodeTakesOnlyAWholeNumberOfItsSet) {
  struct Case {
    const char* what;
    std::string file;
    int result, value;
    const char* shown_value;   // nullptr: no message
  };
  const Case cases[] = {
      {"a code", "k: 2\n", 1, 2, nullptr},
      {"the low end", "k: 0\n", 1, 0, nullptr},
      {"the high end", "k: 3\n", 1, 3, nullptr},
      {"written as a real", "k: 2.0\n", 1, 2, nullptr},
      {"a fraction is no code", "k: 1.5\n", 1, 9, "1.5"},
      {"just below a code", "k: 2.999999\n", 1, 9, "2.999999"},
      {"above the set", "k: 4\n", 1, 9, "4"},
      {"below the set", "k: -1\n", 1, 9, "-1"},
      {"1e308", "k: 1e308\n", 1, 9, "1e+308"},
      {"nan", "k: nan\n", 1, 9, "nan"},
      {"a word", "k: blue\n", 1, 9, "blue"},
      {"the end word keeps the value", "k: 2,EOF\n", 1, 2, nullptr},
      {"EOF alone keeps the value", "k: EOF\n", 1, -7, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file);
    const int failures_before = MY_reported_call_failures();
    int v = -7;
    EXPECT_EQ(MY_read_config_code("k:", &v, kPath.c_str(), 0, 3, 9), c.result);
    EXPECT_EQ(v, c.value);
    const std::string box = shown();
    if (c.shown_value)
      EXPECT_EQ(box, "read_config_value_10 " + kPath + " read_config_value_11 k: " + c.shown_value +
                         " read_config_value_12 0 ~ 3 read_config_value_13 9");
    else
      EXPECT_EQ(box, "");
    EXPECT_EQ(MY_reported_call_failures(), failures_before);
    clear_shown();
  }
  put("j: 1\n");   // a missing key is the plain reader's: said, value kept
  int v = -7;
  EXPECT_EQ(MY_read_config_code("k:", &v, kPath.c_str(), 0, 3, 9), 0);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(shown(), key_missing("k:"));
}

// The settings read as codes of a set with nothing to stand in (a ratio mode,
// a desk switch, the decimals of a sheet) and the switches that are on for
// any number: hostile values judged by the set alone. A code is taken only
// as a whole number inside its set; anything else is refused, named with
// file, key, value and set, and counted as the run's failure. A non-zero
// switch takes every finite number by its whole part.
TEST_F(ConfigReader, CodesAndSwitchesOfTheShippedKeys) {
  struct Key {
    const char* key;
    int lo, hi;   // lo > hi: a switch on for any non-zero whole part
  };
  const Key keys[] = {{"require_prog_mach_time_ratio:", 0, 2}, {"require_part_kl_run_exe:", 0, 1},
                      {"require_total_elec:", 0, 1},           {"edm_number_decimals:", 0, 6},
                      {"xd_angle_dim_decimals:", 0, 6},        {"require_split_solid_back_delete:", 1, 0},
                      {"kl_sheet_orientation:", 1, 0},         {"require_sequence:", 1, 0}};
  for (const Key& k : keys) {
    const bool nonzero = k.lo > k.hi;
    const std::string lo = std::to_string(k.lo), hi = std::to_string(k.hi);
    const std::string values[] = {"nan", "inf", "1e308", "", "-1", "0", "0.9", "2.5",
                                  lo,    hi,    std::to_string(k.lo - 1), std::to_string(k.hi + 1)};
    for (const std::string& word : values) {
      SCOPED_TRACE(std::string(k.key) + " '" + word + "'");
      put(std::string(k.key) + " " + word + "\nj: 5\n");   // an empty value meets the next key
      const int failures_before = MY_reported_call_failures();
      char* end = nullptr;
      const double number = std::strtod(word.c_str(), &end);
      const bool finite = !word.empty() && *end == '\0' && std::isfinite(number);
      int v = -7;
      int result = nonzero ? MY_read_config_nonzero(k.key, &v, kPath.c_str())
                           : MY_read_config_code_strict(k.key, &v, kPath.c_str(), k.lo, k.hi);
      const bool taken = nonzero ? finite
                                 : finite && number == std::floor(number) && number >= k.lo && number <= k.hi;
      EXPECT_EQ(result, taken ? 1 : 0);
      const int expected = !taken ? -7 : nonzero ? (std::fabs(number) >= 1.0 ? 1 : 0) : static_cast<int>(number);
      EXPECT_EQ(v, expected);
      const std::string box = shown();
      EXPECT_EQ(box.empty(), taken) << box;
      if (!taken) {
        EXPECT_NE(box.find(kPath), std::string::npos) << box;
        EXPECT_NE(box.find(std::string(" ") + k.key + " "), std::string::npos) << box;
        // a number outside the set names the set it had to be in
        if (finite) EXPECT_NE(box.find(" " + lo + " ~ " + hi + " "), std::string::npos) << box;
      }
      EXPECT_EQ(MY_reported_call_failures() - failures_before, taken ? 0 : 1);
      clear_shown();
    }
  }
  // the end word: a code has nothing to stand in and is refused; a switch
  // keeps the caller's value
  put("k: EOF\n");
  int v = -7;
  EXPECT_EQ(MY_read_config_code_strict("k:", &v, kPath.c_str(), 0, 1), 0);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(shown(), not_a_number("k:", "EOF"));
  clear_shown();
  EXPECT_EQ(MY_read_config_nonzero("k:", &v, kPath.c_str()), 1);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(shown(), "");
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
