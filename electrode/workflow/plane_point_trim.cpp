/* Step a of the workflow: trim a solid by a plane drawn with two points in a
   standard view (top, front or right). The plane passes through the first
   point; its normal is the view axis along which the second point moved
   most. The work view and the work coordinate system are put back on every
   way out. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "uf_view.h"
#include "workflow_module.h"
#include "call_report.h"

static int s_loaded = 0;
static char s_texts[8][WF_TEXT_BUFSIZE];
static const char *const kViewNames[3] = {"top", "front", "right"};

static int load_texts(void) {
  if (s_loaded) return 1;
  for (int i = 0; i < 8; ++i) {
    char key[48];
    snprintf(key, sizeof key, "trim_solid_via_plane_poin_%02d:", i + 1);
    if (!read_lang_text(key, s_texts[i], WF_DRIVER_CATALOGUE)) return 0;
  }
  s_loaded = 1;
  return 1;
}

/* 0..2 for the chosen view, -1 Back, -2 Cancel. */
static int ask_view(void) {
  char items[3][UF_UI_MENU_ITEM_BUFSIZE];
  for (int i = 0; i < 3; ++i) wf_copy_text(items[i], sizeof items[i], s_texts[i]);
  int answer = uc1603(s_texts[6], 1, items, 3);
  if (answer == UF_UI_BACK) return -1;
  if (answer >= UF_UI_MENU_ITEM_1 && answer < UF_UI_MENU_ITEM_1 + 3) return answer - UF_UI_MENU_ITEM_1;
  return -2;
}

/* Trims the solid with a fixed plane through the first point. */
static void trim_by_points(tag_t solid, int view, const double first[3], const double second[3]) {
  double normal[3];
  trim_normal_from_points(view, first, second, normal);
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t plane = NULL_TAG, feature = NULL_TAG;
  double point[3] = {first[0], first[1], first[2]};
  UF_CALL(UF_MODL_create_fixed_dplane(point, normal, &plane));
  if (UF_MODL_trim_body(solid, plane, 0, &feature) != 0) uc1601(s_texts[7], 1);
  uf_list_p_t list = NULL;
  UF_CALL(UF_MODL_create_list(&list));
  UF_CALL(UF_MODL_put_list_item(list, solid));
  UF_CALL(UF_MODL_delete_object_parms(list));
  UF_MODL_delete_list(&list);
  UF_OBJ_delete_object(plane);
}

int trim_solid_via_plane_poin(void) {
  if (!load_texts()) return 0;
  int view = ask_view();
  if (view < 0) return view == -1 ? 0 : 1;
  tag_t solid = NULL_TAG;
  int pick = MY_select_single_solid_back(&solid, s_texts[3]);
  if (pick != 1) return pick < 0 ? 0 : 1;
  UF_CALL(uc6450("", "old_view", 0, 0));
  UF_CALL(uc6464("", "", kViewNames[view]));
  UF_CALL(UF_VIEW_fit_view(NULL_TAG, 1.0));
  UF_UNDO_mark_id_t mark = 0;
  UF_CALL(UF_UNDO_set_mark(UF_UNDO_visible, NULL, &mark));
  tag_t saved_wcs = NULL_TAG, wcs_matrix = NULL_TAG, view_matrix = NULL_TAG, temp = NULL_TAG;
  double origin[3] = {0, 0, 0}, axes[9];
  UF_CALL(UF_CSYS_ask_wcs(&saved_wcs));
  UF_CALL(UF_CSYS_ask_csys_info(saved_wcs, &wcs_matrix, origin));
  standard_view_axes(view, axes);
  UF_CALL(UF_CSYS_create_matrix(axes, &view_matrix));
  UF_CALL(UF_CSYS_create_temp_csys(origin, view_matrix, &temp));
  UF_CALL(UF_CSYS_set_wcs(temp));
  int result = 1;
  for (;;) {
    double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
    int mode[2] = {0, 0};
    int answer = uc1616(s_texts[4], mode, 0, first);
    if (answer == UF_UI_POINT_GIVEN) answer = uc1615(s_texts[5], second);
    if (answer != UF_UI_POINT_GIVEN) {
      result = answer == UF_UI_BACK ? 0 : 1;
      break;
    }
    trim_by_points(solid, view, first, second);
  }
  UF_CALL(UF_CSYS_set_wcs(saved_wcs));
  UF_CALL(uc6464("", "", "old_view"));
  UF_OBJ_delete_object(temp);
  return result;
}
