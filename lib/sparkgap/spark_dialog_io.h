/* Reading and setting the items of a UIStyler dialog by id, through the
   frame's item routines: failures of the host are reported under this
   module's source name at the line of the call (with the item and the
   value) and leave the value 0 (or the text empty); a value an item
   refuses is said and the item keeps its own (frame/my_func.h). */
#ifndef SPARK_DIALOG_IO_H
#define SPARK_DIALOG_IO_H

#include <stddef.h>

/* The macros below call the frame's item routines: a source that uses them
   includes my_func.h (after its own UF_CALL_SOURCE). */

#define SPARK_DIALOG_SOURCE "call\\spark_gap_count_editor"

/* The item's integer (real) value; 0 when the host refuses. */
#define dlg_ask_int(dialog_id, item) MY_dlg_ask_int_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item))
#define dlg_ask_real(dialog_id, item) MY_dlg_ask_real_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item))
/* The text cut to size - 1 bytes. */
#define dlg_ask_text(dialog_id, item, text, size) \
  MY_dlg_ask_text_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (text), (size))
/* The entry of an option menu at its chosen index ("" for index 0 or an
   index outside the entries), cut to size - 1 bytes. */
int dlg_ask_option_text_at(int line, int dialog_id, const char *item, char *text, size_t size);
#define dlg_ask_option_text(dialog_id, item, text, size) \
  dlg_ask_option_text_at(__LINE__, (dialog_id), (item), (text), (size))

/* Sets the item's value (its sensitivity, for the whole item). */
#define dlg_set_int(dialog_id, item, value) MY_dlg_set_int_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (value))
#define dlg_set_real(dialog_id, item, value) \
  MY_dlg_set_real_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (value))
#define dlg_set_text(dialog_id, item, text) MY_dlg_set_text_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (text))
#define dlg_set_sensitive(dialog_id, item, sensitive) \
  MY_dlg_set_sensitive_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (sensitive))
/* Replaces the entries of an option menu. */
#define dlg_set_entries(dialog_id, item, entries, count) \
  MY_dlg_set_entries_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (entries), (count))
/* Number of entries of an option menu. */
#define dlg_entry_count(dialog_id, item) MY_dlg_entry_count_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item))
/* The entry at index ("" outside), cut to size - 1 bytes. */
#define dlg_entry_text(dialog_id, item, index, text, size) \
  MY_dlg_entry_text_at(SPARK_DIALOG_SOURCE, __LINE__, (dialog_id), (item), (index), (text), (size))

#endif
