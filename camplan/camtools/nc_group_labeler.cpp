/* Creates empty NC program groups in the displayed part's CAM set-up: on
   request a row of parent groups, and under each parent (or directly under
   the target group) a row of program groups, all named from start names by
   a running number or letter. Existing parents in the target group are
   reused; program groups whose names exist are skipped.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\nc_group_labeler.txt; reads and writes
   D:\kx_conf\temp\nc_group_labeler.dat. */
#define UF_CALL_SOURCE "nc_group_labeler"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "cam_nodes.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "name_sequence.h"
#include "nc_group_labeler_dlg_kx_items.h"
#include "program_folder_titler.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\nc_group_labeler.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\nc_group_labeler.dat"
#define PARENT_NAME_MAX 29
#define PROGRAM_NAME_MAX 30

/* The remembered dialog values, as stored: 268 bytes. */
typedef struct nc_group_labeler_state {
  int create_parent_group;             /* TOGGLE_0 */
  int parent_group_count;              /* INT_2 */
  int prog_count;                      /* INT_1 */
  int child_group_add_parent_name;     /* TOGGLE_8 */
  int prog_on_root;                    /* TOGGLE_7 */
  int parent_group_init_use_part_name; /* TOGGLE_11 */
  int child_group_init_use_part_name;  /* TOGGLE_12 */
  char parent_group_name[80];          /* STR_1 */
  char prog_name[80];                  /* STR_0 */
  char child_prev_add_parent_group_char[80]; /* STR_8 */
} nc_group_labeler_state;
static_assert(offsetof(nc_group_labeler_state, parent_group_name) == 28 &&
                  offsetof(nc_group_labeler_state, prog_name) == 108 &&
                  offsetof(nc_group_labeler_state, child_prev_add_parent_group_char) == 188 &&
                  sizeof(nc_group_labeler_state) == 268,
              "268-byte record");

#define T nc_group_labeler_state
/* item | record, member | range | fallback | flags. The counts are checked
   by the run. */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(NC_GROUP_LABELER_TOGGLE_0, T, create_parent_group, 0, 0),
    MY_INT_FIELD(NC_GROUP_LABELER_INT_2, T, parent_group_count, -1e9, 1e9, 5, 0),
    MY_INT_FIELD(NC_GROUP_LABELER_INT_1, T, prog_count, -1e9, 1e9, 10, 0),
    MY_TOGGLE_FIELD(NC_GROUP_LABELER_TOGGLE_8, T, child_group_add_parent_name, 0, 0),
    MY_TOGGLE_FIELD(NC_GROUP_LABELER_TOGGLE_7, T, prog_on_root, 1, 0),
    MY_TOGGLE_FIELD(NC_GROUP_LABELER_TOGGLE_11, T, parent_group_init_use_part_name, 0, 0),
    MY_TOGGLE_FIELD(NC_GROUP_LABELER_TOGGLE_12, T, child_group_init_use_part_name, 1, 0),
    MY_TEXT_FIELD(NC_GROUP_LABELER_STR_1, T, parent_group_name, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NC_GROUP_LABELER_STR_0, T, prog_name, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NC_GROUP_LABELER_STR_8, T, child_prev_add_parent_group_char, 0),
};
#undef T
enum { FIELD_COUNT = (int)(sizeof kFields / sizeof kFields[0]) };
static nc_group_labeler_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, FIELD_COUNT, &s_state, sizeof s_state, 0};

static const char *const kEntryKeys[] = {"ufusr_01:", "ufusr_02:"};
static char s_entry_texts[2][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_entry_block = {CATALOGUE, kEntryKeys, 2, s_entry_texts, 0};

static const char *const kDialogKeys[] = {"dlg_01:", "dlg_02:", "dlg_03:", "dlg_04:", "dlg_05:", "dlg_06:",
                                          "dlg_07:", "dlg_08:", "dlg_09:"};
enum { D_01, D_NOT_ALNUM, D_NO_COUNT, D_04, D_NO_SETUP, D_NO_ROOT, D_07, D_08, D_09, DIALOG_TEXTS };
static char s_dialog_texts[DIALOG_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_dialog_block = {CATALOGUE, kDialogKeys, DIALOG_TEXTS, s_dialog_texts, 0};

/* The run's texts, read when first needed. */
static const char *const kRunKeys[] = {
    "nc_group_labeler_01:", "nc_group_labeler_02:", "nc_group_labeler_03:", "nc_group_labeler_04:",
    "nc_group_labeler_05:", "nc_group_labeler_06:", "nc_group_labeler_07:", "nc_group_labeler_08:",
    "nc_group_labeler_09:", "nc_group_labeler_10:", "nc_group_labeler_11:", "nc_group_labeler_12:",
    "nc_group_labeler_13:", "nc_group_labeler_14:", "ok_dlg_01:"};
enum { L_NO_SUBTYPE, L_NO_TYPES, L_PARENT_EMPTY, L_PARENT_NOT_ALNUM, L_PARENT_TOO_LONG, L_PARENT_HERE_1,
       L_PARENT_HERE_2, L_PARENT_ELSEWHERE_1, L_PARENT_ELSEWHERE_2, L_PARENT_NAME_FAILED, L_PROGRAM_TOO_LONG,
       L_PROGRAM_ELSEWHERE_1, L_PROGRAM_ELSEWHERE_2, L_PROGRAM_NAME_FAILED, L_TOO_WIDE, RUN_TEXTS };
static char s_run_texts[RUN_TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_run_block = {CATALOGUE, kRunKeys, RUN_TEXTS, s_run_texts, 0};
static const char *run_text(int i) { return MY_lang_block_text(&s_run_block, i); }

static void say_three(const char *before, const char *name, const char *after) {
  char message[3 * FRAME_TEXT_BUFSIZE + 200];
  snprintf(message, sizeof message, "%s %s %s", before, name, after);
  MY_show_message(message);
}

/* What the run creates groups from, and where. */
typedef struct labeler_run {
  char type[UF_OBJ_NAME_BUFSIZE + 64];
  char subtype[UF_OBJ_NAME_BUFSIZE + 64];
  tag_t target;
} labeler_run;

static int is_direct_member(tag_t group, tag_t object) {
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(group, &count, &members)) != 0) return 0;
  int found = 0;
  for (int i = 0; i < count && !found; ++i) found = members[i] == object;
  if (members != NULL) UF_free(members);
  return found;
}

/* Objects of the name that count: *here the first that is a direct member
   of group, *elsewhere whether one lies outside it. Program groups count, and
   operations (of operation_subtype when that is not negative). */
static void find_named(const char *name, tag_t group, int operation_subtype, tag_t *here, int *elsewhere) {
  *here = NULL_TAG;
  *elsewhere = 0;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG) {
    int counts = camutil_is_program_group(object) ||
                 (operation_subtype < 0 ? camutil_is_operation(object) : camutil_oper_subtype(object) == operation_subtype);
    if (!counts) continue;
    if (is_direct_member(group, object)) {
      if (*here == NULL_TAG) *here = object;
    } else {
      *elsewhere = 1;
    }
  }
}

/* A new program group named name under parent; NULL_TAG when it could not
   be created (reported). A group that cannot be named (name_failed is shown)
   or placed is deleted again rather than left unnamed or outside the tree. */
static tag_t create_group(const labeler_run *run, tag_t parent, const char *name, int name_failed) {
  tag_t group = NULL_TAG;
  if (UF_CALL(UF_NCPROG_create(run->type, run->subtype, &group)) != 0 || group == NULL_TAG) return NULL_TAG;
  int placed = 0;
  if (!call_program_folder_titler(group, name)) {
    MY_show_message(run_text(name_failed));
  } else {
    logical accepts = FALSE;
    placed = UF_CALL(UF_NCGROUP_can_accept_member(parent, group, &accepts)) == 0 && accepts &&
             UF_CALL(UF_NCGROUP_accept_member(parent, group)) == 0;
  }
  if (placed) return group;
  UF_CALL(UF_OBJ_delete_object(group));
  return NULL_TAG;
}

/* The template type and its first programme subtype; 0 after the message. */
static int template_of(labeler_run *run) {
  int count = 0;
  char **types = NULL;
  if (UF_CALL(UF_CAM_opt_ask_types(&count, &types)) != 0 || count == 0) {
    if (types != NULL) UF_free_string_array(count, types);
    MY_show_message(run_text(L_NO_TYPES));
    return 0;
  }
  snprintf(run->type, sizeof run->type, "%s", types[0]);
  for (int i = 0; i < count; ++i)
    if (strcmp(types[i], "TT") == 0) snprintf(run->type, sizeof run->type, "TT");
  UF_free_string_array(count, types);
  int sub_count = 0;
  char **subtypes = NULL;
  if (UF_CALL(UF_CAM_opt_ask_subtypes(run->type, UF_CAM_OPT_STYPE_CLS_PROG, &sub_count, &subtypes)) != 0 ||
      sub_count == 0) {
    if (subtypes != NULL) UF_free_string_array(sub_count, subtypes);
    say_three(run->type, run_text(L_NO_SUBTYPE), "");
    return 0;
  }
  snprintf(run->subtype, sizeof run->subtype, "%s", subtypes[0]);
  UF_free_string_array(sub_count, subtypes);
  return 1;
}

/* The first picked NC group, else the programme root. */
static tag_t target_group(tag_t root) {
  if (s_state.prog_on_root) return root;
  int count = 0;
  tag_t *nodes = NULL;
  tag_t target = root;
  if (UF_CALL(UF_UI_ONT_ask_selected_nodes(&count, &nodes)) != 0) return root;
  for (int i = 0; i < count; ++i) {
    logical group = FALSE;
    if (UF_CALL(UF_NCGROUP_is_group(nodes[i], &group)) == 0 && group) {
      target = nodes[i];
      break;
    }
  }
  if (nodes != NULL) UF_free(nodes);
  return target;
}

/* Step results: go on, or stop the run with its message shown. */
enum { STEP_ON = 1, STEP_STOP = 0 };

static int next_name(name_sequence *seq, char *name, size_t size) {
  int made = name_sequence_next(seq, name, size);
  if (made == NAME_SEQUENCE_TOO_WIDE) {
    MY_show_message(run_text(L_TOO_WIDE));
    return 0;
  }
  return made == NAME_SEQUENCE_MADE;
}

/* The program groups under receiver (the parent, or the target). */
static int create_programs(const labeler_run *run, tag_t receiver, const char *parent_name, name_sequence *programs) {
  for (int i = 0; i < s_state.prog_count; ++i) {
    char program[NAME_SEQUENCE_HEAD_SIZE + 16], name[3 * NAME_SEQUENCE_HEAD_SIZE];
    if (!next_name(programs, program, sizeof program)) return STEP_STOP;
    if (parent_name[0] != '\0' && s_state.child_group_add_parent_name)
      snprintf(name, sizeof name, "%s%s%s", parent_name, s_state.child_prev_add_parent_group_char, program);
    else
      snprintf(name, sizeof name, "%s", program);
    if (strlen(name) > PROGRAM_NAME_MAX) {
      say_three(name, run_text(L_PROGRAM_TOO_LONG), "");
      return STEP_STOP;
    }
    tag_t here = NULL_TAG;
    int elsewhere = 0;
    find_named(name, receiver, 110, &here, &elsewhere);
    if (here != NULL_TAG) continue;
    if (elsewhere) {
      say_three(run_text(L_PROGRAM_ELSEWHERE_1), name, run_text(L_PROGRAM_ELSEWHERE_2));
      continue;
    }
    create_group(run, receiver, name, L_PROGRAM_NAME_FAILED);
  }
  return STEP_ON;
}

/* The parent rows, or one row without a parent. */
static int create_rows(const labeler_run *run) {
  name_sequence programs, parents;
  name_sequence_start(s_state.prog_name, 1, &programs);
  if (!s_state.create_parent_group) return create_programs(run, run->target, "", &programs);
  name_sequence_start(s_state.parent_group_name, 1, &parents);
  for (int p = 0; p < s_state.parent_group_count; ++p) {
    char parent_name[NAME_SEQUENCE_HEAD_SIZE + 16];
    if (!next_name(&parents, parent_name, sizeof parent_name)) return STEP_STOP;
    if (strlen(parent_name) > PARENT_NAME_MAX) {
      MY_show_message(run_text(L_PARENT_TOO_LONG));
      return STEP_STOP;
    }
    tag_t parent = NULL_TAG;
    int elsewhere = 0;
    find_named(parent_name, run->target, -1, &parent, &elsewhere);
    if (parent != NULL_TAG) {
      say_three(run_text(L_PARENT_HERE_1), parent_name, run_text(L_PARENT_HERE_2));
    } else if (elsewhere) {
      say_three(run_text(L_PARENT_ELSEWHERE_1), parent_name, run_text(L_PARENT_ELSEWHERE_2));
      continue;
    } else {
      parent = create_group(run, run->target, parent_name, L_PARENT_NAME_FAILED);
      if (parent == NULL_TAG) continue;
    }
    if (s_state.child_group_add_parent_name) name_sequence_start(s_state.prog_name, 1, &programs);
    if (create_programs(run, parent, parent_name, &programs) == STEP_STOP) return STEP_STOP;
  }
  return STEP_ON;
}

/* 1 when the run completed, 0 when it stopped with a message. */
static int create_nc_group_names_cb(void) {
  if (!MY_lang_block_read(&s_run_block)) return 0;
  if (!name_ends_in_letter_or_digit(s_state.prog_name)) {
    MY_show_message(MY_lang_block_text(&s_dialog_block, D_NOT_ALNUM));
    return 0;
  }
  if (s_state.prog_count < 1) {
    MY_show_message(MY_lang_block_text(&s_dialog_block, D_NO_COUNT));
    return 0;
  }
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG) {
    MY_show_message(MY_lang_block_text(&s_dialog_block, D_NO_SETUP));
    return 0;
  }
  if (UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0 || root == NULL_TAG) {
    MY_show_message(MY_lang_block_text(&s_dialog_block, D_NO_ROOT));
    return 0;
  }
  labeler_run run;
  memset(&run, 0, sizeof run);
  if (!template_of(&run)) return 0;
  run.target = target_group(root);
  if (s_state.create_parent_group) {
    if (s_state.parent_group_name[0] == '\0') return MY_show_message(run_text(L_PARENT_EMPTY)), 0;
    if (!name_ends_in_letter_or_digit(s_state.parent_group_name))
      return MY_show_message(run_text(L_PARENT_NOT_ALNUM)), 0;
  }
  if (create_rows(&run) == STEP_STOP) return 0;
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

static int labeler_ok(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return create_nc_group_names_cb() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int labeler_apply(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  create_nc_group_names_cb();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void follow_toggles(int dialog_id) {
  int parents = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_LABELER_TOGGLE_0);
  int prefix = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, NC_GROUP_LABELER_TOGGLE_8);
  static const char *const kParentItems[] = {NC_GROUP_LABELER_INT_2, NC_GROUP_LABELER_TOGGLE_8,
                                             NC_GROUP_LABELER_TOGGLE_11, NC_GROUP_LABELER_STR_1};
  for (const char *item : kParentItems) MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, item, parents);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, NC_GROUP_LABELER_STR_8, parents && prefix);
}

static int toggle_changed(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  follow_toggles(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int part_name_toggle(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t data) {
  const char *field = strcmp(data->item_id, NC_GROUP_LABELER_TOGGLE_11) == 0 ? NC_GROUP_LABELER_STR_1
                                                                              : NC_GROUP_LABELER_STR_0;
  if (MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, data->item_id)) {
    char short_name[FRAME_TEXT_BUFSIZE];
    MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, field, MY_ask_display_part_short_name(short_name));
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void labeler_defaults(MY_dialog *) {
  memset(&s_state, 0, sizeof s_state);
  s_state.parent_group_count = 5;
  s_state.prog_count = 10;
  s_state.prog_on_root = 1;
  s_state.child_group_init_use_part_name = 1;
  strcpy(s_state.child_prev_add_parent_group_char, "-");
}

static int open_labeler_dialog(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char short_name[FRAME_TEXT_BUFSIZE];
  MY_ask_display_part_short_name(short_name);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_LABELER_STR_1,
                  s_state.parent_group_init_use_part_name ? short_name : s_state.parent_group_name);
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, NC_GROUP_LABELER_STR_0,
                  s_state.child_group_init_use_part_name ? short_name : s_state.prog_name);
  follow_toggles(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {NC_GROUP_LABELER_TOGGLE_0, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {NC_GROUP_LABELER_TOGGLE_8, UF_STYLER_VALUE_CHANGED_CB, toggle_changed},
    {NC_GROUP_LABELER_TOGGLE_11, UF_STYLER_VALUE_CHANGED_CB, part_name_toggle},
    {NC_GROUP_LABELER_TOGGLE_12, UF_STYLER_VALUE_CHANGED_CB, part_name_toggle},
};

static void run_labeler(void) {
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_entry_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    MY_show_message(MY_lang_block_text(&s_entry_block, 0));
    return;
  }
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != UF_APP_CAM) {
    MY_show_message(MY_lang_block_text(&s_entry_block, 1));
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = NC_GROUP_LABELER_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.texts = &s_dialog_block;
  dialog.defaults = labeler_defaults;
  dialog.open = open_labeler_dialog;
  dialog.apply = labeler_apply;
  dialog.ok = labeler_ok;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_labeler);
}
