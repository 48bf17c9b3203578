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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "dialog_runner.h"
#include "my_func.h"
#include "operation_row_planner_dlg_items.h"
#include "planner_core.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_disp.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_ui.h"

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
  tag_t *elecs;
  int elec_count;
  elec_cam_data *analysis;
  face_angle_record *classes;
  spark_gap_descr *spark_defaults;
  int direction;
  int batch_default_shown;   /* the stored batch scheme is among the schemes */
  int batch_default_line;
  static_tool_path table;
  int dialog_id;
} planner_run;

static planner_run s_run;

static void run_reset(void)
{
  memset(&s_run, 0, sizeof s_run);
  init_static_tool_path(&s_run.table);
}

static void run_free(void)
{
  free_static_tool_path(&s_run.table);
  free_elec_anay_list(&s_run.analysis);
  free_face_class_arrays(&s_run.classes);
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
static void show_text(const char *key) { MY_show_catalogue_text(key, PLAN_CATALOGUE); }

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
  MY_free_tool_libref_list(&s_run.tools);
  s_run.tools = list;
}

/* ---- Scheme list ------------------------------------------------------ */

/* LIST_28 of the chosen category; the scheme of each line is kept by index. */
static void fill_scheme_list(int dialog_id)
{
  char all[256], text[256];
  if (!read_lang_text("set_template_category_valu_01:", all, PLAN_CATALOGUE)) return;
  int c = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_59));
  MY_dlg_entry_text(PLAN_SOURCE, dialog_id, P(OPTION_59), c, text, sizeof text);
  int every = strcmp(text, all) == 0 || !text[0];
  std::vector<std::string> lines;
  s_run.shown_count = 0;
  for (const template_def *d = s_run.schemes; d && s_run.shown_count < PLAN_SCHEME_MAX; d = d->next) {
    if (!every && strcmp(d->template_category_name, text) != 0) continue;
    s_run.shown[s_run.shown_count++] = d;
    lines.push_back(std::string(d->template_name) + "                                     " + d->template_file_name);
  }
  std::vector<const char *> p;
  for (const std::string &l : lines) p.push_back(l.c_str());
  MY_dlg_set_entries(PLAN_SOURCE, dialog_id, P(LIST_28), p.data(), (int)p.size());
  int saved = s_run.settings.tool_template;
  if (s_run.shown_count > 0)
    MY_dlg_set_int(PLAN_SOURCE, dialog_id, P(LIST_28), saved >= 0 && saved < s_run.shown_count ? saved : 0);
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
    if (!find_tool_index_by_name(o->ref_tool_name, s_run.tools, &index) && strcmp(o->ref_tool_name, "N") != 0) {
      char msg[500];
      snprintf(msg, sizeof msg, "在刀具库没有名称为 %s 的刀具(目前用于参考刀具), 请在刀具库中建此刀具!", o->ref_tool_name);
      uc1601(msg, 1);
      return 0;
    }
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
  s_run.current = scheme;
  copy_scheme_rows_to_table(scheme, &s_run.table);
  set_row_oper_options(dialog_id, s_run.table.rows, s_run.table.count, s_run.descriptions);
  assign_row_area_faces(&s_run.table, s_run.analysis, s_run.classes);
  re_set_dlg_part_and_floor_stoc(dialog_id, &s_run.table);
  set_all_rows_tool_lib_para(dialog_id, &s_run.table, s_run.tools);
  set_flow_row_ref_tool(dialog_id, &s_run.table, s_run.tools);
  show_table(dialog_id);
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

static int planner_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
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
  set_template_category_valu(dialog_id, s_run.schemes, &s_run.settings);
  s_run.batch_default_shown = set_batch_template_option(dialog_id, s_run.schemes, &s_run.settings);
  s_run.batch_default_line = MY_dlg_ask_int(PLAN_SOURCE, dialog_id, P(OPTION_623));
  load_tools(s_run.settings.tool_libref);
  set_row_tool_options(dialog_id, s_run.tools);
  fill_scheme_list(dialog_id);
  analyse_electrodes(dialog_id);
  if (!sel_template_by_elec_attr(dialog_id, s_run.elecs, s_run.elec_count) && s_run.settings.auto_sel_cam_template)
    auto_sel_cam_templat(dialog_id, s_run.schemes);
  set_dlg_column_labels(dialog_id);
  if (s_run.shown_count > 0) on_scheme_picked(dialog_id, dialog, NULL);
  else show_table(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Apply: the rows are read back and built; the build itself belongs to the
   planner's set-up and generation, which this edition does not carry. */
static int planner_apply(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  if (s_run.elec_count == 0) {
    show_text("CAM_apply_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (s_run.current == NULL) {
    show_text("CAM_apply_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  ask_dlg_rows(dialog_id, &s_run.table);
  show_text("CAM_apply_c_03:");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK does nothing: the finishing close is Cancel. */
static int planner_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  (void)dialog;
  (void)data;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int planner_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog_id;
  (void)dialog;
  (void)data;
  return UF_UI_CB_EXIT_DIALOG;
}

/* The dialog goes: the chosen scheme line and the batch default scheme's
   text join the record before the runner saves it; the rows' faces are
   unhighlighted. */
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
    if (!MY_select_screen_view_soli(&solids, &count)) return 0;
    int kept = 0;
    for (int i = 0; i < count && kept < 200; i++) {
      char v[256];
      if (read_obj_string_att_sized(solids[i], "IS_CLAMP", v, sizeof v) ||
          read_obj_string_att_sized(solids[i], "IS_ELEC_BOT_BLOCK", v, sizeof v))
        continue;
      solids[kept++] = solids[i];
    }
    count = kept;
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

  /* The row callbacks: one table row per item of every row. */
  static char names[PLAN_ROW_MAX][sizeof kRowSteps / sizeof kRowSteps[0]][40];
  static MY_dialog_item items[PLAN_ROW_MAX * (sizeof kRowSteps / sizeof kRowSteps[0]) + 8];
  int n = 0;
  items[n++] = {P(LIST_28), UF_STYLER_ACTIVATE_CB, on_scheme_picked};
  items[n++] = {P(OPTION_59), UF_STYLER_ACTIVATE_CB, on_category_changed};
  items[n++] = {P(OPTION_7), UF_STYLER_ACTIVATE_CB, on_tool_library_changed};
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
