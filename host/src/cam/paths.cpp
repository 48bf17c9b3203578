// The path store: an operation's generated path lives in its payload, so
// that undo, copies and the part file carry it with the operation. Here too
// what is measured on a stored path (lengths, times, heights, extents, the
// minimum tool length) and how it is moved, turned, deleted and replayed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include <Standard_Failure.hxx>

#include "cam.hpp"
#include "generate/generate.hpp"
#include "uf_errors.h"
#include "uf_modl.h"
#include "uf_object_types.h"

namespace kx::cam {

namespace {

using P3 = std::array<double, 3>;

P3 of(const double v[3]) { return {v[0], v[1], v[2]}; }
P3 minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 plus(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 times(double s, const P3& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot3(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 cross3(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double len3(const P3& a) { return std::sqrt(dot3(a, a)); }
P3 unit3(const P3& a) {
  double n = len3(a);
  return n > 1e-12 ? times(1 / n, a) : P3{0, 0, 1};
}

// An arc's plane: from the centre, u towards the start, v a quarter turn on.
struct ArcFrame {
  P3 c, n, u, v;
  double r = 0, sweep = 0, rise = 0;   // radians; rise along n from start to end
};

ArcFrame arc_frame(const P3& from, const Motion& m) {
  ArcFrame a;
  a.c = of(m.centre);
  a.n = unit3(of(m.arc_axis));
  P3 s = minus(from, a.c), e = minus(of(m.end), a.c);
  double hs = dot3(s, a.n), he = dot3(e, a.n);
  s = minus(s, times(hs, a.n));
  e = minus(e, times(he, a.n));
  a.rise = he - hs;
  // A start on the axis has no plane to turn in: the arc is its rise alone.
  if (len3(s) < 1e-12) {
    a.u = a.v = {0, 0, 0};
    return a;
  }
  a.r = m.radius > 0 ? m.radius : len3(s);
  a.u = unit3(s);
  a.v = cross3(a.n, a.u);
  double angle = std::atan2(dot3(e, a.v), dot3(e, a.u));
  if (angle < 0) angle += 2 * M_PI;
  // Ends that meet make a whole turn: an arc is never of zero sweep.
  if (angle < 1e-9 || 2 * M_PI - angle < 1e-9) angle = 2 * M_PI;
  a.sweep = angle;
  return a;
}

P3 arc_point(const ArcFrame& a, const P3& from, double t) {
  double th = a.sweep * t;
  P3 base = plus(a.c, times(dot3(minus(from, a.c), a.n), a.n));
  return plus(plus(base, times(a.r * std::cos(th), a.u)), plus(times(a.r * std::sin(th), a.v), times(a.rise * t, a.n)));
}

double arc_length(const ArcFrame& a) { return std::hypot(a.r * a.sweep, a.rise); }

// Where a cycle puts the tool: its clearance point above the hole, and the
// bottom it drills to.
P3 cycle_top(const Motion& m) { return plus(of(m.end), times(m.cycle_clearance, unit3(of(m.axis)))); }
P3 cycle_bottom(const Motion& m) { return minus(of(m.end), times(m.cycle_depth, unit3(of(m.axis)))); }

// Where the tool stands after the motion.
P3 motion_end(const Motion& m) { return m.kind == MotionKind::Cycle ? cycle_top(m) : of(m.end); }

void grow(PathFigures& f, const P3& p) {
  for (int i = 0; i < 3; ++i) {
    f.min[i] = std::min(f.min[i], p[i]);
    f.max[i] = std::max(f.max[i], p[i]);
  }
}

// An arc's extremes along the three axes (those inside its sweep), with
// its ends: the extents hold the whole arc, not only its end points.
void grow_arc(PathFigures& f, const ArcFrame& a, const P3& from) {
  for (int axis = 0; axis < 3; ++axis) {
    P3 d{0, 0, 0};
    d[axis] = 1;
    double th = std::atan2(dot3(d, a.v), dot3(d, a.u));
    for (double t : {th, th + M_PI}) {
      double w = std::fmod(t + 4 * M_PI, 2 * M_PI);
      if (w <= a.sweep) grow(f, arc_point(a, from, w / a.sweep));
    }
  }
}

// The cycle's travel: rapid down to the clearance point, the feed to the
// bottom and the rapid back out; each peck after the first goes back out
// and down again at the rapid feed.
struct CycleTravel {
  double rapid = 0, feed = 0;
};

CycleTravel cycle_travel(const P3& from, const Motion& m) {
  CycleTravel t;
  double down = m.cycle_clearance + m.cycle_depth;
  t.rapid = len3(minus(cycle_top(m), from)) + down;
  t.feed = down;
  if (m.cycle == kCyclePeck && m.cycle_step > 0 && m.cycle_depth > m.cycle_step) {
    int pecks = static_cast<int>(std::ceil(m.cycle_depth / m.cycle_step - 1e-9));
    for (int k = 1; k < pecks; ++k) t.rapid += 2 * (m.cycle_clearance + k * m.cycle_step);
  }
  return t;
}

// The feed (mm/min) the operation's parameters give for a kind of motion
// now; 0 when they give none, so that the motion's own feed applies.
}  // namespace

// ---- the store

std::shared_ptr<const ToolPath> stored_path(tag_t oper) {
  const CamPayload* p = find_cam(oper);
  if (!p || p->role != kOperation) return nullptr;
  return p->path;
}

void store_path(tag_t oper, std::shared_ptr<const ToolPath> path) {
  operation_of(oper);
  auto p = cam_copy(oper);
  p->path = std::move(path);
  p->status = (p->status & ~UF_OPER_STATUS_REGEN) | UF_OPER_STATUS_COMPLETE;
  set_cam(oper, p, false);
}

const ToolPath& require_path(tag_t oper) {
  const CamPayload& p = operation_of(oper);
  if (!p.path) fail(UF_err_cam_path_not_generated);
  return *p.path;
}

void delete_path(tag_t oper) {
  operation_of(oper);
  auto p = cam_copy(oper);
  p->path.reset();
  p->status = UF_OPER_STATUS_REGEN;
  set_cam(oper, p, false);
}

namespace {

// Replaces the stored path by a changed copy; the status stays as it was,
// for a moved path is not generated again.
void replace_path(tag_t oper, const ToolPath& moved) {
  auto p = cam_copy(oper);
  p->path = std::make_shared<const ToolPath>(moved);
  set_cam(oper, p, false);
}

}  // namespace

// ---- moving

void transform_path(ToolPath& path, const double linear[9], const double shift[3]) {
  auto point = [&](double v[3]) {
    P3 p = of(v);
    for (int i = 0; i < 3; ++i) v[i] = linear[3 * i] * p[0] + linear[3 * i + 1] * p[1] + linear[3 * i + 2] * p[2] + shift[i];
  };
  auto vector = [&](double v[3]) {
    P3 p = of(v);
    for (int i = 0; i < 3; ++i) v[i] = linear[3 * i] * p[0] + linear[3 * i + 1] * p[1] + linear[3 * i + 2] * p[2];
  };
  point(path.start);
  point(path.clearance_point);
  vector(path.clearance_normal);
  for (Motion& m : path.motions) {
    point(m.end);
    vector(m.axis);
    point(m.centre);
    vector(m.arc_axis);
  }
}

void translate_path(tag_t oper, const double delta[3]) {
  ToolPath moved = require_path(oper);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  transform_path(moved, identity, delta);
  replace_path(oper, moved);
}

namespace {

// The lowest height along n (unit, from o) an arc reaches between its ends:
// from `from` about the arc's axis through its centre to its end.
double arc_lowest(const P3& from, const Motion& m, const P3& o, const P3& n) {
  P3 c = of(m.centre), a = unit3(of(m.arc_axis)), u = minus(from, c), e = minus(of(m.end), c);
  P3 w = cross3(a, u);
  double sweep = std::atan2(dot3(e, w), dot3(e, u));
  if (sweep <= 1e-12) sweep += 2 * M_PI;
  double lowest = 1e300;
  const int steps = 64;
  for (int k = 0; k <= steps; ++k) {
    double t = sweep * k / steps;
    P3 q = plus(c, plus(P3{u[0] * std::cos(t), u[1] * std::cos(t), u[2] * std::cos(t)},
                        P3{w[0] * std::sin(t), w[1] * std::sin(t), w[2] * std::sin(t)}));
    lowest = std::min(lowest, dot3(minus(q, o), n));
  }
  return lowest;
}

}  // namespace

void raise_path_to(tag_t oper, const double origin[3], const double axis[3], double lowest) {
  ToolPath raised = require_path(oper);
  P3 n = of(axis), o = of(origin);
  if (!std::isfinite(lowest) || len3(n) < 1e-12) fail(UF_err_cam_bad_value, "a floor needs an axis and a height");
  n = unit3(n);
  auto under = [&](const double v[3]) { return lowest - dot3(minus(of(v), o), n); };
  auto lift = [&](double v[3], double by) {
    for (int i = 0; i < 3; ++i) v[i] += by * n[i];
  };
  bool changed = false;
  if (under(raised.start) > 1e-9) lift(raised.start, under(raised.start)), changed = true;
  P3 from = of(raised.start);
  for (Motion& m : raised.motions) {
    double by = under(m.end);
    bool across = m.arc && std::fabs(dot3(unit3(of(m.arc_axis)), n)) < 1 - 1e-9;
    // An arc across the axis that reaches under the floor, at its ends or
    // between them, would no longer meet its ends raised: straight instead.
    if (across && (by > 1e-9 || lowest - arc_lowest(from, m, o, n) > 1e-9)) m.arc = false, changed = true;
    if (by > 1e-9) {
      changed = true;
      lift(m.end, by);
      // An arc about the axis stays an arc at the floor.
      if (m.arc && under(m.centre) > 0) lift(m.centre, under(m.centre));
    }
    from = of(m.end);
  }
  if (changed) replace_path(oper, raised);
}

void rotate_path(tag_t oper, const double point[3], const double axis[3], double radians) {
  ToolPath moved = require_path(oper);
  P3 n = of(axis);
  if (!std::isfinite(radians) || len3(n) < 1e-12) fail(UF_err_cam_bad_value, "a rotation needs an axis and an angle");
  n = unit3(n);
  double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
  // Right-handed about n (Rodrigues), rows.
  double r[9] = {c + n[0] * n[0] * k,        n[0] * n[1] * k - n[2] * s, n[0] * n[2] * k + n[1] * s,
                 n[1] * n[0] * k + n[2] * s, c + n[1] * n[1] * k,        n[1] * n[2] * k - n[0] * s,
                 n[2] * n[0] * k - n[1] * s, n[2] * n[1] * k + n[0] * s, c + n[2] * n[2] * k};
  // p -> R (p - q) + q
  double shift[3];
  for (int i = 0; i < 3; ++i) shift[i] = point[i] - (r[3 * i] * point[0] + r[3 * i + 1] * point[1] + r[3 * i + 2] * point[2]);
  transform_path(moved, r, shift);
  replace_path(oper, moved);
}

// ---- figures

namespace {

// A feed parameter in mm/min at `rpm`; 0 when it gives none.
double feed_parameter(tag_t oper, int index, double rpm, double rapid) {
  ParamValue v = param_value(oper, index);
  switch (v.ival) {
    case UF_PARAM_feed_per_minute: return v.dval > 0 ? v.dval : 0;
    case UF_PARAM_feed_per_revolution: return v.dval > 0 && rpm > 0 ? v.dval * rpm : 0;
    case UF_PARAM_feed_rapid: return rapid;
    default: return 0;
  }
}

double given_or(double given, double otherwise) { return given > 0 ? given : otherwise; }

}  // namespace

CutFeeds operation_feeds(tag_t oper, double rpm) {
  CutFeeds f;
  f.cut = given_or(feed_parameter(oper, UF_PARAM_FEED_CUT, rpm, f.rapid), f.cut);
  f.engage = given_or(feed_parameter(oper, UF_PARAM_FEED_ENGAGE, rpm, f.rapid), f.cut);
  f.retract = given_or(feed_parameter(oper, UF_PARAM_FEED_RETRACT, rpm, f.rapid), f.cut);
  f.approach = given_or(feed_parameter(oper, UF_PARAM_FEED_APPROACH, rpm, f.rapid), f.rapid);
  f.first_cut = feed_parameter(oper, UF_PARAM_FEED_FIRST_CUT, rpm, f.rapid);
  f.stepover = f.cut;
  return f;
}

double current_spindle_rpm(const ToolPath& path, tag_t oper) {
  if (oper != NULL_TAG && find_cam(oper) && param_given(oper, UF_PARAM_SPINDLE_RPM)) {
    double rpm = param_value(oper, UF_PARAM_SPINDLE_RPM).dval;
    if (rpm > 0) return rpm;
  }
  return path.spindle_rpm;
}

int current_int_param(const ToolPath& path, tag_t oper, int index) {
  if (oper != NULL_TAG && find_cam(oper) && param_given(oper, index)) return param_value(oper, index).ival;
  switch (index) {
    case UF_PARAM_TL_NUMBER: return path.tool.tool_number;
    case UF_PARAM_TL_ADJ_REG: return path.tool.adjust_register;
    case UF_PARAM_TL_CUTCOM_REG: return path.tool.cutcom_register;
    default: return 0;
  }
}

namespace {

// The feed the operation holds for one of the indices, tried in order (the
// generators' fallbacks), mm/min; `own` when it holds none of them.
double held_feed(tag_t oper, std::initializer_list<int> indices, double rpm, double rapid, double own) {
  for (int index : indices)
    if (param_given(oper, index)) {
      double f = feed_parameter(oper, index, rpm, rapid);
      if (f > 0) return f;
    }
  return own;
}

}  // namespace

double motion_feed(const ToolPath& path, const Motion& m, tag_t oper, bool first_cut) {
  double rapid = path.rapid_feed > 0 ? path.rapid_feed : kDefaultRapidFeed;
  if (m.kind == MotionKind::Rapid) return rapid;
  double own = m.feed > 0 ? m.feed : rapid;
  if (oper == NULL_TAG || !find_cam(oper)) return own;
  // A feed the operation does not hold is the one it was generated with.
  double rpm = current_spindle_rpm(path, oper);
  const double r = CutFeeds().rapid;
  switch (m.kind) {
    case MotionKind::Approach: return held_feed(oper, {UF_PARAM_FEED_APPROACH}, rpm, r, own);
    case MotionKind::Engage: return held_feed(oper, {UF_PARAM_FEED_ENGAGE, UF_PARAM_FEED_CUT}, rpm, r, own);
    case MotionKind::Retract: return held_feed(oper, {UF_PARAM_FEED_RETRACT, UF_PARAM_FEED_CUT}, rpm, r, own);
    case MotionKind::Departure: return own;
    case MotionKind::Cut:
      if (first_cut) return held_feed(oper, {UF_PARAM_FEED_FIRST_CUT, UF_PARAM_FEED_CUT}, rpm, r, own);
      return held_feed(oper, {UF_PARAM_FEED_CUT}, rpm, r, own);
    default: return held_feed(oper, {UF_PARAM_FEED_CUT}, rpm, r, own);   // stepovers, drilling cycles
  }
}

std::vector<double> motion_feeds(const ToolPath& path, tag_t oper) {
  std::vector<double> out;
  out.reserve(path.motions.size());
  // The generators give the first cut after each engage its own feed.
  bool after_engage = false;
  for (const Motion& m : path.motions) {
    out.push_back(motion_feed(path, m, oper, after_engage && m.kind == MotionKind::Cut));
    if (m.kind == MotionKind::Engage) after_engage = true;
    else if (m.kind == MotionKind::Cut) after_engage = false;
  }
  return out;
}

PathFigures path_figures(const ToolPath& path, tag_t oper) {
  PathFigures f;
  const double inf = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    f.min[i] = inf;
    f.max[i] = -inf;
  }
  double rapid = motion_feed(path, Motion{MotionKind::Rapid}, oper);
  std::vector<double> feeds = motion_feeds(path, oper);
  size_t index = 0;
  P3 at = of(path.start);
  // The first motion runs from the start: it is a place the tool stands.
  if (!path.motions.empty()) grow(f, at);
  for (const Motion& m : path.motions) {
    int k = static_cast<int>(m.kind);
    if (k < 0 || k >= kMotionKinds) k = static_cast<int>(MotionKind::Cut);
    ++f.count[k];
    double feed = feeds[index++];
    if (m.kind == MotionKind::Cycle) {
      CycleTravel t = cycle_travel(at, m);
      f.length[k] += t.rapid + t.feed;
      f.minutes += t.rapid / rapid + t.feed / feed + m.cycle_dwell / 60;
      grow(f, cycle_top(m));
      grow(f, cycle_bottom(m));
    } else {
      double length;
      if (m.arc) {
        ArcFrame a = arc_frame(at, m);
        length = arc_length(a);
        grow_arc(f, a, at);
      } else {
        length = len3(minus(of(m.end), at));
      }
      f.length[k] += length;
      f.minutes += length / feed;
      grow(f, of(m.end));
    }
    at = motion_end(m);
  }
  f.has_motions = !path.motions.empty();
  if (!f.has_motions)
    for (int i = 0; i < 3; ++i) f.min[i] = f.max[i] = 0;
  return f;
}

std::vector<std::array<double, 3>> arc_chord_points(const double from[3], const Motion& m, double max_angle) {
  ArcFrame a = arc_frame(of(from), m);
  int steps = std::max(1, static_cast<int>(std::ceil(a.sweep / std::max(max_angle, 1e-3))));
  std::vector<std::array<double, 3>> out;
  for (int k = 1; k < steps; ++k) out.push_back(arc_point(a, of(from), static_cast<double>(k) / steps));
  return out;
}

// ---- minimum tool length

double deepest_reach(const ToolPath& path, double material_top, const double axis[3]) {
  P3 n = unit3(of(axis));
  double reach = -std::numeric_limits<double>::infinity();
  for (const Motion& m : path.motions) {
    if (m.kind == MotionKind::Rapid) continue;
    P3 tip = m.kind == MotionKind::Cycle ? cycle_bottom(m) : of(m.end);
    reach = std::max(reach, material_top - dot3(tip, n));
  }
  return reach;
}

namespace {

// The holder rule's answer for one operation's stored path and tool, kept
// while both stand: asking the parameter again costs nothing.
struct HolderMemo {
  std::weak_ptr<const ToolPath> path;
  tag_t oper = NULL_TAG, tool = NULL_TAG;
  std::vector<HolderSection> sections;
  std::optional<double> length;
};

bool same_sections(const std::vector<HolderSection>& a, const std::vector<HolderSection>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].diameter != b[i].diameter || a[i].length != b[i].length || a[i].taper != b[i].taper ||
        a[i].corner != b[i].corner)
      return false;
  return true;
}

// With holder sections: the least stick-out that keeps them off the part
// and the check bodies. nullopt when the tool has none.
std::optional<double> holder_rule(tag_t oper, const CamPayload& op, const std::shared_ptr<const ToolPath>& path) {
  tag_t tool = op.parent[kToolView];
  const CamPayload* t = find_cam(tool);
  if (!t || t->role != kTool || t->holders.empty()) return std::nullopt;
  static HolderMemo memo;
  if (memo.path.lock() == path && memo.oper == oper && memo.tool == tool && same_sections(memo.sections, t->holders))
    return memo.length;
  std::optional<double> length;
  try {
    length = gen::holder_stick_out(oper, *path, t->holders, kHolderClearance);
  } catch (const Standard_Failure&) {
    length = std::nullopt;   // the kernel could not mesh the part: the box rule stands
  } catch (const std::exception&) {
    length = std::nullopt;   // the operation's geometry cannot be read now: likewise
  }
  memo = HolderMemo{path, oper, tool, t->holders, length};
  return length;
}

}  // namespace

std::optional<double> min_tool_length(tag_t oper) {
  const CamPayload* p = find_cam(oper);
  if (!p || p->role != kOperation || !p->path) return std::nullopt;
  if (param_value(oper, UF_PARAM_TL_MIN_LENGTH_USAGE).ival == 0) return std::nullopt;
  std::shared_ptr<const ToolPath> stored = p->path;
  if (std::optional<double> length = holder_rule(oper, *p, stored)) return length;
  const ToolPath& path = *stored;
  // The tool axis of the path's first motion: the machines these paths are
  // for cut along one axis per operation.
  const double* axis = path.motions.empty() ? path.clearance_normal : path.motions.front().axis;
  P3 n = unit3(of(axis));
  // The material's exact top along the axis: a tilted axis over the
  // corners of an absolute box would stand the top past the body and ask
  // for a longer tool than the work needs.
  const double origin[3] = {0, 0, 0};
  double top = -std::numeric_limits<double>::infinity();
  for (int kind : {UF_CAM_part, UF_CAM_blank}) {
    for (tag_t t : geometry_seen(oper, kind, nullptr)) {
      double low = 0, high = 0;
      int code = 0;
      if (placed_extent(t, origin, n.data(), low, high, code)) top = std::max(top, high);
    }
  }
  if (!std::isfinite(top)) return std::nullopt;
  double reach = deepest_reach(path, top, axis);
  if (!std::isfinite(reach)) return std::nullopt;
  return std::max(0.0, reach) + kHolderClearance;
}

// ---- text

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
  return buf;
}

std::string triple(const double v[3]) { return num(v[0]) + "," + num(v[1]) + "," + num(v[2]); }

}  // namespace

const char* motion_kind_name(MotionKind k) {
  static const char* const names[kMotionKinds] = {"rapid",   "approach", "engage",    "cut",
                                                  "stepover", "retract", "departure", "cycle"};
  int i = static_cast<int>(k);
  return i >= 0 && i < kMotionKinds ? names[i] : "?";
}

std::string motion_text(const Motion& m) {
  std::string out = std::string(motion_kind_name(m.kind)) + " " + triple(m.end);
  if (m.kind != MotionKind::Rapid) out += " feed=" + num(m.feed);
  if (m.axis[0] != 0 || m.axis[1] != 0 || m.axis[2] != 1) out += " axis=" + triple(m.axis);
  if (m.arc) out += " arc centre=" + triple(m.centre) + " about=" + triple(m.arc_axis) + " r=" + num(m.radius);
  if (m.kind == MotionKind::Cycle) {
    out += std::string(m.cycle == kCyclePeck ? " peck" : " drill") + " depth=" + num(m.cycle_depth) +
           " clearance=" + num(m.cycle_clearance);
    if (m.cycle_step > 0) out += " step=" + num(m.cycle_step);
    if (m.cycle_dwell > 0) out += " dwell=" + num(m.cycle_dwell);
  }
  return out;
}

}  // namespace kx::cam
