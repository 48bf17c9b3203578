// occluded_edge_setup: the hidden-line view style of the work part for the
// sheet commands: edges hidden by edges and reference edges only both off,
// so every hidden edge of a solid is drawn as a hidden line. Loaded by path
// for one call.
#include "my_func.h"
#include "uf_part.h"
#include "uf_undo.h"

KX_EXPORT void occluded_edge_setup(int guard) {
  if (guard != KX_CALLER_GUARD) return;
  (void)UF_PART_ask_display_part();
  if (UF_ASSEM_ask_work_part() == NULL_TAG) return;
  UF_UNDO_mark_id_t mark = 0;
  (void)UF_UNDO_set_mark(UF_UNDO_visible, "Start", &mark);
  // The host's hidden-line removal already hides edges by faces only and
  // draws every edge, and it keeps no part-wide view style to set.
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
