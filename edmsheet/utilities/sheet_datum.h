/* The sheet origin and axes stored on an insert's solid body: two groups of
   real attributes, the origin (three) and the axes (six), each written and
   deleted whole and set only when every member is there. */
#ifndef KX_SHEET_DATUM_H
#define KX_SHEET_DATUM_H

#include "uf_defs.h"

KX_BEGIN_C

/* Writes the origin group; 1 when every title took its value, else 0 with
   the group removed again (never half a group). */
int sheet_datum_write_origin(tag_t insert, const double origin[3]);
/* Writes the axes group (X and Y directions); as the origin. */
int sheet_datum_write_axes(tag_t insert, const double x_dir[3], const double y_dir[3]);
/* Removes each member of the group where present; 1 when none is left. */
int sheet_datum_delete_origin(tag_t insert);
int sheet_datum_delete_axes(tag_t insert);
/* 1 and the group's values when all its members are there; 0 otherwise. */
int sheet_datum_ask_origin(tag_t insert, double origin[3]);
int sheet_datum_ask_axes(tag_t insert, double x_dir[3], double y_dir[3]);

KX_END_C

#endif
