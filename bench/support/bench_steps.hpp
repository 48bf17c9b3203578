// The steps the benchmarks that time kxrun runs share: stop on a failed
// host call or command, write an input file, time a run, and read the
// children's CPU time and peak memory.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace kxbench
