// The renderer as the runner and other modules call it (no kernel types).
#pragma once

#include "module_guard.hpp"

#include <string>

#include "core/session.hpp"

namespace kx::render {

// Writes the whole graphics window of the displayed part to a file of any
// kind, by its extension (.pdf, .svg, .bmp, .png, .jpg/.jpeg, .tif/.tiff,
// .gif): pictures at the window's pixel size, SVG in pixels, PDF at 96
// pixels per inch. The work view is drawn fitted, as the user sees it after
// fitting it (the view itself is left as it is); a shown drawing as it is,
// refused when it has no view. Throws kx::Error with a message; nothing is
// written then.
KX_INTERNAL void write_window_file(const std::string& machine_path);

// Writes every drawing of the part to one PDF, a page each at the drawing's
// size. Throws kx::Error when the part has no drawing, a drawing has no
// view, or the file cannot be written; nothing is written then.
KX_INTERNAL void write_sheets_pdf(Part& part, const std::string& machine_path);

// Checks an output path before anything is drawn: a known extension (PDF
// only when `sheets`) and a folder that exists. Throws kx::Error.
KX_INTERNAL void check_output_path(const std::string& machine_path, bool sheets);

}  // namespace kx::render
