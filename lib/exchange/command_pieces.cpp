// The catalogue readers, dialog pieces and object questions the export
// commands share.
#define UF_CALL_SOURCE exchange_call_source()

#include <stdio.h>
#include <string.h>

#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

int MY_export_read_texts(const char *catalogue, char (*texts)[FRAME_TEXT_BUFSIZE], int first, int last) {
  for (int n = first; n <= last; ++n) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", n);
    if (!read_lang_text(key, texts[n - 1], catalogue)) return 0;
  }
  return 1;
}

int MY_export_numbered_start_acceptable(const char *start, char texts[4][FRAME_TEXT_BUFSIZE]) {
  size_t n = strlen(start);
  if (n == 0) return MY_show_message(texts[0]), 0;
  if (start[n - 1] < '0' || start[n - 1] > '9') return MY_show_message(texts[1]), 0;
  if (strchr(start, '.')) return MY_show_message(texts[2]), 0;
  return 1;
}

int MY_export_start_name_fits(const char *start) {
  if (strlen(start) >= EXPORT_START_NAME_BUFSIZE) return MY_show_message("起始名称太长, 最多31个字符!"), 0;
  if (start[0] && !MY_file_name_is_safe(start)) return MY_show_unsafe_name(start), 0;
  return 1;
}

int MY_export_formats_acceptable(int part, int xt, int iges, int step, const char *no_format) {
  static const char kNoXt[] = "本系统不能写 Parasolid 文本文件 (x_t), 请选择 PRT, IGES 或 STEP 格式!";
  if (!part && !xt && !iges && !step) return MY_show_message(no_format), 0;
  if (xt) return MY_show_message(kNoXt), 0;
  return 1;
}

int MY_export_list_name_fits(const char *name) {
  if (strlen(name) >= 400) return MY_show_message("列表文件名太长!"), 0;
  if (!MY_file_name_is_safe(name)) return MY_show_unsafe_name(name), 0;
  return 1;
}

int MY_export_read_ok_texts(const char *catalogue, char texts[4][FRAME_TEXT_BUFSIZE]) {
  static const char *const kKeys[] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "ok_cb_04:"};
  for (int i = 0; i < 4; ++i)
    if (!read_lang_text(kKeys[i], texts[i], catalogue)) return 0;
  return 1;
}

int MY_export_run_dialog(const char *command, const char *dialog_file, MY_dlg_record *record,
                         const export_dialog_steps *steps) {
  char path[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path(command, 0, path);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = command;
  dialog.dialog_file = dialog_file;
  dialog.record = record;
  dialog.state_file = path;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = steps->defaults;
  dialog.open = steps->open;
  dialog.ok = steps->ok;
  dialog.items = steps->items;
  dialog.item_count = steps->item_count;
  dialog.save_when = steps->save_when;
  dialog.flags = MY_DIALOG_OK_NEEDS_RECORD | MY_DIALOG_NO_APPLY;
  // Saved on close, the file takes what the dialog shows; the run goes on
  // with what OK's checks made of it.
  if (steps->save_when == MY_DIALOG_SAVE_ON_CLOSE) dialog.flags |= MY_DIALOG_KEEP_CHECKED_RECORD;
  return MY_dialog_run(&dialog) == 0 && dialog.response == UF_UI_DIALOG_OK;
}

void MY_export_set_dialog_cue(int dialog_id, const char *text) {
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.indicator = UF_STYLER_STRING_VALUE;
  cue.value.string = const_cast<char *>(text);
  UF_CALL(UF_STYLER_set_value(dialog_id, &cue));
}

int MY_object_layer(tag_t object) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0) return 0;
  return props.layer;
}

