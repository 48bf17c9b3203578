// Times the planner's programme build over grids of electrodes (a head
// standing down from a base plate, 40 mm apart): per electrode the analysis
// the dialog makes when it opens, the build (apply and grouping of the rows
// CAV_BOT D10, ZLE_EDM and FACE_EDM D6 for rough and finish electrodes)
// without generation, and with generation. The cost per electrode should
// stay flat: status 1 when the largest grid's build costs more than 1.5
// times the middle grid's per electrode.
//
//   planner_bench [--paths-up-to N] [COUNT ...]
//                 default: 1 10 50, generation on the grids up to N (10)
//   planner_bench --test   grids of 1, 10 and 100 without generation and
//       with it, per electrode in processor time, with the bounds of a test
//       (see bench_test).
//   planner_bench --freeform   the shipped copper scheme (roughing, z-level,
//       EDM face, flats) on one link-rod and one bottle electrode, each a
//       real product's lower half on its base; status 1 when either
//       programme takes 10 processor seconds or more.
//   planner_bench --freeform-test   those programmes against the box
//       electrode's in the same run, with the bounds of a test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "bench_steps.hpp"
#include "cam/cam.hpp"
#include "core/session.hpp"
#include "freeform_electrodes.hpp"
#include "my_func.h"
#include "planner_programme.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_cam_output.h"
#include "uf_modl.h"
#include "uf_part.h"

namespace {

// Processor seconds: a loaded machine's other work does not count.
double seconds_since(double t) { return kxbench::process_cpu_seconds() - t; }
double now() { return kxbench::process_cpu_seconds(); }

tag_t block(double x, double y, double z, double dx, double dy, double dz) {
  double corner[3] = {x, y, z};
  char a[32], b[32], c[32];
  std::snprintf(a, sizeof a, "%g", dx);
  std::snprintf(b, sizeof b, "%g", dy);
  std::snprintf(c, sizeof c, "%g", dz);
  char* edges[3] = {a, b, c};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature);
  UF_MODL_ask_feat_body(feature, &body);
  return body;
}

// An electrode: head 10 x 8 x 12 from z 0 up, base 30 x 30 x 8 on top, the
// base's face around the head marked as its bottom.
tag_t electrode(double x, double y) {
  tag_t body = block(x, y, 0, 10, 8, 12);
  tag_t base = block(x - 10, y - 11, 12, 30, 30, 8);
  UF_MODL_unite_bodies(body, base);
  uf_list_p_t faces = nullptr;
  UF_MODL_ask_body_faces(body, &faces);
  int n = 0;
  UF_MODL_ask_list_count(faces, &n);
  for (int i = 0; i < n; ++i) {
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(faces, i, &f);
    double box[6];
    UF_MODL_ask_bounding_box(f, box);
    if (box[2] > 11.9 && box[5] < 12.1 && box[3] - box[0] > 20) set_obj_string_att(f, "ELEC_BASE_BOTTOM_FACE", "1");
  }
  UF_MODL_delete_list(&faces);
  return body;
}

struct Timing {
  double analysis = 0, build = 0;
  bool built = false;   // the set-up made and every row built
  size_t motions = 0;   // of the rows' generated paths
  // What the build held at its peak above what the process held before, in
  // bytes (-1 when the system lets no process reset its peak).
  double peak_growth = -1;
  // The peak growth over the bytes of the motions kept.
  double memory_ratio() const { return motions ? peak_growth / (motions * sizeof(kx::cam::Motion)) : 0; }
};

// Where --motions writes every motion of the programmes it builds; null
// when nothing is written.
FILE* motion_dump = nullptr;
// Where --post saves each programme's part and posts its NC (for the NC
// verifier); empty when nothing is posted. The name of the next one.
std::string post_folder, post_name;

// Saves the part and posts its whole programme with MILL_3_AXIS beside it.
void save_and_post() {
  tag_t setup = NULL_TAG, root = NULL_TAG;
  std::string base = post_folder + "/" + post_name;
  if (UF_PART_save_as((base + ".prt").c_str()) != 0 || UF_SETUP_ask_setup(&setup) != 0 ||
      UF_SETUP_ask_program_root(setup, &root) != 0 ||
      UF_SETUP_generate_program(setup, root, "MILL_3_AXIS", (base + ".nc").c_str(), UF_SETUP_OUTPUT_UNITS_METRIC) != 0)
    std::fprintf(stderr, "%s: not saved and posted\n", base.c_str());
}

// Every motion of the operations' paths, its numbers in hexadecimal so that
// two runs compare bit for bit.
void dump_motions(const std::vector<tag_t>& operations) {
  for (tag_t op : operations) {
    const kx::cam::CamPayload* p = kx::cam::find_cam(op);
    std::fprintf(motion_dump, "operation %s\n", kx::session().get(op).name.c_str());
    if (!p || !p->path) continue;
    for (const kx::cam::Motion& m : p->path->motions) {
      std::fprintf(motion_dump, "%d %a %a %a %a", static_cast<int>(m.kind), m.end[0], m.end[1], m.end[2], m.feed);
      if (m.arc) std::fprintf(motion_dump, " arc %a %a %a %a", m.centre[0], m.centre[1], m.centre[2], m.radius);
      std::fprintf(motion_dump, "\n");
    }
  }
}

// The motions of the paths the operations hold.
size_t motions_of(const std::vector<tag_t>& operations) {
  size_t n = 0;
  for (tag_t op : operations) {
    const kx::cam::CamPayload* p = kx::cam::find_cam(op);
    if (p && p->path) n += p->path->motions.size();
  }
  return n;
}

void new_part() {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  s.config.conf_dir = KX_SOURCE_DIR "/conf";
  s.config.install_dir = KX_BUILD_DIR "/install";
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_new("bench.prt", 1, &part);
}

// The planner's analysis and build on the electrodes, per electrode.
Timing build_on(const std::vector<tag_t>& bodies, std::vector<operation_row> rows, bool generate);

Timing run(int count, bool generate) {
  new_part();
  int side = 1;
  while (side * side < count) ++side;
  std::vector<tag_t> bodies;
  for (int i = 0; i < count; ++i) bodies.push_back(electrode(40.0 * (i % side), 40.0 * (i / side)));
  std::vector<operation_row> rows = planprog::copper_rows();
  rows.pop_back();
  return build_on(bodies, rows, generate);
}

Timing build_on(const std::vector<tag_t>& bodies, std::vector<operation_row> rows, bool generate) {
  const int count = static_cast<int>(bodies.size());
  Timing t;
  double start = now();
  std::vector<elec_cam_data> list = planprog::analysed(bodies);
  t.analysis = seconds_since(start) / count;
  const long before = kxbench::status_kb("VmRSS");
  const bool peak_known = kxbench::reset_peak() && before > 0;
  start = now();
  planprog::Built built = planprog::build_programme(list, std::move(rows), generate);
  t.build = seconds_since(start) / count;
  if (peak_known) t.peak_growth = (kxbench::status_kb("VmHWM") - before) * 1024.0;
  t.built = built.built;
  t.motions = motions_of(built.operations);
  if (motion_dump) dump_motions(built.operations);
  if (!post_folder.empty()) save_and_post();
  if (generate && t.motions == 0) t.built = false;
  planprog::free_analysed(list);
  return t;
}

// The least build cost per electrode of `runs` runs on a grid of `count`;
// negative when the programme was not built.
double best_build(int count, bool generate, int runs, double* analysis) {
  double best = 1e300;
  *analysis = 1e300;
  for (int k = 0; k < runs; ++k) {
    Timing t = run(count, generate);
    if (!t.built) {
      std::printf("%3d electrodes: the programme was not built\n", count);
      return -1;
    }
    best = std::min(best, t.build);
    *analysis = std::min(*analysis, t.analysis);
  }
  return best;
}

// The bounds of a test; 0 when they hold. Per electrode, processor time,
// the least of a few runs (nine where a grid's build is milliseconds, five
// of a hundred without paths, five of a single electrode with paths, three
// of the grid of 10 and one of the grid of a hundred), on a machine loaded by other builds and
// tests (2026-12-29, three runs):
// - the analysis and the build without paths at 1, 10 and 100, each
//   tenfold against the one before: a grid of one carries the build's
//   fixed costs alone (5.6 to 8.8 ms against 2.3 to 3.8 an electrode at
//   10: 0.41 to 0.44 times), and from 10 to 100 the build is flat, 0.58 to
//   0.92 (2.0 to 2.2 ms at 100; 1.0 more to 300) since the check blocks'
//   search reads the part's box solids once for all electrodes; it walked
//   the part once per electrode, 1.3 to 2.0 here and 2.78 on CI's machine,
//   which measures this growth 1.4 times this one. The bound 1.9 stands
//   a half above 0.92 times that factor (1.29), for one run on a slower,
//   loaded two-core machine with smaller caches; a walk per electrode
//   again exceeds it there by a half (2.78), and the grid of ten, whose
//   build is some thirty milliseconds, runs nine times so that its best
//   is not the noise. The analysis is flat here (0.7 to 1.2 times) and
//   1.95 from 10 to 100 on CI's machine: bound 3.0, a half above CI's,
//   which a walk of the part per electrode (tenfold from 10 to 100 where
//   it is the cost) still fails from the moment it is a quarter of the
//   analysis at 10 (three quarters at 100).
// - the build with paths at 1, 10 and 100 (2026-12-30, a pinned core under
//   a load of 30 on 15, four runs): 0.22-0.29, 0.36-0.45 and 0.40-0.51 s
//   an electrode. From 10 to 100 it is about flat, 1.09 to 1.25 (1.14 when
//   last measured, 0.94 against 1.07 s), a single run of the grid of a
//   hundred (most of a minute) against the best of three of ten: bound
//   1.6, room for a fifth of noise on each and for a smaller cache's cost
//   on the larger grid. A term in the electrodes squared worth a twentieth
//   of the cost an electrode at 10 (a third at 100) reads 1.14 + 9 / 20
//   and fails. From 1 to 10 it is not flat (1.23 to 1.96; 2.04 on CI's
//   machine): the grid's workpiece is one blank over the electrodes and
//   the 40 mm gaps between them, which the roughing clears, against a
//   single electrode's own blank, and the z-level's contours are refined
//   by far more drops per electrode (the drop-cutter 8 % of a single
//   electrode's build, 31 % of a grid of ten's). The single electrode's
//   quarter of a second runs five times; bound 3.0, a half above CI's,
//   which a term in the electrodes squared worth a sixth of one
//   electrode's cost fails ((1.6 b + 10 c) / (b + c)).
// With the runs below, alone and on two cores shared with a job streaming
// through 256 MB (2026-12-30): without paths 0.86 and 0.76 from 10 to 100,
// with paths 1.52 and 1.64 from 1 to 10 and 1.27 and 1.05 from 10 to 100.
int bench_test() {
  double build[3], analysis[3], with_paths[3], ignored = 0;
  const int grids[3] = {1, 10, 100}, runs[3] = {9, 9, 5};
  for (int g = 0; g < 3; ++g) {
    build[g] = best_build(grids[g], false, runs[g], &analysis[g]);
    if (build[g] < 0) return 2;
    std::printf("%3d electrodes without paths: analysis %.4f, build %.4f cpu s per electrode\n", grids[g], analysis[g],
                build[g]);
  }
  const int paths_runs[3] = {5, 3, 1};
  for (int g = 0; g < 3; ++g) {
    with_paths[g] = best_build(grids[g], true, paths_runs[g], &ignored);
    if (with_paths[g] < 0) return 2;
    std::printf("%3d electrodes with paths: build %.4f cpu s per electrode\n", grids[g], with_paths[g]);
  }
  bool held = true;
  const char* const steps[2] = {"10 against 1", "100 against 10"};
  for (int g = 0; g < 2; ++g) {
    std::string what = std::string("analysis per electrode, ") + steps[g];
    held = kxbench::within_bound(what.c_str(), analysis[g + 1] / analysis[g], 3.0) && held;
    what = std::string("build without paths per electrode, ") + steps[g];
    held = kxbench::within_bound(what.c_str(), build[g + 1] / build[g], 1.9) && held;
  }
  held = kxbench::within_bound("build with paths per electrode, 10 against 1", with_paths[1] / with_paths[0], 3.0) && held;
  held = kxbench::within_bound("build with paths per electrode, 100 against 10", with_paths[2] / with_paths[1], 1.6) && held;
  return held ? 0 : 1;
}

}  // namespace

// The shipped copper scheme's programme of one electrode cut from a real
// product's cavity, in processor seconds.
Timing freeform_programme(tag_t (*make)(double, double)) {
  new_part();
  tag_t body = make(0, 0);
  return build_on({body}, planprog::copper_rows(), true);
}

// Prints the programme times of the freeform electrodes; 1 when one takes
// 10 s or more.
int freeform() {
  bool held = true;
  for (auto [name, make] : {std::pair<const char*, tag_t (*)(double, double)>{"link rod", kxfix::link_rod_electrode},
                            {"bottle", kxfix::bottle_electrode}}) {
    Timing t = freeform_programme(make);
    if (!t.built) {
      std::printf("%-10s electrode: the programme was not built\n", name);
      return 2;
    }
    std::printf("%-10s electrode: programme cpu s %.3f, %zu motions (target under 10 s), peak memory %.1f MB, %.1f times "
                "the motions'\n",
                name, t.build, t.motions, t.peak_growth / 1e6, t.memory_ratio());
    held = held && t.build < 10;
  }
  return held ? 0 : 1;
}

Timing insert_programme(const char* name);
std::string insert_file(const char* name);
bool readable(const std::string& file);

// The freeform programmes against the box electrode's (one electrode, the
// same rows but the last), in one run: processor seconds on a loaded
// machine grow for both, a slower generation for the freeform ones alone.
// The bounds stand a sixth above what they cost today (22.5 and 12.8 times
// the box's; 25.6 and 17 before the z-level's contours stopped
// zig-zagging round the triangles of unchecked spline faces; a
// drop-cutter that tests each triangle as it did before its edges were
// kept made them 43 and 20, the link rod's was 35 before its bodies' and
// faces' boxes were kept and the drop-cutter ruled triangles out by their
// shadows, and 29 before a drop against a stop tried first the triangle
// that had ended the last). The STEP nut insert's electrode, where its
// model is there, 7.4 to 8.5 times (63 before its cones and tori on their sides
// were cut from triangles); 0 when they hold.
// One run beside another test's load costs up to a fifth more, where the
// box's best of three does not; and the ratio is the machine's own: CI's
// (2026-12-29, the benchmark run alone) measured 33.0, 17.4 and 10.0 where
// this one measures 28.6, 12.3 and 7.6 (the freeform runs walk far more
// memory than the box's). Here, under a load of 18 to 31 running jobs on
// 15 cores (2026-12-29), one run each gave 21.9 to 28.4, 12.8 to 20.4 and
// 6.7 to 11.4: the bottle's 20.4 passed a bound a tenth above CI's. The
// bounds stood a fifth above CI's (40 and 21; the nut's 12), so that they
// hold in one run on a loaded machine there. Since a generation keeps its
// latest region results, the box's programme costs a quarter of what it
// did (0.81 to 0.20 s here, paired, one core) and the freeform ones 0.97,
// 0.79 and 0.89 of theirs: here 69.8, 36.0 and 19.9 in one run under load.
// CI's figures scaled so (128, 55 and 36), the bounds a fifth above them.
// On 2026-12-30 one run each, alone and on two cores shared with a job
// streaming through 256 MB, read 40 to 42, 20 to 21 and 12.6 to 18.9 (the
// box's best of three 0.34 s): the bounds stand 2.3 to 3.7 times above
// those, room enough for a slower, noisier machine whose ratios are CI's;
// a generation of the freeform faces four times as costly fails here.
int freeform_test() {
  double box = 1e300;
  for (int k = 0; k < 3; ++k) {
    Timing t = run(1, true);
    if (!t.built) {
      std::printf("box electrode: the programme was not built\n");
      return 2;
    }
    box = std::min(box, t.build);
  }
  std::printf("box electrode: programme cpu s %.3f (the best of three)\n", box);
  bool held = true;
  for (auto [name, make, bound] : {std::tuple<const char*, tag_t (*)(double, double), double>{"link rod", kxfix::link_rod_electrode, 155},
                                   {"bottle", kxfix::bottle_electrode, 66}}) {
    Timing t = freeform_programme(make);
    if (!t.built) {
      std::printf("%-10s electrode: the programme was not built\n", name);
      return 2;
    }
    std::printf("%-10s electrode: programme cpu s %.3f, %zu motions\n", name, t.build, t.motions);
    std::string what = std::string(name) + " programme against the box electrode's";
    held = kxbench::within_bound(what.c_str(), t.build / box, bound) && held;
  }
  if (readable(insert_file("cavity-nut"))) {
    Timing t = insert_programme("cavity-nut");
    if (!t.built) {
      std::printf("nut insert's electrode: the programme was not built\n");
      return 2;
    }
    std::printf("nut insert's electrode: programme cpu s %.3f, %zu motions\n", t.build, t.motions);
    held = kxbench::within_bound("nut insert's electrode's programme against the box's", t.build / box, 43) && held;
  }
  return held ? 0 : 1;
}

// The electrodes of the cavity inserts read from the real models' STEP
// files, those of the folder that are there.
const char* const kInserts[] = {"cavity-nut", "cavity-screw", "cavity-motor"};

std::string insert_file(const char* name) { return std::string(KX_MODELS_DIR "/") + name + ".step"; }

bool readable(const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The copper scheme's programme of the insert's electrode.
Timing insert_programme(const char* name) {
  new_part();
  std::string part = kxbench::temp_root() + "/kx-planner-bench-" + name + ".prt";
  tag_t body = kxfix::cavity_electrode(insert_file(name), part);
  Timing t = build_on({body}, planprog::copper_rows(), true);
  std::remove(part.c_str());
  return t;
}

// The box electrode's programme, the best of three.
double box_programme() {
  double box = 1e300;
  for (int k = 0; k < 3; ++k) box = std::min(box, run(1, true).build);
  return box;
}

// Prints the programmes of the inserts' electrodes against the box
// electrode's: those named, else every one.
int inserts(const std::vector<std::string>& only) {
  double box = box_programme();
  std::printf("box electrode: programme cpu s %.3f (the best of three)\n", box);
  for (const char* name : kInserts) {
    if (!readable(insert_file(name))) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    Timing t = insert_programme(name);
    std::printf("%-13s electrode: programme cpu s %.3f, %zu motions, %.1f times the box's, peak memory %.1f MB, %.1f times "
                "the motions'%s\n",
                name, t.build, t.motions, t.build / box, t.peak_growth / 1e6, t.memory_ratio(), t.built ? "" : " (not built)");
  }
  return 0;
}

// Writes every motion of the box, freeform and insert electrodes'
// programmes to the file, to compare two builds' motions.
int motions(const char* file, bool with_inserts) {
  motion_dump = std::fopen(file, "w");
  if (!motion_dump) return 2;
  run(1, true);
  freeform_programme(kxfix::link_rod_electrode);
  freeform_programme(kxfix::bottle_electrode);
  if (with_inserts)
    for (const char* name : kInserts)
      if (readable(insert_file(name))) insert_programme(name);
  std::fclose(motion_dump);
  return 0;
}

// Saves and posts the box, freeform and insert electrodes' programmes into
// the folder, each as NAME.prt and NAME.nc.
int post(const char* folder) {
  post_folder = folder;
  post_name = "box";
  run(1, true);
  post_name = "link-rod";
  freeform_programme(kxfix::link_rod_electrode);
  post_name = "bottle";
  freeform_programme(kxfix::bottle_electrode);
  for (const char* name : kInserts)
    if (readable(insert_file(name))) {
      post_name = name;
      insert_programme(name);
    }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--test") == 0) return bench_test();
  if (argc >= 2 && std::strcmp(argv[1], "--inserts") == 0) return inserts(std::vector<std::string>(argv + 2, argv + argc));
  if (argc == 3 && std::strcmp(argv[1], "--post") == 0) return post(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--motions") == 0) return motions(argv[2], argc > 3);
  if (argc == 2 && std::strcmp(argv[1], "--freeform") == 0) return freeform();
  if (argc == 2 && std::strcmp(argv[1], "--freeform-test") == 0) return freeform_test();
  std::vector<int> counts;
  int paths_up_to = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paths-up-to") == 0 && i + 1 < argc) paths_up_to = std::atoi(argv[++i]);
    else counts.push_back(std::atoi(argv[i]));
  }
  if (counts.empty()) counts = {1, 10, 50};
  std::vector<double> builds;
  std::printf("%10s %14s %14s %16s\n", "electrodes", "analysis s/el", "build s/el", "with paths s/el");
  for (int n : counts) {
    Timing plain = run(n, false);
    double with_paths = n <= paths_up_to ? run(n, true).build : 0;
    builds.push_back(plain.build);
    if (n <= paths_up_to) std::printf("%10d %14.4f %14.4f %16.3f\n", n, plain.analysis, plain.build, with_paths);
    else std::printf("%10d %14.4f %14.4f %16s\n", n, plain.analysis, plain.build, "-");
  }
  bool flat = builds.size() < 2 || builds.back() <= 1.5 * builds[builds.size() - 2];
  return flat ? 0 : 1;
}
