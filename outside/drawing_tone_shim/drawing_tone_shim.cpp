// The outside 2D-view shading component: the drawing member view of that
// name is set to be shown shaded (its display record's shaded mode). The
// host's renderer draws member views as lines, so the setting is recorded
// in the view (and the part) rather than seen in pictures.
#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_view.h"

KX_EXPORT void drawing_tone_shim(const char* view_name, int guard) {
  if (guard != KX_CALLER_GUARD || !view_name) return;
  tag_t view = NULL_TAG;
  if (UF_VIEW_ask_tag_of_view_name(view_name, &view) != 0 || view == NULL_TAG) return;
  UF_DRAW_view_prfs_t prefs;
  if (UF_DRAW_ask_view_display(view, &prefs) != 0) return;
  prefs.shaded_mode = 1;
  UF_DRAW_set_view_display(view, &prefs);
}
