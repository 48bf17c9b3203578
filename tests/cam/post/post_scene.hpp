// The posting tests' scene: a 60 x 40 x 20 block from the origin with a
// programme of three hand-made, stored paths (roughing over the top with
// 0.3 stock, a z-level profile around the walls, peck and plain drilling
// with coolant), all in one MCS turned 90 degrees about Z at (30, 20, 20);
// beside it an empty programme and one whose operation has no path.
#pragma once

#include "uf_defs.h"

namespace post_scene {

constexpr double kTop = 20, kSizeX = 60, kSizeY = 40;
constexpr double kRoughStock = 0.3;

struct Scene {
  tag_t block = NULL_TAG;
  tag_t setup = NULL_TAG;
  tag_t program = NULL_TAG;          // "PROG_1": roughing, finishing, drilling
  tag_t rough = NULL_TAG, finish = NULL_TAG, drill = NULL_TAG;
  tag_t empty_program = NULL_TAG;    // "EMPTY"
  tag_t ungenerated_program = NULL_TAG, ungenerated = NULL_TAG;   // "NOT_GENERATED"
};

// Builds the scene in the work part (CAM started, TT loaded); false when a
// host call failed.
bool make(Scene* scene);

}  // namespace post_scene
