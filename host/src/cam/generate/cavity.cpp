// Cavity roughing: at each cut height the material between the blank and
// the part, the tool's centre kept its radius plus the part stock from the
// part's walls and its floor stock above the part's floors.
#include <BRepAdaptor_Surface.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// Sections round the stock at the tool's bottom edge, each kept the width
// of the next one up: between two of them a sloping wall keeps no more than
// the step between their widths over its stock, and nothing that stands
// between them comes nearer than the stock.
constexpr int kStockCornerSections = 8;
// A bull nose's grown corner is sectioned at most this far apart in height.
constexpr double kRoundSectionHeight = 0.04;
constexpr int kMostRoundSections = 64;

// A body's box seen along Z with its height range.
Box3 box_of_body(const TopoDS_Shape& sh, bool exact) {
  Bnd_Box box = exact ? optimal_box(sh) : loose_box(sh);
  Box3 out;
  if (box.IsVoid()) return out;
  box.Get(out.lo[0], out.lo[1], out.lo[2], out.hi[0], out.hi[1], out.hi[2]);
  out.empty = false;
  return out;
}

// Whether the box comes within `margin` of the XY rectangle.
bool near_rect(const Box3& b, const Box3& rect, double margin) {
  return !b.empty && b.lo[0] <= rect.hi[0] + margin && b.hi[0] >= rect.lo[0] - margin &&
         b.lo[1] <= rect.hi[1] + margin && b.hi[1] >= rect.lo[1] - margin;
}

// The XY rectangle round the region (empty for an empty region).
Box3 rect_of(const Paths2& region) {
  Box3 r;
  for (const Path2& p : region)
    for (const auto& v : p) {
      double x = to_mm(v.X), y = to_mm(v.Y);
      if (r.empty) {
        r.lo[0] = r.hi[0] = x;
        r.lo[1] = r.hi[1] = y;
        r.empty = false;
      }
      r.lo[0] = std::min(r.lo[0], x);
      r.hi[0] = std::max(r.hi[0], x);
      r.lo[1] = std::min(r.lo[1], y);
      r.hi[1] = std::max(r.hi[1], y);
    }
  return r;
}

// The farthest from its centre that any section forbidden_region offsets
// keeps the tool: the tool's reach with the stocks it keeps.
double farthest_offset(const Setting& s) {
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock, &lift);
  double stock = std::max({s.part_stock, s.check_stock, 0.0});
  return std::max(cutter_reach(g), s.cutter.radius + stock);
}

// The part's downward faces are meshed this finely for its shadow; the
// shadow is grown by as much, since a chord of a curved rim may lie
// inside it.
constexpr double kShadowDeflection = 0.01;
// The widest strip the shadow may stand out past the sections and change
// nothing: its margin, and the few thousandths the chords of the sections
// and of the offsets' rounds leave at an upright body's edges (a base's
// edge stood 0.004 out at one point of one level). A rim standing out
// more than 0.007 (the strip with the shrink's own thousandth each
// side, less the margin) is kept from.
constexpr double kShadowMarginStrip = kShadowDeflection + 0.005;

// The facet's part between heights lo and hi seen along Z, wound
// counter-clockwise (a downward facet seen from above runs clockwise);
// empty when none of it lies there.
Path2 facet_between(const Facet& f, double lo, double hi) {
  std::vector<std::array<double, 3>> poly;
  for (const double* v : f.p) poly.push_back({v[0], v[1], v[2]});
  for (int side = 0; side < 2; ++side) {
    // Keep what lies above lo, then what lies below hi.
    auto keep = [&](const std::array<double, 3>& a) { return side == 0 ? a[2] >= lo : a[2] <= hi; };
    double at = side == 0 ? lo : hi;
    std::vector<std::array<double, 3>> kept;
    for (size_t k = 0; k < poly.size(); ++k) {
      const auto& a = poly[k];
      const auto& b = poly[(k + 1) % poly.size()];
      if (keep(a)) kept.push_back(a);
      if (keep(a) != keep(b)) {
        double t = (at - a[2]) / (b[2] - a[2]);
        kept.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), at});
      }
    }
    poly = std::move(kept);
  }
  Path2 out;
  for (const auto& a : poly) out.push_back(to_int(a[0], a[1]));
  if (out.size() < 3) return {};
  if (!ClipperLib::Orientation(out)) ClipperLib::ReversePath(out);
  return out;
}

// The shadow down to the cut level z.
const Paths2& shadow_down_to(Overhangs& sh, double z) {
  const double cut = z + kSectionAbove, top = std::numeric_limits<double>::infinity();
  Paths2 add;
  std::vector<size_t> still;
  auto take = [&](size_t i) {
    const Facet& f = sh.facets[i];
    Path2 p = facet_between(f, cut, top);
    if (!p.empty()) add.push_back(std::move(p));
    if (f.lo < cut) still.push_back(i);
  };
  for (size_t i : sh.partial) take(i);
  for (; sh.next < sh.facets.size() && sh.facets[sh.next].hi > cut; ++sh.next) take(sh.next);
  sh.partial = std::move(still);
  if (!add.empty()) {
    sh.shadow = unite(sh.shadow, add);
    sh.grown_kept = false;
  }
  return sh.shadow;
}

// The round the stocks give the tool's bottom edge, as a quarter ellipse
// from the flat of the end (at the floor stock under the tip) up to the
// side (at the part stock out): its centre `out` beyond the tool's radius
// and `down` under the tip, its radii `across` and `up`. A tool taken
// smaller by a spark gap whose corner could not shrink with it is cut by
// the shop's sharper tool: the round is as much smaller, its centre
// standing out and down by that much.
struct StockRound {
  double out, down, across, up;
};

StockRound stock_round(const Setting& s) {
  double d = s.cutter.corner_short, part = std::max(s.part_stock, 0.0), floor = std::max(s.floor_stock, 0.0);
  double across = std::max(part - d, 0.0), up = std::max(floor - d, 0.0);
  return {part - across, floor - up, across, up};
}

// The tool's bottom edge grown by the stocks, as sections take it: points
// of its outline below the tip (height under the tip, negative, and width
// from the axis), from under the flat of the end out round the corner, and
// the width at the tip's own height. A bull nose's corner lets it nearer a
// sloping wall than a sharp end would stand: taken as sharp, a roughing
// left some 0.2 mm more than its stock on a 45-degree fillet.
struct EdgePoint {
  double height, width;
};
struct GrownEdge {
  std::vector<EdgePoint> points;
  double width_at_tip = 0;
  double side_height = 0;  // where the side (the radius and the part stock) starts above the tip
};

// The outline's point whose normal leans phi from straight down: the
// corner's point there (its centre `out` beyond the flat and `r - down` up)
// and the stock ellipse's point of that normal.
// A sharp end's outline is the ellipse itself, taken at its parameter.
EdgePoint edge_point(const Setting& s, const StockRound& rd, double r, double phi) {
  double ux = std::sin(phi), uy = -std::cos(phi);
  double a = rd.across, b = rd.up, n = std::sqrt(a * a * ux * ux + b * b * uy * uy);
  double ex = a * ux, ey = b * uy;
  if (r > 0 && n > 1e-12) ex = a * a * ux / n, ey = b * b * uy / n;
  return {r - rd.down + r * uy + ey, s.cutter.radius - r + rd.out + r * ux + ex};
}

// The tool's corner radius as the grown edge takes it: a tapered tool's
// corner meets its flank, not a side, and is taken sharp.
double edge_corner(const Setting& s) { return s.cutter.taper > 0 ? 0.0 : std::max(s.cutter.corner, 0.0); }

// The grown edge's width at `height` above the tip: the outline's first
// point at or above it (its height grows with phi), so never narrower.
double edge_width_at(const Setting& s, double height) {
  StockRound rd = stock_round(s);
  double r = edge_corner(s);
  double lo = 0, hi = M_PI / 2;
  for (int k = 0; k < 60; ++k) {
    double mid = (lo + hi) / 2;
    (edge_point(s, rd, r, mid).height < height ? lo : hi) = mid;
  }
  return edge_point(s, rd, r, hi).width;
}

GrownEdge grown_edge(const Setting& s) {
  StockRound rd = stock_round(s);
  double r = edge_corner(s);
  GrownEdge out;
  out.side_height = std::max(r - rd.down, 0.0);
  out.width_at_tip = s.cutter.radius + s.part_stock;
  // The corner rises above the tip: at the tip's height the round is
  // narrower than the side.
  if (r - rd.down > kSectionAbove) out.width_at_tip = edge_width_at(s, 0);
  // Round a corner each section keeps the width the round reaches at the
  // next one up: the material of a convex edge between the two (the part
  // wider below, so in the lower section) is kept as far as the round
  // needs anywhere between them, never nearer. A slope is left at most
  // what the round widens between two sections more: sections no farther
  // apart than 0.04 mm in height (a ball's round, ten times as high, by at
  // most 64 of them, 0.06 mm more) and 0.004 mm of turn keep that small.
  // Never fewer than a sharp end's, whose stock ellipse is kept the same
  // way. The last point is the side's foot, the section the side is taken
  // from unless it lies below the tip (a sharp shop tool's side reaching
  // down to the round's top).
  double radius = r + std::max(rd.across, rd.up);
  int n = kStockCornerSections;
  if (r > 0 && radius > 0.004) {
    double half = std::acos(1 - 0.004 / radius);
    int by_angle = static_cast<int>(std::ceil(M_PI / 2 / (2 * half)));
    int by_height = static_cast<int>(std::ceil(radius * M_PI / 2 / kRoundSectionHeight));
    n = std::max({n, by_angle, std::min(by_height, kMostRoundSections)});
  }
  bool foot_below = r - rd.down < -kSectionAbove;
  for (int k = 0; k < n + (foot_below ? 1 : 0); ++k) {
    EdgePoint e = edge_point(s, rd, r, M_PI / 2 * k / n);
    e.width = edge_point(s, rd, r, M_PI / 2 * std::min(k + 1, n) / n).width;
    out.points.push_back(e);
  }
  return out;
}

// Below the tip the tool keeps its floor stock down and its part stock
// out, round its bottom edge: forbidden_region takes sections at the
// heights of that round. Between two of them a rim standing out past
// both (the material's downward faces there) is kept the wider of the
// two widths from.
Paths2 rims_below(const Setting& s, const std::vector<Facet>& facets, double z) {
  if (facets.empty() || s.floor_stock <= 1e-9) return {};
  Paths2 out;
  StockRound rd = stock_round(s);
  double upper = z + kSectionAbove, width = s.cutter.radius + std::max(s.part_stock, 0.0);
  auto band_down_to = [&](double lower) {
    Paths2 band;
    for (const Facet& f : facets) {
      if (f.hi <= lower || f.lo >= upper) continue;
      Path2 p = facet_between(f, lower, upper);
      if (!p.empty()) band.push_back(std::move(p));
    }
    if (!band.empty()) out = unite(out, offset_region(unite(band, {}), width + kShadowDeflection));
    upper = lower;
  };
  // The side straight down to the round's top, then the round.
  if (rd.down > kSectionAbove) band_down_to(z - rd.down + kSectionAbove);
  for (int k = kStockCornerSections - 1; k >= 0; --k) {
    double phi = M_PI / 2 * k / kStockCornerSections;
    band_down_to(z - rd.down - rd.up * std::cos(phi) + kSectionAbove);
    width = s.cutter.radius + rd.out + rd.across * std::sin(phi);
  }
  return out;
}

// How far from its axis the tool keeps from material above its tip: its
// shank's radius with the part stock (its corner too, which is narrower:
// that errs on the side of leaving more).
double shank_offset(const Setting& s) {
  double lift = 0;
  Cutter g = grown(s.cutter, s.part_stock, &lift);
  return std::max(cutter_reach(g), s.cutter.radius + s.part_stock) + kShadowDeflection;
}

}  // namespace

Overhangs overhangs_of(const Obstacles& near) {
  Overhangs o;
  o.facets = downward_facets(near.part, kShadowDeflection);
  std::sort(o.facets.begin(), o.facets.end(), [](const Facet& a, const Facet& b) { return a.hi > b.hi; });
  return o;
}

Paths2 overhangs_down_to(Overhangs& o, const Setting& s, double z, const Paths2& forbidden) {
  if (o.facets.empty()) return {};
  // Below its floors by a negative floor stock the tool sees the material
  // above them only, as forbidden_region's walls do: the floor's own side
  // between the level and the floor is what the smaller tool goes into.
  // Taken from the level, a wall leaning down by the frame's rounding (a
  // tilted electrode's step under a flat, 1e-5 mm over its height) stood
  // there as an overhang, and the shank's offset round it shut the tool
  // out of the flat.
  const Paths2& over = shadow_down_to(o, z + std::max(0.0, -s.floor_stock));
  const double by = shank_offset(s);
  if (!o.grown_kept || o.grown_by != by) {
    o.grown = over.empty() ? Paths2{} : offset_region(over, by);
    o.grown_by = by;
    o.grown_kept = true;
  }
  Paths2 out = o.grown;
  Paths2 rims = rims_below(s, o.facets, z);
  if (!rims.empty()) out = unite(out, rims);
  // Downward faces whose material the sections see already (a body's
  // bottom, the underside of a base on straight walls) stand out past
  // their region by no more than the margin the mesh is given: they
  // change nothing. What stands out is a strip, gone when shrunk by half
  // its width: shrunk by the whole margin, the rim of a tilted base a
  // hundredth past the level's section (its side leaning in below the
  // rim) was dropped with it, and the tool's shank came that much nearer.
  Paths2 beyond = subtract(out, forbidden);
  if (empty_when_shrunk(beyond, kShadowMarginStrip / 2)) return {};
  return out;
}

Paths2 blank_rect(const Setting& s) {
  Box3 all;
  for (const TopoDS_Shape& sh : s.blank) {
    Box3 b = box_of_body(sh, false);
    if (b.empty) continue;
    for (int k = 0; k < 2; ++k) {
      all.lo[k] = all.empty ? b.lo[k] : std::min(all.lo[k], b.lo[k]);
      all.hi[k] = all.empty ? b.hi[k] : std::max(all.hi[k], b.hi[k]);
    }
    all.empty = false;
  }
  if (all.empty) return {};
  return {Path2{to_int(all.lo[0], all.lo[1]), to_int(all.hi[0], all.lo[1]), to_int(all.hi[0], all.hi[1]),
                to_int(all.lo[0], all.hi[1])}};
}

// The heights once each, in the order first met: copies of an electrode
// share their floors' heights, and every floor near a level is sectioned
// again at each level (a hundred copies' floors took a hundred times the
// same sections, the roughing 5.4 times ten copies' an electrode).
namespace {

std::vector<double> distinct_heights(const std::vector<double>& heights) {
  std::vector<double> out;
  for (double h : heights)
    if (std::none_of(out.begin(), out.end(), [&](double k) { return std::abs(k - h) < 1e-9; })) out.push_back(h);
  return out;
}

}  // namespace

Obstacles obstacles_of(const Setting& s) {
  Obstacles o;
  o.part = s.part;
  o.check = s.check;
  // Loose boxes do for the part bodies (they only choose which bodies are
  // sliced); a check body is sliced at its lowest point, which its exact box gives.
  for (const TopoDS_Shape& sh : s.part) o.part_boxes.push_back(box_of_body(sh, false));
  for (const TopoDS_Shape& sh : s.check) o.check_boxes.push_back(box_of_body(sh, true));
  o.floors = distinct_heights(upward_flat_heights(s));
  return o;
}

Obstacles obstacles_near(const Obstacles& all, const Setting& s, const Paths2& region) {
  Obstacles near;
  near.floors = all.floors;
  Box3 rect = rect_of(region);
  if (rect.empty) return near;
  // A millimetre more than the widest offset, so that a body the offsets
  // just touch is kept.
  double margin = farthest_offset(s) + 1.0;
  for (size_t i = 0; i < all.part.size(); ++i)
    if (near_rect(all.part_boxes[i], rect, margin)) {
      near.part.push_back(all.part[i]);
      near.part_boxes.push_back(all.part_boxes[i]);
    }
  for (size_t i = 0; i < all.check.size(); ++i)
    if (near_rect(all.check_boxes[i], rect, margin)) {
      near.check.push_back(all.check[i]);
      near.check_boxes.push_back(all.check_boxes[i]);
    }
  return near;
}

Setting setting_near(const Setting& s, const Paths2& region, double margin) {
  Setting near = s;
  Box3 rect = rect_of(region);
  auto keep = [&](const std::vector<TopoDS_Shape>& all) {
    std::vector<TopoDS_Shape> out;
    for (const TopoDS_Shape& sh : all)
      if (rect.empty || near_rect(box_of_body(sh, false), rect, margin)) out.push_back(sh);
    return out;
  };
  near.part = keep(s.part);
  near.check = keep(s.check);
  return near;
}

Setting setting_near_joined(const Setting& s, const Paths2& region, double margin, double join) {
  Setting near = s;
  Box3 rect = rect_of(region);
  if (rect.empty) return near;
  std::vector<Box3> boxes;
  for (const TopoDS_Shape& sh : s.part) boxes.push_back(box_of_body(sh, false));
  std::vector<char> joined(boxes.size(), 0), taken(boxes.size(), 0);
  for (size_t i = 0; i < boxes.size(); ++i) joined[i] = near_rect(boxes[i], rect, 0.0);
  // Bodies within `join` of a joined one join in turn, until none is left.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t j = 0; j < boxes.size(); ++j)
      for (size_t i = 0; !joined[j] && i < boxes.size(); ++i)
        if (joined[i] && near_rect(boxes[j], boxes[i], join)) joined[j] = grew = true;
  }
  for (size_t j = 0; j < boxes.size(); ++j) {
    taken[j] = near_rect(boxes[j], rect, margin);
    for (size_t i = 0; !taken[j] && i < boxes.size(); ++i) taken[j] = joined[i] && near_rect(boxes[j], boxes[i], margin);
  }
  near.part.clear();
  for (size_t j = 0; j < boxes.size(); ++j)
    if (taken[j]) near.part.push_back(s.part[j]);
  near.check = setting_near(s, region, margin).check;
  return near;
}

Paths2 forbidden_region(const Setting& s, const Obstacles& near, double z, Paths2* side_out, Paths2* tip_out) {
  const Cutter& c = s.cutter;
  const std::vector<TopoDS_Shape>& part = near.part;
  // Below its floors by a negative floor stock, the tool sees the walls above them.
  double wall_z = z + std::max(0.0, -s.floor_stock);
  // With both stocks a bull nose's side starts at its corner's top; below
  // that its round keeps the walls (the sections round the edge below).
  bool rounded = s.floor_stock > 1e-9 && s.part_stock > 1e-9;
  GrownEdge edge;
  if (rounded) edge = grown_edge(s);
  Paths2 side = slice_all(part, wall_z + edge.side_height + kSectionAbove);
  if (tip_out) tip_out->clear();
  Paths2 walls = offset_region(side, c.radius + s.part_stock);
  // A tapered flank stands wider above the tip: the walls it passes.
  double lift = 0;
  Cutter g = grown(c, s.part_stock, &lift);
  double tip = wall_z - lift;
  for (auto [h, width] : flank_widths(g))
    walls = unite(walls, offset_region(slice_all(part, tip + h + kSectionAbove), width));
  // The walls' top edges at the part's floors, where a flank passing over
  // them comes nearest.
  if (!flank_widths(g).empty())
    for (double f : near.floors)
      if (f > tip + kSectionAbove && f <= tip + g.height + 1e-9)
        walls = unite(walls, offset_region(slice_all(part, f - kSectionAbove), cutter_width(g, f - tip)));
  if (s.floor_stock > 1e-9) {
    StockRound rd = stock_round(s);
    if (s.part_stock <= 1e-9) {
      walls = unite(walls, offset_region(slice_all(part, z - s.floor_stock + kSectionAbove), c.radius + rd.out));
    } else {
      // The stock kept along a sloping wall's normal, not across: the tool's
      // bottom edge, its corner round, grown round by the stocks (the floor
      // stock down, the part stock out) meets the wall between the sections
      // taken round it, each kept the round's width at the next one up
      // (grown_edge): material it holds may stand up to that height (an
      // edge where a freeform top meets a wall, between two sections, came
      // 0.026 nearer than the stock kept at the lower one's width).
      // A section the same as the side's (straight walls through the
      // round's height, most levels) is kept the side's width already.
      // The lowest section kept (under the level by the floor stock's
      // round) is handed back.
      double lowest_at = z - kSectionAbove;
      Paths2 lowest;
      auto keep = [&](double at, double width) {
        Paths2 section = slice_all(part, at);
        if (section == side) return;
        walls = unite(walls, offset_region(section, width));
        if (tip_out && at < lowest_at) lowest_at = at, lowest = std::move(section);
      };
      for (const EdgePoint& e : edge.points) keep(z + e.height + kSectionAbove, e.width);
      // A floor's edge between two of those sections (an electrode's EDM
      // face a little above the level) is kept the round's width at its
      // own height: the section under it alone would keep it the lower
      // section's, narrower where the round turns fast.
      for (double f : near.floors)
        if (f > z - s.floor_stock + kSectionAbove && f < z + edge.side_height - kSectionAbove)
          keep(f - kSectionAbove, edge_width_at(s, f - z));
      // The round's end, straight out: the walls just below the level. A
      // level at a face's own height (the top of an electrode, cleared at
      // its floor stock) sees nothing above it, and its walls' top edges
      // kept the last section's width alone.
      Paths2 tip_section = slice_all(part, z - kSectionAbove);
      if (tip_section != side) walls = unite(walls, offset_region(tip_section, edge.width_at_tip));
      if (tip_out) *tip_out = !lowest.empty() ? std::move(lowest) : tip_section != side ? std::move(tip_section) : Paths2{};
    }
  }
  if (!near.check.empty()) {
    Paths2 check;
    for (size_t i = 0; i < near.check.size(); ++i) {
      // A check body above the height is avoided by its lowest section.
      const Box3& box = near.check_boxes[i];
      if (box.empty) continue;
      check = unite(check, slice(near.check[i], std::max(z, box.lo[2]) + kSectionAbove));
    }
    walls = unite(walls, offset_region(check, c.radius + s.check_stock));
  }
  if (side_out) *side_out = std::move(side);
  return walls;
}

// How far past the band's need it reaches: its edge never falls on the
// edge of the region it is added to.
constexpr double kBandMargin = 0.01;
// Strips along walls narrower than this are left out: such a wall has no
// more than this over its stock (the blank's side about at the stock, or
// the part's own side), and the tool would only brush it.
constexpr double kThinnestStrip = 0.02;
// How wide a strip along a wall near the blank's side is: its pass along
// the wall takes everything out to the side (the wall lies nearer it than
// the tool's radius), so one pass is all it needs.
constexpr double kStripWidth = 0.1;

// Where the tool's centre works at a level: in the blank grown by its
// reach, so that the outer pass takes the blank's edge with an overlap,
// and in a strip along every wall of the blank nearer its side than that
// overlap (within the blank grown by the whole tool): such a wall is
// passed along at its stock like any other, not left under the blank's
// side for the finishing tool.
Paths2 free_region(const Setting& s, const Paths2& blank, const Paths2& forbidden, double reach) {
  Paths2 free = subtract(offset_region(blank, reach), forbidden);
  const double overlap = s.cutter.radius - reach, band = overlap + kBandMargin;
  if (overlap <= 1e-9 || forbidden.empty()) return free;
  // The strips lie round the blank's side, within the band of a wall: only
  // the walls there are grown (most walls stand well inside the blank).
  Paths2 side = subtract(offset_region(blank, s.cutter.radius), offset_region(blank, reach - band));
  Paths2 walls_there = intersect(forbidden, offset_region(side, band));
  if (walls_there.empty()) return free;
  Paths2 strips = subtract(intersect(side, offset_region(walls_there, kStripWidth)), forbidden);
  // Opened: shrunk and grown again by half the thinnest, which drops what
  // is thinner.
  strips = offset_region(offset_region(strips, -kThinnestStrip / 2), kThinnestStrip / 2);
  // A strip along a wall the region reaches already adds nothing but its
  // width in the air: only the strips that reach beyond the region are
  // added, whole, so that they join it.
  Paths2 near_free = offset_region(free, kStripWidth), wanted;
  const RegionTest in_near_free(near_free);
  for (Paths2& piece : pieces_of(strips))
    if (!in_near_free.holds(piece)) wanted.insert(wanted.end(), piece.begin(), piece.end());
  if (wanted.empty()) return free;
  return subtract(unite(free, wanted), forbidden);
}

// Whether the level is the one a flat is cleared at (its floor stock over it).
bool flat_at_level(const std::vector<double>& flats, const Setting& s, double z) {
  for (double f : flats)
    if (std::abs(f + s.floor_stock - z) < 1e-6) return true;
  return false;
}

// Whether a flat lies between a level and the one above, or its floor
// stock under the level.
bool flat_between(const std::vector<double>& flats, const Setting& s, double z, double above) {
  for (double f : flats)
    if (f > z - std::max(s.floor_stock, 0.0) - 2 * kSectionAbove && f < above) return true;
  return false;
}

// How high a band of a wall a neighbour's rising top may leave between
// two levels where the tool still fits: levels this far apart are taken
// through the band where the level below no longer reaches the wall.
constexpr double kBlockedBandStep = 0.1;
// How far past its stock a wall's material is looked at for what a level
// no longer reaches: its pieces thinner than a quarter of it are the
// chords' and offsets' slack, not a wall left.
constexpr double kWallRing = 0.1;
// A wall left shorter than this along its foot is the tool's corner
// reaching round an end of the gap, a little farther at each lower height.
constexpr double kShortestWallLeft = 1.0;

// A level and the one above it: their heights, the part's sections the
// tool's side passes along at each, what the tool's centre was kept from
// at the one above (the overhangs with it) and where it worked there,
// where it works at this one, the lowest sections of the part the tool's
// bottom keeps clear of at each (empty: the side's own), and whether a
// flat lies between the two (whose own level clears it).
struct LevelPair {
  double above, z;
  Paths2 upper, lower, kept_above, free_above, free, under_above, under;
  bool flat_between = false;
};

// The material along the walls standing at the level above that its
// passes took to the stock and this level's no longer reach: a neighbour
// rising between a wall and the tool (a sloping or rounded top beside the
// gap it leaves, narrower than the tool) closes the way along the wall.
// Only walls within the tool's width of where the part's section grew
// between the two levels can be such, and only round them is anything
// worked out: between straight walls the sections are the same and
// nothing is (the regions of a hundred electrodes cost a third more
// asked whole). Grew at the side's height or at the lowest section the
// tool's bottom keeps clear of: a neighbour's top under the level by less
// than the floor stock's round (a dome's apex, a ridge) keeps the tool
// out, though the sections its side passes along are the same at both
// levels; a flat there is the floor its own level clears (a pocket's
// floor under a level its floor stock below, whose whole area the section
// under it adds). A wall no level reached (a concave corner, under an
// overhang) is none of it, and neither is a wall sloping out below, which
// this level passes along at its own section.
Paths2 wall_left_below(const Setting& s, const Paths2& blank, const LevelPair& l) {
  if (l.free_above.empty() || l.upper.empty()) return {};
  // An empty lowest section is the side's own.
  const Paths2& under_above = l.under_above.empty() ? l.upper : l.under_above;
  const Paths2& under = l.under.empty() ? l.lower : l.under;
  const bool side_same = l.upper == l.lower, under_same = l.flat_between || under_above == under;
  if (side_same && under_same) return {};
  const double stock = std::max(s.part_stock, 0.0), r = s.cutter.radius;
  Paths2 grew = side_same ? Paths2{} : subtract(l.lower, l.upper);
  if (!under_same) grew = unite(grew, subtract(under, under_above));
  if (region_area(grew) < 1e-6) return {};
  // The walls of the level above that still stand at this level's section
  // (not those of a body standing on one that starts here).
  Paths2 walls = subtract(l.upper, offset_region(l.lower, -kWallRing));
  if (walls.empty()) return {};
  // Where the sections grew says only where to look: grown up to a fifth
  // of the wall ring's width more (its margins are larger), not from its
  // own freeform outline (that was most of such an electrode's roughing).
  walls = intersect(walls, grown_within(grew, 2 * (r + stock) + kWallRing + kBandMargin, kWallRing / 4));
  if (walls.empty()) return {};
  Paths2 lower = intersect(l.lower, offset_region(walls, 2 * stock + kWallRing + kBandMargin));
  Paths2 ring = intersect(subtract(offset_region(walls, stock + kWallRing), offset_region(lower, stock)), blank);
  if (ring.empty() || empty_when_shrunk(ring, kWallRing / 4)) return {};
  // The centres that reach the ring, at this level and the one above.
  Paths2 around = grown_within(ring, r + kBandMargin, kWallRing / 4);
  ring = subtract(ring, offset_region(intersect(l.free, around), r));
  if (ring.empty()) return {};
  ring = intersect(ring, offset_region(intersect(l.free_above, around), r));
  if (region_area(ring) < kWallRing * kShortestWallLeft || empty_when_shrunk(ring, kWallRing / 4)) return {};
  return ring;
}

// A level through such a band: where the tool's centre works there and
// what it reaches of the wall left below.
struct BandLevel {
  double h;
  Paths2 free, gain;
};

// The levels between the level above and this one, kBlockedBandStep
// apart, where the tool still reaches some of the wall this level no
// longer reaches (`left`), from the top down to the first that reaches
// none of it but the tool's corner round an end of the gap (lower down
// the neighbour stands wider still). The part overhanging this level
// keeps the tool out at these heights too (`over`), as the level above's
// region does.
std::vector<BandLevel> band_levels(const Setting& s, const Obstacles& near, const LevelPair& l, const Paths2& left,
                                   const Paths2& over, double reach) {
  std::vector<BandLevel> out;
  // Only the bodies within the tool's reach of the wall left change what
  // these levels reach of it: the others are not sectioned again.
  const Obstacles beside = obstacles_near(near, s, offset_region(left, s.cutter.radius));
  for (double h = l.above - kBlockedBandStep; h > l.z + kBlockedBandStep / 2; h -= kBlockedBandStep) {
    Paths2 blank = slice_all(s.blank, h + kSectionAbove);
    if (blank.empty()) continue;
    Paths2 forbidden = unite(unite(forbidden_region(s, beside, h), l.kept_above), over);
    BandLevel level{h, free_region(s, blank, forbidden, reach), {}};
    level.gain = intersect(offset_region(level.free, s.cutter.radius), left);
    if (region_area(level.gain) < kWallRing * kShortestWallLeft || empty_when_shrunk(level.gain, kWallRing / 4))
      break;
    out.push_back(std::move(level));
  }
  return out;
}

// Each piece of the wall is cut at the lowest of the band's levels that
// reaches it (the tool's flank takes the band above it with it), each
// level clearing only the centres round what it alone reaches.
void clear_blocked_band(Builder& b, const Setting& s, const Obstacles& near, const LevelPair& l, const Paths2& left,
                        const Paths2& over, double reach) {
  std::vector<BandLevel> band = band_levels(s, near, l, left, over, reach);
  double engage = std::min(l.above + 1, s.clearance);
  for (size_t k = 0; k < band.size(); ++k) {
    Paths2 last_here = k + 1 < band.size() ? subtract(band[k].gain, band[k + 1].gain) : band[k].gain;
    if (last_here.empty() || empty_when_shrunk(last_here, kWallRing / 4)) continue;
    Paths2 region = intersect(band[k].free, offset_region(last_here, s.cutter.radius + kBandMargin));
    if (region_area(region) <= 1e-6) continue;
    clear_region(b, s, region, band[k].h, engage);
    engage = std::min(band[k].h + 1, s.clearance);
  }
}

// Clears every level into b.
void clear_levels(Builder& b, const Setting& s) {
  const Cutter& c = s.cutter;
  // The tool reaches over the blank's edge by all but an overlap.
  double reach = c.radius - std::min(s.stepover, c.radius) / 2;
  double above = s.levels_top;
  // What the levels above kept the tool from: the part overhanging a level
  // keeps the tool's shank out below it too.
  Paths2 kept_above;
  // Where the tool's centre worked at the level above, and the part's
  // section its side passed along there.
  Paths2 free_above, upper, under_above;
  // The tool works within the blank's box grown by its radius (along the
  // walls, free_region): the bodies near it are all it can meet.
  Obstacles near = obstacles_near(obstacles_of(s), s, offset_region(blank_rect(s), c.radius));
  Overhangs overhangs = overhangs_of(near);
  LevelPasses last;
  const std::vector<double> level_tops = freeform_tops(s);
  for (double z : heights_with_flats(s)) {
    Paths2 blank = slice_all(s.blank, z + kSectionAbove);
    // A flat whose blank stands just its floor stock over it (the blank's
    // top at the level) is passed over at the level all the same: a path
    // moved down afterwards (the spark-gap method moves it by the gap)
    // takes the blank down to the stock it means there; unmoved, the pass
    // only brushes the blank's top. So is a freeform top (a nearly level
    // face that is not planar, a body's domed apex: an electrode's tip):
    // else the moved path's first level under it leaves it the gap, the
    // stock and its whole rise.
    if (blank.empty() && (flat_at_level(near.floors, s, z) || flat_at_level(level_tops, s, z)))
      blank = slice_all(s.blank, z - kSectionAbove);
    Paths2 side, under;
    Paths2 forbidden = forbidden_region(s, near, z, &side, &under);
    if (!kept_above.empty() && !region_inside(kept_above, forbidden)) forbidden = unite(forbidden, kept_above);
    Paths2 over = overhangs_down_to(overhangs, s, z, forbidden);
    if (!over.empty()) forbidden = unite(forbidden, over);
    LevelPair pair{above, z, std::move(upper), std::move(side), std::move(kept_above), std::move(free_above), {},
                   std::move(under_above), std::move(under), flat_between(near.floors, s, z, above)};
    kept_above = forbidden;
    if (!blank.empty()) {
      pair.free = free_region(s, blank, forbidden, reach);
      Paths2 left = wall_left_below(s, blank, pair);
      if (!left.empty()) clear_blocked_band(b, s, near, pair, left, over, reach);
      if (region_area(pair.free) > 1e-6) clear_region(b, s, pair.free, z, std::min(above + 1, s.clearance), &last);
    }
    free_above = std::move(pair.free);
    upper = std::move(pair.lower);
    under_above = std::move(pair.under);
    above = z;
  }
}

std::shared_ptr<ToolPath> cavity_path(const Setting& s) {
  if (s.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  Builder b(s);
  // The levels' regions, the overhangs' facets and the last level's passes
  // are given back before the motions are gathered into one block, which
  // holds them twice for a moment.
  clear_levels(b, s);
  return b.finish();
}

}  // namespace kx::cam::gen
