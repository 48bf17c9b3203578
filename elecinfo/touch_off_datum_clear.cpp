/* Touch-off datum clearing: the datums (s_x, s_y, s_z) of the picked
   electrodes are deleted after one question.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\touch_off_datum_clear.txt. Writes no file. */
#define UF_CALL_SOURCE "touch_off_datum_clear"

#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\touch_off_datum_clear.txt"

/* ufusr_01: no part, 02: prompt, 03: question, 04: nothing cleared */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:"};
enum { TEXT_NO_PART, TEXT_PROMPT, TEXT_QUESTION, TEXT_NOTHING, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_lang = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* One question at the first picked electrode with a datum; yes deletes the
   datum of every picked electrode that has one. 0 when a removal failed (it
   is reported): the caller takes the part back to before the command, since
   half a datum would still read as one. */
static int clear_datums(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, s_texts[TEXT_PROMPT])) return 1;
  int cleared = 0, asked = 0, yes = 0, removed = 1;
  for (int i = 0; i < count; ++i) {
    double x = 0;
    if (!read_obj_real_att(solids[i], "s_x", &x)) continue;
    if (!asked) {
      asked = 1;
      yes = MY_ask_yes_back_no(s_texts[TEXT_QUESTION]);
    }
    if (!yes) break;
    removed = delete_obj_real_att(solids[i], "s_x") && delete_obj_real_att(solids[i], "s_y") &&
              delete_obj_real_att(solids[i], "s_z");
    if (!removed) break;
    ++cleared;
  }
  if (removed && cleared == 0) MY_show_message(s_texts[TEXT_NOTHING]);
  if (solids != NULL) UF_free(solids);
  return removed;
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
  if (restrict_nx_versio() && MY_lang_block_read(&s_lang)) {
    if (UF_PART_ask_display_part() == NULL_TAG) {
      MY_show_message(s_texts[TEXT_NO_PART]);
    } else {
      // a clearing half done is taken back: without the mark none starts
      UF_UNDO_mark_id_t mark = 0;
      if (MY_set_take_back_mark(UF_UNDO_visible, "touch_off_datum_clear", &mark) && !clear_datums())
        UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    }
  }
  show_fail_status(UF_terminate());
}
