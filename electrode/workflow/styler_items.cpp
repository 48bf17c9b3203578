/* Reading and setting single dialog items: the dialogs of the workflow ask
   and set one value at a time, and a failure is reported and read as 0. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "uf_styler.h"
#include "workflow_module.h"
#include "call_report.h"

// Builds the request that the getters and setters below hand to the Styler: the item and the
// attribute to act on, with the remaining members zeroed. The item name is kept as a pointer, not
// copied, so it must stay valid until the call using the record returns.
static UF_STYLER_item_value_type_t item_request(const char *item, int attr) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = item;
  data.item_attr = attr;
  return data;
}

// A result of 0 may be the item's real value or a failed read. The returned type is not checked,
// so the item must hold an integer.
int wf_ask_int(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return 0;
  int value = data.value.integer;
  UF_STYLER_free_value(&data);
  return value;
}

double wf_ask_real(int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return 0.0;
  // Taken out before the record's contents are released.
  double value = data.value.real;
  UF_STYLER_free_value(&data);
  return value;
}

void wf_set_int(int dialog_id, const char *item, int value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  // The indicator tells the Styler which member of the value union to read, so the two must match.
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = value;
  UF_CALL(UF_STYLER_set_value(dialog_id, &data));
}

void wf_set_real(int dialog_id, const char *item, double value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_REAL_VALUE;
  data.value.real = value;
  UF_CALL(UF_STYLER_set_value(dialog_id, &data));
}

void wf_set_string(int dialog_id, const char *item, const char *text) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_STRING_VALUE;
  // The cast is needed because the union member is a non-const pointer.
  data.value.string = (char *)text;
  UF_CALL(UF_STYLER_set_value(dialog_id, &data));
}

void wf_set_label(int dialog_id, const char *item, const char *label) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_LABEL);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = (char *)label;
  UF_CALL(UF_STYLER_set_value(dialog_id, &data));
}

void wf_set_sensitive(int dialog_id, const char *item, int on) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SENSITIVITY);
  data.indicator = UF_STYLER_INTEGER_VALUE;
  // Any nonzero on becomes 1, so -1 or 2 also enables the item.
  data.value.integer = on ? 1 : 0;
  UF_CALL(UF_STYLER_set_value(dialog_id, &data));
}
