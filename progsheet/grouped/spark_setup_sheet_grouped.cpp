/* spark_setup_sheet_grouped: NC files, CLSF times and depths and the
   programme information file of the electrode programmes picked in the
   operation navigator (or of every root group of a list of parts). The
   run asks the postprocessors and the run's settings in two dialogs, then
   per part: selection, program information, NC files, CLSF times, the
   programme information file. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "call_report.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "post_category_dlg_items.h"
#include "post_sheet_elec_dlg_kx_items.h"
#include "prog_sheet_book.h"
#include "progsheetcam.h"
#include "sheet_dialog.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CONFIG FRAME_CONF_DIR "\\config_prog_sheet_elec_auto.def"
#define I(name) POST_SHEET_ELEC_##name

/* ---- Run state (one run per load) */

static prog_sheet_run s_run;
static prog_group_list s_list;
static tag_t *s_start_nodes = NULL;  // picked when the command started
static int s_start_count = 0;
static tag_t *s_nodes = NULL;        // the selection OK took
static int s_node_count = 0;
static char s_part_list[PROG_PART_LIST_MAX][256];
static int s_part_count = 0;

/* ---- The state record as a table */

#define ROW_INT(item, member, lo, hi, def) MY_INT_FIELD(item, prog_sheet_dialog_state, member, lo, hi, def, 0)
#define ROW_TOG(item, member, def) MY_TOGGLE_FIELD(item, prog_sheet_dialog_state, member, def, 0)
/* item | member | range | fallback */
static const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), prog_sheet_dialog_state, mould_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, prog_sheet_dialog_state, note_font, 0),
    MY_TEXT_FIELD(NULL, prog_sheet_dialog_state, dim_font, 0),
    ROW_INT(I(RADIO_4), prog_sheet_add_aix, 0, 1, 0),
    ROW_INT(I(INT_3), save_aix_layer, -100000, 100000, 253),
    ROW_TOG(I(TOGGLE_5), mat_have_info_use_info_mat, 1),
    MY_INT_FIELD(I(OPTION_7), prog_sheet_dialog_state, elec_type, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_5), prog_sheet_dialog_state, desc, 0, 1000, 1, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(OPTION_9), prog_sheet_dialog_state, nc_suffix, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    ROW_TOG(I(TOGGLE_8), sheet_add_nc_suffix_name, 0),
    ROW_TOG(I(TOGGLE_32), create_ori_dim, 1),
    ROW_TOG(I(TOGGLE_33), add_dist_dim, 0),
    ROW_TOG(I(TOGGLE_9), add_elec_body_dim, 1),
    ROW_INT(I(RADIO_9), compute_type, 0, 1, 1),
    ROW_TOG(I(TOGGLE_11), create_nc_prog_dir, 0),
    ROW_TOG(I(TOGGLE_13), nc_file_follow_part_path, 0),
    ROW_TOG(I(TOGGLE_14), require_excel_prog_sheet, 0),
    ROW_INT(I(OPTION_15), excel_sheet_view, 0, 4, 4),
    MY_TEXT_FIELD(I(WIDE_S_1), prog_sheet_dialog_state, nc_file_dir, 0),
    ROW_TOG(I(TOGGLE_43), use_ug_prog_time, 1),
    ROW_TOG(I(TOGGLE_28), use_add_sub_feed, 0),
    MY_REAL_FIELD(I(REAL_29), prog_sheet_dialog_state, add_sub_feed_len, 0.0, 1000.0, 3.0, 0),
    MY_REAL_FIELD(I(REAL_30), prog_sheet_dialog_state, rapid_feed, 1.0, 1000000.0, 5000.0, 0),
    ROW_TOG(I(TOGGLE_29), mach_time_use_hour_and_minute, 0),
    ROW_TOG(I(TOGGLE_21), require_sel_nc_file_site, 0),
    ROW_TOG(I(TOGGLE_35), elec_size_use_kl_size, 0),
    ROW_TOG(I(TOGGLE_3), axis_save_to_work_layer, 0),
    ROW_TOG(I(TOGGLE_30), post_single_group_nc, 0),
    ROW_INT(I(OPTION_11), prog_and_post, 0, 2, 0),
    ROW_TOG(I(TOGGLE_18), require_ug_prog_sheet, 1),
    ROW_INT(I(RADIO_27), excel_sheet_2d_3d_view_type, 0, 2, 1),
    MY_INT_FIELD(I(OPTION_12), prog_sheet_dialog_state, mach_dir_face, 0, 1000, 0, MY_FIELD_SET_BY_COMMAND),
    ROW_TOG(I(TOGGLE_16), specify_ug_sheet_name, 0),
    MY_TEXT_FIELD(I(STR_17), prog_sheet_dialog_state, ug_sheet_name, 0),
    ROW_TOG(I(TOGGLE_48), use_note_color, 1),
    ROW_TOG(I(TOGGLE_70), allow_all_oper_in_one_group, 0),
    ROW_INT(I(CTOL_52), colors.cell_wireframe, 1, 216, 101),
    ROW_INT(I(CTOL_54), colors.cell_note, 1, 216, 2),
    ROW_INT(I(CTOL_56), colors.outside_dim, 1, 216, 2),
    ROW_INT(I(CTOL_58), colors.elec_body_dim, 1, 216, 83),
    ROW_INT(I(CTOL_60), colors.solid_name, 1, 216, 73),
    ROW_INT(I(CTOL_62), colors.axis_and_arrow, 1, 216, 186),
    ROW_INT(I(CTOL_64), colors.part_path, 1, 216, 83),
    ROW_INT(I(CTOL_66), colors.spark_count, 1, 216, 32),
    ROW_INT(I(CTOL_68), colors.other, 1, 216, 18),
};
static MY_dlg_record s_record = {SOURCE, kFields, (int)(sizeof kFields / sizeof kFields[0]), &s_run.state,
                                 sizeof s_run.state, 0};
static const char *const kColorItems[9] = {I(CTOL_52), I(CTOL_54), I(CTOL_56), I(CTOL_58), I(CTOL_60),
                                           I(CTOL_62), I(CTOL_64), I(CTOL_66), I(CTOL_68)};

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("elec_prog_sheet_uni", 1, path); }

/* ---- Small helpers */

static int ask_int(int d, const char *item) { return MY_dlg_ask_int(SOURCE, d, item); }
static void set_sensitive(int d, const char *item, int on) { MY_dlg_set_sensitive(SOURCE, d, item, on); }

static int text_of(const char *key, char text[FRAME_TEXT_BUFSIZE]) {
  return read_lang_text(key, text, PROGSHEET_CATALOGUE);
}

/* The texts of the chosen rows of a list item (host memory freed). */
static int chosen_rows(int d, const char *item, char rows[][256], int max) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(d, &v)) != 0) return 0;
  int n = 0;
  for (int i = 0; i < v.count && n < max; ++i) MY_copy_text(rows[n++], 256, v.value.strings[i]);
  int total = v.count;
  UF_STYLER_free_value(&v);
  return total > max ? max + 1 : n;
}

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
  MY_dlg_set_entries(SOURCE, d, item, ptrs, count);
}

static int exit_dlg_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* ---- The post list dialog */

static chosen_post_slot s_configured[PROG_POSTS_MAX];
#define POST_NAMES_MAX 200
static char s_rows[PROG_POSTS_MAX + POST_NAMES_MAX + 1][256];

static int CATEGORY_constructor_c(int d, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  char unused[FRAME_TEXT_BUFSIZE], label[FRAME_TEXT_BUFSIZE];
  if (!text_of("CATEGORY_constructor_c_01:", unused) || !text_of("CATEGORY_constructor_c_02:", label)) {
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double use_dir = 1;
  read_config_value("require_post_category_use_post_dir:", &use_dir, CONFIG);
  int saved[PROG_POSTS_MAX];
  for (int &s : saved) s = -1;
  {
    unsigned char bytes[32];
    char path[FRAME_PATH_BUFSIZE];
    MY_dialog_state_path("elec_auto_post_category", 0, path);
    if (MY_read_dialog_state(path, bytes, sizeof bytes))
      for (int i = 0; i < PROG_POSTS_MAX; ++i)
        saved[i] = (int)(bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | (unsigned)bytes[4 * i + 3] << 24);
  }
  memset(s_configured, 0, sizeof s_configured);
  for (int i = 0; i < PROG_POSTS_MAX; ++i) {
    char key[64], value[FRAME_TEXT_BUFSIZE];
    snprintf(key, sizeof key, "post_category_auto_tool_%d:", i + 1);
    if (!read_config_value_char(key, value, CONFIG)) {
      UF_CALL(UF_terminate());
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    char *point = strrchr(value, '.');
    if (point) {
      *point = '\0';
      MY_copy_text(s_configured[i].extension, sizeof s_configured[i].extension, point + 1);
    }
    MY_copy_text(s_configured[i].name, sizeof s_configured[i].name, value);
  }
  int rows = 0;
  for (const chosen_post_slot &c : s_configured) {
    if (strcmp(c.name, unused) == 0) continue;
    if (c.extension[0])
      snprintf(s_rows[rows++], 256, "%s   (.%s)    %s", c.name, c.extension, label);
    else
      snprintf(s_rows[rows++], 256, "%s    %s", c.name, label);
  }
  static char names[POST_NAMES_MAX][256];
  int name_count = 0;
  int cam_count = 0;
  char **cam_names = NULL;
  if (use_dir == 0 && UF_CALL(UF_CAM_opt_ask_post_names(&cam_count, &cam_names)) == 0) {
    for (int i = 0; i < cam_count && name_count < POST_NAMES_MAX; ++i) MY_copy_text(names[name_count++], 256, cam_names[i]);
    UF_free_string_array(cam_count, cam_names);
  } else {
    read_template_post_list(names, POST_NAMES_MAX, &name_count);
  }
  if (name_count > 0) strcpy(s_rows[rows++], "---------------------------------");
  for (int i = 0; i < name_count; ++i) {
    bool configured = false;
    for (const chosen_post_slot &c : s_configured) configured = configured || strcmp(c.name, names[i]) == 0;
    if (!configured) MY_copy_text(s_rows[rows++], 256, names[i]);
  }
  const char *ptrs[PROG_POSTS_MAX + POST_NAMES_MAX + 1];
  for (int i = 0; i < rows; ++i) ptrs[i] = s_rows[i];
  MY_dlg_set_entries(SOURCE, d, POST_CATEGORY_MULTI_LIST_0, ptrs, rows);
  for (int s : saved)
    if (s != -1 && s >= 0 && s < rows && s < 1 + name_count) choose_row(d, POST_CATEGORY_MULTI_LIST_0, s);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int category_keep(const char *key) {
  MY_show_catalogue_text(key, PROGSHEET_CATALOGUE);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int CATEGORY_ok_c(int d, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  char refused[FRAME_TEXT_BUFSIZE];
  if (!text_of("CATEGORY_ok_c_02:", refused)) {
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  s_run.first_post[0] = '\0';
  static char picked[PROG_POSTS_MAX + 1][256];
  int n = chosen_rows(d, POST_CATEGORY_MULTI_LIST_0, picked, PROG_POSTS_MAX);
  if (n == 0) return category_keep("CATEGORY_ok_c_01:");
  if (n > PROG_POSTS_MAX) return category_keep("CATEGORY_ok_c_04:");
  chosen_post_slot slots[PROG_POSTS_MAX];
  memset(slots, 0, sizeof slots);
  int filled = 0;
  for (int i = 0; i < n; ++i) {
    if (strstr(picked[i], "--------------------")) continue;
    char *blank = strchr(picked[i], ' ');
    const char *rest = "";
    if (blank) {
      *blank = '\0';
      rest = blank + 1;
      while (*rest == ' ') ++rest;
    }
    if (refused[0] && strcmp(rest, refused) == 0) return category_keep("CATEGORY_ok_c_03:");
    chosen_post_slot &slot = slots[filled++];
    MY_copy_text(slot.name, sizeof slot.name, picked[i]);
    for (const chosen_post_slot &c : s_configured)
      if (strcmp(c.name, slot.name) == 0) {
        MY_copy_text(slot.extension, sizeof slot.extension, c.extension);
        break;
      }
    slot.used = 1;
    if (!s_run.first_post[0]) MY_copy_text(s_run.first_post, sizeof s_run.first_post, slot.name);
  }
  // The separator alone picks no postprocessor: as nothing picked.
  if (filled == 0) return category_keep("CATEGORY_ok_c_01:");
  memcpy(s_run.posts, slots, sizeof slots);
  int indices[PROG_POSTS_MAX];
  int k = chosen_indices(d, POST_CATEGORY_MULTI_LIST_0, indices, PROG_POSTS_MAX);
  unsigned char bytes[32];
  for (int i = 0; i < PROG_POSTS_MAX; ++i) {
    unsigned v = (unsigned)(i < k ? indices[i] : -1);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = (unsigned char)(v >> (8 * b));
  }
  char path[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("elec_auto_post_category", 0, path);
  if (!MY_write_dialog_state(path, bytes, sizeof bytes, "写默认值错误!")) kx_remove(path);
  UF_CALL(UF_terminate());
  return UF_UI_CB_EXIT_DIALOG;
}

static int nothing_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static UF_STYLER_callback_info_t kCategoryCallbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, CATEGORY_constructor_c},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, nothing_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, CATEGORY_ok_c},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, exit_dlg_cb},
    {NULL, 0, NULL},
};

/* ---- The program-sheet dialog */

static char s_option_texts[4][FRAME_TEXT_BUFSIZE];  // constructor_cb_01..03, ok_cb_01

static void rule_nc_dir(int d) {
  int follow = ask_int(d, I(TOGGLE_13)), pick = ask_int(d, I(TOGGLE_21));
  set_sensitive(d, I(TOGGLE_21), !follow);
  set_sensitive(d, I(WIDE_S_1), !follow && !pick);
  set_sensitive(d, I(ACTION_2), !follow && !pick);
}
static void rule_feed(int d) {
  int host = ask_int(d, I(TOGGLE_43)), slow = ask_int(d, I(TOGGLE_28));
  set_sensitive(d, I(TOGGLE_28), !host);
  set_sensitive(d, I(REAL_30), !host);
  set_sensitive(d, I(REAL_29), !host && slow);
}
static void rule_corner(int d) { set_sensitive(d, I(REAL_29), ask_int(d, I(TOGGLE_28))); }
static void rule_axis_layer(int d) { set_sensitive(d, I(INT_3), !ask_int(d, I(TOGGLE_3))); }
static void rule_sheet_name(int d) { set_sensitive(d, I(STR_17), ask_int(d, I(TOGGLE_16))); }
static void rule_sub_folder(int d) { set_sensitive(d, I(STR_12), ask_int(d, I(TOGGLE_11))); }
static void sync_color_items(int d) {
  int on = ask_int(d, I(TOGGLE_48));
  for (const char *item : kColorItems) set_sensitive(d, item, on);
}

static void set_color_items(int d, const prog_sheet_colors *c) {
  const int *v = &c->cell_wireframe;
  for (int i = 0; i < 9; ++i) MY_dlg_set_int(SOURCE, d, kColorItems[i], v[i]);
}

/* An option menu from a ";" list of the configuration after fixed first
   entries; 0 when the key is missing. */
static int fill_option(int d, const char *item, const char *key, const char *const *first, int first_count, int index) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, value, CONFIG)) return 0;
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(value, fields, &count);
  if (count > 0) {
    const char *entries[FRAME_OPTION_FIELDS + 3];
    int n = 0;
    for (int i = 0; i < first_count; ++i) entries[n++] = first[i];
    for (int i = 0; i < count; ++i) entries[n++] = fields[i];
    MY_dlg_set_entries(SOURCE, d, item, entries, n);
    if (index >= 0 && index < n) MY_dlg_set_int(SOURCE, d, item, index);
  }
  return 1;
}

static void fill_mould_no_from_solids(int d) {
  tag_t part = UF_PART_ask_display_part();
  for (tag_t b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); b != NULL_TAG;
       b = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, b)) {
    char no[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (read_obj_string_att(b, "MODEL_NUMBER", no) && no[0]) {
      MY_dlg_set_text(SOURCE, d, I(STR_0), no);
      return;
    }
  }
}

static int constructor_cb(int d, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  MY_dlg_record_forget(&s_record);
  for (int i = 0; i < 3; ++i) {
    char key[40];
    snprintf(key, sizeof key, "constructor_cb_%02d:", i + 1);
    if (!text_of(key, s_option_texts[i])) {
      UF_CALL(UF_terminate());
      return UF_UI_CB_CONTINUE_DIALOG;
    }
  }
  prog_sheet_dialog_state *s = &s_run.state;
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  if (!MY_dlg_record_read_file(path, &s_record)) prog_sheet_state_defaults(s);
  char mould[FRAME_TEXT_BUFSIZE] = "";
  if (sheet_fill_dlg_mold_no(CONFIG, s->mould_no, mould, sizeof mould)) MY_copy_text(s->mould_no, sizeof s->mould_no, mould);
  MY_dlg_record_to_dialog(d, &s_record);
  MY_dlg_set_text(SOURCE, d, I(STR_0), s->mould_no);
  // Materials.
  material_entry *materials = NULL;
  if (read_mat_densit(&materials)) {
    const char *entries[FRAME_OPTION_FIELDS + 1];
    int n = 0;
    entries[n++] = s_option_texts[1];
    for (material_entry *m = materials; m && n < FRAME_OPTION_FIELDS + 1; m = m->next) entries[n++] = m->name;
    MY_dlg_set_entries(SOURCE, d, I(OPTION_7), entries, n);
    if (s->elec_type < n) MY_dlg_set_int(SOURCE, d, I(OPTION_7), s->elec_type);
    while (materials) {
      material_entry *next = materials->next;
      free(materials);
      materials = next;
    }
  }
  const char *suffix_first[1] = {s_option_texts[0]};
  const char *desc_first[2] = {s_option_texts[1], s_option_texts[2]};
  const char *face_first[1] = {"空的"};
  if (fill_option(d, I(OPTION_9), "dlg_nc_suffix_value:", suffix_first, 1, s->nc_suffix) &&
      fill_option(d, I(OPTION_5), "dlg_desc_value:", desc_first, 2, s->desc)) {
    double source = 0;
    read_config_value("post_dir_source_type:", &source, CONFIG);
    char sub[FRAME_PATH_BUFSIZE] = "";
    if (source == 0)
      MY_ask_display_part_short_name(sub);
    else if (s_start_count > 0 && UF_OBJ_ask_name(s_start_nodes[0], sub) != 0)
      sub[0] = '\0';
    MY_dlg_set_text(SOURCE, d, I(STR_12), sub);
    MY_dlg_set_sensitive(SOURCE, d, I(TOGGLE_31), 0);
    fill_option(d, I(OPTION_12), "dlg_mach_dir_face_value:", face_first, 1, s->mach_dir_face);
  }
  fill_mould_no_from_solids(d);
  set_color_items(d, &s->colors);
  sync_color_items(d);
  sheet_set_font_option_menu(d, I(OPTION_29), I(OPTION_30), s->note_font, s->dim_font);
  rule_nc_dir(d);
  rule_corner(d);
  rule_axis_layer(d);
  rule_feed(d);
  rule_sub_folder(d);
  rule_sheet_name(d);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The dialog's values into the record and the working values. */
static void read_items(int d, int with_face_text) {
  MY_dlg_record_from_dialog(d, &s_record);
  prog_sheet_dialog_state *s = &s_run.state;
  MY_dlg_ask_text(SOURCE, d, I(STR_0), s->mould_no, sizeof s->mould_no);
  s->elec_type = ask_int(d, I(OPTION_7));
  s->desc = ask_int(d, I(OPTION_5));
  s->nc_suffix = ask_int(d, I(OPTION_9));
  s->mach_dir_face = ask_int(d, I(OPTION_12));
  char entry[256] = "";
  MY_dlg_entry_text(SOURCE, d, I(OPTION_9), s->nc_suffix, entry, sizeof entry);
  snprintf(s_run.nc_suffix_text, sizeof s_run.nc_suffix_text, ".%.50s", entry);
  MY_dlg_entry_text(SOURCE, d, I(OPTION_7), s->elec_type, s_run.material_text, sizeof s_run.material_text);
  MY_dlg_entry_text(SOURCE, d, I(OPTION_5), s->desc, s_run.desc_text, sizeof s_run.desc_text);
  if (with_face_text)
    MY_dlg_entry_text(SOURCE, d, I(OPTION_12), s->mach_dir_face, s_run.mach_dir_face_text,
                      sizeof s_run.mach_dir_face_text);
  MY_dlg_ask_text(SOURCE, d, I(STR_12), s_run.dir_name, sizeof s_run.dir_name);
  int font1 = ask_int(d, I(OPTION_29)), font2 = ask_int(d, I(OPTION_30));
  if (font1 > 0) MY_copy_text(s->note_font, sizeof s->note_font, sheet_font_name_of_item(font1));
  if (font2 > 0) MY_copy_text(s->dim_font, sizeof s->dim_font, sheet_font_name_of_item(font2));
}

static int ok_cb(int d, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  char extra[FRAME_TEXT_BUFSIZE];
  if (!text_of("ok_cb_01:", s_option_texts[3]) || !text_of("ok_cb_02:", extra)) {
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int saved_layer = s_run.state.save_aix_layer;
  read_items(d, 1);
  if (s_run.state.save_aix_layer < 1 || s_run.state.save_aix_layer > 256) {
    s_run.state.save_aix_layer = saved_layer;
    MY_show_message(s_option_texts[3]);
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  if (s_part_count > 0) {
    UF_CALL(UF_terminate());
    return UF_UI_CB_EXIT_DIALOG;
  }
  int count = 0;
  tag_t *nodes = NULL;
  UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes));
  const tag_t *take = count > 0 ? nodes : s_start_nodes;
  int take_count = count > 0 ? count : s_start_count;
  if (take_count == 0) {
    UF_free(nodes);
    MY_show_message("你倘未选择一个程式名或程式组群,请选择程式名或程式组群!");
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  UF_free(s_nodes);
  s_nodes = NULL;
  int ok = copy_tag_array(take, take_count, &s_nodes, &s_node_count);
  UF_free(nodes);
  if (!ok) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    UF_CALL(UF_terminate());
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  UF_CALL(UF_terminate());
  return UF_UI_CB_EXIT_DIALOG;
}

static int sheet_dialog_destructor_cb(int d, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  if (s_record.filled) {
    int layer = s_run.state.save_aix_layer;
    read_items(d, 0);
    if (s_run.state.save_aix_layer < 1 || s_run.state.save_aix_layer > 256) s_run.state.save_aix_layer = layer;
    // The total row spaces its text for the font's widths.
    if (strstr(sheet_font_name_of_item(ask_int(d, I(OPTION_29))), "Arial")) s_run.arial_font = 1;
    char path[FRAME_PATH_BUFSIZE];
    state_path(path);
    MY_dlg_record_write_file(path, &s_record, "写错误!");
  }
  sheet_forget_font_list();
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

#define RULE_CB(name, rule)                                               \
  static int name(int d, void *, UF_STYLER_item_value_type_p_t) {         \
    UF_CALL(UF_initialize());                                             \
    rule(d);                                                              \
    UF_CALL(UF_terminate());                                              \
    return UF_UI_CB_CONTINUE_DIALOG;                                      \
  }
RULE_CB(toggle_axis_layer_cb, rule_axis_layer)
RULE_CB(toggle_sheet_name_cb, rule_sheet_name)
RULE_CB(toggle_enables_string_cb, rule_sub_folder)
RULE_CB(set_nc_dir_items_cb, rule_nc_dir)
RULE_CB(toggle_pick_nc_dir_cb, rule_nc_dir)
RULE_CB(set_feed_items_cb, rule_feed)
RULE_CB(toggle_corner_slowdown_cb, rule_corner)
RULE_CB(use_note_color_toggle_cb, sync_color_items)

/* The folder box proposes a file 1.nc in the folder of WIDE_S_1; the
   folder is only tested by asking whether it exists, no file is made. */
static void browse_nc_dir(int d) {
  char dir[512] = "", proposal[600] = "D:\\1.nc";
  MY_dlg_ask_text(SOURCE, d, I(WIDE_S_1), dir, sizeof dir);
  if (dir[0]) {
    char *point = strrchr(dir, '.');
    char *slash = strrchr(dir, '\\');
    if (point && (!slash || point > slash) && slash) slash[0] = '\0';
    size_t n = strlen(dir);
    char folder[512];
    snprintf(folder, sizeof folder, "%s%s", dir, n > 0 && dir[n - 1] == '\\' ? "" : "\\");
    if (kx_access(folder, 0) == 0) snprintf(proposal, sizeof proposal, "%s1.nc", folder);
  }
  char chosen[MAX_FSPEC_SIZE + 1] = "";
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("选择 NC 目录", "Select dir", "*.*", proposal, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return;
  char *slash = strrchr(chosen, '\\');
  if (slash)
    *slash = '\0';
  else
    chosen[0] = '\0';
  MY_dlg_set_text(SOURCE, d, I(WIDE_S_1), chosen);
}
RULE_CB(browse_nc_dir_cb, browse_nc_dir)

static void reset_colors(int d) {
  prog_sheet_colors c;
  init_sheet_color_defaults(&c);
  set_color_items(d, &c);
}
RULE_CB(reset_sheet_colors_cb, reset_colors)

static void add_part_files(int d) {
  static char paths[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int count = 0;
  if (!multi_document_chooser(&count, paths, "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||")) return;
  int refused = 0;
  for (int i = 0; i < count; ++i) {
    const char *point = strrchr(paths[i], '.');
    if (!point || strcasecmp(point, ".prt") != 0) continue;
    if (s_part_count >= PROG_PART_LIST_MAX || strlen(paths[i]) >= 256) {
      ++refused;
      continue;
    }
    MY_copy_text(s_part_list[s_part_count++], 256, paths[i]);
  }
  list_rows(d, I(MULTI_LIST_30), s_part_list, s_part_count);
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
  int n = chosen_rows(d, I(MULTI_LIST_30), picked, PROG_PART_LIST_MAX);
  int kept = 0;
  for (int i = 0; i < s_part_count; ++i) {
    bool remove = false;
    for (int k = 0; k < n && !remove; ++k) remove = strcmp(s_part_list[i], picked[k]) == 0;
    if (!remove) {
      if (kept != i) memcpy(s_part_list[kept], s_part_list[i], 256);
      ++kept;
    }
  }
  s_part_count = kept;
  list_rows(d, I(MULTI_LIST_30), s_part_list, s_part_count);
}
RULE_CB(remove_part_files_cb, remove_part_files)

static UF_STYLER_callback_info_t kSheetCallbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, sheet_dialog_destructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_BACK_CB, exit_dlg_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, exit_dlg_cb},
    {I(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, toggle_axis_layer_cb},
    {I(TOGGLE_16), UF_STYLER_VALUE_CHANGED_CB, toggle_sheet_name_cb},
    {I(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, toggle_enables_string_cb},
    {I(TOGGLE_13), UF_STYLER_VALUE_CHANGED_CB, set_nc_dir_items_cb},
    {I(TOGGLE_21), UF_STYLER_VALUE_CHANGED_CB, toggle_pick_nc_dir_cb},
    {I(ACTION_2), UF_STYLER_ACTIVATE_CB, browse_nc_dir_cb},
    {I(TOGGLE_43), UF_STYLER_VALUE_CHANGED_CB, set_feed_items_cb},
    {I(TOGGLE_28), UF_STYLER_VALUE_CHANGED_CB, toggle_corner_slowdown_cb},
    {I(TOGGLE_48), UF_STYLER_VALUE_CHANGED_CB, use_note_color_toggle_cb},
    {I(ACTION_50), UF_STYLER_ACTIVATE_CB, reset_sheet_colors_cb},
    {I(ACTION_14), UF_STYLER_ACTIVATE_CB, add_part_files_cb},
    {I(ACTION_31), UF_STYLER_ACTIVATE_CB, remove_part_files_cb},
    {NULL, 0, NULL},
};

/* ---- The dialogs in turn */

static int run_dialog(const char *file, UF_STYLER_callback_info_t *callbacks, int count) {
  int response = 0;
  int rc = UF_STYLER_create_dialog(file, callbacks, count, NULL, &response);
  if (rc != 0) {
    char message[133] = "";
    UF_get_fail_message(rc, message);
    UF_UI_set_status(message);
    printf("%s\n", message);
    return 0;
  }
  return response == UF_UI_DIALOG_OK;
}

static int post_prog_dl(void) {
  if (!run_dialog(POST_CATEGORY_DIALOG, kCategoryCallbacks, 4)) return 0;
  if (!run_dialog(POST_SHEET_ELEC_DIALOG, kSheetCallbacks, 17)) return 0;
  const prog_sheet_dialog_state *s = &s_run.state;
  if (!s->require_sel_nc_file_site || s->nc_file_follow_part_path) return 1;
  char prompt[FRAME_TEXT_BUFSIZE], title[FRAME_TEXT_BUFSIZE];
  if (!text_of("post_prog_dl_01:", prompt) || !text_of("post_prog_dl_02:", title)) return 0;
  char folder[600] = "";
  if (!read_first_line(FRAME_TEMP_DIR "\\nc_file_path_elec.dat", folder) || folder[0] == '\0') {
    char value[FRAME_TEXT_BUFSIZE];
    if (!read_config_value_char("post_folder:", value, CONFIG)) return 0;
    MY_copy_text(folder, sizeof folder, value);
  }
  size_t n = strlen(folder);
  if (n == 0 || folder[n - 1] != '\\') strncat(folder, "\\", sizeof folder - n - 1);
  char proposal[700], chosen[MAX_FSPEC_SIZE + 1] = "";
  snprintf(proposal, sizeof proposal, "%sa.a", folder);
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox(prompt, title, "", proposal, chosen, &response)) != 0 ||
      response == UF_UI_DIALOG_CANCEL)
    return 0;
  char *slash = strrchr(chosen, '\\');
  if (slash) slash[1] = '\0';
  write_text_file(FRAME_TEMP_DIR "\\nc_file_path_elec.dat", chosen);
  MY_copy_text(s_run.state.nc_file_dir, sizeof s_run.state.nc_file_dir, chosen);
  return 1;
}

/* ---- The run */

/* The bodies the programmes cut: the part geometry of the first
   operation's geometry group (the electrode), at most max. */
static int programmed_bodies(const prog_group_list *list, tag_t *bodies, int max) {
  tag_t op = NULL_TAG;
  for (int g = 0; g < list->group_count && op == NULL_TAG; ++g)
    for (const prog_info_record *r = list->heads[g]; r && op == NULL_TAG; r = r->next) {
      if (r->oper_count > 0) {
        op = r->opers[0];
      } else if (r->prog_tag != 0) {
        int n = 0;
        tag_t *members = NULL;
        UF_CALL(UF_NCGROUP_ask_member_list((tag_t)r->prog_tag, &n, &members));
        if (n > 0) op = members[0];
        UF_free(members);
      }
    }
  if (op == NULL_TAG) return 0;
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_OPER_ask_geom_group(op, &group)) != 0 || group == NULL_TAG) return 0;
  int found = 0;
  // The part geometry sits on the workpiece group or on one above it.
  int item_count = 0;
  tag_t *items = NULL;
  UF_CALL(UF_CAMGEOM_ask_items(group, UF_CAM_part, &item_count, &items));
  for (int i = 0; i < item_count && found < max; ++i) {
    int n = 0;
    tag_t *objects = NULL;
    UF_CALL(UF_CAMGEOM_ask_collector_items(items[i], &n, &objects));
    for (int k = 0; k < n && found < max; ++k) bodies[found++] = objects[k];
    UF_free(objects);
  }
  UF_free(items);
  return found;
}

/* The box of the bodies in the machining system (least and greatest
   corner); 0 when no box could be had. */
static int bodies_box(tag_t mcs, const tag_t *bodies, int count, double mn[3], double mx[3]) {
  int have = 0;
  tag_t matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (mcs != NULL_TAG && UF_CALL(UF_CSYS_ask_csys_info(mcs, &matrix, origin)) == 0)
    UF_CALL(UF_CSYS_ask_matrix_values(matrix, axes));
  for (int i = 0; i < count; ++i) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(bodies[i], box)) != 0) continue;
    for (int c = 0; c < 8; ++c) {
      double p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]}, local[3];
      MY_map_point_abs_to_csys(origin, axes, p, local);
      for (int k = 0; k < 3; ++k) {
        if (!have || local[k] < mn[k]) mn[k] = local[k];
        if (!have || local[k] > mx[k]) mx[k] = local[k];
      }
      have = 1;
    }
  }
  return have;
}

/* What page 1 shows beside the table: where the machining origin lies,
   the electrode description and the electrode's name bar code. */
struct page1_data {
  double mn[3], mx[3];
  int have_box;
  tag_t first_solid;
  tag_t bodies[16];
  int body_count;
};

static int page1_notes(void *data, tag_t drawing) {
  page1_data *d = (page1_data *)data;
  if (!prog_place_elec_views(&s_run, drawing, d->bodies, d->body_count, "nc", NULL)) return 0;
  if (d->have_box && !check_cam_ori_is_cente(&s_run, d->mn, d->mx)) return 0;
  if (!create_elec_desc_note(&s_run)) return 0;
  if (d->first_solid != NULL_TAG) {
    create_elec_no_note(&s_run, d->first_solid);
    if (d->have_box) create_elec_size_note(&s_run, d->mn, d->mx, d->bodies, d->body_count);
    create_elec_info_not(&s_run, d->bodies, d->body_count);
    note_edm_space_and_number(&s_run, d->first_solid);
  }
  tag_t bar = prog_sheet_object_bar();
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (bar != NULL_TAG && d->first_solid != NULL_TAG && UF_OBJ_ask_name(d->first_solid, name) == 0 && name[0]) {
    char framed[UF_OBJ_NAME_BUFSIZE + 4];
    snprintf(framed, sizeof framed, "*%s*", name);
    for (char *c = framed; *c; ++c)
      if ((unsigned char)*c < 0x80 && *c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
    UF_CALL(uc5566(bar, 1, 1, framed));
  }
  return 1;
}

/* The drafting and lettering preferences of the sheet, and back. */
struct sheet_prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
  int saved;
};

static void set_sheet_prefs(sheet_prefs *keep, double remove_tail_zero) {
  keep->saved = UF_CALL(UF_DRF_ask_preferences(keep->mpi, keep->mpr, keep->radius, keep->diameter)) == 0 &&
                UF_CALL(UF_DRF_ask_lettering_preferences(&keep->lettering)) == 0;
  if (!keep->saved) return;
  sheet_prefs s = *keep;
  s.mpi[3] = 2, s.mpi[6] = 1, s.mpi[9] = 2, s.mpi[13] = 1, s.mpi[16] = 1, s.mpi[30] = 5;
  s.mpi[90] = remove_tail_zero == 1 ? 1 : 0;
  s.mpr[32] = 3.175, s.mpr[33] = 1.0, s.mpr[34] = 1.0, s.mpr[44] = 3.175;
  if (s.mpr[5] < 0.01) s.mpr[5] = 3.175;
  if (s.mpr[28] < 0.01) s.mpr[28] = 1.2;
  UF_CALL(UF_DRF_set_preferences(s.mpi, s.mpr, s.radius, s.diameter));
  s.lettering.general_text.cspace_factor = 0.2;
  s.lettering.stub_gap = 0;
  UF_CALL(UF_DRF_set_lettering_preferences(&s.lettering));
}

static void restore_sheet_prefs(sheet_prefs *keep) {
  if (!keep->saved) return;
  UF_CALL(UF_DRF_set_lettering_preferences(&keep->lettering));
  UF_CALL(UF_DRF_set_preferences(keep->mpi, keep->mpr, keep->radius, keep->diameter));
  keep->saved = 0;
}

/* ---- The workbook */

#define BOOK_TEMPLATE FRAME_CONF_DIR "\\prog_sheet_elec_auto.xlsx"
#define BOOK_PICTURE FRAME_TEMP_DIR "\\post_excel_sheet_pictrue.bmp"

static prog_sheet_book_record s_book;
static char s_book_path[512];   // the workbook of the current part
static char s_book_new[520];    // the new one, written beside it first

static int book_wanted(void) { return s_run.state.require_excel_prog_sheet && s_run.state.prog_and_post < 2; }

/* The workbook's path for this part; an existing one is asked for and
   stays until the new one is complete. 0 stops the run. */
static int settle_workbook(void) {
  if (!book_wanted()) return 1;
  if (!prog_workbook_path(&s_run, s_part_count > 0, strrchr(BOOK_TEMPLATE, '.'), s_book_path, sizeof s_book_path))
    return 0;
  snprintf(s_book_new, sizeof s_book_new, "%s.kxnew", s_book_path);
  if (MY_file_exists(s_book_path)) {
    char question[700];
    snprintf(question, sizeof question, "%s  文件已经存在, 是否覆盖?", s_book_path);
    if (!prog_ask_yes_no("", question)) return 0;
  }
  return 1;
}

/* The workbook of this part: the template copied beside the old file,
   filled by the writer, then put in the old one's place. */
static int write_workbook(double reference_height, const char *total) {
  if (!fill_prog_sheet_book_record(&s_run, &s_book, reference_height)) return 0;
  MY_copy_text(s_book.all_mach_time_text, sizeof s_book.all_mach_time_text, total);
  MY_copy_text(s_book.mach_dir_face_text, sizeof s_book.mach_dir_face_text,
               s_run.state.mach_dir_face > 0 ? s_run.mach_dir_face_text : "");
  MY_copy_text(s_book.book_path, sizeof s_book.book_path, s_book_new);
  if (kx_copy_file(BOOK_TEMPLATE, s_book_new, 0) != 0) {
    char text[700];
    snprintf(text, sizeof text, "复制 %s 到 %s 失败!", BOOK_TEMPLATE, s_book_new);
    MY_show_message(text);
    return 0;
  }
  double grouped = 0;
  read_config_value("require_excel_disp_group:", &grouped, CONFIG);
  int ok = grouped == 0 ? write_prog_sheet_book_grouped(&s_run, &s_list, &s_book)
                        : write_prog_sheet_book(&s_run, &s_list, &s_book);
  if (!ok || kx_rename(s_book_new, s_book_path) != 0) {
    kx_remove(s_book_new);
    if (ok) {
      char text[700];
      snprintf(text, sizeof text, "写 %s 失败, 原来的文件保持不变!", s_book_path);
      MY_show_message(text);
    }
    return 0;
  }
  MY_copy_text(s_book.book_path, sizeof s_book.book_path, s_book_path);
  if (s_book.picture == 1 && MY_file_exists(BOOK_PICTURE)) kx_remove(BOOK_PICTURE);
  write_text_file(FRAME_TEMP_DIR "\\excel_prog_sheet_file.dat", s_book_path);
  return 1;
}

static int make_sheet(tag_t mcs, const char *total, double reference, page1_data *page1);

/* One pass of the part loop; 0 stops the run. A host call that fails
   outside the CLSF pass (whose failures leave a programme without time,
   named in the listing) also stops it, so that the caller can take the
   pass back whole. */
static int run_part(const tag_t *nodes, int count) {
  prog_sheet_dialog_state *s = &s_run.state;
  int failures = MY_reported_call_failures();
  // The electrode texts of an earlier part of a part list must not show up
  // in this part's workbook or information file.
  s_run.elec_no[0] = s_run.elec_material[0] = s_run.solid_kl_size[0] = '\0';
  s_run.elec_desc_text[0] = s_run.cam_ori_text[0] = '\0';
  s_run.elec_note[0] = s_run.again_mach[0] = s_run.mach_type[0] = s_run.wcut_text[0] = '\0';
  s_run.new_or_modify[0] = s_run.clamp_name[0] = s_run.clamp_type[0] = '\0';
  memset(s_run.spark_space, 0, sizeof s_run.spark_space);
  memset(s_run.spark_count, 0, sizeof s_run.spark_count);
  tag_t mcs = NULL_TAG;
  int ok = s->allow_all_oper_in_one_group ? collect_selected_programs(&s_run, &s_list, &mcs, nodes, count)
                                          : select_al(&s_run, &s_list, &mcs, nodes, count);
  if (!ok) return 0;
  s_run.mcs = mcs;
  // The layout is made L1 once the selection stands, so a refused
  // selection leaves the part as it was.
  MY_open_layout_L1();
  for (int g = 0; ok && g < s_list.group_count; ++g)
    for (prog_info_record *r = s_list.heads[g]; ok && r; r = r->next) ok = get_prog_info(&s_run, r);
  if (ok && s->post_single_group_nc) ok = check_post_pro(&s_run, nodes, count);
  if (ok) ok = post_pro_selected(&s_run, nodes, count);
  if (!ok || MY_reported_call_failures() != failures) return 0;
  for (int g = 0; g < s_list.group_count; ++g)
    for (prog_info_record *r = s_list.heads[g]; r; r = r->next) post_cls_read_depth_and_tim(&s_run, r);
  failures = MY_reported_call_failures();
  char total[64] = "0";
  format_total_mach_time(&s_run, &s_list, total, sizeof total);
  if (s->post_single_group_nc && !post_pro(&s_run, nodes, count)) return 0;
  double reference = 0;
  page1_data page1;
  memset(&page1, 0, sizeof page1);
  page1.body_count = programmed_bodies(&s_list, page1.bodies, 16);
  page1.have_box = bodies_box(mcs, page1.bodies, page1.body_count, page1.mn, page1.mx);
  page1.first_solid = page1.body_count > 0 ? page1.bodies[0] : NULL_TAG;
  reference = page1.have_box ? page1.mx[2] : 0;
  if (s->require_ug_prog_sheet && !make_sheet(mcs, total, reference, &page1)) return 0;
  if (MY_reported_call_failures() != failures) return 0;
  if (book_wanted()) {
    if (!create_excel_picture(&s_run, page1.bodies, page1.body_count)) return 0;
    if (MY_reported_call_failures() != failures || !write_workbook(reference, total)) return 0;
  }
  return 1;
}

/* The set-up sheet of the pass with the sheet's preferences, the display
   given back. */
static int make_sheet(tag_t mcs, const char *total, double reference, page1_data *page1) {
  (void)mcs;
  double remove_tail_zero = 0;
  read_config_value("require_dim_remove_tail_zero:", &remove_tail_zero, CONFIG);
  int display = 1;
  UF_CALL(UF_DRAW_ask_display_state(&display));
  if (display == 2) UF_CALL(UF_DRAW_set_display_state(1));
  sheet_prefs prefs;
  set_sheet_prefs(&prefs, remove_tail_zero);
  int ok = prog_d_not(&s_run, &s_list, total, reference, page1_notes, page1);
  restore_sheet_prefs(&prefs);
  int shown = 1;
  UF_CALL(UF_DRAW_ask_display_state(&shown));
  if (shown == 2) UF_CALL(UF_DRAW_set_display_state(1));
  if (display == 2) UF_CALL(UF_DRAW_set_display_state(2));
  return ok;
}

/* What the run changes in the session and gives back at every end. */
static struct {
  int suppression_set;   // view updates were not suppressed before
  int layer_255_status;  // -1: left as it was
} s_restore = {0, -1};

static void give_back_session(void) {
  if (s_restore.layer_255_status >= 0) UF_CALL(UF_LAYER_set_status(255, s_restore.layer_255_status));
  if (s_restore.suppression_set) UF_CALL(UF_DRF_set_suppress_view_update(FALSE));
  s_restore.suppression_set = 0;
  s_restore.layer_255_status = -1;
}

static UF_UNDO_mark_id_t s_mark = 0;

/* A pass that stopped is taken back to the run's mark: its sheet pages,
   WCS and layout go (NC files already written stay). */
static void take_back_pass(void) {
  if (s_mark != 0) UF_CALL(UF_UNDO_undo_to_mark(s_mark, NULL));
}

static void run_command(void) {
  static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:"};
  char texts[5][FRAME_TEXT_BUFSIZE];
  for (int i = 0; i < 5; ++i)
    if (!text_of(kKeys[i], texts[i])) return;
  MY_check_apple_ug_ve();
  double save_close = 0, hide_layers = 0, gouge = 0;
  read_config_value("more_part_post_save_and_close_type:", &save_close, CONFIG);
  read_config_value("off_none_obj_layer:", &hide_layers, CONFIG);
  read_config_value("post_gouge_check:", &gouge, CONFIG);
  s_run.several_mcs_accepted = 0;
  tag_t start_part = UF_PART_ask_display_part();
  if (start_part == NULL_TAG) {
    MY_show_message(texts[0]);
    return;
  }
  MY_set_grid_off();
  logical suppressed = FALSE;
  UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed));
  if (!suppressed && UF_CALL(UF_DRF_set_suppress_view_update(TRUE)) == 0) s_restore.suppression_set = 1;
  if (!restrict_nx_versio()) return;
  if (hide_layers != 0) hide_unused_layers();
  s_part_count = 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM && module != 1 /* gateway */) {
    MY_show_message(texts[1]);
    return;
  }
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &s_mark)) != 0) s_mark = 0;
  int layer_status = 0;
  if (UF_CALL(UF_LAYER_ask_status(255, &layer_status)) == 0 && layer_status != UF_LAYER_WORK_LAYER &&
      layer_status != UF_LAYER_INACTIVE_LAYER &&
      UF_CALL(UF_LAYER_set_status(255, UF_LAYER_INACTIVE_LAYER)) == 0)
    s_restore.layer_255_status = layer_status;
  tag_t setup = NULL_TAG;
  UF_CALL(UF_SETUP_ask_setup(&setup));
  if (setup == NULL_TAG) {
    MY_show_message(texts[2]);
    return;
  }
  UF_CALL(UF_UI_ONT_ask_selected_nodes(&s_start_count, &s_start_nodes));
  if (!post_prog_dl()) return;
  if (s_part_count == 0) {
    if (s_node_count == 0) {
      MY_show_catalogue_text("select_al_03:", PROGSHEET_CATALOGUE);
      return;
    }
    if (gouge != 0)
      for (int i = 0; i < s_node_count; ++i)
        if (!gouge_chec(s_nodes[i])) return;
  }
  s_run.part_list_count = s_part_count;
  s_run.body_dims_on = s_run.state.add_elec_body_dim != 0;
  char processed[PROG_PART_LIST_MAX][256];
  int processed_count = 0;
  if (s_part_count == 0) {
    s_run.part_ordinal = 1;
    if (!settle_workbook()) return;
    int ok = run_part(s_nodes, s_node_count);
    prog_free_group_list(&s_list);
    if (!ok) {
      take_back_pass();
      return;
    }
  } else {
    for (int i = 0; i < s_part_count; ++i) {
      char name[MAX_FSPEC_SIZE + 1] = "";
      UF_PART_ask_part_name(UF_PART_ask_display_part(), name);
      if (strcasecmp(name, s_part_list[i]) != 0) {
        tag_t part = UF_PART_ask_part_tag(s_part_list[i]);
        UF_PART_load_status_t status;
        memset(&status, 0, sizeof status);
        if (part == NULL_TAG && (UF_PART_open(s_part_list[i], &part, &status) != 0 || part == NULL_TAG)) {
          char text[600];
          snprintf(text, sizeof text, "打开 %s 图档失败, 可能是高版本UG存盘的图档, 请检查!", s_part_list[i]);
          MY_show_message(text);
          return;
        }
        UF_CALL(UF_PART_set_display_part(part));
      }
      tag_t *roots = NULL;
      int root_count = 0;
      if (!get_root_prog_in_pro(&roots, &root_count)) continue;
      if (gouge != 0)
        for (int k = 0; k < root_count; ++k)
          if (!gouge_chec(roots[k])) {
            UF_free(roots);
            return;
          }
      MY_copy_text(processed[processed_count++], 256, s_part_list[i]);
      s_run.part_ordinal = processed_count;
      if (!settle_workbook()) {
        UF_free(roots);
        return;
      }
      int ok = run_part(roots, root_count);
      prog_free_group_list(&s_list);
      UF_free(roots);
      if (!ok) {
        take_back_pass();
        return;
      }
      tag_t part = UF_PART_ask_display_part();
      if (save_close == 0 || save_close == 1) UF_CALL(UF_PART_save());
      if (save_close == 1 && part != start_part) UF_CALL(UF_PART_close(part, 0, 1));
    }
    UF_CALL(UF_PART_set_display_part(start_part));
  }
  if (processed_count > 1) {
    char name[FRAME_PATH_BUFSIZE] = "", line[800];
    MY_ask_display_part_short_name(name);
    snprintf(line, sizeof line, "\n  %s (%s)", name, texts[4]);
    MY_write_listing_window(line);
    snprintf(line, sizeof line, "\n* * *   %s   * * *", texts[3]);
    MY_write_listing_window(line);
    for (int i = 0; i < processed_count; ++i) {
      snprintf(line, sizeof line, "\n  %s", processed[i]);
      MY_write_listing_window(line);
    }
  }
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_initialize();
  if (retcode) *retcode = 0;
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  memset(&s_run, 0, sizeof s_run);
  s_run.config_path = CONFIG;
  s_run.post_type = "elec_auto";
  prog_sheet_state_defaults(&s_run.state);
  run_command();
  give_back_session();
  UF_free(s_start_nodes);
  UF_free(s_nodes);
  s_start_nodes = s_nodes = NULL;
  s_start_count = s_node_count = 0;
  prog_free_group_list(&s_list);
  UF_CALL(UF_terminate());
}
