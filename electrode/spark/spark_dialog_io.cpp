/* Dialog item access of the spark-gap dialog. */
#include "spark_dialog_io.h"

#include <stdio.h>
#include <string.h>

#define UF_CALL_SOURCE "call\\spark_gap_count_editor"
#include "my_func.h"
#include "uf_styler.h"

static UF_STYLER_item_value_type_t request(const char *item, int attr) {
  UF_STYLER_item_value_type_t v;
  memset(&v, 0, sizeof v);
  v.item_id = item;
  v.item_attr = attr;
  return v;
}

int dlg_ask_int(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return 0;
  int value = v.value.integer;
  UF_STYLER_free_value(&v);
  return value;
}

double dlg_ask_real(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return 0.0;
  double value = v.value.real;
  UF_STYLER_free_value(&v);
  return value;
}

void dlg_ask_text(int dialog_id, const char *item, char *text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return;
  if (v.value.string) snprintf(text, size, "%s", v.value.string);
  UF_STYLER_free_value(&v);
}

void dlg_entry_text(int dialog_id, const char *item, int index, char *text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_SUBITEM_VALUES);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return;
  if (index >= 0 && index < v.count && v.value.strings && v.value.strings[index])
    snprintf(text, size, "%s", v.value.strings[index]);
  UF_STYLER_free_value(&v);
}

int dlg_entry_count(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_SUBITEM_VALUES);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &v)) != 0) return 0;
  int n = v.count;
  UF_STYLER_free_value(&v);
  return n;
}

int dlg_ask_option_text(int dialog_id, const char *item, char *text, size_t size) {
  int index = dlg_ask_int(dialog_id, item);
  if (size) text[0] = '\0';
  if (index > 0) dlg_entry_text(dialog_id, item, index, text, size);
  return index;
}

void dlg_set_int(int dialog_id, const char *item, int value) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  v.indicator = UF_STYLER_INTEGER_VALUE;
  v.value.integer = value;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

void dlg_set_real(int dialog_id, const char *item, double value) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  v.indicator = UF_STYLER_REAL_VALUE;
  v.value.real = value;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

void dlg_set_text(int dialog_id, const char *item, const char *text) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_VALUE);
  v.indicator = UF_STYLER_STRING_VALUE;
  v.value.string = (char *)text;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

void dlg_set_sensitive(int dialog_id, const char *item, int sensitive) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_SENSITIVITY);
  v.indicator = UF_STYLER_INTEGER_VALUE;
  v.value.integer = sensitive ? 1 : 0;
  v.subitem_index = -1;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}

void dlg_set_entries(int dialog_id, const char *item, const char *const *entries, int count) {
  UF_STYLER_item_value_type_t v = request(item, UF_STYLER_SUBITEM_VALUES);
  v.indicator = UF_STYLER_STRING_PTR_VALUE;
  v.count = count;
  v.value.strings = (char **)entries;
  UF_CALL(UF_STYLER_set_value(dialog_id, &v));
}
