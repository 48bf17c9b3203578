/* Turn every body of the displayed part into a plain body without feature
   history, whatever its layer or blank status. One undo mark covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\full_history_strip.txt. Writes no file. */
#define UF_CALL_SOURCE "full_history_strip"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"

#define CATALOGUE FRAME_LANG_DIR "\\full_history_strip.txt"

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

static void run(void) { strip_history_command(&s_block, 0); }

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
