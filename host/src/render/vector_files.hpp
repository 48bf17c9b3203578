// Sheets as vector drawings for exchange files: polylines, circles, circular
// arcs, points and single-line texts in sheet millimetres (y up from the lower left
// corner), each on the layer of the object it draws, as DXF (ASCII, R12 or
// R2000) and as binary CGM (version 1 of the binary encoding: lines,
// circles, arcs, filled outlines, texts in a declared multi-byte character
// set, colours and widths), and the CGM reader of the same subset.
#pragma once

#include "module_guard.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "page.hpp"

namespace kx::render {

struct VecColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const VecColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct VecLine {
  std::vector<Pt2> points;   // a polyline of at least two points
  VecColour colour;
  double width = 0.25;       // millimetres
  bool filled = false;       // a closed outline filled with its colour
  int layer = 0;             // of the object drawn; 0 none
};

struct VecArc {
  Pt2 centre;
  double radius = 0;
  double start = 0, end = 360;   // degrees, counter-clockwise from start to end; 0 to 360 a circle
  VecColour colour;
  double width = 0.25;
  int layer = 0;
  bool whole() const { return end - start >= 360 - 1e-9; }
};

// A point object of the sheet (a model point in a view, a sheet point): the
// print shows it as a dot of the pen's width.
struct VecPoint {
  Pt2 at;
  VecColour colour;
  double width = 0.25;       // millimetres: the dot's diameter as printed
  int layer = 0;
};

// Where a text's origin sits on it: horizontally 0 left, 1 centre, 2 right;
// vertically 0 base line, 1 half height, 2 top of the capitals.
struct VecText {
  std::string cp936;
  Pt2 origin;
  double height = 3.5;       // capital height, millimetres
  double angle = 0;          // degrees, counter-clockwise
  double width_factor = 1.0; // characters narrowed (< 1) or widened
  std::string font;          // family name
  VecColour colour;
  int horizontal = 0, vertical = 0;
  int layer = 0;
};

struct VectorSheet {
  std::string name;          // code page 936
  double width = 0, height = 0;
  std::vector<VecLine> lines;
  std::vector<VecArc> arcs;
  std::vector<VecPoint> points;
  std::vector<VecText> texts;
};

// How a text writes a sign code page 936 lacks (the diameter sign): as the
// DXF control code %%c, or as the code page's own diameter sign.
enum class SignSpelling { code_page, dxf };

// The drawing of a page: its circles and arcs as such, other lines as
// polylines (dashes drawn solid), filled shapes as filled outlines, one-point
// lines as points, texts in code page 936. The page's background is not drawn.
KX_INTERNAL VectorSheet vector_sheet_of(const Page& page, const std::string& cp936_name,
                                        SignSpelling spelling = SignSpelling::code_page);

enum class DxfRelease { r12, r2000 };

// The sheet as an ASCII DXF file: a LINE per two-point line, a polyline
// (LWPOLYLINE in R2000, POLYLINE in R12) per longer one, CIRCLE, ARC, POINT, TEXT
// with a text style per font, each on the layer named by its layer number
// ("0" for none) in the colour index nearest its colour (R2000 adds the
// true colour), under $DWGCODEPAGE ANSI_936 with the texts in code page 936,
// extents the sheet's. Filled outlines are written as their edges.
KX_INTERNAL std::string dxf_text(const VectorSheet& sheet, DxfRelease release);

// The sheet as a binary CGM: coordinates in micrometres (32-bit integers),
// colours direct (8 bits each), absolute widths and metric scaling; whole
// circles as CIRCLE, arcs as CIRCULAR ARC CENTRE, points as POLYMARKER of
// dot markers their width across (absolute marker size). CGM has no layers.
KX_INTERNAL std::string cgm_bytes(const VectorSheet& sheet);

// The colour index of the DXF palette nearest a colour; black and white
// both give 7, which viewers show against their background.
KX_INTERNAL int dxf_colour_index(const VecColour& colour);

// Reads a CGM of the subset cgm_bytes writes (other elements are skipped by
// their length). Throws kx::Error(UF_err_bad_parameter_number_1) on a
// truncated or malformed file, or one that is not a binary CGM.
KX_INTERNAL VectorSheet read_cgm(const std::string& bytes);

}  // namespace kx::render
