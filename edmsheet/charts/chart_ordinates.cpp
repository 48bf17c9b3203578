/* The insert's ordinate dimensions on a chart sheet: from the sheet's
   origin (the WCS origin or absolute zero) to the insert's extremes on the
   top view (X and Y) and on the side view (Z), with an ordinate of the
   origin itself when it lies inside the insert. */
#define UF_CALL_SOURCE chart_source()

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart_run.h"
#include "check_sheet_common.h"
#include "sheet_views_internal.h"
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

// Builds ordinate dimensions on a drawing view in a fixed order: set the preferences, find or make
// an object at the origin, create the ordinate origin, hang margins on it, then attach ordinates
// to those margins. The two top-view entry points share one routine steered by a small edition
// record, while the side view has its own routine with a single margin. The callers hand in 16
// edge slots sorted by extreme, and the helpers pick an edge, then one of its ends, from them.
// Coordinates are compared for equality after rounding to 2 decimals. Construction lines made
// where no edge serves are kept in two file-level records and reused by later calls.
double r2(double v) { return MY_round_to_decimals(v, 2); }

/* The lines a routine made once in a run, reused on later sheets. */
struct ord_lines {
  // NULL_TAG means the line has not been made yet. The two origin lines start at the origin and
  // run along the view's two axes; margin_1 carries the horizontal margin and margin_2 the
  // vertical one, which the side view does not use.
  tag_t origin = NULL_TAG, origin_2 = NULL_TAG, margin_1 = NULL_TAG, margin_2 = NULL_TAG;
};
// Kept apart because the top view's lines lie along X and Y and the side view's along Y and Z. The
// tenfold edition uses neither record but a local one.
ord_lines s_top, s_right;

/* The preferences of the ordinates, given back when the call ends. */
struct ord_prefs : sheet_prefs_guard {
  // Changes copies of the preference arrays, so mpi and mpr in the base keep the values to be
  // given back. Without preferences to start from, nothing is set.
  ord_prefs() {
    if (!have_prefs) return;
    int m[UF_DRF_NUM_INT_PREFS];
    double r[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(m, mpi, sizeof m);
    std::memcpy(r, mpr, sizeof r);
    m[3] = 2, m[7] = 1, m[9] = 3, m[16] = 1, m[90] = 1;
    r[32] = 2.5, r[33] = 0.75, r[34] = 0.2;
    sheet_set_prefs(m, r);
  }
};

/* The sheet's origin in absolute coordinates, rounded to 2 decimals. */
void sheet_origin(int from_wcs, double out[3]) {
  // Without the switch the origin is absolute zero. The WCS origin is rounded because later code
  // compares it with == against rounded edge ends: 12.346 becomes 12.35 here and at an edge alike.
  out[0] = out[1] = out[2] = 0;
  if (!from_wcs) return;
  const math_csys_record &w = chart_run_state()->wcs;
  for (int k = 0; k < 3; ++k) out[k] = r2(w.origin[k]);
}

/* A line of the model on the layer, made while the model is shown. */
tag_t model_line(int layer, const double a[3], const double b[3]) { return sheet_construction_line(a, b, layer); }

// On false, p1 and p2 must not be used.
bool edge_ends(tag_t edge, double p1[3], double p2[3]) {
  int count = 0;
  return UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &count)) == 0;
}

// Tells a construction line from an edge of the body: an edge is a solid subentity with another
// object type. False too when the type cannot be read.
bool is_line(tag_t object) {
  int type = 0, subtype = 0;
  return UF_CALL(UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 && type == UF_line_type;
}

UF_DRF_object_t drf_object(tag_t object, tag_t view, int end) { return sheet_drf_object(object, view, end); }

/* The origin object: the first edge (in the walk order) with an end at the
   origin in the two axes; else the first of the two lines made at it. */
UF_DRF_object_t origin_object(tag_t view, const view_edge_extremes &edges, const double origin[3], int u, int v,
                              int layer, tag_t *cache_1, tag_t *cache_2, bool cached) {
  // Even slots hold the low extremes and odd slots the high ones; 0 to 7 belong to one axis and 8
  // to 15 to the other. The walk tries the first candidate of all four sides, then the second of
  // each, and so on.
  static const int kWalk[16] = {0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15};
  for (int slot : kWalk) {
    tag_t edge = edges.edge[slot];
    double p1[3], p2[3];
    if (edge == NULL_TAG || !edge_ends(edge, p1, p2)) continue;
    // The coordinate along the viewing direction is left out, as it does not show in the view.
    // With the origin at (10, 5), an end at (10.004, 5.001, -20) matches.
    if (r2(p1[u]) == origin[u] && r2(p1[v]) == origin[v]) return drf_object(edge, view, UF_DRF_first_end_point);
    if (r2(p2[u]) == origin[u] && r2(p2[v]) == origin[v]) return drf_object(edge, view, UF_DRF_last_end_point);
  }
  // A kept line is not compared with the origin again, so reuse relies on origin and layer staying
  // the same between calls.
  if (!cached || *cache_1 == NULL_TAG) {
    double a[3], b[3];
    std::memcpy(a, origin, sizeof a);
    std::memcpy(b, origin, sizeof b);
    // Two short lines form a corner at the origin, one along each axis. Both start there, which is
    // why the first end point is the one to dimension.
    a[u] += 0.3, b[v] += 0.3;
    *cache_1 = model_line(layer, origin, a);
    *cache_2 = model_line(layer, origin, b);
  }
  return drf_object(*cache_1, view, UF_DRF_first_end_point);
}

// The order of slots is the order of preference. which receives the position in slots, not the
// slot number, and stays unchanged when nothing is found; end_by takes position 3 as candidate d.
tag_t first_of(const view_edge_extremes &edges, const int *slots, int n, int *which) {
  for (int i = 0; i < n; ++i)
    if (edges.edge[slots[i]] != NULL_TAG) {
      if (which) *which = i;
      return edges.edge[slots[i]];
    }
  return NULL_TAG;
}

/* The end used: candidates a to c by one axis, d by another; the last end
   on equal (rounded) values. */
int end_by(tag_t edge, int which, int axis_ac, bool larger_ac, int axis_d, bool larger_d, double used[3]) {
  double p1[3], p2[3];
  // When the ends cannot be read, the last end is the answer and used is left as it was.
  if (!edge_ends(edge, p1, p2)) return UF_DRF_last_end_point;
  // Candidates a to c are decided by the axis across the measured one, d by the measured axis
  // itself. For a high Y edge from (2, 50) to (30, 50) as candidate a, the smaller X wins, so the
  // first end is used.
  const int axis = which == 3 ? axis_d : axis_ac;
  const bool larger = which == 3 ? larger_d : larger_ac;
  const double a = r2(p1[axis]), b = r2(p2[axis]);
  const bool first = a != b && (larger ? a > b : a < b);
  // The end is handed back unrounded; callers round it before comparing it with the origin.
  std::memcpy(used, first ? p1 : p2, 3 * sizeof(double));
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

// Takes the object by value because the call wants its address. A null text_at passes the zero
// point as the text position.
tag_t ordinate(tag_t margin, int dim_type, UF_DRF_object_t o, double angle, double dist, double *text_at) {
  UF_DRF_text_t text{};
  double zero[3] = {0, 0, 0};
  tag_t dim = NULL_TAG;
  UF_CALL(UF_DRF_create_orddimension(margin, dim_type, &o, angle, dist, &text, 1, text_at ? text_at : zero, &dim));
  return dim;
}

/* The origin's own ordinate: its object's end at the origin, the text
   moved clear of the insert's sides (drawing axis k) with a dogleg. */
void origin_ordinate(tag_t margin, int dim_type, tag_t view, UF_DRF_object_t o, const double origin[3], int u, int v,
                     int k, const double insert_min[3], const double insert_max[3], double near_low, double to_low,
                     double near_high, double to_high, bool right_edition) {
  if (!is_line(o.object_tag)) {
    double p1[3], p2[3];
    if (edge_ends(o.object_tag, p1, p2)) {
      if (right_edition) {
        o.object_assoc_modifier = r2(p1[1]) > r2(p2[1]) ? UF_DRF_first_end_point : UF_DRF_last_end_point;
      } else {
        // An edge along the viewing direction has both ends on the origin in this view; the last
        // end is then taken.
        const bool last = r2(p2[u]) == origin[u] && r2(p2[v]) == origin[v];
        o.object_assoc_modifier = last ? UF_DRF_last_end_point : UF_DRF_first_end_point;
      }
    }
  } else {
    o.object_assoc_modifier = UF_DRF_first_end_point;
  }
  // The clearances below are distances on the drawing, so the origin and the insert's corners are
  // mapped there first, whatever the view's scale.
  double pos[2] = {0, 0}, lo[2] = {0, 0}, hi[2] = {0, 0};
  UF_CALL(UF_VIEW_map_model_to_drawing(view, origin, pos));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, insert_min, lo));
  UF_CALL(UF_VIEW_map_model_to_drawing(view, insert_max, hi));
  bool moved = false;
  if (!right_edition) {
    // With lo at 40, hi at 100, limits 5 and 8, and the origin at 42, the gap of 2 is too small
    // and the text goes to 48. The next test then works on the moved position.
    if (pos[k] - lo[k] < near_low) pos[k] = lo[k] + to_low, moved = true;
    if (hi[k] - pos[k] < near_high) pos[k] = hi[k] - to_high, moved = true;
  } else {
    // Here the insert's minimum lies at the larger drawing coordinate, so the differences and
    // shifts change sign: with lo at 150 and pos at 148, a shift of 8 gives 142.
    if (lo[k] - pos[k] < near_low) pos[k] = lo[k] - to_low, moved = true;
    if (pos[k] - hi[k] < near_high) pos[k] = hi[k] + to_high, moved = true;
  }
  double at[3] = {pos[0], pos[1], 0};
  ordinate(margin, dim_type, o, moved ? 60 : 0, moved ? 3 : 0, at);
}

// name appears in the null-view message. tenfold decides the side of the X margin, which ends the
// X ordinates take, whether lines are kept, and whether the depth note is written.
struct top_edition {
  const char *name;
  bool tenfold;
};

/* The objects the X and Y margins stand on: the first edge of the view's
   top (bottom in the tenfold edition) and of its left, else a line made
   along the insert's box there (made once and kept, but in the tenfold
   edition). */
void margin_objects(const top_edition &ed, const view_edge_extremes &edges, ord_lines &lines, int layer,
                    const double insert_min[3], const double insert_max[3], tag_t *xm_obj, tag_t *ym_obj) {
  // The fourth candidate of each side (6, 7 and 14) is not taken to carry a margin, though it may
  // still get an ordinate.
  const int hi_y[3] = {1, 3, 5}, lo_y[3] = {0, 2, 4}, lo_x[3] = {8, 10, 12};
  *xm_obj = first_of(edges, ed.tenfold ? lo_y : hi_y, 3, nullptr);
  if (*xm_obj == NULL_TAG) {
    if (ed.tenfold || lines.margin_1 == NULL_TAG) {
      double a[3];
      const double *p = ed.tenfold ? insert_min : insert_max;
      std::memcpy(a, p, sizeof a);
      // The line runs along X from the box's corner, so it lies on the side from which the
      // margin's offset is counted.
      a[0] -= 1;
      lines.margin_1 = model_line(layer, p, a);
    }
    *xm_obj = lines.margin_1;
  }
  *ym_obj = first_of(edges, lo_x, 3, nullptr);
  if (*ym_obj == NULL_TAG) {
    if (ed.tenfold || lines.margin_2 == NULL_TAG) {
      double a[3];
      std::memcpy(a, insert_min, sizeof a);
      a[1] -= 1;
      lines.margin_2 = model_line(layer, insert_min, a);
    }
    *ym_obj = lines.margin_2;
  }
}

/* The tenfold edition's note of the insert's depth below the view (in the
   WCS with the switch), its text at height 4. */
void depth_note(const char *depth_text, const double insert_min[3], int from_wcs) {
  double depth = insert_min[2];
  // If the mapping fails, the absolute Z stays in use.
  if (from_wcs) {
    const math_csys_record &w = chart_run_state()->wcs;
    double q[3];
    if (MY_map_point_abs_to_csys(w.origin, w.matrix, insert_min, q)) depth = q[2];
  }
  int m[UF_DRF_NUM_INT_PREFS];
  double r[UF_DRF_NUM_REAL_PREFS];
  char a[UF_DRF_SYMBOL_TEXT_BUFSIZE], b[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // Read afresh so that the ordinates' settings stay and just the height changes. The caller's
  // ord_prefs is still alive here and covers this change as well.
  if (UF_CALL(UF_DRF_ask_preferences(m, r, a, b)) == 0) {
    r[44] = 4;
    UF_CALL(UF_DRF_set_preferences(m, r, a, b));
  }
  // The extra 80 bytes hold " z = " (5), a number of at most 63 characters and the terminator, 69
  // in all.
  char number[64], text[FRAME_TEXT_BUFSIZE + 80];
  MY_format_decimals(depth, 2, number);
  std::snprintf(text, sizeof text, "%s z = %s", depth_text, number);
  const double at[2] = {126, 195};
  check_sheet_note(text, at, 0, 0);
}

int top_view_ordinates(const top_edition &ed, tag_t view, int layer, const double sheet_min[3],
                       const double sheet_max[3], const view_edge_extremes &edges, const double insert_min[3],
                       const double insert_max[3], int from_wcs) {
  // Checked before preferences or the sheet are touched.
  if (view == NULL_TAG) {
    char text[96];
    std::snprintf(text, sizeof text, "mr_view_tag is null, err! ( %s )", ed.name);
    uc1601(text, 1);
    return 0;
  }
  char depth_text[FRAME_TEXT_BUFSIZE] = "";
  // Read ahead of any drawing, so a missing text leaves no half-made set of dimensions behind.
  if (ed.tenfold && !read_lang_text("create_ord_dim_01:", depth_text, CHART_LIBRARY_CATALOGUE)) return 0;
  // Must live until the return, as every dimension and the note below depend on it.
  ord_prefs prefs;
  double origin[3];
  sheet_origin(from_wcs, origin);
  ord_lines fresh;
  ord_lines &lines = ed.tenfold ? fresh : s_top;
  UF_DRF_object_t o = origin_object(view, edges, origin, 0, 1, layer, &lines.origin, &lines.origin_2, !ed.tenfold);
  tag_t origin_tag = NULL_TAG;
  UF_CALL(UF_DRF_create_ordorigin(&o, 1, 1, 2, const_cast<char *>(""), &origin_tag));
  double scale = 1;
  UF_CALL(UF_DRAW_ask_view_scale(view, &scale));
  // The X margin above the view (below it in the tenfold edition), the Y
  // margin left of it.
  tag_t xm_obj = NULL_TAG, ym_obj = NULL_TAG;
  margin_objects(ed, edges, lines, layer, insert_min, insert_max, &xm_obj, &ym_obj);
  double zero[3] = {0, 0, 0};
  // The gap between insert and sheet box is in model units, so it is scaled to the drawing and 5
  // is added to clear the box. With maxima 40 and 60 and scale 0.5 the offset is 20 * 0.5 + 5 =
  // 15. Negative values go below or left.
  const double x_offset = ed.tenfold ? -(std::fabs(insert_min[1] - sheet_min[1]) * scale + 5)
                                     : std::fabs(insert_max[1] - sheet_max[1]) * scale + 5;
  const double y_offset = -(std::fabs(insert_min[0] - sheet_min[0]) * scale + 5);
  UF_DRF_object_t xo = drf_object(xm_obj, view, UF_DRF_first_end_point), yo = drf_object(ym_obj, view, UF_DRF_first_end_point);
  tag_t x_margin = NULL_TAG, y_margin = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_horizontal, origin_tag, &xo, zero, zero, x_offset, &x_margin));
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_vertical, origin_tag, &yo, zero, zero, y_offset, &y_margin));
  // Y ordinates.
  const int low_y[4] = {0, 2, 4, 6}, high_y[4] = {1, 3, 5, 7};
  int which = 0;
  bool low_on_origin = false, done_y = false;
  double used[3] = {0, 0, 0};
  tag_t e = first_of(edges, low_y, 4, &which);
  if (e != NULL_TAG) {
    // The Y margin stands on the left, so candidates a to c give their end with the smaller X, the
    // one nearer to it.
    const int end = end_by(e, which, 0, false, 1, false, used);
    ordinate(y_margin, UF_DRF_ordinate_y, drf_object(e, view, end), 0, 0, nullptr);
    low_on_origin = r2(used[1]) == origin[1];
  }
  e = first_of(edges, high_y, 4, &which);
  if (e != NULL_TAG) {
    const int end = end_by(e, which, 0, false, 1, true, used);
    ordinate(y_margin, UF_DRF_ordinate_y, drf_object(e, view, end), 0, 0, nullptr);
    done_y = r2(used[1]) == origin[1];
  }
  // An extreme that already sits on the origin has its ordinate, and a second would repeat it. For
  // Y from -10 to 30 with the origin at 0 an extra ordinate is made; for 0 to 30 the low one
  // serves.
  if (!done_y && !low_on_origin && r2(insert_min[1]) <= origin[1] && r2(insert_max[1]) >= origin[1])
    origin_ordinate(y_margin, UF_DRF_ordinate_y, view, o, origin, 0, 1, 1, insert_min, insert_max, 5, 8, 8, 3, false);
  // X ordinates.
  const int low_x[4] = {8, 10, 12, 14}, high_x[4] = {9, 11, 13, 15};
  // Again the end nearer the margin: the upper one when the X margin is above, the lower one when
  // it is below.
  const bool larger_y = !ed.tenfold;
  low_on_origin = false;
  bool ends_early = false;
  e = first_of(edges, low_x, 4, &which);
  if (e != NULL_TAG) {
    const int end = end_by(e, which, 1, larger_y, 0, false, used);
    ordinate(x_margin, UF_DRF_ordinate_x, drf_object(e, view, end), 0, 0, nullptr);
    low_on_origin = r2(used[0]) == origin[0];
  }
  e = first_of(edges, high_x, 4, &which);
  if (e != NULL_TAG) {
    const int end = end_by(e, which, 1, larger_y, 0, true, used);
    ordinate(x_margin, UF_DRF_ordinate_x, drf_object(e, view, end), 0, 0, nullptr);
    ends_early = r2(used[0]) == origin[0];
  }
  if (!ends_early && !low_on_origin && r2(insert_min[0]) <= origin[0] && r2(insert_max[0]) >= origin[0])
    origin_ordinate(x_margin, UF_DRF_ordinate_x, view, o, origin, 0, 1, 0, insert_min, insert_max, 4, 3, 4, 8, false);
  // Comes last because it changes the text height in the preferences, which ordinates made after
  // it would pick up.
  if (ed.tenfold) depth_note(depth_text, insert_min, from_wcs);
  return 1;
}

}  // namespace

int MY_create_ord_dim5(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                       view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                       int origin_from_wcs) {
  const top_edition ed = {"MY_create_ord_dim5", false};
  return top_view_ordinates(ed, view, insert_layer, sheet_min, sheet_max, edges, insert_min, insert_max,
                            origin_from_wcs);
}

int MY_create_ord_dim(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                      view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                      int origin_from_wcs) {
  const top_edition ed = {"MY_create_ord_dim", true};
  return top_view_ordinates(ed, view, insert_layer, sheet_min, sheet_max, edges, insert_min, insert_max,
                            origin_from_wcs);
}

// In this view slots 0 to 7 hold the Z extremes and 8 to 15 those of Y. Z runs across the drawing,
// so its ordinates are of the X type and hang on one horizontal margin above.
int MY_create_ord_dim5_right(tag_t view, int insert_layer, const double sheet_min[3], const double sheet_max[3],
                             view_edge_extremes edges, const double insert_min[3], const double insert_max[3],
                             int origin_from_wcs) {
  (void)sheet_min;
  if (view == NULL_TAG) {
    uc1601("mr_view_tag is null, err! ( MY_create_ord_dim5_right )", 1);
    return 0;
  }
  ord_prefs prefs;
  double origin[3];
  sheet_origin(origin_from_wcs, origin);
  UF_DRF_object_t o = origin_object(view, edges, origin, 1, 2, insert_layer, &s_right.origin, &s_right.origin_2, true);
  tag_t origin_tag = NULL_TAG;
  UF_CALL(UF_DRF_create_ordorigin(&o, 1, 1, 2, const_cast<char *>(""), &origin_tag));
  double scale = 1;
  UF_CALL(UF_DRAW_ask_view_scale(view, &scale));
  const int hi_y[3] = {9, 11, 13};
  tag_t m_obj = first_of(edges, hi_y, 3, nullptr);
  if (m_obj == NULL_TAG) {
    if (s_right.margin_1 == NULL_TAG) {
      // Starts at the box's top in Y and runs 1 along Z, which is horizontal in this view.
      const double a[3] = {insert_max[0], insert_max[1], insert_min[2]}, b[3] = {a[0], a[1], a[2] + 1};
      s_right.margin_1 = model_line(insert_layer, a, b);
    }
    m_obj = s_right.margin_1;
  }
  double zero[3] = {0, 0, 0};
  UF_DRF_object_t mo = drf_object(m_obj, view, UF_DRF_first_end_point);
  tag_t margin = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(UF_DRF_margin_horizontal, origin_tag, &mo, zero, zero,
                                  std::fabs(insert_max[1] - sheet_max[1]) * scale + 5, &margin));
  const int low_z[4] = {0, 2, 4, 6}, high_z[4] = {1, 3, 5, 7};
  int which = 0;
  double used[3] = {0, 0, 0};
  bool low_on_origin = false;
  tag_t e = first_of(edges, low_z, 4, &which);
  if (e != NULL_TAG) {
    // Candidates a to c give their end with the larger Y, nearer the margin above; d is decided by
    // Z.
    const int end = end_by(e, which, 1, true, 2, false, used);
    ordinate(margin, UF_DRF_ordinate_x, drf_object(e, view, end), 0, 0, nullptr);
    low_on_origin = r2(used[2]) == origin[2];
  }
  e = first_of(edges, high_z, 4, &which);
  if (e != NULL_TAG) {
    const int end = end_by(e, which, 1, true, 2, true, used);
    ordinate(margin, UF_DRF_ordinate_x, drf_object(e, view, end), 0, 0, nullptr);
    // The high ordinate already marks the origin; leaving here still runs the destructor of prefs.
    if (r2(used[2]) == origin[2]) return 1;
  }
  if (!low_on_origin && r2(insert_min[2]) <= origin[2] && r2(insert_max[2]) >= origin[2])
    origin_ordinate(margin, UF_DRF_ordinate_x, view, o, origin, 1, 2, 0, insert_min, insert_max, 5, 8, 8, 3, true);
  return 1;
}
