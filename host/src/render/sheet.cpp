// Drawings as pages in sheet millimetres.
#include "picture.hpp"

namespace kx::render {

DrawingPages drawing_pages(Part&) { return {}; }

}  // namespace kx::render
