/* The planner's global items: the tool library switch, the switches that
   follow others, the fixed angle, the frame, the auxiliary layer, the row
   values and edits, the unticked rows. */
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

/* A stock or its switch changed: the switch's value item follows it, and
   every row's stocks are worked out again. */
int on_stock_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  static const struct {
    const char *toggle;
    const char *items[2];
  } kFollow[] = {{P(TOGGLE_8), {P(REAL_9), NULL}},
                 {P(TOGGLE_10), {P(REAL_11), NULL}},
                 {P(TOGGLE_12), {P(REAL_13), NULL}},
                 {P(TOGGLE_27), {P(REAL_29), P(REAL_30)}}};
  for (const auto &f : kFollow)
    if (data && data->item_id && strcmp(data->item_id, f.toggle) == 0) {
      int on = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, f.toggle);
      for (const char *item : f.items)
        if (item) MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, item, on);
    }
  re_set_dlg_part_and_floor_stoc(dialog_id, &plan_run().table);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_use_tool_library(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  set_all_rows_tool_lib_para(dialog_id, &plan_run().table, plan_run().tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A switch whose item follows it (sensitive exactly when it is on). */
int on_switch_follows(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  static const struct {
    const char *toggle, *a, *b;
  } kFollow[] = {{P(TOGGLE_45), P(INT_10), NULL}, {P(TOGGLE_565), P(CTOL_566), P(LABEL_565)}};
  for (const auto &f : kFollow)
    if (data && data->item_id && strcmp(data->item_id, f.toggle) == 0) {
      int on = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, f.toggle);
      MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, f.a, on);
      if (f.b) MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, f.b, on);
    }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* INT_10: the fixed machining angle changed: every built fixed-contour
   operation takes the angle's side start points and cut angle, and is
   generated again (and checked) when the build switches ask for it. */
int on_fix_angle_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int angle = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(INT_10));
  int generate = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_38));
  int gouge = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_39));
  UF_DISP_refresh();
  for (int r = 0; r < plan_run().table.count; r++) {
    operation_row *row = &plan_run().table.rows[r];
    for (int k = 0; k < row->oper_count; k++) {
      tag_t oper = row->oper_p[k];
      if (!reset_fix_angle_oper(oper, row, angle) || !generate) continue;
      int status = 0;
      if (UF_CALL(UF_OPER_ask_status(oper, &status)) != 0 || !(status & UF_OPER_STATUS_REGEN)) continue;
      if (!generate_oper_path(oper)) continue;
      if (gouge && !report_gouge(oper, "CAM_fix_mach_angle_c_01", "CAM_fix_mach_angle_c_02"))
        return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* RADIO_187: program and group names from the part, the last run or the
   last run's stepped on. */
int on_name_source(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  dlg_defa last;
  memset(&last, 0, sizeof last);
  read_row_planner_dlg_state(&last);
  char part[256] = "", names[4][100];
  MY_ask_display_part_short_name(part);
  /* A part whose name cannot be read keeps the names shown (the failure
     is reported): programme groups named "-R" would be made from none. */
  if (!part[0]) return UF_UI_CB_CONTINUE_DIALOG;
  program_names_from_source(MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(RADIO_187)), part, &last, names);
  const char *items[4] = {P(STR_28), P(STR_30), P(STR_29), P(STR_31)};
  for (int i = 0; i < 4; i++) MY_dlg_set_text(PLAN_SOURCE, dialog_id, items[i], names[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OPTION_3: a frame that machines from another side asks before the
   electrodes are analysed again for it. */
int on_frame_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int direction = 0;
  if (!get_current_vie(dialog_id, plan_run().analysis, &direction) || direction == plan_run().direction) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char question[256];
  if (!read_lang_text("CAM_csys_c_03:", question, PLAN_CATALOGUE) || !MY_ask_yes_back_no(question))
    return UF_UI_CB_CONTINUE_DIALOG;
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, &plan_run().analysis, &plan_run().classes);
  assign_row_area_faces(&plan_run().table, plan_run().analysis, plan_run().classes);
  set_all_row_seq_labels(dialog_id, &plan_run().table);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_26: the auxiliary layer shown or hidden (245 for a layer outside
   1..255). */
int on_assist_layer(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int layer = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(INT_24));
  if (layer < 1 || layer > 255) {
    layer = 245;
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(INT_24), layer);
  }
  int status = 0;
  if (UF_CALL(UF_LAYER_ask_status(layer, &status)) != 0 || status == UF_LAYER_WORK_LAYER) return UF_UI_CB_CONTINUE_DIALOG;
  UF_CALL(UF_LAYER_set_status(layer, status == UF_LAYER_ACTIVE_LAYER ? UF_LAYER_INACTIVE_LAYER : UF_LAYER_ACTIVE_LAYER));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A stock or the step changed: the row is built again at the next Apply. */
int on_row_path_value(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)dialog_id;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) delete_row_tool_path_opers(row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The operation editor on the row's operations; a row never calculated is
   calculated alone first. */
int on_row_edit(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  int module = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0 || module != UF_APP_CAM) {
    show_text("edit_ope_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (row->oper_count == 0) {
    if (plan_run().elec_count == 0 || plan_run().analysis == NULL) {
      uc1601("请选择一个实体后再用些功能!", 1);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (plan_run().current == NULL) {
      show_text("CAM_apply_c_02:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    ask_dlg_cam_options(dialog_id, &plan_run().settings);
    build_mark mark;
    if (!begin_build(&mark)) return UF_UI_CB_CONTINUE_DIALOG;
    int done = set_up_frame(dialog_id);
    if (done) {
      char type[PLAN_TEMPLATE_PART_SIZE];
      MY_divide_part_name(plan_run().current->ug_template_file_name, type, sizeof type);
      ask_dlg_rows(dialog_id, &plan_run().table);
      done = calc_tool_pat(&plan_run().settings, row, 1, plan_run().mcs, plan_run().workpiece, type, plan_run().tools, plan_run().analysis,
                           &plan_run().check_blocks, 1);
    }
    if (!end_build(&mark, done, "calc_tool_pat_15")) return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (int i = 0; i < row->oper_count; i++) {
    int response = 0;
    UF_CALL(UF_UI_PARAM_edit_object(row->oper_p[i], &response));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_42: unticked rows hidden or shown greyed. */
int on_hide_unused(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int hide = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42));
  for (int i = 0; i < plan_run().table.count; i++)
    if (!plan_run().table.rows[i].oper.state) show_dlg_row_columns(dialog_id, i + 1, 0, !hide);
  return UF_UI_CB_CONTINUE_DIALOG;
}

}  // namespace planner_cmd
