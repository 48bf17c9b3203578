// The runner milling on a plate with a half-round runner, checked on the
// saved part: the guide curve at the runner's bottom, the operation's
// boundary plane and floor plane, and its path along the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "cam/toolpath.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_part.h"

using kx::cam::Motion;
using kx::cam::MotionKind;

namespace {

// One kxrun run builds the scene, a second drives the guide command on it with scripted answers,
// and what that run saved is then reopened and judged. The tags belong to the part reopened from
// out.prt. Curve and operation stay NULL_TAG when nothing was found, so the test asserts each
// before using it. The remaining checks hold different results to the same two heights: curve and
// floor plane at Z 17, boundary plane at Z 20, and the cuts between them.
struct Made {
  tag_t part = NULL_TAG, curve = NULL_TAG, oper = NULL_TAG;
};

// Only EXPECT works here, because a gtest ASSERT needs a function returning void. A failed run
// therefore carries on to the end, and the caller has to check the tags.
Made run_runner(const kxtest::TempDir &dir, const std::string &answers) {
  Made m;
  auto scene = kxtest::run_kxrun({"--new", "scene.prt", "--save", dir.file("in.prt"), "runner_scene"});
  EXPECT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  kxtest::write_file(dir.file("answers.txt"), answers);
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--app", "cam", "--part",
                                dir.file("in.prt"), "--answers", dir.file("answers.txt"), "--save", dir.file("out.prt"),
                                "runner_cut_guides"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  m.part = kxtest::open_in_fresh_session(dir.file("out.prt"));
  EXPECT_NE(m.part, NULL_TAG);
  for (tag_t o = UF_OBJ_cycle_objs_in_part(m.part, UF_spline_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(m.part, UF_spline_type, o))
    m.curve = o;
  // A line counts only when no spline was found. This loop stops at its first hit, while the
  // spline loop runs through and keeps the last one.
  for (tag_t o = UF_OBJ_cycle_objs_in_part(m.part, UF_line_type, NULL_TAG); o != NULL_TAG && m.curve == NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(m.part, UF_line_type, o))
    m.curve = o;
  UF_OBJ_cycle_by_name_and_type(m.part, "LD_LINE", 100, FALSE, &m.oper);
  return m;
}

TEST(RunnerGuides, TheOperationMillsAlongTheRunnersBottomFromItsPlaneDown) {
  kxtest::TempDir dir;
  Made m = run_runner(dir, "cancel\npress BLO_1 0\npick name=RUNNER\npress BLO_8 1\ncancel\n");
  ASSERT_NE(m.curve, NULL_TAG);
  double box[6];
  ASSERT_EQ(UF_MODL_ask_bounding_box(m.curve, box), 0);
  EXPECT_NEAR(box[1], 20, 1e-3) << "at the runner's middle";
  EXPECT_NEAR(box[4], 20, 1e-3);
  EXPECT_NEAR(box[2], 17, 1e-3) << "at its bottom";
  EXPECT_NEAR(box[5], 17, 1e-3);
  ASSERT_NE(m.oper, NULL_TAG);
  int count = 0;
  tag_t *bounds = nullptr;
  ASSERT_EQ(UF_CAMBND_ask_boundaries(m.oper, UF_CAM_part, &count, &bounds), 0);
  ASSERT_EQ(count, 1);
  double origin[3], matrix[9];
  ASSERT_EQ(UF_CAMBND_ask_boundary_plane(bounds[0], origin, matrix), 0);
  UF_free(bounds);
  EXPECT_NEAR(origin[2], 20, 1e-6) << "the runner's radius 3 above the curve";
  tag_t floor = NULL_TAG;
  ASSERT_EQ(UF_PARAM_ask_tag_value(m.oper, UF_PARAM_FLOOR_PLANE, &floor), 0);
  double at[3];
  ASSERT_TRUE(kx::cam::xform_origin(floor, at));
  EXPECT_NEAR(at[2], 17, 1e-6) << "the floor plane at the curve";
  std::shared_ptr<kx::cam::ToolPath> path = kx::cam::generate_path(m.oper);
  ASSERT_TRUE(path);
  double low = 1e9, high = -1e9;
  int cuts = 0;
  for (const Motion &c : path->motions) {
    // Other motions may leave the curve, so only cuts are held to Y 20 and to the height range.
    if (c.kind != MotionKind::Cut) continue;
    ++cuts;
    EXPECT_NEAR(c.end[1], 20, 1e-3) << "along the curve";
    low = std::fmin(low, c.end[2]);
    high = std::fmax(high, c.end[2]);
  }
  // With no cuts, high would still be -1e9 and pass the upper limit below, so the count is checked
  // as well.
  EXPECT_GT(cuts, 1);
  EXPECT_NEAR(low, 17, 1e-3);
  EXPECT_LE(high, 20 + 1e-6);
}

}  // namespace
