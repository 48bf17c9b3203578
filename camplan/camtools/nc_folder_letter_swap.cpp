/* Replaces the first occurrence of a text in the names of NC program groups:
   every group of the programme tree, or the groups picked in the operation
   navigator. Names that other objects bear are put to the user first; the
   renaming goes through temporary names, so that groups may take names that
   other groups of the same run give up. A group whose new name another
   object bears at the end keeps its name.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\nc_folder_letter_swap.txt; reads and writes
   D:\kx_conf\temp\nc_folder_letter_swap.dat. */
#define UF_CALL_SOURCE "nc_folder_letter_swap"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cam_nodes.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "nc_folder_letter_swap_dlg_items.h"
#include "program_folder_titler.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\nc_folder_letter_swap.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\nc_folder_letter_swap.dat"

/* The remembered dialog values, as stored: 516 bytes. */
typedef struct letter_swap_state {
  int replace_range;      /* RADIO_3: 0 every group under the root, else the picked ones */
  char find_char[256];    /* STR_0 */
  char replace_char[256]; /* STR_1 */
} letter_swap_state;
static_assert(offsetof(letter_swap_state, find_char) == 4 && offsetof(letter_swap_state, replace_char) == 260 &&
                  sizeof(letter_swap_state) == 516,
              "516-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(NC_FOLDER_LETTER_SWAP_RADIO_3, letter_swap_state, replace_range, 0, 1, 0, 0),
    MY_TEXT_FIELD(NC_FOLDER_LETTER_SWAP_STR_0, letter_swap_state, find_char, 0),
    MY_TEXT_FIELD(NC_FOLDER_LETTER_SWAP_STR_1, letter_swap_state, replace_char, 0),
};
static letter_swap_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 3, &s_state, sizeof s_state, 0};

static const char *const kKeys[] = {"replace_cha_01:", "replace_cha_02:", "replace_cha_03:", "replace_cha_04:",
                                    "replace_cha_05:", "replace_cha_06:", "replace_cha_07:", "replace_cha_08:",
                                    "replace_cha_09:", "replace_cha_10:"};
enum { T_NO_SETUP, T_NO_ROOT, T_NO_OBJECT, T_NOTHING_PICKED, T_NO_MATCH, T_ASK_1, T_ASK_2, T_FAIL_1, T_FAIL_2,
       T_FAIL_3, TEXTS };
static char s_texts[TEXTS][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXTS, s_texts, 0};
static const char *text(int i) { return MY_lang_block_text(&s_block, i); }

static camutil_selection s_start;

/* An object of the programme tree by name. */
struct named_object {
  std::string name;
  tag_t tag;
};

static void say(int key) { MY_show_message(text(key)); }

static void upper(char *s) {
  for (; *s; ++s) *s = (char)toupper((unsigned char)*s);
}

static int is_group(tag_t object) {
  logical group = FALSE;
  return UF_CALL(UF_NCGROUP_is_group(object, &group)) == 0 && group;
}

/* The object and everything below it, a group before its members; an object
   whose name cannot be read is left out with what lies below it. */
static void collect_prog_objects(tag_t object, std::vector<named_object> &objects) {
  char name[UF_OBJ_NAME_BUFSIZE];
  if (UF_CALL(UF_OBJ_ask_name(object, name)) != 0) return;
  objects.push_back({name, object});
  if (!is_group(object)) return;
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(object, &count, &members)) != 0) return;
  for (int i = 0; i < count; ++i) collect_prog_objects(members[i], objects);
  if (members != NULL) UF_free(members);
}

/* Every group below (and with) the root whose name holds find; "NONE" is
   skipped with all below it; operations are not visited. */
static void collect_groups_with_text(tag_t object, const char *find, std::vector<named_object> &groups) {
  if (!is_group(object)) return;
  char name[UF_OBJ_NAME_BUFSIZE];
  if (UF_CALL(UF_OBJ_ask_name(object, name)) != 0) return;
  if (strcmp(name, "NONE") == 0) return;
  if (strstr(name, find) != NULL) groups.push_back({name, object});
  int count = 0;
  tag_t *members = NULL;
  if (UF_CALL(UF_NCGROUP_ask_member_list(object, &count, &members)) != 0) return;
  for (int i = 0; i < count; ++i) collect_groups_with_text(members[i], find, groups);
  if (members != NULL) UF_free(members);
}

/* The picked program groups whose names hold find, in selection order.
   0 after the message when nothing is picked. */
static int collect_picked_groups(const char *find, std::vector<named_object> &groups) {
  int count = 0;
  tag_t *nodes = NULL;
  int taken = cam_selection_take(UF_CALL_SOURCE, &s_start, &count, &nodes);
  if (taken == CAM_SELECTION_NO_MEMORY) {
    MY_show_message("分配内存失败, 可能是内存不够的原因!");
    return 0;
  }
  if (taken == CAM_SELECTION_NONE) {
    say(T_NOTHING_PICKED);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    char name[UF_OBJ_NAME_BUFSIZE];
    if (!camutil_is_program_group(nodes[i])) continue;
    camutil_name(nodes[i], name);
    if (name[0] == '\0') continue;
    if (strcmp(name, "NONE") == 0 || strstr(name, find) == NULL) continue;
    groups.push_back({name, nodes[i]});
  }
  UF_free(nodes);
  return 1;
}

static std::string replaced(const std::string &name, const char *find, const char *replacement) {
  size_t at = name.find(find);
  if (at == std::string::npos) return name;
  return name.substr(0, at) + replacement + name.substr(at + strlen(find));
}

static int is_candidate(tag_t tag, const std::vector<named_object> &candidates) {
  for (const named_object &c : candidates)
    if (c.tag == tag) return 1;
  return 0;
}

/* An object of the tree, other than a candidate, that bears name. */
static int borne_by_other(const std::string &name, const std::vector<named_object> &objects,
                          const std::vector<named_object> &candidates) {
  for (const named_object &o : objects)
    if (o.name == name && !is_candidate(o.tag, candidates)) return 1;
  return 0;
}

static int borne_by_any(const std::string &name, const std::vector<named_object> &objects) {
  for (const named_object &o : objects)
    if (o.name == name) return 1;
  return 0;
}

/* 1 when the user wants to stop over a clash. */
static int user_stops_over_clashes(const std::vector<named_object> &objects,
                                   const std::vector<named_object> &candidates) {
  for (const named_object &c : candidates) {
    std::string fresh = replaced(c.name, s_state.find_char, s_state.replace_char);
    for (const named_object &o : objects) {
      if (o.name != fresh || is_candidate(o.tag, candidates)) continue;
      char question[4 * FRAME_TEXT_BUFSIZE];
      snprintf(question, sizeof question, "%s(%s)%s", text(T_ASK_1), fresh.c_str(), text(T_ASK_2));
      if (MY_ask_yes_back_no(question)) return 1;
    }
  }
  return 0;
}

static void show_rename_failure(const named_object &c, const char *fresh) {
  char message[6 * FRAME_TEXT_BUFSIZE];
  snprintf(message, sizeof message, "%s %s %s %s %s", text(T_FAIL_1), c.name.c_str(), text(T_FAIL_2), fresh,
           text(T_FAIL_3));
  MY_show_message(message);
}

/* The temporary names kxkx_N; 0 when one could not be given: the failure is
   shown and the groups renamed so far get their names back, so that no
   group is left under a temporary name. */
static int give_temporary_names(const std::vector<named_object> &objects, const std::vector<named_object> &candidates) {
  int n = 1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    char temporary[UF_OBJ_NAME_BUFSIZE];
    do snprintf(temporary, sizeof temporary, "kxkx_%d", n++);
    while (borne_by_any(temporary, objects));
    if (call_program_folder_titler(candidates[i].tag, temporary)) continue;
    show_rename_failure(candidates[i], temporary);
    for (size_t k = 0; k < i; ++k) call_program_folder_titler(candidates[k].tag, candidates[k].name.c_str());
    return 0;
  }
  return 1;
}

static void rename_candidates(const std::vector<named_object> &objects, const std::vector<named_object> &candidates) {
  if (!give_temporary_names(objects, candidates)) return;
  for (const named_object &c : candidates) {
    std::string fresh = replaced(c.name, s_state.find_char, s_state.replace_char);
    /* a name another object bears: the group keeps its own */
    if (borne_by_other(fresh, objects, candidates)) {
      call_program_folder_titler(c.tag, c.name.c_str());
      continue;
    }
    if (call_program_folder_titler(c.tag, fresh.c_str())) continue;
    show_rename_failure(c, fresh.c_str());
    call_program_folder_titler(c.tag, c.name.c_str());
  }
}

static void names_unread(void) { MY_show_message("程序树的名称未能全部读出 (见信息窗口), 没有替换任何名称!"); }

/* 1 when the run completed, 0 when it stopped. */
static int replace_cha(void) {
  upper(s_state.find_char);
  upper(s_state.replace_char);
  tag_t setup = NULL_TAG, root = NULL_TAG;
  if (UF_CALL(UF_SETUP_ask_setup(&setup)) != 0 || setup == NULL_TAG) return say(T_NO_SETUP), 0;
  if (UF_CALL(UF_SETUP_ask_program_root(setup, &root)) != 0 || root == NULL_TAG) return say(T_NO_ROOT), 0;
  // Every name is read before any is replaced: a group whose name cannot
  // be read (reported) would keep its old letter beside groups that take
  // the new one, so a failed read stops the run with nothing renamed.
  const int failures_before = MY_reported_call_failures();
  std::vector<named_object> objects, candidates;
  collect_prog_objects(root, objects);
  if (MY_reported_call_failures() != failures_before) return names_unread(), 0;
  if (objects.empty()) return say(T_NO_OBJECT), 0;
  if (s_state.replace_range == 0)
    collect_groups_with_text(root, s_state.find_char, candidates);
  else if (!collect_picked_groups(s_state.find_char, candidates))
    return 0;
  if (MY_reported_call_failures() != failures_before) return names_unread(), 0;
  if (candidates.empty()) return say(T_NO_MATCH), 0;
  if (user_stops_over_clashes(objects, candidates)) return 0;
  rename_candidates(objects, candidates);
  UF_CALL(UF_UI_ONT_refresh());
  return 1;
}

static int swap_ok(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  return replace_cha() ? UF_UI_CB_EXIT_DIALOG : UF_UI_CB_CONTINUE_DIALOG;
}

static int swap_apply(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  replace_cha();
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void swap_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

static void run_letter_swap(void) {
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  camutil_keep_start_selection(&s_start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = NC_FOLDER_LETTER_SWAP_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.texts = &s_block;
  dialog.defaults = swap_defaults;
  dialog.apply = swap_apply;
  dialog.ok = swap_ok;
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_letter_swap);
}
