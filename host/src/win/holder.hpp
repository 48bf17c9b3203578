// Holders: the process that holds something (a lock beside a part file, a
// folder of its own) written as one line, "PID HOST WHEN", so that another
// run can tell a live holder from a killed one.
#pragma once

#include "module_guard.hpp"

#include <string>

#include "../core/session.hpp"

namespace kx {

// This process as a holder line (no line end).
KX_INTERNAL std::string holder_line();

// "process N on HOST since WHEN" from a holder line, with its process
// number and machine.
KX_INTERNAL std::string holder_text(const std::string& line, long* pid, std::string* host);

// True when the holder is a process of this machine that no longer runs;
// another machine's holder may well be alive.
KX_INTERNAL bool holder_gone(long pid, const std::string& host);

}  // namespace kx
