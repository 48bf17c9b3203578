// Scenario: the test command ui_fixture run by kxrun on a part with bodies
// and faces, answered from a file. Checked on the exit status, the messages
// and the transcript a person would read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "part/parts.hpp"
#include "ui_test_support.hpp"

namespace {

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// Lines of the transcript in order: each expected line must come after the
// one before it.
::testing::AssertionResult in_order(const std::string& out, const std::vector<std::string>& lines) {
  // The search resumes behind the last match, so other text may lie between two expected lines,
  // while a line listed twice must occur twice. "[listing] cb: OK" is listed twice below, once for
  // the refused OK and once for the accepted one.
  size_t pos = 0;
  for (const std::string& l : lines) {
    size_t at = out.find(l, pos);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << l << "\n" << out;
    pos = at + l.size();
  }
  return ::testing::AssertionSuccess();
}

// Builds a part in this process, then lets kxrun work on it in a process of its own. The two share
// only files in the temporary directory: the part, the answers and the work directory.
class UiScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session("fixture.prt");
    tag_t e1 = uitest::add_body("E1");
    uitest::add_face("TOP", e1);
    // The command's own filter turns this face down by name, which the first scenario needs for
    // its refused pick.
    uitest::add_face("FORBIDDEN", e1);
    uitest::add_body("E2", 2);
    part = dir.file("fixture.prt");
    // The part must be on disk before a run, because kxrun cannot see the session held in this
    // process.
    kx::save_part(*kx::session().find_part(kx::session().display_part), part);
  }
  kxtest::RunResult run(const std::string& answers) {
    std::vector<std::string> args{"--part", part, "--workdir", dir.file("work"), "--dialogs",
                                  kxtest::source_dir() + "/tests/ui/fixture_dialogs"};
    // An empty string leaves out the --answers option altogether instead of passing an empty file.
    // The two differ: with no file the questions are cancelled, while a file that runs out stops
    // the run.
    if (!answers.empty()) {
      kxtest::write_file(dir.file("answers.txt"), answers);
      args.insert(args.end(), {"--answers", dir.file("answers.txt")});
    }
    args.push_back("ui_fixture");
    return kxtest::run_kxrun(args);
  }
  kxtest::TempDir dir;
  std::string part;
};

TEST_F(UiScenario, DialogReactsToChangesPicksAndMessages) {
  // Entries can be named by text or by index: 石墨 becomes index 2 of OPTION_1, and 取点 is button 1
  // of BLO_4, counted from 0. TOGGLE_3 comes first because REAL_2 starts insensitive. The value -1
  // is taken when it is set and refused only at OK, so the dialog stays open until 2.5 is given.
  kxtest::RunResult r = run(
      "# bodies for the command\n"
      "pick name=E2; name=E1\n"
      "# the dialog\n"
      "set TOGGLE_3 on\n"
      "set REAL_2 -1\n"
      "set OPTION_1 石墨\n"
      "pick name=FORBIDDEN; name=TOP at 5 5 10\n"
      "press BLO_4 取点\n"
      "point 1 2 3\n"
      "press BLO_4 0\n"
      "ok\n"
      "ok\n"
      "set REAL_2 2.5\n"
      "ok\n"
      "button 是\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // The callbacks of the command and the host's own lines are checked in one sequence. The
  // destructor line has to come after the second OK and before the dialog is reported closed, and
  // it still reads the final values, 2.5 and 2.
  EXPECT_TRUE(in_order(r.out, {
                                  "[run] ui_fixture",
                                  "[message] 请选择电极",
                                  "[pick] 请选择实体 (solid bodies)",
                                  "[picked] body \"E2\"",
                                  "[picked] body \"E1\"",
                                  "[answer] OK (2 selected)",
                                  "[listing] picked E2",
                                  "[listing] picked E1",
                                  "[dialog] open ui_fixture_dlg.dlg \"测试对话框\"",
                                  "[listing] cb: constructor (client data 42)",
                                  "[answer] set TOGGLE_3 = on",
                                  "[listing] cb: TOGGLE_3 on",
                                  "[answer] set REAL_2 = -1",
                                  "[listing] cb: REAL_2 = -1",
                                  "[answer] set OPTION_1 = 2 \"石墨\"",
                                  "[listing] cb: 材料 石墨",
                                  "[pick] refused face \"FORBIDDEN\"",
                                  "the command refuses it",
                                  "[picked] face \"TOP\"",
                                  "[listing] cb: face picked TOP",
                                  "[answer] press BLO_4 1 \"取点\"",
                                  "[point] 请选择点 [proposed (0, 0, 0)]",
                                  "[answer] point (1, 2, 3)",
                                  "[listing] cb: point 1 2 3",
                                  "[display] temporary point (1, 2, 3)",
                                  "[message] 按钮消息",
                                  "[answer] OK",
                                  "[listing] cb: OK",
                                  "[message] 偏置必须大于0!",
                                  "[dialog] OK refused: the dialog stays open",
                                  "[answer] set REAL_2 = 2.5",
                                  "[listing] cb: OK",
                                  "[listing] cb: destructor REAL_2=2.5 OPTION_1=2",
                                  "[dialog] closed ui_fixture_dlg.dlg: OK",
                                  "[listing] dialog response OK",
                                  "[question] 保存设置吗? [是 | 否]",
                                  "[answer] 是",
                                  "[listing] answer yes",
                              }));
}

TEST_F(UiScenario, WithoutAnswersEverythingIsCancelled) {
  kxtest::RunResult r = run("");
  // A cancelled selection is a normal end for the command, so the exit status is 0 and no dialog
  // is opened.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(in_order(r.out, {"[message] 请选择电极", "[pick] 请选择实体",
                               "[answer] cancel (no answers file or terminal)", "[listing] selection not confirmed"}));
}

TEST_F(UiScenario, TheDialogCancelledRunsItsCancelAndDestructor) {
  // The single pick also confirms the selection, so the next line already answers the dialog.
  kxtest::RunResult r = run("pick name=E1\ncancel\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(in_order(r.out, {"[answer] Cancel", "[listing] cb: cancel", "[listing] cb: destructor",
                               "[dialog] closed ui_fixture_dlg.dlg: Cancel", "[listing] dialog response Cancel"}));
  // The question about saving follows an OK; after Cancel it must not appear.
  EXPECT_FALSE(contains(r.out, "[question]"));
}

// An answers file and a part of the error it must cause.
struct StopCase {
  const char* answers;
  const char* message;   // on standard error
};

TEST_F(UiScenario, AnswersThatDoNotFitStopTheRunWithTheirLine) {
  const StopCase cases[] = {
      {"pick name=E1\nmenu 2\n", "the command asks for a dialog (ui_fixture_dlg.dlg \"测试对话框\")"},
      {"pick name=E1\nback\nbutton yes\n", ":3: answer not used: button yes"},
      {"pick name=E1\nok\nbutton 2\n", ":3: the box has no such button (it shows 是 | 否): button 2"},
      {"pick name=E1\nok\n", ": no answer left for a question (保存设置吗?)"},
  };
  for (const StopCase& c : cases) {
    kxtest::RunResult r = run(c.answers);
    // Status 4 is expected for each misfit, which sets it apart from a command that ends after a
    // cancel with 0.
    EXPECT_EQ(r.exit_code, 4) << c.answers << r.out;
    EXPECT_TRUE(contains(r.err, c.message)) << c.answers << "\n" << r.err;
  }
  // The same item could be set in the first scenario because TOGGLE_3 was switched on before it;
  // here it is still insensitive.
  kxtest::RunResult r = run("pick name=E1\nset REAL_2 3\n");
  EXPECT_TRUE(contains(r.err, "answers.txt:2: REAL_2 is insensitive: a person could not change it: set REAL_2 3"))
      << r.err;
}

TEST_F(UiScenario, ACommandThatAsksForEverAfterCancelIsStopped) {
  // No answers are given, so each menu gets Cancel. The command asks again each time, and the run
  // ends only because the driver gives up; without that limit this test would hang.
  kxtest::RunResult r = kxtest::run_kxrun({"--new", "x.prt", "--workdir", dir.file("work"), "--transcript",
                                           dir.file("t.txt"), "ui_fixture:ufusr_nagging"});
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_TRUE(contains(r.err, "the command keeps asking after Cancel (a menu: choose); stopped")) << r.err;
}

// The terminal driver reads the same grammar at prompts. Without a
// controlling terminal (setsid) it reads standard input and prompts on
// standard error.
TEST_F(UiScenario, TerminalDriverPromptsAndReadsTheSameGrammar) {
  // Each line is consumed by the prompt open at that moment, so their order matters. A line that
  // does not fit is used up and the prompt returns, whereas in an answers file it would end the
  // run.
  kxtest::write_file(dir.file("typed.txt"),
                     "\n"                       // the first message box waits for Enter
                     "set REAL_2 1\n"           // not an answer to a selection: asked again
                     "pick name=E1\n"
                     "?\n"
                     "set REAL_2 2\n"           // insensitive: refused, asked again
                     "cancel\n");
  // The command line is built by hand because standard input has to be redirected, which the run
  // helper does not offer. Standard output is dropped; the prompts are read from standard error
  // and the transcript from its own file.
  std::string cmd = "setsid '" + kxtest::build_dir() + "/bin/kxrun' --terminal --part '" + part + "' --workdir '" +
                    dir.file("work") + "' --dialogs '" + kxtest::source_dir() + "/tests/ui/fixture_dialogs' --commands '" +
                    kxtest::build_dir() + "/test-commands' --transcript '" + dir.file("t.txt") + "' ui_fixture <'" +
                    dir.file("typed.txt") + "' 2>'" + dir.file("err.txt") + "' >/dev/null";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code itself; on Linux an exit with 4 comes
  // back as 1024, so it must be decoded first.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string err = kxtest::read_file(dir.file("err.txt"));
  // The second "== a dialog" must follow the item lines, which shows that the dialog prompts again
  // before the insensitive REAL_2 is refused.
  EXPECT_TRUE(in_order(err, {"[message] 请选择电极", "(Enter: OK)", "== a selection: 请选择实体",
                             "selectable: solid bodies", "that does not answer a selection",
                             "[picked] body \"E1\"", "== a dialog: ui_fixture_dlg.dlg \"测试对话框\"",
                             "REAL_2 (real) 偏置 = 1.5  (insensitive)", "OPTION_1 (option) 材料 = 1 \"紫铜\"",
                             "== a dialog", "REAL_2 is insensitive: a person could not change it",
                             "[listing] dialog response Cancel"}));
  std::string t = kxtest::read_file(dir.file("t.txt"));
  EXPECT_TRUE(in_order(t, {"[answer] Cancel", "[dialog] closed ui_fixture_dlg.dlg: Cancel"})) << t;
}

}  // namespace
