/* The single-electrode blank list: for every picked electrode the blank of
   copper or graphite that the stores cut for it, one table line per
   electrode and material on drawing sheets SING_KL_SHEET_<letter><page>,
   with the blank sizes written back on the electrodes (KL_SIZE_*) and,
   when asked for, the blank and shop-system workbooks.

   One source, three commands, chosen by KX_SINGLE_EDITION at build time:
   spark_stock_bill (allowances, smallest sizes, steps, entered and clamp
   sizes), catalog_stock_height_loose (width and length fitted to
   kl_yx_material:) and catalog_stock_length_loose (width and height fitted
   to kl_yz_material:). What differs is the edition record below.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\config_kl_single_sheet.def, config.def,
   other_def\auto_sys.def, other_def\material_lib.def,
   lang\catalog_stock_length_loose.txt, lang\my_func1.txt and the sheet
   template kl_single_A4.prt; reads and writes the dialog's state file
   temp\single_kl_read.dat (catalogue editions: temp\single_kl_gl_x_free.dat). */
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

#define CONFIG_FILE FRAME_CONF_DIR "\\config_kl_single_sheet.def"
#define AUTO_SYS_FILE FRAME_CONF_DIR "\\other_def\\auto_sys.def"
#define CATALOGUE FRAME_LANG_DIR "\\catalog_stock_length_loose.txt"
#define SHEET_TEMPLATE FRAME_CONF_DIR "\\kl_single_A4.prt"
#define DEFAULT_FONT "blockfont (中文岚拓)"
#define CATALOGUE_TEXTS 103

/* ---- Editions ------------------------------------------------------------ */

/* What one build of the list is. */
typedef struct single_edition {
  const char *dialog_file;
  const char *state_file;
  const MY_dlg_field *fields;
  int field_count;
  const char *font_item;
  const char *graphite_item;
  int text_count;        /* ufusr_01: to this one are read */
  int fit;               /* BLANK_FIT_...: allowances or the standard sizes */
  int strict_layout;     /* more misplaced columns end the run (height-free) */
  int weight_late;       /* the weight column's keys come after clamp_type */
  int read_edition;      /* steps, smallest sizes, clamp sizes, smallest first */
} single_edition;


#define S single_kl_dialog_state
#define READ(id) SPARK_STOCK_BILL_##id
#define HIGH(id) CATALOG_STOCK_HEIGHT_LOOSE_##id
#define LONG(id) CATALOG_STOCK_LENGTH_LOOSE_##id
/* The rows every edition has, for its own item names. */
#define COMMON_FIELDS(I, GRAPHITE)                                                         \
  MY_TEXT_FIELD(I(STR_2), S, mould_no, 0), MY_TEXT_FIELD(I(STR_3), S, part_no, 0),         \
      MY_TEXT_FIELD(I(STR_1), S, client, 0), MY_TEXT_FIELD(I(STR_4), S, requisition, 0),   \
      MY_TEXT_FIELD(NULL, S, font_name, 0),                                                \
      MY_REAL_FIELD(I(REAL_2), S, allowance[0], -1e6, 1e6, 1.0, 0),                        \
      MY_REAL_FIELD(I(REAL_3), S, allowance[1], -1e6, 1e6, 1.0, 0),                        \
      MY_REAL_FIELD(I(REAL_4), S, allowance[2], -1e6, 1e6, 1.0, 0),                        \
      MY_INT_FIELD(I(RADIO_5), S, decimals, 0, 4, 0, 0),                                   \
      MY_INT_FIELD(I(RADIO_7), S, order_by_size, 0, 1, 0, 0),                              \
      MY_TOGGLE_FIELD(I(TOGGLE_10), S, same_name_once, 1, 0),                              \
      MY_INT_FIELD(I(RADIO_12), S, dist_boxes, 0, 1, 1, 0),                                \
      MY_TOGGLE_FIELD(I(TOGGLE_8), S, blank_book, 1, 0),                                   \
      MY_TOGGLE_FIELD(I(TOGGLE_21), S, erp_book, 0, 0),                                    \
      MY_INT_FIELD(I(RADIO_27), S, book_split, 0, 2, 0, 0),                                \
      MY_TOGGLE_FIELD(I(GRAPHITE), S, graphite_volume, 0, 0),                              \
      MY_REAL_FIELD(I(REAL_37), S, round_diam_add, -1e6, 1e6, 1.0, 0),                     \
      MY_REAL_FIELD(I(REAL_38), S, round_len_add, -1e6, 1e6, 20.0, 0),                     \
      MY_TOGGLE_FIELD(I(TOGGLE_40), S, round_diam_5, 0, 0), MY_TOGGLE_FIELD(I(TOGGLE_41), S, round_len_5, 0, 0)

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kReadFields[] = {
    COMMON_FIELDS(READ, TOGGLE_31),
    MY_TOGGLE_FIELD(READ(TOGGLE_11), S, round_step[0], 0, 0),
    MY_TOGGLE_FIELD(READ(TOGGLE_12), S, round_step[1], 0, 0),
    MY_TOGGLE_FIELD(READ(TOGGLE_13), S, round_step[2], 0, 0),
    MY_TOGGLE_FIELD(READ(TOGGLE_27), S, smallest_first, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(READ(TOGGLE_29), S, clamp_size, 0, 0),
    MY_TOGGLE_FIELD(READ(TOGGLE_30), S, clamp_round, 0, 0),
    MY_REAL_FIELD(READ(REAL_30), S, clamp_extra, -1e6, 1e6, 0.5, 0),
};
/* The catalogue editions keep the read edition's values in the shared file. */
#define KEPT_FIELDS                                                                      \
  MY_TOGGLE_FIELD(NULL, S, round_step[0], 0, 0), MY_TOGGLE_FIELD(NULL, S, round_step[1], 0, 0), \
      MY_TOGGLE_FIELD(NULL, S, round_step[2], 0, 0), MY_TOGGLE_FIELD(NULL, S, smallest_first, 0, 0), \
      MY_TOGGLE_FIELD(NULL, S, clamp_size, 0, 0), MY_TOGGLE_FIELD(NULL, S, clamp_round, 0, 0),      \
      MY_REAL_FIELD(NULL, S, clamp_extra, -1e6, 1e6, 0.5, 0)
static const MY_dlg_field kHeightFreeFields[] = {COMMON_FIELDS(HIGH, TOGGLE_18), KEPT_FIELDS};
static const MY_dlg_field kLengthFreeFields[] = {COMMON_FIELDS(LONG, TOGGLE_18), KEPT_FIELDS};
#undef S

#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))
/* dialog | state file | fields | font | graphite | texts | fit | strict | weight late | read */
static const single_edition kEditions[] = {
    {SPARK_STOCK_BILL_DIALOG, FRAME_TEMP_DIR "\\single_kl_read.dat", kReadFields, COUNT(kReadFields),
     READ(OPTION_25), READ(TOGGLE_31), 103, BLANK_FIT_NONE, 0, 0, 1},
    {CATALOG_STOCK_HEIGHT_LOOSE_DIALOG, FRAME_TEMP_DIR "\\single_kl_gl_x_free.dat", kHeightFreeFields,
     COUNT(kHeightFreeFields), HIGH(OPTION_10), HIGH(TOGGLE_18), 101, BLANK_FIT_HEIGHT_FREE, 1, 0, 0},
    {CATALOG_STOCK_LENGTH_LOOSE_DIALOG, FRAME_TEMP_DIR "\\single_kl_gl_x_free.dat", kLengthFreeFields,
     COUNT(kLengthFreeFields), LONG(OPTION_9), LONG(TOGGLE_18), 101, BLANK_FIT_LENGTH_FREE, 0, 1, 0},
};
static const single_edition *const kEdition = &kEditions[KX_SINGLE_EDITION];

/* ---- Columns ------------------------------------------------------------- */

enum column_id {
  COL_SEQUENCE, COL_NAME, COL_KL_SIZE, COL_REAL_SIZE, COL_COUNT,
  COL_ROUGH_SPACE, COL_MIDDLE_SPACE, COL_FINISH_SPACE, COL_ROUGH_NUMBER, COL_MIDDLE_NUMBER, COL_FINISH_NUMBER,
  COL_MATERIAL, COL_WCUT, COL_JK, COL_AVOID, COL_NOTE, COL_REMARK,
  COL_WEIGHT, COL_ADD_INLAY, COL_SUB_INLAY, COL_AGAIN_MACH, COL_MACH_TYPE, COL_NEW_OR_MODIFY, COL_MIRROR,
  COL_TECHNOLOGY, COL_EXTRA_1, COL_EXTRA_2, COL_UNIT_PRICE, COL_TOTAL_PRICE, COL_CLAMP_NAME, COL_CLAMP_TYPE,
  COL_NULL_1, COL_NULL_2, COL_NULL_3, COL_NULL_4, COL_NULL_5,
  COL_SINGLE_CNC_TIME, COL_MORE_CNC_TIME, COL_CNC_UNIT_PRICE, COL_SINGLE_CNC_PRICE, COL_MORE_CNC_PRICE,
  COL_TOTAL_COST, COL_COUNT_ALL
};

/* Layout errors: the run ends in every edition, only in the height-free
   edition, or goes on. */
enum { ENDS_ALWAYS, ENDS_STRICT, GOES_ON };

typedef struct column_def {
  const char *stem;
  int first_text, second_text; /* ufusr_NN of the layout box; 0: a fixed CNC text */
  int ends;
  int alignment;               /* 6 right, 5 centre */
  const char *cnc_text;
} column_def;

/* stem | layout texts | misplaced | alignment | fixed text */
static const column_def kColumns[COL_COUNT_ALL] = {
    {"sequence", 4, 5, ENDS_ALWAYS, 6, NULL},
    {"elec_name", 6, 7, ENDS_ALWAYS, 6, NULL},
    {"kl_size", 8, 9, ENDS_ALWAYS, 6, NULL},
    {"real_size", 10, 11, ENDS_ALWAYS, 6, NULL},
    {"elec_conut", 12, 13, ENDS_ALWAYS, 6, NULL},
    {"elec_rough_space", 14, 15, ENDS_ALWAYS, 6, NULL},
    {"elec_middle_space", 61, 62, ENDS_ALWAYS, 6, NULL},
    {"elec_finish_space", 16, 17, ENDS_ALWAYS, 6, NULL},
    {"elec_rough_number", 18, 19, ENDS_ALWAYS, 6, NULL},
    {"elec_middle_number", 63, 64, ENDS_ALWAYS, 6, NULL},
    {"elec_finish_number", 20, 21, ENDS_ALWAYS, 6, NULL},
    {"elec_material", 22, 23, ENDS_ALWAYS, 6, NULL},
    {"wcut", 24, 25, ENDS_ALWAYS, 6, NULL},
    {"jk", 84, 85, ENDS_ALWAYS, 6, NULL},
    {"avoid", 86, 87, ENDS_ALWAYS, 6, NULL},
    {"elec_note", 26, 27, ENDS_ALWAYS, 6, NULL},
    {"remark", 28, 29, ENDS_ALWAYS, 5, NULL},
    {"weight", 30, 31, ENDS_STRICT, 6, NULL},
    {"edm_add_inlay", 65, 66, ENDS_STRICT, 5, NULL},
    {"edm_sub_inlay", 67, 68, ENDS_STRICT, 5, NULL},
    {"elec_again_mach", 69, 70, ENDS_STRICT, 5, NULL},
    {"elec_mach_type", 71, 72, ENDS_STRICT, 5, NULL},
    {"new_or_modify_modl", 73, 74, GOES_ON, 5, NULL},
    {"mirror_elec", 75, 76, GOES_ON, 5, NULL},
    {"technology_type", 88, 89, ENDS_ALWAYS, 6, NULL},
    {"extra_add_attr_1", 90, 91, ENDS_ALWAYS, 6, NULL},
    {"extra_add_attr_2", 92, 93, ENDS_ALWAYS, 6, NULL},
    {"unit_price", 94, 95, ENDS_ALWAYS, 6, NULL},
    {"total_price", 96, 97, ENDS_ALWAYS, 6, NULL},
    {"clamp_name", 98, 99, ENDS_ALWAYS, 5, NULL},
    {"clamp_type", 100, 101, ENDS_ALWAYS, 5, NULL},
    {"null_cell_1", 49, 50, ENDS_STRICT, 6, NULL},
    {"null_cell_2", 51, 52, ENDS_STRICT, 6, NULL},
    {"null_cell_3", 53, 54, ENDS_STRICT, 6, NULL},
    {"null_cell_4", 55, 56, ENDS_STRICT, 6, NULL},
    {"null_cell_5", 57, 58, ENDS_STRICT, 6, NULL},
    {"single_cnc_mach_time", 0, 0, GOES_ON, 6, "在 %s 文件中, 单个加工时间格子 X的起始位置\n大于了单个加工时间格子 X的结束位置,请修改!"},
    {"more_cnc_mach_time", 0, 0, GOES_ON, 6, "在 %s 文件中, 多个加工时间格子 X的起始位置\n大于了多个加工时间格子 X的结束位置,请修改!"},
    {"cnc_unit_price", 0, 0, GOES_ON, 6, "在 %s 文件中, 加工每小时单价格子 X的起始位置\n大于了加工每小时单价格子 X的结束位置,请修改!"},
    {"single_cnc_mach_price", 0, 0, GOES_ON, 6, "在 %s 文件中, 单个加工费用格子5 X的起始位置\n大于了单个加工费用格子 X的结束位置,请修改!"},
    {"more_cnc_mach_price", 0, 0, GOES_ON, 6, "在 %s 文件中, 多个加工费用格子 X的起始位置\n大于了多个加工费用格子 X的结束位置,请修改!"},
    {"total_cost", 0, 0, GOES_ON, 6, "在 %s 文件中,费用合计格子 X的起始位置\n大于了费用合计格子 X的结束位置,请修改!"},
};

/* The order the cells of a line are drawn in: counts before their gaps. */
static const int kDrawOrder[] = {
    COL_SEQUENCE, COL_NAME, COL_KL_SIZE, COL_REAL_SIZE, COL_COUNT, COL_ROUGH_NUMBER, COL_MIDDLE_NUMBER,
    COL_FINISH_NUMBER, COL_ROUGH_SPACE, COL_MIDDLE_SPACE, COL_FINISH_SPACE, COL_MATERIAL, COL_WCUT, COL_JK, COL_AVOID,
    COL_NOTE, COL_REMARK, COL_WEIGHT, COL_ADD_INLAY, COL_SUB_INLAY, COL_AGAIN_MACH, COL_MACH_TYPE, COL_NEW_OR_MODIFY,
    COL_MIRROR, COL_TECHNOLOGY, COL_EXTRA_1, COL_EXTRA_2, COL_UNIT_PRICE, COL_TOTAL_PRICE, COL_CLAMP_NAME,
    COL_CLAMP_TYPE, COL_SINGLE_CNC_TIME, COL_MORE_CNC_TIME, COL_CNC_UNIT_PRICE, COL_SINGLE_CNC_PRICE,
    COL_MORE_CNC_PRICE, COL_TOTAL_COST};

typedef struct column_state {
  int on;
  double start, end;
} column_state;

/* ---- Run state ------------------------------------------------------------ */

/* Settings read from config_kl_single_sheet.def. */
typedef struct list_config {
  char graphite_names[FRAME_TEXT_BUFSIZE];
  double row_height, note_height, y_start, y_end;
  int total_elec;
  int remark_material, remark_wcut, remark_jk, remark_avoid, remark_note;
  int mirror_double;
  char kl_order[FRAME_TEXT_BUFSIZE], erp_order[FRAME_TEXT_BUFSIZE];
  int default_material_shown, default_material_weighed;
  int zero_count_shown, zero_count_gap_shown, gap_with_count, count_with_gap;
  int total_all;
  int run_desk;
  int round_with_rectangle;
  int use_belong_numbers;
  int bound_line_size;
  int net_weight_with_base;
  int erp_head;
  char separator[FRAME_TEXT_BUFSIZE];
  stock_book_layout book;   /* workbook rows, heading cells and totals */
} list_config;

/* The settings of the dialog's OK. */
typedef struct run_settings {
  single_kl_dialog_state dialog;
  char book_path[MAX_FSPEC_SIZE + 1];
  int font_entry;
  int font;
  int cancelled;
  int confirmed;
} run_settings;

typedef struct list_run {
  char texts[CATALOGUE_TEXTS][FRAME_TEXT_BUFSIZE];
  run_settings settings;
  list_config config;
  column_state columns[COL_COUNT_ALL];
  single_blank_settings blank;
  kl_size_table table;
  spark_gap_descr defaults;
  material_entry *materials;
  blank_elec_node *list;
  int list_count;
  same_name_entry *same;
  graphite_names graphite;
  char date[52];
  /* the sheets */
  char letter;
  int sheet_number;
  double y;
  int first_line;
  /* totals */
  int line_number, total_count;
  double total_weight, total_volume, total_price, total_cnc_time, total_cnc_price, total_cost;
  kl_list_session session;   /* what the run changed and puts back */
  stock_books books;
  blank_font_menu fonts;
  char default_book[MAX_FSPEC_SIZE + 1];
} list_run;

static list_run *s_run;

static const char *text_of(int number) { return s_run->texts[number - 1]; }

/* ---- Configuration ------------------------------------------------------- */

static int read_number(const char *key, double *value) { return read_config_value(key, value, CONFIG_FILE); }

static int read_flag(const char *key, int *flag) {
  double v = 0;
  if (!read_number(key, &v)) return 0;
  *flag = MY_real_to_int_in(v, -1000000, 1000000, 0);
  return 1;
}

static int read_word(const char *key, char *text) { return read_config_value_char(key, text, CONFIG_FILE); }

/* One column: its switch and, when on, its sites and their check. 0 when
   the run ends (a key is missing, or the sites are misplaced in a column
   whose misplacement ends the run). */
static int read_column(int id) {
  const column_def *c = &kColumns[id];
  column_state *s = &s_run->columns[id];
  char key[96];
  snprintf(key, sizeof key, "require_%s:", c->stem);
  if (!read_flag(key, &s->on)) return 0;
  if (!s->on) return 1;
  snprintf(key, sizeof key, "%s_x_start_site:", c->stem);
  if (!read_number(key, &s->start)) return 0;
  snprintf(key, sizeof key, "%s_x_end_site:", c->stem);
  if (!read_number(key, &s->end)) return 0;
  if (s->start < s->end) return 1;
  char message[4 * FRAME_TEXT_BUFSIZE + 64];
  if (c->cnc_text)
    snprintf(message, sizeof message, c->cnc_text, CONFIG_FILE);
  else
    snprintf(message, sizeof message, "%s %s %s\n%s", text_of(3), CONFIG_FILE, text_of(c->first_text),
             text_of(c->second_text));
  MY_show_message(message);
  return c->ends == GOES_ON || (c->ends == ENDS_STRICT && !kEdition->strict_layout);
}

static int read_columns(int first, int last) {
  for (int id = first; id <= last; ++id) {
    if (id == COL_WEIGHT && kEdition->weight_late) continue;
    if (!read_column(id)) return 0;
  }
  return 1;
}

/* Every key of the list in the order the run reads them; 0 ends the run. */
static int read_list_config(void) {
  list_config *c = &s_run->config;
  const run_settings *rs = &s_run->settings;
  if (!read_number("kl_sheet_space_high:", &c->row_height) || !read_number("kl_sheet_note_high:", &c->note_height) ||
      !read_number("page_space_y_start_site:", &c->y_start) || !read_number("page_space_y_end_site:", &c->y_end))
    return 0;
  if (!read_columns(COL_SEQUENCE, COL_COUNT) || !read_flag("require_total_elec:", &c->total_elec)) return 0;
  if (!read_columns(COL_ROUGH_SPACE, COL_REMARK)) return 0;
  if (!read_flag("require_in_remark_add_elec_material:", &c->remark_material) ||
      !read_flag("require_in_remark_add_wcut:", &c->remark_wcut) ||
      !read_flag("require_in_remark_add_jk:", &c->remark_jk) ||
      !read_flag("require_in_remark_add_avoid:", &c->remark_avoid) ||
      !read_flag("require_in_remark_add_elec_note:", &c->remark_note))
    return 0;
  if (!read_columns(COL_WEIGHT, COL_CLAMP_TYPE)) return 0;
  if (kEdition->weight_late && !read_column(COL_WEIGHT)) return 0;
  single_blank_settings *b = &s_run->blank;
  if (!read_flag("have_mirror_attr_count_double:", &c->mirror_double) || !read_word("excel_kl_order:", c->kl_order) ||
      !read_word("excel_erp_interface_order:", c->erp_order))
    return 0;
  if (kEdition->read_edition &&
      (!read_number("read_kl_x_min_len:", &b->min_len[0]) || !read_number("read_kl_y_min_len:", &b->min_len[1]) ||
       !read_number("read_kl_z_min_len:", &b->min_len[2])))
    return 0;
  if (!read_flag("require_disp_null_default_mat:", &c->default_material_shown) ||
      !read_flag("require_weight_null_use_default_mat:", &c->default_material_weighed) ||
      !read_flag("require_elec_count_zero_disp_count:", &c->zero_count_shown) ||
      !read_flag("require_elec_count_zero_disp_spark:", &c->zero_count_gap_shown) ||
      !read_flag("require_elec_space_add_elec_count:", &c->gap_with_count) ||
      !read_flag("require_elec_count_add_elec_space:", &c->count_with_gap))
    return 0;
  if (!read_columns(COL_NULL_1, COL_TOTAL_COST)) return 0;
  double desk = 0;
  if (!read_flag("require_total_all:", &c->total_all) ||
      !read_config_value("require_elec_kl_run_exe:", &desk, AUTO_SYS_FILE) ||
      !read_flag("require_cylinder_with_rectangle_kl:", &c->round_with_rectangle) ||
      !read_flag("use_elec_belong_m_mr_no:", &c->use_belong_numbers))
    return 0;
  c->run_desk = MY_real_to_int_in(desk, -1000000, 1000000, 0);
  if ((rs->dialog.blank_book || rs->dialog.erp_book) && !stock_book_read_layout(CONFIG_FILE, &c->book)) return 0;
  static const char *const step_keys[3] = {"read_kl_x_int_modl:", "read_kl_y_int_modl:", "read_kl_z_int_modl:"};
  for (int i = 0; i < 3; ++i) {
    b->step[i] = 1;
    if (!kEdition->read_edition || !rs->dialog.round_step[i]) continue;
    if (!read_number(step_keys[i], &b->step[i])) return 0;
    if (!(b->step[i] > 0)) b->step[i] = 1;
  }
  if (!read_flag("excel_bound_line_size:", &c->bound_line_size)) return 0;
  if (c->bound_line_size < 1 || c->bound_line_size > 4) {
    MY_show_message(text_of(59));
    return 0;
  }
  return read_flag("require_calc_pure_weight_add_base_bottom:", &c->net_weight_with_base) &&
         read_flag("requisition_erp_excel_head:", &c->erp_head) &&
         read_word("len_width_height_space_char:", c->separator);
}

/* The blank rule's settings from the dialog and the configuration. */
static void fill_blank_settings(void) {
  single_blank_settings *b = &s_run->blank;
  const single_kl_dialog_state *d = &s_run->settings.dialog;
  for (int i = 0; i < 3; ++i) {
    b->allowance[i] = d->allowance[i];
    b->round_step[i] = kEdition->read_edition && d->round_step[i];
  }
  b->decimals = d->decimals;
  b->use_clamp_size = kEdition->read_edition && d->clamp_size;
  b->clamp_round_height = d->clamp_round;
  b->clamp_extra = d->clamp_extra;
  b->smallest_first = kEdition->read_edition && d->smallest_first;
  b->round_diam_add = d->round_diam_add;
  b->round_len_add = d->round_len_add;
  b->round_diam_5 = d->round_diam_5;
  b->round_len_5 = d->round_len_5;
  b->round_with_rectangle = s_run->config.round_with_rectangle;
  MY_copy_text(b->separator, sizeof b->separator, s_run->config.separator);
  b->fit = kEdition->fit;
  b->table = &s_run->table;
}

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
  const char *ext = strrchr(s_run->default_book, '.');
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
  const char *ext = strrchr(s_run->default_book, '.');
  snprintf(path, sizeof path, "%s%s%s", folder, name, ext ? ext : ".xls");
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), path);
  book_items_sensitive(dialog_id, s_state.blank_book || s_state.erp_book);
  if (kEdition->read_edition) {
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, READ(TOGGLE_27), 0);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(TOGGLE_30), s_state.clamp_size);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, READ(REAL_30), s_state.clamp_size);
  }
  fill_dlg_from_part_attrs(dialog_id, UF_CALL_SOURCE, COMMON_ITEM(STR_1), COMMON_ITEM(STR_2), COMMON_ITEM(STR_3));
  blank_set_font_option_menu(dialog_id, UF_CALL_SOURCE, kEdition->font_item, s_state.font_name, CATALOGUE, &s_run->fonts);
  UF_UI_set_prompt("设定备料单的余量、取整和输出, 按确定选择电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_single_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  for (int i = 0; i < 3; ++i)
    if (s_state.allowance[i] < 0) {
      MY_show_message(s_dialog_texts[i]);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  run_settings *rs = &s_run->settings;
  rs->dialog = s_state;
  char typed[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, COMMON_ITEM(WIDE_S_19), typed, sizeof typed);
  workbook_with_default_extension(typed, rs->book_path, sizeof rs->book_path);
  rs->font_entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kEdition->font_item);
  rs->font = rs->font_entry >= 1 && rs->font_entry <= s_run->fonts.count ? s_run->fonts.font[rs->font_entry - 1] : 0;
  set_drf_text_font(rs->font_entry >= 1 && rs->font_entry <= s_run->fonts.count ? rs->font_entry : 0, rs->font);
  rs->confirmed = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

static int cancel_single_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run->settings.cancelled = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* The font menu's choice is stored by its shown name. */
static int close_single_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!s_record.filled) return UF_UI_CB_CONTINUE_DIALOG;
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kEdition->font_item);
  if (entry >= 1 && entry <= s_run->fonts.count)
    MY_copy_text(s_state.font_name, sizeof s_state.font_name, s_run->fonts.shown[entry - 1]);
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
static int run_dialog(void) {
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
  dialog.user = s_run;
  if (MY_dialog_run(&dialog) != 0) return 0;
  return s_run->settings.confirmed && !s_run->settings.cancelled;
}

/* ---- Line contents --------------------------------------------------------- */

static const material_entry *material_named(const char *name) {
  for (const material_entry *m = s_run->materials; m; m = m->next)
    if (strcmp(m->name, name) == 0) return m;
  return NULL;
}

static const char *first_material(void) { return s_run->materials ? s_run->materials->name : ""; }

/* The electrode's lines: one per material of its stages, at most three. */
static int build_material_rows(const blank_elec_node *node, material_row rows[3]) {
  const spark_gap_descr *d = &s_run->defaults;
  const char *const words[3] = {d->rough_number, d->middle_number, d->finish_number};
  return elec_material_rows(&node->attrs, s_run->config.mirror_double, words, rows);
}

/* The stage's gap as the electrode has it: present and its value. */
static int stage_gap(const spark_attr_record *a, int stage, double *gap) {
  const char have[3] = {a->have_rough_space, a->have_middle_space, a->have_finish_space};
  const double value[3] = {a->rough_space, a->middle_space, a->finish_space};
  *gap = value[stage];
  return have[stage];
}

static const char *default_gap_word(int stage) {
  const spark_gap_descr *d = &s_run->defaults;
  return stage == 0 ? d->rough_space : stage == 1 ? d->middle_space : d->finish_space;
}

static void count_cell_text(const blank_elec_node *node, const material_row *row, int stage, char *out, size_t size) {
  out[0] = '\0';
  int count = row->count[stage];
  if (count == 0 && !s_run->config.zero_count_shown) return;
  if (!s_run->config.count_with_gap) {
    snprintf(out, size, "%d", count);
    return;
  }
  double gap = 0;
  char gap_text[FRAME_NUMBER_TEXT_BUFSIZE];
  if (stage_gap(&node->attrs, stage, &gap))
    MY_format_decimals_trim(gap, 3, gap_text);
  else
    MY_copy_text(gap_text, sizeof gap_text, default_gap_word(stage));
  snprintf(out, size, "%d/%s", count, gap_text);
}

static void gap_cell_text(const blank_elec_node *node, const material_row *row, int stage, const char *count_text,
                          char *out, size_t size) {
  out[0] = '\0';
  if (!count_text[0]) return;
  const spark_attr_record *a = &node->attrs;
  const int own_counts[3] = {a->rough_number, a->middle_number, a->finish_number};
  double gap = 0;
  if (stage_gap(a, stage, &gap)) {
    if (a->have_rough_number && own_counts[stage] > 0) {
      char g[FRAME_NUMBER_TEXT_BUFSIZE];
      MY_format_decimals_trim(gap, 3, g);
      if (s_run->config.gap_with_count)
        snprintf(out, size, "%s/%d", g, row->count[stage]);
      else
        MY_copy_text(out, size, g);
    }
  } else if (s_run->config.gap_with_count) {
    snprintf(out, size, "%s/%d", default_gap_word(stage), row->count[stage]);
  } else {
    MY_copy_text(out, size, default_gap_word(stage));
  }
  if (row->count[stage] == 0 && !s_run->config.zero_count_gap_shown) out[0] = '\0';
}

static const char *line_material_shown(const material_row *row) {
  if (!row->material[0] && s_run->config.default_material_shown && s_run->materials) return first_material();
  return row->material;
}

static const char *line_material_weighed(const material_row *row) {
  if (!row->material[0] && s_run->config.default_material_weighed) return first_material();
  return row->material;
}

static void append_remark(char *remark, size_t size, const char *part) {
  if (!part || !part[0]) return;
  char joined[2 * FRAME_DIALOG_TEXT_MAX];
  snprintf(joined, sizeof joined, "%s%s%s", remark, remark[0] ? ";" : "", part);
  MY_copy_text(remark, size, joined);
}

static void remark_text(const blank_elec_node *node, const material_row *row, char *out, size_t size) {
  const list_config *c = &s_run->config;
  const spark_attr_record *a = &node->attrs;
  out[0] = '\0';
  if (c->remark_material) append_remark(out, size, line_material_shown(row));
  if (c->remark_wcut && a->require_wcut) append_remark(out, size, text_of(43));
  if (c->remark_jk && a->require_jk) append_remark(out, size, text_of(82));
  if (c->remark_avoid && a->require_avoid) append_remark(out, size, text_of(83));
  if (c->remark_note && a->elec_note[0]) append_remark(out, size, a->elec_note);
  if (kEdition->read_edition) {
    char value[FRAME_ATTR_TEXT_BUFSIZE];
    if (read_obj_string_att_sized(node->solid, "CLAMP_HAVE_INTER", value, sizeof value))
      append_remark(out, size, text_of(102));
    if (read_obj_string_att_sized(node->solid, "ELEC_BLANK_HAVE_INTER", value, sizeof value))
      append_remark(out, size, text_of(103));
  }
}

/* The figures of one line: weight, prices and CNC values with their texts. */
typedef struct line_figures {
  char weight[64];
  char unit_price[64];
  char total_price[64];
  double line_price;
  char cnc[6][64];  /* single time, more time, unit price, single price, more price, total cost */
} line_figures;

static void line_weight_and_price(const material_row *row, const single_blank *blank, line_figures *f) {
  const char *name = line_material_weighed(row);
  const material_entry *m = material_named(name);
  double density = m ? m->density : 0, price = m ? m->fourth : 0, price_cm3 = m ? m->fifth : 0;
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  double weight = blank->volume * density * row->total * 0.000001;
  int graphite = s_run->settings.dialog.graphite_volume && is_graphite_material(&s_run->graphite, CONFIG_FILE, name);
  if (graphite) {
    double volume = blank->volume * row->total * 0.001;
    snprintf(f->weight, sizeof f->weight, "%.02f", volume);
    s_run->total_volume += atof(f->weight);
  } else {
    MY_format_decimals_trim(weight, 3, text);
    MY_copy_text(f->weight, sizeof f->weight, text);
    s_run->total_weight += atof(f->weight);
  }
  MY_format_decimals(price, 2, text);
  MY_copy_text(f->unit_price, sizeof f->unit_price, text);
  if (graphite) {
    snprintf(f->total_price, sizeof f->total_price, "%.02f", blank->volume * row->total * 0.001 * price_cm3);
  } else {
    char w[64];
    snprintf(w, sizeof w, "%.03f", weight);
    MY_format_decimals(atof(w) * price, 2, text);
    MY_copy_text(f->total_price, sizeof f->total_price, text);
  }
  f->line_price = atof(f->total_price);
}

static void line_cnc(const blank_elec_node *node, const material_row *row, line_figures *f) {
  double t = 0, clamping = 0, p = 0;
  read_obj_real_att(node->solid, "CNC_MACH_ESTIMATED_TIME", &t);
  read_obj_real_att(node->solid, "CNC_CLAMPING_TIME", &clamping);
  read_obj_real_att(node->solid, "CNC_MACH_UNIT_PRICE", &p);
  t += clamping;
  for (int i = 0; i < 6; ++i) f->cnc[i][0] = '\0';
  if (t != 0) {
    format_minutes_hms(t, f->cnc[0], sizeof f->cnc[0]);
    format_minutes_hms(t * row->total, f->cnc[1], sizeof f->cnc[1]);
  }
  if (p != 0) snprintf(f->cnc[2], sizeof f->cnc[2], "%.02f", p);
  if (t != 0 && p != 0) {
    snprintf(f->cnc[3], sizeof f->cnc[3], "%.02f", t / 60 * p);
    snprintf(f->cnc[4], sizeof f->cnc[4], "%.02f", t / 60 * p * row->total);
    snprintf(f->cnc[5], sizeof f->cnc[5], "%.02f", atof(f->cnc[4]) + f->line_price);
  }
}

/* ---- Sheets ----------------------------------------------------------------- */

/* The first letter whose first sheet is free; 0 after the box when none. */
static int choose_sheet_letter(void) {
  s_run->letter = kl_sheet_free_letter("SING_KL_SHEET_");
  if (s_run->letter) return 1;
  MY_show_message(text_of(34));
  return 0;
}

static int new_sheet(void) {
  char name[40];
  kl_sheet_next_name("SING_KL_SHEET_", s_run->letter, &s_run->sheet_number, text_of(35), name, sizeof name);
  const single_kl_dialog_state *d = &s_run->settings.dialog;
  kl_sheet_titles titles = {d->client, d->part_no, d->mould_no, d->requisition};
  tag_t sheet = NULL_TAG;
  static const kl_sheet_source source = {CATALOGUE, "import_single_kl_dra", CONFIG_FILE, SHEET_TEMPLATE, 0};
  if (!import_single_kl_dra(name, &titles, &source, &sheet)) return 0;
  /* The display switch goes with the first sheet, so a run that draws
     nothing leaves the part's settings as they were. */
  if (s_run->sheet_number == 1 || s_run->first_line) kl_drawing_display_off();
  s_run->y = s_run->config.y_start;
  return 1;
}

static int draw_cell(int id, const char *text) {
  const column_state *c = &s_run->columns[id];
  if (!c->on) return 1;
  return draw_kl_table_cell(s_run->config.row_height, s_run->y, c->start, c->end, text, kColumns[id].alignment);
}

/* The blank cell: its text, the boxes of missing sizes and the attributes. */
static void blank_cell_text(const blank_elec_node *node, const single_blank *blank, const char *name) {
  if (blank->round) {
    set_kl_size_lwh_attr(node->solid, s_run->same, blank->sheet_blank);
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (blank->missing[i]) {
      char message[4 * FRAME_TEXT_BUFSIZE];
      snprintf(message, sizeof message, "%s %s %s", text_of(37), name, text_of(38 + i));
      MY_show_message(message);
    }
  set_kl_size_attrs(node->solid, s_run->same, blank->sheet_text[0], blank->sheet_text[1], blank->sheet_text[2],
                    blank->sheet_blank);
}

/* Draws one line; 0 when the run ends. */
static int draw_line(const blank_elec_node *node, const material_row *row, const single_blank *blank,
                     stock_book_line *book_line) {
  const spark_attr_record *a = &node->attrs;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  MY_object_name(node->solid, name);
  s_run->total_count += row->total;
  ++s_run->line_number;
  char cell[COL_COUNT_ALL][FRAME_DIALOG_TEXT_MAX];
  for (int i = 0; i < COL_COUNT_ALL; ++i) cell[i][0] = '\0';
  snprintf(cell[COL_SEQUENCE], sizeof cell[0], "%d", s_run->line_number);
  MY_copy_text(cell[COL_NAME], sizeof cell[0], name[0] ? name : text_of(36));
  if (s_run->columns[COL_KL_SIZE].on) {
    blank_cell_text(node, blank, name);
    MY_copy_text(cell[COL_KL_SIZE], sizeof cell[0], blank->sheet_blank);
  }
  if (s_run->columns[COL_REAL_SIZE].on) {
    set_real_size_lwh_attr(node->solid, s_run->same, blank->sheet_real);
    MY_copy_text(cell[COL_REAL_SIZE], sizeof cell[0], blank->sheet_real);
  }
  snprintf(cell[COL_COUNT], sizeof cell[0], "%d", row->total);
  for (int stage = 0; stage < 3; ++stage) {
    int count_col = COL_ROUGH_NUMBER + stage, gap_col = COL_ROUGH_SPACE + stage;
    if (s_run->columns[count_col].on) count_cell_text(node, row, stage, cell[count_col], sizeof cell[0]);
    gap_cell_text(node, row, stage, cell[count_col], cell[gap_col], sizeof cell[0]);
  }
  MY_copy_text(cell[COL_MATERIAL], sizeof cell[0], line_material_shown(row));
  if (a->require_wcut) MY_copy_text(cell[COL_WCUT], sizeof cell[0], text_of(43));
  if (a->require_jk) MY_copy_text(cell[COL_JK], sizeof cell[0], text_of(82));
  if (a->require_avoid) MY_copy_text(cell[COL_AVOID], sizeof cell[0], text_of(83));
  MY_copy_text(cell[COL_NOTE], sizeof cell[0], a->elec_note);
  remark_text(node, row, cell[COL_REMARK], 512);
  line_figures f;
  memset(&f, 0, sizeof f);
  line_weight_and_price(row, blank, &f);
  line_cnc(node, row, &f);
  MY_copy_text(cell[COL_WEIGHT], sizeof cell[0], f.weight);
  MY_copy_text(cell[COL_ADD_INLAY], sizeof cell[0], a->add_inlay_char);
  MY_copy_text(cell[COL_SUB_INLAY], sizeof cell[0], a->sub_inlay_char);
  MY_copy_text(cell[COL_AGAIN_MACH], sizeof cell[0], a->again_mach);
  MY_copy_text(cell[COL_MACH_TYPE], sizeof cell[0], a->mach_type);
  MY_copy_text(cell[COL_NEW_OR_MODIFY], sizeof cell[0], a->new_or_modify_modl);
  MY_copy_text(cell[COL_MIRROR], sizeof cell[0], a->is_mirror_elec == 1 ? text_of(77) : "-");
  MY_copy_text(cell[COL_TECHNOLOGY], sizeof cell[0], a->technology_type);
  MY_copy_text(cell[COL_EXTRA_1], sizeof cell[0], a->extra_add_attr_1);
  MY_copy_text(cell[COL_EXTRA_2], sizeof cell[0], a->extra_add_attr_2);
  MY_copy_text(cell[COL_UNIT_PRICE], sizeof cell[0], f.unit_price);
  MY_copy_text(cell[COL_TOTAL_PRICE], sizeof cell[0], f.total_price);
  if (s_run->columns[COL_TOTAL_PRICE].on || s_run->columns[COL_TOTAL_COST].on) s_run->total_price += f.line_price;
  read_obj_string_att_sized(node->solid, "CLAMP_NAME", cell[COL_CLAMP_NAME], sizeof cell[0]);
  read_obj_string_att_sized(node->solid, "CLAMP_TYPE", cell[COL_CLAMP_TYPE], sizeof cell[0]);
  for (int i = 0; i < 6; ++i) MY_copy_text(cell[COL_SINGLE_CNC_TIME + i], sizeof cell[0], f.cnc[i]);
  s_run->total_cnc_time += minutes_of_hms(f.cnc[1]);
  s_run->total_cnc_price += atof(f.cnc[4]);
  s_run->total_cost += atof(f.cnc[5]);
  for (int id : kDrawOrder)
    if (!draw_cell(id, cell[id])) return 0;
  for (int id = COL_NULL_1; id <= COL_NULL_5; ++id) {
    const column_state *c = &s_run->columns[id];
    if (c->on && !create_single_tabular(s_run->config.row_height, s_run->y, c->start, c->end)) return 0;
  }
  s_run->y -= s_run->config.row_height;
  if (book_line) {
    book_line->line_number = s_run->line_number;
    book_line->count = row->total;
    memcpy(book_line->stage_count, row->count, sizeof row->count);
    MY_copy_text(book_line->material, sizeof book_line->material, line_material_shown(row));
    MY_copy_text(book_line->remark, sizeof book_line->remark, cell[COL_REMARK]);
    MY_copy_text(book_line->weight, sizeof book_line->weight, f.weight);
    MY_copy_text(book_line->unit_price, sizeof book_line->unit_price, f.unit_price);
    MY_copy_text(book_line->total_price, sizeof book_line->total_price, f.total_price);
    for (int i = 0; i < 5; ++i) MY_copy_text(book_line->cnc[i], sizeof book_line->cnc[0], f.cnc[i]);
    const material_entry *m = material_named(line_material_weighed(row));
    book_line->density = m ? m->density : 0;
  }
  return 1;
}

static void draw_totals(void) {
  char text[2 * FRAME_TEXT_BUFSIZE];
  const list_config *c = &s_run->config;
  if (c->total_elec && s_run->columns[COL_COUNT].on) {
    snprintf(text, sizeof text, "%s   %d", text_of(60), s_run->total_count);
    draw_cell(COL_COUNT, text);
  }
  if (!c->total_all) return;
  char number[FRAME_NUMBER_TEXT_BUFSIZE] = "";
  if (s_run->total_weight > 0 && s_run->total_volume == 0)
    MY_format_decimals(s_run->total_weight, 3, number);
  else if (s_run->total_weight == 0 && s_run->total_volume > 0)
    MY_format_decimals(s_run->total_volume, 2, number);
  draw_cell(COL_WEIGHT, number);
  snprintf(text, sizeof text, "%.02f", s_run->total_price);
  draw_cell(COL_TOTAL_PRICE, text);
  if (s_run->total_cnc_time != 0)
    format_minutes_hms(s_run->total_cnc_time, text, sizeof text);
  else
    snprintf(text, sizeof text, "00:00:00");
  draw_cell(COL_MORE_CNC_TIME, text);
  snprintf(text, sizeof text, "%.02f", s_run->total_cnc_price);
  draw_cell(COL_MORE_CNC_PRICE, text);
  snprintf(text, sizeof text, "%.02f", s_run->total_cost);
  draw_cell(COL_TOTAL_COST, text);
}

/* ---- Run --------------------------------------------------------------------- */




/* The common mould and part numbers of the electrodes replace the dialog's. */
static void take_belonging_numbers(void) {
  if (!s_run->config.use_belong_numbers || !s_run->list) return;
  int same_mould = 1, same_part = 1;
  for (const blank_elec_node *n = s_run->list; n; n = n->next) {
    same_mould = same_mould && n->mould_no[0] && strcmp(n->mould_no, s_run->list->mould_no) == 0;
    same_part = same_part && n->part_no[0] && strcmp(n->part_no, s_run->list->part_no) == 0;
  }
  single_kl_dialog_state *d = &s_run->settings.dialog;
  if (same_mould) MY_copy_text(d->mould_no, sizeof d->mould_no, s_run->list->mould_no);
  if (same_part) MY_copy_text(d->part_no, sizeof d->part_no, s_run->list->part_no);
}

static int collect_electrodes(void) {
  const single_kl_dialog_state *d = &s_run->settings.dialog;
  blank_order_setup setup;
  memset(&setup, 0, sizeof setup);
  setup.catalogue = CATALOGUE;
  setup.dist_boxes = d->dist_boxes;
  setup.same_name_once = d->same_name_once;
  memcpy(setup.allowance, d->allowance, sizeof setup.allowance);
  setup.fit = kEdition->fit;
  setup.config_path = CONFIG_FILE;
  setup.warn_customer = kEdition->read_edition && !d->order_by_size;
  int ok = d->order_by_size ? single_elec_gg_sor(&setup, &s_run->list, &s_run->list_count, &s_run->same)
                            : single_elec_name_sor(&setup, &s_run->list, &s_run->list_count, &s_run->same);
  if (!ok) return 0;
  take_belonging_numbers();
  if (kEdition->read_edition && d->smallest_first && d->order_by_size &&
      !order_by_sorted_kl_sizes(&s_run->list, &s_run->blank))
    return 0;
  for (blank_elec_node *n = s_run->list; n; n = n->next)
    if (!MY_read_elec_attr_record(n->solid, &n->attrs)) return 0;
  return 1;
}

/* The electrode loop and the totals; 0 when the run ended on the way. */
static int draw_list(void) {
  s_run->y = s_run->config.y_start;
  s_run->first_line = 1;
  const int books = s_run->settings.dialog.blank_book || s_run->settings.dialog.erp_book;
  for (const blank_elec_node *node = s_run->list; node; node = node->next) {
    material_row rows[3];
    int n = build_material_rows(node, rows);
    single_blank blank;
    single_blank_size(node, &s_run->blank, &blank);
    for (int i = 0; i < n; ++i) {
      if (s_run->first_line || s_run->y <= s_run->config.y_end) {
        if (!new_sheet()) return 0;
        s_run->first_line = 0;
      }
      stock_book_line line;
      memset(&line, 0, sizeof line);
      if (!draw_line(node, &rows[i], &blank, books ? &line : NULL)) return 0;
      if (books && !stock_books_add_line(&s_run->books, node, &blank, &line)) return 0;
    }
  }
  draw_totals();
  return 1;
}

static int read_catalogue(void) {
  for (int i = 0; i < kEdition->text_count; ++i) {
    char key[32];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_run->texts[i], CATALOGUE)) return 0;
  }
  return 1;
}


static void run(void) {
  if (!read_catalogue()) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(text_of(1));
    return;
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  stock_templates *t = &s_run->books.templates;
  kl_choose_workbook_template(FRAME_CONF_DIR "\\single_kl_sheet.xls", t->blank, sizeof t->blank);
  kl_choose_workbook_template(FRAME_CONF_DIR "\\single_kl_sheet_graphite.xls", t->graphite, sizeof t->graphite);
  kl_choose_workbook_template(FRAME_CONF_DIR "\\erp_interface_sheet.xls", t->erp, sizeof t->erp);
  MY_copy_text(s_run->default_book, sizeof s_run->default_book, t->blank);
  int app = 0;
  UF_CALL(UF_ask_application_module(&app));
  if (app != UF_APP_MODELING) {
    MY_show_message(text_of(2));
    return;
  }
  if (!read_word("distinction_graphite_mat_name_list:", s_run->config.graphite_names)) return;
  if (!read_config_edm_descr(&s_run->defaults)) return;
  time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  snprintf(s_run->date, sizeof s_run->date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  MY_set_grid_off();
  if (!run_dialog()) return;
  if (!read_mat_densit(&s_run->materials)) return;
  if (!read_list_config()) return;
  fill_blank_settings();

  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int ok = 1;
  if (kEdition->fit == BLANK_FIT_HEIGHT_FREE) ok = read_kl_yx_material(&s_run->table, CONFIG_FILE);
  if (kEdition->fit == BLANK_FIT_LENGTH_FREE) ok = read_kl_yz_material(&s_run->table, CONFIG_FILE);
  stock_books *books = &s_run->books;
  const single_kl_dialog_state *d = &s_run->settings.dialog;
  if (ok) {
    stock_books_begin(books, &s_run->config.book, d, s_run->settings.book_path, s_run->date, s_run->config.kl_order,
                      s_run->config.erp_order, s_run->config.erp_head, s_run->config.bound_line_size);
    const list_config *c = &s_run->config;
    books->gaps = &s_run->defaults;
    books->zero_count_shown = c->zero_count_shown;
    books->zero_count_gap_shown = c->zero_count_gap_shown;
    books->gap_with_count = c->gap_with_count;
    books->count_with_gap = c->count_with_gap;
    books->net_weight_with_base = c->net_weight_with_base;
    books->wcut_text = text_of(43);
    books->mark_text = text_of(77);
    books->unnamed_text = text_of(36);
    ok = stock_books_check_targets(books, text_of(32), text_of(33));
  }
  ok = ok && collect_electrodes();
  if (ok && d->blank_book && d->book_split == 2)
    ok = stock_books_check_material_targets(books, s_run->list, first_material(), s_run->config.default_material_shown,
                                            text_of(32), text_of(33));
  ok = ok && choose_sheet_letter();
  if (ok) {
    /* The session's drafting settings and view change only once there is a
       list to draw. */
    kl_list_set_preferences(&s_run->session, s_run->config.note_height);
    kl_list_show_model();
    kl_list_note_layout(&s_run->session);
  }
  ok = ok && draw_list();
  if (ok) ok = stock_books_pictures(books, s_run->list, s_run->session.layout);
  kl_list_restore(&s_run->session);
  if (ok) ok = stock_books_write(books, CONFIG_FILE, s_run->config.graphite_names);
  stock_books_end(books);
  if (!ok) return;
  if (s_run->config.run_desk == 1) stock_books_start_desk(books);
  MY_show_message(text_of(46));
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
  material_entry *m = state->materials;
  while (m) {
    material_entry *next = m->next;
    free(m);
    m = next;
  }
  blank_elec_list_free(&state->list);
  same_name_list_free(&state->same);
  s_run = NULL;
  free(state);
  UF_terminate();
}
