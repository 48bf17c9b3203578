// kxrun on a part it may not read. Its own program: as root every file can
// be read, and the test shows as Skipped there without hiding the others.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kxtest.hpp"

namespace fs = std::filesystem;

namespace {

std::string sample() { return kxtest::source_dir() + "/samples/insert.prt"; }

TEST(KxrunChecks, AnUnreadablePartSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  kxtest::TempDir dir;
  fs::copy_file(sample(), dir.file("locked.prt"));
  ::chmod(dir.file("locked.prt").c_str(), 0);
  kxtest::RunResult r = kxtest::run_kxrun({"--part", dir.file("locked.prt"), "store_probe"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.err.find("cannot be read: Permission denied"), std::string::npos) << r.err;
}

}  // namespace
