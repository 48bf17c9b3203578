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

#endif
