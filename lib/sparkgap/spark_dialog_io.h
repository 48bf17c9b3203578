/* Reading and setting the items of a UIStyler dialog by id. Failures of the
   host are reported through the call-error report under the caller's source
   name and leave the value 0 (or the text empty). */
#ifndef SPARK_DIALOG_IO_H
#define SPARK_DIALOG_IO_H

#include <stddef.h>

/* The item's integer (real) value; 0 when the host refuses. */
int dlg_ask_int(int dialog_id, const char *item);
double dlg_ask_real(int dialog_id, const char *item);
/* The text cut to size - 1 bytes. */
void dlg_ask_text(int dialog_id, const char *item, char *text, size_t size);
/* The entry of an option menu at its chosen index ("" for index 0 or an
   index outside the entries), cut to size - 1 bytes. */
int dlg_ask_option_text(int dialog_id, const char *item, char *text, size_t size);

/* Sets the item's value (its sensitivity, for the whole item). */
void dlg_set_int(int dialog_id, const char *item, int value);
void dlg_set_real(int dialog_id, const char *item, double value);
void dlg_set_text(int dialog_id, const char *item, const char *text);
void dlg_set_sensitive(int dialog_id, const char *item, int sensitive);
/* Replaces the entries of an option menu. */
void dlg_set_entries(int dialog_id, const char *item, const char *const *entries, int count);
/* Number of entries of an option menu. */
int dlg_entry_count(int dialog_id, const char *item);
/* The entry at index ("" outside), cut to size - 1 bytes. */
void dlg_entry_text(int dialog_id, const char *item, int index, char *text, size_t size);

#endif
