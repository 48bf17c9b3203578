// The planner's shipped copper scheme on an electrode cut from a real
// product's cavity (a link rod's lower half on its base: drafted cones, a
// splined web and the fillets between them). Its roughing is judged by the
// path check's own sweep of the tool against the electrode meshed by the
// kernel, with the stocks and spark gap the path check reads from the
// part (no code shared with the generators), and by the blocks it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "core/describe.hpp"
#include "core/session.hpp"
#include "freeform_electrodes.hpp"
#include "kxtest.hpp"
#include "part_scene.hpp"
#include "path_checks.hpp"
#include "planner_programme.hpp"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"

namespace {

// A point in the path's machine frame (the NC's coordinates).
ncv::Vec in_frame(const kx::cam::ToolPath& p, const double* a) {
  double d[3] = {a[0] - p.mcs_origin[0], a[1] - p.mcs_origin[1], a[2] - p.mcs_origin[2]};
  const double* m = p.mcs_matrix;
  return {m[0] * d[0] + m[1] * d[1] + m[2] * d[2], m[3] * d[0] + m[4] * d[1] + m[5] * d[2],
          m[6] * d[0] + m[7] * d[1] + m[8] * d[2]};
}

// The path as the machine moves: feeds and rapids between the tip
// positions, arcs cut into chords within 0.0005 mm of them.
ncv::NcProgram as_moved(const kx::cam::ToolPath& path, const std::string& name) {
  ncv::NcProgram prog;
  prog.operations.push_back({name, "", 1});
  ncv::Vec from = in_frame(path, path.start);
  for (const kx::cam::Motion& m : path.motions) {
    ncv::MoveKind kind = m.kind == kx::cam::MotionKind::Rapid ? ncv::MoveKind::rapid : ncv::MoveKind::feed;
    std::vector<ncv::Vec> points;
    if (m.arc) {
      // In the plane square to the arc's axis (the frame's Z here).
      ncv::Vec c = in_frame(path, m.centre), a = from, b = in_frame(path, m.end);
      double a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(b.y - c.y, b.x - c.x), r = std::hypot(a.x - c.x, a.y - c.y);
      double turn = m.arc_axis[0] * path.mcs_matrix[6] + m.arc_axis[1] * path.mcs_matrix[7] + m.arc_axis[2] * path.mcs_matrix[8];
      double sweep = turn >= 0 ? a1 - a0 : a0 - a1;
      while (sweep <= 1e-12) sweep += 2 * M_PI;
      double step = 2 * std::acos(std::max(0.0, 1 - 0.0005 / std::max(r, 1e-3)));
      int n = std::max(1, static_cast<int>(std::ceil(sweep / std::max(step, 1e-4))));
      for (int i = 1; i <= n; ++i) {
        double t = a0 + (turn >= 0 ? 1 : -1) * sweep * i / n;
        points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t), a.z + (b.z - a.z) * i / n});
      }
    } else {
      points.push_back(in_frame(path, m.end));
    }
    for (const ncv::Vec& q : points) {
      prog.moves.push_back({kind, from, q, static_cast<int>(prog.moves.size()) + 1, 0});
      from = q;
    }
  }
  return prog;
}

// The roughing operations of the build with their paths.
std::vector<tag_t> roughings(const std::vector<tag_t>& operations) {
  std::vector<tag_t> out;
  for (tag_t op : operations) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(op, &type, &subtype);
    const kx::cam::CamPayload* p = kx::cam::find_cam(op);
    if (subtype == UF_mach_cavity_mill_subtype && p && p->path) out.push_back(op);
  }
  return out;
}

// The electrode's roughings of the copper scheme, each judged by the path
// check's sweep, its depth and its blocks.
void judge_roughings(tag_t body) {
  std::vector<elec_cam_data> list = planprog::analysed({body});
  planprog::Built built = planprog::build_programme(list, planprog::copper_rows(), true);
  planprog::free_analysed(list);
  ASSERT_TRUE(built.built);
  std::vector<tag_t> rough = roughings(built.operations);
  ASSERT_FALSE(rough.empty());
  for (tag_t op : rough) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(op, name);
    SCOPED_TRACE(name);
    const kx::cam::ToolPath& path = *kx::cam::find_cam(op)->path;
    // The operation's intent (stocks, the spark gap its class is cut
    // under) read from the part's description as the path check reads a
    // saved part, the tool from the name the post writes.
    tag_t tool = NULL_TAG;
    ASSERT_EQ(UF_OPER_ask_cutter_group(op, &tool), 0);
    char tool_name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(tool, tool_name);
    ncv::Tool cutter;
    ASSERT_TRUE(ncv::tool_from_name(tool_name, cutter)) << tool_name;
    ncv::OperationSetup setup;
    std::string error;
    ASSERT_TRUE(ncv::operation_setup(ncv::read_description(kx::dump_part(kx::session().require_work_part())), name,
                                     setup, error))
        << error;
    ncv::Scene scene;
    ASSERT_TRUE(ncv::build_scene(setup, 0.005, scene, setup.intent, error)) << error;
    ncv::NcProgram prog = as_moved(path, name);
    for (const ncv::Finding& f : ncv::verify_operation(prog, 0, cutter, scene, setup.intent))
      ADD_FAILURE() << tool_name << " " << f.kind << " " << f.body << " " << f.value << " at (" << f.at.x << ", " << f.at.y << ", " << f.at.z
                    << ")";
    // Every straight block earns its place (none stands within a tenth of
    // the tolerance of its neighbours' chord while they are short), and the
    // whole stays in the thousands: levels half a millimetre apart down
    // 22 mm, each a few rings round the head.
    // The spark gap moves the path toward the part, never under the
    // electrode: the deepest feed motion stands on the electrode's floor
    // (the base's underside, the lowest vertex of its mesh in the NC frame),
    // neither the gap below it, in the holder, nor above it, the base's
    // foot left standing.
    double floor = 1e9, deepest = 1e9;
    for (const ncv::Triangle& t : scene.mesh.triangles)
      if (scene.mesh.faces[t.face].body == "part")
        for (const ncv::Vec& v : t.v) floor = std::min(floor, v.z);
    for (const ncv::Move& m : prog.moves)
      if (m.kind == ncv::MoveKind::feed) deepest = std::min(deepest, m.to.z);
    EXPECT_NEAR(deepest, floor, 1e-3);
    auto [straight, needless] = kxtest::needless_straight_cuts(path, 0.005);
    EXPECT_EQ(needless, 0u) << "of " << straight << " straight cuts";
    EXPECT_LT(path.motions.size(), 20000u);
  }
}

TEST(FreeformProgramme, TheLinkRodRoughingKeepsItsStockInBlocksNoFinerThanItsTolerance) {
  kxtest::fresh_session();
  judge_roughings(kxfix::link_rod_electrode(0, 0));
}

}  // namespace
