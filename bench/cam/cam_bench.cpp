// Times a large CAM set-up: for each operation a tool (D12 of the tool
// template) and a cavity operation of TT in one of ten programme groups,
// then every parameter of every operation asked, then the part saved and
// opened again. The cost per operation should stay flat: the program ends
// with status 1 when it grows more than 1.5 times from the first count to
// the last.
//
//   cam_bench [COUNT ...]      default: 10 100 1000
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cam/cam.hpp"
#include "core/session.hpp"
#include "uf.h"
#include "uf_cam.h"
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000};
  char folder[] = "/tmp/kx-cam-bench-XXXXXX";
  if (!mkdtemp(folder)) return 2;
  std::printf("%10s %9s %9s %9s %9s %14s %12s\n", "operations", "build s", "ask s", "save s", "open s", "us/operation",
              "file bytes");
  std::vector<double> per;
  for (int n : counts) {
    Figures f = run(n, folder);
    per.push_back((f.build + f.ask + f.save + f.open) / n * 1e6);
    std::printf("%10d %9.3f %9.3f %9.3f %9.3f %14.1f %12ld\n", n, f.build, f.ask, f.save, f.open, per.back(), f.bytes);
  }
  rmdir(folder);
  double growth = per.back() / per.front();
  std::printf("cost per operation, last count over first: %.2f (flat within 1.5)\n", growth);
  return growth > 1.5 ? 1 : 0;
}
