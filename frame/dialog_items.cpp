/* Reading and setting single UIStyler dialog items, shared by the commands'
   dialogs. Each call reports under the source name the caller passes, so the
   listing still names the command whose dialog failed. */
#include <stdio.h>
#include <string.h>

#include "install_root_locator.h"
#include "my_func.h"
#include "uf_styler.h"

static UF_STYLER_item_value_type_t item_request(const char *item, int attr) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = item;
  data.item_attr = attr;
  data.subitem_index = -1; /* the whole item, not one button of a row */
  return data;
}

/* Item calls that failed so far: a caller compares the count with the one
   when its dialog opened and stops before writing what a failed read gave or
   a failed set left on show. */
static int item_failures = 0;

int MY_dlg_item_failures(void) { return item_failures; }

/* One item's value asked of the host; a failure is reported and counted. */
static int ask_item(const char *source, int dialog_id, UF_STYLER_item_value_type_t &data) {
  if (UF_CALL_AS(source, UF_STYLER_ask_value(dialog_id, &data)) == 0) return 1;
  ++item_failures;
  return 0;
}

int MY_dlg_ask_int(const char *source, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, dialog_id, data)) return 0;
  int value = data.value.integer;
  UF_STYLER_free_value(&data);
  return value;
}

double MY_dlg_ask_real(const char *source, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, dialog_id, data)) return 0.0;
  double value = data.value.real;
  UF_STYLER_free_value(&data);
  return value;
}

void MY_dlg_ask_text(const char *source, int dialog_id, const char *item, char *text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, dialog_id, data)) return;
  if (data.value.string) snprintf(text, size, "%s", data.value.string);
  UF_STYLER_free_value(&data);
}

int MY_dlg_entry_count(const char *source, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  if (!ask_item(source, dialog_id, data)) return 0;
  int count = data.count;
  UF_STYLER_free_value(&data);
  return count;
}

void MY_dlg_entry_text(const char *source, int dialog_id, const char *item, int index, char *text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  if (!ask_item(source, dialog_id, data)) return;
  if (index >= 0 && index < data.count && data.value.strings && data.value.strings[index])
    snprintf(text, size, "%s", data.value.strings[index]);
  UF_STYLER_free_value(&data);
}

static void set_item(const char *source, int dialog_id, UF_STYLER_item_value_type_t *data) {
  if (UF_CALL_AS(source, UF_STYLER_set_value(dialog_id, data)) != 0) ++item_failures;
}

void MY_dlg_set_int(const char *source, int dialog_id, const char *item, int value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = value;
  set_item(source, dialog_id, &data);
}

void MY_dlg_set_real(const char *source, int dialog_id, const char *item, double value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_REAL_VALUE;
  data.value.real = value;
  set_item(source, dialog_id, &data);
}

void MY_dlg_set_text(const char *source, int dialog_id, const char *item, const char *text) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = (char *)text;
  set_item(source, dialog_id, &data);
}

void MY_dlg_set_button_icon(const char *source, int dialog_id, const char *item, const char *file) {
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "";
  get_ug_path(install);
  if (install[0] == '\0') return;   /* no folder to find it in */
  char path[INSTALL_ROOT_PATH_BUFSIZE + 64];
  snprintf(path, sizeof path, "%s\\kx\\startup\\%s", install, file);
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_BITMAP);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = path;
  /* Reported, not counted: an icon is no value a dialog's record could lose. */
  UF_CALL_AS(source, UF_STYLER_set_value(dialog_id, &data));
}

void MY_dlg_set_label(const char *source, int dialog_id, const char *item, const char *label) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_LABEL);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = (char *)label;
  set_item(source, dialog_id, &data);
}

void MY_dlg_set_sensitive(const char *source, int dialog_id, const char *item, int sensitive) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SENSITIVITY);
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = sensitive ? 1 : 0;
  set_item(source, dialog_id, &data);
}

void MY_dlg_set_entries(const char *source, int dialog_id, const char *item, const char *const *entries,
                        int count) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  data.indicator = UF_STYLER_STRING_PTR_VALUE;
  data.count = count;
  data.value.strings = (char **)entries;
  set_item(source, dialog_id, &data);
}
