/* The name split that keeps leading zeros and the quotient split, with the
   messages they show; the arithmetic itself is in elec_name_rules and
   plinth_arith. */
#include <string.h>

#include "elec_name_rules.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "uf_ui.h"
#include "elec_base_module.h"

/* prefix must hold the whole name. */
int divide_elec_name_keep_zeros(const char *name, char *prefix, int *number) {
  if (split_name_keep_zeros(name, prefix, strlen(name) + 1, number)) return 1;
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text("divide_elec_name_01:", text, MY_FUNC_CATALOGUE)) uc1601(text, 1);
  return 0;
}

int MY_split_quotient(double a, double b, double *whole, double *remainder) {
  if (split_quotient(a, b, whole, remainder)) return 1;
  uc1601("ori_number < dou_number, err!", 1);
  return 0;
}

int round_base_size_to_grid_shown(double *length, double *width, double margin) {
  if (round_base_size_to_grid(length, width, margin)) return 1;
  uc1601("ori_number < dou_number, err!", 1);
  return 0;
}
