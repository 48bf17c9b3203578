// For the tests that run a sheet command through kxrun between two runs of
// the settings probe (commands/sheet_settings_probe.cpp): a folder of the
// commands with the probe, and the lines the probe writes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kxtest.hpp"

namespace sheettest {

// Makes folder hold the named commands of the build and the settings probe.
inline void link_commands(const std::string &folder, std::initializer_list<const char *> names) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  for (const char *c : names)
    fs::create_symlink(kxtest::build_dir() + "/commands/" + c + ".so", folder + "/" + c + ".so");
  fs::create_symlink(kxtest::build_dir() + "/test-commands/sheet_settings_probe.so", folder + "/sheet_settings_probe.so");
}

// The probe's "settings: ..." lines of a transcript, in order.
inline std::vector<std::string> settings_lines(const std::string &transcript) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = transcript.find("settings: ", at)) != std::string::npos) {
    size_t end = transcript.find('\n', at);
    out.push_back(transcript.substr(at, end - at));
    at = end;
  }
  return out;
}

// A test's fresh configuration and command folder (the named commands and
// the settings probe), and runs of kxrun on the sample insert with them.
struct ProbeRuns {
  kxtest::TempDir dir;
  std::string conf, commands;
  void prepare(std::initializer_list<const char *> names) {
    conf = dir.file("conf");
    std::filesystem::copy(kxtest::source_dir() + "/conf", conf, std::filesystem::copy_options::recursive);
    commands = dir.file("commands");
    link_commands(commands, names);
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

// The part of a probe line from the view-update switch on, but for the
// grid (the run leaves it off) and the layout and display (the run leaves
// the last sheet shown): what an edition's entry gives back.
inline std::string given_back(const std::string &line) {
  size_t a = line.find("view update"), b = line.find(", decimals");
  size_t c = line.find(", wcs");
  return line.substr(a, b - a) + line.substr(c);
}

// An edition's entry between two runs of the settings probe, after the
// workflow made E1 and the probe turned the WCS a quarter about Z at
// (10, 20, 30): what the probe shows after the run is what it showed
// before, on Cancel and after a sheet (which the entry makes in that WCS).
inline void expect_entry_gives_back(ProbeRuns &runs, const char *command) {
  struct Case {
    const char *what;
    std::string answers;
    bool sheet_made;
  };
  const std::string electrode = kxtest::read_file(kxtest::source_dir() + "/samples/make-electrode.answers");
  const Case cases[] = {
      {"cancel", electrode + "cancel\n", false},
      {"a sheet", electrode + "press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 1\nok\n", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto r = runs.run(c.answers, {"workflow_step_driver", "sheet_settings_probe:ufusr_turn_wcs",
                                  "sheet_settings_probe", command, "sheet_settings_probe"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    auto lines = settings_lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NE(lines[0].find("wcs (10, 20, 30) X (0, 1, 0)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("view update suppressed 0"), std::string::npos) << lines[0];
    EXPECT_EQ(given_back(lines[0]), given_back(lines[1])) << r.out;
    EXPECT_EQ(r.out.find("EDM放电图已生成完毕!") != std::string::npos, c.sheet_made) << r.out;
  }
}

}  // namespace sheettest
