// Cavity roughing: at each cut height the material between the blank and
// the part, the tool's centre kept its radius plus the part stock from the
// part's walls and its floor stock above the part's floors.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// Sections round the stock at the tool's bottom edge: between two of them
// a sloping wall comes nearer than the stock by at most
// stock (1 - cos(90 / n / 2 degrees)), 0.005 of a 0.25 stock.
constexpr int kStockCornerSections = 4;

// Heights of the part's upward horizontal planar faces.
std::vector<double> floor_heights(const Setting& s) {
  std::vector<double> out;
  for (const TopoDS_Shape& sh : s.part)
    for (TopExp_Explorer e(sh, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face& f = TopoDS::Face(e.Current());
      BRepAdaptor_Surface surf(f, Standard_False);
      if (surf.GetType() != GeomAbs_Plane) continue;
      gp_Dir n = surf.Plane().Axis().Direction();
      if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
      if (n.Z() > 1 - 1e-9) out.push_back(surf.Plane().Location().Z());
    }
  return out;
}

}  // namespace

Paths2 forbidden_region(const Setting& s, double z) {
  const Cutter& c = s.cutter;
  // Below its floors by a negative floor stock, the tool sees the walls above them.
  double wall_z = z + std::max(0.0, -s.floor_stock);
  Paths2 walls = offset_region(slice_all(s.part, wall_z + kSectionAbove), c.radius + s.part_stock);
  // A tapered flank stands wider above the tip: the walls it passes.
  double lift = 0;
  Cutter g = grown(c, s.part_stock, &lift);
  double tip = wall_z - lift;
  for (auto [h, width] : flank_widths(g))
    walls = unite(walls, offset_region(slice_all(s.part, tip + h + kSectionAbove), width));
  // The walls' top edges at the part's floors, where a flank passing over
  // them comes nearest.
  if (!flank_widths(g).empty())
    for (double f : floor_heights(s))
      if (f > tip + kSectionAbove && f <= tip + g.height + 1e-9)
        walls = unite(walls, offset_region(slice_all(s.part, f - kSectionAbove), cutter_width(g, f - tip)));
  if (s.floor_stock > 1e-9) {
    walls = unite(walls, offset_region(slice_all(s.part, z - s.floor_stock + kSectionAbove), c.radius));
    // The stock kept along a sloping wall's normal, not across: the tool's
    // bottom edge grown round by the stocks (the floor stock down, the part
    // stock out) meets the wall between the two sections above.
    if (s.part_stock > 1e-9)
      for (int k = 1; k < kStockCornerSections; ++k) {
        double phi = M_PI / 2 * k / kStockCornerSections;
        double h = z - s.floor_stock * std::cos(phi);
        walls = unite(walls, offset_region(slice_all(s.part, h + kSectionAbove), c.radius + s.part_stock * std::sin(phi)));
      }
  }
  if (!s.check.empty()) {
    Paths2 check;
    for (const TopoDS_Shape& sh : s.check) {
      // A check body above the height is avoided by its lowest section.
      Bnd_Box box;
      BRepBndLib::AddOptimal(sh, box, Standard_False, Standard_False);
      if (box.IsVoid()) continue;
      double x0, y0, z0, x1, y1, z1;
      box.Get(x0, y0, z0, x1, y1, z1);
      check = unite(check, slice(sh, std::max(z, z0) + kSectionAbove));
    }
    walls = unite(walls, offset_region(check, c.radius + s.check_stock));
  }
  return walls;
}

std::vector<double> roughing_heights(const Setting& s) {
  std::vector<double> heights = cut_heights(s);
  if (heights.empty()) return heights;
  double low = heights.back(), high = s.levels_top;
  for (double f : floor_heights(s)) {
    double z = f + s.floor_stock;
    if (z >= low - 1e-9 && f < high - 1e-9) heights.push_back(z);
  }
  std::sort(heights.begin(), heights.end(), std::greater<double>());
  std::vector<double> out;
  for (double z : heights)
    if (out.empty() || out.back() - z > 1e-4) out.push_back(z);
  return out;
}

std::shared_ptr<ToolPath> cavity_path(const Setting& s) {
  if (s.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  Builder b(s);
  const Cutter& c = s.cutter;
  // The tool reaches over the blank's edge by all but an overlap.
  double reach = c.radius - std::min(s.stepover, c.radius) / 2;
  double above = s.levels_top;
  // What the levels above kept the tool from: the part overhanging a level
  // keeps the tool's shank out below it too.
  Paths2 kept_above;
  for (double z : roughing_heights(s)) {
    Paths2 blank = slice_all(s.blank, z + kSectionAbove);
    Paths2 forbidden = forbidden_region(s, z);
    if (!kept_above.empty() && !region_inside(kept_above, forbidden)) forbidden = unite(forbidden, kept_above);
    kept_above = forbidden;
    if (!blank.empty()) {
      Paths2 free = subtract(offset_region(blank, reach), forbidden);
      if (region_area(free) > 1e-6) clear_region(b, s, free, z, std::min(above + 1, s.clearance));
    }
    above = z;
  }
  return b.finish();
}

}  // namespace kx::cam::gen
