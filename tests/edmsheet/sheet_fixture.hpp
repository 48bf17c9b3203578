// A session with a fresh configuration folder whose library catalogues hold
// each key's own name as its text, so a message shows which keys built it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "ui/driver.hpp"

namespace sheettest {

// Builds a catalogue text and wraps it in a fixture that gives each test a session of its own.
// SetUp starts the session on the folder conf owns, then writes the catalogues under lang. Tests
// then run library calls and read what was shown back from the session's transcript, which is
// shared state and grows until it is cleared.
inline std::string key_catalogue(const std::vector<std::string>& keys) {
  std::string out = "# test texts\n";
  for (const std::string& k : keys) out += k + ":" + k + "\n";
  return out;
}

struct SheetTest : ::testing::Test {
  kxtest::TempDir conf;
  tag_t part = NULL_TAG;
  void SetUp() override {
    part = kxtest::fresh_session("t.prt", conf.path);
    std::filesystem::create_directories(conf.path + "/lang");
    std::filesystem::create_directories(conf.path + "/temp");
    std::vector<std::string> func = {"divide_mr_layer_data_char_01", "copy_file_01", "copy_file_02",
                                     "copy_file_03", "copy_file_04", "copy_file_05"};
    // The key pattern changes at ten: 9 gives read_config_value_char_09, 10 gives
    // read_config_value_10, hence two loops.
    for (int i = 1; i <= 9; ++i) func.push_back("read_config_value_char_0" + std::to_string(i));
    for (int i = 10; i <= 15; ++i) func.push_back("read_config_value_" + std::to_string(i));
    kxtest::write_file(conf.path + "/lang/my_func.txt", key_catalogue(func));
    std::vector<std::string> func1;
    for (int i = 1; i <= 9; ++i) func1.push_back("read_config_edm_descr_0" + std::to_string(i));
    kxtest::write_file(conf.path + "/lang/my_func1.txt", key_catalogue(func1));
  }
  // Keeps transcript order, so messages()[0] is the earliest message since the last clear_shown().
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& e : kx::session().transcript.entries())
      if (e.kind == "message") out.push_back(e.text);
    return out;
  }
  std::string listing() const { return kx::session().transcript.text_of("listing"); }
  // Empties the whole transcript, so listing text goes along with the messages.
  void clear_shown() { kx::session().transcript.clear(); }
  std::string conf_file(const std::string& name) const { return conf.path + "/" + name; }
  void answers(const std::string& text) { kx::use_answers_text(text, "answers.txt"); }
};

}  // namespace sheettest
