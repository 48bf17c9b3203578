// Times the single-electrode blank list (spark_stock_bill through kxrun, one
// process, as a user runs it) for several electrode counts: the sample
// insert with the workflow's electrode E1 in pocket A, copied in place onto
// further layers (E2, E3, ...), all picked and listed by name. Each count
// runs twice: on sheets only, and with the blank workbook, whose column
// order asks for a picture of every electrode. Reported: seconds per
// electrode (wall, and the child's CPU on one core) and the largest
// resident size of a run. Targets: at most 0.15 s per electrode without
// pictures and 0.4 s with them; at 200 electrodes within 1.5 times the cost
// per electrode at 10; below 400 MB.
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

  std::printf("%10s %9s %10s %12s %14s %16s %10s\n", "electrodes", "pictures", "seconds", "cpu seconds",
              "s / electrode", "cpu s / electrode", "peak MB");
  for (int count : counts) {
    const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
    make_scene(electrode, scene, count);
    std::string picks = "pick name=E1";
    for (int k = 2; k <= count; ++k) picks += "; name=E" + std::to_string(k);
    for (int pictures = 0; pictures <= 1; ++pictures) {
      const std::string answers = folder + "/list.answers";
      write(answers, std::string(pictures ? "set TOGGLE_8 on\nset WIDE_S_19 D:\\kx_conf\\temp\\bench.xls\n"
                                          : "set TOGGLE_8 off\n") +
                         "set TOGGLE_21 off\nok\n" + picks + "\n");
      run("rm -f " + conf + "/temp/bench.xlsx", "the earlier workbook");
      const std::string command = kxrun + " --conf " + conf + " --part " + scene + " --answers " + answers +
                                  " --save " + folder + "/out.prt spark_stock_bill > " + folder + "/run.txt 2>&1";
      const RunTimes times = timed_run(command, "the list run");
      const double wall = times.wall, cpu = times.cpu;
      std::printf("%10d %9s %10.2f %12.2f %14.3f %16.3f %10.0f\n", count, pictures ? "yes" : "no", wall, cpu,
                  wall / count, cpu / count, child_peak_mb());
      std::fflush(stdout);
    }
  }
  if (std::getenv("STOCK_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return 0;
}
