/* The planner's part name helper. */
#ifndef KX_PLAN_PART_NAME_H
#define KX_PLAN_PART_NAME_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* The name of a part path: after its last backslash, up to its last point.
   A path without a point shows "MY_divide_part_name, err part path!" and
   gives an empty name. */
void MY_divide_part_name(const char *path, char *name, size_t size);

KX_END_C

#endif
