// Clearance analysis: datasets of the display part holding object lists,
// preferences and the results of the last run. A dataset is part data (an
// extra of the part), so undo and the part file keep it.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cstring>

#include "core/modules.hpp"
#include "geom.hpp"
#include "uf_clear.h"

using namespace kx;
using namespace kx::geom;

namespace {

struct Pair {
  tag_t a = NULL_TAG, b = NULL_TAG;
  UF_CLEAR_interf_data_t data{};
  bool measured = false;   // false: cleared by their boxes; distance and points asked when wanted
  // A hard interference shown by a common point: the distance, the common
  // volume and its centre are worked out from these shapes when asked.
  bool volume_pending = false;
  TopoDS_Shape shape_a, shape_b;
};

struct Dataset {
  tag_t tag = NULL_TAG;
  std::string name;
  std::vector<tag_t> lists[2];
  int mode = UF_CLEAR_SOLID;
  UF_CLEAR_preferences_t prefs{};
  bool analysed = false;
  UF_CLEAR_summary_t summary{};
  std::vector<Pair> pairs;
};

class ClearPayload : public Payload {
 public:
  const char* kind() const override { return "kx.clearance"; }
  void save(ByteWriter& out) const override {
    out.u32(static_cast<uint32_t>(sets.size()));
    for (auto& d : sets) {
      out.u32(d.tag);
      out.str(d.name);
      for (auto& l : d.lists) {
        out.u32(static_cast<uint32_t>(l.size()));
        for (tag_t t : l) out.u32(t);
      }
      out.i32(d.mode);
      out.raw(&d.prefs, sizeof d.prefs);
    }
  }
  void remap_tags(const TagRemap& map) override {
    for (auto& d : sets) {
      for (auto& l : d.lists)
        for (auto& t : l) t = map(t);
      d.analysed = false;
      d.pairs.clear();
    }
  }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<ClearPayload>(*this); }
  std::vector<Dataset> sets;
};

UF_CLEAR_preferences_t default_prefs() {
  UF_CLEAR_preferences_t p{};
  p.interf_geometry_layer = 1;
  p.soft_interf_color = 6;
  p.hard_interf_color = 186;
  return p;
}

struct Registrar {
  Registrar() {
    register_payload_kind("kx.clearance", [](ByteReader& r) -> std::shared_ptr<Payload> {
      auto p = std::make_shared<ClearPayload>();
      uint32_t n = r.u32();
      for (uint32_t i = 0; i < n; ++i) {
        Dataset d;
        d.tag = r.u32();
        d.name = r.str();
        for (auto& l : d.lists) {
          uint32_t k = r.u32();
          if (k > r.left() / 4) fail(UF_err_part_damaged, "clearance list runs past its record");
          l.resize(k);
          for (auto& t : l) t = r.u32();
        }
        d.mode = r.i32();
        r.raw(&d.prefs, sizeof d.prefs);
        p->sets.push_back(std::move(d));
      }
      return p;
    });
  }
} registrar;

const char* kKey = "kx.clearance";

Part& display_part() {
  Session& s = session();
  Part* p = s.find_part(s.display_part);
  if (!p) fail(UF_err_no_part, "no displayed part");
  return *p;
}

ClearPayload current() {
  Part& part = display_part();
  const Payload* p = session().extra(part, kKey);
  if (auto c = dynamic_cast<const ClearPayload*>(p)) return *c;
  return ClearPayload();
}

void store(const ClearPayload& c) {
  session().set_extra(display_part(), kKey, std::make_shared<ClearPayload>(c));
}

Dataset& find(ClearPayload& c, tag_t dataset) {
  for (auto& d : c.sets)
    if (d.tag == dataset) return d;
  fail(dataset == NULL_TAG ? UF_err_invalid_tag : UF_err_wrong_object_type, "not a clearance dataset");
}

// The gap between two boxes that hold the shapes (0 when they meet): no
// point of one shape is nearer the other than this.
double box_gap(const TopoDS_Shape& sa, const TopoDS_Shape& sb) {
  Bnd_Box ba, bb;
  BRepBndLib::Add(sa, ba, Standard_False);   // from the geometry: a mesh may cut inside curved faces
  BRepBndLib::Add(sb, bb, Standard_False);
  if (ba.IsVoid() || bb.IsVoid()) return 0;
  return ba.Distance(bb);
}

// The least distance between the two bodies with its points, into r.
void measure_pair(const TopoDS_Shape& sa, const TopoDS_Shape& sb, UF_CLEAR_interf_data_t& r, gp_Pnt& p1,
                  gp_Pnt& p2) {
  BRepExtrema_DistShapeShape d(sa, sb, Extrema_ExtFlag_MIN);
  if (!d.IsDone() || d.NbSolution() == 0) fail(UF_err_modeling_failed, "no distance between the bodies");
  r.distance = d.Value();
  p1 = d.PointOnShape1(1);
  p2 = d.PointOnShape2(1);
}

void put_points(UF_CLEAR_interf_data_t& r, const gp_Pnt& p1, const gp_Pnt& p2) {
  r.point1[0] = p1.X(); r.point1[1] = p1.Y(); r.point1[2] = p1.Z();
  r.point2[0] = p2.X(); r.point2[1] = p2.Y(); r.point2[2] = p2.Z();
}

// ---- a quick proof of a hard interference
//
// Telling a hard interference from a touch takes the common volume, a
// boolean that costs far more than the rest of the check. Most overlapping
// pairs show their overlap at once, though: a point at least kDepth inside
// both bodies is the centre of a ball of common volume above the hard
// interference's threshold. Such a point is looked for near the faces of
// the body with fewer faces; only when none is found does the boolean
// decide. The volume of a pair shown hard this way is computed when asked.

constexpr double kHardVolume = 1e-6;   // less common volume than this is a touch
constexpr double kDepth = 0.01;        // a ball of this radius holds 4.2e-6
constexpr int kFaceSamples = 5;        // per parameter direction of each face
constexpr size_t kKeptBodies = 16;     // bodies whose classifiers are kept
constexpr size_t kSeenBodies = 32;     // bodies asked about once, remembered

// What the search asks of one body: its box, its faces (for distances to
// its boundary) and a point classifier loaded once.
struct BodyProbe {
  TopoDS_Shape shape;
  Bnd_Box box;
  TopoDS_Compound faces;
  int face_count = 0;
  bool loaded = false;
  BRepClass3d_SolidClassifier classifier;

  explicit BodyProbe(const TopoDS_Shape& s) : shape(s) {
    BRepBndLib::Add(s, box, Standard_False);
    BRep_Builder b;
    b.MakeCompound(faces);
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next(), ++face_count) add_for_reading(faces, e.Current());
  }

  bool holds(const gp_Pnt& p) {
    if (box.IsOut(p)) return false;
    if (!loaded) classifier.Load(shape);
    loaded = true;
    classifier.Perform(p, Precision::Confusion());
    return classifier.State() == TopAbs_IN;
  }

  // Whether p lies inside the body and at least depth from its boundary.
  bool holds_deep(const gp_Pnt& p, double depth) { return holds(p) && boundary_distance(p) >= depth; }

  double boundary_distance(const gp_Pnt& p) const {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), faces, Extrema_ExtFlag_MIN);
    return d.IsDone() && d.NbSolution() > 0 ? d.Value() : 0;
  }
};

// The probes of bodies asked about more than once: a body checked against
// a moving one over many positions loads its classifier once, while the
// moving body, a new shape at every position, is probed once and dropped.
// A body that is changed gets a new shape, so a kept probe never answers
// for an old one. Emptied with the session (the session's reset), so the
// bodies it holds go with their part.
struct ProbeCache {
  std::vector<TopoDS_Shape> seen;                  // asked once, latest first
  std::vector<std::unique_ptr<BodyProbe>> kept;    // latest first
};

ProbeCache& probe_cache() {
  static ProbeCache cache;
  return cache;
}

const bool probe_cache_reset = [] {
  register_session_reset([] { probe_cache() = ProbeCache(); });
  return true;
}();

BodyProbe& probe_of(const TopoDS_Shape& s, std::unique_ptr<BodyProbe>& once) {
  ProbeCache* cache = &probe_cache();
  auto& kept = cache->kept;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i]->shape.IsEqual(s)) {
      std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                  kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *kept.front();
    }
  auto& seen = cache->seen;
  auto was = std::find_if(seen.begin(), seen.end(), [&](const TopoDS_Shape& t) { return t.IsEqual(s); });
  if (was == seen.end()) {
    if (seen.size() == kSeenBodies) seen.pop_back();
    seen.insert(seen.begin(), s);
    once = std::make_unique<BodyProbe>(s);
    return *once;
  }
  seen.erase(was);
  if (kept.size() == kKeptBodies) kept.pop_back();
  kept.insert(kept.begin(), std::make_unique<BodyProbe>(s));
  return *kept.front();
}

// Sample points of one face with their outward normals, on a grid over
// its parameter box (points off a trimmed face are only wasted tries).
void face_samples(const TopoDS_Face& f, std::vector<std::pair<gp_Pnt, gp_Vec>>& out) {
  double u0, u1, v0, v1;
  BRepTools::UVBounds(f, u0, u1, v0, v1);
  BRepAdaptor_Surface surface(f, Standard_False);
  const bool reversed = f.Orientation() == TopAbs_REVERSED;
  for (int i = 0; i < kFaceSamples; ++i)
    for (int k = 0; k < kFaceSamples; ++k) {
      double u = u0 + (u1 - u0) * (i + 0.5) / kFaceSamples, v = v0 + (v1 - v0) * (k + 0.5) / kFaceSamples;
      gp_Pnt p;
      gp_Vec du, dv;
      surface.D1(u, v, p, du, dv);
      gp_Vec n = du.Crossed(dv);
      if (n.Magnitude() < 1e-12) continue;
      n.Normalize();
      out.push_back({p, reversed ? -n : n});
    }
}

// Whether a point lies at least kDepth inside both bodies: then their
// common volume is more than kHardVolume. Points of the smaller body's
// faces that lie deep in the other are stepped a little into the smaller
// body and tried there.
bool common_point_found(const TopoDS_Shape& sa, const TopoDS_Shape& sb) {
  std::unique_ptr<BodyProbe> once_a, once_b;
  BodyProbe* small = &probe_of(sa, once_a);
  BodyProbe* large = &probe_of(sb, once_b);
  if (small->face_count > large->face_count) std::swap(small, large);
  Bnd_Box meet = large->box;
  std::vector<std::pair<gp_Pnt, gp_Vec>> samples;
  for (TopExp_Explorer e(small->shape, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& f = TopoDS::Face(e.Current());
    Bnd_Box fb;
    BRepBndLib::Add(f, fb, Standard_False);
    if (!fb.IsOut(meet)) face_samples(f, samples);
  }
  for (const auto& [p, n] : samples) {
    if (!large->holds(p)) continue;
    const double depth = large->boundary_distance(p);
    if (depth < 2 * kDepth) continue;
    // q lies within depth of p, so inside the larger body and at least
    // depth - step from its boundary; a short step keeps it where the
    // smaller body is, beside its face.
    const double step = std::min(depth - kDepth, 10 * kDepth);
    if (small->holds_deep(p.Translated(-n * step), kDepth)) return true;
  }
  return false;
}

// The least distance of two bodies that meet, and whether they share
// volume (a hard interference, its volume and centre) or only touch.
void settle_meeting_pair(const TopoDS_Shape& sa, const TopoDS_Shape& sb, UF_CLEAR_interf_data_t& r, gp_Pnt& p1,
                         gp_Pnt& p2) {
  BRepAlgoAPI_Common common;
  build_reading(common, sa, sb);
  double vol = 0;
  if (common.IsDone() && !common.HasErrors()) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(common.Shape(), g);
    vol = g.Mass();
    if (vol > kHardVolume) p1 = p2 = g.CentreOfMass();
  }
  r.type = vol > kHardVolume ? UF_CLEAR_HARD_INTERFERENCE : UF_CLEAR_TOUCH_INTERFERENCE;
  r.volume = vol;
}

// Bodies whose boxes lie farther apart than the clearance zone cannot
// interfere: they cost the box test, and their exact distance is left to
// UF_CLEAR_ask_interf_data. `measured` says which it was. A pair shown
// hard by a common point leaves its distance and volume to the same call.
UF_CLEAR_interf_data_t check_pair(Pair& pair, double zone) {
  UF_CLEAR_interf_data_t r{};
  TopoDS_Shape sa = body_payload(pair.a).shape(), sb = body_payload(pair.b).shape();
  double tol = distance_tolerance() / 10;
  pair.measured = box_gap(sa, sb) <= std::max(zone, tol);
  if (!pair.measured) return r;
  if (common_point_found(sa, sb)) {
    pair.volume_pending = true;
    pair.shape_a = sa;
    pair.shape_b = sb;
    r.type = UF_CLEAR_HARD_INTERFERENCE;
    return r;
  }
  gp_Pnt p1, p2;
  measure_pair(sa, sb, r, p1, p2);
  if (r.distance > tol)
    r.type = r.distance <= zone ? UF_CLEAR_SOFT_INTERFERENCE : 0;
  else
    settle_meeting_pair(sa, sb, r, p1, p2);
  put_points(r, p1, p2);
  return r;
}

// The data of a pair shown hard by a common point, as the full check gives it.
void complete_pending(Pair& pair) {
  gp_Pnt p1, p2;
  measure_pair(pair.shape_a, pair.shape_b, pair.data, p1, p2);
  settle_meeting_pair(pair.shape_a, pair.shape_b, pair.data, p1, p2);
  put_points(pair.data, p1, p2);
  pair.volume_pending = false;
  pair.shape_a.Nullify();
  pair.shape_b.Nullify();
}

}  // namespace

int UF_CLEAR_delete_all(void) {
  return gapi("UF_CLEAR_delete_all", [&] { store(ClearPayload()); });
}

int UF_CLEAR_create_dataset(const char* name, tag_t* dataset) {
  return gapi("UF_CLEAR_create_dataset", [&] {
    if (!name || !*name) fail(UF_err_bad_parameter_number_1, "a dataset needs a name");
    if (!dataset) fail(UF_err_bad_parameter_number_2);
    ClearPayload c = current();
    for (auto& d : c.sets)
      if (iequals(d.name, name)) fail(UF_err_bad_parameter_number_1, "a dataset of that name exists");
    Dataset d;
    // The session's tags do not know the datasets of a part read from its
    // file: a tag one of them holds is passed over, so that no two share one.
    auto taken = [&](tag_t t) {
      return std::any_of(c.sets.begin(), c.sets.end(), [&](const Dataset& o) { return o.tag == t; });
    };
    do d.tag = session().next_tag();
    while (taken(d.tag));
    d.name = name;
    d.prefs = default_prefs();
    c.sets.push_back(d);
    store(c);
    *dataset = d.tag;
  });
}

int UF_CLEAR_ask_dataset_by_name(const char* name, tag_t* dataset) {
  return gapi("UF_CLEAR_ask_dataset_by_name", [&] {
    if (!name || !*name) fail(UF_err_bad_parameter_number_1, "a dataset needs a name");
    if (!dataset) fail(UF_err_bad_parameter_number_2);
    *dataset = NULL_TAG;
    ClearPayload c = current();
    for (auto& d : c.sets)
      if (iequals(d.name, name)) *dataset = d.tag;
  });
}

int UF_CLEAR_delete_dataset(tag_t dataset) {
  return gapi("UF_CLEAR_delete_dataset", [&] {
    ClearPayload c = current();
    find(c, dataset);
    c.sets.erase(std::remove_if(c.sets.begin(), c.sets.end(), [&](const Dataset& d) { return d.tag == dataset; }),
                 c.sets.end());
    store(c);
  });
}

int UF_CLEAR_set_obj_list(tag_t dataset, int list_num, UF_CLEAR_list_type_t, int n_objects, tag_t* objects) {
  return gapi("UF_CLEAR_set_obj_list", [&] {
    if (list_num != 1 && list_num != 2) fail(UF_err_bad_parameter_number_2, "list 1 or 2");
    if (n_objects < 0 || (n_objects > 0 && !objects)) fail(UF_err_bad_parameter_number_5);
    for (int i = 0; i < n_objects; ++i) body_payload(objects[i]);
    ClearPayload c = current();
    Dataset& d = find(c, dataset);
    d.lists[list_num - 1].assign(objects, objects + n_objects);
    d.analysed = false;
    store(c);
  });
}

int UF_CLEAR_set_analysis_mode(tag_t dataset, UF_CLEAR_analysis_mode_t mode) {
  return gapi("UF_CLEAR_set_analysis_mode", [&] {
    ClearPayload c = current();
    find(c, dataset).mode = mode;
    store(c);
  });
}

int UF_CLEAR_ask_preferences(tag_t dataset, UF_CLEAR_preferences_t* prefs) {
  return gapi("UF_CLEAR_ask_preferences", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_2);
    ClearPayload c = current();
    *prefs = find(c, dataset).prefs;
  });
}

int UF_CLEAR_set_preferences(tag_t dataset, const UF_CLEAR_preferences_t* prefs) {
  return gapi("UF_CLEAR_set_preferences", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_2);
    if (prefs->clearance_zone < 0) fail(UF_err_bad_parameter_number_2, "negative clearance zone");
    ClearPayload c = current();
    find(c, dataset).prefs = *prefs;
    store(c);
  });
}

int UF_CLEAR_do_clearance_analysis(tag_t dataset) {
  return gapi("UF_CLEAR_do_clearance_analysis", [&] {
    ClearPayload c = current();
    Dataset& d = find(c, dataset);
    std::vector<std::pair<tag_t, tag_t>> todo;
    const auto& l1 = d.lists[0];
    const auto& l2 = d.lists[1];
    if (l2.empty()) {
      for (size_t i = 0; i < l1.size(); ++i)
        for (size_t k = i + 1; k < l1.size(); ++k) todo.push_back({l1[i], l1[k]});
    } else {
      for (tag_t a : l1)
        for (tag_t b : l2)
          if (a != b) todo.push_back({a, b});
    }
    d.pairs.clear();
    d.summary = UF_CLEAR_summary_t{};
    for (auto& [a, b] : todo) {
      Pair p;
      p.a = a;
      p.b = b;
      try {
        p.data = check_pair(p, d.prefs.clearance_zone);
      } catch (const Standard_Failure&) {
        fail(UF_err_modeling_failed, "the kernel could not compare two bodies");
      }
      ++d.summary.n_pairs_checked;
      if (p.data.type == UF_CLEAR_SOFT_INTERFERENCE) ++d.summary.n_soft_interferences;
      if (p.data.type == UF_CLEAR_TOUCH_INTERFERENCE) ++d.summary.n_touch_interferences;
      if (p.data.type == UF_CLEAR_HARD_INTERFERENCE) ++d.summary.n_hard_interferences;
      d.pairs.push_back(p);
    }
    d.analysed = true;
    store(c);
  });
}

int UF_CLEAR_ask_results(tag_t dataset, UF_CLEAR_summary_t* summary) {
  return gapi("UF_CLEAR_ask_results", [&] {
    if (!summary) fail(UF_err_bad_parameter_number_2);
    ClearPayload c = current();
    Dataset& d = find(c, dataset);
    if (!d.analysed) fail(UF_err_bad_parameter_number_1, "the dataset has not been analysed");
    *summary = d.summary;
  });
}

int UF_CLEAR_ask_interf_data(tag_t dataset, tag_t object1, tag_t object2, UF_CLEAR_interf_data_t* data) {
  return gapi("UF_CLEAR_ask_interf_data", [&] {
    if (!data) fail(UF_err_bad_parameter_number_4);
    ClearPayload c = current();
    Dataset& d = find(c, dataset);
    if (!d.analysed) fail(UF_err_bad_parameter_number_1, "the dataset has not been analysed");
    for (auto& p : d.pairs) {
      if ((p.a == object1 && p.b == object2) || (p.a == object2 && p.b == object1)) {
        if (p.volume_pending) {
          try {
            complete_pending(p);
          } catch (const Standard_Failure&) {
            fail(UF_err_modeling_failed, "the kernel could not compare two bodies");
          }
          store(c);
        } else if (!p.measured) {
          gp_Pnt p1, p2;
          try {
            measure_pair(body_payload(p.a).shape(), body_payload(p.b).shape(), p.data, p1, p2);
          } catch (const Standard_Failure&) {
            fail(UF_err_modeling_failed, "the kernel could not compare two bodies");
          }
          put_points(p.data, p1, p2);
        }
        *data = p.data;
        if (p.a == object2) {
          std::swap(data->point1, data->point2);
        }
        return;
      }
    }
    fail(UF_err_bad_parameter_number_2, "the pair was not analysed");
  });
}
