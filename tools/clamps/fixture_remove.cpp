/* Deletes picked clamps and bottom blocks; the second menu item also takes
   the clamp data off the picked electrodes (their clamp id stays). The menu
   comes back after each pass; Back or Cancel end the command. A pass that
   fails is taken back whole.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\fixture_remove.txt. */
#define UF_CALL_SOURCE "fixture_remove"

#include "clamptools.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\fixture_remove.txt"

/* Menu items are cut to this many bytes. */
#define REMOVE_MENU_ITEM_MAX 38

enum { T_ITEM_1, T_ITEM_2, T_TITLE, T_PROMPT, T_COUNT };
static const char *const kKeys[T_COUNT] = {"ufus_01:", "ufus_02:", "ufus_03:", "fixture_remov_01:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

/* One deletion pass; with_electrode_data also clears the electrodes. */
static void fixture_remov(int with_electrode_data) {
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_solids(&picked, &count, s_texts[T_PROMPT])) return;
  // a failed pass goes back to the mark: without it nothing is deleted
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    if (picked != NULL) UF_free(picked);
    return;
  }
  int failed = 0;
  for (int i = 0; i < count && !failed; ++i) {
    int is_clamp = 0, is_block = 0;
    failed = !clamp_ask_markers(picked[i], &is_clamp, &is_block);
    if (failed) break;
    if (is_clamp || is_block)
      failed = UF_CALL(UF_OBJ_delete_object(picked[i])) != 0;
    else if (with_electrode_data && !clamp_remove_electrode_data(picked[i])) {
      MY_show_catalogue_text("fixture_remov_02:", CATALOGUE);
      failed = 1;
    }
  }
  if (failed) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  if (picked != NULL) UF_free(picked);
}

static void run_command(void) {
  if (!restrict_nx_versio() || !MY_lang_block_read(&s_block)) return;
  char items[2][REMOVE_MENU_ITEM_MAX + 1];
  MY_copy_text(items[0], sizeof items[0], s_texts[T_ITEM_1]);
  MY_copy_text(items[1], sizeof items[1], s_texts[T_ITEM_2]);
  const char *const texts[2] = {items[0], items[1]};
  for (int chosen = 1; MY_action_menu_next(s_texts[T_TITLE], texts, 2, &chosen);) fixture_remov(chosen == 2);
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
  run_command();
  UF_terminate();
}
