// The dialog runner: one set of UIStyler callbacks that serves every
// command's dialog. The command's MY_dialog record travels as the callbacks'
// client data; each callback brackets the command's step with UF_initialize
// and UF_terminate and moves the remembered record as its table says.
#include "dialog_runner.h"

#include <cstring>
#include <vector>

#include "kx_win.h"
#include "uf.h"
#include "uf_ui.h"

namespace {

MY_dialog *dialog_of(void *client_data) { return static_cast<MY_dialog *>(client_data); }

int run_step(MY_dialog_step step, int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data,
             int no_step_answer) {
  return step != nullptr ? step(dialog_id, dialog, data) : no_step_answer;
}

// The record as the dialog shows it; 0 when the dialog was never filled
// (its open stopped early), so nothing is built from the file's start values.
bool read_record(int dialog_id, MY_dialog *dialog) {
  return dialog->record == nullptr || MY_dlg_record_from_dialog(dialog_id, dialog->record);
}

// Apply and OK of a dialog whose steps ask their own items.
bool steps_read_items(const MY_dialog *dialog) { return (dialog->flags & MY_DIALOG_STEPS_READ_ITEMS) != 0; }

void save_record(MY_dialog *dialog) {
  if (dialog->record == nullptr || dialog->state_file == nullptr || !dialog->record->filled) return;
  MY_dlg_record_write_file(dialog->state_file, dialog->record, dialog->save_fail_text);
}

// UF_initialize for a callback; false when it failed: the session is not
// there for the step, so the callback runs nothing (and terminates nothing).
bool begin_callback() { return UF_initialize() == 0; }

int on_open(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  if (dialog->record != nullptr) MY_dlg_record_forget(dialog->record);
  if (!begin_callback()) return UF_UI_CB_CONTINUE_DIALOG;
  int answer = dialog->missing_texts_answer;
  if (dialog->texts == nullptr || MY_lang_block_read(dialog->texts)) {
    run_step(dialog->prepare, dialog_id, dialog, data, UF_UI_CB_CONTINUE_DIALOG);
    MY_dialog_fill(dialog_id, dialog);
    answer = run_step(dialog->open, dialog_id, dialog, data, UF_UI_CB_CONTINUE_DIALOG);
  }
  UF_terminate();
  return answer;
}

bool saves_after(const MY_dialog *dialog, bool is_ok, int answer) {
  if (dialog->save_when == MY_DIALOG_SAVE_ON_OK) return true;
  return dialog->save_when == MY_DIALOG_SAVE_ON_ACCEPTED_OK && is_ok && answer == UF_UI_CB_EXIT_DIALOG;
}

// Apply and OK read the dialog into the record first (unless the steps ask
// their own items); the step then sees what the user sees.
int on_confirm(int dialog_id, MY_dialog *dialog, MY_dialog_step step, UF_STYLER_item_value_type_p_t data,
               int no_step_answer, bool is_ok) {
  if (!begin_callback()) return UF_UI_CB_CONTINUE_DIALOG;
  int answer = no_step_answer;
  if (steps_read_items(dialog) || read_record(dialog_id, dialog)) {
    answer = run_step(step, dialog_id, dialog, data, no_step_answer);
    if (saves_after(dialog, is_ok, answer)) save_record(dialog);
  } else if (dialog->flags & MY_DIALOG_OK_NEEDS_RECORD) {
    answer = UF_UI_CB_CONTINUE_DIALOG;
  }
  UF_terminate();
  return answer;
}

int on_ok(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  return on_confirm(dialog_id, dialog, dialog->ok, data, UF_UI_CB_EXIT_DIALOG, true);
}

int on_apply(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  return on_confirm(dialog_id, dialog, dialog->apply, data, UF_UI_CB_CONTINUE_DIALOG, false);
}

int on_leave(int dialog_id, MY_dialog *dialog, MY_dialog_step step, UF_STYLER_item_value_type_p_t data) {
  if (!begin_callback()) return UF_UI_CB_CONTINUE_DIALOG;
  int answer = run_step(step, dialog_id, dialog, data, UF_UI_CB_EXIT_DIALOG);
  UF_terminate();
  return answer;
}

int on_back(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  return on_leave(dialog_id, dialog, dialog->back, data);
}

int on_cancel(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  return on_leave(dialog_id, dialog, dialog->cancel, data);
}

bool saves_on_close(const MY_dialog *dialog) {
  return dialog->save_when == MY_DIALOG_SAVE_ON_CLOSE && dialog->record != nullptr && dialog->state_file != nullptr;
}

// The state file after a failed write, removed when it is no longer a whole
// record (read into a scratch copy: the record keeps what the dialog showed).
void drop_torn_file(const MY_dialog *dialog) {
  std::vector<char> scratch(dialog->record->size);
  MY_dlg_record probe = *dialog->record;
  probe.data = scratch.data();
  if (!MY_dlg_record_read_file(dialog->state_file, &probe)) kx_remove(dialog->state_file);
}

// The file takes what the dialog shows; with MY_DIALOG_KEEP_CHECKED_RECORD
// the record goes back to what OK's step made of it.
void save_on_close(int dialog_id, MY_dialog *dialog) {
  MY_dlg_record *record = dialog->record;
  const char *bytes = static_cast<const char *>(record->data);
  std::vector<char> checked(bytes, bytes + record->size);
  const bool read = MY_dlg_record_from_dialog(dialog_id, record);
  const bool written = read && MY_dlg_record_write_file(dialog->state_file, record, dialog->save_fail_text);
  record->filled = 0;
  if (read && !written && (dialog->flags & MY_DIALOG_DROP_TORN_SAVE)) drop_torn_file(dialog);
  if (dialog->flags & MY_DIALOG_KEEP_CHECKED_RECORD) std::memcpy(record->data, checked.data(), checked.size());
}

int on_close(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  if (!begin_callback()) return UF_UI_CB_CONTINUE_DIALOG;
  run_step(dialog->close, dialog_id, dialog, data, UF_UI_CB_CONTINUE_DIALOG);
  if (saves_on_close(dialog)) save_on_close(dialog_id, dialog);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_item(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  MY_dialog *dialog = dialog_of(client_data);
  int answer = UF_UI_CB_CONTINUE_DIALOG;
  if (!begin_callback()) return answer;
  for (int i = 0; i < dialog->item_count; ++i) {
    const MY_dialog_item &row = dialog->items[i];
    if (row.reason != data->reason || std::strcmp(row.item, data->item_id) != 0) continue;
    answer = run_step(row.step, dialog_id, dialog, data, UF_UI_CB_CONTINUE_DIALOG);
    break;
  }
  UF_terminate();
  return answer;
}

}  // namespace

void MY_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file, MY_dlg_record *record,
                    const char *state_file, const char *save_fail_text) {
  std::memset(dialog, 0, sizeof *dialog);
  dialog->source = source;
  dialog->dialog_file = dialog_file;
  dialog->record = record;
  dialog->state_file = state_file;
  dialog->save_fail_text = save_fail_text;
}

void MY_dialog_zero_record(MY_dialog *dialog) {
  if (dialog->record != nullptr && dialog->record->data != nullptr)
    std::memset(dialog->record->data, 0, dialog->record->size);
}

void MY_dialog_fill(int dialog_id, MY_dialog *dialog) {
  if (dialog->record == nullptr) return;
  int whole = dialog->state_file != nullptr && MY_dlg_record_read_file(dialog->state_file, dialog->record);
  if (!whole && dialog->defaults != nullptr) dialog->defaults(dialog);
  MY_dlg_record_to_dialog(dialog_id, dialog->record);
}

int MY_dialog_run(MY_dialog *dialog) {
  // item | reason | trampoline; Back and Cancel only where the command has a
  // step, so the host's own closing stays as it is elsewhere; the
  // destructor only where it runs a step or saves.
  std::vector<UF_STYLER_callback_info_t> table = {
      {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, on_open},
      {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_ok},
  };
  if (dialog->close != nullptr || saves_on_close(dialog))
    table.push_back({UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, on_close});
  if (!(dialog->flags & MY_DIALOG_NO_APPLY)) table.push_back({UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, on_apply});
  if (dialog->back != nullptr) table.push_back({UF_STYLER_DIALOG_INDEX, UF_STYLER_BACK_CB, on_back});
  if (dialog->cancel != nullptr) table.push_back({UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_cancel});
  // One trampoline per item and reason: it runs the first matching row.
  for (int i = 0; i < dialog->item_count; ++i) {
    const MY_dialog_item &row = dialog->items[i];
    bool known = false;
    for (int k = 0; k < i && !known; ++k)
      known = dialog->items[k].reason == row.reason && std::strcmp(dialog->items[k].item, row.item) == 0;
    if (!known) table.push_back({row.item, row.reason, on_item});
  }
  table.push_back({nullptr, 0, nullptr});
  dialog->response = 0;
  int code = UF_STYLER_create_dialog(dialog->dialog_file, table.data(), static_cast<int>(table.size() - 1), dialog,
                                     &dialog->response);
  show_fail_status(code);
  return code;
}
