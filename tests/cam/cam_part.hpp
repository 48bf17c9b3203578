// A part with a CAM set-up for the CAM module's tests: the set-up from the
// TT template type, the tool template loaded, and a few helpers.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/describe.hpp"

#include "kxtest.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"

namespace {

const char* const kTT = "D:\\kx_conf\\cam_kx\\TT.prt";
const char* const kTools = "D:\\kx_conf\\temp\\kx_tool_template.prt";

// A part with a set-up from TT and the tool template loaded.
struct CamPart {
  tag_t part = NULL_TAG;
  tag_t setup = NULL_TAG;
  tag_t program_root = NULL_TAG, geom_root = NULL_TAG, mct_root = NULL_TAG, mthd_root = NULL_TAG;
  CamPart() {
    part = kxtest::fresh_session();
    EXPECT_EQ(UF_CAM_init_session(), 0);
    EXPECT_EQ(UF_CAM_opt_add_type(kTT), 0);
    EXPECT_EQ(UF_CAM_opt_add_type(kTools), 0);
    EXPECT_EQ(UF_SETUP_create(part, "TT"), 0);
    EXPECT_EQ(UF_SETUP_ask_setup(&setup), 0);
    UF_SETUP_ask_program_root(setup, &program_root);
    UF_SETUP_ask_geom_root(setup, &geom_root);
    UF_SETUP_ask_mct_root(setup, &mct_root);
    UF_SETUP_ask_mthd_root(setup, &mthd_root);
  }
  tag_t make(int (*create)(const char*, const char*, tag_t*), const char* type, const char* subtype, tag_t parent) {
    tag_t t = NULL_TAG;
    EXPECT_EQ(create(type, subtype, &t), 0) << subtype;
    if (parent != NULL_TAG) {
      EXPECT_EQ(UF_NCGROUP_accept_member(parent, t), 0) << subtype;
    }
    return t;
  }
  tag_t method(const char* name) {
    tag_t t = NULL_TAG;
    UF_OBJ_cycle_by_name(name, &t);
    return t;
  }
};

std::vector<tag_t> members(tag_t group) {
  int n = 0;
  tag_t* list = nullptr;
  EXPECT_EQ(UF_NCGROUP_ask_member_list(group, &n, &list), 0);
  std::vector<tag_t> out(list, list + n);
  UF_free(list);
  return out;
}

std::string dump_of(tag_t part) { return kx::dump_part(kx::session().part(part)); }

// A dump without its first line, its tags numbered in the order they
// appear: the same part read into another session compares equal.
std::string renumbered(const std::string& dump) {
  std::string body = dump.substr(dump.find('\n'));
  std::map<std::string, int> seen;
  std::string out;
  for (size_t i = 0; i < body.size();) {
    if (body[i] == '#' && i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1]))) {
      size_t j = i + 1;
      while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j;
      auto it = seen.emplace(body.substr(i, j - i), static_cast<int>(seen.size()) + 1).first;
      out += "#" + std::to_string(it->second);
      i = j;
    } else {
      out += body[i++];
    }
  }
  return out;
}

}  // namespace
