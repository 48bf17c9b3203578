// Z-level finishing: at each cut height the contour where the tool, with
// its real end (flat, ball or bull-nose, a tapered flank) and the part
// stock, just touches the part. The contour comes from sections at heights
// up the tool's corner and flank, each grown by the tool's width there; the
// drop-cutter on the part's triangles then moves each point onto the exact
// contour.
#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

constexpr double kFinishDeflection = 0.002;
// Sections up the corner of a ball or bull-nose.
constexpr int kCornerSections = 3;
// Contour points stay within this of the exact contour, on its free side.
constexpr double kSettled = 0.0005;

// The region the tool's centre cannot enter with its tip at z, from
// sections: a little smaller than the true one between the sections.
Paths2 sectioned_forbidden(const Setting& s, double z) {
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock, &lift);
  double tip = z - lift;   // the grown cutter's tip
  Paths2 out;
  int n = g.corner > 1e-9 ? kCornerSections : 0;
  double flat = flat_radius(g);
  for (int j = 0; j <= n; ++j) {
    // A tapered cutter's corner ends where its flank starts.
    double t = n ? g.corner * (1 - std::cos(M_PI / 2 * j / n)) : 0;
    if (g.taper > 0) t = std::min(t, profile_height(g, flat + g.corner * std::cos(g.taper)));
    double width = flat + std::sqrt(std::max(0.0, g.corner * g.corner - (g.corner - t) * (g.corner - t)));
    out = unite(out, offset_region(slice_all(s.part, tip + t + kSectionAbove), width));
  }
  for (auto [h, width] : flank_widths(g))
    out = unite(out, offset_region(slice_all(s.part, tip + h + kSectionAbove), width));
  return out;
}

// The point moved along `n` onto the contour where the tool at height z
// just touches (the safe height equals z), kept on the free side of it
// within kSettled.
Pt2 onto_contour(const Setting& s, const Surfaces& m, Pt2 p, Pt2 n, double z, double reach) {
  auto high = [&](double t) {
    return safe_height(s, m, s.part_stock, p.x + n.x * t, p.y + n.y * t, z - 1, nullptr, z + 1e-7) > z + 1e-7;
  };
  double lo, hi;   // high(lo) true, high(hi) false
  if (high(0)) {
    lo = 0;
    hi = reach;
    if (high(hi)) return p;
  } else {
    // Most points of straight and vertical walls are on the contour already.
    if (high(-kSettled)) return p;
    hi = 0;
    lo = -reach;
    if (!high(lo)) return p;
  }
  while (hi - lo > kSettled) {
    double mid = (lo + hi) / 2;
    (high(mid) ? lo : hi) = mid;
  }
  return {p.x + n.x * hi, p.y + n.y * hi};
}

// The loop's points on the exact contour; normals point out of the region.
Loop2 refined(const Setting& s, const Surfaces& m, const Loop2& loop, double z) {
  size_t n = loop.size();
  Loop2 out;
  out.reserve(n);
  double reach = cutter_reach(s.cutter) - flat_radius(s.cutter) + std::abs(s.part_stock) + 0.05;
  for (size_t i = 0; i < n; ++i) {
    const Pt2& a = loop[(i + n - 1) % n];
    const Pt2& p = loop[i];
    const Pt2& c = loop[(i + 1) % n];
    double nx = 0, ny = 0;
    for (auto [u, v] : {std::pair<Pt2, Pt2>{a, p}, std::pair<Pt2, Pt2>{p, c}}) {
      double dx = v.x - u.x, dy = v.y - u.y, len = std::hypot(dx, dy);
      if (len > 0) {
        nx += dy / len;
        ny += -dx / len;
      }
    }
    double len = std::hypot(nx, ny);
    out.push_back(len > 1e-12 ? onto_contour(s, m, p, {nx / len, ny / len}, z, reach) : p);
  }
  return out;
}

// The loop's runs whose tool reaches material inside the blank (grown by
// the tool's reach): the whole loop when all of it does, else its open runs.
std::vector<Pass> inside_runs(const Loop2& loop, const Paths2& blank) {
  std::vector<bool> in(loop.size());
  bool all = true;
  for (size_t i = 0; i < loop.size(); ++i) all = (in[i] = point_inside(blank, loop[i])) && all;
  if (all) return {Pass{loop, true}};
  std::vector<Pass> out;
  size_t start = 0;
  while (start < loop.size() && in[start]) ++start;   // a run begins after an outside point
  Pass run;
  run.closed = false;
  for (size_t k = 1; k <= loop.size(); ++k) {
    size_t i = (start + k) % loop.size();
    if (in[i]) {
      run.points.push_back(loop[i]);
    } else if (!run.points.empty()) {
      if (run.points.size() >= 2) out.push_back(run);
      run.points.clear();
    }
  }
  if (run.points.size() >= 2) out.push_back(run);
  return out;
}

// The runs of a pass inside the region: a closed pass as inside_runs takes
// a loop, an open one split where it leaves the region.
std::vector<Pass> runs_inside(Pass pass, const Paths2& region) {
  if (pass.closed) return inside_runs(pass.points, region);
  std::vector<Pass> out;
  Pass run;
  run.closed = false;
  for (const Pt2& p : pass.points) {
    if (point_inside(region, p)) {
      run.points.push_back(p);
    } else {
      if (run.points.size() >= 2) out.push_back(run);
      run.points.clear();
    }
  }
  if (run.points.size() >= 2) out.push_back(run);
  return out;
}

}  // namespace

std::shared_ptr<ToolPath> zlevel_path(const Setting& s) {
  if (s.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  Surfaces m = surfaces_of(s, kFinishDeflection);
  Builder b(s);
  // What the levels above kept the tool from: under an overhang the shank
  // keeps out as well.
  Paths2 kept_above;
  for (double z : cut_heights(s)) {
    Paths2 here = sectioned_forbidden(s, z), forbidden = here;
    bool overhung = !kept_above.empty() && !region_inside(kept_above, here);
    if (overhung) forbidden = unite(here, kept_above);
    kept_above = forbidden;
    Paths2 blank = slice_all(s.blank, z + kSectionAbove);
    if (blank.empty()) continue;
    // A run finishes material in the blank when the tool reaches it: its
    // centre may stand as far out as its radius and the stock (a blank a
    // millimetre wider than the part still has its walls finished).
    blank = offset_region(blank, cutter_reach(s.cutter) + std::max(s.part_stock, 0.0) + 0.01);
    std::vector<Pass> passes;
    // Under an overhang only the runs along this level's own walls finish
    // anything; where the contour follows what overhangs it, the tool would
    // only brush the overhang with its shank.
    Paths2 walls_here = overhung ? offset_region(here, 0.01) : Paths2{};
    for (const Path2& p : forbidden) {
      if (p.size() < 3) continue;
      for (Pass& run : inside_runs(refined(s, m, loop_of(p), z), blank)) {
        if (!overhung) {
          passes.push_back(std::move(run));
          continue;
        }
        for (Pass& part : runs_inside(std::move(run), walls_here)) passes.push_back(std::move(part));
      }
    }
    cut_passes(b, passes, z, std::min(z + 1, s.clearance));
  }
  return b.finish();
}

}  // namespace kx::cam::gen
