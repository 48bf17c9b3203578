/* active_axes_placer: puts the work coordinate system on the box of a set
   of solids (at first every solid shown on the screen): its Z axis along
   one of the six absolute directions, its X axis turned in quarter turns,
   its origin at the box centre, a corner, a face or a picked point. Every
   change in the dialog sets the WCS at once; one undo brings back the WCS
   the run started with. ACTION_8 keeps the current WCS as a coordinate
   system object.
   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads lang\active_axes_placer.txt; reads and writes
   temp\active_axes_placer.dat (20 bytes). */
#define UF_CALL_SOURCE "active_axes_placer"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "active_axes_placer_dlg_kx_items.h"
#include "dialog_runner.h"
#include "geomlib.h"
#include "moves.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define PLACER_ITEM(id) ACTIVE_AXES_PLACER_##id
#define CATALOGUE MOVES_CATALOGUE("active_axes_placer")
#define STATE_FILE "D:\\kx_conf\\temp\\active_axes_placer.dat"

/* The 20 bytes of temp\active_axes_placer.dat, laid out as its file. */
typedef struct placer_state {
  int z_choice;     /* RADIO_0 */
  int level;        /* RADIO_1 */
  int face;         /* RADIO_3 */
  int x_turn;       /* RADIO_5 */
  int box_method;   /* RADIO_6 */
} placer_state;
static_assert(sizeof(placer_state) == 20, "active_axes_placer.dat is 20 bytes");
static_assert(offsetof(placer_state, box_method) == 16, "RADIO_6 at 16");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kPlacerFields[] = {
    MY_INT_FIELD(PLACER_ITEM(RADIO_0), placer_state, z_choice, 0, 5, 0, 0),
    MY_INT_FIELD(PLACER_ITEM(RADIO_1), placer_state, level, 0, 3, 0, 0),
    MY_INT_FIELD(PLACER_ITEM(RADIO_3), placer_state, face, 0, 5, 0, 0),
    MY_INT_FIELD(PLACER_ITEM(RADIO_5), placer_state, x_turn, 0, 3, 0, 0),
    MY_INT_FIELD(PLACER_ITEM(RADIO_6), placer_state, box_method, 0, 1, 0, 0),
};

/* The run: the working set and its box, the picked points. */
typedef struct placer_run {
  tag_t *solids;      /* host memory */
  int solid_count;
  double box_min[3], box_max[3];
  int box_known;
  double point_a[3], point_b[3];
  int have_a, have_b;
  int point_mode;
  tag_t shown_csys;   /* the temporary csys the dialog made the WCS last */
  placer_state state;
  MY_dlg_record record;
} placer_run;

static placer_run s_run;

static const char *const kKeys[4] = {"ufusr_01:", "z_axis_csys_sel_point_01:", "xy_csys_sel_point_01:",
                                     "select_solid_01:"};
enum { TEXT_NO_SOLID, TEXT_POINT_A, TEXT_POINT_B, TEXT_SELECT };

/* One catalogue text; 0 (after the reader's box) when it cannot be read. */
static int placer_text(int index, char text[FRAME_TEXT_BUFSIZE]) { return read_lang_text(kKeys[index], text, CATALOGUE); }

/* The box of the working set by the method; 0 after "compute err". */
static int compute_box(int method) {
  int ok = 0;
  if (method == 0) {
    ok = MY_solids_bound_box(s_run.solids, s_run.solid_count, s_run.box_min, s_run.box_max);
  } else {
    ok = s_run.solid_count > 0;
    for (int i = 0; i < s_run.solid_count && ok; ++i) {
      double lo[3], hi[3];
      ok = MY_solid_box_dist_method(s_run.solids[i], lo, hi);
      for (int a = 0; a < 3 && ok; ++a) {
        if (i == 0 || lo[a] < s_run.box_min[a]) s_run.box_min[a] = lo[a];
        if (i == 0 || hi[a] > s_run.box_max[a]) s_run.box_max[a] = hi[a];
      }
    }
  }
  if (!ok) MY_show_message("compute err");
  s_run.box_known = ok;
  return ok;
}

/* Sets the WCS from the dialog's choices on the box. */
static void set_wcs_from_dialog_cb(int dialog_id) {
  if (!s_run.box_known) return;
  int z_choice = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_0));
  int level = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_1));
  int face = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_3));
  int x_turn = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_5));
  double origin[3], current[9], matrix[9];
  if (!ask_wcs_origin_matrix(origin, current) || !wcs_placer_axes(z_choice, x_turn, matrix)) return;
  wcs_placer_origin(z_choice, level, face, s_run.box_min, s_run.box_max, s_run.have_a ? s_run.point_a : NULL,
                    s_run.have_b ? s_run.point_b : NULL, origin);
  /* The csys shown before goes once the new one is the WCS, so a session
     of changes leaves one temporary csys behind, not one per change. */
  tag_t previous = s_run.shown_csys, made = NULL_TAG;
  if (set_wcs_origin_matrix(origin, matrix, 0, &made)) {
    s_run.shown_csys = made;
    if (previous != NULL_TAG) UF_CALL(UF_OBJ_delete_object(previous));
  }
}

static void apply_sensitivity(int dialog_id) {
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(ACTION_2),
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_1)) == 3);
  MY_dlg_set_sensitive(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(ACTION_4),
                       MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_3)) == 5);
}

/* ---- dialog steps ---- */

/* After the record is in the dialog: the sensitivities and the first
   placement of the WCS. */
static int on_open(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  apply_sensitivity(dialog_id);
  if (compute_box(s_run.state.box_method)) set_wcs_from_dialog_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_choice(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  apply_sensitivity(dialog_id);
  set_wcs_from_dialog_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_box_method(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  if (compute_box(MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_6))))
    set_wcs_from_dialog_cb(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* Asks point A (which 0) or B (1); the WCS is set again either way. */
static void ask_point(int dialog_id, int which) {
  char cue[FRAME_TEXT_BUFSIZE];
  if (!placer_text(which == 0 ? TEXT_POINT_A : TEXT_POINT_B, cue)) return;
  double *point = which == 0 ? s_run.point_a : s_run.point_b;
  double given[3] = {point[0], point[1], point[2]};
  if (uc1616(cue, &s_run.point_mode, 0, given) == UF_UI_POINT_GIVEN) {
    memcpy(point, given, sizeof given);
    if (which == 0)
      s_run.have_a = 1;
    else
      s_run.have_b = 1;
  }
  set_wcs_from_dialog_cb(dialog_id);
}

static int on_point_a(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  ask_point(dialog_id, 0);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_point_b(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  ask_point(dialog_id, 1);
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_select(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)cb;
  char prompt[FRAME_TEXT_BUFSIZE];
  tag_t *solids = NULL;
  int count = 0;
  if (placer_text(TEXT_SELECT, prompt) && MY_select_solids(&solids, &count, prompt)) {
    if (count > 0) {
      if (s_run.solids != NULL) UF_free(s_run.solids);
      s_run.solids = solids;
      s_run.solid_count = count;
      if (compute_box(MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, PLACER_ITEM(RADIO_6))))
        set_wcs_from_dialog_cb(dialog_id);
    } else if (solids != NULL) {
      UF_free(solids);
    }
  }
  return UF_UI_CB_CONTINUE_DIALOG;
}

static int on_keep_csys(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t cb) {
  (void)dialog_id;
  (void)cb;
  /* Without the box the WCS was never put on it: kept, it would stand as
     the system the dialog chose. */
  if (!s_run.box_known) {
    MY_show_message("compute err");
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  double origin[3], matrix[9];
  tag_t matrix_tag = NULL_TAG, csys = NULL_TAG;
  if (ask_wcs_origin_matrix(origin, matrix) && UF_CALL(UF_CSYS_create_matrix(matrix, &matrix_tag)) == 0)
    UF_CALL(UF_CSYS_create_csys(origin, matrix_tag, &csys));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* item | reason | step */
static const MY_dialog_item kPlacerItems[] = {
    {PLACER_ITEM(RADIO_0), UF_STYLER_VALUE_CHANGED_CB, on_choice},
    {PLACER_ITEM(RADIO_1), UF_STYLER_VALUE_CHANGED_CB, on_choice},
    {PLACER_ITEM(RADIO_3), UF_STYLER_VALUE_CHANGED_CB, on_choice},
    {PLACER_ITEM(RADIO_5), UF_STYLER_VALUE_CHANGED_CB, on_choice},
    {PLACER_ITEM(RADIO_6), UF_STYLER_VALUE_CHANGED_CB, on_box_method},
    {PLACER_ITEM(ACTION_2), UF_STYLER_ACTIVATE_CB, on_point_a},
    {PLACER_ITEM(ACTION_4), UF_STYLER_ACTIVATE_CB, on_point_b},
    {PLACER_ITEM(ACTION_7), UF_STYLER_ACTIVATE_CB, on_select},
    {PLACER_ITEM(ACTION_8), UF_STYLER_ACTIVATE_CB, on_keep_csys},
};

static void run(void) {
  if (!restrict_nx_versio()) return;
  memset(&s_run, 0, sizeof s_run);
  const MY_dlg_record made = {UF_CALL_SOURCE, kPlacerFields, (int)(sizeof kPlacerFields / sizeof kPlacerFields[0]),
                              &s_run.state, sizeof s_run.state, 0};
  s_run.record = made;
  /* The collector passes over a solid it cannot read (listed): the box of
     the others would put the WCS on a corner that is none of the shown set. */
  const int failures_before = MY_reported_call_failures();
  if (!MY_select_screen_view_soli(&s_run.solids, &s_run.solid_count)) return;
  if (MY_reported_call_failures() != failures_before) {
    if (s_run.solids != NULL) UF_free(s_run.solids);
    s_run.solids = NULL;
    MY_show_message("显示的实体没有全部读出, 坐标系保持原样, 请查看信息窗口!");
    return;
  }
  if (s_run.solid_count == 0) {
    char text[FRAME_TEXT_BUFSIZE];
    if (placer_text(TEXT_NO_SOLID, text)) MY_show_message(text);
    if (s_run.solids != NULL) UF_free(s_run.solids);
    return;
  }
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, ACTIVE_AXES_PLACER_DIALOG, &s_run.record, STATE_FILE, "write file err!");
  dialog.defaults = MY_dialog_zero_record;
  dialog.open = on_open;
  dialog.items = kPlacerItems;
  dialog.item_count = (int)(sizeof kPlacerItems / sizeof kPlacerItems[0]);
  MY_dialog_run(&dialog);
  if (s_run.solids != NULL) UF_free(s_run.solids);
  s_run.solids = NULL;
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
  run();
  show_fail_status(UF_terminate());
}
