/* Switches the host's display of object names on or off.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded).
   Reads and writes no file. */
#define UF_CALL_SOURCE "tag_caption_toggle"

#include "display.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_undo.h"

static void run(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int status = UF_DISP_NAME_DISPLAY_OFF;
  if (UF_CALL(UF_DISP_ask_name_display_status(&status)) != 0) return;
  UF_CALL(UF_DISP_set_name_display_status(status == UF_DISP_NAME_DISPLAY_OFF ? UF_DISP_NAME_DISPLAY_ON
                                                                             : UF_DISP_NAME_DISPLAY_OFF));
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
