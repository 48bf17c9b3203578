/* Slope classes of faces against a reference axis, and the flat levels that
   take their colours in turn from the highest down. Plain functions on
   numbers and arrays; no host calls. */
#ifndef KX_SLOPE_BANDS_H
#define KX_SLOPE_BANDS_H

#include "uf_defs.h"

KX_BEGIN_C

/* The class of a face by its slope angle (degrees, 0..90, already rounded
   to two decimals). */
typedef enum slope_band {
  SLOPE_FLAT = 0,      /* exactly 0 */
  SLOPE_UP_TO_10 = 1,  /* more than 0 up to 10 */
  SLOPE_UP_TO_25 = 2,  /* more than 10 up to 25 */
  SLOPE_UP_TO_45 = 3,  /* more than 25 up to 45 */
  SLOPE_UP_TO_65 = 4,  /* more than 45 up to 65 */
  SLOPE_UP_TO_80 = 5,  /* more than 65 up to 80 */
  SLOPE_BELOW_90 = 6,  /* more than 80, less than 90 */
  SLOPE_VERTICAL = 7,  /* exactly 90 */
  SLOPE_NO_NUMBER = 8  /* anything else (not a number, outside 0..90) */
} slope_band;

/* The band of a rounded slope angle in degrees. */
slope_band slope_band_of_angle(double degrees);

/* The angle in degrees between the line along ref and the line along n
   (both unit), folded to 0..90 and rounded to two decimals; NaN stays NaN. */
double slope_angle_of_lines(double radians_between_vectors);

/* One flat face waiting for its level colour. */
typedef struct flat_level_entry {
  tag_t face;
  double key;   /* the face's height on the view axis, rounded to 3 decimals */
  int level;    /* out: 1..5 */
} flat_level_entry;

/* Sorts the entries by key, highest first (equal keys keep their order),
   and numbers the levels: each new key moves the level on by one, from 5
   back to 1. Always 1. */
int flat_levels_assign(flat_level_entry *entries, int count);

KX_END_C

#endif
