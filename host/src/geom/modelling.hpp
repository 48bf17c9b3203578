// Modelling steps shared by the entry points, the transforms and the importers.
#pragma once

#include "module_guard.hpp"

#include <string>
#include <vector>

#include <TopoDS_Face.hxx>

#include "geom.hpp"

namespace kx::geom {

Part& part_of(tag_t object);
// A new body from a shape and its feature; returns the feature.
KX_INTERNAL tag_t new_body_feature(const std::string& feature_name, const TopoDS_Shape& shape, tag_t* body = nullptr);
// Result pieces of a kernel result: its solids, else its shells, else its faces.
std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& result);
// The kernel's verdict on a shape; throws UF_err_modeling_failed when invalid.
void require_valid(const TopoDS_Shape& s, const char* what);
// Applies an outcome and records a feature on its first body; check: have
// the kernel check the pieces first (for the algorithms that can leave a
// broken body; the Boolean builder's results are sound and checking them
// costs more than the Boolean).
tag_t record(const std::string& feature_name, const Outcome& out, bool check = true);
// Faces of one body moved along their normals by their offsets.
Outcome offset_outcome(const std::vector<tag_t>& faces, const std::vector<double>& offsets);
// One face alone, or a shell of the faces: what is left of a cut sheet.
TopoDS_Shape sheet_of_faces(const std::vector<TopoDS_Face>& faces);
// Features of the outcome's used-up tools pass to its body.
void adopt_features(Part& part, const Outcome& out, tag_t body);

}  // namespace kx::geom
