/* auto_sinker_wizard: the automatic electrode. The user picks cavity faces
   of an insert (one face grows into the cavity's chain of faces), a block
   is built round them with a margin (the blank), and Apply cuts the blank
   to the cavity's shape with a sheet sewn from copies of the faces,
   extended across its rim; the insert can also be subtracted from the
   blank, and faces offset or trimmed. The dialog stays open for any number
   of electrodes; each finished blank stays in the part.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: lang\auto_sinker_wizard.txt, config.def (colours),
   temp\auto_sinker_wizard.dat (80 bytes); loads the bridges
   surface_peel_copy and sheet_grow_shim. */
#define UF_CALL_SOURCE "auto_sinker_wizard"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "auto_sinker_wizard.h"
#include "auto_sinker_wizard_dlg_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define I(id) AUTO_SINKER_WIZARD_##id
#define ASW_STATE_FILE "D:\\kx_conf\\temp\\auto_sinker_wizard.dat"
#define ASW_CONFIG "D:\\kx_conf\\config.def"

static_assert(sizeof(asw_state) == 80, "auto_sinker_wizard.dat is 80 bytes");
static_assert(offsetof(asw_state, reserved) == 52, "reserved at 52");
static_assert(offsetof(asw_state, margin) == 56, "REAL_0 at 56");
static_assert(offsetof(asw_state, offset) == 72, "REAL_15 at 72");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_TOGGLE_FIELD(I(TOGGLE_4), asw_state, smart_chain, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_6), asw_state, ok_applies, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_5), asw_state, apply_each_pick, 0, 0),
    MY_INT_FIELD(I(SCALE_INT_13), asw_state, box_translucency, 0, 100, 70, 0),
    MY_INT_FIELD(I(SCALE_INT_36), asw_state, cut_translucency, 0, 100, 0, 0),
    MY_INT_FIELD(I(CTOL_9), asw_state, box_colour, 1, 216, 78, 0),
    MY_INT_FIELD(I(CTOL_11), asw_state, cut_colour, 1, 216, 106, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_8), asw_state, edge_box, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_9), asw_state, reverse_side, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), asw_state, auto_recovery, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_7), asw_state, axis_cut_back, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_27), asw_state, pick_first, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), asw_state, along_wcs, 0, 0),
    MY_INT_FIELD(NULL, asw_state, reserved, -2147483647.0, 2147483647.0, 0, 0),
    MY_REAL_FIELD(I(REAL_0), asw_state, margin, -1.0e6, 1.0e6, 1.0, 0),
    MY_REAL_FIELD(I(REAL_2), asw_state, extend, -1.0e6, 1.0e6, 5.0, 0),
    MY_REAL_FIELD(I(REAL_15), asw_state, offset, -1.0e6, 1.0e6, -2.0, 0),
};

/* The run's record of the dialog, bound to its state. */
static MY_dlg_record state_record_of(asw_run *run) {
  MY_dlg_record rec = {UF_CALL_SOURCE, kStateFields, (int)(sizeof kStateFields / sizeof kStateFields[0]),
                       &run->state, sizeof run->state, 0};
  return rec;
}

/* The run a dialog step belongs to (the dialog's user data). */
static asw_run *asw_of(const MY_dialog *dialog) { return (asw_run *)dialog->user; }

/* ---- shared helpers ---- */

int asw_text(const char *key, char *text) {
  text[0] = '\0';
  return read_lang_text(key, text, ASW_CATALOGUE);
}

int asw_text_once(const char *key, char *text) {
  if (text[0] != '\0') return 1;
  return asw_text(key, text);
}

void asw_message(const char *key) {
  char text[ASW_TEXT_BUFSIZE];
  if (asw_text(key, text)) uc1601(text, 1);
}

void asw_faces_take(asw_faces *list, tag_t *faces, int count) {
  if (list->faces != NULL) UF_free(list->faces);
  list->faces = count > 0 ? faces : NULL;
  list->count = count > 0 ? count : 0;
  if (count <= 0 && faces != NULL) UF_free(faces);
}

void free_sel_lists(asw_run *run) {
  asw_faces_take(&run->picked, NULL, 0);
  asw_faces_take(&run->sizing, NULL, 0);
  asw_faces_take(&run->recovery, NULL, 0);
  asw_faces_take(&run->offset, NULL, 0);
  while (run->planes != NULL) {
    asw_plane *next = run->planes->next;
    free(run->planes);
    run->planes = next;
  }
}

void asw_start_new_electrode(asw_run *run) {
  free_sel_lists(run);
  run->blank = NULL_TAG;
  run->box_done = 0;
  run->single_trim_ask = 0;
}

void asw_blank_blank(asw_run *run, int blank) {
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  if (run->blank != NULL_TAG) UF_CALL(UF_OBJ_set_blank_status(g_asw.blank, blank ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED));
}

int asw_opt_int(int dialog_id, int from_record, const char *item, int record_value) {
  return from_record ? record_value : MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item);
}

double asw_opt_real(int dialog_id, int from_record, const char *item, double record_value) {
  return from_record ? record_value : MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, item);
}

/* ---- state record ---- */

/* A colour of config.def, or the fallback when the key is missing or the
   value is no colour of lo..hi. Colour items hold the palette's 1..216, so a
   colour beyond it is never set on one (the reset's wider 0..255 would
   leave the item as it was after a refused set); a value refused here is
   said with the file, key, value, range and the colour used instead, since
   a block coloured otherwise than configured must not pass unexplained. */
static int config_colour(const char *key, int lo, int hi, int fallback) {
  int colour = fallback;
  if (!MY_read_config_code(key, &colour, ASW_CONFIG, lo, hi, fallback)) return fallback;
  return colour;
}

static void state_defaults(asw_state *s) {
  memset(s, 0, sizeof *s);
  s->smart_chain = 1;
  s->ok_applies = 1;
  s->box_translucency = 70;
  s->box_colour = config_colour("surface_bound_block_color:", 1, 216, 78);
  s->cut_colour = config_colour("face_box_elec_body_inter_color:", 1, 216, 106);
  s->margin = 1.0;
  s->extend = 5.0;
  s->offset = -2.0;
}

/* The record from its file, or the defaults for a missing or short file;
   out-of-range values take their row's fallback. */
static void read_dialog_state(asw_run *run, MY_dlg_record *rec) {
  if (!MY_dlg_record_read_file(ASW_STATE_FILE, rec)) state_defaults(&run->state);
}

/* ---- dialog steps ---- */

/* The buttons' icons, before the record is shown. */
static int dialog_prepare_s(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  /* button | icon */
  static const char *const kIcons[][2] = {
      {I(ACTION_17), "offset_positive.bmp"},         {I(ACTION_18), "offset_negative.bmp"},
      {I(ACTION_13), "single_face_extend_trim.bmp"}, {I(ACTION_16), "solid_subtract.bmp"},
      {I(ACTION_21), "set_merge_face_boundary.bmp"}, {I(ACTION_15), "clear_sel_face.bmp"},
      {I(ACTION_14), "reset_dlg_value.bmp"},         {I(ACTION_5), "start_sel_face.bmp"},
      {I(ACTION_6), "apple.bmp"},
  };
  for (const auto &icon : kIcons) MY_dlg_set_button_icon(UF_CALL_SOURCE, dialog_id, icon[0], icon[1]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The record is read before the dialog (the first pick may use it) and
   saved here, when the dialog goes. */
static int dialog_close_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  MY_dlg_record_save(dialog_id, dialog->record, ASW_STATE_FILE, "wirte file err!");
  UF_CALL(UF_DISP_refresh());
  free_sel_lists(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_key_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_6))) with_face_trim_bo(run, dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  with_face_trim_bo(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int cancel_s(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int rebuild_blank_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  make_face_box_by_wcs_cb(run, dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int nothing_s(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int sel_solid_face_offset_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  sel_solid_face_offset(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int solid_face_again_pos_offset_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  solid_face_again_offset(run, dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int solid_face_again_neg_offset_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  solid_face_again_offset(run, dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sel_create_box_face_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  sel_create_box_face(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sel_single_recovery_face_s(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  sel_single_recovery_face(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int single_face_extend_trim_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  single_face_extend_trim(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int subtract_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  subtract_blank(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int set_merge_face_boundary_s(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  set_merge_face_boundary(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int clear_sel_face_s(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  clear_sel_face(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_14: the items back to their defaults; TOGGLE_11, TOGGLE_27,
   REAL_15 and SCALE_INT_36 keep what they hold. */
static int reset_dlg_value_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  asw_state *s = &run->state;
  s->smart_chain = 1;
  s->ok_applies = 1;
  s->apply_each_pick = 0;
  s->edge_box = 0;
  s->reverse_side = 0;
  s->auto_recovery = 0;
  s->axis_cut_back = 0;
  s->margin = 1.0;
  s->extend = 5.0;
  s->box_translucency = 70;
  s->box_colour = config_colour("surface_bound_block_color:", 1, 216, 78);
  s->cut_colour = config_colour("face_box_elec_body_inter_color:", 1, 216, 106);
  const struct {
    const char *item;
    int value;
  } ints[] = {{I(TOGGLE_4), 1}, {I(TOGGLE_6), 1},  {I(TOGGLE_5), 0},  {I(TOGGLE_8), 0},
              {I(TOGGLE_9), 0}, {I(TOGGLE_10), 0}, {I(TOGGLE_7), 0},  {I(SCALE_INT_13), 70},
              {I(CTOL_9), s->box_colour}, {I(CTOL_11), s->cut_colour}};
  for (const auto &row : ints) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, row.item, row.value);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_0), 1.0);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_2), 5.0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_5: pick faces; with TOGGLE_5 each confirmed pick is cut at once
   and the next pick follows until one is cancelled. */
static int start_sel_face_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  int each = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_5));
  int recover = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_10));
  UF_CALL(UF_DISP_refresh());
  for (;;) {
    if (!sel_fac(run, dialog_id, 0)) break;
    if (recover) auto_find_recovery_fac(run);
    if (!each) break;
    with_face_trim_bo(run, dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int face_box_translucency_s(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  asw_run *run = asw_of(dialog);
  const asw_run &g_asw = *run; /* the name the failure report quotes */
  if (run->blank != NULL_TAG)
    UF_CALL(UF_OBJ_set_translucency(g_asw.blank, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(SCALE_INT_13))));
  UF_CALL(UF_DISP_refresh());
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(REAL_0), UF_STYLER_ACTIVATE_CB, rebuild_blank_s},
    {I(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, rebuild_blank_s},
    {I(TOGGLE_9), UF_STYLER_VALUE_CHANGED_CB, nothing_s},
    {I(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, rebuild_blank_s},
    {I(ACTION_12), UF_STYLER_ACTIVATE_CB, sel_solid_face_offset_s},
    {I(ACTION_17), UF_STYLER_ACTIVATE_CB, solid_face_again_pos_offset_s},
    {I(ACTION_18), UF_STYLER_ACTIVATE_CB, solid_face_again_neg_offset_s},
    {I(ACTION_10), UF_STYLER_ACTIVATE_CB, sel_create_box_face_s},
    {I(ACTION_11), UF_STYLER_ACTIVATE_CB, sel_single_recovery_face_s},
    {I(ACTION_13), UF_STYLER_ACTIVATE_CB, single_face_extend_trim_s},
    {I(ACTION_16), UF_STYLER_ACTIVATE_CB, subtract_s},
    {I(ACTION_21), UF_STYLER_ACTIVATE_CB, set_merge_face_boundary_s},
    {I(ACTION_15), UF_STYLER_ACTIVATE_CB, clear_sel_face_s},
    {I(ACTION_14), UF_STYLER_ACTIVATE_CB, reset_dlg_value_s},
    {I(ACTION_5), UF_STYLER_ACTIVATE_CB, start_sel_face_s},
    {I(ACTION_6), UF_STYLER_ACTIVATE_CB, apply_s},
    {I(SCALE_INT_13), UF_STYLER_DRAG_CB, face_box_translucency_s},
};

/* The dialog: OK cuts (with TOGGLE_6) and closes, Apply cuts, Cancel
   closes; the record goes to its file when the dialog closes. */
static int run_wizard_dialog(asw_run *run, MY_dlg_record *rec) {
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = AUTO_SINKER_WIZARD_DIALOG;
  dialog.record = rec;
  dialog.user = run;
  dialog.prepare = dialog_prepare_s;
  dialog.ok = ok_key_s;
  dialog.apply = apply_s;
  dialog.cancel = cancel_s;
  dialog.close = dialog_close_s;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  return MY_dialog_run(&dialog);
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
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  double release = 0;
  MY_ask_nx_release_int(&release);
  if (release < 6) {
    asw_message("ufus_01:");
    UF_terminate();
    return;
  }
  MY_check_apple_ug_ve();
  /* One run's picks, blank and planes: nothing of an earlier run reaches it. */
  asw_run one_run;
  memset(&one_run, 0, sizeof one_run);
  asw_run *run = &one_run;
  MY_dlg_record rec = state_record_of(run);
  read_dialog_state(run, &rec);
  if (run->state.pick_first && sel_fac(run, 0, 1) && run->state.auto_recovery) auto_find_recovery_fac(run);
  code = run_wizard_dialog(run, &rec);
  if (code != 0) {
    char message[133] = "";
    UF_get_fail_message(code, message);
    printf("%s\n", message);
  }
  free_sel_lists(run);
  show_fail_status(UF_terminate());
}
