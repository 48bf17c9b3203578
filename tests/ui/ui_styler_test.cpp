// UIStyler dialogs: the order of constructor, callbacks and destructor, the
// keep-open and close rules, refusals of what a person could not do, option
// entries and list rows, and the dialog definition format.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kx_fault.h"
#include "ui/dlg_file.hpp"
#include "ui_test_support.hpp"
#include "uf.h"
#include "uf_styler.h"

namespace {

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// One item of each kind the tests touch, with the states they rely on: REAL_2 starts insensitive,
// INT_8 is hidden, the scale is bounded at 0 and 100, and LIST_5 has no row chosen. Changing a
// name, entry or limit here changes the expected events and messages below.
const char* kFixture = R"(# fixture
dialog title="夹具" buttons=ok,apply,back,cancel
toggle   TOGGLE_1  label="开" value=0
real     REAL_2    value=1.5 sensitive=0
option   OPTION_3  entries="a|b" value=0
buttons  BLO_4     entries="one|two|three"
list     LIST_5    entries="r0|r1|r2" value=-1
multi_list MULTI_LIST_6 entries="m0|m1|m2"
string   STR_7     value="x"
integer  INT_8     value=3 visible=0
scale_int SCALE_INT_9 min=0 max=100 value=85
colour   CTOL_10   value=78
action   ACTION_11 label="go"
)";

// What the callbacks saw, in order, and how they answer.
struct Log {
  // Each entry is item, colon and reason, with "=n" added when the value is an integer, such as
  // "TOGGLE_1:changed=1" or "dialog:ok".
  std::vector<std::string> events;
  // EXIT lets OK close the dialog and CONTINUE keeps it open, so a test steers the callback by
  // setting this before the run.
  int ok_answer = UF_UI_CB_EXIT_DIALOG;    // the OK callback's answer
  int apply_answer = UF_UI_CB_CONTINUE_DIALOG;
  int cancel_answer = UF_UI_CB_EXIT_DIALOG;
  int exit_on_action = 0;                  // ACTION_11 closes the dialog
};

// The pointer given to UF_STYLER_create_dialog comes back to the callbacks as client data; here it
// must point to a Log.
Log* log_of(void* client) { return static_cast<Log*>(client); }

// A reason outside the list becomes "?", so it shows up as a mismatch in the event list instead of
// vanishing.
std::string reason_name(int reason) {
  switch (reason) {
    case UF_STYLER_CONSTRUCTOR_CB: return "constructor";
    case UF_STYLER_DESTRUCTOR_CB: return "destructor";
    case UF_STYLER_OK_CB: return "ok";
    case UF_STYLER_APPLY_CB: return "apply";
    case UF_STYLER_BACK_CB: return "back";
    case UF_STYLER_CANCEL_CB: return "cancel";
    case UF_STYLER_ACTIVATE_CB: return "activate";
    case UF_STYLER_VALUE_CHANGED_CB: return "changed";
    case UF_STYLER_DOUBLE_CLICK_CB: return "double";
    case UF_STYLER_DRAG_CB: return "drag";
  }
  return "?";
}

// One callback serves the whole table. It logs the event first and then chooses the answer, so
// even an event that closes the dialog is in the log.
int record(int dialog_id, void* client, UF_STYLER_item_value_type_p_t data) {
  Log* log = log_of(client);
  std::string item = std::strcmp(data->item_id, UF_STYLER_DIALOG_INDEX) == 0 ? "dialog" : data->item_id;
  std::string e = item + ":" + reason_name(data->reason);
  // Only integer values are added; an edit of REAL_2 is therefore logged as plain
  // "REAL_2:activate".
  if (data->indicator == UF_STYLER_INTEGER_VALUE) e += "=" + std::to_string(data->value.integer);
  log->events.push_back(e);
  switch (data->reason) {
    case UF_STYLER_OK_CB: return log->ok_answer;
    case UF_STYLER_APPLY_CB: return log->apply_answer;
    case UF_STYLER_CANCEL_CB: return log->cancel_answer;
    default: break;
  }
  // The toggle's own value, 0 or 1, is passed on as the sensitivity. This happens inside the
  // callback, so the next answer already meets the new state.
  if (item == "TOGGLE_1") {   // the toggle makes REAL_2 editable
    UF_STYLER_item_value_type_t v{};
    v.item_id = "REAL_2";
    v.item_attr = UF_STYLER_SENSITIVITY;
    v.value.integer = data->value.integer;
    UF_STYLER_set_value(dialog_id, &v);
  }
  // An item callback can close the dialog too, and the response is then OK. The flag keeps this
  // off for the other tests.
  if (item == "ACTION_11" && log->exit_on_action) return UF_UI_CB_EXIT_DIALOG;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item                     reason                       callback */
UF_STYLER_callback_info_t kTable[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, record},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, record},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, record},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, record},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, record},
    {"TOGGLE_1", UF_STYLER_VALUE_CHANGED_CB, record},
    {"REAL_2", UF_STYLER_ACTIVATE_CB, record},
    {"OPTION_3", UF_STYLER_ACTIVATE_CB, record},
    {"BLO_4", UF_STYLER_ACTIVATE_CB, record},
    {"LIST_5", UF_STYLER_DOUBLE_CLICK_CB, record},
    {"SCALE_INT_9", UF_STYLER_DRAG_CB, record},
    {"ACTION_11", UF_STYLER_ACTIVATE_CB, record},
    {nullptr, 0, nullptr}};

// Each test starts with a new session and a directory holding the fixture definition. The answers
// must be queued before the dialog is created, because that call returns only once the dialog is
// closed.
class Styler : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::fresh_session();
    kxtest::write_file(dir.file("fixture.dlg"), kFixture);
    kx::session().config.dialog_dirs = {dir.path};
  }
  int run(const std::string& answers, Log& log, int* response) {
    kx::use_answers_text(answers, "answers.txt");
    // The name is in capitals while the file on disk is in small letters, so the lookup must
    // ignore case. The 13 counts twelve callbacks and the closing null entry and has to follow
    // changes of the table.
    return UF_STYLER_create_dialog("FIXTURE.DLG", kTable, 13, &log, response);
  }
  kxtest::TempDir dir;
};

// Answers go in with the OK callback's return value; the response and the complete event list are
// expected back.
struct OrderCase {
  const char* answers;
  int ok_answer;
  int response;
  std::vector<std::string> events;
};

TEST_F(Styler, ConstructorThenCallbacksThenDestructor) {
  // Texts and indices both arrive as indices: "b" of "a|b" gives 1, "press BLO_4 2" gives 2 and
  // "press BLO_4 one" gives 0. Back adds no event because the table has no callback for it, yet
  // the destructor still runs.
  const OrderCase cases[] = {
      {"ok\n", UF_UI_CB_EXIT_DIALOG, UF_UI_DIALOG_OK, {"dialog:constructor", "dialog:ok", "dialog:destructor"}},
      {"set TOGGLE_1 on\nset REAL_2 2.5\nok\n",
       UF_UI_CB_EXIT_DIALOG,
       UF_UI_DIALOG_OK,
       {"dialog:constructor", "TOGGLE_1:changed=1", "REAL_2:activate", "dialog:ok", "dialog:destructor"}},
      // OK answered 0 keeps the dialog open; Cancel then closes it.
      {"ok\nok\ncancel\n",
       UF_UI_CB_CONTINUE_DIALOG,
       UF_UI_DIALOG_CANCEL,
       {"dialog:constructor", "dialog:ok", "dialog:ok", "dialog:cancel", "dialog:destructor"}},
      {"apply\napply\nback\n",
       UF_UI_CB_EXIT_DIALOG,
       UF_UI_DIALOG_BACK,
       {"dialog:constructor", "dialog:apply", "dialog:apply", "dialog:destructor"}},
      {"set OPTION_3 b\npress BLO_4 2\npress BLO_4 one\ndouble LIST_5 r1\nset SCALE_INT_9 40\nok\n",
       UF_UI_CB_EXIT_DIALOG,
       UF_UI_DIALOG_OK,
       {"dialog:constructor", "OPTION_3:activate=1", "BLO_4:activate=2", "BLO_4:activate=0", "LIST_5:double=1",
        "SCALE_INT_9:drag=40", "dialog:ok", "dialog:destructor"}},
  };
  for (const OrderCase& c : cases) {
    // A new log for each case keeps the events of one run out of the next comparison.
    Log log;
    log.ok_answer = c.ok_answer;
    int response = 0;
    ASSERT_EQ(run(c.answers, log, &response), 0) << c.answers;
    EXPECT_EQ(response, c.response) << c.answers;
    EXPECT_EQ(log.events, c.events) << c.answers;
    // Together these two checks show that no answer was refused and none was left over.
    EXPECT_EQ(kx::driver_failure(), "") << c.answers;
    EXPECT_EQ(kx::unused_answers(), "") << c.answers;
  }
}

TEST_F(Styler, AnItemCallbackThatAnswersOneClosesTheDialogWithOk) {
  Log log;
  // The answers hold no ok line, so the closing can come only from the action's callback.
  log.exit_on_action = 1;
  int response = 0;
  ASSERT_EQ(run("press ACTION_11\n", log, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_OK);
  EXPECT_EQ(log.events.back(), "dialog:destructor");
}

struct RefusalCase {
  const char* answers;
  const char* failure;
};

TEST_F(Styler, WhatAPersonCouldNotDoIsRefused) {
  // Several cases sit just past a limit: 101 on a scale up to 100, colour 0 where the range starts
  // at 1, and entry c where only a and b exist. The last one gives an answer of the wrong kind, a
  // menu choice for a dialog.
  const RefusalCase cases[] = {
      {"set REAL_2 3\n", "answers.txt:1: REAL_2 is insensitive: a person could not change it: set REAL_2 3"},
      {"set INT_8 4\n", "answers.txt:1: INT_8 is hidden: a person could not change it"},
      {"set OPTION_3 c\n", "answers.txt:1: OPTION_3: no such entry"},
      {"set TOGGLE_1 maybe\n", "answers.txt:1: TOGGLE_1: a toggle is on or off"},
      {"set SCALE_INT_9 101\n", "answers.txt:1: SCALE_INT_9: the scale goes from 0 to 100"},
      {"set CTOL_10 0\n", "answers.txt:1: CTOL_10: a colour is 1 to 216"},
      {"set NO_SUCH 1\n", "answers.txt:1: the dialog has no item NO_SUCH"},
      {"press REAL_2\n", "answers.txt:1: REAL_2 is not a button"},
      {"set ACTION_11 1\n", "answers.txt:1: ACTION_11 is a button: press it"},
      {"menu 1\n", "answers.txt:1: the command asks for a dialog (FIXTURE.DLG \"夹具\")"},
  };
  for (const RefusalCase& c : cases) {
    // SetUp runs once for the whole table, so the answers and the transcript are cleared here
    // before each case.
    kx::clear_answers();
    kx::session().transcript.clear();
    Log log;
    int response = 0;
    // A refused answer is no error of the call itself: it returns 0, and the refusal shows in the
    // driver's failure and in the response.
    ASSERT_EQ(run(c.answers, log, &response), 0) << c.answers;
    EXPECT_TRUE(contains(kx::driver_failure(), c.failure)) << c.answers << "\n" << kx::driver_failure();
    EXPECT_EQ(response, UF_UI_DIALOG_CANCEL) << "after a failure the dialog is cancelled";
    EXPECT_EQ(log.events.back(), "dialog:destructor");
  }
}

TEST_F(Styler, SensitivityFollowsTheToggleSoTheItemCanThenBeSet) {
  Log log;
  int response = 0;
  // REAL_2 is set while the toggle is on. Switching the toggle off again makes the item
  // insensitive but does not stop the OK that follows.
  ASSERT_EQ(run("set TOGGLE_1 on\nset REAL_2 3\nset TOGGLE_1 off\nok\n", log, &response), 0);
  EXPECT_EQ(kx::driver_failure(), "");
  EXPECT_EQ(response, UF_UI_DIALOG_OK);
}

TEST_F(Styler, WithoutAnswersTheDialogIsCancelledEvenWhenCancelKeepsItOpen) {
  Log log;
  // The callback asks to stay open, but with no answers nobody could ever close the dialog. The
  // host therefore closes it after one cancel event.
  log.cancel_answer = UF_UI_CB_CONTINUE_DIALOG;
  kx::clear_answers();
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("fixture.dlg", kTable, 13, &log, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_CANCEL);
  EXPECT_EQ(log.events, (std::vector<std::string>{"dialog:constructor", "dialog:cancel", "dialog:destructor"}));
  std::string t = uitest::transcript();
  EXPECT_TRUE(contains(t, "[answer] Cancel (no answers file or terminal)")) << t;
  EXPECT_TRUE(contains(t, "[dialog] closed fixture.dlg: Cancel")) << t;
}

// The command's side: values, entries, rows, sensitivity.
struct Probe {
  // Return codes noted by the constructor and values read back by the destructor, in call order;
  // the test compares them as one list.
  std::vector<std::string> notes;
};

int probe_constructor(int id, void* client, UF_STYLER_item_value_type_p_t) {
  Probe* p = static_cast<Probe*>(client);
  auto note = [&](const std::string& s) { p->notes.push_back(s); };
  UF_STYLER_item_value_type_t v{};

  // Three entries replace the two of the definition, so the valid indices become 0 to 2.
  static const char* entries[] = {"空的", "A", "B"};
  v.item_id = "OPTION_3";
  v.item_attr = UF_STYLER_SUBITEM_VALUES;
  v.count = 3;
  v.value.strings = const_cast<char**>(entries);
  note("entries " + std::to_string(UF_STYLER_set_value(id, &v)));
  // Clearing the structure keeps the count and the pointer of the previous request out of the next
  // one.
  v = {};
  v.item_id = "OPTION_3";
  v.item_attr = UF_STYLER_VALUE;
  // One past the last entry: the set must be refused, and the index 2 tried next must be taken.
  v.value.integer = 3;
  note("index 3 " + std::to_string(UF_STYLER_set_value(id, &v)));
  v.value.integer = 2;
  note("index 2 " + std::to_string(UF_STYLER_set_value(id, &v)));

  // Rows: insert at the end and at the front, delete one, choose one.
  const char* rows[] = {"last", "first"};
  // Position -1 appends and 0 inserts at the front. From r0,r1,r2 the list grows to r0,r1,r2,last
  // and then to first,r0,r1,r2,last.
  int at[] = {-1, 0};
  for (int i = 0; i < 2; ++i) {
    v = {};
    v.item_id = "LIST_5";
    v.item_attr = UF_STYLER_LIST_INSERT;
    v.subitem_index = at[i];
    v.value.string = const_cast<char*>(rows[i]);
    UF_STYLER_set_value(id, &v);
  }
  v = {};
  v.item_id = "LIST_5";
  v.item_attr = UF_STYLER_LIST_DELETE;
  // The index counts the rows as they stand after both inserts, so 2 is r1 and first,r0,r2,last
  // remains.
  v.subitem_index = 2;   // r1
  UF_STYLER_set_value(id, &v);
  v = {};
  v.item_id = "LIST_5";
  v.item_attr = UF_STYLER_VALUE;
  // Depends on the deletion above: "last" was row 4 before it and is row 3 now.
  v.value.integer = 3;   // "last"
  UF_STYLER_set_value(id, &v);

  // The second button of the row becomes insensitive, the row stays.
  v = {};
  v.item_id = "BLO_4";
  v.item_attr = UF_STYLER_SENSITIVITY;
  // Index 1 is the button "two". The fourth answer of the test presses it and must be refused.
  v.subitem_index = 1;
  v.value.integer = 0;
  UF_STYLER_set_value(id, &v);
  // Commands may set insensitive items: only a person cannot.
  v = {};
  v.item_id = "REAL_2";
  v.item_attr = UF_STYLER_VALUE;
  v.value.real = 45.0;
  note("insensitive set " + std::to_string(UF_STYLER_set_value(id, &v)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Reads everything back while the dialog still exists, after the person's answers have been
// applied. Values that carry strings or arrays are released with UF_STYLER_free_value once they
// have been copied.
int probe_destructor(int id, void* client, UF_STYLER_item_value_type_p_t) {
  Probe* p = static_cast<Probe*>(client);
  UF_STYLER_item_value_type_t v{};
  v.item_id = "LIST_5";
  v.item_attr = UF_STYLER_SUBITEM_VALUES;
  UF_STYLER_ask_value(id, &v);
  std::string rows;
  for (int i = 0; i < v.count; ++i) rows += std::string(i ? "," : "") + v.value.strings[i];
  UF_STYLER_free_value(&v);
  p->notes.push_back("rows " + rows);
  v = {};
  v.item_id = "LIST_5";
  v.item_attr = UF_STYLER_VALUE;
  UF_STYLER_ask_value(id, &v);
  // The row was chosen by index but is read back as text, in an array of chosen rows. The count is
  // checked before the first element is touched.
  p->notes.push_back("chosen " + std::string(v.count == 1 ? v.value.strings[0] : "?"));
  UF_STYLER_free_value(&v);
  v = {};
  v.item_id = "OPTION_3";
  v.item_attr = UF_STYLER_VALUE;
  UF_STYLER_ask_value(id, &v);
  // The constructor left index 2 and the person then chose A, so 1 is expected. A plain integer
  // needs no release.
  p->notes.push_back("option " + std::to_string(v.value.integer));
  v = {};
  v.item_id = "STR_7";
  v.item_attr = UF_STYLER_VALUE;
  UF_STYLER_ask_value(id, &v);
  // Strings reach the command in code page 936, so the text is converted before it is compared
  // with the UTF-8 literal in the test.
  p->notes.push_back("string " + kx::cp936_to_utf8(v.value.string));
  UF_STYLER_free_value(&v);
  v = {};
  v.item_id = "MULTI_LIST_6";
  v.item_attr = UF_STYLER_LIST_INDICES;
  UF_STYLER_ask_value(id, &v);
  std::string idx;
  // The indices are joined without a separator. The answer "m2, 0" mixes a text with an index and
  // gives "20", in the order in which the rows were named.
  for (int i = 0; i < v.count; ++i) idx += std::to_string(v.value.integers[i]);
  UF_STYLER_free_value(&v);
  p->notes.push_back("multi " + idx);
  return UF_UI_CB_CONTINUE_DIALOG;
}

UF_STYLER_callback_info_t kProbeTable[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, probe_constructor},
                                           {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, probe_destructor},
                                           {nullptr, 0, nullptr}};

TEST_F(Styler, OptionEntriesListRowsAndSubItemSensitivity) {
  // The first three answers change values that the destructor reads. The fourth hits the
  // insensitive button and fails, which cancels the dialog; the destructor still runs, so the
  // notes are complete.
  kx::use_answers_text("set OPTION_3 A\nset STR_7 电极 E1\nset MULTI_LIST_6 m2, 0\npress BLO_4 1\n", "answers.txt");
  Probe probe;
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("fixture.dlg", kProbeTable, 3, &probe, &response), 0);
  EXPECT_EQ(probe.notes,
            (std::vector<std::string>{"entries 0", "index 3 " + std::to_string(UF_err_bad_parameter_number_2),
                                      "index 2 0", "insensitive set 0", "rows first,r0,r2,last", "chosen last",
                                      "option 1", "string 电极 E1", "multi 20"}));
  EXPECT_TRUE(contains(kx::driver_failure(), "answers.txt:4: button 1 of BLO_4 is insensitive")) << kx::driver_failure();
}

// Shared between the selection callback and the test, because the callback is installed with a
// null client pointer.
std::vector<std::string> g_picked;

// Answers EXIT as soon as two objects have been gathered: after B1 the size is 1 and the dialog
// stays, after B2 it is 2 and the dialog closes.
int log_picks(int n, tag_p_t selected, int, tag_p_t, void*, UF_UI_selection_p_t) {
  for (int i = 0; i < n; ++i) g_picked.push_back(uitest::name_of(selected[i]));
  return g_picked.size() >= 2 ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

int set_up_selection_item(int id, void*, UF_STYLER_item_value_type_p_t) {
  UF_STYLER_item_value_type_t v{};
  // Asks for the selection of one named item, not that of the dialog as a whole; the mask and the
  // callback then apply to picks made for SEL_1.
  v.item_id = "SEL_1";
  v.item_attr = UF_STYLER_SELECTION;
  if (UF_STYLER_ask_value(id, &v) != 0) return UF_UI_CB_CONTINUE_DIALOG;
  UF_UI_mask_t bodies{UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &bodies);
  UF_UI_set_sel_procs(v.value.selection, nullptr, log_picks, nullptr);
  return UF_UI_CB_CONTINUE_DIALOG;
}

TEST_F(Styler, PicksGoToTheSelectionItemTheCommandSetUpAndItsCallbackMayClose) {
  kxtest::write_file(dir.file("sel.dlg"), "dialog title=\"pick\"\nselection SEL_1\n");
  uitest::add_body("B1");
  tag_t b2 = uitest::add_body("B2");
  uitest::add_face("F", b2);
  // A global outlives a test, and a leftover name would make the callback close the dialog too
  // early.
  g_picked.clear();
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, set_up_selection_item},
                                       {nullptr, 0, nullptr}};
  // The face is stopped by the mask and never reaches the callback. There is no ok line, since the
  // second accepted body is what ends the dialog.
  kx::use_answers_text("pick name=B1\npick name=F\npick name=B2\n", "answers.txt");
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("sel.dlg", table, 2, nullptr, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_OK) << "the selection callback closed the dialog";
  EXPECT_EQ(g_picked, (std::vector<std::string>{"B1", "B2"}));
  EXPECT_TRUE(contains(uitest::transcript(), "only solid bodies can be selected here"));
  // A pick refused by the mask is written to the transcript and the next line is read; it does not
  // count as a driver failure.
  EXPECT_EQ(kx::driver_failure(), "");
}

TEST_F(Styler, DialogsThatCannotOpenRunNothing) {
  Log log;
  int response = 0;
  EXPECT_EQ(UF_STYLER_create_dialog("missing.dlg", kTable, 13, &log, &response), UF_err_dialog);
  // The callback table is checked against the definition before the constructor runs, so one
  // unknown item name stops the opening and leaves the log empty.
  UF_STYLER_callback_info_t bad[] = {{"TOGGLE_99", UF_STYLER_VALUE_CHANGED_CB, record}, {nullptr, 0, nullptr}};
  EXPECT_EQ(UF_STYLER_create_dialog("fixture.dlg", bad, 2, &log, &response), UF_err_dialog);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(contains(uitest::transcript(), "the callback table names TOGGLE_99, which fixture.dlg does not have"));
  // An injected failure of the host: nothing runs, no answer is taken.
  kx_fail_call("UF_STYLER_create_dialog", 1, UF_err_dialog);
  kx::use_answers_text("ok\n", "answers.txt");
  EXPECT_EQ(UF_STYLER_create_dialog("fixture.dlg", kTable, 13, &log, &response), UF_err_dialog);
  EXPECT_TRUE(log.events.empty());
  // The queued line is still there, which proves that the failed call took nothing from the
  // answers.
  EXPECT_EQ(kx::unused_answers(), "answers.txt:1: answer not used: ok");
}

TEST_F(Styler, ValuesOfAClosedDialogAreRefused) {
  int closed_id = 0;
  // The lambda captures nothing, so it converts to the plain function pointer the table needs. The
  // id travels out through the client pointer, which here points to an int.
  auto keep_id = [](int id, void* client, UF_STYLER_item_value_type_p_t) {
    *static_cast<int*>(client) = id;
    return UF_UI_CB_CONTINUE_DIALOG;
  };
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, keep_id}, {nullptr, 0, nullptr}};
  kx::use_answers_text("ok\n", "answers.txt");
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("fixture.dlg", table, 2, &closed_id, &response), 0);
  UF_STYLER_item_value_type_t v{};
  v.item_id = "TOGGLE_1";
  v.item_attr = UF_STYLER_VALUE;
  // The error number tells which argument was refused: 1 is the id, which is no longer valid once
  // the dialog has closed. The item and the attribute would be fine in an open dialog.
  EXPECT_EQ(UF_STYLER_ask_value(closed_id, &v), UF_err_bad_parameter_number_1);
}

// ---- the definition format

struct FormatCase {
  // A definition text and a part of the message that parse_dialog must throw for it.
  const char* text;
  const char* error;   // "" when it reads
};

TEST(DialogFormat, DefinitionsAreCheckedLineByLine) {
  const FormatCase cases[] = {
      {"dialog title=\"t\"\ntoggle TOGGLE_1 value=1\n", ""},
      {"dialog title=\"t\" buttons=ok,cancel\nscale_real SCALE_REAL_3 min=-5 max=5 value=-5\n", ""},
      {"toggle TOGGLE_1\n", "d.dlg:1: the first line describes the dialog"},
      {"dialog\ntoggle TOGGLE_1 value=2\n", "d.dlg:2: a toggle is 0 or 1"},
      {"dialog\n\n# x\nwidget W_1\n", "d.dlg:4: unknown item kind widget"},
      {"dialog\noption OPTION_1 entries=\"a|b\" value=2\n", "d.dlg:2: value is not an entry's index"},
      {"dialog\nreal REAL_1 value=abc\n", "d.dlg:2: value needs a number: abc"},
      {"dialog\nreal REAL_1\nreal REAL_1\n", "d.dlg:3: item REAL_1 twice"},
      {"dialog buttons=ok,close\n", "d.dlg:1: unknown dialog button close"},
      {"dialog\nbuttons BLO_1\n", "d.dlg:2: a button row needs entries"},
      {"dialog\naction ACTION_1 value=1\n", "d.dlg:2: a action has no value"},
      {"dialog\nreal REAL_1 colour=3\n", "d.dlg:2: unknown key colour"},
      {"", "d.dlg:0: no dialog line"},
  };
  for (const FormatCase& c : cases) {
    std::string error;
    try {
      kx::ui::parse_dialog(c.text, "d.dlg");
    } catch (const kx::Error& e) {
      error = e.what();
      EXPECT_EQ(e.code(), UF_err_dialog);
    }
    // The empty expectation needs its own branch: each string contains the empty string, so the
    // search alone would pass even if a valid definition threw.
    EXPECT_TRUE(*c.error ? contains(error, c.error) : error.empty()) << c.text << " -> " << error;
  }
}

TEST(DialogFormat, TextsReachTheCommandsInCodePage936) {
  // The definition is written in UTF-8 and its texts are stored in code page 936. Buttons that are
  // not listed stay off, and the blank in "方案 A" does not split the entry, since only the bar
  // does.
  kx::ui::DialogDef d = kx::ui::parse_dialog(
      "dialog title=\"电极基座\" buttons=ok,cancel\noption OPTION_21 label=\"方案\" entries=\"空的|方案 A\" value=1\n", "d");
  EXPECT_EQ(d.title, kxtest::gbk("电极基座"));
  EXPECT_FALSE(d.back);
  EXPECT_FALSE(d.apply);
  // Stops the test when the count is wrong, because the next checks read the first item.
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_EQ(d.items[0].entries, (std::vector<std::string>{kxtest::gbk("空的"), kxtest::gbk("方案 A")}));
  EXPECT_EQ(d.items[0].ival, 1);
}

TEST(DialogFormat, EveryDefinitionOfTheRepositoryReads) {
  // The build copies them into install/application; each must load.
  std::string dir = kxtest::build_dir() + "/install/application";
  kxtest::fresh_session();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Other files in the directory are skipped. Only the bare file name is passed on, so the
    // loader has to find the definition through its own search path.
    if (entry.path().extension() != ".dlg") continue;
    EXPECT_NO_THROW(kx::ui::load_dialog(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace

// A picture item shows nothing here: the path the command sets goes to the
// transcript, reads back as the item's value, and a person cannot set it.
TEST(StylerBitmap, ThePicturePathGoesToTheTranscriptAndReadsBack) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  // Once C++ has read the literal, the path holds single backslashes. The parser must keep them as
  // they are: the "\n" in "\none.bmp" stays a backslash and an n.
  kxtest::write_file(dir.file("pic.dlg"), "dialog title=\"图\"\nbitmap BITMAP_3 value=\"D:\\kx_conf\\none.bmp\"\n");
  kx::session().config.dialog_dirs = {dir.path};
  struct Seen {
    std::string before, after;
  } seen;
  auto constructor = [](int id, void* client, UF_STYLER_item_value_type_p_t) {
    Seen* s = static_cast<Seen*>(client);
    UF_STYLER_item_value_type_t v{};
    v.item_id = "BITMAP_3";
    v.item_attr = UF_STYLER_VALUE;
    // The indicator is checked before the string member is read, and the text is copied before its
    // memory is freed.
    if (UF_STYLER_ask_value(id, &v) == 0 && v.indicator == UF_STYLER_STRING_VALUE) {
      s->before = v.value.string;
      UF_free(v.value.string);
    }
    // After UF_free the structure still holds the old pointer, so it is cleared before it is used
    // again.
    v = {};
    v.item_id = "BITMAP_3";
    v.item_attr = UF_STYLER_VALUE;
    // A hex escape takes in all hex digits that follow it. Here the dot ends it; a name going on
    // with a letter from a to f would need the literal split.
    v.value.string = const_cast<char*>("D:\\kx_conf\\clamp\\lib\\\xb7\xbd.bmp");   // 方.bmp in code page 936
    UF_STYLER_set_value(id, &v);
    v = {};
    v.item_id = "BITMAP_3";
    v.item_attr = UF_STYLER_VALUE;
    if (UF_STYLER_ask_value(id, &v) == 0 && v.indicator == UF_STYLER_STRING_VALUE) {
      s->after = v.value.string;
      UF_free(v.value.string);
    }
    return UF_UI_CB_CONTINUE_DIALOG;
  };
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor},
                                       {nullptr, 0, nullptr}};
  kx::use_answers_text("set BITMAP_3 x.bmp\n", "answers.txt");
  int response = 0;
  // The table count leaves out the closing null entry here, while the tests of the Styler fixture
  // include it.
  ASSERT_EQ(UF_STYLER_create_dialog("pic.dlg", table, 1, &seen, &response), 0);
  EXPECT_EQ(seen.before, "D:\\kx_conf\\none.bmp");
  EXPECT_EQ(seen.after, "D:\\kx_conf\\clamp\\lib\\\xb7\xbd.bmp");
  std::string t = uitest::transcript();
  // The transcript shows the path in UTF-8, although the command set it and reads it back in code
  // page 936.
  EXPECT_TRUE(contains(t, "[dialog] BITMAP_3 shows \"D:\\kx_conf\\clamp\\lib\\方.bmp\"")) << t;
  EXPECT_TRUE(contains(kx::driver_failure(), "BITMAP_3: a bitmap cannot be set")) << kx::driver_failure();
}

// An action button's icon: the command sets the picture file it shows,
// which goes to the transcript and reads back; items that show no picture
// refuse it.
TEST(StylerBitmap, AnActionButtonShowsTheIconTheCommandSets) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  kxtest::write_file(dir.file("icon.dlg"), "dialog title=\"icons\"\naction ACTION_1 label=\">\"\ntoggle TOGGLE_2 label=\"t\"\n");
  kx::session().config.dialog_dirs = {dir.path};
  struct Seen {
    std::string before, after;
    // Starts at 0, the code for success, so the refusal expected below can come only from the
    // call.
    int on_toggle = 0;
  } seen;
  auto constructor = [](int id, void* client, UF_STYLER_item_value_type_p_t) {
    Seen* s = static_cast<Seen*>(client);
    // Writes to its output only when the request succeeds and yields a string; otherwise the
    // caller's text stays as it was.
    auto ask = [&](const char* item, std::string* out) {
      UF_STYLER_item_value_type_t v{};
      v.item_id = const_cast<char*>(item);
      v.item_attr = UF_STYLER_BITMAP;
      int rc = UF_STYLER_ask_value(id, &v);
      if (rc == 0 && v.indicator == UF_STYLER_STRING_VALUE) {
        *out = v.value.string;
        UF_free(v.value.string);
      }
      return rc;
    };
    ask("ACTION_1", &s->before);
    UF_STYLER_item_value_type_t v{};
    v.item_id = const_cast<char*>("ACTION_1");
    v.item_attr = UF_STYLER_BITMAP;
    v.value.string = const_cast<char*>("C:\\ug\\kx\\startup\\print_sel_right1.bmp");
    UF_STYLER_set_value(id, &v);
    ask("ACTION_1", &s->after);
    // Only the item changes. The toggle gets the same attribute and path that the action button
    // has just accepted, so the refusal is due to its kind.
    v.item_id = const_cast<char*>("TOGGLE_2");
    s->on_toggle = UF_STYLER_set_value(id, &v);
    return UF_UI_CB_CONTINUE_DIALOG;
  };
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor},
                                       {nullptr, 0, nullptr}};
  kx::use_answers_text("cancel\n", "answers.txt");
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("icon.dlg", table, 1, &seen, &response), 0);
  EXPECT_EQ(seen.before, "");
  EXPECT_EQ(seen.after, "C:\\ug\\kx\\startup\\print_sel_right1.bmp");
  EXPECT_EQ(seen.on_toggle, UF_err_bad_parameter_number_2);
  std::string t = uitest::transcript();
  EXPECT_TRUE(contains(t, "[dialog] ACTION_1 shows \"C:\\ug\\kx\\startup\\print_sel_right1.bmp\"")) << t;
}

// A multi-line text: the command sets it as lines or as one text parted by
// line ends, reads it back as lines (an empty text has none), and a person
// sees each line with `show`.
TEST(StylerMultiline, LinesSetAsListOrTextReadBackAsLines) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  // The value is given but empty, so the first reading must yield no lines, not a single empty
  // one.
  kxtest::write_file(dir.file("lines.dlg"), "dialog title=\"lines\"\nmultiline MTXT_2 label=\"刀柄\" value=\"\"\n");
  kx::session().config.dialog_dirs = {dir.path};
  struct Seen {
    std::vector<std::string> empty, as_list, as_text;
  } seen;
  auto constructor = [](int id, void* client, UF_STYLER_item_value_type_p_t) {
    Seen* s = static_cast<Seen*>(client);
    // Appends to the given vector, so each reading gets one of its own. A failed request or
    // another kind of value leaves the vector empty.
    auto lines = [&](std::vector<std::string>& out) {
      UF_STYLER_item_value_type_t v{};
      v.item_id = const_cast<char*>("MTXT_2");
      v.item_attr = UF_STYLER_VALUE;
      if (UF_STYLER_ask_value(id, &v) != 0 || v.indicator != UF_STYLER_STRING_PTR_VALUE) return;
      for (int i = 0; i < v.count; ++i) out.push_back(v.value.strings[i]);
      UF_STYLER_free_value(&v);
    };
    lines(s->empty);
    // The empty row in the middle must survive as a line, and so must the double blanks inside the
    // others.
    const char* rows[] = {"D6  HD20", "", "B4  \xb5\xb6"};   // 刀 in code page 936
    UF_STYLER_item_value_type_t v{};
    v.item_id = const_cast<char*>("MTXT_2");
    v.item_attr = UF_STYLER_VALUE;
    // The indicator decides how the value is read: here as an array of count strings, further down
    // as one text that is split at its line ends.
    v.indicator = UF_STYLER_STRING_PTR_VALUE;
    v.count = 3;
    v.value.strings = const_cast<char**>(rows);
    UF_STYLER_set_value(id, &v);
    lines(s->as_list);
    v = {};
    v.item_id = const_cast<char*>("MTXT_2");
    v.item_attr = UF_STYLER_VALUE;
    v.indicator = UF_STYLER_STRING_VALUE;
    v.value.string = const_cast<char*>("first\nsecond");
    UF_STYLER_set_value(id, &v);
    lines(s->as_text);
    return UF_UI_CB_CONTINUE_DIALOG;
  };
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor},
                                       {nullptr, 0, nullptr}};
  // The dialog takes answers only after the constructor has returned, so show writes the last text
  // set there, "first" and "second", and not the three rows.
  kx::use_answers_text("show MTXT_2\ncancel\n", "answers.txt");
  int response = 0;
  ASSERT_EQ(UF_STYLER_create_dialog("lines.dlg", table, 1, &seen, &response), 0);
  EXPECT_TRUE(seen.empty.empty());
  EXPECT_EQ(seen.as_list, (std::vector<std::string>{"D6  HD20", "", "B4  \xb5\xb6"}));
  EXPECT_EQ(seen.as_text, (std::vector<std::string>{"first", "second"}));
  std::string t = uitest::transcript();
  EXPECT_TRUE(contains(t, "MTXT_2: first\n")) << t;
  EXPECT_TRUE(contains(t, "MTXT_2| second")) << t;
}
