/* The file list of the batch conversion and the release transfer: the files
   picked with the multi-file picker, one row each in the dialog's list, in
   the order they were added; rows are removed or opened by their number, so
   two files of one name in different folders stay apart. */
#ifndef KX_EXCHANGE_FILE_LIST_H
#define KX_EXCHANGE_FILE_LIST_H

#include "dialog_runner.h"
#include "multi_document_chooser.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct exchange_file_entry {
  int kind;                /* the command's kind of file; the labels are by kind */
  char name[256];          /* without folder and extension */
  char folder[500];        /* without the closing backslash */
  char ug_part_path[504];  /* the part file: the file itself for a part, else once made */
  char source_path[504];   /* the file as chosen: never written over by an export */
  int overwrite_ok;        /* a run's question about its part file was answered yes */
  struct exchange_file_entry *next;
} exchange_file_entry;

/* What a command's list shows and reports under. labels[kind] is the kind's
   mark in a row ("(prt)"); part_kind is the kind whose files are part files. */
typedef struct exchange_file_list {
  const char *source;      /* the command: failed calls are reported under it */
  const char *list_item;   /* the dialog's list item */
  const char *const *labels;
  int part_kind;
  exchange_file_entry *first;
} exchange_file_list;

int exchange_list_count(const exchange_file_list *list);
/* The entry of a row (0 first), NULL past the end. */
exchange_file_entry *exchange_list_at(const exchange_file_list *list, int row);
void exchange_list_free(exchange_file_list *list);

/* Lets the user pick files of one kind (filter as the picker takes it) and
   adds them at the end. A file whose path has no folder or extension, or
   whose parts do not fit an entry, and a file of a folder and name listed
   already, are left out after refused(path, listed_already) has told the
   user; out of memory ends the adding after a message. 0 when nothing was
   picked (the list is as it was), else 1 (the caller shows the list). */
int exchange_list_pick(exchange_file_list *list, int kind, const char *filter,
                       void (*refused)(const char *path, int listed_already));

/* Shows one row per entry: "NAME  LABEL  FOLDER\". */
void exchange_list_show(const exchange_file_list *list, int dialog_id);
/* The selected row numbers, as the dialog gives them (the caller frees
   them); their count, 0 (and NULL) when none or the dialog cannot say. */
int exchange_list_selected_rows(const exchange_file_list *list, int dialog_id, int **rows);
/* Removes the entries of the selected rows and shows the list again. */
void exchange_list_remove_selected(exchange_file_list *list, int dialog_id);
/* Shows the part file of the first selected row (opening it when it is not
   loaded); nothing for a row without a part file. */
void exchange_list_open_selected(const exchange_file_list *list, int dialog_id);

/* Dialog steps of a list whose dialog runs on the frame's runner with the
   list as its user data. A double click on a row shows its part file. */
int exchange_list_open_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);
/* The list's two buttons: the first removes the selected rows, the second
   shows the first selected row's part file. */
int exchange_list_buttons_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data);

/* Lets the user choose a folder for the dialog's text item, starting in the
   folder it shows (D:\ when it is empty); the chosen folder, ending in a
   backslash, replaces the text. Nothing changes when no folder was chosen.
   Failures are reported under source. */
void exchange_browse_folder(const char *source, int dialog_id, const char *item);

#ifdef __cplusplus
}
#endif

#endif
