/* The dimensions of the electrode views: ordinates from the machining
   origin to the sides of the electrodes' box (top view in X and Y, the
   second view in Z with the head's bottom for a single electrode), and the
   head's and the box's sizes as plain dimensions outside the views. Every
   dimension hangs on an edge the wireframe analysis found for its side, or
   on a point made on layer 255 where the side has none. */
#define UF_CALL_SOURCE prog_sheet_call_source
#include <math.h>
#include <algorithm>
#include <cmath>
#include <stdio.h>
#include <string.h>

#include "call_report.h"
#include "sheet_setting.h"
#include "drafting_prefs.h"
#include "my_func.h"
#include "prog_elec_views.h"
#include "sheet_library.h"
#include "sheet_place.h"
#include "sheet_run_points.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

const int kPointLayer = 255;
const double kGap = 4.3;

double r2(double v) { return MY_round_to_decimals(v, 2) + 0.0; }

// The modelling display while the model is read or added to, the drawing
// shown again afterwards.
struct model_display {
  tag_t drawing = NULL_TAG;
  model_display() {
    int state = 1;
    UF_CALL(UF_DRAW_ask_display_state(&state));
    if (state != UF_DRAW_DRAWING_DISPLAY) return;
    UF_CALL(UF_DRAW_ask_current_drawing(&drawing));
    UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
  }
  ~model_display() {
    if (drawing != NULL_TAG) UF_CALL(UF_DRAW_open_drawing(drawing));
  }
};

void to_wcs(const double abs[3], double out[3]) {
  UF_CALL(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, abs, UF_CSYS_ROOT_WCS_COORDS, out));
}
void to_abs(const double wcs[3], double out[3]) {
  UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, wcs, UF_CSYS_WORK_COORDS, out));
}

// The box in WCS coordinates: the corners mapped and sorted per axis
// (absolute corners), or the corners as given (already WCS).
void wcs_box(bool absolute, const double mn[3], const double mx[3], double lo[3], double hi[3]) {
  double a[3], b[3];
  if (absolute) {
    model_display frame;
    to_wcs(mn, a), to_wcs(mx, b);
  } else {
    memcpy(a, mn, sizeof a), memcpy(b, mx, sizeof b);
  }
  for (int k = 0; k < 3; ++k) lo[k] = fmin(a[k], b[k]), hi[k] = fmax(a[k], b[k]);
}

// The absolute corners of a box given as WCS (code 0) or absolute corners.
void abs_corners(bool absolute, const double mn[3], const double mx[3], double a[3], double b[3]) {
  if (absolute) {
    memcpy(a, mn, 3 * sizeof(double)), memcpy(b, mx, 3 * sizeof(double));
    return;
  }
  model_display frame;
  to_abs(mn, a), to_abs(mx, b);
}

void to_view(tag_t view, const double p[3], double q[2]) {
  q[0] = q[1] = 0;
  UF_CALL(UF_VIEW_map_model_to_drawing(view, p, q));
}

// Extremes of the two corners on the drawing: lo x, hi x, lo y, hi y.
void drawn_extremes(tag_t view, const double a[3], const double b[3], double e[4]) {
  double p[2], q[2];
  to_view(view, a, p), to_view(view, b, q);
  e[0] = fmin(p[0], q[0]), e[1] = fmax(p[0], q[0]), e[2] = fmin(p[1], q[1]), e[3] = fmax(p[1], q[1]);
}

// A point at the WCS position on layer 255, hidden when the run ends (the
// dimension hangs on it; shown, it would stand as a dot in the model).
tag_t side_point(const double wcs[3]) {
  model_display frame;
  double p[3];
  to_abs(wcs, p);
  tag_t point = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_point(p, &point)) == 0 && point != NULL_TAG) {
    UF_CALL(UF_OBJ_set_layer(point, kPointLayer));
    sheet_show_run_point(point);
  }
  return point;
}

// A line between two WCS positions on the work layer, shown in this
// sheet's views alone (the sheets before were laid out without it).
tag_t side_line(const double a[3], const double b[3]) {
  model_display frame;
  UF_CURVE_line_t line;
  to_abs(a, line.start_point), to_abs(b, line.end_point);
  tag_t made = NULL_TAG;
  if (UF_CALL(UF_CURVE_create_line(&line, &made)) == 0) sheet_erase_from_other_sheets(made, frame.drawing);
  return made;
}

tag_t first_slot(const side_edge_set &set, const int *slots, int n, int *which) {
  for (int i = 0; i < n; ++i)
    if (set.slot[slots[i]] != NULL_TAG) {
      if (which) *which = i;
      return set.slot[slots[i]];
    }
  return NULL_TAG;
}

// Which end of the edge the dimension takes: by the drawn coordinate on
// axis (0 x, 1 y), the smaller one unless larger; equal ones take the last.
int drawn_end(tag_t view, tag_t edge, int axis, bool larger) {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, p[2], q[2];
  int verts = 0;
  UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts));
  to_view(view, a, p), to_view(view, b, q);
  double u = r2(p[axis]), w = r2(q[axis]);
  if (u == w) return UF_DRF_last_end_point;
  return (larger ? u > w : u < w) ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

// The same by the WCS coordinate on axis, unrounded.
int wcs_end(tag_t edge, int axis, bool larger) {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, p[3], q[3];
  int verts = 0;
  UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &verts));
  {
    model_display frame;
    to_wcs(a, p), to_wcs(b, q);
  }
  if (p[axis] == q[axis]) return UF_DRF_last_end_point;
  return (larger ? p[axis] > q[axis] : p[axis] < q[axis]) ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

void set_object(UF_DRF_object_t &o, tag_t object, tag_t view, int modifier) {
  o.object_tag = object;
  o.object_view_tag = view;
  o.object_assoc_type = UF_DRF_end_point;
  o.object_assoc_modifier = modifier;
}

void colour(const prog_sheet_run *run, tag_t object, int colour_index) {
  if (object != NULL_TAG && run->state.use_note_color) UF_CALL(UF_OBJ_set_color(object, colour_index));
}

void set_ord_prefs(double line_space) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  MY_drf_apply_prefs(&MY_drf_prog_ordinates, mpi, mpr);
  mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = line_space;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

// An ordinate dimension on the margin; with a dogleg its text stands at t
// along the axis (0 x, 1 y). The end offset through the dogleg component
// unless it is a base dimension.
tag_t ordinate(const prog_sheet_run *run, tag_t margin, int axis, UF_DRF_object_t &object, bool dogleg, double t,
               bool base) {
  char user[30] = "a", appended[30] = "b";
  char *lines[1] = {appended};
  UF_DRF_text_t text = {user, 1, lines};
  double origin[3] = {0, 0, 0};
  if (dogleg) origin[axis] = t;
  tag_t dim = NULL_TAG;
  UF_CALL(UF_DRF_create_orddimension(margin, axis == 1 ? UF_DRF_ordinate_y : UF_DRF_ordinate_x, &object,
                                     dogleg ? 60.0 : 0.0, dogleg ? 3.0 : 0.0, &text, 1, origin, &dim));
  if (dim != NULL_TAG && !base) call_baseline_dogleg_shift(dim, 0, 2.5, 0);
  colour(run, dim, run->state.colors.outside_dim);
  return dim;
}

// What the ordinate procedure sets up: the WCS box, the analysis' edges,
// the drawn positions and the ordinate origin.
struct ord_setup {
  double lo[3], hi[3];
  side_edge_set edges;
  double m[2], ext[4];
  tag_t origin;
};

typedef int (*analysis_fn)(const tag_t *, int, const double[3], const double[3], side_edge_set *);

bool ord_setup_run(tag_t view, tag_t mcs_point, int code, const double mn[3], const double mx[3],
                   const tag_t *solids, int count, analysis_fn analysis, const int origin_flags[3], ord_setup &s) {
  set_ord_prefs(0.2);
  wcs_box(code != 0, mn, mx, s.lo, s.hi);
  memset(&s.edges, 0, sizeof s.edges);
  if (!analysis(solids, count, s.lo, s.hi, &s.edges)) return false;
  double point[3] = {0, 0, 0}, a[3], b[3];
  UF_CALL(UF_CURVE_ask_point_data(mcs_point, point));
  to_view(view, point, s.m);
  abs_corners(code != 0, mn, mx, a, b);
  drawn_extremes(view, a, b, s.ext);
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  set_object(o, mcs_point, view, UF_DRF_first_end_point);
  char name[2] = "";
  s.origin = NULL_TAG;
  // The host's origin shows its symbol or not: the members' own first
  // values 2 and 3 stand for a shown symbol.
  UF_CALL(UF_DRF_create_ordorigin(&o, origin_flags[0] != 0 ? 1 : 0, origin_flags[1], origin_flags[2], name,
                                  &s.origin));
  return true;
}

tag_t margin_on(int type, tag_t origin, tag_t object, tag_t view) {
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  set_object(o, object, view, UF_DRF_first_end_point);
  double zero[3] = {0, 0, 0}, dir[3] = {0, 0, 0};
  tag_t margin = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(type, origin, &o, zero, dir, -5.0, &margin));
  return margin;
}

bool null_view(tag_t view, const char *message) {
  if (view != NULL_TAG) return false;
  uc1601(message, 1);
  return true;
}

/* ---- Top view ordinates */

struct top_side {
  int slots[4];
  int along, across;       // drawn axes along the edge and across it
  bool max_side;
  int wcs_axis;            // the box axis of the side
  int m_axis;              // the drawn axis of the origin compared
};
const top_side kTopSides[4] = {
    {{0, 2, 4, 6}, 0, 1, false, 1, 1},
    {{1, 3, 5, 7}, 0, 1, true, 1, 1},
    {{8, 10, 12, 14}, 1, 0, false, 0, 0},
    {{9, 11, 13, 15}, 1, 0, true, 0, 0},
};

void top_side_dim(const prog_sheet_run *run, tag_t view, const ord_setup &s, int side, tag_t margin,
                  UF_DRF_object_t &o) {
  const top_side &d = kTopSides[side];
  double drawn = d.wcs_axis == 1 ? (d.max_side ? s.ext[3] : s.ext[2]) : (d.max_side ? s.ext[1] : s.ext[0]);
  double m = s.m[d.m_axis];
  if (r2(drawn) == r2(m)) return;
  int which = 0;
  tag_t edge = first_slot(s.edges, d.slots, 4, &which);
  int modifier = UF_DRF_last_end_point;
  tag_t object = edge;
  if (edge != NULL_TAG) {
    modifier = which < 3 ? drawn_end(view, edge, d.along, false) : drawn_end(view, edge, d.across, d.max_side);
  } else {
    double p[3] = {(s.lo[0] + s.hi[0]) / 2, (s.lo[1] + s.hi[1]) / 2, s.lo[2]};
    p[d.wcs_axis] = d.max_side ? s.hi[d.wcs_axis] : s.lo[d.wcs_axis];
    object = side_point(p);
  }
  set_object(o, object, view, modifier);
  double gap = d.max_side ? drawn - m : m - drawn;
  // Below or right of the origin by 2.15, above or left by 6.45.
  double t = 0;
  if (d.wcs_axis == 1) t = d.max_side ? m + 6.45 : m - 2.15;
  else t = d.max_side ? m + 2.15 : m - 6.45;
  ordinate(run, margin, d.across, o, gap < kGap, t, false);
}

/* ---- Front and side view ordinates */

struct z_member {
  bool front;          // front view (u drawing y), else side (u drawing x)
  bool z_to_plus_u;    // WCS +Z runs towards +u on the drawing
  int origin_flags[3];
  const char *null_message;
  int index;           // the rule table's member
};
const z_member kFront = {true, true, {1, 1, 2}, "f_view_tag is null,err!", 0};
const z_member kFrontAlt = {true, false, {3, 1, 2}, "f_view_tag is null,err!", 1};
const z_member kSide = {false, false, {2, 1, 2}, "s_view_tag is null,err!", 2};
const z_member kSideAlt = {false, true, {1, 1, 2}, "s_view_tag is null,err!", 3};

// Whether the solid has a valid head record for the Z ordinates.
bool valid_body(const prog_sheet_run *run, const tag_t *solids, int count, elec_body_data &body) {
  if (!run->body_dims_on || count != 1) return false;
  elec_body_data *kept = prog_sheet_body_data();
  if (kept->elec_tag == solids[0]) body = *kept;
  else if (!MY_analy_elec_body_data(solids[0], &body)) return false;
  return body.edm_face != NULL_TAG && body.dir_code != 0;
}

// The Z-minimum and Z-maximum sides of a box on the drawing along u.
void z_sides(const z_member &z, const double e[4], double *zmin_side, double *zmax_side) {
  double lo = z.front ? e[2] : e[0], hi = z.front ? e[3] : e[1];
  *zmin_side = z.z_to_plus_u ? lo : hi;
  *zmax_side = z.z_to_plus_u ? hi : lo;
}

// The object of a Z ordinate: the first edge of the slots (the end with the
// smaller coordinate across u, the fourth slot's the one on the side), else
// a point made at the fallback.
tag_t z_object(const z_member &z, tag_t view, const side_edge_set &set, const int slots[4], bool toward_zmax,
               const double fallback[3], int *modifier) {
  int which = 0;
  tag_t edge = first_slot(set, slots, 4, &which);
  int u = z.front ? 1 : 0;
  if (edge == NULL_TAG) {
    *modifier = UF_DRF_last_end_point;
    return side_point(fallback);
  }
  if (which < 3) *modifier = drawn_end(view, edge, 1 - u, false);
  else *modifier = drawn_end(view, edge, u, toward_zmax == z.z_to_plus_u);
  return edge;
}

int z_ordinates(const prog_sheet_run *run, const z_member &z, tag_t view, tag_t mcs_point, int code,
                const double mn[3], const double mx[3], const tag_t *solids, int count, side_edge_set *edges) {
  if (null_view(view, z.null_message)) return 0;
  ord_setup s;
  if (!ord_setup_run(view, mcs_point, code, mn, mx, solids, count, z.front ? analy_elec_front_wc : analy_elec_right_wc,
                     z.origin_flags, s))
    return 0;
  *edges = s.edges;
  const int u = z.front ? 1 : 0;
  const double mid_x = (s.lo[0] + s.hi[0]) / 2, mid_y = (s.lo[1] + s.hi[1]) / 2;
  static const int kMarginSlots[3] = {8, 10, 12};
  tag_t margin_object = first_slot(s.edges, kMarginSlots, 3, NULL);
  if (margin_object == NULL_TAG) {
    double a[3] = {z.front ? s.lo[0] : mid_x, s.lo[1], s.lo[2]}, b[3] = {a[0], a[1], s.lo[2] + 0.3};
    margin_object = side_line(a, b);
  }
  tag_t margin = margin_on(z.front ? UF_DRF_margin_vertical : UF_DRF_margin_horizontal, s.origin, margin_object, view);
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  set_object(o, mcs_point, view, UF_DRF_first_end_point);
  ordinate(run, margin, u, o, false, 0, true);

  const double M = s.m[u];
  double Bot, Top;
  z_sides(z, s.ext, &Bot, &Top);
  elec_body_data body;
  init_elec_body_data(&body);
  const bool body_ok = valid_body(run, solids, count, body);
  double B = 0, E = 0;
  bool D = false, body_dimensioned = false;
  static const int kLowSlots[4] = {0, 2, 4, 6}, kHighSlots[4] = {1, 3, 5, 7};
  if (body_ok) {
    double blo[3], bhi[3], be[4], unused;
    wcs_box(true, body.elec_body_min, body.elec_body_max, blo, bhi);
    drawn_extremes(view, body.elec_body_min, body.elec_body_max, be);
    z_sides(z, be, &B, &unused);
    side_edge_set body_edges;
    memset(&body_edges, 0, sizeof body_edges);
    analysis_fn analysis = z.front ? analy_elec_front_wc : analy_elec_right_wc;
    if (r2(B) != r2(M) && analysis(solids, 1, blo, bhi, &body_edges)) {
      double fallback[3] = {(blo[0] + bhi[0]) / 2, z.front ? blo[1] : (blo[1] + bhi[1]) / 2, blo[2]};
      int modifier = UF_DRF_last_end_point;
      tag_t object = z_object(z, view, body_edges, kLowSlots, false, fallback, &modifier);
      set_object(o, object, view, modifier);
      double t = 0;
      D = prog_side_ord_rule(z.index, 0, 1, M, Bot, Top, B, 0, 0, &t) != 0;
      if (D) E = t;
      ordinate(run, margin, u, o, D, t, false);
      body_dimensioned = true;
    }
  }
  // A head without a base ends where the electrode does: its ordinate
  // already gives the bottom, a second one would print the same figure on it.
  if (r2(Bot) != r2(M) && !(body_dimensioned && r2(Bot) == r2(B))) {
    double fallback[3] = {mid_x, z.front ? s.lo[1] : mid_y, s.lo[2]};
    int modifier = UF_DRF_last_end_point;
    tag_t object = z_object(z, view, s.edges, kLowSlots, false, fallback, &modifier);
    set_object(o, object, view, modifier);
    double t = 0;
    bool dogleg = run->height_dim_rules
                      ? prog_height_dim_rule(z.index, 1, M, fmin(Bot, Top), fmax(Bot, Top), &t) != 0
                      : prog_side_ord_rule(z.index, 1, body_ok, M, Bot, Top, B, D, E, &t) != 0;
    ordinate(run, margin, u, o, dogleg, t, false);
  }
  if (r2(Top) != r2(M)) {
    double fallback[3] = {mid_x, mid_y, s.hi[2]};
    int modifier = UF_DRF_last_end_point;
    tag_t object = z_object(z, view, s.edges, kHighSlots, true, fallback, &modifier);
    set_object(o, object, view, modifier);
    double t = 0;
    bool dogleg = run->height_dim_rules
                      ? prog_height_dim_rule(z.index, 2, M, fmin(Bot, Top), fmax(Bot, Top), &t) != 0
                      : prog_side_ord_rule(z.index, 2, body_ok, M, Bot, Top, B, D, E, &t) != 0;
    ordinate(run, margin, u, o, dogleg, t, false);
  }
  return 1;
}

/* ---- Size dimensions */

struct saved_prefs {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  bool ok;
};

void set_size_prefs(saved_prefs &keep) {
  keep.ok = UF_CALL(UF_DRF_ask_preferences(keep.mpi, keep.mpr, keep.radius, keep.diameter)) == 0;
  if (!keep.ok) return;
  saved_prefs s = keep;
  MY_drf_apply_prefs(&MY_drf_prog_size_dims, s.mpi, s.mpr);
  UF_CALL(UF_DRF_set_preferences(s.mpi, s.mpr, s.radius, s.diameter));
}

void restore_prefs(saved_prefs &keep) {
  if (keep.ok) UF_CALL(UF_DRF_set_preferences(keep.mpi, keep.mpr, keep.radius, keep.diameter));
}

// The object of one end of a size dimension: the first edge of the slots
// (of the first three the end with the greater WCS coordinate on
// along_axis; of the fourth the end on the side across_axis), else a point.
void size_object(tag_t view, const side_edge_set &set, const int slots[4], int along_axis, int across_axis,
                 bool max_side, const double fallback[3], UF_DRF_object_t &o) {
  UF_CALL(UF_DRF_init_object_structure(&o));
  int which = 0;
  tag_t edge = first_slot(set, slots, 4, &which);
  if (edge == NULL_TAG) {
    set_object(o, side_point(fallback), view, UF_DRF_last_end_point);
    return;
  }
  int modifier = which < 3 ? wcs_end(edge, along_axis, true) : wcs_end(edge, across_axis, max_side);
  set_object(o, edge, view, modifier);
}

// One size dimension: horizontal (true) or vertical between the objects,
// its text at along (fits) or outside, the line at across.
tag_t size_dim(const prog_sheet_run *run, bool horizontal, UF_DRF_object_t &a, UF_DRF_object_t &b, double along,
               double across, int colour_index) {
  char user[2] = "H", appended[2] = "";
  char *lines[1] = {appended};
  UF_DRF_text_t text = {user, 1, lines};
  double at[3] = {horizontal ? along : across, horizontal ? across : along, 0};
  tag_t dim = NULL_TAG;
  if (horizontal)
    UF_CALL(UF_DRF_create_horizontal_dim(&a, &b, &text, at, &dim));
  else
    UF_CALL(UF_DRF_create_vertical_dim(&a, &b, &text, at, &dim));
  colour(run, dim, colour_index);
  return dim;
}

/* A size dimension's line and text, along and across the line (x and y
   for a horizontal one, y and x for a vertical one): where the text was
   put (`along`: the middle of what it measures when it fits between the
   extension lines, else beside the end the text goes to), the drawn
   extremes of what it measures (lo, hi), the line's place (`across`, out
   from what it measures, up or right) and the far side's (`far`, as far
   down or left), and the low edges of the electrodes' common box drawn
   (`floor_along`, `floor_across`). Below and left of that box stand the
   ordinates' margins and then the list and the sheet's blocks: a text
   moved from where it was put stays out of them, as a size figure among
   the ordinates' figures would read as one of them. */
struct size_line {
  bool horizontal;
  double along, lo, hi;
  double across, far;
  double floor_along, floor_across;
  bool among_others;   // an electrode's head among others in the view
  bool crowded;        // among two or more others
};

const double kLane = 4.5;    // a lane: the 2.8 text, its line's arrowheads and a gap
const double kBeside = 8;    // a text outside its extension lines, from the end it stands by
const double kFurther = 6;   // past a neighbour's extension line: the text's half width and a gap
const double kHalfText = 3;  // a text's reach across its line, with a gap

// A place for the text: `along` its line, its line `across` (x and y of a
// horizontal dimension, y and x of a vertical one).
void add_place(const size_line &l, double along, double across, prog_sheet_run::size_text &t) {
  if (t.count >= PROG_SIZE_TEXT_PLACES) return;
  t.at[t.count][0] = l.horizontal ? along : across, t.at[t.count][1] = l.horizontal ? across : along;
  ++t.count;
}

/* Where a size text may go, nearest first: on its own lane and on up to
   three lanes further out, then on the far side of what it measures and
   up to three lanes further in (while it stays in the common box); on
   each lane where it was put, then beside either end of what it measures
   (the place a text too long for its extent takes; the host carries the
   dimension line out to it), then a little further off either end (a
   neighbour's extension line just beside it). An electrode drawn small
   among others has its neighbours' outlines and dimensions beside it: a
   text that fits between its own extension lines may find them crossed
   there, and a draughtsman then sets it outside them, as he does a text
   that does not fit, or sets the dimension on the electrode's other side
   where that is clear. The text goes to the first of these places where
   it lies on nothing, so that it never stands on a neighbour's dimension;
   the sheets' layout pass then moves what is left by small steps. */
void near_places(const size_line &l, prog_sheet_run::size_text &t) {
  // Beside the end a text too long for its extent goes to first (left of
  // a horizontal one, above a vertical one), then beside the other.
  const bool high_first = !l.horizontal;
  const double near_lo = l.lo - kBeside, near_hi = l.hi + kBeside;
  const double far_lo = near_lo - kFurther, far_hi = near_hi + kFurther;
  const double places[5] = {l.along, high_first ? near_hi : near_lo, high_first ? near_lo : near_hi,
                            high_first ? far_hi : far_lo, high_first ? far_lo : far_hi};
  // Past the box's low end only where a text too long for its extent goes
  // (left of a horizontal one, as far as that place): below the box stand
  // the ordinates' upright figures, which an upright size figure there
  // would read as.
  const double floor_along = l.horizontal ? l.floor_along - kBeside - 1e-9 : l.floor_along - 1e-9;
  // Alone in its view, a text that fits between its extension lines only
  // goes out by lanes, and no dimension goes to the far side.
  const bool fits = std::fabs(l.along - (l.lo + l.hi) / 2) < 1e-9;
  t.count = 0;
  for (int lane = 0; lane < (l.among_others ? 8 : 4); ++lane) {
    const double c = lane < 4 ? l.across + lane * kLane : l.far - (lane - 4) * kLane;
    if (lane >= 4 && c - kHalfText < l.floor_across) break;
    for (int k = 0; k < 5; ++k) {
      if (k > 0 && (std::fabs(places[k] - l.along) < 1e-9 || (fits && !l.among_others) ||
                    (l.among_others && places[k] < floor_along)))
        continue;
      add_place(l, places[k], c, t);
    }
  }
}

/* An electrode drawn small among two or more others has neighbours'
   outlines, extension lines and texts beside it on every lane near it
   (beside one other, a head keeps a free side, which near_places finds):
   the heads of a crowded view are narrower than their figures. A
   draughtsman staggers such dimensions: each figure outside its extension
   lines, beside either end of what it measures (a text that fits between
   its own lines finds them crossed there) or a few steps further along,
   on its own lane or on one further out, or its dimension on the
   electrode's far side while it stays in the electrodes' common box.
   Never past the box's low end along the line but where a text too long
   for its extent goes (left of a horizontal one, as far as that place):
   below and left of that box stand the ordinates' upright figures, which
   a size figure there would read as. The places go nearest first, so that
   a figure stays as near what it measures as the others leave room for;
   the first where the whole dimension lies on nothing is taken. */
void crowded_places(const size_line &l, prog_sheet_run::size_text &t) {
  const int kOutLanes = 8, kFarLanes = 4, kSteps = 4;
  double along[2 + 2 * kSteps];
  int n = 0;
  along[n++] = l.along;
  const double floor_along = l.horizontal ? l.floor_along - kBeside - 1e-9 : l.floor_along - 1e-9;
  for (int k = 0; k < kSteps; ++k)
    for (double at : {l.lo - kBeside - k * kFurther, l.hi + kBeside + k * kFurther})
      if (at >= floor_along && std::fabs(at - l.along) > 1e-9) along[n++] = at;
  struct place {
    double along, across, distance;
  } places[PROG_SIZE_TEXT_PLACES];
  int count = 0;
  for (int lane = 0; lane < kOutLanes + kFarLanes; ++lane) {
    const double c = lane < kOutLanes ? l.across + lane * kLane : l.far - (lane - kOutLanes) * kLane;
    if (lane >= kOutLanes && c - kHalfText < l.floor_across) break;
    for (int k = 0; k < n && count < PROG_SIZE_TEXT_PLACES; ++k)
      places[count++] = {along[k], c, std::hypot(along[k] - l.along, c - l.across)};
  }
  std::stable_sort(places, places + count,
                   [](const place &a, const place &b) { return a.distance < b.distance - 1e-9; });
  t.count = 0;
  for (int i = 0; i < count; ++i) add_place(l, places[i].along, places[i].across, t);
}

void size_text_places(const size_line &l, prog_sheet_run::size_text &t) {
  if (l.crowded) crowded_places(l, t);
  else near_places(l, t);
}

// The size text of the dimension at the first of its places where it lies
// free, its line off the electrodes' outlines (a head's line run on a
// neighbour's edge reads as that edge); kept on the run's record (keep) to
// be tried again once the view's other dimensions are made.
void place_size_text(tag_t dim, const size_line &l, prog_sheet_run *keep) {
  prog_sheet_run::size_text t;
  t.dim = dim;
  t.line_axis = l.horizontal ? 0 : 1;
  size_text_places(l, t);
  tag_t drawing = NULL_TAG;
  if (dim == NULL_TAG || UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) != 0 || drawing == NULL_TAG) return;
  sheet_board board;
  if (sheet_board_read(drawing, &board)) sheet_place_at_first_free(&board, drawing, dim, t.at, t.count, t.line_axis);
  if (keep && keep->size_text_count < PROG_SIZE_TEXTS_MAX) keep->size_texts[keep->size_text_count++] = t;
}

// The body record of the electrode: the sheet's own or a new analysis;
// the body switch goes off when none can be had.
bool body_record(prog_sheet_run *run, tag_t electrode, elec_body_data &body) {
  elec_body_data *kept = prog_sheet_body_data();
  if (kept->elec_tag == electrode && electrode != NULL_TAG) {
    body = *kept;
    return true;
  }
  int ok = run->state.compute_type ? MY_analy_elec_body_data_dist(electrode, &body)
                                   : MY_analy_elec_body_data(electrode, &body);
  if (!ok) run->body_dims_on = 0;
  return ok != 0;
}

struct size_frame {
  double lo[3], hi[3];   // WCS box
  double e[4];           // drawn extremes of the measured object
  double be[4];          // drawn extremes of the body (body dimensions)
  side_edge_set edges;
  double scale;
  double area[4];        // drawn extremes of the electrodes' common box (as e)
  bool among;            // the electrode drawn among others
  bool crowded;          // among two or more others
};

// The view's scale, and the electrodes' common box drawn (the run's, as
// the layout set it: `among` when it holds others beside this one).
void view_of_frame(const prog_sheet_run *run, tag_t view, size_frame &f) {
  f.scale = 1;
  UF_CALL(UF_DRAW_ask_view_scale(view, &f.scale));
  memcpy(f.area, f.e, sizeof f.area);
  f.among = run && run->size_box_count > 1;
  f.crowded = run && run->size_box_count > 2;
  if (f.among) drawn_extremes(view, run->size_box_min, run->size_box_max, f.area);
}

bool body_frame(prog_sheet_run *run, tag_t view, tag_t electrode, analysis_fn analysis, size_frame &f, int *result) {
  elec_body_data body;
  init_elec_body_data(&body);
  if (!body_record(run, electrode, body)) {
    *result = 0;
    return false;
  }
  if (body.dir_code == 0) {
    run->body_dims_on = 0;
    *result = 1;
    return false;
  }
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  double box[6];
  if (UF_CALL(UF_MODL_ask_bounding_box(electrode, box)) == 0)
    memcpy(a, box, sizeof a), memcpy(b, box + 3, sizeof b);
  drawn_extremes(view, a, b, f.e);
  drawn_extremes(view, body.elec_body_min, body.elec_body_max, f.be);
  wcs_box(true, body.elec_body_min, body.elec_body_max, f.lo, f.hi);
  memset(&f.edges, 0, sizeof f.edges);
  if (!analysis(&electrode, 1, f.lo, f.hi, &f.edges)) {
    *result = 0;
    return false;
  }
  view_of_frame(run, view, f);
  return true;
}

bool dist_frame(tag_t view, const double mn[3], const double mx[3], const tag_t *solids, int count,
                const side_edge_set *given, analysis_fn analysis, size_frame &f) {
  drawn_extremes(view, mn, mx, f.e);
  memcpy(f.be, f.e, sizeof f.e);
  wcs_box(true, mn, mx, f.lo, f.hi);
  if (given) {
    f.edges = *given;
  } else {
    memset(&f.edges, 0, sizeof f.edges);
    if (!analysis(solids, count, f.lo, f.hi, &f.edges)) return false;
  }
  view_of_frame(nullptr, view, f);
  return true;
}

// The two dimensions of the top view: X (horizontal) and Y (vertical);
// the lines at y = hi + y_line and x = hi + x_line.
void top_size_dims(const prog_sheet_run *run, tag_t view, const size_frame &f, double x_line, double y_line,
                   int colour_index, prog_sheet_run *keep) {
  const double mid_x = (f.lo[0] + f.hi[0]) / 2, mid_y = (f.lo[1] + f.hi[1]) / 2;
  static const int kXMin[4] = {8, 10, 12, 14}, kXMax[4] = {9, 11, 13, 15};
  static const int kYMin[4] = {0, 2, 4, 6}, kYMax[4] = {1, 3, 5, 7};
  UF_DRF_object_t a, b;
  double p[3] = {f.lo[0], mid_y, f.lo[2]}, q[3] = {f.hi[0], mid_y, f.lo[2]};
  size_object(view, f.edges, kXMin, 1, 0, false, p, a);
  size_object(view, f.edges, kXMax, 1, 0, true, q, b);
  bool fits = prog_size_text_fits(f.hi[0] - f.lo[0], f.scale) != 0;
  double along = fits ? (f.be[0] + f.be[1]) / 2 : f.be[0] - 8;
  tag_t dim = size_dim(run, true, a, b, along, f.e[3] + y_line, colour_index);
  place_size_text(dim, {true, along, f.be[0], f.be[1], f.e[3] + y_line, f.e[2] - y_line, f.area[0], f.area[2],
                        f.among, f.crowded}, keep);
  double r[3] = {mid_x, f.lo[1], f.lo[2]}, s[3] = {mid_x, f.hi[1], f.lo[2]};
  size_object(view, f.edges, kYMin, 0, 1, false, r, a);
  size_object(view, f.edges, kYMax, 0, 1, true, s, b);
  fits = prog_size_text_fits(f.hi[1] - f.lo[1], f.scale) != 0;
  along = fits ? (f.be[2] + f.be[3]) / 2 : f.be[3] + 8;
  dim = size_dim(run, false, a, b, along, f.e[1] + x_line, colour_index);
  place_size_text(dim, {false, along, f.be[2], f.be[3], f.e[1] + x_line, f.e[0] - x_line, f.area[2], f.area[0],
                        f.among, f.crowded}, keep);
}

// The Z dimension of the side (horizontal) or front (vertical) view.
void z_size_dim(const prog_sheet_run *run, tag_t view, const size_frame &f, bool front, bool front_body,
                double line, int colour_index) {
  const double mid_x = (f.lo[0] + f.hi[0]) / 2, mid_y = (f.lo[1] + f.hi[1]) / 2;
  static const int kZMin[4] = {0, 2, 4, 6}, kZMax[4] = {1, 3, 5, 7};
  double p[3] = {mid_x, front_body ? f.lo[1] : mid_y, f.lo[2]}, q[3] = {mid_x, front_body ? f.hi[1] : mid_y, f.hi[2]};
  UF_DRF_object_t a, b;
  int along_axis = front ? 0 : 1;
  size_object(view, f.edges, kZMin, along_axis, 2, false, p, a);
  size_object(view, f.edges, kZMax, along_axis, 2, true, q, b);
  bool fits = prog_size_text_fits(f.hi[2] - f.lo[2], f.scale) != 0;
  if (front)
    size_dim(run, false, a, b, fits ? (f.be[2] + f.be[3]) / 2 : f.be[3] + 8, f.e[1] + line, colour_index);
  else
    size_dim(run, true, a, b, fits ? (f.be[0] + f.be[1]) / 2 : f.be[0] - 8, f.e[3] + line, colour_index);
}

bool read_extend(const prog_sheet_run *run, double *extend) {
  return prog_sheet_setting(run, "nc_prog_elec_view_aix_extend_len:", extend) != 0;
}

}  // namespace

int prog_size_text_fits(double extent, double scale) {
  char text[64];
  MY_format_decimals_trim(fabs(extent), 2, text);
  return fabs(extent) * scale >= 2.5 * (double)strlen(text) ? 1 : 0;
}

int create_top_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                             const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                             side_edge_set *edges) {
  if (null_view(view, "t_view_tag is null,  err!")) return 0;
  static const int kFlags[3] = {1, 1, 2};
  ord_setup s;
  if (!ord_setup_run(view, mcs_point, view_code, box_min, box_max, solids, count, analy_elec_top_wc, kFlags, s))
    return 0;
  *edges = s.edges;
  static const int kHorizontalSlots[3] = {0, 2, 4}, kVerticalSlots[3] = {8, 10, 12};
  tag_t h_object = first_slot(s.edges, kHorizontalSlots, 3, NULL);
  if (h_object == NULL_TAG) {
    double a[3] = {s.lo[0], s.lo[1], s.lo[2]}, b[3] = {s.lo[0] + 0.3, s.lo[1], s.lo[2]};
    h_object = side_line(a, b);
  }
  tag_t horizontal = margin_on(UF_DRF_margin_horizontal, s.origin, h_object, view);
  tag_t v_object = first_slot(s.edges, kVerticalSlots, 3, NULL);
  if (v_object == NULL_TAG) {
    double a[3] = {s.lo[0], s.lo[1], s.lo[2]}, b[3] = {s.lo[0], s.lo[1] + 0.3, s.lo[2]};
    v_object = side_line(a, b);
  }
  tag_t vertical = margin_on(UF_DRF_margin_vertical, s.origin, v_object, view);
  UF_DRF_object_t o;
  UF_CALL(UF_DRF_init_object_structure(&o));
  set_object(o, mcs_point, view, UF_DRF_first_end_point);
  ordinate(run, vertical, 1, o, false, 0, true);
  top_side_dim(run, view, s, 0, vertical, o);
  top_side_dim(run, view, s, 1, vertical, o);
  set_object(o, mcs_point, view, UF_DRF_first_end_point);
  ordinate(run, horizontal, 0, o, false, 0, true);
  top_side_dim(run, view, s, 2, horizontal, o);
  top_side_dim(run, view, s, 3, horizontal, o);
  return 1;
}

int create_front_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                               const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                               side_edge_set *edges) {
  return z_ordinates(run, kFront, view, mcs_point, view_code, box_min, box_max, solids, count, edges);
}

int create_front_view_ord_dims_alt(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                                   const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                                   side_edge_set *edges) {
  return z_ordinates(run, kFrontAlt, view, mcs_point, view_code, box_min, box_max, solids, count, edges);
}

int create_side_view_ord_dims(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                              const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                              side_edge_set *edges) {
  return z_ordinates(run, kSide, view, mcs_point, view_code, box_min, box_max, solids, count, edges);
}

int create_side_view_ord_dims_alt(const prog_sheet_run *run, tag_t view, tag_t mcs_point, int view_code,
                                  const double box_min[3], const double box_max[3], const tag_t *solids, int count,
                                  side_edge_set *edges) {
  return z_ordinates(run, kSideAlt, view, mcs_point, view_code, box_min, box_max, solids, count, edges);
}

void prog_place_size_texts_again(prog_sheet_run *run) {
  tag_t drawing = NULL_TAG;
  sheet_board board;
  if (run->size_text_count > 0 && UF_CALL(UF_DRAW_ask_current_drawing(&drawing)) == 0 && drawing != NULL_TAG &&
      sheet_board_read(drawing, &board))
    for (int i = 0; i < run->size_text_count; ++i) {
      const prog_sheet_run::size_text &t = run->size_texts[i];
      sheet_place_at_first_free(&board, drawing, t.dim, t.at, t.count, t.line_axis);
    }
  run->size_text_count = 0;
}

int create_top_view_body_dims(prog_sheet_run *run, tag_t view, tag_t electrode) {
  double extend = 0;
  if (!read_extend(run, &extend)) return 0;
  saved_prefs keep;
  set_size_prefs(keep);
  size_frame f;
  int result = 1;
  if (!body_frame(run, view, electrode, analy_elec_top_wc, f, &result)) {
    if (result) restore_prefs(keep);
    return result;
  }
  double triad = run->state.prog_sheet_add_aix == 0 ? extend : 0;
  top_size_dims(run, view, f, 4 + triad, 6 + triad, run->state.colors.elec_body_dim, run);
  restore_prefs(keep);
  return 1;
}

static int z_body_dim(prog_sheet_run *run, tag_t view, tag_t electrode, bool front) {
  double extend = 0;
  if (!read_extend(run, &extend)) return 0;
  saved_prefs keep;
  set_size_prefs(keep);
  size_frame f;
  int result = 1;
  if (!body_frame(run, view, electrode, front ? analy_elec_front_wc : analy_elec_right_wc, f, &result)) {
    if (result) restore_prefs(keep);
    return result;
  }
  z_size_dim(run, view, f, front, front, front ? 4 : 6, run->state.colors.elec_body_dim);
  restore_prefs(keep);
  return 1;
}

int create_side_view_body_dim(prog_sheet_run *run, tag_t view, tag_t electrode) {
  return z_body_dim(run, view, electrode, false);
}

int create_front_view_body_dim(prog_sheet_run *run, tag_t view, tag_t electrode) {
  return z_body_dim(run, view, electrode, true);
}

int create_top_view_dist_dims(const prog_sheet_run *run, tag_t view, const double box_min[3],
                              const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges) {
  double extend = 0;
  if (!read_extend(run, &extend)) return 0;
  saved_prefs keep;
  set_size_prefs(keep);
  size_frame f;
  if (!dist_frame(view, box_min, box_max, solids, count, edges, analy_elec_top_wc, f)) return 0;
  double lift = (run->state.prog_sheet_add_aix == 0 ? extend : 0) + (run->body_dims_on ? 4 : 0);
  top_size_dims(run, view, f, 6 + lift, 8 + lift, run->state.colors.outside_dim, nullptr);
  restore_prefs(keep);
  return 1;
}

static int z_dist_dim(const prog_sheet_run *run, tag_t view, const double box_min[3], const double box_max[3],
                      const tag_t *solids, int count, const side_edge_set *edges, bool front) {
  double extend = 0;
  if (!read_extend(run, &extend)) return 0;
  saved_prefs keep;
  set_size_prefs(keep);
  size_frame f;
  if (!dist_frame(view, box_min, box_max, solids, count, edges, front ? analy_elec_front_wc : analy_elec_right_wc, f))
    return 0;
  double lift = run->body_dims_on && count == 1 ? 4 : 0;
  z_size_dim(run, view, f, front, false, 8 + lift, run->state.colors.outside_dim);
  restore_prefs(keep);
  return 1;
}

int create_side_view_dist_dim(const prog_sheet_run *run, tag_t view, const double box_min[3],
                              const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges) {
  return z_dist_dim(run, view, box_min, box_max, solids, count, edges, false);
}

int create_front_view_dist_dim(const prog_sheet_run *run, tag_t view, const double box_min[3],
                               const double box_max[3], const tag_t *solids, int count, const side_edge_set *edges) {
  return z_dist_dim(run, view, box_min, box_max, solids, count, edges, true);
}
