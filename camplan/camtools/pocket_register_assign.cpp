/* Sets the machine tool number of the operations in chosen program groups:
   the tool number, the length adjust register and, when asked, the cutter
   compensation register all get the same number. A group's number comes
   from a running counter or from the digits that end its name; a button
   takes each operation's number from its tool instead. All operations of
   one group get the same number.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\pocket_register_assign.txt; reads and writes
   D:\kx_conf\temp\pocket_register_assign.dat. */
#define UF_CALL_SOURCE "pocket_register_assign"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "cam_nodes.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "pocket_register_assign_dlg_kx_items.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\pocket_register_assign.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\pocket_register_assign.dat"

/* The remembered dialog values, as stored: 16 bytes. */
typedef struct register_state {
  int start_tool_number;           /* INT_0 */
  int number_from_group_name;      /* RADIO_1 */
  int group_level;                 /* RADIO_2 */
  int edit_tool_diameter_register; /* TOGGLE_3 */
} register_state;
static_assert(sizeof(register_state) == 16, "16-byte record");

#define T register_state
/* item | record, member | range | fallback | flags. A start below 0 is
   refused by the run, not here. */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(POCKET_REGISTER_ASSIGN_INT_0, T, start_tool_number, -1e9, 1e9, 1, 0),
    MY_INT_FIELD(POCKET_REGISTER_ASSIGN_RADIO_1, T, number_from_group_name, 0, 1, 0, 0),
    MY_INT_FIELD(POCKET_REGISTER_ASSIGN_RADIO_2, T, group_level, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(POCKET_REGISTER_ASSIGN_TOGGLE_3, T, edit_tool_diameter_register, 1, 0),
};
#undef T
static register_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};

static camutil_selection s_start;

static void say(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* A program group that may be numbered: not the placeholder NONE. */
static int numbered_group(tag_t node) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (!camutil_is_program_group(node)) return 0;
  camutil_name(node, name);
  return strcmp(name, "NONE") != 0;
}

/* The groups in scope: the picked NC groups, or the NC groups directly
   inside each picked node; NONE is never numbered. */
static void groups_in_scope(const tag_t *nodes, int count, std::vector<tag_t> &groups) {
  for (int i = 0; i < count; ++i) {
    if (s_state.group_level == 0) {
      if (numbered_group(nodes[i])) groups.push_back(nodes[i]);
      continue;
    }
    int member_count = 0;
    tag_t *members = NULL;
    if (UF_CALL(UF_NCGROUP_ask_member_list(nodes[i], &member_count, &members)) != 0) continue;
    for (int k = 0; k < member_count; ++k)
      if (numbered_group(members[k])) groups.push_back(members[k]);
    if (members != NULL) UF_free(members);
  }
}

/* The operations directly in the group. */
static void group_operations(tag_t group, std::vector<tag_t> &ops) {
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &count, &members)) != 0) return;
  for (int i = 0; i < count; ++i)
    if (camutil_is_operation(members[i])) ops.push_back(members[i]);
  if (members != NULL) UF_free(members);
}

/* Tool number, adjust register and (with compensation) the cutter
   compensation register of the operation set to n. 1 when all were set. */
static int set_oper_tool_registers(tag_t oper, int n, int compensation) {
  int ok = UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_NUMBER_TOG, 1)) == 0;
  ok &= UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_NUMBER, n)) == 0;
  ok &= UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_ADJ_REG_TOG, 1)) == 0;
  ok &= UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_ADJ_REG, n)) == 0;
  if (compensation) ok &= UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_CUTCOM_REG, n)) == 0;
  return ok;
}

/* The number that ends the group's name; 0 after the message when the
   name does not end in a digit. */
static int divide_name_calculate(const char *name, int *number) {
  size_t n = strlen(name), start = n;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == n) {
    char before[FRAME_TEXT_BUFSIZE] = "", after[FRAME_TEXT_BUFSIZE] = "", message[3 * FRAME_TEXT_BUFSIZE];
    read_lang_text("divide_name_calculate_01:", before, CATALOGUE);
    read_lang_text("divide_name_calculate_02:", after, CATALOGUE);
    snprintf(message, sizeof message, "%s“%s”%s", before, name, after);
    MY_show_message(message);
    return 0;
  }
  long long value = 0;
  for (size_t i = start; i < n && value <= 2147483647LL; ++i) value = value * 10 + (name[i] - '0');
  if (value > 2147483647LL) value = 2147483647LL;
  *number = (int)value;
  return 1;
}

/* A number below 1 from a group's name or a tool refused, nothing
   written: the control would change to the empty pocket. */
static void refuse_number_zero(const char *what, const char *name) {
  char message[3 * FRAME_TEXT_BUFSIZE];
  snprintf(message, sizeof message, "%s“%s”给出的刀具号是 0: 刀号 0 是空刀位, 机床不会换上刀具, 没有设定任何刀具号!", what,
           name);
  MY_show_message(message);
}

static void show_count(int count, const char *counted_key, const char *none_key) {
  UF_CALL(UF_UI_ONT_refresh());
  if (count == 0) {
    say(none_key);
    return;
  }
  char text[FRAME_TEXT_BUFSIZE] = "", message[FRAME_TEXT_BUFSIZE + 16];
  read_lang_text(counted_key, text, CATALOGUE);
  snprintf(message, sizeof message, "%d %s", count, text);
  MY_show_message(message);
}

/* The selection of an action; 0 after the message when there is none. */
static int take_selection(const char *none_key, int *count, tag_t **nodes) {
  return camutil_choose_nodes(&s_start, none_key, CATALOGUE, nodes, count);
}

static void number_tools_apply_cb(void) {
  int count = 0;
  tag_t *nodes = NULL;
  if (!take_selection("POCKET_REGISTER_ASSIGN_apply_c_01:", &count, &nodes)) return;
  // Tool number 0 names the empty pocket: a control's M06 to it loads no
  // tool, and H0 cancels the length offset.
  if (!s_state.number_from_group_name && s_state.start_tool_number < 1) {
    UF_free(nodes);
    return say("POCKET_REGISTER_ASSIGN_apply_c_02:");
  }
  std::vector<tag_t> groups;
  groups_in_scope(nodes, count, groups);
  UF_free(nodes);
  /* every name is tested before the first number is written */
  std::vector<int> numbers(groups.size(), 0);
  for (size_t i = 0; i < groups.size(); ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (!s_state.number_from_group_name) {
      numbers[i] = s_state.start_tool_number + (int)i;
      continue;
    }
    if (UF_CALL(UF_OBJ_ask_name(groups[i], name)) != 0) return say("POCKET_REGISTER_ASSIGN_apply_c_03:");
    if (!divide_name_calculate(name, &numbers[i])) return;
    if (numbers[i] < 1) return refuse_number_zero("程式组群", name);
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int numbered = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    std::vector<tag_t> ops;
    group_operations(groups[i], ops);
    for (tag_t op : ops) numbered += set_oper_tool_registers(op, numbers[i], s_state.edit_tool_diameter_register);
  }
  show_count(numbered, "POCKET_REGISTER_ASSIGN_apply_c_04:", "POCKET_REGISTER_ASSIGN_apply_c_05:");
}

static int number_tools_from_tool_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_state.group_level = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, POCKET_REGISTER_ASSIGN_RADIO_2);
  s_state.edit_tool_diameter_register = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, POCKET_REGISTER_ASSIGN_TOGGLE_3);
  int count = 0;
  tag_t *nodes = NULL;
  if (!take_selection("with_tool_number_set_act_c_01:", &count, &nodes)) return UF_UI_CB_CONTINUE_DIALOG;
  std::vector<tag_t> groups;
  groups_in_scope(nodes, count, groups);
  UF_free(nodes);
  /* every tool's number is read, and a 0 refused, before the first is written */
  std::vector<std::pair<tag_t, int>> numbers;
  for (tag_t group : groups) {
    std::vector<tag_t> ops;
    group_operations(group, ops);
    for (tag_t op : ops) {
      tag_t tool = NULL_TAG;
      int number = 0;
      if (UF_CALL(UF_OPER_ask_cutter_group(op, &tool)) != 0 || tool == NULL_TAG) continue;
      if (UF_CALL(UF_PARAM_ask_int_value(tool, UF_PARAM_TL_NUMBER, &number)) != 0) continue;
      if (number < 1) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        MY_read_object_name(tool, name);   // for the message; a failed read is reported
        refuse_number_zero("刀具", name);
        return UF_UI_CB_CONTINUE_DIALOG;
      }
      numbers.push_back({op, number});
    }
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  int numbered = 0;
  for (const auto &n : numbers) numbered += set_oper_tool_registers(n.first, n.second, s_state.edit_tool_diameter_register);
  show_count(numbered, "with_tool_number_set_act_c_02:", "with_tool_number_set_act_c_03:");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int register_ok(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  number_tools_apply_cb();
  return UF_UI_CB_EXIT_DIALOG;
}

static int register_apply(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  number_tools_apply_cb();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void follow_radio(int dialog_id) {
  int from_names = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, POCKET_REGISTER_ASSIGN_RADIO_1);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, POCKET_REGISTER_ASSIGN_INT_0, from_names == 0);
}

static int radio_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_radio(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_register_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_radio(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void register_defaults(MY_dialog *) {
  s_state.start_tool_number = 1;
  s_state.number_from_group_name = 0;
  s_state.group_level = 0;
  s_state.edit_tool_diameter_register = 1;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {POCKET_REGISTER_ASSIGN_RADIO_1, UF_STYLER_VALUE_CHANGED_CB, radio_changed},
    {POCKET_REGISTER_ASSIGN_ACTION_3, UF_STYLER_ACTIVATE_CB, number_tools_from_tool_cb},
};

static void run_register_assign(void) {
  if (!restrict_nx_versio()) return;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM) return say("ufusr_01:");
  camutil_keep_start_selection(&s_start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = POCKET_REGISTER_ASSIGN_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "write file err!";
  dialog.defaults = register_defaults;
  dialog.open = open_register_dialog;
  dialog.apply = register_apply;
  dialog.ok = register_ok;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_register_assign);
}
