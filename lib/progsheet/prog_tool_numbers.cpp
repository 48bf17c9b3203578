/* The tool numbers of the program sheets: one rule (tool_number_source:)
   gives the number and length register that the sheet, its workbook, the
   programme information file and the NC all name; the NC passes check them
   before anything is written (a number of 1 or more, a register of 1 or
   more, one tool per number among the programmes of one NC folder) and
   have the post write them. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "call_report.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_param.h"
#include "uf_ui.h"
#include "uf_undo.h"

namespace {

int int_param(tag_t o, int index) {
  int v = 0;
  if (o == NULL_TAG || UF_CALL(UF_PARAM_ask_int_value(o, index, &v)) != 0) return 0;
  return v;
}

bool is_group(tag_t t) {
  logical answer = FALSE;
  UF_CALL(UF_NCGROUP_is_group(t, &answer));
  return answer != FALSE;
}

/* The operations at or below the object, in programme order, as the post
   writes them. */
void operations_below(tag_t object, int depth, std::vector<tag_t> *out) {
  if (!is_group(object)) {
    out->push_back(object);
    return;
  }
  if (depth > 8) return;   // the selection refuses deeper nesting
  int count = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(object, &count, &members));
  for (int i = 0; i < count; ++i) operations_below(members[i], depth + 1, out);
  UF_free(members);
}

/* One operation as the NC will change to its tool. */
struct posted_op {
  tag_t op, tool;
  int number, length_register;
  char op_name[UF_OBJ_NAME_BUFSIZE], tool_name[UF_OBJ_NAME_BUFSIZE];
};

}  // namespace

int prog_read_tool_number_source(const char *config, int *source) {
  return MY_read_config_code("tool_number_source:", source, config, 0, 2, 2);
}

void prog_read_post_dir_source(const char *config, int *source) {
  *source = 0;
  MY_read_config_code("post_dir_source_type:", source, config, 0, 1, 0);
}

namespace {

bool read_source(const prog_sheet_run *run, int *source) {
  *source = 0;
  return prog_read_tool_number_source(run->config_path, source);
}

/* The posted operations of the targets with their numbers by the source;
   false when the source key is missing (the reader said so). */
bool posted_operations(const prog_sheet_run *run, const tag_t *targets, int count, std::vector<posted_op> *out,
                       std::vector<tag_t> *programs) {
  int source = 0;
  if (!read_source(run, &source)) return false;
  for (int i = 0; i < count; ++i) {
    std::vector<tag_t> ops;
    operations_below(targets[i], 0, &ops);
    for (tag_t op : ops) {
      posted_op p;
      memset(&p, 0, sizeof p);
      p.op = op;
      UF_CALL(UF_OPER_ask_cutter_group(op, &p.tool));
      p.number = prog_tool_number_of(op, p.tool, source);
      p.length_register = prog_length_register_of(op, p.tool, source);
      // the cutter's name decides whether a number names two tools: one
      // that cannot be read (reported) stops the check
      if (MY_read_object_name(op, p.op_name) < 0 || !prog_cutter_name(p.tool, p.tool_name)) return false;
      out->push_back(p);
      programs->push_back(targets[i]);
    }
  }
  return true;
}

// For a refusal's message: a name that cannot be read is reported and left out.
void program_name(tag_t program, char name[UF_OBJ_NAME_BUFSIZE]) { MY_read_object_name(program, name); }

/* A number below 1 or a register below 1 refused, naming the programme,
   the operation and the tool. */
bool numbers_usable(const posted_op &p, tag_t program) {
  char prog[UF_OBJ_NAME_BUFSIZE], line[400];
  program_name(program, prog);
  if (p.number < 1) {
    snprintf(line, sizeof line,
             "程式 %s 的操作 %s 的刀具 %s 刀号是 %d: 机床换刀要求刀号 1 以上 (T0 是空刀位), 没有出 NC, 请先给刀具编号!",
             prog, p.op_name, p.tool_name, p.number);
    uc1601(line, 1);
    return false;
  }
  if (p.length_register < 1) {
    snprintf(line, sizeof line,
             "程式 %s 的操作 %s 的刀具 %s 刀长补偿号是 H%d: H0 会取消刀长补偿, 刀具会低一个刀长, 没有出 NC, 请先设定补偿号!",
             prog, p.op_name, p.tool_name, p.length_register);
    uc1601(line, 1);
    return false;
  }
  return true;
}

/* The tool a number already names among the run's programmes of this NC
   folder; NULL when none. */
const prog_posted_tool *tool_of_number(const prog_posted_tools *table, int number) {
  for (int i = 0; i < table->count; ++i)
    if (table->entries[i].number == number) return &table->entries[i];
  return NULL;
}

}  // namespace

int prog_tool_number_of(tag_t op, tag_t tool, int source) {
  int op_number = source != 0 ? int_param(op, UF_PARAM_TL_NUMBER) : 0;
  if (source == 1) return op_number;
  if (source != 0 && op_number != 0) return op_number;
  return int_param(tool, UF_PARAM_TL_NUMBER);
}

int prog_length_register_of(tag_t op, tag_t tool, int source) {
  return int_param(source == 0 ? tool : op, UF_PARAM_TL_ADJ_REG);
}

int prog_cutter_name(tag_t tool, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  if (tool == NULL_TAG) return 1;
  char planned[FRAME_ATTR_TEXT_BUFSIZE] = "";
  // a planned name that could not be read (reported) is no tool of its own
  // name: the copy would pass for another cutter
  const int failed_before = MY_attribute_call_failures();
  if (read_obj_string_att(tool, "ORI_TOOL_NAME", planned) && planned[0] != '\0') {
    MY_copy_text(name, UF_OBJ_NAME_BUFSIZE, planned);
    return 1;
  }
  if (MY_attribute_call_failures() != failed_before) return 0;
  return MY_read_object_name(tool, name) >= 0;
}

int prog_check_tool_numbers(prog_sheet_run *run, const char *folder, const tag_t *targets, int count) {
  std::vector<posted_op> ops;
  std::vector<tag_t> programs;
  if (!posted_operations(run, targets, count, &ops, &programs)) return 0;
  prog_posted_tools *table = &run->posted_tools;
  if (strcasecmp(table->folder, folder) != 0) {
    table->count = 0;
    MY_copy_text(table->folder, sizeof table->folder, folder);
  }
  // Checked whole on a copy: a refused pass adds nothing to the run's table.
  static prog_posted_tools seen;
  seen = *table;
  for (size_t i = 0; i < ops.size(); ++i) {
    const posted_op &p = ops[i];
    if (!numbers_usable(p, programs[i])) return 0;
    char prog[UF_OBJ_NAME_BUFSIZE];
    program_name(programs[i], prog);
    const prog_posted_tool *known = tool_of_number(&seen, p.number);
    if (known && strcasecmp(known->tool_name, p.tool_name) != 0) {
      char line[500];
      snprintf(line, sizeof line,
               "刀号 %d 同时用于刀具 %s (程式 %s) 和刀具 %s (程式 %s 的操作 %s): 机床会用 %s 切 %s 的刀轨, 没有出 NC, "
               "请先改刀号!",
               p.number, known->tool_name, known->program, p.tool_name, prog, p.op_name, known->tool_name, p.tool_name);
      uc1601(line, 1);
      return 0;
    }
    if (known || seen.count >= PROG_POSTED_TOOLS_MAX) continue;
    prog_posted_tool *e = &seen.entries[seen.count++];
    e->number = p.number;
    MY_copy_text(e->tool_name, sizeof e->tool_name, p.tool_name);
    MY_copy_text(e->program, sizeof e->program, prog);
  }
  *table = seen;
  return 1;
}

int prog_set_posted_tool_numbers(prog_sheet_run *run, const tag_t *targets, int count, UF_UNDO_mark_id_t *mark) {
  *mark = 0;
  std::vector<posted_op> ops;
  std::vector<tag_t> programs;
  if (!posted_operations(run, targets, count, &ops, &programs)) return 0;
  bool marked = false;
  for (const posted_op &p : ops) {
    bool number = int_param(p.op, UF_PARAM_TL_NUMBER) != p.number;
    bool length = int_param(p.op, UF_PARAM_TL_ADJ_REG) != p.length_register;
    if (!number && !length) continue;
    // The operation's own values come back after the post, whatever it did.
    if (!marked && UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, mark)) != 0) return 0;
    marked = true;
    int failed = 0;
    if (number) {
      failed |= UF_CALL(UF_PARAM_set_int_value(p.op, UF_PARAM_TL_NUMBER_TOG, 1));
      failed |= UF_CALL(UF_PARAM_set_int_value(p.op, UF_PARAM_TL_NUMBER, p.number));
    }
    if (length) {
      failed |= UF_CALL(UF_PARAM_set_int_value(p.op, UF_PARAM_TL_ADJ_REG_TOG, 1));
      failed |= UF_CALL(UF_PARAM_set_int_value(p.op, UF_PARAM_TL_ADJ_REG, p.length_register));
    }
    if (failed) {
      prog_give_back_tool_numbers(*mark);
      *mark = 0;
      return 0;
    }
  }
  return 1;
}

void prog_give_back_tool_numbers(UF_UNDO_mark_id_t mark) {
  if (mark == 0) return;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  UF_CALL(UF_UNDO_delete_mark(mark, NULL));
}
