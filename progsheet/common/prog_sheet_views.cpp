/* The electrode views of the program sheet's first page and of the
   workbook picture: the top and the oblique model views put on a drawing,
   scaled so that the programmed electrode fills its configured bound,
   centred on their points and cut to the electrode's box. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "my_func.h"
#include "progsheetlib.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_modl.h"
#include "uf_view.h"

namespace {

// The extent on the sheet of the bodies' box corners as the view maps them.
bool mapped_extent(tag_t view, const double box[6], double rect[4], double centre[2]) {
  bool have = false;
  for (int c = 0; c < 8; ++c) {
    double p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]}, q[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, p, q)) != 0) return false;
    if (!have || q[0] < rect[0]) rect[0] = q[0];
    if (!have || q[1] < rect[1]) rect[1] = q[1];
    if (!have || q[0] > rect[2]) rect[2] = q[0];
    if (!have || q[1] > rect[3]) rect[3] = q[1];
    have = true;
  }
  double mid[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  return UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, centre)) == 0;
}

// One view: imported at the point, scaled into the bound, its box centre
// moved onto the point, its bounds the box with a margin.
bool place_view(tag_t drawing, const char *model_view, const double box[6], double x, double y, double bound_x,
                double bound_y) {
  tag_t model = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_tag_of_view_name(model_view, &model)) != 0 || model == NULL_TAG) return false;
  double at[2] = {x, y};
  UF_DRAW_view_info_t info;
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 1.0;
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model, at, &info, &view)) != 0 || view == NULL_TAG) return false;
  double rect[4], centre[2];
  if (!mapped_extent(view, box, rect, centre)) return false;
  double w = rect[2] - rect[0], h = rect[3] - rect[1];
  double scale = 1.0;
  if (w > 1e-6 && h > 1e-6) scale = fmin(bound_x / w, bound_y / h);
  if (scale <= 0 || !isfinite(scale)) scale = 1.0;
  if (UF_CALL(UF_DRAW_set_view_scale(view, scale)) != 0) return false;
  if (!mapped_extent(view, box, rect, centre)) return false;
  double ref[2];
  if (UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  ref[0] += x - centre[0];
  ref[1] += y - centre[1];
  if (UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  if (!mapped_extent(view, box, rect, centre)) return false;
  double margin = 3;
  double bounds[4] = {rect[0] - margin, rect[1] - margin, rect[2] + margin, rect[3] + margin};
  return UF_CALL(UF_DRAW_define_view_manual_rect(view, bounds)) == 0;
}

}  // namespace

int prog_place_elec_views(const prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count,
                          const char *prefix) {
  if (count <= 0) return 1;
  double box[6];
  bool have = false;
  for (int i = 0; i < count; ++i) {
    double b[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(bodies[i], b)) != 0) return 0;
    for (int k = 0; k < 3; ++k) {
      if (!have || b[k] < box[k]) box[k] = b[k];
      if (!have || b[k + 3] > box[k + 3]) box[k + 3] = b[k + 3];
    }
    have = true;
  }
  char key[128];
  double v[8], iso = 0;
  static const char *const kKeys[8] = {"top_and_front_view_point_x:", "top_and_front_view_point_y:",
                                       "top_and_front_view_bound_x:", "top_and_front_view_bound_y:",
                                       "iso_view_point_x:",           "iso_view_point_y:",
                                       "iso_view_bound_x:",           "iso_view_bound_y:"};
  for (int i = 0; i < 4; ++i) {
    snprintf(key, sizeof key, "%s_prog_elec_%s", prefix, kKeys[i]);
    if (!read_config_value(key, &v[i], run->config_path)) return 0;
  }
  snprintf(key, sizeof key, "require_%s_prog_elec_iso_view:", prefix);
  if (!read_config_value(key, &iso, run->config_path)) return 0;
  if (iso != 0)
    for (int i = 4; i < 8; ++i) {
      snprintf(key, sizeof key, "%s_prog_elec_%s", prefix, kKeys[i]);
      if (!read_config_value(key, &v[i], run->config_path)) return 0;
    }
  if (!place_view(drawing, "TOP", box, v[0], v[1], v[2], v[3])) return 0;
  if (iso != 0 && !place_view(drawing, "TFR-ISO", box, v[4], v[5], v[6], v[7])) return 0;
  return 1;
}
