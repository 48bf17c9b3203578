/* The check ordinates of an electrode's own views, measured from its EDM
   point: on its top view the heights and the sides of its body and of its
   whole box (base included), on the front view below it the box's top and
   bottom, on the side view beside it the box's left and right. Each
   ordinate hangs on a straight edge of the electrode at the measured side,
   or on a construction point there when the side has none; texts that
   would crowd the EDM point step away with a dogleg. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_drf.h"
#include "uf_ui.h"

namespace {

/* Layer of the construction lines that carry a margin with no edge. */
const int kConstructionLayer = 253;
/* A margin stands this far beside the measured box. */
const double kMarginOffset = 6.0;
/* The dogleg's end offset the bridge sets on every measured ordinate. */
const double kEndOffset = 2.5;

/* "elec_check_decimals:", read once per context. */
struct CheckDecimals {
  bool read = false;
  int value = 2;
};
CheckDecimals s_check_decimals;

int check_decimals(void) {
  CheckDecimals &d = sheet_context_record(s_check_decimals, "check_ordinates.decimals");
  if (!d.read) {
    // a value outside 0..4, or none, gives 2 places (said when it is there)
    d.value = 2;
    MY_read_config_int_in("elec_check_decimals:", &d.value, sheet_settings_file(), 0, 4, 2);
    d.read = true;
  }
  return d.value;
}

bool valid_dir(int dir) { return dir != 0 && std::abs(dir) <= 3; }

/* Index 0..5 of a direction code in the tables below: 1, -1, 2, -2, 3, -3. */
int dir_row(int dir) { return (std::abs(dir) - 1) * 2 + (dir < 0 ? 1 : 0); }

typedef int (*edge_finder)(const tag_t *, int, const double *, const double *, const double *,
                           view_edge_extremes *);

/* The axes the record's boxes and the construction places are given in:
   the absolute axes, or an electrode's own (rows X, Y, Z from the absolute
   origin) when its views look along them. */
struct along {
  const double *axes;
  void model(const double in[3], double out[3]) const {
    static const double origin[3] = {0, 0, 0};
    if (axes) MY_map_point_csys_to_abs(origin, axes, in, out);
    else std::memcpy(out, in, 3 * sizeof(double));
  }
  void drawing(tag_t view, const double in[3], double out[2]) const {
    double p[3];
    model(in, p);
    sheet_map_to_drawing(view, p, out);
  }
};

/* Coordinates of a point of a box by code per axis: 0 min, 1 mid, 2 max. */
void box_point(const double lo[3], const double hi[3], const int code[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = code[k] == 0 ? lo[k] : code[k] == 2 ? hi[k] : (lo[k] + hi[k]) / 2;
}

void sorted_box(const double a[3], const double b[3], double lo[3], double hi[3]) {
  for (int k = 0; k < 3; ++k) lo[k] = std::fmin(a[k], b[k]), hi[k] = std::fmax(a[k], b[k]);
}

/* A sheet rectangle of a model box seen through the view. */
struct sheet_rect {
  double left, right, bottom, top;
};

sheet_rect rect_of(const along &f, tag_t view, const double a[3], const double b[3]) {
  double p[2], q[2];
  f.drawing(view, a, p);
  f.drawing(view, b, q);
  return {std::fmin(p[0], q[0]), std::fmax(p[0], q[0]), std::fmin(p[1], q[1]), std::fmax(p[1], q[1])};
}

/* The first edge of four candidate slots; its candidate number (0..3). */
tag_t first_candidate(const mr_box_edges &table, const int slots[4], int *candidate) {
  for (int c = 0; c < 4; ++c)
    if (table.edge[slots[c]] != NULL_TAG) {
      *candidate = c;
      return table.edge[slots[c]];
    }
  return NULL_TAG;
}

const int kEven[4] = {0, 2, 4, 6}, kOdd[4] = {1, 3, 5, 7}, kEvenX[4] = {8, 10, 12, 14}, kOddX[4] = {9, 11, 13, 15};

/* The candidates of the opposite extreme of the same axis. */
const int *partner(const int *slots) {
  return slots == kEven ? kOdd : slots == kOdd ? kEven : slots == kEvenX ? kOddX : kEvenX;
}

/* Whether an end of the edge lies on the sheet side at coordinate at of
   sheet axis k. */
bool edge_on_side(tag_t view, tag_t edge, int k, double at) {
  double a[2], b[2];
  if (!sheet_edge_ends_on_drawing(view, edge, a, b)) return false;
  const double r = MY_round_to_decimals(at, 2);
  return std::fabs(a[k] - r) < 0.015 || std::fabs(b[k] - r) < 0.015;
}

/* The candidate slots of a side: the table's slots for the direction when
   their edge lies on that side of the view, else the first other side set
   whose edge does (a view turned another way round); null when no edge of
   the table lies on the side (the fallback point is measured then). */
const int *side_slots(tag_t view, const mr_box_edges &table, const int *slots, int k, double at) {
  int candidate = 0;
  for (const int *set : {slots, partner(slots), kEven, kOdd, kEvenX, kOddX}) {
    tag_t edge = first_candidate(table, set, &candidate);
    if (edge != NULL_TAG && edge_on_side(view, edge, k, at)) return set;
  }
  return nullptr;
}

/* Of two margin slots, the one whose edge lies on the side (else null). */
tag_t margin_edge(tag_t view, const mr_box_edges &table, int slot, int k, double at) {
  for (int s : {slot, slot ^ 1})
    if (table.edge[s] != NULL_TAG && edge_on_side(view, table.edge[s], k, at)) return table.edge[s];
  return NULL_TAG;
}

/* The place of a fallback point (box codes per axis) moved to the measured
   side of the view when the view shows the box turned the other way. */
void fallback_on_side(const along &f, tag_t view, const double lo[3], const double hi[3], const int code[3], int k,
                      double at, double out[3]) {
  box_point(lo, hi, code, out);
  double p[2];
  f.drawing(view, out, p);
  if (std::fabs(p[k] - at) < 0.01) return;
  for (int axis = 0; axis < 3; ++axis) {
    if (code[axis] == 1) continue;
    int flipped[3] = {code[0], code[1], code[2]};
    flipped[axis] = 2 - code[axis];
    double q[3];
    box_point(lo, hi, flipped, q);
    f.drawing(view, q, p);
    if (std::fabs(p[k] - at) < 0.01) {
      std::memcpy(out, q, sizeof q);
      return;
    }
  }
}

/* The end of an edge: vertical ordinates take, along the side, the end with
   the smaller sheet x (horizontal ordinates: the greater y); an edge
   touching the side gives the end at the side (greater or smaller sheet y,
   resp. x, as high says). */
int edge_end(tag_t view, tag_t edge, int candidate, bool vertical_ordinate, bool high, double at) {
  double a[2], b[2];
  if (!sheet_edge_ends_on_drawing(view, edge, a, b)) return UF_DRF_first_end_point;
  // An edge with one end on the measured side: that end.
  const int k = vertical_ordinate ? 1 : 0;
  const double r = MY_round_to_decimals(at, 2);
  const bool a_on = std::fabs(a[k] - r) < 0.015, b_on = std::fabs(b[k] - r) < 0.015;
  if (a_on != b_on) return a_on ? UF_DRF_first_end_point : UF_DRF_last_end_point;
  bool first;
  if (candidate < 3)
    first = vertical_ordinate ? a[0] < b[0] : a[1] > b[1];
  else if (vertical_ordinate)
    first = high ? a[1] > b[1] : a[1] < b[1];
  else
    first = high ? a[0] > b[0] : a[0] < b[0];
  return first ? UF_DRF_first_end_point : UF_DRF_last_end_point;
}

/* The measured object of a side: the first candidate edge, else a
   construction point at the fallback place (work layer). */
UF_DRF_object_t side_object(const along &f, tag_t view, const mr_box_edges &table, const int slots[4],
                            const double fallback[3], bool vertical_ordinate, bool high, double at) {
  int candidate = 0;
  tag_t edge = slots ? first_candidate(table, slots, &candidate) : NULL_TAG;
  if (edge != NULL_TAG)
    return sheet_drf_object(edge, view, edge_end(view, edge, candidate, vertical_ordinate, high, at));
  double place[3];
  f.model(fallback, place);
  return sheet_drf_object(sheet_construction_point(place, 0), view, UF_DRF_first_end_point);
}

/* Working preferences of the check ordinates with the text size h. */
void set_check_prefs(const sheet_prefs_guard &saved, double text_size) {
  if (!saved.have_prefs) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  sheet_ordinate_prefs(saved, check_decimals(), text_size, mpi, mpr);
  mpi[UF_DRF_MPI_TRAILING_ZEROS] = 0;
  sheet_set_prefs(mpi, mpr);
}

tag_t ordinate_origin(tag_t view, tag_t edm_point) {
  UF_DRF_object_t at = sheet_drf_object(edm_point, view, UF_DRF_first_end_point);
  tag_t origin = NULL_TAG;
  char no_name[] = "";
  UF_CALL(UF_DRF_create_ordorigin(&at, 1, 1, 2, no_name, &origin));
  return origin;
}

tag_t margin_on(int type, tag_t origin, tag_t object, tag_t view, double offset) {
  UF_DRF_object_t o = sheet_drf_object(object, view, UF_DRF_first_end_point);
  double zero[3] = {0, 0, 0};
  tag_t margin = NULL_TAG;
  UF_CALL(UF_DRF_create_ordmargin(type, origin, &o, zero, zero, offset, &margin));
  return margin;
}

void zero_ordinate(tag_t margin, int dim_type, tag_t edm_point, tag_t view) {
  double zero[3] = {0, 0, 0};
  sheet_ordinate(margin, dim_type, sheet_drf_object(edm_point, view, UF_DRF_first_end_point), 0, 0, zero, "b");
}

void measured_ordinate(tag_t margin, int dim_type, const UF_DRF_object_t &object, bool moved, double dogleg_dist,
                       const double text_at[3]) {
  if (object.object_tag == NULL_TAG) return;
  tag_t dim = sheet_ordinate(margin, dim_type, object, moved ? 60 : 0, moved ? dogleg_dist : 0, text_at, "b");
  sheet_ordinate_dogleg(dim, kEndOffset);
}

/* ---- the top view ------------------------------------------------------ */

/* Fallback places per direction (rows 1, -1, 2, -2, 3, -3): P-top,
   P-bottom, Q-right, Q-left; per axis 0 min, 1 mid, 2 max. */
const int kTopFallbacks[6][4][3] = {
    // P-top      P-bottom   Q-right    Q-left
    {{1, 0, 2}, {1, 2, 2}, {0, 1, 2}, {2, 1, 2}},   // 1
    {{1, 2, 0}, {1, 0, 0}, {2, 1, 0}, {0, 1, 0}},   // -1
    {{1, 0, 2}, {1, 0, 0}, {0, 0, 1}, {2, 0, 1}},   // 2
    {{1, 2, 2}, {1, 2, 0}, {2, 2, 1}, {0, 2, 1}},   // -2
    {{2, 1, 2}, {2, 1, 0}, {2, 0, 1}, {2, 2, 1}},   // 3
    {{0, 1, 2}, {0, 1, 0}, {0, 2, 1}, {0, 0, 1}},   // -3
};

/* The construction lines of the margins: a box corner (0 min, 2 max per
   axis) and the steps of the X-margin and Y-margin lines from it. */
struct margin_line_rule {
  int corner[3];
  double x_step[3], y_step[3];
};
const margin_line_rule kMarginLines[6] = {
    // corner     X margin line  Y margin line
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},     // 1
    {{0, 2, 2}, {1, 0, 0}, {0, -1, 0}},    // -1
    {{2, 0, 2}, {-1, 0, 0}, {0, 0, -1}},   // 2
    {{0, 2, 2}, {1, 0, 0}, {0, 0, -1}},    // -2
    {{2, 2, 2}, {0, -1, 0}, {0, 0, -1}},   // 3
    {{0, 0, 2}, {0, 1, 0}, {0, 0, 1}},     // -3
};

/* The construction line of the X margin (at the view's box top) or of the
   Y margin (at its left). */
tag_t margin_line(const along &f, tag_t view, const double lo[3], const double hi[3], int dir, bool x_margin,
                  double at) {
  const margin_line_rule &r = kMarginLines[dir_row(dir)];
  double a[3], b[3];
  fallback_on_side(f, view, lo, hi, r.corner, x_margin ? 1 : 0, at, a);
  const double *step = x_margin ? r.x_step : r.y_step;
  for (int k = 0; k < 3; ++k) b[k] = a[k] + step[k];
  double from[3], to[3];
  f.model(a, from);
  f.model(b, to);
  return sheet_construction_line(from, to, kConstructionLayer);
}

enum feature { kTop, kBottom, kRight, kLeft };

/* One slot of the top view's ordinates. */
struct top_slot {
  feature what;
  bool body;           // table B and the body rectangle, else A and the box
  int group;           // 0 below, 1 above, 2 left, 3 right of E
  double limit;        // closer than this to the group's reference: the text moves
};

const top_slot kTopSlots[12] = {
    // what     body   group limit
    {kTop, true, 0, 5},      // a
    {kBottom, true, 0, 5},   // b
    {kBottom, false, 0, 7},  // c
    {kBottom, true, 1, 5},   // d
    {kTop, true, 1, 5},      // e
    {kTop, false, 1, 5},     // f
    {kRight, true, 2, 5},    // g
    {kLeft, true, 2, 5},     // h
    {kLeft, false, 2, 5},    // i
    {kLeft, true, 3, 5},     // j
    {kRight, true, 3, 5},    // k
    {kRight, false, 3, 7},   // l
};

/* The ordinate texts of the top view stand 3.2 high; a moved one keeps
   this far from a text of the other margin. */
const double kTextHalf = 1.75, kTextGap = 0.5, kTextStep = 3.5;

/* Where a moved text of the group goes: the Y ordinates moved up past the
   box's top stop below the X margin's texts (which start at the margin,
   6 above the box), the X ordinates moved left past the box's left stop
   right of the Y margin's texts (which end at the margin, 6 left of it);
   they met in the box's corner. A text keeps at least one step from the
   one before it (ref), so the move is only shortened. */
double clear_of_other_margin(int group, double t, double ref, const sheet_rect &box) {
  if (group == 1) {
    const double highest = box.top + kMarginOffset - kTextHalf - kTextGap;
    return t > highest ? std::fmax(highest, ref + kTextStep) : t;
  }
  if (group == 2) {
    const double leftmost = box.left - kMarginOffset + kTextHalf + kTextGap;
    return t < leftmost ? std::fmin(leftmost, ref - kTextStep) : t;
  }
  return t;
}

/* The candidate slots of a feature by direction. */
const int *top_candidates(feature what, int dir) {
  switch (what) {
    case kTop: return dir == 1 ? kEven : kOdd;
    case kBottom: return dir == 1 ? kOdd : kEven;
    case kRight: return dir == 2 || dir == 3 ? kEvenX : kOddX;
    default: return dir == 2 || dir == 3 ? kOddX : kEvenX;
  }
}

/* The two margins of the top view: X above the box, Y left of it, on the
   outline edge there, else on a construction line at the box corner. false
   after the message when one cannot be made. */
bool top_margins(const along &f, tag_t top_view, tag_t origin, const mr_box_edges &table_a, int dir,
                 const double box_lo[3], const double box_hi[3], const sheet_rect &box, tag_t *x_margin,
                 tag_t *y_margin) {
  tag_t x_object = margin_edge(top_view, table_a, dir == 1 ? 4 : 5, 1, box.top);
  if (x_object == NULL_TAG) x_object = margin_line(f, top_view, box_lo, box_hi, dir, true, box.top);
  if (x_object == NULL_TAG) {
    MY_show_catalogue_text("create_elec_chcek_top_or_01:", sheet_catalogue());
    return false;
  }
  *x_margin = margin_on(UF_DRF_margin_horizontal, origin, x_object, top_view, kMarginOffset);
  tag_t y_object = margin_edge(top_view, table_a, dir == 2 || dir == 3 ? 13 : 12, 0, box.left);
  if (y_object == NULL_TAG) y_object = margin_line(f, top_view, box_lo, box_hi, dir, false, box.left);
  if (y_object == NULL_TAG) {
    uc1601("构建边幅错误!", 1);
    return false;
  }
  *y_margin = margin_on(UF_DRF_margin_vertical, origin, y_object, top_view, -kMarginOffset);
  return true;
}

/* The top view's ordinates of the record's boxes, given along f's axes. */
int top_ordinates(const along &f, tag_t top_view, tag_t edm_point, const elec_edm_record *elec) {
  check_decimals();
  if (top_view == NULL_TAG) {
    uc1601("t_view_tag is null, err!", 1);
    return 0;
  }
  const int dir = elec->elec_dir;
  if (!valid_dir(dir)) {
    uc1601("电极方向错误!", 1);
    return 0;
  }
  sheet_prefs_guard saved;
  set_check_prefs(saved, 3.2);

  double e[2];
  sheet_point_on_drawing(top_view, edm_point, e);
  double box_lo[3], box_hi[3], body_lo[3], body_hi[3];
  sorted_box(elec->elec_box_min, elec->elec_box_max, box_lo, box_hi);
  sorted_box(elec->elec_body_min, elec->elec_body_max, body_lo, body_hi);
  const sheet_rect box = rect_of(f, top_view, box_lo, box_hi), body = rect_of(f, top_view, body_lo, body_hi);
  tag_t origin = ordinate_origin(top_view, edm_point);

  edge_finder finder = std::abs(dir) == 1   ? analy_elec_top_along
                       : std::abs(dir) == 2 ? analy_elec_front_along
                                            : analy_elec_right_along;
  mr_box_edges table_a, table_b;
  if (!finder(&elec->elec_tag, 1, box_lo, box_hi, f.axes, &table_a) ||
      !finder(&elec->elec_tag, 1, body_lo, body_hi, f.axes, &table_b))
    return 0;
  tag_t x_margin = NULL_TAG, y_margin = NULL_TAG;
  if (!top_margins(f, top_view, origin, table_a, dir, box_lo, box_hi, box, &x_margin, &y_margin)) return 0;

  const bool body_sides = !elec->body_box_unset;
  const double re[2] = {MY_round_to_decimals(e[0], 2), MY_round_to_decimals(e[1], 2)};
  double reference[4] = {e[1], e[1], e[0], e[0]};
  bool mark[4] = {false, false, false, false};
  for (int i = 0; i < 12; ++i) {
    if (i == 0) zero_ordinate(y_margin, UF_DRF_ordinate_y, edm_point, top_view);
    if (i == 6) zero_ordinate(x_margin, UF_DRF_ordinate_x, edm_point, top_view);
    const top_slot &slot = kTopSlots[i];
    if (slot.body && !body_sides) continue;
    const sheet_rect &r = slot.body ? body : box;
    const bool vertical_ordinate = slot.group < 2;
    const double at = slot.what == kTop      ? r.top
                      : slot.what == kBottom ? r.bottom
                      : slot.what == kRight  ? r.right
                                             : r.left;
    const double rounded = MY_round_to_decimals(at, 2), e_axis = re[vertical_ordinate ? 1 : 0];
    const bool drawn = slot.group == 0 || slot.group == 2 ? rounded < e_axis : rounded > e_axis;
    if (!drawn) continue;

    const double *lo = slot.body ? body_lo : box_lo, *hi = slot.body ? body_hi : box_hi;
    const int k = vertical_ordinate ? 1 : 0;
    double fallback[3];
    fallback_on_side(f, top_view, lo, hi, kTopFallbacks[dir_row(dir)][slot.what], k, at, fallback);
    const bool high = slot.what == kTop || slot.what == kRight;
    const mr_box_edges &table = slot.body ? table_b : table_a;
    UF_DRF_object_t object =
        side_object(f, top_view, table, side_slots(top_view, table, top_candidates(slot.what, dir), k, at), fallback,
                    vertical_ordinate, high, at);

    double &ref = reference[slot.group];
    const double d = slot.group == 0 || slot.group == 2 ? ref - at : at - ref;
    double text_at[3] = {0, 0, 0};
    const bool moved = d < slot.limit;
    if (moved) {
      double t;
      switch (slot.group) {
        case 0: t = ref - 3.5 - (mark[0] ? 2 : 0); break;
        case 1: t = ref + (mark[1] ? 5.5 : 9); break;
        case 2: t = ref - (mark[2] ? 5.5 : 9); break;
        default: t = ref + 3.5 + (mark[3] ? 2 : 0); break;
      }
      t = clear_of_other_margin(slot.group, t, ref, box);
      text_at[vertical_ordinate ? 1 : 0] = t;
      ref = t;
    } else {
      ref = at;
    }
    mark[slot.group] = moved;
    measured_ordinate(vertical_ordinate ? y_margin : x_margin,
                      vertical_ordinate ? UF_DRF_ordinate_y : UF_DRF_ordinate_x, object, moved, 3, text_at);
  }
  return 1;
}

}  // namespace

int sheet_create_elec_chcek_top_or(tag_t top_view, tag_t edm_point, const elec_edm_record *elec) {
  return top_ordinates(along{nullptr}, top_view, edm_point, elec);
}

int sheet_create_elec_chcek_top_or_along(tag_t top_view, tag_t edm_point, const elec_edm_record *elec,
                                         const double *axes) {
  return top_ordinates(along{axes}, top_view, edm_point, elec);
}
namespace {

/* ---- the front and side views ----------------------------------------- */

/* Per direction (rows 1, -1, 2, -2, 3, -3): the finder and margin slot of
   the front and the side view, the candidates of the front's top and
   bottom and of the side's left and right, and the fallback places of the
   first and second measured side. */
struct second_view_rule {
  edge_finder front_finder;
  int front_margin_slot;
  edge_finder side_finder;
  int side_margin_slot;
  const int *front_top, *front_bottom, *side_left, *side_right;
  int first_fallback[3], second_fallback[3];
};

const second_view_rule kSecondViews[6] = {
    {analy_elec_front_along, 12, analy_elec_right_along, 12, kEven, kOdd, kEven, kOdd, {1, 1, 0}, {1, 1, 2}},      // 1
    {analy_elec_front_along, 12, analy_elec_right_along, 13, kOdd, kEven, kOdd, kEven, {1, 1, 2}, {1, 1, 0}},      // -1
    {analy_elec_top_along, 13, analy_elec_right_along, 5, kOdd, kEven, kOddX, kEvenX, {1, 2, 1}, {1, 0, 1}},       // 2
    {analy_elec_top_along, 12, analy_elec_right_along, 5, kEven, kOdd, kEvenX, kOddX, {1, 0, 1}, {1, 2, 1}},       // -2
    {analy_elec_top_along, 5, analy_elec_front_along, 5, kEvenX, kOddX, kEvenX, kOddX, {0, 1, 1}, {2, 1, 1}},      // 3
    {analy_elec_top_along, 4, analy_elec_front_along, 5, kOddX, kEvenX, kOddX, kEvenX, {2, 1, 1}, {0, 1, 1}},      // -3
};

/* The check ordinates of the box on the second view: front (vertical, top
   then bottom) or side (horizontal, left then right). */
int second_view_ordinates(const along &f, tag_t view, tag_t edm_point, const elec_edm_record *elec, bool front) {
  check_decimals();
  if (view == NULL_TAG) {
    MY_show_catalogue_text(front ? "create_elec_chcek_front_or_01:" : "create_elec_chcek_right_or_01:",
                           sheet_catalogue());
    return 0;
  }
  const int dir = elec->elec_dir;
  if (!valid_dir(dir)) {
    uc1601("电极方向错误!", 1);
    return 0;
  }
  sheet_prefs_guard saved;
  set_check_prefs(saved, 2.8);
  if (saved.have_lettering) {
    UF_DRF_lettering_preferences_t lettering = saved.lettering;
    lettering.general_text_frame_gap = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }

  double e[2];
  sheet_point_on_drawing(view, edm_point, e);
  double lo[3], hi[3];
  sorted_box(elec->elec_box_min, elec->elec_box_max, lo, hi);
  const sheet_rect box = rect_of(f, view, lo, hi);
  tag_t origin = ordinate_origin(view, edm_point);

  const second_view_rule &rule = kSecondViews[dir_row(dir)];
  mr_box_edges table;
  if (!(front ? rule.front_finder : rule.side_finder)(&elec->elec_tag, 1, lo, hi, f.axes, &table)) return 0;
  // The front view's margin stands left of the box, the side view's above.
  tag_t margin_object = front ? margin_edge(view, table, rule.front_margin_slot, 0, box.left)
                              : margin_edge(view, table, rule.side_margin_slot, 1, box.top);
  if (margin_object == NULL_TAG) {
    // No outline edge on the margin's side: a construction point at the box
    // corner the view shows there carries the margin (the ordinates are
    // then still drawn).
    double best[3] = {0, 0, 0}, best_at = 0;
    for (int i = 0; i < 8; ++i) {
      const int code[3] = {i & 1 ? 2 : 0, i & 2 ? 2 : 0, i & 4 ? 2 : 0};
      double p[3], s[2];
      box_point(lo, hi, code, p);
      f.drawing(view, p, s);
      double at = front ? -s[0] : s[1];
      if (i == 0 || at > best_at) best_at = at, std::memcpy(best, p, sizeof best);
    }
    double place[3];
    f.model(best, place);
    margin_object = sheet_construction_point(place, kConstructionLayer);
    if (margin_object == NULL_TAG) {
      uc1601("构建边幅错误!", 1);
      return 0;
    }
  }
  const int dim_type = front ? UF_DRF_ordinate_y : UF_DRF_ordinate_x;
  tag_t margin = margin_on(front ? UF_DRF_margin_vertical : UF_DRF_margin_horizontal, origin, margin_object, view,
                           front ? -kMarginOffset : kMarginOffset);
  zero_ordinate(margin, dim_type, edm_point, view);

  const int k = front ? 1 : 0;
  for (int side = 0; side < 2; ++side) {
    // front: top, then bottom; side: left, then right
    const double at = front ? (side == 0 ? box.top : box.bottom) : (side == 0 ? box.left : box.right);
    if (MY_round_to_decimals(at, 2) == MY_round_to_decimals(e[k], 2)) continue;
    const int *slots = front ? (side == 0 ? rule.front_top : rule.front_bottom)
                             : (side == 0 ? rule.side_left : rule.side_right);
    double fallback[3];
    fallback_on_side(f, view, lo, hi, side == 0 ? rule.first_fallback : rule.second_fallback, k, at, fallback);
    const bool high = front ? side == 0 : side == 1;
    UF_DRF_object_t object =
        side_object(f, view, table, side_slots(view, table, slots, k, at), fallback, front, high, at);
    const double d = high ? at - e[k] : e[k] - at;
    const bool moved = d < 4;
    double text_at[3] = {0, 0, 0};
    if (moved) text_at[k] = front ? (side == 0 ? e[1] + 7 : e[1] - 4) : (side == 0 ? e[0] - 7 : e[0] + 4);
    measured_ordinate(margin, dim_type, object, moved, 5, text_at);
  }
  return 1;
}

}  // namespace

int sheet_create_elec_chcek_front_or(tag_t front_view, tag_t edm_point, const elec_edm_record *elec) {
  return second_view_ordinates(along{nullptr}, front_view, edm_point, elec, true);
}

int sheet_create_elec_chcek_front_or_along(tag_t front_view, tag_t edm_point, const elec_edm_record *elec,
                                           const double *axes) {
  return second_view_ordinates(along{axes}, front_view, edm_point, elec, true);
}

int sheet_create_elec_chcek_right_or(tag_t side_view, tag_t edm_point, const elec_edm_record *elec) {
  return second_view_ordinates(along{nullptr}, side_view, edm_point, elec, false);
}
