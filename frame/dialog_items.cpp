/* Reading and setting single UIStyler dialog items, shared by the commands'
   dialogs. Each call reports under the source name the caller passes, so the
   listing still names the command whose dialog failed. */
#include <stdio.h>
#include <string.h>

#include "install_root_locator.h"
#include "my_func.h"
#include "uf_errors.h"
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
/* Values items refused (said in the listing window; the items kept their own). */
static int refused_values = 0;

int MY_dlg_item_failures(void) { return item_failures; }
int MY_dlg_refused_values(void) { return refused_values; }

/* The text of an item call for the report: the call, the item and what it
   was given or asked, so that the listing names the item. */
static void call_text(char *out, size_t size, const char *call, const char *item, const char *what) {
  snprintf(out, size, "%s( dialog_id, %s%s%s )", call, item ? item : "(null)", what[0] ? " = " : "", what);
}

/* One item's value asked of the host; a failure is reported at the caller's
   line with the item, and counted. */
static int ask_item(const char *source, int line, int dialog_id, UF_STYLER_item_value_type_t &data) {
  int code = UF_STYLER_ask_value(dialog_id, &data);
  if (code == 0) return 1;
  char call[300];
  call_text(call, sizeof call, "UF_STYLER_ask_value", data.item_id, "");
  report_uf_call_error(source, line, call, code);
  ++item_failures;
  return 0;
}

int MY_dlg_ask_int_at(const char *source, int line, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, line, dialog_id, data)) return 0;
  int value = data.value.integer;
  UF_STYLER_free_value(&data);
  return value;
}

double MY_dlg_ask_real_at(const char *source, int line, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, line, dialog_id, data)) return 0.0;
  double value = data.value.real;
  UF_STYLER_free_value(&data);
  return value;
}

void MY_dlg_ask_text_at(const char *source, int line, int dialog_id, const char *item, char *text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  if (!ask_item(source, line, dialog_id, data)) return;
  if (data.value.string) snprintf(text, size, "%s", data.value.string);
  UF_STYLER_free_value(&data);
}

int MY_dlg_entry_count_at(const char *source, int line, int dialog_id, const char *item) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  if (!ask_item(source, line, dialog_id, data)) return 0;
  int count = data.count;
  UF_STYLER_free_value(&data);
  return count;
}

void MY_dlg_entry_text_at(const char *source, int line, int dialog_id, const char *item, int index, char *text,
                          size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  if (!ask_item(source, line, dialog_id, data)) return;
  if (index >= 0 && index < data.count && data.value.strings && data.value.strings[index])
    snprintf(text, size, "%s", data.value.strings[index]);
  UF_STYLER_free_value(&data);
}

/* The item's own value as a text, for the report of a value it refused. */
static void shown_value(int dialog_id, const UF_STYLER_item_value_type_t *given, char *out, size_t size) {
  UF_STYLER_item_value_type_t now = item_request(given->item_id, UF_STYLER_VALUE);
  out[0] = '\0';
  if (UF_STYLER_ask_value(dialog_id, &now) != 0) return;
  if (now.indicator == UF_STYLER_REAL_VALUE) snprintf(out, size, "%g", now.value.real);
  else if (now.indicator == UF_STYLER_STRING_VALUE) snprintf(out, size, "%s", now.value.string ? now.value.string : "");
  else if (now.indicator == UF_STYLER_INTEGER_VALUE) snprintf(out, size, "%d", now.value.integer);
  UF_STYLER_free_value(&now);
}

/* Sets one attribute of an item. A value the item itself refuses (a colour
   item's 0 or 230, an option index past its entries, a real that is no
   number) is no failure of the dialog: it is said in the listing window with
   the caller's source and line, the item, the value and the value the item
   keeps, and the dialog goes on with that value. Any other failure is
   reported as a failed call at the caller's line and counted. */
static void set_item(const char *source, int line, int dialog_id, UF_STYLER_item_value_type_t *data, const char *what) {
  int code = UF_STYLER_set_value(dialog_id, data);
  if (code == 0) return;
  if (code == UF_err_bad_parameter_number_2 && data->item_attr == UF_STYLER_VALUE) {
    char kept[256], text[700];
    shown_value(dialog_id, data, kept, sizeof kept);
    if (line > 0)
      snprintf(text, sizeof text, "%s, line %d:  %s 不接受数值 %s, 使用它自己的值 %s\n", source, line, data->item_id, what,
               kept);
    else
      snprintf(text, sizeof text, "%s (对话框的记录):  %s 不接受数值 %s, 使用它自己的值 %s\n", source, data->item_id, what,
               kept);
    MY_write_listing_window(text);
    ++refused_values;
    return;
  }
  char call[400];
  call_text(call, sizeof call, "UF_STYLER_set_value", data->item_id, what);
  report_uf_call_error(source, line, call, code);
  ++item_failures;
}

void MY_dlg_set_int_at(const char *source, int line, int dialog_id, const char *item, int value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = value;
  char what[32];
  snprintf(what, sizeof what, "%d", value);
  set_item(source, line, dialog_id, &data, what);
}

void MY_dlg_set_real_at(const char *source, int line, int dialog_id, const char *item, double value) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_REAL_VALUE;
  data.value.real = value;
  char what[40];
  snprintf(what, sizeof what, "%g", value);
  set_item(source, line, dialog_id, &data, what);
}

void MY_dlg_set_text_at(const char *source, int line, int dialog_id, const char *item, const char *text) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_VALUE);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = (char *)text;
  char what[200];
  snprintf(what, sizeof what, "\"%.180s\"", text ? text : "");
  set_item(source, line, dialog_id, &data, what);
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

void MY_dlg_set_label_at(const char *source, int line, int dialog_id, const char *item, const char *label) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_LABEL);
  data.indicator = UF_STYLER_STRING_VALUE;
  data.value.string = (char *)label;
  set_item(source, line, dialog_id, &data, "label");
}

void MY_dlg_set_sensitive_at(const char *source, int line, int dialog_id, const char *item, int sensitive) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SENSITIVITY);
  data.indicator = UF_STYLER_INTEGER_VALUE;
  data.value.integer = sensitive ? 1 : 0;
  set_item(source, line, dialog_id, &data, sensitive ? "sensitive" : "insensitive");
}

void MY_dlg_set_entries_at(const char *source, int line, int dialog_id, const char *item, const char *const *entries,
                           int count) {
  UF_STYLER_item_value_type_t data = item_request(item, UF_STYLER_SUBITEM_VALUES);
  data.indicator = UF_STYLER_STRING_PTR_VALUE;
  data.count = count;
  data.value.strings = (char **)entries;
  char what[40];
  snprintf(what, sizeof what, "%d entries", count);
  set_item(source, line, dialog_id, &data, what);
}

void MY_show_dialog_item_failure(void) {
  MY_show_message("对话框的值没有全部读到或显示 (见信息窗口), 这一步没有执行!");
}
