/* The stacking of ordinate texts along a margin (sheet_ordinate_stack.h). */
#include "sheet_ordinate_stack.h"

sheet_text_stack sheet_text_stack_start(double o, bool y_axis, bool ascending, double h, double g) {
  sheet_text_stack s;
  s.last = y_axis ? (ascending ? o + g + h / 2 : o) : o - g - h / 2;
  s.previous_half = h / 2;
  return s;
}

double sheet_text_stack_place(sheet_text_stack *stack, double value, bool y_axis, bool ascending, bool bordered,
                              double h, double g, bool *pushed) {
  const double half = bordered ? h : h / 2;
  // The pitch differs per pair of texts: with h 3 and g 1, two plain texts need 1.5 + 1.5 + 1 +
  // 0.9 = 4.9.
  const double step = stack->previous_half + half + g + SHEET_TEXT_CLEARANCE;
  const double free_at = y_axis ? value + g + half : value - g - half;
  double at;
  if (ascending) {
    *pushed = !(free_at - stack->last > step);
    // On an X run from o = 0 the stack starts at -2.5; value 5 keeps its place 2.5 (5.0 off),
    // value 4 is pushed to -2.5 + 4.9 + 1 = 3.4.
    at = *pushed ? stack->last + step + (y_axis ? 0 : g) : free_at;
  } else {
    *pushed = !(stack->last - free_at > step);
    at = *pushed ? stack->last - step : free_at;
  }
  stack->last = at;
  stack->previous_half = half;
  return at;
}
