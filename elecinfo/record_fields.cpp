/* Dialog-state records loaded into and read from their dialogs by table. */
#include "record_fields.h"

#include <string.h>

#include "my_func.h"

void load_record_fields(const char *source, int dialog_id, const record_field *fields, int count,
                        const void *record) {
  const char *base = static_cast<const char *>(record);
  for (int i = 0; i < count; ++i) {
    const record_field &f = fields[i];
    if (f.kind == FIELD_INT) {
      int value = 0;
      memcpy(&value, base + f.offset, sizeof value);
      MY_dlg_set_int(source, dialog_id, f.item, value);
    } else if (f.kind == FIELD_REAL) {
      double value = 0;
      memcpy(&value, base + f.offset, sizeof value);
      MY_dlg_set_real(source, dialog_id, f.item, value);
    } else {
      MY_dlg_set_text(source, dialog_id, f.item, base + f.offset);
    }
  }
}

void read_record_fields(const char *source, int dialog_id, const record_field *fields, int count, void *record) {
  char *base = static_cast<char *>(record);
  for (int i = 0; i < count; ++i) {
    const record_field &f = fields[i];
    if (f.kind == FIELD_INT) {
      int value = MY_dlg_ask_int(source, dialog_id, f.item);
      memcpy(base + f.offset, &value, sizeof value);
    } else if (f.kind == FIELD_REAL) {
      double value = MY_dlg_ask_real(source, dialog_id, f.item);
      memcpy(base + f.offset, &value, sizeof value);
    } else {
      MY_dlg_ask_text(source, dialog_id, f.item, base + f.offset, f.size);
    }
  }
}

int record_texts_terminated(const record_field *fields, int count, const void *record) {
  const char *base = static_cast<const char *>(record);
  for (int i = 0; i < count; ++i)
    if (fields[i].kind == FIELD_TEXT && !MY_state_text_is_terminated(base + fields[i].offset, fields[i].size))
      return 0;
  return 1;
}
