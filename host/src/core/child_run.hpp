// Work the kernel may fall over or never finish (reading a stranger's file,
// judging a damaged shape) done in a copy of this process: a fault or a hang
// there costs the copy, never the session.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <string>

#include "session.hpp"

namespace kx {

struct ChildOutcome {
  std::string text;         // what the work returned, as far as it came
  bool finished = false;    // the copy ended by itself with status 0
  bool late = false;        // it was still at work when the time was up, and was killed
  bool faulted = false;     // it ended by a signal (a fault in the kernel, say)
};

// Runs work() in a forked copy of the process, which sends the text work()
// returns and ends at once (no destructors: they belong to the session); a
// copy still at work after `seconds` is killed. work() must catch what it
// throws: a throw ends the copy unfinished.
KX_INTERNAL ChildOutcome run_in_child(const std::function<std::string()>& work, double seconds);

}  // namespace kx
