// Isocline polylines of a face, before they are made curves: the points
// UF_MODL_create_isocline_curves fits its curves through.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <vector>

#include "core/session.hpp"

namespace kx::geom {

// How the grid points are tested against the face's boundary. where_needed
// tests only the ends of grid segments that a crossing lies on, with one
// classifier for the face, and reuses the face's normal grid from the call
// before; every_point tests each grid point with a classifier of its own
// (once per face: the answers do not depend on the direction) and computes
// the normals afresh. Both give the same polylines; every_point is kept as
// the plain reference to check the other against.
enum class IsoclineClassify { where_needed, every_point };

using IsoclinePolyline = std::vector<std::array<double, 3>>;

// The polylines along which the face's outward normal n makes `angle`
// degrees with the direction dir (n . dir = sin(angle)), in the order they
// are made curves. Fails (kx::fail) for a zero direction or a tag that is no
// face; the kernel's exceptions pass through.
KX_INTERNAL std::vector<IsoclinePolyline> isocline_polylines(tag_t face, const double dir[3], double angle,
                                                             IsoclineClassify how);

}  // namespace kx::geom
