// The tool library's row parser and section reader, the shipped library
// file, and the part's tools read back as records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kx_fault.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "tool_libref.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"

namespace {

std::string messages() { return kx::session().transcript.text_of("message"); }

// A configuration folder with the library catalogue and, when given, a
// library file (UTF-8 text, written in code page 936).
struct LibConf {
  kxtest::TempDir dir;
  explicit LibConf(const std::string& library_utf8 = "") {
    std::filesystem::create_directories(dir.file("lang"));
    for (const char* cat : {"my_func_cam.txt", "my_func.txt"})
      std::filesystem::copy_file(kxtest::source_dir() + "/conf/lang/" + cat, dir.file(std::string("lang/") + cat));
    if (!library_utf8.empty()) kxtest::write_file(dir.file("config_tool_libref.def"), kxtest::gbk(library_utf8));
    kxtest::fresh_session("tools.prt", dir.path);
  }
};

struct RowCase {
  const char* what;
  const char* row;   // UTF-8
  int kind_column;
  int result;
  const char* name;
  const char* kind;  // UTF-8
  double dia, r;
  unsigned tool_number;
  double speed, retract_feed;
  const char* holder;
  const char* descr;  // UTF-8
  const char* message;  // UTF-8 part of the message shown, "" for none
};

TEST(ToolLibrefRow, CellsFillTheFieldsInColumnOrder) {
  const RowCase cases[] = {
      {"with the kind column", "1|d10r0.5|铣刀|10|0.5|1|75|30|2|0|0|6000|0.3|5|3000|2000|2500|2500|8000|5000|BT40|note\n",
       1, 1, "D10R0.5", "铣刀", 10, 0.5, 1, 6000, 5000, "BT40", "note", ""},
      {"without it the diameter follows the name", "7|D6|6|0|3|50|15|2|0|0|6000|0.3|3|1|2|3|4|5|6|HD20|粗\n", 0, 1, "D6",
       "铣刀", 6, 0, 3, 6000, 6, "HD20", "粗", ""},
      {"a drill", "3|dr6|钻头|6|0|8|66|28|2|0|118|1500|0|0|1|1|1|1|1|1|HD20|钻孔", 1, 1, "DR6", "钻头", 6, 0, 8, 1500, 1,
       "HD20", "钻孔", ""},
      {"another kind is a milling cutter", "3|B6|球刀|6|3|8|66|28|2|0|0|1500|0|0|1|1|1|1|1|1|H|", 1, 1, "B6", "铣刀", 6, 3,
       8, 1500, 1, "H", "", ""},
      {"blanks and commas dropped, padding ignored", "2   | d 1,2 |铣刀    | 12   |0    |1 |", 1, 1, "D12", "铣刀", 12, 0,
       1, 0, 0, "", "", ""},
      {"a name of 30 bytes is kept", "1|ABCDEFGHIJKLMNOPQRSTUVWXYZ1234|铣刀|10|", 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
       "铣刀", 10, 0, 0, 0, 0, "", "", ""},
      {"a name of 31 bytes is refused", "1|ABCDEFGHIJKLMNOPQRSTUVWXYZ12345|铣刀|10|", 1, 0, "", "", 0, 0, 0, 0, 0, "", "",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345 刀具名称超过30个字符"},
      {"a Chinese name counts its bytes", "1|刀刀刀刀刀刀刀刀刀刀刀刀刀刀刀刀|铣刀|10|", 1, 0, "", "", 0, 0, 0, 0, 0, "", "",
       "刀具名称超过30个字符"},
      {"an empty name becomes NULL", "4||铣刀|8|0|", 1, 1, "NULL", "铣刀", 8, 0, 0, 0, 0, "", "", "刀具库中序号 4 的刀具没有名称"},
      {"a diameter of 0 is refused", "5|D0|铣刀|0|0|", 1, 0, "", "", 0, 0, 0, 0, 0, "", "", "0 不是有效的刀具直径"},
      {"the header row is no tool",
       "序号| 刀具名称 |刀具类型| 直径 | R角 |刀号|长度|刃长|刃数|侧边斜度|刀尖角度|主轴转速|每刀下刀量|步进距离|", 1, 0, "", "", 0, 0,
       0, 0, 0, "", "", "直径 不是有效的刀具直径"},
      {"a row that ends early leaves zeros", "9|T|3", 0, 1, "T", "铣刀", 3, 0, 0, 0, 0, "", "", ""},
      {"a text that is no number reads 0", "9|T|铣刀|4|x|y|", 1, 1, "T", "铣刀", 4, 0, 0, 0, 0, "", "", ""},
      // sizes, angles, speeds, feeds and depths are never negative nor other
      // than finite numbers: the row is refused with its number and value
      {"a negative speed is refused", "6|D6|铣刀|6|0|3|50|15|2|0|0|-60000|0.3|3|1|2|3|4|5|6|H|", 1, 0, "", "", 0, 0, 0, 0,
       0, "", "", "6 D6 -60000 不是有效的数值"},
      {"a negative flute length is refused", "6|D6|6|0|3|50|-150|2|0|0|6000|0.3|3|1|2|3|4|5|6|H|", 0, 0, "", "", 0, 0,
       0, 0, 0, "", "", "6 D6 -150 不是有效的数值"},
      {"a depth per cut that is no finite number", "6|D6|铣刀|6|0|3|50|15|2|0|0|6000|nan|3|1|2|3|4|5|6|H|", 1, 0, "", "",
       0, 0, 0, 0, 0, "", "", "nan 不是有效的数值"},
      {"a negative diameter is refused", "6|D6|铣刀|-6|0|", 1, 0, "", "", 0, 0, 0, 0, 0, "", "", "-6 不是有效的数值"},
      {"a negative retract feed is refused", "6|D6|铣刀|6|0|3|50|15|2|0|0|6000|0.3|3|1|2|3|4|5|-1|H|", 1, 0, "", "", 0, 0,
       0, 0, 0, "", "", "-1 不是有效的数值"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    LibConf conf;
    tool_libref_rec rec;
    std::string row = kxtest::gbk(c.row);
    ASSERT_EQ(read_tool_libref(row.c_str(), &rec, c.kind_column), c.result);
    std::string shown = messages();
    if (c.message[0]) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    if (!c.result) continue;
    EXPECT_STREQ(rec.tool_name, kxtest::gbk(c.name).c_str());
    EXPECT_STREQ(rec.tool_type, kxtest::gbk(c.kind).c_str());
    EXPECT_DOUBLE_EQ(rec.tool_dia, c.dia);
    EXPECT_DOUBLE_EQ(rec.tool_r, c.r);
    EXPECT_EQ(rec.tool_number, c.tool_number);
    EXPECT_DOUBLE_EQ(rec.speed, c.speed);
    EXPECT_DOUBLE_EQ(rec.retract_feed, c.retract_feed);
    EXPECT_STREQ(rec.holder_name, c.holder);
    EXPECT_STREQ(rec.tool_descr, kxtest::gbk(c.descr).c_str());
    EXPECT_EQ(rec.next, nullptr);
  }
}

TEST(ToolLibrefRow, EveryColumnLandsInItsField) {
  LibConf conf;
  tool_libref_rec rec;
  std::string row = kxtest::gbk("11|A|钻头|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|H|R|extra|\n");
  ASSERT_EQ(read_tool_libref(row.c_str(), &rec, 1), 1);
  EXPECT_EQ(rec.row_no, 11u);
  const double reals[] = {rec.tool_dia,  rec.tool_r,        rec.tool_len,      rec.tool_flute,   rec.taper_angle,
                          rec.tip_angle, rec.speed,         rec.per_cut_depth, rec.step_dis,     rec.approach_feed,
                          rec.engage_feed, rec.first_cut_feed, rec.cut_feed,   rec.traversal_feed, rec.retract_feed};
  const double want[] = {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) EXPECT_DOUBLE_EQ(reals[i], want[i]) << i;
  EXPECT_EQ(rec.tool_number, 3u);
  EXPECT_EQ(rec.flute_number, 6u);
  EXPECT_STREQ(rec.holder_name, "H");
  EXPECT_STREQ(rec.tool_descr, "R");
}

TEST(ToolLibrefRow, LongHolderAndRemarksAreCutAtACharacter) {
  LibConf conf;
  tool_libref_rec rec;
  std::string remarks;
  for (int i = 0; i < 200; ++i) remarks += "注";
  std::string row = kxtest::gbk("1|A|10|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|" + std::string(120, 'H') + "|" + remarks + "|");
  ASSERT_EQ(read_tool_libref(row.c_str(), &rec, 0), 1);
  EXPECT_EQ(std::string(rec.holder_name), std::string(80, 'H'));
  EXPECT_EQ(std::strlen(rec.tool_descr), 258u) << "129 whole characters";
}

const char* const kLibrary =
    "tool_libref_1_name: 粗\n"
    "tool_data_define_start_1:   rest of the key line\n"
    "\n"
    "序号| 刀具名称 |刀具类型| 直径 |\n"
    "1 |D6 |铣刀 |6 |0 |3 |\n"
    "\n"
    "2 |D10|钻头 |10|0 |4 |\n"
    "EOF\n"
    "tool_data_define_start_2:\n"
    "序号| 刀具名称 | 直径 |\n"
    "4 |D4|4|\n"
    "5 |D2|2|\n"
    "6 |d4|4.5|\n"
    "EOF\n"
    "tool_data_define_start_3:\n"
    "序号|名称|刀具类型|直径|\n"
    "1|D6|铣刀|0|\n"
    "EOF\n"
    "tool_data_define_start_4:\n"
    "EOF\n"
    "tool_data_define_start_5:\n"
    "序号|名称|直径|\n"
    "1|D8|8|\n";

std::string names_of(const tool_libref_rec* list) {
  std::string out;
  for (const tool_libref_rec* p = list; p; p = p->next) {
    if (!out.empty()) out += ",";
    out += p->tool_name;
    if (p->next) {
      EXPECT_EQ(p->next->prev, p);
    }
  }
  return out;
}

struct SectionCase {
  const char* what;
  const char* key;
  const char* path;
  int result;
  const char* names;    // the list afterwards
  const char* message;  // UTF-8
};

TEST(ToolLibrefSection, ReadsOneSectionOrKeepsTheOldList) {
  const SectionCase cases[] = {
      {"kind column, blank lines skipped", "tool_data_define_start_1:", TOOL_LIBREF_PATH, 1, "D6,D10", ""},
      {"no kind column; same names in two cases are two tools", "tool_data_define_start_2:", TOOL_LIBREF_PATH, 1,
       "D4,D2,D4", "刀具库中序号 4 与序号 6 的刀具名称相同(D4)"},
      {"a bad row keeps the old list", "tool_data_define_start_3:", TOOL_LIBREF_PATH, 0, "OLD", "不是有效的刀具直径"},
      {"a section without header or rows is empty", "tool_data_define_start_4:", TOOL_LIBREF_PATH, 1, "", ""},
      {"a missing EOF keeps the old list", "tool_data_define_start_5:", TOOL_LIBREF_PATH, 0, "OLD",
       "刀具库段 tool_data_define_start_5: 没有结束标记 EOF"},
      {"a missing key", "tool_data_define_start_6:", TOOL_LIBREF_PATH, 0, "OLD",
       "刀具库文件 D:\\kx_conf\\config_tool_libref.def 中找不到关键字 tool_data_define_start_6:"},
      {"a missing file", "tool_data_define_start_1:", "D:\\kx_conf\\none.def", 0, "OLD",
       "打开刀具库文件 D:\\kx_conf\\none.def 失败"},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    LibConf conf(kLibrary);
    tool_libref_rec* list = static_cast<tool_libref_rec*>(malloc(sizeof(tool_libref_rec)));
    MY_clear_tool_libref_rec(list);
    std::strcpy(list->tool_name, "OLD");
    ASSERT_EQ(MY_read_tool_libref_ne(c.key, &list, c.path), c.result);
    EXPECT_EQ(names_of(list), c.names);
    std::string shown = messages();
    if (c.message[0]) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    MY_free_tool_libref_list(&list);
    EXPECT_EQ(list, nullptr);
  }
}

TEST(ToolLibrefSection, KindAndNumbersOfTheRowsAreKept) {
  LibConf conf(kLibrary);
  tool_libref_rec* list = nullptr;
  ASSERT_EQ(MY_read_tool_libref_ne("tool_data_define_start_1:", &list, TOOL_LIBREF_PATH), 1);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->prev, nullptr);
  EXPECT_STREQ(list->next->tool_type, TOOL_KIND_DRILL);
  EXPECT_EQ(list->next->row_no, 2u);
  EXPECT_EQ(list->next->tool_number, 4u);
  MY_free_tool_libref_list(&list);
}

// A section that lost its "EOF" ends at the next section's key: its rows
// are never read on into the next library, and the missing end is told.
TEST(ToolLibrefSection, TheNextKeyEndsASectionThatLostItsEnd) {
  LibConf conf(
      "tool_data_define_start_1:\n"
      "序号| 刀具名称 | 直径 |\n"
      "1 |D6|6|\n"
      "\n"
      "tool_data_define_start_2:\n"
      "序号| 刀具名称 | 直径 |\n"
      "1 |D2|2|\n"
      "EOF\n");
  tool_libref_rec* list = nullptr;
  EXPECT_EQ(MY_read_tool_libref_ne("tool_data_define_start_1:", &list, TOOL_LIBREF_PATH), 0);
  EXPECT_NE(messages().find("刀具库段 tool_data_define_start_1: 没有结束标记 EOF"), std::string::npos) << messages();
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(MY_read_tool_libref_ne("tool_data_define_start_2:", &list, TOOL_LIBREF_PATH), 1);
  EXPECT_EQ(names_of(list), "D2");
  MY_free_tool_libref_list(&list);
  struct Line {
    const char* text;
    int key;
  } lines[] = {{"tool_data_define_start_2:", 1},   {"  holder_data_define_start_1: rest", 1},
               {"tool_data_define_start_12:", 1},  {"# ... tool_data_define_start_N: 开始", 0},
               {"tool_data_define_start_:", 0},    {"tool_data_define_start_2", 0},
               {"1 |D6 |tool_data_define_start_2x:|", 0}, {"EOF", 0}};
  for (const Line& l : lines) EXPECT_EQ(MY_libref_section_key_line(l.text), l.key) << l.text;
}

TEST(ToolLibrefSection, KeyAsTheFilesLastWordReportsTheMissingEnd) {
  LibConf conf("tool_data_define_start_1:");
  tool_libref_rec* list = nullptr;
  EXPECT_EQ(MY_read_tool_libref_ne("tool_data_define_start_1:", &list, TOOL_LIBREF_PATH), 0);
  EXPECT_NE(messages().find("没有结束标记 EOF"), std::string::npos);
  EXPECT_EQ(list, nullptr);
}

TEST(ToolLibrefShipped, SixNamedLibrariesWithADrill) {
  kxtest::fresh_session();
  int drills = 0;
  for (int n = 1; n <= TOOL_LIBREF_COUNT; ++n) {
    SCOPED_TRACE(n);
    char key[40], name_key[40], name[FRAME_TEXT_BUFSIZE];
    ASSERT_EQ(MY_tool_libref_section_key(n, key, sizeof key), 1);
    std::snprintf(name_key, sizeof name_key, "tool_libref_%d_name:", n);
    ASSERT_EQ(read_config_value_char(name_key, name, TOOL_LIBREF_PATH), 1);
    tool_libref_rec* list = nullptr;
    ASSERT_EQ(MY_read_tool_libref_ne(key, &list, TOOL_LIBREF_PATH), 1);
    ASSERT_NE(list, nullptr);
    for (tool_libref_rec* p = list; p; p = p->next) drills += std::strcmp(p->tool_type, TOOL_KIND_DRILL) == 0;
    MY_free_tool_libref_list(&list);
  }
  EXPECT_EQ(drills, 1);
  EXPECT_EQ(messages(), "");
  char key[40];
  EXPECT_EQ(MY_tool_libref_section_key(7, key, sizeof key), 0);
}

// A tool of the shipped tool template under the part's machine-tool root.
tag_t template_tool(const char* subtype) {
  tag_t setup = NULL_TAG, root = NULL_TAG, tool = NULL_TAG;
  UF_SETUP_ask_setup(&setup);
  UF_SETUP_ask_mct_root(setup, &root);
  EXPECT_EQ(UF_CUTTER_create("kx_tool_template", subtype, &tool), 0) << subtype;
  EXPECT_EQ(UF_NCGROUP_accept_member(root, tool), 0) << subtype;
  return tool;
}

TEST(PartTools, ToolsOfThePartNumberedWithTheirData) {
  tag_t part = kxtest::fresh_session();
  ASSERT_EQ(UF_CAM_init_session(), 0);
  ASSERT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), 0);
  ASSERT_EQ(UF_SETUP_create(part, "kx_tool_template"), 0);
  tag_t d12 = template_tool("D12");
  tag_t r5 = template_tool("R5");
  UF_OBJ_set_name(d12, "D12");
  UF_OBJ_set_name(r5, "R5");
  UF_PARAM_set_int_value(d12, UF_PARAM_TL_NUMBER, 7);
  UF_PARAM_set_double_value(d12, UF_PARAM_TL_TAPER_ANG, 0.5 / 57.29577951308235);
  set_obj_real_attr(d12, "speed", 3500);
  set_obj_real_attr(d12, "cut_feed", 2500);
  set_obj_string_att(d12, "holder_name", "HD32");
  set_obj_string_att(d12, "tool_descr", "rough");
  double d12_dia = 0;
  UF_PARAM_ask_double_value(d12, UF_PARAM_TL_DIAMETER, &d12_dia);

  tool_libref_rec* list = static_cast<tool_libref_rec*>(malloc(sizeof(tool_libref_rec)));
  MY_clear_tool_libref_rec(list);
  ASSERT_EQ(MY_read_current_part_too(&list), 1);
  ASSERT_EQ(names_of(list), "D12,R5") << "the placeholder NONE is left out";
  EXPECT_EQ(list->row_no, 1u);
  EXPECT_EQ(list->next->row_no, 2u);
  EXPECT_EQ(list->tool_number, 7u);
  EXPECT_DOUBLE_EQ(list->tool_dia, d12_dia);
  EXPECT_NEAR(list->taper_angle, 0.5, 1e-9) << "degrees";
  EXPECT_DOUBLE_EQ(list->speed, 3500);
  EXPECT_DOUBLE_EQ(list->cut_feed, 2500);
  EXPECT_DOUBLE_EQ(list->retract_feed, 0) << "a missing attribute reads 0";
  EXPECT_STREQ(list->holder_name, "HD32");
  EXPECT_STREQ(list->tool_descr, "rough");
  EXPECT_STREQ(list->next->holder_name, kxtest::gbk("无刀柄").c_str()) << "the catalogue's no-holder text";
  MY_free_tool_libref_list(&list);
}

// A tool whose every read is there to fail: cutting data, a holder and a
// description, as the tool library manager leaves them.
tag_t part_with_described_tool() {
  tag_t part = kxtest::fresh_session();
  EXPECT_EQ(UF_CAM_init_session(), 0);
  EXPECT_EQ(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), 0);
  EXPECT_EQ(UF_SETUP_create(part, "kx_tool_template"), 0);
  tag_t d12 = template_tool("D12");
  UF_OBJ_set_name(d12, "D12");
  for (const char* title : {"speed", "per_cut_depth", "step_dis", "approach_feed", "engage_feed", "first_cut_feed",
                            "cut_feed", "traversal_feed", "retract_feed"})
    set_obj_real_attr(d12, title, 1200);
  set_obj_string_att(d12, "holder_name", "HD32");
  set_obj_string_att(d12, "tool_descr", "rough");
  return d12;
}

// A read the host fails is no value: a record holding 0 for the tool's
// feed, or the "no holder" text for its holder, would be set into the
// operations built from it. Every read of the tool is failed in turn; the
// calls the reader makes are counted first, so that each case fails a call
// it makes.
TEST(PartTools, AFailedReadOfTheToolGivesNoRecord) {
  for (const char* call : {"UF_ATTR_find_attribute", "UF_ATTR_read_value", "UF_PARAM_ask_double_value",
                           "UF_PARAM_ask_int_value", "UF_OBJ_ask_name"}) {
    tag_t d12 = part_with_described_tool();
    kx_fail_call(call, 0, 9000);
    tool_libref_rec whole;
    ASSERT_EQ(MY_read_tool_data_from_too(d12, &whole), 1) << call;
    EXPECT_DOUBLE_EQ(whole.cut_feed, 1200);
    EXPECT_STREQ(whole.holder_name, "HD32");
    const int calls = kx_fault_calls_seen(call);
    ASSERT_GT(calls, 0) << call;
    for (int nth = 1; nth <= calls; ++nth) {
      kx_clear_faults();
      kx_fail_call(call, nth, 9000);
      tool_libref_rec rec;
      EXPECT_EQ(MY_read_tool_data_from_too(d12, &rec), 0) << call << " call " << nth;
      EXPECT_EQ(kx_fault_calls_seen(call), calls) << call << " call " << nth;
    }
    // the part's list is not made from it either, and stays as it was
    kx_clear_faults();
    kx_fail_call(call, 1, 9000);
    tool_libref_rec* list = nullptr;
    EXPECT_EQ(MY_read_current_part_too(&list), 0) << call;
    EXPECT_EQ(list, nullptr) << call;
  }
}

TEST(PartTools, APartWithoutSetUpKeepsTheList) {
  kxtest::fresh_session();
  tool_libref_rec* list = nullptr;
  EXPECT_EQ(MY_read_current_part_too(&list), 0);
  EXPECT_EQ(list, nullptr);
}

}  // namespace
