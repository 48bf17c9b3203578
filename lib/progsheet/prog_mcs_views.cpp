/* The model views the electrode views of the program sheet are taken
   from: one in the machining system's orientation and an oblique one
   turned from it, their view code against the absolute axes, and the
   point at the machining origin the ordinates start from. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "sheet_run_points.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

char s_top_name[UF_OBJ_NAME_BUFSIZE];
char s_iso_name[UF_OBJ_NAME_BUFSIZE];

const int kPointLayer = 255;

// j of the code: the first of the four tests on the in-plane axis that holds.
int in_plane_code(const double axis[3], int along, int other) {
  if (axis[along] == 1) return 1;
  if (axis[other] == 1) return 2;
  if (axis[along] == -1) return 3;
  if (axis[other] == -1) return 4;
  return 0;
}

// The view of that name (a model view), or NULL_TAG.
tag_t view_named(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_view_type && subtype == UF_view_model_subtype)
      return object;
  }
  return NULL_TAG;
}

// The stem followed by the first number no view bears.
void free_view_name(const char *stem, char name[UF_OBJ_NAME_BUFSIZE]) {
  for (int n = 1;; ++n) {
    snprintf(name, UF_OBJ_NAME_BUFSIZE, "%s%d", stem, n);
    if (view_named(name) == NULL_TAG) return;
  }
}

bool model_shown_while_drawing(void) {
  int state = 1;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state != UF_DRAW_DRAWING_DISPLAY) return false;
  UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  return true;
}

}  // namespace

const char *prog_current_top_view_name(void) { return s_top_name; }
const char *prog_current_iso_view_name(void) { return s_iso_name; }

int mcs_view_code_of_matrix(const double matrix[9]) {
  double m[9];
  for (int i = 0; i < 9; ++i) m[i] = MY_round_to_decimals(matrix[i], 2) + 0.0;  // -0 compares as 0
  const double *x = m, *y = m + 3, *z = m + 6;
  // Z axis row, then the axis j is read from and its two in-plane components.
  static const struct {
    double z[3];
    int from_y, along, other;
  } kRows[6] = {
      {{0, 0, 1}, 0, 0, 1},  {{0, 0, -1}, 0, 0, 1}, {{0, 1, 0}, 0, 0, 2},
      {{0, -1, 0}, 0, 0, 2}, {{1, 0, 0}, 1, 1, 2},  {{-1, 0, 0}, 1, 1, 2},
  };
  for (int k = 0; k < 6; ++k) {
    if (z[0] != kRows[k].z[0] || z[1] != kRows[k].z[1] || z[2] != kRows[k].z[2]) continue;
    int j = in_plane_code(kRows[k].from_y ? y : x, kRows[k].along, kRows[k].other);
    return j ? 100 * (k + 1) + j : 0;
  }
  return 0;
}

int create_wcs_model_views(tag_t mcs, tag_t *top_view, tag_t *iso_view) {
  *top_view = *iso_view = NULL_TAG;
  tag_t matrix = NULL_TAG;
  double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  UF_CALL(UF_CSYS_ask_matrix_of_object(mcs, &matrix));
  UF_CALL(UF_CSYS_ask_matrix_values(matrix, values));
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(layout, work));

  char name[UF_OBJ_NAME_BUFSIZE];
  free_view_name("KX_WCS_VIEW", name);
  UF_CALL(uc6450("", name, 0, 0));
  UF_CALL(uc6434(name, UF_VIEW_ORIENT_BY_MATRIX, NULL_TAG, values));
  UF_CALL(uc6450("", name, 0, 0));
  tag_t top = view_named(name);
  if (top == NULL_TAG) {
    MY_show_message("查找 modl_view 视图错误");
    return 0;
  }
  MY_copy_text(s_top_name, sizeof s_top_name, name);
  *top_view = top;
  UF_CALL(uc6464("", "", name));

  char iso_name[UF_OBJ_NAME_BUFSIZE];
  free_view_name("KX_WCS_ISO_VIEW", iso_name);
  const double z_axis[3] = {0, 0, 1}, x_axis[3] = {1, 0, 0};
  UF_CALL(UF_VIEW_rotate_view(NULL_TAG, z_axis, -45.0, 1));
  UF_CALL(UF_VIEW_rotate_view(NULL_TAG, x_axis, -45.0, 1));
  if (UF_CALL(uc6450("", iso_name, 0, 0)) != 0) {
    UF_CALL(uc6464(layout, "", work));
    MY_show_message("Save modl_view_name ISO View err");
    return 0;
  }
  tag_t iso = view_named(iso_name);
  UF_CALL(uc6464(layout, "", work));
  if (iso == NULL_TAG) {
    MY_show_message("查找 modl_iso_view 视图错误");
    return 0;
  }
  MY_copy_text(s_iso_name, sizeof s_iso_name, iso_name);
  *iso_view = iso;
  return 1;
}

int create_modl_vie(const prog_sheet_run *run, tag_t mcs, tag_t *top_view, tag_t *iso_view, int *view_code) {
  *top_view = *iso_view = NULL_TAG;
  *view_code = 0;
  char text[FRAME_TEXT_BUFSIZE];
  if (!prog_sheet_text(run, "create_modl_vie_01:", text) || !prog_sheet_text(run, "create_modl_vie_02:", text) ||
      !prog_sheet_text(run, "create_modl_vie_03:", text))
    return 0;
  // The views are saved from the modelling display; the caller opens its
  // drawing again.
  model_shown_while_drawing();
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(layout, work));
  tag_t matrix = NULL_TAG;
  double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  UF_CALL(UF_CSYS_ask_matrix_of_object(mcs, &matrix));
  UF_CALL(UF_CSYS_ask_matrix_values(matrix, values));
  *view_code = mcs_view_code_of_matrix(values);
  if (*view_code == 0)
    MY_show_message("重要提示:*    坐标系不垂直常规的六个视图面, 标数可能不准确, 请认真核对*"
                    "程式单中的标数最高点、XY分中数据、刀长等信息, 以免出错!");
  int ok = create_wcs_model_views(mcs, top_view, iso_view);
  UF_CALL(uc6464(layout, "", work));
  return ok;
}

int create_mcs_ori_poin(const prog_sheet_run *run, tag_t mcs, tag_t *point) {
  *point = NULL_TAG;
  char text[FRAME_TEXT_BUFSIZE];
  if (!prog_sheet_text(run, "create_mcs_ori_poin_01:", text)) return 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module == UF_APP_DRAFTING) model_shown_while_drawing();
  tag_t matrix = NULL_TAG;
  double origin[3] = {0, 0, 0};
  UF_CALL(UF_CSYS_ask_csys_info(mcs, &matrix, origin));
  if (UF_CALL(UF_CURVE_create_point(origin, point)) != 0 || *point == NULL_TAG) {
    *point = NULL_TAG;
    MY_show_message(text);
    return 0;
  }
  UF_CALL(UF_OBJ_set_layer(*point, kPointLayer));
  sheet_show_run_point(*point);   // the run's own: hidden when it ends
  return 1;
}
