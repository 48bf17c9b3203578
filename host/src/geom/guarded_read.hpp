// Outside data handed to the kernel: one guard for every reader of it (body
// texts of part files and transmit files; the STEP and IGES readers of the
// exchange library hand their translations through it too). A file the
// kernel fails on, faults in or cannot read in time is refused whole with a
// message (a kx::Error); it never takes the session down or holds it.
#pragma once

#include "module_guard.hpp"

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

#include "core/session.hpp"
#include "kernel_signals.hpp"
#include "shape_check_limit.hpp"

namespace kx::geom {

// Reads a body text written by the kernel's B-rep writer (a part file's body,
// a transmit file's bodies) under the signal guard, with stream exceptions on
// and a time limit; a text that is not one is refused before the kernel sees
// it. Throws Error(code, ...) when refused; an empty text gives a null shape.
KX_INTERNAL TopoDS_Shape shape_from_text(const std::string& text, int code);

// Judges the solids of shapes read from outside data as a translation is
// judged (shape_fault), in a copy of the process under a time limit: the
// kernel's own check can fault or never end on edges whose curves are not
// what their records say. Throws Error(code, "WHAT holds ...") for a shape
// that fails, or that could not be judged (then it is taken as damaged).
KX_INTERNAL void check_outside_shapes(const std::vector<TopoDS_Shape>& shapes, int code, const std::string& what);

}  // namespace kx::geom
