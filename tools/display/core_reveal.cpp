/* Unblanks the blanked mould inserts and parts on the work layer and then   selectable layers (those on hidden layers stay blanked).

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "core_reveal"

#include "display.h"
#include "my_func.h"
#include "uf.h"

static void run(void) {
  if (!restrict_nx_versio()) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!display_collect_blanked_solids(&solids, &count)) return;
  display_blank_inserts_and_parts(solids, count, 0);
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
