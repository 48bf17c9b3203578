/* Tries a circle of a given diameter against the model: a temporary circle
   follows the cursor in a plane parallel to the work coordinate system and
   every click leaves a real circle there. The keep mode of the dialog
   decides whether the circles stay: removed when the dialog is left,
   removed at the end of each series of clicks, or kept. The dialog comes
   back after every series.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads D:\kx_conf\lang\live_circle_drag.txt; reads and writes
   D:\kx_conf\temp\live_circle_drag.dat (the dialog's values, on OK). */
#define UF_CALL_SOURCE "live_circle_drag"

#include <stddef.h>
#include <string.h>

#include "dialog_runner.h"
#include "display.h"
#include "live_circle_drag_dlg_kx_items.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define CATALOGUE FRAME_LANG_DIR "\\live_circle_drag.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\live_circle_drag.dat"
#define CENTRE_PROMPT "请选择圆的中心点.(深度是工作坐标系的深度. (KX 电极设计)"
#define CUE_TEXT "动态圆 (KX 电极设计)"
/* The circles one run keeps track of; clicks beyond are refused. */
#define MAX_CIRCLES 100
#define TWO_PI 6.283185307179586

enum { KEEP_UNTIL_DIALOG_LEFT = 0, REMOVE_EACH_SERIES = 1, KEEP_ALL = 2 };

/* The remembered dialog values, as stored: 16 bytes. */
typedef struct live_circle_state {
  int keep_mode; /* RADIO_1 */
  int refresh;   /* TOGGLE_1 */
  double diameter;
} live_circle_state;
static_assert(offsetof(live_circle_state, diameter) == 8 && sizeof(live_circle_state) == 16, "16-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(LIVE_CIRCLE_DRAG_RADIO_1, live_circle_state, keep_mode, 0, 2, 0, 0),
    MY_TOGGLE_FIELD(LIVE_CIRCLE_DRAG_TOGGLE_1, live_circle_state, refresh, 0, 0),
    MY_REAL_FIELD(LIVE_CIRCLE_DRAG_REAL_0, live_circle_state, diameter, 0.001, 1e6, 8.0, 0),
};
static live_circle_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 3, &s_state, sizeof s_state, 0};
/* One run's working data, made by run_reset() as the run starts. */
typedef struct circle_drag_run {
  live_circle_state working; /* the values of the dialog's last OK: the ones the clicks work with */
  /* The run's circles, and the arc every circle is made from. */
  tag_t circles[MAX_CIRCLES];
  int circle_count;
  UF_CURVE_arc_t arc;
  double matrix[9];
} circle_drag_run;
static circle_drag_run s_run;

static void run_reset(void) {
  memset(&s_run, 0, sizeof s_run);
  s_run.working = {0, 0, 8.0};
}

static const char *const kKeys[] = {"ufusr_01:"};
static char s_texts[1][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, 1, s_texts, 0};

static void delete_circles(void) {
  for (int i = 0; i < s_run.circle_count; ++i) UF_CALL(UF_OBJ_delete_object(s_run.circles[i]));
  s_run.circle_count = 0;
}

/* The circle's plane: the work coordinate system's orientation. */
static int build_circle_plane(void) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_matrix_values(matrix, s_run.matrix)) != 0) return 0;
  memset(&s_run.arc, 0, sizeof s_run.arc);
  s_run.arc.matrix_tag = matrix;
  s_run.arc.start_angle = 0.0;
  s_run.arc.end_angle = TWO_PI;
  s_run.arc.radius = s_run.working.diameter / 2.0;
  return 1;
}

/* The cursor position becomes the centre, in the plane's coordinates, and
   the circle is previewed there. */
static void follow_cursor(double screen_pos[3], UF_UI_motion_cb_data_p_t data, void *) {
  UF_MTX3_vec_multiply(screen_pos, s_run.matrix, s_run.arc.arc_center);
  if (s_run.working.refresh) UF_CALL(UF_DISP_refresh());
  UF_CALL(UF_DISP_display_ogp_circle(data != NULL ? data->view : NULL_TAG, s_run.matrix, screen_pos, s_run.arc.radius));
}

/* One series of clicks: each click leaves a circle. */
static void click_series(void) {
  for (;;) {
    double position[3] = {0, 0, 0};
    tag_t view = NULL_TAG;
    int response = 0;
    UF_CALL(UF_UI_specify_screen_position(CENTRE_PROMPT, follow_cursor, NULL, position, &view, &response));
    if (response != UF_UI_POINT_GIVEN) return;
    if (s_run.circle_count >= MAX_CIRCLES) {
      uc1601("一次最多只能放 100 个圆, 请先退出再继续.", 1);
      return;
    }
    UF_MTX3_vec_multiply(position, s_run.matrix, s_run.arc.arc_center);
    tag_t circle = NULL_TAG;
    if (UF_CALL(UF_CURVE_create_arc(&s_run.arc, &circle)) == 0) s_run.circles[s_run.circle_count++] = circle;
  }
}

/* ---- dialog steps ---- */

static void circle_defaults(MY_dialog *) {
  live_circle_state defaults = {KEEP_UNTIL_DIALOG_LEFT, 0, 8.0};
  s_state = defaults;
}

static int show_circle_cue(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  UF_CALL(UF_UI_set_prompt(CUE_TEXT));
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* OK: the series runs with the values it read (and stored). */
static int take_circle_values(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run.working = s_state;
  return UF_UI_CB_EXIT_DIALOG;
}

static void run(void) {
  run_reset();
  if (!restrict_nx_versio()) return;
  if (!MY_lang_block_read(&s_block)) return;
  s_run.circle_count = 0;
  s_run.working.keep_mode = KEEP_UNTIL_DIALOG_LEFT;
  for (;;) {
    MY_dialog dialog;
    MY_dialog_init(&dialog, UF_CALL_SOURCE, LIVE_CIRCLE_DRAG_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
    dialog.defaults = circle_defaults;
    dialog.open = show_circle_cue;
    dialog.ok = take_circle_values;
    dialog.save_when = MY_DIALOG_SAVE_ON_OK;
    // an item that cannot be read keeps the dialog open: the circles never take
    // values the user did not give, and the state file keeps its record
    dialog.flags = MY_DIALOG_NO_APPLY | MY_DIALOG_OK_NEEDS_RECORD;
    if (MY_dialog_run(&dialog) != 0 || dialog.response != UF_UI_DIALOG_OK) {
      if (s_run.working.keep_mode == KEEP_UNTIL_DIALOG_LEFT) delete_circles();
      return;
    }
    if (!build_circle_plane()) return;
    click_series();
    if (s_run.working.keep_mode == REMOVE_EACH_SERIES) delete_circles();
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  display_run_in_session(UF_CALL_SOURCE, run);
}
