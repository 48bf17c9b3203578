// The ordinate-offset edition's entry, run through kxrun between two runs
// of the settings probe: what it changes for the run (the WCS turned to
// absolute axes, view updates suppressed, the system display parameter)
// comes back at its end, on Cancel as after a run that made a sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_probe_lines.hpp"

namespace {

struct OffsetsCommand : ::testing::Test, sheettest::ProbeRuns {
  void SetUp() override { prepare({"burn_sheet_offsets", "workflow_step_driver"}); }
};

TEST_F(OffsetsCommand, TheRunGivesBackWcsViewUpdatesAndDisplayParameter) {
  sheettest::expect_entry_gives_back(*this, "burn_sheet_offsets");
}

}  // namespace
