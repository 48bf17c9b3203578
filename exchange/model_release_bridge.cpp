/* Moves parts between releases: in the newer release each listed part file
   is written into a .tra transfer file with its bodies beside it; in the
   older release each listed .tra file is read into a new part, which is
   saved. The part shown when a run starts is shown again at its end; the
   parts a run opened are closed without saving. An older .tra file is
   replaced only once the new one is whole.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes: D:\kx_conf\temp\model_release_bridge.dat (written
   when the dialog closes); .tra and body files; the new part files. */
#define UF_CALL_SOURCE "model_release_bridge"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "file_list.h"
#include "model_release_bridge_dlg_items.h"
#include "multi_document_chooser.h"
#include "my_func.h"
#include "transfer_file.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define LIST_ITEM MODEL_RELEASE_BRIDGE_MULTI_LIST_12
#define BANNER "( Kelto software, kelto@kelto.cn )"

/* ---- the dialog-state record, 544 bytes as stored ---- */

typedef struct release_transfer_state {
  int export_solid_data;           /* TOGGLE_0 */
  int export_line_data;            /* TOGGLE_1 */
  int export_arc_data;             /* TOGGLE_2 */
  int export_sheet_data;           /* TOGGLE_3 */
  int export_point_data;           /* TOGGLE_6 */
  int retain_obj_attr_data;        /* TOGGLE_4 */
  int obj_retain_layer_data;       /* TOGGLE_5 */
  int retain_layer_category_data;  /* TOGGLE_7 */
  int import_del_temp_file_data;   /* TOGGLE_8 */
  int import_to_current_part_data; /* TOGGLE_9 */
  int export_dir_follow_part_data; /* TOGGLE_11 */
  char export_dir_data[500];       /* WIDE_S_9 */
} release_transfer_state;
static_assert(sizeof(release_transfer_state) == 544, "the stored record is 544 bytes");
static_assert(offsetof(release_transfer_state, export_dir_data) == 44, "offset of WIDE_S_9");

/* item | record, member | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_0, release_transfer_state, export_solid_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_1, release_transfer_state, export_line_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_2, release_transfer_state, export_arc_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_3, release_transfer_state, export_sheet_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_6, release_transfer_state, export_point_data, 0, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_4, release_transfer_state, retain_obj_attr_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_5, release_transfer_state, obj_retain_layer_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_7, release_transfer_state, retain_layer_category_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_8, release_transfer_state, import_del_temp_file_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_9, release_transfer_state, import_to_current_part_data, 1, 0),
    MY_TOGGLE_FIELD(MODEL_RELEASE_BRIDGE_TOGGLE_11, release_transfer_state, export_dir_follow_part_data, 1, 0),
    MY_TEXT_FIELD(MODEL_RELEASE_BRIDGE_WIDE_S_9, release_transfer_state, export_dir_data, 0),
};
static release_transfer_state s_state;
static MY_dlg_record s_record = {SOURCE, kFields, 12, &s_state, sizeof s_state, 0};

static void default_state(release_transfer_state *s) {
  memset(s, 0, sizeof *s);
  s->export_solid_data = s->export_line_data = s->export_arc_data = s->export_sheet_data = 1;
  s->retain_obj_attr_data = s->obj_retain_layer_data = s->retain_layer_category_data = 1;
  s->import_del_temp_file_data = s->import_to_current_part_data = s->export_dir_follow_part_data = 1;
  strcpy(s->export_dir_data, "D:\\");
}

/* ---- the file list (rows and entries in the same order) ---- */

enum { KIND_PART = 0, KIND_TRANSFER = 1 };

static const char *const kKindLabels[] = {"(prt)", "(tra)"};
/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct release_run {
  exchange_file_list list;
} release_run;

static release_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
  s_run.list = {SOURCE, LIST_ITEM, kKindLabels, KIND_PART, NULL};
}

static void refuse_file(const char *path, int listed_already) {
  char message[MULTI_DOCUMENT_PATH_BUFSIZE + 100];
  if (listed_already)
    snprintf(message, sizeof message, "文件名为 %.499s 的文件已存在列表中, 不需要再加。", path);
  else
    snprintf(message, sizeof message, "选择的 %.499s 错误!", path);
  MY_show_message(message);
}

static void add_files(int dialog_id, int kind) {
  const char *filter = kind == KIND_PART ? "UG Part Files (*.prt)|*.prt|All Files (*.*)|*.*||"
                                         : "UG Part Files (*.prt)|*.tra|All Files (*.*)|*.*||";
  if (exchange_list_pick(&s_run.list, kind, filter, refuse_file)) exchange_list_show(&s_run.list, dialog_id);
}

/* ---- the runs ---- */

/* The folder an entry's output goes to, with its closing backslash. */
static void output_folder(const exchange_file_entry *e, const release_transfer_state *s, char out[520]) {
  if (s->export_dir_follow_part_data) {
    snprintf(out, 520, "%s\\", e->folder);
    return;
  }
  char dir[500];
  snprintf(dir, sizeof dir, "%s", s->export_dir_data);
  size_t len = strlen(dir);
  if (len > 0 && dir[len - 1] == '\\') dir[len - 1] = '\0';
  snprintf(out, 520, "%s\\", dir);
}

static int read_options(int dialog_id) {
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) return 0;
  MY_dlg_record_check(&s_record);
  return 1;
}

static void select_row(int dialog_id, int row) {
  MY_dlg_set_int(SOURCE, dialog_id, LIST_ITEM, -1);
  MY_dlg_set_int(SOURCE, dialog_id, LIST_ITEM, row);
}

/* Shows the part and makes it the work part; closes the part shown before
   it unless that is the part shown at the start (nothing of it is saved:
   a run only reads the parts it opens, or saves them itself). */
static void show_in_turn(tag_t part, tag_t start) {
  tag_t before = UF_PART_ask_display_part();
  UF_CALL(UF_PART_set_display_part(part));
  UF_CALL(UF_ASSEM_set_work_part(part));
  if (before != NULL_TAG && before != part && before != start) UF_CALL(UF_PART_close(before, 0, 1));
  UF_CALL(UF_DISP_refresh());
}

static void restore_start(tag_t start) {
  tag_t shown = UF_PART_ask_display_part();
  if (start == NULL_TAG || shown == start) return;
  if (UF_CALL(UF_PART_set_display_part(start)) != 0) return;
  UF_CALL(UF_ASSEM_set_work_part(start));
  UF_CALL(UF_PART_close(shown, 0, 1));
}

static void run_release_export(int dialog_id) {
  if (!s_run.list.first) {
    MY_show_message("图档列表中没有图档, 请选择图档!");
    return;
  }
  if (!read_options(dialog_id)) return;
  release_transfer_state s = s_state;
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next) {
    if (e->kind != KIND_PART) continue;
    char folder[520], target[800], question[900];
    output_folder(e, &s, folder);
    snprintf(target, sizeof target, "%s%s.tra", folder, e->name);
    if (!MY_file_exists(target)) continue;
    snprintf(question, sizeof question, "%s 文件已存在, 是否覆盖?", target);
    if (!MY_ask_yes_back_no(question)) return;
  }
  transfer_options o = {s.export_solid_data, s.export_sheet_data, s.export_line_data, s.export_arc_data,
                        s.export_point_data};
  tag_t start = UF_PART_ask_display_part();
  int row = 0, failed = 0;
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next, ++row) {
    if (e->kind == KIND_PART) {
      tag_t part = NULL_TAG;
      int loaded = UF_PART_is_loaded(e->ug_part_path);
      if (loaded == 1 || loaded == 2) {
        part = UF_PART_ask_part_tag(e->ug_part_path);
      } else {
        UF_PART_load_status_t status;
        memset(&status, 0, sizeof status);
        if (UF_CALL(UF_PART_open(e->ug_part_path, &part, &status)) != 0) part = NULL_TAG;
        UF_PART_free_load_status(&status);
      }
      if (part != NULL_TAG) {
        show_in_turn(part, start);
        char folder[520], target[800];
        output_folder(e, &s, folder);
        snprintf(target, sizeof target, "%s%s.tra", folder, e->name);
        if (!write_transfer_file(target, &o)) ++failed;
      } else {
        ++failed;
      }
    }
    select_row(dialog_id, row);
  }
  restore_start(start);
  /* after a refusal or failure (each said) the run is not "done" */
  if (failed == 0) MY_show_message("完 成!");
}

/* The release as the new parts' names carry it: 1- and 2-digit releases as
   they are, 100 added to longer ones. */
static void release_text(char out[32]) {
  double release = 0;
  MY_ask_nx_release_int(&release);
  int r = (int)release;
  char t[32];
  snprintf(t, sizeof t, "%d", r);
  if ((r < 10 && strlen(t) > 1) || (r >= 10 && strlen(t) > 2)) r += r < 10 ? 10 : 100;
  snprintf(out, 32, "%d", r);
}

/* A free part name for the entry: NAME.prt, else NAME_ugR.prt, then
   NAME_ugR_1.prt and on. */
static int new_part_name(const char *folder, const char *name, char out[800]) {
  snprintf(out, 800, "%s%s.prt", folder, name);
  if (!MY_file_exists(out) && !UF_PART_is_loaded(out)) return 1;
  char release[32];
  release_text(release);
  snprintf(out, 800, "%.519s%.200s_ug%.20s.prt", folder, name, release);
  for (int n = 1; n < 100000 && (MY_file_exists(out) || UF_PART_is_loaded(out)); ++n)
    snprintf(out, 800, "%.519s%.200s_ug%.20s_%d.prt", folder, name, release, n);
  return !MY_file_exists(out);
}

/* Reads the transfer file into the new part shown and saves it; the files
   are deleted (when asked) only once the part is saved, so that a failed
   save leaves the transfer to be read again. A file refused or not read
   whole leaves its new part unsaved; the next entry closes it. 1 when the
   part is saved and the files are dealt with. */
static int import_transfer(const char *tra, const char *part_name, int delete_files) {
  if (!read_transfer_file(tra)) return 0;
  if (UF_CALL(UF_PART_save()) != 0) {
    char message[1800];
    snprintf(message, sizeof message, "%.800s 没有保存, “%.800s”及其实体文件都保留.", part_name, tra);
    MY_show_message(message);
    return 0;
  }
  return !delete_files || remove_transfer_files(tra);
}

static void run_release_import(int dialog_id) {
  if (!s_run.list.first) {
    MY_show_message("图档列表中没有图档, 请选择图档!");
    return;
  }
  if (!read_options(dialog_id)) return;
  release_transfer_state s = s_state;
  tag_t start = UF_PART_ask_display_part();
  int row = 0, failed = 0;
  for (exchange_file_entry *e = s_run.list.first; e; e = e->next, ++row) {
    if (e->kind == KIND_TRANSFER) {
      char folder[520], part_name[800], tra[800];
      output_folder(e, &s, folder);
      tag_t part = NULL_TAG;
      if (new_part_name(folder, e->name, part_name) && UF_CALL(UF_PART_new(part_name, 1, &part)) == 0) {
        show_in_turn(part, start);
        snprintf(tra, sizeof tra, "%s\\%s.tra", e->folder, e->name);
        if (!import_transfer(tra, part_name, s.import_del_temp_file_data)) ++failed;
      } else {
        ++failed;
      }
    }
    select_row(dialog_id, row);
  }
  restore_start(start);
  /* after a refusal or failure (each said) the run is not "done" */
  if (failed == 0) MY_show_message("完 成!");
}

/* ---- dialog steps ---- */

static void folder_rule(int dialog_id) {
  int follow = MY_dlg_ask_int(SOURCE, dialog_id, MODEL_RELEASE_BRIDGE_TOGGLE_11);
  MY_dlg_set_sensitive(SOURCE, dialog_id, MODEL_RELEASE_BRIDGE_WIDE_S_9, !follow);
  MY_dlg_set_sensitive(SOURCE, dialog_id, MODEL_RELEASE_BRIDGE_ACTION_9, !follow);
}

static void bridge_defaults(MY_dialog *dialog) {
  (void)dialog;
  default_state(&s_state);
}

static int bridge_opened(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  folder_rule(dialog_id);
  UF_STYLER_item_value_type_t cue;
  memset(&cue, 0, sizeof cue);
  cue.item_id = UF_STYLER_DIALOG_INDEX;
  cue.item_attr = UF_STYLER_CUE;
  cue.value.string = (char *)BANNER;
  UF_CALL(UF_STYLER_set_value(dialog_id, &cue));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int bridge_closed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog_id, (void)dialog, (void)data;
  exchange_list_free(&s_run.list);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int stay_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int close_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int folder_rule_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  folder_rule(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int browse_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog, (void)data;
  exchange_browse_folder(SOURCE, dialog_id, MODEL_RELEASE_BRIDGE_WIDE_S_9);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int parts_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  if (data->value.integer == 0) add_files(dialog_id, KIND_PART);
  else if (data->value.integer == 1) run_release_export(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int transfers_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  (void)dialog;
  if (data->value.integer == 0) add_files(dialog_id, KIND_TRANSFER);
  else if (data->value.integer == 1) run_release_import(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {MODEL_RELEASE_BRIDGE_TOGGLE_11, UF_STYLER_VALUE_CHANGED_CB, folder_rule_step},
    {MODEL_RELEASE_BRIDGE_ACTION_9, UF_STYLER_ACTIVATE_CB, browse_step},
    {MODEL_RELEASE_BRIDGE_BLO_8, UF_STYLER_ACTIVATE_CB, parts_step},
    {MODEL_RELEASE_BRIDGE_BLO_9, UF_STYLER_ACTIVATE_CB, transfers_step},
    {MODEL_RELEASE_BRIDGE_MULTI_LIST_12, UF_STYLER_DOUBLE_CLICK_CB, exchange_list_open_step},
    {MODEL_RELEASE_BRIDGE_BLO_14, UF_STYLER_ACTIVATE_CB, exchange_list_buttons_step},
};

/* The dialog: the record remembered in temp\model_release_bridge.dat when
   it closes; OK leaves it open (the buttons run the transfers), Back and
   Cancel close it; no Apply. */
static void run_bridge_dialog(void) {
  char state_file[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("model_release_bridge", 0, state_file);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = SOURCE;
  dialog.dialog_file = MODEL_RELEASE_BRIDGE_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = state_file;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = bridge_defaults;
  dialog.open = bridge_opened;
  dialog.ok = stay_step;
  dialog.back = close_step;
  dialog.cancel = close_step;
  dialog.close = bridge_closed;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.flags = MY_DIALOG_NO_APPLY | MY_DIALOG_DROP_TORN_SAVE;
  dialog.user = &s_run.list;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  if (restrict_nx_versio()) {
    run_reset();
    run_bridge_dialog();
    exchange_list_free(&s_run.list);
  }
  UF_CALL(UF_terminate());
}
