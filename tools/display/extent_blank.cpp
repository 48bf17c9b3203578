/* The blank box of an exact box (see the header). */
#include "extent_blank.h"

#include <string.h>

#include "elec_base_module.h"

#define ROUNDING_STEP 5.0
/* A blank edge this close below the next multiple keeps its size. */
#define ROUNDING_SLACK 0.05

/* Grows [*lo, *hi] up to the next multiple of 5: evenly on both sides, or
   all at *hi when above_only. 0 when the quotient refuses the edge. */
static int round_edge_up(double *lo, double *hi, int above_only) {
  double length = *hi - *lo, whole = 0, remainder = 0;
  if (!MY_split_quotient(length, ROUNDING_STEP, &whole, &remainder)) return 0;
  double target = ROUNDING_STEP * whole + (remainder != 0.0 ? ROUNDING_STEP : 0.0);
  if (target <= length + ROUNDING_SLACK) return 1;
  double growth = target - length;
  if (above_only) {
    *hi += growth;
  } else {
    *lo -= growth / 2;
    *hi += growth / 2;
  }
  return 1;
}

int extent_blank_of(const extent_blank_rules *r, const double min[3], const double max[3], double bmin[3],
                    double bmax[3]) {
  memcpy(bmin, min, 3 * sizeof(double));
  memcpy(bmax, max, 3 * sizeof(double));
  if (r->add_allowances) {
    bmin[0] -= r->length_allowance, bmax[0] += r->length_allowance;
    bmin[1] -= r->width_allowance, bmax[1] += r->width_allowance;
    bmin[2] -= r->height_allowance;
    if (!r->height_one_side) bmax[2] += r->height_allowance;
  }
  if (r->round_length && !round_edge_up(&bmin[0], &bmax[0], 0)) return 0;
  if (r->round_width && !round_edge_up(&bmin[1], &bmax[1], 0)) return 0;
  if (r->round_height && !round_edge_up(&bmin[2], &bmax[2], !r->height_one_side)) return 0;
  return 1;
}
