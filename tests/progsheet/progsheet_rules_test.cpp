// The program sheets' shared routines as tables, and the CLSF time of the
// workflow electrode's programmes against an independent sum over the
// stored motions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "geom_fixtures.hpp"
#include "kx_path.h"
#include "kxtest.hpp"
#include "kx_fault.h"
#include "progsheet_test_steps.hpp"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_errors.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_view.h"

namespace {

// A group list of one slot with records of the given times.
struct Programs {
  prog_group_list list;
  std::vector<prog_info_record> records;
  explicit Programs(const std::vector<double>& times) : records(times.size()) {
    std::memset(&list, 0, sizeof list);
    list.group_count = 1;
    std::strcpy(list.group_names[0], "G1");
    for (size_t i = 0; i < times.size(); ++i) {
      init_prog_record(&records[i]);
      records[i].mach_time = times[i];
      records[i].lowest_z = times[i] == PROG_TIME_UNSET ? PROG_TIME_UNSET : -5.0;
      std::snprintf(records[i].prog_name, sizeof records[i].prog_name, "P%zu", i + 1);
      records[i].next = i + 1 < times.size() ? &records[i + 1] : nullptr;
    }
    list.heads[0] = records.empty() ? nullptr : &records[0];
  }
};

std::string total_text(const std::vector<double>& times, bool hours, int ratio_mode = 0, double ratio = 1) {
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  run.ratio_read = 1;
  run.ratio_mode = ratio_mode;
  run.ratio = ratio;
  run.state.mach_time_use_hour_and_minute = hours ? 1 : 0;
  Programs p(times);
  char out[64] = "";
  format_total_mach_time(&run, &p.list, out, sizeof out);
  return out;
}

TEST(ProgSheetTimes, TotalTexts) {
  struct Row {
    std::vector<double> times;
    bool hours;
    int ratio_mode;
    double ratio;
    const char* expected;
  } rows[] = {
      {{59}, true, 0, 1, "0:59"},
      {{60}, true, 0, 1, "1:00"},
      {{125}, true, 0, 1, "2:05"},
      {{9}, true, 0, 1, "0:09"},
      {{125}, false, 0, 1, "125"},
      // below a minute counts one, others their part after adding 0.95
      {{0.2, 0.0, 3.04, 3.05}, false, 0, 1, "9"},
      // a program without a time adds nothing; the ones before it keep theirs
      {{10, PROG_TIME_UNSET, 5}, false, 0, 1, "15"},
      {{PROG_TIME_UNSET}, false, 0, 1, "0"},
      // ratio mode 2 scales the total only
      {{10, 5}, false, 2, 1.5, "22"},
      {{10, 5}, false, 1, 1.5, "15"},
      {{12.0, 0.4, 5.1}, false, 0, 1, "19"},
      {{12.0, 0.4, 5.1}, true, 0, 1, "0:19"},
      {{75}, true, 0, 1, "1:15"},
      {{61}, true, 0, 1, "1:01"},
      // a CLSF that failed is left out; the marker does not start the count again
      {{10.0, PROG_TIME_UNSET, 3.0}, false, 0, 1, "13"},
      {{18}, false, 2, 1.5, "27"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(total_text(r.times, r.hours, r.ratio_mode, r.ratio), r.expected) << r.times.size() << " programs";
}

TEST(ProgSheetCutDescr, TableLinesInOrder) {
  cut_descr_table t;
  std::memset(&t, 0, sizeof t);
  t.t0 = 0.3, t.a2 = 0.05, t.b2 = 0.1, t.a3 = 0, t.b3 = 0.05;
  std::strcpy(t.text[0], "one");
  std::strcpy(t.text[1], "two");
  std::strcpy(t.text[2], "three");
  std::strcpy(t.text[3], "four");
  struct Row {
    double side, floor_stock;
    const char* expected;
  } rows[] = {
      {0.5, 0.5, "one"},   {0.3, 0.5, "one"},     {0.1, 0.05, "two"}, {0.1, 0.2, "four"},
      {0.02, 0.5, "three"}, {0.05, 0.1, "two"},   {-0.1, 0, "four"},  {1000, 1000, "--"},
  };
  for (const Row& r : rows) EXPECT_STREQ(cut_descr_for_stock(&t, r.side, r.floor_stock), r.expected) << r.side;
}

TEST(ProgSheetCutDescr, ReadFromConfiguration) {
  kxtest::TempDir dir;
  kxtest::fresh_session("job.prt");
  std::string good = dir.file("good.def");
  kxtest::write_file(good, "other: 1\nprog_cut_descr_r: rest of line\n(0.3)(R1)\n x (0.05) (0.1)(R2)\n(0)(0.05)(R3)\n(R4)\n");
  cut_descr_table t;
  ASSERT_EQ(read_config_cut_descr("prog_cut_descr_r:", &t, good.c_str()), 1);
  EXPECT_DOUBLE_EQ(t.t0, 0.3);
  EXPECT_DOUBLE_EQ(t.a2, 0.05);
  EXPECT_DOUBLE_EQ(t.b2, 0.1);
  EXPECT_DOUBLE_EQ(t.b3, 0.05);
  EXPECT_STREQ(t.text[1], "R2");
  EXPECT_STREQ(t.text[3], "R4");
  // a negative threshold is a stock below the finished face: taken
  kxtest::write_file(good, "prog_cut_descr_r:\n(-0.2)(N1)\n(-0.1)(0)(N2)\n(-1)(1)(N3)\n(N4)\n");
  ASSERT_EQ(read_config_cut_descr("prog_cut_descr_r:", &t, good.c_str()), 1);
  EXPECT_DOUBLE_EQ(t.t0, -0.2);
  EXPECT_DOUBLE_EQ(t.a3, -1);
  EXPECT_STREQ(t.text[2], "N3");
  struct Bad {
    const char* what;
    const char* text;
  } bad[] = {
      {"missing key", "prog_cut_descr_f:\n(1)(a)\n(1)(1)(b)\n(1)(1)(c)\n(d)\n"},
      {"line 4 missing", "prog_cut_descr_r:\n(1)(a)\n(1)(1)(b)\n(1)(1)(c)\n"},
      {"line 4 unclosed", "prog_cut_descr_r:\n(1)(a)\n(1)(1)(b)\n(1)(1)(c)\n(d\n"},
      {"line 2 short", "prog_cut_descr_r:\n(1)(a)\n(1)(b)\n(1)(1)(c)\n(d)\n"},
      // a threshold that is no number of millimetres, on each line and item
      {"nan threshold", "prog_cut_descr_r:\n(nan)(a)\n(1)(1)(b)\n(1)(1)(c)\n(d)\n"},
      {"empty threshold", "prog_cut_descr_r:\n(1)(a)\n()(1)(b)\n(1)(1)(c)\n(d)\n"},
      {"word threshold", "prog_cut_descr_r:\n(1)(a)\n(1)(side)(b)\n(1)(1)(c)\n(d)\n"},
      {"inf threshold", "prog_cut_descr_r:\n(1)(a)\n(1)(1)(b)\n(inf)(1)(c)\n(d)\n"},
      {"1e308 threshold", "prog_cut_descr_r:\n(1)(a)\n(1)(1)(b)\n(1)(1e308)(c)\n(d)\n"},
  };
  for (const Bad& b : bad) {
    std::string path = dir.file("bad.def");
    kxtest::write_file(path, b.text);
    EXPECT_EQ(read_config_cut_descr("prog_cut_descr_r:", &t, path.c_str()), 0) << b.what;
  }
}

TEST(ProgSheetNameRules, PairsOfOneTo79Bytes) {
  char entries[5][256] = {"CLEAN=清角", "=x", "y=", "NOEQUAL", ""};
  std::memset(entries[4], 'K', 80);
  entries[4][80] = '=';
  entries[4][81] = 'v';
  name_rule_node* head = with_equal_sign_divi_cha(entries, 5);
  ASSERT_NE(head, nullptr);
  EXPECT_STREQ(head->key, "CLEAN");
  EXPECT_STREQ(head->value, "清角");
  EXPECT_EQ(head->next, nullptr);
  prog_free_name_rules(head);
}

TEST(ProgSheetPostList, LinesOfTheInstallList) {
  struct Row {
    const char* line;
    const char* name;  // nullptr: no name
  } rows[] = {
      {"POST_A,post_a.tcl,post_a.def", "POST_A"},
      {"   POST_A,post_a.tcl,post_a.def  \r\n", "POST_A"},
      {"AB,x", nullptr},
      {"NO_COMMA_IN_THIS_LINE", nullptr},
      {"# POST_B,b.tcl,b.def", nullptr},
      {"POST_C,c.tcl # note", nullptr},
      {"\n", nullptr},
      {"MILL,abc", "MILL"},
      {"MIL,abc", nullptr},
      // blanks go only at the ends of the whole line, before the cut
      {" MILL_3 ,a.tcl,a.def", "MILL_3 "},
  };
  for (const Row& r : rows) {
    char name[256];
    int got = prog_post_list_line_name(r.line, name);
    if (r.name) {
      EXPECT_EQ(got, 1) << r.line;
      EXPECT_STREQ(name, r.name) << r.line;
    } else {
      EXPECT_EQ(got, 0) << r.line;
    }
  }
}

TEST(ProgSheetFiles, FirstLineKeepsItsLineEnd) {
  kxtest::TempDir dir;
  kxtest::fresh_session("job.prt");
  std::string a = dir.file("a.dat"), b = dir.file("b.dat");
  write_text_file(a.c_str(), "D:\\NC\\");
  EXPECT_EQ(kxtest::read_file(a), "D:\\NC\\");
  kxtest::write_file(b, "E:\\NC\\\nsecond\n");
  char text[256];
  ASSERT_EQ(read_first_line(a.c_str(), text), 1);
  EXPECT_STREQ(text, "D:\\NC\\");
  ASSERT_EQ(read_first_line(b.c_str(), text), 1);
  EXPECT_STREQ(text, "E:\\NC\\\n");
  EXPECT_EQ(read_first_line(dir.file("none.dat").c_str(), text), 0);
  EXPECT_STREQ(text, "");
}

TEST(ProgSheetBridges, FoldersByRelease) {
  struct Row {
    const char* binder;
    double release;
    const char* folder;  // nullptr: not loaded
  } rows[] = {
      {"post", 1926, nullptr},       {"post", 1953, "ug1953"},
      {"post", 3000, "ug1953"},      {"post", 3000.5, nullptr},
      {"route_duration_query", 6.9, nullptr}, {"route_duration_query", 7.5, "ug7"},
      {"route_duration_query", 8, "ug8"},     {"chuck_label_query", 8.5, "ug8"},
      {"chuck_label_query", 7.9, nullptr},    {"cutter_neck_query", 12, "ug8"},
      {"drawing_tone_shim", 8.5, "ug8.5"},    {"drawing_tone_shim", 5.9, nullptr},
      {"drawing_tone_shim", 2999, "ug10"},    {"drawing_tone_shim", 3000, nullptr},
      {"post", 1952.9, nullptr},              {"route_duration_query", 7, "ug7"},
      {"route_duration_query", 3000, "ug8"},  {"chuck_label_query", 8, "ug8"},
      {"cutter_neck_query", 7.99, nullptr},   {"drawing_tone_shim", 10, "ug10"},
      {"drawing_tone_shim", 6, "ug6"},        {"drawing_tone_shim", 0, nullptr},
  };
  for (const Row& r : rows) {
    const char* got = prog_bridge_folder(r.binder, r.release);
    if (r.folder)
      EXPECT_STREQ(got, r.folder) << r.binder << " " << r.release;
    else
      EXPECT_EQ(got, nullptr) << r.binder << " " << r.release;
  }
}

TEST(ProgSheetPostinfo, HeaderAndProgramLines) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("job.prt"));
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  prog_sheet_state_defaults(&run.state);
  run.post_type = "elec_auto";
  std::snprintf(run.state.nc_file_dir, sizeof run.state.nc_file_dir, "%s", dir.path.c_str());
  run.state.create_nc_prog_dir = 1;
  std::strcpy(run.dir_name, "E01");
  std::strcpy(run.state.mould_no, "M1");
  run.state.mach_dir_face = 1;
  std::strcpy(run.mach_dir_face_text, "FRONT");
  std::strcpy(run.solid_kl_size, "22x22x12");
  ASSERT_EQ(std::system(("mkdir -p '" + dir.file("E01") + "'").c_str()), 0);
  Programs p({12.4, PROG_TIME_UNSET});
  prog_info_record& r = p.records[0];
  std::strcpy(r.tool_name, "D10");
  r.tool_number = 3;
  r.tool_flute_len = 25.04;
  r.part_stock = 0.1234;
  r.floor_stock = 0.05;
  r.max_feed = 1500;
  r.max_speed = 8000;
  std::strcpy(r.cut_descr, "R");
  std::strcpy(r.remark, "H1");
  // The total 13 the sheet shows for the one timed programme of 12.4
  // minutes: the programme's own line says 13 too.
  ASSERT_EQ(write_postinfo_file(&run, &p.list, 2.0, 5.0, "13"), 1);
  std::string text = kxtest::read_file(dir.file("E01/job.postinfo"));
  EXPECT_EQ(text,
            "post_type:elec_auto^mould_code:M1^part_code:^solid_kl_size:22x22x12^all_mach_time:13^mach_dir_face:FRONT"
            "\r\ngroup_name:G1^prog_name:P1^tool_name:D10^tool_number:3^tool_flute_len:25^clamp_len:13^cut_descr:R"
            "^part_stock:0.123^floor_stock:0.05^cut_depth:-7^max_feed:1500^max_speed:8000^machine_time:13^desc:H1"
            "\r\ngroup_name:G1^prog_name:P2^tool_name:^tool_number:0^tool_flute_len:0^clamp_len:-^cut_descr:"
            "^part_stock:0^floor_stock:0^cut_depth:-^max_feed:0^max_speed:0^machine_time:-^desc:");
  // A remark that does not fit the 1024-byte line is cut at a character.
  std::string long_remark;
  while (long_remark.size() < 250) long_remark += "\xb9\xe2";  // a double-byte character
  std::snprintf(r.remark, sizeof r.remark, "%s", long_remark.c_str());
  for (char* t : {r.tool_name, r.cut_descr}) std::memset(t, 'x', 120), t[120] = '\0';
  std::memset(r.prog_name, 'p', 127);
  r.prog_name[127] = '\0';
  std::memset(p.list.group_names[0], 'g', 99);
  ASSERT_EQ(write_postinfo_file(&run, &p.list, 2.0, 5.0, "13"), 1);
  text = kxtest::read_file(dir.file("E01/job.postinfo"));
  size_t line = text.find("\r\n") + 2, end = text.find("\r\n", line);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LE(end - line, 1023u);
  size_t highs = 0;
  for (size_t i = line; i < end; ++i) highs += (static_cast<unsigned char>(text[i]) >= 0x80);
  EXPECT_EQ(highs % 2, 0u);
  // Written again through a failed write, a failed sync (the new file must
  // be on the disk before it replaces the old) or a failed rename: the
  // information written before stays byte for byte, the write answers 0,
  // and nothing of the new file is left beside it.
  const std::string kept = text;
  std::strcpy(r.remark, "H2");
  for (const char* step : {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"}) {
    SCOPED_TRACE(step);
    ASSERT_EQ(kx_fail_call(step, 1, UF_err_fault_injected), 0);
    EXPECT_EQ(write_postinfo_file(&run, &p.list, 2.0, 5.0, "13"), 0);
    kx_clear_faults();
    EXPECT_EQ(kxtest::read_file(dir.file("E01/job.postinfo")), kept);
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir.file("E01") + "')\" = job.postinfo").c_str()), 0)
        << "only the information file is in its folder";
  }
  ASSERT_EQ(write_postinfo_file(&run, &p.list, 2.0, 5.0, "13"), 1);
  EXPECT_NE(kxtest::read_file(dir.file("E01/job.postinfo")), kept) << "a clean write replaces it";
}

// A pass of several sheets: each group's depth and clamping length are
// measured from its own electrode's top, whatever top the call gives.
TEST(ProgSheetPostinfo, EachGroupMeasuredFromItsOwnTop) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("job.prt"));
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  prog_sheet_state_defaults(&run.state);
  std::snprintf(run.state.nc_file_dir, sizeof run.state.nc_file_dir, "%s", dir.path.c_str());
  Programs p({3, 4});
  // Two groups of one programme each, both programmes down to Z -5.
  p.records[0].next = nullptr;
  p.list.group_count = 2;
  std::strcpy(p.list.group_names[1], "G2");
  p.list.heads[1] = &p.records[1];
  struct Case {
    double tops[2];
    const char *depth1, *depth2, *clamp1, *clamp2;
  } const cases[] = {
      {{0, 0}, "-5", "-5", "11", "11"},
      {{2, -1}, "-7", "-4", "13", "10"},
  };
  for (const Case& c : cases) {
    run.group_top_z = c.tops;
    ASSERT_EQ(write_postinfo_file(&run, &p.list, 100.0, 5.0, "7"), 1);
    const std::string text = kxtest::read_file(dir.file("job.postinfo"));
    const size_t second = text.find("group_name:G2");
    ASSERT_NE(second, std::string::npos) << text;
    const std::string g1 = text.substr(0, second), g2 = text.substr(second);
    EXPECT_NE(g1.find(std::string("^clamp_len:") + c.clamp1 + "^"), std::string::npos) << g1;
    EXPECT_NE(g1.find(std::string("^cut_depth:") + c.depth1 + "^"), std::string::npos) << g1;
    EXPECT_NE(g2.find(std::string("^clamp_len:") + c.clamp2 + "^"), std::string::npos) << g2;
    EXPECT_NE(g2.find(std::string("^cut_depth:") + c.depth2 + "^"), std::string::npos) << g2;
  }
}

// ---- The CLSF time of a whole programme.

TEST(ProgSheetClsTime, ProgrammeTimeIsTheSumOfItsMotions) {
  kxtest::TempDir dir;
  std::string conf = dir.file("conf");
  ASSERT_EQ(std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()), 0);
  ASSERT_EQ(std::system(("sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' '" + conf + "/config.def'").c_str()), 0);
  std::string scene = dir.file("scene.prt"), e1 = dir.file("e1.prt"), cam = dir.file("cam.prt");
  std::string answers = dir.file("answers");
  kxtest::write_file(answers, "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
  kxtest::RunResult s = kxtest::run_kxrun({"--conf", conf, "--new", "scene.prt", "--save", scene, "workflow_scene"});
  ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
  kxtest::RunResult w = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                           scene, "--answers", answers, "--save", e1, "workflow_step_driver"});
  ASSERT_EQ(w.exit_code, 0) << w.out << w.err;
  kxtest::RunResult c = kxtest::run_kxrun({"--conf", conf, "--part", e1, "--save", cam, "cam_programme_scene"});
  ASSERT_EQ(c.exit_code, 0) << c.out << c.err;

  kxtest::fresh_session("x.prt", conf);
  ASSERT_TRUE(kxfix::open_as_display_part(cam));
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  run.config_path = "D:\\kx_conf\\config_prog_sheet_elec_auto.def";
  prog_sheet_state_defaults(&run.state);
  std::snprintf(run.state.nc_file_dir, sizeof run.state.nc_file_dir, "%s", dir.file("nc").c_str());
  run.state.use_ug_prog_time = 0;
  run.part_ordinal = 1;
  std::strcpy(run.posts[0].name, "POST_A");
  std::strcpy(run.posts[0].extension, "nc");
  run.posts[0].used = 1;
  // A run killed while it read its CLSF left its scratch file: the next
  // pass that posts the programme there takes it away.
  pid_t gone = ::fork();
  if (gone == 0) std::_Exit(0);
  ::waitpid(gone, nullptr, 0);
  ASSERT_EQ(std::system(("mkdir -p '" + dir.file("nc") + "'").c_str()), 0);
  const std::string left = dir.file("nc/E1-R01_1.cls." + std::to_string(gone) + "-1.kxnew");
  kxtest::write_file(left, "a killed run's CLSF\n");
  for (const char* group : {"E1-R01", "E1-F01"}) {
    tag_t g = NULL_TAG;
    UF_OBJ_cycle_by_name(group, &g);
    ASSERT_NE(g, NULL_TAG) << group;
    prog_info_record r;
    init_prog_record(&r);
    r.prog_tag = static_cast<unsigned int>(g);
    std::strcpy(r.prog_name, group);
    r.mach_time = r.lowest_z = PROG_TIME_UNSET;
    ASSERT_EQ(post_cls_read_depth_and_tim(&run, &r), 1) << group;
    tag_t opers[PROG_OPERS_MAX];
    int n = 0;
    collect_group_operations(g, opers, &n);
    ASSERT_GT(n, 0);
    double expected = 0, lowest = 1e9, highest = -1e9, last[3] = {0, 0, 0};
    bool first = true;
    for (int i = 0; i < n; ++i) {
      expected += motion_minutes(opers[i], run.state.rapid_feed, &first, last);
      KX_PATH_figures_t f;
      ASSERT_EQ(KX_PATH_ask_figures(opers[i], &f), 0);
      lowest = std::min(lowest, f.lowest_z);
      highest = std::max(highest, f.highest_z);
    }
    ASSERT_GT(expected, 0.1) << group;
    EXPECT_NEAR(r.mach_time, expected, expected * 0.005) << group;
    // The CLSF is written in the machining system, whose origin is the
    // electrode's top along its Z: the head's tip, its Z down out of the
    // head, so that the path's lowest point in it is its highest absolute.
    tag_t mcs = NULL_TAG, matrix = NULL_TAG;
    double origin[3], axes[9];
    UF_PARAM_ask_tag_value(opers[0], UF_PARAM_MCS, &mcs);
    ASSERT_EQ(UF_CSYS_ask_csys_info(mcs, &matrix, origin), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, axes), 0);
    ASSERT_NEAR(std::fabs(axes[8]), 1, 1e-9) << group << ": the MCS's Z along the absolute Z";
    EXPECT_NEAR(r.lowest_z, axes[8] > 0 ? lowest - origin[2] : origin[2] - highest, 0.001) << group;
  }
  // Nothing of the CLSF files is left, the killed run's scratch file neither.
  EXPECT_NE(std::system(("ls '" + dir.file("nc") + "'/*.cls >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system(("find '" + dir.file("nc") + "' -name '*.cls*' | grep -q .").c_str()), 0)
      << "a CLSF or a scratch file of one stays";
}

}  // namespace

namespace {


TEST(ProgSheetNames, UniqueSheetNames) {
  struct Row {
    bool own;
    const char* base;
    const char* direction;  // "" for none
    std::vector<std::string> existing;
    const char* expected;
  } rows[] = {
      {true, "A-", "TOP", {}, "A-TOP-01"},
      {true, "A-", "TOP", {"A-TOP-01"}, "A-TOP-02"},
      {true, "AA_", "", {}, "AA_01"},
      {true, "A", "", {}, "A"},
      {true, "A", "", {"a"}, "A_01"},
      {true, "A", "", {"A", "A_01"}, "A_02"},
      {true, "A", "TOP", {}, "A_TOP"},
      {true, "A", "TOP", {"A_TOP"}, "A_TOP_01"},
      {true, "A", "", {"A", "A_01", "A_02", "A_03", "A_04", "A_05", "A_06", "A_07", "A_08", "A_09"}, "A_10"},
      {false, "", "", {}, "job"},
      {true, "AA_", "", {"AA_01"}, "AA_02"},
      {true, "K1-", "Z", {}, "K1-Z-01"},
      {true, "K1", "Z", {}, "K1_Z"},
      {true, "K1", "Z", {"K1_Z"}, "K1_Z_01"},
      // an existing drawing of the part's name in capitals blocks it
      {false, "", "", {"JOB"}, "job_01"},
      {false, "", "", {"job", "job_01", "job_02", "job_03", "job_04", "job_05", "job_06", "job_07", "job_08",
                       "job_09"},
       "job_10"},
  };
  for (const Row& r : rows) {
    kxtest::TempDir dir;
    kxtest::fresh_session(dir.file("job.prt"));
    for (const std::string& e : r.existing) make_drawing(e.c_str());
    prog_sheet_run run;
    std::memset(&run, 0, sizeof run);
    run.state.specify_ug_sheet_name = r.own ? 1 : 0;
    std::snprintf(run.state.ug_sheet_name, sizeof run.state.ug_sheet_name, "%s", r.base);
    run.state.mach_dir_face = r.direction[0] ? 1 : 0;
    std::snprintf(run.mach_dir_face_text, sizeof run.mach_dir_face_text, "%s", r.direction);
    char name[300] = "";
    ASSERT_EQ(make_unique_sheet_name(&run, name, sizeof name), 1) << r.base;
    EXPECT_STREQ(name, r.expected) << r.base << " " << r.direction << " " << r.existing.size();
  }
}

TEST(ProgSheetOrigin, WhereTheMachiningOriginLies) {
  kxtest::fresh_session("job.prt");
  prog_sheet_run run;
  std::memset(&run, 0, sizeof run);
  run.config_path = "D:\\kx_conf\\config_prog_sheet_elec_auto.def";
  auto text = [](int n) {
    char key[48], out[FRAME_TEXT_BUFSIZE] = "";
    std::snprintf(key, sizeof key, "check_cam_ori_is_cente_%02d:", n);
    read_lang_text(key, out, PROGSHEET_CATALOGUE);
    return std::string(out);
  };
  struct Row {
    double mn[3], mx[3];
    std::string expected;
  } rows[] = {
      {{-10, -10, -30}, {10, 10, 0}, text(1) + "," + text(11)},
      {{-20, -20, 0}, {0, 0, 12}, text(2) + "," + text(10)},
      {{0, -20, 0}, {20, 0, 12}, text(3) + "," + text(10)},
      {{-10, 0, -5}, {10, 20, 0.005}, text(7) + "," + text(11)},
      {{-10, -10, -30}, {10, 10, -5}, text(1) + "," + text(12)},
      {{5, 5, -30}, {15, 15, -5}, text(13)},
      // the origin off every middle and corner, on the top or the bottom:
      // the Z text alone, no comma before it
      {{5, 5, -30}, {15, 15, 0}, text(11)},
      {{5, 5, 0}, {15, 15, 12}, text(10)},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(check_cam_ori_is_cente(&run, r.mn, r.mx), 1);
    EXPECT_EQ(run.cam_ori_text, r.expected) << r.mn[0] << " " << r.mn[2];
  }
  // A tolerance below 0 holds no value at all: refused by name and counted,
  // where every origin was found off its middle and corners; 0 is an exact
  // test (the middle of the first row is at 0 exactly).
  for (const char* tol : {"-1", "0"}) {
    SCOPED_TRACE(tol);
    kx::session().on_config_number = [tol](const char*, const char* key, std::string& word) {
      if (std::strcmp(key, "cam_ori_xyz_axis_warning_tol:") != 0) return false;
      word = tol;
      return true;
    };
    run.cam_ori_read = 0;  // the settings read afresh, as a new run reads them
    const int failures = MY_reported_call_failures();
    const int checked = check_cam_ori_is_cente(&run, rows[0].mn, rows[0].mx);
    kx::session().on_config_number = nullptr;
    const bool refused = std::strcmp(tol, "-1") == 0;
    EXPECT_EQ(checked, refused ? 0 : 1);
    EXPECT_EQ(MY_reported_call_failures() - failures, refused ? 1 : 0);
    if (!refused) EXPECT_EQ(run.cam_ori_text, rows[0].expected);
  }
}

}  // namespace

namespace {

TEST(ProgSheetBridges, ToneShimShadesTheNamedDrawingView) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("job.prt"));
  const tag_t view = top_view_on_new_drawing("S1");
  ASSERT_NE(view, NULL_TAG);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(UF_OBJ_ask_name(view, name), 0);
  EXPECT_EQ(call_drawing_tone_shim(name), 1);
  UF_DRAW_view_prfs_t prefs;
  ASSERT_EQ(UF_DRAW_ask_view_display(view, &prefs), 0);
  EXPECT_EQ(prefs.shaded_mode, 1);
  EXPECT_EQ(call_drawing_tone_shim("NO_SUCH_VIEW"), 1);  // nothing to shade, nothing changed
}

// The tone bridge drops a refused display without a word and a missing
// bridge leaves the view flat: either is one failure for the run's end, and
// the view is as the host left it; a sound call counts nothing.
TEST(ProgSheetBridges, AViewLeftUnshadedIsCounted) {
  kxtest::TempDir dir;
  kxtest::fresh_session(dir.file("job.prt"));
  make_drawing("S1");
  tag_t drawing = NULL_TAG, top = NULL_TAG, view = NULL_TAG;
  ASSERT_EQ(UF_DRAW_ask_current_drawing(&drawing), 0);
  ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
  double at[2] = {100, 100};
  ASSERT_EQ(UF_DRAW_import_view(drawing, top, at, nullptr, &view), 0);
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  ASSERT_EQ(UF_OBJ_ask_name(view, name), 0);
  auto shaded = [&] {
    UF_DRAW_view_prfs_t prefs;
    EXPECT_EQ(UF_DRAW_ask_view_display(view, &prefs), 0);
    return prefs.shaded_mode == 1;
  };
  int before = MY_reported_call_failures();
  ASSERT_EQ(kx_fail_call("UF_DRAW_set_view_display", 1, 1), 0);
  EXPECT_EQ(call_drawing_tone_shim(name), 1);
  kx_clear_faults();
  EXPECT_FALSE(shaded());
  EXPECT_EQ(MY_reported_call_failures(), before + 1);

  const std::string installed = kx::session().config.install_dir;
  kxtest::TempDir empty;
  kx::session().config.install_dir = empty.path;
  before = MY_reported_call_failures();
  EXPECT_EQ(call_drawing_tone_shim(name), 0);
  EXPECT_FALSE(shaded());
  EXPECT_EQ(MY_reported_call_failures(), before + 1);

  kx::session().config.install_dir = installed;
  before = MY_reported_call_failures();
  EXPECT_EQ(call_drawing_tone_shim(name), 1);
  EXPECT_TRUE(shaded());
  EXPECT_EQ(MY_reported_call_failures(), before);
}

}  // namespace
