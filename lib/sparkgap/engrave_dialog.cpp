/* The side and top engraving dialogs: REAL_0 (largest text height),
   TOGGLE_1 (append the counts), TOGGLE_2 (append the gaps). The settings are
   stored by OK only, so Cancel keeps what was stored before. */

#include "dialog_runner.h"
#include "engrave_module.h"
#include "my_func.h"
#include "sinker_crown_engrave_dlg_items.h"
#include "sinker_flank_engrave_dlg_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define ENGRAVE_STATE_WRITE_FAILED "写默认值错误!"

static int kind_of_dialog(const MY_dialog *dialog) { return *(const int *)dialog->user; }

/* The settings of the open dialog and their table (spark_state.cpp) are
   held in the engraving run's record. */

/* Before the items are filled: the table over the settings and the stored
   settings (or their defaults) of this kind of engraving. */
static int load_engrave_settings(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int kind = kind_of_dialog(dialog);
  engrave_dialog_state *st = engrave_run_dialog_state();
  engrave_settings_record(&st->settings, &st->record);
  st->record.source = kind == ENGRAVE_TOP ? "sinker_crown_engrave_call\\sinker_crown_engrave_call"
                                        : "sinker_flank_engrave_call\\sinker_flank_engrave_call";
  engrave_settings_read_file(engrave_state_path(kind), &st->settings);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK: a height above 0 is stored and engraved with, then the dialog closes. */
static int engrave_on_ok(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int kind = kind_of_dialog(dialog);
  engrave_dialog_state *st = engrave_run_dialog_state();
  if (st->settings.max_work_height <= 0.0) {
    MY_show_message("最大字体必需大于0!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  MY_dlg_record_write_file(engrave_state_path(kind), &st->record, ENGRAVE_STATE_WRITE_FAILED);
  engrave_settings run = st->settings;
  engrave_run(kind, &run);
  return UF_UI_CB_EXIT_DIALOG;
}

int engrave_open_dialog(int kind) {
  int dialog_kind = kind == ENGRAVE_TOP ? ENGRAVE_TOP : ENGRAVE_SIDE;
  const char *file = kind == ENGRAVE_TOP ? "sinker_crown_engrave_dlg.dlg" : "sinker_flank_engrave_dlg.dlg";
  /* No state file for the runner: the settings file is this module's
     (read by the prepare step, written by OK alone). */
  MY_dialog dialog;
  MY_dialog_init(&dialog, "engrave_dialog", file, &engrave_run_dialog_state()->record, NULL, NULL);
  dialog.prepare = load_engrave_settings;
  dialog.ok = engrave_on_ok;
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  dialog.flags = MY_DIALOG_NO_APPLY;
  dialog.user = &dialog_kind;
  if (MY_dialog_run(&dialog) != 0) return 0;
  return dialog.response;
}
