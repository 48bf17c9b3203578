// Test command: drives the interaction layer as a command of the suite does.
// It picks solid bodies, opens the dialog ui_fixture_dlg.dlg whose callbacks
// react to item changes and picks of faces, asks a question after OK, and
// writes what each step saw to the listing window, so that the transcript
// shows the order of events.
// Entry points: ufusr, ufusr_nagging (asks again after every Cancel, as a
// faulty command would), ufusr_ask_unload.
#include <stdio.h>
#include <string.h>

#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"

// Runs a selection of solids and then a modal dialog, and reports each step as a line written by
// say, which opens the listing window when it is closed. ufusr owns the sequence: it selects,
// drops the highlight, frees the array, then passes the callback table and the address of its
// client data to the dialog. The callbacks share no globals; they meet through the dialog items,
// which ask_int, ask_real and set_int read and write. The constructor must fill the items and
// install the face filter first, and on_ok decides whether the dialog may close.
static void say(const char *text) {
  logical open = FALSE;
  UF_UI_is_listing_window_open(&open);
  if (!open) UF_UI_open_listing_window();
  UF_UI_write_listing_window(text);
  UF_UI_write_listing_window("\n");
}

// The name buffer starts empty, so an object for which no name is written still gives a line with
// the label alone; snprintf cuts a long line to the buffer.
static void say_object(const char *what, tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  char line[128];
  UF_OBJ_ask_name(object, name);
  snprintf(line, sizeof line, "%s %s", what, name);
  say(line);
}

/* Dialog items -------------------------------------------------------- */

static int ask_int(int dialog_id, const char *item, int attr) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = attr;
  // The memset would leave 0 here, which is itself a valid entry index, so -1 is set explicitly.
  v.subitem_index = -1;
  // A failed ask gives -1, which is nonzero: a caller that tests for truth reads it as set.
  if (UF_STYLER_ask_value(dialog_id, &v) != 0) return -1;
  return v.value.integer;
}

// The status is not looked at; the zeroed struct means that a call which fills nothing in yields
// 0.0.
static double ask_real(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VALUE;
  UF_STYLER_ask_value(dialog_id, &v);
  return v.value.real;
}

// attr decides what the integer means: the constructor sets the chosen entry with UF_STYLER_VALUE,
// on_toggle enables or disables an item with UF_STYLER_SENSITIVITY.
static void set_int(int dialog_id, const char *item, int attr, int value) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = attr;
  v.subitem_index = -1;
  v.value.integer = value;
  UF_STYLER_set_value(dialog_id, &v);
}

// Refuses a face whose name is exactly FORBIDDEN, in capitals. An unnamed face leaves the buffer
// empty and is accepted.
static int face_filter(tag_t object, int type[3], void *user_data, UF_UI_selection_p_t select) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  (void)type;
  (void)user_data;
  (void)select;
  UF_OBJ_ask_name(object, name);
  return strcmp(name, "FORBIDDEN") == 0 ? UF_UI_SEL_REJECT : UF_UI_SEL_ACCEPT;
}

static int face_picked(int num_selected, tag_p_t selected, int num_deselected, tag_p_t deselected,
                       void *user_data, UF_UI_selection_p_t select) {
  (void)num_deselected;
  (void)deselected;
  (void)user_data;
  for (int i = 0; i < num_selected; ++i) say_object("cb: face picked", selected[i]);
  // Emptying the list after reporting makes the next pick arrive as a fresh selection instead of
  // adding to faces already written out.
  UF_UI_remove_all_from_sel_list(select, TRUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Callbacks ----------------------------------------------------------- */

static int on_construct(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  static const char *entries[] = {"空的", "紫铜", "石墨"};
  (void)data;
  // The constructor brackets its own work with UF_initialize and UF_terminate, so a new early
  // return must keep the pair together.
  UF_initialize();
  // client_data is the address of the int in ufusr, so it must not be null here; the 42 in the
  // line shows that the pointer came through unchanged.
  say(*(int *)client_data == 42 ? "cb: constructor (client data 42)" : "cb: constructor");
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = "OPTION_1";
  v.item_attr = UF_STYLER_SUBITEM_VALUES;
  // The count must match the entries array, as the call cannot see its length.
  v.count = 3;
  v.value.strings = (char **)entries;
  UF_STYLER_set_value(dialog_id, &v);
  // This follows the entries because the value is an index into them: 1 selects 紫铜.
  set_int(dialog_id, "OPTION_1", UF_STYLER_VALUE, 1);

  const char *rows[] = {"方案A", "方案B"};
  for (int i = 0; i < 2; ++i) {
    // Each call inserts one row, and clearing v first drops the count and strings left from
    // OPTION_1.
    memset(&v, 0, sizeof v);
    v.item_id = "LIST_6";
    v.item_attr = UF_STYLER_LIST_INSERT;
    v.subitem_index = -1;
    v.value.string = (char *)rows[i];
    UF_STYLER_set_value(dialog_id, &v);
  }

  memset(&v, 0, sizeof v);
  v.item_id = UF_STYLER_DIALOG_INDEX;
  v.item_attr = UF_STYLER_SELECTION;
  // If the dialog gives no selection handle, the mask and the procedures are skipped and the other
  // items still work.
  if (UF_STYLER_ask_value(dialog_id, &v) == 0) {
    UF_UI_mask_t faces = {UF_solid_type, 0, UF_UI_SEL_FEATURE_ANY_FACE};
    UF_UI_set_sel_mask(v.value.selection, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &faces);
    UF_UI_set_sel_procs(v.value.selection, face_filter, face_picked, NULL);
  }
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_destruct(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  char line[128];
  (void)client_data;
  (void)data;
  // The items are read back at closing time, so the line shows the last values in the dialog, not
  // those set at the start.
  snprintf(line, sizeof line, "cb: destructor REAL_2=%g OPTION_1=%d", ask_real(dialog_id, "REAL_2"),
           ask_int(dialog_id, "OPTION_1", UF_STYLER_VALUE));
  say(line);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The toggle value doubles as the sensitivity: 1 makes REAL_2 editable, 0 greys it out.
static int on_toggle(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  (void)client_data;
  say(data->value.integer ? "cb: TOGGLE_3 on" : "cb: TOGGLE_3 off");
  set_int(dialog_id, "REAL_2", UF_STYLER_SENSITIVITY, data->value.integer);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_offset(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  char line[64];
  (void)client_data;
  (void)data;
  snprintf(line, sizeof line, "cb: REAL_2 = %g", ask_real(dialog_id, "REAL_2"));
  say(line);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Turns the chosen index into its text by asking the dialog for the entry list; index 2 gives 石墨.
static int on_material(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  char line[128];
  UF_STYLER_item_value_type_t v;
  (void)client_data;
  memset(&v, 0, sizeof v);
  v.item_id = "OPTION_1";
  v.item_attr = UF_STYLER_SUBITEM_VALUES;
  UF_STYLER_ask_value(dialog_id, &v);
  // When the ask fills nothing in, count is still 0 from the memset, so no index passes and
  // strings is not touched.
  if (data->value.integer >= 0 && data->value.integer < v.count) {
    snprintf(line, sizeof line, "cb: 材料 %s", v.value.strings[data->value.integer]);
    say(line);
  }
  // Releases the strings that the ask returned, on both branches, so it must come after the line
  // that prints one of them.
  UF_STYLER_free_value(&v);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_buttons(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  double point[3] = {0, 0, 0};
  int mode[2] = {0, 0};
  char line[128];
  (void)client_data;
  (void)data;
  // The value tells which button was pressed: 0 shows the message, another value asks for a point.
  // Back or Cancel there writes and draws nothing.
  if (ask_int(dialog_id, "BLO_4", UF_STYLER_VALUE) == 0) {
    uc1601("按钮消息", 1);
  } else if (uc1616("请选择点", mode, 0, point) == UF_UI_POINT_GIVEN) {
    snprintf(line, sizeof line, "cb: point %g %g %g", point[0], point[1], point[2]);
    say(line);
    UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, point, NULL, UF_DISP_CIRCLE);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Returning CONTINUE keeps the dialog open so the offset can be corrected. With TOGGLE_3 on and
// REAL_2 at 0 it stays open; with the toggle off the offset is not checked and the dialog closes.
static int on_ok(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  (void)client_data;
  (void)data;
  say("cb: OK");
  if (ask_int(dialog_id, "TOGGLE_3", UF_STYLER_VALUE) && ask_real(dialog_id, "REAL_2") <= 0.0) {
    uc1601("偏置必须大于0!", 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  return UF_UI_CB_EXIT_DIALOG;
}

static int on_cancel(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id;
  (void)client_data;
  (void)data;
  say("cb: cancel");
  return UF_UI_CB_EXIT_DIALOG;
}

/* dialog item             reason                       callback */
static UF_STYLER_callback_info_t callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, on_construct},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, on_destruct},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, on_ok},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, on_cancel},
    {"TOGGLE_3", UF_STYLER_VALUE_CHANGED_CB, on_toggle},
    {"REAL_2", UF_STYLER_ACTIVATE_CB, on_offset},
    {"OPTION_1", UF_STYLER_ACTIVATE_CB, on_material},
    {"BLO_4", UF_STYLER_ACTIVATE_CB, on_buttons},
    {NULL, 0, NULL}};

/* Entry ------------------------------------------------------------- */

static const char *response_name(int response) {
  switch (response) {
    case UF_UI_DIALOG_OK: return "OK";
    case UF_UI_DIALOG_BACK: return "Back";
    case UF_UI_DIALOG_CANCEL: return "Cancel";
    default: return "?";
  }
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  UF_UI_mask_t solids = {UF_solid_type, 1, UF_UI_SEL_FEATURE_SOLID_BODY};
  UF_UI_selection_options_t options = {1, &solids, UF_UI_SEL_SCOPE_WORK_PART};
  int response = 0, count = 0, client = 42;
  tag_t *bodies = NULL;
  char line[128];
  (void)param;
  (void)param_len;
  *retcode = 0;
  UF_initialize();
  uc1601("请选择电极", 1);
  UF_UI_select_by_class("请选择实体", &options, &response, &count, &bodies);
  if (response != UF_UI_OK) {
    say("selection not confirmed");
    UF_terminate();
    return;
  }
  for (int i = 0; i < count; ++i) {
    say_object("picked", bodies[i]);
    // Selected objects come back highlighted, so the command itself has to turn that off, before
    // the array of tags is freed.
    UF_DISP_set_highlight(bodies[i], 0);
  }
  UF_free(bodies);

  // The 9 counts eight callbacks and the closing NULL row, so it must change with the table.
  // client may live on this stack because the call returns after the dialog has closed.
  int rc = UF_STYLER_create_dialog("ui_fixture_dlg.dlg", callbacks, 9, &client, &response);
  if (rc != 0) {
    char message[133];
    UF_get_fail_message(rc, message);
    UF_UI_set_status(message);
    UF_terminate();
    return;
  }
  snprintf(line, sizeof line, "dialog response %s", response_name(response));
  say(line);
  if (response == UF_UI_DIALOG_OK) {
    // The flags show the first and third buttons and hide the second, whose label can then be
    // NULL; 是 answers 1 and 否 answers 3.
    UF_UI_message_buttons_t buttons = {TRUE, FALSE, TRUE, "是", NULL, "否", 1, 2, 3};
    // The message lines are passed as char *, so the text sits in a writable array rather than a
    // literal.
    char text[] = "保存设置吗?";
    char *question[] = {text};
    UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, question, 1, FALSE, &buttons, &response);
    say(response == 1 ? "answer yes" : "answer not yes");
  }
  UF_terminate();
}

// The loop ends on the second item, "stop", alone. Back, Cancel and "again" all ask once more, so
// answers that never choose it keep the loop running.
KX_EXPORT void ufusr_nagging(char *param, int *retcode, int param_len) {
  char items[2][UF_UI_MENU_ITEM_BUFSIZE] = {"again", "stop"};
  (void)param;
  (void)param_len;
  *retcode = 0;
  while (uc1603("choose", 1, items, 2) != UF_UI_MENU_ITEM_1 + 1) {
  }
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
