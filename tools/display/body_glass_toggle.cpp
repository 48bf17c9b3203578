/* Switches the translucency of picked solids: when the first is opaque all
   get the configured translucency, otherwise all become opaque.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, the texts are
   read once). Reads D:\kx_conf\lang\body_glass_toggle.txt and the key
   body_glass_toggle: of D:\kx_conf\config.def. Writes no file. */
#define UF_CALL_SOURCE "body_glass_toggle"

#include "display.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_glass_toggle.txt"
#define CONFIG FRAME_CONF_DIR "\\config.def"

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

static void toggle_translucency(tag_t *solids, int count) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int configured = 0;
  if (!MY_read_config_int_in("body_glass_toggle:", &configured, CONFIG, 0, 100, 50)) return;
  int first = 0;
  UF_CALL(UF_OBJ_ask_translucency(solids[0], &first));
  int target = first < 1 ? configured : 0;
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_set_translucency(solids[i], target));
}

static void run(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, MY_lang_block_text(&s_block, 0))) return;
  if (count > 0) toggle_translucency(solids, count);
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
