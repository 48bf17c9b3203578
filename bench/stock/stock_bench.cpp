// Times the single-electrode blank list (spark_stock_bill through kxrun, one
// process, as a user runs it) for several electrode counts: the sample
// insert with the workflow's electrode E1 in pocket A, copied in place onto
// further layers (E2, E3, ...), all picked and listed by name. Each count
// runs twice: on sheets only, and with the blank workbook, whose column
// order asks for a picture of every electrode. Reported: seconds per
// electrode (wall, and the child's CPU on one core; the best of three runs)
// and the largest resident size of a run. Targets: at most 0.15 s per
// electrode without pictures and 0.4 s with them; at 200 electrodes within 1.5 times the cost
// per electrode at 10; below 400 MB. Then, for each kind of list, the
// processor seconds per further electrode (the first count's run taken off,
// kxrun's start-up with it) at the last count against the second: status 1
// above 1.2 (a ratio in one run, no time a slower machine fails).
//
//   stock_bench [COUNT ...]      default: 1 10 50 200
//   STOCK_BENCH_KEEP=1 keeps the work folder (parts, answers, transcripts).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "uf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "bench_steps.hpp"
#include "sheet_scene.hpp"

namespace {

using namespace kxbench;

/* The largest resident size of a finished child so far, in MB. */
/* The sheet benches' scene (support/sheet_scene.hpp): E1 and its copies E2..
   on layers 2.. at the same place. */
void make_scene(const std::string& electrode_part, const std::string& scene, int count) {
  kxbench::make_scene(electrode_part, scene, count, false, false);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 10, 50, 200};
  char folder_template[] = "/tmp/stock_bench_XXXXXX";
  if (!mkdtemp(folder_template)) return 1;
  const std::string folder = folder_template, kxrun = std::string(KX_BUILD_DIR) + "/bin/kxrun";
  const std::string electrode = folder + "/e1.prt";
  run(kxrun + " --part " KX_SOURCE_DIR "/samples/insert.prt --answers " KX_SOURCE_DIR
              "/samples/make-electrode.answers --save " + electrode + " workflow_step_driver > /dev/null",
      "the workflow electrode");
  // A configuration of our own: the blank workbook's order asks for pictures.
  const std::string conf = folder + "/conf";
  run("cp -r " KX_SOURCE_DIR "/conf " + conf, "the configuration");
  run("sed -i 's/^excel_kl_order:.*/excel_kl_order: 12375F6/' " + conf + "/config_kl_single_sheet.def",
      "the column order");

  // Each run is made three times, the counts taking turns (a spell of load
  // falls on one run of each), the least processor time the figure.
  const int kRounds = 3;
  std::vector<std::string> commands;   // by count, then pictures
  for (int count : counts) {
    const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
    make_scene(electrode, scene, count);
    std::string picks = "pick name=E1";
    for (int k = 2; k <= count; ++k) picks += "; name=E" + std::to_string(k);
    for (int pictures = 0; pictures <= 1; ++pictures) {
      const std::string answers = folder + "/list_" + std::to_string(count) + "_" + std::to_string(pictures) + ".answers";
      write(answers, std::string(pictures ? "set TOGGLE_8 on\nset WIDE_S_19 D:\\kx_conf\\temp\\bench.xls\n"
                                          : "set TOGGLE_8 off\n") +
                         "set TOGGLE_21 off\nok\n" + picks + "\n");
      commands.push_back("rm -f " + conf + "/temp/bench.xlsx && " + kxrun + " --conf " + conf + " --part " + scene +
                         " --answers " + answers + " --save " + folder + "/out.prt spark_stock_bill > " + folder +
                         "/run.txt 2>&1");
    }
  }
  std::vector<RunTimes> best(commands.size(), RunTimes{1e300, 1e300});
  std::vector<double> peak(commands.size(), 0);
  for (int r = 0; r < kRounds; ++r)
    for (size_t i = 0; i < commands.size(); ++i) {
      const RunTimes times = timed_run(commands[i], "the list run");
      best[i].wall = std::min(best[i].wall, times.wall), best[i].cpu = std::min(best[i].cpu, times.cpu);
      // The children's peak so far: a run's own in the first round, which
      // goes up the counts.
      if (r == 0) peak[i] = child_peak_mb();
    }
  std::printf("%10s %9s %10s %12s %14s %16s %10s\n", "electrodes", "pictures", "seconds", "cpu seconds",
              "s / electrode", "cpu s / electrode", "peak MB");
  std::vector<double> cpu_of[2];   // by pictures, then count
  for (size_t i = 0; i < commands.size(); ++i) {
    const int count = counts[i / 2], pictures = static_cast<int>(i % 2);
    std::printf("%10d %9s %10.2f %12.2f %14.3f %16.3f %10.0f\n", count, pictures ? "yes" : "no", best[i].wall,
                best[i].cpu, best[i].wall / count, best[i].cpu / count, peak[i]);
    cpu_of[pictures].push_back(best[i].cpu);
  }
  bool held = true;
  for (int pictures = 0; pictures <= 1 && counts.size() >= 3; ++pictures) {
    const auto further = [&](size_t i) { return (cpu_of[pictures][i] - cpu_of[pictures][0]) / (counts[i] - counts[0]); };
    const size_t last = counts.size() - 1;
    std::printf("cpu s per further electrode, %s pictures: %.4f at %d, %.4f at %d\n", pictures ? "with" : "without",
                further(1), counts[1], further(last), counts[last]);
    const std::string against = std::string("  at ") + std::to_string(counts[last]) + " against " +
                                std::to_string(counts[1]) + (pictures ? ", with pictures" : ", without");
    if (!within_bound(against.c_str(), further(last) / further(1), 1.2)) held = false;
  }
  if (std::getenv("STOCK_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return held ? 0 : 1;
}
