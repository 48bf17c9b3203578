/* Inspection (probe) points of a solid: the attribute titles that hold
   them, their names and order, the running number of new points, and the
   records handed to the inspection-point workbook writer. */
#ifndef KX_PROBE_POINTS_H
#define KX_PROBE_POINTS_H

#include <stddef.h>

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

/* The name of the point whose X coordinate a real attribute title holds
   ("CHECK_PT_<name>_X": at least 13 bytes, ending in X, without NORM or
   norm); 1 and the name, or 0 for any other title. */
int check_point_name_of_title(const char *title, char name[CHECK_POINT_NAME_BUFSIZE]);
/* The number a title gives to the next point: the leading digits after
   "CHECK_PT_" (0 without digits) of a title longer than 12 bytes, else -1. */
long check_point_number_of_title(const char *title);
/* The name of the point numbered n: "0%d" below 10, else "%d". */
void check_point_name_of_number(long n, char name[CHECK_POINT_NAME_BUFSIZE]);
/* The six titles of a point: X, Y, Z, then NORM X, Y, Z. */
void check_point_titles(const char *name, char titles[6][80]);
/* Inserts a node into the list sorted by name (unsigned bytes; an equal
   name goes after the ones already there). */
void check_point_insert_sorted(check_point_node **head, check_point_node *node);
/* Frees the list; *head becomes NULL. */
void check_point_free_list(check_point_node **head);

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

/* The border width the writer gets: 1 to 4, any other value 2. */
int check_point_border_width(int configured);

KX_END_C

#endif
