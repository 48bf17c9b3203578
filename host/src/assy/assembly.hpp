// Assemblies inside the host: what part loading, saving and the dump need.
#pragma once

#include "module_guard.hpp"

#include <vector>

#include "../core/session.hpp"

namespace kx {

// Loads the child parts of the part's components that are not loaded yet
// (and theirs), partially; a child that cannot be read stays unloaded.
KX_INTERNAL void load_component_parts(Part& part);
// Whether the part was loaded only as a component; opening it makes it full.
KX_INTERNAL bool part_partially_loaded(tag_t part);
KX_INTERNAL void mark_part_fully_loaded(tag_t part);
// The loaded parts below the part in its assembly (each once, parents
// first) that were changed since they were read or saved.
KX_INTERNAL std::vector<Part*> modified_component_parts(Part& top);

// Where an object occurrence puts its object: the object, the root part of
// its occurrence, and the placement that carries the object's coordinates
// into the root part's (the component frames composed; origin and axes as
// rows). False for a tag that is no live object occurrence.
struct OccurrencePlacement {
  tag_t object = NULL_TAG;
  tag_t root_part = NULL_TAG;
  double origin[3] = {0, 0, 0};
  double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
KX_INTERNAL bool object_occurrence_placement(tag_t occurrence, OccurrencePlacement& out);

}  // namespace kx
