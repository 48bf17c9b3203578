/* Lists the CAM operations in the listing window, one line each: name, part
   and floor stock, tool Z offset, tool and reference tool, depth per cut,
   stepover, spindle speed, cut feed and the tool's holder, in fixed
   columns, under indented heading lines of their program groups. Changes
   nothing in the part.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\step_details_listing.txt; reads and writes
   D:\kx_conf\temp\step_details_listing.dat. */
#define UF_CALL_SOURCE "step_details_listing"

#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "camutil.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "pad_join_columns.h"
#include "step_details_listing_dlg_kx_items.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_param.h"
#include "uf_styler.h"

#define CATALOGUE FRAME_LANG_DIR "\\step_details_listing.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\step_details_listing.dat"

/* A value that was not read keeps this mark and shows empty. */
#define NOT_READ -999.0
/* An operation line keeps at most this many bytes (its cells are bounded). */
#define LINE_BUFSIZE 600

typedef struct listing_state {
  int which; /* RADIO_0: 0 all operations, else the picked ones */
} listing_state;
static_assert(sizeof(listing_state) == 4, "4-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(STEP_DETAILS_LISTING_RADIO_0, listing_state, which, 0, 1, 0, 0),
};
static listing_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 1, &s_state, sizeof s_state, 0};

typedef struct listing_run {
  camutil_selection start;
  int heading_due; /* the heading line is still to be written */
} listing_run;

static listing_run *run_of(MY_dialog *dialog) { return (listing_run *)dialog->user; }

/* One column: the line so far and the value placed to end at byte position
   end (the line's leading line end counted). */
static void put_cell(std::string &line, const std::string &value, int end) {
  char row[LINE_BUFSIZE];
  pad_join_columns(line.c_str(), value.c_str(), end, row, sizeof row);
  line = row;
}

static std::string number_text(double v) {
  if (v == NOT_READ) return "";
  char out[FRAME_NUMBER_TEXT_BUFSIZE];
  return MY_format_decimals_trim(v, 3, out);
}

static double ask_real(tag_t object, int index) {
  double v = NOT_READ;
  if (UF_CALL(UF_PARAM_ask_double_value(object, index, &v)) != 0) return NOT_READ;
  return v;
}

static int ask_int(tag_t object, int index) {
  int v = 0;
  if (UF_CALL(UF_PARAM_ask_int_value(object, index, &v)) != 0) return 0;
  return v;
}

static std::string name_of(tag_t object) {
  char name[UF_OBJ_NAME_BUFSIZE];
  camutil_name(object, name);
  return name;
}

static std::string floor_stock_text(tag_t oper, int subtype) {
  if (subtype == UF_mach_planar_mill_subtype || subtype == UF_mach_face_mill_subtype)
    return number_text(ask_real(oper, UF_PARAM_STOCK_FLOOR));
  if (subtype == UF_mach_cavity_mill_subtype || subtype == UF_mach_zlevel_subtype)
    return number_text(ask_real(oper, ask_int(oper, UF_PARAM_STOCK_PART_USE) == 1 ? UF_PARAM_STOCK_PART
                                                                                  : UF_PARAM_STOCK_FLOOR));
  return "";
}

static std::string depth_text(tag_t oper, int subtype) {
  int index = camutil_depth_per_cut_param(subtype);
  return index ? number_text(ask_real(oper, index)) : "";
}

/* The operation line of the listing. */
static std::string oper_line(tag_t oper) {
  int subtype = camutil_oper_subtype(oper);
  std::string line = "\n    " + name_of(oper);
  put_cell(line, subtype == UF_mach_drill_subtype ? "" : number_text(ask_real(oper, UF_PARAM_STOCK_PART)), 32);
  put_cell(line, floor_stock_text(oper, subtype), 40);
  std::string z_offset;
  if (ask_int(oper, UF_PARAM_TL_Z_OFFSET_TOG)) {
    double z = ask_real(oper, UF_PARAM_TL_Z_OFFSET);
    if (z != 0.0 && z != NOT_READ) z_offset = number_text(z);
  }
  put_cell(line, z_offset, 48);
  tag_t tool = camutil_oper_tool(oper);
  put_cell(line, tool != NULL_TAG ? name_of(tool) : "", 60);
  tag_t ref = NULL_TAG;
  UF_CALL(UF_OPER_ask_ref_cutter(oper, &ref));
  put_cell(line, ref != NULL_TAG ? name_of(ref) : "", 72);
  put_cell(line, depth_text(oper, subtype), 80);
  std::string stepover;
  if (subtype == UF_mach_fixed_contour_subtype && ask_int(oper, UF_PARAM_STEPOVER_TYPE) == 1)
    stepover = number_text(ask_real(oper, UF_PARAM_STEPOVER_DIST));
  put_cell(line, stepover, 88);
  put_cell(line, number_text(ask_real(oper, UF_PARAM_SPINDLE_RPM)), 96);
  put_cell(line, number_text(camutil_feed_value(oper, UF_PARAM_FEED_CUT)), 104);
  char holder[FRAME_ATTR_TEXT_BUFSIZE] = "";
  if (tool != NULL_TAG) read_obj_string_att(tool, "holder_name", holder);
  put_cell(line, holder, 114);
  return line;
}

static void heading(const char *title) {
  std::string line = std::string("\n  ") + title;
  MY_write_listing_window(line.c_str());
}

static void look_oper_inf(listing_run *run, tag_t node, int level) {
  char title[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("look_oper_inf_01:", title, CATALOGUE)) return;
  std::string name = name_of(node);
  if (strcasecmp(name.c_str(), "NONE") == 0) return;
  logical is_group = FALSE;
  UF_CALL(UF_NCGROUP_is_group(node, &is_group));
  if (is_group) {
    int count = 0;
    tag_t *members = NULL;
    if (UF_CALL(UF_NCGROUP_ask_member_list(node, &count, &members)) != 0) return;
    if (run->heading_due) {
      heading(title);
      run->heading_due = 0;
    } else if (level == 1 && count > 0) {
      heading(title);
    }
    if (count > 0) {
      std::string line = "\n" + std::string((size_t)(2 * (level - 1)), ' ') + name;
      MY_write_listing_window(line.c_str());
      for (int i = 0; i < count; ++i) look_oper_inf(run, members[i], level + 1);
    }
    if (members != NULL) UF_free(members);
    return;
  }
  if (!camutil_is_operation(node)) return;
  if (run->heading_due) {
    heading(title);
    run->heading_due = 0;
  }
  MY_write_listing_window(oper_line(node).c_str());
}

static void listing_defaults(MY_dialog *) { s_state.which = 0; }

static int apply_oper_info_cb(int, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  listing_run *run = run_of(dialog);
  run->heading_due = 1;
  tag_t *nodes = NULL;
  int count = 0;
  int chosen = s_state.which == 0 ? camutil_program_root_members("apply_c_01:", CATALOGUE, &nodes, &count)
                                  : camutil_choose_nodes(&run->start, "apply_c_02:", CATALOGUE, &nodes, &count);
  if (!chosen) return UF_UI_CB_CONTINUE_DIALOG;
  for (int i = 0; i < count; ++i) look_oper_inf(run, nodes[i], 1);
  if (nodes != NULL) UF_free(nodes);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int ok_listing(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t data) {
  apply_oper_info_cb(dialog_id, dialog, data);
  return UF_UI_CB_EXIT_DIALOG;
}

static void run_command(void) {
  if (!restrict_nx_versio()) return;
  if (!camutil_in_manufacturing(CATALOGUE)) return;
  listing_run run;
  memset(&run, 0, sizeof run);
  camutil_keep_start_selection(&run.start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = STEP_DETAILS_LISTING_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  char fail_text[FRAME_TEXT_BUFSIZE] = "";
  read_lang_text("apply_c_03:", fail_text, CATALOGUE);
  dialog.save_fail_text = fail_text;
  dialog.defaults = listing_defaults;
  dialog.apply = apply_oper_info_cb;
  dialog.ok = ok_listing;
  dialog.save_when = MY_DIALOG_SAVE_ON_OK;
  dialog.user = &run;
  MY_dialog_run(&dialog);
  camutil_free_selection(&run.start);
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
