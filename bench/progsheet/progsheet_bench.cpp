// Benchmark of spark_setup_sheet_grouped and of the grouped insert edition
// cavity_setup_sheet_grouped: the workflow's electrode with 50
// one-operation programme groups (a z-level of about 3,000 motions each),
// 1, 10 and 50 of them picked, two postprocessors; first the NC files with
// their CLSF times read back (NC files only), then the whole run with the
// set-up sheet, its picture and the workbook. Prints wall and CPU seconds,
// the cost per programme and the peak memory of the runs.
//   build/bin/progsheet_bench
#include <cstdio>
#include <string>

#include "bench_steps.hpp"

namespace {

const std::string kBuild = KX_BUILD_DIR, kSource = KX_SOURCE_DIR;
const std::string kRun = "taskset -c 2-14 " + kBuild + "/bin/kxrun";

std::string picks(int n) {
  std::string s = "pick";
  for (int i = 1; i <= n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s name=G%02d", i == 1 ? "" : ";", i);
    s += name;
  }
  return s + "\n";
}

}  // namespace

int main() {
  const std::string dir = kxbench::temp_folder("progsheet-bench");
  const std::string conf = dir + "/conf";
  kxbench::run("cp -r '" + kSource + "/conf' '" + conf + "' && sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' '" +
                   conf + "/config.def'",
               "configuration");
  kxbench::write(dir + "/wf.answers", "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
  kxbench::run(kRun + " --commands " + kBuild + "/test-commands --conf " + conf + " --new s.prt --save " + dir +
                   "/scene.prt workflow_scene >/dev/null",
               "scene");
  kxbench::run(kRun + " --conf " + conf + " --part " + dir + "/scene.prt --answers " + dir + "/wf.answers --save " +
                   dir + "/e1.prt workflow_step_driver >/dev/null",
               "electrode");
  kxbench::run(kRun + " --commands " + kBuild + "/test-commands --conf " + conf + " --part " + dir +
                   "/e1.prt --save " + dir + "/many.prt cam_programme_scene:ufusr_many >/dev/null",
               "programmes");
  // The command and the item of its NC-files-only choice.
  struct Edition {
    const char* command;
    const char* outputs_item;
  } editions[] = {{"spark_setup_sheet_grouped", "OPTION_11"}, {"cavity_setup_sheet_grouped", "OPTION_8"}};
  const int counts[3] = {1, 10, 50};
  for (const Edition& e : editions) {
    std::printf("\n%s\n%-10s %-28s %10s %10s %14s\n", e.command, "programmes", "run", "wall s", "cpu s",
                "cpu s/program");
    double per_program[2][3] = {{0}};
    for (int whole = 0; whole < 2; ++whole)
      for (int c = 0; c < 3; ++c) {
        const int n = counts[c];
        kxbench::run("rm -rf '" + dir + "/drives' && mkdir -p '" + dir + "/drives'", "drives");
        std::string answers = picks(n) + "set MULTI_LIST_0 0,1\nok\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\n" +
                              (whole ? std::string("set TOGGLE_14 on\n") : "set " + std::string(e.outputs_item) + " 2\n") +
                              "ok\ncancel\n";
        kxbench::write(dir + "/run.answers", answers);
        kxbench::RunTimes t = kxbench::timed_run(kRun + " --conf " + conf + " --drives " + dir + "/drives --part " +
                                                     dir + "/many.prt --answers " + dir + "/run.answers --app cam " +
                                                     e.command + " >/dev/null",
                                                 "program sheet");
        per_program[whole][c] = t.cpu / n;
        std::printf("%-10d %-28s %10.2f %10.2f %14.3f\n", n,
                    whole ? "sheet, picture and workbook" : "posting with CLSF times", t.wall, t.cpu, t.cpu / n);
      }
    for (int whole = 0; whole < 2; ++whole)
      std::printf("%s: cost per programme at 50 / at 10 = %.2f\n", whole ? "whole run" : "posting",
                  per_program[whole][2] / per_program[whole][1]);
  }
  std::printf("peak memory of a run: %.0f MB\n", kxbench::child_peak_mb());
  kxbench::run("rm -rf '" + dir + "'", "clean up");
  return 0;
}
