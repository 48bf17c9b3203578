// Arcs where the pattern makes them: a run of cuts at one height whose
// points lie on a circle (the rounded corners of offsets, the contours of
// round walls) becomes one arc motion, as a programmer's path would have
// it; the polyline stays where the points do not follow a circle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// Points of a run keep within this of the arc (mm): the offsets' round
// corners are drawn within 0.001 of their true arcs, and finishing contours
// settle within 0.0005 of the exact one, on its free side.
constexpr double kArcFit = 0.002;
// A run is looked at over at most this many points, which keeps the fit
// linear in the path (a longer arc goes on in the next motion).
constexpr size_t kLongestRun = 48;
// Fewer points than this are a corner, not an arc.
constexpr int kArcPoints = 4;
// Radii beyond this are straight lines for the machine.
constexpr double kLargestRadius = 1000;
// One step along an arc turns at most this far (radians); an arc at most a
// half turn (the posts write longer ones in two halves anyway).
constexpr double kLargestStep = M_PI / 6;
constexpr double kLargestSweep = M_PI;

// A run bends this far from its chord before its circle is known well
// enough to be kept (mm): a short, nearly straight run fits many circles.
constexpr double kKnownBend = 0.05;

struct Circle {
  double cx = 0, cy = 0, r = 0;
  bool ok = false;
};

// The circle nearest the points in the least-squares sense (about their
// mean, for accuracy far from the origin).
Circle fitted(const std::vector<const double*>& pts) {
  double mx = 0, my = 0;
  for (const double* p : pts) {
    mx += p[0];
    my += p[1];
  }
  mx /= pts.size();
  my /= pts.size();
  double suu = 0, suv = 0, svv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
  for (const double* p : pts) {
    double u = p[0] - mx, v = p[1] - my;
    suu += u * u;
    suv += u * v;
    svv += v * v;
    suuu += u * u * u;
    svvv += v * v * v;
    suvv += u * v * v;
    svuu += v * u * u;
  }
  Circle k;
  double det = suu * svv - suv * suv;
  if (std::abs(det) < 1e-18) return k;
  double bu = (suuu + suvv) / 2, bv = (svvv + svuu) / 2;
  double uc = (bu * svv - bv * suv) / det, vc = (bv * suu - bu * suv) / det;
  k.cx = mx + uc;
  k.cy = my + vc;
  k.r = std::sqrt(uc * uc + vc * vc + (suu + svv) / pts.size());
  k.ok = k.r < kLargestRadius;
  return k;
}

// The circle moved onto the perpendicular bisector of the run's ends, so
// that the arc starts and ends exactly on it (the machine checks both
// radii); its radius the ends' distance.
Circle through_ends(const Circle& k, const double* a, const double* b) {
  Circle out = k;
  double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
  double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
  if (len > 1e-12) {
    double nx = -dy / len, ny = dx / len;
    double t = (k.cx - mx) * nx + (k.cy - my) * ny;
    out.cx = mx + t * nx;
    out.cy = my + t * ny;
  }
  out.r = std::hypot(a[0] - out.cx, a[1] - out.cy);
  out.ok = k.ok && out.r < kLargestRadius;
  return out;
}

// How far the run's points stand from the chord of its ends.
double bend(const std::vector<const double*>& pts) {
  const double* a = pts.front();
  const double* b = pts.back();
  double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
  double most = 0;
  for (const double* p : pts)
    most = std::max(most, len > 1e-12 ? std::abs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / len
                                      : std::hypot(p[0] - a[0], p[1] - a[1]));
  return most;
}

bool joins(const Motion& m, const double* from) {
  return m.kind == MotionKind::Cut && !m.arc && std::abs(m.end[2] - from[2]) < 1e-9;
}

// Whether the points pts[0..n) lie on the circle, turning one way in steps
// no larger than kLargestStep and no further than kLargestSweep; `turn` the
// direction (+1 counter-clockwise).
bool on_circle(const std::vector<const double*>& pts, const Circle& k, double bulge, int* turn) {
  double sweep = 0;
  int sign = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (std::abs(std::hypot(pts[i][0] - k.cx, pts[i][1] - k.cy) - k.r) > kArcFit) return false;
    if (i == 0) continue;
    double ux = pts[i - 1][0] - k.cx, uy = pts[i - 1][1] - k.cy, vx = pts[i][0] - k.cx, vy = pts[i][1] - k.cy;
    double step = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    int s = step > 0 ? 1 : -1;
    if (std::abs(step) < 1e-12 || std::abs(step) > kLargestStep || (sign != 0 && s != sign)) return false;
    // Between two points the arc leaves their chord by no more than the
    // path's tolerance: where the chords are the path (the offset of a wall
    // of many planes) the arc bulges off them into the material on a
    // hollow's side, and the chords of a round wall's contour are settled
    // within the tolerance anyway.
    double half = std::abs(step) / 2;
    if (k.r * (1 - std::cos(half)) > bulge) return false;
    sign = s;
    sweep += std::abs(step);
  }
  if (sweep > kLargestSweep + 1e-12) return false;
  *turn = sign;
  return true;
}

// One step of the fit from motions[i], the tool at `at`: the longest run
// of cuts from there that lies on one arc becomes that arc, else
// motions[i] stays as it is. Appends the motion to `out`; returns the
// index after what it took. It looks at no more than kLongestRun - 1
// motions and at none past the first that is not a cut.
size_t fit_step(const std::vector<Motion>& motions, size_t i, const double at[3], double bulge,
                std::vector<Motion>& out) {
  // The longest run from `at` through the ends of motions i..j on one arc.
  size_t best = i;
  Circle arc;
  int turn = 0;
  std::vector<const double*> pts{at};
  for (size_t j = i; j < motions.size() && j - i + 1 < kLongestRun && joins(motions[j], at) &&
                     motions[j].feed == motions[i].feed;
       ++j) {
    pts.push_back(motions[j].end);
    if (static_cast<int>(pts.size()) < kArcPoints || bend(pts) < kKnownBend) continue;
    Circle k = through_ends(fitted(pts), pts.front(), pts.back());
    int t = 0;
    if (!k.ok || !on_circle(pts, k, bulge, &t)) break;
    best = j + 1;
    arc = k;
    turn = t;
  }
  if (best == i) {
    out.push_back(motions[i]);
    return i + 1;
  }
  Motion m = motions[best - 1];
  m.arc = true;
  m.centre[0] = arc.cx;
  m.centre[1] = arc.cy;
  m.centre[2] = m.end[2];
  m.radius = arc.r;
  m.arc_axis[0] = m.arc_axis[1] = 0;
  m.arc_axis[2] = turn;
  out.push_back(m);
  return best;
}

// Fits the stream's waiting motions from the first on while what follows
// them can no longer change the fit: at least a longest run waits after
// the first, or (`all`) no motion will follow them into a run. Without
// `all` it waits for two longest runs, so that the motions left are moved
// to the front once a run, not once a motion.
void drain(ArcStream& a, bool all) {
  if (!all && a.waiting.size() < 2 * kLongestRun) return;
  size_t i = 0;
  while (i < a.waiting.size() && (all || a.waiting.size() - i >= kLongestRun)) {
    i = fit_step(a.waiting, i, a.at, a.bulge, *a.out);
    std::copy(a.out->back().end, a.out->back().end + 3, a.at);
  }
  a.waiting.erase(a.waiting.begin(), a.waiting.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void arc_stream_add(ArcStream& a, const Motion& m) {
  a.waiting.push_back(m);
  // No run goes on through a motion that is not a cut: all before it, and
  // it, are final.
  drain(a, m.kind != MotionKind::Cut || m.arc);
}

void arc_stream_end(ArcStream& a) { drain(a, true); }

}  // namespace kx::cam::gen
