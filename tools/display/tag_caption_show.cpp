/* Shows the names of picked solids as temporary text above them.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, the texts are
   read once). Reads D:\kx_conf\lang\tag_caption_show.txt. Writes no file. */
#define UF_CALL_SOURCE "tag_caption_show"

#include "display.h"
#include "trim_split.h"
#include "my_func.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\tag_caption_show.txt"

static const char *const kKeys[] = {"ufusr_01:", "sel_fun_01:"};
static char s_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 2, s_texts, 0};

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(MY_lang_block_text(&s_block, 0))) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *solids = NULL;
  int count = 0;
  if (!select_solids_by_class(&solids, &count, MY_lang_block_text(&s_block, 1))) return;
  if (count > 0) MY_disp_solid_name_temp_text(solids, count);
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
