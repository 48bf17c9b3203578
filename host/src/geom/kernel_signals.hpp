// The kernel's signal guard, without the kernel's headers: for readers of
// many stored shapes (the part file) that hold one guard around them all.
#pragma once

#include "module_guard.hpp"

#include "core/session.hpp"

namespace kx::geom {

// While alive, the kernel's own signal handlers turn a fault in its code into
// an exception at the nearest OCC_CATCH_SIGNALS; the process's handlers come
// back when the outermost one ends, so that nothing else sees the kernel's.
// Guards nest: a reader of many shapes (a part file, a transmit file) holds
// one around the whole read, and the guard of each shape's read then costs
// nothing (setting and restoring every handler is two system calls a signal).
class KX_INTERNAL KernelSignals {
 public:
  KernelSignals();
  ~KernelSignals();
  KernelSignals(const KernelSignals&) = delete;
  KernelSignals& operator=(const KernelSignals&) = delete;
  // Whether a guard is alive: the kernel's handlers are in place.
  static bool active();
};

}  // namespace kx::geom
