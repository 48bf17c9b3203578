// The steps the benchmarks that time kxrun runs share: stop on a failed
// host call or command, write an input file, time a run, and read the
// children's CPU time and peak memory.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kxbench {

// Ends the benchmark when a host call failed.
inline void check(int rc, const char* what) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s failed: %d\n", what, rc);
  std::exit(1);
}

// Runs a shell command of the benchmark's own making; ends it on failure.
inline void run(const std::string& command, const char* what) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "%s failed: %s\n", what, command.c_str());
    std::exit(1);
  }
}

inline void write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// User and system seconds of every child that has ended.
inline double child_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The largest resident size of any ended child, in MB.
inline double child_peak_mb() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_maxrss / 1024.0;
}

// The wall-clock and CPU seconds of one timed run.
struct RunTimes {
  double wall, cpu;
};

// Runs the command as run() does and times it: the wall clock, and the CPU
// time of the children it ended.
inline RunTimes timed_run(const std::string& command, const char* what) {
  const double cpu0 = child_cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  run(command, what);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {wall, child_cpu_seconds() - cpu0};
}

// A new folder for the run's files under $TMPDIR (/tmp when unset), so that
// a test run keeps them where its runner says; ends the benchmark when none
// can be made.
// The folder for temporary files: $TMPDIR, /tmp when unset.
inline std::string temp_root() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

inline std::string temp_folder(const char* prefix) {
  std::string pattern = temp_root() + "/" + prefix + "_XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (!mkdtemp(path.data())) {
    std::fprintf(stderr, "cannot make a folder like %s\n", pattern.c_str());
    std::exit(1);
  }
  return path.data();
}

// The processor time of this process (user and system), in seconds.
inline double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor times of `reps` runs of `work`, least first. Load on the
// machine only ever adds to a run, so the least of a few is the figure a
// bound can hold to; the median is the one to report.
struct CpuRuns {
  std::vector<double> seconds;
  double best() const { return seconds.front(); }
  double median() const { return seconds[seconds.size() / 2]; }
};

inline CpuRuns cpu_runs(int reps, const std::function<void()>& work) {
  CpuRuns runs;
  for (int i = 0; i < std::max(reps, 1); ++i) {
    const double t0 = process_cpu_seconds();
    work();
    runs.seconds.push_back(process_cpu_seconds() - t0);
  }
  std::sort(runs.seconds.begin(), runs.seconds.end());
  return runs;
}

// Whether a size run `runs` times in `rounds` rounds of every size takes
// round r: its runs spread evenly over the rounds, the first in the first.
// Runs of different sizes in turns let a spell of load on the machine fall
// on one run of each size rather than on every run of one.
inline bool takes_round(int r, int runs, int rounds) {
  const int stride = std::max(1, rounds / std::max(runs, 1));
  return r % stride == 0 && r / stride < runs;
}

// A kilobyte figure of this process's /proc status (VmRSS, VmHWM); -1 when
// it cannot be read.
inline long status_kb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

// Starts the peak resident size afresh from the present one; false where
// the system does not let it.
inline bool reset_peak() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// A bound a benchmark run as a test keeps: prints the figure against it and
// says whether it held.
inline bool within_bound(const char* what, double figure, double bound) {
  const bool held = figure <= bound;
  std::printf("%-58s %10.4f  bound %8.4f  %s\n", what, figure, bound, held ? "ok" : "EXCEEDED");
  return held;
}

}  // namespace kxbench
