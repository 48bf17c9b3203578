// The planner's close leaves empty visible undo marks: the user's Undo after
// the command lands on them and never takes the CAM set-up back to a mark
// set before the planner ran. And the dialog the planner opens by
// list_cam_dialog_win_size.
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

// The dialog by list_cam_dialog_win_size: a number cut to a whole one, 1 to
// 5 that size, above 5 the widest, 0 and below chosen by the optional
// columns (the shipped ones give _3). A value no number can be is said by
// key with the default 0 and the planner opens all the same.
TEST(DialogSize, EveryNumberPicksADialogAndNoneIsSaid)
{
  const std::string &part = workflow_part();
  struct Row {
    const char *value, *dialog;
    bool said;
  } rows[] = {{"2", "_2", false},    {"2.9", "_2", false},  {"7", "_5", false},  {"-1", "_3", false},
              {"1e308", "_3", true}, {"nan", "_3", true},   {"wide", "_3", true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.value);
    kxtest::TempDir dir;
    const std::string conf = dir.file("conf");
    ASSERT_EQ(system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf +
                      "' && sed -i 's/^list_cam_dialog_win_size:.*/list_cam_dialog_win_size: " + row.value + "/' '" +
                      conf + "/config_cam.def'")
                         .c_str()),
              0);
    kxtest::write_file(dir.file("answers"), "pick name=E1; name=E2\ncancel\n");
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part",
                                             part, "--answers", dir.file("answers"), "--app", "cam",
                                             "operation_row_planner"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("[dialog] closed operation_row_planner_dlg") + row.dialog + ".dlg: Cancel"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("中标题 list_cam_dialog_win_size: ") != std::string::npos, row.said) << r.out;
    if (row.said) EXPECT_NE(r.out.find("将使用默认值 0"), std::string::npos) << r.out;
  }
}

}  // namespace
