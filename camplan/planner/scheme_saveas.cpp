/* Save the table as a scheme: the sub-dialog that proposes a free file name
   and scheme name and refuses names other schemes use. */
#define UF_CALL_SOURCE "operation_row_planner_template_saveas_dlg_t"
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "dialog_runner.h"
#include "operation_row_planner_template_saveas_dlg_items.h"
#include "planner_core.h"
#include "uf_ui.h"

#define S(x) OPERATION_ROW_PLANNER_TEMPLATE_SAVEAS_##x
#define SAVEAS_SOURCE "operation_row_planner_template_saveas_dlg_t"

// Paths are compared without regard to case, so two spellings of one file name count as the same
// file.
static const template_def *scheme_with_path(const template_def *list, const char *path)
{
  for (const template_def *d = list; d; d = d->next)
    if (strcasecmp(d->template_file_name, path) == 0) return d;
  return NULL;
}

static const template_def *scheme_with_name(const template_def *list, const char *name)
{
  for (const template_def *d = list; d; d = d->next)
    if (strcasecmp(d->template_name, name) == 0) return d;
  return NULL;
}

// Both outputs need room for PLAN_SCHEME_SAVEAS_TEXT characters. A path ending in mill.txt becomes
// mill_1.txt, or mill_2.txt when a scheme already uses the first.
void propose_scheme_saveas(const template_def *list, const char *path, const char *name, char *out_path,
                           char *out_name)
{
  MY_copy_text(out_path, PLAN_SCHEME_SAVEAS_TEXT, path);
  const char *dot = strrchr(path, '.');
  const char *slash = strrchr(path, '\\');
  // A dot before the last backslash belongs to a folder name. Without an extension, out_path stays
  // the plain copy made above.
  if (dot && (!slash || dot > slash)) {
    for (int n = 1; n < 10000; n++) {
      char t[PLAN_SCHEME_SAVEAS_TEXT * 2];
      // The precision cuts the path just before the dot; the number goes in between and the
      // extension is appended from the dot on.
      snprintf(t, sizeof t, "%.*s_%d%s", (int)(dot - path), path, n, dot);
      MY_copy_text(out_path, PLAN_SCHEME_SAVEAS_TEXT, t);
      // The copy in out_path is tested rather than t, so the text checked is the text proposed,
      // even if the copy was shortened.
      if (!scheme_with_path(list, out_path)) break;
    }
  }
  // The name is numbered on its own, so file and scheme can end up with different numbers.
  for (int n = 1; n < 10000; n++) {
    char t[PLAN_SCHEME_SAVEAS_TEXT * 2];
    snprintf(t, sizeof t, "%s_%d", name, n);
    MY_copy_text(out_name, PLAN_SCHEME_SAVEAS_TEXT, t);
    if (!scheme_with_name(list, out_name)) break;
  }
}

/* The four texts while the sub-dialog runs. */
static char s_texts[4][PLAN_SCHEME_SAVEAS_TEXT];
// The order is file path, scheme name, category, template part. s_texts, the texts read on OK and
// the output array all use these same indices.
static const char *const kItems[4] = {S(STR_0), S(STR_1), S(STR_2), S(STR_3)};

static int saveas_open(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  for (int i = 0; i < 4; i++) MY_dlg_set_text(SAVEAS_SOURCE, dialog_id, kItems[i], s_texts[i]);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK: a file or scheme name another scheme has, or a name a blank would
   split on reading, keeps the dialog open with the message. */
static int saveas_ok(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data)
{
  (void)dialog;
  (void)data;
  // The entries are read into a local array, so s_texts keeps its former values until the checks
  // below have passed.
  char t[4][PLAN_SCHEME_SAVEAS_TEXT];
  for (int i = 0; i < 4; i++) MY_dlg_ask_text(SAVEAS_SOURCE, dialog_id, kItems[i], t[i], sizeof t[i]);
  // Blanks are refused in the name, category and template part, but not in the path. Path and name
  // must be filled in; the other two may be empty.
  if (strchr(t[1], ' ') || strchr(t[2], ' ') || strchr(t[3], ' ') || !t[1][0] || !t[0][0]) {
    MY_show_catalogue_text("write_scheme_template_file_01:", PLAN_CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  template_def *list = NULL;
  if (read_template_def_fil(&list)) {
    char msg[1200];
    // d points into list, so the message is built and shown before the list is freed. The same
    // holds for the name check below.
    const template_def *d = scheme_with_path(list, t[0]);
    if (d) {
      snprintf(msg, sizeof msg, "已经有了 \xA1\xB0%s\xA1\xB1 加工方案的定义文件, 请修改对话框中的加工方案文件名.", t[0]);
      uc1601(msg, 1);
      free_template_def_list(&list);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    d = scheme_with_name(list, t[1]);
    if (d) {
      snprintf(msg, sizeof msg, "在 \xA1\xB0%s\xA1\xB1 文件中已经有了 \xA1\xB0%s\xA1\xB1 加工方案类型, 请修改对话框中的加工方案类型.",
               d->template_file_name, t[1]);
      uc1601(msg, 1);
      free_template_def_list(&list);
      return UF_UI_CB_CONTINUE_DIALOG;
    }
    free_template_def_list(&list);
  }
  memcpy(s_texts, t, sizeof s_texts);
  return UF_UI_CB_EXIT_DIALOG;
}

// The four buffers are both input and output and each needs PLAN_SCHEME_SAVEAS_TEXT characters.
// They are written after OK alone; on 0 the caller's texts are unchanged.
int run_template_saveas_dlg(char *path, char *name, char *category, char *template_part)
{
  template_def *list = NULL;
  if (!read_template_def_fil(&list)) return 0;
  propose_scheme_saveas(list, path, name, s_texts[0], s_texts[1]);
  // The proposals are already copied into s_texts, so the list is no longer needed; saveas_ok
  // reads its own.
  free_template_def_list(&list);
  MY_copy_text(s_texts[2], sizeof s_texts[2], category);
  MY_copy_text(s_texts[3], sizeof s_texts[3], template_part);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = SAVEAS_SOURCE;
  dialog.dialog_file = S(DIALOG);
  dialog.open = saveas_open;
  dialog.ok = saveas_ok;
  dialog.save_when = MY_DIALOG_SAVE_BY_COMMAND;
  if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) return 0;
  char *out[4] = {path, name, category, template_part};
  for (int i = 0; i < 4; i++) MY_copy_text(out[i], PLAN_SCHEME_SAVEAS_TEXT, s_texts[i]);
  return 1;
}
