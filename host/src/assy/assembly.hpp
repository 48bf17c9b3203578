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

}  // namespace kx
