// Runs that meet: several kxrun processes at once on one configuration
// folder, each exporting the same part into one release transfer file. The
// file left must be whole, name body files that are there and hold what a
// run alone writes, and nothing else may pile up in the folder; a second
// export over the first leaves only the second one's body files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kxtest.hpp"

namespace fs = std::filesystem;

namespace {

// The export of E_LIST.prt; over an earlier transfer file the command asks
// first, and "yes" goes on.
std::string export_answers(bool over_earlier) {
  return std::string("set TOGGLE_8 off\n"
                     "press BLO_8 0\n"
                     "file D:\\kx_conf\\models\\E_LIST.prt\n"
                     "cancel\n"
                     "press BLO_8 1\n") +
         (over_earlier ? "button yes\n" : "") + "back\n";
}

// A configuration folder with the workflow's electrodes as models\E_LIST.prt.
std::string make_conf(const kxtest::TempDir& dir) {
  std::string conf = dir.file("conf");
  fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
  fs::create_directories(conf + "/models");
  fs::copy_file(kxtest::source_dir() + "/tests/scenarios/model_release_bridge/main/conf/models/E_LIST.prt",
                conf + "/models/E_LIST.prt");
  kxtest::write_file(dir.file("first.txt"), export_answers(false));
  kxtest::write_file(dir.file("over.txt"), export_answers(true));
  return conf;
}

std::vector<std::string> export_run(const kxtest::TempDir& dir, const std::string& conf, int k) {
  bool over_earlier = fs::exists(conf + "/models/E_LIST.tra");
  std::string work = dir.file("work" + std::to_string(k));
  fs::create_directories(work);
  return {"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--workdir", work,
          "--drives", dir.file("drives"), "--part", kxtest::source_dir() + "/samples/insert.prt",
          "--answers", dir.file(over_earlier ? "over.txt" : "first.txt"), "model_release_bridge"};
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The body files a transfer file names, as machine paths below conf.
std::vector<std::string> named_bodies(const std::string& tra, const std::string& conf) {
  std::vector<std::string> out;
  std::string text = kxtest::read_file(tra);
  std::regex path("import_obj_path:D:\\\\kx_conf\\\\models\\\\(E_LIST__[0-9]+\\.kxt)");
  for (std::sregex_iterator i(text.begin(), text.end(), path), end; i != end; ++i)
    out.push_back(conf + "/models/" + (*i)[1].str());
  return out;
}

// The transfer file with its body numbers taken out, for comparing runs.
std::string without_numbers(const std::string& tra) {
  return std::regex_replace(kxtest::read_file(tra), std::regex("E_LIST__[0-9]+\\.kxt"), "E_LIST__N.kxt");
}

struct Solo {
  std::string tra_text;
  std::vector<std::string> bodies;   // their bytes, in the file's order
};

Solo solo_export() {
  kxtest::TempDir dir;
  std::string conf = make_conf(dir);
  kxtest::RunResult r = kxtest::run_kxrun(export_run(dir, conf, 0));
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  Solo s;
  s.tra_text = without_numbers(conf + "/models/E_LIST.tra");
  for (const std::string& b : named_bodies(conf + "/models/E_LIST.tra", conf)) s.bodies.push_back(kxtest::read_file(b));
  return s;
}

TEST(RunsMeet, TransferExportsIntoOneFolderLeaveOneWholeFileAndItsBodiesOnly) {
  const Solo solo = solo_export();
  ASSERT_GE(solo.bodies.size(), 2u) << "the part has several electrodes";
  for (int runs : {2, 3}) {
    SCOPED_TRACE(std::to_string(runs) + " runs at once");
    kxtest::TempDir dir;
    std::string conf = make_conf(dir);
    // An earlier file first, so that every run asks the same question and
    // the runs meet while they replace it and its body files.
    ASSERT_EQ(kxtest::run_kxrun(export_run(dir, conf, 9)).exit_code, 0);
    std::vector<std::vector<std::string>> all;
    for (int k = 0; k < runs; ++k) all.push_back(export_run(dir, conf, k));
    for (const kxtest::RunResult& r : kxtest::run_kxrun_together(all)) {
      EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
      EXPECT_NE(r.out.find("完 成!"), std::string::npos) << r.out;
    }
    std::string tra = conf + "/models/E_LIST.tra";
    EXPECT_EQ(without_numbers(tra), solo.tra_text) << "the file is one run's whole file";
    std::vector<std::string> bodies = named_bodies(tra, conf);
    ASSERT_EQ(bodies.size(), solo.bodies.size());
    std::vector<std::string> expected = {"E_LIST.prt", "E_LIST.tra"};
    for (size_t i = 0; i < bodies.size(); ++i) {
      EXPECT_EQ(kxtest::read_file(bodies[i]), solo.bodies[i]) << bodies[i] << " is there and whole";
      expected.push_back(fs::path(bodies[i]).filename().string());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(conf + "/models"), expected) << "no other run's body files and no scratch files stay";
  }
}

TEST(RunsMeet, ASecondExportOverTheFirstLeavesOnlyItsOwnBodyFiles) {
  kxtest::TempDir dir;
  std::string conf = make_conf(dir);
  // A body file of another part and one the old file names outside the
  // folder's pattern stay whatever the old file says.
  kxtest::write_file(conf + "/models/OTHER__1.kxt", "other part\n");
  for (int k = 0; k < 2; ++k) {
    kxtest::RunResult r = kxtest::run_kxrun(export_run(dir, conf, k));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    if (k == 0) {
      std::string tra = conf + "/models/E_LIST.tra";
      kxtest::write_file(tra, kxtest::read_file(tra) +
                                  "object_bengin:{\nobject_type:2\nimport_obj_path:D:\\kx_conf\\models\\OTHER__1.kxt\n}\n");
    }
  }
  std::string tra = conf + "/models/E_LIST.tra";
  std::vector<std::string> bodies = named_bodies(tra, conf);
  std::vector<std::string> expected = {"E_LIST.prt", "E_LIST.tra", "OTHER__1.kxt"};
  for (const std::string& b : bodies) expected.push_back(fs::path(b).filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(conf + "/models"), expected);
  EXPECT_EQ(fs::path(bodies.front()).filename().string(), "E_LIST__" + std::to_string(bodies.size() + 1) + ".kxt")
      << "the second file numbers on from the first";
}

}  // namespace
