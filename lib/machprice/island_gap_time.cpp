/* The roughing time of the gaps between islands of one face: the material
   between facing islands that the smaller roughing tool can enter and the
   larger one could not, measured as strips between pairs of facing outline
   points, and timed as a block with the smaller tool. */
#define UF_CALL_SOURCE "cnc_hours_quote"
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <vector>

#include "call_report.h"
#include "collect_adjac_faces.h"
#include "geomlib.h"
#include "machprice.h"
#include "my_func.h"
#include "plan_lists.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_modl.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

// One island as loop_outline fills it. The points are in the electrode's frame, rounded to two
// decimals, in order around the loop and with the closing point not repeated, so code that needs a
// closed outline has to join the last point to the first itself.
struct outline {
  // Largest rise of the island's faces above the floor's top along the frame's Z; it starts from
  // 0, so it is not negative.
  double height;
  std::vector<std::array<double, 3>> points;
};

}  // namespace

// Each table row holds three unit vectors, the third being the cross product of the first two,
// which keeps the frame right-handed: for direction 2, (-1,0,0) x (0,0,1) = (0,1,0). A changed row
// must keep this, or the outlines come out mirrored. An unlisted direction returns 0 but still
// fills m with the identity, and island_gap_volume goes on with that.
int island_frame_matrix(int elec_dir, double m[9]) {
  static const double rows[7][9] = {
      {1, 0, 0, 0, -1, 0, 0, 0, -1},   /* 1 */
      {1, 0, 0, 0, 1, 0, 0, 0, 1},     /* -1 */
      {-1, 0, 0, 0, 0, 1, 0, 1, 0},    /* 2 */
      {1, 0, 0, 0, 0, 1, 0, -1, 0},    /* -2 */
      {0, -1, 0, 0, 0, 1, -1, 0, 0},   /* 3 */
      {0, 1, 0, 0, 0, 1, 1, 0, 0},     /* -3 */
      {1, 0, 0, 0, 1, 0, 0, 0, 1},     /* other */
  };
  int k = 6;
  switch (elec_dir) {
    case 1: k = 0; break;
    case -1: k = 1; break;
    case 2: k = 2; break;
    case -2: k = 3; break;
    case 3: k = 4; break;
    case -3: k = 5; break;
    default: break;
  }
  // m is a pointer here, so the size has to come from the table row; sizeof m would copy one
  // pointer's worth of bytes.
  memcpy(m, rows[k], sizeof rows[k]);
  return k != 6;
}

// Visual feedback that does not enter the measured volume. If a query fails, the starting values,
// layer 1 or the null view tag, go into the display call.
void display_temp_line(const double a[3], const double b[3]) {
  UF_OBJ_disp_props_t props;
  memset(&props, 0, sizeof props);
  int layer = 1;
  UF_CALL(UF_LAYER_ask_work_layer(&layer));
  props.layer = layer;
  props.color = 69;
  props.line_width = UF_OBJ_WIDTH_NORMAL;
  props.font = UF_OBJ_FONT_SOLID;
  double s[3] = {a[0], a[1], a[2]}, e[3] = {b[0], b[1], b[2]};
  tag_t view = NULL_TAG;
  UF_CALL(UF_VIEW_ask_work_view(&view));
  UF_CALL(UF_DISP_display_temporary_line(view, UF_DISP_USE_WORK_VIEW, s, e, &props));
}

// Uses Heron's formula: sides 3, 4 and 5 give s = 6, a product of 6 x 3 x 2 x 1 = 36 and an area
// of 6. A degenerate triangle returns 0 with the area set to 0, so pair_gap_volume can add the
// area whatever the result.
int ask_triangle_area(const double a[3], const double b[3], const double c[3], double *area) {
  *area = 0;
  const double ab = MY_point_dist(a, b), ac = MY_point_dist(a, c), bc = MY_point_dist(b, c);
  if (ab <= 0 || ac <= 0) return 0;
  double u[3], v[3];
  for (int i = 0; i < 3; ++i) u[i] = (b[i] - a[i]) / ab, v[i] = (c[i] - a[i]) / ac;
  double cosine = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  // Rounding can push the dot product of two unit vectors just past 1. acos would then give NaN,
  // which slips through both comparisons of the angle test below.
  if (cosine > 1) cosine = 1;
  if (cosine < -1) cosine = -1;
  const double angle = acos(cosine);
  if (angle <= 0.001 || angle >= M_PI - 0.001) return 0;
  const double s = (ab + ac + bc) / 2;
  const double product = s * (s - ab) * (s - ac) * (s - bc);
  // For a nearly flat triangle rounding can make the product slightly negative, which sqrt cannot
  // take.
  if (product < 0) return 0;
  *area = sqrt(product);
  return 1;
}

// Treats both inputs as infinite lines: s and t are not limited, so the meeting point may lie
// beyond the given end points. On a 0 result point is left untouched.
int ask_lines_intersect_point(const double a1[3], const double a2[3], const double b1[3], const double b2[3], double tol,
                              double point[3]) {
  double da[3] = {a2[0] - a1[0], a2[1] - a1[1], a2[2] - a1[2]}, db[3] = {b2[0] - b1[0], b2[1] - b1[1], b2[2] - b1[2]};
  double u[3], v[3], w[3];
  if (!MY_unit_vector(da, u) || !MY_unit_vector(db, v)) return 0;
  MY_cross_product(u, v, w);
  // u and v are unit vectors, so this is the squared sine of their angle; 1e-4 means a sine of
  // 0.01, about 0.57 degrees. The test also keeps den, which is the same squared sine, away from
  // zero.
  if (w[0] * w[0] + w[1] * w[1] + w[2] * w[2] <= 1e-4) return 0;
  /* Closest points a1 + s u and b1 + t v of the two lines. */
  const double r[3] = {a1[0] - b1[0], a1[1] - b1[1], a1[2] - b1[2]};
  const double b = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double d = u[0] * r[0] + u[1] * r[1] + u[2] * r[2], e = v[0] * r[0] + v[1] * r[1] + v[2] * r[2];
  const double den = 1 - b * b;
  // With a1 = (0,0,0), u along X, b1 = (3,-2,0) and v along Y: b = 0, d = -3, e = 2, so s = 3, t =
  // 2 and both points are (3,0,0).
  const double s = (b * e - d) / den, t = (e - b * d) / den;
  double p[3], q[3];
  for (int i = 0; i < 3; ++i) p[i] = a1[i] + s * u[i], q[i] = b1[i] + t * v[i];
  // The tolerance holds for each axis separately, not for the distance between the two points; the
  // result is their midpoint.
  for (int i = 0; i < 3; ++i)
    if (fabs(p[i] - q[i]) > tol) return 0;
  for (int i = 0; i < 3; ++i) point[i] = (p[i] + q[i]) / 2;
  return 1;
}

/* The point at distance t from p toward q, where u is the unit direction. */
static void along(const double p[3], const double u[3], double t, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = p[i] + t * u[i];
}

// Tests a point 0.1 from p toward q against the polygon; only the answer 0 counts as leaving, so a
// partner reached through the island's own interior is refused. Just x and y are used, so the
// points must already be in the electrode's frame. Coincident p and q have no direction and are
// refused too.
int check_gap_leaves_loop(const double (*points)[3], int count, const double p[3], const double q[3]) {
  double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, u[3];
  if (!MY_unit_vector(d, u)) return 0;
  double test[3];
  along(p, u, 0.1, test);
  // One block holds the whole linked list, so a single free releases it. At least one node is
  // requested because malloc(0) may return NULL and would look like a failure.
  point_loop_node *nodes = (point_loop_node *)malloc(sizeof(point_loop_node) * (size_t)(count > 0 ? count : 1));
  if (!nodes) {
    uc1601("分配2D点数据内存失败, 可能是内存不够的原因!", 1);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    nodes[i].x = points[i][0];
    nodes[i].y = points[i][1];
    nodes[i].next = i + 1 < count ? &nodes[i + 1] : NULL;
  }
  const double xy[2] = {test[0], test[1]};
  const int where = MY_point_in_point_loop(count > 0 ? nodes : NULL, xy, 0.02, 0.005);
  free(nodes);
  return where == 0;
}

// The index wrap closes the outline: with 4 points the last segment runs from point 3 back to
// point 0.
static int segment_touches_outline(const double a[3], const double b[3], const outline &o) {
  const size_t n = o.points.size();
  if (n < 2) return 0;
  for (size_t i = 0; i < n; ++i) {
    const double *c = o.points[i].data(), *d = o.points[(i + 1) % n].data();
    double hit[3];
    if (MY_line_line_closest(a, b, c, d, 0.01, hit)) return 1;
  }
  return 0;
}

// The outlines of the pair itself are tested along with the others, which refuses a partner on the
// far side of the second island, since the line to it cuts the near side. Coincident points count
// as crossing.
static int gap_crosses_outlines(const std::vector<outline> &loops, const double p[3], const double q[3]) {
  double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, u[3];
  if (!MY_unit_vector(d, u)) return 1;
  const double dist = MY_point_dist(p, q);
  double a[3], b[3];
  // p and q lie on outlines themselves, so the segment is drawn in at both ends or it would touch
  // at once. A gap of 5 is tested from 0.5 to 4, a gap of 1.5 from 0.1 to 1.3.
  if (dist > 2) {
    along(p, u, 0.5, a);
    along(p, u, dist - 1, b);
  } else {
    along(p, u, 0.1, a);
    along(p, u, dist - 0.2, b);
  }
  for (const outline &o : loops)
    if (segment_touches_outline(a, b, o)) return 1;
  return 0;
}

/* The frame Z of a box's corner farthest along the frame's Z axis. */
static double box_top_in_frame(const double origin[3], const double m[9], const double mn[3], const double mx[3]) {
  double best = -1e30;
  // The bits of k pick the lower or upper bound per axis: k = 5 takes the upper x, lower y and
  // upper z.
  for (int k = 0; k < 8; ++k) {
    const double corner[3] = {(k & 1) ? mx[0] : mn[0], (k & 2) ? mx[1] : mn[1], (k & 4) ? mx[2] : mn[2]};
    double local[3];
    MY_map_point_abs_to_csys(origin, m, corner, local);
    if (local[2] > best) best = local[2];
  }
  return best;
}

// Reaches the island through the edge: the first face on it other than the floor seeds the search
// for adjacent faces, and the highest of them sets the height. With the floor's top at 10 and
// faces reaching 14 and 17 the height is 7. Every failure returns 0 and leaves the height at 0.
int ask_island_height(tag_t floor, tag_t edge, const double m[9], const double origin[3], double *height) {
  *height = 0;
  tag_t seed = NULL_TAG;
  for (tag_t f : plan_edge_faces(edge))
    if (f != floor) {
      seed = f;
      break;
    }
  if (seed == NULL_TAG) {
    uc1601("没有找到种子面!", 1);
    return 0;
  }
  tag_t *faces = NULL;
  int count = 0;
  if (!collect_adjac_faces_recursive(floor, seed, NULL, 0, &faces, &count)) {
    UF_free(faces);
    return 0;
  }
  double fmn[3], fmx[3];
  // A floor or an island face not measured (reported) is no island of
  // height 0 nor a lower one: the height fails.
  if (!MY_face_box(floor, fmn, fmx)) {
    UF_free(faces);
    return 0;
  }
  const double floor_z = box_top_in_frame(origin, m, fmn, fmx);
  bool seed_listed = false;
  for (int i = 0; i < count; ++i) seed_listed = seed_listed || faces[i] == seed;
  double best = 0;
  // Pass -1 measures the seed itself when the search has not listed it, so it is neither missed
  // nor measured twice.
  for (int i = -1; i < count; ++i) {
    const tag_t f = i < 0 ? seed : faces[i];
    if (i < 0 && seed_listed) continue;
    double mn[3], mx[3];
    if (!MY_face_box(f, mn, mx)) {
      UF_free(faces);
      return 0;
    }
    const double rise = box_top_in_frame(origin, m, mn, mx) - floor_z;
    if (rise > best) best = rise;
  }
  UF_free(faces);
  *height = best;
  return 1;
}

/* The points of one edge in order: a straight edge every 0.5 mm (a quarter
   of its length when shorter), any other by chords of 0.02. */
static std::vector<std::array<double, 3>> edge_points(tag_t edge) {
  std::vector<std::array<double, 3>> out;
  int type = 0;
  double a[3], b[3];
  int n = 0;
  if (UF_CALL(UF_MODL_ask_edge_type(edge, &type)) == 0 && type == UF_MODL_LINEAR_EDGE &&
      UF_CALL(UF_MODL_ask_edge_verts(edge, a, b, &n)) == 0 && n == 2) {
    const double length = MY_point_dist(a, b);
    const double step = length > 0.5 ? 0.5 : length / 4;
    // A length of 1.3 gives 3 steps, with points at 0, 0.5, 1.0 and, clamped, 1.3, so the edge's
    // end is kept. The 1e-9 stops a rounding excess in the division from adding a step. A zero
    // length gives a single point and no division.
    const int steps = step > 0 ? (int)ceil(length / step - 1e-9) : 0;
    for (int k = 0; k <= steps; ++k) {
      const double t = steps > 0 ? (k * step > length ? length : k * step) / length : 0;
      out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
    }
    return out;
  }
  double *pts = NULL;
  if (UF_CALL(UF_MODL_ask_curve_points(edge, 0.02, 0, 0, &n, &pts)) != 0) return out;
  for (int k = 0; k < n; ++k) out.push_back({pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]});
  UF_free(pts);
  return out;
}

/* The loop's points in the electrode's frame and its island's height; 0
   (o partly filled) when an edge's points or the height cannot be read
   (reported): a loop short of them meets the wrong partners. */
static int loop_outline(tag_t floor, const std::vector<tag_t> &edges, const double m[9], const double origin[3],
                        outline &o) {
  // edge_points reports a failure but returns no status, so the failure count is taken here and
  // compared at the end.
  const int failures_before = MY_reported_call_failures();
  o.height = 0;
  std::array<double, 3> end{};
  bool have_end = false;
  for (tag_t e : edges) {
    std::vector<std::array<double, 3>> pts = edge_points(e);
    if (pts.empty()) continue;
    // Edges may run either way, so one whose last point, not its first, meets the previous end is
    // flipped. The order matters: the polygon test links the points in sequence and
    // pair_gap_volume builds strips from neighbouring ones.
    if (have_end && !MY_same_point_in_tol(pts.front().data(), end.data(), 0.03) &&
        MY_same_point_in_tol(pts.back().data(), end.data(), 0.03))
      std::reverse(pts.begin(), pts.end());
    end = pts.back();
    have_end = true;
    for (const auto &p : pts) {
      double local[3];
      MY_map_point_abs_to_csys(origin, m, p.data(), local);
      std::array<double, 3> r = {MY_round_to_decimals(local[0], 2), MY_round_to_decimals(local[1], 2),
                                 MY_round_to_decimals(local[2], 2)};
      // Dropping a point within 0.01 of one already kept removes the corner two edges share and
      // the repeated start where the loop closes.
      bool near = false;
      for (const auto &q : o.points)
        if (MY_same_point_in_tol(q.data(), r.data(), 0.01)) {
          near = true;
          break;
        }
      if (!near) o.points.push_back(r);
    }
  }
  if (!edges.empty() && !ask_island_height(floor, edges.back(), m, origin, &o.height)) return 0;
  return MY_reported_call_failures() == failures_before;
}

/* The volume of the strips between facing points of two outlines. */
static double pair_gap_volume(const std::vector<outline> &loops, size_t i, size_t j, double small_dia,
                              double large_dia) {
  const outline &first = loops[i], &second = loops[j];
  // Material counts only up to the lower island: heights 8 and 5 give 5.
  const double height = first.height < second.height ? first.height : second.height;
  double volume = 0;
  bool chained = false;
  std::array<double, 3> p0{}, q0{};
  for (const auto &p : first.points) {
    const std::array<double, 3> *partner = NULL;
    double best = 1e30;
    for (const auto &q : second.points) {
      const double d = MY_point_dist(p.data(), q.data());
      // With tools of 4 and 10 a partner must be more than 4.4 and less than 10.4 away; the
      // nearest within that window wins, and closer points are passed over.
      if (d > small_dia + 0.4 && d < large_dia + 0.4 && d < best) best = d, partner = &q;
    }
    const bool accepted =
        partner &&
        check_gap_leaves_loop(reinterpret_cast<const double(*)[3]>(first.points.data()), (int)first.points.size(),
                              p.data(), partner->data()) &&
        !gap_crosses_outlines(loops, p.data(), partner->data());
    // A refused point breaks the chain, so that no strip is stretched across the stretch where the
    // gap was not accepted.
    if (!accepted) {
      chained = false;
      continue;
    }
    if (chained) {
      // The strip between the previous pair and this one is split along the diagonal from p0 to
      // the new partner. Points 0.5 apart across a gap of 6 give two triangles of 1.5; at height
      // 10 that adds 30. If the partner has not changed, the first triangle is flat and adds 0.
      double a1 = 0, a2 = 0;
      if (ask_triangle_area(p0.data(), q0.data(), partner->data(), &a1)) {
        display_temp_line(p0.data(), q0.data());
        display_temp_line(q0.data(), partner->data());
        display_temp_line(partner->data(), p0.data());
      }
      if (ask_triangle_area(partner->data(), p.data(), p0.data(), &a2)) {
        display_temp_line(partner->data(), p.data());
        display_temp_line(p.data(), p0.data());
        display_temp_line(p0.data(), partner->data());
      }
      volume += (a1 + a2) * height;
    }
    p0 = p;
    q0 = *partner;
    chained = true;
  }
  return volume;
}

int island_gap_volume(int elec_dir, const double origin[3], tag_t face, double large_dia, double small_dia,
                      double *volume) {
  *volume = 0;
  double m[9];
  island_frame_matrix(elec_dir, m);
  std::vector<outline> loops;
  for (const plan_loop &l : plan_face_loops(face)) {
    // Islands standing on the face bound it as hole loops; its outer boundary is passed over.
    if (l.type != UF_MODL_LOOP_HOLE) continue;
    loops.emplace_back();
    if (!loop_outline(face, l.edges, m, origin, loops.back())) return 0;
  }
  // Each pair is visited once, from the points of the earlier loop, so a gap is not counted from
  // both sides. Summing starts after all outlines are read, hence a failed loop leaves the volume
  // at 0.
  for (size_t i = 0; i < loops.size(); ++i)
    for (size_t j = i + 1; j < loops.size(); ++j) *volume += pair_gap_volume(loops, i, j, small_dia, large_dia);
  return 1;
}

int calc_island_gap_rough_time(int elec_dir, const double origin[3], tag_t face, double large_dia, double small_dia,
                               const mach_time_tool *tool, int accel, double accel_len, double *minutes) {
  *minutes = 0;
  double volume = 0;
  if (!island_gap_volume(elec_dir, origin, face, large_dia, small_dia, &volume)) return 0;
  // No gap to clear is a success with 0 minutes. Written this way, the test also stops a NaN
  // volume.
  if (!(volume > 0)) return 1;
  // The scattered strips are timed as one cube: a volume of 27000 becomes a block with a 30 by 30
  // base.
  const double side = cbrt(volume);
  return calc_block_rough_time(side, side, volume, tool, accel, accel_len, minutes);
}
