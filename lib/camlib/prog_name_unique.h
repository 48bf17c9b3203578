/* Program group names that no CAM object bears yet. */
#ifndef KX_CAMLIB_PROG_NAME_UNIQUE_H
#define KX_CAMLIB_PROG_NAME_UNIQUE_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

/* The base when no operation (type 100) or program or method group (121)
   bears it; else the base without its trailing number, with "_" (kept when
   it ends in one; none for a base of digits alone) and the first number past
   that trailing number (0 when none) that makes it free: E05 gives E_6. */
void make_unique_prog_name(const char *base, char *name, size_t size);

KX_END_C

#endif
