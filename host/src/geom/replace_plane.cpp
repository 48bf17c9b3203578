// Replacing faces of a solid by a plane at any angle to them.
//
// The kernel has no face replacement, so the result is built from a region
// round the face: what lies between the face and the plane beyond the
// plane is cut away from the body, and what lies between them on the body's
// side is added. For a planar face among planar neighbours (convex edges) the region
// is the one behind the neighbours' planes, which extends them exactly; for
// any other face it is the column the face sweeps along the plane's normal
// (or its own), kept behind the planar neighbours it leaves. Several faces
// (a hole's rounded floor) move by the columns each sweeps, and the face on
// the plane keeps their identity.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

#include "modelling.hpp"
#include "query.hpp"
#include "replace_plane.hpp"

namespace kx::geom {

namespace {

// A box of side 2 * size on the side of the plane its normal points to, the
// plane's point at the middle of the face that lies on the plane.
TopoDS_Shape half_space_box(const gp_Pnt& on_plane, const gp_Dir& towards, double size) {
  gp_Dir x = gp_Dir(towards).IsParallel(gp::DX(), 0.1) ? gp_Dir(gp_Vec(towards).Crossed(gp_Vec(gp::DY())))
                                                        : gp_Dir(gp_Vec(towards).Crossed(gp_Vec(gp::DX())));
  gp_Dir y(gp_Vec(towards).Crossed(gp_Vec(x)));
  gp_Pnt corner = on_plane.Translated(-size * gp_Vec(x) - size * gp_Vec(y));
  return BRepPrimAPI_MakeBox(gp_Ax2(corner, towards, x), 2 * size, 2 * size, 2 * size).Shape();
}

TopoDS_Shape boolean_of(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  TopTools_ListOfShape args, tools;
  args.Append(a);
  tools.Append(b);
  op.SetArguments(args);
  op.SetTools(tools);
  op.SetRunParallel(Standard_False);
  op.Build();
  if (!op.IsDone() || op.HasErrors()) fail(UF_err_modeling_failed, "the plane cannot take the face's place");
  return op.Shape();
}

bool has_solid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }

// The face's planar neighbours across convex edges that do not hold the
// direction: what is added must stay behind their planes, as if they were
// extended up to the new plane (plane point nearest `near`, outward normal).
std::vector<gp_Pln> neighbour_limits(const TopoDS_Shape& body, const TopoDS_Face& f, const gp_Dir& d,
                                     const gp_Pnt& near) {
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, anc);
  std::vector<gp_Pln> out;
  TopTools_MapOfShape seen;
  for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
    if (!anc.Contains(ex.Current())) continue;
    for (TopTools_ListIteratorOfListOfShape it(anc.FindFromKey(ex.Current())); it.More(); it.Next()) {
      if (it.Value().IsSame(f) || !seen.Add(it.Value())) continue;
      const TopoDS_Face& g = TopoDS::Face(it.Value());
      BRepAdaptor_Surface gs(g);
      if (gs.GetType() != GeomAbs_Plane) continue;
      gp_Pln pl = gs.Plane();
      gp_Dir ng = outward_plane_normal(g, pl);
      if (std::fabs(gp_Vec(ng).Dot(gp_Vec(d))) < 1e-6) continue;
      double behind = gp_Vec(pl.Location(), near).Dot(gp_Vec(ng));
      if (behind > -1e-6) continue;   // a concave edge: the neighbour does not bound the face
      out.emplace_back(near.Translated(-behind * gp_Vec(ng)), ng);
    }
  }
  return out;
}

// The planes of the face's neighbours (outward normals, through the point
// of each plane nearest `near`) when every neighbour is planar and meets the
// face at a convex edge: the region they bound round the face is then where
// the face may move. Empty otherwise.
std::vector<gp_Pln> convex_planar_neighbours(const TopoDS_Shape& body, const TopoDS_Face& f, const gp_Pnt& near) {
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, anc);
  std::vector<gp_Pln> out;
  TopTools_MapOfShape seen;
  for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
    if (!anc.Contains(ex.Current())) return {};
    for (TopTools_ListIteratorOfListOfShape it(anc.FindFromKey(ex.Current())); it.More(); it.Next()) {
      if (it.Value().IsSame(f) || !seen.Add(it.Value())) continue;
      const TopoDS_Face& g = TopoDS::Face(it.Value());
      BRepAdaptor_Surface gs(g);
      if (gs.GetType() != GeomAbs_Plane) return {};
      gp_Pln pl = gs.Plane();
      gp_Dir ng = outward_plane_normal(g, pl);
      double behind = gp_Vec(pl.Location(), near).Dot(gp_Vec(ng));
      if (behind > -1e-6) return {};
      out.emplace_back(near.Translated(-behind * gp_Vec(ng)), ng);
    }
  }
  return out;
}

// How many of the face's planar neighbours hold the direction in their
// plane: those a sweep along it extends on their own surface.
int neighbours_holding(const TopoDS_Shape& body, const TopoDS_Face& f, const gp_Dir& d) {
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, anc);
  int count = 0;
  TopTools_MapOfShape seen;
  for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
    if (!anc.Contains(ex.Current())) continue;
    for (TopTools_ListIteratorOfListOfShape it(anc.FindFromKey(ex.Current())); it.More(); it.Next()) {
      if (it.Value().IsSame(f) || !seen.Add(it.Value())) continue;
      BRepAdaptor_Surface g(TopoDS::Face(it.Value()));
      if (g.GetType() == GeomAbs_Plane && std::fabs(gp_Vec(g.Plane().Axis().Direction()).Dot(gp_Vec(d))) < 1e-6)
        ++count;
    }
  }
  return count;
}

// The images of a shape of the body through the history (itself when kept).
TopTools_ListOfShape images_of(const BRepTools_History& h, const TopoDS_Shape& s) {
  TopTools_ListOfShape out = h.Modified(s);
  if (out.IsEmpty() && !h.IsRemoved(s)) out.Append(s);
  return out;
}

// Where a face of the set moves to reach the plane: what of the body must go
// (beyond the plane) and what must be added (between the face and the
// plane), both solids or empty shapes.
struct Regions {
  TopoDS_Shape remove, add;
};

// The regions of one face, n the plane's normal turned to the body's
// outside, foot a point of the plane, reach longer than the body.
Regions face_regions(const TopoDS_Shape& s, const TopoDS_Face& f, const gp_Dir& n, const gp_Pnt& foot, double reach,
                     bool alone) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  FaceEval mid = eval_face(f, (u0 + u1) / 2, (v0 + v1) / 2, 0);
  // The column runs along the plane's normal, or along a planar face's own
  // normal when more of its planar neighbours lie along that: the sweep then
  // extends them on their own surfaces up to the plane.
  gp_Dir d = n;
  const bool planar = BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane;
  if (alone && planar && neighbours_holding(s, f, mid.normal) > neighbours_holding(s, f, n)) d = mid.normal;
  reach /= gp_Vec(d).Dot(gp_Vec(n));
  TopoDS_Shape beyond = half_space_box(foot, n, 4 * reach);
  TopoDS_Shape behind = half_space_box(foot, -n, 4 * reach);
  Regions r;
  std::vector<gp_Pln> around;
  if (alone && planar) around = convex_planar_neighbours(s, f, mid.point);
  if (!around.empty()) {
    // A planar face among planar neighbours at convex edges: the region
    // behind every neighbour's plane is where the face moves; the
    // neighbours are extended on their own planes up to the new one.
    TopoDS_Shape region = half_space_box(around[0].Location(), -around[0].Axis().Direction(), 4 * reach);
    for (size_t i = 1; i < around.size(); ++i) {
      BRepAlgoAPI_Common within;
      region = boolean_of(within, region, half_space_box(around[i].Location(), -around[i].Axis().Direction(), 4 * reach));
    }
    BRepAlgoAPI_Common r1, r2, a1, a2;
    r.remove = boolean_of(r2, boolean_of(r1, region, beyond), half_space_box(mid.point, -mid.normal, 4 * reach));
    r.add = boolean_of(a2, boolean_of(a1, region, behind), half_space_box(mid.point, mid.normal, 4 * reach));
    return r;
  }
  // What goes is only what lies between the face and the plane: the column
  // behind the face. Past the face the column may run through air into the
  // body again (a pocket under an overhang, a screw head's room below its
  // shank), and that steel is no business of the face.
  TopoDS_Face outward = TopoDS::Face(f.Oriented(TopAbs_FORWARD));
  TopoDS_Shape up = BRepPrimAPI_MakePrism(outward, gp_Vec(d) * reach).Shape();
  TopoDS_Shape down = BRepPrimAPI_MakePrism(outward, -gp_Vec(d) * reach).Shape();
  BRepAlgoAPI_Common cut_part, add_part;
  r.remove = boolean_of(cut_part, down, beyond);
  r.add = boolean_of(add_part, up, behind);
  for (const gp_Pln& limit : neighbour_limits(s, f, d, mid.point)) {
    if (!has_solid(r.add)) break;
    BRepAlgoAPI_Common keep_behind;
    r.add = boolean_of(keep_behind, r.add, half_space_box(limit.Location(), -limit.Axis().Direction(), 4 * reach));
  }
  return r;
}

// The body with every face's removal cut away and every addition fused on,
// and the history of the steps (null when nothing changed).
TopoDS_Shape apply_regions(const TopoDS_Shape& s, const std::vector<Regions>& regions, Handle(BRepTools_History)& h) {
  TopoDS_Shape now = s;
  auto merge = [&h](const Handle(BRepTools_History)& step) {
    if (h.IsNull()) h = step;
    else h->Merge(step);
  };
  for (const Regions& r : regions) {
    if (!has_solid(r.remove)) continue;
    BRepAlgoAPI_Cut cut;
    now = boolean_of(cut, now, r.remove);
    merge(cut.History());
  }
  for (const Regions& r : regions) {
    if (!has_solid(r.add)) continue;
    BRepAlgoAPI_Fuse fuse;
    now = boolean_of(fuse, now, r.add);
    merge(fuse.History());
  }
  return now;
}

bool in_set(const std::vector<TopoDS_Face>& set, const TopoDS_Shape& s) {
  for (const TopoDS_Face& f : set)
    if (f.IsSame(s)) return true;
  return false;
}

// The piece with faces on one surface that the columns left apart made one;
// seams between two faces of the body as it was stay. from_body: the images
// of the body's faces that were not replaced.
TopoDS_Shape unified(const TopoDS_Shape& piece, const TopTools_MapOfShape& from_body, Handle(BRepTools_History)& h) {
  TopTools_IndexedDataMapOfShapeListOfShape anc;
  TopExp::MapShapesAndAncestors(piece, TopAbs_EDGE, TopAbs_FACE, anc);
  TopTools_MapOfShape keep;
  for (int i = 1; i <= anc.Extent(); ++i) {
    const TopTools_ListOfShape& faces = anc(i);
    if (faces.Extent() == 2 && from_body.Contains(faces.First()) && from_body.Contains(faces.Last()))
      keep.Add(anc.FindKey(i));
  }
  ShapeUpgrade_UnifySameDomain unify(piece, Standard_True, Standard_True, Standard_False);
  unify.KeepShapes(keep);
  unify.Build();
  h->Merge(unify.History());
  return unify.Shape();
}

// The result with no vertex left inside the face on the plane: a replaced
// face's point that lay on the plane (the apex of a drill point's cone
// flattened at its own level) stays in the new face as a vertex of no edge,
// and the kernel's offsets refuse such a face. The face and the result as
// rebuilt; the history goes on to them.
TopoDS_Shape without_loose_vertices(const TopoDS_Shape& result, TopoDS_Face& on_plane, Handle(BRepTools_History)& h) {
  bool loose = false;
  for (TopoDS_Iterator it(on_plane); it.More() && !loose; it.Next()) loose = it.Value().ShapeType() == TopAbs_VERTEX;
  if (!loose) return result;
  TopoDS_Face clean = TopoDS::Face(on_plane.EmptyCopied());
  BRep_Builder builder;
  for (TopoDS_Iterator it(on_plane, Standard_False); it.More(); it.Next())
    if (it.Value().ShapeType() != TopAbs_VERTEX) builder.Add(clean, it.Value());
  Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
  reshape->Replace(on_plane, clean);
  TopoDS_Shape rebuilt = reshape->Apply(result);
  h->Merge(reshape->History());
  on_plane = TopoDS::Face(reshape->Value(on_plane));
  return rebuilt;
}

// The history from the body to the result: every replaced face becomes the
// face on the plane, the others their images.
Handle(BRepTools_History) traced_history(const TopoDS_Shape& s, const std::vector<TopoDS_Face>& replaced,
                                         const TopoDS_Face& on_plane, const BRepTools_History& h) {
  Handle(BRepTools_History) traced = new BRepTools_History;
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Shape& g = ex.Current();
    if (in_set(replaced, g)) {
      traced->AddModified(g, on_plane);
      continue;
    }
    TopTools_ListOfShape im = images_of(h, g);
    if (im.IsEmpty()) traced->Remove(g);
    for (TopTools_ListIteratorOfListOfShape it(im); it.More(); it.Next())
      if (!it.Value().IsSame(g)) traced->AddModified(g, it.Value());
  }
  TopTools_MapOfShape seen;
  for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Shape& e = ex.Current();
    if (!seen.Add(e)) continue;
    TopTools_ListOfShape im = images_of(h, e);
    if (im.IsEmpty()) traced->Remove(e);
    for (TopTools_ListIteratorOfListOfShape it(im); it.More(); it.Next())
      if (!it.Value().IsSame(e)) traced->AddModified(e, it.Value());
  }
  return traced;
}

// The new face of the result on the plane (not an image of a kept face).
TopoDS_Face face_on_plane(const TopoDS_Shape& result, const TopTools_MapOfShape& from_body, const gp_Dir& n,
                          const gp_Pnt& foot) {
  for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& g = TopoDS::Face(ex.Current());
    if (from_body.Contains(g)) continue;
    BRepAdaptor_Surface gs(g);
    if (gs.GetType() != GeomAbs_Plane) continue;
    gp_Pln gp = gs.Plane();
    if (gp.Axis().Direction().IsParallel(n, 1e-6) && gp.Distance(foot) <= 1e-5) return g;
  }
  fail(UF_err_modeling_failed, "the plane cannot take the face's place");
}

// The point of the plane to build on: a planar face of the set that lies
// on the plane but for noise of the data (a floor read from a file, a box's
// extent half a micron off) gives it. Else a slab thinner than the
// kernel's tolerance would stand between that face and the new one, and
// the floor would stay a face of its own beside the face on the plane.
gp_Pnt snapped_foot(const std::vector<TopoDS_Face>& set, const gp_Dir& n, const gp_Pnt& foot) {
  const double noise = 1e-5;
  for (const TopoDS_Face& f : set) {
    BRepAdaptor_Surface fs(f);
    if (fs.GetType() != GeomAbs_Plane || !fs.Plane().Axis().Direction().IsParallel(n, 1e-9)) continue;
    const double gap = gp_Vec(foot, fs.Plane().Location()).Dot(gp_Vec(n));
    if (std::fabs(gap) <= noise) return foot.Translated(gap * gp_Vec(n));
  }
  return foot;
}

}  // namespace

Outcome plane_replace_outcome(const std::vector<tag_t>& faces, const TopoDS_Face& plane_face, bool reverse) {
  if (faces.empty()) fail(UF_err_bad_parameter_number_1, "no faces to replace");
  std::vector<TopoDS_Face> set;
  for (tag_t t : faces) set.push_back(face_shape(t));
  tag_t body = body_of(faces[0]);
  for (tag_t t : faces)
    if (body_of(t) != body) fail(UF_err_bad_parameter_number_1, "faces of several bodies");
  const TopoDS_Shape s = body_payload(body).shape();
  BRepAdaptor_Surface ps(plane_face);
  if (ps.GetType() != GeomAbs_Plane) fail(UF_err_modeling_failed, "the replacement is not a plane");
  gp_Pln plane = ps.Plane();

  // The plane's normal turned to the first face's outside: the body keeps
  // what lies behind the plane. Every face must look the same way.
  double u0, u1, v0, v1;
  BRepTools::UVBounds(set[0], u0, u1, v0, v1);
  FaceEval mid = eval_face(set[0], (u0 + u1) / 2, (v0 + v1) / 2, 0);
  gp_Dir n = plane.Axis().Direction();
  if (gp_Vec(n).Dot(gp_Vec(mid.normal)) < 0) n.Reverse();
  if (reverse) n.Reverse();
  gp_Pnt foot = mid.point.Translated(-gp_Vec(n) * gp_Vec(plane.Location(), mid.point).Dot(gp_Vec(n)));
  foot = snapped_foot(set, n, foot);
  Bnd_Box bb;
  BRepBndLib::Add(s, bb);
  double x0, y0, z0, x1, y1, z1;
  bb.Get(x0, y0, z0, x1, y1, z1);
  double reach = 2 * gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + 10;
  for (const TopoDS_Face& f : set) {
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    FaceEval m = eval_face(f, (u0 + u1) / 2, (v0 + v1) / 2, 0);
    // Several faces go onto one plane only when each looks at it (a hole's
    // rounded floor edge with the floor); a face turned away, such as a
    // side of the body with its top, stays refused.
    double facing = gp_Vec(n).Dot(gp_Vec(m.normal)) * (reverse ? -1 : 1);
    if (facing < (set.size() == 1 ? 0.05 : 0.5)) fail(UF_err_modeling_failed, "the plane stands across the face");
    reach = std::max(reach, 2 * (gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + std::fabs(plane.Distance(m.point))) + 10);
  }

  Outcome out;
  out.inputs = {body};
  try {
    std::vector<Regions> regions;
    for (const TopoDS_Face& f : set) regions.push_back(face_regions(s, f, n, foot, reach, set.size() == 1));
    Handle(BRepTools_History) h;
    TopoDS_Shape now = apply_regions(s, regions, h);
    if (h.IsNull()) fail(UF_err_modeling_failed, "the plane cannot take the face's place");
    std::vector<TopoDS_Shape> pieces = pieces_of(now);
    if (pieces.size() != 1) fail(UF_err_modeling_failed, "the plane would break the body");
    TopTools_MapOfShape from_body;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
      if (in_set(set, ex.Current())) continue;
      TopTools_ListOfShape im = images_of(*h, ex.Current());
      for (TopTools_ListIteratorOfListOfShape it(im); it.More(); it.Next()) from_body.Add(it.Value());
    }
    TopoDS_Shape result = unified(pieces[0], from_body, h);
    TopoDS_Face on_plane = face_on_plane(result, from_body, n, foot);
    result = without_loose_vertices(result, on_plane, h);
    out.history = traced_history(s, set, on_plane, *h);
    out.pieces = {result};
  } catch (const Error&) {
    throw;
  } catch (const Standard_Failure&) {
    fail(UF_err_modeling_failed, "the plane cannot take the face's place");
  }
  require_valid(out.pieces[0], "replace face");
  return out;
}

}  // namespace kx::geom
