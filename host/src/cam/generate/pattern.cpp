// Cut patterns over a planar region at one height: nested offsets of the
// boundary, parallel lines at the cut angle, or the boundary alone.
#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

using namespace ClipperLib;

namespace {

// Nested offsets of the region at the stepover, innermost first, so that
// the tool enters at the middle and works out to the walls; the outer one
// is the region's own outline, the inner ones are offsets of it thinned
// to `tolerance`: a section of a freeform wall or the shadow of an
// overhang comes in steps of a few micrometres, and offsetting such an
// outline by several millimetres costs mostly in the crossings of its own
// offset pieces. A ring of the thinned region stands within the tolerance
// of the region's own, never nearer the walls than its steps less it.
std::vector<Pass> follow_passes(const Paths2& region, double step, int rings_max, double tolerance) {
  std::vector<std::vector<Pass>> rings;
  Paths2 thinned = rings_max > 1 ? thinned_region(region, tolerance) : Paths2{};
  for (int k = 0; k < rings_max; ++k) {
    Paths2 ring = k == 0 ? region : offset_region(thinned, -step * k);
    if (ring.empty()) break;
    std::vector<Pass> loops;
    for (const Path2& p : ring)
      if (p.size() >= 3) loops.push_back(Pass{loop_of(p), true});
    rings.push_back(std::move(loops));
  }
  std::vector<Pass> out;
  for (auto it = rings.rbegin(); it != rings.rend(); ++it) out.insert(out.end(), it->begin(), it->end());
  return out;
}

}  // namespace

namespace {

// The region turned into the frame where the lines run along X, with its
// extents there.
struct Turned {
  Paths2 loops;
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
};
Turned turned_region(const Paths2& region, double c, double s) {
  Turned t;
  for (const Path2& p : region) {
    Path2 q;
    for (const IntPoint& v : p) {
      double x = to_mm(v.X), y = to_mm(v.Y);
      double u = x * c + y * s, w = -x * s + y * c;
      q.push_back(to_int(u, w));
      t.xmin = std::min(t.xmin, u);
      t.xmax = std::max(t.xmax, u);
      t.ymin = std::min(t.ymin, w);
      t.ymax = std::max(t.ymax, w);
    }
    t.loops.push_back(q);
  }
  return t;
}

}  // namespace

std::vector<Pass> line_passes(const Paths2& region, double step, double angle, bool zigzag) {
  return line_passes_within(region, region, step, angle, zigzag);
}

std::vector<Pass> line_passes_within(const Paths2& region, const Paths2& wider, double step, double angle, bool zigzag) {
  double c = std::cos(angle), s = std::sin(angle);
  const Turned spaced = turned_region(region, c, s), clip = turned_region(wider, c, s);
  std::vector<Pass> out;
  if (spaced.ymin > spaced.ymax) return out;
  double ymin = spaced.ymin, ymax = spaced.ymax;
  int n = std::max(1, static_cast<int>(std::ceil((ymax - ymin) / step - 1e-9)));
  double gap = (ymax - ymin) / n;
  // Lines beyond the region's at the same spacing, as far as the wider
  // region reaches.
  int before = gap > 0 ? static_cast<int>(std::floor((ymin - clip.ymin) / gap + 1e-9)) : 0;
  int after = gap > 0 ? static_cast<int>(std::floor((clip.ymax - ymax) / gap + 1e-9)) : 0;
  bool forward = true;
  for (int k = -std::max(before, 0); k <= n + std::max(after, 0); ++k) {
    double w = ymin + gap * k;
    // The region's edges at its extreme lines are touched, not cut: stay just inside.
    if (k == 0) w += std::min(gap, step) * 1e-3;
    if (k == n) w -= std::min(gap, step) * 1e-3;
    Paths2 pieces = clip_line(Path2{to_int(clip.xmin - 1, w), to_int(clip.xmax + 1, w)}, clip.loops, true);
    std::vector<std::pair<double, double>> spans;
    for (const Path2& p : pieces) {
      if (p.size() < 2) continue;
      double a = to_mm(p.front().X), b = to_mm(p.back().X);
      spans.push_back({std::min(a, b), std::max(a, b)});
    }
    std::sort(spans.begin(), spans.end());
    if (!forward) std::reverse(spans.begin(), spans.end());
    for (auto [a, b] : spans) {
      if (!forward) std::swap(a, b);
      Pass pass;
      pass.closed = false;
      for (double u : {a, b}) pass.points.push_back({u * c - w * s, u * s + w * c});
      out.push_back(pass);
    }
    if (zigzag) forward = !forward;
  }
  return out;
}

void start_near(Pass& pass, double x, double y) {
  if (!pass.closed || pass.points.empty()) return;
  size_t best = 0;
  double bd = 1e300;
  for (size_t i = 0; i < pass.points.size(); ++i) {
    double d = std::hypot(pass.points[i].x - x, pass.points[i].y - y);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  std::rotate(pass.points.begin(), pass.points.begin() + best, pass.points.end());
}

// The passes of each piece of the region, in the order they are cut.
std::vector<PiecePasses> passes_of(const Setting& s, const Paths2& region) {
  // The share of the tolerance the cuts are thinned to anyway.
  const double ring_tolerance = kThinShare * std::min(s.intol, s.outtol);
  std::vector<PiecePasses> out;
  for (Paths2& piece : pieces_of(region)) {
    std::vector<Pass> passes;
    int method = s.cut_method;
    if (method == UF_PARAM_cut_method_zig_zag || method == UF_PARAM_cut_method_zig) {
      passes = line_passes(piece, s.stepover, s.cut_angle, method == UF_PARAM_cut_method_zig_zag);
      // A last pass along the walls takes the scallops the lines leave there.
      for (const Path2& p : piece)
        if (p.size() >= 3) passes.push_back(Pass{loop_of(p), true});
    } else if (method == UF_PARAM_cut_method_profile) {
      int extra = std::max(0, param_value(s.oper, UF_PARAM_CUT_EXTRA_PROFILE_PASSES).ival);
      passes = follow_passes(piece, s.stepover, 1 + extra, ring_tolerance);
    } else {
      passes = follow_passes(piece, s.stepover, 100000, ring_tolerance);
    }
    out.push_back(PiecePasses{std::move(piece), std::move(passes)});
  }
  return out;
}

namespace {

void cut_piece(Builder& b, const PiecePasses& piece, double z, double engage_from) {
  // A piece round many electrodes has a loop for each: the stepovers
  // ask only the loops near them.
  const RegionTest in_piece(piece.piece);
  bool in = false;
  for (Pass pass : piece.passes) {
    if (pass.points.empty()) continue;
    if (in) start_near(pass, b.at()[0], b.at()[1]);
    const Pt2& first = pass.points.front();
    if (in && in_piece.holds_segment({b.at()[0], b.at()[1]}, first)) {
      b.stepover(first.x, first.y, z);
    } else {
      b.leave(engage_from - z);
      b.enter(first.x, first.y, engage_from, z);
      in = true;
    }
    for (size_t i = 1; i < pass.points.size(); ++i) b.cut(pass.points[i].x, pass.points[i].y, z);
    if (pass.closed) b.cut(first.x, first.y, z);
  }
  b.leave(engage_from - z);
}

}  // namespace

void clear_region(Builder& b, const Setting& s, const Paths2& region, double z, double engage_from,
                  LevelPasses* last) {
  if (!last) {
    for (const PiecePasses& piece : passes_of(s, region)) cut_piece(b, piece, z, engage_from);
    return;
  }
  if (last->pieces.empty() || last->region != region) {
    last->region = region;
    last->pieces = passes_of(s, region);
  }
  for (const PiecePasses& piece : last->pieces) cut_piece(b, piece, z, engage_from);
}

void cut_passes(Builder& b, const std::vector<Pass>& passes, double z, double engage_from) {
  for (Pass pass : passes) {
    if (pass.points.empty()) continue;
    start_near(pass, b.at()[0], b.at()[1]);
    const Pt2& first = pass.points.front();
    b.enter(first.x, first.y, engage_from, z);
    for (size_t i = 1; i < pass.points.size(); ++i) b.cut(pass.points[i].x, pass.points[i].y, z);
    if (pass.closed) b.cut(first.x, first.y, z);
    b.leave(engage_from - z);
  }
}

namespace {

// Where the pass starts when it is cut from near (x, y): a closed pass at
// its point nearest, an open one at its start.
Pt2 start_from(const Pass& pass, double x, double y) {
  if (!pass.closed) return pass.points.front();
  Pt2 best = pass.points.front();
  double bd = 1e300;
  for (const Pt2& p : pass.points) {
    double d = std::hypot(p.x - x, p.y - y);
    if (d < bd) {
      bd = d;
      best = p;
    }
  }
  return best;
}

// The index of the pass that can start nearest (x, y).
size_t nearest_pass(const std::vector<Pass>& passes, double x, double y) {
  size_t best = 0;
  double bd = 1e300;
  for (size_t i = 0; i < passes.size(); ++i) {
    Pt2 p = start_from(passes[i], x, y);
    double d = std::hypot(p.x - x, p.y - y);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  return best;
}

// The pass of the level the tool may step to from where it stands, the
// nearest first; passes.size() when none.
size_t linked_pass(const std::vector<Pass>& passes, const double at[3], double z, const LinkClear& reach_down) {
  std::vector<std::pair<double, size_t>> by_distance;
  for (size_t i = 0; i < passes.size(); ++i) {
    Pt2 p = start_from(passes[i], at[0], at[1]);
    by_distance.push_back({std::hypot(p.x - at[0], p.y - at[1]), i});
  }
  std::sort(by_distance.begin(), by_distance.end());
  for (auto [d, i] : by_distance)
    if (reach_down(at, start_from(passes[i], at[0], at[1]), z)) return i;
  return passes.size();
}

}  // namespace

void cut_level_passes(Builder& b, const std::vector<Pass>& given, double z, double engage_from, double lift,
                      const LinkClear& reach_down) {
  // The level starts with the pass nearest where the last one ended, the
  // one the tool may step down to; after it the passes go in their order,
  // but for one the tool may step to from where a pass ended.
  std::vector<Pass> passes;
  for (const Pass& p : given)
    if (!p.points.empty()) passes.push_back(p);
  bool first = true;
  while (!passes.empty()) {
    size_t pick = 0;
    bool linked = false;
    if (b.inside() && reach_down) {
      if (first) {
        std::swap(passes.front(), passes[nearest_pass(passes, b.at()[0], b.at()[1])]);
        linked = reach_down(b.at(), start_from(passes.front(), b.at()[0], b.at()[1]), z);
      } else {
        size_t near = linked_pass(passes, b.at(), z, reach_down);
        linked = near < passes.size();
        if (linked) pick = near;
      }
    }
    first = false;
    Pass pass = std::move(passes[pick]);
    passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(pick));
    start_near(pass, b.at()[0], b.at()[1]);
    const Pt2& start = pass.points.front();
    if (linked) {
      b.step_down(start.x, start.y, z);
    } else {
      if (b.inside()) b.leave(lift);
      b.enter(start.x, start.y, engage_from, z);
    }
    for (size_t i = 1; i < pass.points.size(); ++i) b.cut(pass.points[i].x, pass.points[i].y, z);
    if (pass.closed) b.cut(start.x, start.y, z);
  }
}

}  // namespace kx::cam::gen
