// The sheet output commands' dialog on the frame's runner
// (sheet_output_dialog.h).
#define UF_CALL_SOURCE "sheet_output"

#include "sheet_output_dialog.h"

#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "uf_styler.h"

namespace {

// The running dialog's command record (one dialog runs at a time).
const sheet_output_dialog *s_running = nullptr;
char s_save_fail_text[FRAME_TEXT_BUFSIZE];

int list_button(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  sheet_list_pair_button(s_running->lists, dialog_id, data->item_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The failure text is read as the dialog closes (its key when the
// catalogue lacks it).
int read_save_fail_text(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_copy_text(s_save_fail_text, sizeof s_save_fail_text, "destructor_01:");
  read_lang_text("destructor_01:", s_save_fail_text, s_running->catalogue);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int stay(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

const char *const kListButtons[] = {"ACTION_1", "ACTION_2", "ACTION_3", "ACTION_4", "ACTION_5",
                                    "ACTION_6", "ACTION_7", "ACTION_8", "ACTION_9", "ACTION_10"};
const int kListButtonCount = 10;
const int kItemMax = 64;

}  // namespace

void sheet_output_run_dialog(const sheet_output_dialog *d) {
  // item | reason | step: the list buttons, then the command's own.
  MY_dialog_item items[kItemMax];
  int count = 0;
  for (int i = 0; i < kListButtonCount; ++i) items[count++] = {kListButtons[i], UF_STYLER_ACTIVATE_CB, list_button};
  for (int i = 0; i < d->item_count && count < kItemMax; ++i) items[count++] = d->items[i];
  char path[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path(d->command, 0, path);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = d->command;
  dialog.dialog_file = d->dialog_file;
  dialog.record = d->record;
  dialog.state_file = path;
  dialog.save_fail_text = s_save_fail_text;
  dialog.defaults = d->defaults;
  dialog.prepare = d->prepare;
  dialog.open = d->open;
  dialog.back = stay;
  dialog.close = read_save_fail_text;
  dialog.items = items;
  dialog.item_count = count;
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.flags = MY_DIALOG_NO_APPLY;
  const sheet_output_dialog *before = s_running;
  s_running = d;
  MY_dialog_run(&dialog);
  s_running = before;
}
