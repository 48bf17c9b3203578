// The planner's close leaves empty visible undo marks: the user's Undo after
// the command lands on them and never takes the CAM set-up back to a mark
// set before the planner ran.
#include <gtest/gtest.h>

#include <unistd.h>

#include "kxtest.hpp"

namespace {

struct UndoCase {
  const char *earlier;    // command run before the planner ("" for none)
  const char *expected;   // what one Undo press after the planner shows
};

class CloseUndo : public ::testing::TestWithParam<UndoCase> {};

// E1 and E2 of the workflow, made once for every row.
const std::string &workflow_part()
{
  static std::string part;
  static kxtest::TempDir keep;
  if (part.empty()) {
    std::string prepared = keep.file("prepared.prt");
    kxtest::RunResult r = kxtest::run_kxrun(
        {"--commands", kxtest::build_dir() + "/commands", "--part", kxtest::source_dir() + "/samples/insert.prt",
         "--answers", kxtest::source_dir() + "/tests/scenarios/operation_row_planner/row-edits/prepare.answers",
         "--save", prepared, "workflow_step_driver", "workflow_step_driver"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    part = prepared;
  }
  return part;
}

TEST_P(CloseUndo, TheUsersUndoKeepsTheSetUp)
{
  const UndoCase &c = GetParam();
  kxtest::TempDir dir;
  const std::string &part = workflow_part();
  // The planner and the probe live in different folders: one folder of links.
  std::string commands = dir.file("commands");
  ASSERT_EQ(system(("mkdir -p '" + commands + "'").c_str()), 0);
  ASSERT_EQ(symlink((kxtest::build_dir() + "/commands/operation_row_planner.so").c_str(),
                    (commands + "/operation_row_planner.so").c_str()), 0);
  ASSERT_EQ(symlink((kxtest::build_dir() + "/test-commands/undo_probe.so").c_str(),
                    (commands + "/undo_probe.so").c_str()), 0);
  kxtest::write_file(dir.file("answers"), "pick name=E1; name=E2\ncancel\n");
  std::vector<std::string> args = {"--commands", commands, "--part", part, "--answers", dir.file("answers"),
                                   "--app", "cam"};
  if (*c.earlier) args.push_back(c.earlier);
  args.push_back("operation_row_planner");
  args.push_back("undo_probe:ufusr_press");
  kxtest::RunResult r = kxtest::run_kxrun(args);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[dialog] closed operation_row_planner_dlg_3.dlg: Cancel"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CloseUndo,
    ::testing::Values(UndoCase{"undo_probe", "[listing] undo done, set-up kept"},
                      UndoCase{"", "[listing] undo done, set-up kept"}),
    [](const ::testing::TestParamInfo<UndoCase> &i) { return std::string(*i.param.earlier ? "MarkBefore" : "NoMarkBefore"); });

}  // namespace
