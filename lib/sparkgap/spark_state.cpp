/* Records of the spark-gap and engraving dialogs on disk. The tables below
   are the one place that knows the fields: the frame's dialog-record
   routines read and write the files, check the values and move them to and
   from the dialogs with them, so the file and the dialog can never disagree
   about a field. */
#include "spark_state.h"

#include <limits.h>
#include <stddef.h>
#include <string.h>

#include "sinker_crown_engrave_dlg_items.h"
#include "sinker_flank_engrave_dlg_items.h"
#include "spark_gap_count_editor_dlg_kx_items.h"
#include "my_func.h"
#include "uf_obj.h"

/* The record is laid out as its file: the words at 604 and 676 are the
   padding before the doubles that follow them. */
static_assert(sizeof(spark_dialog_state) == SPARK_DIALOG_STATE_BYTES, "spark record is 760 bytes");
static_assert(offsetof(spark_dialog_state, add_inlay_text) == 32, "STR_10 at 32");
static_assert(offsetof(spark_dialog_state, sub_inlay_text) == 288, "STR_12 at 288");
static_assert(offsetof(spark_dialog_state, projected_area) == 544, "TOGGLE_40 at 544");
static_assert(offsetof(spark_dialog_state, round_height) == 600, "TOGGLE_45 at 600");
static_assert(offsetof(spark_dialog_state, add_len) == 608, "REAL_38 at 608");
static_assert(offsetof(spark_dialog_state, finish_count) == 672, "INT_5 at 672");
static_assert(offsetof(spark_dialog_state, rough_gap) == 680, "REAL_2 at 680");
static_assert(offsetof(spark_dialog_state, default_set) == 704, "RADIO_2 at 704");
static_assert(offsetof(spark_dialog_state, minus_tol) == 752, "REAL_65 at 752");

#define S spark_dialog_state
#define ITEM(id) SPARK_GAP_COUNT_EDITOR_##id
/* Set by init_spark_dialog from the electrodes or the configuration. */
#define OWN MY_FIELD_SET_BY_COMMAND
/* An option menu's index: at most the menu's entries. */
#define MENU(id, member, fallback, flags) MY_INT_FIELD(ITEM(id), S, member, 0, SPARK_MENU_WORDS_MAX, fallback, flags)
#define COLOUR(id, member, fallback) MY_INT_FIELD(ITEM(id), S, member, UF_OBJ_MIN_COLOR, UF_OBJ_MAX_COLOR, fallback, 0)
/* Lengths and gaps in millimetres; a stored value beyond a metre is damage. */
#define LENGTH(id, member, fallback, flags) MY_REAL_FIELD(ITEM(id), S, member, -SPARK_LENGTH_LIMIT, SPARK_LENGTH_LIMIT, fallback, flags)
#define COUNT(id, member) MY_INT_FIELD(ITEM(id), S, member, 0, SPARK_COUNT_LIMIT, 0, OWN)

/* item | record, member | range | fallback | flags, in file order */
static const MY_dlg_field spark_fields[] = {
    MY_TOGGLE_FIELD(ITEM(TOGGLE_20), S, inlay_from_last, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_9), S, add_inlay, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_11), S, sub_inlay, 0, OWN),
    MENU(OPTION_15, mach_type_index, 0, OWN),
    MENU(OPTION_16, elec_mat_index, 1, OWN),
    MENU(OPTION_5, rough_mat_index, 0, OWN),
    MENU(OPTION_8, middle_mat_index, 0, OWN),
    MENU(OPTION_11, finish_mat_index, 0, OWN),
    MY_TEXT_FIELD(ITEM(STR_10), S, add_inlay_text, OWN),
    MY_TEXT_FIELD(ITEM(STR_12), S, sub_inlay_text, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_40), S, projected_area, 0, 0),
    /* the EDM face colour is taken as the file holds it */
    MY_INT_FIELD(ITEM(CTOL_37), S, edm_face_colour, INT_MIN, INT_MAX, SPARK_COLOUR_EDM_FACE_DEFAULT, 0),
    MENU(OPTION_32, rough_smooth_index, 0, OWN),
    MENU(OPTION_36, middle_smooth_index, 0, OWN),
    MENU(OPTION_37, finish_smooth_index, 0, OWN),
    MENU(OPTION_33, edm_shape_index, 0, OWN),
    MENU(OPTION_38, swing_type_index, 0, OWN),
    MENU(OPTION_34, work_mat_index, 0, OWN),
    MENU(OPTION_17, new_or_modify_index, 0, OWN),
    MENU(OPTION_19, technology_index, 0, OWN),
    MENU(OPTION_23, template_index, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_36), S, blank_extra_add, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_43), S, round_len, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_44), S, round_width, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_45), S, round_height, 0, 0),
    LENGTH(REAL_38, add_len, 0.0, 0),
    LENGTH(REAL_39, add_width, 0.0, 0),
    LENGTH(REAL_40, add_height, 0.0, 0),
    MENU(OPTION_50, extra_attr1_index, 0, OWN),
    MENU(OPTION_51, extra_attr2_index, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_78), S, kept_toggle_78, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_74), S, counts_from_last, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_77), S, wanted_from_last, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_3), S, want_rough, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_7), S, want_middle, 0, OWN),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_13), S, want_finish, 0, OWN),
    COUNT(INT_4, rough_count),
    COUNT(INT_6, middle_count),
    COUNT(INT_5, finish_count),
    LENGTH(REAL_2, rough_gap, 0.0, OWN),
    LENGTH(REAL_4, middle_gap, 0.0, OWN),
    LENGTH(REAL_3, finish_gap, 0.0, OWN),
    MY_INT_FIELD(ITEM(RADIO_2), S, default_set, 0, 3, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_62), S, colour_by_count, 0, 0),
    COLOUR(CTOL_64, colour_rough_finish, SPARK_COLOUR_ROUGH_FINISH_DEFAULT),
    COLOUR(CTOL_66, colour_finish_only, SPARK_COLOUR_FINISH_ONLY_DEFAULT),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_68), S, colour_by_material, 0, OWN),
    COLOUR(CTOL_70, colour_copper, SPARK_COLOUR_COPPER_DEFAULT),
    COLOUR(CTOL_72, colour_graphite, SPARK_COLOUR_GRAPHITE_DEFAULT),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_79), S, colour_faces, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_64), S, tol_from_last, 0, 0),
    MY_TOGGLE_FIELD(ITEM(TOGGLE_63), S, want_tol, 0, OWN),
    LENGTH(REAL_64, plus_tol, 0.02, OWN),
    LENGTH(REAL_65, minus_tol, -0.02, OWN),
};
#undef S
#undef ITEM
#undef OWN
#undef MENU
#undef COLOUR
#undef LENGTH
#undef COUNT

#define SPARK_FIELD_COUNT ((int)(sizeof spark_fields / sizeof spark_fields[0]))

const MY_dlg_field *spark_state_fields(int *count) {
  *count = SPARK_FIELD_COUNT;
  return spark_fields;
}

void spark_state_record(spark_dialog_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"call\\spark_gap_count_editor", spark_fields, SPARK_FIELD_COUNT, state, sizeof *state, 0};
  *rec = made;
}

void spark_state_encode(const spark_dialog_state *state, unsigned char bytes[SPARK_DIALOG_STATE_BYTES]) {
  MY_dlg_record rec;
  spark_state_record((spark_dialog_state *)state, &rec);
  MY_dlg_record_encode(&rec, bytes);
}

void spark_state_decode(const unsigned char bytes[SPARK_DIALOG_STATE_BYTES], spark_dialog_state *state) {
  MY_dlg_record rec;
  spark_state_record(state, &rec);
  MY_dlg_record_decode(&rec, bytes);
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

void spark_state_check(spark_dialog_state *state) {
  MY_dlg_record rec;
  spark_state_record(state, &rec);
  MY_dlg_record_check(&rec);
}

int spark_state_read_file(const char *path, const spark_state_defaults *defaults, spark_dialog_state *state) {
  MY_dlg_record rec;
  spark_state_record(state, &rec);
  if (!MY_dlg_record_read_file(path, &rec)) {
    spark_state_make_default(defaults, state);
    return 0;
  }
  return 1;
}

int spark_state_write_file(const char *path, const spark_dialog_state *state, const char *fail_text) {
  MY_dlg_record rec;
  spark_state_record((spark_dialog_state *)state, &rec);
  return MY_dlg_record_write_file(path, &rec, fail_text);
}

/* The two engraving dialogs share their callbacks and so their items: the
   top dialog's names are checked against the side dialog's here, so a change
   to one dialog file alone does not compile. */
static_assert(sizeof(SINKER_CROWN_ENGRAVE_REAL_0) == sizeof(SINKER_FLANK_ENGRAVE_REAL_0) &&
                  sizeof(SINKER_CROWN_ENGRAVE_TOGGLE_1) == sizeof(SINKER_FLANK_ENGRAVE_TOGGLE_1) &&
                  sizeof(SINKER_CROWN_ENGRAVE_TOGGLE_2) == sizeof(SINKER_FLANK_ENGRAVE_TOGGLE_2),
              "both engraving dialogs carry REAL_0, TOGGLE_1 and TOGGLE_2");
static_assert(sizeof(engrave_settings) == ENGRAVE_SETTINGS_BYTES, "engraving record is 16 bytes");
static_assert(offsetof(engrave_settings, max_work_height) == 8, "REAL_0 at 8");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field engrave_fields[] = {
    MY_TOGGLE_FIELD(SINKER_FLANK_ENGRAVE_TOGGLE_1, engrave_settings, add_elec_count, 0, 0),
    MY_TOGGLE_FIELD(SINKER_FLANK_ENGRAVE_TOGGLE_2, engrave_settings, add_elec_space, 0, 0),
    MY_REAL_FIELD(SINKER_FLANK_ENGRAVE_REAL_0, engrave_settings, max_work_height, 0.001, 1000.0, 10.0, 0),
};

void engrave_settings_record(engrave_settings *settings, MY_dlg_record *rec) {
  const MY_dlg_record made = {"call\\sinker_engrave", engrave_fields, 3, settings, sizeof *settings, 0};
  *rec = made;
}

void engrave_settings_default(engrave_settings *settings) {
  settings->add_elec_count = 0;
  settings->add_elec_space = 0;
  settings->max_work_height = 10.0;
}

void engrave_settings_encode(const engrave_settings *s, unsigned char bytes[ENGRAVE_SETTINGS_BYTES]) {
  MY_dlg_record rec;
  engrave_settings_record((engrave_settings *)s, &rec);
  MY_dlg_record_encode(&rec, bytes);
}

void engrave_settings_decode(const unsigned char bytes[ENGRAVE_SETTINGS_BYTES], engrave_settings *s) {
  MY_dlg_record rec;
  engrave_settings_record(s, &rec);
  MY_dlg_record_decode(&rec, bytes);
}

int engrave_settings_read_file(const char *path, engrave_settings *settings) {
  MY_dlg_record rec;
  engrave_settings_record(settings, &rec);
  if (!MY_dlg_record_read_file(path, &rec)) {
    engrave_settings_default(settings);
    return 0;
  }
  return 1;
}

int engrave_settings_write_file(const char *path, const engrave_settings *settings) {
  MY_dlg_record rec;
  engrave_settings_record((engrave_settings *)settings, &rec);
  return MY_dlg_record_write_file(path, &rec, NULL);
}
