/* Writer of the electrode attribute record: gives a body (as a rule a copy
   of an electrode) the electrode data read from another body. Title by
   title the old attribute is removed and the record's value assigned where
   its mark is set or its value is not empty, so that afterwards the body
   carries exactly the record's content under these titles. Every host
   call's failure is reported and counted, so that the caller learns the
   body holds only part of the record. */

#include <string.h>

#define UF_CALL_SOURCE "my_func1"
#include "my_func.h"
#include "uf_attr.h"

#include "elecrecord.h"

/* ---- phase 1: direct host calls ---------------------------------------------- */

typedef struct direct_row {
  const char *title;
  int type;            /* UF_ATTR_real, UF_ATTR_integer or UF_ATTR_string */
  int assign;          /* the record's mark or choice says to assign */
  double real_value;
  int int_value;
  const char *text;
} direct_row;

/* The failed host calls of the current write. */
static int s_failures;

static void count_failure(int code)
{
  if (code != 0) s_failures++;
}

/* Removes the title's attribute of the type when the body carries one. A
   look-up the host refuses is a failure of the write (its old value may
   stay), counted as a refused removal is. */
static void remove_title(tag_t solid, int type, const char *title)
{
  int found = 0;
  const int code = UF_CALL(UF_ATTR_find_attribute( solid, type, title, &found ));
  count_failure(code);
  if (code == 0 && found != 0) count_failure(UF_CALL(UF_ATTR_delete( solid, type, title )));
}

/* Assigns a text; the title was removed before, so nothing is replaced. */
static void assign_text(tag_t solid, const char *title, const char *text)
{
  UF_ATTR_value_t value;
  memset(&value, 0, sizeof value);
  value.type = UF_ATTR_string;
  value.value.string = const_cast<char *>(text);
  count_failure(UF_CALL(UF_ATTR_assign( solid, title, value )));
}

/* Removes the title's attribute of the row's type, then assigns the value
   when the row says so. Failures are reported and the next row runs. */
static void write_direct_row(tag_t solid, const direct_row *row)
{
  remove_title(solid, row->type, row->title);
  if (!row->assign) return;
  UF_ATTR_value_t value;
  memset(&value, 0, sizeof value);
  value.type = row->type;
  if (row->type == UF_ATTR_real) value.value.real = row->real_value;
  else value.value.integer = row->int_value;
  count_failure(UF_CALL(UF_ATTR_assign( solid, row->title, value )));
}

/* Removes the title's string attribute, then assigns the text when set. */
static void write_direct_text(tag_t solid, const char *title, int assign, const char *text)
{
  remove_title(solid, UF_ATTR_string, title);
  if (assign) assign_text(solid, title, text);
}

/* The choices are bytes of 0 to 255. */
static int choice_value(char c)
{
  return (int)(unsigned char)c;
}

static void write_phase_direct(tag_t solid, const spark_attr_record *r)
{
  const direct_row rows[] = {
      /* title                  type             assigned when               real              int */
      {"elec_rough_space",     UF_ATTR_real,    r->have_rough_space != 0,    r->rough_space,    0, NULL},
      {"elec_finish_space",    UF_ATTR_real,    r->have_finish_space != 0,   r->finish_space,   0, NULL},
      {"elec_middle_space",    UF_ATTR_real,    r->have_middle_space != 0,   r->middle_space,   0, NULL},
      {"elec_rough_number",    UF_ATTR_integer, r->have_rough_number != 0,   0.0, r->rough_number,  NULL},
      {"elec_finish_number",   UF_ATTR_integer, r->have_finish_number != 0,  0.0, r->finish_number, NULL},
      {"elec_middle_number",   UF_ATTR_integer, r->have_middle_number != 0,  0.0, r->middle_number, NULL},
      {"t_elec_rough_number",  UF_ATTR_integer, r->have_t_rough_number != 0, 0.0, r->t_rough_number, NULL},
      {"t_elec_finish_number", UF_ATTR_integer, r->have_t_finish_number != 0, 0.0, r->t_finish_number, NULL},
      {"t_elec_rough_space",   UF_ATTR_real,    r->have_t_rough_space != 0,  r->t_rough_space,  0, NULL},
      {"t_elec_finish_space",  UF_ATTR_real,    r->have_t_finish_space != 0, r->t_finish_space, 0, NULL},
      {"elec_type",            UF_ATTR_integer, r->have_mat_name != 0,       0.0, r->elec_type, NULL},
      {"require_wcut",         UF_ATTR_integer, r->have_require_wcut != 0,   0.0, choice_value(r->require_wcut), NULL},
      {"REQUIRE_JK",           UF_ATTR_integer, r->have_require_jk != 0,     0.0, choice_value(r->require_jk), NULL},
      {"REQUIRE_AVOID",        UF_ATTR_integer, r->require_avoid != 0,       0.0, choice_value(r->require_avoid), NULL},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) write_direct_row(solid, &rows[i]);

  write_direct_text(solid, "ELEC_NOTE", r->have_elec_note != 0, r->elec_note);
  write_direct_text(solid, "ELEC_ADD_INLAY_CHAR", r->have_add_inlay_char != 0, r->add_inlay_char);
  write_direct_text(solid, "ELEC_SUB_INLAY_CHAR", r->have_sub_inlay_char != 0, r->sub_inlay_char);
  write_direct_text(solid, "ELEC_AGAIN_MACH", r->have_again_mach != 0, r->again_mach);
  write_direct_text(solid, "ELEC_MACH_TYPE", r->have_mach_type != 0, r->mach_type);
}

/* ---- phases 2 and 3: through the attribute helpers ------------------------- */

static void delete_phase_helpers(tag_t solid)
{
  static const char *const int_titles[] = {"IS_MIRROR_ELEC", "USE_INPUT_KL_SIZE", "INPUT_KL_SIZE_LWH_EXTRA_ADD"};
  static const char *const real_titles[] = {"INPUT_KL_SIZE_LEN", "INPUT_KL_SIZE_WIDTH", "INPUT_KL_SIZE_HEIGHT",
                                            "ELEC_EDM_AREA"};
  static const char *const string_titles[] = {
      "R_ELEC_SMOOTH",   "M_ELEC_SMOOTH",           "F_ELEC_SMOOTH",   "ELEC_SHAPE",
      "EDM_SWING_TYPE",  "EDM_CORRESPONDING_MATER", "MACH_TEMPLATE",   "NEW_OR_MODIFY_MODL",
      "TECHNOLOGY_TYPE", "EXTRA_ADD_ATTR_1",        "EXTRA_ADD_ATTR_2", "ELEC_MAT_NAME",
      "ELEC_R_MAT_NAME", "ELEC_M_MAT_NAME",         "ELEC_F_MAT_NAME"};
  for (size_t i = 0; i < sizeof int_titles / sizeof int_titles[0]; i++)
    if (!delete_obj_int_att(solid, int_titles[i])) s_failures++;
  for (size_t i = 0; i < sizeof real_titles / sizeof real_titles[0]; i++)
    if (!delete_obj_real_att(solid, real_titles[i])) s_failures++;
  for (size_t i = 0; i < sizeof string_titles / sizeof string_titles[0]; i++)
    if (!delete_obj_string_att(solid, string_titles[i])) s_failures++;
}

static void set_text_if_any(tag_t solid, const char *title, const char *text)
{
  if (text[0] != '\0') assign_text(solid, title, text);
}

static void set_int(tag_t solid, const char *title, int value)
{
  if (!MY_set_obj_int_attr(solid, title, value)) s_failures++;
}

/* The title was removed before, as for assign_text. */
static void set_real(tag_t solid, const char *title, double value)
{
  UF_ATTR_value_t v;
  memset(&v, 0, sizeof v);
  v.type = UF_ATTR_real;
  v.value.real = value;
  count_failure(UF_CALL(UF_ATTR_assign( solid, title, v )));
}

static void assign_phase_helpers(tag_t solid, const spark_attr_record *r)
{
  set_text_if_any(solid, "NEW_OR_MODIFY_MODL", r->new_or_modify_modl);
  if (r->is_mirror_elec != 0) set_int(solid, "IS_MIRROR_ELEC", r->is_mirror_elec);
  if (r->use_input_kl_size != 0) set_int(solid, "USE_INPUT_KL_SIZE", 1);
  if (r->input_kl_size_lwh_extra_add != 0) set_int(solid, "INPUT_KL_SIZE_LWH_EXTRA_ADD", 1);
  set_real(solid, "INPUT_KL_SIZE_LEN", r->input_kl_size_len);
  set_real(solid, "INPUT_KL_SIZE_WIDTH", r->input_kl_size_width);
  set_real(solid, "INPUT_KL_SIZE_HEIGHT", r->input_kl_size_height);
  set_text_if_any(solid, "MACH_TEMPLATE", r->mach_template);
  set_text_if_any(solid, "R_ELEC_SMOOTH", r->r_elec_smooth);
  set_text_if_any(solid, "M_ELEC_SMOOTH", r->m_elec_smooth);
  set_text_if_any(solid, "F_ELEC_SMOOTH", r->f_elec_smooth);
  set_text_if_any(solid, "ELEC_SHAPE", r->elec_shape);
  set_text_if_any(solid, "EDM_SWING_TYPE", r->edm_swing_type);
  set_text_if_any(solid, "EDM_CORRESPONDING_MATER", r->edm_corresponding_mater);
  if (r->elec_edm_area != 0.0) set_real(solid, "ELEC_EDM_AREA", r->elec_edm_area);
  set_text_if_any(solid, "TECHNOLOGY_TYPE", r->technology_type);
  set_text_if_any(solid, "EXTRA_ADD_ATTR_1", r->extra_add_attr_1);
  set_text_if_any(solid, "EXTRA_ADD_ATTR_2", r->extra_add_attr_2);
  set_text_if_any(solid, "ELEC_MAT_NAME", r->mat_name);
  set_text_if_any(solid, "ELEC_R_MAT_NAME", r->r_mat_name);
  set_text_if_any(solid, "ELEC_M_MAT_NAME", r->m_mat_name);
  set_text_if_any(solid, "ELEC_F_MAT_NAME", r->f_mat_name);
}

int MY_write_elec_attr_record(tag_t solid, const spark_attr_record *rec)
{
  s_failures = 0;
  write_phase_direct(solid, rec);
  delete_phase_helpers(solid);
  assign_phase_helpers(solid, rec);
  return s_failures == 0 ? 1 : 0;
}
