// spark_setup_sheet_manual through kxrun where a case folder cannot say
// it: a part list of part files on disk (both saved and reported), a
// workbook that cannot be written (the old one stays, the run goes on with
// the next part), and the post component refusing CLSF dialects (the
// dialect it took carries over to the next programme).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "kxtest.hpp"
#include "shell_output.hpp"
#include "progsheet_test_steps.hpp"

namespace {

// The workflow electrode with the hand-made programmes of
// cam_programme_scene:ufusr_manual (manual.prt), made once; its
// configuration saves every part of a part list.
ProgrammedScene& scene() {
  static ProgrammedScene s("cam_programme_scene:ufusr_manual",
                           "sed -i \"s/^more_part_post_save_and_close_type:.*/more_part_post_save_and_close_type: 0/\" "
                           "\"$1/config_prog_sheet_elec.def\"");
  return s;
}

// The scene's part copied as a.prt and c.prt into work, with the folder
// (below work) made.
bool two_parts(const kxtest::TempDir& work, const std::string& folder) {
  const std::string part = scene().part;
  return std::system(("cp '" + part + "' '" + work.file("a.prt") + "' && cp '" + part + "' '" + work.file("c.prt") +
                      "' && mkdir -p '" + work.file(folder) + "'")
                         .c_str()) == 0;
}

// A run on a fresh copy of the scene's configuration, conf_edit (a shell
// command, given the copy's folder as $1) applied to the copy first.
kxtest::RunResult run_sheet(const std::string& work, const std::string& part, const std::string& answers,
                            const std::vector<std::string>& extra = {}, const std::string& conf_edit = "") {
  ProgrammedScene& s = scene();
  std::string conf = work + "/conf";
  std::system(("rm -rf '" + conf + "' && cp -r '" + s.conf + "' '" + conf + "'").c_str());
  if (!conf_edit.empty()) std::system(("sh -c '" + conf_edit + "' x '" + conf + "'").c_str());
  std::string answers_file = work + "/answers";
  kxtest::write_file(answers_file, answers);
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--drives",
                                   work + "/drives", "--part", part, "--answers", answers_file, "--app", "cam"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("spark_setup_sheet_manual");
  return kxtest::run_kxrun(args);
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The part file's drawings as kxrun --dump lists them.
std::string dump_of(const std::string& part) {
  return kxtest::run_kxrun({"--dump", part}).out;
}

// The answers of a part-list run: the first post, the parts a and c
// added, NC files into E:\NC with one folder per part, the workbook on.
std::string part_list_answers(const std::string& a, const std::string& c) {
  return "cancel\nset MULTI_LIST_0 0\nok\npress ACTION_14\nfile " + a + "\nfile " + c +
         "\ncancel\nset TOGGLE_11 on\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\n";
}

TEST(ProgEditionRun, PartListSavesAndReportsEachPart) {
  ProgrammedScene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  std::string a = work.file("a.prt"), c = work.file("c.prt");
  ASSERT_TRUE(two_parts(work, "drives"));
  kxtest::RunResult r = run_sheet(work.path, a, part_list_answers(a, c));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  for (const char* name : {"a", "c"}) {
    std::string folder = work.file(std::string("drives/e/NC/") + name);
    EXPECT_TRUE(exists(folder + "/P1.nc")) << name << r.out;
    EXPECT_TRUE(exists(folder + "/P2.nc")) << name << r.out;
    EXPECT_TRUE(exists(folder + "/" + name + ".xlsx")) << name << r.out;
    std::string info = kxtest::read_file(folder + "/" + name + ".postinfo");
    EXPECT_EQ(info.rfind("post_type:elec_man^", 0), 0u) << info;
    // Both part files were saved with their sheets.
    EXPECT_NE(dump_of(work.file(std::string(name) + ".prt")).find("drawing"), std::string::npos) << name;
  }
  // Every folder name of the part list's NC files is the part's own: the
  // last workbook is the one recorded.
  EXPECT_EQ(kxtest::read_file(work.file("conf/temp/excel_prog_sheet_file.dat")), "E:\\NC\\c\\c.xlsx");
  std::string heading = "* * *   已处理的图档   * * *";
  size_t at = r.out.find(heading);
  ASSERT_NE(at, std::string::npos) << r.out;
  size_t pa = r.out.find(a, at), pc = r.out.find(c, at);
  EXPECT_NE(pa, std::string::npos) << r.out;
  EXPECT_NE(pc, std::string::npos) << r.out;
  EXPECT_LT(pa, pc);
}

TEST(ProgEditionRun, AWorkbookThatCannotBeWrittenKeepsTheOldOne) {
  ProgrammedScene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  std::string a = work.file("a.prt"), c = work.file("c.prt");
  ASSERT_TRUE(two_parts(work, "drives/e/NC/a"));
  std::string old_book = work.file("drives/e/NC/a/a.xlsx");
  kxtest::write_file(old_book, "an older workbook");
  // The workbook template is gone: no workbook can be made for either part.
  kxtest::RunResult r =
      run_sheet(work.path, a, part_list_answers(a, c) + "button YES\n", {}, "rm \"$1/prog_sheet_elec.xlsx\"");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(kxtest::read_file(old_book), "an older workbook");
  EXPECT_EQ(kxtest::shell_output("ls -a \"$(dirname '" + old_book + "')\" | grep -c kxnew"), "0\n")
      << "no half-made file of the run is left";
  EXPECT_NE(r.out.find("a.xlsx 失败, 原来的文件保持不变!"), std::string::npos) << r.out;
  // The run went on with the next part, whose workbook failed the same way.
  EXPECT_TRUE(exists(work.file("drives/e/NC/c/P1.nc"))) << r.out;
  EXPECT_NE(r.out.find("c.xlsx 失败, 原来的文件保持不变!"), std::string::npos) << r.out;
  EXPECT_FALSE(exists(work.file("conf/temp/excel_prog_sheet_file.dat")));
  // Both parts were saved with their sheets all the same.
  EXPECT_NE(dump_of(c).find("drawing"), std::string::npos);
}

// How often the run called a host function (kxrun --count-calls).
int call_count(const std::string& calls_file, const std::string& function) {
  std::istringstream in(kxtest::read_file(calls_file));
  std::string name;
  long count = 0;
  while (in >> name >> count)
    if (name == function) return static_cast<int>(count);
  return 0;
}

TEST(ProgEditionRun, ARefusedClsfDialectIsTriedOnceAProgramme) {
  ProgrammedScene& s = scene();
  ASSERT_TRUE(s.made);
  // The post component reads the install path and its test switch on each
  // call: the host's variable look-ups count its calls. A second post
  // (two more NC files) gives the cost of one call; the refused dialects
  // then cost two calls more than a run that refuses nothing.
  struct Row {
    const char* posts;
    const char* refused;
  } rows[] = {{"0", ""}, {"0,1", ""}, {"0", "CLSF_STANDARD,CLSF_COMPRESSED"}};
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    kxtest::TempDir work;
    ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives") + "'").c_str()), 0);
    std::string answers = std::string("pick name=G1\nset MULTI_LIST_0 ") + rows[i].posts +
                          "\nok\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nok\ncancel\n";
    setenv("KX_POST_BRIDGE_REFUSE", rows[i].refused, 1);
    kxtest::RunResult r =
        run_sheet(work.path, s.part, answers, {"--release", "V1953", "--count-calls", work.file("calls")});
    unsetenv("KX_POST_BRIDGE_REFUSE");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::string info = kxtest::read_file(work.file("drives/e/NC/manual.postinfo"));
    EXPECT_EQ(info.find("machine_time:-"), std::string::npos) << rows[i].refused << "\n" << info;
    counts[i] = call_count(work.file("calls"), "UF_translate_variable");
  }
  int per_call = (counts[1] - counts[0]) / 2;
  ASSERT_GT(per_call, 0);
  // P1 tries CLSF_STANDARD, CLSF_COMPRESSED and CLSF_ADVANCED (three
  // calls), P2 CLSF_ADVANCED at once (one).
  EXPECT_EQ(counts[2] - counts[0], 2 * per_call);
}

// The programme folder's name the dialog proposes (STR_12) by
// post_dir_source_type: 0 the part's own name, 1 the group picked; any
// other value, a fraction among them, is said by key with the default 0 (a
// missing key's meaning) and the part's name stands.
TEST(ProgEditionRun, PostFolderSourceTakesOnlyItsCodes) {
  ProgrammedScene& s = scene();
  ASSERT_TRUE(s.made);
  std::string part_name = s.part.substr(s.part.rfind('/') + 1);
  part_name = part_name.substr(0, part_name.rfind('.'));
  struct Row {
    const char* value;
    bool group;   // the group's name, else the part's
    bool said;
  } rows[] = {{"0", false, false}, {"1", true, false},  {"1e308", false, true},
              {"0.5", false, true}, {"2", false, true}, {"yes", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    kxtest::TempDir work;
    kxtest::RunResult r =
        run_sheet(work.path, s.part, "pick name=G1\nset MULTI_LIST_0 0\nok\nshow STR_12\ncancel\n", {},
                  std::string("sed -i \"s/^post_dir_source_type:.*/post_dir_source_type: ") + row.value +
                      "/\" \"$1/config_prog_sheet_elec.def\"");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("[shown] STR_12: ") + (row.group ? "G1" : part_name) + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("中标题 post_dir_source_type: ") != std::string::npos, row.said) << r.out;
    if (row.said) EXPECT_NE(r.out.find("将使用默认值 0"), std::string::npos) << r.out;
  }
}

}  // namespace
