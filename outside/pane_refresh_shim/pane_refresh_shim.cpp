// The outside view refresh component: brings the given drawing views up to
// date with the model, each on its own drawing. A view the host will not
// update has its slot cleared: the component has no result of its own, and
// its caller counts the cleared slots as views left out of date.
#include "my_func.h"
#include "uf_draw.h"

KX_EXPORT void pane_refresh_shim(tag_t *views, int view_count, int guard) {
  if (guard != KX_CALLER_GUARD || !views || view_count < 1) return;
  for (int i = 0; i < view_count; ++i)
    if (views[i] != NULL_TAG && UF_DRAW_update_one_view(NULL_TAG, views[i]) != 0) views[i] = NULL_TAG;
}
