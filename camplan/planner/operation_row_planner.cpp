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
#include "geomlib.h"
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

static planner_run s_run;

planner_run &plan_run(void) { return s_run; }

static void run_reset(void)
{
  memset(&s_run, 0, sizeof s_run);
  init_static_tool_path(&s_run.table);
  // The planner library's lists, listing switch and failure count, and the
  // start points the setters read, begin empty with the run.
  planlib_reset_run();
  planner_forget_start_points();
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

/* The catalogue text of a key shown in a message box (nothing when the
   text is missing: the reader has shown its own box). */
void show_text(const char *key) { MY_show_catalogue_text(key, PLAN_CATALOGUE); }

/* ---- Builds taken back whole ------------------------------------------ */

/* Sets the mark and notes the run; 0 when the host cannot set one (the
   failure is reported): the build must not start, it could not be undone. */
int begin_build(build_mark *m)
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
int end_build(build_mark *m, int finished, const char *undone_key)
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
int group_programme(int dialog_id)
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
int fill_category_list(int dialog_id, const char *menu, const char *list_item, const template_def **shown,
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
int ref_tool_present(const template_oper *o)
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
void show_table(int dialog_id)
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
    plan_optional_setting("check_oper_mutex:", &s_value, -1e9, 1e9, 1);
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
int on_scheme_picked(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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

/* ---- Analysis actions ------------------------------------------------- */

/* ACTION_45: every highlight of the planner off. */
void clear_planner_highlights(void)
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

/* The solids (host memory, now the run's) become the electrodes: analysed
   afresh and the scheme's rows filled for them. */
static void take_electrodes(int dialog_id, MY_dialog *dialog, tag_t *solids, int count)
{
  clear_planner_highlights();
  UF_free(s_run.elecs);
  s_run.elecs = solids;
  s_run.elec_count = count;
  s_run.direction = 0;
  free_simple_list(&s_run.small_radii);
  free_static_tool_path(&s_run.table);
  set_dlg_rmf_and_spar(dialog_id, s_run.elecs, s_run.elec_count, &s_run.spark_defaults);
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, &s_run.analysis, &s_run.classes);
  if (!sel_template_by_elec_attr(dialog_id, s_run.elecs, s_run.elec_count) && s_run.settings.auto_sel_cam_template)
    auto_sel_cam_templat(dialog_id, s_run.schemes);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  else show_table(dialog_id);
}

/* ACTION_39: the electrodes picked again (any solid). */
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
  take_electrodes(dialog_id, dialog, solids, count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Solids picked while the dialog waits are the electrodes as ACTION_39's
   pick would make them: what the dialog's selection holds, each change
   analysed afresh (a selection emptied keeps the electrodes it had). */
static int on_dialog_pick(int num_selected, tag_p_t selected, int num_deselected, tag_p_t deselected,
                          void *user_data, UF_UI_selection_p_t select)
{
  (void)num_selected;
  (void)selected;
  (void)num_deselected;
  (void)deselected;
  tag_t *solids = NULL;
  int count = 0;
  if (UF_CALL(UF_UI_ask_sel_object_list(select, &count, &solids)) != 0 || count == 0) {
    UF_free(solids);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  take_electrodes(s_run.dialog_id, (MY_dialog *)user_data, solids, count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The dialog's own selection takes solid bodies for on_dialog_pick. */
static void take_picks_in_dialog(int dialog_id, MY_dialog *dialog)
{
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = UF_STYLER_DIALOG_INDEX;
  data.item_attr = UF_STYLER_SELECTION;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return;
  UF_UI_mask_t solids = {UF_solid_type, 0, UF_UI_SEL_FEATURE_SOLID_BODY};
  UF_CALL(UF_UI_set_sel_mask(data.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids));
  UF_CALL(UF_UI_set_sel_procs(data.value.selection, NULL, on_dialog_pick, dialog));
}

/* ---- Row item callbacks ----------------------------------------------- */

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
void analyse_electrodes(int dialog_id)
{
  free_elec_anay_list(&s_run.analysis);
  free_face_class_arrays(&s_run.classes);
  double dia = 0;
  int i = plan_list_index(dialog_id, P(LIST_28));
  get_call_area_di(i >= 0 && i < s_run.shown_count ? s_run.shown[i] : NULL, s_run.tools, &dia);
  // A read that failed in the base analysis (reported) sends it down
  // another road (an unmarked base, the whole solid): no analysis is kept,
  // so no Apply builds on a base nobody measured.
  const int failures_before = MY_reported_call_failures();
  if (!anay_elec_cam_dat(dialog_id, s_run.elecs, s_run.elec_count, &s_run.analysis, &s_run.direction, dia)) return;
  if (MY_reported_call_failures() != failures_before) {
    show_text("anay_elec_cam_dat_05:");
    free_elec_anay_list(&s_run.analysis);
    return;
  }
  // Faces left out of their angle classes (a read that failed, said) would
  // be rows machined short: no analysis, so the Apply refuses.
  if (!anay_solid_angle_fac(dialog_id, s_run.analysis, &s_run.classes, &s_run.direction)) {
    free_elec_anay_list(&s_run.analysis);
    return;
  }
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
  set_fix_mach_angle_value(dialog_id, &s_run.analysis, &s_run.classes);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  else show_table(dialog_id);
  run_item_step(dialog_id, dialog, P(TOGGLE_565), on_switch_follows);
  run_item_step(dialog_id, dialog, P(TOGGLE_626), on_return_folder_toggle);
  if (release_10())
    for (int r = s_run.table.count + 1; r <= PLAN_ROW_MAX; r++) set_row_edit_action(dialog_id, r);
  take_picks_in_dialog(dialog_id, dialog);
  UF_CALL(UF_UI_set_prompt("电极自动编程: 选择加工方案, 修改操作行后按应用生成刀路, 按取消完成编程并分组"));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The MCS and the workpiece of the run: made at the first Apply, kept for
   the next ones. 0 after a message. */
int set_up_frame(int dialog_id)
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
int planner_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
void save_when_modified(int save)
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
  // the tool axis as the electrodes' records see it (turned with a tilted one)
  if (!get_current_vie(dialog_id, s_run.analysis, &direction) ||
      !elec_direction_vector(s_run.analysis, direction, axis))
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

/* ---- Entry ------------------------------------------------------------ */

/* The dialog file by list_cam_dialog_win_size, or by how many optional
   columns are off; NULL when the key cannot be read. */
static const char *dialog_file(void)
{
  // any number picks a dialog (cut to a whole one, 7 the widest, -1 as 0);
  // only a value no number can be (1e308, nan, a word) is said and taken as 0
  int v = 0;
  if (!MY_read_config_int_in("list_cam_dialog_win_size:", &v, PLAN_CONFIG, -1000000, 1000000, 0)) return NULL;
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

/* The loaded parts that have no changes when the command begins. */
static void remember_clean_parts(void)
{
  static std::vector<tag_t> clean;
  clean.clear();
  for (int i = 0, n = UF_PART_ask_num_parts(); i < n; i++)
    if (!UF_PART_is_modified(UF_PART_ask_nth_part(i))) clean.push_back(UF_PART_ask_nth_part(i));
  s_run.clean_at_start = &clean;
}

/* The dialog state, the scheme list and the operation descriptions, with
   the closing "NONE" entry; 0 when the command is to stop. */
static int read_planner_lists(void)
{
  read_row_planner_dlg_state(&s_run.settings);
  if (!read_template_def_fil(&s_run.schemes)) return 0;
  MY_read_kx_cam_insert(&s_run.descriptions, PLAN_OPER_DES_FILE);
  if (!check_insert_template_have_same_oper_de(s_run.descriptions)) return 0;
  if (!MY_append_kx_cam_insert(&s_run.descriptions, "NONE", "N")) {
    show_text("tool_path_ex_03:");
    return 0;
  }
  return 1;
}

/* The CAM set-up from the template part and the holders the cutters are
   made with; 0 when the command is to stop. */
static int set_up_cam(void)
{
  if (!MY_file_exists(PLANNER_TT_PART)) {
    show_text("tool_path_ex_02:");
    return 0;
  }
  if (!initialized_ca(PLANNER_TT_PART)) return 0;
  /* A missing holder library is reported by its reader; cutters are then
     made without holders. */
  if (MY_read_holder_libre("holder_data_define_start_1:", &s_run.holders, "D:\\kx_conf\\config_holder_libref.def"))
    set_planner_holder_list(s_run.holders);
  return 1;
}

#define PLAN_ROW_STEPS (sizeof kRowSteps / sizeof kRowSteps[0])
#define PLAN_DIALOG_ITEMS (PLAN_ROW_MAX * PLAN_ROW_STEPS + 80)

/* The dialog's callbacks, the rows' last; returns their count. */
static int fill_dialog_items(MY_dialog_item *items)
{
  /* the row items: one table row per item of every row */
  static char names[PLAN_ROW_MAX][PLAN_ROW_STEPS][40];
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
    for (size_t k = 0; k < PLAN_ROW_STEPS; k++) {
      snprintf(names[r][k], sizeof names[r][k], "ROW_%d_%s", r + 1, kRowSteps[k].what);
      items[n++] = {names[r][k], kRowSteps[k].reason, kRowSteps[k].step};
    }
  return n;
}

/* Runs the modal dialog with the callbacks. */
static void run_planner_dialog(const char *file, MY_dialog_item *items, int n)
{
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
}

static int tool_path_ex(void)
{
  if (UF_PART_ask_display_part() == NULL_TAG) {
    show_text("tool_path_ex_01:");
    return 0;
  }
  run_reset();
  remember_clean_parts();
  if (!read_planner_lists() || !collect_electrodes()) return 0;
  const char *file = dialog_file();
  if (file == NULL) return 0;
  /* The CAM set-up is made only once there are electrodes to program, so
     that a run cancelled at the pick leaves the part as it was. */
  if (!set_up_cam()) return 0;
  static MY_dialog_item items[PLAN_DIALOG_ITEMS];
  int n = fill_dialog_items(items);
  run_planner_dialog(file, items, n);
  return 1;
}

}  // namespace planner_cmd

using namespace planner_cmd;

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
