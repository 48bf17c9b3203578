/* Template programming of electrodes: the user picks a CAM template part
   and the electrodes, edits the template's operation tree in the main
   dialog, and every operation of the tree becomes one for the electrodes
   with their stocks, cut levels, cutting data and start points; the
   programme groups are named from a start name, the paths calculated, or
   the part handed to the batch queue.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\toolpath_template_apply.txt, config.def,
   config_tool_libref.def, config_holder_libref.def, the template set and
   the template parts under cam_kx; reads and writes
   temp\toolpath_template_apply_sel_temp.dat (8 bytes) and
   temp\toolpath_template_apply.dat (1,560 bytes). */
#define UF_CALL_SOURCE "toolpath_template_apply"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "camutil.h"
#include "def_readers.h"
#include "dialog_runner.h"
#include "geomlib.h"
#include "holder_library.h"
#include "kx_win.h"
#include "more_file_select.h"
#include "kx_cam_insert.h"
#include "select_directory.h"
#include "my_func.h"
#include "planbuild.h"
#include "sel_cam_template_dlg_items.h"
#include "template_apply.h"
#include "toolpath_template_apply_dlg_items.h"
#include "tpl_texts.h"
#include "tree_rows.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_cfi.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

#define HOLDER_LIBRARY "D:\\kx_conf\\config_holder_libref.def"

/* ---- the run state of one call ------------------------------------- */

struct SelectState {
  int row;       /* LIST_1 */
  int all;       /* TOGGLE_2 */
};
static_assert(sizeof(SelectState) == 8, "8-byte record");

/* A further part file of the run. */
struct MorePart {
  int done;
  std::string name;   /* without folder and extension */
  std::string path;
};

/* What survives the passes of one call: the further part files. */
struct MoreParts {
  std::vector<MorePart> list;
  int current = -1;
  bool next_requested = false;
};
MoreParts g_more;

struct Run {
  template_run tpl;
  char spark[6][WF_SPARK_TEXT_BUFSIZE];
  char library_names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE];
  holder_libref_rec *holders;
  cam_template_entry *templates;
  cam_template_entry chosen;
  int have_chosen;
  int edit_mode;
  int all_electrodes;
  int ok_running;
  int failures_at_start;   /* reported call failures when the Apply or OK began */
  oper_des_entry *insert_group_des, *insert_oper_des;   /* descriptions of the insert menus */
  /* Whether the last Apply built what it was asked for (a build taken back
     after a failure shows no "done"). */
  int apply_ok;
  /* The spark data of the first chosen electrode that carries counts
     (have_counts 0: none does): rough, middle, finish. */
  int have_counts;
  int counts[3];
  double gaps[3];
};

Run g_run;
SelectState g_select;
template_run_settings g_settings;

const MY_dlg_field kSelectFields[] = {
    /* the row is the command's: the list answers texts, not an index */
    MY_INT_FIELD(NULL, SelectState, row, 0, 1e6, 0, 0),
    MY_TOGGLE_FIELD(SEL_CAM_TEMPLATE_TOGGLE_2, SelectState, all, 0, 0),
};
MY_dlg_record g_select_record = {UF_CALL_SOURCE, kSelectFields, 2, &g_select, sizeof g_select, 0};

#define S template_run_settings
#define I(item, m, lo, hi, fb) MY_INT_FIELD(TOOLPATH_TEMPLATE_APPLY_##item, S, m, lo, hi, fb, 0)
#define T(item, m, fb) MY_TOGGLE_FIELD(TOOLPATH_TEMPLATE_APPLY_##item, S, m, fb, 0)
#define R(item, m, fb) MY_REAL_FIELD(TOOLPATH_TEMPLATE_APPLY_##item, S, m, -1e6, 1e6, fb, 0)
const MY_dlg_field kMainFields[] = {
    I(RADIO_1, radio_1, 0, 1, 0), I(RADIO_2, radio_2, 0, 2, 2), I(RADIO_3, radio_3, 0, 2, 0),
    T(TOGGLE_4, toggle_4, 0), T(TOGGLE_6, toggle_6, 0), T(TOGGLE_8, toggle_8, 0), T(TOGGLE_10, toggle_10, 0),
    T(TOGGLE_15, toggle_15, 1), T(TOGGLE_13, toggle_13, 0), T(TOGGLE_35, toggle_35, 0),
    I(INT_34, int_34, -1e6, 1e6, 230),
    MY_INT_FIELD(TOOLPATH_TEMPLATE_APPLY_OPTION_28, S, option_28, 0, 6, 0, MY_FIELD_SET_BY_COMMAND),
    T(TOGGLE_29, toggle_29, 0), T(TOGGLE_34, toggle_34, 0), T(TOGGLE_38, toggle_38, 0), T(TOGGLE_39, toggle_39, 1),
    T(TOGGLE_32, toggle_32, 1), T(TOGGLE_33, toggle_33, 0), I(RADIO_60, radio_60, 0, 1, 0), T(TOGGLE_57, toggle_57, 1),
    R(REAL_5, real_5, 0), R(REAL_7, real_7, 0), R(REAL_9, real_9, 0), R(REAL_11, real_11, 0),
    R(REAL_23, real_23, 20), R(REAL_24, real_24, 1), R(REAL_25, real_25, 1), R(REAL_26, real_26, 0.5),
    R(REAL_35, real_35, 0.25), R(REAL_36, real_36, 0.05),
    MY_TEXT_FIELD(TOOLPATH_TEMPLATE_APPLY_STR_10, S, str_10, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(TOOLPATH_TEMPLATE_APPLY_WIDE_S_32, S, wide_s_32, 0),
    MY_TEXT_FIELD(TOOLPATH_TEMPLATE_APPLY_WIDE_S_58, S, wide_s_58, 0),
    MY_TEXT_FIELD(TOOLPATH_TEMPLATE_APPLY_WIDE_S_59, S, wide_s_59, MY_FIELD_SET_BY_COMMAND),
};
#undef S
#undef I
#undef T
#undef R
MY_dlg_record g_main_record = {UF_CALL_SOURCE, kMainFields, sizeof kMainFields / sizeof kMainFields[0], &g_settings,
                               sizeof g_settings, 0};

const char *const kSource = UF_CALL_SOURCE;

/* The dialog's values into the run's settings. */
void read_template_run_settings(int dialog_id) {
  MY_dlg_record_from_dialog(dialog_id, &g_main_record);
  g_run.tpl.settings = g_settings;
}

/* ---- the template selection dialog ----------------------------------- */

std::string row_text(const cam_template_entry *e) {
  return e->first[0] ? std::string(e->first) + "  " + e->part_file : std::string(e->part_file);
}

bool equal_nocase(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

/* The template a row names: the text after its first blank and the blanks
   that follow; a row without a blank is the name itself. */
const cam_template_entry *template_of_row(const std::string &row, std::string *name) {
  size_t blank = row.find(' ');
  if (blank == std::string::npos) *name = row;
  else {
    size_t start = row.find_first_not_of(' ', blank);
    *name = start == std::string::npos ? "" : row.substr(start);
  }
  for (const cam_template_entry *e = g_run.templates; e; e = e->next)
    if (equal_nocase(e->part_file, name->c_str())) return e;
  return nullptr;
}

std::string selected_row(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VALUE;
  std::string text;
  if (UF_STYLER_ask_value(dialog_id, &v) == 0) {
    if (v.count > 0 && v.value.strings && v.value.strings[0]) text = v.value.strings[0];
    UF_STYLER_free_value(&v);
  }
  return text;
}

void show_description(int dialog_id, const char *text_item, const char *picture_item, const cam_template_entry *e) {
  std::string lines, d = e->description;
  for (char c : d) lines += c == '|' ? '\n' : c;
  MY_dlg_set_text(kSource, dialog_id, text_item, lines.c_str());
  std::string picture = std::string(TPL_TEMPLATE_DIR) + "\\" + (e->third[0] ? e->third : "null.bmp");
  MY_dlg_set_text(kSource, dialog_id, picture_item, picture.c_str());
}

int template_row_chosen(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  std::string name;
  const cam_template_entry *e = template_of_row(selected_row(dialog_id, SEL_CAM_TEMPLATE_LIST_1), &name);
  if (!e) {
    tpl_message_around("SEL_TEMP_sel_template_list_c_01:", name.c_str(), "SEL_TEMP_sel_template_list_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  show_description(dialog_id, SEL_CAM_TEMPLATE_MTXT_3, SEL_CAM_TEMPLATE_BITMAP_3, e);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int open_select(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  if (!MY_read_kx_cam_template_de(&g_run.templates, TPL_TEMPLATE_DIR, TPL_SET_FILE)) return UF_UI_CB_CONTINUE_DIALOG;
  MY_read_kx_cam_insert(&g_run.insert_group_des, TPL_INSERT_DIR "\\insert_group_template.def");
  MY_read_kx_cam_insert(&g_run.insert_oper_des, TPL_INSERT_DIR "\\insert_oper_template.def");
  std::vector<std::string> rows;
  for (const cam_template_entry *e = g_run.templates; e; e = e->next)
    if (e->part_file[0]) rows.push_back(row_text(e));
  std::vector<const char *> entries;
  for (const std::string &r : rows) entries.push_back(r.c_str());
  MY_dlg_set_entries(kSource, dialog_id, SEL_CAM_TEMPLATE_LIST_1, entries.data(), static_cast<int>(entries.size()));
  int row = g_select.row >= 0 && g_select.row < static_cast<int>(rows.size()) ? g_select.row : 0;
  if (!rows.empty()) MY_dlg_set_int(kSource, dialog_id, SEL_CAM_TEMPLATE_LIST_1, row);
  return template_row_chosen(dialog_id, dialog, data);
}

/* The selected row's index, for the state file. */
int selected_index(int dialog_id) {
  std::string text = selected_row(dialog_id, SEL_CAM_TEMPLATE_LIST_1);
  int n = MY_dlg_entry_count(kSource, dialog_id, SEL_CAM_TEMPLATE_LIST_1);
  for (int i = 0; i < n; i++) {
    char entry[FRAME_TEXT_BUFSIZE * 2];
    MY_dlg_entry_text(kSource, dialog_id, SEL_CAM_TEMPLATE_LIST_1, i, entry, sizeof entry);
    if (text == entry) return i;
  }
  return 0;
}

int ok_select(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  g_run.all_electrodes = g_select.all;
  std::string name;
  const cam_template_entry *e = template_of_row(selected_row(dialog_id, SEL_CAM_TEMPLATE_LIST_1), &name);
  if (!e) {
    tpl_message_around("SEL_TEMP_ok_c_01:", name.c_str(), "SEL_TEMP_ok_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  g_run.chosen = *e;
  g_run.chosen.next = nullptr;
  g_run.have_chosen = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

int edit_current_part(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("SEL_TEMP_edit_current_part_c_01:", text)) return UF_UI_CB_CONTINUE_DIALOG;
  g_run.all_electrodes = MY_dlg_ask_int(kSource, dialog_id, SEL_CAM_TEMPLATE_TOGGLE_2);
  g_run.edit_mode = 1;
  std::memset(&g_run.chosen, 0, sizeof g_run.chosen);
  std::snprintf(g_run.chosen.first, sizeof g_run.chosen.first, "%s", text);
  std::snprintf(g_run.chosen.part_file, sizeof g_run.chosen.part_file, "%s", text);
  std::snprintf(g_run.chosen.description, sizeof g_run.chosen.description, "%s", text);
  g_run.have_chosen = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

int close_select(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  g_select.row = selected_index(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

void select_defaults(MY_dialog *) { std::memset(&g_select, 0, sizeof g_select); }

const MY_dialog_item kSelectItems[] = {
    {SEL_CAM_TEMPLATE_LIST_1, UF_STYLER_ACTIVATE_CB, template_row_chosen},
    {SEL_CAM_TEMPLATE_BLO_3, UF_STYLER_ACTIVATE_CB, edit_current_part},
};

bool run_select_dialog() {
  char fail_text[] = "写默认值错误!";
  MY_dialog d;
  std::memset(&d, 0, sizeof d);
  d.source = kSource;
  d.dialog_file = SEL_CAM_TEMPLATE_DIALOG;
  d.record = &g_select_record;
  d.state_file = TPL_SEL_STATE;
  d.save_fail_text = fail_text;
  d.defaults = select_defaults;
  d.open = open_select;
  d.ok = ok_select;
  d.close = close_select;
  d.items = kSelectItems;
  d.item_count = 2;
  d.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  if (MY_dialog_run(&d) != 0) return false;
  return g_run.have_chosen != 0;
}

/* ---- electrodes ----------------------------------------------------- */

bool is_clamp_or_block(tag_t body) {
  char text[FRAME_TEXT_BUFSIZE];
  return read_obj_string_att(body, "IS_CLAMP", text) || read_obj_string_att(body, "IS_ELEC_BOT_BLOCK", text);
}

bool choose_electrodes() {
  tag_t *solids = nullptr;
  int count = 0;
  if (g_run.all_electrodes) {
    if (!MY_select_screen_view_soli(&solids, &count)) return false;
    int kept = 0;
    for (int i = 0; i < count && kept < TPL_ELECTRODE_MAX; i++)
      if (!is_clamp_or_block(solids[i])) solids[kept++] = solids[i];
    count = kept;
  } else {
    char prompt[FRAME_TEXT_BUFSIZE];
    if (!tpl_text("ufusr_02:", prompt) || !MY_select_solids(&solids, &count, prompt)) return false;
  }
  if (count == 0) {
    if (solids) UF_free(solids);
    tpl_message("ufusr_03:");
    return false;
  }
  g_run.tpl.electrodes = solids;
  g_run.tpl.electrode_count = count;
  return true;
}

/* ---- the main dialog ------------------------------------------------- */

void refresh_more_part_rows(int dialog_id);
void next_after_handoff();
void switch_part();

void main_defaults(MY_dialog *) { template_run_settings_defaults(&g_settings); }

/* The rows of the tree from the settings as the dialog holds them. */
void refresh_rows(int dialog_id) { refresh_template_oper_rows(&g_run.tpl, dialog_id); }

/* Reads every chosen electrode's attribute record and keeps the counts and
   gaps of the first that carries counts; false, after a message naming it,
   when an electrode's record cannot be read (the failed call is listed):
   its stocks are not known, and what the run would build and remember for
   it would be the remembered stocks passed off as its own. */
bool read_electrode_stocks() {
  for (int i = 0; i < g_run.tpl.electrode_count; i++) {
    spark_attr_record a;
    std::memset(&a, 0, sizeof a);
    if (!MY_read_elec_attr_record(g_run.tpl.electrodes[i], &a)) {
      char name[UF_OBJ_NAME_BUFSIZE] = "";
      if (MY_read_object_name(g_run.tpl.electrodes[i], name) <= 0) name[0] = '\0';
      tpl_message_around("ufusr_05:", name, "ufusr_06:");
      return false;
    }
    if (g_run.have_counts || (!a.have_rough_number && !a.have_finish_number && !a.have_middle_number)) continue;
    g_run.have_counts = 1;
    const int counts[3] = {a.rough_number, a.middle_number, a.finish_number};
    const double gaps[3] = {a.rough_space, a.middle_space, a.finish_space};
    std::memcpy(g_run.counts, counts, sizeof counts);
    std::memcpy(g_run.gaps, gaps, sizeof gaps);
  }
  return true;
}

/* Stocks from the electrodes' spark gaps (read_electrode_stocks), else
   config.def's default set. */
void stocks_from_electrodes() {
  double *reals[3] = {&g_settings.real_5, &g_settings.real_7, &g_settings.real_9};
  int *toggles[3] = {&g_settings.toggle_4, &g_settings.toggle_6, &g_settings.toggle_8};
  if (g_run.have_counts) {
    for (int k = 0; k < 3; k++) {
      *toggles[k] = g_run.counts[k] > 0;
      if (g_run.counts[k] > 0) *reals[k] = g_run.gaps[k];
    }
    return;
  }
  // the spark-gap description: gaps rough, middle, finish, then counts
  for (int k = 0; k < 3; k++) {
    int n = std::atoi(g_run.spark[3 + k]);
    *toggles[k] = n > 0;
    if (n > 0) *reals[k] = std::atof(g_run.spark[k]);
  }
}

void set_kind_items(int dialog_id) {
  const char *toggles[4] = {TOOLPATH_TEMPLATE_APPLY_TOGGLE_4, TOOLPATH_TEMPLATE_APPLY_TOGGLE_6,
                            TOOLPATH_TEMPLATE_APPLY_TOGGLE_8, TOOLPATH_TEMPLATE_APPLY_TOGGLE_10};
  const char *reals[4] = {TOOLPATH_TEMPLATE_APPLY_REAL_5, TOOLPATH_TEMPLATE_APPLY_REAL_7, TOOLPATH_TEMPLATE_APPLY_REAL_9,
                          TOOLPATH_TEMPLATE_APPLY_REAL_11};
  int *values[4] = {&g_settings.toggle_4, &g_settings.toggle_6, &g_settings.toggle_8, &g_settings.toggle_10};
  bool present[4] = {false, false, false, false};
  for (const template_prog_group_node *p = g_run.tpl.tree; p; p = p->next) present[p->kind] = true;
  for (int k = 0; k < 4; k++) {
    if (!present[k]) *values[k] = 0;
    MY_dlg_set_int(kSource, dialog_id, toggles[k], *values[k]);
    MY_dlg_set_sensitive(kSource, dialog_id, toggles[k], present[k]);
    MY_dlg_set_sensitive(kSource, dialog_id, reals[k], *values[k]);
  }
  MY_dlg_set_real(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_REAL_5, g_settings.real_5);
  MY_dlg_set_real(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_REAL_7, g_settings.real_7);
  MY_dlg_set_real(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_REAL_9, g_settings.real_9);
}

/* The tool list of the chosen library entry (the last: the part's tools). */
void read_tool_library(int dialog_id) {
  int entry = MY_dlg_ask_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_28);
  int n = MY_dlg_entry_count(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_28);
  if (entry < 0 || entry >= n) return;
  if (entry == n - 1) {
    MY_read_current_part_too(&g_run.tpl.tools);
    fill_tool_option_list(&g_run.tpl, dialog_id);
    return;
  }
  char text[FRAME_TEXT_BUFSIZE], key[40];
  MY_dlg_entry_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_28, entry, text, sizeof text);
  if (MY_tool_libref_section_key(camutil_library_of_entry(g_run.library_names, text), key, sizeof key))
    MY_read_tool_libref_ne(key, &g_run.tpl.tools, TOOL_LIBREF_PATH);
  set_planner_tool_list(g_run.tpl.tools);
  fill_tool_option_list(&g_run.tpl, dialog_id);
}

int tool_library_chosen(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_tool_library(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Every group expanded exactly when TOGGLE_13 (collapse) is off. */
void expand_groups(int dialog_id) {
  int collapse = MY_dlg_ask_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_TOGGLE_13);
  for (template_prog_group_node *p = g_run.tpl.tree; p; p = p->next)
    for (template_group_node *g = p->groups; g; g = g->next) g->expanded = collapse ? 0 : 1;
}

int open_main(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char current[FRAME_TEXT_BUFSIZE], placeholder[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("KX_CAM_construct_c_01:", current) || !tpl_text("KX_CAM_construct_c_02:", placeholder))
    return UF_UI_CB_CONTINUE_DIALOG;
  char short_name[FRAME_TEXT_BUFSIZE] = "", full[MAX_FSPEC_SIZE + 1] = "";
  MY_ask_display_part_short_name(short_name);
  // The part's path is only the proposal the dialog shows; a failed read is
  // reported so that an empty proposal is not taken for the part's.
  UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), full));
  std::string start = std::string(short_name) + "_01";
  MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_STR_10, start.c_str());
  std::string part_path = full;
  if (g_settings.radio_60) {
    std::string stored = g_settings.wide_s_59;
    size_t cut = stored.rfind('\\'), name_at = part_path.rfind('\\');
    if (cut != std::string::npos)
      part_path = stored.substr(0, cut) + "\\" + (name_at == std::string::npos ? part_path : part_path.substr(name_at + 1));
    else part_path = stored;
  }
  MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_WIDE_S_59, part_path.c_str());
  if (!g_settings.toggle_34) stocks_from_electrodes();
  set_kind_items(dialog_id);
  const char *entries[TOOL_LIBREF_COUNT + 1];
  int n = camutil_library_entries(g_run.library_names, placeholder, entries);
  entries[n++] = current;
  MY_dlg_set_entries(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_28, entries, n);
  MY_dlg_set_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_OPTION_28, g_settings.option_28 < n ? g_settings.option_28 : 0);
  char count[16];
  std::snprintf(count, sizeof count, "%d", g_run.tpl.electrode_count);
  MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_STR_38, count);
  show_description(dialog_id, TOOLPATH_TEMPLATE_APPLY_MTXT_31, TOOLPATH_TEMPLATE_APPLY_BITMAP_33, &g_run.chosen);
  MY_dlg_set_sensitive(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_INT_34, g_settings.toggle_35);
  g_run.tpl.settings = g_settings;
  read_tool_library(dialog_id);
  expand_groups(dialog_id);
  refresh_rows(dialog_id);
  set_dlg_insert_prog_group_menu_valu(&g_run.tpl, dialog_id, g_run.insert_group_des, g_run.insert_oper_des);
  refresh_more_part_rows(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int kind_toggled(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  static const char *const pairs[4][2] = {
      {TOOLPATH_TEMPLATE_APPLY_TOGGLE_4, TOOLPATH_TEMPLATE_APPLY_REAL_5},
      {TOOLPATH_TEMPLATE_APPLY_TOGGLE_6, TOOLPATH_TEMPLATE_APPLY_REAL_7},
      {TOOLPATH_TEMPLATE_APPLY_TOGGLE_8, TOOLPATH_TEMPLATE_APPLY_REAL_9},
      {TOOLPATH_TEMPLATE_APPLY_TOGGLE_10, TOOLPATH_TEMPLATE_APPLY_REAL_11}};
  for (const auto &p : pairs)
    if (data && data->item_id && std::strcmp(data->item_id, p[0]) == 0)
      MY_dlg_set_sensitive(kSource, dialog_id, p[1], MY_dlg_ask_int(kSource, dialog_id, p[0]));
  read_template_run_settings(dialog_id);
  refresh_rows(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A stock changed: operations already made take the new stocks. */
int stock_entered(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_template_run_settings(dialog_id);
  refresh_rows(dialog_id);
  reset_all_oper_stock_and_cut_depth(&g_run.tpl);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int check_blocks_toggled(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_INT_34,
                       MY_dlg_ask_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_TOGGLE_35));
  return UF_UI_CB_CONTINUE_DIALOG;
}

bool start_name_passes(int dialog_id) {
  char start[384];
  MY_dlg_ask_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_STR_10, start, sizeof start);
  int ok = check_start_prog_nam(start, g_run.tpl.tree);
  MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_STR_10, start);
  std::snprintf(g_settings.str_10, sizeof g_settings.str_10, "%s", start);
  g_run.tpl.settings = g_settings;
  return ok != 0;
}

int start_name_entered(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  start_name_passes(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int apply_main(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char done[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("KX_CAM_apply_c_01:", done)) return UF_UI_CB_CONTINUE_DIALOG;
  read_template_run_settings(dialog_id);
  if (!g_run.edit_mode && g_settings.toggle_39 && !start_name_passes(dialog_id)) return UF_UI_CB_CONTINUE_DIALOG;
  g_run.tpl.no_calculation = 0;
  const int failures_before = MY_reported_call_failures();
  if (!g_run.ok_running) g_run.failures_at_start = failures_before;
  g_run.apply_ok = apply_cal(&g_run.tpl, 1, nullptr, 0) != 0;
  if (g_run.apply_ok && g_run.tpl.failed_entries == 0 && g_more.current >= 0)
    g_more.list[static_cast<size_t>(g_more.current)].done = 1;   // a part with a failed entry is not programmed
  refresh_rows(dialog_id);
  refresh_more_part_rows(dialog_id);
  // Entries whose generator failed (each said why) and operations left
  // without a path are named in the listing: the build is not done,
  // whatever else it made.
  if (g_run.apply_ok && g_run.tpl.failed_entries > 0) {
    // Only restocks or depth picks that could not set the levels: every
    // entry is built, only not as last changed.
    tpl_message(g_run.tpl.failed_entries > g_run.tpl.unreset_entries ? "KX_CAM_apply_c_04:" : "KX_CAM_apply_c_06:");
    if (g_run.tpl.without_path > 0) tpl_message("KX_CAM_apply_c_02:");
  } else if (g_run.apply_ok && g_run.tpl.without_path > 0) {
    char short_of[FRAME_TEXT_BUFSIZE];
    if (tpl_text("KX_CAM_apply_c_02:", short_of)) MY_show_message(short_of);
  } else if (g_run.apply_ok && g_run.tpl.facing_away > 0) {
    // Electrodes the set-up cannot machine along their axis are named in
    // the listing: the programme does not finish them.
    tpl_message("KX_CAM_apply_c_05:");
  } else if (g_run.apply_ok && g_run.tpl.offered == 0) {
    // A template (or the kinds ticked) that makes nothing for these
    // electrodes is said so, not reported done.
    tpl_message("KX_CAM_apply_c_03:");
  } else if (!g_run.ok_running && g_run.apply_ok) {
    MY_show_run_end(done, failures_before);
  }
  g_run.ok_running = 0;
  return UF_UI_CB_CONTINUE_DIALOG;
}

int ok_main(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  char done[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("KX_CAM_ok_c_01:", done)) return UF_UI_CB_CONTINUE_DIALOG;
  read_template_run_settings(dialog_id);
  if (g_run.edit_mode || !g_settings.toggle_39 || start_name_passes(dialog_id)) {
    g_run.tpl.no_calculation = 0;
    g_run.ok_running = 1;
    g_run.failures_at_start = MY_reported_call_failures();
    apply_main(dialog_id, dialog, data);
    if (g_run.apply_ok && g_run.tpl.without_path == 0 && g_run.tpl.failed_entries == 0 && g_run.tpl.offered > 0 &&
        g_run.tpl.facing_away == 0)
      MY_show_run_end(done, g_run.failures_at_start);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The operations of a selection list, for the generation driver. */
std::vector<template_oper_node *> oper_vector(const tpl_oper_ref *list) {
  std::vector<template_oper_node *> out;
  for (; list; list = list->next) out.push_back(list->node);
  return out;
}

int calculate_selected(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
  if (!tpl_text("KX_CAM_calc_tool_path_c_01:", before) || !tpl_text("KX_CAM_calc_tool_path_c_02:", after))
    return UF_UI_CB_CONTINUE_DIALOG;
  read_template_run_settings(dialog_id);
  UF_UI_set_status(before);
  tpl_oper_ref *list = nullptr;
  if (!get_dlg_list_sel_ope(&g_run.tpl, dialog_id, &list)) return UF_UI_CB_CONTINUE_DIALOG;
  std::vector<template_oper_node *> chosen = oper_vector(list);
  free_sel_oper_list(&list);
  g_run.tpl.no_calculation = 0;
  apply_cal(&g_run.tpl, 0, chosen.data(), static_cast<int>(chosen.size()));
  UF_UI_set_status(after);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int background_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (!data) return UF_UI_CB_CONTINUE_DIALOG;
  read_template_run_settings(dialog_id);
  if (data->value.integer == 0) {
    report_ope(&g_run.tpl);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (data->value.integer != 1) return UF_UI_CB_CONTINUE_DIALOG;
  if (g_settings.toggle_39 && !g_run.edit_mode && !start_name_passes(dialog_id)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!post_backstage_cal(&g_run.tpl)) return UF_UI_CB_CONTINUE_DIALOG;
  next_after_handoff();
  return UF_UI_CB_EXIT_DIALOG;
}

/* The dialog goes: the groups named from the start name (when it passes
   its check: no letter past Z, no name taken) and put in tree order,
   unless the part went to the batch queue. A part without a CAM set-up
   (nothing built, or a build taken back) has nothing to order or name. */
int close_main(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_template_run_settings(dialog_id);
  tag_t setup = NULL_TAG;
  // A set-up that cannot be asked is reported: the groups are then left as
  // built, not passed over as if nothing had been built. A part handed to
  // the queue is closed: there is nothing left to ask.
  const bool to_name = g_settings.toggle_39 && !g_run.tpl.handed_over && !g_run.edit_mode;
  if (to_name) UF_CALL(UF_SETUP_ask_setup(&setup));
  if (to_name && setup != NULL_TAG) {
    char start[384];
    std::snprintf(start, sizeof start, "%s", g_settings.str_10);
    order_cam_objects_by_tree(g_run.tpl.tree);
    if (check_start_prog_nam(start, g_run.tpl.tree)) reset_prog_nam(start, g_run.tpl.tree);
  }
  switch_part();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- further part files ------------------------------------------- */

void refresh_more_part_rows(int dialog_id) {
  char todo[FRAME_TEXT_BUFSIZE], done[FRAME_TEXT_BUFSIZE];
  std::vector<std::string> rows;
  if (!g_more.list.empty() && tpl_text("add_file_item_to_dlg_list_tai_01:", todo) &&
      tpl_text("add_file_item_to_dlg_list_tai_02:", done))
    for (const MorePart &m : g_more.list) rows.push_back(std::string(m.done ? done : todo) + "    " + m.name);
  std::vector<const char *> entries;
  for (const std::string &r : rows) entries.push_back(r.c_str());
  MY_dlg_set_entries(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_70, entries.data(),
                     static_cast<int>(entries.size()));
}

bool ends_in_prt(const std::string &path) {
  size_t dot = path.rfind('.');
  return dot != std::string::npos && equal_nocase(path.c_str() + dot, ".prt");
}

/* The chosen files that are part files other than the displayed one, and
   that exist: a path that names no file is never opened later. */
void add_more_parts(int dialog_id) {
  int count = 0;
  char *paths[MORE_FILE_MAX] = {nullptr};
  if (!MY_sel_more_file(&count, paths)) {
    for (int i = 0; i < count; i++) std::free(paths[i]);
    return;
  }
  char shown[MAX_FSPEC_SIZE + 1] = "";
  // Without the shown part's path the part itself could join the list and be
  // programmed twice: the list stays as it was (the failure is reported).
  if (UF_CALL(UF_PART_ask_part_name(UF_PART_ask_display_part(), shown)) != 0) {
    for (int i = 0; i < count; i++) std::free(paths[i]);
    return;
  }
  g_more.list.clear();
  g_more.current = -1;
  for (int i = 0; i < count; i++) {
    std::string path = paths[i];
    std::free(paths[i]);
    if (!ends_in_prt(path) || path == shown || kx_access(path.c_str(), 0) != 0) continue;
    char name[MAX_FSPEC_SIZE + 1] = "";
    uc4574(path.c_str(), 2, name);
    g_more.list.push_back(MorePart{0, name, path});
  }
  refresh_more_part_rows(dialog_id);
}

int more_part_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int value = data ? data->value.integer : -1;
  if (value == 0) {
    add_more_parts(dialog_id);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (value == 1) {
    if (g_more.list.empty()) {
      tpl_message("sel_more_part_file_02:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    if (g_more.current + 1 >= static_cast<int>(g_more.list.size())) {
      tpl_message("sel_more_part_file_03:");
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    g_more.current++;
    g_more.next_requested = true;
    return UF_UI_CB_EXIT_DIALOG;
  }
  if (value == 2) {
    UF_STYLER_item_value_type_t v;
    std::memset(&v, 0, sizeof v);
    v.item_id = TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_70;
    v.item_attr = UF_STYLER_VALUE;
    if (UF_STYLER_ask_value(dialog_id, &v) == 0) {
      for (int i = 0; i < v.count; i++) {
        std::string row = v.value.strings[i];
        std::string name = row.substr(row.rfind(' ') == std::string::npos ? 0 : row.rfind(' ') + 1);
        MY_show_message(name.c_str());
        for (size_t k = 0; k < g_more.list.size(); k++)
          if (g_more.list[k].name == name) {
            g_more.list.erase(g_more.list.begin() + static_cast<long>(k));
            if (g_more.current >= static_cast<int>(k)) g_more.current--;
            break;
          }
      }
      UF_STYLER_free_value(&v);
    }
    refresh_more_part_rows(dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* After a hand-off the next part of the list, if there is one. */
void next_after_handoff() {
  if (g_more.current + 1 < static_cast<int>(g_more.list.size())) {
    g_more.current++;
    g_more.next_requested = true;
  }
}

/* The part switch when the dialog goes: the part saved (a failed save
   stops the switch), the next one opened, and only then the old one
   closed; a part that will not open leaves the current one shown. */
void switch_part() {
  if (!g_more.next_requested || g_more.current < 0) return;
  const std::string &path = g_more.list[static_cast<size_t>(g_more.current)].path;
  tag_t old = UF_PART_ask_display_part();
  if (!g_run.tpl.handed_over && UF_CALL(UF_PART_save()) != 0) {
    g_more.next_requested = false;
    return;
  }
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  std::memset(&status, 0, sizeof status);
  if (UF_CALL(UF_PART_open(path.c_str(), &part, &status)) != 0 || part == NULL_TAG) {
    UF_PART_free_load_status(&status);
    g_more.next_requested = false;
    return;
  }
  UF_PART_free_load_status(&status);
  if (!g_run.tpl.handed_over && old != NULL_TAG) UF_CALL(UF_PART_close(old, 1, 2));
  UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_ASSEM_set_work_part(part));
  UF_CALL(UF_UI_ONT_refresh());
}

/* ---- edits of the operation list ------------------------------------ */

/* OPTION_13: the kind suffix or a marker of the selected rows. */
int kind_chosen(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  read_template_run_settings(dialog_id);
  set_r_m_f_other(&g_run.tpl, dialog_id, data ? data->value.integer : 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_19: tool, insert group, insert operation, reference tool, delete,
   move down; each reads the selected operations first and does nothing
   without a selected row. */
int list_edit_pressed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  read_template_run_settings(dialog_id);
  tpl_oper_ref *list = nullptr;
  if (!get_dlg_list_sel_ope(&g_run.tpl, dialog_id, &list)) return UF_UI_CB_CONTINUE_DIALOG;
  free_sel_oper_list(&list);
  switch (data ? data->value.integer : -1) {
    case 0: change_tool(&g_run.tpl, dialog_id, 0); break;
    case 1: insert_grou(&g_run.tpl, dialog_id); break;
    case 2: insert_ope(&g_run.tpl, dialog_id); break;
    case 3: change_tool(&g_run.tpl, dialog_id, 1); break;
    case 4: delete_sel_ite(&g_run.tpl, dialog_id); break;
    case 5:
      if (move_down_ro(&g_run.tpl, dialog_id)) order_cam_objects_by_tree(g_run.tpl.tree);
      break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* BLO_20: cut-area faces, start points or depth point of the selected rows. */
int faces_points_pressed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  read_template_run_settings(dialog_id);
  sel_cam_face(&g_run.tpl, dialog_id, data ? data->value.integer : -1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int collapse_toggled(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_template_run_settings(dialog_id);
  expand_groups(dialog_id);
  refresh_rows(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int extra_stock_entered(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_template_run_settings(dialog_id);
  refresh_rows(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int diameter_entered(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_tool_option_list(&g_run.tpl, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* MULTI_LIST_14 activate: the paths of the selected operations replayed. */
int rows_chosen(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_DISP_refresh());
  if (!MY_dlg_ask_int(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_TOGGLE_15)) return UF_UI_CB_CONTINUE_DIALOG;
  tpl_oper_ref *list = nullptr;
  if (!get_dlg_list_only_sel_ope(&g_run.tpl, dialog_id, &list)) return UF_UI_CB_CONTINUE_DIALOG;
  for (tpl_oper_ref *r = list; r; r = r->next)
    if (r->node->tag != NULL_TAG) UF_CALL(UF_PARAM_replay_path(r->node->tag));
  free_sel_oper_list(&list);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A programme group opened or closed, its block shown anew at its row. */
void toggle_prog_block(int dialog_id, template_prog_group_node *p) {
  int row = -1, last = -1;
  if (!get_dlg_item_site_and_sub_ite(&g_run.tpl, dialog_id, p->name, TPL_ROW_PROG, &row, &last)) return;
  p->expanded = p->expanded ? 0 : 1;
  delete_prog_group_rows(&g_run.tpl, dialog_id, p);
  insert_prog_group_rows(&g_run.tpl, dialog_id, row, p);
}

/* The same for a group. */
void toggle_group_block(int dialog_id, template_group_node *g) {
  int row = -1, last = -1;
  if (!get_dlg_item_site_and_sub_ite(&g_run.tpl, dialog_id, g->name, TPL_ROW_GROUP, &row, &last)) return;
  g->expanded = g->expanded ? 0 : 1;
  delete_group_rows(&g_run.tpl, dialog_id, g);
  insert_group_rows(&g_run.tpl, dialog_id, row, g);
}

/* MULTI_LIST_14 double click: programme groups and groups open or close;
   an operation not made yet is made (without its path) and the operation
   editor opens on it. */
int rows_double_clicked(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tpl_prog_ref *progs = nullptr;
  tpl_group_ref *groups = nullptr;
  if (!get_dlg_list_sel_group_and_prog_grou(&g_run.tpl, dialog_id, &progs, &groups)) {
    tpl_message("KX_CAM_sel_list_double_click_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // The operations are read before the blocks are shown anew, which takes
  // their rows' selection with them.
  tpl_oper_ref *list = nullptr;
  get_dlg_list_only_sel_ope(&g_run.tpl, dialog_id, &list);
  for (tpl_prog_ref *r = progs; r; r = r->next) toggle_prog_block(dialog_id, r->node);
  for (tpl_group_ref *r = groups; r; r = r->next) toggle_group_block(dialog_id, r->node);
  free_sel_prog_list(&progs);
  free_sel_group_list(&groups);
  for (tpl_oper_ref *r = list; r; r = r->next) {
    template_oper_node *o = r->node;
    if (o->tag == NULL_TAG) {
      read_template_run_settings(dialog_id);
      g_run.tpl.no_calculation = 1;
      apply_cal(&g_run.tpl, 0, &o, 1);
      g_run.tpl.no_calculation = 0;
    }
    int response = 0;
    if (o->tag != NULL_TAG) UF_CALL(UF_UI_PARAM_edit_object(o->tag, &response));
  }
  free_sel_oper_list(&list);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_57: the background folder chosen from WIDE_S_32 on. */
int background_folder_browse(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char start[FRAME_TEXT_BUFSIZE * 2], folder[FRAME_TEXT_BUFSIZE * 2];
  MY_dlg_ask_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_WIDE_S_32, start, sizeof start);
  if (MY_select_directory(start, folder, sizeof folder))
    MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_WIDE_S_32, folder);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_60: the part path's folder chosen; the name stays the displayed
   part's. */
int part_path_browse(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char path[FRAME_TEXT_BUFSIZE * 2], folder[FRAME_TEXT_BUFSIZE * 2], short_name[FRAME_TEXT_BUFSIZE] = "";
  MY_dlg_ask_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_WIDE_S_59, path, sizeof path);
  std::string start = path;
  start = start.rfind('\\') == std::string::npos ? start : start.substr(0, start.rfind('\\'));
  if (!MY_select_directory(start.c_str(), folder, sizeof folder)) return UF_UI_CB_CONTINUE_DIALOG;
  MY_ask_display_part_short_name(short_name);
  std::string chosen = folder;
  if (chosen.empty() || chosen.back() != '\\') chosen += "\\";
  chosen += std::string(short_name) + ".prt";
  MY_dlg_set_text(kSource, dialog_id, TOOLPATH_TEMPLATE_APPLY_WIDE_S_59, chosen.c_str());
  return UF_UI_CB_CONTINUE_DIALOG;
}

int keep_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

const MY_dialog_item kMainItems[] = {
    {TOOLPATH_TEMPLATE_APPLY_ACTION_3, UF_STYLER_ACTIVATE_CB, calculate_selected},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_4, UF_STYLER_VALUE_CHANGED_CB, kind_toggled},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_6, UF_STYLER_VALUE_CHANGED_CB, kind_toggled},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_8, UF_STYLER_VALUE_CHANGED_CB, kind_toggled},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_10, UF_STYLER_VALUE_CHANGED_CB, kind_toggled},
    {TOOLPATH_TEMPLATE_APPLY_STR_10, UF_STYLER_ACTIVATE_CB, start_name_entered},
    {TOOLPATH_TEMPLATE_APPLY_REAL_5, UF_STYLER_ACTIVATE_CB, stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_REAL_7, UF_STYLER_ACTIVATE_CB, stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_REAL_9, UF_STYLER_ACTIVATE_CB, stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_REAL_11, UF_STYLER_ACTIVATE_CB, stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_OPTION_28, UF_STYLER_ACTIVATE_CB, tool_library_chosen},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_35, UF_STYLER_VALUE_CHANGED_CB, check_blocks_toggled},
    {TOOLPATH_TEMPLATE_APPLY_BLO_59, UF_STYLER_ACTIVATE_CB, background_buttons},
    {TOOLPATH_TEMPLATE_APPLY_BLO_68, UF_STYLER_ACTIVATE_CB, more_part_buttons},
    {TOOLPATH_TEMPLATE_APPLY_OPTION_13, UF_STYLER_ACTIVATE_CB, kind_chosen},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_13, UF_STYLER_VALUE_CHANGED_CB, collapse_toggled},
    {TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14, UF_STYLER_ACTIVATE_CB, rows_chosen},
    {TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_14, UF_STYLER_DOUBLE_CLICK_CB, rows_double_clicked},
    {TOOLPATH_TEMPLATE_APPLY_REAL_21, UF_STYLER_ACTIVATE_CB, diameter_entered},
    {TOOLPATH_TEMPLATE_APPLY_BLO_19, UF_STYLER_ACTIVATE_CB, list_edit_pressed},
    {TOOLPATH_TEMPLATE_APPLY_BLO_20, UF_STYLER_ACTIVATE_CB, faces_points_pressed},
    {TOOLPATH_TEMPLATE_APPLY_TOGGLE_34, UF_STYLER_VALUE_CHANGED_CB, keep_dialog},
    {TOOLPATH_TEMPLATE_APPLY_REAL_35, UF_STYLER_ACTIVATE_CB, extra_stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_REAL_36, UF_STYLER_ACTIVATE_CB, extra_stock_entered},
    {TOOLPATH_TEMPLATE_APPLY_ACTION_57, UF_STYLER_ACTIVATE_CB, background_folder_browse},
    {TOOLPATH_TEMPLATE_APPLY_ACTION_60, UF_STYLER_ACTIVATE_CB, part_path_browse},
    {TOOLPATH_TEMPLATE_APPLY_MULTI_LIST_70, UF_STYLER_DOUBLE_CLICK_CB, keep_dialog},
};

void run_main_dialog() {
  char fail_text[] = "写默认值错误!";
  MY_dialog d;
  std::memset(&d, 0, sizeof d);
  d.source = kSource;
  d.dialog_file = TOOLPATH_TEMPLATE_APPLY_DIALOG;
  d.record = &g_main_record;
  d.state_file = TPL_STATE;
  d.save_fail_text = fail_text;
  d.defaults = main_defaults;
  d.open = open_main;
  d.apply = apply_main;
  d.ok = ok_main;
  d.close = close_main;
  d.items = kMainItems;
  d.item_count = sizeof kMainItems / sizeof kMainItems[0];
  d.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  MY_dialog_run(&d);
}

/* ---- the run ---------------------------------------------------------- */

bool start_up() {
  if (!read_config_edm_descr(g_run.spark, 1)) return false;
  MY_ask_nx_release_int(&g_run.tpl.release);
  if (!restrict_nx_versio()) return false;
  if (!camutil_read_library_names(g_run.library_names)) return false;
  MY_read_holder_libre("holder_data_define_start_1:", &g_run.holders, HOLDER_LIBRARY);
  set_planner_holder_list(g_run.holders);
  return true;
}

void free_run() {
  free_template_run(&g_run.tpl);
  set_planner_tool_list(nullptr);
  set_planner_holder_list(nullptr);
  free_holder_libref_list(&g_run.holders);
  free_cam_templates(&g_run.templates);
  MY_free_kx_cam_insert(&g_run.insert_group_des);
  MY_free_kx_cam_insert(&g_run.insert_oper_des);
}

/* One pass on the displayed part; true when the next part of the list is
   displayed for another pass. */
bool run_pass() {
  // the template parts an earlier pass opened for reading stay known, so
  // that a later hand-off closes them too
  tag_t read_parts[3];
  std::memcpy(read_parts, g_run.tpl.read_parts, sizeof read_parts);
  std::memset(&g_run, 0, sizeof g_run);
  std::memcpy(g_run.tpl.read_parts, read_parts, sizeof read_parts);
  planlib_reset_run();
  g_more.next_requested = false;
  if (!start_up()) return false;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    if (g_more.list.empty()) tpl_message("ufusr_01:");
    return false;
  }
  // what the template step makes before a refusal goes back to this mark:
  // without it the run does not start
  UF_UNDO_mark_id_t mark = 0;
  if (!MY_set_take_back_mark(UF_UNDO_visible, nullptr, &mark)) return false;
  g_run.tpl.start_mark = mark;
  if (!run_select_dialog() || !choose_electrodes()) return false;
  // Before the template step makes anything: an electrode whose data
  // cannot be read refuses the run.
  if (!read_electrode_stocks()) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
    return false;
  }
  if (!get_template_group_and_ope(g_run.chosen.part_file, g_run.edit_mode, &g_run.tpl.tree, &g_run.tpl.insert_groups,
                                  &g_run.tpl.insert_opers, g_run.tpl.read_parts)) {
    // The set-up the template step may have made goes with it.
    UF_CALL(UF_UNDO_undo_to_mark(mark, nullptr));
    return false;
  }
  run_main_dialog();
  return g_more.next_requested && !g_more.list.empty();
}

void run_command() {
  g_more = MoreParts();
  while (true) {
    bool again = run_pass();
    free_run();
    if (!again) break;
  }
  g_more = MoreParts();
}

}  // namespace

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
