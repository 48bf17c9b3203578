/* The dialogs of the program sheets' editions: the post list, the program
   sheet of the edition (its record in temp\<stem>_<release>.dat, one
   layout for every edition) and the NC folder box. */
#define UF_CALL_SOURCE prog_edition_source()
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "call_report.h"
#include "sheet_setting.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "post_category_dlg_items.h"
#include "prog_edition_internal.h"
#include "progsheetcam.h"
#include "sheet_dialog.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"


// Runs the dialogs of a program-sheet run and leaves the user's choices in the run record that the
// rest of the command reads. post_prog_dl drives it: it builds the field table, shows the post
// list, then the program sheet, and last, if asked for, a box for the NC folder. The steps share
// the context from prog_edition_current(), whose edition record supplies item names, files and
// keys, so one set of callbacks serves electrode and insert editions. A constructor loads
// remembered values and fills menus, rule functions grey items that depend on a toggle, and the OK
// step checks input before it lets the dialog close. The table must be built before the sheet
// opens, because its constructor, OK step and destructor work through it.
const char *prog_edition_source(void) {
  const prog_sheet_edition *e = prog_edition_current()->edition;
  return e ? e->source : "prog_edition";
}

/* ---- Small helpers */

#define CTX (prog_edition_current())
#define ED (CTX->edition)
#define RUN (CTX->run)
#define SRC prog_edition_source()

static int ask_int(int d, const char *item) { return MY_dlg_ask_int(SRC, d, item); }
// An edition passes NULL for an item its dialog lacks, so a NULL name is skipped here instead of
// at the callers.
static void set_sensitive(int d, const char *item, int on) {
  if (item) MY_dlg_set_sensitive(SRC, d, item, on);
}

static int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  return read_lang_text(key, text, PROGSHEET_CATALOGUE);
}

static void hide_item(int d, const char *item) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VISIBILITY;
  v.value.integer = 0;
  UF_CALL(UF_STYLER_set_value(d, &v));
}

/* The texts of the chosen rows of a list item (host memory freed); max + 1
   when more than max were chosen. */
static int chosen_rows(int d, const char *item, char rows[][256], int max) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(d, &v)) != 0) return 0;
  int n = 0;
  // The texts are copied out before UF_STYLER_free_value releases the host's strings. No more than
  // max rows are written, whatever the host reports.
  for (int i = 0; i < v.count && n < max; ++i) MY_copy_text(rows[n++], 256, v.value.strings[i]);
  int total = v.count;
  UF_STYLER_free_value(&v);
  // With max 8 and 10 rows chosen, 8 rows are filled and 9 is returned, so the caller can tell too
  // many from exactly enough. A failed read gives 0, the same as an empty choice.
  return total > max ? max + 1 : n;
}

// Gives row positions where chosen_rows gives texts. Positions beyond max are dropped without a
// sign, so a caller that must refuse too many rows has to ask chosen_rows first, as category_ok_cb
// does.
static int chosen_indices(int d, const char *item, int *out, int max) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_LIST_INDICES;
  if (UF_CALL(UF_STYLER_ask_value(d, &v)) != 0) return 0;
  int n = 0;
  for (int i = 0; i < v.count && n < max; ++i) out[n++] = v.value.integers[i];
  UF_STYLER_free_value(&v);
  return n;
}

static void choose_row(int d, const char *item, int row) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VALUE;
  v.value.integer = row;
  UF_CALL(UF_STYLER_set_value(d, &v));
}

static void list_rows(int d, const char *item, char rows[][256], int count) {
  const char *ptrs[PROG_PART_LIST_MAX];
  for (int i = 0; i < count && i < PROG_PART_LIST_MAX; ++i) ptrs[i] = rows[i];
  MY_dlg_set_entries(SRC, d, item, ptrs, count);
}

/* ---- The post list dialog */


static void category_state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path(ED->category_state, 0, path); }

// Fills the list in two blocks: the posts configured for the edition, then a separator and the
// remaining post names. An early return leaves the list empty but the dialog open. The configured
// slots stay in the context because category_ok_cb looks up the extensions there.
static int category_constructor_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char unused[FRAME_TEXT_BUFSIZE], label[FRAME_TEXT_BUFSIZE];
  if (!text_of("CATEGORY_constructor_c_01:", unused) || !text_of("CATEGORY_constructor_c_02:", label)) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  const double use_dir = CTX->use_post_dir;
  int saved[PROG_POSTS_MAX];
  // The value -1 stands for no remembered row, so a state file that cannot be read leaves nothing
  // preselected.
  for (int &s : saved) s = -1;
  {
    // Four bytes per position, lowest byte first, so 32 bytes hold eight positions. PROG_POSTS_MAX
    // must not grow past 8 unless this buffer and the one in category_ok_cb grow with it.
    unsigned char bytes[32];
    char path[FRAME_PATH_BUFSIZE];
    category_state_path(path);
    if (MY_read_dialog_state(path, bytes, sizeof bytes))
      for (int i = 0; i < PROG_POSTS_MAX; ++i)
        saved[i] = (int)(bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | (unsigned)bytes[4 * i + 3] << 24);
  }
  memset(CTX->configured, 0, sizeof CTX->configured);
  for (int i = 0; i < PROG_POSTS_MAX; ++i) {
    char key[64], value[FRAME_TEXT_BUFSIZE];
    // Keys count from 1 while slots count from 0. A key is expected for each slot: one that cannot
    // be read ends the fill, and a slot without a post holds the catalogue's "unused" text
    // instead.
    snprintf(key, sizeof key, ED->category_key, i + 1);
    if (!read_config_value_char(key, value, ED->config_path)) {
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    // The part after the last point is the file extension: "mill.a.nc" gives the name "mill.a" and
    // the extension "nc". A value without a point keeps the empty extension left by the memset.
    char *point = strrchr(value, '.');
    if (point) {
      *point = '\0';
      MY_copy_text(CTX->configured[i].extension, sizeof CTX->configured[i].extension, point + 1);
    }
    MY_copy_text(CTX->configured[i].name, sizeof CTX->configured[i].name, value);
  }
  int rows = 0;
  for (const chosen_post_slot &c : CTX->configured) {
    if (strcmp(c.name, unused) == 0) continue;
    // A row as the list shows it, cut at a character where the name is long.
    std::string row = c.extension[0] ? std::string(c.name) + "   (." + c.extension + ")    " + label
                                     : std::string(c.name) + "    " + label;
    MY_copy_text(CTX->post_rows[rows++], 256, row.c_str());
  }
  static char names[PROG_POST_NAMES_MAX][256];
  int name_count = 0;
  int cam_count = 0;
  char **cam_names = NULL;
  // With the setting at 0 the names come from the CAM session. Any other setting, or a failed
  // call, takes the else branch and reads the template post list instead.
  if (use_dir == 0 && UF_CALL(UF_CAM_opt_ask_post_names(&cam_count, &cam_names)) == 0) {
    for (int i = 0; i < cam_count && name_count < PROG_POST_NAMES_MAX; ++i) MY_copy_text(names[name_count++], 256, cam_names[i]);
    UF_free_string_array(cam_count, cam_names);
  } else {
    read_template_post_list(names, PROG_POST_NAMES_MAX, &name_count);
  }
  if (name_count > 0) strcpy(CTX->post_rows[rows++], "---------------------------------");
  for (int i = 0; i < name_count; ++i) {
    bool configured = false;
    // A post already shown in the configured block is not listed a second time. The comparison is
    // exact, so names differing in case both appear.
    for (const chosen_post_slot &c : CTX->configured) configured = configured || strcmp(c.name, names[i]) == 0;
    if (!configured) MY_copy_text(CTX->post_rows[rows++], 256, names[i]);
  }
  // Sized for the worst case: each configured slot in use, the separator, and the full number of
  // post names with no duplicate among them.
  const char *ptrs[PROG_POSTS_MAX + PROG_POST_NAMES_MAX + 1];
  for (int i = 0; i < rows; ++i) ptrs[i] = CTX->post_rows[i];
  MY_dlg_set_entries(SRC, d, POST_CATEGORY_MULTI_LIST_0, ptrs, rows);
  // Positions are remembered, not names, so they are applied after the rows are final and tested
  // against the present row count; a shorter list than last time drops the ones past its end.
  for (int s : saved)
    if (s >= 0 && s < rows) choose_row(d, POST_CATEGORY_MULTI_LIST_0, s);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Shows the reason and returns the code that keeps the dialog open, so a check can refuse a choice
// in one return statement.
static int category_keep(const char *key) {
  MY_show_catalogue_text(key, PROGSHEET_CATALOGUE);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Turns the picked rows back into post names and extensions. The slots are gathered in a local
// array and copied to the run after the last check, so a refused choice leaves RUN->posts as it
// was.
static int category_ok_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char refused[FRAME_TEXT_BUFSIZE];
  if (!text_of("CATEGORY_ok_c_02:", refused)) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  RUN->first_post[0] = '\0';
  static char picked[PROG_POSTS_MAX + 1][256];
  // The separator row counts towards n if it was picked, since it is filtered out in the loop
  // below and not by chosen_rows.
  int n = chosen_rows(d, POST_CATEGORY_MULTI_LIST_0, picked, PROG_POSTS_MAX);
  if (n == 0) return category_keep("CATEGORY_ok_c_01:");
  if (n > PROG_POSTS_MAX) return category_keep("CATEGORY_ok_c_04:");
  chosen_post_slot slots[PROG_POSTS_MAX];
  memset(slots, 0, sizeof slots);
  int filled = 0;
  for (int i = 0; i < n; ++i) {
    // Matches the dashed separator that the constructor puts between the two blocks; picking it
    // along with real posts does no more than skip it.
    if (strstr(picked[i], "--------------------")) continue;
    // The entry is cut at its first blank, which leaves the name; an entry
    // marked unusable is refused whether the mark stands as its name or
    // after it.
    char *blank = strchr(picked[i], ' ');
    const char *rest = "";
    if (blank) {
      *blank = '\0';
      // The row "mill   (.nc)    text" splits into the name "mill" and the rest "(.nc)    text".
      // The run of blanks is skipped so that a mark following the name directly compares equal to
      // the catalogue text.
      for (rest = blank + 1; *rest == ' ';) ++rest;
    }
    if (refused[0] && (strcmp(picked[i], refused) == 0 || strcmp(rest, refused) == 0))
      return category_keep("CATEGORY_ok_c_03:");
    // A post's name becomes a folder of the NC files when several are
    // chosen: a name that could lead elsewhere is refused here.
    if (!prog_edition_name_safe(picked[i])) {
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    chosen_post_slot &slot = slots[filled++];
    MY_copy_text(slot.name, sizeof slot.name, picked[i]);
    // The extension is taken from the configured slot, not parsed back from the row text. A post
    // from the second block matches no slot and keeps an empty extension.
    for (const chosen_post_slot &c : CTX->configured)
      if (strcmp(c.name, slot.name) == 0) {
        MY_copy_text(slot.extension, sizeof slot.extension, c.extension);
        break;
      }
    slot.used = 1;
    if (!RUN->first_post[0]) MY_copy_text(RUN->first_post, sizeof RUN->first_post, slot.name);
  }
  // The separator alone picks no postprocessor: as nothing picked (a run
  // without one would write no NC file and report nothing).
  if (filled == 0) return category_keep("CATEGORY_ok_c_01:");
  memcpy(RUN->posts, slots, sizeof slots);
  int indices[PROG_POSTS_MAX];
  int k = chosen_indices(d, POST_CATEGORY_MULTI_LIST_0, indices, PROG_POSTS_MAX);
  unsigned char bytes[32];
  for (int i = 0; i < PROG_POSTS_MAX; ++i) {
    // Unused places are stored as -1, four bytes of 0xFF, which the constructor reads back as -1.
    // Position 300 is stored as 2C 01 00 00.
    unsigned v = (unsigned)(i < k ? indices[i] : -1);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = (unsigned char)(v >> (8 * b));
  }
  char path[FRAME_PATH_BUFSIZE];
  category_state_path(path);
  // a write that fails leaves the choices remembered before (the message says so)
  MY_write_dialog_state(path, bytes, sizeof bytes, "写默认值错误!");
  return UF_UI_CB_EXIT_DIALOG;
}

/* ---- The program-sheet dialog's record, as a table of the edition's items */

#define ST prog_sheet_dialog_state

// Appends at field_count, which build_record_table resets to 0 first. There is no bound test, so
// CTX->fields must have room for the rows added there.
static void add_field(MY_dlg_field f) { CTX->fields[CTX->record.field_count++] = f; }

/* The rows every edition shares, with the edition's own item names where
   they differ (a NULL item: the file keeps the value alone). */
static void build_record_table(void) {
  // The same rows are added in the same order for each edition, so the state files share one
  // layout. An edition without an item passes NULL instead of leaving the row out. Fields flagged
  // MY_FIELD_SET_BY_COMMAND are ones the constructor and read_items fill and read themselves.
  const prog_sheet_edition *e = ED;
  const bool elec = prog_edition_is_electrode();
  CTX->record.source = SRC;
  CTX->record.fields = CTX->fields;
  CTX->record.field_count = 0;
  CTX->record.data = &RUN->state;
  CTX->record.size = sizeof RUN->state;
  CTX->record.filled = 0;
  add_field(MY_TEXT_FIELD("STR_0", ST, mould_no, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_TEXT_FIELD(e->insert_no_item, ST, insert_no, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_TEXT_FIELD(NULL, ST, note_font, 0));
  add_field(MY_TEXT_FIELD(NULL, ST, dim_font, 0));
  add_field(MY_INT_FIELD("RADIO_4", ST, prog_sheet_add_aix, 0, 1, 0, 0));
  // This range is far wider than the layers 1 to 256 that ok_cb accepts; ok_cb and destructor_cb
  // do the narrowing and put the earlier layer back.
  add_field(MY_INT_FIELD("INT_3", ST, save_aix_layer, -100000, 100000, 253, 0));
  add_field(MY_INT_FIELD(e->part_type_item, ST, part_type, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_TOGGLE_FIELD("TOGGLE_5", ST, mat_have_info_use_info_mat, 1, 0));
  add_field(MY_INT_FIELD(e->material_item, ST, elec_type, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_INT_FIELD(e->desc_item, ST, desc, 0, 1000, 1, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_INT_FIELD("OPTION_9", ST, nc_suffix, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_TOGGLE_FIELD("TOGGLE_8", ST, sheet_add_nc_suffix_name, 0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_32", ST, create_ori_dim, 1, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_33", ST, add_dist_dim, 0, 0));
  add_field(MY_TOGGLE_FIELD(elec ? "TOGGLE_9" : NULL, ST, add_elec_body_dim, 1, 0));
  add_field(MY_INT_FIELD("RADIO_9", ST, compute_type, 0, 1, 1, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_11", ST, create_nc_prog_dir, 0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_13", ST, nc_file_follow_part_path, 0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_14", ST, require_excel_prog_sheet, 0, 0));
  add_field(MY_INT_FIELD("OPTION_15", ST, excel_sheet_view, 0, 4, 4, 0));
  add_field(MY_TEXT_FIELD("WIDE_S_1", ST, nc_file_dir, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_43", ST, use_ug_prog_time, 1, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_28", ST, use_add_sub_feed, 0, 0));
  add_field(MY_REAL_FIELD("REAL_29", ST, add_sub_feed_len, 0.0, 1000.0, 3.0, 0));
  add_field(MY_REAL_FIELD("REAL_30", ST, rapid_feed, 1.0, 1000000.0, 5000.0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_29", ST, mach_time_use_hour_and_minute, (double)e->hours_minutes_default, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_21", ST, require_sel_nc_file_site, 0, 0));
  add_field(MY_TOGGLE_FIELD(elec ? "TOGGLE_35" : NULL, ST, elec_size_use_kl_size, 0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_3", ST, axis_save_to_work_layer, 0, 0));
  add_field(MY_TOGGLE_FIELD(e->merge_item, ST, post_single_group_nc, 0, 0));
  add_field(MY_INT_FIELD(e->outputs_item, ST, prog_and_post, 0, 2, 0, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_18", ST, require_ug_prog_sheet, 1, 0));
  add_field(MY_INT_FIELD("RADIO_27", ST, excel_sheet_2d_3d_view_type, 0, 2, 1, 0));
  add_field(MY_INT_FIELD("OPTION_12", ST, mach_dir_face, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND));
  add_field(MY_TOGGLE_FIELD("TOGGLE_16", ST, specify_ug_sheet_name, 0, 0));
  add_field(MY_TEXT_FIELD("STR_17", ST, ug_sheet_name, 0));
  add_field(MY_TOGGLE_FIELD("TOGGLE_48", ST, use_note_color, 1, 0));
  add_field(MY_TOGGLE_FIELD(prog_edition_is_grouped() ? "TOGGLE_70" : NULL, ST,
                            allow_all_oper_in_one_group, 0, 0));
  // The insert editions have no electrode-dimension and spark-count
  // colours: those two fields keep what the file holds.
  add_field(MY_INT_FIELD("CTOL_52", ST, colors.cell_wireframe, 1, 216, 101, 0));
  add_field(MY_INT_FIELD("CTOL_54", ST, colors.cell_note, 1, 216, 2, 0));
  add_field(MY_INT_FIELD("CTOL_56", ST, colors.outside_dim, 1, 216, 2, 0));
  add_field(MY_INT_FIELD(elec ? "CTOL_58" : NULL, ST, colors.elec_body_dim, 1, 216, 83, 0));
  add_field(MY_INT_FIELD("CTOL_60", ST, colors.solid_name, 1, 216, 73, 0));
  add_field(MY_INT_FIELD("CTOL_62", ST, colors.axis_and_arrow, 1, 216, 186, 0));
  add_field(MY_INT_FIELD("CTOL_64", ST, colors.part_path, 1, 216, 83, 0));
  add_field(MY_INT_FIELD(elec ? "CTOL_66" : NULL, ST, colors.spark_count, 1, 216, 32, 0));
  add_field(MY_INT_FIELD("CTOL_68", ST, colors.other, 1, 216, 18, 0));
  // The order must match the colour rows above and the order of the integers in prog_sheet_colors,
  // because set_color_items pairs them by position.
  static const char *const kAll[9] = {"CTOL_52", "CTOL_54", "CTOL_56", "CTOL_58", "CTOL_60",
                                      "CTOL_62", "CTOL_64", "CTOL_66", "CTOL_68"};
  // Electrode editions get nine entries. Insert editions get seven, with CTOL_58 and CTOL_66 left
  // out and the later items moved up.
  CTX->color_count = 0;
  for (const char *item : kAll)
    if (elec || (strcmp(item, "CTOL_58") != 0 && strcmp(item, "CTOL_66") != 0)) CTX->color_items[CTX->color_count++] = item;
}

// The shared defaults come first, then the one value that differs by edition; the other order
// would lose the edition's choice.
void prog_edition_state_defaults(prog_sheet_dialog_state *state) {
  prog_sheet_state_defaults(state);
  state->mach_time_use_hour_and_minute = ED->hours_minutes_default;
}

// The 1 puts the release into the file name, while category_state_path passes 0 and gets a name
// without it.
static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path(ED->state_stem, 1, path); }

/* ---- Sensitivity rules */

static void rule_nc_dir(int d) {
  // The folder can be typed or browsed when neither toggle is on. Following the part path also
  // greys TOGGLE_21, and post_prog_dl likewise skips the folder box when the part path is
  // followed, even if TOGGLE_21 is still set.
  int follow = ask_int(d, "TOGGLE_13"), pick = ask_int(d, "TOGGLE_21");
  set_sensitive(d, "TOGGLE_21", !follow);
  set_sensitive(d, "WIDE_S_1", !follow && !pick);
  set_sensitive(d, "ACTION_2", !follow && !pick);
}
static void rule_feed(int d) {
  // REAL_29 needs two conditions: TOGGLE_43 off and TOGGLE_28 on. The other two items depend on
  // TOGGLE_43 alone.
  int host = ask_int(d, "TOGGLE_43"), slow = ask_int(d, "TOGGLE_28");
  set_sensitive(d, "TOGGLE_28", !host);
  set_sensitive(d, "REAL_30", !host);
  set_sensitive(d, "REAL_29", !host && slow);
}
// Looks at TOGGLE_28 alone. That is enough when the user changes this toggle, because rule_feed
// greys it while TOGGLE_43 is on.
static void rule_corner(int d) { set_sensitive(d, "REAL_29", ask_int(d, "TOGGLE_28")); }
static void rule_axis_layer(int d) { set_sensitive(d, "INT_3", !ask_int(d, "TOGGLE_3")); }
static void rule_sheet_name(int d) { set_sensitive(d, "STR_17", ask_int(d, "TOGGLE_16")); }
static void rule_sub_folder(int d) { set_sensitive(d, "STR_12", ask_int(d, "TOGGLE_11")); }
static void sync_color_items(int d) {
  int on = ask_int(d, "TOGGLE_48");
  for (int i = 0; i < CTX->color_count; ++i) set_sensitive(d, CTX->color_items[i], on);
}

static void set_color_items(int d, const prog_sheet_colors *c) {
  // Reads the colour structure as nine consecutive integers starting at cell_wireframe. A member
  // added, moved or given another type there shifts the colours shown by the dialog.
  const int *v = &c->cell_wireframe;
  static const int kSlot[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0, k = 0; i < 9; ++i) {
    bool elec_only = i == 3 || i == 7;
    // Here i walks the colours and k walks the items this edition shows. In an insert edition i =
    // 3 is skipped, so i = 4 goes to color_items[3], which is CTOL_60.
    if (elec_only && !prog_edition_is_electrode()) continue;
    MY_dlg_set_int(SRC, d, CTX->color_items[k++], v[kSlot[i]]);
  }
}

/* ---- Constructor, OK, destructor */


/* An option menu from a ";" list of the configuration after fixed first
   entries; 0 when the key is missing. */
static int fill_option(int d, const char *item, const char *key, const char *const *first, int first_count, int index) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, value, ED->config_path)) return 0;
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  // An empty list leaves the menu as the dialog file has it and still counts as success; a key
  // that cannot be read is what gives 0.
  if (count > 0) {
    const char *entries[FRAME_OPTION_FIELDS + 3];
    int n = 0;
    // The fixed entries take the first positions, so a stored index counts them too: with two
    // fixed entries, index 2 is the first value of the configuration.
    for (int i = 0; i < first_count; ++i) entries[n++] = first[i];
    for (int i = 0; i < count && n < FRAME_OPTION_FIELDS + 3; ++i) entries[n++] = fields[i];
    MY_dlg_set_entries(SRC, d, item, entries, n);
    // A remembered index past the end of a shortened list is not applied, and the menu keeps the
    // choice it has.
    if (index >= 0 && index < n) MY_dlg_set_int(SRC, d, item, index);
  }
  return 1;
}

static int fill_materials(int d) {
  material_entry *materials = NULL;
  if (!read_mat_densit(&materials)) return 0;
  const char *entries[FRAME_OPTION_FIELDS + 1];
  int n = 0;
  // Position 0 is the catalogue's fixed text, so an elec_type of 3 means the third material of the
  // list.
  entries[n++] = CTX->option_texts[1];
  for (material_entry *m = materials; m && n < FRAME_OPTION_FIELDS + 1; m = m->next) entries[n++] = m->name;
  MY_dlg_set_entries(SRC, d, ED->material_item, entries, n);
  if (RUN->state.elec_type < n) MY_dlg_set_int(SRC, d, ED->material_item, RUN->state.elec_type);
  // The entries point at the names held by these nodes, so the list is freed after the menu has
  // been given its entries. The next pointer is saved before its node goes.
  while (materials) {
    material_entry *next = materials->next;
    free(materials);
    materials = next;
  }
  return 1;
}

static int fill_part_types(int d) {
  const char *first[1] = {CTX->option_texts[1]};
  return fill_option(d, ED->part_type_item, "dlg_part_type_value:", first, 1, RUN->state.part_type);
}

/* The mould number from the shown bodies: the first MODEL_NUMBER, then the
   first PART_PROJECT_NO over it. */
static void fill_mould_no_from_solids(int d) {
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&bodies, &count)) return;
  char mould[FRAME_ATTR_TEXT_BUFSIZE] = "";
  // The loop passes over bodies whose number is missing or empty and stops at the first text
  // found. The project number below is searched from the first body again, so it may come from
  // another body.
  for (int i = 0; i < count && !mould[0]; ++i) read_obj_string_att(bodies[i], "MODEL_NUMBER", mould);
  char project[FRAME_ATTR_TEXT_BUFSIZE] = "";
  for (int i = 0; i < count && !project[0]; ++i) read_obj_string_att(bodies[i], "PART_PROJECT_NO", project);
  if (project[0]) MY_copy_text(mould, sizeof mould, project);
  if (mould[0]) MY_dlg_set_text(SRC, d, "STR_0", mould);
  UF_free(bodies);
}

// The insert editions' counterpart of fill_mould_no_from_solids, which fills the insert number as
// well. Two searches run in turn, and the second overwrites what the first has set.
void fill_mould_and_insert_numbers(int d) {
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_screen_view_soli(&bodies, &count)) return;
  for (int i = 0; i < count; ++i) {
    char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
    // The search stops at the first body carrying MR_NUMBER, and the mould number is taken from
    // that same body so that the two belong together.
    if (!read_obj_string_att(bodies[i], "MR_NUMBER", value)) continue;
    MY_dlg_set_text(SRC, d, ED->insert_no_item, value);
    char mould[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (read_obj_string_att(bodies[i], "MODEL_NUMBER", mould) && mould[0]) MY_dlg_set_text(SRC, d, "STR_0", mould);
    break;
  }
  // PART_PROJECT_NO takes precedence over the numbers above, and the insert number then comes from
  // the body's object name. An empty project number or name leaves the earlier text standing.
  for (int i = 0; i < count; ++i) {
    char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (!read_obj_string_att(bodies[i], "PART_PROJECT_NO", value)) continue;
    if (value[0]) MY_dlg_set_text(SRC, d, "STR_0", value);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (MY_read_object_name(bodies[i], name) > 0 && name[0]) MY_dlg_set_text(SRC, d, ED->insert_no_item, name);
    break;
  }
  UF_free(bodies);
}

static int constructor_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  const bool elec = prog_edition_is_electrode();
  // The electrode editions share one dialog file: the hand-made one hides
  // what it lacks, the grouped one keeps the hand-made merge switch (which
  // merges picked programmes, not sub-groups) greyed.
  if (ED->kind == PROG_EDITION_MANUAL_ELEC) {
    hide_item(d, "TOGGLE_70");
    hide_item(d, "TOGGLE_30");
  } else if (ED->kind == PROG_EDITION_GROUPED_ELEC) {
    MY_dlg_set_sensitive(SRC, d, "TOGGLE_31", 0);
  }
  // Drops what the record held from an earlier opening before new values are loaded; the
  // destructor decides by record.filled whether there is anything to write.
  MY_dlg_record_forget(&CTX->record);
  for (int i = 0; i < 3; ++i) {
    char key[40];
    snprintf(key, sizeof key, "constructor_cb_%02d:", i + 1);
    if (!text_of(key, CTX->option_texts[i])) {
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  prog_sheet_dialog_state *s = &RUN->state;
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  // A state file that is missing or not accepted gives the edition's defaults, so the lines below
  // work on a filled record either way.
  if (!MY_dlg_record_read_file(path, &CTX->record)) prog_edition_state_defaults(s);
  char text[FRAME_TEXT_BUFSIZE] = "";
  // A number supplied by the configured lookup replaces the remembered one before the values go to
  // the dialog. The lookup is handed the old number.
  if (sheet_fill_dlg_mold_no(ED->config_path, s->mould_no, text, sizeof text))
    MY_copy_text(s->mould_no, sizeof s->mould_no, text);
  if (!elec && fill_dlg_part_no(ED->config_path, s->insert_no, text, sizeof text))
    MY_copy_text(s->insert_no, sizeof s->insert_no, text);
  MY_dlg_record_to_dialog(d, &CTX->record);
  MY_dlg_set_text(SRC, d, "STR_0", s->mould_no);
  if (!elec) MY_dlg_set_text(SRC, d, ED->insert_no_item, s->insert_no);
  // The hand-made insert edition fills its part types before the materials.
  bool menus = true;
  // The && chain stops at the first menu that cannot be filled, and the suffix, description,
  // sub-folder and direction items below are then left unfilled as well.
  if (ED->kind == PROG_EDITION_MANUAL_INSERT) menus = fill_part_types(d) && fill_materials(d);
  else if (!elec) menus = fill_materials(d) && fill_part_types(d);
  else menus = fill_materials(d);
  const char *suffix_first[1] = {CTX->option_texts[0]};
  const char *desc_first[2] = {CTX->option_texts[1], CTX->option_texts[2]};
  const char *face_first[1] = {"空的"};
  if (menus && fill_option(d, "OPTION_9", "dlg_nc_suffix_value:", suffix_first, 1, s->nc_suffix) &&
      fill_option(d, ED->desc_item, "dlg_desc_value:", desc_first, 2, s->desc)) {
    int source = 0;
    prog_read_post_dir_source(ED->config_path, &source);
    char sub[FRAME_PATH_BUFSIZE] = "";
    // Source 0 proposes the display part's short name as sub-folder. Another source proposes the
    // name of the first start node, or an empty text when there is no node or it has no name.
    if (source == 0)
      MY_ask_display_part_short_name(sub);
    else if (CTX->start_count > 0 && MY_read_object_name(CTX->start_nodes[0], sub) <= 0)
      sub[0] = '\0';
    MY_dlg_set_text(SRC, d, "STR_12", sub);
    fill_option(d, "OPTION_12", "dlg_mach_dir_face_value:", face_first, 1, s->mach_dir_face);
  }
  // Runs after STR_0 and the insert number were set from the record, so numbers found on the shown
  // bodies win over remembered ones.
  if (elec)
    fill_mould_no_from_solids(d);
  else
    fill_mould_and_insert_numbers(d);
  set_color_items(d, &s->colors);
  sync_color_items(d);
  sheet_set_font_option_menu(d, "OPTION_29", "OPTION_30", s->note_font, s->dim_font);
  rule_nc_dir(d);
  rule_corner(d);
  rule_axis_layer(d);
  // Must follow rule_corner. With TOGGLE_43 and TOGGLE_28 both on, rule_corner enables REAL_29 and
  // this call greys it again.
  rule_feed(d);
  rule_sub_folder(d);
  rule_sheet_name(d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The dialog's values into the record and the working values. */
static void read_items(int d) {
  // The record call comes first, and the items handled by hand are then read over it. Menus are
  // kept twice: the index goes to the state for the next run, the shown text to the run for the
  // sheets.
  MY_dlg_record_from_dialog(d, &CTX->record);
  prog_sheet_dialog_state *s = &RUN->state;
  MY_dlg_ask_text(SRC, d, "STR_0", s->mould_no, sizeof s->mould_no);
  if (ED->insert_no_item) MY_dlg_ask_text(SRC, d, ED->insert_no_item, s->insert_no, sizeof s->insert_no);
  s->elec_type = ask_int(d, ED->material_item);
  s->desc = ask_int(d, ED->desc_item);
  s->nc_suffix = ask_int(d, "OPTION_9");
  s->mach_dir_face = ask_int(d, "OPTION_12");
  char entry[256] = "";
  MY_dlg_entry_text(SRC, d, "OPTION_9", s->nc_suffix, entry, sizeof entry);
  // Puts the point in front, so the entry "NC" becomes ".NC"; at most 50 bytes of the entry are
  // taken.
  snprintf(RUN->nc_suffix_text, sizeof RUN->nc_suffix_text, ".%.50s", entry);
  MY_dlg_entry_text(SRC, d, ED->material_item, s->elec_type, RUN->material_text, sizeof RUN->material_text);
  MY_dlg_entry_text(SRC, d, ED->desc_item, s->desc, RUN->desc_text, sizeof RUN->desc_text);
  MY_dlg_entry_text(SRC, d, "OPTION_12", s->mach_dir_face, RUN->mach_dir_face_text, sizeof RUN->mach_dir_face_text);
  if (ED->part_type_item) {
    s->part_type = ask_int(d, ED->part_type_item);
    RUN->part_type_text[0] = '\0';
    // Position 0 is the fixed first entry and names no part type, so the text stays empty for it.
    if (s->part_type > 0)
      MY_dlg_entry_text(SRC, d, ED->part_type_item, s->part_type, RUN->part_type_text,
                        sizeof RUN->part_type_text);
  }
  MY_dlg_ask_text(SRC, d, "STR_12", RUN->dir_name, sizeof RUN->dir_name);
  int font1 = ask_int(d, "OPTION_29"), font2 = ask_int(d, "OPTION_30");
  // Item 0 names no font here, so the font already in the record is kept.
  if (font1 > 0) MY_copy_text(s->note_font, sizeof s->note_font, sheet_font_name_of_item(font1));
  if (font2 > 0) MY_copy_text(s->dim_font, sizeof s->dim_font, sheet_font_name_of_item(font2));
  if (strstr(s->note_font, "Arial")) RUN->arial_font = 1;
}

static int ok_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char extra[FRAME_TEXT_BUFSIZE];
  if (!text_of("ok_cb_01:", CTX->option_texts[3]) || !text_of("ok_cb_02:", extra)) {
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // read_items overwrites the state, so the layer is saved first; after a refusal the state again
  // holds the layer from before this attempt.
  int saved_layer = RUN->state.save_aix_layer;
  read_items(d);
  if (RUN->state.save_aix_layer < 1 || RUN->state.save_aix_layer > 256) {
    RUN->state.save_aix_layer = saved_layer;
    MY_show_message(CTX->option_texts[3]);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // With part files listed the run works through that list, so no programme needs to be selected.
  if (CTX->part_count > 0) {
    return UF_UI_CB_EXIT_DIALOG;
  }
  int count = 0;
  tag_t *nodes = NULL;
  UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes));
  // A selection made while the dialog was open goes before the one the command started with. take
  // may point into nodes, which is why nodes is freed after the copy.
  const tag_t *take = count > 0 ? nodes : CTX->start_nodes;
  int take_count = count > 0 ? count : CTX->start_count;
  if (take_count == 0) {
    UF_free(nodes);
    MY_show_message("你倘未选择一个程式名或程式组群,请选择程式名或程式组群!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // The context owns this array. It is released and set to NULL before the copy, so a second OK
  // does not leak the first array and a failed copy leaves no pointer to freed memory.
  UF_free(CTX->nodes);
  CTX->nodes = NULL;
  int ok = copy_tag_array(take, take_count, &CTX->nodes, &CTX->node_count);
  UF_free(nodes);
  if (!ok) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  return UF_UI_CB_EXIT_DIALOG;
}

static int destructor_cb(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  // The write does not ask how the dialog closed, so changed settings are remembered without an OK
  // too. A record that was not filled leaves the state file alone.
  if (CTX->record.filled) {
    int layer = RUN->state.save_aix_layer;
    read_items(d);
    // An out-of-range layer is replaced silently here, since the dialog is closing and the user
    // can no longer correct it.
    if (RUN->state.save_aix_layer < 1 || RUN->state.save_aix_layer > 256) RUN->state.save_aix_layer = layer;
    char path[FRAME_PATH_BUFSIZE];
    state_path(path);
    MY_dlg_record_write_file(path, &CTX->record, "写错误!");
  }
  sheet_forget_font_list();
  return UF_UI_CB_CONTINUE_DIALOG;
}

// Wraps a rule in the callback signature the item table needs and keeps the dialog open, so the
// same rule can also be called directly from constructor_cb.
#define RULE_CB(name, rule)                                               \
  static int name(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {    \
    rule(d);                                                              \
    return UF_UI_CB_CONTINUE_DIALOG;                                      \
  }
RULE_CB(toggle_axis_layer_cb, rule_axis_layer)
RULE_CB(toggle_sheet_name_cb, rule_sheet_name)
RULE_CB(toggle_sub_folder_cb, rule_sub_folder)
RULE_CB(nc_dir_items_cb, rule_nc_dir)
RULE_CB(feed_items_cb, rule_feed)
RULE_CB(corner_slowdown_cb, rule_corner)
RULE_CB(sync_color_items_cb, sync_color_items)

/* The folder box proposes a file 1.nc in the folder of WIDE_S_1 (D:\ when
   that folder is not there). */
static void browse_nc_dir(int d) {
  char dir[512] = "", proposal[600] = "D:\\1.nc";
  MY_dlg_ask_text(SRC, d, "WIDE_S_1", dir, sizeof dir);
  if (dir[0]) {
    char *point = strrchr(dir, '.');
    char *slash = strrchr(dir, '\\');
    // A point after the last backslash is taken as the sign of a file name: "D:\nc\1.nc" is cut to
    // "D:\nc", while "D:\v1.2\nc" stays whole.
    if (point && slash && point > slash) slash[0] = '\0';
    size_t n = strlen(dir);
    // One byte larger than dir, for the backslash that may be added.
    char folder[sizeof dir + 1];
    snprintf(folder, sizeof folder, "%s%s", dir, n > 0 && dir[n - 1] == '\\' ? "" : "\\");
    if (kx_access(folder, 0) == 0) snprintf(proposal, sizeof proposal, "%s1.nc", folder);
  }
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("选择 NC 目录", "Select dir", "*.*", proposal, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return;
  // The box returns a file, of which the folder part is kept: "D:\nc\1.nc" gives "D:\nc". Without
  // a backslash the item is cleared.
  char *slash = strrchr(chosen, '\\');
  if (slash)
    *slash = '\0';
  else
    chosen[0] = '\0';
  MY_dlg_set_text(SRC, d, "WIDE_S_1", chosen);
}
RULE_CB(browse_nc_dir_cb, browse_nc_dir)

static void reset_colors(int d) {
  prog_sheet_colors c;
  init_sheet_color_defaults(&c);
  // Changes the dialog's items alone; the colours reach the record when read_items next runs.
  set_color_items(d, &c);
}
RULE_CB(reset_sheet_colors_cb, reset_colors)

/* Part files into the list: at most PROG_PART_LIST_MAX paths of at most
   255 bytes; the others are named in one message. */
static void add_part_files(int d) {
  static char paths[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int count = 0;
  if (!multi_document_chooser(&count, paths, "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||")) return;
  int refused = 0;
  for (int i = 0; i < count; ++i) {
    const char *point = strrchr(paths[i], '.');
    if (!point || strcasecmp(point, ".prt") != 0) continue;
    // A path of 256 bytes or more would not fit a list row with its terminator and would name
    // another file if cut, so it is refused and counted. Files that are not .prt are passed over
    // above without being counted.
    if (CTX->part_count >= PROG_PART_LIST_MAX || strlen(paths[i]) >= 256) {
      ++refused;
      continue;
    }
    MY_copy_text(CTX->part_list[CTX->part_count++], 256, paths[i]);
  }
  list_rows(d, "MULTI_LIST_30", CTX->part_list, CTX->part_count);
  if (refused) {
    char text[300];
    snprintf(text, sizeof text, "图档列表最多 %d 个图档, 路径最长 255 个字符: %d 个图档没有加入!", PROG_PART_LIST_MAX,
             refused);
    MY_show_message(text);
  }
}
RULE_CB(add_part_files_cb, add_part_files)

static void remove_part_files(int d) {
  static char picked[PROG_PART_LIST_MAX + 1][256];
  int n = chosen_rows(d, "MULTI_LIST_30", picked, PROG_PART_LIST_MAX);
  int kept = 0;
  for (int i = 0; i < CTX->part_count; ++i) {
    bool remove = false;
    // Rows are matched by text with case ignored, not by position, so a path that was added twice
    // disappears in both places.
    for (int k = 0; k < n && !remove; ++k) remove = strcasecmp(CTX->part_list[i], picked[k]) == 0;
    if (!remove) {
      // Closes the gaps in place and keeps the order: removing B from A, B, C moves C to slot 1
      // and leaves a count of 2.
      if (kept != i) memcpy(CTX->part_list[kept], CTX->part_list[i], 256);
      ++kept;
    }
  }
  CTX->part_count = kept;
  list_rows(d, "MULTI_LIST_30", CTX->part_list, CTX->part_count);
}
RULE_CB(remove_part_files_cb, remove_part_files)

/* item | reason | step */
static const MY_dialog_item kSheetItems[] = {
    {"TOGGLE_3", UF_STYLER_VALUE_CHANGED_CB, toggle_axis_layer_cb},
    {"TOGGLE_16", UF_STYLER_VALUE_CHANGED_CB, toggle_sheet_name_cb},
    {"TOGGLE_11", UF_STYLER_VALUE_CHANGED_CB, toggle_sub_folder_cb},
    {"TOGGLE_13", UF_STYLER_VALUE_CHANGED_CB, nc_dir_items_cb},
    {"TOGGLE_21", UF_STYLER_VALUE_CHANGED_CB, nc_dir_items_cb},
    {"ACTION_2", UF_STYLER_ACTIVATE_CB, browse_nc_dir_cb},
    {"TOGGLE_43", UF_STYLER_VALUE_CHANGED_CB, feed_items_cb},
    {"TOGGLE_28", UF_STYLER_VALUE_CHANGED_CB, corner_slowdown_cb},
    {"TOGGLE_48", UF_STYLER_VALUE_CHANGED_CB, sync_color_items_cb},
    {"ACTION_50", UF_STYLER_ACTIVATE_CB, reset_sheet_colors_cb},
    {"ACTION_14", UF_STYLER_ACTIVATE_CB, add_part_files_cb},
    {"ACTION_31", UF_STYLER_ACTIVATE_CB, remove_part_files_cb},
};

/* ---- The dialogs in turn */

/* A dialog of the editions: the record is the command's (read by the
   constructor, written by the destructor), the runner brackets the steps.
   1 when it closed with OK. */
static int run_dialog(const char *file, MY_dialog_step open, MY_dialog_step ok, MY_dialog_step close,
                      const MY_dialog_item *items, int item_count) {
  MY_dialog dialog;
  MY_dialog_init(&dialog, SRC, file, NULL, NULL, NULL);
  dialog.open = open;
  dialog.ok = ok;
  dialog.close = close;
  dialog.items = items;
  dialog.item_count = item_count;
  // Without an Apply button the OK step runs as the dialog closes, so its checks and copies belong
  // to a single final answer.
  dialog.flags = MY_DIALOG_NO_APPLY;
  return MY_dialog_run(&dialog) == 0 && dialog.response == UF_UI_DIALOG_OK;
}

int post_prog_dl(void) {
  // Has to come before the dialogs: it points the record at this run's state and chooses the item
  // names and colour items by edition.
  build_record_table();
  // The list's source is read before the list opens: a refused one (said
  // by the reader) stops the run before any post, as every other setting.
  CTX->use_post_dir = 1;
  if (!sheet_read_setting("require_post_category_use_post_dir:", &CTX->use_post_dir, ED->config_path)) return 0;
  if (!run_dialog(POST_CATEGORY_DIALOG, category_constructor_cb, category_ok_cb, NULL, NULL, 0)) return 0;
  if (!run_dialog(ED->sheet_dialog, constructor_cb, ok_cb, destructor_cb, kSheetItems,
                  (int)(sizeof kSheetItems / sizeof kSheetItems[0])))
    return 0;
  const prog_sheet_dialog_state *s = &RUN->state;
  // The box is needed when the user asked to pick the folder and the files do not follow the part
  // path; otherwise the run goes on with what the sheet holds.
  if (!s->require_sel_nc_file_site || s->nc_file_follow_part_path) return 1;
  char prompt[FRAME_TEXT_BUFSIZE], title[FRAME_TEXT_BUFSIZE];
  if (!text_of("post_prog_dl_01:", prompt) || !text_of("post_prog_dl_02:", title)) return 0;
  char folder[600] = "";
  // The folder remembered from the last run is proposed first; the configured post_folder stands
  // in when that record is missing or empty.
  if (!read_first_line(ED->nc_folder_record, folder) || folder[0] == '\0') {
    char value[FRAME_TEXT_BUFSIZE];
    if (!read_config_value_char("post_folder:", value, ED->config_path)) return 0;
    MY_copy_text(folder, sizeof folder, value);
  }
  folder[strcspn(folder, "\r\n")] = '\0';
  size_t n = strlen(folder);
  if (n == 0 || folder[n - 1] != '\\') strncat(folder, "\\", sizeof folder - n - 1);
  char proposal[700], chosen[MAX_FSPEC_SIZE + 1] = "";
  snprintf(proposal, sizeof proposal, "%sa.a", folder);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, title, "", proposal, chosen, &response)) != 0 ||
      response == UF_UI_DIALOG_CANCEL)
    return 0;
  char *slash = strrchr(chosen, '\\');
  // Cuts behind the backslash and keeps it, so "D:\nc\a.a" gives "D:\nc\", unlike browse_nc_dir,
  // which drops it.
  if (slash) slash[1] = '\0';
  // Only a drive's folder is remembered and used.
  if (!prog_edition_folder_safe(chosen)) return 0;
  write_text_file(ED->nc_folder_record, chosen);
  // The sheet's destructor has already written its state file by now, so this folder applies to
  // the current run and is remembered through nc_folder_record instead.
  MY_copy_text(RUN->state.nc_file_dir, sizeof RUN->state.nc_file_dir, chosen);
  return 1;
}
