// What a STEP or IGES text holds by its own account, read before the
// kernel's reader sees it: a file that contradicts itself is refused, and
// the counts it gives are what a translation is measured against.
#pragma once

#include "module_guard.hpp"
#include "core/session.hpp"

#include <string>

namespace kx::geom {

// Face and solid entities the file defines.
struct ModelTextCounts {
  int solids = 0, faces = 0;
  int entities = 0;   // STEP: entity instances; IGES: directory entries
};

// A STEP exchange text: each instance defined once, every reference to an
// instance it defines, numbers finite and points within the model's size.
// Throws UF_err_import_failed with the reason otherwise.
KX_INTERNAL ModelTextCounts check_step_model_text(const std::string& bytes);

// An IGES text: 80-column records of the five sections in order, numbered
// from 1 in each, their counts the terminate record's, directory entries in
// pairs. Throws UF_err_import_failed with the reason otherwise.
KX_INTERNAL ModelTextCounts check_iges_model_text(const std::string& bytes);

}  // namespace kx::geom
