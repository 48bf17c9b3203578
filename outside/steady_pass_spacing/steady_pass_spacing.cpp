// The outside fixed-stepover setter: a contour operation's stepover becomes
// a constant distance. The host's contour has no steep stepover of its own,
// so the steep step is only noted with the call in the transcript. A wrong
// guard changes nothing.
#include <cstdio>
#include <string>

#include "../cam_stand_in_label.hpp"
#include "kx_win.h"
#include "my_func.h"
#include "uf_obj.h"
#include "uf_param.h"

using kxstandin::label;

// 1 when the stepover was set; 0 for a wrong guard or a refusal.
KX_EXPORT int steady_pass_spacing(tag_t oper, double step, double steep_step, int guard) {
  int done = guard == KX_CALLER_GUARD && oper != NULL_TAG && step > 0 &&
             UF_PARAM_set_int_value(oper, UF_PARAM_STEPOVER_TYPE, 1) == 0 &&
             UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, step) == 0;
  char values[96];
  std::snprintf(values, sizeof values, " step %g steep %g: ", step, steep_step);
  std::string text = label(oper) + values + (guard != KX_CALLER_GUARD ? "wrong guard" : done ? "set" : "refused");
  kx_note_outside_call("steady_pass_spacing", text.c_str());
  return done;
}
