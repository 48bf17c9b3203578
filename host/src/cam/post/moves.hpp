// A stored path as the writers walk it: positions in the path's machine
// coordinate system (MCS) and in the output units, the tool's start as a
// first rapid move, full turns split in two half arcs, and the height the
// tool returns to after each drilling cycle.
#pragma once

#include "../module_guard.hpp"

#include <vector>

#include "../toolpath.hpp"

namespace kx::cam::post {

struct Move {
  MotionKind kind = MotionKind::Cut;
  double start[3] = {0, 0, 0};   // where the tool stands before the move
  double end[3] = {0, 0, 0};
  double axis[3] = {0, 0, 1};    // tool axis at end
  double feed = 0;               // output units per minute; 0 for rapids
  // An arc of less than a full turn, counter-clockwise about arc_axis.
  bool arc = false;
  double centre[3] = {0, 0, 0}, arc_axis[3] = {0, 0, 1};
  double radius = 0;
  // A drilling cycle: end is the hole's top; the tool rapids to r_z above
  // it, feeds to bottom_z and returns to return_z (the height it stood at
  // when the run of cycles began), where the next move starts.
  int cycle = kCycleNone;
  double r_z = 0, bottom_z = 0, return_z = 0, step = 0, dwell = 0;
};

// The path's moves; the first one is a rapid from the path's start to
// itself (the tool put where the path begins). Lengths are divided by
// 25.4 when `inch`. The path's tool axis must be the MCS Z when
// `three_axis` (throws UF_err_cam_post_definition otherwise). `feeds`
// (mm/min, one per motion) replaces the motions' own feeds when given.
KX_INTERNAL std::vector<Move> path_moves(const ToolPath& path, bool inch, bool three_axis,
                                         const std::vector<double>& feeds = {});

// The swept angle (radians, 0..2 pi) of an arc move from its start to its end.
KX_INTERNAL double arc_sweep(const Move& m);

}  // namespace kx::cam::post
