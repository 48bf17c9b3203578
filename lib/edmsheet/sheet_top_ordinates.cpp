/* The ordinates of the insert's top view: from the sheet origin, on four
   margins round the view, the zero lines, the EDM site of every electrode
   of the sheet (when positions are measured from the origin), the insert's
   extremes and the extremes of the insert faces marked for dimensions.
   The view is cut by the origin into quadrants; each quadrant is set out in
   two passes, one per axis, on the margins of its own side. Within a pass
   the texts step outwards from the origin, a text that would touch the one
   before is pushed along with a dogleg, and every dimension but the zero
   lines is finished through the dogleg bridge. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "sheet_context.h"
#include "sheet_steps.h"
#include "sheet_ordinate_stack.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

/* Layer of the temporary anchor points of the dimensions. */
static const int kAnchorLayer = 253;

tag_t sheet_box_side_anchor(tag_t view, const double mr_min[3], const double mr_max[3], int sheet_axis,
                            double target) {
  double mid[3];
  for (int a = 0; a < 3; ++a) mid[a] = (mr_min[a] + mr_max[a]) / 2;
  for (int a = 0; a < 3; ++a)
    for (double v : {mr_min[a], mr_max[a]}) {
      double box_at[3] = {mid[0], mid[1], mid[2]}, at[3], d[2];
      box_at[a] = v;
      sheet_box_model_point(box_at, at);
      sheet_map_to_drawing(view, at, d);
      if (std::fabs(d[sheet_axis] - target) > 0.01) continue;
      tag_t point = NULL_TAG;
      if (ask_layer_point(at, kAnchorLayer, &point) && point != NULL_TAG) return point;
      return sheet_construction_point(at, kAnchorLayer);
    }
  return NULL_TAG;
}

namespace {

/* Rows of one pass: the table the pass lays out. */
const int kPassRowMax = 100;
/* Sites of one pass closer than this along its axis are one place. */
const double kSameValue = 0.0005;
/* A face's two extremes closer than this are one; a face extreme this near
   the origin or the insert's extreme is not dimensioned again. */
const double kFaceTol = 0.01;

struct top_ord_settings {
  bool read = false;
  int y_zero, y_edm, y_min, y_max, x_zero, x_edm, x_min, x_max;
  int positions, many_xy, single_xy, same_quad_one, decimals, same_disp_edm, tail_zero;
};

top_ord_settings s_settings;

bool read_settings(top_ord_settings &s) {
  if (s.read && sheet_family_keys("top_ordinates").loaded) return true;
  const sheet_int_key keys[] = {
      // key                                    value
      {"mr_top_view_ori_dim_y_0:", &s.y_zero},
      {"mr_top_view_ori_dim_y_edm:", &s.y_edm},
      {"mr_top_view_ori_dim_y_min:", &s.y_min},
      {"mr_top_view_ori_dim_y_max:", &s.y_max},
      {"mr_top_view_ori_dim_x_0:", &s.x_zero},
      {"mr_top_view_ori_dim_x_edm:", &s.x_edm},
      {"mr_top_view_ori_dim_x_min:", &s.x_min},
      {"mr_top_view_ori_dim_x_max:", &s.x_max},
      {"elec_ori_csys_edm_xyz:", &s.positions},
      {"many_elec_dis_edm_xy:", &s.many_xy},
      {"single_elec_dis_edm_xy:", &s.single_xy},
      {"elec_ori_csys_edm_same_quad_is_one:", &s.same_quad_one},
      {"edm_number_decimals:", &s.decimals},
      {"require_edm_ord_same_disp_edm:", &s.same_disp_edm},
      {"require_dim_mr_out_remove_tail_zero:", &s.tail_zero},
  };
  if (!sheet_read_int_keys(keys, sizeof keys / sizeof keys[0])) return false;
  s.read = sheet_family_keys("top_ordinates").loaded = true;
  return true;
}

enum margin_id { kLower, kUpper, kLeft, kRight };
enum row_kind { kSite = 0, kInsertLow = 1, kInsertHigh = 2, kFaceLow = 3, kFaceHigh = 4 };
enum keep_rule { kSmallestX, kLargestX, kSmallestY, kLargestY };

/* One pass: the own quadrant's sites without the axis's move flag and the
   neighbour's with it, on one margin, in one order. */
struct pass_rule {
  int own, neighbour;
  bool y_axis;
  margin_id margin;
  bool ascending;
  keep_rule keep;
  int extreme_side;   // +1: above (right of) the origin, -1: below (left of) it
};

const pass_rule kPasses[8] = {
    // own neighbour y_axis margin  ascending keep        side
    {1, 2, true, kRight, true, kSmallestX, +1},
    {1, 4, false, kUpper, true, kSmallestY, +1},
    {2, 1, true, kLeft, true, kLargestX, +1},
    {2, 3, false, kUpper, false, kSmallestY, -1},
    {3, 4, true, kLeft, false, kLargestX, -1},
    {3, 2, false, kLower, false, kLargestY, -1},
    {4, 3, true, kRight, false, kSmallestX, -1},
    {4, 1, false, kLower, true, kLargestY, +1},
};

struct ord_row {
  quadrant_entry *site;
  const mr_dim_face *face;
  size_t face_index;
  double value;
  int kind;
};

/* The four quadrant lists, freed on every way out. */
struct quadrants {
  quadrant_entry *q[4][SHEET_BATCH_MAX + 1];
  quadrants() { std::memset(q, 0, sizeof q); }
  ~quadrants() { sheet_free_quadrant_lists(q[0], q[1], q[2], q[3]); }
  int count(int n) const {
    int c = 0;
    while (c < SHEET_BATCH_MAX && q[n - 1][c]) ++c;
    return c;
  }
};

double site_value(const quadrant_entry *e, bool y_axis) { return e->map_edm_point[y_axis ? 1 : 0]; }

bool comes_first(double a, double b, bool ascending) { return ascending ? a < b : a > b; }

/* Of two sites at one value, whether b is the one the pass keeps. */
bool keeps_second(const quadrant_entry *a, const quadrant_entry *b, keep_rule keep) {
  switch (keep) {
    case kSmallestX: return b->map_edm_point[0] < a->map_edm_point[0];
    case kLargestX: return b->map_edm_point[0] > a->map_edm_point[0];
    case kSmallestY: return b->map_edm_point[1] < a->map_edm_point[1];
    default: return b->map_edm_point[1] > a->map_edm_point[1];
  }
}

/* The pass's sites, sorted, one per value when asked. */
std::vector<quadrant_entry *> pass_sites(const quadrants &qs, const pass_rule &p, bool one_per_value) {
  std::vector<quadrant_entry *> sites;
  auto moved = [&p](const quadrant_entry *e) { return p.y_axis ? e->y_dim_across != 0 : e->x_dim_across != 0; };
  for (int i = 0; i < SHEET_BATCH_MAX && qs.q[p.own - 1][i]; ++i)
    if (!moved(qs.q[p.own - 1][i])) sites.push_back(qs.q[p.own - 1][i]);
  for (int i = 0; i < SHEET_BATCH_MAX && qs.q[p.neighbour - 1][i]; ++i)
    if (moved(qs.q[p.neighbour - 1][i]) && sites.size() < SHEET_BATCH_MAX) sites.push_back(qs.q[p.neighbour - 1][i]);
  for (size_t i = 0; i < sites.size(); ++i)
    for (size_t j = i + 1; j < sites.size(); ++j)
      if (comes_first(site_value(sites[j], p.y_axis), site_value(sites[i], p.y_axis), p.ascending))
        std::swap(sites[i], sites[j]);
  if (!one_per_value) return sites;
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i + 1 < sites.size(); ++i) {
      size_t end = i + 1;
      while (end < sites.size() &&
             sheet_is_value_near(site_value(sites[end], p.y_axis), site_value(sites[i], p.y_axis), kSameValue))
        ++end;
      if (end - i < 2) continue;
      size_t kept = i;
      for (size_t k = i + 1; k < end; ++k)
        if (keeps_second(sites[kept], sites[k], p.keep)) kept = k;
      quadrant_entry *keep = sites[kept];
      sites.erase(sites.begin() + static_cast<long>(i), sites.begin() + static_cast<long>(end));
      sites.insert(sites.begin() + static_cast<long>(i), keep);
      changed = true;
    }
  }
  return sites;
}

/* What one call knows of the view, shared by its passes. */
struct top_view_frame {
  tag_t view;
  double origin[2];
  double view_lo[2], view_hi[2];
  double mr_lo[2], mr_hi[2];
  double mr_min[3], mr_max[3];   // the insert box in the model
  std::vector<std::array<double, 4>> face_boxes;   // lower x, lower y, upper x, upper y
  tag_t margins[4];
  double h, g;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  std::string appended;
};

/* The end of an edge an extreme's ordinate takes: of the first three
   candidates (edges along the side) the end towards the margin, of the
   fourth (an edge touching the side) the end at the extreme. */
int extreme_edge_end(const top_view_frame &f, tag_t edge, int candidate, const pass_rule &p, bool upper) {
  double a[2], b[2];
  if (!sheet_edge_ends_on_drawing(f.view, edge, a, b)) return UF_DRF_first_end_point;
  bool first;
  if (candidate < 3) {
    switch (p.margin) {
      case kRight: first = a[0] >= b[0]; break;
      case kLeft: first = a[0] <= b[0]; break;
      case kUpper: first = a[1] >= b[1]; break;
      default: first = a[1] <= b[1]; break;
    }
  } else {
    int k = p.y_axis ? 1 : 0;
    first = upper ? a[k] >= b[k] : a[k] <= b[k];
  }
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

/* The first edge of the four candidates of an extreme (slots lower/upper of
   the axis); its candidate number in *candidate. */
tag_t extreme_edge(const mr_box_edges *edges, bool y_axis, bool upper, int *candidate) {
  if (!edges) return NULL_TAG;
  int base = (y_axis ? 0 : 8) + (upper ? 1 : 0);
  for (int c = 0; c < 4; ++c)
    if (edges->edge[base + 2 * c] != NULL_TAG) {
      *candidate = c;
      return edges->edge[base + 2 * c];
    }
  return NULL_TAG;
}

/* The anchor of an extreme whose edges the view does not show (inserts
   blanked for the quick box). */
tag_t extreme_anchor(const top_view_frame &f, const pass_rule &p, bool upper) {
  const int k = p.y_axis ? 1 : 0;
  return sheet_box_side_anchor(f.view, f.mr_min, f.mr_max, k, upper ? f.mr_hi[k] : f.mr_lo[k]);
}

/* The ordinate of an extreme on its first candidate edge that the view
   shows (an edge on the far side cannot carry one), else on the anchor
   point; null when neither can. */
tag_t extreme_ordinate(const top_view_frame &f, tag_t margin, int dim_type, const mr_box_edges *table,
                       const pass_rule &p, bool upper, bool insert_side, tag_t anchor, double dogleg_angle,
                       double dogleg_dist, const double text_at[3]) {
  const int base = (p.y_axis ? 0 : 8) + (upper ? 1 : 0);
  char user[] = "a", line[SHEET_APPENDED_TEXT_BUFSIZE];
  MY_copy_text(line, sizeof line, f.appended.c_str());
  char *lines[1] = {line};
  UF_DRF_text_t text{user, 1, lines};
  for (int c = 0; c < 4 && table; ++c) {
    tag_t edge = table->edge[base + 2 * c];
    if (edge == NULL_TAG) continue;
    UF_DRF_object_t o = sheet_drf_object(edge, f.view, extreme_edge_end(f, edge, c, p, upper));
    double at[3] = {text_at[0], text_at[1], text_at[2]};
    const tag_t dim = sheet_edge_ordinate(margin, dim_type, &o, dogleg_angle, dogleg_dist, &text, at);
    if (dim != NULL_TAG) return dim;
  }
  if (anchor == NULL_TAG && insert_side) anchor = extreme_anchor(f, p, upper);
  if (anchor == NULL_TAG) return NULL_TAG;
  return sheet_ordinate(margin, dim_type, sheet_drf_object(anchor, f.view, UF_DRF_first_end_point), dogleg_angle,
                        dogleg_dist, text_at, f.appended.c_str());
}

/* ---- Passes of the top view's ordinates: the sides, the sheet frame and
   its margins, the zero lines, then per pass its rows ordered and placed. */

/* Where the zero lines and the insert and face extremes go. */
struct top_ord_sides {
  bool y_zero_left, y_zero_right, x_zero_top, x_zero_bottom, y_side_right, x_side_top;
};

}  // namespace

void sheet_top_side_choice_of_quadrants(const bool occupied[4], char flag[2]) {
  const int set = (occupied[0] ? 1 : 0) | (occupied[1] ? 2 : 0) | (occupied[2] ? 4 : 0) | (occupied[3] ? 8 : 0);
  switch (set) {
    case 1: case 1 | 8: flag[0] = 1, flag[1] = 1; break;   // Q1, Q1 and Q4
    case 2: case 2 | 4: flag[0] = 0, flag[1] = 1; break;   // Q2, Q2 and Q3
    case 4: case 4 | 8: flag[0] = 0, flag[1] = 0; break;   // Q3, Q3 and Q4
    case 8: flag[0] = 1, flag[1] = 0; break;               // Q4
    default: flag[0] = 0, flag[1] = 1; break;
  }
}

namespace {

top_ord_sides choose_top_sides(const quadrants &qs, const top_ord_settings &s, const char flag[2]) {
  top_ord_sides d;
  const bool in[4] = {qs.count(1) > 0, qs.count(2) > 0, qs.count(3) > 0, qs.count(4) > 0};
  if (!s.positions) {
    d.y_zero_left = flag[0] != 0, d.y_zero_right = !d.y_zero_left;
    d.x_zero_bottom = flag[1] != 0, d.x_zero_top = !d.x_zero_bottom;
    d.y_side_right = d.y_zero_right, d.x_side_top = d.x_zero_top;
  } else {
    d.y_zero_left = d.y_zero_right = d.x_zero_top = d.x_zero_bottom = true;
    d.y_side_right = (in[1] || in[2]) && !in[0] && !in[3];
    d.x_side_top = (in[2] || in[3]) && !in[0] && !in[1];
  }
  return d;
}

/* The origin, view, insert and marked faces on the sheet; face_list gets
   the faces in the order of f.face_boxes. */
void map_top_frame(top_view_frame &f, const double view_min[3], const double view_max[3], const double mr_min[3],
                   const double mr_max[3], mr_dim_face *faces, std::vector<const mr_dim_face *> &face_list) {
  const tag_t top_view = f.view;
  sheet_point_on_drawing(top_view, sheet_ctx()->origin_point, f.origin);
  double a[2], b[2];
  sheet_map_box_point_to_drawing(top_view, view_min, a);
  sheet_map_box_point_to_drawing(top_view, view_max, b);
  for (int k = 0; k < 2; ++k) f.view_lo[k] = std::fmin(a[k], b[k]), f.view_hi[k] = std::fmax(a[k], b[k]);
  std::memcpy(f.mr_min, mr_min, sizeof f.mr_min);
  std::memcpy(f.mr_max, mr_max, sizeof f.mr_max);
  sheet_map_box_point_to_drawing(top_view, mr_min, a);
  sheet_map_box_point_to_drawing(top_view, mr_max, b);
  for (int k = 0; k < 2; ++k) f.mr_lo[k] = std::fmin(a[k], b[k]), f.mr_hi[k] = std::fmax(a[k], b[k]);
  for (const mr_dim_face *face = faces; face; face = face->next) {
    sheet_map_to_drawing(top_view, face->box_min, a);
    sheet_map_to_drawing(top_view, face->box_max, b);
    f.face_boxes.push_back(
        {std::fmin(a[0], b[0]), std::fmin(a[1], b[1]), std::fmax(a[0], b[0]), std::fmax(a[1], b[1])});
    face_list.push_back(face);
  }
}

/* The ordinate origin at the sheet origin and its four margins, beyond the
   view by 6 on each side. */
void make_top_margins(top_view_frame &f, tag_t vertical, tag_t horizontal) {
  const tag_t top_view = f.view;
  UF_DRF_object_t at_origin = sheet_drf_object(sheet_ctx()->origin_point, top_view, UF_DRF_first_end_point);
  tag_t origin = NULL_TAG;
  char no_name[] = "";
  UF_CALL(UF_DRF_create_ordorigin(&at_origin, 1, 1, 2, no_name, &origin));
  double zero[3] = {0, 0, 0};
  UF_DRF_object_t on_horizontal = sheet_drf_object(horizontal, top_view, UF_DRF_first_end_point);
  UF_DRF_object_t on_vertical = sheet_drf_object(vertical, top_view, UF_DRF_first_end_point);
  struct margin_spec {
    int type;
    UF_DRF_object_t *line;
    double offset;
  } margins[4] = {
      {UF_DRF_margin_horizontal, horizontal ? &on_horizontal : nullptr, -(std::fabs(f.origin[1] - f.view_lo[1]) + 6)},
      {UF_DRF_margin_horizontal, horizontal ? &on_horizontal : nullptr, std::fabs(f.origin[1] - f.view_hi[1]) + 6},
      {UF_DRF_margin_vertical, vertical ? &on_vertical : nullptr, -(std::fabs(f.origin[0] - f.view_lo[0]) + 6)},
      {UF_DRF_margin_vertical, vertical ? &on_vertical : nullptr, std::fabs(f.origin[0] - f.view_hi[0]) + 6},
  };
  for (int m = 0; m < 4; ++m) {
    f.margins[m] = NULL_TAG;
    UF_CALL(UF_DRF_create_ordmargin(margins[m].type, origin, margins[m].line, zero, zero, margins[m].offset,
                                    &f.margins[m]));
  }
}

/* The zero lines' ordinates on the margins the sides name. */
void place_top_zero_lines(const top_view_frame &f, const top_ord_settings &s, const top_ord_sides &d, tag_t vertical,
                          tag_t horizontal) {
  const tag_t top_view = f.view;
  double zero[3] = {0, 0, 0};
  const int ori_colour = sheet_ctx()->colours.ori;
  if (s.y_zero && horizontal != NULL_TAG) {
    UF_DRF_object_t o = sheet_drf_object(horizontal, top_view, UF_DRF_last_end_point);
    if (d.y_zero_right)
      sheet_colour_if_wanted(sheet_ordinate(f.margins[kRight], UF_DRF_ordinate_y, o, 0, 0, zero, f.appended.c_str()),
                             ori_colour);
    if (d.y_zero_left)
      sheet_colour_if_wanted(sheet_ordinate(f.margins[kLeft], UF_DRF_ordinate_y, o, 0, 0, zero, f.appended.c_str()),
                             ori_colour);
  }
  if (s.x_zero && vertical != NULL_TAG) {
    UF_DRF_object_t o = sheet_drf_object(vertical, top_view, UF_DRF_last_end_point);
    if (d.x_zero_top)
      sheet_colour_if_wanted(sheet_ordinate(f.margins[kUpper], UF_DRF_ordinate_x, o, 0, 0, zero, f.appended.c_str()),
                             ori_colour);
    if (d.x_zero_bottom)
      sheet_colour_if_wanted(sheet_ordinate(f.margins[kLower], UF_DRF_ordinate_x, o, 0, 0, zero, f.appended.c_str()),
                             ori_colour);
  }
}

/* The rows of one pass in its order: the sites, and on the side the
   extremes go the insert's and the marked faces' extremes (at most
   kPassRowMax). */
std::vector<ord_row> order_pass_rows(const pass_rule &p, const quadrants &qs, const top_ord_settings &s,
                                     const top_view_frame &f, const top_ord_sides &d,
                                     const std::vector<const mr_dim_face *> &face_list) {
  const int k = p.y_axis ? 1 : 0;
  const double o = f.origin[k];
  const bool side_on = p.y_axis ? (p.margin == kRight ? d.y_side_right : !d.y_side_right)
                                : (p.margin == kUpper ? d.x_side_top : !d.x_side_top);
  auto on_side = [&p, o](double v) { return p.extreme_side > 0 ? v > o : v < o; };

  std::vector<quadrant_entry *> sites = pass_sites(qs, p, s.same_quad_one != 0);
  bool site_on_low = false, site_on_high = false;
  for (quadrant_entry *e : sites) {
    double v = MY_round_to_decimals(site_value(e, p.y_axis), 2);
    site_on_low = site_on_low || v == MY_round_to_decimals(f.mr_lo[k], 2);
    site_on_high = site_on_high || v == MY_round_to_decimals(f.mr_hi[k], 2);
  }
  std::vector<ord_row> rows;
  for (quadrant_entry *e : sites)
    if (rows.size() < kPassRowMax) rows.push_back({e, nullptr, 0, site_value(e, p.y_axis), kSite});
  if (side_on) {
    const int low_key = p.y_axis ? s.y_min : s.x_min, high_key = p.y_axis ? s.y_max : s.x_max;
    if (rows.size() < kPassRowMax && low_key && on_side(f.mr_lo[k]) && !site_on_low)
      rows.push_back({nullptr, nullptr, 0, f.mr_lo[k], kInsertLow});
    if (rows.size() < kPassRowMax && high_key && on_side(f.mr_hi[k]) && !site_on_high)
      rows.push_back({nullptr, nullptr, 0, f.mr_hi[k], kInsertHigh});
    for (size_t i = 0; i < face_list.size() && rows.size() < kPassRowMax; ++i) {
      double low = f.face_boxes[i][k], high = f.face_boxes[i][k + 2];
      bool take_low = on_side(low), take_high = on_side(high) && !MY_equal_in_tol(high, low, kFaceTol);
      if (take_low && take_high && rows.size() == kPassRowMax - 1) take_low = false;
      if (take_low) rows.push_back({nullptr, face_list[i], i, low, kFaceLow});
      if (take_high && rows.size() < kPassRowMax) rows.push_back({nullptr, face_list[i], i, high, kFaceHigh});
    }
  }
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (comes_first(rows[j].value, rows[i].value, p.ascending)) std::swap(rows[i], rows[j]);
  return rows;
}

/* Whether a marked face of the given normal is measured up the top view
   (1), across it (0) or not at all (-1, along the view's axis): the
   edition's class for the sheet's first electrode of direction dir, else by
   the normal's angle in the sheet frame. */
int face_side(const double normal[3], int dir, const math_csys_record *csys) {
  const sheet_edition *edition = sheet_ctx()->edition;
  if (edition && edition->face_side_class) return edition->face_side_class(dir, normal);
  return is_dir_near_y_axis(normal, csys) != 0 ? 1 : 0;
}

/* The face-centre point that anchors an extreme no outline edge can: the
   edition's for the first electrode's direction, else X-min, X-max across
   the view and Y-min, Y-max up it. */
int extreme_fallback_point(int dir, bool y_axis, bool upper) {
  const sheet_edition *edition = sheet_ctx()->edition;
  if (edition && edition->extreme_fallback_point) return edition->extreme_fallback_point(dir, y_axis ? 1 : 0, upper);
  return (y_axis ? 2 : 0) + (upper ? 1 : 0);
}

/* The dimension text size of the top-view ordinates: the edition's, else
   3.175. */
double top_ordinate_text_size(void) {
  const sheet_edition *edition = sheet_ctx()->edition;
  return edition && edition->top_ordinate_text_size > 0 ? edition->top_ordinate_text_size : 3.175;
}

/* Places one pass's rows on its margin, each text stepping out from the one
   before and pushed onto a dogleg when its own place would touch it; false
   when an EDM point cannot be found. */
bool place_pass_rows(const pass_rule &p, const std::vector<ord_row> &rows, const top_ord_settings &s,
                     top_view_frame &f, const mr_box_edges *edges, const mr_compute_rate_points *face_points,
                     const math_csys_record *csys, int dir) {
  const sheet_context *ctx = sheet_ctx();
  const tag_t top_view = f.view;
  const int k = p.y_axis ? 1 : 0;
  const double o = f.origin[k];
  const tag_t margin = f.margins[p.margin];
  const int dim_type = p.y_axis ? UF_DRF_ordinate_y : UF_DRF_ordinate_x;
  sheet_text_stack stack = sheet_text_stack_start(o, p.y_axis, p.ascending, f.h, f.g);
  const double ro = MY_round_to_decimals(o, 2);
  for (const ord_row &row : rows) {
    UF_DRF_object_t object = sheet_drf_object(NULL_TAG, top_view, UF_DRF_first_end_point);
    const mr_box_edges *table = nullptr;   // extremes: the edges that may carry the ordinate
    tag_t anchor = NULL_TAG;               // and the anchor point when none can
    bool extreme_upper = false;
    bool bordered = false;
    int colour = 0;
    if (row.kind == kSite) {
      const int zero_key = p.y_axis ? s.y_zero : s.x_zero;
      if (!s.same_disp_edm && zero_key && MY_round_to_decimals(row.value, 2) == ro) continue;
      if (!s.positions) continue;
      const elec_edm_record *e = row.site->elec;
      tag_t point = NULL_TAG;
      if (!find_edm_point(&point, e, e->layer_info[0])) return false;
      char on_x = 0, on_y = 0;
      sheet_ask_elec_site_draw_points(e, top_view, &on_x, &on_y);
      bool single = ctx->note_single_side && e->have_att_side_pt && (p.y_axis ? on_y : on_x);
      bordered = ctx->edm_number_border != 0;
      f.mpi[UF_DRF_MPI_VALUE_FRAME] = bordered ? 8 : 1, f.mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0,
      f.mpi[UF_DRF_MPI_APPENDED_TEXT] = single ? 2 : 1;
      object = sheet_drf_object(point, top_view, UF_DRF_first_end_point);
      colour = ctx->colours.edm;
    } else {
      const bool upper = row.kind == kInsertHigh || row.kind == kFaceHigh;
      if (row.kind == kInsertLow || row.kind == kInsertHigh) {
        if (MY_round_to_decimals(row.value, 2) == ro) continue;
        table = edges;
        const int point = extreme_fallback_point(dir, p.y_axis, upper);
        anchor = face_points && point >= 0 && point < 6 ? face_points->point[point] : NULL_TAG;
      } else {
        if (MY_equal_in_tol(row.value, o, kFaceTol) || MY_equal_in_tol(row.value, f.mr_lo[k], kFaceTol) ||
            MY_equal_in_tol(row.value, f.mr_hi[k], kFaceTol))
          continue;
        const int side_class = face_side(row.face->normal, dir, csys);
        if (side_class < 0 || (side_class == 1) != p.y_axis) continue;
        table = &row.face->edges;
      }
      int candidate = 0;
      const bool insert_side = row.kind == kInsertLow || row.kind == kInsertHigh;
      if (extreme_edge(table, p.y_axis, upper, &candidate) == NULL_TAG && anchor == NULL_TAG && !insert_side)
        continue;
      extreme_upper = upper;
      f.mpi[UF_DRF_MPI_VALUE_FRAME] = 1, f.mpi[UF_DRF_MPI_APPENDED_TEXT] = 1,
      f.mpi[UF_DRF_MPI_TRAILING_ZEROS] = s.tail_zero == 1;
      colour = ctx->colours.mr_side;
    }
    sheet_set_prefs(f.mpi, f.mpr);

    // The text steps out from the one before, pushed with a dogleg when
    // its own place would touch it.
    // (A dimension the host did not make still moves the stack on.)
    bool pushed = false;
    const double at_pos = sheet_text_stack_place(&stack, row.value, p.y_axis, p.ascending, bordered, f.h, f.g, &pushed);
    double text_at[3] = {0, 0, 0};
    if (p.y_axis)
      text_at[0] = p.margin == kRight && p.extreme_side > 0 ? f.view_hi[0] + 20 : f.view_hi[0] - 20,
      text_at[1] = at_pos;
    else
      text_at[0] = at_pos;
    const double dogleg_angle = pushed ? 60 : 0, dogleg_dist = pushed ? 3.0 : 0;
    tag_t dim = row.kind == kSite ? sheet_ordinate(margin, dim_type, object, dogleg_angle, dogleg_dist, text_at,
                                                   f.appended.c_str())
                                  : extreme_ordinate(f, margin, dim_type, table, p, extreme_upper,
                                                     row.kind == kInsertLow || row.kind == kInsertHigh, anchor,
                                                     dogleg_angle, dogleg_dist, text_at);
    if (dim == NULL_TAG) continue;
    sheet_colour_if_wanted(dim, colour);
    sheet_ordinate_dogleg(dim, 2.5);
  }
  return true;
}

}  // namespace

int sheet_create_mr_top_ord(tag_t top_view, const double view_min[3], const double view_max[3], const mr_box_edges *edges,
                      const mr_compute_rate_points *face_points, const double mr_min[3], const double mr_max[3],
                      edm_dim_side *side, int elec_count, elec_edm_record *const *batch,
                      mr_dim_face *faces, const math_csys_record *csys) {
  if (top_view == NULL_TAG) {
    uc1601("mr view mr_view_tag is null, create_mr_top_ord", 1);
    return 0;
  }
  sheet_context *ctx = sheet_ctx();
  top_view_frame f;
  f.view = top_view;
  UF_DRF_lettering_preferences_t lettering{};
  double line_space = 0;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0) line_space = lettering.general_text.line_space_factor;
  f.appended = ctx->single_side_text[0] ? ctx->single_side_text : "单边";
  top_ord_settings &s = s_settings;
  if (!read_settings(s)) return 0;

  char flag[2] = {side ? side->flag[0] : char(0), side ? side->flag[1] : char(0)};
  if (elec_count >= 2) flag[0] = 0, flag[1] = 1;

  quadrants qs;
  if (!sheet_elec_site_view_distinguish_quadran(batch, top_view, ctx->origin_point, qs.q[0], qs.q[1], qs.q[2],
                                          qs.q[3]))
    return 0;
  const top_ord_sides sides = choose_top_sides(qs, s, flag);
  // The pair goes back to the driver for the sheets after this one.
  if (side) {
    side->flag[0] = flag[0], side->flag[1] = flag[1];
    if (s.positions) {
      const bool occupied[4] = {qs.count(1) > 0, qs.count(2) > 0, qs.count(3) > 0, qs.count(4) > 0};
      sheet_top_side_choice_of_quadrants(occupied, side->flag);
    }
  }

  sheet_prefs_guard saved;
  if (saved.have_prefs) {
    sheet_ordinate_prefs(saved, s.decimals, top_ordinate_text_size(), f.mpi, f.mpr);
    f.mpi[UF_DRF_MPI_VALUE_FRAME] = 1, f.mpi[UF_DRF_MPI_TRAILING_ZEROS] = s.tail_zero == 1;
    sheet_set_prefs(f.mpi, f.mpr);
  } else {
    std::memset(f.mpi, 0, sizeof f.mpi), std::memset(f.mpr, 0, sizeof f.mpr);
    f.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = top_ordinate_text_size();
  }

  std::vector<const mr_dim_face *> face_list;
  map_top_frame(f, view_min, view_max, mr_min, mr_max, faces, face_list);
  tag_t vertical = NULL_TAG, horizontal = NULL_TAG;
  sheet_view_center_lines(top_view, &vertical, &horizontal);
  make_top_margins(f, vertical, horizontal);
  place_top_zero_lines(f, s, sides, vertical, horizontal);

  f.h = f.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] > 0 ? f.mpr[UF_DRF_MPR_DIM_TEXT_SIZE] : top_ordinate_text_size();
  f.g = f.h * line_space;
  for (const pass_rule &p : kPasses) {
    std::vector<ord_row> rows = order_pass_rows(p, qs, s, f, sides, face_list);
    if (!place_pass_rows(p, rows, s, f, edges, face_points, csys, batch && batch[0] ? batch[0]->elec_dir : 0))
      return 0;
  }
  return 1;
}
