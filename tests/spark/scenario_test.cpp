// Scenarios of the spark-gap dialog and the engravings through kxrun: the
// test command builds three electrodes (E1, E2 on layer 1, E3 on layer 2)
// and opens the modules as the electrode base step does; the saved part is
// read back with the electrode attribute reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geomlib.h"
#include "kxtest.hpp"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

struct SparkScenario : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf;
  void SetUp() override {
    conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  }
  // Runs the build entry and then the entries with the answers; the part is
  // saved to out.prt. Returns the transcript.
  std::string run(const std::string& answers, const std::vector<std::string>& entries, int want_exit = 0) {
    kxtest::write_file(dir.file("answers.txt"), answers);
    std::vector<std::string> args = {"--new", "insert.prt", "--conf", conf, "--answers", dir.file("answers.txt"),
                                     "--save", dir.file("out.prt"), "--workdir", dir.file("w"),
                                     "spark_probe:ufusr_build"};
    for (const auto& e : entries) args.push_back(e);
    auto r = kxtest::run_kxrun(args);
    EXPECT_EQ(r.exit_code, want_exit) << r.out << r.err;
    return r.out;
  }
  // Opens the saved part in this process.
  void open_result() {
    kxtest::fresh_session("scratch.prt", conf);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t st;
    std::memset(&st, 0, sizeof st);
    ASSERT_EQ(UF_PART_open(dir.file("out.prt").c_str(), &part, &st), 0);
    UF_PART_free_load_status(&st);
  }
  tag_t body(const char* name) {
    tag_t t = NULL_TAG;
    UF_OBJ_cycle_by_name(name, &t);
    return t;
  }
  int attr_count(tag_t object) {
    int n = 0;
    UF_ATTR_count_attributes(object, UF_ATTR_any, &n);
    return n;
  }
  bool has(tag_t object, int type, const char* title) {
    int found = 0;
    return UF_ATTR_find_attribute(object, type, title, &found) == 0 && found;
  }
  double real(tag_t object, const char* title) {
    UF_ATTR_value_t v;
    if (UF_ATTR_read_value(object, title, UF_ATTR_real, &v) != 0 || v.type != UF_ATTR_real) return -9999;
    return v.value.real;
  }
  int marked_faces(tag_t body_tag, int type, const char* title) {
    uf_list_p_t faces = nullptr;
    UF_MODL_ask_body_faces(body_tag, &faces);
    int n = 0, marked = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n; i++) {
      tag_t f = NULL_TAG;
      UF_MODL_ask_list_item(faces, i, &f);
      marked += has(f, type, title);
    }
    UF_MODL_delete_list(&faces);
    return marked;
  }
  double volume(tag_t b) {
    double acc[11] = {0.99}, props[47] = {0}, stats[13] = {0};
    UF_MODL_ask_mass_props_3d(&b, 1, 1, 3, 1.0, 1, acc, props, stats);
    return props[1] * 1000.0;
  }
};

TEST_F(SparkScenario, OkWritesTheFullAttributeSetOnTheOneElectrode) {
  std::string out = run(
      "set OPTION_1 2\n"          // preset 粗精各一=0.2/1;0.05/1
      "set OPTION_16 1\n"         // the first material of the library
      "set OPTION_15 CNC\n"
      "set OPTION_18 1\n"         // a remark preset
      "set TOGGLE_19 on\n"
      "set TOGGLE_63 on\n"
      "ok\n",
      {"spark_probe:ufusr_first"});
  open_result();
  tag_t e1 = body("E1"), e2 = body("E2");
  ASSERT_NE(e1, NULL_TAG);
  spark_attr_record rec;
  std::memset(&rec, 0, sizeof rec);
  ASSERT_EQ(MY_read_elec_attr_record(e1, &rec), 1);
  EXPECT_TRUE(rec.have_rough_number);
  EXPECT_EQ(rec.rough_number, 1);
  EXPECT_EQ(rec.finish_number, 1);
  EXPECT_DOUBLE_EQ(rec.rough_space, -0.2);
  EXPECT_DOUBLE_EQ(rec.finish_space, -0.05);
  EXPECT_FALSE(has(e1, UF_ATTR_real, "ELEC_MIDDLE_SPACE"));  // the middle stage is not wanted
  EXPECT_FALSE(has(e1, UF_ATTR_integer, "ELEC_MIDDLE_NUMBER"));
  EXPECT_EQ(rec.elec_type, 1);
  EXPECT_TRUE(rec.have_mat_name);
  EXPECT_STRNE(rec.mat_name, "");
  EXPECT_STREQ(rec.mach_type, "CNC");
  EXPECT_EQ(std::string(rec.elec_note), kxtest::gbk("注意清角;"));
  EXPECT_EQ(rec.is_mirror_elec, 1);
  EXPECT_DOUBLE_EQ(real(e1, "ELEC_PLUS_TOL"), 0.02);
  EXPECT_DOUBLE_EQ(real(e1, "ELEC_MINUS_TOL"), -0.02);
  for (const char* title : {"require_wcut", "REQUIRE_JK", "REQUIRE_AVOID"})
    EXPECT_TRUE(has(e1, UF_ATTR_integer, title)) << title;
  for (const char* title : {"ELEC_AGAIN_MACH", "R_ELEC_SMOOTH", "M_ELEC_SMOOTH", "F_ELEC_SMOOTH", "ELEC_SHAPE",
                            "EDM_CORRESPONDING_MATER", "NEW_OR_MODIFY_MODL", "TECHNOLOGY_TYPE", "EXTRA_ADD_ATTR_1",
                            "EXTRA_ADD_ATTR_2", "EDM_SWING_TYPE"})
    EXPECT_TRUE(has(e1, UF_ATTR_string, title)) << title;
  for (const char* title : {"MACH_TEMPLATE", "ELEC_ADD_INLAY_CHAR", "ELEC_SUB_INLAY_CHAR"})
    EXPECT_FALSE(has(e1, UF_ATTR_string, title)) << title;
  EXPECT_FALSE(has(e1, UF_ATTR_integer, "USE_INPUT_KL_SIZE"));
  EXPECT_EQ(attr_count(e2), 0) << "only the electrode of the dialog is written";
}

TEST_F(SparkScenario, CancelLeavesNoMarkersOrBlankAttributes) {
  std::string out = run(
      "press BLO_47 1\n"                 // +Z face, then +Y face of the same electrode
      "pick face of=E1 normal=+Z\n"
      "pick face of=E1 normal=+Y\n"
      "cancel\n",
      {"spark_probe:ufusr_first"});
  open_result();
  tag_t e1 = body("E1");
  EXPECT_EQ(attr_count(e1), 0) << out;
  EXPECT_EQ(marked_faces(e1, UF_ATTR_integer, "INPUT_POS_Z_DIR_FACE"), 0);
  EXPECT_EQ(marked_faces(e1, UF_ATTR_integer, "INPUT_POS_Y_DIR_FACE"), 0);
}

TEST_F(SparkScenario, AxesPickedOnOneElectrodeKeepTheOthersAxes) {
  std::string out = run(
      "press BLO_47 1\n"
      "pick face of=E1 normal=+Z\n"
      "pick face of=E1 normal=+Y\n"
      "press BLO_47 1\n"
      "pick face of=E2 normal=+Z\n"
      "pick face of=E2 normal=+Y\n"
      "ok\n",
      {"spark_probe"});
  open_result();
  for (const char* name : {"E1", "E2"}) {
    tag_t e = body(name);
    int set = 0;
    UF_ATTR_value_t v;
    if (UF_ATTR_read_value(e, "HAVE_SET_SOLID_FACE_AXIS", UF_ATTR_integer, &v) == 0 && v.type) set = v.value.integer;
    EXPECT_EQ(set, 1) << name << "\n" << out;
    EXPECT_EQ(marked_faces(e, UF_ATTR_integer, "INPUT_POS_Z_DIR_FACE"), 1) << name;
    EXPECT_EQ(marked_faces(e, UF_ATTR_integer, "INPUT_POS_Y_DIR_FACE"), 1) << name;
  }
  // the blank of E2 measured in its axis frame: 40 x 30 x 30
  tag_t e2 = body("E2");
  EXPECT_NEAR(real(e2, "INPUT_KL_SIZE_LEN"), 40, 1e-3);
  EXPECT_NEAR(real(e2, "INPUT_KL_SIZE_WIDTH"), 30, 1e-3);
  EXPECT_NEAR(real(e2, "INPUT_KL_SIZE_HEIGHT"), 30, 1e-3);
}

TEST_F(SparkScenario, ApplyWritesEveryElectrodeAndCancelKeepsIt) {
  std::string out = run(
      "set STR_13 两件同做\n"
      "apply\n"
      "cancel\n",
      {"spark_probe"});
  open_result();
  for (const char* name : {"E1", "E2"}) {
    char note[256] = "";
    ASSERT_EQ(read_obj_string_att(body(name), "ELEC_NOTE", note), 1) << name << out;
    EXPECT_EQ(std::string(note), kxtest::gbk("两件同做")) << name;
  }
  EXPECT_EQ(attr_count(body("E3")), 0);
}

TEST_F(SparkScenario, NextLayerStepsToTheElectrodesOfLayerTwo) {
  std::string out = run(
      "press BLO_22 1\n"
      "set STR_13 第二层\n"
      "ok\n",
      {"spark_probe"});
  open_result();
  char note[256] = "";
  EXPECT_EQ(read_obj_string_att(body("E3"), "ELEC_NOTE", note), 1) << out;
  EXPECT_EQ(attr_count(body("E1")), 0);
  EXPECT_EQ(attr_count(body("E2")), 0);
}

TEST_F(SparkScenario, StateFileRestoresTheDialogNextTime) {
  run("set TOGGLE_74 on\n"
      "set TOGGLE_3 on\n"
      "set REAL_2 -0.33\n"
      "set INT_4 2\n"
      "ok\n",
      {"spark_probe:ufusr_first"});
  const std::string state = kxtest::read_file(conf + "/temp/spark_gap_count_editor.dat");
  ASSERT_EQ(state.size(), 760u);
  // a new part: the dialog starts from the kept gap and count
  run("ok\n", {"spark_probe:ufusr_first"});
  open_result();
  spark_attr_record rec;
  std::memset(&rec, 0, sizeof rec);
  MY_read_elec_attr_record(body("E1"), &rec);
  EXPECT_DOUBLE_EQ(rec.rough_space, -0.33);
  EXPECT_EQ(rec.rough_number, 2);
}

TEST_F(SparkScenario, EdmAreaOfTheColouredFaces) {
  // E1's head: bottom 20 x 15 and the +X side 15 x 20 carry the EDM colour
  struct Case { const char* projected; double area; };
  const Case cases[] = {{"off", 600.0}, {"on", 300.0}};
  for (const Case& c : cases) {
    std::string out = run(std::string("set TOGGLE_40 ") + c.projected + "\npress ACTION_36\nok\n",
                          {"spark_probe:ufusr_first"});
    open_result();
    EXPECT_NEAR(real(body("E1"), "ELEC_EDM_AREA"), c.area, 0.5) << c.projected << "\n" << out;
  }
}

TEST_F(SparkScenario, BlankSizeWithAllowanceRoundedToFive) {
  std::string out = run(
      "set TOGGLE_24 on\n"
      "set TOGGLE_36 on\n"
      "set TOGGLE_43 on\n"
      "set REAL_38 1.2\n"
      "ok\n",
      {"spark_probe:ufusr_first"});
  open_result();
  tag_t e1 = body("E1");
  EXPECT_NEAR(real(e1, "INPUT_KL_SIZE_LEN"), 45, 1e-3) << out;  // 40 + 2 x 1.2 -> 45
  EXPECT_NEAR(real(e1, "INPUT_KL_SIZE_WIDTH"), 30, 1e-3);
  EXPECT_NEAR(real(e1, "INPUT_KL_REAL_SIZE_LEN"), 40, 1e-3);
  EXPECT_TRUE(has(e1, UF_ATTR_integer, "INPUT_KL_SIZE_LWH_EXTRA_ADD"));
}

TEST_F(SparkScenario, SideEngravingDialogCutsAndStoresItsSettings) {
  kxtest::TempDir none;
  std::string out = run("set REAL_0 6\nset TOGGLE_1 on\nok\n", {"spark_probe:ufusr_side"});
  const std::string state = kxtest::read_file(conf + "/temp/sinker_flank_engrave.dat");
  ASSERT_EQ(state.size(), 16u) << out;
  EXPECT_EQ(state[0], 1);
  EXPECT_EQ(state[4], 0);
  double h = 0;
  std::memcpy(&h, state.data() + 8, 8);
  EXPECT_EQ(h, 6.0);
  open_result();
  for (const char* name : {"E1", "E2"}) {
    tag_t e = body(name);
    EXPECT_LT(volume(e), 40 * 30 * 10 + 20 * 15 * 20 - 0.5) << name << "\n" << out;
    EXPECT_EQ(marked_faces(e, UF_ATTR_string, "ELEC_SIDE_KZ_FACE"), 1) << name;
  }
}

TEST_F(SparkScenario, TopEngravingCommandPicksAndCutsAndCancelCutsNothing) {
  std::string out = run("pick name=E2\nok\n", {"spark_probe:ufusr______"});
  open_result();
  EXPECT_EQ(marked_faces(body("E2"), UF_ATTR_string, "ELEC_TOP_KZ_FACE"), 1) << out;
  EXPECT_LT(volume(body("E2")), 40 * 30 * 10 + 20 * 15 * 20 - 0.5);
  EXPECT_EQ(marked_faces(body("E1"), UF_ATTR_string, "ELEC_TOP_KZ_FACE"), 0);

  out = run("pick name=E2\ncancel\n", {"spark_probe:ufusr______"});
  EXPECT_NE(out.find("已取消刻字"), std::string::npos) << out;
  open_result();
  EXPECT_NEAR(volume(body("E2")), 40 * 30 * 10 + 20 * 15 * 20, 1e-3);
}

}  // namespace

namespace {

TEST_F(SparkScenario, DialogItemsBehaveAsTheShopExpects) {
  // a preset line without a slash in its group, at the end of the presets
  std::string presets = kxtest::read_file(conf + "/other_def/spark_default.def");
  kxtest::write_file(conf + "/other_def/spark_default.def", presets + kxtest::gbk("坏的=0.2\n"));
  std::string out = run(
      "press BLO_22 0\n"      // previous layer on layer 1: refused
      "set OPTION_1 坏的=0.2\n"
      "set OPTION_18 1\n"
      "set OPTION_18 1\n"     // the same remark twice is added once
      "set OPTION_18 2\n"
      "set TOGGLE_62 on\n"
      "set TOGGLE_68 on\n"    // colour by material switches colour by count off
      "ok\n",
      {"spark_probe:ufusr_first"});
  EXPECT_NE(out.find("当前已是第1层"), std::string::npos) << out;
  EXPECT_NE(out.find("没有反斜杠(0.2)"), std::string::npos) << out;
  const std::string state = kxtest::read_file(conf + "/temp/spark_gap_count_editor.dat");
  ASSERT_EQ(state.size(), 760u);
  EXPECT_EQ(state[708], 0);  // TOGGLE_62
  EXPECT_EQ(state[720], 1);  // TOGGLE_68
  open_result();
  char note[256] = "";
  read_obj_string_att(body("E1"), "ELEC_NOTE", note);
  EXPECT_EQ(std::string(note), kxtest::gbk("注意清角;镜像电极;"));
  UF_OBJ_disp_props_t props;
  UF_OBJ_ask_display_properties(body("E1"), &props);
  EXPECT_EQ(props.color, 78);  // copper
}

}  // namespace

namespace {

TEST_F(SparkScenario, EngravingEntriesRunAsCommandsOfTheWorkflowDeliverable) {
  const std::string commands = kxtest::build_dir() + "/commands";
  run("", {});  // the three electrodes, saved
  fs::copy_file(dir.file("out.prt"), dir.file("built.prt"));
  // side entry on E1, top entry on E3 (layer 2 is selectable)
  struct Case { const char* entry; const char* name; const char* marker; };
  const Case cases[] = {{"workflow_step_driver:ufusr___", "E1", "ELEC_SIDE_KZ_FACE"},
                        {"workflow_step_driver:ufusr______", "E3", "ELEC_TOP_KZ_FACE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    kxtest::write_file(dir.file("answers.txt"), std::string("pick name=") + c.name + "\nok\n");
    auto r = kxtest::run_kxrun({"--part", dir.file("built.prt"), "--conf", conf, "--commands", commands, "--answers",
                                dir.file("answers.txt"), "--save", dir.file("out.prt"), "--workdir", dir.file("w2"),
                                c.entry});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    open_result();
    EXPECT_EQ(marked_faces(body(c.name), UF_ATTR_string, c.marker), 1) << r.out;
    EXPECT_LT(volume(body(c.name)), 40 * 30 * 10 + 20 * 15 * 20 - 0.5);
  }
}

}  // namespace

namespace {

TEST_F(SparkScenario, PickOtherElectrodesMovesTheDialogToThePickedOnes) {
  // answers after the dialog opened on E1; who carries the remark afterwards;
  // the blank length written on them (-9999: none, the blank is not used)
  struct Case { const char* answers; std::vector<const char*> written, untouched; double blank_len; };
  const Case cases[] = {
      // the picked bodies replace the selection; E3 lies on another layer
      {"set TOGGLE_24 on\npress BLO_22 2\npick name=E2; name=E3\nset STR_13 另选\nok\n", {"E2", "E3"}, {"E1"}, 40.0},
      // a cancelled pick keeps the electrode the dialog was opened for
      {"press BLO_22 2\ncancel\nset STR_13 另选\nok\n", {"E1"}, {"E2", "E3"}, -9999},
      // the dialog is not filled again from the new pick: the remark stays
      {"set STR_13 另选\npress BLO_22 2\npick name=E2\nok\n", {"E2"}, {"E1", "E3"}, -9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    std::string out = run(c.answers, {"spark_probe:ufusr_first"});
    EXPECT_NE(out.find("请选择"), std::string::npos) << out;  // the catalogue's prompt
    open_result();
    for (const char* name : c.written) {
      char note[256] = "";
      ASSERT_EQ(read_obj_string_att(body(name), "ELEC_NOTE", note), 1) << name << "\n" << out;
      EXPECT_EQ(std::string(note), kxtest::gbk("另选")) << name;
      EXPECT_NEAR(real(body(name), "INPUT_KL_REAL_SIZE_LEN"), c.blank_len, 1e-3) << name;
    }
    for (const char* name : c.untouched) EXPECT_EQ(attr_count(body(name)), 0) << name;
  }
}

}  // namespace
