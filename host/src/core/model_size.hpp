// The model's size (UF_TRNS_MODEL_SIZE): what every position in a part keeps
// within, checked where values come in (transforms, point dialogs, part files).
#pragma once

#include "module_guard.hpp"

#include <cmath>

#include "uf_trns.h"

namespace kx {

// True when the value is finite and no farther from zero than the model's size.
inline bool within_model_size(double v) { return std::isfinite(v) && std::fabs(v) <= UF_TRNS_MODEL_SIZE; }

// True when all n values are within the model's size.
inline bool within_model_size(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!within_model_size(v[i])) return false;
  return true;
}

// True when a scale (of a drawing, a view) is finite and between the inverse
// of the model's size and the model's size: at either end a millimetre of the
// model would be drawn beyond what the sheet's arithmetic holds.
inline bool scale_within_model_size(double s) {
  return std::isfinite(s) && s >= 1.0 / UF_TRNS_MODEL_SIZE && s <= UF_TRNS_MODEL_SIZE;
}

}  // namespace kx
