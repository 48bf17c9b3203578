// The WCS, views and layouts as a command leaves them in a part: run through
// kxrun, saved, dumped and reopened by a second run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kxtest.hpp"

namespace {

using kxtest::run_kxrun;

TEST(Scenario, ACommandsWcsViewsAndLayoutSurviveSaveAndReopen) {
  kxtest::TempDir dir;
  // The save must succeed for the rest to mean anything: both the dump and the second run read
  // this out.prt, so a non-zero exit ends the test here.
  auto r = run_kxrun({"--new", "mould.prt", "--save", dir.file("out.prt"), "--workdir", dir.file("w"),
                      "csys_view_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const char* expected[] = {
      "[listing] wcs origin 10.000 20.000 30.000 x 0.000 1.000 0.000",
      "[listing] mapped 0.000 -1.000 0.000",
      "[listing] moved origin -5.000 -5.000 -5.000 x 1.000 0.000 0.000",
      "[listing] undone origin 10.000 20.000 30.000 x 0.000 1.000 0.000",
      "[listing] turned 10.000 10.000 0.000",
      "[listing] layout L1 view TFR-TRI",
  };
  // Each line is searched on its own, so this checks presence, not order; a miss prints the whole
  // output.
  for (const char* line : expected) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;

  auto dump = run_kxrun({"--dump", dir.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  const char* dumped[] = {
      "csys origin=(10, 20, 30) X=(0, 1, 0) Y=(-1, 0, 0) Z=(0, 0, 1) wcs",
      "name=probe_iso",
      "layout style=2 views=TOP(work),probe_iso",
      "layout style=1 views=TFR-TRI(work) current",
  };
  for (const char* line : dumped) EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;

  // A new process with its own work directory, so the values checked below come through out.prt
  // and not from the first run's memory.
  auto again = run_kxrun({"--part", dir.file("out.prt"), "--workdir", dir.file("w2"), "csys_view_probe:ufusr_check"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  // The view's Z row after a -45 turn about Z and a -55 tilt: sin 55 = 0.819 times 0.707 gives
  // 0.579, and cos 55 is 0.574, so the line reads "0.579 -0.579 0.574".
  const double s = std::sin(55 * M_PI / 180) * std::sqrt(0.5), c = std::cos(55 * M_PI / 180);
  char iso[128];
  std::snprintf(iso, sizeof iso, "[listing] probe_iso z %.3f %.3f %.3f", s, -s, c);
  const std::string reopened[] = {
      "[listing] reopened origin 10.000 20.000 30.000 x 0.000 1.000 0.000",
      iso,
      "[listing] TOP\n",
      "[listing] probe_iso\n",
  };
  // The view names end in a newline, so a longer name that merely starts with TOP does not match.
  for (const auto& line : reopened) EXPECT_NE(again.out.find(line), std::string::npos) << line << "\n" << again.out;
}

}  // namespace
