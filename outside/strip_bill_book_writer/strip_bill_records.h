/* The records the strip blank list hands to its workbook writer
   (strip_bill_book_writer): one heading and a chain of strip rows. Texts
   are code page 936, zero-terminated; integers 32-bit little-endian; the
   offsets are the writer's wire format and are pinned below. */
#ifndef KX_STRIP_BILL_RECORDS_H
#define KX_STRIP_BILL_RECORDS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct strip_bill_book_header {
  char client[50];
  char mould_no[50];
  char part_no[50];
  char requisition[50];
  char date[50];
  char padding[2];
  int client_cell[3];       /* switch, row, column */
  int mould_cell[3];
  int part_cell[3];
  int requisition_cell[3];
  int date_cell[3];
  char total_count[50];
  char total_weight[50];
  char path[256];
  char order[256];          /* excel_kl_order: */
  int body_start_row;
  int body_end_row;
  int bound_line_size;
  int reserved;
  int more_page;
  int per_page_count;
  int per_page_weight;
} strip_bill_book_header;

typedef struct strip_bill_book_row {
  char number[50];
  char name[50];
  char reserved[78];
  char blank[50];
  char real_size[50];
  char count[50];
  char remark[512];
  char weight[50];
  char mould_no[50];
  char requisition[50];
  char date[50];
  char client[50];
  char part_no[50];
  char len[50];
  char width[50];
  char height[50];
  char names[2000];
  char rough_space[50];
  char middle_space[50];
  char finish_space[50];
  char rough_number[50];
  char middle_number[50];
  char finish_number[50];
  char material[50];
  char wcut[50];
  char note[256];
  char padding[6];
  struct strip_bill_book_row *next;
} strip_bill_book_row;

#ifdef __cplusplus
static_assert(offsetof(strip_bill_book_header, client_cell) == 252, "heading cells at 252");
static_assert(offsetof(strip_bill_book_header, total_weight) == 362, "weight at 362");
static_assert(offsetof(strip_bill_book_header, order) == 668, "order at 668");
static_assert(offsetof(strip_bill_book_header, body_start_row) == 924, "rows at 924");
static_assert(sizeof(strip_bill_book_header) == 952, "952-byte heading");
static_assert(offsetof(strip_bill_book_row, blank) == 178, "blank at 178");
static_assert(offsetof(strip_bill_book_row, weight) == 840, "weight at 840");
static_assert(offsetof(strip_bill_book_row, names) == 1290, "names at 1290");
static_assert(offsetof(strip_bill_book_row, note) == 3690, "note at 3690");
static_assert(offsetof(strip_bill_book_row, next) == 3952, "link at 3952");
static_assert(sizeof(strip_bill_book_row) == 3960, "3960-byte row");
#endif

/* Fills the workbook at header->path (a copy of its template): the heading
   cells its switches ask for, one bordered row per strip from
   body_start_row with the columns header->order names (one character a
   column: 1 number, 2 name, 3 blank, 4 strip size, 5 count, 6 weight,
   7 names, 8 remark, 9 material; others empty), a totals row with the
   total count and weight. 1 when saved. */
__attribute__((visibility("default"))) int more_export_to_excel_2010(strip_bill_book_header *header,
                                                                     strip_bill_book_row *first);

#ifdef __cplusplus
}
#endif

#endif
