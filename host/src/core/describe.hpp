// Descriptions of objects for `kxrun --dump`: each module adds what it knows
// (a body's measures, a view's matrix ...).
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>

#include "session.hpp"

namespace kx {

using Describer = std::function<std::string(const Object&)>;
KX_INTERNAL void register_describer(Describer d);
using PartDescriber = std::function<std::string(const Part&)>;
// Part-wide lines (settings a module keeps for the part), after the layers.
KX_INTERNAL void register_part_describer(PartDescriber d);
// Lines (each ending in '\n') that the modules give for the object.
KX_INTERNAL std::string describe(const Object& o);
// The whole part, as --dump prints it (UTF-8).
KX_INTERNAL std::string dump_part(const Part& part);

}  // namespace kx
