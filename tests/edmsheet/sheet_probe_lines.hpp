// For the tests that run a sheet command through kxrun between two runs of
// the settings probe (commands/sheet_settings_probe.cpp): a folder of the
// commands with the probe, and the lines the probe writes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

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

}  // namespace sheettest
