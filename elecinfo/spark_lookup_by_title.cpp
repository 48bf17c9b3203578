/* Lookup by name: the user types a name; the electrodes that carry it are
   shown one after the other, each by making its layer the work layer.

   Entry point: ufusr. The library exports no unload answer of its own, so
   it stays loaded (the safe reading of a library that gives none).
   Reads: D:\kx_conf\lang\spark_lookup_by_title.txt. Writes no file. */
#define UF_CALL_SOURCE "spark_lookup_by_title"

#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_lookup_by_title_dlg_kx_items.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_view.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_lookup_by_title.txt"
#define TEXT_COUNT 7

/* What the dialog found: the dialog's client data. */
typedef struct found_bodies {
  tag_t bodies[ELECINFO_MAX_FOUND_BODIES];
  int count;
} found_bodies;

static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];

#define text_of(n) (s_texts[(n)-1])

static int read_texts(void) {
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], CATALOGUE)) return 0;
  }
  return 1;
}

/* OK: every solid body of the typed name, blanked or not, up to the limit. */
static int collect_bodies_by_name(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  found_bodies *found = (found_bodies *)dialog->user;
  char name[ELECINFO_RUN_NAME_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_LOOKUP_BY_TITLE_STR_0, name, sizeof name);
  tag_t object = NULL_TAG;
  while (found->count < ELECINFO_MAX_FOUND_BODIES) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) != 0 || object == NULL_TAG) break;
    if (is_solid_body(SOURCE, object)) found->bodies[found->count++] = object;
  }
  return UF_UI_CB_EXIT_DIALOG;
}

/* Makes the body's layer the work layer (the old one inactive), fits the
   view and shows the name. */
static void show_found_body(tag_t body) {
  int layer = object_layer(SOURCE, body);
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (layer > 0 && layer != work) {
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
    UF_CALL(UF_LAYER_set_status(work, UF_LAYER_INACTIVE_LAYER));
  }
  tag_t view = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view(&view));
  UF_CALL(UF_VIEW_fit_view(view, 1.0));
  disp_solid_name_temp_text(SOURCE, &body, 1, 1.0);
}

/* Steps through the found bodies, asking after each when there are several. */
static void step_through(const found_bodies *found) {
  if (found->count == 0) {
    MY_show_message(text_of(7));
    return;
  }
  for (int i = 0; i < found->count; ++i) {
    show_found_body(found->bodies[i]);
    if (found->count == 1) break;
    char question[6 * FRAME_TEXT_BUFSIZE + 64];
    snprintf(question, sizeof question, "%s %d %s %d %s\n%s %d %s", text_of(2), object_layer(SOURCE, found->bodies[i]),
             text_of(3), found->count, text_of(4), text_of(5), i + 1, text_of(6));
    if (!ask_warning_two_buttons(question, "YES", "NO")) break;
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  if (read_texts()) {
    if (UF_PART_ask_display_part() == NULL_TAG) {
      MY_show_message(text_of(1));
    } else if (restrict_nx_versio()) {
      found_bodies found;
      found.count = 0;
      MY_dialog dialog;
      elecinfo_dialog_init(&dialog, SOURCE, SPARK_LOOKUP_BY_TITLE_DIALOG);
      dialog.ok = collect_bodies_by_name;
      dialog.back = elecinfo_close_step;
      dialog.cancel = elecinfo_close_step;
      dialog.flags = MY_DIALOG_NO_APPLY;
      dialog.user = &found;
      if (MY_dialog_run(&dialog) == 0 && dialog.response == UF_UI_DIALOG_OK) step_through(&found);
    }
  }
  UF_CALL(UF_terminate());
}

/* The library gives no unload answer of its own: it stays loaded until the
   session ends, which this answer says to the runner. */
KX_EXPORT int ufusr_ask_unload(void) { return 3; }
