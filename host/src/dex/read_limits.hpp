// The time limit of the guarded model readers, apart from the kernel's
// headers so that tests of hostile files can shorten it.
#pragma once

#include "module_guard.hpp"
#include "core/session.hpp"

namespace kx::geom {

// The time a STEP or IGES model may take to read before it is refused
// (seconds). Returns the previous limit.
KX_INTERNAL double set_model_read_seconds(double seconds);

}  // namespace kx::geom
