/* A test-only command that builds the naming scene into the work part:
     layer 5: three blocks 10 x 20 x 30, the second named OLD5;
     layer 3: a block named E-09;
     layer 6: a block 20 x 10 x 30 and a clamp (text attribute IS_CLAMP);
     layer 7: nothing;
     layer 8: blocks named B-07-X1 and B-07-X2;
     layer 9: a blanked block;
     categories ALL (layers 1 to 256) and L5old (layer 5).
   The work layer is 1. */
#include <stdio.h>
#include <string.h>

#include "fixture_blocks.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"

static tag_t block_at(double x, double y, double z, double dx, double dy, double dz, int layer, const char *name) {
  tag_t body = fixture_block_at(x, y, z, dx, dy, dz, name);
  UF_OBJ_set_layer(body, layer);
  return body;
}

static void category(const char *name, int first, int last) {
  UF_LAYER_category_info_t info;
  memset(&info, 0, sizeof info);
  snprintf(info.name, sizeof info.name, "%s", name);
  for (int layer = first; layer <= last; ++layer) info.layer_mask[layer - 1] = TRUE;
  tag_t tag = NULL_TAG;
  UF_LAYER_create_category(&info, &tag);
}

KX_EXPORT void ufusr(char *, int *, int) {
  UF_initialize();
  for (int i = 0; i < 3; ++i) block_at(40.0 * i, 0, 0, 10, 20, 30, 5, i == 1 ? "OLD5" : NULL);
  block_at(0, 100, 0, 10, 10, 10, 3, "E-09");
  block_at(0, 200, 0, 20, 10, 30, 6, NULL);
  tag_t clamp = block_at(40, 200, 0, 5, 5, 5, 6, NULL);
  set_obj_string_att(clamp, "IS_CLAMP", "1");
  block_at(0, 300, 0, 10, 10, 10, 8, "B-07-X1");
  block_at(40, 300, 0, 10, 10, 10, 8, "B-07-X2");
  tag_t hidden = block_at(0, 400, 0, 10, 10, 10, 9, NULL);
  UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED);
  category("ALL", 1, 256);
  category("L5old", 5, 5);
  UF_LAYER_set_status(1, UF_LAYER_WORK_LAYER);
  UF_terminate();
}
