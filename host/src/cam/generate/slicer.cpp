// Sections of a solid by horizontal planes from its triangles. A level's
// section crosses the triangles that reach it, each in one segment, and the
// segments chain into the section's loops; the kernel's plane section
// spends tens of milliseconds on a solid of a few hundred faces (mostly in
// the intersection of every face with the plane and in the projections
// that build its edges), the triangles take a fraction of a millisecond.
// The triangles are the faces meshed to the section's chord tolerance with
// the surface checked between the nodes, so a loop stands off the exact
// section by no more than the kernel's section chorded to that tolerance.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

bool is_freeform(const TopoDS_Face& face) {
  switch (BRepAdaptor_Surface(face, Standard_False).GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus: return false;
    default: return true;
  }
}

// A face's triangles with their nodes in the face's parameters too.
struct FaceMesh {
  std::vector<gp_Pnt2d> uv;
  std::vector<gp_Pnt> xyz;
  std::vector<std::array<int, 3>> tris;
};

// Refinement stops at this many times the mesher's triangles: a surface
// that will not settle is left as it stands rather than meshed without end.
constexpr size_t kMostRefined = 16;
constexpr int kMostRefinements = 8;

// The mesher's control of a freeform surface between its nodes is not to
// be relied on: a revolved spline's triangles stood 0.046 mm inside it at a
// deflection of 0.002, and a contour settled on them cut that far into the
// electrode. Every triangle is measured at its edges' middles and its
// centre against the surface at the same parameters; an edge whose middle
// is off by more than the deflection (the longest, where only the centre
// is) is split at that middle, on the surface, in every triangle sharing
// it, until none is off or the triangles have grown kMostRefined-fold.
void refine_to_surface(FaceMesh& f, const Adaptor3d_Surface& surface, double deflection) {
  const size_t most = f.tris.size() * kMostRefined;
  auto off = [&](const std::vector<int>& corners) {
    double u = 0, v = 0, x = 0, y = 0, z = 0, w = 1.0 / corners.size();
    for (int c : corners) {
      u += f.uv[c].X() * w, v += f.uv[c].Y() * w;
      x += f.xyz[c].X() * w, y += f.xyz[c].Y() * w, z += f.xyz[c].Z() * w;
    }
    return surface.Value(u, v).Distance(gp_Pnt(x, y, z));
  };
  for (int round = 0; round < kMostRefinements && f.tris.size() < most; ++round) {
    std::map<std::pair<int, int>, int> split;   // edge (low, high node) -> its middle's node, -1 until made
    auto key = [](int a, int b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
    for (const auto& t : f.tris) {
      bool any = false;
      for (int k = 0; k < 3; ++k)
        if (off({t[k], t[(k + 1) % 3]}) > deflection) split[key(t[k], t[(k + 1) % 3])] = -1, any = true;
      if (any || off({t[0], t[1], t[2]}) <= deflection) continue;
      int longest = 0;
      for (int k = 1; k < 3; ++k)
        if (f.xyz[t[k]].Distance(f.xyz[t[(k + 1) % 3]]) > f.xyz[t[longest]].Distance(f.xyz[t[(longest + 1) % 3]]))
          longest = k;
      split[key(t[longest], t[(longest + 1) % 3])] = -1;
    }
    if (split.empty()) return;
    for (auto& [edge, node] : split) {
      gp_Pnt2d m((f.uv[edge.first].X() + f.uv[edge.second].X()) / 2, (f.uv[edge.first].Y() + f.uv[edge.second].Y()) / 2);
      node = static_cast<int>(f.uv.size());
      f.uv.push_back(m);
      f.xyz.push_back(surface.Value(m.X(), m.Y()));
    }
    std::vector<std::array<int, 3>> out;
    for (const auto& t : f.tris) {
      int mid[3];
      int n = 0;
      for (int k = 0; k < 3; ++k) {
        auto it = split.find(key(t[k], t[(k + 1) % 3]));
        mid[k] = it == split.end() ? -1 : it->second;
        n += mid[k] >= 0;
      }
      if (n == 0) {
        out.push_back(t);
      } else if (n == 3) {
        out.push_back({t[0], mid[0], mid[2]});
        out.push_back({mid[0], t[1], mid[1]});
        out.push_back({mid[2], mid[1], t[2]});
        out.push_back({mid[0], mid[1], mid[2]});
      } else {
        // Turned so that edge 0 (corners 0-1) is split, then fanned from
        // corner 2 or, with edge 1 split too, from that middle.
        int r = mid[0] >= 0 ? (n == 2 && mid[2] >= 0 ? 2 : 0) : (mid[1] >= 0 ? 1 : 2);
        int a = t[r], b = t[(r + 1) % 3], c = t[(r + 2) % 3], m0 = mid[r], m1 = mid[(r + 1) % 3];
        if (m1 < 0) {
          out.push_back({a, m0, c});
          out.push_back({m0, b, c});
        } else {
          out.push_back({a, m0, c});
          out.push_back({m0, b, m1});
          out.push_back({m0, m1, c});
        }
      }
    }
    f.tris = std::move(out);
  }
}

}  // namespace

Triangles triangles_of(const TopoDS_Shape& shape, double deflection, bool check_surface) {
  Triangles out;
  // Meshing the model's own faces would change what the session holds.
  TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
  IMeshTools_Parameters params;
  params.Deflection = deflection;
  params.Angle = 0.3;
  params.Relative = Standard_False;
  params.InParallel = Standard_False;
  params.ControlSurfaceDeflection = check_surface ? Standard_True : Standard_False;
  params.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
  BRepMesh_IncrementalMesh(copy, params);
  for (TopExp_Explorer e(copy, TopAbs_FACE); e.More(); e.Next()) {
    TopLoc_Location loc;
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(face, loc);
    if (t.IsNull()) {
      out.whole = false;
      continue;
    }
    const gp_Trsf& tr = loc.Transformation();
    FaceMesh f;
    for (int i = 1; i <= t->NbNodes(); ++i) {
      f.xyz.push_back(t->Node(i));
      f.uv.push_back(t->HasUVNodes() ? t->UVNode(i) : gp_Pnt2d());
    }
    for (int i = 1; i <= t->NbTriangles(); ++i) {
      int a, b, c;
      t->Triangle(i).Get(a, b, c);
      f.tris.push_back({a - 1, b - 1, c - 1});
    }
    if (check_surface && t->HasUVNodes() && is_freeform(face)) {
      // The nodes stand in the face's own frame, as its untransformed surface does.
      TopLoc_Location at;
      Handle(Geom_Surface) surface = BRep_Tool::Surface(face, at);
      if (!surface.IsNull() && at.IsEqual(loc)) refine_to_surface(f, GeomAdaptor_Surface(surface), deflection);
    }
    int base = static_cast<int>(out.nodes.size());
    for (const gp_Pnt& node : f.xyz) {
      gp_Pnt p = node.Transformed(tr);
      out.nodes.push_back({p.X(), p.Y(), p.Z()});
    }
    // Wound so that the right-hand normal points out of the material.
    bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (auto [a, b, c] : f.tris) {
      if (reversed) std::swap(b, c);
      out.corners.push_back({base + a, base + b, base + c});
    }
  }
  return out;
}

bool has_freeform_face(const TopoDS_Shape& shape) {
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    if (is_freeform(TopoDS::Face(e.Current()))) return true;
  return false;
}

namespace {

// The triangles stand within the deflection the section is asked for less
// this, which thinning its loops may take.
constexpr double kThinned = 0.0005;

// Heights are looked up in this many bands of the solid's height.
constexpr int kBands = 512;

using Key = std::pair<ClipperLib::cInt, ClipperLib::cInt>;
struct KeyHash {
  size_t operator()(const Key& k) const {
    return std::hash<long long>()(k.first * 1000003LL) ^ std::hash<long long>()(k.second);
  }
};

// The point where the plane at h crosses the triangle edge from a (below)
// to b (at or above): worked out from the edge's ends in one order, so the
// two triangles sharing the edge give the same point.
Pt2 crossing(const std::array<double, 3>& a, const std::array<double, 3>& b, double h) {
  const std::array<double, 3>& p = a < b ? a : b;
  const std::array<double, 3>& q = a < b ? b : a;
  double t = (h - p[2]) / (q[2] - p[2]);
  return {p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t};
}

}  // namespace

struct SliceIndex {
  Triangles tris;
  double z0 = 0, z1 = 0;
  std::vector<std::vector<int>> bands;   // the triangles reaching each band
};

std::shared_ptr<const SliceIndex> slice_index(const TopoDS_Shape& solid, double deflection) {
  auto index = std::make_shared<SliceIndex>();
  index->tris = triangles_of(solid, std::max(deflection - kThinned, kThinned), true);
  const Triangles& t = index->tris;
  if (!t.whole || t.corners.empty()) return nullptr;
  index->z0 = index->z1 = t.nodes[0][2];
  for (const auto& n : t.nodes) {
    index->z0 = std::min(index->z0, n[2]);
    index->z1 = std::max(index->z1, n[2]);
  }
  index->bands.resize(kBands);
  const double span = std::max(index->z1 - index->z0, 1e-9);
  auto band = [&](double z) { return std::clamp(static_cast<int>((z - index->z0) / span * kBands), 0, kBands - 1); };
  for (size_t i = 0; i < t.corners.size(); ++i) {
    double lo = 1e300, hi = -1e300;
    for (int c : t.corners[i]) {
      lo = std::min(lo, t.nodes[c][2]);
      hi = std::max(hi, t.nodes[c][2]);
    }
    if (hi - lo < 1e-12) continue;   // a level triangle crosses no plane
    for (int b = band(lo); b <= band(hi); ++b) index->bands[b].push_back(static_cast<int>(i));
  }
  return index;
}

namespace {

struct Segment {
  Path2 ends;   // two points
  bool used = false;
};

// The segments of the triangles the plane crosses; a corner at the height
// counts as above it, so the plane meets every triangle it crosses in one
// segment and the segments close round the solid.
std::vector<Segment> crossings(const SliceIndex& index, double h) {
  std::vector<Segment> out;
  if (h < index.z0 || h > index.z1) return out;
  const double span = std::max(index.z1 - index.z0, 1e-9);
  int b = std::clamp(static_cast<int>((h - index.z0) / span * kBands), 0, kBands - 1);
  const Triangles& t = index.tris;
  for (int i : index.bands[b]) {
    const auto& c = t.corners[i];
    const std::array<double, 3>* v[3] = {&t.nodes[c[0]], &t.nodes[c[1]], &t.nodes[c[2]]};
    bool above[3] = {(*v[0])[2] >= h, (*v[1])[2] >= h, (*v[2])[2] >= h};
    int n_above = above[0] + above[1] + above[2];
    if (n_above == 0 || n_above == 3) continue;
    // The odd corner out: the edges from it cross the plane.
    int odd = 0;
    for (int k = 0; k < 3; ++k)
      if (above[k] == (n_above == 1)) odd = k;
    const auto& o = *v[odd];
    const auto& p = *v[(odd + 1) % 3];
    const auto& q = *v[(odd + 2) % 3];
    Pt2 e1 = above[odd] ? crossing(p, o, h) : crossing(o, p, h);
    Pt2 e2 = above[odd] ? crossing(q, o, h) : crossing(o, q, h);
    Segment s;
    s.ends = {to_int(e1.x, e1.y), to_int(e2.x, e2.y)};
    if (s.ends[0] == s.ends[1]) continue;
    out.push_back(std::move(s));
  }
  return out;
}

// Ends this near (1e-5 mm units) are one point of the chain: faces meeting
// at an edge have the edge's nodes each, from their own surfaces, which may
// stand apart by the edge's tolerance.
constexpr ClipperLib::cInt kJoin = 200;

// The segments chained end to end into loops, each joined at the end
// nearest the chain's end.
Paths2 chained(std::vector<Segment>& segs) {
  auto cell = [](const ClipperLib::IntPoint& p) {
    auto c = [](ClipperLib::cInt v) { return v >= 0 ? v / kJoin : -((-v + kJoin - 1) / kJoin); };
    return Key{c(p.X), c(p.Y)};
  };
  std::unordered_multimap<Key, std::pair<int, int>, KeyHash> at;   // segment, which end
  for (size_t i = 0; i < segs.size(); ++i)
    for (int k = 0; k < 2; ++k) at.emplace(cell(segs[i].ends[k]), std::pair<int, int>{static_cast<int>(i), k});
  // The unused segment end nearest p within kJoin: {segment, end}, or -1.
  auto nearest = [&](const ClipperLib::IntPoint& p) {
    std::pair<int, int> best{-1, 0};
    ClipperLib::cInt best_gap = kJoin + 1;
    Key c = cell(p);
    for (ClipperLib::cInt dx = -1; dx <= 1; ++dx)
      for (ClipperLib::cInt dy = -1; dy <= 1; ++dy) {
        auto range = at.equal_range(Key{c.first + dx, c.second + dy});
        for (auto it = range.first; it != range.second; ++it) {
          if (segs[it->second.first].used) continue;
          const ClipperLib::IntPoint& q = segs[it->second.first].ends[it->second.second];
          ClipperLib::cInt gap = std::max(std::abs(q.X - p.X), std::abs(q.Y - p.Y));
          if (gap < best_gap) {
            best_gap = gap;
            best = it->second;
          }
        }
      }
    return best;
  };
  Paths2 loops;
  for (size_t start = 0; start < segs.size(); ++start) {
    if (segs[start].used) continue;
    segs[start].used = true;
    Path2 loop = segs[start].ends;
    for (;;) {
      auto [next, end] = nearest(loop.back());
      if (next < 0) break;
      segs[next].used = true;
      const ClipperLib::IntPoint& far = segs[next].ends[1 - end];
      if (!(far == loop.back())) loop.push_back(far);
    }
    if (loop.size() > 3 && loop.back() == loop.front()) loop.pop_back();
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

Paths2 mesh_section(const SliceIndex& index, double h) {
  std::vector<Segment> segs = crossings(index, h);
  Paths2 loops = chained(segs);
  if (loops.empty()) return {};
  // A plane crosses a freeform face's triangles every few hundredths of a
  // millimetre, more often than the section's tolerance asks.
  for (Path2& loop : loops) loop = thinned_loop(loop, kThinned);
  ClipperLib::Clipper c;
  c.AddPaths(loops, ClipperLib::ptSubject, true);
  Paths2 out;
  c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  return out;
}

}  // namespace kx::cam::gen
