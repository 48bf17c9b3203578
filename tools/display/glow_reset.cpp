/* Removes the highlighting of every point, curve, body and face of the
   displayed part.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded).
   Reads and writes no file. */
#define UF_CALL_SOURCE "glow_reset"

#include "display.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_part.h"

/* Object types that can show highlighting: points, lines, arcs, conics,
   splines, drafting lines, groups of curves, bodies and faces. */
static const int kHighlightTypes[] = {2, 3, 5, 6, 9, 16, 18, 70, 71};

static void run(void) {
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) return;
  tag_t object = NULL_TAG;
  while ((object = UF_OBJ_cycle_all(part, object)) != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) continue;
    for (size_t t = 0; t < sizeof kHighlightTypes / sizeof kHighlightTypes[0]; ++t)
      if (type == kHighlightTypes[t]) UF_CALL(UF_DISP_set_highlight(object, 0));
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
