/* Makes the previous layer the work layer and hides the old one.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, so the texts are
   read once). Reads D:\kx_conf\lang\level_step_down.txt. Writes no file. */
#define UF_CALL_SOURCE "level_step_down"

#include "display.h"
#include "my_func.h"

#define CATALOGUE FRAME_LANG_DIR "\\level_step_down.txt"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:"};
static char s_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 2, s_texts, 0};

static void run(void) { display_layer_step_command(&s_block, -1); }

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
