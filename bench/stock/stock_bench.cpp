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

namespace {

using namespace kxbench;

/* The largest resident size of a finished child so far, in MB. */
/* The scene of count electrodes: E1 stays on layer 1 with the insert, its
   copies E2.. go to layers 2.. at the same place. */
void make_scene(const std::string& electrode_part, const std::string& scene, int count) {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(electrode_part.c_str(), &part, &status), "UF_PART_open");
  UF_PART_free_load_status(&status);
  check(UF_PART_set_display_part(part), "UF_PART_set_display_part");
  tag_t e1 = NULL_TAG;
  check(UF_OBJ_cycle_by_name("E1", &e1), "UF_OBJ_cycle_by_name");
  if (e1 == NULL_TAG) {
    std::fprintf(stderr, "no electrode E1 in %s\n", electrode_part.c_str());
    std::exit(1);
  }
  // The electrode goes with its touch line (the lines of its layer).
  std::vector<tag_t> objects = {e1};
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_line_type, o)) {
    UF_OBJ_disp_props_t props{};
    if (UF_OBJ_ask_display_properties(o, &props) == 0 && props.layer == 1) objects.push_back(o);
  }
  const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  const int n = static_cast<int>(objects.size());
  for (int k = 2; k <= count; ++k) {
    const int copy = 2, trace = 2;
    std::vector<tag_t> made(objects.size());
    tag_t group = NULL_TAG;
    int rc = 0;
    uf5947(identity, objects.data(), &n, &copy, &k, &trace, made.data(), &group, &rc);
    check(rc, "uf5947");
    check(UF_OBJ_set_name(made[0], ("E" + std::to_string(k)).c_str()), "UF_OBJ_set_name");
  }
  check(UF_PART_save_as(scene.c_str()), "UF_PART_save_as");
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
