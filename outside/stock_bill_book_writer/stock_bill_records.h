/* The records the single-electrode blank list hands to its workbook writer
   (stock_bill_book_writer): one heading and a chain of line records. Texts
   are code page 936, zero-terminated; integers 32-bit little-endian; the
   offsets are the writer's wire format and are pinned below. */
#ifndef KX_STOCK_BILL_RECORDS_H
#define KX_STOCK_BILL_RECORDS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct stock_bill_book_header {
  char client[50];
  char mould_no[50];
  char part_no[50];
  char requisition[50];
  char date[52];
  int client_cell[3];       /* switch, row, column */
  int mould_cell[3];
  int part_cell[3];
  int requisition_cell[3];
  int date_cell[3];
  char total_count[50];
  char path[256];           /* the workbook being written */
  char order[256];          /* column order: 7 pictures, 8 area, 9 and * net weight */
  char reserved_1[2];
  int body_start_row;
  int body_end_row;
  int bound_line_size;
  int reserved_2;
  int more_page;
  int per_page_count;
  int per_page_weight;
  int heading;              /* 1 blank workbooks; the shop system's own flag */
  int total_all;
} stock_bill_book_header;

typedef struct stock_bill_book_record {
  char line_number[50];
  char name[128];
  char blank[50];
  char real_size[50];
  char count[50];
  char rough_space[50];
  char finish_space[50];
  char rough_number[50];
  char finish_number[50];
  char material[52];
  int elec_type;
  char wcut[50];
  char note[512];
  char remark[512];
  char weight[50];
  char net_weight[50];
  char mould_no[50];
  char requisition[50];
  char date[50];
  char client[50];
  char part_no[50];
  char blank_len[50];
  char blank_width[50];
  char blank_height[50];
  char real_len[50];
  char real_width[50];
  char real_height[50];
  char middle_space[50];
  char middle_number[50];
  char add_inlay[256];
  char sub_inlay[256];
  char again_mach[80];
  char mach_type[80];
  char new_or_modify[80];
  char mirror[80];
  char reserved[80];
  char elec_bitmap_path[256];
  char area[80];
  char volume[80];
  char blank_volume[80];
  char wcut_mark[30];
  char avoid_mark[30];
  char jk_mark[30];
  char technology[256];
  char extra_1[256];
  char extra_2[256];
  char unit_price[50];
  char line_price[50];
  char clamp_name[80];
  char clamp_type[80];
  char share_m_no[80];
  char share_mr[80];
  char more_gear[80];
  char gear_rows[80];
  char gear_cols[80];
  char gear_row_dist[80];
  char gear_col_dist[80];
  char gear_row1[80];
  char gear_row2[80];
  char gear_row3[86];
  char single_cnc_time[50];
  char more_cnc_time[50];
  char cnc_unit_price[50];
  char single_cnc_price[50];
  char more_cnc_price[50];
  char total_cost[50];
  char edm_site_time[50];
  char edm_site_count[50];
  char edm_clamping_time[50];
  char plus_tol[50];
  char minus_tol[56];
  struct stock_bill_book_record *next;
} stock_bill_book_record;

#ifdef __cplusplus
static_assert(offsetof(stock_bill_book_header, client_cell) == 252, "heading cells at 252");
static_assert(offsetof(stock_bill_book_header, total_count) == 312, "count at 312");
static_assert(offsetof(stock_bill_book_header, order) == 618, "order at 618");
static_assert(offsetof(stock_bill_book_header, body_start_row) == 876, "rows at 876");
static_assert(offsetof(stock_bill_book_header, heading) == 904, "heading flag at 904");
static_assert(sizeof(stock_bill_book_header) == 912, "912-byte heading");
static_assert(offsetof(stock_bill_book_record, elec_type) == 580, "type at 580");
static_assert(offsetof(stock_bill_book_record, weight) == 1658, "weight at 1658");
static_assert(offsetof(stock_bill_book_record, blank_len) == 2008, "blank sizes at 2008");
static_assert(offsetof(stock_bill_book_record, elec_bitmap_path) == 3320, "picture at 3320");
static_assert(offsetof(stock_bill_book_record, unit_price) == 4674, "price at 4674");
static_assert(offsetof(stock_bill_book_record, single_cnc_time) == 5740, "CNC at 5740");
static_assert(offsetof(stock_bill_book_record, minus_tol) == 6240, "tolerance at 6240");
static_assert(offsetof(stock_bill_book_record, next) == 6296, "link at 6296");
static_assert(sizeof(stock_bill_book_record) == 6304, "6304-byte record");
#endif

/* Fills the workbook at header->path (a copy of its template): the heading
   cells the switches ask for, one bordered row per record from
   body_start_row with the columns header->order names, pictures over their
   cells, the totals row. graphite_volume: graphite lines carry volumes.
   1 when saved. */
typedef int (*export_to_excel_2010_fn)(stock_bill_book_header *header, stock_bill_book_record *first,
                                       int graphite_volume, const char *graphite_names);

#ifdef __cplusplus
}
#endif

#endif
