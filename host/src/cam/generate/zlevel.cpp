// Z-level finishing: at each cut height the contour where the tool, with
// its real end (flat, ball or bull-nose, a tapered flank) and the part
// stock, just touches the part. The contour comes from sections at heights
// up the tool's corner and flank, each grown by the tool's width there; the
// drop-cutter on the part's triangles then moves each point onto the exact
// contour. With cut-area faces only the runs that finish them are cut.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

constexpr double kFinishDeflection = 0.002;
// Sections up the corner of a ball or bull-nose.
constexpr int kCornerSections = 3;
// Contour points stay within this of the exact contour, on its free side.
constexpr double kSettled = 0.0005;
// Moves shorter than this cannot leave the contour by the tolerance (its
// bends are no tighter than the tool's end); nor are moves halved more often.
constexpr double kShortestChecked = 0.02;
constexpr int kMostHalvings = 14;
// Ground narrower than this (twice) is a sliver of the sections' steps.
constexpr double kTerraceSliver = 0.05;

// The region the tool's centre cannot enter with its tip at z when it
// keeps `stock` from the shapes, from sections: a little smaller than the
// true one between the sections (the drop-cutter settles the rest).
Paths2 sectioned_forbidden(const Setting& s, const std::vector<TopoDS_Shape>& shapes, double stock, double z) {
  if (shapes.empty()) return {};
  double lift = 0;
  Cutter g = grown(s.cutter, stock, &lift);
  double tip = z - lift;   // the grown cutter's tip
  Paths2 out;
  int n = g.corner > 1e-9 ? kCornerSections : 0;
  double flat = flat_radius(g);
  for (int j = 0; j <= n; ++j) {
    // A tapered cutter's corner ends where its flank starts.
    double t = n ? g.corner * (1 - std::cos(M_PI / 2 * j / n)) : 0;
    if (g.taper > 0) t = std::min(t, profile_height(g, flat + g.corner * std::cos(g.taper)));
    double width = flat + std::sqrt(std::max(0.0, g.corner * g.corner - (g.corner - t) * (g.corner - t)));
    out = unite(out, offset_region(slice_all(shapes, tip + t + kSectionAbove), width));
  }
  for (auto [h, width] : flank_widths(g))
    out = unite(out, offset_region(slice_all(shapes, tip + h + kSectionAbove), width));
  return out;
}

// The part's region with its stock and the check bodies' with theirs.
Paths2 sectioned_forbidden(const Setting& s, double z) {
  return unite(sectioned_forbidden(s, s.part, s.part_stock, z), sectioned_forbidden(s, s.check, s.check_stock, z));
}

// A region's box in Clipper's units.
struct Bounds {
  ClipperLib::cInt lo[2] = {0, 0}, hi[2] = {0, 0};
  bool empty = true;
  bool meets(const Bounds& o) const {
    return !empty && !o.empty && lo[0] <= o.hi[0] && hi[0] >= o.lo[0] && lo[1] <= o.hi[1] && hi[1] >= o.lo[1];
  }
};

// The box grown by d mm on every side.
Bounds grown_by(Bounds b, double d) {
  ClipperLib::cInt g = static_cast<ClipperLib::cInt>(std::ceil(d * kScale));
  for (int k = 0; k < 2; ++k) b.lo[k] -= g, b.hi[k] += g;
  return b;
}

Bounds bounds_of(const Paths2& region) {
  Bounds b;
  for (const Path2& p : region)
    for (const auto& v : p) {
      if (b.empty) {
        b.lo[0] = b.hi[0] = v.X;
        b.lo[1] = b.hi[1] = v.Y;
        b.empty = false;
      }
      b.lo[0] = std::min(b.lo[0], v.X), b.hi[0] = std::max(b.hi[0], v.X);
      b.lo[1] = std::min(b.lo[1], v.Y), b.hi[1] = std::max(b.hi[1], v.Y);
    }
  return b;
}

Bounds bounds_of(const Path2& loop) { return bounds_of(Paths2{loop}); }

// The box round the straight move from a to b.
Bounds bounds_of(Pt2 a, Pt2 b) { return bounds_of(Paths2{Path2{to_int(a.x, a.y), to_int(b.x, b.y)}}); }

// A contour point, and whether the tool stands clear there.
struct Settled {
  Pt2 p;
  bool clear = true;
};

// Whether the tool at p with its tip at z stays within the tolerance of
// the stocks: a point the contour grazes (a level set at a face's height
// plus its stock) is not taken for one the tool cannot stand at.
bool clear_within_tolerance(const Setting& s, const Surfaces& m, Pt2 p, double z) {
  auto clear_of = [&](const Mesh& mesh, double stock) {
    double lift = 0;
    Cutter g = grown(s.cutter, stock - s.intol, &lift);
    double tip = z - lift;
    // Only a contact above the tip counts: the search starts there, and
    // passes over what lies lower.
    return drop_cutter(mesh, g, p.x, p.y, tip, nullptr, tip + 1e-7) <= tip + 1e-7;
  };
  if (!clear_of(*m.part, s.part_stock)) return false;
  return !m.check || triangle_count(*m.check) == 0 || clear_of(*m.check, s.check_stock);
}

// The walk to the nearest crossing: steps of kFirstStep, doubled after
// every kEvenSteps of them, so that what stands narrower than about an
// eighth of its distance from the point (and than kFirstStep near it) may
// be stepped over, and a crossing far out costs a few dozen probes.
constexpr int kEvenSteps = 8;
constexpr double kFirstStep = 0.01;

// Halving [lo, hi] (high at lo, not at hi) to within kSettled: the free end.
template <class High>
double settle(const High& high, double lo, double hi) {
  while (std::abs(hi - lo) > kSettled) {
    double mid = (lo + hi) / 2;
    (high(mid) ? lo : hi) = mid;
  }
  return hi;
}

// The crossing of the contour nearest 0 on the way to `found`, a crossing
// halving settled on. Halving finds a crossing, not the nearest: where the
// probe line runs over a notch (free, the far bump, free again) it may
// settle beyond the bump, and the moves to that point cut through it. The
// line is walked from 0 to the first probe on the other side.
template <class High>
double nearest_crossing(const High& high, bool high_at_0, double found) {
  double sign = found > 0 ? 1 : -1, step = kFirstStep, prev = 0;
  for (int k = 1; prev + step < std::abs(found) - kSettled; ++k) {
    double t = prev + step;
    if (high(sign * t) != high_at_0)
      return high_at_0 ? settle(high, sign * prev, sign * t) : settle(high, sign * t, sign * prev);
    prev = t;
    if (k % kEvenSteps == 0) step *= 2;
  }
  return found;
}

// The point moved along `n` onto the contour where the tool at height z
// just touches (the safe height equals z), kept on the free side of it
// within kSettled, at the crossing nearest it; not clear when the tool
// still touches `reach` out. Each probe asks only whether the tool stands
// above z there, so the searches start at z and never test what lies below
// it.
Settled onto_contour(const Setting& s, const Surfaces& m, Pt2 p, Pt2 n, double z, double reach) {
  // The searches' probes along the line mostly stand clear of everything
  // but the wall they settle on: one probe's clear circle answers the next.
  ClearCircle clear[2];
  auto high = [&](double t) {
    return safe_height(s, m, s.part_stock, p.x + n.x * t, p.y + n.y * t, z, nullptr, z + 1e-7, clear) > z + 1e-7;
  };
  double found;
  bool high_at_0 = high(0);
  if (high_at_0) {
    if (high(reach)) return {p, clear_within_tolerance(s, m, p, z)};
    found = settle(high, 0, reach);
  } else {
    // Most points of straight and vertical walls are on the contour already.
    if (high(-kSettled)) return {p};
    if (!high(-reach)) return {p};
    found = settle(high, -reach, 0);
  }
  double t = nearest_crossing(high, high_at_0, found);
  return {{p.x + n.x * t, p.y + n.y * t}};
}

Pt2 unit_normal(Pt2 u, Pt2 v) {
  double dx = v.x - u.x, dy = v.y - u.y, len = std::hypot(dx, dy);
  return len > 0 ? Pt2{dy / len, -dx / len} : Pt2{0, 0};
}

// A loop's points with whether the tool stands clear at each.
struct Contour {
  Loop2 points;
  std::vector<bool> clear;
  void add(const Settled& p) {
    points.push_back(p.p);
    clear.push_back(p.clear);
  }
};

// Between two contour points a and b: where the straight move between them
// leaves the exact contour by more than its share of the tolerance (cutting
// into a corner the sections passed by, or standing off a hollow), the middle moved
// onto the contour, and both halves again. A middle that cannot be moved
// clear (a gap narrower than the tool) is kept as not clear: the cut stops
// short of it.
void fill_between(const Setting& s, const Surfaces& m, Pt2 a, Pt2 b, double z, double reach, Contour& out, int depth) {
  double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len < kShortestChecked || depth > kMostHalvings) return;
  Pt2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  Pt2 n = unit_normal(a, b);
  Settled on = onto_contour(s, m, mid, n, z, reach);
  // Where the loop runs the other way round a sliver of the region, its
  // free side lies behind it.
  if (!on.clear) on = onto_contour(s, m, mid, {-n.x, -n.y}, z, reach);
  // The middle moved out stood inside the contour (intol), moved in outside it.
  double moved = std::hypot(on.p.x - mid.x, on.p.y - mid.y);
  double outward = (on.p.x - mid.x) * (b.y - a.y) - (on.p.y - mid.y) * (b.x - a.x);
  if (on.clear && moved <= kChordShare * (outward > 0 ? s.intol : s.outtol)) return;
  if (!on.clear) {
    out.add(on);
    return;
  }
  fill_between(s, m, a, on.p, z, reach, out, depth + 1);
  out.add(on);
  fill_between(s, m, on.p, b, z, reach, out, depth + 1);
}

// A loop point moved onto the contour along the mean of its edges' normals,
// else along either edge's normal (in a notch between two walls the mean
// may run into the other wall).
Settled settled_vertex(const Setting& s, const Surfaces& m, Pt2 a, Pt2 p, Pt2 c, double z, double reach) {
  Pt2 n1 = unit_normal(a, p), n2 = unit_normal(p, c);
  Pt2 mean{n1.x + n2.x, n1.y + n2.y};
  double len = std::hypot(mean.x, mean.y);
  Settled out{p};
  if (len > 1e-12) out = onto_contour(s, m, p, {mean.x / len, mean.y / len}, z, reach);
  for (Pt2 n : {n1, n2})
    if (!out.clear && std::hypot(n.x, n.y) > 0) {
      Settled other = onto_contour(s, m, p, n, z, reach);
      if (other.clear) out = other;
    }
  return out;
}

// The loop's points on the exact contour, and between them where the
// straight moves would leave it; normals point out of the region. Only
// where the loop comes into the box `near` (the points beyond it are
// dropped by the caller): the moves meeting it are refined, with their
// ends; a point whose moves both pass by it is kept as it is, not clear.
Contour refined(const Setting& s, const Surfaces& m, const Loop2& loop, double z, const Bounds& near) {
  size_t n = loop.size();
  std::vector<bool> meets(n);   // the move from point i to the next
  for (size_t i = 0; i < n; ++i) meets[i] = bounds_of(loop[i], loop[(i + 1) % n]).meets(near);
  std::vector<Settled> on;
  on.reserve(n);
  double reach = cutter_reach(s.cutter) - flat_radius(s.cutter) + std::abs(s.part_stock) + 0.05;
  for (size_t i = 0; i < n; ++i) {
    if (meets[i] || meets[(i + n - 1) % n])
      on.push_back(settled_vertex(s, m, loop[(i + n - 1) % n], loop[i], loop[(i + 1) % n], z, reach));
    else
      on.push_back({loop[i], false});
  }
  Contour out;
  // A chord may cut a corner by the whole width of the tool: look that far out.
  double chord_reach = cutter_reach(s.cutter) + std::abs(s.part_stock) + 0.05;
  for (size_t i = 0; i < n; ++i) {
    out.add(on[i]);
    if (meets[i] && on[i].clear && on[(i + 1) % n].clear)
      fill_between(s, m, on[i].p, on[(i + 1) % n].p, z, chord_reach, out, 0);
  }
  return out;
}

// The runs of a pass along which `keep` holds: a closed pass whole when it
// holds at every point, else its open runs; an open pass split where it
// stops holding.
template <class Keep>
std::vector<Pass> runs_where(const Pass& pass, Keep keep) {
  const Loop2& loop = pass.points;
  std::vector<bool> in(loop.size());
  bool all = true;
  for (size_t i = 0; i < loop.size(); ++i) all = (in[i] = keep(i)) && all;
  if (all && pass.closed) return {pass};
  std::vector<Pass> out;
  Pass run;
  run.closed = false;
  auto end_run = [&] {
    if (run.points.size() >= 2) out.push_back(run);
    run.points.clear();
  };
  // A closed pass's runs begin after a point where it does not hold.
  size_t start = 0;
  if (pass.closed)
    while (start < loop.size() && in[start]) ++start;
  for (size_t k = 0; k < loop.size(); ++k) {
    size_t i = pass.closed ? (start + 1 + k) % loop.size() : k;
    if (in[i])
      run.points.push_back(loop[i]);
    else
      end_run();
  }
  end_run();
  return out;
}

// A contour point follows a check body (what stands beside the part, a
// neighbour's block), not the part, where the tool there touches the check
// (within this) and not the part: the runs along such a body finish
// nothing, they only cut the air the part's own contour left.
constexpr double kOnOutline = 0.01;

bool touches(const Setting& s, const Mesh& mesh, double stock, Pt2 p, double z) {
  if (triangle_count(mesh) == 0) return false;
  double lift = 0;
  Cutter g = grown(s.cutter, stock + kOnOutline, &lift);
  double tip = z - lift;
  return drop_cutter(mesh, g, p.x, p.y, tip, nullptr, tip + 1e-7) > tip + 1e-7;
}

// The runs of a pass that do not follow the check bodies.
std::vector<Pass> runs_off_check(Pass pass, const Setting& s, const Surfaces& m, double z) {
  if (!m.check || triangle_count(*m.check) == 0) return {std::move(pass)};
  return runs_where(pass, [&](size_t i) {
    Pt2 p = pass.points[i];
    return !touches(s, *m.check, s.check_stock, p, z) || touches(s, *m.part, s.part_stock, p, z);
  });
}

double run_length(const Pass& run) {
  double len = 0;
  for (size_t i = 1; i < run.points.size(); ++i)
    len += std::hypot(run.points[i].x - run.points[i - 1].x, run.points[i].y - run.points[i - 1].y);
  return len;
}

// The runs of a pass inside the region, cut where its moves cross the
// region's edge: a long straight move (a flat wall's contour has a point
// at each end only) whose ends lie outside may still run inside for most
// of its length, and one end inside does not make the whole move so.
// Pieces too short to finish anything are left out.
std::vector<Pass> runs_inside(const Pass& pass, const Paths2& region) {
  RegionTest in_region(region);
  const Loop2& pts = pass.points;
  const size_t n = pts.size(), moves = pass.closed ? n : n - 1;
  if (n < 2) return {};
  std::vector<Pass> out;
  Pass run;
  run.closed = false;
  bool dropped = false, first_kept = false;
  auto end_run = [&] {
    if (run.points.size() >= 2 && run_length(run) >= kShortestChecked) out.push_back(run);
    run.points.clear();
  };
  for (size_t i = 0; i < moves; ++i) {
    const Pt2 a = pts[i], b = pts[(i + 1) % n];
    std::vector<double> ts = in_region.crossings(a, b);
    ts.insert(ts.begin(), 0.0);
    ts.push_back(1.0);
    auto at = [&](double t) { return Pt2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    for (size_t k = 0; k + 1 < ts.size(); ++k) {
      const bool keep = in_region.inside(at((ts[k] + ts[k + 1]) / 2));
      if (i == 0 && k == 0) first_kept = keep;
      if (!keep) {
        dropped = true;
        end_run();
        continue;
      }
      if (run.points.empty()) run.points.push_back(at(ts[k]));
      run.points.push_back(ts[k + 1] == 1.0 ? b : at(ts[k + 1]));
    }
  }
  if (!dropped) return {pass};
  // A closed pass's last run goes on into its first.
  if (pass.closed && first_kept && !run.points.empty() && !out.empty() && out.front().points.front().x == pts[0].x &&
      out.front().points.front().y == pts[0].y) {
    run.points.insert(run.points.end(), out.front().points.begin() + 1, out.front().points.end());
    out.erase(out.begin());
  }
  end_run();
  return out;
}

// The contour's runs where the tool stands clear and reaches material
// inside the blank (grown by the tool's reach): the whole loop when all of
// it does, else its open runs. Clearance belongs to the settled points;
// the blank is met along the moves, since a flat wall's move whose ends
// both lie past the blank's side still runs along the blank in between.
std::vector<Pass> inside_runs(const Contour& c, const Paths2& blank) {
  std::vector<Pass> out;
  for (const Pass& clear : runs_where(Pass{c.points, true}, [&](size_t i) { return c.clear[i]; }))
    for (Pass& in : runs_inside(clear, blank)) out.push_back(std::move(in));
  return out;
}

// A contour point finishes a cut-area face when the tool's end, grown by
// the part stock and this, reaches the face at the point's height.
constexpr double kOnCutArea = 0.02;

// Open polylines grown by delta on both sides, round at their ends.
Paths2 offset_lines(const Paths2& lines, double delta) {
  ClipperLib::ClipperOffset co(2.0, 0.001 * kScale);
  co.AddPaths(lines, ClipperLib::jtRound, ClipperLib::etOpenRound);
  Paths2 out;
  co.Execute(out, delta * kScale);
  return out;
}

// The curves where a face meets the plane at height z, as polylines.
Paths2 face_section_lines(const TopoDS_Shape& face, double z) {
  BRepAlgoAPI_Section section(face, gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), Standard_False);
  section.Approximation(Standard_False);
  // The faces are the part's own (placed, not copied): a section that
  // grew their tolerances would change the model a path is generated on.
  section.SetNonDestructive(Standard_True);
  section.Build();
  Paths2 out;
  if (!section.IsDone()) return out;
  for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
    BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
    GCPnts_TangentialDeflection points(c, 0.05, 0.005);
    Path2 line;
    for (int i = 1; i <= points.NbPoints(); ++i) line.push_back(to_int(points.Value(i).X(), points.Value(i).Y()));
    if (line.size() >= 2) out.push_back(line);
  }
  return out;
}

// Where the tool's axis may stand, with its tip at z, for its end to reach
// a cut-area face: round each face's section at the heights up the end,
// by the end's width there; a flat face lying on the end, round its
// outline.
Paths2 cut_area_reach(const Setting& s, double z) {
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock + kOnCutArea, &lift);
  double tip = z - lift;
  std::vector<std::pair<double, double>> ends;   // heights above the tip, widths
  int n = g.corner > 1e-9 ? kCornerSections : 0;
  for (int j = 0; j <= n; ++j) {
    double t = n ? g.corner * (1 - std::cos(M_PI / 2 * j / n)) : 0;
    ends.push_back({t, cutter_width(g, t)});
  }
  for (auto end : flank_widths(g)) ends.push_back(end);
  double end_top = 0;
  for (auto [t, width] : ends) end_top = std::max(end_top, t);
  Paths2 out;
  for (const TopoDS_Shape& face : s.cut_area) {
    Bnd_Box box = optimal_box(face);
    if (box.IsVoid()) continue;
    double x0, y0, low, x1, y1, high;
    box.Get(x0, y0, low, x1, y1, high);
    if (high - low < 1e-6) {
      double h = low - tip;
      if (h >= -kOnCutArea && h <= end_top + kOnCutArea)
        out = unite(out, offset_region(outline_region(face), cutter_width(g, std::max(h, 0.0))));
      continue;
    }
    for (auto [t, width] : ends) {
      double at = tip + t + kSectionAbove;
      if (at >= low && at <= high) out = unite(out, offset_lines(face_section_lines(face, at), width));
    }
  }
  return out;
}

// The blank's box grown by the farthest the tool's centre stands from
// material it finishes (the contours kept lie within it).
double blank_reach(const Setting& s) { return cutter_reach(s.cutter) + std::max(s.part_stock, 0.0) + 0.01; }

// The bodies a z-level in the blank can meet: contours are refined only
// within twice the tool's reach of the grown blank, points there are moved
// up to that reach again to settle them, and the drop-cutter at a point
// sees what lies within the reach (each with the stocks): four reaches.
Setting zlevel_setting(const Setting& in) {
  double stock = std::max({std::abs(in.part_stock), std::abs(in.check_stock), 0.0});
  double margin = 4 * (cutter_reach(in.cutter) + stock + 0.05) + 1.0;
  return setting_near(in, offset_region(blank_rect(in), blank_reach(in)), margin);
}

// The farthest across, in tool radii, the tool moves from one pass's end
// to the next pass's start without leaving: on a wall the next level's
// contour starts about under the last one's end, a neighbouring run of the
// level within the tool's width, and a run that does not close (a wall
// the cut area ends, a run stopped short of a gap) starts again where it
// started, its length back along the wall; the move is proved clear.
// Farther, the stepover feed takes longer than leaving over the clearance
// plane and coming down again.
constexpr double kShortLink = 10;
// Nor deeper than a pass entered from above goes at the engage feed.
constexpr double kDeepestLink = 1.0;

// Whether the tool may go from `from` (a pass's end, at this level or the
// one above) across at that height to above `to` and down into z, keeping
// the stocks (less the path's intol, which the contour points themselves
// may take).
bool short_link_clear(const Setting& s, const Surfaces& m, const double from[3], Pt2 to, double z) {
  if (from[2] < z - 1e-9 || from[2] - z > kDeepestLink + 1e-9) return false;
  if (std::hypot(to.x - from[0], to.y - from[1]) > kShortLink * s.cutter.radius) return false;
  const double above[3] = {to.x, to.y, from[2]}, into[3] = {to.x, to.y, z};
  double part = s.part_stock - s.intol, check = s.check_stock - s.intol;
  return move_keeps_clear(s, m, part, check, from, above) && move_keeps_clear(s, m, part, check, above, into);
}

// A peak (a dome's or a cone's top, any top that is no flat) first met at
// a level: the contours go round its section there, and the tool's end,
// standing off it by its width, never covers the section's inside, so the
// material above it would stand as a pin up to the blank's top. Where the
// part's section there is small enough for the tool's end to cover from
// one place, the tool is set down on the peak (at the least height that
// keeps the stocks) before the level: what stays above is then no more than
// the level's own step.
std::vector<std::pair<Pass, double>> peak_passes(const Setting& s, const Surfaces& m, const Paths2& here,
                                                 const Paths2& above, double z) {
  std::vector<std::pair<Pass, double>> out;
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock, &lift);
  double flat = flat_radius(g);
  if (flat < 0.05) return out;   // a ball's end covers no section from one place
  Bounds seen = bounds_of(above);
  // A flat top is the face milling's, at its floor stock.
  std::vector<double> flats = upward_flat_heights(s);
  auto on_flat = [&](double tip) {
    return std::any_of(flats.begin(), flats.end(), [&](double f) { return std::abs(tip - s.part_stock - f) < 1e-3; });
  };
  for (const Path2& loop : here) {
    if (loop.size() < 3 || ClipperLib::Orientation(loop) == false) continue;
    Bounds b = bounds_of(loop);
    if (b.meets(seen) && !intersect(Paths2{loop}, above).empty()) continue;
    // The loop is the section grown by the tool's reach: the section lies
    // within its half-width less that reach.
    double half = std::max(b.hi[0] - b.lo[0], b.hi[1] - b.lo[1]) / (2.0 * kScale);
    if (half - cutter_reach(g) > flat) continue;
    Pt2 c{(b.lo[0] + b.hi[0]) / (2.0 * kScale), (b.lo[1] + b.hi[1]) / (2.0 * kScale)};
    Pt2 d{c.x + kShortestChecked, c.y};
    double tip = std::max(safe_height(s, m, s.part_stock, c.x, c.y, z), safe_height(s, m, s.part_stock, d.x, d.y, z));
    if (tip > z + 1e-4 && tip < s.clearance && !on_flat(tip)) out.push_back({Pass{{c, d}, false}, tip});
  }
  return out;
}

// Ground a freeform face makes where it lies so shallow that one level's
// contour stands farther from the next level's than the tool's end is
// wide: no contour's end comes over it, and it kept what the roughing
// left (up to its stock and its levels' cusps), under the finishing the
// programme names. Such ground is cleared at the level above it, in rings
// of half the end's flat width, so that no more than the level's step
// stands on it. Only freeform parts have it: on planar and analytic walls
// and on flats (the face milling's) the contours follow one another close
// enough; nor does a ball's end, with no flat to clear with, nor an
// operation whose cut-area faces narrow its levels to their walls.
struct Terraces {
  bool on = false;
  double reach = 0, ring = 0;
  std::vector<double> flats;
  Setting rings;   // the follow pattern at the ring step
};

Terraces terraces_of(const Setting& s) {
  Terraces t;
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock, &lift);
  double flat = flat_radius(g);
  if (!s.cut_area.empty() || flat < 0.05) return t;
  if (std::none_of(s.part.begin(), s.part.end(), [](const TopoDS_Shape& p) { return has_freeform_face(p); })) return t;
  t.on = true;
  t.reach = cutter_reach(g);
  t.ring = flat;
  t.flats = upward_flat_heights(s);
  t.rings = s;
  t.rings.cut_method = UF_PARAM_cut_method_follow_periphery;
  t.rings.stepover = flat;
  return t;
}

// The rings that clear, at z, the ground the part's region at the next
// level (`below`) holds out of reach of the contours round `forbidden`.
// The rings keep half the end's reach off `forbidden`: its edge is the
// contour's, which the drop-cutter settles, and the contour's end covers
// that band.
// Whether no ground is surely left, asked of a region that holds `below`:
// its outline thinned and grown back over it by twice the thinning (the
// thinned outline stands within the thinning of it, the rest is room for
// the offsets' own chords). A freeform section shrunk by the tool's reach
// cost most of the terraces, and at nearly every level nothing is left.
bool surely_no_ground(const Paths2& below, const Paths2& grown_forbidden, double reach) {
  const double thin = kTerraceSliver / 8;
  Paths2 over = offset_region(thinned_region(below, thin), 2 * thin);
  return empty_when_shrunk(subtract(offset_region(over, -reach), grown_forbidden), kTerraceSliver);
}

std::vector<Pass> terrace_passes(const Terraces& t, const Setting& s, const Paths2& forbidden, const Paths2& below,
                                 const Paths2& blank, double z) {
  if (!t.on || below.empty()) return {};
  if (std::any_of(t.flats.begin(), t.flats.end(), [&](double f) { return std::abs(z - f - s.floor_stock) < 1e-4; }))
    return {};
  const Paths2 grown_forbidden = offset_region(forbidden, t.reach);
  if (surely_no_ground(below, grown_forbidden, t.reach)) return {};
  Paths2 ground = subtract(offset_region(below, -t.reach), grown_forbidden);
  if (empty_when_shrunk(ground, kTerraceSliver)) return {};
  Paths2 centres = subtract(intersect(offset_region(ground, t.reach), blank), offset_region(forbidden, t.reach / 2));
  std::vector<Pass> out;
  for (PiecePasses& piece : passes_of(t.rings, centres))
    for (Pass& pass : piece.passes) out.push_back(std::move(pass));
  return out;
}

}  // namespace

std::shared_ptr<ToolPath> zlevel_path(const Setting& in) {
  if (in.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  // The contours run round the part's walls, out to the tool's width from
  // them: what stands beside the part on the machine is kept clear of as
  // check geometry. Only the bodies near the blank count: an electrode's
  // z-level costs the same beside one neighbour or a hundred.
  Setting with = in;
  with.part.clear();
  with.check = bodies_beside(in);
  std::vector<TopoDS_Shape> beside = zlevel_setting(with).check;
  with = in;
  with.check.insert(with.check.end(), beside.begin(), beside.end());
  const Setting s = zlevel_setting(with);
  Surfaces m = surfaces_of(s, kFinishDeflection);
  Builder b(s);
  // From one level's last pass to the next level's first the tool stays
  // down where that is a short move, proved clear.
  double lift = 1;
  LinkClear reach_down = [&](const double from[3], Pt2 to, double z) { return short_link_clear(s, m, from, to, z); };
  // What the levels above kept the tool from: under an overhang the shank
  // keeps out as well.
  Paths2 kept_above;
  const Terraces terraces = terraces_of(s);
  const std::vector<double> heights = heights_with_flats(s, true);
  // The part's region at each level, kept for the level above's ground.
  std::vector<std::optional<Paths2>> part_at(heights.size());
  auto part_region = [&](size_t k) -> const Paths2& {
    if (!part_at[k]) part_at[k] = sectioned_forbidden(s, s.part, s.part_stock, heights[k]);
    return *part_at[k];
  };
  // Above the first level: the crown of a shallow top between the range's
  // top and the first level, which no level's contour comes over. The
  // range's top is often the blank's own: its section is taken just under.
  if (terraces.on && !heights.empty() && s.levels_top > heights[0] + 1e-4) {
    const double z = s.levels_top;
    Paths2 blank = slice_all(s.blank, z - kSectionAbove);
    std::vector<Pass> crown;
    if (!blank.empty())
      crown = terrace_passes(terraces, s, sectioned_forbidden(s, z), part_region(0),
                             offset_region(blank, blank_reach(s)), z);
    double engage_from = std::min(z + 1, s.clearance);
    lift = engage_from - z;
    cut_level_passes(b, crown, z, engage_from, lift, reach_down);
  }
  for (size_t k = 0; k < heights.size(); ++k) {
    const double z = heights[k];
    if (k > 0) part_at[k - 1].reset();
    Paths2 here = unite(part_region(k), sectioned_forbidden(s, s.check, s.check_stock, z)), forbidden = here;
    std::vector<std::pair<Pass, double>> peaks = peak_passes(s, m, here, kept_above, z);
    bool overhung = !kept_above.empty() && !region_inside(kept_above, here);
    if (overhung) forbidden = unite(here, kept_above);
    kept_above = forbidden;
    Paths2 blank = slice_all(s.blank, z + kSectionAbove);
    if (blank.empty()) continue;
    // A run finishes material in the blank when the tool reaches it: its
    // centre may stand as far out as its radius and the stock (a blank a
    // millimetre wider than the part still has its walls finished).
    blank = offset_region(blank, blank_reach(s));
    // Cut-area faces narrow the contours to the runs that finish them, and
    // so the levels to theirs: the walls given, not the whole part.
    bool narrowed = !s.cut_area.empty();
    Paths2 reach = narrowed ? cut_area_reach(s, z) : Paths2{};
    if (narrowed && reach.empty()) continue;
    for (auto& [peak, tip] : peaks) {
      if (!RegionTest(blank).inside(peak.points[0]) || (narrowed && !RegionTest(reach).inside(peak.points[0]))) continue;
      double from = std::min(tip + 1, s.clearance);
      lift = from - tip;
      cut_level_passes(b, {peak}, tip, from, lift, reach_down);
    }
    std::vector<Pass> passes;
    // Under an overhang only the runs along this level's own walls finish
    // anything; where the contour follows what overhangs it, the tool would
    // only brush the overhang with its shank.
    Paths2 walls_here = overhung ? offset_region(here, 0.01) : Paths2{};
    // Contour points are settled by at most the tool's reach: those that
    // can end in the blank lie within twice that of its box.
    Bounds near_blank = grown_by(bounds_of(blank), 2 * (cutter_reach(s.cutter) + std::abs(s.part_stock) + 0.05));
    for (const Path2& p : forbidden) {
      // A loop round a neighbour away from the blank keeps no run.
      if (p.size() < 3 || !bounds_of(p).meets(near_blank)) continue;
      for (Pass& inside : inside_runs(refined(s, m, loop_of(p), z, near_blank), blank))
        for (Pass& run : runs_off_check(std::move(inside), s, m, z)) {
        std::vector<Pass> kept = overhung ? runs_inside(run, walls_here) : std::vector<Pass>{std::move(run)};
        for (Pass& part : kept) {
          if (!narrowed) {
            passes.push_back(std::move(part));
            continue;
          }
          for (Pass& on : runs_inside(part, reach)) passes.push_back(std::move(on));
        }
      }
    }
    if (terraces.on && k + 1 < heights.size())
      for (Pass& ring : terrace_passes(terraces, s, forbidden, part_region(k + 1), blank, z)) passes.push_back(std::move(ring));
    double engage_from = std::min(z + 1, s.clearance);
    lift = engage_from - z;
    cut_level_passes(b, passes, z, engage_from, lift, reach_down);
  }
  if (b.inside()) b.leave(lift);
  return b.finish();
}

}  // namespace kx::cam::gen
