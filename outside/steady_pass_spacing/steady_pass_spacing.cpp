// The outside fixed-stepover setter: a contour operation's stepover becomes
// a constant distance. The host's contour has no steep stepover of its own,
// so the steep step is only noted with the call in the transcript. A wrong
// guard changes nothing.
#include <cstdio>

#include "kx_win.h"
#include "my_func.h"
#include "uf_param.h"

// 1 when the stepover was set; 0 for a wrong guard or a refusal.
KX_EXPORT int steady_pass_spacing(tag_t oper, double step, double steep_step, int guard) {
  int done = guard == KX_CALLER_GUARD && oper != NULL_TAG && step > 0 &&
             UF_PARAM_set_int_value(oper, UF_PARAM_STEPOVER_TYPE, 1) == 0 &&
             UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, step) == 0;
  char text[128];
  std::snprintf(text, sizeof text, "%u step %g steep %g: %s", oper, step, steep_step,
                guard != KX_CALLER_GUARD ? "wrong guard" : done ? "set" : "refused");
  kx_note_outside_call("steady_pass_spacing", text);
  return done;
}
