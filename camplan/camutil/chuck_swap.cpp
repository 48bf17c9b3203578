/* Manages the holders of the tools of the picked operations: lists each tool
   with its holder, removes the tools' holder sections, or gives the tools a
   holder of the holder library (its sections rebuilt from the library's
   text, its name in the tool attribute holder_name), optionally showing the
   last tool and its holder as temporary solids.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\chuck_swap.txt, D:\kx_conf\lang\burn_heading_plane.txt,
   D:\kx_conf\config_holder_libref.def; reads and writes
   D:\kx_conf\temp\chuck_swap.dat. */
#define UF_CALL_SOURCE "chuck_swap"

#include <stddef.h>
#include <string.h>

#include <string>
#include <vector>

#include "camutil.h"
#include "chuck_swap_dlg_kx_items.h"
#include "dialog_runner.h"
#include "holder_library.h"
#include "my_func.h"
#include "tool_solids.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_cam.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\chuck_swap.txt"
#define SOLID_CATALOGUE FRAME_LANG_DIR "\\burn_heading_plane.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\chuck_swap.dat"
#define I(n) CHUCK_SWAP_##n

/* At most this many tools are gathered from a selection. */
#define TOOLS_MAX 500
static const double kDegree = 0.01745329251994328;
static const int kToolColour = 75, kHolderColour = 105;

typedef struct chuck_dialog_state {
  int show_solids;   /* TOGGLE_0 */
  int holder_entry;  /* OPTION_0 */
} chuck_dialog_state;
static_assert(sizeof(chuck_dialog_state) == 8, "8-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_TOGGLE_FIELD(I(TOGGLE_0), chuck_dialog_state, show_solids, 0, 0),
    MY_INT_FIELD(I(OPTION_0), chuck_dialog_state, holder_entry, 0, 100000, 0, MY_FIELD_SET_BY_COMMAND),
};
static chuck_dialog_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};

static const tool_solid_texts kSolidTexts = {SOLID_CATALOGUE, "create_solid_too_01:", "create_solid_holde_01:"};

typedef struct chuck_run {
  camutil_selection start;
  holder_libref_rec *holders;
  tag_t tool_solid, holder_solid;
} chuck_run;

static chuck_run *run_of(MY_dialog *dialog) { return (chuck_run *)dialog->user; }

/* The tools of the action's nodes, and the axis code of the last node's
   operation (first one found depth first in a group); 0 after the action's
   message when nothing is picked now or at the start. */
static int gather_tools(chuck_run *run, const char *empty_key, std::vector<tag_t> &tools, int *axis_code) {
  tag_t *nodes = NULL;
  int count = 0;
  if (!camutil_choose_nodes(&run->start, empty_key, CATALOGUE, &nodes, &count)) return 0;
  std::vector<tag_t> found(TOOLS_MAX);
  tag_t first_oper = NULL_TAG;
  found.resize((size_t)camutil_collect_tools(nodes, count, found.data(), TOOLS_MAX, &first_oper));
  UF_free(nodes);
  tools = found;
  if (axis_code) *axis_code = first_oper != NULL_TAG ? oper_tool_axis_code(first_oper) : 0;
  return 1;
}

static std::string name_of(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  camutil_name(object, name);
  return name;
}

/* Right-aligned cell with one blank after the text, 0 after the message
   for a text over 2000 bytes. */
static int cell(const std::string &text, int width, std::string &out) {
  char built[CAMUTIL_CELL_BUFSIZE];
  if (!camutil_align_cell(text.c_str(), CAMUTIL_ALIGN_RIGHT, width, 1, built, sizeof built)) {
    MY_show_catalogue_text("left_center_right_align_cha_01:", CATALOGUE);
    return 0;
  }
  out = built;
  return 1;
}

static void set_sel_holder_inf(int dialog_id, chuck_run *run, const std::vector<tag_t> &tools) {
  char t1[FRAME_TEXT_BUFSIZE], t2[FRAME_TEXT_BUFSIZE], t3[FRAME_TEXT_BUFSIZE], t4[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("set_sel_holder_inf_01:", t1, CATALOGUE) || !read_lang_text("set_sel_holder_inf_02:", t2, CATALOGUE) ||
      !read_lang_text("set_sel_holder_inf_03:", t3, CATALOGUE) || !read_lang_text("set_sel_holder_inf_04:", t4, CATALOGUE))
    return;
  std::string text = std::string("    ") + t1 + "        " + t2 + "      " + t3;
  for (tag_t tool : tools) {
    std::string name = name_of(tool);
    if (name.empty()) continue;
    char holder[FRAME_ATTR_TEXT_BUFSIZE] = "";
    int has_holder = read_obj_string_att(tool, "holder_name", holder);
    const holder_libref_rec *h = has_holder ? find_holder_rec_by_name(run->holders, holder) : NULL;
    std::string c1, c2, c3;
    if (!cell(name, 12, c1) || !cell(has_holder ? holder : t4, 14, c2) || !cell(h ? h->remark : "", 14, c3)) return;
    text += "\n" + c1 + c2 + c3;
  }
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(MTXT_2), text.c_str());
}

/* The tool's holder sections deleted, last first, and its holder_name. */
static void remove_holder(tag_t tool) {
  int n = camutil_tool_section_count(tool);
  if (n == 0) return;
  for (int i = n - 1; i >= 0; --i) UF_CALL(UF_CUTTER_delete_holder_section(tool, i));
  delete_obj_string_att(tool, "holder_name");
}

static int chosen_holder_name(int dialog_id, char name[FRAME_TEXT_BUFSIZE]) {
  int entry = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0));
  name[0] = '\0';
  if (entry > 0) MY_dlg_entry_text(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entry, name, FRAME_TEXT_BUFSIZE);
  return entry;
}

/* ---- dialog steps ---- */

static int holder_chosen(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char name[FRAME_TEXT_BUFSIZE];
  chosen_holder_name(dialog_id, name);
  const holder_libref_rec *h = name[0] ? find_holder_rec_by_name(run_of(dialog)->holders, name) : NULL;
  MY_dlg_set_text(UF_CALL_SOURCE, dialog_id, I(WIDE_S_2), h ? h->remark : "");
  return UF_UI_CB_CONTINUE_DIALOG;
}

static void chuck_defaults(MY_dialog *) { memset(&s_state, 0, sizeof s_state); }

static int open_chuck(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  chuck_run *run = run_of(dialog);
  char none[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("constructor_c_01:", none, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  MY_read_holder_libre(HOLDER_LIBREF_KEY, &run->holders, HOLDER_LIBREF_PATH);
  std::vector<const char *> entries{none};
  for (const holder_libref_rec *h = run->holders; h; h = h->next) entries.push_back(h->holder_name);
  MY_dlg_set_entries(UF_CALL_SOURCE, dialog_id, I(OPTION_0), entries.data(), (int)entries.size());
  MY_dlg_set_int(UF_CALL_SOURCE, dialog_id, I(OPTION_0),
                 s_state.holder_entry < (int)entries.size() ? s_state.holder_entry : 0);
  return holder_chosen(dialog_id, dialog, data);
}

static int look_holder_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  chuck_run *run = run_of(dialog);
  std::vector<tag_t> tools;
  if (!gather_tools(run, "look_holder_c_01:", tools, NULL)) return UF_UI_CB_CONTINUE_DIALOG;
  set_sel_holder_inf(dialog_id, run, tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int delete_holder_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  chuck_run *run = run_of(dialog);
  std::vector<tag_t> tools;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "chuck_swap", &mark));
  /* a tool lost while gathering would leave the others half changed */
  camutil_action action;
  camutil_action_begin(&action);
  if (gather_tools(run, "delete_holder_c_01:", tools, NULL))
    for (tag_t tool : tools) remove_holder(tool);
  if (!camutil_action_end(&action)) return UF_UI_CB_CONTINUE_DIALOG;
  set_sel_holder_inf(dialog_id, run, tools);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The last tool and its new holder at the absolute origin along the axis. */
static void preview(chuck_run *run, tag_t tool, int code) {
  double dia = 0, len = 0, corner = 0, offset = 0;
  UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_DIAMETER, &dia));
  UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_HEIGHT, &len));
  UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_COR1_RAD, &corner));
  UF_CALL(UF_PARAM_ask_double_value(tool, UF_PARAM_TL_HOLDER_OFFSET, &offset));
  double tip[3] = {0, 0, 0}, axis[3];
  if (!create_solid_tool(dia, len, corner, tip, code, kToolColour, &kSolidTexts, &run->tool_solid)) return;
  axis_code_vector(code, axis);
  double base[3] = {axis[0] * (len - offset), axis[1] * (len - offset), axis[2] * (len - offset)};
  create_solid_holder(tool, base, code, kHolderColour, 0.0, &kSolidTexts, &run->holder_solid);
}

static int chuck_swap_c(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  chuck_run *run = run_of(dialog);
  char name[FRAME_TEXT_BUFSIZE];
  /* "no holder" is no holder to give: the tools stay as they are */
  if (chosen_holder_name(dialog_id, name) <= 0) {
    MY_show_catalogue_text("chuck_swap_c_01:", CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  int show_solids = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, I(TOGGLE_0));
  const holder_libref_rec *h = find_holder_rec_by_name(run->holders, name);
  /* the new sections are read before any tool loses its old ones */
  holder_section *sections = NULL;
  if (h == NULL || !get_char_holder_section_dat(h->holder_name, h->sections, &sections) || sections == NULL) {
    free_holder_sections(&sections);
    MY_show_catalogue_text("chuck_swap_c_03:", CATALOGUE);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  std::vector<tag_t> tools;
  int code = 0;
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, "chuck_swap", &mark));
  camutil_action action;
  camutil_action_begin(&action);
  if (!gather_tools(run, "chuck_swap_c_02:", tools, &code)) tools.clear();
  for (tag_t tool : tools) {
    remove_holder(tool);
    for (const holder_section *s = sections; s; s = s->next)
      UF_CALL(UF_CUTTER_create_holder_section(tool, -1, s->diameter, s->length, s->taper * kDegree, s->corner));
    delete_obj_string_att(tool, "holder_name");
    UF_ATTR_value_t value;
    value.type = UF_ATTR_string;
    value.value.string = name;
    UF_CALL(UF_ATTR_assign(tool, "holder_name", value));
  }
  int clean = camutil_action_end(&action);
  free_holder_sections(&sections);
  if (!clean) return UF_UI_CB_CONTINUE_DIALOG;
  set_sel_holder_inf(dialog_id, run, tools);
  if (show_solids && !tools.empty()) {
    /* a preview that fails halfway leaves no solid behind */
    camutil_action shown;
    camutil_action_begin(&shown);
    preview(run, tools.back(), code);
    if (!camutil_action_end(&shown)) run->tool_solid = run->holder_solid = NULL_TAG;
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int close_chuck(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  chuck_run *run = run_of(dialog);
  delete_temp_solid(&run->tool_solid);
  delete_temp_solid(&run->holder_solid);
  return UF_UI_CB_EXIT_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {I(OPTION_0), UF_STYLER_ACTIVATE_CB, holder_chosen},
    {I(ACTION_4), UF_STYLER_ACTIVATE_CB, look_holder_c},
    {I(ACTION_7), UF_STYLER_ACTIVATE_CB, delete_holder_c},
    {I(ACTION_6), UF_STYLER_ACTIVATE_CB, chuck_swap_c},
};

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  chuck_run run;
  memset(&run, 0, sizeof run);
  camutil_keep_start_selection(&run.start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CHUCK_SWAP_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = chuck_defaults;
  dialog.open = open_chuck;
  dialog.close = close_chuck;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  dialog.save_when = MY_DIALOG_SAVE_ON_CLOSE;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  camutil_free_selection(&run.start);
  free_holder_libref_list(&run.holders);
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
