// Tabular notes: the record with its part-file form and dump, the default
// cell preferences of the part, and the C calls of uf_tabnot.h.
#include "tables.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "../core/describe.hpp"
#include "uf_obj.h"
#include "uf_object_types.h"

namespace kx {

// Commands set cell preference members by their place in the record.
static_assert(offsetof(UF_TABNOT_cell_prefs_t, horiz_just) == 0);
static_assert(offsetof(UF_TABNOT_cell_prefs_t, text_aspect_ratio) == 32);
static_assert(offsetof(UF_TABNOT_cell_prefs_t, fit_text) == 48);
static_assert(offsetof(UF_TABNOT_cell_prefs_t, char_space_factor) == 88);
static_assert(offsetof(UF_TABNOT_cell_prefs_t, border_font) == 132);
static_assert(offsetof(UF_TABNOT_cell_prefs_t, border_width) == 136);
// The record goes to the part file as raw bytes, in the cell defaults and in each table cell, so
// its size and layout are part of the file format.
static_assert(sizeof(UF_TABNOT_cell_prefs_t) == 144);

namespace {

// Names under which the loaders are registered. The second is also the key of the part extra that
// cell_defaults looks up.
const char* const kTableKind = "drafting.tabular_note";
const char* const kCellDefaultsKey = "drafting.tabular_cell_defaults";

// The part's default cell preferences, kept as a part extra.
struct CellDefaults : Payload {
  // A new object already holds the host's defaults, which is how cell_defaults gets its fallback
  // without filling anything in.
  UF_TABNOT_cell_prefs_t prefs = default_cell_prefs();
  const char* kind() const override { return kCellDefaultsKey; }
  void save(ByteWriter& out) const override { out.raw(&prefs, sizeof prefs); }
  std::shared_ptr<Payload> clone() const override { return std::make_shared<CellDefaults>(*this); }
};

// Reads exactly what the raw write put out, 144 bytes, and relies on the layout asserted above.
UF_TABNOT_cell_prefs_t load_cell_prefs(ByteReader& in) {
  UF_TABNOT_cell_prefs_t p{};
  in.raw(&p, sizeof p);
  return p;
}

// Filled by member order: five rows and five columns, with sizes of 8 and 30.
const UF_TABNOT_section_prefs_t kSectionDefaults = {5, 5, 8.0, 30.0, UF_OBJ_WIDTH_NORMAL, 0};

bool is_finite(double v) { return std::isfinite(v); }
bool switch01(int v) { return v == 0 || v == 1; }
// Accepts two separate code ranges, the named widths from thin to thick and the numbered ones from
// 1 to 9. Codes outside both are refused.
bool width_code(int w) { return (w >= UF_OBJ_WIDTH_THIN && w <= UF_OBJ_WIDTH_THICK) || (w >= UF_OBJ_WIDTH_1 && w <= UF_OBJ_WIDTH_9); }

// Refuses a cell preference record that cannot be drawn; param is the
// record's place in the call.
void check_cell_prefs(Part& part, const UF_TABNOT_cell_prefs_t* p, int param) {
  // Turns the argument's place into its error code by counting up from the first, so param 3 gives
  // the code two above it. This relies on the codes being consecutive.
  const int code = UF_err_bad_parameter_number_1 + param - 1;
  if (!p) fail(code);
  if (p->horiz_just < 1 || p->horiz_just > 3) fail(code, "horizontal justification 1..3");
  if (p->vert_just < 1 || p->vert_just > 3) fail(code, "vertical justification 1..3");
  // The finite test is needed beside the comparison, as a NaN is not <= 0 and would pass that
  // alone.
  if (!is_finite(p->text_height) || p->text_height <= 0) fail(code, "text height > 0");
  if (!is_finite(p->text_aspect_ratio) || p->text_aspect_ratio <= 0) fail(code, "aspect ratio > 0");
  // Zero is allowed for margins and factors, unlike the height and aspect ratio above.
  for (double v : {p->line_space_factor, p->char_space_factor, p->left_margin, p->right_margin, p->top_margin,
                   p->bottom_margin})
    if (!is_finite(v) || v < 0) fail(code, "margins and factors >= 0");
  if (!is_finite(p->text_angle)) fail(code, "text angle");
  for (int v : {p->fit_text, p->border_top, p->border_bottom, p->border_left, p->border_right})
    if (!switch01(v)) fail(code, "switches 0 or 1");
  // The font must exist in the given part's table, so one record can pass for one part and fail
  // for another.
  const int fonts = static_cast<int>(settings_of(part).fonts.size());
  if (p->text_font < 1 || p->text_font > fonts) fail(code, "text font not in the font table");
  if (p->border_font < 1 || p->border_font > 7) fail(code, "frame font 1..7");
  if (!width_code(p->text_width) || !width_code(p->border_width)) fail(code, "width code");
  if (p->text_color < 0 || p->border_color < 0 || p->fill_color < 0) fail(code, "colour");
}

// Does not create the extra when it is missing. The reference may point into the stored payload,
// so callers here copy the record out at once.
const UF_TABNOT_cell_prefs_t& cell_defaults(Part& part) {
  static const CellDefaults host_defaults;
  auto* d = dynamic_cast<const CellDefaults*>(session().extra(part, kCellDefaultsKey));
  return (d ? d : &host_defaults)->prefs;
}

// A row or column tag is refused as well: those objects have the same type as the note but carry
// no payload. The reference serves until the note's payload is replaced.
const TableNotePayload& table_of(tag_t tag) {
  const TableNotePayload* t = session().get(tag).as<TableNotePayload>();
  if (!t) fail(UF_err_wrong_object_type, "not a tabular note");
  return *t;
}

// A row or column of a note: the note and the section's index in it.
struct SectionRef {
  tag_t table = NULL_TAG;
  size_t index = 0;
};

// Finds the note through the section's parent, then the index by searching the note's list for the
// tag. The index is worked out anew for each call because removing a section moves those after it.
SectionRef section_of(tag_t section, int subtype) {
  const Object& o = session().get(section);
  if (o.type != UF_tabular_note_type || o.subtype != subtype || o.parent == NULL_TAG)
    fail(UF_err_wrong_object_type, subtype == UF_tabular_note_row_subtype ? "not a row" : "not a column");
  const TableNotePayload& t = table_of(o.parent);
  // A subtype other than the row's selects the columns, so callers must pass one of the two
  // section subtypes.
  const auto& list = subtype == UF_tabular_note_row_subtype ? t.rows : t.columns;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].tag == section) return {o.parent, i};
  fail(UF_err_wrong_object_type, "the section is not in its note");
}

// The cell of a row and a column; both must belong to one note.
struct CellRef {
  tag_t table = NULL_TAG;
  size_t row = 0, column = 0;
};

// Resolves both tags separately and then compares their notes. Without that comparison a column
// index from one note could be applied to another with fewer columns.
CellRef cell_at(tag_t row, tag_t column) {
  SectionRef r = section_of(row, UF_tabular_note_row_subtype);
  SectionRef c = section_of(column, UF_tabular_note_column_subtype);
  if (r.table != c.table) fail(UF_err_wrong_object_type, "the row and the column belong to different notes");
  return {r.table, r.index, c.index};
}

// Setters change this copy and store it with set_payload, so a failure before that leaves the note
// as it was.
std::shared_ptr<TableNotePayload> copy_of(tag_t table) { return std::make_shared<TableNotePayload>(table_of(table)); }

// The section object holds just its type, subtype and parent; its size and place in the order live
// in the note's payload.
tag_t add_section(Part& part, tag_t table, int subtype) {
  Object o;
  o.type = UF_tabular_note_type;
  o.subtype = subtype;
  o.parent = table;
  return session().add(part, std::move(o));
}

// The param arithmetic is that of check_cell_prefs: 2 gives the code for the second argument.
void check_size(double v, int param) {
  if (!is_finite(v) || v <= 0) fail(UF_err_bad_parameter_number_1 + param - 1, "size > 0");
}

// ---- part file and dump

void save_section(ByteWriter& out, const std::vector<TableSection>& list) {
  // Each entry takes 12 bytes, four for the tag and eight for the size, which is the 12 in
  // load_section's limit.
  out.u32(static_cast<uint32_t>(list.size()));
  for (const TableSection& s : list) {
    out.u32(s.tag);
    out.f64(s.size);
  }
}

std::vector<TableSection> load_section(ByteReader& in, uint32_t most) {
  uint32_t n = in.u32();
  // A note keeps at least one row and one column, so zero is damage. Both upper limits are tested
  // before the vector is sized from the file's number.
  if (n < 1 || n > most || n > in.left() / 12) fail(UF_err_part_damaged, "tabular note section count");
  std::vector<TableSection> list(n);
  for (TableSection& s : list) {
    s.tag = in.u32();
    s.size = in.f64();
  }
  return list;
}

// Reads in the order of TableNotePayload::save. Rows and columns must come before the cells, whose
// number depends on them.
std::shared_ptr<Payload> load_table(ByteReader& in) {
  auto t = std::make_shared<TableNotePayload>();
  t->drawing = in.u32();
  for (double& d : t->origin) d = in.f64();
  t->border_width = in.i32();
  t->border_color = in.i32();
  t->rows = load_section(in, UF_TABNOT_MAX_ROWS);
  t->columns = load_section(in, UF_TABNOT_MAX_COLUMNS);
  // The number of cells is not stored but worked out. Five rows by five columns make 25 cells,
  // which need at least 25 * (4 + 144) = 3700 bytes to be left.
  const size_t cells = t->rows.size() * t->columns.size();
  // Each cell takes its length word and its preferences.
  if (cells > in.left() / (4 + sizeof(UF_TABNOT_cell_prefs_t))) fail(UF_err_part_damaged, "tabular note cells");
  t->cells.resize(cells);
  for (TableCell& c : t->cells) {
    c.text = in.str();
    c.prefs = load_cell_prefs(in);
  }
  return t;
}

std::string num(double v) {
  char buf[32];
  // Values within 5e-10 of zero print as 0, so rounding noise such as -1e-12 does not show up in
  // the dump. Six significant digits turn 12.3456789 into 12.3457 and 30.0 into 30.
  std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 5e-10 ? 0.0 : v);
  return buf;
}

std::string sizes(const std::vector<TableSection>& list) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) s += (i ? " " : "") + num(list[i].size);
  return s;
}

std::string describe_table(const TableNotePayload& t) {
  // The result is null when no object has that tag, and the note is then described as standing in
  // the model.
  const Object* d = session().find(t.drawing);
  std::string s = "    tabular note " + std::to_string(t.rows.size()) + " x " + std::to_string(t.columns.size()) +
                  " at (" + num(t.origin[0]) + ", " + num(t.origin[1]) + ", " + num(t.origin[2]) + ")" +
                  (d ? " on " + cp936_to_utf8(d->name) : std::string(" in model")) + "\n";
  s += "      row heights " + sizes(t.rows) + "\n";
  s += "      column widths " + sizes(t.columns) + "\n";
  for (size_t r = 0; r < t.rows.size(); ++r)
    for (size_t c = 0; c < t.columns.size(); ++c) {
      const TableCell& cell = t.cell(r, c);
      // Empty cells are left out, so a sparse table gives a short dump.
      if (cell.text.empty()) continue;
      std::string text = cp936_to_utf8(cell.text);
      // Writes each line break as a backslash and an n, which keeps a cell on one line of the
      // dump. The search goes on from the same place and still ends, since the replacement
      // contains no line break.
      for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text.replace(at, 1, "\\n");
      // Rows and columns count from 1 here, whereas UF_TABNOT_ask_nth_row and
      // UF_TABNOT_ask_nth_column count from 0.
      s += "      cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) + " \"" + text + "\" size " +
           num(cell.prefs.text_height) + " just " + std::to_string(cell.prefs.horiz_just) + "\n";
    }
  return s;
}

// Runs for its side effects when the program's static objects are initialised, tying both payload
// kinds to their loaders.
const bool registered = [] {
  register_payload_kind(kTableKind, load_table);
  register_payload_kind(kCellDefaultsKey, [](ByteReader& in) {
    auto d = std::make_shared<CellDefaults>();
    d->prefs = load_cell_prefs(in);
    return d;
  });
  register_describer([](const Object& o) -> std::string {
    const TableNotePayload* t = o.as<TableNotePayload>();
    // Objects without a table payload, the rows and columns among them, add nothing to the dump.
    return t ? describe_table(*t) : std::string();
  });
  return true;
}();

}  // namespace

UF_TABNOT_cell_prefs_t default_cell_prefs() {
  // Zeroes the record first, so members not set below, such as the text angle and the colours, are
  // 0.
  UF_TABNOT_cell_prefs_t p{};
  p.horiz_just = UF_TABNOT_just_center;
  p.vert_just = UF_TABNOT_just_middle;
  p.text_height = 3.5;
  p.line_space_factor = 1.0;
  p.text_aspect_ratio = 1.0;
  p.text_font = 1;
  p.fit_text = 0;
  p.text_width = UF_OBJ_WIDTH_NORMAL;
  p.left_margin = p.right_margin = 1.0;
  p.top_margin = p.bottom_margin = 0.5;
  p.char_space_factor = 0.1;
  p.border_top = p.border_bottom = p.border_left = p.border_right = 1;
  p.border_font = UF_OBJ_FONT_SOLID;
  p.border_width = UF_OBJ_WIDTH_NORMAL;
  return p;
}

// The number of cells is not written, so cells must hold exactly rows times columns entries or the
// file cannot be read back correctly.
void TableNotePayload::save(ByteWriter& out) const {
  out.u32(drawing);
  for (double d : origin) out.f64(d);
  out.i32(border_width);
  out.i32(border_color);
  save_section(out, rows);
  save_section(out, columns);
  for (const TableCell& c : cells) {
    out.str(c.text);
    out.raw(&c.prefs, sizeof c.prefs);
  }
}

// Covers the drawing and the section tags, the tags this payload saves. A new tag member must be
// added here as well, or it would keep its old number after a remap.
void TableNotePayload::remap_tags(const TagRemap& map) {
  drawing = map(drawing);
  for (auto* list : {&rows, &columns})
    for (TableSection& s : *list) s.tag = map(s.tag);
}

std::array<double, 4> table_cell_box(const TableNotePayload& t, size_t row, size_t column) {
  // The origin is the table's top left corner, and rows run downwards. With origin (10, 200), rows
  // of 8 and columns of 30, row 1 and column 2 give top 192 and left 70, so the box is 70, 184,
  // 100, 192: left, bottom, right, top. Both indexes must be in range.
  double top = t.origin[1], left = t.origin[0];
  for (size_t r = 0; r < row; ++r) top -= t.rows[r].size;
  for (size_t c = 0; c < column; ++c) left += t.columns[c].size;
  return {left, top - t.rows[row].size, left + t.columns[column].size, top};
}

std::vector<tag_t> tables_on(Part& part, tag_t drawing) {
  std::vector<tag_t> out;
  // Tables on the model are not filed by a drawing: those take the walk.
  auto take = [&](tag_t tag, const Object& o) {
    const TableNotePayload* t = o.as<TableNotePayload>();
    // The drawing is compared even for objects that came from the sheet's list, which can hold
    // more than tables.
    if (t && t->drawing == drawing) out.push_back(tag);
  };
  if (drawing == NULL_TAG) {
    for (const auto& [tag, o] : part.state.objects) take(tag, *o);
    return out;
  }
  // Uses at, which throws for a missing tag, so the sheet's list must agree with the part's
  // objects.
  for (tag_t tag : session().on_sheet_of(part, drawing)) take(tag, *part.state.objects.at(tag));
  return out;
}

}  // namespace kx

using namespace kx;

int UF_TABNOT_ask_default_section_prefs(UF_TABNOT_section_prefs_t* prefs) {
  return api("UF_TABNOT_ask_default_section_prefs", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_1);
    *prefs = kSectionDefaults;
  });
}

int UF_TABNOT_ask_default_cell_prefs(UF_TABNOT_cell_prefs_t* prefs) {
  return api("UF_TABNOT_ask_default_cell_prefs", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_1);
    *prefs = cell_defaults(drafting_part());
  });
}

int UF_TABNOT_set_default_cell_prefs(const UF_TABNOT_cell_prefs_t* prefs) {
  return api("UF_TABNOT_set_default_cell_prefs", [&] {
    Part& part = drafting_part();
    // Needs the part first, for its font table. A null record is refused inside this check.
    check_cell_prefs(part, prefs, 1);
    // Replaces the whole extra. Notes already made are not affected, because UF_TABNOT_create
    // copies the defaults into each cell.
    auto d = std::make_shared<CellDefaults>();
    d->prefs = *prefs;
    session().set_extra(part, kCellDefaultsKey, d);
  });
}

int UF_TABNOT_create(const UF_TABNOT_section_prefs_t* prefs, const double origin[3], tag_t* tabular_note) {
  // Cleared before any check, so a failed call leaves NULL_TAG and not an old value in the
  // caller's variable.
  if (tabular_note) *tabular_note = NULL_TAG;
  return api("UF_TABNOT_create", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_1);
    if (prefs->num_rows < 1 || prefs->num_rows > UF_TABNOT_MAX_ROWS)
      fail(UF_err_bad_parameter_number_1, "rows 1..UF_TABNOT_MAX_ROWS");
    if (prefs->num_columns < 1 || prefs->num_columns > UF_TABNOT_MAX_COLUMNS)
      fail(UF_err_bad_parameter_number_1, "columns 1..UF_TABNOT_MAX_COLUMNS");
    check_size(prefs->row_height, 1);
    check_size(prefs->column_width, 1);
    if (!width_code(prefs->border_width) || prefs->border_color < 0) fail(UF_err_bad_parameter_number_1, "frame");
    if (!origin || !is_finite(origin[0]) || !is_finite(origin[1]) || !is_finite(origin[2])) fail(UF_err_bad_parameter_number_2);
    if (!tabular_note) fail(UF_err_bad_parameter_number_3);
    Part& part = drafting_part();
    // A note is not created without a shown drawing, and this is tested before the part is
    // changed.
    const tag_t sheet = sheet_for_new_objects(part);
    if (sheet == NULL_TAG) fail(UF_err_no_drawing, "a tabular note stands on the shown drawing");

    auto t = std::make_shared<TableNotePayload>();
    t->drawing = sheet;
    t->origin = {origin[0], origin[1], origin[2]};
    t->border_width = prefs->border_width;
    t->border_color = prefs->border_color;
    TableCell empty;
    empty.prefs = cell_defaults(part);
    // The cells are stored row by row, all starting with empty text and the part's present
    // defaults. The factors are widened before they are multiplied.
    t->cells.assign(static_cast<size_t>(prefs->num_rows) * static_cast<size_t>(prefs->num_columns), empty);
    Object o;
    o.type = UF_tabular_note_type;
    o.subtype = UF_tabular_note_subtype;
    o.disp.layer = part.state.work_layer;
    // The note gets its own copy of the unfinished record, so filling t below does not alter what
    // the session holds until set_payload.
    o.payload = std::make_shared<TableNotePayload>(*t);
    const tag_t table = session().add(part, std::move(o));
    // The sections need the note's tag: the note is made first and given
    // its finished record after; a failure on the way takes it all back.
    try {
      for (int r = 0; r < prefs->num_rows; ++r)
        t->rows.push_back({add_section(part, table, UF_tabular_note_row_subtype), prefs->row_height});
      for (int c = 0; c < prefs->num_columns; ++c)
        t->columns.push_back({add_section(part, table, UF_tabular_note_column_subtype), prefs->column_width});
      session().set_payload(table, t);
    } catch (...) {
      // The lists hold just the sections added so far, so a failure at the third row erases two
      // rows and then the note.
      for (auto* list : {&t->rows, &t->columns})
        for (const TableSection& sec : *list) session().erase(sec.tag);
      session().erase(table);
      // Passed on so that the caller gets the failure's own error code.
      throw;
    }
    *tabular_note = table;
  });
}

int UF_TABNOT_ask_origin(tag_t tabular_note, double origin[3]) {
  return api("UF_TABNOT_ask_origin", [&] {
    if (!origin) fail(UF_err_bad_parameter_number_2);
    const TableNotePayload& t = table_of(tabular_note);
    for (int i = 0; i < 3; ++i) origin[i] = t.origin[i];
  });
}

int UF_TABNOT_ask_nm_rows(tag_t tabular_note, int* rows) {
  return api("UF_TABNOT_ask_nm_rows", [&] {
    if (!rows) fail(UF_err_bad_parameter_number_2);
    *rows = static_cast<int>(table_of(tabular_note).rows.size());
  });
}

int UF_TABNOT_ask_nm_columns(tag_t tabular_note, int* columns) {
  return api("UF_TABNOT_ask_nm_columns", [&] {
    if (!columns) fail(UF_err_bad_parameter_number_2);
    *columns = static_cast<int>(table_of(tabular_note).columns.size());
  });
}

int UF_TABNOT_ask_nth_row(tag_t tabular_note, int n, tag_t* row) {
  if (row) *row = NULL_TAG;
  return api("UF_TABNOT_ask_nth_row", [&] {
    if (!row) fail(UF_err_bad_parameter_number_3);
    const TableNotePayload& t = table_of(tabular_note);
    // The index counts from 0, so a note with five rows takes 0 to 4.
    if (n < 0 || static_cast<size_t>(n) >= t.rows.size()) fail(UF_err_bad_parameter_number_2, "no such row");
    *row = t.rows[static_cast<size_t>(n)].tag;
  });
}

int UF_TABNOT_ask_nth_column(tag_t tabular_note, int n, tag_t* column) {
  if (column) *column = NULL_TAG;
  return api("UF_TABNOT_ask_nth_column", [&] {
    if (!column) fail(UF_err_bad_parameter_number_3);
    const TableNotePayload& t = table_of(tabular_note);
    if (n < 0 || static_cast<size_t>(n) >= t.columns.size()) fail(UF_err_bad_parameter_number_2, "no such column");
    *column = t.columns[static_cast<size_t>(n)].tag;
  });
}

int UF_TABNOT_ask_tabular_note_of_section(tag_t section, tag_t* tabular_note) {
  if (tabular_note) *tabular_note = NULL_TAG;
  return api("UF_TABNOT_ask_tabular_note_of_section", [&] {
    if (!tabular_note) fail(UF_err_bad_parameter_number_2);
    const Object& o = session().get(section);
    // Anything that is not a column is tried as a row, and section_of then refuses it if it is
    // neither. The note's own tag therefore fails here too.
    const int subtype = o.subtype == UF_tabular_note_column_subtype ? UF_tabular_note_column_subtype
                                                                    : UF_tabular_note_row_subtype;
    *tabular_note = section_of(section, subtype).table;
  });
}

int UF_TABNOT_remove_row(tag_t row) {
  return api("UF_TABNOT_remove_row", [&] {
    SectionRef r = section_of(row, UF_tabular_note_row_subtype);
    auto t = copy_of(r.table);
    // The last row cannot go: load_section refuses a note without rows, so such a note could not
    // be read back.
    if (t->rows.size() == 1) fail(UF_err_last_table_section, "the last row");
    const size_t cols = t->columns.size();
    // A row's cells lie together. With three columns, removing row 1 erases cells 3 to 5.
    t->cells.erase(t->cells.begin() + static_cast<std::ptrdiff_t>(r.index * cols),
                   t->cells.begin() + static_cast<std::ptrdiff_t>((r.index + 1) * cols));
    t->rows.erase(t->rows.begin() + static_cast<std::ptrdiff_t>(r.index));
    // Stored before the row object is erased, so the note does not at any moment list a tag that
    // is gone.
    session().set_payload(r.table, t);
    session().erase(row);
  });
}

int UF_TABNOT_remove_column(tag_t column) {
  return api("UF_TABNOT_remove_column", [&] {
    SectionRef c = section_of(column, UF_tabular_note_column_subtype);
    auto t = copy_of(c.table);
    if (t->columns.size() == 1) fail(UF_err_last_table_section, "the last column");
    // A column's cells are spread over the rows, so the others are collected anew. For two rows by
    // three columns, removing column 1 keeps cells 0, 2, 3 and 5.
    std::vector<TableCell> kept;
    kept.reserve(t->rows.size() * (t->columns.size() - 1));
    for (size_t r = 0; r < t->rows.size(); ++r)
      for (size_t i = 0; i < t->columns.size(); ++i)
        if (i != c.index) kept.push_back(t->cell(r, i));
    t->cells = std::move(kept);
    // Must follow the loops above, which still count by the old number of columns.
    t->columns.erase(t->columns.begin() + static_cast<std::ptrdiff_t>(c.index));
    session().set_payload(c.table, t);
    session().erase(column);
  });
}

int UF_TABNOT_ask_row_height(tag_t row, double* height) {
  return api("UF_TABNOT_ask_row_height", [&] {
    if (!height) fail(UF_err_bad_parameter_number_2);
    SectionRef r = section_of(row, UF_tabular_note_row_subtype);
    *height = table_of(r.table).rows[r.index].size;
  });
}

int UF_TABNOT_set_row_height(tag_t row, double height) {
  return api("UF_TABNOT_set_row_height", [&] {
    // The row is looked up before the height is checked, so a wrong tag is reported first when
    // both are bad.
    SectionRef r = section_of(row, UF_tabular_note_row_subtype);
    check_size(height, 2);
    auto t = copy_of(r.table);
    t->rows[r.index].size = height;
    session().set_payload(r.table, t);
  });
}

int UF_TABNOT_ask_column_width(tag_t column, double* width) {
  return api("UF_TABNOT_ask_column_width", [&] {
    if (!width) fail(UF_err_bad_parameter_number_2);
    SectionRef c = section_of(column, UF_tabular_note_column_subtype);
    *width = table_of(c.table).columns[c.index].size;
  });
}

int UF_TABNOT_set_column_width(tag_t column, double width) {
  return api("UF_TABNOT_set_column_width", [&] {
    SectionRef c = section_of(column, UF_tabular_note_column_subtype);
    check_size(width, 2);
    auto t = copy_of(c.table);
    t->columns[c.index].size = width;
    session().set_payload(c.table, t);
  });
}

int UF_TABNOT_ask_cell_text(tag_t row, tag_t column, char** text) {
  if (text) *text = nullptr;
  return api("UF_TABNOT_ask_cell_text", [&] {
    if (!text) fail(UF_err_bad_parameter_number_3);
    // The text goes out through host_strdup and not as a pointer into the payload, which a later
    // setter replaces.
    CellRef c = cell_at(row, column);
    *text = host_strdup(table_of(c.table).cell(c.row, c.column).text);
  });
}

int UF_TABNOT_set_cell_text(tag_t row, tag_t column, const char* text) {
  return api("UF_TABNOT_set_cell_text", [&] {
    CellRef c = cell_at(row, column);
    if (!text) fail(UF_err_bad_parameter_number_3);
    auto t = copy_of(c.table);
    // Stored byte for byte; the dump reads it as code page 936. An empty string is accepted and
    // clears the cell, while null is refused.
    t->cell(c.row, c.column).text = text;
    session().set_payload(c.table, t);
  });
}

int UF_TABNOT_ask_cell_prefs(tag_t row, tag_t column, UF_TABNOT_cell_prefs_t* prefs) {
  return api("UF_TABNOT_ask_cell_prefs", [&] {
    if (!prefs) fail(UF_err_bad_parameter_number_3);
    CellRef c = cell_at(row, column);
    *prefs = table_of(c.table).cell(c.row, c.column).prefs;
  });
}

int UF_TABNOT_set_cell_prefs(tag_t row, tag_t column, const UF_TABNOT_cell_prefs_t* prefs) {
  return api("UF_TABNOT_set_cell_prefs", [&] {
    CellRef c = cell_at(row, column);
    Part* part = session().owner_of(c.table);
    // Checks the font against the table of the part owning the note, and falls back to the
    // drafting part when no owner is found.
    check_cell_prefs(part ? *part : drafting_part(), prefs, 3);
    auto t = copy_of(c.table);
    t->cell(c.row, c.column).prefs = *prefs;
    session().set_payload(c.table, t);
  });
}
