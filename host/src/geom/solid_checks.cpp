// Questions about solids that a command asks before it keeps a body it
// made: whether it is one sound solid, and how much of it lies in another
// body. Both answered on the kernel's shapes, with no object made, so that
// asking costs no tags, no undo and nothing to tidy away.
#include "geom.hpp"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include "kx_geom.h"

using namespace kx;
using namespace kx::geom;

namespace {

int count_of(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
  int n = 0;
  for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) ++n;
  return n;
}

// Whether every edge of the shape (but a seam or a degenerate one, which
// one face holds twice or alone by its nature) lies between two faces.
bool closed(const TopoDS_Shape& s) {
  TopTools_IndexedDataMapOfShapeListOfShape owners;
  TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, owners);
  for (int i = 1; i <= owners.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(owners.FindKey(i));
    if (BRep_Tool::Degenerated(e)) continue;
    if (owners(i).Extent() < 2) return false;
  }
  return true;
}

int soundness(const TopoDS_Shape& s) {
  if (count_of(s, TopAbs_SOLID) != 1 || count_of(s, TopAbs_SHELL) != 1) return KX_SOLID_NOT_ONE_SOLID;
  if (!closed(s)) return KX_SOLID_OPEN;
  if (!BRepCheck_Analyzer(s, Standard_True).IsValid()) return KX_SOLID_INVALID;
  GProp_GProps props;
  BRepGProp::VolumeProperties(s, props);
  if (!(props.Mass() > 0)) return KX_SOLID_NO_VOLUME;
  // The box of the geometry grown by the shape's tolerances: a face may lie
  // that far beyond its edges, and a block-shaped solid fills its box to
  // within them. A solid holding more than that has shells that overlap or
  // face the wrong way. The volume's integration over freeform faces errs
  // by some millionths of it (a box-shaped electrode of 316.461 mm3 in a
  // slot of a real screw came out at 316.462), so it may pass its box by a
  // ten-thousandth; a body with overlapping shells passes it by far more.
  Bnd_Box box;
  BRepBndLib::AddOptimal(s, box, Standard_False, Standard_True);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  if (props.Mass() > (x1 - x0) * (y1 - y0) * (z1 - z0) * (1 + 1e-4)) return KX_SOLID_BEYOND_ITS_BOX;
  return KX_SOLID_SOUND;
}

const TopoDS_Shape& solid_shape(tag_t body, int argument) {
  const Object& o = object_of(body);
  if (!is_body(o)) fail(argument == 1 ? UF_err_bad_parameter_number_1 : UF_err_bad_parameter_number_2, "not a body");
  const BodyPayload& b = body_payload(body);
  if (!b.is_solid()) fail(argument == 1 ? UF_err_bad_parameter_number_1 : UF_err_bad_parameter_number_2, "not a solid");
  return b.shape();
}

double volume_of_common(BRepAlgoAPI_Common& common) {
  if (!common.IsDone() || common.HasErrors()) fail(UF_err_modeling_failed, "the kernel could not intersect the bodies");
  GProp_GProps props;
  BRepGProp::VolumeProperties(common.Shape(), props);
  return props.Mass() > 0 ? props.Mass() : 0;
}

// The volume the two solids hold in common. A boolean that warns (faces it
// could not orient or place in the result) may leave out the very part in
// question: a trimmed blank on the insert's own revolved surface (one
// surface object in both) came out with nothing in common with the insert
// while 1776 mm3 of it lay in the steel. Such an answer is asked again on a
// copy of the first solid with its own geometry, and the larger answer
// holds: the question is whether a body reaches into the other, and a
// missed part is the fault to avoid.
double common_volume(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  BRepAlgoAPI_Common common;
  build_reading(common, a, b);
  double volume = volume_of_common(common);
  if (!common.HasWarnings()) return volume;
  BRepAlgoAPI_Common again;
  build_reading(again, BRepBuilderAPI_Copy(a, Standard_True).Shape(), b);
  return std::max(volume, volume_of_common(again));
}

}  // namespace

int kx_modl_ask_solid_soundness(tag_t body, int* finding) {
  return gapi("kx_modl_ask_solid_soundness", [&] {
    if (!finding) fail(UF_err_bad_parameter_number_2);
    const Object& o = object_of(body);
    if (!is_body(o)) fail(UF_err_bad_parameter_number_1, "not a body");
    *finding = soundness(body_payload(body).shape());
  });
}

int kx_modl_ask_common_volume(tag_t body, tag_t other, double* volume) {
  return gapi("kx_modl_ask_common_volume", [&] {
    if (!volume) fail(UF_err_bad_parameter_number_3);
    const TopoDS_Shape& a = solid_shape(body, 1);
    const TopoDS_Shape& b = solid_shape(other, 2);
    *volume = 0;
    Bnd_Box ba, bb;
    BRepBndLib::Add(a, ba);
    BRepBndLib::Add(b, bb);
    if (ba.IsOut(bb)) return;
    *volume = common_volume(a, b);
  });
}
