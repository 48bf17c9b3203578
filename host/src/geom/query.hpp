// Query helpers shared inside the geometry module (and the benchmark).
#pragma once

#include "module_guard.hpp"

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <vector>

#include "geom.hpp"

namespace kx::geom {

struct Box {
  double v[6];   // xmin ymin zmin xmax ymax zmax
};
// Exact extents (not enlarged by tolerances).
Box box_of(const TopoDS_Shape& s);
int face_type_of(const TopoDS_Face& f);

struct FaceEval {
  gp_Pnt point;
  gp_Vec du, dv, duu, dvv;
  gp_Dir normal;            // outward: turned for a reversed face
  double radii[2] = {0, 0};  // principal radii; positive convex seen from outside
};
// What to work out besides the point and normal (each costs kernel time).
enum FaceEvalExtras { kEvalDerivatives = 1, kEvalRadii = 2 };
FaceEval eval_face(const TopoDS_Face& f, double u, double v, int extras = kEvalDerivatives | kEvalRadii);

// The outward normal of a planar face on `plane` (its surface), whichever
// way the plane's frame turns and whatever the face's orientation.
gp_Dir outward_plane_normal(const TopoDS_Face& f, const gp_Pln& plane);

// Tags of the faces among `shapes`, in the body's face order, without `skip`.
std::vector<tag_t> faces_in_body_order(const BodyPayload& b, const TopTools_ListOfShape& shapes, tag_t skip);

}  // namespace kx::geom
