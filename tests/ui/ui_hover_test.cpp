// Live dialogs: "hover" lets the command's selection filter see an object
// under the cursor without selecting it, and "show" writes what dialog items
// hold now into the transcript.
#include <gtest/gtest.h>

#include <cstring>

#include "ui_test_support.hpp"
#include "uf.h"
#include "uf_styler.h"

namespace {

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// Filled by the two selection callbacks and read by the test after the dialog has closed. It has
// to be a global because the callbacks are installed with a null client pointer.
struct Seen {
  std::vector<std::string> filtered;   // objects the filter saw, with the cursor's x
  int selected = 0;
};
Seen g_seen;

// Accepts whatever reaches it, so a refusal in this test can come only from the mask. Each call
// logs the name and the cursor's x cut to an integer: F2 hovered at 7 0 0 becomes "F2@7".
int filter(tag_t object, int[3], void*, UF_UI_selection_p_t select) {
  tag_t view = NULL_TAG;
  double cursor[3] = {0, 0, 0};
  UF_UI_ask_sel_cursor_pos(select, &view, cursor);
  g_seen.filtered.push_back(uitest::name_of(object) + "@" + std::to_string(static_cast<int>(cursor[0])));
  return UF_UI_SEL_ACCEPT;
}

// Adds up the objects selected; a total still at zero after two hovers shows that hovering never
// got this far.
int selected(int n, tag_p_t, int, tag_p_t, void*, UF_UI_selection_p_t) {
  g_seen.selected += n;
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Faces only, with the filter; the panel's label and text get values.
int constructor(int id, void*, UF_STYLER_item_value_type_p_t) {
  UF_STYLER_item_value_type_t v{};
  v.item_id = UF_STYLER_DIALOG_INDEX;
  v.item_attr = UF_STYLER_SELECTION;
  if (UF_STYLER_ask_value(id, &v) != 0) return UF_UI_CB_CONTINUE_DIALOG;
  UF_UI_mask_t faces{UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
  // The old mask is dropped and faces alone are enabled, so body B is refused before the filter
  // can log it.
  UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces);
  UF_UI_set_sel_procs(v.value.selection, filter, selected, nullptr);
  UF_STYLER_item_value_type_t label{};
  label.item_id = "LABEL_1";
  label.item_attr = UF_STYLER_LABEL;
  label.value.string = const_cast<char*>("X = 1.500");
  UF_STYLER_set_value(id, &label);
  UF_STYLER_item_value_type_t text{};
  text.item_id = "MTXT_2";
  text.item_attr = UF_STYLER_VALUE;
  // The indicator marks the value as one string; its line end later gives two lines in the
  // transcript.
  text.indicator = UF_STYLER_STRING_VALUE;
  text.value.string = const_cast<char*>("first\nsecond");
  UF_STYLER_set_value(id, &text);
  return UF_UI_CB_CONTINUE_DIALOG;
}

TEST(LiveDialog, HoverPreselectsWithoutSelectingAndShowWritesTheItems) {
  kxtest::fresh_session();
  kxtest::TempDir dir;
  // The definition has no selection item, so the hovers go to the dialog's own selection, which
  // the constructor reached through UF_STYLER_DIALOG_INDEX.
  kxtest::write_file(dir.file("live.dlg"), "dialog title=\"live\" buttons=apply,back\nlabel LABEL_1\nstring MTXT_2\n");
  kx::session().config.dialog_dirs = {dir.path};
  tag_t body = uitest::add_body("B");
  uitest::add_face("F1", body);
  uitest::add_face("F2", body);
  g_seen = Seen();
  UF_STYLER_callback_info_t table[] = {{UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor},
                                       {nullptr, 0, nullptr}};
  kx::use_answers_text(
      "hover name=B; name=F2 at 7 0 0\nhover name=F1 at 9 0 0\nshow LABEL_1 MTXT_2\nshow NOPE\nback\n",
      "answers.txt");
  int response = 0;
  // The call returns 0 although an answer fails; that failure is read separately from the driver.
  ASSERT_EQ(UF_STYLER_create_dialog("live.dlg", table, 1, nullptr, &response), 0);
  EXPECT_EQ(g_seen.filtered, (std::vector<std::string>{"F2@7", "F1@9"}))
      << "the body is passed over by the mask, the first face the selection takes is preselected";
  EXPECT_EQ(g_seen.selected, 0) << "hovering selects nothing";
  std::string t = uitest::transcript();
  EXPECT_TRUE(contains(t, "[hover] not preselected: only faces can be selected here")) << t;
  EXPECT_TRUE(contains(t, "[shown] LABEL_1: X = 1.500\n")) << t;
  EXPECT_TRUE(contains(t, "[shown] MTXT_2: first\n[shown] MTXT_2| second\n")) << t;
  EXPECT_TRUE(contains(kx::driver_failure(), "answers.txt:4: the dialog has no item NOPE")) << kx::driver_failure();
}

}  // namespace
