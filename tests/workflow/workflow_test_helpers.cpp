/*
 * Builds test fixtures through the host's UF calls. EXPECT_EQ records a failed call without
 * leaving the helper, so the test goes on with whatever value is returned. Face lookup chains
 * three helpers: face_at walks faces_of and measures each face with box_of.
 */
#include "workflow_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "kxtest.hpp"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace wftest {

tag_t make_block(const Box& b) {
  char sizes[3][32];
  char* edges[3];
  for (int i = 0; i < 3; ++i) {
    // The block call takes edge lengths as text, not a far corner: min 10 and max 35 give
    // "25.000000".
    std::snprintf(sizes[i], sizeof sizes[i], "%f", b.max[i] - b.min[i]);
    edges[i] = sizes[i];
  }
  double corner[3] = {b.min[0], b.min[1], b.min[2]};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
  EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
  return body;
}

std::vector<tag_t> faces_of(tag_t body) {
  uf_list_p_t list = nullptr;
  int count = 0;
  std::vector<tag_t> faces;
  // A failed query yields an empty vector, which face_at turns into NULL_TAG.
  if (UF_MODL_ask_body_faces(body, &list) != 0) return faces;
  UF_MODL_ask_list_count(list, &count);
  for (int i = 0; i < count; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(list, i, &f);
    faces.push_back(f);
  }
  UF_MODL_delete_list(&list);
  return faces;
}

Box box_of(tag_t object) {
  double b[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(UF_MODL_ask_bounding_box(object, b), 0);
  return Box{{b[0], b[1], b[2]}, {b[3], b[4], b[5]}};
}

tag_t face_at(tag_t body, int axis, double level) {
  for (tag_t f : faces_of(body)) {
    Box b = box_of(f);
    // Both extremes must lie on the level: on a block from z 0 to 10, a side face has minimum 0
    // but maximum 10, so level 0 skips it.
    if (std::fabs(b.min[axis] - level) < 1e-6 && std::fabs(b.max[axis] - level) < 1e-6) return f;
  }
  return NULL_TAG;
}

tag_t named(const char* name) {
  // NULL_TAG starts the cycle at the first match.
  tag_t o = NULL_TAG;
  UF_OBJ_cycle_by_name(name, &o);
  return o;
}

std::string make_conf(const std::string& dir, const std::string& order_line) {
  std::string conf = dir + "/conf";
  // Without an overwrite option the copy throws if a file already exists there, so each call needs
  // a fresh dir.
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  std::string def = kxtest::read_file(conf + "/config.def");
  size_t at = def.find("workflow_step_driver:");
  size_t end = def.find('\n', at);
  // The newline stays outside the replaced range, so order_line must not bring its own.
  def.replace(at, end - at, order_line);
  kxtest::write_file(conf + "/config.def", def);
  return conf;
}

tag_t open_part(const std::string& path) {
  kxtest::fresh_session("probe.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
  UF_PART_free_load_status(&status);
  UF_PART_set_display_part(part);
  return part;
}

}  // namespace wftest
