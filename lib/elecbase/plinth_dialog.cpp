/* The electrode base dialog (sinker_plinth_setup_dlg_kx.dlg): proposes the
   base's size, position and height from the picked faces, keeps a live
   preview, checks undercuts and the electrode name, and on OK builds the
   final base, names it, files its layer into a category and records the CAM
   scheme on it. Everything set is remembered in
   D:\kx_conf\temp\sinker_plinth_setup.dat (400 bytes) and offered again. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "call_report.h"
#include "def_rows.h"
#include "elec_name_rules.h"
#include "kx_win.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cfi.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "elec_base_module.h"
#include "plinth_on_workframe_dlg_kx_items.h"
#include "call_report.h"

/* The dialog's texts, read by its constructor. */
static const char *const kDialogKeys[12] = {"base_dlg_01:", "base_dlg_02:", "base_dlg_03:", "base_dlg_04:",
                                            "base_dlg_05:", "base_dlg_06:", "base_dlg_07:", "base_dlg_08:",
                                            "base_dlg_09:", "base_dlg_10:", "base_dlg_11:", "base_dlg_12:"};
// Row n holds the text of key n+1, so the direct uses of s_dlg_texts[2] and s_dlg_texts[11] in OK
// are base_dlg_03 and base_dlg_12. They rely on the constructor having read the block first.
static char s_dlg_texts[12][WF_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {WF_BASE_CATALOGUE, kDialogKeys, 12, s_dlg_texts, 0};
/* The refusals and the question of OK, read when OK first needs one. */
static const char *const kOkKeys[6] = {"ok_cb_01:", "ok_cb_02:", "ok_cb_03:", "ok_cb_04:", "ok_cb_05:", "ok_cb_06:"};
// Rows as OK uses them: 0 a bad character in the name, 1 and 2 the words before and after the
// layer number in the same-name question, 3 a name too long for the object, 4 a save layer out of
// range, 5 a name too long for the record.
static char s_ok_texts[6][WF_TEXT_BUFSIZE];
static MY_lang_block s_ok_block = {WF_BASE_CATALOGUE, kOkKeys, 6, s_ok_texts, 0};

// Entry 0 of the scheme menu. Code that reads the menu takes index 0 as no scheme, so this entry
// has to stay first.
static const char *const kEmptyScheme = "空的";

int base_dialog_texts_read(void) { return MY_lang_block_read(&s_dialog_block); }

// Numbers count from 1 like the keys: 12 gives index 11, the text of base_dlg_12.
const char *base_dialog_text(int number) { return MY_lang_block_text(&s_dialog_block, number - 1); }

// The index has no effect on the reading: the whole block is read, so one success makes all six
// rows usable. It only shows at the call which text is about to be used. On 0 the callers must not
// touch s_ok_texts.
static int ok_text(int index) {
  (void)index;
  return MY_lang_block_read(&s_ok_block);
}

static void copy_name(char *out, size_t size, const char *name) { wf_copy_text(out, size, name); }

// Leaves out as an empty string when the host call fails or gives no string, so callers need no
// result code. The size must be at least 1, because the terminator is written before anything is
// asked.
static void ask_string(int dialog_id, const char *item, char *out, size_t size) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = item;
  data.item_attr = UF_STYLER_VALUE;
  out[0] = '\0';
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return;
  if (data.value.string != NULL) copy_name(out, size, data.value.string);
  // The string belongs to the asked value, so it is copied out before this frees it.
  UF_STYLER_free_value(&data);
}

/* ---- names ---- */

int next_elec_name(const char *name, char *proposal, size_t size) {
  // Returns 1 only when a new name was made. The too-many-digits case is the one that shows a
  // message; other results return 0 silently, and the caller must then supply a name itself.
  int result = next_elec_name_proposal(name, proposal, size);
  if (result == NEXT_NAME_TOO_MANY_DIGITS) uc1601("电极名称后缀最多只能是6个0位, 即7位数!", 1);
  return result == NEXT_NAME_MADE;
}

// Fills the name item from the remembered name. The old name stays when the state asks for
// counting up only on a new layer and the work layer is still the remembered one; otherwise the
// next name is shown. With work layer 10 remembered, opening on 10 repeats the name and opening on
// 11 advances it. No remembered name gives an empty item.
static void propose_elec_name(const elec_base_module *m, int dialog_id) {
  char shown[WF_RUN_NAME_BUFSIZE] = "";
  if (m->state.elec_name[0] != '\0') {
    char proposal[WF_RUN_NAME_BUFSIZE];
    // When no next name can be made the old one stands in, so proposal is filled whichever branch
    // below is taken.
    if (!next_elec_name(m->state.elec_name, proposal, sizeof proposal))
      copy_name(proposal, sizeof proposal, m->state.elec_name);
    int layer = 0;
    UF_CALL(UF_LAYER_ask_work_layer(&layer));
    if (m->state.work_layer_not_same_elec_name_add_1 && layer == m->state.work_layer)
      copy_name(shown, sizeof shown, m->state.elec_name);
    else
      copy_name(shown, sizeof shown, proposal);
  }
  wf_set_string(dialog_id, BASE_ITEM(STR_0), shown);
}

int on_part_name_action(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  // Puts the displayed part's short name into the item alone. The state and run values get it when
  // OK reads the item.
  char name[FRAME_PATH_BUFSIZE];
  MY_ask_display_part_short_name(name);
  wf_set_string(dialog_id, BASE_ITEM(STR_0), name);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- CAM schemes ---- */

int list_cam_list_templates(cam_scheme_node **head) {
  // Walks the template folder and inserts the scheme name found in each readable file into the
  // caller's list. Returns 0 only when the folder cannot be opened; an empty folder still returns
  // 1 with the list unchanged.
  if (uc4508(WF_CAM_LIST_FOLDER, 10240, 2, "*.template") != 0) return 0;
  int files = 0;
  // The cap is tested before the next entry is fetched, which bounds the scan however full the
  // folder is.
  while (files < WF_CAM_SCAN_MAX_FILES && uc4518() == 0) {
    char path[MAX_FSPEC_SIZE + 1];
    if (UF_CALL(uc4519(path)) != 0 || strstr(path, ".template") == NULL) continue;
    // Counted before the open, so a template that cannot be opened still uses up one place of the
    // cap.
    ++files;
    FILE *file = kx_fopen(path, "r");
    if (file == NULL) continue;
    char name[WF_CAM_NAME_BUFSIZE];
    cam_scheme_name(file, name);
    fclose(file);
    if (!insert_cam_scheme(head, name)) {
      uc1601("无法分配内存, 可能是内存不够的原因!", 1);
      // Leaves the loop instead of returning, so that uc4548 still closes the folder listing. The
      // names inserted so far are kept and the result is still 1.
      break;
    }
  }
  uc4548();
  return 1;
}

void fill_cam_template_option_menu(elec_base_module *m, int dialog_id, int wanted) {
  // The folder is scanned while the list is empty, so switching the toggle off and on again reuses
  // the names already read. If no scheme was found the list stays NULL and the next call scans
  // again.
  if (m->schemes == NULL) {
    list_cam_list_templates(&m->schemes);
    char *entries[WF_CAM_MENU_MAX];
    int count = 0;
    entries[count++] = (char *)kEmptyScheme;
    // The empty entry already took one place, so at most WF_CAM_MENU_MAX - 1 schemes are shown.
    // The entries point into the list nodes, not at copies, so the nodes must outlive the call
    // that sets the menu; the destructor frees them.
    for (cam_scheme_node *n = m->schemes; n != NULL && count < WF_CAM_MENU_MAX; n = n->next)
      entries[count++] = n->name;
    UF_STYLER_item_value_type_t data;
    memset(&data, 0, sizeof data);
    data.item_id = BASE_ITEM(OPTION_21);
    data.item_attr = UF_STYLER_SUBITEM_VALUES;
    data.count = count;
    data.value.strings = entries;
    UF_CALL(UF_STYLER_set_value(dialog_id, &data));
  }
  // The entry count is asked back from the dialog because the menu may have been filled by an
  // earlier call, when the block above is skipped.
  UF_STYLER_item_value_type_t ask;
  memset(&ask, 0, sizeof ask);
  ask.item_id = BASE_ITEM(OPTION_21);
  ask.item_attr = UF_STYLER_SUBITEM_VALUES;
  int entries = 0;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &ask)) == 0) {
    entries = ask.count;
    UF_STYLER_free_value(&ask);
  }
  // A remembered index can point past the end when templates have since been removed. With 4
  // entries, 0 to 3 are selected, while 7 or -1 leaves the menu's selection as it is.
  if (wanted >= 0 && wanted < entries) wf_set_int(dialog_id, BASE_ITEM(OPTION_21), wanted);
}

int on_cam_template_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  // A menu_index of -1 means no selection has been carried over yet, so the remembered one is
  // taken. This must come before the fill, which would otherwise be given -1 and select nothing.
  if (m->menu_index == -1) m->menu_index = m->state.list_cam_template_item;
  // Switching on restores the saved selection; switching off saves the current one for the next
  // time.
  if (wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_22))) fill_cam_template_option_menu(m, dialog_id, m->menu_index);
  else m->menu_index = wf_ask_int(dialog_id, BASE_ITEM(OPTION_21));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The chosen scheme's name, or empty for none. */
static void chosen_cam_scheme(int dialog_id, char *out, size_t size) {
  // Empty is the answer for index 0, for a failed ask and for an index beyond the list, so out is
  // set before any of these returns.
  out[0] = '\0';
  int index = wf_ask_int(dialog_id, BASE_ITEM(OPTION_21));
  if (index <= 0) return;
  UF_STYLER_item_value_type_t ask;
  memset(&ask, 0, sizeof ask);
  ask.item_id = BASE_ITEM(OPTION_21);
  ask.item_attr = UF_STYLER_SUBITEM_VALUES;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &ask)) != 0) return;
  if (index < ask.count && ask.value.strings != NULL) copy_name(out, size, ask.value.strings[index]);
  UF_STYLER_free_value(&ask);
}

/* ---- sensitivity callbacks ---- */

static int sensitive_as(int dialog_id, const char *toggle, const char *const *items, int count) {
  // The toggle's current value decides the sensitivity of all the listed items. The constant
  // result lets a callback with nothing further to do return this call directly.
  int on = wf_ask_int(dialog_id, toggle);
  for (int i = 0; i < count; ++i) wf_set_sensitive(dialog_id, items[i], on);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int on_elec_save_layer_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(INT_18), BASE_ITEM(TOGGLE_20), BASE_ITEM(TOGGLE_21)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_17), items, 3);
}

int on_diag_line_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  static const char *const items[] = {BASE_ITEM(CTOL_30)};
  const elec_base_module *m = elec_base_of(dialog);
  // The work-frame dialog has this toggle under another identifier, while the dependent item
  // CTOL_30 is shared. Asking the wrong toggle would set the sensitivity from an unrelated item.
  sensitive_as(dialog_id, m->params->on_work_frame ? PLINTH_ON_WORKFRAME_TOGGLE_29 : BASE_ITEM(TOGGLE_27), items, 1);
  return update_base_preview(dialog_id, dialog, cb);
}

static int on_big_radius_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  static const char *const items[] = {BASE_ITEM(TOGGLE_25), BASE_ITEM(REAL_20)};
  sensitive_as(dialog_id, BASE_ITEM(TOGGLE_24), items, 2);
  return update_base_preview(dialog_id, dialog, cb);
}

int on_base_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(CTOL_40), BASE_ITEM(TOGGLE_53)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_44), items, 2);
}

int on_edm_face_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(CTOL_44)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_46), items, 1);
}

static int on_base_interference_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(REAL_66), BASE_ITEM(REAL_67)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_48), items, 2);
}

int on_side_kz_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(TOGGLE_45)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_42), items, 1);
}

int on_top_kz_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  (void)cb;
  static const char *const items[] = {BASE_ITEM(TOGGLE_47)};
  return sensitive_as(dialog_id, BASE_ITEM(TOGGLE_43), items, 1);
}

static int on_two_angle_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  static const char *const items[] = {BASE_ITEM(REAL_27), BASE_ITEM(REAL_29), BASE_ITEM(REAL_30), BASE_ITEM(TOGGLE_32)};
  // The constructor starts these four items insensitive, so this callback is what opens them for
  // input. The preview follows, because the toggle also changes the base that is drawn.
  sensitive_as(dialog_id, BASE_ITEM(TOGGLE_26), items, 4);
  return update_base_preview(dialog_id, dialog, cb);
}

int on_base_level_or_height_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  // The label is brought up to date before the preview is rebuilt; the offset callback below keeps
  // the same order with the size labels.
  update_base_height_label(elec_base_of(dialog), dialog_id);
  return update_base_preview(dialog_id, dialog, cb);
}

int on_base_offset_change(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  update_base_size_labels(elec_base_of(dialog), dialog_id);
  return update_base_preview(dialog_id, dialog, cb);
}

/* ---- constructor ---- */

/* The remembered record, or the defaults with the configured height, side
   allowance and colour; 0 when the side allowance cannot be read. Numbers
   from config.def outside their range give the reader's message and the
   built-in value. */
static int load_plinth_state(elec_base_module *m) {
  // A readable state file wins outright: config.def is consulted only when there is no usable
  // record, so later changes to its defaults do not reach a user who has one.
  if (MY_dlg_record_read_file(m->params->state_file, &m->record)) return 1;
  double height = PLINTH_DEFAULT_HEIGHT, allowance = 1.0;
  int colour = PLINTH_DEFAULT_BASE_COLOR;
  // A missing height or colour is tolerated: the result is passed on as a flag to
  // plinth_state_defaults. The side allowance below is different, and failing to read it stops the
  // whole set-up.
  int have_height = MY_read_config_value_in("base_default_high_value:", &height, WF_CONFIG_FILE, 0.0, 1000.0,
                                            PLINTH_DEFAULT_HEIGHT);
  // Negative allowances are in range, down to -1000.
  if (!MY_read_config_value_in("base_x_and_y_wide_offset:", &allowance, WF_CONFIG_FILE, -1000.0, 1000.0, 1.0))
    return 0;
  int have_colour = MY_read_config_int_in("create_base_color:", &colour, WF_CONFIG_FILE, 1, 216,
                                          PLINTH_DEFAULT_BASE_COLOR);
  plinth_state_defaults(&m->state, have_height, height, allowance, have_colour, colour);
  /* The work-frame base colours the body, not face by face, unless asked. */
  if (m->params->on_work_frame) m->state.base_with_face_shading = 0;
  return 1;
}

/* The record into the dialog through its table, then the items the record
   does not hold (size, two-angle values) and the sensitivities. */
static void set_items_from_state(elec_base_module *m, int dialog_id, double length, double width) {
  const plinth_dialog_state *s = &m->state;
  // The table goes first; the size, which depends on the picked faces and not on the last run, is
  // then written on top.
  MY_dlg_record_to_dialog(dialog_id, &m->record);
  wf_set_real(dialog_id, BASE_ITEM(REAL_3), length);
  wf_set_real(dialog_id, BASE_ITEM(REAL_4), width);
  wf_set_sensitive(dialog_id, BASE_ITEM(CTOL_30), s->create_dj_line);
  wf_set_sensitive(dialog_id, BASE_ITEM(REAL_37), s->round_size_to_grid);
  wf_set_sensitive(dialog_id, BASE_ITEM(REAL_14), s->add_extrude);
  // Everything below addresses items the work-frame dialog does not have, so common items must be
  // set above this line.
  if (m->params->on_work_frame) return;   /* no two-angle or big-radius items */
  // The two-angle values start afresh at each opening: 45.0 and the proposed length and width.
  wf_set_real(dialog_id, BASE_ITEM(REAL_27), 45.0);
  wf_set_real(dialog_id, BASE_ITEM(REAL_29), length);
  wf_set_real(dialog_id, BASE_ITEM(REAL_30), width);
  static const char *const two_angle_items[] = {BASE_ITEM(REAL_27), BASE_ITEM(REAL_29), BASE_ITEM(REAL_30),
                                                BASE_ITEM(TOGGLE_32)};
  // All four begin insensitive, whatever was used last time, until on_two_angle_toggle changes
  // them.
  for (int i = 0; i < 4; ++i) wf_set_sensitive(dialog_id, two_angle_items[i], 0);
  wf_set_sensitive(dialog_id, BASE_ITEM(TOGGLE_25), s->base_add_big_radius);
  wf_set_sensitive(dialog_id, BASE_ITEM(REAL_20), s->base_add_big_radius);
}

// The order matters: bind the record to its table, load the state, seed the run values, work out
// the starting size, then fill the items, and only then set labels, sensitivities and the preview,
// which work from the filled dialog. An early return leaves the dialog open with its items
// unfilled.
int elec_base_dlg_constructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  elec_base_module *m = elec_base_of(dialog);
  // Taken before any host call of this dialog, so that the destructor can tell by comparison
  // whether one has failed since.
  m->failures_at_open = MY_reported_call_failures();
  /* Until set_items_from_state has run, the dialog holds nothing worth
     remembering: a stop before it leaves the state file alone. */
  if (m->params->state_record != NULL) m->params->state_record(&m->state, &m->record);
  else plinth_state_record(&m->state, &m->record);
  if (!MY_lang_block_read(&s_dialog_block) || !load_plinth_state(m)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  // Kept apart because OK overwrites the name in the state; cancel needs the one the dialog opened
  // with.
  copy_name(m->remembered_name, sizeof m->remembered_name, m->state.elec_name);
  // Seeding has to precede the work-frame override on the next line, which it would otherwise
  // undo.
  plinth_run_values_seed(&m->run, &m->state);
  if (m->params->on_work_frame) m->run.use_wcs_coords = 0;   /* the picks are WCS coordinates already */
  m->side_allowance = m->state.single_add_number;
  m->side_allowance_y = m->state.single_add_number_y;
  double length = 0, width = 0;
  if (!plinth_start_size(m, dialog_id, &length, &width)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  propose_elec_name(m, dialog_id);
  set_items_from_state(m, dialog_id, length, width);
  if (m->state.set_list_cam_template) fill_cam_template_option_menu(m, dialog_id, m->state.list_cam_template_item);
  // Note which position settings the items are computed under. OK compares against these two to
  // see whether the position must be worked out again.
  m->position_wcs = m->run.use_wcs_coords;
  m->position_exact = m->run.exact_centre;
  update_base_size_labels(m, dialog_id);
  // The result is ignored here, so an undercut found at opening does not keep the dialog from
  // being used. At OK the same check, called with 1, can hold the base back.
  if (m->state.dk_face_warning) check_dk_fac(m, m->state.dk_face_tol, 0);
  UF_UI_set_prompt("设置电极基准台的大小, 位置和选项, 按确定建立基准台");
  // Running the toggle callbacks once by hand gives their dependent items the right sensitivity,
  // since the loaded values were not clicked by the user.
  if (!m->params->on_work_frame) {
    on_side_kz_toggle(dialog_id, dialog, cb);
    on_top_kz_toggle(dialog_id, dialog, cb);
    on_base_interference_toggle(dialog_id, dialog, cb);
  }
  on_elec_save_layer_toggle(dialog_id, dialog, cb);
  on_base_colour_toggle(dialog_id, dialog, cb);
  on_edm_face_colour_toggle(dialog_id, dialog, cb);
  update_base_height_label(m, dialog_id);
  if (m->state.add_extrude) on_add_extrude_toggle(dialog_id, dialog, cb);
  else update_base_preview(dialog_id, dialog, cb);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- OK ---- */

/* The same-name question for each solid body of that name on another layer.
   1 goes on, 0 refused (no), -1 the question's texts are missing. */
int same_name_bodies_accepted(const char *name) {
  // Asks about one body at a time, and the first answer other than yes ends the search. Bodies on
  // the work layer raise no question, nor do objects of that name that are not solid bodies.
  int work_layer = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work_layer));
  // NULL_TAG starts the cycle at the first object of the name; each call then continues from the
  // tag it last returned, so object must not be changed inside the loop.
  tag_t object = NULL_TAG;
  while (UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    UF_OBJ_disp_props_t props;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype)
      continue;
    if (UF_CALL(UF_OBJ_ask_display_properties(object, &props)) != 0 || props.layer == work_layer) continue;
    if (!ok_text(1) || !ok_text(2)) return -1;
    char question[2 * WF_TEXT_BUFSIZE + 16];
    // For a body on layer 12 this gives the first text, 12 and the second text, separated by
    // blanks. The 16 spare bytes cover the two blanks, the number and the terminator.
    snprintf(question, sizeof question, "%s %d %s", s_ok_texts[1], props.layer, s_ok_texts[2]);
    char *lines[1] = {question};
    UF_UI_message_buttons_t buttons;
    // Clearing the structure leaves the second button switched off, so just yes and no are
    // offered.
    memset(&buttons, 0, sizeof buttons);
    buttons.button1 = TRUE;
    buttons.label1 = "yes";
    buttons.response1 = 1;
    buttons.button3 = TRUE;
    buttons.label3 = "no";
    buttons.response3 = 3;
    int response = 0;
    UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, FALSE, &buttons, &response);
    // Response starts at 0, so a message that could not be shown counts as no, like the no
    // button's 3.
    if (response != 1) return 0;
  }
  return 1;
}

/* Files the layer into the category named after the size (and the name). */
static void file_layer_category(const elec_base_module *m, int dialog_id) {
  char category[WF_RUN_NAME_BUFSIZE + 80];
  double length = wf_ask_real(dialog_id, BASE_ITEM(REAL_3)), width = wf_ask_real(dialog_id, BASE_ITEM(REAL_4));
  // A result of 0 means there is no category to file into, and the layer is left alone.
  if (!layer_category_name(length, width, m->state.size_layer_category, m->state.name_layer_category, m->run.elec_name,
                           category, sizeof category))
    return;
  // A valid save layer takes precedence over the work layer: with the option on and layer 20 set,
  // 20 is filed even if the work layer is 5. If the work layer cannot be asked, the 0 set here
  // makes add_layer_to_category return without filing.
  int layer = 0;
  if (m->state.use_elec_save_layer && m->state.elec_save_layer >= 1 && m->state.elec_save_layer <= 255)
    layer = m->state.elec_save_layer;
  else
    UF_CALL(UF_LAYER_ask_work_layer(&layer));
  add_layer_to_category(category, layer);
}

void add_layer_to_category(const char *name, int layer) {
  // The mask is indexed from 0, so layer 256 is element 255; this range check is what keeps the
  // index inside it.
  if (layer < 1 || layer > 256) return;   // no layer known (its ask failed, listed)
  char category[WF_RUN_NAME_BUFSIZE + 80];
  wf_copy_text(category, sizeof category, name);
  /* The host keeps 30 bytes of a category name; a longer one is cut so that
     the same name finds the same category next time. */
  category[UF_LAYER_MAX_CATEGORY_NAME] = '\0';
  tag_t existing = NULL_TAG;
  UF_LAYER_category_info_t info;
  // A category that does not exist yet is an ordinary answer, so the lookup is not wrapped in
  // UF_CALL while the calls that should succeed are.
  if (UF_LAYER_ask_category_tag(category, &existing) == 0 && existing != NULL_TAG &&
      UF_CALL(UF_LAYER_ask_category_info(existing, &info)) == 0) {
    // The flag is added to the mask just read, so the layers already in the category stay there.
    // Passing a fresh mask would drop them.
    info.layer_mask[layer - 1] = TRUE;
    UF_CALL(UF_LAYER_edit_category_layer(existing, info.layer_mask));
    return;
  }
  // A new category starts from a cleared structure, so its mask holds this one layer and no
  // leftovers from the query above.
  memset(&info, 0, sizeof info);
  copy_name(info.name, sizeof info.name, category);
  info.layer_mask[layer - 1] = TRUE;
  tag_t created = NULL_TAG;
  UF_CALL(UF_LAYER_create_category(&info, &created));
}

// Shows the reason and keeps the dialog open, so the user can correct the value and press OK
// again.
static int refuse(const char *text) {
  uc1601(text, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Ends the dialog with run.ok_done still unset, which marks the run as not completed. It is used
// where going on is impossible, not for input the user can correct.
static int close_without_ok(void) { return UF_UI_CB_EXIT_DIALOG; }

int elec_base_ok_cb(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  plinth_dialog_state *s = &m->state;
  /* Every stored item into the record at once, through its table. */
  if (!MY_dlg_record_from_dialog(dialog_id, &m->record)) return close_without_ok();
  char name[WF_RUN_NAME_BUFSIZE];
  // The name is read separately into a wider buffer than the record's field, so its full length
  // can be checked before it is stored.
  ask_string(dialog_id, BASE_ITEM(STR_0), name, sizeof name);
  /* A name the remembered record cannot hold whole is refused: cutting it
     would store another name than the one the base gets. */
  if (strlen(name) >= sizeof s->elec_name) {
    if (!ok_text(5)) return close_without_ok();
    char message[WF_TEXT_BUFSIZE + 16];
    snprintf(message, sizeof message, "%s %d", s_ok_texts[5], (int)sizeof s->elec_name - 1);
    return refuse(message);
  }
  copy_name(s->elec_name, sizeof s->elec_name, name);
  copy_name(m->run.elec_name, sizeof m->run.elec_name, name);
  // Remembered for the next opening, where propose_elec_name compares it with the work layer of
  // that moment.
  UF_CALL(UF_LAYER_ask_work_layer(&s->work_layer));
  // An empty name is allowed: it skips the rules and the same-name question here, and the naming
  // of the base further down.
  if (name[0] != '\0') {
    int rule = check_elec_name(name, s->check_elec_name);
    if (rule == NAME_NO_TRAILING_DIGIT) return refuse(s_dlg_texts[2]);
    if (rule == NAME_HAS_SPACE) return refuse(s_dlg_texts[11]);
    if (rule == NAME_BAD_CHARACTER) {
      if (!ok_text(0)) return close_without_ok();
      return refuse(s_ok_texts[0]);
    }
    // Three outcomes: a negative value closes the dialog because the question could not be put, 0
    // leaves it open for another name, and 1 goes on.
    int accepted = same_name_bodies_accepted(name);
    if (accepted < 0) return close_without_ok();
    if (accepted == 0) {
          return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  if (!plinth_value_checks(m, dialog_id, 1)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  // The run values were seeded when the dialog opened, so options changed since then have to be
  // carried over before create_bas is called with the module.
  m->run.chamfer_corner = s->chamfer_corner;
  m->run.unite_mode = s->unite_mode;
  // On the work frame the constructor's 0 has to survive, so the state's value is not copied
  // there.
  if (!m->params->on_work_frame) m->run.use_wcs_coords = s->use_wcs_coords;
  m->run.translucent_face = s->translucent_face;
  m->run.size_layer_category = s->size_layer_category;
  m->run.name_layer_category = s->name_layer_category;
  m->run.exact_centre = s->exact_centre;
  m->run.run_spark_gap = s->run_spark_gap;
  m->run.base_translucency = s->base_translucency;
  // If either setting differs from the one the shown position was computed under, it is recomputed
  // first. Opened with use_wcs_coords 0 and now at 1, for example, the labels are updated and the
  // new setting is noted.
  if (m->run.use_wcs_coords != m->position_wcs || m->run.exact_centre != m->position_exact) {
    update_base_size_labels(m, dialog_id);
    m->position_wcs = m->run.use_wcs_coords;
    m->position_exact = m->run.exact_centre;
  }
  // Must stay after the update above, otherwise the base would be built at the position for the
  // old settings.
  double x = wf_ask_real(dialog_id, BASE_ITEM(REAL_0)), y = wf_ask_real(dialog_id, BASE_ITEM(REAL_1));
  double z = wf_ask_real(dialog_id, BASE_ITEM(REAL_2));
  m->run.elec_side_kz = s->elec_side_kz;
  m->run.elec_top_kz = s->elec_top_kz;
  m->run.side_kz_disp_dlg = s->side_kz_disp_dlg;
  m->run.top_kz_disp_dlg = s->top_kz_disp_dlg;
  m->run.base_color = s->base_color;
  m->run.set_next_layer_work_layer = s->set_next_layer_work_layer;
  m->run.auto_merge_only_sel_face_solid = s->auto_merge_only_sel_face_solid;
  m->run.use_elec_save_layer = s->use_elec_save_layer;
  m->run.elec_save_layer = s->elec_save_layer;
  // The range counts only while the option is on: 1 and 255 pass, 0 and 256 are refused. With the
  // option off a stale number does no harm, as the work layer is filed instead.
  if (s->use_elec_save_layer && (s->elec_save_layer < 1 || s->elec_save_layer > 255)) {
    if (!ok_text(4)) return close_without_ok();
    return refuse(s_ok_texts[4]);
  }
  m->run.elec_save_layer_off = s->elec_save_layer_off;
  // The last check that can send the user back to the dialog; after it the base is built, and
  // later failures close the dialog instead.
  if (s->dk_face_warning && !check_dk_fac(m, s->dk_face_tol, 1)) {
      return UF_UI_CB_CONTINUE_DIALOG;
  }
  double length = wf_ask_real(dialog_id, BASE_ITEM(REAL_3)), width = wf_ask_real(dialog_id, BASE_ITEM(REAL_4));
  if (!create_bas(m, dialog_id, x, y, z, length, width)) return close_without_ok();
  // Runs after create_bas has succeeded and before naming.
  create_append_offse(m);
  if (name[0] != '\0') {
    // A name within the record's limit can still exceed the object name limit. The base is then
    // kept without the name, the user is told, and the remaining steps still run.
    if (strlen(name) <= WF_OBJ_NAME_MAX) {
      UF_CALL(UF_OBJ_set_name(m->run.base_tag, name));
      remove_elec_body_parms(m->run.base_tag, name);
    } else {
      if (!ok_text(3)) return close_without_ok();
      uc1601(s_ok_texts[3], 1);
    }
  }
  file_layer_category(m, dialog_id);
  char scheme[WF_CAM_NAME_BUFSIZE];
  int marked = 0;
  // Both conditions are needed: the toggle on and an entry other than the empty one at index 0.
  if (wf_ask_int(dialog_id, BASE_ITEM(TOGGLE_22)) && wf_ask_int(dialog_id, BASE_ITEM(OPTION_21)) != 0) {
    chosen_cam_scheme(dialog_id, scheme, sizeof scheme);
    marked = set_obj_string_att(m->run.base_tag, "ELEC_DEFA_LIST_CAM_TEMPLATE", scheme);
  } else {
    // With no scheme wanted the attribute is removed, so the base cannot carry one left from
    // elsewhere. Failing to remove it is treated like failing to set it.
    marked = delete_obj_string_att(m->run.base_tag, "ELEC_DEFA_LIST_CAM_TEMPLATE");
  }
  /* Without its programming scheme (reported) the electrode would be
     programmed by another: the step takes the base back. */
  if (!marked) return base_markers_refused(), close_without_ok();
  // Set last, once nothing can fail any more, because the destructor moves the save layer on only
  // when this is 1.
  m->run.ok_done = 1;
  return UF_UI_CB_EXIT_DIALOG;
}

/* ---- back, cancel, destructor ---- */

static void delete_preview_objects(elec_base_module *m) {
  // A NULL_TAG means there is nothing to delete. The deletes are called directly, so a failure
  // here is not reported through UF_CALL.
  if (m->run.base_tag != NULL_TAG) UF_OBJ_delete_object(m->run.base_tag);
  if (m->run.line_tag != NULL_TAG) UF_OBJ_delete_object(m->run.line_tag);
  if (m->run.static_two_angle_base_body != NULL_TAG) UF_OBJ_delete_object(m->run.static_two_angle_base_body);
}

int on_base_dlg_back(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  // Back removes the drawn objects like cancel, but leaves the typed name in the item.
  delete_preview_objects(m);
  return UF_UI_CB_EXIT_DIALOG;
}

int on_base_dlg_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  delete_preview_objects(m);
  // The destructor still reads the dialog into the record after a cancel, so the name from the
  // opening is put back into the item first.
  wf_set_string(dialog_id, BASE_ITEM(STR_0), m->remembered_name);
  return UF_UI_CB_EXIT_DIALOG;
}

int elec_base_dlg_destructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  elec_base_module *m = elec_base_of(dialog);
  /* Nothing is read or written when the constructor never filled the items,
     nor after a host call failed while the dialog was open (listed): the
     values it shows then, such as a work layer that could not be asked, are
     not what the user set. */
  if (MY_reported_call_failures() == m->failures_at_open && MY_dlg_record_from_dialog(dialog_id, &m->record)) {
    // After a completed run the save layer moves on by one for the next electrode: 20 is stored as
    // 21, 254 as 255, and 255 stays. It has to follow the read of the dialog above, which would
    // overwrite it, and precede the write below.
    if (m->state.use_elec_save_layer && m->state.elec_save_layer_auto_add_1 && m->run.ok_done &&
        m->state.elec_save_layer < 255)
      m->state.elec_save_layer += 1;
    MY_dlg_record_write_file(m->params->state_file, &m->record, WF_STATE_WRITE_FAILED);
  }
  // Released on both paths, after the write that still needs the record. The scheme list goes here
  // too, when the menu no longer has to be filled from it.
  MY_dlg_record_forget(&m->record);
  free_cam_schemes(&m->schemes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
const MY_dialog_item g_plinth_items[] = {
    {BASE_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_part_name_action},
    {BASE_ITEM(REAL_0), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {BASE_ITEM(REAL_1), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {BASE_ITEM(REAL_2), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {BASE_ITEM(REAL_6), UF_STYLER_ACTIVATE_CB, on_base_offset_change},
    {BASE_ITEM(REAL_9), UF_STYLER_ACTIVATE_CB, on_base_offset_change},
    {BASE_ITEM(REAL_3), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(REAL_4), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(REAL_5), UF_STYLER_ACTIVATE_CB, on_base_level_or_height_change},
    {BASE_ITEM(TOGGLE_16), UF_STYLER_VALUE_CHANGED_CB, on_add_extrude_toggle},
    {BASE_ITEM(REAL_14), UF_STYLER_ACTIVATE_CB, on_add_extrude_toggle},
    {BASE_ITEM(REAL_7), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(REAL_8), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(RADIO_9), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_17), UF_STYLER_VALUE_CHANGED_CB, on_elec_save_layer_toggle},
    {BASE_ITEM(TOGGLE_15), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_18), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_27), UF_STYLER_VALUE_CHANGED_CB, on_diag_line_toggle},
    {BASE_ITEM(ACTION_17), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(SCALE_INT_13), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(REAL_31), UF_STYLER_ACTIVATE_CB, on_side_allowance_entered},
    {BASE_ITEM(TOGGLE_24), UF_STYLER_VALUE_CHANGED_CB, on_big_radius_toggle},
    {BASE_ITEM(REAL_20), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_25), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_36), UF_STYLER_VALUE_CHANGED_CB, on_base_size_grid_toggle},
    {BASE_ITEM(REAL_37), UF_STYLER_ACTIVATE_CB, on_base_size_grid_toggle},
    {BASE_ITEM(TOGGLE_44), UF_STYLER_VALUE_CHANGED_CB, on_base_colour_toggle},
    {BASE_ITEM(TOGGLE_46), UF_STYLER_VALUE_CHANGED_CB, on_edm_face_colour_toggle},
    {BASE_ITEM(TOGGLE_12), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_48), UF_STYLER_VALUE_CHANGED_CB, on_base_interference_toggle},
    {BASE_ITEM(ACTION_32), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_22), UF_STYLER_VALUE_CHANGED_CB, on_cam_template_toggle},
    {BASE_ITEM(TOGGLE_42), UF_STYLER_VALUE_CHANGED_CB, on_side_kz_toggle},
    {BASE_ITEM(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, on_top_kz_toggle},
    {BASE_ITEM(TOGGLE_26), UF_STYLER_VALUE_CHANGED_CB, on_two_angle_toggle},
    {BASE_ITEM(REAL_27), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(REAL_29), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(REAL_30), UF_STYLER_ACTIVATE_CB, update_base_preview},
    {BASE_ITEM(TOGGLE_32), UF_STYLER_VALUE_CHANGED_CB, update_base_preview},
    {BASE_ITEM(ACTION_69), UF_STYLER_ACTIVATE_CB, update_base_preview},
};
// Derived from the table, so adding or removing a row needs no change here.
const int g_plinth_item_count = (int)(sizeof g_plinth_items / sizeof g_plinth_items[0]);
