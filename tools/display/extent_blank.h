/* The blank (stock) box of an exact box: allowances, then each edge grown
   up to a multiple of 5 when asked. */
#ifndef KX_EXTENT_BLANK_H
#define KX_EXTENT_BLANK_H

#include "uf_defs.h"

KX_BEGIN_C

typedef struct extent_blank_rules {
  int add_allowances;       /* the three allowances apply */
  double length_allowance;  /* on each side along X */
  double width_allowance;   /* on each side along Y */
  double height_allowance;  /* below, and above unless height_one_side */
  int height_one_side;      /* height allowance below only; height rounding all above
                               when off, split evenly when on */
  int round_length, round_width, round_height;
} extent_blank_rules;

/* The blank box of the exact box [min, max] under the rules. An edge is
   grown only when the next multiple of 5 lies more than 0.05 above it
   (24.97 stays, 24.9 becomes 25). 0 after the quotient's message when an
   edge to round is shorter than 5. */
int extent_blank_of(const extent_blank_rules *rules, const double min[3], const double max[3], double bmin[3],
                    double bmax[3]);

KX_END_C

#endif
