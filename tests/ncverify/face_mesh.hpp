// Triangles of one face for the path check, taken from the kernel's mesher,
// and, where the mesher gives none, made another way: from a healed copy of
// the face, or by sampling the face on its own surface.
#pragma once

#include <TopoDS_Face.hxx>

#include <array>
#include <string>
#include <vector>

#include "convex.hpp"

namespace ncv {

// Three corners in the part's absolute frame, ordered so that their normal
// points out of the body the face bounds.
using FaceTriangle = std::array<Vec, 3>;

// The face's own triangulation (left by a mesher run on its body); false
// when it has none.
bool meshed_triangles(const TopoDS_Face& face, std::vector<FaceTriangle>& out);

// A copy of the face healed by the kernel's shape fixing and meshed at the
// deflection; false when that too gives no triangles.
bool healed_triangles(const TopoDS_Face& face, double deflection, std::vector<FaceTriangle>& out);

// Cells of a grid on the face's parameter range, kept where their centre
// lies on the face: about `cells` along the longer side.
bool sampled_triangles(const TopoDS_Face& face, int cells, std::vector<FaceTriangle>& out);

// The sum of the triangles' areas.
double triangles_area(const std::vector<FaceTriangle>& tris);

// For a face the mesher gave no triangles: the healed copy's, else the
// sampled ones, each taken only when its area is the face's own (within
// 1 %), so a patch that leaves part of the face out is never judged as the
// whole face. `how` names the way taken; false with `how` saying why when
// neither holds.
bool triangles_again(const TopoDS_Face& face, double deflection, std::vector<FaceTriangle>& out, std::string& how);

}  // namespace ncv
