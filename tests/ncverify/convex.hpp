// Distances between convex sets given by their support functions (GJK),
// and the tool swept along a straight motion as such a set.
#pragma once

#include <array>
#include <cmath>
#include <functional>

namespace ncv {

struct Vec {
  double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec a);
// Distance in plan (x, y) from a point to a segment.
double xy_distance_to_segment(Vec q, Vec a, Vec b);

// A convex set: the point of the set farthest along a direction.
using Support = std::function<Vec(Vec)>;

// The support of a triangle.
Vec triangle_support(const std::array<Vec, 3>& t, Vec d);

// A simplex of GJK: up to four points of the difference of two sets.
struct Simplex {
  Vec p[4];
  int n = 0;
};

// Reduces the simplex to the smallest subset whose hull holds the point
// nearest the origin and returns that point; `inside` when it holds the
// origin itself.
Vec reduce_simplex(Simplex& s, bool& inside);

// Euclidean distance between two convex sets (callables Vec -> Vec giving
// their support); 0 when they meet. Once the distance is known to exceed
// `enough`, a lower bound above it is returned. `start` is the direction
// from a towards b the search begins with: any will do, one near the
// answer saves steps (the result is the same, within the search's 1e-7).
// `last`, when given, gets the search's last direction from b towards a:
// an axis that nearly separates them, for a search of sets nearby.
template <class A, class B>
double convex_distance(const A& a, const B& b, double enough = INFINITY, Vec start = Vec{1, 0, 0},
                       Vec* last = nullptr) {
  auto diff = [&](Vec d) { return a(d) - b(Vec{} - d); };
  Vec v = diff(start);
  auto done = [&](double d) {
    if (last) *last = v;
    return d;
  };
  Simplex simplex;
  simplex.p[simplex.n++] = v;
  for (int iter = 0; iter < 100; ++iter) {
    double vv = dot(v, v);
    if (vv < 1e-24) return done(0.0);
    Vec w = diff(Vec{} - v);
    double lower = dot(v, w) / std::sqrt(vv);
    if (lower > enough) return done(lower);
    // v is within 1e-7 mm of the distance (the gap between |v| and the
    // lower bound): far finer than any tolerance checked, and reached in a
    // few steps even where a shank two metres long makes GJK crawl.
    if (vv - dot(v, w) <= 1e-7 * std::sqrt(vv)) return done(std::sqrt(vv));
    for (int i = 0; i < simplex.n; ++i)
      if (dot(simplex.p[i] - w, simplex.p[i] - w) < 1e-24) return done(std::sqrt(vv));
    simplex.p[simplex.n++] = w;
    bool inside = false;
    Vec nv = reduce_simplex(simplex, inside);
    if (inside) return done(0.0);
    if (dot(nv, nv) >= vv) return done(std::sqrt(vv));  // no progress: converged
    v = nv;
  }
  return done(length(v));
}

}  // namespace ncv
