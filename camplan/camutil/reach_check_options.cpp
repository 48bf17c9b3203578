/* Switches the host's minimum-tool-length calculation (the check of tool
   and holder against the part that gives the least stick-out) on or off for
   the picked operations, optionally generates their paths again, and lists
   the minimum tool length computed for each operation.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\reach_check_options.txt; reads and writes
   D:\kx_conf\temp\reach_check_options.dat. */
#define UF_CALL_SOURCE "reach_check_options"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "reach_check_options_dlg_kx_items.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\reach_check_options.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\reach_check_options.dat"

typedef struct reach_check_state {
  int off_when;     /* RADIO_0: the usage an operation must have to be switched off */
  int holder_only;  /* TOGGLE_13: only operations whose tool has holder sections */
  int switch_off;   /* TOGGLE_14: switch the calculation off instead of on */
  int regenerate;   /* TOGGLE_1 */
} reach_check_state;
static_assert(sizeof(reach_check_state) == 16, "16-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(REACH_CHECK_OPTIONS_RADIO_0, reach_check_state, off_when, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(REACH_CHECK_OPTIONS_TOGGLE_13, reach_check_state, holder_only, 0, 0),
    MY_TOGGLE_FIELD(REACH_CHECK_OPTIONS_TOGGLE_14, reach_check_state, switch_off, 0, 0),
    MY_TOGGLE_FIELD(REACH_CHECK_OPTIONS_TOGGLE_1, reach_check_state, regenerate, 0, 0),
};
static reach_check_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 4, &s_state, sizeof s_state, 0};

/* Listing texts, read once per load of the library. */
enum { T_TITLE, T_MAXIMUM, T_COUNT };
static const char *const kListingKeys[T_COUNT] = {"look_oper_min_nip_tool_le_01:", "look_oper_min_nip_tool_le_02:"};
static char s_listing_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_listing_block = {CATALOGUE, kListingKeys, T_COUNT, s_listing_texts, 0};

typedef struct reach_check_run {
  camutil_selection start;
  double release;
  std::vector<tag_t> regenerate;
} reach_check_run;

static reach_check_run *run_of(MY_dialog *dialog) { return (reach_check_run *)dialog->user; }

/* The chosen nodes, each an operation or a program group; 0 after the
   action's message. */
static int choose_checked_nodes(reach_check_run *run, const char *empty_key, tag_t **nodes, int *count) {
  if (!camutil_choose_nodes(&run->start, empty_key, CATALOGUE, nodes, count)) return 0;
  for (int i = 0; i < *count; ++i)
    if (!camutil_is_operation((*nodes)[i]) && !camutil_is_program_group((*nodes)[i])) {
      MY_show_catalogue_text(empty_key, CATALOGUE);
      UF_free(*nodes);
      *nodes = NULL;
      *count = 0;
      return 0;
    }
  return 1;
}

/* Whether the operation takes part: its subtype at the release and, when
   asked, a tool with holder sections. */
static int takes_part(tag_t oper, double release, int holder_only) {
  if (holder_only && camutil_tool_section_count(camutil_oper_tool(oper)) == 0) return 0;
  return camutil_release_takes_subtype(release, camutil_oper_subtype(oper));
}

static int set_min_tool_len_usage(tag_t oper, void *user) {
  reach_check_run *run = (reach_check_run *)user;
  if (!takes_part(oper, run->release, s_state.holder_only)) return 1;
  int usage = 0;
  if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_TL_MIN_LENGTH_USAGE, &usage)) != 0) return 1;
  int set = 0;
  if (!s_state.switch_off) {
    set = UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_MIN_LENGTH_USAGE, 1)) == 0;
  } else if ((usage != 0) == (s_state.off_when != 0)) {
    set = UF_CALL(UF_PARAM_set_int_value(oper, UF_PARAM_TL_MIN_LENGTH_USAGE, 0)) == 0;
  }
  if (set && s_state.regenerate) run->regenerate.push_back(oper);
  return 1;
}

static int apply_min_tool_len_cb(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  reach_check_run *run = run_of(dialog);
  if (!ask_nx_release_number(&run->release)) {
    MY_show_catalogue_text("apply_c_01:", CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  run->regenerate.clear();
  tag_t *nodes = NULL;
  int count = 0;
  if (!choose_checked_nodes(run, "apply_c_02:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "reach_check_options", &mark));
  camutil_action action;
  camutil_action_begin(&action);
  for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], set_min_tool_len_usage, run);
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

static void write_cells(const char *name, double length) {
  char cell1[200], cell2[64], number[64];
  snprintf(number, sizeof number, "%.3f", length);
  std::string line = "\n";
  line += camutil_right_cell(name, 34, cell1, sizeof cell1);
  line += camutil_right_cell(number, 18, cell2, sizeof cell2);
  MY_write_listing_window(line.c_str());
}

/* The operation's line when it takes part and its calculation is on; 1 and
   its length then. */
static int list_operation(tag_t oper, double release, double *length) {
  if (camutil_tool_section_count(camutil_oper_tool(oper)) == 0 || !camutil_release_takes_subtype(release, camutil_oper_subtype(oper)))
    return 0;
  int usage = 0;
  if (UF_CALL(UF_PARAM_ask_int_value(oper, UF_PARAM_TL_MIN_LENGTH_USAGE, &usage)) != 0 || usage == 0) return 0;
  double v = 0.0;
  if (UF_CALL(UF_PARAM_ask_double_value(oper, UF_PARAM_TL_MIN_LENGTH, &v)) != 0) return 0;
  char name[UF_OBJ_NAME_BUFSIZE];
  camutil_name(oper, name);
  write_cells(name, v);
  *length = v;
  return 1;
}

static void look_oper_min_nip_tool_le(tag_t node, double release) {
  if (!MY_lang_block_read(&s_listing_block)) return;
  logical open = FALSE;
  UF_UI_is_listing_window_open(&open);
  if (!open) {
    UF_UI_open_listing_window();
    std::string title = std::string("\n    ") + s_listing_texts[T_TITLE];
    MY_write_listing_window(title.c_str());
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  if (camutil_is_program_group(node)) {
    camutil_name(node, name);
    char cell[64];
    std::string line = std::string("\n") + camutil_right_cell(name, 14, cell, sizeof cell);
    MY_write_listing_window(line.c_str());
    int count = 0;
    tag_t *members = NULL;
    if (UF_CALL(UF_NCGROUP_ask_member_list(node, &count, &members)) != 0) return;
    int written = 0;
    double largest = 0.0;
    for (int i = 0; i < count; ++i) {
      logical is_group = FALSE;
      UF_CALL(UF_NCGROUP_is_group(members[i], &is_group));
      double v = 0.0;
      if (is_group || !list_operation(members[i], release, &v)) continue;
      largest = written == 0 || v > largest ? v : largest;
      ++written;
    }
    if (members != NULL) UF_free(members);
    if (written > 1) {
      char text[FRAME_TEXT_BUFSIZE + 64], cell2[FRAME_TEXT_BUFSIZE + 80];
      snprintf(text, sizeof text, "%s:  %.3f", s_listing_texts[T_MAXIMUM], largest);
      MY_write_listing_window("\n---------------------------------------------------");
      std::string last = std::string("\n") + camutil_right_cell(text, 52, cell2, sizeof cell2);
      MY_write_listing_window(last.c_str());
    }
    return;
  }
  double v = 0.0;
  list_operation(node, release, &v);
}

static int look_min_len_c(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  reach_check_run *run = run_of(dialog);
  if (!ask_nx_release_number(&run->release)) {
    MY_show_catalogue_text("look_min_len_c_01:", CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  tag_t *nodes = NULL;
  int count = 0;
  if (!choose_checked_nodes(run, "look_min_len_c_02:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < count; ++i) look_oper_min_nip_tool_le(nodes[i], run->release);
  UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void reach_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

static int close_only(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {REACH_CHECK_OPTIONS_ACTION_16, UF_STYLER_ACTIVATE_CB, look_min_len_c},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  reach_check_run run;
  run.release = 0.0;
  camutil_keep_start_selection(&run.start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = REACH_CHECK_OPTIONS_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = reach_defaults;
  dialog.apply = apply_min_tool_len_cb;
  dialog.ok = close_only; /* OK closes without applying */
  dialog.items = kItems;
  dialog.item_count = 1;
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = &run;
  MY_dialog_run(&dialog);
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
  run_command();
  UF_terminate();
}
