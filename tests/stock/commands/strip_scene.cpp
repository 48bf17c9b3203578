/* A test-only command for the strip blank list: six electrode blocks of
   22 x 22 x 12 on layer 1, named E1 to E6, in two rows of three along X
   (40 apart, from x 0), the rows 60 apart in Y (from y 0), on z 0. The
   electrodes carry no counts, so the list's count comes from config.def. */
#include <stdio.h>

#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"

extern "C" KX_EXPORT void ufusr(char *, int *, int) {
  if (UF_initialize() != 0) return;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      double corner[3] = {40.0 * col, 60.0 * row, 0};
      char *sizes[3] = {(char *)"22", (char *)"22", (char *)"12"};
      tag_t feature = NULL_TAG, body = NULL_TAG;
      if (UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature) != 0) continue;
      UF_MODL_ask_feat_body(feature, &body);
      char name[8];
      snprintf(name, sizeof name, "E%d", 3 * row + col + 1);
      UF_OBJ_set_name(body, name);
    }
  UF_terminate();
}
