// What the kernel's signal guard costs a read of many shapes: the system
// calls that set and restore the signal handlers are counted (this program's
// own sigaction stands in front of the C library's), and a part of many
// bodies and curves must open with one guard's worth of them, not one a
// shape. A program of its own: replacing sigaction is no business of the
// sanitizer builds, which intercept it themselves.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <string>

#include "kxtest.hpp"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_part.h"

namespace {

long sigaction_calls = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
  using Real = int (*)(int, const struct sigaction*, struct sigaction*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "sigaction"));
  ++sigaction_calls;
  return real(sig, act, old);
}

namespace {

// A saved part of `blocks` blocks and as many lines; its path.
std::string part_of_shapes(const kxtest::TempDir& dir, int blocks) {
  kxtest::fresh_session("shapes.prt");
  for (int i = 0; i < blocks; ++i) {
    double corner[3] = {20.0 * i, 0, 0};
    char size[] = "10";
    char* edges[3] = {size, size, size};
    tag_t feature = NULL_TAG, line = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &feature), 0);
    UF_CURVE_line_t l = {{20.0 * i, 30, 0}, {20.0 * i + 5, 30, 0}};
    EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
  }
  const std::string path = dir.file("shapes.prt");
  EXPECT_EQ(UF_PART_save_as(path.c_str()), 0);
  return path;
}

// The sigaction calls of opening the part at `path` in a fresh session.
long calls_to_open(const std::string& path) {
  kxtest::fresh_session("scratch.prt");
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status{};
  const long before = sigaction_calls;
  EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0);
  const long calls = sigaction_calls - before;
  UF_PART_free_load_status(&status);
  return calls;
}

TEST(KernelGuardCalls, OpeningAPartSetsTheHandlersOnceHoweverManyShapesItHolds) {
  kxtest::TempDir dir;
  const long few = calls_to_open(part_of_shapes(dir, 2));
  const long many = calls_to_open(part_of_shapes(dir, 40));
  EXPECT_GT(few, 0) << "the guard was not counted: the test no longer sees the calls";
  EXPECT_EQ(many, few) << "the handlers are set again for every shape";
  // One save and one restore of every signal, and the kernel's own setting.
  EXPECT_LE(many, 2 * NSIG + 64);
}

TEST(KernelGuardCalls, SavingAPartSetsTheHandlersAtMostOnce) {
  kxtest::TempDir dir;
  const std::string path = part_of_shapes(dir, 40);
  const long before = sigaction_calls;
  EXPECT_EQ(UF_PART_save_as(dir.file("again.prt").c_str()), 0);
  EXPECT_LE(sigaction_calls - before, 2 * NSIG + 64);
}

}  // namespace
