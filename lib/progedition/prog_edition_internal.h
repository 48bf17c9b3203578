/* What the editions' dialog and run sources share for one run (internal
   to progedition). */
#ifndef KX_PROG_EDITION_INTERNAL_H
#define KX_PROG_EDITION_INTERNAL_H

#include "prog_edition.h"

#include "my_func.h"
#include "prog_sheet_book.h"
#include "uf_undo.h"

#define PROG_POST_NAMES_MAX 200
#define PROG_RECORD_FIELDS_MAX 64
#define PROG_SHEET_BODIES_MAX 16   /* bodies a set-up sheet names and draws */

/* The catalogue texts and positions the insert notes need, read once per
   run. */
typedef struct prog_insert_note_settings {
  bool read;
  char unknown[FRAME_TEXT_BUFSIZE];      /* _01: type 1, and the material when nothing else is known */
  char second[FRAME_TEXT_BUFSIZE];       /* _02: type 2 */
  char wcut[FRAME_TEXT_BUFSIZE];         /* _03 */
  char from_record[FRAME_TEXT_BUFSIZE];  /* _04: the choice that takes the type from the record */
  char none[FRAME_TEXT_BUFSIZE];         /* _09: the choice under which no material is shown */
  double type_x, type_y, wcut_x, wcut_y;
  double clamp_name_on, clamp_name_x, clamp_name_y, clamp_type_on, clamp_type_x, clamp_type_y;
} prog_insert_note_settings;

/* The run of one edition: its record, the run's settings, the navigator's
   nodes, the dialogs' tables and the workbook's paths. Reset at the start
   of each run (prog_edition_run_reset), so nothing of a run reaches the
   next. */
typedef struct prog_edition_context {
  const prog_sheet_edition *edition;
  prog_sheet_run *run;   /* &sheet_run */
  tag_t *start_nodes;    /* picked when the command started */
  int start_count;
  tag_t *nodes;          /* the selection OK took */
  int node_count;
  char part_list[PROG_PART_LIST_MAX][256];
  int part_count;

  prog_sheet_run sheet_run;
  prog_group_list list;  /* the programmes of the current part */

  /* The post list dialog: the configured posts and the rows shown, and
     whether its list of other posts comes from the template's folder (read
     before it opens, so that a refused one stops the run there). */
  chosen_post_slot configured[PROG_POSTS_MAX];
  double use_post_dir;
  char post_rows[PROG_POSTS_MAX + PROG_POST_NAMES_MAX + 1][256];

  /* The program-sheet dialog's record table and its colour items. */
  MY_dlg_field fields[PROG_RECORD_FIELDS_MAX];
  MY_dlg_record record;
  const char *color_items[9];
  int color_count;
  char option_texts[4][FRAME_TEXT_BUFSIZE];  /* constructor_cb_01..03, ok_cb_01 */

  /* The sheets of the pass: groups whose programmes cut the same bodies
     share one, in the order of their first group; each with its bodies,
     the machining system its programmes run in and its workbook's path. */
  struct {
    int count;
    int sheet_of_group[PROG_GROUPS_MAX];
    tag_t bodies[PROG_GROUPS_MAX][PROG_SHEET_BODIES_MAX];
    int body_count[PROG_GROUPS_MAX];
    tag_t mcs[PROG_GROUPS_MAX];
    char book_path[PROG_GROUPS_MAX][512];
  } sheets;

  /* The workbook being written and the new one written beside it. */
  prog_sheet_book_record book;
  char book_path[512];
  char book_new[600];

  /* What the run changed in the session, given back at its end. */
  struct {
    int suppression_set;   /* view updates were not suppressed before */
    int layer_255_status;  /* -1: left as it was */
  } restore;
  UF_UNDO_mark_id_t mark;  /* the run's undo mark; 0 when none */
  int view_style_set;      /* the sheet views' hidden-line settings made */
  double remove_tail_zero; /* require_dim_remove_tail_zero:, read before the post */
  char processed[PROG_PART_LIST_MAX][256];  /* the listed parts run */

  prog_insert_note_settings insert_notes;
} prog_edition_context;

/* The running edition's record (the one record of the current run). */
prog_edition_context *prog_edition_current(void);
/* The record made empty for a new run of the edition. */
void prog_edition_run_reset(const prog_sheet_edition *edition);

/* What kind of programmes the running edition takes: electrode or insert
   ones, in group structure or hand-made. */
static inline bool prog_edition_is_electrode(void) {
  const prog_sheet_edition *e = prog_edition_current()->edition;
  return e->kind == PROG_EDITION_MANUAL_ELEC || e->kind == PROG_EDITION_GROUPED_ELEC;
}
static inline bool prog_edition_is_grouped(void) {
  const prog_sheet_edition *e = prog_edition_current()->edition;
  return e->kind == PROG_EDITION_GROUPED_ELEC || e->kind == PROG_EDITION_GROUPED_INSERT;
}

/* The edition's command name (the source of call reports). */
const char *prog_edition_source(void);
/* 1 when the name may name a file or folder; 0 after the message. */
int prog_edition_name_safe(const char *name);
/* 1 when the typed folder is a drive's folder (MY_drive_folder_is_safe);
   0 after the message naming it. */
int prog_edition_folder_safe(const char *folder);
/* The post list, the program-sheet dialog and the NC folder box; 1 to go on. */
int post_prog_dl(void);
/* The record's defaults with the edition's own (hours and minutes). */
void prog_edition_state_defaults(prog_sheet_dialog_state *state);
/* STR_0 and the insert number from MR_NUMBER, MODEL_NUMBER and
   PART_PROJECT_NO of the shown bodies. */
void fill_mould_and_insert_numbers(int dialog_id);

/* The grouped insert edition's type text: the dialog's choice unless it is
   the text that asks for the record's type (from_record); then, for a body
   whose record names a material, first for type 1, second for type 2, else
   empty. */
const char *prog_insert_type_text(const char *choice, const char *from_record, int have_material, int elec_type,
                                  const char *first, const char *second);
/* Its material text: with the bodies' own material off, the choice (empty
   when it is the none text); on, the body's MR_MATERAL when it has a value,
   else the choice unless empty or none; NULL when no attribute but a record
   naming materials (the record's entries give it). */
const char *prog_insert_material_text(int use_body_material, int have_attribute, const char *attribute,
                                      int have_material, const char *choice, const char *none);
/* The type note of a single insert at elec_type_note_point, its text held
   as the run's material text, unless a material note stands there
   (material_shown); and, when its record asks for wire cutting, the
   wire-cut note. */
void create_elec_type_note(prog_sheet_run *run, tag_t body, int material_shown);
/* The material note at the type note's place (none for an empty text)
   and the clamp name and type notes (each with its switch) of the bodies; the texts held for the
   workbook. Nothing when a catalogue text, position or record cannot be
   read. */
void create_insert_info_notes(prog_sheet_run *run, const tag_t *bodies, int count);
/* Reads the grouped insert notes' texts and places into the run's record
   (once a run); 0 at the first refused (said). A run reads them before
   it posts. */
int prog_insert_notes_read(const prog_sheet_run *run);

#endif
