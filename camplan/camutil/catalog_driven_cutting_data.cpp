/* Sets the cutting data of CAM operations from a tool library: each chosen
   operation's tool is looked up by name in one of the six libraries of
   config_tool_libref.def, and the row's speed, depth per cut, stepover,
   feeds and tool number go into the operation and its tool.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\catalog_driven_cutting_data.txt,
   D:\kx_conf\config_tool_libref.def, D:\kx_conf\config_cam.def; reads and
   writes D:\kx_conf\temp\catalog_driven_cutting_data.dat. */
#define UF_CALL_SOURCE "catalog_driven_cutting_data"

#include <stddef.h>
#include <string.h>

#include "camutil.h"
#include "catalog_driven_cutting_data_dlg_kx_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "oper_cut_data.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\catalog_driven_cutting_data.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\catalog_driven_cutting_data.dat"

/* The remembered dialog values, as stored: 8 bytes. */
typedef struct cut_data_state {
  int library_entry; /* OPTION_0 */
  int which;         /* RADIO_0: 0 all operations, else the picked ones */
} cut_data_state;
static_assert(sizeof(cut_data_state) == 8, "8-byte record");
static_assert(offsetof(cut_data_state, which) == 4, "RADIO_0 at 4");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(CATALOG_DRIVEN_CUTTING_DATA_OPTION_0, cut_data_state, library_entry, 0, TOOL_LIBREF_COUNT - 1, 0,
                 MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(CATALOG_DRIVEN_CUTTING_DATA_RADIO_0, cut_data_state, which, 0, 1, 0, 0),
};
static cut_data_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

/* The run: library names, the tool list of the chosen library, the start pick. */
typedef struct cut_data_run {
  char names[TOOL_LIBREF_COUNT][FRAME_TEXT_BUFSIZE];
  tool_libref_rec *tools;
  camutil_selection start;
} cut_data_run;

static cut_data_run *run_of(MY_dialog *dialog) { return (cut_data_run *)dialog->user; }

/* Reads the library of the chosen entry into the tool list; a library that
   cannot be read leaves the previous list (the reader has said why). */
static void read_chosen_library(int dialog_id, cut_data_run *run) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, CATALOG_DRIVEN_CUTTING_DATA_OPTION_0);
  if (entry < 0 || entry >= MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, CATALOG_DRIVEN_CUTTING_DATA_OPTION_0))
    return;
  char text[FRAME_TEXT_BUFSIZE], key[40];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, CATALOG_DRIVEN_CUTTING_DATA_OPTION_0, entry, text, sizeof text);
  if (!MY_tool_libref_section_key(camutil_library_of_entry(run->names, text), key, sizeof key)) return;
  MY_read_tool_libref_ne(key, &run->tools, TOOL_LIBREF_PATH);
}

static void cut_data_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

static int open_cut_data(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  cut_data_run *run = run_of(dialog);
  char unused[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("constructor_c_01:", unused, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  const char *entries[TOOL_LIBREF_COUNT];
  int n = camutil_library_entries(run->names, unused, entries);
  if (n > 0) MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, CATALOG_DRIVEN_CUTTING_DATA_OPTION_0, entries, n);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, CATALOG_DRIVEN_CUTTING_DATA_OPTION_0,
                 s_state.library_entry < n ? s_state.library_entry : 0);
  if (n > 0) read_chosen_library(dialog_id, run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int library_chosen(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  read_chosen_library(dialog_id, run_of(dialog));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int set_cut_data_of(tag_t oper, void *user) {
  tag_t tool = camutil_oper_tool(oper);
  if (tool != NULL_TAG) MY_set_oper_cut_data_by_libref(oper, tool, ((cut_data_run *)user)->tools);
  return 1;
}

static int apply_libref_cut_data_cb(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  cut_data_run *run = run_of(dialog);
  tag_t *nodes = NULL;
  int count = 0;
  int chosen = s_state.which == 0 ? camutil_program_root_members("apply_c_01:", CATALOGUE, &nodes, &count)
                                  : camutil_choose_nodes(&run->start, "apply_c_02:", CATALOGUE, &nodes, &count);
  if (!chosen) return UF_UI_CB_CONTINUE_DIALOG;
  /* every operation gets its data, or none does */
  camutil_action action;
  camutil_action_begin(&action);
  for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], set_cut_data_of, run);
  camutil_action_end(&action);
  if (nodes != NULL) UF_free(nodes);
  UF_CALL(UF_UI_ONT_refresh());
  (void)dialog_id;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_cut_data(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  apply_libref_cut_data_cb(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CATALOG_DRIVEN_CUTTING_DATA_OPTION_0, UF_STYLER_ACTIVATE_CB, library_chosen},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  static cut_data_run run;
  memset(&run, 0, sizeof run);
  if (!camutil_read_library_names(run.names)) return;
  camutil_keep_start_selection(&run.start);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "catalog_driven_cutting_data", &mark));
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CATALOG_DRIVEN_CUTTING_DATA_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  char fail_text[FRAME_TEXT_BUFSIZE] = "";
  read_lang_text("apply_c_03:", fail_text, CATALOGUE);
  dialog.save_fail_text = fail_text;
  dialog.defaults = cut_data_defaults;
  dialog.open = open_cut_data;
  dialog.apply = apply_libref_cut_data_cb;
  dialog.ok = ok_cut_data;
  dialog.items = kItems;
  dialog.item_count = 1;
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  camutil_free_selection(&run.start);
  MY_free_tool_libref_list(&run.tools);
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
