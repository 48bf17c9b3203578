// Times opening and saving a part with many EDM sheets, in this process, as
// a command's session does it: the sample insert with the workflow's
// electrode E1 copied onto further layers, each layer its own sheet drawn by
// burn_sheet_composer through kxrun (the part a shop saves after a sheet
// run). Each figure is the processor time of the best of a few runs: load on
// the machine only ever adds to a run.
//
//   partfile_bench [--reps N] [COUNT ...]     default: 3 runs; 1, 10 and 50 sheets
//   partfile_bench --test                     the same (the sheet runs repeated), and
//                                             exits 1 when a bound fails
//   partfile_bench --part FILE [--reps N]     times the part file given (for profiling)
// The sheet runs that make the parts are timed too (the child's processor
// time, the best of the runs): the cost of a further electrode's sheet.
// Bounds of --test: a part of 50 sheets opens in 0.5 s and saves in 0.5 s of
// processor time, and opening it costs at most 6 times a part of 10 (5 times
// the sheets, and a fifth for noise); a further electrode's sheet costs at
// most 1.9 times as much from 10 to 50 electrodes as from 1 to 10 (the runs
// of 1 and 10 three times, that of 50 twice): a cost that grows faster than
// the sheets fails (a term growing with the electrodes shows as several
// times), measurement noise on the small first difference does not. On two
// pinned cores of a machine whose other cores ran builds (2026-12-29) it
// measured 1.65 (0.089 s a further electrode to 10, 0.146 to 50: the sheets'
// layout pass projects more views the more sheets a part holds), alone on
// CI's machine under 1.5. Opening costs the same a sheet at 10 and at 50
// (5.8 ms: 0.058 and 0.289 s, best of three, beside builds and tests at a
// load of 18 on 15 cores); runs beside memory-heavy work read 0.48 to 0.54
// s for the 50 in each of their three runs back to back, which is why the
// parts' runs take turns (measure).
//   PARTFILE_BENCH_KEEP=1 keeps the work folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "core/session.hpp"
#include "sheet_scene.hpp"
#include "uf.h"
#include "uf_part.h"

namespace {

using namespace kxbench;

struct Figures {
  int count = 0, sheets = 0;
  double sheet_run = 0;   // the composer's run that made the part, best processor seconds
  CpuRuns open, save;
};

// A fresh session, as kxrun starts one.
void fresh_session() {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  UF_initialize();
}

void open_part(const std::string& path) {
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(path.c_str(), &part, &status), "UF_PART_open");
  UF_PART_free_load_status(&status);
}

// The drawings of the part open in the session.
int drawing_count() {
  int n = 0;
  kx::Part& part = kx::session().require_work_part();
  for (const auto& entry : part.state.objects)
    if (entry.second->type == UF_drawing_type) ++n;
  return n;
}

// The part with `count` electrodes and the composer's sheet of each; *cpu
// gets the least processor time of `runs` sheet runs (kxrun, one process).
std::string sheets_part(const std::string& folder, const std::string& kxrun, const std::string& electrode,
                        int count, int runs, double* cpu) {
  const std::string scene = folder + "/scene_" + std::to_string(count) + ".prt";
  const std::string out = folder + "/sheets_" + std::to_string(count) + ".prt";
  make_scene(electrode, scene, count, false, false);
  const std::string answers = folder + "/sheet.answers";
  write(answers, "press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 " + std::to_string(count) + "\nok\n");
  *cpu = 1e300;
  for (int r = 0; r < std::max(runs, 1); ++r)
    *cpu = std::min(*cpu, timed_run(kxrun + " --part " + scene + " --answers " + answers + " --save " + out +
                                        " burn_sheet_composer > " + folder + "/run.txt 2>&1",
                                    "the sheet run")
                              .cpu);
  return out;
}

// Opens each part and saves it again, once a round, `reps` rounds: a
// spell of load on the machine (other processes on the core's sibling and
// its caches slow even the processor time of a run, 0.29 s to 0.54 s for
// the part of 50 sheets) then falls on one run of each part, not on every
// run of one, and the best of each part's runs is its figure.
void measure(std::vector<Figures>& figures, const std::vector<std::string>& parts, const std::string& copy, int reps) {
  for (int r = 0; r < std::max(reps, 1); ++r)
    for (size_t i = 0; i < parts.size(); ++i) {
      const CpuRuns open = cpu_runs(1, [&] {
        fresh_session();
        open_part(parts[i]);
      });
      figures[i].sheets = drawing_count();
      const CpuRuns save = cpu_runs(1, [&] { check(UF_PART_save_as(copy.c_str()), "UF_PART_save_as"); });
      figures[i].open.seconds.push_back(open.best());
      figures[i].save.seconds.push_back(save.best());
    }
  for (Figures& f : figures) {
    std::sort(f.open.seconds.begin(), f.open.seconds.end());
    std::sort(f.save.seconds.begin(), f.save.seconds.end());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  int reps = 3;
  bool test = false;
  std::string given;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--test") test = true;
    else if (a == "--part" && i + 1 < argc) given = argv[++i];
    else if (a == "--reps" && i + 1 < argc) reps = std::atoi(argv[++i]);
    else counts.push_back(std::atoi(argv[i]));
  }
  if (test || counts.empty()) counts = {1, 10, 50};
  if (!given.empty()) {
    const std::string copy = temp_folder("partfile_bench") + "/copy.prt";
    std::vector<Figures> one(1);
    measure(one, {given}, copy, reps);
    const Figures& f = one.front();
    std::printf("%d sheets: open cpu s best %.4f median %.4f, save best %.4f median %.4f\n", f.sheets,
                f.open.best(), f.open.median(), f.save.best(), f.save.median());
    run("rm -rf " + copy.substr(0, copy.rfind('/')), "removing the work folder");
    return 0;
  }
  const std::string folder = temp_folder("partfile_bench"), kxrun = std::string(KX_BUILD_DIR) + "/bin/kxrun";
  const std::string electrode = folder + "/e1.prt";
  setenv("KX_BUILD_DIR", KX_BUILD_DIR, 1);
  run(kxrun + " --part " KX_SOURCE_DIR "/samples/insert.prt --answers " KX_SOURCE_DIR
              "/samples/make-electrode.answers --save " + electrode + " workflow_step_driver > /dev/null",
      "the workflow electrode");

  // The run of one electrode first: what a further one costs is taken from it.
  if (counts.front() != 1) counts.insert(counts.begin(), 1);
  std::printf("%10s %7s %12s %16s %16s %16s %16s %14s\n", "electrodes", "sheets", "sheet run s", "open cpu s best",
              "open median", "save cpu s best", "save median", "s/further one");
  std::vector<Figures> figures;
  std::vector<std::string> parts;
  for (int count : counts) {
    Figures f;
    f.count = count;
    // The smaller runs, whose differences give a further electrode's cost, the more often.
    const int runs = test ? (count < 50 ? 3 : 2) : 1;
    parts.push_back(sheets_part(folder, kxrun, electrode, count, runs, &f.sheet_run));
    figures.push_back(f);
  }
  measure(figures, parts, folder + "/copy.prt", reps);
  for (const Figures& f : figures) {
    const double further = f.count > 1 ? (f.sheet_run - figures.front().sheet_run) / (f.count - 1) : 0;
    std::printf("%10d %7d %12.3f %16.4f %16.4f %16.4f %16.4f %14.4f\n", f.count, f.sheets, f.sheet_run, f.open.best(),
                f.open.median(), f.save.best(), f.save.median(), further);
  }
  bool held = true;
  if (test) {
    const Figures &one = figures[0], &ten = figures[1], &fifty = figures[2];
    held = fifty.sheets == 50 && ten.sheets == 10;
    if (!held) std::printf("the parts hold %d and %d sheets, not 10 and 50\n", ten.sheets, fifty.sheets);
    held = within_bound("open of 50 sheets, cpu s", fifty.open.best(), 0.5) && held;
    held = within_bound("save of 50 sheets, cpu s", fifty.save.best(), 0.5) && held;
    held = within_bound("open of 50 sheets against 10", fifty.open.best() / ten.open.best(), 6.0) && held;
    // A further electrode's sheet costs the same from 10 to 50 as from 1 to 10.
    const double early = (ten.sheet_run - one.sheet_run) / 9, late = (fifty.sheet_run - ten.sheet_run) / 40;
    held = within_bound("sheet run: a further electrode 10..50 against 1..10", late / early, 1.9) && held;
  }
  if (std::getenv("PARTFILE_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return held ? 0 : 1;
}
