// The host's modules as a run meets them: sub-libraries loaded the first
// time they are needed, and the resets a module adds to the session's.
#pragma once

#include <string>

#include "module_guard.hpp"
#include "session.hpp"

namespace kx {

// Loads the host sub-library `name` (libNAME.so in the folder of the host
// library) unless it is loaded; its registrations run as it loads. It stays
// loaded. Throws kx::Error(UF_err_not_supported) with the loader's reason
// when it cannot be loaded.
KX_INTERNAL void load_host_library(const std::string& name);

// A module's own session-wide state, set back by Session::reset (after the
// session's own), in the order registered. Register from a static
// initialiser of the module.
KX_INTERNAL void register_session_reset(void (*reset)());
KX_INTERNAL void run_session_resets();

}  // namespace kx
