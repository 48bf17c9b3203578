// The template layout turns an electrode whose machining axes are set by
// those axes; what travels with it (its clamp) must turn with it, or the
// clamp's footprint and the copy laid on the plate stand crosswise.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "kxtest.hpp"

namespace {

// The box extents of the first body of that name on that layer, from the dump.
bool box_extents(const std::string& dump, const std::string& name, int layer, double extents[3]) {
  std::istringstream in(dump);
  std::string line;
  const std::string head = "name=" + name + " layer=" + std::to_string(layer) + " ";
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) inside = line.find(head) != std::string::npos && line.find("type=70/0") != std::string::npos;
    size_t at = line.find("box=(");
    if (!inside || at == std::string::npos) continue;
    double a[3], b[3];
    if (std::sscanf(line.c_str() + at, "box=(%lf, %lf, %lf)-(%lf, %lf, %lf)", &a[0], &a[1], &a[2], &b[0], &b[1], &b[2]) != 6)
      return false;
    for (int i = 0; i < 3; ++i) extents[i] = b[i] - a[i];
    return true;
  }
  return false;
}

TEST(TemplateLayout, AClampTurnsWithTheElectrodeItsAxesTurn) {
  kxtest::TempDir dir;
  std::string marked = dir.file("marked.prt"), laid = dir.file("laid.prt"), answers = dir.file("answers");
  kxtest::RunResult m = kxtest::run_kxrun({"--part", kxtest::source_dir() + "/tests/data/layout/electrodes.prt",
                                           "--save", marked, "layout_scene:ufusr_side_clamp"});
  ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
  kxtest::write_file(answers, "set TOGGLE_1 on\nset TOGGLE_29 on\nok\npick name=E5; name=CLAMP1\nok\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--part", marked,
                                           "--answers", answers, "--save", laid, "spark_nest_template"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  kxtest::RunResult d = kxtest::run_kxrun({"--dump", laid});
  double e5[3], clamp[3];
  ASSERT_TRUE(box_extents(d.out, "E5", 100, e5)) << d.out;
  ASSERT_TRUE(box_extents(d.out, "CLAMP1", 100, clamp)) << d.out;
  // E5 stands upright again (its height 12 along Z); the clamp made upright
  // (30 x 30 x 5) beside the electrode lying on its side turns the same
  // quarter: 30 x 5 x 30.
  EXPECT_NEAR(e5[2], 12, 1e-6);
  EXPECT_NEAR(clamp[0], 30, 1e-6);
  EXPECT_NEAR(clamp[1], 5, 1e-6);
  EXPECT_NEAR(clamp[2], 30, 1e-6);
}

}  // namespace
