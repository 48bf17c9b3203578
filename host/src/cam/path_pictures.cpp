// Generated paths in pictures: every stored path of the part as lines over
// the model, cutting moves, rapids and the moves into and out of the
// material each in their own colour.
#include <cmath>

#include "cam.hpp"
#include "ui/display.hpp"
#include "uf_obj.h"

using namespace kx;
using namespace kx::cam;

namespace {

constexpr int kCutColour = UF_OBJ_GREEN;
constexpr int kRapidColour = UF_OBJ_RED;
constexpr int kEngageColour = 211;   // approach, engage, retract, departure
// Arcs are drawn as chords of at most this angle.
constexpr double kArcStep = M_PI / 36;

ui::OverlayLine segment(const double from[3], const double to[3], MotionKind kind) {
  ui::OverlayLine l;
  for (int i = 0; i < 3; ++i) {
    l.from[i] = from[i];
    l.to[i] = to[i];
  }
  switch (kind) {
    case MotionKind::Rapid:
      l.color = kRapidColour;
      l.dashed = true;
      break;
    case MotionKind::Cut:
    case MotionKind::Stepover:
    case MotionKind::Cycle: l.color = kCutColour; break;
    default: l.color = kEngageColour;
  }
  return l;
}

// The path as it lies: straight moves, arcs in chords, a cycle as the line
// from its clearance point down to the hole's bottom.
void path_segments(const ToolPath& path, std::vector<ui::OverlayLine>& out) {
  double at[3] = {path.start[0], path.start[1], path.start[2]};
  for (const Motion& m : path.motions) {
    if (m.kind == MotionKind::Cycle) {
      double top[3], bottom[3];
      for (int i = 0; i < 3; ++i) {
        top[i] = m.end[i] + m.cycle_clearance * m.axis[i];
        bottom[i] = m.end[i] - m.cycle_depth * m.axis[i];
      }
      out.push_back(segment(at, top, MotionKind::Rapid));
      out.push_back(segment(top, bottom, MotionKind::Cycle));
      for (int i = 0; i < 3; ++i) at[i] = top[i];
      continue;
    }
    if (m.arc)
      for (const auto& p : arc_chord_points(at, m, kArcStep)) {
        out.push_back(segment(at, p.data(), m.kind));
        for (int i = 0; i < 3; ++i) at[i] = p[i];
      }
    out.push_back(segment(at, m.end, m.kind));
    for (int i = 0; i < 3; ++i) at[i] = m.end[i];
  }
}

std::vector<ui::OverlayLine> part_paths(Part& part) {
  std::vector<ui::OverlayLine> out;
  for (const auto& [tag, o] : part.state.objects) {
    const CamPayload* p = o->as<CamPayload>();
    if (p && p->role == kOperation && p->path) path_segments(*p->path, out);
  }
  return out;
}

const bool registered = [] {
  ui::register_overlay_source(part_paths);
  return true;
}();

}  // namespace
