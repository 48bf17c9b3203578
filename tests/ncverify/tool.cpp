#include "tool.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace ncv {

namespace {

// The shank is endless in the check; a height far above any part stands for it.
constexpr double kShankTop = 2000.0;

struct Circle {
  double z, a;  // height above the tip, radius
};

// The core: at most three circles on the axis, bottom first.
struct Core {
  Circle c[3];
  int n = 0;
};

Core core_circles(const Tool& t, double erode) {
  double R = t.diameter / 2, r = t.corner;
  Core c;
  if (!t.taper) {
    c.c[0] = {r, R - r};
    c.c[1] = {kShankTop, R - r};
    c.n = 2;
  } else {
    double tip = t.tip_diameter / 2;
    double h = (R - tip) / std::tan(t.half_angle);
    // A rounded taper is taken as the cone's circles drawn in by the corner.
    c.c[0] = {r, std::max(tip - r, 0.0)};
    c.c[1] = {h + r, R - r};
    c.c[2] = {kShankTop, R - r};
    c.n = 3;
  }
  if (erode > 0) {
    c.c[0].z += erode;
    for (int i = 0; i < c.n; ++i) c.c[i].a -= erode;
  }
  return c;
}

bool core_empty(const Core& c) {
  for (int i = 0; i < c.n; ++i)
    if (c.c[i].a < 0) return true;
  return false;
}

Vec circles_support(const Core& c, Vec d) {
  double h2 = d.x * d.x + d.y * d.y;
  double ux = 0, uy = 0;
  if (h2 > 1e-300) {
    double inv = 1 / std::sqrt(h2);
    ux = d.x * inv;
    uy = d.y * inv;
  }
  Vec best;
  double best_dot = -INFINITY;
  for (int i = 0; i < c.n; ++i) {
    Vec p{c.c[i].a * ux, c.c[i].a * uy, c.c[i].z};
    double s = dot(p, d);
    if (s > best_dot) {
      best_dot = s;
      best = p;
    }
  }
  return best;
}

struct SweptCore {
  Core core;
  Vec p0, p1;
  Vec operator()(Vec d) const { return circles_support(core, d) + (dot(p0, d) >= dot(p1, d) ? p0 : p1); }
};

struct TriangleSet {
  std::array<Vec, 3> t;
  Vec operator()(Vec d) const { return triangle_support(t, d); }
};

// How far the axis `u` (a unit direction from the triangle towards the
// core) keeps the swept core from the triangle: the least of the core along
// u less the most of the triangle. Any axis gives a bound below the
// distance; the separating one gives the distance itself.
double axis_gap(const SweptCore& core, const TriangleSet& tri, Vec u) {
  return dot(core(Vec{} - u), u) - dot(tri(u), u);
}

// The better of the triangle's two normals as such an axis (-INFINITY when
// the triangle has no plane), and in `towards` that normal turned from the
// core to the triangle. A tool riding a face at its stock is settled by it
// without a search: its nearest point lies inside the triangle.
double plane_gap(const SweptCore& core, const TriangleSet& tri, Vec& towards) {
  Vec n = cross(tri.t[1] - tri.t[0], tri.t[2] - tri.t[0]);
  double l = length(n);
  if (!(l > 1e-12)) return -INFINITY;
  n = (1 / l) * n;
  Vec minus = Vec{} - n;
  double above = axis_gap(core, tri, n), below = axis_gap(core, tri, minus);
  towards = above >= below ? minus : n;
  return std::max(above, below);
}

// Whether the triangle's plane shows a set apart from the triangle by more
// than the searches' precision, so that no search need ask; for any other
// set nothing is known without one.
bool plainly_apart(const SweptCore& core, const TriangleSet& tri) {
  Vec towards;
  return plane_gap(core, tri, towards) > 1e-6;
}
template <class Other>
bool plainly_apart(const SweptCore&, const Other&) {
  return false;
}

// Minus the depth a convex set that meets the tool's core reaches into
// the tool: the corner and how far the core must be drawn in until it no
// longer meets the set. `start`: the direction from the tool towards the
// set the searches begin with.
template <class Other>
double tool_depth(const Tool& tool, Vec p0, Vec p1, const Other& other, double need, Vec start) {
  double lo = 0, hi = tool.diameter / 2 - tool.corner;
  if (hi <= 0) return -tool.corner;
  // Depths short of the one asked about need no precision: one look at the
  // core drawn in that far tells whether it is reached. Each look asks only
  // whether the drawn-in core meets the set, which a bound above 1e-9 settles.
  auto meets = [&](double by) {
    SweptCore e{core_circles(tool, by), p0, p1};
    return !core_empty(e.core) && !plainly_apart(e, other) && convex_distance(e, other, 1e-9, start) <= 1e-9;
  };
  double first = std::min(std::max(0.0, -need - tool.corner), hi);
  if (first > 0) {
    if (!meets(first)) return -(tool.corner + first / 2);
    lo = first;
  }
  for (int i = 0; i < 40 && hi - lo > 1e-6; ++i) {
    double mid = (lo + hi) / 2;
    (meets(mid) ? lo : hi) = mid;
  }
  return -(tool.corner + lo);
}

// Distance of the tool to a convex set: the core's distance less the corner;
// where the set reaches into the core, minus its depth.
template <class Other>
double swept_tool_to(const Tool& tool, Vec p0, Vec p1, const Other& other, double enough, double need) {
  SweptCore swept{core_circles(tool, 0), p0, p1};
  Vec start{1, 0, 0};
  double d = convex_distance(swept, other, enough + tool.corner, start);
  if (d > 1e-9) return d - tool.corner;
  return tool_depth(tool, p0, p1, other, need, start);
}

double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The size a side the name states after the shape: "-0.2" smaller, "_0.1"
// larger (a decimal point tells it from a copy's number "_1", which may
// follow).
double stated_allowance(const std::string& name) {
  static const std::regex sized(R"(^[A-Z]+\d+(?:\.\d+)?(?:[A-Z]+\d+(?:\.\d+)?)*(?:-(\d*\.?\d+)|_(\d*\.\d+))(?:_\d+)?$)");
  std::smatch m;
  if (!std::regex_match(name, m, sized)) return 0;
  return m[1].matched ? -number(m[1]) : number(m[2]);
}

}  // namespace

bool tool_from_name(const std::string& name, Tool& out) {
  static const std::regex bull(R"(^[A-Z]*?D(\d+(?:\.\d+)?)(?:R(\d+(?:\.\d+)?))?(?:[-_ ].*)?$)");
  static const std::regex ball(R"(^B(\d+(?:\.\d+)?)(?:[-_ ].*)?$)");
  // An engraving ball may carry its use before its radius: ENGRAVE_R0.5.
  static const std::regex ball_radius(R"(^(?:[A-Z]+_)?R(\d+(?:\.\d+)?)(?:[-_ ].*)?$)");
  static const std::regex taper(R"(^T(\d+(?:\.\d+)?)A(\d+(?:\.\d+)?)(?:D(\d+(?:\.\d+)?))?(?:[-_ ].*)?$)");
  std::smatch m;
  Tool t;
  t.name = name;
  if (std::regex_match(name, m, ball)) {
    t.diameter = number(m[1]);
    t.corner = t.diameter / 2;
  } else if (std::regex_match(name, m, ball_radius)) {
    t.corner = number(m[1]);
    t.diameter = 2 * t.corner;
  } else if (std::regex_match(name, m, taper)) {
    t.taper = true;
    t.tip_diameter = number(m[1]);
    t.half_angle = number(m[2]) / 2 * M_PI / 180;
    t.diameter = m[3].matched ? number(m[3]) : 6.0;
  } else if (std::regex_match(name, m, bull)) {
    t.diameter = number(m[1]);
    t.corner = m[2].matched ? number(m[2]) : 0;
  } else {
    return false;
  }
  if (!(t.diameter > 0) || t.corner < 0 || t.corner > t.diameter / 2 + 1e-12) return false;
  if (t.taper && !(t.half_angle > 0 && t.half_angle < M_PI / 2 && t.tip_diameter < t.diameter)) return false;
  t.allowance = stated_allowance(name);
  out = t;
  return true;
}

double swept_tool_to_convex(const Tool& tool, Vec p0, Vec p1, const Support& other, double enough, double need) {
  return swept_tool_to(tool, p0, p1, other, enough, need);
}

namespace {

// The core's distance to the triangle, or a bound above `far` once one
// shows it is farther. The axis that separated the last tool asked about
// from the triangle mostly separates this one too: tried first, then the
// plane's normal, then the search from that normal. `towards`: the
// direction the search started from.
double core_to_triangle(const SweptCore& core, const TriangleSet& set, double far, Vec* axis, Vec& towards) {
  double ll = axis ? dot(*axis, *axis) : 0;
  if (ll > 1e-24) {
    Vec u = (1 / std::sqrt(ll)) * *axis;
    double gap = axis_gap(core, set, u);
    if (gap > far) return gap;
  }
  towards = Vec{1, 0, 0};
  double gap = plane_gap(core, set, towards);
  if (gap > far) {
    if (axis) *axis = Vec{} - towards;
    return gap;
  }
  return convex_distance(core, set, far, towards, axis);
}

}  // namespace

double swept_tool_to_triangle(const Tool& tool, Vec p0, Vec p1, const Vec tri[3], double enough, double need,
                              Vec* axis) {
  TriangleSet set{{tri[0], tri[1], tri[2]}};
  Vec towards;
  double d = core_to_triangle(SweptCore{core_circles(tool, 0), p0, p1}, set, enough + tool.corner, axis, towards);
  if (d > 1e-9) return d - tool.corner;
  return tool_depth(tool, p0, p1, set, need, towards);
}

namespace {

// Distance in the meridian half-plane (radius, height) from a point to the
// core's section: the polygon of its circles and the axis.
double meridian_distance(const Core& c, double rho, double h) {
  double px[5], pz[5];
  int n = 0;
  px[n] = 0, pz[n++] = c.c[0].z;
  for (int i = 0; i < c.n; ++i) px[n] = c.c[i].a, pz[n++] = c.c[i].z;
  px[n] = 0, pz[n++] = c.c[c.n - 1].z;
  bool inside = true;
  double best = INFINITY, skin = INFINITY;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    double ex = px[j] - px[i], ez = pz[j] - pz[i], wx = rho - px[i], wz = h - pz[i];
    // The section runs counter-clockwise (radius right, height up) but for
    // its closing edge on the axis; a point right of an edge lies outside.
    if (ex * wz - ez * wx < 0) inside = false;
    double l2 = ex * ex + ez * ez;
    double t = l2 > 0 ? std::clamp((wx * ex + wz * ez) / l2, 0.0, 1.0) : 0.0;
    double dx = wx - t * ex, dz = wz - t * ez;
    best = std::min(best, dx * dx + dz * dz);
    // The end and the sides bound the tool; the top of the section (the
    // shank goes on) and the axis do not.
    if (i < n - 2) skin = std::min(skin, dx * dx + dz * dz);
  }
  return inside ? -std::sqrt(skin) : std::sqrt(best);
}

double core_distance_at(const Core& c, Vec p0, Vec p1, Vec q, double t) {
  Vec d = q - (p0 + t * (p1 - p0));
  return meridian_distance(c, std::sqrt(d.x * d.x + d.y * d.y), d.z);
}

// Distance in plan from a point to a triangle's plan: 0 inside it.
double xy_distance_to_triangle(Vec q, const Vec tri[3]) {
  auto side = [&](Vec a, Vec b) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
  double s0 = side(tri[0], tri[1]), s1 = side(tri[1], tri[2]), s2 = side(tri[2], tri[0]);
  if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return 0;
  return std::min({xy_distance_to_segment(q, tri[0], tri[1]), xy_distance_to_segment(q, tri[1], tri[2]),
                   xy_distance_to_segment(q, tri[2], tri[0])});
}

// Whether bounds of their own settle if a standing core (tip at `tip`)
// lies nearer a triangle than `far`, without the search: -1 they do not,
// 0 farther, 1 nearer. Most triangles a standing tool is asked about lie
// well off it or reach well into it. From below: the core keeps within its
// widest circle of the axis, above its lowest circle and to its side of
// the triangle's plane; from above, a corner of the triangle is a point of
// it, whose distance the core's section gives in closed form. Only a
// margin past the search's own precision settles, so that the answer is
// the search's.
int standing_core_settles(const Core& c, Vec tip, const Vec tri[3], double far) {
  constexpr double kMargin = 1e-6;
  double widest = 0, lowest = INFINITY;
  for (int i = 0; i < c.n; ++i) {
    widest = std::max(widest, c.c[i].a);
    lowest = std::min(lowest, c.c[i].z);
  }
  double top = std::max({tri[0].z, tri[1].z, tri[2].z});
  double below = std::max(tip.z + lowest - top, xy_distance_to_triangle(tip, tri) - widest);
  if (below > far + kMargin) return 0;
  Vec towards;
  if (plane_gap(SweptCore{c, tip, tip}, TriangleSet{{tri[0], tri[1], tri[2]}}, towards) > far + kMargin) return 0;
  double above = INFINITY;
  for (int i = 0; i < 3; ++i) {
    Vec d = tri[i] - tip;
    above = std::min(above, meridian_distance(c, std::sqrt(d.x * d.x + d.y * d.y), d.z));
  }
  return above < far - kMargin ? 1 : -1;
}

// The same for the tool standing there against `need`, as
// swept_tool_nearer_than would answer it: where the stock lets the tool
// into the part (a spark gap) by more than its corner, whether the core
// drawn in by the rest meets the triangle.
int standing_tool_settles(const Tool& tool, Vec tip, const Vec tri[3], double need) {
  double far = need + tool.corner;
  if (far > 1e-6) return standing_core_settles(core_circles(tool, 0), tip, tri, far);
  if (far >= 0) return -1;
  double hi = tool.diameter / 2 - tool.corner;
  if (hi <= 0 || -far >= hi) return 0;
  Core drawn_in = core_circles(tool, -far);
  if (core_empty(drawn_in)) return 0;
  return standing_core_settles(drawn_in, tip, tri, 0);
}

}  // namespace

bool swept_tool_nearer_than(const Tool& tool, Vec p0, Vec p1, const Vec tri[3], double need, Vec* axis) {
  TriangleSet set{{tri[0], tri[1], tri[2]}};
  Vec towards;
  if (p0.x == p1.x && p0.y == p1.y && p0.z == p1.z) {
    int settled = standing_tool_settles(tool, p0, tri, need);
    if (settled >= 0) return settled == 1;
  }
  double d = core_to_triangle(SweptCore{core_circles(tool, 0), p0, p1}, set, need + tool.corner, axis, towards);
  if (d > 1e-9) return d - tool.corner < need;
  // The core meets the triangle: the tool is nearer than any need above
  // minus its corner; below that, nearer when the core drawn in by the
  // rest still meets it, which the core's own radius bounds.
  double hi = tool.diameter / 2 - tool.corner, by = -need - tool.corner;
  if (hi <= 0) return -tool.corner < need;
  if (by <= 0) return true;
  if (by >= hi) return false;
  SweptCore e{core_circles(tool, by), p0, p1};
  return !core_empty(e.core) && convex_distance(e, set, 1e-9, towards) <= 1e-9;
}

double swept_tool_to_point(const Tool& tool, Vec p0, Vec p1, Vec q, double enough, double) {
  // The distance to the core along the motion is convex in the motion's
  // parameter: a golden-section search finds its least value, over the part
  // of the motion whose axis passes near enough in plan to matter.
  Core c = core_circles(tool, 0);
  double lo = 0, hi = 1;
  double reach = tool.diameter / 2 + enough;
  if (std::isfinite(reach)) {
    double dx = p1.x - p0.x, dy = p1.y - p0.y, ox = p0.x - q.x, oy = p0.y - q.y;
    double A = dx * dx + dy * dy, B = 2 * (ox * dx + oy * dy), C = ox * ox + oy * oy - reach * reach;
    if (A < 1e-18) {
      if (C > 0) return enough + 1;
    } else {
      double disc = B * B - 4 * A * C;
      if (disc < 0) return enough + 1;
      double r = std::sqrt(disc);
      lo = std::max(0.0, (-B - r) / (2 * A));
      hi = std::min(1.0, (-B + r) / (2 * A));
      if (lo > hi) return enough + 1;
    }
  }
  const double t_lo = lo, t_hi = hi;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  double fa = core_distance_at(c, p0, p1, q, a), fb = core_distance_at(c, p0, p1, q, b);
  double span = length(p1 - p0);
  while ((hi - lo) * span > 1e-5) {
    if (fa <= fb) {
      hi = b, b = a, fb = fa;
      a = hi - g * (hi - lo);
      fa = core_distance_at(c, p0, p1, q, a);
    } else {
      lo = a, a = b, fa = fb;
      b = lo + g * (hi - lo);
      fb = core_distance_at(c, p0, p1, q, b);
    }
  }
  double best = std::min({fa, fb, core_distance_at(c, p0, p1, q, t_lo), core_distance_at(c, p0, p1, q, t_hi)});
  return best - tool.corner;
}

Vec tool_touch_point(const Tool& tool, Vec n) {
  double ln = length(n);
  Vec u = (1.0 / ln) * n;
  // The core's point farthest along -n, then out by the corner along -n.
  Core core = core_circles(tool, 0);
  --core.n;  // the shank's top: a wall touch stays at the flute
  Vec p = circles_support(core, Vec{} - u);
  return p - tool.corner * u;
}

}  // namespace ncv
