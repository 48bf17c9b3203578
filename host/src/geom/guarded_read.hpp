// Outside data handed to the kernel: one guard for every reader of it (body
// texts of part files, transmit files, STEP and IGES models). A file the
// kernel fails on, faults in or cannot read in time is refused whole with a
// message (a kx::Error); it never takes the session down or holds it.
#pragma once

#include <TopoDS_Shape.hxx>

#include <string>

#include "core/session.hpp"
#include "read_limits.hpp"

namespace kx::geom {

// Reads a body text written by the kernel's B-rep writer (a part file's body,
// a transmit file's bodies) under the signal guard, with stream exceptions on
// and a time limit; a text that is not one is refused before the kernel sees
// it. Throws Error(code, ...) when refused; an empty text gives a null shape.
TopoDS_Shape shape_from_text(const std::string& text, int code);

// What a STEP or IGES model file gave: the shapes, and what the file itself
// holds (solid and face entities), so that a translation dropping some of
// them can say so.
struct ModelRead {
  TopoDS_Shape shape;
  int file_solids = 0, file_faces = 0;
};

enum class ModelKind { step, iges };

// Reads and translates a STEP or IGES file (machine path) in a child process
// under a time limit, after checking that it is a whole text of its kind; the
// result comes back as body text, read by shape_from_text. Throws
// Error(UF_err_import_failed, ...) when the file is refused.
ModelRead read_model_file(const std::string& machine_path, ModelKind kind);

// A line for the listing when the translation has fewer solids or faces than
// the file holds; empty when nothing was dropped.
std::string dropped_entities_note(const ModelRead& read);

}  // namespace kx::geom
