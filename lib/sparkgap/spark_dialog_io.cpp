/* Dialog item access of the spark-gap dialog: the frame's item routines,
   reporting under this module's source name (the macros of the header). */
#include "spark_dialog_io.h"

#include "my_func.h"

int dlg_ask_option_text_at(int line, int dialog_id, const char *item, char *text, size_t size) {
  int index = MY_dlg_ask_int_at(SPARK_DIALOG_SOURCE, line, dialog_id, item);
  if (size) text[0] = '\0';
  if (index > 0) MY_dlg_entry_text_at(SPARK_DIALOG_SOURCE, line, dialog_id, item, index, text, size);
  return index;
}
