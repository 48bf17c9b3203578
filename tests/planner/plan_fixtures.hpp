// Small solids for the planner's face analysis: plates with bosses and
// pockets, a filleted boss, and the faces found on them by where they face.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kxtest.hpp"
#include "planlib.h"
#include "uf_defs.h"

namespace planfix {

// A session whose configuration folder is a writable copy of conf/.
struct ConfCopy {
  kxtest::TempDir dir;
  std::string conf;
  ConfCopy() {
    conf = dir.file("conf");
    std::string cmd = "cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    kxtest::fresh_session("plan.prt", conf);
  }
  std::string path(const std::string& rel) const { return conf + "/" + rel; }
  void write(const std::string& rel, const std::string& utf8) const { kxtest::write_file(path(rel), kxtest::gbk(utf8)); }
};

// A 40 x 40 x 10 plate from the origin with cylindrical bosses standing on
// its top (diameter, height 5) at the centres given.
struct Boss {
  double x, y, diameter;
};
tag_t plate_with_bosses(const std::vector<Boss>& bosses, double height = 5);
// The plate with a cylindrical pocket of diameter 10 and depth 5 at (20, 20).
tag_t plate_with_pocket();
// A blend of the given radius on the circular edge where the plate's top
// meets the first boss; NULL_TAG when the host refuses it.
tag_t blend_boss_root(tag_t body, double radius);

// The faces of a body by type; the face of a type whose centre normal is
// (nx, ny, nz) and lies highest along it.
std::vector<tag_t> faces_of_type(tag_t body, int type);
tag_t plane_facing(tag_t body, double nx, double ny, double nz);
// The edges the two faces share.
std::vector<tag_t> shared_edges(tag_t f1, tag_t f2);

// A whole-solid record of the body (every edge and face analysed).
elec_cam_data whole_solid_record(tag_t body);

}  // namespace planfix
