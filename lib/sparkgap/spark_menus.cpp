/* Option menus, presets and default sets of the spark-gap dialog. Menus take
   their entries from configuration; when the dialog is filled, the first
   electrode that carries a menu's attribute chooses its entry, otherwise the
   kept (or current) choice stands. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "def_readers.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_rules.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cfi.h"
#include "uf_ui.h"

#define SPARK_EMPTY_ENTRY "空的"
#define TEMPLATE_FOLDER "D:\\kx_conf\\cam_kx\\cam_template"
#define TEMPLATE_SET_FILE "D:\\kx_conf\\cam_kx\\cam_template\\kx_cam_int_template_set.def"

/* A menu's entries: entry 0 and up to SPARK_MENU_WORDS_MAX more. */
typedef struct menu_entries {
  int count;
  char text[SPARK_MENU_WORDS_MAX + 1][SPARK_TEXT_SIZE];
} menu_entries;

/* Entries keep at most 255 bytes. */
static void copy_entry(char *out, const char *text) {
  size_t n = strlen(text);
  if (n > SPARK_TEXT_SIZE - 1) n = SPARK_TEXT_SIZE - 1;
  memcpy(out, text, n);
  out[n] = '\0';
}

static void menu_start(menu_entries *m, const char *first) {
  m->count = 1;
  copy_entry(m->text[0], first);
}

static void menu_add(menu_entries *m, const char *text, int max_after_first) {
  if (m->count - 1 >= max_after_first) return;
  copy_entry(m->text[m->count++], text);
}

static void menu_put(int dialog_id, const char *item, const menu_entries *m) {
  const char *ptrs[SPARK_MENU_WORDS_MAX + 1];
  for (int i = 0; i < m->count; i++) ptrs[i] = m->text[i];
  dlg_set_entries(dialog_id, item, ptrs, m->count);
}

/* The rows of a definition file (MY_read_def_file_ro: "#" lines and empty
   lines skipped, blanks at the ends cut), with every blank removed when
   strip_all_blanks. 0 when the file cannot be read (the reader's message). */
static int read_def_lines(const char *path, menu_entries *m, int max_after_first, int strip_all_blanks) {
  def_file_row *rows = NULL;
  MY_read_def_file_ro(&rows, path);
  if (rows == NULL) return 0;
  for (def_file_row *r = rows; r != NULL; r = r->next) {
    char line[SPARK_TEXT_SIZE];
    copy_entry(line, r->text);
    if (strip_all_blanks) preset_strip_blanks(line);
    if (line[0] != '\0') menu_add(m, line, max_after_first);
  }
  MY_free_def_file_rows(&rows);
  return 1;
}

/* Entries of a configuration word list; 0 when the key cannot be read. */
static int read_word_list(const char *key, menu_entries *m) {
  char value[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, value, SPARK_CONFIG)) return 0;
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int n = 0;
  MY_split_semicolon_list(value, fields, &n);
  for (int i = 0; i < n; i++) menu_add(m, fields[i], SPARK_MENU_WORDS_MAX);
  return 1;
}

/* The index chosen for a menu: the first electrode that carries the
   attribute decides when its value equals an entry (case ignored). */
static int entry_of_electrodes(const spark_selection *sel, const char *title, const menu_entries *m, int *index) {
  for (int i = 0; i < sel->solid_count; i++) {
    /* a refused look-up (reported) leaves the menu as it was: the fill
       holds the dialog for unread */
    const int found = MY_obj_att_found(sel->solid_p[i], UF_ATTR_string, title);
    if (found < 0) return 0;
    if (!found) continue;
    char value[FRAME_ATTR_TEXT_BUFSIZE];
    if (!read_obj_string_att(sel->solid_p[i], title, value)) return 0;
    for (int k = 0; k < m->count; k++) {
      if (strcasecmp(value, m->text[k]) == 0) {
        *index = k;
        return 1;
      }
    }
    return 0; /* only the first carrier is looked at */
  }
  return 0;
}

/* Sets the entries (first opening) and the choice of one menu. */
static void settle_menu(int dialog_id, const char *item, const char *title, const menu_entries *m,
                        const spark_selection *sel, int kept, int first, int checked) {
  if (first) menu_put(dialog_id, item, m);
  int index = first ? kept : dlg_ask_int(dialog_id, item);
  entry_of_electrodes(sel, title, m, &index);
  if (checked && (index < 0 || index >= dlg_entry_count(dialog_id, item))) return;
  dlg_set_int(dialog_id, item, index);
}

/* menu item, attribute, configuration key, field of the kept record */
typedef struct word_menu {
  const char *item;
  const char *title;
  const char *key;
  int spark_dialog_state::*kept;
} word_menu;

static const word_menu later_word_menus[] = {
    {SPARK_ITEM(OPTION_32), "R_ELEC_SMOOTH", "r_elec_smooth_type:", &spark_dialog_state::rough_smooth_index},
    {SPARK_ITEM(OPTION_36), "M_ELEC_SMOOTH", "m_elec_smooth_type:", &spark_dialog_state::middle_smooth_index},
    {SPARK_ITEM(OPTION_37), "F_ELEC_SMOOTH", "f_elec_smooth_type:", &spark_dialog_state::finish_smooth_index},
    {SPARK_ITEM(OPTION_33), "ELEC_SHAPE", "elec_edm_shape:", &spark_dialog_state::edm_shape_index},
    {SPARK_ITEM(OPTION_34), "EDM_CORRESPONDING_MATER", "edm_corresponding_mater:", &spark_dialog_state::work_mat_index},
    {SPARK_ITEM(OPTION_38), "EDM_SWING_TYPE", "edm_swing_type:", &spark_dialog_state::swing_type_index},
    {SPARK_ITEM(OPTION_50), "EXTRA_ADD_ATTR_1", "extra_add_attr_1:", &spark_dialog_state::extra_attr1_index},
    {SPARK_ITEM(OPTION_51), "EXTRA_ADD_ATTR_2", "extra_add_attr_2:", &spark_dialog_state::extra_attr2_index},
};

/* A word-list menu; 0 when its key cannot be read (the chain stops). */
static int fill_word_menu(int d, const word_menu *w, const char *first_entry, const spark_selection *sel,
                          const spark_dialog_state *st, int first) {
  static menu_entries m;
  menu_start(&m, first_entry);
  if (!read_word_list(w->key, &m)) return 0;
  if (m.count > 1) settle_menu(d, w->item, w->title, &m, sel, st->*(w->kept), first, 0);
  return 1;
}

/* Template names of the CAM template set and of the folder's parts, as the
   template list gives them; entries without a part name are left out. 0 when
   the set file cannot be read (the reader's message). */
static int read_template_names(menu_entries *m) {
  cam_template_entry *head = NULL;
  if (!MY_read_kx_cam_template_de(&head, TEMPLATE_FOLDER, TEMPLATE_SET_FILE)) return 0;
  for (cam_template_entry *e = head; e != NULL; e = e->next)
    if (e->part_file[0] != '\0') menu_add(m, e->part_file, SPARK_MENU_WORDS_MAX);
  free_cam_templates(&head);
  return 1;
}

void fill_spark_option_menus(int d, const spark_selection *sel, const spark_dialog_state *st, int first) {
  char empty[FRAME_TEXT_BUFSIZE];
  if (!spark_read_catalogue("set_again_option_menu_01:", empty)) return;
  static menu_entries m;
  menu_start(&m, empty);
  if (!read_word_list("again_mach_option_value:", &m)) return;
  if (m.count > 1) {
    menu_put(d, SPARK_ITEM(OPTION_14), &m);
    int index = 0;
    if (entry_of_electrodes(sel, "ELEC_AGAIN_MACH", &m, &index)) dlg_set_int(d, SPARK_ITEM(OPTION_14), index);
  }
  const word_menu mach = {SPARK_ITEM(OPTION_15), "ELEC_MACH_TYPE", "elec_type_option_value:",
                          &spark_dialog_state::mach_type_index};
  if (!fill_word_menu(d, &mach, empty, sel, st, first)) return;
  menu_start(&m, empty);
  if (!read_template_names(&m)) return;
  if (m.count > 1) settle_menu(d, SPARK_ITEM(OPTION_23), "MACH_TEMPLATE", &m, sel, st->template_index, first, 0);
  const word_menu model = {SPARK_ITEM(OPTION_17), "NEW_OR_MODIFY_MODL", "new_or_modify_modl:",
                           &spark_dialog_state::new_or_modify_index};
  if (!fill_word_menu(d, &model, empty, sel, st, first)) return;
  menu_start(&m, empty);
  if (read_def_lines("D:\\kx_conf\\other_def\\technology_type.def", &m, SPARK_MENU_WORDS_MAX, 0) && m.count > 1)
    settle_menu(d, SPARK_ITEM(OPTION_19), "TECHNOLOGY_TYPE", &m, sel, st->technology_index, first, 0);
  for (const word_menu &w : later_word_menus)
    if (!fill_word_menu(d, &w, empty, sel, st, first)) return;
}

/* The material names, read once per run of the dialog. */
static int material_names(spark_material_names *names) {
  if (names->read) return 1;
  material_entry *head = NULL;
  if (!read_mat_densit(&head)) return 0;
  names->count = 0;
  for (material_entry *e = head; e; e = e->next) {
    if (names->count >= SPARK_MENU_MATERIALS_MAX) break;
    snprintf(names->text[names->count++], SPARK_TEXT_SIZE, "%s", e->name);
  }
  while (head) {
    material_entry *next = head->next;
    free(head);
    head = next;
  }
  names->read = 1;
  return 1;
}

void set_again_option_menu(int d, const spark_selection *sel, const spark_dialog_state *st, int first,
                           spark_material_names *names) {
  char empty[FRAME_TEXT_BUFSIZE];
  if (!spark_read_catalogue("set_again_option_menu_01:", empty) || !material_names(names)) return;
  static menu_entries m;
  menu_start(&m, empty);
  for (int i = 0; i < names->count; i++) menu_add(&m, names->text[i], SPARK_MENU_MATERIALS_MAX);
  /* menu item, attribute, kept choice */
  const struct {
    const char *item, *title;
    int kept;
  } menus[] = {{SPARK_ITEM(OPTION_16), "ELEC_MAT_NAME", st->elec_mat_index},
               {SPARK_ITEM(OPTION_5), "ELEC_R_MAT_NAME", st->rough_mat_index},
               {SPARK_ITEM(OPTION_8), "ELEC_M_MAT_NAME", st->middle_mat_index},
               {SPARK_ITEM(OPTION_11), "ELEC_F_MAT_NAME", st->finish_mat_index}};
  for (const auto &menu : menus) settle_menu(d, menu.item, menu.title, &m, sel, menu.kept, first, 1);
}

void fill_spark_default_option_menu(int d) {
  static menu_entries m;
  menu_start(&m, SPARK_EMPTY_ENTRY);
  read_def_lines("D:\\kx_conf\\other_def\\spark_default.def", &m, SPARK_MENU_MATERIALS_MAX, 1);
  int keep = dlg_ask_int(d, SPARK_ITEM(OPTION_1));
  menu_put(d, SPARK_ITEM(OPTION_1), &m);
  if (keep > 0 && keep < m.count) dlg_set_int(d, SPARK_ITEM(OPTION_1), keep);
}

void fill_remark_option_menu(int d, const char *empty_entry) {
  static menu_entries m;
  menu_start(&m, empty_entry != NULL ? empty_entry : SPARK_EMPTY_ENTRY);
  read_def_lines("D:\\kx_conf\\other_def\\remark_add_item.def", &m, SPARK_MENU_MATERIALS_MAX, 0);
  int keep = dlg_ask_int(d, SPARK_ITEM(OPTION_18));
  menu_put(d, SPARK_ITEM(OPTION_18), &m);
  if (keep > 0 && keep < m.count) dlg_set_int(d, SPARK_ITEM(OPTION_18), keep);
}

static void follow_wanted_toggles(int d) {
  on_require_rough_toggle(d, NULL, NULL);
  on_require_middle_toggle(d, NULL, NULL);
  on_require_finish_toggle(d, NULL, NULL);
}

int apply_spark_preset(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char entry[SPARK_TEXT_SIZE], bad[SPARK_TEXT_SIZE] = "";
  if (dlg_ask_option_text(d, SPARK_ITEM(OPTION_1), entry, sizeof entry) > 0) {
    spark_preset p;
    int err = preset_parse_line(entry, &p, bad, sizeof bad);
    /* error, message format */
    static const struct {
      int err;
      const char *format;
    } messages[] = {
        {PRESET_NO_EQUALS, "默认火花位选项定义错误，没有等号(%s)"},
        {PRESET_NO_SLASH, "默认火花位选项定义错误，没有反斜杠(%s)"},
        {PRESET_TOO_MANY_SLASH, "默认火花位选项定义错误，反斜杠定义过多(%s)"},
        {PRESET_NOT_NUMBER, "默认火花位选项定义错误，只能是数字(%s)"},
    };
    for (const auto &m : messages) {
      if (m.err == err) {
        char text[2 * SPARK_TEXT_SIZE];
        snprintf(text, sizeof text, m.format, bad);
        MY_show_message(text);
      }
    }
    if (err == PRESET_OK) {
      /* stage items by group count: rough, middle, finish */
      static const char *const gap_item[3] = {SPARK_ITEM(REAL_2), SPARK_ITEM(REAL_4), SPARK_ITEM(REAL_3)};
      static const char *const count_item[3] = {SPARK_ITEM(INT_4), SPARK_ITEM(INT_6), SPARK_ITEM(INT_5)};
      static const char *const want_item[3] = {SPARK_ITEM(TOGGLE_3), SPARK_ITEM(TOGGLE_7), SPARK_ITEM(TOGGLE_13)};
      static const int stage_of[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 2}};
      static const int wanted[4][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
      for (int g = 0; g < p.group_count; g++) {
        int stage = stage_of[p.group_count][g];
        dlg_set_real(d, gap_item[stage], p.gap[g]);
        dlg_set_int(d, count_item[stage], p.count[g]);
      }
      for (int s = 0; s < 3; s++) dlg_set_int(d, want_item[s], wanted[p.group_count][s]);
      follow_wanted_toggles(d);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* A text of a default set as a number in lo..hi; outside, the range message
   and 0. An empty text (the end word in config.def) reads as 0. */
static double set_number(const char *text, int set, int field, double lo, double hi) {
  double value = 0.0;
  if (text[0] == '\0' || MY_text_to_real_in(text, lo, hi, &value)) return value;
  char keys[6][48];
  /* field order of the texts; key order of the set */
  static const int key_of_field[6] = {0, 4, 1, 2, 5, 3};
  if (spark_gap_set_keys(set, keys))
    MY_show_config_range_message(SPARK_CONFIG, keys[key_of_field[field]], text, lo, hi, 0.0);
  return 0.0;
}

int read_spark_default_set(int set, spark_default_set *out) {
  char fields[6][WF_SPARK_TEXT_BUFSIZE];
  if (!read_config_edm_descr(fields, set)) return 0;
  for (int s = 0; s < 3; s++) {
    out->gap[s] = set_number(fields[s], set, s, -SPARK_LENGTH_LIMIT, SPARK_LENGTH_LIMIT);
    out->count[s] = (int)set_number(fields[3 + s], set, 3 + s, 0, SPARK_COUNT_LIMIT);
  }
  return 1;
}

int on_default_set_radio(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  spark_default_set set;
  if (read_spark_default_set(dlg_ask_int(d, SPARK_ITEM(RADIO_2)) + 1, &set)) {
    static const char *const gap_item[3] = {SPARK_ITEM(REAL_2), SPARK_ITEM(REAL_4), SPARK_ITEM(REAL_3)};
    static const char *const count_item[3] = {SPARK_ITEM(INT_4), SPARK_ITEM(INT_6), SPARK_ITEM(INT_5)};
    static const char *const want_item[3] = {SPARK_ITEM(TOGGLE_3), SPARK_ITEM(TOGGLE_7), SPARK_ITEM(TOGGLE_13)};
    for (int s = 0; s < 3; s++) {
      dlg_set_real(d, gap_item[s], set.gap[s]);
      dlg_set_int(d, count_item[s], set.count[s]);
      dlg_set_int(d, want_item[s], set.count[s] > 0);
    }
    follow_wanted_toggles(d);
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}
