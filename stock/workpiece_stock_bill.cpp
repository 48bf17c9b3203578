/* The mould-part blank list: for every picked mould part (insert, plate,
   slide) its blank, the part's length, width and height each grown by twice
   the allowance of that axis, one table line per part on drawing sheets
   PART_KL_SHEET<letter><page> with the part information that the
   part-information command wrote (PART_* attributes), and, when asked for,
   the blank-list and shop-system workbooks with a picture of each part.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\part\config_part.def, other_def\auto_sys.def,
   lang\workpiece_stock_bill.txt, the sheet template part\part_kl_single_A4.prt
   and the workbook templates part\workpiece_stock_bill_sheet.xls(x) and
   part\part_erp_interface_sheet.xls(x); reads and writes the dialog's state
   file temp\workpiece_stock_bill.dat. */
#define UF_CALL_SOURCE "workpiece_stock_bill"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include "sheet_setting.h"
#include "blanklib.h"
#include "call_report.h"
#include "dialog_runner.h"
#include "elec_base_module.h"
#include "elecrecord.h"
#include "exchange.h"
#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "sheet_library.h"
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
#include "workpiece_bill_book_writer.h"
#include "workpiece_stock_bill_dlg_items.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\part\\config_part.def"
#define AUTO_SYS_FILE FRAME_CONF_DIR "\\other_def\\auto_sys.def"
#define CATALOGUE FRAME_LANG_DIR "\\workpiece_stock_bill.txt"
#define SHEET_TEMPLATE FRAME_CONF_DIR "\\part\\part_kl_single_A4.prt"
#define BLANK_TEMPLATE FRAME_CONF_DIR "\\part\\workpiece_stock_bill_sheet.xls"
#define ERP_TEMPLATE FRAME_CONF_DIR "\\part\\part_erp_interface_sheet.xls"
#define DESK_PROGRAM FRAME_CONF_DIR "\\exe\\WorkpieceBillDesk\\WorkpieceBillDesk.exe"
#define SHEET_PREFIX "PART_KL_SHEET"
#define CATALOGUE_TEXTS 51
#define I(id) WORKPIECE_STOCK_BILL_##id

/* ---- The dialog's remembered record (296 bytes) ---------------------------- */

typedef struct part_kl_dialog_state {
  char project_no[80];   /* STR_2 */
  char client[80];       /* STR_1 */
  char requisition[80];  /* STR_4 */
  double allowance[3];   /* REAL_2, REAL_3, REAL_4: per side */
  int decimals;          /* RADIO_5 */
  int radio_10;          /* RADIO_10: kept, not used */
  int same_name_once;    /* TOGGLE_10 */
  int blank_book;        /* TOGGLE_8 */
  int erp_book;          /* TOGGLE_21 */
  int absolute_box;      /* TOGGLE_14 */
  int default_count;     /* INT_5 */
  int padding;
} part_kl_dialog_state;
static_assert(offsetof(part_kl_dialog_state, allowance) == 240, "allowances at 240");
static_assert(offsetof(part_kl_dialog_state, decimals) == 264, "decimals at 264");
static_assert(offsetof(part_kl_dialog_state, default_count) == 288, "count at 288");
static_assert(sizeof(part_kl_dialog_state) == 296, "296-byte record");

#define S part_kl_dialog_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_2), S, project_no, 0),
    MY_TEXT_FIELD(I(STR_1), S, client, 0),
    MY_TEXT_FIELD(I(STR_4), S, requisition, 0),
    MY_REAL_FIELD(I(REAL_2), S, allowance[0], -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(I(REAL_3), S, allowance[1], -1e6, 1e6, 0.0, 0),
    MY_REAL_FIELD(I(REAL_4), S, allowance[2], -1e6, 1e6, 0.0, 0),
    MY_INT_FIELD(I(RADIO_5), S, decimals, 0, 4, 2, 0),
    MY_INT_FIELD(I(RADIO_10), S, radio_10, 0, 2, 2, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), S, same_name_once, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_8), S, blank_book, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_21), S, erp_book, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, absolute_box, 0, 0),
    MY_INT_FIELD(I(INT_5), S, default_count, -1000000, 1000000, 1, 0),
};
#undef S
#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

/* ---- Columns --------------------------------------------------------------- */

enum column_id {
  COL_SEQUENCE, COL_PROJECT_NO, COL_NAME, COL_MAT_CODE, COL_COUNT, COL_KL_SIZE, COL_REAL_SIZE, COL_SHAPE,
  COL_PART_TYPE, COL_PART_MAT, COL_RULED, COL_AGAIN, COL_REMARKS, COL_STANDARD, COL_QUENCH, COL_HARDNESS, COL_UNIT,
  COL_ADD_1, COL_ADD_2, COL_COUNT_ALL
};

typedef struct column_def {
  const char *stem;
  int first_text, second_text;   /* ufusr_NN of the layout box */
} column_def;

/* stem | layout texts; in the order the configuration is read */
static const column_def kColumns[COL_COUNT_ALL] = {
    {"sequence", 4, 5},           {"project_no", 6, 7},          {"part_name", 8, 9},
    {"mat_code", 10, 11},         {"part_count", 12, 13},        {"part_kl_size", 14, 15},
    {"part_real_size", 16, 17},   {"part_shape", 42, 43},        {"part_type", 18, 19},
    {"part_mat", 20, 21},         {"part_ruled_surface", 22, 23}, {"part_again_mach", 24, 25},
    {"part_remarks", 26, 27},     {"standard_parts", 44, 45},    {"is_quench", 46, 47},
    {"mat_hardness", 48, 49},     {"part_unit", 50, 51},         {"part_additional_1", 28, 29},
    {"part_additional_2", 30, 31},
};

/* The order the cells of a line are drawn in. */
static const int kDrawOrder[] = {COL_SEQUENCE, COL_PROJECT_NO, COL_NAME,     COL_MAT_CODE, COL_KL_SIZE,
                                 COL_REAL_SIZE, COL_COUNT,     COL_SHAPE,    COL_PART_TYPE, COL_PART_MAT,
                                 COL_RULED,    COL_AGAIN,      COL_STANDARD, COL_QUENCH,   COL_HARDNESS,
                                 COL_UNIT,     COL_REMARKS,    COL_ADD_1,    COL_ADD_2};

typedef struct column_state {
  int on;
  double start, end;
} column_state;

/* ---- The parts ------------------------------------------------------------- */

#define PART_TEXT_BUFSIZE 80
#define PART_NAME_BUFSIZE 384

/* What the list shows of one part: PART_* attributes and its size. */
typedef struct part_kl_data {
  int count;
  double size[3];                       /* length, width, height */
  char project_no[PART_TEXT_BUFSIZE];
  char name[31];
  char mat_code[PART_TEXT_BUFSIZE];
  char texts[12][PART_TEXT_BUFSIZE];    /* shape ... remarks, kTextAttrs order */
} part_kl_data;

/* The twelve texts from shape to remarks, in reading order. */
enum { T_SHAPE, T_PART_TYPE, T_PART_MAT, T_RULED, T_AGAIN, T_STANDARD, T_QUENCH, T_HARDNESS, T_UNIT, T_ADD_1,
       T_ADD_2, T_REMARKS, T_COUNT };
static const char *const kTextAttrs[T_COUNT] = {
    "PART_SHAPE",         "PART_PART_TYPE", "PART_PART_MAT",    "PART_RULED_SURFACE",
    "PART_AGAIN_MACH",    "PART_IS_STANDARD_PARTS", "PART_IS_QUENCH", "MAT_HARDNESS",
    "PART_UNIT",          "PART_ADDITIONAL_1", "PART_ADDITIONAL_2", "PART_REMARKS"};

typedef struct part_kl_node {
  char name[PART_NAME_BUFSIZE];
  tag_t solid;
  part_kl_data data;
  char stem[PART_NAME_BUFSIZE];
  long number;
  struct part_kl_node *next;
} part_kl_node;

/* ---- Run state --------------------------------------------------------------- */

typedef struct list_config {
  double row_height, note_height, y_start, y_end;
  int total_count_line;
  char separator[FRAME_TEXT_BUFSIZE];
  int bound_line_size;
  char kl_order[FRAME_TEXT_BUFSIZE], erp_order[FRAME_TEXT_BUFSIZE];
  int run_desk;
  int body_start_row, body_end_row, more_page, per_page_count, erp_head;
  int cells[4][3];   /* client, project number, requisition, date: switch, row, column */
} list_config;

typedef struct list_run {
  char texts[CATALOGUE_TEXTS][FRAME_TEXT_BUFSIZE];
  int unmeasured;   /* a part's box could not be measured (its message shown) */
  part_kl_dialog_state dialog;   /* the run's copies from OK */
  char book_path[MAX_FSPEC_SIZE + 1];
  char erp_path[MAX_FSPEC_SIZE + 1];
  int confirmed;
  list_config config;
  column_state columns[COL_COUNT_ALL];
  part_kl_node *list;
  int list_count;
  char date[52];
  char letter;
  int sheet_number;
  double y;
  int first_line;
  int line_number, total_count;
  kl_list_session session;   /* what the run changed and puts back */
  workpiece_bill_book_header header;
  workpiece_bill_book_record *first, *last;
  char blank_template[MAX_FSPEC_SIZE + 2], erp_template[MAX_FSPEC_SIZE + 2];
  int wrote_erp;
} list_run;

static list_run *s_run;

static const char *text_of(int number) { return s_run->texts[number - 1]; }

#define SET(field, text) MY_copy_text(field, sizeof(field), (text) ? (text) : "")

/* ---- Configuration ------------------------------------------------------------ */

static int read_number(const char *key, double *value) { return sheet_read_setting(key, value, CONFIG_FILE); }

static int read_flag(const char *key, int *flag) { return sheet_read_flag(key, flag, CONFIG_FILE); }

/* A column's switch: 0 is off, any other number on. */
static int read_column_switch(const char *key, int *on) { return sheet_read_nonzero(key, on, CONFIG_FILE); }

static int read_whole(const char *key, int *value) { return sheet_read_whole(key, value, CONFIG_FILE); }

/* One column: its switch and, when on, its sites; misplaced sites end the
   run after the column's box. */
static int read_column(int id) {
  const column_def *c = &kColumns[id];
  column_state *s = &s_run->columns[id];
  char key[96];
  snprintf(key, sizeof key, "require_%s:", c->stem);
  if (!read_column_switch(key, &s->on)) return 0;
  if (!s->on) return 1;
  snprintf(key, sizeof key, "%s_x_start_site:", c->stem);
  if (!read_number(key, &s->start)) return 0;
  snprintf(key, sizeof key, "%s_x_end_site:", c->stem);
  if (!read_number(key, &s->end)) return 0;
  if (s->start < s->end) return 1;
  char message[4 * FRAME_TEXT_BUFSIZE + 64];
  snprintf(message, sizeof message, "%s %s %s\n%s", text_of(3), CONFIG_FILE, text_of(c->first_text),
           text_of(c->second_text));
  MY_show_message(message);
  return 0;
}

/* A heading cell of the workbooks: its switch, then (when on) row and column. */
static int read_cell(const char *stem, int cell[3]) {
  char key[96];
  snprintf(key, sizeof key, "require_%s:", stem);
  if (!read_flag(key, &cell[0])) return 0;
  if (!cell[0]) return 1;
  static const char *const parts[2] = {"row", "column"};
  for (int i = 0; i < 2; ++i) {
    snprintf(key, sizeof key, "%s_%s:", strcmp(stem, "excel_project_no") == 0 ? "project_no" : stem, parts[i]);
    // a cell of the worksheet, as the other lists read theirs
    if (!MY_read_config_int_in(key, &cell[i + 1], CONFIG_FILE, 0, i == 0 ? 1000000 : 16384, 0)) return 0;
  }
  return 1;
}

/* Every key in the order the run reads them; 0 ends the run. */
static int read_list_config(void) {
  list_config *c = &s_run->config;
  if (!sheet_read_list_band(CONFIG_FILE, &c->row_height, &c->note_height, &c->y_start, &c->y_end))
    return 0;
  for (int id = 0; id < COL_COUNT_ALL; ++id) {
    if (!read_column(id)) return 0;
    if (id == COL_COUNT && !read_flag("require_total_part_count:", &c->total_count_line)) return 0;
    if (id == COL_REAL_SIZE && !read_config_value_char("len_width_height_space_char:", c->separator, CONFIG_FILE))
      return 0;
  }
  if (!read_whole("excel_bound_line_size:", &c->bound_line_size)) return 0;
  if (c->bound_line_size < 1 || c->bound_line_size > 4) {
    char message[FRAME_TEXT_BUFSIZE + 32];
    snprintf(message, sizeof message, "excel_bound_line_size: %s", text_of(32));
    MY_show_message(message);
    return 0;
  }
  // the desk program starts only for 1
  if (!read_config_value_char("excel_kl_order:", c->kl_order, CONFIG_FILE) ||
      !read_config_value_char("excel_erp_interface_order:", c->erp_order, CONFIG_FILE) ||
      !MY_read_config_code_strict("require_part_kl_run_exe:", &c->run_desk, AUTO_SYS_FILE, 0, 1))
    return 0;
  // the workbook's first body row is a row of the worksheet (a default
  // would write over its title); its last row and page counts are said
  // with the default 0 they go on with outside 0..1000000
  if (!MY_read_config_int_strict("excel_body_start_row:", &c->body_start_row, CONFIG_FILE, 1, FRAME_SHEET_ROWS_MAX))
    return 0;
  static const char *const rows[] = {"excel_body_end_row:", "requisition_more_page:",
                                     "requisition_per_page_elec_count:"};
  int *values[] = {&c->body_end_row, &c->more_page, &c->per_page_count};
  for (int i = 0; i < 3; ++i)
    if (!MY_read_config_int_in(rows[i], values[i], CONFIG_FILE, 0, 1000000, 0)) return 0;
  return read_whole("requisition_erp_excel_head:", &c->erp_head) && read_cell("client", c->cells[0]) &&
         read_cell("excel_project_no", c->cells[1]) && read_cell("requisition_name", c->cells[2]) &&
         read_cell("requisition_date", c->cells[3]);
}

/* ---- Dialog ---------------------------------------------------------------------- */

static part_kl_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, COUNT(kFields), &s_state, sizeof s_state, 0};

static const char *const kDialogKeys[] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "sel_excel_file_01:",
                                          "sel_excel_file_02:"};
static char s_dialog_texts[5][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {CATALOGUE, kDialogKeys, 5, s_dialog_texts, 0};

static void part_kl_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.decimals = 2;
  s_state.radio_10 = 2;
  s_state.same_name_once = 1;
  s_state.blank_book = 1;
  s_state.default_count = 1;
}

static void book_items_sensitive(int dialog_id, int on) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(WIDE_S_19), on);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, I(ACTION_19), on);
}

/* The project number of the first shown solid that carries one. */
static void shown_project_no(char *out, size_t size) {
  out[0] = '\0';
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  for (int i = 0; i < count && !out[0]; ++i) read_obj_string_att_sized(solids[i], "PART_PROJECT_NO", out, size);
  UF_free(solids);
}

static int part_kl_constructor_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char project[PART_TEXT_BUFSIZE];
  shown_project_no(project, sizeof project);
  if (project[0]) MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_2), project);
  char folder[MAX_FSPEC_SIZE + 1] = "", name[MAX_FSPEC_SIZE + 1] = "", path[3 * MAX_FSPEC_SIZE];
  MY_ask_display_part_dir(folder);
  MY_ask_display_part_short_name(name);
  /* The workbook takes the extension of the template that is shipped. */
  const char *ext = strrchr(s_run->blank_template, '.');
  snprintf(path, sizeof path, "%s%s_part_bom%s", folder, name, ext ? ext : ".xls");
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_19), path);
  book_items_sensitive(dialog_id, s_state.blank_book || s_state.erp_book);
  UF_UI_set_prompt("KX 模具零件备料单: 设定余量和输出, 按确定选择零件");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  for (int i = 0; i < 3; ++i)
    if (s_state.allowance[i] < 0) {
      MY_show_message(s_dialog_texts[i]);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  s_run->dialog = s_state;
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_19), s_run->book_path, sizeof s_run->book_path);
  s_run->confirmed = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int exit_dlg_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int toggle_excel_output_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  book_items_sensitive(dialog_id, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_8)) ||
                                      MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_21)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sel_excel_file(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char filter[MAX_FSPEC_SIZE + 1] = "", chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_19), filter, sizeof filter);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(s_dialog_texts[3], s_dialog_texts[4], filter, "", chosen, &response)) == 0 &&
      response == UF_UI_OK)
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_19), chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {I(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, toggle_excel_output_cb},
    {I(ACTION_19), UF_STYLER_ACTIVATE_CB, sel_excel_file},
};

/* 1 when the dialog was confirmed with OK; a dialog that cannot be made, or
   whose texts are missing, ends the run as Cancel does. */
static int run_dialog(void) {
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = WORKPIECE_STOCK_BILL_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = FRAME_TEMP_DIR "\\workpiece_stock_bill.dat";
  dialog.save_fail_text = "Write err!";
  dialog.texts = &s_dialog_block;
  dialog.defaults = part_kl_defaults;
  dialog.open = part_kl_constructor_cb;
  dialog.ok = ok_cb;
  dialog.back = exit_dlg_cb;
  dialog.cancel = exit_dlg_cb;
  dialog.items = kItems;
  dialog.item_count = COUNT(kItems);
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.missing_texts_answer = UF_UI_CB_EXIT_DIALOG;
  dialog.user = s_run;
  if (MY_dialog_run(&dialog) != 0) return 0;
  return s_run->confirmed;
}

/* ---- Collection and order ------------------------------------------------------- */

/* The part's data but its name: PART_* attributes, its size from PART_LEN, _WIDTH and
   _HEIGHT when all three are there, else its box (absolute or in the work
   coordinate system); 0 sizes when neither gives them. */
static void read_part_kl_data(tag_t solid, part_kl_data *data, int absolute_box) {
  memset(data, 0, sizeof *data);
  data->count = s_run->dialog.default_count;
  read_obj_string_att_sized(solid, "PART_PROJECT_NO", data->project_no, sizeof data->project_no);
  read_obj_string_att_sized(solid, "PART_MAT_CODE", data->mat_code, sizeof data->mat_code);
  int count = 0;
  if (read_obj_int_att(solid, "PART_COUNT", &count)) data->count = count;
  for (int t = 0; t < T_COUNT; ++t) read_obj_string_att_sized(solid, kTextAttrs[t], data->texts[t], PART_TEXT_BUFSIZE);
  static const char *const size_attrs[3] = {"PART_LEN", "PART_WIDTH", "PART_HEIGHT"};
  double size[3];
  int all = 1;
  for (int i = 0; i < 3 && all; ++i) all = read_obj_real_att(solid, size_attrs[i], &size[i]);
  if (all) {
    memcpy(data->size, size, sizeof size);
    return;
  }
  double min[3], max[3];
  int measured = absolute_box ? MY_solid_box_dist_method(solid, min, max) : MY_solid_box_dist_method_wcs(solid, min, max);
  if (measured)
    for (int i = 0; i < 3; ++i) data->size[i] = max[i] - min[i];
  else
    s_run->unmeasured = 1;   // after the measure's message: the part would be listed with sizes 0
}

static void free_part_list(part_kl_node **list) {
  while (*list) {
    part_kl_node *next = (*list)->next;
    free(*list);
    *list = next;
  }
}

/* Nodes of one name stem, ordered by their trailing number (stable). */
typedef struct part_group {
  part_kl_node *first;
  int opened;   /* the order groups were opened in, for ties */
} part_group;

static part_kl_node *sorted_by_number(part_kl_node *chain) {
  part_kl_node *sorted = NULL;
  while (chain) {
    part_kl_node *node = chain;
    chain = chain->next;
    part_kl_node **at = &sorted;
    while (*at && (*at)->number <= node->number) at = &(*at)->next;
    node->next = *at;
    *at = node;
  }
  return sorted;
}

static int compare_groups(const void *a, const void *b) {
  int c = strcasecmp(((const part_group *)a)->first->name, ((const part_group *)b)->first->name);
  if (c) return c;
  return ((const part_group *)a)->opened - ((const part_group *)b)->opened;
}

/* Picks the parts, groups them by name stem (first seen first), orders each
   group by trailing number and the groups by their first name (letter case
   aside), and reads each part's data. 0 ends the run. */
static int single_part_name_sort_par(part_kl_node **out, int *count) {
  *out = NULL, *count = 0;
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("single_part_name_sort_par_01:", prompt, CATALOGUE)) return 0;
  tag_t *solids = NULL;
  int picked = 0;
  int ok = s_run->dialog.same_name_once ? remove_same_nam(&solids, &picked, prompt)
                                         : MY_select_solids(&solids, &picked, prompt);
  if (!ok || picked == 0) {
    if (solids) UF_free(solids);
    return 0;
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  for (int i = 0; i < picked; ++i) {
    const int named = MY_read_object_name(solids[i], name);
    if (named < 0) {   // reported: not a part without a name
      UF_free(solids);
      return 0;
    }
    if (named == 0) {
      UF_DISP_set_highlight(solids[i], 1);
      char text[FRAME_TEXT_BUFSIZE];
      if (read_lang_text("single_part_name_sort_par_02:", text, CATALOGUE)) MY_show_message(text);
      UF_free(solids);
      return 0;
    }
  }
  /* Groups grow with the pick: no limit on the number of name stems. */
  part_group *groups = (part_group *)calloc((size_t)picked, sizeof(part_group));
  part_kl_node **tails = (part_kl_node **)calloc((size_t)picked, sizeof(part_kl_node *));
  int group_count = 0;
  ok = groups && tails;
  for (int i = 0; ok && i < picked; ++i) {
    part_kl_node *node = (part_kl_node *)calloc(1, sizeof *node);
    if (!node) {
      char text[FRAME_TEXT_BUFSIZE];
      if (read_lang_text("single_part_name_sort_par_04:", text, CATALOGUE)) MY_show_message(text);
      ok = 0;
      break;
    }
    node->solid = solids[i];
    if (UF_CALL(UF_OBJ_ask_name(solids[i], node->name)) != 0) {
      free(node);
      UF_DISP_set_highlight(solids[i], 1);
      char text[FRAME_TEXT_BUFSIZE];
      if (read_lang_text("single_part_name_sort_par_03:", text, CATALOGUE)) MY_show_message(text);
      ok = 0;
      break;
    }
    split_name_trailing_number(node->name, node->stem, sizeof node->stem, &node->number);
    int g = 0;
    while (g < group_count && strcmp(groups[g].first->stem, node->stem) != 0) ++g;
    if (g == group_count) {
      groups[group_count].first = node;
      groups[group_count].opened = group_count;
      tails[group_count++] = node;
    } else {
      tails[g]->next = node;
      tails[g] = node;
    }
  }
  if (ok) {
    for (int g = 0; g < group_count; ++g) groups[g].first = sorted_by_number(groups[g].first);
    qsort(groups, (size_t)group_count, sizeof(part_group), compare_groups);
    part_kl_node **at = out;
    for (int g = 0; g < group_count; ++g) {
      *at = groups[g].first;
      while (*at) at = &(*at)->next;
    }
    // the name as read (and checked) when the node was made, not read again
    for (part_kl_node *n = *out; n; n = n->next) {
      read_part_kl_data(n->solid, &n->data, s_run->dialog.absolute_box);
      MY_copy_text(n->data.name, sizeof n->data.name, n->name);
    }
    *count = picked;
  } else {
    for (int g = 0; g < group_count; ++g) free_part_list(&groups[g].first);
  }
  free(groups);
  free(tails);
  UF_free(solids);
  return ok;
}

/* ---- Sheets ---------------------------------------------------------------------- */

/* This list's sheet: the size of config_part.def, the date-and-hour and page
   notes, the client, project number and requisition name. 0 after a
   message when a text, a key, the application or the sheet is refused. */
static int import_single_kl_dra(const char *sheet_name, const char *project_no, tag_t *sheet) {
  *sheet = NULL_TAG;
  static const char *const keys[5] = {"import_single_kl_dra_01:", "import_single_kl_dra_02:",
                                      "import_single_kl_dra_03:", "import_single_kl_dra_05:",
                                      "import_single_kl_dra_06:"};
  char texts[5][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 5; ++i)
    if (!read_lang_text(keys[i], texts[i], CATALOGUE)) return 0;
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_DRAFTING && app != UF_APP_MODELING) {
    MY_show_message(texts[0]);
    return 0;
  }
  enum { P_PROJECT, P_PAGE, P_TIME, P_CLIENT, P_REQUISITION, P_COUNT };
  static const char *const point_keys[P_COUNT][2] = {
      {"project_no_note_point_x:", "project_no_note_point_y:"},
      {"kl_page_note_point_x:", "kl_page_note_point_y:"},
      {"kl_time_note_point_x:", "kl_time_note_point_y:"},
      {"client_note_point_x:", "client_note_point_y:"},
      {"requisition_name_note_point_x:", "requisition_name_note_point_y:"},
  };
  double points[P_COUNT][3];
  for (int i = 0; i < P_COUNT; ++i) {
    points[i][2] = 0;
    if (!read_number(point_keys[i][0], &points[i][0]) || !read_number(point_keys[i][1], &points[i][1])) return 0;
  }
  double height = 0, width = 0;
  if (!read_number("part_kl_sheet_high:", &height) || !read_number("part_kl_sheet_width:", &width)) return 0;
  char date[64], page[2 * FRAME_TEXT_BUFSIZE + 16];
  kl_date_hour_text(date, sizeof date);
  /* The page number follows PART_KL_SHEET and the letter. */
  snprintf(page, sizeof page, "%s %d %s", texts[1], kl_sheet_page_number(sheet_name, 14), texts[2]);
  if (!kl_sheet_from_template(sheet_name, height, width, SHEET_TEMPLATE, texts[3], texts[4], sheet)) return 0;
  UF_DRF_lettering_preferences_t saved, working;
  int have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    working = saved;
    working.general_text.cspace_factor = 1.0;
    working.general_text.aspect_ratio = 0.8;
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  char *lines[1];
  tag_t note = NULL_TAG;
  lines[0] = date;
  UF_CALL(UF_DRF_create_note(1, lines, points[P_TIME], 0, &note));
  lines[0] = page;
  UF_CALL(UF_DRF_create_note(1, lines, points[P_PAGE], 0, &note));
  kl_sheet_shim_note(s_run->dialog.client, points[P_CLIENT]);
  kl_sheet_shim_note(project_no, points[P_PROJECT]);
  if (have_saved) {
    working.general_text.size = 4.0;
    UF_CALL(UF_DRF_set_lettering_preferences(&working));
  }
  kl_sheet_shim_note(s_run->dialog.requisition, points[P_REQUISITION]);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

static int new_sheet(void) {
  char name[UF_OBJ_NAME_BUFSIZE];
  kl_sheet_next_name(SHEET_PREFIX, s_run->letter, &s_run->sheet_number, text_of(38), name, sizeof name);
  tag_t sheet = NULL_TAG;
  if (!import_single_kl_dra(name, s_run->dialog.project_no, &sheet)) return 0;
  s_run->y = s_run->config.y_start;
  return 1;
}

static int draw_cell(int id, const char *text) {
  const column_state *c = &s_run->columns[id];
  if (!c->on) return 1;
  return draw_kl_table_cell(s_run->config.row_height, s_run->y, c->start, c->end, text, 6);
}

/* "length<sep>width<sep>height" with the dialog's decimals. */
static void size_text(const double size[3], char *out, size_t size_of_out) {
  char v[3][FRAME_NUMBER_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i) MY_format_decimals_trim(size[i], (unsigned)s_run->dialog.decimals, v[i]);
  const char *sep = s_run->config.separator;
  snprintf(out, size_of_out, "%s%s%s%s%s", v[0], sep, v[1], sep, v[2]);
}

static void blank_size_of(const part_kl_data *d, double blank[3]) {
  for (int i = 0; i < 3; ++i) blank[i] = d->size[i] + 2 * s_run->dialog.allowance[i];
}

static void two_decimals(double v, char *out, size_t size) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(v, 2, text);
  MY_copy_text(out, size, text);
}

/* The part's workbook record, appended to the run's list; 0 when memory
   runs out. */
static int add_book_record(const part_kl_node *node, const char *blank_text, const char *real_text) {
  workpiece_bill_book_record *r = (workpiece_bill_book_record *)calloc(1, sizeof *r);
  if (!r) {
    MY_show_message("内存不够，无法分配!");
    return 0;
  }
  const part_kl_data *d = &node->data;
  snprintf(r->line_number, sizeof r->line_number, "%d", s_run->line_number);
  SET(r->project_no, d->project_no[0] ? d->project_no : s_run->dialog.project_no);
  SET(r->name, d->name[0] ? d->name : text_of(39));
  SET(r->mat_code, d->mat_code);
  SET(r->blank, blank_text);
  double blank[3];
  blank_size_of(d, blank);
  two_decimals(d->count * blank[0] * blank[1] * blank[2], r->blank_volume, sizeof r->blank_volume);
  SET(r->real_size, real_text);
  snprintf(r->count, sizeof r->count, "%d", d->count);
  char *const texts[T_COUNT] = {r->shape,        r->part_type, r->part_mat, r->ruled_surface,
                                r->again_mach,   r->standard_part, r->quench, r->hardness,
                                r->unit,         r->additional_1, r->additional_2, r->remarks};
  for (int t = 0; t < T_COUNT; ++t) MY_copy_text(texts[t], PART_TEXT_BUFSIZE, d->texts[t]);
  SET(r->requisition, s_run->dialog.requisition);
  SET(r->date, s_run->date);
  SET(r->client, s_run->dialog.client);
  double v = 0;
  /* Unmeasurable volume or area leave their cell empty. */
  if (strchr(s_run->config.kl_order, '1') && ask_body_volume(node->solid, &v))
    two_decimals(d->count * v, r->volume, sizeof r->volume);
  if (strchr(s_run->config.kl_order, '2') && ask_solid_surface_area(node->solid, &v))
    two_decimals(d->count * v, r->area, sizeof r->area);
  if (s_run->last)
    s_run->last->next = r;
  else
    s_run->first = r;
  s_run->last = r;
  return 1;
}

/* One part's line; 0 when a cell or its record ends the run. */
static int draw_line(const part_kl_node *node, int books) {
  const part_kl_data *d = &node->data;
  char cell[COL_COUNT_ALL][FRAME_DIALOG_TEXT_MAX];
  for (int i = 0; i < COL_COUNT_ALL; ++i) cell[i][0] = '\0';
  double blank[3];
  blank_size_of(d, blank);
  snprintf(cell[COL_SEQUENCE], sizeof cell[0], "%d", s_run->line_number);
  MY_copy_text(cell[COL_PROJECT_NO], sizeof cell[0], d->project_no[0] ? d->project_no : s_run->dialog.project_no);
  MY_copy_text(cell[COL_NAME], sizeof cell[0], d->name[0] ? d->name : text_of(39));
  MY_copy_text(cell[COL_MAT_CODE], sizeof cell[0], d->mat_code);
  size_text(blank, cell[COL_KL_SIZE], sizeof cell[0]);
  size_text(d->size, cell[COL_REAL_SIZE], sizeof cell[0]);
  snprintf(cell[COL_COUNT], sizeof cell[0], "%d", d->count);
  static const int text_columns[T_COUNT] = {COL_SHAPE,    COL_PART_TYPE, COL_PART_MAT, COL_RULED,
                                            COL_AGAIN,    COL_STANDARD,  COL_QUENCH,   COL_HARDNESS,
                                            COL_UNIT,     COL_ADD_1,     COL_ADD_2,    COL_REMARKS};
  for (int t = 0; t < T_COUNT; ++t) MY_copy_text(cell[text_columns[t]], sizeof cell[0], d->texts[t]);
  for (int id : kDrawOrder)
    if (!draw_cell(id, cell[id])) return 0;
  s_run->total_count += d->count;
  s_run->y -= s_run->config.row_height;
  return !books || add_book_record(node, cell[COL_KL_SIZE], cell[COL_REAL_SIZE]);
}

/* ---- Pictures, workbooks and the follow-up program ------------------------------ */

static int set_blank(tag_t object, int blanked) {
  return UF_CALL(UF_OBJ_set_blank_status(object, blanked ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

/* A trimetric picture of each part alone, when an order asks for pictures.
   Whatever happens, what was blanked is shown again. */
static void take_pictures(void) {
  const list_config *c = &s_run->config;
  const part_kl_dialog_state *d = &s_run->dialog;
  if (!((d->blank_book && strchr(c->kl_order, '3')) || (d->erp_book && strchr(c->erp_order, '7')))) return;
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  tag_t *shown = NULL;
  int count = 0;
  if (!collect_visible_objects(&shown, &count)) return;
  for (int i = 0; i < count; ++i) set_blank(shown[i], 1);
  int index = 0;
  workpiece_bill_book_record *r = s_run->first;
  for (const part_kl_node *node = s_run->list; node && r; node = node->next, r = r->next) {
    set_blank(node->solid, 0);
    UF_CALL(uc6464(s_run->session.layout, "", "Trimetric"));
    UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
    /* A token of the list, not the part's name: a name may hold what a path
       must not. */
    snprintf(r->picture_path, sizeof r->picture_path, FRAME_TEMP_DIR "\\part_picture_%d_kl.png", ++index);
    if (UF_CALL(UF_DISP_create_framed_image(r->picture_path, UF_DISP_PNG, UF_DISP_WHITE, NULL, 0, 0)) != 0)
      r->picture_path[0] = '\0';
    set_blank(node->solid, 1);
  }
  for (int i = 0; i < count; ++i) set_blank(shown[i], 0);
  free(shown);
  UF_CALL(UF_DRAW_set_display_state(state));
}

/* The interface workbook: the blank workbook's path cut at its last "." of
   the file name, "_erp" and the template's extension. */
static void erp_path_of(const char *book, char *out, size_t size) {
  char stem[MAX_FSPEC_SIZE + 1];
  MY_copy_text(stem, sizeof stem, book);
  char *dot = strrchr(stem, '.');
  char *slash = strrchr(stem, '\\');
  if (dot && (!slash || dot > slash)) *dot = '\0';
  const char *ext = strrchr(s_run->erp_template, '.');
  char joined[2 * MAX_FSPEC_SIZE + 8];
  snprintf(joined, sizeof joined, "%s_erp%s", stem, ext ? ext : ".xls");
  MY_copy_text(out, size, joined);
}


static void fill_header(void) {
  workpiece_bill_book_header *h = &s_run->header;
  const list_config *c = &s_run->config;
  memset(h, 0, sizeof *h);
  SET(h->client, s_run->dialog.client);
  SET(h->project_no, s_run->dialog.project_no);
  SET(h->requisition, s_run->dialog.requisition);
  SET(h->date, s_run->date);
  int *cells[4] = {h->client_cell, h->project_no_cell, h->requisition_cell, h->date_cell};
  for (int i = 0; i < 4; ++i) {
    cells[i][0] = c->cells[i][0];
    if (c->cells[i][0]) cells[i][1] = c->cells[i][1], cells[i][2] = c->cells[i][2];
  }
  h->body_start_row = c->body_start_row;
  h->body_end_row = c->body_end_row;
  h->bound_line_size = c->bound_line_size;
  h->more_page = c->more_page;
  h->per_page_count = c->per_page_count;
}

static int fill_workpiece_book(const char *scratch, void *) {
  SET(s_run->header.path, scratch);
  return export_to_excel_2010(&s_run->header, s_run->first) == 1;
}

/* One workbook: the template copied beside the target (a scratch file of
   this run's own), filled, and moved into the target's place only when
   complete. 0 after the message naming the workbook and what failed (an
   older workbook stays as it was). */
static int write_book(const char *template_path, const char *target, const char *order, int heading) {
  workpiece_bill_book_header *h = &s_run->header;
  snprintf(h->total_count, sizeof h->total_count, "%d", s_run->total_count);
  SET(h->order, order);
  h->heading = heading;
  int stage = MY_FILL_NO_TEMPLATE;
  int placed = MY_fill_copy_into_place(template_path, target, fill_workpiece_book, NULL, &stage);
  SET(h->path, target);
  if (!placed) MY_show_fill_failure(target, template_path, stage);
  return placed;
}

/* The workbooks the dialog asks for; 0 after the message when none can be
   written whole. A host call that failed during the run (in the listing
   window) may have left a size, volume or picture of the list wrong, which
   a workbook would carry on as right: none is written then. */
static int write_books(int failures_at_start) {
  const part_kl_dialog_state *d = &s_run->dialog;
  if ((d->blank_book || d->erp_book) && MY_reported_call_failures() != failures_at_start) {
    MY_show_message("运行中有错误(见信息窗口), 备料工作簿没有写出!");
    return 0;
  }
  if (d->blank_book && !write_book(s_run->blank_template, s_run->book_path, s_run->config.kl_order, 1)) return 0;
  if (d->erp_book) {
    if (!write_book(s_run->erp_template, s_run->erp_path, s_run->config.erp_order, s_run->config.erp_head)) return 0;
    s_run->wrote_erp = 1;
  }
  return 1;
}

static void start_desk(void) {
  const char *path = s_run->wrote_erp ? s_run->erp_path : "";
  /* The path is one quoted argument; a path holding a quote could split it. */
  if (strchr(path, '"')) return;
  char argument[MAX_FSPEC_SIZE + 4];
  snprintf(argument, sizeof argument, "\"%s\"", path);
  ShellExecuteA(NULL, "open", DESK_PROGRAM, argument, NULL, 1);
}

static void free_records(void) {
  while (s_run->first) {
    workpiece_bill_book_record *next = s_run->first->next;
    if (s_run->first->picture_path[0]) kx_remove(s_run->first->picture_path);
    free(s_run->first);
    s_run->first = next;
  }
  s_run->last = NULL;
}

/* ---- Run ---------------------------------------------------------------------------- */




static int read_catalogue(void) {
  static const int first[] = {3, 39, 41};
  for (int n : first) {
    char key[32];
    snprintf(key, sizeof key, "ufusr_%02d:", n);
    if (!read_lang_text(key, s_run->texts[n - 1], CATALOGUE)) return 0;
  }
  /* The others are read here too, so that a missing one stops the run
     before anything is drawn rather than half-way through. */
  for (int i = 0; i < CATALOGUE_TEXTS; ++i) {
    if (i + 1 == 3 || i + 1 == 39 || i + 1 == 41) continue;
    char key[32];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_run->texts[i], CATALOGUE)) return 0;
  }
  return 1;
}


/* Asks before the existing workbooks are replaced; 0 ends the run. */
static int check_targets(void) {
  const part_kl_dialog_state *d = &s_run->dialog;
  if (!d->blank_book && !d->erp_book) return 1;
  fill_header();
  if (d->blank_book && !kl_confirm_replace(s_run->book_path, text_of(33), 0)) return 0;
  erp_path_of(s_run->book_path, s_run->erp_path, sizeof s_run->erp_path);
  return !d->erp_book || kl_confirm_replace(s_run->erp_path, text_of(35), 0);
}

/* The part loop and the totals line; 0 when the run ended on the way. */
static int draw_list(void) {
  const int books = s_run->dialog.blank_book || s_run->dialog.erp_book;
  s_run->y = s_run->config.y_start;
  s_run->first_line = 1;
  for (const part_kl_node *node = s_run->list; node; node = node->next) {
    if (s_run->first_line || s_run->y <= s_run->config.y_end) {
      if (!new_sheet()) return 0;
      s_run->first_line = 0;
    }
    ++s_run->line_number;
    if (!draw_line(node, books)) return 0;
  }
  if (s_run->config.total_count_line && s_run->columns[COL_COUNT].on) {
    char text[2 * FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text, "%s %d", text_of(40), s_run->total_count);   // (wider ran past its cell)
    draw_cell(COL_COUNT, text);
  }
  return 1;
}

static void run(void) {
  const int failures_at_start = MY_reported_call_failures();
  if (!read_catalogue()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(text_of(1));
    return;
  }
  if (!restrict_nx_versio()) return;
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_MODELING) {
    MY_show_message(text_of(2));
    return;
  }
  if (!read_list_config()) return;
  kl_choose_workbook_template(BLANK_TEMPLATE, s_run->blank_template, sizeof s_run->blank_template);
  kl_choose_workbook_template(ERP_TEMPLATE, s_run->erp_template, sizeof s_run->erp_template);
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  snprintf(s_run->date, sizeof s_run->date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  if (!run_dialog()) return;
  if (!check_targets()) return;
  if (!single_part_name_sort_par(&s_run->list, &s_run->list_count)) return;
  // a run with a failure goes back to this mark, set before the list
  // changes anything: without it there is no run (the list would stay,
  // said to be taken back)
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  kl_list_set_preferences(&s_run->session, s_run->config.note_height);
  kl_list_show_model();
  kl_list_note_layout(&s_run->session);
  s_run->letter = kl_sheet_free_letter(SHEET_PREFIX);
  if (!s_run->letter) {
    MY_show_message(text_of(37));
    return;
  }
  kl_drawing_display_off();
  const int drawn = draw_list();
  if (drawn) take_pictures();
  kl_list_restore(&s_run->session);
  // The workbooks refuse a run with a failure (their message), and the list
  // drawn with it goes back, as does one that stopped after its message.
  const int written = drawn && !s_run->unmeasured && write_books(failures_at_start);
  const int said = !drawn || (!written && !s_run->unmeasured);
  if (kl_list_taken_back(failures_at_start, !drawn || s_run->unmeasured, mark, !said) || !written) return;
  if (s_run->config.run_desk == 1) start_desk();
  MY_show_message(text_of(41));
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_initialize() != 0) return;
  list_run *state = (list_run *)calloc(1, sizeof(list_run));
  if (!state) {
    UF_terminate();
    return;
  }
  s_run = state;
  run();
  kl_list_restore(&s_run->session);
  free_records();
  free_part_list(&state->list);
  s_run = NULL;
  free(state);
  UF_terminate();
}
