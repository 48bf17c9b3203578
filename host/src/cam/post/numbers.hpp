// Number texts of the writers.
#pragma once

#include "../module_guard.hpp"

#include <string>

#include "../../core/session.hpp"

namespace kx::cam::post {

// Appends v with `decimals` decimals, rounded; "-0" never appears. With
// `trim` trailing zeros go, and the point too unless `keep_point`.
KX_INTERNAL void append_number(std::string& out, double v, int decimals, bool trim, bool keep_point);

}  // namespace kx::cam::post
