// Triangles of the bodies a programme is checked against, in the frame the
// NC file moves in, with a box tree so a motion visits only the triangles
// near it.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "convex.hpp"

namespace ncv {

struct Box {
  Vec lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  void add(Vec p);
  void grow(double by);
  bool meets(const Box& o) const;
};

struct Triangle {
  Vec v[3];
  int face = -1;        // index into Mesh::faces
  Vec normal;           // unit, out of the body
};

struct MeshFace {
  std::string body;     // which body: "part", "check", "blank"
  int body_index = 0;
  bool planar_floor = false;  // a plane square to the tool axis
  bool finish = false;        // a face the operation is meant to finish
  bool planar = false;        // a plane, whichever way it faces
  int tag = 0;                // the face's tag in the part, 0 for none
};

struct Mesh {
  std::vector<Triangle> triangles;
  std::vector<MeshFace> faces;
  // Builds the box tree; call after the triangles are all in.
  void index();
  // The same with a box of the caller's for each triangle (what a motion
  // standing for the triangle reaches).
  void index(std::vector<Box> own);
  // Calls `visit` with the index of every triangle whose box meets `box`;
  // a `visit` that returns a bool ends the walk by returning false.
  template <class Visit>
  void query(const Box& box, const Visit& visit) const {
    if (nodes.empty()) return;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes[stack[--top]];
      if (!n.box.meets(box)) continue;
      if (n.left < 0) {
        for (int i = n.first; i < n.first + n.count; ++i) {
          if (!boxes[order[i]].meets(box)) continue;
          if constexpr (std::is_same_v<decltype(visit(0)), bool>) {
            if (!visit(order[i])) return;
          } else {
            visit(order[i]);
          }
        }
      } else {
        stack[top++] = n.left;
        stack[top++] = n.right;
      }
    }
  }

  struct Node {
    Box box;
    int left = -1, right = -1;  // children, or -1 for a leaf
    int first = 0, count = 0;   // leaf: range of `order`
  };
  std::vector<Node> nodes;
  std::vector<int> order;
  std::vector<Box> boxes;  // of each triangle

 private:
  int build(int first, int count);
};

Box triangle_box(const Triangle& t);
// Adds the twelve triangles of a box (the blank) as one face.
void add_box(Mesh& mesh, const Box& b, const std::string& body);

}  // namespace ncv
