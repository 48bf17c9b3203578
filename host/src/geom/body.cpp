#include "geom.hpp"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/model_size.hpp"
#include "guarded_read.hpp"
#include "uf_object_types.h"

// The coordinate-system module answers the work coordinate system; until it
// is linked in, these resolve to null and the absolute frame is used.
extern "C" {
int UF_CSYS_ask_wcs(tag_t* wcs) __attribute__((weak));
int UF_CSYS_ask_csys_info(tag_t csys, tag_t* matrix, double origin[3]) __attribute__((weak));
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]) __attribute__((weak));
}

namespace kx::geom {

bool shape_within_model_size(const TopoDS_Shape& s) {
  for (TopExp_Explorer ex(s, TopAbs_VERTEX); ex.More(); ex.Next()) {
    gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
    const double xyz[3] = {p.X(), p.Y(), p.Z()};
    if (!within_model_size(xyz, 3)) return false;
  }
  // A face or edge may have no vertex at all (a plane without bounds, a
  // whole line): its surface or curve over the face's or edge's own range.
  try {
    Bnd_Box box;
    BRepBndLib::Add(s, box, Standard_False);
    if (box.IsVoid()) return true;
    if (box.IsOpen()) return false;
    double c[6];
    box.Get(c[0], c[1], c[2], c[3], c[4], c[5]);
    return within_model_size(c, 6);
  } catch (const Standard_Failure&) {
    return false;
  }
}

std::string shape_fault(const TopoDS_Shape& s) {
  if (s.IsNull()) return "";
  for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) {
    const TopoDS_Shape& solid = ex.Current();
    if (!BRepCheck_Analyzer(solid).IsValid()) return "a faulty solid";
    for (TopExp_Explorer sh(solid, TopAbs_SHELL); sh.More(); sh.Next())
      if (BRepCheck_Shell(TopoDS::Shell(sh.Current())).Closed() != BRepCheck_NoError) return "a solid that is not closed";
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    if (!std::isfinite(props.Mass()) || props.Mass() <= 0) return "a solid without volume";
  }
  if (!shape_within_model_size(s)) return "a shape beyond the model's size";
  return "";
}

void add_for_reading(TopoDS_Shape& compound, const TopoDS_Shape& shape) {
  const bool was_free = shape.Free();
  BRep_Builder().Add(compound, shape);
  TopoDS_Shape same = shape;
  same.Free(was_free);
}

Handle(TopTools_HSequenceOfShape) wires_for_reading(Handle(TopTools_HSequenceOfShape) edges,
                                                   double tolerance) {
  std::vector<bool> was_free;
  for (int i = 1; i <= edges->Length(); ++i) was_free.push_back(edges->Value(i).Free());
  Handle(TopTools_HSequenceOfShape) wires;
  ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, tolerance, Standard_False, wires);
  for (int i = 1; i <= edges->Length(); ++i) edges->ChangeValue(i).Free(was_free[i - 1]);
  return wires;
}

void build_reading(BRepAlgoAPI_BooleanOperation& op, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  TopTools_ListOfShape first, second;
  first.Append(a);
  second.Append(b);
  op.SetArguments(first);
  op.SetTools(second);
  op.SetNonDestructive(Standard_True);
  op.Build();
}

namespace {

std::string shape_to_text(const TopoDS_Shape& s) {
  std::ostringstream os;
  os.precision(17);
  BRepTools::Write(s, os, Standard_False, Standard_False, TopTools_FormatVersion_CURRENT);
  return os.str();
}

// Refuses a shape read from a file that reaches beyond the model's size:
// measuring or drawing it would take the kernel where its arithmetic fails.
void check_within_model(const TopoDS_Shape& s) {
  if (!shape_within_model_size(s)) fail(UF_err_part_damaged, "a shape lies beyond the model's size");
}

// A shape of a part file: read under the kernel's guard, then checked.
TopoDS_Shape stored_shape(const std::string& text) {
  TopoDS_Shape s = shape_from_text(text, UF_err_part_damaged);
  check_within_model(s);
  return s;
}

void write_tags(ByteWriter& w, const std::vector<tag_t>& tags) {
  w.u32(static_cast<uint32_t>(tags.size()));
  for (tag_t t : tags) w.u32(t);
}

std::vector<tag_t> read_tags(ByteReader& r) {
  uint32_t n = r.u32();
  if (n > r.left() / 4) fail(UF_err_part_damaged, "tag list runs past its record");
  std::vector<tag_t> v(n);
  for (auto& t : v) t = r.u32();
  return v;
}

void remap_all(std::vector<tag_t>& tags, const TagRemap& map) {
  for (auto& t : tags) t = map(t);
}

struct Registrar {
  Registrar() {
    register_payload_kind("kx.body", [](ByteReader& r) -> std::shared_ptr<Payload> {
      TopoDS_Shape s = stored_shape(r.str());
      auto faces = read_tags(r);
      auto edges = read_tags(r);
      auto p = std::make_shared<BodyPayload>(s, faces, edges);
      if (p->face_map().Extent() != static_cast<int>(faces.size()) ||
          p->edge_map().Extent() != static_cast<int>(edges.size()))
        fail(UF_err_part_damaged, "a body's faces do not match its shape");
      return p;
    });
    register_payload_kind("kx.curve", [](ByteReader& r) -> std::shared_ptr<Payload> {
      auto p = std::make_shared<CurvePayload>();
      p->shape = stored_shape(r.str());
      p->matrix = r.u32();
      uint32_t n = r.u32();
      if (n > r.left() / 8) fail(UF_err_part_damaged, "curve data runs past its record");
      p->data.resize(n);
      for (auto& d : p->data) d = r.f64();
      return p;
    });
    register_payload_kind("kx.plane", [](ByteReader& r) -> std::shared_ptr<Payload> {
      auto p = std::make_shared<PlanePayload>();
      double v[6];
      for (double& d : v) d = r.f64();
      if (!within_model_size(v, 3)) fail(UF_err_part_damaged, "a plane beyond the model's size");
      p->origin = gp_Pnt(v[0], v[1], v[2]);
      gp_Vec n(v[3], v[4], v[5]);
      if (!within_model_size(v + 3, 3) || n.Magnitude() < 1e-12) fail(UF_err_part_damaged, "a plane without a normal");
      p->normal = gp_Dir(n);
      return p;
    });
    register_payload_kind("kx.feature", [](ByteReader& r) -> std::shared_ptr<Payload> {
      auto p = std::make_shared<FeaturePayload>();
      p->name = r.str();
      p->body = r.u32();
      p->made_body = r.u8() != 0;
      p->faces = read_tags(r);
      p->edges = read_tags(r);
      p->recipe_faces = read_tags(r);
      if (r.u32() != p->recipe_faces.size()) fail(UF_err_part_damaged, "a feature's offsets do not match its faces");
      for (size_t i = 0; i < p->recipe_faces.size(); ++i) p->recipe_offsets.push_back(r.f64());
      return p;
    });
  }
} registrar;

}  // namespace

// ---- payloads

BodyPayload::BodyPayload(TopoDS_Shape shape, std::vector<tag_t> faces, std::vector<tag_t> edges)
    : shape_(std::move(shape)), faces_(std::move(faces)), edges_(std::move(edges)) {
  TopExp::MapShapes(shape_, TopAbs_FACE, face_map_);
  TopExp::MapShapes(shape_, TopAbs_EDGE, edge_map_);
  index_tags();
}

void BodyPayload::index_tags() {
  face_at_.clear();
  edge_at_.clear();
  for (size_t i = 0; i < faces_.size(); ++i) face_at_[faces_[i]] = static_cast<int>(i);
  for (size_t i = 0; i < edges_.size(); ++i) edge_at_[edges_[i]] = static_cast<int>(i);
}

void BodyPayload::save(ByteWriter& out) const {
  out.str(shape_to_text(shape_));
  write_tags(out, faces_);
  write_tags(out, edges_);
}

// The kernel reads back what its writer wrote of a shape it holds: what the
// loader checks beyond that is the shape's extent and its tags.
bool BodyPayload::check_as_saved() const {
  check_within_model(shape_);
  if (face_map_.Extent() != static_cast<int>(faces_.size()) || edge_map_.Extent() != static_cast<int>(edges_.size()))
    fail(UF_err_part_damaged, "a body's faces do not match its shape");
  return true;
}

void BodyPayload::remap_tags(const TagRemap& map) {
  remap_all(faces_, map);
  remap_all(edges_, map);
  index_tags();
}

std::shared_ptr<Payload> BodyPayload::clone() const { return std::make_shared<BodyPayload>(*this); }

void BodyPayload::find_boxes() const {
  if (boxes_) return;
  auto found = std::make_shared<std::pair<std::vector<Bnd_Box>, Bnd_Box>>();
  for (int i = 1; i <= face_map_.Extent(); ++i) {
    Bnd_Box b;
    BRepBndLib::Add(face_map_(i), b, Standard_False);
    found->first.push_back(b);
    found->second.Add(b);
  }
  boxes_ = std::move(found);
}

const std::vector<Bnd_Box>& BodyPayload::face_boxes() const {
  find_boxes();
  return boxes_->first;
}

const Bnd_Box& BodyPayload::box() const {
  find_boxes();
  return boxes_->second;
}

BodyPayload::FaceMeasure measure_face(const TopoDS_Shape& face) {
  BodyPayload::FaceMeasure m;
  m.known = true;
  const TopAbs_Orientation o = face.Orientation();
  // Internal and external faces bound nothing; a body with one is measured whole.
  m.summable = o == TopAbs_FORWARD || o == TopAbs_REVERSED;
  if (!m.summable) return m;
  // Every face about the same point (the origin), whatever its location, so
  // that the terms of a body's faces sum to its volume.
  const TopoDS_Face& f = TopoDS::Face(face);
  BRepGProp_Face surface(f);
  const gp_Pnt origin(0, 0, 0);
  if (surface.NaturalRestriction()) {
    m.volume = BRepGProp_Vinert(surface, origin).Mass();
  } else {
    BRepGProp_Domain domain(f);
    m.volume = BRepGProp_Vinert(surface, domain, origin).Mass();
  }
  GProp_GProps area;
  BRepGProp::SurfaceProperties(face, area);
  m.area = area.Mass();
  return m;
}

BodyPayload::TightBox BodyPayload::tight_box(int i) const {
  if (!tight_boxes_) tight_boxes_ = std::make_shared<std::vector<TightBox>>(static_cast<size_t>(face_map_.Extent()) + 1);
  TightBox& b = (*tight_boxes_)[static_cast<size_t>(i)];
  if (!b.known) {
    Bnd_Box box;
    BRepBndLib::AddOptimal(i == 0 ? shape_ : face_map_(i), box, Standard_False, Standard_False);
    b.empty = box.IsVoid();
    if (!b.empty) box.Get(b.v[0], b.v[1], b.v[2], b.v[3], b.v[4], b.v[5]);
    b.known = true;
  }
  return b;
}

BodyPayload::UVBox BodyPayload::face_uv_box(int i) const {
  if (!uv_boxes_) uv_boxes_ = std::make_shared<std::vector<UVBox>>(static_cast<size_t>(face_map_.Extent()));
  UVBox& b = (*uv_boxes_)[static_cast<size_t>(i - 1)];
  if (!b.known) {
    BRepTools::UVBounds(TopoDS::Face(face_map_(i)), b.u0, b.u1, b.v0, b.v1);
    b.known = true;
  }
  return b;
}

BodyPayload::FaceMeasure BodyPayload::face_measure(int i) const {
  if (!measures_) measures_ = std::make_shared<std::vector<FaceMeasure>>(static_cast<size_t>(face_map_.Extent()));
  FaceMeasure& m = (*measures_)[static_cast<size_t>(i - 1)];
  if (!m.known) m = measure_face(face_map_(i));
  return m;
}

void BodyPayload::take_measures(const TopTools_IndexedMapOfShape& faces, const std::vector<FaceMeasure>& measures) const {
  if (!measures_) measures_ = std::make_shared<std::vector<FaceMeasure>>(static_cast<size_t>(face_map_.Extent()));
  for (int i = 1; i <= face_map_.Extent(); ++i) {
    const int at = faces.FindIndex(face_map_(i));
    FaceMeasure& mine = (*measures_)[static_cast<size_t>(i - 1)];
    const TopAbs_Orientation o = face_map_(i).Orientation();
    if (at == 0 || mine.known || !measures[static_cast<size_t>(at - 1)].summable ||
        (o != TopAbs_FORWARD && o != TopAbs_REVERSED))
      continue;
    mine = measures[static_cast<size_t>(at - 1)];
    // The same face the other way round bounds the body from its other side.
    if (faces(at).Orientation() != face_map_(i).Orientation()) mine.volume = -mine.volume;
  }
}

int BodyPayload::face_index(tag_t t) const {
  auto it = face_at_.find(t);
  return it == face_at_.end() ? -1 : it->second;
}

int BodyPayload::edge_index(tag_t t) const {
  auto it = edge_at_.find(t);
  return it == edge_at_.end() ? -1 : it->second;
}

bool BodyPayload::is_solid() const {
  TopExp_Explorer ex(shape_, TopAbs_SOLID);
  return ex.More();
}

void CurvePayload::save(ByteWriter& out) const {
  out.str(shape_to_text(shape));
  out.u32(matrix);
  out.u32(static_cast<uint32_t>(data.size()));
  for (double d : data) out.f64(d);
}

// As a body's: the loader checks the shape's extent beyond the kernel's read.
bool CurvePayload::check_as_saved() const {
  check_within_model(shape);
  return true;
}

void CurvePayload::remap_tags(const TagRemap& map) { matrix = map(matrix); }

void PlanePayload::save(ByteWriter& out) const {
  out.f64(origin.X()); out.f64(origin.Y()); out.f64(origin.Z());
  out.f64(normal.X()); out.f64(normal.Y()); out.f64(normal.Z());
}

void FeaturePayload::save(ByteWriter& out) const {
  out.str(name);
  out.u32(body);
  out.u8(made_body ? 1 : 0);
  write_tags(out, faces);
  write_tags(out, edges);
  write_tags(out, recipe_faces);
  out.u32(static_cast<uint32_t>(recipe_offsets.size()));
  for (double d : recipe_offsets) out.f64(d);
}

void FeaturePayload::remap_tags(const TagRemap& map) {
  body = map(body);
  remap_all(faces, map);
  remap_all(edges, map);
  remap_all(recipe_faces, map);
  before.clear();   // saved tags of another session mean nothing here
  has_before = false;
}

// ---- access

const Object& object_of(tag_t t) { return session().get(t); }

bool is_body(const Object& o) { return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype && o.parent == NULL_TAG; }
bool is_face(const Object& o) { return o.type == UF_solid_type && o.subtype == UF_solid_face_subtype; }
bool is_edge(const Object& o) { return o.type == UF_solid_type && o.subtype == UF_solid_edge_subtype; }

const BodyPayload& body_payload(tag_t body) {
  const Object& o = object_of(body);
  const BodyPayload* p = o.as<BodyPayload>();
  if (!is_body(o) || !p) fail(UF_err_wrong_object_type, "not a body");
  return *p;
}

tag_t body_of(tag_t t) {
  const Object& o = object_of(t);
  if (is_body(o)) return t;
  if ((is_face(o) || is_edge(o)) && o.parent != NULL_TAG) return o.parent;
  fail(UF_err_wrong_object_type, "not a body, face or edge");
}

TopoDS_Face face_shape(tag_t face) {
  const Object& o = object_of(face);
  if (!is_face(o)) fail(UF_err_wrong_object_type, "not a face");
  const BodyPayload& b = body_payload(o.parent);
  int i = b.face_index(face);
  if (i < 0) fail(UF_err_object_deleted, "face no longer on its body");
  return TopoDS::Face(b.face_map()(i + 1));
}

TopoDS_Edge edge_shape(tag_t edge) {
  const Object& o = object_of(edge);
  if (!is_edge(o)) fail(UF_err_wrong_object_type, "not an edge");
  const BodyPayload& b = body_payload(o.parent);
  int i = b.edge_index(edge);
  if (i < 0) fail(UF_err_object_deleted, "edge no longer on its body");
  return TopoDS::Edge(b.edge_map()(i + 1));
}

TopoDS_Shape shape_of(tag_t t, const TopoDS_Shape* around) {
  const Object& o = object_of(t);
  if (is_body(o)) return body_payload(t).shape();
  if (is_face(o)) return face_shape(t);
  if (is_edge(o)) return edge_shape(t);
  if (auto c = o.as<CurvePayload>()) return c->shape;
  if (auto p = o.as<PlanePayload>()) {
    double half = 5e4;
    gp_Pnt centre = p->origin;
    if (around && !around->IsNull()) {
      Bnd_Box box;
      BRepBndLib::Add(*around, box);
      if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        gp_Pnt mid((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        double diag = std::sqrt(box.SquareExtent());
        gp_Vec d(p->origin, mid);
        gp_Vec n(p->normal);
        centre = mid.Translated(-(d.Dot(n)) * n);   // the box centre put on the plane
        half = diag + 10.0;
      }
    }
    gp_Pln pln(centre, p->normal);
    return BRepBuilderAPI_MakeFace(pln, -half, half, -half, half).Face();
  }
  fail(UF_err_wrong_object_type, "not a geometric object");
}

// ---- bodies

namespace {

Object sub_object(int subtype, tag_t body, const DisplayProps& disp) {
  Object o;
  o.tag = session().next_tag();
  o.type = UF_solid_type;
  o.subtype = subtype;
  o.parent = body;
  o.disp = disp;
  return o;
}

}  // namespace

tag_t add_body(Part& part, const TopoDS_Shape& shape) {
  Session& s = session();
  Object body;
  body.tag = s.next_tag();
  body.type = UF_solid_type;
  body.subtype = UF_solid_body_subtype;
  body.disp.layer = part.state.work_layer;
  TopTools_IndexedMapOfShape fm, em;
  TopExp::MapShapes(shape, TopAbs_FACE, fm);
  TopExp::MapShapes(shape, TopAbs_EDGE, em);
  std::vector<Object> subs;
  std::vector<tag_t> faces, edges;
  for (int i = 1; i <= fm.Extent(); ++i) {
    subs.push_back(sub_object(UF_solid_face_subtype, body.tag, body.disp));
    faces.push_back(subs.back().tag);
  }
  for (int i = 1; i <= em.Extent(); ++i) {
    subs.push_back(sub_object(UF_solid_edge_subtype, body.tag, body.disp));
    edges.push_back(subs.back().tag);
  }
  body.payload = std::make_shared<BodyPayload>(shape, faces, edges);
  tag_t t = s.add(part, std::move(body));
  for (auto& o : subs) s.add(part, std::move(o));
  return t;
}

// Face markers that name one face of a body: the electrode base's bottom
// and EDM faces (also of a base built on the work coordinate system), the
// EDM-direction face, the engraving faces, the picked axis faces and the
// tilted touch-off faces (each marks one picked face). Compared without
// regard to case, as attribute titles are.
static const char* const kSingleFaceMarkers[] = {
    "ELEC_BASE_BOTTOM_FACE",         "ELEC_BASE_EDM_FACE",
    "ELEC_BASE_BOTTOM_FACE_WCS",     "ELEC_BASE_EDM_FACE_WCS",
    "ELEC_EDM_DIR_FACE",             "ELEC_TOP_KZ_FACE",
    "ELEC_SIDE_KZ_FACE",             "INPUT_POS_Z_DIR_CYLINDER_FACE",
    "INPUT_NEG_Z_DIR_CYLINDER_FACE", "INPUT_POS_Z_DIR_FACE",
    "INPUT_NEG_Z_DIR_FACE",          "INPUT_POS_X_DIR_FACE",
    "INPUT_POS_Y_DIR_FACE",          "TILT_ELEC_EDM_FACE",
};

bool is_single_face_marker(const std::string& title) {
  for (const char* m : kSingleFaceMarkers)
    if (iequals(title, m)) return true;
  return false;
}

namespace {

// One kind of sub-shape (faces or edges) traced from the inputs to the pieces.
struct Tracing {
  struct Old {
    tag_t tag;
    TopoDS_Shape shape;
    bool may_give_tag;   // false for retained inputs: they keep their own
  };
  struct New {
    int piece;
    tag_t tag = NULL_TAG;
    tag_t donor = NULL_TAG;   // whose attributes and display it takes
    bool changed = true;
    int donor_at = -1;         // the donor's ordinal among the old sub-shapes
    std::vector<int> heir_of;  // old ordinals whose single-face markers it takes
    std::vector<int> from;     // old ordinals whose images include it
  };
  std::vector<New> fresh;            // every sub-shape of every piece, piece by piece
  std::vector<tag_t> gone;           // old tags not kept
};

double edge_length(const TopoDS_Shape& e) {
  try {
    BRepAdaptor_Curve c(TopoDS::Edge(e));
    return GCPnts_AbscissaPoint::Length(c);
  } catch (const Standard_Failure&) {
    return 0.0;
  }
}

double face_area(const TopoDS_Shape& f) {
  GProp_GProps g;
  BRepGProp::SurfaceProperties(f, g);
  return g.Mass();
}

// Of the faces an old face became (indexes into `images`), the one that keeps
// its outer loop: the most length of outer-loop edges that descend from the
// old face's outer loop, then the larger area, then the first. Islands cut
// off inside the face (the inside of an engraved letter) share none of it.
size_t outer_loop_heir(const TopoDS_Face& old, const std::vector<TopoDS_Face>& images,
                       const Handle(BRepTools_History)& history) {
  TopTools_IndexedMapOfShape descendants;
  TopoDS_Wire outer = BRepTools::OuterWire(old);
  if (!outer.IsNull()) {
    for (TopExp_Explorer ex(outer, TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Shape& e = ex.Current();
      if (!history.IsNull() && history->IsSupportedType(e) && !history->Modified(e).IsEmpty()) {
        for (TopTools_ListIteratorOfListOfShape it(history->Modified(e)); it.More(); it.Next())
          descendants.Add(it.Value());
      } else if (history.IsNull() || !history->IsRemoved(e)) {
        descendants.Add(e);
      }
    }
  }
  size_t best = 0;
  double best_shared = -1.0, best_area = -1.0;
  for (size_t i = 0; i < images.size(); ++i) {
    double shared = 0.0;
    TopoDS_Wire w = BRepTools::OuterWire(images[i]);
    if (!w.IsNull())
      for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next())
        if (descendants.Contains(ex.Current())) shared += edge_length(ex.Current());
    double area = face_area(images[i]);
    const double tol = 1e-7;
    if (shared > best_shared + tol || (std::fabs(shared - best_shared) <= tol && area > best_area + tol)) {
      best = i;
      best_shared = shared;
      best_area = area;
    }
  }
  return best;
}

Tracing trace(const std::vector<Tracing::Old>& olds, const std::vector<TopoDS_Shape>& pieces,
              const Handle(BRepTools_History)& history, TopAbs_ShapeEnum kind,
              std::vector<TopTools_IndexedMapOfShape>& maps) {
  Tracing tr;
  TopTools_IndexedMapOfShape all;
  maps.assign(pieces.size(), {});
  for (size_t p = 0; p < pieces.size(); ++p) {
    TopExp::MapShapes(pieces[p], kind, maps[p]);
    for (int i = 1; i <= maps[p].Extent(); ++i) {
      all.Add(maps[p](i));
      Tracing::New n;
      n.piece = static_cast<int>(p);
      tr.fresh.push_back(n);
    }
  }
  // claims[i]: old ordinals whose images include new sub-shape i, in input order
  std::vector<std::vector<int>> claims(tr.fresh.size());
  std::vector<std::vector<bool>> same(tr.fresh.size());
  for (size_t k = 0; k < olds.size(); ++k) {
    const TopoDS_Shape& f = olds[k].shape;
    TopTools_ListOfShape images;
    bool modified = false;
    // Offsets report a face's new face as generated from it; the kind of
    // sub-shape keeps generated edges and faces of other kinds out.
    if (!history.IsNull() && history->IsSupportedType(f) && !history->Modified(f).IsEmpty()) {
      images = history->Modified(f);
      modified = true;
    } else if (!history.IsNull() && history->IsSupportedType(f) && !history->Generated(f).IsEmpty()) {
      for (TopTools_ListIteratorOfListOfShape it(history->Generated(f)); it.More(); it.Next())
        if (it.Value().ShapeType() == f.ShapeType()) images.Append(it.Value());
      modified = true;
    } else if (history.IsNull() || !history->IsRemoved(f)) {
      images.Append(f);
    }
    for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next()) {
      int idx = all.FindIndex(it.Value());
      if (idx <= 0) continue;
      claims[idx - 1].push_back(static_cast<int>(k));
      same[idx - 1].push_back(!modified || it.Value().IsSame(f));
    }
  }
  // Where each old sub-shape's single-face markers go: its only image, or
  // for a face cut in pieces the piece that keeps its outer loop.
  std::vector<std::vector<size_t>> images_of(olds.size());
  for (size_t i = 0; i < tr.fresh.size(); ++i)
    for (int k : claims[i]) images_of[k].push_back(i);
  for (size_t k = 0; k < olds.size(); ++k) {
    const auto& im = images_of[k];
    if (im.empty()) continue;
    size_t heir = im.front();
    if (im.size() > 1 && kind == TopAbs_FACE) {
      std::vector<TopoDS_Face> faces;
      for (size_t i : im) faces.push_back(TopoDS::Face(all(static_cast<int>(i) + 1)));
      heir = im[outer_loop_heir(TopoDS::Face(olds[k].shape), faces, history)];
    }
    tr.fresh[heir].heir_of.push_back(static_cast<int>(k));
  }
  std::vector<bool> taken(olds.size(), false);
  for (size_t i = 0; i < tr.fresh.size(); ++i) {
    auto& n = tr.fresh[i];
    if (claims[i].empty()) continue;
    n.from = claims[i];
    int first = claims[i].front();
    n.donor = olds[first].tag;
    n.donor_at = first;
    n.changed = !same[i].front();
    if (olds[first].may_give_tag && !taken[first]) {
      n.tag = olds[first].tag;
      taken[first] = true;
    }
  }
  for (size_t k = 0; k < olds.size(); ++k)
    if (olds[k].may_give_tag && !taken[k]) tr.gone.push_back(olds[k].tag);
  return tr;
}

// The donor's attributes in their order, its single-face markers only when
// this is their heir; then the markers of the other old sub-shapes whose
// heir this is (the first of a title stays). `same`: the donor's as they are.
std::vector<Attribute> inherited_attributes(Session& s, const std::vector<Tracing::Old>& olds, const Tracing::New& n,
                                            const Object* donor, bool& same) {
  std::vector<Attribute> a;
  bool donor_heir = std::find(n.heir_of.begin(), n.heir_of.end(), n.donor_at) != n.heir_of.end();
  if (donor)
    for (const auto& x : donor->attrs)
      if (donor_heir || !is_single_face_marker(x.title)) a.push_back(x);
  for (int k : n.heir_of) {
    if (k == n.donor_at) continue;
    const Object* from = s.find(olds[k].tag);
    if (!from) continue;
    for (const auto& x : from->attrs) {
      if (!is_single_face_marker(x.title)) continue;
      bool have = false;
      for (const auto& y : a) have = have || iequals(y.title, x.title);
      if (!have) a.push_back(x);
    }
  }
  same = donor && a.size() == donor->attrs.size();
  if (same)
    for (size_t i = 0; i < a.size() && same; ++i)
      same = iequals(a[i].title, donor->attrs[i].title) && a[i].type == donor->attrs[i].type &&
             a[i].ival == donor->attrs[i].ival && a[i].rval == donor->attrs[i].rval && a[i].sval == donor->attrs[i].sval;
  return a;
}

// What the operation made: the faces of a boolean are those its tools
// made (the target's faces it only cut stay the target's, and so does a
// face of the target that a tool's face lay on: a pocket's wall above a
// prism cut into its floor), anything else every sub-shape that is new or
// changed.
bool made_by_operation(const Outcome& out, const Tracing::New& n, int subtype, size_t target_face_count) {
  if (!out.tool_faces_only || subtype != UF_solid_face_subtype) return n.changed;
  bool from_tool = false;
  for (int k : n.from) {
    if (static_cast<size_t>(k) < target_face_count) return false;
    from_tool = true;
  }
  return from_tool;
}

}  // namespace

Applied apply(Part& part, const Outcome& out) {
  Session& s = session();
  std::vector<Tracing::Old> old_faces, old_edges;
  size_t target_face_count = 0;   // old faces from this ordinal on are the tools'
  std::vector<bool> keep = out.keep_input;
  keep.resize(out.inputs.size(), false);
  for (size_t i = 0; i < out.inputs.size(); ++i) {
    const BodyPayload& b = body_payload(out.inputs[i]);
    for (size_t k = 0; k < b.faces().size(); ++k)
      old_faces.push_back({b.faces()[k], b.face_map()(static_cast<int>(k) + 1), !keep[i]});
    if (i == 0) target_face_count = old_faces.size();
    for (size_t k = 0; k < b.edges().size(); ++k)
      old_edges.push_back({b.edges()[k], b.edge_map()(static_cast<int>(k) + 1), !keep[i]});
  }
  std::vector<TopTools_IndexedMapOfShape> fmaps, emaps;
  Tracing tf = trace(old_faces, out.pieces, out.history, TopAbs_FACE, fmaps);
  Tracing te = trace(old_edges, out.pieces, out.history, TopAbs_EDGE, emaps);

  // Tags of the pieces: the first keeps the target's unless the target stays.
  const Object target_copy = s.get(out.inputs.at(0));
  const tag_t target_tag = target_copy.tag;
  std::vector<tag_t> piece_tags;
  for (size_t p = 0; p < out.pieces.size(); ++p)
    piece_tags.push_back(p == 0 && !keep[0] ? target_tag : s.next_tag());

  Applied applied;
  applied.bodies = piece_tags;
  std::vector<Object> to_add;
  std::vector<std::pair<tag_t, tag_t>> to_reparent;   // (sub tag, new parent)
  std::vector<std::pair<tag_t, std::vector<Attribute>>> to_mark;   // (kept tag, its attributes)
  auto settle = [&](Tracing& tr, const std::vector<Tracing::Old>& olds, int subtype, std::vector<tag_t>& made,
                    std::vector<std::vector<tag_t>>& per_piece) {
    per_piece.assign(out.pieces.size(), {});
    for (auto& n : tr.fresh) {
      tag_t body = piece_tags[n.piece];
      const Object* donor = n.donor ? s.find(n.donor) : nullptr;
      bool same = false;
      std::vector<Attribute> attrs = inherited_attributes(s, olds, n, donor, same);
      if (n.tag != NULL_TAG) {
        to_reparent.emplace_back(n.tag, body);
        if (!same) to_mark.emplace_back(n.tag, std::move(attrs));
      } else {
        Object o = sub_object(subtype, body, donor ? donor->disp : target_copy.disp);
        o.attrs = std::move(attrs);
        n.tag = o.tag;
        to_add.push_back(std::move(o));
      }
      if (made_by_operation(out, n, subtype, target_face_count)) made.push_back(n.tag);
      per_piece[n.piece].push_back(n.tag);
    }
  };
  std::vector<std::vector<tag_t>> faces_of, edges_of;
  settle(tf, old_faces, UF_solid_face_subtype, applied.new_faces, faces_of);
  settle(te, old_edges, UF_solid_edge_subtype, applied.new_edges, edges_of);

  std::vector<std::shared_ptr<const Payload>> payloads;
  for (size_t p = 0; p < out.pieces.size(); ++p)
    payloads.push_back(std::make_shared<BodyPayload>(out.pieces[p], faces_of[p], edges_of[p]));

  // From here on only the store changes.
  for (tag_t t : tf.gone) s.erase(t);
  for (tag_t t : te.gone) s.erase(t);
  for (size_t i = 0; i < out.inputs.size(); ++i)
    if (!keep[i] && !(i == 0 && !out.pieces.empty())) s.erase(out.inputs[i]);
  if (out.pieces.empty() && !keep[0]) s.erase(out.inputs[0]);
  for (size_t p = 0; p < out.pieces.size(); ++p) {
    if (piece_tags[p] == target_tag && !keep[0]) {
      s.set_payload(piece_tags[p], payloads[p]);
    } else {
      Object b = target_copy;
      b.tag = piece_tags[p];
      b.name.clear();
      b.payload = payloads[p];
      s.add(part, std::move(b));
    }
  }
  for (auto& [t, parent] : to_reparent) {
    if (s.get(t).parent != parent) s.edit(t).parent = parent;
  }
  for (auto& [t, attrs] : to_mark) s.edit(t).attrs = std::move(attrs);
  for (auto& o : to_add) s.add(part, std::move(o));
  return applied;
}

std::vector<std::shared_ptr<const Object>> snapshot(const std::vector<tag_t>& bodies) {
  std::vector<std::shared_ptr<const Object>> out;
  Session& s = session();
  for (tag_t b : bodies) {
    out.push_back(std::make_shared<Object>(s.get(b)));
    const BodyPayload& p = body_payload(b);
    for (tag_t f : p.faces()) out.push_back(std::make_shared<Object>(s.get(f)));
    for (tag_t e : p.edges()) out.push_back(std::make_shared<Object>(s.get(e)));
  }
  return out;
}

tag_t add_feature(Part& part, const std::string& name, tag_t body, bool made_body, const Applied& applied,
                  std::vector<std::shared_ptr<const Object>> before) {
  auto f = std::make_shared<FeaturePayload>();
  f->name = name;
  f->body = body;
  f->made_body = made_body;
  f->faces = applied.new_faces;
  f->edges = applied.new_edges;
  f->before = std::move(before);
  f->has_before = !made_body;
  Object o;
  o.type = UF_feature_type;
  o.disp.layer = part.state.work_layer;
  o.payload = f;
  return session().add(part, std::move(o));
}

// ---- settings

void wcs(double origin[3], double matrix[9]) {
  static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) origin[i] = 0;
  for (int i = 0; i < 9; ++i) matrix[i] = identity[i];
  if (!UF_CSYS_ask_wcs || !UF_CSYS_ask_csys_info || !UF_CSYS_ask_matrix_values) return;
  tag_t w = NULL_TAG, m = NULL_TAG;
  double o[3], v[9];
  // A WCS that cannot be read fails the call that builds along it: a body
  // made along the absolute axes instead would stand elsewhere, unsaid.
  int code = UF_CSYS_ask_wcs(&w);
  if (code != 0) fail(code, "the WCS cannot be read");
  if (w == NULL_TAG) return;
  if ((code = UF_CSYS_ask_csys_info(w, &m, o)) != 0) fail(code, "the WCS cannot be read");
  if ((code = UF_CSYS_ask_matrix_values(m, v)) != 0) fail(code, "the WCS cannot be read");
  for (int i = 0; i < 3; ++i) origin[i] = o[i];
  for (int i = 0; i < 9; ++i) matrix[i] = v[i];
}

double distance_tolerance() { return 0.01; }

double parse_number(const char* text, int arg_code) {
  if (!text) fail(arg_code, "no value");
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(p, &end);
  if (end == p || errno == ERANGE || !std::isfinite(v)) fail(arg_code, std::string("not a number: ") + text);
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) fail(arg_code, std::string("not a number: ") + text);
  return v;
}

void silence_kernel() {
  static bool done = [] {
    const Handle(Message_Messenger)& m = Message::DefaultMessenger();
    m->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)done;
}

// ---- curves of planar faces' edges in their planes

namespace {

bool is_plane(const TopoDS_Face& face) {
  TopLoc_Location at;
  Handle(Geom_Surface) s = BRep_Tool::Surface(face, at);
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = trimmed->BasisSurface();
  return !Handle(Geom_Plane)::DownCast(s).IsNull();
}

}  // namespace

// An edge of a plane carries no curve in the plane's parameters unless one
// was stored (a body copied or moved into place has none), and the kernel
// then projects the edge's curve onto the plane anew each time it asks for
// it: the hidden-line split and hiding, a distance's face extrema and every
// look at a face's parameter bounds ask again, hundreds of times a body.
// The same curve stored once makes each of those a look-up; the geometry is
// what the kernel computed, so no answer changes (a part saved afterwards
// carries the curves, a few bytes an edge, and reads back alike). A curve the
// kernel cannot make is left to it to try again when it asks, as before.
void store_plane_curves(const TopoDS_Shape& shape) {
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    try {
      if (!is_plane(face)) continue;
      for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
        BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), face);
    } catch (const Standard_Failure&) {
    }
  }
}

}  // namespace kx::geom
