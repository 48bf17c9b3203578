/* Slope classes and flat levels of the slope colouring. */
#include "slope_bands.h"

#include <math.h>

#include <algorithm>

#include "my_func.h"

slope_band slope_band_of_angle(double a) {
  if (a == 0.0) return SLOPE_FLAT;
  if (a > 0.0 && a <= 10.0) return SLOPE_UP_TO_10;
  if (a > 10.0 && a <= 25.0) return SLOPE_UP_TO_25;
  if (a > 25.0 && a <= 45.0) return SLOPE_UP_TO_45;
  if (a > 45.0 && a <= 65.0) return SLOPE_UP_TO_65;
  if (a > 65.0 && a <= 80.0) return SLOPE_UP_TO_80;
  if (a > 80.0 && a < 90.0) return SLOPE_BELOW_90;
  if (a == 90.0) return SLOPE_VERTICAL;
  return SLOPE_NO_NUMBER;
}

double slope_angle_of_lines(double radians) {
  double degrees = radians * 180.0 / 3.1415926;
  /* a line has no sense: a face facing away from the axis is as flat as one
     facing it */
  if (degrees > 90.0) degrees = 180.0 - degrees;
  if (degrees < 0.0) degrees = 0.0;
  return MY_round_to_decimals(degrees, 2);
}

int flat_levels_assign(flat_level_entry *entries, int count) {
  if (count <= 0) return 1;
  std::stable_sort(entries, entries + count,
                   [](const flat_level_entry &a, const flat_level_entry &b) { return a.key > b.key; });
  int level = 1;
  double current = entries[0].key;
  for (int i = 0; i < count; ++i) {
    if (entries[i].key != current) {
      level = level == 5 ? 1 : level + 1;
      current = entries[i].key;
    }
    entries[i].level = level;
  }
  return 1;
}
