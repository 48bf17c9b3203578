// GJK with the closest point of the simplex found by trying each face,
// edge and vertex of it (at most four points, so the brute force is cheap
// and free of the case analysis that makes GJK fragile).
#include "convex.hpp"

#include <cmath>
#include <vector>

namespace ncv {

double length(Vec a) { return std::sqrt(dot(a, a)); }

Vec triangle_support(const std::array<Vec, 3>& t, Vec d) {
  double a = dot(t[0], d), b = dot(t[1], d), c = dot(t[2], d);
  if (a >= b && a >= c) return t[0];
  return b >= c ? t[1] : t[2];
}

namespace {

// Closest point to the origin of the affine hull of `pts` (1 to 3 points),
// with its barycentric weights; false when the points are degenerate.
bool affine_closest(const std::vector<Vec>& pts, Vec& out, std::vector<double>& w) {
  size_t n = pts.size();
  w.assign(n, 0.0);
  if (n == 1) {
    out = pts[0];
    w[0] = 1;
    return true;
  }
  // Solve for weights: minimise |p0 + sum l_i (p_i - p0)|.
  std::vector<Vec> e;
  for (size_t i = 1; i < n; ++i) e.push_back(pts[i] - pts[0]);
  if (n == 2) {
    double ee = dot(e[0], e[0]);
    if (ee < 1e-30) return false;
    double l = -dot(pts[0], e[0]) / ee;
    w = {1 - l, l};
  } else if (n == 3) {
    double a = dot(e[0], e[0]), b = dot(e[0], e[1]), c = dot(e[1], e[1]);
    double r0 = -dot(pts[0], e[0]), r1 = -dot(pts[0], e[1]);
    double det = a * c - b * b;
    if (std::fabs(det) < 1e-24 * (a * c + 1e-300)) return false;
    double l0 = (r0 * c - r1 * b) / det, l1 = (a * r1 - b * r0) / det;
    w = {1 - l0 - l1, l0, l1};
  } else {
    return false;
  }
  out = Vec{};
  for (size_t i = 0; i < n; ++i) out = out + w[i] * pts[i];
  return true;
}

// Whether the origin lies inside the tetrahedron.
bool tetra_holds_origin(const std::vector<Vec>& p) {
  // A flat tetrahedron holds nothing: its faces' sides are all "on".
  Vec e1 = p[1] - p[0], e2 = p[2] - p[0], e3 = p[3] - p[0];
  double volume = std::fabs(dot(cross(e1, e2), e3));
  double scale = length(e1) * length(e2) * length(e3);
  if (volume <= 1e-10 * scale) return false;
  auto side = [&](int a, int b, int c, int d) {
    Vec n = cross(p[b] - p[a], p[c] - p[a]);
    double sd = dot(n, p[d] - p[a]), so = dot(n, Vec{} - p[a]);
    return sd * so >= 0;
  };
  return side(0, 1, 2, 3) && side(0, 1, 3, 2) && side(0, 2, 3, 1) && side(1, 2, 3, 0);
}

// Reduces the simplex to the smallest subset whose hull holds the point
// nearest the origin; returns that point. `inside` when a tetrahedron
// holds the origin.
Vec reduce_simplex(std::vector<Vec>& s, bool& inside) {
  inside = false;
  if (s.size() == 4 && tetra_holds_origin(s)) {
    inside = true;
    return Vec{};
  }
  size_t n = s.size();
  double best = INFINITY;
  Vec best_point;
  unsigned best_mask = 1;
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    std::vector<Vec> sub;
    for (size_t i = 0; i < n; ++i)
      if (mask & (1u << i)) sub.push_back(s[i]);
    if (sub.size() > 3) continue;
    Vec p;
    std::vector<double> w;
    if (!affine_closest(sub, p, w)) continue;
    bool in_hull = true;
    for (double x : w) in_hull = in_hull && x >= -1e-12;
    if (!in_hull) continue;
    double d = dot(p, p);
    if (d < best) {
      best = d;
      best_point = p;
      best_mask = mask;
    }
  }
  std::vector<Vec> kept;
  for (size_t i = 0; i < n; ++i)
    if (best_mask & (1u << i)) kept.push_back(s[i]);
  s = kept;
  return best_point;
}

}  // namespace

double convex_distance(const Support& a, const Support& b, double enough) {
  auto diff = [&](Vec d) { return a(d) - b(Vec{} - d); };
  Vec v = diff(Vec{1, 0, 0});
  std::vector<Vec> simplex{v};
  for (int iter = 0; iter < 100; ++iter) {
    double vv = dot(v, v);
    if (vv < 1e-24) return 0.0;
    Vec w = diff(Vec{} - v);
    double lower = dot(v, w) / std::sqrt(vv);
    if (lower > enough) return lower;
    // No point of the difference lies beyond v by more than rounding: v is closest.
    if (vv - dot(v, w) <= 1e-12 * vv + 1e-18) return std::sqrt(vv);
    for (const Vec& s : simplex)
      if (dot(s - w, s - w) < 1e-24) return std::sqrt(vv);
    simplex.push_back(w);
    bool inside = false;
    Vec nv = reduce_simplex(simplex, inside);
    if (inside) return 0.0;
    if (dot(nv, nv) >= vv) return std::sqrt(vv);  // no progress: converged
    v = nv;
  }
  return length(v);
}

}  // namespace ncv
