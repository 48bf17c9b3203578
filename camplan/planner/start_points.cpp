// Start points beside the electrodes (eight places around each box in the
// machining frame, and points along the head's outline on the base for a
// frame aligned with absolute) and check blocks round each electrode.
#define UF_CALL_SOURCE "operation_row_planner"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "check_block_search.h"
#include "geomlib.h"
#include "my_func.h"
#include "planner_build.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_param.h"
#include "uf_trns.h"
#include "uf_part.h"
#include "uf_ui.h"

namespace {

// The set last filled by create_from_side_start_poin, or null. The pointer is borrowed: before a
// set goes away its owner must call free_start_point_set or planner_forget_start_points, or
// planner_start_points would hand out a dangling pointer.
const start_point_set *g_current = nullptr;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The extremes of a box along a unit axis.
void extent_along(const double min[3], const double max[3], const double axis[3], double *lo, double *hi) {
  *lo = 1e300;
  *hi = -1e300;
  // The three low bits of i pick min or max for x, y and z, so the loop visits the eight corners.
  // Testing corners keeps the result right for an axis that points the negative way: x from 0 to
  // 10 along (-1, 0, 0) gives -10 to 0.
  for (int i = 0; i < 8; ++i) {
    double corner[3] = {i & 1 ? max[0] : min[0], i & 2 ? max[1] : min[1], i & 4 ? max[2] : min[2]};
    double v = dot(corner, axis);
    *lo = std::min(*lo, v);
    *hi = std::max(*hi, v);
  }
}

// Turns coordinates measured along x, y and z back into a point. It reverses the dot products of
// extent_along, which holds only while the three axes are perpendicular unit vectors.
void place(const double x[3], const double y[3], const double z[3], double a, double b, double c, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a * x[i] + b * y[i] + c * z[i];
}

UF_CAMGEOM_custom_point_t *malloc_custom_poin(const double p[3]) {
  int error = 0;
  // The memory comes from the NX allocator, so it must go back through UF_free, as
  // free_start_point_set does. On failure the caller stores the null result and still counts the
  // slot.
  auto *rec = static_cast<UF_CAMGEOM_custom_point_t *>(UF_allocate_memory(sizeof(UF_CAMGEOM_custom_point_t), &error));
  if (!rec || error) {
    planner_message("malloc_custom_poin_01");
    return nullptr;
  }
  std::memset(rec, 0, sizeof *rec);
  std::memcpy(rec->point, p, 3 * sizeof(double));
  return rec;
}

// One candidate edge of a head outline.
struct Line {
  double lower[3], upper[3];
  double angle, length;
  bool set = false;
};
struct CurvePoint {
  double p[3];
  bool set = false;
};

// Keeps the better front (lowest lower end) or back (highest upper end) line.
void better_line(Line *best, const Line &line, bool front) {
  // The first line is taken as it comes, because angle and length of an unset Line hold no value
  // to compare with.
  if (!best->set) {
    *best = line;
    return;
  }
  double now = front ? best->lower[1] : best->upper[1];
  double cand = front ? line.lower[1] : line.upper[1];
  // Ends within 0.05 in y count as level; then angles within 1.5 degrees count as equal and the
  // longer line wins. Of two front lines at y 3.00 and 3.03 with angles 0 and 1 the longer is
  // kept, with angles 0 and 5 the flatter one.
  if (std::fabs(cand - now) <= 0.05) {
    if (std::fabs(line.angle - best->angle) <= 1.5) {
      if (line.length > best->length) *best = line;
    } else if (line.angle < best->angle) {
      *best = line;
    }
  } else if (front ? cand < now : cand > now) {
    *best = line;
  }
}

// x of the chosen line's point: the middle for a line near X, else 1.5 in from its end.
double line_x(const Line &l, const double end[3], const double other[3]) {
  if (l.angle < 10 || (l.angle < 20 && l.length < 5)) return (l.lower[0] + l.upper[0]) / 2;
  return end[0] <= other[0] ? end[0] + 1.5 : end[0] - 1.5;
}

// *read false when an edge cannot be listed or its type read (reported): a
// point from the other edges, or a straight edge sampled as a curve, would
// start the cut elsewhere.
bool loop_point(uf_list_p_t edges, double y0, double y1, double out[3], bool *read) {
  int n = 0;
  *read = UF_CALL(UF_MODL_ask_list_count(edges, &n)) == 0;
  if (!*read) return false;
  // Straight edges and curves compete separately, each with one best candidate on the y0 side
  // (front) and one on the y1 side (back). The choice between these four waits until the whole
  // loop has been walked.
  Line front, back;
  CurvePoint front_curve, back_curve;
  for (int i = 0; i < n; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0;
    *read = UF_CALL(UF_MODL_ask_list_item(edges, i, &edge)) == 0 && UF_CALL(UF_MODL_ask_edge_type(edge, &type)) == 0;
    if (!*read) return false;
    if (type == UF_MODL_LINEAR_EDGE) {
      double a[3], b[3];
      int count = 0;
      if (UF_MODL_ask_edge_verts(edge, a, b, &count) != 0 || count < 2) continue;
      Line l;
      // On equal y the second vertex counts as the lower end.
      const double *lo = a[1] < b[1] ? a : b, *hi = a[1] < b[1] ? b : a;
      std::memcpy(l.lower, lo, sizeof l.lower);
      std::memcpy(l.upper, hi, sizeof l.upper);
      edge_chord_x_angle(a, b, &l.angle);
      l.length = MY_point_dist(a, b);
      l.set = true;
      // The side is the box face the edge lies closer to, and a tie goes to the front. With y0 = 0
      // and y1 = 40, an edge from y 5 to 8 is 5 from the front and 32 from the back, so it is a
      // front edge.
      bool is_front = (l.lower[1] - y0) <= (y1 - l.upper[1]);
      better_line(is_front ? &front : &back, l, is_front);
      continue;
    }
    int count = 0;
    double *pts = nullptr;
    if (UF_MODL_ask_curve_points(edge, 0, 0, 1.0, &count, &pts) != 0 || count < 1) continue;
    std::vector<double> samples(pts, pts + 3 * count);
    UF_free(pts);
    double centre[3];
    // The side of a curve follows the middle of its bounding box, while the point kept from it is
    // the sample furthest out towards that side.
    points_box_centre(reinterpret_cast<const double(*)[3]>(samples.data()), count, centre);
    bool is_front = std::fabs(centre[1] - y0) <= std::fabs(y1 - centre[1]);
    int pick = 0;
    for (int k = 1; k < count; ++k)
      if (is_front ? samples[3 * k + 1] < samples[3 * pick + 1] : samples[3 * k + 1] > samples[3 * pick + 1]) pick = k;
    CurvePoint cp;
    std::memcpy(cp.p, &samples[3 * pick], sizeof cp.p);
    cp.set = true;
    CurvePoint &best = is_front ? front_curve : back_curve;
    if (!best.set || (is_front ? cp.p[1] < best.p[1] : cp.p[1] > best.p[1])) best = cp;
  }
  for (int f = 5; f <= 10; ++f) {
    if (front.set && front.angle < 10 && front.lower[1] - y0 < f) {
      out[0] = line_x(front, front.lower, front.upper), out[1] = y0 - 10, out[2] = front.lower[2];
      return true;
    }
    if (front_curve.set && front_curve.p[1] - y0 < f) {
      out[0] = front_curve.p[0], out[1] = y0 - 10, out[2] = front_curve.p[2];
      return true;
    }
    if (back.set && back.angle < 10 && y1 - back.upper[1] < f) {
      out[0] = line_x(back, back.upper, back.lower), out[1] = y1 + 10, out[2] = back.upper[2];
      return true;
    }
    if (back_curve.set && y1 - back_curve.p[1] < f) {
      out[0] = back_curve.p[0], out[1] = y1 + 10, out[2] = back_curve.p[2];
      return true;
    }
  }
  // False with *read still true means that no candidate lay within 10 of its side, which the
  // caller treats as a loop without a point and not as a failure.
  return false;
}

bool wanted_block(int code, const elec_cam_data *e, const dlg_defa *s, double min[3], double max[3]) {
  double x[3], y[3], z[3];
  if (!dir_code_axes(code, x, y, z)) return false;
  const double *bmin = e->elec_data.elec_box_min, *bmax = e->elec_data.elec_box_max;
  std::memcpy(min, bmin, 3 * sizeof(double));
  std::memcpy(max, bmax, 3 * sizeof(double));
  const double *axes[3] = {x, y, z};
  const double grow[3] = {s->x_add_blank, s->y_add_blank, s->z_add_blank};
  for (int a = 0; a < 3; ++a) {
    // Finds which box coordinate the machining axis runs along; this relies on the axes being
    // parallel to the box edges. X' and Y' grow the box on both sides. If Z' points along -Z, then
    // i is 2, positive is false, and z_add_blank lowers min[2].
    int i = std::fabs(axes[a][0]) > 0.5 ? 0 : std::fabs(axes[a][1]) > 0.5 ? 1 : 2;
    bool positive = axes[a][i] > 0;
    if (a < 2) {
      min[i] -= grow[a];
      max[i] += grow[a];
    } else if (positive) {
      max[i] += grow[a];   // the +Z' side only
    } else {
      min[i] -= grow[a];
    }
  }
  return true;
}

}  // namespace

const start_point_set *planner_start_points(void) { return g_current; }
// Drops the pointer without releasing any record of the set.
void planner_forget_start_points(void) { g_current = nullptr; }

// Compares coordinate by coordinate and not by distance, so the accepted region is a cube around
// the point and not a sphere.
int is_same_point_tol(const double a[3], const double b[3], double tol) {
  for (int i = 0; i < 3; ++i)
    if (!MY_equal_in_tol(a[i], b[i], tol)) return 0;
  return 1;
}

void edge_chord_x_angle(const double a[3], const double b[3], double *angle) {
  // The ends are ordered by x so that the chord does not depend on the direction of the edge. A
  // chord falling towards +X measures more than 270 degrees and is folded back, for example 330 to
  // 30. The limit of 90.1 leaves a vertical chord with a little rounding noise at about 90.
  const double *from = a[0] <= b[0] ? a : b, *to = a[0] <= b[0] ? b : a;
  double chord[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double x[3] = {1, 0, 0}, ccw[3] = {0, 0, 1};
  double radians = 0;
  if (UF_VEC3_angle_between(x, chord, ccw, &radians) != 0) radians = 0;
  double deg = radians * 57.29577951308235;
  if (deg > 90.1) deg = 360 - deg;
  *angle = deg;
}

void points_box_centre(const double (*points)[3], int count, double centre[3]) {
  // This is the middle of the bounding box and not the mean, so unevenly spaced points do not pull
  // it to one side. No points give the origin.
  centre[0] = centre[1] = centre[2] = 0;
  if (count < 1) return;
  for (int i = 0; i < 3; ++i) {
    double lo = points[0][i], hi = points[0][i];
    for (int k = 1; k < count; ++k) lo = std::min(lo, points[k][i]), hi = std::max(hi, points[k][i]);
    centre[i] = (lo + hi) / 2;
  }
}

int find_edm_edge_start_points(const elec_cam_data *e, double (*points)[3], int max, int *count) {
  *count = 0;
  // An electrode without a usable base face is a success with no points. A return of 0 is kept for
  // faces that could not be read, on which create_from_side_start_poin gives up.
  if (!e || e->elec_data.whole_solid || e->elec_data.elec_edm_face == NULL_TAG) return 1;
  double y0 = e->elec_data.elec_box_min[1], y1 = e->elec_data.elec_box_max[1];
  uf_loop_p_t loops = nullptr;
  if (UF_CALL(UF_MODL_ask_face_loops(e->elec_data.elec_edm_face, &loops)) != 0) return 0;
  int n = 0;
  bool read = UF_CALL(UF_MODL_ask_loop_list_count(loops, &n)) == 0;
  for (int i = 0; read && i < n && *count < max; ++i) {
    int type = 0;
    uf_list_p_t edges = nullptr;
    read = UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &type, &edges)) == 0;
    if (!read || type != 2) continue;
    if (loop_point(edges, y0, y1, points[*count], &read)) ++*count;
  }
  // Reached after a failed read too, so the loop list is released on both outcomes.
  UF_MODL_delete_loop_list(&loops);
  return read ? 1 : 0;
}

int create_from_side_start_poin(const elec_cam_data *electrodes, tag_t mcs, start_point_set *set) {
  // Cleared before the checks, so that free_start_point_set finds valid counts even when this
  // function returns 0 early.
  std::memset(set->counts, 0, sizeof set->counts);
  if (!electrodes) {
    planner_message("create_from_side_start_poin_01");
    return 0;
  }
  if (mcs == NULL_TAG) {
    planner_message("create_from_side_start_poin_02");
    return 0;
  }
  tag_t csys = NULL_TAG;
  UF_CALL(UF_PARAM_ask_tag_value(mcs, UF_PARAM_MCS, &csys));
  int k = 0;
  // The first electrode decides for the whole list whether the direction code is taken relative to
  // the electrodes' own frame or from the coordinate system alone. Code 0 means no direction was
  // found.
  if (csys != NULL_TAG && electrodes->elec_data.own_frame) k = elec_frame_dir_code(csys, electrodes);
  else if (csys != NULL_TAG) ask_csys_dir_code(csys, &k);
  if (k == 0) {
    planner_message("create_from_side_start_poin_03");
    return 0;
  }
  double x[3], y[3], z[3];
  if (!dir_code_axes(k, x, y, z)) return 0;
  double release = 0;
  MY_ask_nx_release_int(&release);
  // Release 4 gets custom point records, other releases get hidden point objects. Both arrays are
  // filled in step, with the unused kind left null, so one index serves for either.
  bool records = release >= 4 && release < 5;
  int done = 0;
  for (const elec_cam_data *e = electrodes; e && done < START_SET_MAX; e = e->next, ++done) {
    double xl, xh, yl, yh, zl, zh;
    extent_along(e->elec_data.elec_box_min, e->elec_data.elec_box_max, x, &xl, &xh);
    extent_along(e->elec_data.elec_box_min, e->elec_data.elec_box_max, y, &yl, &yh);
    extent_along(e->elec_data.elec_box_min, e->elec_data.elec_box_max, z, &zl, &zh);
    double xc = (xl + xh) / 2, yc = (yl + yh) / 2, zc = (zl + zh) / 2;
    // Coordinates along the machining axes, at mid height. For a box of 0 to 20 by 0 to 30, the
    // first site is (10, -10), the fourth (-10, 15) and the last (0, 40).
    const double sites[8][2] = {{xc, yl - 10}, {xh, yl - 10}, {xl, yl - 10}, {xl - 10, yc},
                                {xh + 10, yc}, {xc, yh + 10}, {xh, yh + 10}, {xl, yh + 10}};
    for (int s = 0; s < 8; ++s) {
      double p[3], local[3];
      place(x, y, z, sites[s][0], sites[s][1], zc, local);
      elec_point_to_absolute(e, local, p);
      // counts[0] belongs to the outline points, so the count of side s is at s + 1 while its
      // points and records are at s.
      int at = set->counts[s + 1];
      set->records[s][at] = records ? malloc_custom_poin(p) : nullptr;
      set->points[s][at] = records ? NULL_TAG : create_hidden_point(p);
      ++set->counts[s + 1];
    }
    // The outline search works on plain box X and Y and its points are stored without conversion,
    // so it runs for this one code only.
    if (k != 101) continue;
    double found[START_SET0_MAX][3];
    int count = 0;
    if (!find_edm_edge_start_points(e, found, START_SET0_MAX - set->counts[0], &count)) return 0;
    for (int i = 0; i < count; ++i) {
      int at = set->counts[0]++;
      set->set0_records[at] = records ? malloc_custom_poin(found[i]) : nullptr;
      set->set0_points[at] = records ? NULL_TAG : create_hidden_point(found[i]);
    }
  }
  // A list longer than START_SET_MAX still succeeds with its first electrodes; the message tells
  // the user that the others got no points.
  if (electrodes && done == START_SET_MAX) {
    int total = count_elec_list(electrodes);
    if (total > START_SET_MAX) planner_message("create_from_side_start_poin_04");
  }
  g_current = set;
  return 1;
}

void free_start_point_set(start_point_set *set) {
  if (!set) return;
  // Only the records are memory of this set. The hidden points are objects in the part and are not
  // deleted here.
  for (int i = 0; i < set->counts[0]; ++i) UF_free(set->set0_records[i]);
  for (int s = 0; s < START_SET_COUNT - 1; ++s)
    for (int i = 0; i < set->counts[s + 1]; ++i) UF_free(set->records[s][i]);
  std::memset(set->counts, 0, sizeof set->counts);
  if (g_current == set) g_current = nullptr;
}

int create_check_bloc(int code, const elec_cam_data *electrodes, const dlg_defa *settings, check_block_rec **list) {
  tag_t part = UF_PART_ask_display_part();
  if (part == NULL_TAG) {
    planner_message("create_check_bloc_01");
    return 0;
  }
  // New nodes go after those already in the list. When a later electrode fails, the nodes made so
  // far stay linked, so the caller can still release them with free_check_block_list.
  check_block_rec **tail = list;
  while (*tail) tail = &(*tail)->next;
  // Electrodes read in their own frame (one for all of them) have their
  // boxes, the code and so their blocks along it.
  const double *axes = electrodes && electrodes->elec_data.own_frame ? electrodes->elec_data.frame_axes : nullptr;
  std::vector<cam_box_solid> candidates = cam_box_solids(part, axes);
  for (const elec_cam_data *e = electrodes; e; e = e->next) {
    double min[3], max[3];
    if (!wanted_block(code, e, settings, min, max)) return 0;
    bool failed = false;
    tag_t block = cam_existing_block(candidates, min, max, &failed);
    if (failed) return 0;
    if (block == NULL_TAG) {
      block = cam_new_check_block(min, max, axes, 252);
      if (block == NULL_TAG) return 0;
      // A later electrode wanting the same block finds this one, as a
      // walk of the part after it was made would.
      cam_box_solid made;
      if (cam_read_box_solid(block, &made, axes) || made.unreadable) candidates.push_back(made);
    }
    auto *node = static_cast<check_block_rec *>(std::calloc(1, sizeof(check_block_rec)));
    if (!node) {
      planner_message("create_check_bloc_02");
      return 0;
    }
    node->elec_tag = e->elec_data.elec_tag;
    node->check_solid_tag = block;
    *tail = node;
    tail = &node->next;
  }
  return 1;
}

void free_check_block_list(check_block_rec **list) {
  // Frees the nodes and leaves the solids in the part. Several nodes may carry the same solid,
  // since electrodes wanting equal blocks share one.
  while (*list) {
    check_block_rec *next = (*list)->next;
    std::free(*list);
    *list = next;
  }
}

void ask_row_states(int dialog_id, operation_row *rows, int count) {
  // Row index 0 belongs to item ROW_1_STATE_TOGGLE, and the second limit keeps the loop within the
  // rows the dialog has.
  for (int i = 0; i < count && i < PLAN_ROW_MAX; ++i) {
    char item[32];
    std::snprintf(item, sizeof item, "ROW_%d_STATE_TOGGLE", i + 1);
    rows[i].oper.state = MY_dlg_ask_int(UF_CALL_SOURCE, dialog_id, item);
  }
}
