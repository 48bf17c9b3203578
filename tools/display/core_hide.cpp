/* Blanks the mould inserts and parts among the solids shown on the workn   layer and the selectable layers.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "core_hide"

#include "display.h"
#include "my_func.h"
#include "uf.h"

static void run(void) {
  if (!restrict_nx_versio()) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  display_blank_inserts_and_parts(solids, count, 1);
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
