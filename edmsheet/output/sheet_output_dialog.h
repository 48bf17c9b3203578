/* The dialog the two sheet output commands (the export and the batch
   printing) share, on the frame's dialog runner: their remembered record,
   the pair of sheet lists and its ten buttons, Back that keeps the dialog
   open. */
#ifndef KX_SHEET_OUTPUT_DIALOG_H
#define KX_SHEET_OUTPUT_DIALOG_H

#include "dialog_runner.h"
#include "sheet_list_pair.h"

/* What the command gives: its name (the state file temp\<command>.dat and
   the call reports), dialog file, catalogue, record and list pair, and its
   own steps (each may be null) and item steps beside the list buttons. */
typedef struct sheet_output_dialog {
  const char *command;
  const char *dialog_file;
  const char *catalogue;
  MY_dlg_record *record;
  sheet_list_pair *lists;
  void (*defaults)(MY_dialog *dialog);
  MY_dialog_step prepare;   /* before the record is shown (icons, entries) */
  MY_dialog_step open;      /* after it is shown */
  const MY_dialog_item *items;
  int item_count;
} sheet_output_dialog;

/* Runs the dialog: the record is read (or defaulted) at open and saved
   whenever the dialog closes, with the catalogue's "destructor_01:" text
   when it cannot be written; ACTION_1 .. ACTION_10 step the list pair; OK
   and Cancel close it, Back keeps it open; no Apply. */
void sheet_output_run_dialog(const sheet_output_dialog *d);

#endif
