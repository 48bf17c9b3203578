// Times template programming (toolpath_template_apply, the rough and
// finish template, R and F ticked, the library's cutting data) on parts
// holding copies of the workflow's E1 60 mm apart, through kxrun, once
// without and once with path generation: the cost per electrode is the
// processor time of the run less that of a run cancelled at the template
// choice, over the count, the best of the runs of each. It should stay
// flat, within 0.3 s without and 3 s with generation: status 1 when the
// largest part's cost per electrode is above its limit or above 1.5 times
// the middle one's. The peak memory of the runs with paths is reported per
// electrode and carried on to a part of 100.
//
//   template_apply_bench [--runs N] [COUNT ...]   default: 1 10 50, one run
//   template_apply_bench --test    1, 10 and 100 copies in one run (the
//       single copy's runs, half a second, the best of three; ten copies'
//       the best of two; a hundred copies' one run of a minute), with the
//       bounds of a test: with paths, the cost per electrode within 1.6
//       from 1 to 10 and from 10 to 100 copies, and the 100 copies
//       programmed within 256 MB; without paths (figures a tenth as large)
//       at 100 within 1.6 times that at 10 (at 1 copy its 0.05 s are within
//       the noise of a run, so no bound). The goal is 1.2; a
//       test's bound must hold in one run on a slower, noisier machine with
//       smaller caches, where one run of a hundred copies (a minute) and
//       the best of two of ten each move by a fifth: on a pinned core under
//       a load of 30 on 15, runs of ten copies took 4.6 to 5.6 s and of a
//       hundred 55 to 62 s, and a hundred copies' working set on a smaller
//       cache costs more than ten's. Measured so (2026-12-30, one run each):
//       10 against 1 0.89 to 1.09; 100 against 10 1.18 (1.13 to 1.23 before)
//       while a ring round the islands of a hundred electrodes was handed
//       whole to every link's test and the bodies' loose boxes were
//       measured by every operation, 1.07 to 1.22 in four runs since
//       (paired runs of the hundred copies on two pinned cores: 67.6 to
//       59.0 s); 0.81 and 0.89 from 1 to 10, 1.33 and 1.26 from 10 to 100
//       (2026-12-30, alone and on two cores shared with a job streaming
//       through 256 MB; the 1.33 over the bound 1.32 this one replaced),
//       peak 196 and 197 MB. What 1.6 still fails: a term in the copies squared worth a
//       sixteenth of a copy's cost at 10 (1.15 x 15/16 + 10/16 = 1.70), or
//       a fourteenth of a single copy's from 1 to 10 ((b + 10 c) / (b + c));
//       the growths mended before read 1.8 (2.2 under load) while the
//       stepover tests scanned every electrode's loop and the rings were
//       offset again at every level of the same region, and 10 against 1
//       1.53 to 1.88 with a region store too small for a part of ten's
//       levels (1.6 fails most such runs, not every one).
//   KX_BENCH_KEEP=1 keeps the work folder (its parts and answers); it is
//   made under TMPDIR.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_trns.h"

namespace {

const std::string kBuild = KX_BUILD_DIR, kSource = KX_SOURCE_DIR;
// A test's bound on the growth of the cost per electrode from one count
// to the next (see the head of the file).
constexpr double kFlat = 1.6;
const std::string kCase = kSource + "/tests/scenarios/toolpath_template_apply/main";

tag_t body_named(const char* name) {
  tag_t t = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &t) == 0 && t != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    if (type == UF_solid_type && subtype == UF_solid_body_subtype) return t;
  }
  return NULL_TAG;
}

// The part with E1 alone and count - 1 copies of it 60 apart in rows of 10,
// each named E1_<i>; the pick answer that takes them all.
std::string make_copies(const std::string& start, int count, const std::string& out) {
  UF_PART_load_status_t status{};
  tag_t part = NULL_TAG;
  kxbench::check(UF_PART_open(start.c_str(), &part, &status), "open the electrodes");
  UF_PART_free_load_status(&status);
  kxbench::check(UF_PART_set_display_part(part), "display");
  for (const char* other : {"INSERT", "E2"}) {
    tag_t b = body_named(other);
    if (b != NULL_TAG) kxbench::check(UF_OBJ_delete_object(b), "delete the other bodies");
  }
  tag_t e1 = body_named("E1");
  if (e1 == NULL_TAG) kxbench::check(1, "find E1");
  std::string pick = "pick name=E1";
  for (int i = 1; i < count; ++i) {
    double shift[3] = {60.0 * (i % 10), 60.0 * (i / 10 + 1), 0}, m[12];
    uf5943(shift, m);
    int one = 1, copy = 2, layer = 0, trace = 2, rc = 0;
    tag_t made = NULL_TAG, group = NULL_TAG;
    uf5947(m, &e1, &one, &copy, &layer, &trace, &made, &group, &rc);
    kxbench::check(rc, "copy E1");
    char name[32];
    std::snprintf(name, sizeof name, "E1_%d", i);
    kxbench::check(UF_OBJ_set_name(made, name), "name a copy");
    pick += std::string("; name=") + name;
  }
  kxbench::check(UF_PART_save_as(out.c_str()), "save the copies");
  kxbench::check(UF_PART_close(part, 0, 1), "close the copies");
  return pick;
}

std::string kxrun(const std::string& conf, const std::string& part, const std::string& answers) {
  return "'" + kBuild + "/bin/kxrun' --commands '" + kBuild + "/commands' --conf '" + conf + "' --app cam --part '" +
         part + "' --answers '" + answers + "' toolpath_template_apply > /dev/null";
}

std::string program(const std::string& pick, bool generate) {
  return "set LIST_1 4\nok\n" + pick +
         "\nset TOGGLE_4 1\nset REAL_5 0\nset TOGGLE_8 1\nset REAL_9 0\nset STR_10 E01\nset TOGGLE_29 1\n" +
         "set TOGGLE_32 " + (generate ? "1" : "0") + "\nok\ncancel\n";
}

// Whether the per-electrode costs stay within the limit and flat.
int judge(const char* what, const std::vector<double>& per, double limit) {
  int bad = 0;
  if (!per.empty() && per.back() > limit) {
    std::printf("%s: the largest part costs %.3f s per electrode, more than %.1f s\n", what, per.back(), limit);
    bad = 1;
  }
  if (per.size() >= 3 && per.back() > 1.5 * per[per.size() - 2]) {
    std::printf("%s: the cost per electrode grows: %.4f s against %.4f s\n", what, per.back(), per[per.size() - 2]);
    bad = 1;
  }
  return bad;
}

// The least processor time of `runs` runs of the command.
double best_cpu(const std::string& command, int runs, const char* what) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, kxbench::timed_run(command, what).cpu);
  return best;
}

struct Figures {
  int count = 0;
  double plain = 0, generated = 0;   // cpu s per electrode
  double peak_mb = 0, base_mb = 0;   // the runs with paths, the cancelled one
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  bool test = false;
  int runs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--test") test = true;
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else counts.push_back(std::atoi(argv[i]));
  }
  if (test) counts = {1, 10, 100};
  if (counts.empty()) counts = {1, 10, 50};
  const std::string dir = kxbench::temp_folder("template_apply_bench");
  const std::string conf = dir + "/conf", start = dir + "/start.prt";
  kxbench::run("cp -r '" + kSource + "/conf' '" + conf + "'", "copy the configuration");
  kxbench::run("cp -r '" + kCase + "/conf/.' '" + conf + "'", "the case's tool library");
  // Small engraving letters, as the case has them: the workflow's bases
  // leave little room beside the heads.
  kxbench::run("sed -i -e 's/^path_elec_text_oper_edge_dis:.*/path_elec_text_oper_edge_dis: 0.25/' "
               "-e 's/^path_elec_text_close_edge_dis:.*/path_elec_text_close_edge_dis: 0.1/' "
               "-e 's/^path_elec_text_min_value:.*/path_elec_text_min_value: 0.3/' '" + conf + "/config_cam.def'",
               "small letters");
  kxbench::run("'" + kBuild + "/bin/kxrun' --commands '" + kBuild + "/commands' --conf '" + conf +
                   "' --part '" + kSource + "/samples/insert.prt' --answers '" + kCase + "/prepare.answers' --save '" +
                   start + "' workflow_step_driver workflow_step_driver > /dev/null",
               "make E1 and E2");
  kx::Session& session = kx::session();
  session.reset();
  session.config = kx::SessionConfig();
  session.config.conf_dir = conf;
  session.config.install_dir = kBuild + "/install";
  kxbench::check(UF_initialize(), "initialise");
  const std::string cancel = dir + "/cancel.answers";
  kxbench::write(cancel, "cancel\n");
  std::printf("%8s %12s %14s %12s %14s %10s %14s\n", "copies", "no paths s", "per electrode", "paths s",
              "per electrode", "peak MB", "MB/electrode");
  std::vector<Figures> all;
  for (int count : counts) {
    const std::string part = dir + "/copies_" + std::to_string(count) + ".prt";
    const std::string pick = make_copies(start, count, part);
    const std::string without = dir + "/without_" + std::to_string(count) + ".answers";
    const std::string with = dir + "/with_" + std::to_string(count) + ".answers";
    kxbench::write(without, program(pick, false));
    kxbench::write(with, program(pick, true));
    Figures f;
    f.count = count;
    // a test's single copy runs three times and its ten copies twice:
    // their figures are a half and five seconds, where one run's noise
    // would be a good part of what the bounds allow
    const int tries = test && count == 1 ? 3 : test && count == 10 ? 2 : runs;
    const double base = best_cpu(kxrun(conf, part, cancel), tries, "cancel");
    f.base_mb = kxbench::child_peak_mb();
    const double a = best_cpu(kxrun(conf, part, without), tries, "without paths");
    const double b = best_cpu(kxrun(conf, part, with), tries, "with paths");
    // The runs go from the smallest part up: the largest child so far is
    // this one with paths.
    f.peak_mb = kxbench::child_peak_mb();
    f.plain = (a - base) / count;
    f.generated = (b - base) / count;
    all.push_back(f);
    std::printf("%8d %12.3f %14.4f %12.3f %14.4f %10.1f %14.3f\n", count, a - base, f.plain, b - base, f.generated,
                f.peak_mb, (f.peak_mb - f.base_mb) / count);
  }
  UF_terminate();
  if (std::getenv("KX_BENCH_KEEP") == nullptr) kxbench::run("rm -rf '" + dir + "'", "clean up");
  const Figures& last = all.back();
  const double at_100 = last.peak_mb + (100 - last.count) * std::max(0.0, (last.peak_mb - last.base_mb) / last.count);
  if (test) {
    const Figures &one = all[0], &ten = all[1];
    const double flat = kFlat;
    bool held = kxbench::within_bound("with paths: cpu s per electrode at 10 against 1", ten.generated / one.generated, flat);
    held = kxbench::within_bound("with paths: cpu s per electrode at 100 against 10", last.generated / ten.generated, flat) &&
           held;
    held = kxbench::within_bound("without paths: cpu s per electrode at 100 against 10", last.plain / ten.plain, flat) && held;
    held = kxbench::within_bound("with paths: peak MB of 100 copies", last.peak_mb, 256) && held;
    return held ? 0 : 1;
  }
  std::printf("peak memory carried on to 100 copies: %.0f MB\n", at_100);
  std::vector<double> plain, generated;
  for (const Figures& f : all) {
    plain.push_back(f.plain);
    generated.push_back(f.generated);
  }
  return judge("without paths", plain, 0.3) | judge("with paths", generated, 3.0);
}
