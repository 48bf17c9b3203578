/* The single-electrode blank list's lines and sheets: the cells of one
   electrode's line, new sheets and the totals. */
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

/* The order the cells of a line are drawn in: counts before their gaps. */
static const int kDrawOrder[] = {
    COL_SEQUENCE, COL_NAME, COL_KL_SIZE, COL_REAL_SIZE, COL_COUNT, COL_ROUGH_NUMBER, COL_MIDDLE_NUMBER,
    COL_FINISH_NUMBER, COL_ROUGH_SPACE, COL_MIDDLE_SPACE, COL_FINISH_SPACE, COL_MATERIAL, COL_WCUT, COL_JK, COL_AVOID,
    COL_NOTE, COL_REMARK, COL_WEIGHT, COL_ADD_INLAY, COL_SUB_INLAY, COL_AGAIN_MACH, COL_MACH_TYPE, COL_NEW_OR_MODIFY,
    COL_MIRROR, COL_TECHNOLOGY, COL_EXTRA_1, COL_EXTRA_2, COL_UNIT_PRICE, COL_TOTAL_PRICE, COL_CLAMP_NAME,
    COL_CLAMP_TYPE, COL_SINGLE_CNC_TIME, COL_MORE_CNC_TIME, COL_CNC_UNIT_PRICE, COL_SINGLE_CNC_PRICE,
    COL_MORE_CNC_PRICE, COL_TOTAL_COST};

/* ---- Line contents --------------------------------------------------------- */

static const material_entry *material_named(const char *name) {
  for (const material_entry *m = list_run_state()->materials; m; m = m->next)
    if (strcmp(m->name, name) == 0) return m;
  return NULL;
}

const char *first_material(void) { return list_run_state()->materials ? list_run_state()->materials->name : ""; }

/* The electrode's lines: one per material of its stages, at most three. */
int build_material_rows(const blank_elec_node *node, material_row rows[3]) {
  const spark_gap_descr *d = &list_run_state()->defaults;
  const char *const words[3] = {d->rough_number, d->middle_number, d->finish_number};
  return elec_material_rows(&node->attrs, list_run_state()->config.mirror_double, words, rows);
}

/* The stage's gap as the electrode has it: present and its value. */
static int stage_gap(const spark_attr_record *a, int stage, double *gap) {
  const char have[3] = {a->have_rough_space, a->have_middle_space, a->have_finish_space};
  const double value[3] = {a->rough_space, a->middle_space, a->finish_space};
  *gap = value[stage];
  return have[stage];
}

static const char *default_gap_word(int stage) {
  const spark_gap_descr *d = &list_run_state()->defaults;
  return stage == 0 ? d->rough_space : stage == 1 ? d->middle_space : d->finish_space;
}

static void count_cell_text(const blank_elec_node *node, const material_row *row, int stage, char *out, size_t size) {
  out[0] = '\0';
  int count = row->count[stage];
  if (count == 0 && !list_run_state()->config.zero_count_shown) return;
  if (!list_run_state()->config.count_with_gap) {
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
      if (list_run_state()->config.gap_with_count)
        snprintf(out, size, "%s/%d", g, row->count[stage]);
      else
        MY_copy_text(out, size, g);
    }
  } else if (list_run_state()->config.gap_with_count) {
    snprintf(out, size, "%s/%d", default_gap_word(stage), row->count[stage]);
  } else {
    MY_copy_text(out, size, default_gap_word(stage));
  }
  if (row->count[stage] == 0 && !list_run_state()->config.zero_count_gap_shown) out[0] = '\0';
}

static const char *line_material_shown(const material_row *row) {
  if (!row->material[0] && list_run_state()->config.default_material_shown && list_run_state()->materials) return first_material();
  return row->material;
}

static const char *line_material_weighed(const material_row *row) {
  if (!row->material[0] && list_run_state()->config.default_material_weighed) return first_material();
  return row->material;
}

static void append_remark(char *remark, size_t size, const char *part) {
  if (!part || !part[0]) return;
  char joined[2 * FRAME_DIALOG_TEXT_MAX];
  snprintf(joined, sizeof joined, "%s%s%s", remark, remark[0] ? ";" : "", part);
  MY_copy_text(remark, size, joined);
}

static void remark_text(const blank_elec_node *node, const material_row *row, char *out, size_t size) {
  const list_config *c = &list_run_state()->config;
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
  int graphite = list_run_state()->settings.dialog.graphite_volume && is_graphite_material(&list_run_state()->graphite, CONFIG_FILE, name);
  if (graphite) {
    double volume = blank->volume * row->total * 0.001;
    snprintf(f->weight, sizeof f->weight, "%.02f", volume);
    list_run_state()->total_volume += atof(f->weight);
  } else {
    MY_format_decimals_trim(weight, 3, text);
    MY_copy_text(f->weight, sizeof f->weight, text);
    list_run_state()->total_weight += atof(f->weight);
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
int choose_sheet_letter(void) {
  list_run_state()->letter = kl_sheet_free_letter("SING_KL_SHEET_");
  if (list_run_state()->letter) return 1;
  MY_show_message(text_of(34));
  return 0;
}

int new_sheet(void) {
  char name[40];
  kl_sheet_next_name("SING_KL_SHEET_", list_run_state()->letter, &list_run_state()->sheet_number, text_of(35), name, sizeof name);
  const single_kl_dialog_state *d = &list_run_state()->settings.dialog;
  kl_sheet_titles titles = {d->client, d->part_no, d->mould_no, d->requisition};
  tag_t sheet = NULL_TAG;
  static const kl_sheet_source source = {CATALOGUE, "import_single_kl_dra", CONFIG_FILE, SHEET_TEMPLATE, 0};
  if (!import_single_kl_dra(name, &titles, &source, &sheet)) return 0;
  /* The display switch goes with the first sheet, so a run that draws
     nothing leaves the part's settings as they were. */
  if (list_run_state()->sheet_number == 1 || list_run_state()->first_line) kl_drawing_display_off();
  list_run_state()->y = list_run_state()->config.y_start;
  return 1;
}

static int draw_cell(int id, const char *text) {
  const column_state *c = &list_run_state()->columns[id];
  if (!c->on) return 1;
  return draw_kl_table_cell(list_run_state()->config.row_height, list_run_state()->y, c->start, c->end, text, kColumns[id].alignment);
}

/* The blank cell: its text, the boxes of missing sizes and the attributes. */
static void blank_cell_text(const blank_elec_node *node, const single_blank *blank, const char *name) {
  if (blank->round) {
    set_kl_size_lwh_attr(node->solid, list_run_state()->same, blank->sheet_blank);
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (blank->missing[i]) {
      char message[4 * FRAME_TEXT_BUFSIZE];
      snprintf(message, sizeof message, "%s %s %s", text_of(37), name, text_of(38 + i));
      MY_show_message(message);
    }
  set_kl_size_attrs(node->solid, list_run_state()->same, blank->sheet_text[0], blank->sheet_text[1], blank->sheet_text[2],
                    blank->sheet_blank);
}

/* Draws one line; 0 when the run ends. */
int draw_line(const blank_elec_node *node, const material_row *row, const single_blank *blank,
                     stock_book_line *book_line) {
  const spark_attr_record *a = &node->attrs;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // a name that cannot be read (reported) ends the run: the line would
  // stand as the list's "unnamed" electrode
  if (MY_read_object_name(node->solid, name) < 0) return 0;
  list_run_state()->total_count += row->total;
  ++list_run_state()->line_number;
  char cell[COL_COUNT_ALL][FRAME_DIALOG_TEXT_MAX];
  for (int i = 0; i < COL_COUNT_ALL; ++i) cell[i][0] = '\0';
  snprintf(cell[COL_SEQUENCE], sizeof cell[0], "%d", list_run_state()->line_number);
  MY_copy_text(cell[COL_NAME], sizeof cell[0], name[0] ? name : text_of(36));
  if (list_run_state()->columns[COL_KL_SIZE].on) {
    blank_cell_text(node, blank, name);
    MY_copy_text(cell[COL_KL_SIZE], sizeof cell[0], blank->sheet_blank);
  }
  if (list_run_state()->columns[COL_REAL_SIZE].on) {
    set_real_size_lwh_attr(node->solid, list_run_state()->same, blank->sheet_real);
    MY_copy_text(cell[COL_REAL_SIZE], sizeof cell[0], blank->sheet_real);
  }
  snprintf(cell[COL_COUNT], sizeof cell[0], "%d", row->total);
  for (int stage = 0; stage < 3; ++stage) {
    int count_col = COL_ROUGH_NUMBER + stage, gap_col = COL_ROUGH_SPACE + stage;
    if (list_run_state()->columns[count_col].on) count_cell_text(node, row, stage, cell[count_col], sizeof cell[0]);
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
  if (list_run_state()->columns[COL_TOTAL_PRICE].on || list_run_state()->columns[COL_TOTAL_COST].on) list_run_state()->total_price += f.line_price;
  read_obj_string_att_sized(node->solid, "CLAMP_NAME", cell[COL_CLAMP_NAME], sizeof cell[0]);
  read_obj_string_att_sized(node->solid, "CLAMP_TYPE", cell[COL_CLAMP_TYPE], sizeof cell[0]);
  for (int i = 0; i < 6; ++i) MY_copy_text(cell[COL_SINGLE_CNC_TIME + i], sizeof cell[0], f.cnc[i]);
  list_run_state()->total_cnc_time += minutes_of_hms(f.cnc[1]);
  list_run_state()->total_cnc_price += atof(f.cnc[4]);
  list_run_state()->total_cost += atof(f.cnc[5]);
  for (int id : kDrawOrder)
    if (!draw_cell(id, cell[id])) return 0;
  for (int id = COL_NULL_1; id <= COL_NULL_5; ++id) {
    const column_state *c = &list_run_state()->columns[id];
    if (c->on && !create_single_tabular(list_run_state()->config.row_height, list_run_state()->y, c->start, c->end)) return 0;
  }
  list_run_state()->y -= list_run_state()->config.row_height;
  if (book_line) {
    book_line->line_number = list_run_state()->line_number;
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

void draw_totals(void) {
  char text[2 * FRAME_TEXT_BUFSIZE];
  const list_config *c = &list_run_state()->config;
  if (c->total_elec && list_run_state()->columns[COL_COUNT].on) {
    snprintf(text, sizeof text, "%s %d", text_of(60), list_run_state()->total_count);   // (wider ran past its cell)
    draw_cell(COL_COUNT, text);
  }
  if (!c->total_all) return;
  char number[FRAME_NUMBER_TEXT_BUFSIZE] = "";
  if (list_run_state()->total_weight > 0 && list_run_state()->total_volume == 0)
    MY_format_decimals(list_run_state()->total_weight, 3, number);
  else if (list_run_state()->total_weight == 0 && list_run_state()->total_volume > 0)
    MY_format_decimals(list_run_state()->total_volume, 2, number);
  draw_cell(COL_WEIGHT, number);
  snprintf(text, sizeof text, "%.02f", list_run_state()->total_price);
  draw_cell(COL_TOTAL_PRICE, text);
  if (list_run_state()->total_cnc_time != 0)
    format_minutes_hms(list_run_state()->total_cnc_time, text, sizeof text);
  else
    snprintf(text, sizeof text, "00:00:00");
  draw_cell(COL_MORE_CNC_TIME, text);
  snprintf(text, sizeof text, "%.02f", list_run_state()->total_cnc_price);
  draw_cell(COL_MORE_CNC_PRICE, text);
  snprintf(text, sizeof text, "%.02f", list_run_state()->total_cost);
  draw_cell(COL_TOTAL_COST, text);
}

}  // namespace single_stock
