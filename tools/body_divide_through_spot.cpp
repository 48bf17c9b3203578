/* Split picked solids by a plane through a picked point, normal to an axis
   of the work coordinate system, an absolute axis or a planar face's
   normal; the split solids lose their parameters. Repeats until a pick or
   the menu is cancelled.

   Entry points: ufusr, ufusr_ask_unload (1, the frame's).
   Reads and writes no file. */
#define UF_CALL_SOURCE "body_divide_through_spot"

#include "my_func.h"
#include "trim_split.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "uf_undo.h"

#define SOLID_PROMPT "请选择要分割的实体."
#define FACE_PROMPT "    请选择一个平面--用以分割实体."
#define POINT_CUE "请选择一个点, 分割将通过这个点。"

/* Menu items: three work axes, a separator, three absolute axes, a face. */
static const char *const kItems[] = {"工作坐标 X轴", "工作坐标 Y轴", "工作坐标 Z轴", "-----------------",
                                     "绝对坐标 X轴", "绝对坐标 Y轴", "绝对坐标 Z轴", "选择面"};
enum { ITEM_COUNT = 8, ITEM_SEPARATOR = 4, ITEM_FACE = 8 };

enum pass_outcome { PASS_END, PASS_AGAIN };

/* The direction from the menu: 1 with it, 0 to end, -1 to start the pass again. */
static int ask_direction(const double wcs[9], double dir[3]) {
  char items[ITEM_COUNT][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < ITEM_COUNT; ++i) copy_menu_text(items[i], kItems[i]);
  int item = uc1603("Select menu.", 1, items, ITEM_COUNT) - UF_UI_MENU_ITEM_1 + 1;
  if (item < 1 || item > ITEM_COUNT) return 0;
  if (item == ITEM_SEPARATOR) return -1;
  if (item <= 3) {
    for (int k = 0; k < 3; ++k) dir[k] = wcs[3 * (item - 1) + k];
    return 1;
  }
  if (item < ITEM_FACE) {
    for (int k = 0; k < 3; ++k) dir[k] = (k == item - 5) ? 1.0 : 0.0;
    return 1;
  }
  for (;;) {
    tag_t face = NULL_TAG;
    if (!MY_select_single_face(&face, FACE_PROMPT)) return 0;
    int type = 0, norm_dir = 0;
    double point[3], box[6], radius = 0, rad_data = 0;
    if (UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) == 0 &&
        type == UF_MODL_PLANAR_FACE)
      return 1;
    uc1601("你所选择的不是一个平面类型的曲面,请重新选择!", 1);
  }
}

/* Splits every solid; 0 (after the message) at the first that fails, the
   solids split before it staying split. */
static int split_solids(const tag_t *solids, int count, tag_t plane) {
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  int ok = 1;
  for (int i = 0; i < count && ok; ++i) {
    if (!split_solid_by(solids[i], plane, NULL)) {
      uc1601("分割失败!", 1);
      ok = 0;
      break;
    }
    UF_CALL(UF_MODL_put_list_item(list, solids[i]));
    UF_CALL(UF_MODL_delete_object_parms(list));
    UF_CALL(UF_MODL_delete_list_item(&list, solids[i]));
  }
  UF_MODL_delete_list(&list);
  return ok;
}

static enum pass_outcome one_pass(const double wcs[9]) {
  tag_t *solids = NULL;
  int count = 0;
  if (!MY_select_bodies(&solids, &count, SOLID_PROMPT)) return PASS_END;
  enum pass_outcome outcome = PASS_END;
  double dir[3], point[3] = {0, 0, 0};
  int mode = 0, asked = count > 0 ? ask_direction(wcs, dir) : -1;
  if (asked < 0) {
    outcome = PASS_AGAIN;
  } else if (asked > 0 && uc1616(POINT_CUE, &mode, 0, point) == UF_UI_POINT_GIVEN) {
    UF_UNDO_mark_id_t mark = 0;
    UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
    tag_t plane = NULL_TAG;
    if (make_dplane(point, dir, 0, &plane)) {
      if (split_solids(solids, count, plane)) outcome = PASS_AGAIN;
      UF_CALL(UF_OBJ_delete_object(plane));
    }
  }
  if (solids != NULL) UF_free(solids);
  return outcome;
}

static void run(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  if (!restrict_nx_versio()) return;
  MY_check_apple_ug_ve();
  double origin[3], wcs[9];
  if (!ask_wcs_origin_matrix(origin, wcs)) return;
  while (one_pass(wcs) == PASS_AGAIN) {
  }
}

KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param;
  (void)retcod;
  (void)param_len;
  run_in_session(run);
}
