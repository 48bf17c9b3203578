// The dialog runner: the record goes from its file (checked) into the dialog
// and back, the command's steps see what the dialog shows, nothing is saved
// from a dialog that was never filled or, for a dialog that stores on OK,
// from one that was cancelled; item steps run once per callback.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_runner.h"
#include "frame_fixture.hpp"
#include "ui/driver.hpp"
#include "uf_ui.h"

#include <sys/resource.h>

namespace {

struct Probe {
  int colour;     // CTOL_1: 1..216, else 78
  int flag;       // TOGGLE_2
  double margin;  // REAL_3: 0..100, else 1.0
};
static_assert(sizeof(Probe) == 16, "16-byte record");

// item | record, member | range | fallback | flags
const MY_dlg_field kFields[] = {
    MY_INT_FIELD("CTOL_1", Probe, colour, 1, 216, 78, 0),
    MY_TOGGLE_FIELD("TOGGLE_2", Probe, flag, 0, 0),
    MY_REAL_FIELD("REAL_3", Probe, margin, 0.0, 100.0, 1.0, 0),
};

const char* kDialog = R"(dialog title="runner" buttons=ok,apply,cancel
colour   CTOL_1    value=5
toggle   TOGGLE_2  value=0
real     REAL_3    value=0.5
)";

// What the steps saw, for the checks.
struct Seen {
  std::vector<std::string> steps;
  double margin_at_ok = -1;
  int toggles = 0;
};

Probe g_probe;
MY_dlg_record g_record = {"call\\runner_probe", kFields, 3, &g_probe, sizeof g_probe, 0};

Seen* seen(MY_dialog* d) { return static_cast<Seen*>(d->user); }

void defaults(MY_dialog* d) {
  seen(d)->steps.push_back("defaults");
  g_probe = {40, 1, 7.5};
}
int open_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("open");
  return UF_UI_CB_CONTINUE_DIALOG;
}
int ok_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("ok");
  seen(d)->margin_at_ok = g_probe.margin;
  return UF_UI_CB_EXIT_DIALOG;
}
int cancel_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("cancel");
  return UF_UI_CB_EXIT_DIALOG;
}
int toggle_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t data) {
  seen(d)->steps.push_back(std::string("toggle ") + data->item_id);
  ++seen(d)->toggles;
  return UF_UI_CB_CONTINUE_DIALOG;
}

// item | reason | step: the second row repeats the first and must not run.
const MY_dialog_item kItems[] = {
    {"TOGGLE_2", UF_STYLER_VALUE_CHANGED_CB, toggle_step},
    {"TOGGLE_2", UF_STYLER_VALUE_CHANGED_CB, toggle_step},
};

const char* kTextKeys[] = {"create_box_01:"};
char g_texts[1][FRAME_TEXT_BUFSIZE];

struct DialogRunner : frametest::FrameTest {
  kxtest::TempDir dialogs;
  Seen what;
  MY_lang_block texts = {nullptr, kTextKeys, 1, g_texts, 0};
  MY_dialog dialog;
  std::string catalogue_path;

  void SetUp() override {
    FrameTest::SetUp();
    kxtest::write_file(dialogs.file("runner.dlg"), kDialog);
    kx::session().config.dialog_dirs = {dialogs.path};
    std::memset(&g_probe, 0, sizeof g_probe);
    g_record.filled = 0;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.source = "runner_probe";
    dialog.dialog_file = "runner.dlg";
    dialog.record = &g_record;
    dialog.state_file = "D:\\kx_conf\\temp\\runner.dat";
    dialog.save_fail_text = "write failed";
    dialog.defaults = defaults;
    dialog.open = open_step;
    dialog.ok = ok_step;
    dialog.items = kItems;
    dialog.item_count = 2;
    dialog.user = &what;
  }
  void run(const std::string& answers) {
    kx::use_answers_text(answers, "answers.txt");
    ASSERT_EQ(MY_dialog_run(&dialog), 0);
  }
  std::string state() const { return kxtest::read_file(conf_file("temp/runner.dat")); }
  // The dialog's texts come from a catalogue that is not there: it is never
  // filled, and stays open when its texts are missing.
  void use_missing_texts() {
    catalogue_path = "D:\\kx_conf\\lang\\no_such_catalogue.txt";
    texts.catalogue = catalogue_path.c_str();
    dialog.texts = &texts;
    dialog.missing_texts_answer = UF_UI_CB_CONTINUE_DIALOG;
  }
  void store(const Probe& p) {
    Probe copy = p;
    MY_dlg_record rec = g_record;
    rec.data = &copy;
    std::string bytes(sizeof copy, '\0');
    MY_dlg_record_encode(&rec, reinterpret_cast<unsigned char*>(&bytes[0]));
    kxtest::write_file(conf_file("temp/runner.dat"), bytes);
  }
  Probe stored() const {
    Probe p;
    const std::string b = state();
    EXPECT_EQ(b.size(), sizeof p);
    MY_dlg_record rec = g_record;
    rec.data = &p;
    MY_dlg_record_decode(&rec, reinterpret_cast<const unsigned char*>(b.data()));
    return p;
  }
};

TEST_F(DialogRunner, TheStoredRecordIsCheckedShownReadBackAndSavedOnClose) {
  store({999, 1, 2.5});  // a colour no dialog can hold: the row's fallback
  run("set REAL_3 4.5\nok\n");
  EXPECT_EQ(what.steps, (std::vector<std::string>{"open", "ok"})) << "no defaults when the file is whole";
  EXPECT_EQ(what.margin_at_ok, 4.5) << "OK sees what the dialog shows";
  EXPECT_EQ(dialog.response, UF_UI_DIALOG_OK);
  const Probe p = stored();
  EXPECT_EQ(p.colour, 78);
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.margin, 4.5);
}

TEST_F(DialogRunner, StepsThatAskTheirOwnItemsLeaveTheRecordAsOpenedUntilTheSave) {
  struct Row {
    int flags;
    double margin_at_ok;  // what OK's step finds in the record
  };
  for (const Row& row : {Row{0, 9}, Row{MY_DIALOG_STEPS_READ_ITEMS, 2.5}}) {
    dialog.flags = row.flags;
    store({36, 0, 2.5});
    run("set REAL_3 9\nok\n");
    EXPECT_EQ(what.margin_at_ok, row.margin_at_ok) << "flags " << row.flags;
    EXPECT_EQ(stored().margin, 9) << "the file takes what the dialog shows on close, flags " << row.flags;
  }
}

TEST_F(DialogRunner, WithoutAStoredRecordTheDefaultsStepFillsIt) {
  run("ok\n");
  EXPECT_EQ(what.steps, (std::vector<std::string>{"defaults", "open", "ok"}));
  EXPECT_EQ(stored().margin, 7.5);
}

// A file too short for the record, or none: the zero defaults step clears
// what an earlier dialog left in the record; a whole file is read as it is.
TEST_F(DialogRunner, TheZeroDefaultsStepClearsTheRecordOnlyWithoutAWholeFile) {
  store({36, 1, 2.5});
  const std::string whole = state();
  struct Case {
    const char* what;
    const std::string* file;  // nullptr: no file
    double margin_shown;
    int flag_shown;
  };
  const std::string short_file = whole.substr(0, 5);
  for (const Case& c : {Case{"no file", nullptr, 0.0, 0}, Case{"short file", &short_file, 0.0, 0},
                        Case{"whole file", &whole, 2.5, 1}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(conf_file("temp/runner.dat"));
    if (c.file) kxtest::write_file(conf_file("temp/runner.dat"), *c.file);
    g_probe = {40, 1, 7.5};  // left by an earlier dialog
    g_record.filled = 0;
    dialog.defaults = MY_dialog_zero_record;
    dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
    run("ok\n");
    EXPECT_EQ(what.margin_at_ok, c.margin_shown);
    EXPECT_EQ(g_probe.flag, c.flag_shown);
  }
}

TEST_F(DialogRunner, ADialogStoredOnOkKeepsItsFileWhenCancelled) {
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.cancel = cancel_step;
  store({36, 0, 2.5});
  const std::string before = state();
  run("set REAL_3 9\ncancel\n");
  EXPECT_EQ(state(), before);
  EXPECT_EQ(what.steps.back(), "cancel");
  EXPECT_EQ(dialog.response, UF_UI_DIALOG_CANCEL);
  run("set REAL_3 9\nok\n");
  EXPECT_EQ(stored().margin, 9.0);
}

TEST_F(DialogRunner, ARecordTheCommandStoresIsReadButNeverWrittenByTheRunner) {
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  dialog.cancel = cancel_step;
  store({36, 0, 2.5});
  const std::string before = state();
  for (const char* answers : {"set REAL_3 9\nok\n", "set REAL_3 9\ncancel\n"}) {
    what.steps.clear();
    run(answers);
    EXPECT_EQ(state(), before) << answers;
  }
  EXPECT_EQ(what.steps.front(), "open") << "the stored record was read, not defaulted";
  EXPECT_EQ(what.margin_at_ok, 9.0) << "OK still sees the dialog's values";
}

TEST_F(DialogRunner, ADialogWhoseTextsCannotBeReadIsNeverFilledNorSaved) {
  use_missing_texts();
  store({36, 0, 2.5});
  const std::string before = state();
  run("set REAL_3 9\nok\n");
  EXPECT_EQ(state(), before) << "the dialog file's own values must not replace the remembered ones";
  EXPECT_TRUE(what.steps.empty()) << "neither open nor OK runs on an unfilled dialog";
}

TEST_F(DialogRunner, AnItemStepRunsOncePerCallback) {
  run("set TOGGLE_2 on\nok\n");
  EXPECT_EQ(what.toggles, 1);
  EXPECT_EQ(what.steps, (std::vector<std::string>{"defaults", "open", "toggle TOGGLE_2", "ok"}));
}

// OK that refuses margins above 50, and one that keeps the flag out of the
// values the run goes on with (as an export's check changes a value it
// cannot use).
int refusing_ok_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("ok");
  return g_probe.margin > 50 ? UF_UI_CB_CONTINUE_DIALOG : UF_UI_CB_EXIT_DIALOG;
}
int flag_dropping_ok_step(int, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("ok");
  g_probe.flag = 0;
  return UF_UI_CB_EXIT_DIALOG;
}

TEST_F(DialogRunner, ADialogStoredOnAcceptedOkKeepsItsFileWhenOkRefuses) {
  dialog.save_when = MY_DIALOG_SAVE_ON_ACCEPTED_OK;
  dialog.ok = refusing_ok_step;
  store({36, 0, 2.5});
  const std::string before = state();
  run("set REAL_3 60\nok\ncancel\n");
  EXPECT_EQ(state(), before) << "a refused OK writes nothing";
  EXPECT_EQ(dialog.response, UF_UI_DIALOG_CANCEL);
  run("set REAL_3 60\nok\nset REAL_3 9\nok\n");
  EXPECT_EQ(stored().margin, 9.0) << "the accepted OK writes what it accepted";
  EXPECT_EQ(dialog.response, UF_UI_DIALOG_OK);
}

TEST_F(DialogRunner, TheRecordKeepsWhatOkMadeOfItOnlyWhenAsked) {
  struct Row {
    int flags;
    int flag_after_run;  // what the command runs with
  };
  for (const Row& row : {Row{0, 1}, Row{MY_DIALOG_KEEP_CHECKED_RECORD, 0}}) {
    dialog.flags = row.flags;
    dialog.ok = flag_dropping_ok_step;
    run("set TOGGLE_2 on\nok\n");
    EXPECT_EQ(g_probe.flag, row.flag_after_run) << "flags " << row.flags;
    EXPECT_EQ(stored().flag, 1) << "the file takes what the dialog shows, flags " << row.flags;
  }
}

TEST_F(DialogRunner, OkOnADialogThatCannotBeReadStaysOpenOnlyWhenAsked) {
  use_missing_texts();
  struct Row {
    int flags;
    int response;
  };
  for (const Row& row : {Row{0, UF_UI_DIALOG_OK}, Row{MY_DIALOG_OK_NEEDS_RECORD, UF_UI_DIALOG_CANCEL}}) {
    dialog.flags = row.flags;
    run("ok\ncancel\n");
    EXPECT_EQ(dialog.response, row.response) << "flags " << row.flags;
  }
}

TEST_F(DialogRunner, ADialogWithoutApplyGetsNoApplyStep) {
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.cancel = cancel_step;
  store({36, 0, 2.5});
  const std::string before = state();
  dialog.flags = MY_DIALOG_NO_APPLY;
  run("set REAL_3 9\napply\ncancel\n");
  EXPECT_EQ(state(), before) << "Apply did not read nor save the record";
  dialog.flags = 0;
  run("set REAL_3 9\napply\ncancel\n");
  EXPECT_EQ(stored().margin, 9.0) << "with an Apply step the record is saved on Apply";
}

// The prepare step comes before the record is put into the dialog: what it
// sets on an item of the record gives way to the record.
int prepare_step(int dialog_id, MY_dialog* d, UF_STYLER_item_value_type_p_t) {
  seen(d)->steps.push_back("prepare");
  MY_dlg_set_real("runner_probe", dialog_id, "REAL_3", 99.0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

TEST_F(DialogRunner, ThePrepareStepRunsBeforeTheRecordIsShown) {
  dialog.prepare = prepare_step;
  store({36, 0, 2.5});
  run("ok\n");
  EXPECT_EQ(what.steps, (std::vector<std::string>{"prepare", "open", "ok"}));
  EXPECT_EQ(what.margin_at_ok, 2.5);
}

TEST_F(DialogRunner, ADialogThatCannotOpenSaysSoAndRunsNothing) {
  dialog.dialog_file = "no_such.dlg";
  kx::use_answers_text("", "answers.txt");
  EXPECT_NE(MY_dialog_run(&dialog), 0);
  EXPECT_TRUE(what.steps.empty());
}

}  // namespace

// A save on close that the file system cuts short (an 8-byte file size
// limit for a 16-byte record) tears nothing: the record remembered before
// stays whole, with or without the flag that would drop a torn file.
TEST_F(DialogRunner, ASaveOnCloseCutShortKeepsTheRecordBefore) {
  struct Case {
    int flags;
    bool file_left;
  };
  for (const Case& c : {Case{MY_DIALOG_DROP_TORN_SAVE, true}, Case{0, true}}) {
    SCOPED_TRACE(c.flags);
    store({36, 0, 2.5});
    dialog.flags = c.flags;
    g_record.filled = 0;
    what = Seen{};
    kx::use_answers_text("ok\n", "answers.txt");
    void (*kept_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit kept{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
    rlimit small = kept;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code = MY_dialog_run(&dialog);
    setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, kept_handler);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(messages().back(), "write failed");
    const bool left = std::filesystem::exists(conf_file("temp/runner.dat"));
    EXPECT_EQ(left, c.file_left);
    if (left) {
      EXPECT_EQ(state().size(), 16u) << "the record as it was before";
    }
  }
}
