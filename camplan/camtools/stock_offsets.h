/* The corners of a stock block around a box, grown by the top, side and
   bottom offsets along an electrode's burn direction. */
#ifndef KX_STOCK_OFFSETS_H
#define KX_STOCK_OFFSETS_H

#include "uf_defs.h"

KX_BEGIN_C

typedef struct stock_offsets {
  double top;    /* on the side the electrode burns towards */
  double x;      /* across */
  double y;      /* across */
  double bottom; /* opposite the top */
} stock_offsets;

/* The block's corners for direction code dir (1, -1, 2, -2, 3, -3; any
   other value: no direction, the top offset on +Z and the bottom on -Z). */
void stock_block_corners(int dir, const double box_min[3], const double box_max[3], const stock_offsets *o,
                         double block_min[3], double block_max[3]);

KX_END_C

#endif
