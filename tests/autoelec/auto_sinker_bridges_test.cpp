// Without the outside sheet-growing library the cut cannot reach through
// the blank: the listing names the missing library, the command says the
// sheet cannot be extended, and the blank stays a whole block (Apply may
// run again); with it, the same run cuts the electrode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kxtest.hpp"

namespace fs = std::filesystem;

namespace {

const char *kAnswers =
    "press ACTION_5\n"
    "pick tag 20\n"
    "ok\n"
    "apply\n"
    "cancel\n";

struct CutRun {
  kxtest::RunResult result;
  std::string dump;
};

CutRun cut_pocket_a(const std::string &install) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("answers"), kAnswers);
  std::string build = kxtest::build_dir();
  CutRun r;
  r.result = kxtest::run_kxrun({"--commands", build + "/commands", "--install", install, "--dialogs",
                                build + "/install/application", "--part",
                                kxtest::source_dir() + "/samples/insert.prt", "--answers", dir.file("answers"),
                                "--save", dir.file("out.prt"), "auto_sinker_wizard"});
  r.dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")}).out;
  return r;
}

TEST(AutoSinkerBridges, WithoutTheSheetGrowerTheBlankStaysWhole) {
  kxtest::TempDir install;
  fs::create_directories(install.path + "/kx/application/ug12");
  fs::copy_file(kxtest::build_dir() + "/install/kx/application/ug12/surface_peel_copy.so",
                install.path + "/kx/application/ug12/surface_peel_copy.so");
  CutRun r = cut_pocket_a(install.path);
  ASSERT_EQ(r.result.exit_code, 0) << r.result.out << r.result.err;
  EXPECT_NE(r.result.out.find("找不到库文件 sheet_grow_shim.dll"), std::string::npos) << r.result.out;
  EXPECT_NE(r.result.out.find("不能延伸片体!"), std::string::npos) << r.result.out;
  EXPECT_NE(r.result.out.find("也可按 \"减去镶件\""), std::string::npos) << "what else the user can do\n" << r.result.out;
  EXPECT_NE(r.dump.find("solid body volume=10368.000"), std::string::npos) << r.dump;
  EXPECT_EQ(r.dump.find("sheet body"), std::string::npos) << r.dump;
}

TEST(AutoSinkerBridges, WithTheBuildsBridgesThePocketIsCut) {
  CutRun r = cut_pocket_a(kxtest::build_dir() + "/install");
  ASSERT_EQ(r.result.exit_code, 0) << r.result.out << r.result.err;
  EXPECT_EQ(r.result.out.find("找不到库文件"), std::string::npos) << r.result.out;
  EXPECT_NE(r.dump.find("solid body volume=8212.230"), std::string::npos) << r.dump;
}

}  // namespace
