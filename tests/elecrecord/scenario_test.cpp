// Scenario: a command copies picked electrodes as the layout commands do,
// run through kxrun on a part with three electrodes, two of one name.
#include <gtest/gtest.h>

#include <string>

#include "kxtest.hpp"

namespace {

TEST(ElecrecordScenario, CopiesCarryTheirSourcesData) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("answers.txt"), "pick name=E1; name=E2\n");
  auto r = kxtest::run_kxrun({"--new", "layout.prt", "--answers", dir.file("answers.txt"), "--save",
                              dir.file("out.prt"), "--workdir", dir.file("w"), "elec_copy_probe:ufusr_build",
                              "elec_copy_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // One E1 is kept (the one with the entered blank size), then E2; each
  // copy lies 100 along +Y and is analysed from its base faces.
  const char *listed[] = {
      "E1_C ok 1 dir 1 kind 1 point 100.000 100.000 20.000 lines yes",
      "E2_C ok 1 dir 1 kind 1 point 200.000 100.000 20.000 lines yes",
  };
  for (const char *line : listed) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("E1_C ok 1 dir 1 kind 1 point 0.000"), std::string::npos) << r.out;

  auto dump = kxtest::run_kxrun({"--dump", dir.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  std::string copy = dump.out.substr(dump.out.find("E1_C"));
  copy = copy.substr(0, copy.find("\n\n"));
  for (const char *attr : {"elec_rough_space", "0.25", "elec_finish_number", "ELEC_MAT_NAME", "紫铜",
                           "USE_INPUT_KL_SIZE", "INPUT_KL_SIZE_LEN"})
    EXPECT_NE(copy.find(attr), std::string::npos) << attr << "\n" << copy;
}

}  // namespace
