// The least stick-out of a tool whose holder sections are known: the lowest
// the holder's bottom may stand above the tip along a stored path so that
// no section touches the part or the check bodies. Each section is a
// drop-cutter of its own (a flat end as wide as the section, its flank
// leaning by the section's taper over its length) dropped at every tool
// position; the section's bottom must stand at least that high, less the
// sections below it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "generate.hpp"

namespace kx::cam::gen {

namespace {

// The holder's clearance needs no finer triangles than this.
constexpr double kHolderDeflection = 0.02;

}  // namespace

std::optional<double> holder_stick_out(tag_t oper, const ToolPath& path, const std::vector<HolderSection>& sections,
                                       double clearance) {
  if (sections.empty()) return std::nullopt;
  Setting s = read_setting(oper);
  std::vector<TopoDS_Shape> shapes = s.part;
  shapes.insert(shapes.end(), s.check.begin(), s.check.end());
  if (shapes.empty()) return std::nullopt;
  std::shared_ptr<const Mesh> mesh = mesh_of(shapes, kHolderDeflection);
  struct Placed {
    Cutter cutter;
    double bottom;   // above the holder's bottom
  };
  std::vector<Placed> placed;
  double bottom = 0;
  for (const HolderSection& h : sections) {
    Cutter c;
    c.radius = h.diameter / 2 + clearance;
    c.corner = 0;
    if (h.taper > 0 && h.taper < M_PI / 2) {
      c.taper = h.taper;
      c.height = h.length;
    }
    placed.push_back({c, bottom});
    bottom += h.length;
  }
  const double lift = path.tool.z_offset;
  double need = -std::numeric_limits<double>::infinity();
  for (const Motion& m : path.motions) {
    if (m.kind == MotionKind::Rapid) continue;
    gp_Pnt tip = gp_Pnt(m.end[0], m.end[1], m.end[2]).Transformed(s.to_local);
    double z = tip.Z() - lift;
    if (m.kind == MotionKind::Cycle) z -= m.cycle_depth;
    for (const Placed& p : placed) {
      double floor = z + p.bottom + std::max(need, 0.0);   // nothing lower can raise what is needed
      double h = drop_cutter(*mesh, p.cutter, tip.X(), tip.Y(), floor);
      need = std::max(need, h - z - p.bottom);
    }
  }
  if (!std::isfinite(need)) return std::nullopt;
  return std::max(need, 0.0) + clearance;
}

}  // namespace kx::cam::gen
