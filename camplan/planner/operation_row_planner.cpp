/* operation_row_planner: the electrode CAM planner. From the picked (or all
   visible) electrodes and a machining scheme it shows the scheme's rows in a
   25-row table that the user edits; Apply builds and calculates the rows,
   the finishing close groups the programme.
   Entries: ufusr, ufusr_ask_unload (1).
   Reads: config_cam.def, config_tool_libref.def, the scheme files and
   oper_des.def of cam_kx\cam_list, the catalogue operation_row_planner.txt.
   Writes: temp\operation_row_planner.dat (the dialog's settings, 1,864
   bytes) when the dialog closes. */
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
#include "geomlib.h"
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

#define P(x) OPERATION_ROW_PLANNER_##x
#define TOOL_LIBRARY "D:\\kx_conf\\config_tool_libref.def"
#define CAM_TEMPLATE_PART "D:\\kx_conf\\cam_kx\\TT.prt"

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

static planner_run s_run;

static void run_reset(void)
{
  memset(&s_run, 0, sizeof s_run);
  init_static_tool_path(&s_run.table);
}

static void run_free(void)
{
  set_planner_tool_list(NULL);
  set_planner_holder_list(NULL);
  free_holder_libref_list(&s_run.holders);
  if (s_run.starts) {
    free_start_point_set(s_run.starts);
    free(s_run.starts);
  }
  planner_forget_start_points();
  free_check_block_list(&s_run.check_blocks);
  free_static_tool_path(&s_run.table);
  free_batch_part_list(&s_run.manual);
  free_batch_part_list(&s_run.watch);
  free_elec_anay_list(&s_run.analysis);
  free_face_class_arrays(&s_run.classes);
  free_simple_list(&s_run.small_radii);
  free_template_def_list(&s_run.schemes);
  MY_free_kx_cam_insert(&s_run.descriptions);
  MY_free_tool_libref_list(&s_run.tools);
  free(s_run.spark_defaults);
  s_run.spark_defaults = NULL;
  UF_free(s_run.elecs);
  s_run.elecs = NULL;
  s_run.elec_count = 0;
}

static void analyse_electrodes(int dialog_id);
static int set_up_frame(int dialog_id);
static void read_dialog_settings(int dialog_id);
static int finish_part(int dialog_id);

/* The catalogue text of a key shown in a message box (nothing when the
   text is missing: the reader has shown its own box). */
static void show_text(const char *key) { MY_show_catalogue_text(key, PLAN_CATALOGUE); }

/* ---- Builds taken back whole ------------------------------------------ */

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

/* Sets the mark and notes the run; 0 when the host cannot set one (the
   failure is reported): the build must not start, it could not be undone. */
static int begin_build(build_mark *m)
{
  m->copies = NULL;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &m->mark)) != 0) return 0;
  m->failures = MY_reported_call_failures();
  m->step_failures = planner_step_failures();
  m->mcs = s_run.mcs;
  m->workpiece = s_run.workpiece;
  m->check_blocks = s_run.check_blocks;
  m->opers.assign(s_run.table.count, std::vector<tag_t>());
  for (int i = 0; i < s_run.table.count; i++) {
    const operation_row *row = &s_run.table.rows[i];
    m->opers[i].assign(row->oper_p, row->oper_p + row->oper_count);
  }
  m->copies = save_class_copies();
  return 1;
}

static void restore_row_opers(const std::vector<std::vector<tag_t>> &saved)
{
  for (int i = 0; i < s_run.table.count && i < (int)saved.size(); i++) {
    operation_row *row = &s_run.table.rows[i];
    if (row->oper_p) UF_free(row->oper_p);
    row->oper_p = NULL;
    row->oper_count = 0;
    if (!plan_append_tags(&row->oper_p, &row->oper_count, saved[i].data(), (int)saved[i].size()))
      prompt_allocate_memory_er();
  }
}

/* The run as it was at the mark, after the part went back to it. */
static void restore_run(build_mark *m)
{
  if (m->mcs == NULL_TAG) {
    if (s_run.starts) {
      free_start_point_set(s_run.starts);
      free(s_run.starts);
      s_run.starts = NULL;
    }
    planner_forget_start_points();
  }
  s_run.mcs = m->mcs;
  s_run.workpiece = m->workpiece;
  if (m->check_blocks == NULL) free_check_block_list(&s_run.check_blocks);
  restore_row_opers(m->opers);
  restore_class_copies(m->copies);
  m->copies = NULL;
}

/* Ends a build begun by begin_build: when a host call or a step in it
   failed (after its report) or the build itself did not finish, the part
   and the run go back to the mark and the message `undone_key` says so.
   1 when the build stands. */
static int end_build(build_mark *m, int finished, const char *undone_key)
{
  int clean = finished && MY_reported_call_failures() == m->failures && planner_step_failures() == m->step_failures;
  if (!clean) {
    int undone = UF_CALL(UF_UNDO_undo_to_mark(m->mark, NULL)) == 0;
    if (undone) restore_run(m);
    planner_message(undone ? undone_key : "planner_undo_failed_01");
  }
  drop_class_copies(m->copies);
  m->copies = NULL;
  UF_UNDO_delete_mark(m->mark, NULL);
  return clean;
}

/* The grouping of the rows' operations with the class copies, undone whole
   when it fails; 1 when it stands. */
static int group_programme(int dialog_id)
{
  build_mark mark;
  if (!begin_build(&mark)) return 0;
  ask_row_states(dialog_id, s_run.table.rows, s_run.table.count);
  int done =
      copy_other_tool_pat(&s_run.settings, s_run.table.rows, s_run.table.count, s_run.workpiece, s_run.analysis);
  return end_build(&mark, done, "copy_other_tool_pat_06");
}

/* ---- Tools ------------------------------------------------------------ */

/* The tool list of the OPTION_7 choice: a library section, or the part's. */
static void load_tools(int choice)
{
  tool_libref_rec *list = NULL;
  if (choice >= 0 && choice < 6) {
    char key[64];
    snprintf(key, sizeof key, "tool_data_define_start_%d:", choice + 1);
    if (!MY_read_tool_libref_ne(key, &list, TOOL_LIBRARY)) return;
  } else if (!MY_read_current_part_too(&list)) {
    return;
  }
  set_planner_tool_list(NULL);
  MY_free_tool_libref_list(&s_run.tools);
  s_run.tools = list;
  set_planner_tool_list(list);
}

/* ---- Scheme list ------------------------------------------------------ */

/* The lines of a scheme list item for the chosen entry of its category
   menu: "name", 37 blanks, "path". 0 (the list left as it was) when the
   all-categories or the listed-first keyword text cannot be read. */
static int fill_category_list(int dialog_id, const char *menu, const char *list_item, const template_def **shown,
                              int *shown_count)
{
  char all[FRAME_TEXT_BUFSIZE], first[FRAME_TEXT_BUFSIZE], text[256];
  if (!read_lang_text("set_template_category_valu_01:", all, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_template_category_c_02:", first, PLAN_CATALOGUE))
    return 0;
  int c = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, menu);
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, menu, c, text, sizeof text);
  *shown_count = schemes_of_category(s_run.schemes, text, all, first, shown, PLAN_SCHEME_MAX);
  std::vector<std::string> lines;
  for (int i = 0; i < *shown_count; i++)
    lines.push_back(std::string(shown[i]->template_name) + "                                     " +
                    shown[i]->template_file_name);
  std::vector<const char *> p;
  for (const std::string &l : lines) p.push_back(l.c_str());
  MY_dlg_set_entries(PLAN_SOURCE, dialog_id, list_item, p.data(), (int)p.size());
  return 1;
}

/* LIST_28 of the chosen category; the scheme of each line is kept by index,
   the saved line chosen when there is one. */
static void fill_scheme_list(int dialog_id)
{
  if (!fill_category_list(dialog_id, P(OPTION_59), P(LIST_28), s_run.shown, &s_run.shown_count)) return;
  int saved = s_run.settings.tool_template;
  if (s_run.shown_count > 0)
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(LIST_28), saved >= 0 && saved < s_run.shown_count ? saved : 0);
}

/* 1 when the row's reference tool is in the tool list (or none); else the
   message naming it and 0. */
static int ref_tool_present(const template_oper *o)
{
  int index = 0;
  if (find_tool_index_by_name(o->ref_tool_name, s_run.tools, &index) || strcmp(o->ref_tool_name, "N") == 0) return 1;
  char msg[500];
  snprintf(msg, sizeof msg, "在刀具库没有名称为 %s 的刀具(目前用于参考刀具), 请在刀具库中建此刀具!", o->ref_tool_name);
  uc1601(msg, 1);
  return 0;
}

/* 1 when every tool the scheme's first 25 rows name is in the tool list;
   else the message naming the first missing one and 0. */
static int scheme_tools_present(const template_def *scheme)
{
  int n = 0;
  for (const template_oper *o = scheme->template_oper_head; o && n < PLAN_ROW_MAX; o = o->next, n++) {
    int index = 0;
    if (!find_tool_index_by_name(o->tool_name, s_run.tools, &index)) {
      char a[256], b[256], msg[700];
      if (read_lang_text("CAM_tool_path_template_list_c_05:", a, PLAN_CATALOGUE) &&
          read_lang_text("CAM_tool_path_template_list_c_06:", b, PLAN_CATALOGUE)) {
        snprintf(msg, sizeof msg, "%s %s %s", a, o->tool_name, b);
        uc1601(msg, 1);
      }
      return 0;
    }
    if (!ref_tool_present(o)) return 0;
  }
  return 1;
}

/* Shows the table's rows and hides the rest. */
static void show_table(int dialog_id)
{
  for (int i = 0; i < s_run.table.count; i++) {
    operation_row *row = &s_run.table.rows[i];
    set_dlg_row_values(dialog_id, row, i + 1);
    show_dlg_row_columns(dialog_id, i + 1, 0, 1);
    set_row_state_items(dialog_id, row, i + 1);
  }
  set_all_row_seq_labels(dialog_id, &s_run.table);
  for (int n = s_run.table.count + 1; n <= PLAN_ROW_MAX; n++) show_dlg_row_columns(dialog_id, n, 0, 0);
  s_run.table.sel_tool_path_item = -1;
}

/* check_oper_mutex of config_cam.def (1 when it cannot be read), once a run. */
static int check_oper_mutex(void)
{
  static int s_read = 0;
  static double s_value = 1;
  if (!s_read) {
    char text[FRAME_TEXT_BUFSIZE];
    if (read_config_value_char_quiet("check_oper_mutex:", text, PLAN_CONFIG)) s_value = atof(text);
    s_read = 1;
  }
  return s_value != 0;
}

/* A smart scheme's table rebuilt by its rules; the table keeps its rows
   unless the whole rebuild succeeds. */
static int fill_table_by_smart_rules(int dialog_id, template_def *scheme)
{
  static_tool_path *built = (static_tool_path *)calloc(1, sizeof *built);
  if (built == NULL) {
    prompt_allocate_memory_er();
    return 0;
  }
  init_static_tool_path(built);
  int ok = with_smart_template_re_set_tool_pat(dialog_id, built, s_run.analysis, s_run.classes, s_run.tools, scheme,
                                               s_run.descriptions);
  if (ok) {
    for (int i = 0; i < PLAN_ROW_MAX; i++) clear_operation_row(&s_run.table.rows[i]);
    s_run.table = *built;
  } else {
    free_static_tool_path(built);
  }
  free(built);
  return ok;
}

/* A scheme picked: its rows fill the table, all of them or none. */
static int on_scheme_picked(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = plan_list_index(dialog_id, P(LIST_28));
  if (i < 0 || i >= s_run.shown_count) {
    show_text("CAM_tool_path_template_list_c_03:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const template_def *scheme = s_run.shown[i];
  if (!scheme_tools_present(scheme)) return UF_UI_CB_CONTINUE_DIALOG;
  char smart[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("CAM_tool_path_template_list_c_01:", smart, PLAN_CATALOGUE) || !smart[0])
    return UF_UI_CB_CONTINUE_DIALOG;
  if (strstr(scheme->template_name, smart)) {
    if (!fill_table_by_smart_rules(dialog_id, (template_def *)scheme)) return UF_UI_CB_CONTINUE_DIALOG;
    s_run.current = scheme;
    set_edm_side_divide_rows(dialog_id, &s_run.table, s_run.analysis);
  } else {
    s_run.current = scheme;
    copy_scheme_rows_to_table(scheme, &s_run.table);
    if (check_oper_mutex()) set_edm_side_divide_rows(dialog_id, &s_run.table, s_run.analysis);
  }
  set_row_oper_options(dialog_id, s_run.table.rows, s_run.table.count, s_run.descriptions);
  re_not_area_face_cav_two_kc_stat(dialog_id, &s_run.table, s_run.analysis, s_run.tools);
  assign_row_area_faces(&s_run.table, s_run.analysis, s_run.classes);
  re_set_dlg_part_and_floor_stoc(dialog_id, &s_run.table);
  set_all_rows_tool_lib_para(dialog_id, &s_run.table, s_run.tools);
  set_flow_row_ref_tool(dialog_id, &s_run.table, s_run.tools);
  show_table(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A double click on a scheme: its file in the text editor (started with the
   path as its one argument, only when the editor is installed). */
static int on_scheme_double_click(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = plan_list_index(dialog_id, P(LIST_28));
  if (i < 0 || i >= s_run.shown_count) {
    show_text("CAM_tool_path_template_list_double_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (MY_file_exists(PLAN_EDITOR)) {
    const char *args[1] = {s_run.shown[i]->template_file_name};
    kx_run_program_args(PLAN_EDITOR, args, 1, -1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_category_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  fill_scheme_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_tool_library_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  load_tools(MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_7)));
  set_row_tool_options(dialog_id, s_run.tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Row callbacks ---------------------------------------------------- */

/* The row number of a row item's name ("ROW_12_FEED_INT" -> 12), 0 else. */
static int item_row(const char *item)
{
  int n = 0;
  return item && sscanf(item, "ROW_%d_", &n) == 1 && n >= 1 && n <= PLAN_ROW_MAX ? n : 0;
}

static operation_row *row_of(UF_STYLER_item_value_type_p_t data, int *n)
{
  *n = item_row(data ? data->item_id : NULL);
  return *n >= 1 && *n <= s_run.table.count ? &s_run.table.rows[*n - 1] : NULL;
}

static int on_row_tick(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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

static int on_row_description(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  char item[64], des[256], oper[PLAN_OPER_NAME_SIZE];
  snprintf(item, sizeof item, "ROW_%d_OPER_OPTION", n);
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, item, MY_dlg_ask_int(PLAN_SOURCE, dialog_id, item), des, sizeof des);
  if (find_oper_name_by_des(des, oper, s_run.table.rows, s_run.table.count, s_run.descriptions)) {
    MY_copy_text(row->oper.oper_name, sizeof row->oper.oper_name, oper);
    delete_row_tool_path_opers(row);
  } else {
    char a[256], b[256], msg[800];
    if (read_lang_text("sel_dlg_des_set_oper_nam_01:", a, PLAN_CATALOGUE) &&
        read_lang_text("sel_dlg_des_set_oper_nam_02:", b, PLAN_CATALOGUE)) {
      snprintf(msg, sizeof msg, "%s %s %s", a, des, b);
      uc1601(msg, 1);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_tool_lib_para(dialog_id, row, n, s_run.tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_ref_tool(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)dialog_id;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) delete_row_tool_path_opers(row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_feed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_oper_feed_speed(dialog_id, row, n, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_speed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) set_row_oper_feed_speed(dialog_id, row, n, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Highlights the row's area faces (the others' off) and shows its number. */
static int on_row_show(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < s_run.table.count; i++)
    for (int k = 0; k < s_run.table.rows[i].area_face_count; k++)
      UF_DISP_set_highlight(s_run.table.rows[i].area_face_p[k], 0);
  UF_DISP_refresh();
  for (int k = 0; k < row->area_face_count; k++) UF_DISP_set_highlight(row->area_face_p[k], 1);
  if (MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_533)))
    for (int k = 0; k < row->oper_count; k++) UF_CALL(UF_PARAM_replay_path(row->oper_p[k]));
  s_run.table.sel_tool_path_item = n - 1;
  char label[16];
  snprintf(label, sizeof label, "%d", n);
  MY_dlg_set_label(PLAN_SOURCE, dialog_id, P(LABEL_SEL_NO), label);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Analysis actions ------------------------------------------------- */

/* ACTION_45: every highlight of the planner off. */
static void clear_planner_highlights(void)
{
  for (int i = 0; i < s_run.table.count; i++)
    for (int k = 0; k < s_run.table.rows[i].area_face_count; k++)
      UF_DISP_set_highlight(s_run.table.rows[i].area_face_p[k], 0);
  for (const elec_cam_data *e = s_run.analysis; e; e = e->next)
    for (const area_record *a = e->non_flat_area_list; a; a = a->next)
      for (const face_record *f = a->area_faces; f; f = f->next) UF_DISP_set_highlight(f->face_tag, 0);
  for (const min_radius_record *m = s_run.small_radii; m; m = m->next) UF_DISP_set_highlight(m->face_tag, 0);
  UF_DISP_refresh();
}

static int on_clear_highlights(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  (void)dialog;
  (void)data;
  clear_planner_highlights();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_45: the faces whose smallest radius is at most the chosen limit. */
static int on_small_radius_faces(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  if (s_run.analysis == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  int direction = 0;
  if (!get_current_vie(dialog_id, s_run.analysis, &direction)) return UF_UI_CB_CONTINUE_DIALOG;
  clear_planner_highlights();
  static const double kLimits[] = {5, 4.5, 4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5, 0.3};
  int choice = data ? data->value.integer : 0;
  double limit = choice >= 1 && choice <= 11 ? kLimits[choice - 1] : 20;
  if (s_run.small_radii == NULL && !anay_elec_face_min_radii(s_run.analysis, direction, &s_run.small_radii))
    return UF_UI_CB_CONTINUE_DIALOG;
  int found = 0;
  for (const min_radius_record *m = s_run.small_radii; m; m = m->next)
    if (m->radius <= limit + 0.03) {
      UF_DISP_set_highlight(m->face_tag, 1);
      found++;
    }
  if (found > 0) {
    char l[64], msg[200];
    MY_format_decimals_trim(limit, 2, l);
    snprintf(msg, sizeof msg, "R小于或等于 %s 的面有 %d 个.", l, found);
    uc1601(msg, 1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_47: point pairs picked until the user stops; each pair's
   distance drawn over a temporary line between them. */
static int on_two_point_distance(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  (void)dialog;
  (void)data;
  char first[256], second[256];
  if (!read_lang_text("CAM_two_point_dist_c_01:", first, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_two_point_dist_c_02:", second, PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  for (;;) {
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    int mode = 0;
    if (uc1616(first, &mode, 0, a) != UF_UI_POINT_GIVEN) break;
    if (uc1616(second, &mode, 0, b) != UF_UI_POINT_GIVEN) break;
    UF_CALL(UF_DISP_display_temporary_line(NULL_TAG, UF_DISP_USE_WORK_VIEW, a, b, NULL));
    double mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    char text[64];
    MY_format_decimals_trim(MY_point_dist(a, b), 2, text);
    UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_WORK_VIEW, text, mid, UF_DISP_TOPCENTER, NULL, 5, 0));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_48: the rows' area faces shown in a pick to be corrected; a
   changed pick re-classes the areas and refills the area rows. */
static int on_repick_area_faces(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char cue[256], title[256];
  if (!read_lang_text("CAM_disp_area_face_c_01:", cue, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_disp_area_face_c_02:", title, PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  operation_row all;
  memset(&all, 0, sizeof all);
  for (const elec_cam_data *e = s_run.analysis; e; e = e->next)
    for (const area_record *a = e->non_flat_area_list; a; a = a->next)
      for (const face_record *f = a->area_faces; f; f = f->next)
        plan_append_tags(&all.area_face_p, &all.area_face_count, &f->face_tag, 1);
  int response = 0, count = 0;
  tag_t *faces = NULL;
  UF_CALL(UF_UI_select_with_class_dialog(cue, title, UF_UI_SEL_SCOPE_WORK_PART, plan_area_face_sel_init, &all,
                                         &response, &count, &faces));
  if (response == UF_UI_OK) {
    int same = count == all.area_face_count;
    for (int i = 0; i < all.area_face_count && same; i++) {
      int in = 0;
      for (int k = 0; k < count && !in; k++) in = faces[k] == all.area_face_p[i];
      same = in;
    }
    if (!same && re_set_area_face_with_sel_fac(dialog_id, s_run.analysis, faces, count))
      reassign_row_angle_area_faces(&s_run.table, s_run.analysis);
  }
  UF_free(faces);
  UF_free(all.area_face_p);
  set_all_row_seq_labels(dialog_id, &s_run.table);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_39: the electrodes picked again (any solid), analysed afresh and
   the scheme's rows filled for them. */
static int on_repick_electrodes(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  char prompt[256];
  if (!read_lang_text("CAM_sel_solid_c_01:", prompt, PLAN_CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt) || count == 0) {
    UF_free(solids);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  clear_planner_highlights();
  UF_free(s_run.elecs);
  s_run.elecs = solids;
  s_run.elec_count = count;
  s_run.direction = 0;
  free_simple_list(&s_run.small_radii);
  free_static_tool_path(&s_run.table);
  set_dlg_rmf_and_spar(dialog_id, s_run.elecs, s_run.elec_count, &s_run.spark_defaults);
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, s_run.analysis, s_run.classes);
  if (!sel_template_by_elec_attr(dialog_id, s_run.elecs, s_run.elec_count) && s_run.settings.auto_sel_cam_template)
    auto_sel_cam_templat(dialog_id, s_run.schemes);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  else show_table(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Row editing ------------------------------------------------------ */

/* The rows as the dialog holds them into the table, and after an edit the
   table back into the dialog with the row rules; the selection shown. */
static void table_from_dialog(int dialog_id) { ask_dlg_rows(dialog_id, &s_run.table); }

static void table_to_dialog(int dialog_id, int selected)
{
  int keep = s_run.table.sel_tool_path_item;
  set_row_oper_options(dialog_id, s_run.table.rows, s_run.table.count, s_run.descriptions);
  show_table(dialog_id);
  s_run.table.sel_tool_path_item = selected >= 0 ? selected : keep;
  char label[16] = "";
  if (s_run.table.sel_tool_path_item >= 0 && s_run.table.sel_tool_path_item < s_run.table.count)
    snprintf(label, sizeof label, "%d", s_run.table.sel_tool_path_item + 1);
  else
    s_run.table.sel_tool_path_item = -1;
  MY_dlg_set_label(PLAN_SOURCE, dialog_id, P(LABEL_SEL_NO), label);
}

/* ACTION_51: operations of another scheme put before or after the chosen
   row; all of them or none (their tools must be in the library). */
static int on_insert_opers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (s_run.table.count >= PLAN_ROW_MAX) {
    uc1601("列表刀路最多25个操作刀路(包括隐藏和未使用的 ),目前已有25个操作刀路，不能再插入!(可以删除不用的操作后再插入)", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int p = s_run.table.sel_tool_path_item;
  if (p < 0 || p >= s_run.table.count) {
    uc1601("请点击操作的显示功能，以选定一条刀路, 插入的操作将在这条刀路的前或后面。", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  static insert_pick pick;
  if (run_insert_oper_dlg(s_run.schemes, &pick) == 0) return UF_UI_CB_CONTINUE_DIALOG;
  if (s_run.table.count + pick.count > PLAN_ROW_MAX) {
    uc1601("原先的刀路与插入的操作的刀路合并后不能超过25个刀路操作，目前已超过，将不做处理!", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  /* A tool or reference tool the list lacks would leave the new rows'
     menus showing another tool than the row builds with: nothing is
     inserted then. */
  for (int i = 0; i < pick.count; i++) {
    int index = 0;
    if (!find_tool_index_by_name(pick.rows[i]->tool_name, s_run.tools, &index)) {
      char msg[400];
      snprintf(msg, sizeof msg, "在刀具库没有名称为 %s 的刀具, 请在刀具库中建此刀具!", pick.rows[i]->tool_name);
      uc1601(msg, 1);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (!ref_tool_present(pick.rows[i])) return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  int first = 0, last = -1;
  if (!insert_scheme_rows(&s_run.table, p, &pick, &first, &last)) return UF_UI_CB_CONTINUE_DIALOG;
  /* Only the new rows get faces, stocks and cutting data of their own. */
  static_tool_path added;
  init_static_tool_path(&added);
  for (int i = first; i <= last; i++) added.rows[added.count++] = s_run.table.rows[i];
  re_not_area_face_cav_two_kc_stat(dialog_id, &added, s_run.analysis, s_run.tools);
  assign_row_area_faces(&added, s_run.analysis, s_run.classes);
  set_flow_row_ref_tool(dialog_id, &added, s_run.tools);
  for (int i = first; i <= last; i++) s_run.table.rows[i] = added.rows[i - first];
  table_to_dialog(dialog_id, -1);   /* the selected row number stays */
  set_inserted_rows_stock(dialog_id, &s_run.table, first, last);
  set_inserted_rows_cut_data(dialog_id, &s_run.table, s_run.tools, first, last);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_copy_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int p = s_run.table.sel_tool_path_item;
  if (s_run.table.count >= PLAN_ROW_MAX) {
    uc1601("列表刀路最多25个操作刀路(包括隐藏和未使用的 ),目前已有25个操作刀路，不能再插入!", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (p < 0 || p >= s_run.table.count) {
    uc1601("请点击操作的“选中”按键，以选定一条刀路, 插入的操作将在这条刀路的前或后面。", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  if (copy_table_row(&s_run.table, p)) table_to_dialog(dialog_id, p + 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The partner of a move: the next row, or with hidden unused rows the next
   ticked one; -1 when there is none. */
static int move_partner(int dialog_id, int p, int step)
{
  if (!MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42))) return p + step;
  for (int k = p + step; k >= 0 && k < s_run.table.count; k += step)
    if (s_run.table.rows[k].oper.state) return k;
  return -1;
}

static int move_row(int dialog_id, int step)
{
  int p = s_run.table.sel_tool_path_item;
  if (p < 0 || p >= s_run.table.count) {
    uc1601(step < 0 ? "请点击操作的“选中”按键，选定一条刀路上移" : "请点击操作的“选中”按键，选定一条刀路下移", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (step < 0 && p == 0) {
    uc1601("已是第一条刀路，不可以再上移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (step > 0 && p == s_run.table.count - 1) {
    uc1601("已是最后一条刀路，不可以再下移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  int partner = move_partner(dialog_id, p, step);
  if (partner < 0) {
    if (step < 0) uc1601("已是第一条刀路，不需要再上移！", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  swap_table_rows(&s_run.table, p, partner);
  table_to_dialog(dialog_id, partner);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_move_up(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  return move_row(dialog_id, -1);
}

static int on_move_down(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  return move_row(dialog_id, 1);
}

static int on_delete_row(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int p = s_run.table.sel_tool_path_item;
  if (p < 0 || p >= s_run.table.count) {
    uc1601("请点击操作的“选中”按键，以选定一条要删除的刀路后再有此功能.", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  table_from_dialog(dialog_id);
  delete_table_row(&s_run.table, p);
  table_to_dialog(dialog_id, p < s_run.table.count ? p : -1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_58: the table saved as a new scheme under names the sub-dialog
   proposes and the user confirms. */
static int on_save_scheme_as(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (s_run.current == NULL) {
    show_text("CAM_apply_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char path[PLAN_SCHEME_SAVEAS_TEXT], name[PLAN_SCHEME_SAVEAS_TEXT], category[PLAN_SCHEME_SAVEAS_TEXT],
      part[PLAN_SCHEME_SAVEAS_TEXT];
  MY_copy_text(path, sizeof path, s_run.current->template_file_name);
  MY_copy_text(name, sizeof name, s_run.current->template_name);
  MY_copy_text(category, sizeof category, s_run.current->template_category_name);
  MY_copy_text(part, sizeof part, s_run.current->ug_template_file_text);
  if (!run_template_saveas_dlg(path, name, category, part)) return UF_UI_CB_CONTINUE_DIALOG;
  ask_dlg_rows(dialog_id, &s_run.table);
  write_scheme_template_file(path, name, category, part, s_run.table.rows, s_run.table.count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_pick_faces(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) {
    clear_planner_highlights();
    sel_area_fac(dialog_id, row, n);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_depth_point(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)dialog_id;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) sel_depth_poin(row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_row_start_points(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  int n = 0;
  operation_row *row = row_of(data, &n);
  if (row) {
    row->oper.start_pt = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, data->item_id);
    ask_row_start_points(dialog_id, data->item_id, row);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A column switched on or off: its head and every row's item follow. */
static int on_column_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  set_dlg_column_labels(dialog_id);
  for (int i = 0; i < s_run.table.count; i++) {
    show_dlg_row_columns(dialog_id, i + 1, 0, 1);
    set_row_state_items(dialog_id, &s_run.table.rows[i], i + 1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Global items ----------------------------------------------------- */

/* A stock or its switch changed: the switch's value item follows it, and
   every row's stocks are worked out again. */
static int on_stock_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
  re_set_dlg_part_and_floor_stoc(dialog_id, &s_run.table);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_use_tool_library(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  set_all_rows_tool_lib_para(dialog_id, &s_run.table, s_run.tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A switch whose item follows it (sensitive exactly when it is on). */
static int on_switch_follows(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
static int on_fix_angle_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int angle = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(INT_10));
  int generate = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_38));
  int gouge = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_39));
  UF_DISP_refresh();
  for (int r = 0; r < s_run.table.count; r++) {
    operation_row *row = &s_run.table.rows[r];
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
static int on_name_source(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
static int on_frame_changed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int direction = 0;
  if (!get_current_vie(dialog_id, s_run.analysis, &direction) || direction == s_run.direction) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char question[256];
  if (!read_lang_text("CAM_csys_c_03:", question, PLAN_CATALOGUE) || !MY_ask_yes_back_no(question))
    return UF_UI_CB_CONTINUE_DIALOG;
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, s_run.analysis, s_run.classes);
  assign_row_area_faces(&s_run.table, s_run.analysis, s_run.classes);
  set_all_row_seq_labels(dialog_id, &s_run.table);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_26: the auxiliary layer shown or hidden (245 for a layer outside
   1..255). */
static int on_assist_layer(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
static int on_row_path_value(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
static int on_row_edit(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
    if (s_run.elec_count == 0 || s_run.analysis == NULL) {
      uc1601("请选择一个实体后再用些功能!", 1);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (s_run.current == NULL) {
      show_text("CAM_apply_c_02:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    ask_dlg_cam_options(dialog_id, &s_run.settings);
    build_mark mark;
    if (!begin_build(&mark)) return UF_UI_CB_CONTINUE_DIALOG;
    int done = set_up_frame(dialog_id);
    if (done) {
      char type[PLAN_TEMPLATE_PART_SIZE];
      MY_divide_part_name(s_run.current->ug_template_file_name, type, sizeof type);
      ask_dlg_rows(dialog_id, &s_run.table);
      done = calc_tool_pat(&s_run.settings, row, 1, s_run.mcs, s_run.workpiece, type, s_run.tools, s_run.analysis,
                           &s_run.check_blocks, 1);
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
static int on_hide_unused(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int hide = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42));
  for (int i = 0; i < s_run.table.count; i++)
    if (!s_run.table.rows[i].oper.state) show_dlg_row_columns(dialog_id, i + 1, 0, !hide);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Callbacks of every row's items: item suffix | reason | step. */
static const struct {
  const char *what;
  int reason;
  MY_dialog_step step;
} kRowSteps[] = {
    {"STATE_TOGGLE", UF_STYLER_VALUE_CHANGED_CB, on_row_tick},
    {"OPER_OPTION", UF_STYLER_ACTIVATE_CB, on_row_description},
    {"TOOL_OPTION", UF_STYLER_ACTIVATE_CB, on_row_tool},
    {"REF_TOOL_OPTION", UF_STYLER_ACTIVATE_CB, on_row_ref_tool},
    {"DISP_AREA_ACTION", UF_STYLER_ACTIVATE_CB, on_row_show},
    {"FEED_INT", UF_STYLER_ACTIVATE_CB, on_row_feed},
    {"SPEED_INT", UF_STYLER_ACTIVATE_CB, on_row_speed},
    {"SEL_FACE_ACTION", UF_STYLER_ACTIVATE_CB, on_row_pick_faces},
    {"PART_STOCK_REAL", UF_STYLER_ACTIVATE_CB, on_row_path_value},
    {"FLOOR_STOCK_REAL", UF_STYLER_ACTIVATE_CB, on_row_path_value},
    {"STEP_OR_DEPTH_REAL", UF_STYLER_ACTIVATE_CB, on_row_path_value},
    {"EDIT_OPER_ACTION", UF_STYLER_ACTIVATE_CB, on_row_edit},
    {"CUT_DEPTH_ACTION", UF_STYLER_ACTIVATE_CB, on_row_depth_point},
    {"START_PT_OPTION", UF_STYLER_ACTIVATE_CB, on_row_start_points},
};

/* ---- Analysis --------------------------------------------------------- */

/* The electrode list and angle classes for the current frame and scheme. */
static void analyse_electrodes(int dialog_id)
{
  free_elec_anay_list(&s_run.analysis);
  free_face_class_arrays(&s_run.classes);
  double dia = 0;
  int i = plan_list_index(dialog_id, P(LIST_28));
  get_call_area_di(i >= 0 && i < s_run.shown_count ? s_run.shown[i] : NULL, s_run.tools, &dia);
  if (!anay_elec_cam_dat(dialog_id, s_run.elecs, s_run.elec_count, &s_run.analysis, &s_run.direction, dia)) return;
  anay_solid_angle_fac(dialog_id, s_run.analysis, &s_run.classes, &s_run.direction);
  set_is_gw_ele(dialog_id, s_run.analysis);
}

/* ---- Dialog life cycle ------------------------------------------------ */

static void planner_defaults(MY_dialog *dialog)
{
  (void)dialog;
  char name[256];
  MY_ask_display_part_short_name(name);
  dlg_defa_defaults(&s_run.settings, name);
}

static int on_batch_category(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
static int on_return_folder_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* An item's callback run as if the user had changed the item. */
static void run_item_step(int dialog_id, MY_dialog *dialog, const char *item, MY_dialog_step step)
{
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  step(dialog_id, dialog, &v);
}

/* The host's release is a 10.x one (some row items behave differently). */
static int release_10(void)
{
  double release = 0;
  MY_ask_nx_release_int(&release);
  return release >= 10 && release < 11;
}

/* The dialog opens: the frame choice, the electrodes' classes and gaps, the
   categories and scheme lists; the items that follow a switch are set as
   the switch's own callback sets them; the electrodes are analysed and the
   scheme they name (or the automatic choice) fills the table. */
static int planner_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  s_run.dialog_id = dialog_id;
  char fixed[3][256];
  if (!read_lang_text("constructor_c_01:", fixed[0], PLAN_CATALOGUE) ||
      !read_lang_text("constructor_c_02:", fixed[1], PLAN_CATALOGUE) ||
      !read_lang_text("constructor_c_03:", fixed[2], PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  static char names[PLAN_MCS_GROUP_MAX][PLAN_MCS_GROUP_NAME_SIZE];
  int count = 0;
  list_mcs_group_names(names, &count);
  const char *entries[3 + 97];
  int n = 0;
  for (int k = 0; k < 3; k++) entries[n++] = fixed[k];
  for (int k = 0; k < count && k < 97; k++) entries[n++] = names[k];
  MY_dlg_set_entries(PLAN_SOURCE, dialog_id, P(OPTION_3), entries, n);
  if (s_run.settings.mcs_csys < n) MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(OPTION_3), s_run.settings.mcs_csys);
  set_dlg_rmf_and_spar(dialog_id, s_run.elecs, s_run.elec_count, &s_run.spark_defaults);
  if (release_10()) MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(TOGGLE_42), 0);
  set_template_category_valu(dialog_id, s_run.schemes, &s_run.settings);
  s_run.batch_default_shown = set_batch_template_option(dialog_id, s_run.schemes, &s_run.settings);
  s_run.batch_default_line = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_623));
  /* Callbacks the opening runs once, in this order: item | step. */
  static const struct {
    const char *item;
    MY_dialog_step step;
  } kOpening[] = {{P(RADIO_187), on_name_source},        {P(TOGGLE_8), on_stock_changed},
                  {P(TOGGLE_10), on_stock_changed},      {P(TOGGLE_12), on_stock_changed},
                  {P(TOGGLE_45), on_switch_follows},     {P(OPTION_7), on_tool_library_changed},
                  {P(OPTION_59), on_category_changed},   {P(OPTION_592), on_batch_category}};
  for (const auto &o : kOpening) run_item_step(dialog_id, dialog, o.item, o.step);
  analyse_electrodes(dialog_id);
  if (!sel_template_by_elec_attr(dialog_id, s_run.elecs, s_run.elec_count) && s_run.settings.auto_sel_cam_template)
    auto_sel_cam_templat(dialog_id, s_run.schemes);
  set_fix_mach_angle_value(dialog_id, s_run.analysis, s_run.classes);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  else show_table(dialog_id);
  run_item_step(dialog_id, dialog, P(TOGGLE_565), on_switch_follows);
  run_item_step(dialog_id, dialog, P(TOGGLE_626), on_return_folder_toggle);
  if (release_10())
    for (int r = s_run.table.count + 1; r <= PLAN_ROW_MAX; r++) set_row_edit_action(dialog_id, r);
  UF_CALL(UF_UI_set_prompt("电极自动编程: 选择加工方案, 修改操作行后按应用生成刀路, 按取消完成编程并分组"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The MCS and the workpiece of the run: made at the first Apply, kept for
   the next ones. 0 after a message. */
static int set_up_frame(int dialog_id)
{
  if (s_run.mcs != NULL_TAG && s_run.workpiece != NULL_TAG) return 1;
  if (!initialized_ca(s_run.current->ug_template_file_name)) return 0;
  if (s_run.mcs == NULL_TAG) {
    char entry[256] = "";
    if (s_run.settings.mcs_csys >= 3)
      MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(OPTION_3), s_run.settings.mcs_csys, entry, sizeof entry);
    tag_t mcs = NULL_TAG;
    if (!create_mcs_add_clear_plan(&s_run.settings, entry[0] ? entry : NULL, s_run.analysis, &mcs)) return 0;
    if (s_run.starts == NULL) s_run.starts = (start_point_set *)calloc(1, sizeof *s_run.starts);
    if (s_run.starts == NULL || !create_from_side_start_poin(s_run.analysis, mcs, s_run.starts)) return 0;
    s_run.mcs = mcs;
  }
  if (s_run.workpiece == NULL_TAG && !create_workpiec(&s_run.settings, s_run.analysis, s_run.mcs, &s_run.workpiece))
    return 0;
  return 1;
}

/* Apply: the frame and workpiece, then the ticked rows built and calculated
   from the scheme's template part. */
static int planner_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (s_run.elec_count == 0 || s_run.analysis == NULL) {
    show_text("CAM_apply_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (s_run.current == NULL) {
    show_text("CAM_apply_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  build_mark mark;
  if (!begin_build(&mark)) return UF_UI_CB_CONTINUE_DIALOG;
  int done = set_up_frame(dialog_id);
  if (done) {
    char type[PLAN_TEMPLATE_PART_SIZE];
    MY_divide_part_name(s_run.current->ug_template_file_name, type, sizeof type);
    ask_dlg_rows(dialog_id, &s_run.table);
    done = calc_tool_pat(&s_run.settings, s_run.table.rows, s_run.table.count, s_run.mcs, s_run.workpiece, type,
                         s_run.tools, s_run.analysis, &s_run.check_blocks, 0);
  }
  s_run.apply_done = end_build(&mark, done, "calc_tool_pat_15");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK does nothing: the finishing close is Cancel. TOGGLE_43 (shaded
   machining faces) has the same callback: it is only read by the build. */
static int planner_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  (void)dialog;
  (void)data;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Cancel is the finishing close: the programme's groups and the copies for
   the other electrode classes (nothing while no workpiece was made). */
static int planner_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (s_run.workpiece != NULL_TAG) read_dialog_settings(dialog_id);
  finish_part(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

/* The dialog goes: the chosen scheme line and the batch default scheme's
   text join the record before the runner saves it; the rows' faces are
   unhighlighted. */
static void save_when_modified(int save)
{
  tag_t shown = UF_PART_ask_display_part();
  if (save && shown != NULL_TAG && UF_PART_is_modified(shown)) UF_CALL(UF_PART_save_work_only());
}

/* Empty visible marks after the planner's work: the user's Undo steps land
   on them instead of taking the set-up and its paths back one by one. */
static void set_undo_barrier(void)
{
  for (int i = 0; i < 50; i++) {
    UF_UNDO_mark_id_t mark;
    if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark)) != 0) return;
  }
}

static int planner_close(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_623));
  char text[256];
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(OPTION_623), i, text, sizeof text);
  s_run.settings.tool_template = plan_list_index(dialog_id, P(LIST_28));
  /* A stored batch scheme the folder no longer holds stays stored unless
     the user chose another one. */
  int kept = !s_run.batch_default_shown && i == s_run.batch_default_line;
  if (!kept && text[0] && strcmp(text, "N") != 0)
    MY_copy_text(s_run.settings.all_batch_defa_template, sizeof s_run.settings.all_batch_defa_template, text);
  for (int r = 0; r < s_run.table.count; r++)
    for (int k = 0; k < s_run.table.rows[r].area_face_count; k++)
      UF_DISP_set_highlight(s_run.table.rows[r].area_face_p[k], 0);
  set_undo_barrier();
  save_when_modified(MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_40)));
  return UF_UI_CB_CONTINUE_DIALOG;
}



/* ACTION_46: faces picked one after the other; each shows its angle to the
   machining direction and, for a curved face, its radius. */
static int on_face_angle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char prompt[256], plane[256], angle_label[256], radius_label[256];
  if (!read_lang_text("CAM_anay_face_c_01:", prompt, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_anay_face_c_02:", plane, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_anay_face_c_03:", angle_label, PLAN_CATALOGUE) ||
      !read_lang_text("CAM_anay_face_c_04:", radius_label, PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  int direction = 0;
  double axis[3] = {0, 0, 0};
  if (!get_current_vie(dialog_id, s_run.analysis, &direction) || !direction_code_vector(direction, axis))
    return UF_UI_CB_CONTINUE_DIALOG;
  tag_t face = NULL_TAG;
  while (MY_select_single_face(&face, prompt)) {
    int type = 0;
    UF_CALL(UF_MODL_ask_face_type(face, &type));
    double uv[4], param[2], point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) {
      MY_show_message("uv ask err");
      break;
    }
    param[0] = (uv[0] + uv[1]) / 2;
    param[1] = (uv[2] + uv[3]) / 2;
    if (UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) != 0) {
      MY_show_message("UF_MODL_ask_face_props");
      break;
    }
    double dot = axis[0] * normal[0] + axis[1] * normal[1] + axis[2] * normal[2];
    dot = dot > 1 ? 1 : dot < -1 ? -1 : dot;
    double angle = acos(dot) * 180 / M_PI;
    if (angle > 90) angle = 180 - angle;
    char angle_text[64], radius_text[64], line[1200];
    MY_format_decimals_trim(MY_round_to_decimals(angle, 2), 2, angle_text);
    UF_DISP_conehead(-3, point, normal, 0);
    if (type == UF_MODL_PLANAR_FACE) {
      snprintf(line, sizeof line, "%s: %s", plane, angle_text);
      MY_show_message(line);
      continue;
    }
    int n = 0;
    double min_radii[2] = {0, 0}, positions[6], params[4];
    if (UF_CALL(UF_MODL_ask_face_min_radii(face, &n, min_radii, positions, params)) != 0) {
      MY_show_message("UF_MODL_ask_face_min_radii err");
      break;
    }
    double r = 0;
    if (type != 43)
      for (int i = 0; i < n && i < 2; i++) {
        if (min_radii[i] < 0) continue;
        r = min_radii[i];
        MY_format_decimals_trim(r, 3, radius_text);
        UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, &positions[3 * i], NULL,
                                                UF_DISP_ASTERISK));
        UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_WORK_VIEW, radius_text, &positions[3 * i],
                                               UF_DISP_TOPCENTER, NULL, 3, 0));
      }
    if (r <= 0 && ((type >= 16 && type <= 19) || type == 43)) {
      r = fabs(radii[0]) < fabs(radii[1]) || radii[1] == 0 ? fabs(radii[0]) : fabs(radii[1]);
      MY_format_decimals_trim(r, 3, radius_text);
      UF_CALL(UF_DISP_display_temporary_text(NULL_TAG, UF_DISP_USE_WORK_VIEW, radius_text, point, UF_DISP_TOPCENTER,
                                             NULL, 3, 0));
    }
    if (r > 0) {
      MY_format_decimals_trim(r, 3, radius_text);
      snprintf(line, sizeof line, "%s: %s**%s: %s", angle_label, angle_text, radius_label, radius_text);
    } else {
      snprintf(line, sizeof line, "%s: %s", angle_label, angle_text);
    }
    MY_show_message(line);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}


/* ---- Auxiliary sheets ------------------------------------------------- */

/* INT_24 (245 when outside 1..255), made selectable unless it is the work
   layer or selectable already. */
static int auxiliary_layer(int dialog_id)
{
  int layer = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(INT_24));
  if (layer < 1 || layer > 255) {
    layer = 245;
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(INT_24), layer);
  }
  int status = 0;
  if (UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status != UF_LAYER_WORK_LAYER &&
      status != UF_LAYER_ACTIVE_LAYER)
    UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
  return layer;
}

/* The direction the copies move along: the machining frame's when
   MCS_KX_0 exists, else the analysed one. */
static int copy_direction(int dialog_id)
{
  tag_t mcs = NULL_TAG;
  int code = 0;
  if (get_mcs_kx(&mcs) && mcs != NULL_TAG) {
    tag_t csys = ask_mcs_group_csys(mcs);
    if (csys != NULL_TAG) {
      ask_csys_dir_code(csys, &code);
      static const int kByHundreds[] = {1, 1, -1, -2, 2, 3, -3};
      int h = code / 100;
      return h >= 1 && h <= 6 ? kByHundreds[h] : 1;
    }
  }
  int direction = 0;
  return get_current_vie(dialog_id, s_run.analysis, &direction) ? direction : 0;
}

/* A sheet over each hole of the face, on the layer. */
static void hole_patches(tag_t face, int layer)
{
  uf_loop_p_t loops = NULL;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return;
  int n = 0;
  UF_MODL_ask_loop_list_count(loops, &n);
  for (int i = 0; i < n; i++) {
    int type = 0;
    uf_list_p_t edges = NULL;
    if (UF_MODL_ask_loop_list_item(loops, i, &type, &edges) != 0 || type != 2) continue;
    char *zero[4] = {(char *)"0", (char *)"0", (char *)"0", (char *)"0"};
    tag_t feature = NULL_TAG, sheet = NULL_TAG;
    if (UF_CALL(UF_MODL_create_enlarge(face, 0, zero, 0.005, &feature)) != 0 ||
        UF_CALL(UF_MODL_ask_feat_body(feature, &sheet)) != 0)
      continue;
    UF_CALL(UF_OBJ_set_layer(sheet, layer));
    /* The region point lies on the sheet's outer boundary, so the region
       that goes is the one around the hole's patch. */
    uf_list_p_t sheet_edges = NULL;
    double point[3] = {0, 0, 0};
    int found = 0;
    if (UF_CALL(UF_MODL_ask_body_edges(sheet, &sheet_edges)) == 0) {
      int m = 0;
      UF_MODL_ask_list_count(sheet_edges, &m);
      for (int k = 0; k < m && !found; k++) {
        tag_t edge = NULL_TAG;
        UF_MODL_ask_list_item(sheet_edges, k, &edge);
        double p2[3];
        int verts = 0;
        if (UF_MODL_ask_edge_verts(edge, point, p2, &verts) == 0 && verts > 0) found = 1;
      }
      if (!found && m > 0) {
        tag_t edge = NULL_TAG;
        UF_MODL_ask_list_item(sheet_edges, 0, &edge);
        found = ask_edge_mid_point(edge, point);
      }
      UF_MODL_delete_list(&sheet_edges);
    }
    int count = 0;
    UF_MODL_ask_list_count(edges, &count);
    tag_t *curves = (tag_t *)malloc(sizeof(tag_t) * (count > 0 ? count : 1));
    if (curves == NULL) {
      UF_CALL(UF_OBJ_delete_object(sheet));
      show_text("CAM_face_z_axis_tran_c_04:");
      break;
    }
    for (int k = 0; k < count; k++) UF_MODL_ask_list_item(edges, k, &curves[k]);
    UF_MODL_vector_t along = {FALSE, UF_MODL_VECTOR_FACE_NORMAL, face, {0, 0, 0}, 1.0};
    tag_t trimmed = NULL_TAG;
    int rc = UF_CALL(UF_MODL_create_trimmed_sheet(sheet, count, curves, &along, 1, found ? 1 : 0, point, 0.01, &trimmed));
    free(curves);
    if (rc != 0) {
      UF_CALL(UF_OBJ_delete_object(sheet));
      show_text("CAM_face_z_axis_tran_c_05:");
      break;
    }
    MY_remove_parameters(&sheet, 1, MY_PARMS_BODY);
  }
  UF_MODL_delete_loop_list(&loops);
}

/* BLO_25: sheets from faces on the auxiliary layer: moved copies (0),
   offsets (1) or patches over holes (2), at the distance REAL_543. */
static int on_aux_sheets(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  const int choice = data ? data->value.integer : 0;
  const double dist = MY_dlg_ask_real(PLAN_SOURCE, dialog_id, P(REAL_543));
  static const char *const kPrompts[] = {"CAM_face_z_axis_tran_c_01:", "CAM_face_z_axis_tran_c_02:",
                                         "CAM_face_z_axis_tran_c_03:"};
  if (choice < 0 || choice > 2) return UF_UI_CB_CONTINUE_DIALOG;
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text(kPrompts[choice], prompt, PLAN_CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  if (choice == 2) {
    tag_t face = NULL_TAG;
    while (MY_select_single_face(&face, prompt)) hole_patches(face, auxiliary_layer(dialog_id));
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  tag_t *faces = NULL;
  int count = 0;
  if (!MY_select_faces(&faces, &count, prompt) || count == 0) {
    UF_free(faces);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const int layer = auxiliary_layer(dialog_id);
  double move[3] = {0, 0, 0};
  if (choice == 0 && direction_code_vector(copy_direction(dialog_id), move))
    for (double &m : move) m *= dist;
  char offset[64];
  snprintf(offset, sizeof offset, "%.6g", dist);
  for (int i = 0; i < count; i++) {
    tag_t sheet = NULL_TAG;
    if (UF_CALL(UF_MODL_extract_face(faces[i], 0, &sheet)) != 0 || sheet == NULL_TAG) continue;
    if (choice == 0) {
      MY_remove_parameters(&sheet, 1, MY_PARMS_BODY);
      elec_pw_tran(sheet, move);
    } else {
      uf_list_p_t sheet_faces = NULL;
      if (UF_CALL(UF_MODL_ask_body_faces(sheet, &sheet_faces)) == 0) {
        tag_t feature = NULL_TAG;
        UF_CALL(UF_MODL_create_face_offset(offset, sheet_faces, &feature));
        UF_MODL_delete_list(&sheet_faces);
      }
    }
    UF_CALL(UF_OBJ_set_layer(sheet, layer));
  }
  UF_free(faces);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Batch runs ------------------------------------------------------- */

static void list_append(int dialog_id, const char *item, int index, const char *text)
{
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_INSERT;
  v.subitem_index = index;
  v.value.string = (char *)text;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

static void list_delete(int dialog_id, const char *item, int index)
{
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_DELETE;
  v.subitem_index = index;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

/* The chosen rows of a list, ascending, at most 200. */
static std::vector<int> list_selected(int dialog_id, const char *item)
{
  std::vector<int> rows;
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0)
    return rows;
  for (int i = 0; i < v.count && i < 200 && v.value.integers; i++) rows.push_back(v.value.integers[i]);
  UF_STYLER_free_value(&v);
  std::sort(rows.begin(), rows.end());
  return rows;
}

static std::string list_line(int dialog_id, const char *item, int index)
{
  char text[1400];
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, item, index, text, sizeof text);
  return text;
}

/* Only the row chosen (-1: none). */
static void list_choose_only(int dialog_id, const char *item, int index)
{
  MY_dlg_set_int(PLAN_SOURCE, dialog_id, item, -1);
  if (index >= 0) MY_dlg_set_int(PLAN_SOURCE, dialog_id, item, index);
}

static void watch_line_text(const batch_part_record *rec, char *line, size_t size)
{
  format_batch_part_state(rec, line, size);
}

/* The watch line of a record, found by its old path (or its own). */
static void show_watch_line(int dialog_id, const batch_part_record *rec, const char *old_path)
{
  const char *path = old_path ? old_path : rec->part_path;
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, P(MULTI_LIST_613));
  for (int i = 0; i < n; i++) {
    char at[600];
    if (!batch_line_path(list_line(dialog_id, P(MULTI_LIST_613), i).c_str(), at, sizeof at) || strcasecmp(at, path))
      continue;
    char line[1400];
    watch_line_text(rec, line, sizeof line);
    list_delete(dialog_id, P(MULTI_LIST_613), i);
    list_append(dialog_id, P(MULTI_LIST_613), i, line);
    return;
  }
}

/* New records: their batch data read, their lines added, then appended. */
static void add_watch_records(int dialog_id, batch_part_record *added)
{
  for (batch_part_record *r = added; r; r = r->next) {
    read_part_batch_data(r);
    char line[1400];
    watch_line_text(r, line, sizeof line);
    list_append(dialog_id, P(MULTI_LIST_613), -1, line);
  }
  append_batch_records(&s_run.watch, added);
}

static int add_calc_folder_parts(int dialog_id)
{
  char folder[sizeof s_run.settings.all_batch_calc_dir];
  MY_dlg_ask_text(PLAN_SOURCE, dialog_id, P(STR_594), folder, sizeof folder);
  if (!folder[0]) {
    MY_show_message("计算目录为空的, 请选择目录!");
    return 0;
  }
  batch_part_record *added = NULL;
  if (!scan_calc_folder(folder, s_run.watch, &added)) {
    MY_write_listing_window((std::string("\n无法读取计算目录 ") + folder).c_str());
    return 0;
  }
  add_watch_records(dialog_id, added);
  return 1;
}

/* Every part's electrodes, frame, workpiece and faces forgotten (the part
   is about to change). */
static void forget_electrodes(void)
{
  clear_planner_highlights();
  UF_free(s_run.elecs);
  s_run.elecs = NULL;
  s_run.elec_count = 0;
  s_run.direction = 0;
  s_run.mcs = s_run.workpiece = NULL_TAG;
  free_static_tool_path(&s_run.table);
  free_elec_anay_list(&s_run.analysis);
  free_face_class_arrays(&s_run.classes);
  free_simple_list(&s_run.small_radii);
  free_check_block_list(&s_run.check_blocks);
  if (s_run.starts) {
    free_start_point_set(s_run.starts);
    free(s_run.starts);
    s_run.starts = NULL;
  }
}

/* The visible solids but clamps and bottom blocks, at most 200 (host
   memory); 0 when they cannot be asked. */
static int screen_solids_but_fixtures(tag_t **solids, int *count)
{
  if (!MY_select_screen_view_soli(solids, count)) return 0;
  int kept = 0;
  for (int i = 0; i < *count && kept < 200; i++) {
    char v[256];
    if (read_obj_string_att_sized((*solids)[i], "IS_CLAMP", v, sizeof v) ||
        read_obj_string_att_sized((*solids)[i], "IS_ELEC_BOT_BLOCK", v, sizeof v))
      continue;
    (*solids)[kept++] = (*solids)[i];
  }
  *count = kept;
  return 1;
}

/* The electrodes of a part opened for a batch: the visible solids but
   clamps and bottom blocks; 0 after the message when there are none. */
static int screen_electrodes(void)
{
  tag_t *solids = NULL;
  int kept = 0;
  if (!screen_solids_but_fixtures(&solids, &kept)) return 0;
  if (kept == 0) {
    UF_free(solids);
    planner_batch_message("CAM_batch_open_part_c_04:");
    return 0;
  }
  s_run.elecs = solids;
  s_run.elec_count = kept;
  return 1;
}

static void choose_scheme_for_electrodes(int dialog_id)
{
  if (!sel_template_by_elec_attr(dialog_id, s_run.elecs, s_run.elec_count) &&
      MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_531)))
    auto_sel_cam_templat(dialog_id, s_run.schemes);
}

/* The planner made ready for the electrodes of a newly opened part. */
static void prepare_for_part(int dialog_id)
{
  on_name_source(dialog_id, NULL, NULL);
  set_dlg_rmf_and_spar(dialog_id, s_run.elecs, s_run.elec_count, &s_run.spark_defaults);
  static const char *const kToggles[] = {P(TOGGLE_8), P(TOGGLE_10), P(TOGGLE_12)};
  for (const char *t : kToggles) {
    UF_STYLER_item_value_type_t v;
    memset(&v, 0, sizeof v);
    v.item_id = t;
    on_stock_changed(dialog_id, NULL, &v);
  }
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, s_run.analysis, s_run.classes);
  choose_scheme_for_electrodes(dialog_id);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, NULL, NULL);
  else show_table(dialog_id);
  s_run.table.sel_tool_path_item = -1;
}

/* The settings items into the record; the batch default scheme's text is
   settled when the dialog closes. */
static void read_dialog_settings(int dialog_id)
{
  char batch[sizeof s_run.settings.all_batch_defa_template];
  memcpy(batch, s_run.settings.all_batch_defa_template, sizeof batch);
  ask_dlg_cam_options(dialog_id, &s_run.settings);
  memcpy(s_run.settings.all_batch_defa_template, batch, sizeof batch);
}

/* The finishing step of a part: groups and class copies, then the whole
   programme opened in the navigator; 0 when the grouping failed and was
   undone. */
static int finish_part(int dialog_id)
{
  int done = s_run.workpiece == NULL_TAG || group_programme(dialog_id);
  UF_CALL(UF_UI_ONT_expand_view());
  return done;
}

/* One part of the watch list, unattended: 1 programmed, 2 programmed
   before, 0 failed. */
static int calc_watch_part(void *context, batch_part_record *rec)
{
  int dialog_id = *(int *)context;
  forget_electrodes();
  UF_CALL(UF_PART_close_all());
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  int rc = UF_CALL(UF_PART_open_quiet(rec->part_path, &part, &status));
  UF_PART_free_load_status(&status);
  if (rc != 0 || part == NULL_TAG) {
    MY_write_listing_window(
        (std::string("\n打开 ") + rec->part_path + " 文件失败! 请检查这个图档是否用高版本UG保存过!\n").c_str());
    return 0;
  }
  UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_ASSEM_set_work_part(part));
  if (save_part_after_calc()) return 2;
  if (!screen_electrodes()) return 0;
  if (rec->scheme_name[0] && strcmp(rec->scheme_name, "无") != 0)
    for (int i = 0; i < s_run.elec_count; i++)
      set_obj_string_att(s_run.elecs[i], "ELEC_DEFA_LIST_CAM_TEMPLATE", rec->scheme_name);
  if (!initialized_ca(PLANNER_TT_PART)) return 0;
  prepare_for_part(dialog_id);
  if (s_run.current == NULL || s_run.analysis == NULL) return 0;
  /* The part's own names and the page's values, as Apply in the dialog
     would take them. */
  read_dialog_settings(dialog_id);
  s_run.apply_done = 0;
  planner_apply(dialog_id, NULL, NULL);
  /* A part whose rows did not all build is not reported done. */
  if (s_run.workpiece == NULL_TAG || !s_run.apply_done || !finish_part(dialog_id)) return 0;
  forget_electrodes();
  return UF_CALL(UF_PART_save_work_only()) == 0;
}

static void watch_show_line(void *context, const batch_part_record *rec, const char *old_path)
{
  show_watch_line(*(int *)context, rec, old_path);
}

static void watch_add_new_parts(void *context, batch_part_record **watch)
{
  (void)watch;
  add_calc_folder_parts(*(int *)context);
}

static int on_watch_run(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  read_dialog_settings(dialog_id);
  int context = dialog_id;
  /* The planner's own set-up may be closed unsaved; anything built or
     changed by the user may not. */
  std::vector<tag_t> own;
  if (s_run.workpiece == NULL_TAG && s_run.clean_at_start) own = *s_run.clean_at_start;
  watch_run_steps steps = {calc_watch_part, watch_show_line, watch_add_new_parts, &context, own.data(),
                           (int)own.size()};
  set_folder_batch_quiet_flag(1);
  run_watch_folder_calc(&s_run.watch, &s_run.settings, &steps);
  set_folder_batch_quiet_flag(0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_watch_rescan(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char folder[16];
  MY_dlg_ask_text(PLAN_SOURCE, dialog_id, P(STR_594), folder, sizeof folder);
  if (!folder[0]) {
    MY_show_message("计算目录为空的, 请选择目录!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  free_batch_part_list(&s_run.watch);
  list_delete(dialog_id, P(MULTI_LIST_613), -1);
  add_calc_folder_parts(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Paths of the chosen .prt files, or none. */
static std::vector<std::string> choose_part_files(void)
{
  static char chosen[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int count = 0;
  std::vector<std::string> out;
  if (!multi_document_chooser(&count, chosen, "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||")) return out;
  for (int i = 0; i < count; i++) {
    const char *dot = strrchr(chosen[i], '.');
    if (!dot || strcasecmp(dot, ".prt") != 0) continue;
    if (strchr(chosen[i], ' ')) {
      MY_write_listing_window((std::string("\n") + chosen[i] + " 的路径中有空格, 不能加入列表.").c_str());
      continue;
    }
    out.push_back(chosen[i]);
  }
  return out;
}

static bool name_in_list(const batch_part_record *list, const char *name)
{
  for (; list; list = list->next)
    if (!strcasecmp(list->part_name, name)) return true;
  return false;
}

static int on_watch_add_files(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  batch_part_record *added = NULL;
  for (const std::string &path : choose_part_files()) {
    batch_part_record *rec = new_batch_part_record(path.c_str());
    if (!rec) continue;
    if (name_in_list(s_run.manual, rec->part_name) || find_batch_part_by_path(s_run.watch, rec->part_path) ||
        find_batch_part_by_path(added, rec->part_path)) {
      free(rec);
      continue;
    }
    append_batch_records(&added, rec);
  }
  add_watch_records(dialog_id, added);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The path of a list's first chosen line; false after the message. */
static bool chosen_watch_path(int dialog_id, std::string &path, int *index)
{
  std::vector<int> rows = list_selected(dialog_id, P(MULTI_LIST_613));
  if (rows.empty()) {
    MY_show_message("请选择一个图档列表后再用此功能!");
    return false;
  }
  char at[600];
  if (!batch_line_path(list_line(dialog_id, P(MULTI_LIST_613), rows[0]).c_str(), at, sizeof at)) {
    MY_show_message("取出列表中的图档路径失败!");
    return false;
  }
  path = at;
  if (index) *index = rows[0];
  return true;
}

/* The part of the path as the display part, fitted; false after the box. */
static bool show_part_of_path(const char *path)
{
  tag_t part = UF_PART_ask_part_tag(path);
  if (part == NULL_TAG) {
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    int rc = UF_CALL(UF_PART_open(path, &part, &status));
    UF_PART_free_load_status(&status);
    if (rc != 0 || part == NULL_TAG) {
      MY_show_message((std::string("打开 ") + path + " 文件失败! 请检查这个图档是否用高版本UG保存过!").c_str());
      return false;
    }
  }
  if (UF_PART_ask_display_part() != part) UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_VIEW_fit_view(NULL_TAG, 0.9));
  return true;
}

static int on_watch_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  std::string path;
  if (!chosen_watch_path(dialog_id, path, NULL)) return UF_UI_CB_CONTINUE_DIALOG;
  forget_electrodes();
  show_part_of_path(path.c_str());
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Only the line after the first chosen one chosen; false after the message
   of no choice or of the last line (texts, or catalogue keys when asked). */
static bool choose_next_line(int dialog_id, const char *item, const char *none, const char *last, bool keys)
{
  std::vector<int> rows = list_selected(dialog_id, item);
  const char *say = rows.empty() ? none
                    : rows[0] + 1 >= MY_dlg_entry_count(PLAN_SOURCE, dialog_id, item) ? last
                                                                                        : NULL;
  if (say) {
    if (keys) show_text(say);
    else MY_show_message(say);
    return false;
  }
  list_choose_only(dialog_id, item, rows[0] + 1);
  return true;
}

static int on_watch_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  if (!choose_next_line(dialog_id, P(MULTI_LIST_613), "请选择一个图档列表后再用此功能!",
                        "已是最后一个图档了, 不能再向后打开!", false))
    return UF_UI_CB_CONTINUE_DIALOG;
  return on_watch_open(dialog_id, dialog, data);
}

static int on_watch_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  std::vector<int> rows = list_selected(dialog_id, P(MULTI_LIST_613));
  if (rows.empty()) {
    MY_show_message("请选择一个图档列表后再用此功能!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (int i = (int)rows.size() - 1; i >= 0; i--) {
    char at[600];
    if (batch_line_path(list_line(dialog_id, P(MULTI_LIST_613), rows[i]).c_str(), at, sizeof at))
      remove_watch_part_by_path(&s_run.watch, at);
    list_delete(dialog_id, P(MULTI_LIST_613), rows[i]);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OPTION_592: LIST_601 holds the schemes of the chosen category. */
static int on_batch_category(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  fill_category_list(dialog_id, P(OPTION_592), P(LIST_601), s_run.batch_shown, &s_run.batch_shown_count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* LIST_601: the chosen scheme for the chosen watch parts. */
static int on_batch_scheme_assign(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = plan_list_index(dialog_id, P(LIST_601));
  std::string line = i >= 0 ? list_line(dialog_id, P(LIST_601), i) : "";
  size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    MY_show_message("查找刀路模板错误!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const std::string scheme = line.substr(0, blank);
  std::vector<int> rows = list_selected(dialog_id, P(MULTI_LIST_613));
  if (rows.empty()) {
    MY_show_message("请选择一个图档列表后再用此功能!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (int row : rows) {
    char at[600];
    if (!batch_line_path(list_line(dialog_id, P(MULTI_LIST_613), row).c_str(), at, sizeof at)) continue;
    batch_part_record *rec = find_batch_part_by_path(s_run.watch, at);
    if (!rec) continue;
    MY_copy_text(rec->scheme_name, sizeof rec->scheme_name, scheme.c_str());
    show_watch_line(dialog_id, rec, NULL);
  }
  for (int row : rows) MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(MULTI_LIST_613), row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_batch_scheme_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = plan_list_index(dialog_id, P(LIST_601));
  char path[600];
  if (i < 0 || !batch_line_path(list_line(dialog_id, P(LIST_601), i).c_str(), path, sizeof path)) {
    MY_show_message("查找刀路模板错误!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (const template_def *d = s_run.schemes; d; d = d->next)
    if (strcmp(d->template_file_name, path) == 0) {
      if (MY_file_exists(PLAN_EDITOR)) {
        const char *args[1] = {d->template_file_name};
        kx_run_program_args(PLAN_EDITOR, args, 1, -1);
      }
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  MY_show_message("没有找到刀路模板数据!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A folder chosen through a file box: the chosen file's folder. */
static void choose_folder(int dialog_id, const char *item, const char *prompt)
{
  char current[MAX_FSPEC_SIZE - 8], proposal[MAX_FSPEC_SIZE + 1], chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(PLAN_SOURCE, dialog_id, item, current, sizeof current);
  if (current[0])
    snprintf(proposal, sizeof proposal, "%s%sa.txt", current, current[strlen(current) - 1] == '\\' ? "" : "\\");
  else
    snprintf(proposal, sizeof proposal, "D:\\a.txt");
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, "目录选择", "", proposal, chosen, &response)) != 0 ||
      response != UF_UI_OK)
    return;
  char *slash = strrchr(chosen, '\\');
  if (!slash) return;
  *slash = '\0';
  MY_dlg_set_text(PLAN_SOURCE, dialog_id, item, chosen);
}

static int on_choose_calc_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  choose_folder(dialog_id, P(STR_594), "请选择计算目录。");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_choose_return_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  choose_folder(dialog_id, P(STR_627), "请选择返回路径.");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_return_folder_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int on = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_626));
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(STR_627), on);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(ACTION_628), on);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_531: the scheme chosen again for the current electrodes. */
static int on_auto_scheme_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  choose_scheme_for_electrodes(dialog_id);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  return UF_UI_CB_CONTINUE_DIALOG;
}


/* ---- The manual batch list -------------------------------------------- */

/* The path of a manual line: the text after its first blank, leading
   blanks skipped. */
static bool manual_line_path(const std::string &line, std::string &path)
{
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  size_t start = line.find_first_not_of(' ', blank);
  if (start == std::string::npos) return false;
  path = line.substr(start);
  return true;
}

static int on_manual_add(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char shown[256] = "";
  MY_ask_display_part_short_name(shown);
  batch_part_record *added = NULL;
  for (const std::string &path : choose_part_files()) {
    batch_part_record *rec = new_batch_part_record(path.c_str());
    if (!rec) continue;
    if (!strcasecmp(rec->part_name, shown) || name_in_list(s_run.manual, rec->part_name) ||
        name_in_list(added, rec->part_name)) {
      free(rec);
      continue;
    }
    append_batch_records(&added, rec);
  }
  for (batch_part_record *r = added; r; r = r->next) {
    char line[1400];
    format_manual_batch_line(r, line, sizeof line);
    list_append(dialog_id, P(MULTI_LIST_57), -1, line);
  }
  append_batch_records(&s_run.manual, added);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The lines go; the records stay, so the parts are still refused. */
static int on_manual_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  std::vector<int> rows = list_selected(dialog_id, P(MULTI_LIST_57));
  if (rows.empty()) {
    show_text("CAM_batch_del_list_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (int i = (int)rows.size() - 1; i >= 0; i--) list_delete(dialog_id, P(MULTI_LIST_57), rows[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The current part finished and saved, then the chosen part opened and the
   planner made ready for it. */
static int on_manual_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  std::vector<int> rows = list_selected(dialog_id, P(MULTI_LIST_57));
  if (rows.empty()) {
    show_text("CAM_batch_open_part_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  std::string path;
  if (!manual_line_path(list_line(dialog_id, P(MULTI_LIST_57), rows[0]), path)) return UF_UI_CB_CONTINUE_DIALOG;
  finish_part(dialog_id);
  UF_CALL(UF_PART_save_work_only());
  forget_electrodes();
  tag_t previous = UF_PART_ask_display_part();
  tag_t part = UF_PART_ask_part_tag(path.c_str());
  if (part != NULL_TAG && part == previous) return UF_UI_CB_CONTINUE_DIALOG;
  if (!show_part_of_path(path.c_str())) return UF_UI_CB_CONTINUE_DIALOG;
  if (previous != NULL_TAG && previous != UF_PART_ask_display_part()) UF_CALL(UF_PART_close(previous, 0, 1));
  if (s_run.settings.auto_sel_solid) {
    if (!screen_electrodes()) return UF_UI_CB_CONTINUE_DIALOG;
  } else {
    char prompt[FRAME_TEXT_BUFSIZE];
    tag_t *solids = NULL;
    int count = 0;
    if (!read_lang_text("CAM_batch_open_part_c_03:", prompt, PLAN_CATALOGUE) ||
        !MY_select_solids(&solids, &count, prompt))
      return UF_UI_CB_CONTINUE_DIALOG;
    if (count == 0) {
      UF_free(solids);
      show_text("CAM_batch_open_part_c_04:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    s_run.elecs = solids;
    s_run.elec_count = count;
  }
  if (!initialized_ca(PLANNER_TT_PART)) return UF_UI_CB_CONTINUE_DIALOG;
  prepare_for_part(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_manual_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  if (!choose_next_line(dialog_id, P(MULTI_LIST_57), "CAM_batch_open_next_part_c_01:", "CAM_batch_open_next_part_c_02:",
                        true))
    return UF_UI_CB_CONTINUE_DIALOG;
  return on_manual_open(dialog_id, dialog, data);
}

/* Every listed part (the first 100) generated and, when asked, saved. */
static int on_manual_calc_all(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char done[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("CAM_batch_calc_generate_tool_path_c_01:", done, PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  const int save = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_40));
  finish_part(dialog_id);
  save_when_modified(save);
  forget_electrodes();
  std::vector<std::string> paths;
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, P(MULTI_LIST_57));
  for (int i = 0; i < n && paths.size() < 100; i++) {
    std::string path;
    if (manual_line_path(list_line(dialog_id, P(MULTI_LIST_57), i), path)) paths.push_back(path);
  }
  for (size_t i = 0; i < paths.size(); i++) {
    list_choose_only(dialog_id, P(MULTI_LIST_57), (int)i);
    tag_t part = UF_PART_ask_part_tag(paths[i].c_str());
    if (part == NULL_TAG) {
      UF_PART_load_status_t status;
      memset(&status, 0, sizeof status);
      UF_CALL(UF_PART_open(paths[i].c_str(), &part, &status));
      UF_PART_free_load_status(&status);
    }
    if (part != NULL_TAG && UF_PART_ask_display_part() != part) UF_CALL(UF_PART_set_display_part(part));
    tag_t setup = NULL_TAG, root = NULL_TAG;
    if (UF_SETUP_ask_setup(&setup) == 0 && setup != NULL_TAG && UF_CALL(UF_SETUP_ask_program_root(setup, &root)) == 0)
      generate_group_opers(root);
    save_when_modified(save);
  }
  if (!paths.empty()) MY_show_message(done);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- Entry ------------------------------------------------------------ */

/* The dialog file by list_cam_dialog_win_size, or by how many optional
   columns are off; NULL when the key cannot be read. */
static const char *dialog_file(void)
{
  double v = 0;
  if (!read_config_value("list_cam_dialog_win_size:", &v, PLAN_CONFIG)) return NULL;
  static const char *const kFiles[] = {P(DIALOG), "operation_row_planner_dlg_1.dlg", "operation_row_planner_dlg_2.dlg",
                                       "operation_row_planner_dlg_3.dlg", "operation_row_planner_dlg_4.dlg",
                                       "operation_row_planner_dlg_5.dlg"};
  int k = 0;
  if (v >= 1) {
    k = v >= 5 ? 5 : (int)v;
  } else {
    const dlg_defa *s = &s_run.settings;
    int off = !s->disp_ref_tool + !s->disp_fool_tool + !s->disp_step_or_depth + !s->disp_feed + !s->disp_speed +
              !s->disp_start_pt + !s->disp_cut_depth + !s->disp_edit_oper;
    k = off == 8 ? 5 : off >= 6 ? 4 : off >= 4 ? 3 : off >= 2 ? 2 : 0;
  }
  return kFiles[k];
}

/* The electrodes: every visible solid but clamps and bottom blocks (at most
   200), or the user's pick. 0 when there are none. */
static int collect_electrodes(void)
{
  tag_t *solids = NULL;
  int count = 0;
  if (s_run.settings.auto_sel_solid) {
    if (!screen_solids_but_fixtures(&solids, &count)) return 0;
  } else {
    char prompt[256];
    if (!read_lang_text("tool_path_ex_05:", prompt, PLAN_CATALOGUE)) return 0;
    if (!MY_select_solids(&solids, &count, prompt)) return 0;
  }
  if (count == 0) {
    UF_free(solids);
    show_text("tool_path_ex_06:");
    return 0;
  }
  s_run.elecs = solids;
  s_run.elec_count = count;
  return 1;
}

static int tool_path_ex(void)
{
  if (UF_PART_ask_display_part() == NULL_TAG) {
    show_text("tool_path_ex_01:");
    return 0;
  }
  run_reset();
  static std::vector<tag_t> clean;
  clean.clear();
  for (int i = 0, n = UF_PART_ask_num_parts(); i < n; i++)
    if (!UF_PART_is_modified(UF_PART_ask_nth_part(i))) clean.push_back(UF_PART_ask_nth_part(i));
  s_run.clean_at_start = &clean;
  read_row_planner_dlg_state(&s_run.settings);
  if (!read_template_def_fil(&s_run.schemes)) return 0;
  MY_read_kx_cam_insert(&s_run.descriptions, PLAN_OPER_DES_FILE);
  if (!check_insert_template_have_same_oper_de(s_run.descriptions)) return 0;
  if (!MY_append_kx_cam_insert(&s_run.descriptions, "NONE", "N")) {
    show_text("tool_path_ex_03:");
    return 0;
  }
  if (!collect_electrodes()) return 0;
  const char *file = dialog_file();
  if (file == NULL) return 0;
  /* The CAM set-up is made only once there are electrodes to program, so
     that a run cancelled at the pick leaves the part as it was. */
  if (!MY_file_exists(PLANNER_TT_PART)) {
    show_text("tool_path_ex_02:");
    return 0;
  }
  if (!initialized_ca(PLANNER_TT_PART)) return 0;
  /* The holders the cutters are made with (a missing library is reported
     by its reader; cutters are then made without holders). */
  if (MY_read_holder_libre("holder_data_define_start_1:", &s_run.holders, "D:\\kx_conf\\config_holder_libref.def"))
    set_planner_holder_list(s_run.holders);

  /* The row callbacks: one table row per item of every row. */
  static char names[PLAN_ROW_MAX][sizeof kRowSteps / sizeof kRowSteps[0]][40];
  static MY_dialog_item items[PLAN_ROW_MAX * (sizeof kRowSteps / sizeof kRowSteps[0]) + 80];
  int n = 0;
  items[n++] = {P(LIST_28), UF_STYLER_ACTIVATE_CB, on_scheme_picked};
  items[n++] = {P(LIST_28), UF_STYLER_DOUBLE_CLICK_CB, on_scheme_double_click};
  items[n++] = {P(OPTION_59), UF_STYLER_ACTIVATE_CB, on_category_changed};
  items[n++] = {P(OPTION_7), UF_STYLER_ACTIVATE_CB, on_tool_library_changed};
  static const char *const kColumnToggles[] = {P(TOGGLE_534), P(TOGGLE_535), P(TOGGLE_536), P(TOGGLE_537),
                                               P(TOGGLE_538), P(TOGGLE_539), P(TOGGLE_540), P(TOGGLE_541)};
  for (const char *t : kColumnToggles) items[n++] = {t, UF_STYLER_VALUE_CHANGED_CB, on_column_toggle};
  static const char *const kStockItems[] = {P(TOGGLE_8), P(TOGGLE_10), P(TOGGLE_12), P(TOGGLE_27), P(TOGGLE_527),
                                            P(TOGGLE_529), P(RADIO_190)};
  for (const char *t : kStockItems) items[n++] = {t, UF_STYLER_VALUE_CHANGED_CB, on_stock_changed};
  static const char *const kStockReals[] = {P(REAL_9), P(REAL_11), P(REAL_13), P(REAL_15), P(REAL_23),
                                            P(REAL_17), P(REAL_25), P(REAL_29), P(REAL_30)};
  for (const char *t : kStockReals) items[n++] = {t, UF_STYLER_ACTIVATE_CB, on_stock_changed};
  items[n++] = {P(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, on_use_tool_library};
  items[n++] = {P(TOGGLE_45), UF_STYLER_VALUE_CHANGED_CB, on_switch_follows};
  items[n++] = {P(INT_10), UF_STYLER_ACTIVATE_CB, on_fix_angle_changed};
  items[n++] = {P(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, planner_ok};
  items[n++] = {P(TOGGLE_565), UF_STYLER_VALUE_CHANGED_CB, on_switch_follows};
  items[n++] = {P(RADIO_187), UF_STYLER_VALUE_CHANGED_CB, on_name_source};
  items[n++] = {P(OPTION_3), UF_STYLER_ACTIVATE_CB, on_frame_changed};
  items[n++] = {P(ACTION_26), UF_STYLER_ACTIVATE_CB, on_assist_layer};
  items[n++] = {P(TOGGLE_42), UF_STYLER_VALUE_CHANGED_CB, on_hide_unused};
  items[n++] = {P(ACTION_51), UF_STYLER_ACTIVATE_CB, on_insert_opers};
  items[n++] = {P(ACTION_45), UF_STYLER_ACTIVATE_CB, on_clear_highlights};
  items[n++] = {P(ACTION_46), UF_STYLER_ACTIVATE_CB, on_face_angle};
  items[n++] = {P(ACTION_47), UF_STYLER_ACTIVATE_CB, on_two_point_distance};
  items[n++] = {P(BLO_45), UF_STYLER_ACTIVATE_CB, on_small_radius_faces};
  items[n++] = {P(BLO_25), UF_STYLER_ACTIVATE_CB, on_aux_sheets};
  items[n++] = {P(ACTION_48), UF_STYLER_ACTIVATE_CB, on_repick_area_faces};
  items[n++] = {P(ACTION_39), UF_STYLER_ACTIVATE_CB, on_repick_electrodes};
  items[n++] = {P(ACTION_56), UF_STYLER_ACTIVATE_CB, on_copy_row};
  items[n++] = {P(ACTION_58), UF_STYLER_ACTIVATE_CB, on_save_scheme_as};
  items[n++] = {P(ACTION_57), UF_STYLER_ACTIVATE_CB, on_move_up};
  items[n++] = {P(ACTION_59), UF_STYLER_ACTIVATE_CB, on_move_down};
  items[n++] = {P(ACTION_60), UF_STYLER_ACTIVATE_CB, on_delete_row};
  items[n++] = {P(TOGGLE_531), UF_STYLER_VALUE_CHANGED_CB, on_auto_scheme_toggle};
  items[n++] = {P(OPTION_592), UF_STYLER_ACTIVATE_CB, on_batch_category};
  items[n++] = {P(LIST_601), UF_STYLER_ACTIVATE_CB, on_batch_scheme_assign};
  items[n++] = {P(LIST_601), UF_STYLER_DOUBLE_CLICK_CB, on_batch_scheme_open};
  items[n++] = {P(ACTION_52_P_10), UF_STYLER_ACTIVATE_CB, on_choose_calc_folder};
  items[n++] = {P(ACTION_52_P_0), UF_STYLER_ACTIVATE_CB, on_watch_add_files};
  items[n++] = {P(ACTION_53_P_11), UF_STYLER_ACTIVATE_CB, on_watch_rescan};
  items[n++] = {P(ACTION_53_P_1), UF_STYLER_ACTIVATE_CB, on_watch_open};
  items[n++] = {P(MULTI_LIST_613), UF_STYLER_DOUBLE_CLICK_CB, on_watch_open};
  items[n++] = {P(ACTION_54_P_2), UF_STYLER_ACTIVATE_CB, on_watch_open_next};
  items[n++] = {P(ACTION_55_P_3), UF_STYLER_ACTIVATE_CB, on_watch_remove};
  items[n++] = {P(TOGGLE_626), UF_STYLER_VALUE_CHANGED_CB, on_return_folder_toggle};
  items[n++] = {P(ACTION_628), UF_STYLER_ACTIVATE_CB, on_choose_return_folder};
  items[n++] = {P(ACTION_62_P_4), UF_STYLER_ACTIVATE_CB, on_watch_run};
  items[n++] = {P(ACTION_52), UF_STYLER_ACTIVATE_CB, on_manual_add};
  items[n++] = {P(ACTION_55), UF_STYLER_ACTIVATE_CB, on_manual_remove};
  items[n++] = {P(ACTION_53), UF_STYLER_ACTIVATE_CB, on_manual_open};
  items[n++] = {P(MULTI_LIST_57), UF_STYLER_DOUBLE_CLICK_CB, on_manual_open};
  items[n++] = {P(ACTION_54), UF_STYLER_ACTIVATE_CB, on_manual_open_next};
  items[n++] = {P(ACTION_62), UF_STYLER_ACTIVATE_CB, on_manual_calc_all};
  for (int r = 0; r < PLAN_ROW_MAX; r++)
    for (size_t k = 0; k < sizeof kRowSteps / sizeof kRowSteps[0]; k++) {
      snprintf(names[r][k], sizeof names[r][k], "ROW_%d_%s", r + 1, kRowSteps[k].what);
      items[n++] = {names[r][k], kRowSteps[k].reason, kRowSteps[k].step};
    }
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = PLAN_SOURCE;
  dialog.dialog_file = file;
  dialog.record = plan_settings_record(&s_run.settings);
  dialog.state_file = PLAN_STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = planner_defaults;
  dialog.open = planner_open;
  dialog.apply = planner_apply;
  dialog.ok = planner_ok;
  dialog.cancel = planner_cancel;
  dialog.close = planner_close;
  dialog.items = items;
  dialog.item_count = n;
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.missing_texts_answer = UF_UI_CB_CONTINUE_DIALOG;
  MY_dialog_run(&dialog);
  return 1;
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len)
{
  (void)param;
  (void)param_len;
  *retcod = 0;
  if (UF_CALL(UF_initialize()) != 0) return;
  if (restrict_nx_versio()) {
    MY_check_apple_ug_ve();
    tool_path_ex();
    run_free();
  }
  UF_terminate();
}
