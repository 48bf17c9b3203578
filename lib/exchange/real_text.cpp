// Lengths as the short texts of list files and attributes.
#include <stdio.h>
#include <string.h>

#include "exchange.h"

namespace {

// The value shifted half a unit of the last decimal away from zero, printed
// with "%f" and cut after `decimals` decimals.
void cut_fixed(double value, int decimals, double half_unit, char *out) {
  char scratch[256];
  double shifted = value < 0 ? value - half_unit : value + half_unit;
  snprintf(scratch, sizeof scratch, "%f", shifted);
  char *point = strchr(scratch, '.');
  if (point && strlen(point + 1) > static_cast<size_t>(decimals)) point[1 + decimals] = '\0';
  snprintf(out, 256, "%s", scratch);
}

}  // namespace

char *format_real_trim(double value, char *out) {
  cut_fixed(value, 3, 0.0005, out);
  if (strchr(out, '.')) {
    size_t n = strlen(out);
    while (n > 0 && out[n - 1] == '0') out[--n] = '\0';
    if (n > 0 && out[n - 1] == '.') out[--n] = '\0';
  }
  return out;
}

char *format_real_2dp(double value, char *out) {
  cut_fixed(value, 2, 0.005, out);
  return out;
}
