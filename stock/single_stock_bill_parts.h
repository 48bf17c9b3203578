/* The single-electrode blank list's parts: its files, the edition record,
   the columns, the run record and the routines its files share. */
#ifndef SINGLE_STOCK_BILL_PARTS_H
#define SINGLE_STOCK_BILL_PARTS_H

#include "blanklib.h"
#include "catalog_stock_height_loose_dlg_items.h"
#include "catalog_stock_length_loose_dlg_items.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "my_func.h"
#include "single_stock_books.h"
#include "spark_stock_bill_dlg_items.h"
#include "uf.h"
#include "uf_styler.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\config_kl_single_sheet.def"
#define AUTO_SYS_FILE FRAME_CONF_DIR "\\other_def\\auto_sys.def"
#define CATALOGUE FRAME_LANG_DIR "\\catalog_stock_length_loose.txt"
#define SHEET_TEMPLATE FRAME_CONF_DIR "\\kl_single_A4.prt"
#define DEFAULT_FONT "blockfont (中文岚拓)"
#define CATALOGUE_TEXTS 103

#define COUNT(a) (int)(sizeof(a) / sizeof((a)[0]))

/* Dialog item names of the three editions. */
#define READ(id) SPARK_STOCK_BILL_##id
#define HIGH(id) CATALOG_STOCK_HEIGHT_LOOSE_##id
#define LONG(id) CATALOG_STOCK_LENGTH_LOOSE_##id

namespace single_stock {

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

typedef struct column_state {
  int on;
  double start, end;
} column_state;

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

/* The edition this build is, and the list's columns. */
extern const single_edition *const kEdition;
extern const column_def kColumns[COL_COUNT_ALL];

/* The run record of the command (made and freed by the run). */
list_run *list_run_state(void);

const char *text_of(int number);

int read_number(const char *key, double *value);

int read_word(const char *key, char *text);

/* Every key of the list in the order the run reads them; 0 ends the run. */
int read_list_config(void);

/* The blank rule's settings from the dialog and the configuration. */
void fill_blank_settings(void);

/* The dialog; 1 when it was confirmed with OK. A missing allowance key or
   a dialog that cannot be made ends the run as Cancel does. */
int run_dialog(void);

const char *first_material(void);

/* The electrode's lines: one per material of its stages, at most three. */
int build_material_rows(const blank_elec_node *node, material_row rows[3]);

/* The first letter whose first sheet is free; 0 after the box when none. */
int choose_sheet_letter(void);

int new_sheet(void);

/* Draws one line; 0 when the run ends. */
int draw_line(const blank_elec_node *node, const material_row *row, const single_blank *blank,
                     stock_book_line *book_line);

void draw_totals(void);

void run(void);

}  // namespace single_stock

#endif
