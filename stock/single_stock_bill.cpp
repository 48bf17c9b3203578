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

#include "single_stock_bill_parts.h"

namespace single_stock {

/* ---- Editions ------------------------------------------------------------ */

#define S single_kl_dialog_state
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

/* dialog | state file | fields | font | graphite | texts | fit | strict | weight late | read */
static const single_edition kEditions[] = {
    {SPARK_STOCK_BILL_DIALOG, FRAME_TEMP_DIR "\\single_kl_read.dat", kReadFields, COUNT(kReadFields),
     READ(OPTION_25), READ(TOGGLE_31), 103, BLANK_FIT_NONE, 0, 0, 1},
    {CATALOG_STOCK_HEIGHT_LOOSE_DIALOG, FRAME_TEMP_DIR "\\single_kl_gl_x_free.dat", kHeightFreeFields,
     COUNT(kHeightFreeFields), HIGH(OPTION_10), HIGH(TOGGLE_18), 101, BLANK_FIT_HEIGHT_FREE, 1, 0, 0},
    {CATALOG_STOCK_LENGTH_LOOSE_DIALOG, FRAME_TEMP_DIR "\\single_kl_gl_x_free.dat", kLengthFreeFields,
     COUNT(kLengthFreeFields), LONG(OPTION_9), LONG(TOGGLE_18), 101, BLANK_FIT_LENGTH_FREE, 0, 1, 0},
};
const single_edition *const kEdition = &kEditions[KX_SINGLE_EDITION];

/* ---- Columns ------------------------------------------------------------- */

/* stem | layout texts | misplaced | alignment | fixed text */
const column_def kColumns[COL_COUNT_ALL] = {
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


/* ---- Run state ------------------------------------------------------------ */

static list_run *s_run;

list_run *list_run_state(void) { return s_run; }

const char *text_of(int number) { return s_run->texts[number - 1]; }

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

void run(void) {
  const int failures_at_start = MY_reported_call_failures();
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
  // The mark comes before the grid and the views the run asks for, so that
  // a run taken back leaves the part as it was.
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return;
  MY_set_grid_off();
  if (!run_dialog()) return;
  if (!read_mat_densit(&s_run->materials)) return;
  if (!read_list_config()) return;
  fill_blank_settings();

  int ok = 1;
  if (kEdition->fit == BLANK_FIT_HEIGHT_FREE) ok = read_kl_yx_material(&s_run->table, CONFIG_FILE);
  if (kEdition->fit == BLANK_FIT_LENGTH_FREE) ok = read_kl_yz_material(&s_run->table, CONFIG_FILE);
  stock_books *books = &s_run->books;
  const single_kl_dialog_state *d = &s_run->settings.dialog;
  if (ok) {
    stock_books_begin(books, &s_run->config.book, d, s_run->settings.book_path, s_run->date, s_run->config.kl_order,
                      s_run->config.erp_order, s_run->config.erp_head, s_run->config.bound_line_size);
    books->failures_at_start = failures_at_start;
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
  if (kl_list_taken_back(failures_at_start, 0, mark, ok) || !ok) return;
  if (s_run->config.run_desk == 1) stock_books_start_desk(books);
  MY_show_message(text_of(46));
}

}  // namespace single_stock

using namespace single_stock;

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
