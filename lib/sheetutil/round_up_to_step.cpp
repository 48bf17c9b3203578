#include "round_up_to_step.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"

double MY_round_up_to_step(double value, double step) {
  if (!(value > 0.0) || !(step > 0.0) || !isfinite(value) || !isfinite(step) || value / step > 1e15) {
    MY_show_message("ori_number < dou_number, err!");
    return 0.0;
  }
  /* The whole part and the six decimals of the quotient as printed: a
     quotient that prints as a whole number is an exact multiple. */
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  snprintf(text, sizeof text, "%f", value / step);
  char *point = strchr(text, '.');
  int has_fraction = 0;
  if (point != NULL) {
    for (const char *c = point + 1; *c != '\0'; ++c) has_fraction = has_fraction || *c != '0';
    *point = '\0';
  }
  double whole = strtod(text, NULL);
  if (has_fraction) whole += 1.0;
  if (whole < 1.0) whole = 1.0;
  return whole * step;
}

double MY_round_to_3_decimals(double value) {
  char text[FRAME_NUMBER_TEXT_BUFSIZE];
  if (!isfinite(value) || fabs(value) > 1e15) return value;
  snprintf(text, sizeof text, "%f", value >= 0.0 ? value + 0.0005 : value - 0.0005);
  char *point = strchr(text, '.');
  if (point != NULL && strlen(point) > 4) point[4] = '\0';
  return strtod(text, NULL);
}
