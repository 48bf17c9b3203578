/* Marks electrode bodies with the machining scheme the CAM planner's batch
   and watch-folder runs program them with (ELEC_DEFA_LIST_CAM_TEMPLATE) and
   the folder the programmed part returns to (LIST_CAM_PART_SAVE_PATH). A
   menu sets, views or deletes the scheme; setting opens a dialog that also
   sets, views and deletes the return folder and walks the electrodes layer
   by layer.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads the scheme files D:\kx_conf\cam_kx\cam_list\*.template; reads and
   writes D:\kx_conf\temp\electrode_scheme_assign.dat. */
#define UF_CALL_SOURCE "electrode_scheme_assign"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_runner.h"
#include "electrode_scheme_assign_dlg_items.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_gap_module.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SCHEME_FOLDER FRAME_CONF_DIR "\\cam_kx\\cam_list"
#define STATE_FILE FRAME_TEMP_DIR "\\electrode_scheme_assign.dat"
#define SCHEME_ATTR "ELEC_DEFA_LIST_CAM_TEMPLATE"
#define RETURN_ATTR "LIST_CAM_PART_SAVE_PATH"
#define PICK_PROMPT "请选择要设定默认加工方案的电极."
#define VIEW_PROMPT "请选择要查看加工方案的电极."
#define MAX_SCHEME_FILES 100
#define SCHEME_NAME_MAX 79

/* The remembered dialog values, as stored: 516 bytes. */
typedef struct scheme_state {
  int scheme_index;        /* LIST_0 */
  char return_folder[512]; /* WIDE_S_5 */
} scheme_state;
static_assert(offsetof(scheme_state, return_folder) == 4 && sizeof(scheme_state) == 516, "516-byte record");

/* item | record, member | range | fallback | flags. Both items are filled
   and read by the command's own steps. */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(NULL, scheme_state, scheme_index, -1e9, 1e9, 0, 0),
    MY_TEXT_FIELD(NULL, scheme_state, return_folder, 0),
};
static scheme_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
struct scheme_assign_run {
  std::vector<std::string> schemes{};
  std::vector<tag_t> selection{};
};
static scheme_assign_run s_run;

static void run_reset(void) { s_run = scheme_assign_run(); }

/* ---- the scheme list */

static std::string trimmed(const char *line) {
  std::string s = line;
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

/* The scheme's name: the first line without "#" that is not empty once
   trimmed; "" when there is none. */
static std::string scheme_name_of(const char *path) {
  FILE *f = kx_fopen(path, "r");
  if (f == NULL) return "";
  char line[2501];
  std::string name;
  while (name.empty() && fgets(line, sizeof line, f) != NULL) {
    if (strchr(line, '#') != NULL) continue;
    name = trimmed(line);
  }
  fclose(f);
  if (name.size() > SCHEME_NAME_MAX) name.resize(SCHEME_NAME_MAX);
  return name;
}

/* The names of the scheme files, sorted by byte value (equal names keep
   the listing's order). */
static void read_scheme_list(void) {
  s_run.schemes.clear();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(SCHEME_FOLDER "\\*.template", &found);
  if (search == INVALID_HANDLE_VALUE) return;
  int files = 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (strstr(found.cFileName, ".template") == NULL) continue;
    char path[MAX_PATH + 64];
    snprintf(path, sizeof path, SCHEME_FOLDER "\\%s", found.cFileName);
    std::string name = scheme_name_of(path);
    if (!name.empty()) s_run.schemes.push_back(name);
  } while (++files < MAX_SCHEME_FILES && FindNextFileA(search, &found));
  int more = files >= MAX_SCHEME_FILES && FindNextFileA(search, &found);
  FindClose(search);
  if (more) MY_show_message("加工方案文件超过 100 个, 只列出前 100 个.");
  std::stable_sort(s_run.schemes.begin(), s_run.schemes.end());
}

/* Writes the attribute on the body; a write the host refuses goes to the
   listing window and the loop goes on. */
static void write_body_text(tag_t body, const char *title, const char *text) {
  if (set_obj_string_att(body, title, text)) return;
  char line[200];
  snprintf(line, sizeof line, "\n%s: %s 写入失败.", UF_CALL_SOURCE, title);
  MY_write_listing_window(line);
}

/* ---- the current selection */

static void highlight_selection(int on) {
  for (tag_t body : s_run.selection) UF_DISP_set_highlight(body, on);
}

static int pick_electrodes(const char *prompt, std::vector<tag_t> &picked) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt) || count == 0) {
    if (solids != NULL) UF_free(solids);
    return 0;
  }
  picked.assign(solids, solids + count);
  UF_free(solids);
  return 1;
}

static void reselect(void) {
  highlight_selection(0);
  std::vector<tag_t> picked;
  if (pick_electrodes(PICK_PROMPT, picked)) s_run.selection = picked;
}

/* One layer back (step -1) or on (+1): the new work layer's electrodes
   become the selection, the old work layer is hidden. */
static void step_layer(int step) {
  int layer = 0;
  if (UF_CALL(UF_LAYER_ask_work_layer(&layer)) != 0) return;
  if (step < 0 && layer <= 1) return MY_show_message("当前工作层为 1 层了, 不可以再向前了。");
  if (step > 0 && layer >= 255) return MY_show_message("当前工作层为 255 层了, 不可以再向后了。");
  highlight_selection(0);
  if (UF_CALL(UF_LAYER_set_status(layer + step, UF_LAYER_WORK_LAYER)) != 0) return;
  UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  tag_t *bodies = NULL;
  int count = 0;
  if (!get_work_layer_disp_ele(&bodies, &count)) {
    s_run.selection.clear();
    return;
  }
  s_run.selection.assign(bodies, bodies + count);
  if (bodies != NULL) UF_free(bodies);
  highlight_selection(1);
}

static int selected_scheme(int dialog_id) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = ELECTRODE_SCHEME_ASSIGN_LIST_0;
  data.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return -1;
  int index = data.count > 0 ? data.value.integers[0] : -1;
  UF_STYLER_free_value(&data);
  return index >= 0 && index < (int)s_run.schemes.size() ? index : -1;
}

static void assign_scheme(int dialog_id) {
  int index = selected_scheme(dialog_id);
  if (index < 0) return MY_show_message("请选择一个加工方案后再用此功能!");
  for (tag_t body : s_run.selection) write_body_text(body, SCHEME_ATTR, s_run.schemes[index].c_str());
}

static int layer_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  switch (data != NULL ? data->value.integer : -1) {
    case 0: step_layer(-1); break;
    case 1: step_layer(1); break;
    case 2: assign_scheme(dialog_id); break;
    case 3: reselect(); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void set_return_folder(int dialog_id) {
  char folder[512];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_WIDE_S_5, folder, sizeof folder);
  if (folder[0] == '\0') return MY_show_message("后台计算后的返回路径不能为空的.");
  for (tag_t body : s_run.selection) write_body_text(body, RETURN_ATTR, folder);
}

static void view_return_folders(void) {
  for (tag_t body : s_run.selection) {
    char folder[FRAME_ATTR_TEXT_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE], line[FRAME_ATTR_TEXT_BUFSIZE + 128];
    if (!read_obj_string_att(body, RETURN_ATTR, folder)) continue;
    if (MY_read_object_name(body, name) > 0)
      snprintf(line, sizeof line, "\n名称为: %s 的后台计算返回的路径为: %s", name, folder);
    else
      snprintf(line, sizeof line, "\n名称为: “空的” 的后台计算返回的路径为: %s", folder);
    MY_write_listing_window(line);
  }
}

static int folder_buttons(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  switch (data != NULL ? data->value.integer : -1) {
    case 0: set_return_folder(dialog_id); break;
    case 1: view_return_folders(); break;
    case 2:
      for (tag_t body : s_run.selection) delete_obj_string_att(body, RETURN_ATTR);
      break;
    case 3: reselect(); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int browse_folder(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char folder[512], proposal[600];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_WIDE_S_5, folder, sizeof folder);
  size_t n = strlen(folder);
  if (n == 0)
    snprintf(proposal, sizeof proposal, "D:\\a.txt");
  else
    snprintf(proposal, sizeof proposal, "%s%sa.txt", folder, folder[n - 1] == '\\' ? "" : "\\");
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("请选择后台计算后的返回路径.", "目录选择", "", proposal, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return UF_UI_CB_CONTINUE_DIALOG;
  char *cut = strrchr(chosen, '\\');
  if (cut == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  *cut = '\0';
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_WIDE_S_5, chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_scheme_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_WIDE_S_5, s_state.return_folder);
  if (s_run.schemes.empty()) read_scheme_list();
  std::vector<const char *> rows;
  for (const std::string &s : s_run.schemes) rows.push_back(s.c_str());
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_LIST_0, rows.data(), (int)rows.size());
  if (s_state.scheme_index >= 0 && s_state.scheme_index < (int)rows.size())
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_LIST_0, s_state.scheme_index);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The chosen scheme (when one is chosen) and the folder text are kept. */
static int close_scheme_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int index = selected_scheme(dialog_id);
  if (index >= 0) s_state.scheme_index = index;
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, ELECTRODE_SCHEME_ASSIGN_WIDE_S_5, s_state.return_folder,
                  sizeof s_state.return_folder);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }
static int close_dialog(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static void scheme_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {ELECTRODE_SCHEME_ASSIGN_BLO_0, UF_STYLER_ACTIVATE_CB, layer_buttons},
    {ELECTRODE_SCHEME_ASSIGN_ACTION_6, UF_STYLER_ACTIVATE_CB, browse_folder},
    {ELECTRODE_SCHEME_ASSIGN_BLO_5, UF_STYLER_ACTIVATE_CB, folder_buttons},
};

static void set_schemes(void) {
  std::vector<tag_t> picked;
  if (!pick_electrodes(PICK_PROMPT, picked)) return;
  s_run.selection = picked;
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = ELECTRODE_SCHEME_ASSIGN_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = scheme_defaults;
  dialog.open = open_scheme_dialog;
  dialog.apply = keep_open;
  dialog.back = close_dialog;
  dialog.close = close_scheme_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  highlight_selection(0);
  s_run.selection.clear();
  s_run.schemes.clear();
}

static void view_schemes(void) {
  std::vector<tag_t> picked;
  if (!pick_electrodes(VIEW_PROMPT, picked)) return;
  MY_write_listing_window("层号          电极名称            加工方案\n");
  for (tag_t body : picked) {
    UF_OBJ_disp_props_t props;
    int layer = UF_CALL(UF_OBJ_ask_display_properties(body, &props)) == 0 ? props.layer : 0;
    char name[UF_OBJ_NAME_BUFSIZE], scheme[FRAME_ATTR_TEXT_BUFSIZE], line[FRAME_ATTR_TEXT_BUFSIZE + 96];
    if (MY_read_object_name(body, name) <= 0) snprintf(name, sizeof name, "无");
    if (!read_obj_string_att(body, SCHEME_ATTR, scheme)) snprintf(scheme, sizeof scheme, "无");
    snprintf(line, sizeof line, "  %d\t\t%s\t\t%s\n", layer, name, scheme);
    MY_write_listing_window(line);
  }
}

static void delete_schemes(void) {
  std::vector<tag_t> picked;
  if (!pick_electrodes(VIEW_PROMPT, picked)) return;
  for (tag_t body : picked) delete_obj_string_att(body, SCHEME_ATTR);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  if (restrict_nx_versio()) {
    static const char *const kItemsText[] = {"设定加工方案", "查看加工方案", "删除加工方案"};
    void (*const actions[])(void) = {set_schemes, view_schemes, delete_schemes};
    for (int chosen = 1; MY_action_menu_next("     选择功能.", kItemsText, 3, &chosen);) actions[chosen - 1]();
  }
  UF_CALL(UF_terminate());
}
