/* Machining time and price: the shared measures of bodies and blanks.
   Routines answer 1 for success and 0 for failure. */
#ifndef KX_MACHPRICE_H
#define KX_MACHPRICE_H

#include "uf_defs.h"

KX_BEGIN_C

/* The solid's volume in mm3 from the host's mass properties (density 1).
   0 when it cannot be measured or is not positive: the volume stays
   unknown, never a stand-in value. */
int ask_body_volume(tag_t solid, double *volume);

/* The box turned so that the burn direction (code ±1 Z, ±2 Y, ±3 X) runs
   along Z and, across it, the longer side along X and the shorter along Y.
   A code outside ±1 to ±3 leaves the outputs untouched. Always 1. */
int order_blank_len_width(int dir, const double min[3], const double max[3], double out_min[3], double out_max[3]);

KX_END_C

#endif
