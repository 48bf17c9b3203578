/* Copies picked solids (electrodes) in place, with all their string,
   integer and real attributes, to a layer, and can keep a layer note: a
   layer category named after the first electrode. The old notes of the
   layer can be deleted first; a note is a category of that layer alone, so
   categories that the user keeps over several layers are never deleted.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\spark_level_duplicate.dat (the dialog's
   values). Its texts are fixed. */
#define UF_CALL_SOURCE "spark_level_duplicate"

#include <stddef.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "trim_split.h"
#include "display_limits.h"
#include "elecrecord.h"
#include "my_func.h"
#include "spark_level_duplicate_dlg_items.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\spark_level_duplicate.dat"
#define PICK_PROMPT "请选择要复制到层的实体(电极)"

/* The remembered dialog values, as stored: 12 bytes. */
typedef struct layer_copy_state {
  int copy_to_layer;         /* INT_1 */
  int layer_note;            /* TOGGLE_0: name a category after the first electrode */
  int delete_old_layer_note; /* TOGGLE_4 */
} layer_copy_state;
static_assert(offsetof(layer_copy_state, delete_old_layer_note) == 8 && sizeof(layer_copy_state) == 12,
              "12-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(SPARK_LEVEL_DUPLICATE_INT_1, layer_copy_state, copy_to_layer, -1e9, 1e9, 1, 0),
    MY_TOGGLE_FIELD(SPARK_LEVEL_DUPLICATE_TOGGLE_0, layer_copy_state, layer_note, 1, 0),
    MY_TOGGLE_FIELD(SPARK_LEVEL_DUPLICATE_TOGGLE_4, layer_copy_state, delete_old_layer_note, 1, 0),
};
static layer_copy_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 3, &s_state, sizeof s_state, 0};

/* The solids picked at the start or by the re-pick button. One run's, reset as it starts. */
typedef struct spark_level_duplicate_run {
  tag_t *solids;
  int count;
} spark_level_duplicate_run;
static spark_level_duplicate_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

static void release_selection(void) {
  if (s_run.solids != NULL) UF_free(s_run.solids);
  s_run.solids = NULL;
  s_run.count = 0;
}

/* 1 when the category is a note of that layer alone (and not "ALL"). */
static int is_note_of_layer_only(const UF_LAYER_category_info_t *info, int layer) {
  if (strcmp(info->name, "ALL") == 0 || info->name[0] == '\0') return 0;
  for (int i = 0; i < UF_LAYER_MAX_LAYER; ++i)
    if ((info->layer_mask[i] != 0) != (i == layer - 1)) return 0;
  return 1;
}

/* Deletes the old notes of the layer: categories that hold it alone. */
static void delete_old_layer_notes(int layer) {
  tag_t doomed[DISPLAY_MAX_CATEGORIES];
  int count = 0;
  tag_t part = UF_PART_ask_display_part();
  tag_t category = NULL_TAG;
  while ((category = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, category)) != NULL_TAG &&
         count < DISPLAY_MAX_CATEGORIES) {
    UF_LAYER_category_info_t info;
    if (UF_CALL(UF_LAYER_ask_category_info(category, &info)) != 0) continue;
    if (is_note_of_layer_only(&info, layer)) doomed[count++] = category;
  }
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_delete_object(doomed[i]));
}

/* Copies the selection to the layer; 0 when a copy failed (the run stops).
   A copy that did not get all its source's attributes, or stays on the
   source's layer, is taken back (the failure is reported): it would be an
   electrode with part of its data, or a second electrode on top of the
   first. */
static int copy_selection_to_layer(int layer, int layer_note) {
  int note_made = 0;
  for (int i = 0; i < s_run.count; ++i) {
    tag_t source = s_run.solids[i];
    int old_layer = display_object_layer(UF_CALL_SOURCE, source);
    tag_t copy = NULL_TAG;
    double nowhere[3] = {0.0, 0.0, 0.0};
    UF_UNDO_mark_id_t before_copy = 0;
    if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &before_copy)) != 0 || before_copy == 0) return 0;
    if (!elec_pw_tran_more_solid(&source, &copy, nowhere, 1, 2) || copy == NULL_TAG) return 0;
    if (!display_copy_attributes(UF_CALL_SOURCE, source, copy) || UF_CALL(UF_OBJ_set_layer(copy, layer)) != 0) {
      UF_CALL(UF_UNDO_undo_to_mark(before_copy, NULL));
      return 0;
    }
    char name[31];
    if (layer_note && !note_made && old_layer != layer) {
      int solid = display_solid_body_state(copy);
      int named = solid > 0 ? display_read_object_name(source, name) : 0;
      /* After a check that failed (reported) no later electrode names the
         note: it is the first electrode's or none. */
      if (solid < 0 || named < 0) note_made = 1;
      else if (named > 0) {
        display_category_add_layer(UF_CALL_SOURCE, name, layer);
        note_made = 1;
      }
    }
  }
  return 1;
}

/* The copy run of OK and Apply; 0 keeps the dialog open for a selection. */
static int copy_run(int dialog_id) {
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return 0;
  if (s_run.count == 0) {
    uc1601("请选择要复制到层的元体", 1);
    return 0;
  }
  int layer = s_state.copy_to_layer;
  if (layer < 1 || layer > DISPLAY_LAST_LAYER) {
    uc1601("复制到的层只能为 1 到 256, 输入错误!", 1);
    return 0;
  }
  if (s_state.delete_old_layer_note) delete_old_layer_notes(layer);
  copy_selection_to_layer(layer, s_state.layer_note);
  release_selection();
  return 1;
}

/* ---- dialog steps ---- */

static void copy_defaults(MY_dialog *) {
  layer_copy_state defaults = {1, 1, 1};
  s_state = defaults;
}

static int copy_and_close(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return copy_run(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int copy(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  copy_run(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int repick(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  release_selection();
  select_solids_by_class(&s_run.solids, &s_run.count, PICK_PROMPT);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_LEVEL_DUPLICATE_BLO_5, UF_STYLER_ACTIVATE_CB, repick},
};

static void run(void) {
  run_reset();
  if (!display_part_or_say("目前没有零件打开,请打开零件后再用此功能!")) return;
  if (!restrict_nx_versio()) return;
  if (!select_solids_by_class(&s_run.solids, &s_run.count, PICK_PROMPT)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SPARK_LEVEL_DUPLICATE_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = copy_defaults;
  dialog.apply = copy;
  dialog.ok = copy_and_close;
  dialog.items = kItems;
  dialog.item_count = 1;
  MY_dialog_run(&dialog);
  release_selection();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
