// Fixed-axis contour finishing: raster lines at the stepover and cut angle
// inside the cut area, the tool dropped onto the triangulated part (with
// the part stock, and the check bodies with theirs) along each line.
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// Triangles stay this close to the part's faces; the tool sits at most
// this much too low on them.
constexpr double kFinishDeflection = 0.0007;
// Points are dropped this far apart along a line at most.
constexpr double kSampleStep = 0.2;
// A dropped point is left out when the line through its neighbours passes
// this close to it.
constexpr double kSimplifyTolerance = 0.001;
// Moves this short in plan are not halved, nor any more often than this.
constexpr double kShortestChecked = 0.002;
constexpr int kMostHalvings = 8;

struct P3 {
  double x, y, z;
};

P3 dropped_at(const Setting& s, const Surfaces& m, double x, double y, double floor) {
  return {x, y, safe_height(s, m, s.part_stock, x, y, floor)};
}

// Points between two dropped points a and b where the straight move between
// them leaves the surface, in height, by more than its share of the
// tolerance: into it (a chord over a ridge or down past an edge) or off it
// (across a hollow). The middle is dropped, and both halves again; a steep
// move is halved until it is short in plan.
void fill_between(const Setting& s, const Surfaces& m, const P3& a, const P3& b, double floor, std::vector<P3>& out,
                  int depth) {
  if (std::hypot(b.x - a.x, b.y - a.y) < kShortestChecked || depth > kMostHalvings) return;
  P3 mid = dropped_at(s, m, (a.x + b.x) / 2, (a.y + b.y) / 2, floor);
  double chord = (a.z + b.z) / 2;
  if (mid.z <= chord + kChordShare * s.intol && mid.z >= chord - kChordShare * s.outtol) return;
  fill_between(s, m, a, mid, floor, out, depth + 1);
  out.push_back(mid);
  fill_between(s, m, mid, b, floor, out, depth + 1);
}

// The dropped points from a to b, both included, with the points the moves
// between them need to follow the surface.
std::vector<P3> dropped(const Setting& s, const Surfaces& m, Pt2 a, Pt2 b, double floor) {
  double len = std::hypot(b.x - a.x, b.y - a.y);
  int n = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
  std::vector<P3> out;
  out.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    P3 p = dropped_at(s, m, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, floor);
    if (i > 0) fill_between(s, m, out.back(), p, floor, out, 0);
    out.push_back(p);
  }
  return out;
}

double off_chord(const P3& a, const P3& b, const P3& p) {
  double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
  double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double t = dd > 0 ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd, 0.0, 1.0) : 0;
  return std::sqrt(std::pow(e[0] - t * d[0], 2) + std::pow(e[1] - t * d[1], 2) + std::pow(e[2] - t * d[2], 2));
}

// The points a straight move between kept neighbours does not need.
std::vector<P3> simplified(const std::vector<P3>& pts) {
  if (pts.size() <= 2) return pts;
  std::vector<P3> out{pts.front()};
  size_t anchor = 0;
  for (size_t i = 2; i < pts.size(); ++i) {
    bool fits = i - anchor <= 256;
    for (size_t k = anchor + 1; k < i && fits; ++k) fits = off_chord(pts[anchor], pts[i], pts[k]) <= kSimplifyTolerance;
    if (!fits) {
      out.push_back(pts[i - 1]);
      anchor = i - 1;
    }
  }
  out.push_back(pts.back());
  return out;
}

Paths2 cut_area_region(const Setting& s) {
  Paths2 region;
  for (const TopoDS_Shape& f : s.cut_area) region = unite(region, outline_region(f));
  if (!region.empty()) return region;
  const double* b = s.part_box;
  return Paths2{Path2{to_int(b[0], b[1]), to_int(b[3], b[1]), to_int(b[3], b[4]), to_int(b[0], b[4])}};
}

// A tool resting this little higher on other faces than on the cut area
// still rests on the cut area: the faces are meshed alone and within the
// bodies to the same deflection, not to the same triangles.
constexpr double kRestSlack = 0.002;
// Where a line passes from resting on the cut area to not, the crossing is
// found to the sample step halved this often.
constexpr int kRestHalvings = 10;
// The cut area's edges are taken as points this far apart; a tool that
// comes within kEdgeTouch of one touches the edge.
constexpr double kEdgeSpacing = 0.02;
constexpr double kEdgeTouch = 0.012;

// Points along the edges of the cut area's faces, sorted by X.
std::vector<P3> edge_points(const std::vector<TopoDS_Shape>& faces) {
  std::vector<P3> out;
  for (const TopoDS_Shape& f : faces)
    for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      if (BRep_Tool::Degenerated(edge)) continue;
      BRepAdaptor_Curve c(edge);
      double a = c.FirstParameter(), b = c.LastParameter();
      int n = std::max(1, static_cast<int>(std::ceil(GCPnts_AbscissaPoint::Length(c) / kEdgeSpacing)));
      for (int i = 0; i <= n; ++i) {
        gp_Pnt p = c.Value(a + (b - a) * i / n);
        out.push_back({p.X(), p.Y(), p.Z()});
      }
    }
  std::sort(out.begin(), out.end(), [](const P3& l, const P3& r) { return l.x < r.x; });
  return out;
}

struct CutAreaRest {
  const Setting& s;
  const Surfaces& all;
  const RegionTest& outline;
  std::shared_ptr<const Mesh> cut;  // null: the lines cover the whole part and need no test
  double floor;
  std::vector<P3> edges;  // along the cut area's edges, by X

  // Whether the tool (with the stock) at p touches an edge of the cut
  // area: rolled over a convex edge, or standing on the face beside at the
  // same height, it finishes nothing of the cut area's inside. Measured as
  // the edge points' distance from the tool, which the points' spacing
  // errs in by at most half of it (a height under the corner's side would
  // err without bound).
  bool on_edge(const P3& p, const Cutter& g, double lift) const {
    const double r = cutter_reach(g), flat = flat_radius(g), tip = p.z - lift;
    auto from = std::lower_bound(edges.begin(), edges.end(), p.x - r - kEdgeTouch,
                                 [](const P3& q, double x) { return q.x < x; });
    for (auto q = from; q != edges.end() && q->x <= p.x + r + kEdgeTouch; ++q) {
      double d = std::hypot(q->x - p.x, q->y - p.y), h = q->z - tip;
      double gap = 0;
      if (g.taper > 0) gap = d <= r ? profile_height(g, d) - h : d - r;
      else if (d <= flat) gap = -h;
      else if (h <= g.corner) gap = std::hypot(d - flat, g.corner - h) - g.corner;
      else gap = d - r;
      if (gap < kEdgeTouch) return true;
    }
    return false;
  }

  bool holds(const P3& p) const {
    if (!cut || outline.inside({p.x, p.y})) return true;
    double lift = 0;
    const Cutter g = grown(s.cutter, s.part_stock, &lift);
    double on_cut = drop_cutter(*cut, g, p.x, p.y, floor - lift) + lift;
    return on_cut > floor + kRestSlack && on_cut >= p.z - kRestSlack && !on_edge(p, g, lift);
  }

  // The last point from a (held) towards b (not held) that is held.
  P3 last_held(P3 a, P3 b) const {
    for (int k = 0; k < kRestHalvings; ++k) {
      P3 mid = dropped_at(s, all, (a.x + b.x) / 2, (a.y + b.y) / 2, floor);
      (holds(mid) ? a : b) = mid;
    }
    return a;
  }

  // The runs of held points of a line's dropped points, each ended where
  // the tool leaves the cut area.
  std::vector<std::vector<P3>> runs(const std::vector<P3>& pts) const {
    std::vector<std::vector<P3>> out;
    bool was = false;
    for (size_t i = 0; i < pts.size(); ++i) {
      bool is = holds(pts[i]);
      if (is && !was) {
        out.emplace_back();
        if (i > 0) out.back().push_back(last_held(pts[i], pts[i - 1]));
      }
      if (is) out.back().push_back(pts[i]);
      if (!is && was) out.back().push_back(last_held(pts[i - 1], pts[i]));
      was = is;
    }
    return out;
  }

  // Whether the tool may follow the surface from one run's end to the next
  // run's start beside the outline: held by the cut area all the way. (Over
  // the outline's inside the caller asks the outline.)
  bool links(const std::vector<P3>& over) const {
    return cut && std::all_of(over.begin(), over.end(), [&](const P3& p) { return holds(p); });
  }
};

}  // namespace

std::shared_ptr<ToolPath> contour_path(const Setting& all) {
  if (all.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  Paths2 region = cut_area_region(all);
  // The tool's centre goes out past the cut area's outline as far as the
  // cut area still holds it, and meets what lies within its reach there:
  // the bodies beyond are neither meshed nor searched.
  const bool bounded = !all.cut_area.empty();
  const double reach = cutter_reach(all.cutter);
  const Paths2 lines_region = bounded ? offset_region(region, reach) : region;
  double stock = std::max({std::abs(all.part_stock), std::abs(all.check_stock), 0.0});
  const Setting s = setting_near(all, lines_region, reach + stock + 1.0);
  Surfaces m = surfaces_of(s, kFinishDeflection);
  double floor = s.part_box[2];
  bool zigzag = s.cut_method != UF_PARAM_cut_method_zig;
  Builder b(s);
  const RegionTest in_region(region);
  const CutAreaRest rest{s, m, in_region, bounded ? mesh_of(s.cut_area, kFinishDeflection) : nullptr, floor,
                         edge_points(s.cut_area)};
  bool in = false;
  for (const Pass& line : line_passes_within(region, lines_region, s.stepover, s.cut_angle, zigzag)) {
    if (line.points.size() < 2) continue;
    for (const std::vector<P3>& run : rest.runs(dropped(s, m, line.points.front(), line.points.back(), floor))) {
      std::vector<P3> pts = simplified(run);
      const P3& first = pts.front();
      std::vector<P3> over;
      if (in) over = dropped(s, m, {b.at()[0], b.at()[1]}, {first.x, first.y}, floor);
      if (in && (in_region.holds_segment({b.at()[0], b.at()[1]}, {first.x, first.y}) || rest.links(over))) {
        // Over to the next line on the surface.
        for (const P3& p : simplified(over)) b.stepover(p.x, p.y, p.z);
      } else {
        b.leave(1);
        b.enter(first.x, first.y, first.z + 1, first.z);
        in = true;
      }
      for (size_t i = 1; i < pts.size(); ++i) b.cut(pts[i].x, pts[i].y, pts[i].z);
    }
  }
  b.leave(1);
  return b.finish();
}

}  // namespace kx::cam::gen
