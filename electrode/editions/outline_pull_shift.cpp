/* outline_pull_shift: picked faces of solids offset by a distance, extruded
   by a height, or both, live in one dialog. Every preview is undone to the
   command's undo mark before the next one is built; Apply keeps the result
   (a new mark) and asks for new faces through BLO_5; OK builds once more
   and keeps it; Cancel undoes to the mark. A face NX cannot extrude goes
   through the region-extrude component.
   Entries: ufusr; ufusr_ask_unload (unload at once).
   Reads and writes: temp\outline_pull_shift.dat (40 bytes). */
#define UF_CALL_SOURCE "outline_pull_shift"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialog_runner.h"
#include "elec_base_module.h"
#include "kx_win.h"
#include "my_func.h"
#include "outline_pull_shift_dlg_items.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SHIFT_ITEM(id) OUTLINE_PULL_SHIFT_##id
#define SHIFT_STATE_FILE "D:\\kx_conf\\temp\\outline_pull_shift.dat"

/* The 40 bytes of temp\outline_pull_shift.dat, laid out as its file. */
typedef struct pull_shift_state {
  int offset_on;       /* TOGGLE_0 */
  int extrude_on;      /* TOGGLE_5 */
  int along_axis;      /* TOGGLE_2 */
  int unite;           /* TOGGLE_3 */
  int hide;            /* TOGGLE_4 */
  int reserved;        /* written as 0 */
  double distance;     /* REAL_2 */
  double height;       /* REAL_1 */
} pull_shift_state;

static_assert(sizeof(pull_shift_state) == 40, "outline_pull_shift.dat is 40 bytes");
static_assert(offsetof(pull_shift_state, distance) == 24, "REAL_2 at 24");

#define S pull_shift_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kShiftFields[] = {
    MY_TOGGLE_FIELD(SHIFT_ITEM(TOGGLE_0), S, offset_on, 1, 0),
    MY_TOGGLE_FIELD(SHIFT_ITEM(TOGGLE_5), S, extrude_on, 1, 0),
    MY_TOGGLE_FIELD(SHIFT_ITEM(TOGGLE_2), S, along_axis, 1, 0),
    MY_TOGGLE_FIELD(SHIFT_ITEM(TOGGLE_3), S, unite, 1, 0),
    MY_TOGGLE_FIELD(SHIFT_ITEM(TOGGLE_4), S, hide, 1, 0),
    MY_REAL_FIELD(SHIFT_ITEM(REAL_2), S, distance, -1000.0, 1000.0, 1.0, 0),
    MY_REAL_FIELD(SHIFT_ITEM(REAL_1), S, height, -1000.0, 1000.0, 2.0, 0),
};
#undef S

/* One run: the picked faces (host memory), the command's undo mark and the
   dialog's record. */
typedef struct pull_shift_run {
  tag_t *faces;
  int face_count;
  UF_UNDO_mark_id_t mark;
  pull_shift_state state;
  MY_dlg_record record;
} pull_shift_run;

static void forget_faces(pull_shift_run *run) {
  if (run->faces != NULL) UF_free(run->faces);
  run->faces = NULL;
  run->face_count = 0;
}

/* One offset feature per face; a failure is said and the next face follows. */
static void offset_faces(const pull_shift_run *run, double distance) {
  char text[64];
  snprintf(text, sizeof text, "%f", distance);
  for (int i = 0; i < run->face_count; ++i) {
    uf_list_p_t list = NULL;
    tag_t feature = NULL_TAG;
    UF_CALL(UF_MODL_create_list(&list));
    UF_CALL(UF_MODL_put_list_item(list, run->faces[i]));
    if (UF_CALL(UF_MODL_create_face_offset(text, list, &feature)) != 0) uc1601("构建 offset 失败!", 1);
    UF_MODL_delete_list(&list);
  }
}

/* The previous preview undone, then the offsets and extrusions of the
   dialog's values built again. Always 1. */
static int apply_face_offset_extrusion(pull_shift_run *run, int dialog_id) {
  int offset_on = wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_0));
  int extrude_on = wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_5));
  double distance = wf_ask_real(dialog_id, SHIFT_ITEM(REAL_2));
  double height = wf_ask_real(dialog_id, SHIFT_ITEM(REAL_1));
  int along_axis = wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_2));
  int unite = wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_3));
  int hide = wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_4));
  UF_CALL(UF_UNDO_undo_to_mark(run->mark, NULL));
  if (offset_on && distance > 0) offset_faces(run, distance);
  if (!extrude_on || !(height > 0)) return 1;
  for (int i = 0; i < run->face_count; ++i) {
    tag_t feature = extrude_one_face(run->faces[i], height, along_axis, hide, 1);
    if (feature == NULL_TAG) {
      uc1601("不能构建拉伸体!", 1);
      continue;
    }
    if (!unite) continue;
    tag_t target = NULL_TAG, tool = NULL_TAG;
    // An extrusion that cannot be united for want of a body read would stay
    // beside the solid as a body of its own: it goes, as one not built.
    if (UF_CALL(UF_MODL_ask_face_body(run->faces[i], &target)) != 0 || target == NULL_TAG ||
        UF_CALL(UF_MODL_ask_feat_body(feature, &tool)) != 0 || tool == NULL_TAG) {
      delete_unfound_feature(feature);
      uc1601("不能构建拉伸体!", 1);
      continue;
    }
    // A unite the host refuses leaves the extrusion as a solid of its own
    // beside the picked face's: it goes too, and is said as not built.
    if (UF_CALL(UF_MODL_unite_bodies(target, tool)) != 0) {
      delete_unfound_feature(feature);
      uc1601("不能构建拉伸体!", 1);
    }
  }
  return 1;
}

static void follow_sensitivity(int dialog_id) {
  wf_set_sensitive(dialog_id, SHIFT_ITEM(REAL_2), wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_0)));
  wf_set_sensitive(dialog_id, SHIFT_ITEM(REAL_1), wf_ask_int(dialog_id, SHIFT_ITEM(TOGGLE_5)));
}

/* ---- dialog steps (the run as the dialog's user data) ---- */

static pull_shift_run *run_of(MY_dialog *dialog) { return (pull_shift_run *)dialog->user; }

static void shift_defaults(MY_dialog *dialog) {
  pull_shift_state defaults = {1, 1, 1, 1, 1, 0, 1.0, 2.0};
  run_of(dialog)->state = defaults;
}

/* The first offset is made as the dialog opens. */
static int on_shift_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  follow_sensitivity(dialog_id);
  apply_face_offset_extrusion(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_shift_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  apply_face_offset_extrusion(run_of(dialog), dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

/* Apply keeps the result: a new mark, and no faces until BLO_5 picks some. */
static int on_shift_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  pull_shift_run *run = run_of(dialog);
  apply_face_offset_extrusion(run, dialog_id);
  // the next preview and Cancel go back to this mark: without it (an older
  // mark would take the Apply back) the dialog ends with the Apply's result
  if (!MY_set_take_back_mark(UF_UNDO_visible, NULL, &run->mark)) return UF_UI_CB_EXIT_DIALOG;
  forget_faces(run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_shift_cancel(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UNDO_undo_to_mark(run_of(dialog)->mark, NULL));
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_shift_preview(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  follow_sensitivity(dialog_id);
  apply_face_offset_extrusion(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_5 button 0: new faces (a cancelled pick keeps the old ones). */
static int on_shift_repick(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  pull_shift_run *run = run_of(dialog);
  UF_CALL(UF_UNDO_undo_to_mark(run->mark, NULL));
  int value = cb != NULL ? cb->value.integer : 0;
  if (value == 0) {
    tag_t *faces = NULL;
    int count = 0;
    if (MY_select_faces(&faces, &count, "请选择实体面, 一次可以选多个.") == 1) {
      forget_faces(run);
      run->faces = faces;
      run->face_count = count;
    } else if (faces != NULL) {
      UF_free(faces);
    }
  }
  apply_face_offset_extrusion(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step (TOGGLE_3 is read by the build, it starts none) */
static const MY_dialog_item kShiftItems[] = {
    {SHIFT_ITEM(TOGGLE_0), UF_STYLER_VALUE_CHANGED_CB, on_shift_preview},
    {SHIFT_ITEM(TOGGLE_5), UF_STYLER_VALUE_CHANGED_CB, on_shift_preview},
    {SHIFT_ITEM(REAL_2), UF_STYLER_ACTIVATE_CB, on_shift_preview},
    {SHIFT_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_shift_preview},
    {SHIFT_ITEM(TOGGLE_2), UF_STYLER_VALUE_CHANGED_CB, on_shift_preview},
    {SHIFT_ITEM(TOGGLE_4), UF_STYLER_VALUE_CHANGED_CB, on_shift_preview},
    {SHIFT_ITEM(BLO_5), UF_STYLER_ACTIVATE_CB, on_shift_repick},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    UF_CALL(UF_terminate());
    return;
  }
  /* The dialog is modal: the run outlives it on this stack frame. */
  pull_shift_run run;
  memset(&run, 0, sizeof run);
  const MY_dlg_record made = {UF_CALL_SOURCE, kShiftFields, (int)(sizeof kShiftFields / sizeof kShiftFields[0]),
                              &run.state, sizeof run.state, 0};
  run.record = made;
  if (!restrict_nx_versio() || MY_select_faces(&run.faces, &run.face_count, "请选择实体面, 可以一次选多个.") != 1) {
    forget_faces(&run);
    UF_CALL(UF_terminate());
    return;
  }
  // Every preview is taken back to this mark before the next is built:
  // without it the previews would pile up and OK keep them all.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &run.mark)) != 0) {
    forget_faces(&run);
    UF_CALL(UF_terminate());
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, OUTLINE_PULL_SHIFT_DIALOG,
                 &run.record, SHIFT_STATE_FILE, WF_STATE_WRITE_FAILED);
  dialog.defaults = shift_defaults;
  dialog.open = on_shift_open;
  dialog.apply = on_shift_apply;
  dialog.ok = on_shift_ok;
  dialog.cancel = on_shift_cancel;
  dialog.items = kShiftItems;
  dialog.item_count = (int)(sizeof kShiftItems / sizeof kShiftItems[0]);
  dialog.user = &run;
  MY_dialog_run(&dialog);
  forget_faces(&run);
  UF_CALL(UF_terminate());
}
