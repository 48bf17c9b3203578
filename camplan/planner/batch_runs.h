/* Batch runs of the planner: the manual batch list and the watch list of a
   calculation folder, their list lines, the folder scan, the return folders
   and the unattended watch-folder run. Records are malloc'd, appended at the
   end of their list and never reordered. Routines answer 1 for success and
   0 for failure unless stated. */
#ifndef KX_BATCH_RUNS_H
#define KX_BATCH_RUNS_H

#include <stddef.h>

#include "planlib.h"
#include "uf_defs.h"

KX_BEGIN_C

#define PLAN_STOP_FILE "D:\\kx_conf\\temp\\calc_path_stop.txt"

/* States of a watch-list part. */
enum { BATCH_NEW = 0, BATCH_CALCULATING = 1, BATCH_DONE = 2, BATCH_ABORTED = 3, BATCH_CALCULATED_BEFORE = 4 };

typedef struct batch_part_record {
  int state;
  char part_name[256];       /* file name without folder and extension */
  char part_path[500];       /* the new path once moved */
  char scheme_name[256];     /* empty or "无": none */
  char moved;
  char return_folder[519];   /* LIST_CAM_PART_SAVE_PATH of the part, or empty */
  struct batch_part_record *next;
} batch_part_record;

/* A new record of the path (name from its last part), or NULL when the path
   does not fit or memory fails. */
batch_part_record *new_batch_part_record(const char *path);
void append_batch_records(batch_part_record **head, batch_part_record *list);
void free_batch_part_list(batch_part_record **head);
/* The first record of the path (any case), or NULL. */
batch_part_record *find_batch_part_by_path(batch_part_record *head, const char *path);
/* Unlinks and frees the first record of the path (any case); 1 when one was. */
int remove_watch_part_by_path(batch_part_record **head, const char *path);

/* The watch-list line: name, state tag, scheme ("无" when none), path. */
void format_batch_part_state(const batch_part_record *rec, char *line, size_t size);
/* The manual-list line: the name padded to 15, a blank, the path. */
void format_manual_batch_line(const batch_part_record *rec, char *line, size_t size);
/* The text after the line's last blank (the path); 0 when it has none. */
int batch_line_path(const char *line, char *path, size_t size);

/* New records for the .prt files of the folder whose path no known record
   has; 0 when the folder cannot be read. */
int scan_calc_folder(const char *folder, const batch_part_record *known, batch_part_record **out);
/* The record's return folder and scheme from the part (opened quietly and
   closed again when it was not loaded); 0 after a listing line when the part
   cannot be opened. */
int read_part_batch_data(batch_part_record *rec);

/* 1 when a return folder text can be used: no ".." part, no character a
   path cannot hold, a colon only after a drive letter. */
int batch_return_folder_acceptable(const char *folder);
/* The target path of the record's part for the return options, and the
   folder to make first ("" when it is given absolutely). 0 when no option
   gives a folder; -1 after a message when the folder text is refused. */
int batch_return_target(const batch_part_record *rec, const dlg_defa *settings, char *target, size_t size,
                        char *make_folder, size_t make_size);
/* Moves the part to its return folder once; an existing file there is never
   replaced (the record stays unmoved, with a listing line). 1 when moved. */
int move_part_to_return_folder(batch_part_record *rec, const dlg_defa *settings);

/* Set while a watch run is active (set_folder_batch_quiet_flag): the build
   then writes its messages to the listing window instead of boxes that wait
   for the user. */
int planner_batch_run_active(void);
/* A message by catalogue key: a box, or a listing line during a watch run. */
void planner_batch_message(const char *key);

/* What a watch run needs of the dialog: the calculation of one part (1 done,
   2 calculated before, 0 failed) and the refresh of a record's line (old
   path NULL: by its path). */
typedef struct watch_run_steps {
  int (*calc_part)(void *context, batch_part_record *rec);
  void (*show_line)(void *context, const batch_part_record *rec, const char *old_path);
  /* Adds the folder's new parts (with their lines) to the list. */
  void (*add_new_parts)(void *context, batch_part_record **watch);
  void *context;
  /* Parts whose changes are the planner's own set-up (they had none when
     the command started and nothing was built since); may be NULL. */
  const tag_t *own_changes;
  int own_change_count;
} watch_run_steps;
/* 1 when no loaded part but the listed ones holds unsaved changes; else the
   message naming them and 0 (the run would close them). */
int batch_parts_saved_or_refuse(const tag_t *own_changes, int own_change_count);
/* The watch-folder run over the list with the settings (loop mode,
   return options). Ends after one pass, on the stop file, or in loop mode
   after calc_path_watch_pass_limit passes when that key is set. 0 when it
   was refused before any part was touched. */
int run_watch_folder_calc(batch_part_record **watch, const dlg_defa *settings, const watch_run_steps *steps);

KX_END_C

#endif
