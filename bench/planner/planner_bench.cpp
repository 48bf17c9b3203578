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
//   planner_bench --test   grids of 5 and 20 with generation, the best of
//       two runs each in processor time, with the bounds of a test: the
//       build with paths per electrode at 20 within 1.2 times that at 5,
//       without paths within 1.5 times.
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
};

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
  start = now();
  planprog::Built built = planprog::build_programme(list, std::move(rows), generate);
  t.build = seconds_since(start) / count;
  t.built = built.built;
  t.motions = motions_of(built.operations);
  if (generate && t.motions == 0) t.built = false;
  planprog::free_analysed(list);
  return t;
}

// The bounds of a test; 0 when they hold.
int bench_test() {
  double per[2][2] = {};   // [grid][without, with paths], the best of two
  const int grids[2] = {5, 20};
  for (int g = 0; g < 2; ++g)
    for (int with = 0; with < 2; ++with) {
      double best = 1e300;
      for (int k = 0; k < 2; ++k) {
        Timing t = run(grids[g], with == 1);
        if (!t.built) {
          std::printf("%3d electrodes: the programme was not built\n", grids[g]);
          return 2;
        }
        best = std::min(best, t.build);
      }
      per[g][with] = best;
      std::printf("%3d electrodes %s paths: build cpu s per electrode %.4f\n", grids[g], with ? "with" : "without", best);
    }
  bool held = kxbench::within_bound("build with paths per electrode, 20 against 5", per[1][1] / per[0][1], 1.2);
  held = kxbench::within_bound("build without paths per electrode, 20 against 5", per[1][0] / per[0][0], 1.5) && held;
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
    std::printf("%-10s electrode: programme cpu s %.3f, %zu motions (target under 10 s)\n", name, t.build, t.motions);
    held = held && t.build < 10;
  }
  return held ? 0 : 1;
}

// The freeform programmes against the box electrode's (one electrode, the
// same rows but the last), in one run: processor seconds on a loaded
// machine grow for both, a slower generation for the freeform ones alone.
// The bounds stand a sixth to a fifth above what they cost today (25.6 and
// 17 times the box's; a drop-cutter that tests each triangle as it did
// before its edges were kept made them 43 and 20, the link rod's was 35
// before its bodies' and faces' boxes were kept and the drop-cutter ruled
// triangles out by their shadows, and 29 before a drop against a stop
// tried first the triangle that had ended the last); 0 when they hold.
// One run beside another test's load costs up to a fifth more (the link
// rod's 25.6 was 30.9 beside a template programming bench), where the box's
// best of three does not: the bounds allow that noise (32 and 22), so that
// they hold in one run.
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
  for (auto [name, make, bound] : {std::tuple<const char*, tag_t (*)(double, double), double>{"link rod", kxfix::link_rod_electrode, 32},
                                   {"bottle", kxfix::bottle_electrode, 22}}) {
    Timing t = freeform_programme(make);
    if (!t.built) {
      std::printf("%-10s electrode: the programme was not built\n", name);
      return 2;
    }
    std::printf("%-10s electrode: programme cpu s %.3f, %zu motions\n", name, t.build, t.motions);
    std::string what = std::string(name) + " programme against the box electrode's";
    held = kxbench::within_bound(what.c_str(), t.build / box, bound) && held;
  }
  return held ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--test") == 0) return bench_test();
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
