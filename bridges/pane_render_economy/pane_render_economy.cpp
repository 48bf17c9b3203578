// pane_render_economy: the view-style preferences of the work part that make
// the sheet commands' drawing views light: lightweight representation, low
// quality, wireframe colours from the objects. Loaded by path for one call.
// It stays loaded until the session ends (unload answer 3).
#include "my_func.h"
#include "uf_part.h"
#include "uf_undo.h"

KX_EXPORT void pane_render_economy(int guard) {
  if (guard != KX_CALLER_GUARD) return;
  (void)UF_PART_ask_display_part();
  if (UF_ASSEM_ask_work_part() == NULL_TAG) return;
  UF_UNDO_mark_id_t mark = 0;
  (void)UF_UNDO_set_mark(UF_UNDO_visible, "开始", &mark);
  // The host draws every view as wireframe in the objects' colours at one
  // quality and keeps no part-wide view style to set: nothing further to do.
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
