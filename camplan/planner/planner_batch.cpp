/* The planner's batch runs: the watched folder's parts, the manual part
   list, and the steps that make a part ready and finish it. */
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
  append_batch_records(&plan_run().watch, added);
}

static int add_calc_folder_parts(int dialog_id)
{
  char folder[sizeof plan_run().settings.all_batch_calc_dir];
  MY_dlg_ask_text(PLAN_SOURCE, dialog_id, P(STR_594), folder, sizeof folder);
  if (!folder[0]) {
    MY_show_message("计算目录为空的, 请选择目录!");
    return 0;
  }
  batch_part_record *added = NULL;
  if (!scan_calc_folder(folder, plan_run().watch, &added)) {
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
  UF_free(plan_run().elecs);
  plan_run().elecs = NULL;
  plan_run().elec_count = 0;
  plan_run().direction = 0;
  plan_run().mcs = plan_run().workpiece = NULL_TAG;
  free_static_tool_path(&plan_run().table);
  free_elec_anay_list(&plan_run().analysis);
  free_face_class_arrays(&plan_run().classes);
  free_simple_list(&plan_run().small_radii);
  free_check_block_list(&plan_run().check_blocks);
  if (plan_run().starts) {
    free_start_point_set(plan_run().starts);
    free(plan_run().starts);
    plan_run().starts = NULL;
  }
}

/* An electrode: a solid with the electrode record (its spark gaps or
   counts), so the insert and other solids on the screen are not taken. */
static int has_electrode_record(tag_t solid)
{
  spark_attr_record a;
  if (!MY_read_elec_attr_record(solid, &a)) return 0;
  return a.have_rough_space || a.have_finish_space || a.have_rough_number || a.have_finish_number;
}

/* The visible electrodes but clamps and bottom blocks, at most 200 (host
   memory); 0 when they cannot be asked. */
int screen_solids_but_fixtures(tag_t **solids, int *count)
{
  if (!MY_select_screen_view_soli(solids, count)) return 0;
  int kept = 0;
  for (int i = 0; i < *count && kept < 200; i++) {
    char v[256];
    if (read_obj_string_att_sized((*solids)[i], "IS_CLAMP", v, sizeof v) ||
        read_obj_string_att_sized((*solids)[i], "IS_ELEC_BOT_BLOCK", v, sizeof v) ||
        !has_electrode_record((*solids)[i]))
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
  plan_run().elecs = solids;
  plan_run().elec_count = kept;
  return 1;
}

static void choose_scheme_for_electrodes(int dialog_id)
{
  if (!sel_template_by_elec_attr(dialog_id, plan_run().elecs, plan_run().elec_count) &&
      MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_531)))
    auto_sel_cam_templat(dialog_id, plan_run().schemes);
}

/* The planner made ready for the electrodes of a newly opened part. */
static void prepare_for_part(int dialog_id)
{
  on_name_source(dialog_id, NULL, NULL);
  set_dlg_rmf_and_spar(dialog_id, plan_run().elecs, plan_run().elec_count, &plan_run().spark_defaults);
  static const char *const kToggles[] = {P(TOGGLE_8), P(TOGGLE_10), P(TOGGLE_12)};
  for (const char *t : kToggles) {
    UF_STYLER_item_value_type_t v;
    memset(&v, 0, sizeof v);
    v.item_id = t;
    on_stock_changed(dialog_id, NULL, &v);
  }
  analyse_electrodes(dialog_id);
  set_fix_mach_angle_value(dialog_id, &plan_run().analysis, &plan_run().classes);
  choose_scheme_for_electrodes(dialog_id);
  set_dlg_column_labels(dialog_id);
  if (plan_run().shown_count > 0) on_scheme_picked(dialog_id, NULL, NULL);
  else show_table(dialog_id);
  plan_run().table.sel_tool_path_item = -1;
}

/* The settings items into the record; the batch default scheme's text is
   settled when the dialog closes. */
void read_dialog_settings(int dialog_id)
{
  char batch[sizeof plan_run().settings.all_batch_defa_template];
  memcpy(batch, plan_run().settings.all_batch_defa_template, sizeof batch);
  ask_dlg_cam_options(dialog_id, &plan_run().settings);
  memcpy(plan_run().settings.all_batch_defa_template, batch, sizeof batch);
}

/* The finishing step of a part: groups and class copies, then the whole
   programme opened in the navigator; 0 when the grouping failed and was
   undone. */
int finish_part(int dialog_id)
{
  int done = plan_run().workpiece == NULL_TAG || group_programme(dialog_id);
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
  // A part programmed before whose paths could not all be made is a failed
  // part, not one to programme afresh.
  const int programmed = save_part_after_calc();
  if (programmed < 0) return 0;
  if (programmed) return 2;
  if (!screen_electrodes()) return 0;
  if (rec->scheme_name[0] && strcmp(rec->scheme_name, "无") != 0)
    for (int i = 0; i < plan_run().elec_count; i++)
      set_obj_string_att(plan_run().elecs[i], "ELEC_DEFA_LIST_CAM_TEMPLATE", rec->scheme_name);
  if (!initialized_ca(PLANNER_TT_PART)) return 0;
  prepare_for_part(dialog_id);
  if (plan_run().current == NULL || plan_run().analysis == NULL) return 0;
  /* The part's own names and the page's values, as Apply in the dialog
     would take them. */
  read_dialog_settings(dialog_id);
  plan_run().apply_done = 0;
  planner_apply(dialog_id, NULL, NULL);
  /* A part whose rows did not all build is not reported done. */
  if (plan_run().workpiece == NULL_TAG || !plan_run().apply_done || !finish_part(dialog_id)) return 0;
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

int on_watch_run(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  read_dialog_settings(dialog_id);
  int context = dialog_id;
  /* The planner's own set-up may be closed unsaved; anything built or
     changed by the user may not. */
  std::vector<tag_t> own;
  if (plan_run().workpiece == NULL_TAG && plan_run().clean_at_start) own = *plan_run().clean_at_start;
  watch_run_steps steps = {calc_watch_part, watch_show_line, watch_add_new_parts, &context, own.data(),
                           (int)own.size()};
  set_folder_batch_quiet_flag(1);
  run_watch_folder_calc(&plan_run().watch, &plan_run().settings, &steps);
  set_folder_batch_quiet_flag(0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_watch_rescan(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char folder[16];
  MY_dlg_ask_text(PLAN_SOURCE, dialog_id, P(STR_594), folder, sizeof folder);
  if (!folder[0]) {
    MY_show_message("计算目录为空的, 请选择目录!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  free_batch_part_list(&plan_run().watch);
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

int on_watch_add_files(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  batch_part_record *added = NULL;
  for (const std::string &path : choose_part_files()) {
    batch_part_record *rec = new_batch_part_record(path.c_str());
    if (!rec) continue;
    if (name_in_list(plan_run().manual, rec->part_name) || find_batch_part_by_path(plan_run().watch, rec->part_path) ||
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

int on_watch_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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

int on_watch_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  if (!choose_next_line(dialog_id, P(MULTI_LIST_613), "请选择一个图档列表后再用此功能!",
                        "已是最后一个图档了, 不能再向后打开!", false))
    return UF_UI_CB_CONTINUE_DIALOG;
  return on_watch_open(dialog_id, dialog, data);
}

int on_watch_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
      remove_watch_part_by_path(&plan_run().watch, at);
    list_delete(dialog_id, P(MULTI_LIST_613), rows[i]);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OPTION_592: LIST_601 holds the schemes of the chosen category. */
int on_batch_category(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  fill_category_list(dialog_id, P(OPTION_592), P(LIST_601), plan_run().batch_shown, &plan_run().batch_shown_count);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* LIST_601: the chosen scheme for the chosen watch parts. */
int on_batch_scheme_assign(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
    batch_part_record *rec = find_batch_part_by_path(plan_run().watch, at);
    if (!rec) continue;
    MY_copy_text(rec->scheme_name, sizeof rec->scheme_name, scheme.c_str());
    show_watch_line(dialog_id, rec, NULL);
  }
  for (int row : rows) MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(MULTI_LIST_613), row);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_batch_scheme_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int i = plan_list_index(dialog_id, P(LIST_601));
  char path[600];
  if (i < 0 || !batch_line_path(list_line(dialog_id, P(LIST_601), i).c_str(), path, sizeof path)) {
    MY_show_message("查找刀路模板错误!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (const template_def *d = plan_run().schemes; d; d = d->next)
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

int on_choose_calc_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  choose_folder(dialog_id, P(STR_594), "请选择计算目录。");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_choose_return_folder(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  choose_folder(dialog_id, P(STR_627), "请选择返回路径.");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_return_folder_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  int on = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_626));
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(STR_627), on);
  MY_dlg_set_sensitive(PLAN_SOURCE, dialog_id, P(ACTION_628), on);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_531: the scheme chosen again for the current electrodes. */
int on_auto_scheme_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  choose_scheme_for_electrodes(dialog_id);
  set_dlg_column_labels(dialog_id);
  if (plan_run().shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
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

int on_manual_add(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char shown[256] = "";
  MY_ask_display_part_short_name(shown);
  batch_part_record *added = NULL;
  for (const std::string &path : choose_part_files()) {
    batch_part_record *rec = new_batch_part_record(path.c_str());
    if (!rec) continue;
    if (!strcasecmp(rec->part_name, shown) || name_in_list(plan_run().manual, rec->part_name) ||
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
  append_batch_records(&plan_run().manual, added);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The lines go; the records stay, so the parts are still refused. */
int on_manual_remove(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
int on_manual_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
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
  if (plan_run().settings.auto_sel_solid) {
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
    plan_run().elecs = solids;
    plan_run().elec_count = count;
  }
  if (!initialized_ca(PLANNER_TT_PART)) return UF_UI_CB_CONTINUE_DIALOG;
  prepare_for_part(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_manual_open_next(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  if (!choose_next_line(dialog_id, P(MULTI_LIST_57), "CAM_batch_open_next_part_c_01:", "CAM_batch_open_next_part_c_02:",
                        true))
    return UF_UI_CB_CONTINUE_DIALOG;
  return on_manual_open(dialog_id, dialog, data);
}

/* The part of a batch line as the display part; false after naming it in
   the listing when it does not open or cannot be shown (the part shown
   before must not be generated and saved in its place). */
static bool show_batch_part(const std::string &path)
{
  tag_t part = UF_PART_ask_part_tag(path.c_str());
  if (part == NULL_TAG) {
    UF_PART_load_status_t status;
    memset(&status, 0, sizeof status);
    if (UF_CALL(UF_PART_open(path.c_str(), &part, &status)) != 0) part = NULL_TAG;
    UF_PART_free_load_status(&status);
  }
  if (part != NULL_TAG && UF_PART_ask_display_part() != part && UF_CALL(UF_PART_set_display_part(part)) != 0)
    part = NULL_TAG;
  if (part == NULL_TAG)
    MY_write_listing_window(
        ("\n打开 " + path + " 文件失败! 请检查这个图档是否用高版本UG保存过! 这个图档没有计算.\n").c_str());
  return part != NULL_TAG;
}

/* The shown part saved when asked and modified; false when the save was
   asked and the part is still unsaved after it. */
static bool saved_when_asked(int save)
{
  save_when_modified(save);
  tag_t shown = UF_PART_ask_display_part();
  return !save || shown == NULL_TAG || !UF_PART_is_modified(shown);
}

/* The shown part's paths generated and, when asked, saved; false, with
   what was not done, when its set-up cannot be read (nothing generated), a
   generation failed (nothing saved), or the save was asked and the part is
   still unsaved after it. */
static bool generate_shown_part(const std::string &path, int save, const char **not_done)
{
  tag_t setup = NULL_TAG, root = NULL_TAG;
  *not_done = "没有计算";
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 ||
      (setup != NULL_TAG && UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0))
    return false;
  if (root != NULL_TAG) {
    // A generation that failed (or the walk to it) is named with the
    // operations left without a path; the part stays unsaved, open for the
    // user to see.
    const int failures = MY_reported_call_failures(), step_failures = planner_step_failures();
    std::string failed;
    generate_group_opers(root, &failed);
    if (MY_reported_call_failures() != failures || planner_step_failures() != step_failures) {
      list_under_heading("CAM_batch_calc_generate_tool_path_c_02", ("\n  " + path + failed).c_str());
      return false;
    }
  }
  *not_done = "没有保存";
  return saved_when_asked(save);
}

/* Every listed part (the first 100) generated and, when asked, saved; a
   part that does not open is skipped, and the run ends naming every part
   it could not finish instead of saying done. */
int on_manual_calc_all(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  char done[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("CAM_batch_calc_generate_tool_path_c_01:", done, PLAN_CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  const int save = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(TOGGLE_40));
  /* The part the planner stands on is finished first; a grouping taken
     back or a refused save is named at the end like a listed part's. */
  std::string failed;
  char shown[256] = "";
  MY_ask_display_part_short_name(shown);
  if (!finish_part(dialog_id)) failed += std::string("\n") + shown + " (没有分组)";
  if (!saved_when_asked(save)) failed += std::string("\n") + shown + " (没有保存)";
  forget_electrodes();
  std::vector<std::string> paths;
  int n = MY_dlg_entry_count(PLAN_SOURCE, dialog_id, P(MULTI_LIST_57));
  for (int i = 0; i < n && paths.size() < 100; i++) {
    std::string path;
    if (manual_line_path(list_line(dialog_id, P(MULTI_LIST_57), i), path)) paths.push_back(path);
  }
  for (size_t i = 0; i < paths.size(); i++) {
    list_choose_only(dialog_id, P(MULTI_LIST_57), (int)i);
    const char *not_done = "没有打开";
    if (!show_batch_part(paths[i]) || !generate_shown_part(paths[i], save, &not_done))
      failed += "\n" + paths[i] + " (" + not_done + ")";
  }
  if (!failed.empty()) MY_show_message(("批量计算没有完成, 以下图档没有完成计算, 分组或保存:" + failed).c_str());
  else if (!paths.empty()) MY_show_message(done);
  return UF_UI_CB_CONTINUE_DIALOG;
}

}  // namespace planner_cmd
