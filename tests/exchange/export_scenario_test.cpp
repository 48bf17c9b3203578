// The electrode export through kxrun on electrodes the workflow made
// (tests/data/export/electrodes.prt): the files it writes, read back and
// measured, its list file, the questions of a second run, and the part left
// as it was whatever happens.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

const double kE1Volume = 13368.801;
const double kE2Volume = 6049.102;

std::string scene() { return kxtest::source_dir() + "/tests/data/export/electrodes.prt"; }

// The scene opened as the shown part in a fresh session, and its solid E1
// (null when it cannot be had).
tag_t open_scene_electrode_e1() {
  if (!kxfix::open_as_display_part(scene())) return NULL_TAG;
  tag_t e1 = NULL_TAG;
  while (UF_OBJ_cycle_by_name("E1", &e1) == 0 && e1 != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(e1, &type, &subtype);
    if (subtype == UF_solid_body_subtype) return e1;
  }
  return NULL_TAG;
}

struct Export {
  kxtest::RunResult result;
  std::string out;      // the machine folder of E:\out
  std::string conf;
  std::string saved;
};

// Runs the commands on the scene with the answers; E:\out is made first.
Export run_export(const kxtest::TempDir& dir, const std::string& answers, const std::vector<std::string>& extra = {},
                  const std::string& command = "spark_solo_files", const std::string& part = scene()) {
  Export e;
  e.conf = dir.file("conf");
  if (!fs::exists(e.conf)) fs::copy(kxtest::source_dir() + "/conf", e.conf, fs::copy_options::recursive);
  e.out = dir.file("drives/e/out");
  fs::create_directories(e.out);
  kxtest::write_file(dir.file("answers.txt"), answers);
  e.saved = dir.file("result.prt");
  fs::remove(e.saved);
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--conf", e.conf, "--drives",
                                   dir.file("drives"), "--part", part, "--answers", dir.file("answers.txt"),
                                   "--save", e.saved};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(command);
  e.result = kxtest::run_kxrun(args);
  return e;
}

// The dump of a part without its first line (the part's own name).
std::string dump_body(const std::string& part) {
  auto r = kxtest::run_kxrun({"--dump", part});
  return r.out.substr(r.out.find('\n') + 1);
}

struct Measure {
  int bodies = 0;
  double volume = 0;
  double box[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
};

// The solid bodies of a part or model file, measured in this process.
Measure measure_file(const std::string& path, bool with_volume = true) {
  Measure m;
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  tag_t body = NULL_TAG;
  while ((body = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, body)) != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (subtype != UF_solid_body_subtype) continue;
    double box[6];
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    if (with_volume) m.volume += kxfix::volume_of(body);
    for (int k = 0; k < 3; ++k) {
      m.box[k] = std::min(m.box[k], box[k]);
      m.box[k + 3] = std::max(m.box[k + 3], box[k + 3]);
    }
    ++m.bodies;
  }
  return m;
}

// Volume and box of a binary STL file from its facets.
Measure measure_stl(const std::string& path) {
  Measure m;
  std::string b = kxtest::read_file(path);
  if (b.size() < 84) return m;
  uint32_t n;
  std::memcpy(&n, b.data() + 80, 4);
  for (uint32_t i = 0; i < n; ++i) {
    float v[9];
    std::memcpy(v, b.data() + 84 + 50 * i + 12, sizeof v);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) {
        m.box[k] = std::min(m.box[k], double(v[3 * c + k]));
        m.box[k + 3] = std::max(m.box[k + 3], double(v[3 * c + k]));
      }
    m.volume += (v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) +
                 v[2] * (v[3] * v[7] - v[4] * v[6])) / 6.0;
  }
  m.bodies = n > 0;
  return m;
}

// Centred on the Z axis with its top at z_top, its longer side along X.
void expect_placed(const Measure& m, double z_top, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR((m.box[0] + m.box[3]) / 2, 0.0, 1e-3);
  EXPECT_NEAR((m.box[1] + m.box[4]) / 2, 0.0, 1e-3);
  EXPECT_NEAR(m.box[5], z_top, 1e-3);
  EXPECT_GE(m.box[3] - m.box[0], m.box[4] - m.box[1] - 1e-6);
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
  std::sort(out.begin(), out.end());
  return out;
}

const char* kMainAnswers = R"(set TOGGLE_11 on
set OPTION_13 AP214
set TOGGLE_13 on
set OPTION_15 jmml
set STR_21 EDM
ok
pick name=E1; name=E2
file E:\out\1.prt
)";

TEST(ElectrodeExport, WritesTurnedFilesThatReadBackAsTheElectrodes) {
  kxtest::TempDir dir;
  Export e = run_export(dir, kMainAnswers);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_EQ(names_in(e.out), (std::vector<std::string>{"E1.prt", "E1.stl", "E1.stp", "E2.prt", "E2.stl", "E2.stp",
                                                      "EDM.jmml"}))
      << "no translator logs and no scratch files stay";
  struct Case {
    const char* name;
    double volume;
    double sizes[3];   // X, Y, Z after the turn: the longer side along X
  } cases[] = {{"E1", kE1Volume, {32, 27, 17}}, {"E2", kE2Volume, {22, 22, 14}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stem = e.out + "/" + c.name;
    for (const char* ext : {".stp", ".prt"}) {
      Measure m = measure_file(stem + ext);
      ASSERT_EQ(m.bodies, 1) << ext;
      EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-4) << ext;
      expect_placed(m, 0.0, ext);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.box[k + 3] - m.box[k], c.sizes[k], 1e-3) << ext << " size " << k;
    }
    Measure stl = measure_stl(stem + ".stl");
    EXPECT_NEAR(stl.volume, c.volume, c.volume * 0.02);
    expect_placed(stl, 0.0, ".stl");
    EXPECT_NE(kxtest::read_file(stem + ".stp").find(c.name), std::string::npos) << "the body keeps its name";
  }
  EXPECT_EQ(kxtest::read_file(e.out + "/EDM.jmml"),
            kxtest::gbk("[START]\r\nMOLD_TYPE=2\r\nMOLD_PATH=E:\\out\\E1.stp\r\nELECTRODE_NAME=E1\r\n"
                        "ELECTRODE_EDM_POINT=\r\nELECTRODE_RSF=1,0.2,,,1,0.05\r\nELECTRODE_MATERIAL=紫铜\r\n"
                        "ELECTRODE_BOM_SIZE=32*27*17\r\nELECTRODE_NOTE=\r\n[END]\r\n\r\n\r\n"
                        "[START]\r\nMOLD_TYPE=2\r\nMOLD_PATH=E:\\out\\E2.stp\r\nELECTRODE_NAME=E2\r\n"
                        "ELECTRODE_EDM_POINT=\r\nELECTRODE_RSF=1,0.2,,,1,0.05\r\nELECTRODE_MATERIAL=石墨-细颗粒\r\n"
                        "ELECTRODE_BOM_SIZE=22*22*14\r\nELECTRODE_NOTE=\r\n[END]\r\n\r\n\r\n"));
  EXPECT_EQ(dump_body(e.saved), dump_body(scene())) << "bodies, tags, boxes, WCS and layers as before";
  EXPECT_EQ(fs::file_size(e.conf + "/temp/spark_solo_files.dat"), 112u);
}

TEST(ElectrodeExport, ASecondRunAsksBeforeItWritesBesideTheFirstFiles) {
  kxtest::TempDir dir;
  Export first = run_export(dir, kMainAnswers);
  ASSERT_EQ(first.result.exit_code, 0) << first.result.err;
  std::string e1 = kxtest::read_file(first.out + "/E1.stp");

  // No to the list file's question: the run ends and writes nothing more.
  Export refused = run_export(dir, std::string(kMainAnswers) + "button NO\n");
  ASSERT_EQ(refused.result.exit_code, 0) << refused.result.out << refused.result.err;
  EXPECT_EQ(names_in(first.out).size(), 7u);

  // Yes to the list file, then once to each electrode whose files exist:
  // every file of it gets the one _1 name.
  std::string yes;
  for (int i = 0; i < 3; ++i) yes += "button YES\n";
  Export second = run_export(dir, kMainAnswers + yes);
  ASSERT_EQ(second.result.exit_code, 0) << second.result.out << second.result.err;
  for (const char* f : {"E1_1.prt", "E1_1.stp", "E1_1.stl", "E2_1.prt", "E2_1.stp", "E2_1.stl"})
    EXPECT_TRUE(fs::exists(second.out + "/" + f)) << f;
  EXPECT_EQ(kxtest::read_file(second.out + "/E1.stp"), e1) << "the first file stays as it was";
  EXPECT_NE(kxtest::read_file(second.out + "/EDM.jmml").find("MOLD_PATH=E:\\out\\E1_1.stp"), std::string::npos);
  EXPECT_EQ(dump_body(second.saved), dump_body(scene()));
}

TEST(ElectrodeExport, ANameThatWouldLeaveTheFolderIsRefused) {
  kxtest::TempDir dir;
  // The scene with E1 renamed so that its file would land two folders up.
  const tag_t e1 = open_scene_electrode_e1();
  ASSERT_NE(e1, NULL_TAG);
  ASSERT_EQ(UF_OBJ_set_name(e1, "..\\..\\E1"), 0);
  std::string renamed = dir.file("renamed.prt");
  ASSERT_EQ(UF_PART_save_as(renamed.c_str()), 0);

  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  fs::create_directories(dir.file("drives/e/a/b/out"));
  kxtest::write_file(dir.file("answers.txt"), "ok\npick name=E2; name=..\\..\\E1\n");
  auto r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--drives",
                              dir.file("drives"), "--part", renamed, "--answers", dir.file("answers.txt"), "--save",
                              dir.file("result.prt"), "spark_solo_files"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("不能用作文件名"), std::string::npos) << r.out;
  EXPECT_EQ(names_in(dir.file("drives/e")).size(), 0u) << "nothing written, in the folder or above it";
  EXPECT_EQ(dump_body(dir.file("result.prt")), dump_body(renamed));
}

// Folder and electrode named in code page 936: every file is written where
// it belongs, under its own name, and no scratch file is left anywhere.
TEST(ElectrodeExport, NamesInCodePage936ReachTheWriters) {
  kxtest::TempDir dir;
  const tag_t e1 = open_scene_electrode_e1();
  ASSERT_NE(e1, NULL_TAG);
  const std::string name = kxtest::gbk("电极1"), folder = kxtest::gbk("导出");
  ASSERT_EQ(UF_OBJ_set_name(e1, name.c_str()), 0);
  std::string renamed = dir.file("renamed.prt");
  ASSERT_EQ(UF_PART_save_as(renamed.c_str()), 0);

  fs::create_directories(dir.file("drives/e/" + folder));
  Export e = run_export(dir,
                        "set TOGGLE_10 on\nset TOGGLE_11 on\nset OPTION_13 AP214\nset TOGGLE_13 on\nok\n"
                        "pick name=电极1\nfile E:\\导出\\1.prt\n",
                        {}, "spark_solo_files", renamed);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_EQ(e.result.out.find("没有写成"), std::string::npos) << e.result.out;
  EXPECT_NE(e.result.out.find("[message] 电极导出完成!"), std::string::npos) << e.result.out;
  std::vector<std::string> want;
  for (const char* ext : {".igs", ".prt", ".stl", ".stp"}) want.push_back(name + ext);
  EXPECT_EQ(names_in(dir.file("drives/e/" + folder)), want);
  EXPECT_EQ(names_in(dir.file("drives/e")).size(), want.size()) << "no scratch file beside the folder";
  // The STEP product carries the electrode's name.
  EXPECT_NE(kxtest::read_file(dir.file("drives/e/" + folder + "/" + name + ".stp")).find("PRODUCT('"),
            std::string::npos);
  Measure m = measure_file(dir.file("drives/e/" + folder + "/" + name + ".stp"));
  EXPECT_EQ(m.bodies, 1);
  EXPECT_NEAR(m.volume, kE1Volume, 1.0);
}

TEST(ElectrodeExport, AFailureMidRunLeavesThePartAndTheListTrue) {
  struct Case {
    const char* name;
    const char* fail;
    std::vector<std::string> files;   // what the folder holds afterwards
    const char* shown;                // how the failure is reported
  } cases[] = {
      // E2's STEP translation fails inside the bridge: named in the
      // listing, its list entry left out, the run goes on.
      {"translator", "kx_dex_commit:2", {"E1.prt", "E1.stl", "E1.stp", "E2.prt", "E2.stl", "EDM.jmml"}, "E2.stp  没有写成"},
      // E2's part file cannot be written: the run ends there.
      {"part file", "UF_PART_export_with_options:2", {"E1.prt", "E1.stl", "E1.stp", "EDM.jmml"}, "export prat err!"},
      // E2's copy cannot be made: the run ends there, E1's copy is gone.
      {"copy", "uf5947:4", {"E1.prt", "E1.stl", "E1.stp", "EDM.jmml"}, "[message]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::TempDir dir;
    Export e = run_export(dir, kMainAnswers, {"--fail", c.fail});
    ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
    EXPECT_EQ(names_in(e.out), c.files);
    std::string list = kxtest::read_file(e.out + "/EDM.jmml");
    EXPECT_NE(list.find("E1.stp"), std::string::npos);
    EXPECT_EQ(list.find("E2.stp"), std::string::npos) << "no entry names a file that was not written";
    EXPECT_NE(e.result.out.find(c.shown), std::string::npos) << e.result.out;
    EXPECT_EQ(dump_body(e.saved), dump_body(scene())) << "the part is as before";
  }
}

// The string attribute of a solid body of the part file, "" when none.
std::string part_text(const std::string& path, const char* title) {
  std::string dump = kxtest::run_kxrun({"--dump", path}).out;
  std::string key = std::string("attr ") + title + " = \"";
  size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  return dump.substr(at, dump.find('"', at) - at);
}

TEST(MouldPartExport, TurnsOntoTheMarkedAxisAndCarriesThePartInformation) {
  kxtest::TempDir dir;
  Export e = run_export(dir, "set TOGGLE_11 on\nset TOGGLE_8 on\nok\npick name=INSERT\nfile E:\\out\\1.prt\n", {},
                        "workpiece_solo_files");
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_EQ(names_in(e.out), (std::vector<std::string>{"INSERT.prt", "INSERT.stl", "INSERT.stp"}));
  // The side facing -Y is the machining +Z, the top the +X: 120 x 80 x 40
  // becomes 40 x 120 x 80, centred, its top at Z = 0.
  for (const char* ext : {".stp", ".prt"}) {
    SCOPED_TRACE(ext);
    Measure m = measure_file(e.out + "/INSERT" + ext);
    ASSERT_EQ(m.bodies, 1);
    EXPECT_NEAR(m.volume, 313964.389, 1.0);
    const double want[6] = {-20, -60, -80, 20, 60, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(m.box[k], want[k], 1e-3) << k;
  }
  Measure stl = measure_stl(e.out + "/INSERT.stl");
  EXPECT_NEAR(stl.volume, 313964.389, 313964.389 * 0.02);
  EXPECT_EQ(part_text(e.out + "/INSERT.prt", "PART_MAT_CODE"), "M-718");
  EXPECT_EQ(part_text(e.out + "/INSERT.prt", "PART_PART_MAT"), "718H");
  EXPECT_EQ(dump_body(e.saved), dump_body(scene()));
  EXPECT_EQ(fs::file_size(e.conf + "/temp/workpiece_solo_files.dat"), 56u);
}

TEST(MouldPartExport, TheSolidItselfWrittenKeepsItsNameAndInformation) {
  kxtest::TempDir dir;
  Export e = run_export(dir, "set TOGGLE_9 off\nset TOGGLE_11 on\nset OPTION_4 2\nset REAL_3 5\nok\npick name=INSERT\nfile E:\\out\\1.prt\n",
                        {}, "workpiece_solo_files");
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  std::string dump = kxtest::run_kxrun({"--dump", e.out + "/INSERT.prt"}).out;
  EXPECT_NE(dump.find("name=INSERT"), std::string::npos);
  EXPECT_EQ(part_text(e.out + "/INSERT.prt", "PART_MAT_CODE"), "M-718");
  EXPECT_EQ(part_text(e.out + "/INSERT.prt", "PART_PART_MAT"), "718H");
  Measure m = measure_file(e.out + "/INSERT.stp");
  EXPECT_NEAR(m.box[2], 5.0, 1e-3) << "the bottom at Z = REAL_3";
  EXPECT_EQ(dump_body(e.saved), dump_body(scene())) << "the picked solid is not changed";
}

TEST(MouldPartExport, ARealModelLandsWithItsCornerAtTheOrigin) {
  kxtest::TempDir dir;
  std::string screw = kxtest::source_dir() + "/tests/data/models/screw.step";
  Export e = run_export(dir,
                        "set RADIO_0 1\nset STR_1 SCREW_01\nset OPTION_4 5\nset REAL_3 10\nset TOGGLE_11 on\n"
                        "set TOGGLE_8 on\nok\npick type=body\nfile E:\\out\\1.prt\n",
                        {}, "workpiece_solo_files", screw);
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  for (const char* ext : {".stp", ".prt"}) {
    SCOPED_TRACE(ext);
    Measure m = measure_file(e.out + "/SCREW_01" + ext);
    ASSERT_EQ(m.bodies, 1);
    EXPECT_NEAR(m.volume, 3788.271, 0.5);
    EXPECT_NEAR(m.box[0], 0.0, 1e-3);
    EXPECT_NEAR(m.box[1], 0.0, 1e-3);
    EXPECT_NEAR(m.box[5], 10.0, 1e-3);
  }
  Measure stl = measure_stl(e.out + "/SCREW_01.stl");
  EXPECT_NEAR(stl.volume, 3788.271, 3788.271 * 0.03);
  EXPECT_NEAR(stl.box[5], 10.0, 0.05);
}

TEST(StripExport, EachStripIsCentredWithItsTopAtTheHeight) {
  kxtest::TempDir dir;
  Export e = run_export(dir,
                        "set OPTION_1 0\nset STR_1 S_09\nset TOGGLE_11 on\nset REAL_2 -2\nok\npick name=E1\n"
                        "pick name=E2; name=CLAMP_1\ncancel\nfile E:\\out\\1.prt\n",
                        {}, "spark_strip_files");
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  // The number keeps its width: S_09 is followed by S_010.
  EXPECT_EQ(names_in(e.out), (std::vector<std::string>{"S_010.prt", "S_010.stp", "S_09.prt", "S_09.stp"}));
  struct Case {
    const char* file;
    int bodies;
    double volume;
  } cases[] = {{"S_09.stp", 1, kE1Volume}, {"S_010.stp", 2, kE2Volume + 31080.0}, {"S_010.prt", 2, kE2Volume + 31080.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Measure m = measure_file(e.out + "/" + c.file);
    EXPECT_EQ(m.bodies, c.bodies);
    EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-4);
    EXPECT_NEAR((m.box[0] + m.box[3]) / 2, 0.0, 1e-3);
    EXPECT_NEAR((m.box[1] + m.box[4]) / 2, 0.0, 1e-3);
    EXPECT_NEAR(m.box[5], -2.0, 1e-3);
  }
  EXPECT_EQ(dump_body(e.saved), dump_body(scene()));
  EXPECT_EQ(fs::file_size(e.conf + "/temp/spark_strip_files.dat"), 64u);
}

TEST(ElectrodeExport, BelowTheBridgesReleasesTheTranslationRunsInTheSession) {
  // Release 5: no writer bridge. The part file the older translators read
  // is written and removed again, the batch file is never left behind and
  // nothing is started.
  kxtest::TempDir dir;
  Export e = run_export(dir, "set TOGGLE_5 off\nset TOGGLE_10 on\nok\npick name=E1\nfile E:\\out\\1.prt\n",
                        {"--release", "NX V5.0.1", "--record-programs"});
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_EQ(names_in(e.out), (std::vector<std::string>{"E1.igs"}));
  EXPECT_FALSE(fs::exists(e.conf + "/temp/kx_igs.bat"));
  EXPECT_EQ(e.result.out.find("[program]"), std::string::npos) << "no command interpreter is started";
  Measure m = measure_file(e.out + "/E1.igs", false);   // IGES faces come back as sheets
  EXPECT_NEAR(m.box[5], 0.0, 1e-3);
  EXPECT_EQ(dump_body(e.saved), dump_body(scene()));
}

TEST(ElectrodeExport, AFailedSharedWriterIsReportedUnderTheCommandsName) {
  // The shared translation (release 5) fails: the listing names the command
  // that ran it, as every other failed call of the command is named.
  kxtest::TempDir dir;
  Export e = run_export(dir, "set TOGGLE_5 off\nset TOGGLE_10 on\nok\npick name=E1\nfile E:\\out\\1.prt\n",
                        {"--release", "NX V5.0.1", "--record-programs", "--fail", "kx_dex_commit:1"});
  ASSERT_EQ(e.result.exit_code, 0) << e.result.out << e.result.err;
  EXPECT_NE(e.result.out.find("spark_solo_files, line"), std::string::npos) << e.result.out;
  EXPECT_NE(e.result.out.find("kx_dex_commit(creator)"), std::string::npos) << e.result.out;
  EXPECT_EQ(e.result.out.find("exchange_core"), std::string::npos) << e.result.out;
  EXPECT_TRUE(names_in(e.out).empty()) << "nothing written";
}

// The dialog-state file after a run answered Cancel, from a prepared file.
std::string state_after_cancel(const kxtest::TempDir& dir, const std::string& prepared) {
  std::string conf = dir.file("conf");
  if (!fs::exists(conf)) fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  std::string state = conf + "/temp/spark_solo_files.dat";
  kxtest::write_file(state, prepared);
  kxtest::write_file(dir.file("cancel.txt"), "cancel\n");
  auto r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", scene(),
                              "--answers", dir.file("cancel.txt"), "spark_solo_files"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return kxtest::read_file(state);
}

int32_t int_at(const std::string& b, size_t offset) {
  int32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

TEST(ElectrodeExportState, CancelStoresTheRecordWithItsValuesChecked) {
  kxtest::TempDir dir;
  std::string prepared(112, '\0');
  auto put_int = [&](size_t at, int32_t v) { std::memcpy(&prepared[at], &v, 4); };
  put_int(4, 3);             // RADIO_4: box bottom
  put_int(28, 1);            // TOGGLE_13: STL
  put_int(44, 0);            // CTOL_7 out of range: opens as 1, not the default
  put_int(76, 999);          // INT_23 out of range: 240
  put_int(96, 0);            // INT_36 out of range: 1
  put_int(100, 0x12345678);  // the unused word travels as it is
  const double z = 7.5;
  std::memcpy(&prepared[104], &z, 8);
  std::string stored = state_after_cancel(dir, prepared);
  ASSERT_EQ(stored.size(), 112u);
  EXPECT_EQ(int_at(stored, 4), 3);
  EXPECT_EQ(int_at(stored, 28), 1);
  EXPECT_EQ(int_at(stored, 44), 1);
  EXPECT_EQ(int_at(stored, 76), 240);
  EXPECT_EQ(int_at(stored, 96), 1);
  EXPECT_EQ(int_at(stored, 100), 0x12345678);
  double stored_z;
  std::memcpy(&stored_z, stored.data() + 104, 8);
  EXPECT_EQ(stored_z, 7.5);

  // A short file opens with the defaults.
  stored = state_after_cancel(dir, std::string(111, '\x01'));
  ASSERT_EQ(stored.size(), 112u);
  const struct {
    size_t offset;
    int32_t value;
  } defaults[] = {{0, 0}, {4, 1}, {12, 1}, {32, 1}, {40, 1}, {44, 134}, {52, 1}, {64, 1}, {76, 240}, {96, 1}};
  for (const auto& d : defaults) EXPECT_EQ(int_at(stored, d.offset), d.value) << "offset " << d.offset;
}

}  // namespace
