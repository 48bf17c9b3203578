// Times opening and saving a part with many EDM sheets, in this process, as
// a command's session does it: the sample insert with the workflow's
// electrode E1 copied onto further layers, each layer its own sheet drawn by
// burn_sheet_composer through kxrun (the part a shop saves after a sheet
// run). Each figure is the processor time of the best of a few runs: load on
// the machine only ever adds to a run.
//
//   partfile_bench [--reps N] [COUNT ...]     default: 3 runs; 1, 10 and 50 sheets
//   partfile_bench --test                     the same with more runs of the small
//                                             parts, and exits 1 when a bound fails
//   partfile_bench --part FILE [--reps N]     times the part file given (for profiling)
// The sheet runs that make the parts are timed too (the child's processor
// time, the best of the runs): the cost of a further electrode's sheet.
// Every part's runs take turns with the other parts' (a round runs each
// part once), so that a spell of load on the machine falls on one run of
// each size rather than on every run of one; the small parts, whose
// figures are short and so the noisiest, run in every round, the large
// ones in every third (open and save) or second (sheet run) round.
//
// The bounds of --test hold on a slower, noisier machine with smaller
// caches, and fail on a cost that grows faster than the sheets:
// - opening and saving 50 sheets against 10. Both are linear in the part's
//   text: 1.6 and 7.9 MB, 4.9 times; opening costs 5.2, 5.5, 5.7 and
//   5.6 ms a sheet at 10, 50, 100 and 200 sheets (2026-12-30, a build and
//   other engineers' tests on the machine; profiles of 50 and 200 sheets
//   by function the same within a tenth: the text format's number reading
//   and printing, casts, reference counts; nothing per sheet over all
//   objects). Linear growth is 5; seven runs, alone and on two cores shared
//   with a job streaming through 256 MB, read 4.75 to 5.23 (open) and 4.73
//   to 5.55 (save); CI read 6.75 for opening (0.0633 and 0.4271 s): the 50
//   sheets' larger working set on a smaller cache costs up to a third more
//   a sheet there. The bound 10 lets each sheet cost
//   twice as much at 50 as at 10 from the caches alone. What it catches:
//   a term in the sheets squared (a look-up per sheet over all objects)
//   gives 25 where it is the whole cost, and fails 10 from the moment it
//   is a quarter of opening 10 sheets (5 + 20 x a quarter); n log n of a
//   sorted look-up gives 8.5 and passes, as it should. A scan of the
//   objects read so far, put into the reader for each object it reads
//   (2026-12-30, not kept), read 9.6 for opening and 10.3 for saving (which
//   reads the written part back): there the squared term was a sixth of
//   opening 10 sheets and half of opening 50.
// - opening and saving 50 sheets within 1.2 s of processor time: CI read
//   0.427 s for opening, this machine 0.26 to 0.28 s; a machine 2.5 times
//   slower than CI passes, a part four times as costly a sheet fails here.
// - a further electrode's sheet costs at most 1.9 times as much from 10
//   to 50 electrodes as from 1 to 10. A term in the electrodes squared in
//   the sheet run gives (b + 60c) / (b + 11c), 5.5 where it is the whole
//   cost, and fails 1.9 from the moment it is a fifth of a further
//   electrode's cost at 10. On two pinned cores of a machine whose other
//   cores ran builds (2026-12-29) it measured 1.65 with the runs of one
//   size back to back; alone on CI's machine under 1.5; with the runs in
//   turns 0.97 to 1.20 in seven runs here, alone and on two cores shared
//   with a job streaming through 256 MB (0.068 to 0.081 s a further
//   electrode to 10). The noise is in the first
//   difference (0.65 s between two runs of 0.23 and 0.88 s), which is why
//   those runs are taken four times, in turns with the others.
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

// A part's file and the scene its sheet run starts from.
struct SheetPart {
  std::string scene, out;
};

// The scene of `count` electrodes, and the answers the composer's sheet
// run of it takes.
SheetPart sheet_scene(const std::string& folder, const std::string& electrode, int count) {
  const SheetPart part{folder + "/scene_" + std::to_string(count) + ".prt",
                       folder + "/sheets_" + std::to_string(count) + ".prt"};
  make_scene(electrode, part.scene, count, false, false);
  write(folder + "/sheet_" + std::to_string(count) + ".answers",
        "press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 " + std::to_string(count) + "\nok\n");
  return part;
}

// The processor time of one sheet run of the part (kxrun, one process),
// which saves the part with its sheets.
double sheet_run(const std::string& folder, const std::string& kxrun, const SheetPart& part, int count) {
  const std::string answers = folder + "/sheet_" + std::to_string(count) + ".answers";
  return timed_run(kxrun + " --part " + part.scene + " --answers " + answers + " --save " + part.out +
                       " burn_sheet_composer > " + folder + "/run.txt 2>&1",
                   "the sheet run")
      .cpu;
}

// The sheet runs of every part, `runs[i]` of part i, in turns; the least
// processor time of each part's runs goes to its figures.
void sheet_runs(std::vector<Figures>& figures, const std::vector<SheetPart>& parts, const std::vector<int>& runs,
                const std::string& folder, const std::string& kxrun) {
  const int rounds = *std::max_element(runs.begin(), runs.end());
  for (Figures& f : figures) f.sheet_run = 1e300;
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < parts.size(); ++i)
      if (takes_round(r, runs[i], rounds))
        figures[i].sheet_run = std::min(figures[i].sheet_run, sheet_run(folder, kxrun, parts[i], figures[i].count));
}

// Opens each part and saves it again, `reps[i]` times for part i, in
// rounds that take each part once (a spell of load on the machine, other
// processes on the core's sibling and its caches, slows even the processor
// time of a run: 0.29 s to 0.54 s for the part of 50 sheets); the best of
// each part's runs is its figure.
void measure(std::vector<Figures>& figures, const std::vector<std::string>& parts, const std::string& copy,
             const std::vector<int>& reps) {
  const int rounds = *std::max_element(reps.begin(), reps.end());
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!takes_round(r, reps[i], rounds)) continue;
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

// The bounds of --test (the head of this file gives their figures).
bool within_bounds(const std::vector<Figures>& figures) {
  const Figures &one = figures[0], &ten = figures[1], &fifty = figures[2];
  bool held = fifty.sheets == 50 && ten.sheets == 10;
  if (!held) std::printf("the parts hold %d and %d sheets, not 10 and 50\n", ten.sheets, fifty.sheets);
  held = within_bound("open of 50 sheets against 10", fifty.open.best() / ten.open.best(), 10.0) && held;
  held = within_bound("save of 50 sheets against 10", fifty.save.best() / ten.save.best(), 10.0) && held;
  held = within_bound("open of 50 sheets, cpu s", fifty.open.best(), 1.2) && held;
  held = within_bound("save of 50 sheets, cpu s", fifty.save.best(), 1.2) && held;
  // A further electrode's sheet costs the same from 10 to 50 as from 1 to 10.
  const double early = (ten.sheet_run - one.sheet_run) / 9, late = (fifty.sheet_run - ten.sheet_run) / 40;
  return within_bound("sheet run: a further electrode 10..50 against 1..10", late / early, 1.9) && held;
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
    measure(one, {given}, copy, {reps});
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
  std::vector<SheetPart> scenes;
  std::vector<std::string> parts;
  std::vector<int> sheet_reps, open_reps;
  for (int count : counts) {
    Figures f;
    f.count = count;
    figures.push_back(f);
    scenes.push_back(sheet_scene(folder, electrode, count));
    parts.push_back(scenes.back().out);
    // The smaller parts, whose short figures the noise weighs on most, the more often.
    sheet_reps.push_back(test ? (count < 50 ? 4 : 2) : 1);
    open_reps.push_back(test ? (count < 50 ? 9 : 3) : reps);
  }
  sheet_runs(figures, scenes, sheet_reps, folder, kxrun);
  measure(figures, parts, folder + "/copy.prt", open_reps);
  for (const Figures& f : figures) {
    const double further = f.count > 1 ? (f.sheet_run - figures.front().sheet_run) / (f.count - 1) : 0;
    std::printf("%10d %7d %12.3f %16.4f %16.4f %16.4f %16.4f %14.4f\n", f.count, f.sheets, f.sheet_run, f.open.best(),
                f.open.median(), f.save.best(), f.save.median(), further);
  }
  const bool held = !test || within_bounds(figures);
  if (std::getenv("PARTFILE_BENCH_KEEP"))
    std::printf("kept %s\n", folder.c_str());
  else
    run("rm -rf " + folder, "removing the work folder");
  return held ? 0 : 1;
}
