// burn_sheet_composer run by kxrun on the sample insert: the state files the
// dialog keeps (per release, and the Cancel file), the values a damaged or
// short file opens with, the session left as found by every early end, and
// a Cancel that leaves a part with its views as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "kxtest.hpp"
#include "sheet_probe_lines.hpp"

namespace fs = std::filesystem;

namespace {

// The offsets at which two records differ, for readable failures.
std::vector<size_t> differing(const std::string& a, const std::string& b) {
  std::vector<size_t> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out.push_back(i);
  return out;
}

int32_t int_at(const std::string& b, size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void put_int(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

struct SheetCommand : ::testing::Test {
  kxtest::TempDir dir;
  std::string conf, commands;
  void SetUp() override {
    conf = dir.file("conf");
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    // The command and the settings probe from one folder.
    commands = dir.file("commands");
    sheettest::link_commands(commands, {"burn_sheet_composer", "workflow_step_driver"});
  }
  // The sample insert with the electrode E1 the workflow makes on it (both on
  // layer 1), saved once per test.
  std::string electrode_part() {
    std::string part = dir.file("electrode.prt");
    if (fs::exists(part)) return part;
    auto r = kxtest::run_kxrun({"--commands", commands, "--conf", conf, "--part",
                                kxtest::source_dir() + "/samples/insert.prt", "--answers",
                                kxtest::source_dir() + "/samples/make-electrode.answers", "--save", part,
                                "workflow_step_driver"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return part;
  }
  // Answers that pick the insert and the electrode, so that the checks of OK
  // pass whatever layers the dialog holds.
  static std::string with_picks(const std::string& answers_before_ok) {
    return answers_before_ok + "press BLO_9 0\npick name=INSERT\npress BLO_9 1\npick name=E1\n";
  }
  std::string state_file(const std::string& name) const { return conf + "/temp/" + name; }
  kxtest::RunResult run(const std::string& answers, std::vector<std::string> extra = {},
                        std::vector<std::string> run_commands = {"burn_sheet_composer"},
                        const std::string& part = "") {
    kxtest::write_file(dir.file("answers.txt"), answers);
    std::vector<std::string> args = {"--commands", commands, "--conf", conf, "--part",
                                     part.empty() ? kxtest::source_dir() + "/samples/insert.prt" : part,
                                     "--answers", dir.file("answers.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), run_commands.begin(), run_commands.end());
    return kxtest::run_kxrun(args);
  }
};

TEST_F(SheetCommand, DialogValuesComeBackFromTheReleasesStateFile) {
  auto first = run(
      with_picks("set STR_5 3,5\nset INT_1 7\nset INT_2 9\nset INT_4 200\nset TOGGLE_67 on\nset CTOL_68 100\n"
                 "set TOGGLE_19 on\nset CTOL_EDM 10\nset RADIO_78 2\n") + "ok\n",
      {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  std::string saved = kxtest::read_file(state_file("burn_sheet_composer_12.dat"));
  ASSERT_EQ(saved.size(), 1784u);
  EXPECT_EQ(std::string(saved.c_str() + 767), "3,5");
  EXPECT_EQ(int_at(saved, 1560), 7);
  EXPECT_EQ(int_at(saved, 1564), 9);
  EXPECT_EQ(int_at(saved, 1568), 200);
  EXPECT_EQ(int_at(saved, 1652), 1);
  EXPECT_EQ(int_at(saved, 1656), 100);
  EXPECT_EQ(int_at(saved, 1620), 1);
  EXPECT_EQ(int_at(saved, 1684), 2);
  EXPECT_EQ(int_at(saved, 1720), 10);
  EXPECT_FALSE(fs::exists(state_file("burn_sheet_composer.dat")));   // only Cancel writes it

  // The second run opens with them: the insert colour and the workbook path
  // are sensitive only because their switches came back on.
  auto second = run("set CTOL_68 101\nset WIDE_S_20 D:\\x.xlsx\ncancel\n", {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  std::string cancelled = kxtest::read_file(state_file("burn_sheet_composer.dat"));
  ASSERT_EQ(cancelled.size(), 1784u);
  // Cancel keeps the values the dialog opened with, not the ones typed. The
  // insert number was emptied by the layer text's callback in the first run
  // and is proposed again by the shop's fill rule (type 2: the part's name).
  std::vector<size_t> refilled;
  for (size_t i = 511; i < 511 + 9; ++i) refilled.push_back(i);
  EXPECT_EQ(std::string(saved.c_str() + 511), "");
  EXPECT_EQ(std::string(cancelled.c_str() + 511), "electrode");
  EXPECT_EQ(differing(cancelled, saved), refilled);
  // The release's file holds what the dialog showed last.
  std::string shown = kxtest::read_file(state_file("burn_sheet_composer_12.dat"));
  EXPECT_EQ(int_at(shown, 1656), 101);

  // Another release keeps a file of its own; this release's file and the
  // Cancel file stay as they were.
  auto other = run(with_picks("set INT_1 3\nset INT_2 4\n") + "ok\n", {"--release", "NX V11.0.2"},
                   {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(other.exit_code, 0) << other.out << other.err;
  std::string eleven = kxtest::read_file(state_file("burn_sheet_composer_11.dat"));
  ASSERT_EQ(eleven.size(), 1784u);
  EXPECT_EQ(int_at(eleven, 1560), 3);
  EXPECT_EQ(kxtest::read_file(state_file("burn_sheet_composer_12.dat")), shown);
  EXPECT_EQ(differing(kxtest::read_file(state_file("burn_sheet_composer.dat")), cancelled), std::vector<size_t>{});
}

TEST_F(SheetCommand, DamagedShortAndLongStateFilesOpenSoundly) {
  // A whole record first, then the damaged values in it.
  ASSERT_EQ(run(with_picks("") + "ok\n", {}, {"burn_sheet_composer"}, electrode_part()).exit_code, 0);
  const std::string whole = kxtest::read_file(state_file("burn_sheet_composer_12.dat"));
  ASSERT_EQ(whole.size(), 1784u);
  std::string damaged = whole;
  put_int(damaged, 1656, 0);     // CTOL_68
  put_int(damaged, 1684, 3);     // RADIO_78
  put_int(damaged, 1648, 300);   // CTOL_64
  put_int(damaged, 1600, 1);     // RADIO_10 always opens at 0
  put_int(damaged, 1628, 12);    // INT_10, a sound value, kept
  struct Case { const char* what; std::string file; int ctol_68, radio_78, ctol_64, radio_10, int_10; };
  const Case cases[] = {
      {"damaged values", damaged, 78, 0, 44, 0, 12},
      {"a longer file gives its first record", damaged + std::string(60, '\x7f'), 78, 0, 44, 0, 12},
      {"a short file gives the defaults", damaged.substr(0, 1000), 78, 1, 44, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::write_file(state_file("burn_sheet_composer_12.dat"), c.file);
    auto r = run("cancel\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (const char* name : {"burn_sheet_composer_12.dat", "burn_sheet_composer.dat"}) {
      std::string opened = kxtest::read_file(state_file(name));
      ASSERT_EQ(opened.size(), 1784u) << name;
      EXPECT_EQ(int_at(opened, 1656), c.ctol_68) << name;
      EXPECT_EQ(int_at(opened, 1684), c.radio_78) << name;   // the shop's hidden-line default is 1
      EXPECT_EQ(int_at(opened, 1648), c.ctol_64) << name;
      EXPECT_EQ(int_at(opened, 1628), c.int_10) << name;
    }
    EXPECT_EQ(int_at(kxtest::read_file(state_file("burn_sheet_composer_12.dat")), 1600), c.radio_10);
  }
}

using sheettest::settings_lines;

TEST_F(SheetCommand, EveryEarlyEndLeavesTheSessionAsItFoundIt) {
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    std::function<void()> setup;
    std::string shown;   // the end's message (UTF-8), or "" for the release guard's box
  };
  const Case cases[] = {
      {"drafting application", {"--app", "drafting"}, [] {}, "请在建模模块下运行本命令"},
      {"release beyond the guard", {"--release", "NX 3002"}, [] {}, "3000"},
      {"key missing in auto_sys.def", {}, [&] { kxtest::write_file(conf + "/other_def/auto_sys.def", "# none\n"); },
       "require_edm_draw_run_exe"},
      {"default spark gaps missing", {},
       [&] {
         std::string def = kxtest::read_file(conf + "/config.def");
         size_t at = def.find("elec_rough_space:");
         ASSERT_NE(at, std::string::npos);
         def.replace(at, 17, "no_rough_space:");
         kxtest::write_file(conf + "/config.def", def);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(conf);
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    c.setup();
    auto r = run("", c.extra, {"sheet_settings_probe", "burn_sheet_composer", "sheet_settings_probe"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    auto lines = settings_lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], lines[1]) << r.out;
    EXPECT_EQ(r.out.find("[dialog] open"), std::string::npos) << r.out;
    if (!c.shown.empty()) {
      EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(state_file("burn_sheet_composer_12.dat")));
  }
}

TEST_F(SheetCommand, ARunGivesBackPreferencesAndLayout) {
  auto r = run(with_picks("set INT_1 2\nset INT_2 3\nset STR_5 1\n") + "ok\n", {},
               {"sheet_settings_probe", "burn_sheet_composer", "sheet_settings_probe"}, electrode_part());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  auto lines = settings_lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // The grid stays off and view updates suppressed, as the command leaves
  // them; the preferences, the layout and its work view are those it found.
  // The run made sheets, and the last of them stays shown.
  auto without = [](std::string s, const char* from, const char* to) {
    size_t a = s.find(from), b = s.find(to);
    return s.substr(0, a) + s.substr(b);
  };
  auto before_display = [](const std::string& s) { return s.substr(0, s.find(", display")); };
  EXPECT_EQ(before_display(without(lines[0], "grid", "decimals")),
            before_display(without(lines[1], "grid", "decimals"))) << r.out;
  EXPECT_NE(lines[1].find("grid 0, view update suppressed 1"), std::string::npos) << lines[1];
  EXPECT_NE(lines[0].find("display 1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("display 2"), std::string::npos) << lines[1];
}

TEST_F(SheetCommand, CancelLeavesAPartWithItsViewsAsItWas) {
  // A first run leaves the part with the views and layout the host makes when
  // they are first asked; a Cancel on that part changes nothing.
  ASSERT_EQ(run("cancel\n", {"--save", dir.file("first.prt")}).exit_code, 0);
  auto r = run("cancel\n", {"--save", dir.file("second.prt")}, {"burn_sheet_composer"}, dir.file("first.prt"));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  auto dump = [&](const std::string& part) {
    std::string d = kxtest::run_kxrun({"--dump", part}).out;
    return d.substr(d.find('\n'));
  };
  EXPECT_EQ(dump(dir.file("first.prt")), dump(dir.file("second.prt")));
  EXPECT_EQ(r.out.find("[message]"), std::string::npos) << r.out;
}

TEST_F(SheetCommand, AnEarlierWorkbookIsReplacedOnlyByACompleteOne) {
  const std::string old_book = conf + "/temp/A1_edm_list.xlsx";
  kxtest::write_file(old_book, "last run's list");
  const std::string set_target = "set TOGGLE_19 on\nset WIDE_S_20 D:\\kx_conf\\temp\\A1_edm_list.xlsx\n";
  // Not YES: the dialog stays open; YES: the run goes on, and the old
  // workbook gives way to the run's complete one.
  auto r = run(with_picks(set_target + "set INT_1 2\nset INT_2 3\nset STR_5 1\n") + "ok\nbutton NO\nok\nbutton YES\n",
               {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("OK refused"), std::string::npos) << r.out;
  std::string book = kxtest::read_file(old_book);
  EXPECT_EQ(book.substr(0, 2), "PK");
  EXPECT_NE(book.find("xl/worksheets/sheet1.xml"), std::string::npos);
  EXPECT_TRUE(fs::directory_iterator(conf + "/temp") != fs::directory_iterator());
  for (const auto& e : fs::directory_iterator(conf + "/temp"))
    EXPECT_EQ(e.path().string().find(".kxnew"), std::string::npos) << e.path();
}

// Replaces the line of a configuration file that starts with the key.
void set_key(const std::string& file, const std::string& key, const std::string& value) {
  std::string text = kxtest::read_file(file);
  size_t at = text.find(key + ":");
  ASSERT_NE(at, std::string::npos) << key;
  size_t end = text.find('\n', at);
  text.replace(at, end - at, key + ": " + value);
  kxtest::write_file(file, text);
}

// The sheet's number settings against their ranges: a sheet or box side or
// a character size of 0 or less, a place or distance of 1e308 or far off
// the sheet, decimals past 6, or no number is refused by key and the sheet
// is not said to be made, and so is a place of -1 (off the sheet's corner);
// a place of 0, a gap of 0, no decimals and an odd but positive size are
// taken, the sheet made.
TEST_F(SheetCommand, SheetSettingsOutsideTheirRangesAreRefusedByName) {
  struct Case {
    const char* file;
    const char* key;
    const char* value;
    bool made;
  };
  const Case cases[] = {
      {"config_edm_sheet.def", "edm_sheet_width", "0", false},
      {"config_edm_sheet.def", "edm_sheet_high", "-1", false},
      {"config_edm_sheet.def", "mold_no_note_size", "1e308", false},
      {"config_edm_sheet.def", "part_path_note_ratio", "nan", false},
      {"config_edm_sheet.def", "time_note_point_x", "1e308", false},
      {"config_edm_sheet.def", "client_note_point_y", "-1", false},
      {"config_edm_sheet.def", "client_note_point_y", "0", true},
      {"config_edm_sheet.def", "part_no_note_size", "0.5", true},
      // the settings of the sheet's other builders, ranged by what they are
      {"config_edm_sheet.def", "page_note_point_x", "1e308", false},
      {"config_edm_sheet.def", "page_note_point_y", "-1", false},
      {"config_edm_sheet.def", "list_y_start_site", "-1", false},
      {"config_edm_sheet.def", "elec_top_c_view_point_y", "1e308", false},
      {"config_edm_sheet.def", "mr_top_and_front_view_bound_x", "0", false},
      {"config_edm_sheet.def", "mr_top_and_front_view_space", "-1e6", false},
      {"config_edm_sheet.def", "mr_top_and_front_view_space", "0", true},
      {"config_edm_sheet.def", "edm_number_decimals", "7", false},
      {"config_edm_sheet.def", "edm_number_decimals", "0", true},
      {"config_edm_sheet.def", "list_y_start_site", "1e308", false},
      {"config_edm_sheet.def", "elec_name_x_end_site", "1e5", false},
      {"config_edm_sheet.def", "xd_angle_dim_to_edge_dist", "-1", true},
  };
  const std::string done = "EDM放电图已生成完毕!";
  const std::string part = electrode_part();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    fs::remove_all(conf);
    fs::copy(kxtest::source_dir() + "/conf", conf, fs::copy_options::recursive);
    set_key(conf + "/" + c.file, c.key, c.value);
    auto r = run(with_picks("set INT_1 1\nset INT_2 1\n") + "ok\n", {}, {"burn_sheet_composer"}, part);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const bool named = r.out.find(std::string("中标题 ") + c.key + ":") != std::string::npos;
    EXPECT_EQ(named, !c.made) << r.out;
    EXPECT_EQ(r.out.find(done) != std::string::npos, c.made) << r.out;
  }
}

TEST_F(SheetCommand, TheListProgramStartsWithTheWorkbookAsItsOneArgumentOnlyWhenPresent) {
  set_key(conf + "/other_def/auto_sys.def", "require_edm_draw_run_exe", "1");
  const std::string books = conf + "/temp/edm list books";
  fs::create_directories(books);
  const std::string set_target =
      "set TOGGLE_19 on\nset WIDE_S_20 D:\\kx_conf\\temp\\edm list books\\A1 \"edm_list.xlsx\n";
  const std::string answers = with_picks(set_target + "set INT_1 2\nset INT_2 3\nset STR_5 1\n") + "ok\n";
  // Absent: the start is recorded and the run ends as usual.
  auto absent = run(answers, {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(absent.exit_code, 0) << absent.out << absent.err;
  EXPECT_NE(absent.out.find("[program] start D:\\kx_conf\\exe\\BurnRoster\\BurnRoster.exe"), std::string::npos)
      << absent.out;
  EXPECT_NE(absent.out.find("EDM放电图已生成完毕"), std::string::npos) << absent.out;

  // Present: it gets the workbook's path as one argument, blanks and the
  // quote character kept inside it, and no shell sees it.
  const std::string program_dir = conf + "/exe/BurnRoster";
  fs::create_directories(program_dir);
  const std::string seen = dir.file("roster-args.txt");
  kxtest::write_file(program_dir + "/BurnRoster.exe",
                     "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + seen + ".part'\nmv '" + seen +
                         ".part' '" + seen + "'\n");
  fs::permissions(program_dir + "/BurnRoster.exe", fs::perms::owner_all);
  fs::remove(books + "/A1 \"edm_list.xlsx");
  auto present = run(answers, {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(present.exit_code, 0) << present.out << present.err;
  for (int i = 0; i < 100 && !fs::exists(seen); ++i) usleep(50000);
  ASSERT_TRUE(fs::exists(seen)) << present.out;
  EXPECT_EQ(kxtest::read_file(seen), "[D:\\kx_conf\\temp\\edm list books\\A1 \"edm_list.xlsx]\n");
  EXPECT_EQ(kxtest::read_file(books + "/A1 \"edm_list.xlsx").substr(0, 2), "PK");
}

TEST_F(SheetCommand, ARunThatStopsLeavesTheEarlierWorkbookAsItWas) {
  // The centring pre-checks ask; yes to the second ends the run.
  set_key(conf + "/config_edm_sheet_auto.def", "require_elec_fz_sphere_dia_note", "1");
  set_key(conf + "/config_edm_sheet_auto.def", "require_not_edm_elec_fz_axis_pt_prompt", "1");
  const std::string old_book = conf + "/temp/A1_edm_list.xlsx";
  kxtest::write_file(old_book, "last run's list");
  const std::string set_target = "set TOGGLE_19 on\nset WIDE_S_20 D:\\kx_conf\\temp\\A1_edm_list.xlsx\n";
  auto r = run(with_picks(set_target + "set INT_1 2\nset INT_2 3\nset STR_5 1\n") +
                   "ok\nbutton YES\nbutton NO\nbutton YES\n",
               {}, {"burn_sheet_composer"}, electrode_part());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("EDM放电图已生成完毕"), std::string::npos) << r.out;
  EXPECT_EQ(kxtest::read_file(old_book), "last run's list");
  for (const auto& e : fs::directory_iterator(conf + "/temp"))
    EXPECT_EQ(e.path().string().find(".kxnew"), std::string::npos) << e.path();
}

TEST_F(SheetCommand, ARunThatMetAFailedCallSavesThePartItStartedFromAndWritesNoList) {
  // The run saves the part once its sheets are drawn (TOGGLE_78) and writes
  // the EDM list; a view the refresh step cannot update is a failed call
  // after which the sheet is no longer what the shop would get.
  const std::string book = conf + "/temp/A1_edm_list.xlsx";
  const std::string answers =
      with_picks("set TOGGLE_19 on\nset WIDE_S_20 D:\\kx_conf\\temp\\A1_edm_list.xlsx\nset TOGGLE_78 on\n"
                 "set INT_1 2\nset INT_2 3\nset STR_5 1\n") + "ok\n";
  auto body = [](const std::string& part) {
    std::string d = kxtest::run_kxrun({"--dump", part}).out;
    return d.substr(d.find('\n'));
  };
  const std::string start = body(electrode_part());
  // A clean run saves its sheets into the part's own file and writes the list.
  const std::string clean = dir.file("clean.prt");
  fs::copy_file(electrode_part(), clean);
  auto r = run(answers, {}, {"burn_sheet_composer"}, clean);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("EDM放电图已生成完毕"), std::string::npos) << r.out;
  EXPECT_NE(body(clean), start);
  EXPECT_TRUE(fs::exists(book));
  fs::remove(book);
  // The same run with the failure: the file holds the part as it was, and
  // no list describes sheets that are not there.
  const std::string failed = dir.file("failed.prt");
  fs::copy_file(electrode_part(), failed);
  r = run(answers, {"--fail", "UF_DRAW_update_one_view:1"}, {"burn_sheet_composer"}, failed);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("运行中有错误(见信息窗口), 图纸已撤销, 没有生成!"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("EDM放电图已生成"), std::string::npos) << r.out;
  EXPECT_EQ(body(failed), start);
  EXPECT_FALSE(fs::exists(book));
}

double double_at(const std::string& b, size_t at) {
  double v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

TEST_F(SheetCommand, TheCentringProgramGetsTheInsertsRecordAndItsWorkbookReplacesTheOldOne) {
  // An install folder of the build's, with a stand-in centring program that
  // keeps the record it is given.
  const std::string install = dir.file("install");
  fs::create_directories(install + "/kx/application");
  fs::create_symlink(kxtest::build_dir() + "/install/application", install + "/application");
  for (const auto& e : fs::directory_iterator(kxtest::build_dir() + "/install/kx/application"))
    fs::create_symlink(e.path(), install + "/kx/application/" + e.path().filename().string());
  const std::string kept = dir.file("record.bin"), program = install + "/kx/application/insert_centring_export.exe";
  kxtest::write_file(program, "#!/bin/sh\ncp '" + conf + "/temp/mr_fz_data.dat' '" + kept + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  set_key(conf + "/config_edm_sheet.def", "require_output_edm_mr_fz_data", "1");
  // The centring workbook is named with the extension of the shipped template (.xlsx).
  const std::string old_book = conf + "/temp/M100_mr_fz.xlsx";
  kxtest::write_file(old_book, "last run's centring");
  const std::string part =
      kxtest::source_dir() + "/tests/scenarios/burn_sheet_composer/centring-data/insert-e1-centring.prt";
  auto r = run("press BLO_9 0\npick name=INSERT\nset INT_1 1\nset INT_2 1\nset STR_1 M100\nset TOGGLE_19 on\n"
               "set WIDE_S_20 D:\\kx_conf\\temp\\M100_edm_list.xlsx\nok\nbutton YES\n",
               {"--install", install}, {"burn_sheet_composer"}, part);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("M100_mr_fz.xlsx"), std::string::npos) << r.out;   // asked before replacing it
  const std::string record = kxtest::read_file(kept);
  ASSERT_EQ(record.size(), 848u) << r.out;
  EXPECT_EQ(int_at(record, 0), 0);
  EXPECT_EQ(double_at(record, 8), 10.0);
  // The touch points by side (+X, -X, +Y, -Y) and the Z point, absolute here.
  const double expected[5][3] = {{120, 40, 20}, {0, 40, 20}, {60, 80, 20}, {60, 0, 20}, {10, 10, 40}};
  for (int p = 0; p < 5; ++p)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(double_at(record, 16 + 24 * p + 8 * i), expected[p][i]) << p << " " << i;
  EXPECT_STREQ(record.c_str() + 184, "M100");
  // The program fills a scratch copy of this run's own beside the workbook.
  EXPECT_TRUE(std::regex_match(std::string(record.c_str() + 344),
                               std::regex(R"(D:\\kx_conf\\temp\\M100_mr_fz\.xlsx\.[0-9]+-[0-9]+\.kxnew)")))
      << record.c_str() + 344;
  EXPECT_EQ(kxtest::read_file(old_book).substr(0, 2), "PK");
  EXPECT_FALSE(fs::exists(conf + "/temp/mr_fz_data.dat"));
  for (const auto& e : fs::directory_iterator(conf + "/temp"))
    EXPECT_EQ(e.path().string().find(".kxnew"), std::string::npos) << e.path();
}

TEST(SheetTemplate, TheShippedTemplateIsWhatItsGeneratorMakes) {
  kxtest::TempDir dir;
  auto made = kxtest::run_kxrun({"--new", "my_edm_A4_a.prt", "--save", dir.file("made.prt"), "make_edm_sheet_template"});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  EXPECT_EQ(made.out.find("[message]"), std::string::npos) << made.out;
  auto body = [](const std::string& part) {
    std::string d = kxtest::run_kxrun({"--dump", part}).out;
    return d.substr(d.find('\n'));
  };
  const std::string shipped = body(kxtest::source_dir() + "/conf/my_edm_A4_a.prt");
  EXPECT_EQ(shipped, body(dir.file("made.prt"))) << "remake it with edmsheet/template/make-template.sh";
  // The roles the sheet run looks for, each once.
  for (const char* role : {"M_NAME_CODEBAR", "ELEC_NAME_CODEBAR", "R_COUNT_CODEBAR", "M_COUNT_CODEBAR",
                           "F_COUNT_CODEBAR"}) {
    size_t at = shipped.find(std::string("attr ") + role + " ");
    ASSERT_NE(at, std::string::npos) << role;
    EXPECT_EQ(shipped.find(std::string("attr ") + role + " ", at + 1), std::string::npos) << role;
  }
  EXPECT_NE(shipped.find("attr PART_CODE_BAR_WORD"), std::string::npos);
  EXPECT_NE(shipped.find("type=45/"), std::string::npos);
}

}  // namespace
