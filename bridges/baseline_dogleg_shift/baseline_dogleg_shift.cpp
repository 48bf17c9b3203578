// baseline_dogleg_shift: the dogleg of one ordinate dimension, defined by
// its end offset (mode 0: the given offset, mode 1: 3 mm). Loaded by path
// by the ordinate dimension builders once per dimension.
#include "my_func.h"
#include "uf_part.h"

KX_EXPORT void baseline_dogleg_shift(tag_t dimension, int mode, double end_offset, int guard) {
  (void)UF_ASSEM_ask_work_part();
  (void)UF_PART_ask_display_part();
  if (guard != KX_CALLER_GUARD) return;
  if (mode != 0 && mode != 1) return;
  if (mode == 1) end_offset = 3.0;
  (void)dimension;
  (void)end_offset;
  // The host keeps an ordinate dimension's dogleg as the builder made it and
  // has no call that changes it afterwards: the offset cannot be applied.
}
