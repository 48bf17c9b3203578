// Times the electrode layout (spark_nest_rows with rough and finish pieces,
// and spark_nest_template on array plates without export) through kxrun, one
// process each, for several electrode counts: E1 of tests/data/layout's
// part copied along Y as E2, E3, ... Reported per electrode beyond the
// first (the run of one electrode is taken off, so that start-up and the
// part load do not hide the cost of an electrode), with the largest
// resident size of the runs. The targets: at most 0.25 s per electrode, the
// cost per electrode at 200 within 1.5 times that at 10, below 400 MB.
//
//   layout_bench [COUNT ...]      default: 1 10 50 200 (1 is always run first)
//   LAYOUT_BENCH_KEEP=1 keeps the work folder.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.hpp"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_trns.h"
#include "bench_steps.hpp"

namespace {

using namespace kxbench;

using Clock = std::chrono::steady_clock;

/* The scene of count electrodes: E1 and its copies E2.. 40 apart along Y. */
void make_scene(const std::string& scene, int count) {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(KX_SOURCE_DIR "/tests/data/layout/electrodes.prt", &part, &status), "UF_PART_open");
  UF_PART_free_load_status(&status);
  check(UF_PART_set_display_part(part), "UF_PART_set_display_part");
  tag_t e1 = NULL_TAG;
  check(UF_OBJ_cycle_by_name("E1", &e1), "UF_OBJ_cycle_by_name");
  for (int k = 2; k <= count; ++k) {
    double shift[3] = {0, 40.0 * (k - 1), 0}, matrix[12];
    uf5943(shift, matrix);
    const int one = 1, copy = 2, layer = 0, trace = 2;
    tag_t made = NULL_TAG, group = NULL_TAG;
    int rc = 0;
    uf5947(matrix, &e1, &one, &copy, &layer, &trace, &made, &group, &rc);
    check(rc, "uf5947");
    check(UF_OBJ_set_name(made, ("E" + std::to_string(k)).c_str()), "UF_OBJ_set_name");
  }
  check(UF_PART_save_as(scene.c_str()), "UF_PART_save_as");
}

std::string pick_line(int count) {
  std::string line = "pick name=E1";
  for (int k = 2; k <= count; ++k) line += "; name=E" + std::to_string(k);
  return line + "\n";
}

struct Layout {
  const char* name;
  const char* command;
  const char* settings;  // the dialog's answers before OK
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 10, 50, 200};
  if (counts.front() != 1) counts.insert(counts.begin(), 1);
  const std::string folder = kxbench::temp_folder("layout_bench"), kxrun = std::string(KX_BUILD_DIR) + "/bin/kxrun";
  const Layout layouts[] = {
      {"rows with pieces", "spark_nest_rows", "set TOGGLE_24 on\nset STR_27 G001\n"},
      {"array plates", "spark_nest_template",
       "set TOGGLE_1 on\nset INT_4 20\nset INT_5 20\nset REAL_4 10\nset REAL_5 10\nset TOGGLE_8 on\nset TOGGLE_7 off\n"},
  };
  std::printf("%-18s %10s %10s %12s %16s %10s\n", "layout", "electrodes", "seconds", "cpu seconds",
              "s / further one", "peak MB");
  for (const Layout& layout : layouts) {
    double one_wall = 0;
    for (int count : counts) {
      const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
      make_scene(scene, count);
      const std::string answers = folder + "/layout.answers";
      write(answers, std::string(layout.settings) + "ok\n" + pick_line(count));
      const std::string command = kxrun + " --part " + scene + " --answers " + answers + " --save " + folder +
                                  "/out.prt " + layout.command + " > " + folder + "/run.txt 2>&1";
      const double cpu0 = child_cpu_seconds();
      auto t0 = Clock::now();
      run(command, "the layout run");
      const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
      const double cpu = child_cpu_seconds() - cpu0;
      if (count == 1) one_wall = wall;
      char per[32] = "-";
      if (count > 1) std::snprintf(per, sizeof per, "%.3f", (wall - one_wall) / (count - 1));
      std::printf("%-18s %10d %10.2f %12.2f %16s %10.0f\n", layout.name, count, wall, cpu, per, child_peak_mb());
      std::fflush(stdout);
    }
  }
  if (std::getenv("LAYOUT_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return 0;
}
