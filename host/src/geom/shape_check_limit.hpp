// The time limit of the check of shapes read from outside data, apart from
// the kernel's headers so that tests of hostile files can shorten it.
#pragma once

#include "module_guard.hpp"
#include "core/session.hpp"

namespace kx::geom {

// The time check_outside_shapes may take (seconds; sound bodies take
// milliseconds). Returns the previous limit.
KX_INTERNAL double set_shape_check_seconds(double seconds);

}  // namespace kx::geom
