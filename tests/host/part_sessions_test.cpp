// Sessions that meet on one part file: runs that save their part back over
// the file they opened, two and three at once. Every run that says it saved
// has its work in the file; the others are refused at their start with who
// holds the file, and nothing is saved for them. A command's own save over
// a file another session saved meanwhile is refused too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "part/parts.hpp"
#include "uf_curve.h"
#include "uf_errors.h"
#include "uf_part.h"

namespace fs = std::filesystem;

namespace {

int points_in(const std::string& part) {
  std::string dump = kxtest::run_kxrun({"--dump", part}).out;
  int n = 0;
  for (size_t at = 0; (at = dump.find(" type=2/0 ", at)) != std::string::npos; ++at) ++n;   // points
  return n;
}

TEST(PartSessions, RunsSavingOnePartAtOnceLoseNoRunsWork) {
  for (int runs : {2, 3}) {
    SCOPED_TRACE(std::to_string(runs) + " runs at once");
    kxtest::TempDir dir;
    std::string part = dir.file("P.prt");
    fs::copy_file(kxtest::source_dir() + "/samples/insert.prt", part);
    const int before = points_in(part);
    std::vector<std::vector<std::string>> all;
    for (int k = 0; k < runs; ++k) all.push_back({"--part", part, "--save", part, "point_probe"});
    int saved = 0;
    for (const kxtest::RunResult& r : kxtest::run_kxrun_together(all)) {
      if (r.exit_code == 0) {
        EXPECT_NE(r.out.find("[saved]"), std::string::npos) << r.out;
        ++saved;
      } else {
        EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
        EXPECT_NE(r.err.find("another session has it open to save it (process "), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("[saved]"), std::string::npos) << r.out;
      }
    }
    EXPECT_GE(saved, 1);
    EXPECT_EQ(points_in(part), before + saved) << "every run that saved has its point in the file";
    EXPECT_FALSE(fs::exists(part + ".kxlock")) << "the lock goes with its run";
    for (const auto& e : fs::directory_iterator(dir.path))
      EXPECT_EQ(e.path().string().find(".kxnew"), std::string::npos) << e.path();
  }
}

TEST(PartSessions, AKilledSessionsLockIsTakenOver) {
  kxtest::TempDir dir;
  std::string part = dir.file("P.prt");
  fs::copy_file(kxtest::source_dir() + "/samples/insert.prt", part);
  pid_t gone = ::fork();
  if (gone == 0) std::_Exit(0);
  ::waitpid(gone, nullptr, 0);
  char host[256] = "";
  ::gethostname(host, sizeof host - 1);
  kxtest::write_file(part + ".kxlock", std::to_string(gone) + " " + host + " 2026-12-28 09:00:00\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--part", part, "--save", part, "point_probe"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(part + ".kxlock"));
}

// A run that will save over the file it opens holds the file before it
// reads it: were it read first, a run started while another still worked on
// the file would take the lock once that one had saved and find its own save
// refused at the end, its work lost. The lock of a live holder (this test)
// stands before a file no reader could open: the refusal names the holder.
TEST(PartSessions, ARunHoldsItsFileBeforeItReadsIt) {
  kxtest::TempDir dir;
  std::string part = dir.file("P.prt");
  kxtest::write_file(part, "not a part");
  char host[256] = "";
  ::gethostname(host, sizeof host - 1);
  kxtest::write_file(part + ".kxlock", std::to_string(::getpid()) + " " + host + " 2026-12-29 12:00:00\n");
  kxtest::RunResult r = kxtest::run_kxrun({"--part", part, "--save", part, "point_probe"});
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("another session has it open to save it (process "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(part + ".kxlock")) << "the holder's lock stays";
}

// In one session: the part read, the file saved by another session, then
// this session's save refused, the other's file as it was.
TEST(PartSessions, ASaveOverAFileChangedSinceItWasOpenedIsRefused) {
  kxtest::TempDir dir;
  std::string part = dir.file("P.prt");
  fs::copy_file(kxtest::source_dir() + "/samples/insert.prt", part);
  kxtest::fresh_session("t.prt");
  tag_t opened = NULL_TAG;
  UF_PART_load_status_t status;
  ASSERT_EQ(UF_PART_open(part.c_str(), &opened, &status), 0);
  UF_PART_free_load_status(&status);
  kxtest::RunResult other = kxtest::run_kxrun({"--part", part, "--save", part, "point_probe"});
  ASSERT_EQ(other.exit_code, 0) << other.err;
  const std::string theirs = kxtest::read_file(part);
  double at[3] = {1, 2, 3};
  tag_t point = NULL_TAG;
  ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
  EXPECT_EQ(UF_PART_save(), UF_err_part_write);
  EXPECT_EQ(kxtest::read_file(part), theirs) << "the other session's save stays";
  // Saved as another file, then over that file again: its own saves pass.
  std::string copy = dir.file("Q.prt");
  ASSERT_EQ(UF_PART_save_as(copy.c_str()), 0);
  ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
  EXPECT_EQ(UF_PART_save(), 0);
}

}  // namespace
