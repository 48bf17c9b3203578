// The tabular note record as the host keeps it, for the renderer and the
// dump. A tabular note is an object (UF_tabular_note_type) whose payload is
// a TableNotePayload; its rows and columns are child objects of it without
// payload, listed here in order with their sizes. Cells are kept row by row.
//
// Geometry, all in sheet millimetres on `drawing`: the note's top left
// corner is `origin`; row r spans from origin.y minus the heights of the
// rows above it, downwards by its own height; column c spans from origin.x
// plus the widths of the columns left of it, rightwards by its own width
// (table_cell_box gives the result). Each cell draws the sides of its frame
// that its preferences switch on, and its text lines inside the margins at
// its justification with its lettering.
#pragma once

#include "module_guard.hpp"

#include <array>
#include <string>
#include <vector>

#include "drafting.hpp"
#include "uf_tabnot.h"

namespace kx {

struct KX_INTERNAL TableSection {
  tag_t tag = NULL_TAG;   // the row or column object
  double size = 0;        // row height or column width
};

struct KX_INTERNAL TableCell {
  std::string text;                // code page 936; lines separated by '\n'
  UF_TABNOT_cell_prefs_t prefs{};
};

struct KX_INTERNAL TableNotePayload : Payload {
  tag_t drawing = NULL_TAG;
  Vec3 origin{0, 0, 0};
  std::vector<TableSection> rows, columns;
  std::vector<TableCell> cells;    // rows.size() * columns.size(), row by row
  int border_width = 1;            // outer frame
  int border_color = 0;

  TableCell& cell(size_t r, size_t c) { return cells[r * columns.size() + c]; }
  const TableCell& cell(size_t r, size_t c) const { return cells[r * columns.size() + c]; }
  const char* kind() const override { return "drafting.tabular_note"; }
  tag_t sheet() const override { return drawing; }
  void save(ByteWriter& out) const override;
  void remap_tags(const TagRemap& map) override;
  std::shared_ptr<Payload> clone() const override { return std::make_shared<TableNotePayload>(*this); }
};

// The cell's box on the sheet: {x min, y min, x max, y max}.
KX_INTERNAL std::array<double, 4> table_cell_box(const TableNotePayload& t, size_t row, size_t column);
// The part's tabular notes on a drawing, in creation order.
KX_INTERNAL std::vector<tag_t> tables_on(Part& part, tag_t drawing);
// The host's default cell preferences (a new part's).
KX_INTERNAL UF_TABNOT_cell_prefs_t default_cell_prefs();

}  // namespace kx
