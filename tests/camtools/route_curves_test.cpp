// The path-to-curves conversion against the stored path it draws: E1-R01
// of the programmed workflow scene turned into curves on layer 50, their
// count and summed length equal to a sum made here over the path's motions
// (moves of 0.001 mm or less are not drawn) within 0.1 %.
#include <gtest/gtest.h>

#include <cmath>

#include "kx_path.h"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

namespace {

double distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The angle from `from` to `to` about the centre, counter-clockwise seen
// from the tip of the axis; ends that meet make a whole turn.
double arc_angle(const KX_PATH_motion_t& m, const double from[3]) {
  double u[3], v[3], n[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = from[i] - m.centre[i];
    v[i] = m.end[i] - m.centre[i];
  }
  const double* a = m.arc_axis;
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
  double angle = std::atan2(n[0] * a[0] + n[1] * a[1] + n[2] * a[2], u[0] * v[0] + u[1] * v[1] + u[2] * v[2]);
  if (angle <= 1e-9) angle += 2 * M_PI;
  return angle;
}

struct Sum {
  int count = 0;
  double length = 0;
};

Sum path_sum(tag_t oper) {
  Sum s;
  int n = 0;
  double at[3];
  EXPECT_EQ(KX_PATH_ask_motion_count(oper, &n), 0);
  EXPECT_EQ(KX_PATH_ask_start(oper, at), 0);
  for (int i = 0; i < n; ++i) {
    KX_PATH_motion_t m;
    EXPECT_EQ(KX_PATH_ask_motion(oper, i, &m), 0);
    EXPECT_NE(m.kind, KX_PATH_cycle) << "the scene's path has no cycles";
    double length = m.arc ? m.radius * arc_angle(m, at) : distance(at, m.end);
    if (length > 0.001) {
      ++s.count;
      s.length += length;
    }
    for (int k = 0; k < 3; ++k) at[k] = m.end[k];
  }
  return s;
}

Sum curve_sum(int layer) {
  Sum s;
  for (tag_t o = NULL_TAG; UF_LAYER_cycle_by_layer(layer, &o) == 0 && o != NULL_TAG;) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    if (type == UF_line_type) {
      UF_CURVE_line_t line;
      EXPECT_EQ(UF_CURVE_ask_line_data(o, &line), 0);
      s.length += distance(line.start_point, line.end_point);
    } else if (type == UF_circle_type) {
      UF_CURVE_arc_t arc;
      EXPECT_EQ(UF_CURVE_ask_arc_data(o, &arc), 0);
      s.length += arc.radius * (arc.end_angle - arc.start_angle);
    } else {
      continue;
    }
    ++s.count;
  }
  return s;
}

}  // namespace

TEST(RouteCurves, CountAndLengthMatchTheStoredPath) {
  kxtest::TempDir dir;
  auto scene = kxtest::run_kxrun({"--save", dir.file("scene.prt"), "workflow_scene"});
  ASSERT_EQ(scene.exit_code, 0) << scene.out << scene.err;
  auto programme = kxtest::run_kxrun({"--part", dir.file("scene.prt"), "--save", dir.file("prog.prt"), "--app", "cam",
                                      "cam_setup_scene", "cam_group_scene", "cam_group_scene:ufusr_generate"});
  ASSERT_EQ(programme.exit_code, 0) << programme.out << programme.err;
  kxtest::write_file(dir.file("answers.txt"),
                     "pick name=E1-R01\nset RADIO_0 1\nset INT_1 50\nset CTOL_3 6\nset CTOL_5 186\nok\ncancel\n");
  auto run = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", dir.file("prog.prt"),
                                "--answers", dir.file("answers.txt"), "--save", dir.file("out.prt"), "--app", "cam",
                                "route_to_wireframe"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  ASSERT_NE(kxtest::open_in_fresh_session(dir.file("out.prt")), NULL_TAG);
  // the group E1-R01 holds this one operation
  tag_t oper = NULL_TAG;
  int motions = 0;
  while (UF_OBJ_cycle_by_name("E1_R01_CAVITY", &oper) == 0 && oper != NULL_TAG &&
         KX_PATH_ask_motion_count(oper, &motions) != 0) {
  }
  ASSERT_NE(oper, NULL_TAG);
  Sum path = path_sum(oper), curves = curve_sum(50);
  ASSERT_GT(path.count, 10);
  EXPECT_EQ(curves.count, path.count);
  EXPECT_NEAR(curves.length, path.length, 0.001 * path.length) << "path " << path.length << " curves " << curves.length;
}
