// The material model: rays along the faces' normals cut by the tools swept
// along the programme's feed motions.
#include "material.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace ncv {

Vec Frame::point(Vec w) const { return direction(w - Vec{m[0], m[1], m[2]}); }

Vec Frame::direction(Vec d) const {
  return {dot(d, {m[3], m[4], m[5]}), dot(d, {m[6], m[7], m[8]}), dot(d, {m[9], m[10], m[11]})};
}

namespace {

// ---- the tool's section: its radius at a height above the tip, and the
// height of its lower surface at a distance from the axis

double radius_at(const Tool& t, double u) {
  if (u < 0) return -INFINITY;
  double R = t.diameter / 2;
  if (t.taper) return std::min(R, t.tip_diameter / 2 + u * std::tan(t.half_angle));
  double r = t.corner;
  if (u >= r) return R;
  return R - r + std::sqrt(std::max(0.0, r * r - (r - u) * (r - u)));
}

// Above this height over the tip the tool is its full radius.
double flank_height(const Tool& t) {
  if (t.taper) return (t.diameter / 2 - t.tip_diameter / 2) / std::tan(t.half_angle);
  return t.corner;
}

double end_height(const Tool& t, double d) {
  double R = t.diameter / 2;
  if (d > R) return INFINITY;
  if (t.taper) return d <= t.tip_diameter / 2 ? 0 : (d - t.tip_diameter / 2) / std::tan(t.half_angle);
  double r = t.corner, flat = R - r;
  if (d <= flat) return 0;
  double e = d - flat;
  return r - std::sqrt(std::max(0.0, r * r - e * e));
}

// ---- plan geometry

struct Plan {
  double x, y;
};

double plan_distance(Plan q, Plan a, Plan b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

// The span of s where the plan point p + s e lies within rho of c.
bool disk_span(Plan p, Plan e, Plan c, double rho, double& lo, double& hi) {
  double wx = p.x - c.x, wy = p.y - c.y;
  double A = e.x * e.x + e.y * e.y, B = 2 * (wx * e.x + wy * e.y), C = wx * wx + wy * wy - rho * rho;
  if (A < 1e-24) {
    if (C > 0) return false;
    lo = -INFINITY, hi = INFINITY;
    return true;
  }
  double disc = B * B - 4 * A * C;
  if (disc < 0) return false;
  double q = std::sqrt(disc);
  lo = (-B - q) / (2 * A), hi = (-B + q) / (2 * A);
  return true;
}

// The span of s where a linear f0 + s f1 lies in [a, b].
bool linear_span(double f0, double f1, double a, double b, double& lo, double& hi) {
  if (std::fabs(f1) < 1e-15) {
    if (f0 < a || f0 > b) return false;
    lo = -INFINITY, hi = INFINITY;
    return true;
  }
  double s0 = (a - f0) / f1, s1 = (b - f0) / f1;
  lo = std::min(s0, s1), hi = std::max(s0, s1);
  return true;
}

// The span of s where p + s e lies in the plan capsule of a-b and radius
// rho: the two end disks and the band between, one interval together.
bool capsule_span(Plan p, Plan e, Plan a, Plan b, double rho, double& lo, double& hi) {
  lo = INFINITY, hi = -INFINITY;
  double l, h;
  if (disk_span(p, e, a, rho, l, h)) lo = std::min(lo, l), hi = std::max(hi, h);
  if (disk_span(p, e, b, rho, l, h)) lo = std::min(lo, l), hi = std::max(hi, h);
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len > 1e-12) {
    double ux = dx / len, uy = dy / len;
    double u0 = (p.x - a.x) * ux + (p.y - a.y) * uy, u1 = e.x * ux + e.y * uy;
    double v0 = -(p.x - a.x) * uy + (p.y - a.y) * ux, v1 = -e.x * uy + e.y * ux;
    double la, ha, lb, hb;
    if (linear_span(u0, u1, 0, len, la, ha) && linear_span(v0, v1, -rho, rho, lb, hb) && std::max(la, lb) <= std::min(ha, hb))
      lo = std::min(lo, std::max(la, lb)), hi = std::max(hi, std::min(ha, hb));
  }
  return lo <= hi;
}

double first_in(double lo, double hi, double s0, double s1) {
  double s = std::max(lo, s0);
  return s <= std::min(hi, s1) ? s : INFINITY;
}

// ---- a ray against the tool swept along a level motion

struct Ray {
  Vec at, dir;
};

// The least s in [lo, hi] where the convex f is at most 0, or INFINITY.
template <class F>
double first_root_of_convex(const F& f, double lo, double hi) {
  if (f(lo) <= 0) return lo;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo), fa = f(a), fb = f(b), l = lo, h = hi;
  while (h - l > 1e-6 && fa > 0 && fb > 0) {
    if (fa <= fb) {
      h = b, b = a, fb = fa;
      a = h - g * (h - l);
      fa = f(a);
    } else {
      l = a, a = b, fa = fb;
      b = l + g * (h - l);
      fb = f(b);
    }
  }
  double in;
  if (fa <= 0) in = a;
  else if (fb <= 0) in = b;
  else if (f(hi) <= 0) in = hi;
  else return INFINITY;
  double out = lo;  // f(out) > 0 <= f(in)
  while (in - out > 1e-6) {
    double mid = (in + out) / 2;
    (f(mid) <= 0 ? in : out) = mid;
  }
  return in;
}

// The tool with its tip at height zm swept along the plan segment a-b.
double level_entry(const Tool& tool, Plan a, Plan b, double zm, const Ray& ray, double s0, double s1) {
  const Vec& p = ray.at;
  const Vec& n = ray.dir;
  double lo = s0, hi = s1;
  // Below the tip nothing is cut.
  if (std::fabs(n.z) < 1e-12) {
    if (p.z < zm) return INFINITY;
  } else {
    double s = (zm - p.z) / n.z;
    if (n.z > 0) lo = std::max(lo, s);
    else hi = std::min(hi, s);
  }
  if (lo > hi) return INFINITY;
  Plan q{p.x, p.y}, e{n.x, n.y};
  double R = tool.diameter / 2;
  if (std::hypot(n.x, n.y) < 1e-12) {  // along the axis: the height of the end at that distance
    double need = zm + end_height(tool, plan_distance(q, a, b));
    if (!std::isfinite(need)) return INFINITY;
    if (n.z > 0) return first_in((need - p.z) / n.z, INFINITY, lo, hi);
    return p.z + lo * n.z >= need ? lo : INFINITY;
  }
  double l, h;
  double flank = zm + flank_height(tool);
  if (std::fabs(n.z) < 1e-12) {  // level: one radius along the whole ray
    double rho = radius_at(tool, p.z - zm);
    return capsule_span(q, e, a, b, rho, l, h) ? first_in(l, h, lo, hi) : INFINITY;
  }
  // Where the ray is above the corner the tool is a plan capsule of its full
  // radius; below it its section narrows, numerically.
  double s_flank = (flank - p.z) / n.z;
  double full_lo = n.z > 0 ? std::max(lo, s_flank) : lo, full_hi = n.z > 0 ? hi : std::min(hi, s_flank);
  double corner_lo = n.z > 0 ? lo : std::max(lo, s_flank), corner_hi = n.z > 0 ? std::min(hi, s_flank) : hi;
  double best = INFINITY;
  if (full_lo <= full_hi && capsule_span(q, e, a, b, R, l, h)) best = first_in(l, h, full_lo, full_hi);
  if (corner_lo <= corner_hi && corner_lo < best) {
    auto f = [&](double s) {
      Plan at{q.x + s * e.x, q.y + s * e.y};
      return plan_distance(at, a, b) - radius_at(tool, p.z + s * n.z - zm);
    };
    best = std::min(best, first_root_of_convex(f, corner_lo, std::min(corner_hi, best)));
  }
  return best;
}

// A motion that climbs or sinks: the tool swept along it lies within the one
// swept level at its lower end and holds the one at its upper end (a tool
// raised is inside the tool, its shank endless), so the entry lies between
// theirs; halves are taken until they agree within 0.0002.
double sloped_entry(const Tool& tool, Vec a, Vec b, const Ray& ray, double s0, double s1, int depth) {
  Plan pa{a.x, a.y}, pb{b.x, b.y};
  double zlo = std::min(a.z, b.z), zhi = std::max(a.z, b.z);
  double lower = level_entry(tool, pa, pb, zlo, ray, s0, s1);
  if (!std::isfinite(lower) || zhi - zlo < 1e-5) return lower;
  double upper = level_entry(tool, pa, pb, zhi, ray, s0, s1);
  if (upper - lower <= 2e-4) return upper;
  if (depth >= 24) return lower;
  Vec mid = 0.5 * (a + b);
  double limit = std::min(s1, upper);
  double first = sloped_entry(tool, a, mid, ray, s0, limit, depth + 1);
  double second = sloped_entry(tool, mid, b, ray, s0, std::min(limit, first), depth + 1);
  return std::min({upper, first, second});
}

}  // namespace

double ray_entry(const Tool& tool, Vec from, Vec to, Vec at, Vec dir, double s0, double s1) {
  Ray ray{at, dir};
  if (std::hypot(to.x - from.x, to.y - from.y) < 1e-9) {
    // A plunge: the tool at its lowest holds it all.
    return level_entry(tool, {from.x, from.y}, {from.x, from.y}, std::min(from.z, to.z), ray, s0, s1);
  }
  return sloped_entry(tool, from, to, ray, s0, s1, 0);
}

// ---- the points judged

namespace {

double area_of(const Triangle& t) { return length(cross(t.v[1] - t.v[0], t.v[2] - t.v[0])) / 2; }

// Points inside a triangle every `step`: a lattice along its longest edge,
// rows at most `step` apart and at least two across a sliver, so that a
// long thin triangle gets points along its length, not a crowd.
void triangle_probes(const Triangle& t, const MeshFace& f, double step, std::vector<Probe>& out) {
  int k = 0;
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    double l = length(t.v[(i + 1) % 3] - t.v[i]);
    if (l > longest) longest = l, k = i;
  }
  if (longest < 1e-12) return;
  Vec o = t.v[k], u = (1 / longest) * (t.v[(k + 1) % 3] - o), apex = t.v[(k + 2) % 3] - o;
  double au = dot(apex, u);
  Vec w = apex - au * u;
  double height = length(w);
  size_t first = out.size();
  if (height > 1e-12) {
    w = (1 / height) * w;
    int rows = std::max(2, static_cast<int>(std::ceil(height / step)));
    for (int r = 0; r < rows; ++r) {
      double v = (r + 0.5) * height / rows, f_v = v / height;
      // The row runs between the two edges that meet at the apex.
      double from = f_v * au, to = longest + f_v * (au - longest);
      int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
      for (int i = 0; i < n; ++i) out.push_back({o + (from + (i + 0.5) * (to - from) / n) * u + v * w, t.normal, 0, f.tag, f.planar});
    }
  }
  if (out.size() == first) out.push_back({(1.0 / 3) * (t.v[0] + t.v[1] + t.v[2]), t.normal, 0, f.tag, f.planar});
  double each = area_of(t) / static_cast<double>(out.size() - first);
  for (size_t i = first; i < out.size(); ++i) out[i].weight = each;
}

struct EdgeKey {
  Vec a, b;
  bool operator<(const EdgeKey& o) const {
    auto key = [](const EdgeKey& k) {
      return std::make_tuple(k.a.x, k.a.y, k.a.z, k.b.x, k.b.y, k.b.z);
    };
    return key(*this) < key(o);
  }
};

bool before(Vec a, Vec b) { return std::make_tuple(a.x, a.y, a.z) < std::make_tuple(b.x, b.y, b.z); }

// The insets of a face's edges: a pass that stops short of an edge, or a
// level lifted over a floor, leaves a strip there narrower than the step.
// The first lies beyond the slack a standing tool is allowed (0.015), so
// that a tool that would cut a neighbour by the inset is not taken to fit.
constexpr double kInsets[] = {0.02, 0.04};
constexpr double kInsetBand = 0.02;

void edge_probes(const Mesh& body, double spacing, std::vector<Probe>& out) {
  // An edge of a face's boundary is used by one triangle of that face only.
  std::map<std::pair<int, EdgeKey>, std::pair<int, int>> uses;  // -> (count, triangle)
  for (size_t i = 0; i < body.triangles.size(); ++i) {
    const Triangle& t = body.triangles[i];
    for (int k = 0; k < 3; ++k) {
      Vec a = t.v[k], b = t.v[(k + 1) % 3];
      if (before(b, a)) std::swap(a, b);
      auto& u = uses[{t.face, EdgeKey{a, b}}];
      ++u.first;
      u.second = static_cast<int>(i);
    }
  }
  for (const auto& kv : uses) {
    if (kv.second.first != 1) continue;
    const Triangle& t = body.triangles[kv.second.second];
    const MeshFace& f = body.faces[t.face];
    Vec a = kv.first.second.a, b = kv.first.second.b, e = b - a;
    double len = length(e);
    if (len < 1e-9) continue;
    Vec in = cross(t.normal, (1 / len) * e);
    Vec centre = (1.0 / 3) * (t.v[0] + t.v[1] + t.v[2]);
    if (dot(in, centre - a) < 0) in = Vec{} - in;
    int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    for (double depth : kInsets) {
      // Only where the inset stays in the triangle.
      Vec e1 = t.v[1] - t.v[0], e2 = t.v[2] - t.v[0], nn = cross(e1, e2);
      double nn2 = dot(nn, nn);
      for (int i = 0; i < n; ++i) {
        Vec p = a + ((i + 0.5) / n) * e + depth * in;
        Vec w = p - t.v[0];
        double u = dot(cross(w, e2), nn) / nn2, v = dot(cross(e1, w), nn) / nn2;
        if (u < 0 || v < 0 || u + v > 1) continue;
        out.push_back({p, t.normal, len / n * kInsetBand, f.tag, f.planar});
      }
    }
  }
}

}  // namespace

// ---- the base's datum chamfer

namespace {

// A face of the body as the datum chamfer is looked for, in the tool axis's
// frame: whether it is a plane standing upright, its normal, its height
// range and its points.
struct FaceSeen {
  int tag = 0;
  bool upright = true;
  Vec normal;
  double lo = INFINITY, hi = -INFINITY;
  std::vector<Vec> points;
};

struct BodySeen {
  std::map<int, FaceSeen> faces;  // by index into the mesh's faces
  double lo = INFINITY, hi = -INFINITY;
};

BodySeen seen_in(const Mesh& body, const Frame& frame) {
  BodySeen out;
  for (const Triangle& t : body.triangles) {
    FaceSeen& f = out.faces[t.face];
    Vec n = frame.direction(t.normal);
    if (f.points.empty()) f.tag = body.faces[t.face].tag, f.normal = n;
    f.upright = f.upright && body.faces[t.face].planar && std::fabs(n.z) < 1e-3 && dot(n, f.normal) > 1 - 1e-6;
    for (Vec v : t.v) {
      Vec p = frame.point(v);
      f.points.push_back(p);
      f.lo = std::min(f.lo, p.z), f.hi = std::max(f.hi, p.z);
      out.lo = std::min(out.lo, p.z), out.hi = std::max(out.hi, p.z);
    }
  }
  return out;
}

constexpr double kLevelSlack = 0.01;

// The normal of an upright plane side reaching the body's lowest level that
// meets the chamfer `self` (normal n) at its plan end e, turned 45° from it;
// a zero vector when there is none.
Vec side_at(const BodySeen& body, int self, Vec e, Vec n) {
  for (const auto& [index, f] : body.faces) {
    if (index == self || !f.upright || f.lo > body.lo + kLevelSlack) continue;
    if (std::fabs(dot(f.normal, n) - M_SQRT1_2) > 0.01) continue;
    for (Vec p : f.points)
      if (std::hypot(p.x - e.x, p.y - e.y) < 1e-3) return f.normal;
  }
  return {};
}

// A face cutting a corner of the base as the tool axis sees it: its plan
// ends, its outward normal, the outward normals of the two sides it runs
// between and its level range.
struct CornerCut {
  int tag = 0;
  Vec first, last, normal, side_first, side_last;
  double lo = 0, hi = 0;
};

// Whether the face cuts a corner of the base: upright from the body's lowest
// level to below its top, its two plan ends on upright sides square to each
// other, each at 45° to it.
bool cuts_base_corner(const BodySeen& body, int index, const FaceSeen& f, CornerCut& cut) {
  if (!f.upright || f.lo > body.lo + kLevelSlack || f.hi > body.hi - kLevelSlack) return false;
  Vec u{-f.normal.y, f.normal.x, 0};
  Vec first = f.points.front(), last = first;
  for (Vec p : f.points) {
    if (dot(p, u) < dot(first, u)) first = p;
    if (dot(p, u) > dot(last, u)) last = p;
  }
  Vec a = side_at(body, index, first, f.normal), b = side_at(body, index, last, f.normal);
  if (length(a) < 0.5 || length(b) < 0.5 || std::fabs(dot(a, b)) > 0.01) return false;
  cut = {f.tag, first, last, f.normal, a, b, f.lo, f.hi};
  return true;
}

// The base's datum chamfer, tag 0 when the body has none. A datum chamfer
// marks one corner: a base whose corners are all cut so has no mark, and
// none of its faces is taken for one.
CornerCut datum_chamfer(const Mesh& body, const Frame& frame) {
  BodySeen seen = seen_in(body, frame);
  CornerCut found, cut;
  int count = 0;
  for (const auto& [index, f] : seen.faces)
    if (cuts_base_corner(seen, index, f, cut)) found = cut, ++count;
  return count == 1 ? found : CornerCut{};
}

// Whether a point (in the tool axis's frame) stands in the corner the
// chamfer cuts off the base, within the base's height: outside the
// chamfer's plane, inside the two sides' planes, below the base's top.
bool in_cut_corner(const CornerCut& c, Vec p) {
  constexpr double kPlan = 1e-3;
  Vec plan{p.x, p.y, 0}, first{c.first.x, c.first.y, 0}, last{c.last.x, c.last.y, 0};
  return p.z > c.lo - kLevelSlack && p.z < c.hi - kPlan && dot(plan - first, c.normal) > kPlan &&
         dot(plan - first, c.side_first) < kPlan && dot(plan - last, c.side_last) < kPlan;
}

}  // namespace

int datum_chamfer_face(const Mesh& body, const Frame& frame) { return datum_chamfer(body, frame).tag; }

// Where a head's corner stands out past the chamfer and reaches down into
// the base's height (a step round the head's foot), its walls there close
// the corner the chamfer cut: the tool's round left between them and the
// chamfer lies beside the base, over no part of the electrode's burning
// face, and is the chamfer's corner as much as the round left on the
// chamfer itself. The head's walls above the base's top are not touched.
void mark_datum_chamfer(const Mesh& body, const Frame& frame, std::vector<Probe>& probes) {
  const CornerCut c = datum_chamfer(body, frame);
  if (c.tag == 0) return;
  for (Probe& p : probes) p.datum_mark = p.face == c.tag || in_cut_corner(c, frame.point(p.at));
}

std::vector<Probe> probes_of(const Mesh& body, double step, size_t most) {
  double area = 0;
  for (const Triangle& t : body.triangles) area += area_of(t);
  // Some `most` points over the faces: big bodies are judged more sparsely.
  double s = std::max(step, std::sqrt(2 * area / static_cast<double>(most)));
  std::vector<Probe> out;
  for (const Triangle& t : body.triangles) triangle_probes(t, body.faces[t.face], s, out);
  edge_probes(body, s, out);
  return out;
}

}  // namespace ncv
