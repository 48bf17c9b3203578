/* The price sheet of the machining-time command: one table line per
   electrode and material on drawings PRICE_SHEET_<letter><page> from the
   template cnc_time\cnc_mach_price_sheet_A4.prt, blank sizes written back
   on the electrodes (KL_SIZE_*), and the price workbooks written through
   cnc_hours_book_writer into copies of their templates. A workbook is
   written beside its target (.kxnew) and takes the target's place only
   when complete, so an earlier workbook is never lost to a run that stops. */
#define UF_CALL_SOURCE "kl_price_sheet"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

#include <initializer_list>

#include "sheet_setting.h"
#include "blanklib.h"
#include "call_report.h"
#include "cnc_hours.h"
#include "cnc_hours_book_writer.h"
#include "elecrecord.h"
#include "exchange.h"
#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define CONFIG_FILE FRAME_CONF_DIR "\\cnc_time\\config_calc_cnc_mach_time.def"
#define CATALOGUE FRAME_LANG_DIR "\\cnc_hours_quote.txt"
#define SHEET_TEMPLATE FRAME_CONF_DIR "\\cnc_time\\cnc_mach_price_sheet_A4.prt"
#define COPPER_BOOK FRAME_CONF_DIR "\\cnc_time\\cnc_mach_price_sheet_copper.xls"
#define GRAPHITE_BOOK FRAME_CONF_DIR "\\cnc_time\\cnc_mach_price_sheet_graphite.xls"
#define SHEET_PREFIX "PRICE_SHEET_"
#define CELL_TEXT_MAX 512

/* ---- Columns --------------------------------------------------------------- */

enum column_id {
  // The order carries meaning. kColumns and the columns array are indexed by these values,
  // draw_line reaches the three gap and count columns as COL_ROUGH_SPACE + kind and
  // COL_ROUGH_NUMBER + kind (0 rough, 1 middle, 2 finish), and the null cells are tested as one
  // range. A new column needs its table row at the same position.
  COL_SEQUENCE, COL_NAME, COL_KL_SIZE, COL_REAL_SIZE, COL_COUNT,
  COL_ROUGH_SPACE, COL_MIDDLE_SPACE, COL_FINISH_SPACE, COL_ROUGH_NUMBER, COL_MIDDLE_NUMBER, COL_FINISH_NUMBER,
  COL_MATERIAL, COL_REMARK, COL_WEIGHT, COL_UNIT_PRICE, COL_TOTAL_PRICE,
  COL_NULL_1, COL_NULL_2, COL_NULL_3, COL_NULL_4, COL_NULL_5,
  COL_SINGLE_TIME, COL_MORE_TIME, COL_CNC_UNIT_PRICE, COL_SINGLE_PRICE, COL_MORE_PRICE, COL_TOTAL_COST,
  COL_COUNT_ALL
};

typedef struct column_def {
  // Stem of up to three keys in the configuration file: "weight" gives require_weight:,
  // weight_x_start_site: and weight_x_end_site:. The spelling must match the file letter for
  // letter, "elec_conut" included, or the key is not found and the sheet ends.
  const char *stem;
  int ends;          /* a misplaced column ends the sheet */
  int alignment;     /* 6 right, 5 centre */
  const char *range_text;  /* its misplacement message, %s the file */
} column_def;

// The column name is joined in as a literal, so the file stays the one %s in the message.
// read_column uses the result as a printf format with a single argument, so a column name holding
// a percent sign would break it.
#define RANGE(name) "在 %s 文件中, " name "格子的X的起始位置\n大于了" name "格子的X的结束位置,请修改!"
#define NULL_RANGE(n) "在 %s 文件中, UG开料单空格子 " n " X的起始位置\n大于了UG开料单空格子 " n " X的结束位置,请修改!"
/* stem | ends | alignment | misplacement message */
static const column_def kColumns[COL_COUNT_ALL] = {
    {"sequence", 1, 6, RANGE("序号")},
    {"elec_name", 1, 5, RANGE("电极名称")},
    {"kl_size", 1, 6, RANGE("开料尺寸")},
    {"real_size", 1, 6, RANGE("实际尺寸")},
    {"elec_conut", 1, 6, RANGE("数量")},
    {"elec_rough_space", 1, 6, RANGE("粗公火花位")},
    {"elec_middle_space", 1, 6, RANGE("中公火花位")},
    {"elec_finish_space", 1, 6, RANGE("精公火花位")},
    {"elec_rough_number", 1, 6, RANGE("粗公数量")},
    {"elec_middle_number", 1, 6, RANGE("中公数量")},
    {"elec_finish_number", 1, 6, RANGE("精公数量")},
    {"elec_material", 1, 5, RANGE("电极材料类型")},
    {"remark", 1, 5, RANGE("备注")},
    {"weight", 0, 6, RANGE("重量")},
    {"unit_price", 1, 6, RANGE("单价")},
    {"total_price", 1, 6, RANGE("总价")},
    {"null_cell_1", 0, 6, NULL_RANGE("1")},
    {"null_cell_2", 0, 6, NULL_RANGE("2")},
    {"null_cell_3", 0, 6, NULL_RANGE("3")},
    {"null_cell_4", 0, 6, NULL_RANGE("4")},
    {"null_cell_5", 0, 6, NULL_RANGE("5")},
    {"single_cnc_mach_time", 0, 6, "在 %s 文件中, 单个加工时间格子 X的起始位置\n大于了单个加工时间格子 X的结束位置,请修改!"},
    {"more_cnc_mach_time", 0, 6, "在 %s 文件中, 多个加工时间格子 X的起始位置\n大于了多个加工时间格子 X的结束位置,请修改!"},
    {"cnc_unit_price", 0, 6, "在 %s 文件中, 加工每小时单价格子 X的起始位置\n大于了加工每小时单价格子 X的结束位置,请修改!"},
    {"single_cnc_mach_price", 0, 6, "在 %s 文件中, 单个加工费用格子5 X的起始位置\n大于了单个加工费用格子 X的结束位置,请修改!"},
    {"more_cnc_mach_price", 0, 6, "在 %s 文件中, 多个加工费用格子 X的起始位置\n大于了多个加工费用格子 X的结束位置,请修改!"},
    {"total_cost", 0, 6, "在 %s 文件中,费用合计格子 X的起始位置\n大于了费用合计格子 X的结束位置,请修改!"},
};

// Switch and horizontal limits of a column. While on is 0 the limits were not read and hold the
// zeros of the calloc in draw_price_sheet.
typedef struct column_state {
  int on;
  double start, end;
} column_state;

/* ---- Run state --------------------------------------------------------------- */

/* The workbook keys, read only when a workbook is wanted. */
typedef struct book_keys {
  // Worksheet rows and columns count from 1 here; read_row and read_column_number refuse 0.
  int body_start_row;
  // The second index is 0 for the switch, 1 for the row and 2 for the column. Row and column are
  // read just when the switch is 1 and stay 0 otherwise.
  int cells[5][3];   /* client, mould, part, issuer, date: switch, row, column */
  int total_all;
} book_keys;

// The settings of one run. The switches count as on at exactly 1, which is how the code below
// compares them. graphite_names is filled by prepare_sheet before read_price_config reads the
// rest.
typedef struct price_config {
  char graphite_names[FRAME_TEXT_BUFSIZE];
  double row_height, note_height, y_start, y_end;
  int total_elec, mirror_double;
  char kl_order[FRAME_TEXT_BUFSIZE];
  // Smallest blank length in x, y and z, handed to the blank rule in blank_of_row.
  double min_len[3];
  int default_shown, default_weighed, zero_count_shown, zero_gap_shown, gap_with_count, count_with_gap;
  // Concerns the totals drawn on the sheet; the workbook has its own switch in book_keys, so
  // either can be on without the other.
  int total_all;
  book_keys book;
  int bound_line_size;
  char separator[FRAME_TEXT_BUFSIZE];
} price_config;

/* One material line of a row. */
typedef material_row price_line;

// Everything one run shares, passed to nearly every function here. It starts zeroed, so the lists
// are empty and cleanup works after a failure at any step. setup, d and rows belong to the caller;
// the materials list and the workbook lines belong to the run and are freed at its end.
typedef struct sheet_run {
  const price_sheet_setup *setup;
  const cnc_hours_quote_state *d;
  const price_sheet_row *rows;
  int kind;
  price_config config;
  column_state columns[COL_COUNT_ALL];
  spark_gap_descr defaults;
  material_entry *materials;
  // Working state for is_graphite_material, kept for the whole run so that figures_of can ask
  // again for each line. The split into two workbooks uses a separate one.
  graphite_names graphite;
  char date[52];
  char copper_template[MAX_FSPEC_SIZE + 1], graphite_template[MAX_FSPEC_SIZE + 1];
  char target[MAX_FSPEC_SIZE + 1], graphite_target[MAX_FSPEC_SIZE + 1];
  // One letter serves all pages of a run; sheet_number tells the pages apart.
  char letter;
  int sheet_number;
  int have_page;
  // Height at which the next row is drawn. new_page sets it to the start of the list band and
  // draw_line lowers it by one row height after each line.
  double y;
  int line_number, total_count;
  // Sums of the figures as printed on the lines, not of the unrounded values, so adding up a
  // column by hand gives the same total.
  double total_weight, total_volume, total_price, total_minutes, total_cnc_price, total_cost;
  // Set once a line has added a weight or a graphite volume. draw_totals needs both, since
  // kilograms and cubic centimetres cannot share one sum.
  int weights_summed, volumes_summed;
  price_excel_head head;
  // Lines for the workbook in drawing order. last_line makes appending direct; both stay NULL when
  // no workbook is wanted.
  price_excel_body *first_line, *last_line;
  kl_list_session session;
} sheet_run;

/* ---- Configuration ----------------------------------------------------------- */

static int read_number(const char *key, double *value) { return sheet_read_setting(key, value, CONFIG_FILE); }

static int read_flag(const char *key, int *flag) { return sheet_read_flag(key, flag, CONFIG_FILE); }

static int read_whole(const char *key, int *value) { return sheet_read_whole(key, value, CONFIG_FILE); }

static int read_word(const char *key, char *text) { return read_config_value_char(key, text, CONFIG_FILE); }

/* A column's switch and, when on, its sites; 0 when the sheet ends (a key
   is missing, or a misplaced column of those that end it). */
static int read_column(sheet_run *s, int id) {
  const column_def *c = &kColumns[id];
  column_state *col = &s->columns[id];
  char key[96];
  snprintf(key, sizeof key, "require_%s:", c->stem);
  if (!read_flag(key, &col->on)) return 0;
  // A value other than 1 is stored as 0, and the sites are not asked for, so the file may leave
  // them out for a column that is off.
  if (col->on != 1) {
    col->on = 0;
    return 1;
  }
  snprintf(key, sizeof key, "%s_x_start_site:", c->stem);
  if (!read_number(key, &col->start)) return 0;
  snprintf(key, sizeof key, "%s_x_end_site:", c->stem);
  if (!read_number(key, &col->end)) return 0;
  // Equal sites count as misplaced too: a column from 40 to 40 has no width.
  if (col->start < col->end) return 1;
  char message[2 * FRAME_TEXT_BUFSIZE + MAX_FSPEC_SIZE];
  snprintf(message, sizeof message, c->range_text, CONFIG_FILE);
  MY_show_message(message);
  // Here the message has been shown. A column whose ends is 1 gives 0 and stops the sheet; for the
  // others the reading goes on.
  return !c->ends;
}

/* A row or column of the workbook: one a worksheet has, else refused with
   the file, key, value and range (a cell outside the sheet would be left
   out, or moved to the first row, without a word). */
static int read_row(const char *key, int *row) {
  return MY_read_config_int_strict(key, row, CONFIG_FILE, 1, FRAME_SHEET_ROWS_MAX);
}

static int read_column_number(const char *key, int *column) {
  return MY_read_config_int_strict(key, column, CONFIG_FILE, 1, FRAME_SHEET_COLUMNS_MAX);
}

static int read_book_keys(book_keys *b) {
  memset(b, 0, sizeof *b);
  if (!read_row("excel_body_start_row:", &b->body_start_row)) return 0;
  // Same order as the cells table in fill_head, which copies by index. Swapping two entries in one
  // of them would put, say, the client in the mould's cell.
  static const char *const keys[5][3] = {
      {"require_client:", "client_row:", "client_column:"},
      {"require_m_on:", "m_on_row:", "m_on_column:"},
      {"require_mr_on:", "mr_on_row:", "mr_on_column:"},
      {"require_requisition_name:", "requisition_name_row:", "requisition_name_column:"},
      {"require_requisition_date:", "requisition_date_row:", "requisition_date_column:"},
  };
  for (int i = 0; i < 5; ++i) {
    if (!read_flag(keys[i][0], &b->cells[i][0])) return 0;
    // A cell that is not wanted needs no row or column in the file.
    if (b->cells[i][0] != 1) continue;
    if (!read_row(keys[i][1], &b->cells[i][1]) || !read_column_number(keys[i][2], &b->cells[i][2])) return 0;
  }
  return read_flag("require_excel_total_all:", &b->total_all);
}

/* Every key the sheet reads once; 0 ends it before anything is drawn. */
static int read_price_config(sheet_run *s) {
  price_config *c = &s->config;
  if (!sheet_read_list_band(CONFIG_FILE, &c->row_height, &c->note_height, &c->y_start, &c->y_end))
    return 0;
  // A failing column ends the loop at once, so just the first problem is told.
  for (int id = 0; id < COL_COUNT_ALL; ++id)
    if (!read_column(s, id)) return 0;
  if (!read_flag("require_total_elec:", &c->total_elec) ||
      !read_flag("have_mirror_attr_count_double:", &c->mirror_double) || !read_word("excel_kl_order:", c->kl_order) ||
      !read_number("read_kl_x_min_len:", &c->min_len[0]) || !read_number("read_kl_y_min_len:", &c->min_len[1]) ||
      !read_number("read_kl_z_min_len:", &c->min_len[2]) ||
      !read_flag("require_disp_null_default_mat:", &c->default_shown) ||
      !read_flag("require_weight_null_use_default_mat:", &c->default_weighed) ||
      !read_flag("require_elec_count_zero_disp_count:", &c->zero_count_shown) ||
      !read_flag("require_elec_count_zero_disp_spark:", &c->zero_gap_shown) ||
      !read_flag("require_elec_space_add_elec_count:", &c->gap_with_count) ||
      !read_flag("require_elec_count_add_elec_space:", &c->count_with_gap) ||
      !read_flag("require_total_all:", &c->total_all))
    return 0;
  // The workbook keys are looked for only when a workbook is asked for, so a file without them
  // still serves for drawings.
  if (s->d->require_excel_cnc_mach_price_sheet && !read_book_keys(&c->book)) return 0;
  // Read whether or not a workbook is wanted, so the key must be in the file, within 1 to 4, even
  // for a run that just draws.
  if (!read_whole("excel_bound_line_size:", &c->bound_line_size)) return 0;
  if (c->bound_line_size < 1 || c->bound_line_size > 4) {
    MY_show_message("excel_bound_line_size: (表体边框线的大小) 只能是1到4的整数!");
    return 0;
  }
  return read_word("len_width_height_space_char:", c->separator);
}

/* ---- Workbook targets ------------------------------------------------------------ */

/* Asks before an existing target is replaced; 0 ends the sheet. The file
   itself stays until a complete workbook takes its place. */
static int confirm_targets(sheet_run *s) {
  if (!s->d->require_excel_cnc_mach_price_sheet) return 1;
  // The copper target has to be built first, because the graphite name is derived from it with
  // "_graphite" added.
  kl_book_target(s->setup->book_path, "", s->copper_template, s->target, sizeof s->target);
  if (s->d->excel_mat_more_file == 1) {
    kl_book_target(s->target, "_graphite", s->graphite_template, s->graphite_target, sizeof s->graphite_target);
    // Both questions come before the first page is drawn, so a refusal of either one leaves no
    // half-finished drawing.
    if (!kl_confirm_replace(s->graphite_target, "文件已经存在, 是否覆盖?", 1)) return 0;
  }
  return kl_confirm_replace(s->target, "文件已经存在, 是否覆盖?", 1);
}

/* ---- Line contents ---------------------------------------------------------------- */

static const material_entry *material_named(const sheet_run *s, const char *name) {
  // The comparison is exact, including upper and lower case, and the first entry of that name
  // wins. An unknown name gives NULL, which figures_of turns into density and prices of 0.
  for (const material_entry *m = s->materials; m; m = m->next)
    if (strcmp(m->name, name) == 0) return m;
  return NULL;
}

// The first entry of the material list acts as the default material; an empty list gives an empty
// name, not NULL.
static const char *first_material(const sheet_run *s) { return s->materials ? s->materials->name : ""; }

/* The row's lines: one per material of its kinds, at most three. */
static int material_lines(const sheet_run *s, const price_sheet_row *row, price_line lines[3]) {
  // The default number texts go along in the order rough, middle, finish, the same kind index as
  // everywhere below. The mirror switch decides whether mirrored electrodes are counted double.
  const char *const words[3] = {s->defaults.rough_number, s->defaults.middle_number, s->defaults.finish_number};
  return elec_material_rows(&row->attrs, s->config.mirror_double == 1, words, lines);
}

// Gives the recorded gap of a kind and tells whether one was recorded. *gap is written in both
// cases, so the caller must look at the result before using it.
static int kind_gap(const spark_attr_record *a, int kind, double *gap) {
  const char have[3] = {a->have_rough_space, a->have_middle_space, a->have_finish_space};
  const double value[3] = {a->rough_space, a->middle_space, a->finish_space};
  *gap = value[kind];
  return have[kind];
}

// Asks the electrode's own record, not the line. A recorded number of 0 counts as absent, the same
// as none recorded.
static int kind_count_present(const spark_attr_record *a, int kind) {
  const char have[3] = {a->have_rough_number, a->have_middle_number, a->have_finish_number};
  const int value[3] = {a->rough_number, a->middle_number, a->finish_number};
  return have[kind] && value[kind] > 0;
}

// The defaults are texts and are copied as they stand, without the rounding that a recorded gap
// gets.
static const char *default_gap(const sheet_run *s, int kind) {
  return kind == 0 ? s->defaults.rough_space : kind == 1 ? s->defaults.middle_space : s->defaults.finish_space;
}

// A recorded gap wins over the default and is written with at most three decimals: 0.125 stays
// 0.125.
static void gap_text(const sheet_run *s, const spark_attr_record *a, int kind, char *out, size_t size) {
  double gap = 0;
  if (kind_gap(a, kind, &gap)) {
    char g[FRAME_NUMBER_TEXT_BUFSIZE];
    MY_format_decimals_trim(gap, 3, g);
    MY_copy_text(out, size, g);
  } else {
    MY_copy_text(out, size, default_gap(s, kind));
  }
}

static void count_text(const sheet_run *s, const price_sheet_row *row, const price_line *line, int kind, char *out,
                       size_t size) {
  out[0] = '\0';
  // The count belongs to this material line, so an electrode whose kinds use different materials
  // shows on each line just what is made of that material.
  const int n = line->count[kind];
  if (n == 0 && s->config.zero_count_shown != 1) return;
  if (s->config.count_with_gap != 1) {
    snprintf(out, size, "%d", n);
    return;
  }
  char g[FRAME_TEXT_BUFSIZE];
  gap_text(s, &row->attrs, kind, g, sizeof g);
  // With the switch on, two pieces at a gap of 0.125 read "2/0.125".
  snprintf(out, size, "%d/%s", n, g);
}

/* The spark-gap text of a kind; on the sheet it follows the count cell
   (drawn_count: that cell's text, or NULL for the workbook's own rule). */
static void spark_text(const sheet_run *s, const price_sheet_row *row, const price_line *line, int kind,
                       const char *drawn_count, char *out, size_t size) {
  out[0] = '\0';
  // An empty count cell leaves the gap cell empty as well. draw_line fills the count cell only
  // when its column is on, so the gap columns show text just together with their count columns.
  if (drawn_count && !drawn_count[0]) return;
  const spark_attr_record *a = &row->attrs;
  const int n = line->count[kind];
  double gap = 0;
  char g[FRAME_TEXT_BUFSIZE];
  if (kind_gap(a, kind, &gap)) {
    if (!kind_count_present(a, kind)) {
      // A gap is recorded but no number of pieces: the workbook gets "0" and the drawing nothing.
      // The zero rule at the end can still clear that "0".
      if (!drawn_count) MY_copy_text(out, size, "0");
    } else {
      MY_format_decimals_trim(gap, 3, g);
      // Mirror image of count_text: here the gap comes first, so 0.125 for two pieces reads
      // "0.125/2".
      if (s->config.gap_with_count == 1)
        snprintf(out, size, "%s/%d", g, n);
      else
        MY_copy_text(out, size, g);
    }
  } else if (s->config.gap_with_count == 1) {
    snprintf(out, size, "%s/%d", default_gap(s, kind), n);
  } else {
    MY_copy_text(out, size, default_gap(s, kind));
  }
  // Comes last so that it overrides each branch above: with no pieces of this kind on the line the
  // gap disappears, unless zero_gap_shown is 1.
  if (n == 0 && s->config.zero_gap_shown != 1) out[0] = '\0';
}

// The name as read by people. An electrode without a material shows the first list entry when that
// is switched on, else it stays empty.
static const char *material_shown(const sheet_run *s, const price_line *line) {
  return !line->material[0] && s->config.default_shown == 1 ? first_material(s) : line->material;
}

// The name used for density and prices. It has its own switch, so a default may be shown without
// being priced, or priced without being shown.
static const char *material_weighed(const sheet_run *s, const price_line *line) {
  return !line->material[0] && s->config.default_weighed == 1 ? first_material(s) : line->material;
}

/* The blank of a line: sides and their texts ("***" for 5000). */
typedef struct line_blank {
  double side[3];
  char text[3][64];
  // The three texts joined by the configured separator, as drawn in the blank column and written
  // to the workbook.
  char joined[FRAME_TEXT_BUFSIZE];
  double volume;   /* of the sides as written */
} line_blank;

// Works out the blank once per row from the extents, the dialog's allowances, the minimum lengths,
// any sizes entered by hand and any clamp size. draw_table hands the result to each material line
// of the row.
static void blank_of_row(const sheet_run *s, const price_sheet_row *row, line_blank *b) {
  memset(b, 0, sizeof *b);
  const cnc_hours_quote_state *d = s->d;
  price_blank_rule rule;
  memset(&rule, 0, sizeof rule);
  rule.allowance[0] = d->x_than_read_len, rule.allowance[1] = d->y_than_read_len, rule.allowance[2] = d->z_than_read_len;
  memcpy(rule.min_len, s->config.min_len, sizeof rule.min_len);
  rule.round_five[0] = d->x_with_5_int, rule.round_five[1] = d->y_with_5_int, rule.round_five[2] = d->z_with_5_int;
  rule.use_input = row->use_input;
  rule.input_extra_add = row->input_extra_add;
  memcpy(rule.input_size, row->input_size, sizeof rule.input_size);
  // The clamp size is looked up on the electrode itself, so rows without an object skip it and
  // have_clamp stays 0 from the memset.
  if (d->use_fixture_library_mount_blank_lwh && row->elec_tag != NULL_TAG)
    rule.have_clamp = ask_clamp_blank_size(row->elec_tag, d->fixture_library_mount_blank_h_with_5_int,
                                           d->fixture_library_mount_blank_h_extra_add, 5, &rule.clamp_size[0],
                                           &rule.clamp_size[1], &rule.clamp_size[2]);
  double extents[3];
  for (int i = 0; i < 3; ++i) extents[i] = row->blank_max[i] - row->blank_min[i];
  price_blank_sides(&rule, extents, b->side);
  // Zero, one or two decimals are accepted; another setting falls back to one.
  const int decimals = d->keep_decimal >= 0 && d->keep_decimal <= 2 ? d->keep_decimal : 1;
  b->volume = 1;
  for (int i = 0; i < 3; ++i) {
    if (b->side[i] == BLANK_NO_SIZE) {
      snprintf(b->text[i], sizeof b->text[i], "***");
      // One side without a size makes the whole volume 0, and later sides cannot change that since
      // they only multiply. Weight and material price then come out as 0.
      b->volume = 0;
      continue;
    }
    char t[FRAME_NUMBER_TEXT_BUFSIZE];
    MY_format_decimals_trim(b->side[i], (unsigned)decimals, t);
    MY_copy_text(b->text[i], sizeof b->text[i], t);
    // Multiplies the rounded text, not the raw side, so the weight agrees with the size a reader
    // sees. With one decimal, 30.26 x 20 x 15 counts as 30.3 x 20 x 15 = 9090, not 9078.
    b->volume *= atof(b->text[i]);
  }
  // Large enough for three sides and two separators at full length; the copy into the record then
  // cuts to its field.
  char joined[4 * 64 + 3 * FRAME_TEXT_BUFSIZE];
  snprintf(joined, sizeof joined, "%s%s%s%s%s", b->text[0], s->config.separator, b->text[1], s->config.separator,
           b->text[2]);
  MY_copy_text(b->joined, sizeof b->joined, joined);
}

/* The measured size: extents (or the entered real sizes) with the given
   decimals per side. */
static void real_size_text(const sheet_run *s, const price_sheet_row *row, const int decimals[3], char *out,
                           size_t size) {
  char t[3][FRAME_NUMBER_TEXT_BUFSIZE];
  for (int i = 0; i < 3; ++i) {
    const double v = row->use_input ? row->input_real_size[i] : row->blank_max[i] - row->blank_min[i];
    // Sizes entered by hand get one decimal on each side, whatever the caller asked for; the
    // decimals argument matters only for measured extents.
    MY_format_decimals_trim(v, (unsigned)(row->use_input ? 1 : decimals[i]), t[i]);
  }
  char joined[3 * FRAME_NUMBER_TEXT_BUFSIZE + 3 * FRAME_TEXT_BUFSIZE];
  snprintf(joined, sizeof joined, "%s%s%s%s%s", t[0], s->config.separator, t[1], s->config.separator, t[2]);
  MY_copy_text(out, size, joined);
}

/* Weight, material prices and machining figures of one line. */
typedef struct line_figures {
  // For graphite this text holds a volume and unit_price the price per cubic centimetre; otherwise
  // they are the weight and the price per kilogram.
  char weight[64], unit_price[64], material_price[64];
  int graphite;
  // Empty texts when the row has no machining time or no hourly price, so the cells stay blank
  // instead of showing 0.00.
  char single_time[64], more_time[64], cnc_unit_price[64], single_price[64], more_price[64], total_cost[64];
} line_figures;

// Computes the figures of one line as texts. Later sums read these texts back with atof, so a
// change of format here also changes the totals.
static void figures_of(sheet_run *s, const price_sheet_row *row, const price_line *line, const line_blank *b,
                       line_figures *f) {
  memset(f, 0, sizeof *f);
  const char *name = material_weighed(s, line);
  const material_entry *m = material_named(s, name);
  const double density = m ? m->density : 0, per_kg = m ? m->fourth : 0, per_cm3 = m ? m->fifth : 0;
  // The dialog's switch comes first: with it off, graphite is weighed and priced by weight like
  // any other material.
  f->graphite = s->d->graphite_with_cubic_centimeter_calc && is_graphite_material(&s->graphite, CONFIG_FILE, name);
  char t[FRAME_NUMBER_TEXT_BUFSIZE];
  if (f->graphite) {
    // Cubic millimetres to cubic centimetres: a blank of 100 x 50 x 20 is 100000, so two pieces
    // give 200.00.
    const double volume = b->volume * line->total * 0.001;
    snprintf(f->weight, sizeof f->weight, "%.02f", volume);
    snprintf(f->unit_price, sizeof f->unit_price, "%.02f", per_cm3);
    snprintf(f->material_price, sizeof f->material_price, "%.02f", volume * per_cm3);
  } else {
    // With density in grams per cubic centimetre this gives kilograms: 100000 cubic millimetres at
    // 8.9 for two pieces is 1.78.
    const double weight = b->volume * density * line->total * 0.000001;
    MY_format_decimals_trim(weight, 3, t);
    MY_copy_text(f->weight, sizeof f->weight, t);
    snprintf(f->unit_price, sizeof f->unit_price, "%.02f", per_kg);
    char w[64];
    snprintf(w, sizeof w, "%.03f", weight);
    // The price is taken from the weight rounded to three decimals: 1.2346 counts as 1.235, which
    // at 60 per kilogram gives 74.10 and not 74.08.
    snprintf(f->material_price, sizeof f->material_price, "%.02f", atof(w) * per_kg);
  }
  const double minutes = row->time, price = row->unit_price;
  // The row's time is for one piece, in minutes; more_time covers all pieces of the line.
  if (minutes != 0) {
    format_minutes_hms(minutes, f->single_time, sizeof f->single_time);
    format_minutes_hms(minutes * line->total, f->more_time, sizeof f->more_time);
  }
  if (price != 0) snprintf(f->cnc_unit_price, sizeof f->cnc_unit_price, "%.02f", price);
  // The price is per hour: 90 minutes at 80 give 120.00 for one piece and 240.00 for two.
  if (minutes != 0 && price != 0) {
    snprintf(f->single_price, sizeof f->single_price, "%.02f", minutes / 60 * price);
    snprintf(f->more_price, sizeof f->more_price, "%.02f", minutes / 60 * price * line->total);
    // Adds the two printed amounts. Without both a time and an hourly price the total cost stays
    // empty, so the line's material price is then not part of the cost total either.
    snprintf(f->total_cost, sizeof f->total_cost, "%.02f", atof(f->more_price) + atof(f->material_price));
  }
}

/* ---- Sheets ------------------------------------------------------------------------ */

static int new_page(sheet_run *s) {
  char name[40];
  // sheet_number is passed by address and carries the count from page to page; a name already in
  // use is told and the next one taken.
  kl_sheet_next_name(SHEET_PREFIX, s->letter, &s->sheet_number, "图纸名称已被使用, 将取下一个名称!", name, sizeof name);
  const cnc_hours_quote_state *d = s->d;
  kl_sheet_titles titles = {d->client1, d->mr_no, d->mould_no, d->price_man};
  static const kl_sheet_source source = {CATALOGUE, "new_price_sheet_page", CONFIG_FILE, SHEET_TEMPLATE,
                                         sizeof SHEET_PREFIX};
  tag_t sheet = NULL_TAG;
  if (!import_single_kl_dra(name, &titles, &source, &sheet)) return 0;
  s->have_page = 1;
  // Rows start at the top of the list band again. Line numbers and totals are left alone, so they
  // run on across pages.
  s->y = s->config.y_start;
  return 1;
}

static void draw_cell(const sheet_run *s, int id, const char *text) {
  const column_state *c = &s->columns[id];
  // Takes the height from s->y, so cells drawn before that changes share one row. Columns that are
  // off are skipped here, which lets callers pass a text for each of them.
  if (c->on) draw_kl_table_cell(s->config.row_height, s->y, c->start, c->end, text, kColumns[id].alignment);
}

/* The blank's sides too large to be had are told, and the sizes written
   back on the electrode. */
static void blank_cell(const price_sheet_row *row, const line_blank *b) {
  // In the order of the sides x, y, z; each message takes the electrode's name as its one
  // argument.
  static const char *const messages[3] = {
      "名称为 %s 的铜公的长度( x )超出了料的规格,请出完开料单后手动修改!",
      "名称为 %s 的铜公的宽度( y )超出了料的规格,请出完开料单后手动修改!",
      "名称为 %s 的铜公的高度( z )超出了料的规格,请出完开料单后手动修改!"};
  for (int i = 0; i < 3; ++i)
    if (b->side[i] == BLANK_NO_SIZE) {
      char message[256];
      snprintf(message, sizeof message, messages[i], row->name);
      MY_show_message(message);
    }
  // A row without an object in the part has nowhere to store the sizes. The messages above were
  // still shown.
  if (row->elec_tag == NULL_TAG) return;
  static const char *const titles[3] = {"KL_SIZE_LEN", "KL_SIZE_WIDTH", "KL_SIZE_HEIGHT"};
  // The texts are stored, so a side that could not be had is written as "***". A failed write goes
  // to the listing window and the next attribute is still tried.
  for (int i = 0; i < 3; ++i)
    if (!set_obj_string_att(row->elec_tag, titles[i], b->text[i])) {
      char line[160];
      snprintf(line, sizeof line, "\n名称为 %s 的电极写属性 %s 失败!", row->name, titles[i]);
      MY_write_listing_window(line);
    }
}

static void copy_field(char *field, size_t size, const char *text) { MY_copy_text(field, size, text ? text : ""); }
// Takes the room from sizeof, so the field must be a real array. Given a pointer it would cut the
// text to the size of a pointer.
#define SET(field, text) copy_field(field, sizeof(field), text)

/* The workbook record of a drawn line; 0 when there is no memory. */
static int add_book_line(sheet_run *s, const price_sheet_row *row, const price_line *line, const line_blank *b,
                         const line_figures *f) {
  // Zeroed memory leaves next NULL and the picture path empty, which the appending below and
  // remove_pictures depend on.
  price_excel_body *r = (price_excel_body *)calloc(1, sizeof *r);
  if (!r) {
    MY_show_message("内存不够，无法分配!");
    return 0;
  }
  const cnc_hours_quote_state *d = s->d;
  snprintf(r->sequence, sizeof r->sequence, "%d", s->line_number);
  SET(r->name, row->name);
  SET(r->blank, b->joined);
  // The workbook shows the measured x and y with two decimals and z with one, while draw_line uses
  // one decimal for all three.
  static const int decimals[3] = {2, 2, 1};
  real_size_text(s, row, decimals, r->real_size, sizeof r->real_size);
  snprintf(r->count, sizeof r->count, "%d", line->total);
  char *gaps[3] = {r->rough_space, r->middle_space, r->finish_space};
  char *counts[3] = {r->rough_number, r->middle_number, r->finish_number};
  for (int kind = 0; kind < 3; ++kind) {
    // The size is spelled out as 50 because the fields are reached through pointers, where sizeof
    // no longer gives the array's length. It must not exceed the length of these fields.
    count_text(s, row, line, kind, counts[kind], 50);
    spark_text(s, row, line, kind, NULL, gaps[kind], 50);
  }
  SET(r->material, material_shown(s, line));
  SET(r->weight, f->weight);
  SET(r->mould_no, d->mould_no);
  SET(r->requisition_name, d->price_man);
  SET(r->date, s->date);
  SET(r->client, d->client1);
  SET(r->mr_no, d->mr_no);
  SET(r->blank_len, b->text[0]);
  SET(r->blank_width, b->text[1]);
  SET(r->blank_height, b->text[2]);
  // A run on files brings its pictures along in the rows. For the other kinds the path stays empty
  // until take_pictures fills it.
  SET(r->elec_bitmap_path, s->kind == PRICE_RUN_FILES ? row->picture : "");
  char t[FRAME_NUMBER_TEXT_BUFSIZE];
  // The volume of all pieces of the line in cubic millimetres, from the sides as written.
  MY_format_decimals_trim(b->volume * line->total, 2, t);
  SET(r->blank_volume, t);
  SET(r->unit_price, f->unit_price);
  SET(r->material_price, f->material_price);
  SET(r->single_time, f->single_time);
  SET(r->more_time, f->more_time);
  SET(r->cnc_unit_price, f->cnc_unit_price);
  SET(r->single_price, f->single_price);
  SET(r->more_price, f->more_price);
  SET(r->total_cost, f->total_cost);
  // Appended at the end, so the workbook keeps the order and the numbers of the drawing.
  if (s->last_line)
    s->last_line->next = r;
  else
    s->first_line = r;
  s->last_line = r;
  return 1;
}

/* One table line; 0 when the sheet ends (a page that cannot be made). */
static int draw_line(sheet_run *s, const price_sheet_row *row, const price_line *line, const line_blank *b) {
  // Checked before the line is counted, so a page that cannot be made leaves the line number and
  // totals unchanged.
  if (price_line_starts_page(s->have_page, s->y, s->config.y_end) && !new_page(s)) return 0;
  ++s->line_number;
  s->total_count += line->total;
  char cell[COL_COUNT_ALL][CELL_TEXT_MAX];
  // Each cell starts empty. spark_text reads the count cell even when that column is off and must
  // then find an empty text.
  for (int i = 0; i < COL_COUNT_ALL; ++i) cell[i][0] = '\0';
  snprintf(cell[COL_SEQUENCE], CELL_TEXT_MAX, "%d", s->line_number);
  MY_copy_text(cell[COL_NAME], CELL_TEXT_MAX, row->name);
  // The warnings and the KL_SIZE attributes depend on this column: with it off, nothing is written
  // back on the electrode. A row with several materials comes through here once per line.
  if (s->columns[COL_KL_SIZE].on) {
    blank_cell(row, b);
    MY_copy_text(cell[COL_KL_SIZE], CELL_TEXT_MAX, b->joined);
  }
  static const int decimals[3] = {1, 1, 1};
  real_size_text(s, row, decimals, cell[COL_REAL_SIZE], CELL_TEXT_MAX);
  snprintf(cell[COL_COUNT], CELL_TEXT_MAX, "%d", line->total);
  for (int kind = 0; kind < 3; ++kind) {
    // Holds as long as the three kinds stand next to each other in column_id. The count has to be
    // filled before the gap, which is derived from it.
    const int count_col = COL_ROUGH_NUMBER + kind, gap_col = COL_ROUGH_SPACE + kind;
    if (s->columns[count_col].on) count_text(s, row, line, kind, cell[count_col], CELL_TEXT_MAX);
    spark_text(s, row, line, kind, cell[count_col], cell[gap_col], CELL_TEXT_MAX);
  }
  MY_copy_text(cell[COL_MATERIAL], CELL_TEXT_MAX, material_shown(s, line));
  line_figures f;
  figures_of(s, row, line, b, &f);
  MY_copy_text(cell[COL_WEIGHT], CELL_TEXT_MAX, f.weight);
  // Graphite volumes and weights go to separate sums; the flags tell draw_totals which of them
  // were used.
  if (f.graphite)
    s->total_volume += atof(f.weight), s->volumes_summed = 1;
  else
    s->total_weight += atof(f.weight), s->weights_summed = 1;
  MY_copy_text(cell[COL_UNIT_PRICE], CELL_TEXT_MAX, f.unit_price);
  MY_copy_text(cell[COL_TOTAL_PRICE], CELL_TEXT_MAX, f.material_price);
  s->total_price += atof(f.material_price);
  MY_copy_text(cell[COL_SINGLE_TIME], CELL_TEXT_MAX, f.single_time);
  MY_copy_text(cell[COL_MORE_TIME], CELL_TEXT_MAX, f.more_time);
  MY_copy_text(cell[COL_CNC_UNIT_PRICE], CELL_TEXT_MAX, f.cnc_unit_price);
  MY_copy_text(cell[COL_SINGLE_PRICE], CELL_TEXT_MAX, f.single_price);
  MY_copy_text(cell[COL_MORE_PRICE], CELL_TEXT_MAX, f.more_price);
  MY_copy_text(cell[COL_TOTAL_COST], CELL_TEXT_MAX, f.total_cost);
  // Reads back the printed time, so the total adds what the rows show.
  s->total_minutes += minutes_of_hms(f.more_time);
  s->total_cnc_price += atof(f.more_price);
  s->total_cost += atof(f.total_cost);
  for (int id = 0; id < COL_COUNT_ALL; ++id) {
    // Null cells are empty boxes for writing in by hand: they get a frame and no text.
    if (id >= COL_NULL_1 && id <= COL_NULL_5) {
      const column_state *c = &s->columns[id];
      if (c->on) create_single_tabular(s->config.row_height, s->y, c->start, c->end);
      continue;
    }
    draw_cell(s, id, cell[id]);
  }
  // The record is built after the cells are drawn and reuses the same blank and figures, so
  // drawing and workbook agree. Lack of memory ends the sheet.
  const int ok = !s->d->require_excel_cnc_mach_price_sheet || add_book_line(s, row, line, b, &f);
  // Moves to the next row, which is also where draw_totals puts its cells after the last line.
  s->y -= s->config.row_height;
  return ok;
}

static void draw_totals(sheet_run *s) {
  char text[2 * FRAME_TEXT_BUFSIZE];
  const price_config *c = &s->config;
  if (c->total_elec == 1 && s->columns[COL_COUNT].on) {
    // The label in the nearest column on left of the count, the count in
    // its own narrow cell: together they would run over its line.
    int label = -1;
    // A column qualifies when it is on and ends at or before the start of the count column; among
    // those the one ending furthest right wins. With ends at 20 and 60 and the count starting at
    // 100, the label goes into the second.
    for (int id : {COL_SEQUENCE, COL_NAME, COL_KL_SIZE, COL_REAL_SIZE})
      if (s->columns[id].on && s->columns[id].end <= s->columns[COL_COUNT].start &&
          (label < 0 || s->columns[id].end > s->columns[label].end))
        label = id;
    if (label >= 0) {
      draw_cell(s, label, "总计:");
      snprintf(text, sizeof text, "%d", s->total_count);
    } else {
      // No column is free to the left, so label and count share the count cell.
      snprintf(text, sizeof text, "总计:   %d", s->total_count);
    }
    draw_cell(s, COL_COUNT, text);
  }
  if (c->total_all != 1) return;
  text[0] = '\0';
  // The weight cell gets a sum when the run had just one sort of line. With both weights and
  // graphite volumes the text stays empty.
  if (s->weights_summed && !s->volumes_summed) MY_format_decimals(s->total_weight, 3, text);
  if (s->volumes_summed && !s->weights_summed) MY_format_decimals(s->total_volume, 2, text);
  draw_cell(s, COL_WEIGHT, text);
  snprintf(text, sizeof text, "%.02f", s->total_price);
  draw_cell(s, COL_TOTAL_PRICE, text);
  // Without any machining time the cell shows a written-out zero, where a single line would leave
  // it blank.
  if (s->total_minutes != 0)
    format_minutes_hms(s->total_minutes, text, sizeof text);
  else
    snprintf(text, sizeof text, "00:00:00");
  draw_cell(s, COL_MORE_TIME, text);
  snprintf(text, sizeof text, "%.02f", s->total_cnc_price);
  draw_cell(s, COL_MORE_PRICE, text);
  snprintf(text, sizeof text, "%.02f", s->total_cost);
  draw_cell(s, COL_TOTAL_COST, text);
}

static int draw_table(sheet_run *s) {
  s->y = s->config.y_start;
  for (const price_sheet_row *row = s->rows; row; row = row->next) {
    price_line lines[3];
    // No lines means the electrode does not appear on the sheet at all.
    const int n = material_lines(s, row, lines);
    line_blank blank;
    blank_of_row(s, row, &blank);
    for (int i = 0; i < n; ++i)
      if (!draw_line(s, row, &lines[i], &blank)) return 0;
  }
  // Without a page no line was drawn, so there is no sheet to put totals on.
  if (s->have_page) draw_totals(s);
  return 1;
}

/* ---- Pictures ------------------------------------------------------------------------ */

const char *picture_view_of(int dir) {
  // Positive and negative numbers are opposite directions. The names must be those of the views
  // made by MY_create_std_view_family; 0 or any other number gives NULL, which callers report as
  // an error.
  switch (dir) {
    case 1: return "reve_iso";
    case 2: return "reve_f_r";
    case 3: return "reve_s_r";
    case -3: return "reve_s";
    case -2: return "reve_f";
    case -1: return "positive_iso";
    default: return NULL;
  }
}

/* The picture's path: temp\<name>_<token>_kl.bmp when that is a safe file
   name, else a numbered one; the token is this run's own, so runs at once
   on one configuration never take each other's picture. */
static void picture_path(const char *name, int number, char *path, size_t size) {
  char token[64] = "";
  kx_unique_token(token, sizeof token);
  char file[UF_OBJ_NAME_BUFSIZE + 96];
  snprintf(file, sizeof file, "%s_%s_kl.bmp", name, token);
  // The electrode's name goes into a file name, and characters a file name cannot hold lead to the
  // numbered form. number then keeps apart the pictures of several such electrodes.
  if (!MY_file_name_is_safe(file)) snprintf(file, sizeof file, "kl_picture_%d_%s_kl.bmp", number, token);
  char joined[UF_OBJ_NAME_BUFSIZE + 160];
  snprintf(joined, sizeof joined, FRAME_TEMP_DIR "\\%s", file);
  MY_copy_text(path, size, joined);
}

static void set_blank(tag_t object, int blanked) {
  UF_CALL(UF_OBJ_set_blank_status(object, blanked ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

/* The framed picture of the work view, put into the layout's work view
   place, fitted twice. */
static void take_picture(const char *layout, const char *view, const char *path) {
  // Puts the wanted view in place of the layout's current work view; it stays there, so a caller
  // that needs the old one has to bring it back itself.
  UF_CALL(uc6464(layout, "", view));
  for (int k = 0; k < 2; ++k) UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
  UF_CALL(UF_DISP_create_framed_image(path, UF_DISP_BMP, UF_DISP_WHITE, NULL, 0, 0));
}

void make_elec_kl_bitmap(tag_t elec, const char *name, int dir, int number, char *path, size_t size) {
  // Emptied first, so a caller finds an empty path when the function returns before a picture was
  // attempted.
  path[0] = '\0';
  kl_list_show_model();
  tag_t *shown = NULL;
  int count = 0;
  if (!collect_visible_objects(&shown, &count)) return;
  const char *view = picture_view_of(dir);
  if (!view) {
    MY_show_message("视图错误!");
    free(shown);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (shown[i] != elec) set_blank(shown[i], 1);
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work_view[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(layout, work_view));
  if (MY_create_std_view_family()) {
    picture_path(name, number, path, size);
    take_picture(layout, view, path);
    // Brings back the view that uc6466 named before the picture was taken.
    UF_CALL(uc6464(layout, "", work_view));
  }
  for (int i = 0; i < count; ++i)
    if (shown[i] != elec) set_blank(shown[i], 0);
  free(shown);
}

static const price_sheet_row *row_named(const sheet_run *s, const char *name) {
  // The search ignores case and gives the first match, so lines of one electrode in different
  // materials lead to the same row.
  for (const price_sheet_row *r = s->rows; r; r = r->next)
    if (strcasecmp(r->name, name) == 0) return r;
  return NULL;
}

/* Layer statuses as they were before the pictures. */
typedef struct layer_states {
  int work;
  // Indexed by layer number, 1 to 256; entry 0 is not used.
  int status[257];
} layer_states;

/* The statuses, the work layer among them (by its status when the host
   cannot name it). */
static void note_layers(layer_states *l) {
  l->work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&l->work));
  for (int i = 1; i <= 256; ++i) {
    // A status that could not be read becomes -1, which restore_layers passes over instead of
    // setting a wrong one.
    if (UF_CALL(UF_LAYER_ask_status(i, &l->status[i])) != 0) l->status[i] = -1;
    if (l->status[i] == UF_LAYER_WORK_LAYER && (l->work < 1 || l->work > 256)) l->work = i;
  }
}

static void restore_layers(const layer_states *l) {
  // The work layer comes first. A part has one at a time, and until it is moved back the layer
  // last used for a picture still holds that place and could not take its old status.
  if (l->work >= 1 && l->work <= 256) UF_CALL(UF_LAYER_set_status(l->work, UF_LAYER_WORK_LAYER));
  for (int i = 1; i <= 256; ++i)
    if (i != l->work && l->status[i] >= 1) UF_CALL(UF_LAYER_set_status(i, l->status[i]));
}

/* The pictures of the lines when the workbook's order asks for them;
   whatever happens, the blanking and the layers are put back. 0 ends the
   sheet (views cannot be made, a direction without a view). */
static int take_pictures(sheet_run *s) {
  // The letter v in the order text asks for pictures. Without it, without a workbook or without
  // lines there is nothing to do, which counts as success.
  if (!s->d->require_excel_cnc_mach_price_sheet || !strchr(s->config.kl_order, 'v') || !s->first_line) return 1;
  // Here the lines already carry the picture paths from the rows.
  if (s->kind == PRICE_RUN_FILES) return 1;
  kl_list_show_model();
  tag_t *shown = NULL;
  int count = 0;
  if (!collect_visible_objects(&shown, &count)) return 0;
  if (!MY_create_std_view_family()) {
    free(shown);
    return 0;
  }
  layer_states layers;
  note_layers(&layers);
  // Everything visible is hidden once; the loop then shows one electrode at a time and hides it
  // again, so each picture holds a single electrode.
  for (int i = 0; i < count; ++i) set_blank(shown[i], 1);
  int ok = 1, number = 0;
  for (price_excel_body *line = s->first_line; ok && line; line = line->next) {
    const price_sheet_row *row = row_named(s, line->name);
    // Counted before rows without an object are skipped, so the number in a fallback file name is
    // the line's place in the list.
    ++number;
    if (!row || row->elec_tag == NULL_TAG) continue;
    const char *view = picture_view_of(row->dir);
    if (!view) {
      MY_show_message("视图错误!");
      // Leaves the loop but not the function: the objects and layers below still have to be put
      // back.
      ok = 0;
      break;
    }
    if (s->kind == PRICE_RUN_LAYERS) {
      UF_OBJ_disp_props_t props;
      if (UF_CALL(UF_OBJ_ask_display_properties(row->elec_tag, &props)) == 0) {
        // The electrode's own layer becomes the work layer, since the next call switches off every
        // layer except that one. Asking for the layer first is needed because electrodes may lie
        // on different layers.
        UF_CALL(UF_LAYER_set_status(props.layer, UF_LAYER_WORK_LAYER));
        UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
      }
    }
    set_blank(row->elec_tag, 0);
    // The path goes straight into the line's record, where the writer and remove_pictures find it
    // later.
    picture_path(line->name, number, line->elec_bitmap_path, sizeof line->elec_bitmap_path);
    take_picture(s->session.layout, view, line->elec_bitmap_path);
    set_blank(row->elec_tag, 1);
  }
  // Reached after a wrong direction as well, so the part looks as before in either case. The
  // layers follow.
  for (int i = 0; i < count; ++i) set_blank(shown[i], 0);
  free(shown);
  restore_layers(&layers);
  return ok;
}

/* ---- Workbooks ------------------------------------------------------------------------- */

static void fill_head(sheet_run *s) {
  price_excel_head *h = &s->head;
  memset(h, 0, sizeof *h);
  const cnc_hours_quote_state *d = s->d;
  SET(h->client, d->client1);
  SET(h->mould_no, d->mould_no);
  SET(h->mr_no, d->mr_no);
  SET(h->requisition_name, d->price_man);
  SET(h->date, s->date);
  const book_keys *b = &s->config.book;
  int *cells[5][3] = {{&h->require_client, &h->client_row, &h->client_column},
                      {&h->require_m_on, &h->m_on_row, &h->m_on_column},
                      {&h->require_mr_on, &h->mr_on_row, &h->mr_on_column},
                      {&h->require_requisition_name, &h->requisition_name_row, &h->requisition_name_column},
                      {&h->require_requisition_date, &h->requisition_date_row, &h->requisition_date_column}};
  for (int i = 0; i < 5; ++i) {
    *cells[i][0] = b->cells[i][0];
    // Places are copied for wanted cells only; the others keep the 0 from the memset.
    if (b->cells[i][0] == 1) *cells[i][1] = b->cells[i][1], *cells[i][2] = b->cells[i][2];
  }
  snprintf(h->total_count, sizeof h->total_count, "%d", s->total_count);
  SET(h->order, s->config.kl_order);
  h->body_start_row = b->body_start_row;
  h->bound_line_size = s->config.bound_line_size;
  h->require_total_all = b->total_all;
}

/* One workbook's fill: the writer on the copy of the template. */
typedef struct book_fill {
  sheet_run *s;
  price_excel_body *first;
} book_fill;

static int fill_book(const char *temporary, void *data) {
  book_fill *f = (book_fill *)data;
  // The writer finds its file through head.path, so this points it at the temporary copy and never
  // at the target. write_book sets the path to the target afterwards.
  SET(f->s->head.path, temporary);
  return export_to_excel(&f->s->head, f->first, f->s->d->graphite_with_cubic_centimeter_calc,
                         f->s->config.graphite_names);
}

/* One workbook: the template copied beside the target, filled, then put in
   the target's place; 1 when it was, 0 after the message that tells which
   workbook failed (the older one stays). */
static int write_book(sheet_run *s, const char *template_path, const char *target, price_excel_body *first) {
  // Lives on the stack, which is enough because the filling happens within the next call.
  book_fill fill = {s, first};
  int complete = 0;
  kl_book_into_place(template_path, target, fill_book, &fill, &complete);
  SET(s->head.path, target);
  return complete;
}

static price_excel_body *copy_line(const price_excel_body *line) {
  price_excel_body *c = (price_excel_body *)malloc(sizeof *c);
  if (c) {
    *c = *line;
    // The copy must not point into the original list, or freeing the split lists would free the
    // run's own lines too.
    c->next = NULL;
  }
  return c;
}

static void free_lines(price_excel_body **first) {
  price_excel_body *l = *first;
  while (l) {
    // Read before the free, since the line is gone afterwards.
    price_excel_body *next = l->next;
    free(l);
    l = next;
  }
  *first = NULL;
}

/* The lines split into copper and graphite by the graphite names. */
static int split_excel_rows_by_mat(sheet_run *s, price_excel_body **copper, price_excel_body **graphite) {
  *copper = *graphite = NULL;
  // The tails keep each list in drawing order, so the lines stay sorted within both workbooks
  // though their numbers may have gaps.
  price_excel_body *copper_last = NULL, *graphite_last = NULL;
  graphite_names names;
  memset(&names, 0, sizeof names);
  for (const price_excel_body *l = s->first_line; l; l = l->next) {
    price_excel_body *c = copy_line(l);
    if (!c) {
      free_lines(copper);
      free_lines(graphite);
      MY_show_message("内存不够，无法分配!");
      return 0;
    }
    // Decided by the material text on the line, that is the name as shown, default included.
    const int is_graphite = is_graphite_material(&names, CONFIG_FILE, l->material);
    price_excel_body **last = is_graphite ? &graphite_last : &copper_last;
    if (*last)
      (*last)->next = c;
    else
      *(is_graphite ? graphite : copper) = c;
    *last = c;
  }
  return 1;
}

/* The workbooks the settings ask for; 0 when one was not written (told). */
static int write_books(sheet_run *s) {
  if (!s->d->require_excel_cnc_mach_price_sheet || !s->first_line) return 1;
  fill_head(s);
  // One workbook for everything, with copper and graphite lines together in the copper template.
  if (s->d->excel_mat_more_file == 0) return write_book(s, s->copper_template, s->target, s->first_line);
  if (s->d->excel_mat_more_file != 1) return 1;
  price_excel_body *copper = NULL, *graphite = NULL;
  if (!split_excel_rows_by_mat(s, &copper, &graphite)) return 0;
  int ok = 1;
  // A workbook is written only if it has lines, so a job all in graphite makes no copper workbook.
  if (copper) ok = write_book(s, s->copper_template, s->target, copper);
  // Copper goes first and is already in place if graphite then fails; a failed copper workbook
  // means graphite is not tried.
  if (ok && graphite) ok = write_book(s, s->graphite_template, s->graphite_target, graphite);
  // These are the copies made by the split; the run's own lines are freed in draw_price_sheet.
  free_lines(&copper);
  free_lines(&graphite);
  return ok;
}

/* ---- The sheet ------------------------------------------------------------------------- */

/* The preparation that comes before anything is drawn; 0 ends the sheet. */
static int prepare_sheet(sheet_run *s) {
  kl_choose_workbook_template(COPPER_BOOK, s->copper_template, sizeof s->copper_template);
  kl_choose_workbook_template(GRAPHITE_BOOK, s->graphite_template, sizeof s->graphite_template);
  if (!read_word("distinction_graphite_mat_name_list:", s->config.graphite_names)) return 0;
  if (!read_config_edm_descr(&s->defaults)) return 0;
  const time_t now = (time_t)kx_time();
  struct tm local;
  localtime_r(&now, &local);
  snprintf(s->date, sizeof s->date, "%d.%d.%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  MY_set_grid_off();
  if (!read_mat_densit(&s->materials)) return 0;
  // Comes last and reads most of the settings. Failing here still ends the run before the first
  // question and the first page.
  return read_price_config(s);
}

static void free_materials(material_entry **head) {
  material_entry *m = *head;
  while (m) {
    material_entry *next = m->next;
    free(m);
    m = next;
  }
  *head = NULL;
}

/* The pictures the lines name are files of this sheet only. */
static void remove_pictures(sheet_run *s) {
  // The pictures must outlast write_books, which passes their paths to the writer. In a run on
  // files the paths come from the rows, so those pictures are removed as well.
  for (const price_excel_body *l = s->first_line; l; l = l->next)
    if (l->elec_bitmap_path[0]) kx_remove(l->elec_bitmap_path);
}

int draw_price_sheet(const price_sheet_setup *setup, const price_sheet_row *rows, int run_kind) {
  // Zeroed on purpose: the cleanup at the end runs after each failure and relies on empty lists
  // being NULL.
  sheet_run *s = (sheet_run *)calloc(1, sizeof *s);
  if (!s) return 0;
  s->setup = setup;
  s->d = &setup->dialog;
  s->rows = rows;
  s->kind = run_kind;
  // A call that failed while the sheet was drawn (in the listing window)
  // left a blank size or a cell short: the run is taken back then, and no
  // workbook is written from it.
  const int failures_at_start = MY_reported_call_failures();
  int ok = prepare_sheet(s);
  if (ok) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    kl_list_set_preferences(&s->session, s->config.note_height);
    kl_list_show_model();
    // Notes the layout that take_pictures later uses through session.layout, so it has to come
    // before the pictures.
    kl_list_note_layout(&s->session);
    ok = confirm_targets(s);
  }
  if (ok) {
    // Comes after the questions about the targets, so a refusal there ends the run without a
    // letter being looked for.
    s->letter = kl_sheet_free_letter(SHEET_PREFIX);
    if (!s->letter) {
      MY_show_message("图纸组群已满!最多只能构建26组图纸");
      ok = 0;
    }
  }
  if (ok) ok = draw_table(s);
  if (ok) {
    // A picture not taken (its failure in the listing window) would leave
    // the workbooks with an electrode's picture missing or wrong: none is
    // written then.
    const int failures_before = MY_reported_call_failures();
    ok = take_pictures(s);
    if (ok && MY_reported_call_failures() != failures_before) {
      MY_show_message("电极图片没有全部生成, 报价工作簿没有写出!");
      ok = 0;
    }
  }
  // Runs on failure too, and before the workbooks, so the session's settings are put back even if
  // writing fails.
  kl_list_restore(&s->session);
  // Covers the whole run, including the restoring just above. It is skipped when ok is already 0,
  // so the user does not get a second message for the same failure.
  if (ok && MY_reported_call_failures() != failures_at_start) {
    MY_show_message("报价表中有调用失败(见信息窗口), 报价工作簿没有写出!");
    ok = 0;
  }
  if (ok) ok = write_books(s);
  // The order matters: the paths are read from the lines, so the pictures go before the lines are
  // freed, and the run itself goes last.
  remove_pictures(s);
  free_lines(&s->first_line);
  free_materials(&s->materials);
  free(s);
  return ok;
}
