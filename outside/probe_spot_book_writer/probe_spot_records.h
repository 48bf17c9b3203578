/* The inspection points as the inspection-point workbook writer reads them:
   the run-time list of points, and the workbook heading and rows the
   command hands over. */
#ifndef KX_PROBE_SPOT_RECORDS_H
#define KX_PROBE_SPOT_RECORDS_H

#include "uf_defs.h"

KX_BEGIN_C

/* A point's name: at least 2 and at most 55 bytes. */
#define CHECK_POINT_NAME_BUFSIZE 56
/* The value a node holds for an attribute that is missing. */
#define CHECK_POINT_MISSING (-9999.0)

/* One point of the run-time list. */
typedef struct check_point_node {
  char name[CHECK_POINT_NAME_BUFSIZE];
  double point[3];
  double normal[3];
  unsigned char complete;  /* 1 when all six attributes were read */
  struct check_point_node *next;
} check_point_node;

/* The header record given to the workbook writer (1044 bytes: integers
   32-bit, texts zero-terminated, every other byte zero). */
typedef struct check_point_book_header {
  int require_part_name;
  int part_name_row;
  int part_name_column;
  int require_date;
  int date_row;
  int date_column;
  int require_probe_diameter;
  int probe_diameter_row;
  int probe_diameter_column;
  int more_pages;
  int body_start_row;
  int body_end_row;
  int border_width;
  int reserved;
  char part_name[256];
  char probe_diameter[80];
  char date[80];
  char point_order[256];
  char workbook_path[256];
  char picture_start_cell[30];
  char picture_end_cell[30];
} check_point_book_header;

/* One exported point: its name and coordinates (3 decimals) as texts. */
typedef struct check_point_book_row {
  char name[80];
  char x[80];
  char y[80];
  char z[80];
  struct check_point_book_row *next;
} check_point_book_row;

KX_END_C

#endif
