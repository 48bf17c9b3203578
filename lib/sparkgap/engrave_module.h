/* Engraving of the electrode number into the side face or the top face of
   the electrode's base: the module entries that the electrode base step
   calls, and the routines the dialogs and command entries share. */
#ifndef ENGRAVE_MODULE_H
#define ENGRAVE_MODULE_H

#include "my_func.h"
#include "spark_state.h"
#include "uf_defs.h"

KX_BEGIN_C

/* Engraves the listed electrodes: show_dialog non-zero opens the engraving
   dialog, zero engraves at once with the settings stored by the last OK.
   The array stays the caller's. */
void run_side_engrave_module(tag_t *electrodes, int count, int show_dialog);
void run_top_engrave_module(tag_t *electrodes, int count, int show_dialog);

KX_END_C

/* ---- shared by the side and the top module ---- */

enum engrave_kind { ENGRAVE_SIDE = 0, ENGRAVE_TOP = 1 };

typedef struct engrave_target {
  tag_t electrode;
  tag_t base_top_face;
  tag_t engrave_face;
  int direction_code;
  int side_number;
  double elec_box[6];      /* rounded to 3 decimals */
  double face_box[6];      /* min x y z, max x y z */
  char name[32];
  int long_axis;           /* top module */
} engrave_target;

/* What an edition of the engraving does differently from the module; every
   field 0 is the module itself. */
typedef struct engrave_edition {
  int fixed_letters;   /* "R", "M", "F" before counts and gaps, not the catalogue texts */
  int bridge_fallback; /* outlines the host cannot extrude go to the curve-extrusion bridge */
  int exact_box_retry; /* a failed analysis is tried again with exact boxes (box mode 2) */
  int report_unplaced; /* an electrode the analysis cannot place gets a listing line; the run goes on */
  int quiet_analysis;  /* an unnamed electrode fails; two covering faces fail without their box */
  /* Tried first for each named electrode; 1 when it engraved the electrode. */
  int (*own_path)(tag_t electrode, const engrave_settings *settings);
  int own_path_finishes; /* finish is also called after the own path */
  /* Called after each engraved electrode (parameters and feature names). */
  void (*finish)(tag_t electrode, const char *name);
} engrave_edition;

/* A new engraving run: the run's record made empty (texts and values are
   read again on first use, no list, no dialog settings), the kind's runs
   following the edition (kept by pointer; NULL for the module itself).
   Every entry that engraves or reads the module's values calls it first. */
void engrave_reset_run(int kind, const engrave_edition *edition);

/* The engraving dialog's settings and their table, held in the run's
   record while the dialog is open. */
typedef struct engrave_dialog_state {
  engrave_settings settings;
  MY_dlg_record record;
} engrave_dialog_state;
engrave_dialog_state *engrave_run_dialog_state(void);

/* The analysis of one electrode; 1 also for an electrode without a name.
   box_mode 1 boxes by edge points, 2 by the exact (distance) boxes. */
int analy_elec_text_dat_mode(int kind, tag_t electrode, engrave_target *target, int box_mode);
int analy_elec_text_dat(int kind, tag_t electrode, engrave_target *target);

/* Letter solids of one text line in the pose (TrueType letters when
   use_font, else double-line letters), cut from the electrode with the
   electrode's layer as work layer. 1 when every letter was cut; on 0 no
   letter body is left in the part. The work layer is restored. */
struct letter_pose;
int engrave_cut_line(int kind, tag_t electrode, const char *text, const struct letter_pose *pose, int use_font,
                     double height, const double origin[3]);

/* The letters put before the rough, middle and finish counts and gaps:
   the catalogue texts (loaded now; 0 after the reader's message) or the
   edition's fixed letters. */
int engrave_count_prefixes(int kind, const char *prefix[3]);
/* The elec_solid_kz_font: value, read once; 0 when it cannot be read. */
int engrave_font_choice(int kind, double *font);

/* The longest straight edge (two vertices) of the face when it is strictly
   longer than *length: its vertices in host order and its length are
   written and 1 returned; else 0 and nothing changes. */
int engrave_longest_straight_edge(tag_t face, double *length, double first[3], double second[3]);

/* The engraving command of the edition (NULL: the module itself): pick,
   name check, layer order, dialog. */
void run_engrave_command(int kind, const engrave_edition *edition);
/* Moves the engraving marker of the kind to the face; 0 when a marker
   could not be written or removed (reported). */
int mark_elec_kz_face(int kind, tag_t electrode, tag_t face);
/* The counts and gaps to engrave (rough, middle, finish); 0 when a
   configuration key or an attribute of the electrode cannot be read. */
int read_default_gap_count(int kind, tag_t electrode, int counts[3], double gaps[3]);
/* Cuts the text of the electrode; 1 when it is cut. */
int elec_k(int kind, const engrave_target *target, double max_work_height, int add_elec_count,
           int add_elec_space);

/* The four "ufusr_" texts of the catalogue; 0 after the reader's message. */
int engrave_read_entry_texts(int kind);
/* The text of ufusr_01..04 read by engrave_read_entry_texts. */
const char *engrave_entry_text(int kind, int number);

/* The engraving run over the module's electrode list with these settings;
   0 when the letter template part cannot be opened (after its message), or
   when a step failed (reported): the run's letters are then taken back, the
   electrodes as they were, and a message says so. */
int engrave_run(int kind, const engrave_settings *settings);
/* The run with the settings of the state file; 0 as engrave_run. */
int engrave_with_stored_settings(int kind);
/* The Windows path of the kind's 16-byte settings file. */
const char *engrave_state_path(int kind);

/* The module's electrode list for the current run. */
void engrave_set_list(int kind, tag_t *electrodes, int count);

/* Opens the engraving dialog of the kind (engrave_dialog.cpp); the host's
   dialog response, or 0 when it could not be opened. */
int engrave_open_dialog(int kind);

/* Electrodes in ascending layer order (stable). */
void engrave_sort_by_layer(int kind, tag_t *electrodes, int count);
/* The source the kind's host call failures are reported under. */
const char *engrave_call_source(int kind);

/* ---- the module's routines under the names other commands call them by ---- */

/* The top (side) analysis of one electrode into target: analy_elec_text_dat
   of that kind. */
int analyse_top_engrave_target(tag_t electrode, engrave_target *target);
int analyse_side_engrave_target(tag_t electrode, engrave_target *target);
/* Moves ELEC_TOP_KZ_FACE (ELEC_SIDE_KZ_FACE) of the solid's faces onto face;
   a null face changes nothing. 0 when a marker could not be written or
   removed (reported). */
int mark_elec_top_kz_face(tag_t solid, tag_t face);
int mark_elec_side_kz_face(tag_t solid, tag_t face);
/* The first face of the solid carrying ELEC_SIDE_KZ_FACE, or null. */
tag_t find_elec_side_kz_face(tag_t solid);
/* The run without dialog over the module's list with the stored settings;
   0 when the letter template part cannot be opened. */
int load_side_engrave_inputs(void);
int load_top_engrave_inputs(void);

#endif
