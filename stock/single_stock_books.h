/* The workbooks of the single-electrode blank list: the targets checked
   before anything is drawn, one record per drawn line, the electrodes'
   pictures, the blank, graphite, per-material and shop-system workbooks
   written through stock_bill_book_writer, and the follow-up program. */
#ifndef KX_SINGLE_STOCK_BOOKS_H
#define KX_SINGLE_STOCK_BOOKS_H

#include "blanklib.h"
#include "stock_bill_records.h"
#include "uf_defs.h"

#include <stddef.h>

/* Workbook layout keys of the configuration file. */
typedef struct stock_book_layout {
  int body_start_row, body_end_row, more_page, per_page_count, per_page_weight;
  int cells[5][3];  /* client, mould, part, requisition, date: switch, row, column */
  int total_all;
} stock_book_layout;

typedef struct stock_templates {
  char blank[MAX_FSPEC_SIZE + 1];
  char graphite[MAX_FSPEC_SIZE + 1];
  char erp[MAX_FSPEC_SIZE + 1];
} stock_templates;

/* What the run knows of a line when it is drawn. */
typedef struct stock_book_line {
  int line_number;
  int count;
  int stage_count[3];
  char material[52];
  char remark[512];
  char weight[64];
  char unit_price[64];
  char total_price[64];
  char cnc[5][64];
  double density;     /* of the weighed material; 0 when unknown */
} stock_book_line;

/* The remembered dialog values, as stored: 536 bytes, shared by the
   catalogue editions. */
typedef struct single_kl_dialog_state {
  char mould_no[80];     /* STR_2 */
  char part_no[80];      /* STR_3 */
  char client[80];       /* STR_1 */
  char requisition[80];  /* STR_4 */
  char font_name[104];
  double allowance[3];   /* REAL_2, REAL_3, REAL_4 */
  int decimals;          /* RADIO_5 */
  int order_by_size;     /* RADIO_7 */
  int same_name_once;    /* TOGGLE_10 */
  int dist_boxes;        /* RADIO_12 */
  int blank_book;        /* TOGGLE_8 */
  int erp_book;          /* TOGGLE_21 */
  int round_step[3];     /* TOGGLE_11, 12, 13 */
  int book_split;        /* RADIO_27 */
  int smallest_first;    /* TOGGLE_27 */
  int graphite_volume;   /* TOGGLE_31 / TOGGLE_18 */
  int clamp_size;        /* TOGGLE_29 */
  int clamp_round;       /* TOGGLE_30 */
  double clamp_extra;    /* REAL_30 */
  double round_diam_add; /* REAL_37 */
  double round_len_add;  /* REAL_38 */
  int round_diam_5;      /* TOGGLE_40 */
  int round_len_5;       /* TOGGLE_41 */
} single_kl_dialog_state;
static_assert(offsetof(single_kl_dialog_state, font_name) == 320, "font name at 320");
static_assert(offsetof(single_kl_dialog_state, allowance) == 424, "allowances at 424");
static_assert(offsetof(single_kl_dialog_state, round_step) == 472, "steps at 472");
static_assert(offsetof(single_kl_dialog_state, clamp_extra) == 504, "clamp extra at 504");
static_assert(offsetof(single_kl_dialog_state, round_diam_5) == 528, "round steps at 528");
static_assert(sizeof(single_kl_dialog_state) == 536, "536-byte record");

typedef struct stock_books {
  stock_templates templates;
  stock_book_layout layout;
  stock_bill_book_header header;
  stock_bill_book_record *first, *last;
  int blank_book, erp_book, split, graphite_volume;
  char book_path[MAX_FSPEC_SIZE + 1];
  char erp_path[MAX_FSPEC_SIZE + 1];
  char graphite_path[MAX_FSPEC_SIZE + 1];
  char kl_order[FRAME_TEXT_BUFSIZE], erp_order[FRAME_TEXT_BUFSIZE];
  int erp_head, bound_line_size;
  char classes[MATERIAL_CLASS_MAX][MATERIAL_CLASS_BUFSIZE];
  int class_count;
  const void *gaps;             /* spark_gap_descr of the run */
  int zero_count_shown, zero_count_gap_shown, gap_with_count, count_with_gap, net_weight_with_base;
  const char *wcut_text, *mark_text, *unnamed_text;
  int written_erp;              /* the shop-system workbook was written */
  int picture_count;
  int failures_at_start;        /* reported host call failures when the run began */
} stock_books;

/* The layout keys (read only when a workbook is chosen); 0 ends the run. */
int stock_book_read_layout(const char *config_path, stock_book_layout *layout);

/* Starts the run's workbooks from the dialog's choices. */
void stock_books_begin(stock_books *books, const stock_book_layout *layout, const single_kl_dialog_state *dialog,
                       const char *book_path, const char *date, const char *kl_order, const char *erp_order,
                       int erp_head, int bound_line_size);

/* Asks before each existing target is replaced (YES goes on); 0 ends the
   run. The old workbook stays until a complete new one takes its place. */
int stock_books_check_targets(stock_books *books, const char *question, const char *delete_text);
/* The same for the per-material workbooks of the list's materials. */
int stock_books_check_material_targets(stock_books *books, const blank_elec_node *list, const char *first_material,
                                       int use_default, const char *question, const char *delete_text);

/* The record of one drawn line; 0 ends the run (a multi-tooth attribute is
   missing, or memory). */
int stock_books_add_line(stock_books *books, const blank_elec_node *node, const single_blank *blank,
                         const stock_book_line *line);

/* The electrodes' pictures when an order asks for them (7); 0 ends the run.
   Whatever happens, what was blanked is shown again. */
int stock_books_pictures(stock_books *books, const blank_elec_node *list, const char *layout);

/* Writes the chosen workbooks, then deletes the pictures. 0 when a
   template could not be copied. */
int stock_books_write(stock_books *books, const char *config_path, const char *graphite_names);

/* Starts the follow-up program with the shop-system workbook's path. */
void stock_books_start_desk(const stock_books *books);

/* Frees the records and removes leftover pictures. */
void stock_books_end(stock_books *books);

#endif
