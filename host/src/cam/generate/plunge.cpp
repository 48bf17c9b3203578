// Plunge milling: straight plunges along the tool axis on a grid at the
// stepover, each down to the deepest cut height its point stays clear of
// the part at, from every height above it on.
#include <algorithm>
#include <cmath>

#include "generate.hpp"

namespace kx::cam::gen {

std::shared_ptr<ToolPath> plunge_path(const Setting& s) {
  if (s.part.empty()) fail(UF_err_cam_no_geometry, "the operation has no part geometry");
  std::vector<double> heights = heights_with_flats(s);
  double reach = s.cutter.radius - std::min(s.stepover, s.cutter.radius) / 2;
  std::vector<Paths2> free;
  Obstacles near = obstacles_near(obstacles_of(s), s, offset_region(blank_rect(s), reach));
  Overhangs overhangs = overhangs_of(near);
  for (double z : heights) {
    Paths2 forbidden = forbidden_region(s, near, z);
    Paths2 over = overhangs_down_to(overhangs, s, z, forbidden);
    if (!over.empty()) forbidden = unite(forbidden, over);
    free.push_back(subtract(offset_region(slice_all(s.blank, z + kSectionAbove), reach), forbidden));
  }
  Builder b(s);
  if (free.empty() || free.front().empty()) return b.finish();
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Path2& p : free.front())
    for (const auto& v : p) {
      x0 = std::min(x0, to_mm(v.X));
      x1 = std::max(x1, to_mm(v.X));
      y0 = std::min(y0, to_mm(v.Y));
      y1 = std::max(y1, to_mm(v.Y));
    }
  double top = s.levels_top + 1;
  std::vector<RegionTest> free_at;
  free_at.reserve(free.size());
  for (const Paths2& f : free) free_at.emplace_back(f);
  int rows = static_cast<int>(std::floor((y1 - y0) / s.stepover)) + 1;
  int cols = static_cast<int>(std::floor((x1 - x0) / s.stepover)) + 1;
  for (int r = 0; r < rows; ++r) {
    double y = y0 + r * s.stepover;
    for (int k = 0; k < cols; ++k) {
      // Rows alternate direction so that the tool steps to its neighbour.
      double x = x0 + (r % 2 ? cols - 1 - k : k) * s.stepover;
      size_t deepest = 0;
      while (deepest < free.size() && free_at[deepest].inside({x, y})) ++deepest;
      if (deepest == 0) continue;
      double z = heights[deepest - 1];
      b.enter(x, y, top, top);
      b.cut(x, y, z);
      b.leave(top - z);
    }
  }
  return b.finish();
}

}  // namespace kx::cam::gen
