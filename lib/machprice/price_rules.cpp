/* The price sheet's rules that need no part: where a page ends and the
   blank size of a table line. */
#include <math.h>
#include <string.h>

#include "machprice.h"

int price_line_starts_page(int have_page, double top, double y_end) { return !have_page || top <= y_end; }

double price_side_up_to_five(double v) {
  double whole = floor(v / 5);
  double rest = v - whole * 5;
  /* Judged at six decimals, so 45 / 5 with a binary rest of 1e-15 stays 9. */
  if (fabs(rest) < 5e-6) rest = 0;
  if (5 - rest < 5e-6) whole += 1, rest = 0;
  return whole * 5 + (rest != 0 ? 5 : 0);
}

void price_blank_sides(const price_blank_rule *rule, const double extents[3], double sides[3]) {
  for (int i = 0; i < 3; ++i) {
    const double base = rule->use_input ? rule->input_size[i] : extents[i];
    sides[i] = base + (i < 2 ? 2 * rule->allowance[i] : rule->allowance[i]);
    if (sides[i] < rule->min_len[i]) sides[i] = rule->min_len[i];
    /* A side below one step becomes one step, never a stop of the sheet. */
    if (rule->round_five[i]) sides[i] = price_side_up_to_five(sides[i]);
  }
  if (rule->use_input && rule->input_extra_add != 0) memcpy(sides, rule->input_size, 3 * sizeof(double));
  if (rule->have_clamp) memcpy(sides, rule->clamp_size, 3 * sizeof(double));
}
