/* A palette of eight colour pickers: one colour is current and every face
   picked in the dialog takes it at once. The dialog also steps the work
   layer, resets the palette, and blanks or shows a remembered set of
   solids.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\surface_tint_palette.txt; reads and writes
   D:\kx_conf\temp\surface_tint_palette.dat (the current colour and the
   pickers). */
#define UF_CALL_SOURCE "surface_tint_palette"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "display_limits.h"
#include "my_func.h"
#include "surface_tint_palette_dlg_kx_items.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\surface_tint_palette.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\surface_tint_palette.dat"
#define CUE_TEXT "请选择要著色的面 (KX 电极设计)"
#define PICKERS 8
#define DEFAULT_CURRENT 106

/* The remembered colours, as stored: 36 bytes. */
typedef struct tint_palette_state {
  int current;
  int pickers[PICKERS]; /* CTOL_2, CTOL_4, ... CTOL_16 */
} tint_palette_state;
static_assert(offsetof(tint_palette_state, pickers) == 4 && sizeof(tint_palette_state) == 36, "36-byte record");

static const tint_palette_state kDefaults = {DEFAULT_CURRENT, {106, 1, 211, 114, 181, 38, 186, 6}};

/* item | record, member | range | fallback | flags */
#define PICKER_FIELD(item, i) \
  {item, MY_FIELD_INT, offsetof(tint_palette_state, pickers) + (i) * sizeof(int), sizeof(int), 0, 255, 0, 0}
static const MY_dlg_field kFields[] = {
    {NULL, MY_FIELD_INT, offsetof(tint_palette_state, current), sizeof(int), 0, 255, DEFAULT_CURRENT, 0},
    PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_2, 0),  PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_4, 1),
    PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_6, 2),  PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_8, 3),
    PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_10, 4), PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_12, 5),
    PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_14, 6), PICKER_FIELD(SURFACE_TINT_PALETTE_CTOL_16, 7),
};
static tint_palette_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 9, &s_state, sizeof s_state, 0};

/* The picker items in order, and the buttons beside them. */
static const char *const kPickers[PICKERS] = {
    SURFACE_TINT_PALETTE_CTOL_2,  SURFACE_TINT_PALETTE_CTOL_4,  SURFACE_TINT_PALETTE_CTOL_6,
    SURFACE_TINT_PALETTE_CTOL_8,  SURFACE_TINT_PALETTE_CTOL_10, SURFACE_TINT_PALETTE_CTOL_12,
    SURFACE_TINT_PALETTE_CTOL_14, SURFACE_TINT_PALETTE_CTOL_16};

static const char *const kKeys[] = {"static_set_ino_01:", "static_set_ino_02:", "static_set_ino_03:",
                                    "static_set_ino_04:", "static_set_ino_05:", "last_layer_c_01:",
                                    "last_layer_c_02:",   "last_layer_c_03:"};
static char s_texts[8][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 8, s_texts, 0};

/* The solids buttons 3 and 4 blank and show; replaced by each pick. One run's, reset as it starts. */
typedef struct tint_palette_run {
  tag_t *solids;
  int solid_count;
} tint_palette_run;
static tint_palette_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

/* A colour number in a column of three: "%d", " %d" or "  %d". */
static void append_colour(char *line, size_t size, int colour) {
  size_t used = strlen(line);
  const char *pad = colour >= 100 ? "" : colour >= 10 ? " " : "  ";
  snprintf(line + used, size - used, "%s%s%d", used > 0 ? "  " : "", pad, colour);
}

/* The highest-numbered picker (1 to 8) holding the colour; 0 for none. */
static int picker_of_colour(const int pickers[PICKERS], int colour) {
  for (int i = PICKERS; i >= 1; --i)
    if (pickers[i - 1] == colour) return i;
  return 0;
}

/* The three lines of the information text; skipped while a text is missing. */
static void refresh_information(int dialog_id) {
  if (!MY_lang_block_read(&s_block)) return;
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  int pickers[PICKERS];
  for (int i = 0; i < PICKERS; ++i) pickers[i] = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kPickers[i]);
  char first[64] = "", second[64] = "", third[FRAME_TEXT_BUFSIZE * 3 + 64];
  for (int i = 0; i < 4; ++i) append_colour(first, sizeof first, pickers[i]);
  for (int i = 4; i < PICKERS; ++i) append_colour(second, sizeof second, pickers[i]);
  int v = picker_of_colour(pickers, s_state.current);
  if (v != 0)
    snprintf(third, sizeof third, "%s%d%s:%d, %s: %d", text(2), v, text(3), s_state.current, text(4), work);
  else
    snprintf(third, sizeof third, "%s: %d, %s: %d", text(0), s_state.current, text(1), work);
  char all[sizeof third + 160];
  snprintf(all, sizeof all, "%s\n%s\n%s", first, second, third);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, SURFACE_TINT_PALETTE_MTXT_0, all);
}

static int accept_face(tag_t, int[3], void *, UF_UI_selection_p_t) { return UF_UI_SEL_ACCEPT; }

/* Every face of the dialog's selection takes the current colour. */
static int colour_picked_faces(int, tag_p_t, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  int count = 0;
  tag_t *faces = NULL;
  if (UF_CALL(UF_UI_ask_sel_object_list(select, &count, &faces)) == 0) {
    for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_set_color(faces[i], s_state.current));
    if (faces != NULL) UF_free(faces);
  }
  UF_CALL(UF_UI_remove_all_from_sel_list(select, TRUE));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void release_solids(void) {
  if (s_run.solids != NULL) UF_free(s_run.solids);
  s_run.solids = NULL;
  s_run.solid_count = 0;
}

/* ---- dialog steps ---- */

static void tint_defaults(MY_dialog *) { s_state = kDefaults; }

/* After the record is in the dialog: the information, and the dialog's
   selection colouring each face as it is picked. */
static int open_tint_palette(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  refresh_information(dialog_id);
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = UF_STYLER_DIALOG_INDEX;
  v.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) == 0) {
    UF_UI_mask_t faces = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_CALL(UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces));
    UF_CALL(UF_UI_set_sel_procs(v.value.selection, accept_face, colour_picked_faces, NULL));
  }
  UF_CALL(UF_UI_set_prompt(CUE_TEXT));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Before the record is saved: the picked solids are let go. */
static int close_tint_palette(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  release_solids();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK leaves the palette open. */
static int stay_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
/* The picker of a button or picker item (0 to 7), -1 for another item. */
static int picker_index(const char *item) {
  static const char *const kButtons[PICKERS] = {
      SURFACE_TINT_PALETTE_ACTION_1, SURFACE_TINT_PALETTE_ACTION_3,  SURFACE_TINT_PALETTE_ACTION_5,
      SURFACE_TINT_PALETTE_ACTION_7, SURFACE_TINT_PALETTE_ACTION_9,  SURFACE_TINT_PALETTE_ACTION_11,
      SURFACE_TINT_PALETTE_ACTION_13, SURFACE_TINT_PALETTE_ACTION_15};
  for (int i = 0; i < PICKERS; ++i)
    if (strcmp(item, kButtons[i]) == 0 || strcmp(item, kPickers[i]) == 0) return i;
  return -1;
}

/* A picker's button or a changed picker: its colour becomes current. */
static int take_picker_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int i = picker_index(data->item_id);
  if (i >= 0) s_state.current = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, kPickers[i]);
  refresh_information(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void step_layer(int dialog_id, int step) {
  if (!MY_lang_block_read(&s_block)) return;
  if (display_step_work_layer(UF_CALL_SOURCE, step, 1, DISPLAY_LAST_USER_LAYER))
    refresh_information(dialog_id);
  else
    uc1601(text(step < 0 ? 5 : 6), 1);
}

static int buttons_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  switch (data->value.integer) {
    case 0:
    case 1:
      step_layer(dialog_id, data->value.integer == 0 ? -1 : 1);
      break;
    case 2:
      s_state = kDefaults;
      MY_dlg_record_to_dialog(dialog_id, &s_record);
      refresh_information(dialog_id);
      break;
    case 3:
    case 4:
      for (int i = 0; i < s_run.solid_count; ++i)
        UF_CALL(UF_OBJ_set_blank_status(s_run.solids[i],
                                        data->value.integer == 3 ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
      break;
    case 5: {
      if (!MY_lang_block_read(&s_block)) break;
      tag_t *picked = NULL;
      int count = 0;
      if (MY_select_solids(&picked, &count, text(7))) {
        release_solids();
        s_run.solids = picked;
        s_run.solid_count = count;
      }
      break;
    }
    default:
      break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SURFACE_TINT_PALETTE_ACTION_1, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_3, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_5, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_7, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_9, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_11, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_13, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_ACTION_15, UF_STYLER_ACTIVATE_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_2, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_4, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_6, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_8, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_10, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_12, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_14, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_CTOL_16, UF_STYLER_VALUE_CHANGED_CB, take_picker_cb},
    {SURFACE_TINT_PALETTE_BLO_17, UF_STYLER_ACTIVATE_CB, buttons_cb},
};

static void run(void) {
  run_reset();
  if (!restrict_nx_versio()) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SURFACE_TINT_PALETTE_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = tint_defaults;
  dialog.open = open_tint_palette;
  dialog.ok = stay_cb;
  dialog.close = close_tint_palette;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  int rc = MY_dialog_run(&dialog);
  if (rc != 0) printf("%s: the dialog could not be opened (%d)\n", UF_CALL_SOURCE, rc);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
