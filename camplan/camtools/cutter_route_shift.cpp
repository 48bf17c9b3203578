/* Moves or copies the generated tool paths of operations without
   generating them again: by a vector typed in, from a base point to one or
   more target points, or turned about an axis of the work coordinate
   system. The GRIP programmes kx_grip_1 (translation) and kx_grip_2
   (rotation) do the geometric work on the operation they are given by name;
   a name longer than a GRIP text takes is cut for the call and always given
   back. Program groups stand for every operation below them.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\cutter_route_shift.txt; reads and writes
   D:\kx_conf\temp\cutter_route_shift.dat. */
#define UF_CALL_SOURCE "cutter_route_shift"

#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <vector>

#include "cam_nodes.h"
#include "cutter_route_shift_dlg_items.h"
#include "dialog_runner.h"
#include "install_root_locator.h"
#include "my_func.h"
#include "uf.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\cutter_route_shift.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\cutter_route_shift.dat"
#define MAX_OPERATIONS 1000
#define MAX_TARGETS 1000
/* Names up to this length go to a GRIP programme as they are. */
#define GRIP_NAME_MAX 20
#define GRIP_NAME_CUT 17

/* The remembered dialog values, as stored: 16 bytes. */
typedef struct route_shift_state {
  int move_or_copy; /* RADIO_1: 0 move, else copy */
  int rot_axis;     /* RADIO_12 */
  double rot_angle; /* REAL_16 */
} route_shift_state;
static_assert(offsetof(route_shift_state, rot_angle) == 8 && sizeof(route_shift_state) == 16, "16-byte record");

#define T route_shift_state
/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(CUTTER_ROUTE_SHIFT_RADIO_1, T, move_or_copy, 0, 1, 0, 0),
    MY_INT_FIELD(CUTTER_ROUTE_SHIFT_RADIO_12, T, rot_axis, 0, 2, 2, 0),
    MY_REAL_FIELD(CUTTER_ROUTE_SHIFT_REAL_16, T, rot_angle, -360000.0, 360000.0, 0.0, 0),
};
#undef T
static route_shift_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 3, &s_state, sizeof s_state, 0};

/* What one run holds; run_reset() makes it as a run starts. */
typedef struct route_shift_run {
  camutil_selection start;
  /* The rotation point picked in this run, and whether one was. */
  double rotation_point[3];
  int rotation_point_picked;
} route_shift_run;
static route_shift_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
}

/* The operations of the selection (at most MAX_OPERATIONS); empty after
   the message when none. */
static void collect_selected_operations(const char *none_key, cam_tag_list *ops) {
  memset(ops, 0, sizeof *ops);
  ops->max = MAX_OPERATIONS;
  int count = 0;
  tag_t *nodes = NULL;
  int taken = cam_selection_take(UF_CALL_SOURCE, &s_run.start, &count, &nodes);
  if (taken == CAM_SELECTION_NO_MEMORY) MY_show_message("分配内存失败, 可能是内存不够的原因!");
  if (taken == CAM_SELECTION_MADE) {
    cam_collect_selected_operations(UF_CALL_SOURCE, nodes, count, ops);
    UF_free(nodes);
  }
  if (ops->count == 0 && taken != CAM_SELECTION_NO_MEMORY) MY_show_catalogue_text(none_key, CATALOGUE);
}

/* An operation's name as a GRIP call may take it, and its name before. */
typedef struct grip_name {
  char passed[UF_OBJ_NAME_BUFSIZE];
  char before[UF_OBJ_NAME_BUFSIZE];
} grip_name;

static int name_borne(const char *name) {
  tag_t object = NULL_TAG;
  return UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG;
}

/* 1 with the name to pass; 0 when the operation is to be skipped (its name
   cannot be read, or the shortened name cannot be given). */
static int grip_operation_name(tag_t oper, grip_name *n) {
  if (UF_CALL(UF_OBJ_ask_name(oper, n->before)) != 0) return 0;
  if (strlen(n->before) <= GRIP_NAME_MAX) {
    strcpy(n->passed, n->before);
    return 1;
  }
  snprintf(n->passed, sizeof n->passed, "%.*s", GRIP_NAME_CUT, n->before);
  for (int i = 1; name_borne(n->passed); ++i) snprintf(n->passed, sizeof n->passed, "%.*s_%d", GRIP_NAME_CUT, n->before, i);
  return UF_CALL(UF_OBJ_set_name(oper, n->passed)) == 0;
}

static void restore_operation_name(tag_t oper, const grip_name *n) {
  if (strcasecmp(n->passed, n->before) != 0) UF_CALL(UF_OBJ_set_name(oper, n->before));
}

static void run_translate(tag_t oper, const double delta[3]) {
  grip_name n;
  if (!grip_operation_name(oper, &n)) return;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "", program[INSTALL_ROOT_PATH_BUFSIZE + 64];
  get_ug_path(install);
  snprintf(program, sizeof program, "%s\\kx\\application\\kx_grip_1.grx", install);
  double dx = delta[0], dy = delta[1], dz = delta[2], mode = s_state.move_or_copy, guard = KX_GRIP_GUARD;
  UF_args_t args[6] = {{UF_TYPE_CHAR, 0, n.passed}, {UF_TYPE_DOUBLE, 0, &dx},   {UF_TYPE_DOUBLE, 0, &dy},
                       {UF_TYPE_DOUBLE, 0, &dz},    {UF_TYPE_DOUBLE, 0, &mode}, {UF_TYPE_DOUBLE, 0, &guard}};
  UF_CALL(UF_call_grip(program, 6, args));
  restore_operation_name(oper, &n);
}

static void run_rotate(tag_t oper) {
  grip_name n;
  if (!grip_operation_name(oper, &n)) return;
  char install[INSTALL_ROOT_PATH_BUFSIZE] = "", program[INSTALL_ROOT_PATH_BUFSIZE + 64];
  get_ug_path(install);
  snprintf(program, sizeof program, "%s\\kx\\application\\kx_grip_2.grx", install);
  double axis = s_state.rot_axis, angle = s_state.rot_angle, mode = s_state.move_or_copy, guard = KX_GRIP_GUARD;
  UF_args_t args[5] = {{UF_TYPE_CHAR, 0, n.passed},
                       {UF_TYPE_DOUBLE, 0, &axis},
                       {UF_TYPE_DOUBLE, 0, &angle},
                       {UF_TYPE_DOUBLE, 0, &mode},
                       {UF_TYPE_DOUBLE, 0, &guard}};
  UF_CALL(UF_call_grip(program, 5, args));
  restore_operation_name(oper, &n);
}

static void set_undo_marks(int count) {
  for (int i = 0; i < count; ++i) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  }
}

static int move_by_vector(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  double delta[3] = {MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CUTTER_ROUTE_SHIFT_REAL_3),
                     MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CUTTER_ROUTE_SHIFT_REAL_4),
                     MY_dlg_ask_real(UF_CALL_SOURCE, dialog_id, CUTTER_ROUTE_SHIFT_REAL_5)};
  if (s_state.move_or_copy == 0 && delta[0] == 0 && delta[1] == 0 && delta[2] == 0) return UF_UI_CB_CONTINUE_DIALOG;
  cam_tag_list ops;
  collect_selected_operations("delta_cutter_route_shift_c_01:", &ops);
  if (ops.count > 0) {
    set_undo_marks(1);
    for (int i = 0; i < ops.count; ++i) run_translate(ops.tags[i], delta);
    UF_CALL(UF_UI_ONT_refresh());
    set_undo_marks(50);
  }
  cam_tag_list_free(&ops);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The base point and the target points, asked until anything but OK; 0
   when the base point is not given. */
static int ask_points(const char *base_prompt, const char *target_format, double base[3],
                      std::vector<std::vector<double>> &targets) {
  int mode = 0;
  double point[3] = {0, 0, 0};
  if (uc1616(base_prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) return 0;
  memcpy(base, point, sizeof point);
  while (targets.size() < MAX_TARGETS) {
    char prompt[2 * FRAME_TEXT_BUFSIZE];
    snprintf(prompt, sizeof prompt, target_format, (int)targets.size() + 1);
    if (uc1616(prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) break;
    targets.push_back({point[0], point[1], point[2]});
  }
  return 1;
}

/* 1 when the target format holds one "%d" and no other conversion. */
static int one_number_format(const char *format) {
  int conversions = 0;
  for (const char *c = format; *c; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') {
      ++c;
      continue;
    }
    if (c[1] != 'd') return 0;
    ++conversions;
  }
  return conversions == 1;
}

static int move_point_to_points(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  char base_prompt[FRAME_TEXT_BUFSIZE], target_format[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("form_pt_to_pt_cutter_route_shift_c_02:", base_prompt, CATALOGUE) ||
      !read_lang_text("form_pt_to_pt_cutter_route_shift_c_03:", target_format, CATALOGUE))
    return UF_UI_CB_CONTINUE_DIALOG;
  /* the catalogue's format is outside input: it may hold one number only */
  if (!one_number_format(target_format)) snprintf(target_format, sizeof target_format, "%%d");
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  cam_tag_list ops;
  collect_selected_operations("form_pt_to_pt_cutter_route_shift_c_01:", &ops);
  double base[3];
  std::vector<std::vector<double>> targets;
  if (ops.count > 0 && ask_points(base_prompt, target_format, base, targets) && !targets.empty()) {
    tag_t wcs = NULL_TAG;
    UF_CALL(UF_CSYS_ask_wcs(&wcs));
    double base_wcs[3];
    if (abs_to_wcsr(wcs, base, base_wcs)) {
      for (const std::vector<double> &target : targets) {
        double target_wcs[3];
        if (!abs_to_wcsr(wcs, target.data(), target_wcs)) continue;
        double delta[3] = {target_wcs[0] - base_wcs[0], target_wcs[1] - base_wcs[1], target_wcs[2] - base_wcs[2]};
        for (int i = 0; i < ops.count; ++i) run_translate(ops.tags[i], delta);
      }
    }
    UF_CALL(UF_UI_ONT_refresh());
    set_undo_marks(50);
  }
  cam_tag_list_free(&ops);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int pick_rotation_point(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  char prompt[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("sel_rotat_pt_c_01:", prompt, CATALOGUE)) return UF_UI_CB_CONTINUE_DIALOG;
  int mode = 0;
  double point[3] = {0, 0, 0};
  if (uc1616(prompt, &mode, 0, point) != UF_UI_POINT_GIVEN) return UF_UI_CB_CONTINUE_DIALOG;
  memcpy(s_run.rotation_point, point, sizeof point);
  s_run.rotation_point_picked = 1;
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int rotate(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  MY_dlg_record_from_dialog(dialog_id, dialog->record);
  tag_t wcs = NULL_TAG;
  double origin[3] = {0, 0, 0};
  int moved = 0;
  if (s_run.rotation_point_picked) {
    tag_t matrix = NULL_TAG;
    if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) == 0 && UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) == 0)
      moved = UF_CALL(UF_CSYS_set_origin(wcs, s_run.rotation_point)) == 0;
    /* without the WCS origin in hand the turn would go about the wrong point */
    if (!moved) return UF_UI_CB_CONTINUE_DIALOG;
  }
  cam_tag_list ops;
  collect_selected_operations("rotat_cutter_route_shift_c_01:", &ops);
  for (int i = 0; i < ops.count; ++i) run_rotate(ops.tags[i]);
  if (moved) UF_CALL(UF_CSYS_set_origin(wcs, origin));
  if (ops.count > 0) {
    UF_CALL(UF_UI_ONT_refresh());
    set_undo_marks(50);
  }
  cam_tag_list_free(&ops);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int keep_open(int, MY_dialog *, UF_STYLER_item_value_type_p_t) { return UF_UI_CB_CONTINUE_DIALOG; }

static void shift_defaults(MY_dialog *) {
  s_state.move_or_copy = 0;
  s_state.rot_axis = 2;
  s_state.rot_angle = 0.0;
}

/* item | reason | step */
static const MY_dialog_item kItems[] = {
    {CUTTER_ROUTE_SHIFT_ACTION_6, UF_STYLER_ACTIVATE_CB, move_by_vector},
    {CUTTER_ROUTE_SHIFT_ACTION_9, UF_STYLER_ACTIVATE_CB, move_point_to_points},
    {CUTTER_ROUTE_SHIFT_ACTION_13, UF_STYLER_ACTIVATE_CB, pick_rotation_point},
    {CUTTER_ROUTE_SHIFT_ACTION_14, UF_STYLER_ACTIVATE_CB, rotate},
};

static void run_route_shift(void) {
  run_reset();
  MY_check_apple_ug_ve();
  if (!restrict_nx_versio()) return;
  camutil_keep_start_selection(&s_run.start);
  MY_dialog dialog;
  memset(&dialog, 0, sizeof dialog);
  dialog.source = UF_CALL_SOURCE;
  dialog.dialog_file = CUTTER_ROUTE_SHIFT_DIALOG;
  dialog.record = &s_record;
  dialog.state_file = STATE_FILE;
  dialog.save_fail_text = "写默认值错误!";
  dialog.defaults = shift_defaults;
  dialog.apply = keep_open;
  dialog.ok = keep_open;
  dialog.items = kItems;
  dialog.item_count = (int)(sizeof kItems / sizeof kItems[0]);
  show_fail_status(MY_dialog_run(&dialog));
  camutil_free_selection(&s_run.start);
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  cam_utility_entry(UF_CALL_SOURCE, run_route_shift);
}
