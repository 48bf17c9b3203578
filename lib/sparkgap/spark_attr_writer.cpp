/* The apply step of the spark-gap dialog: the attribute set of every
   selected electrode (gaps and counts, materials, machining and EDM choices,
   remark, inlays, blank size, EDM area, tolerances), then the colours by
   count or by material. A failed write is reported in the listing window,
   the writer goes on with the rest, and the apply answers 0 so that the
   user is told and OK keeps the dialog open. */
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "spark_dialog_io.h"
#include "spark_gap_module.h"
#include "spark_rules.h"
#define UF_CALL_SOURCE SPARK_SOURCE
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_modl.h"
#include "uf_obj.h"

#define GRAPHITE_CONFIG "D:\\kx_conf\\config_kl_single_sheet.def"

/* A failed write counts into the apply's tally (its caller's). */
static void note(int *failures, int ok) {
  if (!ok) ++*failures;
}

static void assign_string(int *failures, tag_t body, const char *title, const char *text) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_string;
  v.value.string = (char *)text;
  note(failures, UF_CALL(UF_ATTR_assign(body, title, v)) == 0);
}

static void assign_int(int *failures, tag_t body, const char *title, int value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_integer;
  v.value.integer = value;
  note(failures, UF_CALL(UF_ATTR_assign(body, title, v)) == 0);
}

static void assign_real(int *failures, tag_t body, const char *title, double value) {
  UF_ATTR_value_t v;
  v.type = UF_ATTR_real;
  v.value.real = value;
  note(failures, UF_CALL(UF_ATTR_assign(body, title, v)) == 0);
}

/* Deletes the attribute of the type when the body has one. */
static void remove_if_present(int *failures, tag_t body, int type, const char *title) {
  int found = 0;
  if (UF_CALL(UF_ATTR_find_attribute(body, type, title, &found)) != 0) {
    note(failures, 0);
    return;
  }
  if (found) note(failures, UF_CALL(UF_ATTR_delete(body, type, title)) == 0);
}

int set_solid_faces_color(tag_t solid, int colour) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return 0;
  int n = 0, ok = UF_CALL(UF_MODL_ask_list_count(faces, &n)) == 0;
  for (int i = 0; ok && i < n; i++) {
    tag_t f = NULL_TAG;
    ok = UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) == 0 && UF_CALL(UF_OBJ_set_color(f, colour)) == 0;
  }
  UF_MODL_delete_list(&faces);
  return ok;
}

/* The colours tell the stages and the material (the EDM area is measured
   by the faces' colour): one not given counts as a failed write. */
static void colour_body(int *failures, tag_t body, int colour, int faces) {
  if (faces) note(failures, set_solid_faces_color(body, colour));
  else note(failures, UF_CALL(UF_OBJ_set_color(body, colour)) == 0);
}

/* Everything the writer reads from the dialog. */
typedef struct spark_values {
  int count[3];                 /* rough, middle, finish as written */
  double gap[3];
  int mat_index;
  char text[16][SPARK_TEXT_SIZE]; /* option texts, see option_items */
  int wcut, jk, avoid, mirror;
  int add_inlay, sub_inlay;
  char add_inlay_text[SPARK_TEXT_SIZE], sub_inlay_text[SPARK_TEXT_SIZE];
  char note[SPARK_REMARK_SIZE];
  int use_blank, extra_add;
  double blank[3];
  double edm_area;
} spark_values;

/* option item whose entry text is read, in the order of spark_values.text */
enum { T_AGAIN, T_MACH, T_R_SMOOTH, T_M_SMOOTH, T_F_SMOOTH, T_SHAPE, T_SWING, T_WORK_MAT, T_TEMPLATE,
       T_MODEL, T_TECH, T_MAT, T_R_MAT, T_M_MAT, T_F_MAT, T_EXTRA_1 };
static const char *const option_items[16] = {SPARK_ITEM(OPTION_14), SPARK_ITEM(OPTION_15), SPARK_ITEM(OPTION_32), SPARK_ITEM(OPTION_36),
                                             SPARK_ITEM(OPTION_37), SPARK_ITEM(OPTION_33), SPARK_ITEM(OPTION_38), SPARK_ITEM(OPTION_34),
                                             SPARK_ITEM(OPTION_23), SPARK_ITEM(OPTION_17), SPARK_ITEM(OPTION_19), SPARK_ITEM(OPTION_16),
                                             SPARK_ITEM(OPTION_5),  SPARK_ITEM(OPTION_8),  SPARK_ITEM(OPTION_11), SPARK_ITEM(OPTION_50)};

static void read_values(int d, spark_values *v, char extra2[SPARK_TEXT_SIZE]) {
  for (int i = 0; i < 16; i++) dlg_ask_option_text(d, option_items[i], v->text[i], SPARK_TEXT_SIZE);
  dlg_ask_option_text(d, SPARK_ITEM(OPTION_51), extra2, SPARK_TEXT_SIZE);
  v->mat_index = dlg_ask_int(d, SPARK_ITEM(OPTION_16));
  v->wcut = dlg_ask_int(d, SPARK_ITEM(TOGGLE_12));
  v->jk = dlg_ask_int(d, SPARK_ITEM(TOGGLE_21));
  v->avoid = dlg_ask_int(d, SPARK_ITEM(TOGGLE_23));
  v->add_inlay = dlg_ask_int(d, SPARK_ITEM(TOGGLE_9));
  v->add_inlay_text[0] = v->sub_inlay_text[0] = '\0';
  if (v->add_inlay) dlg_ask_text(d, SPARK_ITEM(STR_10), v->add_inlay_text, SPARK_TEXT_SIZE);
  v->sub_inlay = dlg_ask_int(d, SPARK_ITEM(TOGGLE_11));
  if (v->sub_inlay) dlg_ask_text(d, SPARK_ITEM(STR_12), v->sub_inlay_text, SPARK_TEXT_SIZE);
  dlg_ask_text(d, SPARK_ITEM(STR_13), v->note, sizeof v->note);
  v->mirror = dlg_ask_int(d, SPARK_ITEM(TOGGLE_19));
  v->use_blank = dlg_ask_int(d, SPARK_ITEM(TOGGLE_24));
  v->extra_add = dlg_ask_int(d, SPARK_ITEM(TOGGLE_36));
  v->blank[0] = dlg_ask_real(d, SPARK_ITEM(REAL_25));
  v->blank[1] = dlg_ask_real(d, SPARK_ITEM(REAL_26));
  v->blank[2] = dlg_ask_real(d, SPARK_ITEM(REAL_27));
  v->edm_area = dlg_ask_real(d, SPARK_ITEM(REAL_35));
}

/* Presence rule of a stage: assigned, or both removed under the count rule. */
static void write_stage(int *failures, tag_t body, const char *gap_title, const char *count_title, double gap, int count) {
  assign_real(failures, body, gap_title, gap);
  assign_int(failures, body, count_title, count);
}

static void remove_stage(int *failures, tag_t body, const char *gap_title, const char *count_title) {
  note(failures, delete_obj_real_att(body, gap_title));
  note(failures, delete_obj_int_att(body, count_title));
}

static void write_body(int *failures, tag_t b, const spark_values *v, const char *extra2, int keep_all_counts,
                       const double measured_blank_size[3]) {
  write_stage(failures, b, "elec_rough_space", "elec_rough_number", v->gap[0], v->count[0]);
  write_stage(failures, b, "elec_finish_space", "elec_finish_number", v->gap[2], v->count[2]);
  write_stage(failures, b, "ELEC_MIDDLE_SPACE", "ELEC_MIDDLE_NUMBER", v->gap[1], v->count[1]);
  if (!keep_all_counts) {
    if (v->count[0] <= 0) remove_stage(failures, b, "elec_rough_space", "elec_rough_number");
    if (v->count[2] <= 0) remove_stage(failures, b, "elec_finish_space", "elec_finish_number");
    if (v->count[1] <= 0) remove_stage(failures, b, "ELEC_MIDDLE_SPACE", "ELEC_MIDDLE_NUMBER");
  }
  assign_int(failures, b, "elec_type", v->mat_index);
  assign_int(failures, b, "require_wcut", v->wcut);
  assign_int(failures, b, "REQUIRE_JK", v->jk);
  assign_int(failures, b, "REQUIRE_AVOID", v->avoid);
  assign_string(failures, b, "ELEC_NOTE", v->note);
  assign_string(failures, b, "ELEC_AGAIN_MACH", v->text[T_AGAIN]);
  assign_string(failures, b, "ELEC_MACH_TYPE", v->text[T_MACH]);
  note(failures, delete_obj_string_att(b, "ELEC_ADD_INLAY_CHAR"));
  note(failures, delete_obj_string_att(b, "ELEC_SUB_INLAY_CHAR"));
  if (v->add_inlay) assign_string(failures, b, "ELEC_ADD_INLAY_CHAR", v->add_inlay_text);
  if (v->sub_inlay) assign_string(failures, b, "ELEC_SUB_INLAY_CHAR", v->sub_inlay_text);
  if (v->mirror) note(failures, MY_set_obj_int_attr(b, "IS_MIRROR_ELEC", 1));
  else remove_if_present(failures, b, UF_ATTR_integer, "IS_MIRROR_ELEC");
  if (v->edm_area != 0.0) note(failures, set_obj_real_attr(b, "ELEC_EDM_AREA", v->edm_area));
  else remove_if_present(failures, b, UF_ATTR_real, "ELEC_EDM_AREA");
  /* material title, option text */
  const struct {
    const char *title;
    int text;
  } materials[] = {{"ELEC_MAT_NAME", T_MAT}, {"ELEC_R_MAT_NAME", T_R_MAT}, {"ELEC_M_MAT_NAME", T_M_MAT},
                   {"ELEC_F_MAT_NAME", T_F_MAT}};
  for (const auto &m : materials) {
    if (v->text[m.text][0]) note(failures, set_obj_string_att(b, m.title, v->text[m.text]));
    else note(failures, delete_obj_string_att(b, m.title));
  }
  assign_string(failures, b, "R_ELEC_SMOOTH", v->text[T_R_SMOOTH]);
  assign_string(failures, b, "M_ELEC_SMOOTH", v->text[T_M_SMOOTH]);
  assign_string(failures, b, "F_ELEC_SMOOTH", v->text[T_F_SMOOTH]);
  assign_string(failures, b, "ELEC_SHAPE", v->text[T_SHAPE]);
  assign_string(failures, b, "EDM_CORRESPONDING_MATER", v->text[T_WORK_MAT]);
  if (v->text[T_TEMPLATE][0]) assign_string(failures, b, "MACH_TEMPLATE", v->text[T_TEMPLATE]);
  else remove_if_present(failures, b, UF_ATTR_string, "MACH_TEMPLATE");
  assign_string(failures, b, "NEW_OR_MODIFY_MODL", v->text[T_MODEL]);
  assign_string(failures, b, "TECHNOLOGY_TYPE", v->text[T_TECH]);
  assign_string(failures, b, "EXTRA_ADD_ATTR_1", v->text[T_EXTRA_1]);
  assign_string(failures, b, "EXTRA_ADD_ATTR_2", extra2);
  assign_string(failures, b, "EDM_SWING_TYPE", v->text[T_SWING]);
  if (v->use_blank) note(failures, MY_set_obj_int_attr(b, "USE_INPUT_KL_SIZE", 1));
  else remove_if_present(failures, b, UF_ATTR_integer, "USE_INPUT_KL_SIZE");
  if (v->use_blank && v->extra_add) note(failures, MY_set_obj_int_attr(b, "INPUT_KL_SIZE_LWH_EXTRA_ADD", 1));
  else remove_if_present(failures, b, UF_ATTR_integer, "INPUT_KL_SIZE_LWH_EXTRA_ADD");
  static const char *const size_titles[3] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT"};
  static const char *const real_titles[3] = {"INPUT_KL_REAL_SIZE_LEN", "INPUT_KL_REAL_SIZE_WIDTH",
                                             "INPUT_KL_REAL_SIZE_HEIGHT"};
  for (int k = 0; k < 3; k++) {
    if (v->use_blank && v->blank[k] != 0.0) note(failures, set_obj_real_attr(b, size_titles[k], v->blank[k]));
    else remove_if_present(failures, b, UF_ATTR_real, size_titles[k]);
  }
  for (int k = 0; k < 3; k++) {
    if (v->use_blank) note(failures, set_obj_real_attr(b, real_titles[k], measured_blank_size[k]));
    else note(failures, delete_obj_real_att(b, real_titles[k]));
  }
}

int write_spark_attr_set(spark_module_state *sm, int d) {
  const spark_selection *sel = &sm->selection;
  char names_word[FRAME_TEXT_BUFSIZE];
  if (!read_config_value_char("distinction_graphite_mat_name_list:", names_word, GRAPHITE_CONFIG)) return 0;
  static char names[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int name_count = 0;
  MY_split_semicolon_list(names_word, names, &name_count);
  const char *name_ptrs[FRAME_OPTION_FIELDS];
  for (int i = 0; i < name_count; i++) name_ptrs[i] = names[i];
  int keep_counts = 0;
  if (!MY_read_config_int_in("require_attr_not_rf_count:", &keep_counts, SPARK_CONFIG, INT_MIN, INT_MAX, 0)) return 0;

  /* A failed item call since the dialog opened (a value not read, or one the
     dialog shows wrongly) stops the set before anything is written. */
  const int failed_before = sm->item_failures_at_open;
  static spark_values v;
  memset(&v, 0, sizeof v);
  v.gap[0] = dlg_ask_real(d, SPARK_ITEM(REAL_2));
  v.gap[1] = dlg_ask_real(d, SPARK_ITEM(REAL_4));
  v.gap[2] = dlg_ask_real(d, SPARK_ITEM(REAL_3));
  v.count[0] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_3)) ? dlg_ask_int(d, SPARK_ITEM(INT_4)) : 0;
  v.count[2] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_13)) ? dlg_ask_int(d, SPARK_ITEM(INT_5)) : 0;
  v.count[1] = dlg_ask_int(d, SPARK_ITEM(TOGGLE_7)) ? dlg_ask_int(d, SPARK_ITEM(INT_6)) : 0;
  if (MY_dlg_item_failures() != failed_before) return MY_show_dialog_item_failure(), 0;
  /* count checks, in this order */
  if (v.count[0] < 0) return spark_show_catalogue("set_inf_01:"), 0;
  if (v.count[2] < 0) return spark_show_catalogue("set_inf_02:"), 0;
  if (v.count[1] < 0) return spark_show_catalogue("set_inf_03:"), 0;
  if (v.count[0] + v.count[1] + v.count[2] == 0) return spark_show_catalogue("set_inf_04:"), 0;

  char extra2[SPARK_TEXT_SIZE];
  read_values(d, &v, extra2);
  /* Everything the dialog gives is read before the first write: a failed
     call (reported where it failed) leaves the electrodes as they were. */
  const int faces = dlg_ask_int(d, SPARK_ITEM(TOGGLE_79));
  const int by_stages = dlg_ask_int(d, SPARK_ITEM(TOGGLE_62));
  const int both = by_stages ? dlg_ask_int(d, SPARK_ITEM(CTOL_64)) : 0;
  const int finish_only = by_stages ? dlg_ask_int(d, SPARK_ITEM(CTOL_66)) : 0;
  const int by_material = dlg_ask_int(d, SPARK_ITEM(TOGGLE_68));
  const int copper = by_material ? dlg_ask_int(d, SPARK_ITEM(CTOL_70)) : 0;
  const int graphite = by_material ? dlg_ask_int(d, SPARK_ITEM(CTOL_72)) : 0;
  const int tolerances = dlg_ask_int(d, SPARK_ITEM(TOGGLE_63));
  const double plus = tolerances ? dlg_ask_real(d, SPARK_ITEM(REAL_64)) : 0;
  const double minus = tolerances ? dlg_ask_real(d, SPARK_ITEM(REAL_65)) : 0;
  if (MY_dlg_item_failures() != failed_before) return MY_show_dialog_item_failure(), 0;

  /* A pick that wrote its markers only in part would leave electrodes
     marked half: nothing more is written on top of that; nor after a blank
     measure that failed, whose size the pick would have written. */
  if (sm->pick_marks_failed || sm->blank_marks_failed || sm->blank_unmeasured)
    return spark_show_catalogue("set_inf_05:"), 0;
  /* Values the fill could not read from the electrodes would be written as
     the kept or default ones over what they carry. */
  if (sm->fill_unread || sm->area_unmeasured) return spark_show_catalogue("set_inf_06:"), 0;
  int failures[1] = {0};
  if (sm->edition->axis_marks_at_apply) note(failures, write_axis_marks_at_apply(&sm->axes, sel));
  for (int i = 0; i < sel->solid_count; i++)
    write_body(failures, sel->solid_p[i], &v, extra2, keep_counts != 0, sm->measured_blank_size);

  if (by_stages) {
    for (int i = 0; i < sel->solid_count; i++) {
      if (v.count[0] > 0 && v.count[2] > 0) colour_body(failures, sel->solid_p[i], both, faces);
      else if (v.count[0] == 0 && v.count[2] > 0) colour_body(failures, sel->solid_p[i], finish_only, faces);
    }
  }
  if (by_material) {
    int is_graphite = electrode_is_graphite(v.text[T_R_MAT], v.text[T_M_MAT], v.text[T_F_MAT], v.text[T_MAT],
                                            name_ptrs, name_count);
    for (int i = 0; i < sel->solid_count; i++)
      colour_body(failures, sel->solid_p[i], is_graphite ? graphite : copper, faces);
  }
  for (int i = 0; i < sel->solid_count; i++) {
    note(failures, delete_obj_real_att(sel->solid_p[i], "ELEC_PLUS_TOL"));
    note(failures, delete_obj_real_att(sel->solid_p[i], "ELEC_MINUS_TOL"));
    if (tolerances) {
      note(failures, set_obj_real_attr(sel->solid_p[i], "ELEC_PLUS_TOL", plus));
      note(failures, set_obj_real_attr(sel->solid_p[i], "ELEC_MINUS_TOL", minus));
    }
  }
  if (failures[0] > 0) {
    spark_show_catalogue("set_inf_05:");
    return 0;
  }
  return 1;
}
