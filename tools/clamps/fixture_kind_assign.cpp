/* Sets or removes the general clamp type (CLAMP_GENERAL_TYPE) of picked
   electrodes. The dialog offers the types of "clamp_general_type:" in
   config.def and lists the picked electrodes with their type; Apply writes
   the chosen type, a button removes it, another picks the electrodes anew.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\fixture_kind_assign.txt, D:\kx_conf\config.def;
   reads and writes D:\kx_conf\temp\fixture_kind_assign.dat. */
#define UF_CALL_SOURCE "fixture_kind_assign"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "clamptools.h"
#include "dialog_runner.h"
#include "fixture_kind_assign_dlg_items.h"
#include "my_func.h"
#include "pad_join_columns.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\fixture_kind_assign.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\fixture_kind_assign.dat"
#define CONFIG_FILE FRAME_CONF_DIR "\\config.def"

/* The list shows at most this many electrodes (one line each after its head). */
#define KIND_MAX_ELECTRODES 255

/* The remembered dialog values, as stored: 4 bytes. */
typedef struct kind_state {
  int type_position; /* OPTION_0 */
} kind_state;
static_assert(sizeof(kind_state) == 4, "4-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(FIXTURE_KIND_ASSIGN_OPTION_0, kind_state, type_position, 0, FRAME_OPTION_FIELDS, 0,
                 MY_FIELD_SET_BY_COMMAND),
};
static kind_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 1, &s_state, sizeof s_state, 0};

enum { T_PROMPT, T_LABEL, T_COUNT_LABEL, T_TYPE_LABEL, T_NO_TYPE, T_NO_NAME, T_COUNT };
static const char *const kKeys[T_COUNT] = {"ufusr_01:",          "constructor_c_01:",  "elec_clamp_inf_01:",
                                           "elec_clamp_inf_02:", "elec_clamp_inf_03:", "elec_clamp_inf_04:"};
static char s_texts[T_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, T_COUNT, s_texts, 0};

/* The picked electrodes of the dialog. */
typedef struct kind_run {
  tag_t *electrodes; /* host memory */
  int count;
} kind_run;

static kind_run *run_of(MY_dialog *dialog) { return (kind_run *)dialog->user; }

/* The electrodes picked with the prompt; 0 on Cancel or a pick the list
   cannot hold (after a message), the old list kept then. */
static int pick_electrodes(kind_run *run, const char *prompt) {
  tag_t *picked = NULL;
  int count = 0;
  if (!MY_select_solids(&picked, &count, prompt)) return 0;
  if (count > KIND_MAX_ELECTRODES) {
    char text[FRAME_TEXT_BUFSIZE], message[FRAME_TEXT_BUFSIZE + 16];
    if (read_lang_text("ufusr_02:", text, CATALOGUE)) {
      snprintf(message, sizeof message, "%s %d", text, KIND_MAX_ELECTRODES);
      MY_show_message(message);
    }
    UF_free(picked);
    return 0;
  }
  if (run->electrodes != NULL) UF_free(run->electrodes);
  run->electrodes = picked;
  run->count = count;
  return 1;
}

/* MTXT_2: the count, then one line per electrode with its type. */
static void elec_clamp_inf(kind_run *run, int dialog_id) {
  size_t size = (size_t)(run->count + 1) * 1200 + 1;
  char *text = (char *)malloc(size);
  if (text == NULL) return;
  size_t used = (size_t)snprintf(text, size, "%s: %d", s_texts[T_COUNT_LABEL], run->count);
  for (int i = 0; i < run->count && used < size; ++i) {
    char own[UF_OBJ_NAME_BUFSIZE] = "", number[16], left[300], right[FRAME_TEXT_BUFSIZE * 2 + 4], row[1100];
    // a failed read is reported (the field still shows the row)
    const char *name = MY_read_object_name(run->electrodes[i], own) > 0 ? own : s_texts[T_NO_NAME];
    snprintf(number, sizeof number, "%d,", i + 1);
    pad_join_columns(number, name, 15, left, sizeof left);
    char type[FRAME_ATTR_TEXT_BUFSIZE];
    if (read_obj_string_att(run->electrodes[i], CLAMP_ATTR_GENERAL_TYPE, type))
      snprintf(right, sizeof right, "%s: %s", s_texts[T_TYPE_LABEL], type);
    else
      snprintf(right, sizeof right, "%s", s_texts[T_NO_TYPE]);
    pad_join_columns(left, right, 25, row, sizeof row);
    used += (size_t)snprintf(text + used, size - used, "\n%s", row);
  }
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_MTXT_2, text);
  free(text);
}

/* ---- dialog steps ---- */

static void kind_defaults(MY_dialog *) { s_state.type_position = 0; }

static int open_kind_dialog(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char types[FRAME_TEXT_BUFSIZE];
  static char fields[FRAME_OPTION_FIELDS][FRAME_OPTION_FIELD_BUFSIZE];
  int count = 0;
  if (!read_config_value_char("clamp_general_type:", types, CONFIG_FILE)) return UF_UI_CB_CONTINUE_DIALOG;
  MY_split_semicolon_list(types, fields, &count);
  if (count > 0) {
    const char *entries[FRAME_OPTION_FIELDS + 1];
    entries[0] = s_texts[T_LABEL];
    for (int i = 0; i < count && i < FRAME_OPTION_FIELDS; ++i) entries[i + 1] = fields[i];
    MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_OPTION_0, entries, count + 1);
  }
  /* A position beyond the types now listed (some were removed): the label. */
  int options = MY_dlg_entry_count(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_OPTION_0);
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_OPTION_0,
                 s_state.type_position < options ? s_state.type_position : 0);
  elec_clamp_inf(run_of(dialog), dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int apply_kind(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  kind_run *run = run_of(dialog);
  int position = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_OPTION_0);
  if (position <= 0) return UF_UI_CB_CONTINUE_DIALOG;
  char type[FRAME_TEXT_BUFSIZE];
  MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, FIXTURE_KIND_ASSIGN_OPTION_0, position, type, sizeof type);
  /* All electrodes get the type or none does. */
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < run->count; ++i) {
    if (set_obj_string_att(run->electrodes[i], CLAMP_ATTR_GENERAL_TYPE, type)) continue;
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    MY_show_catalogue_text("set_clamp_general_type_cb_01:", CATALOGUE);
    break;
  }
  UF_UNDO_delete_mark(mark, NULL);
  elec_clamp_inf(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_kind(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  apply_kind(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

static int close_kind(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_EXIT_DIALOG; }

static int kind_tools_pressed(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  kind_run *run = run_of(dialog);
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("blo_4_act_c_01:", prompt, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  if (data->value.integer == 0) {
    pick_electrodes(run, prompt);
  } else {
    for (int i = 0; i < run->count; ++i) delete_obj_string_att(run->electrodes[i], CLAMP_ATTR_GENERAL_TYPE);
  }
  elec_clamp_inf(run, dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {FIXTURE_KIND_ASSIGN_BLO_4, UF_STYLER_ACTIVATE_CB, kind_tools_pressed},
};

static void run_command(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (!not_open_part_prompt() || !restrict_nx_versio()) return;
  kind_run run = {NULL, 0};
  if (!pick_electrodes(&run, s_texts[T_PROMPT])) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, FIXTURE_KIND_ASSIGN_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = kind_defaults;
  dialog.open = open_kind_dialog;
  dialog.apply = apply_kind;
  dialog.ok = ok_kind;
  dialog.cancel = close_kind;
  dialog.items = kItems;
  dialog.item_count = 1;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  if (run.electrodes != NULL) UF_free(run.electrodes);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  run_command();
  UF_terminate();
}
