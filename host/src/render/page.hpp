// A page to draw: lines, filled shapes and texts in page units (sheet
// millimetres for sheets, pixels for pictures of the window), y up from the
// lower left corner; and the files it becomes.
//
// PDF and SVG are written by cairo's vector surfaces; BMP, PNG, JPG, TIF and
// GIF by cairo's image surface and the image library. Every file is made in
// memory first and written atomically: on any failure nothing (or the old
// file) stays at the path.
#pragma once

#include "module_guard.hpp"

#include <optional>
#include <string>
#include <vector>

#include "projection.hpp"

namespace kx::render {

struct Rgb {
  double r = 0, g = 0, b = 0;   // 0..1
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Stroke {
  Rgb colour;
  double alpha = 1.0;
  double width = 0.25;           // page units
  std::vector<double> dashes;    // page units; empty: solid
  int layer = 0;                 // the layer of the object drawn; 0 for what no object owns (view borders)
};

struct PageLine {
  std::vector<Pt2> points;
  Stroke stroke;
  bool closed = false;
  bool filled = false;           // filled with the stroke's colour, not stroked
  // The circle or arc the points follow: pictures draw the points, sheet
  // files the curve.
  std::optional<CircleArc> arc{};
  // The member view that drew it (1-based on its page; 0 for what no view
  // drew): a PDF carries each view's strokes as one marked-content group.
  int view = 0;
};

// Where a text's origin sits on it.
enum class Anchor { bottom_left, middle_left, top_left, bottom_centre, middle_centre, top_centre, bottom_right,
                    middle_right, top_right };

struct PageText {
  std::string utf8;
  Pt2 origin;
  double height = 3.5;           // capital height, page units
  double angle = 0;              // degrees, counter-clockwise
  double width_factor = 1.0;     // characters narrowed (< 1) or widened against the font's own
  std::string family = "Liberation Sans";
  Rgb colour;
  Anchor anchor = Anchor::bottom_left;
  int layer = 0;                 // the layer of the object drawn
};

struct Page {
  double width = 0, height = 0;  // page units
  Rgb background{1, 1, 1};
  std::vector<PageLine> lines;
  std::vector<PageText> texts;
  int views = 0;                 // member views drawn (PageLine::view 1..views), empty ones too
};

enum class FileKind { pdf, svg, bmp, png, jpg, tif, gif, unknown };

// The kind by the file name's extension (without regard to case).
KX_INTERNAL FileKind kind_of_file(const std::string& path);
KX_INTERNAL bool is_picture(FileKind kind);

// Throws unless the file's folder exists and can be written (a picture is
// never the reason a folder appears).
KX_INTERNAL void check_target(const std::string& machine_path);

// Writes pages as one PDF, one page each; page units are millimetres.
KX_INTERNAL void write_pdf(const std::string& machine_path, const std::vector<Page>& pages);
// Writes a page as SVG; page units become the SVG's user units, with the
// size in millimetres when `mm` is true and in pixels otherwise.
KX_INTERNAL void write_svg(const std::string& machine_path, const Page& page, bool mm);
// Writes a page as a picture of width x height pixels (the page scaled to
// fit, centred).
KX_INTERNAL void write_picture(const std::string& machine_path, FileKind kind, const Page& page, int width,
                               int height);
// Writes any kind by extension: vectors at page size (millimetres), pictures
// at the page's size taken as pixels.
KX_INTERNAL void write_page_file(const std::string& machine_path, const Page& page, bool page_in_mm);

// The advance width of a text as draw_text sets it, in page units.
KX_INTERNAL double text_width(const PageText& text);

// The box of a text's ink as draw_text sets it, in page units: along the
// text from its start (bottom-left anchored, unturned) and up from its base
// line: u0, v0, u1, v1; all 0 for a text of blanks.
KX_INTERNAL void text_ink(const PageText& text, double ink[4]);

// The characters of a text that no installed font can draw in the family
// (after the fallback to other fonts that have them), as UTF-8.
KX_INTERNAL std::string missing_glyphs(const std::string& utf8, const std::string& family);

}  // namespace kx::render
