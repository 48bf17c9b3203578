/* The records the mould-part blank list hands to its workbook writer
   (workpiece_bill_book_writer): one heading and a chain of part records.
   Texts are code page 936, zero-terminated in fixed fields; integers 32-bit
   little-endian; the offsets are the writer's wire format, pinned below. */
#ifndef KX_WORKPIECE_BILL_RECORDS_H
#define KX_WORKPIECE_BILL_RECORDS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct workpiece_bill_book_header {
  char client[80];          /* STR_1 */
  char project_no[80];      /* STR_2 */
  char requisition[50];     /* STR_4 */
  char date[50];            /* year.month.day */
  int client_cell[3];       /* switch, row, column */
  int project_no_cell[3];
  int requisition_cell[3];
  int date_cell[3];
  char total_count[50];
  char path[256];           /* the workbook being written */
  char order[258];          /* column order (workpiece_bill_book_writer.h) */
  int body_start_row;
  int body_end_row;
  int bound_line_size;      /* 1 to 4 */
  int reserved;
  int more_page;
  int per_page_count;
  int heading;              /* 1 the blank list; the shop system's own flag */
} workpiece_bill_book_header;

typedef struct workpiece_bill_book_record {
  char empty[3][50];
  char blank[80];           /* length x width x height plus allowances */
  char real_size[80];
  char count[50];
  char line_number[50];
  char project_no[80];
  char name[128];
  char mat_code[80];
  char shape[80];
  char part_type[80];
  char part_mat[80];
  char ruled_surface[80];
  char again_mach[80];
  char standard_part[80];
  char quench[80];
  char hardness[80];
  char unit[80];
  char additional_1[80];
  char additional_2[80];
  char remarks[80];
  char reserved_1[420];
  char client[80];
  char picture_path[256];
  char area[80];            /* count x surface area, mm2 */
  char volume[80];          /* count x volume, mm3 */
  char blank_volume[80];    /* count x blank volume */
  char requisition[50];
  char date[50];
  char reserved_2[6];
  struct workpiece_bill_book_record *next;
} workpiece_bill_book_record;

#ifdef __cplusplus
#define KX_PIN static_assert
#else
#define KX_PIN _Static_assert
#endif
KX_PIN(offsetof(workpiece_bill_book_header, client_cell) == 260, "heading cells at 260");
KX_PIN(offsetof(workpiece_bill_book_header, total_count) == 308, "total count at 308");
KX_PIN(offsetof(workpiece_bill_book_header, path) == 358, "path at 358");
KX_PIN(offsetof(workpiece_bill_book_header, order) == 614, "order at 614");
KX_PIN(offsetof(workpiece_bill_book_header, body_start_row) == 872, "rows at 872");
KX_PIN(offsetof(workpiece_bill_book_header, heading) == 896, "heading flag at 896");
KX_PIN(sizeof(workpiece_bill_book_header) == 900, "900-byte heading");
KX_PIN(offsetof(workpiece_bill_book_record, blank) == 150, "blank at 150");
KX_PIN(offsetof(workpiece_bill_book_record, name) == 490, "name at 490");
KX_PIN(offsetof(workpiece_bill_book_record, remarks) == 1578, "remarks at 1578");
KX_PIN(offsetof(workpiece_bill_book_record, client) == 2078, "client at 2078");
KX_PIN(offsetof(workpiece_bill_book_record, picture_path) == 2158, "picture at 2158");
KX_PIN(offsetof(workpiece_bill_book_record, blank_volume) == 2574, "blank volume at 2574");
KX_PIN(offsetof(workpiece_bill_book_record, date) == 2704, "date at 2704");
KX_PIN(offsetof(workpiece_bill_book_record, next) == 2760, "link at 2760");
KX_PIN(sizeof(workpiece_bill_book_record) == 2768, "2768-byte record");
#undef KX_PIN

#ifdef __cplusplus
}
#endif

#endif
