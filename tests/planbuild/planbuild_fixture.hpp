// A part with a CAM set-up from TT and the tool template, for the planner's
// construction routines, with helpers to read what the session showed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"

namespace plantest {

const char* const kTT = "D:\\kx_conf\\cam_kx\\TT.prt";
const char* const kTools = "D:\\kx_conf\\temp\\kx_tool_template.prt";

// Tests derive from this fixture. One that overrides SetUp must call this SetUp first, because
// group() and tool() hang objects under the roots found here.
struct CamScene : ::testing::Test {
  tag_t part = NULL_TAG, setup = NULL_TAG, program_root = NULL_TAG, geom_root = NULL_TAG, mct_root = NULL_TAG;
  void SetUp() override {
    part = kxtest::fresh_session();
    // The order matters: the template types are registered before UF_SETUP_create asks for "TT" by
    // name. A failed ASSERT leaves SetUp at once, with the later tags still NULL_TAG.
    ASSERT_EQ(UF_CAM_init_session(), 0);
    ASSERT_EQ(UF_CAM_opt_add_type(kTT), 0);
    ASSERT_EQ(UF_CAM_opt_add_type(kTools), 0);
    ASSERT_EQ(UF_SETUP_create(part, "TT"), 0);
    UF_SETUP_ask_setup(&setup);
    UF_SETUP_ask_program_root(setup, &program_root);
    UF_SETUP_ask_geom_root(setup, &geom_root);
    UF_SETUP_ask_mct_root(setup, &mct_root);
  }
  // The creator is passed in, so one helper serves any call of this signature, such as
  // UF_NCGEOM_create. EXPECT lets the test run on after a failure, with the subtype in the report.
  tag_t group(int (*create)(const char*, const char*, tag_t*), const char* subtype, tag_t parent) {
    tag_t t = NULL_TAG;
    EXPECT_EQ(create("TT", subtype, &t), 0) << subtype;
    EXPECT_EQ(UF_NCGROUP_accept_member(parent, t), 0) << subtype;
    return t;
  }
  tag_t tool(const char* subtype = "D12") {
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CUTTER_create("kx_tool_template", subtype, &t), 0);
    EXPECT_EQ(UF_NCGROUP_accept_member(mct_root, t), 0);
    return t;
  }
  std::string listing() const { return kx::session().transcript.text_of("listing"); }
  std::string outside() const { return kx::session().transcript.text_of("outside"); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& e : kx::session().transcript.entries())
      if (e.kind == "message") out.push_back(e.text);
    return out;
  }
  // Empties the whole transcript, listing and outside text included, so read those first.
  void clear_shown() { kx::session().transcript.clear(); }
  static std::string name_of(tag_t t) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(t, name);
    return name;
  }
  static std::vector<tag_t> members(tag_t g) {
    int n = 0;
    tag_t* list = nullptr;
    EXPECT_EQ(UF_NCGROUP_ask_member_list(g, &n, &list), 0);
    // Copied before UF_free releases the array; no members (n 0, null list) gives an empty vector.
    std::vector<tag_t> out(list, list + n);
    UF_free(list);
    return out;
  }
};

}  // namespace plantest
