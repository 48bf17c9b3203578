// Replacing faces of a solid by a plane at any angle to them.
#pragma once

#include "module_guard.hpp"

#include <TopoDS_Face.hxx>

#include <vector>

#include "geom.hpp"

namespace kx::geom {

// The body of the faces with those faces moved onto the plane of
// plane_face: what each face sweeps along the plane's normal beyond the
// plane goes, what lies between the face and the plane on the body's side
// is added; the face on the plane carries the replaced faces' identity (a
// hole's rounded floor and its flat middle become one flat floor). reverse
// keeps the other side of the plane. Fails with UF_err_modeling_failed when
// the plane stands across a face (of several faces, one turned more than 60
// degrees from the plane's normal) or the body would break.
Outcome plane_replace_outcome(const std::vector<tag_t>& faces, const TopoDS_Face& plane_face, bool reverse);

}  // namespace kx::geom
