/* The side and top engraving dialogs: REAL_0 (largest text height),
   TOGGLE_1 (append the counts), TOGGLE_2 (append the gaps). The settings are
   stored by OK only, so Cancel keeps what was stored before. */
#include <stdio.h>
#include <string.h>

#include "engrave_module.h"
#include "my_func.h"
#include "sinker_crown_engrave_dlg_items.h"
#include "sinker_flank_engrave_dlg_items.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define ENGRAVE_STATE_WRITE_FAILED "写默认值错误!"

static int kind_of_dialog(void *client_data) { return client_data ? *(const int *)client_data : ENGRAVE_SIDE; }

/* The settings of the open dialog and their table (spark_state.cpp). */
static engrave_settings s_settings;
static MY_dlg_record s_record;

/* Constructor: the stored settings into the dialog. */
static int engrave_init_cb(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t) {
  UF_initialize();
  int kind = kind_of_dialog(client_data);
  engrave_settings_record(&s_settings, &s_record);
  s_record.source = kind == ENGRAVE_TOP ? "sinker_crown_engrave_call\\sinker_crown_engrave_call"
                                        : "sinker_flank_engrave_call\\sinker_flank_engrave_call";
  engrave_settings_read_file(engrave_state_path(kind), &s_settings);
  MY_dlg_record_to_dialog(dialog_id, &s_record);
  UF_terminate();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK: a height above 0 is stored and engraved with, then the dialog closes. */
static int engrave_ok_cb(int dialog_id, void *client_data, UF_STYLER_item_value_type_p_t) {
  UF_initialize();
  int kind = kind_of_dialog(client_data);
  if (!MY_dlg_record_from_dialog(dialog_id, &s_record)) {
    UF_terminate();
    return UF_UI_CB_EXIT_DIALOG;
  }
  if (s_settings.max_work_height <= 0.0) {
    MY_show_message("最大字体必需大于0!");
    UF_terminate();
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  MY_dlg_record_write_file(engrave_state_path(kind), &s_record, ENGRAVE_STATE_WRITE_FAILED);
  engrave_settings run = s_settings;
  engrave_run(kind, &run);
  UF_terminate();
  return UF_UI_CB_EXIT_DIALOG;
}

static int noop_dlg_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int engrave_cancel_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

/* item, reason, routine */
static UF_STYLER_callback_info_t engrave_callbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, engrave_init_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, noop_dlg_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, engrave_ok_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, engrave_cancel_cb},
    {NULL, 0, NULL},
};

int engrave_open_dialog(int kind) {
  static int kinds[2] = {ENGRAVE_SIDE, ENGRAVE_TOP};
  const char *name = kind == ENGRAVE_TOP ? "sinker_crown_engrave_dlg.dlg" : "sinker_flank_engrave_dlg.dlg";
  int response = 0;
  int rc = UF_STYLER_create_dialog(name, engrave_callbacks, 4, &kinds[kind == ENGRAVE_TOP ? 1 : 0], &response);
  if (rc != 0) {
    char message[133] = "";
    UF_get_fail_message(rc, message);
    UF_UI_set_status(message);
    printf("%s\n", message);
    return 0;
  }
  return response;
}
