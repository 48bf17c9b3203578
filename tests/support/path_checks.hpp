// Checks on generated paths that do not trust the host's own figures: the
// length of a motion worked out from its ends (and, for an arc, its centre,
// axis and radius), and a path's time as the sum of length over feed.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <algorithm>

#include "cam/toolpath.hpp"
#include "geom_fixtures.hpp"
#include "uf_modl.h"
#include "uf_obj.h"

namespace kxtest {

// The length of motion m from the point `from`: straight, or along the arc
// about arc_axis through centre (its angle from the two radii; a helix adds
// its rise along the axis).
inline double motion_length(const double from[3], const kx::cam::Motion &m) {
  if (!m.arc) return std::sqrt(std::pow(m.end[0] - from[0], 2) + std::pow(m.end[1] - from[1], 2) +
                               std::pow(m.end[2] - from[2], 2));
  double a[3], b[3];
  for (int i = 0; i < 3; i++) a[i] = from[i] - m.centre[i], b[i] = m.end[i] - m.centre[i];
  double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  double sin_part = cross[0] * m.arc_axis[0] + cross[1] * m.arc_axis[1] + cross[2] * m.arc_axis[2];
  double angle = std::atan2(sin_part, dot);
  if (angle <= 1e-12) angle += 2 * M_PI;
  double along = (b[0] - a[0]) * m.arc_axis[0] + (b[1] - a[1]) * m.arc_axis[1] + (b[2] - a[2]) * m.arc_axis[2];
  return std::hypot(angle * m.radius, along);
}

// Minutes of the path: each motion's length over the feed it runs at (the
// operation's feeds as they are now, rapids at the rapid setting; the first
// cut after an engage at the first-cut feed, as the NC runs it).
inline double minutes_by_length(const kx::cam::ToolPath &path, tag_t oper) {
  double minutes = 0;
  double from[3] = {path.start[0], path.start[1], path.start[2]};
  bool after_engage = false;
  for (const kx::cam::Motion &m : path.motions) {
    bool first_cut = after_engage && m.kind == kx::cam::MotionKind::Cut;
    minutes += motion_length(from, m) / kx::cam::motion_feed(path, m, oper, first_cut);
    if (m.kind == kx::cam::MotionKind::Engage) after_engage = true;
    else if (m.kind == kx::cam::MotionKind::Cut) after_engage = false;
    for (int i = 0; i < 3; i++) from[i] = m.end[i];
  }
  return minutes;
}

// The union box of the display part's solids of those names (the blank a
// path must stay in is grown from it). False when none is there or a box
// cannot be asked.
inline bool union_box_of_bodies_named(std::initializer_list<const char *> names, double lo[3], double hi[3]) {
  for (int i = 0; i < 3; i++) lo[i] = 1e9, hi[i] = -1e9;
  bool found = false;
  for (tag_t body : kxfix::solid_bodies_of_display_part()) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(body, name);
    bool wanted = false;
    for (const char *n : names) wanted = wanted || std::string(name) == n;
    if (!wanted) continue;
    double box[6];
    if (UF_MODL_ask_bounding_box(body, box) != 0) return false;
    for (int i = 0; i < 3; i++) lo[i] = std::fmin(lo[i], box[i]), hi[i] = std::fmax(hi[i], box[i + 3]);
    found = true;
  }
  return found;
}

// The straight cuts of a path, and those it did not need: a block those
// chains need is longer than the path's tolerance, or bends the path by
// more than it; of three points in a row of straight cuts at one feed, the
// middle one stands off the chord of the other two by less than a tenth of
// the tolerance while the moves beside it are short.
inline std::pair<size_t, size_t> needless_straight_cuts(const kx::cam::ToolPath& path, double tolerance) {
  auto length = [](const double* a, const double* b) {
    return std::sqrt(std::pow(b[0] - a[0], 2) + std::pow(b[1] - a[1], 2) + std::pow(b[2] - a[2], 2));
  };
  auto off_chord = [&](const double* a, const double* b, const double* p) {
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = dd > 0 ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd, 0.0, 1.0) : 0;
    return std::sqrt(std::pow(e[0] - t * d[0], 2) + std::pow(e[1] - t * d[1], 2) + std::pow(e[2] - t * d[2], 2));
  };
  size_t straight = 0, needless = 0;
  const double* before = nullptr;   // the point before `from`, on the same run
  const double* from = path.start;
  const kx::cam::Motion* last = nullptr;
  for (const kx::cam::Motion& m : path.motions) {
    bool run = m.kind == kx::cam::MotionKind::Cut && !m.arc;
    if (run) ++straight;
    if (run && last && before && last->kind == kx::cam::MotionKind::Cut && !last->arc && last->feed == m.feed) {
      bool short_moves = length(before, from) < 0.05 && length(from, m.end) < 0.05;
      if (short_moves && off_chord(before, m.end, from) < tolerance / 10) ++needless;
    }
    before = run ? from : nullptr;
    from = m.end;
    last = &m;
  }
  return {straight, needless};
}

}  // namespace kxtest
