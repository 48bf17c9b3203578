// The small dialogs, selections and display calls with scripted answers:
// one table of answers and expected results per call.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/display.hpp"
#include "ui/pick_query.hpp"
#include "ui_test_support.hpp"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_ui.h"

using kxtest::gbk;
using uitest::transcript;

namespace {

// Feeds scripted answers to the dialog, selection and display calls and compares the response, the
// output arguments and the transcript with what is expected. script loads the text under the name
// answers.txt, which is why failure messages start with that name; the calls under test then
// consume its lines in order. The session, its transcript and the pending answers are global, so a
// loop over cases starts a fresh session or clears what it checks. driver_failure tells whether an
// answer did not fit, unused_answers whether a line was left. Selections adds a small part with
// objects to pick.
void script(const std::string& answers) { kx::use_answers_text(answers, "answers.txt"); }

// An empty needle is found in every string, so a table row with "" makes its check pass whatever
// the text holds.
bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

class UiCalls : public ::testing::Test {
 protected:
  // This runs once per test, not once per table row, so loops that need a clean session call
  // fresh_session again themselves.
  void SetUp() override { kxtest::fresh_session(); }
};

// ---- menus

struct MenuCase {
  const char* answers;
  // Counted from 1, as the user sees the items: with default 3, the answer ok gives
  // UF_UI_MENU_ITEM_1 + 2.
  int default_item;
  int response;
  const char* shown;   // the answer as the transcript records it
};

// An item can be named by number or by text, with or without quotes, and the transcript records
// both: "menu 右视图" returns UF_UI_MENU_ITEM_1 + 2 and is shown as "3 右视图".
TEST_F(UiCalls, MenuAnswersByNumberTextDefaultBackAndCancel) {
  const MenuCase cases[] = {
      {"menu 2\n", 1, UF_UI_MENU_ITEM_1 + 1, "[answer] 2 前视图"},
      {"menu 右视图\n", 1, UF_UI_MENU_ITEM_1 + 2, "[answer] 3 右视图"},
      {"menu \"俯视图\"\n", 3, UF_UI_MENU_ITEM_1, "[answer] 1 俯视图"},
      {"ok\n", 3, UF_UI_MENU_ITEM_1 + 2, "[answer] 3 右视图"},
      {"back\n", 1, UF_UI_BACK, "[answer] back"},
      {"cancel\n", 1, UF_UI_CANCEL, "[answer] cancel"},
      {"", 1, UF_UI_CANCEL, "[answer] cancel (no answers file or terminal)"},
  };
  for (const MenuCase& c : cases) {
    kxtest::fresh_session();
    // The empty row loads no answers at all, which the transcript words differently from an
    // explicit cancel and which does not count as a driver failure.
    if (*c.answers) script(c.answers);
    char items[3][UF_UI_MENU_ITEM_BUFSIZE];
    // The call takes its texts in code page 936, while the answers and the transcript are UTF-8;
    // snprintf also keeps each item terminated within its field.
    std::snprintf(items[0], sizeof items[0], "%s", gbk("俯视图").c_str());
    std::snprintf(items[1], sizeof items[1], "%s", gbk("前视图").c_str());
    std::snprintf(items[2], sizeof items[2], "%s", gbk("右视图").c_str());
    EXPECT_EQ(uc1603(gbk("选择视图").c_str(), c.default_item, items, 3), c.response) << c.answers;
    EXPECT_TRUE(contains(transcript(), c.shown)) << c.answers << transcript();
    EXPECT_EQ(kx::driver_failure(), "") << c.answers;
  }
}

// A bad argument gives a negative result instead of a menu response. The last call announces more
// items than the array holds, so the count has to be refused before any item is read.
TEST_F(UiCalls, MenuRefusesInvalidArguments) {
  char items[1][UF_UI_MENU_ITEM_BUFSIZE] = {"a"};
  EXPECT_LT(uc1603("t", 1, items, 0), 0);
  EXPECT_LT(uc1603("t", 1, nullptr, 1), 0);
  EXPECT_LT(uc1603("t", 1, items, UF_UI_MAX_MENU_ITEMS + 1), 0);
}

// ---- entries

struct EntryCase {
  const char* answers;
  int response;
  // The fields start at 1 and 5, so a row that expects those numbers says that the field was left
  // alone.
  double a, b;   // the values after the call
};

// A dash or a missing number keeps the field: "number - 7" turns 1, 5 into 1, 7 and "number 3"
// turns it into 3, 5. Back and Cancel change neither.
TEST_F(UiCalls, RealEntryTakesNumbersKeepsDashesAndIgnoresBackAndCancel) {
  const EntryCase cases[] = {
      {"number 0.5 2\n", UF_UI_OK, 0.5, 2.0},
      {"number - 7\n", UF_UI_OK, 1.0, 7.0},
      {"number 3\n", UF_UI_OK, 3.0, 5.0},
      {"ok\n", UF_UI_OK, 1.0, 5.0},
      {"back\n", UF_UI_BACK, 1.0, 5.0},
      {"cancel\n", UF_UI_CANCEL, 1.0, 5.0},
  };
  for (const EntryCase& c : cases) {
    kxtest::fresh_session();
    script(c.answers);
    char labels[2][UF_UI_ENTRY_LABEL_BUFSIZE] = {" offset =", " depth ="};
    // The call writes into this array, so the starting values are set anew for each case.
    double values[2] = {1.0, 5.0};
    EXPECT_EQ(uc1609("gap", labels, 2, values), c.response) << c.answers;
    EXPECT_DOUBLE_EQ(values[0], c.a) << c.answers;
    EXPECT_DOUBLE_EQ(values[1], c.b) << c.answers;
  }
}

// A fraction, a third number for two fields and a word are each refused. The call then answers
// Cancel, and the failure names the line and what the entry takes.
TEST_F(UiCalls, IntegerEntryRefusesFractionsAndTooManyFields) {
  const char* bad[] = {"number 1.5 2\n", "number 1 2 3\n", "number x\n"};
  for (const char* answers : bad) {
    kxtest::fresh_session();
    script(answers);
    char labels[2][UF_UI_ENTRY_LABEL_BUFSIZE] = {"first", "last"};
    int values[2] = {1, 1};
    EXPECT_EQ(uc1607("layers", labels, 2, values), UF_UI_CANCEL) << answers;
    EXPECT_EQ(values[0], 1);
    EXPECT_TRUE(contains(kx::driver_failure(), "answers.txt:1: the entry takes 2 whole number(s)")) << kx::driver_failure();
  }
}

// ---- points and positions

struct PointCase {
  const char* answers;
  int response;
  // For ok, back and cancel these repeat the proposed point 9, 8, 7, which must come back
  // unchanged.
  double x, y, z;
};

// Coordinates may be separated by blanks or commas and written with an exponent, so 3e1 is 30.
// Both point calls run through the same table, since they must answer alike.
TEST_F(UiCalls, PointDialogsTakePointsOrTheProposedPoint) {
  const PointCase cases[] = {
      {"point 1 2 3\n", UF_UI_POINT_GIVEN, 1, 2, 3},
      {"point 1,-2.5,3e1\n", UF_UI_POINT_GIVEN, 1, -2.5, 30},
      {"ok\n", UF_UI_POINT_GIVEN, 9, 8, 7},
      {"back\n", UF_UI_BACK, 9, 8, 7},
      {"cancel\n", UF_UI_CANCEL, 9, 8, 7},
  };
  for (const PointCase& c : cases) {
    for (int which = 0; which < 2; ++which) {
      kxtest::fresh_session();
      script(c.answers);
      double p[3] = {9, 8, 7};
      // mode is passed as a writable array, so the test checks that its first element is still 14
      // after the call.
      int mode[2] = {14, 0};
      int r = which == 0 ? uc1616("point", mode, 0, p) : uc1615("position", p);
      EXPECT_EQ(r, c.response) << c.answers;
      EXPECT_DOUBLE_EQ(p[0], c.x);
      EXPECT_DOUBLE_EQ(p[1], c.y);
      EXPECT_DOUBLE_EQ(p[2], c.z);
      if (which == 0) {
        EXPECT_EQ(mode[0], 14);
      }
    }
  }
}

// Travels through the call as client data; it keeps the number of callback runs and the last
// position alone, not the whole path.
struct MotionSeen {
  int calls = 0;
  double at[3] = {0, 0, 0};
};

void record_motion(double pos[3], UF_UI_motion_cb_data_p_t, void* data) {
  auto* seen = static_cast<MotionSeen*>(data);
  ++seen->calls;
  // The size is taken from the array member, as pos is a pointer here and its sizeof would be that
  // of a pointer.
  std::memcpy(seen->at, pos, sizeof seen->at);
}

// A click runs the callback once at its own position even without earlier moves. seen is reused
// for the second call on purpose: after Back its count must still be 1.
TEST_F(UiCalls, ScreenPositionRunsTheMotionCallbackAtThePosition) {
  // Each line answers one of the two calls below, in this order.
  script("point 4 5 6\nback\n");
  MotionSeen seen;
  double pos[3] = {0, 0, 0};
  tag_t view = 1;
  int response = 0;
  ASSERT_EQ(UF_UI_specify_screen_position("where", record_motion, &seen, pos, &view, &response), 0);
  EXPECT_EQ(response, UF_UI_POINT_GIVEN);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_DOUBLE_EQ(seen.at[2], 6.0);
  EXPECT_DOUBLE_EQ(pos[0], 4.0);
  ASSERT_EQ(UF_UI_specify_screen_position("where", record_motion, &seen, pos, &view, &response), 0);
  EXPECT_EQ(response, UF_UI_BACK);
  EXPECT_EQ(seen.calls, 1);
}

// Cursor moves before the click: each runs the callback where the cursor
// is, in order; the click gives its own position (and a last preview there).
TEST_F(UiCalls, ScreenPositionFollowsCursorMovesBeforeTheClick) {
  // The count includes the preview at the click: two moves and a point make 3 calls ending at x =
  // 3, while a move followed by Cancel makes 1, at x = 7.
  struct Row {
    const char *what;
    const char *answers;
    int response;
    int calls;
    double last_x;  // the callback's last position
  } rows[] = {
      {"two moves, then the click", "move 1 0 0\nmove 2 0 0\npoint 3 0 0\n", UF_UI_POINT_GIVEN, 3, 3},
      {"a move, then Cancel: the preview saw the move only", "move 7 0 0\ncancel\n", UF_UI_CANCEL, 1, 7},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    // The session is not renewed between rows; each row loads its own answers and judges by its
    // own seen object.
    script(r.answers);
    MotionSeen seen;
    double pos[3] = {0, 0, 0};
    tag_t view = 1;
    int response = 0;
    ASSERT_EQ(UF_UI_specify_screen_position("where", record_motion, &seen, pos, &view, &response), 0);
    EXPECT_EQ(response, r.response);
    EXPECT_EQ(seen.calls, r.calls);
    EXPECT_DOUBLE_EQ(seen.at[0], r.last_x);
  }
}

// Without a callback the move line must still be consumed, or the single call would not reach the
// point line. The result is the click's 2, not the 1 of the move.
TEST_F(UiCalls, ScreenPositionMovesWithoutACallback) {
  script("move 1 1 1\npoint 2 2 2\n");
  double pos[3] = {0, 0, 0};
  tag_t view = 1;
  int response = 0;
  ASSERT_EQ(UF_UI_specify_screen_position("where", nullptr, nullptr, pos, &view, &response), 0);
  EXPECT_EQ(response, UF_UI_POINT_GIVEN);
  EXPECT_DOUBLE_EQ(pos[1], 2.0);
}

// ---- questions and message boxes

struct QuestionCase {
  const char* answers;
  int response;
  // Compared as a part of the failure text, so a row may give just the start of it.
  const char* failure;   // "" when the answer fits
};

// Labels match in either case, and a number works as well. The second button has a label and a
// response but its flag is FALSE, so neither "back" nor 2 is accepted, and the failure lists just
// the buttons on show.
TEST_F(UiCalls, QuestionAnswersByLabelOrNumber) {
  const QuestionCase cases[] = {
      {"button yes\n", 1, ""},   {"button YES\n", 1, ""},
      {"button 3\n", 3, ""},     {"button no\n", 3, ""},
      {"cancel\n", UF_UI_MESSAGE_CLOSED, ""},
      {"button back\n", UF_UI_MESSAGE_CLOSED, "answers.txt:1: the box has no such button (it shows yes | no)"},
      {"button 2\n", UF_UI_MESSAGE_CLOSED, "the box has no such button"},
      {"", UF_UI_MESSAGE_CLOSED, ""},
  };
  for (const QuestionCase& c : cases) {
    kxtest::fresh_session();
    if (*c.answers) script(c.answers);
    UF_UI_message_buttons_t buttons = {TRUE, FALSE, TRUE, "yes", "back", "no", 1, 2, 3};
    char line[] = "continue?";
    char* messages[] = {line};
    // Starts at a value that no row expects, so a call that leaves the response unset is noticed.
    int response = -1;
    ASSERT_EQ(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, messages, 1, FALSE, &buttons, &response), 0);
    EXPECT_EQ(response, c.response) << c.answers;
    EXPECT_TRUE(contains(kx::driver_failure(), c.failure)) << c.answers << ": " << kx::driver_failure();
    // The check above passes for an empty expected text whatever happened, so this one makes sure
    // that such rows had no failure.
    EXPECT_EQ(kx::driver_failure().empty(), !*c.failure) << c.answers;
  }
}

// A message box needs no answer, but takes the next line if that line fits a box. The fourth box
// meets "menu 1", leaves it, and the menu call below still finds it.
TEST_F(UiCalls, MessageBoxesTakeTheirOptionalAnswer) {
  script("message\nmessage 偏置\nok\nmenu 1\n");
  uc1601("first", 1);                          // acknowledged by the first line
  uc1601(gbk("偏置必须大于0!").c_str(), 1);    // by the second, which it shows
  uc1601("third", 1);                          // by the ok (no dialog runs)
  uc1601("fourth", 1);                         // the next answer is the menu's: not taken
  char items[1][UF_UI_MENU_ITEM_BUFSIZE] = {"only"};
  EXPECT_EQ(uc1603("m", 1, items, 1), UF_UI_MENU_ITEM_1);
  EXPECT_EQ(kx::unused_answers(), "");
  EXPECT_EQ(kx::driver_failure(), "");
  // text_of joins all entries of one kind without a separator, hence the run-together text; it
  // also shows that all four boxes were recorded, answered or not.
  EXPECT_EQ(kx::session().transcript.text_of("message"), "first偏置必须大于0!thirdfourth");
}

// Text after "message" is a demand on what the box says. A mismatch fails the run and quotes both
// the box and the answer.
TEST_F(UiCalls, MessageAnswerWithAnotherTextFailsTheRun) {
  script("message other text\n");
  uc1601("the box", 1);
  EXPECT_EQ(kx::driver_failure(), "answers.txt:1: the message box shows \"the box\", not: message other text");
}

// Covers the path of non-ASCII text in both directions: items arrive in code page 936, the UTF-8
// answer 石墨 must match one of them, and each entry is kept as UTF-8.
TEST_F(UiCalls, TranscriptShowsCodePage936TextsAsUtf8) {
  script("menu 石墨\n");
  uc1601(gbk("写默认值错误!").c_str(), 1);
  UF_UI_set_status(gbk("状态: 完成").c_str());
  char items[2][UF_UI_MENU_ITEM_BUFSIZE];
  std::snprintf(items[0], sizeof items[0], "%s", gbk("紫铜").c_str());
  std::snprintf(items[1], sizeof items[1], "%s", gbk("石墨").c_str());
  EXPECT_EQ(uc1603(gbk("材料").c_str(), 1, items, 2), UF_UI_MENU_ITEM_1 + 1);
  const auto& e = kx::session().transcript.entries();
  // An ASSERT, since the lines below index the first four entries: the message, the status, the
  // menu and its answer.
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[0].kind, "message");
  EXPECT_EQ(e[0].text, "写默认值错误!");
  EXPECT_EQ(e[1].text, "状态: 完成");
  // The star marks the default item, here number 1.
  EXPECT_EQ(e[2].text, "材料 [1* 紫铜 | 2 石墨]");
  EXPECT_EQ(e[3].text, "2 石墨");
}

TEST_F(UiCalls, MenuItemsCutAtTheFieldDoNotSplitACharacter) {
  // 19 two-byte characters: the 37-byte field ends inside the 19th.
  std::string long_text;
  for (int i = 0; i < 19; ++i) long_text += gbk("电");
  char items[1][UF_UI_MENU_ITEM_BUFSIZE];
  // The text is 19 * 2 = 38 bytes, so copying one field of 37 stays inside it and leaves half a
  // character at the end.
  std::memcpy(items[0], long_text.data(), UF_UI_MENU_ITEM_BUFSIZE);   // no terminator in the field
  script("ok\n");
  EXPECT_EQ(uc1603("m", 1, items, 1), UF_UI_MENU_ITEM_1);
  std::string eighteen;
  for (int i = 0; i < 18; ++i) eighteen += "电";
  // 18 characters fill 36 bytes and the odd 37th byte is dropped. The line feed in the expected
  // text proves that nothing follows the eighteenth.
  EXPECT_TRUE(contains(transcript(), "[answer] 1 " + eighteen + "\n")) << transcript();
}

// ---- file box

TEST_F(UiCalls, FileBoxGivesTheChosenOrDefaultName) {
  // Quotes are accepted around a name with a blank in it, ok takes the default name passed to the
  // call, and Cancel leaves the name empty.
  struct {
    const char* answers;
    int response;
    const char* name;
  } cases[] = {
      {"file D:\\nc\\a.a\n", UF_UI_DIALOG_OK, "D:\\nc\\a.a"},
      {"file \"D:\\my folder\\b.txt\"\n", UF_UI_DIALOG_OK, "D:\\my folder\\b.txt"},
      {"ok\n", UF_UI_DIALOG_OK, "D:\\start\\a.a"},
      {"cancel\n", UF_UI_DIALOG_CANCEL, ""},
  };
  for (const auto& c : cases) {
    kxtest::fresh_session();
    script(c.answers);
    char name[MAX_FSPEC_SIZE + 1] = "";
    int response = 0;
    ASSERT_EQ(UF_UI_create_filebox("prompt", "title", "", "D:\\start\\a.a", name, &response), 0);
    EXPECT_EQ(response, c.response) << c.answers;
    EXPECT_STREQ(name, c.name) << c.answers;
  }
}

// The name has MAX_FSPEC_SIZE + 1 characters and would need one byte more for its terminator than
// the field has. The call itself still returns 0; the refusal shows as a Cancel, an empty name and
// a driver failure.
TEST_F(UiCalls, FileBoxRefusesANameLongerThanItsField) {
  script("file " + std::string(MAX_FSPEC_SIZE + 1, 'x') + "\n");
  char name[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  ASSERT_EQ(UF_UI_create_filebox("p", "t", "", "", name, &response), 0);
  EXPECT_EQ(response, UF_UI_DIALOG_CANCEL);
  EXPECT_STREQ(name, "");
  EXPECT_TRUE(contains(kx::driver_failure(), "longer than the box takes"));
}

// ---- selections

class Selections : public UiCalls {
 protected:
  void SetUp() override {
    // The base must run first: it starts the new session in which the objects below are created.
    UiCalls::SetUp();
    e1 = uitest::add_body("E1");
    e2 = uitest::add_body("E2");
    // The face belongs to E1, so a pick of TOP tests the mask on an object whose body would be
    // accepted.
    top = uitest::add_face("TOP", e1);
    hidden = uitest::add_body("HIDDEN");
    // HIDDEN and FAR are solid bodies like E1, so each is refused for one reason: this one for its
    // blanking, FAR for its inactive layer 20.
    kx::session().edit(hidden).disp.blank = 1;
    far = uitest::add_body("FAR", 20);
    UF_LAYER_set_status(20, UF_LAYER_INACTIVE_LAYER);
    // Gives E2 an attribute that E1 lacks, so that picks by attribute have a single match.
    UF_ATTR_value_t v;
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char*>("1");
    UF_ATTR_assign(e2, "IS_CLAMP", v);
  }
  tag_t e1 = 0, e2 = 0, top = 0, hidden = 0, far = 0;
};

struct SingleCase {
  const char* answers;
  // Chooses between the two masks of the test: faces when true, solid bodies when false.
  bool face_mask;
  int response;
  const char* picked;    // name of the object returned ("" none)
  const char* refused;   // a refusal the transcript shows ("" none)
};

// A refused pick leaves the question open and the next line is read: TOP is refused under the body
// mask, then E1 is returned. Names match in either case, and of several matches, as with
// type=body, the first one, E1, is taken.
TEST_F(Selections, SinglePickFollowsMaskBlankingAndLayers) {
  const SingleCase cases[] = {
      {"pick name=E1\n", false, UF_UI_OBJECT_SELECTED, "E1", ""},
      {"pick name e2\n", false, UF_UI_OBJECT_SELECTED, "E2", ""},
      {"pick attr=IS_CLAMP\n", false, UF_UI_OBJECT_SELECTED, "E2", ""},
      {"pick attr IS_CLAMP=1\n", false, UF_UI_OBJECT_SELECTED, "E2", ""},
      {"pick name=TOP\npick name=E1\n", false, UF_UI_OBJECT_SELECTED, "E1", "only solid bodies can be selected here"},
      {"pick name=E1\npick name=TOP\n", true, UF_UI_OBJECT_SELECTED, "TOP", "only faces can be selected here"},
      {"pick name=HIDDEN\nback\n", false, UF_UI_BACK, "", "it is blanked"},
      {"pick name=FAR\ncancel\n", false, UF_UI_CANCEL, "", "its layer is not selectable"},
      {"pick type=body\n", false, UF_UI_OBJECT_SELECTED, "E1", ""},
      {"ok\n", false, UF_UI_OK, "", ""},
  };
  for (const SingleCase& c : cases) {
    // The session is kept across the rows, so an earlier refusal would otherwise still be in the
    // transcript and satisfy a later check.
    kx::session().transcript.clear();
    script(c.answers);
    UF_UI_mask_t mask = c.face_mask ? UF_UI_mask_t{UF_face_type, 0, 0}
                                    : UF_UI_mask_t{UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};
    UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0;
    // Starts as a nonzero tag, so the rows without a pick show that the call resets it; a leftover
    // 99 would enter the highlight check below.
    tag_t object = 99;
    double cursor[3];
    tag_t view;
    ASSERT_EQ(UF_UI_select_single("prompt", &options, &response, &object, cursor, &view), 0);
    EXPECT_EQ(response, c.response) << c.answers;
    EXPECT_EQ(uitest::name_of(object), c.picked) << c.answers;
    if (object) {
      EXPECT_EQ(kx::session().get(object).disp.highlight, 1) << "a pick is highlighted";
      // E1 and E2 are picked in several rows; without this the highlight of one row would make the
      // check in the next pass by itself.
      UF_DISP_set_highlight(object, 0);
    }
    EXPECT_TRUE(contains(transcript(), c.refused)) << c.answers << transcript();
    EXPECT_EQ(kx::driver_failure(), "") << c.answers;
    EXPECT_EQ(kx::unused_answers(), "") << c.answers;
  }
}

// The array keeps the order of the picks, not of creation, and holds no object twice: E1, HIDDEN,
// E1 gives E1 alone. A lone ok confirms an empty selection with UF_UI_OK.
TEST_F(Selections, ClassSelectionReturnsEveryAcceptedObjectInPickOrder) {
  const struct {
    // A std::string rather than a literal, because the tags in the second row are known only at
    // run time.
    std::string answers;
    int response;
    std::vector<std::string> names;
  } cases[] = {
      {"pick name=E2; name=E1\n", UF_UI_OK, {"E2", "E1"}},
      {"pick tag " + std::to_string(e1) + " " + std::to_string(e2) + "\n", UF_UI_OK, {"E1", "E2"}},
      {"pick name=E1; name=HIDDEN; name=E1\n", UF_UI_OK, {"E1"}},
      {"ok\n", UF_UI_OK, {}},
      {"back\n", UF_UI_BACK, {}},
      {"cancel\n", UF_UI_CANCEL, {}},
  };
  for (const auto& c : cases) {
    script(c.answers);
    UF_UI_mask_t mask{UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};
    UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0, count = -1;
    tag_t* objects = nullptr;
    ASSERT_EQ(UF_UI_select_by_class("prompt", &options, &response, &count, &objects), 0);
    EXPECT_EQ(response, c.response) << c.answers;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(uitest::name_of(objects[i]));
    EXPECT_EQ(names, c.names) << c.answers;
    for (int i = 0; i < count; ++i) UF_DISP_set_highlight(objects[i], 0);
    // The array belongs to the caller, so it is released in each round, after the tags in it have
    // been used.
    UF_free(objects);
  }
}

TEST_F(Selections, PicksHighlightWithoutModifyingThePart) {
  kx::Part& part = kx::session().require_work_part();
  // Creating the fixture's objects may already have marked the part, so the flag is cleared to see
  // the effect of the pick alone.
  part.modified = false;
  script("pick name=E1\n");
  // With no mask given the selection is unrestricted; the null cursor and view below check that
  // these outputs are optional.
  UF_UI_selection_options_t options = {0, nullptr, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0;
  tag_t object = 0;
  ASSERT_EQ(UF_UI_select_single("p", &options, &response, &object, nullptr, nullptr), 0);
  EXPECT_EQ(kx::session().get(e1).disp.highlight, 1);
  ASSERT_EQ(UF_DISP_set_highlight(e1, 0), 0);
  EXPECT_FALSE(part.modified);
}

// An initialisation callback, run before the dialog takes picks. It replaces the mask with solid
// bodies and turns the status of that call into the success or failure the dialog expects.
int only_bodies(UF_UI_selection_p_t select, void*) {
  UF_UI_mask_t body{UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  return UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &body) == 0 ? UF_UI_SEL_SUCCESS
                                                                                            : UF_UI_SEL_FAILURE;
}

// The mask set by only_bodies refuses TOP, so the second line is read. Its "at" part supplies the
// cursor, and view must change from 5 to NULL_TAG.
TEST_F(Selections, SingleDialogAnswersObjectSelectedWithTheCursor) {
  script("pick name=TOP\npick name=E2 at 1 2 3.5\n");
  int response = 0;
  tag_t object = 0, view = 5;
  double cursor[3] = {0, 0, 0};
  ASSERT_EQ(UF_UI_select_with_single_dialog("m", "select", UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY, only_bodies, nullptr,
                                            &response, &object, cursor, &view),
            0);
  EXPECT_EQ(response, UF_UI_OBJECT_SELECTED);
  EXPECT_EQ(object, e2);
  EXPECT_DOUBLE_EQ(cursor[2], 3.5);
  EXPECT_EQ(view, NULL_TAG);
}

// Sees objects that the mask has let through, so its refusal is reported as the command's own and
// not as one of type.
int reject_top(tag_t object, int[3], void*, UF_UI_selection_p_t) {
  return uitest::name_of(object) == "TOP" ? UF_UI_SEL_REJECT : UF_UI_SEL_ACCEPT;
}

// Reaches the initialisation through the void pointer of user data, so the caller's object must
// outlive the dialog call.
struct InitData {
  tag_t preselect;
};

int init_faces_and_bodies(UF_UI_selection_p_t select, void* user_data) {
  // Both faces and bodies are enabled, so that TOP passes the mask and the filter alone can refuse
  // it.
  UF_UI_mask_t mask[2] = {{UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE}, {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY}};
  if (UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_ENABLE_SPECIFIC, 2, mask) != 0) return UF_UI_SEL_FAILURE;
  auto* data = static_cast<InitData*>(user_data);
  UF_UI_add_to_sel_list(select, 1, &data->preselect, TRUE);
  return UF_UI_set_sel_procs(select, reject_top, nullptr, nullptr) == 0 ? UF_UI_SEL_SUCCESS : UF_UI_SEL_FAILURE;
}

// The list starts with E2 from the initialisation, the unpick empties it, the filter refuses TOP
// and E1 is added, which leaves a count of 1.
TEST_F(Selections, ClassDialogRunsItsInitialisationFilterAndPreselection) {
  script("unpick name=E2\npick name=TOP; name=E1\n");
  InitData data{e2};
  int response = 0, count = 0;
  tag_t* objects = nullptr;
  ASSERT_EQ(UF_UI_select_with_class_dialog("faces", "title", UF_UI_SEL_SCOPE_WORK_PART, init_faces_and_bodies, &data,
                                           &response, &count, &objects),
            0);
  EXPECT_EQ(response, UF_UI_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(objects[0], e1);
  EXPECT_EQ(kx::session().get(e2).disp.highlight, 0) << "unpicked objects are unhighlighted";
  // The refusal names the face by tag and by owning body, as names alone need not be unique.
  EXPECT_TRUE(contains(transcript(), "refused face \"TOP\" (#" + std::to_string(top) + ") of body \"E1\"")) << transcript();
  EXPECT_TRUE(contains(transcript(), "the command refuses it"));
  UF_free(objects);
}

int failing_init(UF_UI_selection_p_t, void*) { return UF_UI_SEL_FAILURE; }

// An initialisation that fails makes the call return UF_err_dialog. The pick line must remain
// unused, which shows that the answers were not read.
TEST_F(Selections, ClassDialogWhoseInitialisationFailsDoesNotOpen) {
  script("pick name=E1\n");
  int response = 0, count = 0;
  tag_t* objects = nullptr;
  EXPECT_EQ(UF_UI_select_with_class_dialog("m", "t", 1, failing_init, nullptr, &response, &count, &objects), UF_err_dialog);
  EXPECT_NE(kx::unused_answers(), "") << "no question was asked";
}

TEST_F(Selections, SelectionHandlesAreRefusedOutsideTheirDialog) {
  UF_UI_selection_p_t stale = nullptr;
  // Captures nothing, so it converts to the plain function pointer that the call takes; the handle
  // is carried out through the user data instead.
  auto keep = [](UF_UI_selection_p_t select, void* out) {
    *static_cast<UF_UI_selection_p_t*>(out) = select;
    return UF_UI_SEL_SUCCESS;
  };
  script("ok\n");
  int response = 0;
  tag_t object = 0;
  ASSERT_EQ(UF_UI_select_with_single_dialog("m", "t", 1, keep, &stale, &response, &object, nullptr, nullptr), 0);
  UF_UI_mask_t mask{UF_solid_type, 0, 0};
  // The dialog has closed, so its handle is no longer valid and must be reported as a bad first
  // parameter.
  EXPECT_EQ(UF_UI_set_sel_mask(stale, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &mask), UF_err_bad_parameter_number_1);
}

TEST_F(Selections, RegisteredQueriesTakePartInPicks) {
  // The registered name becomes a word usable after "pick". The function's result goes through the
  // selection like other picks, and the argument text is ignored here.
  kx::register_pick_query("clamps", [](const std::string&) { return kx::objects_named("E2"); }, "test query");
  script("pick clamps\n");
  UF_UI_selection_options_t options = {0, nullptr, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, count = 0;
  tag_t* objects = nullptr;
  ASSERT_EQ(UF_UI_select_by_class("p", &options, &response, &count, &objects), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(objects[0], e2);
  UF_free(objects);
}

// ---- the driver's failures

struct FailureCase {
  const char* answers;
  // Compared in full, so the wording, the line number and the echoed answer are all fixed by the
  // table.
  const char* failure;
};

TEST_F(Selections, AnswersThatDoNotFitStopTheRunNamingTheLine) {
  const FailureCase cases[] = {
      {"# comment\n\nset REAL_1 3\n",
       "answers.txt:3: the command asks for a selection (prompt), answered by pick, unpick, ok, back, cancel; the "
       "answer is: set REAL_1 3"},
      {"pick name=NOPE\n", "answers.txt:1: no object matches: pick name=NOPE"},
      {"pick colour=3\n", "answers.txt:1: cannot pick: no pick query \"colour\" (see kxrun --help): pick colour=3"},
      {"pick tag 9999\n", "answers.txt:1: cannot pick: no object has the tag 9999: pick tag 9999"},
      {"pick name=TOP\n", "answers.txt: no answer left for a selection (prompt)"},
  };
  for (const FailureCase& c : cases) {
    // Clears the failure of the row before, which would otherwise turn every later answer into
    // Cancel. It also discards the fixture's objects, so the ones the rows need are added again.
    kxtest::fresh_session();
    uitest::add_body("E1");
    uitest::add_face("TOP", uitest::add_body("B"));
    script(c.answers);
    UF_UI_mask_t mask{UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};
    UF_UI_selection_options_t options = {1, &mask, UF_UI_SEL_SCOPE_WORK_PART};
    int response = 0, count = 0;
    tag_t* objects = nullptr;
    ASSERT_EQ(UF_UI_select_by_class("prompt", &options, &response, &count, &objects), 0);
    EXPECT_EQ(response, UF_UI_CANCEL) << c.answers;
    EXPECT_EQ(kx::driver_failure(), c.failure) << c.answers;
    EXPECT_TRUE(contains(transcript(), "[driver] " + std::string(c.failure))) << transcript();
    // After a failure every question is answered Cancel and nothing more is read.
    char items[1][UF_UI_MENU_ITEM_BUFSIZE] = {"x"};
    EXPECT_EQ(uc1603("m", 1, items, 1), UF_UI_CANCEL);
  }
}

// The byte order mark, carriage returns, indentation and trailing blanks must not become part of
// an answer. The indented comment and the blank line are skipped, so the point line answers the
// second call.
TEST_F(UiCalls, AnswersFilesMayStartWithTheUtf8MarkAndEndLinesWithCrLf) {
  script("\xEF\xBB\xBFmenu 2\r\n  # note\r\n\r\n   point 1 2 3  \r\n");
  char items[2][UF_UI_MENU_ITEM_BUFSIZE] = {"a", "b"};
  EXPECT_EQ(uc1603("m", 1, items, 2), UF_UI_MENU_ITEM_1 + 1);
  double p[3] = {0, 0, 0};
  EXPECT_EQ(uc1615("p", p), UF_UI_POINT_GIVEN);
  EXPECT_DOUBLE_EQ(p[2], 3.0);
  EXPECT_EQ(kx::driver_failure(), "");
}

TEST_F(UiCalls, AnswersLeftOverAreNamedByLine) {
  script("menu 1\n# done\nok\npoint 1 2 3\n");
  char items[1][UF_UI_MENU_ITEM_BUFSIZE] = {"x"};
  EXPECT_EQ(uc1603("m", 1, items, 1), UF_UI_MENU_ITEM_1);
  EXPECT_EQ(kx::unused_answers(), "answers.txt:3: answer not used: ok");
}

// Having no answers at all is not a driver failure, unlike a file that runs out; each question is
// cancelled. The two identical texts at the end are joined, one for each question.
TEST_F(UiCalls, WithoutAnswersEveryQuestionIsCancelledAndTheTranscriptSaysSo) {
  UF_UI_selection_options_t options = {0, nullptr, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, count = 0;
  tag_t* objects = nullptr;
  ASSERT_EQ(UF_UI_select_by_class("p", &options, &response, &count, &objects), 0);
  EXPECT_EQ(response, UF_UI_CANCEL);
  double p[3] = {0, 0, 0};
  int mode[2] = {0, 0};
  EXPECT_EQ(uc1616("q", mode, 0, p), UF_UI_CANCEL);
  EXPECT_EQ(kx::driver_failure(), "");
  EXPECT_EQ(kx::session().transcript.text_of("answer"),
            "cancel (no answers file or terminal)cancel (no answers file or terminal)");
}

// ---- display

TEST_F(UiCalls, TemporaryMarksLastUntilTheNextRefresh) {
  double p[3] = {1, 2, 3}, d[3] = {0, 0, 1};
  // Value-initialised so that the fields other than the colour are zero; the colour is then looked
  // up in the recorded mark.
  UF_OBJ_disp_props_t props{};
  props.color = 7;
  ASSERT_EQ(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, p, &props, UF_DISP_CIRCLE), 0);
  ASSERT_EQ(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_ACTIVE_PLUS, gbk("+Z 面").c_str(), p,
                                           UF_DISP_TOPCENTER, &props, 5.0, 1),
            0);
  // No status is checked for this call; its effect is seen in the count of three marks and in the
  // arrow line of the transcript.
  UF_DISP_conehead(-3, p, d, 0);
  ASSERT_EQ(kx::ui::display().marks.size(), 3u);
  EXPECT_EQ(kx::ui::display().marks[0].color, 7);
  EXPECT_TRUE(contains(transcript(), "[display] temporary text \"+Z 面\" at (1, 2, 3)")) << transcript();
  EXPECT_TRUE(contains(transcript(), "[display] arrow at (1, 2, 3) along (0, 0, 1)"));
  // A refresh empties the list and reports how many marks went, so the marks have to be examined
  // before it.
  ASSERT_EQ(UF_DISP_refresh(), 0);
  EXPECT_TRUE(kx::ui::display().marks.empty());
  EXPECT_TRUE(contains(transcript(), "[display] refresh: 3 temporary mark(s) cleared"));
}

TEST_F(UiCalls, GridAndNameDisplayAreKeptAndShownWhenTheyChange) {
  UF_DISP_grid_t grid;
  // The whole struct is asked first and one field changed, so that the set call does not write
  // uninitialised values into the others.
  ASSERT_EQ(UF_DISP_ask_grid_parameters(1, &grid), 0);
  EXPECT_TRUE(grid.show_grid);
  grid.show_grid = FALSE;
  ASSERT_EQ(UF_DISP_set_grid_parameters(1, &grid), 0);
  ASSERT_EQ(UF_DISP_ask_grid_parameters(1, &grid), 0);
  EXPECT_FALSE(grid.show_grid);
  ASSERT_EQ(UF_DISP_set_name_display_status(UF_DISP_NAME_DISPLAY_OFF), 0);
  int status = 1;
  ASSERT_EQ(UF_DISP_ask_name_display_status(&status), 0);
  EXPECT_EQ(status, UF_DISP_NAME_DISPLAY_OFF);
  // The two texts are "grid off" and "object names hidden", joined; the ask calls in between add
  // nothing to the display entries.
  EXPECT_EQ(kx::session().transcript.text_of("display"), "grid offobject names hidden");
}

// Pins the memory layout of the struct, for code that reaches the fields by offset: reordering or
// resizing the members breaks this test even if all named accesses still compile.
TEST_F(UiCalls, DrawingDisplayFieldsSitAtTheirBytePositions) {
  UF_DISP_drawing_display_t s;
  ASSERT_EQ(UF_DISP_ask_drawing_display(&s), 0);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&s);
  EXPECT_EQ(bytes[0], 1);
  int colour = 0;
  // memcpy reads the integer at byte 12 without a cast that would break alignment or aliasing
  // rules.
  std::memcpy(&colour, bytes + 12, 4);
  EXPECT_EQ(colour, 216);
  EXPECT_EQ(bytes[20], 1);
  // Set by name and then checked at byte 20, which ties the field to its position.
  s.show_widths = 0;
  ASSERT_EQ(UF_DISP_set_drawing_display(&s), 0);
  ASSERT_EQ(UF_DISP_ask_drawing_display(&s), 0);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&s)[20], 0);
}

TEST_F(UiCalls, FramedImageWritesABitmapOfTheFrame) {
  kxtest::TempDir dir;
  struct {
    // A size of 0 by 0 stands for the whole window, and a frame that runs past the edge is cut:
    // from x = 1000 the width is what remains of the window, not 500.
    int x, y, w, h, want_w, want_h;
  } cases[] = {{0, 0, 0, 0, UF_DISP_WINDOW_WIDTH, UF_DISP_WINDOW_HEIGHT},
               {100, 50, 200, 100, 200, 100},
               {1000, 700, 500, 500, UF_DISP_WINDOW_WIDTH - 1000, UF_DISP_WINDOW_HEIGHT - 700}};
  for (const auto& c : cases) {
    std::string file = dir.file("pic.bmp");
    int corner[2] = {c.x, c.y};
    ASSERT_EQ(UF_DISP_create_framed_image(file.c_str(), UF_DISP_BMP, UF_DISP_WHITE, corner, c.w, c.h), 0);
    std::string bmp = kxtest::read_file(file);
    // A BMP file starts with a 14-byte file header and a 40-byte info header, 54 bytes in all;
    // width and height are 4-byte integers at offsets 18 and 22.
    ASSERT_GE(bmp.size(), 54u);
    int w = 0, h = 0;
    std::memcpy(&w, bmp.data() + 18, 4);
    std::memcpy(&h, bmp.data() + 22, 4);
    EXPECT_EQ(w, c.want_w);
    EXPECT_EQ(h, c.want_h);
    // Byte 54 is the first one after the headers. The cast matters because a signed char would
    // compare as -1, not 255.
    EXPECT_EQ(static_cast<unsigned char>(bmp[54]), 255) << "white background";
  }
  // Columns run from 0 to the width minus 1, so this corner is the first one outside and the call
  // must fail.
  int outside[2] = {UF_DISP_WINDOW_WIDTH, 0};
  EXPECT_NE(UF_DISP_create_framed_image(dir.file("x.bmp").c_str(), UF_DISP_BMP, UF_DISP_WHITE, outside, 0, 0), 0);
}

}  // namespace
