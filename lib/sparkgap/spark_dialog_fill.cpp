/* Filling the spark-gap dialog and keeping its state. What an electrode
   already carries wins; otherwise the last use (state file) or the
   configured default, as the dialog's "from the last use" toggles choose.
   The state file temp\spark_gap_count_editor.dat is written whenever the
   dialog goes away. */
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_state.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"

/* The configured defaults, read at the first fill of a run. */
typedef struct spark_configured {
  int read;
  double want_rough, want_finish, want_middle;
  double plus_tol, minus_tol;
} spark_configured;

/* The kept record of the open dialog and its table (spark_state.cpp), with
   the configured defaults. */
struct spark_dialog_keep {
  spark_dialog_state st;
  MY_dlg_record record;
  spark_configured config;
};

spark_dialog_keep *spark_dialog_keep_new(void) {
  spark_dialog_keep *keep = (spark_dialog_keep *)calloc(1, sizeof *keep);
  if (keep == NULL) return NULL;
  keep->config.want_finish = keep->config.want_middle = 1;
  keep->config.plus_tol = 0.02;
  keep->config.minus_tol = -0.02;
  return keep;
}

void spark_dialog_keep_free(spark_dialog_keep *keep) { free(keep); }

/* A stage flag of config.def: its whole number (any int; 0 is off). */
static int read_stage_flag(const char *key, double *flag) {
  int value = (int)*flag;
  if (!MY_read_config_int_in(key, &value, SPARK_CONFIG, INT_MIN, INT_MAX, 0)) return 0;
  *flag = value;
  return 1;
}

/* Read again at the next fill while the rough flag cannot be read. */
static void read_configured_values(spark_configured *c) {
  c->want_rough = 0;
  c->read = read_stage_flag("require_elec_rough:", &c->want_rough);
  if (!c->read) c->want_rough = -100;
  read_stage_flag("require_elec_finish:", &c->want_finish);
  read_stage_flag("require_elec_middle:", &c->want_middle);
  MY_read_config_value_in("plus_tol_default_value:", &c->plus_tol, SPARK_CONFIG, -SPARK_LENGTH_LIMIT,
                          SPARK_LENGTH_LIMIT, 0.02);
  MY_read_config_value_in("minus_tol_default_value:", &c->minus_tol, SPARK_CONFIG, -SPARK_LENGTH_LIMIT,
                          SPARK_LENGTH_LIMIT, -0.02);
}

/* The first body carrying the attribute of the type decides. A look-up the
   host refuses (reported, counted by the frame) ends the search with no
   value: init_spark_dialog then holds the dialog's values for unread. */
static int first_carrier(const spark_selection *sel, int type, const char *title) {
  for (int i = 0; i < sel->solid_count; i++) {
    const int found = MY_obj_att_found(sel->solid_p[i], type, title);
    if (found != 0) return found > 0 ? i : -1;
  }
  return -1;
}

static int first_real(const spark_selection *sel, const char *title, double *value) {
  const int i = first_carrier(sel, UF_ATTR_real, title);
  return i >= 0 && read_obj_real_att(sel->solid_p[i], title, value);
}

static int first_int(const spark_selection *sel, const char *title, int *value) {
  const int i = first_carrier(sel, UF_ATTR_integer, title);
  return i >= 0 && read_obj_int_att(sel->solid_p[i], title, value);
}

static int first_text(const spark_selection *sel, const char *title, char *text, size_t size) {
  const int i = first_carrier(sel, UF_ATTR_string, title);
  return i >= 0 && read_obj_string_att_sized(sel->solid_p[i], title, text, size);
}

static int any_carries(const spark_selection *sel, int type, const char *title) {
  return first_carrier(sel, type, title) >= 0;
}

static void run_sensitivity_callbacks(spark_module_state *sm, int d) {
  on_add_inlay_toggle(d, NULL, NULL);
  toggle_enables_string_cb(d, NULL, NULL);
  follow_blank_size(sm, d);
  on_require_rough_toggle(d, NULL, NULL);
  on_require_middle_toggle(d, NULL, NULL);
  on_require_finish_toggle(d, NULL, NULL);
  on_count_colour_toggle(d, NULL, NULL);
  on_material_colour_toggle(d, NULL, NULL);
  on_plus_minus_tol_toggle(d, NULL, NULL);
}

static spark_state_defaults defaults_of(const spark_configured *c, const spark_default_set *set) {
  spark_state_defaults def;
  def.want_rough = c->want_rough != 0;
  def.want_middle = c->want_middle != 0;
  def.want_finish = c->want_finish != 0;
  def.rough_count = set->count[0];
  def.middle_count = set->count[1];
  def.finish_count = set->count[2];
  def.rough_gap = set->gap[0];
  def.middle_gap = set->gap[1];
  def.finish_gap = set->gap[2];
  def.plus_tol = c->plus_tol;
  def.minus_tol = c->minus_tol;
  return def;
}

/* The three gaps: the selection's attribute, else the kept gap (counts
   from the last run) or the default set's. */
static void fill_gaps(int d, const spark_selection *sel, const spark_dialog_state &st, const spark_default_set &set) {
  /* gaps: item, attribute, kept value, default-set stage */
  const struct {
    const char *item, *title;
    double kept;
    int stage;
  } gaps[] = {{SPARK_ITEM(REAL_2), "ELEC_ROUGH_SPACE", st.rough_gap, 0},
              {SPARK_ITEM(REAL_3), "ELEC_FINISH_SPACE", st.finish_gap, 2},
              {SPARK_ITEM(REAL_4), "ELEC_MIDDLE_SPACE", st.middle_gap, 1}};
  for (const auto &g : gaps) {
    double value = 0;
    if (!first_real(sel, g.title, &value)) value = st.counts_from_last == 1 ? g.kept : set.gap[g.stage];
    dlg_set_real(d, g.item, value);
  }
}

/* The counts and their toggles: the first selected solid that carries a
   count decides them all; else the kept ones or the default set's counts
   and the configuration's wishes. */
static void fill_counts(int d, const spark_selection *sel, const spark_dialog_state &st,
                        const spark_configured *config, const spark_default_set &set) {
  int counts[3] = {0, 0, 0}, wanted[3] = {0, 0, 0}, decided = 0;
  for (int i = 0; i < sel->solid_count && !decided; i++) {
    int c[3] = {0, 0, 0};
    read_obj_int_att(sel->solid_p[i], "elec_rough_number", &c[0]);
    read_obj_int_att(sel->solid_p[i], "ELEC_MIDDLE_NUMBER", &c[1]);
    read_obj_int_att(sel->solid_p[i], "elec_finish_number", &c[2]);
    if (c[0] != 0 || c[1] != 0 || c[2] != 0) {
      decided = 1;
      for (int s = 0; s < 3; s++) {
        counts[s] = c[s];
        wanted[s] = c[s] > 0;
      }
    }
  }
  if (!decided) {
    const int kept_counts[3] = {st.rough_count, st.middle_count, st.finish_count};
    const int kept_wanted[3] = {st.want_rough, st.want_middle, st.want_finish};
    const int config_wanted[3] = {config->want_rough != 0, config->want_middle != 0, config->want_finish != 0};
    for (int s = 0; s < 3; s++) {
      counts[s] = st.counts_from_last == 1 ? kept_counts[s] : set.count[s];
      wanted[s] = st.wanted_from_last == 1 ? kept_wanted[s] : config_wanted[s];
    }
  }
  static const char *const count_item[3] = {SPARK_ITEM(INT_4), SPARK_ITEM(INT_6), SPARK_ITEM(INT_5)};
  static const char *const want_item[3] = {SPARK_ITEM(TOGGLE_3), SPARK_ITEM(TOGGLE_7), SPARK_ITEM(TOGGLE_13)};
  for (int s = 0; s < 3; s++) {
    dlg_set_int(d, count_item[s], counts[s]);
    dlg_set_int(d, want_item[s], counts[s] != 0 ? (wanted[s] != 0) : 0);
  }
}

/* The wire-cut, JK and avoid flags and the note, from the selection alone. */
static void fill_flags_and_note(int d, const spark_selection *sel) {
  int flag = 0;
  dlg_set_int(d, SPARK_ITEM(TOGGLE_12), first_int(sel, "require_wcut", &flag) ? flag : 0);
  dlg_set_int(d, SPARK_ITEM(TOGGLE_21), first_int(sel, "REQUIRE_JK", &flag) ? flag : 0);
  dlg_set_int(d, SPARK_ITEM(TOGGLE_23), first_int(sel, "REQUIRE_AVOID", &flag) ? flag : 0);
  char text[SPARK_REMARK_SIZE];
  dlg_set_text(d, SPARK_ITEM(STR_13), first_text(sel, "ELEC_NOTE", text, sizeof text) ? text : "");
}

/* The inlay toggles and texts: the selection's inlay text turns its toggle
   on; else the kept ones (the toggle only when kept from the last run). */
static void fill_inlays(int d, const spark_selection *sel, const spark_dialog_state &st) {
  dlg_set_int(d, SPARK_ITEM(TOGGLE_20), st.inlay_from_last);
  /* inlay toggle, its text, attribute, kept toggle, kept text */
  const struct {
    const char *toggle, *item, *title;
    int kept;
    const char *kept_text;
  } inlays[] = {{SPARK_ITEM(TOGGLE_9), SPARK_ITEM(STR_10), "ELEC_ADD_INLAY_CHAR", st.add_inlay, st.add_inlay_text},
                {SPARK_ITEM(TOGGLE_11), SPARK_ITEM(STR_12), "ELEC_SUB_INLAY_CHAR", st.sub_inlay, st.sub_inlay_text}};
  char text[SPARK_REMARK_SIZE];
  for (const auto &in : inlays) {
    if (first_text(sel, in.title, text, SPARK_TEXT_SIZE)) {
      dlg_set_int(d, in.toggle, 1);
      dlg_set_text(d, in.item, text);
    } else {
      dlg_set_int(d, in.toggle, st.inlay_from_last == 1 ? in.kept : 0);
      dlg_set_text(d, in.item, in.kept_text);
    }
  }
}

/* The mirror toggle, the blank size given by hand and the EDM area. */
static void fill_blank_size(int d, const spark_selection *sel, const spark_dialog_state &st) {
  dlg_set_int(d, SPARK_ITEM(TOGGLE_19), any_carries(sel, UF_ATTR_integer, "IS_MIRROR_ELEC"));
  dlg_set_int(d, SPARK_ITEM(TOGGLE_24), any_carries(sel, UF_ATTR_integer, "USE_INPUT_KL_SIZE"));
  dlg_set_int(d, SPARK_ITEM(TOGGLE_36),
              any_carries(sel, UF_ATTR_integer, "INPUT_KL_SIZE_LWH_EXTRA_ADD") ? 1 : st.blank_extra_add);
  const struct {
    const char *item, *title;
  } reals[] = {{SPARK_ITEM(REAL_25), "INPUT_KL_SIZE_LEN"},
               {SPARK_ITEM(REAL_26), "INPUT_KL_SIZE_WIDTH"},
               {SPARK_ITEM(REAL_27), "INPUT_KL_SIZE_HEIGHT"},
               {SPARK_ITEM(REAL_35), "ELEC_EDM_AREA"}};
  for (const auto &r : reals) {
    double value = 0;
    dlg_set_real(d, r.item, first_real(sel, r.title, &value) ? value : 0.0);
  }
}

/* The tolerances: the first selected solid that carries both turns the
   toggle on with its values; else the kept toggle, and the kept or the
   configured values. */
static void fill_tolerances(int d, const spark_selection *sel, const spark_dialog_state &st,
                            const spark_configured *config) {
  double plus = 0, minus = 0;
  int have_tol = 0;
  for (int i = 0; i < sel->solid_count && !have_tol; i++) {
    tag_t b = sel->solid_p[i];
    if (MY_obj_att_found(b, UF_ATTR_real, "ELEC_PLUS_TOL") > 0 &&
        MY_obj_att_found(b, UF_ATTR_real, "ELEC_MINUS_TOL") > 0) {
      read_obj_real_att(b, "ELEC_PLUS_TOL", &plus);
      read_obj_real_att(b, "ELEC_MINUS_TOL", &minus);
      have_tol = 1;
    }
  }
  if (have_tol) {
    dlg_set_int(d, SPARK_ITEM(TOGGLE_63), 1);
  } else {
    dlg_set_int(d, SPARK_ITEM(TOGGLE_63), st.want_tol);
    plus = st.tol_from_last == 1 ? st.plus_tol : config->plus_tol;
    minus = st.tol_from_last == 1 ? st.minus_tol : config->minus_tol;
  }
  dlg_set_real(d, SPARK_ITEM(REAL_64), plus);
  dlg_set_real(d, SPARK_ITEM(REAL_65), minus);
}

/* The dialog's values: the electrodes', else the kept or configured ones. */
static void fill_spark_dialog(spark_module_state *sm, int d, int first) {
  const spark_selection *sel = &sm->selection;
  spark_dialog_state &st = sm->keep->st;
  const spark_configured *config = &sm->keep->config;
  /* A new record (not filled) when the dialog opens; a layer step keeps it. */
  if (first || sm->keep->record.fields == NULL) spark_state_record(&st, &sm->keep->record);
  spark_default_set set;
  if (!read_spark_default_set(1, &set)) return;
  if (!sm->keep->config.read) read_configured_values(&sm->keep->config);
  spark_state_defaults def = defaults_of(config, &set);
  spark_state_read_file(SPARK_STATE_FILE, &def, &st);
  if (st.counts_from_last == 0 && !read_spark_default_set(st.default_set + 1, &set)) return;

  fill_gaps(d, sel, st, set);
  fill_counts(d, sel, st, config, set);
  fill_flags_and_note(d, sel);
  fill_inlays(d, sel, st);
  fill_blank_size(d, sel, st);
  /* the items the table carries straight from the record; the dialog now
     holds values worth keeping */
  MY_dlg_record_to_dialog(d, &sm->keep->record);
  dlg_set_int(d, SPARK_ITEM(TOGGLE_68), st.colour_by_count == 1 ? 0 : st.colour_by_material);
  fill_tolerances(d, sel, st, config);

  fill_spark_option_menus(d, sel, &st, first);
  set_again_option_menu(d, sel, &st, first, &sm->materials);
  fill_spark_default_option_menu(d);
  fill_remark_option_menu(d, sm->edition->remark_empty_entry);
  run_sensitivity_callbacks(sm, d);
}

int init_spark_dialog(spark_module_state *sm, int d, int first) {
  const int failed_before = MY_attribute_call_failures();
  fill_spark_dialog(sm, d, first);
  sm->fill_unread = MY_attribute_call_failures() != failed_before;
  sm->area_unmeasured = 0;   // the area field shows the electrodes' own again
  return 1;
}

void save_spark_dialog_state(spark_module_state *sm, int d) {
  delete_blank_box_lines(&sm->blank);
  /* Nothing is written when the dialog was never filled from the record. */
  MY_dlg_record_save(d, &sm->keep->record, SPARK_STATE_FILE, "写默认值错误!");
}
