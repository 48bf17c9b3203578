// Times a large CAM set-up: for each operation a tool (D12 of the tool
// template) and a cavity operation of TT in one of ten programme groups,
// then every parameter of every operation asked, then the part saved and
// opened again. The cost per operation should stay flat: the program ends
// with status 1 when it grows more than 1.5 times from the first count to
// the last.
//
//   cam_bench [COUNT ...]      default: 10 100 1000
//
// With `generate` it times tool-path generation instead: roughing, z-level
// and contour finishing of a sample electrode (a rounded head on a base
// plate), the same three on mould inserts of 12, 70 and 96 pockets (cost
// per face of the workpiece), and the drop-cutter's rate (tool positions, and
// positions times triangles tested, per second), all on one core; status 1
// when the electrode's three operations take 5 s or more. The drop-cutter
// runs on meshes at the deflections the finishing generators use.
//   cam_bench generate [POCKETS ...]   only the inserts of those pocket counts
//
// With `generate --test`, the bounds of a test (label `bench`): roughing
// workpieces of 1, 10 and 100 sample electrodes in rows of ten, per
// electrode in processor time (the best of nine runs at 1, four at 10, one
// at 100), each tenfold against the one before, and the peak of the heap the
// hundred's roughing holds over the motions it keeps; each bound holds in
// one run with the noise its figures show (see kCounts).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "live_heap.hpp"
#include "cam/cam.hpp"
#include "cam/generate/generate.hpp"
#include "geom/geom.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_param.h"
#include "uf_part.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void check(int rc, const char* call) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s failed: %d\n", call, rc);
  std::exit(2);
}

struct Figures {
  double build = 0, ask = 0, save = 0, open = 0;
  long bytes = 0;
};

void start_session() {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  s.config.conf_dir = KX_SOURCE_DIR "/conf";
  s.config.install_dir = KX_BUILD_DIR "/install";
  UF_initialize();
  check(UF_CAM_init_session(), "UF_CAM_init_session");
}

// Asks each parameter of the table the operation has, by its kind.
void ask_every_parameter(tag_t op) {
  for (const kx::cam::ParamSpec& s : kx::cam::param_table()) {
    if (!(s.classes & kx::cam::kOnOperation) && s.inherit != kx::cam::kToolView) continue;
    int i = 0;
    double d = 0;
    tag_t t = NULL_TAG;
    UF_PARAM_feedrate_t f{};
    switch (s.kind) {
      case UF_PARAM_type_int:
      case UF_PARAM_type_toggle: check(UF_PARAM_ask_int_value(op, s.index, &i), "UF_PARAM_ask_int_value"); break;
      case UF_PARAM_type_double: check(UF_PARAM_ask_double_value(op, s.index, &d), "UF_PARAM_ask_double_value"); break;
      case UF_PARAM_type_tag: check(UF_PARAM_ask_tag_value(op, s.index, &t), "UF_PARAM_ask_tag_value"); break;
      case UF_PARAM_type_feed: check(UF_PARAM_ask_subobj_ptr_value(op, s.index, &f), "UF_PARAM_ask_subobj_ptr_value"); break;
    }
  }
}

Figures run(int operations, const std::string& folder) {
  start_session();
  tag_t part = NULL_TAG;
  std::string file = folder + "/cam_" + std::to_string(operations) + ".prt";
  check(UF_PART_new(file.c_str(), 1, &part), "UF_PART_new");
  check(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), "UF_CAM_opt_add_type");
  check(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), "UF_CAM_opt_add_type");
  check(UF_SETUP_create(part, "TT"), "UF_SETUP_create");
  tag_t setup = NULL_TAG, program_root = NULL_TAG, mct_root = NULL_TAG;
  check(UF_SETUP_ask_setup(&setup), "UF_SETUP_ask_setup");
  check(UF_SETUP_ask_program_root(setup, &program_root), "UF_SETUP_ask_program_root");
  check(UF_SETUP_ask_mct_root(setup, &mct_root), "UF_SETUP_ask_mct_root");

  Figures f;
  auto t0 = Clock::now();
  std::vector<tag_t> groups(10), ops;
  for (tag_t& g : groups) {
    check(UF_NCPROG_create("TT", "PROGRAM", &g), "UF_NCPROG_create");
    check(UF_NCGROUP_accept_member(program_root, g), "UF_NCGROUP_accept_member");
  }
  for (int i = 0; i < operations; ++i) {
    tag_t tool = NULL_TAG, op = NULL_TAG;
    check(UF_CUTTER_create("kx_tool_template", "D12", &tool), "UF_CUTTER_create");
    check(UF_NCGROUP_accept_member(mct_root, tool), "UF_NCGROUP_accept_member");
    check(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUMBER, i + 1), "UF_PARAM_set_int_value");
    check(UF_OPER_create("TT", "CAVITY_MILL", &op), "UF_OPER_create");
    check(UF_NCGROUP_accept_member(groups[i % groups.size()], op), "UF_NCGROUP_accept_member");
    check(UF_NCGROUP_accept_member(tool, op), "UF_NCGROUP_accept_member");
    check(UF_PARAM_set_double_value(op, UF_PARAM_STOCK_PART, 0.01 * (i % 30)), "UF_PARAM_set_double_value");
    ops.push_back(op);
  }
  f.build = seconds_since(t0);
  auto t1 = Clock::now();
  for (tag_t op : ops) ask_every_parameter(op);
  f.ask = seconds_since(t1);

  auto t2 = Clock::now();
  check(UF_PART_save(), "UF_PART_save");
  f.save = seconds_since(t2);
  struct stat st {};
  if (stat(file.c_str(), &st) == 0) f.bytes = static_cast<long>(st.st_size);

  start_session();
  auto t3 = Clock::now();
  tag_t again = NULL_TAG;
  UF_PART_load_status_t status{};
  check(UF_PART_open(file.c_str(), &again, &status), "UF_PART_open (again)");
  UF_PART_free_load_status(&status);
  f.open = seconds_since(t3);
  std::remove(file.c_str());
  return f;
}

// A fresh session with a new part holding a TT set-up, the tool template loaded.
void new_cam_part() {
  start_session();
  tag_t part = NULL_TAG;
  // Never saved: only its name is under TMPDIR.
  static const std::string name = kxbench::temp_root() + "/kx-cam-generate-bench.prt";
  check(UF_PART_new(name.c_str(), 1, &part), "UF_PART_new");
  check(UF_CAM_opt_add_type("D:\\kx_conf\\cam_kx\\TT.prt"), "UF_CAM_opt_add_type");
  check(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt"), "UF_CAM_opt_add_type");
  check(UF_SETUP_create(part, "TT"), "UF_SETUP_create");
}

tag_t block(double x, double y, double z, double dx, double dy, double dz) {
  double corner[3] = {x, y, z};
  std::string a = std::to_string(dx), b = std::to_string(dy), c = std::to_string(dz);
  char* edges[3] = {a.data(), b.data(), c.data()};
  tag_t feature = NULL_TAG, body = NULL_TAG;
  check(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), "UF_MODL_create_block1");
  check(UF_MODL_ask_feat_body(feature, &body), "UF_MODL_ask_feat_body");
  return body;
}

// Rounds the body's edges that run along Z (vertical) or lie at z = `level`.
void round_edges(tag_t body, double radius, double level) {
  uf_list_p_t edges = nullptr, chosen = nullptr;
  check(UF_MODL_ask_body_edges(body, &edges), "UF_MODL_ask_body_edges");
  check(UF_MODL_create_list(&chosen), "UF_MODL_create_list");
  int n = 0;
  UF_MODL_ask_list_count(edges, &n);
  for (int i = 0; i < n; ++i) {
    tag_t e = NULL_TAG;
    UF_MODL_ask_list_item(edges, i, &e);
    double p1[3], p2[3];
    int verts = 0;
    check(UF_MODL_ask_edge_verts(e, p1, p2, &verts), "UF_MODL_ask_edge_verts");
    bool vertical = std::abs(p1[0] - p2[0]) < 1e-6 && std::abs(p1[1] - p2[1]) < 1e-6;
    bool at_level = std::abs(p1[2] - level) < 1e-6 && std::abs(p2[2] - level) < 1e-6;
    if (vertical || at_level) UF_MODL_put_list_item(chosen, e);
  }
  std::string r = std::to_string(radius);
  tag_t feature = NULL_TAG;
  check(UF_MODL_create_blend(r.data(), chosen, 0, 0, 0, 0.001, &feature), "UF_MODL_create_blend");
  UF_MODL_delete_list(&edges);
  UF_MODL_delete_list(&chosen);
}

// An electrode as it is machined, head up: a 40 x 34 x 8 base plate and on
// it a head 24 x 18 up to z = 22, its sides and top rounded; centred at
// (x, y).
tag_t sample_electrode(double x = 0, double y = 0) {
  tag_t head = block(x - 12, y - 9, 6, 24, 18, 16);
  round_edges(head, 3, 22);
  tag_t base = block(x - 20, y - 17, 0, 40, 34, 8);
  check(UF_MODL_unite_bodies(base, head), "UF_MODL_unite_bodies");
  return base;
}

// A 200 x 150 x 60 insert with pockets 5 to 23 deep, in rows.
tag_t insert(int pockets) {
  tag_t body = block(0, 0, 0, 200, 150, 60);
  int cols = static_cast<int>(std::ceil(std::sqrt(pockets * 200.0 / 150.0)));
  int rows = (pockets + cols - 1) / cols;
  double cw = 190.0 / cols, ch = 140.0 / rows;
  for (int k = 0; k < pockets; ++k) {
    int i = k % cols, j = k / cols;
    double depth = 5 + (k % 7) * 3;
    tag_t tool = block(5 + i * cw + cw * 0.2, 5 + j * ch + ch * 0.2, 60 - depth, cw * 0.6, ch * 0.6, depth + 1);
    check(UF_MODL_subtract_bodies(body, tool), "UF_MODL_subtract_bodies");
  }
  return body;
}

struct Setup {
  tag_t workpiece = NULL_TAG, mct = NULL_TAG;
};

Setup make_setup(const std::vector<tag_t>& part_bodies, double blank_offset) {
  tag_t setup = NULL_TAG, geom_root = NULL_TAG, mct = NULL_TAG;
  check(UF_SETUP_ask_setup(&setup), "UF_SETUP_ask_setup");
  UF_SETUP_ask_geom_root(setup, &geom_root);
  UF_SETUP_ask_mct_root(setup, &mct);
  tag_t mcs = NULL_TAG, wp = NULL_TAG;
  check(UF_NCGEOM_create("TT", "MCS", &mcs), "UF_NCGEOM_create");
  check(UF_NCGROUP_accept_member(geom_root, mcs), "UF_NCGROUP_accept_member");
  double origin[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  check(UF_CSYS_create_matrix(m, &matrix), "UF_CSYS_create_matrix");
  check(UF_CSYS_create_temp_csys(origin, matrix, &csys), "UF_CSYS_create_temp_csys");
  check(UF_PARAM_set_tag_value(mcs, UF_PARAM_MCS, csys), "UF_PARAM_set_tag_value");
  check(UF_NCGEOM_create("TT", "WORKPIECE_KX", &wp), "UF_NCGEOM_create");
  check(UF_NCGROUP_accept_member(mcs, wp), "UF_NCGROUP_accept_member");
  std::vector<tag_t> bodies = part_bodies;
  check(UF_CAMGEOM_append_items(wp, UF_CAM_part, static_cast<int>(bodies.size()), bodies.data(), nullptr),
        "UF_CAMGEOM_append_items");
  double offsets[6] = {blank_offset, blank_offset, blank_offset, blank_offset, 2, 0};
  check(UF_CAM_set_auto_blank(wp, UF_CAM_auto_block_type, offsets), "UF_CAM_set_auto_blank");
  return {wp, mct};
}

tag_t operation(const Setup& s, const char* subtype, const char* tool_subtype, double diameter, double corner) {
  tag_t tool = NULL_TAG, op = NULL_TAG;
  check(UF_CUTTER_create("kx_tool_template", tool_subtype, &tool), "UF_CUTTER_create");
  check(UF_NCGROUP_accept_member(s.mct, tool), "UF_NCGROUP_accept_member");
  check(UF_PARAM_set_double_value(tool, UF_PARAM_TL_DIAMETER, diameter), "UF_PARAM_set_double_value");
  check(UF_PARAM_set_double_value(tool, UF_PARAM_TL_COR1_RAD, corner), "UF_PARAM_set_double_value");
  check(UF_OPER_create("TT", subtype, &op), "UF_OPER_create");
  check(UF_NCGROUP_accept_member(s.workpiece, op), "UF_NCGROUP_accept_member");
  check(UF_NCGROUP_accept_member(tool, op), "UF_NCGROUP_accept_member");
  return op;
}

int face_count(tag_t body) { return static_cast<int>(kx::geom::body_payload(body).faces().size()); }

// Generates the three operations on the body; returns the processor
// seconds of each.
std::vector<double> three_operations(tag_t body, double blank_offset, double contour_step) {
  Setup s = make_setup({body}, blank_offset);
  tag_t rough = operation(s, "CAVITY_MILL", "D12", 10, 0);
  check(UF_PARAM_set_double_value(rough, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 1), "depth");
  tag_t zlevel = operation(s, "ZLEVEL_PROFILE", "D10R1", 6, 1);
  check(UF_PARAM_set_double_value(zlevel, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 0.5), "depth");
  tag_t contour = operation(s, "FIXED_CONTOUR", "R5", 6, 3);
  check(UF_PARAM_set_double_value(contour, UF_PARAM_STEPOVER_DIST, contour_step), "stepover");
  std::vector<double> out;
  for (tag_t op : {rough, zlevel, contour}) {
    // Processor time: a loaded machine's other work does not count.
    double t = kxbench::process_cpu_seconds();
    std::shared_ptr<kx::cam::ToolPath> path = kx::cam::generate_path(op);
    out.push_back(kxbench::process_cpu_seconds() - t);
    std::printf("    %-16s %8zu motions %8.3f cpu s\n", kx::session().get(op).name.c_str(), path->motions.size(), out.back());
  }
  return out;
}

void drop_cutter_rate(tag_t body) {
  // Contour finishing meshes to 0.0007 mm, z-level and the gouge check to 0.002.
  for (double deflection : {0.0007, 0.002}) {
    auto mesh = kx::cam::gen::mesh_of({kx::geom::shape_of(body)}, deflection);
    kx::cam::gen::Cutter ball{3, 3}, bull{5, 1};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(-22, 22), y(-19, 19);
    for (auto [name, c] : {std::pair<const char*, kx::cam::gen::Cutter>{"ball 6", ball}, {"bull-nose 10 R1", bull}}) {
      const int positions = 200000;
      size_t tests = 0;
      double sum = 0;
      Clock::time_point t = Clock::now();
      for (int i = 0; i < positions; ++i) sum += kx::cam::gen::drop_cutter(*mesh, c, x(rng), y(rng), -100, &tests);
      double s = seconds_since(t);
      std::printf("  drop-cutter %-16s at %.4f, %zu triangles: %.2f M positions/s, %.1f M position-triangle tests/s (%.0f)\n",
                  name, deflection, kx::cam::gen::triangle_count(*mesh), positions / s / 1e6, tests / s / 1e6,
                  sum / positions);
    }
  }
}

// A roughing operation, levels 2 apart, on a workpiece of `count` sample
// electrodes 60 apart in rows of ten.
tag_t roughing_of_electrodes(int count) {
  new_cam_part();
  std::vector<tag_t> bodies;
  for (int k = 0; k < count; ++k) bodies.push_back(sample_electrode(60.0 * (k % 10), 60.0 * (k / 10)));
  Setup s = make_setup(bodies, 5);
  tag_t rough = operation(s, "CAVITY_MILL", "D12", 10, 0);
  // Levels 2 apart: half the levels of the electrode's own benchmark, so
  // that the hundred's roughing stays within a test's time.
  check(UF_PARAM_set_double_value(rough, UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH, 2), "depth");
  return rough;
}

// The workpieces of the test and the runs of each (the least processor
// time counts): one electrode's roughing is a tenth of a second, where one
// run's noise is the figure's own size, so it runs nine times (a second in
// all); ten's, a second, four times; a hundred's, near twenty, once.
constexpr int kCounts[3] = {1, 10, 100}, kRuns[3] = {9, 4, 1};

// The bounds, from two runs on a machine loaded by a full test run at -j 3
// (2026-12-29; cpu s per electrode 0.13-0.15 / 0.11-0.13 / 0.17-0.21):
// - 10 against 1: 0.80 and 0.84 (0.70 to 0.94 with levels 1 apart; the
//   best of three at 10 varies by a fifth), one electrode's roughing
//   carrying the blank and meshes alone. With the single electrode's best
//   of three it read 0.67 to 1.02 in four runs (2026-12-30, alone and on
//   two cores shared with a job streaming through 256 MB: one run's 0.13
//   to 0.17 s at 1 is the noise); with its best of nine, 0.88 to 1.06 (the
//   best of three at 10 then 1.17 to 1.59 s: it runs four times since).
//   The bound 1.5 leaves 1.4 times the largest for a machine with smaller
//   caches, where ten electrodes' working set costs more than one's; a
//   per-electrode cost that doubles from 1 to 10 reads 1.8 and fails, and
//   so does a term in the electrodes squared worth a fourteenth of one
//   electrode's roughing ((0.9 b + 10 c) / (b + c)).
// - 100 against 10: 1.34 and 1.97 (the hundred's one run varies by a
//   fifth under load). A grid of ten rows clears a quarter more motions an
//   electrode than one row (726 against 567), and each motion costs more
//   (0.23 to 0.29 against 0.19 to 0.22 ms): the generation is not flat in
//   the workpiece's size. The bound 2.6, a third above the largest, holds
//   it there until it is made flat. Since the slices of a level are
//   united in one call (they were one body at a time): 1.41 and 1.61;
//   1.07 to 1.48 in ten runs alone and beside a memory-streaming job
//   (2026-12-30). A term in the electrodes squared worth a sixth of the
//   cost at 10 reads (1.3 x 5/6 + 10/6) 2.75 and fails.
// - peak memory over the motions kept, at 100: the most heap bytes live at
//   once during the generation above those live before it, counted by the
//   process itself (live_heap.hpp), against the bytes of the motions kept:
//   34,403,200 over 12,141,192, 2.83, the same to the byte in every run,
//   loaded or not (the resident size it replaced read 4.04 to 5.58 on one
//   build, with what the allocator kept from the runs before); 35,805,320
//   (2.95) on 2026-12-29, the peak then in the offset that tests whether
//   the overhangs' shadow stands out past the sections. Since that test
//   shrinks the shadow a group of loops at a time, the level regions and
//   the overhangs are given back before the motions are gathered, and the
//   kept region results before gathering: 30,568,416, 2.52, the peak now in
//   the offset of a level's free region; 30,445,488 over 72,567 motions,
//   2.50, since each section round the tool's bottom edge keeps the next
//   one up's width (249 motions more, the peak 187 kB less). The bound 2.7
//   leaves a fourteenth for another C++ library's or kernel's own
//   allocations and fails a growth of a tenth.
constexpr double kTenAgainstOne = 1.5, kHundredAgainstTen = 2.6, kPeakOverKept = 2.7;

// An FNV-1a hash of every value of the motions, printed so that a change
// meant to keep the path as it is can be seen to (the same build's runs
// give the same hash).
uint64_t motions_hash(const kx::cam::ToolPath& path) {
  uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) h = (h ^ ((bits >> (8 * k)) & 0xff)) * 0x100000001b3ULL;
  };
  for (const kx::cam::Motion& m : path.motions) {
    add(static_cast<double>(m.kind));
    add(m.feed);
    add(m.arc ? 1 : 0);
    add(m.radius);
    add(m.cycle);
    add(m.cycle_depth);
    add(m.cycle_clearance);
    add(m.cycle_step);
    add(m.cycle_dwell);
    for (int k = 0; k < 3; ++k) {
      add(m.end[k]);
      add(m.centre[k]);
      add(m.axis[k]);
      add(m.arc_axis[k]);
    }
  }
  return h;
}

// The bounds of generation as a test; 0 when they hold.
int generation_test() {
  std::vector<double> per;
  size_t kept_bytes = 0;
  long long peak_growth = -1;
  for (int k = 0; k < 3; ++k) {
    const int count = kCounts[k];
    tag_t rough = roughing_of_electrodes(count);
    std::shared_ptr<kx::cam::ToolPath> path;
    // What generation holds at its peak above what the process held
    // before, measured on each workpiece; the last one's, a single run, is
    // judged.
    const long long before = kxbench::heap::live_bytes();
    kxbench::heap::restart_peak();
    kxbench::CpuRuns runs = kxbench::cpu_runs(kRuns[k], [&] { path = kx::cam::generate_path(rough); });
    peak_growth = kxbench::heap::counting() ? kxbench::heap::peak_bytes() - before : -1;
    kept_bytes = path->motions.size() * sizeof(kx::cam::Motion);
    std::printf("%3d electrodes: motions' hash %016llx\n", count, static_cast<unsigned long long>(motions_hash(*path)));
    per.push_back(runs.best() / count);
    std::printf("%3d electrodes: %zu motions kept, %.1f MB; roughing cpu s best %.3f median %.3f, per electrode %.4f; "
                "peak heap growth %lld bytes\n",
                count, path->motions.size(), kept_bytes / 1e6, runs.best(), runs.median(), per.back(), peak_growth);
  }
  bool held = kxbench::within_bound("roughing cpu s per electrode, 10 electrodes against 1", per[1] / per[0], kTenAgainstOne);
  held = kxbench::within_bound("roughing cpu s per electrode, 100 electrodes against 10", per[2] / per[1],
                               kHundredAgainstTen) && held;
  if (peak_growth >= 0) {
    std::printf("peak heap growth of the 100 electrodes' roughing: %.1f MB\n", peak_growth / 1e6);
    held = kxbench::within_bound("peak memory of roughing over the motions it keeps",
                                 static_cast<double>(peak_growth) / kept_bytes, kPeakOverKept) && held;
  } else {
    std::printf("peak memory not measured: a sanitizer owns the heap\n");
  }
  return held ? 0 : 1;
}

// The three operations on mould inserts of those pocket counts (96 pockets:
// 486 faces), with their cost per face.
void inserts(const std::vector<int>& pocket_counts) {
  for (int pockets : pocket_counts) {
    new_cam_part();
    tag_t body = insert(pockets);
    int faces = face_count(body);
    std::printf("insert with %d pockets, %d faces\n", pockets, faces);
    std::vector<double> t = three_operations(body, 0, 1.0);
    std::printf("  per face: %.2f ms roughing, %.2f ms z-level, %.2f ms contour\n", t[0] / faces * 1e3, t[1] / faces * 1e3,
                t[2] / faces * 1e3);
  }
}

// The generation benchmark: prints its figures; 1 when the electrode's three
// operations take 5 s or more. With pocket counts, only the inserts of those.
int generation(const std::vector<int>& only_pockets) {
  if (!only_pockets.empty()) {
    inserts(only_pockets);
    return 0;
  }
  new_cam_part();
  tag_t electrode = sample_electrode();
  std::printf("sample electrode, %d faces\n", face_count(electrode));
  std::vector<double> e = three_operations(electrode, 5, 0.3);
  double total = e[0] + e[1] + e[2];
  std::printf("  three operations: %.3f s (target under 5 s)\n", total);
  drop_cutter_rate(electrode);
  inserts({12, 70, 96});
  return total < 5 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "generate" && std::string(argv[2]) == "--test") return generation_test();
  if (argc > 1 && std::string(argv[1]) == "generate") {
    std::vector<int> pockets;
    for (int i = 2; i < argc; ++i) pockets.push_back(std::atoi(argv[i]));
    return generation(pockets);
  }
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000};
  const std::string folder = kxbench::temp_folder("kx-cam-bench");
  std::printf("%10s %9s %9s %9s %9s %14s %12s\n", "operations", "build s", "ask s", "save s", "open s", "us/operation",
              "file bytes");
  std::vector<double> per;
  for (int n : counts) {
    Figures f = run(n, folder);
    per.push_back((f.build + f.ask + f.save + f.open) / n * 1e6);
    std::printf("%10d %9.3f %9.3f %9.3f %9.3f %14.1f %12ld\n", n, f.build, f.ask, f.save, f.open, per.back(), f.bytes);
  }
  rmdir(folder.c_str());
  double growth = per.back() / per.front();
  std::printf("cost per operation, last count over first: %.2f (flat within 1.5)\n", growth);
  return growth > 1.5 ? 1 : 0;
}
