// Without the outside sheet-growing library the sheet cannot reach through
// the blank: the listing names the missing library and says that the
// electrode was made by subtracting the insert from the blank instead, and
// the electrode is the blank less the insert, by the test's own boolean;
// with the library, the same run cuts the electrode with the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"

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
  std::string saved;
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
  r.saved = kxtest::read_file(dir.file("out.prt"));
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
  EXPECT_NE(r.result.out.find("片体不能越过它的开放边延伸 5, 已改为从毛坯中减去镶件"), std::string::npos) << r.result.out;
  EXPECT_EQ(r.dump.find("sheet body"), std::string::npos) << r.dump;
  // The electrode is the blank (its box) less the insert.
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("out.prt"), r.saved);
  ASSERT_TRUE(kxfix::open_as_display_part(dir.file("out.prt")));
  std::vector<tag_t> solids = kxfix::solid_bodies_of_display_part();
  ASSERT_EQ(solids.size(), 2u) << "the insert and the electrode";
  tag_t insert = solids[0], electrode = solids[1];
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(electrode, box), 0);
  tag_t blank = kxfix::block(box[0], box[1], box[2], box[3] - box[0], box[4] - box[1], box[5] - box[2]);
  double expected = kxfix::volume_of(blank) - kxfix::common_volume(blank, insert);
  EXPECT_NEAR(kxfix::volume_of(electrode), expected, 0.01) << "mm3";
  EXPECT_LT(kxfix::common_volume(electrode, insert), 0.01) << "mm3 of the electrode in the steel";
}

TEST(AutoSinkerBridges, WithTheBuildsBridgesThePocketIsCut) {
  CutRun r = cut_pocket_a(kxtest::build_dir() + "/install");
  ASSERT_EQ(r.result.exit_code, 0) << r.result.out << r.result.err;
  EXPECT_EQ(r.result.out.find("找不到库文件"), std::string::npos) << r.result.out;
  EXPECT_NE(r.dump.find("solid body volume=8212.230"), std::string::npos) << r.dump;
}

}  // namespace
