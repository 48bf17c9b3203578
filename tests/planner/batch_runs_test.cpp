// The planner's batch runs: list lines, return folders, moves that never
// replace, the folder scan and the watch run's passes, stop file and bound.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_runs.h"
#include "core/session.hpp"
#include "kx_win.h"
#include "kxtest.hpp"
#include "plan_fixtures.hpp"
#include "uf_part.h"

namespace {

using planfix::ConfCopy;

std::string transcript(const char *kind) { return kx::session().transcript.text_of(kind); }

batch_part_record record(const char *path, int state = BATCH_NEW, const char *scheme = "")
{
  batch_part_record r;
  std::memset(&r, 0, sizeof r);
  batch_part_record *made = new_batch_part_record(path);
  r = *made;
  free(made);
  r.state = state;
  std::snprintf(r.scheme_name, sizeof r.scheme_name, "%s", scheme);
  return r;
}

// A file by its Windows path (below D:\kx_conf, the session's conf copy).
void put(const char *path, const std::string &bytes)
{
  FILE *f = kx_fopen(path, "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string read(const char *path)
{
  FILE *f = kx_fopen(path, "rb");
  if (!f) return "(none)";
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

bool exists(const char *path) { return kx_access(path, 0) == 0; }

TEST(BatchLines, WatchAndManualLinesGiveTheirPathBack) {
  ConfCopy c;
  struct Case {
    int state;
    const char *scheme, *line;
  } cases[] = {
      {BATCH_NEW, "", "E1                 无    D:\\w\\E1.prt"},
      {BATCH_DONE, "铜公粗精加工", "E1[完成]     铜公粗精加工    D:\\w\\E1.prt"},
      {BATCH_ABORTED, "无", "E1[异常中断]       无    D:\\w\\E1.prt"},
      {BATCH_CALCULATED_BEFORE, "", "E1[已计算]         无    D:\\w\\E1.prt"},
  };
  for (const Case &k : cases) {
    batch_part_record r = record("D:\\w\\E1.prt", k.state, kxtest::gbk(k.scheme).c_str());
    char line[1400], path[600];
    format_batch_part_state(&r, line, sizeof line);
    EXPECT_EQ(std::string(line), kxtest::gbk(k.line));
    ASSERT_EQ(batch_line_path(line, path, sizeof path), 1);
    EXPECT_STREQ(path, "D:\\w\\E1.prt");
  }
  batch_part_record r = record("D:\\w\\E1.prt");
  char line[1400];
  format_manual_batch_line(&r, line, sizeof line);
  EXPECT_STREQ(line, "E1              D:\\w\\E1.prt");
  EXPECT_STREQ(r.part_name, "E1");
}

TEST(BatchReturnFolders, UnsafeFolderTextsAreRefused) {
  struct Case {
    const char *folder;
    int ok;
  } cases[] = {{"OK", 1},          {"OK\\done", 1},     {"D:\\ret", 1},   {"\\\\srv\\share", 1},
               {"..", 0},          {"..\\X", 0},        {"a\\..\\b", 0},  {"a..b", 1},
               {"ab:c", 0},         {"x|y", 0},          {"x?", 0},        {"x/y", 0},
               {"", 0},            {"完成", 1}};
  for (const Case &k : cases)
    EXPECT_EQ(batch_return_folder_acceptable(kxtest::gbk(k.folder).c_str()), k.ok) << k.folder;
}

TEST(BatchReturnFolders, TargetByTheReturnOptions) {
  ConfCopy c;
  dlg_defa s;
  std::memset(&s, 0, sizeof s);
  batch_part_record r = record("D:\\kx_conf\\temp\\w\\E1.prt");
  std::snprintf(r.return_folder, sizeof r.return_folder, "D:\\back");
  char target[600], make[600];
  EXPECT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), 0) << "no option on";
  s.all_batch_require_clac_complete_back_path = 1;
  ASSERT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), 1);
  EXPECT_STREQ(target, "D:\\back\\E1.prt");
  EXPECT_STREQ(make, "");
  s.all_batch_require_clac_complete_back_path = 0;
  s.all_batch_require_clac_complete_path = 1;
  std::snprintf(s.all_batch_clac_complete_path, sizeof s.all_batch_clac_complete_path, "OK");
  ASSERT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), 1);
  EXPECT_STREQ(target, "D:\\kx_conf\\temp\\w\\OK\\E1.prt") << "below the part's own folder";
  EXPECT_STREQ(make, "D:\\kx_conf\\temp\\w\\OK");
  std::snprintf(s.all_batch_clac_complete_path, sizeof s.all_batch_clac_complete_path, "E:\\done\\");
  ASSERT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), 1);
  EXPECT_STREQ(target, "E:\\done\\E1.prt") << "a drive folder stands as it is";
  std::snprintf(s.all_batch_clac_complete_path, sizeof s.all_batch_clac_complete_path, "..\\X");
  EXPECT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), -1);
  EXPECT_NE(transcript("listing").find("..\\X"), std::string::npos) << transcript("listing");
  // The part attribute is checked as well.
  s.all_batch_require_clac_complete_back_path = 1;
  std::snprintf(r.return_folder, sizeof r.return_folder, "D:\\a\\..\\..\\etc");
  EXPECT_EQ(batch_return_target(&r, &s, target, sizeof target, make, sizeof make), -1);
}

TEST(BatchReturnFolders, MoveNeverReplacesAndHappensOnce) {
  ConfCopy c;
  dlg_defa s;
  std::memset(&s, 0, sizeof s);
  s.all_batch_require_clac_complete_path = 1;
  std::snprintf(s.all_batch_clac_complete_path, sizeof s.all_batch_clac_complete_path, "OK\\deep");
  kx_mkdir("D:\\kx_conf\\temp\\w");
  put("D:\\kx_conf\\temp\\w\\E1.prt", "new E1");
  put("D:\\kx_conf\\temp\\w\\E2.prt", "new E2");
  batch_part_record r1 = record("D:\\kx_conf\\temp\\w\\E1.prt");
  ASSERT_EQ(move_part_to_return_folder(&r1, &s), 1) << transcript("listing");
  EXPECT_EQ(r1.moved, 1);
  EXPECT_STREQ(r1.part_path, "D:\\kx_conf\\temp\\w\\OK\\deep\\E1.prt") << "missing folders made";
  EXPECT_EQ(read(r1.part_path), "new E1");
  EXPECT_FALSE(exists("D:\\kx_conf\\temp\\w\\E1.prt"));
  EXPECT_EQ(move_part_to_return_folder(&r1, &s), 0) << "moved once";
  // A file already at the target stays; the part stays where it is.
  put("D:\\kx_conf\\temp\\w\\OK\\deep\\E2.prt", "old E2");
  batch_part_record r2 = record("D:\\kx_conf\\temp\\w\\E2.prt");
  EXPECT_EQ(move_part_to_return_folder(&r2, &s), 0);
  EXPECT_EQ(r2.moved, 0);
  EXPECT_STREQ(r2.part_path, "D:\\kx_conf\\temp\\w\\E2.prt");
  EXPECT_EQ(read("D:\\kx_conf\\temp\\w\\OK\\deep\\E2.prt"), "old E2");
  EXPECT_EQ(read("D:\\kx_conf\\temp\\w\\E2.prt"), "new E2");
  EXPECT_NE(transcript("listing").find("E2.prt"), std::string::npos);
}

TEST(BatchScan, NewPartFilesOfTheFolder) {
  ConfCopy c;
  kx_mkdir("D:\\kx_conf\\temp\\w");
  for (const char *name : {"a.prt", "b.PRT", "c.txt", "d e.prt"})
    put((std::string("D:\\kx_conf\\temp\\w\\") + name).c_str(), "x");
  kx_mkdir("D:\\kx_conf\\temp\\w\\sub.prt");
  batch_part_record known = record("D:\\kx_conf\\temp\\w\\A.prt");
  batch_part_record *found = nullptr;
  ASSERT_EQ(scan_calc_folder("D:\\kx_conf\\temp\\w", &known, &found), 1);
  std::vector<std::string> names;
  for (batch_part_record *r = found; r; r = r->next) names.push_back(r->part_name);
  EXPECT_EQ(names, std::vector<std::string>({"b"})) << "a is known (any case), d e holds a blank";
  free_batch_part_list(&found);
  EXPECT_NE(transcript("listing").find("d e.prt"), std::string::npos);
  EXPECT_EQ(scan_calc_folder("D:\\kx_conf\\temp\\nowhere", nullptr, &found), 0);
}

// Steps of a watch run without parts: each calculation answers from a
// table, and may drop the stop file as another program would.
struct FakeRun {
  std::vector<int> results;
  std::vector<std::string> calculated;
  int stop_after = -1;   // the calculation that writes the stop file
  int lines = 0;
  static int calc(void *context, batch_part_record *rec)
  {
    FakeRun *f = (FakeRun *)context;
    f->calculated.push_back(rec->part_name);
    int n = (int)f->calculated.size();
    if (n == f->stop_after) put(PLAN_STOP_FILE, "");
    return n <= (int)f->results.size() ? f->results[n - 1] : 1;
  }
  static void show(void *context, const batch_part_record *, const char *) { ((FakeRun *)context)->lines++; }
  watch_run_steps steps() { return watch_run_steps{calc, show, nullptr, this, nullptr, 0}; }
};

struct WatchFolder {
  ConfCopy c;
  dlg_defa s;
  batch_part_record *watch = nullptr;
  explicit WatchFolder(const std::vector<const char *> &names)
  {
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.all_batch_calc_dir, sizeof s.all_batch_calc_dir, "D:\\kx_conf\\temp\\w");
    kx_mkdir("D:\\kx_conf\\temp\\w");
    for (const char *n : names) {
      std::string path = std::string("D:\\kx_conf\\temp\\w\\") + n + ".prt";
      put(path.c_str(), "x");
      append_batch_records(&watch, new_batch_part_record(path.c_str()));
    }
    UF_PART_close_all();
  }
  ~WatchFolder() { free_batch_part_list(&watch); }
  std::vector<int> states() const
  {
    std::vector<int> out;
    for (batch_part_record *r = watch; r; r = r->next) out.push_back(r->state);
    return out;
  }
};

TEST(WatchRun, OnePassGivesEachPartItsState) {
  WatchFolder w({"E1", "E2", "E3", "GONE"});
  kx_remove("D:\\kx_conf\\temp\\w\\GONE.prt");
  put(PLAN_STOP_FILE, "left over");
  FakeRun f;
  f.results = {1, 2, 0};
  watch_run_steps steps = f.steps();
  ASSERT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 1);
  EXPECT_EQ(w.states(), std::vector<int>({BATCH_DONE, BATCH_CALCULATED_BEFORE, BATCH_ABORTED, BATCH_NEW}))
      << "a missing file stays new";
  EXPECT_EQ(f.lines, 6) << "each calculated line shown twice";
  EXPECT_FALSE(exists(PLAN_STOP_FILE)) << "a stop file from before is deleted and does not stop the run";
  EXPECT_NE(transcript("message").find("完成!"), std::string::npos);
}

TEST(WatchRun, StopFileEndsALoopRun) {
  WatchFolder w({"E1", "E2", "E3"});
  w.s.all_batch_calc_cycle = 1;
  FakeRun f;
  f.stop_after = 2;
  watch_run_steps steps = f.steps();
  ASSERT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 1);
  EXPECT_EQ(f.calculated, std::vector<std::string>({"E1", "E2"}));
  EXPECT_EQ(w.states(), std::vector<int>({BATCH_DONE, BATCH_DONE, BATCH_NEW}));
  EXPECT_FALSE(exists(PLAN_STOP_FILE));
}

TEST(WatchRun, PassLimitBoundsALoopRunWithoutStopFile) {
  WatchFolder w({"E1"});
  w.s.all_batch_calc_cycle = 1;
  {
    std::ofstream conf(w.c.path("config_cam.def"), std::ios::app | std::ios::binary);
    conf << "\ncalc_path_watch_pass_limit: 3\n";
  }
  kx::session().config.fixed_time = 1800000000;   // the run's waits pass at once
  FakeRun f;
  watch_run_steps steps = f.steps();
  ASSERT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 1);
  EXPECT_EQ(f.calculated.size(), 1u) << "a part is calculated once however many passes";
  EXPECT_NE(transcript("listing").find("上限"), std::string::npos) << transcript("listing");
}

TEST(WatchRun, RefusedBeforeTouchingAnything) {
  {
    WatchFolder w({"E1"});
    w.s.all_batch_calc_dir[0] = '\0';
    FakeRun f;
    watch_run_steps steps = f.steps();
    EXPECT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 0);
    EXPECT_NE(transcript("message").find("计算目录为空的"), std::string::npos);
    EXPECT_TRUE(f.calculated.empty());
  }
  {
    // A part with unsaved changes would be closed by the run: it is named
    // and nothing runs.
    WatchFolder w({"E1"});
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_new("D:\\kx_conf\\temp\\changed.prt", 1, &part), 0);
    FakeRun f;
    watch_run_steps steps = f.steps();
    EXPECT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 0);
    EXPECT_NE(transcript("message").find("changed.prt"), std::string::npos) << transcript("message");
    EXPECT_TRUE(f.calculated.empty());
    EXPECT_EQ(w.states(), std::vector<int>({BATCH_NEW}));
  }
}

TEST(WatchRun, ReturnOptionMovesEachCalculatedPart) {
  WatchFolder w({"E1", "E2"});
  w.s.all_batch_require_clac_complete_path = 1;
  std::snprintf(w.s.all_batch_clac_complete_path, sizeof w.s.all_batch_clac_complete_path, "OK");
  FakeRun f;
  watch_run_steps steps = f.steps();
  ASSERT_EQ(run_watch_folder_calc(&w.watch, &w.s, &steps), 1);
  for (batch_part_record *r = w.watch; r; r = r->next) {
    EXPECT_EQ(r->moved, 1) << r->part_name;
    EXPECT_TRUE(exists(r->part_path)) << r->part_path;
  }
  EXPECT_TRUE(exists("D:\\kx_conf\\temp\\w\\OK\\E1.prt"));
  EXPECT_FALSE(exists("D:\\kx_conf\\temp\\w\\E1.prt"));
}

}  // namespace
