// Walks a stored path into moves in the MCS and the output units.
#include "moves.hpp"

#include <cmath>

#include "../../core/error.hpp"
#include "uf_errors.h"

namespace kx::cam::post {

namespace {

void sub(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
void copy3(const double a[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i];
}

// The MCS of a path: positions relative to its origin along its axes.
struct Frame {
  double origin[3];
  // The three axes one after another, each a row of three; a position's coordinate along an axis
  // is its dot product with that row.
  double rows[9];
  double scale;
  void point(const double p[3], double out[3]) const {
    double d[3];
    sub(p, origin, d);
    for (int i = 0; i < 3; ++i) out[i] = dot(rows + 3 * i, d) * scale;
  }
  // Origin and unit scale do not apply to directions. The result has length 1, except that a zero
  // vector stays zero instead of being divided by its length.
  void direction(const double v[3], double out[3]) const {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = dot(rows + 3 * i, v);
    double n = std::sqrt(dot(r, r));
    for (int i = 0; i < 3; ++i) out[i] = n > 0 ? r[i] / n : 0;
  }
};

bool same_point(const double a[3], const double b[3]) {
  double d[3];
  sub(a, b, d);
  // Compares the squared distance, so points closer than 1e-9 output units count as one.
  return dot(d, d) < 1e-18;
}

// Splits a full turn (start and end the same point) at its half way.
void push_arc(std::vector<Move>& out, Move m) {
  if (!same_point(m.start, m.end)) {
    out.push_back(m);
    return;
  }
  double v[3];
  sub(m.start, m.centre, v);
  double h = dot(v, m.arc_axis);
  double mid[3];
  // Turns the part of v square to the axis round and keeps its height: start (5,0,0) about Z at
  // the origin gives (-5,0,0). Both halves are then 180 degrees and share centre, axis and radius.
  for (int i = 0; i < 3; ++i) mid[i] = m.centre[i] - (v[i] - h * m.arc_axis[i]) + h * m.arc_axis[i];
  Move first = m;
  copy3(mid, first.end);
  out.push_back(first);
  copy3(mid, m.start);
  out.push_back(m);
}

}  // namespace

double arc_sweep(const Move& m) {
  double a[3], b[3], c[3];
  sub(m.start, m.centre, a);
  sub(m.end, m.centre, b);
  double ha = dot(a, m.arc_axis), hb = dot(b, m.arc_axis);
  // Takes out the height along the axis, so a helix is measured by its turn alone.
  for (int i = 0; i < 3; ++i) {
    a[i] -= ha * m.arc_axis[i];
    b[i] -= hb * m.arc_axis[i];
  }
  cross(a, b, c);
  double turn = std::atan2(dot(c, m.arc_axis), dot(a, b));
  // atan2 gives negative angles past the half turn: from (1,0) to (0,-1) about +Z it returns -90
  // degrees, which becomes 270.
  if (turn < 0) turn += 2 * M_PI;
  if (turn < 1e-12) turn = 2 * M_PI;   // a full turn
  return turn;
}

std::vector<Move> path_moves(const ToolPath& path, bool inch, bool three_axis, const std::vector<double>& feeds) {
  // A list of any other length, the empty default included, is ignored as a whole.
  const bool given_feeds = feeds.size() == path.motions.size();
  size_t index = 0;
  Frame f;
  copy3(path.mcs_origin, f.origin);
  for (int i = 0; i < 9; ++i) f.rows[i] = path.mcs_matrix[i];
  f.scale = inch ? 1.0 / 25.4 : 1.0;
  const double fscale = f.scale;
  std::vector<Move> out;
  out.reserve(path.motions.size() + 8);
  Move first;
  first.kind = MotionKind::Rapid;
  f.point(path.start, first.start);
  copy3(first.start, first.end);
  out.push_back(first);
  double at[3];
  copy3(first.end, at);
  bool in_cycles = false;
  double return_z = 0;
  for (const Motion& mo : path.motions) {
    double feed = given_feeds ? feeds[index] : mo.feed;
    ++index;
    Move m;
    m.kind = mo.kind;
    copy3(at, m.start);
    f.point(mo.end, m.end);
    f.direction(mo.axis, m.axis);
    if (three_axis && (std::fabs(m.axis[0]) > 1e-6 || std::fabs(m.axis[1]) > 1e-6 || m.axis[2] < 0))
      fail(UF_err_cam_post_definition, "a three-axis post cannot tilt the tool: the path's tool axis is not the MCS Z");
    m.feed = mo.kind == MotionKind::Rapid ? 0 : feed * fscale;
    if (mo.kind == MotionKind::Cycle) {
      // With the tool at Z 50 before the first hole, each hole of the run returns to 50, and the
      // next move starts there above the hole.
      if (!in_cycles) return_z = at[2];
      in_cycles = true;
      m.cycle = mo.cycle == kCycleNone ? kCycleDrill : mo.cycle;
      // A top at 10, clearance 3 and depth 20 give 13 here and -10 for the bottom. The dwell is a
      // time and is not scaled.
      m.r_z = m.end[2] + mo.cycle_clearance * fscale;
      m.bottom_z = m.end[2] - mo.cycle_depth * fscale;
      m.return_z = return_z;
      m.step = mo.cycle_step * fscale;
      m.dwell = mo.cycle_dwell;
      out.push_back(m);
      at[0] = m.end[0];
      at[1] = m.end[1];
      at[2] = return_z;
      continue;
    }
    // Another motion ends the run, so the next cycle takes its return height afresh.
    in_cycles = false;
    if (mo.arc) {
      m.arc = true;
      f.point(mo.centre, m.centre);
      f.direction(mo.arc_axis, m.arc_axis);
      m.radius = mo.radius * fscale;
      push_arc(out, m);
    } else {
      out.push_back(m);
    }
    // push_arc works on a copy, so this is the end of the whole arc even when it was split.
    copy3(m.end, at);
  }
  return out;
}

}  // namespace kx::cam::post
