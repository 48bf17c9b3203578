// Where the answers to the session's questions come from: an answers file,
// the terminal, or neither (every question answered as Cancel).
#pragma once

#include <string>

#include "../core/session.hpp"

namespace kx {

// Loads an answers file; throws kx::Error(UF_err_file_not_found) or
// kx::Error(UF_err_bad_parameter_number_1) with "LINE: reason" when malformed.
KX_INTERNAL void use_answers_file(const std::string& path);
KX_INTERNAL void use_terminal(bool on);
KX_INTERNAL void clear_answers();
// After a run: an empty text when every answer was used, else what is left
// ("answers.txt:7: answer not used: pick name=BASE").
KX_INTERNAL std::string unused_answers();
// A driver failure during the run (an answer of the wrong kind ...): the run
// stops at the next host call of the UI and this is the reason; empty if none.
KX_INTERNAL std::string driver_failure();

}  // namespace kx
