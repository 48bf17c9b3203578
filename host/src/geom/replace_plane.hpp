// Replacing one face of a solid by a plane at any angle to it.
#pragma once

#include "module_guard.hpp"

#include <TopoDS_Face.hxx>

#include "geom.hpp"

namespace kx::geom {

// The body of face with that face moved onto the plane of plane_face: what
// the face sweeps along the plane's normal beyond the plane goes, what lies
// between the face and the plane on the body's side is added; the face on
// the plane keeps the replaced face's identity. reverse keeps the other side
// of the plane. Fails with UF_err_modeling_failed when the plane stands
// across the face or the body would break.
Outcome plane_replace_outcome(tag_t face, const TopoDS_Face& plane_face, bool reverse);

}  // namespace kx::geom
