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
#include "prog_sheet_drawing.h"
#include "progsheetlib.h"
#include "uf.h"
#include "kx_win.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_modl.h"
#include "uf_view.h"

namespace {

// The extent on the sheet of the bodies' box corners as the view maps them.
bool mapped_extent(tag_t view, const double box[6], double rect[4], double centre[2]) {
  bool have = false;
  for (int c = 0; c < 8; ++c) {
    // The three low bits of c pick the minimum or maximum for x, y and z: c = 5 gives maximum x,
    // minimum y, maximum z. The eight values thus cover all corners, which an oblique view needs
    // because any of them may be outermost.
    double p[3] = {box[(c & 1) ? 3 : 0], box[(c & 2) ? 4 : 1], box[(c & 4) ? 5 : 2]}, q[2];
    if (UF_CALL(UF_VIEW_map_model_to_drawing(view, p, q)) != 0) return false;
    // The first corner sets all four limits, since rect comes in without values; later ones only
    // widen it.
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
                double bound_y, tag_t *placed) {
  tag_t model = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_tag_of_view_name(model_view, &model)) != 0 || model == NULL_TAG) return false;
  double at[2] = {x, y};
  UF_DRAW_view_info_t info;
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  // Imported at scale 1, so the extent measured next is the unscaled one and bound divided by
  // extent is directly the scale to set.
  info.view_scale = 1.0;
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model, at, &info, &view)) != 0 || view == NULL_TAG) return false;
  double rect[4], centre[2];
  if (!mapped_extent(view, box, rect, centre)) return false;
  double w = rect[2] - rect[0], h = rect[3] - rect[1];
  double scale = 1.0;
  // The smaller ratio lets both directions fit: an extent of 50 x 20 in a bound of 100 x 60 gives
  // min(2, 3) = 2. An extent with almost no width or height keeps scale 1 instead of dividing by
  // nearly nothing.
  if (w > 1e-6 && h > 1e-6) scale = fmin(bound_x / w, bound_y / h);
  if (scale <= 0 || !isfinite(scale)) scale = 1.0;
  if (UF_CALL(UF_DRAW_set_view_scale(view, scale)) != 0) return false;
  // The new scale changes where the box lands on the sheet, so the centre must be mapped again
  // before the move is worked out.
  if (!mapped_extent(view, box, rect, centre)) return false;
  double ref[2];
  if (UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  // The view's reference point need not be the box centre, so it is shifted by the distance the
  // centre is off. A centre at (120, 80) wanted at (100, 90) moves it by -20 and +10.
  ref[0] += x - centre[0];
  ref[1] += y - centre[1];
  if (UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  // Mapped a third time, because the bounds must surround the box at its final position.
  if (!mapped_extent(view, box, rect, centre)) return false;
  double margin = 3;
  // The margin lies outside the scaled extent, so a 100 x 40 box gets bounds of 106 x 46 and the
  // view can exceed its configured bound by 6 in each direction.
  double bounds[4] = {rect[0] - margin, rect[1] - margin, rect[2] + margin, rect[3] + margin};
  // Handed out before the bounds are set, so the caller may hold a view tag even when the result
  // is false.
  if (placed) *placed = view;
  return UF_CALL(UF_DRAW_define_view_manual_rect(view, bounds)) == 0;
}

}  // namespace

int prog_place_elec_views(const prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count,
                          const char *prefix, tag_t *iso_view) {
  if (iso_view) *iso_view = NULL_TAG;
  // No bodies is a success: no configuration key is read and no view is placed.
  if (count <= 0) return 1;
  double box[6];
  bool have = false;
  for (int i = 0; i < count; ++i) {
    double b[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(bodies[i], b)) != 0) return 0;
    // Joins the boxes of all bodies into one, minima in 0 to 2 and maxima in 3 to 5. Both views
    // use this common box, so they show the same bodies at their own scales.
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
  // All needed keys are read before the first view is placed, so a missing one leaves the drawing
  // untouched. With prefix "excel" the first key is "excel_prog_elec_top_and_front_view_point_x:".
  for (int i = 0; i < 4; ++i) {
    snprintf(key, sizeof key, "%s_prog_elec_%s", prefix, kKeys[i]);
    if (!read_config_value(key, &v[i], run->config_path)) return 0;
  }
  snprintf(key, sizeof key, "require_%s_prog_elec_iso_view:", prefix);
  if (!read_config_value(key, &iso, run->config_path)) return 0;
  // The oblique view's four values are demanded only when that view is switched on; otherwise v[4]
  // to v[7] stay unset and must not be used.
  if (iso != 0)
    for (int i = 4; i < 8; ++i) {
      snprintf(key, sizeof key, "%s_prog_elec_%s", prefix, kKeys[i]);
      if (!read_config_value(key, &v[i], run->config_path)) return 0;
    }
  if (!place_view(drawing, "TOP", box, v[0], v[1], v[2], v[3], NULL)) return 0;
  if (iso != 0 && !place_view(drawing, "TFR-ISO", box, v[4], v[5], v[6], v[7], iso_view)) return 0;
  return 1;
}

/* ---- The workbook picture */

#define PICTURE_FILE FRAME_TEMP_DIR "\\post_excel_sheet_pictrue.bmp"

// Reads the two little-endian 32-bit sizes at bytes 18 and 22 of a BMP header; bytes 0x20 0x03 0 0
// give 800. The result is 1 in every case, so a file that cannot be opened or is too short shows
// only as a size of 0 x 0, which the caller has to test.
int read_bmp_size(const char *path, int *width, int *height) {
  *width = *height = 0;
  FILE *f = kx_fopen(path, "rb");
  if (!f) return 1;
  unsigned char b[8];
  if (fseek(f, 18, SEEK_SET) == 0 && fread(b, 1, 8, f) == 8) {
    *width = (int)(b[0] | b[1] << 8 | b[2] << 16 | (unsigned)b[3] << 24);
    *height = (int)(b[4] | b[5] << 8 | b[6] << 16 | (unsigned)b[7] << 24);
  }
  fclose(f);
  return 1;
}

int create_excel_picture(prog_sheet_run *run, const tag_t *bodies, int count) {
  char name[300];
  if (!make_unique_sheet_name(run, name, sizeof name)) return 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != 1 && module != 16) {
    MY_show_message("此功能必需在 CAM 或在 DRAFTING 模块下运行!");
    return 0;
  }
  double high = 0, width = 0;
  if (!read_config_value("excel_sheet_high:", &high, run->config_path) ||
      !read_config_value("excel_sheet_width:", &width, run->config_path))
    return 0;
  // Besides refusing a useless sheet, this keeps the later division width / high defined.
  if (high <= 0 || width <= 0) {
    MY_show_message("excel_sheet_high: 和 excel_sheet_width: 须大于 0!");
    return 0;
  }
  tag_t shown = NULL_TAG;
  // Remembered before the new drawing is made, so that the user's drawing can be opened again at
  // the end; it stays NULL_TAG when none was current.
  UF_CALL(UF_DRAW_ask_current_drawing(&shown));
  tag_t drawing = NULL_TAG;
  if (!prog_new_drawing(name, high, width, &drawing)) {
    char line[400];
    snprintf(line, sizeof line, "构建 %s 图纸失败这可能是已经有了这个图纸名称!", name);
    MY_show_message(line);
    return 0;
  }
  tag_t iso = NULL_TAG;
  int ok = prog_place_elec_views(run, drawing, bodies, count, "excel", &iso);
  // iso is still NULL_TAG when the configuration switches the oblique view off, so the tone call
  // is made only for a view that was placed.
  if (ok && iso != NULL_TAG && run->state.excel_sheet_2d_3d_view_type == 1) {
    char iso_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_OBJ_ask_name(iso, iso_name)) == 0) call_drawing_tone_shim(iso_name);
  }
  if (ok) {
    // The whole window first, then the sheet's proportion of it, 20 pixels in.
    int corner[2] = {0, 0};
    // This first image serves to measure the window in pixels. If its size cannot be read, it
    // remains as the picture, uncropped.
    ok = UF_CALL(UF_DISP_create_framed_image(PICTURE_FILE, UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0)) == 0;
    int w = 0, h = 0;
    if (ok) read_bmp_size(PICTURE_FILE, &w, &h);
    if (ok && w > 0 && h > 0) {
      double r = width / high;
      // Cuts the window to the sheet's proportion, limited by height when the window is wider than
      // the sheet and by width otherwise. For a sheet 297 wide and 210 high in a 1600 x 900
      // window, f is 1272 and g 900.
      int f = (double)w / h > r ? (int)(h * r) : w;
      int g = (double)w / h > r ? h : (int)(w / r);
      kx_remove(PICTURE_FILE);
      // Centres the cut and moves its corner 20 pixels inward; the size below is therefore 40
      // less. In the same example it starts at (184, 20) and measures 1232 x 860.
      int from[2] = {(w - f) / 2 + 20, (h - g) / 2 + 20};
      ok = UF_CALL(UF_DISP_create_framed_image(PICTURE_FILE, UF_DISP_BMP, UF_DISP_WHITE, from, f - 40, g - 40)) == 0;
    }
  }
  if (!ok) return 0;
  // The former drawing is opened first, so the temporary one is no longer the current drawing when
  // it is deleted.
  if (shown != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(shown));
  UF_CALL(UF_DRAW_delete_drawing(drawing));
  return 1;
}
