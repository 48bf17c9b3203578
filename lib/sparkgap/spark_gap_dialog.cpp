/* The spark-gap dialog spark_gap_count_editor_dlg_kx.dlg: its entry, its
   item steps, the sensitivity toggles, the remark presets, the editors
   of the option files and the layer steps.
   A pick in the dialog (axis faces, blank size) writes to the electrodes at
   once; an undo mark set at the opening and after every Apply lets Cancel
   take those writes back, so that Cancel leaves the electrodes as the last
   Apply (or the opening) left them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kx_win.h"
#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_rules.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "dialog_runner.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"

spark_module_state *spark_state_of(const MY_dialog *dialog) { return (spark_module_state *)dialog->user; }

void spark_show_catalogue(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  if (read_lang_text(key, text, SPARK_CATALOGUE)) MY_show_message(text);
}

int spark_read_catalogue(const char *key, char *text) { return read_lang_text(key, text, SPARK_CATALOGUE); }

/* ---- sensitivity toggles ---- */

/* toggle, the items it makes sensitive */
static const struct {
  const char *toggle;
  const char *items[3];
} sensitivity_family[] = {
    {SPARK_ITEM(TOGGLE_3), {SPARK_ITEM(REAL_2), SPARK_ITEM(INT_4), NULL}},   {SPARK_ITEM(TOGGLE_7), {SPARK_ITEM(REAL_4), SPARK_ITEM(INT_6), NULL}},
    {SPARK_ITEM(TOGGLE_13), {SPARK_ITEM(REAL_3), SPARK_ITEM(INT_5), NULL}},  {SPARK_ITEM(TOGGLE_9), {SPARK_ITEM(STR_10), NULL, NULL}},
    {SPARK_ITEM(TOGGLE_11), {SPARK_ITEM(STR_12), NULL, NULL}},     {SPARK_ITEM(TOGGLE_63), {SPARK_ITEM(REAL_64), SPARK_ITEM(REAL_65), NULL}},
};

static int follow_toggle(int dialog_id, int row) {
  int on = dlg_ask_int(dialog_id, sensitivity_family[row].toggle);
  for (const char *item : sensitivity_family[row].items)
    if (item) dlg_set_sensitive(dialog_id, item, on);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_require_rough_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 0); }
int on_require_middle_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 1); }
int on_require_finish_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 2); }
int on_add_inlay_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 3); }
int toggle_enables_string_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 4); }
int on_plus_minus_tol_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) { return follow_toggle(d, 5); }

/* The two colour toggles exclude each other; TOGGLE_79 goes with either. */
int on_count_colour_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int by_count = dlg_ask_int(d, SPARK_ITEM(TOGGLE_62));
  dlg_set_sensitive(d, SPARK_ITEM(CTOL_64), by_count);
  dlg_set_sensitive(d, SPARK_ITEM(CTOL_66), by_count);
  if (by_count && dlg_ask_int(d, SPARK_ITEM(TOGGLE_68))) {
    dlg_set_int(d, SPARK_ITEM(TOGGLE_68), 0);
    on_material_colour_toggle(d, NULL, NULL);
  }
  dlg_set_sensitive(d, SPARK_ITEM(TOGGLE_79), dlg_ask_int(d, SPARK_ITEM(TOGGLE_62)) || dlg_ask_int(d, SPARK_ITEM(TOGGLE_68)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_material_colour_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int by_material = dlg_ask_int(d, SPARK_ITEM(TOGGLE_68));
  dlg_set_sensitive(d, SPARK_ITEM(CTOL_70), by_material);
  dlg_set_sensitive(d, SPARK_ITEM(CTOL_72), by_material);
  if (by_material && dlg_ask_int(d, SPARK_ITEM(TOGGLE_62))) {
    dlg_set_int(d, SPARK_ITEM(TOGGLE_62), 0);
    on_count_colour_toggle(d, NULL, NULL);
  }
  dlg_set_sensitive(d, SPARK_ITEM(TOGGLE_79), dlg_ask_int(d, SPARK_ITEM(TOGGLE_62)) || dlg_ask_int(d, SPARK_ITEM(TOGGLE_68)));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- remark presets ---- */

int on_remark_option_pick(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char entry[SPARK_TEXT_SIZE], remark[SPARK_REMARK_SIZE], joined[SPARK_REMARK_SIZE];
  if (dlg_ask_option_text(d, SPARK_ITEM(OPTION_18), entry, sizeof entry) == 0) {
    dlg_set_text(d, SPARK_ITEM(STR_13), "");
  } else {
    dlg_ask_text(d, SPARK_ITEM(STR_13), remark, sizeof remark);
    remark_join(remark, entry, joined, sizeof joined);
    if (strcmp(joined, remark) != 0) dlg_set_text(d, SPARK_ITEM(STR_13), joined);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_again_mach_option(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* ---- editors of the option files ---- */

static void open_in_editor(const char *path) {
  char quoted[MAX_PATH + 3];
  snprintf(quoted, sizeof quoted, "\"%s\"", path);
  ShellExecuteA(NULL, "open", "D:\\kx_conf\\exe\\notepad.exe", quoted, NULL, SW_SHOWNORMAL);
}

static int edit_spark_default_def(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  open_in_editor("D:\\kx_conf\\other_def\\spark_default.def");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int open_def_file_in_editor(int d, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  static const char *const files[3] = {"D:\\kx_conf\\other_def\\material_lib.def",
                                       "D:\\kx_conf\\other_def\\remark_add_item.def",
                                       "D:\\kx_conf\\other_def\\technology_type.def"};
  int button = cb ? cb->value.integer : dlg_ask_int(d, SPARK_ITEM(BLO_100));
  if (button >= 0 && button < 3) open_in_editor(files[button]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- layer steps and a new pick ---- */

static void replace_selection(spark_selection *sel, tag_t *solids, int count) {
  if (sel->owned) UF_free(sel->solid_p);
  sel->solid_p = solids;
  sel->solid_count = solids ? count : 0;
  sel->owned = 1;
}

/* The displayed electrode solids of the work layer, without mould inserts;
   1, or 0 after the catalogue message when memory runs out, or when the
   work layer or an insert marker cannot be read (reported). */
int get_work_layer_disp_ele(tag_t **out, int *count) {
  *out = NULL;
  *count = 0;
  int layer = 1;
  // Layer 1 in place of a work layer not read would fill the dialog with
  // another layer's electrodes, whose gaps OK would then overwrite.
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0) return 0;
  tag_t obj = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &obj) == 0 && obj != NULL_TAG) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_OBJ_ask_type_and_subtype(obj, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype)
      continue;
    if (UF_MODL_ask_body_type(obj, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) continue;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_display_properties(obj, &props) != 0 || props.blank_status == UF_OBJ_BLANKED) continue;
    const int insert = MY_obj_att_found(obj, UF_ATTR_string, "IS_MR");
    if (insert < 0) {
      UF_free(*out);
      *out = NULL;
      *count = 0;
      return 0;
    }
    if (insert) continue;
    int err = 0;
    tag_t *grown = (tag_t *)UF_reallocate_memory(*out, (unsigned)((*count + 1) * sizeof(tag_t)), &err);
    if (grown == NULL || err != 0) {
      spark_show_catalogue("get_work_layer_disp_ele_01:");
      UF_free(*out);
      *out = NULL;
      *count = 0;
      return 0;
    }
    grown[(*count)++] = obj;
    *out = grown;
  }
  return 1;
}

/* The blank size measured before, from the first electrode carrying all
   three INPUT_KL_REAL_SIZE_*; 0 when a look-up or read failed (reported):
   a size of another electrode, or none, would be written in its place. */
static int read_measured_blank_size(spark_module_state *sm) {
  static const char *const titles[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH",
                                        "INPUT_KL_REAL_SIZE_HEIGHT"};
  const int failed_before = MY_attribute_call_failures();
  for (int i = 0; i < sm->selection.solid_count; i++) {
    double v[3] = {0, 0, 0};
    int carried = 0;
    for (int k = 0; k < 3; k++) carried += read_obj_real_att(sm->selection.solid_p[i], titles[k], &v[k]);
    if (MY_attribute_call_failures() != failed_before) return 0;
    if (carried == 3) {
      memcpy(sm->measured_blank_size, v, sizeof v);
      return 1;
    }
  }
  return 1;
}

/* A failed read of the measured size refuses OK and Apply as a failed
   measure does, until a measure replaces it. */
static void preset_measured_blank_size(spark_module_state *sm) {
  if (!read_measured_blank_size(sm)) sm->blank_unmeasured = 1;
}

static void step_layer(spark_module_state *sm, int dialog_id, int down) {
  int layer = 1;
  // A step from a layer not read would move to a layer the user never chose
  // (or refuse as if at the first layer): the dialog stays as it is.
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0) return;
  if (down && layer <= 1) {
    spark_show_catalogue("SPACE_NUMBER_prev_layer_c_01:");
    return;
  }
  if (!down && layer > 254) {
    spark_show_catalogue("SPACE_NUMBER_prev_layer_c_02:");
    return;
  }
  set_solid_list_highlight(&sm->selection, 0);
  int next = down ? layer - 1 : layer + 1;
  UF_CALL(UF_LAYER_set_status(next, UF_LAYER_WORK_LAYER));
  UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  replace_selection(&sm->selection, NULL, 0);
  tag_t *found = NULL;
  int count = 0;
  if (!get_work_layer_disp_ele(&found, &count)) {
    sm->fill_unread = 1;
    return;
  }
  replace_selection(&sm->selection, found, count);
  set_solid_list_highlight(&sm->selection, 1);
  init_spark_dialog(sm, dialog_id, 0);
}

static void pick_other_electrodes(spark_module_state *sm, int dialog_id) {
  set_solid_list_highlight(&sm->selection, 0);
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!spark_read_catalogue("SPACE_NUMBER_prev_layer_c_03:", prompt)) return;
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_solids(&picked, &count, prompt)) return;
  replace_selection(&sm->selection, picked, count);
  delete_blank_box_lines(&sm->blank);
  memset(&sm->axes, 0, sizeof sm->axes);
  clear_blank_state(&sm->blank);
  preset_measured_blank_size(sm);
  follow_blank_size(sm, dialog_id);
}

static int on_spark_layer_buttons(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  int button = cb ? cb->value.integer : dlg_ask_int(d, SPARK_ITEM(BLO_22));
  if (button == 0 || button == 1) step_layer(spark_state_of(dialog), d, button == 0);
  else if (button == 2) pick_other_electrodes(spark_state_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog lifecycle ---- */

static void set_undo_mark(spark_module_state *sm) {
  UF_UNDO_mark_id_t mark = 0;
  sm->have_undo_mark = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, "spark_gap_count_editor", &mark)) == 0;
  sm->undo_mark = mark;
}

static int on_spark_dialog_construct(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  spark_module_state *sm = spark_state_of(dialog);
  sm->just_opened = 1;
  sm->item_failures_at_open = MY_dlg_item_failures();
  init_spark_dialog(sm, d, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_spark_dialog_destroy(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  save_spark_dialog_state(spark_state_of(dialog), d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_spark_dialog_ok(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  int written = write_spark_attr_set(spark_state_of(dialog), d);
  return written ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int on_spark_dialog_apply(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  spark_module_state *sm = spark_state_of(dialog);
  if (write_spark_attr_set(sm, d)) set_undo_mark(sm);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Cancel takes back what the dialog's picks wrote since the opening or the
   last Apply; the preview lines go first, as they belong to no state. */
static int on_spark_dialog_cancel(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  spark_module_state &g_spark = *spark_state_of(dialog); /* the name the failure report quotes */
  delete_blank_box_lines(&g_spark.blank);
  if (g_spark.have_undo_mark) UF_CALL(UF_UNDO_undo_to_mark(g_spark.undo_mark, NULL));
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kSparkItems[] = {
    {SPARK_ITEM(OPTION_1), UF_STYLER_ACTIVATE_CB, apply_spark_preset},
    {SPARK_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, edit_spark_default_def},
    {SPARK_ITEM(RADIO_2), UF_STYLER_VALUE_CHANGED_CB, on_default_set_radio},
    {SPARK_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_require_rough_toggle},
    {SPARK_ITEM(TOGGLE_7), UF_STYLER_VALUE_CHANGED_CB, on_require_middle_toggle},
    {SPARK_ITEM(TOGGLE_13), UF_STYLER_VALUE_CHANGED_CB, on_require_finish_toggle},
    {SPARK_ITEM(TOGGLE_9), UF_STYLER_VALUE_CHANGED_CB, on_add_inlay_toggle},
    {SPARK_ITEM(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, toggle_enables_string_cb},
    {SPARK_ITEM(OPTION_14), UF_STYLER_ACTIVATE_CB, on_again_mach_option},
    {SPARK_ITEM(OPTION_18), UF_STYLER_ACTIVATE_CB, on_remark_option_pick},
    {SPARK_ITEM(BLO_22), UF_STYLER_ACTIVATE_CB, on_spark_layer_buttons},
    {SPARK_ITEM(TOGGLE_24), UF_STYLER_VALUE_CHANGED_CB, use_input_kl_size_c},
    {SPARK_ITEM(TOGGLE_36), UF_STYLER_VALUE_CHANGED_CB, kl_lwh_extra_add_cb},
    {SPARK_ITEM(REAL_38), UF_STYLER_ACTIVATE_CB, recompute_blank_size_cb},
    {SPARK_ITEM(REAL_39), UF_STYLER_ACTIVATE_CB, recompute_blank_size_cb},
    {SPARK_ITEM(REAL_40), UF_STYLER_ACTIVATE_CB, recompute_blank_size_cb},
    {SPARK_ITEM(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, recompute_blank_size_cb},
    {SPARK_ITEM(TOGGLE_44), UF_STYLER_VALUE_CHANGED_CB, recompute_blank_size_cb},
    {SPARK_ITEM(TOGGLE_45), UF_STYLER_VALUE_CHANGED_CB, recompute_blank_size_cb},
    {SPARK_ITEM(BLO_47), UF_STYLER_ACTIVATE_CB, set_zx_axis_c},
    {SPARK_ITEM(TOGGLE_63), UF_STYLER_VALUE_CHANGED_CB, on_plus_minus_tol_toggle},
    {SPARK_ITEM(TOGGLE_62), UF_STYLER_VALUE_CHANGED_CB, on_count_colour_toggle},
    {SPARK_ITEM(TOGGLE_68), UF_STYLER_VALUE_CHANGED_CB, on_material_colour_toggle},
    {SPARK_ITEM(ACTION_36), UF_STYLER_ACTIVATE_CB, on_edm_area_action},
    {SPARK_ITEM(BLO_100), UF_STYLER_ACTIVATE_CB, open_def_file_in_editor},
};

const spark_edition kWorkflowSparkEdition = {"空的", 0, 0, 0};

void run_spark_gap_module(tag_t *electrodes, int count) {
  run_spark_gap_module_as(electrodes, count, &kWorkflowSparkEdition);
}

/* The run's record, empty, on the heap (the material names make it large);
   NULL after the message when memory runs out. */
static spark_module_state *spark_run_new(void) {
  spark_module_state *sm = (spark_module_state *)calloc(1, sizeof *sm);
  if (sm != NULL) sm->keep = spark_dialog_keep_new();
  if (sm == NULL || sm->keep == NULL) {
    free(sm);
    spark_show_catalogue("get_work_layer_disp_ele_01:");
    return NULL;
  }
  return sm;
}

static void spark_run_free(spark_module_state *sm) {
  set_solid_list_highlight(&sm->selection, 0);
  if (sm->selection.owned) UF_free(sm->selection.solid_p);
  spark_dialog_keep_free(sm->keep);
  free(sm);
}

void run_spark_gap_module_as(tag_t *electrodes, int count, const spark_edition *edition) {
  spark_module_state *sm = spark_run_new();
  if (sm == NULL) return;
  sm->edition = edition;
  sm->selection.solid_count = electrodes ? count : 0;
  sm->selection.solid_p = electrodes;
  sm->selection.owned = 0;
  if (edition->preset_blank_from_attrs) preset_measured_blank_size(sm);
  if (edition->highlight_electrodes) set_solid_list_highlight(&sm->selection, 1);
  set_undo_mark(sm);
  /* The dialog's record is the module's (save_spark_dialog_state): the
     runner only brackets the steps. */
  MY_dialog dialog;
  MY_dialog_init(&dialog, SPARK_SOURCE, SPARK_DIALOG_FILE, NULL, NULL, NULL);
  dialog.open = on_spark_dialog_construct;
  dialog.apply = on_spark_dialog_apply;
  dialog.ok = on_spark_dialog_ok;
  dialog.cancel = on_spark_dialog_cancel;
  dialog.close = on_spark_dialog_destroy;
  dialog.items = kSparkItems;
  dialog.item_count = (int)(sizeof kSparkItems / sizeof kSparkItems[0]);
  dialog.user = sm;
  MY_dialog_run(&dialog);
  spark_run_free(sm);
}

/* ---- for other commands ---- */

void set_solid_list_highlight(const spark_selection *selection, int on) {
  for (int i = 0; i < selection->solid_count; i++) UF_DISP_set_highlight(selection->solid_p[i], on);
}
