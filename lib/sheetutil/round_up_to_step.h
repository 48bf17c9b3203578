/* Rounding of sizes up to a whole step (blank sizes to 5 mm and the like). */
#ifndef KX_ROUND_UP_TO_STEP_H
#define KX_ROUND_UP_TO_STEP_H

#include "uf_defs.h"

KX_BEGIN_C

/* The smallest whole multiple of step that is not below value: exact
   multiples stay, a value from above 0 up to the step gives the step. The
   quotient is judged on its "%f" text, so noise below 1e-6 steps does not
   add a step. A value not above 0, a step not above 0 or a value that is not
   finite shows "ori_number < dou_number, err!" and gives 0. */
double MY_round_up_to_step(double value, double step);

/* The value rounded to 3 decimals, half away from zero, through its "%f"
   text (1.2345 gives 1.235, -1.2345 gives -1.235). */
double MY_round_to_3_decimals(double value);

KX_END_C

#endif
