// Hidden-line projection on the kernel's exact and polygonal algorithms.
#include "projection.hpp"
#include "projection_store.hpp"

#include "geom/geom.hpp"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace kx::render {

namespace {

// Chordal tolerance of drawn curves: a fraction of the model's size, so
// that a small electrode and a large insert look equally smooth.
double chord_tolerance(const std::vector<ProjectionInput>& inputs) {
  Bnd_Box box;
  for (const auto& in : inputs)
    if (!in.shape.IsNull()) BRepBndLib::Add(in.shape, box, false);
  if (box.IsVoid()) return 0.01;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  double diag = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  return std::max(1e-4, diag * 5e-4);
}

// The points of an edge as a polyline, mapped by `map` (identity for edges
// that already lie in the view plane).
template <class Map>
std::vector<Pt2> polyline_of(const TopoDS_Edge& edge, double tolerance, Map map) {
  std::vector<Pt2> pts;
  if (BRep_Tool::Degenerated(edge)) return pts;
  BRepAdaptor_Curve c(edge);
  if (c.GetType() == GeomAbs_Line) {
    pts.push_back(map(c.Value(c.FirstParameter())));
    pts.push_back(map(c.Value(c.LastParameter())));
    return pts;
  }
  GCPnts_TangentialDeflection d(c, 0.2, tolerance, 2);
  for (int i = 1; i <= d.NbPoints(); ++i) pts.push_back(map(d.Value(i)));
  return pts;
}

Pt2 planar(const gp_Pnt& p) { return {p.X(), p.Y()}; }

// How far a circle's axis may lean from the view direction and still be
// drawn as a circle (cosine): further, it projects to an ellipse.
constexpr double kSquareOn = 1.0 - 1e-9;

// The arc an edge draws in the view when it is a circle seen square on;
// `towards` is the component of its axis towards the viewer (after `map`).
template <class Map>
std::optional<CircleArc> arc_of(const BRepAdaptor_Curve& c, double towards, Map map) {
  if (c.GetType() != GeomAbs_Circle || std::fabs(towards) < kSquareOn) return std::nullopt;
  const gp_Circ circle = c.Circle();
  CircleArc a;
  a.centre = map(circle.Location());
  a.radius = circle.Radius();
  auto angle_at = [&](double u) {
    Pt2 p = map(c.Value(u));
    return std::atan2(p.y - a.centre.y, p.x - a.centre.x) * 180.0 / M_PI;
  };
  const double sweep = std::min(360.0, (c.LastParameter() - c.FirstParameter()) * 180.0 / M_PI);
  // Seen from behind, the curve runs clockwise: the arc starts at its end.
  a.start = towards > 0 ? angle_at(c.FirstParameter()) : angle_at(c.LastParameter());
  if (sweep >= 360 - 1e-7) a.start = 0;
  a.end = a.start + sweep;
  return a;
}

// The component towards the viewer of a circle edge's axis, mapped by the
// view's rows (for wires) or as it lies in the projection's plane.
double axis_towards(const BRepAdaptor_Curve& c, const Mat3* view) {
  if (c.GetType() != GeomAbs_Circle) return 0;
  gp_Dir d = c.Circle().Axis().Direction();
  if (!view) return d.Z();
  const Mat3& m = *view;
  return m[6] * d.X() + m[7] * d.Y() + m[8] * d.Z();
}

void add_compound(Projection& out, const TopoDS_Shape& compound, tag_t source, EdgeKind kind, bool visible,
                  double tolerance) {
  if (compound.IsNull()) return;
  for (TopExp_Explorer ex(compound, TopAbs_EDGE); ex.More(); ex.Next()) {
    ProjectedEdge e;
    e.source = source;
    e.kind = kind;
    e.visible = visible;
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    e.points = polyline_of(edge, tolerance, planar);
    if (e.points.size() < 2) continue;
    BRepAdaptor_Curve c(edge);
    e.arc = arc_of(c, axis_towards(c, nullptr), planar);
    out.edges.push_back(std::move(e));
  }
}

HLRAlgo_Projector projector_of(const Mat3& view) {
  gp_Dir z(view[6], view[7], view[8]), x(view[0], view[1], view[2]);
  return HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), z, x));
}

struct Body {
  tag_t source;
  TopoDS_Shape shape;
};

// ---- the outlines of bodies seen along a view

// The exact algorithm first splits each body's faces along their outlines
// as seen along the view (the contours where a curved face turns away),
// which costs more than the hiding itself. The split depends on the body
// and the view's direction alone, not on the other bodies: a sheet run
// draws the same insert along the same views on every sheet, beside a
// different electrode each time. The session keeps the splits of the
// bodies projected lately, each with the shape it split (held, so that
// no other shape takes its place).
struct OutlineEntry {
  TopoDS_Shape shape;
  Mat3 view;
  Handle(HLRTopoBRep_OutLiner) outliner;
};

struct OutlineCache {
  std::mutex mutex;
  std::list<OutlineEntry> entries;   // most recent first
};

OutlineCache& outline_cache() {
  static OutlineCache c;
  return c;
}

// Enough for the views of a sheet run's insert and of the electrodes of a
// few sheets.
constexpr size_t kOutlineEntries = 48;

// The body's outliner for the view: the one kept when there is one, else a
// new one, kept once the algorithm has filled it. A kept outliner is taken
// out of the cache while it is used, so that no two runs share one.
Handle(HLRTopoBRep_OutLiner) take_outliner(const TopoDS_Shape& shape, const Mat3& view) {
  OutlineCache& c = outline_cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
    if (it->view == view && it->shape.IsEqual(shape)) {
      Handle(HLRTopoBRep_OutLiner) found = it->outliner;
      c.entries.erase(it);
      return found;
    }
  return new HLRTopoBRep_OutLiner(shape);
}

void keep_outliner(const TopoDS_Shape& shape, const Mat3& view, const Handle(HLRTopoBRep_OutLiner)& outliner) {
  OutlineCache& c = outline_cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.entries.push_front({shape, view, outliner});
  if (c.entries.size() > kOutlineEntries) c.entries.pop_back();
}

// One run of the exact algorithm over `hiders`; the edges of `drawn` (a
// subset) go to out.
void run_exact(Projection& out, const std::vector<Body>& hiders, const std::vector<Body>& drawn, const Mat3& view,
               double tolerance) {
  Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
  std::vector<Handle(HLRTopoBRep_OutLiner)> outliners;
  for (const Body& b : hiders) {
    outliners.push_back(take_outliner(b.shape, view));
    algo->Load(outliners.back());
  }
  algo->Projector(projector_of(view));
  algo->Update();
  algo->Hide();
  HLRBRep_HLRToShape ext(algo);
  for (const Body& b : drawn) {
    add_compound(out, ext.VCompound(b.shape), b.source, EdgeKind::sharp, true, tolerance);
    add_compound(out, ext.Rg1LineVCompound(b.shape), b.source, EdgeKind::smooth, true, tolerance);
    add_compound(out, ext.OutLineVCompound(b.shape), b.source, EdgeKind::outline, true, tolerance);
    add_compound(out, ext.HCompound(b.shape), b.source, EdgeKind::sharp, false, tolerance);
    add_compound(out, ext.Rg1LineHCompound(b.shape), b.source, EdgeKind::smooth, false, tolerance);
    add_compound(out, ext.OutLineHCompound(b.shape), b.source, EdgeKind::outline, false, tolerance);
  }
  for (size_t i = 0; i < hiders.size(); ++i) keep_outliner(hiders[i].shape, view, outliners[i]);
}

// The polygonal algorithm works on a mesh; the bodies are copied first so
// that the part's own shapes never carry one.
void run_polygonal(Projection& out, const std::vector<Body>& hiders, const std::vector<Body>& drawn,
                   const Mat3& view, double tolerance) {
  Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
  std::vector<TopoDS_Shape> copies;
  for (const Body& b : hiders) {
    BRepBuilderAPI_Copy copy(b.shape, false, false);
    TopoDS_Shape s = copy.Shape();
    BRepMesh_IncrementalMesh mesh(s, tolerance * 4, false, 0.35, false);
    copies.push_back(s);
    algo->Load(s);
  }
  algo->Projector(projector_of(view));
  algo->Update();
  HLRBRep_PolyHLRToShape ext;
  ext.Update(algo);
  for (const Body& b : drawn) {
    size_t i = 0;
    while (i < hiders.size() && hiders[i].source != b.source) ++i;
    const TopoDS_Shape& s = copies[i];
    add_compound(out, ext.VCompound(s), b.source, EdgeKind::sharp, true, tolerance);
    add_compound(out, ext.Rg1LineVCompound(s), b.source, EdgeKind::smooth, true, tolerance);
    add_compound(out, ext.OutLineVCompound(s), b.source, EdgeKind::outline, true, tolerance);
    add_compound(out, ext.HCompound(s), b.source, EdgeKind::sharp, false, tolerance);
    add_compound(out, ext.Rg1LineHCompound(s), b.source, EdgeKind::smooth, false, tolerance);
    add_compound(out, ext.OutLineHCompound(s), b.source, EdgeKind::outline, false, tolerance);
  }
}

int face_count(const TopoDS_Shape& s) {
  int n = 0;
  for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) ++n;
  return n;
}

void add_wire(Projection& out, const ProjectionInput& in, const Mat3& view, double tolerance) {
  auto to_view = [&](const gp_Pnt& p) {
    Vec3 v = mul(view, Vec3{p.X(), p.Y(), p.Z()});
    return Pt2{v[0], v[1]};
  };
  if (in.shape.ShapeType() == TopAbs_VERTEX) {
    ProjectedEdge e;
    e.source = in.source;
    e.kind = EdgeKind::wire;
    e.points.push_back(to_view(BRep_Tool::Pnt(TopoDS::Vertex(in.shape))));
    out.edges.push_back(std::move(e));
    return;
  }
  for (TopExp_Explorer ex(in.shape, TopAbs_EDGE); ex.More(); ex.Next()) {
    ProjectedEdge e;
    e.source = in.source;
    e.kind = EdgeKind::wire;
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    e.points = polyline_of(edge, tolerance, to_view);
    if (e.points.size() < 2) continue;
    if (!BRep_Tool::Degenerated(edge)) {
      BRepAdaptor_Curve c(edge);
      e.arc = arc_of(c, axis_towards(c, &view), to_view);
    }
    out.edges.push_back(std::move(e));
  }
}

// ---- the cache

struct CacheEntry {
  std::vector<std::pair<tag_t, std::shared_ptr<const Payload>>> inputs;   // held, so no address is reused
  std::vector<int> translucency;
  Mat3 view;
  std::shared_ptr<const Projection> result;
};

struct Cache {
  std::mutex mutex;
  std::list<CacheEntry> entries;   // most recent first
  CacheCounters counters;
};

Cache& cache() {
  static Cache c;
  return c;
}

constexpr size_t kCacheEntries = 8;

// The inputs of the objects, and the cache key that says what they are now.
std::vector<ProjectionInput> inputs_of(const std::vector<tag_t>& objects, CacheEntry& key) {
  std::vector<ProjectionInput> inputs;
  for (tag_t t : objects) {
    const Object* o = session().find(t);
    if (!o || !o->payload) continue;
    bool body = geom::is_body(*o);
    auto* curve = o->as<geom::CurvePayload>();
    if (!body && !curve) continue;
    ProjectionInput in;
    in.source = t;
    in.shape = body ? o->as<geom::BodyPayload>()->shape() : curve->shape;
    if (body && !in.shape.IsNull()) geom::store_plane_curves(in.shape);
    in.is_body = body;
    in.hides = o->disp.translucency == 0;
    inputs.push_back(in);
    key.inputs.emplace_back(t, o->payload);
    key.translucency.push_back(in.hides ? 0 : 1);
  }
  return inputs;
}

}  // namespace

int Projection::visible_count() const {
  return static_cast<int>(std::count_if(edges.begin(), edges.end(), [](const ProjectedEdge& e) { return e.visible; }));
}

int Projection::hidden_count() const { return static_cast<int>(edges.size()) - visible_count(); }

bool Projection::bounds(Pt2& lo, Pt2& hi) const {
  bool any = false;
  for (const auto& e : edges)
    for (const Pt2& p : e.points) {
      if (!any) lo = hi = p;
      lo.x = std::min(lo.x, p.x);
      lo.y = std::min(lo.y, p.y);
      hi.x = std::max(hi.x, p.x);
      hi.y = std::max(hi.y, p.y);
      any = true;
    }
  return any;
}

Projection project_inputs(const std::vector<ProjectionInput>& inputs, const Mat3& view, Algorithm algorithm) {
  Projection out;
  try {
    double tolerance = chord_tolerance(inputs);
    std::vector<Body> all, hiders, see_through;
    for (const auto& in : inputs) {
      if (in.shape.IsNull()) continue;
      if (!in.is_body) {
        add_wire(out, in, view, tolerance);
        continue;
      }
      out.faces += face_count(in.shape);
      all.push_back({in.source, in.shape});
      (in.hides ? hiders : see_through).push_back({in.source, in.shape});
    }
    if (all.empty()) return out;
    out.exact = algorithm == Algorithm::by_face_count ? out.faces <= kExactFaceLimit : algorithm == Algorithm::exact;
    auto run = out.exact ? run_exact : run_polygonal;
    // Bodies that hide are hidden by those alone; see-through bodies are
    // hidden by everything.
    if (!hiders.empty()) run(out, hiders, hiders, view, tolerance);
    if (!see_through.empty()) run(out, all, see_through, view, tolerance);
  } catch (const Standard_Failure& e) {
    const char* m = e.GetMessageString();
    fail(UF_err_modeling_failed, std::string("hidden-line projection: ") + (m ? m : "kernel failure"));
  }
  return out;
}

Projection project_objects(const std::vector<tag_t>& objects, const Mat3& view, Algorithm algorithm) {
  CacheEntry key;
  return project_inputs(inputs_of(objects, key), view, algorithm);
}

std::shared_ptr<const Projection> cached_projection(const std::vector<tag_t>& objects, const Mat3& view) {
  CacheEntry key;
  key.view = view;
  std::vector<ProjectionInput> inputs = inputs_of(objects, key);
  Cache& c = cache();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
      if (it->view == key.view && it->inputs == key.inputs && it->translucency == key.translucency) {
        c.entries.splice(c.entries.begin(), c.entries, it);
        ++c.counters.hits;
        return it->result;
      }
    ++c.counters.misses;
  }
  // a sweep's copies share what they projected from the same whole input
  const std::string store_key = projection_store_key(inputs, view, Algorithm::by_face_count);
  key.result = stored_projection(store_key, inputs);
  if (!key.result) {
    key.result = std::make_shared<const Projection>(project_inputs(inputs, view, Algorithm::by_face_count));
    keep_projection(store_key, *key.result, inputs);
  }
  std::lock_guard<std::mutex> lock(c.mutex);
  c.entries.push_front(key);
  if (c.entries.size() > kCacheEntries) c.entries.pop_back();
  return key.result;
}

CacheCounters& projection_cache_counters() { return cache().counters; }

void clear_projection_cache() {
  {
    std::lock_guard<std::mutex> lock(cache().mutex);
    cache().entries.clear();
  }
  std::lock_guard<std::mutex> lock(outline_cache().mutex);
  outline_cache().entries.clear();
}

}  // namespace kx::render
