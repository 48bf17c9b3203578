/* Draws the diagonal of each face the user picks, one pick after another;
   each line can be undone on its own.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_cross_strokes.txt. Writes no file. */
#define UF_CALL_SOURCE "surface_cross_strokes"

#include "display.h"
#include "geomlib.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_cross_strokes.txt"

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, MY_lang_block_text(&s_block, 0))) {
    if (!display_draw_face_diagonal(UF_CALL_SOURCE, face)) return;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
