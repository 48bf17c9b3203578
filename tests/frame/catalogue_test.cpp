// The message catalogue reader, character by character: separators, whole
// words, the text after the key, the 255-byte limit and the four messages.
#include "frame_fixture.hpp"
#include "my_func.h"

namespace {

// Passed to the reader and also part of the expected messages. The tests write the same file
// through conf_file("lang/cat.txt"), so the two spellings must go on naming one file.
const std::string kPath = "D:\\kx_conf\\lang\\cat.txt";

// One row of the table. The bytes are written as given, so a missing final line end is part of the
// case, and text and message are each compared for one result only.
struct CatalogueCase {
  const char* what;
  std::string file;       // catalogue content (bytes); "<none>": no file
  std::string key;
  int result;
  std::string text;       // on 1
  std::string message;    // the box shown (UTF-8), on 0
};

// Expected when no whole word equals the key. The key k1: is spelled out here, so only rows that
// ask for k1: can use this text.
const std::string kNotFound = "在 " + kPath + " 文件中找不到 k1: 标题,请查看标题否正确!";
// Expected when the key was found but no text closed by a line end follows: "k1: tail" at the end
// of the file gives this box, not " tail".
const std::string kNoText = "在 " + kPath + " 文件中读数据错误,找不到 k1: 的数据,请查看是否有 k1: 的数据!";

std::vector<CatalogueCase> cases() {
  // Lengths on both sides of the limits. In the y256 row the k meets a word that is already full
  // and is dropped, so k1: is never seen whole; after y300 a blank ends the long word first, and
  // k1: matches.
  const std::string x300(300, 'x'), x255(255, 'x'), y256(256, 'y'), y300(300, 'y');
  return {
      {"one blank after the colon stays", "k1: text here\n", "k1:", 1, " text here", ""},
      {"blanks and commas after the colon stay", "k1: a, b ,c\n", "k1:", 1, " a, b ,c", ""},
      {"key ends its line: next non-empty line", "k1:\n\nthe text\n", "k1:", 1, "the text", ""},
      {"text right after the colon", "k1:abc\n", "k1:", 1, "abc", ""},
      {"comma before the key separates", "comment,k1:v\n", "k1:", 1, "v", ""},
      {"first occurrence wins", "k1:first\nk1:second\n", "k1:", 1, "first", ""},
      {"carriage returns of Windows files", "k1: a\r\nk2: b\r\n", "k1:", 1, " a", ""},
      {"300 bytes give their first 255", "k1:" + x300 + "\n", "k1:", 1, x255, ""},
      {"255 bytes and a line end", "k1:" + x255 + "\n", "k1:", 1, x255, ""},
      {"a 300-byte word before the key", y300 + " k1:v\n", "k1:", 1, "v", ""},
      {"a byte meeting a full word is dropped", y256 + "k1:v\n", "k1:", 0, "", kNotFound},
      {"key inside a longer word", "xk1: text\n", "k1:", 0, "", kNotFound},
      {"key matched case-sensitively", "K1: text\n", "k1:", 0, "", kNotFound},
      {"last entry without a final line end", "k0: a\nk1: tail", "k1:", 0, "", kNoText},
      {"255 bytes at the end of the file", "k1:" + x255, "k1:", 0, "", kNoText},
      {"key at the end of the file", "k1:", "k1:", 0, "", kNoText},
      {"key followed by empty lines only", "k1:\n\n\n", "k1:", 0, "", kNoText},
      {"key without colon never opens the file", "<none>", "k1", 0, "", "标题 k1 没有分号, 请报错给岚拓自动化科技!"},
      {"missing catalogue", "<none>", "k1:", 0, "", "找不到 " + kPath + " 语言配置文件,请重新安装!"},
  };
}

struct CatalogueReader : frametest::FrameTest {};

TEST_F(CatalogueReader, ReadsEntriesByTheCharacterRules) {
  for (const CatalogueCase& c : cases()) {
    SCOPED_TRACE(c.what);
    clear_shown();
    std::filesystem::remove(conf_file("lang/cat.txt"));
    if (c.file != "<none>") kxtest::write_file(conf_file("lang/cat.txt"), c.file);
    char text[FRAME_TEXT_BUFSIZE];
    // A known text, so that a refused read can be shown to leave the caller's buffer alone.
    std::strcpy(text, "untouched");
    EXPECT_EQ(read_lang_text(c.key.c_str(), text, kPath.c_str()), c.result);
    if (c.result == 1) {
      EXPECT_EQ(std::string(text), c.text);
      EXPECT_TRUE(messages().empty());
    } else {
      EXPECT_STREQ(text, "untouched");
      // An ASSERT, because the next line indexes the first message; a failure here ends the whole
      // test, not just the row.
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0], c.message);
    }
  }
}

TEST_F(CatalogueReader, ShippedCataloguesHoldEveryKeyTheFrameReads) {
  // The installation's catalogues, code page 936, as the shop gets them.
  kxtest::fresh_session("t.prt", kxtest::source_dir() + "/conf");
  const char* const keys[] = {
      "read_config_value_01:", "read_config_value_02:", "read_config_value_03:", "read_config_value_04:",
      "read_config_value_05:", "read_config_value_06:", "read_config_value_07:", "read_config_value_08:",
      "read_config_value_09:", "read_config_value_char_01:", "read_config_value_char_02:",
      "read_config_value_char_03:", "read_config_value_char_04:", "read_config_value_char_05:",
      "read_config_value_char_06:", "read_config_value_char_07:", "read_config_value_char_08:",
      "read_config_value_char_09:", "restrict_nx_versio_01:", "restrict_nx_versio_02:",
      "MY_check_apple_ug_ve_01:", "MY_check_apple_ug_ve_02:", "MY_check_apple_ug_ve_03:",
      "read_obj_string_att_01:", "read_obj_string_att_02:", "delete_obj_string_att_01:",
      "delete_obj_string_att_02:", "set_obj_int_attr_01:", "set_obj_int_attr_02:", "read_obj_int_att_01:",
      "read_obj_int_att_02:", "delete_obj_int_att_01:", "delete_obj_int_att_02:", "set_obj_string_att_01:",
      "set_obj_string_att_02:", "abs_to_wcsr_01:", "get_wcs_math_csys_dat_01:",
      "MY_select_screen_view_soli_01:", "create_box_01:", "create_box_02:"};
  for (const char* key : keys) {
    // Starts empty, so the check for a non-empty text is well defined even when the read fails.
    char text[FRAME_TEXT_BUFSIZE] = "";
    EXPECT_EQ(read_lang_text(key, text, MY_FUNC_CATALOGUE), 1) << key;
    EXPECT_NE(text[0], '\0') << key;
  }
  // Nothing is cleared inside the loop, so a box shown for any one of the keys fails here.
  EXPECT_TRUE(messages().empty());
}

}  // namespace
