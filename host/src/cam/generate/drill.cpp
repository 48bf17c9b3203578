// Drilling: one cycle per hole. Holes are the part's vertical cylindrical
// holes the drill fits (top and depth from the hole's faces), the custom
// points with their depth, and the part geometry's points, drilled the
// maximum cut depth. A depth per cut below the hole's depth makes it a peck
// cycle.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// Rapid-to height of a cycle above the hole's top, mm.
constexpr double kCycleClearance = 3;

struct Hole {
  double x, y, top, depth;
};

void add_hole(std::vector<Hole>& holes, double x, double y, double top, double bottom) {
  for (Hole& h : holes)
    if (std::hypot(h.x - x, h.y - y) < 1e-3) {
      // Another face of the same hole (a split cylinder, a counterbore).
      double low = std::min(h.top - h.depth, bottom);
      h.top = std::max(h.top, top);
      h.depth = h.top - low;
      return;
    }
  holes.push_back({x, y, top, top - bottom});
}

void cylinder_holes(const TopoDS_Shape& shape, double drill_diameter, std::vector<Hole>& holes) {
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& f = TopoDS::Face(e.Current());
    BRepAdaptor_Surface surf(f, Standard_False);
    if (surf.GetType() != GeomAbs_Cylinder) continue;
    gp_Cylinder c = surf.Cylinder();
    if (std::abs(c.Axis().Direction().Z()) < 1 - 1e-9) continue;
    // A hole's face looks toward its axis.
    bool outward = c.Position().Direct();
    bool reversed = f.Orientation() == TopAbs_REVERSED;
    if (outward != reversed) continue;
    if (2 * c.Radius() < drill_diameter - 1e-6) continue;
    Bnd_Box b = optimal_box(f);
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    add_hole(holes, c.Location().X(), c.Location().Y(), z1, z0);
  }
}

std::vector<Hole> holes_of(const Setting& s) {
  std::vector<Hole> holes;
  double max_depth = param_value(s.oper, UF_PARAM_CUTLEV_MAX_DEPTH).dval;
  for (const TopoDS_Shape& shape : s.part) {
    if (shape.ShapeType() == TopAbs_VERTEX) {
      gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
      if (max_depth > 0) holes.push_back({p.X(), p.Y(), p.Z(), max_depth});
      continue;
    }
    cylinder_holes(shape, s.tool.diameter, holes);
  }
  for (const CustomPoint& c : operation_of(s.oper).points) {
    if (!(c.depth > 0)) continue;
    gp_Pnt p = gp_Pnt(c.point[0], c.point[1], c.point[2]).Transformed(s.to_local);
    holes.push_back({p.X(), p.Y(), p.Z(), c.depth});
  }
  return holes;
}

// The holes in the order a nearest-neighbour walk from the first visits them.
std::vector<Hole> in_walk_order(std::vector<Hole> holes) {
  std::vector<Hole> out;
  if (holes.empty()) return out;
  std::stable_sort(holes.begin(), holes.end(), [](const Hole& a, const Hole& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  out.push_back(holes.front());
  holes.erase(holes.begin());
  while (!holes.empty()) {
    auto next = std::min_element(holes.begin(), holes.end(), [&](const Hole& a, const Hole& b) {
      return std::hypot(a.x - out.back().x, a.y - out.back().y) < std::hypot(b.x - out.back().x, b.y - out.back().y);
    });
    out.push_back(*next);
    holes.erase(next);
  }
  return out;
}

}  // namespace

std::shared_ptr<ToolPath> drill_path(const Setting& s) {
  std::vector<Hole> holes = in_walk_order(holes_of(s));
  if (holes.empty()) fail(UF_err_cam_no_geometry, "no hole or point to drill");
  double step = param_value(s.oper, UF_PARAM_CUTLEV_DEPTH_PER_CUT).dval;
  Builder b(s);
  for (const Hole& h : holes) {
    Motion m;
    m.end[0] = h.x;
    m.end[1] = h.y;
    m.end[2] = h.top;
    m.cycle_depth = h.depth;
    m.cycle_clearance = kCycleClearance;
    bool peck = step > 1e-6 && step < h.depth - 1e-9;
    m.cycle = peck ? kCyclePeck : kCycleDrill;
    m.cycle_step = peck ? step : 0;
    m.feed = s.feeds.cut;
    b.cycle(m);
  }
  return b.finish();
}

}  // namespace kx::cam::gen
