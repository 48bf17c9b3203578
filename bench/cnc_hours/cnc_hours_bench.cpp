// Times the machining-time command's run by layers (cnc_hours_quote, through
// kxrun, one process, as a user runs it) for 1, 10 and 50 electrodes: the
// sample insert's workflow electrode E1 copied in place onto layers 2
// onward, each copy its own layer's electrode, all timed (layer 1 with the
// insert and E1 stays outside the run), priced on the
// price sheet and in one workbook with their pictures. Reported: the wall
// and CPU seconds of each run, the cost per electrode beyond the first, and
// whether the run meets its target (1, 4 and 15 seconds; the cost per
// electrode at 50 within 1.2 times that at 10).
//
//   cnc_hours_bench [COUNT ...]   default 1 10 50 (1 is always run first)
//   CNC_HOURS_BENCH_KEEP=1 keeps the work folder.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "sheet_scene.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace {

using namespace kxbench;

/* The sheet benches' scene (support/sheet_scene.hpp): E1 and its copies E2..
   on layers 2.. at the same place. */
void make_scene(const std::string& electrode_part, const std::string& scene, int count) {
  kxbench::make_scene(electrode_part, scene, count, false, false);
}

/* The target seconds of a count (0: none). */
double target_of(int count) {
  static const std::map<int, double> targets = {{1, 1}, {10, 4}, {50, 15}};
  auto it = targets.find(count);
  return it == targets.end() ? 0 : it->second;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 10, 50};
  if (counts.front() != 1) counts.insert(counts.begin(), 1);
  const std::string folder = kxbench::temp_folder("cnc_hours_bench"), kxrun = std::string(KX_BUILD_DIR) + "/bin/kxrun";
  const std::string electrode = folder + "/e1.prt", conf = folder + "/conf";
  run("cp -R " KX_SOURCE_DIR "/conf " + conf, "the configuration");
  run(kxrun + " --conf " + conf + " --part " KX_SOURCE_DIR "/samples/insert.prt --answers " KX_SOURCE_DIR
              "/samples/make-electrode.answers --save " + electrode + " workflow_step_driver > /dev/null",
      "the workflow electrode");
  std::printf("%10s %10s %12s %20s %8s\n", "electrodes", "seconds", "cpu seconds", "s / further electrode", "target");
  double one_wall = 0;
  std::map<int, double> per_electrode;
  int missed = 0;
  for (int count : counts) {
    const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
    make_scene(electrode, scene, count);
    const std::string answers = folder + "/quote.answers";
    write(answers, "set INT_0 2\nset INT_1 " + std::to_string(count + 1) +
                       "\nset RADIO_40 0\nset WIDE_S_22 D:\\kx_conf\\temp\\bench_price.xlsx\npress BLO_2 0\ncancel\n");
    run("rm -f " + conf + "/temp/bench_price.xlsx", "removing the last workbook");
    const RunTimes t = timed_run(kxrun + " --conf " + conf + " --part " + scene + " --answers " + answers + " --save " +
                                     folder + "/out.prt cnc_hours_quote > " + folder + "/run.txt 2>&1",
                                 "the machining-time run");
    const double target = target_of(count);
    const bool met = target == 0 || t.wall <= target;
    missed += !met;
    if (count == 1) {
      one_wall = t.wall;
      std::printf("%10d %10.2f %12.2f %20s %8s\n", count, t.wall, t.cpu, "-", met ? "met" : "MISSED");
    } else {
      per_electrode[count] = (t.wall - one_wall) / (count - 1);
      std::printf("%10d %10.2f %12.2f %20.3f %8s\n", count, t.wall, t.cpu, per_electrode[count], met ? "met" : "MISSED");
    }
    std::fflush(stdout);
  }
  if (per_electrode.count(10) && per_electrode.count(50)) {
    const bool linear = per_electrode[50] <= 1.2 * per_electrode[10];
    missed += !linear;
    std::printf("cost per electrode at 50 / at 10: %.2f (target 1.2) %s\n", per_electrode[50] / per_electrode[10],
                linear ? "met" : "MISSED");
  }
  if (std::getenv("CNC_HOURS_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return missed ? 1 : 0;
}
