/* The outside EDM time workbook component: the time condition tables of
   rough, middle and finish electrodes, read from the workbook
   D:\kx_conf\edm_time\edm_time_1.xlsx, and the results written into a
   workbook. The records are laid out as the callers pass them. */
#ifndef KX_SPARK_EROSION_WORKBOOK_H
#define KX_SPARK_EROSION_WORKBOOK_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* One time condition, 232 bytes. */
typedef struct edm_time_condition {
  char text[50];           /* not read by the callers */
  char mould_material[50];
  char elec_material[50];
  char mach_type[50];
  double gap_limit;        /* the condition holds for gaps below this */
  double project_rate;     /* mm2 of projected area per minute and mm of depth */
  double area_rate;        /* mm2 of area per minute */
  struct edm_time_condition *next;
} edm_time_condition;

/* One electrode's result, 184 bytes, in a list in electrode order. */
typedef struct edm_time_result {
  int site_count;
  int kinds;              /* kinds evaluated (present, with conditions) */
  char name[80];
  double depth_sum;
  double area_sum;
  double project_area_sum;
  double rough_time;
  double middle_time;
  double finish_time;
  double total_time;
  double clamping_time;
  double project_ratio;   /* the last ratios applied */
  double area_ratio;
  double depth_ratio;
  struct edm_time_result *next;
} edm_time_result;

/* The workbook's header, 796 bytes. */
typedef struct edm_time_book_header {
  char m_on[80];
  char mr_on[80];
  char date[80];
  int require_m_on, m_on_row, m_on_column;
  int require_mr_on, mr_on_row, mr_on_column;
  int require_date, date_row, date_column;
  int body_start_row;
  int bound_line_size;
  char time_order[256];
  char path[256];
} edm_time_book_header;

/* The three condition lists, each in the workbook's row order (NULL when
   the workbook has none of that kind); free them with
   free_edm_time_conditions. Non-zero on success; 0 (every list NULL) when
   the workbook cannot be read. */
KX_EXPORT int read_excel_libic_library_data(edm_time_condition **rough, edm_time_condition **middle,
                                            edm_time_condition **finish);
KX_EXPORT void free_edm_time_conditions(edm_time_condition *list);
/* Writes the header's texts at their cells (where their switches are on)
   and one row per result from the body start row on, in the columns the
   time order names, into the workbook at the header's path (a copy of the
   result template the caller made). Non-zero on success. */
KX_EXPORT int excel_file(const edm_time_book_header *header, const edm_time_result *results);

KX_END_C

#endif
