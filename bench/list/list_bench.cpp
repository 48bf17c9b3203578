// Times `kxrun --list` over the installed commands (build/commands, some two
// hundred libraries): the processor time of the child, user and system, the
// best and the median of a few runs. A listing reads each library's headers
// and symbol tables, not its bytes.
//
//   list_bench [--reps N]          default 5 runs
//   list_bench --test [--reps N]   the same; exits 1 when the best run takes
//                                  more than 0.1 s of processor time
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_steps.hpp"

int main(int argc, char** argv) {
  int reps = 5;
  bool test = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--test") test = true;
    else if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
  }
  const std::string command = std::string("'") + KX_BUILD_DIR + "/bin/kxrun' --commands '" + KX_BUILD_DIR +
                              "/commands' --list > /dev/null";
  std::vector<double> cpu;
  for (int r = 0; r < reps; ++r) cpu.push_back(kxbench::timed_run(command, "kxrun --list").cpu);
  std::sort(cpu.begin(), cpu.end());
  std::printf("kxrun --list: %d runs, cpu s best %.4f median %.4f\n", reps, cpu.front(), cpu[cpu.size() / 2]);
  if (!test) return 0;
  return kxbench::within_bound("kxrun --list, best cpu s", cpu.front(), 0.1) ? 0 : 1;
}
