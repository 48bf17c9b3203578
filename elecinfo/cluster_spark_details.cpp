/* Electrode group information: the name, spark gaps and counts of the
   rough, middle and finish electrodes, material, wire cutting and a note of
   an electrode strip, as the GROUP_ attributes on every electrode of the
   group; on request a name note beside the strip (a drafting note or
   double-line lettering). A menu offers set (dialog), view (listing window)
   and delete until Back or Cancel.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\cluster_spark_details.txt, D:\kx_conf\config.def,
   D:\kx_conf\config_kl_group_sheet.def,
   D:\kx_conf\temp\cluster_spark_details.dat.
   Writes: the state file when the dialog closes. */
#define UF_CALL_SOURCE "cluster_spark_details"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cluster_spark_details_dlg_items.h"
#include "def_readers.h"
#include "double_line_letters.h"
#include "elec_base_module.h"
#include "elec_naming.h"
#include "group_info.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\cluster_spark_details.txt"
#define GROUP_CONFIG FRAME_CONF_DIR "\\config_kl_group_sheet.def"
// Entry 0 of the remark menu. pick_group_remark_step takes index 0 as no choice, so this entry has
// to stay first.
#define EMPTY_ENTRY "空的"
/* The group name field of the state record: 383 bytes and the end. */
#define GROUP_NAME_BUFSIZE 384
/* ACTION_1 takes this much of the part's name. */
#define PART_NAME_TAKEN 29
#define GROUP_TEXT_BUFSIZE FRAME_ATTR_TEXT_BUFSIZE

/* The dialog-state record, 432 bytes as its file. */
typedef struct group_info_state {
  // While set, a successful apply puts the name that next_group_name derives from the one just
  // written into the name field, ready for the next group.
  int group_elec_name_apple_add_1;
  // Starts at byte 4 and ends at 388, where the next toggle is asserted to lie. Another buffer
  // size moves every later member.
  char group_elec_name[GROUP_NAME_BUFSIZE];
  int require_create_name_note;
  int add_elec_count_note;
  int add_elec_space;
  int note_word_type;
  int note_site_type;
  int note_color;
  // Fills bytes 412 to 415 so that word_height starts at 416, a multiple of 8. No row of kFields
  // refers to it, so it is tied to no dialog item.
  int reserved;
  double word_height;
  double word_height_width_ratio;
} group_info_state;
// 4 + 384 + 7 * 4 + 2 * 8 = 432. The record has the layout of its file, so a member added, removed
// or resized must stop the build here rather than shift the values of state files already on disk.
static_assert(sizeof(group_info_state) == 432, "group_info_state is 432 bytes");
static_assert(offsetof(group_info_state, require_create_name_note) == 388, "TOGGLE_20 at 388");
static_assert(offsetof(group_info_state, word_height) == 416, "REAL_22 at 416");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(CLUSTER_SPARK_DETAILS_TOGGLE_16, group_info_state, group_elec_name_apple_add_1, 1, 0),
    MY_TEXT_FIELD(CLUSTER_SPARK_DETAILS_STR_1, group_info_state, group_elec_name, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(CLUSTER_SPARK_DETAILS_TOGGLE_20, group_info_state, require_create_name_note, 1, 0),
    MY_TOGGLE_FIELD(CLUSTER_SPARK_DETAILS_TOGGLE_22, group_info_state, add_elec_count_note, 1, 0),
    MY_TOGGLE_FIELD(CLUSTER_SPARK_DETAILS_TOGGLE_23, group_info_state, add_elec_space, 0, 0),
    MY_INT_FIELD(CLUSTER_SPARK_DETAILS_RADIO_21, group_info_state, note_word_type, 0, 1, 1, 0),
    MY_INT_FIELD(CLUSTER_SPARK_DETAILS_RADIO_22, group_info_state, note_site_type, 0, 1, 1, 0),
    MY_INT_FIELD(CLUSTER_SPARK_DETAILS_CTOL_24, group_info_state, note_color, 0, 216, 1, 0),
    MY_REAL_FIELD(CLUSTER_SPARK_DETAILS_REAL_22, group_info_state, word_height, 0.0, 1000.0, 5.0, 0),
    MY_REAL_FIELD(CLUSTER_SPARK_DETAILS_REAL_23, group_info_state, word_height_width_ratio, 0.0, 100.0, 0.7, 0),
};
// Filled by load_group_info_dialog from the file or from first-run values, and written back by
// save_group_info_dialog. load_group_values also reads the group name from it.
static group_info_state s_state;
// Ties kFields to s_state for reading, showing and saving. The row count comes from the table
// itself, so a new row needs no change here.
static MY_dlg_record s_record = {SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_state, sizeof s_state, 0};

/* Run state while the dialog is open: the group and the curves of the last
   double-line name note, one list a line; reset at the entry. */
typedef struct group_run {
  // Array filled by MY_select_solids and owned by this record; free_group releases it with
  // UF_free. Copy the pointer elsewhere only for use before the next selection.
  tag_t *elec_p;
  int elec_count;
  // Slot i holds the curves of note line i, so a note can have at most three lines. The lists
  // belong to this record and forget_name_note releases them.
  uf_list_p_t total_2d_line_list[3];
} group_run;

static group_run s_run;
/* The last drafting name note, under its own name: the failure report
   quotes the call that deletes it. */
static tag_t s_last_note = NULL_TAG;

// Zeroes the pointers without freeing what they point to, so it belongs at the entry, before any
// selection. Called in the middle of a run it would lose the body array and the curve lists.
static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  s_last_note = NULL_TAG;
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void show_catalogue(const char *key) { MY_show_catalogue_text(key, CATALOGUE); }

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("cluster_spark_details", 0, path); }

// Can be called again at no cost, because pointer and count are cleared: the close step frees the
// group, and open_group_info_dialog calls this once more after the dialog returns.
static void free_group(void) {
  if (s_run.elec_p != NULL) UF_free(s_run.elec_p);
  s_run.elec_p = NULL;
  s_run.elec_count = 0;
}

/* Forgets the last name note; with delete_it its objects go too. */
static void forget_name_note(int delete_it) {
  // Callers pass 1 to replace the note of the same group at a new apply, and 0 when the group
  // changes or the dialog is done, so that the finished note stays in the part.
  if (delete_it && s_last_note != NULL_TAG) UF_CALL(UF_OBJ_delete_object(s_last_note));
  s_last_note = NULL_TAG;
  // Taken by reference, so that setting the list to NULL below clears the slot in s_run and not a
  // copy of it.
  for (uf_list_p_t &list : s_run.total_2d_line_list) {
    if (list == NULL) continue;
    int n = 0;
    UF_CALL(UF_MODL_ask_list_count(list, &n));
    // With delete_it 0 the loop body never runs: the curves stay in the model and only the list
    // that names them is released.
    for (int i = 0; delete_it && i < n; ++i) {
      tag_t curve = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(list, i, &curve)) == 0) UF_CALL(UF_OBJ_delete_object(curve));
    }
    // Releases the list structure only. The curves are separate objects, which is why they are
    // deleted one by one before this, while the list can still be read.
    UF_MODL_delete_list(&list);
    list = NULL;
  }
}

/* ---- the group items ---- */

/* The attribute, item and default text index of each real and integer
   group value (defaults: rough, middle, finish gap, rough, middle, finish
   count of config.def). */
static const struct {
  const char *title;
  const char *item;
  int is_real;
  // Index into the defaults, whose order is rough, middle, finish, while the rows here run rough,
  // finish, middle. That is why the column reads 0, 2, 1 for the gaps and 3, 5, 4 for the counts.
  int default_index;
} kGroupNumbers[] = {
    {"GROUP_ELEC_ROUGH_SPACE", CLUSTER_SPARK_DETAILS_REAL_2, 1, 0},
    {"GROUP_ELEC_FINISH_SPACE", CLUSTER_SPARK_DETAILS_REAL_3, 1, 2},
    {"GROUP_ELEC_MIDDLE_SPACE", CLUSTER_SPARK_DETAILS_REAL_4, 1, 1},
    {"GROUP_ELEC_ROUGH_NUMBER", CLUSTER_SPARK_DETAILS_INT_4, 0, 3},
    {"GROUP_ELEC_FINISH_NUMBER", CLUSTER_SPARK_DETAILS_INT_5, 0, 5},
    {"GROUP_ELEC_MIDDLE_NUMBER", CLUSTER_SPARK_DETAILS_INT_6, 0, 4},
};

/* Each item from the first body of the group that has its attribute. */
static void load_group_values(int dialog_id, char defaults[6][WF_SPARK_TEXT_BUFSIZE]) {
  // The search starts anew for each value, so the dialog can show a mix: if the first body has
  // only the rough gap and the second only the finish gap, both are shown. The next apply then
  // writes the whole mix to every body.
  for (const auto &n : kGroupNumbers) {
    int found = 0;
    for (int i = 0; i < s_run.elec_count && !found; ++i) {
      if (n.is_real) {
        double value = 0;
        if ((found = read_obj_real_att(s_run.elec_p[i], n.title, &value))) MY_dlg_set_real(SOURCE, dialog_id, n.item, value);
      } else {
        int value = 0;
        if ((found = read_obj_int_att(s_run.elec_p[i], n.title, &value))) MY_dlg_set_int(SOURCE, dialog_id, n.item, value);
      }
    }
    if (found) continue;
    /* A configured default that is no number in range says so and gives 0;
       an empty one (the end word) gives 0 without a word. */
    const char *text = defaults[n.default_index];
    // The limits serve both the check and the message. A gap may be negative, down to -1e6; a
    // count runs from 0 to 1000000.
    const double lo = n.is_real ? -1e6 : 0, hi = n.is_real ? 1e6 : 1000000;
    double value = 0;
    int whole = 0;
    const int fits = n.is_real ? MY_text_to_real_in(text, lo, hi, &value) : MY_text_to_int_in(text, 0, 1000000, &whole);
    char key[48];
    if (!fits && text[0] != '\0' && config_edm_descr_key(1, n.default_index, key))
      MY_show_config_range_message(WF_CONFIG_FILE, key, text, lo, hi, 0);
    // Reached after the range message too, so an item with a bad default still gets a definite
    // number and does not keep what it showed before.
    if (n.is_real) MY_dlg_set_real(SOURCE, dialog_id, n.item, value);
    else MY_dlg_set_int(SOURCE, dialog_id, n.item, whole);
  }
  // Material and wire cutting have no configured default. They start at 0, and each loop stops at
  // the first body that has the attribute, which need not be the same body for both.
  int material = 0, wire_cut = 0;
  for (int i = 0; i < s_run.elec_count; ++i)
    if (read_obj_int_att(s_run.elec_p[i], "GROUP_MATERIAL_TYPE", &material)) break;
  for (int i = 0; i < s_run.elec_count; ++i)
    if (read_obj_int_att(s_run.elec_p[i], "GROUP_REQUIRE_WCUT", &wire_cut)) break;
  MY_dlg_set_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_RADIO_11, material);
  MY_dlg_set_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_12, wire_cut);
  char text[GROUP_TEXT_BUFSIZE] = "";
  for (int i = 0; i < s_run.elec_count; ++i)
    if (read_obj_string_att_sized(s_run.elec_p[i], "GROUP_ELEC_NOTE", text, sizeof text)) break;
  MY_dlg_set_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_13, text);
  char name[GROUP_NAME_BUFSIZE];
  // The fallback is the name in the state record, so s_state must be filled before this function
  // runs. A name found on a body of the group takes its place.
  MY_copy_text(name, sizeof name, s_state.group_elec_name);
  for (int i = 0; i < s_run.elec_count; ++i)
    if (read_obj_string_att_sized(s_run.elec_p[i], "GROUP_ELEC_NAME", name, sizeof name)) break;
  MY_dlg_set_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_1, name);
}

static void set_name_note_sensitivity(int dialog_id) {
  // TOGGLE_20 asks for the name note. The items below describe that note only, and
  // apply_group_info checks the two real ones only while the toggle is on.
  int on = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_20);
  static const char *const items[] = {CLUSTER_SPARK_DETAILS_TOGGLE_22, CLUSTER_SPARK_DETAILS_TOGGLE_23,
                                      CLUSTER_SPARK_DETAILS_REAL_22,   CLUSTER_SPARK_DETAILS_REAL_23,
                                      CLUSTER_SPARK_DETAILS_CTOL_24,   CLUSTER_SPARK_DETAILS_LABEL_24};
  for (const char *item : items) MY_dlg_set_sensitive(SOURCE, dialog_id, item, on);
}

static int load_group_info_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_forget(&s_record);
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  if (!MY_dlg_record_read_file(path, &s_record)) {
    // First run, or a state file that could not be read. The values below match the fallbacks in
    // kFields; add_elec_space is not set, so it keeps the 0 from this memset, its fallback as
    // well.
    memset(&s_state, 0, sizeof s_state);
    s_state.group_elec_name_apple_add_1 = 1;
    char short_name[FRAME_TEXT_BUFSIZE];
    MY_copy_text(s_state.group_elec_name, GROUP_NAME_BUFSIZE, MY_ask_display_part_short_name(short_name));
    s_state.require_create_name_note = 1;
    s_state.add_elec_count_note = 1;
    s_state.note_word_type = 1;
    s_state.note_site_type = 1;
    s_state.note_color = 1;
    s_state.word_height = 5.0;
    s_state.word_height_width_ratio = 0.7;
  }
  char defaults[6][WF_SPARK_TEXT_BUFSIZE];
  if (!read_config_edm_descr(defaults, 1)) return UF_UI_CB_EXIT_DIALOG;
  // Has to follow the block above, since the name shown for a group without attributes comes from
  // s_state.
  load_group_values(dialog_id, defaults);
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  char remarks[FRAME_TEXT_BUFSIZE];
  if (read_config_value_char("remark_add_item_option_value:", remarks, GROUP_CONFIG)) {
    static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
    int count = 0;
    MY_split_semicolon_list(remarks, fields, &count);
    // One place more than the remarks, for the empty entry in front. Two remarks give three
    // entries, and menu index 1 is then fields[0]. The entries point into fields and hold no text
    // of their own.
    const char *entries[FRAME_OPTION_FIELDS + 1];
    entries[0] = EMPTY_ENTRY;
    for (int i = 0; i < count; ++i) entries[i + 1] = fields[i];
    if (count > 0) MY_dlg_set_entries(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_OPTION_18, entries, count + 1);
    set_name_note_sensitivity(dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

// The items are read back into s_state and saved while the dialog still exists. The group is
// released here as well, so nothing that runs after the close step may count on s_run.elec_p.
static int save_group_info_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dlg_record_save(dialog_id, &s_record, path, "写默认值错误!");
  free_group();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int take_part_name_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // Room for 29 bytes and the end, so a longer part name is cut. The first-run name in
  // load_group_info_dialog is not held to this limit but to the whole name field.
  char short_name[FRAME_TEXT_BUFSIZE], name[PART_NAME_TAKEN + 1];
  MY_copy_text(name, sizeof name, MY_ask_display_part_short_name(short_name));
  MY_dlg_set_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_1, name);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int pick_group_remark_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  int index = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_OPTION_18);
  if (index > 0) {
    char remark[FRAME_OPTION_FIELD_BUFSIZE], note[GROUP_TEXT_BUFSIZE];
    MY_dlg_entry_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_OPTION_18, index, remark, sizeof remark);
    MY_dlg_ask_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_13, note, sizeof note);
    // A remark that already occurs anywhere in the note is not added again; this compares
    // substrings, so "A1" counts as present in a note with "A10". The length test keeps one byte
    // for the end, and a remark that does not fit leaves the note as it was. Remarks are joined
    // without a separator.
    if (strstr(note, remark) == NULL && strlen(note) + strlen(remark) < sizeof note) {
      strcat(note, remark);
      MY_dlg_set_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_13, note);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int name_note_toggle_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_name_note_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ---- apply ---- */

/* Everything an apply reads from the dialog. */
typedef struct group_values {
  // As typed; this spelling goes into GROUP_ELEC_NAME.
  char name[GROUP_NAME_BUFSIZE];
  // The same name with a to z raised. The name note and the proposed next name are made from it,
  // so the proposal comes out in capitals even when the typed name was not.
  char upper[GROUP_NAME_BUFSIZE];
  double rough_gap, finish_gap, middle_gap;
  int rough_count, finish_count, middle_count;
  int material, wire_cut;
  char note[GROUP_TEXT_BUFSIZE];
} group_values;

/* Writes the set on every picked electrode: 1 when all of it went, 0 at the
   first write the host refused (reported), the caller taking the set back. */
static int write_group_set(const group_values *v) {
  int whole = 1;
  for (int i = 0; i < s_run.elec_count && whole; ++i) {
    tag_t body = s_run.elec_p[i];
    // The chain ends at the first refusal and leaves the attributes and bodies before it written.
    // Call this only through write_group_set_whole, which holds the mark to go back to. An empty
    // group counts as whole and gives 1.
    whole = set_obj_string_att(body, "GROUP_ELEC_NAME", v->name) &&
            set_obj_real_attr(body, "GROUP_ELEC_ROUGH_SPACE", v->rough_gap) &&
            MY_set_obj_int_attr(body, "GROUP_ELEC_ROUGH_NUMBER", v->rough_count) &&
            set_obj_real_attr(body, "GROUP_ELEC_FINISH_SPACE", v->finish_gap) &&
            MY_set_obj_int_attr(body, "GROUP_ELEC_FINISH_NUMBER", v->finish_count) &&
            set_obj_real_attr(body, "GROUP_ELEC_MIDDLE_SPACE", v->middle_gap) &&
            MY_set_obj_int_attr(body, "GROUP_ELEC_MIDDLE_NUMBER", v->middle_count) &&
            MY_set_obj_int_attr(body, "GROUP_MATERIAL_TYPE", v->material) &&
            MY_set_obj_int_attr(body, "GROUP_REQUIRE_WCUT", v->wire_cut) &&
            set_obj_string_att(body, "GROUP_ELEC_NOTE", v->note);
  }
  return whole;
}

/* The set on every electrode or on none: a refused write takes the apply's
   writes back and says so (the refusal itself is in the listing). */
static int write_group_set_whole(const group_values *v) {
  UF_UNDO_mark_id_t mark = 0;
  // Without a mark a partial write could not be taken back, so nothing is written at all. The 0
  // also keeps apply_group_info from proposing a next name or making a note.
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return 0;
  if (write_group_set(v)) return 1;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  MY_show_message("电极信息没有写全, 所选电极保持原样, 请查看信息窗口!");
  return 0;
}

/* The drafting note of the lines at origin, mid-centred, in the absolute
   frame; the lettering preferences and the WCS are set back after. A WCS
   that cannot be read could not be set back: no note then. */
static void make_drafting_note(char lines[3][256], int k, const double origin[3], double height, double ratio,
                               int color) {
  tag_t old_wcs = NULL_TAG, matrix = NULL_TAG, temp = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&old_wcs)) != 0 || old_wcs == NULL_TAG) return;
  // Identity axes at the zero point make the WCS coincide with the absolute frame, the frame in
  // which make_name_note worked out the origin from the box of the solids.
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double zero[3] = {0, 0, 0};
  if (UF_CALL(UF_CSYS_create_matrix(identity, &matrix)) == 0 && UF_CALL(UF_CSYS_create_temp_csys(zero, matrix, &temp)) == 0)
    UF_CALL(UF_CSYS_set_wcs(temp));
  UF_DRF_lettering_preferences_t saved, lettering;
  // The preferences are changed only when the old ones could be read, because only then can they
  // be put back. Otherwise the note is made with the lettering in force, without the given height
  // and ratio.
  int have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  if (have_saved) {
    lettering = saved;
    lettering.align_position = 5;
    lettering.general_text.size = height;
    lettering.general_text.cspace_factor = 0.1;
    lettering.general_text.aspect_ratio = ratio;
    lettering.general_text.line_space_factor = 0.5;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
  // UF_DRF_create_note wants an array of writable string pointers and a writable origin, hence
  // these local arrays. Only the first k lines are used.
  char *texts[3] = {lines[0], lines[1], lines[2]};
  double at[3] = {origin[0], origin[1], origin[2]};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(k, texts, at, 0, &note)) == 0) {
    UF_CALL(UF_OBJ_set_color(note, color));
    // Kept only for a note that was really created; the next apply finds it here and deletes it
    // before it makes the new one.
    s_last_note = note;
  }
  // Runs whether or not the note was created, since the preferences apply to all later notes and
  // not just to this one.
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  if (old_wcs != NULL_TAG) UF_CALL(UF_CSYS_set_wcs(old_wcs));
  // Only after the old WCS is back: until then the temporary coordinate system is the one the WCS
  // rests on.
  if (temp != NULL_TAG) UF_CALL(UF_OBJ_delete_object(temp));
}

static void make_name_note(int dialog_id, const group_values *v) {
  // An apply with no bodies gets this far, because write_group_set has nothing to refuse then.
  // There is no box to place a note beside.
  if (s_run.elec_count == 0) return;
  char labels[3][FRAME_TEXT_BUFSIZE];
  static const char *const keys[3] = {"sel_group_elec_c_05:", "sel_group_elec_c_06:", "sel_group_elec_c_07:"};
  // All labels are read before the old note is deleted, so a text missing from the catalogue
  // leaves the note in the part untouched.
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(keys[i], labels[i], CATALOGUE)) return;
  forget_name_note(1);
  double min[3], max[3];
  if (!MY_solid_list_box(s_run.elec_p, s_run.elec_count, min, max)) return;
  // Rough, middle, finish, the order of the labels. The gap and count members of group_values are
  // declared with finish before middle, so take care when pairing them.
  const group_note_stage stages[3] = {{labels[0], v->rough_count, v->rough_gap},
                                      {labels[1], v->middle_count, v->middle_gap},
                                      {labels[2], v->finish_count, v->finish_gap}};
  char lines[3][256];
  // k must not exceed 3: lines, the texts of the drafting note and total_2d_line_list all have
  // three places.
  int k = group_note_lines(v->upper, stages, MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_22),
                           MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_23), lines);
  double height = MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_22);
  double ratio = MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_23);
  int kind = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_RADIO_21);
  int side = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_RADIO_22);
  int color = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_CTOL_24);
  double origin[3];
  // The length of the typed name serves for the capitals that are drawn, since raising a to z
  // changes no byte count.
  group_note_origin(min, max, height, ratio, strlen(v->name), k, kind, side, origin);
  // Kind 0 is one drafting note of k lines; any other value goes on to the lettering below, which
  // is drawn line by line as curves.
  if (kind == 0) return make_drafting_note(lines, k, origin, height, ratio, color);
  for (int i = 0; i < k; ++i) {
    // A failure ends the note but keeps the lines already drawn. Their curves are in s_run, so the
    // next apply removes them with the rest.
    if (!create_double_line_wor(lines[i], 1, height, ratio, origin, 0.0, &s_run.total_2d_line_list[i], color, 0,
                                0.1, NULL, NULL))
      return;
    // Only after the first line, so the later lines share one indent. With height 5 and ratio 0.7
    // they start 3.5 to the right of the name, and each lies 6.5 below the one before: y, y - 6.5,
    // y - 13.
    if (i == 0) origin[0] += height * ratio;
    origin[1] -= 1.3 * height;
  }
}

/* Button 1 of BLO_14: checks, writes the set, proposes the next name and
   makes the name note. */
static void apply_group_info(int dialog_id) {
  group_values v;
  // Also supplies the end of v.upper, as the loop below copies the characters without the closing
  // zero.
  memset(&v, 0, sizeof v);
  MY_dlg_ask_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_1, v.name, sizeof v.name);
  if (v.name[0] == '\0') return show_catalogue("sel_group_elec_c_02:");
  // Changes a to z only, one byte for one: "ab-1" becomes "AB-1". Both buffers have the same size,
  // so the copy cannot run past upper.
  for (size_t i = 0; v.name[i] != '\0'; ++i)
    v.upper[i] = (v.name[i] >= 'a' && v.name[i] <= 'z') ? (char)(v.name[i] - 'a' + 'A') : v.name[i];
  v.rough_gap = MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_2);
  v.finish_gap = MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_3);
  v.middle_gap = MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_4);
  v.rough_count = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_INT_4);
  v.finish_count = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_INT_5);
  v.middle_count = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_INT_6);
  v.material = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_RADIO_11);
  v.wire_cut = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_12);
  MY_dlg_ask_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_13, v.note, sizeof v.note);
  int make_note = MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_20);
  // The item's range in kFields allows 0, which would give lettering without size, so it is
  // refused here. Written as a negated comparison, the test turns away a value that is not a
  // number too. It stands before the write, so a refusal changes no attribute.
  if (make_note && !(MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_22) > 0))
    return show_catalogue("sel_group_elec_c_03:");
  if (make_note && !(MY_dlg_ask_real(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_REAL_23) > 0))
    return show_catalogue("sel_group_elec_c_04:");
  if (!write_group_set_whole(&v)) return;
  // Changes the name field only. The note below is made from v and still carries the name just
  // written, not the proposed one.
  if (MY_dlg_ask_int(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_TOGGLE_16)) {
    char next[GROUP_NAME_BUFSIZE];
    if (next_group_name(v.upper, next, sizeof next)) MY_dlg_set_text(SOURCE, dialog_id, CLUSTER_SPARK_DETAILS_STR_1, next);
  }
  if (make_note) make_name_note(dialog_id, &v);
}

static int group_info_buttons_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  if (data->value.integer == 0) {
    char prompt[FRAME_TEXT_BUFSIZE];
    // A local pointer, so that a selection that fails or is cancelled leaves the present group in
    // place. Only a successful one frees the old array and takes over the new.
    tag_t *picked = NULL;
    int count = 0;
    if (read_lang_text("sel_group_elec_c_01:", prompt, CATALOGUE) && MY_select_solids(&picked, &count, prompt)) {
      free_group();
      s_run.elec_p = picked;
      s_run.elec_count = count;
      // The former group's note stays in the part and is no longer tracked, so an apply to the new
      // group does not delete it. The dialog values are not reloaded from the new bodies either;
      // the next apply writes what the dialog shows.
      forget_name_note(0);
    }
  } else if (data->value.integer == 1) {
    apply_group_info(dialog_id);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CLUSTER_SPARK_DETAILS_ACTION_1, UF_STYLER_ACTIVATE_CB, take_part_name_step},
    {CLUSTER_SPARK_DETAILS_OPTION_18, UF_STYLER_ACTIVATE_CB, pick_group_remark_step},
    {CLUSTER_SPARK_DETAILS_BLO_14, UF_STYLER_ACTIVATE_CB, group_info_buttons_step},
    {CLUSTER_SPARK_DETAILS_TOGGLE_20, UF_STYLER_VALUE_CHANGED_CB, name_note_toggle_step},
};

/* The buttons do the work; OK leaves the dialog open. The record stays with
   the open and close steps: the open fills it between the spark defaults
   and the remark menu, and stops before it is shown when the defaults
   cannot be read. */
static void run_group_info_dialog(void) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, CLUSTER_SPARK_DETAILS_DIALOG);
  dialog.open = load_group_info_dialog;
  dialog.ok = elecinfo_stay_step;
  dialog.back = elecinfo_close_step;
  dialog.cancel = elecinfo_close_step;
  dialog.close = save_group_info_dialog;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  MY_dialog_run(&dialog);
}

/* ---- the three actions ---- */

static void open_group_info_dialog(void) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("spark_remark_tag_att_01:", prompt, CATALOGUE)) return;
  // The selection below writes straight into s_run, so an array still held there has to be freed
  // first or it would be lost.
  free_group();
  if (!MY_select_solids(&s_run.elec_p, &s_run.elec_count, prompt)) return;
  forget_name_note(0);
  run_group_info_dialog();
  free_group();
  // Releases the curve lists and leaves the last note in the part.
  forget_name_note(0);
}

/* The view's texts: look_elec_not_01: .. _10: and _15: .. _21:. */
static const char *const kLookKeys[] = {
    "look_elec_not_01:", "look_elec_not_02:", "look_elec_not_03:", "look_elec_not_04:", "look_elec_not_05:",
    "look_elec_not_06:", "look_elec_not_07:", "look_elec_not_08:", "look_elec_not_09:", "look_elec_not_10:",
    "look_elec_not_15:", "look_elec_not_16:", "look_elec_not_17:", "look_elec_not_18:", "look_elec_not_19:",
    "look_elec_not_20:", "look_elec_not_21:"};
static char s_look[17][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_look_lang = {CATALOGUE, kLookKeys, 17, s_look, 0};
/* The index of key look_elec_not_NN: in the block. */
static const char *look(int key) { return s_look[key <= 10 ? key - 1 : key - 5]; }

/* A listing line; a label and value too long for it are cut. */
static void write_line(const char *format, const char *label, const char *value) {
  // Holds the longest label and value plus 16 bytes for the format's own characters. Every format
  // passed in takes two strings, so callers with no value pass an empty one.
  char line[FRAME_TEXT_BUFSIZE + GROUP_TEXT_BUFSIZE + 16];
  if (snprintf(line, sizeof line, format, label, value) >= (int)sizeof line) line[sizeof line - 1] = '\0';
  MY_write_listing_window(line);
}

// label and none are key numbers for look(): the text before a stored value, and the text shown
// when the body has no such attribute. write_count takes them the same way, and a stored count of
// 0 is listed as a value.
static void write_gap(tag_t body, const char *title, int label, int none) {
  double gap = 0;
  char number[FRAME_NUMBER_TEXT_BUFSIZE];
  if (read_obj_real_att(body, title, &gap))
    write_line("\n%s %s", look(label), MY_format_decimals_trim(gap, 3, number));
  else
    write_line("\n%s%s", look(none), "");
}

static void write_count(tag_t body, const char *title, int label, int none) {
  int count = 0;
  char number[32];
  if (read_obj_int_att(body, title, &count)) {
    snprintf(number, sizeof number, "%d", count);
    write_line("\n%s  %s", look(label), number);
  } else {
    write_line("\n%s%s", look(none), "");
  }
}

static void list_one_group_body(tag_t body) {
  MY_write_listing_window("\n");
  char text[GROUP_TEXT_BUFSIZE], number[FRAME_NUMBER_TEXT_BUFSIZE];
  if (read_obj_string_att_sized(body, "GROUP_ELEC_NAME", text, sizeof text))
    write_line("\n%s %s", look(1), text);
  else
    write_line("\n%s%s", look(2), "");
  write_gap(body, "GROUP_ELEC_ROUGH_SPACE", 3, 4);
  // The middle stage is listed only when its count is above 0, and there is no text for its
  // absence. With a count of 2 and no stored gap, the gap line is left out and the count line
  // still appears.
  int middle = 0;
  double middle_gap = 0;
  if (read_obj_int_att(body, "GROUP_ELEC_MIDDLE_NUMBER", &middle) && middle > 0 &&
      read_obj_real_att(body, "GROUP_ELEC_MIDDLE_SPACE", &middle_gap))
    write_line("\n%s %s", look(19), MY_format_decimals_trim(middle_gap, 3, number));
  write_gap(body, "GROUP_ELEC_FINISH_SPACE", 5, 6);
  write_count(body, "GROUP_ELEC_ROUGH_NUMBER", 7, 8);
  if (middle > 0) {
    snprintf(number, sizeof number, "%d", middle);
    write_line("\n%s  %s", look(20), number);
  }
  write_count(body, "GROUP_ELEC_FINISH_NUMBER", 9, 10);
  int material = 0, wire_cut = 0;
  // Material 1 gives text 15, any higher value text 16; 0 or a missing attribute gives no line.
  if (read_obj_int_att(body, "GROUP_MATERIAL_TYPE", &material) && material > 0)
    write_line("\n%s%s", look(material == 1 ? 15 : 16), "");
  if (read_obj_int_att(body, "GROUP_REQUIRE_WCUT", &wire_cut) && wire_cut == 1) write_line("\n%s%s", look(17), "");
  if (read_obj_string_att_sized(body, "GROUP_ELEC_NOTE", text, sizeof text) && text[0] != '\0')
    write_line("\n%s  %s", look(18), text);
}

static void list_group_info(void) {
  if (!MY_lang_block_read(&s_look_lang)) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, SOURCE, &mark));
  tag_t *bodies = NULL;
  int count = 0;
  // The prompt is text 21 of the block, so the catalogue must have been read before the selection.
  if (!MY_select_solids(&bodies, &count, look(21))) return;
  for (int i = 0; i < count; ++i) list_one_group_body(bodies[i]);
  if (bodies != NULL) UF_free(bodies);
}

// The first text is the selection prompt, the second the question asked before anything is
// removed.
static const char *const kDeleteKeys[] = {"delect_elec_note_att_01:", "delect_elec_note_att_02:"};
static char s_delete[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_delete_lang = {CATALOGUE, kDeleteKeys, 2, s_delete, 0};

/* The set's titles by type, for deletion. */
static const char *const kGroupReals[] = {"GROUP_ELEC_ROUGH_SPACE", "GROUP_ELEC_FINISH_SPACE", "GROUP_ELEC_MIDDLE_SPACE"};
// Together the three lists name the ten attributes that write_group_set writes. A title added
// there belongs here too, in the list of its type, or it stays on the bodies after a delete.
static const char *const kGroupInts[] = {"GROUP_ELEC_ROUGH_NUMBER", "GROUP_ELEC_FINISH_NUMBER", "GROUP_ELEC_MIDDLE_NUMBER",
                                         "GROUP_MATERIAL_TYPE", "GROUP_REQUIRE_WCUT"};
static const char *const kGroupTexts[] = {"GROUP_ELEC_NOTE", "GROUP_ELEC_NAME"};

/* Removes the set from every body; a removal the host refuses (reported)
   takes the removals back to the mark (none: nothing can be taken back, so
   nothing is removed): 0 then. */
static int delete_group_sets(const tag_t *bodies, int count, UF_UNDO_mark_id_t mark) {
  if (mark == 0) return 0;
  int whole = 1;
  for (int i = 0; i < count && whole; ++i) {
    // Once one removal is refused, whole is 0 and the && skips every later call, so the loops run
    // out without touching anything more.
    for (const char *title : kGroupReals) whole = whole && delete_obj_real_att(bodies[i], title);
    for (const char *title : kGroupInts) whole = whole && delete_obj_int_att(bodies[i], title);
    for (const char *title : kGroupTexts) whole = whole && delete_obj_string_att(bodies[i], title);
  }
  if (!whole) UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  return whole;
}

static void delete_group_info(void) {
  if (!MY_lang_block_read(&s_delete_lang)) return;
  UF_UNDO_mark_id_t mark = 0;
  // Serves two ends: the user can undo the whole deletion, and delete_group_sets goes back to it
  // when a removal is refused.
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, SOURCE, &mark));
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_solids(&bodies, &count, s_delete[0])) return;
  // Answering no skips delete_group_sets and its message alike. The message appears only when the
  // deletion was agreed to and did not go through.
  if (ask_warning_two_buttons(s_delete[1], "yes", "no") && !delete_group_sets(bodies, count, mark))
    MY_show_message("电极属性没有全部删除, 所选电极保持原样, 请查看信息窗口!");
  if (bodies != NULL) UF_free(bodies);
}

/* texts, undo mark, menu item actions */
static const elecinfo_menu kMenu = {SOURCE,     CATALOGUE, {"ufusr_01:", "ufusr_02:", "ufusr_03:"}, "ufusr_05:",
                                    "ufusr_04:", SOURCE,   {open_group_info_dialog, list_group_info, delete_group_info}};

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  // Before the menu, because its actions free or delete whatever s_run and s_last_note hold. Stale
  // values there would be taken for live ones.
  run_reset();
  elecinfo_run_menu(&kMenu);
  UF_CALL(UF_terminate());
}
