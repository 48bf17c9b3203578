// The electrode's EDM data read from its attributes into one record, and the
// spark gaps and counts as ready texts for sheet notes. Titles are spelled
// as each reader asks for them; the host matches them without regard to case.
#include "geom_internal.h"

// Reads an electrode's attributes from its solid in two separate passes: one fills a typed record
// with values and found marks, the other prints spark gaps and counts straight into short texts.
// Both passes zero their output first, so what is not found stays 0 or empty. Both also take the
// library's count of failed attribute reads at the start and compare it at the end, which is how a
// failure in any single read reaches the caller. Neither pass uses the other's result.
#define SRC GEOM_SRC_FUNC1

// The found result is narrowed to char so that it can be stored directly in the record's have_
// marks.
static char read_real_marked(tag_t solid, const char *title, double *value) {
  return (char)geom_attr_real(SRC, solid, title, value);
}

static char read_int_marked(tag_t solid, const char *title, int *value) {
  return (char)geom_attr_int(SRC, solid, title, value);
}

// Text copied only when the attribute exists and is not empty.
static int read_text_if_set(tag_t solid, const char *title, char *field, size_t size) {
  // The text goes into a local buffer first, so a missing or empty attribute leaves the caller's
  // field as it was.
  char text[GEOM_LONG_TEXT_SIZE];
  if (!geom_attr_string(SRC, solid, title, text, sizeof text) || text[0] == '\0') return 0;
  geom_copy_text(field, size, text);
  return 1;
}

// Integer option that counts only when it reads exactly 1.
static int read_flag_one(tag_t solid, const char *title) {
  // A missing attribute and a stored 0, 2 or -1 all give 0 here.
  int v = 0;
  return geom_attr_int(SRC, solid, title, &v) && v == 1;
}

// Returns 1 when no attribute read failed during the call, else 0. The reads do not stop at a
// failure, so on 0 the record is still filled with whatever could be read.
int MY_read_elec_attr_record(tag_t solid, spark_attr_record *rec) {
  memset(rec, 0, sizeof *rec);
  // Must be taken before the first read: the counter is compared, not reset, so failures from
  // earlier calls do not count against this one.
  const int failed_before = geom_attr_read_failures();

  rec->have_rough_space = read_real_marked(solid, "elec_rough_space", &rec->rough_space);
  rec->have_finish_space = read_real_marked(solid, "elec_finish_space", &rec->finish_space);
  rec->have_middle_space = read_real_marked(solid, "elec_middle_space", &rec->middle_space);
  rec->have_rough_number = read_int_marked(solid, "elec_rough_number", &rec->rough_number);
  rec->have_finish_number = read_int_marked(solid, "elec_finish_number", &rec->finish_number);
  rec->have_middle_number = read_int_marked(solid, "elec_middle_number", &rec->middle_number);
  // The three counts travel together: one present makes the others read 0.
  if (rec->have_rough_number || rec->have_finish_number || rec->have_middle_number)
    rec->have_rough_number = rec->have_finish_number = rec->have_middle_number = 1;

  // Unlike the three counts above, these four keep separate marks: a T rough count without a T
  // finish count leaves have_t_finish_number at 0.
  rec->have_t_rough_number = read_int_marked(solid, "t_elec_rough_number", &rec->t_rough_number);
  rec->have_t_finish_number = read_int_marked(solid, "t_elec_finish_number", &rec->t_finish_number);
  rec->have_t_rough_space = read_real_marked(solid, "T_ELEC_ROUGH_SPACE", &rec->t_rough_space);
  rec->have_t_finish_space = read_real_marked(solid, "T_ELEC_FINISH_SPACE", &rec->t_finish_space);

  geom_attr_int(SRC, solid, "elec_type", &rec->elec_type);

  int v = 0;
  geom_attr_int(SRC, solid, "require_wcut", &v);
  // Mark and value receive the same byte, so a stored 0 leaves have_require_wcut at 0 too.
  rec->have_require_wcut = rec->require_wcut = (char)(v & 0xff);
  geom_attr_int(SRC, solid, "REQUIRE_JK", &v);
  rec->have_require_jk = rec->require_jk = (char)(v & 0xff);
  geom_attr_int(SRC, solid, "REQUIRE_AVOID", &v);
  rec->require_avoid = (char)(v & 0xff);

  // Texts with marks: a found empty text still sets its mark.
  static const struct { const char *title; size_t mark; size_t field; } marked_texts[] = {
      {"ELEC_NOTE", offsetof(spark_attr_record, have_elec_note), offsetof(spark_attr_record, elec_note)},
      {"ELEC_ADD_INLAY_CHAR", offsetof(spark_attr_record, have_add_inlay_char),
       offsetof(spark_attr_record, add_inlay_char)},
      {"ELEC_SUB_INLAY_CHAR", offsetof(spark_attr_record, have_sub_inlay_char),
       offsetof(spark_attr_record, sub_inlay_char)},
      {"ELEC_AGAIN_MACH", offsetof(spark_attr_record, have_again_mach), offsetof(spark_attr_record, again_mach)},
      {"ELEC_MACH_TYPE", offsetof(spark_attr_record, have_mach_type), offsetof(spark_attr_record, mach_type)},
  };
  // The table addresses the fields by byte offset. Each mark must therefore be a single byte, and
  // each text field must hold GEOM_LONG_TEXT_SIZE chars, because that size is passed for all of
  // them.
  char *base = (char *)rec;
  for (const auto &t : marked_texts)
    base[t.mark] = (char)geom_attr_string(SRC, solid, t.title, base + t.field, GEOM_LONG_TEXT_SIZE);

  // No mark is set for this text: missing and empty both leave the zeroed field.
  read_text_if_set(solid, "NEW_OR_MODIFY_MODL", rec->new_or_modify_modl, sizeof rec->new_or_modify_modl);

  rec->is_mirror_elec = read_flag_one(solid, "IS_MIRROR_ELEC");
  rec->use_input_kl_size = read_flag_one(solid, "USE_INPUT_KL_SIZE");
  rec->input_kl_size_lwh_extra_add = read_flag_one(solid, "INPUT_KL_SIZE_LWH_EXTRA_ADD");

  // The three sizes are read whatever use_input_kl_size came out as.
  geom_attr_real(SRC, solid, "INPUT_KL_SIZE_LEN", &rec->input_kl_size_len);
  geom_attr_real(SRC, solid, "INPUT_KL_SIZE_WIDTH", &rec->input_kl_size_width);
  geom_attr_real(SRC, solid, "INPUT_KL_SIZE_HEIGHT", &rec->input_kl_size_height);

  read_text_if_set(solid, "MACH_TEMPLATE", rec->mach_template, sizeof rec->mach_template);
  read_text_if_set(solid, "R_ELEC_SMOOTH", rec->r_elec_smooth, sizeof rec->r_elec_smooth);
  read_text_if_set(solid, "M_ELEC_SMOOTH", rec->m_elec_smooth, sizeof rec->m_elec_smooth);
  read_text_if_set(solid, "F_ELEC_SMOOTH", rec->f_elec_smooth, sizeof rec->f_elec_smooth);
  read_text_if_set(solid, "ELEC_SHAPE", rec->elec_shape, sizeof rec->elec_shape);
  read_text_if_set(solid, "EDM_SWING_TYPE", rec->edm_swing_type, sizeof rec->edm_swing_type);
  read_text_if_set(solid, "EDM_CORRESPONDING_MATER", rec->edm_corresponding_mater,
                   sizeof rec->edm_corresponding_mater);

  // Read into a local so that a zero or negative area never reaches the record: a stored -5 leaves
  // elec_edm_area at 0.
  double area = 0.0;
  if (geom_attr_real(SRC, solid, "ELEC_EDM_AREA", &area) && area > 0.0) rec->elec_edm_area = area;

  read_text_if_set(solid, "TECHNOLOGY_TYPE", rec->technology_type, sizeof rec->technology_type);
  read_text_if_set(solid, "EXTRA_ADD_ATTR_1", rec->extra_add_attr_1, sizeof rec->extra_add_attr_1);
  read_text_if_set(solid, "EXTRA_ADD_ATTR_2", rec->extra_add_attr_2, sizeof rec->extra_add_attr_2);

  // One mark covers all four material names: with only ELEC_F_MAT_NAME filled, mats is 1 and
  // have_mat_name is set while mat_name stays empty.
  int mats = 0;
  mats += read_text_if_set(solid, "ELEC_MAT_NAME", rec->mat_name, sizeof rec->mat_name);
  mats += read_text_if_set(solid, "ELEC_R_MAT_NAME", rec->r_mat_name, sizeof rec->r_mat_name);
  mats += read_text_if_set(solid, "ELEC_M_MAT_NAME", rec->m_mat_name, sizeof rec->m_mat_name);
  mats += read_text_if_set(solid, "ELEC_F_MAT_NAME", rec->f_mat_name, sizeof rec->f_mat_name);
  rec->have_mat_name = mats > 0;
  return geom_attr_read_failures() == failed_before;
}

static void print_gap(double gap, char text[GEOM_SPARK_TEXT_SIZE]) {
  // Formatted in a wider local buffer because the formatter is given no size; the copy then gets
  // the real size of the text.
  char buf[64];
  MY_format_decimals_trim(gap, 3, buf);
  geom_copy_text(text, GEOM_SPARK_TEXT_SIZE, buf);
}

static void print_count(int count, char text[GEOM_SPARK_TEXT_SIZE]) {
  snprintf(text, GEOM_SPARK_TEXT_SIZE, "%d", count);
}

// Returns 1 when no read failed during the call; on 0 the texts that could be read are still
// filled.
int MY_read_elec_spark_text(tag_t solid, spark_text_set *texts) {
  static const char *gap_titles[3] = {"ELEC_ROUGH_SPACE", "ELEC_MIDDLE_SPACE", "ELEC_FINISH_SPACE"};
  static const char *count_titles[3] = {"elec_rough_number", "ELEC_MIDDLE_NUMBER", "elec_finish_number"};
  memset(texts, 0, sizeof *texts);
  const int failed_before = geom_attr_read_failures();
  // The titles run rough, middle, finish, and i is added to the first index of each group, so the
  // SPARK_TEXT_ values must run in that order without a break. A stored count of 0 is printed as
  // "0" here, unlike in the T set below.
  for (int i = 0; i < 3; i++) {
    double gap = 0.0;
    int count = 0;
    if (geom_attr_real(GEOM_SRC_FUNC, solid, gap_titles[i], &gap))
      print_gap(gap, texts->text[SPARK_TEXT_ROUGH_SPACE + i]);
    if (geom_attr_int(GEOM_SRC_FUNC, solid, count_titles[i], &count))
      print_count(count, texts->text[SPARK_TEXT_ROUGH_NUMBER + i]);
  }
  // The T/t set: a gap is printed only beside a count above 0.
  int t_rough = 0, t_finish = 0;
  geom_attr_int(GEOM_SRC_FUNC, solid, "t_elec_rough_number", &t_rough);
  if (t_rough > 0) print_count(t_rough, texts->text[SPARK_TEXT_T_ROUGH_NUMBER]);
  geom_attr_int(GEOM_SRC_FUNC, solid, "t_elec_finish_number", &t_finish);
  if (t_finish > 0) print_count(t_finish, texts->text[SPARK_TEXT_T_FINISH_NUMBER]);
  double gap = 0.0;
  // The gap is read before the count is tested, so a failed read lowers the result even when
  // t_rough is 0. With a gap of 0.1 and a count of 0 the text stays empty.
  if (geom_attr_real(GEOM_SRC_FUNC, solid, "T_ELEC_ROUGH_SPACE", &gap) && t_rough > 0)
    print_gap(gap, texts->text[SPARK_TEXT_T_ROUGH_SPACE]);
  if (geom_attr_real(GEOM_SRC_FUNC, solid, "T_ELEC_FINISH_SPACE", &gap) && t_finish > 0)
    print_gap(gap, texts->text[SPARK_TEXT_T_FINISH_SPACE]);
  // A gap that is there but could not be read is no empty text: the note
  // that printed it blank would read as "no gap given".
  return geom_attr_read_failures() == failed_before;
}
