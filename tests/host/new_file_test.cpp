// Files that replace others whole: every write, the sync and the rename
// failed in turn leave the old file as it was and no scratch file; runs
// that write one place at once leave one whole file; a killed run's
// scratch files go at the next write.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kx_fault.h"
#include "kx_win.h"
#include "kxtest.hpp"

namespace fs = std::filesystem;

namespace {

struct NewFileFixture : ::testing::Test {
  kxtest::TempDir conf, drives;
  std::string place;   // the machine path of E:\out\book.txt
  void SetUp() override {
    kxtest::fresh_session("t.prt", conf.path);
    kx::session().config.drive_root = drives.path;
    fs::create_directories(drives.path + "/e/out");
    place = drives.path + "/e/out/book.txt";
  }
  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drives.path + "/e/out")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A text larger than the stream's buffer, so that it reaches the file in
// several writes.
std::string big_text(char fill) { return std::string(3 * 8192 + 17, fill) + "\nend\n"; }

int write_whole(const std::string& text) {
  kx_new_file_t* h = nullptr;
  FILE* f = kx_new_file_open("E:\\out\\book.txt", "w", &h);
  if (!f) return -2;
  std::fwrite(text.data(), 1, text.size(), f);
  return kx_new_file_commit(h);
}

TEST_F(NewFileFixture, EveryFailedStepLeavesTheOldFileAndNoScratchFile) {
  kxtest::write_file(place, "the old book\n");
  // How often each step runs in a clean write, counted first.
  const char* const calls[] = {"kx_new_file_write", "kx_new_file_sync", "kx_new_file_rename"};
  std::vector<int> seen;
  for (const char* c : calls) ASSERT_EQ(kx_fail_call(c, 0, UF_err_fault_injected), 0);
  ASSERT_EQ(write_whole(big_text('a')), 0);
  for (const char* c : calls) seen.push_back(kx_fault_calls_seen(c));
  kx_clear_faults();
  EXPECT_GE(seen[0], 2) << "the text reaches the file in several writes";
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 1);
  for (size_t c = 0; c < 3; ++c)
    for (int n = 1; n <= seen[c]; ++n) {
      kxtest::write_file(place, "the old book\n");
      ASSERT_EQ(kx_fail_call(calls[c], n, UF_err_fault_injected), 0);
      errno = 0;
      EXPECT_EQ(write_whole(big_text('b')), -1) << calls[c] << " call " << n;
      EXPECT_NE(errno, 0) << calls[c] << " call " << n << ": the failure is told";
      kx_clear_faults();
      EXPECT_EQ(kxtest::read_file(place), "the old book\n") << calls[c] << " call " << n;
      EXPECT_EQ(folder_names(), std::vector<std::string>{"book.txt"}) << calls[c] << " call " << n;
    }
  ASSERT_EQ(write_whole(big_text('c')), 0);
  EXPECT_EQ(kxtest::read_file(place), big_text('c'));
}

TEST_F(NewFileFixture, AnAbandonedFileLeavesTheOldOne) {
  kxtest::write_file(place, "kept\n");
  kx_new_file_t* h = nullptr;
  FILE* f = kx_new_file_open("E:\\out\\book.txt", "w", &h);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::ftell(f), 0);
  std::fputs("half", f);
  EXPECT_EQ(std::ftell(f), 4) << "the position is told";
  kx_new_file_abandon(h);
  EXPECT_EQ(kxtest::read_file(place), "kept\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"book.txt"});
  EXPECT_EQ(kx_new_file_open("E:\\out\\missing\\x.txt", "w", &h), nullptr) << "no folder, no file";
  EXPECT_EQ(h, nullptr);
}

TEST_F(NewFileFixture, RunsWritingOnePlaceAtOnceLeaveOneWholeFile) {
  std::vector<pid_t> children;
  for (char fill : {'x', 'y', 'z'}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int bad = 0;
      for (int i = 0; i < 40; ++i) bad += write_whole(big_text(fill)) != 0;
      std::_Exit(bad);
    }
    children.push_back(pid);
  }
  for (pid_t c : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(c, &status, 0), c);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write of every run took its place";
  }
  std::string left = kxtest::read_file(place);
  EXPECT_TRUE(left == big_text('x') || left == big_text('y') || left == big_text('z')) << "a whole file of one run";
  EXPECT_EQ(folder_names(), std::vector<std::string>{"book.txt"});
}

TEST_F(NewFileFixture, AKilledRunsScratchFilesGoAtTheNextWriteAndALiveRunsStay) {
  pid_t gone = ::fork();
  if (gone == 0) std::_Exit(0);
  ::waitpid(gone, nullptr, 0);
  std::string dead = place + "." + std::to_string(gone) + "-3.kxnew";
  std::string live = place + "." + std::to_string(::getppid()) + "-1.kxnew";
  std::string other = drives.path + "/e/out/book.txt.notes";   // no scratch name
  // files named after the dead run's scratch file are its own too: a
  // scratch file of that scratch file (a workbook saved into its copy), a
  // picture beside it; a name that only starts alike is not
  std::string dead_nested = dead + "." + std::to_string(gone) + "-4.kxnew", dead_picture = dead + ".bmp";
  std::string alike = place + "." + std::to_string(gone) + "-3.kxnewer";
  // a writer naming its new file by a run token (process, time, count)
  std::string dead_token = place + "." + std::to_string(gone) + "_1767000000_2.kxnew";
  std::string dead_token_picture = dead_token + ".bmp";
  std::string live_token = place + "." + std::to_string(::getppid()) + "_1767000000_2.kxnew";
  std::string no_owner = place + ".1.kxnew";   // a fixed clock's token names no process
  for (const std::string& f :
       {dead, live, other, dead_nested, dead_picture, alike, dead_token, dead_token_picture, live_token, no_owner})
    kxtest::write_file(f, "left\n");
  ASSERT_EQ(write_whole("new\n"), 0);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(dead_nested));
  EXPECT_FALSE(fs::exists(dead_picture));
  EXPECT_TRUE(fs::exists(live)) << "a run still alive may still be writing";
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(alike));
  EXPECT_FALSE(fs::exists(dead_token));
  EXPECT_FALSE(fs::exists(dead_token_picture));
  EXPECT_TRUE(fs::exists(live_token));
  EXPECT_TRUE(fs::exists(no_owner));

  std::string dead_in_temp = conf.path + "/temp/x.dat." + std::to_string(gone) + "-1.kxnew";
  fs::create_directories(conf.path + "/temp");
  kxtest::write_file(dead_in_temp, "left\n");
  kx_clean_stale_scratch("D:\\kx_conf\\temp");
  EXPECT_FALSE(fs::exists(dead_in_temp));
}

TEST_F(NewFileFixture, AFileFilledByNameReplacesTheOldOnlyWhenPutInPlace) {
  kxtest::write_file(place, "old\n");
  char scratch[512];
  ASSERT_EQ(kx_scratch_beside("E:\\out\\book.txt", scratch, sizeof scratch), 0);
  EXPECT_EQ(std::string(scratch).rfind("E:\\out\\book.txt.", 0), 0u) << scratch;
  FILE* f = kx_fopen(scratch, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("filled\n", f);
  std::fclose(f);
  ASSERT_EQ(kx_fail_call("kx_new_file_rename", 1, UF_err_fault_injected), 0);
  EXPECT_EQ(kx_replace_with(scratch, "E:\\out\\book.txt"), -1);
  kx_clear_faults();
  EXPECT_EQ(kxtest::read_file(place), "old\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"book.txt"});
  ASSERT_EQ(kx_scratch_beside("E:\\out\\book.txt", scratch, sizeof scratch), 0);
  EXPECT_EQ(kx_replace_with(scratch, "E:\\out\\book.txt"), 0);
  EXPECT_EQ(kxtest::read_file(place), "");
}

}  // namespace
