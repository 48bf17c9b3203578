// Distances to planes that exist only for the question: the distance
// methods of the box routines ask six of them per object, and making and
// deleting a plane object for each would spend tags and undo-able store
// changes on scratch geometry.
#include "geom.hpp"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>

#include "kx_geom.h"
#include "core/modules.hpp"

using namespace kx;
using namespace kx::geom;

namespace {

// The box routines ask six planes in a row about one object. The distance
// extractor keeps the object's sub-shapes and their boxes between questions
// (only the plane is loaded again), so the six share one set of buffers
// instead of building and freeing them six times. It holds the object's
// shape, so a shape met again is the same shape, never a new one at a freed
// address.
struct ObjectDistances {
  TopoDS_Shape shape;
  Bnd_Box box;
  std::unique_ptr<BRepExtrema_DistShapeShape> extractor;
};

ObjectDistances& last_object() {
  static ObjectDistances last;
  return last;
}

const bool registered = [] {
  register_session_reset([] { last_object() = ObjectDistances(); });
  return true;
}();

// What the extractor measures from: a solid's shells, not the solid. Given a
// solid, every question first tells whether a vertex of the other shape lies
// inside it (distance 0), on a classifier built anew each time: most of the
// time of a question. The plane's corners lie beyond the object's box (see
// below), so that answer is always no; the shells hold the same faces,
// edges and vertices in the same order, so the distance is measured alike.
TopoDS_Shape measured_shape(const TopoDS_Shape& shape) {
  if (shape.ShapeType() != TopAbs_SOLID) return shape;
  TopoDS_Compound shells;
  BRep_Builder builder;
  builder.MakeCompound(shells);
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(shells, it.Value());
  return shells;
}

ObjectDistances& distances_of(const TopoDS_Shape& shape) {
  ObjectDistances& last = last_object();
  if (last.extractor && last.shape.IsEqual(shape)) return last;
  last = ObjectDistances();
  last.shape = shape;
  store_plane_curves(shape);
  BRepBndLib::Add(shape, last.box);
  last.extractor = std::make_unique<BRepExtrema_DistShapeShape>();
  last.extractor->SetFlag(Extrema_ExtFlag_MIN);
  last.extractor->LoadS1(measured_shape(shape));
  return last;
}

}  // namespace

int kx_ask_plane_distance(tag_t object, const double origin[3], const double normal[3], double* distance) {
  return gapi("kx_ask_plane_distance", [&] {
    if (!origin) fail(UF_err_bad_parameter_number_2);
    if (!normal) fail(UF_err_bad_parameter_number_3);
    if (!distance) fail(UF_err_bad_parameter_number_4);
    gp_Vec n(normal[0], normal[1], normal[2]);
    if (n.Magnitude() < 1e-12) fail(UF_err_bad_parameter_number_3, "a plane needs a normal");
    ObjectDistances& known = distances_of(shape_of(object));
    // The plane is cut to a square around the object's box (the box centre
    // put on the plane), as a plane object would be for this question: its
    // corners lie more than the box's diagonal from the box's centre.
    const Bnd_Box& box = known.box;
    gp_Dir dir(n);
    gp_Pnt o(origin[0], origin[1], origin[2]);
    gp_Pnt centre = o;
    double half = 5e4;
    if (!box.IsVoid()) {
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      gp_Pnt mid((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
      gp_Vec d(o, mid);
      centre = mid.Translated(-(d.Dot(gp_Vec(dir))) * gp_Vec(dir));
      half = std::sqrt(box.SquareExtent()) + 10.0;
    }
    TopoDS_Shape plane = BRepBuilderAPI_MakeFace(gp_Pln(centre, dir), -half, half, -half, half).Face();
    BRepExtrema_DistShapeShape& ext = *known.extractor;
    ext.LoadS2(plane);
    if (!ext.Perform() || ext.NbSolution() == 0) fail(UF_err_modeling_failed, "no distance to the plane");
    *distance = ext.Value();
  });
}
