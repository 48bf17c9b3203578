/* Opens the drawing sheet that precedes the shown one in name order (byte
   order, so SHEET10 comes between SHEET1 and SHEET2); the order does not
   wrap around.

   Entry points: ufusr, ufusr_ask_unload (3: unloaded when the host ends,
   so the catalogue texts are read once).
   Reads lang\backward_page_flip.txt. */
#define UF_CALL_SOURCE "backward_page_flip"

#include "my_func.h"
#include "page_flip.h"
#include "uf.h"

#define CATALOGUE FRAME_LANG_DIR "\\backward_page_flip.txt"

static char s_texts[PAGE_FLIP_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, page_flip_keys, PAGE_FLIP_TEXTS, s_texts, 0};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len)
{
  (void)param, (void)retcod, (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  page_flip_run(&s_block, UF_CALL_SOURCE, -1);
  UF_CALL(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
