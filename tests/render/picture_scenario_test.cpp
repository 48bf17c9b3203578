// Pictures through kxrun: of the electrode the workflow made, of a part
// opened alone, and the refusals that leave no file behind.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "kxtest.hpp"

namespace {

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Width and height from a PNG's header chunk (big-endian).
std::pair<int, int> png_size(const std::string& file) {
  std::string png = kxtest::read_file(file);
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t i) {
    return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
           (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
  };
  return {be32(16), be32(20)};
}

const std::string kSample = kxtest::source_dir() + "/samples/insert.prt";

TEST(PictureScenario, TheElectrodeTheWorkflowMadeIsPictured) {
  kxtest::TempDir dir;
  kxtest::RunResult r = kxtest::run_kxrun(
      {"--commands", kxtest::build_dir() + "/commands", "--part", kSample, "--answers",
       kxtest::source_dir() + "/samples/make-electrode.answers", "--save", dir.file("result.prt"), "--picture",
       dir.file("result.png"), "workflow_step_driver"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(png_size(dir.file("result.png")), std::make_pair(1024, 768));
  EXPECT_NE(r.out.find("[wrote] " + dir.file("result.png")), std::string::npos) << r.out;

  // The saved part opened alone, with no command: the same picture.
  for (const char* name : {"alone.png", "alone.svg", "alone.pdf"}) {
    kxtest::RunResult again = kxtest::run_kxrun({"--part", dir.file("result.prt"), "--picture", dir.file(name)});
    ASSERT_EQ(again.exit_code, 0) << name << again.err;
    ASSERT_TRUE(exists(dir.file(name))) << name;
  }
  EXPECT_EQ(kxtest::read_file(dir.file("alone.png")), kxtest::read_file(dir.file("result.png")));
  EXPECT_EQ(kxtest::read_file(dir.file("alone.pdf")).rfind("%PDF-", 0), 0u);
}

TEST(PictureScenario, BadTargetsAreRefusedAndLeaveNoFile) {
  kxtest::TempDir dir;
  struct {
    const char* option;
    std::string file;
    const char* says;
  } cases[] = {
      {"--picture", dir.file("pic.xyz"), "unknown picture format"},
      {"--picture", dir.file("no-folder/pic.png"), "folder does not exist"},
      {"--sheets", dir.file("sheets.png"), "sheets are written as PDF"},
      {"--sheets", dir.file("sheets.pdf"), "has no drawing"},
  };
  for (const auto& c : cases) {
    kxtest::RunResult r = kxtest::run_kxrun({"--part", kSample, c.option, c.file});
    EXPECT_EQ(r.exit_code, 3) << c.file;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(exists(c.file)) << c.file;
  }
}

}  // namespace
