// The outside sheet-growing component: extends a sheet across the given open
// edges by a distance, straight on along the faces' tangent planes, so that
// a sewn cavity sheet reaches through the block it is to cut. The call is
// written to the status line, which the transcript shows.
#include <cstdio>

#include "kx_geom.h"
#include "my_func.h"
#include "uf_defs.h"
#include "uf_ui.h"

// success is non-zero exactly when the sheet was extended across every edge.
KX_EXPORT void sheet_grow_shim(tag_t *edges, int count, double distance, int guard, int *success) {
  if (success == nullptr) return;
  *success = 0;
  if (guard != KX_CALLER_GUARD || edges == nullptr || count <= 0) return;
  char line[128];
  std::snprintf(line, sizeof line, "sheet_grow_shim: %d edges by %.3f", count, distance);
  UF_UI_set_status(line);
  tag_t feature = NULL_TAG;
  if (kx_modl_extend_sheet(count, edges, distance, &feature) == 0) *success = 1;
}
