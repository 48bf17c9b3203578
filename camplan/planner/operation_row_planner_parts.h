/* The planner command's parts: its run record, the one instance of it, and
   the routines its files share (the dialog's callbacks among them). */
#ifndef OPERATION_ROW_PLANNER_PARTS_H
#define OPERATION_ROW_PLANNER_PARTS_H

#include <vector>

#include "batch_runs.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "planner_build.h"
#include "planner_core.h"

#define P(x) OPERATION_ROW_PLANNER_##x
#define TOOL_LIBRARY "D:\\kx_conf\\config_tool_libref.def"
#define CAM_TEMPLATE_PART "D:\\kx_conf\\cam_kx\\TT.prt"

namespace planner_cmd {

/* ---- The run's working data ------------------------------------------- */

typedef struct planner_run {
  dlg_defa settings;
  template_def *schemes;
  const template_def *shown[PLAN_SCHEME_MAX];   /* LIST_28 line i shows scheme shown[i] */
  int shown_count;
  const template_def *current;
  oper_des_entry *descriptions;
  tool_libref_rec *tools;
  holder_libref_rec *holders;
  tag_t *elecs;
  int elec_count;
  elec_cam_data *analysis;
  face_angle_record *classes;
  spark_gap_descr *spark_defaults;
  min_radius_record *small_radii;   /* faces by their smallest radius, once asked */
  int direction;
  int batch_default_shown;   /* the stored batch scheme is among the schemes */
  int batch_default_line;
  tag_t mcs, workpiece;
  start_point_set *starts;
  check_block_rec *check_blocks;
  static_tool_path table;
  int dialog_id;
  batch_part_record *manual;    /* MULTI_LIST_57 */
  batch_part_record *watch;     /* MULTI_LIST_613 */
  const template_def *batch_shown[PLAN_SCHEME_MAX];   /* LIST_601 line i */
  int batch_shown_count;
  std::vector<tag_t> *clean_at_start;   /* loaded parts without changes when the command began */
  int apply_done;                       /* the last Apply built every ticked row */
} planner_run;

/* An Apply or a grouping that meets a failure is undone whole: the part goes
   back to the mark, and with it what the run holds of it (the frame and its
   start points, the check blocks, each row's operations, the class copies). */
typedef struct build_mark {
  UF_UNDO_mark_id_t mark;
  int failures, step_failures;
  tag_t mcs, workpiece;
  check_block_rec *check_blocks;
  std::vector<std::vector<tag_t>> opers;
  class_copy_record *copies;
} build_mark;

/* The run's working data: one record, reset when the command starts and
   freed when it ends. */
planner_run &plan_run(void);

/* The catalogue text of a key shown in a message box (nothing when the
   text is missing: the reader has shown its own box). */
void show_text(const char *key);

/* The grouping of the rows' operations with the class copies, undone whole
   when it fails; 1 when it stands. */
int group_programme(int dialog_id);

/* The lines of a scheme list item for the chosen entry of its category
   menu: "name", 37 blanks, "path". 0 (the list left as it was) when the
   all-categories or the listed-first keyword text cannot be read. */
int fill_category_list(int dialog_id, const char *menu, const char *list_item, const template_def **shown,
                       int *shown_count);

/* 1 when the row's reference tool is in the tool list (or none); else the
   message naming it and 0. */
int ref_tool_present(const template_oper *o);

/* Shows the table's rows and hides the rest. */
void show_table(int dialog_id);

/* A scheme picked: its rows fill the table, all of them or none. */
int on_scheme_picked(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The table row of a row item's callback data; its index in *n. */
operation_row *row_of(UF_STYLER_item_value_type_p_t data, int *n);

/* A row's items: its tick, description, tool, reference tool, feed and
   speed. */
int on_row_tick(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_description(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_ref_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_feed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_speed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* Highlights the row's area faces (the others' off) and shows its number. */
int on_row_show(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* ACTION_45: every highlight of the planner off. */
void clear_planner_highlights(void);

/* ACTION_51: operations of another scheme put before or after the chosen
   row; all of them or none (their tools must be in the library). */
int on_insert_opers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* ACTION_56, 57, 59 and 60: the chosen row copied, moved up or down, or
   deleted. */
int on_copy_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_move_up(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_move_down(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_delete_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* ACTION_58: the table saved as a new scheme under names the sub-dialog
   proposes and the user confirms. */
int on_save_scheme_as(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* A row's picks: its area faces, its depth point and its start points. */
int on_row_pick_faces(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_depth_point(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_row_start_points(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* A column switched on or off: its head and every row's item follow. */
int on_column_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* A stock or its switch changed: the switch's value item follows it, and
   every row's stocks are worked out again. */
int on_stock_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* RADIO_187: program and group names from the part, the last run or the
   last run's stepped on. */
int on_name_source(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The electrode list and angle classes for the current frame and scheme. */
void analyse_electrodes(int dialog_id);

/* Apply: the frame and workpiece, then the ticked rows built and calculated
   from the scheme's template part. */
int planner_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The dialog goes: the chosen scheme line and the batch default scheme's
   text join the record before the runner saves it; the rows' faces are
   unhighlighted. */
void save_when_modified(int save);

/* BLO_25: sheets from faces on the auxiliary layer: moved copies (0),
   offsets (1) or patches over holes (2), at the distance REAL_543. */
int on_aux_sheets(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The visible solids but clamps and bottom blocks, at most 200 (host
   memory); 0 when they cannot be asked. */
int screen_solids_but_fixtures(tag_t **solids, int *count);

/* The settings items into the record; the batch default scheme's text is
   settled when the dialog closes. */
void read_dialog_settings(int dialog_id);

/* The finishing step of a part: groups and class copies, then the whole
   programme opened in the navigator; 0 when the grouping failed and was
   undone. */
int finish_part(int dialog_id);

/* The watched folder's list (MULTI_LIST_613) and its buttons: run, scan
   again, add files, open, open the next, remove. */
int on_watch_run(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_watch_rescan(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_watch_add_files(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_watch_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_watch_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_watch_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* OPTION_592: LIST_601 holds the schemes of the chosen category. */
int on_batch_category(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* LIST_601: the chosen scheme for the chosen watch parts. */
int on_batch_scheme_assign(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* LIST_601 double-clicked: the scheme opened. The calculation and return
   folders and the return switch follow. */
int on_batch_scheme_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_choose_calc_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_choose_return_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
int on_return_folder_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* TOGGLE_531: the scheme chosen again for the current electrodes. */
int on_auto_scheme_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The manual part list (MULTI_LIST_57): parts added. */
int on_manual_add(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The lines go; the records stay, so the parts are still refused. */
int on_manual_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The current part finished and saved, then the chosen part opened and the
   planner made ready for it. */
int on_manual_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

int on_manual_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* Every listed part (the first 100) generated and, when asked, saved. */
int on_manual_calc_all(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* Sets the mark and notes the run; 0 when the host cannot set one (the
   failure is reported): the build must not start, it could not be undone. */
int begin_build(build_mark *m);

/* Ends a build begun by begin_build: when a host call or a step in it
   failed (after its report) or the build itself did not finish, the part
   and the run go back to the mark and the message `undone_key` says so.
   1 when the build stands. */
int end_build(build_mark *m, int finished, const char *undone_key);

int on_use_tool_library(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* A switch whose item follows it (sensitive exactly when it is on). */
int on_switch_follows(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* INT_10: the fixed machining angle changed: every built fixed-contour
   operation takes the angle's side start points and cut angle, and is
   generated again (and checked) when the build switches ask for it. */
int on_fix_angle_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* OPTION_3: a frame that machines from another side asks before the
   electrodes are analysed again for it. */
int on_frame_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* ACTION_26: the auxiliary layer shown or hidden (245 for a layer outside
   1..255). */
int on_assist_layer(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* A stock or the step changed: the row is built again at the next Apply. */
int on_row_path_value(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The operation editor on the row's operations; a row never calculated is
   calculated alone first. */
int on_row_edit(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* TOGGLE_42: unticked rows hidden or shown greyed. */
int on_hide_unused(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* The MCS and the workpiece of the run: made at the first Apply, kept for
   the next ones. 0 after a message. */
int set_up_frame(int dialog_id);

}  // namespace planner_cmd

#endif
