// Modeless windows owned by a waiting dialog: answers reach their controls
// and procedure, a hidden window takes none; report lists keep selections
// with their rows; popup menus and the folder box are answered; keyboard
// taps get scripted keys at the message point the answer names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kx_win.h"
#include "kx_window.h"
#include "ui_test_support.hpp"
#include "uf_styler.h"

namespace {

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

const kx_control_t kControls[] = {
    {0, KX_CONTROL_LABEL, "列表", 0, 0, 10, 8},  {10, KX_CONTROL_REPORT_LIST, "", 0, 10, 100, 50},
    {11, KX_CONTROL_EDIT, "", 0, 70, 50, 12},    {12, KX_CONTROL_CHECK_BOX, "循环", 60, 70, 30, 10},
    {13, KX_CONTROL_BUTTON, "开始", 0, 90, 30, 14}, {2, KX_CONTROL_BUTTON, "关闭", 40, 90, 30, 14}};
const kx_window_template_t kTemplate = {7, "窗口", "宋体", 10, 200, 120, kControls, 6};

// What the window's procedure was told, with the edit and check box at each
// button press; button 2 hides the window.
struct Seen {
  std::vector<std::string> events;
  HWND window = nullptr;
};

void procedure(HWND window, int event, int id, void* data) {
  Seen* seen = static_cast<Seen*>(data);
  char text[64] = "";
  kx_get_control_text(window, 11, text, sizeof text);
  std::string e = event == KX_EVENT_INIT ? "init" : event == KX_EVENT_DESTROY ? "destroy"
                  : event == KX_EVENT_RIGHT_CLICK ? "rclick " + std::to_string(id)
                                                  : "command " + std::to_string(id);
  if (event == KX_EVENT_COMMAND)
    e += " text=" + kx::cp936_to_utf8(text) + " check=" + std::to_string(kx_get_check(window, 12));
  seen->events.push_back(e);
  if (event == KX_EVENT_INIT) {
    kx_list_add_column(window, 10, "名称", KX_ALIGN_LEFT, 100);
    for (const char* row : {"r0", "r1", "r2"}) kx_list_insert_row(window, 10, 99, row);
  }
  if (event == KX_EVENT_COMMAND && id == 2) kx_show_window(window, SW_HIDE);
  if (event == KX_EVENT_RIGHT_CLICK) {
    int rows[4];
    int n = kx_list_selected_rows(window, 10, rows, 4);
    seen->events.push_back("selected " + std::to_string(n) + (n ? " first " + std::to_string(rows[0]) : ""));
  }
}

Seen* g_seen = nullptr;

int open_window(int, void*, UF_STYLER_item_value_type_p_t) {
  g_seen->window = kx_create_window(&kTemplate, nullptr, procedure, g_seen);
  kx_show_window(g_seen->window, SW_SHOW);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int close_window(int, void*, UF_STYLER_item_value_type_p_t) {
  kx_destroy_window(g_seen->window);
  return UF_UI_CB_CONTINUE_DIALOG;
}

UF_STYLER_callback_info_t kTable[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, open_window},
                                      {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, close_window},
                                      {nullptr, 0, nullptr}};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    kxtest::write_file(dir.file("host.dlg"), "dialog title=\"主\" buttons=cancel\n");
    kx::session().config.dialog_dirs = {dir.path};
    g_seen = &seen;
  }
  void run(const std::string& answers) {
    kx::use_answers_text(answers, "answers.txt");
    int response = 0;
    ASSERT_EQ(UF_STYLER_create_dialog("host.dlg", kTable, 2, nullptr, &response), 0);
  }
  kxtest::TempDir dir;
  Seen seen;
};

}  // namespace

TEST_F(Window, AnswersReachTheControlsWhileTheDialogWaitsAndAHiddenWindowTakesNone) {
  run("window set 11 E:\\q\nwindow check 12 on\nwindow press 13\nwindow select 10 2, 0\nwindow rclick 10\n"
      "window show 10 11 12\nwindow close\ncancel\n");
  EXPECT_EQ(seen.events, (std::vector<std::string>{"init", "command 13 text=E:\\q check=1", "rclick 10",
                                                   "selected 2 first 0", "command 2 text=E:\\q check=1", "destroy"}));
  std::string t = uitest::transcript();
  EXPECT_TRUE(contains(t, "[shown] list 10 row 2 (selected): r2")) << t;
  EXPECT_TRUE(contains(t, "[shown] edit 11 = \"E:\\q\"")) << t;
  EXPECT_TRUE(contains(t, "[shown] check box 12 on")) << t;
  EXPECT_TRUE(kx::driver_failure().empty()) << kx::driver_failure();

  // Once hidden, a window answer no longer fits what the dialog asks.
  seen.events.clear();
  run("window close\nwindow press 13\ncancel\n");
  EXPECT_TRUE(contains(kx::driver_failure(), "answered by")) << kx::driver_failure();
  EXPECT_EQ(seen.events, (std::vector<std::string>{"init", "command 2 text= check=0", "destroy"}));
}

TEST_F(Window, AnswersAPersonCouldNotGiveFailTheRun) {
  const char* bad[] = {"window press 11", "window set 13 x", "window check 12 maybe", "window select 10 3",
                       "window press 99", "window wave 10"};
  for (const char* answer : bad) {
    seen.events.clear();
    run(std::string(answer) + "\ncancel\n");
    EXPECT_FALSE(kx::driver_failure().empty()) << answer;
    EXPECT_EQ(seen.events, (std::vector<std::string>{"init", "destroy"})) << answer;
  }
}

TEST(WindowLists, RowsCellsAndSelectionsMoveTogether) {
  kxtest::fresh_session();
  HWND w = kx_create_window(&kTemplate, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(kx_list_insert_row(w, 10, 5, "b"), 0);   // past the end: appended
  EXPECT_EQ(kx_list_insert_row(w, 10, 0, "a"), 0);
  EXPECT_EQ(kx_list_insert_row(w, 10, -1, "c"), 2);
  EXPECT_TRUE(kx_list_set_cell(w, 10, 1, 5, "far"));   // cells beyond the columns are kept
  EXPECT_FALSE(kx_list_set_cell(w, 10, 3, 0, "x"));
  char cell[4];
  EXPECT_EQ(kx_list_get_cell(w, 10, 1, 5, cell, sizeof cell), 3);
  EXPECT_STREQ(cell, "far");
  EXPECT_EQ(kx_list_get_cell(w, 10, 1, 0, cell, 2), 1);
  EXPECT_STREQ(cell, "b");
  EXPECT_EQ(kx_list_get_cell(w, 10, 9, 0, cell, sizeof cell), -1);
  EXPECT_FALSE(kx_list_delete_row(w, 10, 3));
  EXPECT_TRUE(kx_list_delete_row(w, 10, 0));
  EXPECT_EQ(kx_list_row_count(w, 10), 2);
  EXPECT_EQ(kx_list_row_count(w, 11), -1);   // not a list
  EXPECT_FALSE(kx_set_check(w, 11, 1));
  EXPECT_EQ(kx_get_check(w, 13), -1);
  EXPECT_TRUE(kx_destroy_window(w));
  EXPECT_FALSE(kx_show_window(w, SW_SHOW));   // gone
  EXPECT_EQ(kx_list_row_count(w, 10), -1);
}

TEST(WindowLists, TemplatesWithoutControlsOrWithOneIdTwiceAreRefused) {
  kxtest::fresh_session();
  const kx_control_t twice[] = {{5, KX_CONTROL_EDIT, "", 0, 0, 1, 1}, {5, KX_CONTROL_BUTTON, "x", 0, 0, 1, 1}};
  kx_window_template_t t = {1, "t", "", 10, 10, 10, twice, 2};
  EXPECT_EQ(kx_create_window(&t, nullptr, nullptr, nullptr), nullptr);
  t.control_count = 0;
  EXPECT_EQ(kx_create_window(&t, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(kx_find_window("主"), nullptr);
}

namespace {
std::vector<std::string> g_keys;
void tap(int key, int up) { g_keys.push_back(std::string(1, static_cast<char>(key < 0x70 ? key : '#')) + (up ? "^" : "v")); }
void other_tap(int key, int up) { g_keys.push_back("other " + std::to_string(key) + (up ? "^" : "v")); }
}  // namespace

TEST(KeyTaps, KeysReachEveryTapAtTheMessagePointTheAnswerNames) {
  kxtest::fresh_session();
  g_keys.clear();
  HANDLE a = kx_set_key_tap(tap);
  HANDLE b = kx_set_key_tap(other_tap);
  kx::use_answers_text("key at 3 S\nkey F4\n", "answers.txt");
  Sleep(1);
  Sleep(1);
  EXPECT_TRUE(g_keys.empty());
  Sleep(1);   // the third message point since the last answer used
  EXPECT_EQ(g_keys, (std::vector<std::string>{"Sv", "other 83v", "S^", "other 83^"}));
  g_keys.clear();
  EXPECT_TRUE(kx_remove_key_tap(b));
  EXPECT_FALSE(kx_remove_key_tap(b));
  Sleep(1);   // F4 at the next point
  EXPECT_EQ(g_keys, (std::vector<std::string>{"#v", "#^"}));
  EXPECT_TRUE(kx::unused_answers().empty());
  EXPECT_TRUE(kx::driver_failure().empty());
  EXPECT_TRUE(contains(uitest::transcript(), "[key] S pressed and released (sleep)"));

  // Without a tap the keys wait; a key of no name fails the run.
  kx_remove_key_tap(a);
  kx::use_answers_text("key S\n", "answers.txt");
  Sleep(1);
  EXPECT_FALSE(kx::unused_answers().empty());
  HANDLE c = kx_set_key_tap(tap);
  kx::use_answers_text("key Ctrl\n", "answers.txt");
  Sleep(1);
  EXPECT_TRUE(contains(kx::driver_failure(), "no such key: Ctrl")) << kx::driver_failure();
  kx::clear_answers();
  kx_remove_key_tap(c);
}

TEST(PopupAndFolderBox, AnsweredByCommandTextOrFolderAndCancelledToNothing) {
  kxtest::fresh_session();
  kxtest::TempDir drives;
  kx::session().config.drive_root = drives.path;
  std::filesystem::create_directories(drives.path + "/e/q");
  HWND w = kx_create_window(&kTemplate, nullptr, nullptr, nullptr);
  const int commands[] = {3000, 3001};
  const std::string remove = kx::utf8_to_cp936("删除选中");   // the system's texts are code page 936
  const char* texts[] = {remove.c_str(), "x"};
  kx::use_answers_text("menu 3001\nmenu 删除选中\ncancel\nfolder E:\\q\ncancel\n", "answers.txt");
  EXPECT_EQ(kx_track_popup_menu(w, commands, texts, 2), 3001);
  EXPECT_EQ(kx_track_popup_menu(w, commands, texts, 2), 3000);
  EXPECT_EQ(kx_track_popup_menu(w, commands, texts, 2), 0);
  char folder[64] = "";
  EXPECT_EQ(kx_browse_folder(w, "请选择目录!", folder, sizeof folder), 1);
  EXPECT_STREQ(folder, "E:\\q");
  EXPECT_EQ(kx_browse_folder(w, "请选择目录!", folder, sizeof folder), 0);
  EXPECT_TRUE(kx::driver_failure().empty()) << kx::driver_failure();

  // A person can choose only a folder that exists, and no menu command
  // the menu does not hold.
  kx::use_answers_text("folder E:\\nowhere\n", "answers.txt");
  EXPECT_EQ(kx_browse_folder(w, "t", folder, sizeof folder), 0);
  EXPECT_TRUE(contains(kx::driver_failure(), "only existing folders")) << kx::driver_failure();
  kx::use_answers_text("menu 42\n", "answers.txt");
  EXPECT_EQ(kx_track_popup_menu(w, commands, texts, 2), 0);
  EXPECT_TRUE(contains(kx::driver_failure(), "no command 42")) << kx::driver_failure();
  kx::clear_answers();
  kx_destroy_window(w);
}
