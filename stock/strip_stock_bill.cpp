/* The strip blank list: electrodes cut from one common blank form a strip;
   for every strip the blank (length from the strip plus allowances, width
   and height fitted to the stocked sizes of kl_yz_material:), its count
   and weight, one row per strip on sheets MORE_KL_SHEET_<letter><page>,
   the blank sizes written back on the electrodes (GROUP_KL_SIZE_*) and,
   when asked for, the strip workbook.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\config_kl_group_sheet.def, config.def,
   lang\strip_stock_bill.txt, lang\my_func1.txt and the sheet template
   kl_group_A4.prt; reads and writes temp\more_kl.dat (the dialog's values). */
#define UF_CALL_SOURCE "strip_stock_bill"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

#include "sheet_setting.h"
#include "blanklib.h"
#include "call_report.h"
#include "config_refusal.h"
#include "dialog_runner.h"
#include "exchange.h"
#include "kx_win.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_library.h"
#include "strip_bill_records.h"
#include "strip_stock_bill_dlg_kx_items.h"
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

#define CONFIG_FILE FRAME_CONF_DIR "\\config_kl_group_sheet.def"
#define CATALOGUE FRAME_LANG_DIR "\\strip_stock_bill.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\more_kl.dat"
#define SHEET_TEMPLATE FRAME_CONF_DIR "\\kl_group_A4.prt"
#define DEFAULT_FONT "blockfont (中文岚拓)"
#define I(id) STRIP_STOCK_BILL_##id

/* ---- Dialog record ---------------------------------------------------------- */

/* The remembered dialog values, as stored: 584 bytes. */
typedef struct strip_bill_dialog_state {
  // The record goes to STATE_FILE and comes back in this layout, so a member that is moved,
  // resized or inserted would make saved values land in the wrong fields. The four name texts take
  // 320 bytes and font_name another 100, which puts first_name at 420.
  char mould_no[80];      /* STR_2 */
  char part_no[80];       /* STR_5 */
  char client[80];        /* STR_0 */
  char requisition[80];   /* STR_4 */
  // No dialog item is bound to this member in kFields. close_strip_dialog fills it from the font
  // menu, and open_strip_dialog uses it to build that menu again.
  char font_name[100];
  char first_name[80];    /* STR_3 */
  int count;              /* INT_2 */
  double allowance[3];    /* REAL_2, REAL_3, REAL_4 */
  int decimals;           /* RADIO_7 */
  int height_from_strip;  /* RADIO_6 */
  int workbook;           /* TOGGLE_11 */
  int round_step[3];      /* TOGGLE_14, 15, 16 */
  int strip_info;         /* TOGGLE_19 */
  int auto_count;         /* TOGGLE_12 */
  int dist_boxes;         /* RADIO_12 */
  int automatic;          /* OPTION_7 */
  int by_y_rows;          /* OPTION_8 */
  // Holds the four bytes that bring y_tol to the 8-byte boundary at 576, so the gap is part of the
  // declared layout rather than left to alignment.
  int padding;
  double y_tol;           /* REAL_30 */
} strip_bill_dialog_state;
// These checks stop the build when an edit shifts the stored layout. The offsets chosen sit after
// the text blocks, after the allowances and at the end, where a slip in an earlier member shows
// up.
static_assert(offsetof(strip_bill_dialog_state, first_name) == 420, "first name at 420");
static_assert(offsetof(strip_bill_dialog_state, count) == 500, "count at 500");
static_assert(offsetof(strip_bill_dialog_state, decimals) == 528, "decimals at 528");
static_assert(offsetof(strip_bill_dialog_state, y_tol) == 576, "tolerance at 576");
static_assert(sizeof(strip_bill_dialog_state) == 584, "584-byte record");

#define S strip_bill_dialog_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_2), S, mould_no, 0),
    MY_TEXT_FIELD(I(STR_5), S, part_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_0), S, client, 0),
    MY_TEXT_FIELD(I(STR_4), S, requisition, 0),
    MY_TEXT_FIELD(NULL, S, font_name, 0),
    MY_TEXT_FIELD(I(STR_3), S, first_name, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(INT_2), S, count, -1000000, 1000000, 2, 0),
    MY_REAL_FIELD(I(REAL_2), S, allowance[0], -1e6, 1e6, 2.0, 0),
    MY_REAL_FIELD(I(REAL_3), S, allowance[1], -1e6, 1e6, 2.0, 0),
    MY_REAL_FIELD(I(REAL_4), S, allowance[2], -1e6, 1e6, 1.0, 0),
    MY_INT_FIELD(I(RADIO_7), S, decimals, 0, 3, 0, 0),
    MY_INT_FIELD(I(RADIO_6), S, height_from_strip, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), S, workbook, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, round_step[0], 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_15), S, round_step[1], 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_16), S, round_step[2], 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_19), S, strip_info, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), S, auto_count, 1, 0),
    MY_INT_FIELD(I(RADIO_12), S, dist_boxes, 0, 1, 1, 0),
    MY_INT_FIELD(I(OPTION_7), S, automatic, 0, 1, 1, 0),
    MY_INT_FIELD(I(OPTION_8), S, by_y_rows, 0, 1, 1, 0),
    MY_REAL_FIELD(I(REAL_30), S, y_tol, -1e6, 1e6, 3.0, 0),
};
#undef S

/* ---- Columns ------------------------------------------------------------------ */

enum strip_column {
  // The order carries meaning: it indexes kStripColumns and strip_run.columns, bounds the ranges
  // read by read_strip_columns, and lets draw_strip_row reach the rough, middle and finish columns
  // by adding 0, 1 or 2. A new column needs its kStripColumns row at the same position.
  SC_SEQUENCE, SC_NAME, SC_KL_SIZE, SC_REAL_SIZE, SC_COUNT, SC_REMARK, SC_WEIGHT, SC_GROUP_NAMES,
  SC_NULL_1, SC_NULL_2, SC_NULL_3, SC_NULL_4, SC_NULL_5,
  SC_ROUGH_SPACE, SC_MIDDLE_SPACE, SC_FINISH_SPACE, SC_ROUGH_NUMBER, SC_MIDDLE_NUMBER, SC_FINISH_NUMBER,
  SC_MATERIAL, SC_WCUT, SC_NOTE, SC_COUNT_ALL
};

/* stem | layout texts (ufusr_NN): first, second, third */
static const struct { const char *stem; int texts[3]; } kStripColumns[SC_COUNT_ALL] = {
    {"sequence", {3, 4, 5}},          {"elec_name", {3, 6, 7}},          {"kl_size", {3, 8, 9}},
    {"real_size", {3, 10, 11}},       {"elec_conut", {3, 12, 13}},       {"remark", {3, 14, 15}},
    {"weight", {3, 16, 17}},          {"group_elec_name", {3, 73, 74}},  {"null_cell_1", {3, 49, 50}},
    {"null_cell_2", {3, 51, 52}},     {"null_cell_3", {3, 53, 54}},      {"null_cell_4", {3, 55, 56}},
    {"null_cell_5", {3, 57, 58}},     {"elec_rough_space", {3, 14, 15}}, {"elec_middle_space", {3, 61, 62}},
    {"elec_finish_space", {3, 16, 17}}, {"elec_rough_number", {3, 18, 19}}, {"elec_middle_number", {3, 63, 64}},
    {"elec_finish_number", {3, 20, 21}}, {"elec_material", {3, 22, 23}}, {"wcut", {3, 24, 25}},
    {"elec_note", {75, 76, 27}},
};

/* The catalogue keys the run reads. */
static const int kTextNumbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 43, 49, 50, 51, 52, 53, 54, 55,
                                   56, 57, 58, 59, 61, 62, 63, 64, 73, 74, 75, 76, 77};
// One more than the highest number in kTextNumbers (77), since the catalogue number is used
// directly as the index. Numbers that are not listed there keep an empty text.
#define TEXT_MAX 78

typedef struct strip_column_state {
  // Start and end are read only when the column is on; for a column that is off they stay 0.
  int on;
  double start, end;
} strip_column_state;

// Everything one run knows, allocated zeroed by ufusr and freed there. The code relies on the
// zeros: an unread setting is 0, an unread text is empty, and the two list heads are NULL.
typedef struct strip_run {
  char texts[TEXT_MAX][FRAME_TEXT_BUFSIZE];
  // The copy of s_state taken when OK is accepted. The steps after the dialog read this copy, not
  // s_state.
  strip_bill_dialog_state options;
  char book_path[MAX_FSPEC_SIZE + 1];
  char book_template[MAX_FSPEC_SIZE + 1];
  int cancelled, confirmed;
  // Menu position counted from 1, while fonts.font and fonts.shown count from 0.
  int font_entry, font;
  blank_font_menu fonts;
  // The allowances from the configuration, used as first values when strip_defaults sets up the
  // dialog.
  double stock[3];
  /* configuration */
  double row_height, note_height, y_start, y_end;
  int total_elec;
  double density_copper, density_graphite;
  char kl_order[FRAME_TEXT_BUFSIZE];
  strip_column_state columns[SC_COUNT_ALL];
  // Five header cells, three numbers each: switch, row, column. The order is that of the table in
  // read_book_keys and must match the pointer list in start_header.
  int cells[5][3];
  int body_start_row, body_end_row, more_page, per_page_count, per_page_weight;
  // Rounding steps for length, width and height. read_strip_config leaves them above 0, with 1
  // standing in for a step that is not asked for or not positive.
  double step[3];
  int bound_line_size;
  char separator[FRAME_TEXT_BUFSIZE];
  int names_per_line;
  kl_size_table table;
  spark_gap_descr defaults;
  char date[52];
  /* the run */
  strip_record *strips;
  int strip_count;
  char letter;
  int sheet_number;
  // Height on the sheet at which the next row is drawn. strip_new_sheet puts it at y_start and
  // draw_strips lowers it by row_height after each strip.
  double y;
  // The typed first name taken apart: strip k is called prefix followed by first_number + k - 1.
  char prefix[256];
  long first_number;
  int total_count;
  double total_weight;
  kl_list_session session;   /* what the run changed and puts back */
  strip_bill_book_header header;
  // A singly linked list in strip order. last_row lets add_book_row append without walking the
  // list, and ufusr frees the rows.
  strip_bill_book_row *rows, *last_row;
} strip_run;

// Set by ufusr for the length of one run and NULL outside it. The dialog callbacks and the helpers
// reach the run through this pointer, so none of them may be called without a run.
static strip_run *s_run;
// The live values behind the dialog, bound to its items through kFields and s_record. Unlike the
// run state they are static and not cleared by ufusr.
static strip_bill_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

// Usable once read_strip_texts has filled the texts; the number must stay below TEXT_MAX.
static const char *text_of(int number) { return s_run->texts[number]; }

/* ---- Configuration ------------------------------------------------------------- */

static int read_number(const char *key, double *value) { return sheet_read_setting(key, value, CONFIG_FILE); }

static int read_flag(const char *key, int *flag) { return sheet_read_flag(key, flag, CONFIG_FILE); }

/* A column's switch: 0 is off, any other number on. */
static int read_column_switch(const char *key, int *on) { return sheet_read_nonzero(key, on, CONFIG_FILE); }

static int read_whole(const char *key, int *value) { return sheet_read_whole(key, value, CONFIG_FILE); }

/* One column: its switch, and when on its sites; misplaced sites end the run. */
static int read_strip_column(int id) {
  strip_column_state *c = &s_run->columns[id];
  // The stem builds all three keys: "weight" gives "require_weight:", "weight_x_start_site:" and
  // "weight_x_end_site:". The stems therefore have to match the spelling in the configuration
  // file, "elec_conut" included.
  char key[96];
  snprintf(key, sizeof key, "require_%s:", kStripColumns[id].stem);
  if (!read_column_switch(key, &c->on)) return 0;
  // A column that is off needs no sites, so their keys may be missing from the file.
  if (!c->on) return 1;
  snprintf(key, sizeof key, "%s_x_start_site:", kStripColumns[id].stem);
  if (!read_number(key, &c->start)) return 0;
  snprintf(key, sizeof key, "%s_x_end_site:", kStripColumns[id].stem);
  if (!read_number(key, &c->end)) return 0;
  // Equal sites are refused too, since such a column would have no width.
  if (c->start < c->end) return 1;
  const int *t = kStripColumns[id].texts;
  char message[4 * FRAME_TEXT_BUFSIZE + 64];
  snprintf(message, sizeof message, "%s %s %s\n%s", text_of(t[0]), CONFIG_FILE, text_of(t[1]), text_of(t[2]));
  MY_show_message(message);
  return 0;
}

// Both ends are included, and the columns are read in enum order up to the first failure, so one
// bad column gives one message.
static int read_strip_columns(int first, int last) {
  for (int id = first; id <= last; ++id)
    if (!read_strip_column(id)) return 0;
  return 1;
}

static int read_book_keys(void) {
  strip_run *r = s_run;
  static const char *const rows[] = {"excel_body_start_row:", "excel_body_end_row:", "requisition_more_page:",
                                     "requisition_per_page_elec_count:", "requisition_per_page_elec_weight:"};
  // Runs in step with the key list above it: the same index names the key and the place its value
  // goes.
  int *values[] = {&r->body_start_row, &r->body_end_row, &r->more_page, &r->per_page_count, &r->per_page_weight};
  // the first body row is a row of the worksheet: a default 0 would put
  // the lines over the workbook's title, so it has none
  if (!MY_read_config_int_strict(rows[0], values[0], CONFIG_FILE, 1, FRAME_SHEET_ROWS_MAX)) return 0;
  for (int i = 1; i < 5; ++i)
    if (!MY_read_config_int_in(rows[i], values[i], CONFIG_FILE, 0, 1000000, 0)) return 0;
  static const char *const cells[5][3] = {
      {"require_client:", "client_row:", "client_column:"},
      {"require_m_on:", "m_on_row:", "m_on_column:"},
      {"require_mr_on:", "mr_on_row:", "mr_on_column:"},
      {"require_requisition_name:", "requisition_name_row:", "requisition_name_column:"},
      {"require_requisition_date:", "requisition_date_row:", "requisition_date_column:"},
  };
  for (int i = 0; i < 5; ++i) {
    if (!MY_read_config_int_in(cells[i][0], &r->cells[i][0], CONFIG_FILE, -1000000, 1000000, 0)) return 0;
    // A cell that is switched off keeps row and column at 0, and its two keys are not read.
    if (!r->cells[i][0]) continue;
    if (!MY_read_config_int_in(cells[i][1], &r->cells[i][1], CONFIG_FILE, 0, 1000000, 0) ||
        !MY_read_config_int_in(cells[i][2], &r->cells[i][2], CONFIG_FILE, 0, 16384, 0))
      return 0;
  }
  return 1;
}

/* The workbook's columns in order, a code each (1 to 9): a text with no
   code or another character (nan, a word) is no order it can be written by. */
static bool strip_order_known(const char *order) {
  if (!order[0]) return false;
  // The loop stops at the terminator before strchr sees it. strchr would find a '\0' in the digit
  // list and count it as a known code. "1325" passes, "13a" and an empty text do not.
  for (const char *c = order; *c; ++c)
    if (!strchr("123456789", *c)) return false;
  return true;
}

// Must run after the dialog: the workbook keys, the column order check and the rounding steps are
// read or skipped according to r->options. A return of 0 ends the run before anything has been
// drawn.
static int read_strip_config(void) {
  strip_run *r = s_run;
  if (!sheet_read_list_band(CONFIG_FILE, &r->row_height, &r->note_height, &r->y_start, &r->y_end))
    return 0;
  // The three ranges read in this function together cover all 22 columns; a column added outside
  // them would stay off.
  if (!read_strip_columns(SC_SEQUENCE, SC_COUNT) || !read_flag("require_total_elec:", &r->total_elec) ||
      !read_strip_columns(SC_REMARK, SC_GROUP_NAMES))
    return 0;
  // densities in g/cm3: a weight by 0, a negative or a huge density is no weight
  if (!MY_read_config_value_strict("density_copper:", &r->density_copper, CONFIG_FILE, 0.01, 100) ||
      !MY_read_config_value_strict("density_graphite:", &r->density_graphite, CONFIG_FILE, 0.01, 100) ||
      !read_config_value_char("excel_kl_order:", r->kl_order, CONFIG_FILE))
    return 0;
  if (!read_strip_columns(SC_NULL_1, SC_NOTE)) return 0;
  // The order is checked only when a workbook is wanted, so a list on sheets alone works with an
  // order no workbook could use.
  if (r->options.workbook && !strip_order_known(r->kl_order)) {
    MY_refuse_config_value(CONFIG_FILE, "excel_kl_order:", r->kl_order);
    return 0;
  }
  if (r->options.workbook && !read_book_keys()) return 0;
  static const char *const step_keys[3] = {"read_kl_x_int_modl:", "read_kl_y_int_modl:", "read_kl_z_int_modl:"};
  for (int i = 0; i < 3; ++i) {
    r->step[i] = 1;
    if (!r->options.round_step[i]) continue;
    if (!read_number(step_keys[i], &r->step[i])) return 0;
    // Written as "not greater than 0" so that a NaN also falls back to 1; round_up_to_step then
    // gets a positive step.
    if (!(r->step[i] > 0)) r->step[i] = 1;
  }
  if (!read_whole("excel_bound_line_size:", &r->bound_line_size)) return 0;
  if (r->bound_line_size < 1 || r->bound_line_size > 4) {
    MY_show_message(text_of(59));
    return 0;
  }
  return read_config_value_char("len_width_height_space_char:", r->separator, CONFIG_FILE) &&
         MY_read_config_int_in("group_elec_row_elec_count:", &r->names_per_line, CONFIG_FILE, -1000000, 1000000, 0);
}

/* ---- Dialog ---------------------------------------------------------------------- */

static const char *const kDialogKeys[] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "ok_cb_04:", "ok_cb_05:",
                                          "ok_cb_06:", "ok_cb_09:", "MORE_KL_action_sel_excel_file_01:",
                                          "MORE_KL_action_sel_excel_file_02:"};
// Filled in the order of kDialogKeys: 0 to 5 hold ok_cb_01 to ok_cb_06, 6 holds ok_cb_09, and 7
// and 8 are the texts of the file box. ok_strip_dialog works out its index from this order.
static char s_dialog_texts[9][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {CATALOGUE, kDialogKeys, 9, s_dialog_texts, 0};

// Apart from the allowances, which come from the configuration, these values repeat the fallbacks
// in kFields. Change both places together, or the dialog would start differently depending on
// which of them applied.
static void strip_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  MY_copy_text(s_state.font_name, sizeof s_state.font_name, DEFAULT_FONT);
  s_state.count = 2;
  // The stock values are read by run_strip_dialog before the dialog starts; without that the
  // allowances would begin at 0.
  for (int i = 0; i < 3; ++i) s_state.allowance[i] = s_run->stock[i];
  s_state.workbook = 1;
  s_state.auto_count = 1;
  s_state.dist_boxes = 1;
  s_state.automatic = 1;
  s_state.by_y_rows = 1;
  s_state.y_tol = 3.0;
}

// The first name can be edited unless the strips' own data is used, because strip_name_of then
// takes the name from the strip. The count can be edited only when neither the strip data nor the
// automatic count replaces it. The path and its button follow the workbook toggle.
static void sensitivity(int dialog_id, int strip_info, int auto_count, int workbook) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(STR_3), !strip_info);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(INT_2), !strip_info && !auto_count);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(WIDE_S_14), workbook);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(ACTION_15), workbook);
}

// Puts the opening values into the items. Mould and part number are replaced only when the fill
// functions supply a text; otherwise the remembered ones stay.
static int open_strip_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[FRAME_TEXT_BUFSIZE];
  if (fill_dlg_mold_no(CONFIG_FILE, s_state.mould_no, text, sizeof text))
    MY_copy_text(s_state.mould_no, sizeof s_state.mould_no, text);
  if (fill_dlg_part_no(CONFIG_FILE, s_state.part_no, text, sizeof text))
    MY_copy_text(s_state.part_no, sizeof s_state.part_no, text);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_2), s_state.mould_no);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_5), s_state.part_no);
  char name[MAX_FSPEC_SIZE + 1] = "", folder[MAX_FSPEC_SIZE + 1] = "", path[3 * MAX_FSPEC_SIZE];
  MY_ask_display_part_short_name(name);
  // The suggested name ends in a number after other text, as check_first_name demands: a part
  // called "M12" gives "M12_01".
  snprintf(path, sizeof path, "%s_01", name);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_3), path);
  MY_ask_display_part_dir(folder);
  // The suggested workbook takes the extension of the template, since the workbook starts as a
  // copy of it.
  const char *ext = strrchr(s_run->book_template, '.');
  snprintf(path, sizeof path, "%s%s_排条%s", folder, name, ext ? ext : ".xls");
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_14), path);
  sensitivity(dialog_id, s_state.strip_info, s_state.auto_count, s_state.workbook);
  fill_dlg_from_part_attrs(dialog_id, UF_CALL_SOURCE, I(STR_0), I(STR_2), I(STR_5));
  blank_set_font_option_menu(dialog_id, UF_CALL_SOURCE, I(OPTION_27), s_state.font_name, CATALOGUE, &s_run->fonts);
  UF_UI_set_prompt("设定排料单的分条方式、余量和输出, 按确定选择电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A first strip name must end in a number after something else. */
static int check_first_name(const char *name) {
  // Returns 0 for an accepted name, 5 for digits alone and 6 for no digit at the end. "E_05" has
  // two trailing digits out of four characters and passes, "105" gives 5 and "E_" gives 6. An
  // empty name passes and leaves the strips without a name.
  size_t n = strlen(name);
  if (n == 0) return 0;
  size_t digits = 0;
  while (digits < n && name[n - 1 - digits] >= '0' && name[n - 1 - digits] <= '9') ++digits;
  if (digits == n) return 5;
  if (digits == 0) return 6;
  return 0;
}

static int ok_strip_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const strip_bill_dialog_state *d = &s_state;
  // The first failing check wins. Codes 1 to 4 are the count and the three allowances; an
  // allowance of 0 is accepted.
  int refused = d->count < 1 ? 1 : d->allowance[0] < 0 ? 2 : d->allowance[1] < 0 ? 3 : d->allowance[2] < 0 ? 4 : 0;
  if (!refused) {
    int name_check = check_first_name(d->first_name);
    if (name_check) refused = name_check;
  }
  // The tolerance matters only when strips are formed automatically by rows in Y. The negated test
  // also refuses a NaN.
  if (!refused && d->automatic && d->by_y_rows && !(d->y_tol > 0)) refused = 9;
  if (refused) {
    // Codes 1 to 6 map to texts 0 to 5, and code 9 to text 6, where ok_cb_09 stands. The dialog
    // stays open so the value can be corrected.
    MY_show_message(s_dialog_texts[refused == 9 ? 6 : refused - 1]);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // From here on the run has its own copy of the values, taken only after all the checks have
  // passed.
  s_run->options = s_state;
  char typed[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_14), typed, sizeof typed);
  char *dot = strrchr(typed, '.');
  char *slash = strrchr(typed, '\\');
  // A dot counts as the start of an extension only after the last backslash. With an .xls
  // template, "C:\jobs.v2\list.xlsx" becomes "C:\jobs.v2\list.xls", while "C:\jobs.v2\list" keeps
  // its folder whole and just gains the extension.
  if (dot && (!slash || dot > slash)) *dot = '\0';
  const char *ext = strrchr(s_run->book_template, '.');
  char joined[2 * MAX_FSPEC_SIZE + 8];
  snprintf(joined, sizeof joined, "%s%s", typed, ext ? ext : ".xls");
  MY_copy_text(s_run->book_path, sizeof s_run->book_path, joined);
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_27));
  // An entry outside the menu leaves font_entry and font at the zeros of the new run, and no font
  // is looked up with a bad index.
  if (entry >= 1 && entry <= s_run->fonts.count) {
    s_run->font_entry = entry;
    s_run->font = s_run->fonts.font[entry - 1];
  }
  set_drf_text_font(s_run->font_entry, s_run->font);
  s_run->confirmed = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int cancel_strip_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run->cancelled = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int close_strip_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // With a record that was not filled there is no choice worth keeping, so the font name stays as
  // it is.
  if (!s_record.filled) return UF_UI_CB_CONTINUE_DIALOG;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_27));
  // The font is remembered by its shown name and not by its position, so the stored value does not
  // depend on the order of the menu.
  if (entry >= 1 && entry <= s_run->fonts.count)
    MY_copy_text(s_state.font_name, sizeof s_state.font_name, s_run->fonts.shown[entry - 1]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int toggles_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Reads the three toggles from the dialog itself, so the greying follows what is shown now. Any
  // one of them can change the state of several items, hence one handler for all three.
  sensitivity(dialog_id, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_19)),
              MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_12)),
              MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_11)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int select_workbook_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char filter[MAX_FSPEC_SIZE + 1] = "", chosen[MAX_FSPEC_SIZE + 1] = "";
  // The current path serves as the filter of the file box. It is replaced only when the box is
  // left with OK.
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_14), filter, sizeof filter);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(s_dialog_texts[7], s_dialog_texts[8], filter, "", chosen, &response)) == 0 &&
      response == UF_UI_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_14), chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOGGLE_19), UF_STYLER_VALUE_CHANGED_CB, toggles_changed},
    {I(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, toggles_changed},
    {I(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, toggles_changed},
    {I(ACTION_15), UF_STYLER_ACTIVATE_CB, select_workbook_cb},
};

/* 1 when the dialog was confirmed; a missing default key or a dialog that
   cannot be made ends the run as Cancel does. */
static int run_strip_dialog(void) {
  static const char *const stock_keys[3] = {"kl_x_stock:", "kl_y_stock:", "kl_z_stock:"};
  // Comes before the dialog because strip_defaults copies these values into the allowances.
  for (int i = 0; i < 3; ++i)
    if (!read_number(stock_keys[i], &s_run->stock[i])) return 0;
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = STRIP_STOCK_BILL_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "Write err!";
  dialog.texts = &s_dialog_block;
  dialog.defaults = strip_defaults;
  dialog.open = open_strip_dialog;
  dialog.ok = ok_strip_dialog;
  dialog.back = cancel_strip_dialog;
  dialog.cancel = cancel_strip_dialog;
  dialog.close = close_strip_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.missing_texts_answer = UF_UI_CB_EXIT_DIALOG;
  if (MY_dialog_run(&dialog) != 0) return 0;
  // Both flags are needed: a dialog that ends without the OK step leaves confirmed at 0, and that
  // ends the run as well.
  return s_run->confirmed && !s_run->cancelled;
}

/* ---- One strip ------------------------------------------------------------------ */

typedef struct strip_blank {
  double size[3];
  char text[3][64];
  char joined[FRAME_TEXT_BUFSIZE];
  char real[FRAME_TEXT_BUFSIZE];
  int count;
  char weight[64];
} strip_blank;

static void size_text(double v, int decimals, char out[64]) {
  // The comparison is exact because the marker is assigned and not calculated. It has to come
  // first, or the marker would be printed as a real size.
  if (v == BLANK_NO_SIZE) {
    snprintf(out, 64, "***");
    return;
  }
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(v, (unsigned)decimals, text);
  MY_copy_text(out, 64, text);
}

static void join_sizes(char *out, const char *a, const char *b, const char *c) {
  char joined[5 * FRAME_TEXT_BUFSIZE];
  // With "x" as separator, "64", "30" and "25" give "64x30x25". The larger buffer takes the whole
  // text before it is cut to the size of the target.
  snprintf(joined, sizeof joined, "%s%s%s%s%s", a, s_run->separator, b, s_run->separator, c);
  MY_copy_text(out, FRAME_TEXT_BUFSIZE, joined);
}

/* The blank of strip k: length from the strip, width and height fitted to
   the table (5000, "***", when nothing fits: never another strip's size),
   each rounded up to its step when asked (a value below its step takes one
   step). 0 when the strip's counts could not be read (reported). */
static int strip_blank_of(const strip_record *s, int k, strip_blank *b) {
  const strip_bill_dialog_state *o = &s_run->options;
  double ex = s->box_max[0] - s->box_min[0], ey = s->box_max[1] - s->box_min[1], ez = s->box_max[2] - s->box_min[2];
  // Both start as "no size", so a fit that sets nothing reads as a missing size and not as 0.
  double w = BLANK_NO_SIZE, h = BLANK_NO_SIZE;
  kl_table_fit(&s_run->table, ey, o->allowance[1], ez, o->allowance[2], &w, &h);
  // The length gets its allowance at both ends: a strip of 60.4 with 2 per end gives 64.4, and
  // with a step of 5 it becomes 65.
  b->size[0] = ex + 2 * o->allowance[0];
  if (o->round_step[0]) b->size[0] = round_up_to_step(b->size[0], s_run->step[0]);
  // Rounding replaces the table here. With it on, the width is the strip plus two allowances taken
  // up to the step, and a missing table width no longer matters.
  b->size[1] = o->round_step[1] ? round_up_to_step(ey + 2 * o->allowance[1], s_run->step[1]) : w;
  // The height takes its allowance once, unlike length and width.
  b->size[2] = o->height_from_strip ? ez + o->allowance[2] : h;
  // Has the last word on the height: when this step is on, it overrides both the table height and
  // the plain height from the strip.
  if (o->round_step[2]) b->size[2] = round_up_to_step(ez + o->allowance[2], s_run->step[2]);
  size_text(b->size[0], o->decimals, b->text[0]);
  size_text(b->size[1], 2, b->text[1]);
  // The chosen number of decimals applies to calculated sizes. A height not taken from the strip
  // gets two decimals, as the width does above.
  size_text(b->size[2], o->height_from_strip ? o->decimals : 2, b->text[2]);
  join_sizes(b->joined, b->text[0], b->text[1], b->text[2]);
  char e[3][64];
  const double extent[3] = {ex, ey, ez};
  for (int i = 0; i < 3; ++i) {
    char t[FRAME_NUMBER_TEXT_BUFSIZE];
    MY_format_decimals(extent[i], 1, t);
    MY_copy_text(e[i], sizeof e[i], t);
  }
  join_sizes(b->real, e[0], e[1], e[2]);
  // Three sources, the later one winning: the typed count, then the sum of the strip's rough,
  // middle and finish numbers, then the automatic count.
  b->count = o->count;
  if (o->strip_info) b->count = s->number[0] + s->number[1] + s->number[2];
  if (o->auto_count) {
    // The configured numbers of the three stages are texts; atoi turns one without leading digits
    // into 0. Their sum is the default handed to strip_blank_count.
    int defaults = atoi(s_run->defaults.rough_number) + atoi(s_run->defaults.middle_number) +
                   atoi(s_run->defaults.finish_number);
    b->count = strip_blank_count(s, k, defaults);
    if (b->count < 0) return 0;
  }
  double back[3];
  // The weight is worked out from the printed texts, so anyone recalculating a row from the sheet
  // gets the same result. A missing size counts as 0 and makes the weight 0.
  for (int i = 0; i < 3; ++i) back[i] = b->size[i] == BLANK_NO_SIZE ? 0 : atof(b->text[i]);
  char t[FRAME_NUMBER_TEXT_BUFSIZE];
  // Cubic millimetres times g/cm3 times 0.000001 gives kilograms: 100 x 50 x 30 at a density of
  // 8.9 and a count of 2 is 150000 * 8.9 * 2 * 0.000001 = 2.67.
  MY_format_decimals(back[0] * back[1] * back[2] * s_run->density_copper * b->count * 0.000001, 3, t);
  MY_copy_text(b->weight, sizeof b->weight, t);
  return 1;
}

/* ---- Sheets ----------------------------------------------------------------------- */

/* The first letter whose first sheet is free; 0 after the box when none. */
static int choose_letter(void) {
  s_run->letter = kl_sheet_free_letter("MORE_KL_SHEET_");
  if (s_run->letter) return 1;
  MY_show_message(text_of(20));
  return 0;
}

static int strip_new_sheet(void) {
  char name[40];
  // Takes the sheet number by address; strip_run keeps it from one sheet to the next, so the pages
  // of one list share the letter.
  kl_sheet_next_name("MORE_KL_SHEET_", s_run->letter, &s_run->sheet_number, text_of(21), name, sizeof name);
  const strip_bill_dialog_state *o = &s_run->options;
  kl_sheet_titles titles = {o->client, o->part_no, o->mould_no, o->requisition};
  static const kl_sheet_source source = {CATALOGUE, "kl_draw", CONFIG_FILE, SHEET_TEMPLATE, 0};
  tag_t sheet = NULL_TAG;
  if (!import_single_kl_dra(name, &titles, &source, &sheet)) return 0;
  if (s_run->sheet_number == 1) kl_drawing_display_off();
  // The rows start again at the top of the band. This has to happen before the first cell of the
  // new sheet is drawn.
  s_run->y = s_run->y_start;
  return 1;
}

static void cell(int id, const char *text, int alignment) {
  const strip_column_state *c = &s_run->columns[id];
  // A column that is off draws nothing, so callers may pass its text without testing the switch.
  if (c->on) draw_kl_table_cell(s_run->row_height, s_run->y, c->start, c->end, text, alignment);
}

/* The names cell: the strip's names, names_per_line to a line. */
static void names_cell(const char *names) {
  const strip_column_state *c = &s_run->columns[SC_GROUP_NAMES];
  if (!c->on) return;
  // Draws the cell with no text first; the names follow as a note of their own because they may
  // take several lines.
  draw_kl_table_cell(s_run->row_height, s_run->y, c->start, c->end, "", 6);
  char lines[50][FRAME_TEXT_BUFSIZE];
  int line_count = 0, in_line = 0;
  lines[0][0] = '\0';
  // strchr and the '\0' written over each comma need a text that may be changed; the strip's own
  // names stay whole.
  char copy[STRIP_NAMES_BUFSIZE];
  MY_copy_text(copy, sizeof copy, names);
  int n = 0;
  // Takes one name per pass and stops after 100 names or 50 lines. With three names to a line,
  // seven names fill lines of 3, 3 and 1.
  for (char *p = copy; *p && n < 100 && line_count < 50;) {
    char *comma = strchr(p, ',');
    if (comma) *comma = '\0';
    // A setting of 0 or less puts all the names on one line.
    if (s_run->names_per_line > 0 && in_line == s_run->names_per_line) {
      if (++line_count == 50) break;
      lines[line_count][0] = '\0';
      in_line = 0;
    }
    std::string joined = std::string(lines[line_count]) + (in_line ? "," : "") + p;
    MY_copy_text(lines[line_count], FRAME_TEXT_BUFSIZE, joined.c_str());
    ++in_line, ++n;
    if (!comma) break;
    p = comma + 1;
  }
  if (n == 0) return;
  char *texts[50];
  // When the loop stops at the line limit, line_count is already 50, so the plain count of 51 has
  // to be cut back to the lines that exist.
  int count = line_count + 1 > 50 ? 50 : line_count + 1;
  for (int i = 0; i < count; ++i) texts[i] = lines[i];
  double origin[3] = {c->end - 2, s_run->y - s_run->row_height / 2, 0};
  // Right-aligned at its point like the cell texts: the part's own
  // alignment centred it there, across the cell's right line. Lines of
  // names share the row: set small enough, half their height apart, that
  // they stand in it together (in three quarters of the row).
  UF_DRF_lettering_preferences_t saved, working;
  const bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    working = saved;
    working.align_position = 6;
    if (count > 1) {
      // With a row height of 10 and three lines the size is 7.5 / 4 = 1.875. Three lines of that
      // size and two gaps of half a line come to 5.625 + 1.875 = 7.5, three quarters of the row.
      // Smaller lettering already in use is kept.
      const double fits = 0.75 * s_run->row_height / (1 + 1.5 * (count - 1));
      working.general_text.size = std::min(working.general_text.size, fits);
      working.general_text.line_space_factor = 0.5;
    }
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(count, texts, origin, 0, &note)) == 0) MY_set_line_width(note, 2);
  // Puts the lettering back whether or not the note was made; otherwise the cells drawn next would
  // take over the small size and the alignment.
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

// The one place where a strip gets its name, for sheet and workbook alike. k counts from 1: with
// prefix "E_" and first number 5, strip 3 is "E_7".
static void strip_name_of(const strip_record *s, int k, char *out, size_t size) {
  if (s_run->options.strip_info) {
    MY_copy_text(out, size, s->name);
  } else if (s_run->options.first_name[0]) {
    snprintf(out, size, "%s%ld", s_run->prefix, s_run->first_number + k - 1);
  } else {
    out[0] = '\0';
  }
}

static int draw_strip_row(const strip_record *s, int k, const strip_blank *b) {
  char text[FRAME_TEXT_BUFSIZE], name[300];
  strip_name_of(s, k, name, sizeof name);
  snprintf(text, sizeof text, "%d", k);
  cell(SC_SEQUENCE, text, 6);
  // The name is drawn here or in the strip data part below, under opposite conditions, so its cell
  // is drawn once.
  if (!s_run->options.strip_info) cell(SC_NAME, name, 5);
  cell(SC_KL_SIZE, b->joined, 6);
  cell(SC_REAL_SIZE, b->real, 6);
  snprintf(text, sizeof text, "%d", b->count);
  cell(SC_COUNT, text, 6);
  cell(SC_REMARK, s_run->options.strip_info ? s->note : "", 6);
  cell(SC_WEIGHT, b->weight, 6);
  names_cell(s->names);
  for (int id = SC_NULL_1; id <= SC_NULL_5; ++id) {
    const strip_column_state *c = &s_run->columns[id];
    // The empty columns are drawn directly and not through cell, so the switch is tested here. A
    // failure ends the list.
    if (c->on && !create_single_tabular(s_run->row_height, s_run->y, c->start, c->end)) return 0;
  }
  if (s_run->options.strip_info) {
    cell(SC_NAME, name, 5);
    // Index 0, 1 and 2 are rough, middle and finish, in step with the enum. A stage with a number
    // below 1 gets empty cells.
    for (int i = 0; i < 3; ++i) {
      text[0] = '\0';
      if (s->number[i] >= 1) snprintf(text, sizeof text, "%d", s->number[i]);
      cell(SC_ROUGH_NUMBER + i, text, 6);
      char gap[FRAME_NUMBER_TEXT_BUFSIZE] = "";
      // The gap is printed only when the matching number column is on as well; add_book_row
      // applies the same condition.
      if (s_run->columns[SC_ROUGH_NUMBER + i].on && s->number[i] >= 1) MY_format_decimals_trim(s->space[i], 3, gap);
      cell(SC_ROUGH_SPACE + i, gap, 6);
    }
    cell(SC_MATERIAL, s->material, 6);
    cell(SC_WCUT, s->wcut ? text_of(43) : "", 6);
    cell(SC_NOTE, s->note, 6);
  }
  return 1;
}

/* The blank size written on every electrode of the strip. */
static void write_group_sizes(const strip_record *s, const strip_blank *b) {
  static const char *const titles[3] = {"GROUP_KL_SIZE_LEN", "GROUP_KL_SIZE_WIDTH", "GROUP_KL_SIZE_HEIGHT"};
  for (int e = 0; e < s->count; ++e)
    for (int i = 0; i < 3; ++i)
      if (!set_obj_string_att(s->solids[e], titles[i], b->text[i])) {
        char line[FRAME_TEXT_BUFSIZE + 64];
        snprintf(line, sizeof line, "\n属性 %s 写入失败 (%s).", titles[i], b->text[i]);
        MY_write_listing_window(line);
      }
}

static void show_missing_sizes(const strip_blank *b) {
  for (int i = 0; i < 3; ++i)
    if (b->size[i] == BLANK_NO_SIZE) {
      char message[3 * FRAME_TEXT_BUFSIZE];
      // Texts 23, 24 and 25 name the axis, in the order of size[].
      snprintf(message, sizeof message, "%s %s %s", text_of(22), "", text_of(23 + i));
      MY_show_message(message);
    }
}

/* ---- Workbook ---------------------------------------------------------------------- */

#define SET(field, text) MY_copy_text(field, sizeof(field), (text))

// Needs the options, the date and the workbook keys, so it runs after the dialog and
// read_strip_config. The totals are left empty here; write_strip_book fills them once the strips
// have been counted.
static void start_header(void) {
  strip_bill_book_header *h = &s_run->header;
  const strip_bill_dialog_state *o = &s_run->options;
  memset(h, 0, sizeof *h);
  SET(h->client, o->client);
  SET(h->mould_no, o->mould_no);
  SET(h->part_no, o->part_no);
  SET(h->requisition, o->requisition);
  SET(h->date, s_run->date);
  int *cells[5] = {h->client_cell, h->mould_cell, h->part_cell, h->requisition_cell, h->date_cell};
  // Copies three numbers per cell in the order set by read_book_keys: client, mould, part,
  // requisition, date. Changing one order without the other would put texts into the wrong cells.
  for (int i = 0; i < 5; ++i) memcpy(cells[i], s_run->cells[i], sizeof s_run->cells[i]);
  SET(h->order, s_run->kl_order);
  h->body_start_row = s_run->body_start_row;
  h->body_end_row = s_run->body_end_row;
  h->bound_line_size = s_run->bound_line_size;
  h->more_page = s_run->more_page;
  h->per_page_count = s_run->per_page_count;
  h->per_page_weight = s_run->per_page_weight;
}

/* The names as the workbook wants them: joined by ",", a line break after
   every full line of names_per_line names, nothing after the last. */
static void names_for_book(const char *names, char *out, size_t size) {
  std::string joined;
  int in_line = 0;
  for (const char *p = names; *p;) {
    const char *comma = strchr(p, ',');
    size_t len = comma ? (size_t)(comma - p) : strlen(p);
    if (!comma && len == 0) break;
    // The separator is added before a name and not after it, which keeps the end of the text free
    // of one. "A,B,C,D,E" with two names to a line becomes "A,B,", "C,D," and "E" on three lines.
    if (in_line > 0) joined += s_run->names_per_line > 0 && in_line % s_run->names_per_line == 0 ? ",\n" : ",";
    joined.append(p, len);
    ++in_line;
    if (!comma) break;
    p = comma + 1;
  }
  MY_copy_text(out, size, joined.c_str());
}

static int add_book_row(const strip_record *s, int k, const strip_blank *b) {
  // The zeroed memory leaves next at NULL and the unset fields empty, which is what a strip
  // without its own data relies on.
  strip_bill_book_row *r = (strip_bill_book_row *)calloc(1, sizeof *r);
  if (!r) {
    MY_show_message("内存不够，无法分配!");
    return 0;
  }
  const strip_bill_book_header *h = &s_run->header;
  char name[300];
  strip_name_of(s, k, name, sizeof name);
  snprintf(r->number, sizeof r->number, "%d", k);
  SET(r->name, name);
  SET(r->blank, b->joined);
  SET(r->real_size, b->real);
  snprintf(r->count, sizeof r->count, "%d", b->count);
  SET(r->remark, s_run->options.strip_info ? s->note : "");
  SET(r->weight, b->weight);
  SET(r->mould_no, h->mould_no);
  SET(r->requisition, h->requisition);
  SET(r->date, h->date);
  SET(r->client, h->client);
  SET(r->part_no, h->part_no);
  SET(r->len, b->text[0]);
  SET(r->width, b->text[1]);
  SET(r->height, b->text[2]);
  names_for_book(s->names, r->names, sizeof r->names);
  if (s_run->options.strip_info) {
    for (int i = 0; i < 3; ++i) {
      char *count = i == 0 ? r->rough_number : i == 1 ? r->middle_number : r->finish_number;
      char *gap = i == 0 ? r->rough_space : i == 1 ? r->middle_space : r->finish_space;
      if (s->number[i] >= 1) snprintf(count, 50, "%d", s->number[i]);
      if (s->number[i] >= 1 && s_run->columns[SC_ROUGH_NUMBER + i].on) {
        char t[FRAME_NUMBER_TEXT_BUFSIZE];
        MY_format_decimals_trim(s->space[i], 3, t);
        MY_copy_text(gap, 50, t);
      }
    }
    SET(r->material, s->material);
    if (s->wcut) SET(r->wcut, text_of(43));
    SET(r->note, s->note);
  }
  // Appending at the end keeps the workbook rows in the order of the sheet rows.
  if (s_run->last_row)
    s_run->last_row->next = r;
  else
    s_run->rows = r;
  s_run->last_row = r;
  return 1;
}

static int fill_strip_book(const char *scratch, void *) {
  // The exporter takes its target from the header, so the path points to the scratch copy while it
  // is filled. write_strip_book sets it back to the real workbook afterwards.
  SET(s_run->header.path, scratch);
  return more_export_to_excel_2010(&s_run->header, s_run->rows) == 1;
}

/* The workbook: a copy of the template beside the target (a scratch file
   of this run's own) takes its place once complete; 0 after the message
   naming the workbook and what failed (an older workbook stays). */
static int write_strip_book(void) {
  strip_bill_book_header *h = &s_run->header;
  // The totals are complete only after draw_strips has gone through all the strips, so this
  // function must follow it.
  snprintf(h->total_count, sizeof h->total_count, "%d", s_run->total_count);
  char t[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(s_run->total_weight, 3, t);
  SET(h->total_weight, t);
  int stage = MY_FILL_NO_TEMPLATE;
  int placed = MY_fill_copy_into_place(s_run->book_template, s_run->book_path, fill_strip_book, NULL, &stage);
  SET(h->path, s_run->book_path);
  if (!placed) MY_show_fill_failure(s_run->book_path, s_run->book_template, stage);
  return placed;
}

/* Asks before an existing workbook is replaced; 0 ends the run. */
static int confirm_book(void) {
  // Without an existing workbook there is nothing to ask. The question comes before the strips are
  // formed and before the undo mark, so a refusal leaves the part unchanged.
  if (!MY_file_exists(s_run->book_path)) return 1;
  char message[MAX_FSPEC_SIZE + FRAME_TEXT_BUFSIZE + 4];
  snprintf(message, sizeof message, "%s  %s", s_run->book_path, text_of(32));
  char *messages[1] = {message};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = TRUE, buttons.button2 = TRUE, buttons.button3 = TRUE;
  buttons.label1 = (char *)"YES", buttons.label2 = (char *)"BACK", buttons.label3 = (char *)"NO";
  buttons.response1 = 1, buttons.response2 = 2, buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, messages, 1, FALSE, &buttons, &response)) != 0)
    return 0;
  // Only YES goes on; BACK, NO and a dialog that fails all end the run.
  return response == 1;
}

/* ---- Run ---------------------------------------------------------------------------- */

static int draw_strips(void) {
  strip_run *r = s_run;
  int k = 0;
  for (const strip_record *s = r->strips; s; s = s->next) {
    ++k;
    // A new sheet is opened before a row that would start at or below y_end. With y_start 250,
    // y_end 50 and a row height of 10, rows stand at 250 down to 60, which is 20 rows, and strip
    // 21 opens the next sheet.
    if (k == 1 || r->y <= r->y_end)
      if (!strip_new_sheet()) return 0;
    strip_blank b;
    memset(&b, 0, sizeof b);
    if (!strip_blank_of(s, k, &b)) return 0;
    // The sizes go onto the electrodes only when the blank size column is on.
    if (r->columns[SC_KL_SIZE].on) {
      show_missing_sizes(&b);
      write_group_sizes(s, &b);
    }
    if (!draw_strip_row(s, k, &b)) return 0;
    r->total_count += b.count;
    // Adds up the printed weights, already rounded to three decimals, so the total equals the sum
    // of the rows a reader sees.
    r->total_weight += atof(b.weight);
    r->y -= r->row_height;
    if (r->options.workbook && !add_book_row(s, k, &b)) return 0;
  }
  char text[2 * FRAME_TEXT_BUFSIZE];
  if (r->total_elec && r->columns[SC_COUNT].on) {
    snprintf(text, sizeof text, "%s:   %d", text_of(77), r->total_count);
    // y is already one row below the last strip, so the totals form a row of their own under the
    // list.
    cell(SC_COUNT, text, 6);
  }
  if (r->columns[SC_WEIGHT].on) {
    char w[FRAME_NUMBER_TEXT_BUFSIZE];
    MY_format_decimals(r->total_weight, 3, w);
    std::string total = std::string(text_of(77)) + ":    " + w;
    MY_copy_text(text, sizeof text, total.c_str());
    cell(SC_WEIGHT, text, 6);
  }
  return 1;
}

static int read_strip_texts(void) {
  for (int n : kTextNumbers) {
    char key[32];
    // Two digits at least: number 1 is looked up as "ufusr_01:" and 77 as "ufusr_77:". The first
    // text that cannot be read ends the run.
    snprintf(key, sizeof key, "ufusr_%02d:", n);
    if (!read_lang_text(key, s_run->texts[n], CATALOGUE)) return 0;
  }
  return 1;
}

static void run_strip_list(void) {
  // Taken before the first call, so that kl_list_taken_back can tell the failures of this run from
  // earlier ones.
  const int failures_at_start = MY_reported_call_failures();
  strip_run *r = s_run;
  // Comes first because the messages that follow are taken from these texts.
  if (!read_strip_texts()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(text_of(1));
    return;
  }
  if (!restrict_nx_versio()) return;
  // Chosen before the dialog opens, since the dialog takes the extension of the workbook from it.
  // The .xls template wins when both exist.
  MY_copy_text(r->book_template, sizeof r->book_template,
               MY_file_exists(FRAME_CONF_DIR "\\group_kl_sheet.xls") ? FRAME_CONF_DIR "\\group_kl_sheet.xls"
                                                                      : FRAME_CONF_DIR "\\group_kl_sheet.xlsx");
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_MODELING) {
    MY_show_message(text_of(2));
    return;
  }
  if (!read_config_edm_descr(&r->defaults)) return;
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  // Month and day are written without leading zeros.
  snprintf(r->date, sizeof r->date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  MY_set_grid_off();
  if (!run_strip_dialog()) return;
  if (!read_strip_config()) return;
  if (!read_kl_yz_material(&r->table, CONFIG_FILE)) return;
  if (r->options.workbook) {
    start_header();
    if (!confirm_book()) return;
  }
  strip_forming_setup forming = {CATALOGUE, r->options.automatic, r->options.by_y_rows, r->options.y_tol,
                                 r->options.dist_boxes, r->options.strip_info};
  if (!more_elec_gg_sor(&forming, &r->strips, &r->strip_count)) return;
  check_elec_group_between_overla(r->strips, r->options.strip_info, CATALOGUE);
  if (!choose_letter()) return;
  // The same condition as in strip_name_of, so prefix and first_number are set whenever they are
  // used there.
  if (r->options.first_name[0] && !r->options.strip_info) {
    long number = 0;
    split_name_trailing_number(r->options.first_name, r->prefix, sizeof r->prefix, &number);
    r->first_number = number;
  }
  // a run with a failure goes back to this mark, set before the list
  // changes anything: without it there is no run (the list would stay,
  // said to be taken back)
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  // From here to kl_list_restore there must be no early return, or the settings held in the
  // session would stay changed after a failed list.
  kl_list_set_preferences(&r->session, r->note_height);
  kl_list_note_layout(&r->session);
  int ok = draw_strips();
  kl_list_restore(&r->session);
  // A workbook of a list drawn with a failure would carry it on as right.
  if (kl_list_taken_back(failures_at_start, 0, mark, ok)) return;
  if (ok && r->options.workbook) ok = write_strip_book();
  // Checked a second time because writing the workbook can fail too; the sheets then go back to
  // the mark as well.
  if (kl_list_taken_back(failures_at_start, 0, mark, ok)) return;
  if (ok) MY_show_message(text_of(28));
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  // Without a session nothing has been acquired yet, so the plain return is enough. The paths
  // after it end with UF_terminate.
  if (UF_initialize() != 0) return;
  strip_run *state = (strip_run *)calloc(1, sizeof(strip_run));
  if (!state) {
    UF_terminate();
    return;
  }
  s_run = state;
  run_strip_list();
  // Runs on every way out of run_strip_list and must come before free, since the session is part
  // of the state.
  kl_list_restore(&state->session);
  strip_list_free(&state->strips);
  while (state->rows) {
    strip_bill_book_row *next = state->rows->next;
    free(state->rows);
    state->rows = next;
  }
  // Cleared before the memory is freed, so the shared pointer does not outlive the run.
  s_run = NULL;
  free(state);
  UF_terminate();
}
