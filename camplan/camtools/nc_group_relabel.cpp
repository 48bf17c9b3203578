/* Gives the program groups (and, when asked, the operations) picked in the
   operation navigator new names from one start name, in selection order: a
   running number with the start name's digit width, or a running letter.
   Because the new names may be the present names of other picked objects,
   every object first gets a unique temporary name, then its final one. Every
   clash is checked before the first rename; a run that has to stop part way
   gives the names back.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\nc_group_labeler.txt (shared with the group
   creation); reads and writes D:\kx_conf\temp\nc_group_relabel.dat. */
#define UF_CALL_SOURCE "nc_group_relabel"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cam_nodes.h"
#include "dialog_runner.h"
#include "kx_win.h"
#include "my_func.h"
#include "name_sequence.h"
#include "nc_group_relabel_dlg_items.h"
#include "program_folder_titler.h"
#include "uf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\nc_group_labeler.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\nc_group_relabel.dat"

/* The remembered dialog value, as stored: 4 bytes. */
typedef struct relabel_state {
  int rename_operations; /* TOGGLE_1 */
} relabel_state;
static_assert(sizeof(relabel_state) == 4, "4-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(NC_GROUP_RELABEL_TOGGLE_1, relabel_state, rename_operations, 0, 0),
};
static relabel_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 1, &s_state, sizeof s_state, 0};

static const char *const kEntryKeys[] = {"ufusr_01:", "ufusr_02:", "nc_group_relabel_01:"};
enum { T_NO_PART, T_NOT_CAM, T_NOTHING_PICKED, ENTRY_TEXTS };
static char s_entry_texts[ENTRY_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_entry_block = {CATALOGUE, kEntryKeys, ENTRY_TEXTS, s_entry_texts, 0};

static const char *const kDialogKeys[] = {"dlg_01:", "dlg_02:", "dlg_03:", "dlg_04:", "dlg_05:",
                                          "dlg_06:", "dlg_07:", "dlg_08:", "dlg_09:", "ok_dlg_01:",
                                          "ok_dlg_02:", "ok_dlg_03:"};
enum { D_01, D_NOT_ALNUM, D_03, D_PAST_Z, D_05, D_06, D_CLASH_1, D_CLASH_2, D_CLASH_3, D_TOO_WIDE,
       D_OPER_NAME_1, D_OPER_NAME_2, DIALOG_TEXTS };
static char s_dialog_texts[DIALOG_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {CATALOGUE, kDialogKeys, DIALOG_TEXTS, s_dialog_texts, 0};

static camutil_selection s_start;

static const char *dialog_text(int i) { return MY_lang_block_text(&s_dialog_block, i); }

/* One object of the run: its tag, whether it is a group, its name before. */
typedef struct relabel_item {
  tag_t object;
  int is_group;
  char before[UF_OBJ_NAME_BUFSIZE];
} relabel_item;

static int in_selection(tag_t object, const tag_t *nodes, int count) {
  for (int i = 0; i < count; ++i)
    if (nodes[i] == object) return 1;
  return 0;
}

/* An object outside the selection that bears name: a program group, or an
   operation (of operation_subtype when that is not negative). */
static int name_taken_outside(const char *name, const tag_t *nodes, int count, int operation_subtype) {
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) != 0 || object == NULL_TAG) return 0;
    if (in_selection(object, nodes, count)) continue;
    if (camutil_is_program_group(object)) return 1;
    if (operation_subtype < 0 ? camutil_is_operation(object) : camutil_oper_subtype(object) == operation_subtype) return 1;
  }
}

static void show_clash(const char *name) {
  char message[4 * FRAME_TEXT_BUFSIZE];
  snprintf(message, sizeof message, "%s %s %s %s %s", dialog_text(D_CLASH_1), name, dialog_text(D_CLASH_2), name,
           dialog_text(D_CLASH_3));
  MY_show_message(message);
}

/* Names one object: a group through the naming bridge, an operation
   directly. 1 when it bears the name. */
static int give_name(const relabel_item *item, const char *name) {
  if (item->is_group) return call_program_folder_titler(item->object, name);
  return UF_CALL(UF_OBJ_set_name(item->object, name)) == 0;
}

/* Every renamed object of items[0..count) back under its name before. */
static void restore_names(const relabel_item *items, int count) {
  for (int i = 0; i < count; ++i) give_name(&items[i], items[i].before);
}

static int upper_start_name(char *start) {
  for (char *c = start; *c; ++c) *c = (char)toupper((unsigned char)*c);
  return name_ends_in_letter_or_digit(start);
}

/* The objects to rename, in selection order. */
static int items_of(const tag_t *nodes, int count, int with_operations, relabel_item *items) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    int group = camutil_is_program_group(nodes[i]);
    if (!group && !(with_operations && camutil_is_operation(nodes[i]))) continue;
    items[n].object = nodes[i];
    items[n].is_group = group;
    camutil_name(nodes[i], items[n].before);
    ++n;
  }
  return n;
}

/* The final names of the run, in order; 0 after the message when one cannot
   be made (digit width above 7, or longer than a name may be). */
static int final_names(const char *start, int count, char (*names)[UF_OBJ_NAME_BUFSIZE]) {
  name_sequence seq;
  name_sequence_start(start, 0, &seq);
  for (int i = 0; i < count; ++i) {
    int made = name_sequence_next(&seq, names[i], UF_OBJ_NAME_BUFSIZE);
    if (made == NAME_SEQUENCE_TOO_WIDE) {
      MY_show_message(dialog_text(D_TOO_WIDE));
      return 0;
    }
    if (made != NAME_SEQUENCE_MADE) {
      show_clash(start);
      return 0;
    }
  }
  return 1;
}

/* The temporary names "R-I"; 0 when one could not be given (the names
   already changed come back). */
static int give_temporary_names(relabel_item *items, int count) {
  int r = rand();
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    snprintf(name, sizeof name, "%d-%d", r, i);
    if (!give_name(&items[i], name)) {
      MY_show_message(items[i].is_group ? "设定NC组群名称失败." : "设定NC程式名称失败.");
      restore_names(items, i);
      return 0;
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

static void give_final_names(relabel_item *items, int count, char (*names)[UF_OBJ_NAME_BUFSIZE],
                             const tag_t *nodes, int node_count) {
  for (int i = 0; i < count; ++i) {
    if (name_taken_outside(names[i], nodes, node_count, 260)) {
      show_clash(names[i]);
      give_name(&items[i], items[i].before);
      continue;
    }
    if (give_name(&items[i], names[i])) continue;
    if (items[i].is_group) {
      MY_show_message("设定NC程式名称失败.");
    } else {
      char present[UF_OBJ_NAME_BUFSIZE], message[3 * FRAME_TEXT_BUFSIZE];
      camutil_name(items[i].object, present);
      snprintf(message, sizeof message, "%s %s %s", dialog_text(D_OPER_NAME_1), present, dialog_text(D_OPER_NAME_2));
      MY_show_message(message);
    }
    give_name(&items[i], items[i].before);
  }
}

static int rename_selection(const char *start, const tag_t *nodes, int node_count) {
  int groups = 0, operations = 0;
  for (int i = 0; i < node_count; ++i) {
    if (camutil_is_program_group(nodes[i])) ++groups;
    else if (camutil_is_operation(nodes[i])) ++operations;
  }
  if (groups > 0 && operations > 0) {
    /* the text is only looked up; a catalogue without it ends the run */
    char mixed[FRAME_TEXT_BUFSIZE];
    if (!read_lang_text("set_group_or_oper_nam_01:", mixed, CATALOGUE)) return 1;
  }
  size_t n = strlen(start);
  char last = start[n - 1];
  if (last >= 'A' && last <= 'Z' && (int)last + node_count > 'Z') {
    MY_show_message(dialog_text(D_PAST_Z));
    return 0;
  }
  relabel_item *items = new relabel_item[node_count];
  char(*names)[UF_OBJ_NAME_BUFSIZE] = new char[node_count][UF_OBJ_NAME_BUFSIZE];
  int count = items_of(nodes, node_count, s_state.rename_operations, items);
  int answer = 0;
  if (final_names(start, count, names)) {
    int clash = 0;
    for (int i = 0; i < count && !clash; ++i) {
      if (!name_taken_outside(names[i], nodes, node_count, -1)) continue;
      show_clash(names[i]);
      clash = 1;
    }
    if (!clash && give_temporary_names(items, count)) {
      give_final_names(items, count, names, nodes, node_count);
      answer = 1;
    }
  }
  UF_CALL(UF_UI_ONT_refresh());
  delete[] names;
  delete[] items;
  return answer;
}

/* 1 when the run ended normally, 0 when it stopped with a message. */
static int rename_nc_groups_ok_cb(int dialog_id) {
  char start[FRAME_TEXT_BUFSIZE];
  MY_dlg_ask_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_RELABEL_STR_0, start, sizeof start);
  if (!upper_start_name(start)) {
    MY_show_message(dialog_text(D_NOT_ALNUM));
    return 0;
  }
  int count = 0;
  tag_t *nodes = NULL;
  int taken = cam_selection_take(UF_CALL_SOURCE, &s_start, &count, &nodes);
  if (taken == CAM_SELECTION_NO_MEMORY) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    return 0;
  }
  if (taken == CAM_SELECTION_NONE) {
    MY_show_message(MY_lang_block_text(&s_entry_block, T_NOTHING_PICKED));
    return 0;
  }
  int answer = rename_selection(start, nodes, count);
  UF_free(nodes);
  return answer;
}

static int relabel_ok(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return rename_nc_groups_ok_cb(dialog_id) ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int relabel_apply(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  rename_nc_groups_ok_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void relabel_defaults(MY_dialog *) { s_state.rename_operations = 0; }

static int open_relabel_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_RELABEL_STR_0, MY_ask_display_part_short_name(short_name));
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void run_relabel(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_entry_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(MY_lang_block_text(&s_entry_block, T_NO_PART));
    return;
  }
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM) {
    MY_show_message(MY_lang_block_text(&s_entry_block, T_NOT_CAM));
    return;
  }
  srand((unsigned int)kx_time());
  camutil_keep_start_selection(&s_start);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = NC_GROUP_RELABEL_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.texts = &s_dialog_block;
  dialog.defaults = relabel_defaults;
  dialog.open = open_relabel_dialog;
  dialog.apply = relabel_apply;
  dialog.ok = relabel_ok;
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_relabel);
}
