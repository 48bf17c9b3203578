/* Overwrites chosen cutting parameters on every operation under the program
   groups and operations picked in the operation navigator: spindle speed,
   four feeds, depth per cut, stepover, tool numbers, part and floor stock.
   Each parameter has a switch; only those switched on are written.
   Operations whose path depends on a changed value are collected and, on
   request, generated again. All operations change, or none does.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\feeds_speeds_override.txt; reads and writes
   D:\kx_conf\temp\feeds_speeds_override.dat. */
#define UF_CALL_SOURCE "feeds_speeds_override"

#include <stddef.h>
#include <string.h>

#include <vector>

#include "camutil.h"
#include "dialog_runner.h"
#include "feeds_speeds_override_dlg_kx_items.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\feeds_speeds_override.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\feeds_speeds_override.dat"

/* The switches and values, as stored: 136 bytes. */
typedef struct override_dialog_state {
  // The fourteen ints of this line and the next are 0 or 1 switches. The member order fixes the
  // layout of the stored record, so a new member or a swap moves everything behind it.
  int speed_on, cut_feed_on, approach_on, engage_on, first_cut_on, depth_on, stepover_on;
  int tool_number_on, oper_number_on, oper_number_same, part_stock_on, floor_stock_on, floor_is_part, generate;
  int tool_number, oper_number;
  double speed, cut_feed, approach_feed, engage_feed, first_cut_feed, depth, stepover, part_stock, floor_stock;
} override_dialog_state;
// Fourteen switches and two numbers are 16 ints, 64 bytes, so the doubles start at 64 without
// padding; nine doubles add 72 and give 136. The asserts stop the build when a change of the
// record would shift these offsets against stored data.
static_assert(sizeof(override_dialog_state) == 136, "136-byte record");
static_assert(offsetof(override_dialog_state, oper_number) == 60, "INT_20 at 60");
static_assert(offsetof(override_dialog_state, speed) == 64, "REAL_1 at 64");
static_assert(offsetof(override_dialog_state, floor_stock) == 128, "REAL_25 at 128");

#define ITEM(n) FEEDS_SPEEDS_OVERRIDE_##n
// Upper bound of the real fields. Speed, feeds, depth and stepover start at 0; the two stocks may
// also be negative, down to -1e9.
#define LIMIT 1e9
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(ITEM(TOGGLE_0), override_dialog_state, speed_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_1), override_dialog_state, cut_feed_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_3), override_dialog_state, approach_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_6), override_dialog_state, engage_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_8), override_dialog_state, first_cut_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_10), override_dialog_state, depth_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_12), override_dialog_state, stepover_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_17), override_dialog_state, tool_number_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_18), override_dialog_state, oper_number_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_19), override_dialog_state, oper_number_same, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_22), override_dialog_state, part_stock_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_24), override_dialog_state, floor_stock_on, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_26), override_dialog_state, floor_is_part, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_16), override_dialog_state, generate, 0, 0),
    MY_INT_FIELD(ITEM(INT_18), override_dialog_state, tool_number, 0, 99999, 0, 0),
    MY_INT_FIELD(ITEM(INT_20), override_dialog_state, oper_number, 0, 99999, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_1), override_dialog_state, speed, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_2), override_dialog_state, cut_feed, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_4), override_dialog_state, approach_feed, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_7), override_dialog_state, engage_feed, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_9), override_dialog_state, first_cut_feed, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_11), override_dialog_state, depth, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_13), override_dialog_state, stepover, 0, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_23), override_dialog_state, part_stock, -LIMIT, LIMIT, 0, 0),
    MY_REAL_FIELD(ITEM(REAL_25), override_dialog_state, floor_stock, -LIMIT, LIMIT, 0, 0),
};
// The one copy of the dialog's values. The button step fills it from the dialog before it walks
// the operations, and override_operation and override_stocks read it from here, not from their
// arguments.
static override_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

/* The plain switches and the value field each makes editable. */
struct switch_value {
  const char *toggle;
  const char *value;
};
// TOGGLE_19 and TOGGLE_26 are absent because they link two values and have handlers of their own;
// TOGGLE_16 has no value field to unlock.
static const switch_value kSwitches[] = {
    {ITEM(TOGGLE_0), ITEM(REAL_1)},   {ITEM(TOGGLE_1), ITEM(REAL_2)},   {ITEM(TOGGLE_3), ITEM(REAL_4)},
    {ITEM(TOGGLE_6), ITEM(REAL_7)},   {ITEM(TOGGLE_8), ITEM(REAL_9)},   {ITEM(TOGGLE_10), ITEM(REAL_11)},
    {ITEM(TOGGLE_12), ITEM(REAL_13)}, {ITEM(TOGGLE_17), ITEM(INT_18)},  {ITEM(TOGGLE_18), ITEM(INT_20)},
    {ITEM(TOGGLE_22), ITEM(REAL_23)}, {ITEM(TOGGLE_24), ITEM(REAL_25)},
};

// State of one dialog session. It holds a vector, so it must be constructed normally and never
// cleared with memset as the dialog record is.
typedef struct override_run {
  camutil_selection start;
  // Operations whose path is out of date, in the order the walk met them and each one once.
  std::vector<tag_t> regenerate;
} override_run;

// Valid only while run_command is active, since the pointer leads to a local variable there.
static override_run *run_of(MY_dialog *dialog) { return (override_run *)dialog->user; }

static int toggle_on(int dialog_id, const char *item) { return MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item) != 0; }

/* Makes the value field of a plain switch editable exactly while it is on. */
static void follow_switch(int dialog_id, const char *toggle) {
  // The item name comes from the dialog, so it is compared by content, not by address. A name
  // without a row in the table changes nothing.
  for (const switch_value &s : kSwitches)
    if (strcmp(s.toggle, toggle) == 0)
      MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, s.value, toggle_on(dialog_id, toggle));
}

static int switch_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data != NULL && data->item_id != NULL) follow_switch(dialog_id, data->item_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_19: the operation's tool number is the tool's; INT_20 follows INT_18
   and cannot be edited meanwhile. */
static void same_number_changed_in(int dialog_id) {
  int same = toggle_on(dialog_id, ITEM(TOGGLE_19));
  // INT_20 receives a copy at this moment only. The run does not depend on it: with TOGGLE_17 and
  // TOGGLE_19 both on, override_operation takes tool_number itself.
  if (same)
    MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, ITEM(INT_20), MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, ITEM(INT_18)));
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_18), !same);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(INT_20), !same);
}

static int same_number_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  same_number_changed_in(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* TOGGLE_26: the floor stock takes the part stock's value. */
static void floor_is_part_changed_in(int dialog_id) {
  // Switching off leaves the copied value in REAL_25, where it serves as the starting point for a
  // separate floor stock.
  if (toggle_on(dialog_id, ITEM(TOGGLE_26)))
    MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_25), MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, ITEM(REAL_23)));
}

static int floor_is_part_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  floor_is_part_changed_in(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// All zero means every switch is off, so pressing the button with these defaults writes no
// parameter.
static void override_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

static int open_override(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Loaded values do not set the editability of the fields, so every plain switch is applied once
  // here as if it had just been changed.
  for (const switch_value &s : kSwitches) follow_switch(dialog_id, s.toggle);
  floor_is_part_changed_in(dialog_id);
  /* the editability of TOGGLE_18 and INT_20 under TOGGLE_19 as the switch stands */
  if (toggle_on(dialog_id, ITEM(TOGGLE_19))) {
    // This has to come after the loop above, which makes INT_20 editable whenever TOGGLE_18 is on;
    // in the other order that would undo the lock.
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(TOGGLE_18), 0);
    MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, ITEM(INT_20), 0);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The subtypes with cut levels are the ones with a depth per cut. */
static int is_cut_level_subtype(int subtype) { return camutil_depth_per_cut_param(subtype) != 0; }

static int floor_follows_part(tag_t oper, int subtype) {
  // Other subtypes count as not following, and so does an operation whose flag cannot be read.
  if (subtype != UF_mach_cavity_mill_subtype && subtype != UF_mach_zlevel_subtype) return 0;
  int use = 0;
  return UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STOCK_PART_USE, &use)) == 0 && use == 1;
}

static double ask_real(tag_t object, int index) {
  // Starts at 0.0, so a failed read gives 0.0 and cannot be told from a stored zero.
  double v = 0.0;
  UF_CALL(UF_PARAM_ask_double_value(object, index, &v));
  return v;
}

static void add_regenerate(override_run *run, tag_t oper) {
  // The same operation can arrive twice: picked both alone and through its group, or added by
  // override_stocks and again by override_operation. The search keeps it from being generated
  // twice.
  for (tag_t t : run->regenerate)
    if (t == oper) return;
  run->regenerate.push_back(oper);
}

/* The stocks of one operation; 1 when its path needs generating. */
static int override_stocks(tag_t oper, int subtype, override_run *run) {
  const override_dialog_state &st = s_state;
  int regenerate = 0;
  // Asked before any write, because the flag itself is changed further down.
  int follows = floor_follows_part(oper, subtype);
  // The floor stock in force before the change, which must be read before the part stock is
  // overwritten. Example: the floor follows a part stock of 0.3 and only the part stock is
  // switched on, with 0.1. Then 0.3 is remembered, the part becomes 0.1, the link is cut and the
  // floor is written as 0.3. Read later, it would come out as 0.1.
  double remembered_floor = 0.0;
  if (is_cut_level_subtype(subtype))
    remembered_floor = follows ? ask_real(oper, UF_PARAM_STOCK_PART) : ask_real(oper, UF_PARAM_STOCK_FLOOR);
  if (st.part_stock_on) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_PART, st.part_stock));
    regenerate = 1;
  }
  // TOGGLE_26 counts only while the part stock is written too. With part stock 0.2 and floor stock
  // 0.05, both switches and TOGGLE_26 on, the floor gets 0.2. With the part switch off it gets
  // 0.05 if the floor switch is on, and no new value otherwise.
  int has_new_floor = (st.floor_is_part && st.part_stock_on) || st.floor_stock_on;
  double new_floor = st.floor_is_part && st.part_stock_on ? st.part_stock : st.floor_stock;
  if (has_new_floor && is_cut_level_subtype(subtype)) {
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, new_floor));
    // Keeps the block below from putting the old floor back over the new one.
    remembered_floor = new_floor;
    regenerate = 1;
  }
  if (follows) {
    /* the floor no longer follows the part stock: it keeps its own value */
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_STOCK_PART_USE, UF_PARAM_stock_part_use_as_is));
    // Written after the link is cut, with the new floor if there is one, else with the former part
    // stock.
    UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STOCK_FLOOR, remembered_floor));
    add_regenerate(run, oper);
  }
  return regenerate;
}

static int override_operation(tag_t oper, void *user) {
  override_run *run = (override_run *)user;
  const override_dialog_state &st = s_state;
  int subtype = camutil_oper_subtype(oper);
  int regenerate = 0;
  // Speed and feeds leave the path's shape alone, so none of these five writes asks for a new
  // path.
  if (st.speed_on) UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_SPINDLE_RPM, st.speed));
  if (st.cut_feed_on) camutil_set_feed_value(oper, UF_PARAM_FEED_CUT, st.cut_feed);
  if (st.approach_on) camutil_set_feed_value(oper, UF_PARAM_FEED_APPROACH, st.approach_feed);
  if (st.engage_on) camutil_set_feed_value(oper, UF_PARAM_FEED_ENGAGE, st.engage_feed);
  if (st.first_cut_on) camutil_set_feed_value(oper, UF_PARAM_FEED_FIRST_CUT, st.first_cut_feed);
  if (st.depth_on) {
    // The parameter that holds the depth differs by subtype; 0 means the subtype has none, and the
    // operation is passed over without a message.
    int index = camutil_depth_per_cut_param(subtype);
    if (index != 0) {
      UF_CALL(UF_PARAM_set_double_value(oper, index, st.depth));
      regenerate = 1;
    }
  }
  if (st.stepover_on && subtype == UF_mach_fixed_contour_subtype) {
    int type = 0;
    // Any other stepover type, or a failed read, leaves the operation's stepover as it is.
    if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_STEPOVER_TYPE, &type)) == 0 && type == 1) {
      UF_CALL(UF_PARAM_set_double_value(oper, UF_PARAM_STEPOVER_DIST, st.stepover));
      regenerate = 1;
    }
  }
  if (st.tool_number_on) {
    tag_t tool = camutil_oper_tool(oper);
    if (tool != NULL_TAG) {
      // The number is stored on the tool, so it also reaches operations outside the selection that
      // use the same tool. Picked operations sharing a tool just write the same value again.
      UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_NUMBER, st.tool_number));
      UF_CALL(UF_PARAM_set_int_value(tool, UF_PARAM_TL_ADJ_REG, st.tool_number));
    }
  }
  int has_number = (st.oper_number_same && st.tool_number_on) || st.oper_number_on;
  // With tool number 12 and operation number 5, TOGGLE_19 gives 12 while the tool number is
  // switched on; when it is not, TOGGLE_18 decides and gives 5.
  int number = st.oper_number_same && st.tool_number_on ? st.tool_number : st.oper_number;
  if (has_number) {
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_NUMBER_TOG, 1));
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_NUMBER, number));
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_ADJ_REG_TOG, 1));
    UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_ADJ_REG, number));
  }
  // The call stands left of the || on purpose: with regenerate first, an operation already marked
  // by a new depth or stepover would skip its stocks.
  if ((st.part_stock_on || st.floor_stock_on) && subtype != UF_mach_drill_subtype)
    regenerate = override_stocks(oper, subtype, run) || regenerate;
  if (regenerate) add_regenerate(run, oper);
  return 1;
}

static int feeds_speeds_override_set_param_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  override_run *run = run_of(dialog);
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t *nodes = NULL;
  int count = 0;
  if (!camutil_choose_nodes(&run->start, "feeds_speeds_override_set_param_c_01:", CATALOGUE, &nodes, &count))
    return UF_UI_CB_CONTINUE_DIALOG;
  // Every pick is checked before the first write, so one unsuitable node refuses the whole
  // selection with nothing changed. This exit has to free the node list itself.
  for (int i = 0; i < count; ++i)
    if (!camutil_is_program_group(nodes[i]) && !camutil_is_operation(nodes[i])) {
      MY_show_catalogue_text("feeds_speeds_override_set_param_c_01:", CATALOGUE);
      UF_free(nodes);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  UF_UNDO_mark_id_t mark = 0;
  // Set only after the checks, so a refused selection leaves no entry in the undo list.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "feeds_speeds_override", &mark));
  camutil_action action;
  camutil_action_begin(&action);
  // The dialog stays open after a run and the next press uses the same object, so leftovers must
  // not be generated again.
  run->regenerate.clear();
  for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], override_operation, run);
  // Generation waits until the walk is over, so each path is computed once, from the final values.
  // It lies inside the same action as the writes.
  if (s_state.generate)
    for (tag_t oper : run->regenerate) {
      logical generated = FALSE;
      UF_CALL(UF_PARAM_generate(oper, &generated));
    }
  camutil_action_end(&action);
  run->regenerate.clear();
  UF_free(nodes);
  UF_CALL(UF_UI_ONT_refresh());
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Apply writes nothing to the operations; that is done by ACTION_15 alone.
static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {ITEM(TOGGLE_0), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_1), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_6), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_8), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_10), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_17), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_19), UF_STYLER_VALUE_CHANGED_CB, same_number_changed},
    {ITEM(TOGGLE_22), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_24), UF_STYLER_VALUE_CHANGED_CB, switch_changed},
    {ITEM(TOGGLE_26), UF_STYLER_VALUE_CHANGED_CB, floor_is_part_changed},
    {ITEM(ACTION_15), UF_STYLER_ACTIVATE_CB, feeds_speeds_override_set_param_c},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  override_run run;
  camutil_keep_start_selection(&run.start);
  MY_dialog dialog;
  // Members not assigned below, such as ok, are thereby null or zero.
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = FEEDS_SPEEDS_OVERRIDE_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = override_defaults;
  dialog.open = open_override;
  dialog.apply = keep_open;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  // Freed only after the dialog has returned, because each press of the button may still use the
  // start selection.
  camutil_free_selection(&run.start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  // The session's locals are gone when this returns, so nothing of the run outlives UF_terminate.
  run_command();
  UF_terminate();
}
