// Times the batch queue (toolpath_batch_queue) through kxrun: one pass over
// COUNT copies of the queue scene's programmed part (an operation to
// generate, two under NONE), each without a job record, so moved into the
// ok folder. The queue's own cost a part is the pass's time less a run that
// only opens and closes the window (start-up) and less the generation of
// the same operations, timed here in this process on the same parts. The
// aim: below 0.3 s a part.
//
//   batch_queue_bench [COUNT]    default: 20
//   exit status 1 when the aim is missed or a run fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_steps.hpp"
#include "kxtest.hpp"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

using namespace kxbench;

std::string part_name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "p%02d.prt", i);
  return name;
}

// Seconds spent generating the queue's operation of every part, as the
// queue does it (opened, generated, closed unsaved).
double generation_seconds(const std::string& drives, int count) {
  kxtest::fresh_session();
  kx::session().config.drive_root = drives;
  double total = 0;
  for (int i = 1; i <= count; ++i) {
    std::string path = "E:\\q\\" + part_name(i);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    check(UF_PART_open(path.c_str(), &part, &status), "opening a part");
    UF_PART_free_load_status(&status);
    tag_t oper = NULL_TAG;
    check(UF_OBJ_cycle_by_name("CAVITY_MILL_D12", &oper), "finding the operation");
    logical generated = false;
    const auto t0 = std::chrono::steady_clock::now();
    check(UF_PARAM_generate(oper, &generated), "generating");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    check(UF_PART_close(part, 1, 1), "closing");
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  if (count < 1) return 1;
  const std::string folder = kxbench::temp_folder("batch_queue_bench"), build = KX_BUILD_DIR, kxrun = build + "/bin/kxrun";
  const std::string drives = folder + "/drives", queue = drives + "/e/q", tests = build + "/test-commands";
  run(kxrun + " --commands " + tests + " --save " + folder + "/scene.prt workflow_scene > /dev/null", "the scene");
  fs::create_directories(drives + "/e");
  run(kxrun + " --part " + folder + "/scene.prt --commands " + tests + " --drives " + drives +
          " --app cam cam_setup_scene batch_queue_scene > /dev/null",
      "the queue scene");
  for (int i = 1; i <= count; ++i) fs::copy_file(queue + "/a.prt", queue + "/" + part_name(i));
  fs::remove(queue + "/a.prt");
  fs::remove(queue + "/a.temp");
  fs::remove(queue + "/b.prt");
  const double generation = generation_seconds(drives, count);

  write(folder + "/idle.answers", "window set 2002 E:\\q\ncancel\n");
  write(folder + "/pass.answers", "window set 2002 E:\\q\nwindow press 2006\nwindow press 2003\ncancel\n");
  const std::string common = kxrun + " --part " + folder + "/scene.prt --drives " + drives + " --app cam --answers ";
  RunTimes idle = timed_run(common + folder + "/idle.answers toolpath_batch_queue > " + folder + "/idle.txt 2>&1",
                            "the start-up");
  RunTimes pass = timed_run(common + folder + "/pass.answers toolpath_batch_queue > " + folder + "/pass.txt 2>&1",
                            "the pass");
  int moved = 0;
  for (int i = 1; i <= count; ++i) moved += fs::exists(queue + "/ok/" + part_name(i));
  const double per_part = (pass.wall - idle.wall - generation) / count;
  const double aim = 0.3;
  std::printf("%d parts: pass %.2f s, start-up %.2f s, generation %.2f s: the queue %.3f s a part (aim %.1f)\n",
              count, pass.wall, idle.wall, generation, per_part, aim);
  if (moved != count) {
    std::fprintf(stderr, "only %d of %d parts reached the ok folder: see %s/pass.txt\n", moved, count, folder.c_str());
    return 1;
  }
  std::printf("%s\n", per_part > aim ? "MISSED: the queue's cost a part is above its aim" : "within the aim");
  int failed = per_part > aim;
  if (!failed) fs::remove_all(folder);
  return failed;
}
