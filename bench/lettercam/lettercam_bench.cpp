// Times the electrode text engraving (engrave_toolpath_setup, automatic
// mode, R and F texts, a library tool, paths generated) on parts holding 1,
// 10 and 50 copies of the workflow's E1, through kxrun: the cost per
// electrode is the run's processor time less that of a run cancelled at the
// pick, over the count (processor time, so that other work on the machine
// does not count; the wall clock is shown beside it). It should stay flat
// and within 0.5 s: status 1 when the largest part's cost per electrode is
// above 0.5 s or above 1.5 times the middle one's.
//
//   taskset -c N lettercam_bench [COUNT ...]   default: 1 10 50 (one core)
//   KX_BENCH_KEEP=1 keeps the work folder (its parts and answers).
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
// each named E1_<i>.
void make_copies(const std::string& start, int count, const std::string& out) {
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
  }
  kxbench::check(UF_PART_save_as(out.c_str()), "save the copies");
  kxbench::check(UF_PART_close(part, 0, 1), "close the copies");
}

std::string kxrun(const std::string& conf, const std::string& part, const std::string& answers,
                  const std::string& commands) {
  return "'" + kBuild + "/bin/kxrun' --commands '" + kBuild + "/commands' --conf '" + conf + "' --app cam --part '" +
         part + "' --answers '" + answers + "' " + commands + " > /dev/null";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 10, 50};
  const std::string dir = kxbench::temp_folder("lettercam_bench");
  const std::string conf = dir + "/conf", start = dir + "/start.prt";
  kxbench::run("cp -r '" + kSource + "/conf' '" + conf + "'", "copy the configuration");
  kxbench::run("sed -i 's/^base_x_and_y_wide_offset:.*/base_x_and_y_wide_offset: 6/' '" + conf + "/config.def'",
               "widen the bases");
  kxbench::run("sed -i 's/^require_elec_space:.*/require_elec_space: 1/' '" + conf + "/config_cam.def'",
               "texts with gaps");
  const std::string prepare = kSource + "/tests/scenarios/engrave_toolpath_setup/main/prepare.answers";
  kxbench::run("'" + kBuild + "/bin/kxrun' --commands '" + kBuild + "/commands' --conf '" + conf +
                   "' --part '" + kSource + "/samples/insert.prt' --answers '" + prepare + "' --save '" + start +
                   "' workflow_step_driver workflow_step_driver engrave_toolpath_setup > /dev/null",
               "make E1 and E2");
  kx::Session& session = kx::session();
  session.reset();
  session.config = kx::SessionConfig();
  session.config.conf_dir = conf;
  session.config.install_dir = kBuild + "/install";
  kxbench::check(UF_initialize(), "initialise");
  const std::string engrave = dir + "/engrave.answers", cancel = dir + "/cancel.answers";
  kxbench::write(engrave, "pick type body\nset TOGGLE_34 off\nset OPTION_25 1\nset OPTION_26 R1\napply\n");
  kxbench::write(cancel, "cancel\n");
  std::printf("%8s %12s %14s %12s\n", "copies", "cpu seconds", "per electrode", "wall seconds");
  std::vector<double> per;
  for (int count : counts) {
    const std::string part = dir + "/copies_" + std::to_string(count) + ".prt";
    make_copies(start, count, part);
    kxbench::RunTimes base = kxbench::timed_run(kxrun(conf, part, cancel, "engrave_toolpath_setup"), "cancel");
    kxbench::RunTimes run = kxbench::timed_run(kxrun(conf, part, engrave, "engrave_toolpath_setup"), "engrave");
    double each = (run.cpu - base.cpu) / count;
    per.push_back(each);
    std::printf("%8d %12.3f %14.4f %12.3f\n", count, run.cpu - base.cpu, each, run.wall - base.wall);
  }
  UF_terminate();
  if (std::getenv("KX_BENCH_KEEP") == nullptr) kxbench::run("rm -rf '" + dir + "'", "clean up");
  int bad = 0;
  if (!per.empty() && per.back() > 0.5) {
    std::printf("the largest part costs %.3f s per electrode, more than 0.5 s\n", per.back());
    bad = 1;
  }
  if (per.size() >= 3 && per.back() > 1.5 * per[per.size() - 2]) {
    std::printf("the cost per electrode grows: %.4f s against %.4f s\n", per.back(), per[per.size() - 2]);
    bad = 1;
  }
  return bad;
}
