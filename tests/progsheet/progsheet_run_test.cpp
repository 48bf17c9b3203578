// spark_setup_sheet_grouped through kxrun where a case folder cannot say
// it: a part list of part files on disk, and the post component refusing
// CLSF dialects (its test switch is an environment variable).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "kxtest.hpp"
#include "shell_output.hpp"

namespace {

// The workflow electrode programmed by cam_programme_scene (cam.prt) and the
// same electrode without a CAM set-up (e1.prt), made once.
struct Scene {
  kxtest::TempDir dir;
  std::string conf, e1, cam;
  bool made = false;
  Scene() {
    conf = dir.file("conf");
    if (std::system(("cp -r '" + kxtest::source_dir() + "/conf' '" + conf + "'").c_str()) != 0) return;
    if (std::system(("sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' '" + conf + "/config.def'").c_str()) !=
        0)
      return;
    std::string scene = dir.file("scene.prt"), answers = dir.file("wf.answers");
    e1 = dir.file("e1.prt");
    cam = dir.file("cam.prt");
    kxtest::write_file(answers, "pick name=ELEC_TOP\nset STR_0 E1\nok\nok\n");
    made = kxtest::run_kxrun({"--conf", conf, "--new", "scene.prt", "--save", scene, "workflow_scene"}).exit_code == 0 &&
           kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--part", scene,
                              "--answers", answers, "--save", e1, "workflow_step_driver"})
                   .exit_code == 0 &&
           kxtest::run_kxrun({"--conf", conf, "--part", e1, "--save", cam, "cam_programme_scene"}).exit_code == 0;
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

kxtest::RunResult run_sheet(const std::string& work, const std::string& part, const std::string& answers,
                            const std::vector<std::string>& extra = {}, const std::string& conf_edit = "") {
  Scene& s = scene();
  std::string conf = work + "/conf";
  std::system(("rm -rf '" + conf + "' && cp -r '" + s.conf + "' '" + conf + "'").c_str());
  // conf_edit: a sed script run on the sheet's own configuration file
  if (!conf_edit.empty())
    std::system(("sed -i '" + conf_edit + "' '" + conf + "/config_prog_sheet_elec_auto.def'").c_str());
  std::string answers_file = work + "/answers";
  kxtest::write_file(answers_file, answers);
  std::vector<std::string> args = {"--commands", kxtest::build_dir() + "/commands", "--conf", conf, "--drives",
                                   work + "/drives", "--part", part, "--answers", answers_file, "--app", "cam"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("spark_setup_sheet_grouped");
  return kxtest::run_kxrun(args);
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The cells of a workbook's first sheet as openpyxl reads them.
std::string workbook_cells(const std::string& path) {
  return kxtest::shell_output("/usr/bin/python3 '" + kxtest::source_dir() + "/tests/sheetlists/read_workbook.py' '" +
                              path + "' 2>&1");
}

// The value of "^name:" in a programme information line.
std::string info_field(const std::string& info, const std::string& group, const std::string& name) {
  size_t line = info.find("group_name:" + group + "^");
  if (line == std::string::npos) return "?";
  size_t at = info.find("^" + name + ":", line);
  if (at == std::string::npos) return "?";
  at += name.size() + 2;
  return info.substr(at, info.find_first_of("^\r\n", at) - at);
}

TEST(ProgSheetRun, PartListSkipsAPartWithoutSetUpAndListsTheOthers) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  std::string a = work.file("a.prt"), b = work.file("b.prt"), c = work.file("c.prt");
  ASSERT_EQ(std::system(("cp '" + s.cam + "' '" + a + "' && cp '" + s.e1 + "' '" + b + "' && cp '" + s.cam + "' '" + c +
                         "' && mkdir -p '" + work.file("drives") + "'")
                            .c_str()),
            0);
  // The part list: a.prt, b.prt (no set-up) and c.prt, and a file that is
  // not a part; NC files into E:\NC, one folder per part.
  std::string answers = "cancel\nset MULTI_LIST_0 0\nok\n"
                        "press ACTION_14\nfile " + a + "\nfile " + b + "\nfile " + c + "\nfile " + work.file("x.stp") +
                        "\ncancel\n"
                        "set TOGGLE_11 on\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nok\n";
  kxtest::RunResult r = run_sheet(work.path, a, answers);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(exists(work.file("drives/e/NC/a/E1-R01.nc"))) << r.out;
  EXPECT_TRUE(exists(work.file("drives/e/NC/c/E1-F01.nc"))) << r.out;
  EXPECT_FALSE(exists(work.file("drives/e/NC/b"))) << r.out;
  EXPECT_TRUE(exists(work.file("drives/e/NC/c/c.postinfo"))) << r.out;
  // The listing names the two processed parts under its heading, in order.
  std::string heading = "* * *   已处理的图档   * * *";
  size_t at = r.out.find(heading);
  ASSERT_NE(at, std::string::npos) << r.out;
  size_t pa = r.out.find(a, at), pc = r.out.find(c, at);
  EXPECT_NE(pa, std::string::npos);
  EXPECT_NE(pc, std::string::npos);
  EXPECT_LT(pa, pc);
  EXPECT_EQ(r.out.find(b, at), std::string::npos) << r.out;
}

TEST(ProgSheetRun, RefusedClsfDialectsMoveOnOrLeaveTheTimeUnset) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  std::string answers = "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\n"
                        "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nok\ncancel\n";
  struct Row {
    const char* refused;
    bool timed;  // the programmes still get their times
  } rows[] = {{"CLSF_STANDARD", true},
              {"CLSF_STANDARD,CLSF_COMPRESSED,CLSF_ADVANCED", true},
              {"CLSF_STANDARD,CLSF_COMPRESSED,CLSF_ADVANCED,CLSF_ISO", false}};
  std::string first_time;
  for (const Row& row : rows) {
    kxtest::TempDir work;
    ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives") + "'").c_str()), 0);
    setenv("KX_POST_BRIDGE_REFUSE", row.refused, 1);
    kxtest::RunResult r = run_sheet(work.path, s.cam, answers, {"--release", "V1953"});
    unsetenv("KX_POST_BRIDGE_REFUSE");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(exists(work.file("drives/e/NC/E1-R01.nc"))) << row.refused;
    std::string info = kxtest::read_file(work.file("drives/e/NC/cam.postinfo"));
    bool unset = info.find("machine_time:-") != std::string::npos;
    EXPECT_EQ(!unset, row.timed) << row.refused << "\n" << info;
    bool listed = r.out.find("取出加工深度失败") != std::string::npos;
    EXPECT_EQ(listed, !row.timed) << row.refused << "\n" << r.out;
    // A time of a dialect read is the same whichever dialect gave it.
    if (row.timed) {
      std::string time = info_field(info, "E1-R01", "machine_time");
      if (first_time.empty()) first_time = time;
      EXPECT_EQ(time, first_time) << row.refused << "\n" << info;
    }
  }
}

// Eight runs at once on one configuration and one NC folder, each timing
// E1-R01 and E1-F01 from their CLSF and writing the programme information
// file: every run ends well and says nothing false (no lost CLSF), and the
// folder holds one whole information file and no half-made or CLSF file.
TEST(ProgSheetRun, EightRunsAtOnceShareOneFolder) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives/e/NC") + "' && cp -r '" + s.conf + "' '" + work.file("conf") +
                         "'").c_str()),
            0);
  const std::string answers = "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\n"
                              "set OPTION_11 1\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 off\nok\ncancel\n";
  const int kRuns = 8;
  std::vector<kxtest::RunResult> results(kRuns);
  std::vector<std::thread> runs;
  for (int i = 0; i < kRuns; ++i) {
    std::string file = work.file("answers" + std::to_string(i));
    kxtest::write_file(file, answers);
    runs.emplace_back([&, i, file] {
      results[i] = kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", work.file("conf"),
                                      "--drives", work.file("drives"), "--part", s.cam, "--answers", file, "--app",
                                      "cam", "spark_setup_sheet_grouped"});
    });
  }
  for (std::thread& t : runs) t.join();
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(results[i].exit_code, 0) << i << results[i].out << results[i].err;
    EXPECT_EQ(results[i].out.find("刀轨文件未能写出或读取"), std::string::npos) << i << results[i].out;
  }
  std::string info = kxtest::read_file(work.file("drives/e/NC/cam.postinfo"));
  EXPECT_EQ(info.rfind("post_type:elec_auto^", 0), 0u) << info;
  EXPECT_NE(info_field(info, "E1-R01", "machine_time"), "-") << info;
  EXPECT_NE(info_field(info, "E1-F01", "machine_time"), "-") << info;
  EXPECT_EQ(kxtest::shell_output("ls -a '" + work.file("drives/e/NC") + "' | grep -c 'kxnew\\|cls'"), "0\n");
}

// The digest of each picture a workbook holds, in its order.
std::string workbook_pictures(const std::string& path) {
  return kxtest::shell_output("/usr/bin/python3 -c 'import sys,zipfile,hashlib\n"
                              "z=zipfile.ZipFile(sys.argv[1])\n"
                              "print(\" \".join(hashlib.md5(z.read(n)).hexdigest()[:12] for n in sorted(z.namelist())"
                              " if n.startswith(\"xl/media/\")))' '" +
                              path + "' 2>&1");
}

// Runs at once on one configuration folder, each writing its workbook with
// a picture of its own (the top view or the oblique one): every workbook
// holds the picture a run of its kind makes alone, and no bitmap is left.
TEST(ProgSheetRun, PicturesOfRunsAtOnceStayTheirOwn) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  ASSERT_EQ(std::system(("cp -r '" + s.conf + "' '" + work.file("conf") + "'").c_str()), 0);
  const char* kinds[2] = {"0", "1"};
  auto answers = [&](int kind, const std::string& folder) {
    return std::string("pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\nset WIDE_S_1 ") + folder +
           "\nset TOGGLE_43 off\nset TOGGLE_14 on\nset RADIO_27 2\nset OPTION_15 " + kinds[kind] + "\nok\ncancel\n";
  };
  auto run = [&](int kind, int n) {
    std::string file = work.file("answers" + std::to_string(n));
    kxtest::write_file(file, answers(kind, "E:\\NC" + std::to_string(n)));
    std::system(("mkdir -p '" + work.file("drives/e/NC" + std::to_string(n)) + "'").c_str());
    return kxtest::run_kxrun({"--commands", kxtest::build_dir() + "/commands", "--conf", work.file("conf"), "--drives",
                              work.file("drives"), "--part", s.cam, "--answers", file, "--app", "cam",
                              "spark_setup_sheet_grouped"});
  };
  std::string alone[2];
  for (int kind = 0; kind < 2; ++kind) {
    kxtest::RunResult r = run(kind, 100 + kind);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    alone[kind] = workbook_pictures(work.file("drives/e/NC" + std::to_string(100 + kind) + "/cam.xlsx"));
    ASSERT_EQ(alone[kind].size(), 13u) << alone[kind] << r.out;
  }
  ASSERT_NE(alone[0], alone[1]) << "the two kinds make two pictures";
  const int kRuns = 8;
  std::vector<kxtest::RunResult> results(kRuns);
  std::vector<std::thread> runs;
  for (int i = 0; i < kRuns; ++i) runs.emplace_back([&, i] { results[i] = run(i % 2, i); });
  for (std::thread& t : runs) t.join();
  for (int i = 0; i < kRuns; ++i) {
    ASSERT_EQ(results[i].exit_code, 0) << i << results[i].out << results[i].err;
    EXPECT_EQ(workbook_pictures(work.file("drives/e/NC" + std::to_string(i) + "/cam.xlsx")), alone[i % 2]) << i;
  }
  EXPECT_EQ(kxtest::shell_output("find '" + work.file("conf/temp") + "' '" + work.file("drives") + "' -name '*.bmp' | wc -l"), "0\n") << "no bitmap left";
}

// The value of the workbook cell listed as "CELL=value|style".
std::string book_minutes(const std::string& cells, const std::string& cell) {
  size_t at = cells.find(cell);
  if (at == std::string::npos) return "";
  at += cell.size();
  return cells.substr(at, cells.find('|', at) - at);
}

TEST(ProgSheetRun, WorkbookCellsAndReplacingAnOldOne) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives/e/NC") + "'").c_str()), 0);
  std::string book = work.file("drives/e/NC/cam.xlsx");
  kxtest::write_file(book, "an older workbook");
  std::string answers = "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\n"
                        "set STR_0 M7\nset WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n";
  // NO: the old workbook stays and nothing is posted.
  kxtest::RunResult no = run_sheet(work.path, s.cam, answers + "button NO\n");
  ASSERT_EQ(no.exit_code, 0) << no.out << no.err;
  EXPECT_EQ(kxtest::read_file(book), "an older workbook");
  EXPECT_FALSE(exists(work.file("drives/e/NC/E1-R01.nc"))) << no.out;
  // YES: the new workbook replaces it once it is complete.
  kxtest::RunResult yes = run_sheet(work.path, s.cam, answers + "button YES\n");
  ASSERT_EQ(yes.exit_code, 0) << yes.out << yes.err;
  EXPECT_EQ(kxtest::shell_output("ls -a \"$(dirname '" + book + "')\" | grep -c kxnew"), "0\n")
      << "no half-made file of the run is left";
  std::string cells = workbook_cells(book);
  EXPECT_NE(cells.find("B2=M7"), std::string::npos) << cells;
  EXPECT_NE(cells.find("H2=POST_A"), std::string::npos) << cells;
  EXPECT_NE(cells.find("B4=E:\\NC\\"), std::string::npos) << cells;
  // The grouped list: each group's name on its own row, its programs, its total.
  EXPECT_NE(cells.find("B6=E1-R01|thin"), std::string::npos) << cells;
  std::string info = kxtest::read_file(work.file("drives/e/NC/cam.postinfo"));
  std::string r_time = info_field(info, "E1-R01", "machine_time"), f_time = info_field(info, "E1-F01", "machine_time");
  EXPECT_NE(cells.find("B7=E1-R01|thin"), std::string::npos) << cells;
  // The workbook counts a programme's minutes up (at least 1), the
  // information file rounds them: the workbook shows the same or one more.
  std::string r_book = book_minutes(cells, "K7=");
  EXPECT_TRUE(r_book == std::to_string(std::max(1, std::stoi(r_time))) || r_book == std::to_string(std::stoi(r_time) + 1))
      << cells << info;
  EXPECT_NE(cells.find("B8=合计 " + r_book + "|thin"), std::string::npos) << cells;
  EXPECT_NE(cells.find("B9=E1-F01|thin"), std::string::npos) << cells;
  EXPECT_NE(cells.find("K10=" + f_time + "|thin"), std::string::npos) << cells;
  // A programme's minutes are a number cell a spreadsheet can sum; its
  // name and the group's total line stay texts.
  std::string types = "\n" + kxtest::workbook_cell_types(book);
  for (const char* line : {"\nK7 n\n", "\nK10 n\n", "\nB7 s\n", "\nB8 s\n"})
    EXPECT_NE(types.find(line), std::string::npos) << line << types;
  EXPECT_EQ(kxtest::read_file(work.file("conf/temp/excel_prog_sheet_file.dat")), "E:\\NC\\cam.xlsx");
  // The picture of the electrode views, anchored over P2:W14, and its
  // bitmap gone once the workbook holds it.
  std::string anchors = kxtest::shell_output(
      "/usr/bin/python3 -c 'import sys,zipfile,re\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "d=[n for n in z.namelist() if n.startswith(\"xl/drawings/drawing\")]\n"
      "t=z.read(d[0]).decode() if d else \"\"\n"
      "print(\" \".join(\"%s,%s\" % m for m in re.findall(r\"<xdr:from><xdr:col>(\\d+)</xdr:col>.*?<xdr:row>(\\d+)</xdr:row>\", t)))' '" +
      book + "'");
  EXPECT_EQ(anchors, "15,1\n");
  EXPECT_EQ(kxtest::shell_output("find '" + work.file("conf/temp") + "' '" + work.file("drives") + "' -name '*.bmp' | wc -l"), "0\n") << "no bitmap left";
}

// The words of each line of a PDF's first page as pdftotext reads it.
std::vector<std::vector<std::string>> pdf_lines(const std::string& pdf) {
  std::vector<std::vector<std::string>> out;
  std::string text = kxtest::shell_output("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::vector<std::string> words;
    char word[512];
    int used = 0;
    for (const char* c = line.c_str(); std::sscanf(c, "%511s%n", word, &used) == 1; c += used) words.push_back(word);
    if (!words.empty()) out.push_back(words);
  }
  return out;
}

// A part opened by its bare file name (kxrun run in its folder) keeps its
// name in every file named after it: the programme information file and
// the workbook are cam.postinfo and cam.xlsx, and the workbook opens.
TEST(ProgSheetRun, APartOpenedByABareFileNameKeepsItsName) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives/e/NC") + "' && cp '" + s.cam + "' '" + work.file("cam.prt") +
                         "'").c_str()),
            0);
  char here[4096] = "";
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(work.path.c_str()), 0);
  kxtest::RunResult r = run_sheet(work.path, "cam.prt",
                                  "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\nset STR_0 M7\n"
                                  "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n");
  ASSERT_EQ(chdir(here), 0);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string listed = kxtest::shell_output("ls -A '" + work.file("drives/e/NC") + "'");
  EXPECT_EQ(listed.find("\n."), std::string::npos) << listed;
  EXPECT_NE(listed.rfind(".", 0), 0u) << listed;
  EXPECT_TRUE(exists(work.file("drives/e/NC/cam.postinfo"))) << listed;
  const std::string cells = workbook_cells(work.file("drives/e/NC/cam.xlsx"));
  EXPECT_NE(cells.find("B2=M7"), std::string::npos) << listed << cells;
}

// One programme's figures and the whole run's total as the set-up sheet
// (its PDF), the programme information file and the workbook show them,
// each read from its own output: every programme's minutes and the total
// are the same figure in all three, the total the sum of the programmes'.
// The holder values per section and the view box against their ranges: a
// count or box of 0, -1, 1e308 or no number is refused by key and no
// information file is written, as is a gap between the views as wide as
// their box (both keys named); six values per section is a count ("4 or
// more" shows four) and a gap just narrower than the box a gap, the file
// written. The tool number source is a code (0, 1 or 2): any other value,
// a fraction among them, is said by key with the default 2 it goes on
// with (what any other value means), and the file is written.
TEST(ProgSheetRun, CountsAndViewBoxesOutsideTheirRangesAreRefusedByName) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  struct Case {
    const char* key;
    const char* value;
    bool made;
    const char* said;   // the default named, for a code; nullptr: a refusal
  };
  const Case cases[] = {
      {"holder_data_disp_count", "0", false, nullptr},     {"holder_data_disp_count", "-1", false, nullptr},
      {"holder_data_disp_count", "1e308", false, nullptr}, {"holder_data_disp_count", "nan", false, nullptr},
      {"holder_data_disp_count", "6", true, nullptr},      {"nc_prog_elec_top_and_front_view_bound_x", "0", false, nullptr},
      {"nc_prog_elec_top_and_front_view_bound_y", "1e308", false, nullptr},
      // the gap between the side-by-side views against the box's width (80)
      {"nc_prog_elec_top_and_front_view_space", "80", false, nullptr},
      {"nc_prog_elec_top_and_front_view_space", "79", true, nullptr},
      {"tool_number_source", "1e308", true, "2"},          {"tool_number_source", "1.5", true, "2"},
      {"tool_number_source", "3", true, "2"},              {"tool_number_source", "a", true, "2"},
      {"tool_number_source", "1", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    kxtest::TempDir work;
    ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives/e/NC") + "'").c_str()), 0);
    kxtest::RunResult r = run_sheet(work.path, s.cam,
                                    "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\nset STR_0 M7\n"
                                    "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n",
                                    {}, std::string("s/^") + c.key + ":.*/" + c.key + ": " + c.value + "/");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const bool named = r.out.find(std::string("中标题 ") + c.key + ":") != std::string::npos;
    EXPECT_EQ(named, !c.made || c.said) << r.out;
    if (c.said) EXPECT_NE(r.out.find(std::string("将使用默认值 ") + c.said), std::string::npos) << r.out;
    if (!c.made && std::string(c.key).find("_space") != std::string::npos)
      EXPECT_NE(r.out.find("标题 nc_prog_elec_top_and_front_view_bound_x: 的数值 80"), std::string::npos) << r.out;
    EXPECT_EQ(exists(work.file("drives/e/NC/cam.postinfo")), c.made) << r.out;
  }
}

TEST(ProgSheetRun, SheetInformationFileAndWorkbookGiveTheSameMinutes) {
  Scene& s = scene();
  ASSERT_TRUE(s.made);
  kxtest::TempDir work;
  ASSERT_EQ(std::system(("mkdir -p '" + work.file("drives/e/NC") + "'").c_str()), 0);
  const std::string pdf = work.file("sheets.pdf");
  kxtest::RunResult r = run_sheet(work.path, s.cam,
                                  "pick name=E1-R01; name=E1-F01\nset MULTI_LIST_0 0\nok\nset STR_0 M7\n"
                                  "set WIDE_S_1 E:\\NC\nset TOGGLE_43 off\nset TOGGLE_14 on\nok\ncancel\n",
                                  {"--sheets", pdf});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string info = kxtest::read_file(work.file("drives/e/NC/cam.postinfo"));
  const std::string cells = workbook_cells(work.file("drives/e/NC/cam.xlsx"));
  std::map<std::string, std::string> sheet_minutes;   // programme -> its row's 时间
  std::vector<std::string> group_totals;              // the 合计 lines in order
  std::string sheet_total;                            // 总时间
  for (const std::vector<std::string>& w : pdf_lines(pdf)) {
    if ((w[0] == "E1-R01" || w[0] == "E1-F01") && w.size() >= 11) sheet_minutes[w[0]] = w[10];
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      if (w[i] == "合计") group_totals.push_back(w[i + 1]);
      if (w[i] == "总时间") sheet_total = w[i + 1];
    }
  }
  ASSERT_EQ(sheet_minutes.size(), 2u) << kxtest::shell_output("pdftotext -raw '" + pdf + "' -");
  const char* cells_of[2][2] = {{"E1-R01", "K7="}, {"E1-F01", "K10="}};
  long sum = 0;
  for (auto& p : cells_of) {
    const std::string own = sheet_minutes[p[0]];
    EXPECT_EQ(info_field(info, p[0], "machine_time"), own) << p[0] << "\n" << info;
    EXPECT_EQ(book_minutes(cells, p[1]), own) << p[0] << "\n" << cells;
    sum += std::stol(own);
  }
  ASSERT_EQ(group_totals.size(), 2u);
  EXPECT_EQ(group_totals[0], sheet_minutes["E1-R01"]);
  EXPECT_EQ(group_totals[1], sheet_minutes["E1-F01"]);
  EXPECT_EQ(sheet_total, std::to_string(sum));
  size_t at = info.find("all_mach_time:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_EQ(info.substr(at + 14, info.find_first_of("^\r\n", at) - at - 14), sheet_total) << info;
  const size_t h3 = cells.find("H3=");
  ASSERT_NE(h3, std::string::npos) << cells;
  EXPECT_EQ(cells.substr(h3 + 3, cells.find_first_of("|\n", h3) - h3 - 3), sheet_total) << cells;
}

}  // namespace
