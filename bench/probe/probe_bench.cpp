// Times the automatic touch-probe placement (touch_ball_site, BLO_5 by layer
// range, one point each) through kxrun for several electrode counts: the
// probe electrode of clamp_scene:ufusr_probe (a base 5 wider than its body)
// copied along X. Reported per electrode beyond the first, so that kxrun's
// start-up and the part load do not hide the cost of one placement; the
// aim is at most 0.5 s per electrode, flat within 1.5 times over the counts.
//
//   probe_bench [COUNT ...]      default: 1 10 50 200 (1 is always run first)
//   exit status 1 when a count misses the aim or a run fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "bench_steps.hpp"

namespace {

using namespace kxbench;

using Clock = std::chrono::steady_clock;

/* count electrodes: E1 and its copies 40 apart along X. */
void make_scene(const std::string& one, const std::string& scene, int count) {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  if (UF_PART_open(one.c_str(), &part, &status) != 0) std::exit(1);
  UF_PART_free_load_status(&status);
  UF_PART_set_display_part(part);
  tag_t e1 = NULL_TAG;
  UF_OBJ_cycle_by_name("E1", &e1);
  for (int k = 2; k <= count; ++k) {
    double shift[3] = {40.0 * (k - 1), 0, 0}, matrix[12];
    uf5943(shift, matrix);
    const int one_object = 1, copy = 2, layer = 0, trace = 2;
    tag_t made = NULL_TAG, group = NULL_TAG;
    int rc = 0;
    uf5947(matrix, &e1, &one_object, &copy, &layer, &trace, &made, &group, &rc);
    if (rc != 0) std::exit(1);
  }
  if (UF_PART_save_as(scene.c_str()) != 0) std::exit(1);
}

/* The electrodes of the saved part that carry a first point. */
int pointed(const std::string& kxrun, const std::string& part) {
  FILE* pipe = popen((kxrun + " --dump " + part).c_str(), "r");
  if (!pipe) return -1;
  int n = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe))
    if (std::string(line).find("attr ELEC_FZ_SPHERE_DIA") != std::string::npos) ++n;
  pclose(pipe);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 10, 50, 200};
  if (counts.front() != 1) counts.insert(counts.begin(), 1);
  const std::string folder = kxbench::temp_folder("probe_bench"), build = KX_BUILD_DIR, kxrun = build + "/bin/kxrun";
  const std::string one = folder + "/one.prt", answers = folder + "/auto.answers";
  run(kxrun + " --commands " + build + "/test-commands --save " + one + " clamp_scene:ufusr_probe > /dev/null",
      "the probe electrode");
  FILE* f = std::fopen(answers.c_str(), "w");
  if (!f) return 1;
  std::fputs("press BLO_5 0\ncancel\n", f);
  std::fclose(f);

  std::printf("%10s %8s %10s %22s\n", "electrodes", "pointed", "seconds", "s / further electrode");
  double one_wall = 0, lowest = 1e300, highest = 0;
  int failed = 0;
  for (int count : counts) {
    const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt", out = folder + "/out.prt";
    make_scene(one, scene, count);
    auto t0 = Clock::now();
    run(kxrun + " --part " + scene + " --answers " + answers + " --save " + out + " touch_ball_site > " + folder +
            "/run.txt 2>&1",
        "the placement");
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const int done = pointed(kxrun, out);
    if (done != count) failed = 1;
    if (count == 1) {
      one_wall = wall;
      std::printf("%10d %8d %10.2f %22s\n", count, done, wall, "-");
      continue;
    }
    const double each = (wall - one_wall) / (count - 1);
    lowest = each < lowest ? each : lowest;
    highest = each > highest ? each : highest;
    if (each > 0.5) failed = 1;
    std::printf("%10d %8d %10.2f %22.3f\n", count, done, wall, each);
  }
  if (highest > 1.5 * lowest && lowest > 0.01) failed = 1;
  std::printf("%s\n", failed ? "MISSED: more than 0.5 s per electrode, not flat within 1.5 times, or points missing"
                             : "within 0.5 s per electrode and flat within 1.5 times");
  return failed;
}
