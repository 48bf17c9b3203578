/* Switches the display of the drawing views' borders on or off.

   Entry points: ufusr, ufusr_ask_unload (3: unloaded when the host ends,
   so the catalogue texts are read once).
   Reads lang\frame_outline_toggle.txt. */
#define UF_CALL_SOURCE "frame_outline_toggle"

#include "my_func.h"
#include "page_flip.h"
#include "uf.h"
#include "uf_draw.h"

#define CATALOGUE FRAME_LANG_DIR "\\frame_outline_toggle.txt"
#define TOGGLE_TEXTS 2

static char s_texts[TOGGLE_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, page_flip_keys, TOGGLE_TEXTS, s_texts, 0};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len)
{
  (void)param, (void)retcod, (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  /* Outside drafting and with the model shown the command has one text. */
  if (page_flip_checks(&s_block, UF_CALL_SOURCE, PAGE_FLIP_NOT_DRAFTING)) {
    logical shown = FALSE;
    if (UF_CALL(UF_DRAW_ask_border_display(&shown)) == 0) UF_CALL(UF_DRAW_set_border_display(!shown));
  }
  UF_CALL(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
