/* Trim one solid again and again in a standard view: each cut is given by
   a point on the solid and a second position on the screen; the plane
   through the point is normal to the view axis along which the two differ
   most, pointing towards the second. The view and the work coordinate
   system are the user's again whenever the loop ends.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads: D:\kx_conf\lang\body_clip_view_spot.txt. Writes no file. */
#define UF_CALL_SOURCE "body_clip_view_spot"

#include <math.h>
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
#include "uf_view.h"

#define CATALOGUE FRAME_LANG_DIR "\\body_clip_view_spot.txt"
#define SOLID_PROMPT "请选择一个要修剪的实体.(KX Electrode)"
#define SAVED_VIEW "old_view"

/* 01 no part, 02 the view menu's title, 03..05 top, front, right, 06 (not
   shown), 07 the point's cue, 08 the screen position's cue, 09 a trim failed. */
static const char *const kKeys[] = {"ufusr_01:", "ufusr_02:", "ufusr_03:", "ufusr_04:", "ufusr_05:",
                                    "ufusr_06:", "ufusr_07:", "ufusr_08:", "ufusr_09:"};
enum { TEXT_NO_PART, TEXT_MENU_TITLE, TEXT_TOP, TEXT_FRONT, TEXT_RIGHT, TEXT_UNUSED, TEXT_POINT, TEXT_SIDE,
       TEXT_TRIM_FAILED, TEXT_COUNT };
static char s_texts[TEXT_COUNT][FRAME_TEXT_BUFSIZE];
static MY_lang_block s_block = {CATALOGUE, kKeys, TEXT_COUNT, s_texts, 0};

/* A standard view: its name, its axes (rows X, Y, Z) and the two axes whose
   differences are compared (0 x, 1 y, 2 z). */
typedef struct view_row {
  const char *name;
  double axes[9];
  int first, second;
} view_row;
/* name | axes X / Y / Z | first, second compared */
static const view_row kViews[3] = {
    {"top", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 1},
    {"front", {1, 0, 0, 0, 0, 1, 0, -1, 0}, 0, 2},
    {"right", {0, 1, 0, 0, 0, 1, 1, 0, 0}, 1, 2},
};

enum loop_end { LOOP_BACK, LOOP_CANCEL };

/* The plane's normal from the point to the second position: the compared
   axis along which they differ most (the second on a tie), towards the
   second position. */
static void view_cut_normal(const view_row *view, const double first[3], const double second[3], double normal[3]) {
  int a = view->first, b = view->second;
  int axis = fabs(second[a] - first[a]) > fabs(second[b] - first[b]) ? a : b;
  for (int k = 0; k < 3; ++k) normal[k] = 0;
  normal[axis] = second[axis] > first[axis] ? 1.0 : -1.0;
}

static void cut_once(tag_t solid, const double point[3], const double normal[3]) {
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  if (!make_dplane(point, normal, 0, &plane)) return;
  if (UF_MODL_trim_body(solid, plane, 0, &feature) != 0) uc1601(s_texts[TEXT_TRIM_FAILED], 1);
  strip_parameters(&solid, 1, 0);
  UF_CALL(UF_OBJ_delete_object(plane));
}

static enum loop_end cut_loop(tag_t solid, const view_row *view) {
  int mode = 1;
  for (;;) {
    double first[3] = {0, 0, 0}, second[3] = {0, 0, 0}, normal[3];
    int response = uc1616(s_texts[TEXT_POINT], &mode, 0, first);
    if (response != UF_UI_POINT_GIVEN) return response == UF_UI_BACK ? LOOP_BACK : LOOP_CANCEL;
    memcpy(second, first, sizeof second);
    response = uc1615(s_texts[TEXT_SIDE], second);
    if (response != UF_UI_POINT_GIVEN) return response == UF_UI_BACK ? LOOP_BACK : LOOP_CANCEL;
    view_cut_normal(view, first, second, normal);
    cut_once(solid, first, normal);
  }
}

/* One round: the view, the solid and the cut loop; 1 to ask for the view again. */
static int one_round(tag_t user_wcs, const double origin[3]) {
  char items[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) copy_menu_text(items[i], s_texts[TEXT_TOP + i]);
  int item = uc1603(s_texts[TEXT_MENU_TITLE], 1, items, 3) - UF_UI_MENU_ITEM_1;
  if (item < 0 || item > 2) return 0;
  const view_row *view = &kViews[item];
  tag_t solid = NULL_TAG;
  if (!MY_select_single_body(&solid, SOLID_PROMPT)) return 0;
  char layout[UF_OBJ_NAME_BUFSIZE] = "", shown[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(layout, shown));
  if (strcmp(shown, SAVED_VIEW) != 0) UF_CALL(uc6450("", SAVED_VIEW, 1, 1));
  UF_CALL(uc6464("", "", view->name));
  tag_t work_view = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_work_view(&work_view)) == 0) UF_CALL(UF_VIEW_fit_view(work_view, 1.0));
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t matrix = NULL_TAG, csys = NULL_TAG;
  enum loop_end end = LOOP_CANCEL;
  if (UF_CALL(UF_CSYS_create_matrix(view->axes, &matrix)) == 0 &&
      UF_CALL(UF_CSYS_create_temp_csys(origin, matrix, &csys)) == 0 && UF_CALL(UF_CSYS_set_wcs(csys)) == 0)
    end = cut_loop(solid, view);
  UF_CALL(UF_CSYS_set_wcs(user_wcs));
  if (csys != NULL_TAG) UF_CALL(UF_OBJ_delete_object(csys));
  UF_CALL(uc6464("", "", SAVED_VIEW));
  return end == LOOP_BACK;
}

static void run(void) {
  if (!MY_lang_block_read(&s_block)) return;
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601(s_texts[TEXT_NO_PART], 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0) return;
  while (one_round(wcs, origin)) {
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
