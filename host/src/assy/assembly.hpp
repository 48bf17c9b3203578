// Assemblies inside the host: what part loading, saving and the dump need.
#pragma once

#include "module_guard.hpp"

#include <cstdint>
#include <string>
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

// An object occurrence as a part file keeps it: the first component of its
// path (an object of the root part, a tag of that file), the further
// components and the object by their persistent handles in their own parts.
struct StoredOccurrence {
  tag_t component = NULL_TAG;
  std::vector<uint64_t> path;
  uint64_t object = 0;
};
// The record of an object occurrence (live, or read from a file and not
// found again); false for any other tag. A component object that has no
// handle yet gets one: it keeps it when its part is saved.
KX_INTERNAL bool stored_occurrence_of(tag_t occurrence, StoredOccurrence& out);
// A tag for a record read from a file (its component tag already of this
// session): it stands for the object occurrence once the parts on its path
// are loaded and hold the objects of its handles; until then, or when a
// child part no longer holds them, it is no live occurrence and
// lost_occurrence_reason says why.
KX_INTERNAL tag_t occurrence_from_store(const StoredOccurrence& stored);
// Why a tag read as an object occurrence finds none; empty for any other tag.
KX_INTERNAL std::string lost_occurrence_reason(tag_t occurrence);

}  // namespace kx
