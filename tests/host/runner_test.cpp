// kxrun as a person runs it: commands on a part, transcript, save, dump, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kxtest.hpp"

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
      {{"--save", dir.file("o1.prt"), "no_such_command"}, 3, "no command library"},
      {{"--save", dir.file("o2.prt"), "store_probe:no_entry"}, 3, "has no entry no_entry"},
      {{"--part", dir.file("bad.prt"), "--save", dir.file("o3.prt"), "store_probe"}, 3, "not a part file"},
      {{"--part", dir.file("none.prt"), "store_probe"}, 3, "cannot open"},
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

}  // namespace
