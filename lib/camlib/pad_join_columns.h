/* Two texts laid out as columns of a fixed-width line. */
#ifndef KX_PAD_JOIN_COLUMNS_H
#define KX_PAD_JOIN_COLUMNS_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* row = first, blanks up to width minus the second's length, then second;
   when the two together are longer than width - 2, two blanks part them.
   Lengths count bytes (code page 936). row holds row_size bytes; a longer
   row is cut. Returns row. */
char *pad_join_columns(const char *first, const char *second, int width, char *row, size_t row_size);

KX_END_C

#endif
