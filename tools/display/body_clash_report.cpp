/* Checks every solid of a first group (mould inserts) against every solid
   of a second group (electrodes) with the host's clearance analysis and
   reports each pair that interferes: a line in the listing window with
   both names and layers, small temporary circles at the two points of the
   interference, optional highlighting, and a message for a pair that
   cannot be analysed. The groups come from layers (a list of insert layers
   and a range of electrode layers) or from two picks. The analysis works
   in a clearance dataset of its own, kx_elel_interf, replaced for every
   pair; the part's other datasets are left as they are.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes D:\kx_conf\temp\body_clash_report.dat (the dialog's
   values, whenever the dialog closes). */
#define UF_CALL_SOURCE "body_clash_report"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "body_clash_report_dlg_kx_items.h"
#include "dialog_runner.h"
#include "display.h"
#include "my_func.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_clear.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define STATE_FILE FRAME_TEMP_DIR "\\body_clash_report.dat"
#define DATASET_NAME "kx_elel_interf"
#define NO_PART_TEXT "目前没有零件打开,请打开零件后再用此功能!"
#define NO_MEMORY_TEXT "无法分配内存,这可能是您的计算机内存不够的原因,程式将无法执行!"
#define LIST_FIELD_WIDTH 20
/* A listing field longer than this is refused rather than written. */
#define LIST_FIELD_MAX 2000

enum { PAIR_NOT_ANALYSED = 0, PAIR_INTERFERES = 1, PAIR_CLEAR = 2 };

/* The remembered dialog values, as stored: 284 bytes. */
typedef struct clash_state {
  int by_layers;          /* TOGGLE_1 */
  int by_selection;       /* TOGGLE_7, shown as the opposite of TOGGLE_1 */
  int first_elec_layer;   /* INT_2 */
  int last_elec_layer;    /* INT_4 */
  int circle_color;       /* CTOL_13 */
  int highlight_first;    /* TOGGLE_15 */
  int highlight_second;   /* TOGGLE_16 */
  char insert_layers[256]; /* STR_2, layer numbers separated by commas */
} clash_state;
static_assert(offsetof(clash_state, insert_layers) == 28 && sizeof(clash_state) == 284, "284-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(BODY_CLASH_REPORT_TOGGLE_1, clash_state, by_layers, 1, 0),
    MY_TOGGLE_FIELD(BODY_CLASH_REPORT_TOGGLE_7, clash_state, by_selection, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(BODY_CLASH_REPORT_INT_2, clash_state, first_elec_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(BODY_CLASH_REPORT_INT_4, clash_state, last_elec_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(BODY_CLASH_REPORT_CTOL_13, clash_state, circle_color, 0, 255, 1, 0),
    MY_TOGGLE_FIELD(BODY_CLASH_REPORT_TOGGLE_15, clash_state, highlight_first, 0, 0),
    MY_TOGGLE_FIELD(BODY_CLASH_REPORT_TOGGLE_16, clash_state, highlight_second, 1, 0),
    MY_TEXT_FIELD(BODY_CLASH_REPORT_STR_2, clash_state, insert_layers, 0),
};
static clash_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 8, &s_state, sizeof s_state, 0};

/* What one run of checks works with and has found. */
typedef struct clash_run {
  int color;
  int highlight_first;
  int highlight_second;
  int interferences;   /* pairs that gave PAIR_INTERFERES */
  int failures;        /* pairs that could not be analysed */
} clash_run;

/* ---- the listing ---- */

/* text centred in width: floor((width - length) / 2) blanks before, the rest
   after; a text as long as the width or longer unchanged. 0 after the
   message for a text over LIST_FIELD_MAX bytes. */
static int centre_text(const char *text, int width, char *out, size_t size) {
  size_t length = strlen(text);
  if (length > LIST_FIELD_MAX) {
    uc1601("字符对齐功能最多只能是 2000 个字符!", 1);
    return 0;
  }
  size_t before = length < (size_t)width ? ((size_t)width - length) / 2 : 0;
  size_t after = length < (size_t)width ? (size_t)width - length - before : 0;
  snprintf(out, size, "%*s%s%*s", (int)before, "", text, (int)after, "");
  return 1;
}

/* One line of the interference list: both names ("NULL" for none) and
   layers, each centred in 20 characters; the heading first when the
   listing window is not open. */
static void list_pair(tag_t a, tag_t b) {
  char name_a[UF_OBJ_NAME_BUFSIZE], name_b[UF_OBJ_NAME_BUFSIZE];
  char layer_a[16], layer_b[16];
  if (!display_object_name(a, name_a)) strcpy(name_a, "NULL");
  if (!display_object_name(b, name_b)) strcpy(name_b, "NULL");
  snprintf(layer_a, sizeof layer_a, "%d", display_object_layer(UF_CALL_SOURCE, a));
  snprintf(layer_b, sizeof layer_b, "%d", display_object_layer(UF_CALL_SOURCE, b));
  const char *fields[4] = {name_a, layer_a, name_b, layer_b};
  char line[4 * (LIST_FIELD_MAX + LIST_FIELD_WIDTH) + 8] = "";
  for (int i = 0; i < 4; ++i) {
    char field[LIST_FIELD_MAX + LIST_FIELD_WIDTH + 1];
    if (!centre_text(fields[i], LIST_FIELD_WIDTH, field, sizeof field)) return;
    strncat(line, field, sizeof line - strlen(line) - 1);
  }
  logical open = false;
  UF_CALL(UF_UI_is_listing_window_open(&open));
  if (!open) {
    UF_CALL(UF_UI_open_listing_window());
    UF_CALL(UF_UI_write_listing_window("\n                              实  体  干  涉  列  示\n"));
    UF_CALL(UF_UI_write_listing_window(
        "\n      第一组名称                层号                 第二组名称               层号"));
  }
  UF_CALL(UF_UI_write_listing_window("\n"));
  UF_CALL(UF_UI_write_listing_window(line));
}

/* ---- one pair ---- */

/* The run's own dataset, made anew: an earlier one of that name goes (and
   only that one). NULL_TAG when it cannot be made. */
static tag_t fresh_dataset(void) {
  tag_t old = NULL_TAG, dataset = NULL_TAG;
  if (UF_CALL(UF_CLEAR_ask_dataset_by_name(DATASET_NAME, &old)) != 0) return NULL_TAG;
  if (old != NULL_TAG && UF_CALL(UF_CLEAR_delete_dataset(old)) != 0) return NULL_TAG;
  if (UF_CALL(UF_CLEAR_create_dataset(DATASET_NAME, &dataset)) != 0) return NULL_TAG;
  return dataset;
}

/* The two points of an interference as temporary circles in the work view. */
static void show_interference_points(tag_t dataset, tag_t a, tag_t b, int color) {
  UF_CLEAR_interf_data_t data;
  if (UF_CALL(UF_CLEAR_ask_interf_data(dataset, a, b, &data)) != 0) return;
  int work_layer = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&work_layer));
  UF_OBJ_disp_props_t props = {work_layer, color, 0, UF_OBJ_WIDTH_THICK, 1, true};
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, data.point1, &props, UF_DISP_CIRCLE));
  UF_CALL(UF_DISP_display_temporary_point(NULL_TAG, UF_DISP_USE_WORK_VIEW, data.point2, &props, UF_DISP_CIRCLE));
}

/* Analyses a against b: PAIR_INTERFERES (its points shown in colour),
   PAIR_CLEAR, or PAIR_NOT_ANALYSED when a tag is null or the analysis
   cannot run. */
static int check_pair(tag_t a, tag_t b, int color) {
  if (a == NULL_TAG || b == NULL_TAG) return PAIR_NOT_ANALYSED;
  tag_t dataset = fresh_dataset();
  if (dataset == NULL_TAG) return PAIR_NOT_ANALYSED;
  tag_t objects[2] = {a, b};
  if (UF_CALL(UF_CLEAR_set_obj_list(dataset, 1, UF_CLEAR_FIXED_LIST, 2, objects)) != 0) return PAIR_NOT_ANALYSED;
  if (UF_CALL(UF_CLEAR_set_analysis_mode(dataset, UF_CLEAR_SOLID)) != 0) return PAIR_NOT_ANALYSED;
  UF_CLEAR_preferences_t prefs;
  if (UF_CALL(UF_CLEAR_ask_preferences(dataset, &prefs)) == 0) {
    prefs.save_interf_geometry = false;
    prefs.interf_geometry_layer = 253;
    prefs.interf_geometry_color_mode = 1;
    prefs.soft_interf_color = 100;
    prefs.hard_interf_color = 200;
    UF_CALL(UF_CLEAR_set_preferences(dataset, &prefs));
  }
  UF_CLEAR_summary_t summary;
  if (UF_CALL(UF_CLEAR_do_clearance_analysis(dataset)) != 0) return PAIR_NOT_ANALYSED;
  if (UF_CALL(UF_CLEAR_ask_results(dataset, &summary)) != 0) return PAIR_NOT_ANALYSED;
  if (summary.n_soft_interferences + summary.n_touch_interferences + summary.n_hard_interferences == 0)
    return PAIR_CLEAR;
  show_interference_points(dataset, a, b, color);
  return PAIR_INTERFERES;
}

/* A pair that could not be analysed: one message naming both (an unnamed
   solid is highlighted and named so). */
static void say_not_analysed(tag_t a, tag_t b) {
  char name_a[UF_OBJ_NAME_BUFSIZE], name_b[UF_OBJ_NAME_BUFSIZE];
  char first[160], second[160], message[330];
  if (!display_object_name(a, name_a) && a != NULL_TAG) UF_CALL(UF_DISP_set_highlight(a, 1));
  if (!display_object_name(b, name_b) && b != NULL_TAG) UF_CALL(UF_DISP_set_highlight(b, 1));
  if (name_a[0] != '\0') snprintf(first, sizeof first, "第一组的实体(名称为: %s)", name_a);
  else snprintf(first, sizeof first, "第一组高亮显示的实体(无名称)");
  if (name_b[0] != '\0') snprintf(second, sizeof second, "与第二组的实体(名称为: %s)计算干涉时发生错误!", name_b);
  else snprintf(second, sizeof second, "与第二组高亮显示的实体(无名称)计算干涉时发生错误!");
  snprintf(message, sizeof message, "%s%s", first, second);
  uc1601(message, 1);
}

/* Checks a against b and handles the result. In the layer mode
   (layers != NULL: the insert and electrode layer) an interference also
   makes both layers selectable. */
static void check_and_report(clash_run *run, tag_t a, tag_t b, const int *layers) {
  int result = check_pair(a, b, run->color);
  if (result == PAIR_NOT_ANALYSED) {
    run->failures++;
    say_not_analysed(a, b);
    return;
  }
  if (result != PAIR_INTERFERES) return;
  run->interferences++;
  if (run->highlight_first) UF_CALL(UF_DISP_set_highlight(a, 1));
  if (run->highlight_second) UF_CALL(UF_DISP_set_highlight(b, 1));
  list_pair(a, b);
  if (layers == NULL) return;
  int work_layer = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work_layer));
  for (int i = 0; i < 2; ++i)
    if (layers[i] != work_layer) UF_CALL(UF_LAYER_set_status(layers[i], UF_LAYER_ACTIVE_LAYER));
}

/* ---- the groups ---- */

/* The solid bodies on the layer, in host order, in memory the caller frees
   (NULL with count 0 when none); 0 after the message when memory runs out. */
static int layer_solids(int layer, tag_t **solids, int *count) {
  *solids = NULL;
  *count = 0;
  int room = 0;
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) return 1;
    if (!display_is_solid_body(object)) continue;
    if (*count == room) {
      int grown = room == 0 ? 16 : room * 2;
      tag_t *more = (tag_t *)realloc(*solids, (size_t)grown * sizeof(tag_t));
      if (more == NULL) {
        free(*solids);
        *solids = NULL;
        *count = 0;
        uc1601(NO_MEMORY_TEXT, 1);
        return 0;
      }
      *solids = more;
      room = grown;
    }
    (*solids)[(*count)++] = object;
  }
}

static void read_run_settings(int dialog_id, clash_run *run) {
  memset(run, 0, sizeof *run);
  run->color = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_CTOL_13);
  run->highlight_first = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_15);
  run->highlight_second = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_16);
}

/* "No interference at all" only when every pair was analysed: a pair that
   could not be analysed has had its own message and proves nothing. */
static void say_if_clean(const clash_run *run) {
  if (run->interferences == 0 && run->failures == 0) uc1601("全部实体没有干涉!", 1);
}

/* 1 when the layer input can be used; else its message, 0. */
static int check_layer_input(const int inserts[SHEET_LAYER_LIST_MAX], int first, int last) {
  if (first < 1 || first > 256) return uc1601("“电极层--从” 的范围只能为 1 到 256, 输入错误!", 1), 0;
  if (last < 1 || last > 256) return uc1601("“电极层--到” 的范围只能为 1 到 256, 输入错误!", 1), 0;
  if (last < first) return uc1601("“电极层--从” 不能大于 “电极层--到”, 输入错误!", 1), 0;
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && inserts[i] != 0; ++i)
    if (inserts[i] >= first && inserts[i] <= last) return uc1601("模仁层不能包含电极层, 输入错误!", 1), 0;
  return 1;
}

/* The layer mode (OK and Apply): every solid of each insert layer against
   every solid of each electrode layer. Does nothing while TOGGLE_1 is off. */
static void check_group_interf_cb(int dialog_id) {
  if (!MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_1)) return;
  char text[256];
  int inserts[SHEET_LAYER_LIST_MAX];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_STR_2, text, sizeof text);
  if (!divide_mr_layer_data_char(text, inserts)) return;
  int first = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_INT_2);
  int last = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_INT_4);
  if (!check_layer_input(inserts, first, last)) return;
  clash_run run;
  read_run_settings(dialog_id, &run);
  for (int i = 0; i < SHEET_LAYER_LIST_MAX && inserts[i] != 0; ++i) {
    if (inserts[i] < 1 || inserts[i] > 256) continue; /* no such layer: nothing on it */
    tag_t *insert_solids = NULL;
    int insert_count = 0;
    if (!layer_solids(inserts[i], &insert_solids, &insert_count)) return;
    for (int layer = first; layer <= last && insert_count > 0; ++layer) {
      tag_t *elec_solids = NULL;
      int elec_count = 0;
      if (!layer_solids(layer, &elec_solids, &elec_count)) {
        free(insert_solids);
        return;
      }
      int layers[2] = {inserts[i], layer};
      for (int a = 0; a < insert_count; ++a)
        for (int b = 0; b < elec_count; ++b) check_and_report(&run, insert_solids[a], elec_solids[b], layers);
      free(elec_solids);
    }
    free(insert_solids);
  }
  say_if_clean(&run);
}

/* ---- dialog steps ---- */

/* STR_2, INT_2 and INT_4 serve the layer mode, ACTION_7 the selection mode. */
static void apply_sensitivity(int dialog_id, int by_layers) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_STR_2, by_layers);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_INT_2, by_layers);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_INT_4, by_layers);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_ACTION_7, !by_layers);
}

static void clash_defaults(MY_dialog *) {
  clash_state defaults = {1, 0, 1, 1, 1, 0, 1, "240"};
  s_state = defaults;
}

/* After the record is in the dialog: the selection mode's toggle and the
   sensitivities follow the layer mode. */
static int open_clash_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_7, !s_state.by_layers);
  apply_sensitivity(dialog_id, s_state.by_layers);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  check_group_interf_cb(dialog_id);
  return UF_UI_CB_EXIT_DIALOG;
}

static int apply_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  check_group_interf_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int layers_toggled_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int by_layers = data->value.integer != 0;
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_7, !by_layers);
  apply_sensitivity(dialog_id, by_layers);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int selection_toggled_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  int by_layers = data->value.integer == 0;
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, BODY_CLASH_REPORT_TOGGLE_1, by_layers);
  apply_sensitivity(dialog_id, by_layers);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* ACTION_7: the selection mode: two picks, every solid of the first
   against every solid of the second. */
static int check_picks_cb(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  clash_run run;
  read_run_settings(dialog_id, &run);
  tag_t *inserts = NULL, *electrodes = NULL;
  int insert_count = 0, elec_count = 0;
  if (!MY_select_solids(&inserts, &insert_count, "请选择第一组(模仁)实体。")) return UF_UI_CB_CONTINUE_DIALOG;
  if (!MY_select_solids(&electrodes, &elec_count, "请选择第二组(电极)实体。")) {
    UF_free(inserts);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  for (int a = 0; a < insert_count; ++a)
    for (int b = 0; b < elec_count; ++b) check_and_report(&run, inserts[a], electrodes[b], NULL);
  UF_free(inserts);
  UF_free(electrodes);
  say_if_clean(&run);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {BODY_CLASH_REPORT_TOGGLE_1, UF_STYLER_VALUE_CHANGED_CB, layers_toggled_cb},
    {BODY_CLASH_REPORT_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, selection_toggled_cb},
    {BODY_CLASH_REPORT_ACTION_7, UF_STYLER_ACTIVATE_CB, check_picks_cb},
};

static void run(void) {
  if (!restrict_nx_versio()) return;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  if (!display_part_or_say(NO_PART_TEXT)) return;
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_CLASH_REPORT_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = clash_defaults;
  dialog.open = open_clash_dialog;
  dialog.apply = apply_cb;
  dialog.ok = ok_cb;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run();
  show_fail_status(UF_CALL(UF_terminate()));
}
