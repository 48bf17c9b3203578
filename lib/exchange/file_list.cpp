// The file list of the batch conversion and the release transfer.
#define UF_CALL_SOURCE list->source

#include "file_list.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

int exchange_list_count(const exchange_file_list *list) {
  int n = 0;
  for (const exchange_file_entry *e = list->first; e; e = e->next) ++n;
  return n;
}

exchange_file_entry *exchange_list_at(const exchange_file_list *list, int row) {
  exchange_file_entry *e = list->first;
  while (e && row-- > 0) e = e->next;
  return e;
}

void exchange_list_free(exchange_file_list *list) {
  while (list->first) {
    exchange_file_entry *next = list->first->next;
    free(list->first);
    list->first = next;
  }
}

/* Folder and name of a picked path into the entry; 0 when they do not fit. */
static int split_path(const char *path, exchange_file_entry *e) {
  const char *slash = strrchr(path, '\\');
  if (!slash) return 0;
  const char *dot = strrchr(slash + 1, '.');
  if (!dot) return 0;
  size_t folder_len = (size_t)(slash - path), name_len = (size_t)(dot - slash - 1);
  if (folder_len >= sizeof e->folder || name_len >= sizeof e->name || strlen(path) >= sizeof e->source_path) return 0;
  memcpy(e->folder, path, folder_len);
  memcpy(e->name, slash + 1, name_len);
  return 1;
}

static int already_listed(const exchange_file_list *list, const exchange_file_entry *e) {
  for (const exchange_file_entry *p = list->first; p; p = p->next)
    if (strcmp(p->folder, e->folder) == 0 && strcmp(p->name, e->name) == 0) return 1;
  return 0;
}

static void append(exchange_file_list *list, exchange_file_entry *entry) {
  exchange_file_entry **end = &list->first;
  while (*end) end = &(*end)->next;
  *end = entry;
}

int exchange_list_pick(exchange_file_list *list, int kind, const char *filter,
                       void (*refused)(const char *path, int listed_already)) {
  static char chosen[MULTI_DOCUMENT_SLOTS][MULTI_DOCUMENT_PATH_BUFSIZE];
  int count = 0;
  if (!multi_document_chooser(&count, chosen, filter)) return 0;
  for (int i = 0; i < count; ++i) {
    exchange_file_entry *e = (exchange_file_entry *)calloc(1, sizeof *e);
    if (!e) {
      MY_show_message("内存不够，无法分配!");
      break;
    }
    e->kind = kind;
    int listed = 0;
    if (!split_path(chosen[i], e) || (listed = already_listed(list, e))) {
      refused(chosen[i], listed);
      free(e);
      continue;
    }
    if (kind == list->part_kind) snprintf(e->ug_part_path, sizeof e->ug_part_path, "%s", chosen[i]);
    snprintf(e->source_path, sizeof e->source_path, "%s", chosen[i]);
    append(list, e);
  }
  return 1;
}

void exchange_list_show(const exchange_file_list *list, int dialog_id) {
  int n = exchange_list_count(list);
  char (*rows)[800] = (char (*)[800])calloc((size_t)(n > 0 ? n : 1), sizeof *rows);
  const char **texts = (const char **)calloc((size_t)(n > 0 ? n : 1), sizeof(char *));
  if (rows && texts) {
    int i = 0;
    for (const exchange_file_entry *e = list->first; e; e = e->next, ++i) {
      size_t len = strlen(e->folder);
      snprintf(rows[i], sizeof rows[i], "%s  %s  %s%s", e->name, list->labels[e->kind], e->folder,
               (len > 0 && e->folder[len - 1] == '\\') ? "" : "\\");
      texts[i] = rows[i];
    }
    MY_dlg_set_entries(list->source, dialog_id, list->list_item, texts, n);
  }
  free(rows);
  free(texts);
}

int exchange_list_selected_rows(const exchange_file_list *list, int dialog_id, int **rows) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = list->list_item;
  data.item_attr = UF_STYLER_LIST_INDICES;
  *rows = NULL;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return 0;
  int count = 0;
  if (data.count > 0 && data.value.integers && (*rows = (int *)malloc((size_t)data.count * sizeof(int)))) {
    memcpy(*rows, data.value.integers, (size_t)data.count * sizeof(int));
    count = data.count;
  }
  UF_STYLER_free_value(&data);
  return count;
}

void exchange_list_remove_selected(exchange_file_list *list, int dialog_id) {
  int *rows = NULL;
  int count = exchange_list_selected_rows(list, dialog_id, &rows);
  // Highest row first, so that the rows still to go keep their numbers.
  for (int i = count - 1; i >= 0; --i) {
    int highest = i;
    for (int j = 0; j < i; ++j)
      if (rows[j] > rows[highest]) highest = j;
    int row = rows[highest];
    rows[highest] = rows[i];
    exchange_file_entry **link = &list->first;
    for (int k = 0; *link && k < row; ++k) link = &(*link)->next;
    if (*link) {
      exchange_file_entry *gone = *link;
      *link = gone->next;
      free(gone);
    }
  }
  free(rows);
  UF_CALL(UF_DISP_refresh());
  exchange_list_show(list, dialog_id);
}

void exchange_list_open_selected(const exchange_file_list *list, int dialog_id) {
  int *rows = NULL;
  int count = exchange_list_selected_rows(list, dialog_id, &rows);
  const exchange_file_entry *e = count > 0 ? exchange_list_at(list, rows[0]) : NULL;
  free(rows);
  if (!e || e->ug_part_path[0] == '\0') return;
  int loaded = UF_PART_is_loaded(e->ug_part_path);
  if (loaded == 1 || loaded == 2) {
    tag_t part = UF_PART_ask_part_tag(e->ug_part_path);
    UF_CALL(UF_PART_set_display_part(part));
    UF_CALL(UF_ASSEM_set_work_part(part));
    return;
  }
  tag_t part = NULL_TAG;
  UF_PART_load_status_t status;
  memset(&status, 0, sizeof status);
  UF_CALL(UF_PART_open(e->ug_part_path, &part, &status));
  UF_PART_free_load_status(&status);
}

int exchange_list_open_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)data;
  exchange_list_open_selected((const exchange_file_list *)dialog->user, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

int exchange_list_buttons_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  exchange_file_list *list = (exchange_file_list *)dialog->user;
  if (data->value.integer == 0) exchange_list_remove_selected(list, dialog_id);
  else if (data->value.integer == 1) exchange_list_open_selected(list, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

#undef UF_CALL_SOURCE
#define UF_CALL_SOURCE source

void exchange_browse_folder(const char *source, int dialog_id, const char *item) {
  char folder[500], def[MAX_FSPEC_SIZE + 1], chosen[MAX_FSPEC_SIZE + 1] = "";
  MY_dlg_ask_text(source, dialog_id, item, folder, sizeof folder);
  size_t len = strlen(folder);
  if (len == 0) snprintf(def, sizeof def, "D:\\a");
  else snprintf(def, sizeof def, "%.250s%sa", folder, folder[len - 1] == '\\' ? "" : "\\");
  int response = 0;
  if (UF_CALL(UF_UI_create_filebox("请选择导出目录。", "目录选择", "", def, chosen, &response)) != 0 ||
      response != UF_UI_DIALOG_OK)
    return;
  // The box gives a file in the folder; a name without a folder is none.
  char *slash = strrchr(chosen, '\\');
  if (!slash) return;
  slash[1] = '\0';
  MY_dlg_set_text(source, dialog_id, item, chosen);
}
