/* The single-electrode blank list's workbooks, pictures and follow-up
   program. A workbook is written into a copy of its template beside the
   target (.kxnew) and takes the target's place only when complete, so an
   earlier workbook is never lost to a run that stops. */
#define UF_CALL_SOURCE KX_EDITION_SOURCE

#include "single_stock_books.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "call_report.h"
#include "kx_win.h"
#include "machprice.h"
#include "my_func.h"
#include "sheet_library.h"
#include "stock_bill_book_writer.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

#define DESK_PROGRAM FRAME_CONF_DIR "\\exe\\SparkBillDesk\\SparkBillDesk.exe"

namespace {

void copy_field(char *field, size_t size, const char *text) { MY_copy_text(field, size, text ? text : ""); }
#define SET(field, text) copy_field(field, sizeof(field), text)

/* A file name part that cannot leave its folder or change the path: only
   the characters of a plain name stay. */
void safe_name_part(const char *text, char *out, size_t size) {
  size_t n = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p && n + 2 < size; ++p) {
    if (*p >= 0x80 && p[1]) {  /* a two-byte character stays whole */
      out[n++] = (char)*p++;
      out[n++] = (char)*p;
      continue;
    }
    bool plain = (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || *p == '-' ||
                 *p == '_';
    out[n++] = plain ? (char)*p : '_';
  }
  out[n] = '\0';
}

/* The workbook of one material: the path's stem, "_" and the material as a
   plain name part. */
void material_target(const stock_books *b, const char *material, char *out, size_t size) {
  char suffix[MATERIAL_CLASS_BUFSIZE + 2] = "_";
  safe_name_part(material, suffix + 1, sizeof suffix - 1);
  kl_book_target(b->book_path, suffix, b->templates.blank, out, size);
}


stock_bill_book_record *copy_record(const stock_bill_book_record *r) {
  stock_bill_book_record *c = (stock_bill_book_record *)malloc(sizeof *c);
  if (c) {
    *c = *r;
    c->next = NULL;
  }
  return c;
}

void free_records(stock_bill_book_record **first) {
  while (*first) {
    stock_bill_book_record *next = (*first)->next;
    free(*first);
    *first = next;
  }
}

void append(stock_bill_book_record **first, stock_bill_book_record **last, stock_bill_book_record *r) {
  if (*last)
    (*last)->next = r;
  else
    *first = r;
  *last = r;
}

/* "text/n" and "n/text", cut at a character boundary. */
void join_number(char *out, size_t size, const char *text, int n) {
  char joined[FRAME_NUMBER_TEXT_BUFSIZE + 16];
  snprintf(joined, sizeof joined, "%s/%d", text, n);
  MY_copy_text(out, size, joined);
}
void number_join(char *out, size_t size, int n, const char *text) {
  char joined[FRAME_NUMBER_TEXT_BUFSIZE + 16];
  snprintf(joined, sizeof joined, "%d/%s", n, text);
  MY_copy_text(out, size, joined);
}

/* The record's gap text of a stage: independent of the count columns. */
void record_gap(const stock_books *b, const spark_attr_record *a, int stage, int count, char *out, size_t size) {
  const spark_gap_descr *d = (const spark_gap_descr *)b->gaps;
  const char have[3] = {a->have_rough_space, a->have_middle_space, a->have_finish_space};
  const double value[3] = {a->rough_space, a->middle_space, a->finish_space};
  const char *word = stage == 0 ? d->rough_space : stage == 1 ? d->middle_space : d->finish_space;
  char gap[FRAME_NUMBER_TEXT_BUFSIZE];
  if (!have[stage])
    MY_copy_text(gap, sizeof gap, word);
  else if (!a->have_rough_number)
    MY_copy_text(gap, sizeof gap, "0");
  else
    MY_format_decimals_trim(value[stage], 3, gap);
  if (b->gap_with_count && (have[stage] ? a->have_rough_number : 1))
    join_number(out, size, gap, count);
  else
    MY_copy_text(out, size, gap);
  if (count == 0 && !b->zero_count_gap_shown) out[0] = '\0';
}

void record_count(const stock_books *b, const spark_attr_record *a, int stage, int count, char *out, size_t size) {
  const spark_gap_descr *d = (const spark_gap_descr *)b->gaps;
  const char have[3] = {a->have_rough_space, a->have_middle_space, a->have_finish_space};
  const double value[3] = {a->rough_space, a->middle_space, a->finish_space};
  if (b->count_with_gap) {
    char gap[FRAME_NUMBER_TEXT_BUFSIZE];
    if (have[stage])
      MY_format_decimals_trim(value[stage], 3, gap);
    else
      MY_copy_text(gap, sizeof gap, stage == 0 ? d->rough_space : stage == 1 ? d->middle_space : d->finish_space);
    number_join(out, size, count, gap);
  } else {
    snprintf(out, size, "%d", count);
  }
  if (count == 0 && !b->zero_count_shown) out[0] = '\0';
}

/* The multi-tooth fields; 0 after the message of the first one missing. */
int fill_more_gear(stock_bill_book_record *r, tag_t solid) {
  int count = 0, rows = 0, cols = 0;
  double row_dist = 0, col_dist = 0;
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  if (!read_obj_int_att(solid, "MORE_GEAR_ELEC_COUNT", &count)) {
    MY_show_message("读多齿电极的数量错误!");
    return 0;
  }
  SET(r->more_gear, "是");
  snprintf(r->count, sizeof r->count, "%d", count);
  SET(r->rough_number, "0"), SET(r->middle_number, "0"), SET(r->finish_number, "0");
  if (!read_obj_int_att(solid, "MORE_GEAR_ELEC_ROW_COUNT", &rows)) return MY_show_message("读多齿电极的行数目错误!"), 0;
  snprintf(r->gear_rows, sizeof r->gear_rows, "%d", rows);
  if (!read_obj_int_att(solid, "MORE_GEAR_ELEC_COL_COUNT", &cols)) return MY_show_message("读多齿电极的列数目错误!"), 0;
  snprintf(r->gear_cols, sizeof r->gear_cols, "%d", cols);
  if (!read_obj_real_att(solid, "MORE_GEAR_ELEC_ROW_DIST", &row_dist))
    return MY_show_message("读多齿电极的行间距错误!"), 0;
  MY_format_decimals(row_dist, 3, text);
  SET(r->gear_row_dist, text);
  if (!read_obj_real_att(solid, "MORE_GEAR_ELEC_COL_DIST", &col_dist))
    return MY_show_message("读多齿电极的列间距错误!"), 0;
  MY_format_decimals(col_dist, 3, text);
  SET(r->gear_col_dist, text);
  static const struct { const char *title; const char *message; size_t offset; } rmf[] = {
      {"MORE_GEAR_ELEC_ROW1_RMF", "读多齿电极的第一行中的粗中精错误!", offsetof(stock_bill_book_record, gear_row1)},
      {"MORE_GEAR_ELEC_ROW2_RMF", "读多齿电极的第二行中的粗中精错误!", offsetof(stock_bill_book_record, gear_row2)},
      {"MORE_GEAR_ELEC_ROW3_RMF", "读多齿电极的第三行中的粗中精错误!", offsetof(stock_bill_book_record, gear_row3)},
  };
  for (const auto &f : rmf) {
    if (!read_obj_string_att_sized(solid, f.title, text, sizeof text)) {
      MY_show_message(f.message);
      return 0;
    }
    copy_field((char *)r + f.offset, 80, text);
  }
  return 1;
}

void text_attr(tag_t solid, const char *title, char *field, size_t size) {
  char text[FRAME_ATTR_TEXT_BUFSIZE] = "";
  read_obj_string_att_sized(solid, title, text, sizeof text);
  copy_field(field, size, text);
}

void minutes_attr(tag_t solid, const char *title, char *field, size_t size) {
  double minutes = 0;
  if (!read_obj_real_att(solid, title, &minutes) || !(minutes > 0)) return;
  format_minutes_hms(minutes, field, size);
}

const char *picture_view(int dir) {
  switch (dir) {
    case 1: return "reve_iso";
    case -1: return "positive_iso";
    case 3: return "reve_s_r";
    case -3: return "reve_s";
    case 2: return "reve_f_r";
    case -2: return "reve_f";
    default: return NULL;
  }
}

int set_blank(tag_t object, int blanked) {
  return UF_CALL(UF_OBJ_set_blank_status(object, blanked ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

/* One workbook's fill: the writer on the copy of the template. */
struct book_fill {
  stock_books *b;
  stock_bill_book_record *first;
  const char *graphite_list;
};

int fill_book(const char *temporary, void *data) {
  book_fill *f = static_cast<book_fill *>(data);
  SET(f->b->header.path, temporary);
  return export_to_excel_2010(&f->b->header, f->first, f->b->graphite_volume, f->graphite_list);
}

/* Writes one workbook from the records: template copy beside the target,
   the writer, then the copy takes the target's place. 0 when no copy of
   the template could be made. */
int write_book(stock_books *b, const char *template_path, const char *target, stock_bill_book_record *first,
               const char *graphite_list) {
  book_fill fill = {b, first, graphite_list};
  int complete = 0;
  const int copied = kl_book_into_place(template_path, target, fill_book, &fill, &complete);
  SET(b->header.path, target);
  return copied;
}

}  // namespace

int stock_book_read_layout(const char *config_path, stock_book_layout *layout) {
  memset(layout, 0, sizeof *layout);
  static const char *const rows[] = {"excel_body_start_row:", "excel_body_end_row:", "requisition_more_page:",
                                     "requisition_per_page_elec_count:", "requisition_per_page_elec_weight:"};
  int *values[] = {&layout->body_start_row, &layout->body_end_row, &layout->more_page, &layout->per_page_count,
                   &layout->per_page_weight};
  // the first body row is a row of the worksheet: a default 0 would put
  // the lines over the workbook's title, so it has none
  if (!MY_read_config_int_strict(rows[0], values[0], config_path, 1, FRAME_SHEET_ROWS_MAX)) return 0;
  for (int i = 1; i < 5; ++i)
    if (!MY_read_config_int_in(rows[i], values[i], config_path, 0, 1000000, 0)) return 0;
  /* switch | row | column */
  static const char *const cells[5][3] = {
      {"require_client:", "client_row:", "client_column:"},
      {"require_m_on:", "m_on_row:", "m_on_column:"},
      {"require_mr_on:", "mr_on_row:", "mr_on_column:"},
      {"require_requisition_name:", "requisition_name_row:", "requisition_name_column:"},
      {"require_requisition_date:", "requisition_date_row:", "requisition_date_column:"},
  };
  for (int i = 0; i < 5; ++i) {
    if (!MY_read_config_int_in(cells[i][0], &layout->cells[i][0], config_path, -1000000, 1000000, 0)) return 0;
    if (!layout->cells[i][0]) continue;
    if (!MY_read_config_int_in(cells[i][1], &layout->cells[i][1], config_path, 0, 1000000, 0) ||
        !MY_read_config_int_in(cells[i][2], &layout->cells[i][2], config_path, 0, 16384, 0))
      return 0;
  }
  return MY_read_config_int_in("require_excel_total_all:", &layout->total_all, config_path, -1000000, 1000000, 0);
}

void stock_books_begin(stock_books *b, const stock_book_layout *layout, const single_kl_dialog_state *d,
                       const char *book_path, const char *date, const char *kl_order, const char *erp_order,
                       int erp_head, int bound_line_size) {
  b->layout = *layout;
  b->blank_book = d->blank_book;
  b->erp_book = d->erp_book;
  b->split = d->book_split;
  b->graphite_volume = d->graphite_volume;
  SET(b->book_path, book_path);
  kl_book_target(book_path, "_erp", b->templates.erp, b->erp_path, sizeof b->erp_path);
  kl_book_target(book_path, "_石墨", b->templates.graphite, b->graphite_path, sizeof b->graphite_path);
  SET(b->kl_order, kl_order);
  SET(b->erp_order, erp_order);
  b->erp_head = erp_head;
  b->bound_line_size = bound_line_size;
  stock_bill_book_header *h = &b->header;
  memset(h, 0, sizeof *h);
  SET(h->client, d->client);
  SET(h->mould_no, d->mould_no);
  SET(h->part_no, d->part_no);
  SET(h->requisition, d->requisition);
  SET(h->date, date);
  int *cells[5] = {h->client_cell, h->mould_cell, h->part_cell, h->requisition_cell, h->date_cell};
  for (int i = 0; i < 5; ++i) memcpy(cells[i], layout->cells[i], sizeof layout->cells[i]);
  h->body_start_row = layout->body_start_row;
  h->body_end_row = layout->body_end_row;
  h->bound_line_size = bound_line_size;
  h->more_page = layout->more_page;
  h->per_page_count = layout->per_page_count;
  h->per_page_weight = layout->per_page_weight;
  h->total_all = layout->total_all;
}

int stock_books_check_targets(stock_books *b, const char *question, const char *delete_text) {
  (void)delete_text;
  if (b->erp_book && !kl_confirm_replace(b->erp_path, question, 1)) return 0;
  if (b->blank_book && b->split <= 1 && !kl_confirm_replace(b->book_path, question, 1)) return 0;
  if (b->blank_book && b->split == 1 && !kl_confirm_replace(b->graphite_path, question, 1)) return 0;
  return 1;
}

int stock_books_check_material_targets(stock_books *b, const blank_elec_node *list, const char *first_material,
                                       int use_default, const char *question, const char *delete_text) {
  (void)delete_text;
  collect_material_classes(list, first_material, b->classes, &b->class_count, use_default);
  for (int i = 0; i < b->class_count; ++i) {
    char target[MAX_FSPEC_SIZE + 1];
    material_target(b, b->classes[i], target, sizeof target);
    if (!kl_confirm_replace(target, question, 1)) return 0;
  }
  return 1;
}

/* The line's own fields: name, blank, counts, gaps, material, remark,
   weight. */
static int record_line_fields(const stock_books *b, const blank_elec_node *node, const single_blank *blank,
                              const stock_book_line *line, stock_bill_book_record *r) {
  const spark_attr_record *a = &node->attrs;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  snprintf(r->line_number, sizeof r->line_number, "%d", line->line_number);
  // a name that cannot be read (reported) is no "unnamed": the line is not made
  const int named = MY_read_object_name(node->solid, name);
  if (named < 0) return 0;
  SET(r->name, named > 0 ? name : b->unnamed_text);
  SET(r->blank, blank->record_blank);
  SET(r->real_size, blank->record_real);
  snprintf(r->count, sizeof r->count, "%d", line->count);
  record_gap(b, a, 0, line->stage_count[0], r->rough_space, sizeof r->rough_space);
  record_gap(b, a, 1, line->stage_count[1], r->middle_space, sizeof r->middle_space);
  record_gap(b, a, 2, line->stage_count[2], r->finish_space, sizeof r->finish_space);
  record_count(b, a, 0, line->stage_count[0], r->rough_number, sizeof r->rough_number);
  record_count(b, a, 1, line->stage_count[1], r->middle_number, sizeof r->middle_number);
  record_count(b, a, 2, line->stage_count[2], r->finish_number, sizeof r->finish_number);
  SET(r->material, line->material);
  r->elec_type = a->have_mat_name ? a->elec_type : 0;
  if (a->require_wcut) SET(r->wcut, b->wcut_text);
  SET(r->note, a->elec_note);
  SET(r->remark, line->remark);
  /* The note part of the remark is a list field of the writer: no commas. */
  for (char *p = r->remark; *p; ++p)
    if (*p == ',') *p = '.';
  SET(r->weight, line->weight);
  return 1;
}

/* The blank's sizes (a round blank as its diameter) and the electrode's. */
static void record_sizes(const blank_elec_node *node, const single_blank *blank, stock_bill_book_record *r) {
  char diameter[80], text[FRAME_NUMBER_TEXT_BUFSIZE];
  snprintf(diameter, sizeof diameter, "D%s", blank->record_text[0]);
  SET(r->blank_len, blank->round ? diameter : blank->record_text[0]);
  SET(r->blank_width, blank->record_text[1]);
  SET(r->blank_height, blank->round ? "" : blank->record_text[2]);
  for (int i = 0; i < 3; ++i) {
    double v = node->use_input ? node->input_real_size[i] : node->box_max[i] - node->box_min[i];
    MY_format_decimals_trim(v, 2, text);
    copy_field(i == 0 ? r->real_len : i == 1 ? r->real_width : r->real_height, 50, text);
  }
}

static void record_inlays_and_mirror(const stock_books *b, const spark_attr_record *a, stock_bill_book_record *r) {
  SET(r->add_inlay, a->add_inlay_char);
  SET(r->sub_inlay, a->sub_inlay_char);
  SET(r->again_mach, a->again_mach);
  SET(r->mach_type, a->mach_type);
  SET(r->new_or_modify, a->new_or_modify_modl);
  SET(r->mirror, a->is_mirror_elec == 1 ? b->mark_text : "-");
}

/* Area and volume of the electrode, when the book's order shows them (a
   measure that cannot be had leaves its field empty), and the blank's
   volume; the electrode's volume in *volume. */
static void record_measures(const stock_books *b, const blank_elec_node *node, const single_blank *blank,
                            const stock_book_line *line, stock_bill_book_record *r, double *volume) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  const bool wants_area = strchr(b->kl_order, '8') != NULL;
  const bool wants_volume = strchr(b->kl_order, '9') || strchr(b->kl_order, '*');
  double area = 0;
  if (wants_area && ask_solid_surface_area(node->solid, &area)) {
    MY_format_decimals_trim(area * line->count, 2, text);
    SET(r->area, text);
  }
  if (wants_volume && ask_body_volume(node->solid, volume)) {
    MY_format_decimals_trim(*volume * line->count, 2, text);
    SET(r->volume, text);
  }
  MY_format_decimals_trim(blank->volume * line->count, 2, text);
  SET(r->blank_volume, text);
}

/* The marks, the technology and extra texts, prices, clamp and share
   attributes and the CNC figures. */
static void record_marks_and_prices(const stock_books *b, const blank_elec_node *node, const stock_book_line *line,
                                    stock_bill_book_record *r) {
  const spark_attr_record *a = &node->attrs;
  tag_t solid = node->solid;
  if (a->require_wcut) SET(r->wcut_mark, b->mark_text);
  if (a->require_avoid) SET(r->avoid_mark, b->mark_text);
  if (a->require_jk) SET(r->jk_mark, b->mark_text);
  SET(r->technology, a->technology_type);
  SET(r->extra_1, a->extra_add_attr_1);
  SET(r->extra_2, a->extra_add_attr_2);
  SET(r->unit_price, line->unit_price);
  SET(r->line_price, line->total_price);
  text_attr(solid, "CLAMP_NAME", r->clamp_name, sizeof r->clamp_name);
  text_attr(solid, "CLAMP_TYPE", r->clamp_type, sizeof r->clamp_type);
  text_attr(solid, "ELEC_SHARE_M_NO", r->share_m_no, sizeof r->share_m_no);
  text_attr(solid, "ELEC_SHARE_MR", r->share_mr, sizeof r->share_mr);
  SET(r->single_cnc_time, line->cnc[0]);
  SET(r->more_cnc_time, line->cnc[1]);
  SET(r->cnc_unit_price, line->cnc[2]);
  SET(r->single_cnc_price, line->cnc[3]);
  SET(r->more_cnc_price, line->cnc[4]);
  if (line->cnc[4][0] && line->total_price[0]) {
    char text[FRAME_NUMBER_TEXT_BUFSIZE];
    snprintf(text, sizeof text, "%.02f", atof(line->cnc[4]) + atof(line->total_price));
    SET(r->total_cost, text);
  }
}

/* The EDM times and site count, and the electrode's tolerances. */
static void record_edm_and_tolerances(tag_t solid, stock_bill_book_record *r) {
  minutes_attr(solid, "EDM_SINGLE_SITE_ESTIMATED_TIME", r->edm_site_time, sizeof r->edm_site_time);
  int sites = 0;
  if (read_obj_int_att(solid, "EDM_SITE_COUNT", &sites) && sites > 0)
    snprintf(r->edm_site_count, sizeof r->edm_site_count, "%d", sites);
  minutes_attr(solid, "EDM_RMF_CLAMPING_TIME", r->edm_clamping_time, sizeof r->edm_clamping_time);
  double plus = 0, minus = 0;
  if (read_obj_real_att(solid, "ELEC_PLUS_TOL", &plus) && read_obj_real_att(solid, "ELEC_MINUS_TOL", &minus)) {
    snprintf(r->plus_tol, sizeof r->plus_tol, "%.4f", plus);
    snprintf(r->minus_tol, sizeof r->minus_tol, "%.4f", minus);
  }
}

/* The net weight: the electrode's own volume, with the blank's height
   allowance over its section when asked. */
static void record_net_weight(const stock_books *b, const blank_elec_node *node, const single_blank *blank,
                              const stock_book_line *line, double volume, stock_bill_book_record *r) {
  const bool wants_volume = strchr(b->kl_order, '9') || strchr(b->kl_order, '*');
  if (!wants_volume || !r->volume[0]) return;
  double net = volume * line->density * line->count * 0.000001;
  if (b->net_weight_with_base && !blank->round) {
    double measured = node->use_input ? node->input_real_size[2] : node->box_max[2] - node->box_min[2];
    net += (blank->size[2] - measured) * blank->size[0] * blank->size[1] * line->density * line->count * 0.000001;
  }
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  MY_format_decimals_trim(net, 2, text);
  SET(r->net_weight, text);
}

static void record_header_fields(const stock_books *b, const blank_elec_node *node, stock_bill_book_record *r) {
  SET(r->mould_no, node->mould_no[0] ? node->mould_no : b->header.mould_no);
  SET(r->requisition, b->header.requisition);
  SET(r->date, b->header.date);
  SET(r->client, b->header.client);
  SET(r->part_no, node->part_no[0] ? node->part_no : b->header.part_no);
}

int stock_books_add_line(stock_books *b, const blank_elec_node *node, const single_blank *blank,
                         const stock_book_line *line) {
  stock_bill_book_record *r = (stock_bill_book_record *)calloc(1, sizeof *r);
  if (!r) {
    MY_show_message("内存不够，无法分配!");
    return 0;
  }
  if (!record_line_fields(b, node, blank, line, r)) {
    free(r);
    return 0;
  }
  record_sizes(node, blank, r);
  record_inlays_and_mirror(b, &node->attrs, r);
  double volume = 0;
  record_measures(b, node, blank, line, r, &volume);
  record_marks_and_prices(b, node, line, r);
  record_edm_and_tolerances(node->solid, r);
  record_net_weight(b, node, blank, line, volume, r);
  record_header_fields(b, node, r);
  int more_gear = 0;
  if (read_obj_int_att(node->solid, "IS_MORE_GEAR_ELEC", &more_gear) && more_gear == 1 &&
      !fill_more_gear(r, node->solid)) {
    free(r);
    return 0;
  }
  append(&b->first, &b->last, r);
  return 1;
}

int stock_books_pictures(stock_books *b, const blank_elec_node *list, const char *layout) {
  const bool wanted = (b->blank_book && strchr(b->kl_order, '7')) || (b->erp_book && strchr(b->erp_order, '7'));
  if (!wanted || !b->first) return 1;
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  tag_t *shown = NULL;
  int count = 0;
  if (!collect_visible_objects(&shown, &count)) return 0;
  for (int i = 0; i < count; ++i) set_blank(shown[i], 1);
  int ok = MY_create_std_view_family();
  int n = 0;
  for (stock_bill_book_record *r = b->first; ok && r; r = r->next) {
    const blank_elec_node *node = list;
    int index = 0;
    while (node && strcasecmp(node->name, r->name) != 0) node = node->next, ++index;
    if (!node) continue;
    const char *view = picture_view(node->dir);
    if (!view) {
      MY_show_message("视图错误!");
      ok = 0;
      break;
    }
    set_blank(node->solid, 0);
    UF_CALL(uc6464(layout, "", view));
    for (int k = 0; k < 3; ++k) UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
    /* A token of the list, not the object's name: a name may hold what a
       path must not. PNG rather than BMP: a workbook of 200 pictures would
       hold half a gigabyte of bitmaps. */
    snprintf(r->elec_bitmap_path, sizeof r->elec_bitmap_path, FRAME_TEMP_DIR "\\kl_picture_%d_kl.png", index + 1);
    UF_CALL(UF_DISP_create_framed_image(r->elec_bitmap_path, UF_DISP_PNG, UF_DISP_WHITE, NULL, 0, 0));
    set_blank(node->solid, 1);
    ++n;
  }
  for (int i = 0; i < count; ++i) set_blank(shown[i], 0);
  free(shown);
  b->picture_count = n;
  UF_CALL(UF_DRAW_set_display_state(state));
  // A picture not taken, or taken of another view, highlighted or with more
  // than its electrode (a failure of the run in the listing window), would
  // go into the workbooks as if it were right: none is written then.
  if (ok && MY_reported_call_failures() != b->failures_at_start) {
    MY_show_message("电极图片没有全部生成, 备料工作簿没有写出!");
    ok = 0;
  }
  return ok;
}

int stock_books_write(stock_books *b, const char *config_path, const char *graphite_list) {
  const char *graphite_names_text = graphite_list;
  stock_bill_book_header *h = &b->header;
  int total = 0;
  for (stock_bill_book_record *r = b->first; r; r = r->next) total += atoi(r->count);
  snprintf(h->total_count, sizeof h->total_count, "%d", total);
  if (b->blank_book) {
    SET(h->order, b->kl_order);
    h->heading = 1;
    if (b->split == 0 && !write_book(b, b->templates.blank, b->book_path, b->first, graphite_names_text)) return 0;
    if (b->split == 1) {
      stock_bill_book_record *copper = NULL, *copper_last = NULL, *graphite = NULL, *graphite_last = NULL;
      graphite_names names;
      memset(&names, 0, sizeof names);
      for (stock_bill_book_record *r = b->first; r; r = r->next) {
        stock_bill_book_record *c = copy_record(r);
        if (!c) break;
        if (is_graphite_material(&names, config_path, r->material))
          append(&graphite, &graphite_last, c);
        else
          append(&copper, &copper_last, c);
      }
      int ok = 1;
      if (copper) ok = write_book(b, b->templates.blank, b->book_path, copper, graphite_names_text);
      if (ok && graphite) ok = write_book(b, b->templates.graphite, b->graphite_path, graphite, graphite_names_text);
      free_records(&copper);
      free_records(&graphite);
      if (!ok) return 0;
    }
    if (b->split == 2) {
      for (int i = 0; i < b->class_count; ++i) {
        stock_bill_book_record *only = NULL, *only_last = NULL;
        for (stock_bill_book_record *r = b->first; r; r = r->next)
          if (strcasecmp(r->material, b->classes[i]) == 0) {
            stock_bill_book_record *c = copy_record(r);
            if (c) append(&only, &only_last, c);
          }
        if (!only) continue;
        char target[MAX_FSPEC_SIZE + 1];
        material_target(b, b->classes[i], target, sizeof target);
        int ok = write_book(b, b->templates.blank, target, only, graphite_names_text);
        free_records(&only);
        if (!ok) return 0;
      }
    }
  }
  if (b->erp_book) {
    SET(h->order, b->erp_order);
    h->heading = b->erp_head;
    if (!write_book(b, b->templates.erp, b->erp_path, b->first, graphite_names_text)) return 0;
    b->written_erp = 1;
  }
  return 1;
}

void stock_books_start_desk(const stock_books *b) {
  const char *path = b->written_erp ? b->erp_path : "";
  /* The path is one quoted argument; a path holding a quote could split it. */
  if (strchr(path, '"')) return;
  char argument[MAX_FSPEC_SIZE + 4];
  snprintf(argument, sizeof argument, "\"%s\"", path);
  ShellExecuteA(NULL, "open", DESK_PROGRAM, argument, NULL, 1);
}

void stock_books_end(stock_books *b) {
  for (stock_bill_book_record *r = b->first; r; r = r->next)
    if (r->elec_bitmap_path[0]) kx_remove(r->elec_bitmap_path);
  free_records(&b->first);
  b->last = NULL;
}
