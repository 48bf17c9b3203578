/* The CAM utilities' shared routines (camutil.h). */
#define UF_CALL_SOURCE "camutil"
#include "camutil.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "planbuild.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_ui.h"
#include "uf_undo.h"

// A failed query of the application counts as being outside manufacturing and gives the same
// message. Only inside it does control go on to the session start, whose result becomes the
// answer.
int camutil_in_manufacturing(const char *catalogue) {
  int module = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0 || module != UF_APP_CAM) {
    MY_show_catalogue_text("ufusr_01:", catalogue);
    return 0;
  }
  return camutil_start_cam_session();
}

int camutil_start_cam_session(void) {
  /* the manufacturing application runs the CAM session; starting it again
     does nothing */
  logical running = FALSE;
  if (UF_CALL(UF_CAM_is_session_initialized(&running)) != 0) return 0;
  // The test short-circuits, so the session is initialised only when none is running.
  return running || UF_CALL(UF_CAM_init_session()) == 0;
}

// Takes a snapshot of the selected nodes for later use as the start argument of
// camutil_choose_nodes. A failed query leaves an empty selection. The array is host memory,
// released with camutil_free_selection.
void camutil_keep_start_selection(camutil_selection *sel) {
  if (sel == NULL) return;
  sel->nodes = NULL;
  sel->count = 0;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&sel->count, &sel->nodes)) != 0) {
    sel->nodes = NULL;
    sel->count = 0;
  }
}

// Clearing the pointer and count after the release lets a second call find nothing to free.
void camutil_free_selection(camutil_selection *sel) {
  if (sel == NULL) return;
  if (sel->nodes != NULL) UF_free(sel->nodes);
  sel->nodes = NULL;
  sel->count = 0;
}

// The nodes selected now win, then those kept in start, and only when both are empty is the
// empty_key text shown. On 1 the caller owns *nodes and frees it with UF_free; on 0 it is null
// with a count of 0.
int camutil_choose_nodes(const camutil_selection *start, const char *empty_key, const char *catalogue, tag_t **nodes,
                         int *count) {
  *nodes = NULL;
  *count = 0;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(count, nodes)) != 0) {
    *nodes = NULL;
    *count = 0;
  }
  if (*count > 0) return 1;
  if (*nodes != NULL) UF_free(*nodes);
  *nodes = NULL;
  *count = 0;
  // The kept nodes go through copy_tag_array instead of being handed over, because start->nodes
  // stays with its selection and is freed there.
  if (start != NULL && start->count > 0 && !copy_tag_array(start->nodes, start->count, nodes, count)) {
    MY_show_message(CAMUTIL_NO_MEMORY_TEXT);
    return 0;
  }
  if (*count > 0) return 1;
  MY_show_catalogue_text(empty_key, catalogue);
  return 0;
}

// An empty program root still answers 1 with a count of 0, so callers must look at the count as
// well. Only the missing set-up shows the catalogue text; the later failures just answer 0.
int camutil_program_root_members(const char *no_setup_key, const char *catalogue, tag_t **nodes, int *count) {
  *nodes = NULL;
  *count = 0;
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG) {
    MY_show_catalogue_text(no_setup_key, catalogue);
    return 0;
  }
  if (UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0) return 0;
  if (UF_CALL(UF_NCGROUP_ask_member_list(root, count, nodes)) != 0) {
    *nodes = NULL;
    *count = 0;
    return 0;
  }
  return 1;
}

int camutil_is_operation(tag_t object) {
  int type = 0, subtype = 0;
  if (object == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  return type == UF_machining_operation_type;
}

int camutil_is_program_group(tag_t object) {
  int type = 0, subtype = 0;
  if (object == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  return type == UF_machining_task_type && subtype == UF_mach_order_task_subtype;
}

// Subtype numbers mean something only within their type, so the type is checked first and -1
// stands for a failed read or an object that is no operation.
int camutil_oper_subtype(tag_t oper) {
  int type = 0, subtype = 0;
  if (oper == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(oper, &type, &subtype)) != 0) return -1;
  return type == UF_machining_operation_type ? subtype : -1;
}

// Answers the parameter index under which the operation's kind keeps its cut depth. 0 means no
// such parameter is known for the subtype, so test for it before using the index.
int camutil_depth_per_cut_param(int subtype) {
  switch (subtype) {
    case UF_mach_planar_mill_subtype: return UF_PARAM_CUTLEV_MAX_DEPTH;
    case UF_mach_cavity_mill_subtype:
    case UF_mach_zlevel_subtype: return UF_PARAM_CUTLEV_GLOBAL_CUT_DEPTH;
    case UF_mach_face_mill_subtype: return UF_PARAM_CUTLEV_DEPTH_PER_CUT;
    default: return 0;
  }
}

void camutil_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  if (UF_CALL(UF_OBJ_ask_name(object, name)) != 0) name[0] = '\0';
}

tag_t camutil_oper_tool(tag_t oper) {
  tag_t tool = NULL_TAG;
  if (UF_CALL(UF_OPER_ask_cutter_group(oper, &tool)) != 0) return NULL_TAG;
  int type = 0, subtype = 0;
  if (tool == NULL_TAG || UF_CALL(UF_OBJ_ask_type_and_subtype(tool, &type, &subtype)) != 0) return NULL_TAG;
  /* the null group of the machine-tool view is no tool */
  if (type != UF_machining_tool_type || subtype != UF_mach_tool_subtype) return NULL_TAG;
  // A real tool object can still be the placeholder named "NONE", so the name is compared too. A
  // name that cannot be read also counts as no tool.
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(tool, name)) != 0) return NULL_TAG;
  return strcmp(name, "NONE") == 0 ? NULL_TAG : tool;
}

int camutil_tool_section_count(tag_t tool) {
  int count = 0;
  if (tool == NULL_TAG || UF_CALL(UF_CUTTER_ask_section_count(tool, &count)) != 0) return 0;
  return count;
}

// Goes depth first through groups, in member order, and calls visit for operations only. A 0 from
// visit ends the whole walk; a node that cannot be read answers 1, so its branch is skipped and
// its siblings are still visited.
int camutil_walk_operations(tag_t node, camutil_visit_fn visit, void *user) {
  logical is_group = FALSE;
  if (UF_CALL(UF_NCGROUP_is_group(node, &is_group)) != 0) return 1;
  if (!is_group) return camutil_is_operation(node) ? visit(node, user) : 1;
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(node, &count, &members)) != 0) return 1;
  int go_on = 1;
  for (int i = 0; i < count && go_on; ++i) go_on = camutil_walk_operations(members[i], visit, user);
  // Reached after an early stop too, since the loop ends through go_on and not by a return.
  if (members != NULL) UF_free(members);
  return go_on;
}

// A positive value is set as a feed per minute; zero or a negative value leaves the unit as it is.
int camutil_set_feed_value(tag_t oper, int index, double value) {
  return set_oper_feed_value(UF_CALL_SOURCE, oper, index, value,
                             value > 0 ? FEED_UNITLESS_PER_MINUTE : FEED_UNIT_KEPT);
}

// A failed read gives 0.0, which callers cannot tell from a stored feed of zero.
double camutil_feed_value(tag_t oper, int index) {
  UF_PARAM_feedrate_t feed;
  memset(&feed, 0, sizeof feed);
  if (UF_CALL(UF_PARAM_ask_subobj_ptr_value(oper, index, &feed)) != 0) return 0.0;
  return feed.value;
}

int camutil_read_library_names(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < TOOL_LIBREF_COUNT; ++i) {
    char key[32];
    snprintf(key, sizeof key, "tool_libref_%d_name:", i + 1);
    if (!read_config_value_char(key, names[i], TOOL_LIBREF_PATH)) return 0;
  }
  return 1;
}

// The entries point into names, which must outlive them. Skipped libraries close up the list: with
// library 2 unused, entries[1] is the name of library 3. A position is therefore no library
// number; camutil_library_of_entry finds that from the text.
int camutil_library_entries(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE], const char *unused,
                            const char *entries[TOOL_LIBREF_COUNT]) {
  int n = 0;
  for (int i = 0; i < TOOL_LIBREF_COUNT; ++i)
    if (unused == NULL || strcmp(names[i], unused) != 0) entries[n++] = names[i];
  return n;
}

// Library numbers start at 1, which leaves 0 for no match. With equal names the lowest number
// wins.
int camutil_library_of_entry(char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE], const char *entry) {
  for (int i = 0; i < TOOL_LIBREF_COUNT; ++i)
    if (strcmp(names[i], entry) == 0) return i + 1;
  return 0;
}

int camutil_align_cell(const char *text, int align, int width, int lead, char *out, size_t size) {
  size_t len = strlen(text);
  if (len > CAMUTIL_CELL_TEXT_MAX) return 0;
  // A text as wide as the cell or wider is written whole, neither padded nor cut, so the result
  // may exceed width.
  if ((int)len >= width) return snprintf(out, size, "%s", text) < (int)size;
  int room = width - (int)len;
  // Without this room - lead would go negative, and printf takes a negative width as
  // left-justified padding of that size, widening the cell. For "D10" with width 8 and lead 1,
  // room is 5: right alignment gives four blanks, the text and one blank.
  if (room < lead) lead = 0;
  int n = align == CAMUTIL_ALIGN_LEFT    ? snprintf(out, size, "%*s%s%*s", lead, "", text, room - lead, "")
          : align == CAMUTIL_ALIGN_RIGHT ? snprintf(out, size, "%*s%s%*s", room - lead, "", text, lead, "")
                                         : snprintf(out, size, "%s", "");
  return n >= 0 && n < (int)size;
}

char *camutil_right_cell(const char *text, int width, char *out, size_t size) {
  // Too wide for the cell rule's blank: the text whole and the blank after it.
  if (strlen(text) + 1 >= (size_t)width || !camutil_align_cell(text, CAMUTIL_ALIGN_RIGHT, width, 1, out, size))
    snprintf(out, size, "%s ", text);
  return out;
}

void camutil_action_begin(camutil_action *action) {
  UF_UNDO_mark_id_t mark = 0;
  action->marked = UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) == 0;
  action->mark = (int)mark;
  // The count of failures so far is the baseline that camutil_action_end compares with, so a
  // failure reported anywhere in between marks the action as failed.
  action->failures = MY_reported_call_failures();
}

void camutil_action_abandon(camutil_action *action) {
  if (action->marked) UF_CALL(UF_UNDO_undo_to_mark((UF_UNDO_mark_id_t)action->mark, NULL));
}

int camutil_action_end(camutil_action *action) {
  // Taken before the undo below, so that a failure of the undo itself cannot change the verdict.
  int clean = MY_reported_call_failures() == action->failures;
  if (action->marked) {
    // The undo must come before the deletion, as it needs the mark.
    if (!clean) UF_CALL(UF_UNDO_undo_to_mark((UF_UNDO_mark_id_t)action->mark, NULL));
    UF_UNDO_delete_mark((UF_UNDO_mark_id_t)action->mark, NULL);
  }
  if (!clean) MY_show_message(CAMUTIL_UNDONE_TEXT);
  return clean;
}

// From 3 to below 7.5 only cavity milling is taken, from 7.5 to 9.5 inclusive three subtypes, and
// outside these ranges every subtype.
int camutil_release_takes_subtype(double r, int subtype) {
  if (r >= 3 && r < 7.5) return subtype == UF_mach_cavity_mill_subtype;
  if (r >= 7.5 && r <= 9.5)
    return subtype == UF_mach_fixed_contour_subtype || subtype == UF_mach_cavity_mill_subtype ||
           subtype == UF_mach_zlevel_subtype;
  return 1;
}

// The minimum is compared with s before the allowance and gets none itself. With allowance 2,
// minimum 25 and offset 10, s = 30 gives 42 and s = 20 gives 35. A negative s is replaced by 0.5.
double camutil_reach_tool_length(double s, double allowance, double minimum, double holder_offset) {
  if (s < 0) s = 0.5;
  return (minimum > s ? minimum : s + allowance) + holder_offset;
}

// Counts the values from start down to end, both included, with a shorter last step where needed:
// 10 by 3 to 2 gives 10, 7, 4, 2, so 4. The 0.001 keeps a rounding remainder from adding a step.
// The negated tests also turn NaN away.
int camutil_series_step_count(double start, double decrement, double end) {
  if (!(end < start) || !(decrement > 0)) return 0;
  double n = (start - end) / decrement;
  double whole = floor(n);
  return (int)whole + (n - whole > 0.001 ? 1 : 0) + 1;
}

int camutil_is_tool(tag_t object) {
  int type = 0, subtype = 0;
  return object != NULL_TAG && UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 &&
         type == UF_machining_tool_type && subtype == UF_mach_tool_subtype;
}

namespace {

struct tool_gather {
  tag_t *tools;
  int count, capacity;
  tag_t first_oper;
};

// Keeps the tools in order of first appearance. Once the array is full, further tools are dropped
// silently.
void add_unique_tag(tool_gather *g, tag_t tool) {
  if (g->count >= g->capacity) return;
  for (int i = 0; i < g->count; ++i)
    if (g->tools[i] == tool) return;
  g->tools[g->count++] = tool;
}

int gather_visit(tag_t oper, void *user) {
  tool_gather *g = (tool_gather *)user;
  if (g->first_oper == NULL_TAG) g->first_oper = oper;
  tag_t tool = camutil_oper_tool(oper);
  if (tool != NULL_TAG) add_unique_tag(g, tool);
  return 1;
}

}  // namespace

// Nodes may be tools, operations or program groups; others are passed over. first_oper receives
// the first operation of the last node that has one, so for two filled groups it comes from the
// second.
int camutil_collect_tools(const tag_t *nodes, int count, tag_t *tools, int capacity, tag_t *first_oper) {
  tool_gather g = {tools, 0, capacity, NULL_TAG};
  tag_t last_first = NULL_TAG;
  for (int i = 0; i < count; ++i) {
    if (camutil_is_tool(nodes[i])) {
      add_unique_tag(&g, nodes[i]);
      continue;
    }
    if (!camutil_is_operation(nodes[i]) && !camutil_is_program_group(nodes[i])) continue;
    // Reset for each node, because gather_visit records an operation only while this is null.
    g.first_oper = NULL_TAG;
    camutil_walk_operations(nodes[i], gather_visit, &g);
    if (g.first_oper != NULL_TAG) last_first = g.first_oper;
  }
  if (first_oper) *first_oper = last_first;
  return g.count;
}

int camutil_tool_template_loaded(void) {
  int n = 0;
  char **types = NULL;
  int found = 0;
  if (UF_CALL(UF_CAM_opt_ask_types(&n, &types)) == 0) {
    for (int i = 0; i < n; ++i) found = found || strcmp(types[i], CAMUTIL_TOOL_TEMPLATE_TYPE) == 0;
    UF_free_string_array(n, types);
  }
  // The template type is added only when the list lacked it or could not be read.
  return found || UF_CALL(UF_CAM_opt_add_type("D:\\kx_conf\\temp\\kx_tool_template.prt")) == 0;
}
