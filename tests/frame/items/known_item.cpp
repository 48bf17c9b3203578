// Compiles: the item exists in the face box dialog file.
#include <cstring>

#include "surface_bound_block_dlg_kx_items.h"

int main() { return std::strcmp(SURFACE_BOUND_BLOCK_REAL_1, "REAL_1") == 0 ? 0 : 1; }
