/* Shows the distances along X, Y and Z between two points.

   Entry points: ufusr, ufusr_ask_unload (3: stays loaded, the texts are
   read once). Reads D:\kx_conf\lang\span_between_spots.txt. Writes no
   file; changes nothing in the part. */
#define UF_CALL_SOURCE "span_between_spots"

#include <stdio.h>

#include "display.h"
#include "my_func.h"
#include "uf.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\span_between_spots.txt"

static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:",
                                    "ufusr_05:", "ufusr_06:", "ufusr_07:"};
static char s_texts[7][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 7, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!display_part_or_say(text(0))) return;
  if (!restrict_nx_versio()) return;
  int mode = 0;
  double first[3] = {0.0, 0.0, 0.0}, second[3];
  if (uc1616(text(1), &mode, 0, first) != UF_UI_POINT_GIVEN) return;
  /* The second point is proposed at the first, by the same method. */
  for (int k = 0; k < 3; ++k) second[k] = first[k];
  if (uc1616(text(2), &mode, 0, second) != UF_UI_POINT_GIVEN) return;
  char d[3][32], message[1024];
  for (int k = 0; k < 3; ++k) MY_format_decimals(MY_double_abs(first[k] - second[k]), 3, d[k]);
  snprintf(message, sizeof message, "%s\nX%s %s\nY%s %s\nZ%s %s", text(3), text(4), d[0], text(5), d[1], text(6),
           d[2]);
  uc1601(message, 1);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
