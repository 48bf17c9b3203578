// The paths template programming calculates on the workflow's electrodes
// E1 and E2 (samples/insert.prt, pockets A and B), for the cases' templates:
// every cutting motion lies in the blank box grown by the tool's radius, no
// path gouges, each path's time is its length over its feeds, and (main
// case) each programme group posted through the set-up's posting call moves
// the machine along its paths, point for point.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cam/toolpath.hpp"
#include "geom_fixtures.hpp"
#include "kxtest.hpp"
#include "path_checks.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"

namespace {

const std::string kCases = "/tests/scenarios/toolpath_template_apply/";

// A configuration folder: the repository's with the case's overlay (its
// two-row tool library, template set and engraving settings).
void make_conf(const std::string &dir, const std::string &case_dir) {
  std::filesystem::copy(kxtest::source_dir() + "/conf", dir, std::filesystem::copy_options::recursive);
  std::filesystem::copy(case_dir + "conf", dir,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // The reader takes a key's first line: the case's values go first.
  std::string cam = kxtest::read_file(dir + "/config_cam.def");
  kxtest::write_file(dir + "/config_cam.def",
                     "path_elec_text_oper_edge_dis: 0.25\npath_elec_text_close_edge_dis: 0.1\n"
                     "path_elec_text_min_value: 0.3\n" + cam);
}

// A point in the frame of origin and matrix rows X, Y, Z.
std::array<double, 3> in_frame(const double p[3], const double origin[3], const double m[9]) {
  double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
  return {m[0] * d[0] + m[1] * d[1] + m[2] * d[2], m[3] * d[0] + m[4] * d[1] + m[5] * d[2],
          m[6] * d[0] + m[7] * d[1] + m[8] * d[2]};
}

// A position as the post writes it: each coordinate printed with the NC's
// 3 decimals and read back.
std::array<double, 3> as_printed(const std::array<double, 3> &p) {
  std::array<double, 3> out;
  for (int k = 0; k < 3; k++) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", p[k]);
    out[k] = std::atof(text);
  }
  return out;
}

// Appends the position as printed unless it prints as the last one: the
// post leaves out a block whose words all repeat, so two points a few
// ten-thousandths apart are one block or two as their rounding falls, not
// as their distance does.
void append_point(std::vector<std::array<double, 3>> *points, const std::array<double, 3> &p) {
  std::array<double, 3> printed = as_printed(p);
  if (!points->empty() && points->back() == printed) return;
  points->push_back(printed);
}

// The positions an NC programme moves to, block by block (words carried
// over from earlier blocks), from the first block that has set all three.
std::vector<std::array<double, 3>> nc_positions(const std::string &text) {
  std::vector<std::array<double, 3>> out;
  std::array<double, 3> at = {0, 0, 0};
  bool known[3] = {false, false, false};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A reference return (G28) goes to the machine's home, no position of
    // the work: the programme's end returns Z home.
    if (line.find("G28") != std::string::npos) continue;
    bool moved = false;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      size_t axis = std::string("XYZ").find(w[0]);
      if (axis == std::string::npos || w.size() < 2) continue;
      at[axis] = std::atof(w.c_str() + 1);
      known[axis] = moved = true;
    }
    if (moved && known[0] && known[1] && known[2]) append_point(&out, at);
  }
  return out;
}

// The operations of a programme group, in its order.
std::vector<tag_t> operations_of(tag_t group) {
  int n = 0;
  tag_t *members = nullptr;
  std::vector<tag_t> out;
  if (UF_NCGROUP_ask_member_list(group, &n, &members) == 0 && members) out.assign(members, members + n);
  if (members) UF_free(members);
  return out;
}

// A case and the operations whose paths it checks (each must have one).
struct PathCase {
  const char *name;
  std::vector<const char *> operations;
  // posts its programme groups E01 and E02 and compares the NC moves
  bool posts = false;
};

class TemplatePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(TemplatePaths, CutsStayInTheBlankNoGougeTimesAreLengthOverFeed) {
  const PathCase &c = GetParam();
  const std::string kCase = kCases + c.name + "/";
  kxtest::TempDir dir;
  make_conf(dir.file("conf"), kxtest::source_dir() + kCase);
  std::string prep = dir.file("prep.prt"), out = dir.file("out.prt");
  auto made = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", dir.file("conf"), "--part", kxtest::source_dir() + "/samples/insert.prt",
                                 "--answers", kxtest::source_dir() + kCase + "prepare.answers", "--save", prep,
                                 "workflow_step_driver", "workflow_step_driver"});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", dir.file("conf"), "--part", prep, "--answers",
                                kxtest::source_dir() + kCase + "answers", "--save", out, "--app", "cam",
                                "toolpath_template_apply"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  kxtest::fresh_session();
  ASSERT_TRUE(kxfix::open_as_display_part(out));

  // The electrodes' union box and the blank around it: 1 across (MCS X and
  // Y lie on absolute X and Y), 0.5 beyond the heads (the MCS Z points down).
  double lo[3], hi[3];
  ASSERT_TRUE(kxtest::union_box_of_bodies_named({"E1", "E2"}, lo, hi));
  const double blank_lo[3] = {lo[0] - 1, lo[1] - 1, lo[2] - 0.5}, blank_hi[3] = {hi[0] + 1, hi[1] + 1, hi[2]};

  int checked = 0;
  for (const char *oper_name : c.operations) {
    SCOPED_TRACE(oper_name);
    tag_t oper = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name(oper_name, &oper), 0);
    ASSERT_NE(oper, NULL_TAG);
    auto path = kx::cam::stored_path(oper);
    ASSERT_TRUE(path);
    ASSERT_FALSE(path->motions.empty());
    EXPECT_FALSE(kx::cam::path_gouges(oper, *path));
    double r = path->tool.diameter / 2;
    for (const kx::cam::Motion &m : path->motions) {
      if (m.kind == kx::cam::MotionKind::Cut || m.kind == kx::cam::MotionKind::Stepover) {
        for (int i = 0; i < 3; i++) {
          EXPECT_GE(m.end[i], blank_lo[i] - r - 1e-6) << "axis " << i;
          EXPECT_LE(m.end[i], blank_hi[i] + r + 1e-6) << "axis " << i;
        }
      }
    }
    double minutes = kxtest::minutes_by_length(*path, oper);
    kx::cam::PathFigures f = kx::cam::path_figures(*path, oper);
    EXPECT_NEAR(f.minutes, minutes, minutes * 0.001);
    checked++;
  }
  EXPECT_EQ(checked, static_cast<int>(c.operations.size()));
  if (!c.posts) return;

  // Each group of operations posted with the install's MILL_3_AXIS: its
  // NC moves are its operations' motions in MCS_KX_0, in order, point for
  // point (a motion that prints as the position before it gives no block).
  tag_t setup = NULL_TAG, mcs = NULL_TAG, csys = NULL_TAG, matrix = NULL_TAG;
  ASSERT_EQ(UF_SETUP_ask_setup(&setup), 0);
  ASSERT_EQ(UF_OBJ_cycle_by_name("MCS_KX_0", &mcs), 0);
  ASSERT_NE(mcs, NULL_TAG);
  ASSERT_EQ(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys), 0);
  double origin[3], m[9];
  ASSERT_EQ(UF_CSYS_ask_csys_info(csys, &matrix, origin), 0);
  ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
  // The engraving tool is not in the case's two-row library, so FIX_TEXT
  // has no cutting data of its own, which the post refuses: it gets a speed
  // and its path again (the same motions).
  tag_t text = NULL_TAG;
  ASSERT_EQ(UF_OBJ_cycle_by_name("FIX_TEXT", &text), 0);
  ASSERT_EQ(UF_PARAM_set_double_value(text, UF_PARAM_SPINDLE_RPM, 15000), 0);
  logical generated = false;
  ASSERT_EQ(UF_PARAM_generate(text, &generated), 0);
  ASSERT_TRUE(generated);
  int posted = 0;
  for (const char *group_name : {"E01", "E02"}) {
    SCOPED_TRACE(group_name);
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name(group_name, &group), 0);
    ASSERT_NE(group, NULL_TAG);
    std::vector<std::array<double, 3>> moves;
    for (tag_t oper : operations_of(group)) {
      auto path = kx::cam::stored_path(oper);
      if (!path) continue;
      append_point(&moves, in_frame(path->start, origin, m));   // the post's positioning at the start
      for (const kx::cam::Motion &mo : path->motions) append_point(&moves, in_frame(mo.end, origin, m));
    }
    ASSERT_FALSE(moves.empty());
    std::string nc = dir.file(std::string(group_name) + ".nc");
    ASSERT_EQ(UF_SETUP_generate_program(setup, group, "MILL_3_AXIS", nc.c_str(), 1), 0);
    std::string nc_text = kxtest::read_file(nc);
    std::vector<std::array<double, 3>> blocks = nc_positions(nc_text);
    ASSERT_EQ(blocks.size(), moves.size()) << nc_text.substr(0, 200);
    for (size_t i = 0; i < moves.size(); i++)
      for (int k = 0; k < 3; k++) ASSERT_NEAR(blocks[i][k], moves[i][k], 0.0011) << "move " << i << " axis " << k;
    posted++;
  }
  EXPECT_EQ(posted, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplatePaths,
    ::testing::Values(PathCase{"main", {"CAV_TOP-R", "CAV_BOT-R", "FACE_ALL-F", "FIX_TEXT"}, true},
                      // the EDM faces' narrow rims beside the heads
                      PathCase{"face-milling", {"FACE_ALL-F", "FACE_EDM-F"}},
                      // per-electrode rows on their own workpieces, the planar
                      // rows (round the base's bottom face, whose chamfered corner
                      // the head stands out over), the line cut and the
                      // template's surfaces
                      PathCase{"generators",
                               {"CAV_FK_TOP-R", "CAV_FK_TOP-R_1", "ZLE_EDM-R", "ZLE_EDM-R_1", "PLA_EDM_TO_BOT-F",
                                "PLA_EDM_TO_BOT-F_1", "PLA_M_E_TO_BOT-F", "PLA_M_E_TO_BOT-F_1",
                                "PLA_TOP_TO_BOT-F-Z-0.2", "PLA_TOP_TO_BOT-F-Z-0.2_1", "PLAN_LINE_TOP-F",
                                "FIX_SEL_SUR-F"}}),
    [](const ::testing::TestParamInfo<PathCase> &param) {
      std::string n = param.param.name;
      for (char &ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

}  // namespace
