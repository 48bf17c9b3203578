/* Trim picked bodies by a plane through a picked point: its normal is an
   axis of the work coordinate system (either way) or the normal of a picked
   planar face. A menu then keeps the result or trims every body once more on
   the other side of the same plane.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_clip_through_spot.txt. Writes no file. */
#define UF_CALL_SOURCE "body_clip_through_spot"

#include <stdlib.h>
#include <string.h>

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_clip_through_spot.txt"
#define SIGNATURE "(KX Electrode)"
#define NORMAL_MENU_TITLE "Select menu. " SIGNATURE
#define KEEP_MENU_TITLE "Select menu.    " SIGNATURE
#define BODY_PROMPT "请选择实体--用以修剪." SIGNATURE

/* 01 keep, 02 reverse, 10 no part, 11 (not shown), 12 the face's prompt,
   13 the face is not planar, 14 the point's cue, 15 a trim failed. */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_10:", "ufusr_11:",
                                    "ufusr_12:", "ufusr_13:", "ufusr_14:", "ufusr_15:"};
enum {
  TEXT_KEEP,
  TEXT_REVERSE,
  TEXT_NO_PART,
  TEXT_UNUSED,
  TEXT_FACE_PROMPT,
  TEXT_NOT_PLANAR,
  TEXT_POINT_CUE,
  TEXT_TRIM_FAILED,
  TEXT_COUNT
};
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* The normal menu: an axis of the work coordinate system either way, or a
   planar face's normal. */
static const char *const kNormalItems[] = {"垂直 +X轴", "垂直 +Y轴", "垂直 +Z轴", "垂直 -X轴",
                                           "垂直 -Y轴", "垂直 -Z轴", "选择面"};
enum { NORMAL_ITEM_COUNT = 7, NORMAL_ITEM_FACE = 7 };

/* The rows of the work coordinate system's matrix (X, Y, Z). */
static int ask_wcs_matrix(double matrix[9]) {
  tag_t wcs = NULL_TAG, matrix_tag = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_matrix_of_object(wcs, &matrix_tag)) != 0) return 0;
  return UF_CALL(UF_CSYS_ask_matrix_values(matrix_tag, matrix)) == 0;
}

/* The plane's normal from the menu; 0 when the user backs out. */
static int ask_plane_normal(const double matrix[9], double normal[3]) {
  char items[NORMAL_ITEM_COUNT][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < NORMAL_ITEM_COUNT; ++i) copy_menu_text(items[i], kNormalItems[i]);
  int response = uc1603(NORMAL_MENU_TITLE, 1, items, NORMAL_ITEM_COUNT);
  int item = response - UF_UI_MENU_ITEM_1 + 1;
  if (item < 1 || item > NORMAL_ITEM_COUNT) return 0;
  if (item <= 6) {
    int row = (item - 1) % 3;
    double sign = item <= 3 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k) normal[k] = sign * matrix[row * 3 + k];
    return 1;
  }
  for (;;) {
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, s_texts[TEXT_FACE_PROMPT])) return 0;
    int type = 0, norm_dir = 0;
    double point[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, normal, box, &radius, &rad_data, &norm_dir)) == 0 &&
        type == UF_MODL_PLANAR_FACE)
      return 1;
    uc1601(s_texts[TEXT_NOT_PLANAR], 1);
  }
}

/* Trims every body by the plane with the flag, removing each one's object
   parameters; 0 at the first failure (bodies trimmed before it stay). */
static int trim_bodies(const tag_t *bodies, int count, tag_t plane, int flag) {
  for (int i = 0; i < count; ++i) {
    tag_t feature = NULL_TAG;
    if (UF_MODL_trim_body(bodies[i], plane, flag, &feature) != 0) {
      uc1601(s_texts[TEXT_TRIM_FAILED], 1);
      return 0;
    }
    strip_parameters(&bodies[i], 1, 1);
  }
  return 1;
}

static void clip_bodies(void) {
  double matrix[9], normal[3], point[3] = {0, 0, 0};
  if (!ask_wcs_matrix(matrix)) return;
  tag_t *bodies = NULL;
  int count = 0;
  if (!MY_select_bodies(&bodies, &count, BODY_PROMPT) || count == 0) {
    if (bodies != NULL) UF_free(bodies);
    return;
  }
  int mode = 0;
  if (ask_plane_normal(matrix, normal) && uc1616(s_texts[TEXT_POINT_CUE], &mode, 0, point) == UF_UI_POINT_GIVEN) {
    tag_t plane = NULL_TAG;
    if (make_dplane(point, normal, 0, &plane)) {
      // A failed trim ends the run at once; the bodies trimmed before it
      // stay trimmed, without parameters, so the plane is not needed. The
      // other side goes back to the mark first: without it nothing is
      // trimmed (a reverse would trim the kept side off too).
      UF_UNDO_mark_id_t mark = 0;
      if (MY_set_take_back_mark(UF_UNDO_visible, NULL, &mark) && trim_bodies(bodies, count, plane, 0) &&
          ask_keep_or_reverse(KEEP_MENU_TITLE, s_texts[TEXT_KEEP], s_texts[TEXT_REVERSE]) == 0) {
        UF_CALL(UF_UNDO_undo_to_mark(mark, NULL));
        trim_bodies(bodies, count, plane, 1);
      }
      UF_CALL(UF_OBJ_delete_object(plane));
    }
  }
  UF_free(bodies);
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[TEXT_NO_PART], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  clip_bodies();
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
