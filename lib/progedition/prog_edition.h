/* The program sheets' run: the grouped electrode programmes, the
   hand-made electrode programmes, the grouped insert programmes and the
   hand-made insert programmes run one sequence over the shared routines
   (progsheetlib, progsheetcam, progsheetbook); what differs between them
   is the edition record each command hands to prog_edition_ufusr. */
#ifndef KX_PROG_EDITION_H
#define KX_PROG_EDITION_H

#include "progsheetlib.h"

KX_BEGIN_C

typedef enum prog_edition_kind {
  PROG_EDITION_MANUAL_ELEC = 0,   /* hand-made electrode programmes */
  PROG_EDITION_GROUPED_INSERT,    /* insert programmes in group structure */
  PROG_EDITION_MANUAL_INSERT,     /* hand-made insert programmes */
  PROG_EDITION_GROUPED_ELEC       /* electrode programmes in group structure */
} prog_edition_kind;

/* What one edition uses: its files, keys and dialog items. */
typedef struct prog_sheet_edition {
  prog_edition_kind kind;
  const char *source;            /* command name in call reports */
  const char *config_path;       /* the edition's configuration file */
  const char *post_type;         /* post type of the programme information file */
  const char *sheet_dialog;      /* the program-sheet dialog's file */
  const char *state_stem;        /* temp\<stem>_<release>.dat, the dialog's record */
  const char *nc_folder_record;  /* temp\ file of the NC folder box's proposal */
  const char *category_state;    /* temp\<stem>.dat, the post list's positions */
  const char *category_key;      /* key of category N ("%d") */
  const char *page1_template, *page2_template;
  const char *book_template;     /* the workbook template */
  /* The items whose identifiers differ; NULL where the edition has none. */
  const char *insert_no_item;
  const char *part_type_item;
  const char *material_item;
  const char *desc_item;
  const char *outputs_item;      /* prog_and_post */
  const char *merge_item;        /* post_merge / post_single_group_nc */
  int hours_minutes_default;     /* TOGGLE_29 of a first run */
} prog_sheet_edition;

/* The edition's command entry: the whole run on the displayed part or the
   dialog's part list. */
void prog_edition_ufusr(const prog_sheet_edition *edition);

/* Whether two records of the list would write one NC file (the same
   programme name, compared as the file system does, case ignored); the
   first such name into clash. 1 when there is a clash. */
int prog_edition_name_clash(const prog_group_list *list, char *clash, size_t size);

KX_END_C

#endif
