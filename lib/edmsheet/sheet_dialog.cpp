/* The EDM sheet dialog: the constructor that fills the items from the state
   file and the shop's fill rules, the destructor that remembers them, Cancel
   and Back, and the callbacks of single items (picks, insert groups and
   their origins, sensitivity, the file box, fonts and colours). The OK step
   is in sheet_dialog_ok.cpp. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "kx_win.h"
#include "sheet_dialog.h"
#include "sheet_rules.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

#define I(name) SHEET_ITEM(name)

// The order is fixed: sheet_dialog_text(n) returns the text of entry n - 1, so
// sheet_dialog_text(11) is "draw_dlg_11:". A new key goes at the end, and the 12 of the text array
// and of the block must grow with it.
const char *const kDialogKeys[] = {"draw_dlg_01:", "draw_dlg_02:", "draw_dlg_03:", "draw_dlg_04:",
                                   "draw_dlg_05:", "draw_dlg_06:", "draw_dlg_07:", "draw_dlg_08:",
                                   "draw_dlg_09:", "draw_dlg_10:", "draw_dlg_11:", "draw_dlg_12:"};
char s_dialog_texts[12][FRAME_TEXT_BUFSIZE];
// The constructor reads this block before it builds the lists, since their heading is one of its
// texts. Cancel and the destructor take the text for saving from it too.
MY_lang_block s_dialog_block = {SHEET_CATALOGUE, kDialogKeys, 12, s_dialog_texts, 0};

/* The entries of the two configured lists, the heading first. */
std::vector<std::string> s_part_types, s_clients;

// The order is X, Y, Z and matches the index of the origin[3] arrays: reading, writing and
// deleting an origin all walk this table with k from 0 to 2.
const char *const kOriginTitles[3] = {"MR_EDM_ORI_X", "MR_EDM_ORI_Y", "MR_EDM_ORI_Z"};

void set_visible(int dialog_id, const char *item, int visible) {
  UF_STYLER_item_value_type_t v;
  std::memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VISIBILITY;
  v.value.integer = visible;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

// The pointers lead into the strings of entries, so they hold only while that vector is unchanged;
// they are used for this one call and then dropped.
void set_entries(int dialog_id, const char *item, const std::vector<std::string> &entries) {
  std::vector<const char *> texts;
  for (const std::string &e : entries) texts.push_back(e.c_str());
  MY_dlg_set_entries(SHEET_COMMAND, dialog_id, item, texts.data(), static_cast<int>(texts.size()));
}

/* The heading "draw_dlg_11:" and the ';'-separated entries of a key. */
bool read_option_list(const char *key, std::vector<std::string> *entries) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, value, SHEET_CONFIG_EDM_SHEET)) return false;
  // The buffer is shared by all calls and overwritten by the next one. Each field is therefore
  // copied into a string of its own below, so that reading the client list leaves the part types
  // as they were.
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  // The old entries go only after the key has been read, so a failed read leaves the list as it
  // was.
  entries->clear();
  // The heading takes index 0, so menu value 1 is the first configured entry. With the fields "A"
  // and "B" the list is heading, A, B, and the menu values 0 to 2 are valid. The loops and tests
  // that look up an entry skip 0 for this reason.
  entries->push_back(sheet_dialog_text(11));
  for (int i = 0; i < count; ++i) entries->push_back(fields[i]);
  return true;
}

/* An option menu's value, the heading when it lies beyond the entries. */
void set_option_value(int dialog_id, const char *item, int value, size_t entries) {
  // The count includes the heading: with 4 entries a value of 3 is kept, while 4 or -1 gives 0. A
  // remembered index can lie beyond the end when the configured list has become shorter since.
  sheet_set_int(dialog_id, item, value >= 0 && static_cast<size_t>(value) < entries ? value : 0);
}

/* A fill type of the sheet configuration; 0 when the key is missing. A
   value that is no whole number gives type 0, the text as it was, said. */
int fill_type(const char *key, const char *path, int *type) {
  char value[FRAME_TEXT_BUFSIZE];
  // A missing key returns 0 and leaves *type alone, whereas a key with an unusable value returns 1
  // with type 0. Callers rely on the difference: only the missing key stops the filling.
  if (!read_config_value_char_quiet(key, value, path)) return 0;
  if (MY_text_to_int_in(value, -1000000, 1000000, type)) return 1;
  MY_show_config_range_message(path, key, value, -1000000, 1000000, 0);
  *type = 0;
  return 1;
}

/* The name of the first layer category other than "ALL" that holds the layer. */
std::string category_of_layer(int layer) {
  tag_t part = UF_PART_ask_display_part();
  // The layer is used as index layer - 1 into a mask below, so it must lie in 1 to
  // UF_LAYER_MAX_LAYER. Layer 0, which first_insert_layer gives when it finds no layer, ends here
  // with an empty name.
  if (part == NULL_TAG || layer < 1 || layer > UF_LAYER_MAX_LAYER) return "";
  // The cycle starts with a null tag, takes the previous category to find the next, and ends when
  // a null tag comes back. The order of the part's categories decides which one wins when several
  // hold the layer.
  for (tag_t c = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, NULL_TAG); c != NULL_TAG;
       c = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, c)) {
    UF_LAYER_category_info_t info;
    // A category that cannot be asked is passed over, so that one bad object does not end the
    // search.
    if (UF_CALL(UF_LAYER_ask_category_info(c, &info)) != 0) continue;
    if (strcasecmp(info.name, "ALL") == 0) continue;
    if (info.layer_mask[layer - 1]) return info.name;
  }
  return "";
}

// Gives 0 both for a text that cannot be divided and for one that holds no layer, as the list of
// layers ends with 0.
int first_insert_layer(const char *layer_text) {
  int layers[SHEET_LAYER_LIST_MAX];
  if (!divide_mr_layer_data_char(layer_text, layers)) return 0;
  return layers[0];
}

}  // namespace

/* The insert number by the shop's fill type (type 4: the category of the
   first layer of layer_text); 0 when the key is missing. */
static int fill_dlg_part_no(const char *config_path, const char *saved, const char *layer_text, char *out,
                            size_t size) {
  // When the key is missing, out is not written and 0 is returned, so the constructor keeps the
  // saved insert number.
  int type = 0;
  if (!fill_type("dlg_part_no_filling_in_type:", config_path, &type)) return 0;
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  // The layer text is divided and the categories are walked for type 4 only; for any other type
  // the rule gets an empty category.
  std::string category = type == 4 ? category_of_layer(first_insert_layer(layer_text)) : "";
  sheet_fill_part_no(type, saved, short_name, category.c_str(), out, size);
  return 1;
}

// Numbers count from 1 as in the keys "draw_dlg_01:" to "draw_dlg_12:", the table from 0.
const char *sheet_dialog_text(int number) { return MY_lang_block_text(&s_dialog_block, number - 1); }

int sheet_ask_int(int dialog_id, const char *item) { return MY_dlg_ask_int(SHEET_COMMAND, dialog_id, item); }
double sheet_ask_real(int dialog_id, const char *item) { return MY_dlg_ask_real(SHEET_COMMAND, dialog_id, item); }
void sheet_ask_text(int dialog_id, const char *item, char *text, size_t size) {
  MY_dlg_ask_text(SHEET_COMMAND, dialog_id, item, text, size);
}
void sheet_set_int(int dialog_id, const char *item, int value) {
  MY_dlg_set_int(SHEET_COMMAND, dialog_id, item, value);
}
void sheet_set_text(int dialog_id, const char *item, const char *text) {
  MY_dlg_set_text(SHEET_COMMAND, dialog_id, item, text);
}
void sheet_set_sensitive(int dialog_id, const char *item, int sensitive) {
  MY_dlg_set_sensitive(SHEET_COMMAND, dialog_id, item, sensitive);
}

int sheet_text(const char *key, char text[FRAME_TEXT_BUFSIZE]) { return read_lang_text(key, text, SHEET_CATALOGUE); }

int sheet_show(const char *key) {
  char text[FRAME_TEXT_BUFSIZE];
  // Without its text nothing is shown and 0 tells the caller so.
  if (!sheet_text(key, text)) return 0;
  uc1601(text, 1);
  return 1;
}

/* ---- colours ---- */

static void set_colour_items(int dialog_id, const sheet_note_colours *colours) {
  // sheet_note_colour_at hands out a pointer into the record it is given, so it works on a copy
  // and the caller's const record stays untouched.
  sheet_note_colours copy = *colours;
  for (int i = 0; i < SHEET_NOTE_COLOUR_COUNT; ++i)
    sheet_set_int(dialog_id, sheet_note_colour_item(i), *sheet_note_colour_at(&copy, i));
}

/* ---- sensitivity rules ---- */

struct SensitivityRule {
  const char *toggle;
  // Places not filled in a rule are null and apply_rule skips them. A toggle that governs more
  // than three items needs a larger array or a second rule.
  const char *items[3];
};
/* toggle | items it makes sensitive */
static const SensitivityRule kSensitivityRules[] = {
    {I(TOGGLE_23), {I(STR_24)}},
    {I(TOGGLE_14), {I(STR_16), I(TOGGLE_22)}},
    {I(TOGGLE_19), {I(WIDE_S_20), I(ACTION_21)}},
    {I(TOGGLE_33), {I(TOGGLE_36), I(TOGGLE_35)}},
    {I(TOGGLE_78), {I(INT_79)}},
    {I(TOGGLE_67), {I(CTOL_68)}},
    {I(TOGGLE_69), {I(CTOL_71)}},
};

// The state is asked from the dialog, not from the record, so the toggle must have its value
// before this runs. The search goes on after a match, so several rules may name the same toggle; a
// toggle without a rule changes nothing.
static void apply_rule(int dialog_id, const char *toggle) {
  for (const SensitivityRule &rule : kSensitivityRules) {
    if (std::strcmp(rule.toggle, toggle) != 0) continue;
    int on = sheet_ask_int(dialog_id, toggle) != 0;
    for (const char *item : rule.items)
      if (item) sheet_set_sensitive(dialog_id, item, on);
  }
}

// REAL_82 depends on two toggles at once, which the one-toggle table cannot express: it stays
// sensitive while either is on and goes insensitive only when both are off.
static void apply_origin_check_rule(int dialog_id) {
  int on = sheet_ask_int(dialog_id, I(TOGGLE_81)) || sheet_ask_int(dialog_id, I(TOGGLE_87));
  sheet_set_sensitive(dialog_id, I(REAL_82), on);
}

static void apply_monochrome_rule(int dialog_id) {
  // Radio value 0 opens CTOL_35 and CTOL_37 and closes CTOL_64; any other value does the opposite,
  // so the two sides are never open together.
  int mono = sheet_ask_int(dialog_id, I(RADIO_33)) == 0;
  sheet_set_sensitive(dialog_id, I(CTOL_35), mono);
  sheet_set_sensitive(dialog_id, I(CTOL_37), mono);
  sheet_set_sensitive(dialog_id, I(CTOL_64), !mono);
}

static void apply_note_colour_rule(int dialog_id) {
  int on = sheet_ask_int(dialog_id, I(TOGGLE_40)) != 0;
  sheet_set_sensitive(dialog_id, I(ACTION_41), on);
  for (int i = 0; i < SHEET_NOTE_COLOUR_COUNT; ++i) sheet_set_sensitive(dialog_id, sheet_note_colour_item(i), on);
}

// Each rule reads its toggles from the dialog, so this must come after the items have been filled;
// called earlier, it would set the sensitivity by values that are then replaced.
void sheet_apply_sensitivity(int dialog_id) {
  apply_rule(dialog_id, I(TOGGLE_19));
  apply_rule(dialog_id, I(TOGGLE_33));
  apply_rule(dialog_id, I(TOGGLE_78));
  apply_origin_check_rule(dialog_id);
  apply_rule(dialog_id, I(TOGGLE_23));
  apply_monochrome_rule(dialog_id);
  apply_rule(dialog_id, I(TOGGLE_67));
  apply_rule(dialog_id, I(TOGGLE_69));
  apply_note_colour_rule(dialog_id);
}

static int on_sensitivity_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  // One callback serves several toggles: the id of the item that fired picks the rule. A toggle
  // registered with this callback in kItems therefore needs a row in kSensitivityRules as well.
  apply_rule(dialog_id, cb->item_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_origin_check_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  apply_origin_check_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_monochrome_radio(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  apply_monochrome_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_insert_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  apply_rule(dialog_id, I(TOGGLE_69));
  // The toggle also goes into the run's state at once, so the state follows the item while the
  // dialog is still open.
  sheet_run_state()->state.change_mr_solid_color = sheet_ask_int(dialog_id, I(TOGGLE_69)) != 0;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_note_colour_toggle(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  apply_note_colour_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_default_colours(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  sheet_note_colours defaults;
  init_sheet_note_colours(&defaults);
  // Only the items get the default colours here; the colours in the run's state are not written by
  // this step.
  set_colour_items(dialog_id, &defaults);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- lists, texts and the file box ---- */

static int on_client_option(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  int chosen = sheet_ask_int(dialog_id, I(OPTION_1));
  // Value 0 is the heading and names no client, so the text field then keeps what it holds. The
  // upper test keeps the index inside s_clients.
  if (chosen > 0 && static_cast<size_t>(chosen) < s_clients.size())
    sheet_set_text(dialog_id, I(STR_0), s_clients[chosen].c_str());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_insert_layers(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  int type = 0;
  // fill_type says nothing about a missing key. The key is read again below with the reader that
  // shows its message, and the insert number stays as it is.
  if (!fill_type("dlg_part_no_filling_in_type:", SHEET_CONFIG_EDM_SHEET, &type)) {
    char text[FRAME_TEXT_BUFSIZE];
    read_config_value_char("dlg_part_no_filling_in_type:", text, SHEET_CONFIG_EDM_SHEET);   // its message
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  char layer_text[FRAME_TEXT_BUFSIZE];
  sheet_ask_text(dialog_id, I(STR_5), layer_text, sizeof layer_text);
  int layers[SHEET_LAYER_LIST_MAX];
  // A layer text that cannot be divided, or that holds no layer, leaves the insert number
  // untouched.
  if (!divide_mr_layer_data_char(layer_text, layers) || layers[0] == 0)
    return UF_UI_CB_CONTINUE_DIALOG;
  // Type 4 puts the category's name into the field; every other type empties it. The temporary
  // string behind c_str() lives until the end of this statement, which covers the call.
  sheet_set_text(dialog_id, I(STR_2), type == 4 ? category_of_layer(layers[0]).c_str() : "");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_workbook_file_box(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  char prompt[FRAME_TEXT_BUFSIZE], title[FRAME_TEXT_BUFSIZE];
  if (!sheet_text("action_sel_excel_fil_01:", prompt) || !sheet_text("action_sel_excel_fil_02:", title))
    return UF_UI_CB_CONTINUE_DIALOG;
  char current[MAX_FSPEC_SIZE + 1], chosen[MAX_FSPEC_SIZE + 1] = "";
  sheet_ask_text(dialog_id, I(WIDE_S_20), current, sizeof current);
  int response = 0;
  // The path is replaced only when the box came up and was closed with OK; on an error or a cancel
  // the item keeps its path.
  if (UF_CALL(UF_UI_create_filebox(prompt, title, "", current, chosen, &response)) == 0 &&
      response == UF_UI_DIALOG_OK)
    sheet_set_text(dialog_id, I(WIDE_S_20), chosen);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- picks ---- */

static void free_solids(sheet_solids *solids) {
  // The pointer is nulled and the count set to 0 after the release, so a second call does nothing
  // and loops over the list make no pass.
  if (solids->tags) UF_free(solids->tags);
  solids->tags = NULL;
  solids->count = 0;
}

/* Picks solids into the list (emptied first); 1 when any were picked. */
static int pick_solids(const char *prompt_key, sheet_solids *solids) {
  // The old array is released before the selection writes a new pointer into the list, as it would
  // otherwise be lost.
  free_solids(solids);
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!sheet_text(prompt_key, prompt)) return 0;
  return MY_select_solids(&solids->tags, &solids->count, prompt) && solids->count > 0;
}

static int on_pick_buttons(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  sheet_run *run = sheet_run_state();
  switch (cb->value.integer) {
    case 0:
      if (!pick_solids("sel_mr_c_01:", &run->picked_inserts)) return UF_UI_CB_CONTINUE_DIALOG;
      sheet_set_sensitive(dialog_id, I(STR_5), 0);
      break;
    case 1:
      if (!pick_solids("sel_mr_c_02:", &run->picked_elecs)) return UF_UI_CB_CONTINUE_DIALOG;
      sheet_set_sensitive(dialog_id, I(INT_1), 0);
      sheet_set_sensitive(dialog_id, I(INT_2), 0);
      break;
    case 2:
      // The reset drops both lists and makes all three items sensitive again that the two picks
      // close.
      free_solids(&run->picked_inserts);
      free_solids(&run->picked_elecs);
      sheet_set_sensitive(dialog_id, I(STR_5), 1);
      sheet_set_sensitive(dialog_id, I(INT_1), 1);
      sheet_set_sensitive(dialog_id, I(INT_2), 1);
      break;
    default: break;
  }
  // Each insert is compared with each electrode, and the message appears once for each match: two
  // solids in both lists show it twice. It is only a notice, as neither list is changed. After the
  // reset both counts are 0 and nothing is compared.
  for (int i = 0; i < run->picked_inserts.count; ++i)
    for (int j = 0; j < run->picked_elecs.count; ++j)
      if (run->picked_inserts.tags[i] == run->picked_elecs.tags[j]) sheet_show("sel_mr_c_03:");
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- insert groups and their origins ---- */

static int has_origin(tag_t solid, double origin[3]) {
  // An origin counts only when all three attributes are there. On a return of 0 the values before
  // the missing one may already have been written, so the array is then not to be used as an
  // origin: with X present and Y missing, origin[0] has changed.
  for (int k = 0; k < 3; ++k)
    if (!read_obj_real_att(solid, kOriginTitles[k], &origin[k])) return 0;
  return 1;
}

/* A temporary marker (colour 1) at an absolute point of the work view. */
static void display_temp_point_work_view(const double point[3]) {
  UF_OBJ_disp_props_t props;
  std::memset(&props, 0, sizeof props);
  props.layer = 1;
  props.color = 1;
  props.blank_status = UF_OBJ_NOT_BLANKED;
  props.line_width = UF_OBJ_WIDTH_NORMAL;
  double p[3] = {point[0], point[1], point[2]};
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, p, &props, UF_DISP_POINT));
}

static void define_groups(int dialog_id) {
  sheet_run *run = sheet_run_state();
  // Groups can be picked only while TOGGLE_30 is on, and the constructor switches it off at each
  // opening.
  if (!sheet_ask_int(dialog_id, I(TOGGLE_30))) {
    sheet_show("sel_mr_group_c_01:");
    return;
  }
  char before[FRAME_TEXT_BUFSIZE], after[FRAME_TEXT_BUFSIZE];
  // Both halves of the prompt are read before the old groups are released, so a missing text
  // leaves the earlier groups in place.
  if (!sheet_text("sel_mr_group_c_02:", before) || !sheet_text("sel_mr_group_c_03:", after)) return;
  // All slots are released, not just the first group_count, so each pick below starts from an
  // empty one.
  for (int i = 0; i < SHEET_GROUP_MAX; ++i) free_solids(&run->groups[i]);
  run->group_count = 0;
  for (int i = 1; i <= SHEET_GROUP_MAX; ++i) {
    // Room for both texts and 24 characters for the spaces, the number and the end; snprintf would
    // cut a longer line rather than overrun.
    char prompt[2 * FRAME_TEXT_BUFSIZE + 24];
    std::snprintf(prompt, sizeof prompt, "     %s %d %s", before, i, after);
    sheet_solids *group = &run->groups[i - 1];
    // The first selection without a solid ends the series. After picks for groups 1 and 2 and none
    // for 3, group_count is 2 and groups[2] is empty, so the groups in use stand without gaps from
    // index 0.
    if (!MY_select_solids(&group->tags, &group->count, prompt) || group->count < 1) {
      free_solids(group);
      return;
    }
    run->group_count = i;
  }
}

static void set_group_origins(void) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (!sheet_text("sel_mr_group_c_05:", cue)) return;
  // Solids are taken one after another until the selection or the point entry is left without a
  // result.
  for (;;) {
    tag_t solid = NULL_TAG;
    if (!MY_select_single_solid(&solid, "请选择要设定原点的(模仁)实体.")) return;
    // Declared inside the loop, so that a solid without an origin starts from 0, 0, 0 and not from
    // the point of the solid before.
    double origin[3] = {0, 0, 0};
    if (has_origin(solid, origin)) {
      display_temp_point_work_view(origin);
      char question[FRAME_TEXT_BUFSIZE];
      if (!sheet_text("sel_mr_group_c_04:", question)) return;
      // Anything but a yes keeps the solid's origin and goes on to the next selection.
      if (!MY_ask_yes_back_no(question)) continue;
    }
    int mode = 0;
    if (uc1616(cue, &mode, 0, origin) != UF_UI_POINT_GIVEN) return;
    // The attributes are written only after a point was given, and all three together, because
    // has_origin accepts no partial set.
    for (int k = 0; k < 3; ++k) set_obj_real_attr(solid, kOriginTitles[k], origin[k]);
  }
}

static void show_or_delete_origins(const char *prompt_key, int remove) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!sheet_text(prompt_key, prompt)) return;
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, prompt)) return;
  for (int i = 0; i < count; ++i) {
    double origin[3];
    if (remove) {
      for (int k = 0; k < 3; ++k) delete_obj_real_att(solids[i], kOriginTitles[k]);
    } else if (has_origin(solids[i], origin)) {
      display_temp_point_work_view(origin);
    }
  }
  if (solids) UF_free(solids);
  // A refresh clears temporary markers, so it follows a deletion only; after showing the origins
  // it would wipe the markers just drawn.
  if (remove) UF_CALL(UF_DISP_refresh());
}

static int on_group_buttons(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog;
  switch (cb->value.integer) {
    case 0: define_groups(dialog_id); break;
    case 1: set_group_origins(); break;
    case 2: show_or_delete_origins("sel_mr_group_c_06:", 0); break;
    case 3: show_or_delete_origins("sel_mr_group_c_07:", 1); break;
    default: break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- fonts ---- */

/* ---- the part's own numbers ---- */

static void choose_part_type(int dialog_id, const char *text) {
  // The search starts behind the heading. A text that matches no entry leaves the menu at the
  // value it had.
  for (size_t i = 1; i < s_part_types.size(); ++i)
    if (s_part_types[i] == text) {
      sheet_set_int(dialog_id, I(OPTION_9), static_cast<int>(i));
      return;
    }
}

/* The client, mould and insert numbers and the part type that the shown
   solids carry as attributes. */
static void fill_dlg_from_part_attrs(int dialog_id) {
  // Two independent searches run over the same solids, each stopping at the first solid with its
  // key attribute. The second comes later, so its values win: with both MODEL_NUMBER and
  // PART_PROJECT_NO filled, STR_1 ends up with the project number.
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&solids, &count)) return;
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "MR_NUMBER", value)) continue;
    // The insert number is taken even when it is empty; the attributes after it replace their
    // items only when they hold text. The one buffer serves all of them, so each value is set
    // before the next is read.
    sheet_set_text(dialog_id, I(STR_2), value);
    if (read_obj_string_att(solids[i], "CLIENT", value) && value[0]) sheet_set_text(dialog_id, I(STR_0), value);
    if (read_obj_string_att(solids[i], "MODEL_NUMBER", value) && value[0])
      sheet_set_text(dialog_id, I(STR_1), value);
    if (read_obj_string_att(solids[i], "MR_TYPE", value) && value[0]) choose_part_type(dialog_id, value);
    break;
  }
  for (int i = 0; i < count; ++i) {
    if (!read_obj_string_att(solids[i], "PART_PROJECT_NO", value)) continue;
    // An empty project number keeps STR_1, yet this solid still ends the search and may give its
    // object name and part type.
    if (value[0]) sheet_set_text(dialog_id, I(STR_1), value);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(solids[i], name) > 0 && name[0]) sheet_set_text(dialog_id, I(STR_2), name);
    if (read_obj_string_att(solids[i], "PART_PART_TYPE", value) && value[0]) choose_part_type(dialog_id, value);
    break;
  }
  if (solids) UF_free(solids);
}

/* ---- constructor, destructor, Cancel, Back ---- */

static void state_file_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path(SHEET_COMMAND, 1, path); }

static int sheet_dialog_constructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  sheet_run *run = sheet_run_state();
  // The record is tied to the run's state first, as reading the file, filling the items and saving
  // all go through it. What an earlier opening left marked in it is then forgotten.
  sheet_dialog_record(&run->state, &run->record);
  MY_dlg_record_forget(&run->record);
  if (!MY_lang_block_read(&s_dialog_block)) return UF_UI_CB_EXIT_DIALOG;
  // Both lists are read before any item is filled: a dialog left unfilled is
  // one the destructor does not remember.
  if (!read_option_list("part_type_value:", &s_part_types) || !read_option_list("client_option_value:", &s_clients))
    return UF_UI_CB_CONTINUE_DIALOG;
  char path[FRAME_PATH_BUFSIZE];
  state_file_path(path);
  // The defaults are set only when no state file could be read. A missing hidden-line key gives 0
  // without a word, while a value outside 0 to 2 is reported.
  if (!MY_dlg_record_read_file(path, &run->record)) {
    char short_name[FRAME_TEXT_BUFSIZE], hidden[FRAME_TEXT_BUFSIZE];
    int hidden_line = 0;
    if (read_config_value_char_quiet("elec_on_mr_hidden_line_disp:", hidden, SHEET_CONFIG_EDM_SHEET) &&
        !MY_text_to_int_in(hidden, 0, 2, &hidden_line))
      MY_show_config_range_message(SHEET_CONFIG_EDM_SHEET, "elec_on_mr_hidden_line_disp:", hidden, 0, 2, 0);
    init_sheet_dialog_state(&run->state, MY_ask_display_part_short_name(short_name), hidden_line);
  }
  sheet_dialog_state *s = &run->state;
  char text[FRAME_TEXT_BUFSIZE];
  // The saved number is an input of the rule as well as the place for its result, so the result
  // goes through a buffer of its own. When the rule returns 0 the saved number stays.
  if (sheet_fill_dlg_mold_no(SHEET_CONFIG_EDM_SHEET, s->mold_no, text, sizeof text))
    MY_copy_text(s->mold_no, sizeof s->mold_no, text);
  if (fill_dlg_part_no(SHEET_CONFIG_EDM_SHEET, s->mr_no, s->char_mr_layer, text, sizeof text))
    MY_copy_text(s->mr_no, sizeof s->mr_no, text);

  // The entries must be in the menus before any value is set, since a menu's value is an index
  // into them.
  set_entries(dialog_id, I(OPTION_9), s_part_types);
  set_entries(dialog_id, I(OPTION_1), s_clients);
  MY_dlg_record_to_dialog(dialog_id, &run->record);
  sheet_set_text(dialog_id, I(STR_1), s->mold_no);
  sheet_set_text(dialog_id, I(STR_2), s->mr_no);
  set_option_value(dialog_id, I(OPTION_9), s->part_type, s_part_types.size());
  set_option_value(dialog_id, I(OPTION_1), s->client_option, s_clients.size());
  // These four items start the same at each opening, whatever the record has just put into them.
  sheet_set_int(dialog_id, I(RADIO_10), 0);
  sheet_set_int(dialog_id, I(TOGGLE_13), 1);
  sheet_set_int(dialog_id, I(TOGGLE_30), 0);
  sheet_set_int(dialog_id, I(TOGGLE_88), 0);
  char folder[FRAME_TEXT_BUFSIZE], short_name[FRAME_TEXT_BUFSIZE], workbook[MAX_FSPEC_SIZE + 1];
  sheet_edm_list_workbook(MY_ask_display_part_dir(folder), MY_ask_display_part_short_name(short_name),
                          run->workbook_template, workbook, sizeof workbook);
  sheet_set_text(dialog_id, I(WIDE_S_20), workbook);
  set_visible(dialog_id, I(CTOL_64), 0);
  set_visible(dialog_id, I(LABEL_64), 0);
  set_colour_items(dialog_id, &s->colours);
  sheet_apply_sensitivity(dialog_id);
  sheet_fill_font_menus(&run->fonts, dialog_id, I(OPTION_12), I(OPTION_13), s->font_name_1, s->font_name_2);
  // This follows the filling from the record and the fill rules, so the numbers carried by the
  // shown solids replace both.
  fill_dlg_from_part_attrs(dialog_id);
  // TOGGLE_14 is not among the toggles of sheet_apply_sensitivity, so its rule is applied here on
  // its own.
  apply_rule(dialog_id, I(TOGGLE_14));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sheet_dialog_destructor(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog, (void)cb;
  sheet_run *run = sheet_run_state();
  // Without the font table the menus show none of the fonts: the record
  // keeps the fonts it had rather than taking none for the user's choice.
  if (run->record.filled && !run->fonts.fonts.empty()) {
    sheet_dialog_state *s = &run->state;
    // A menu's value is only a position in the font table, so the record keeps the font's name.
    // Both names must be in the state before the record is saved, and looked up before the table
    // is cleared at the end.
    MY_copy_text(s->font_name_1, sizeof s->font_name_1,
                 sheet_font_menu_name(&run->fonts, sheet_ask_int(dialog_id, I(OPTION_12))));
    MY_copy_text(s->font_name_2, sizeof s->font_name_2,
                 sheet_font_menu_name(&run->fonts, sheet_ask_int(dialog_id, I(OPTION_13))));
  }
  char path[FRAME_PATH_BUFSIZE];
  state_file_path(path);
  // A record that was filled and not written has been said in its box; the
  // run's end must not then say that everything went through.
  const int filled = run->record.filled;
  // The filled mark was taken before this call, so the test rests on how the record stood before
  // saving. A record never filled is not counted as unsaved settings.
  if (!MY_dlg_record_save(dialog_id, &run->record, path, sheet_dialog_text(9)) && filled) run->settings_unsaved = 1;
  run->fonts.fonts.clear();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sheet_dialog_cancel(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id, (void)dialog, (void)cb;
  sheet_run *run = sheet_run_state();
  // The values loaded, not the items: only when a record was loaded at all.
  if (run->record.filled) {
    char path[FRAME_PATH_BUFSIZE];
    // The path is asked for with 0, while the constructor and the destructor use 1; the two calls
    // must stay distinct so that Cancel does not write to the file of a normal close.
    MY_dialog_state_path(SHEET_COMMAND, 0, path);
    MY_dlg_record_write_file(path, &run->record, sheet_dialog_text(9));
  }
  return UF_UI_CB_EXIT_DIALOG;
}

static int sheet_dialog_back(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id, (void)dialog, (void)cb;
  // Unlike Cancel, this step writes no record itself.
  return UF_UI_CB_EXIT_DIALOG;
}


/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_1), UF_STYLER_ACTIVATE_CB, on_client_option},
    {I(STR_5), UF_STYLER_ACTIVATE_CB, on_insert_layers},
    {I(BLO_9), UF_STYLER_ACTIVATE_CB, on_pick_buttons},
    {I(TOGGLE_23), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(TOGGLE_14), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(TOGGLE_19), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(ACTION_21), UF_STYLER_ACTIVATE_CB, on_workbook_file_box},
    {I(BLO_31), UF_STYLER_ACTIVATE_CB, on_group_buttons},
    {I(TOGGLE_33), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(TOGGLE_78), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(TOGGLE_81), UF_STYLER_VALUE_CHANGED_CB, on_origin_check_toggle},
    {I(TOGGLE_87), UF_STYLER_VALUE_CHANGED_CB, on_origin_check_toggle},
    {I(RADIO_33), UF_STYLER_VALUE_CHANGED_CB, on_monochrome_radio},
    {I(TOGGLE_67), UF_STYLER_VALUE_CHANGED_CB, on_sensitivity_toggle},
    {I(TOGGLE_69), UF_STYLER_VALUE_CHANGED_CB, on_insert_colour_toggle},
    {I(TOGGLE_40), UF_STYLER_VALUE_CHANGED_CB, on_note_colour_toggle},
    {I(ACTION_41), UF_STYLER_ACTIVATE_CB, on_default_colours},
};

int sheet_dialog_run(int *response) {
  // The composer fills and remembers its record itself (its open may stop
  // before anything is filled; Cancel keeps the loaded values apart).
  MY_dialog dialog;
  // Fields not set below stay null or 0.
  std::memset(&dialog, 0, sizeof dialog);
  dialog.source = SHEET_COMMAND;
  dialog.dialog_file = "burn_sheet_composer_dlg_kx.dlg";
  dialog.open = sheet_dialog_constructor;
  dialog.ok = sheet_dialog_ok;
  dialog.back = sheet_dialog_back;
  dialog.cancel = sheet_dialog_cancel;
  dialog.close = sheet_dialog_destructor;
  dialog.items = kItems;
  // The count comes from the table, so a new callback needs only its row in kItems.
  dialog.item_count = static_cast<int>(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  dialog.flags = MY_DIALOG_NO_APPLY;
  const int code = MY_dialog_run(&dialog);
  *response = dialog.response;
  // The return value is the run's own code; the user's answer goes out separately through
  // response, which is filled whatever the code is.
  return code;
}
