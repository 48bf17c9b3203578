/* What the editions' dialog and run sources share for one run (internal
   to progedition). */
#ifndef KX_PROG_EDITION_INTERNAL_H
#define KX_PROG_EDITION_INTERNAL_H

#include "prog_edition.h"

/* The run of one edition: its record, the run's settings, the navigator's
   nodes and the dialog's part list. Zeroed at the start of each run. */
typedef struct prog_edition_context {
  const prog_sheet_edition *edition;
  prog_sheet_run *run;
  tag_t *start_nodes;    /* picked when the command started */
  int start_count;
  tag_t *nodes;          /* the selection OK took */
  int node_count;
  char part_list[PROG_PART_LIST_MAX][256];
  int part_count;
} prog_edition_context;

extern prog_edition_context g_edition;

/* What kind of programmes the running edition takes: electrode or insert
   ones, in group structure or hand-made. */
static inline bool prog_edition_is_electrode(void) {
  return g_edition.edition->kind == PROG_EDITION_MANUAL_ELEC || g_edition.edition->kind == PROG_EDITION_GROUPED_ELEC;
}
static inline bool prog_edition_is_grouped(void) {
  return g_edition.edition->kind == PROG_EDITION_GROUPED_ELEC || g_edition.edition->kind == PROG_EDITION_GROUPED_INSERT;
}

/* The edition's command name (the source of call reports). */
const char *prog_edition_source(void);
/* 1 when the name may name a file or folder; 0 after the message. */
int prog_edition_name_safe(const char *name);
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
/* The notes' texts and positions are read once per run: a run starts here. */
void prog_insert_notes_forget(void);

#endif
