/* Blanks every visible clamp solid and bottom block of the displayed part;
   a failure takes the part back to where it was (all or nothing).

   Entry points: ufusr, ufusr_ask_unload (1, the frame's). */
#define UF_CALL_SOURCE "fixture_conceal"

#include "clamptools.h"
#include "my_func.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_undo.h"

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&bodies, &count) || count == 0) {
    if (bodies != NULL) UF_free(bodies);
    return;
  }
  // a failed pass goes back to the mark: without it nothing is blanked
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) {
    UF_free(bodies);
    return;
  }
  int failed = 0;
  for (int i = 0; i < count && !failed; ++i) {
    int is_clamp = 0, is_block = 0;
    failed = !clamp_ask_markers(bodies[i], &is_clamp, &is_block);
    if (!failed && (is_clamp || is_block)) failed = UF_CALL(UF_OBJ_set_blank_status(bodies[i], UF_OBJ_BLANKED)) != 0;
  }
  if (failed) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  UF_free(bodies);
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
