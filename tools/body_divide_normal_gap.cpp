/* Split (or trim) solids by a plane normal to an axis of the work
   coordinate system through its origin moved along that axis by an offset:
   each solid picked in the dialog is cut at once, and the dialog stays open
   for the next one. A trim that would leave several bodies may become a
   split.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\body_divide_normal_gap.dat (the
   dialog's values). */
#define UF_CALL_SOURCE "body_divide_normal_gap"

#include <stddef.h>
#include <string.h>

#include "body_divide_normal_gap_dlg_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_errors.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\body_divide_normal_gap.dat"

/* The remembered dialog values, as stored: 24 bytes. */
typedef struct normal_gap_state {
  int axis;      /* COORD_CSYS_AXIS: 0 X, 1 Y, 2 Z of the work coordinate system */
  int direction; /* DIRECTION: 0 along the axis, else against it */
  int trim;      /* TRIM_SOLID: non-zero trims instead of splitting */
  int padding;
  double offset; /* OFFSET_DIST, mm */
} normal_gap_state;
static_assert(offsetof(normal_gap_state, offset) == 16 && sizeof(normal_gap_state) == 24, "24-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_DIVIDE_NORMAL_GAP_COORD_CSYS_AXIS, normal_gap_state, axis, 0, 2, 0, 0),
    MY_INT_FIELD(BODY_DIVIDE_NORMAL_GAP_DIRECTION, normal_gap_state, direction, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(BODY_DIVIDE_NORMAL_GAP_TRIM_SOLID, normal_gap_state, trim, 0, 0),
    MY_REAL_FIELD(BODY_DIVIDE_NORMAL_GAP_OFFSET_DIST, normal_gap_state, offset, -1e6, 1e6, 0.0, 0),
};
static normal_gap_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};
/* What one run holds; run_reset() makes it as a run starts. */
typedef struct normal_gap_run {
  int dialog_id;
} normal_gap_run;
static normal_gap_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* Cuts the solid by the moved work-coordinate plane, as the dialog says. */
static void split_normal_gap_solid(int dialog_id, tag_t solid) {
  // A value that cannot be read (reported) would cut at another offset or
  // side: this solid is not cut, and the box says why.
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return MY_show_dialog_item_failure();
  double origin[3], matrix[9], normal[3];
  if (!ask_wcs_origin_matrix(origin, matrix)) return;
  for (int k = 0; k < 3; ++k) normal[k] = matrix[3 * s_state.axis + k];
  double d = s_state.offset;
  if (d != 0)
    for (int k = 0; k < 3; ++k) origin[k] += (s_state.direction == 0 ? d : -d) * normal[k];
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG;
  if (!make_dplane(origin, normal, 1, &plane)) return;
  if (!s_state.trim) {
    if (!split_solid_by(solid, plane, NULL)) uc1601("分割实体失败.", 1);
    UF_CALL(UF_OBJ_delete_object(plane));
    return;
  }
  tag_t feature = NULL_TAG;
  int code = UF_MODL_trim_body(solid, plane, 0, &feature);
  if (code == 0) {
    if (strip_parameters(&solid, 1, 1)) UF_CALL(UF_OBJ_delete_object(plane));
    else UF_CALL(UF_OBJ_set_layer(plane, TRIM_PARK_LAYER));
    return;
  }
  if (code == UF_err_trim_several_bodies) {
    if (ask_split_instead_of_trim() && !split_solid_by(solid, plane, NULL)) uc1601("修剪实体失败.", 1);
  } else {
    uc1601(code == UF_err_trim_misses_body ? "坐标系在选择的实体外, 不能修剪!" : "无法修剪实体.", 1);
  }
  UF_CALL(UF_OBJ_delete_object(plane));
}

static int accept_all(tag_t, int[3], void *, UF_UI_selection_p_t) { return UF_UI_SEL_ACCEPT; }

/* The dialog's selection: cuts the first picked solid, empties the selection. */
static int split_on_axis_pick(int num_selected, tag_p_t selected, int, tag_p_t, void *, UF_UI_selection_p_t select) {
  if (num_selected > 0) split_normal_gap_solid(s_run.dialog_id, selected[0]);
  UF_CALL(UF_UI_remove_all_from_sel_list(select, TRUE));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

/* The dialog's selection cuts each solid as it is picked. */
static int open_normal_gap_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.dialog_id = dialog_id;
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = UF_STYLER_DIALOG_INDEX;
  v.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) == 0) {
    UF_UI_mask_t bodies = {UF_solid_type, 0, 0};
    UF_CALL(UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &bodies));
    UF_CALL(UF_UI_set_sel_procs(v.value.selection, accept_all, split_on_axis_pick, NULL));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int clear_offset(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, BODY_DIVIDE_NORMAL_GAP_OFFSET_DIST, 0.0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BODY_DIVIDE_NORMAL_GAP_CLEAR_OFFSET_DIST, UF_STYLER_ACTIVATE_CB, clear_offset},
};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
  } else if (restrict_nx_versio()) {
    MY_check_apple_ug_ve();
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_DIVIDE_NORMAL_GAP_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
    dialog.defaults = MY_dialog_zero_record;
    dialog.open = open_normal_gap_dialog;
    dialog.items = kItems;
    dialog.item_count = 1;
    MY_dialog_run(&dialog);
  }
  UF_CALL(UF_terminate());
}
