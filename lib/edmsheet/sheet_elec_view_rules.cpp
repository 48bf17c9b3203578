/* The layout and dimension tables of an electrode's own views. */
#include "sheet_elec_view_rules.h"

#include <cmath>
#include <cstring>

#include "my_func.h"

namespace {

// In each row the three axes are a permutation of X, Y, Z, so indexing a box's extents by them
// gives width, height and depth without overlap. Extents 30, 20, 50 under code 3 give width 20,
// height 50 and depth 30. The sign of a code changes the views but not the axes.
const elec_dir_views kDirViews[] = {
    // dir  top view   iso view        width height depth
    {1, "BOTTOM", "reve_iso", 0, 1, 2},
    {-1, "TOP", "positive_iso", 0, 1, 2},
    {2, "BACK", "reve_f_r", 0, 2, 1},
    {-2, "FRONT", "reve_f", 0, 2, 1},
    {3, "LEFT", "reve_s_r", 1, 2, 0},
    {-3, "RIGHT", "reve_s", 1, 2, 0},
};

const int X = 0, Y = 1, Z = 2;

/* The top view's two dimensions by direction code. */
struct top_row {
  int dir;
  check_dim_rule horizontal, vertical;
  int across, up;   // model axes across and up the top view
};
// Rows are initialised by position, so the field order of check_dim_rule is part of this table.
// The slot follows from the finder: 8 when the measured axis is the finder's first axis, 0 when it
// is the second. The end axis is the finder's other axis.
const top_row kTopRows[] = {
    //      view h  finder             slot axis end    sign zlow
    {-1, {0, 1, ELEC_FINDER_TOP, 8, X, Y, +1, 1}, {0, 0, ELEC_FINDER_TOP, 0, Y, X, -1, 0}, X, Y},
    {+1, {0, 1, ELEC_FINDER_TOP, 8, X, Y, -1, 1}, {0, 0, ELEC_FINDER_TOP, 0, Y, X, -1, 0}, X, Y},
    {-2, {0, 1, ELEC_FINDER_FRONT, 8, X, Z, +1, 0}, {0, 0, ELEC_FINDER_FRONT, 0, Z, X, -1, 0}, X, Z},
    {+2, {0, 1, ELEC_FINDER_FRONT, 8, X, Z, +1, 0}, {0, 0, ELEC_FINDER_FRONT, 0, Z, X, +1, 0}, X, Z},
    {-3, {0, 1, ELEC_FINDER_RIGHT, 8, Y, Z, +1, 0}, {0, 0, ELEC_FINDER_RIGHT, 0, Z, Y, -1, 0}, Y, Z},
    {+3, {0, 1, ELEC_FINDER_RIGHT, 8, Y, Z, +1, 0}, {0, 0, ELEC_FINDER_RIGHT, 0, Z, Y, +1, 0}, Y, Z},
};

/* The side view's dimension by direction code and placement. */
struct side_row {
  int dir, projection;
  check_dim_rule rule;
  int view_axis;   // across the side view below, or up the side view to the right
};
// Each direction code needs both a below and a right row, because sheet_check_dim_rules reads the
// view axis of both whichever placement is asked for. The measured axis is the depth axis of the
// same code in kDirViews.
const side_row kSideRows[] = {
    //                 view h  finder             slot axis end sign zlow
    {-1, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_FRONT, 0, Z, X, -1, 0}, X},
    {+1, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_FRONT, 0, Z, X, -1, 0}, X},
    {-1, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_RIGHT, 0, Z, Y, +1, 0}, Y},
    {+1, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_RIGHT, 0, Z, Y, -1, 0}, Y},
    {-2, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_TOP, 0, Y, X, -1, 0}, X},
    {+2, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_TOP, 0, Y, X, +1, 0}, X},
    {-2, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_RIGHT, 8, Y, Z, +1, 0}, Z},
    {+2, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_RIGHT, 8, Y, Z, +1, 0}, Z},
    {-3, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_TOP, 8, X, Y, -1, 0}, Y},
    {+3, ELEC_SIDE_BELOW, {1, 0, ELEC_FINDER_TOP, 8, X, Y, +1, 0}, Y},
    {-3, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_FRONT, 8, X, Z, +1, 0}, Z},
    {+3, ELEC_SIDE_RIGHT, {1, 1, ELEC_FINDER_FRONT, 8, X, Z, +1, 0}, Z},
};

}  // namespace

const elec_dir_views *sheet_elec_dir_views_of(int dir) {
  for (const elec_dir_views &row : kDirViews)
    if (row.dir == dir) return &row;
  return nullptr;
}

int sheet_layout_elec_views(double bx, double by, double px, double py, double g, double w, double h, double d,
                      elec_view_layout *out) {
  // Written as negated comparisons so that a NaN is refused too; out is left untouched here.
  if (!(bx > 0) || !(by > 0) || !(w > 0) || !(h > 0) || !(d > 0)) return 0;
  if (by / bx <= h / w) {
    // The smaller ratio wins, so both views fit. Frame 200 by 100, gap 10, view 40 by 30, depth
    // 20: min(190/60, 100/30) = 3.17 and half = 100. The top view then spans px-100 to px+26.7 and
    // the side view px+36.7 to px+100, leaving the gap of 10.
    double s = std::fmin((bx - g) / (w + d), by / h);
    double half = ((w + d) * s + g) / 2;
    out->projection = ELEC_SIDE_RIGHT;
    out->scale = s;
    out->top_centre[0] = px - (half - s * w / 2), out->top_centre[1] = py;
    out->side_centre[0] = px + half - s * d / 2, out->side_centre[1] = py;
  } else {
    double s = std::fmin((by - g) / (h + d), bx / w);
    double half = ((h + d) * s + g) / 2;
    out->projection = ELEC_SIDE_BELOW;
    out->scale = s;
    out->top_centre[0] = px, out->top_centre[1] = py + half - s * h / 2;
    out->side_centre[0] = px, out->side_centre[1] = py - (half - s * d / 2);
  }
  // A gap as large as the frame side it divides brings the scale to 0 or below; out is already
  // filled then, so only the return value tells.
  return out->scale > 0;
}

double sheet_elec_iso_length(double w, double h, double d) {
  // Both comparisons are strict: a depth equal to the width or height still uses width and height.
  return d > w && d > h ? std::sqrt(w * w + d * d) : std::sqrt(w * w + h * h);
}

int sheet_check_dim_rules(int dir, int projection, check_dim_rule rules[3], int view_axes[4]) {
  const top_row *top = nullptr;
  for (const top_row &r : kTopRows)
    if (r.dir == dir) top = &r;
  const side_row *below = nullptr, *right = nullptr, *side = nullptr;
  for (const side_row &r : kSideRows) {
    if (r.dir != dir) continue;
    if (r.projection == ELEC_SIDE_BELOW) below = &r;
    else right = &r;
    if (r.projection == projection) side = &r;
  }
  // An unknown code leaves top null and an unknown projection leaves side null; rules and
  // view_axes are not written in either case.
  if (!top || !side) return 0;
  rules[0] = top->horizontal;
  rules[1] = top->vertical;
  rules[2] = side->rule;
  view_axes[0] = top->across, view_axes[1] = top->up;
  view_axes[2] = below->view_axis, view_axes[3] = right->view_axis;
  return 1;
}

int sheet_check_dim_rules_in_frame(int projection, check_dim_rule rules[3], int view_axes[4]) {
  if (projection != ELEC_SIDE_BELOW && projection != ELEC_SIDE_RIGHT) return 0;
  // These rules and axes equal the +1 rows of the tables above, so a change to one belongs in the
  // other.
  rules[0] = {0, 1, ELEC_FINDER_TOP, 8, X, Y, -1, 1};
  rules[1] = {0, 0, ELEC_FINDER_TOP, 0, Y, X, -1, 0};
  rules[2] = projection == ELEC_SIDE_RIGHT ? check_dim_rule{1, 1, ELEC_FINDER_RIGHT, 0, Z, Y, -1, 0}
                                           : check_dim_rule{1, 0, ELEC_FINDER_FRONT, 0, Z, X, -1, 0};
  view_axes[0] = X, view_axes[1] = Y, view_axes[2] = X, view_axes[3] = Y;
  return 1;
}

int sheet_check_dim_end_modifier(const check_dim_rule *rule, int candidate, int high_side, const double p1[3],
                           const double p2[3]) {
  // With end sign -1, ends at 10 and 2 give -8, so the second end is taken. Equal coordinates also
  // give 2.
  if (candidate < 4) return (p1[rule->end_axis] - p2[rule->end_axis]) * rule->end_sign > 0 ? 1 : 2;
  bool first_on_side = high_side ? p1[rule->axis] > p2[rule->axis] : p1[rule->axis] < p2[rule->axis];
  return first_on_side ? 1 : 2;
}

double sheet_check_dim_text_width(double value) {
  char text[64];
  MY_format_decimals_trim(value, 2, text);
  return 2.5 * static_cast<double>(std::strlen(text));
}

int sheet_check_dim_point(const check_dim_rule *rule, const check_dim_place *p, double out[3]) {
  const double s = p->s, away = p->body ? 5.5 : 11;
  // Text of width 10 on an extent of 4 at scale 2 has only 8 to stand in, so it goes outside.
  const bool fits = s * p->m >= p->w;
  double x = 0, y = 0;
  int shift = 0;
  if (!rule->side_view && rule->horizontal) {
    y = p->ry + s * p->up / 2 + away;
    x = p->body ? p->xc : p->rx;
    // Half the text width plus 3 clears the extension line: rx 100, s m 8, w 10 gives x 88. A body
    // dimension steps past the whole box instead.
    if (!fits) x = p->body ? p->rx - s * p->across / 2 - p->w / 2 - 3 : p->rx - s * p->m / 2 - p->w / 2 - 3;
  } else if (!rule->side_view) {
    x = p->rx - s * p->across / 2 - away;
    y = p->body ? p->yc : p->ry;
    if (!fits && !p->body) {
      y = p->ry - s * p->m / 2 - p->w / 2 - 3;
    } else if (!fits) {
      y = p->ry - s * p->up / 2 - p->w / 2 - 3;
      if (p->projection == ELEC_SIDE_BELOW) {
        // The side view below takes the room under the top view: the text
        // goes right of it, level with the body's upper side when the step
        // dimensions need the space beside it.
        x = p->rx + s * p->across / 2 + 5.5;
        if (p->step) {
          x = p->rx + s * p->across / 2 + 3.5;
          y = p->yb + p->w / 2 + 5;
          shift = 1;
        }
      }
    }
  } else if (!rule->horizontal) {
    x = p->rx - s * p->across / 2 - away;
    // The body is taken as flush with the box's upper end: along 50, m 10, scale 1 puts the point
    // 20 above the centre. Text that does not fit goes below, away from the top view.
    y = p->body ? p->ry + s * p->along / 2 - s * p->m / 2 : p->ry;
    if (!fits) y = p->body ? p->ry - s * p->along / 2 - p->w / 2 - 3 : p->ry - s * p->m / 2 - p->w / 2 - 3;
  } else {
    y = p->ry + s * p->up / 2 + away;
    x = p->body ? p->rx - s * p->along / 2 + s * p->m / 2 : p->rx;
    // Goes right, unlike the top view's horizontal dimension, since the top view stands to the
    // left.
    if (!fits) x = p->body ? p->rx + s * p->along / 2 + p->w / 2 + 3 : p->rx + s * p->m / 2 + p->w / 2 + 3;
  }
  out[0] = x, out[1] = y, out[2] = 0;
  return shift;
}
