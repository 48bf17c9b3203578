// baseline_dogleg_shift: the dogleg of one ordinate dimension, defined by
// its end offset (mode 0: the given offset, mode 1: 3 mm). Loaded by path
// by the ordinate dimension builders once per dimension.
#include "my_func.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"

KX_EXPORT void baseline_dogleg_shift(tag_t dimension, int mode, double end_offset, int guard) {
  (void)UF_ASSEM_ask_work_part();
  (void)UF_PART_ask_display_part();
  if (guard != KX_CALLER_GUARD) return;
  if (mode != 0 && mode != 1) return;
  if (mode == 1) end_offset = 3.0;
  // The dogleg keeps the angle the dimension was made with; only where it
  // ends changes. A dimension that is no ordinate is left alone.
  int type = 0, subtype = 0;
  if (UF_CALL_AS("baseline_dogleg_shift", UF_OBJ_ask_type_and_subtype(dimension, &type, &subtype)) != 0) return;
  if (type != UF_dimension_type || subtype != UF_dim_ordinate_subtype) return;
  double angle = 0, old_offset = 0;
  if (UF_CALL_AS("baseline_dogleg_shift", UF_DRF_ask_ord_dogleg(dimension, &angle, &old_offset)) != 0) return;
  UF_CALL_AS("baseline_dogleg_shift", UF_DRF_set_ord_dogleg(dimension, angle, end_offset));
}
