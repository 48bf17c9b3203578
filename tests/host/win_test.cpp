// Windows services: path mapping, text-mode reading, library loading,
// command lines, programs, folder listing and file-name splitting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "kxtest.hpp"
#include "kx_win.h"
#include "uf_cfi.h"
#include "win/paths.hpp"
#include "win/process.hpp"

namespace fs = std::filesystem;

namespace {

// Three temporary folders stand in for the Windows places the tests name: conf for D:\kx_conf,
// install for the tree under C:\Program Files\KX NX, and drives for any other drive path. Each
// test gets new ones, so files written by one are not seen by the next.
struct WinFixture : ::testing::Test {
  kxtest::TempDir conf, install, drives;
  void SetUp() override {
    kxtest::fresh_session("t.prt", conf.path);
    kx::session().config.install_dir = install.path;
    kx::session().config.drive_root = drives.path;
    fs::create_directories(conf.path + "/lang");
    fs::create_directories(conf.path + "/Temp");
    // Mixed case on disk, while the tests ask for my_func.txt, so opening it also exercises the
    // search that ignores case.
    kxtest::write_file(conf.path + "/lang/My_Func.txt", "a:\r\nline one\r\nb: two\r\n");
  }
};

TEST_F(WinFixture, WindowsPathsMapToTheSessionFolders) {
  struct Case { std::string win, machine; };
  // An unmatched drive path goes under drive_root in a folder named by the lower-case letter:
  // E:\work\insert.prt becomes /e/work/insert.prt. A path that already has the host's form comes
  // back unchanged.
  const Case cases[] = {
      {"D:\\kx_conf\\lang\\my_func.txt", conf.path + "/lang/My_Func.txt"},   // case of the last part
      {"d:\\KX_CONF\\temp\\x.dat", conf.path + "/Temp/x.dat"},              // a folder's case too
      {"D:/kx_conf/lang", conf.path + "/lang"},
      {"C:\\Program Files\\KX NX\\kx\\application\\ug12\\a.dll", install.path + "/kx/application/ug12/a.dll"},
      {"E:\\work\\insert.prt", drives.path + "/e/work/insert.prt"},
      {"/tmp/plain/file.txt", "/tmp/plain/file.txt"},
      {"D:\\kx_confX\\a.txt", drives.path + "/d/kx_confX/a.txt"},           // only a whole component matches
  };
  for (const Case& c : cases) EXPECT_EQ(kx::map_path(c.win), c.machine) << c.win;
}

TEST_F(WinFixture, TextModeDropsCarriageReturnsBeforeLineEnds) {
  FILE* f = kx_fopen("D:\\kx_conf\\lang\\my_func.txt", "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(ch));
  std::fclose(f);
  EXPECT_EQ(text, "a:\nline one\nb: two\n");

  FILE* b = kx_fopen("D:\\kx_conf\\lang\\my_func.txt", "rb");
  ASSERT_NE(b, nullptr);
  std::fseek(b, 0, SEEK_END);
  // Binary mode keeps all bytes: 4 + 10 + 8 = 22 with the three carriage returns, against the 19
  // characters that text mode gave above.
  EXPECT_EQ(std::ftell(b), 22);
  std::fclose(b);
  EXPECT_EQ(kx_fopen("D:\\kx_conf\\lang\\missing.txt", "r"), nullptr);
}

TEST_F(WinFixture, WritingCreatesFilesAtTheMappedPlace) {
  // The folder on disk is Temp. The new file must land in it and not in a second folder spelled
  // temp, which the read through conf.path below checks.
  FILE* f = kx_fopen("D:\\kx_conf\\temp\\state.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("xyz", f);
  std::fclose(f);
  EXPECT_EQ(kxtest::read_file(conf.path + "/Temp/state.dat"), "xyz");
  EXPECT_EQ(kx_access("D:\\kx_conf\\temp\\STATE.DAT", 0), 0);
  EXPECT_EQ(kx_remove("D:\\kx_conf\\temp\\state.dat"), 0);
  EXPECT_NE(kx_access("D:\\kx_conf\\temp\\state.dat", 0), 0);
}

// A rename never replaces a file, as on Windows; only the move that is
// asked to replace does. A spelling of the source itself is no other file.
TEST_F(WinFixture, RenamesRefuseAnExistingTargetAsWindowsDoes) {
  const std::string dir = conf.path + "/Temp/";
  kxtest::write_file(dir + "new.dat", "new");
  kxtest::write_file(dir + "old.dat", "old");
  EXPECT_NE(kx_rename("D:\\kx_conf\\temp\\new.dat", "D:\\kx_conf\\temp\\old.dat"), 0);
  EXPECT_EQ(kxtest::read_file(dir + "old.dat"), "old");
  EXPECT_EQ(kxtest::read_file(dir + "new.dat"), "new");
  EXPECT_EQ(kx_rename("D:\\kx_conf\\temp\\new.dat", "D:\\kx_conf\\temp\\fresh.dat"), 0);
  EXPECT_EQ(kxtest::read_file(dir + "fresh.dat"), "new");
  EXPECT_FALSE(fs::exists(dir + "new.dat"));
  // The upper-case target resolves to the source itself, so it does not count as an existing file.
  // The call succeeds and the file can still be read under its lower-case name.
  EXPECT_EQ(kx_rename("D:\\kx_conf\\temp\\fresh.dat", "D:\\kx_conf\\temp\\FRESH.DAT"), 0);
  EXPECT_EQ(kxtest::read_file(dir + "fresh.dat"), "new");
  // The last argument, 1, allows replacing. Success is non-zero here, the reverse of kx_rename,
  // where 0 means done.
  EXPECT_NE(kx_move_file("D:\\kx_conf\\temp\\fresh.dat", "D:\\kx_conf\\temp\\old.dat", 1), 0);
  EXPECT_EQ(kxtest::read_file(dir + "old.dat"), "new");
  EXPECT_FALSE(fs::exists(dir + "fresh.dat"));
}

TEST_F(WinFixture, LibrariesLoadByDllNameAndReportMissingPieces) {
  std::string lib = kxtest::build_dir() + "/test-commands/store_probe.dll";
  HMODULE h = LoadLibraryA(lib.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GetProcAddress(h, "ufusr"), nullptr);
  EXPECT_EQ(GetProcAddress(h, "not_exported"), nullptr);
  // Windows' code for a procedure that was not found; 126 below is the one for a module that was
  // not found. Each is read straight after the failing call, before another call can set a new
  // one.
  EXPECT_EQ(GetLastError(), 127u);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(LoadLibraryA("C:\\Program Files\\KX NX\\kx\\application\\ug12\\none.dll"), nullptr);
  EXPECT_EQ(GetLastError(), 126u);
}

TEST(CommandLine, SplitsByWindowsRules) {
  struct Case { std::string line; std::vector<std::string> args; };
  const Case cases[] = {
      {"", {}},
      {"a b  c", {"a", "b", "c"}},
      {"\"D:\\a b\\c.xls\"", {"D:\\a b\\c.xls"}},
      {"\"\"", {""}},
      {"x \"\" y", {"x", "", "y"}},
      {"a\\\\b", {"a\\\\b"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"GetPartBarcodeByMouldPartCode M1 P2 1 U9", {"GetPartBarcodeByMouldPartCode", "M1", "P2", "1", "U9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::split_command_line(c.line), c.args) << c.line;
}

TEST_F(WinFixture, ProgramsAreRecordedAndRunWithoutAShell) {
  HINSTANCE r = ShellExecuteA(nullptr, "open", "D:\\kx_conf\\exe\\X\\X.exe", "\"a b\" c", nullptr, SW_SHOWNORMAL);
  // ShellExecuteA returns a number dressed as a handle, and only values above 32 mean success. The
  // program need not exist here, as the launch is just recorded.
  EXPECT_GT(reinterpret_cast<intptr_t>(r), 32);
  EXPECT_NE(kx::session().transcript.text_of("program").find("D:\\kx_conf\\exe\\X\\X.exe [a b] [c]"),
            std::string::npos);

  // For real: a script that writes its arguments; a ';' in an argument stays text.
  kx::session().config.record_programs = false;
  fs::create_directories(conf.path + "/exe");
  std::string script = conf.path + "/exe/echo_args";
  // Each argument is followed by a bar, so the output shows where one ends. The script finds
  // out.txt through its own path, so the result does not depend on the working directory.
  kxtest::write_file(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out.txt\"\n");
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_EQ(kx_system("D:\\kx_conf\\exe\\echo_args.exe one \"two; rm -rf x\""), 0);
  EXPECT_EQ(kxtest::read_file(conf.path + "/exe/out.txt"), "one|two; rm -rf x|");
  EXPECT_EQ(kx_system("D:\\kx_conf\\exe\\missing.exe"), -1);
}

TEST_F(WinFixture, OutsideComponentsNoteTheirCallsInTheTranscript) {
  kx_note_outside_call("machining_step_cloner", "copy_oper 42 -> 43");
  kx_note_outside_call(nullptr, "lost");
  kx_note_outside_call("x", nullptr);
  // The exact comparison shows that the two calls with a null argument left nothing behind.
  EXPECT_EQ(kx::session().transcript.text_of("outside"), "machining_step_cloner: copy_oper 42 -> 43");
}

TEST_F(WinFixture, ArgumentVectorsReachTheProgramWholeAndAHungProgramIsEnded) {
  kx::session().config.record_programs = false;
  fs::create_directories(conf.path + "/exe");
  std::string script = conf.path + "/exe/echo_args";
  // Exit code 3 shows that the program's own code is handed back, not just success or failure.
  kxtest::write_file(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out.txt\"\nexit 3\n");
  fs::permissions(script, fs::perms::owner_all);
  // Blanks, quotes and backslashes are values, not separators or escapes.
  const char *args[] = {"a b", "say \"hi\"", "C:\\x\\", ""};
  EXPECT_EQ(kx_run_program_args("D:\\kx_conf\\exe\\echo_args.exe", args, 4, 5000), 3);
  // The fourth argument is empty and prints only its bar, hence the two bars at the end. Had it
  // been dropped, there would be one.
  EXPECT_EQ(kxtest::read_file(conf.path + "/exe/out.txt"), "a b|say \"hi\"|C:\\x\\||");
  EXPECT_EQ(kx_run_program_args("D:\\kx_conf\\exe\\missing.exe", args, 1, 5000), -1);

  std::string hung = conf.path + "/exe/hung";
  // With exec the shell becomes the sleep itself, so ending that one process leaves no child
  // running.
  kxtest::write_file(hung, "#!/bin/sh\nexec sleep 30\n");
  fs::permissions(hung, fs::perms::owner_all);
  auto start = std::chrono::steady_clock::now();
  // -2 tells a program ended at its time limit from one that could not be started, which gives -1.
  // The ten-second bound below proves the call did not wait out the 30-second sleep.
  EXPECT_EQ(kx_run_program_args("D:\\kx_conf\\exe\\hung.exe", nullptr, 0, 300), -2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // Tokens of one session on a fixed clock repeat from run to run and differ
  // within the run.
  char a[64], b[64];
  ASSERT_EQ(kx_unique_token(a, sizeof a), 1);
  ASSERT_EQ(kx_unique_token(b, sizeof b), 1);
  EXPECT_STRNE(a, b);
  // A buffer too short for a token is reported with 0 instead of 1.
  char tiny[2];
  EXPECT_EQ(kx_unique_token(tiny, sizeof tiny), 0);
}

TEST_F(WinFixture, FolderListingAndNameSplitting) {
  for (const char* n : {"b.prt", "A.PRT", "c.txt"}) kxtest::write_file(conf.path + "/lang/" + n, "");
  ASSERT_EQ(uc4508("D:\\kx_conf\\lang", 10240, 2, "*.prt"), 0);
  std::vector<std::string> seen;
  char name[MAX_FSPEC_SIZE + 1];
  // uc4518 steps to the next entry and must return 0 before uc4519 reads its name. It gives 1 at
  // the end of the list and 2 once uc4548 has closed it.
  while (uc4518() == 0) {
    ASSERT_EQ(uc4519(name), 0);
    seen.push_back(name);
  }
  EXPECT_EQ(uc4518(), 1);
  uc4548();
  EXPECT_EQ(uc4518(), 2);
  // The pattern *.prt also matches A.PRT, and the names come back as full Windows paths, with A
  // before b although b.prt was written first.
  EXPECT_EQ(seen, (std::vector<std::string>{"D:\\kx_conf\\lang\\A.PRT", "D:\\kx_conf\\lang\\b.prt"}));
  EXPECT_LT(uc4508("D:\\kx_conf\\nowhere", 0, 2, "*"), 0);

  struct Case { int option; std::string out; };
  // The extension starts at the last dot, so insert.v2.prt splits into insert.v2 and prt.
  const Case cases[] = {{1, "D:\\work\\m1"}, {2, "insert.v2"}, {3, "insert.v2.prt"}, {4, "prt"}};
  for (const Case& c : cases) {
    char out[MAX_FSPEC_SIZE + 1];
    ASSERT_EQ(uc4574("D:\\work\\m1\\insert.v2.prt", c.option, out), 0);
    EXPECT_EQ(std::string(out), c.out) << c.option;
  }
}

TEST(Clock, TestsCanDriveTheClock) {
  kxtest::fresh_session();
  kx::set_fake_clock(1000);
  // Sleep moves the driven clock on by its argument: 1000 + 500 = 1500 ticks.
  Sleep(500);
  EXPECT_EQ(GetTickCount(), 1500u);
  // A negative value stops driving the clock, after which kx_time answers with the session's
  // fixed_time.
  kx::set_fake_clock(-1);
  kx::session().config.fixed_time = 1700000000;
  EXPECT_EQ(kx_time(), 1700000000);
}

}  // namespace
