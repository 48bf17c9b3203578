/* Re-spaces the rows of an electrode layout along Y: the rows, given one by
   one or divided from one pick by layer or by nearly equal Y, are stacked in
   their order with a set gap between one row's greatest Y and the next
   row's least Y, and may be moved along X so that each starts at X 0. Only
   rows that must move are moved (and lose their feature history); the
   moves are one undo step. Cancel in the dialog ends the command.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\nest_lane_spacing.txt; reads and writes
   D:\kx_conf\temp\nest_lane_spacing.dat (the dialog's values). */
#define UF_CALL_SOURCE "nest_lane_spacing"

#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "blanklib.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "nest_lane_spacing_dlg_items.h"
#include "uf.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\nest_lane_spacing.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\nest_lane_spacing.dat"
/* Rows picked one by one at most. */
#define MAX_PICKED_ROWS 500

/* The remembered dialog values, as stored: 32 bytes. */
typedef struct lane_spacing_record {
  int sel_elec_type;        /* RADIO_0: 0 rows one by one, 1 divided from one pick */
  int auto_divi_group_type; /* RADIO_1: 0 by layer, 1 by nearly equal Y */
  int x_to_0;               /* TOGGLE_3 */
  int reserved;             /* kept as read */
  double y_axis_dist;       /* REAL_0 */
  double y_axis_tol;        /* REAL_3 */
} lane_spacing_record;
static_assert(offsetof(lane_spacing_record, y_axis_dist) == 16 && sizeof(lane_spacing_record) == 32,
              "32-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(NEST_LANE_SPACING_RADIO_0, lane_spacing_record, sel_elec_type, 0, 1, 1, 0),
    MY_INT_FIELD(NEST_LANE_SPACING_RADIO_1, lane_spacing_record, auto_divi_group_type, 0, 1, 1, 0),
    MY_TOGGLE_FIELD(NEST_LANE_SPACING_TOGGLE_3, lane_spacing_record, x_to_0, 0, 0),
    MY_INT_FIELD(NULL, lane_spacing_record, reserved, INT_MIN, INT_MAX, 0, 0),
    MY_REAL_FIELD(NEST_LANE_SPACING_REAL_0, lane_spacing_record, y_axis_dist, -1e6, 1e6, 20.0, 0),
    MY_REAL_FIELD(NEST_LANE_SPACING_REAL_3, lane_spacing_record, y_axis_tol, 0.0, 1e6, 3.0, 0),
};
static lane_spacing_record s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, sizeof kFields / sizeof kFields[0], &s_state,
                                 sizeof s_state, 0};

static void lane_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.sel_elec_type = 1;
  s_state.auto_divi_group_type = 1;
  s_state.y_axis_dist = 20.0;
  s_state.y_axis_tol = 3.0;
}

/* ---- the rows ---- */

/* The rows picked one after another; the first cancelled or empty pick
   ends the picking. 0 when no row was given. */
static int pick_rows_one_by_one(blank_strip_table *rows) {
  for (int n = 1; n <= MAX_PICKED_ROWS; ++n) {
    char prompt[FRAME_TEXT_BUFSIZE];
    if (n == 1)
      snprintf(prompt, sizeof prompt, "%s", "     请选择第 1 组铜公.");
    else
      snprintf(prompt, sizeof prompt, "     请选择第 %d 组铜公.    取消(Cancel)按扭或 Ese 键完成选择", n);
    tag_t *solids = NULL;
    int count = 0;
    int picked = MY_select_solids(&solids, &count, prompt);
    int added = picked && count > 0 && blank_strip_add(rows, solids, count, CATALOGUE, "with_layer_divi_grou_02:");
    if (solids != NULL) UF_free(solids);
    if (!added) break;
  }
  return rows->count > 0;
}

static int pick_lane_groups(blank_strip_table *rows) {
  if (s_state.sel_elec_type == 0) return pick_rows_one_by_one(rows);
  strip_division_setup setup = {CATALOGUE, s_state.y_axis_tol};
  int divided = s_state.auto_divi_group_type == 1 ? with_y_axis_divi_grou(&setup, rows)
                                                  : with_layer_divi_grou(&setup, rows);
  return divided && rows->count > 0;
}

/* The box of a row's solids; 0 after the message when none can be had. */
static int row_box(const blank_strip *row, double min[3], double max[3]) {
  if (MY_solid_list_box_dist(row->solids, row->count, min, max)) return 1;
  if (MY_solids_bound_box(row->solids, row->count, min, max)) return 1;
  MY_show_message("计算实体的box数据失败。");
  return 0;
}

/* Stacks the rows in their order; 0 when a row could not be measured or
   moved (the rows before stay moved, within the run's undo mark). */
static int respace_rows(blank_strip_table *rows) {
  double end_y = 0.0;
  for (int i = 0; i < rows->count; ++i) {
    blank_strip *row = &rows->strips[i];
    double min[3], max[3];
    if (!row_box(row, min, max)) return 0;
    double move[3] = {0.0, 0.0, 0.0};
    if (i == 0) {
      end_y = max[1];
    } else {
      move[1] = end_y + s_state.y_axis_dist - min[1];
      end_y += s_state.y_axis_dist + (max[1] - min[1]);
    }
    if (s_state.x_to_0 && !MY_equal_in_tol(0.0, min[0], 0.01)) move[0] = -min[0];
    if (move[0] == 0.0 && move[1] == 0.0) continue;
    if (!elec_pw_tran_more_solid(row->solids, NULL, move, row->count, 1)) {
      MY_show_message("平移实体失败!");
      return 0;
    }
  }
  return 1;
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message("目前没有零件打开,请打开零件后再用此功能!");
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = NEST_LANE_SPACING_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "Write err!";
  dialog.defaults = lane_defaults;
  if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) return;
  blank_strip_table rows;
  memset(&rows, 0, sizeof rows);
  if (pick_lane_groups(&rows)) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    respace_rows(&rows);
  }
  blank_strip_table_free(&rows);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  UF_CALL(UF_terminate());
}
