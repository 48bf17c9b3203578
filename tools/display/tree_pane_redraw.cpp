/* Refreshes the part navigator.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded).
   Reads and writes no file. */
#define UF_CALL_SOURCE "tree_pane_redraw"

#include "display.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"

static void run(void) { UF_CALL(UF_UI_ONT_refresh()); }

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
