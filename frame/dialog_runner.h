/* One runner for every UIStyler dialog of the suite. A command declares its
   dialog once, as a MY_dialog record: the dialog file, the remembered record
   with its table and state file, the catalogue texts it needs, the steps the
   command adds at open, Apply, OK, Cancel and close, and a table of item
   steps. The runner opens the dialog and does the rest the same way for
   every command: UF_initialize and UF_terminate round each callback, the
   record read from its file (checked through its table's ranges) and put
   into the dialog, the dialog read back into the record before Apply and OK,
   and the record saved when the dialog closes. The destructor is registered
   only when it has something to do (a close step, or the save on close).
   A callback whose UF_initialize fails runs nothing and leaves the dialog
   open, as if its button had not been pressed. */
#ifndef KX_DIALOG_RUNNER_H
#define KX_DIALOG_RUNNER_H

#include "my_func.h"
#include "uf_styler.h"

KX_BEGIN_C

typedef struct MY_dialog MY_dialog;

/* A step of the command: the dialog's id, the command's dialog record and the
   callback's data (the item's value for item steps). Answers
   UF_UI_CB_CONTINUE_DIALOG or UF_UI_CB_EXIT_DIALOG. */
typedef int (*MY_dialog_step)(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* One row of the item table: item | callback reason | step. */
typedef struct MY_dialog_item {
  const char *item;
  int reason;
  MY_dialog_step step;
} MY_dialog_item;

/* When the remembered record is written. */
enum {
  MY_DIALOG_SAVE_ON_CLOSE = 0, /* when the dialog closes, however it closes */
  MY_DIALOG_SAVE_ON_OK = 1,    /* only after OK (and Apply) */
  /* never by the runner: the command's own step writes it when its checks
     accept the record (the runner still reads it at open) */
  MY_DIALOG_SAVE_BY_COMMAND = 2,
  /* after OK only when its step closes the dialog (its checks accepted) */
  MY_DIALOG_SAVE_ON_ACCEPTED_OK = 3
};

/* What a dialog asks of the runner beyond the common steps (flags). */
enum {
  /* OK and Apply leave the dialog open when its items cannot be read into
     the record: the command never runs on values it did not get. */
  MY_DIALOG_OK_NEEDS_RECORD = 1,
  /* The dialog has no Apply button; no Apply callback is registered. */
  MY_DIALOG_NO_APPLY = 2,
  /* Saved on close, the file takes what the dialog shows, but the record
     keeps what OK's step made of it (the values the run goes on with). */
  MY_DIALOG_KEEP_CHECKED_RECORD = 4,
  /* A save on close that fails leaves no torn file behind: a file that no
     longer reads back as a whole record is removed, so the next open starts
     from the defaults. */
  MY_DIALOG_DROP_TORN_SAVE = 8,
  /* OK and Apply leave the record as the dialog opened with it: their steps
     ask the items they use, in their own order, and the record is read from
     the dialog only when it is saved on close. */
  MY_DIALOG_STEPS_READ_ITEMS = 16
};

struct MY_dialog {
  const char *source;         /* failures are reported under this name */
  const char *dialog_file;    /* the generated NAME_DIALOG */
  MY_dlg_record *record;      /* the remembered record, or NULL */
  const char *state_file;     /* the record's file, or NULL: not remembered */
  const char *save_fail_text; /* shown when the record cannot be written */
  MY_lang_block *texts;       /* read at open, before anything is filled; or NULL */
  /* Fills the record when its file gives no whole record (NULL: the record
     stays as it is). */
  void (*defaults)(MY_dialog *dialog);
  /* Called before the record is put into the dialog: what the items need
     first (a menu's entries, button icons); NULL: nothing. */
  MY_dialog_step prepare;
  /* Called after the record is in the dialog (NULL: nothing more to do). */
  MY_dialog_step open;
  /* Called after the dialog was read into the record; NULL: Apply goes on,
     OK closes, Back and Cancel close. */
  MY_dialog_step apply;
  MY_dialog_step ok;
  MY_dialog_step back;
  MY_dialog_step cancel;
  /* Called when the dialog goes, before the record is saved. */
  MY_dialog_step close;
  const MY_dialog_item *items; /* the item steps; may be NULL */
  int item_count;
  int save_when;               /* MY_DIALOG_SAVE_ON_CLOSE, _ON_OK, _BY_COMMAND or _ON_ACCEPTED_OK */
  /* Answer of open when the texts cannot be read: UF_UI_CB_CONTINUE_DIALOG
     leaves the dialog open and unfilled (nothing is saved from it). */
  int missing_texts_answer;
  int flags;                   /* MY_DIALOG_OK_NEEDS_RECORD, ... (0: none) */
  void *user;                  /* the command's own run state */
  int response;                /* out: UF_UI_DIALOG_OK, _BACK or _CANCEL */
};

/* Clears the dialog record and names the dialog, its remembered record,
   the record's file and the text shown when that file cannot be written
   (the last three may be NULL); the steps are set afterwards. */
void MY_dialog_init(MY_dialog *dialog, const char *source, const char *dialog_file, MY_dlg_record *record,
                    const char *state_file, const char *save_fail_text);

/* A defaults step for a dialog whose first values are all zero: the record
   is cleared (the values an earlier dialog left in it go). */
void MY_dialog_zero_record(MY_dialog *dialog);

/* Opens the dialog and runs it to its end. 0 when it ran; otherwise the
   host's code, already shown on the status line (nothing was called). */
int MY_dialog_run(MY_dialog *dialog);

/* The record is read from its file or filled by the defaults step, checked,
   and put into the dialog. Called by the runner at open; a step that
   replaces the record (another file, another edition) may call it again. */
void MY_dialog_fill(int dialog_id, MY_dialog *dialog);

KX_END_C

#endif
