/* The planner's table rows: the row callbacks and the row editing (insert,
   copy, move, delete, save as a scheme, column switches). */
#define UF_CALL_SOURCE PLAN_SOURCE
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch_runs.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "holder_library.h"
#include "part_name.h"
#include "planner_build.h"
#include "planner_core.h"
#include "elec_base_module.h"
#include "trim_split.h"
#include "smart_rules.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_layer.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "operation_row_planner_parts.h"

namespace planner_cmd {

/* ---- Row callbacks ---------------------------------------------------- */

/* The row number of a row item's name ("ROW_12_FEED_INT" -> 12), 0 else. */
static int item_row(const char *item)
{
  // A null name, a name of another pattern and a number outside 1 to PLAN_ROW_MAX all give 0,
  // which is no row because the dialog numbers its rows from 1.
  int n = 0;
  return item && sscanf(item, "ROW_%d_", &n) == 1 && n >= 1 && n <= PLAN_ROW_MAX ? n : 0;
}

// Turns the item a callback came from into its table row. The number in *n is 1-based and the
// index is one less, so ROW_12_ items belong to rows[11]. A number beyond the current count gives
// NULL while *n keeps what was parsed, so callers test the pointer and not n. The pointer goes
// into the run's own table: what a callback writes through it changes the table at once.
operation_row *row_of(UF_STYLER_item_value_type_p_t data, int *n)
{
  *n = item_row(data ? data->item_id : NULL);
  return *n >= 1 && *n <= plan_run().table.count ? &plan_run().table.rows[*n - 1] : NULL;
}

// Only the ticked row's items and sequence labels are redone here; the other rows are left as they
// are.
int on_row_tick(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) {
    set_row_state_items(dialog_id, row, n);
    set_row_seq_labels(dialog_id, row, n);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The menu entry's text is looked up as a description to find the operation name the row is to
// build with. When no name is found, the row keeps its former name and its operations, and the
// user is told which description failed.
int on_row_description(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  char item[64], des[256], oper[PLAN_OPER_NAME_SIZE];
  snprintf(item, sizeof item, "ROW_%d_OPER_OPTION", n);
  // The option item yields only the index of the chosen entry; its text has to be asked for
  // separately.
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, item, MY_dlg_ask_int(PLAN_SOURCE, dialog_id, item), des, sizeof des);
  if (find_oper_name_by_des(des, oper, plan_run().table.rows, plan_run().table.count, plan_run().descriptions)) {
    MY_copy_text(row->oper.oper_name, sizeof row->oper.oper_name, oper);
    // The row's existing operations were made under the former operation name, so they go as soon
    // as the new one is stored.
    delete_row_tool_path_opers(row);
  } else {
    char a[256], b[256], msg[800];
    if (read_lang_text("sel_dlg_des_set_oper_nam_01:", a, PLAN_CATALOGUE) &&
        read_lang_text("sel_dlg_des_set_oper_nam_02:", b, PLAN_CATALOGUE)) {
      // The buffer is large enough for the longest case: three texts of up to 255 bytes, two
      // spaces and the terminator make 768 of its 800 bytes.
      snprintf(msg, sizeof msg, "%s %s %s", a, des, b);
      uc1601(msg, 1);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_row_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_tool_lib_para(dialog_id, row, n, plan_run().tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// No dialog item follows the reference tool here, so dialog_id is unused. The row's operations are
// dropped, as they are for a changed stock or step.
int on_row_ref_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)dialog_id;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) delete_row_tool_path_opers(row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The last argument tells the shared routine which of the two values was edited: 0 here for the
// feed, 1 in on_row_speed.
int on_row_feed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_oper_feed_speed(dialog_id, row, n, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_row_speed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_oper_feed_speed(dialog_id, row, n, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Highlights the row's area faces (the others' off) and shows its number. */
int on_row_show(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  // All rows are switched off before the chosen one is switched on. A face that belongs to two
  // rows would go dark again if the order were reversed.
  for (int i = 0; i < plan_run().table.count; i++)
    for (int k = 0; k < plan_run().table.rows[i].area_face_count; k++)
      UF_DISP_set_highlight(plan_run().table.rows[i].area_face_p[k], 0);
  UF_DISP_refresh();
  for (int k = 0; k < row->area_face_count; k++) UF_DISP_set_highlight(row->area_face_p[k], 1);
  // With the switch on, the paths of the row's operations are replayed as well; a row without
  // operations shows its faces alone.
  if (MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_533)))
    for (int k = 0; k < row->oper_count; k++) UF_CALL(UF_PARAM_replay_path(row->oper_p[k]));
  // This index is the selection that insert, copy, move, delete and table_to_dialog work from. It
  // is 0-based while the label is 1-based: row 12 is stored as 11 and shown as "12".
  plan_run().table.sel_tool_path_item = n - 1;
  char label[16];
  snprintf(label, sizeof label, "%d", n);
  MY_dlg_set_label(PLAN_SOURCE, dialog_id, P(LABEL_SEL_NO), label);
  return UF_UI_CB_CONTINUE_DIALOG;
}


/* ---- Row editing ------------------------------------------------------ */

/* The rows as the dialog holds them into the table, and after an edit the
   table back into the dialog with the row rules; the selection shown. */
static void table_from_dialog(int dialog_id) { ask_dlg_rows(dialog_id, &plan_run().table); }

// A selected of 0 or more becomes the new selection, and a negative one keeps the old. The old
// index is read before the dialog is refilled and written back afterwards, so the refill has no
// say in it.
static void table_to_dialog(int dialog_id, int selected)
{
  int keep = plan_run().table.sel_tool_path_item;
  set_row_oper_options(dialog_id, plan_run().table.rows, plan_run().table.count, plan_run().descriptions);
  show_table(dialog_id);
  plan_run().table.sel_tool_path_item = selected >= 0 ? selected : keep;
  char label[16] = "";
  // The edit may have shortened the table. If the last of 5 rows was deleted, a kept index of 4 no
  // longer lies below the count of 4, so the selection becomes -1 and the label is blank.
  if (plan_run().table.sel_tool_path_item >= 0 && plan_run().table.sel_tool_path_item < plan_run().table.count)
    snprintf(label, sizeof label, "%d", plan_run().table.sel_tool_path_item + 1);
  else
    plan_run().table.sel_tool_path_item = -1;
  MY_dlg_set_label(PLAN_SOURCE, dialog_id, P(LABEL_SEL_NO), label);
}

/* ACTION_51: operations of another scheme put before or after the chosen
   row; all of them or none (their tools must be in the library). */
int on_insert_opers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (plan_run().table.count >= PLAN_ROW_MAX) {
    uc1601("列表刀路最多25个操作刀路(包括隐藏和未使用的 ),目前已有25个操作刀路，不能再插入!(可以删除不用的操作后再插入)", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int p = plan_run().table.sel_tool_path_item;
  if (p < 0 || p >= plan_run().table.count) {
    uc1601("请点击操作的显示功能，以选定一条刀路, 插入的操作将在这条刀路的前或后面。", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  static insert_pick pick;
  if (run_insert_oper_dlg(plan_run().schemes, &pick) == 0) return UF_UI_CB_CONTINUE_DIALOG;
  // The first check only shows that one more row fits; this one counts the whole pick. With the
  // limit of 25 named in the message, 20 rows take 5 more, but 6 would make 26 and nothing is
  // inserted.
  if (plan_run().table.count + pick.count > PLAN_ROW_MAX) {
    uc1601("原先的刀路与插入的操作的刀路合并后不能超过25个刀路操作，目前已超过，将不做处理!", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  /* A tool or reference tool the list lacks would leave the new rows'
     menus showing another tool than the row builds with: nothing is
     inserted then. */
  for (int i = 0; i < pick.count; i++) {
    int index = 0;
    if (!find_tool_index_by_name(pick.rows[i]->tool_name, plan_run().tools, &index)) {
      char msg[400];
      snprintf(msg, sizeof msg, "在刀具库没有名称为 %s 的刀具, 请在刀具库中建此刀具!", pick.rows[i]->tool_name);
      uc1601(msg, 1);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (!ref_tool_present(pick.rows[i])) return UF_UI_CB_CONTINUE_DIALOG;
  }
  // The dialog is read only after every refusal is past, and before the rows shift.
  // table_to_dialog later writes the whole table back, so values typed but not yet read would be
  // lost without this step.
  table_from_dialog(dialog_id);
  int first = 0, last = -1;
  if (!insert_scheme_rows(&plan_run().table, p, &pick, &first, &last)) return UF_UI_CB_CONTINUE_DIALOG;
  /* Only the new rows get faces, stocks and cutting data of their own. */
  static_tool_path added;
  // The routines below work through a whole table, so the new rows are copied into a scratch one
  // to keep the old rows out of their reach. The copies must be written back: with first 3 and
  // last 5, added.rows[0] to [2] return to rows 3 to 5.
  init_static_tool_path(&added);
  for (int i = first; i <= last; i++) added.rows[added.count++] = plan_run().table.rows[i];
  re_not_area_face_cav_two_kc_stat(dialog_id, &added, plan_run().analysis, plan_run().tools);
  assign_row_area_faces(&added, plan_run().analysis, plan_run().classes);
  set_flow_row_ref_tool(dialog_id, &added, plan_run().tools);
  for (int i = first; i <= last; i++) plan_run().table.rows[i] = added.rows[i - first];
  table_to_dialog(dialog_id, -1);   /* the selected row number stays */
  // Stocks and cutting data come after table_to_dialog, because they work on the dialog too and
  // its items hold the new rows only from then on. They take the range in the full table, not in
  // the scratch one.
  set_inserted_rows_stock(dialog_id, &plan_run().table, first, last);
  set_inserted_rows_cut_data(dialog_id, &plan_run().table, plan_run().tools, first, last);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_copy_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int p = plan_run().table.sel_tool_path_item;
  if (plan_run().table.count >= PLAN_ROW_MAX) {
    uc1601("列表刀路最多25个操作刀路(包括隐藏和未使用的 ),目前已有25个操作刀路，不能再插入!", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (p < 0 || p >= plan_run().table.count) {
    uc1601("请点击操作的“选中”按键，以选定一条刀路, 插入的操作将在这条刀路的前或后面。", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  // The selection moves on to the row after the chosen one: with p = 3, index 4 is selected and
  // "5" is shown. If the copy fails, the dialog is not refilled.
  if (copy_table_row(&plan_run().table, p)) table_to_dialog(dialog_id, p + 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The partner of a move: the next row, or with hidden unused rows the next
   ticked one; -1 when there is none. */
static int move_partner(int dialog_id, int p, int step)
{
  // With unused rows visible, the neighbour is the partner; move_row has already turned away both
  // ends, so p + step stays inside the table.
  if (!MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42))) return p + step;
  // Unticked rows are stepped over, since a swap with a hidden row would look like no move at all.
  // With ticks 1, 0, 0, 1 and p = 3, a step of -1 passes 2 and 1 and returns 0.
  for (int k = p + step; k >= 0 && k < plan_run().table.count; k += step)
    if (plan_run().table.rows[k].oper.state) return k;
  return -1;
}

// Both directions share this: step is -1 for up and 1 for down.
static int move_row(int dialog_id, int step)
{
  int p = plan_run().table.sel_tool_path_item;
  if (p < 0 || p >= plan_run().table.count) {
    uc1601(step < 0 ? "请点击操作的“选中”按键，选定一条刀路上移" : "请点击操作的“选中”按键，选定一条刀路下移", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (step < 0 && p == 0) {
    uc1601("已是第一条刀路，不可以再上移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (step > 0 && p == plan_run().table.count - 1) {
    uc1601("已是最后一条刀路，不可以再下移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // Must come before move_partner, which reads the ticks from the table and not from the dialog.
  table_from_dialog(dialog_id);
  int partner = move_partner(dialog_id, p, step);
  // Reached only with the unused rows hidden, when no ticked row lies in that direction.
  if (partner < 0) {
    if (step < 0) uc1601("已是第一条刀路，不需要再上移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  swap_table_rows(&plan_run().table, p, partner);
  // The selection goes with the moved row, so pressing the button again moves the same row
  // further.
  table_to_dialog(dialog_id, partner);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_move_up(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  return move_row(dialog_id, -1);
}

int on_move_down(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  return move_row(dialog_id, 1);
}

int on_delete_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int p = plan_run().table.sel_tool_path_item;
  if (p < 0 || p >= plan_run().table.count) {
    uc1601("请点击操作的“选中”按键，以选定一条要删除的刀路后再有此功能.", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  delete_table_row(&plan_run().table, p);
  // The row that takes the deleted one's place is selected next. Of 5 rows, deleting index 2
  // selects index 2 again; deleting index 4 passes -1, and table_to_dialog then clears the
  // selection.
  table_to_dialog(dialog_id, p < plan_run().table.count ? p : -1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_58: the table saved as a new scheme under names the sub-dialog
   proposes and the user confirms. */
int on_save_scheme_as(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  // The current scheme supplies the names proposed below, so without one there is nothing to start
  // from.
  if (plan_run().current == NULL) {
    show_text("CAM_apply_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char path[PLAN_SCHEME_SAVEAS_TEXT], name[PLAN_SCHEME_SAVEAS_TEXT], category[PLAN_SCHEME_SAVEAS_TEXT],
      part[PLAN_SCHEME_SAVEAS_TEXT];
  MY_copy_text(path, sizeof path, plan_run().current->template_file_name);
  MY_copy_text(name, sizeof name, plan_run().current->template_name);
  MY_copy_text(category, sizeof category, plan_run().current->template_category_name);
  MY_copy_text(part, sizeof part, plan_run().current->ug_template_file_text);
  // The four buffers go in as proposals and come back as the confirmed names. The rows are read
  // from the dialog only after that, so a cancelled save leaves the table as it was.
  if (!run_template_saveas_dlg(path, name, category, part)) return UF_UI_CB_CONTINUE_DIALOG;
  ask_dlg_rows(dialog_id, &plan_run().table);
  write_scheme_template_file(path, name, category, part, plan_run().table.rows, plan_run().table.count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_row_pick_faces(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) {
    // Faces lit by on_row_show would otherwise mix with those picked for this row.
    clear_planner_highlights();
    sel_area_fac(dialog_id, row, n);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_row_depth_point(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)dialog_id;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) sel_depth_poin(row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_row_start_points(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) {
    // A row was found, so data and its item_id cannot be null here. The new choice is stored first
    // because ask_row_start_points receives the row.
    row->oper.start_pt = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, data->item_id);
    ask_row_start_points(dialog_id, data->item_id, row);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A column switched on or off: its head and every row's item follow. */
int on_column_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  set_dlg_column_labels(dialog_id);
  for (int i = 0; i < plan_run().table.count; i++) {
    // Each row's columns are shown first, ticked or not, and the row's own state is applied on
    // top; the other order would let the column pass override the state.
    show_dlg_row_columns(dialog_id, i + 1, 0, 1);
    set_row_state_items(dialog_id, &plan_run().table.rows[i], i + 1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

}  // namespace planner_cmd
