/* Records of the spark-gap and engraving dialogs on disk. The layout table is
   the one place that knows the offsets; the dialog code walks it too, so the
   file and the dialog can never disagree about a field. */
#include "spark_state.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kx_win.h"
#include "uf_obj.h"

#define F(off, kind, item, member) {off, kind, item, (int)offsetof(spark_dialog_state, member)}

/* file offset, kind, dialog item, field of spark_dialog_state */
static const spark_state_field state_layout[] = {
    F(0, SPARK_FIELD_INT, "TOGGLE_20", inlay_from_last),
    F(4, SPARK_FIELD_INT, "TOGGLE_9", add_inlay),
    F(8, SPARK_FIELD_INT, "TOGGLE_11", sub_inlay),
    F(12, SPARK_FIELD_INT, "OPTION_15", mach_type_index),
    F(16, SPARK_FIELD_INT, "OPTION_16", elec_mat_index),
    F(20, SPARK_FIELD_INT, "OPTION_5", rough_mat_index),
    F(24, SPARK_FIELD_INT, "OPTION_8", middle_mat_index),
    F(28, SPARK_FIELD_INT, "OPTION_11", finish_mat_index),
    F(32, SPARK_FIELD_TEXT, "STR_10", add_inlay_text),
    F(288, SPARK_FIELD_TEXT, "STR_12", sub_inlay_text),
    F(544, SPARK_FIELD_INT, "TOGGLE_40", projected_area),
    F(548, SPARK_FIELD_INT, "CTOL_37", edm_face_colour),
    F(552, SPARK_FIELD_INT, "OPTION_32", rough_smooth_index),
    F(556, SPARK_FIELD_INT, "OPTION_36", middle_smooth_index),
    F(560, SPARK_FIELD_INT, "OPTION_37", finish_smooth_index),
    F(564, SPARK_FIELD_INT, "OPTION_33", edm_shape_index),
    F(568, SPARK_FIELD_INT, "OPTION_38", swing_type_index),
    F(572, SPARK_FIELD_INT, "OPTION_34", work_mat_index),
    F(576, SPARK_FIELD_INT, "OPTION_17", new_or_modify_index),
    F(580, SPARK_FIELD_INT, "OPTION_19", technology_index),
    F(584, SPARK_FIELD_INT, "OPTION_23", template_index),
    F(588, SPARK_FIELD_INT, "TOGGLE_36", blank_extra_add),
    F(592, SPARK_FIELD_INT, "TOGGLE_43", round_len),
    F(596, SPARK_FIELD_INT, "TOGGLE_44", round_width),
    F(600, SPARK_FIELD_INT, "TOGGLE_45", round_height),
    F(608, SPARK_FIELD_REAL, "REAL_38", add_len),
    F(616, SPARK_FIELD_REAL, "REAL_39", add_width),
    F(624, SPARK_FIELD_REAL, "REAL_40", add_height),
    F(632, SPARK_FIELD_INT, "OPTION_50", extra_attr1_index),
    F(636, SPARK_FIELD_INT, "OPTION_51", extra_attr2_index),
    F(640, SPARK_FIELD_INT, "TOGGLE_78", kept_toggle_78),
    F(644, SPARK_FIELD_INT, "TOGGLE_74", counts_from_last),
    F(648, SPARK_FIELD_INT, "TOGGLE_77", wanted_from_last),
    F(652, SPARK_FIELD_INT, "TOGGLE_3", want_rough),
    F(656, SPARK_FIELD_INT, "TOGGLE_7", want_middle),
    F(660, SPARK_FIELD_INT, "TOGGLE_13", want_finish),
    F(664, SPARK_FIELD_INT, "INT_4", rough_count),
    F(668, SPARK_FIELD_INT, "INT_6", middle_count),
    F(672, SPARK_FIELD_INT, "INT_5", finish_count),
    F(680, SPARK_FIELD_REAL, "REAL_2", rough_gap),
    F(688, SPARK_FIELD_REAL, "REAL_4", middle_gap),
    F(696, SPARK_FIELD_REAL, "REAL_3", finish_gap),
    F(704, SPARK_FIELD_INT, "RADIO_2", default_set),
    F(708, SPARK_FIELD_INT, "TOGGLE_62", colour_by_count),
    F(712, SPARK_FIELD_INT, "CTOL_64", colour_rough_finish),
    F(716, SPARK_FIELD_INT, "CTOL_66", colour_finish_only),
    F(720, SPARK_FIELD_INT, "TOGGLE_68", colour_by_material),
    F(724, SPARK_FIELD_INT, "CTOL_70", colour_copper),
    F(728, SPARK_FIELD_INT, "CTOL_72", colour_graphite),
    F(732, SPARK_FIELD_INT, "TOGGLE_79", colour_faces),
    F(736, SPARK_FIELD_INT, "TOGGLE_64", tol_from_last),
    F(740, SPARK_FIELD_INT, "TOGGLE_63", want_tol),
    F(744, SPARK_FIELD_REAL, "REAL_64", plus_tol),
    F(752, SPARK_FIELD_REAL, "REAL_65", minus_tol),
};
#undef F

const spark_state_field *spark_state_layout(int *count) {
  *count = (int)(sizeof state_layout / sizeof state_layout[0]);
  return state_layout;
}

/* Little-endian words whatever the machine. */
static void put_i32(unsigned char *p, int v) {
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; i++) p[i] = (unsigned char)(u >> (8 * i));
}
static int get_i32(const unsigned char *p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; i++) u |= (uint32_t)p[i] << (8 * i);
  return (int)u;
}
static void put_f64(unsigned char *p, double v) {
  uint64_t u;
  memcpy(&u, &v, 8);
  for (int i = 0; i < 8; i++) p[i] = (unsigned char)(u >> (8 * i));
}
static double get_f64(const unsigned char *p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; i++) u |= (uint64_t)p[i] << (8 * i);
  double v;
  memcpy(&v, &u, 8);
  return v;
}

void spark_state_encode(const spark_dialog_state *state, unsigned char bytes[SPARK_DIALOG_STATE_BYTES]) {
  memset(bytes, 0, SPARK_DIALOG_STATE_BYTES);
  const char *base = (const char *)state;
  for (const spark_state_field &f : state_layout) {
    unsigned char *at = bytes + f.file_offset;
    const char *member = base + f.member_offset;
    if (f.kind == SPARK_FIELD_INT) {
      put_i32(at, *(const int *)member);
    } else if (f.kind == SPARK_FIELD_REAL) {
      put_f64(at, *(const double *)member);
    } else {
      size_t n = strnlen(member, SPARK_TEXT_SIZE - 1);
      memcpy(at, member, n); /* the rest of the field stays zero */
    }
  }
}

void spark_state_decode(const unsigned char bytes[SPARK_DIALOG_STATE_BYTES], spark_dialog_state *state) {
  memset(state, 0, sizeof *state);
  char *base = (char *)state;
  for (const spark_state_field &f : state_layout) {
    const unsigned char *at = bytes + f.file_offset;
    char *member = base + f.member_offset;
    if (f.kind == SPARK_FIELD_INT) {
      *(int *)member = get_i32(at);
    } else if (f.kind == SPARK_FIELD_REAL) {
      *(double *)member = get_f64(at);
    } else {
      /* a field without its terminator is cut at 255 bytes */
      memcpy(member, at, SPARK_TEXT_SIZE - 1);
      member[SPARK_TEXT_SIZE - 1] = '\0';
    }
  }
}

void spark_state_make_default(const spark_state_defaults *d, spark_dialog_state *state) {
  memset(state, 0, sizeof *state);
  state->elec_mat_index = 1;
  state->edm_face_colour = SPARK_COLOUR_EDM_FACE_DEFAULT;
  state->want_rough = d->want_rough;
  state->want_middle = d->want_middle;
  state->want_finish = d->want_finish;
  state->rough_count = d->rough_count;
  state->middle_count = d->middle_count;
  state->finish_count = d->finish_count;
  state->rough_gap = d->rough_gap;
  state->middle_gap = d->middle_gap;
  state->finish_gap = d->finish_gap;
  state->colour_rough_finish = SPARK_COLOUR_ROUGH_FINISH_DEFAULT;
  state->colour_finish_only = SPARK_COLOUR_FINISH_ONLY_DEFAULT;
  state->colour_copper = SPARK_COLOUR_COPPER_DEFAULT;
  state->colour_graphite = SPARK_COLOUR_GRAPHITE_DEFAULT;
  state->plus_tol = d->plus_tol;
  state->minus_tol = d->minus_tol;
}

static void keep_colour_in_range(int *colour, int fallback) {
  if (*colour < UF_OBJ_MIN_COLOR || *colour > UF_OBJ_MAX_COLOR) *colour = fallback;
}

void spark_state_check_colours(spark_dialog_state *state) {
  keep_colour_in_range(&state->colour_rough_finish, SPARK_COLOUR_ROUGH_FINISH_DEFAULT);
  keep_colour_in_range(&state->colour_finish_only, SPARK_COLOUR_FINISH_ONLY_DEFAULT);
  keep_colour_in_range(&state->colour_copper, SPARK_COLOUR_COPPER_DEFAULT);
  keep_colour_in_range(&state->colour_graphite, SPARK_COLOUR_GRAPHITE_DEFAULT);
}

/* Reads exactly n bytes; 0 on a short file. */
static int read_whole_record(const char *path, unsigned char *bytes, size_t n) {
  FILE *fp = kx_fopen(path, "rb");
  if (fp == NULL) return 0;
  size_t got = fread(bytes, 1, n, fp);
  fclose(fp);
  return got == n;
}

/* 1 written, 0 not opened, -1 short write (also a failed close). */
static int write_whole_record(const char *path, const unsigned char *bytes, size_t n) {
  FILE *fp = kx_fopen(path, "wb");
  if (fp == NULL) return 0;
  size_t put = fwrite(bytes, 1, n, fp);
  int closed = fclose(fp) == 0;
  return (put == n && closed) ? 1 : -1;
}

int spark_state_read_file(const char *path, const spark_state_defaults *defaults, spark_dialog_state *state) {
  unsigned char bytes[SPARK_DIALOG_STATE_BYTES];
  if (!read_whole_record(path, bytes, sizeof bytes)) {
    spark_state_make_default(defaults, state);
    return 0;
  }
  spark_state_decode(bytes, state);
  return 1;
}

int spark_state_write_file(const char *path, const spark_dialog_state *state) {
  unsigned char bytes[SPARK_DIALOG_STATE_BYTES];
  spark_state_encode(state, bytes);
  return write_whole_record(path, bytes, sizeof bytes);
}

void engrave_settings_default(engrave_settings *settings) {
  settings->add_elec_count = 0;
  settings->add_elec_space = 0;
  settings->max_work_height = 10.0;
}

void engrave_settings_encode(const engrave_settings *s, unsigned char bytes[ENGRAVE_SETTINGS_BYTES]) {
  put_i32(bytes, s->add_elec_count);
  put_i32(bytes + 4, s->add_elec_space);
  put_f64(bytes + 8, s->max_work_height);
}

void engrave_settings_decode(const unsigned char bytes[ENGRAVE_SETTINGS_BYTES], engrave_settings *s) {
  s->add_elec_count = get_i32(bytes);
  s->add_elec_space = get_i32(bytes + 4);
  s->max_work_height = get_f64(bytes + 8);
}

int engrave_settings_read_file(const char *path, engrave_settings *settings) {
  unsigned char bytes[ENGRAVE_SETTINGS_BYTES];
  if (!read_whole_record(path, bytes, sizeof bytes)) {
    engrave_settings_default(settings);
    return 0;
  }
  engrave_settings_decode(bytes, settings);
  return 1;
}

int engrave_settings_write_file(const char *path, const engrave_settings *settings) {
  unsigned char bytes[ENGRAVE_SETTINGS_BYTES];
  engrave_settings_encode(settings, bytes);
  return write_whole_record(path, bytes, sizeof bytes) == 1;
}
