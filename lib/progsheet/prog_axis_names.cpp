/* Two drawing aids of the electrode views: the machining axes drawn in the
   model (so that every view shows them) at a fixed size on the sheet, and
   the electrodes' names beside them in the top view. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "call_report.h"
#include "sheet_setting.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "prog_sheet_drawing.h"
#include "sheet_library.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

struct outline {
  int count;
  double xy[12][2];
};
const outline kLetterX = {12,
                          {{-1.2711, -1.4328}, {-0.8334, -1.4328}, {-0.0105, -0.2760}, {0.8025, -1.4328},
                           {1.2537, -1.4328}, {0.2106, 0.0099}, {1.1781, 1.2969}, {0.7824, 1.2969},
                           {0.0102, 0.2616}, {-0.7107, 1.2969}, {-1.1451, 1.2969}, {-0.2058, -0.0096}}};
const outline kLetterY = {9,
                          {{-0.2013, -1.3800}, {0.1626, -1.3800}, {0.1626, -0.2229}, {1.2624, 1.3500},
                           {0.8373, 1.3500}, {0.0030, 0.0651}, {-0.8196, 1.3500}, {-1.2624, 1.3500},
                           {-0.2013, -0.2229}}};
const outline kLetterZ = {10,
                          {{-1.0887, -1.3800}, {1.0887, -1.3800}, {1.0887, -1.0572}, {-0.6690, -1.0572},
                           {1.0437, 1.0272}, {1.0437, 1.3500}, {-0.9282, 1.3500}, {-0.9282, 1.0272},
                           {0.6081, 1.0272}, {-1.0887, -1.0449}}};

// What every axis line is given: its layer and colour, and the machining
// system it draws.
struct axis_pen {
  bool move_to_layer;
  int layer;
  bool colour;
  int colour_index;
  tag_t mcs;
  tag_t drawing;   // the sheet the axes are drawn for
};

// The axis lines this run made, each with its machining system: a sheet of
// another system's programmes must not show them.
struct axis_line {
  tag_t line, mcs;
};
std::vector<axis_line> s_axis_lines;

// A line between two WCS points, made in absolute coordinates.
void wcs_line(const axis_pen &pen, const double a[3], const double b[3]) {
  UF_CURVE_line_t line;
  UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, a, UF_CSYS_WORK_COORDS, line.start_point));
  UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, b, UF_CSYS_WORK_COORDS, line.end_point));
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&line, &made)) != 0 || made == NULL_TAG) return;
  if (pen.move_to_layer) UF_CALL(UF_OBJ_set_layer(made, pen.layer));
  if (pen.colour) UF_CALL(UF_OBJ_set_color(made, pen.colour_index));
  // The sheets made before (a placement drawing, an EDM sheet) were laid
  // out without it.
  sheet_erase_from_other_sheets(made, pen.drawing);
  s_axis_lines.push_back({made, pen.mcs});
}

// A letter's closed outline, its coordinates divided by the scale, in the
// plane of the two WCS axes (horizontal, vertical) at the anchor.
void wcs_letter(const axis_pen &pen, const outline &letter, const double anchor[3], int across, int up,
                double scale) {
  for (int i = 0; i < letter.count; ++i) {
    const double *p = letter.xy[i], *q = letter.xy[(i + 1) % letter.count];
    double a[3] = {anchor[0], anchor[1], anchor[2]}, b[3] = {anchor[0], anchor[1], anchor[2]};
    a[across] += p[0] / scale, a[up] += p[1] / scale;
    b[across] += q[0] / scale, b[up] += q[1] / scale;
    wcs_line(pen, a, b);
  }
}

// An arrowhead at the tip of an axis: the tip on axis `along` at `tip`,
// the base A back, A/2 to each side along `side`.
void arrowhead(const axis_pen &pen, int along, int side, double tip, double a_len) {
  double t[3] = {0, 0, 0}, l[3] = {0, 0, 0}, r[3] = {0, 0, 0};
  t[along] = tip;
  l[along] = r[along] = tip - a_len;
  l[side] = -a_len / 2, r[side] = a_len / 2;
  if (along == 0) l[side] = a_len / 2, r[side] = -a_len / 2;  // the X arrow starts on its +Y side
  wcs_line(pen, l, t);
  wcs_line(pen, l, r);
  wcs_line(pen, t, r);
}

bool frame_model_display(tag_t *drawing) {
  int state = 1;
  *drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  if (state != UF_DRAW_DRAWING_DISPLAY) return false;
  UF_CALL(UF_DRAW_ask_current_drawing(drawing));
  UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  return true;
}

/* ---- Name notes */

/* The origin of the frame the names are placed by (the sheet's machining
   system, else the WCS), read again when the frame is another than the
   one last read, as the next sheet of a pass may stand in its own. */
bool name_frame_origin(prog_sheet_run *run, double origin[3]) {
  tag_t frame = run->mcs;
  if (frame == NULL_TAG && UF_CALL(UF_CSYS_ask_wcs(&frame)) != 0) return false;
  if (frame != run->name_origin_frame) {
    tag_t drawing = NULL_TAG;
    bool back = frame_model_display(&drawing);
    tag_t matrix = NULL_TAG;
    const bool read = UF_CALL(UF_CSYS_ask_csys_info(frame, &matrix, run->name_origin)) == 0;
    if (back && drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
    if (!read) return false;
    run->name_origin_frame = frame;
  }
  for (int k = 0; k < 3; ++k) origin[k] = run->name_origin[k];
  return true;
}

char s_box_text[FRAME_TEXT_BUFSIZE];
bool s_box_text_read;

int ask_solid_bo(tag_t solid, double mn[3], double mx[3]) {
  if (!s_box_text_read) s_box_text_read = read_lang_text("ask_solid_bo_01:", s_box_text, PROGSHEET_CATALOGUE);
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(solid, box)) != 0) {
    if (s_box_text_read) MY_show_message(s_box_text);
    return 0;
  }
  for (int k = 0; k < 3; ++k) mn[k] = box[k], mx[k] = box[k + 3];
  return 1;
}

void create_solid_name_note(prog_sheet_run *run, tag_t solid, tag_t view, const double mn[3], const double mx[3],
                            int *above_flag, int *no_name) {
  *no_name = 0;
  // the run's own setting (read before the post) and its sheet's frame
  double extend = 0, origin[3];
  if (!prog_sheet_setting(run, "nc_prog_elec_view_aix_extend_len:", &extend) || !name_frame_origin(run, origin)) return;
  double a[2], b[2], o[2];
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mn, a));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mx, b));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, origin, o));
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(UF_OBJ_ask_name(solid, name));
  if (!name[0]) {
    *no_name = 1;
    return;
  }
  double lift = 0;
  if (run->state.prog_sheet_add_aix == 0) lift += extend;
  if (run->state.add_elec_body_dim) lift += 6;
  if (run->state.add_dist_dim) lift += 6;
  double x = 0, y = 0;
  prog_name_note_place(fmin(a[0], b[0]), fmax(a[0], b[0]), fmin(a[1], b[1]), fmax(a[1], b[1]), o[0],
                       (int)strlen(name), lift, above_flag, &x, &y);
  prog_sheet_note(run, name, x, y, 5, 2.8, 0.6, 0.1, run->state.colors.solid_name, false);
}

}  // namespace

int create_mcs_axis_lines(const prog_sheet_run *run, int view_code, int arrangement, double scale,
                          const double box_min[3], const double box_max[3]) {
  double size = 2, extend = 5;
  if (!prog_sheet_setting(run, "nc_prog_elec_view_aix_size:", &size) ||
      !prog_sheet_setting(run, "nc_prog_elec_view_aix_extend_len:", &extend))
    return 0;
  if (!(scale > 0)) scale = 1;
  tag_t drawing = NULL_TAG;
  bool back = frame_model_display(&drawing);
  double m[3];
  if (view_code != 0) {
    double a[3], b[3];
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, box_min, UF_CSYS_ROOT_WCS_COORDS, a));
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, box_max, UF_CSYS_ROOT_WCS_COORDS, b));
    for (int k = 0; k < 3; ++k) m[k] = fmax(a[k], b[k]);
  } else {
    for (int k = 0; k < 3; ++k) m[k] = box_max[k];
  }
  axis_pen pen = {run->state.axis_save_to_work_layer == 0, run->state.save_aix_layer, run->state.use_note_color != 0,
                  run->state.colors.axis_and_arrow, run->mcs, drawing};
  if (pen.move_to_layer) UF_CALL(UF_LAYER_set_status(pen.layer, UF_LAYER_ACTIVE_LAYER));
  const double A = size / scale, L = extend / scale;
  const double o[3] = {0, 0, 0};
  const int z_side = arrangement == 3 ? 0 : 1;  // the plane the Z arrow lies in
  double xe[3] = {m[0] + L, 0, 0}, ye[3] = {0, m[1] + L, 0}, ze[3] = {0, 0, m[2] + L};
  wcs_line(pen, o, xe);
  arrowhead(pen, 0, 1, xe[0], A);
  wcs_line(pen, o, ye);
  arrowhead(pen, 1, 0, ye[1], A);
  wcs_line(pen, o, ze);
  arrowhead(pen, 2, z_side, ze[2], A);
  const double off = (size / 2 + 4.5) / scale, up = (extend - 1.5) / scale;
  double ax[3] = {m[0] + up, -off, 0}, ay[3] = {off, m[1] + up, 0}, az[3] = {0, 0, m[2] + up};
  az[z_side] = off;
  wcs_letter(pen, kLetterX, ax, 0, 1, scale);
  wcs_letter(pen, kLetterY, ay, 0, 1, scale);
  wcs_letter(pen, kLetterZ, az, z_side, 2, scale);
  if (back && drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return 1;
}

void prog_name_note_place(double x1, double x2, double y1, double y2, double origin_x, int name_bytes,
                          double lift, int *above_flag, double *x, double *y) {
  const double n = name_bytes;
  *x = (x1 + x2) / 2;
  if (x2 - x1 < 3 * n && *above_flag) {
    *above_flag = 0;
    *y = fmin(y1, y2) - 5;
    if (origin_x > *x - 3 * n && origin_x < *x + 3 * n) *y -= 4;
  } else {
    *above_flag = 1;
    *y = fmax(y1, y2) + 6 + lift;
  }
}

int disp_draw_elec_nam(prog_sheet_run *run, tag_t view, const tag_t *solids, int count) {
  char text[FRAME_TEXT_BUFSIZE];
  if (!prog_sheet_text(run, "disp_draw_elec_nam_01:", text)) return 0;
  struct listed {
    tag_t solid;
    double mn[3], mx[3];
  };
  listed *list = (listed *)malloc((count > 0 ? count : 1) * sizeof(listed));
  if (!list) {
    MY_show_message(text);
    return 0;
  }
  int n = 0;
  for (int i = 0; i < count; ++i) {
    int type = 0, subtype = 0, body_type = 0;
    if (UF_OBJ_ask_type_and_subtype(solids[i], &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype || UF_MODL_ask_body_type(solids[i], &body_type) != 0 ||
        body_type != UF_MODL_SOLID_BODY)
      continue;
    listed item;
    item.solid = solids[i];
    if (!ask_solid_bo(solids[i], item.mn, item.mx)) {
      free(list);
      return 0;
    }
    // Ordered by the box's least X; equal ones after those listed.
    int at = n;
    while (at > 0 && list[at - 1].mn[0] > item.mn[0]) --at;
    memmove(list + at + 1, list + at, (n - at) * sizeof(listed));
    list[at] = item;
    ++n;
  }
  int flag = 0;
  for (int i = 0; i < n; ++i) {
    int no_name = 0;
    create_solid_name_note(run, list[i].solid, view, list[i].mn, list[i].mx, &flag, &no_name);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (!run->elec_no[0] && MY_read_object_name(list[i].solid, name) > 0 && name[0])
      MY_copy_text(run->elec_no, sizeof run->elec_no, name);
  }
  free(list);
  return 1;
}

namespace {
// The views that showed a machining system's programmes, by name.
struct system_view {
  std::string name;
  tag_t mcs;
};
std::vector<system_view> s_system_views;

void erase_lines_of_others(const char *view_name, tag_t mcs) {
  for (const axis_line &a : s_axis_lines)
    if (a.mcs != mcs) UF_CALL(uc6400(view_name, a.line));
}
}  // namespace

void prog_forget_axis_lines(void) {
  s_axis_lines.clear();
  s_system_views.clear();
}

void prog_erase_foreign_axis_lines(const char *view_name, tag_t mcs) {
  erase_lines_of_others(view_name, mcs);
  s_system_views.push_back({view_name, mcs});
}

void prog_erase_later_axis_lines(void) {
  // A workbook picture's views went with its drawing: nothing to erase there.
  for (const system_view &v : s_system_views) {
    tag_t view = NULL_TAG;
    if (UF_VIEW_ask_tag_of_view_name(v.name.c_str(), &view) == 0 && view != NULL_TAG)
      erase_lines_of_others(v.name.c_str(), v.mcs);
  }
}
