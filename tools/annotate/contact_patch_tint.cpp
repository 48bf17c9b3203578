/* Finds the faces that electrodes share with mould inserts (an electrode
   face lying on an insert face) and marks them: colours the electrode
   faces, optionally the insert faces, copies the electrode faces as sheets
   to a layer, and carries the colour to the twin features of the same
   electrode. The solids come from layers or from picks; each run is one
   undo step, and the dialog stays open for the next.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\contact_patch_tint.txt; reads and writes
   D:\kx_conf\temp\contact_patch_tint_check.dat (the dialog's values). */
#define UF_CALL_SOURCE "contact_patch_tint"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "annotate.h"
#include "contact_patch_tint_dlg_kx_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "sheet_library.h"
#include "tint_shared_faces.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\contact_patch_tint.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\contact_patch_tint_check.dat"
#define BANNER "电极与模仁共面著色 - 按层或选择实体计算"

/* The remembered dialog values, as stored: 312 bytes. */
typedef struct shared_face_tint_state {
  char insert_layers[256]; /* STR_2 */
  int elec_first;          /* INT_2 */
  int elec_last;           /* INT_3 */
  int tint_inserts;        /* TOGGLE_10 */
  int tint_elecs;          /* TOGGLE_13 */
  int insert_colour;       /* CTOL_12 */
  int elec_colour;         /* CTOL_14 */
  int copy_faces;          /* TOGGLE_17 */
  int copy_layer;          /* INT_18 */
  int copy_colour;         /* CTOL_20 */
  int tint_twins;          /* TOGGLE_16 */
  double tolerance;        /* REAL_11: shown, never used */
  double copy_offset;      /* REAL_21 */
} shared_face_tint_state;
static_assert(offsetof(shared_face_tint_state, elec_first) == 256 &&
                  offsetof(shared_face_tint_state, tint_twins) == 292 &&
                  offsetof(shared_face_tint_state, tolerance) == 296 &&
                  offsetof(shared_face_tint_state, copy_offset) == 304 && sizeof(shared_face_tint_state) == 312,
              "312-byte record");

#define T shared_face_tint_state
/* item | record, member | range | fallback | flags. The layers are checked
   by the runs, not here. */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(CONTACT_PATCH_TINT_STR_2, T, insert_layers, 0),
    MY_INT_FIELD(CONTACT_PATCH_TINT_INT_2, T, elec_first, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(CONTACT_PATCH_TINT_INT_3, T, elec_last, -1e9, 1e9, 1, 0),
    MY_REAL_FIELD(CONTACT_PATCH_TINT_REAL_11, T, tolerance, 0.0, 1e6, 0.02, 0),
    MY_TOGGLE_FIELD(CONTACT_PATCH_TINT_TOGGLE_10, T, tint_inserts, 0, 0),
    MY_TOGGLE_FIELD(CONTACT_PATCH_TINT_TOGGLE_13, T, tint_elecs, 1, 0),
    MY_INT_FIELD(CONTACT_PATCH_TINT_CTOL_12, T, insert_colour, 0, 255, 106, 0),
    MY_INT_FIELD(CONTACT_PATCH_TINT_CTOL_14, T, elec_colour, 0, 255, 106, 0),
    MY_TOGGLE_FIELD(CONTACT_PATCH_TINT_TOGGLE_16, T, tint_twins, 1, 0),
    MY_TOGGLE_FIELD(CONTACT_PATCH_TINT_TOGGLE_17, T, copy_faces, 0, 0),
    MY_INT_FIELD(CONTACT_PATCH_TINT_INT_18, T, copy_layer, -1e9, 1e9, 251, 0),
    /* a stored colour out of range comes back as 6, not as the first
       start's 161 */
    MY_INT_FIELD(CONTACT_PATCH_TINT_CTOL_20, T, copy_colour, 0, 255, 6, 0),
    MY_REAL_FIELD(CONTACT_PATCH_TINT_REAL_21, T, copy_offset, -1e6, 1e6, 0.02, 0),
};
#undef T
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
static shared_face_tint_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

/* ---- the runs ---- */

static void tint_settings_of(const shared_face_tint_state *st, tint_settings *s) {
  s->tint_inserts = st->tint_inserts;
  s->insert_colour = st->insert_colour;
  s->tint_elecs = st->tint_elecs;
  s->elec_colour = st->elec_colour;
  s->tint_twins = st->tint_twins;
  s->copy_faces = st->copy_faces;
  s->copy_layer = st->copy_layer;
  s->copy_colour = st->copy_colour;
  s->copy_offset = st->copy_offset;
}

/* 1 when the run went through (a refused copy layer or twins that could
   not be read give 0, taken back to the run's mark: no end notice for a run
   that did nothing). */
static int run_tint(const tag_t *inserts, int insert_count, const tag_t *elecs, int elec_count) {
  tint_settings s;
  tint_settings_of(&s_state, &s);
  // a run that stops goes back to this mark: without it no run
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark)) return 0;
  if (tint_shared_faces(&s, inserts, insert_count, elecs, elec_count)) return 1;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  return 0;
}

static int say(const char *key) {
  MY_show_catalogue_text(key, CATALOGUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The layer list and the electrode range, each refused with its text. 1
   when they pass. */
static int layers_pass(const int layers[SHEET_LAYER_LIST_MAX]) {
  if (layers[0] == 0) return say("with_layer_begin_calc_c_01:"), 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i)
    if (layers[i] < 1 || layers[i] > 256) return say("with_layer_begin_calc_c_02:"), 0;
  int first = s_state.elec_first, last = s_state.elec_last;
  if (first < 1 || first > 256) return say("with_layer_begin_calc_c_03:"), 0;
  if (last < 1 || last > 256) return say("with_layer_begin_calc_c_04:"), 0;
  if (last < first) return say("with_layer_begin_calc_c_05:"), 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && layers[i] != 0; ++i)
    if (layers[i] >= first && layers[i] <= last) return say("with_layer_begin_calc_c_06:"), 0;
  return 1;
}

static int run_by_layer_ranges(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  if (!MY_dlg_record_from_dialog(dialog_id, dialog->record)) return UF_UI_CB_CONTINUE_DIALOG;
  int layers[SHEET_LAYER_LIST_MAX];
  if (!divide_mr_layer_data_char(s_state.insert_layers, layers)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!layers_pass(layers)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *inserts = NULL, *elecs = NULL;
  int insert_count = 0, elec_count = 0;
  if (!get_mr_layer_soli(layers, &inserts, &insert_count)) return UF_UI_CB_CONTINUE_DIALOG;
  if (insert_count == 0) return say("with_layer_begin_calc_c_07:");
  if (!get_elec_layer_soli(s_state.elec_first, s_state.elec_last, &elecs, &elec_count)) {
    UF_free(inserts);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (elec_count == 0) {
    UF_free(inserts);
    return say("with_layer_begin_calc_c_08:");
  }
  int ran = run_tint(inserts, insert_count, elecs, elec_count);
  UF_free(inserts);
  UF_free(elecs);
  return ran ? say("with_layer_begin_calc_c_09:") : UF_UI_CB_CONTINUE_DIALOG;
}

static int run_by_picked_solids(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char insert_prompt[FRAME_TEXT_BUFSIZE], elec_prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_solid_c_01:", insert_prompt, CATALOGUE) ||
      !read_lang_text("sel_solid_c_02:", elec_prompt, CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  if (!MY_dlg_record_from_dialog(dialog_id, dialog->record)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *inserts = NULL, *elecs = NULL;
  int insert_count = 0, elec_count = 0;
  if (!MY_select_solids(&inserts, &insert_count, insert_prompt) || insert_count == 0) {
    if (inserts != NULL) UF_free(inserts);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (!MY_select_solids(&elecs, &elec_count, elec_prompt) || elec_count == 0) {
    if (elecs != NULL) UF_free(elecs);
    UF_free(inserts);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  run_tint(inserts, insert_count, elecs, elec_count);
  UF_free(inserts);
  UF_free(elecs);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

/* toggle | the items it makes editable */
static const struct {
  const char *toggle;
  const char *items[3];
} kDependants[] = {
    {CONTACT_PATCH_TINT_TOGGLE_10, {CONTACT_PATCH_TINT_CTOL_12, NULL, NULL}},
    {CONTACT_PATCH_TINT_TOGGLE_13, {CONTACT_PATCH_TINT_CTOL_14, NULL, NULL}},
    {CONTACT_PATCH_TINT_TOGGLE_17, {CONTACT_PATCH_TINT_INT_18, CONTACT_PATCH_TINT_CTOL_20, CONTACT_PATCH_TINT_REAL_21}},
};

static void follow_toggle(int dialog_id, const char *toggle) {
  for (size_t i = 0; i < sizeof kDependants / sizeof kDependants[0]; ++i) {
    if (strcmp(kDependants[i].toggle, toggle) != 0) continue;
    int on = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, toggle);
    for (int k = 0; k < 3 && kDependants[i].items[k] != NULL; ++k)
      MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, kDependants[i].items[k], on);
  }
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  follow_toggle(dialog_id, data->item_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void tint_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  strcpy(s_state.insert_layers, "240");
  s_state.elec_first = 1;
  s_state.elec_last = 1;
  s_state.tolerance = 0.02;
  s_state.insert_colour = 106;
  s_state.tint_elecs = 1;
  s_state.elec_colour = 106;
  s_state.tint_twins = 1;
  s_state.copy_layer = 251;
  s_state.copy_colour = 161;
  s_state.copy_offset = 0.02;
}

static int open_tint_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, CONTACT_PATCH_TINT_REAL_11, 0);
  for (size_t i = 0; i < sizeof kDependants / sizeof kDependants[0]; ++i) follow_toggle(dialog_id, kDependants[i].toggle);
  UF_CALL(UF_UI_set_prompt(BANNER));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CONTACT_PATCH_TINT_ACTION_6, UF_STYLER_ACTIVATE_CB, run_by_layer_ranges},
    {CONTACT_PATCH_TINT_ACTION_8, UF_STYLER_ACTIVATE_CB, run_by_picked_solids},
    {CONTACT_PATCH_TINT_TOGGLE_10, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {CONTACT_PATCH_TINT_TOGGLE_13, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {CONTACT_PATCH_TINT_TOGGLE_17, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
};

static void run_contact_patch_tint(void) {
  /* the runs work on the displayed part: without one there is nothing to
     tint, and the picks and layer walks would fail one by one */
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_catalogue_text("ufusr_07:", CATALOGUE);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, CONTACT_PATCH_TINT_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = tint_defaults;
  dialog.open = open_tint_dialog;
  dialog.apply = keep_open;
  dialog.back = keep_open;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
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
  run_contact_patch_tint();
  show_fail_status(UF_terminate());
}
