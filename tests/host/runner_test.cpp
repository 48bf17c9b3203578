// kxrun as a person runs it: commands on a part, transcript, save, dump,
// errors. Each bad path or name the user gives gets its own message and exit
// status 3 before any command runs; the user's paths are used as they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "geom_fixtures.hpp"
#include "kx_dex.h"
#include "kxtest.hpp"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

using kxtest::run_kxrun;

TEST(Runner, RunsACommandOnANewPartAndSavesIt) {
  kxtest::TempDir dir;
  auto r = run_kxrun({"--new", "probe.prt", "--save", dir.file("out.prt"), "--workdir", dir.file("w"), "store_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("[run] store_probe"), std::string::npos);
  EXPECT_NE(r.out.find("[listing] probe run 1"), std::string::npos);
  EXPECT_NE(r.out.find("[listing] category PROBE_1 after undo"), std::string::npos);
  EXPECT_NE(r.out.find("[listing] 电极 probe 完成"), std::string::npos) << "code page 936 shown as UTF-8";
  EXPECT_NE(r.out.find("[status] probe done"), std::string::npos);

  auto dump = run_kxrun({"--dump", dir.file("out.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_NE(dump.out.find("name=PROBE_1"), std::string::npos);
  EXPECT_EQ(dump.out.find("RENAMED"), std::string::npos);
}

TEST(Runner, StaticStorageLastsOneRunUnlessTheLibraryAsksToStay) {
  auto once = run_kxrun({"store_probe", "store_probe"});
  ASSERT_EQ(once.exit_code, 0) << once.err;
  EXPECT_EQ(once.out.find("probe run 2"), std::string::npos);
  auto sticky = run_kxrun({"sticky_probe", "sticky_probe"});
  ASSERT_EQ(sticky.exit_code, 0) << sticky.err;
  EXPECT_NE(sticky.out.find("probe run 2"), std::string::npos);
}

TEST(Runner, RunsANamedEntryPoint) {
  auto r = run_kxrun({"store_probe:ufusr_second"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("[listing] second entry"), std::string::npos);
}

TEST(Runner, RefusesWhatItCannotRunWithOneLineAndWritesNothing) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("bad.prt"), "not a part");
  struct Case { std::vector<std::string> args; int code; std::string says; };
  const std::vector<Case> cases = {
      {{"--save", dir.file("o1.prt"), "no_such_command"}, 3, "no command no_such_command"},
      {{"--save", dir.file("o2.prt"), "store_probe:no_entry"}, 3, "has no entry no_entry"},
      {{"--part", dir.file("bad.prt"), "--save", dir.file("o3.prt"), "store_probe"}, 3, "not a part file"},
      {{"--part", dir.file("none.prt"), "store_probe"}, 3, "the part " + dir.file("none.prt") + ": No such file"},
      {{"--answers", dir.file("none.txt"), "store_probe"}, 3, "answers"},
      {{"--bogus"}, 2, "unknown option"},
      {{}, 2, "no command"},
  };
  for (const Case& c : cases) {
    auto r = run_kxrun(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  for (const char* f : {"o1.prt", "o2.prt", "o3.prt"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(f))) << f;
}

TEST(Runner, DefaultConfigurationIsACopyThatRunsNeverWriteBack) {
  kxtest::TempDir dir;
  auto r = run_kxrun({"--workdir", dir.path, "store_probe"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("conf/config.def")));
}

TEST(Runner, HelpDocumentsTheOptions) {
  auto r = run_kxrun({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* opt : {"--part", "--save", "--answers", "--conf", "--install", "--dump", "--release", "--app"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

std::string sample() { return kxtest::source_dir() + "/samples/insert.prt"; }

TEST(KxrunChecks, BadPathsAndNamesAreRefusedBeforeAnyCommandRuns) {
  kxtest::TempDir dir;
  fs::create_directories(dir.file("afolder"));
  kxtest::write_file(dir.file("answers.txt"), "ok\n");
  kxtest::write_file(dir.file("file"), "x");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--part", dir.file("afolder"), "store_probe"}, "is a folder, not a file"},
      {{"--part", dir.file("missing.prt"), "store_probe"}, "No such file or directory"},
      {{"--answers", dir.file("afolder"), "store_probe"}, "the answers file " + dir.file("afolder") + " is a folder"},
      {{"--conf", dir.file("noconf"), "store_probe"}, "the configuration folder " + dir.file("noconf") + " does not exist"},
      {{"--save", dir.file("nofolder/out.prt"), "store_probe"}, "the folder " + dir.file("nofolder") + " does not exist"},
      {{"--save", dir.file("afolder"), "store_probe"}, "it is a folder"},
      {{"--save", dir.file("file/out.prt"), "store_probe"}, "is not a folder"},
      {{"--workdir", dir.file("file"), "store_probe"}, "cannot use the work folder " + dir.file("file")},
      {{"store_prob"}, "no command store_prob in"},
      {{"store_probe:ufusr__"}, "command store_probe has no entry ufusr__ (its entries: ufusr, ufusr_second)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--transcript", dir.file("transcript.txt")});
    kxtest::RunResult r = kxtest::run_kxrun(args);
    EXPECT_EQ(r.exit_code, 3) << c.says << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Refused before the session started: nothing ran, nothing was shown.
    EXPECT_EQ(kxtest::read_file(dir.file("transcript.txt")), "") << c.says;
  }
}

TEST(KxrunChecks, AMisspeltCommandGetsTheClosestInstalledName) {
  kxtest::RunResult r = kxtest::run_kxrun({"stor_probe"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find("did you mean store_probe?"), std::string::npos) << r.err;
}

TEST(KxrunList, ListsEachInstalledCommandWithItsEntries) {
  kxtest::RunResult r = kxtest::run_kxrun({"--list"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("store_probe ufusr ufusr_second\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ufusr_ask_unload"), std::string::npos) << r.out;
}

// The entries by another reader of the symbol tables (binutils' nm): each
// library's defined dynamic functions named ufusr... or ufsta..., less the
// unload answer and the clean-up, by library name.
std::map<std::string, std::set<std::string>> entries_by_nm(const std::string& dir) {
  std::map<std::string, std::set<std::string>> out;
  FILE* pipe = popen(("nm -D --defined-only -A " + dir + "/*.so 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    // "DIR/NAME.so:ADDRESS T SYMBOL"
    std::istringstream words(line);
    std::string where, type, symbol;
    if (!(words >> where >> type >> symbol) || (type != "T" && type != "W")) continue;
    const std::string file = where.substr(0, where.rfind(':'));
    const std::string name = fs::path(file).stem().string();
    if ((symbol.rfind("ufusr", 0) == 0 || symbol.rfind("ufsta", 0) == 0) && symbol != "ufusr_ask_unload" &&
        symbol != "ufusr_cleanup")
      out[name].insert(symbol);
  }
  pclose(pipe);
  return out;
}

// kxrun --list's lines as library name and entries (the indented purpose
// lines left out).
std::map<std::string, std::set<std::string>> listed(const std::string& out) {
  std::map<std::string, std::set<std::string>> by_name;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("    ", 0) == 0) continue;
    std::istringstream words(line);
    std::string name, entry;
    words >> name;
    auto& entries = by_name[name];
    while (words >> entry) entries.insert(entry);
  }
  return by_name;
}

// Every command of the suite says what it does, in a sentence that is not
// a bare repeat of its name, under its line.
TEST(KxrunList, EveryCommandOfTheSuiteHasItsPurposeBelowIt) {
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--list"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line, command;
  int commands = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("    ", 0) == 0) {
      EXPECT_FALSE(command.empty()) << "a purpose line without its command: " << line;
      EXPECT_GT(line.size(), 4 + 15u) << command;
      EXPECT_NE(line.find(' ', 4), std::string::npos) << command << ": " << line;
      command.clear();
      continue;
    }
    EXPECT_TRUE(command.empty()) << command << " has no purpose line";
    command = line.substr(0, line.find(' '));
    ++commands;
  }
  EXPECT_TRUE(command.empty()) << command << " has no purpose line";
  EXPECT_GT(commands, 100);
  EXPECT_NE(r.out.find("spark_stock_bill ufusr\n    The blank list of picked electrodes"), std::string::npos);
}

TEST(KxrunList, EveryInstalledLibrarysEntriesAreThoseItsSymbolTableDefines) {
  // The system's commands and the test-only ones.
  for (const char* folder : {"/commands", "/test-commands"}) {
    const std::string dir = kxtest::build_dir() + folder;
    kxtest::RunResult r = kxtest::run_kxrun({"--commands", dir, "--list"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto by_kxrun = listed(r.out);
    auto by_nm = entries_by_nm(dir);
    ASSERT_GT(by_nm.size(), 20u) << "nm read no libraries in " << dir;
    for (auto& [name, entries] : by_kxrun) {
      if (entries.empty() && !by_nm.count(name)) continue;
      EXPECT_EQ(entries, by_nm[name]) << name;
    }
    for (auto& [name, entries] : by_nm) EXPECT_TRUE(by_kxrun.count(name)) << name << " is not listed";
  }
}

// Libraries cut short, a text, an empty file and one whose section headers
// point past its end are listed without entries; none stops the list.
TEST(KxrunList, DamagedLibrariesAreListedWithoutEntries) {
  kxtest::TempDir dir;
  const std::string good = kxtest::read_file(kxtest::build_dir() + "/test-commands/store_probe.so");
  ASSERT_GT(good.size(), 4096u);
  std::string far_sections = good;
  const uint64_t beyond = good.size() + 1000;   // e_shoff, 40 bytes into a 64-bit ELF header
  std::memcpy(&far_sections[40], &beyond, 8);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a_head_only", good.substr(0, 4096)},
      {"b_last_byte_cut", good.substr(0, good.size() - 1)},
      {"c_text", "not a library\n"},
      {"d_empty", ""},
      {"e_sections_past_the_end", far_sections},
      {"f_elf_magic_only", good.substr(0, 8)},
  };
  for (const Case& c : cases) kxtest::write_file(dir.file(std::string(c.name) + ".so"), c.bytes);
  kxtest::write_file(dir.file("store_probe.so"), good);
  kxtest::RunResult r = kxtest::run_kxrun({"--commands", dir.path, "--list"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto by_name = listed(r.out);
  for (const Case& c : cases) {
    ASSERT_TRUE(by_name.count(c.name)) << c.name << "\n" << r.out;
    EXPECT_TRUE(by_name[c.name].empty()) << c.name;
  }
  EXPECT_EQ(by_name["store_probe"], (std::set<std::string>{"ufusr", "ufusr_second"}));
}

TEST(KxrunPaths, SaveUsesTheUsersPathAsItIs) {
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("Result.prt"), "someone else's file");
  kxtest::RunResult r = kxtest::run_kxrun({"--part", sample(), "--save", dir.file("result.prt")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(kxtest::read_file(dir.file("Result.prt")), "someone else's file");
  kxtest::RunResult dump = kxtest::run_kxrun({"--dump", dir.file("result.prt")});
  EXPECT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_NE(dump.out.find("name=INSERT"), std::string::npos);
}

TEST(KxrunPaths, PartAndSaveWithoutACommandCopyThePart) {
  kxtest::TempDir dir;
  kxtest::RunResult r = kxtest::run_kxrun({"--part", sample(), "--save", dir.file("copy.prt")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  kxtest::RunResult a = kxtest::run_kxrun({"--dump", sample()});
  kxtest::RunResult b = kxtest::run_kxrun({"--dump", dir.file("copy.prt")});
  // The same objects; only the first line (the file's path) differs.
  EXPECT_EQ(a.out.substr(a.out.find('\n')), b.out.substr(b.out.find('\n')));
}

// A probe run on a new part whose work folder goes under `tmpdir`, kept
// with --keep when asked.
kxtest::RunResult probe_run_under(const std::string& tmpdir, bool keep) {
  ::setenv("TMPDIR", tmpdir.c_str(), 1);
  std::vector<std::string> args = {"--new", "a.prt", "store_probe"};
  if (keep) args.push_back("--keep");
  kxtest::RunResult r = kxtest::run_kxrun(args);
  ::unsetenv("TMPDIR");
  return r;
}

TEST(KxrunWorkFolder, MadeUnderTmpdirNamedAndRemovedUnlessKept) {
  kxtest::TempDir dir;
  std::string tmpdir = dir.file("tmp");
  fs::create_directories(tmpdir);
  for (bool keep : {false, true}) {
    kxtest::RunResult r = probe_run_under(tmpdir, keep);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    size_t at = r.out.find("[work] " + tmpdir + "/kxrun-");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string work = r.out.substr(at + 7, tmpdir.size() + 13);
    EXPECT_EQ(fs::exists(work), keep) << work;
  }
}

// The kxrun-* folders in a folder.
std::set<std::string> work_folders_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("kxrun-", 0) == 0) out.insert(e.path().string());
  return out;
}

// A run that makes its work folder in tmpdir and then waits, reading its
// answers from a FIFO nobody has written yet; returns its pid and the FIFO's
// writing end (closing it lets the run go on). The writer opens once the run
// has opened the FIFO, which it does after its work folder is made.
std::pair<pid_t, int> start_waiting_run(const std::string& tmpdir, const std::string& fifo) {
  const std::string kxrun = kxtest::build_dir() + "/bin/kxrun";
  const std::string commands = kxtest::build_dir() + "/test-commands";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, STDIN_FILENO);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execl(kxrun.c_str(), kxrun.c_str(), "--commands", commands.c_str(), "--new", "a.prt", "--answers", fifo.c_str(),
            "store_probe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (;;) {
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) return {pid, fd};
    int status = 0;
    if (errno != ENXIO || ::waitpid(pid, &status, WNOHANG) == pid) return {-1, -1};   // it ended before reading
    ::usleep(10 * 1000);
  }
}

// A run killed where it cannot remove its work folder (SIGKILL, as a
// driver or a time limit stops it) leaves the folder; the next run that
// makes one in the same place removes it, and only it: a live run's folder
// and a kept one stay.
TEST(KxrunWorkFolder, AKilledRunsFolderGoesAtTheNextStartALiveRunsStays) {
  kxtest::TempDir dir;
  const std::string tmpdir = dir.file("tmp");
  fs::create_directories(tmpdir);
  const std::string fifo = dir.file("answers");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto quick_run = [&](bool keep) {
    kxtest::RunResult r = probe_run_under(tmpdir, keep);
    EXPECT_EQ(r.exit_code, 0) << r.err;
  };
  quick_run(true);
  const std::set<std::string> kept = work_folders_in(tmpdir);
  ASSERT_EQ(kept.size(), 1u);

  auto killed = start_waiting_run(tmpdir, fifo);
  ASSERT_GT(killed.first, 0);
  ::kill(killed.first, SIGKILL);
  ::waitpid(killed.first, nullptr, 0);
  ::close(killed.second);
  std::set<std::string> left = work_folders_in(tmpdir);
  ASSERT_EQ(left.size(), 2u) << "the killed run made no folder";

  auto live = start_waiting_run(tmpdir, fifo);
  ASSERT_GT(live.first, 0);
  const std::set<std::string> with_live = work_folders_in(tmpdir);
  quick_run(false);
  const std::set<std::string> after = work_folders_in(tmpdir);
  ::close(live.second);   // the live run reads an empty answers file and ends
  int status = 0;
  ::waitpid(live.first, &status, 0);

  std::set<std::string> killed_folder;
  std::set_difference(left.begin(), left.end(), kept.begin(), kept.end(), std::inserter(killed_folder, killed_folder.end()));
  for (const std::string& f : killed_folder) EXPECT_FALSE(fs::exists(f)) << "the killed run's folder stayed: " << f;
  EXPECT_EQ(after, with_live) << "a quick run removed a live run's folder or left its own";
  EXPECT_EQ(with_live.size(), 2u) << "the kept folder and the live run's";
  for (const std::string& f : kept) EXPECT_TRUE(fs::exists(f)) << "a kept folder went: " << f;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(work_folders_in(tmpdir), kept) << "the live run left its folder at its end";
}

}  // namespace

namespace {

// kxrun loads the host's exchange library only when a model file is opened
// (and its renderer only for a picture): both must still come when asked.
TEST(KxrunHostLibraries, AModelFileAndAPictureLoadWhatTheyNeedOnFirstUse) {
  kxtest::TempDir dir;
  kxtest::fresh_session();
  tag_t block = kxfix::block(0, 0, 0, 10, 20, 30);
  kx_dex_creator_t c = nullptr;
  ASSERT_EQ(kx_dex_create_creator(KX_DEX_STEP214, &c), 0);
  ASSERT_EQ(kx_dex_set_output_file(c, dir.file("model.stp").c_str()), 0);
  ASSERT_EQ(kx_dex_set_settings_file(c, "step214ug\\ugstep214.def"), 0);
  int added = 0;
  ASSERT_EQ(kx_dex_add_object(c, block, &added), 0);
  ASSERT_EQ(kx_dex_commit(c), 0);
  kx_dex_destroy(c);

  auto r = run_kxrun({"--part", dir.file("model.stp"), "--save", dir.file("model.prt"), "--picture",
                      dir.file("model.png")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_GT(fs::file_size(dir.file("model.png")), 0u);
  auto dump = run_kxrun({"--dump", dir.file("model.prt")});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  EXPECT_NE(dump.out.find("solid body volume="), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("faces=6 edges=12"), std::string::npos) << dump.out;
}

}  // namespace
