/* A dialog-state record mapped to its dialog through one table, so that the
   constructor, the steps and the destructor share one mapping. */
#ifndef KX_RECORD_FIELDS_H
#define KX_RECORD_FIELDS_H

#include <stddef.h>

#include "uf_defs.h"

KX_BEGIN_C

typedef enum { FIELD_INT = 1, FIELD_REAL = 2, FIELD_TEXT = 3 } record_field_kind;

/* One row: the dialog item, its kind, and the field's place in the record
   (a text field's size counts its terminator). */
typedef struct record_field {
  const char *item;
  record_field_kind kind;
  size_t offset;
  size_t size;
} record_field;

#define RECORD_FIELD(item, kind, type, member) {item, kind, offsetof(type, member), sizeof(((type *)0)->member)}

/* Sets every item of the table from the record. */
void load_record_fields(const char *source, int dialog_id, const record_field *fields, int count,
                        const void *record);
/* Reads every item of the table into the record; texts are cut to their
   field and always terminated. */
void read_record_fields(const char *source, int dialog_id, const record_field *fields, int count, void *record);
/* 1 when every text field of the record ends within its size. */
int record_texts_terminated(const record_field *fields, int count, const void *record);

KX_END_C

#endif
