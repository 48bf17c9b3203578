// pane_render_economy: the view-style preferences of the work part that make
// the sheet commands' drawing views light: lightweight representation, low
// quality, wireframe colours from the objects. Loaded by path for one call.
// It stays loaded until the session ends (unload answer 3).
#include "my_func.h"
#include "uf_drf.h"
#include "uf_part.h"
#include "uf_undo.h"

KX_EXPORT void pane_render_economy(int guard) {
  if (guard != KX_CALLER_GUARD) return;
  (void)UF_PART_ask_display_part();
  if (UF_ASSEM_ask_work_part() == NULL_TAG) return;
  UF_UNDO_mark_id_t mark = 0;
  (void)UF_UNDO_set_mark(UF_UNDO_visible, "开始", &mark);
  // The rest of the style is kept as it is; a refused setting is dropped, as
  // the sheet commands go on without it.
  UF_DRF_view_style_defaults_t style;
  if (UF_DRF_ask_view_style_defaults(&style) != 0) return;
  style.representation = UF_DRF_VIEW_REPRESENTATION_LIGHTWEIGHT;
  style.quality = UF_DRF_VIEW_QUALITY_MEDIUM;
  style.wireframe_color_source = UF_DRF_WIREFRAME_COLOR_FROM_BODY;
  (void)UF_DRF_set_view_style_defaults(&style);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
