/* Name clearing: the names of the picked electrodes are deleted after one
   question.

   Entry points: ufusr, ufusr_ask_unload (3: the library stays loaded, and
   with it the catalogue texts read on the first run).
   Reads: D:\kx_conf\lang\spark_title_clear.txt. Writes no file. */
#define UF_CALL_SOURCE "spark_title_clear"

#include <stdio.h>

#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\spark_title_clear.txt"
#define TEXT_COUNT 3

/* ufusr_01: .. ufusr_03:, read once per load. */
static int s_texts_loaded = 0;
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];

static int read_texts_once(void) {
  if (s_texts_loaded) return 1;
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], CATALOGUE)) return 0;
  }
  s_texts_loaded = 1;
  return 1;
}

/* Deletes the names of the picked bodies once the question is answered YES. */
static void clear_names(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_title_clear", &mark));
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, s_texts[1])) return;
  if (ask_warning_two_buttons(s_texts[2], "YES", "NO")) {
    for (int i = 0; i < count; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE];
      /* a name that cannot be read (reported) may still be there: cleared too */
      if (ask_object_name(solids[i], name) != 0) UF_CALL(UF_OBJ_delete_name(solids[i]));
    }
  }
  if (solids != NULL) UF_free(solids);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  if (read_texts_once()) {
    if (UF_PART_ask_display_part() == NULL_TAG)
      MY_show_message(s_texts[0]);
    else if (restrict_nx_versio())
      clear_names();
  }
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 3; }
