/* Inspection (probe) points of a solid: the attribute titles that hold
   them, their names and order, the running number of new points, and the
   records handed to the inspection-point workbook writer. */
#ifndef KX_PROBE_POINTS_H
#define KX_PROBE_POINTS_H

#include <stddef.h>

#include "uf_defs.h"
#include "probe_spot_records.h"

KX_BEGIN_C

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

/* The border width the writer gets: 1 to 4, any other value 2. */
int check_point_border_width(int configured);

KX_END_C

#endif
