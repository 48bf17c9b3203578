// The sheet's tables on a drawing: the check-number list's rows, kinds and
// check sizes, its refusals, the chamfer symbol cell, and the electrode sorts
// by drawn place and chamfer quadrant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "kx_fault.h"
#include "kxtest.hpp"
#include "offsets_rules.h"
#include "sheet_code39.h"
#include "sheet_notes.h"
#include "sheet_builders.h"
#include "sheet_context.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "sheet_list.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_view.h"

// The builders read the library's own sheet context; the tests fill it.
namespace {

struct Note {
  std::string text;
  double x, y;
};

class SheetTables : public ::testing::Test {
 protected:
  kxtest::TempDir conf;
  tag_t part = NULL_TAG, drawing = NULL_TAG;

  void SetUp() override {
    sheet_context_reset(sheet_ctx());
    std::string repo = kxtest::source_dir() + "/conf";
    part = kxtest::fresh_session("tables.prt", conf.path);
    std::string lang = conf.path + "/lang";
    std::string cmd =
        "mkdir -p '" + lang + "' '" + conf.path + "/temp' && cp '" + repo + "/lang/'*.txt '" + lang + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    sheet_tables_reset();
    UF_DRAW_info_t info{};
    info.size_state = UF_DRAW_METRIC_SIZE;
    info.size.metric_size_code = UF_DRAW_A4;
    info.drawing_scale = 1.0;
    info.units = UF_DRAW_METRIC;
    info.projection_angle = UF_DRAW_THIRD_ANGLE_PROJECTION;
    ASSERT_EQ(UF_DRAW_create_drawing("E001", &info, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
  }

  // The list settings of the shipped file with some keys changed.
  void configure(const std::map<std::string, std::string> &changes) {
    std::string shipped = kxtest::read_file(kxtest::source_dir() + "/conf/config_edm_sheet.def");
    std::string out;
    for (const auto &c : changes) out += c.first + " " + c.second + "\n";
    kxtest::write_file(conf.path + "/config_edm_sheet.def", out + shipped);
  }

  std::vector<Note> notes() {
    std::vector<Note> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      int n = 0;
      char **lines = nullptr;
      if (UF_DRF_ask_note_text(o, &n, &lines) != 0) continue;
      double origin[3];
      UF_DRF_ask_note_origin(o, origin, nullptr);
      out.push_back({n > 0 ? kx::cp936_to_utf8(lines[0]) : "", origin[0], origin[1]});
      UF_free_string_array(n, lines);
    }
    return out;
  }
  // The texts of the row whose notes stand at y, left to right.
  std::string row_at(double y) {
    std::vector<Note> row;
    for (const Note &n : notes())
      if (std::fabs(n.y - y) < 1e-6) row.push_back(n);
    std::sort(row.begin(), row.end(), [](const Note &a, const Note &b) { return a.x < b.x; });
    std::string out;
    for (const Note &n : row) out += (out.empty() ? "" : " ") + n.text;
    return out;
  }
  int line_count() {
    int n = 0;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o))
      ++n;
    return n;
  }
  std::string messages() { return kx::session().transcript.text_of("message"); }

  // An electrode record whose solid carries the counts and gaps given.
  elec_edm_record electrode(int dir, const std::vector<std::pair<const char *, double>> &reals,
                            const std::vector<std::pair<const char *, int>> &ints) {
    double origin[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("22"), const_cast<char *>("18"), const_cast<char *>("25")};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, sizes, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    for (const auto &r : reals) EXPECT_EQ(set_obj_real_attr(body, r.first, r.second), 1);
    for (const auto &i : ints) EXPECT_EQ(MY_set_obj_int_attr(body, i.first, i.second), 1);
    elec_edm_record e;
    std::memset(&e, 0, sizeof e);
    e.elec_tag = body;
    e.elec_dir = dir;
    std::strcpy(e.elec_name, "E7");
    const double box_max[3] = {22, 18, 25}, body_min[3] = {1, 1, 10}, body_max[3] = {21, 17, 25};
    for (int i = 0; i < 3; ++i) {
      e.elec_box_max[i] = box_max[i];
      e.elec_body_min[i] = body_min[i];
      e.elec_body_max[i] = body_max[i];
    }
    return e;
  }
};

// Code 39: each character is five bars and four spaces, three of the nine
// wide; start and stop are '*'.
TEST(Code39, PatternsOfTheTable) {
  struct Row { char c; const char *elements; };
  // char  bar/space elements     (as binary modules: 1 bar, 0 space, wide = 2)
  const Row rows[] = {
      {'*', "nwnnwnwnn"},   // 100101101101
      {'0', "nnnwwnwnn"},   // 101001101101
      {'1', "wnnwnnnnw"},   // 110100101011
      {'9', "nnwwnnwnn"},   // 101100101101
      {'A', "wnnnnwnnw"},   // 110101001011
      {'M', "wnwnnnnwn"},   // 110110101001
      {'Z', "nwwnwnnnn"},   // 100110110101
      {'-', "nwnnnnwnw"},   // 100101011011
      {' ', "nwwnnnwnn"},   // 100110101101
      {'%', "nnnwnwnwn"},   // 101001001001
  };
  for (const Row &r : rows) {
    char out[10];
    ASSERT_EQ(sheet_code39_pattern(r.c, out), 1) << r.c;
    EXPECT_STREQ(out, r.elements) << r.c;
    EXPECT_EQ(std::count(out, out + 9, 'w'), 3) << r.c;
  }
  // Lower-case letters and other characters have no pattern.
  for (char c : {'a', '_', '#', '\0'}) {
    char out[10] = "x";
    EXPECT_EQ(sheet_code39_pattern(c, out), 0) << int(c);
    EXPECT_STREQ(out, "");
  }
}

TEST(Code39, BarsOfACodeAndRefusedText) {
  code39_bar bars[20];
  double length = 0;
  // "*1*": 3 characters of 6 narrow and 3 wide elements and 2 gaps.
  ASSERT_EQ(sheet_code39_bars("*1*", 1, 3, bars, 20, &length), 15);
  EXPECT_DOUBLE_EQ(length, 3 * (6 * 1 + 3 * 3) + 2 * 1);
  // '*' = n w n n w n w n n: bars at 0 (n), 4 (n), 6 (w), 10 (w), 14 (n).
  const double x[5] = {0, 4, 6, 10, 14}, w[5] = {1, 1, 3, 3, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(bars[i].x, x[i]) << i;
    EXPECT_DOUBLE_EQ(bars[i].width, w[i]) << i;
  }
  EXPECT_DOUBLE_EQ(bars[5].x, 16);   // the second character after a narrow gap
  // A character beyond ASCII has no code at all.
  EXPECT_EQ(sheet_code39_bars("*\xe7\x94\xb5*", 1, 3, bars, 20, &length), -1);
}

// Characters outside the 43 of Code 39 are coded by their full ASCII pairs:
// a renamed group's "_", a lower-case letter, a '*' inside the value and
// the pair characters themselves.
TEST(Code39, FullAsciiPairs) {
  struct Case { const char *value; const char *symbols; };
  const Case cases[] = {{"M2026-01-F01_1", "M2026-01-F01%O1"}, {"e1", "+E1"}, {"A*B", "A/JB"},
                        {"5%", "5/E"}, {"A+B/C", "A/KB/OC"}, {"X$", "X/D"}, {"a:b", "+A/Z+B"},
                        {"E 1.5", "E 1.5"}};
  for (const Case &c : cases) {
    std::string out;
    ASSERT_EQ(sheet_code39_symbols(c.value, &out), 1) << c.value;
    EXPECT_EQ(out, c.symbols) << c.value;
  }
  std::string out;
  EXPECT_EQ(sheet_code39_symbols("E\xe7\x94\xb5", &out), 0);
}

TEST(CheckListRows, KindsByModeAndOrder) {
  struct Case { int mode; int counts[5]; int reversed; std::vector<int> kinds; };
  const Case cases[] = {
      {3, {0, 0, 2, 1, 0}, 0, {2, 2, 3}},
      {3, {0, 0, 2, 1, 0}, 1, {3, 2, 2}},
      {2, {0, 0, 2, 1, 0}, 0, {2, 3}},
      {1, {0, 0, 2, 1, 0}, 0, {0}},
      {7, {0, 1, 1, 1, 2}, 0, {1, 2, 3, 4, 4}},
      {2, {0, 1, 0, 0, 2}, 1, {4, 1}},
      {3, {0, 0, 0, 0, 0}, 0, {}},
      {2, {0, 0, 0, 0, 0}, 0, {}},
      {1, {0, 0, 0, 0, 0}, 0, {0}},
      {3, {0, 0, -2, 1, 0}, 0, {3}},
  };
  for (const Case &c : cases) {
    int kinds[16];
    int n = sheet_check_list_row_kinds(c.mode, c.counts, c.reversed, kinds, 16);
    EXPECT_EQ(std::vector<int>(kinds, kinds + n), c.kinds) << "mode " << c.mode << " reversed " << c.reversed;
  }
  int kinds[2];
  const int many[5] = {0, 0, 50, 50, 0};
  EXPECT_EQ(sheet_check_list_row_kinds(3, many, 0, kinds, 2), 2);
}

TEST_F(SheetTables, CheckListRowsCarryCheckSizesCorrectedByTheirGap) {
  configure({{"elec_check_list_y_start_site:", "110"}, {"elec_check_list_word_space:", "5"}});
  elec_edm_record e = electrode(1, {{"elec_rough_space", -0.25}, {"elec_finish_space", -0.1}},
                                {{"elec_rough_number", 2}, {"elec_finish_number", 1}});
  ASSERT_EQ(sheet_create_elec_check_number_lis(&e), 1) << messages();
  // Texts sit in the middle of their rows: 107.5, 102.5, 97.5, under the
  // heading row on top of the first (112.5).
  // Columns: sequence, kind, check length, width, height, gap of the row.
  EXPECT_EQ(row_at(112.5), "序号 粗精公 检查长 检查宽 检查高 火花位");
  EXPECT_EQ(row_at(107.5), "1 粗公 19.50 15.50 14.75 -0.25");
  EXPECT_EQ(row_at(102.5), "2 粗公 19.50 15.50 14.75 -0.25");
  EXPECT_EQ(row_at(97.5), "3 精公 19.80 15.80 14.90 -0.1");
  EXPECT_EQ(row_at(92.5), "");
  EXPECT_EQ(line_count(), (1 + 3) * 6 * 4) << "a framed cell per column in the heading and each row";
  EXPECT_EQ(messages(), "");
}

TEST_F(SheetTables, CheckListSizesFollowDirectionAndSite) {
  // Box 22 x 18 x 25 and body 20 x 16 x 15 (X, Y, Z); one row of no kind,
  // so no gap correction. Columns by X: sequence, check sizes, total length.
  configure({{"elec_check_list_y_start_site:", "110"},
             {"check_list_elec_item_display_number:", "1"},
             {"require_check_list_r_f_note:", "0"},
             {"require_check_list_elec_r_f_space:", "0"},
             {"require_check_list_elec_total_len:", "1"},
             {"check_list_elec_total_len_x_start_site:", "100"},
             {"check_list_elec_total_len_x_end_site:", "115"},
             {"elec_check_list_decimal_places:", "0"}});
  struct Case { int dir; int site; bool by_site; const char *row; };
  const Case cases[] = {
      {1, 0, false, "1 20 16 15 22"},   {-1, 102, true, "1 16 20 15 18"}, {2, 0, false, "1 20 15 16 22"},
      {-2, 304, true, "1 15 20 16 25"}, {3, 0, false, "1 16 15 20 18"}, {-3, 601, true, "1 15 16 20 25"},
      {3, 602, true, "1 16 15 20 18"},
  };
  for (const Case &c : cases) {
    sheet_tables_reset();
    int before = line_count();
    elec_edm_record e = electrode(c.dir, {}, {{"elec_rough_number", 1}});
    ASSERT_EQ(c.by_site ? sheet_create_elec_check_number_lis_site(&e, c.site) : sheet_create_elec_check_number_lis(&e), 1);
    EXPECT_EQ(row_at(107.5), c.row) << "direction " << c.dir << " site " << c.site;
    EXPECT_GT(line_count(), before);
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG))
      UF_OBJ_delete_object(o);
  }
}

TEST_F(SheetTables, CheckListOfAnElectrodeWithoutCountsUsesTheRunDefaults) {
  configure({{"elec_check_list_y_start_site:", "110"}});
  std::strcpy(sheet_ctx()->spark_defaults.rough_number, "1");
  std::strcpy(sheet_ctx()->spark_defaults.finish_number, "1");
  std::strcpy(sheet_ctx()->spark_defaults.rough_space, "-0.3");
  std::strcpy(sheet_ctx()->spark_defaults.finish_space, "-0.05");
  elec_edm_record e = electrode(1, {}, {});
  ASSERT_EQ(sheet_create_elec_check_number_lis(&e), 1);
  EXPECT_EQ(row_at(107.5), "1 粗公 19.40 15.40 14.70 -0.3");
  EXPECT_EQ(row_at(102.5), "2 精公 19.90 15.90 14.95 -0.05");
  // With zero defaults there is nothing to make: no rows in mode 3, and no
  // heading over an empty list.
  sheet_tables_reset();
  std::strcpy(sheet_ctx()->spark_defaults.rough_number, "0");
  std::strcpy(sheet_ctx()->spark_defaults.finish_number, "0");
  int lines = line_count();
  ASSERT_EQ(sheet_create_elec_check_number_lis(&e), 1);
  EXPECT_EQ(line_count(), lines);
}

// The electrode's gap or count that the host fails to read is no gap of 0
// and no electrode without counts (whose rows the defaults would fill): the
// list is not drawn, and the failed call is in the listing. Each read of
// the electrode's record fails in turn, up to the last it makes.
TEST_F(SheetTables, CheckListOfAnUnreadableRecordIsNotDrawn) {
  configure({{"elec_check_list_y_start_site:", "110"}});
  std::strcpy(sheet_ctx()->spark_defaults.rough_number, "1");
  std::strcpy(sheet_ctx()->spark_defaults.rough_space, "-0.3");
  elec_edm_record e = electrode(1, {{"elec_rough_space", -0.25}, {"elec_finish_space", -0.1}},
                                {{"elec_rough_number", 2}, {"elec_finish_number", 1}});
  for (const char *call : {"UF_ATTR_read_value", "UF_ATTR_find_attribute"}) {
    ASSERT_EQ(kx_fail_call(call, 0, 0), 0);
    ASSERT_EQ(sheet_create_elec_check_number_lis(&e), 1);
    const int reads = kx_fault_calls_seen(call);
    kx_clear_faults();
    ASSERT_GE(reads, 4);
    for (int nth = 1; nth <= reads; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
      sheet_tables_reset();
      for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
           o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG))
        UF_OBJ_delete_object(o);
      kx::session().transcript.clear();
      const int lines = line_count();
      ASSERT_EQ(kx_fail_call(call, nth, 9000), 0);
      EXPECT_EQ(sheet_create_elec_check_number_lis(&e), 0);
      kx_clear_faults();
      EXPECT_EQ(line_count(), lines);
      EXPECT_EQ(row_at(107.5), "");
      EXPECT_NE(kx::session().transcript.text_of("listing").find(call), std::string::npos);
    }
  }
}

TEST_F(SheetTables, CheckListRefusesBadDirectionAndMisplacedColumns) {
  configure({});
  elec_edm_record e = electrode(0, {}, {{"elec_rough_number", 1}});
  EXPECT_EQ(sheet_create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("放电方向不是"), std::string::npos) << messages();
  EXPECT_EQ(line_count(), 0);
  // A column whose left edge is not left of its right edge.
  kx::session().transcript.clear();
  sheet_tables_reset();
  configure({{"check_list_elec_check_len_x_start_site:", "240"}});
  e.elec_dir = 1;
  EXPECT_EQ(sheet_create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("检查长列"), std::string::npos) << messages();
  EXPECT_EQ(line_count(), 0);
  // A text size outside its range stops at the first cell, said by key,
  // value and range.
  kx::session().transcript.clear();
  sheet_tables_reset();
  configure({{"elec_check_list_word_high:", "0"}});
  EXPECT_EQ(sheet_create_elec_check_number_lis(&e), 0);
  EXPECT_NE(messages().find("elec_check_list_word_high: 0 的数值超出范围 0.01 ~ 1000"), std::string::npos) << messages();
  EXPECT_EQ(line_count(), 0);
}

TEST_F(SheetTables, CheckListLeavesTheDraftingPreferencesAsFound) {
  configure({});
  int before_i[UF_DRF_NUM_INT_PREFS], after_i[UF_DRF_NUM_INT_PREFS];
  double before_r[UF_DRF_NUM_REAL_PREFS], after_r[UF_DRF_NUM_REAL_PREFS];
  ASSERT_EQ(UF_DRF_ask_preferences(before_i, before_r, nullptr, nullptr), 0);
  UF_DRF_lettering_preferences_t before_l, after_l;
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&before_l), 0);
  elec_edm_record e = electrode(1, {}, {{"elec_rough_number", 1}});
  ASSERT_EQ(sheet_create_elec_check_number_lis(&e), 1);
  ASSERT_EQ(UF_DRF_ask_preferences(after_i, after_r, nullptr, nullptr), 0);
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&after_l), 0);
  EXPECT_EQ(0, std::memcmp(before_i, after_i, sizeof before_i));
  EXPECT_EQ(0, std::memcmp(before_r, after_r, sizeof before_r));
  EXPECT_EQ(before_l.align_position, after_l.align_position);
  EXPECT_EQ(before_l.general_text.size, after_l.general_text.size);
}

TEST_F(SheetTables, ChamferSymbolCutsTheQuadrantsCorner) {
  configure({{"list_note_high:", "5"}});
  // Square of side 4 around the cell centre (20, 47.5); f = 2.
  struct Case { int quadrant; double ax, ay, bx, by; };
  const Case cases[] = {{1, 22, 47.5, 20, 49.5}, {2, 20, 49.5, 18, 47.5}, {3, 18, 47.5, 20, 45.5},
                        {4, 20, 45.5, 22, 47.5}};
  for (const Case &c : cases) {
    int before = line_count();
    ASSERT_EQ(sheet_create_chamfer_qua(5, 50, 10, 30, c.quadrant), 1);
    EXPECT_EQ(line_count() - before, 4 + 5) << c.quadrant;
    bool cut = false;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
      UF_CURVE_line_t l;
      UF_CURVE_ask_line_data(o, &l);
      cut |= std::fabs(l.start_point[0] - c.ax) < 1e-9 && std::fabs(l.start_point[1] - c.ay) < 1e-9 &&
             std::fabs(l.end_point[0] - c.bx) < 1e-9 && std::fabs(l.end_point[1] - c.by) < 1e-9;
      UF_OBJ_delete_object(o);
    }
    EXPECT_TRUE(cut) << c.quadrant;
  }
  EXPECT_EQ(sheet_create_chamfer_qua(5, 50, 10, 30, 0), 1);
  EXPECT_EQ(line_count(), 4);   // frame only
}

// A coded note of the title block: its text "*value*" and five bars a
// coded character just above it; a new value replaces the bars; a value
// beyond ASCII, which Code 39 cannot code, keeps the text without bars and
// says so.
TEST_F(SheetTables, CodedNoteGetsTheBarsOfItsText) {
  char line[] = "**";
  char *lines[] = {line};
  double origin[3] = {100, 60, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  struct Case { const char *value; const char *text; int bars; bool refused; };
  // value     note text   bars          refused
  const Case cases[] = {{"E12", "*E12*", 5 * 5, false},
                        {"7", "*7*", 3 * 5, false},
                        {"", "**", 0, false},
                        {"e1", "*e1*", 5 * 5, false},
                        {"A_1", "*A_1*", 6 * 5, false},
                        {"\xe7\x94\xb5", "*\xe7\x94\xb5*", 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    kx::session().transcript.clear();
    sheet_set_code39_note(note, c.value);
    int n = 0;
    char **text = nullptr;
    ASSERT_EQ(UF_DRF_ask_note_text(note, &n, &text), 0);
    EXPECT_EQ(std::string(text[0]), c.text);
    UF_free_string_array(n, text);
    EXPECT_EQ(line_count(), c.bars);
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
      UF_CURVE_line_t l;
      ASSERT_EQ(UF_CURVE_ask_line_data(o, &l), 0);
      EXPECT_NEAR(l.start_point[1], 61, 1e-9);
      EXPECT_NEAR(l.end_point[1], 61 + CODE39_HEIGHT, 1e-9);
      EXPECT_GE(l.start_point[0], 100);
    }
    const bool said = kx::session().transcript.text_of("listing").find("Code 39") != std::string::npos;
    EXPECT_EQ(said, c.refused);
  }
  sheet_set_code39_note(note, "1");
  sheet_erase_code39_bars(note);
  EXPECT_EQ(line_count(), 0);
}

// A bar the host cannot make, or cannot give its width, would leave a code
// that scans as another one: the failure is listed and the note keeps no
// bars at all, also none drawn before the failed one.
TEST_F(SheetTables, CodedNoteWithABarNotMadeWholeKeepsNoBars) {
  char line[] = "**";
  char *lines[] = {line};
  double origin[3] = {100, 60, 0};
  tag_t note = NULL_TAG;
  ASSERT_EQ(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note), 0);
  struct Case { const char *call; int nth; };
  const Case cases[] = {{"UF_CURVE_create_line", 1}, {"UF_CURVE_create_line", 7}, {"UF_OBJ_set_line_width", 1},
                        {"UF_OBJ_set_line_width", 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.nth));
    sheet_set_code39_note(note, "E12");
    ASSERT_EQ(line_count(), 25);
    kx::session().transcript.clear();
    ASSERT_EQ(kx_fail_call(c.call, c.nth, UF_err_fault_injected), 0);
    sheet_set_code39_note(note, "E12");
    kx_clear_faults();
    EXPECT_EQ(line_count(), 0);
    EXPECT_NE(kx::session().transcript.text_of("listing").find(c.call), std::string::npos);
  }
}

/* ---- Sorts ------------------------------------------------------------- */

struct SortCase {
  const char *name;
  double x, y;
  int quadrant;
};

class SheetSorts : public SheetTables {
 protected:
  tag_t view = NULL_TAG;
  std::vector<elec_edm_record> records;
  void SetUp() override {
    SheetTables::SetUp();
    tag_t top = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
    UF_DRAW_view_info_t info{};
    info.view_scale = 1;
    double ref[2] = {100, 100};
    ASSERT_EQ(UF_DRAW_import_view(drawing, top, ref, &info, &view), 0);
  }
  std::vector<elec_edm_record *> make(const std::vector<SortCase> &cases) {
    records.assign(cases.size(), elec_edm_record{});
    std::vector<elec_edm_record *> array;
    for (size_t i = 0; i < cases.size(); ++i) {
      std::strcpy(records[i].elec_name, cases[i].name);
      records[i].elec_point[0] = cases[i].x;
      records[i].elec_point[1] = cases[i].y;
      records[i].chamfer_quadrant = cases[i].quadrant;
      records[i].layer_info[2] = static_cast<int>(i) + 3;
      array.push_back(&records[i]);
    }
    array.push_back(nullptr);
    return array;
  }
  static std::string order(const std::vector<elec_edm_record *> &array) {
    std::string out;
    for (elec_edm_record *e : array)
      if (e) out += std::string(out.empty() ? "" : " ") + e->elec_name + "#" + std::to_string(e->layer_info[2]);
    return out;
  }
};

TEST_F(SheetSorts, SiteSortGroupsByQuadrantThenOrdersByDrawnPlace) {
  auto array = make({{"A", 30, 0, 2}, {"B", -10, 5, 0}, {"C", 10, 20, 1}, {"D", 0, -5, 4}, {"E", 5, 5, 2},
                     {"F", 40, 20, 0}});
  ASSERT_EQ(sheet_elec_dis_site_sor(array.data(), view), 1);
  // Quadrants 0 and 1 first (Y descending after X ascending), then 2, 3, 4;
  // indexes count on from the first record's (3).
  EXPECT_EQ(order(array), "C#3 F#4 B#5 E#6 A#7 D#8");
}

// Sites drawn on one row whose drawn Y differ only by the noise of a turned
// part and frame (1e-9) are one row: ordered left to right, as the same
// sites are without the turn.
TEST_F(SheetSorts, RowsOfOneDrawnHeightIgnoreTurningNoise) {
  auto array = make({{"A", 145, 20 + 2e-9, 0}, {"B", 85, 20 - 1e-9, 0}, {"C", 205, 20 + 1e-9, 0},
                     {"D", 25, 20 - 2e-9, 0}, {"E", 25, -40 + 1e-9, 0}, {"F", 85, -40 - 1e-9, 0}});
  ASSERT_EQ(sheet_elec_dis_site_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "D#3 B#4 A#5 C#6 E#7 F#8");
}

TEST_F(SheetSorts, OnePassSortsAndShortArrays) {
  auto array = make({{"A", 30, 0, 2}, {"B", -10, 5, 0}, {"C", 10, 20, 1}});
  ASSERT_EQ(sheet_elec_data_left_to_right_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "B#3 C#4 A#5");
  ASSERT_EQ(sheet_elec_data_top_to_bottom_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "C#3 B#4 A#5");
  auto single = make({{"S", 1, 1, 0}});
  single[0]->layer_info[2] = 9;
  ASSERT_EQ(sheet_elec_dis_site_sor(single.data(), view), 1);
  EXPECT_EQ(order(single), "S#9");
}

TEST_F(SheetSorts, TouchPointIsTheDrawnPlaceWhenSet) {
  auto array = make({{"A", 0, 0, 0}, {"B", 10, 0, 0}});
  records[0].have_att_side_pt = 1;
  records[0].att_side_pt[0] = 50;
  ASSERT_EQ(sheet_elec_data_left_to_right_sor(array.data(), view), 1);
  EXPECT_EQ(order(array), "B#3 A#4");
}

}  // namespace

/* ---- The EDM list table and rows ---------------------------------------- */

// The run's site helper, as the run has it: a site code belongs to one
// direction code.
int sheet_check_dir_site_code(int site_code, int direction_code) {
  static const int kFirst[7] = {0, 101, 401, 501, 0, 0, 0};
  static const int kNegative[4] = {0, 201, 301, 601};
  int first = direction_code > 0 && direction_code <= 3 ? kFirst[direction_code]
              : direction_code < 0 && direction_code >= -3 ? kNegative[-direction_code] : 0;
  return first && site_code >= first && site_code <= first + 3 ? 1 : 0;
}

namespace {

class SheetList : public SheetSorts {
 protected:
  void SetUp() override {
    SheetSorts::SetUp();
    sheet_list_rows_reset();
    std::strcpy(sheet_ctx()->mold_no, "M1203");
    std::strcpy(sheet_ctx()->mr_no, "CAV-1");
    std::strcpy(sheet_ctx()->spark_defaults.rough_number, "1");
    std::strcpy(sheet_ctx()->spark_defaults.finish_number, "1");
    std::strcpy(sheet_ctx()->spark_defaults.rough_space, "-0.3");
    std::strcpy(sheet_ctx()->spark_defaults.finish_space, "-0.05");
  }
  void TearDown() override {
    while (sheet_ctx()->edm_list) {
      edm_list_row *next = sheet_ctx()->edm_list->next;
      delete sheet_ctx()->edm_list;
      sheet_ctx()->edm_list = next;
    }
  }
  // A 10 x 10 x 20 electrode at (x, y) burning along -Z from z 0, its
  // chamfer on the vertical edge at the corner of quadrant q (0: none).
  elec_edm_record block_electrode(const char *name, double x, double y, int q,
                                  const std::vector<std::pair<const char *, int>> &ints = {}) {
    double origin[3] = {x - 5, y - 5, 0};
    char *sizes[3] = {const_cast<char *>("10"), const_cast<char *>("10"), const_cast<char *>("20")};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, origin, sizes, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    for (const auto &i : ints) EXPECT_EQ(MY_set_obj_int_attr(body, i.first, i.second), 1);
    elec_edm_record e{};
    std::strcpy(e.elec_name, name);
    e.elec_tag = body;
    e.elec_dir = 1;
    e.layer_info[0] = 10;
    e.elec_point[0] = x, e.elec_point[1] = y, e.elec_point[2] = 0;
    const double lo[3] = {x - 5, y - 5, 0}, hi[3] = {x + 5, y + 5, 20};
    std::memcpy(e.elec_box_min, lo, sizeof lo), std::memcpy(e.elec_box_max, hi, sizeof hi);
    const double blo[3] = {x - 4, y - 4, 5};
    std::memcpy(e.elec_body_min, blo, sizeof blo), std::memcpy(e.elec_body_max, hi, sizeof hi);
    if (q) {
      const double sx[5] = {0, 1, -1, -1, 1}, sy[5] = {0, 1, 1, -1, -1};
      e.chamfer_quadrant = q;
      uf_list_p_t edges = nullptr;
      EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
      int n = 0;
      UF_MODL_ask_list_count(edges, &n);
      for (int i = 0; i < n; ++i) {
        tag_t edge = NULL_TAG;
        UF_MODL_ask_list_item(edges, i, &edge);
        double a[3], b[3];
        int count = 0;
        UF_MODL_ask_edge_verts(edge, a, b, &count);
        if (count == 2 && std::fabs(a[0] - (x + 5 * sx[q])) < 1e-6 && std::fabs(b[0] - a[0]) < 1e-6 &&
            std::fabs(a[1] - (y + 5 * sy[q])) < 1e-6 && std::fabs(b[1] - a[1]) < 1e-6)
          e.chamfer_edge_tag = edge;
      }
      UF_MODL_delete_list(&edges);
      EXPECT_NE(e.chamfer_edge_tag, NULL_TAG);
    }
    return e;
  }
  std::vector<edm_list_row *> rows() {
    std::vector<edm_list_row *> out;
    for (edm_list_row *r = sheet_ctx()->edm_list; r; r = r->next) out.push_back(r);
    return out;
  }
};

TEST_F(SheetList, RowsCarryTheElectrodeSparkDataSizesAndPlace) {
  configure({});
  std::vector<elec_edm_record> e = {block_electrode("E1", 20, 30, 0,
                                                    {{"elec_rough_number", 3}, {"elec_finish_number", 1},
                                                     {"elec_middle_number", 2}}),
                                    block_electrode("E2", -40, 10, 0)};
  set_obj_real_attr(e[0].elec_tag, "elec_rough_space", -0.25);
  set_obj_real_attr(e[0].elec_tag, "elec_middle_space", -0.15);
  elec_edm_record *batch[] = {&e[0], &e[1], nullptr};
  const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
  ASSERT_EQ(sheet_get_elec_edm_excel_lis(batch, 101, view, mr_min, mr_max), 1) << messages();
  auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]->sequence, 1);
  EXPECT_STREQ(r[0]->name, "E1");
  EXPECT_EQ(r[0]->layer, 10);
  EXPECT_EQ(r[0]->rough_count, 3);
  EXPECT_EQ(r[0]->middle_count, 2);
  EXPECT_EQ(r[0]->total_count, 4);   // the middle count is not part of it
  EXPECT_STREQ(r[0]->rough_gap, "-0.25");
  EXPECT_STREQ(r[0]->middle_gap, "-0.15");
  EXPECT_STREQ(r[0]->edm_x, "20.000");
  EXPECT_STREQ(r[0]->edm_y, "30.000");
  EXPECT_STREQ(r[0]->depth, "0.000");
  EXPECT_STREQ(r[0]->size_text, "10x10x20");
  EXPECT_STREQ(r[0]->body_height, "15");
  EXPECT_STREQ(r[0]->z_dir_text, "+Z");
  EXPECT_STREQ(r[0]->body_offset_x, "0.50");
  EXPECT_STREQ(r[0]->mr_top_z, "0.000");
  EXPECT_STREQ(r[0]->mr_no, "CAV-1");
  EXPECT_STREQ(r[0]->mold_no, "M1203");
  EXPECT_EQ(kx::cp936_to_utf8(r[0]->material), "红铜");   // the default material
  // No spark data: the defaults of config.def, middle "0".
  EXPECT_EQ(r[1]->rough_count, 1);
  EXPECT_EQ(r[1]->finish_count, 1);
  EXPECT_EQ(r[1]->total_count, 2);
  EXPECT_STREQ(r[1]->rough_gap, "-0.3");
  EXPECT_STREQ(r[1]->middle_gap, "0");
  EXPECT_EQ(r[1]->middle_count, 0);
  // Quarter turns only: for +Z and the assumed fourth quadrant a half turn
  // about Y.
  std::string m = r[0]->matrix;
  EXPECT_EQ(m.substr(0, 4), "-1.0") << m;
  EXPECT_EQ(m.substr(m.size() - 4), "-1.0") << m;
  EXPECT_NE(kx::session().transcript.text_of("listing").find("将默认倒角在第四象限"), std::string::npos);
}

TEST_F(SheetList, TableAndRowsAgreeOnChamferTurnsAndMirrorElectrodes) {
  configure({{"require_chamfer_quad:", "1"}, {"require_chamfer_graph:", "0"}, {"require_chamfer_site:", "0"},
             {"chamfer_quad_x_start_site:", "86"}, {"chamfer_quad_x_end_site:", "94"}});
  std::vector<elec_edm_record> e = {block_electrode("E1", 0, 0, 4), block_electrode("E2", 30, 0, 1),
                                    block_electrode("E3", 60, 0, 2, {{"IS_MIRROR_ELEC", 1}}),
                                    block_electrode("E4", 90, 0, 2)};
  elec_edm_record *batch[] = {&e[0], &e[1], &e[2], &e[3], nullptr};
  const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
  ASSERT_EQ(sheet_create_edm_lis(batch, 101, view), 1) << messages();
  ASSERT_EQ(sheet_get_elec_edm_excel_lis(batch, 101, view, mr_min, mr_max), 1) << messages();
  // Rows of the table: sequence, name, X, Y, Z, chamfer quadrant, turn.
  EXPECT_EQ(row_at(48), "1 E1 0.000 0.000 0.000 4 -");
  EXPECT_EQ(row_at(44), "2 E2 30.000 0.000 0.000 1 转90度");
  EXPECT_EQ(row_at(40), "3 E3 60.000 0.000 0.000 2 镜像");
  EXPECT_EQ(row_at(36), "4 E4 90.000 0.000 0.000 2 -");
  auto r = rows();
  ASSERT_EQ(r.size(), 4u);
  const char *turns[] = {"-", "转90度", "镜像", "-"};
  const char *numbers[] = {"4", "1", "2", "2"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(kx::cp936_to_utf8(r[i]->chamfer_turn), turns[i]) << i;
    EXPECT_STREQ(r[i]->chamfer_number, numbers[i]) << i;
  }
  EXPECT_EQ(kx::cp936_to_utf8(r[0]->chamfer_name), "右下");
  EXPECT_EQ(kx::cp936_to_utf8(r[2]->mirror_mark), "碰数");
}

// An edition that leaves an electrode out of the list: neither the table
// nor the workbook rows show it, and the rows shown are numbered in order.
int all_but_e2(const elec_edm_record *e) { return std::strcmp(e->elec_name, "E2") != 0; }

TEST_F(SheetList, AnEditionChoosesWhichElectrodesGetRows) {
  configure({});
  std::vector<elec_edm_record> e = {block_electrode("E1", 0, 0, 1), block_electrode("E2", 30, 0, 1),
                                    block_electrode("E3", 60, 0, 1)};
  elec_edm_record *batch[] = {&e[0], &e[1], &e[2], nullptr};
  const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
  const sheet_layout_hooks layout = {nullptr, nullptr, all_but_e2};
  sheet_edition edition{};
  edition.layout = &layout;
  sheet_ctx()->edition = &edition;
  const int table = sheet_create_edm_lis(batch, 101, view);
  const int listed = sheet_get_elec_edm_excel_lis(batch, 101, view, mr_min, mr_max);
  sheet_ctx()->edition = nullptr;
  ASSERT_EQ(table, 1) << messages();
  ASSERT_EQ(listed, 1) << messages();
  EXPECT_EQ(row_at(48).substr(0, 5), "1 E1 ");
  EXPECT_EQ(row_at(44).substr(0, 5), "2 E3 ");
  EXPECT_EQ(row_at(40), "");
  auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_STREQ(r[0]->name, "E1");
  EXPECT_EQ(r[1]->sequence, 2);
  EXPECT_STREQ(r[1]->name, "E3");
}

TEST_F(SheetList, ElectrodeOffTheSiteShowsDashes) {
  configure({{"require_low_point_value:", "1"}, {"require_chamfer_graph:", "1"}, {"require_edm_z_value:", "0"}});
  elec_edm_record e = block_electrode("E9", 10, 10, 1);
  e.elec_dir = 3;   // burns along +X: the top view's site 101 does not fit it
  elec_edm_record *batch[] = {&e, nullptr};
  const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
  ASSERT_EQ(sheet_create_edm_lis(batch, 101, view), 1) << messages();
  // sequence, name, X, Y, depth, symbol cell "-", turn.
  EXPECT_EQ(row_at(48), "1 E9 10.000 10.000 - - -");
  ASSERT_EQ(sheet_get_elec_edm_excel_lis(batch, 101, view, mr_min, mr_max), 1) << messages();
  edm_list_row *r = rows()[0];
  EXPECT_STREQ(r->depth, "-");
  EXPECT_STREQ(r->chamfer_number, "-");
  EXPECT_STREQ(r->chamfer_name, "-");
  EXPECT_STREQ(r->chamfer_turn, "-");
  EXPECT_STREQ(r->body_offset_x, "0.00");
  EXPECT_STREQ(r->fz_offset_x, "");
  EXPECT_STREQ(r->size_text, "10x20x10");   // +X: Y, Z, X
}

// An edition that lists positions in the electrode's burn frame (burn axis
// Z): the table, the rows and the record file give every position, offset
// and the insert's top in that frame; without the hook the sheet frame's.
TEST_F(SheetList, TableRowsAndRecordFileListTheEditionsFrame) {
  configure({{"require_low_point_value:", "1"}});
  sheet_edition burn_frame{};
  burn_frame.listed_point = offsets_burn_frame_point;
  struct Case {
    const sheet_edition *edition;
    const char *table, *x, *y, *z, *depth, *body_x, *body_y, *top;
  };
  // EDM point (10, 20, 30) of a box 5..15 x 15..25 x 0..20 burning along -Y
  // (direction 2, site 401), its body 6..15 x 16..25 x 5..20; insert
  // -100..100 x -80..80 x -50..0.
  const Case cases[] = {
      {nullptr, "1 E2 10.000 20.000 30.000 -25.000", "10.000", "20.000", "30.000", "-25.000", "0.50", "0.50", "0.000"},
      {&burn_frame, "1 E2 10.000 30.000 -20.000 -25.000", "10.000", "30.000", "-20.000", "-25.000", "0.50", "2.50",
       "80.000"},
  };
  for (const Case &c : cases) {
    TearDown();
    sheet_list_rows_reset();
    // The table of the case before off the sheet.
    std::vector<tag_t> drawn;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o))
      drawn.push_back(o);
    for (tag_t o : drawn) UF_OBJ_delete_object(o);
    sheet_ctx()->edition = c.edition;
    elec_edm_record e = block_electrode("E2", 10, 20, 0);
    e.elec_dir = 2;
    e.elec_point[2] = 30;
    elec_edm_record *batch[] = {&e, nullptr};
    const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
    ASSERT_EQ(sheet_create_edm_lis(batch, 401, view), 1) << messages();
    std::string table = row_at(48);
    EXPECT_EQ(table.substr(0, std::strlen(c.table)), c.table) << table;
    ASSERT_EQ(sheet_get_elec_edm_excel_lis(batch, 401, view, mr_min, mr_max), 1) << messages();
    sheet_ctx()->edition = nullptr;
    ASSERT_EQ(rows().size(), 1u);
    const edm_list_row *r = rows()[0];
    EXPECT_STREQ(r->body_offset_x, c.body_x);
    EXPECT_STREQ(r->body_offset_y, c.body_y);
    EXPECT_STREQ(r->mr_top_z, c.top);
    // The record file: the 1040-byte header, then the row with its
    // position at 318, 398, 478 and the lowest point at 558.
    kxtest::TempDir dir;
    std::string path = dir.file("burn_list_exchange.dat");
    edm_list_header h{};
    ASSERT_EQ(sheet_write_excel_dat(&h, sheet_ctx()->edm_list, path.c_str()), 1);
    std::string b = kxtest::read_file(path);
    ASSERT_EQ(b.size(), 1040u + 5720u);
    EXPECT_STREQ(b.c_str() + 1040 + 190, "E2");
    EXPECT_STREQ(b.c_str() + 1040 + 318, c.x);
    EXPECT_STREQ(b.c_str() + 1040 + 398, c.y);
    EXPECT_STREQ(b.c_str() + 1040 + 478, c.z);
    EXPECT_STREQ(b.c_str() + 1040 + 558, c.depth);
  }
}

TEST_F(SheetList, RowsStopAtAHundredAndAtABadElectrode) {
  configure({});
  elec_edm_record one = block_electrode("E", 0, 0, 1);
  std::vector<elec_edm_record> many(120, one);
  std::vector<elec_edm_record *> batch;
  for (auto &e : many) batch.push_back(&e);
  batch.push_back(nullptr);
  const double mr_min[3] = {-100, -80, -50}, mr_max[3] = {100, 80, 0};
  ASSERT_EQ(sheet_get_elec_edm_excel_lis(batch.data(), 101, view, mr_min, mr_max), 1);
  EXPECT_EQ(rows().size(), 100u);
  EXPECT_EQ(rows().back()->sequence, 100);
  // A direction none of the six: reported, the rows before it stay.
  TearDown();
  many[2].elec_dir = 7;
  EXPECT_EQ(sheet_get_elec_edm_excel_lis(batch.data(), 101, view, mr_min, mr_max), 0);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_NE(messages().find("不能写入EDM清单"), std::string::npos) << messages();
}

TEST_F(SheetList, ListDecimalsBelowOneAreRefused) {
  configure({{"list_decimal_places:", "0"}});
  elec_edm_record e = block_electrode("E1", 0, 0, 0);
  elec_edm_record *batch[] = {&e, nullptr};
  EXPECT_EQ(sheet_create_edm_lis(batch, 101, view), 0);
  EXPECT_NE(messages().find("小数位数不能小于1"), std::string::npos) << messages();
  EXPECT_EQ(line_count(), 0);
}

/* ---- Labels of the insert view ------------------------------------------ */

struct Label {
  std::string text;   // lines joined by " | "
  double x, y;
  double end_x, end_y;
  tag_t tag;
};

class SheetLabels : public SheetList {
 protected:
  const double vmin[3] = {-60, -40, -20}, vmax[3] = {60, 40, 0};
  void SetUp() override {
    SheetList::SetUp();
    sheet_labels_reset();
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(sheet_ctx()->math.matrix, identity, sizeof identity);
  }
  std::vector<Label> labels() {
    std::vector<Label> out;
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
      UF_DRF_label_info_t *info = nullptr;
      if (UF_DRF_ask_label_info(o, &info) != 0) continue;
      Label l{"", info->origin[0], info->origin[1], info->leader_end[0], info->leader_end[1], o};
      for (int i = 0; i < info->num_lines; ++i) l.text += (i ? " | " : "") + kx::cp936_to_utf8(info->lines[i]);
      UF_DRF_free_label_info(info);
      out.push_back(l);
    }
    return out;
  }
  double dx(double x) { return map(x, 0)[0]; }
  double dy(double y) { return map(0, y)[1]; }
  std::vector<double> map(double x, double y) {
    double p[3] = {x, y, 0}, out[2];
    EXPECT_EQ(UF_VIEW_map_model_to_drawing(view, p, out), 0);
    return {out[0], out[1]};
  }
};

TEST_F(SheetLabels, ChamferLabelStandsBesideTheChamferCornerWithItsLeaderOnIt) {
  struct Case { int q; double ox, oy; };   // label origin offsets from the box corner
  // quadrant  origin beyond the corner (x, y)
  const Case cases[] = {{1, 7, 2.5}, {2, -7, 2.5}, {3, -7, -2.5}, {4, 7, -2.5}};
  configure({{"mr_view_chamf_width:", "5"}});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.q);
    elec_edm_record e = block_electrode("E1", 20, 10, c.q);
    const double sx[5] = {0, 1, -1, -1, 1}, sy[5] = {0, 1, 1, -1, -1};
    const double cx = 20 + 5 * sx[c.q], cy = 10 + 5 * sy[c.q];
    sheet_note_elec_base_chamf_sit(view, vmin, vmax, &e, 101, 1);
    std::vector<Label> l = labels();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].text, "C角");
    EXPECT_NEAR(l[0].x, dx(cx) + c.ox, 1e-6);
    EXPECT_NEAR(l[0].y, dy(cy) + c.oy, 1e-6);
    EXPECT_NEAR(l[0].end_x, dx(cx), 1e-6);   // on the chamfer edge
    EXPECT_NEAR(l[0].end_y, dy(cy), 1e-6);
    UF_OBJ_disp_props_t props{};
    UF_OBJ_ask_display_properties(l[0].tag, &props);
    double release = 0;
    MY_ask_nx_release_real(&release);
    EXPECT_EQ(props.line_width, MY_line_width_for_release(2, release));   // 5 is held to 2
    UF_OBJ_delete_object(l[0].tag);
  }
  // No chamfer: no label; a numbered one reads C and the sequence number.
  elec_edm_record none = block_electrode("E2", 0, 0, 0);
  sheet_note_elec_base_chamf_sit(view, vmin, vmax, &none, 101, 1);
  EXPECT_TRUE(labels().empty());
  configure({{"require_add_chamfer_seq:", "1"}});
  sheet_labels_reset();
  elec_edm_record third = block_electrode("E3", 0, 0, 2);
  sheet_note_elec_base_chamf_sit(view, vmin, vmax, &third, 101, 3);
  ASSERT_EQ(labels().size(), 1u);
  EXPECT_EQ(labels()[0].text, "C3");
}

TEST_F(SheetLabels, OutsideLabelsStandOutFromTheViewEdgeNearestTheirChamferCorner) {
  configure({{"mr_view_chamf_size:", "3"}, {"mr_view_chamf_and_view_dist:", "5"}, {"require_add_chamfer_seq:", "1"}});
  // An electrode near each edge of the view (-60..60 x -40..40), its chamfer
  // at the corner facing that edge or beside it: the label's text stands 5
  // beyond that edge (below the view beyond a dimension's lane, two sizes
  // further), and its leader, from the stub's end 3 (the size)
  // towards the corner's side, runs from the corner straight out of the
  // view. The label's point is the middle of its text "C1".
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  UF_DRF_lettering_preferences_t lettering;
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, nullptr, nullptr), 0);
  ASSERT_EQ(UF_DRF_ask_lettering_preferences(&lettering), 0);
  const double stub = mpr[UF_DRF_MPR_LABEL_DOGLEG_LENGTH] + lettering.leader_text_gap;
  const double w2 = 2 * 3 * 0.65 / 2;   // half of "C1" at size 3, aspect 0.65
  enum Edge { kTop, kLeft, kBottom, kRight };
  struct Case { double x, y; int q; Edge edge; };
  // electrode centre  corner quadrant  edge it leaves by
  const Case cases[] = {{0, 30, 1, kTop},      {-20, 28, 2, kTop},   {-52, 0, 2, kLeft},
                        {0, -30, 3, kBottom},  {52, -5, 4, kRight},  {-30, -28, 4, kBottom}};
  const double X0 = dx(-60), X1 = dx(60), Y0 = dy(-40), Y1 = dy(40);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " q" << c.q);
    elec_edm_record e = block_electrode("E", c.x, c.y, c.q);
    const double sx[5] = {0, 1, -1, -1, 1}, sy[5] = {0, 1, 1, -1, -1};
    const double cx = dx(c.x + 5 * sx[c.q]), cy = dy(c.y + 5 * sy[c.q]);   // the corner on the drawing
    sheet_note_elec_base_chamf_sit_outside(view, vmin, vmax, &e, 101, 1);
    std::vector<Label> l = labels();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].text, "C1");
    EXPECT_NEAR(l[0].end_x, cx, 1e-6);   // on the chamfer edge
    EXPECT_NEAR(l[0].end_y, cy, 1e-6);
    const double beside = cx + sx[c.q] * (3 + stub + w2), level = cy + 3 * sy[c.q];
    const double at[4][2] = {{beside, Y1 + 5}, {X0 - 5 - stub - w2, level}, {beside, Y0 - 5 - 2 * 3},
                             {X1 + 5 + stub + w2, level}};
    EXPECT_NEAR(l[0].x, at[c.edge][0], 1e-6);
    EXPECT_NEAR(l[0].y, at[c.edge][1], 1e-6);
    UF_OBJ_delete_object(l[0].tag);
    UF_OBJ_delete_object(e.elec_tag);
  }
}

TEST_F(SheetLabels, IdSymbolShowsTheSequenceNumberBesideTheElectrodeCentre) {
  configure({});
  elec_edm_record e = block_electrode("E1", 20, 10, 1);
  sheet_create_chamfer_id_symbol(view, &e, 3);
  tag_t symbol = NULL_TAG;
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, o)) {
    int data[10], kind = 0;
    if (UF_DRF_ask_ann_data(o, data, &kind, nullptr, nullptr) == 0 && kind == UF_DRF_KIND_ID_SYMBOL) symbol = o;
  }
  ASSERT_NE(symbol, NULL_TAG);
  int data[10];
  double origin[3];
  ASSERT_EQ(UF_DRF_ask_ann_data(symbol, data, nullptr, nullptr, origin), 0);
  char text[UF_DRF_MAX_TEXT_BUFSIZE];
  ASSERT_EQ(uc5574(1, data, text), 0);
  EXPECT_STREQ(text, "3");
  // The box centre (20, 10, 10) seen from the top, moved by 2.7 each way.
  EXPECT_NEAR(origin[0], dx(20) + 2.7, 1e-6);
  EXPECT_NEAR(origin[1], dy(10) + 2.7, 1e-6);
}

TEST_F(SheetLabels, CoordinateLabelsGiveNameQuadrantAndPlaceInTwoColumns) {
  configure({{"csys_edm_xyz_note_size:", "2"}, {"csys_edm_note_and_view_dis:", "4"}, {"edm_number_decimals:", "3"}});
  std::vector<elec_edm_record> e = {block_electrode("E1", 30, 12.5, 1)};
  UF_OBJ_set_name(e[0].elec_tag, "E1");
  elec_edm_record *one[] = {&e[0], nullptr};
  ASSERT_EQ(sheet_create_csys_edm_numbe(view, one, vmin, vmax, 101), 1) << messages();
  std::vector<Label> l = labels();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].text, "E1 | 倒角在右上 | x:30.000 | y:12.500 | z:0.000");
  // Right of the view's middle: the right column, w = 8 ("x:30.000").
  EXPECT_NEAR(l[0].x, dx(60) + 8 * 2 / 2.0 + 6 + 4, 1e-6);
  EXPECT_NEAR(l[0].end_x, dx(30), 1e-6);
  EXPECT_NEAR(l[0].end_y, dy(12.5), 1e-6);

  // Decimals 0 round half away from zero; five electrodes: three left, two right.
  configure({{"edm_number_decimals:", "0"}, {"csys_edm_add_quadrant:", "0"}});
  sheet_labels_reset();
  UF_OBJ_delete_object(l[0].tag);
  e.clear();
  const double xs[5] = {-40, 35, -25, 10, 45};
  for (int i = 0; i < 5; ++i) e.push_back(block_electrode("E", xs[i], 12.5 - 5 * i, 0));
  std::vector<elec_edm_record *> five;
  for (auto &r : e) five.push_back(&r);
  five.push_back(nullptr);
  ASSERT_EQ(sheet_create_csys_edm_numbe(view, five.data(), vmin, vmax, 101), 1) << messages();
  l = labels();
  ASSERT_EQ(l.size(), 5u);
  int left = 0;
  for (const Label &k : l) left += k.x < dx(0) ? 1 : 0;
  EXPECT_EQ(left, 3);
  EXPECT_NE(l[0].text.find("y:13"), std::string::npos) << l[0].text;

  // A side-touched electrode: its side point's coordinates, its name with
  // text 02; the label's width counts the bare name.
  for (const Label &k : l) UF_OBJ_delete_object(k.tag);
  elec_edm_record side = block_electrode("S1", -30, 0, 0);
  UF_OBJ_set_name(side.elec_tag, "S1");
  side.have_att_side_pt = 1;
  const double touch[3] = {-35, 2.5, -4};
  std::memcpy(side.att_side_pt, touch, sizeof touch);
  elec_edm_record *lone[] = {&side, nullptr};
  ASSERT_EQ(sheet_create_csys_edm_numbe(view, lone, vmin, vmax, 101), 1) << messages();
  l = labels();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].text, "S1(单边碰数) | x:-35 | y:3 | z:-4");
  EXPECT_NEAR(l[0].end_x, dx(-35), 1e-6);
  EXPECT_NEAR(l[0].x, dx(-60) - 5 * 2.5 / 2 - 5, 1e-6);   // left column: w = 5 ("x:-35"), S 2.5, d 5
}

TEST_F(SheetLabels, MirrorLabelsOnlyForMirrorElectrodes) {
  configure({});
  std::vector<elec_edm_record> e = {block_electrode("A", -20, 0, 1),
                                    block_electrode("B", 20, 0, 1, {{"IS_MIRROR_ELEC", 1}})};
  elec_edm_record *plain[] = {&e[0], nullptr};
  EXPECT_EQ(sheet_create_mirror_elec_label(view, plain, drawing, vmin, vmax), 1);
  EXPECT_TRUE(labels().empty());
  elec_edm_record *both[] = {&e[0], &e[1], nullptr};
  EXPECT_EQ(sheet_create_mirror_elec_label(view, both, drawing, vmin, vmax), 1);
  ASSERT_EQ(labels().size(), 1u);
  EXPECT_EQ(labels()[0].text, "镜像电极");
  EXPECT_GT(labels()[0].x, dx(60));
}

TEST_F(SheetLabels, CheckPointLabelsAreNumberedDownTheRightThenTheLeftColumn) {
  configure({{"check_point_note_size:", "2"}, {"check_point_2d_view_note_dist:", "8"}});
  elec_edm_record e = block_electrode("E1", 0, 0, 0);
  // Five points right of the middle and one left: two of the right ones
  // nearest the middle move over; twelve more make two-digit numbers.
  struct P { const char *name; double x, y; };
  std::vector<P> points = {{"01", 40, 30}, {"02", 30, 10}, {"03", 5, -10}, {"04", 8, 20}, {"05", 35, -30},
                           {"06", -40, 0}};
  for (const P &p : points) {
    set_obj_real_attr(e.elec_tag, (std::string("CHECK_PT_") + p.name + "_X").c_str(), p.x);
    set_obj_real_attr(e.elec_tag, (std::string("CHECK_PT_") + p.name + "_Y").c_str(), p.y);
    set_obj_real_attr(e.elec_tag, (std::string("CHECK_PT_") + p.name + "_Z").c_str(), -2.5);
  }
  // A point without its Z is shown as incomplete and gets no label.
  set_obj_real_attr(e.elec_tag, "CHECK_PT_07_X", 1);
  set_obj_real_attr(e.elec_tag, "CHECK_PT_07_Y", 1);
  elec_edm_record *batch[] = {&e, nullptr};
  sheet_create_check_point_notes(view, batch, vmin, vmax);
  std::vector<Label> l = labels();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_NE(messages().find("07 没有Z值!"), std::string::npos) << messages();
  std::map<std::string, Label> by_text;
  int right = 0;
  for (const Label &k : l) {
    by_text[k.text.substr(0, 5)] = k;
    right += k.x > dx(0) ? 1 : 0;
  }
  EXPECT_EQ(right, 3);
  // Right column top down: (40, 30) NO:01, (30, 10) NO:02, (35, -30) NO:03;
  // the left one: (8, 20), (5, -10) moved over, with (-40, 0).
  EXPECT_EQ(by_text["NO:01"].text, "NO:01; X=40; Y=30; Z=-2.5");
  EXPECT_NEAR(by_text["NO:01"].x, dx(60) + 8, 1e-6);
  EXPECT_NEAR(by_text["NO:03"].end_y, dy(-30), 1e-6);
  EXPECT_NEAR(by_text["NO:04"].end_x, dx(8), 1e-6);
  EXPECT_NEAR(by_text["NO:04"].x, dx(-60) - 8, 1e-6);
  EXPECT_NEAR(by_text["NO:06"].end_y, dy(-10), 1e-6);
}

// A label or symbol the host cannot make is listed with its call, leaves
// no half of itself, and the other electrodes' labels are still made.
TEST_F(SheetLabels, HostFailuresAreListedAndTheOtherLabelsGoOn) {
  configure({});
  std::vector<elec_edm_record> e = {block_electrode("A", -20, 0, 1), block_electrode("B", 20, 0, 2)};
  kx::session().faults.push_back(kx::Fault{"UF_DRF_create_label", 1});
  sheet_note_elec_base_chamf_sit(view, vmin, vmax, &e[0], 101, 1);
  sheet_note_elec_base_chamf_sit(view, vmin, vmax, &e[1], 101, 2);
  EXPECT_EQ(labels().size(), 1u);
  EXPECT_NE(kx::session().transcript.text_of("listing").find("UF_DRF_create_label"), std::string::npos);
  kx::session().faults.push_back(kx::Fault{"UF_DRF_create_id_symbol", 1});
  sheet_create_chamfer_id_symbol(view, &e[0], 1);
  EXPECT_NE(kx::session().transcript.text_of("listing").find("UF_DRF_create_id_symbol"), std::string::npos);
  // The preferences come back as found after every failure.
  int mpi[UF_DRF_NUM_INT_PREFS], before_i[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS], before_r[UF_DRF_NUM_REAL_PREFS];
  char r1[UF_DRF_SYMBOL_TEXT_BUFSIZE], d1[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  ASSERT_EQ(UF_DRF_ask_preferences(before_i, before_r, r1, d1), 0);
  kx::session().faults.push_back(kx::Fault{"UF_DRF_create_label", 1});
  elec_edm_record *batch[] = {&e[0], &e[1], nullptr};
  EXPECT_EQ(sheet_create_csys_edm_numbe(view, batch, vmin, vmax, 101), 1);
  ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r1, d1), 0);
  EXPECT_EQ(std::memcmp(mpi, before_i, sizeof mpi), 0);
  EXPECT_EQ(std::memcmp(mpr, before_r, sizeof mpr), 0);
}

TEST_F(SheetLabels, CheckPointLabelsTooCloseArePushedOnePitchApart) {
  configure({{"check_point_note_size:", "2"}, {"check_point_use_more_row_note:", "1"}});
  elec_edm_record e = block_electrode("E1", 0, 0, 0);
  // Right of the middle at 30, 31 and -30; two on the left.
  const double xs[5] = {30, 30, 30, -30, -30}, ys[5] = {30, 31, -30, 0, -5};
  for (int i = 0; i < 5; ++i) {
    const std::string n = "P" + std::to_string(i);
    set_obj_real_attr(e.elec_tag, ("CHECK_PT_" + n + "_X").c_str(), xs[i]);
    set_obj_real_attr(e.elec_tag, ("CHECK_PT_" + n + "_Y").c_str(), ys[i]);
    set_obj_real_attr(e.elec_tag, ("CHECK_PT_" + n + "_Z").c_str(), 0);
  }
  elec_edm_record *batch[] = {&e, nullptr};
  sheet_create_check_point_notes(view, batch, vmin, vmax);
  std::vector<Label> l = labels();
  ASSERT_EQ(l.size(), 5u);
  double y30 = 0, y31 = 0;
  for (const Label &k : l) {
    EXPECT_EQ(std::count(k.text.begin(), k.text.end(), '|'), 3) << k.text;   // four lines
    if (std::fabs(k.end_y - dy(30)) < 1e-6) y30 = k.y;
    if (std::fabs(k.end_y - dy(31)) < 1e-6) y31 = k.y;
  }
  // Both in the upper list: the higher point's label one four-line pitch up.
  EXPECT_NEAR(y31 - y30, 4 * 1.65 * 2, 1e-6);
}

}  // namespace

