// Scenario: a command analyses the electrodes of a part layer by layer as
// the EDM sheets do, through kxrun; the listing shows each record and the
// message of the electrode that no route places.
#include <gtest/gtest.h>

#include <string>

#include "kxtest.hpp"

namespace {

TEST(GeomlibScenario, ElectrodesAnalysedLayerByLayer) {
  kxtest::TempDir dir;
  auto r = kxtest::run_kxrun({"--new", "sheet.prt", "--workdir", dir.file("w"), "elec_sheet_probe:ufusr_build",
                              "elec_sheet_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const char* listed[] = {
      // marked base, touch line on the EDM face
      "E1 layer 11 1/1 dir 1 point 0.000 0.000 25.000 box -20.000 -15.000 0.000 20.000 15.000 35.000 line yes "
      "side 0 abnormal 0 owner [M100]",
      // touch line on the top side: the point lies at the box's end
      "E2 layer 12 1/2 dir 1 point 100.000 0.000 35.000 box 80.000 -15.000 0.000 120.000 15.000 35.000 line yes "
      "side 0 abnormal 1 owner []",
      // no line: the reference face and the EDM face from the shape, with the stored values
      "E4 layer 12 2/2 dir 1 point 200.000 0.000 25.000 box 180.000 -15.000 0.000 220.000 15.000 35.000 line no "
      "side 1 abnormal 0 owner []",
  };
  for (const char* line : listed) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("E3 layer"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("图层 13 上的电极找不到唯一的基准面"), std::string::npos) << r.out;
}

}  // namespace
