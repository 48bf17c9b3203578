// What the graphics window shows, as a page: the work view of the displayed
// part with hidden lines removed, or its current drawing when the part shows
// a drawing; and the pictures and sheet files made of them.
#pragma once

#include "module_guard.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "page.hpp"
#include "projection.hpp"
#include "render.hpp"
#include "kx_sheet_out.h"

namespace kx::render {

// The host's colour numbers 1..216: a 6 x 6 x 6 colour cube, n - 1 =
// 36 r + 6 g + b with each step 0.2 (1 black, 87 mid grey, 216 white).
// Other numbers give black.
KX_INTERNAL Rgb colour_of_index(int n);

// Background of the graphics window showing the model ("original").
inline constexpr Rgb kWindowBackground{0.82, 0.84, 0.88};
// Colour of highlighted objects.
inline constexpr Rgb kHighlight{1.0, 0.45, 0.0};

// Draws a projection onto a page: view coordinates (x, y) map to
// (x0 + k x, y0 + k y); `style` gives each edge's stroke, or nothing to
// leave it out.
struct ViewMapping {
  double k = 1, x0 = 0, y0 = 0;
};
using EdgeStyle = std::function<std::optional<Stroke>(const ProjectedEdge&)>;
KX_INTERNAL void draw_projection(Page& page, const Projection& projection, const ViewMapping& at,
                                 const EdgeStyle& style);

// The graphics window (UF_DISP_WINDOW_WIDTH x UF_DISP_WINDOW_HEIGHT pixels)
// as it shows the displayed part now; throws when no part is displayed.
KX_INTERNAL Page window_page(bool white_background);

// Writes the frame of the window from (x, y) (pixels, from the upper left)
// of width x height pixels as a picture of that kind.
KX_INTERNAL void write_window_picture(const std::string& machine_path, FileKind kind, bool white_background, int x,
                                      int y, int width, int height);

// A drawing of the part as a page in sheet millimetres, at its size.
KX_INTERNAL Page drawing_page(Part& part, tag_t drawing);
// What the drawing's page shows, item by item with its owner
// (include/kx_sheet_out.h, KX_SHEET_ask_items): everything, or the one
// annotation `only` (NULL_TAG for everything; the drawing for everything
// but the member views).
KX_INTERNAL std::vector<KX_SHEET_item_t> drawn_items(Part& part, tag_t drawing, tag_t only);
// Whether the drawing would print anything: a member view, or lines and
// notes of its own (a sheet of notes, such as a price sheet, has no view).
KX_INTERNAL bool drawing_shows_something(Part& part, tag_t drawing);

// The part's drawings as pages in sheet millimetres, in the order they were
// made, and which one is current (-1: none).
struct DrawingPages {
  std::vector<Page> pages;
  std::vector<std::string> names;   // UTF-8
  int current = -1;
};
KX_INTERNAL DrawingPages drawing_pages(Part& part);

}  // namespace kx::render
