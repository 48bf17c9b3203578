/* Attaches a machining description to NC program groups: a text composed
   from lines of a prepared list, an optional tool length and holder values,
   plus a free additional text, stored as attributes on every picked program
   group; reads them back into the dialog and deletes them. The program
   sheets read PROG_DESC and ADD_PROG_DESC; the other five attributes only
   restore this dialog.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\nc_group_notes.txt and
   D:\kx_conf\other_def\program_describe.def; starts
   D:\kx_conf\exe\wordpad.exe on that file when it is there. */
#define UF_CALL_SOURCE "nc_group_notes"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cam_nodes.h"
#include "def_readers.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "my_func.h"
#include "nc_group_notes_dlg_kx_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\nc_group_notes.txt"
#define DESCRIBE_FILE FRAME_CONF_DIR "\\other_def\\program_describe.def"
#define EDITOR FRAME_CONF_DIR "\\exe\\wordpad.exe"
/* The description holds at most this many bytes. */
#define DESCRIPTION_MAX 511

static const char *const kComposeKeys[] = {"updata_des_01:", "updata_des_02:", "updata_des_03:", "updata_des_04:",
                                           "updata_des_05:", "updata_des_06:", "updata_des_07:", "updata_des_08:",
                                           "updata_des_09:", "updata_des_10:"};
enum { C_TOOL_LEN = 7, C_HOLDER_DIR = 8, C_HOLDER_LEN = 9, COMPOSE_TEXTS = 10 };
static char s_compose_texts[COMPOSE_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_compose_block = {CATALOGUE, kComposeKeys, COMPOSE_TEXTS, s_compose_texts, 0};

static camutil_selection s_start;

/* The dialog's values as the attributes hold them. */
typedef struct group_notes {
  char description[DESCRIPTION_MAX + 1];
  char additional[FRAME_TEXT_BUFSIZE];
  int tool_len_on;
  double tool_len;
  int holder_on;
  double holder_dir;
  double holder_len;
} group_notes;

#define ATTR_TEXT_SIZE (DESCRIPTION_MAX + 1)

static void set_sensitivities(int dialog_id) {
  int tool = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_11);
  int holder = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_13);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_12, tool);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_16, holder);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_15, holder);
}

/* Appends piece and a comma when both fit the description's bound; 0 when
   they do not (the text stays as it was). */
static int append_piece(std::string &text, const std::string &piece) {
  if (text.size() + piece.size() + 1 > DESCRIPTION_MAX) return 0;
  text += piece;
  text += ",";
  return 1;
}

static std::string decimals(double value) {
  char text[64];
  return MY_format_decimals_trim(value, 2, text);
}

/* The selected lines of the list, in the order the list reports them. */
static std::vector<std::string> selected_lines(int dialog_id) {
  std::vector<std::string> lines;
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = NC_GROUP_NOTES_MULTI_LIST_4;
  data.item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return lines;
  for (int i = 0; i < data.count; ++i) lines.push_back(data.value.strings[i]);
  UF_STYLER_free_value(&data);
  return lines;
}

/* Builds WIDE_S_0 from the list lines, the tool length and the holder. */
static void updata_des(int dialog_id) {
  if (!MY_lang_block_read(&s_compose_block)) return;
  std::string text;
  int fits = 1;
  for (const std::string &line : selected_lines(dialog_id)) fits = fits && append_piece(text, line);
  if (fits && MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_11))
    fits = append_piece(text, MY_lang_block_text(&s_compose_block, C_TOOL_LEN) +
                                  decimals(MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_12)));
  if (fits && MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_13))
    fits = append_piece(text, MY_lang_block_text(&s_compose_block, C_HOLDER_DIR) +
                                  decimals(MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_16)) +
                                  MY_lang_block_text(&s_compose_block, C_HOLDER_LEN) +
                                  decimals(MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_15)));
  if (!fits) MY_show_message("加工说明超过 511 个字符, 后面的部分没有加入!");
  if (!text.empty()) text.erase(text.size() - 1);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_WIDE_S_0, text.c_str());
  set_sensitivities(dialog_id);
}

static void read_dialog(int dialog_id, group_notes *notes) {
  memset(notes, 0, sizeof *notes);
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_WIDE_S_0, notes->description, sizeof notes->description);
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_STR_1, notes->additional, sizeof notes->additional);
  notes->tool_len_on = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_11);
  notes->tool_len = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_12);
  notes->holder_on = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_13);
  notes->holder_dir = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_16);
  notes->holder_len = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_15);
}

static void report_write(tag_t group, const char *title, int written) {
  if (written) return;
  char name[UF_OBJ_NAME_BUFSIZE] = "", line[200];
  camutil_name(group, name);
  snprintf(line, sizeof line, "%s: 程式组群 %s 的属性 %s 写入失败.\n", UF_CALL_SOURCE, name, title);
  MY_write_listing_window(line);
}

/* The seven attributes in their order, each replaced; a write the host
   refuses goes to the listing window and the next attribute follows (the
   action around the writes then takes them all back). */
static void write_notes(tag_t group, const group_notes *n) {
  report_write(group, "PROG_DESC", set_obj_string_att(group, "PROG_DESC", n->description));
  report_write(group, "ADD_PROG_DESC", set_obj_string_att(group, "ADD_PROG_DESC", n->additional));
  report_write(group, "PROG_DESC_TOOL_LEN_TOG", MY_set_obj_int_attr(group, "PROG_DESC_TOOL_LEN_TOG", n->tool_len_on));
  report_write(group, "PROG_DESC_HOLDER_TOG", MY_set_obj_int_attr(group, "PROG_DESC_HOLDER_TOG", n->holder_on));
  report_write(group, "PROG_DESC_TOOL_LEN", set_obj_real_attr(group, "PROG_DESC_TOOL_LEN", n->tool_len));
  report_write(group, "PROG_DESC_HOLDER_DIR", set_obj_real_attr(group, "PROG_DESC_HOLDER_DIR", n->holder_dir));
  report_write(group, "PROG_DESC_HOLDER_LEN", set_obj_real_attr(group, "PROG_DESC_HOLDER_LEN", n->holder_len));
}

static void delete_notes(tag_t group) {
  delete_obj_string_att(group, "PROG_DESC");
  delete_obj_string_att(group, "ADD_PROG_DESC");
  delete_obj_int_att(group, "PROG_DESC_TOOL_LEN_TOG");
  delete_obj_int_att(group, "PROG_DESC_HOLDER_TOG");
  delete_obj_real_att(group, "PROG_DESC_TOOL_LEN");
  delete_obj_real_att(group, "PROG_DESC_HOLDER_DIR");
  delete_obj_real_att(group, "PROG_DESC_HOLDER_LEN");
}

/* The selection of an action; 0 when there is none (none_key shown unless
   NULL) or its copy failed. */
static int take_selection(const char *none_key, int *count, tag_t **nodes) {
  if (none_key != NULL) return camutil_choose_nodes(&s_start, none_key, CATALOGUE, nodes, count);
  int taken = cam_selection_take(UF_CALL_SOURCE, &s_start, count, nodes);
  if (taken == CAM_SELECTION_NO_MEMORY) MY_show_message(CAMUTIL_NO_MEMORY_TEXT);
  return taken == CAM_SELECTION_MADE;
}

/* 0 when the writes were refused and taken back (said), else 1. */
static int apply_prog_desc_cb(int dialog_id) {
  group_notes notes;
  read_dialog(dialog_id, &notes);
  int count = 0;
  tag_t *nodes = NULL;
  if (!take_selection("CHANGE_apply_c_01:", &count, &nodes)) return 1;
  // Every group gets the whole description or none does: a refused write
  // takes the apply back and says so.
  camutil_action action;
  camutil_action_begin(&action);
  for (int i = 0; i < count; ++i)
    if (camutil_is_program_group(nodes[i])) write_notes(nodes[i], &notes);
  const int written = camutil_action_end(&action);
  UF_free(nodes);
  return written;
}

static void clear_dialog(int dialog_id) {
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_11, 0);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_12, 0);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_13, 0);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_16, 0);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_15, 0);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_STR_1, "");
  updata_des(dialog_id);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_WIDE_S_0, "");
}

static void read_back(int dialog_id) {
  int count = 0;
  tag_t *nodes = NULL;
  if (!take_selection(NULL, &count, &nodes)) return;
  clear_dialog(dialog_id);
  char description[ATTR_TEXT_SIZE];
  tag_t group = NULL_TAG;
  for (int i = 0; i < count && group == NULL_TAG; ++i)
    if (camutil_is_program_group(nodes[i]) && read_obj_string_att_sized(nodes[i], "PROG_DESC", description, sizeof description))
      group = nodes[i];
  UF_free(nodes);
  if (group == NULL_TAG) return;
  char additional[FRAME_TEXT_BUFSIZE] = "";
  int tool_on = 0, holder_on = 0;
  double tool_len = 0, holder_dir = 0, holder_len = 0;
  read_obj_string_att_sized(group, "ADD_PROG_DESC", additional, sizeof additional);
  read_obj_int_att(group, "PROG_DESC_TOOL_LEN_TOG", &tool_on);
  read_obj_real_att(group, "PROG_DESC_TOOL_LEN", &tool_len);
  read_obj_int_att(group, "PROG_DESC_HOLDER_TOG", &holder_on);
  read_obj_real_att(group, "PROG_DESC_HOLDER_DIR", &holder_dir);
  read_obj_real_att(group, "PROG_DESC_HOLDER_LEN", &holder_len);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_STR_1, additional);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_11, tool_on);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_12, tool_len);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_TOGGLE_13, holder_on);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_16, holder_dir);
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_REAL_15, holder_len);
  updata_des(dialog_id);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_WIDE_S_0, description);
}

static int compose_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  updata_des(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int clear_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  clear_dialog(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int read_back_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_back(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int delete_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int count = 0;
  tag_t *nodes = NULL;
  if (take_selection("CHANGE_delete_prog_desc_c_01:", &count, &nodes)) {
    // A removal the host refuses (reported) takes the deletion back whole.
    camutil_action action;
    camutil_action_begin(&action);
    for (int i = 0; i < count; ++i)
      if (camutil_is_program_group(nodes[i])) delete_notes(nodes[i]);
    camutil_action_end(&action);
    UF_free(nodes);
  }
  read_back(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The list file in the shop's editor, with the file as its one argument;
   the list in the dialog is not read again. */
static int edit_list_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (kx_access(EDITOR, 0) != 0) {
    MY_show_message("找不到 " EDITOR " 文件!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const char *const args[] = {DESCRIBE_FILE};
  kx_run_program_args(EDITOR, args, 1, -1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int notes_apply(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_prog_desc_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK after writes that were taken back keeps the dialog open to try again. */
static int notes_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return apply_prog_desc_cb(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int open_notes_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  def_file_row *rows = NULL;
  MY_read_def_file_ro(&rows, DESCRIBE_FILE);
  std::vector<const char *> lines;
  for (def_file_row *r = rows; r != NULL; r = r->next) lines.push_back(r->text);
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, NC_GROUP_NOTES_MULTI_LIST_4, lines.data(), (int)lines.size());
  MY_free_def_file_rows(&rows);
  read_back(dialog_id);
  updata_des(dialog_id); /* the TOGGLE_11 action */
  updata_des(dialog_id); /* the TOGGLE_13 action */
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {NC_GROUP_NOTES_MULTI_LIST_4, UF_STYLER_ACTIVATE_CB, compose_step},
    {NC_GROUP_NOTES_REAL_12, UF_STYLER_ACTIVATE_CB, compose_step},
    {NC_GROUP_NOTES_REAL_16, UF_STYLER_ACTIVATE_CB, compose_step},
    {NC_GROUP_NOTES_REAL_15, UF_STYLER_ACTIVATE_CB, compose_step},
    {NC_GROUP_NOTES_TOGGLE_11, UF_STYLER_VALUE_CHANGED_CB, compose_step},
    {NC_GROUP_NOTES_TOGGLE_13, UF_STYLER_VALUE_CHANGED_CB, compose_step},
    {NC_GROUP_NOTES_ACTION_3, UF_STYLER_ACTIVATE_CB, edit_list_step},
    {NC_GROUP_NOTES_ACTION_11, UF_STYLER_ACTIVATE_CB, clear_step},
    {NC_GROUP_NOTES_ACTION_12, UF_STYLER_ACTIVATE_CB, read_back_step},
    {NC_GROUP_NOTES_ACTION_13, UF_STYLER_ACTIVATE_CB, delete_step},
};

static void run_group_notes(void) {
  if (!restrict_nx_versio()) return;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM) {
    MY_show_catalogue_text("ufusr_01:", CATALOGUE);
    return;
  }
  camutil_keep_start_selection(&s_start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = NC_GROUP_NOTES_DIALOG;
  dialog.open = open_notes_dialog;
  dialog.apply = notes_apply;
  dialog.ok = notes_ok;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_group_notes);
}
