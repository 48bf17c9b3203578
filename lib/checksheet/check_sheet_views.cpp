/* The electrode's four views on its check drawing or wire-cut drawing, with
   their dimensions and labels. */
#define UF_CALL_SOURCE check_sheet_report_source()

#include "check_sheet_views.h"
#include "check_sheet_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sheet_builders.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_elec_views.h"
#include "sheet_steps.h"
#include "sheet_views_internal.h"
#include "drafting_prefs.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

const double kViewMargin = 5;
/* The check and wire-cut sheets' border stands 10 from the sheet's edge;
   the ordinates left of a view take 6 to their margin and up to 14 for
   their texts (the lower view's, 4.5 high, "16.00" 12.5 wide), a size
   below a view 11 to its line and 4 for its text (1 to spare in each). */
const double kSheetBorder = 10, kOrdinateRoom = 21, kSizeDimRoom = 16;
const int kConstructionLayer = 253;

/* The layout's settings, read once per load. */
struct layout_settings {
  bool read = false;
  double bound_x = 0, bound_y = 0, point_x = 0, point_y = 0, space = 0;
  double iso_bound_x = 0, iso_bound_y = 0, iso_point_x = 0, iso_point_y = 0;
  double sheet_high = 0, sheet_width = 0;
  double left = 0, bottom = 0, gap = 0, iso_gap = 0, iso_bottom = 0;   // wire-cut
  int dim_type = 0;
};
layout_settings s_check, s_wcut;

bool read_keys(const char *const *keys, double *const *values, int n) {
  for (int i = 0; i < n; ++i)
    if (!sheet_read_setting(keys[i], values[i], sheet_settings_file())) return false;
  return true;
}

bool read_layout(bool wire_cut, layout_settings &s) {
  if (s.read) return true;
  if (wire_cut) {
    const char *keys[] = {"main_view_to_left_dist:", "main_view_to_bottom_dist:", "main_view_between_space:",
                          "iso_view_main_view_left_dist:", "iso_view_to_bottom_dist:"};
    double *values[] = {&s.left, &s.bottom, &s.gap, &s.iso_gap, &s.iso_bottom};
    if (!read_keys(keys, values, 5)) return false;
  } else {
    const char *keys[] = {"elec_check_3_view_bound_x:", "elec_check_3_view_bound_y:", "elec_check_3_view_point_x:",
                          "elec_check_3_view_point_y:", "elec_check_3_view_space:", "elec_check_iso_view_bound_x:",
                          "elec_check_iso_view_bound_y:", "elec_check_iso_view_point_x:",
                          "elec_check_iso_view_point_y:", "edm_sheet_high:", "edm_sheet_width:"};
    double *values[] = {&s.bound_x,     &s.bound_y,     &s.point_x,     &s.point_y,    &s.space,       &s.iso_bound_x,
                        &s.iso_bound_y, &s.iso_point_x, &s.iso_point_y, &s.sheet_high, &s.sheet_width};
    if (!read_keys(keys, values, 11)) return false;
  }
  // 0 asks for linear checks, any other number for ordinate checks, by its
  // whole part as the EDM sheet reads it (0.5 is 0, 1e308 another number)
  if (!sheet_read_nonzero("elec_top_check_dim_type:", &s.dim_type, sheet_settings_file())) return false;
  s.read = true;
  return true;
}

/* Base and isometric model views by direction code. */
struct dir_views {
  int dir;
  const char *base, *iso;
};
const dir_views kDirViews[] = {{1, "BOTTOM", "reve_iso"}, {-1, "TOP", "positive_iso"}, {2, "BACK", "reve_f_r"},
                               {-2, "FRONT", "reve_f"},    {3, "LEFT", "reve_s_r"},     {-3, "RIGHT", "reve_s"}};

const dir_views *views_of(int dir) {
  for (const dir_views &v : kDirViews)
    if (v.dir == dir) return &v;
  return nullptr;
}

// A search the host fails is reported: the sheet that goes on without the
// view must not end as if the part had none.
tag_t model_view_named(const char *name) {
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_OBJ_cycle_by_name(name, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_view_type &&
        subtype == UF_view_model_subtype)
      return object;
  }
  return NULL_TAG;
}

int layer_of(tag_t object) {
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 ? p.layer : 0;
}

bool blanked(tag_t object) {
  UF_OBJ_disp_props_t p{};
  return UF_CALL(UF_OBJ_ask_display_properties(object, &p)) == 0 && p.blank_status == UF_OBJ_BLANKED;
}

/* The objects of the layer the views leave out: points, lines, arcs,
   splines, coordinate systems, planes and solid bodies, the EDM point and
   the electrode aside. false when the list cannot grow. */
bool collect_erase(int layer, tag_t elec, tag_t edm_point, std::vector<tag_t> *out) {
  tag_t object = NULL_TAG;
  while (UF_LAYER_cycle_by_layer(layer, &object) == 0 && object != NULL_TAG) {
    if (object == elec || object == edm_point) continue;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) continue;
    bool kind = type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_spline_type ||
                type == UF_coordinate_system_type || type == UF_plane_type ||
                (type == UF_solid_type && subtype == UF_solid_body_subtype);
    if (!kind) continue;
    try {
      out->push_back(object);
    } catch (const std::bad_alloc &) {
      return false;
    }
  }
  return true;
}

/* The work layer hidden in the view and the erase list out of it. */
void erase_in_view(tag_t view, int work_layer, const std::vector<tag_t> &erase) {
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  if (UF_CALL(UF_OBJ_ask_name(view, name)) != 0) return;
  int visibility[256];
  if (UF_CALL(uc6446(name, visibility)) == 0 && work_layer >= 1 && work_layer <= 256) {
    visibility[work_layer - 1] = 0;
    UF_CALL(uc6447(name, visibility));
  }
  for (tag_t object : erase) UF_CALL(uc6400(name, object));
}

/* Hidden lines removed, hidden edges first, the objects' colours, normal
   widths; no smooth edges, virtual intersections or section background. */
void check_view_display(UF_DRAW_view_prfs_t *d) {
  d->hidden_line_removal = 1;
  d->hidden_line_width = 1;
  d->hidden_line_edges_first = 1;
  d->visible_line_color_source = 1;
  d->visible_line_width = 1;
  d->smooth_edges = 0;
  d->virtual_intersections = 0;
  d->section_background = 0;
  d->edges_hidden_by_own_solid = 0;
}

/* A point given along the axes (rows X, Y, Z from the absolute origin;
   NULL: the absolute axes) in the model, and a model point along them. */
void to_model(const double *axes, const double in[3], double out[3]) {
  static const double origin[3] = {0, 0, 0};
  if (axes) MY_map_point_csys_to_abs(origin, axes, in, out);
  else std::memcpy(out, in, 3 * sizeof(double));
}

void to_axes(const double *axes, const double in[3], double out[3]) {
  static const double origin[3] = {0, 0, 0};
  if (axes) MY_map_point_abs_to_csys(origin, axes, in, out);
  else std::memcpy(out, in, 3 * sizeof(double));
}

/* A box given along axes (NULL: the absolute ones). */
struct box_along {
  const double *axes;
  double lo[3], hi[3];
};

/* The electrode as the layout measures it: along the axes of its measured
   record (check_sheet_measured_record), its box there, the box's two
   corners in the model (their middle is the box's, their distance its
   diagonal) and its direction code there. */
struct measured {
  tag_t elec;
  const double *axes;
  int dir;
  box_along box;
  double c1[3], c2[3];
};

measured measured_of(const elec_data &along, const double *axes) {
  measured m{};
  m.elec = along.elec_tag, m.axes = axes, m.dir = along.edm_dir;
  m.box.axes = axes;
  std::memcpy(m.box.lo, along.elec_box_min, sizeof m.box.lo);
  std::memcpy(m.box.hi, along.elec_box_max, sizeof m.box.hi);
  to_model(axes, m.box.lo, m.c1);
  to_model(axes, m.box.hi, m.c2);
  return m;
}

/* The drawing rectangle of the box's eight corners on the view. */
void mapped_rect_along(tag_t view, const box_along &b, double rect[4]) {
  rect[0] = rect[1] = 1e300, rect[2] = rect[3] = -1e300;
  for (int i = 0; i < 8; ++i) {
    const double corner[3] = {i & 1 ? b.hi[0] : b.lo[0], i & 2 ? b.hi[1] : b.lo[1], i & 4 ? b.hi[2] : b.lo[2]};
    double p[3], at[2] = {0, 0};
    to_model(b.axes, corner, p);
    UF_CALL(UF_VIEW_map_model_to_drawing(view, p, at));
    rect[0] = std::fmin(rect[0], at[0]), rect[1] = std::fmin(rect[1], at[1]);
    rect[2] = std::fmax(rect[2], at[0]), rect[3] = std::fmax(rect[3], at[1]);
  }
}

void mapped_rect(tag_t view, const double c1[3], const double c2[3], double rect[4]) {
  box_along b{nullptr, {c1[0], c1[1], c1[2]}, {c2[0], c2[1], c2[2]}};
  mapped_rect_along(view, b, rect);
}

/* The view's border (fitted when it would leave the sheet) and its
   reference point. */
void bound_and_place(tag_t drawing, tag_t view, double scale, double rect[4], const double c1[3], const double c2[3],
                     double sheet_w, double sheet_h, bool sheet_test, const double at[2]) {
  const bool fitted = sheet_test && (rect[0] <= 0 || rect[1] <= 0 || rect[2] >= sheet_w || rect[3] >= sheet_h);
  if (fitted)
    sheet_fit_view_to_solid_box(drawing, view, scale, rect[2] - rect[0], rect[3] - rect[1], c1, c2, sheet_w, sheet_h);
  else
    UF_CALL(UF_DRAW_define_view_manual_rect(view, rect));
  double ref[2] = {0, 0}, mid[3], m[2] = {0, 0};
  UF_CALL(UF_DRAW_ask_drawing_ref_pt(drawing, view, ref));
  for (int k = 0; k < 3; ++k) mid[k] = (c1[k] + c2[k]) / 2;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, mid, m));
  double to[2] = {at[0] + ref[0] - m[0], at[1] + ref[1] - m[1]};
  UF_CALL(UF_DRAW_set_drawing_ref_pt(drawing, view, to));
  double placed[4];
  sheet_moved_border(rect, fitted, m, at, placed);
  sheet_clip_view_to_sheet(view, sheet_w, sheet_h, placed);
}

void widen(double rect[4], double by) { rect[0] -= by, rect[1] -= by, rect[2] += by, rect[3] += by; }

/* ---- overall sizes ---------------------------------------------------- */

typedef int (*edge_analysis)(const tag_t *, int, const double *, const double *, const double *,
                             view_edge_extremes *);

/* A point object at p (the display shows the model while it is made). */
tag_t anchor_point(const double p[3]) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  if (state == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  double at[3] = {p[0], p[1], p[2]};
  tag_t point = NULL_TAG;
  UF_CALL(UF_CURVE_create_point(at, &point));
  if (state == UF_DRAW_DRAWING_DISPLAY && drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  return point;
}

/* One end of a size: the first edge of the slots, at its end lower (or
   higher) along the drawing axis; else a point at the box face centre. */
UF_DRF_object_t size_anchor(tag_t view, const view_edge_extremes &set, const int slots[4], int drawing_axis,
                            bool high, const double face_point[3]) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  for (int i = 0; i < 4; ++i) {
    tag_t edge = set.edge[slots[i]];
    if (edge == NULL_TAG) continue;
    double p1[3], p2[3], a[2] = {0, 0}, b[2] = {0, 0};
    int count = 0;
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &count)) != 0) continue;
    UF_CALL(UF_VIEW_map_model_to_drawing(view, p1, a));
    UF_CALL(UF_VIEW_map_model_to_drawing(view, p2, b));
    double va = MY_round_to_decimals(a[drawing_axis], 2), vb = MY_round_to_decimals(b[drawing_axis], 2);
    bool first = high ? va > vb : va < vb;
    o.object_tag = edge;
    o.object_assoc_modifier = first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
    return o;
  }
  o.object_tag = anchor_point(face_point);
  o.object_assoc_modifier = UF_DRF_first_end_point;
  return o;
}

const int kLow1[4] = {8, 10, 12, 14}, kHigh1[4] = {9, 11, 13, 15}, kLow2[4] = {0, 2, 4, 6}, kHigh2[4] = {1, 3, 5, 7};

/* One size dimension along model axis between the box's two faces normal
   to it, placed beside the view. */
void size_dim(tag_t view, edge_analysis analysis, int second_axis_of_analysis, int model_axis, bool horizontal,
              double offset_sign, const measured &m, double text_size) {
  view_edge_extremes set{};
  tag_t solid = m.elec;
  if (!analysis(&solid, 1, m.box.lo, m.box.hi, m.axes, &set)) return;
  double lo[3], hi[3], lo_model[3], hi_model[3];
  for (int k = 0; k < 3; ++k) lo[k] = hi[k] = (m.box.lo[k] + m.box.hi[k]) / 2;
  lo[model_axis] = m.box.lo[model_axis];
  hi[model_axis] = m.box.hi[model_axis];
  to_model(m.axes, lo, lo_model);
  to_model(m.axes, hi, hi_model);
  const int *low = second_axis_of_analysis ? kLow2 : kLow1, *high = second_axis_of_analysis ? kHigh2 : kHigh1;
  const int axis = horizontal ? 0 : 1;
  UF_DRF_object_t a = size_anchor(view, set, low, axis, false, lo_model);
  UF_DRF_object_t b = size_anchor(view, set, high, axis, true, hi_model);
  double rect[4];
  mapped_rect_along(view, m.box, rect);
  double ref[2] = {(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2};
  double at[3] = {ref[0], ref[1], 0};
  if (horizontal)
    at[1] = offset_sign > 0 ? rect[3] + 11 : rect[1] - 11;
  else
    at[0] = rect[2] + 11;
  at[axis] = check_size_text_along(ref[axis], horizontal ? rect[2] - rect[0] : rect[3] - rect[1],
                                   hi[model_axis] - lo[model_axis]);
  (void)text_size;
  UF_DRF_text_t text{};
  tag_t dim = NULL_TAG;
  if (horizontal)
    UF_CALL(UF_DRF_create_horizontal_dim(&a, &b, &text, at, &dim));
  else
    UF_CALL(UF_DRF_create_vertical_dim(&a, &b, &text, at, &dim));
}

struct analysis_pick {
  edge_analysis fn;
  int second;   // the measured axis is the analysis's second axis
};

/* The box's overall sizes: along the burn axis above and one across beside
   the view to the right, the other across below the view below. */
void create_elec_overall_size_dims(tag_t right_view, tag_t below_view, const measured &m, bool wire_cut) {
  const int a = std::abs(m.dir);
  if (a < 1 || a > 3) return;
  sheet_prefs_guard saved;
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  MY_drf_apply_prefs(&MY_drf_check_sheet_size_dims, mpi, mpr);
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = wire_cut ? 3.0 : 4.0;
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  std::memcpy(radius, saved.radius, sizeof radius);
  std::memcpy(diameter, saved.diameter, sizeof diameter);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  // model axis (0 X, 1 Y, 2 Z) and analysis of each of the three sizes.
  struct plan {
    int axis_a, axis_b, axis_c;
    analysis_pick pa, pb, pc;
  };
  const plan plans[3] = {
      {2, 1, 0, {analy_elec_right_along, 1}, {analy_elec_right_along, 0}, {analy_elec_front_along, 0}},
      {1, 2, 0, {analy_elec_right_along, 0}, {analy_elec_right_along, 1}, {analy_elec_top_along, 0}},
      {0, 2, 1, {analy_elec_front_along, 0}, {analy_elec_front_along, 1}, {analy_elec_top_along, 1}},
  };
  const plan &p = plans[a - 1];
  size_dim(right_view, p.pa.fn, p.pa.second, p.axis_a, true, 1, m, mpr[UF_DRF_MPR_DIM_TEXT_SIZE]);
  size_dim(right_view, p.pb.fn, p.pb.second, p.axis_b, false, 1, m, mpr[UF_DRF_MPR_DIM_TEXT_SIZE]);
  size_dim(below_view, p.pc.fn, p.pc.second, p.axis_c, true, -1, m, mpr[UF_DRF_MPR_DIM_TEXT_SIZE]);
}

}  // namespace

double check_size_text_along(double middle, double extent, double value) {
  // A thin extent has no room between its extension lines for its value
  // (4 mm a character): the text goes out beyond the dimension's end.
  char text[64];
  MY_format_decimals_trim(value, 2, text);
  const double n = static_cast<double>(std::strlen(text));
  return extent < 4 * n ? middle + extent / 2 + 2 * n + 4 : middle;
}

namespace {

/* ---- round holes ------------------------------------------------------ */

struct hole_label_column {
  double y = 0;   // 0 until the first label of a drawing
};

/* The labels right of the base view stand at their places beside it unless
   the view to its right leaves them too little room there: they would lie
   on that view. Such labels go into a column below the right view, one
   under the other, their leaders running to their holes and points. */
struct right_labels {
  bool have = false;
  double view[4] = {0, 0, 0, 0};   // the right view's box on the sheet
  double next_top = 0;             // the column's next free top
};

right_labels labels_beside(tag_t right_view, const measured &m) {
  right_labels r;
  if (right_view == NULL_TAG) return r;
  mapped_rect_along(right_view, m.box, r.view);
  r.have = true;
  r.next_top = r.view[1] - 4;
  return r;
}

/* A label's width from its longest line: its characters some 0.62 of
   their size wide (a double-byte character counts twice, a "<O>" once). */
double label_width(char *const *lines, int count, double size) {
  size_t longest = 0;
  for (int i = 0; i < count; ++i) {
    size_t n = std::strlen(lines[i]);
    for (const char *p = std::strstr(lines[i], "<O>"); p; p = std::strstr(p + 3, "<O>")) n -= 2;
    longest = std::max(longest, n);
  }
  return 0.62 * size * static_cast<double>(longest);
}

/* The middle y of a label of the width and height whose text starts at x:
   y when it keeps off the right view, else the column's next place. */
double label_y(right_labels *r, double x, double width, double height, double y) {
  if (!r || !r->have) return y;
  const bool on_view = x + width + 1 > r->view[0] && y - height / 2 < r->view[3] && y + height / 2 > r->view[1];
  if (!on_view) return y;
  const double at = r->next_top - height / 2;
  r->next_top = at - height / 2 - 2;
  return at;
}

/* The burn direction of the code (zero for another code). */
void burn_direction(int dir, double v[3]) {
  v[0] = v[1] = v[2] = 0;
  switch (dir) {
    case 1: v[2] = -1; break;
    case -1: v[2] = 1; break;
    case 2: v[1] = 1; break;
    case -2: v[1] = -1; break;
    case 3: v[0] = -1; break;
    case -3: v[0] = 1; break;
    default: break;
  }
}

bool has_closed_edge(tag_t face) {
  uf_list_p_t edges = nullptr;
  if (UF_CALL(UF_MODL_ask_face_edges(face, &edges)) != 0) return false;
  // Each read is reported: an edge that cannot be read is no open edge.
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  bool closed = false;
  for (int i = 0; i < count && !closed; ++i) {
    tag_t edge = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) != 0) continue;
    int verts = 0;
    double p1[3], p2[3];
    if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &verts)) == 0) closed = verts == 0;
  }
  UF_MODL_delete_list(&edges);
  return closed;
}

bool read_hole_texts(char texts[3][FRAME_TEXT_BUFSIZE]) {
  const char *keys[3] = {"create_arc_noe_01:", "create_arc_noe_02:", "create_arc_noe_03:"};
  for (int i = 0; i < 3; ++i)
    if (!read_lang_text(keys[i], texts[i], sheet_catalogue())) return false;
  return true;
}

int create_arc_noe(tag_t view, tag_t face, double r1, double r2, double angle, int k, const measured &m,
                   double note_size, hole_label_column *column, right_labels *beside) {
  char texts[3][FRAME_TEXT_BUFSIZE];
  if (!read_hole_texts(texts)) return 0;
  double box[4], face_rect[4];
  mapped_rect_along(view, m.box, box);
  // The face's box along the axes the view looks along: its rectangle there
  // is the hole's outline.
  box_along face_box{m.axes, {0, 0, 0}, {0, 0, 0}};
  static const double zero[3] = {0, 0, 0};
  if (m.axes ? !MY_face_box_dist_method_wcs_math(face, zero, m.axes, face_box.lo, face_box.hi)
             : !MY_face_box_iso(face, face_box.lo, face_box.hi))
    return 0;
  mapped_rect_along(view, face_box, face_rect);
  char lines[3][FRAME_TEXT_BUFSIZE + 64];
  char number[64], number2[64];
  int count = 1;
  if (MY_round_to_decimals(2 * r2, 2) == MY_round_to_decimals(2 * r1, 2)) {
    std::snprintf(lines[0], sizeof lines[0], "<O>:%s", MY_format_decimals(2 * r2, 2, number));
  } else {
    count = 3;
    std::snprintf(lines[0], sizeof lines[0], "%s<O>:%s", texts[0], MY_format_decimals(2 * r2, 2, number));
    std::snprintf(lines[1], sizeof lines[1], "%s<O>:%s", texts[1], MY_format_decimals(2 * r1, 2, number));
    std::snprintf(lines[2], sizeof lines[2], "%s%s", texts[2], MY_format_decimals_trim(90 - angle, 3, number2));
  }
  if (column->y == 0) column->y = (box[1] + box[3]) / 2 + (k == 2 ? 7.5 : k == 3 ? -7.5 : 0);
  double origin[3] = {box[2] + 10, column->y, 0};
  column->y -= 15;
  char *shown[3] = {lines[0], lines[1], lines[2]};
  origin[1] = label_y(beside, origin[0], label_width(shown, count, note_size), count * note_size * 1.4, origin[1]);
  double leader[3] = {(face_rect[0] + face_rect[2]) / 2, face_rect[3], 0};
  UF_DRF_lettering_preferences_t saved, l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return 1;
  l = saved;
  l.align_position = 4;
  l.general_text.size = note_size;
  l.general_text.cspace_factor = 1.0;
  l.general_text.aspect_ratio = 0.8;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
  char *text[3] = {lines[0], lines[1], lines[2]};
  UF_DRF_object_t o;   // no view: the leader ends at a sheet point
  UF_CALL(UF_DRF_init_object_structure(&o));
  tag_t label = NULL_TAG;
  if (UF_CALL(UF_DRF_create_label(count, text, origin, UF_DRF_leader_attach_screen, &o, leader, &label)) == 0)
    UF_CALL(UF_OBJ_set_line_width(label, 2));
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

/* Up to three round hole faces along the burn axis, each labelled. */
int find_elec_hole_faces(tag_t base_view, const measured &elec, double note_size, right_labels *beside) {
  double burn_along[3], burn[3];
  burn_direction(elec.dir, burn_along);
  to_model(elec.axes, burn_along, burn);   // a direction: the axes turn it about the origin
  uf_list_p_t faces = nullptr;
  if (UF_CALL(UF_MODL_ask_body_faces(elec.elec, &faces)) != 0) return 1;
  int count = 0;
  // faces that cannot be listed stop the sheet as a face that cannot be
  // read does: a hole left out would be a sheet without its label
  if (UF_CALL(UF_MODL_ask_list_count(faces, &count)) != 0) {
    UF_MODL_delete_list(&faces);
    return 0;
  }
  std::vector<tag_t> kept;
  for (int i = 0; i < count && kept.size() < 3; ++i) {
    tag_t face = NULL_TAG;
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    // The failed read is in the listing under its call, and the run's end
    // says the sheet was taken back: a box naming a host function would
    // tell the user nothing more (and named it for a failed item read too).
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0 ||
        UF_CALL(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0) {
      UF_MODL_delete_list(&faces);
      return 0;
    }
    if (type != 16 && type != 17) continue;
    bool parallel = burn[0] != 0 || burn[1] != 0 || burn[2] != 0;
    for (int k = 0; k < 3 && parallel; ++k) parallel = std::fabs(std::fabs(dir[k]) - std::fabs(burn[k])) <= 0.00001;
    if (!parallel || norm_dir != -1 || !has_closed_edge(face)) continue;
    kept.push_back(face);
  }
  UF_MODL_delete_list(&faces);
  hole_label_column column;   // a new column on every drawing
  for (tag_t face : kept) {
    double uv[4];
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) {
      uc1601("uv ask err", 1);
      return 0;
    }
    double r_min = 1e300, r_max = 0, angle = 0;
    for (int m = 0; m <= 100; ++m) {
      double param[2];
      if (m == 100) {
        param[0] = (uv[0] + uv[1]) / 2, param[1] = (uv[2] + uv[3]) / 2;
      } else {
        double f = m == 99 ? 1.0 : m / 100.0;
        param[0] = uv[0] + (uv[1] - uv[0]) * f, param[1] = uv[2] + (uv[3] - uv[2]) * f;
      }
      double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
      if (UF_CALL(UF_MODL_ask_face_props(face, param, p, u1, v1, u2, v2, n, radii)) != 0) return 0;   // as above
      if (m == 100) {
        double dot = burn[0] * n[0] + burn[1] * n[1] + burn[2] * n[2];
        double a = std::acos(std::max(-1.0, std::min(1.0, std::fabs(dot)))) * 180 / 3.1415926;
        angle = MY_round_to_decimals(a, 3);
      } else {
        r_min = std::fmin(r_min, std::fabs(radii[0]));
        r_max = std::fmax(r_max, std::fabs(radii[0]));
      }
    }
    if (!create_arc_noe(base_view, face, r_min, r_max, angle, static_cast<int>(kept.size()), elec, note_size,
                        &column, beside))
      return 0;
  }
  return 1;
}

/* ---- check points ----------------------------------------------------- */

struct label_node {
  int number;
  double at[2];
  double local[3];
};

const int kFrames[6][9] = {
    {1, 0, 0, 0, -1, 0, 0, 0, -1},  // 1
    {1, 0, 0, 0, 1, 0, 0, 0, 1},    // -1
    {-1, 0, 0, 0, 0, 1, 0, 1, 0},   // 2
    {1, 0, 0, 0, 0, 1, 0, -1, 0},   // -2
    {0, -1, 0, 0, 0, 1, -1, 0, 0},  // 3
    {0, 1, 0, 0, 0, 1, 1, 0, 0},    // -3
};

/* The label points split at the middle of their drawing x (points at or
   right of it go right, and one side never holds two or more than the
   other), each side cut at the middle of its y into upper and lower, each
   list ordered along y: left upper, left lower, right upper, right lower. */
void split_note_points(std::vector<label_node> pts, std::vector<label_node> out[4]) {
  for (int i = 0; i < 4; ++i) out[i].clear();
  if (pts.empty()) return;
  double xmin = 1e300, xmax = -1e300;
  for (const label_node &n : pts) xmin = std::fmin(xmin, n.at[0]), xmax = std::fmax(xmax, n.at[0]);
  const double xmid = (xmin + xmax) / 2;
  std::vector<label_node> left, right;
  for (const label_node &n : pts) (n.at[0] >= xmid ? right : left).push_back(n);
  auto by_x = [](const label_node &a, const label_node &b) { return a.at[0] < b.at[0]; };
  while (right.size() >= left.size() + 2) {
    auto it = std::min_element(right.begin(), right.end(), by_x);
    left.push_back(*it);
    right.erase(it);
  }
  while (left.size() >= right.size() + 2) {
    auto it = std::max_element(left.begin(), left.end(), by_x);
    right.push_back(*it);
    left.erase(it);
  }
  std::vector<label_node> *sides[2] = {&left, &right};
  for (int s = 0; s < 2; ++s) {
    std::vector<label_node> &side = *sides[s];
    std::sort(side.begin(), side.end(), [](const label_node &a, const label_node &b) { return a.at[1] < b.at[1]; });
    if (side.size() == 1) {
      out[2 * s].push_back(side[0]);
      continue;
    }
    if (side.empty()) continue;
    const double ymid = (side.front().at[1] + side.back().at[1]) / 2;
    for (const label_node &n : side) out[2 * s + (n.at[1] > ymid ? 0 : 1)].push_back(n);
    // upper lists run down from the top, lower lists up from their middle
    std::reverse(out[2 * s].begin(), out[2 * s].end());
  }
}

void create_check_point_labels(tag_t view, const measured &m, std::vector<label_node> &nodes,
                               const check_view_edition *ed, right_labels *beside) {
  sheet_prefs_guard saved;
  if (!saved.have_prefs) return;
  double box[4];
  mapped_rect_along(view, m.box, box);
  std::vector<label_node> lists[4];
  split_note_points(nodes, lists);
  // groups: 1 right upper, 2 right lower, 3 left upper, 4 left lower
  std::vector<label_node> *groups[4] = {&lists[2], &lists[3], &lists[0], &lists[1]};
  const int a = static_cast<int>(groups[0]->size()), b = static_cast<int>(groups[1]->size()),
            c = static_cast<int>(groups[2]->size());
  for (int i = 0; i < a; ++i) (*groups[0])[i].number = a - i;
  for (int i = 0; i < b; ++i) (*groups[1])[i].number = a + 1 + i;
  for (int i = 0; i < c; ++i) (*groups[2])[i].number = a + b + c - i;
  for (size_t i = 0; i < groups[3]->size(); ++i) (*groups[3])[i].number = a + b + c + 1 + static_cast<int>(i);
  const int line_count = ed->four_line_labels ? 4 : 1;
  const double pitch = line_count * ed->label_size * 1.65;
  for (int g = 0; g < 4; ++g) {
    const bool right = g < 2, upward = g % 2 == 0;
    const double x = right ? box[2] + ed->label_distance : box[0] - ed->label_distance;
    double last = 0;
    bool have_last = false;
    if (!upward && !groups[g - 1]->empty()) {
      last = (*groups[g - 1])[0].at[1];
      have_last = true;
    }
    double first_y = 0;
    for (size_t i = 0; i < groups[g]->size(); ++i) {
      label_node &n = (*groups[g])[i];
      double y = n.at[1];
      if (have_last) y = upward ? std::fmax(y, last + pitch) : std::fmin(y, last - pitch);
      if (i == 0) first_y = y;
      last = y, have_last = true;
      (void)first_y;
      int mpi[UF_DRF_NUM_INT_PREFS];
      double mpr[UF_DRF_NUM_REAL_PREFS];
      std::memcpy(mpi, saved.mpi, sizeof mpi);
      std::memcpy(mpr, saved.mpr, sizeof mpr);
      MY_drf_apply_prefs(&MY_drf_check_sheet_labels, mpi, mpr);
      mpi[UF_DRF_MPI_LABEL_LEADER_SIDE] = right ? 1 : 2;
      mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = right ? 1 : 3;
      mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = ed->label_size;
      char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
      std::memcpy(radius, saved.radius, sizeof radius);
      std::memcpy(diameter, saved.diameter, sizeof diameter);
      UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
      char lines[4][128];
      int count = check_point_label_text(n.number, n.local, ed->four_line_labels, lines);
      char *text[4] = {lines[0], lines[1], lines[2], lines[3]};
      if (right) y = label_y(beside, x, label_width(text, count, ed->label_size), pitch, y);
      double origin[3] = {x, y, 0}, leader[3] = {n.at[0], n.at[1], 0};
      UF_DRF_object_t o;   // no view: the leader ends at a sheet point
      UF_CALL(UF_DRF_init_object_structure(&o));
      tag_t label = NULL_TAG;
      if (UF_CALL(UF_DRF_create_label(count, text, origin, UF_DRF_leader_attach_screen, &o, leader, &label)) == 0)
        MY_set_line_width(label, 2);
      UF_CALL(UF_DRF_set_preferences(saved.mpi, saved.mpr, saved.radius, saved.diameter));
    }
  }
}

void label_elec_check_points(tag_t view, const elec_data *rec, const measured &m, const check_view_edition *ed,
                             right_labels *beside) {
  double ref[3];
  to_axes(m.axes, rec->use_att_side_pt ? rec->att_side_pt : rec->elec_point, ref);
  sheet_check_point *points = nullptr;
  if (!get_solid_check_point_dat(rec->elec_tag, &points)) return;
  std::vector<label_node> nodes;
  bool dir_ok = true;
  for (sheet_check_point *p = points; p; p = p->next) {
    if (!p->complete) continue;
    label_node n{};
    double point[3];
    to_axes(m.axes, p->point, point);
    if (!map_point_to_elec_frame(point, n.local, m.dir, ref)) {
      dir_ok = false;
      break;
    }
    UF_CALL(UF_VIEW_map_model_to_drawing(view, p->point, n.at));
    nodes.push_back(n);
  }
  free_check_point_list(points);
  if (!dir_ok) {
    uc1601("Elec dir err!", 1);
    return;
  }
  if (!nodes.empty()) create_check_point_labels(view, m, nodes, ed, beside);
}

/* ---- the layout ------------------------------------------------------- */

/* The view imported at the sheet centre, its work layer hidden, the erase
   list out of it, its display set, at the scale. */
tag_t import_check_view(tag_t drawing, tag_t model_view, const double centre[2], int work_layer,
                        const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display, double scale) {
  UF_DRAW_view_info_t info{};   // defined even when the host cannot initialise it
  UF_CALL(UF_DRAW_initialize_view_info(&info));
  info.view_scale = 0.01;
  double at[2] = {centre[0], centre[1]};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_import_view(drawing, model_view, at, &info, &view)) != 0) return NULL_TAG;
  erase_in_view(view, work_layer, erase);
  if (display) UF_CALL(UF_DRAW_set_view_display(view, display));
  UF_CALL(UF_DRAW_set_view_scale(view, scale));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  return view;
}

tag_t projected_view(tag_t drawing, tag_t base, int where, const double centre[2], int work_layer,
                     const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display) {
  double at[2] = {centre[0], centre[1]};
  tag_t view = NULL_TAG;
  if (UF_CALL(UF_DRAW_add_orthographic_view(drawing, base, where, at, &view)) != 0) return NULL_TAG;
  erase_in_view(view, work_layer, erase);
  if (display) UF_CALL(UF_DRAW_set_view_display(view, display));
  UF_CALL(UF_DRAW_update_one_view(drawing, view));
  return view;
}

/* Reference points of the four views. */
struct view_places {
  double scale, iso_scale;
  double base[2], below[2], right[2], iso[2];
};

double iso_length(double f, double g, double hd) {
  if (hd > f && hd > g) return std::sqrt(f * f + hd * hd);
  return std::sqrt(f * f + g * g);
}

}  // namespace

double check_view_scale(double bound_x, double bound_y, double space, double w, double h, double d) {
  if (w + d <= 0 || h + d <= 0) return 0;
  return std::fmin((bound_x - space) / (w + d), (bound_y - space) / (h + d));
}

int check_view_extents(int dir, const double box_min[3], const double box_max[3], double *w, double *h, double *d) {
  const double dx = box_max[0] - box_min[0], dy = box_max[1] - box_min[1], dz = box_max[2] - box_min[2];
  switch (std::abs(dir)) {
    case 1: *w = dx, *h = dy, *d = dz; return dir == 1 || dir == -1;
    case 2: *w = dx, *h = dz, *d = dy; return 1;
    case 3: *w = dy, *h = dz, *d = dx; return 1;
    default: *w = *h = *d = 0; return 0;
  }
}

int solid_has_check_point(tag_t solid) {
  int index = 0;
  char title[UF_ATTR_MAX_TITLE_LEN + 1];
  UF_ATTR_value_t value;
  // a refused step (reported, so the run takes its sheets back) ends the
  // search: the views would come from another electrode
  while (UF_CALL(UF_ATTR_cycle(solid, &index, UF_ATTR_real, title, &value)) == 0 && index != 0) {
    size_t n = std::strlen(title);
    if (n > 12 && std::strncmp(title, "CHECK_PT_", 9) == 0 && title[n - 1] == 'X') return 1;
  }
  return 0;
}

int map_point_to_elec_frame(const double point[3], double out[3], int dir, const double ref[3]) {
  const int row = dir == 1 ? 0 : dir == -1 ? 1 : dir == 2 ? 2 : dir == -2 ? 3 : dir == 3 ? 4 : dir == -3 ? 5 : -1;
  if (row < 0) return 0;
  const double v[3] = {point[0] - ref[0], point[1] - ref[1], point[2] - ref[2]};
  for (int i = 0; i < 3; ++i) {
    out[i] = kFrames[row][3 * i] * v[0] + kFrames[row][3 * i + 1] * v[1] + kFrames[row][3 * i + 2] * v[2];
    if (out[i] == 0) out[i] = 0;   // no "-0"
  }
  return 1;
}

int check_point_label_text(int n, const double local[3], int four_lines, char lines[4][128]) {
  char number[16], c[3][32];
  std::snprintf(number, sizeof number, n < 10 ? "NO:0%d" : "NO:%d", n);
  for (int i = 0; i < 3; ++i) MY_format_decimals_trim(local[i], 3, c[i]);
  if (four_lines) {
    std::snprintf(lines[0], 128, "%s", number);
    std::snprintf(lines[1], 128, "X:%s", c[0]);
    std::snprintf(lines[2], 128, "Y:%s", c[1]);
    std::snprintf(lines[3], 128, "Z:%s", c[2]);
    return 4;
  }
  std::snprintf(lines[0], 128, "%s; X=%s; Y=%s; Z=%s", number, c[0], c[1], c[2]);
  return 1;
}

namespace {

/* The objects the views leave out: those of the electrode's layer and of
   the construction layer. false after the message when the list cannot
   grow. */
bool views_erase_list(tag_t elec, int layer, tag_t point, const check_view_edition *ed, std::vector<tag_t> *erase) {
  const int layers[2] = {layer, kConstructionLayer};
  const char *const keys[2] = {"create_elec_check_view_and_di_01:", "create_elec_check_view_and_di_02:"};
  for (int i = 0; i < 2; ++i) {
    if (collect_erase(layers[i], elec, point, erase)) continue;
    if (ed->wire_cut)
      uc1601("程式分配内存时出差错,这可能是可利用内存不够!", 1);
    else
      MY_show_catalogue_text(keys[i], sheet_catalogue());
    return false;
  }
  return true;
}

/* The wire-cut templates' title block (mould and insert numbers, the spark
   rows) stands in the sheet's lower right corner inside the border, 120
   wide and 80 high, on every size; the views keep kTableClearance off it
   and off the border. */
const double kWcutTableWidth = 120, kWcutTableHeight = 80, kTableClearance = 5;

/* The largest scale, 1 at most, at which an extent fits its room; 0 when
   there is no room. */
double fit_scale(double room, double extent) {
  if (room <= 0) return 0;
  return extent > 0 ? std::fmin(1.0, room / extent) : 1.0;
}

/* The isometric view of the wire-cut sheet: its content lies within the
   box's diagonal about the box's centre, so it is fitted as a square of
   that side into the better of two areas: right of the orthographic group
   up to the title block, from the isometric bottom margin to the border's
   top, or above the title block right of the group. */
void place_wcut_iso(const layout_settings &s, const check_view_edition *ed, double group_right, double diagonal,
                    view_places *at) {
  const double top = ed->sheet_height - kSheetBorder - kTableClearance;
  const double table_left = ed->sheet_width - kSheetBorder - kWcutTableWidth - kTableClearance;
  const double table_top = kSheetBorder + kWcutTableHeight + kTableClearance;
  const double left = group_right + s.iso_gap, right_edge = ed->sheet_width - kSheetBorder - kTableClearance;
  const double side = diagonal + 2 * kViewMargin;
  const double beside = std::fmin(fit_scale(table_left - left, side), fit_scale(top - s.iso_bottom, side));
  const double above = std::fmin(fit_scale(right_edge - left, side), fit_scale(top - table_top, side));
  const bool over_table = above > beside;
  at->iso_scale = std::fmax(over_table ? above : beside, 0.01);
  const double half = diagonal / 2 * at->iso_scale + kViewMargin;
  at->iso[0] = left + half, at->iso[1] = (over_table ? table_top : s.iso_bottom) + half;
}

/* The wire-cut sheet's views from its distances, at scale 1 where the
   sheet holds them clear of its title block: the orthographic group left
   of the block (the block rises above the lowest view's margin), the
   room its size dimensions need kept above and beside it. */
void place_wcut_views(const layout_settings &s, const check_view_edition *ed, double w0, double h0, double d,
                      view_places *at) {
  double left = s.left, bottom = s.bottom;
  check_sheet_wcut_distances(ed->with_dims, &left, &bottom);
  const double room = ed->with_dims ? kSizeDimRoom : kViewMargin;
  const double table_left = ed->sheet_width - kSheetBorder - kWcutTableWidth - kTableClearance;
  const double top = ed->sheet_height - kSheetBorder - kTableClearance;
  const double scale = std::fmin(fit_scale(table_left - room - left - s.gap, w0 + d),
                                 fit_scale(top - room - bottom - s.gap, d + h0));
  const double k = at->scale = std::fmax(scale, 0.01);
  at->base[0] = left + w0 * k / 2, at->base[1] = bottom + d * k + s.gap + h0 * k / 2;
  at->below[0] = at->base[0], at->below[1] = bottom + d * k / 2;
  at->right[0] = left + w0 * k + s.gap + d * k / 2, at->right[1] = at->base[1];
  const double group_right = left + (w0 + d) * k + s.gap + room;
  place_wcut_iso(s, ed, group_right, std::sqrt(w0 * w0 + h0 * h0 + d * d), at);
}

/* The check sheet's orthographic group at scale k about its area's point:
   the three views' reference points, the base moved right as far as its
   ordinates need inside the border. */
void place_check_group(const layout_settings &s, double w0, double h0, double d, double k, view_places *at) {
  at->scale = k;
  const double W = (w0 + d) * k + s.space, H = (h0 + d) * k + s.space;
  at->base[0] = s.point_x - W / 2 + w0 * k / 2, at->base[1] = s.point_y + H / 2 - h0 * k / 2;
  at->below[0] = at->base[0], at->below[1] = s.point_y - H / 2 + d * k / 2;
  at->right[0] = s.point_x + W / 2 - d * k / 2, at->right[1] = at->base[1];
  // The ordinates left of the base and the lower view keep inside the
  // border: a group as wide as its area put the lower view's across it.
  const double shift = std::fmax(0.0, kSheetBorder + kOrdinateRoom - (at->base[0] - w0 * k / 2));
  at->base[0] += shift, at->below[0] += shift, at->right[0] += shift;
}

/* What the group takes on the sheet with its dimensions: the ordinates
   left of and above the base, the overall sizes right of the side view
   (its border's margin, 6 to the line, its text, 4.5 high, on either side
   of it, 1.5 to spare) and below the lower one. */
void check_group_box(double w0, double h0, double d, const view_places &at, double box[4]) {
  const double k = at.scale, side_size_room = kViewMargin + 6 + 4.5 + 1.5;
  box[0] = at.base[0] - w0 * k / 2 - kOrdinateRoom;
  box[1] = at.below[1] - d * k / 2 - kSizeDimRoom;
  box[2] = at.right[0] + d * k / 2 + side_size_room;
  box[3] = at.base[1] + h0 * k / 2 + kOrdinateRoom;
}

bool boxes_overlap(const double a[4], const double b[4]) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

/* The largest scale from `fitted` down to a fifth of it at which what
   box_at(k) gives keeps off the block (a table the area shares, placed by
   its own settings): `fitted` when it does already, 0 when not even the
   fifth does (the block covers the area's middle: left to the layout pass). */
template <typename BoxAt>
double largest_clear_scale(double fitted, const double block[4], BoxAt box_at) {
  double box[4];
  box_at(fitted, box);
  if (!boxes_overlap(box, block)) return fitted;
  double clear = fitted / 5, meets = fitted;
  box_at(clear, box);
  if (boxes_overlap(box, block)) return 0;
  while (meets - clear > fitted * 1e-3) {
    const double k = (clear + meets) / 2;
    box_at(k, box);
    (boxes_overlap(box, block) ? meets : clear) = k;
  }
  return clear;
}

/* The group and the iso view made as much smaller as they must to keep
   off the block, each about its own point. */
void keep_views_off(const layout_settings &s, double w0, double h0, double d, const double block[4],
                    view_places *at) {
  const double group = largest_clear_scale(at->scale, block, [&](double k, double box[4]) {
    view_places trial = *at;
    place_check_group(s, w0, h0, d, k, &trial);
    check_group_box(w0, h0, d, trial, box);
  });
  if (group > 0 && group < at->scale) place_check_group(s, w0, h0, d, group, at);
  // What the iso view shows lies within a square as wide as the box's
  // diagonal about its point (place_iso_view; its border's margin, empty,
  // may reach over the block).
  const double half_diagonal = std::sqrt(w0 * w0 + h0 * h0 + d * d) / 2;
  const double iso = largest_clear_scale(at->iso_scale, block, [&](double k, double box[4]) {
    const double r = half_diagonal * k + 1;
    box[0] = at->iso[0] - r, box[1] = at->iso[1] - r, box[2] = at->iso[0] + r, box[3] = at->iso[1] + r;
  });
  if (iso > 0) at->iso_scale = iso;
}

/* The four views' reference points and scales: the wire-cut sheet's from
   its distances, the check sheet's filling its area around its point (and
   kept off the check list's block). false when the check sheet's views
   have no scale. */
bool place_views(const layout_settings &s, const check_view_edition *ed, double w0, double h0, double d,
                 view_places *at) {
  if (ed->wire_cut) {
    place_wcut_views(s, ed, w0, h0, d, at);
    return true;
  }
  const double scale = check_view_scale(s.bound_x, s.bound_y, s.space, w0, h0, d);
  if (scale <= 0) return false;
  place_check_group(s, w0, h0, d, scale, at);
  const double l = iso_length(w0, h0, d);
  at->iso_scale = l > 0 ? std::fmin(s.iso_bound_x, s.iso_bound_y) / l : 1;
  at->iso[0] = s.iso_point_x, at->iso[1] = s.iso_point_y;
  if (ed->keep_off_block) keep_views_off(s, w0, h0, d, ed->block, at);
  return true;
}

/* The iso view's border, a square about the box's centre as wide as the
   box's diagonal and the margin, and its reference point. */
void place_iso_view(tag_t drawing, tag_t iso, const view_places &at, const double c1[3], const double c2[3],
                    double sheet_w, double sheet_h) {
  double a[2] = {0, 0}, b[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(iso, c1, a));
  UF_CALL(UF_VIEW_map_model_to_drawing(iso, c2, b));
  const double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2;
  const double r = MY_point_dist(c1, c2) * 0.5 * at.iso_scale + kViewMargin;
  double square[4] = {cx - r, cy - r, cx + r, cy + r};
  bound_and_place(drawing, iso, at.iso_scale, square, c1, c2, sheet_w, sheet_h, true, at.iso);
}

/* The ordinates (or the check dimensions) on the base and the lower view,
   the overall sizes, and on the check sheet the labels of its holes and
   check points. views: base, below, right. 1, or 0 after a message. */
int dimension_and_label(tag_t drawing, const tag_t views[3], tag_t point, elec_data *rec,
                        const check_view_edition *ed, int dim_type) {
  const tag_t base = views[0], below = views[1], right = views[2];
  elec_data copy;
  check_sheet_measured_record(rec, &copy);
  const double *axes = check_sheet_measure_axes(rec);
  if (dim_type != 0) {
    if (!sheet_create_elec_chcek_top_or_along(base, point, &copy, axes)) return 0;
    sheet_create_elec_chcek_front_or_along(below, point, &copy, axes);
  } else if (axes ? !sheet_create_elec_check_dim_along(drawing, base, below, 3, copy, axes)
                  : !sheet_create_elec_check_dim(drawing, base, below, copy.edm_dir, 3, copy.elec_box_min,
                                                 copy.elec_box_max, copy)) {
    return 0;
  }
  const measured m = measured_of(copy, axes);
  create_elec_overall_size_dims(right, below, m, ed->wire_cut != 0);
  if (ed->wire_cut) return 1;
  right_labels beside = labels_beside(right, m);
  if (!find_elec_hole_faces(base, m, ed->note_size, &beside)) return 0;
  if (ed->label_points) label_elec_check_points(base, rec, m, ed, &beside);
  return 1;
}

/* The model view of the name, or for an electrode measured along its own
   axes the view that shows them as the named view shows the absolute axes
   (made once, found again by later runs). Null after the message. */
tag_t layout_model_view(const char *name, const double *axes, const char *base, const char *error) {
  if (!axes) {
    tag_t view = model_view_named(name);
    if (view == NULL_TAG) uc1601(error, 1);
    return view;
  }
  double standard[9], along[9];
  if (UF_CALL(uc6433(name, standard)) != 0) {
    uc1601(error, 1);
    return NULL_TAG;
  }
  // Each row of the view's matrix, a direction along the absolute axes,
  // taken along the electrode's.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      along[3 * r + k] = standard[3 * r] * axes[k] + standard[3 * r + 1] * axes[3 + k] + standard[3 * r + 2] * axes[6 + k];
  const char *const texts[3] = {"构建电极的检测视图失败!", "保存电极的检测视图失败!", "查找电极的检测视图失败!"};
  tag_t view = NULL_TAG;
  return sheet_model_view_along(base, along, texts, &view) ? view : NULL_TAG;
}

}  // namespace

namespace {

/* The four views placed on the drawing: the base view, the two projected
   from it and the isometric one (when made). */
struct placed_views {
  tag_t base = NULL_TAG, below = NULL_TAG, right = NULL_TAG;
};

/* The three orthographic views and the isometric one of the measured box
   at their places; the base view null when it cannot be imported. */
placed_views place_all_views(tag_t drawing, tag_t base_model, tag_t iso_model, const measured &m,
                             const view_places &at, int work, const std::vector<tag_t> &erase, double sheet_w,
                             double sheet_h) {
  placed_views v;
  const double centre[2] = {sheet_w / 2, sheet_h / 2};
  const double *c1 = m.c1, *c2 = m.c2;
  v.base = import_check_view(drawing, base_model, centre, work, erase, nullptr, at.scale);
  if (v.base == NULL_TAG) return v;
  UF_DRAW_view_prfs_t display{};
  const bool have_display = UF_CALL(UF_DRAW_ask_view_display(v.base, &display)) == 0;
  if (have_display) {
    MY_adjust_drf_prefs_by_release(&display);
    check_view_display(&display);
    UF_CALL(UF_DRAW_set_view_display(v.base, &display));
    UF_CALL(UF_DRAW_update_one_view(drawing, v.base));
  }
  const UF_DRAW_view_prfs_t *shared = have_display ? &display : nullptr;
  double rect[4];
  mapped_rect_along(v.base, m.box, rect);
  widen(rect, kViewMargin);
  bound_and_place(drawing, v.base, at.scale, rect, c1, c2, sheet_w, sheet_h, true, at.base);
  v.below = projected_view(drawing, v.base, UF_DRAW_project_below, centre, work, erase, shared);
  if (v.below != NULL_TAG) {
    mapped_rect_along(v.below, m.box, rect);
    widen(rect, kViewMargin);
    bound_and_place(drawing, v.below, at.scale, rect, c1, c2, sheet_w, sheet_h, false, at.below);
  }
  v.right = projected_view(drawing, v.base, UF_DRAW_project_right, centre, work, erase, shared);
  if (v.right != NULL_TAG) {
    mapped_rect_along(v.right, m.box, rect);
    widen(rect, kViewMargin);
    bound_and_place(drawing, v.right, at.scale, rect, c1, c2, sheet_w, sheet_h, false, at.right);
  }
  if (iso_model != NULL_TAG) {
    tag_t iso = import_check_view(drawing, iso_model, centre, work, erase, shared, at.iso_scale);
    if (iso != NULL_TAG) place_iso_view(drawing, iso, at, c1, c2, sheet_w, sheet_h);
  }
  return v;
}

}  // namespace

int create_elec_check_view_and_di(tag_t elec, elec_data *rec, const check_view_edition *ed) {
  if (elec == NULL_TAG) {
    uc1601("elec_tag is null", 1);
    return 0;
  }
  layout_settings &s = ed->wire_cut ? s_wcut : s_check;
  if (!read_layout(ed->wire_cut != 0, s)) return 0;
  const double sheet_w = ed->wire_cut ? ed->sheet_width : s.sheet_width;
  const double sheet_h = ed->wire_cut ? ed->sheet_height : s.sheet_high;
  const int layer = layer_of(elec);
  UF_CALL(UF_LAYER_set_all_but_work(UF_LAYER_INACTIVE_LAYER));
  int work = 0;
  UF_CALL(UF_LAYER_ask_work_layer(&work));
  if (layer > 0 && layer != work) UF_CALL(UF_LAYER_set_status(layer, UF_LAYER_ACTIVE_LAYER));
  tag_t point = NULL_TAG;
  if (!find_edm_point(&point, rec, rec->layer_info[0])) return 0;
  std::vector<tag_t> erase;
  if (!blanked(elec) && !views_erase_list(elec, layer, point, ed, &erase)) return 0;
  // An electrode whose base stands along a turned frame is drawn in views
  // along its own axes and measured there.
  elec_data along;
  check_sheet_measured_record(rec, &along);
  const measured m = measured_of(along, check_sheet_measure_axes(rec));
  double w0 = 0, h0 = 0, d = 0;
  const dir_views *names = views_of(m.dir);
  if (!names || !check_view_extents(m.dir, m.box.lo, m.box.hi, &w0, &h0, &d)) {
    uc1601("analy elec body dir err", 1);
    return 0;
  }
  view_places at{};
  if (!place_views(s, ed, w0, h0, d, &at)) {
    uc1601("analy elec body dir err", 1);
    return 0;
  }
  const char *const view_err = ed->wire_cut ? "create_elec_body_view_and_ord fine modl view err!"
                                            : "MY_create_elec_body_view_and_ord fine modl view err!";
  const char *const iso_err = ed->wire_cut ? "create_elec_body_view_and_ord fine modl iso view err!"
                                           : "MY_create_elec_body_view_and_ord fine modl iso view err!";
  tag_t base_model = layout_model_view(names->base, m.axes, "ELEC_CHECK_VIEW", view_err);
  if (base_model == NULL_TAG) return 0;
  const bool with_iso = !ed->wire_cut || ed->with_iso;
  tag_t iso_model = with_iso ? layout_model_view(names->iso, m.axes, "ELEC_CHECK_ISO_VIEW", iso_err) : NULL_TAG;
  if (with_iso && iso_model == NULL_TAG) return 0;
  tag_t drawing = NULL_TAG;
  UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
  UF_CALL(UF_DRAW_set_border_display(false));
  UF_DISP_drawing_display_t display_state;
  if (UF_CALL(UF_DISP_ask_drawing_display(&display_state)) == 0 && display_state.show_widths == 1) {
    display_state.show_widths = 0;
    UF_CALL(UF_DISP_set_drawing_display(&display_state));
  }
  const placed_views v = place_all_views(drawing, base_model, iso_model, m, at, work, erase, sheet_w, sheet_h);
  if (v.base == NULL_TAG) {
    uc1601(view_err, 1);
    return 0;
  }
  if (ed->wire_cut && !ed->with_dims) return 1;
  if (v.below == NULL_TAG || v.right == NULL_TAG) {
    uc1601(view_err, 1);
    return 0;
  }
  const tag_t views[3] = {v.base, v.below, v.right};
  return dimension_and_label(drawing, views, point, rec, ed, s.dim_type);
}

void check_sheet_measured_record(const elec_data *rec, elec_data *out) {
  *out = *rec;
  if (!rec->along_own_frame) return;
  // Its base's back face faces its own +Z: there it burns down Z.
  out->edm_dir = 1;
  std::memcpy(out->elec_box_min, rec->own_box_min, sizeof out->elec_box_min);
  std::memcpy(out->elec_box_max, rec->own_box_max, sizeof out->elec_box_max);
  std::memcpy(out->elec_body_min, rec->own_body_min, sizeof out->elec_body_min);
  std::memcpy(out->elec_body_max, rec->own_body_max, sizeof out->elec_body_max);
  out->body_box_unset = rec->own_body_unset;
}

const double *check_sheet_measure_axes(const elec_data *rec) {
  return rec->along_own_frame ? rec->own_axes : nullptr;
}

void check_sheet_wcut_distances(int with_dims, double *left, double *bottom) {
  if (!with_dims) return;
  *left = std::fmax(*left, kSheetBorder + kOrdinateRoom);
  *bottom = std::fmax(*bottom, kSheetBorder + kSizeDimRoom);
}

/* ---- the layout's steps for the other sheets -------------------------- */

tag_t check_sheet_model_view(const char *name) { return model_view_named(name); }

int check_sheet_erase_list(int layer, tag_t elec, tag_t kept, std::vector<tag_t> *out) {
  return collect_erase(layer, elec, kept, out) ? 1 : 0;
}

void check_sheet_view_display(UF_DRAW_view_prfs_t *display) { check_view_display(display); }

void check_sheet_mapped_rect(tag_t view, const double c1[3], const double c2[3], double rect[4]) {
  mapped_rect(view, c1, c2, rect);
}

void check_sheet_bound_and_place(tag_t drawing, tag_t view, double scale, double rect[4], const double c1[3],
                                 const double c2[3], double sheet_w, double sheet_h, int sheet_test,
                                 const double at[2]) {
  bound_and_place(drawing, view, scale, rect, c1, c2, sheet_w, sheet_h, sheet_test != 0, at);
}

tag_t check_sheet_import_view(tag_t drawing, tag_t model_view, const double centre[2], int work_layer,
                              const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display, double scale) {
  return import_check_view(drawing, model_view, centre, work_layer, erase, display, scale);
}

tag_t check_sheet_projected_view(tag_t drawing, tag_t base, int where, const double centre[2], int work_layer,
                                 const std::vector<tag_t> &erase, const UF_DRAW_view_prfs_t *display) {
  return projected_view(drawing, base, where, centre, work_layer, erase, display);
}
