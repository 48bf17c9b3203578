// Pictures through kxrun: of the electrode the workflow made, of a part
// opened alone, and the refusals that leave no file behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>

#include "kxtest.hpp"
#include "shell_output.hpp"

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

std::string run(const std::string& command) { return kxtest::shell_output(command); }

// The box of the pixels of a 24-bit BMP that differ from its corner pixel
// (the background): x0, y0, x1, y1 from the upper left.
std::array<int, 4> drawn_box(const std::string& file) {
  std::string b = kxtest::read_file(file);
  if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return {0, 0, 0, 0};
  unsigned offset = 0;
  int w = 0, h = 0;
  std::memcpy(&offset, b.data() + 10, 4);
  std::memcpy(&w, b.data() + 18, 4);
  std::memcpy(&h, b.data() + 22, 4);
  size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  auto pixel = [&](int x, int y) { return b.substr(offset + row * static_cast<size_t>(h - 1 - y) + 3 * static_cast<size_t>(x), 3); };
  std::string background = pixel(0, 0);
  std::array<int, 4> box{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixel(x, y) != background)
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  return box;
}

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

TEST(PictureScenario, ThePartIsPicturedFittedAndCentredAndLeftAsItWas) {
  kxtest::TempDir dir;
  kxtest::RunResult r =
      kxtest::run_kxrun({"--part", kSample, "--save", dir.file("same.prt"), "--picture", dir.file("insert.bmp")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::array<int, 4> box = drawn_box(dir.file("insert.bmp"));
  ASSERT_LT(box[0], box[2]);
  // Centred in the 1024 x 768 window, filling 90 % of it one way.
  EXPECT_NEAR((box[0] + box[2]) / 2.0, 512, 4);
  EXPECT_NEAR((box[1] + box[3]) / 2.0, 384, 4);
  EXPECT_GE(std::max((box[2] - box[0]) / 1024.0, (box[3] - box[1]) / 768.0), 0.88);
  // The picture added nothing to the part (not even its standard views).
  auto body = [](const std::string& dump) { return dump.substr(dump.find('\n')); };   // past the part's path
  EXPECT_EQ(body(kxtest::run_kxrun({"--dump", dir.file("same.prt")}).out), body(kxtest::run_kxrun({"--dump", kSample}).out));
}

// Sheets built by a command on parts the tests did not write: the sample
// insert after the workflow made its electrode, and a real model. The PDF
// holds one page of the drawing's size with the values the command measured.
TEST(PictureScenario, SheetsOfAWorkflowElectrodeAndARealModel) {
  kxtest::TempDir dir;
  kxtest::RunResult made = kxtest::run_kxrun(
      {"--commands", kxtest::build_dir() + "/commands", "--part", kSample, "--answers",
       kxtest::source_dir() + "/samples/make-electrode.answers", "--save", dir.file("electrode.prt"),
       "workflow_step_driver"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  struct {
    std::string part;
    const char* pdf;
  } cases[] = {{dir.file("electrode.prt"), "electrode.pdf"},
               {kxtest::source_dir() + "/tests/data/models/screw.step", "screw.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pdf);
    std::string pdf = dir.file(c.pdf);
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/test-commands", "--part", c.part,
                                             "--sheets", pdf, "sheet_probe"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::string info = run("pdfinfo '" + pdf + "' 2>&1");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("1190.55 x 841.89 pts"), std::string::npos) << info;
    std::string text = run("pdftotext '" + pdf + "' - 2>&1");
    EXPECT_NE(text.find("TOP CORNER"), std::string::npos) << text;
    // Each measured value the listing reported is printed on the sheet.
    for (const char* what : {"[listing] length ", "[listing] height "}) {
      size_t at = r.out.find(what);
      ASSERT_NE(at, std::string::npos) << r.out;
      size_t q = r.out.find('"', at);
      std::string value = r.out.substr(q + 1, r.out.find('"', q + 1) - q - 1);
      EXPECT_NE(text.find(value), std::string::npos) << what << value << "\n" << text;
    }
  }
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
