/* The electrode views of the program sheet's first page and of the
   workbook picture: the top and the oblique model views put on a drawing,
   scaled so that the programmed electrode fills its configured bound,
   centred on their points and cut to the electrode's box. */
#define UF_CALL_SOURCE "spark_setup_sheet_grouped"
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "sheet_setting.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "prog_sheet_drawing.h"
#include "progsheetlib.h"
#include "uf.h"
#include <strings.h>

#include "install_root_locator.h"
#include "kx_sheet_out.h"
#include "kx_win.h"
#include "uf_csys.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_part.h"
#include "uf_modl.h"
#include "uf_undo.h"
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

// Moves the view so that the electrode box's centre is drawn at (x, y) and
// cuts it to the box with a margin.
bool centre_on(tag_t drawing, tag_t view, const double box[6], double x, double y) {
  double rect[4], centre[2];
  if (!mapped_extent(view, box, rect, centre)) return false;
  double ref[2];
  if (UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  ref[0] += x - centre[0];
  ref[1] += y - centre[1];
  if (UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, ref)) != 0) return false;
  if (!mapped_extent(view, box, rect, centre)) return false;
  const double margin = 3;
  double bounds[4] = {rect[0] - margin, rect[1] - margin, rect[2] + margin, rect[3] + margin};
  return UF_CALL(UF_DRAW_define_view_manual_rect(view, bounds)) == 0;
}

// One view: imported at the point, scaled into the bound, its box centre
// moved onto the point, its bounds the box with a margin.
bool place_view(tag_t drawing, const char *model_view, const double box[6], double x, double y, double bound_x,
                double bound_y, tag_t *placed) {
  tag_t model = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_tag_of_view_name(model_view, &model)) != 0 || model == NULL_TAG) return false;
  double at[2] = {x, y};
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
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
  if (placed) *placed = view;
  return centre_on(drawing, view, box, x, y);
}

}  // namespace

int prog_place_elec_views(prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count, const char *prefix,
                          tag_t *iso_view) {
  return import_vie(run, drawing, bodies, count, prefix, iso_view, NULL);
}

/* ---- The electrode views in the machining system */

namespace {

// The configuration of one view layout ("nc" sheet, "excel" picture).
struct layout_keys {
  double bound_x, bound_y, point_x, point_y, space;
  double iso_bound_x, iso_bound_y, iso_point_x, iso_point_y, iso;
  double stacked, sheet_high, sheet_width, project_type, hidden[3];
};

/* Ranges of a view layout's settings, in sheet millimetres: no sheet of a
   shop lies beyond them. A box of no size scales its views to nothing and
   a code past any int cannot be truncated to one, so such a value is
   refused by name and the layout not made, as for a missing key. A view's
   centre is a place on the sheet, whose corner is its origin: one left of
   or below the corner draws the view off the sheet, so it is refused as
   one past 10 m is, as every sheet place is. */
const double kPointMin = 0, kPointLimit = 10000;
const double kBoxMin = 0.01, kBoxMax = 10000;
const double kSheetSideMin = 1, kSheetSideMax = 10000;
const double kCodeLimit = 2147483647.0;

// The gap between the two views is taken from the box side they share
// (its height when stacked, else its width): a gap as large as the side
// would scale the views to nothing or turn them over, so the pair of keys
// is refused by name and the layout not made, as for a missing key.
bool gap_fits_box(const prog_sheet_run *run, const char *prefix, const layout_keys &k) {
  const double side = k.stacked != 0 ? k.bound_y : k.bound_x;
  if (k.space < side) return true;
  char line[640];
  snprintf(line, sizeof line,
           "配置文件 %s 中标题 %s_prog_elec_top_and_front_view_space: 的数值 %g 不小于标题 "
           "%s_prog_elec_top_and_front_view_bound_%s: 的数值 %g, 视图无法放下, 不能使用!",
           run->config_path, prefix, k.space, prefix, k.stacked != 0 ? "y" : "x", side);
  MY_show_message(line);
  strncat(line, "\n", sizeof line - strlen(line) - 1);
  MY_report_failure(line);
  return false;
}

// A view setting of the run's early record, else read with its range; one
// read now is kept there when keep is given (a run reading before it posts).
// A kept value outside this reader's range (a switch kept by a reader that
// takes any number) is read again, so that the range refuses it by name.
bool view_number(const prog_sheet_run *run, prog_sheet_run *keep, const char *key, double *value, double lo,
                 double hi) {
  double kept = *value;
  if (prog_sheet_early_number(run, key, &kept) && kept >= lo && kept <= hi) {
    *value = kept;
    return true;
  }
  if (!MY_read_config_value_strict(key, value, run->config_path, lo, hi)) return false;
  if (keep) prog_sheet_keep_early(keep, key, *value);
  return true;
}

bool read_layout_keys(const prog_sheet_run *run, const char *prefix, layout_keys &k, prog_sheet_run *keep = NULL) {
  char key[128];
  struct named {
    const char *format;
    double *value, lo, hi;
  } const keys[] = {
      {"%s_prog_elec_top_and_front_view_bound_x:", &k.bound_x, kBoxMin, kBoxMax},
      {"%s_prog_elec_top_and_front_view_bound_y:", &k.bound_y, kBoxMin, kBoxMax},
      {"%s_prog_elec_top_and_front_view_point_x:", &k.point_x, kPointMin, kPointLimit},
      {"%s_prog_elec_top_and_front_view_point_y:", &k.point_y, kPointMin, kPointLimit},
      {"%s_prog_elec_top_and_front_view_space:", &k.space, 0, kBoxMax},
      {"require_%s_prog_elec_iso_view:", &k.iso, -kCodeLimit, kCodeLimit},
      {"%s_prog_elec_iso_view_bound_x:", &k.iso_bound_x, kBoxMin, kBoxMax},
      {"%s_prog_elec_iso_view_bound_y:", &k.iso_bound_y, kBoxMin, kBoxMax},
      {"%s_prog_elec_iso_view_point_x:", &k.iso_point_x, kPointMin, kPointLimit},
      {"%s_prog_elec_iso_view_point_y:", &k.iso_point_y, kPointMin, kPointLimit},
      {"%s_prog_elec_view_select:", &k.stacked, -kCodeLimit, kCodeLimit},
      {"project_type:", &k.project_type, -kCodeLimit, kCodeLimit},
      {"top_view_hidden_line_disp:", &k.hidden[0], -kCodeLimit, kCodeLimit},
      {"side_view_hidden_line_disp:", &k.hidden[1], -kCodeLimit, kCodeLimit},
      {"iso_view_hidden_line_disp:", &k.hidden[2], -kCodeLimit, kCodeLimit},
  };
  for (const named &n : keys) {
    snprintf(key, sizeof key, n.format, prefix);
    if (!view_number(run, keep, key, n.value, n.lo, n.hi)) return false;
  }
  bool picture = strcmp(prefix, "excel") == 0;
  if (!view_number(run, keep, picture ? "excel_sheet_high:" : "prog_sheet_high:", &k.sheet_high, kSheetSideMin,
                   kSheetSideMax) ||
      !view_number(run, keep, picture ? "excel_sheet_width:" : "prog_sheet_width:", &k.sheet_width, kSheetSideMin,
                   kSheetSideMax))
    return false;
  k.iso = (int)k.iso, k.stacked = (int)k.stacked, k.project_type = (int)k.project_type;
  for (double &h : k.hidden) h = (int)h;
  return gap_fits_box(run, prefix, k);
}

// The fixed display settings of an electrode view and its hidden lines:
// 0 none, 1 dashed (style 2), else invisible (style 1).
void set_view_prefs(tag_t view, int hidden) {
  UF_DRAW_view_prfs_t p;
  if (UF_CALL(UF_DRAW_ask_view_display(view, &p)) != 0) return;
  MY_adjust_drf_prefs_by_release(&p);
  p.hidden_line_removal = 1;
  p.hidden_line_width = 2;
  p.hidden_line_edges_first = 1;
  p.visible_line_color_source = 1;
  p.smooth_edges = 0;
  p.virtual_intersections = 0;
  p.section_background = 0;
  p.visible_line_font = 1;
  p.visible_line_width = 2;
  p.edges_hidden_by_own_solid = hidden == 0 ? 0 : 1;
  if (hidden != 0) p.hidden_line_font = hidden == 1 ? 2 : 1;
  UF_CALL(UF_DRAW_set_view_display(view, &p));
}

/* The view shows the programmed bodies alone: every other solid body of the
   part (the insert round an electrode, the neighbours) is erased from it,
   so that none hides the electrode the programmes cut. Nothing is erased
   when the bodies are not known. */
void show_only_bodies(const prog_sheet_run *run, tag_t drawing, tag_t view, const tag_t *bodies, int count) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (count <= 0 || view == NULL_TAG || UF_CALL(UF_OBJ_ask_name(view, name)) != 0) return;
  prog_erase_foreign_axis_lines(name, run->mcs);
  tag_t part = UF_PART_ask_display_part();
  for (tag_t o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, NULL_TAG); o != NULL_TAG;
       o = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, o)) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) != 0 || subtype != UF_solid_body_subtype) continue;
    bool programmed = false;
    for (int i = 0; i < count && !programmed; ++i) programmed = bodies[i] == o;
    if (!programmed) UF_CALL(uc6400(name, o));
  }
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
}

tag_t import_at(tag_t drawing, tag_t model, const layout_keys &k, double scale, int hidden) {
  double at[2] = {k.sheet_width / 2, k.sheet_high / 2};
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 0.01;
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model, at, &info, &view)) != 0 || view == NULL_TAG) return NULL_TAG;
  set_view_prefs(view, hidden);
  if (scale > 0 && isfinite(scale)) UF_CALL(UF_DRAW_set_view_scale(view, scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  return view;
}

// The absolute box of the bodies (the host's boxes), or their box in the
// machining system for a skewed one.
bool bodies_box(const prog_sheet_run *run, int code, const tag_t *bodies, int count, double mn[3], double mx[3]) {
  if (code == 0) return MY_solids_box_edge(bodies, run->mcs, count, mn, mx) != 0;
  bool have = false;
  for (int i = 0; i < count; ++i) {
    double b[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(bodies[i], b)) != 0) return false;
    for (int k = 0; k < 3; ++k) {
      if (!have || b[k] < mn[k]) mn[k] = b[k];
      if (!have || b[k + 3] > mx[k]) mx[k] = b[k + 3];
    }
    have = true;
  }
  return have;
}

// The bodies' absolute box (as bodies_box gives it) grown to hold the
// machining origin of an aligned system; a skewed system's box (its edges'
// own) is left as it is. false when the system cannot be read.
bool views_box_with_origin(const prog_sheet_run *run, int code, const double mn[3], const double mx[3],
                           double vmn[3], double vmx[3]) {
  memcpy(vmn, mn, 3 * sizeof(double));
  memcpy(vmx, mx, 3 * sizeof(double));
  if (code == 0) return true;
  double origin[3] = {0, 0, 0};
  tag_t matrix = NULL_TAG;
  if (UF_CALL(UF_CSYS_ask_csys_info(run->mcs, &matrix, origin)) != 0) return false;
  for (int k = 0; k < 3; ++k) vmn[k] = fmin(mn[k], origin[k]), vmx[k] = fmax(mx[k], origin[k]);
  return true;
}

// The body's name, "" without one; false when it cannot be read (reported).
bool body_name(tag_t body, char name[UF_OBJ_NAME_BUFSIZE]) {
  name[0] = '\0';
  int named = UF_OBJ_ask_name(body, name);
  if (named == UF_err_no_name) return true;
  if (named != 0) report_uf_call_error(UF_CALL_SOURCE, __LINE__, "UF_OBJ_ask_name(body, name)", named);
  return named == 0;
}

// Whether the body is a copy of one drawn before it in the view: the same
// electrode burning at another place (one name, as the sheets require of
// its copies) with the same box moved there. Its head's figures would
// repeat the first copy's word for word, beside it in a view already too
// small for one set: a draughtsman dimensions one of identical features.
// A body of the name whose box differs (turned, or another shape) keeps
// its own figures.
bool repeats_earlier(const tag_t *bodies, int i) {
  char name[UF_OBJ_NAME_BUFSIZE] = "", other[UF_OBJ_NAME_BUFSIZE] = "";
  double box[6], earlier[6];
  // A body the host cannot name or measure gets its own figures.
  if (i == 0 || !body_name(bodies[i], name) || name[0] == '\0' ||
      UF_CALL(UF_MODL_ask_bounding_box(bodies[i], box)) != 0)
    return false;
  for (int j = 0; j < i; ++j) {
    if (!body_name(bodies[j], other) || strcmp(name, other) != 0 ||
        UF_CALL(UF_MODL_ask_bounding_box(bodies[j], earlier)) != 0)
      continue;
    bool same = true;
    for (int k = 0; k < 3 && same; ++k)
      same = fabs((box[k + 3] - box[k]) - (earlier[k + 3] - earlier[k])) < 0.005;
    if (same) return true;
  }
  return false;
}

// The dimensions of the views and the name notes.
void dimension_views(prog_sheet_run *run, tag_t top, tag_t second, int arrangement, const layout_keys &k, int code,
                     tag_t point, const double mn[3], const double mx[3], const tag_t *bodies, int count) {
  if (run->body_dims_on && count > 0) {
    elec_body_data *body = prog_sheet_body_data();
    int ok = run->state.compute_type ? MY_analy_elec_body_data_dist(bodies[0], body)
                                     : MY_analy_elec_body_data(bodies[0], body);
    if (!ok) run->body_dims_on = 0, init_elec_body_data(body);
  }
  side_edge_set second_edges, top_edges;
  int have_second = 0, have_top = 0;
  if (second != NULL_TAG) {
    if (arrangement == 3)
      have_second = k.project_type != 0
                        ? create_front_view_ord_dims(run, second, point, code, mn, mx, bodies, count, &second_edges)
                        : create_front_view_ord_dims_alt(run, second, point, code, mn, mx, bodies, count, &second_edges);
    else
      have_second = k.project_type != 0
                        ? create_side_view_ord_dims(run, second, point, code, mn, mx, bodies, count, &second_edges)
                        : create_side_view_ord_dims_alt(run, second, point, code, mn, mx, bodies, count, &second_edges);
  }
  if (code == 0) run->body_dims_on = 0;
  run->size_text_count = 0;
  memcpy(run->size_box_min, mn, sizeof run->size_box_min);
  memcpy(run->size_box_max, mx, sizeof run->size_box_max);
  run->size_box_count = count;
  if (run->body_dims_on) {
    for (int i = 0; i < count; ++i)
      if (!repeats_earlier(bodies, i)) create_top_view_body_dims(run, top, bodies[i]);
    if (count == 1 && second != NULL_TAG) {
      if (arrangement == 3) create_front_view_body_dim(run, second, bodies[0]);
      else create_side_view_body_dim(run, second, bodies[0]);
    }
  }
  if (run->state.create_ori_dim)
    have_top = create_top_view_ord_dims(run, top, point, code, mn, mx, bodies, count, &top_edges);
  if (run->state.add_dist_dim) {
    // The distance routines take absolute corners.
    double a[3], b[3];
    memcpy(a, mn, sizeof a), memcpy(b, mx, sizeof b);
    if (code == 0) {
      UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, mn, UF_CSYS_WORK_COORDS, a));
      UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, mx, UF_CSYS_WORK_COORDS, b));
    }
    create_top_view_dist_dims(run, top, a, b, bodies, count, have_top ? &top_edges : NULL);
    if (second != NULL_TAG) {
      if (arrangement == 3) create_front_view_dist_dim(run, second, a, b, bodies, count, have_second ? &second_edges : NULL);
      else create_side_view_dist_dim(run, second, a, b, bodies, count, have_second ? &second_edges : NULL);
    }
  }
  // The head size texts were placed among the dimensions made before
  // them; a neighbour's made after may have run its lines through one.
  prog_place_size_texts_again(run);
  if (count >= 2) disp_draw_elec_nam(run, top, bodies, count);
}

// The sheet area of the views (their bounds joined); false without one.
bool views_area(const tag_t *views, int count, double area[4]) {
  bool have = false;
  for (int i = 0; i < count; ++i) {
    double r[4];
    if (views[i] == NULL_TAG || UF_CALL(UF_DRAW_ask_view_bounds(views[i], r)) != 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (!have || r[k] < area[k]) area[k] = r[k];
      if (!have || r[k + 2] > area[k + 2]) area[k + 2] = r[k + 2];
    }
    have = true;
  }
  return have;
}

// What the views' annotation texts lack against the sheet's own lines
// over and under the views' area (an ordinate's text hangs from its margin
// by its length): how far the lowest text standing above the line under
// the area reaches below it (need), and how far the highest may go up
// before it meets the line over the area (room), each with a clearance;
// and how far the leftmost text of the field reaches past the line left of
// the area, or the page's edge (left: a view set near the sheet's side,
// its left margin's ordinates off the page).
struct text_clearance {
  double need = 0, room = 0, left = 0;
};

// The nearest upright line of the sheet's own at or left of the area that
// runs beside it, else the page's edge (0).
double left_wall(const KX_SHEET_item_t *items, int n, const double area[4]) {
  double wall = 0;
  for (int i = 0; i < n; ++i) {
    const KX_SHEET_item_t &it = items[i];
    if (it.owner != NULL_TAG || it.is_text != 0 || fabs(it.p[0] - it.q[0]) > 1e-6 || it.p[0] > area[0]) continue;
    if (fmax(it.p[1], it.q[1]) <= area[1] || fmin(it.p[1], it.q[1]) >= area[3]) continue;
    wall = fmax(wall, it.p[0]);
  }
  return wall;
}

text_clearance ordinate_clearance(tag_t drawing, const double area[4]) {
  const double clearance = 0.5;
  text_clearance c;
  int n = 0;
  KX_SHEET_item_t *items = NULL;
  // The sheet's own lines and the texts: no view draws either, and the
  // views' hidden-line projections are most of a read.
  if (UF_CALL(KX_SHEET_ask_items(drawing, drawing, &n, &items)) != 0) return c;
  double floor_y = -1e30, ceiling_y = 1e30;
  for (int i = 0; i < n; ++i) {
    const KX_SHEET_item_t &it = items[i];
    if (it.owner != NULL_TAG || it.is_text != 0 || fabs(it.p[1] - it.q[1]) > 1e-6) continue;
    if (fmax(it.p[0], it.q[0]) <= area[0] || fmin(it.p[0], it.q[0]) >= area[2]) continue;
    if (it.p[1] <= area[1]) floor_y = fmax(floor_y, it.p[1]);
    if (it.p[1] >= area[3]) ceiling_y = fmin(ceiling_y, it.p[1]);
  }
  const double wall = left_wall(items, n, area);
  double lowest = 1e30, highest = -1e30, leftmost = 1e30;
  for (int i = 0; i < n; ++i) {
    const KX_SHEET_item_t &it = items[i];
    if (it.owner == NULL_TAG || it.is_text != 1 || it.box[3] <= floor_y + clearance || it.box[1] >= ceiling_y)
      continue;
    // A text left of the area stands in its field too (the left margin's).
    if (it.box[0] < area[0]) leftmost = fmin(leftmost, it.box[0]);
    if (it.box[2] <= area[0] || it.box[0] >= area[2]) continue;
    lowest = fmin(lowest, it.box[1]), highest = fmax(highest, it.box[3]);
  }
  UF_free(items);
  // Off the sheet's side a text keeps a little more, to read clear of it.
  const double side_clearance = 2;
  if (leftmost < 1e29) c.left = fmax(0.0, wall + side_clearance - leftmost);
  if (lowest > 1e29) return c;
  c.need = fmax(0.0, floor_y + clearance - lowest);
  c.room = fmax(0.0, ceiling_y - clearance - highest);
  return c;
}

// The top and second views as placed: their drawing, the box they are
// cut to and the points their box centres are drawn at.
struct placed_views {
  tag_t drawing, top, second;
  const double *box;
  double top_at[2], second_at[2];
};

// The views moved up by lift, right by `right` and drawn smaller by
// `shrink` about the middle of their area (their places drawn in as
// much): where the room over the views is less than their texts lack
// below, they are made as much smaller as it takes for their texts above
// and below to fit.
bool lift_and_shrink(placed_views *v, const double area[4], double lift, double right, double shrink) {
  const tag_t views[2] = {v->top, v->second};
  double *at[2] = {v->top_at, v->second_at};
  const double mid[2] = {(area[0] + area[2]) / 2, (area[1] + area[3]) / 2};
  for (int i = 0; i < 2; ++i) {
    double scale = 0;
    if (shrink < 1 && (UF_CALL(UF_DRAW_ask_view_scale(views[i], &scale)) != 0 ||
                       UF_CALL(UF_DRAW_set_view_scale(views[i], scale * shrink)) != 0))
      return false;
    at[i][0] = mid[0] + (at[i][0] - mid[0]) * shrink + right;
    at[i][1] = mid[1] + (at[i][1] - mid[1]) * shrink + lift;
    if (!centre_on(v->drawing, views[i], v->box, at[i][0], at[i][1])) return false;
  }
  return true;
}

// The views dimensioned; when a view's ordinate texts would reach the line
// under the views, the dimensions are taken back and the two views go up
// by what they lack (made smaller where the line over them leaves too
// little room for that), or right by what the left margin's texts lack
// past the sheet's side, then are dimensioned anew, at most twice. false
// when a view cannot be moved (reported).
bool dimension_clear_below(prog_sheet_run *run, const placed_views &placed, int arrangement, const layout_keys &k,
                           int code, tag_t point, const double mn[3], const double mx[3], const tag_t *bodies,
                           int count) {
  placed_views v = placed;
  bool ok = true;
  for (int round = 0; ok && round < 3; ++round) {
    UF_UNDO_mark_id_t mark = 0;
    if (UF_CALL(UF_UNDO_set_mark(UF_UNDO_invisible, NULL, &mark)) != 0) mark = 0;
    dimension_views(run, v.top, v.second, arrangement, k, code, point, mn, mx, bodies, count);
    const tag_t views[2] = {v.top, v.second};
    double area[4] = {0, 0, 0, 0};
    text_clearance c;
    if (round < 2 && mark != 0 && views_area(views, 2, area)) c = ordinate_clearance(v.drawing, area);
    const double height = area[3] - area[1];
    if ((c.need > 0 || c.left > 0) && height > 1e-6 && UF_CALL(UF_UNDO_undo_to_mark(mark, NULL)) == 0) {
      // Up by what the texts lack below, as far as the room above allows;
      // what is left the views give by being smaller. Right by what the
      // left margin's texts lack.
      const double shortfall = fmax(0.0, c.need - c.room);
      const double shrink = fmax(0.5, 1 - shortfall / height);
      ok = lift_and_shrink(&v, area, fmin(c.need, c.room) + shortfall / 2, c.left, shrink);
      if (mark != 0) UF_CALL(UF_UNDO_delete_mark(mark, NULL));
      continue;
    }
    if (mark != 0) UF_CALL(UF_UNDO_delete_mark(mark, NULL));
    break;
  }
  return ok;
}

// The part's own TOP and TFR-ISO views when no machining system is known.
/* The standard views' centres and boxes (top and front, then the oblique
   one when required): false at the first refused (said). */
bool read_standard_view_keys(const prog_sheet_run *run, const char *prefix, double v[8], double *iso,
                             prog_sheet_run *keep = NULL) {
  char key[128];
  static const char *const kKeys[8] = {"top_and_front_view_point_x:", "top_and_front_view_point_y:",
                                       "top_and_front_view_bound_x:", "top_and_front_view_bound_y:",
                                       "iso_view_point_x:",           "iso_view_point_y:",
                                       "iso_view_bound_x:",           "iso_view_bound_y:"};
  // Each group of four: the centre (a point), then the box (a size).
  auto read_view_key = [&](int i) {
    snprintf(key, sizeof key, "%s_prog_elec_%s", prefix, kKeys[i]);
    const bool point = i % 4 < 2;
    return view_number(run, keep, key, &v[i], point ? kPointMin : kBoxMin, point ? kPointLimit : kBoxMax);
  };
  for (int i = 0; i < 4; ++i)
    if (!read_view_key(i)) return false;
  snprintf(key, sizeof key, "require_%s_prog_elec_iso_view:", prefix);
  *iso = 0;
  if (!prog_sheet_early_number(run, key, iso)) {
    if (!sheet_read_setting(key, iso, run->config_path)) return false;
    if (keep) prog_sheet_keep_early(keep, key, *iso);
  }
  if (*iso != 0)
    for (int i = 4; i < 8; ++i)
      if (!read_view_key(i)) return false;
  return true;
}

int place_standard_views(const prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count, const char *prefix,
                         tag_t *iso_view) {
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
  double v[8], iso = 0;
  if (!read_standard_view_keys(run, prefix, v, &iso)) return 0;
  if (!place_view(drawing, "TOP", box, v[0], v[1], v[2], v[3], NULL)) return 0;
  if (iso != 0 && !place_view(drawing, "TFR-ISO", box, v[4], v[5], v[6], v[7], iso_view)) return 0;
  return 1;
}

}  // namespace

int prog_sheet_view_keys_readable(prog_sheet_run *run, const char *prefix) {
  double v[8], iso = 0;
  return read_standard_view_keys(run, prefix, v, &iso, run) ? 1 : 0;
}

int prog_sheet_picture_read_early(prog_sheet_run *run, int in_mcs) {
  if (run->state.excel_sheet_2d_3d_view_type >= 2) {
    static const prog_early_key kColour[] = {{"require_picture_back_color:", NULL}};
    return prog_sheet_read_early(run, kColour, 1);
  }
  double high = 0, width = 0, v[8], iso = 0;
  if (!view_number(run, run, "excel_sheet_high:", &high, kSheetSideMin, kSheetSideMax) ||
      !view_number(run, run, "excel_sheet_width:", &width, kSheetSideMin, kSheetSideMax))
    return 0;
  if (in_mcs) return prog_sheet_layout_read_early(run, "excel");
  return read_standard_view_keys(run, "excel", v, &iso, run) ? 1 : 0;
}

int prog_sheet_layout_read_early(prog_sheet_run *run, const char *prefix) {
  static const char *const kTexts[] = {"import_vie_01:", "create_modl_vie_01:", "create_modl_vie_02:",
                                       "create_modl_vie_03:", "create_mcs_ori_poin_01:"};
  static const prog_early_key kAxes[] = {{"nc_prog_elec_view_aix_size:", NULL},
                                         {"nc_prog_elec_view_aix_extend_len:", NULL}};
  layout_keys k;
  return prog_sheet_read_early_texts(run, kTexts, (int)(sizeof kTexts / sizeof kTexts[0])) &&
                 read_layout_keys(run, prefix, k, run) && prog_sheet_read_early(run, kAxes, 2)
             ? 1
             : 0;
}

void prog_view_layout_sizes(int view_code, double dx, double dy, double dz, double *w1, double *h1, double *second,
                            double *diagonal) {
  const int k = view_code / 100, j = view_code % 10;
  const bool swapped = view_code != 0 && (j == 2 || j == 4);
  const double t = swapped ? dy : dx, o = swapped ? dx : dy;
  double m = dx, p = dy, q = dz;
  if (k == 3 || k == 4) *w1 = t, *h1 = dz, *second = o, m = dx, p = dz, q = dy;
  else if (k == 5 || k == 6) *w1 = o, *h1 = dz, *second = t, m = dy, p = dz, q = dx;
  else *w1 = t, *h1 = o, *second = dz;
  const bool mp_largest = m >= q || p >= q;
  *diagonal = mp_largest ? sqrt(m * m + p * p) : sqrt(m * m + q * q);
}

// The iso view: it carries no ordinates, so it is scaled and cut to the
// electrodes alone (box: the views' box, which a skewed system's already
// is), not to the machining origin the other two take in.
bool place_iso_view(const prog_sheet_run *run, tag_t drawing, tag_t iso_model, const layout_keys &k, int code,
                    const double mn[3], const double mx[3], const double box[6], const tag_t *bodies, int count,
                    tag_t *iso_view) {
  double w1, h1, second, diagonal;
  prog_view_layout_sizes(code, mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2], &w1, &h1, &second, &diagonal);
  const double iso_scale = diagonal > 1e-9 ? fmin(k.iso_bound_x, k.iso_bound_y) / diagonal : 1;
  double iso_box[6] = {mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]};
  if (code == 0) memcpy(iso_box, box, sizeof iso_box);
  tag_t iso = import_at(drawing, iso_model, k, iso_scale, (int)k.hidden[2]);
  show_only_bodies(run, drawing, iso, bodies, count);
  if (iso == NULL_TAG || !centre_on(drawing, iso, iso_box, k.iso_point_x, k.iso_point_y)) return false;
  if (iso_view) *iso_view = iso;
  return true;
}

int import_vie(prog_sheet_run *run, tag_t drawing, const tag_t *bodies, int count, const char *prefix,
               tag_t *iso_view, double *reference) {
  if (iso_view) *iso_view = NULL_TAG;
  if (count <= 0) return 1;
  if (run->mcs == NULL_TAG) return place_standard_views(run, drawing, bodies, count, prefix, iso_view);
  char text[FRAME_TEXT_BUFSIZE];
  if (!prog_sheet_text(run, "import_vie_01:", text)) return 0;
  layout_keys k;
  if (!read_layout_keys(run, prefix, k)) return 0;
  const bool picture = strcmp(prefix, "excel") == 0;
  tag_t top_model = NULL_TAG, iso_model = NULL_TAG, point = NULL_TAG;
  int code = 0;
  int ok = create_modl_vie(run, run->mcs, &top_model, &iso_model, &code) &&
           create_mcs_ori_poin(run, run->mcs, &point);
  UF_CALL(UF_DRAW_open_drawing(drawing));
  if (!ok) return 0;
  double mn[3], mx[3];
  if (!bodies_box(run, code, bodies, count, mn, mx)) return 0;
  if (reference) {
    double a[3], b[3];
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, mn, UF_CSYS_ROOT_WCS_COORDS, a));
    UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, mx, UF_CSYS_ROOT_WCS_COORDS, b));
    UF_CALL(UF_DRAW_open_drawing(drawing));
    *reference = code == 0 ? mx[2] : fmax(a[2], b[2]);
  }
  // The views show the machining origin with the electrodes: the ordinates
  // run from it, and an origin off the electrodes (a frame shared by
  // several, of which this sheet holds one) would else put their texts
  // and lines outside the views, over the sheet's list.
  double vmn[3], vmx[3];
  if (!views_box_with_origin(run, code, mn, mx, vmn, vmx)) return 0;
  const double dx = vmx[0] - vmn[0], dy = vmx[1] - vmn[1], dz = vmx[2] - vmn[2];
  double w1, h1, second, diagonal;
  prog_view_layout_sizes(code, dx, dy, dz, &w1, &h1, &second, &diagonal);
  const int arrangement = k.stacked != 0 ? 3 : 2;
  double s, top_at[2], second_at[2];
  if (arrangement == 3) {
    s = fmin(k.bound_x / w1, (k.bound_y - k.space) / (h1 + second));
    double K = ((h1 + second) * s + k.space) / 2;
    top_at[0] = k.point_x, top_at[1] = k.point_y + K - s * h1 / 2;
    second_at[0] = k.point_x, second_at[1] = k.point_y - (K - s * second / 2);
  } else {
    s = fmin(k.bound_y / h1, (k.bound_x - k.space) / (w1 + second));
    double K = ((w1 + second) * s + k.space) / 2;
    top_at[0] = k.point_x - (K - s * w1 / 2), top_at[1] = k.point_y;
    second_at[0] = k.point_x + K - s * second / 2, second_at[1] = k.point_y;
  }
  if (!(s > 0) || !isfinite(s)) s = 1;
  if (run->state.prog_sheet_add_aix == 0 && (!picture || !run->state.require_ug_prog_sheet))
    create_mcs_axis_lines(run, code, arrangement, s, mn, mx);

  // The views are cut to the absolute box of the electrodes and the origin.
  double box[6] = {vmn[0], vmn[1], vmn[2], vmx[0], vmx[1], vmx[2]};
  if (code == 0) {
    double a[3], b[3];
    UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, vmn, UF_CSYS_WORK_COORDS, a));
    UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, vmx, UF_CSYS_WORK_COORDS, b));
    for (int i = 0; i < 3; ++i) box[i] = fmin(a[i], b[i]), box[i + 3] = fmax(a[i], b[i]);
  }
  UF_CALL(UF_DRAW_set_border_display(false));
  // Line widths are not shown while the sheet's views are placed (the
  // picture sets its own display for the capture); the part's setting is
  // given back at the end.
  UF_DISP_drawing_display_t shown;
  bool widths_cleared = false;
  if (!picture && UF_CALL(UF_DISP_ask_drawing_display(&shown)) == 0 && shown.show_widths == 1) {
    UF_DISP_drawing_display_t cleared = shown;
    cleared.show_widths = 0;
    widths_cleared = UF_CALL(UF_DISP_set_drawing_display(&cleared)) == 0;
  }
  struct give_back {
    bool on;
    UF_DISP_drawing_display_t *settings;
    ~give_back() {
      if (on) UF_CALL(UF_DISP_set_drawing_display(settings));
    }
  } widths_back = {widths_cleared, &shown};
  tag_t top = import_at(drawing, top_model, k, s, (int)k.hidden[0]);
  show_only_bodies(run, drawing, top, bodies, count);
  if (top == NULL_TAG || !centre_on(drawing, top, box, top_at[0], top_at[1])) return 0;
  int direction = k.project_type == 0 ? (arrangement == 2 ? UF_DRAW_project_left : UF_DRAW_project_above)
                                      : arrangement;
  tag_t side = NULL_TAG;
  double provisional[2] = {k.sheet_width / 2, k.sheet_high / 2};
  if (UF_CALL(UF_DRAW_add_orthographic_view(drawing, top, direction, provisional, &side)) != 0 || side == NULL_TAG)
    return 0;
  set_view_prefs(side, (int)k.hidden[1]);
  UF_CALL(UF_DRAW_update_one_view(drawing, side));
  show_only_bodies(run, drawing, side, bodies, count);
  if (!centre_on(drawing, side, box, second_at[0], second_at[1])) return 0;
  if (k.iso != 0 && !place_iso_view(run, drawing, iso_model, k, code, mn, mx, box, bodies, count, iso_view)) return 0;
  const placed_views placed = {drawing, top, side, box, {top_at[0], top_at[1]}, {second_at[0], second_at[1]}};
  if (!dimension_clear_below(run, placed, arrangement, k, code, point, mn, mx, bodies, count)) return 0;
  UF_CALL(UF_DRAW_open_drawing(drawing));
  return 1;
}

/* ---- The workbook picture */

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
  if (run->state.excel_sheet_2d_3d_view_type >= 2) {
    create_excel_picture_views(run, run->state.excel_sheet_view);
    return 1;
  }
  char name[300];
  if (!make_unique_sheet_name(run, name, sizeof name)) return 0;
  int module = 0;
  UF_CALL(UF_ask_application_module(&module));
  if (module != 1 && module != 16) {
    MY_show_message("此功能必需在 CAM 或在 DRAFTING 模块下运行!");
    return 0;
  }
  double high = 0, width = 0;
  if (!view_number(run, NULL, "excel_sheet_high:", &high, kSheetSideMin, kSheetSideMax) ||
      !view_number(run, NULL, "excel_sheet_width:", &width, kSheetSideMin, kSheetSideMax))
    return 0;
  tag_t shown = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&shown));
  tag_t drawing = NULL_TAG;
  if (!prog_new_drawing(name, high, width, &drawing)) {
    char line[400];
    snprintf(line, sizeof line, "构建 %s 图纸失败这可能是已经有了这个图纸名称!", name);
    MY_show_message(line);
    return 0;
  }
  // The capture shows the sheet monochrome on colour 216, without line
  // widths; the display as it was afterwards.
  UF_DISP_drawing_display_t before, capture;
  bool display_set = false;
  if (UF_CALL(UF_DISP_ask_drawing_display(&before)) == 0 &&
      (before.monochrome_display == 0 || before.background_color != 216 || before.show_widths != 0)) {
    capture = before;
    capture.monochrome_display = 1, capture.background_color = 216, capture.show_widths = 0;
    display_set = UF_CALL(UF_DISP_set_drawing_display(&capture)) == 0;
  }
  tag_t iso = NULL_TAG;
  int ok = prog_place_elec_views(run, drawing, bodies, count, "excel", &iso);
  if (ok && iso != NULL_TAG && run->state.excel_sheet_2d_3d_view_type == 1) {
    char iso_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_CALL(UF_OBJ_ask_name(iso, iso_name)) == 0) call_drawing_tone_shim(iso_name);
  }
  if (ok) {
    // The whole window first, then the sheet's proportion of it, 20 pixels in.
    int corner[2] = {0, 0};
    ok = UF_CALL(UF_DISP_create_framed_image(run->picture_path, UF_DISP_BMP, UF_DISP_WHITE, corner, 0, 0)) == 0;
    int w = 0, h = 0;
    if (ok) read_bmp_size(run->picture_path, &w, &h);
    if (ok && w > 0 && h > 0) {
      double r = width / high;
      int f = (double)w / h > r ? (int)(h * r) : w;
      int g = (double)w / h > r ? h : (int)(w / r);
      kx_remove(run->picture_path);
      int from[2] = {(w - f) / 2 + 20, (h - g) / 2 + 20};
      ok = UF_CALL(UF_DISP_create_framed_image(run->picture_path, UF_DISP_BMP, UF_DISP_WHITE, from, f - 40, g - 40)) == 0;
    }
  }
  if (display_set) UF_CALL(UF_DISP_set_drawing_display(&before));
  if (!ok) return 0;
  if (shown != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(shown));
  UF_CALL(UF_DRAW_delete_drawing(drawing));
  return 1;
}

/* ---- The 3D picture: a modelling layout of one, two or four views */

namespace {

const int kPaneNameRow = 385;  // a view name's row in the layout component's table

// The top view rotated 270 degrees about the axis, saved under its name.
bool rotated_view(const char *layout, const char *top, const double axis[3], const char *name) {
  tag_t exists = NULL_TAG;
  if (UF_CALL(uc6464(layout, "", top)) != 0 || UF_CALL(UF_VIEW_ask_tag_of_view_name(top, &exists)) != 0 ||
      exists == NULL_TAG)
    return false;
  return UF_CALL(UF_VIEW_rotate_view(NULL_TAG, axis, 270.0, 1)) == 0 && UF_CALL(uc6450("", name, 0, 0)) == 0;
}

}  // namespace

int call_pane_grid_builder(const char *layout, char names[][UF_OBJ_NAME_BUFSIZE], int count, int kind) {
  bridge_binding_record record;
  memset(&record, 0, sizeof record);
  MY_ask_nx_release_value(&record);
  if (record.release < 12) return 1;
  char install[FRAME_PATH_BUFSIZE] = "";
  get_ug_path(install);
  char path[FRAME_PATH_BUFSIZE * 2];
  HMODULE library = NULL;
  if (record.release <= 3000) {
    snprintf(path, sizeof path, "%s\\kx\\application\\ug12\\pane_grid_builder.dll", install);
    library = LoadLibraryA(path);
  }
  if (!library) {
    MY_write_listing_window("\n找不到库文件 pane_grid_builder.dll, 请与岚拓自动化科技联系!");
    return 0;
  }
  FARPROC proc = GetProcAddress(library, "pane_grid_builder");
  if (!proc) {
    MY_write_listing_window("\n在 pane_grid_builder.dll 库中找不到 pane_grid_builder 函数!");
    FreeLibrary(library);
    return 0;
  }
  typedef void (*pane_fn)(const char *, const char *, int, int, int, int *);
  pane_fn fn;
  memcpy(&fn, &proc, sizeof fn);
  static char rows[4][kPaneNameRow];
  memset(rows, 0, sizeof rows);
  for (int i = 0; i < count && i < 4; ++i) MY_copy_text(rows[i], kPaneNameRow, names[i]);
  int ok = 0;
  fn(layout, &rows[0][0], count, kind, KX_CALLER_GUARD, &ok);
  FreeLibrary(library);
  return ok != 0;
}

int create_excel_picture_views(const prog_sheet_run *run, int kind) {
  double keep_colour = 0, release = 0;
  if (!prog_sheet_setting(run, "require_picture_back_color:", &keep_colour)) return 0;
  MY_ask_nx_release_real(&release);
  char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(layout, work));
  char names[4][UF_OBJ_NAME_BUFSIZE];
  memset(names, 0, sizeof names);
  int count = 1, style = UF_VIEW_LAYOUT_SINGLE;
  const double y_axis[3] = {0, 1, 0}, x_axis[3] = {1, 0, 0};
  bool saved = true;
  // The views of the machining system made last, else the part's own.
  const char *held_top = prog_current_top_view_name(), *held_iso = prog_current_iso_view_name();
  const char *top = held_top[0] ? held_top : "TOP";
  char right[UF_OBJ_NAME_BUFSIZE], front[UF_OBJ_NAME_BUFSIZE];
  snprintf(right, sizeof right, "%s_R", top);
  snprintf(front, sizeof front, "%s_F", top);
  switch (kind < 0 ? 0 : kind > 4 ? 4 : kind) {
    case 0: MY_copy_text(names[0], UF_OBJ_NAME_BUFSIZE, top); break;
    case 1: MY_copy_text(names[0], UF_OBJ_NAME_BUFSIZE, held_top[0] && held_iso[0] ? held_iso : "tfr-iso"); break;
    case 2:
      MY_copy_text(names[0], UF_OBJ_NAME_BUFSIZE, top), MY_copy_text(names[1], UF_OBJ_NAME_BUFSIZE, right);
      count = 2, style = UF_VIEW_LAYOUT_SIDE_BY_SIDE;
      saved = rotated_view(layout, top, y_axis, right);
      break;
    case 3:
      MY_copy_text(names[0], UF_OBJ_NAME_BUFSIZE, top), MY_copy_text(names[1], UF_OBJ_NAME_BUFSIZE, front);
      count = 2, style = UF_VIEW_LAYOUT_STACKED;
      saved = rotated_view(layout, top, x_axis, front);
      break;
    default:
      MY_copy_text(names[0], UF_OBJ_NAME_BUFSIZE, top), MY_copy_text(names[1], UF_OBJ_NAME_BUFSIZE, front);
      MY_copy_text(names[2], UF_OBJ_NAME_BUFSIZE, held_iso[0] ? held_iso : "TFR-TRI");
      MY_copy_text(names[3], UF_OBJ_NAME_BUFSIZE, right);
      count = 4, style = UF_VIEW_LAYOUT_FOUR;
      saved = rotated_view(layout, top, y_axis, right) && rotated_view(layout, top, x_axis, front);
  }
  if (!saved) {
    UF_CALL(uc6464(layout, "", work));
    MY_show_message("Save Excel Sheet View err");
    return 0;
  }
  char name[UF_OBJ_NAME_BUFSIZE];
  for (int n = 1;; ++n) {
    snprintf(name, sizeof name, "KX_PROG_VIEW_%d", n);
    tag_t taken = NULL_TAG;
    if (UF_OBJ_cycle_by_name(name, &taken) != 0 || taken == NULL_TAG) break;
  }
  char current[UF_OBJ_NAME_BUFSIZE] = "", current_work[UF_OBJ_NAME_BUFSIZE] = "";
  UF_CALL(uc6466(current, current_work));
  if (release < 12) {
    if (UF_CALL(uc6460(name, style, names, UF_VIEW_LAYOUT_AS_SAVED, 1.0)) != 0) return 0;
  } else if (!call_pane_grid_builder(name, names, count, kind)) {
    return 0;
  }
  // Every view but the oblique ones at the smallest fitted scale.
  double smallest = 10000;
  char view[UF_OBJ_NAME_BUFSIZE] = "";
  while (UF_CALL(uc6473(name, view)) == 0 && view[0]) {
    if (strstr(view, "ISO")) continue;
    tag_t t = NULL_TAG;
    double centre[3], scale = 0;
    if (UF_CALL(UF_VIEW_ask_tag_of_view_name(view, &t)) == 0 && UF_CALL(UF_VIEW_fit_view(t, 1.0)) == 0 &&
        UF_CALL(uc6430(view, centre, &scale)) == 0 && scale < smallest)
      smallest = scale;
  }
  view[0] = '\0';
  while (UF_CALL(uc6473(name, view)) == 0 && view[0]) {
    if (strstr(view, "ISO")) continue;
    double centre[3], scale = 0;
    if (UF_CALL(uc6430(view, centre, &scale)) == 0) UF_CALL(uc6431(view, centre, smallest));
  }
  int corner[2] = {0, 0};
  int ok = UF_CALL(UF_DISP_create_framed_image(run->picture_path, UF_DISP_BMP,
                                               keep_colour != 0 ? UF_DISP_ORIGINAL : UF_DISP_WHITE, corner, 0, 0)) ==
           0;
  UF_CALL(uc6468(current, UF_VIEW_LAYOUT_AS_SAVED, 1.0));
  if (strcasecmp(current, name) != 0) UF_CALL(uc6469(name));
  UF_CALL(uc6464(layout, "", work));
  return ok ? 1 : 0;
}
