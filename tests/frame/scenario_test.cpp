// The frame inside a command run by kxrun: configuration and catalogue from
// the configuration folder, a scripted pick, the attribute, the block and the
// name the naming bridge gives; the command keeps no state between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

// SetUp() builds all a run needs in a temporary folder: a copy of the configuration, a message
// catalogue and settings for the probe command, and a saved part with one block. run() then starts
// kxrun on these files and returns its exit code and output. The tests judge only by that text and
// by a dump of the saved part, never by the session in this process.
struct Scenario : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf() const { return dir.file("conf"); }
  void SetUp() override {
    fs::copy(kxtest::source_dir() + "/conf", conf(), fs::copy_options::recursive);
    // The catalogue is written in GBK, while the tests look for the same prompt unconverted in the
    // output, so the text must be converted on the way. One entry has its text on the next line,
    // the other on the same line.
    kxtest::write_file(conf() + "/lang/frame_probe.txt",
                       kxtest::gbk("# 测试命令\nframe_probe_01:\n选择电极实体\nframe_probe_02: 完成!\n"));
    kxtest::write_file(conf() + "/config.def",
                       "frame_probe_number: 7\nframe_probe_name: E_007,\nframe_probe_size:20mm\nEOF\n");
    // The part: one block named INSERT.
    kxtest::fresh_session("insert.prt");
    double corner[3] = {0, 0, 0};
    char l10[] = "10", *len[3] = {l10, l10, l10};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    ASSERT_EQ(UF_OBJ_set_name(body, "INSERT"), 0);
    // The run opens the part by its path, so it has to be on disk, with the name already set for
    // the pick.
    ASSERT_EQ(UF_PART_save_as(dir.file("insert.prt").c_str()), 0);
  }
  kxtest::RunResult run(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--conf", conf(), "--workdir", dir.file("w")};
    args.insert(args.end(), extra.begin(), extra.end());
    return kxtest::run_kxrun(args);
  }
};

TEST_F(Scenario, PickAttributeBlockAndBridgeName) {
  kxtest::write_file(dir.file("answers.txt"), "pick name=INSERT\n");
  auto r = run({"--part", dir.file("insert.prt"), "--answers", dir.file("answers.txt"), "--save",
                dir.file("out.prt"), "frame_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("选择电极实体"), std::string::npos) << r.out;   // the catalogue's prompt
  EXPECT_NE(r.out.find("[message]  完成!"), std::string::npos) << r.out;
  // The word is searched in the whole output, so no text of the command may contain it.
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;           // no failed host call

  auto dump = run({"--dump", dir.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_NE(dump.out.find("E_007"), std::string::npos) << dump.out;         // named by the bridge
  // The name INSERT must be gone, not merely joined by the new one.
  EXPECT_EQ(dump.out.find("INSERT"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("ELEC_NUMBER"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PROBE_BLOCK"), std::string::npos) << dump.out;
}

TEST_F(Scenario, StaticStorageLastsOneRunAndOldReleasesAreRefused) {
  // Two cancels, one for each of the two runs on the command line.
  kxtest::write_file(dir.file("answers.txt"), "cancel\ncancel\n");
  auto r = run({"--part", dir.file("insert.prt"), "--answers", dir.file("answers.txt"), "frame_probe", "frame_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("run 2 of this load"), std::string::npos) << r.out;   // unloaded after each run

  auto refused = run({"--part", dir.file("insert.prt"), "--release", "NX 4000", "frame_probe"});
  // A refusal still ends with exit code 0; only the text tells it. No answers are given, as the
  // pick is never reached.
  ASSERT_EQ(refused.exit_code, 0) << refused.err;
  EXPECT_NE(refused.out.find("NX3000.0"), std::string::npos) << refused.out;
  EXPECT_EQ(refused.out.find("选择电极实体"), std::string::npos) << refused.out;
}

}  // namespace
