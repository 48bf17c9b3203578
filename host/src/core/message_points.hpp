// Points where a running command would take the thread's queued messages on
// a desktop (a sleep, a part being opened, a tool path being generated).
// Lower modules mark them; the interaction layer, which is above them,
// registers what happens there (scripted keys reaching the keyboard taps).
#pragma once

#include "module_guard.hpp"

#include "session.hpp"

namespace kx {

// Called at every message point with what the point is ("sleep", "part
// open", "generation"); nullptr removes it.
using MessagePointHandler = void (*)(const char* what);
KX_INTERNAL void set_message_point_handler(MessagePointHandler handler);
// A message point: the registered handler runs, if any.
KX_INTERNAL void message_point(const char* what);

}  // namespace kx
