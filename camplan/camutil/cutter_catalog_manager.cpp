/* The tool library manager: shows the tools of one of six shop libraries,
   or of the displayed part, as a fixed-width table; a picked row fills the
   tool fields, which can be written back into the library file as a new row
   or used on the part: create the tool, update picked tools, import the
   whole library, set the cutting data of operations, give operations the
   tool. A button opens the library file in the configuration's text editor.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\cutter_catalog_manager.txt,
   D:\kx_conf\config_holder_libref.def; reads and rewrites
   D:\kx_conf\config_tool_libref.def; reads and writes
   D:\kx_conf\temp\cutter_catalog_manager.dat. Starts D:\kx_conf\wordpad.exe. */
#define UF_CALL_SOURCE "cutter_catalog_manager"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "cutter_catalog_manager_dlg_kx_items.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "kx_win.h"
#include "my_func.h"
#include "tool_libref.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#include "cutter_catalog_manager_parts.h"

namespace cutter_catalog {

/* The remembered dialog values, as stored: 40 bytes. */
typedef struct tool_lib_dialog_state {
  // Index into the OPTION_0 list built by TOOL_LIB_constructor_c: the library entries come first
  // and the displayed part's entry is appended last, so kFields allows TOOL_LIBREF_COUNT itself,
  // one more than the last library index.
  int tool_lib_no_data;                               /* OPTION_0 */
  int with_dia_sort_data;                             /* TOGGLE_5 */
  // Handed to change_tool_visit as the data flag when operations are given a tool;
  // edit_oper_param_c does not look at it.
  int change_tool_meanwhile_edit_param_data;          /* TOGGLE_32 */
  // Read by both operation buttons, edit_oper_param_c and oper_change_tool_c, and passed on in
  // their cut_data_job.
  int edit_param_meanwhile_edit_cut_depth_setp_data;  /* TOGGLE_38 */
  int import_lib_all_tool_delete_current_tool_data;   /* TOGGLE_34 */
  int write_tool_to_lib_current_tail_data;            /* TOGGLE_36 */
  // Decides which mouse action fills the tool fields: 0 a single click, 1 a double click.
  int double_chlick_change_param_data;                /* TOGGLE_37 */
  // Fills bytes 28 to 31: seven ints take 28 bytes and the double after them starts at 32. As a
  // named member it is zeroed and stored like the rest.
  int unused;
  double diameter_filter;                             /* REAL_2 */
} tool_lib_dialog_state;
// Eight ints and one double: 8 * 4 + 8 = 40. A member added, removed or resized changes the stored
// record, and the build stops here.
static_assert(sizeof(tool_lib_dialog_state) == 40, "40-byte record");
static_assert(offsetof(tool_lib_dialog_state, diameter_filter) == 32, "REAL_2 at 32");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(I(OPTION_0), tool_lib_dialog_state, tool_lib_no_data, 0, TOOL_LIBREF_COUNT, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_5), tool_lib_dialog_state, with_dia_sort_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_32), tool_lib_dialog_state, change_tool_meanwhile_edit_param_data, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_38), tool_lib_dialog_state, edit_param_meanwhile_edit_cut_depth_setp_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_34), tool_lib_dialog_state, import_lib_all_tool_delete_current_tool_data, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_36), tool_lib_dialog_state, write_tool_to_lib_current_tail_data, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_37), tool_lib_dialog_state, double_chlick_change_param_data, 0, MY_FIELD_SET_BY_COMMAND),
    MY_REAL_FIELD(I(REAL_2), tool_lib_dialog_state, diameter_filter, -1e9, 1e9, 0, MY_FIELD_SET_BY_COMMAND),
};
static tool_lib_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state,
                                 sizeof s_state, 0};

// State shared by the callbacks. It is cleared at the start of run_command, and the tool and
// holder lists it owns are freed there after the dialog has ended.
static manager_run s_run;

// Returns a reference, not a copy, so a change made through it is seen by the callbacks here.
manager_run &manager_run_state(void) { return s_run; }

/* ---- catalogue messages ---- */

int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  // Emptied first, so the caller holds a terminated string even if the read fails without writing
  // to it.
  text[0] = '\0';
  return read_lang_text(key, text, CATALOGUE);
}

void show(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

/* "%s %s %s" of a catalogue text, a value and a catalogue text. */
void show_around(const char *key1, const char *value, const char *key2) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  // Both texts are read before anything is shown; if either fails, no message appears.
  if (!text_of(key1, a) || !text_of(key2, b)) return;
  std::string m = std::string(a) + " " + value + " " + b;
  MY_show_message(m.c_str());
}

/* ---- fields and records ---- */

/* Real and integer fields: item | member offset. */
struct real_field {
  const char *item;
  // Byte position of the member inside tool_libref_rec. The table it stands in fixes the member's
  // type: double in kRealFields, unsigned int in kIntFields.
  size_t offset;
};
// Used in both directions, by get_tool_param_from_dlg_ite to read the dialog and by
// set_dlg_tool_para to fill it, so one new row here covers both.
static const real_field kRealFields[] = {
    {I(REAL_6), offsetof(tool_libref_rec, tool_dia)},         {I(REAL_8), offsetof(tool_libref_rec, tool_r)},
    {I(REAL_7), offsetof(tool_libref_rec, tool_len)},         {I(REAL_12), offsetof(tool_libref_rec, tool_flute)},
    {I(REAL_10), offsetof(tool_libref_rec, taper_angle)},     {I(REAL_13), offsetof(tool_libref_rec, tip_angle)},
    {I(REAL_19), offsetof(tool_libref_rec, speed)},           {I(REAL_16), offsetof(tool_libref_rec, per_cut_depth)},
    {I(REAL_18), offsetof(tool_libref_rec, step_dis)},        {I(REAL_21), offsetof(tool_libref_rec, approach_feed)},
    {I(REAL_22), offsetof(tool_libref_rec, engage_feed)},     {I(REAL_23), offsetof(tool_libref_rec, first_cut_feed)},
    {I(REAL_20), offsetof(tool_libref_rec, cut_feed)},        {I(REAL_24), offsetof(tool_libref_rec, traversal_feed)},
    {I(REAL_25), offsetof(tool_libref_rec, retract_feed)},
};
static const real_field kIntFields[] = {
    {I(INT_7), offsetof(tool_libref_rec, tool_number)},
    {I(INT_11), offsetof(tool_libref_rec, flute_number)},
};

// The cast switches off type checking: an offset of a member that is not a double would read or
// overwrite the neighbouring members.
static double &real_of(tool_libref_rec *r, size_t offset) { return *(double *)((char *)r + offset); }
static unsigned int &uint_of(tool_libref_rec *r, size_t offset) { return *(unsigned int *)((char *)r + offset); }

// Changes ASCII letters only. A byte of 0x80 or more is taken as the first of a two-byte character
// and its second byte is skipped too, because that byte can have the value of a letter. The bytes
// B0 61 61 become B0 61 41: the first 61 belongs to the character, the second is a real "a".
void upper_ascii(char *text) {
  for (unsigned char *p = (unsigned char *)text; *p; ++p) {
    if (*p >= 0x80) {
      // The test keeps a lone high byte at the end of the text from carrying the loop past the
      // terminator.
      if (p[1]) ++p;
      continue;
    }
    *p = (unsigned char)toupper(*p);
  }
}

/* The fields into rec; 0 after a message for an empty or overlong name, a
   kind other than milling cutter or drill, or overlong remarks. */
int get_tool_param_from_dlg_ite(int dialog_id, tool_libref_rec *rec) {
  // Cleared before any check, so members that no field fills, and holder_name when no holder is
  // chosen, keep the cleared value.
  MY_clear_tool_libref_rec(rec);
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_6), text, sizeof text);
  if (text[0] == '\0') {
    show("get_tool_param_from_dlg_ite_01:");
    return 0;
  }
  // The length is counted in bytes, so a two-byte character uses up two of the allowed places.
  if (strlen(text) > TOOL_LIBREF_NAME_MAX) {
    show("get_tool_param_from_dlg_ite_02:");
    return 0;
  }
  MY_copy_text(rec->tool_name, sizeof rec->tool_name, text);
  // The callers look tools up by this name, so the upper-case form is the one compared with the
  // part's tools and given to new ones.
  upper_ascii(rec->tool_name);
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_9), text, sizeof text);
  if (strcmp(text, TOOL_KIND_MILL) != 0 && strcmp(text, TOOL_KIND_DRILL) != 0) {
    MY_show_message(kKindText);
    return 0;
  }
  MY_copy_text(rec->tool_type, sizeof rec->tool_type, text);
  for (const real_field &f : kRealFields) real_of(rec, f.offset) = MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, f.item);
  for (const real_field &f : kIntFields) {
    int v = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, f.item);
    // A negative entry becomes 0; converted directly, -1 would turn into 4294967295.
    uint_of(rec, f.offset) = v < 0 ? 0u : (unsigned int)v;
  }
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, I(STR_28), text, sizeof text);
  // A text exactly as long as the buffer is refused too, since the terminator needs the last byte.
  if (strlen(text) >= sizeof rec->tool_descr) {
    show("get_tool_param_from_dlg_ite_03:");
    return 0;
  }
  MY_copy_text(rec->tool_descr, sizeof rec->tool_descr, text);
  int holder = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14));
  // Entry 0 is the "no holder" text and must not be stored as a name, so only entries above 0 are
  // copied.
  if (holder > 0) MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_14), holder, rec->holder_name, sizeof rec->holder_name);
  return 1;
}

// Rebuilds the holder list and selects chosen_name in it. Entry 0 is the "no holder" text, so the
// first holder is entry 1. NULL or a name that is not in s_run.holders selects entry 0.
static void set_holder_entries(int dialog_id, const char *chosen_name) {
  char none[FRAME_TEXT_BUFSIZE];
  if (!text_of("set_dlg_tool_para_01:", none)) return;
  std::vector<const char *> entries{none};
  int chosen = 0;
  for (const holder_libref_rec *h = s_run.holders; h; h = h->next) {
    entries.push_back(h->holder_name);
    // The index is taken after the push: for the second holder the vector has 3 entries, so chosen
    // becomes 2. If a name occurs twice, the last one is selected.
    if (chosen_name && strcmp(h->holder_name, chosen_name) == 0) chosen = (int)entries.size() - 1;
  }
  // The entries go in before the selection, which is an index into them.
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_14), entries.data(), (int)entries.size());
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_14), chosen);
}

/* The picked row's text; 0 when no row is picked. */
int picked_row(int dialog_id, std::string &row, int *index) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = I(LIST_0);
  data.item_attr = UF_STYLER_LIST_INDICES;
  data.subitem_index = -1;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return 0;
  // Only the first picked index is used, and it is copied out before UF_STYLER_free_value releases
  // the array. Nothing picked gives -1, which the range check below turns into a return of 0.
  int picked = data.count > 0 && data.value.integers ? data.value.integers[0] : -1;
  UF_STYLER_free_value(&data);
  int count = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, I(LIST_0));
  if (picked < 0 || picked >= count) return 0;
  char text[FRAME_DIALOG_TEXT_MAX];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(LIST_0), picked, text, sizeof text);
  row = text;
  // Written only on success; callers that need just the text pass NULL.
  if (index) *index = picked;
  return 1;
}

// Fills the fields by parsing the text of the picked table row, not by searching s_run.tools, so
// the table's rows must stay readable by read_tool_libref. With no row picked, or one that cannot
// be parsed, the fields keep their values.
static void set_dlg_tool_para(int dialog_id) {
  std::string row;
  if (!picked_row(dialog_id, row, NULL)) return;
  tool_libref_rec rec;
  if (!read_tool_libref(row.c_str(), &rec, 1)) return;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_6), rec.tool_name);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_9), rec.tool_type);
  for (const real_field &f : kRealFields) MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, f.item, real_of(&rec, f.offset));
  for (const real_field &f : kIntFields) MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, f.item, (int)uint_of(&rec, f.offset));
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(STR_28), rec.tool_descr);
  // The whole list is set again so that the row's holder can be selected; a holder missing from
  // the holder library shows as "no holder".
  set_holder_entries(dialog_id, rec.holder_name);
}

/* ---- button callbacks ---- */

static int create_new_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tool_libref_rec rec;
  if (!get_tool_param_from_dlg_ite(dialog_id, &rec)) return UF_UI_CB_CONTINUE_DIALOG;
  tag_t tool = NULL_TAG;
  // An existing tool is never changed by this button; the user is told its name and the step ends.
  if (find_part_tool_by_name(rec.tool_name, &tool)) {
    show_around("create_new_tool_c_01:", rec.tool_name, "create_new_tool_c_02:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // Set after the checks, so a refused entry adds no undo step.
  visible_mark();
  camutil_action action;
  camutil_action_begin(&action);
  cutter_catalog::with_tool_struct_data_create_too(&rec, &tool);
  camutil_action_end(&action);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* "YES" (1) or "NO" (3) on the warning with the tools' names. */
static int confirm_many_tools(const std::vector<tag_t> &tools) {
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  // A missing text returns 0, the same as "NO", so the tools are not changed without the question
  // having been asked.
  if (!text_of("edit_old_tool_c_03:", a) || !text_of("edit_old_tool_c_04:", b)) return 0;
  std::string names;
  for (size_t i = 0; i < tools.size(); ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    camutil_name(tools[i], name);
    if (i > 0) names += "\n             ";
    names += name;
  }
  std::string text = std::string(a) + "  " + names + "\n\n" + b;
  // Points into text, which must therefore stay alive and unchanged until the message dialog
  // returns.
  char *lines[1] = {(char *)text.c_str()};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  // Button 2 stays off through the memset above; only buttons 1 and 3 are shown.
  buttons.button1 = TRUE;
  buttons.button3 = TRUE;
  buttons.label1 = "YES";
  buttons.label3 = "NO";
  buttons.response1 = 1;
  buttons.response3 = 3;
  int response = 0;
  if (UF_CALL(UF_UI_message_dialog("", UF_UI_MESSAGE_WARNING, lines, 1, FALSE, &buttons, &response)) != 0) return 0;
  // Only "YES" counts as consent; response starts at 0, so an answer that was never set is a
  // refusal.
  return response == 1;
}

static int edit_old_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("edit_old_tool_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  visible_mark();
  /* a tool lost while gathering would leave the others half updated */
  camutil_action action;
  camutil_action_begin(&action);
  std::vector<tag_t> tools = tools_of_nodes(nodes, count);
  // The tools are already held in the vector, so the node array can go before the branches below.
  UF_free(nodes);
  tool_libref_rec rec;
  // The order of the tests matters: no tool gives a message, a single tool is updated without a
  // question, several need a "YES", and the dialog fields are read only after that.
  if (tools.empty())
    show("edit_old_tool_c_02:");
  else if ((tools.size() == 1 || confirm_many_tools(tools)) && get_tool_param_from_dlg_ite(dialog_id, &rec))
    /* a faulty holder text stops before the first tool is touched */
    for (tag_t t : tools)
      if (!update_part_tool_from_rec(t, &rec)) break;
  camutil_action_end(&action);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int import_lib_all_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The import needs a library as its source; with the displayed part chosen the listed tools are
  // already in the part.
  if (part_tools_chosen(dialog_id)) {
    show("import_lib_all_tool_c_01:");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  camutil_action action;
  camutil_action_begin(&action);
  // The deletion comes before the import, so a tool deleted here no longer counts as present in
  // the name check below and can be created anew from the library.
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_34))) {
    tag_t setup = NULL_TAG, root = NULL_TAG;
    int n = 0;
    tag_t *members = NULL;
    // Each call needs the result of the one before, and the chain stops at the first failure.
    // Nothing is deleted then, but the import below still runs.
    if (UF_CALL(UF_SETUP_ask_setup(&setup)) == 0 && setup != NULL_TAG &&
        UF_CALL(UF_SETUP_ask_mct_root(setup, &root)) == 0 &&
        UF_CALL(UF_NCGROUP_ask_member_list(root, &n, &members)) == 0) {
      for (int i = 0; i < n; ++i) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        // A member whose name cannot be read is reported and kept, because it cannot be told apart
        // from NONE.
        if (UF_CALL(UF_OBJ_ask_name(members[i], name)) != 0) {
          show("import_lib_all_tool_c_02:");
          continue;
        }
        // NONE is the group NX itself keeps for operations without a tool, so it is left in place.
        if (strcmp(name, "NONE") != 0) UF_CALL(UF_OBJ_delete_object(members[i]));
      }
      if (members) UF_free(members);
    }
  }
  int listed = 0;
  char title[FRAME_TEXT_BUFSIZE];
  for (const tool_libref_rec *r : table_order(s_run.tools, MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_5)))) {
    tag_t tool = NULL_TAG;
    // A tool already in the part is left as it is and its name goes to the listing window. The
    // test runs just before each creation, so a library row repeating an earlier row's name is
    // listed too.
    if (find_part_tool_by_name(r->tool_name, &tool)) {
      // The heading is written once, ahead of the first name; if its text cannot be read, the
      // names are still listed.
      if (!listed && text_of("import_lib_all_tool_c_03:", title)) {
        std::string head = std::string("\n") + title;
        MY_write_listing_window(head.c_str());
      }
      listed = 1;
      std::string line = std::string("\n  ") + r->tool_name + " ";
      MY_write_listing_window(line.c_str());
      continue;
    }
    cutter_catalog::with_tool_struct_data_create_too(r, &tool);
  }
  camutil_action_end(&action);
  UF_CALL(UF_UI_ONT_refresh());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int edit_oper_param_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int with_depth = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_38));
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("edit_oper_param_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  // One unsuitable node rejects the whole selection before anything is changed. The node array has
  // to be freed on this path as well.
  if (!only_operations_and_groups(nodes, count)) {
    show("edit_oper_param_c_01:");
    UF_free(nodes);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  tool_libref_rec rec;
  if (get_tool_param_from_dlg_ite(dialog_id, &rec)) {
    // No tool is given and the data flag is fixed at 1, unlike oper_change_tool_c, which passes a
    // tool and the value of TOGGLE_32.
    cut_data_job job = {&rec, with_depth, NULL_TAG, 1};
    camutil_action action;
    camutil_action_begin(&action);
    for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], cut_data_visit, &job);
    camutil_action_end(&action);
  }
  UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int oper_change_tool_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int with_data = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_32));
  int with_depth = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_38));
  tag_t *nodes = NULL;
  int count = 0;
  if (!picked_nodes("oper_change_tool_c_01:", &nodes, &count)) return UF_UI_CB_CONTINUE_DIALOG;
  if (!only_operations_and_groups(nodes, count)) {
    show("oper_change_tool_c_01:");
    UF_free(nodes);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  visible_mark();
  tool_libref_rec rec;
  if (get_tool_param_from_dlg_ite(dialog_id, &rec)) {
    camutil_action action;
    camutil_action_begin(&action);
    tag_t tool = NULL_TAG;
    // The tool is created only when the part has none of that name. An existing one is given to
    // the operations without its own dimensions being set from the dialog fields here.
    if (!find_part_tool_by_name(rec.tool_name, &tool) && !cutter_catalog::with_tool_struct_data_create_too(&rec, &tool)) {
      show("oper_change_tool_c_02:");
    } else {
      cut_data_job job = {&rec, with_depth, tool, with_data};
      for (int i = 0; i < count; ++i) camutil_walk_operations(nodes[i], change_tool_visit, &job);
    }
    // Reached after the message as well as after the walk, so every begun action is ended.
    camutil_action_end(&action);
    UF_CALL(UF_UI_ONT_refresh());
  }
  UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The library file in the configuration's text editor, waited for; the
   editor gets the path as its one argument, never through a shell. */
static int open_tool_libref_in_editor(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Mode 0 asks only whether the file exists; without the editor program the button does nothing.
  if (kx_access(EDITOR_PROGRAM, 0) == 0) {
    const char *args[1] = {TOOL_LIBREF_PATH};
    // The library is not reread here after editing; choosing an entry in OPTION_0 runs
    // read_chosen_tools again.
    kx_run_program_args(EDITOR_PROGRAM, args, 1, -1);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- dialog steps ---- */

static void manager_defaults(MY_dialog *) {
  // The two values set to 1 below match the fallbacks of TOGGLE_32 and TOGGLE_36 in kFields;
  // change them together.
  memset(&s_state, 0, sizeof s_state);
  s_state.change_tool_meanwhile_edit_param_data = 1;
  s_state.write_tool_to_lib_current_tail_data = 1;
}

// Prepares the dialog in a fixed order: library entries and selection, filter and click mode,
// holders, then the tools of the selected entry and their table. If either entry text is missing,
// it stops before the lists are set up.
static int TOOL_LIB_constructor_c(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (!text_of("TOOL_LIB_constructor_c_01:", s_run.part_entry) ||
      !text_of("TOOL_LIB_constructor_c_02:", s_run.unused_entry))
    return UF_UI_CB_CONTINUE_DIALOG;
  // One place more than there are libraries, for the displayed part's entry.
  const char *entries[TOOL_LIBREF_COUNT + 1];
  int n = camutil_library_entries(s_run.names, s_run.unused_entry, entries);
  // With six library entries the part gets index 6 and n becomes 7.
  entries[n++] = s_run.part_entry;
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entries, n);
  // A remembered index that the present list no longer reaches falls back to entry 0.
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0), s_state.tool_lib_no_data < n ? s_state.tool_lib_no_data : 0);
  s_run.have_entries = 1;
  // The diameter filter and the click mode start from 0 each time the dialog opens, whatever
  // values were stored.
  MY_dlg_set_real(UF_CALL_SOURCE, dialog_id, I(REAL_2), 0.0);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37), 0);
  // Must come before set_holder_entries, which walks this list.
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &s_run.holders, HOLDER_LIBREF_PATH);
  set_holder_entries(dialog_id, NULL);
  // Needs the selection made above, and must run before the table is filled from the tools it
  // reads.
  read_chosen_tools(dialog_id);
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// A change of library needs both steps, reading and filling; refresh_tool_table_cb leaves out the
// reading and serves the filter, sort and refresh items.
static int tool_lib_choice_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  read_chosen_tools(dialog_id);
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int refresh_tool_table_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_tool_table_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tool_list_click_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The opposite test stands in tool_list_double_click_cb, so for either setting exactly one of
  // the two actions fills the fields.
  if (!MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37))) set_dlg_tool_para(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tool_list_double_click_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_37))) set_dlg_tool_para(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Serves both apply and OK, so neither button ends the dialog; closing it does.
static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

// Only ends the dialog. The values are stored by the dialog runner, which save_when in run_command
// sets to save on close.
static int save_tool_lib_dialog_state(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_0), UF_STYLER_ACTIVATE_CB, tool_lib_choice_cb},
    {I(REAL_2), UF_STYLER_ACTIVATE_CB, refresh_tool_table_cb},
    {I(ACTION_3), UF_STYLER_ACTIVATE_CB, refresh_tool_table_cb},
    {I(TOGGLE_5), UF_STYLER_VALUE_CHANGED_CB, refresh_tool_table_cb},
    {I(LIST_0), UF_STYLER_ACTIVATE_CB, tool_list_click_cb},
    {I(LIST_0), UF_STYLER_DOUBLE_CLICK_CB, tool_list_double_click_cb},
    {I(ACTION_26), UF_STYLER_ACTIVATE_CB, create_new_tool_c},
    {I(ACTION_27), UF_STYLER_ACTIVATE_CB, edit_old_tool_c},
    {I(ACTION_28), UF_STYLER_ACTIVATE_CB, edit_oper_param_c},
    {I(ACTION_29), UF_STYLER_ACTIVATE_CB, oper_change_tool_c},
    {I(ACTION_31), UF_STYLER_ACTIVATE_CB, write_tool_to_lib_c},
    {I(ACTION_32), UF_STYLER_ACTIVATE_CB, import_lib_all_tool_c},
    {I(ACTION_37), UF_STYLER_ACTIVATE_CB, open_tool_libref_in_editor},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  // s_run is static, so list pointers or names left from an earlier run must be cleared before
  // anything is read into it.
  memset(&s_run, 0, sizeof s_run);
  if (!camutil_read_library_names(s_run.names)) return;
  MY_dialog dialog;
  // Callbacks and members not set below stay NULL or 0.
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CUTTER_CATALOG_MANAGER_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "Write err!";
  dialog.defaults = manager_defaults;
  dialog.open = TOOL_LIB_constructor_c;
  dialog.apply = keep_open;
  dialog.ok = keep_open;
  dialog.close = save_tool_lib_dialog_state;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  MY_dialog_run(&dialog);
  // Freed only after MY_dialog_run has returned, because the callbacks walk both lists while the
  // dialog is open.
  MY_free_tool_libref_list(&s_run.tools);
  free_holder_libref_list(&s_run.holders);
}

}  // namespace cutter_catalog

using namespace cutter_catalog;

// Every early return in run_command comes back here, so UF_terminate follows each successful
// UF_initialize. After a failed start only the status is shown and UF_terminate is not called.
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
