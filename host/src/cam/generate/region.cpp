// Planar regions on Clipper, and slices of solids by the kernel's section.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "generate.hpp"
#include "geom/geom.hpp"

namespace kx::cam::gen {

using namespace ClipperLib;

namespace {

// Offsets are drawn with chords inside their arcs; growing (or shrinking)
// by this much more keeps every chord at least the asked distance away.
constexpr double kArcTolerance = 0.001;
// Chords of curved section edges stay this close to the curve.
constexpr double kSectionDeflection = 0.001;

// The results of the latest region operations of the generations running,
// with what they were asked of. A level's regions are mostly the level
// above's (straight walls cut the same sections at every height, the
// blank's slice is one rectangle), and Clipper worked each out again in
// full: the planner's copper case asked 95 % of its offsets and Booleans
// again of the same loops. An operation asked again of the same loops gives
// what it gave, so the kept result is taken. Bounded by count and by the
// points held (at most 4.8 MB: a part of ten electrodes programmed from a
// template needs that many for its levels to find their results again, and
// half as many kept a copy's cost 1.7 times a single electrode's; a hundred
// electrodes' roughing peaks 2.1 MB higher for it), and emptied when no
// generation runs, so that a generation holds no more after it than before.
struct KeptResult {
  uint64_t hash = 0;
  int op = 0;
  double delta = 0;
  Paths2 a, b, out;
  size_t points = 0;
};

struct KeptResults {
  std::mutex mutex;
  std::deque<KeptResult> entries;   // the latest last
  size_t points = 0;
  int generations = 0;   // running: results are kept while one runs
};

constexpr size_t kKeptResults = 128;
constexpr size_t kKeptPoints = 300000;

KeptResults& kept_results() {
  static KeptResults kept;
  return kept;
}

uint64_t mixed(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ULL; }

uint64_t hash_of(const Paths2& r, uint64_t h) {
  h = mixed(h, r.size());
  for (const Path2& p : r) {
    h = mixed(h, p.size());
    for (const IntPoint& v : p) h = mixed(mixed(h, static_cast<uint64_t>(v.X)), static_cast<uint64_t>(v.Y));
  }
  return h;
}

size_t points_of(const Paths2& r) {
  size_t n = 0;
  for (const Path2& p : r) n += p.size();
  return n;
}

// The result kept for operation `op` of a and b (by delta), else f()'s, kept.
template <class F>
Paths2 kept_or(int op, const Paths2& a, const Paths2& b, double delta, F f) {
  const uint64_t h = hash_of(b, hash_of(a, mixed(0xcbf29ce484222325ULL, static_cast<uint64_t>(op))));
  KeptResults& k = kept_results();
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.generations == 0) return f();
    for (auto e = k.entries.rbegin(); e != k.entries.rend(); ++e)
      if (e->hash == h && e->op == op && e->delta == delta && e->a == a && e->b == b) return e->out;
  }
  Paths2 out = f();
  KeptResult e{h, op, delta, a, b, out, 0};
  e.points = points_of(a) + points_of(b) + points_of(out);
  if (e.points > kKeptPoints / 4) return out;
  std::lock_guard<std::mutex> lock(k.mutex);
  if (k.generations == 0) return out;
  k.points += e.points;
  k.entries.push_back(std::move(e));
  while (k.entries.size() > kKeptResults || k.points > kKeptPoints) {
    k.points -= k.entries.front().points;
    k.entries.pop_front();
  }
  return out;
}

// Gives back the level sections kept while generations ran (below).
void forget_level_slices();

}  // namespace

KeptRegions::KeptRegions() {
  std::lock_guard<std::mutex> lock(kept_results().mutex);
  ++kept_results().generations;
}

KeptRegions::~KeptRegions() {
  KeptResults& k = kept_results();
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    if (--k.generations > 0) return;
    k.entries.clear();
    k.points = 0;
  }
  forget_level_slices();
}

void KeptRegions::release_unshared() {
  KeptResults& k = kept_results();
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.generations > 1) return;
    k.entries.clear();
    k.points = 0;
  }
  forget_level_slices();
}

namespace {

Paths2 run(ClipType op, const Paths2& a, const Paths2& b, PolyFillType fill = pftNonZero) {
  return kept_or(static_cast<int>(op) * 8 + static_cast<int>(fill), a, b, 0, [&] {
  Clipper c;
  c.AddPaths(a, ptSubject, true);
  c.AddPaths(b, ptClip, true);
  Paths2 out;
  c.Execute(op, out, fill, fill);
  return out;
  });
}

void add_pieces(const PolyNode& node, std::vector<Paths2>& out) {
  for (const PolyNode* child : node.Childs) {
    // child: an outer loop; its children are holes, their children outers again.
    Paths2 piece{child->Contour};
    for (const PolyNode* hole : child->Childs) {
      piece.push_back(hole->Contour);
      add_pieces(*hole, out);
    }
    out.push_back(std::move(piece));
  }
}

Paths2 offset_now(const Paths2& region, double delta) {
  ClipperOffset co(2.0, kArcTolerance * kScale);
  co.AddPaths(region, jtRound, etClosedPolygon);
  Paths2 out;
  double d = delta + (delta > 0 ? kArcTolerance : delta < 0 ? -kArcTolerance : 0);
  co.Execute(out, d * kScale);
  return out;
}

struct Bounds {
  cInt lo_x, lo_y, hi_x, hi_y;
};

Bounds bounds_of(const Path2& p) {
  Bounds b{0, 0, -1, -1};
  for (size_t k = 0; k < p.size(); ++k) {
    const IntPoint& v = p[k];
    b = k == 0 ? Bounds{v.X, v.Y, v.X, v.Y}
               : Bounds{std::min(b.lo_x, v.X), std::min(b.lo_y, v.Y), std::max(b.hi_x, v.X), std::max(b.hi_y, v.Y)};
  }
  return b;
}

// Each loop's group: loops whose bounds meet, directly or through others,
// share one (the lowest index among them). A hole lies in its outer loop's
// bounds, so a group holds whole pieces of the region.
std::vector<size_t> groups_of(const std::vector<Bounds>& b) {
  std::vector<size_t> group(b.size());
  for (size_t i = 0; i < b.size(); ++i) group[i] = i;
  auto root = [&](size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  std::vector<size_t> by_x(b.size());
  for (size_t i = 0; i < b.size(); ++i) by_x[i] = i;
  std::sort(by_x.begin(), by_x.end(), [&](size_t p, size_t q) { return b[p].lo_x < b[q].lo_x; });
  for (size_t k = 0; k < by_x.size(); ++k)
    for (size_t m = k + 1; m < by_x.size() && b[by_x[m]].lo_x <= b[by_x[k]].hi_x; ++m) {
      const Bounds &p = b[by_x[k]], &q = b[by_x[m]];
      if (q.lo_y > p.hi_y || q.hi_y < p.lo_y) continue;
      size_t rp = root(by_x[k]), rq = root(by_x[m]);
      if (rp != rq) group[std::max(rp, rq)] = std::min(rp, rq);
    }
  for (size_t i = 0; i < b.size(); ++i) group[i] = root(i);
  return group;
}

}  // namespace

Paths2 offset_region(const Paths2& region, double delta) {
  if (region.empty()) return {};
  return kept_or(-1, region, {}, delta, [&] { return offset_now(region, delta); });
}

Paths2 grown_within(const Paths2& region, double by, double slack) {
  // Grown a quarter of the slack first, a sliver is at least half the
  // slack wide, so thinning keeps it; the thinned outline stands within a
  // quarter of the slack of the grown one on either side, and the arcs of
  // the last growth are chords within another quarter of their circles
  // (at the fine arc tolerance a wavy outline's arcs were thousands of
  // points crossing one another).
  const double quarter = slack / 4;
  Paths2 thinned = thinned_region(offset_region(region, quarter), quarter);
  if (thinned.empty()) return {};
  ClipperOffset co(2.0, quarter * kScale);
  co.AddPaths(thinned, jtRound, etClosedPolygon);
  Paths2 out;
  co.Execute(out, (by + quarter) * kScale);
  return out;
}

bool empty_when_shrunk(const Paths2& region, double by) {
  std::vector<Bounds> bounds;
  for (const Path2& loop : region) bounds.push_back(bounds_of(loop));
  std::vector<size_t> group = groups_of(bounds);
  std::vector<Paths2> groups(region.size());
  for (size_t i = 0; i < region.size(); ++i) groups[group[i]].push_back(region[i]);
  for (const Paths2& loops : groups)
    if (!loops.empty() && !offset_now(loops, -by).empty()) return false;
  return true;
}

Paths2 unite(const Paths2& a, const Paths2& b) { return run(ctUnion, a, b); }
Paths2 subtract(const Paths2& a, const Paths2& b) { return run(ctDifference, a, b); }
Paths2 intersect(const Paths2& a, const Paths2& b) { return run(ctIntersection, a, b); }

std::vector<Paths2> pieces_of(const Paths2& region) {
  Clipper c;
  c.AddPaths(region, ptSubject, true);
  PolyTree tree;
  c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
  std::vector<Paths2> out;
  add_pieces(tree, out);
  return out;
}

Paths2 clip_line(const Path2& line, const Paths2& region, bool inside) {
  Clipper c;
  c.AddPath(line, ptSubject, false);
  c.AddPaths(region, ptClip, true);
  PolyTree tree;
  c.Execute(inside ? ctIntersection : ctDifference, tree, pftNonZero, pftNonZero);
  Paths2 out;
  OpenPathsFromPolyTree(tree, out);
  return out;
}

namespace {
// A loop of twice this many points or more is cut into runs of this many for
// loops_meeting; the runs are cut that far (in Clipper's units) from the box.
constexpr size_t kRunPoints = 32;
constexpr cInt kRunMargin = 16;
}  // namespace

RegionTest::RegionTest(const Paths2& region) {
  loops_.reserve(region.size());
  for (const Path2& loop : region) {
    if (loop.empty()) continue;
    Loop l{&loop, loop[0].X, loop[0].Y, loop[0].X, loop[0].Y, Orientation(loop) ? 1 : -1, {}};
    for (const IntPoint& v : loop) {
      l.x0 = std::min(l.x0, v.X);
      l.y0 = std::min(l.y0, v.Y);
      l.x1 = std::max(l.x1, v.X);
      l.y1 = std::max(l.y1, v.Y);
    }
    if (loop.size() >= 2 * kRunPoints)
      for (size_t from = 0; from < loop.size(); from += kRunPoints) {
        Run r{from, std::min(from + kRunPoints, loop.size()), loop[from].X, loop[from].Y, loop[from].X, loop[from].Y};
        for (size_t i = r.from; i < r.to; ++i) {
          r.x0 = std::min(r.x0, loop[i].X);
          r.y0 = std::min(r.y0, loop[i].Y);
          r.x1 = std::max(r.x1, loop[i].X);
          r.y1 = std::max(r.y1, loop[i].Y);
        }
        l.runs.push_back(r);
      }
    loops_.push_back(std::move(l));
  }
}

bool RegionTest::inside(Pt2 p) const {
  int winding = 0;
  IntPoint q = to_int(p.x, p.y);
  for (const Loop& l : loops_) {
    // A loop whose box misses the point neither holds it nor passes through it.
    if (q.X < l.x0 || q.X > l.x1 || q.Y < l.y0 || q.Y > l.y1) continue;
    int r = PointInPolygon(q, *l.points);
    if (r == -1) return true;   // on the boundary
    if (r == 1) winding += l.turn;
  }
  return winding != 0;
}

Paths2 RegionTest::loops_meeting(cInt x0, cInt y0, cInt x1, cInt y1) const {
  Paths2 near;
  for (const Loop& l : loops_) {
    if (l.x0 > x1 || l.x1 < x0 || l.y0 > y1 || l.y1 < y0) continue;
    if (l.runs.empty()) {
      near.push_back(*l.points);
      continue;
    }
    // Strictly beyond the box grown by a margin, so that a chord never
    // touches what the box holds.
    const cInt gx0 = x0 - kRunMargin, gy0 = y0 - kRunMargin, gx1 = x1 + kRunMargin, gy1 = y1 + kRunMargin;
    Path2 cut;
    for (const Run& r : l.runs) {
      const bool beyond = r.x1 < gx0 || r.x0 > gx1 || r.y1 < gy0 || r.y0 > gy1;
      if (beyond) {
        cut.push_back((*l.points)[r.from]);
        if (r.to - r.from > 1) cut.push_back((*l.points)[r.to - 1]);
      } else {
        cut.insert(cut.end(), l.points->begin() + static_cast<std::ptrdiff_t>(r.from),
                   l.points->begin() + static_cast<std::ptrdiff_t>(r.to));
      }
    }
    near.push_back(std::move(cut));
  }
  return near;
}

bool RegionTest::holds_segment(Pt2 a, Pt2 b) const {
  Path2 seg{to_int(a.x, a.y), to_int(b.x, b.y)};
  if (seg[0] == seg[1]) seg[1].X += 1;
  const cInt x0 = std::min(seg[0].X, seg[1].X), x1 = std::max(seg[0].X, seg[1].X);
  const cInt y0 = std::min(seg[0].Y, seg[1].Y), y1 = std::max(seg[0].Y, seg[1].Y);
  Paths2 outside = clip_line(seg, loops_meeting(x0, y0, x1, y1), false);
  double length = 0;
  for (const Path2& p : outside)
    for (size_t i = 1; i < p.size(); ++i) length += std::hypot(to_mm(p[i].X - p[i - 1].X), to_mm(p[i].Y - p[i - 1].Y));
  return length < 1e-3;
}

namespace {

// Where the move from a (direction d) crosses the loop's edge from point i
// to the next, as a fraction of the move, added to `out` when strictly
// between its ends.
void add_crossing(const Path2& loop, size_t i, Pt2 a, double dx, double dy, std::vector<double>& out) {
  const IntPoint &p = loop[i], &q = loop[(i + 1) % loop.size()];
  const double px = to_mm(p.X), py = to_mm(p.Y), ex = to_mm(q.X) - px, ey = to_mm(q.Y) - py;
  const double den = dx * ey - dy * ex;
  if (std::abs(den) < 1e-15) return;   // parallel: the middles' test settles it
  const double t = ((px - a.x) * ey - (py - a.y) * ex) / den, u = ((px - a.x) * dy - (py - a.y) * dx) / den;
  if (t > 1e-9 && t < 1 - 1e-9 && u >= 0 && u <= 1) out.push_back(t);
}

}  // namespace

std::vector<double> RegionTest::crossings(Pt2 a, Pt2 b) const {
  std::vector<double> out;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const IntPoint ia = to_int(a.x, a.y), ib = to_int(b.x, b.y);
  const cInt x0 = std::min(ia.X, ib.X), x1 = std::max(ia.X, ib.X), y0 = std::min(ia.Y, ib.Y), y1 = std::max(ia.Y, ib.Y);
  for (const Loop& l : loops_) {
    const Path2& loop = *l.points;
    if (loop.size() < 2 || l.x0 > x1 || l.x1 < x0 || l.y0 > y1 || l.y1 < y0) continue;
    if (l.runs.empty()) {
      for (size_t i = 0; i < loop.size(); ++i) add_crossing(loop, i, a, dx, dy, out);
      continue;
    }
    // The edges between the points of a run whose box stays the margin
    // clear of the move's lie wholly beside it (a pass's moves meet a few
    // runs of a long outline); the edge on to the next run is tried alone.
    for (const Run& r : l.runs) {
      const bool beyond =
          r.x1 < x0 - kRunMargin || r.x0 > x1 + kRunMargin || r.y1 < y0 - kRunMargin || r.y0 > y1 + kRunMargin;
      for (size_t i = beyond ? r.to - 1 : r.from; i < r.to; ++i) add_crossing(loop, i, a, dx, dy, out);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool RegionTest::holds(const Paths2& a) const {
  bool any = false;
  cInt x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Path2& p : a)
    for (const IntPoint& v : p) {
      x0 = any ? std::min(x0, v.X) : v.X;
      y0 = any ? std::min(y0, v.Y) : v.Y;
      x1 = any ? std::max(x1, v.X) : v.X;
      y1 = any ? std::max(y1, v.Y) : v.Y;
      any = true;
    }
  return !any || region_area(subtract(a, loops_meeting(x0, y0, x1, y1))) < 1e-6;
}

double region_area(const Paths2& region) {
  double a = 0;
  for (const Path2& p : region) a += Area(p);
  return a / (kScale * kScale);
}

Path2 thinned_loop(const Path2& loop, double tolerance) {
  const double tol = tolerance * kScale;
  const size_t n = loop.size();
  if (n < 4) return loop;
  auto off = [&](size_t a, size_t b, size_t k) {
    double dx = double(loop[b % n].X - loop[a].X), dy = double(loop[b % n].Y - loop[a].Y);
    double ex = double(loop[k].X - loop[a].X), ey = double(loop[k].Y - loop[a].Y);
    double dd = dx * dx + dy * dy;
    double t = dd > 0 ? std::clamp((ex * dx + ey * dy) / dd, 0.0, 1.0) : 0;
    return std::hypot(ex - t * dx, ey - t * dy);
  };
  // The loop split at its first point and the point farthest from it.
  size_t far = 1;
  for (size_t k = 1; k < n; ++k)
    if (off(0, 0, k) > off(0, 0, far)) far = k;
  std::vector<bool> keep(n, false);
  keep[0] = keep[far] = true;
  std::vector<std::pair<size_t, size_t>> todo{{0, far}, {far, n}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    double worst = tol;
    size_t at = 0;
    for (size_t k = a + 1; k < b; ++k) {
      double d = off(a, b, k);
      if (d > worst) worst = d, at = k;
    }
    if (at == 0) continue;
    keep[at] = true;
    todo.push_back({a, at});
    todo.push_back({at, b});
  }
  Path2 out;
  for (size_t k = 0; k < n; ++k)
    if (keep[k]) out.push_back(loop[k]);
  return out;
}

Paths2 thinned_region(const Paths2& region, double tolerance) {
  Paths2 out;
  for (const Path2& loop : region) {
    Path2 t = thinned_loop(loop, tolerance);
    // A sliver thinner than the tolerance keeps its own points: thinned it
    // would be gone, and a region grown from it would miss it.
    out.push_back(t.size() >= 3 ? std::move(t) : loop);
  }
  return out;
}

Loop2 loop_of(const Path2& p) {
  Loop2 out;
  out.reserve(p.size());
  for (const IntPoint& q : p) out.push_back({to_mm(q.X), to_mm(q.Y)});
  return out;
}

namespace {

// Edges chained into loops, their chords filled even-odd (loops nest:
// outer walls, holes, islands).
Paths2 fill_edges(Handle(TopTools_HSequenceOfShape) edges) {
  if (edges->IsEmpty()) return {};
  Handle(TopTools_HSequenceOfShape) wires = kx::geom::wires_for_reading(edges, 1e-4);
  Paths2 loops;
  for (int i = 1; i <= wires->Length(); ++i) {
    Path2 loop;
    for (BRepTools_WireExplorer w(TopoDS::Wire(wires->Value(i))); w.More(); w.Next()) {
      BRepAdaptor_Curve curve(w.Current());
      GCPnts_TangentialDeflection points(curve, 0.05, kSectionDeflection);
      int n = points.NbPoints();
      bool reversed = w.Current().Orientation() == TopAbs_REVERSED;
      for (int k = 1; k <= n; ++k) {
        gp_Pnt p = points.Value(reversed ? n + 1 - k : k);
        IntPoint q = to_int(p.X(), p.Y());
        if (loop.empty() || !(loop.back() == q)) loop.push_back(q);
      }
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  Clipper c;
  c.AddPaths(loops, ptSubject, true);
  Paths2 out;
  c.Execute(ctUnion, out, pftEvenOdd, pftEvenOdd);
  return out;
}

Handle(TopTools_HSequenceOfShape) edges_of(const TopoDS_Shape& shape) {
  Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) edges->Append(e.Current());
  return edges;
}

}  // namespace

namespace {

// Heights within this of a face's box count as reaching it (the box is the
// kernel's optimal one, tolerances included).
constexpr double kSpanMargin = 1e-3;
// Directions within this of the Z axis (or of its normal plane) are taken
// as along it (across it).
constexpr double kAlongZ = 1e-12;

bool along_z(const gp_Dir& d) { return std::abs(d.Z()) > 1 - kAlongZ; }

// Whether an edge runs along Z, or lies at one height (its height then in
// `z`).
bool upright_edge(const TopoDS_Edge& e, bool* level, double* z) {
  *level = false;
  if (BRep_Tool::Degenerated(e)) return true;
  BRepAdaptor_Curve c(e);
  if (c.GetType() == GeomAbs_Line && along_z(c.Line().Direction())) return true;
  Bnd_Box box = optimal_box(e);
  if (box.IsVoid()) return true;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  if (z1 - z0 > 1e-7) return false;
  *level = true;
  *z = (z0 + z1) / 2;
  return true;
}

// Whether a face is a wall standing along Z, bounded by edges along Z and
// edges at one height: a plane cuts it in the same curves at every height
// between those edges'. Their heights are added to `levels`.
bool upright_face(const TopoDS_Face& f, std::vector<double>& levels) {
  BRepAdaptor_Surface surf(f, Standard_False);
  switch (surf.GetType()) {
    case GeomAbs_Plane:
      if (std::abs(surf.Plane().Axis().Direction().Z()) > kAlongZ) return false;
      break;
    case GeomAbs_Cylinder:
      if (!along_z(surf.Cylinder().Axis().Direction())) return false;
      break;
    case GeomAbs_SurfaceOfExtrusion:
      if (!along_z(surf.Direction())) return false;
      break;
    default:
      return false;
  }
  for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
    bool level = false;
    double z = 0;
    if (!upright_edge(TopoDS::Edge(x.Current()), &level, &z)) return false;
    if (level) levels.push_back(z);
  }
  return true;
}

// A solid's faces with the heights they span, so that a section at one
// height intersects only the faces that reach it: the section edges are
// the same, the kernel's section spends most of its time on the others.
// Between two heights where a face starts, ends or has an edge at one
// height, the same faces reach; when they are all upright walls the
// section is the same all the way, and is kept for that band.
struct FaceSpans {
  TopoDS_Shape shape;   // held, so the cached key stays this shape
  std::vector<std::pair<double, double>> spans;
  std::vector<TopoDS_Face> faces;
  std::vector<bool> upright;
  std::vector<double> events;           // sorted: span ends, upright faces' edge heights
  std::map<size_t, Paths2> band_slices;   // by the count of events below
  // Sections at other heights, by the height itself: the operations of a
  // programme slice the same solid at the same levels again (nine in ten
  // of the planner's sections on the sample insert were repeats).
  std::map<double, Paths2> level_slices;
  size_t level_points = 0;   // the points those hold
  // Whether its sections are taken from its triangles (below), made at
  // its first section; null when a face could not be meshed (the kernel's
  // section is taken then).
  bool by_triangles = false;
  std::shared_ptr<const SliceIndex> triangles;
  bool meshed = false;
};

// Solids of planes with fewer faces than this are cut by the kernel: its
// section costs per face reached, and of a few dozen it costs little.
constexpr size_t kManyPlanes = 64;

// Whether a horizontal plane cuts the round face in circles or lines, which
// the kernel's section gives exactly and at little cost: a cylinder, cone
// or torus about an axis along Z, a cylinder lying across Z, a sphere.
// Other round faces (a cone or torus lying on its side, a cylinder leaning)
// are cut in conics and quartics, which the kernel walks point by point
// and then measures and cleans edge by edge, at hundreds of times the cost
// of the triangles.
bool cut_in_circles_or_lines(const BRepAdaptor_Surface& surf) {
  switch (surf.GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Sphere:
      return true;
    case GeomAbs_Cylinder: {
      double z = std::abs(surf.Cylinder().Axis().Direction().Z());
      return z > 1 - kAlongZ || z < kAlongZ;
    }
    case GeomAbs_Cone:
      return along_z(surf.Cone().Axis().Direction());
    case GeomAbs_Torus:
      return along_z(surf.Torus().Axis().Direction());
    default:
      return false;
  }
}

// Whether a solid's sections are taken from its triangles: when a face is
// freeform (a spline, swept or offset surface) or a round face a plane cuts
// in curves other than circles and lines, where the kernel's section costs
// most and its curves are chorded anyway, or when it is made of many
// planes, whose triangles are the faces themselves. Solids of planes and
// round faces cut in circles and lines keep the kernel's section, exact
// on them.
bool sections_by_triangles(const std::vector<TopoDS_Face>& faces) {
  bool planar = true;
  for (const TopoDS_Face& f : faces) {
    BRepAdaptor_Surface surf(f, Standard_False);
    if (surf.GetType() == GeomAbs_Plane) continue;
    planar = false;
    if (!cut_in_circles_or_lines(surf)) return true;
  }
  return planar && faces.size() >= kManyPlanes;
}

std::shared_ptr<FaceSpans> spans_of(const TopoDS_Shape& solid) {
  auto f = std::make_shared<FaceSpans>();
  f->shape = solid;
  for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
    Bnd_Box box = optimal_box(e.Current());
    if (box.IsVoid()) continue;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    f->spans.emplace_back(z0 - kSpanMargin, z1 + kSpanMargin);
    f->faces.push_back(TopoDS::Face(e.Current()));
    f->upright.push_back(upright_face(f->faces.back(), f->events));
    f->events.push_back(f->spans.back().first);
    f->events.push_back(f->spans.back().second);
  }
  std::sort(f->events.begin(), f->events.end());
  f->by_triangles = sections_by_triangles(f->faces);
  return f;
}

// The last solids sliced: a generation slices its part and blank at every
// level in turn, a workpiece of many bodies each of them. The oldest go
// when there are more solids or faces than these: what is kept holds the
// solids' shapes, meshes included.
std::vector<std::shared_ptr<FaceSpans>> recent_spans;
std::mutex recent_guard;
constexpr size_t kRecentSolids = 256, kRecentFaces = 40000;
size_t kept_level_points = 0;   // of all recent solids' level sections

std::shared_ptr<FaceSpans> known_spans(const TopoDS_Shape& solid) {
  std::lock_guard<std::mutex> lock(recent_guard);
  for (const auto& f : recent_spans)
    if (same_placed(f->shape, solid)) return f;
  recent_spans.push_back(spans_of(solid));
  size_t faces = 0;
  for (const auto& f : recent_spans) faces += f->faces.size();
  while (recent_spans.size() > 1 && (recent_spans.size() > kRecentSolids || faces > kRecentFaces)) {
    faces -= recent_spans.front()->faces.size();
    kept_level_points -= recent_spans.front()->level_points;
    recent_spans.erase(recent_spans.begin());
  }
  return recent_spans.back();
}

// The band of heights z lies in (the count of events below it), or none
// when z is at an event or a face reaching it is not an upright wall.
std::optional<size_t> upright_band(const FaceSpans& f, double z) {
  auto above = std::upper_bound(f.events.begin(), f.events.end(), z);
  if (above != f.events.end() && *above - z < 1e-6) return std::nullopt;
  if (above != f.events.begin() && z - *(above - 1) < 1e-6) return std::nullopt;
  for (size_t i = 0; i < f.faces.size(); ++i)
    if (z >= f.spans[i].first && z <= f.spans[i].second && !f.upright[i]) return std::nullopt;
  return static_cast<size_t>(above - f.events.begin());
}

// The faces of the solid that reach height z, as one compound.
TopoDS_Shape faces_reaching(const FaceSpans& f, double z) {
  TopoDS_Compound out;
  BRep_Builder b;
  b.MakeCompound(out);
  for (size_t i = 0; i < f.faces.size(); ++i)
    if (z >= f.spans[i].first && z <= f.spans[i].second) kx::geom::add_for_reading(out, f.faces[i]);
  return out;
}

Paths2 section_at(const TopoDS_Shape& reaching, double z) {
  if (TopoDS_Iterator(reaching).More() == Standard_False) return {};
  BRepAlgoAPI_Section section(reaching, gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), Standard_False);
  section.Approximation(Standard_False);
  // The faces are the part's own (placed, not copied): a section that
  // grew their tolerances would change the model a path is generated on.
  section.SetNonDestructive(Standard_True);
  section.Build();
  if (!section.IsDone()) return {};
  return fill_edges(edges_of(section.Shape()));
}

// The solid's section at z: from its triangles, or the kernel's.
Paths2 section_of(FaceSpans& f, double z) {
  std::shared_ptr<const SliceIndex> triangles;
  {
    std::lock_guard<std::mutex> lock(recent_guard);
    if (!f.meshed) {
      if (f.by_triangles) f.triangles = slice_index(f.shape, kSectionDeflection);
      f.meshed = true;
    }
    triangles = f.triangles;
  }
  if (triangles) return mesh_section(*triangles, z);
  return section_at(faces_reaching(f, z), z);
}

}  // namespace

bool same_placed(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  if (a.TShape() != b.TShape()) return false;
  if (a.Location().IsEqual(b.Location())) return true;
  const gp_Trsf ta = a.Location().Transformation(), tb = b.Location().Transformation();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c)
      if (ta.Value(r, c) != tb.Value(r, c)) return false;
  return true;
}

namespace {

// The boxes found lately, by the shape's model shape: every operation of a
// workpiece asks the boxes of its bodies and faces again (and of every body
// beside it, to choose the ones near), and a freeform face's optimal box is
// a search over its surface. Loose and optimal boxes are kept apart.
struct KeptBox {
  TopoDS_Shape shape;   // held, so that the key stays this shape
  Bnd_Box box;
};
struct KeptBoxes {
  std::unordered_map<const TopoDS_TShape*, std::vector<KeptBox>> boxes;
  size_t count = 0;
};
KeptBoxes kept_optimal, kept_loose;
std::mutex kept_box_guard;
constexpr size_t kKeptBoxes = 100000;

Bnd_Box kept_box(const TopoDS_Shape& shape, bool optimal) {
  if (shape.IsNull()) return Bnd_Box();
  KeptBoxes& kept = optimal ? kept_optimal : kept_loose;
  {
    std::lock_guard<std::mutex> lock(kept_box_guard);
    auto at = kept.boxes.find(shape.TShape().get());
    if (at != kept.boxes.end())
      for (const KeptBox& k : at->second)
        if (k.shape.Orientation() == shape.Orientation() && same_placed(k.shape, shape)) return k.box;
  }
  Bnd_Box box;
  if (optimal) BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  else BRepBndLib::Add(shape, box);
  std::lock_guard<std::mutex> lock(kept_box_guard);
  if (kept.count >= kKeptBoxes) {
    kept.boxes.clear();
    kept.count = 0;
  }
  kept.boxes[shape.TShape().get()].push_back(KeptBox{shape, box});
  ++kept.count;
  return box;
}

}  // namespace

Bnd_Box optimal_box(const TopoDS_Shape& shape) { return kept_box(shape, true); }

Bnd_Box loose_box(const TopoDS_Shape& shape) { return kept_box(shape, false); }

namespace {

// Points of kept level sections over all solids (16 bytes each): past it
// they all go and are made again as asked. They are kept only while a
// generation runs, as the region results are, and go with those: the
// memory a generation holds at its peak stays what it was.
constexpr size_t kKeptLevelPoints = 50000;

bool generation_running() {
  std::lock_guard<std::mutex> lock(kept_results().mutex);
  return kept_results().generations > 0;
}

// The section kept for this band or height, if any.
std::optional<Paths2> kept_slice(const FaceSpans& f, std::optional<size_t> band, double z) {
  std::lock_guard<std::mutex> lock(recent_guard);
  if (band) {
    auto kept = f.band_slices.find(*band);
    if (kept != f.band_slices.end()) return kept->second;
  } else if (std::isfinite(z)) {
    auto kept = f.level_slices.find(z);
    if (kept != f.level_slices.end()) return kept->second;
  }
  return std::nullopt;
}

void keep_slice(FaceSpans& f, std::optional<size_t> band, double z, const Paths2& out) {
  const bool running = !band && generation_running();
  std::lock_guard<std::mutex> lock(recent_guard);
  if (band) {
    f.band_slices.emplace(*band, out);
  } else if (running && std::isfinite(z)) {
    size_t points = 0;
    for (const Path2& p : out) points += p.size();
    if (kept_level_points + points > kKeptLevelPoints) {
      for (const auto& r : recent_spans) {
        r->level_slices.clear();
        r->level_points = 0;
      }
      kept_level_points = 0;
    }
    if (f.level_slices.emplace(z, out).second) {
      f.level_points += points;
      kept_level_points += points;
    }
  }
}

void forget_level_slices() {
  std::lock_guard<std::mutex> lock(recent_guard);
  for (const auto& r : recent_spans) {
    r->level_slices.clear();
    r->level_points = 0;
  }
  kept_level_points = 0;
}

}  // namespace

Paths2 slice(const TopoDS_Shape& solid, double z) {
  if (solid.IsNull()) return {};
  std::shared_ptr<FaceSpans> f = known_spans(solid);
  std::optional<size_t> band = upright_band(*f, z);
  if (std::optional<Paths2> kept = kept_slice(*f, band, z)) return *kept;
  Paths2 out = section_of(*f, z);
  keep_slice(*f, band, z, out);
  return out;
}

Paths2 outline_region(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return {};
  Paths2 out;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) out = unite(out, fill_edges(edges_of(f.Current())));
  // Curves and wires: the loops they close.
  if (out.empty()) out = fill_edges(edges_of(shape));
  return out;
}

// The union of the shapes' slices is worked out in one call: uniting them
// one shape at a time worked the growing union out again for each (a
// hundred electrodes' roughing cost 2.1 times ten's an electrode, 1.4 so).
// Its loops are then put in an order of their own, each from its lowest
// point (the leftmost of those) and by those points, so that the path does
// not follow the order in which the union happens to give them.
Paths2 slice_all(const std::vector<TopoDS_Shape>& shapes, double z) {
  Paths2 all;
  for (const TopoDS_Shape& sh : shapes) {
    Paths2 s = slice(sh, z);
    all.insert(all.end(), s.begin(), s.end());
  }
  Paths2 out = unite(all, {});
  auto lower = [](const IntPoint& a, const IntPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
  out.erase(std::remove_if(out.begin(), out.end(), [](const Path2& p) { return p.empty(); }), out.end());
  for (Path2& p : out) std::rotate(p.begin(), std::min_element(p.begin(), p.end(), lower), p.end());
  std::sort(out.begin(), out.end(), [&](const Path2& a, const Path2& b) {
    if (a.front().Y != b.front().Y || a.front().X != b.front().X) return lower(a.front(), b.front());
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower);
  });
  return out;
}

// A region lies inside itself: the z-level and roughing ask so of each
// level's region against the one above it, and between straight walls the
// two are the same loops, whose difference Clipper would work out in full.
bool region_inside(const Paths2& a, const Paths2& b) { return a == b || region_area(subtract(a, b)) < 1e-6; }

}  // namespace kx::cam::gen
