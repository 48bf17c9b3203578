// occluded_edge_setup: the hidden-line view style of the work part for the
// sheet commands: edges hidden by edges and reference edges only both off,
// so every hidden edge of a solid is drawn as a hidden line. Loaded by path
// for one call.
#include "my_func.h"
#include "uf_drf.h"
#include "uf_part.h"
#include "uf_undo.h"

KX_EXPORT void occluded_edge_setup(int guard) {
  if (guard != KX_CALLER_GUARD) return;
  (void)UF_PART_ask_display_part();
  if (UF_ASSEM_ask_work_part() == NULL_TAG) return;
  UF_UNDO_mark_id_t mark = 0;
  (void)UF_UNDO_set_mark(UF_UNDO_visible, "Start", &mark);
  // The rest of the style is kept as it is; a refused setting is dropped, as
  // the sheet commands go on without it.
  UF_DRF_view_style_defaults_t style;
  if (UF_DRF_ask_view_style_defaults(&style) != 0) return;
  style.edges_hidden_by_edges = false;
  style.reference_edges_only = false;
  (void)UF_DRF_set_view_style_defaults(&style);
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
