/* Renaming picked electrodes from sections of their old names: the old name
   is cut at a separator, the user ticks the sections to keep, and the new
   name is the kept sections joined by the separator, with an optional head
   and tail; or the whole old name framed by head and tail.

   Entry points: ufusr, ufusr_ask_unload (unload at once).
   Reads and writes: D:\kx_conf\temp\spark_label_splice.dat (when the dialog
   closes). Its texts are fixed; it has no catalogue. */
#define UF_CALL_SOURCE "spark_label_splice"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "spark_label_splice_dlg_items.h"
#include "elec_naming.h"
#include "kx_win.h"
#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOURCE UF_CALL_SOURCE
#define NO_SEPARATOR_TEXT "请输入分割字符!"

/* The dialog-state record, 252 bytes as stored. */
typedef struct splice_naming_state {
  int head_add;
  int tail_add;
  int all_section;
  char split_char[ELECINFO_SPLICE_TEXT_BUFSIZE];
  char head_add_char[ELECINFO_SPLICE_TEXT_BUFSIZE];
  char tail_add_char[ELECINFO_SPLICE_TEXT_BUFSIZE];
} splice_naming_state;
static_assert(sizeof(splice_naming_state) == 252, "the stored record is 252 bytes");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kStateFields[] = {
    MY_TEXT_FIELD(SPARK_LABEL_SPLICE_STR_0, splice_naming_state, split_char, 0),
    MY_TOGGLE_FIELD(SPARK_LABEL_SPLICE_TOGGLE_1, splice_naming_state, head_add, 0, 0),
    MY_TEXT_FIELD(SPARK_LABEL_SPLICE_STR_2, splice_naming_state, head_add_char, 0),
    MY_TOGGLE_FIELD(SPARK_LABEL_SPLICE_TOGGLE_3, splice_naming_state, tail_add, 0, 0),
    MY_TEXT_FIELD(SPARK_LABEL_SPLICE_STR_4, splice_naming_state, tail_add_char, 0),
    MY_TOGGLE_FIELD(SPARK_LABEL_SPLICE_TOGGLE_6, splice_naming_state, all_section, 0, 0),
};
static splice_naming_state s_state;
static MY_dlg_record s_record = {SOURCE, kStateFields, (int)(sizeof kStateFields / sizeof kStateFields[0]), &s_state,
                                 sizeof s_state, 0};

/* section, its toggle, its text */
static const struct {
  const char *toggle;
  const char *text;
  const char *ordinal;
} kSectionItems[ELECINFO_MAX_SECTIONS] = {
    {SPARK_LABEL_SPLICE_TOGGLE_7, SPARK_LABEL_SPLICE_STR_8, "第一段"},   {SPARK_LABEL_SPLICE_TOGGLE_9, SPARK_LABEL_SPLICE_STR_10, "第二段"},  {SPARK_LABEL_SPLICE_TOGGLE_11, SPARK_LABEL_SPLICE_STR_12, "第三段"},
    {SPARK_LABEL_SPLICE_TOGGLE_13, SPARK_LABEL_SPLICE_STR_14, "第四段"}, {SPARK_LABEL_SPLICE_TOGGLE_15, SPARK_LABEL_SPLICE_STR_16, "第五段"}, {SPARK_LABEL_SPLICE_TOGGLE_17, SPARK_LABEL_SPLICE_STR_18, "第六段"},
    {SPARK_LABEL_SPLICE_TOGGLE_19, SPARK_LABEL_SPLICE_STR_20, "第七段"}, {SPARK_LABEL_SPLICE_TOGGLE_21, SPARK_LABEL_SPLICE_STR_22, "第八段"},
};

/* One picked electrode that has a name. */
typedef struct name_sections_node {
  name_sections sections;
  char old_name[ELECINFO_SECTION_BUFSIZE];
  tag_t body;
  struct name_sections_node *next;
} name_sections_node;

/* The last pick's electrodes, sorted by old name; freed by a new pick and
   when the dialog ends. */
/* One run's working state: reset at the entry, so that a run starts clean
   whatever an earlier run of the loaded library left. */
typedef struct splice_run {
  name_sections_node *nodes;
} splice_run;

static splice_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  memset(&s_state, 0, sizeof s_state);
  MY_dlg_record_forget(&s_record);
}

static void free_nodes(void) {
  while (s_run.nodes != NULL) {
    name_sections_node *next = s_run.nodes->next;
    free(s_run.nodes);
    s_run.nodes = next;
  }
}

/* Inserts the node after every node whose old name is not greater (bytes
   compared unsigned, as strcmp does). */
static void insert_sorted(name_sections_node *node) {
  name_sections_node **place = &s_run.nodes;
  while (*place != NULL && strcmp((*place)->old_name, node->old_name) <= 0) place = &(*place)->next;
  node->next = *place;
  *place = node;
}

static void state_path(char path[FRAME_PATH_BUFSIZE]) { MY_dialog_state_path("spark_label_splice", 0, path); }

/* The separator of STR_0: its first character that is not a blank; '\0'
   when there is none. */
static char dialog_separator(int dialog_id) {
  char text[ELECINFO_SPLICE_TEXT_BUFSIZE];
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_0, text, sizeof text);
  for (const char *p = text; *p; ++p)
    if (*p != ' ') return *p;
  return '\0';
}

/* With TOGGLE_6 on the sections are out of play; else each toggle is
   sensitive and each text follows its toggle. */
static void set_all_sections_sensitivity(int dialog_id) {
  int whole = MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_6);
  for (const auto &item : kSectionItems) {
    MY_dlg_set_sensitive(SOURCE, dialog_id, item.toggle, !whole);
    int on = MY_dlg_ask_int(SOURCE, dialog_id, item.toggle);
    MY_dlg_set_sensitive(SOURCE, dialog_id, item.text, !whole && on);
  }
}

/* Shows the first node's sections: ticked and filled where it has them. */
static void show_name_sections(int dialog_id, const name_sections_node *node) {
  for (int i = 0; i < ELECINFO_MAX_SECTIONS; ++i) {
    int has = i < node->sections.count;
    MY_dlg_set_int(SOURCE, dialog_id, kSectionItems[i].toggle, has);
    MY_dlg_set_text(SOURCE, dialog_id, kSectionItems[i].text, has ? node->sections.section[i] : "");
  }
}

/* BLO_24: picks electrodes and cuts their names at the separator. */
static void split_picked_name_sections(int dialog_id) {
  char separator = dialog_separator(dialog_id);
  if (separator == '\0') {
    MY_show_message(NO_SEPARATOR_TEXT);
    return;
  }
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_solids(&solids, &count, "请选择电极!")) return;
  free_nodes();
  for (int i = 0; i < count; ++i) {
    name_sections_node *node = (name_sections_node *)calloc(1, sizeof *node);
    if (node == NULL) break;
    node->body = solids[i];
    if (ask_object_name(solids[i], node->old_name) <= 0 ||
        !split_name_sections(node->old_name, separator, &node->sections)) {
      free(node);
      continue;
    }
    insert_sorted(node);
  }
  if (solids != NULL) UF_free(solids);
  if (s_run.nodes != NULL) show_name_sections(dialog_id, s_run.nodes);
  set_all_sections_sensitivity(dialog_id);
}

/* The rule of the dialog's items; 0 after a box when a ticked head or tail
   is empty or the separator is missing. texts holds head and tail. */
static int read_splice_rule(int dialog_id, splice_rule *rule, char texts[2][ELECINFO_SPLICE_TEXT_BUFSIZE]) {
  memset(rule, 0, sizeof *rule);
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_2, texts[0], ELECINFO_SPLICE_TEXT_BUFSIZE);
  MY_dlg_ask_text(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_4, texts[1], ELECINFO_SPLICE_TEXT_BUFSIZE);
  if (MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_1)) {
    if (texts[0][0] == '\0') return MY_show_message("当勾选“头部增加”时，增加的字符不能为空的!"), 0;
    rule->head = texts[0];
  }
  if (MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_3)) {
    if (texts[1][0] == '\0') return MY_show_message("当勾选“尾部增加”时，增加的字符不能为空的!"), 0;
    rule->tail = texts[1];
  }
  rule->all_sections = MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_6);
  if (!rule->all_sections) {
    rule->separator = dialog_separator(dialog_id);
    if (rule->separator == '\0') return MY_show_message(NO_SEPARATOR_TEXT), 0;
    for (int i = 0; i < ELECINFO_MAX_SECTIONS; ++i)
      rule->take[i] = MY_dlg_ask_int(SOURCE, dialog_id, kSectionItems[i].toggle);
  }
  return 1;
}

/* The node's new name; 0 after a box when a ticked section is missing or
   the name is longer than a name may be. */
static int spliced_name_of(const name_sections_node *node, const splice_rule *rule, char *out, size_t size) {
  int missing = 0;
  int result = build_spliced_name(node->old_name, &node->sections, rule, out, size, &missing);
  if (result == SPLICE_MISSING_SECTION) {
    const char *ordinal = kSectionItems[missing - 1].ordinal;
    char text[FRAME_TEXT_BUFSIZE + ELECINFO_SECTION_BUFSIZE];
    snprintf(text, sizeof text, "当“取%s”打勾时, %s必须要有字符, 电极名称(%s)没有%s!", ordinal, ordinal,
             node->old_name, ordinal);
    MY_show_message(text);
    return 0;
  }
  if (result != SPLICE_OK || strlen(out) > ELECINFO_NAME_MAX) {
    char text[FRAME_TEXT_BUFSIZE + ELECINFO_SECTION_BUFSIZE];
    snprintf(text, sizeof text, "电极(%s)的新名称超过了 %d 个字符, 请减少所取的段或增加的字符!", node->old_name,
             ELECINFO_NAME_MAX);
    MY_show_message(text);
    return 0;
  }
  return 1;
}

/* Asks about every solid of the name on another layer; 0 on "no". */
static int confirm_name_on_other_layer(const char *name, int layer) {
  tag_t cursor = NULL_TAG;
  int other_layer = 0;
  while (next_solid_named_elsewhere(SOURCE, name, layer, &cursor, &other_layer)) {
    char question[FRAME_TEXT_BUFSIZE + UF_OBJ_NAME_BUFSIZE];
    snprintf(question, sizeof question, "在别的层( 第 %d 层)中已有一个电极用了此名称(%s),继续吗?", other_layer, name);
    if (!ask_warning_two_buttons(question, "yes", "no")) return 0;
  }
  return 1;
}

/* The new names of all nodes (one row of ELECINFO_SECTION_BUFSIZE each) and
   their layers, checked; 0 after the box of the first refusal. */
static int check_new_names(const splice_rule *rule, int count, char *names, int *layers) {
  int i = 0;
  for (const name_sections_node *node = s_run.nodes; node != NULL; node = node->next, ++i) {
    char *name = names + (size_t)i * ELECINFO_SECTION_BUFSIZE;
    if (!spliced_name_of(node, rule, name, ELECINFO_SECTION_BUFSIZE)) return 0;
    layers[i] = object_layer(SOURCE, node->body);
    if (!confirm_name_on_other_layer(name, layers[i])) return 0;
  }
  const char **rows = (const char **)malloc(sizeof(char *) * (size_t)(count > 0 ? count : 1));
  if (rows == NULL) return 0;
  for (int k = 0; k < count; ++k) rows[k] = names + (size_t)k * ELECINFO_SECTION_BUFSIZE;
  int first = 0, second = 0;
  int clash = find_name_on_two_layers(rows, layers, count, &first, &second);
  free(rows);
  if (clash) {
    char text[FRAME_TEXT_BUFSIZE + ELECINFO_SECTION_BUFSIZE];
    snprintf(text, sizeof text, "重命名的电极中，第 %d 层与第 %d 层中的电极名称相同(%s)", layers[first], layers[second],
             names + (size_t)first * ELECINFO_SECTION_BUFSIZE);
    MY_show_message(text);
    return 0;
  }
  return 1;
}

/* The rename step: every check first, then every name. 1 when done. */
static int rename_by_sections(int dialog_id) {
  splice_rule rule;
  char texts[2][ELECINFO_SPLICE_TEXT_BUFSIZE];
  if (!read_splice_rule(dialog_id, &rule, texts)) return 0;
  int count = 0;
  for (const name_sections_node *node = s_run.nodes; node != NULL; node = node->next) ++count;
  char *names = (char *)calloc((size_t)(count > 0 ? count : 1), ELECINFO_SECTION_BUFSIZE);
  int *layers = (int *)calloc((size_t)(count > 0 ? count : 1), sizeof(int));
  int ok = names != NULL && layers != NULL && check_new_names(&rule, count, names, layers);
  if (ok) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "spark_label_splice", &mark));
    UF_CALL(UF_DISP_refresh());
    int i = 0;
    for (const name_sections_node *node = s_run.nodes; node != NULL; node = node->next, ++i) {
      UF_CALL(UF_OBJ_set_name(node->body, names + (size_t)i * ELECINFO_SECTION_BUFSIZE));
      disp_solid_name_temp_text(SOURCE, &node->body, 1, 2.0);
    }
  }
  free(names);
  free(layers);
  return ok;
}

/* ---- dialog steps ---- */

static void splice_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  strcpy(s_state.split_char, "-");
}

static int splice_shown(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_2, s_state.head_add != 0);
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_4, s_state.tail_add != 0);
  set_all_sections_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rename_by_sections_ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return rename_by_sections(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int rename_by_sections_apply_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  rename_by_sections(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int head_toggle_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_2, MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_1));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int tail_toggle_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  MY_dlg_set_sensitive(SOURCE, dialog_id, SPARK_LABEL_SPLICE_STR_4, MY_dlg_ask_int(SOURCE, dialog_id, SPARK_LABEL_SPLICE_TOGGLE_3));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int sections_sensitivity_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_all_sections_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int split_picked_name_sections_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  split_picked_name_sections(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {SPARK_LABEL_SPLICE_TOGGLE_1, UF_STYLER_VALUE_CHANGED_CB, head_toggle_step},
    {SPARK_LABEL_SPLICE_TOGGLE_3, UF_STYLER_VALUE_CHANGED_CB, tail_toggle_step},
    {SPARK_LABEL_SPLICE_TOGGLE_6, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_7, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_9, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_11, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_13, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_15, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_17, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_19, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_TOGGLE_21, UF_STYLER_VALUE_CHANGED_CB, sections_sensitivity_step},
    {SPARK_LABEL_SPLICE_BLO_24, UF_STYLER_ACTIVATE_CB, split_picked_name_sections_step},
};

/* The rule is remembered when the dialog closes; OK and Apply ask the items
   they need themselves. The picked names' sections go with the run. */
static void run_splice_dialog(void) {
  char path[FRAME_PATH_BUFSIZE];
  state_path(path);
  MY_dialog dialog;
  elecinfo_remembered_dialog_init(&dialog, SOURCE, SPARK_LABEL_SPLICE_DIALOG, &s_record, path);
  dialog.defaults = splice_defaults;
  dialog.open = splice_shown;
  dialog.ok = rename_by_sections_ok_step;
  dialog.apply = rename_by_sections_apply_step;
  dialog.cancel = elecinfo_close_step;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.flags = MY_DIALOG_STEPS_READ_ITEMS;
  MY_dialog_run(&dialog);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  if (UF_CALL(UF_initialize()) != 0) return;
  run_reset();
  /* Renaming changes the part: it needs one, on an accepted release. */
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message("没有显示部件, 请先打开部件!");
  } else if (restrict_nx_versio()) {
    run_splice_dialog();
  }
  free_nodes();
  UF_CALL(UF_terminate());
}
