// DXF and binary CGM writers of sheets, and the CGM reader of what they write.
#include "vector_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/error.hpp"
#include "core/session.hpp"

namespace kx::render {

namespace {

// Clamping comes before the scaling and the cast, so a value outside 0 to 1 ends at 0 or 255
// instead of wrapping round in eight bits. Halves round up: 0.5 gives 127.5 and so 128.
uint8_t channel(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
VecColour colour_of(const Rgb& c) { return {channel(c.r), channel(c.g), channel(c.b)}; }

// A page text in code page 936, with the diameter sign (which the code page
// lacks) spelled as the target reads it.
std::string cp936_text(const std::string& utf8, SignSpelling spelling) {
  static const std::string diameter = "\xc3\x98";   // Ø
  // The sign is held in the target's own bytes and is never passed through the UTF-8 conversion.
  const std::string sign = spelling == SignSpelling::dxf ? "%%c" : "\xa6\xd5";   // φ, the code page's diameter sign
  std::string out;
  // The text is cut at each diameter sign and only the pieces between are converted. For "Ø20" in
  // the DXF spelling the first piece is empty, the sign adds "%%c", the search goes on two bytes
  // later, and the rest gives "%%c20". A text without the sign is converted in one piece in the
  // first round.
  for (size_t at = 0;;) {
    size_t next = utf8.find(diameter, at);
    out += utf8_to_cp936(utf8.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return out;
    out += sign;
    at = next + diameter.size();
  }
}

// A page line that follows a circle or arc, as that curve: start in
// [0, 360), end beyond it by the sweep.
VecArc arc_of(const PageLine& l) {
  // The arc pointer is followed without a test, so the caller must have checked that the line has
  // one.
  VecArc v;
  v.centre = l.arc->centre;
  v.radius = l.arc->radius;
  // The sweep is taken from the angles as given, before the start is moved into range, so that the
  // move cannot change it.
  const double sweep = std::min(360.0, l.arc->end - l.arc->start);
  // The inner fmod keeps the sign of its argument, so a turn is added and taken off again: -30
  // becomes 330, and 390 becomes 30.
  v.start = l.arc->whole() ? 0 : std::fmod(std::fmod(l.arc->start, 360.0) + 360.0, 360.0);
  // The end is not folded back. An arc from 350 to 380 keeps those numbers, so end minus start is
  // still the sweep of 30 degrees.
  v.end = v.start + (l.arc->whole() ? 360.0 : sweep);
  v.colour = colour_of(l.stroke.colour);
  v.width = l.stroke.width;
  v.layer = l.stroke.layer;
  return v;
}

}  // namespace

// Sorts the page's lines into points, arcs and plain lines, and turns its texts into the target's
// spelling. Each list keeps the order of the page, but the order between the lists is not
// recorded.
VectorSheet vector_sheet_of(const Page& page, const std::string& cp936_name, SignSpelling spelling) {
  VectorSheet out;
  out.name = cp936_name;
  out.width = page.width;
  out.height = page.height;
  for (const PageLine& l : page.lines) {
    // A line of a single point is kept as a point. One with no points at all is dropped by the
    // next test, which also makes front() valid further down.
    if (l.points.size() == 1) {
      out.points.push_back({l.points[0], colour_of(l.stroke.colour), l.stroke.width, l.stroke.layer});
      continue;
    }
    if (l.points.size() < 2) continue;
    // The exact curve replaces the line's points here. A filled outline stays a line, because an
    // arc entry has no fill, and so does one whose radius is not positive.
    if (l.arc && !l.filled && l.arc->radius > 0) {
      out.arcs.push_back(arc_of(l));
      continue;
    }
    VecLine v;
    v.points = l.points;
    // Closing is expressed by repeating the first point, not by a flag. The writers recognise it
    // by exact equality of the two ends, which holds because the point is copied and not computed.
    if (l.closed || l.filled) v.points.push_back(l.points.front());
    v.colour = colour_of(l.stroke.colour);
    v.width = l.stroke.width;
    v.filled = l.filled;
    v.layer = l.stroke.layer;
    out.lines.push_back(std::move(v));
  }
  for (const PageText& t : page.texts) {
    if (t.utf8.empty()) continue;
    VecText v;
    v.cp936 = cp936_text(t.utf8, spelling);
    v.origin = t.origin;
    v.height = t.height;
    v.angle = t.angle;
    // A factor of zero or less counts as not set and becomes the natural width.
    v.width_factor = t.width_factor > 0 ? t.width_factor : 1.0;
    v.font = t.family;
    v.colour = colour_of(t.colour);
    // The anchor's number packs both alignments, the horizontal one in steps of three. Number 5
    // gives horizontal 1 and vertical 2, which is centre and top. Reordering the anchor's values
    // would move texts in both formats.
    int a = static_cast<int>(t.anchor);
    v.horizontal = a / 3;
    v.vertical = a % 3;
    v.layer = t.layer;
    out.texts.push_back(std::move(v));
  }
  return out;
}

// ---- DXF

namespace {

// Group codes and values, one per line, as the ASCII format has them.
class DxfOut {
 public:
  std::string text;
  // The value is copied as it stands. Since a reader takes the lines in twos, the caller must pass
  // a value without a line break.
  void pair(int code, const std::string& value) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d\n", code);
    text += head;
    text += value;
    text += '\n';
  }
  void pair(int code, int value) { pair(code, std::to_string(value)); }
  void real(int code, double value) {
    char buf[40];
    // Anything that would round to zero at six decimals is set to plain zero first. Otherwise
    // -0.0000003 would be printed as "-0.000000".
    std::snprintf(buf, sizeof buf, "%.6f", std::abs(value) < 5e-7 ? 0.0 : value);
    pair(code, buf);
  }
  void point(int base, Pt2 p) {
    // The three coordinates sit ten group codes apart: base 10 gives 10, 20 and 30, and base 11
    // gives 11, 21 and 31. The sheet is flat, so the third is zero.
    real(base, p.x);
    real(base + 10, p.y);
    real(base + 20, 0.0);
  }
  // A handle (R2000 only): every object of the file has its own.
  std::string handle() {
    char buf[16];
    // Each call uses up a number, so a handle that is referred to elsewhere must be kept in a
    // variable. The first call gives "20" and the next "21", in hexadecimal.
    std::snprintf(buf, sizeof buf, "%X", next_++);
    return buf;
  }

 private:
  unsigned next_ = 0x20;
};

int colour_index(const VecColour& c) { return dxf_colour_index(c); }

// Line weights R2000 knows, in hundredths of a millimetre.
int line_weight(double width_mm) {
  static const int weights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140,
                                158, 200, 211};
  double want = width_mm * 100;
  // The nearest weight wins, and a width half way between two keeps the thinner because the
  // comparison is strict. A width of 0.27 mm is 27, two from 25 and three from 30, so it becomes
  // 25. Anything wider than 2.11 mm ends at 211.
  int best = 0;
  for (int w : weights)
    if (std::abs(w - want) < std::abs(best - want)) best = w;
  return best;
}

// Shared by the DXF section writers. Styles and layers must be complete before the tables are
// written, and the model space handle must be set before the first R2000 entity, which names it as
// its owner.
struct DxfContext {
  DxfOut out;
  DxfRelease release;
  std::map<std::string, std::string> styles;   // font -> style name
  std::vector<int> layers;                     // the layers drawn on, 0 first
  std::string model_space_handle;
  bool r2000() const { return release == DxfRelease::r2000; }
};

// A layer's name: its number; what no object owns is on layer "0".
std::string layer_name(int layer) { return std::to_string(std::max(layer, 0)); }

// Writes the groups that entities have in common, and the caller adds the geometry after it. The
// subclass is used for R2000 alone, which is why the entities written only for R12 pass an empty
// one.
void entity_head(DxfContext& d, const char* type, int layer, const VecColour& colour, double width,
                 const char* subclass) {
  d.out.pair(0, type);
  if (d.r2000()) {
    d.out.pair(5, d.out.handle());
    d.out.pair(330, d.model_space_handle);
    d.out.pair(100, "AcDbEntity");
  }
  d.out.pair(8, layer_name(layer));
  // The nearest palette index is written for both releases. R2000 gets the exact colour as well,
  // in group 420 below.
  d.out.pair(62, colour_index(colour));
  if (d.r2000()) {
    d.out.pair(370, line_weight(width));
    // The channels are packed with red highest: 255, 128, 0 becomes 16711680 + 32768 = 16744448.
    d.out.pair(420, colour.r << 16 | colour.g << 8 | colour.b);
    d.out.pair(100, subclass);
  }
}

// Opens a symbol table; the caller writes the records and the closing ENDTAB. The count goes out
// before the records, so it must be known beforehand and agree with what follows.
void table_head(DxfContext& d, const char* name, int count) {
  d.out.pair(0, "TABLE");
  d.out.pair(2, name);
  if (d.r2000()) {
    d.out.pair(5, d.out.handle());
    d.out.pair(100, "AcDbSymbolTable");
  }
  d.out.pair(70, count);
}

// Starts one record of a table. The handle is a new one that nobody learns, so this suits only
// records that nothing else in the file refers to by handle.
void record_head(DxfContext& d, const char* type, const char* subclass) {
  d.out.pair(0, type);
  if (d.r2000()) {
    d.out.pair(5, d.out.handle());
    d.out.pair(100, "AcDbSymbolTableRecord");
    d.out.pair(100, subclass);
  }
}

void write_header(DxfContext& d, const VectorSheet& s) {
  d.out.pair(0, "SECTION");
  d.out.pair(2, "HEADER");
  d.out.pair(9, "$ACADVER");
  d.out.pair(1, d.r2000() ? "AC1015" : "AC1009");
  d.out.pair(9, "$DWGCODEPAGE");
  // Texts and font names are put into the file as bytes of this code page, and this entry tells a
  // reader how to decode them.
  d.out.pair(3, "ANSI_936");
  d.out.pair(9, "$INSUNITS");
  d.out.pair(70, 4);   // millimetres
  d.out.pair(9, "$MEASUREMENT");
  d.out.pair(70, 1);
  // Points shown as dots, whatever a reader's own default style.
  d.out.pair(9, "$PDMODE");
  d.out.pair(70, 0);
  d.out.pair(9, "$PDSIZE");
  d.out.real(40, 0);
  d.out.pair(9, "$EXTMIN");
  d.out.point(10, {0, 0});
  d.out.pair(9, "$EXTMAX");
  d.out.point(10, {s.width, s.height});
  d.out.pair(9, "$LIMMIN");
  // The limits are flat points of two coordinates, so they are written one by one and not with
  // point(), which would add a third.
  d.out.real(10, 0);
  d.out.real(20, 0);
  d.out.pair(9, "$LIMMAX");
  d.out.real(10, s.width);
  d.out.real(20, s.height);
  if (d.r2000()) {
    d.out.pair(9, "$HANDSEED");
    // The seed must lie above the handles in use. It is written before most of them are handed
    // out, hence a fixed high number while the handles count up from 20 hexadecimal.
    d.out.pair(5, "FFFFF");
  }
  d.out.pair(0, "ENDSEC");
}

// Declares what the entities refer to by name: the line type, the layers and the text styles. The
// two block record handles come from the caller because the blocks and entities name them too.
void write_tables(DxfContext& d, const std::string& block_record_model, const std::string& block_record_paper) {
  d.out.pair(0, "SECTION");
  d.out.pair(2, "TABLES");
  table_head(d, "LTYPE", 1);
  record_head(d, "LTYPE", "AcDbLinetypeTableRecord");
  d.out.pair(2, "CONTINUOUS");
  d.out.pair(70, 0);
  d.out.pair(3, "Solid line");
  d.out.pair(72, 65);
  d.out.pair(73, 0);
  d.out.real(40, 0);
  d.out.pair(0, "ENDTAB");
  table_head(d, "LAYER", static_cast<int>(d.layers.size()));
  for (int layer : d.layers) {
    record_head(d, "LAYER", "AcDbLayerTableRecord");
    d.out.pair(2, layer_name(layer));
    d.out.pair(70, 0);
    // The layer's own colour has no effect on the entities here, since entity_head gives each of
    // them a colour of its own.
    d.out.pair(62, 7);
    d.out.pair(6, "CONTINUOUS");
  }
  d.out.pair(0, "ENDTAB");
  table_head(d, "STYLE", static_cast<int>(d.styles.size()));
  // The map is walked in the order of the font names, so the style numbers need not rise in the
  // file. Texts refer to a style by name, and the order does not matter to them.
  for (const auto& [font, name] : d.styles) {
    record_head(d, "STYLE", "AcDbTextStyleTableRecord");
    d.out.pair(2, name);
    d.out.pair(70, 0);
    // Height zero means the style fixes none, which leaves each text's own group 40 in force.
    d.out.real(40, 0);
    d.out.real(41, 1);
    d.out.real(50, 0);
    d.out.pair(71, 0);
    d.out.real(42, 2.5);
    d.out.pair(3, utf8_to_cp936(font));
    d.out.pair(4, "");
  }
  d.out.pair(0, "ENDTAB");
  if (d.r2000()) {
    table_head(d, "BLOCK_RECORD", 2);
    for (const auto& [name, handle] : {std::pair<const char*, std::string>{"*Model_Space", block_record_model},
                                       {"*Paper_Space", block_record_paper}}) {
      // Written out by hand instead of through record_head, because these records must carry the
      // handles already chosen and not new ones.
      d.out.pair(0, "BLOCK_RECORD");
      d.out.pair(5, handle);
      d.out.pair(100, "AcDbSymbolTableRecord");
      d.out.pair(100, "AcDbBlockTableRecord");
      d.out.pair(2, name);
    }
    d.out.pair(0, "ENDTAB");
  }
  d.out.pair(0, "ENDSEC");
}

// R2000 keeps the two layout blocks; R12 needs no block at all.
void write_blocks(DxfContext& d, const std::string& model, const std::string& paper) {
  d.out.pair(0, "SECTION");
  d.out.pair(2, "BLOCKS");
  if (d.r2000()) {
    for (const auto& [name, owner] : {std::pair<const char*, std::string>{"*Model_Space", model}, {"*Paper_Space", paper}}) {
      d.out.pair(0, "BLOCK");
      d.out.pair(5, d.out.handle());
      // The owner of both the block's beginning and its end is the block record of the same name
      // in the tables, so the pairs here must match those of write_tables.
      d.out.pair(330, owner);
      d.out.pair(100, "AcDbEntity");
      d.out.pair(8, "0");
      d.out.pair(100, "AcDbBlockBegin");
      d.out.pair(2, name);
      d.out.pair(70, 0);
      d.out.point(10, {0, 0});
      d.out.pair(3, name);
      d.out.pair(1, "");
      d.out.pair(0, "ENDBLK");
      d.out.pair(5, d.out.handle());
      d.out.pair(330, owner);
      d.out.pair(100, "AcDbEntity");
      d.out.pair(8, "0");
      d.out.pair(100, "AcDbBlockEnd");
    }
  }
  d.out.pair(0, "ENDSEC");
}

void write_text(DxfContext& d, const VecText& t) {
  // A text has no line width, so zero is passed and R2000 gets the weight 0.
  entity_head(d, "TEXT", t.layer, t.colour, 0, "AcDbText");
  // at() throws for a font without a style, so dxf_text has to register the fonts of all texts
  // before the entities are written.
  d.out.pair(7, d.styles.at(t.font));
  d.out.point(10, t.origin);
  d.out.real(40, t.height);
  d.out.pair(1, t.cp936);
  d.out.real(50, t.angle);
  d.out.real(41, t.width_factor);
  // Horizontal 0 left 1 centre 2 right; vertical 0 base line 2 middle 3 top.
  static const int vertical_code[] = {0, 2, 3};
  // Left on the base line is the default and needs no more than group 10. With any other alignment
  // readers place the text by the second point, so the origin is repeated there.
  if (t.horizontal != 0 || t.vertical != 0) {
    d.out.pair(72, t.horizontal);
    d.out.point(11, t.origin);
  }
  // In R2000 the vertical alignment belongs to a second part of the text's data under the same
  // subclass name, so the marker is repeated before group 73.
  if (d.r2000()) d.out.pair(100, "AcDbText");
  // The sheet's 1 and 2 become 2 and 3, because DXF counts the bottom of the letters as 1 and the
  // sheet has no such alignment.
  if (t.vertical != 0) d.out.pair(73, vertical_code[std::clamp(t.vertical, 0, 2)]);
}

// A line of more than two points: closed when it ends where it starts.
void write_polyline(DxfContext& d, const VecLine& l) {
  std::vector<Pt2> pts = l.points;
  // Four points with the last equal to the first make a triangle: three vertices and the closed
  // flag. Three points that go out and come back have no area and stay an open line with all their
  // points.
  const bool closed = pts.size() > 3 && pts.front().x == pts.back().x && pts.front().y == pts.back().y;
  // The closed flag already draws the last side, so keeping the repeated point would add a side of
  // length zero.
  if (closed) pts.pop_back();
  // R2000 holds all vertices in one entity. R12 needs a head, one VERTEX entity for each point and
  // a SEQEND that ends the run.
  if (d.r2000()) {
    entity_head(d, "LWPOLYLINE", l.layer, l.colour, l.width, "AcDbPolyline");
    d.out.pair(90, static_cast<int>(pts.size()));
    d.out.pair(70, closed ? 1 : 0);
    for (const Pt2& p : pts) {
      d.out.real(10, p.x);
      d.out.real(20, p.y);
    }
    return;
  }
  entity_head(d, "POLYLINE", l.layer, l.colour, l.width, "");
  // Announces that vertex entities follow; the point after it is only a placeholder at the origin.
  d.out.pair(66, 1);
  d.out.point(10, {0, 0});
  d.out.pair(70, closed ? 1 : 0);
  for (const Pt2& p : pts) {
    entity_head(d, "VERTEX", l.layer, l.colour, l.width, "");
    d.out.point(10, p);
  }
  entity_head(d, "SEQEND", l.layer, l.colour, l.width, "");
}

void write_line(DxfContext& d, const VecLine& l) {
  if (l.points.size() != 2) return write_polyline(d, l);
  entity_head(d, "LINE", l.layer, l.colour, l.width, "AcDbLine");
  d.out.point(10, l.points[0]);
  d.out.point(11, l.points[1]);
}

// DXF arcs run counter-clockwise from 50 to 51, both in [0, 360).
void write_arc(DxfContext& d, const VecArc& a) {
  // An R2000 arc is a circle's data with the angles added in a subclass of their own, so both
  // kinds start with the circle's subclass.
  entity_head(d, a.whole() ? "CIRCLE" : "ARC", a.layer, a.colour, a.width, "AcDbCircle");
  d.out.point(10, a.centre);
  d.out.real(40, a.radius);
  if (a.whole()) return;
  // The sheet's end angle may lie past 360. An arc from 350 to 380 is written as 350 to 20, which
  // counter-clockwise is the same 30 degrees.
  auto turn = [](double degrees) { return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0); };
  if (d.r2000()) d.out.pair(100, "AcDbArc");
  d.out.real(50, turn(a.start));
  d.out.real(51, turn(a.end));
}

// A point: readers show it by the drawing's point style ($PDMODE 0, a dot).
void write_point(DxfContext& d, const VecPoint& p) {
  entity_head(d, "POINT", p.layer, p.colour, p.width, "AcDbPoint");
  d.out.point(10, p.at);
}

void write_entities(DxfContext& d, const VectorSheet& s) {
  d.out.pair(0, "SECTION");
  d.out.pair(2, "ENTITIES");
  for (const VecLine& l : s.lines) write_line(d, l);
  for (const VecArc& a : s.arcs) write_arc(d, a);
  for (const VecPoint& p : s.points) write_point(d, p);
  for (const VecText& t : s.texts) write_text(d, t);
  d.out.pair(0, "ENDSEC");
}

// The layers the sheet draws on, in increasing order, with layer 0 (which
// every drawing has) first.
std::vector<int> layers_drawn(const VectorSheet& s) {
  std::vector<int> layers{0};
  auto add = [&](int layer) {
    // Zero and negative layers are left out because layer_name sends them to layer "0", which is
    // already in the list.
    if (layer > 0 && std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
  };
  for (const VecLine& l : s.lines) add(l.layer);
  for (const VecArc& a : s.arcs) add(a.layer);
  for (const VecPoint& p : s.points) add(p.layer);
  for (const VecText& t : s.texts) add(t.layer);
  // The sort starts after the first entry, so layer 0 keeps its place.
  std::sort(layers.begin() + 1, layers.end());
  return layers;
}

// The root dictionary R2000 readers expect, with the group dictionary.
void write_objects(DxfContext& d) {
  // Both handles are taken before anything is written, since the root dictionary names the group
  // dictionary ahead of that object's own entry.
  std::string root = d.out.handle(), groups = d.out.handle();
  d.out.pair(0, "SECTION");
  d.out.pair(2, "OBJECTS");
  d.out.pair(0, "DICTIONARY");
  d.out.pair(5, root);
  d.out.pair(330, "0");
  d.out.pair(100, "AcDbDictionary");
  d.out.pair(281, 1);
  d.out.pair(3, "ACAD_GROUP");
  // Has to be the same handle that the second dictionary gives as its own in group 5.
  d.out.pair(350, groups);
  d.out.pair(0, "DICTIONARY");
  d.out.pair(5, groups);
  d.out.pair(330, root);
  d.out.pair(100, "AcDbDictionary");
  d.out.pair(281, 1);
  d.out.pair(0, "ENDSEC");
}

}  // namespace

namespace {

// The DXF palette: 1 to 6 the named colours, 7 white (or black), 8 and 9
// greys, 10 to 249 twenty-four hues 15 degrees apart, each at five values
// (255, 165, 127, 76, 38), full and half saturated, 250 to 255 greys. The
// grey ramp differs between programs; this is the one of the default
// palette the DXF readers of the tests use.
VecColour dxf_palette(int index) {
  static const VecColour named[] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0},   {0, 255, 0},
                                    {0, 255, 255},   {0, 0, 255},   {255, 0, 255},   {255, 255, 255},
                                    {128, 128, 128}, {192, 192, 192}};
  static const uint8_t greys[] = {0, 101, 102, 153, 204, 255};
  if (index < 10) return named[index];
  if (index >= 250) return {greys[index - 250], greys[index - 250], greys[index - 250]};
  static const double values[] = {255, 165, 127, 76, 38};
  // The division is a whole-number one, so ten indices share a hue, and within them each pair
  // shares a value, the odd one being half saturated. Index 30 has hue 30, value 255 and low 0,
  // and comes out as 255, 128, 0.
  const double hue = (index - 10) / 10 * 15.0, v = values[index % 10 / 2], low = index % 2 ? v / 2 : 0;
  // Between two primaries the third channel rises or falls linearly with the hue.
  auto channel_at = [&](double h) {
    h = std::fmod(h + 360.0, 360.0);
    // This is the curve of red: full within 60 degrees of hue 0, zero from 120 to 240, and a ramp
    // between. Green and blue use the same curve moved by 120 and 240 degrees.
    double k = h < 60 ? 1 : h < 120 ? (120 - h) / 60 : h < 240 ? 0 : h < 300 ? (h - 240) / 60 : 1;
    return static_cast<uint8_t>(std::lround(low + (v - low) * k));
  };
  return {channel_at(hue), channel_at(hue - 120), channel_at(hue - 240)};
}

// A grey stays grey: only the grey indices are near enough in tint, though
// a dark hue may be nearer in distance.
bool grey_index(int i) { return i == 8 || i == 9 || i >= 250; }

}  // namespace

int dxf_colour_index(const VecColour& c) {
  // Index 7 is shown as white or black to suit the background, so it stands for both pure colours.
  if ((c.r == 0 && c.g == 0 && c.b == 0) || (c.r == 255 && c.g == 255 && c.b == 255)) return 7;
  const bool grey = c.r == c.g && c.g == c.b;
  int best = 7;
  long best_d = -1;
  for (int i = 1; i <= 255; ++i) {
    // Since 7 may turn black or white, it is not offered for colours that are only close to
    // either: 254, 254, 254 goes to 255 and 1, 1, 1 to 250.
    if (i == 7 || (grey && !grey_index(i))) continue;
    const VecColour p = dxf_palette(i);
    long d = (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
    // Only a smaller distance replaces the best, so equal ones keep the lower index. Pure red
    // stays 1 although 10 has the same colour. The -1 marks that nothing has been compared yet.
    if (best_d < 0 || d < best_d) best_d = d, best = i;
  }
  return best;
}

// Collects styles, layers and the shared handles first and writes the sections after that, because
// the tables come ahead of the entities that use them.
std::string dxf_text(const VectorSheet& sheet, DxfRelease release) {
  DxfContext d;
  d.release = release;
  // Entered first, so the style table has a STANDARD entry even for a sheet without texts.
  d.styles["Standard"] = "STANDARD";
  // The number is the size of the map before the new font goes in. With the standard entry there
  // already, the first new font becomes KX_FONT_1 and the second KX_FONT_2.
  for (const VecText& t : sheet.texts)
    if (!d.styles.count(t.font)) d.styles[t.font] = "KX_FONT_" + std::to_string(d.styles.size());
  d.layers = layers_drawn(sheet);
  std::string model, paper;
  if (d.r2000()) {
    // These are the first two handles of the file, "20" and "21". In R12 both strings stay empty
    // and are not printed.
    model = d.out.handle();
    paper = d.out.handle();
    d.model_space_handle = model;
  }
  write_header(d, sheet);
  write_tables(d, model, paper);
  write_blocks(d, model, paper);
  write_entities(d, sheet);
  if (d.r2000()) write_objects(d);
  d.out.pair(0, "EOF");
  return d.out.text;
}

// ---- CGM, binary encoding

namespace {

// Element classes and ids of the subset.
struct Element {
  int cls, id;
};
constexpr Element kBeginMetafile{0, 1}, kEndMetafile{0, 2}, kBeginPicture{0, 3}, kBeginPictureBody{0, 4},
    kEndPicture{0, 5}, kMetafileVersion{1, 1}, kMetafileDescription{1, 2}, kVdcType{1, 3}, kRealPrecision{1, 5},
    kColourPrecision{1, 7}, kElementList{1, 11}, kDefaultsReplacement{1, 12}, kFontList{1, 13}, kCharacterSetList{1, 14},
    kCodingAnnouncer{1, 15}, kScalingMode{2, 1}, kColourSelectionMode{2, 2}, kLineWidthMode{2, 3},
    kMarkerSizeMode{2, 4}, kPolymarker{4, 3}, kMarkerType{5, 6}, kMarkerSize{5, 7}, kMarkerColour{5, 8},
    kVdcExtent{2, 6}, kVdcIntegerPrecision{3, 1}, kPolyline{4, 1}, kText{4, 4}, kPolygon{4, 7},
    kCircle{4, 12}, kArcCentre{4, 15}, kLineWidth{5, 3}, kLineColour{5, 4}, kTextFontIndex{5, 10}, kCharacterExpansion{5, 12},
    kTextColour{5, 14}, kCharacterHeight{5, 15}, kCharacterOrientation{5, 16}, kTextAlignment{5, 18},
    kCharacterSetIndex{5, 19}, kAlternateSetIndex{5, 20}, kInteriorStyle{5, 22}, kFillColour{5, 23};

constexpr double kVdcPerMm = 1000.0;     // VDC are micrometres
// Directions are stored as whole numbers and only their ratio matters, so a long vector keeps the
// angle precise.
constexpr double kDirection = 1.0e6;     // length of the direction vectors of arcs and texts

class CgmOut {
 public:
  std::string bytes;

  // The header word holds the class in 4 bits, the id in 7 and the length in 5. A circle with 12
  // parameter bytes gets 4, 12 and 12, which is 0x418C. A length field of 31 announces the long
  // form, so only up to 30 bytes fit the short one.
  void element(Element e, const std::string& params) {
    size_t n = params.size();
    if (n < 31) {
      word(e.cls << 12 | e.id << 5 | static_cast<int>(n));
    } else {
      word(e.cls << 12 | e.id << 5 | 31);
      // Long form: partitions of at most 32766 bytes (even), the last one
      // without the continuation flag.
      size_t at = 0;
      for (;;) {
        // For 40000 bytes the first partition has 32766 and the word 0xFFFE, the second has 7234
        // and the word 0x1C42.
        size_t part = std::min<size_t>(n - at, 32766);
        bool more = at + part < n;
        word((more ? 0x8000 : 0) | static_cast<int>(part));
        bytes.append(params, at, part);
        at += part;
        if (!more) break;
      }
      // Elements start on even offsets. The full partitions are even, so the total tells whether a
      // filling byte is needed; the byte is not counted in the length.
      if (n % 2) bytes += '\0';
      return;
    }
    bytes += params;
    if (n % 2) bytes += '\0';
  }

 private:
  void word(int w) {
    bytes += static_cast<char>(w >> 8 & 0xff);
    bytes += static_cast<char>(w & 0xff);
  }
};

// Parameter lists, big-endian as the binary encoding has them.
class Params {
 public:
  std::string p;
  Params& i16(int v) {
    p += static_cast<char>(v >> 8 & 0xff);
    p += static_cast<char>(v & 0xff);
    return *this;
  }
  Params& i32(int32_t v) {
    for (int s = 24; s >= 0; s -= 8) p += static_cast<char>(static_cast<uint32_t>(v) >> s & 0xff);
    return *this;
  }
  // Rounds to the nearest micrometre, so a width of 0.25 mm is stored as 250.
  Params& vdc(double mm) { return i32(static_cast<int32_t>(std::lround(mm * kVdcPerMm))); }
  Params& direction(double v) { return i32(static_cast<int32_t>(std::lround(v * kDirection))); }
  Params& point(Pt2 a) { return vdc(a.x).vdc(a.y); }
  Params& real(double v) {
    uint64_t bits;
    // The bits are copied out and then shifted from the top down, which gives big-endian order
    // whatever the order of the machine.
    std::memcpy(&bits, &v, sizeof bits);
    for (int s = 56; s >= 0; s -= 8) p += static_cast<char>(bits >> s & 0xff);
    return *this;
  }
  Params& colour(const VecColour& c) {
    p += static_cast<char>(c.r);
    p += static_cast<char>(c.g);
    p += static_cast<char>(c.b);
    return *this;
  }
  Params& str(const std::string& s) {
    // A length below 255 takes one byte. A longer one is a byte of 255 and a 16-bit count, so 300
    // characters begin with FF 01 2C. The top bit of that count is a continuation flag, which is
    // why the text is cut at 32767 bytes.
    if (s.size() < 255) {
      p += static_cast<char>(s.size());
    } else {
      p += static_cast<char>(255);
      i16(static_cast<int>(std::min<size_t>(s.size(), 32767)));
    }
    p.append(s, 0, std::min<size_t>(s.size(), 32767));
    return *this;
  }
};

// The order matters here: the precisions must be declared before the values that use them, and the
// font list before the texts, which pick a font by its position in it.
void write_cgm_prologue(CgmOut& out, const VectorSheet& s, const std::vector<std::string>& fonts) {
  out.element(kBeginMetafile, Params().str(s.name).p);
  out.element(kMetafileVersion, Params().i16(1).p);
  out.element(kMetafileDescription, Params().str("sheet drawing, millimetres, text in code page 936").p);
  out.element(kElementList, Params().i16(1).i16(-1).i16(1).p);   // the drawing set
  out.element(kVdcType, Params().i16(0).p);                       // integer VDC
  out.element(kRealPrecision, Params().i16(0).i16(12).i16(52).p); // 64-bit floating point
  out.element(kColourPrecision, Params().i16(8).p);
  // 32-bit VDC for the whole metafile, the picture descriptor included.
  CgmOut defaults;
  // The parameter of the replacement is a complete element with its own header, hence a second
  // output object. A reader starts with 16-bit VDC, so this must come before the extent.
  defaults.element(kVdcIntegerPrecision, Params().i16(32).p);
  out.element(kDefaultsReplacement, defaults.bytes);
  Params font_list;
  for (const std::string& f : fonts) font_list.str(utf8_to_cp936(f));
  out.element(kFontList, font_list.p);
  // G0 the 94 characters of ASCII, G1 the 94 x 94 double-byte set of
  // simplified Chinese, in 8-bit coding: a byte with its high bit set
  // starts a two-byte character.
  out.element(kCharacterSetList, Params().i16(0).str("B").i16(2).str("A").p);
  out.element(kCodingAnnouncer, Params().i16(3).p);
  out.element(kBeginPicture, Params().str(s.name).p);
  out.element(kScalingMode, Params().i16(1).real(1.0 / kVdcPerMm).p);   // metric: millimetres per VDC unit
  out.element(kColourSelectionMode, Params().i16(1).p);                   // direct colour
  out.element(kLineWidthMode, Params().i16(0).p);                         // absolute (VDC)
  out.element(kMarkerSizeMode, Params().i16(0).p);                        // absolute (VDC)
  out.element(kVdcExtent, Params().point({0, 0}).point({s.width, s.height}).p);
  out.element(kBeginPictureBody, "");
  // This index and the next count from 1 in the character set list above: ASCII first, the Chinese
  // set second.
  out.element(kCharacterSetIndex, Params().i16(1).p);
  out.element(kAlternateSetIndex, Params().i16(2).p);
  out.element(kInteriorStyle, Params().i16(1).p);                         // solid
}

void write_cgm_text(CgmOut& out, const VecText& t, int font_index) {
  double a = t.angle * M_PI / 180.0;
  out.element(kTextColour, Params().colour(t.colour).p);
  out.element(kTextFontIndex, Params().i16(font_index).p);
  out.element(kCharacterHeight, Params().vdc(t.height).p);
  out.element(kCharacterExpansion, Params().real(t.width_factor).p);
  // The up vector goes first and the base line second. At 90 degrees they are (-1, 0) and (0, 1).
  // The reader takes the angle from the second pair, so the order must be kept.
  out.element(kCharacterOrientation,
              Params().direction(-std::sin(a)).direction(std::cos(a)).direction(std::cos(a)).direction(std::sin(a)).p);
  // Horizontal: left 1, centre 2, right 3; vertical: base 4, half 3, cap 2.
  static const int vertical_code[] = {4, 3, 2};
  // The sheet's 0, 1, 2 become 1, 2, 3 across and 4, 3, 2 upwards, and read_element undoes both.
  // Values outside the range are clamped so that the table is not read past its end.
  out.element(kTextAlignment, Params()
                                  .i16(std::clamp(t.horizontal, 0, 2) + 1)
                                  .i16(vertical_code[std::clamp(t.vertical, 0, 2)])
                                  .real(0)
                                  .real(0)
                                  .p);
  // The 1 marks the text as final, with no further piece to be appended.
  out.element(kText, Params().point(t.origin).i16(1).str(t.cp936).p);
}

}  // namespace

// Gathers the distinct fonts in order of first use, then writes the prologue and the primitives.
// Attributes hold until they are changed, so each primitive is preceded by the ones it depends on.
std::string cgm_bytes(const VectorSheet& sheet) {
  std::vector<std::string> fonts;
  for (const VecText& t : sheet.texts)
    if (std::find(fonts.begin(), fonts.end(), t.font) == fonts.end()) fonts.push_back(t.font);
  // Keeps the font list from being empty when the sheet has no texts.
  if (fonts.empty()) fonts.push_back("Liberation Sans");
  CgmOut out;
  write_cgm_prologue(out, sheet, fonts);
  for (const VecLine& l : sheet.lines) {
    Params pts;
    size_t n = l.points.size();
    // A polygon closes itself: its repeated first point is left out.
    if (l.filled && n > 3 && l.points.front().x == l.points.back().x && l.points.front().y == l.points.back().y) --n;
    for (size_t i = 0; i < n; ++i) pts.point(l.points[i]);
    if (l.filled) {
      // A polygon depends on the fill colour alone, so no line colour or width is written for it.
      out.element(kFillColour, Params().colour(l.colour).p);
      out.element(kPolygon, pts.p);
    } else {
      out.element(kLineColour, Params().colour(l.colour).p);
      out.element(kLineWidth, Params().vdc(l.width).p);
      out.element(kPolyline, pts.p);
    }
  }
  for (const VecArc& a : sheet.arcs) {
    double s = a.start * M_PI / 180.0, e = a.end * M_PI / 180.0;
    out.element(kLineColour, Params().colour(a.colour).p);
    out.element(kLineWidth, Params().vdc(a.width).p);
    if (a.whole()) {
      out.element(kCircle, Params().point(a.centre).vdc(a.radius).p);
      continue;
    }
    // The ends are given as directions from the centre, so an end angle past 360 needs no folding:
    // 380 and 20 degrees give the same vector.
    out.element(kArcCentre, Params()
                                .point(a.centre)
                                .direction(std::cos(s))
                                .direction(std::sin(s))
                                .direction(std::cos(e))
                                .direction(std::sin(e))
                                .vdc(a.radius)
                                .p);
  }
  // The type is the same for all points and stays in force, so once is enough; colour and size may
  // differ and are repeated.
  if (!sheet.points.empty()) out.element(kMarkerType, Params().i16(1).p);   // a dot
  for (const VecPoint& p : sheet.points) {
    out.element(kMarkerColour, Params().colour(p.colour).p);
    out.element(kMarkerSize, Params().vdc(p.width).p);
    out.element(kPolymarker, Params().point(p.at).p);
  }
  for (const VecText& t : sheet.texts)
    write_cgm_text(out, t, static_cast<int>(std::find(fonts.begin(), fonts.end(), t.font) - fonts.begin()) + 1);
  out.element(kEndPicture, "");
  out.element(kEndMetafile, "");
  return out.bytes;
}

// ---- CGM reader

namespace {

[[noreturn]] void bad_cgm(const std::string& why) { fail(UF_err_bad_parameter_number_1, "not a readable CGM file: " + why); }

// The parameters of one element, read with the precisions declared so far.
class ParamReader {
 public:
  // Keeps a reference to the parameter bytes and not a copy, so the string must outlive the reader
  // and stay unchanged meanwhile.
  ParamReader(const std::string& p, int vdc_bits, bool real_fixed, int real_bits)
      : p_(p), vdc_bits_(vdc_bits), real_fixed_(real_fixed), real_bits_(real_bits) {}
  bool more() const { return at_ < p_.size(); }
  // Reads whole bytes, highest first, so the number of bits must be a multiple of 8 and at most
  // 32. The length check comes before the first byte is touched.
  uint32_t unsigned_bits(int bits) {
    need(bits / 8);
    uint32_t v = 0;
    for (int i = 0; i < bits / 8; ++i) v = v << 8 | static_cast<uint8_t>(p_[at_++]);
    return v;
  }
  int i16() { return static_cast<int16_t>(unsigned_bits(16)); }
  double vdc() {
    // The 16-bit value goes through a signed type so that negatives survive: FF 38 is -200 and
    // gives -0.2 mm. The division assumes micrometres, the unit cgm_bytes writes.
    int32_t v = vdc_bits_ == 16 ? static_cast<int16_t>(unsigned_bits(16)) : static_cast<int32_t>(unsigned_bits(32));
    return v / kVdcPerMm;
  }
  double direction() { return static_cast<int32_t>(unsigned_bits(32)) / kDirection; }
  Pt2 point() {
    double x = vdc();
    return {x, vdc()};
  }
  double real() {
    if (real_fixed_) {
      // The whole part is signed and the fraction is always added: -1.5 is stored as -2 and 0.5.
      double whole = static_cast<int16_t>(unsigned_bits(16));
      return whole + unsigned_bits(16) / 65536.0;
    }
    if (real_bits_ == 32) {
      uint32_t bits = unsigned_bits(32);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    // The high half comes first in the file, so the two reads must stay in this order.
    uint64_t bits = static_cast<uint64_t>(unsigned_bits(32)) << 32;
    bits |= unsigned_bits(32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  VecColour colour() {
    need(3);
    VecColour c{static_cast<uint8_t>(p_[at_]), static_cast<uint8_t>(p_[at_ + 1]), static_cast<uint8_t>(p_[at_ + 2])};
    at_ += 3;
    return c;
  }
  std::string str() {
    size_t n = unsigned_bits(8);
    // The mask drops the continuation flag and leaves the 15-bit length.
    if (n == 255) n = unsigned_bits(16) & 0x7fff;
    need(n);
    std::string s = p_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  const std::string& p_;
  size_t at_ = 0;
  int vdc_bits_;
  bool real_fixed_;
  int real_bits_;
  void need(size_t n) const {
    if (at_ + n > p_.size()) bad_cgm("an element is shorter than its parameters");
  }
};

// What the attribute elements have set when a primitive comes.
struct CgmState {
  int vdc_bits = 16;
  bool real_fixed = true;
  int real_bits = 32;
  VecColour line_colour, fill_colour, text_colour, marker_colour;
  double line_width = 0.25, marker_size = 0.25;
  int font = 1;
  double height = 3.5, expansion = 1.0, angle = 0;
  int horizontal = 0, vertical = 0;
  std::vector<std::string> fonts;
  bool begun = false, ended = false;
};

// The next element: its class, id and parameter bytes; false at the end of the data.
bool next_element(const std::string& b, size_t& at, Element& e, std::string& params) {
  // The position can be one past the end when the last element has an odd length and no filling
  // byte, hence the comparison with >= and not with equality. Data that stops within an element is
  // an error, not an end.
  if (at >= b.size()) return false;
  auto word = [&]() -> int {
    if (at + 2 > b.size()) bad_cgm("the file ends inside an element header");
    int w = static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]);
    at += 2;
    return w;
  };
  int head = word();
  e = {head >> 12 & 0xf, head >> 5 & 0x7f};
  size_t n = head & 0x1f;
  params.clear();
  if (n < 31) {
    if (at + n > b.size()) bad_cgm("the file ends inside an element");
    params.assign(b, at, n);
    // Steps over the filling byte of an odd element as well, so that the next header is read from
    // an even offset.
    at += n + n % 2;
    return true;
  }
  for (;;) {
    int part = word();
    size_t len = part & 0x7fff;
    if (at + len > b.size()) bad_cgm("the file ends inside an element");
    params.append(b, at, len);
    at += len;
    if (!(part & 0x8000)) break;
  }
  // Filling is looked for only after the last partition, judged by the length of all partitions
  // together, just as CgmOut::element places it.
  at += params.size() % 2;
  return true;
}

bool next_element(const std::string& b, size_t& at, Element& e, std::string& params);

// A graphical primitive read with the attributes set so far; false when the
// element is none.
bool read_primitive(const CgmState& st, VectorSheet& out, Element e, ParamReader& r) {
  auto is = [&](Element x) { return e.cls == x.cls && e.id == x.id; };
  if (is(kPolyline) || is(kPolygon)) {
    VecLine l;
    while (r.more()) l.points.push_back(r.point());
    if (l.points.size() < 2) bad_cgm("a line of fewer than two points");
    l.filled = is(kPolygon);
    // Puts back the closing point that the writer leaves out, so a polygon comes back in the same
    // form vector_sheet_of gives it.
    if (l.filled) l.points.push_back(l.points.front());
    l.colour = l.filled ? st.fill_colour : st.line_colour;
    l.width = st.line_width;
    out.lines.push_back(std::move(l));
  } else if (is(kCircle)) {
    VecArc a;
    // The element has no angles, so start and end keep the values a new VecArc has.
    a.centre = r.point();
    a.radius = r.vdc();
    a.colour = st.line_colour;
    a.width = st.line_width;
    out.arcs.push_back(a);
  } else if (is(kArcCentre)) {
    VecArc a;
    a.centre = r.point();
    // The four values are separate declarations and are therefore read from left to right, in the
    // order of the file.
    double sx = r.direction(), sy = r.direction(), ex = r.direction(), ey = r.direction();
    a.radius = r.vdc();
    a.start = std::atan2(sy, sx) * 180.0 / M_PI;
    a.end = std::atan2(ey, ex) * 180.0 / M_PI;
    // atan2 gives angles from -180 to 180, so the end may come out below the start. From 90 to 200
    // degrees it gives 90 and -160, and the added turn restores 200. The start itself may come
    // back negative: 350 is read as -10.
    if (a.end <= a.start) a.end += 360;
    a.colour = st.line_colour;
    a.width = st.line_width;
    out.arcs.push_back(a);
  } else if (is(kText)) {
    VecText t;
    t.origin = r.point();
    // The value is not used but has to be read, or the string's length would be taken from the
    // wrong byte.
    r.i16();   // final or not: every text of the subset is whole
    t.cp936 = r.str();
    t.height = st.height;
    t.angle = st.angle;
    t.width_factor = st.expansion;
    // Font indices count from 1. One outside the list leaves the font name empty and does not
    // refuse the file.
    t.font = st.font >= 1 && st.font <= static_cast<int>(st.fonts.size()) ? st.fonts[st.font - 1] : std::string();
    t.colour = st.text_colour;
    t.horizontal = st.horizontal;
    t.vertical = st.vertical;
    out.texts.push_back(std::move(t));
  } else if (is(kPolymarker)) {
    while (r.more()) out.points.push_back({r.point(), st.marker_colour, st.marker_size, 0});
  } else {
    return false;
  }
  return true;
}

void read_element(CgmState& st, VectorSheet& out, Element e, const std::string& params) {
  // The reader is built anew for each element, so a change of precision takes effect from the next
  // element on.
  ParamReader r(params, st.vdc_bits, st.real_fixed, st.real_bits);
  if (read_primitive(st, out, e, r)) return;
  auto is = [&](Element x) { return e.cls == x.cls && e.id == x.id; };
  if (is(kBeginMetafile)) {
    out.name = r.str();
    st.begun = true;
  } else if (is(kEndMetafile)) {
    st.ended = true;
  } else if (is(kVdcType)) {
    if (r.i16() != 0) bad_cgm("real VDC are not read");
  } else if (is(kRealPrecision)) {
    // The three numbers are the form, 0 for floating and 1 for fixed point, and the bits of its
    // two parts. Only 12 with 52, 9 with 23 and fixed 16 with 16 are accepted.
    int form = r.i16(), a = r.i16(), b = r.i16();
    if (form == 0 && a == 12 && b == 52) st.real_fixed = false, st.real_bits = 64;
    else if (form == 0 && a == 9 && b == 23) st.real_fixed = false, st.real_bits = 32;
    else if (form == 1 && a == 16 && b == 16) st.real_fixed = true;
    else bad_cgm("unsupported real precision");
  } else if (is(kColourPrecision)) {
    if (r.i16() != 8) bad_cgm("unsupported colour precision");
  } else if (is(kDefaultsReplacement)) {
    // Elements that replace the defaults, each encoded as an element.
    size_t at = 0;
    Element inner{};
    std::string inner_params;
    while (next_element(params, at, inner, inner_params)) {
      // Refusing a replacement inside a replacement limits the recursion to one level, whatever
      // the file holds.
      if (inner.cls == kDefaultsReplacement.cls && inner.id == kDefaultsReplacement.id) bad_cgm("nested defaults");
      // The inner elements act on the same state, so a default set here is simply the current
      // value for what follows.
      read_element(st, out, inner, inner_params);
    }
  } else if (is(kVdcIntegerPrecision)) {
    st.vdc_bits = r.i16();
    if (st.vdc_bits != 16 && st.vdc_bits != 32) bad_cgm("unsupported VDC precision");
  } else if (is(kFontList)) {
    st.fonts.clear();
    while (r.more()) st.fonts.push_back(cp936_to_utf8(r.str()));
  } else if (is(kVdcExtent)) {
    Pt2 a = r.point(), b = r.point();
    // Only the size is kept, as the difference of the two corners.
    out.width = b.x - a.x;
    out.height = b.y - a.y;
  } else if (is(kLineColour)) {
    st.line_colour = r.colour();
  } else if (is(kFillColour)) {
    st.fill_colour = r.colour();
  } else if (is(kTextColour)) {
    st.text_colour = r.colour();
  } else if (is(kLineWidth)) {
    st.line_width = r.vdc();
  } else if (is(kMarkerColour)) {
    st.marker_colour = r.colour();
  } else if (is(kMarkerSize)) {
    st.marker_size = r.vdc();

  } else if (is(kTextFontIndex)) {
    st.font = r.i16();
  } else if (is(kCharacterHeight)) {
    st.height = r.vdc();
  } else if (is(kCharacterExpansion)) {
    st.expansion = r.real();
  } else if (is(kCharacterOrientation)) {
    // The up vector follows the base line in what is written here.
    r.direction();
    r.direction();
    // These are the third and fourth values, the base line. The two calls before only move past
    // the up vector.
    double bx = r.direction(), by = r.direction();
    st.angle = std::atan2(by, bx) * 180.0 / M_PI;
  } else if (is(kTextAlignment)) {
    int h = r.i16(), v = r.i16();
    // Undoes the +1 of the writer. The format's "normal" alignment, 0, and unknown numbers count
    // as left.
    st.horizontal = h >= 1 && h <= 3 ? h - 1 : 0;
    // Half height becomes middle, cap and top both become top, and the rest is treated as the base
    // line.
    st.vertical = v == 3 ? 1 : v == 2 || v == 1 ? 2 : 0;
  }
  // Any other element is outside the subset and skipped by its length.
}

}  // namespace

VectorSheet read_cgm(const std::string& bytes) {
  VectorSheet out;
  CgmState st;
  size_t at = 0;
  Element e{};
  std::string params;
  bool first = true;
  // Reading stops at the end of the metafile, so bytes after it are not looked at.
  while (!st.ended && next_element(bytes, at, e, params)) {
    // Checked before the element is interpreted, so that data of another kind is refused at its
    // first header.
    if (first && !(e.cls == kBeginMetafile.cls && e.id == kBeginMetafile.id)) bad_cgm("no metafile begins here");
    first = false;
    read_element(st, out, e, params);
  }
  // Catches a file cut off exactly between two elements, which next_element reports as a plain
  // end. Empty data lands here too, because the loop never runs.
  if (!st.begun || !st.ended) bad_cgm("the metafile does not end");
  return out;
}

}  // namespace kx::render
