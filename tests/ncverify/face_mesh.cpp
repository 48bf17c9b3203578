/*
 * Turns one face into triangles in three ways that share one form of output: reading the mesh
 * stored on the face, meshing a repaired copy, or laying a parameter grid over its surface. The
 * triangle makers append to the caller's vector and report whether they added anything. The
 * fallback entry point tries repair first and sampling second, and accepts either only after
 * comparing its summed area with the kernel's own figure.
 */
#include "face_mesh.hpp"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace ncv {

namespace {

Vec vec(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }

double face_area(const TopoDS_Face& face) {
  GProp_GProps g;
  BRepGProp::SurfaceProperties(face, g);
  return g.Mass();
}

// Whether the triangles cover the face as the kernel measures it.
bool covers(const TopoDS_Face& face, const std::vector<FaceTriangle>& tris) {
  // The tolerance works both ways: for a face of area 50, sums from 49.5 to 50.5 pass, so doubled
  // triangles fail as missing ones do.
  double want = face_area(face);
  return !tris.empty() && std::fabs(triangles_area(tris) - want) <= 0.01 * want;
}

}  // namespace

double triangles_area(const std::vector<FaceTriangle>& tris) {
  double area = 0;
  for (const FaceTriangle& t : tris) area += 0.5 * length(cross(t[1] - t[0], t[2] - t[0]));
  return area;
}

bool meshed_triangles(const TopoDS_Face& face, std::vector<FaceTriangle>& out) {
  TopLoc_Location loc;
  Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
  if (tri.IsNull() || tri->NbTriangles() == 0) return false;
  bool reversed = face.Orientation() == TopAbs_REVERSED;
  for (int i = 1; i <= tri->NbTriangles(); ++i) {
    int a, b, c;
    tri->Triangle(i).Get(a, b, c);
    // Stored triangles follow the surface's normal, so a reversed face needs two corners swapped
    // to make its normals point outward.
    if (reversed) std::swap(b, c);
    out.push_back({vec(tri->Node(a).Transformed(loc.Transformation())),
                   vec(tri->Node(b).Transformed(loc.Transformation())),
                   vec(tri->Node(c).Transformed(loc.Transformation()))});
  }
  return true;
}

// The mesher gives up on some faces the kernel's checker passes (two wires
// sharing a vertex next to a curved edge, met on a base's EDM face); the
// kernel's shape fixing rebuilds the wires into a form it meshes.
bool healed_triangles(const TopoDS_Face& face, double deflection, std::vector<FaceTriangle>& out) {
  // Work on a copy, so that neither the fixing nor the meshing below alters the caller's face.
  Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(BRepBuilderAPI_Copy(face).Shape());
  fix->Perform();
  TopoDS_Shape healed = fix->Shape();
  BRepTools::Clean(healed);
  BRepMesh_IncrementalMesh(healed, deflection, false, 0.2, false);
  // Healing may split the face into several. The call stands before `|| any` so that
  // short-circuiting can't skip the later ones.
  bool any = false;
  for (TopExp_Explorer e(healed, TopAbs_FACE); e.More(); e.Next())
    any = meshed_triangles(TopoDS::Face(e.Current()), out) || any;
  return any;
}

bool sampled_triangles(const TopoDS_Face& face, int cells, std::vector<FaceTriangle>& out) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  if (!(u1 > u0 && v1 > v0) || cells < 1) return false;
  BRepAdaptor_Surface surface(face, true);
  BRepTopAdaptor_FClass2d inside(face, 1e-7);
  double du = (u1 - u0) / cells, dv = (v1 - v0) / cells;
  bool reversed = face.Orientation() == TopAbs_REVERSED;
  size_t before = out.size();
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      double u = u0 + i * du, v = v0 + j * dv;
      // A cell is kept or dropped whole by its centre, so the boundary comes out stepped; a finer
      // grid narrows the error in area.
      if (inside.Perform(gp_Pnt2d(u + 0.5 * du, v + 0.5 * dv)) != TopAbs_IN) continue;
      Vec a = vec(surface.Value(u, v)), b = vec(surface.Value(u + du, v));
      Vec c = vec(surface.Value(u + du, v + dv)), d = vec(surface.Value(u, v + dv));
      // u then v turns as the surface's normal does; a reversed face's
      // outside is the other side.
      if (reversed) {
        out.push_back({a, c, b});
        out.push_back({a, d, c});
      } else {
        out.push_back({a, b, c});
        out.push_back({a, c, d});
      }
    }
  }
  // Compared with the starting size because `out` may already hold other triangles.
  return out.size() > before;
}

bool triangles_again(const TopoDS_Face& face, double deflection, std::vector<FaceTriangle>& out, std::string& how) {
  // Collected apart, so a rejected attempt leaves nothing in `out`.
  std::vector<FaceTriangle> tris;
  if (healed_triangles(face, deflection, tris) && covers(face, tris)) {
    how = "healed copy";
    out.insert(out.end(), tris.begin(), tris.end());
    return true;
  }
  // A healed copy that failed the area check may have left triangles here, and sampling appends.
  tris.clear();
  if (sampled_triangles(face, 400, tris) && covers(face, tris)) {
    how = "sampled on its surface";
    out.insert(out.end(), tris.begin(), tris.end());
    return true;
  }
  how = "neither a healed copy nor a sampling of its surface covers its area";
  return false;
}

}  // namespace ncv
