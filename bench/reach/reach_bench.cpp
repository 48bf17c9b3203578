// Times the holder reach fitting (cutter_reach_fit) through kxrun: the
// workflow's electrodes E1 and E2 programmed by cam_utility_scene, the tool
// D12 of E1-R01 given the two-section holder HSK25 by chuck_swap, then one
// calculation over 10 and over 50 points spread over the bottom of pocket
// A. The aim: at most 4 s for 10 points and 15 s for 50.
//
// On one core of a loaded machine (2026-12-19): 10 points 0.96 s, 50 points
// 4.68 s; 3.89 and 22.1 s while every overlap of the holder with a body
// took the common-volume boolean to be called hard (now a point deep inside
// both shows it: 88 of the 100 hard verdicts at 10 points).
//
//   reach_bench [COUNT ...]      default: 10 50
//   exit status 1 when a count misses its aim or a run fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_steps.hpp"

namespace {

using namespace kxbench;

/* The aim for a point count: 4 s up to 10 points, 15 s up to 50, beyond
   that in proportion. */
double aim_seconds(int count) { return count <= 10 ? 4.0 : count <= 50 ? 15.0 : 15.0 * count / 50.0; }

/* The answers of one calculation over count points on a grid over E1's
   footprint (X 36 to 60, Y 26 to 54) at the pocket's bottom, Z 15. */
std::string reach_answers(int count) {
  std::string a = "press BLO_7 0\n";
  int columns = 1;
  while (columns * columns < count) ++columns;
  for (int i = 0; i < count; ++i) {
    double x = 36 + 24.0 * (i % columns) / (columns > 1 ? columns - 1 : 1);
    double y = 26 + 28.0 * (i / columns) / (columns > 1 ? columns - 1 : 1);
    char line[96];
    std::snprintf(line, sizeof line, "point %.3f %.3f 15\n", x, y);
    a += line;
  }
  return a + "cancel\npress ACTION_7\npick name=E1-R01\ncancel\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 50};
  const std::string folder = kxbench::temp_folder("reach_bench"), build = KX_BUILD_DIR, kxrun = build + "/bin/kxrun";
  const std::string scene = folder + "/scene.prt", held = folder + "/held.prt";
  const std::string workflow = std::string(KX_SOURCE_DIR) + "/tests/scenarios/catalog_driven_cutting_data/main/prepare.answers";
  run(kxrun + " --part " + KX_SOURCE_DIR + "/samples/insert.prt --answers " + workflow + " --save " + folder +
          "/elec.prt workflow_step_driver workflow_step_driver > /dev/null",
      "the electrodes");
  run(kxrun + " --part " + folder + "/elec.prt --commands " + build + "/test-commands --save " + scene +
          " cam_utility_scene > /dev/null",
      "the programme");
  write(folder + "/holder.answers", "pick name=E1-R01\nset OPTION_0 HSK25\npress ACTION_6\ncancel\nback\n");
  run(kxrun + " --part " + scene + " --app cam --answers " + folder + "/holder.answers --save " + held +
          " chuck_swap > /dev/null",
      "the holder");
  std::printf("%8s %10s %10s %8s\n", "points", "seconds", "aim", "");
  int failed = 0;
  for (int count : counts) {
    const std::string answers = folder + "/reach_" + std::to_string(count) + ".answers";
    write(answers, reach_answers(count));
    RunTimes t = timed_run(kxrun + " --part " + held + " --app cam --answers " + answers + " cutter_reach_fit > " +
                               folder + "/run.txt 2>&1",
                           "the calculation");
    const double aim = aim_seconds(count);
    /* the calculation must have written D12's new length */
    std::string done_check = "grep -q 'D12 ' " + folder + "/run.txt";
    if (std::system(done_check.c_str()) != 0) {
      std::fprintf(stderr, "no result for %d points: see %s/run.txt\n", count, folder.c_str());
      failed = 1;
    }
    if (t.wall > aim) failed = 1;
    std::printf("%8d %10.2f %10.2f %8s\n", count, t.wall, aim, t.wall > aim ? "MISSED" : "ok");
  }
  std::printf("%s\n", failed ? "MISSED: a count took longer than its aim" : "every count within its aim");
  return failed;
}
