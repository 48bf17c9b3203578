/* The kept values of the spark-gap dialog and of the engraving dialogs, and
   their records on disk (little-endian, fixed offsets, read and written byte
   for byte so that a file written by one installation reads in another). */
#ifndef SPARK_STATE_H
#define SPARK_STATE_H

#include "spark_limits.h"

/* The frame's dialog records (my_func.h). */
struct MY_dlg_field;
struct MY_dlg_record;

/* Values of the spark-gap dialog kept from one use to the next. Toggles hold
   0 or 1, option menus and the radio box an index, colours a colour number. */
typedef struct spark_dialog_state {
  int inlay_from_last;        /* TOGGLE_20 */
  int add_inlay;              /* TOGGLE_9 */
  int sub_inlay;              /* TOGGLE_11 */
  int mach_type_index;        /* OPTION_15 */
  int elec_mat_index;         /* OPTION_16 */
  int rough_mat_index;        /* OPTION_5 */
  int middle_mat_index;       /* OPTION_8 */
  int finish_mat_index;       /* OPTION_11 */
  char add_inlay_text[SPARK_TEXT_SIZE]; /* STR_10 */
  char sub_inlay_text[SPARK_TEXT_SIZE]; /* STR_12 */
  int projected_area;         /* TOGGLE_40 */
  int edm_face_colour;        /* CTOL_37 */
  int rough_smooth_index;     /* OPTION_32 */
  int middle_smooth_index;    /* OPTION_36 */
  int finish_smooth_index;    /* OPTION_37 */
  int edm_shape_index;        /* OPTION_33 */
  int swing_type_index;       /* OPTION_38 */
  int work_mat_index;         /* OPTION_34 */
  int new_or_modify_index;    /* OPTION_17 */
  int technology_index;       /* OPTION_19 */
  int template_index;         /* OPTION_23 */
  int blank_extra_add;        /* TOGGLE_36 */
  int round_len;              /* TOGGLE_43 */
  int round_width;            /* TOGGLE_44 */
  int round_height;           /* TOGGLE_45 */
  double add_len;             /* REAL_38 */
  double add_width;           /* REAL_39 */
  double add_height;          /* REAL_40 */
  int extra_attr1_index;      /* OPTION_50 */
  int extra_attr2_index;      /* OPTION_51 */
  int kept_toggle_78;         /* TOGGLE_78 */
  int counts_from_last;       /* TOGGLE_74 */
  int wanted_from_last;       /* TOGGLE_77 */
  int want_rough;             /* TOGGLE_3 */
  int want_middle;            /* TOGGLE_7 */
  int want_finish;            /* TOGGLE_13 */
  int rough_count;            /* INT_4 */
  int middle_count;           /* INT_6 */
  int finish_count;           /* INT_5 */
  double rough_gap;           /* REAL_2 */
  double middle_gap;          /* REAL_4 */
  double finish_gap;          /* REAL_3 */
  int default_set;            /* RADIO_2, 0 to 3 */
  int colour_by_count;        /* TOGGLE_62 */
  int colour_rough_finish;    /* CTOL_64 */
  int colour_finish_only;     /* CTOL_66 */
  int colour_by_material;     /* TOGGLE_68 */
  int colour_copper;          /* CTOL_70 */
  int colour_graphite;        /* CTOL_72 */
  int colour_faces;           /* TOGGLE_79 */
  int tol_from_last;          /* TOGGLE_64 */
  int want_tol;               /* TOGGLE_63 */
  double plus_tol;            /* REAL_64 */
  double minus_tol;           /* REAL_65 */
} spark_dialog_state;

/* The record's table (frame dialog records): one row per field with its
   dialog item, offset in the record and in the file, and the range a stored
   value must lie in; *count receives its length. */
const struct MY_dlg_field *spark_state_fields(int *count);
/* The record as the frame's dialog record over state (not filled). */
void spark_state_record(spark_dialog_state *state, struct MY_dlg_record *rec);

/* The built-in colours, used when the file is missing and for out-of-range
   colours read from it. */
#define SPARK_COLOUR_ROUGH_FINISH_DEFAULT 78
#define SPARK_COLOUR_FINISH_ONLY_DEFAULT 89
#define SPARK_COLOUR_COPPER_DEFAULT 78
#define SPARK_COLOUR_GRAPHITE_DEFAULT 87
#define SPARK_COLOUR_EDM_FACE_DEFAULT 106

/* The 760 bytes of the record; reserved words are written as zero. A text
   longer than 255 bytes is cut at 255. */
void spark_state_encode(const spark_dialog_state *state, unsigned char bytes[SPARK_DIALOG_STATE_BYTES]);
void spark_state_decode(const unsigned char bytes[SPARK_DIALOG_STATE_BYTES], spark_dialog_state *state);

/* The configured values the default record starts from. */
typedef struct spark_state_defaults {
  int want_rough, want_middle, want_finish;
  int rough_count, middle_count, finish_count;
  double rough_gap, middle_gap, finish_gap;
  double plus_tol, minus_tol;
} spark_state_defaults;

/* The record a missing state file gives: the configured stages, counts,
   gaps and tolerances, the default colours, everything else 0. */
void spark_state_make_default(const spark_state_defaults *defaults, spark_dialog_state *state);

/* The table's ranges on a record: a colour outside 1 to 216 in the four
   body colours becomes its default (the EDM face colour is taken as it
   stands); toggles outside 0..1, indices, counts and lengths outside their
   ranges take their fallback, so a damaged file never reaches the dialog. */
void spark_state_check(spark_dialog_state *state);

/* Reads the record from a file (Windows path) and checks it; a missing file
   or one shorter than the record gives the default record. Returns 1 when
   the file gave it. */
int spark_state_read_file(const char *path, const spark_state_defaults *defaults, spark_dialog_state *state);
/* Writes the whole record; 1 when every byte reached the disk, else 0
   (fail_text, when given, is shown for a write that did not complete). */
int spark_state_write_file(const char *path, const spark_dialog_state *state, const char *fail_text);

/* Kept values of the side and top engraving dialogs (16 bytes). */
typedef struct engrave_settings {
  int add_elec_count;     /* TOGGLE_1 */
  int add_elec_space;     /* TOGGLE_2 */
  double max_work_height; /* REAL_0 */
} engrave_settings;

/* No counts, no gaps, largest letter height 10.0. */
void engrave_settings_default(engrave_settings *settings);
/* The engraving record as the frame's dialog record over settings; the
   items are those of both engraving dialogs. */
void engrave_settings_record(engrave_settings *settings, struct MY_dlg_record *rec);
/* The 16 bytes of the record, little-endian. */
void engrave_settings_encode(const engrave_settings *settings, unsigned char bytes[ENGRAVE_SETTINGS_BYTES]);
void engrave_settings_decode(const unsigned char bytes[ENGRAVE_SETTINGS_BYTES], engrave_settings *settings);
/* Missing file or short read: 0, 0 and 10.0; returns 1 when the file gave it
   (a stored height outside 0.001..1000 reads as 10.0, a toggle outside 0..1
   as 0). */
int engrave_settings_read_file(const char *path, engrave_settings *settings);
/* 1 when the 16 bytes were written, 0 otherwise. */
int engrave_settings_write_file(const char *path, const engrave_settings *settings);

#endif
