// Must not compile: the face box dialog has no REAL_2 (its margin is REAL_1).
#include "surface_bound_block_dlg_kx_items.h"

const char *item = SURFACE_BOUND_BLOCK_REAL_2;
