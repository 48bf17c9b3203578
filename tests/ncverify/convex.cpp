// GJK's simplex step with the closest point found by trying each face,
// edge and vertex of the simplex (at most four points, so the brute force
// is cheap and free of the case analysis that makes GJK fragile).
#include "convex.hpp"

#include <algorithm>

namespace ncv {

double length(Vec a) { return std::sqrt(dot(a, a)); }

double xy_distance_to_segment(Vec q, Vec a, Vec b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  double ex = q.x - a.x - t * dx, ey = q.y - a.y - t * dy;
  return std::sqrt(ex * ex + ey * ey);
}

Vec triangle_support(const std::array<Vec, 3>& t, Vec d) {
  double a = dot(t[0], d), b = dot(t[1], d), c = dot(t[2], d);
  if (a >= b && a >= c) return t[0];
  return b >= c ? t[1] : t[2];
}

namespace {

// Closest point to the origin of the affine hull of `n` points (1 to 3),
// with its barycentric weights; false when the points are degenerate.
bool affine_closest(const Vec* pts, int n, Vec& out, double* w) {
  if (n == 1) {
    out = pts[0];
    w[0] = 1;
    return true;
  }
  Vec e0 = pts[1] - pts[0];
  if (n == 2) {
    double ee = dot(e0, e0);
    if (ee < 1e-30) return false;
    double l = -dot(pts[0], e0) / ee;
    w[0] = 1 - l;
    w[1] = l;
  } else {
    Vec e1 = pts[2] - pts[0];
    double a = dot(e0, e0), b = dot(e0, e1), c = dot(e1, e1);
    double r0 = -dot(pts[0], e0), r1 = -dot(pts[0], e1);
    double det = a * c - b * b;
    if (std::fabs(det) < 1e-24 * (a * c + 1e-300)) return false;
    double l0 = (r0 * c - r1 * b) / det, l1 = (a * r1 - b * r0) / det;
    w[0] = 1 - l0 - l1;
    w[1] = l0;
    w[2] = l1;
  }
  out = Vec{};
  for (int i = 0; i < n; ++i) out = out + w[i] * pts[i];
  return true;
}

// Whether the origin lies inside the tetrahedron.
bool tetra_holds_origin(const Vec* p) {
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

}  // namespace

Vec reduce_simplex(Simplex& s, bool& inside) {
  inside = false;
  if (s.n == 4 && tetra_holds_origin(s.p)) {
    inside = true;
    return Vec{};
  }
  double best = INFINITY;
  Vec best_point = s.p[s.n - 1];
  unsigned best_mask = 1u << (s.n - 1);
  // The newest point (last) is in the reduced simplex: only subsets holding it.
  unsigned newest = 1u << (s.n - 1);
  for (unsigned mask = newest; mask < (1u << s.n); ++mask) {
    Vec sub[4];
    int k = 0;
    for (int i = 0; i < s.n; ++i)
      if (mask & (1u << i)) sub[k++] = s.p[i];
    if (k > 3) continue;
    Vec p;
    double w[3];
    if (!affine_closest(sub, k, p, w)) continue;
    bool in_hull = true;
    for (int i = 0; i < k; ++i) in_hull = in_hull && w[i] >= -1e-12;
    if (!in_hull) continue;
    double d = dot(p, p);
    if (d < best) {
      best = d;
      best_point = p;
      best_mask = mask;
    }
  }
  Simplex kept;
  for (int i = 0; i < s.n; ++i)
    if (best_mask & (1u << i)) kept.p[kept.n++] = s.p[i];
  s = kept;
  return best_point;
}

}  // namespace ncv
