// steady_pass_spacing: our stand-in for the outside component that fixes the
// cut distances of a contour operation. The host keeps one stepover per
// operation, so the stand-in writes the first distance as a constant
// stepover; the steep distance has no place there and is not kept. A call
// without the caller guard changes nothing.
#include "my_func.h"
#include "uf_param.h"

KX_EXPORT void steady_pass_spacing(tag_t oper, double stepover, double steep_stepover, int guard) {
  (void)steep_stepover;
  if (guard != KX_CALLER_GUARD || oper == NULL_TAG || !(stepover > 0)) return;
  if (UF_PARAM_set_int_value(oper, UF_PARAM_STEPOVER_TYPE, 1) != 0) return;
  (void)UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, stepover);
}
