/* Turn the bodies shown on the screen into plain bodies without feature
   history: every body of the displayed part that is not blanked and lies on
   a layer of status work or selectable. One undo mark covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\full_history_strip.txt. Writes no file. */
#define UF_CALL_SOURCE "visible_history_strip"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\full_history_strip.txt"

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (MY_lang_block_read(&s_block)) {
    if (UF_PART_ask_display_part() == NULL_TAG) uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    else if (restrict_nx_versio()) strip_history_of_bodies(1);
  }
  show_fail_status(UF_terminate());
}
