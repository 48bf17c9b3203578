// The frame's dialog-item routines on a real dialog: values, texts cut to
// their buffer, option entries, whole-item sensitivity of a button row, and a
// failure reported under the caller's source name.
#include <cstring>
#include <string>
#include <vector>

#include "frame_fixture.hpp"
#include "my_func.h"
#include "ui/driver.hpp"
#include "uf_styler.h"
#include "uf_ui.h"

namespace {

const char* kDialog = R"(dialog title="items" buttons=ok,cancel
real     REAL_1    value=1.5
string   STR_2     value="abcdef"
option   OPTION_3  entries="copper|graphite" value=1
buttons  BLO_4     entries="one|two"
colour   CTOL_5    value=78
)";

const char* const kSource = "call\\items_probe";

struct Seen {
  std::vector<std::string> notes;
};

int sensitivity_of(int id, const char* item) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_SENSITIVITY;
  v.subitem_index = -1;
  UF_STYLER_ask_value(id, &v);
  return v.value.integer;
}

int g_missing_line = 0;

int probe(int id, void* client, UF_STYLER_item_value_type_p_t) {
  auto* seen = static_cast<Seen*>(client);
  char text[4];
  MY_dlg_set_real(kSource, id, "REAL_1", 2.25);
  seen->notes.push_back("real " + std::to_string(MY_dlg_ask_real(kSource, id, "REAL_1")));
  MY_dlg_ask_text(kSource, id, "STR_2", text, sizeof text);
  seen->notes.push_back(std::string("text ") + text);
  const char* const entries[] = {"red copper", "graphite", "tungsten"};
  MY_dlg_set_entries(kSource, id, "OPTION_3", entries, 3);
  char entry[32];
  MY_dlg_entry_text(kSource, id, "OPTION_3", 2, entry, sizeof entry);
  seen->notes.push_back("entries " + std::to_string(MY_dlg_entry_count(kSource, id, "OPTION_3")) + " " + entry);
  MY_dlg_entry_text(kSource, id, "OPTION_3", 7, entry, sizeof entry);
  seen->notes.push_back(std::string("outside '") + entry + "'");
  MY_dlg_set_sensitive(kSource, id, "BLO_4", 0);
  seen->notes.push_back("row sensitive " + std::to_string(sensitivity_of(id, "BLO_4")));
  // Values the items refuse: said, not counted as failures, the items keep theirs.
  const int refused_before = MY_dlg_refused_values();
  MY_dlg_set_int(kSource, id, "OPTION_3", 7);
  MY_dlg_set_int(kSource, id, "CTOL_5", 230);
  seen->notes.push_back("refused " + std::to_string(MY_dlg_refused_values() - refused_before) + " option " +
                        std::to_string(MY_dlg_ask_int(kSource, id, "OPTION_3")) + " colour " +
                        std::to_string(MY_dlg_ask_int(kSource, id, "CTOL_5")));
  g_missing_line = __LINE__ + 1;
  seen->notes.push_back("missing " + std::to_string(MY_dlg_ask_int(kSource, id, "NO_SUCH_9")));
  return UF_UI_CB_CONTINUE_DIALOG;
}

UF_STYLER_callback_info_t kTable[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, probe},
                                      {nullptr, 0, nullptr}};

struct DialogItems : frametest::FrameTest {
  kxtest::TempDir dialogs;
  void SetUp() override {
    FrameTest::SetUp();
    kxtest::write_file(dialogs.file("items.dlg"), kDialog);
    kx::session().config.dialog_dirs = {dialogs.path};
  }
};

TEST_F(DialogItems, ReadAndSetOneItemAtATime) {
  kx::use_answers_text("cancel\n", "answers.txt");
  Seen seen;
  int response = 0;
  const int failed_before = MY_dlg_item_failures();
  ASSERT_EQ(UF_STYLER_create_dialog("items.dlg", kTable, 2, &seen, &response), 0);
  // The read of the unknown item is the one that failed, and it is counted.
  EXPECT_EQ(MY_dlg_item_failures(), failed_before + 1);
  EXPECT_EQ(seen.notes, (std::vector<std::string>{"real 2.250000", "text abc", "entries 3 tungsten", "outside ''",
                                                  "row sensitive 0", "refused 2 option 1 colour 78", "missing 0"}));
  EXPECT_NE(listing().find("OPTION_3 不接受数值 7, 使用它自己的值 1"), std::string::npos) << listing();
  EXPECT_NE(listing().find("CTOL_5 不接受数值 230, 使用它自己的值 78"), std::string::npos) << listing();
  // The unknown item is reported under the caller's source name, at the
  // line of the caller's own call, with the item.
  EXPECT_NE(listing().find("call\\items_probe, line " + std::to_string(g_missing_line) + ":"), std::string::npos)
      << listing();
  EXPECT_NE(listing().find("UF_STYLER_ask_value( dialog_id, NO_SUCH_9 )"), std::string::npos) << listing();
}

}  // namespace
