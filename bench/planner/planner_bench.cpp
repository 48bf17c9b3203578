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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_steps.hpp"
#include "core/session.hpp"
#include "machprice.h"
#include "my_func.h"
#include "planner_build.h"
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

operation_row row(const char* kind, const char* tool, int rmf, double step) {
  operation_row r;
  std::memset(&r, 0, sizeof r);
  r.oper.state = 1;
  r.oper.rmf = rmf;
  r.oper.feed = 2000;
  r.oper.speed = 6000;
  r.oper.step_or_depth = step;
  std::snprintf(r.oper.oper_name, sizeof r.oper.oper_name, "%s", kind);
  std::snprintf(r.oper.oper_des, sizeof r.oper.oper_des, "%s", kind);
  std::snprintf(r.oper.tool_name, sizeof r.oper.tool_name, "%s", tool);
  std::snprintf(r.oper.ref_tool_name, sizeof r.oper.ref_tool_name, "N");
  r.dlg_part_stock = r.dlg_floor_stock = -0.2;
  return r;
}

struct Timing {
  double analysis = 0, build = 0;
};

Timing run(int count, bool generate) {
  kx::Session& s = kx::session();
  s.reset();
  s.config = kx::SessionConfig();
  s.config.conf_dir = KX_SOURCE_DIR "/conf";
  s.config.install_dir = KX_BUILD_DIR "/install";
  UF_initialize();
  tag_t part = NULL_TAG;
  UF_PART_new("bench.prt", 1, &part);
  int side = 1;
  while (side * side < count) ++side;
  std::vector<tag_t> bodies;
  for (int i = 0; i < count; ++i) bodies.push_back(electrode(40.0 * (i % side), 40.0 * (i / side)));
  Timing t;
  double start = now();
  std::vector<elec_cam_data> list(count);
  for (int i = 0; i < count; ++i) {
    std::memset(&list[i], 0, sizeof list[i]);
    analy_elec_data_cam(bodies[i], &list[i], 1);
    list[i].next = i + 1 < count ? &list[i + 1] : nullptr;
  }
  t.analysis = seconds_since(start) / count;
  tool_libref_rec* tools = nullptr;
  holder_libref_rec* holders = nullptr;
  MY_read_tool_libref_ne("tool_data_define_start_1:", &tools, TOOL_LIBREF_PATH);
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &holders, HOLDER_LIBREF_PATH);
  set_planner_tool_list(tools);
  set_planner_holder_list(holders);
  dlg_defa d;
  std::memset(&d, 0, sizeof d);
  d.have_r = d.have_f = 1;
  d.r_stock = -0.2;
  d.f_stock = -0.05;
  d.clear_plane = 20;
  d.x_add_blank = d.y_add_blank = 2.5;
  d.z_add_blank = 0.25;
  d.generate_path = generate ? 1 : 0;
  std::snprintf(d.prog_name, sizeof d.prog_name, "P");
  std::snprintf(d.prog_suffix, sizeof d.prog_suffix, "01");
  std::snprintf(d.group_name, sizeof d.group_name, "P");
  std::snprintf(d.group_suffix, sizeof d.group_suffix, "R");
  std::vector<operation_row> rows = {row("CAV_BOT", "D10", 1, 0.5), row("ZLE_EDM", "D6", 3, 0.1),
                                     row("FACE_EDM", "D6", 4, 3)};
  std::vector<tag_t> edm;
  for (auto& e : list)
    if (e.elec_data.elec_edm_face) edm.push_back(e.elec_data.elec_edm_face);
  rows[2].area_face_count = static_cast<int>(edm.size());
  rows[2].area_face_p = edm.data();
  static start_point_set starts;
  check_block_rec* blocks = nullptr;
  tag_t mcs = NULL_TAG, workpiece = NULL_TAG;
  start = now();
  if (initialized_ca(PLANNER_TT_PART) && initialized_ca("D:\\kx_conf\\cam_kx\\cam_list\\ug12\\kx_elec_copper.prt") &&
      create_mcs_add_clear_plan(&d, nullptr, &list[0], &mcs) && create_workpiec(&d, &list[0], mcs, &workpiece) &&
      create_from_side_start_poin(&list[0], mcs, &starts)) {
    calc_tool_pat(&d, rows.data(), 3, mcs, workpiece, "kx_elec_copper", tools, &list[0], &blocks, 1);
    copy_other_tool_pat(&d, rows.data(), 3, workpiece, &list[0]);
  }
  t.build = seconds_since(start) / count;
  for (auto& r : rows) UF_free(r.oper_p);
  for (auto& e : list) UF_free(e.elec_data.head_faces);
  free_check_block_list(&blocks);
  free_start_point_set(&starts);
  set_planner_tool_list(nullptr);
  set_planner_holder_list(nullptr);
  MY_free_tool_libref_list(&tools);
  free_holder_libref_list(&holders);
  return t;
}

// The bounds of a test; 0 when they hold.
int bench_test() {
  double per[2][2] = {};   // [grid][without, with paths], the best of two
  const int grids[2] = {5, 20};
  for (int g = 0; g < 2; ++g)
    for (int with = 0; with < 2; ++with) {
      double best = 1e300;
      for (int k = 0; k < 2; ++k) best = std::min(best, run(grids[g], with == 1).build);
      per[g][with] = best;
      std::printf("%3d electrodes %s paths: build cpu s per electrode %.4f\n", grids[g], with ? "with" : "without", best);
    }
  bool held = kxbench::within_bound("build with paths per electrode, 20 against 5", per[1][1] / per[0][1], 1.2);
  held = kxbench::within_bound("build without paths per electrode, 20 against 5", per[1][0] / per[0][0], 1.5) && held;
  return held ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--test") == 0) return bench_test();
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
