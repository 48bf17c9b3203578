// The EDM charts through kxrun on the workflow's electrodes
// (tests/data/charts): the one-layer chart's body view pair dimensions the
// electrode's box and body, and a run that measures from the insert's sheet
// datum gives back the WCS and the view-update suppression it found, its
// ordinates measured from the datum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_probe_lines.hpp"

namespace {

struct ChartCommand : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf, commands;
  void SetUp() override {
    namespace fs = std::filesystem;
    conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    commands = dir.file("commands");
    sheettest::link_commands(commands, {"burn_chart_solo", "burn_chart_quintet"});
    fs::create_symlink(kxtest::build_dir() + "/test-commands/sheet_run_scene.so", commands + "/sheet_run_scene.so");
  }
  /* The commands on the chart part, its dump after the run in *dump. */
  kxtest::RunResult run(const char *part, const std::string &answers, const std::vector<std::string> &names,
                        std::string *dump) {
    kxtest::write_file(dir.file("answers.txt"), answers);
    std::vector<std::string> args = {"--commands", commands, "--conf", conf, "--part",
                                     kxtest::source_dir() + "/tests/data/charts/" + part, "--answers",
                                     dir.file("answers.txt"), "--save", dir.file("out.prt")};
    args.insert(args.end(), names.begin(), names.end());
    kxtest::RunResult r = kxtest::run_kxrun(args);
    if (dump) *dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")}).out;
    return r;
  }
};

bool read_triple(const std::string &text, double out[3]) {
  return std::sscanf(text.c_str(), "%lf, %lf, %lf", &out[0], &out[1], &out[2]) == 3;
}

/* The boxes of the solids named E1, in the dump's order. */
std::vector<std::vector<double>> electrode_boxes(const std::string &dump) {
  std::vector<std::vector<double>> out;
  std::regex body(R"(name=E1 layer=\d+ color=\d+\n(?:    attr [^\n]*\n)*    solid body [^\n]*box=\(([^)]*)\)-\(([^)]*)\))");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), body); it != std::sregex_iterator(); ++it) {
    double lo[3], hi[3];
    if (read_triple((*it)[1], lo) && read_triple((*it)[2], hi)) out.push_back({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  }
  return out;
}

/* The values of the linear dimensions on the named views of a sheet. */
std::vector<double> pair_dimensions(const std::string &dump, const std::string &sheet) {
  std::vector<double> out;
  std::regex dim(R"(    (?:horizontal|vertical) dimension value=([-0-9.e]+) text="[^"]*" origin=\([^)]*\) view (?:BOTTOM|ORTHO)@\d+ on )" +
                 sheet + "\n");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), dim); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod((*it)[1]));
  return out;
}

TEST_F(ChartCommand, TheBodyViewPairDimensionsTheElectrodesBoxAndBody) {
  std::string dump;
  auto r = run("chart-seven.prt", "set STR_4 1\nset INT_1 11\nset INT_2 11\nset RADIO_9 1\nok\n", {"burn_chart_solo"},
               &dump);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto boxes = electrode_boxes(dump);
  ASSERT_EQ(boxes.size(), 7u) << dump;
  for (const char *sheet : {"ELEC_SHEET_A01", "ELEC_SHEET_A02"}) {
    SCOPED_TRACE(sheet);
    const auto dims = pair_dimensions(dump, sheet);
    ASSERT_EQ(dims.size(), 6u) << dump;
    // The box across, up and along the burn axis, then the body's.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(dims[k], boxes[0][k], 1e-6) << k;
    // The body is the pocket's 25 x 30 and stands on the base: lower than the box.
    EXPECT_NEAR(dims[3], 25, 1e-6);
    EXPECT_NEAR(dims[4], 30, 1e-6);
    EXPECT_GT(dims[5], 0);
    EXPECT_LT(dims[5], boxes[0][2]);
  }
}

/* The ordinates of a view's margin: their values in the dump's order. */
std::vector<double> ordinates(const std::string &dump, const char *view, char axis) {
  std::vector<double> out;
  std::regex ord(std::string(R"(    ordinate dimension value=([-0-9.e]+) text="[^"]*" origin=\([^)]*\) view )") + view +
                 R"(@\d+ )" + axis + " on ELEC_SHEET_A01\n");
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), ord); it != std::sregex_iterator(); ++it)
    out.push_back(std::stod((*it)[1]));
  return out;
}

TEST_F(ChartCommand, TheSheetDatumIsMeasuredFromAndTheWcsGivenBack) {
  std::string dump;
  auto r = run("chart-twelve.prt", "set STR_4 1\nset INT_1 11\nset INT_2 11\nok\n",
               {"sheet_run_scene:ufusr_chart_datum", "sheet_settings_probe", "burn_chart_quintet", "sheet_settings_probe"},
               &dump);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto lines = sheettest::settings_lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(sheettest::given_back(lines[0]), sheettest::given_back(lines[1])) << r.out;
  EXPECT_NE(lines[1].find("wcs (0, 0, 0) X (1, 0, 0)"), std::string::npos) << lines[1];
  // INSERT_A spans 0..120 x 0..80 x 0..40; from the datum (60, 40, 40) its
  // sides lie 60 and 40 away, its bottom 40 below, and the datum's own
  // ordinate reads 0.
  auto xs = ordinates(dump, "TOP", 'x'), ys = ordinates(dump, "TOP", 'y'), zs = ordinates(dump, "ORTHO", 'x');
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  std::sort(zs.begin(), zs.end());
  EXPECT_EQ(xs, (std::vector<double>{0, 60, 60})) << dump;
  EXPECT_EQ(ys, (std::vector<double>{0, 40, 40})) << dump;
  EXPECT_EQ(zs, (std::vector<double>{0, 40})) << dump;
}

}  // namespace
