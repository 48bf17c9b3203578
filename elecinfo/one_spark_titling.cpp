/* Naming electrodes one at a time: the user picks electrode bodies, types a
   name, and each Apply gives the picked bodies that name, optionally moves
   them to a layer, keeps a layer category of the name, and puts the next
   name into the dialog so that electrode after electrode can be named while
   the dialog stays open.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads: D:\kx_conf\lang\one_spark_titling.txt, D:\kx_conf\config.def
   (elec_set_name_remove_para:), D:\kx_conf\temp\one_spark_titling.dat.
   Writes: D:\kx_conf\temp\one_spark_titling.dat when the dialog closes. */
#define UF_CALL_SOURCE "one_spark_titling"

#include <stdio.h>
#include <string.h>

#include "one_spark_titling_dlg_kx_items.h"
#include "elec_base_module.h"
#include "elec_name_rules.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define CATALOGUE FRAME_LANG_DIR "\\one_spark_titling.txt"
#define TEXT_COUNT 9

/* The dialog-state record, 160 bytes as stored. */
typedef struct single_naming_state {
  int layer_add_name;
  int delete_old_layer_note;
  int check_name_chars;
  int name_auto_add_1;
  int elec_move_layer;
  int layer_auto_add_1;
  int move_layer_no;
  int close_move_layer;
  char elec_name[ELECINFO_STATE_NAME_BUFSIZE];
} single_naming_state;
static_assert(sizeof(single_naming_state) == 160, "the stored record is 160 bytes");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_0, single_naming_state, layer_add_name, 1, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_4, single_naming_state, delete_old_layer_note, 1, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_3, single_naming_state, check_name_chars, 1, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_6, single_naming_state, name_auto_add_1, 0, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_7, single_naming_state, elec_move_layer, 0, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_8, single_naming_state, layer_auto_add_1, 1, 0),
    MY_INT_FIELD(ONE_SPARK_TITLING_INT_8, single_naming_state, move_layer_no, -100000, 100000, 1, 0),
    MY_TOGGLE_FIELD(ONE_SPARK_TITLING_TOGGLE_9, single_naming_state, close_move_layer, 0, 0),
    MY_TEXT_FIELD(ONE_SPARK_TITLING_STR_0, single_naming_state, elec_name, 0),
};
static single_naming_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, (int)(sizeof kStateFields / sizeof kStateFields[0]), &s_state,
                                 sizeof s_state, 0};

/* The run: from the entry to the end of the dialog. */
static struct {
  solid_pick pick; /* freed when the dialog ends or a new pick replaces it */
  char name[ELECINFO_RUN_NAME_BUFSIZE];
  int texts_loaded;
  char texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE]; /* ufusr_01: .. ufusr_09: */
} g_run;

/* The catalogue text ufusr_NN: (1-based). */
#define ufusr_text(n) (g_run.texts[(n)-1])

/* Reads ufusr_01: to ufusr_09: once per load; 0 when one is missing (the
   reader has shown its box). */
static int read_entry_texts(void) {
  if (g_run.texts_loaded) return 1;
  for (int i = 0; i < TEXT_COUNT; ++i) {
    char key[16];
    snprintf(key, sizeof key, "ufusr_%02d:", i + 1);
    if (!read_lang_text(key, g_run.texts[i], CATALOGUE)) return 0;
  }
  g_run.texts_loaded = 1;
  return 1;
}

/* The defaults of the record; the name is the display part's short name
   with "-1", or empty when that would not fit the field. */
static void default_state(single_naming_state *state) {
  memset(state, 0, sizeof *state);
  state->layer_add_name = 1;
  state->delete_old_layer_note = 1;
  state->check_name_chars = 1;
  state->layer_auto_add_1 = 1;
  state->move_layer_no = 1;
  char short_name[FRAME_PATH_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  if (strlen(short_name) + 2 < sizeof state->elec_name)
    snprintf(state->elec_name, sizeof state->elec_name, "%s-1", short_name);
}

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("one_spark_titling", 0, path); }

/* Picks the bodies to name; when one of them has a name already, asks about
   the first such body. 1 with the pick kept in the run; 0 when the pick was
   abandoned or the question not answered yes (the earlier pick stays). */
static int pick_electrodes_to_name(void) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, ufusr_text(9))) return 0;
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    const int named = ask_object_name(solids[i], name);
    /* a name that cannot be read (reported) may be one the naming would
       replace without the question: the pick is abandoned */
    if (named < 0) {
      if (solids != NULL) UF_free(solids);
      return 0;
    }
    if (named == 0) continue;
    disp_solid_name_temp_text(SOURCE, &solids[i], 1, 2.0);
    char question[3 * FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE];
    snprintf(question, sizeof question, "%s%s%s", ufusr_text(2), name, ufusr_text(8));
    if (!ask_warning_two_buttons(question, "yes", "no")) {
      UF_CALL(UF_DISP_set_highlight(solids[i], 0));
      if (solids != NULL) UF_free(solids);
      return 0;
    }
    UF_CALL(UF_DISP_refresh());
    break;
  }
  replace_solid_pick(&g_run.pick, solids, count);
  return 1;
}

/* TOGGLE_8, INT_8 and TOGGLE_9 follow TOGGLE_7. */
static void set_move_layer_sensitivity(int dialog_id) {
  int move = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_7);
  MY_dlg_set_sensitive(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_8, move);
  MY_dlg_set_sensitive(SOURCE, dialog_id, ONE_SPARK_TITLING_INT_8, move);
  MY_dlg_set_sensitive(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_9, move);
}

/* 1 when the name passes the checks of the step; else 0 after its box. */
static int name_may_be_used(const char *name, int check_chars) {
  if (strlen(name) > ELECINFO_NAME_MAX) {
    char text[FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text,
             "此版本的UG的限制名称的长度为 %d 个字符, 现已超过了这个字符数, 请修改名称字符长度!",
             ELECINFO_NAME_MAX);
    MY_show_message(text);
    return 0;
  }
  if (name_has_blank(name)) {
    MY_show_catalogue_text("ok_cb_01:", CATALOGUE);
    return 0;
  }
  if (check_chars && !name_chars_allowed(name)) {
    MY_show_catalogue_text("ok_cb_02:", CATALOGUE);
    return 0;
  }
  if (name[0] == '\0') {
    MY_show_message(ufusr_text(5));
    return 0;
  }
  return 1;
}

/* Asks about every solid of the name on a layer other than layer; 0 when
   one question is answered no. */
static int confirm_clashes(const char *name, int layer) {
  tag_t cursor = NULL_TAG;
  int other_layer = 0;
  while (next_solid_named_elsewhere(SOURCE, name, layer, &cursor, &other_layer)) {
    char question[3 * FRAME_TEXT_BUFSIZE];
    snprintf(question, sizeof question, "%s %d %s", ufusr_text(6), other_layer, ufusr_text(7));
    if (!ask_warning_two_buttons(question, "yes", "no")) return 0;
  }
  return 1;
}

/* Gives every picked body the name, then shows the names; 0 at the first
   name the host refuses (reported). */
static int name_picked_bodies(const char *name) {
  for (int i = 0; i < g_run.pick.count; ++i) {
    if (UF_CALL(UF_OBJ_set_name(g_run.pick.solids[i], name)) != 0) return 0;
    UF_CALL(UF_DISP_set_highlight(g_run.pick.solids[i], 0));
    remove_elec_body_parms(g_run.pick.solids[i], name);
  }
  disp_solid_name_temp_text(SOURCE, g_run.pick.solids, g_run.pick.count, 2.0);
  return 1;
}

/* Moves the picked bodies to INT_8's layer with the category, the next
   layer and the closing of the layer the dialog asks for. 0 when a body
   could not be moved (reported). */
static int move_to_layer(int dialog_id, const char *name, int add_category) {
  int destination = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_INT_8);
  if (destination < 1 || destination > ELECINFO_MAX_MOVE_LAYER) {
    char text[FRAME_TEXT_BUFSIZE];
    snprintf(text, sizeof text, "移动到的层只能是1-%d层!", ELECINFO_MAX_MOVE_LAYER);
    MY_show_message(text);
    return 1;
  }
  for (int i = 0; i < g_run.pick.count; ++i)
    if (UF_CALL(UF_OBJ_set_layer(g_run.pick.solids[i], destination)) != 0) return 0;
  if (add_category) set_elec_layer_category(SOURCE, name, destination);
  if (MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_8)) MY_dlg_set_int(SOURCE, dialog_id, ONE_SPARK_TITLING_INT_8, destination + 1);
  if (MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_9)) {
    int layer = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_INT_8);
    int work = 0, status = 0;
    UF_CALL(UF_LAYER_ask_work_layer(&work));
    if (layer != work && UF_CALL(UF_LAYER_ask_status(layer, &status)) == 0 && status != UF_LAYER_INACTIVE_LAYER)
      UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_INACTIVE_LAYER));
  }
  return 1;
}

/* Puts the name after this one into STR_0. */
static void propose_next_name(int dialog_id, const char *name) {
  char head[ELECINFO_RUN_NAME_BUFSIZE];
  int number = 0, width = 0;
  divide_elec_name(name, head, sizeof head, &number, &width);
  char next[ELECINFO_RUN_NAME_BUFSIZE + 32];
  int result = format_numbered_name(head, (long long)number + 1, width, next, sizeof next);
  if (result == NUMBERED_TOO_WIDE) MY_show_message("电极名称后缀最多只能是6个0位, 即7位数。");
  if (result != NUMBERED_NO_ROOM) MY_dlg_set_text(SOURCE, dialog_id, ONE_SPARK_TITLING_STR_0, next);
}

/* The Apply step: checks, names, categories, the move and the next name. */
static void name_one_elec_step(int dialog_id) {
  if (g_run.pick.count == 0) return;
  int check_chars = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_3);
  int delete_old = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_4);
  MY_dlg_ask_text(SOURCE, dialog_id, ONE_SPARK_TITLING_STR_0, g_run.name, sizeof g_run.name);
  int next_name = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_6);
  int move = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_7);
  if (!name_may_be_used(g_run.name, check_chars)) return;
  int add_category = MY_dlg_ask_int(SOURCE, dialog_id, ONE_SPARK_TITLING_TOGGLE_0);
  int reference_layer = object_layer(SOURCE, g_run.pick.solids[0]);
  if (!confirm_clashes(g_run.name, reference_layer)) return;
  /* A refused name or move (reported) takes the Apply back whole: no body of
     the electrode is left without its name or on another layer. */
  UF_UNDO_mark_id_t mark = 0;
  if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0 || mark == 0) return;
  if (!name_picked_bodies(g_run.name)) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return;
  }
  if (delete_old) delete_layer_categories_in_range(SOURCE, reference_layer, reference_layer);
  if (add_category && !move) set_elec_layer_category(SOURCE, g_run.name, reference_layer);
  if (move && !move_to_layer(dialog_id, g_run.name, add_category)) {
    UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
    return;
  }
  if (next_name) propose_next_name(dialog_id, g_run.name);
}

/* ---- dialog steps ---- */

static void single_naming_defaults(MY_dialog *) { default_state(&s_state); }

static int single_naming_shown(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_move_layer_sensitivity(dialog_id);
  UF_UI_set_prompt("选择电极后输入名称, 按应用命名, 可连续命名多个电极");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int name_one_elec_ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  name_one_elec_step(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

static int name_one_elec_apply_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  name_one_elec_step(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int move_layer_sensitivity_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_move_layer_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int reselect_electrodes_step(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  pick_electrodes_to_name();
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {ONE_SPARK_TITLING_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, move_layer_sensitivity_step},
    {ONE_SPARK_TITLING_BLO_5, UF_STYLER_ACTIVATE_CB, reselect_electrodes_step},
};

/* The switches are remembered when the dialog closes; OK and Apply ask the
   items they need themselves. */
static void run_single_naming_dialog(void) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  elecinfo_remembered_dialog_init(&dialog, SOURCE, ONE_SPARK_TITLING_DIALOG, &s_record, path);
  dialog.defaults = single_naming_defaults;
  dialog.open = single_naming_shown;
  dialog.ok = name_one_elec_ok_step;
  dialog.apply = name_one_elec_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_STEPS_READ_ITEMS;
  MY_dialog_run(&dialog);
}

/* 1 when a part is displayed, the release is accepted and the texts read. */
static int naming_may_start(void) {
  if (!read_entry_texts()) return 0;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(ufusr_text(1));
    return 0;
  }
  return restrict_nx_versio();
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
  if (naming_may_start()) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "one_spark_titling", &mark));
    UF_CALL(UF_DISP_refresh());
    if (pick_electrodes_to_name()) run_single_naming_dialog();
  }
  replace_solid_pick(&g_run.pick, NULL, 0);
  show_fail_status(UF_terminate());
}

KX_EXPORT int ufusr_ask_unload(void) { return 1; }
