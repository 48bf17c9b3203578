// Times the CAM output of one operation whose stored path holds many
// motions: a zig-zag of cuts with arcs at the turns, rapids between
// levels and a run of peck cycles, written as CLSF_STANDARD and posted
// with FANUC_3X. Each must take under a second for 100,000 motions on
// one core: the program ends with status 1 when one does not.
//
//   post_bench [MOTIONS]      default: 100000
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_steps.hpp"
#include "cam/toolpath.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_obj.h"
#include "uf_part.h"

namespace {

using Clock = std::chrono::steady_clock;
using kx::cam::Motion;
using kx::cam::MotionKind;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void check(int rc, const char* call) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s failed: %d\n", call, rc);
  std::exit(2);
}

Motion motion(MotionKind kind, double x, double y, double z, double feed) {
  Motion m;
  m.kind = kind;
  m.end[0] = x, m.end[1] = y, m.end[2] = z;
  m.feed = feed;
  return m;
}

// A path of about `count` motions: passes of 20 cuts of 1 mm ending in a
// half-turn arc, a level of 50 passes, a rapid up and over to the next
// level; every tenth level a row of peck cycles.
std::shared_ptr<kx::cam::ToolPath> long_path(long count) {
  auto p = std::make_shared<kx::cam::ToolPath>();
  p->tool.name = "D10";
  p->tool.tool_number = 1;
  p->spindle_rpm = 8000;
  p->rapid_feed = 5000;
  p->start[2] = 50;
  double y = 0, z = 0;
  int level = 0;
  while (static_cast<long>(p->motions.size()) < count) {
    p->motions.push_back(motion(MotionKind::Rapid, 0, 0, 50, 0));
    p->motions.push_back(motion(MotionKind::Engage, 0, 0, z, 500));
    y = 0;
    for (int pass = 0; pass < 50; ++pass) {
      double dir = pass % 2 ? -1 : 1, x0 = pass % 2 ? 20 : 0;
      for (int i = 1; i <= 20; ++i) p->motions.push_back(motion(MotionKind::Cut, x0 + dir * i, y, z, 1500));
      Motion turn = motion(MotionKind::Stepover, x0 + dir * 20, y + 2, z, 1500);
      turn.arc = true;
      turn.centre[0] = x0 + dir * 20, turn.centre[1] = y + 1, turn.centre[2] = z;
      turn.arc_axis[2] = dir;
      turn.radius = 1;
      p->motions.push_back(turn);
      y += 2;
    }
    p->motions.push_back(motion(MotionKind::Retract, 0, y, z + 5, 3000));
    if (++level % 10 == 0) {
      p->motions.push_back(motion(MotionKind::Rapid, 0, 0, 30, 0));
      for (int h = 0; h < 20; ++h) {
        Motion c = motion(MotionKind::Cycle, h * 3.0, 0, 10, 100);
        c.cycle = kx::cam::kCyclePeck;
        c.cycle_depth = 12, c.cycle_clearance = 3, c.cycle_step = 2;
        p->motions.push_back(c);
      }
    }
    z -= 0.5;
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 100000;
  kx::Session& s = kx::session();
  s.config.conf_dir = KX_SOURCE_DIR "/conf";
  s.config.install_dir = KX_BUILD_DIR "/install";
  UF_initialize();
  check(UF_CAM_init_session(), "UF_CAM_init_session");
  check(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), "UF_CAM_opt_add_type");
  std::string dir = kxbench::temp_folder("post_bench");
  std::string part_file = dir + "/bench.prt";
  tag_t part = NULL_TAG, setup = NULL_TAG, op = NULL_TAG;
  check(UF_PART_new(part_file.c_str(), 1, &part), "UF_PART_new");
  check(UF_SETUP_create(part, "TT"), "UF_SETUP_create");
  check(UF_SETUP_ask_setup(&setup), "UF_SETUP_ask_setup");
  check(UF_OPER_create("TT", "CAVITY_MILL", &op), "UF_OPER_create");
  std::shared_ptr<kx::cam::ToolPath> path = long_path(count);
  long motions = static_cast<long>(path->motions.size());
  kx::cam::store_path(op, path);

  std::string cls = dir + "/bench.cls", nc = dir + "/bench.nc";
  Clock::time_point t = Clock::now();
  check(UF_SETUP_generate_clsf(setup, op, "CLSF_STANDARD", cls.c_str(), UF_SETUP_OUTPUT_UNITS_METRIC),
        "UF_SETUP_generate_clsf");
  double clsf_s = seconds_since(t);
  t = Clock::now();
  check(UF_SETUP_generate_program(setup, op, "FANUC_3X", nc.c_str(), UF_SETUP_OUTPUT_UNITS_METRIC),
        "UF_SETUP_generate_program");
  double post_s = seconds_since(t);
  std::system(("rm -rf '" + dir + "'").c_str());
  double limit = motions * 1e-5;   // one second per 100,000 motions
  std::printf("motions %ld  clsf %.3f s  post %.3f s  (limit %.3f s each)\n", motions, clsf_s, post_s, limit);
  return clsf_s < limit && post_s < limit ? 0 : 1;
}
