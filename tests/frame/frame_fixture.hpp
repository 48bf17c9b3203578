// A session whose configuration folder is a fresh temporary folder, with a
// library catalogue of short ASCII texts so that the frame's messages can be
// compared exactly, and helpers to read what the session showed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "uf_object_types.h"

namespace frametest {

// Texts of the library catalogue used by the tests: the key's own name
// without its colon, so a message shows which keys built it.
inline std::string test_catalogue() {
  static const char* const keys[] = {
      "read_config_value_01", "read_config_value_02", "read_config_value_03", "read_config_value_04",
      "read_config_value_05", "read_config_value_06", "read_config_value_07", "read_config_value_08",
      "read_config_value_09", "read_config_value_10", "read_config_value_11",
      "read_config_value_12", "read_config_value_13", "read_config_value_14", "read_config_value_15",
      "read_config_value_16", "read_config_value_17", "read_config_value_18", "read_config_value_char_01", "read_config_value_char_02",
      "read_config_value_char_03", "read_config_value_char_04", "read_config_value_char_05",
      "read_config_value_char_06", "read_config_value_char_07", "read_config_value_char_08",
      "read_config_value_char_09", "restrict_nx_versio_01", "restrict_nx_versio_02", "MY_check_apple_ug_ve_01",
      "MY_check_apple_ug_ve_02", "MY_check_apple_ug_ve_03", "read_obj_string_att_01", "read_obj_string_att_02",
      "delete_obj_string_att_01", "delete_obj_string_att_02", "set_obj_int_attr_01", "set_obj_int_attr_02",
      "read_obj_int_att_01", "read_obj_int_att_02", "delete_obj_int_att_01", "delete_obj_int_att_02",
      "set_obj_string_att_01", "set_obj_string_att_02", "abs_to_wcsr_01", "get_wcs_math_csys_dat_01",
      "MY_select_screen_view_soli_01", "create_box_01", "create_box_02"};
  std::string out = "# test texts\n";
  for (const char* k : keys) out += std::string(k) + ":" + k + "\n";
  return out;
}

struct FrameTest : ::testing::Test {
  kxtest::TempDir conf;
  tag_t part = NULL_TAG;
  void SetUp() override {
    part = kxtest::fresh_session("t.prt", conf.path);
    std::filesystem::create_directories(conf.path + "/lang");
    std::filesystem::create_directories(conf.path + "/temp");
    kxtest::write_file(conf.path + "/lang/my_func.txt", test_catalogue());
  }
  // Message boxes shown so far (UTF-8).
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& e : kx::session().transcript.entries())
      if (e.kind == "message") out.push_back(e.text);
    return out;
  }
  std::string listing() const { return kx::session().transcript.text_of("listing"); }
  void clear_shown() { kx::session().transcript.clear(); }
  std::string conf_file(const std::string& name) const { return conf.path + "/" + name; }
  tag_t add_object(int type = UF_point_type) {
    kx::Object o;
    o.type = type;
    return kx::session().add(kx::session().require_work_part(), o);
  }
};

}  // namespace frametest
