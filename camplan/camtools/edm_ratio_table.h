/* The EDM time's ratio tables (by EDM depth, projected area and area):
   rows of an identifier, a limit A and a ratio R, sorted by limit. */
#ifndef KX_EDM_RATIO_TABLE_H
#define KX_EDM_RATIO_TABLE_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

#define EDM_RATIO_ID_SIZE 56
#define EDM_RATIO_ROWS_MAX 1000

typedef struct edm_ratio_row {
  char id[EDM_RATIO_ID_SIZE];
  double limit;
  double ratio;
} edm_ratio_row;

typedef struct edm_ratio_table {
  int count;
  edm_ratio_row rows[EDM_RATIO_ROWS_MAX];
} edm_ratio_table;

/* Reads the table file: lines holding "#" and blank lines skipped; fields
   parted by ","; the first field the identifier, later fields "A=value"
   (the limit) and "R=value" (the ratio), others ignored. Rows sorted by
   limit, equal limits in file order. 1; 0 after the message of the first
   fault (missing file, row without A or R, field without "=" or without a
   value, a field of blanks, more than EDM_RATIO_ROWS_MAX rows). */
int read_edm_ratio_table(const char *path, edm_ratio_table *table);
/* The ratio of the first row whose limit is above value; 0 when the value
   lies beyond the table (*ratio untouched). */
int edm_ratio_lookup(const edm_ratio_table *table, double value, double *ratio);

KX_END_C

#endif
