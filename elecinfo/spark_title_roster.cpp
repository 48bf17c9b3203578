/* The electrode names of a range of layers, layer by layer, in the listing
   window.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\spark_title_roster.txt,
   D:\kx_conf\temp\spark_title_roster.dat. Writes the state file when the
   dialog closes. */
#define UF_CALL_SOURCE "spark_title_roster"

#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_title_roster_dlg_items.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\spark_title_roster.txt"
#define TEXT_COUNT 14

/* The dialog-state record, 8 bytes as stored. */
typedef struct roster_state {
  int from_layer;
  int to_layer;
} roster_state;
static_assert(sizeof(roster_state) == 8, "the stored record is 8 bytes");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_INT_FIELD(SPARK_TITLE_ROSTER_INT_0, roster_state, from_layer, -100000, 100000, 1, 0),
    MY_INT_FIELD(SPARK_TITLE_ROSTER_INT_1, roster_state, to_layer, -100000, 100000, 1, 0),
};
static roster_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, 2, &s_state, sizeof s_state, 0};

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("spark_title_roster", 0, path); }

/* Shows the catalogue text when it can be read (no box otherwise). */
static void show_quietly(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, CATALOGUE)) MY_show_message(text);
}

/* 0 after the text of the first problem of the range. */
static int range_acceptable(int first, int last) {
  if (first <= 0) return show_quietly("ok_cb_01:"), 0;
  if (first >= 256) return show_quietly("ok_cb_02:"), 0;
  if (last <= 0) return show_quietly("ok_cb_03:"), 0;
  if (last >= 256) return show_quietly("ok_cb_04:"), 0;
  if (last < first) return show_quietly("ok_cb_05:"), 0;
  return 1;
}

/* Writes the heading and every electrode of the range with its name. */
static void list_layer_electrode_names(int first, int last) {
  char texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, texts[i], CATALOGUE)) return;
  }
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(texts[0]);
    return;
  }
  UF_CALL(UF_UI_open_listing_window());
  char line[4 * FRAME_TEXT_BUFSIZE];
  snprintf(line, sizeof line, "\n%s %d %s %d %s\n", texts[7], first, texts[8], last, texts[9]);
  MY_write_listing_window(line);
  snprintf(line, sizeof line, "\n     %s\n", texts[10]);
  MY_write_listing_window(line);
  int listed = 0;
  for (int layer = first; layer <= last; ++layer) {
    int on_layer = 0;
    tag_t object = NULL_TAG;
    for (;;) {
      if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) break;
      if (!is_listed_electrode(SOURCE, object)) continue;
      char name[UF_OBJ_NAME_BUFSIZE];
      const int named = ask_object_name(object, name);
      if (named < 0) return;   /* reported: the roster stops rather than list the body as unnamed */
      if (named == 0) snprintf(name, sizeof name, "无");
      if (on_layer++ == 0)
        snprintf(line, sizeof line, "\t%d\t\t\t%s\n", layer, name);
      else
        snprintf(line, sizeof line, "\t\t\t\t%s\n", name);
      MY_write_listing_window(line);
      ++listed;
    }
  }
  if (listed == 0) {
    snprintf(line, sizeof line, "\n%s", texts[13]);
    MY_write_listing_window(line);
  }
}

/* OK and Apply, on the record the runner read from the dialog: 1 when the
   range was listed. */
static int roster_step(void) {
  if (!range_acceptable(s_state.from_layer, s_state.to_layer)) return 0;
  list_layer_electrode_names(s_state.from_layer, s_state.to_layer);
  return 1;
}

/* ---- dialog steps ---- */

static void roster_defaults(MY_dialog *) { s_state.from_layer = s_state.to_layer = 1; }

static int roster_ok_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return roster_step() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int roster_apply_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  roster_step();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The range is remembered when the dialog closes; OK and Apply list only
   what they could read. */
static void run_roster_dialog(void) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  elecinfo_remembered_dialog_init(&dialog, SOURCE, SPARK_TITLE_ROSTER_DIALOG, &s_record, path);
  dialog.defaults = roster_defaults;
  dialog.ok = roster_ok_step;
  dialog.apply = roster_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.flags = MY_DIALOG_OK_NEEDS_RECORD;
  MY_dialog_run(&dialog);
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
  if (restrict_nx_versio()) {
    if (UF_PART_ask_display_part() == NULL_TAG)
      MY_show_catalogue_text("ufusr_01:", CATALOGUE);
    else
      run_roster_dialog();
  }
  show_fail_status(UF_terminate());
}
