/* The insert-operation sub-dialog: a scheme, some of its operations and
   whether they go before or after the chosen row; its last choices kept in
   a 332-byte state file. */
#define UF_CALL_SOURCE "operation_row_planner_insert_oper_dlg_t"
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "dialog_runner.h"
#include "operation_row_planner_insert_oper_dlg_items.h"
#include "planner_core.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define I(x) OPERATION_ROW_PLANNER_INSERT_OPER_##x
#define INSERT_SOURCE "operation_row_planner_insert_oper_dlg_t"
#define INSERT_STATE_FILE "D:\\kx_conf\\temp\\operation_row_planner_insert_oper.dat"

typedef struct insert_oper_dlg_state {
  int before;
  int scheme_line;
  int pick_count;
  int picks[PLAN_INSERT_PICK_MAX];
} insert_oper_dlg_state;
static_assert(sizeof(insert_oper_dlg_state) == 332, "the insert dialog's state file holds 332 bytes");
static_assert(offsetof(insert_oper_dlg_state, picks) == 12, "insert dialog state layout");

/* The run of one sub-dialog: made by run_insert_oper_dlg, reached by the
   callbacks through the dialog's user pointer. */
typedef struct insert_dialog_run {
  const template_def *schemes[PLAN_SCHEME_MAX];
  int scheme_count;
  insert_oper_dlg_state state;
  insert_pick *out;
} insert_dialog_run;

static insert_dialog_run *run_of(MY_dialog *dialog) { return (insert_dialog_run *)dialog->user; }

static const char *class_text(int rmf)
{
  static const char *const kTexts[] = {"", "开粗", "中粗", "光刀", "光底", "光侧", "光底与侧"};
  return rmf >= 1 && rmf <= 6 ? kTexts[rmf] : "";
}

static std::vector<int> chosen_lines(int dialog_id, const char *item)
{
  std::vector<int> out;
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return out;
  for (int i = 0; i < v.count && v.value.integers; i++) out.push_back(v.value.integers[i]);
  UF_STYLER_free_value(&v);
  return out;
}

/* The chosen scheme by its line, NULL after the message. */
static const template_def *chosen_scheme(const insert_dialog_run *run, int dialog_id)
{
  int line = plan_list_index(dialog_id, I(LIST_1));
  if (line < 0 || line >= run->scheme_count) {
    uc1601("没有找到刀路模板数据!", 1);
    return NULL;
  }
  return run->schemes[line];
}

/* MULTI_LIST_3: the chosen scheme's rows, description padded to 18. */
static void fill_operations(const insert_dialog_run *run, int dialog_id)
{
  const template_def *d = chosen_scheme(run, dialog_id);
  if (d == NULL) return;
  std::vector<std::string> lines;
  for (const template_oper *o = d->template_oper_head; o; o = o->next) {
    char line[512];
    snprintf(line, sizeof line, "%-18s  %s   %s   %s(参考刀具)", o->oper_des, o->tool_name, class_text(o->rmf),
             o->ref_tool_name);
    lines.push_back(line);
  }
  std::vector<const char *> p;
  for (const std::string &l : lines) p.push_back(l.c_str());
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = I(MULTI_LIST_3);
  v.item_attr = UF_STYLER_LIST_DELETE;
  v.subitem_index = -1;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
  MY_dlg_set_entries(INSERT_SOURCE, dialog_id, I(MULTI_LIST_3), p.data(), (int)p.size());
}

static int insert_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  insert_dialog_run *run = run_of(dialog);
  insert_oper_dlg_state *st = &run->state;
  if (!MY_read_dialog_state(INSERT_STATE_FILE, st, sizeof *st)) memset(st, 0, sizeof *st);
  if (st->pick_count < 0) st->pick_count = 0;
  if (st->pick_count > PLAN_INSERT_PICK_MAX) st->pick_count = PLAN_INSERT_PICK_MAX;
  MY_dlg_set_int(INSERT_SOURCE, dialog_id, I(TOGGLE_4), st->before != 0);
  std::vector<std::string> lines;
  for (int i = 0; i < run->scheme_count; i++)
    lines.push_back(std::string(run->schemes[i]->template_name) + "   " + run->schemes[i]->template_file_name);
  std::vector<const char *> p;
  for (const std::string &l : lines) p.push_back(l.c_str());
  MY_dlg_set_entries(INSERT_SOURCE, dialog_id, I(LIST_1), p.data(), (int)p.size());
  if (run->scheme_count == 0) return UF_UI_CB_CONTINUE_DIALOG;
  if (st->scheme_line < 0 || st->scheme_line >= run->scheme_count) st->scheme_line = 0;
  MY_dlg_set_int(INSERT_SOURCE, dialog_id, I(LIST_1), st->scheme_line);
  fill_operations(run, dialog_id);
  int lines_now = MY_dlg_entry_count(INSERT_SOURCE, dialog_id, I(MULTI_LIST_3));
  for (int i = 0; i < st->pick_count; i++)
    if (st->picks[i] >= 0 && st->picks[i] < lines_now) MY_dlg_set_int(INSERT_SOURCE, dialog_id, I(MULTI_LIST_3), st->picks[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_scheme_line(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  fill_operations(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int insert_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)data;
  insert_dialog_run *run = run_of(dialog);
  run->out->before = MY_dlg_ask_int(INSERT_SOURCE, dialog_id, I(TOGGLE_4));
  const template_def *d = chosen_scheme(run, dialog_id);
  if (d == NULL) return UF_UI_CB_CONTINUE_DIALOG;
  run->out->count = 0;
  for (int line : chosen_lines(dialog_id, I(MULTI_LIST_3))) {
    char text[512];
    MY_dlg_entry_text(INSERT_SOURCE, dialog_id, I(MULTI_LIST_3), line, text, sizeof text);
    char *blank = strchr(text, ' ');
    if (blank == NULL) {
      uc1601("分解列表字段错误，没有找到空格.", 1);
      continue;
    }
    *blank = 0;
    for (const template_oper *o = d->template_oper_head; o && run->out->count < PLAN_INSERT_PICK_MAX; o = o->next)
      if (strcmp(o->oper_des, text) == 0) run->out->rows[run->out->count++] = o;
  }
  return UF_UI_CB_EXIT_DIALOG;
}

static int insert_close(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  insert_oper_dlg_state st;
  memset(&st, 0, sizeof st);
  st.before = MY_dlg_ask_int(INSERT_SOURCE, dialog_id, I(TOGGLE_4));
  st.scheme_line = plan_list_index(dialog_id, I(LIST_1));
  std::vector<int> picks = chosen_lines(dialog_id, I(MULTI_LIST_3));
  st.pick_count = (int)picks.size();
  for (int i = 0; i < st.pick_count && i < PLAN_INSERT_PICK_MAX; i++) st.picks[i] = picks[i];
  MY_write_dialog_state(INSERT_STATE_FILE, &st, sizeof st, "Write err!");
  return UF_UI_CB_CONTINUE_DIALOG;
}

int run_insert_oper_dlg(const template_def *schemes, insert_pick *out)
{
  memset(out, 0, sizeof *out);
  insert_dialog_run run;
  memset(&run, 0, sizeof run);
  for (const template_def *d = schemes; d && run.scheme_count < PLAN_SCHEME_MAX; d = d->next)
    run.schemes[run.scheme_count++] = d;
  run.out = out;
  static const MY_dialog_item kItems[] = {{I(LIST_1), UF_STYLER_ACTIVATE_CB, on_scheme_line}};
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = INSERT_SOURCE;
  dialog.dialog_file = I(DIALOG);
  dialog.open = insert_open;
  dialog.ok = insert_ok;
  dialog.close = insert_close;
  dialog.items = kItems;
  dialog.item_count = 1;
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  dialog.user = &run;
  if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) out->count = 0;
  return out->count;
}
