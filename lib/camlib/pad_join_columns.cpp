/*
 * Right-aligns the second text by measuring both and padding between them, a null text counting as
 * empty.
 */
#include "pad_join_columns.h"

#include <stdio.h>
#include <string.h>

char *pad_join_columns(const char *first, const char *second, int width, char *row, size_t row_size) {
  if (row == NULL || row_size == 0) return row;
  if (first == NULL) first = "";
  if (second == NULL) second = "";
  int a = (int)strlen(first), b = (int)strlen(second);
  // At width 10, lengths 3 and 4 get 3 blanks; 5 and 4 get 2, so the row runs to 11.
  int blanks = a + b > width - 2 ? 2 : width - b - a;
  snprintf(row, row_size, "%s%*s%s", first, blanks, "", second);
  return row;
}
