/* The program selection of the program sheets and the checks before it:
   the structure walk below the picked groups, the machining system check,
   the root groups of a part, the gouge check and the layer clean-up. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "call_report.h"
#include "sheet_setting.h"
#include "my_func.h"
#include "progsheetcam.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_errors.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

// A failed query counts as "not a group", so the callers then treat the object as an operation.
bool is_group(tag_t t) {
  logical answer = FALSE;
  if (UF_CALL(UF_NCGROUP_is_group(t, &answer)) != 0) return false;
  return answer != FALSE;
}

// Cleared again after a failure, so callers get an empty name and no partly written one.
void name_of(tag_t t, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  if (UF_CALL(UF_OBJ_ask_name(t, name)) != 0) name[0] = '\0';
}

// Keys count from 01 while the array counts from 0: texts[5] of "select_al" comes from
// "select_al_06:". One missing text fails the whole set.
bool texts_of(const char *prefix, int count, char (*texts)[FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < count; ++i) {
    char key[64];
    snprintf(key, sizeof key, "%s_%02d:", prefix, i + 1);
    if (!read_lang_text(key, texts[i], PROGSHEET_CATALOGUE)) return false;
  }
  return true;
}

// What the walk found and how it reports.
struct Walk {
  prog_sheet_run *run;
  prog_group_list *list;
  // The caller's machining system, filled by check_mc from the first operation that has one and
  // compared with the later ones.
  tag_t *mcs;
  bool split_by_tool;                    // collect_selected_programs
  char (*texts)[FRAME_TEXT_BUFSIZE];     // select_al_01.. (select_al only)
  // Position of the picked group in the nodes, and also its index in heads and group_names.
  int slot;
  char picked[UF_OBJ_NAME_BUFSIZE];      // the slot's picked group
  // One buffer serves all slots in turn; run_selection frees it after the last.
  tag_t *opers;                          // the slot's operations (split mode)
  int oper_count, oper_room;
};

// The catalogue texts are loaded only without splitting, so the split mode must keep to its fixed
// wording. Depth chooses between two wordings and nothing else.
void mixing_message(const Walk &w, const char *group, int depth) {
  char text[700];
  if (!w.split_by_tool)
    snprintf(text, sizeof text, "%s %s%s", w.texts[5], group, w.texts[6]);
  else if (depth == 1)
    snprintf(text, sizeof text, "错误! %s程式组中包含程式又有操作,返回修改!", group);
  else
    snprintf(text, sizeof text, "错误!%s程式组中包含程式又有操作,请返回修改!", group);
  MY_show_message(text);
}

void nesting_message(const Walk &w, const char *group) {
  char text[700];
  if (!w.split_by_tool)
    snprintf(text, sizeof text, "%s%s%s", w.texts[7], group, w.texts[8]);
  else
    snprintf(text, sizeof text, "程式组嵌套程式组最多只限三层,请返回修改! (%s错误!)", group);
  MY_show_message(text);
}

bool keep_operation(Walk &w, tag_t op) {
  // Room grows 64, 128, 256 and so on. The new pointer goes to grown first, so a failed realloc
  // leaves w.opers valid for the final free.
  if (w.oper_count == w.oper_room) {
    int room = w.oper_room ? w.oper_room * 2 : 64;
    tag_t *grown = (tag_t *)realloc(w.opers, room * sizeof(tag_t));
    if (!grown) {
      MY_show_message("分配操作内存失败，可能是内存不够的原因.");
      return false;
    }
    w.opers = grown;
    w.oper_room = room;
  }
  w.opers[w.oper_count++] = op;
  return true;
}

// Walks group at depth (1 for a picked group); 0 after the message.
int walk_group(Walk &w, tag_t group, int depth, const char *parent) {
  char name[UF_OBJ_NAME_BUFSIZE];
  name_of(group, name);
  int count = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(group, &count, &members));
  // The first member not named NONE sets the kind of the group. A later member of the other kind
  // stops the walk with the mixing message.
  int kind = 0;  // 1 operations, 2 groups
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    char member_name[UF_OBJ_NAME_BUFSIZE];
    name_of(members[i], member_name);
    if (strcmp(member_name, "NONE") == 0) continue;
    if (is_group(members[i])) {
      if (kind == 1) {
        mixing_message(w, name, depth);
        // The picked group is depth 1, so groups may nest to depth 3. A group found inside one at
        // depth 3 is refused.
        ok = 0;
      } else if (depth >= 3) {
        nesting_message(w, member_name);
        ok = 0;
      } else {
        kind = 2;
        ok = walk_group(w, members[i], depth + 1, name);
      }
    } else {
      if (kind == 2) {
        mixing_message(w, name, depth);
        ok = 0;
      } else {
        kind = 1;
        // Checked before the operation is kept, so one whose machining system is refused ends the
        // walk without being stored.
        ok = check_mc(w.run, members[i], w.mcs);
        if (ok && w.split_by_tool) ok = keep_operation(w, members[i]);
      }
    }
  }
  UF_free(members);
  if (!ok) return 0;
  // Without splitting, each group that holds operations directly becomes one record. A group of
  // groups, or an empty one, adds none of its own.
  if (kind == 1 && !w.split_by_tool) {
    prog_info_record *r = prog_append_record(w.list, w.slot);
    if (!r) return 0;
    r->prog_tag = (unsigned int)group;
    MY_copy_text(r->prog_name, sizeof r->prog_name, name);
    MY_copy_text(r->parent_name, sizeof r->parent_name, depth == 1 ? "" : parent);
    // Only the first record of a slot sets its name, so a picked group without operations keeps an
    // empty one.
    if (w.list->group_names[w.slot][0] == '\0')
      MY_copy_text(w.list->group_names[w.slot], sizeof w.list->group_names[w.slot], w.picked);
  }
  return 1;
}

tag_t tool_of(tag_t op) {
  tag_t tool = NULL_TAG;
  UF_CALL(UF_OPER_ask_cutter_group(op, &tool));
  return tool;
}

// The slot's operations split wherever the tool number changes.
int split_slot(Walk &w, int source) {
  int previous = 0;
  prog_info_record *current = NULL;
  int running = 0;
  char picked[UF_OBJ_NAME_BUFSIZE];
  // run_selection has just put the picked name here. It is taken out and put back with the first
  // record, so a slot without operations ends up nameless in this mode too.
  MY_copy_text(picked, sizeof picked, w.list->group_names[w.slot]);
  w.list->group_names[w.slot][0] = '\0';
  for (int i = 0; i < w.oper_count; ++i) {
    // Only neighbours are compared. Tool numbers 1, 1, 2, 1 give three programs named "1", "2" and
    // "3" with two, one and one operations; the numbering starts afresh in each slot.
    int number = prog_tool_number_of(w.opers[i], tool_of(w.opers[i]), source);
    // Without the test for current, a first operation with tool number 0 would match the starting
    // value of previous and have no record to go into.
    if (!current || number != previous) {
      current = prog_append_record(w.list, w.slot);
      if (!current) return 0;
      snprintf(current->prog_name, sizeof current->prog_name, "%d", ++running);
      MY_copy_text(current->parent_name, sizeof current->parent_name, picked);
      if (w.list->group_names[w.slot][0] == '\0')
        MY_copy_text(w.list->group_names[w.slot], sizeof w.list->group_names[w.slot], picked);
    }
    // The array belongs to the record and is freed with the list. If it cannot grow, the record
    // keeps its old array and count.
    tag_t *grown = (tag_t *)realloc(current->opers, (current->oper_count + 1) * sizeof(tag_t));
    if (!grown) {
      MY_show_message("分配操作内存失败，可能是内存不够的原因.");
      return 0;
    }
    current->opers = grown;
    current->opers[current->oper_count++] = w.opers[i];
    previous = number;
  }
  return 1;
}

// Listing lines for a tool number with two names, within a program and
// across the part.
void report_tool_names(const prog_group_list *list, int source) {
  char part[FRAME_PATH_BUFSIZE] = "";
  MY_ask_display_part_short_name(part);
  // Operations beyond this many are left out of the comparison across the part, while the one
  // within a program still covers them. The arrays are static to keep them off the stack.
  enum { kPairs = 500 };
  static int numbers[kPairs];
  static char names[kPairs][UF_OBJ_NAME_BUFSIZE];
  int pairs = 0;
  for (int g = 0; g < list->group_count; ++g)
    for (const prog_info_record *r = list->heads[g]; r; r = r->next) {
      char previous[UF_OBJ_NAME_BUFSIZE] = "";
      for (int i = 0; i < r->oper_count; ++i) {
        tag_t tool = tool_of(r->opers[i]);
        char name[UF_OBJ_NAME_BUFSIZE];
        if (!prog_cutter_name(tool, name)) continue;   // reported; no warning from a name not read
        int number = prog_tool_number_of(r->opers[i], tool, source);
        if (i > 0 && strcmp(previous, name) != 0) {
          std::string line = std::string("\n 部件 ") + part + " 中的 " + std::to_string(number) + " 号刀具有不同的刀具名称 " +
                             previous + " 与 " + name + " 请留意是否有错!";
          MY_write_listing_window(line.c_str());
        }
        MY_copy_text(previous, sizeof previous, name);
        if (pairs < kPairs) {
          numbers[pairs] = number;
          MY_copy_text(names[pairs], sizeof names[pairs], name);
          ++pairs;
        }
      }
    }
  int reported = 0, have_reported = 0;
  for (int i = 0; i + 1 < pairs; ++i) {
    // Entries with the number just reported are passed over, so a row of operations with one tool
    // number gives a single line.
    if (have_reported && numbers[i] == reported) continue;
    have_reported = 0;
    for (int j = i + 1; j < pairs; ++j)
      if (numbers[j] == numbers[i] && strcmp(names[j], names[i]) != 0) {
        std::string line = std::string("\n 部件 ") + part + " 中检查到的 " + std::to_string(numbers[i]) +
                           " 号刀具有不同的刀具名称 " + names[i] + " 与 " + names[j] + " 请留意是否有错!";
        MY_write_listing_window(line.c_str());
        reported = numbers[i];
        have_reported = 1;
        break;
      }
  }
}

// Both selections share these steps, and split chooses the texts and whether operations are
// regrouped by tool number. Records added before a failure stay in the list, so the caller has to
// free it after a 0 as well.
int run_selection(prog_sheet_run *run, prog_group_list *list, tag_t *mcs, const tag_t *nodes, int count,
                  bool split) {
  static char texts[11][FRAME_TEXT_BUFSIZE];
  if (!split && !texts_of("select_al", 11, texts)) return 0;
  int source = 0;
  if (split && !prog_read_tool_number_source(run->config_path, &source)) return 0;
  *mcs = NULL_TAG;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup == NULL_TAG) {
    MY_show_message(split ? "cam 环境错误! ug 没有加载cam环境" : texts[0]);
    return 0;
  }
  UF_CALL(UF_SETUP_ask_program_root(setup, &root));
  if (root == NULL_TAG) {
    MY_show_message(split ? "错误! 没有根程式!" : texts[1]);
    return 0;
  }
  // A count equal to PROG_GROUPS_MAX is refused too. The test comes before the count is stored, so
  // the later loops stay inside the slot arrays.
  if (count >= PROG_GROUPS_MAX) {
    MY_show_message(split ? "你最多只能选择 500 个程式作后处理,你选择的数目已经超过了这个数!" : texts[3]);
    return 0;
  }
  // Counts the picked nodes and not the filled slots: a node named NONE leaves an empty slot,
  // which the loops over the list must accept.
  list->group_count = count;
  for (int i = 0; i < count; ++i)
    if (!is_group(nodes[i])) {
      MY_show_message(split ? "你所选择的不是一个组群!" : texts[4]);
      return 0;
    }
  Walk w = {run, list, mcs, split, texts, 0, "", NULL, 0, 0};
  int ok = 1;
  for (int i = 0; ok && i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    name_of(nodes[i], name);
    if (strcmp(name, "NONE") == 0) continue;
    w.slot = i;
    w.oper_count = 0;
    MY_copy_text(w.picked, sizeof w.picked, name);
    ok = walk_group(w, nodes[i], 1, "");
    if (ok && split) {
      MY_copy_text(list->group_names[i], sizeof list->group_names[i], name);
      ok = split_slot(w, source);
    }
  }
  // Released on success and failure alike. The records hold their own copies of the tags by now.
  free(w.opers);
  if (!ok) return 0;
  if (*mcs == NULL_TAG) {
    MY_show_message(split ? "找不到加工坐标系!" : texts[9]);
    return 0;
  }
  // The sheet and the depths are measured in the machining system: a run
  // whose WCS cannot be set to it stops here.
  if (UF_CALL(UF_CSYS_set_wcs(*mcs)) != 0) return 0;
  if (split) report_tool_names(list, source);
  return 1;
}

// Two different coordinate system objects count as one when origin and axes agree to three
// decimals: 10.0004 and 10.0001 both round to 10.000. Comparing tags alone would raise the
// question for mere copies.
bool same_system(tag_t a, tag_t b) {
  tag_t ma = NULL_TAG, mb = NULL_TAG;
  double oa[3] = {0, 0, 0}, ob[3] = {0, 0, 0}, xa[9] = {0}, xb[9] = {0};
  UF_CALL(UF_CSYS_ask_csys_info(a, &ma, oa));
  UF_CALL(UF_CSYS_ask_csys_info(b, &mb, ob));
  for (int i = 0; i < 3; ++i)
    if (MY_round_to_decimals(oa[i], 3) != MY_round_to_decimals(ob[i], 3)) return false;
  UF_CALL(UF_CSYS_ask_matrix_values(ma, xa));
  UF_CALL(UF_CSYS_ask_matrix_values(mb, xb));
  for (int i = 0; i < 9; ++i)
    if (MY_round_to_decimals(xa[i], 3) != MY_round_to_decimals(xb[i], 3)) return false;
  return true;
}

}  // namespace

// Gives one record per group that directly holds operations, with messages from the catalogue. The
// records carry the group's tag and no operation array.
int select_al(prog_sheet_run *run, prog_group_list *list, tag_t *mcs, const tag_t *nodes, int count) {
  return run_selection(run, list, mcs, nodes, count, false);
}

// Gives one record per unbroken run of a tool number, each with its own operation array. prog_tag
// stays 0 here, as such a record need not match a group.
int collect_selected_programs(prog_sheet_run *run, prog_group_list *list, tag_t *mcs, const tag_t *nodes,
                              int count) {
  return run_selection(run, list, mcs, nodes, count, true);
}

// Returns 1 to go on and 0 to stop. The first system met becomes the reference in *mcs, and later
// operations are held against it.
int check_mc(prog_sheet_run *run, tag_t oper, tag_t *mcs) {
  if (run->several_mcs_accepted) return 1;
  double mode = 0;
  // Read before any comparison, so a setting that cannot be read stops the run at the first
  // operation, even if all systems agree.
  if (!sheet_read_setting("have_more_mach_csys_process_mode:", &mode, run->config_path)) return 0;
  char name[UF_OBJ_NAME_BUFSIZE];
  name_of(oper, name);
  tag_t system = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(oper, UF_PARAM_MCS, &system));
  // An operation without a system passes and does not become the reference.
  if (system == NULL_TAG) return 1;
  if (*mcs == NULL_TAG) {
    *mcs = system;
    return 1;
  }
  if (system == *mcs || same_system(system, *mcs)) return 1;
  char texts[7][FRAME_TEXT_BUFSIZE];
  if (!texts_of("check_mc", 7, texts)) return 0;
  char text[2000];
  // Any mode but 0 refuses a second system outright; 0 leaves the decision to the user.
  if (mode != 0) {
    snprintf(text, sizeof text, "%s %s %s", texts[0], name, texts[1]);
    MY_show_message(text);
    return 0;
  }
  snprintf(text, sizeof text, "    %s \n\n%s\n\n\n\n%s %s %s\n", texts[2], texts[3], texts[4], name, texts[5]);
  if (!prog_ask_yes_no(texts[6], text)) return 0;
  // Kept in the run so the question comes only once. Later operations return at the top, and *mcs
  // stays at the first system.
  run->several_mcs_accepted = 1;
  return 1;
}

// The caller sets *found to 0 first. The search goes down through all levels and ends at the first
// operation, since one is enough.
void find_prog_group_have_ope(tag_t group, int *found) {
  if (*found) return;
  int count = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(group, &count, &members));
  for (int i = 0; i < count && !*found; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    // A member whose name cannot be read is reported and skipped, so it does not count as an
    // operation.
    if (MY_read_object_name(members[i], name) <= 0) {
      MY_show_catalogue_text("find_prog_group_have_ope_01:", PROGSHEET_CATALOGUE);
      continue;
    }
    if (strcmp(name, "NONE") == 0) continue;
    if (is_group(members[i]))
      find_prog_group_have_ope(members[i], found);
    else
      *found = 1;
  }
  UF_free(members);
}

// Returns 1 with NULL and 0 when no group qualifies, so callers must look at the count as well. A
// missing setup or program root gives 0 without a message. The array comes from copy_tag_array and
// is the caller's to free.
int get_root_prog_in_pro(tag_t **groups, int *count) {
  *groups = NULL;
  *count = 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_SETUP_ask_setup(&setup) != 0 || setup == NULL_TAG) return 0;
  if (UF_SETUP_ask_program_root(setup, &root) != 0 || root == NULL_TAG) return 0;
  int n = 0;
  tag_t *members = NULL;
  UF_CALL(UF_NCGROUP_ask_member_list(root, &n, &members));
  tag_t kept[PROG_GROUPS_MAX];
  int k = 0;
  for (int i = 0; i < n && k < PROG_GROUPS_MAX; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (MY_read_object_name(members[i], name) <= 0) {
      MY_show_catalogue_text("get_root_prog_in_pro_01:", PROGSHEET_CATALOGUE);
      continue;
    }
    if (strcmp(name, "NONE") == 0 || !is_group(members[i])) continue;
    int found = 0;
    // Empty groups, and groups holding only empty groups, are dropped here.
    find_prog_group_have_ope(members[i], &found);
    if (found) kept[k++] = members[i];
  }
  UF_free(members);
  if (k == 0) return 1;
  if (!copy_tag_array(kept, k, groups, count)) {
    MY_show_catalogue_text("get_root_prog_in_pro_02:", PROGSHEET_CATALOGUE);
    return 0;
  }
  return 1;
}

// Returns 1 to go on and 0 to stop. A group is checked member by member through recursion, and the
// first 0 ends the check for all levels above it.
int gouge_chec(tag_t node) {
  static char texts[3][FRAME_TEXT_BUFSIZE];
  static int loaded = 0;
  // Set only after all three texts are read, so a failed load is tried again, and the recursion
  // does not read the catalogue for each operation.
  if (!loaded) {
    if (!texts_of("gouge_chec", 3, texts)) return 0;
    loaded = 1;
  }
  if (is_group(node)) {
    int count = 0;
    tag_t *members = NULL;
    UF_CALL(UF_NCGROUP_ask_member_list(node, &count, &members));
    int ok = 1;
    for (int i = 0; ok && i < count; ++i) ok = gouge_chec(members[i]);
    UF_free(members);
    return ok;
  }
  logical gouged = FALSE;
  // A check that failed is no clean path: reported, and the run stops. A
  // programme without a path has nothing to judge.
  const int code = UF_OPER_is_path_gouged(node, &gouged);
  // Must come before the error report below, which would otherwise stop the run for an operation
  // that merely has no path yet.
  if (code == UF_err_cam_path_not_generated) return 1;
  if (report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_OPER_is_path_gouged(node, &gouged)", code) != 0) return 0;
  if (!gouged) return 1;
  logical open = FALSE;
  UF_UI_is_listing_window_open(&open);
  if (!open) UF_UI_open_listing_window();
  char name[UF_OBJ_NAME_BUFSIZE];
  if (MY_read_object_name(node, name) <= 0) strcpy(name, "NULL");
  if (strcmp(name, "NONE") == 0) return 1;
  char text[700];
  snprintf(text, sizeof text, "\n\t%s  %s  %s", texts[0], name, texts[1]);
  MY_write_listing_window(text);
  // A gouged path does not end the run by itself: a yes carries on with the next operation, any
  // other answer stops.
  return MY_ask_yes_back_no(texts[2]) == 1;
}

// Starts with all layers inactive and keeps active only those that are selectable now and hold a
// visible object of the listed types. The result is built in the array and set in one call at the
// end.
void hide_unused_layers(void) {
  UF_LAYER_status_info_t states[UF_LAYER_MAX_LAYER];
  // Layers count from 1, so entry i describes layer i + 1.
  for (int i = 0; i < UF_LAYER_MAX_LAYER; ++i) {
    states[i].layer = i + 1;
    states[i].status = UF_LAYER_INACTIVE_LAYER;
  }
  static const int kTypes[] = {2, 3, 4, 5, 6, 9, 17, 18, 19, 21, 71, 70};
  tag_t part = UF_PART_ask_display_part();
  for (int type : kTypes)
    for (tag_t o = UF_OBJ_cycle_objs_in_part(part, type, NULL_TAG); o != NULL_TAG;
         o = UF_OBJ_cycle_objs_in_part(part, type, o)) {
      int t = 0, s = 0;
      UF_OBJ_ask_type_and_subtype(o, &t, &s);
      // Type 70 counts only with subtype 0; its other subtypes do not keep a layer active.
      if (t == 70 && s != 0) continue;
      UF_OBJ_disp_props_t props;
      // A blanked object, or one whose display properties cannot be read, does not keep its layer
      // active.
      if (UF_OBJ_ask_display_properties(o, &props) != 0 || props.blank_status == UF_OBJ_BLANKED) continue;
      if (props.layer < 1 || props.layer > 255) continue;
      int status = 0;
      if (UF_LAYER_ask_status(props.layer, &status) != 0) continue;
      // Objects on a layer that is already inactive or visible-only do not switch it on.
      if (status == UF_LAYER_WORK_LAYER || status == UF_LAYER_ACTIVE_LAYER)
        states[props.layer - 1].status = UF_LAYER_ACTIVE_LAYER;
    }
  int work = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  // Comes after the object loop, which may have marked this layer as merely active or left it
  // inactive. The work layer has to keep its status even when it is empty.
  if (work >= 1 && work <= UF_LAYER_MAX_LAYER) states[work - 1].status = UF_LAYER_WORK_LAYER;
  UF_CALL(UF_LAYER_set_many_layers_status(UF_LAYER_MAX_LAYER, states));
}
