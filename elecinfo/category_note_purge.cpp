/* Layer categories named after solids: a dialog lists the part's layer
   categories (all but "ALL") and deletes the chosen ones or all listed,
   adds or extends the categories of picked solids, or lists only the
   categories of picked solids.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes no file; its texts are fixed. */
#define UF_CALL_SOURCE "category_note_purge"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "category_note_purge_dlg_items.h"
#include "dialog_runner.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define LIST_ITEM CATEGORY_NOTE_PURGE_MULTI_LIST_0

/* The rows the list shows now. */
static struct {
  char names[ELECINFO_MAX_CATEGORIES][ELECINFO_CATEGORY_NAME_BUFSIZE];
  int count;
} g_list;

static int compare_names(const void *a, const void *b) { return strcmp((const char *)a, (const char *)b); }

/* Shows the rows of g_list in the dialog. */
static void show_rows(int dialog_id) {
  const char *rows[ELECINFO_MAX_CATEGORIES];
  for (int i = 0; i < g_list.count; ++i) rows[i] = g_list.names[i];
  MY_dlg_set_entries(SOURCE, dialog_id, LIST_ITEM, rows, g_list.count);
}

/* Every layer category of the display part but "ALL", in byte order. */
static void fill_category_list(int dialog_id) {
  g_list.count = 0;
  tag_t part = UF_PART_ask_display_part();
  tag_t category = NULL_TAG;
  while ((category = UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, category)) != NULL_TAG &&
         g_list.count < ELECINFO_MAX_CATEGORIES) {
    UF_LAYER_category_info_t info;
    if (UF_CALL(UF_LAYER_ask_category_info(category, &info)) != 0) continue;
    if (strcmp(info.name, "ALL") == 0) continue;
    snprintf(g_list.names[g_list.count++], ELECINFO_CATEGORY_NAME_BUFSIZE, "%s", info.name);
  }
  qsort(g_list.names, (size_t)g_list.count, ELECINFO_CATEGORY_NAME_BUFSIZE, compare_names);
  show_rows(dialog_id);
}

/* Deletes the category of that name when there is one. */
static void delete_category_named(const char *name) {
  tag_t category = NULL_TAG;
  if (UF_CALL(UF_LAYER_ask_category_tag(name, &category)) != 0 || category == NULL_TAG) return;
  UF_CALL(UF_OBJ_delete_object(category));
}

static void delete_selected(int dialog_id) {
  UF_STYLER_item_value_type_t data;
  memset(&data, 0, sizeof data);
  data.item_id = LIST_ITEM;
  data.item_attr = UF_STYLER_VALUE;
  if (UF_CALL(UF_STYLER_ask_value(dialog_id, &data)) != 0) return;
  for (int i = 0; i < data.count; ++i) delete_category_named(data.value.strings[i]);
  UF_STYLER_free_value(&data);
}

static void delete_listed(void) {
  for (int i = 0; i < g_list.count; ++i) delete_category_named(g_list.names[i]);
}

/* The named picked solids' categories gain their layers. */
static void add_categories_for_solids(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择要加图层备注的实体")) return;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (ask_object_name(solids[i], name) > 0) set_elec_layer_category(SOURCE, name, object_layer(SOURCE, solids[i]));
  }
  if (solids != NULL) UF_free(solids);
}

/* The list shows the categories of the picked solids, in pick order. */
static void list_categories_of_solids(int dialog_id) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择实体")) return;
  if (count > 0) {
    g_list.count = 0;
    for (int i = 0; i < count && g_list.count < ELECINFO_MAX_CATEGORIES; ++i) {
      char name[UF_OBJ_NAME_BUFSIZE];
      tag_t category = NULL_TAG;
      if (ask_object_name(solids[i], name) <= 0) continue;
      if (UF_CALL(UF_LAYER_ask_category_tag(name, &category)) != 0 || category == NULL_TAG) continue;
      snprintf(g_list.names[g_list.count++], ELECINFO_CATEGORY_NAME_BUFSIZE, "%s", name);
    }
    show_rows(dialog_id);
  }
  if (solids != NULL) UF_free(solids);
}

/* ---- dialog steps ---- */

static int fill_list_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  fill_category_list(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int category_buttons_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  switch (data->value.integer) {
    case 0:
      delete_selected(dialog_id);
      fill_category_list(dialog_id);
      break;
    case 1:
      delete_listed();
      fill_category_list(dialog_id);
      break;
    case 2:
      add_categories_for_solids();
      fill_category_list(dialog_id);
      break;
    case 3:
      list_categories_of_solids(dialog_id);
      break;
    default:
      break;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CATEGORY_NOTE_PURGE_BLO_3, UF_STYLER_ACTIVATE_CB, category_buttons_step},
};

/* The buttons do the work; OK leaves the dialog open, Back closes it. */
static void run_category_dialog(void) {
  MY_dialog dialog;
  elecinfo_dialog_init(&dialog, SOURCE, CATEGORY_NOTE_PURGE_DIALOG);
  dialog.open = fill_list_step;
  dialog.ok = elecinfo_stay_step;
  dialog.back = elecinfo_close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_NO_APPLY;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  MY_check_apple_ug_ve();
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message("没有显示部件, 请先打开部件!");
  } else if (restrict_nx_versio()) {
    run_category_dialog();
  }
  UF_CALL(UF_terminate());
}
