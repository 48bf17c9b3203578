// Times the whole run of each sheet edition (burn_sheet_composer,
// burn_sheet_offsets and burn_sheet_userframe, the check sheet spark_inspection_sheet and the
// wire-cut sheet spark_filament_layout, the EDM charts burn_chart_quintet
// and burn_chart_fifteen, each through kxrun, one process, as
// a user runs it) for several electrode counts on one fixture
// insert: the sample insert with the workflow's electrode E1 in pocket A,
// copied in place onto further layers, so that every electrode layer makes
// one sheet with its views, dimensions, labels, notes and list. Reported per
// electrode beyond the first: the run of one electrode is timed first and
// taken off, so that kxrun's start-up, loading the part and the template do
// not hide the cost of a sheet, and linear growth shows as a flat cost per
// electrode. The CPU time is the child's own (one core). The run asks the
// shop system for the part bar codes (the tests' stand-in answers), so the
// bar code notes are drawn as in the shops that use them.
//
//   sheet_bench [--edition NAME ...] [COUNT ...]
//                                default: the three EDM sheet editions; counts
//                                1 10 50 100 200 (1 is always run first)
// The work-frame edition in a turned frame (--edition burn_sheet_userframe:turned)
// runs with the WCS at (5, 5, 0) turned 30 degrees about Z.
// The insert overview (--edition cavity_spark_overview) draws the copies on
// layers 2 onward, a cell each with its view and notes, as further drawings
// when a sheet is full.
// The check and wire-cut sheets and the charts draw each electrode layer but the insert's:
// their electrodes are copies of E1 on layers 2 onward (E1 stays with the
// insert on layer 1, outside the range).
//   sheet_bench --test           the EDM sheet (the composer) on 1, 4 and 16
//                                electrodes: status 1 when the processor
//                                seconds per further electrode at 16 are
//                                above 1.5 times those at 4.
// The runs of the three counts take turns (a spell of load falls on one run
// of each), the best of four at 1 and 4 (a third and half a second; their
// difference, a quarter of a second, is the figure the noise weighs on
// most) and of three at 16. In six runs alone and on two cores shared
// with a job streaming through 256 MB (2026-12-30) it read 0.78 to 1.12;
// with the best of five at 1 and 4 and of two at 16, 0.93 to 1.26, the
// 1.26 where both runs of 16 met load (1.69 s against 1.34 to 1.41), and
// with the runs back to back, one size after the other, the best of two
// each, 0.61 to 1.58 (which a second run on failure used to hide). A term in
// the electrodes squared reads (b + 17c) / (b + 5c), 3.4 where it is the
// whole cost, and fails 1.5 from the moment it is a fifth of a further
// electrode's cost at 4 (half of it at 16).
//   sheet_bench --flat [--edition NAME ...] [COUNT COUNT]
//                                each edition (default: the three EDM sheet
//                                editions, the check and wire-cut sheets, one
//                                sheet an electrode) at 1 and the two counts
//                                (default 10 and 100), the best of two each,
//                                taking turns: status 1 when the processor
//                                seconds per further electrode at the second
//                                count are above 1.2 times those at the first.
//                                A program, not a test: a run of 100 takes
//                                seconds a sheet edition.
//   SHEET_BENCH_KEEP=1 keeps the work folder (parts, answers, transcript).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include <cmath>

#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "bench_steps.hpp"
#include "sheet_scene.hpp"

namespace {

using namespace kxbench;


/* The drawings of a saved part, by its dump. */
int sheet_count(const std::string& kxrun, const std::string& part) {
  FILE* pipe = popen((kxrun + " --dump " + part).c_str(), "r");
  if (!pipe) return -1;
  int n = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe))
    if (std::string(line).compare(0, 12, "    drawing ") == 0) ++n;
  pclose(pipe);
  return n;
}

}  // namespace

/* The command timed and its answers for count electrodes. */
struct Edition {
  const char *name;      /* as --edition names it */
  const char *command;
  bool own_layers;
  bool turned_wcs;
  std::string answers(int count) const {
    const std::string last = std::to_string(own_layers ? count + 1 : count);
    // The EDM sheet editions share the composer's dialog.
    if (std::string(command) == "burn_sheet_composer" || std::string(command) == "burn_sheet_offsets" ||
        std::string(command) == "burn_sheet_userframe")
      return "press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 " + last + "\nok\n";
    if (std::string(command) == "cavity_spark_overview")
      return "set STR_2 1\nset INT_2 2\nset INT_3 " + last + "\nset TOGGLE_16 on\nset TOGGLE_17 on\nok\n";
    std::string a = "set INT_1 2\nset INT_2 " + last + "\n";
    if (std::string(command).compare(0, 11, "burn_chart_") == 0) a = "set STR_4 1\nset STR_1 M100\nset STR_2 MR01\n" + a;
    if (std::string(command) == "spark_filament_layout") a += "set TOGGLE_13 off\n";
    return a + "ok\n";
  }
};

/* The processor seconds per further electrode of the edition's run at each
   count after the first, the best of runs[i] runs of count i (one when
   runs is empty), the counts taking turns; empty when a run made another
   number of sheets than electrodes. */
std::vector<double> time_edition(const Edition& edition, const std::vector<int>& counts, const std::vector<int>& runs,
                                 const std::string& folder, const std::string& kxrun, const std::string& conf,
                                 const std::string& electrode) {
  std::vector<std::string> commands;
  for (int count : counts) {
    const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
    make_scene(electrode, scene, count, edition.own_layers, edition.turned_wcs);
    const std::string answers = folder + "/sheet_" + std::to_string(count) + ".answers";
    write(answers, edition.answers(count));
    commands.push_back(kxrun + " --conf " + conf + " --part " + scene + " --answers " + answers + " --save " + folder +
                       "/out_" + std::to_string(count) + ".prt " + edition.command + " > " + folder + "/run.txt 2>&1");
  }
  const auto runs_of = [&](size_t i) { return runs.empty() ? 1 : runs[i]; };
  int rounds = 1;
  for (size_t i = 0; i < counts.size(); ++i) rounds = std::max(rounds, runs_of(i));
  std::vector<double> wall(counts.size(), 1e300), cpu(counts.size(), 1e300);
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < counts.size(); ++i)
      if (takes_round(r, runs_of(i), rounds)) {
        const RunTimes times = timed_run(commands[i], "the sheet run");
        wall[i] = std::min(wall[i], times.wall), cpu[i] = std::min(cpu[i], times.cpu);
      }
  std::printf("%10s %7s %10s %12s %20s %20s\n", "electrodes", "sheets", "seconds", "cpu seconds",
              "s / further electrode", "cpu s / further one");
  std::vector<double> per_electrode;
  for (size_t i = 0; i < counts.size(); ++i) {
    const int count = counts[i];
    const int sheets = sheet_count(kxrun, folder + "/out_" + std::to_string(count) + ".prt");
    if (i == 0) {
      std::printf("%10d %7d %10.2f %12.3f %20s %20s\n", count, sheets, wall[0], cpu[0], "-", "-");
    } else {
      std::printf("%10d %7d %10.2f %12.3f %20.3f %20.3f\n", count, sheets, wall[i], cpu[i],
                  (wall[i] - wall[0]) / (count - 1), (cpu[i] - cpu[0]) / (count - 1));
      per_electrode.push_back((cpu[i] - cpu[0]) / (count - 1));
    }
    if (sheets != count) {
      std::fprintf(stderr, "%d electrodes made %d sheets\n", count, sheets);
      return {};
    }
  }
  std::fflush(stdout);
  return per_electrode;
}

int main(int argc, char** argv) {
  std::vector<int> counts;
  std::vector<std::string> names;
  bool test = false, flat = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--edition" && i + 1 < argc)
      names.push_back(argv[++i]);
    else if (std::string(argv[i]) == "--test")
      test = true;
    else if (std::string(argv[i]) == "--flat")
      flat = true;
    else
      counts.push_back(std::atoi(argv[i]));
  }
  // Load on the machine only adds to a run: the least of a few is the
  // figure; the small counts, whose difference is the noisiest figure, run
  // the more often (see the head of the file).
  if (flat && counts.empty()) counts = {10, 100};
  if (flat && counts.size() != 2) {
    std::fprintf(stderr, "--flat takes two counts\n");
    return 2;
  }
  if (flat && names.empty())
    names = {"burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe", "spark_inspection_sheet",
             "spark_filament_layout"};
  const std::vector<int> runs = test ? std::vector<int>{4, 4, 3} : flat ? std::vector<int>{2, 2, 2} : std::vector<int>{};
  if (test) counts = {1, 4, 16}, names = {"burn_sheet_composer"};
  if (counts.empty()) counts = {1, 10, 50, 100, 200};
  if (names.empty()) names = {"burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe"};
  if (counts.front() != 1) counts.insert(counts.begin(), 1);
  /* name | command | electrodes on layers of their own | turned WCS */
  static const Edition kEditions[] = {{"burn_sheet_composer", "burn_sheet_composer", false, false},
                                      {"burn_sheet_offsets", "burn_sheet_offsets", false, false},
                                      {"burn_sheet_userframe", "burn_sheet_userframe", false, false},
                                      {"burn_sheet_userframe:turned", "burn_sheet_userframe", false, true},
                                      {"spark_inspection_sheet", "spark_inspection_sheet", true, false},
                                      {"spark_filament_layout", "spark_filament_layout", true, false},
                                      {"burn_chart_quintet", "burn_chart_quintet", true, false},
                                      {"burn_chart_fifteen", "burn_chart_fifteen", true, false},
                                      {"cavity_spark_overview", "cavity_spark_overview", true, false}};
  bool held = true;
  const std::string folder = temp_folder("sheet_bench"), kxrun = std::string(KX_BUILD_DIR) + "/bin/kxrun";
  const std::string electrode = folder + "/e1.prt";
  // The configuration with the shop system's part bar codes on.
  const std::string conf = folder + "/conf";
  run("cp -R " KX_SOURCE_DIR "/conf " + conf + " && cp -R " KX_SOURCE_DIR
      "/tests/scenarios/burn_sheet_composer/erp-barcode/conf/exe " + conf + "/ && sed -i "
      "'s/^require_kx_auto_sys_part_barcode: .*/require_kx_auto_sys_part_barcode: 1/' " + conf +
          "/config_edm_sheet_auto.def",
      "the configuration with bar codes");
  setenv("KX_BUILD_DIR", KX_BUILD_DIR, 1);   // the shop system's stand-in is found by it
  run(kxrun + " --part " KX_SOURCE_DIR "/samples/insert.prt --answers " KX_SOURCE_DIR
              "/samples/make-electrode.answers --save " + electrode + " workflow_step_driver > /dev/null",
      "the workflow electrode");

  for (const std::string& name : names) {
    const Edition* edition = nullptr;
    for (const Edition& e : kEditions)
      if (name == e.name) edition = &e;
    if (!edition) {
      std::fprintf(stderr, "no sheet edition %s\n", name.c_str());
      return 2;
    }
    std::printf("%s\n", edition->name);
    const std::vector<double> per_electrode = time_edition(*edition, counts, runs, folder, kxrun, conf, electrode);
    if (per_electrode.empty()) return 1;
    if (test && !within_bound("cpu s per further electrode at 16 against 4", per_electrode.back() / per_electrode.front(), 1.5))
      held = false;
    const std::string against = "cpu s per further electrode at " + std::to_string(counts.back()) + " against " +
                                std::to_string(counts[1]);
    if (flat && !within_bound(against.c_str(), per_electrode.back() / per_electrode.front(), 1.2)) held = false;
  }
  if (std::getenv("SHEET_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return held ? 0 : 1;
}
