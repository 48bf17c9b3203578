/* Copies the electrode data kept as attributes on the electrode bodies
   (counts and spark gaps of the rough, finish and middle electrodes,
   material, note, wire-cut, engraving and avoid flags, the body's name)
   into the attribute titles of another electrode scheme, on the displayed
   part or on a list of part files (each opened, converted and saved).
   Nothing of this system's attributes is deleted.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes: D:\kx_conf\temp\foreign_tag_inbound.dat (the scheme,
   shared with the reverse command; written when the dialog closes); the
   listed part files. */
#define UF_CALL_SOURCE "foreign_tag_outbound.c"

#include "foreign_tag_outbound_dlg_items.h"
#include "my_func.h"
#include "tag_scheme_frame.h"
#include "tag_schemes.h"
#include "uf.h"
#include "uf_styler.h"
#include "uf_ui.h"

static const tag_scheme_command kCommand = {UF_CALL_SOURCE, tags_to_scheme};

/* ---- dialog callbacks ---- */

static int constructor_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  tag_frame_load_scheme(dialog_id);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int destructor_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  tag_frame_save_scheme(dialog_id);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int stay_cb(int, void *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static int convert_shown_part_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  convert_part_tags(dialog_id);
  MY_show_message("完 成!");
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int part_files_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t data) {
  UF_CALL(UF_initialize());
  tag_frame_part_button(dialog_id, data->value.integer);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int open_listed_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_initialize());
  tag_frame_list_button(dialog_id, 1);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int list_buttons_cb(int dialog_id, void *, UF_STYLER_item_value_type_p_t data) {
  UF_CALL(UF_initialize());
  tag_frame_list_button(dialog_id, data->value.integer);
  UF_CALL(UF_terminate());
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | callback */
static UF_STYLER_callback_info_t kCallbacks[] = {
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CONSTRUCTOR_CB, constructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_DESTRUCTOR_CB, destructor_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_OK_CB, close_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_APPLY_CB, stay_cb},
    {UF_STYLER_DIALOG_INDEX, UF_STYLER_CANCEL_CB, close_cb},
    {FOREIGN_TAG_OUTBOUND_BLO_1, UF_STYLER_ACTIVATE_CB, convert_shown_part_cb},
    {FOREIGN_TAG_OUTBOUND_BLO_2, UF_STYLER_ACTIVATE_CB, part_files_cb},
    {FOREIGN_TAG_OUTBOUND_MULTI_LIST_3, UF_STYLER_DOUBLE_CLICK_CB, open_listed_cb},
    {FOREIGN_TAG_OUTBOUND_BLO_4, UF_STYLER_ACTIVATE_CB, list_buttons_cb},
    {NULL, 0, NULL},
};

KX_EXPORT void ufusr(char *param, int *retcode, int param_len) {
  (void)param;
  (void)param_len;
  int code = UF_CALL(UF_initialize());
  if (retcode) *retcode = code;
  if (code != 0) return;
  if (restrict_nx_versio()) {
    tag_frame_begin(&kCommand);
    int response = 0;
    int rc = UF_STYLER_create_dialog(FOREIGN_TAG_OUTBOUND_DIALOG, kCallbacks, 9, NULL, &response);
    if (rc != 0) show_fail_status(rc);
    tag_frame_end();
  }
  UF_CALL(UF_terminate());
}
