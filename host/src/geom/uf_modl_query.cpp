// Lists, topology, face and edge queries, measures.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "geom.hpp"
#include "core/modules.hpp"
#include "kept_by_shape.hpp"
#include "lists.hpp"
#include "query.hpp"
#include "uf_modl.h"
#include "uf_object_types.h"

namespace kx::geom {

// ---- lists

uf_list_p_t make_list(const std::vector<tag_t>& tags) {
  auto* head = static_cast<uf_list_p_t>(std::calloc(1, sizeof(uf_list_t)));
  if (!head) fail(UF_err_memory);
  uf_list_p_t last = head;
  for (tag_t t : tags) {
    auto* n = static_cast<uf_list_p_t>(std::calloc(1, sizeof(uf_list_t)));
    if (!n) {
      free_list(head);
      fail(UF_err_memory);
    }
    n->eid = t;
    last->next = n;
    last = n;
  }
  return head;
}

std::vector<tag_t> list_tags(uf_list_p_t list) {
  std::vector<tag_t> v;
  if (!list) return v;
  for (uf_list_p_t n = list->next; n; n = n->next) v.push_back(n->eid);
  return v;
}

void free_list(uf_list_p_t list) {
  while (list) {
    uf_list_p_t next = list->next;
    std::free(list);
    list = next;
  }
}

// ---- shared query helpers

Box box_of(const TopoDS_Shape& s) {
  Bnd_Box b;
  BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
  if (b.IsVoid()) fail(UF_err_geometry_invalid, "empty shape has no extents");
  Box r;
  b.Get(r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5]);
  return r;
}

int face_type_of(const TopoDS_Face& f) {
  BRepAdaptor_Surface s(f, Standard_False);
  switch (s.GetType()) {
    case GeomAbs_Plane: return UF_MODL_PLANAR_FACE;
    case GeomAbs_Cylinder: return UF_MODL_CYLINDRICAL_FACE;
    case GeomAbs_Cone: return UF_MODL_CONICAL_FACE;
    case GeomAbs_Sphere: return UF_MODL_SPHERICAL_FACE;
    case GeomAbs_Torus: return UF_MODL_TOROIDAL_FACE;
    case GeomAbs_SurfaceOfRevolution:
    case GeomAbs_SurfaceOfExtrusion: return UF_MODL_SWEPT_FACE;
    case GeomAbs_OffsetSurface: return UF_MODL_OFFSET_FACE;
    default: return UF_MODL_PARAMETRIC_FACE;
  }
}

namespace {
// The normal at a point where the surface has none of its own (a cone's
// apex, a sphere's pole): the limit of the normals as the point is reached
// from inside the face, taken a millionth of the way towards the middle of
// the face's parameters. False when that has no normal either.
bool limit_normal(const TopoDS_Face& f, const BRepAdaptor_Surface& s, double u, double v, gp_Dir& n) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
  const double nu = u + (um - u) * 1e-6, nv = v + (vm - v) * 1e-6;
  for (const auto& at : {std::make_pair(u, nv), std::make_pair(nu, v), std::make_pair(nu, nv)}) {
    BRepLProp_SLProps near(s, at.first, at.second, 1, 1e-9);
    if (!near.IsNormalDefined()) continue;
    n = near.Normal();
    return true;
  }
  return false;
}
}  // namespace

FaceEval eval_face(const TopoDS_Face& f, double u, double v, int extras) {
  BRepAdaptor_Surface s(f);
  FaceEval e;
  BRepLProp_SLProps props(s, u, v, (extras & kEvalRadii) ? 2 : 1, 1e-9);
  e.point = props.Value();
  e.du = props.D1U();
  e.dv = props.D1V();
  if (extras & kEvalDerivatives) {
    gp_Pnt p;
    gp_Vec du, dv, duv;
    s.D2(u, v, p, du, dv, e.duu, e.dvv, duv);
  }
  gp_Dir n;
  if (!props.IsNormalDefined() && !limit_normal(f, s, u, v, n))
    fail(UF_err_geometry_invalid, "the face has no normal there");
  if (props.IsNormalDefined()) n = props.Normal();
  bool reversed = f.Orientation() == TopAbs_REVERSED;
  e.normal = reversed ? n.Reversed() : n;
  if ((extras & kEvalRadii) && props.IsCurvatureDefined()) {
    // Curvature is signed against the surface normal; seen from outside a
    // convex face bends away from its outward normal (negative curvature).
    double sign = reversed ? -1.0 : 1.0;
    double k[2] = {props.MinCurvature() * sign, props.MaxCurvature() * sign};
    for (int i = 0; i < 2; ++i) e.radii[i] = std::fabs(k[i]) < 1e-12 ? 0.0 : -1.0 / k[i];
  }
  return e;
}

gp_Dir outward_plane_normal(const TopoDS_Face& f, const gp_Pln& plane) {
  // The surface normal is XDirection x YDirection, which is the axis only
  // when the plane's frame is right-handed; booleans and chamfers leave
  // left-handed ones.
  const gp_Ax3& frame = plane.Position();
  gp_Dir n = frame.Direct() ? frame.Direction() : frame.Direction().Reversed();
  return f.Orientation() == TopAbs_REVERSED ? n.Reversed() : n;
}

std::vector<tag_t> faces_in_body_order(const BodyPayload& b, const TopTools_ListOfShape& shapes, tag_t skip) {
  std::set<int> idx;
  for (TopTools_ListIteratorOfListOfShape it(shapes); it.More(); it.Next()) {
    int i = b.face_map().FindIndex(it.Value());
    if (i > 0) idx.insert(i - 1);
  }
  std::vector<tag_t> out;
  for (int i : idx)
    if (b.faces()[i] != skip) out.push_back(b.faces()[i]);
  return out;
}

namespace {

template <class T>
void need(T* p, int code) {
  if (!p) fail(code, "missing output argument");
}

void put3(double out[3], const gp_XYZ& v) {
  out[0] = v.X(); out[1] = v.Y(); out[2] = v.Z();
}

const BodyPayload& body_of_sub(tag_t sub) { return body_payload(body_of(sub)); }

// The edges of a wire in connected order (each edge meets the next, the
// last meets the first), each once, as tags of the body. The wire explorer
// walks the wire on its face; a wire it cannot walk through (one that
// branches) gives the rest of its edges afterwards in the wire's own order,
// so that no edge is ever left out. A seam, met twice, is listed once.
void wire_edges(const BodyPayload& b, const TopoDS_Face& f, const TopoDS_Wire& w, std::vector<tag_t>& out,
                std::set<int>& seen) {
  auto add = [&](const TopoDS_Shape& e) {
    int i = b.edge_map().FindIndex(e);
    if (i > 0 && seen.insert(i).second) out.push_back(b.edges()[i - 1]);
  };
  try {
    for (BRepTools_WireExplorer ex(w, f); ex.More(); ex.Next()) add(ex.Current());
  } catch (const Standard_Failure&) {
    // fall through: the plain order below completes the list
  }
  for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next()) add(ex.Current());
}

// The loops of a face, outer first, as (type, edges).
std::vector<std::pair<int, std::vector<tag_t>>> face_loops(tag_t face) {
  TopoDS_Face f = face_shape(face);
  const BodyPayload& b = body_of_sub(face);
  TopoDS_Wire outer = BRepTools::OuterWire(f);
  std::vector<std::pair<int, std::vector<tag_t>>> loops;
  std::set<int> seen;
  if (!outer.IsNull()) {
    loops.push_back({UF_MODL_LOOP_PERIPHERAL, {}});
    wire_edges(b, f, outer, loops.back().second, seen);
  }
  for (TopExp_Explorer ex(f, TopAbs_WIRE); ex.More(); ex.Next()) {
    if (ex.Current().IsSame(outer)) continue;
    loops.push_back({UF_MODL_LOOP_HOLE, {}});
    wire_edges(b, f, TopoDS::Wire(ex.Current()), loops.back().second, seen);
  }
  return loops;
}

TopTools_ListOfShape faces_of_edge(const BodyPayload& b, const TopoDS_Edge& e) {
  TopTools_ListOfShape out;
  for (int i = 1; i <= b.face_map().Extent(); ++i) {
    for (TopExp_Explorer ex(b.face_map()(i), TopAbs_EDGE); ex.More(); ex.Next()) {
      if (ex.Current().IsSame(e)) {
        out.Append(b.face_map()(i));
        break;
      }
    }
  }
  return out;
}

}  // namespace

}  // namespace kx::geom

using namespace kx;
using namespace kx::geom;

// ---- lists

int UF_MODL_create_list(uf_list_p_t* list) {
  return gapi("UF_MODL_create_list", [&] {
    need(list, UF_err_bad_parameter_number_1);
    *list = make_list({});
  });
}

int UF_MODL_put_list_item(uf_list_p_t list, tag_t object) {
  return gapi("UF_MODL_put_list_item", [&] {
    need(list, UF_err_bad_parameter_number_1);
    uf_list_p_t last = list;
    while (last->next) last = last->next;
    auto* n = static_cast<uf_list_p_t>(std::calloc(1, sizeof(uf_list_t)));
    if (!n) fail(UF_err_memory);
    n->eid = object;
    last->next = n;
  });
}

int UF_MODL_ask_list_count(uf_list_p_t list, int* count) {
  return gapi("UF_MODL_ask_list_count", [&] {
    need(count, UF_err_bad_parameter_number_2);
    *count = static_cast<int>(list_tags(list).size());
  });
}

int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t* object) {
  return gapi("UF_MODL_ask_list_item", [&] {
    need(object, UF_err_bad_parameter_number_3);
    *object = NULL_TAG;
    if (!list || index < 0) fail(UF_err_bad_parameter_number_2, "no such list item");
    uf_list_p_t n = list->next;
    for (int i = 0; n && i < index; ++i) n = n->next;
    if (!n) fail(UF_err_bad_parameter_number_2, "no such list item");
    *object = n->eid;
  });
}

int UF_MODL_delete_list_item(uf_list_p_t* list, tag_t object) {
  return gapi("UF_MODL_delete_list_item", [&] {
    if (!list || !*list) fail(UF_err_bad_parameter_number_1);
    for (uf_list_p_t prev = *list; prev->next; prev = prev->next) {
      if (prev->next->eid == object) {
        uf_list_p_t gone = prev->next;
        prev->next = gone->next;
        std::free(gone);
        return;
      }
    }
    fail(UF_err_bad_parameter_number_2, "not in the list");
  });
}

int UF_MODL_delete_list(uf_list_p_t* list) {
  return gapi("UF_MODL_delete_list", [&] {
    if (!list) return;
    free_list(*list);
    *list = nullptr;
  });
}

int UF_MODL_ask_loop_list_count(uf_loop_p_t loops, int* count) {
  return gapi("UF_MODL_ask_loop_list_count", [&] {
    need(count, UF_err_bad_parameter_number_2);
    int n = 0;
    for (uf_loop_p_t l = loops; l; l = l->next) ++n;
    *count = n;
  });
}

int UF_MODL_ask_loop_list_item(uf_loop_p_t loops, int index, int* type, uf_list_p_t* edges) {
  return gapi("UF_MODL_ask_loop_list_item", [&] {
    uf_loop_p_t l = loops;
    for (int i = 0; l && i < index; ++i) l = l->next;
    if (!l || index < 0) fail(UF_err_bad_parameter_number_2, "no such loop");
    if (type) *type = l->type;
    if (edges) *edges = l->edge_list;
  });
}

int UF_MODL_delete_loop_list(uf_loop_p_t* loops) {
  return gapi("UF_MODL_delete_loop_list", [&] {
    if (!loops) return;
    uf_loop_p_t l = *loops;
    while (l) {
      uf_loop_p_t next = l->next;
      free_list(l->edge_list);
      std::free(l);
      l = next;
    }
    *loops = nullptr;
  });
}

// ---- topology

int UF_MODL_ask_body_type(tag_t body, int* type) {
  return gapi("UF_MODL_ask_body_type", [&] {
    need(type, UF_err_bad_parameter_number_2);
    *type = body_payload(body).is_solid() ? UF_MODL_SOLID_BODY : UF_MODL_SHEET_BODY;
  });
}

int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t* faces) {
  return gapi("UF_MODL_ask_body_faces", [&] {
    need(faces, UF_err_bad_parameter_number_2);
    *faces = make_list(body_payload(body).faces());
  });
}

int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t* edges) {
  return gapi("UF_MODL_ask_body_edges", [&] {
    need(edges, UF_err_bad_parameter_number_2);
    *edges = make_list(body_payload(body).edges());
  });
}

int UF_MODL_ask_face_edges(tag_t face, uf_list_p_t* edges) {
  return gapi("UF_MODL_ask_face_edges", [&] {
    need(edges, UF_err_bad_parameter_number_2);
    std::vector<tag_t> all;
    for (auto& loop : face_loops(face)) all.insert(all.end(), loop.second.begin(), loop.second.end());
    *edges = make_list(all);
  });
}

int UF_MODL_ask_edge_faces(tag_t edge, uf_list_p_t* faces) {
  return gapi("UF_MODL_ask_edge_faces", [&] {
    need(faces, UF_err_bad_parameter_number_2);
    TopoDS_Edge e = edge_shape(edge);
    const BodyPayload& b = body_of_sub(edge);
    *faces = make_list(faces_in_body_order(b, faces_of_edge(b, e), NULL_TAG));
  });
}

int UF_MODL_ask_face_body(tag_t face, tag_t* body) {
  return gapi("UF_MODL_ask_face_body", [&] {
    need(body, UF_err_bad_parameter_number_2);
    face_shape(face);
    *body = body_of(face);
  });
}

int UF_MODL_ask_edge_body(tag_t edge, tag_t* body) {
  return gapi("UF_MODL_ask_edge_body", [&] {
    need(body, UF_err_bad_parameter_number_2);
    edge_shape(edge);
    *body = body_of(edge);
  });
}

int UF_MODL_ask_face_loops(tag_t face, uf_loop_p_t* loops) {
  return gapi("UF_MODL_ask_face_loops", [&] {
    need(loops, UF_err_bad_parameter_number_2);
    *loops = nullptr;
    auto found = face_loops(face);
    uf_loop_p_t head = nullptr, *tail = &head;
    for (auto& [type, edges] : found) {
      auto* l = static_cast<uf_loop_p_t>(std::calloc(1, sizeof(uf_loop_t)));
      if (!l) {
        UF_MODL_delete_loop_list(&head);
        fail(UF_err_memory);
      }
      l->type = type;
      *tail = l;
      tail = &l->next;
      l->edge_list = make_list(edges);
    }
    *loops = head;
  });
}

int UF_MODL_ask_adjac_faces(tag_t face, uf_list_p_t* faces) {
  return gapi("UF_MODL_ask_adjac_faces", [&] {
    need(faces, UF_err_bad_parameter_number_2);
    TopoDS_Face f = face_shape(face);
    const BodyPayload& b = body_of_sub(face);
    TopTools_IndexedDataMapOfShapeListOfShape anc;
    TopExp::MapShapesAndAncestors(b.shape(), TopAbs_EDGE, TopAbs_FACE, anc);
    TopTools_ListOfShape around;
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
      int i = anc.FindIndex(ex.Current());
      if (i > 0) around.Append(anc(i));
    }
    *faces = make_list(faces_in_body_order(b, around, face));
  });
}

int UF_MODL_ask_shared_edges(tag_t face1, tag_t face2, uf_list_p_t* edges) {
  return gapi("UF_MODL_ask_shared_edges", [&] {
    need(edges, UF_err_bad_parameter_number_3);
    TopoDS_Face f1 = face_shape(face1), f2 = face_shape(face2);
    const BodyPayload& b = body_of_sub(face1);
    TopTools_IndexedMapOfShape e2;
    TopExp::MapShapes(f2, TopAbs_EDGE, e2);
    std::set<int> idx;
    for (TopExp_Explorer ex(f1, TopAbs_EDGE); ex.More(); ex.Next())
      if (e2.Contains(ex.Current())) {
        int i = b.edge_map().FindIndex(ex.Current());
        if (i > 0) idx.insert(i - 1);
      }
    std::vector<tag_t> out;
    if (body_of(face1) == body_of(face2))
      for (int i : idx) out.push_back(b.edges()[i]);
    *edges = make_list(out);
  });
}

// ---- faces

int UF_MODL_ask_face_type(tag_t face, int* type) {
  return gapi("UF_MODL_ask_face_type", [&] {
    need(type, UF_err_bad_parameter_number_2);
    *type = face_type_of(face_shape(face));
  });
}

int UF_MODL_ask_face_data(tag_t face, int* type, double point[3], double dir[3], double box[6], double* radius,
                          double* rad_data, int* norm_dir) {
  return gapi("UF_MODL_ask_face_data", [&] {
    TopoDS_Face f = face_shape(face);
    BRepAdaptor_Surface s(f);
    int t = face_type_of(f);
    gp_Pnt p;
    gp_Dir d(0, 0, 1);
    double r = 0, rd = 0;
    bool outward = false;   // dir is already the outward normal
    // The surface's own normal points away from the axis (the tube's centre
    // of a torus) only when its frame is right-handed.
    bool direct = true;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    switch (s.GetType()) {
      case GeomAbs_Plane:
        // A plane reports the face's outward normal, whichever way the
        // kernel's surface runs: callers read dir without the flag.
        p = s.Value((u0 + u1) / 2, (v0 + v1) / 2);
        d = outward_plane_normal(f, s.Plane());
        outward = true;
        break;
      case GeomAbs_Cylinder:
        p = s.Cylinder().Location();
        d = s.Cylinder().Axis().Direction();
        r = s.Cylinder().Radius();
        direct = s.Cylinder().Position().Direct();
        break;
      case GeomAbs_Cone: {
        gp_Cone c = s.Cone();
        d = c.Axis().Direction();
        direct = c.Position().Direct();
        rd = c.SemiAngle();
        // The point on the axis level with the middle of the face, and the radius there.
        gp_Pnt mid = s.Value((u0 + u1) / 2, (v0 + v1) / 2);
        double h = gp_Vec(c.Location(), mid).Dot(gp_Vec(d));
        p = c.Location().Translated(h * gp_Vec(d));
        r = c.RefRadius() + h * std::tan(rd);
        break;
      }
      case GeomAbs_Sphere:
        p = s.Sphere().Location();
        d = s.Sphere().Position().Direction();
        r = s.Sphere().Radius();
        direct = s.Sphere().Position().Direct();
        break;
      case GeomAbs_Torus:
        p = s.Torus().Location();
        d = s.Torus().Axis().Direction();
        r = s.Torus().MajorRadius();
        rd = s.Torus().MinorRadius();
        direct = s.Torus().Position().Direct();
        break;
      default: {
        // Free-form: the point and surface normal at the middle of the face.
        p = s.Value((u0 + u1) / 2, (v0 + v1) / 2);
        BRepLProp_SLProps props(s, (u0 + u1) / 2, (v0 + v1) / 2, 1, 1e-9);
        if (props.IsNormalDefined()) d = props.Normal();
        break;
      }
    }
    if (type) *type = t;
    if (point) put3(point, p.XYZ());
    if (dir) put3(dir, d.XYZ());
    if (box) {
      Box b = box_of(f);
      std::memcpy(box, b.v, sizeof b.v);
    }
    if (radius) *radius = r;
    if (rad_data) *rad_data = rd;
    if (norm_dir) *norm_dir = outward || direct == (f.Orientation() != TopAbs_REVERSED) ? 1 : -1;
  });
}

int UF_MODL_ask_face_props(tag_t face, double param[2], double point[3], double u1[3], double v1[3], double u2[3],
                           double v2[3], double unit_norm[3], double radii[2]) {
  return gapi("UF_MODL_ask_face_props", [&] {
    need(param, UF_err_bad_parameter_number_2);
    int extras = ((u2 || v2) ? kEvalDerivatives : 0) | (radii ? kEvalRadii : 0);
    FaceEval e = eval_face(face_shape(face), param[0], param[1], extras);
    if (point) put3(point, e.point.XYZ());
    if (u1) put3(u1, e.du.XYZ());
    if (v1) put3(v1, e.dv.XYZ());
    if (u2) put3(u2, e.duu.XYZ());
    if (v2) put3(v2, e.dvv.XYZ());
    if (unit_norm) put3(unit_norm, e.normal.XYZ());
    if (radii) {
      radii[0] = e.radii[0];
      radii[1] = e.radii[1];
    }
  });
}

int UF_MODL_ask_face_uv_minmax(tag_t face, double uv[4]) {
  return gapi("UF_MODL_ask_face_uv_minmax", [&] {
    need(uv, UF_err_bad_parameter_number_2);
    face_shape(face);   // fails for a tag that is no face on its body
    const BodyPayload& b = body_payload(object_of(face).parent);
    BodyPayload::UVBox box = b.face_uv_box(b.face_index(face) + 1);
    uv[0] = box.u0;
    uv[1] = box.u1;
    uv[2] = box.v0;
    uv[3] = box.v1;
  });
}

int UF_MODL_ask_face_parm(tag_t face, double ref[3], double parm[2], double face_pnt[3]) {
  return gapi("UF_MODL_ask_face_parm", [&] {
    need(ref, UF_err_bad_parameter_number_2);
    TopoDS_Face f = face_shape(face);
    gp_Pnt q(ref[0], ref[1], ref[2]);
    double u = 0, v = 0;
    gp_Pnt on;
    // The nearest point of the bounded face, then its parameters on the surface.
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), f);
    if (!d.IsDone() || d.NbSolution() == 0) fail(UF_err_modeling_failed, "no nearest point on the face");
    on = d.PointOnShape2(1);
    if (d.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
      d.ParOnFaceS2(1, u, v);
    } else {
      Handle(Geom_Surface) surf = BRep_Tool::Surface(f);
      GeomAPI_ProjectPointOnSurf proj(on, surf);
      if (proj.NbPoints() == 0) fail(UF_err_modeling_failed, "point cannot be put on the face");
      proj.LowerDistanceParameters(u, v);
    }
    if (parm) {
      parm[0] = u;
      parm[1] = v;
    }
    if (face_pnt) put3(face_pnt, on.XYZ());
  });
}

int UF_MODL_ask_face_min_radii(tag_t face, int* num_radii, double radii[2], double positions[6], double params[4]) {
  return gapi("UF_MODL_ask_face_min_radii", [&] {
    need(num_radii, UF_err_bad_parameter_number_2);
    TopoDS_Face f = face_shape(face);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    const int n = 12;
    double best[2] = {0, 0};
    bool found[2] = {false, false};
    gp_Pnt where[2];
    double uv[2][2] = {{0, 0}, {0, 0}};
    BRepClass_FaceClassifier cls;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        double u = u0 + (u1 - u0) * i / n, v = v0 + (v1 - v0) * j / n;
        FaceEval e;
        try {
          e = eval_face(f, u, v);
        } catch (const Error&) {
          continue;
        }
        for (int k = 0; k < 2; ++k) {
          if (e.radii[k] == 0.0) continue;
          if (!found[k] || std::fabs(e.radii[k]) < std::fabs(best[k])) {
            best[k] = e.radii[k];
            found[k] = true;
            where[k] = e.point;
            uv[k][0] = u;
            uv[k][1] = v;
          }
        }
      }
    // The smaller radius first.
    int order[2] = {0, 1};
    if (found[0] && found[1] && std::fabs(best[1]) < std::fabs(best[0])) std::swap(order[0], order[1]);
    if (!found[order[0]]) std::swap(order[0], order[1]);
    int count = (found[0] ? 1 : 0) + (found[1] ? 1 : 0);
    *num_radii = count;
    for (int k = 0; k < 2; ++k) {
      int src = order[k];
      bool ok = k < count;
      if (radii) radii[k] = ok ? best[src] : 0.0;
      if (positions) put3(positions + 3 * k, ok ? where[src].XYZ() : gp_XYZ());
      if (params) {
        params[2 * k] = ok ? uv[src][0] : 0.0;
        params[2 * k + 1] = ok ? uv[src][1] : 0.0;
      }
    }
  });
}

int UF_MODL_ask_face_torus_type(tag_t face, int* torus_type) {
  return gapi("UF_MODL_ask_face_torus_type", [&] {
    need(torus_type, UF_err_bad_parameter_number_2);
    BRepAdaptor_Surface s(face_shape(face));
    if (s.GetType() != GeomAbs_Torus) fail(UF_err_wrong_object_type, "not a toroidal face");
    double R = s.Torus().MajorRadius(), r = s.Torus().MinorRadius();
    *torus_type = R > r ? UF_MODL_TORUS_DOUGHNUT : (R >= 0 ? UF_MODL_TORUS_APPLE : UF_MODL_TORUS_LEMON);
  });
}

// ---- edges and curves

int UF_MODL_ask_edge_type(tag_t edge, int* type) {
  return gapi("UF_MODL_ask_edge_type", [&] {
    need(type, UF_err_bad_parameter_number_2);
    BRepAdaptor_Curve c(edge_shape(edge));
    switch (c.GetType()) {
      case GeomAbs_Line: *type = UF_MODL_LINEAR_EDGE; break;
      case GeomAbs_Circle: *type = UF_MODL_CIRCULAR_EDGE; break;
      case GeomAbs_Ellipse: *type = UF_MODL_ELLIPTICAL_EDGE; break;
      case GeomAbs_BSplineCurve:
      case GeomAbs_BezierCurve: *type = UF_MODL_SPLINE_EDGE; break;
      default: *type = UF_MODL_INTERSECTION_EDGE; break;
    }
  });
}

int UF_MODL_ask_edge_verts(tag_t edge, double p1[3], double p2[3], int* count) {
  return gapi("UF_MODL_ask_edge_verts", [&] {
    need(count, UF_err_bad_parameter_number_4);
    TopoDS_Edge e = edge_shape(edge);
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), a, b);
    // A closed edge (a full circle) has no end vertices to report.
    if (a.IsNull() || b.IsNull() || a.IsSame(b) || BRep_Tool::IsClosed(e)) {
      *count = 0;
      return;
    }
    *count = 2;
    if (p1) put3(p1, BRep_Tool::Pnt(a).XYZ());
    if (p2) put3(p2, BRep_Tool::Pnt(b).XYZ());
  });
}

int UF_MODL_ask_curve_points(tag_t curve, double ctol, double atol, double stol, int* numpts, double** pts) {
  return gapi("UF_MODL_ask_curve_points", [&] {
    need(numpts, UF_err_bad_parameter_number_5);
    need(pts, UF_err_bad_parameter_number_6);
    *numpts = 0;
    *pts = nullptr;
    TopoDS_Shape s = shape_of(curve);
    if (s.ShapeType() != TopAbs_EDGE) fail(UF_err_wrong_object_type, "not an edge or curve");
    BRepAdaptor_Curve c(TopoDS::Edge(s));
    std::vector<gp_Pnt> out;
    if (stol > 0) {
      GCPnts_UniformAbscissa ua(c, stol);
      if (!ua.IsDone()) fail(UF_err_modeling_failed, "curve cannot be stepped");
      for (int i = 1; i <= ua.NbPoints(); ++i) out.push_back(c.Value(ua.Parameter(i)));
      gp_Pnt last = c.Value(c.LastParameter());
      if (out.empty() || out.back().Distance(last) > 1e-9) out.push_back(last);
    } else {
      double chord = ctol > 0 ? ctol : 0.01;
      double angle = atol > 0 ? atol * M_PI / 180.0 : 0.1;
      GCPnts_TangentialDeflection td(c, angle, chord);
      for (int i = 1; i <= td.NbPoints(); ++i) out.push_back(td.Value(i));
    }
    if (out.empty()) fail(UF_err_modeling_failed, "no points on the curve");
    auto* mem = static_cast<double*>(std::malloc(out.size() * 3 * sizeof(double)));
    if (!mem) fail(UF_err_memory);
    for (size_t i = 0; i < out.size(); ++i) put3(mem + 3 * i, out[i].XYZ());
    *numpts = static_cast<int>(out.size());
    *pts = mem;
  });
}

// ---- measures

int UF_MODL_ask_bounding_box(tag_t object, double box[6]) {
  return gapi("UF_MODL_ask_bounding_box", [&] {
    need(box, UF_err_bad_parameter_number_2);
    const Object& o = object_of(object);
    if (auto p = o.as<PlanePayload>()) {
      double v[6] = {p->origin.X(), p->origin.Y(), p->origin.Z(), p->origin.X(), p->origin.Y(), p->origin.Z()};
      std::memcpy(box, v, sizeof v);
      return;
    }
    BodyPayload::TightBox tight;
    if (is_body(o)) {
      tight = body_payload(object).tight_box(0);
    } else if (is_face(o)) {
      const BodyPayload& b = body_payload(o.parent);
      const int i = b.face_index(object);
      if (i < 0) fail(UF_err_object_deleted, "face no longer on its body");
      tight = b.tight_box(i + 1);
    } else {
      Box b = box_of(shape_of(object));
      std::memcpy(box, b.v, sizeof b.v);
      return;
    }
    if (tight.empty) fail(UF_err_geometry_invalid, "empty shape has no extents");
    std::memcpy(box, tight.v, sizeof tight.v);
  });
}

namespace {

struct FaceBoxes {
  std::vector<TopoDS_Shape> faces;
  std::vector<Bnd_Box> boxes;   // from the geometry, so each holds its face
  Bnd_Box all;
};

// A body's boxes come from its payload, worked out once; other shapes'
// each time.
FaceBoxes face_boxes(tag_t object, const TopoDS_Shape& s) {
  FaceBoxes fb;
  if (is_body(object_of(object))) {
    const BodyPayload& body = body_payload(object);
    const std::vector<Bnd_Box>& boxes = body.face_boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].IsVoid()) continue;
      fb.faces.push_back(body.face_map()(static_cast<int>(i) + 1));
      fb.boxes.push_back(boxes[i]);
    }
    fb.all = body.box();
    return fb;
  }
  for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
    Bnd_Box b;
    BRepBndLib::Add(e.Current(), b, Standard_False);
    if (b.IsVoid()) continue;
    fb.faces.push_back(e.Current());
    fb.boxes.push_back(b);
    fb.all.Add(b);
  }
  return fb;
}

size_t nearest_box(const std::vector<Bnd_Box>& boxes, const Bnd_Box& to) {
  size_t best = 0;
  for (size_t i = 1; i < boxes.size(); ++i)
    if (boxes[i].Distance(to) < boxes[best].Distance(to)) best = i;
  return best;
}

// The least distance between two shapes whose boxes are apart (so neither
// holds the other and the distance is that of their faces), measured on the
// few faces that can hold it: the exact distance of the nearest pair of faces
// bounds it, and a face whose box lies farther than that from the other
// shape's faces is left out. False when the boxes meet (the caller measures
// the whole shapes).
bool apart_min_dist(tag_t o1, const TopoDS_Shape& s1, tag_t o2, const TopoDS_Shape& s2, double* d, gp_Pnt* q1,
                    gp_Pnt* q2) {
  FaceBoxes a = face_boxes(o1, s1), b = face_boxes(o2, s2);
  if (a.faces.empty() || b.faces.empty() || a.all.Distance(b.all) <= 0) return false;
  size_t i = nearest_box(a.boxes, b.all);
  size_t j = nearest_box(b.boxes, a.boxes[i]);
  BRepExtrema_DistShapeShape first(a.faces[i], b.faces[j], Extrema_ExtFlag_MIN);
  if (!first.IsDone() || first.NbSolution() == 0) return false;
  double bound = first.Value() + 1e-7;
  TopoDS_Compound near1, near2;
  BRep_Builder build;
  build.MakeCompound(near1);
  build.MakeCompound(near2);
  Bnd_Box kept1;
  for (size_t k = 0; k < a.faces.size(); ++k)
    if (a.boxes[k].Distance(b.all) <= bound) {
      add_for_reading(near1, a.faces[k]);
      kept1.Add(a.boxes[k]);
    }
  for (size_t k = 0; k < b.faces.size(); ++k)
    if (b.boxes[k].Distance(kept1) <= bound) add_for_reading(near2, b.faces[k]);
  BRepExtrema_DistShapeShape ext(near1, near2, Extrema_ExtFlag_MIN);
  if (!ext.IsDone() || ext.NbSolution() == 0) return false;
  *d = ext.Value();
  *q1 = ext.PointOnShape1(1);
  *q2 = ext.PointOnShape2(1);
  return true;
}

void min_dist(tag_t o1, tag_t o2, double* d, double p1[3], double p2[3]) {
  const Object& a = object_of(o1);
  const Object& b = object_of(o2);
  bool plane1 = a.as<PlanePayload>() != nullptr, plane2 = b.as<PlanePayload>() != nullptr;
  if (plane1 && plane2) fail(UF_err_wrong_object_type, "distance between two planes");
  TopoDS_Shape s1 = plane1 ? TopoDS_Shape() : shape_of(o1);
  TopoDS_Shape s2 = plane2 ? TopoDS_Shape() : shape_of(o2);
  if (plane1) s1 = shape_of(o1, &s2);
  if (plane2) s2 = shape_of(o2, &s1);
  double value = 0;
  gp_Pnt q1, q2;
  if (!plane1 && !plane2 && apart_min_dist(o1, s1, o2, s2, &value, &q1, &q2)) {
    if (d) *d = value;
    if (p1) put3(p1, q1.XYZ());
    if (p2) put3(p2, q2.XYZ());
    return;
  }
  BRepExtrema_DistShapeShape ext(s1, s2, Extrema_ExtFlag_MIN);
  if (!ext.IsDone() || ext.NbSolution() == 0) fail(UF_err_modeling_failed, "no minimum distance");
  if (d) *d = ext.Value();
  if (p1) put3(p1, ext.PointOnShape1(1).XYZ());
  if (p2) put3(p2, ext.PointOnShape2(1).XYZ());
}

}  // namespace

int UF_MODL_ask_minimum_dist(tag_t obj1, tag_t obj2, int, double*, int, double*, double* d, double p1[3],
                             double p2[3]) {
  return gapi("UF_MODL_ask_minimum_dist", [&] { min_dist(obj1, obj2, d, p1, p2); });
}

int UF_MODL_ask_minimum_dist_2(tag_t obj1, tag_t obj2, int, double*, int, double*, double* d, double p1[3],
                               double p2[3], double* accuracy) {
  return gapi("UF_MODL_ask_minimum_dist_2", [&] {
    min_dist(obj1, obj2, d, p1, p2);
    if (accuracy) *accuracy = 1e-7;
  });
}

namespace {

// The solid classifiers of the bodies asked about lately, loaded: a command
// that asks where many points lie against one body (the electrode base step
// samples every face of an electrode against each body it meets) builds the
// body's face intersectors, boxes and search tree once, not once a point.
// Emptied with the session, so the bodies it holds go with their part.
using LoadedClassifiers = KeptByShape<BRepClass3d_SolidClassifier, 4>;

LoadedClassifiers& loaded_classifiers() {
  static LoadedClassifiers kept;
  return kept;
}

const bool loaded_classifiers_reset = [] {
  register_session_reset([] { loaded_classifiers().clear(); });
  return true;
}();

BRepClass3d_SolidClassifier& classifier_of(const TopoDS_Shape& shape) {
  if (BRepClass3d_SolidClassifier* kept = loaded_classifiers().find(shape)) return *kept;
  auto classifier = std::make_unique<BRepClass3d_SolidClassifier>();
  classifier->Load(shape);
  return loaded_classifiers().add(shape, std::move(classifier));
}

// The distance measures of the faces asked about lately, each with its face
// loaded: a face's vertices, edges and their boxes are worked out once, not
// for every point asked against it (the electrode base step asks for a grid
// of points on each face it samples). Emptied with the session.
using LoadedFaceDistances = KeptByShape<BRepExtrema_DistShapeShape, 4>;

LoadedFaceDistances& loaded_face_distances() {
  static LoadedFaceDistances kept;
  return kept;
}

const bool loaded_face_distances_reset = [] {
  register_session_reset([] { loaded_face_distances().clear(); });
  return true;
}();

// The distance from p to face f, measured by the face's kept measure; one
// the kernel failed in is dropped, as a classifier is below.
BRepExtrema_DistShapeShape& face_distance(const TopoDS_Face& f, const gp_Pnt& p) {
  BRepExtrema_DistShapeShape* d = loaded_face_distances().find(f);
  if (!d) {
    auto made = std::make_unique<BRepExtrema_DistShapeShape>();
    made->LoadS2(f);
    d = &loaded_face_distances().add(f, std::move(made));
  }
  try {
    d->LoadS1(BRepBuilderAPI_MakeVertex(p).Vertex());
    d->Perform();
  } catch (...) {
    loaded_face_distances().drop_latest();
    throw;
  }
  return *d;
}

// A classifier the kernel failed in is dropped, not asked again: it may have
// been left half way through, unlike a fresh one.
TopAbs_State body_point_state(const TopoDS_Shape& body, const gp_Pnt& p, double tol) {
  BRepClass3d_SolidClassifier& classifier = classifier_of(body);
  try {
    classifier.Perform(p, tol);
  } catch (...) {
    loaded_classifiers().drop_latest();
    throw;
  }
  return classifier.State();
}

// Where p lies against face f: off it, on its boundary or inside it.
int face_point_status(const TopoDS_Face& f, const gp_Pnt& p, double tol) {
  BRepExtrema_DistShapeShape& d = face_distance(f, p);
  if (!d.IsDone() || d.NbSolution() == 0 || d.Value() > tol) return UF_MODL_POINT_OUTSIDE;
  return d.SupportTypeShape2(1) == BRepExtrema_IsInFace ? UF_MODL_POINT_INSIDE : UF_MODL_POINT_ON_BOUNDARY;
}

int body_point_status(const TopoDS_Shape& body, const gp_Pnt& p, double tol) {
  switch (body_point_state(body, p, tol)) {
    case TopAbs_IN: return UF_MODL_POINT_INSIDE;
    case TopAbs_ON: return UF_MODL_POINT_ON_BOUNDARY;
    default: return UF_MODL_POINT_OUTSIDE;
  }
}

// The answers given lately about the points of a few shapes, each the
// kernel's for that shape and point (at the one distance tolerance). The electrode base step
// asks about the same samples of an electrode's face once for each body
// the electrode may run into, and about the same points against a body
// again when the base is checked (a quarter of its questions repeat,
// each a classification or a distance). A body a command changes is a new
// shape, so an answer is never given for what it was before.
struct PointAnswers {
  std::map<std::array<double, 3>, int> status;
};
using KeptPointAnswers = KeptByShape<PointAnswers, 8>;
// More answers than this about one shape start it afresh.
constexpr size_t kMostPointAnswers = 1 << 16;

KeptPointAnswers& kept_point_answers() {
  static KeptPointAnswers kept;
  return kept;
}

const bool kept_point_answers_reset = [] {
  register_session_reset([] { kept_point_answers().clear(); });
  return true;
}();

PointAnswers& point_answers(const TopoDS_Shape& shape) {
  PointAnswers* kept = kept_point_answers().find(shape);
  if (!kept) kept = &kept_point_answers().add(shape, std::make_unique<PointAnswers>());
  if (kept->status.size() >= kMostPointAnswers) kept->status.clear();
  return *kept;
}

}  // namespace

int UF_MODL_ask_point_containment(double point[3], tag_t object, int* status) {
  return gapi("UF_MODL_ask_point_containment", [&] {
    need(point, UF_err_bad_parameter_number_1);
    need(status, UF_err_bad_parameter_number_3);
    const Object& o = object_of(object);
    gp_Pnt q(point[0], point[1], point[2]);
    double tol = distance_tolerance() / 10;
    const bool face = is_face(o);
    const TopoDS_Shape shape = face ? TopoDS_Shape(face_shape(object)) : body_payload(object).shape();
    PointAnswers& answers = point_answers(shape);
    // Adding 0 makes -0 the same point as 0.
    const std::array<double, 3> key{point[0] + 0.0, point[1] + 0.0, point[2] + 0.0};
    auto known = answers.status.find(key);
    if (known != answers.status.end()) {
      *status = known->second;
      return;
    }
    int found = face ? face_point_status(TopoDS::Face(shape), q, tol) : body_point_status(shape, q, tol);
    answers.status.emplace(key, found);
    *status = found;
  });
}

int UF_MODL_ask_mass_props_3d(tag_t* objects, int num_objs, int type, int units, double density, int,
                              double*, double mass_props[47], double statistics[13]) {
  return gapi("UF_MODL_ask_mass_props_3d", [&] {
    if (!objects || num_objs <= 0) fail(UF_err_bad_parameter_number_1, "no objects");
    need(mass_props, UF_err_bad_parameter_number_7);   // the codes stop at 7
    if (type != 1 && type != 2) fail(UF_err_bad_parameter_number_3, "type is 1 (solids) or 2 (thin shells)");
    double f;   // millimetres to the unit system's length
    switch (units) {
      case 1: f = 1 / 25.4; break;
      case 2: f = 1 / 304.8; break;
      case 3: f = 0.1; break;
      case 4: f = 0.001; break;
      default: fail(UF_err_bad_parameter_number_4, "units are 1 to 4");
    }
    GProp_GProps vol, area;
    for (int i = 0; i < num_objs; ++i) {
      const Object& o = object_of(objects[i]);
      TopoDS_Shape s = is_face(o) ? TopoDS_Shape(face_shape(objects[i])) : body_payload(objects[i]).shape();
      if (type == 1 && !is_face(o) && !body_payload(objects[i]).is_solid())
        fail(UF_err_wrong_object_type, "a sheet body has no volume");
      if (type == 1) BRepGProp::VolumeProperties(s, vol);
      BRepGProp::SurfaceProperties(s, area);
    }
    std::fill(mass_props, mass_props + 47, 0.0);
    const GProp_GProps& g = type == 1 ? vol : area;
    double a = area.Mass() * f * f;
    double v = type == 1 ? vol.Mass() * f * f * f : 0.0;
    double m = (type == 1 ? v : a) * density;
    gp_Pnt c = g.Mass() > 0 ? g.CentreOfMass() : gp_Pnt();
    mass_props[0] = a;
    mass_props[1] = v;
    mass_props[2] = m;
    mass_props[3] = c.X() * f;
    mass_props[4] = c.Y() * f;
    mass_props[5] = c.Z() * f;
    mass_props[6] = mass_props[3] * m;
    mass_props[7] = mass_props[4] * m;
    mass_props[8] = mass_props[5] * m;
    if (g.Mass() > 0) {
      gp_Mat in = g.MatrixOfInertia();   // about the centre of mass, per unit density and mm
      double scale = density * std::pow(f, type == 1 ? 5 : 4);
      mass_props[9] = in(1, 1) * scale;
      mass_props[10] = in(2, 2) * scale;
      mass_props[11] = in(3, 3) * scale;
    }
    if (statistics) std::fill(statistics, statistics + 13, 0.0);
  });
}

int UF_MODL_ask_vector_angle(double vec1[3], double vec2[3], double* small_angle, double* large_angle) {
  return gapi("UF_MODL_ask_vector_angle", [&] {
    need(vec1, UF_err_bad_parameter_number_1);
    need(vec2, UF_err_bad_parameter_number_2);
    gp_Vec a(vec1[0], vec1[1], vec1[2]), b(vec2[0], vec2[1], vec2[2]);
    if (a.Magnitude() < 1e-12) fail(UF_err_bad_parameter_number_1, "zero vector");
    if (b.Magnitude() < 1e-12) fail(UF_err_bad_parameter_number_2, "zero vector");
    double s = a.Angle(b);
    if (small_angle) *small_angle = s;
    if (large_angle) *large_angle = 2 * M_PI - s;
  });
}

int UF_MODL_ask_distance_tolerance(double* tolerance) {
  return gapi("UF_MODL_ask_distance_tolerance", [&] {
    need(tolerance, UF_err_bad_parameter_number_1);
    *tolerance = distance_tolerance();
  });
}
