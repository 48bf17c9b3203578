// Fixed-axis contour finishing: raster lines at the stepover and cut angle
// inside the cut area, the tool dropped onto the triangulated part (with
// the part stock, and the check bodies with theirs) along each line.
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

}  // namespace

std::shared_ptr<ToolPath> contour_path(const Setting& all) {
  if (all.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  Paths2 region = cut_area_region(all);
  // The tool is dropped inside the region only, and meets what lies within
  // its reach: the bodies beyond are neither meshed nor searched.
  double stock = std::max({std::abs(all.part_stock), std::abs(all.check_stock), 0.0});
  const Setting s = setting_near(all, region, cutter_reach(all.cutter) + stock + 1.0);
  Surfaces m = surfaces_of(s, kFinishDeflection);
  double floor = s.part_box[2];
  bool zigzag = s.cut_method != UF_PARAM_cut_method_zig;
  Builder b(s);
  const RegionTest in_region(region);
  bool in = false;
  for (const Pass& line : line_passes(region, s.stepover, s.cut_angle, zigzag)) {
    if (line.points.size() < 2) continue;
    std::vector<P3> pts = simplified(dropped(s, m, line.points.front(), line.points.back(), floor));
    const P3& first = pts.front();
    if (in && in_region.holds_segment({b.at()[0], b.at()[1]}, {first.x, first.y})) {
      // Over to the next line on the surface.
      for (const P3& p : simplified(dropped(s, m, {b.at()[0], b.at()[1]}, {first.x, first.y}, floor)))
        b.stepover(p.x, p.y, p.z);
    } else {
      b.leave(1);
      b.enter(first.x, first.y, first.z + 1, first.z);
      in = true;
    }
    for (size_t i = 1; i < pts.size(); ++i) b.cut(pts[i].x, pts[i].y, pts[i].z);
  }
  b.leave(1);
  return b.finish();
}

}  // namespace kx::cam::gen
