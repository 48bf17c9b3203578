/* The layer manager: a tool dialog whose buttons each act at once on the
   displayed part. It sets the work layer by number or from a picked
   object, moves or copies picked objects of any class to a layer (copies of electrodes
   keep their name and electrode attributes), shows or hides a range of
   layers, hides the layers of picked objects or shows or hides all layers,
   and keeps layer remarks as layer categories named after a text or after
   the names of picked objects. Each action that changes the part sets its
   own undo mark.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\level_organizer.txt; reads and writes
   D:\kx_conf\temp\level_organizer.dat (the dialog's values). */
#define UF_CALL_SOURCE "level_organizer"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "display_limits.h"
#include "elecrecord.h"
#include "geomlib.h"
#include "level_organizer_dlg_items.h"
#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

// Binds each dialog item to a callback through kItems and carries out its action on the displayed
// part. Apart from work_layer_cb, the button callbacks first go through ready, which loads the
// texts and copies the dialog's values into s_state; the actions then take their layer numbers
// from s_state. Bad input is reported with uc1601 and ends the action, while the callback still
// keeps the dialog open. Object layers, layer statuses and categories live in the host, so they
// are asked for anew in each action and not cached here.
#define CATALOGUE FRAME_LANG_DIR "\\level_organizer.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\level_organizer.dat"

/* The remembered dialog values, as stored: 20 bytes. */
typedef struct layer_tool_state {
  int move_or_copy;      /* RADIO_1: 0 move, otherwise copy */
  int move_layer_no;     /* INT_2 */
  int from_layer;        /* INT_6 */
  int to_layer;          /* INT_7 */
  int remarks_layer_no;  /* INT_16 */
} layer_tool_state;
// The record goes to the state file as it lies in memory. A new member must also get a row in
// kFields, a value in organizer_defaults and a higher field count in s_record.
static_assert(offsetof(layer_tool_state, remarks_layer_no) == 16 && sizeof(layer_tool_state) == 20,
              "20-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(LEVEL_ORGANIZER_RADIO_1, layer_tool_state, move_or_copy, 0, 1, 1, 0),
    MY_INT_FIELD(LEVEL_ORGANIZER_INT_2, layer_tool_state, move_layer_no, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(LEVEL_ORGANIZER_INT_6, layer_tool_state, from_layer, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(LEVEL_ORGANIZER_INT_7, layer_tool_state, to_layer, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(LEVEL_ORGANIZER_INT_16, layer_tool_state, remarks_layer_no, -1e9, 1e9, 1, 0),
};
static layer_tool_state s_state;
// The 5 is the number of rows in kFields and must change with them.
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 5, &s_state, sizeof s_state, 0};

// These values index kKeys and s_texts, so a new text must take the same position here and in
// kKeys.
enum {
  T_MOVE_PROMPT, T_RANGE_FROM, T_RANGE_TO, T_RANGE_ORDER, T_WORK_PICK, T_HIDE_PICK, T_LAYER_PICK, T_NAME_PICK,
  T_REMARK_LAYER, T_REMARK_EMPTY, T_REMARK_LONG, T_REMARK_ADD_PICK, T_REMARK_DEL_PICK, T_COUNT
};
// A missing key would not stop the build: the last entries would silently become null pointers.
static const char *const kKeys[T_COUNT] = {
    "sel_obj_move_to_laye_01:", "layer_on_c_01:",     "layer_on_c_02:",     "layer_on_c_03:",
    "sel_obj_set_work_layer_c_01:", "sel_obj_set_work_layer_c_02:", "sel_obj_set_layer_on_c_01:",
    "sel_obj_add_remarks_c_01:", "add_remarks_c_01:", "add_remarks_c_02:", "add_remarks_c_03:",
    "add_remarks_c_04:", "add_remarks_c_05:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

// The mark's id is dropped because nothing rolls back to it here; it is the step the user can
// undo. copy_to_layer sets a second mark for its own rollback.
static void set_undo_mark(void) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
}

// Starts from 0, which equals no layer number, as layers count from 1.
static int work_layer(void) {
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  return work;
}

/* ---- move and copy ---- */

/* A named solid's category (when one exists) follows it from old to new. */
static void move_solid_category(tag_t object, int old_layer, int layer) {
  char name[31];
  if (!display_is_solid_body(object) || !display_object_name(object, name)) return;
  tag_t category = display_category_named(UF_CALL_SOURCE, name);
  // Without a category of that name nothing is created: a move only updates a remark that exists.
  if (category == NULL_TAG) return;
  display_category_mark_layer(UF_CALL_SOURCE, category, old_layer, 0);
  display_category_mark_layer(UF_CALL_SOURCE, category, layer, 1);
}

static void move_to_layer(tag_t *objects, int count, int layer) {
  for (int i = 0; i < count; ++i) {
    // The old layer must be read before UF_OBJ_set_layer, since the category update needs it
    // afterwards.
    int old_layer = display_object_layer(UF_CALL_SOURCE, objects[i]);
    if (old_layer == layer) continue;
    // When the host refuses the move, the category is left alone too, so it still names the layer
    // the solid is on.
    if (UF_CALL(UF_OBJ_set_layer(objects[i], layer)) != 0) continue;
    move_solid_category(objects[i], old_layer, layer);
  }
}

/* The copy takes its source's name and, for an electrode, its whole
   electrode attribute record; 0 when a write failed (reported). */
static int pass_on_identity(tag_t source, tag_t copy) {
  char name[31];
  if (display_object_name(source, name) && UF_CALL(UF_OBJ_set_name(copy, name)) != 0) return 0;
  int number = 0;
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  double real = 0;
  static const char *const kElectrodeMarks[3] = {"elec_rough_number", "elec_finish_number", "elec_middle_number"};
  int electrode = 0;
  // One mark in any of the three attribute types, integer, real or text, makes the source an
  // electrode. The values read are not used; the loop ends at the first hit.
  for (int k = 0; k < 3 && !electrode; ++k)
    electrode = read_obj_int_att(source, kElectrodeMarks[k], &number) ||
                read_obj_real_att(source, kElectrodeMarks[k], &real) ||
                read_obj_string_att(source, kElectrodeMarks[k], value);
  // A solid that is no electrode is done once its name is passed on, and this counts as success.
  if (!electrode) return 1;
  spark_attr_record rec;
  // The record is written only after it was read in full, so a failed read cannot put partial data
  // on the copy.
  return MY_read_elec_attr_record(source, &rec) && MY_write_elec_attr_record(copy, &rec);
}

static void copy_to_layer(tag_t *objects, int count, int layer) {
  // Checked before the allocation, so the byte count computed below stays bounded.
  if (count > DISPLAY_MAX_COPIES) {
    char message[128];
    snprintf(message, sizeof message, "一次最多只能复制 %d 个元体, 请分次复制!", DISPLAY_MAX_COPIES);
    uc1601(message, 1);
    return;
  }
  int error = 0;
  // This array belongs to this function and has to be freed on each way out from here on.
  tag_t *copies = (tag_t *)UF_allocate_memory((unsigned int)(count * sizeof(tag_t)), &error);
  if (copies == NULL || error != 0) {
    uc1601("内存不够，无法分配!", 1);
    return;
  }
  double nowhere[3] = {0.0, 0.0, 0.0};
  /* A copy left on its source's layer, or without its name or electrode
     data, would be a second electrode on top of the first or one with part
     of its data: after a failure (reported) the copying is taken back. */
  UF_UNDO_mark_id_t mark = 0;
  // This inner mark lies after the visible one set by move_or_copy_picked and serves only the
  // rollback below. Without a usable mark nothing is copied, because a failure could then not be
  // taken back.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) {
    UF_free(copies);
    return;
  }
  // The layer loop passes over failed calls with continue. Comparing this count at the end is what
  // makes those failures lead to the rollback.
  const int failed_before = MY_reported_call_failures();
  if (!elec_pw_tran_more_solid(objects, copies, nowhere, count, 2)) {
    UF_free(copies);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (copies[i] == NULL_TAG || display_object_layer(UF_CALL_SOURCE, copies[i]) == layer) continue;
    if (UF_CALL(UF_OBJ_set_layer(copies[i], layer)) != 0) continue;
    char name[31];
    // The name is taken from the source because the copy gets its own only in the next loop. The
    // source's layer stays in the category, as the source stays where it is.
    if (display_is_solid_body(copies[i]) && display_object_name(objects[i], name)) {
      tag_t category = display_category_named(UF_CALL_SOURCE, name);
      if (category != NULL_TAG) display_category_mark_layer(UF_CALL_SOURCE, category, layer, 1);
    }
  }
  int passed = 1;
  // Stops at the first failure, since the rollback then removes the other copies as well.
  for (int i = 0; i < count && passed; ++i)
    if (copies[i] != NULL_TAG && display_is_solid_body(copies[i])) passed = pass_on_identity(objects[i], copies[i]);
  UF_free(copies);
  // Both tests are needed: if one of five copies cannot be put on the layer, passed may still be
  // 1, but the failure count has risen and all five are undone.
  if (passed && MY_reported_call_failures() == failed_before) return;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  uc1601("有 NX 调用失败 (见信息窗口), 本次修改已全部撤销!", 1);
}

static void move_or_copy_picked(void) {
  int layer = s_state.move_layer_no;
  set_undo_mark();
  // The limit here is DISPLAY_LAST_LAYER, while the range and remark actions stop at
  // DISPLAY_LAST_USER_LAYER.
  if (layer < 1 || layer > DISPLAY_LAST_LAYER) {
    uc1601("移动/复制到的层只能为 1 到 256, 输入错误!", 1);
    return;
  }
  tag_t *objects = NULL;
  int count = 0;
  // A selection without objects may still have handed over an array, so it is freed on this way
  // out too.
  if (!MY_select_solids_class_dialog(&objects, &count, text(T_MOVE_PROMPT)) || count == 0) {
    if (objects != NULL) UF_free(objects);
    return;
  }
  if (s_state.move_or_copy == 0)
    move_to_layer(objects, count, layer);
  else
    copy_to_layer(objects, count, layer);
  // Both helpers only borrow the array; it is released here whichever ran.
  UF_free(objects);
}

/* ---- layer statuses ---- */

static void switch_layer_range(int show) {
  if (s_state.from_layer < 1 || s_state.from_layer > DISPLAY_LAST_USER_LAYER) {
    uc1601(text(T_RANGE_FROM), 1);
    return;
  }
  if (s_state.to_layer < 1 || s_state.to_layer > DISPLAY_LAST_USER_LAYER) {
    uc1601(text(T_RANGE_TO), 1);
    return;
  }
  // Equal ends are accepted and switch a single layer.
  if (s_state.to_layer < s_state.from_layer) {
    uc1601(text(T_RANGE_ORDER), 1);
    return;
  }
  // Set only after the three checks, so a refused range leaves no empty undo step.
  set_undo_mark();
  // Only layers in exactly the opposite state are switched. The work layer has a status of its
  // own, so it matches neither and is left as it is, even inside the range.
  int from = show ? UF_LAYER_INACTIVE_LAYER : UF_LAYER_ACTIVE_LAYER;
  int to = show ? UF_LAYER_ACTIVE_LAYER : UF_LAYER_INACTIVE_LAYER;
  for (int layer = s_state.from_layer; layer <= s_state.to_layer; ++layer) {
    // The start value -1 equals neither status looked for.
    int status = -1;
    if (UF_CALL(UF_LAYER_ask_status(layer, &status)) != 0) continue;
    if (status == from) UF_CALL(UF_LAYER_set_status(layer, to));
  }
}

static void set_all_layers(int dialog_id, int status) {
  UF_LAYER_status_info_t layers[DISPLAY_LAST_LAYER];
  int work = work_layer();
  for (int i = 0; i < DISPLAY_LAST_LAYER; ++i) {
    // Slot 0 describes layer 1, so the layer number is always the index plus one.
    layers[i].layer = i + 1;
    // The call below sets the status of each listed layer, so the work layer must be entered as
    // such; with the common status it would be asked to give up its role.
    layers[i].status = i + 1 == work ? UF_LAYER_WORK_LAYER : status;
  }
  UF_CALL(UF_LAYER_set_many_layers_status(DISPLAY_LAST_LAYER, layers));
  // The work layer is asked again, so the dialog shows what the host really holds after the
  // change.
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_INT_0, work_layer());
}

static void layers_by_objects(int dialog_id, int button) {
  set_undo_mark();
  if (button == 0) {
    tag_t object = NULL_TAG;
    if (!MY_select_single_object(&object, text(T_WORK_PICK))) return;
    int layer = display_object_layer(UF_CALL_SOURCE, object);
    // The test for at least 1 drops a layer number that is not valid. Making the current work
    // layer the work layer again is skipped.
    if (layer >= 1 && layer != work_layer()) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_INT_0, work_layer());
  } else if (button == 1) {
    tag_t *objects = NULL;
    int count = 0;
    if (!MY_select_solids_class_dialog(&objects, &count, text(T_HIDE_PICK))) return;
    int work = work_layer();
    for (int i = 0; i < count; ++i) {
      int layer = display_object_layer(UF_CALL_SOURCE, objects[i]);
      // The work layer cannot be made inactive, so objects picked on it are passed over. Several
      // objects on one layer merely repeat the same request.
      if (layer >= 1 && layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
    }
    if (objects != NULL) UF_free(objects);
  } else if (button == 2 || button == 3) {
    set_all_layers(dialog_id, button == 2 ? UF_LAYER_ACTIVE_LAYER : UF_LAYER_INACTIVE_LAYER);
  }
}

/* ---- remarks ---- */

static void add_remark(const char *remark, int layer) {
  if (remark[0] == '\0') {
    uc1601(text(T_REMARK_EMPTY), 1);
    return;
  }
  // The lookup comes before the length check: an existing category just gains the layer, and only
  // a new name has to pass the limits.
  tag_t category = display_category_named(UF_CALL_SOURCE, remark);
  if (category != NULL_TAG) {
    display_category_mark_layer(UF_CALL_SOURCE, category, layer, 1);
    return;
  }
  /* The host keeps category names of UF_LAYER_MAX_CATEGORY_NAME bytes; a
     longer remark would be cut, so it is refused whole. */
  if (strlen(remark) > UF_LAYER_MAX_CATEGORY_NAME || strlen(remark) > DISPLAY_MAX_REMARK) {
    uc1601(text(T_REMARK_LONG), 1);
    return;
  }
  display_category_add_layer(UF_CALL_SOURCE, remark, layer);
}

static void remove_remark(const char *remark, int layer) {
  if (remark[0] == '\0') {
    uc1601(text(T_REMARK_EMPTY), 1);
    return;
  }
  tag_t category = display_category_named(UF_CALL_SOURCE, remark);
  // An unknown remark is passed over without a message. Only the layer's mark is taken off; the
  // category itself is not deleted here.
  if (category != NULL_TAG) display_category_mark_layer(UF_CALL_SOURCE, category, layer, 0);
}

/* Buttons 2 and 3: remarks named after picked objects, on their layers. */
static void remarks_of_picked(int add) {
  tag_t *objects = NULL;
  int count = 0;
  if (!MY_select_solids(&objects, &count, text(add ? T_REMARK_ADD_PICK : T_REMARK_DEL_PICK))) return;
  for (int i = 0; i < count; ++i) {
    char name[31];
    // Objects without a name give no category name and are skipped; the others are still handled.
    if (!display_object_name(objects[i], name)) continue;
    int layer = display_object_layer(UF_CALL_SOURCE, objects[i]);
    if (add) {
      display_category_add_layer(UF_CALL_SOURCE, name, layer);
    } else {
      tag_t category = display_category_named(UF_CALL_SOURCE, name);
      // Removing looks the category up first, so a name without one changes nothing.
      if (category != NULL_TAG) display_category_mark_layer(UF_CALL_SOURCE, category, layer, 0);
    }
  }
  if (objects != NULL) UF_free(objects);
}

static void remarks(int dialog_id, int button) {
  int layer = s_state.remarks_layer_no;
  // Has room for one character beyond the limit and the terminator, so that a remark that is too
  // long still measures as too long in add_remark instead of arriving cut to a permitted length.
  char remark[DISPLAY_MAX_REMARK + 2];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_STR_18, remark, sizeof remark);
  if (button == 0 || button == 1) {
    // Only buttons 0 and 1 use the typed layer. Buttons 2 and 3 take the layer of each picked
    // object, so a bad number in the dialog does not stop them.
    if (layer < 1 || layer > DISPLAY_LAST_USER_LAYER) {
      uc1601(text(T_REMARK_LAYER), 1);
      return;
    }
    set_undo_mark();
    if (button == 0)
      add_remark(remark, layer);
    else
      remove_remark(remark, layer);
  } else if (button == 2 || button == 3) {
    set_undo_mark();
    remarks_of_picked(button == 2);
  }
}

/* ---- dialog steps ---- */

static void organizer_defaults(MY_dialog *) {
  // The first 1 selects copy, and the layer numbers start at 1. These values equal the fallbacks
  // in kFields and should be kept in step with them.
  layer_tool_state defaults = {1, 1, 1, 1, 1};
  s_state = defaults;
}

static int show_work_layer(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // INT_0 has no row in kFields, so it is not remembered between runs and is filled from the part
  // on opening.
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_INT_0, work_layer());
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK leaves the dialog open: each action has its own button. */
static int stay_cb(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* Reads the dialog and the texts an action needs; 0 when one is missing. */
static int ready(int dialog_id) {
  // The texts come first because the prompts and messages of the actions depend on them; if they
  // cannot be read, the action does not start.
  if (!MY_lang_block_read(&s_block)) return 0;
  return MY_dlg_record_from_dialog(dialog_id, &s_record);
}

static int work_layer_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Asked directly from the dialog, since INT_0 is not in s_record. This step shows no catalogue
  // text, so it does not need ready.
  int layer = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_INT_0);
  if (layer != work_layer()) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int move_copy_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (ready(dialog_id)) move_or_copy_picked();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int range_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  // Value 0 shows the range and 1 hides it; other values do nothing.
  if (ready(dialog_id) && (data->value.integer == 0 || data->value.integer == 1))
    switch_layer_range(data->value.integer == 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int by_objects_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (ready(dialog_id)) layers_by_objects(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int layer_pick_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t object = NULL_TAG;
  // The order matters: text may be used only once ready has loaded the block. The picked layer
  // goes only into the dialog item and reaches s_state when the next action calls ready.
  if (ready(dialog_id) && MY_select_single_object(&object, text(T_LAYER_PICK)))
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_INT_16, display_object_layer(UF_CALL_SOURCE, object));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int name_pick_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t object = NULL_TAG;
  if (ready(dialog_id) && MY_select_single_object(&object, text(T_NAME_PICK))) {
    char name[31];
    display_object_name(object, name);
    // Only fills the remark field. No category changes until one of the remark buttons is pressed.
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, LEVEL_ORGANIZER_STR_18, name);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int remarks_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (ready(dialog_id)) remarks(dialog_id, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {LEVEL_ORGANIZER_INT_0, UF_STYLER_ACTIVATE_CB, work_layer_cb},
    {LEVEL_ORGANIZER_BLO_3, UF_STYLER_ACTIVATE_CB, move_copy_cb},
    {LEVEL_ORGANIZER_BLO_8, UF_STYLER_ACTIVATE_CB, range_cb},
    {LEVEL_ORGANIZER_BLO_10, UF_STYLER_ACTIVATE_CB, by_objects_cb},
    {LEVEL_ORGANIZER_ACTION_17, UF_STYLER_ACTIVATE_CB, layer_pick_cb},
    {LEVEL_ORGANIZER_ACTION_19, UF_STYLER_ACTIVATE_CB, name_pick_cb},
    {LEVEL_ORGANIZER_BLO_20, UF_STYLER_ACTIVATE_CB, remarks_cb},
};

static void run(void) {
  if (!restrict_nx_versio()) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, LEVEL_ORGANIZER_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = organizer_defaults;
  dialog.open = show_work_layer;
  // OK needs its own step here because it must not close the dialog.
  dialog.ok = stay_cb;
  dialog.items = kItems;
  // Derived from the table, so a new row in kItems is picked up without a change here.
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
