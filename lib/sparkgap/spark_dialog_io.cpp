/* Dialog item access of the spark-gap dialog: the frame's item routines,
   reporting under this module's source name. */
#include "spark_dialog_io.h"

#include "my_func.h"

static const char *const kSource = "call\\spark_gap_count_editor";

int dlg_ask_int(int dialog_id, const char *item) { return MY_dlg_ask_int(kSource, dialog_id, item); }

double dlg_ask_real(int dialog_id, const char *item) { return MY_dlg_ask_real(kSource, dialog_id, item); }

void dlg_ask_text(int dialog_id, const char *item, char *text, size_t size) {
  MY_dlg_ask_text(kSource, dialog_id, item, text, size);
}

void dlg_entry_text(int dialog_id, const char *item, int index, char *text, size_t size) {
  MY_dlg_entry_text(kSource, dialog_id, item, index, text, size);
}

int dlg_entry_count(int dialog_id, const char *item) { return MY_dlg_entry_count(kSource, dialog_id, item); }

int dlg_ask_option_text(int dialog_id, const char *item, char *text, size_t size) {
  int index = dlg_ask_int(dialog_id, item);
  if (size) text[0] = '\0';
  if (index > 0) dlg_entry_text(dialog_id, item, index, text, size);
  return index;
}

void dlg_set_int(int dialog_id, const char *item, int value) { MY_dlg_set_int(kSource, dialog_id, item, value); }

void dlg_set_real(int dialog_id, const char *item, double value) {
  MY_dlg_set_real(kSource, dialog_id, item, value);
}

void dlg_set_text(int dialog_id, const char *item, const char *text) {
  MY_dlg_set_text(kSource, dialog_id, item, text);
}

void dlg_set_sensitive(int dialog_id, const char *item, int sensitive) {
  MY_dlg_set_sensitive(kSource, dialog_id, item, sensitive);
}

void dlg_set_entries(int dialog_id, const char *item, const char *const *entries, int count) {
  MY_dlg_set_entries(kSource, dialog_id, item, entries, count);
}
