// The planner's own rules: scheme files read and written, the settings
// record and its state file, the stocks of the rows, tool lookups, the area
// faces of the rows, and the electrode analysis for CAM on real electrodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "kx_fault.h"
#include "machprice.h"
#include "plan_fixtures.hpp"
#include "planner_build.h"
#include "planner_core.h"
#include "planlib.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"

namespace {

using planfix::ConfCopy;

std::string messages() { return kx::session().transcript.text_of("message"); }

operation_row table_row(const char* des, const char* oper, const char* tool, int rmf, double floor, double part) {
  operation_row r;
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = 1500;
  r.oper.speed = 6000;
  r.oper.step_or_depth = 0.35;
  r.oper.floor_stock = floor;
  r.oper.part_stock = part;
  std::snprintf(r.oper.oper_des, sizeof r.oper.oper_des, "%s", kxtest::gbk(des).c_str());
  std::snprintf(r.oper.oper_name, sizeof r.oper.oper_name, "%s", oper);
  std::snprintf(r.oper.tool_name, sizeof r.oper.tool_name, "%s", tool);
  std::snprintf(r.oper.ref_tool_name, sizeof r.oper.ref_tool_name, "N");
  return r;
}

TEST(SchemeFiles, WrittenSchemeReadsBackRowForRow) {
  ConfCopy c;
  std::vector<operation_row> rows = {table_row("开粗", "CAV_BOT", "D10", 1, PLAN_NO_STOCK, PLAN_NO_STOCK),
                                     table_row("光放电面", "FACE_EDM", "D6", 3, 0.05, 0.2)};
  const std::string file = "D:\\kx_conf\\cam_kx\\cam_list\\round.template";
  ASSERT_EQ(write_scheme_template_file(file.c_str(), kxtest::gbk("试验方案").c_str(), "cat", "list_cam.prt",
                                       rows.data(), (int)rows.size()),
            1);
  template_def def;
  std::memset(&def, 0, sizeof def);
  ASSERT_EQ(read_scheme_file(file.c_str(), 8.5, &def), 1);
  EXPECT_STREQ(def.template_name, kxtest::gbk("试验方案").c_str());
  EXPECT_STREQ(def.template_category_name, "cat");
  EXPECT_STREQ(def.ug_template_file_text, "list_cam.prt");
  EXPECT_STREQ(def.ug_template_file_name, "D:\\kx_conf\\cam_kx\\cam_list\\ug8.5\\list_cam.prt");
  // The template part is not there: named once, the scheme still read.
  EXPECT_NE(messages().find("ug8.5\\list_cam.prt"), std::string::npos) << messages();
  int i = 0;
  for (template_oper* o = def.template_oper_head; o; o = o->next, ++i) {
    ASSERT_LT(i, 2);
    const template_oper& w = rows[i].oper;
    EXPECT_EQ(o->state, w.state);
    EXPECT_EQ(o->rmf, w.rmf);
    EXPECT_STREQ(o->oper_des, w.oper_des);
    EXPECT_STREQ(o->oper_name, w.oper_name);
    EXPECT_STREQ(o->tool_name, w.tool_name);
    EXPECT_STREQ(o->ref_tool_name, "none");
    EXPECT_DOUBLE_EQ(o->step_or_depth, 0.35);
    EXPECT_EQ(o->feed, 1500);
    // "No stock" stays none across a save.
    EXPECT_DOUBLE_EQ(o->floor_stock, w.floor_stock);
    EXPECT_DOUBLE_EQ(o->part_stock, w.part_stock);
  }
  EXPECT_EQ(i, 2);
  template_def* head = &def;
  head->next = nullptr;
  // def lives on the stack: free only its rows.
  for (template_oper* o = def.template_oper_head; o;) {
    template_oper* n = o->next;
    free(o);
    o = n;
  }
}

// A scheme saved over an earlier one through a failed write, sync or
// rename (a full disk among them): the earlier scheme stays byte for byte,
// the run says the scheme was not saved, and no scratch file is left in the
// scheme folder to be listed as a scheme later.
TEST(SchemeFiles, AFailedSaveKeepsTheEarlierSchemeAndSaysSo) {
  ConfCopy c;
  const std::string file = "D:\\kx_conf\\cam_kx\\cam_list\\kept.template";
  std::vector<operation_row> old_rows = {table_row("开粗", "CAV_BOT", "D10", 1, PLAN_NO_STOCK, PLAN_NO_STOCK)};
  ASSERT_EQ(write_scheme_template_file(file.c_str(), "old", "cat", "list_cam.prt", old_rows.data(), 1), 1);
  const std::string folder = c.path("cam_kx/cam_list");
  const std::string before = kxtest::read_file(folder + "/kept.template");
  ASSERT_FALSE(before.empty());
  std::vector<std::string> names_before;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names_before.push_back(e.path().filename().string());
  std::sort(names_before.begin(), names_before.end());
  std::vector<operation_row> new_rows = {table_row("光放电面", "FACE_EDM", "D6", 3, 0.05, 0.2),
                                         table_row("光底", "FLOOR", "D4", 4, 0, 0)};
  for (const char* step : {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"}) {
    SCOPED_TRACE(step);
    kx::session().transcript.clear();
    ASSERT_EQ(kx_fail_call(step, 1, UF_err_fault_injected), 0);
    EXPECT_EQ(write_scheme_template_file(file.c_str(), "new", "cat", "list_cam.prt", new_rows.data(), 2), 0);
    kx_clear_faults();
    EXPECT_EQ(kxtest::read_file(folder + "/kept.template"), before) << "the earlier scheme is as it was";
    EXPECT_NE(messages().find("加工方案没有保存"), std::string::npos) << messages();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, names_before) << "nothing beside the schemes";
  }
}

TEST(SchemeFiles, WriterRefusesTextsWithBlanks) {
  ConfCopy c;
  std::vector<operation_row> rows = {table_row("开 粗", "CAV_BOT", "D10", 1, PLAN_NO_STOCK, PLAN_NO_STOCK)};
  const std::string file = "D:\\kx_conf\\cam_kx\\cam_list\\blank.template";
  EXPECT_EQ(write_scheme_template_file(file.c_str(), "name", "", "x.prt", rows.data(), 1), 0);
  EXPECT_FALSE(MY_file_exists(file.c_str()));
  EXPECT_EQ(write_scheme_template_file(file.c_str(), "two words", "", "x.prt", rows.data(), 0), 0);
}

TEST(SchemeFiles, LineRules) {
  ConfCopy c;
  const std::string long_row =
      "   1       1          1     R1  CAV_BOT    D10   none     0            0.5        2500 4500        0";
  c.write("cam_kx/cam_list/rules.template",
          "# comment\n"
          "   名称   \n"
          "\n"
          "D:\\kx_conf\\cam_kx\\TT.prt\n" +
              long_row + "            0         0      0.1\n" +   // third line of 80+ characters: a row
              "   2 1 3 R2 ZLE_0_90 D6 none 0 0.1 2500 6000\n" +  // 11 fields: reported, skipped
              "   3       1          3     R3  ZLE_0_90    D6   none     0            0.1        2500 6000        0\n" +
              "   4       1          3     R#4  ZLE_0_90    D6   none     0            0.1        2500 6000        0\n");
  template_def def;
  std::memset(&def, 0, sizeof def);
  ASSERT_EQ(read_scheme_file(c.path("cam_kx/cam_list/rules.template").c_str(), 12, &def), 1);
  EXPECT_STREQ(def.template_name, kxtest::gbk("名称").c_str());
  EXPECT_STREQ(def.template_category_name, "");
  std::vector<const template_oper*> rows;
  for (template_oper* o = def.template_oper_head; o; o = o->next) rows.push_back(o);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[0]->oper_des, "R1");
  EXPECT_DOUBLE_EQ(rows[0]->floor_stock, 0.1);
  EXPECT_DOUBLE_EQ(rows[0]->part_stock, PLAN_NO_STOCK);
  EXPECT_STREQ(rows[1]->oper_des, "R3");
  EXPECT_EQ(rows[1]->new_group, 0);
  EXPECT_DOUBLE_EQ(rows[1]->floor_stock, PLAN_NO_STOCK);
  EXPECT_NE(messages().find("rules.template"), std::string::npos);
  EXPECT_NE(messages().find("6"), std::string::npos);   // the skipped row's line
  for (template_oper* o = def.template_oper_head; o;) {
    template_oper* n = o->next;
    free(o);
    o = n;
  }
}

// A step or depth that is not a number above 0, or a stock that is no finite
// number, would reach the operations as written: the row is refused with the
// scheme, its line and the value, and the other rows are read.
TEST(SchemeFiles, RowsWithoutAPositiveStepOrAFiniteStockAreRefused) {
  const struct {
    const char* step;
    const char* stocks;
    const char* shown;   // the value the message names; nullptr: the row is read
  } cases[] = {
      {"-30", "0 0", "-30"},    {"0", "0 0", "0"},       {"nan", "0 0", "nan"},   {"inf", "0 0", "inf"},
      {"0.5mm", "0 0", "0.5mm"}, {"0.5", "nan 0.1", "nan"}, {"0.5", "0 -inf", "-inf"}, {"0.3", "-0.05 0.1", nullptr},
      {"1e-3", "", nullptr},
  };
  for (const auto& k : cases) {
    ConfCopy c;
    const std::string row = std::string("   2       1          1     R2  CAV_BOT    D10   none     0            ") +
                            k.step + "        2500 4500        0            0         0      " + k.stocks;
    c.write("cam_kx/cam_list/depths.template",
            "# comment\nDEPTHS\nD:\\kx_conf\\cam_kx\\TT.prt\ncat\n"
            "   1       1          1     R1  CAV_BOT    D10   none     0            0.5        2500 4500        0\n" +
                row + "\n");
    template_def def;
    std::memset(&def, 0, sizeof def);
    ASSERT_EQ(read_scheme_file(c.path("cam_kx/cam_list/depths.template").c_str(), 12, &def), 1) << k.step;
    std::vector<const template_oper*> rows;
    for (template_oper* o = def.template_oper_head; o; o = o->next) rows.push_back(o);
    const std::string m = messages();
    if (k.shown == nullptr) {
      EXPECT_EQ(rows.size(), 2u) << k.step << " " << k.stocks;
      EXPECT_DOUBLE_EQ(rows.back()->step_or_depth, std::strtod(k.step, nullptr));
    } else {
      ASSERT_EQ(rows.size(), 1u) << k.step << " " << k.stocks;
      EXPECT_STREQ(rows[0]->oper_des, "R1");
      const std::string named = "depths.template (DEPTHS) 第 6 ";
      EXPECT_NE(m.find(named), std::string::npos) << m;
      EXPECT_NE(m.find(std::string(" ") + k.shown), std::string::npos) << m;
    }
    for (template_oper* o = def.template_oper_head; o;) {
      template_oper* n = o->next;
      free(o);
      o = n;
    }
    kx::session().transcript.clear();
  }
}

TEST(SchemeFiles, ReleaseFolders) {
  const struct {
    double release;
    const char* folder;
  } cases[] = {{4, "ug4"}, {6.5, "ug7"}, {7.5, "ug7.5"}, {8.5, "ug8.5"}, {8.95, "ug9"}, {12, "ug12"}, {12.01, "ug1847"},
               {1847, "ug1847"}};
  for (const auto& c : cases) EXPECT_STREQ(scheme_release_folder(c.release), c.folder) << c.release;
}

TEST(SchemeFiles, ListIsSortedAndTheHundredFirstFileIsNamed) {
  ConfCopy c;
  std::system(("rm -f '" + c.path("cam_kx/cam_list") + "'/*.template").c_str());
  for (int i = 0; i < 101; ++i) {
    char name[64], body[256];
    std::snprintf(name, sizeof name, "cam_kx/cam_list/s%03d.template", i);
    std::snprintf(body, sizeof body, "S%03d\nD:\\kx_conf\\cam_kx\\TT.prt\n", 100 - i);
    c.write(name, body);
  }
  template_def* head = nullptr;
  ASSERT_EQ(read_template_def_fil(&head), 1);
  int n = 0;
  std::string last;
  for (template_def* d = head; d; d = d->next, ++n) {
    EXPECT_LT(last, std::string(d->template_name));
    last = d->template_name;
  }
  EXPECT_EQ(n, 100);
  EXPECT_NE(messages().find("100"), std::string::npos) << messages();
  free_template_def_list(&head);
  EXPECT_EQ(head, nullptr);
}

TEST(SchemeFiles, RepeatedDescriptionFailsTheRead) {
  ConfCopy c;
  c.write("cam_kx/cam_list/dup.template",
          "DUP\nD:\\kx_conf\\cam_kx\\TT.prt\n"
          "   1       1          1     SAME  CAV_BOT    D10   none     0            0.5        2500 4500        0\n"
          "   2       1          3     SAME  ZLE_0_90    D6   none     0            0.1        2500 6000        0\n");
  template_def* head = nullptr;
  EXPECT_EQ(read_template_def_fil(&head), 0);
  EXPECT_EQ(head, nullptr);
  EXPECT_NE(messages().find("dup.template"), std::string::npos);
}

TEST(DescriptionList, DuplicatesAndLookups) {
  ConfCopy c;
  c.write("cam_kx/cam_list/oper_des.def", "# c\nCAV BOT = 开粗\nZLE_0_90=等高\nX\nFACE_EDM = 光 放电面 = extra\n");
  oper_des_entry* list = nullptr;
  ASSERT_EQ(MY_read_kx_cam_insert(&list, PLAN_OPER_DES_FILE), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->oper_name, "CAVBOT");
  EXPECT_STREQ(list->next->next->oper_des, kxtest::gbk("光放电面").c_str());
  EXPECT_EQ(check_insert_template_have_same_oper_de(list), 1);
  operation_row rows[1] = {table_row("等高", "ZLE_OWN", "D6", 3, PLAN_NO_STOCK, PLAN_NO_STOCK)};
  char oper[PLAN_OPER_NAME_SIZE];
  ASSERT_EQ(find_oper_name_by_des(kxtest::gbk("等高").c_str(), oper, rows, 1, list), 1);
  EXPECT_STREQ(oper, "ZLE_OWN");   // the table's row comes first
  ASSERT_EQ(find_oper_name_by_des(kxtest::gbk("开粗").c_str(), oper, rows, 1, list), 1);
  EXPECT_STREQ(oper, "CAVBOT");
  EXPECT_EQ(find_oper_name_by_des("none", oper, rows, 1, list), 0);
  EXPECT_STREQ(oper, "");
  MY_append_kx_cam_insert(&list, "OTHER", kxtest::gbk("开粗").c_str());
  EXPECT_EQ(check_insert_template_have_same_oper_de(list), 0);
  MY_free_kx_cam_insert(&list);
}

TEST(StateFile, DefaultsShortFilesAndRoundTrip) {
  ConfCopy c;
  dlg_defa rec;
  std::memset(&rec, 0x55, sizeof rec);
  rec.prog_merge_in_group = 0;
  dlg_defa_defaults(&rec, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1");   // 27 characters stay whole
  EXPECT_STREQ(rec.prog_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1");
  EXPECT_EQ(rec.assist_solid_layer, 245);
  EXPECT_EQ(rec.clear_plane, 15.0);
  EXPECT_STREQ(rec.prog_suffix, "01");
  EXPECT_STREQ(rec.group_suffix, "R");
  EXPECT_STREQ(rec.all_batch_defa_template, kxtest::gbk("智能_圆鼻刀").c_str());
  EXPECT_STREQ(rec.all_batch_clac_complete_path, "OK");
  EXPECT_EQ(rec.pad_567, 0);
  dlg_defa_defaults(&rec, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12");   // 28: cut to 26
  EXPECT_STREQ(rec.group_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");

  // A file one byte short is not taken.
  rec.mcs_z_move = 7.5;
  ASSERT_EQ(write_row_planner_dlg_state(&rec), 1);
  std::string bytes = kxtest::read_file(c.path("temp/operation_row_planner.dat"));
  ASSERT_EQ(bytes.size(), 1864u);
  dlg_defa back;
  std::memset(&back, 0, sizeof back);
  read_row_planner_dlg_state(&back);
  EXPECT_EQ(back.mcs_z_move, 7.5);
  EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
  kxtest::write_file(c.path("temp/operation_row_planner.dat"), bytes.substr(0, 1863));
  read_row_planner_dlg_state(&back);
  EXPECT_EQ(back.mcs_z_move, 0);
  // A damaged value falls back to its default, never into geometry.
  std::string bad = bytes;
  double huge = 1e308;
  std::memcpy(&bad[192], &huge, sizeof huge);
  kxtest::write_file(c.path("temp/operation_row_planner.dat"), bad);
  read_row_planner_dlg_state(&back);
  EXPECT_EQ(back.clear_plane, 15.0);
  EXPECT_EQ(back.mcs_z_move, 7.5);
}

TEST(FeedTable, PairsByDiameterLargestFirst) {
  diam_feed_table t;
  parse_diam_feed_text(" 6 = 1200 ; 10=1500;4;2=800", &t);
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(t.diameter[0], 10);
  EXPECT_EQ(t.feed[0], 1500);
  EXPECT_EQ(t.diameter[2], 2);
  std::string many;
  for (int i = 1; i <= 60; ++i) many += std::to_string(i) + "=" + std::to_string(i * 10) + ";";
  parse_diam_feed_text(many.c_str(), &t);
  EXPECT_EQ(t.count, 50);
  EXPECT_EQ(t.diameter[0], 50);
  // a pair no tool or machine has refuses the whole table
  for (const char* bad : {"6=1200;10=1e308", "0=500", "nan=500", "6=-1200", "1e308=1", "6=fast"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_diam_feed_text(bad, &t), 0);
    EXPECT_EQ(t.count, 0);
  }
  EXPECT_EQ(parse_diam_feed_text("0.01=1;1000=100000", &t), 1);
  EXPECT_EQ(t.count, 2);
}

row_stock_inputs stock_inputs() {
  row_stock_inputs in;
  std::memset(&in, 0, sizeof in);
  in.have_r = 1;
  in.r_stock = 0.2;
  in.rb = 0.25, in.rfb = 0.25, in.mb = 0.05, in.mfb = 0.05;
  in.face_a_all_z_depth_type = 1;
  in.base_edm_face_z_axis_kz_stock = 0.1;
  in.base_side_kz_stock = 0.15;
  return in;
}

TEST(RowStocks, ByClassAndKind) {
  const struct {
    const char* what;
    const char* oper;
    int rmf;
    int gw;
    double gk, gz;
    double scheme_part, scheme_floor;
    double part, floor;
  } cases[] = {
      {"rough FACE_EDM without gw", "FACE_EDM", 1, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.45, 0.1},
      {"rough cavity", "CAV_BOT", 1, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.45, 0.45},
      {"finish PLAN_EDM with gw", "PLAN_EDM", 3, 1, 0.8, 0.9, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.9, 0},
      {"finish PLAN_EDM with gw, GZ below GK+0.1", "PLAN_EDM", 3, 1, 0.8, 0.85, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.9, 0},
      {"PLAN_E_MC rough without scheme stocks", "PLAN_E_MC", 1, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, -1, 0.2},
      {"PLAN_E_MC finish without scheme stocks", "PLAN_E_MC", 3, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, -1, 0},
      {"FIX_TEXT", "FIX_TEXT", 3, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0, 0},
      {"FACE_BOT floor without scheme stocks", "FACE_BOT", 3, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0, 0.05},
      {"middle", "ZLE_0_90", 2, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.25, 0.25},
      {"side finish", "ZLE_0_90", 5, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.2, 0.55},
      {"class outside 1..6 as rough", "CAV_BOT", 9, 0, 0, 0, PLAN_NO_STOCK, PLAN_NO_STOCK, 0.45, 0.45},
  };
  for (const auto& c : cases) {
    row_stock_inputs in = stock_inputs();
    in.gw = c.gw, in.gk = c.gk, in.gz = c.gz;
    template_oper row;
    std::memset(&row, 0, sizeof row);
    row.rmf = c.rmf;
    row.part_stock = c.scheme_part, row.floor_stock = c.scheme_floor;
    std::snprintf(row.oper_name, sizeof row.oper_name, "%s", c.oper);
    double p = 9, f = 9;
    calc_row_stocks(&in, &row, &p, &f);
    EXPECT_NEAR(p, c.part, 1e-12) << c.what;
    EXPECT_NEAR(f, c.floor, 1e-12) << c.what;
  }
  // The scheme's own stocks win when asked for.
  row_stock_inputs in = stock_inputs();
  in.use_def_file_stock = 1;
  template_oper row;
  std::memset(&row, 0, sizeof row);
  row.rmf = 1, row.part_stock = 0.3, row.floor_stock = PLAN_NO_STOCK;
  std::snprintf(row.oper_name, sizeof row.oper_name, "CAV_BOT");
  double p = 0, f = 0;
  calc_row_stocks(&in, &row, &p, &f);
  EXPECT_DOUBLE_EQ(p, 0.3);
  EXPECT_DOUBLE_EQ(f, 0.45);
}

TEST(Tools, LookupsAndNames) {
  tool_libref_rec a, b;
  MY_clear_tool_libref_rec(&a);
  MY_clear_tool_libref_rec(&b);
  std::snprintf(a.tool_name, sizeof a.tool_name, "D10");
  a.tool_dia = 10;
  std::snprintf(b.tool_name, sizeof b.tool_name, "D4R0.5");
  b.tool_dia = 4, b.tool_r = 0.5;
  a.next = &b;
  int i = 9;
  EXPECT_EQ(find_tool_index_by_name("d4r0.5", &a, &i), 1);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(find_tool_index_by_name("NONE", &a, &i), 1);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(find_tool_index_by_name("D6", &a, &i), 0);
  EXPECT_EQ(i, -1);
  double d = 0, r = 0;
  EXPECT_EQ(ask_tool_dia_r_by_name("D4R0.5", &a, &d, &r), 1);
  EXPECT_EQ(r, 0.5);
  const struct {
    const char* name;
    const char* prefix;
    int zeros, number;
  } names[] = {{"AB012", "AB", 1, 12}, {"AB12C", "AB", 0, 0}, {"", "", 0, 0}, {"AB009", "AB", 2, 9}, {"X", "X", 0, 0}};
  for (const auto& n : names) {
    char prefix[32];
    int zeros = -1, number = -1;
    split_name_prefix_number(n.name, prefix, sizeof prefix, &zeros, &number);
    EXPECT_STREQ(prefix, n.prefix) << n.name;
    EXPECT_EQ(zeros, n.zeros) << n.name;
    EXPECT_EQ(number, n.number) << n.name;
  }
  EXPECT_EQ(is_area_face_oper("R_FACE_EDM_1"), 1);
  EXPECT_EQ(is_area_face_oper("CAV_BOT"), 0);
}

// An area of fake faces: enough for the collectors, which read only tags.
struct FakeArea {
  std::vector<tag_t> flat, shallow, steep;
  area_record rec;
  std::vector<face_record> faces;
  void build() {
    std::memset(&rec, 0, sizeof rec);
    rec.ang_0_face_count = (int)flat.size(), rec.ang_0_face_p = flat.data();
    rec.ang_0_45_face_count = (int)shallow.size(), rec.ang_0_45_face_p = shallow.data();
    rec.ang_45_90_face_count = (int)steep.size(), rec.ang_45_90_face_p = steep.data();
    faces.clear();
    for (auto* v : {&flat, &shallow, &steep})
      for (tag_t t : *v) faces.push_back(face_record{t, 1, 0, 0, 0, nullptr});
    for (size_t i = 0; i + 1 < faces.size(); ++i) faces[i].next = &faces[i + 1];
    rec.area_faces = faces.empty() ? nullptr : &faces[0];
  }
};

TEST(AreaFaces, RowsTakeTheirKindsFaces) {
  kxtest::fresh_session("areas.prt");
  FakeArea first, second;
  first.flat = {101}, first.shallow = {201, 202}, first.steep = {301};
  second.flat = {102};
  first.build();
  second.build();
  first.rec.next = &second.rec;
  elec_cam_data e1, e2;
  std::memset(&e1, 0, sizeof e1);
  std::memset(&e2, 0, sizeof e2);
  e1.non_flat_area_list = &first.rec;
  e1.elec_data.elec_edm_face = 901;
  e2.elec_data.whole_solid = 1;
  e2.elec_data.elec_edm_face = 902;
  e1.next = &e2;
  face_angle_record cls;
  std::memset(&cls, 0, sizeof cls);
  tag_t flat00[] = {501};
  cls.count[ANG_00_45_FACE] = 1;
  cls.faces[ANG_00_45_FACE] = flat00;
  static_tool_path table;
  init_static_tool_path(&table);
  const char* kinds[] = {"ZLE_A_0_90", "FACE_A_ALL", "FIX_0_45", "FACE_EDM", "FIX_00_45"};
  for (const char* k : kinds) {
    std::snprintf(table.rows[table.count].oper.oper_name, PLAN_OPER_NAME_SIZE, "%s", k);
    table.count++;
  }
  ASSERT_EQ(assign_row_area_faces(&table, &e1, &cls), 1);
  auto faces = [&](int i) { return std::vector<tag_t>(table.rows[i].area_face_p, table.rows[i].area_face_p + table.rows[i].area_face_count); };
  EXPECT_EQ(faces(0), (std::vector<tag_t>{201, 202, 301}));   // per area the 0-45 faces first
  EXPECT_EQ(faces(1), (std::vector<tag_t>{101}));             // only the first area's flats
  EXPECT_TRUE(faces(2).empty());                               // FIX_0_45 is not FIX_00_45
  EXPECT_EQ(faces(3), (std::vector<tag_t>{901}));             // a whole solid adds no EDM face
  EXPECT_EQ(faces(4), (std::vector<tag_t>{501}));
  free_static_tool_path(&table);
}

TEST(ElectrodeAnalysis, BaseHeadAndDirectionOfAnElectrode) {
  kxtest::fresh_session("elec.prt");
  kxfix::ElectrodeSpec spec;
  kxfix::Electrode e = kxfix::electrode(spec);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  const cam_elec_data& d = rec.elec_data;
  EXPECT_EQ(d.elec_dir, 1);
  EXPECT_EQ(d.whole_solid, 0);
  EXPECT_EQ(d.elec_top_face, e.base_top);
  EXPECT_EQ(d.elec_edm_face, e.base_bottom);
  EXPECT_NEAR(d.edm_face_centre[2], 12, 1e-6);
  EXPECT_NEAR(d.edm_face_centre[0], 5, 1e-6);
  EXPECT_EQ(d.head_face_count, 5);
  EXPECT_NEAR(d.elec_body_min[2], 0, 1e-6);
  EXPECT_NEAR(d.elec_body_max[2], 12, 1e-6);
  UF_free(rec.elec_data.head_faces);

  // A plain block has several sides a base could be: no base, whole solid.
  tag_t block = kxfix::block(50, 0, 0, 10, 10, 10);
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(analy_elec_data_cam(block, &rec, 1), 0);
  EXPECT_EQ(rec.elec_data.whole_solid, 1);
  EXPECT_EQ(rec.elec_data.elec_dir, -1);
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(analy_elec_data_cam(block, &rec, 3), 1);
  EXPECT_EQ(rec.elec_data.whole_solid, 1);
  EXPECT_EQ(analy_elec_data_cam(NULL_TAG, &rec, 1), 0);
  EXPECT_NE(messages().find("elec_tag is null"), std::string::npos);
}

// The box electrode with its base marked, as the electrode commands leave it.
kxfix::Electrode marked_box_electrode() {
  kxfix::ElectrodeSpec spec;
  spec.base_bottom_marks.push_back(kxfix::string_mark("ELEC_BASE_EDM_FACE", "1"));
  kxfix::Electrode e = kxfix::electrode(spec);
  kxfix::mark(e.base_top, kxfix::string_mark("ELEC_BASE_BOTTOM_FACE", "1"));
  return e;
}

double face_centre_z(tag_t f) {
  double uv[4], param[2], pt[3], n[3];
  UF_MODL_ask_face_uv_minmax(f, uv);
  param[0] = (uv[0] + uv[1]) / 2, param[1] = (uv[2] + uv[3]) / 2;
  UF_MODL_ask_face_props(f, param, pt, nullptr, nullptr, nullptr, nullptr, n, nullptr);
  return pt[2];
}

// An electrode standing tilted with its part (30 degrees about X) is read in
// its own frame: the base the absolute analysis cannot find (its EDM face
// spans no absolute box of the solid), the head's faces and the sizes the
// fixture was built with (head 10 x 8 x 12 under a base 30 x 30 x 8).
TEST(ElectrodeAnalysis, ATiltedElectrodeIsReadInItsOwnFrame) {
  kxtest::fresh_session("elec.prt");
  kxfix::Electrode e = marked_box_electrode();
  std::vector<tag_t> head;   // the faces below the base before the turn
  for (tag_t f : kxfix::faces_of(e.body))
    if (face_centre_z(f) < 12 - 1e-6) head.push_back(f);
  ASSERT_EQ(head.size(), 5u);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 0);   // upright: the absolute analysis reads it
  EXPECT_EQ(rec.elec_data.own_frame, 0);

  kxfix::rotate(e.body, 1, 0, 0, 30);
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(analy_elec_data_cam(e.body, &rec, 1), 0);   // what the planner met on tilted parts
  UF_free(rec.elec_data.head_faces);
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 1);
  const cam_elec_data& d = rec.elec_data;
  EXPECT_EQ(d.own_frame, 1);
  EXPECT_EQ(d.elec_dir, 1);
  EXPECT_EQ(d.whole_solid, 0);
  EXPECT_EQ(d.elec_top_face, e.base_top);
  EXPECT_EQ(d.elec_edm_face, e.base_bottom);
  const double s = std::sin(30 * M_PI / 180), c = std::cos(30 * M_PI / 180);
  EXPECT_NEAR(d.frame_axes[6], 0, 1e-9);   // Z: the turned +Z, the base bottom's normal
  EXPECT_NEAR(d.frame_axes[7], -s, 1e-9);
  EXPECT_NEAR(d.frame_axes[8], c, 1e-9);
  auto sorted = [](double a, double b) { return std::vector<double>{std::min(a, b), std::max(a, b)}; };
  EXPECT_EQ(sorted(d.elec_box_max[0] - d.elec_box_min[0], d.elec_box_max[1] - d.elec_box_min[1]),
            (std::vector<double>{30, 30}));
  EXPECT_NEAR(d.elec_box_max[2] - d.elec_box_min[2], 20, 1e-3);
  EXPECT_NEAR(d.elec_box_max[2] - d.edm_face_centre[2], 8, 1e-3);   // the EDM face 8 below the bottom
  std::vector<tag_t> got(d.head_faces, d.head_faces + d.head_face_count);
  std::sort(got.begin(), got.end());
  std::sort(head.begin(), head.end());
  EXPECT_EQ(got, head);
  std::vector<double> body = sorted(d.elec_body_max[0] - d.elec_body_min[0], d.elec_body_max[1] - d.elec_body_min[1]);
  EXPECT_NEAR(body[0], 8, 1e-3);
  EXPECT_NEAR(body[1], 10, 1e-3);
  EXPECT_NEAR(d.elec_body_max[2] - d.elec_body_min[2], 12, 1e-3);
  UF_free(rec.elec_data.head_faces);
}

std::vector<int> classes_of(const face_angle_record& r, tag_t f) {
  std::vector<int> out;
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; ++c)
    for (int i = 0; i < r.count[c]; ++i)
      if (r.faces[c][i] == f) out.push_back(c);
  return out;
}

std::vector<std::vector<tag_t>> class_lists(const face_angle_record& r) {
  std::vector<std::vector<tag_t>> out(PLAN_FACE_CLASS_COUNT);
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; ++c) {
    out[c].assign(r.faces[c], r.faces[c] + r.count[c]);
    std::sort(out[c].begin(), out[c].end());
  }
  return out;
}

void free_classes(face_angle_record* r) {
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; ++c) UF_free(r->faces[c]);
  std::memset(r, 0, sizeof *r);
}

// The tilted electrode's faces fall into the classes the same electrode's
// fall into upright when they are taken in its machining frame (tool axis
// against its base bottom's normal); along the absolute axis its walls
// would lean 30 degrees and its tip count as a slope.
TEST(AngleClasses, ATiltedElectrodeInItsFrameAsUpright) {
  kxtest::fresh_session("classes.prt");
  ConfCopy conf;
  kxfix::Electrode e = marked_box_electrode();
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  face_angle_record upright, tilted, absolute;
  std::memset(&upright, 0, sizeof upright);
  std::memset(&tilted, 0, sizeof tilted);
  std::memset(&absolute, 0, sizeof absolute);
  ASSERT_EQ(class_elec_faces(&rec, elec_dir_tool_axis_code(rec.elec_data.elec_dir), &upright), 1);
  UF_free(rec.elec_data.head_faces);
  EXPECT_EQ(class_lists(upright)[ANG_0_FACE], (std::vector<tag_t>{e.tip}));   // the tip faces the tool
  EXPECT_EQ(class_lists(upright)[ANG_90_FACE].size(), 4u);                      // the head's walls stand along it

  kxfix::rotate(e.body, 1, 0, 0, 30);
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 1);
  const double* f = rec.elec_data.frame_axes;
  const double mcs[9] = {f[0], f[1], f[2], -f[3], -f[4], -f[5], -f[6], -f[7], -f[8]};
  ASSERT_EQ(class_elec_faces_in_frame(&rec, mcs, &tilted), 1);
  EXPECT_EQ(class_lists(tilted), class_lists(upright));
  ASSERT_EQ(class_elec_faces(&rec, 201, &absolute), 1);
  EXPECT_NE(class_lists(absolute), class_lists(upright));
  UF_free(rec.elec_data.head_faces);
  free_classes(&upright), free_classes(&tilted), free_classes(&absolute);
}

TEST(AngleClasses, PlanesCylindersAndCones) {
  kxtest::fresh_session("classes.prt");
  tag_t body = planfix::plate_with_bosses({{20, 20, 10}});
  tag_t top = planfix::plane_facing(body, 0, 0, 1);
  tag_t side = planfix::faces_of_type(body, UF_MODL_CYLINDRICAL_FACE).at(0);
  tag_t under = planfix::plane_facing(body, 0, 0, -1);
  double origin[3] = {80, 0, 0}, dir[3] = {0, 0, 1};
  char h[] = "10", d0[] = "20", d1[] = "0";
  char* diams[2] = {d0, d1};
  tag_t feat = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, h, diams, dir, &feat), 0);
  tag_t cone_body = NULL_TAG;
  UF_MODL_ask_feat_body(feat, &cone_body);
  tag_t cone = planfix::faces_of_type(cone_body, UF_MODL_CONICAL_FACE).at(0);
  std::vector<tag_t> faces = {top, side, under, cone};
  face_angle_record r;
  std::memset(&r, 0, sizeof r);
  ASSERT_EQ(MY_class_faces_by_angle((int)faces.size(), faces.data(), 101, &r), 1);
  // Configured ranges: fixed 0..30, Z-level 45..90.
  EXPECT_EQ(classes_of(r, top), (std::vector<int>{ANG_0_FACE, ANG_00_60_FACE, ANG_00_45_FACE, ANG_00_90_FACE, ANG_FIX_DEF_FACE}));
  EXPECT_EQ(classes_of(r, side), (std::vector<int>{ANG_90_FACE, ANG_ZLE_DEF_FACE}));
  EXPECT_EQ(classes_of(r, under), (std::vector<int>{ANG_UNDERCUT_FACE}));
  EXPECT_EQ(classes_of(r, cone), (std::vector<int>{ANG_45_90_FACE, ANG_0_90_FACE, ANG_00_90_FACE, ANG_ZLE_DEF_FACE}));
  face_angle_record* p = static_cast<face_angle_record*>(calloc(1, sizeof r));
  *p = r;
  free_face_class_arrays(&p);
  EXPECT_EQ(p, nullptr);
}

// A face whose angle or box cannot be read belongs to some class, and could
// be the largest of the shallow faces: a failed read fails the classes and
// the machining angle instead of leaving the face out. Unfailed, the angle
// of a wall facing +X is 270 (+Y turned counter-clockwise about +Z).
TEST(AngleClasses, AFailedReadIsNoFaceLeftOut) {
  kxtest::fresh_session("classes-fail.prt");
  tag_t body = planfix::plate_with_bosses({{20, 20, 10}});
  std::vector<tag_t> faces = {planfix::plane_facing(body, 0, 0, 1), planfix::plane_facing(body, 1, 0, 0)};
  double angle = -1;
  ASSERT_EQ(calc_faces_mach_angle(&faces[1], 1, &angle), 1);
  EXPECT_EQ(angle, 270);
  ASSERT_EQ(calc_faces_mach_angle(faces.data(), (int)faces.size(), &angle), 1);
  // call | its failing call (the second: the wall after the top)
  const struct {
    const char* call;
    int nth;
  } kFails[] = {{"UF_MODL_ask_face_data", 2}, {"UF_MODL_ask_face_uv_minmax", 2}, {"UF_MODL_ask_face_props", 2}};
  for (const auto& f : kFails) {
    SCOPED_TRACE(std::string(f.call) + " call " + std::to_string(f.nth));
    face_angle_record r;
    std::memset(&r, 0, sizeof r);
    kx_fail_call(f.call, f.nth, 9000);
    EXPECT_EQ(MY_class_faces_by_angle((int)faces.size(), faces.data(), 101, &r), 0);
    kx_clear_faults();
    for (int c = 0; c < PLAN_FACE_CLASS_COUNT; ++c) UF_free(r.faces[c]);
  }
  const char* kAngleFails[] = {"UF_MODL_ask_face_uv_minmax", "UF_MODL_ask_face_props", "UF_VEC3_angle_between"};
  for (const char* call : kAngleFails) {
    SCOPED_TRACE(call);
    kx_fail_call(call, 2, 9000);
    angle = -1;
    EXPECT_EQ(calc_faces_mach_angle(faces.data(), (int)faces.size(), &angle), -1);
    EXPECT_EQ(angle, 0);
    kx_clear_faults();
  }
}

}  // namespace

namespace {

TEST(SaveAs, ProposalsStepPastTakenNames) {
  template_def a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  std::snprintf(a.template_file_name, sizeof a.template_file_name, "D:\\kx_conf\\cam_kx\\cam_list\\copper.template");
  std::snprintf(a.template_name, sizeof a.template_name, "COPPER");
  std::snprintf(b.template_file_name, sizeof b.template_file_name, "D:\\KX_CONF\\cam_kx\\cam_list\\COPPER_1.template");
  std::snprintf(b.template_name, sizeof b.template_name, "copper_1");
  a.next = &b;
  char path[PLAN_SCHEME_SAVEAS_TEXT], name[PLAN_SCHEME_SAVEAS_TEXT];
  propose_scheme_saveas(&a, a.template_file_name, a.template_name, path, name);
  EXPECT_STREQ(path, "D:\\kx_conf\\cam_kx\\cam_list\\copper_2.template");
  EXPECT_STREQ(name, "COPPER_2");
  propose_scheme_saveas(&a, "D:\\kx_conf\\no_point", "X", path, name);
  EXPECT_STREQ(path, "D:\\kx_conf\\no_point");
  EXPECT_STREQ(name, "X_1");
}

// Category lists: the all-categories text lists every scheme with those
// whose name holds the keyword first, each group in list order; a category
// lists its own schemes in list order.
TEST(SchemeCategories, KeywordSchemesFirstUnderAllCategories) {
  struct S { const char *name, *category; };
  const S schemes[] = {{"A_rough", "copper"}, {"B_smart", "graphite"}, {"C_plain", "copper"},
                       {"D_smart", "copper"}, {"E_last", ""}};
  template_def defs[5];
  for (int i = 0; i < 5; ++i) {
    std::memset(&defs[i], 0, sizeof defs[i]);
    std::snprintf(defs[i].template_name, sizeof defs[i].template_name, "%s", schemes[i].name);
    std::snprintf(defs[i].template_category_name, sizeof defs[i].template_category_name, "%s", schemes[i].category);
    defs[i].next = i + 1 < 5 ? &defs[i + 1] : nullptr;
  }
  struct Case { const char *category, *first; std::vector<std::string> listed; int max; };
  const Case cases[] = {
      {"ALL", "smart", {"B_smart", "D_smart", "A_rough", "C_plain", "E_last"}, 100},
      {"", "smart", {"B_smart", "D_smart", "A_rough", "C_plain", "E_last"}, 100},
      {"ALL", "", {"A_rough", "B_smart", "C_plain", "D_smart", "E_last"}, 100},
      {"copper", "smart", {"A_rough", "C_plain", "D_smart"}, 100},
      {"graphite", "smart", {"B_smart"}, 100},
      {"none", "smart", {}, 100},
      {"ALL", "smart", {"B_smart", "D_smart", "A_rough"}, 3},
  };
  for (const Case &c : cases) {
    const template_def *out[100];
    int n = schemes_of_category(&defs[0], c.category, "ALL", c.first, out, c.max);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(out[i]->template_name);
    EXPECT_EQ(got, c.listed) << c.category << " " << c.first << " " << c.max;
  }
}

TEST(RowEditing, CopyMoveDeleteKeepEachRowWhole) {
  kxtest::fresh_session("rows.prt");
  static_tool_path t;
  init_static_tool_path(&t);
  const char* des[] = {"A", "B", "C"};
  for (const char* d : des) {
    operation_row& r = t.rows[t.count++];
    std::snprintf(r.oper.oper_des, sizeof r.oper.oper_des, "%s", d);
    std::snprintf(r.oper.oper_name, sizeof r.oper.oper_name, "OP_%s", d);
  }
  tag_t faces[] = {11, 12};
  ASSERT_EQ(plan_append_tags(&t.rows[1].area_face_p, &t.rows[1].area_face_count, faces, 2), 1);
  t.rows[1].start_pt_list = static_cast<start_pt_node*>(calloc(1, sizeof(start_pt_node)));
  t.rows[1].start_pt_list->x = 5;
  ASSERT_EQ(copy_table_row(&t, 1), 1);
  ASSERT_EQ(t.count, 4);
  EXPECT_STREQ(t.rows[2].oper.oper_des, "B_1");   // a description of its own
  EXPECT_STREQ(t.rows[2].oper.oper_name, "OP_B");
  EXPECT_STREQ(t.rows[3].oper.oper_des, "C");
  // The copy owns its own faces and start points.
  ASSERT_EQ(t.rows[2].area_face_count, 2);
  EXPECT_NE(t.rows[2].area_face_p, t.rows[1].area_face_p);
  ASSERT_NE(t.rows[2].start_pt_list, nullptr);
  EXPECT_NE(t.rows[2].start_pt_list, t.rows[1].start_pt_list);
  EXPECT_EQ(t.rows[2].start_pt_list->x, 5);
  swap_table_rows(&t, 0, 3);
  EXPECT_STREQ(t.rows[0].oper.oper_des, "C");
  EXPECT_STREQ(t.rows[3].oper.oper_des, "A");
  delete_table_row(&t, 1);
  ASSERT_EQ(t.count, 3);
  EXPECT_STREQ(t.rows[1].oper.oper_des, "B_1");
  EXPECT_EQ(t.rows[1].area_face_count, 2);
  EXPECT_EQ(t.rows[3].oper.oper_des[0], 0);   // the freed slot is blank
  // A full table takes no copy and stays as it is.
  for (; t.count < PLAN_ROW_MAX; t.count++)
    std::snprintf(t.rows[t.count].oper.oper_des, sizeof t.rows[t.count].oper.oper_des, "R%d", t.count);
  EXPECT_EQ(copy_table_row(&t, 0), 0);
  EXPECT_EQ(t.count, PLAN_ROW_MAX);
  free_static_tool_path(&t);
  EXPECT_EQ(t.count, 0);
}

}  // namespace

namespace {

// An electrode whose head is a wall of the given thickness: its root on the
// base is a long narrow loop.
char gw_of_wall(double thickness) {
  kxtest::fresh_session("gw.prt");
  kxfix::ElectrodeSpec spec;
  spec.head[0] = thickness, spec.head[1] = 20, spec.head[2] = 12;
  kxfix::Electrode e = kxfix::electrode(spec);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  EXPECT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  char gw = 9;
  EXPECT_EQ(anay_edm_loop_gw_width(&rec, &gw), 1);
  UF_free(rec.elec_data.head_faces);
  return gw;
}

TEST(GwTest, ThinRootsByTheConfiguredWidth) {
  EXPECT_EQ(gw_of_wall(2), 1);
  EXPECT_EQ(gw_of_wall(5), 0);
  char gw = 9;
  EXPECT_EQ(anay_edm_loop_gw_width(nullptr, &gw), 1);
  EXPECT_EQ(gw, 0);
}

}  // namespace

namespace {

TEST(ProgramNames, SteppedAndFromThePart) {
  const struct {
    const char* name;
    const char* next;
  } steps[] = {{"AB009", "AB010"}, {"AB099", "AB100"}, {"AB0", "AB0"}, {"ABC", "ABC"}, {"E12", "E13"}, {"E01-", "E01-"}, {"A9", "A10"}};
  for (const auto& s : steps) {
    char out[64];
    step_name_number(s.name, out, sizeof out);
    EXPECT_STREQ(out, s.next) << s.name;
  }
  dlg_defa last;
  std::memset(&last, 0, sizeof last);
  std::snprintf(last.prog_name, sizeof last.prog_name, "E01-");
  std::snprintf(last.group_name, sizeof last.group_name, "G_");
  std::snprintf(last.group_suffix, sizeof last.group_suffix, "_X");
  char names[4][100];
  program_names_from_source(0, "AB123", &last, names);
  EXPECT_STREQ(names[0], "AB123-");
  EXPECT_STREQ(names[1], "");        // the last suffix was empty
  EXPECT_STREQ(names[2], "AB123_");
  EXPECT_STREQ(names[3], "_R");
  program_names_from_source(2, "AB123", &last, names);
  EXPECT_STREQ(names[0], "E01-");   // digits followed by more text: not stepped, kept whole
  EXPECT_STREQ(names[3], "_X");
}

}  // namespace

namespace {

TEST(RowEditing, InsertBeforeOrAfterUnderFreeDescriptions) {
  const struct {
    const char* what;
    int selected, before;
    std::vector<std::string> order;
  } cases[] = {
      {"after the first row", 0, 0, {"A", "B_1", "X", "B"}},
      {"before the first row", 0, 1, {"B_1", "X", "A", "B"}},
      {"after the last row", 1, 0, {"A", "B", "B_1", "X"}},
  };
  for (const auto& c : cases) {
    static_tool_path t;
    init_static_tool_path(&t);
    for (const char* d : {"A", "B"}) std::snprintf(t.rows[t.count++].oper.oper_des, PLAN_OPER_DES_SIZE, "%s", d);
    template_oper b, x;
    std::memset(&b, 0, sizeof b);
    std::memset(&x, 0, sizeof x);
    std::snprintf(b.oper_des, sizeof b.oper_des, "B");
    std::snprintf(x.oper_des, sizeof x.oper_des, "X");
    insert_pick pick;
    std::memset(&pick, 0, sizeof pick);
    pick.rows[0] = &b, pick.rows[1] = &x, pick.count = 2, pick.before = c.before;
    int first = -1, last = -1;
    ASSERT_EQ(insert_scheme_rows(&t, c.selected, &pick, &first, &last), 1) << c.what;
    std::vector<std::string> order;
    for (int i = 0; i < t.count; ++i) order.push_back(t.rows[i].oper.oper_des);
    EXPECT_EQ(order, c.order) << c.what;
    EXPECT_EQ(last - first, 1) << c.what;
    EXPECT_EQ(t.rows[first].oper.state, 1) << c.what;
    EXPECT_EQ(t.rows[first].source_oper, &b) << c.what;
  }
  // More than the table holds: nothing changes.
  static_tool_path t;
  init_static_tool_path(&t);
  t.count = 24;
  template_oper r;
  std::memset(&r, 0, sizeof r);
  insert_pick pick;
  std::memset(&pick, 0, sizeof pick);
  pick.rows[0] = pick.rows[1] = &r, pick.count = 2;
  int first = 0, last = 0;
  EXPECT_EQ(insert_scheme_rows(&t, 0, &pick, &first, &last), 0);
  EXPECT_EQ(t.count, 24);
}

}  // namespace

namespace {

TEST(MachiningAreas, EdgesWhereTheHeadMeetsTheBaseAreLeftOut) {
  kxtest::fresh_session("root.prt");
  kxfix::ElectrodeSpec spec;
  kxfix::Electrode e = kxfix::electrode(spec);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  ASSERT_EQ(rec.elec_data.elec_dir, 1);
  // The edges of the base's EDM face (its outline and the head's root) lie
  // in the band at the head box's top.
  int root = 0, root_in_band = 0;
  for (tag_t side : kxfix::faces_of(e.body)) {
    if (side == e.base_bottom) continue;
    std::vector<tag_t> edges = planfix::shared_edges(e.base_bottom, side);
    for (tag_t edge : edges) {
      ++root;
      root_in_band += !edge_outside_root_band(&rec, -1, edge);
      EXPECT_EQ(edge_outside_root_band(&rec, 1, edge), 1);   // another direction looks at every edge
    }
  }
  EXPECT_EQ(root, 8);
  EXPECT_EQ(root_in_band, 8);
  // The tip's edges (z 0) take part.
  int tip = 0;
  for (tag_t side : kxfix::faces_of(e.body))
    for (tag_t edge : side == e.tip ? std::vector<tag_t>{} : planfix::shared_edges(e.tip, side)) {
      ++tip;
      EXPECT_EQ(edge_outside_root_band(&rec, -1, edge), 1);
    }
  EXPECT_EQ(tip, 4);
  // So the box head on its base has no machining area seen from below.
  area_record *pairs = nullptr, *non_flat = nullptr;
  ASSERT_EQ(analysis_elec_mach_area_with_edg(&rec, -1, &pairs, &non_flat, 6), 1);
  EXPECT_EQ(pairs, nullptr);
  EXPECT_EQ(non_flat, nullptr);
  UF_free(rec.elec_data.head_faces);
}

}  // namespace

namespace {

// The marked box electrode with a notch across its tip (floor 4 above the
// tip, walls 4 apart) and two bosses on its +Y wall (diameter 2, centres 7
// apart): inside corners for the machining areas, a wall of raised loops.
kxfix::Electrode notched_electrode() {
  kxfix::Electrode e = marked_box_electrode();
  EXPECT_EQ(UF_MODL_subtract_bodies(e.body, kxfix::block(3, -1, -1, 4, 10, 5)), 0);
  for (double x : {1.5, 8.5}) {
    double origin[3] = {x, 8, 8}, dir[3] = {0, 1, 0};
    char h[] = "1", d[] = "2";
    tag_t feat = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_cylinder(UF_POSITIVE, e.body, origin, h, d, dir, &feat), 0);
  }
  return e;
}

// One area as faces (sorted) with their aligned flags, and its classes.
struct AreaView {
  std::vector<std::pair<tag_t, int>> faces;
  std::vector<std::vector<tag_t>> classes;
  bool operator==(const AreaView& o) const { return faces == o.faces && classes == o.classes; }
};

void PrintTo(const AreaView& a, std::ostream* os) {
  *os << "faces";
  for (const auto& f : a.faces) *os << " " << f.first << (f.second ? "a" : "");
  for (const auto& c : a.classes) {
    *os << " |";
    for (tag_t t : c) *os << " " << t;
  }
}

std::vector<AreaView> areas_of(const area_record* a) {
  std::vector<AreaView> out;
  for (; a; a = a->next) {
    AreaView v;
    for (const face_record* f = a->area_faces; f; f = f->next) v.faces.push_back({f->face_tag, f->aligned});
    std::sort(v.faces.begin(), v.faces.end());
    v.classes = {{a->ang_0_face_p, a->ang_0_face_p + a->ang_0_face_count},
                 {a->ang_0_45_face_p, a->ang_0_45_face_p + a->ang_0_45_face_count},
                 {a->ang_45_90_face_p, a->ang_45_90_face_p + a->ang_45_90_face_count}};
    for (auto& c : v.classes) std::sort(c.begin(), c.end());
    out.push_back(v);
  }
  std::sort(out.begin(), out.end(), [](const AreaView& x, const AreaView& y) { return x.faces < y.faces; });
  return out;
}

struct AreasAndLoops {
  std::vector<AreaView> pairs, non_flat;
  std::vector<std::pair<tag_t, std::vector<double>>> loops;   // face, gaps
};

// The machining areas and planar loop records of the record's machining
// direction (against its base bottom's normal, -1 as the record sees it).
AreasAndLoops areas_and_loops(elec_cam_data* rec) {
  AreasAndLoops out;
  EXPECT_EQ(analysis_elec_mach_area_with_edg(rec, -1, &rec->pair_area_list, &rec->non_flat_area_list, 6), 1);
  anay_elec_plane_face_loops(rec, -1, &rec->edm_face_loops, &rec->plane_face_loops);
  out.pairs = areas_of(rec->pair_area_list);
  out.non_flat = areas_of(rec->non_flat_area_list);
  for (const face_loop_record* l = rec->plane_face_loops; l; l = l->next)
    out.loops.push_back({l->loop_face, std::vector<double>(l->boss_gaps, l->boss_gaps + l->boss_count)});
  free_area_list(&rec->pair_area_list);
  free_area_list(&rec->non_flat_area_list);
  free_face_loop_list(&rec->edm_face_loops);
  free_face_loop_list(&rec->plane_face_loops);
  UF_free(rec->elec_data.head_faces);
  return out;
}

// The tilted electrode (30 degrees about X) read in its own frame has the
// machining areas and raised loops it has upright: the notch's floor flat
// between its two walls, the bosses' wall with its gap of 5; along the
// absolute axes its floor would lean 30 degrees and the bosses' wall face
// away from the tool.
TEST(MachiningAreas, ATiltedElectrodeInItsFrameAsUpright) {
  kxtest::fresh_session("tilted_areas.prt");
  ConfCopy conf;
  kxfix::Electrode e = notched_electrode();
  tag_t floor = NULL_TAG;   // the notch's floor, the one plane at height 4
  for (tag_t f : planfix::faces_of_type(e.body, UF_MODL_PLANAR_FACE))
    if (std::fabs(face_centre_z(f) - 4) < 1e-6) floor = f;
  ASSERT_NE(floor, NULL_TAG);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  AreasAndLoops upright = areas_and_loops(&rec);
  auto notch = std::find_if(upright.pairs.begin(), upright.pairs.end(), [&](const AreaView& a) {
    return std::find(a.classes[0].begin(), a.classes[0].end(), floor) != a.classes[0].end();
  });
  ASSERT_NE(notch, upright.pairs.end());
  EXPECT_EQ(notch->classes[0], std::vector<tag_t>{floor});
  EXPECT_EQ(notch->classes[2].size(), 2u);   // the notch's walls
  ASSERT_EQ(upright.loops.size(), 1u);
  ASSERT_EQ(upright.loops[0].second.size(), 2u);
  for (double gap : upright.loops[0].second) EXPECT_NEAR(gap, 5, 0.05);

  kxfix::rotate(e.body, 1, 0, 0, 30);
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 1);
  AreasAndLoops tilted = areas_and_loops(&rec);
  EXPECT_EQ(tilted.pairs, upright.pairs);
  EXPECT_EQ(tilted.non_flat, upright.non_flat);
  ASSERT_EQ(tilted.loops.size(), 1u);
  EXPECT_EQ(tilted.loops[0].first, upright.loops[0].first);
  for (size_t i = 0; i < tilted.loops[0].second.size(); ++i)
    EXPECT_NEAR(tilted.loops[0].second[i], upright.loops[0].second[i], 1e-6);
}

using Segment = std::vector<double>;   // x y z of one end, then of the other

// The drawn lines' ends, each segment from its smaller end, sorted.
std::vector<Segment> segments_of(const tag_t* lines, int count) {
  std::vector<Segment> out;
  for (int i = 0; i < count; ++i) {
    UF_CURVE_line_t d;
    EXPECT_EQ(UF_CURVE_ask_line_data(lines[i], &d), 0);
    Segment a(d.start_point, d.start_point + 3), b(d.end_point, d.end_point + 3);
    for (double& v : a) v = std::round(v * 1e6) / 1e6 + 0.0;
    for (double& v : b) v = std::round(v * 1e6) / 1e6 + 0.0;
    if (b < a) std::swap(a, b);
    a.insert(a.end(), b.begin(), b.end());
    out.push_back(a);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Segment> top_cut_segments(const elec_cam_data& rec, double tool_dia) {
  top_cut_lines lines;
  EXPECT_EQ(create_solid_top_cut_lin(&rec, 0, tool_dia, 0, &lines), 1);
  std::vector<Segment> out = segments_of(lines.single_lines, lines.single_count);
  for (int t = 0; t < lines.triple_count; ++t) {
    std::vector<Segment> three = segments_of(lines.triples[t], 3);
    out.insert(out.end(), three.begin(), three.end());
  }
  free_top_cut_line_data(&lines);
  std::sort(out.begin(), out.end());
  return out;
}

// Segments of the upright electrode turned 30 degrees about X.
std::vector<Segment> turned(std::vector<Segment> segs) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  for (Segment& g : segs) {
    for (int k = 0; k < 2; ++k) {
      double y = g[3 * k + 1], z = g[3 * k + 2];
      g[3 * k + 1] = y * c - z * s, g[3 * k + 2] = y * s + z * c;
    }
    for (double& v : g) v = std::round(v * 1e6) / 1e6 + 0.0;
    Segment a(g.begin(), g.begin() + 3), b(g.begin() + 3, g.end());
    if (b < a) g = b, g.insert(g.end(), a.begin(), a.end());
  }
  std::sort(segs.begin(), segs.end());
  return segs;
}

// The top lines of the base's top (30 x 30 at height 20, x -10..20, y
// -11..19): three sides (open toward -Y) for a tool whose width less 3 it
// exceeds, else its centre line; the tilted electrode read in its own frame
// gets the same lines turned with it (along the absolute axes its top lies
// flat at no level, and it got none).
TEST(TopCutLines, ATiltedElectrodeGetsTheUprightLinesTurned) {
  const struct {
    double tool_dia;
    std::vector<Segment> upright;
  } cases[] = {
      {6, {{-10, -11, 20, -10, 19, 20}, {-10, 19, 20, 20, 19, 20}, {20, -11, 20, 20, 19, 20}}},
      {200, {{5, -11, 20, 5, 19, 20}}},
  };
  for (const auto& c : cases) {
    kxtest::fresh_session("top_lines.prt");
    kxfix::Electrode e = marked_box_electrode();
    elec_cam_data rec;
    std::memset(&rec, 0, sizeof rec);
    ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
    EXPECT_EQ(top_cut_segments(rec, c.tool_dia), c.upright) << c.tool_dia;
    UF_free(rec.elec_data.head_faces);

    kxtest::fresh_session("top_lines_tilted.prt");
    e = marked_box_electrode();
    kxfix::rotate(e.body, 1, 0, 0, 30);
    std::memset(&rec, 0, sizeof rec);
    ASSERT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 1);
    EXPECT_EQ(top_cut_segments(rec, c.tool_dia), turned(c.upright)) << c.tool_dia;
    UF_free(rec.elec_data.head_faces);
  }
}

// A point of the upright electrode turned 30 degrees about X.
std::vector<double> turned_point(const double p[3]) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  return {p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c};
}

std::vector<double> point(const double p[3]) { return {p[0], p[1], p[2]}; }

void expect_near(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " " << i;
}

// The head's -Y wall (y 0, x 0..10, z 0..12) meets the base's EDM face
// along its top edge: one flat range from the edge 0.6 up the tool axis
// (Z down: to height 11.4); its side walls meet it outside, the tip too.
// The head's walls stand in one depth group (their tops at one level). The
// tilted electrode read in its own frame, with the code as its axes see it,
// gets the same range turned with it and one group; along the absolute
// axes the EDM face leans (no flat range) and the walls' tops differ.
TEST(SteepRanges, ATiltedElectrodeInItsFrameAsUpright) {
  kxtest::fresh_session("steep.prt");
  ConfCopy conf;
  kxfix::Electrode e = marked_box_electrode();
  std::vector<tag_t> walls;
  for (tag_t f : planfix::faces_of_type(e.body, UF_MODL_PLANAR_FACE))
    if (f != e.tip && face_centre_z(f) < 12) walls.push_back(f);
  ASSERT_EQ(walls.size(), 4u);
  tag_t wall = NULL_TAG;   // the one at y 0
  for (tag_t f : walls) {
    double lo[3], hi[3];
    if (elec_face_box(nullptr, f, lo, hi) && std::fabs(hi[1]) < 1e-9) wall = f;
  }
  ASSERT_NE(wall, NULL_TAG);
  elec_cam_data rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam(e.body, &rec, 1), 1);
  steep_range* up = nullptr;
  ASSERT_EQ(get_face_zle_qj_top_bottom_dept(wall, 0.6, 201, &rec, &up), 1);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->next, nullptr);
  EXPECT_EQ(up->face, NULL_TAG);
  EXPECT_NEAR(up->bottom[1], 0, 1e-9);
  EXPECT_NEAR(up->bottom[2], 12, 1e-9);
  expect_near(point(up->top), {up->bottom[0], 0, 11.4}, "upright top");
  tag_t* groups[PLANNER_DEPTH_GROUPS];
  int counts[PLANNER_DEPTH_GROUPS], n = 0;
  ASSERT_EQ(divi_depth_fac(walls.data(), 4, 201, &rec, groups, counts, &n), 1);
  EXPECT_EQ(n, 1);
  for (int g = 0; g < n; ++g) UF_free(groups[g]);
  UF_free(rec.elec_data.head_faces);

  kxfix::rotate(e.body, 1, 0, 0, 30);
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(analy_elec_data_cam_own_frame(e.body, &rec), 1);
  steep_range* tilted = nullptr;
  ASSERT_EQ(get_face_zle_qj_top_bottom_dept(wall, 0.6, 201, &rec, &tilted), 1);
  ASSERT_NE(tilted, nullptr);
  EXPECT_EQ(tilted->next, nullptr);
  EXPECT_EQ(tilted->face, NULL_TAG);
  expect_near(point(tilted->top), turned_point(up->top), "tilted top");
  expect_near(point(tilted->bottom), turned_point(up->bottom), "tilted bottom");
  ASSERT_EQ(divi_depth_fac(walls.data(), 4, 201, &rec, groups, counts, &n), 1);
  EXPECT_EQ(n, 1);
  for (int g = 0; g < n; ++g) UF_free(groups[g]);
  steep_range_set set;
  ASSERT_EQ(get_face_zle_qj_top_bottom_depth_more_fac(walls.data(), 4, 0.6, 201, &rec, &set), 1);
  EXPECT_EQ(set.count, 4);
  UF_free(set.faces);
  free_steep_ranges(&up);
  free_steep_ranges(&tilted);
  UF_free(rec.elec_data.head_faces);
}

// Two electrodes turned with one part (30 degrees about X), the second
// turned a quarter about its base normal first: each read in its own frame
// gets axes of its own, so the second is read in the first's frame, its
// boxes then along that frame (its head 8 across X, 10 across Y); a frame
// whose Z is not its base normal is refused.
TEST(ElectrodeAnalysis, ElectrodesTurnedWithOnePartAreReadInOneFrame) {
  kxtest::fresh_session("one_frame.prt");
  kxfix::Electrode a = marked_box_electrode();
  kxfix::Electrode b = marked_box_electrode();
  kxfix::rotate(b.body, 0, 0, 1, 90);
  kxfix::rotate(a.body, 1, 0, 0, 30);
  kxfix::rotate(b.body, 1, 0, 0, 30);
  elec_cam_data ra, rb;
  std::memset(&ra, 0, sizeof ra);
  std::memset(&rb, 0, sizeof rb);
  ASSERT_EQ(analy_elec_data_cam_own_frame(a.body, &ra), 1);
  ASSERT_EQ(analy_elec_data_cam_own_frame(b.body, &rb), 1);
  double apart = 0;
  for (int i = 0; i < 3; ++i) apart += std::fabs(ra.elec_data.frame_axes[i] - rb.elec_data.frame_axes[i]);
  EXPECT_GT(apart, 0.5);   // their X axes stand a quarter apart
  UF_free(rb.elec_data.head_faces);
  std::memset(&rb, 0, sizeof rb);
  ASSERT_EQ(analy_elec_data_cam_in_frame(b.body, &rb, ra.elec_data.frame_axes), 1);
  const cam_elec_data &da = ra.elec_data, &db = rb.elec_data;
  EXPECT_EQ(db.own_frame, 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(db.frame_axes[i], da.frame_axes[i]) << i;
  EXPECT_EQ(db.elec_edm_face, b.base_bottom);
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(db.elec_body_max[i] - db.elec_body_min[i], da.elec_body_max[1 - i] - da.elec_body_min[1 - i], 1e-3) << i;
  EXPECT_NEAR(db.elec_box_max[2] - db.elec_box_min[2], 20, 1e-3);
  EXPECT_NEAR(db.elec_box_max[2] - db.edm_face_centre[2], 8, 1e-3);
  UF_free(rb.elec_data.head_faces);
  std::memset(&rb, 0, sizeof rb);
  const double upright[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(analy_elec_data_cam_in_frame(b.body, &rb, upright), 0);
  EXPECT_EQ(rb.elec_data.own_frame, 0);
  UF_free(ra.elec_data.head_faces);
}

// A groove (radius 1.5) along X in the head's +Y wall: a concave face
// facing +Y, across the tool axis. Seen from the machining direction it
// is a face of radius 1.5 upright and tilted (30 degrees about X, read in
// its own frame); along the absolute axes the tilted groove faces away
// from the tool and was left out.
TEST(SmallRadii, ATiltedElectrodesGrooveFacesTheToolAsUpright) {
  kxtest::fresh_session("groove.prt");
  kxfix::Electrode e = marked_box_electrode();
  double origin[3] = {-1, 8, 6}, dir[3] = {1, 0, 0};
  char h[] = "12", d[] = "3";
  tag_t feat = NULL_TAG;
  ASSERT_EQ(UF_MODL_create_cylinder(UF_NEGATIVE, e.body, origin, h, d, dir, &feat), 0);
  std::vector<tag_t> grooves = planfix::faces_of_type(e.body, UF_MODL_CYLINDRICAL_FACE);
  ASSERT_EQ(grooves.size(), 1u);
  auto radii = [&](bool own) {
    elec_cam_data rec;
    std::memset(&rec, 0, sizeof rec);
    EXPECT_EQ(own ? analy_elec_data_cam_own_frame(e.body, &rec) : analy_elec_data_cam(e.body, &rec, 1), 1);
    min_radius_record* list = nullptr;
    EXPECT_EQ(anay_elec_face_min_radii(&rec, -1, &list), 1);
    std::vector<std::pair<tag_t, double>> out;
    for (min_radius_record* m = list; m; m = m->next) out.push_back({m->face_tag, m->radius});
    free_simple_list(&list);
    UF_free(rec.elec_data.head_faces);
    return out;
  };
  std::vector<std::pair<tag_t, double>> upright = radii(false);
  ASSERT_FALSE(upright.empty());
  for (const auto& r : upright) {
    EXPECT_EQ(r.first, grooves[0]);
    EXPECT_NEAR(std::fabs(r.second), 1.5, 1e-6);
  }
  kxfix::rotate(e.body, 1, 0, 0, 30);
  std::vector<std::pair<tag_t, double>> tilted = radii(true);
  ASSERT_EQ(tilted.size(), upright.size());
  for (size_t i = 0; i < tilted.size(); ++i) {
    EXPECT_EQ(tilted[i].first, upright[i].first);
    EXPECT_NEAR(tilted[i].second, upright[i].second, 1e-6);
  }
}

}  // namespace
