/* The engraving command run: the user picks electrodes, they are sorted by
   layer and the engraving dialog of the kind opens. The command entries of
   every deliverable that engraves call it. */
#include <stdlib.h>
#include <string.h>

#include "engrave_module.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

/* A pick of solid bodies without clamps and base blocks; 1 when confirmed
   (the array is host memory, NULL when every pick was dropped), 0 too when
   a clamp or block mark could not be looked up (reported): the clamp would
   be engraved as an electrode. */
static int pick_engrave_electrodes(int kind, tag_t **out, int *count) {
  *out = NULL;
  *count = 0;
  tag_t *picked = NULL;
  int n = 0;
  if (!MY_select_solids(&picked, &n, "请选择要刻字的铜公.")) return 0;
  const char *source = engrave_call_source(kind);
  int kept = 0;
  for (int i = 0; i < n; i++) {
    int found = 0;
    if (UF_CALL_AS(source, UF_ATTR_find_attribute(picked[i], UF_ATTR_string, "IS_CLAMP", &found)) != 0 ||
        (!found && UF_CALL_AS(source, UF_ATTR_find_attribute(picked[i], UF_ATTR_string, "IS_ELEC_BOT_BLOCK",
                                                             &found)) != 0)) {
      UF_free(picked);
      return 0;
    }
    if (found) continue;
    picked[kept++] = picked[i];
  }
  if (kept == 0) {
    UF_free(picked);
    return 1;
  }
  *out = picked;
  *count = kept;
  return 1;
}

void run_engrave_command(int kind, const engrave_edition *edition) {
  engrave_reset_run(kind, edition);
  int status = UF_initialize();
  if (status != 0 || !engrave_read_entry_texts(kind)) {
    UF_terminate();
    show_fail_status(status);
    engrave_reset_run(kind, NULL);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL_AS(engrave_call_source(kind), UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t *electrodes = NULL;
  int count = 0;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(engrave_entry_text(kind, 1));
  } else if (restrict_nx_versio() && pick_engrave_electrodes(kind, &electrodes, &count)) {
    int named = 1;
    for (int i = 0; i < count && named; i++) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      const int read = MY_read_object_name_at(engrave_call_source(kind), __LINE__, electrodes[i], name);
      if (read < 0) named = 0;   // reported: not an electrode without a name
      if (read == 0) {
        UF_DISP_set_highlight(electrodes[i], 1);
        MY_show_message(engrave_entry_text(kind, 3));
        named = 0;
      }
    }
    if (named) {
      engrave_sort_by_layer(kind, electrodes, count);
      engrave_set_list(kind, electrodes, count);
      if (engrave_open_dialog(kind) == UF_UI_DIALOG_CANCEL) MY_show_message(engrave_entry_text(kind, 4));
    }
  }
  engrave_reset_run(kind, NULL);
  UF_free(electrodes);
  status = UF_terminate();
  show_fail_status(status);
}

