/* Split solids by a plane through two picked points that also holds a
   chosen direction (the viewing direction or an absolute axis), the plane
   passing through the second point. After each split the dialog's choice
   may have the user delete pieces. Repeats solid after solid.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_divide_pair_spots.txt; reads and writes
   D:\kx_conf\temp\body_divide_pair_spots.dat (the dialog's values). */
#define UF_CALL_SOURCE "body_divide_pair_spots"

#include <stddef.h>
#include <string.h>

#include "body_divide_pair_spots_dlg_items.h"
#include "dialog_runner.h"
#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_divide_pair_spots.txt"
#define STATE_FILE FRAME_TEMP_DIR "\\body_divide_pair_spots.dat"
#define DELETE_PROMPT "请选择要删除的实体!"
#define PARALLEL "两点的连线与所选方向平行, 不能确定分割平面, 请重新选择两点."

/* 01 the solid's prompt, 02 and 03 the points' cues, 04 the points
   coincide, 05 the view cannot be read. */
static const char *const kKeys[] = {"ufus_01:", "ufus_02:", "ufus_03:", "ufus_04:", "ufus_05:"};
enum { TEXT_SOLID, TEXT_POINT1, TEXT_POINT2, TEXT_SAME_POINTS, TEXT_VIEW_FAILED, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The remembered dialog values, as stored: 8 bytes. */
typedef struct pair_spots_state {
  int direction;    /* RADIO_0: 0 the viewing direction, 1 Z, 2 Y, 3 X */
  int delete_after; /* RADIO_3: 1 asks for pieces to delete after a split */
} pair_spots_state;
static_assert(offsetof(pair_spots_state, delete_after) == 4 && sizeof(pair_spots_state) == 8, "8-byte record");

/* item | record, member | range | fallback | flags */
static const MY_dlg_field kFields[] = {
    MY_INT_FIELD(BODY_DIVIDE_PAIR_SPOTS_RADIO_0, pair_spots_state, direction, 0, 3, 0, 0),
    MY_INT_FIELD(BODY_DIVIDE_PAIR_SPOTS_RADIO_3, pair_spots_state, delete_after, 0, 1, 0, 0),
};
static pair_spots_state s_state;
static MY_dlg_record s_record = {UF_CALL_SOURCE, kFields, 2, &s_state, sizeof s_state, 0};
/* The values this run splits with, taken as the dialog goes; empty until then. */
static pair_spots_state s_run;

/* When the dialog goes: the values the splits run with, as OK read them
   (the stored ones when OK could not read the dialog). */
static int keep_values_for_run(int, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  s_run = s_state;
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The direction the plane holds; 0 after the message when the view cannot be read. */
static int ask_direction(double dir[3]) {
  static const double kAxes[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  if (s_run.direction >= 1 && s_run.direction <= 3) {
    for (int k = 0; k < 3; ++k) dir[k] = kAxes[s_run.direction - 1][k];
    return 1;
  }
  double view[9];
  if (UF_CALL(uc6433("", view)) != 0) {
    uc1601(s_texts[TEXT_VIEW_FAILED], 1);
    return 0;
  }
  for (int k = 0; k < 3; ++k) dir[k] = view[6 + k];
  return 1;
}

/* Asks two points that make a plane with the direction: 1 with the second
   point and the normal, 0 when the user stops (or the view is unreadable). */
static int ask_cut_plane(double point[3], double normal[3]) {
  for (;;) {
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, dir[3];
    int mode = 0;
    if (uc1616(s_texts[TEXT_POINT1], &mode, 0, p1) != UF_UI_POINT_GIVEN) return 0;
    if (uc1616(s_texts[TEXT_POINT2], &mode, 0, p2) != UF_UI_POINT_GIVEN) return 0;
    if (MY_same_point_in_tol(p1, p2, 0.005)) {
      uc1601(s_texts[TEXT_SAME_POINTS], 1);
      continue;
    }
    if (!ask_direction(dir)) return 0;
    // A direction along the line through the points leaves the plane open.
    if (!plane_normal_through_line(p1, p2, dir, normal)) {
      uc1601(PARALLEL, 1);
      continue;
    }
    for (int k = 0; k < 3; ++k) point[k] = p2[k];
    return 1;
  }
}

static void split_solids(void) {
  if (!MY_lang_block_read(&s_block)) return;
  tag_t solid = NULL_TAG;
  if (!MY_select_single_body(&solid, s_texts[TEXT_SOLID])) return;
  for (;;) {
    double point[3], normal[3];
    if (!ask_cut_plane(point, normal)) return;
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t plane = NULL_TAG;
    if (make_dplane(point, normal, 0, &plane)) {
      split_solid_by(solid, plane, NULL);
      UF_CALL(UF_OBJ_delete_object(plane));
    }
    if (s_run.delete_after == 1) delete_picked_pieces(DELETE_PROMPT, 1);
    if (!MY_select_single_body(&solid, s_texts[TEXT_SOLID])) return;
  }
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  memset(&s_run, 0, sizeof s_run);
  MY_dialog dialog;
  MY_dialog_init(&dialog, UF_CALL_SOURCE, BODY_DIVIDE_PAIR_SPOTS_DIALOG, &s_record, STATE_FILE, "写默认值错误!");
  dialog.defaults = MY_dialog_zero_record;
  dialog.close = keep_values_for_run;
  dialog.flags = MY_DIALOG_NO_APPLY;
  if (MY_dialog_run(&dialog) != 0) return;
  if (dialog.response == UF_UI_DIALOG_OK) split_solids();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
