// Extending a sheet across some of its open edges: each edge grows a strip
// that carries its face on along the face's tangent plane, away from the
// face, and the strips are sewn to the sheet. The sheet keeps its tag and
// faces; the strips are new faces of it.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepFill.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom.hpp"
#include "kx_geom.h"
#include "modelling.hpp"
#include "query.hpp"

using namespace kx;
using namespace kx::geom;

namespace {

constexpr int kSamples = 24;

// The face's outward normal at the edge's parameter t.
gp_Dir normal_at(const TopoDS_Edge& e, const TopoDS_Face& f, double t) {
  BRepAdaptor_Curve2d uv(e, f);
  gp_Pnt2d p = uv.Value(t);
  return eval_face(f, p.X(), p.Y(), 0).normal;
}

// The direction across the edge at t in the face's tangent plane, pointing
// away from the face (sign: +1 or -1 as found once for the edge).
gp_Vec across_at(const TopoDS_Edge& e, const TopoDS_Face& f, double t, int sign) {
  BRepAdaptor_Curve c(e);
  gp_Pnt p;
  gp_Vec d;
  c.D1(t, p, d);
  gp_Vec n(normal_at(e, f, t));
  gp_Vec a = d.Crossed(n);
  if (a.Magnitude() < 1e-12) return gp_Vec(0, 0, 0);
  a.Normalize();
  return a * sign;
}

// +1 when d x n at the edge's middle points away from the face, else -1:
// a point a little way along it must not lie in the face.
int outward_sign(const TopoDS_Edge& e, const TopoDS_Face& f) {
  BRepAdaptor_Curve c(e);
  double t = (c.FirstParameter() + c.LastParameter()) / 2;
  gp_Vec a = across_at(e, f, t, 1);
  BRepAdaptor_Curve2d uv(e, f);
  gp_Pnt2d q = uv.Value(t);
  FaceEval ev = eval_face(f, q.X(), q.Y(), kEvalDerivatives);
  // The step in the face's parameters that moves by a small length along a.
  double step = 0.01;
  double du = ev.du.Magnitude() > 1e-12 ? a.Dot(ev.du) / ev.du.SquareMagnitude() : 0;
  double dv = ev.dv.Magnitude() > 1e-12 ? a.Dot(ev.dv) / ev.dv.SquareMagnitude() : 0;
  BRepClass_FaceClassifier cls(f, gp_Pnt2d(q.X() + du * step, q.Y() + dv * step), 1e-9);
  return cls.State() == TopAbs_IN ? -1 : 1;
}

// Where a strip starts and ends: the edge's end vertex, its point and the
// direction across the edge there.
struct StripEnd {
  TopoDS_Vertex vertex;
  gp_Pnt point;
  gp_Vec across;
};

// The strip grown from the edge by the distance: a prism where the
// direction across the edge stays the same along it, else a ruled face to
// a curve through the moved points.
TopoDS_Shape strip_of(const TopoDS_Edge& e, const TopoDS_Face& f, double distance, std::vector<StripEnd>& ends) {
  int sign = outward_sign(e, f);
  BRepAdaptor_Curve c(e);
  double t0 = c.FirstParameter(), t1 = c.LastParameter();
  std::vector<gp_Pnt> points;
  std::vector<gp_Vec> across;
  for (int i = 0; i <= kSamples; ++i) {
    double t = t0 + (t1 - t0) * i / kSamples;
    gp_Vec a = across_at(e, f, t, sign);
    if (a.Magnitude() < 0.5) fail(UF_err_modeling_failed, "an edge without a direction across it");
    points.push_back(c.Value(t));
    across.push_back(a);
  }
  if (!BRep_Tool::IsClosed(e)) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(e, first, last, Standard_True);
    bool forward = e.Orientation() != TopAbs_REVERSED;
    ends.push_back({forward ? first : last, points.front(), across.front()});
    ends.push_back({forward ? last : first, points.back(), across.back()});
  }
  bool constant = true;
  for (auto& a : across) constant = constant && a.IsEqual(across[0], 1e-7, 1e-7);
  if (constant) return BRepPrimAPI_MakePrism(e, across[0] * distance).Shape();
  TColgp_Array1OfPnt moved(1, kSamples + 1);
  for (int i = 0; i <= kSamples; ++i) moved.SetValue(i + 1, points[i].Translated(across[i] * distance));
  GeomAPI_PointsToBSpline fit(moved, 3, 8, GeomAbs_C2, 1e-6);
  if (!fit.IsDone()) fail(UF_err_modeling_failed, "the moved edge could not be fitted");
  TopoDS_Edge far = BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
  // The ruled face runs between the edge as it lies along the curve.
  TopoDS_Edge near = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
  return BRepFill::Face(near, far);
}

// At a corner where two strips leave in directions a and b less than 120
// degrees apart, a flat patch V, V + d a, V + d (a + b), V + d b fills the
// gap between them, when those four points lie in one plane (two edges of
// one planar face, or of faces that meet flat there). Two strips meet where
// their edges share a vertex: a sheet sewn within a tolerance (or read from
// a file) has its edges' ends apart by up to that tolerance, so their
// points do not tell.
std::vector<TopoDS_Shape> corner_patches(const std::vector<StripEnd>& ends, double distance) {
  std::vector<TopoDS_Shape> patches;
  std::vector<bool> used(ends.size(), false);
  for (size_t i = 0; i < ends.size(); ++i) {
    if (used[i]) continue;
    std::vector<size_t> same;
    for (size_t j = i; j < ends.size(); ++j)
      if (ends[j].vertex.IsSame(ends[i].vertex) || ends[j].point.Distance(ends[i].point) < 1e-6) same.push_back(j);
    for (size_t k : same) used[k] = true;
    if (same.size() != 2) continue;
    gp_Vec a = ends[same[0]].across, b = ends[same[1]].across;
    if (a.IsParallel(b, 1e-6) || a.Dot(b) < -0.5) continue;
    gp_Pnt v = ends[i].vertex.IsNull() ? ends[i].point : BRep_Tool::Pnt(ends[i].vertex);
    gp_Pnt p1 = v.Translated(a * distance), p2 = v.Translated((a + b) * distance), p3 = v.Translated(b * distance);
    gp_Vec n = a.Crossed(b);
    if (std::fabs(gp_Vec(v, p2).Dot(n)) > 1e-7 * distance * n.Magnitude()) continue;
    BRepBuilderAPI_MakePolygon wire(v, p1, p2, p3, Standard_True);
    if (!wire.IsDone()) continue;
    BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_True);
    if (face.IsDone()) patches.push_back(face.Shape());
  }
  return patches;
}

// The first face of the sewn shell that came from the sheet's first face,
// and whether it now faces the other way.
bool reversed_by_sewing(BRepBuilderAPI_Sewing& sew, const TopoDS_Shape& sheet, const TopoDS_Shape& result) {
  TopExp_Explorer ex(sheet, TopAbs_FACE);
  if (!ex.More()) return false;
  TopoDS_Face before = TopoDS::Face(ex.Current());
  TopoDS_Shape after = sew.IsModifiedSubShape(before) ? sew.ModifiedSubShape(before) : before;
  for (TopExp_Explorer rx(result, TopAbs_FACE); rx.More(); rx.Next())
    if (rx.Current().IsSame(after)) {
      double u0, u1, v0, v1;
      BRepTools::UVBounds(before, u0, u1, v0, v1);
      gp_Dir n0 = eval_face(before, (u0 + u1) / 2, (v0 + v1) / 2, 0).normal;
      TopoDS_Face now = TopoDS::Face(rx.Current());
      BRepTools::UVBounds(now, u0, u1, v0, v1);
      gp_Dir n1 = eval_face(now, (u0 + u1) / 2, (v0 + v1) / 2, 0).normal;
      return n0.Dot(n1) < 0;
    }
  return false;
}

double largest_vertex_tolerance(const TopoDS_Shape& s) {
  double largest = 0;
  for (TopExp_Explorer ex(s, TopAbs_VERTEX); ex.More(); ex.Next())
    largest = std::max(largest, BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
  return largest;
}

// Whether the faces along an edge are one face (met twice along a seam).
bool one_face_owns(const TopTools_ListOfShape& faces) {
  for (const TopoDS_Shape& f : faces)
    if (!f.IsSame(faces.First())) return false;
  return !faces.IsEmpty();
}

}  // namespace

int kx_modl_extend_sheet(int num_edges, const tag_t* edges, double distance, tag_t* feature) {
  return gapi("kx_modl_extend_sheet", [&] {
    if (feature) *feature = NULL_TAG;
    if (num_edges <= 0 || !edges) fail(UF_err_bad_parameter_number_1, "no edges");
    if (!(distance > 0)) fail(UF_err_bad_parameter_number_3, "the distance is above 0");
    tag_t sheet = NULL_TAG;
    for (int i = 0; i < num_edges; ++i) {
      if (!is_edge(object_of(edges[i]))) fail(UF_err_bad_parameter_number_2, "not an edge");
      tag_t b = body_of(edges[i]);
      if (sheet == NULL_TAG) sheet = b;
      if (b != sheet) fail(UF_err_bad_parameter_number_2, "edges of two bodies");
    }
    if (body_payload(sheet).is_solid()) fail(UF_err_bad_parameter_number_2, "edges of a solid");
    const TopoDS_Shape s = body_payload(sheet).shape();
    TopTools_IndexedDataMapOfShapeListOfShape owners;
    TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, owners);
    std::vector<TopoDS_Shape> strips;
    std::vector<StripEnd> ends;
    for (int i = 0; i < num_edges; ++i) {
      TopoDS_Edge e = edge_shape(edges[i]);
      int index = owners.FindIndex(e);
      if (index == 0 || !one_face_owns(owners(index))) fail(UF_err_bad_parameter_number_2, "not an open edge");
      TopoDS_Face face = TopoDS::Face(owners(index).First());
      // A revolved face's seam joins the face to itself: the face goes on
      // across it, so there is nothing to grow there.
      if (BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, face)) continue;
      strips.push_back(strip_of(e, face, distance, ends));
    }
    for (auto& patch : corner_patches(ends, distance)) strips.push_back(patch);
    tag_t f = [&] {
      // Within the sheet's own tolerance too: the strips start on edges
      // whose ends may stand that far from the vertices the patches start at.
      BRepBuilderAPI_Sewing sew(std::max({distance_tolerance(), 1e-4, largest_vertex_tolerance(s)}));
      sew.Add(s);
      for (auto& st : strips) sew.Add(st);
      sew.Perform();
      TopoDS_Shape result = sew.SewedShape();
      std::vector<TopoDS_Shape> pieces = pieces_of(result);
      if (pieces.size() != 1) fail(UF_err_modeling_failed, "the strips do not join the sheet");
      if (reversed_by_sewing(sew, s, pieces[0])) pieces[0].Reverse();
      Handle(BRepTools_History) h = new BRepTools_History;
      for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next())
        if (sew.IsModifiedSubShape(ex.Current())) h->AddModified(ex.Current(), sew.ModifiedSubShape(ex.Current()));
      for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next())
        if (sew.IsModifiedSubShape(ex.Current())) h->AddModified(ex.Current(), sew.ModifiedSubShape(ex.Current()));
      Outcome out;
      out.inputs = {sheet};
      out.history = h;
      out.pieces = pieces;
      return record("EXTEND_SHEET", out, true);
    }();
    if (feature) *feature = f;
  });
}
