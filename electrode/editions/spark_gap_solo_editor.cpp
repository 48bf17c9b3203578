/* spark_gap_solo_editor: changes chosen groups of the electrode attribute set
   on electrodes that already carry it and leaves the rest alone. The user
   picks electrodes; the dialog shows their current values in fifteen groups,
   each behind a SET_ toggle, and OK or Apply writes only the ticked groups.
   A refused count keeps the dialog open, so nothing the user entered is lost.
   Entries: ufusr, ufusr_ask_unload (unload at once).
   Reads: config.def (default gaps and counts, option lists, stage and
   tolerance defaults, require_attr_not_rf_count:), other_def\technology_type.def,
   material_lib.def, spark_default.def, remark_add_item.def. No state file. */
#define UF_CALL_SOURCE "spark_gap_solo_editor"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "def_readers.h"
#include "dialog_runner.h"
#include "elecrecord.h"
#include "kx_win.h"
#include "my_func.h"
#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_gap_solo_editor_dlg_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOLO_ITEM(id) SPARK_GAP_SOLO_EDITOR_##id
#define SOLO_CONFIG "D:\\kx_conf\\config.def"
#define SOLO_TECHNOLOGY_FILE "D:\\kx_conf\\other_def\\technology_type.def"
#define SOLO_EMPTY_ENTRY "空的"
/* "空的" and at most 100 entries of a configuration list or file. */
#define SOLO_MENU_ENTRIES (FRAME_OPTION_FIELDS + 1)

/* The run: the picked electrodes, the dialog's client data, and
   MY_dlg_item_failures() when the dialog opened (a read or set that failed
   since, a value not read or one the dialog shows wrongly, stops the apply). */
typedef struct solo_selection {
  int count;
  tag_t *solids;
  int item_failures_at_open;
} solo_selection;

/* ---- the groups ---- */

/* The values of one group as read from the dialog: toggles and counts,
   gaps and tolerances, texts. An apply reads every ticked group first and
   writes from these, so that a read that fails, or a count it refuses,
   stops the apply before any electrode is changed. */
typedef struct group_values {
  int ints[3];
  double reals[3];
  char texts[3][FRAME_TEXT_BUFSIZE];
} group_values;

struct attr_group;
/* Reads the group's items into v (a failed read is counted by the dialog
   layer). */
typedef void (*group_reader)(int dialog_id, const struct attr_group *g, group_values *v);
/* Writes the group on every picked electrode; 0 when a write or removal
   failed (reported where it failed). */
typedef int (*group_writer)(const solo_selection *sel, const struct attr_group *g, const group_values *v,
                            int keep_empty_stages);

static void read_counts_and_gaps(int d, const struct attr_group *, group_values *v);
static int write_counts_and_gaps(const solo_selection *sel, const struct attr_group *, const group_values *v,
                                 int keep_empty_stages);
static void read_menu(int d, const struct attr_group *g, group_values *v);
static int write_material(const solo_selection *sel, const struct attr_group *g, const group_values *v, int);
static int write_menu_string(const solo_selection *sel, const struct attr_group *g, const group_values *v, int);
static void read_inlays(int d, const struct attr_group *, group_values *v);
static int write_inlays(const solo_selection *sel, const struct attr_group *, const group_values *v, int);
static void read_toggle(int d, const struct attr_group *g, group_values *v);
static int write_toggle_int(const solo_selection *sel, const struct attr_group *g, const group_values *v, int);
static int write_mirror(const solo_selection *sel, const struct attr_group *g, const group_values *v, int);
static void read_note(int d, const struct attr_group *g, group_values *v);
static void read_tolerances(int d, const struct attr_group *, group_values *v);
static int write_tolerances(const solo_selection *sel, const struct attr_group *, const group_values *v, int);

typedef struct gated_item {
  const char *item;
  const char *gate;   /* the toggle that must be on as well */
} gated_item;

/* SET toggle | items that follow it | items that also need a toggle |
   reader | writer | the item a one-item group reads | the attribute it writes */
static const struct attr_group {
  const char *set;
  const char *items[3];
  gated_item gated[9];
  group_reader read;
  group_writer write;
  const char *value_item;
  const char *title;
} kGroups[] = {
    {SOLO_ITEM(SET_COUNT_AND_SPACE),
     {SOLO_ITEM(TOGGLE_3), SOLO_ITEM(TOGGLE_7), SOLO_ITEM(TOGGLE_13)},
     {{SOLO_ITEM(REAL_2), SOLO_ITEM(TOGGLE_3)},
      {SOLO_ITEM(INT_4), SOLO_ITEM(TOGGLE_3)},
      {SOLO_ITEM(OPTION_5), SOLO_ITEM(TOGGLE_3)},
      {SOLO_ITEM(REAL_4), SOLO_ITEM(TOGGLE_7)},
      {SOLO_ITEM(INT_6), SOLO_ITEM(TOGGLE_7)},
      {SOLO_ITEM(OPTION_8), SOLO_ITEM(TOGGLE_7)},
      {SOLO_ITEM(REAL_3), SOLO_ITEM(TOGGLE_13)},
      {SOLO_ITEM(INT_5), SOLO_ITEM(TOGGLE_13)},
      {SOLO_ITEM(OPTION_11), SOLO_ITEM(TOGGLE_13)}},
     read_counts_and_gaps, write_counts_and_gaps, NULL, NULL},
    {SOLO_ITEM(SET_ELEC_MAT), {SOLO_ITEM(OPTION_16)}, {}, read_menu, write_material, SOLO_ITEM(OPTION_16),
     "ELEC_MAT_NAME"},
    {SOLO_ITEM(SET_ADD_SUB_INLAY),
     {SOLO_ITEM(TOGGLE_9), SOLO_ITEM(TOGGLE_11)},
     {{SOLO_ITEM(STR_10), SOLO_ITEM(TOGGLE_9)}, {SOLO_ITEM(STR_12), SOLO_ITEM(TOGGLE_11)}},
     read_inlays, write_inlays, NULL, NULL},
    {SOLO_ITEM(SET_NEW_OR_MODIFY_MODL), {SOLO_ITEM(OPTION_17)}, {}, read_menu, write_menu_string,
     SOLO_ITEM(OPTION_17), "NEW_OR_MODIFY_MODL"},
    {SOLO_ITEM(SET_AGAIN_MACH), {SOLO_ITEM(OPTION_14)}, {}, read_menu, write_menu_string, SOLO_ITEM(OPTION_14),
     "ELEC_AGAIN_MACH"},
    {SOLO_ITEM(SET_ELEC_MACH_TYPE), {SOLO_ITEM(OPTION_15)}, {}, read_menu, write_menu_string, SOLO_ITEM(OPTION_15),
     "ELEC_MACH_TYPE"},
    {SOLO_ITEM(SET_TECHNOLOGY_TYPE), {SOLO_ITEM(OPTION_19)}, {}, read_menu, write_menu_string,
     SOLO_ITEM(OPTION_19), "TECHNOLOGY_TYPE"},
    {SOLO_ITEM(SET_REQUIRE_WCUT), {SOLO_ITEM(TOGGLE_12)}, {}, read_toggle, write_toggle_int, SOLO_ITEM(TOGGLE_12),
     "require_wcut"},
    {SOLO_ITEM(SET_REQUIRE_JK), {SOLO_ITEM(TOGGLE_21)}, {}, read_toggle, write_toggle_int, SOLO_ITEM(TOGGLE_21),
     "REQUIRE_JK"},
    {SOLO_ITEM(SET_REQUIRE_AVOID), {SOLO_ITEM(TOGGLE_23)}, {}, read_toggle, write_toggle_int, SOLO_ITEM(TOGGLE_23),
     "REQUIRE_AVOID"},
    {SOLO_ITEM(SET_IS_MIRROR_ELEC), {SOLO_ITEM(TOGGLE_19)}, {}, read_toggle, write_mirror, SOLO_ITEM(TOGGLE_19),
     "IS_MIRROR_ELEC"},
    {SOLO_ITEM(SET_ELEC_NOTE), {SOLO_ITEM(STR_13), SOLO_ITEM(OPTION_18)}, {}, read_note, write_menu_string,
     SOLO_ITEM(STR_13), "ELEC_NOTE"},
    {SOLO_ITEM(SET_PLUS_MINUS_TOL),
     {SOLO_ITEM(TOGGLE_63)},
     {{SOLO_ITEM(REAL_64), SOLO_ITEM(TOGGLE_63)}, {SOLO_ITEM(REAL_65), SOLO_ITEM(TOGGLE_63)}},
     read_tolerances, write_tolerances, NULL, NULL},
    {SOLO_ITEM(SET_F_ELEC_SMOOTH), {SOLO_ITEM(OPTION_37)}, {}, read_menu, write_menu_string, SOLO_ITEM(OPTION_37),
     "F_ELEC_SMOOTH"},
    {SOLO_ITEM(SET_ELEC_SHAPE), {SOLO_ITEM(OPTION_61)}, {}, read_menu, write_menu_string, SOLO_ITEM(OPTION_61),
     "ELEC_SHAPE"},
};
#define GROUP_COUNT ((int)(sizeof kGroups / sizeof kGroups[0]))

/* Every item follows its SET toggle (and its own toggle where it has one). */
static void refresh_group_sensitivity(int d) {
  for (const auto &g : kGroups) {
    int on = dlg_ask_int(d, g.set);
    for (const char *item : g.items)
      if (item != NULL) dlg_set_sensitive(d, item, on);
    for (const gated_item &gi : g.gated)
      if (gi.item != NULL) dlg_set_sensitive(d, gi.item, on && dlg_ask_int(d, gi.gate));
  }
}

/* ---- reading and writing ---- */

static int set_or_delete_string(tag_t body, const char *title, const char *text) {
  return text[0] != '\0' ? set_obj_string_att(body, title, text) : delete_obj_string_att(body, title);
}

/* The stages' counts (0 where a stage's toggle is off), gaps and material
   texts (counts_accepted judges the counts). */
static void read_counts_and_gaps(int d, const struct attr_group *, group_values *v) {
  v->ints[0] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_3)) ? dlg_ask_int(d, SOLO_ITEM(INT_4)) : 0;
  v->ints[1] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_7)) ? dlg_ask_int(d, SOLO_ITEM(INT_6)) : 0;
  v->ints[2] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_13)) ? dlg_ask_int(d, SOLO_ITEM(INT_5)) : 0;
  v->reals[0] = dlg_ask_real(d, SOLO_ITEM(REAL_2));
  v->reals[1] = dlg_ask_real(d, SOLO_ITEM(REAL_4));
  v->reals[2] = dlg_ask_real(d, SOLO_ITEM(REAL_3));
  dlg_ask_option_text(d, SOLO_ITEM(OPTION_5), v->texts[0], sizeof v->texts[0]);
  dlg_ask_option_text(d, SOLO_ITEM(OPTION_8), v->texts[1], sizeof v->texts[1]);
  dlg_ask_option_text(d, SOLO_ITEM(OPTION_11), v->texts[2], sizeof v->texts[2]);
}

/* The refusals of the counts, in their order; 1 when they may be written. */
static int counts_accepted(const group_values *v) {
  if (v->ints[0] < 0) return MY_show_message("粗公数目小于0, 不可以设定信息!"), 0;
  if (v->ints[2] < 0) return MY_show_message("精公数目小于0, 不可以设定信息!"), 0;
  if (v->ints[1] < 0) return MY_show_message("中公数目小于0, 不可以设定信息!"), 0;
  if (v->ints[0] == 0 && v->ints[1] == 0 && v->ints[2] == 0) return MY_show_message("粗中精数目全为0, 不可以设定!"), 0;
  return 1;
}

static int write_counts_and_gaps(const solo_selection *sel, const struct attr_group *, const group_values *v,
                                 int keep_empty_stages) {
  /* stage: gap title, count title, material title */
  static const char *const titles[3][3] = {{"elec_rough_space", "elec_rough_number", "ELEC_R_MAT_NAME"},
                                           {"ELEC_MIDDLE_SPACE", "ELEC_MIDDLE_NUMBER", "ELEC_M_MAT_NAME"},
                                           {"elec_finish_space", "elec_finish_number", "ELEC_F_MAT_NAME"}};
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) {
    tag_t b = sel->solids[i];
    for (int s = 0; s < 3; ++s) {
      whole &= set_obj_real_attr(b, titles[s][0], v->reals[s]);
      whole &= MY_set_obj_int_attr(b, titles[s][1], v->ints[s]);
    }
    for (int s = 0; s < 3 && !keep_empty_stages; ++s) {
      if (v->ints[s] > 0) continue;
      whole &= delete_obj_real_att(b, titles[s][0]);
      whole &= delete_obj_int_att(b, titles[s][1]);
    }
    for (int s = 0; s < 3; ++s) whole &= set_or_delete_string(b, titles[s][2], v->texts[s]);
  }
  return whole;
}

/* The chosen entry's text of the group's menu, "" for entry 0. */
static void read_menu(int d, const struct attr_group *g, group_values *v) {
  dlg_ask_option_text(d, g->value_item, v->texts[0], sizeof v->texts[0]);
}

/* The material: set, or deleted for entry 0. */
static int write_material(const solo_selection *sel, const struct attr_group *g, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) whole &= set_or_delete_string(sel->solids[i], g->title, v->texts[0]);
  return whole;
}

/* A text as a string attribute; "" is written too. */
static int write_menu_string(const solo_selection *sel, const struct attr_group *g, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) whole &= set_obj_string_att(sel->solids[i], g->title, v->texts[0]);
  return whole;
}

static void read_inlays(int d, const struct attr_group *, group_values *v) {
  v->ints[0] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_9));
  v->ints[1] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_11));
  dlg_ask_text(d, SOLO_ITEM(STR_10), v->texts[0], sizeof v->texts[0]);
  dlg_ask_text(d, SOLO_ITEM(STR_12), v->texts[1], sizeof v->texts[1]);
}

static int write_inlays(const solo_selection *sel, const struct attr_group *, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) {
    whole &= delete_obj_string_att(sel->solids[i], "ELEC_ADD_INLAY_CHAR");
    whole &= delete_obj_string_att(sel->solids[i], "ELEC_SUB_INLAY_CHAR");
    if (v->ints[0]) whole &= set_obj_string_att(sel->solids[i], "ELEC_ADD_INLAY_CHAR", v->texts[0]);
    if (v->ints[1]) whole &= set_obj_string_att(sel->solids[i], "ELEC_SUB_INLAY_CHAR", v->texts[1]);
  }
  return whole;
}

static void read_toggle(int d, const struct attr_group *g, group_values *v) {
  v->ints[0] = dlg_ask_int(d, g->value_item) ? 1 : 0;
}

/* A toggle's value as an integer attribute. */
static int write_toggle_int(const solo_selection *sel, const struct attr_group *g, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) whole &= MY_set_obj_int_attr(sel->solids[i], g->title, v->ints[0]);
  return whole;
}

/* A mirror electrode carries the integer 1; another none. */
static int write_mirror(const solo_selection *sel, const struct attr_group *g, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i)
    whole &= v->ints[0] ? MY_set_obj_int_attr(sel->solids[i], g->title, 1) : delete_obj_int_att(sel->solids[i], g->title);
  return whole;
}

static void read_note(int d, const struct attr_group *g, group_values *v) {
  dlg_ask_text(d, g->value_item, v->texts[0], sizeof v->texts[0]);
}

static void read_tolerances(int d, const struct attr_group *, group_values *v) {
  v->ints[0] = dlg_ask_int(d, SOLO_ITEM(TOGGLE_63));
  v->reals[0] = dlg_ask_real(d, SOLO_ITEM(REAL_64));
  v->reals[1] = dlg_ask_real(d, SOLO_ITEM(REAL_65));
}

static int write_tolerances(const solo_selection *sel, const struct attr_group *, const group_values *v, int) {
  int whole = 1;
  for (int i = 0; i < sel->count; ++i) {
    whole &= delete_obj_real_att(sel->solids[i], "ELEC_PLUS_TOL");
    whole &= delete_obj_real_att(sel->solids[i], "ELEC_MINUS_TOL");
    if (!v->ints[0]) continue;
    whole &= set_obj_real_attr(sel->solids[i], "ELEC_PLUS_TOL", v->reals[0]);
    whole &= set_obj_real_attr(sel->solids[i], "ELEC_MINUS_TOL", v->reals[1]);
  }
  return whole;
}

/* Writes the ticked groups in table order; 1 when it ran to the end, 0 when
   the configuration, a failed dialog read or set (since the dialog opened),
   a refused count or a failed write stopped it. Every ticked group is read
   before any is written, and a write that fails takes the apply's writes
   back: a refused or failed apply changes no electrode. */
int apply_ticked_spark_attrs(int dialog_id, const solo_selection *sel) {
  int keep_empty_stages = 0;
  if (!MY_read_config_int_in("require_attr_not_rf_count:", &keep_empty_stages, SOLO_CONFIG, 0, 1, 0)) return 0;
  int ticked[GROUP_COUNT];
  group_values values[GROUP_COUNT];
  memset(values, 0, sizeof values);
  for (int i = 0; i < GROUP_COUNT; ++i) {
    ticked[i] = dlg_ask_int(dialog_id, kGroups[i].set);
    if (ticked[i]) kGroups[i].read(dialog_id, &kGroups[i], &values[i]);
  }
  if (MY_dlg_item_failures() != sel->item_failures_at_open) return MY_show_dialog_item_failure(), 0;
  if (ticked[0] && !counts_accepted(&values[0])) return 0;
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) return 0;
  int whole = 1;
  for (int i = 0; i < GROUP_COUNT && whole; ++i)
    if (ticked[i]) whole = kGroups[i].write(sel, &kGroups[i], &values[i], keep_empty_stages);
  if (whole) return 1;
  UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
  MY_show_message("电极信息没有写全, 所选电极保持原样, 请查看信息窗口!");
  return 0;
}

/* ---- initial values ---- */

/* The first electrode carrying the attribute gives it: 1 and the value. */
static int first_real(const solo_selection *sel, const char *title, double *value) {
  for (int i = 0; i < sel->count; ++i)
    if (read_obj_real_att(sel->solids[i], title, value)) return 1;
  return 0;
}
static int first_int(const solo_selection *sel, const char *title, int *value) {
  for (int i = 0; i < sel->count; ++i)
    if (read_obj_int_att(sel->solids[i], title, value)) return 1;
  return 0;
}
static int first_text(const solo_selection *sel, const char *title, char *text) {
  for (int i = 0; i < sel->count; ++i)
    if (read_obj_string_att(sel->solids[i], title, text)) return 1;
  text[0] = '\0';
  return 0;
}

/* An option menu of "空的" and the entries, set to the entry that matches the
   first electrode's attribute (without regard to case); with no match the
   menu goes to entry 0 when zero_without_match, else keeps its value. */
static void fill_matched_menu(int d, const solo_selection *sel, const char *menu, const char *const *entries,
                              int count, const char *title, int zero_without_match) {
  const char *all[SOLO_MENU_ENTRIES];
  all[0] = SOLO_EMPTY_ENTRY;
  int n = 1;
  for (int i = 0; i < count && n < SOLO_MENU_ENTRIES; ++i) all[n++] = entries[i];
  dlg_set_entries(d, menu, all, n);
  char value[FRAME_ATTR_TEXT_BUFSIZE];
  int match = -1;
  if (title != NULL && first_text(sel, title, value))
    for (int i = 0; i < n && match < 0; ++i)
      if (strcasecmp(all[i], value) == 0) match = i;
  if (match >= 0) dlg_set_int(d, menu, match);
  else if (zero_without_match) dlg_set_int(d, menu, 0);
}

/* A menu from a ';' list of config.def; 0 when the key cannot be read. */
static int fill_menu_from_config(int d, const solo_selection *sel, const char *key, const char *menu, const char *title,
                                 int zero_without_match) {
  char word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char(key, word, SOLO_CONFIG)) return 0;
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  MY_split_semicolon_list(word, fields, &count);
  if (count == 0) return 1;
  const char *entries[FRAME_OPTION_FIELDS];
  for (int i = 0; i < count; ++i) entries[i] = fields[i];
  fill_matched_menu(d, sel, menu, entries, count, title, zero_without_match);
  return 1;
}

static void fill_technology_menu(int d, const solo_selection *sel) {
  def_file_row *rows = NULL;
  MY_read_def_file_ro(&rows, SOLO_TECHNOLOGY_FILE);
  const char *entries[FRAME_OPTION_FIELDS];
  int count = 0;
  for (def_file_row *r = rows; r != NULL && count < FRAME_OPTION_FIELDS; r = r->next) {
    if (strlen(r->text) >= FRAME_OPTION_FIELD_BUFSIZE) r->text[FRAME_OPTION_FIELD_BUFSIZE - 1] = '\0';
    entries[count++] = r->text;
  }
  fill_matched_menu(d, sel, SOLO_ITEM(OPTION_19), entries, count, "TECHNOLOGY_TYPE", 1);
  MY_free_def_file_rows(&rows);
}

void fill_solo_editor_option_menus(int d, const solo_selection *sel) {
  if (!fill_menu_from_config(d, sel, "again_mach_option_value:", SOLO_ITEM(OPTION_14), "ELEC_AGAIN_MACH", 0)) return;
  if (!fill_menu_from_config(d, sel, "elec_type_option_value:", SOLO_ITEM(OPTION_15), "ELEC_MACH_TYPE", 1)) return;
  if (!fill_menu_from_config(d, sel, "remark_add_item_option_value:", SOLO_ITEM(OPTION_18), NULL, 0)) return;
  if (!fill_menu_from_config(d, sel, "new_or_modify_modl:", SOLO_ITEM(OPTION_17), "NEW_OR_MODIFY_MODL", 1)) return;
  fill_technology_menu(d, sel);
  if (!fill_menu_from_config(d, sel, "f_elec_smooth_type:", SOLO_ITEM(OPTION_37), "F_ELEC_SMOOTH", 1)) return;
  fill_menu_from_config(d, sel, "elec_edm_shape:", SOLO_ITEM(OPTION_61), "ELEC_SHAPE", 1);
}

static void fill_material_menus(int d, const solo_selection *sel) {
  material_entry *head = NULL;
  if (!read_mat_densit(&head)) return;
  const char *names[FRAME_OPTION_FIELDS];
  int count = 0;
  for (material_entry *m = head; m != NULL && count < FRAME_OPTION_FIELDS; m = m->next) names[count++] = m->name;
  /* menu, attribute of the first electrode */
  static const struct {
    const char *menu, *title;
  } menus[] = {{SOLO_ITEM(OPTION_16), "ELEC_MAT_NAME"},
               {SOLO_ITEM(OPTION_5), "ELEC_R_MAT_NAME"},
               {SOLO_ITEM(OPTION_8), "ELEC_M_MAT_NAME"},
               {SOLO_ITEM(OPTION_11), "ELEC_F_MAT_NAME"}};
  for (const auto &m : menus) fill_matched_menu(d, sel, m.menu, names, count, m.title, 1);
  while (head != NULL) {
    material_entry *next = head->next;
    free(head);
    head = next;
  }
}

/* The stage defaults of config.def; a missing key keeps its default. */
static int config_flag(const char *key, double fallback) {
  double value = fallback;
  read_config_value(key, &value, SOLO_CONFIG);
  return value != 0;
}

void load_solo_editor_values(int d, const solo_selection *sel) {
  char defaults[6][WF_SPARK_TEXT_BUFSIZE];
  if (!read_config_edm_descr(defaults, 1)) return;
  int want_rough = config_flag("require_elec_rough:", -100);
  int want_finish = config_flag("require_elec_finish:", 1);
  int want_middle = config_flag("require_elec_middle:", 1);
  double plus_default = 0.02, minus_default = -0.02;
  // tolerances in millimetres: outside +-10 the defaults stand, said by name
  MY_read_config_value_in("plus_tol_default_value:", &plus_default, SOLO_CONFIG, -10, 10, 0.02);
  MY_read_config_value_in("minus_tol_default_value:", &minus_default, SOLO_CONFIG, -10, 10, -0.02);

  /* gap item, attribute, default text index */
  static const struct {
    const char *item, *title;
    int field;
  } gaps[] = {{SOLO_ITEM(REAL_2), "ELEC_ROUGH_SPACE", 0},
              {SOLO_ITEM(REAL_3), "ELEC_FINISH_SPACE", 2},
              {SOLO_ITEM(REAL_4), "ELEC_MIDDLE_SPACE", 1}};
  for (const auto &g : gaps) {
    double value = 0;
    if (!first_real(sel, g.title, &value)) value = atof(defaults[g.field]);
    dlg_set_real(d, g.item, value);
  }
  int counts[3] = {0, 0, 0};
  int found = 0;
  for (int i = 0; i < sel->count && !found; ++i) {
    int c[3] = {0, 0, 0};
    read_obj_int_att(sel->solids[i], "elec_rough_number", &c[0]);
    read_obj_int_att(sel->solids[i], "ELEC_MIDDLE_NUMBER", &c[1]);
    read_obj_int_att(sel->solids[i], "elec_finish_number", &c[2]);
    if (c[0] != 0 || c[1] != 0 || c[2] != 0) {
      memcpy(counts, c, sizeof c);
      found = 1;
    }
  }
  int wanted[3];
  if (found) {
    for (int s = 0; s < 3; ++s) wanted[s] = counts[s] > 0;
  } else {
    for (int s = 0; s < 3; ++s) counts[s] = atoi(defaults[3 + s]);
    wanted[0] = want_rough && counts[0] != 0;
    wanted[1] = want_middle && counts[1] != 0;
    wanted[2] = want_finish && counts[2] != 0;
  }
  dlg_set_int(d, SOLO_ITEM(INT_4), counts[0]);
  dlg_set_int(d, SOLO_ITEM(INT_6), counts[1]);
  dlg_set_int(d, SOLO_ITEM(INT_5), counts[2]);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_3), wanted[0]);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_7), wanted[1]);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_13), wanted[2]);

  /* toggle, integer attribute */
  static const struct {
    const char *item, *title;
  } flags[] = {{SOLO_ITEM(TOGGLE_12), "require_wcut"}, {SOLO_ITEM(TOGGLE_21), "REQUIRE_JK"}, {SOLO_ITEM(TOGGLE_23), "REQUIRE_AVOID"}};
  for (const auto &f : flags) {
    int value = 0;
    first_int(sel, f.title, &value);
    dlg_set_int(d, f.item, value != 0);
  }
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  first_text(sel, "ELEC_NOTE", text);
  dlg_set_text(d, SOLO_ITEM(STR_13), text);
  int add = first_text(sel, "ELEC_ADD_INLAY_CHAR", text);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_9), add);
  dlg_set_text(d, SOLO_ITEM(STR_10), text);
  int sub = first_text(sel, "ELEC_SUB_INLAY_CHAR", text);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_11), sub);
  dlg_set_text(d, SOLO_ITEM(STR_12), text);
  int mirror = 0, mirror_value = 0;
  for (int i = 0; i < sel->count && !mirror; ++i) mirror = read_obj_int_att(sel->solids[i], "IS_MIRROR_ELEC", &mirror_value);
  dlg_set_int(d, SOLO_ITEM(TOGGLE_19), mirror);
  int tolerances = 0;
  double plus = plus_default, minus = minus_default;
  for (int i = 0; i < sel->count && !tolerances; ++i) {
    double p = 0, m = 0;
    if (read_obj_real_att(sel->solids[i], "ELEC_PLUS_TOL", &p) && read_obj_real_att(sel->solids[i], "ELEC_MINUS_TOL", &m)) {
      tolerances = 1;
      plus = p;
      minus = m;
    }
  }
  dlg_set_int(d, SOLO_ITEM(TOGGLE_63), tolerances);
  dlg_set_real(d, SOLO_ITEM(REAL_64), plus);
  dlg_set_real(d, SOLO_ITEM(REAL_65), minus);

  fill_solo_editor_option_menus(d, sel);
  fill_material_menus(d, sel);
  fill_spark_default_option_menu(d);
  fill_remark_option_menu(d, NULL);
}

/* ---- dialog steps (the run's selection as the dialog's user data) ---- */

static const solo_selection *selection_of(const MY_dialog *dialog) { return (const solo_selection *)dialog->user; }

static int init_solo_editor_dialog(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  ((solo_selection *)dialog->user)->item_failures_at_open = MY_dlg_item_failures();
  load_solo_editor_values(d, selection_of(dialog));
  refresh_group_sensitivity(d);
  UF_UI_set_prompt("勾选要设定的项目, 按确定或应用写入所选电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_solo_ok(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  /* A refused input keeps the dialog, and what the user entered, open. */
  return apply_ticked_spark_attrs(d, selection_of(dialog)) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int on_solo_apply(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  apply_ticked_spark_attrs(d, selection_of(dialog));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_group_toggle(int d, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  refresh_group_sensitivity(d);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The module's preset and default-set choices, then this dialog's stages. */
static int on_preset_option(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  apply_spark_preset(d, dialog, cb);
  return on_group_toggle(d, dialog, cb);
}

static int on_default_set(int d, MY_dialog *dialog, UF_STYLER_item_value_type_p_t cb) {
  on_default_set_radio(d, dialog, cb);
  return on_group_toggle(d, dialog, cb);
}

/* item | reason | step */
static const MY_dialog_item kSoloItems[] = {
    {SOLO_ITEM(SET_COUNT_AND_SPACE), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(RADIO_2), UF_STYLER_VALUE_CHANGED_CB, on_default_set},
    {SOLO_ITEM(TOGGLE_3), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(TOGGLE_7), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(TOGGLE_13), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_ELEC_MAT), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_ADD_SUB_INLAY), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_NEW_OR_MODIFY_MODL), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_AGAIN_MACH), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_ELEC_MACH_TYPE), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_TECHNOLOGY_TYPE), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_REQUIRE_WCUT), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_REQUIRE_JK), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_REQUIRE_AVOID), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_IS_MIRROR_ELEC), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_ELEC_NOTE), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_PLUS_MINUS_TOL), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_F_ELEC_SMOOTH), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(SET_ELEC_SHAPE), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(TOGGLE_9), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(TOGGLE_11), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(TOGGLE_63), UF_STYLER_VALUE_CHANGED_CB, on_group_toggle},
    {SOLO_ITEM(OPTION_1), UF_STYLER_ACTIVATE_CB, on_preset_option},
    {SOLO_ITEM(OPTION_18), UF_STYLER_ACTIVATE_CB, on_remark_option_pick},
};

/* ---- entry ---- */

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) {
    UF_terminate();
    return;
  }
  solo_selection sel = {0, NULL, 0};
  if (!MY_select_solids(&sel.solids, &sel.count, "请选择要设定单项信息的电极.")) {
    UF_terminate();
    return;
  }
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, SPARK_GAP_SOLO_EDITOR_DIALOG, NULL, NULL, NULL);
  dialog.open = init_solo_editor_dialog;
  dialog.apply = on_solo_apply;
  dialog.ok = on_solo_ok;
  dialog.items = kSoloItems;
  dialog.item_count = (int)(sizeof kSoloItems / sizeof kSoloItems[0]);
  dialog.user = &sel;
  MY_dialog_run(&dialog);
  if (sel.solids != NULL) UF_free(sel.solids);
  UF_terminate();
}
