/*
 * Builds a box tree over a mesh's triangles and adds boxes to the mesh as triangles. index() fills
 * boxes and order, then build() recursively permutes order so that a node covers one contiguous
 * range of it; the triangles stay in place. query() walks the result, so index() has to run again
 * after add_box().
 */
#include "mesh.hpp"

#include <algorithm>

namespace ncv {

void Box::add(Vec p) {
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

void Box::grow(double by) {
  lo = lo - Vec{by, by, by};
  hi = hi + Vec{by, by, by};
}

bool Box::meets(const Box& o) const {
  return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z && o.lo.z <= hi.z;
}

Box triangle_box(const Triangle& t) {
  // Starts inverted (lo 1e300, hi -1e300), so the first point added sets both corners.
  Box b;
  for (const Vec& v : t.v) b.add(v);
  return b;
}

void Mesh::index() {
  std::vector<Box> own;
  own.reserve(triangles.size());
  for (const Triangle& t : triangles) own.push_back(triangle_box(t));
  index(std::move(own));
}

// Needs one box per triangle, in triangle order.
void Mesh::index(std::vector<Box> own) {
  nodes.clear();
  boxes = std::move(own);
  order.resize(triangles.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (!triangles.empty()) build(0, static_cast<int>(order.size()));
}

int Mesh::build(int first, int count) {
  Node n;
  for (int i = first; i < first + count; ++i) {
    const Box& b = boxes[order[i]];
    n.box.add(b.lo);
    n.box.add(b.hi);
  }
  int at = static_cast<int>(nodes.size());
  // Pushed before its children, so the root is node 0, where query() starts. Later writes use the
  // index because the recursion can reallocate nodes.
  nodes.push_back(n);
  if (count <= 8) {
    nodes[at].first = first;
    nodes[at].count = count;
    return at;
  }
  Vec span = n.box.hi - n.box.lo;
  int axis = span.x >= span.y && span.x >= span.z ? 0 : (span.y >= span.z ? 1 : 2);
  auto centre = [&](int t) {
    const Triangle& tr = triangles[t];
    // Three times the centroid coordinate, which orders the same.
    double s = 0;
    for (const Vec& v : tr.v) s += axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    return s;
  };
  int mid = first + count / 2;
  std::nth_element(order.begin() + first, order.begin() + mid, order.begin() + first + count,
                   [&](int a, int b) { return centre(a) < centre(b); });
  int l = build(first, mid - first);
  int r = build(mid, first + count - mid);
  nodes[at].left = l;
  nodes[at].right = r;
  return at;
}

void add_box(Mesh& mesh, const Box& b, const std::string& body) {
  MeshFace f;
  f.body = body;
  mesh.faces.push_back(f);
  int face = static_cast<int>(mesh.faces.size()) - 1;
  Vec c[8];
  // Bits 0, 1, 2 of i pick hi in x, y, z: corner 5 is hi.x, lo.y, hi.z.
  for (int i = 0; i < 8; ++i)
    c[i] = {(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z};
  static const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  Vec centre = 0.5 * (b.lo + b.hi);
  auto add = [&](Vec a, Vec p, Vec q) {
    Vec n = cross(p - a, q - a);
    // Swapping p and q along with the normal keeps the winding in agreement with it.
    if (dot(n, a - centre) < 0) {
      std::swap(p, q);
      n = Vec{} - n;
    }
    mesh.triangles.push_back({{a, p, q}, face, (1.0 / length(n)) * n});
  };
  for (const auto& q : quads) {
    add(c[q[0]], c[q[1]], c[q[2]]);
    add(c[q[0]], c[q[2]], c[q[3]]);
  }
}

}  // namespace ncv
