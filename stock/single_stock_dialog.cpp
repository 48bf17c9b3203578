/* The single-electrode blank list's dialog: defaults, open, OK and the item
   callbacks, and the dialog run. */
#define UF_CALL_SOURCE KX_EDITION_SOURCE
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "blanklib.h"
#include "call_report.h"
#include "catalog_stock_height_loose_dlg_items.h"
#include "catalog_stock_length_loose_dlg_items.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "exchange.h"
#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_library.h"
#include "single_stock_books.h"
#include "spark_stock_bill_dlg_items.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "single_stock_bill_parts.h"

namespace single_stock {

/* ---- Dialog ---------------------------------------------------------------- */

static single_kl_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, NULL, 0, &s_state, sizeof s_state, 0};

static const char *const kDialogKeys[] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:",
                                          "SINGLE_KL_action_sel_excel_file_01:",
                                          "SINGLE_KL_action_sel_excel_file_02:"};
static char s_dialog_texts[5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {CATALOGUE, kDialogKeys, 5, s_dialog_texts, 0};

static double s_stock[3]; /* kl_x_stock:, kl_y_stock:, kl_z_stock: */

/* An item every edition's dialog has: the ids are the same in the three
   dialog files, so the read edition's constant names it in all. */
#define COMMON_ITEM(id) READ(id)

static void single_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  MY_copy_text(s_state.font_name, sizeof s_state.font_name, DEFAULT_FONT);
  for (int i = 0; i < 3; ++i) s_state.allowance[i] = s_stock[i];
  s_state.same_name_once = 1;
  s_state.dist_boxes = 1;
  s_state.blank_book = 1;
  s_state.clamp_extra = 0.5;
  s_state.round_diam_add = 1.0;
  s_state.round_len_add = 20.0;
}

/* The workbook path: the dialog's, its extension that of the default blank
   workbook (".xls" when that has none). */
static void workbook_with_default_extension(const char *typed, char *out, size_t size) {
  char stem[MAX_FSPEC_SIZE + 1];
  MY_copy_text(stem, sizeof stem, typed);
  char *dot = strrchr(stem, '.');
  char *slash = strrchr(stem, '\\');
  if (dot && (!slash || dot > slash)) *dot = '\0';
  const char *ext = strrchr(list_run_state()->default_book, '.');
  char joined[2 * MAX_FSPEC_SIZE + 8];
  snprintf(joined, sizeof joined, "%s%s", stem, ext ? ext : ".xls");
  MY_copy_text(out, size, joined);
}

static void book_items_sensitive(int dialog_id, int on) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), on);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(ACTION_19), on);
}

static int open_single_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[FRAME_TEXT_BUFSIZE];
  if (fill_dlg_mold_no(CONFIG_FILE, s_state.mould_no, text, sizeof text))
    MY_copy_text(s_state.mould_no, sizeof s_state.mould_no, text);
  if (fill_dlg_part_no(CONFIG_FILE, s_state.part_no, text, sizeof text))
    MY_copy_text(s_state.part_no, sizeof s_state.part_no, text);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(STR_2), s_state.mould_no);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(STR_3), s_state.part_no);
  char folder[MAX_FSPEC_SIZE + 1] = "", name[MAX_FSPEC_SIZE + 1] = "", path[3 * MAX_FSPEC_SIZE];
  MY_ask_display_part_dir(folder);
  MY_ask_display_part_short_name(name);
  const char *ext = strrchr(list_run_state()->default_book, '.');
  snprintf(path, sizeof path, "%s%s%s", folder, name, ext ? ext : ".xls");
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), path);
  book_items_sensitive(dialog_id, s_state.blank_book || s_state.erp_book);
  if (kEdition->read_edition) {
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, READ(TOGGLE_27), 0);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(TOGGLE_30), s_state.clamp_size);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(REAL_30), s_state.clamp_size);
  }
  fill_dlg_from_part_attrs(dialog_id, UF_CALL_SOURCE, COMMON_ITEM(STR_1), COMMON_ITEM(STR_2), COMMON_ITEM(STR_3));
  blank_set_font_option_menu(dialog_id, UF_CALL_SOURCE, kEdition->font_item, s_state.font_name, CATALOGUE, &list_run_state()->fonts);
  UF_UI_set_prompt("设定备料单的余量、取整和输出, 按确定选择电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_single_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  for (int i = 0; i < 3; ++i)
    if (s_state.allowance[i] < 0) {
      MY_show_message(s_dialog_texts[i]);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  run_settings *rs = &list_run_state()->settings;
  rs->dialog = s_state;
  char typed[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), typed, sizeof typed);
  workbook_with_default_extension(typed, rs->book_path, sizeof rs->book_path);
  rs->font_entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kEdition->font_item);
  rs->font = rs->font_entry >= 1 && rs->font_entry <= list_run_state()->fonts.count ? list_run_state()->fonts.font[rs->font_entry - 1] : 0;
  set_drf_text_font(rs->font_entry >= 1 && rs->font_entry <= list_run_state()->fonts.count ? rs->font_entry : 0, rs->font);
  rs->confirmed = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int cancel_single_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  list_run_state()->settings.cancelled = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* The font menu's choice is stored by its shown name. */
static int close_single_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!s_record.filled) return UF_UI_CB_CONTINUE_DIALOG;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kEdition->font_item);
  if (entry >= 1 && entry <= list_run_state()->fonts.count)
    MY_copy_text(s_state.font_name, sizeof s_state.font_name, list_run_state()->fonts.shown[entry - 1]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int toggle_excel_output_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int on = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(TOGGLE_8)) ||
           MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(TOGGLE_21));
  book_items_sensitive(dialog_id, on);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int select_excel_file_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char filter[MAX_FSPEC_SIZE + 1] = "", chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), filter, sizeof filter);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(s_dialog_texts[3], s_dialog_texts[4], filter, "", chosen, &response)) == 0 &&
      response == UF_UI_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int warn_min_size_first_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data->value.integer) MY_show_message("注意: 打勾时开的料单不可以用于装夹，只可用于订料, 请小心使用!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int use_clamp_blank_size_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(TOGGLE_30), data->value.integer);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(REAL_30), data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step, per edition */
static const MY_dialog_item kReadItems[] = {
    {READ(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {READ(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {READ(ACTION_19), UF_STYLER_ACTIVATE_CB, select_excel_file_cb},
    {READ(TOGGLE_27), UF_STYLER_VALUE_CHANGED_CB, warn_min_size_first_cb},
    {READ(TOGGLE_29), UF_STYLER_VALUE_CHANGED_CB, use_clamp_blank_size_cb},
};
static const MY_dialog_item kHeightFreeItems[] = {
    {HIGH(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {HIGH(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {HIGH(ACTION_19), UF_STYLER_ACTIVATE_CB, select_excel_file_cb},
};
static const MY_dialog_item kLengthFreeItems[] = {
    {LONG(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {LONG(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {LONG(ACTION_19), UF_STYLER_ACTIVATE_CB, select_excel_file_cb},
};

/* The dialog; 1 when it was confirmed with OK. A missing allowance key or
   a dialog that cannot be made ends the run as Cancel does. */
int run_dialog(void) {
  static const char *const stock_keys[3] = {"kl_x_stock:", "kl_y_stock:", "kl_z_stock:"};
  for (int i = 0; i < 3; ++i)
    if (!read_number(stock_keys[i], &s_stock[i])) return 0;
  s_record.fields = kEdition->fields;
  s_record.field_count = kEdition->field_count;
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = kEdition->dialog_file;
  dialog.record = &s_record;
  dialog.state_file = kEdition->state_file;
  dialog.save_fail_text = "Write err!";
  dialog.texts = &s_dialog_block;
  dialog.defaults = single_defaults;
  dialog.open = open_single_dialog;
  dialog.ok = ok_single_dialog;
  dialog.back = cancel_single_dialog;
  dialog.cancel = cancel_single_dialog;
  dialog.close = close_single_dialog;
  switch (KX_SINGLE_EDITION) {
    case 0: dialog.items = kReadItems, dialog.item_count = COUNT(kReadItems); break;
    case 1: dialog.items = kHeightFreeItems, dialog.item_count = COUNT(kHeightFreeItems); break;
    default: dialog.items = kLengthFreeItems, dialog.item_count = COUNT(kLengthFreeItems); break;
  }
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.missing_texts_answer = UF_UI_CB_EXIT_DIALOG;
  dialog.user = list_run_state();
  if (MY_dialog_run(&dialog) != 0) return 0;
  return list_run_state()->settings.confirmed && !list_run_state()->settings.cancelled;
}

}  // namespace single_stock
