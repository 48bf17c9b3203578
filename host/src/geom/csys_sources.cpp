// What the coordinate-system and view modules ask of geometry: the plane of
// a plane, datum plane or planar face (for reflections), the orientation of
// a planar face, an arc or a circular edge (UF_CSYS_ask_matrix_of_object),
// and the extents of bodies, faces, edges and curves (for fitting views),
// absolute and along a view's axes.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include "csys/csys.hpp"
#include "view/view.hpp"
#include "geom.hpp"
#include "query.hpp"
#include "uf_object_types.h"

namespace kx::geom {

namespace {

Mat3 rows_of(const gp_Ax3& ax) {
  const gp_Dir &x = ax.XDirection(), &y = ax.YDirection(), &z = ax.Direction();
  return {x.X(), x.Y(), x.Z(), y.X(), y.Y(), y.Z(), z.X(), z.Y(), z.Z()};
}

// A planar face's frame: its surface's axes, turned over for a reversed face
// so that Z is the outward normal.
std::optional<gp_Ax3> planar_face_frame(const Object& o) {
  if (!is_face(o)) return std::nullopt;
  TopoDS_Face f;
  try {
    f = face_shape(o.tag);
  } catch (const Error&) {
    return std::nullopt;
  }
  BRepAdaptor_Surface s(f, Standard_False);
  if (s.GetType() != GeomAbs_Plane) return std::nullopt;
  gp_Ax3 ax = s.Plane().Position();
  if (f.Orientation() == TopAbs_REVERSED) ax = gp_Ax3(ax.Location(), ax.Direction().Reversed(), ax.XDirection());
  // a surface placed left-handed (mirrored or cut by some booleans) still
  // gives a right-handed frame about its outward normal
  else if (!ax.Direct()) ax = gp_Ax3(ax.Location(), ax.Direction(), ax.XDirection());
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  ax.SetLocation(s.Value((u0 + u1) / 2, (v0 + v1) / 2));
  return ax;
}

std::optional<Plane> plane_source(const Object& o) {
  if (auto p = o.as<PlanePayload>())
    return Plane{{p->origin.X(), p->origin.Y(), p->origin.Z()}, {p->normal.X(), p->normal.Y(), p->normal.Z()}};
  try {
    if (auto ax = planar_face_frame(o)) {
      const gp_Pnt& c = ax->Location();
      const gp_Dir& n = ax->Direction();
      return Plane{{c.X(), c.Y(), c.Z()}, {n.X(), n.Y(), n.Z()}};
    }
  } catch (const Standard_Failure&) {
  }
  return std::nullopt;
}

std::optional<Mat3> matrix_source(const Object& o) {
  try {
    if (auto ax = planar_face_frame(o)) return rows_of(*ax);
    if (auto p = o.as<PlanePayload>()) return rows_of(gp_Ax3(p->origin, p->normal));
    TopoDS_Shape e;
    if (is_edge(o)) e = edge_shape(o.tag);
    else if (auto c = o.as<CurvePayload>(); c && o.type == UF_circle_type) e = c->shape;
    if (!e.IsNull() && e.ShapeType() == TopAbs_EDGE) {
      BRepAdaptor_Curve cv(TopoDS::Edge(e));
      if (cv.GetType() == GeomAbs_Circle) return rows_of(gp_Ax3(cv.Circle().Position()));
    }
  } catch (const Standard_Failure&) {
  } catch (const Error&) {
  }
  return std::nullopt;
}

std::optional<kx::Box> extent_source(const Object& o) {
  try {
    if (o.as<PlanePayload>()) return std::nullopt;   // unbounded
    if (!is_body(o) && !is_face(o) && !is_edge(o) && !o.as<CurvePayload>()) return std::nullopt;
    geom::Box b = box_of(shape_of(o.tag));
    return kx::Box{{b.v[0], b.v[1], b.v[2]}, {b.v[3], b.v[4], b.v[5]}};
  } catch (const Standard_Failure&) {
  } catch (const Error&) {
  }
  return std::nullopt;
}

// The exact box of a shape seen in the frame: the shape moved by the
// rotation that takes absolute coordinates to the frame's.
std::optional<kx::Box> frame_extent_source(const Object& o, const Mat3& axes) {
  try {
    if (o.as<PlanePayload>()) return std::nullopt;   // unbounded
    if (!is_body(o) && !is_face(o) && !is_edge(o) && !o.as<CurvePayload>()) return std::nullopt;
    gp_Trsf to_frame;
    to_frame.SetValues(axes[0], axes[1], axes[2], 0, axes[3], axes[4], axes[5], 0, axes[6], axes[7], axes[8], 0);
    geom::Box b = box_of(shape_of(o.tag).Moved(TopLoc_Location(to_frame)));
    return kx::Box{{b.v[0], b.v[1], b.v[2]}, {b.v[3], b.v[4], b.v[5]}};
  } catch (const Standard_Failure&) {
  } catch (const Error&) {
  }
  return std::nullopt;
}

struct Registrar {
  Registrar() {
    register_plane_source(plane_source);
    register_matrix_source(matrix_source);
    register_extent_source(extent_source);
    register_frame_extent_source(frame_extent_source);
  }
} registrar;

}  // namespace

}  // namespace kx::geom
