/* Changes the translucency of faces picked one after another in a dialog:
   switch between opaque and the chosen percentage, set the percentage, or
   make opaque. One undo mark, set before the dialog opens, covers the run.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_glass_slider.txt; reads and writes
   D:\kx_conf\temp\surface_glass_slider.dat (the dialog's values). */
#define UF_CALL_SOURCE "surface_glass_slider"

#include <stddef.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "my_func.h"
#include "surface_glass_slider_dlg_kx_items.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_glass_slider.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\surface_glass_slider.dat"

enum { MODE_TOGGLE = 0, MODE_SET_PERCENT = 1, MODE_OPAQUE = 2 };

/* The remembered dialog values, as stored: 8 bytes. */
typedef struct glass_slider_state {
  int mode;    /* RADIO_0 */
  int percent; /* SCALE_INT_1 */
} glass_slider_state;
static_assert(offsetof(glass_slider_state, percent) == 4 && sizeof(glass_slider_state) == 8, "8-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(SURFACE_GLASS_SLIDER_RADIO_0, glass_slider_state, mode, 0, 2, 0, 0),
    MY_INT_FIELD(SURFACE_GLASS_SLIDER_SCALE_INT_1, glass_slider_state, percent, 0, 100, 100, 0),
};
static glass_slider_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

/* The translucency a face of translucency now gets in the current mode. */
static int next_translucency(int now) {
  switch (s_state.mode) {
    case MODE_TOGGLE:
      return now != 0 ? 0 : s_state.percent;
    case MODE_SET_PERCENT:
      return s_state.percent;
    case MODE_OPAQUE:
      return 0;
    default:
      return now;
  }
}

static int accept_face(tag_t, int[3], void *, UF_UI_selection_p_t) { return UF_UI_SEL_ACCEPT; }

/* Every face of the dialog's selection changes; the selection empties. */
static int change_picked_faces(int, tag_p_t, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  int count = 0;
  tag_t *faces = NULL;
  if (UF_CALL(UF_UI_ask_sel_object_list(select, &count, &faces)) == 0) {
    for (int i = 0; i < count; ++i) {
      int now = 0;
      if (UF_CALL(UF_OBJ_ask_translucency(faces[i], &now)) != 0) continue;
      UF_CALL(UF_OBJ_set_translucency(faces[i], next_translucency(now)));
    }
    if (faces != NULL) UF_free(faces);
  }
  UF_CALL(UF_UI_remove_all_from_sel_list(select, TRUE));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

static void glass_defaults(MY_dialog *) {
  s_state.mode = MODE_TOGGLE;
  s_state.percent = 75;
}

/* The dialog's selection changes each face as it is picked. */
static int open_glass_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = UF_STYLER_DIALOG_INDEX;
  v.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) == 0) {
    UF_UI_mask_t faces = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_CALL(UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces));
    UF_CALL(UF_UI_set_sel_procs(v.value.selection, accept_face, change_picked_faces, NULL));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_glass_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int mode_changed(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  s_state.mode = data->value.integer;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int percent_changed(int, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  s_state.percent = data->value.integer;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SURFACE_GLASS_SLIDER_RADIO_0, UF_STYLER_VALUE_CHANGED_CB, mode_changed},
    {SURFACE_GLASS_SLIDER_SCALE_INT_1, UF_STYLER_VALUE_CHANGED_CB, percent_changed},
};

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SURFACE_GLASS_SLIDER_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = glass_defaults;
  dialog.open = open_glass_dialog;
  dialog.back = close_glass_dialog;
  dialog.cancel = close_glass_dialog;
  dialog.items = kItems;
  dialog.item_count = 2;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
