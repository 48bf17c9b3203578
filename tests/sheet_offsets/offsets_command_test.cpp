// The ordinate-offset edition's entry, run through kxrun between two runs
// of the settings probe: what it changes for the run (the WCS turned to
// absolute axes, view updates suppressed, the system display parameter)
// comes back at its end, on Cancel as after a run that made a sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_probe_lines.hpp"

namespace fs = std::filesystem;

namespace {

struct OffsetsCommand : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf, commands;
  void SetUp() override {
    conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    commands = dir.file("commands");
    sheettest::link_commands(commands, {"burn_sheet_offsets", "workflow_step_driver"});
  }
  kxtest::RunResult run(const std::string &answers, const std::vector<std::string> &run_commands) {
    kxtest::write_file(dir.file("answers.txt"), answers);
    std::vector<std::string> args = {"--commands", commands, "--conf", conf, "--part",
                                     kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                     dir.file("answers.txt")};
    args.insert(args.end(), run_commands.begin(), run_commands.end());
    return kxtest::run_kxrun(args);
  }
};

using sheettest::settings_lines;

// The part of a probe line from the view-update switch on, but for the
// grid (the run leaves it off) and the layout and display (the run leaves
// the last sheet shown).
std::string given_back(const std::string &line) {
  size_t a = line.find("view update"), b = line.find(", decimals");
  size_t c = line.find(", wcs");
  return line.substr(a, b - a) + line.substr(c);
}

TEST_F(OffsetsCommand, TheRunGivesBackWcsViewUpdatesAndDisplayParameter) {
  struct Case {
    const char *what;
    std::string answers;
  };
  const std::string electrode = kxtest::read_file(kxtest::source_dir() + "/samples/make-electrode.answers");
  const Case cases[] = {
      {"cancel", electrode + "cancel\n"},
      {"a sheet", electrode + "press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 1\nok\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto r = run(c.answers, {"workflow_step_driver", "sheet_settings_probe:ufusr_turn_wcs", "sheet_settings_probe",
                             "burn_sheet_offsets", "sheet_settings_probe"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    auto lines = settings_lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NE(lines[0].find("wcs (10, 20, 30) X (0, 1, 0)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("view update suppressed 0"), std::string::npos) << lines[0];
    EXPECT_EQ(given_back(lines[0]), given_back(lines[1])) << r.out;
  }
}

}  // namespace
