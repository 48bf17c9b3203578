// The renderer as the runner and other modules call it (no kernel types).
#pragma once

#include <string>

#include "core/session.hpp"

namespace kx::render {

// Writes the whole graphics window of the displayed part to a file of any
// kind, by its extension (.pdf, .svg, .bmp, .png, .jpg/.jpeg, .tif/.tiff,
// .gif): pictures at the window's pixel size, SVG in pixels, PDF at 96
// pixels per inch. Throws kx::Error with a message; nothing is written then.
KX_INTERNAL void write_window_file(const std::string& machine_path);

// Writes every drawing of the part to one PDF, a page each at the drawing's
// size. Throws kx::Error when the part has no drawing, a drawing has no
// view, or the file cannot be written; nothing is written then.
KX_INTERNAL void write_sheets_pdf(Part& part, const std::string& machine_path);

}  // namespace kx::render
