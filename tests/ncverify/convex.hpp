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

// A convex set: the point of the set farthest along a direction.
using Support = std::function<Vec(Vec)>;

// Euclidean distance between two convex sets; 0 when they meet. Once the
// distance is known to exceed `enough`, a lower bound above it is returned.
double convex_distance(const Support& a, const Support& b, double enough = INFINITY);

// The support of a triangle.
Vec triangle_support(const std::array<Vec, 3>& t, Vec d);

}  // namespace ncv
