/* Coordinate label texts and their columns beside a drawing view. */
#include "coord_labels.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "my_func.h"

int coord_label_lines(const double p[3], const int show[3], int one_per_line,
                      char lines[3][COORD_LABEL_LINE_BUFSIZE]) {
  static const char kAxis[3] = {'X', 'Y', 'Z'};
  int count = 0;
  if (one_per_line) {
    for (int k = 0; k < 3; ++k) {
      if (!show[k]) continue;
      char value[352]; /* the widest double printed with 3 decimals */
      snprintf(lines[count++], COORD_LABEL_LINE_BUFSIZE, "%c:%s", kAxis[k], MY_format_decimals(p[k], 3, value));
    }
    return count;
  }
  /* one line: "X=", then "; Y=" or "Y=", then ";Z=" or " Z=" */
  static const char *const kFirst[3] = {"X=", "Y=", " Z="};
  static const char *const kNext[3] = {"X=", "; Y=", ";Z="};
  char *line = lines[0];
  line[0] = '\0';
  int any = 0;
  for (int k = 0; k < 3; ++k) {
    if (!show[k]) continue;
    char value[352]; /* the widest double printed with 3 decimals */
    size_t used = strlen(line);
    snprintf(line + used, COORD_LABEL_LINE_BUFSIZE - used, "%s%s", any ? kNext[k] : kFirst[k],
             MY_format_decimals_trim(p[k], 3, value));
    any = 1;
  }
  return any ? 1 : 0;
}

namespace {

/* The points of one side split into halves and stacked; their indexes in
   placing order appended to order. */
void stack_side(label_slot *slots, std::vector<int> side, double pitch, int *order, int *placed) {
  if (side.empty()) return;
  std::stable_sort(side.begin(), side.end(), [&](int a, int b) { return slots[a].y < slots[b].y; });
  std::vector<int> upper, lower;
  if (side.size() == 1) {
    upper = side;
  } else {
    double middle = (slots[side.front()].y + slots[side.back()].y) / 2.0;
    for (int i : side) (slots[i].y > middle ? upper : lower).push_back(i);
    /* descending; equal heights keep their pick order */
    std::stable_sort(lower.begin(), lower.end(), [&](int a, int b) { return slots[a].y > slots[b].y; });
  }
  for (size_t k = 0; k < upper.size(); ++k) {
    label_slot &s = slots[upper[k]];
    s.label_y = s.y;
    if (k > 0) {
      const label_slot &below = slots[upper[k - 1]];
      double least = below.label_y + s.lines * pitch;
      if (s.label_y < least) s.label_y = least;
    }
    order[(*placed)++] = upper[k];
  }
  for (size_t k = 0; k < lower.size(); ++k) {
    label_slot &s = slots[lower[k]];
    s.label_y = s.y;
    double above = 0.0;
    int has_above = 1;
    if (k > 0) above = slots[lower[k - 1]].label_y;
    else if (!upper.empty()) above = slots[upper[0]].y;
    else has_above = 0;
    if (has_above) {
      double most = above - s.lines * pitch;
      if (s.label_y > most) s.label_y = most;
    }
    order[(*placed)++] = lower[k];
  }
}

}  // namespace

int stack_label_columns(label_slot *slots, int count, double x_left, double x_right, double pitch, int *order) {
  double middle = (x_left + x_right) / 2.0;
  std::vector<int> right, left;
  for (int i = 0; i < count; ++i) {
    slots[i].right = slots[i].x >= middle;
    (slots[i].right ? right : left).push_back(i);
  }
  int placed = 0;
  stack_side(slots, right, pitch, order, &placed);
  stack_side(slots, left, pitch, order, &placed);
  return 1;
}
