/* The layout pass of a sheet (sheet_place.h). */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "sheet_place.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "call_report.h"
#include "my_func.h"
#include "sheet_code39.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

const double kCell = 10.0;    // the board's grid, sheet millimetres
const double kTouch = 0.1;    // what two boxes may share before they lie on each other
const double kStep = 0.5;     // the moves tried, in steps of this near where the item was put,
const double kNear = 20.0;    // this far;
const double kFarStep = 2.0;  // beyond, in steps of this
const double kReach = 100.0;  // and no farther than this
const int kLeaderTries = 2000; // places tried for an item whose leader follows it,
const int kLeaderRetries = 8000; // and on its second try, once the rest found their places
const double kClear = 1.0;    // a moved text keeps this clear of other texts, to read apart
const double kFrameRoom = 5.0; // a dimension whose texts come this near the frame may come in, off it
const double kOffMargin = 3.0; // an ordinate's text found no place on its margin may stand this far off it
const int kStuckRounds = 3;    // rounds for what found no free place once the rest did
// Another text keeps this much more off a boxed value's text: the frame
// stands half a millimetre round the text's lines, and a reader needs
// about as much again off the frame to tell the texts apart.
const double kBoxedRoom = 1.0;
// Two codes' bars keep a scanner's quiet zone between them, ten narrow
// elements: closer, a scanner reads both as one run of bars.
const double kQuietZone = 10 * CODE39_NARROW;
// A line whose ink lies this near a view's stroke, together along more
// than kOutlineRun, reads as that stroke; kAlong: the sine within which a
// stroke runs along an axis.
const double kOnOutline = 0.15;
const double kOutlineRun = 0.8;
const double kAlong = 0.02;
// Half a normal pen (0.25): what a text's box stands off its glyphs.
const double kHalfNormalPen = 0.125;
// What a dimension's value keeps clear of its own extension lines' ink.
const double kOwnClear = 0.25;
// How much further a moved dimension may go to keep its line off an outline.
const double kOffOutlineReach = 10.0;
// How far past a value's text the strokes of its frame reach.
const double kFrameReach = 1.0;

bool boxes_meet(const double a[4], const double b[4]) {
  return a[0] < b[2] - kTouch && b[0] < a[2] - kTouch && a[1] < b[3] - kTouch && b[1] < a[3] - kTouch;
}

/* Whether the segment p-q passes through the box (clipped to it). */
bool segment_crosses(const double p[2], const double q[2], const double box[4]) {
  double lo = 0, hi = 1, d[2] = {q[0] - p[0], q[1] - p[1]};
  for (int k = 0; k < 2; ++k) {
    double from = box[k] - p[k], to = box[k + 2] - p[k];
    if (std::fabs(d[k]) < 1e-12) {
      if (from > 0 || to < 0) return false;
      continue;
    }
    double t0 = from / d[k], t1 = to / d[k];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo >= hi) return false;
  }
  return true;
}

void moved_box(const KX_SHEET_item_t &item, double dx, double dy, double out[4]) {
  out[0] = item.box[0] + dx;
  out[1] = item.box[1] + dy;
  out[2] = item.box[2] + dx;
  out[3] = item.box[3] + dy;
}

/* The cell of a coordinate along one side of the board, clamped to its
   cells before the conversion: an item far off the sheet (or at no number
   at all) lies in the edge cell, never in an int that cannot hold it. */
int cell_of(double at, double origin, int cells) {
  double c = std::floor((at - origin) / kCell);
  if (!(c > 0)) return 0;   // NaN too
  if (c >= cells - 1) return cells - 1;
  return static_cast<int>(c);
}

void cell_range(const sheet_board *b, const double box[4], int r[4]) {
  r[0] = cell_of(box[0], b->origin[0], b->columns);
  r[1] = cell_of(box[1], b->origin[1], b->rows);
  r[2] = cell_of(box[2], b->origin[0], b->columns);
  r[3] = cell_of(box[3], b->origin[1], b->rows);
}

void index_item(sheet_board *b, int i) {
  int r[4];
  cell_range(b, b->items[static_cast<size_t>(i)].box, r);
  for (int x = r[0]; x <= r[2]; ++x)
    for (int y = r[1]; y <= r[3]; ++y) b->cells[static_cast<size_t>(y * b->columns + x)].push_back(i);
}

/* Whether the owner of a stroke is a member view (an electrode's outline). */
bool view_stroke(const sheet_board *b, tag_t owner) {
  for (const sheet_view_area &v : b->views)
    if (!v.dimension && v.view == owner) return true;
  return false;
}

/* Whether a stroke of the annotation along the axis (0: x, 1: y) runs on a
   stroke of a member view along it: a dimension line on an electrode's
   outline, which the reader cannot tell from the outline. Inks within
   kOnOutline across, together along more than kOutlineRun. */
bool on_an_outline(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, int axis) {
  const int across = 1 - axis;
  const auto parallel = [&](const KX_SHEET_item_t &s) {
    const double run = std::fabs(s.q[axis] - s.p[axis]);
    return s.is_text == 0 && run > kOutlineRun && std::fabs(s.q[across] - s.p[across]) <= kAlong * run;
  };
  for (const KX_SHEET_item_t &s : own) {
    if (!parallel(s)) continue;
    const double lo = std::min(s.p[axis], s.q[axis]), hi = std::max(s.p[axis], s.q[axis]);
    const double line = (s.p[across] + s.q[across]) / 2;
    int r[4];
    cell_range(b, s.box, r);
    for (int x = r[0]; x <= r[2]; ++x)
      for (int y = r[1]; y <= r[3]; ++y)
        for (int i : b->cells[static_cast<size_t>(y * b->columns + x)]) {
          const KX_SHEET_item_t &it = b->items[static_cast<size_t>(i)];
          if (!parallel(it) || !view_stroke(b, it.owner)) continue;
          const double gap = (s.width + it.width) / 2 + kOnOutline;
          if (std::fabs(it.p[across] - line) > gap || std::fabs(it.q[across] - line) > gap) continue;
          const double together = std::min(hi, std::max(it.p[axis], it.q[axis])) -
                                  std::max(lo, std::min(it.p[axis], it.q[axis]));
          if (together > kOutlineRun) return true;
        }
  }
  return false;
}

/* Whether a text of the annotation comes within kOwnClear of the ink of
   one of its own strokes along the axis across its line (0: x, 1: y): a
   linear dimension's value touching its own extension line reads as struck
   through, or as the next span's. A text's box stands about half a normal
   pen off its glyphs. */
bool near_own_extension(const std::vector<KX_SHEET_item_t> &own, int line_axis) {
  const int axis = 1 - line_axis, across = line_axis;
  for (const KX_SHEET_item_t &t : own) {
    if (t.is_text != 1) continue;
    for (const KX_SHEET_item_t &s : own) {
      const double run = std::fabs(s.q[axis] - s.p[axis]);
      if (s.is_text != 0 || run <= kOutlineRun || std::fabs(s.q[across] - s.p[across]) > kAlong * run) continue;
      const double g = s.width / 2 + kOwnClear - kHalfNormalPen;
      const double grown[4] = {t.box[0] - g, t.box[1] - g, t.box[2] + g, t.box[3] + g};
      if (segment_crosses(s.p, s.q, grown)) return true;
    }
  }
  return false;
}

bool is_boxed(const sheet_board *b, tag_t owner) {
  return owner != NULL_TAG && std::find(b->boxed.begin(), b->boxed.end(), owner) != b->boxed.end();
}

/* Whether an item of the board (not of `self`) meets the box: a text or a
   filled shape by its box (a boxed value's text grown by kBoxedRoom, but
   for another boxed value, whose own frame keeps them apart; bars, of a
   box that is bars too, kQuietZone off), a stroke by passing through it
   (texts_only: texts alone). */
bool box_taken(const sheet_board *b, const double box[4], tag_t self, bool texts_only, bool bars = false) {
  int r[4];
  const double c = b->clearance;
  const double reach[4] = {box[0] - c, box[1] - c, box[2] + c, box[3] + c};
  const double room = std::max(kBoxedRoom, bars ? kQuietZone : 0.0);
  const double widest[4] = {reach[0] - room, reach[1] - room, reach[2] + room, reach[3] + room};
  cell_range(b, widest, r);
  for (int x = r[0]; x <= r[2]; ++x)
    for (int y = r[1]; y <= r[3]; ++y)
      for (int i : b->cells[static_cast<size_t>(y * b->columns + x)]) {
        const KX_SHEET_item_t &it = b->items[static_cast<size_t>(i)];
        if (it.owner == self && self != NULL_TAG) continue;
        if (it.is_text == 1) {
          const double g = bars && it.width > 0                          ? std::max(0.0, kQuietZone - c)
                           : is_boxed(b, it.owner) && !is_boxed(b, self) ? kBoxedRoom
                                                                          : 0;
          const double wide[4] = {reach[0] - g, reach[1] - g, reach[2] + g, reach[3] + g};
          if (boxes_meet(it.box, wide)) return true;
          continue;
        }
        if (!boxes_meet(it.box, box)) continue;
        if (it.is_text == 2 && !texts_only) return true;
        if (it.is_text || texts_only) continue;
        double grown[4] = {box[0] - it.width / 2, box[1] - it.width / 2, box[2] + it.width / 2, box[3] + it.width / 2};
        if (segment_crosses(it.p, it.q, grown)) return true;
      }
  return false;
}

bool yields(const sheet_board *b, tag_t owner) {
  return owner != NULL_TAG && std::find(b->yielding.begin(), b->yielding.end(), owner) != b->yielding.end();
}

/* Whether a stroke moved by (dx, dy) passes through a text of the board
   not of `self` (nor of one that yields: it moves off the stroke after). */
bool stroke_on_text(const sheet_board *b, const KX_SHEET_item_t &s, double dx, double dy, tag_t self, bool pen) {
  double box[4];
  moved_box(s, dx, dy, box);
  double p[2] = {s.p[0] + dx, s.p[1] + dy}, q[2] = {s.q[0] + dx, s.q[1] + dy};
  int r[4];
  cell_range(b, box, r);
  for (int x = r[0]; x <= r[2]; ++x)
    for (int y = r[1]; y <= r[3]; ++y)
      for (int i : b->cells[static_cast<size_t>(y * b->columns + x)]) {
        const KX_SHEET_item_t &it = b->items[static_cast<size_t>(i)];
        if (it.is_text != 1 || (it.owner == self && self != NULL_TAG) || yields(b, it.owner)) continue;
        // With `pen`, and always against a coded note's bars (whose box is
        // their ink), the stroke's ink counts, half its pen each side of its
        // line; a text's box stands a twentieth of its height off its
        // glyphs, about half a normal pen: with wide_pens what a wider pen
        // reaches past that counts.
        const double wider = b->wide_pens ? std::max(0.0, s.width / 2 - kHalfNormalPen) : 0.0;
        const double in = pen || it.width > 0 ? kTouch - s.width / 2 : kTouch - wider;
        double inner[4] = {it.box[0] + in, it.box[1] + in, it.box[2] - in, it.box[3] - in};
        if (inner[0] < inner[2] && inner[1] < inner[3] && segment_crosses(p, q, inner)) return true;
      }
  return false;
}

bool inside_limit(const sheet_board *b, const double box[4]) {
  return box[0] >= b->limit[0] && box[1] >= b->limit[1] && box[2] <= b->limit[2] && box[3] <= b->limit[3];
}

/* The frame texts stay inside: the box of the sheet's own curves, less a
   pen, or the page when the sheet has none. */
void find_limit(sheet_board *b, double width, double height) {
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  for (const KX_SHEET_item_t &it : b->items) {
    if (it.owner != NULL_TAG || it.is_text) continue;
    box[0] = std::min(box[0], it.box[2]);
    box[1] = std::min(box[1], it.box[3]);
    box[2] = std::max(box[2], it.box[0]);
    box[3] = std::max(box[3], it.box[1]);
  }
  bool framed = box[2] - box[0] > width / 2 && box[3] - box[1] > height / 2;
  double page[4] = {0, 0, width, height};
  std::memcpy(b->limit, framed ? box : page, sizeof b->limit);
}

/* A host call's code, a failure reported (UF_CALL) and remembered on the
   board: the pass then tells the user its sheet may not be laid out. */
#define PLACE_CALL(board, call) checked_call(board, UF_CALL(call))
int checked_call(sheet_board *b, int code) {
  if (code != 0) b->failed = true;
  return code;
}

std::vector<KX_SHEET_item_t> items_of(sheet_board *b, tag_t drawing, tag_t only) {
  int count = 0;
  KX_SHEET_item_t *list = nullptr;
  std::vector<KX_SHEET_item_t> out;
  if (PLACE_CALL(b, KX_SHEET_ask_items(drawing, only, &count, &list)) != 0) return out;
  out.assign(list, list + count);
  UF_free(list);
  return out;
}

/* The value of a coded note ("*value*" on one line), or false for any other. */
bool coded_value(sheet_board *b, tag_t note, std::string *value) {
  int type = 0, subtype = 0, lines = 0;
  char **text = nullptr;
  if (PLACE_CALL(b, UF_OBJ_ask_type_and_subtype(note, &type, &subtype)) != 0 || type != UF_drafting_entity_type ||
      subtype != UF_draft_note_subtype || PLACE_CALL(b, UF_DRF_ask_note_text(note, &lines, &text)) != 0)
    return false;
  bool coded = false;
  if (lines == 1) {
    size_t n = std::strlen(text[0]);
    coded = n > 2 && text[0][0] == '*' && text[0][n - 1] == '*';
    if (coded) value->assign(text[0] + 1, n - 2);
  }
  UF_free_string_array(lines, text);
  return coded;
}

/* Where a coded note's bars stand (sheet_code39.h: above the note's
   origin), as one item of the note that nothing may cross; false when the
   value has no bars. Its width is the wide bars' pen: its box is the bars'
   ink itself, with none of the room a text's box has round its glyphs, so
   a line passing it keeps its own ink off it (stroke_on_text). */
bool bars_item(sheet_board *b, tag_t note, const std::string &value, KX_SHEET_item_t *item) {
  const std::string text = "*" + value + "*";
  std::vector<code39_bar> bars(10 * text.size());
  double length = 0, origin[3];
  if (sheet_code39_bars(text.c_str(), CODE39_NARROW, CODE39_WIDE, bars.data(), static_cast<int>(bars.size()),
                        &length) <= 0 ||
      PLACE_CALL(b, UF_DRF_ask_origin(note, origin)) != 0)
    return false;
  *item = KX_SHEET_item_t{};
  item->owner = note;
  item->is_text = 1;
  item->box[0] = origin[0];
  item->box[1] = origin[1] + 1;
  item->box[2] = origin[0] + length;
  item->box[3] = origin[1] + 1 + CODE39_HEIGHT;
  item->width = CODE39_WIDE;
  return true;
}

/* An annotation's items as drawn now, a coded note's with its bars. */
std::vector<KX_SHEET_item_t> own_items(sheet_board *b, tag_t drawing, tag_t annotation) {
  std::vector<KX_SHEET_item_t> own = items_of(b, drawing, annotation);
  std::string value;
  KX_SHEET_item_t bars;
  if (!own.empty() && coded_value(b, annotation, &value) && bars_item(b, annotation, value, &bars))
    own.push_back(bars);
  return own;
}

/* The board without the annotation's items, and those it has now taken on. */
void replace_items(sheet_board *b, tag_t annotation, const std::vector<KX_SHEET_item_t> &now) {
  std::vector<KX_SHEET_item_t> kept;
  for (const KX_SHEET_item_t &it : b->items)
    if (it.owner != annotation) kept.push_back(it);
  kept.insert(kept.end(), now.begin(), now.end());
  b->items.swap(kept);
  for (std::vector<int> &c : b->cells) c.clear();
  for (int i = 0; i < static_cast<int>(b->items.size()); ++i) index_item(b, i);
}

/* ---- Values in the cells of the sheet's own lines ------------------------------------ */

/* The cell of the sheet's own lines around (x, y): the nearest upright
   lines left and right of it and the nearest level lines below and above
   it that reach across it; false when one is missing or the cell is larger
   than a table's (half the frame's width, a quarter of its height): the
   frame's open field is no cell. */
bool cell_around(const sheet_board *b, double x, double y, double cell[4], bool any_width = false) {
  double left = -1e300, right = 1e300, below = -1e300, above = 1e300;
  for (const KX_SHEET_item_t &it : b->sheet_lines) {
    const double x0 = std::min(it.p[0], it.q[0]), x1 = std::max(it.p[0], it.q[0]);
    const double y0 = std::min(it.p[1], it.q[1]), y1 = std::max(it.p[1], it.q[1]);
    if (x1 - x0 < 1e-3 && y0 <= y && y <= y1) {
      if (x0 < x) left = std::max(left, x0);
      else if (x0 > x) right = std::min(right, x0);
    } else if (y1 - y0 < 1e-3 && x0 <= x && x <= x1) {
      if (y0 < y) below = std::max(below, y0);
      else if (y0 > y) above = std::min(above, y0);
    }
  }
  if (left < -1e299 || right > 1e299 || below < -1e299 || above > 1e299) return false;
  if ((!any_width && right - left > 0.5 * (b->limit[2] - b->limit[0])) || above - below > 0.25 * (b->limit[3] - b->limit[1]))
    return false;
  cell[0] = left, cell[1] = below, cell[2] = right, cell[3] = above;
  return true;
}

bool plain_note(sheet_board *b, tag_t object) {
  int type = 0, subtype = 0;
  std::string value;
  return PLACE_CALL(b, UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 &&
         type == UF_drafting_entity_type && subtype == UF_draft_note_subtype && !coded_value(b, object, &value);
}

/* Whether a text of one annotation meets a text of the other. */
bool texts_meet(const sheet_board *b, tag_t one, tag_t other) {
  for (const KX_SHEET_item_t &a : b->items)
    if (a.owner == one && a.is_text == 1)
      for (const KX_SHEET_item_t &o : b->items)
        if (o.owner == other && o.is_text == 1 && boxes_meet(a.box, o.box)) return true;
  return false;
}

// The sheet's own strokes (no annotation's, no view's): its cells' lines.
void find_sheet_lines(sheet_board *b) {
  b->sheet_lines.clear();
  for (const KX_SHEET_item_t &it : b->items)
    if (it.owner == NULL_TAG && it.is_text == 0) b->sheet_lines.push_back(it);
}

/* The values of the cells: each note, in making order, whose origin lies
   in a cell and whose text lies on no value the cell took before (a
   caption and its value share a cell; a later item set on a value is no
   value of its cell and moves). */
void find_value_cells(sheet_board *b, const std::vector<tag_t> &owners) {
  b->value_cells.clear();
  find_sheet_lines(b);
  for (tag_t a : owners) {
    double origin[3], cell[4];
    if (!plain_note(b, a) || PLACE_CALL(b, UF_DRF_ask_origin(a, origin)) != 0 ||
        !cell_around(b, origin[0], origin[1], cell))
      continue;
    bool on_value = false;
    for (const sheet_value_cell &c : b->value_cells)
      on_value = on_value || (std::memcmp(c.box, cell, sizeof cell) == 0 && texts_meet(b, a, c.note));
    if (!on_value) b->value_cells.push_back({a, {cell[0], cell[1], cell[2], cell[3]}});
  }
}

const sheet_value_cell *value_cell_of(const sheet_board *b, tag_t note) {
  for (const sheet_value_cell &c : b->value_cells)
    if (c.note == note) return &c;
  return nullptr;
}

/* How far the note's texts reach across (their box's left and right). */
bool texts_span(const std::vector<KX_SHEET_item_t> &own, double span[2]) {
  span[0] = 1e300, span[1] = -1e300;
  for (const KX_SHEET_item_t &it : own)
    if (it.is_text == 1) span[0] = std::min(span[0], it.box[0]), span[1] = std::max(span[1], it.box[2]);
  return span[0] <= span[1];
}

/* The starts of the text's characters (a code page 936 lead byte takes
   the next byte with it). */
std::vector<size_t> char_starts(const std::string &t) {
  std::vector<size_t> out;
  for (size_t i = 0; i < t.size();) {
    out.push_back(i);
    const unsigned char c = static_cast<unsigned char>(t[i]);
    i += c >= 0x81 && c <= 0xFE && i + 1 < t.size() ? 2 : 1;
  }
  return out;
}

/* A one-line value wider than its room shortened a character at a time,
   with "…", until it fits: a path (a text with a folder separator, or one
   shortened at its start already) keeps its end, the file name; any other
   text its start. One that does not fit with a single character left keeps
   its text. Answers the note's items as they stand. */
std::vector<KX_SHEET_item_t> shorten_value(sheet_board *b, tag_t drawing, tag_t note, double room) {
  static const std::string ellipsis = "…";
  std::vector<KX_SHEET_item_t> own = items_of(b, drawing, note);
  double span[2];
  if (!texts_span(own, span) || span[1] - span[0] <= room) return own;
  int lines = 0;
  char **text = nullptr;
  if (PLACE_CALL(b, UF_DRF_ask_note_text(note, &lines, &text)) != 0) return own;
  const std::string original = lines == 1 ? text[0] : "";
  UF_free_string_array(lines, text);
  const bool shortened = original.compare(0, ellipsis.size(), ellipsis) == 0;
  const bool keep_end = shortened || original.find_first_of("\\/") != std::string::npos;
  std::string core = shortened ? original.substr(ellipsis.size()) : original;
  for (std::vector<size_t> starts = char_starts(core); starts.size() > 1; starts = char_starts(core)) {
    core = keep_end ? core.substr(starts[1]) : core.substr(0, starts.back());
    const std::string shown = keep_end ? ellipsis + core : core + ellipsis;
    if (PLACE_CALL(b, uc5566(note, 1, 1, shown.c_str())) != 0) return items_of(b, drawing, note);
    own = items_of(b, drawing, note);
    if (texts_span(own, span) && span[1] - span[0] <= room) return own;
  }
  PLACE_CALL(b, uc5566(note, 1, 1, original.c_str()));
  return items_of(b, drawing, note);
}

/* A value kept in its cell: shortened when it is wider than the room
   between the cell's upright lines, then moved across, the least way, to
   stand between them. */
void fit_value(sheet_board *b, tag_t drawing, tag_t note, const double cell[4]) {
  // A value's box (its ink and a twentieth of its height) reaches no
  // farther than the lines' middles: its ink stays off their pens.
  const double room[2] = {cell[0], cell[2]};
  std::vector<KX_SHEET_item_t> before = items_of(b, drawing, note), own;
  double span[2], origin[3];
  if (!texts_span(before, span) || (span[0] >= room[0] && span[1] <= room[1])) return;
  own = shorten_value(b, drawing, note, room[1] - room[0]);
  if (texts_span(own, span) && (span[0] < room[0] || span[1] > room[1]) && span[1] - span[0] <= room[1] - room[0] &&
      PLACE_CALL(b, UF_DRF_ask_origin(note, origin)) == 0) {
    origin[0] += span[0] < room[0] ? room[0] - span[0] : room[1] - span[1];
    if (PLACE_CALL(b, UF_DRF_set_origin(note, origin)) == 0) own = items_of(b, drawing, note);
  }
  replace_items(b, note, own);
  ++b->moved;
}

/* 1 for a member view, 2 for a linear dimension (whose extension lines
   span what it measures), 0 for anything else. */
int area_kind(sheet_board *b, tag_t object) {
  int type = 0, subtype = 0;
  if (object == NULL_TAG || PLACE_CALL(b, UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) != 0) return 0;
  if (type == UF_view_type) return 1;
  return type == UF_dimension_type && (subtype == UF_dim_horizontal_subtype || subtype == UF_dim_vertical_subtype) ? 2
                                                                                                                  : 0;
}

void find_view_areas(sheet_board *b) {
  b->views.clear();
  for (const KX_SHEET_item_t &it : b->items) {
    if (b->views.empty() || b->views.back().view != it.owner) {
      int kind = area_kind(b, it.owner);
      if (!kind) continue;
      b->views.push_back({it.owner, kind == 2, {it.box[0], it.box[1], it.box[2], it.box[3]}});
    }
    sheet_view_area &v = b->views.back();
    v.box[0] = std::min(v.box[0], it.box[0]);
    v.box[1] = std::min(v.box[1], it.box[1]);
    v.box[2] = std::max(v.box[2], it.box[2]);
    v.box[3] = std::max(v.box[3], it.box[3]);
  }
}

bool contains(const double outer[4], const double inner[4]) {
  return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

/* Whether a note's texts moved by (dx, dy) keep out of every view's area but
   the one they were set wholly inside (home; NULL_TAG for none), away from
   home out of the linear dimensions' spans, and out of the cells that hold
   other values. */
bool off_views(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, double dx, double dy, tag_t home) {
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 1) continue;
    double box[4];
    moved_box(it, dx, dy, box);
    for (const sheet_view_area &v : b->views)
      if (v.view != home && !(v.dimension && home != NULL_TAG) && boxes_meet(v.box, box)) return false;
    for (const sheet_value_cell &c : b->value_cells)
      if (c.note != it.owner && boxes_meet(c.box, box)) return false;
  }
  return true;
}

/* Whether a label's texts moved by (dx, dy) keep out of the areas of the
   views that carry no notes, on a sheet that says which views carry them
   (the insert's): a label set in an electrode's own view would be read as
   that view's. */
bool off_plain_views(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, double dx, double dy) {
  if (b->note_views.empty()) return true;
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 1) continue;
    double box[4];
    moved_box(it, dx, dy, box);
    for (const sheet_view_area &v : b->views)
      if (!v.dimension && boxes_meet(v.box, box) &&
          std::find(b->note_views.begin(), b->note_views.end(), v.view) == b->note_views.end())
        return false;
  }
  return true;
}

/* The view carrying notes whose area holds all of the note's texts, if one does. */
tag_t home_view(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own) {
  for (const sheet_view_area &v : b->views) {
    if (std::find(b->note_views.begin(), b->note_views.end(), v.view) == b->note_views.end()) continue;
    bool all = true;
    for (const KX_SHEET_item_t &it : own)
      if (it.is_text == 1 && !contains(v.box, it.box)) all = false;
    if (all) return v.view;
  }
  return NULL_TAG;
}

/* How an item may move: a note anywhere, a label or ID symbol keeping its
   leader's end, an ordinate's text along its margin (its extension line
   takes a dogleg to it), a linear dimension's line and text away from what
   it measures (its extension lines grow), an angular dimension's text
   about its lines' crossing, along its arc or out (the arc follows it:
   the angle it measures must stay the same). */
enum place_kind { kStays, kNote, kCoded, kLeader, kAlongX, kAlongY, kOutX, kOutY, kArc };

/* The moves to try, nearest first: a grid of steps within reach, or the
   steps along the margin. An item with a leader weighs a sideways step as
   three: labels stack up or down beside what they point at, as a
   draughtsman piles them. */
const std::vector<std::pair<double, double>> &candidate_moves(place_kind kind) {
  static std::vector<std::pair<double, double>> moves[9];
  std::vector<std::pair<double, double>> &list = moves[kind];
  if (!list.empty()) return list;
  const double across = kind == kLeader ? 3.0 : 1.0;
  const bool along_x = kind == kAlongX || kind == kOutX, along_y = kind == kAlongY || kind == kOutY;
  for (double step : {kStep, kFarStep}) {
    int n = static_cast<int>(kReach / step);
    for (int i = -n; i <= n; ++i)
      for (int j = -n; j <= n; ++j) {
        double r = std::hypot(i, j) * step;
        if ((!i && !j) || r > kReach || (step == kStep) != (r <= kNear)) continue;
        if ((along_x && j) || (along_y && i)) continue;
        list.emplace_back(i * step, j * step);
      }
  }
  std::stable_sort(list.begin(), list.end(),
                   [across](const std::pair<double, double> &a, const std::pair<double, double> &b) {
                     return std::hypot(across * a.first, a.second) < std::hypot(across * b.first, b.second);
                   });
  return list;
}

/* An ordinate's text moves across its extension line: the line's first leg
   (from the foot) runs along x for a text on a vertical margin. */
place_kind ordinate_kind(const std::vector<KX_SHEET_item_t> &own) {
  for (const KX_SHEET_item_t &it : own)
    if (!it.is_text) return std::fabs(it.q[0] - it.p[0]) >= std::fabs(it.q[1] - it.p[1]) ? kAlongY : kAlongX;
  return kStays;
}

bool empty_note(sheet_board *b, tag_t note) {
  int lines = 0;
  char **text = nullptr;
  if (PLACE_CALL(b, UF_DRF_ask_note_text(note, &lines, &text)) != 0) return true;
  bool empty = true;
  for (int i = 0; i < lines; ++i)
    if (text[i][0]) empty = false;
  UF_free_string_array(lines, text);
  return empty;
}

/* How the annotation may be laid out: angular dimensions and empty notes
   stay; a coded note moves with its bars. */
place_kind kind_of(sheet_board *b, tag_t annotation, const std::vector<KX_SHEET_item_t> &own) {
  int type = 0, subtype = 0;
  if (PLACE_CALL(b, UF_OBJ_ask_type_and_subtype(annotation, &type, &subtype)) != 0) return kStays;
  if (type == UF_dimension_type) {
    if (subtype == UF_dim_ordinate_subtype) return ordinate_kind(own);
    if (subtype == UF_dim_angular_subtype) return kArc;
    return subtype == UF_dim_vertical_subtype ? kOutX : subtype == UF_dim_horizontal_subtype ? kOutY : kStays;
  }
  if (type != UF_drafting_entity_type) return kStays;
  std::string value;
  if (subtype == UF_draft_note_subtype) {
    if (coded_value(b, annotation, &value)) return value.empty() ? kStays : kCoded;
    return empty_note(b, annotation) ? kStays : kNote;
  }
  return subtype == UF_draft_label_subtype || subtype == UF_draft_id_symbol_subtype ? kLeader : kStays;
}

/* Whether a text of the note moved by (dx, dy) would stand in a cell of
   the sheet's own lines that none of its texts lay across where it was
   put: a note moved into another cell would be read as that cell's value
   (a title-block cell left empty, a list's); one set across a cell's line
   goes into that cell. */
bool into_cell(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, double dx, double dy) {
  double cell[4];
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 1 ||
        !cell_around(b, (it.box[0] + it.box[2]) / 2 + dx, (it.box[1] + it.box[3]) / 2 + dy, cell))
      continue;
    bool set_across = false;
    for (const KX_SHEET_item_t &t : own) set_across = set_across || (t.is_text == 1 && boxes_meet(t.box, cell));
    if (!set_across) return true;
  }
  return false;
}

/* Whether a text of the item moved by (dx, dy) stands in a cell of the
   sheet's own lines: a label or an ID symbol is no cell's value, and one
   set in a title-block or list cell would be read as the cell's. */
bool in_a_cell(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, double dx, double dy) {
  double cell[4];
  for (const KX_SHEET_item_t &it : own)
    if (it.is_text == 1 && cell_around(b, (it.box[0] + it.box[2]) / 2 + dx, (it.box[1] + it.box[3]) / 2 + dy, cell))
      return true;
  return false;
}

/* Whether a sheet line runs through a member view's area: a line drawn
   over the views (a centre line of the sheet) bounds no field. */
bool through_a_view(const sheet_board *b, const KX_SHEET_item_t &line) {
  for (const sheet_view_area &v : b->views)
    if (!v.dimension && segment_crosses(line.p, line.q, v.box)) return true;
  return false;
}

/* Whether a text of the item moved by (dx, dy) would go over one of the
   sheet's long level or upright lines (a table's or a field's border, a
   third of the frame or more, through no view): a dimension's text keeps
   to the field it was set in (the set-up sheet's views between its list
   and the NC row), its lines drawn out to it would run through the border
   otherwise. */
bool over_a_border(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, double dx, double dy) {
  const double wide = (b->limit[2] - b->limit[0]) / 3, high = (b->limit[3] - b->limit[1]) / 3;
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 1) continue;
    const double x = (it.box[0] + it.box[2]) / 2, y = (it.box[1] + it.box[3]) / 2;
    // One set past the frame comes in over the frame's line.
    if (x < b->limit[0] || x > b->limit[2] || y < b->limit[1] || y > b->limit[3]) continue;
    for (const KX_SHEET_item_t &l : b->sheet_lines) {
      const double x0 = std::min(l.p[0], l.q[0]), x1 = std::max(l.p[0], l.q[0]);
      const double y0 = std::min(l.p[1], l.q[1]), y1 = std::max(l.p[1], l.q[1]);
      const bool level = y1 - y0 < 1e-3 && x1 - x0 >= wide, upright = x1 - x0 < 1e-3 && y1 - y0 >= high;
      if ((level || upright) && through_a_view(b, l)) continue;
      if (level && (y - y0) * (y + dy - y0) < 0 && std::max(x, x + dx) >= x0 && std::min(x, x + dx) <= x1) return true;
      if (upright && (x - x0) * (x + dx - x0) < 0 && std::max(y, y + dy) >= y0 && std::min(y, y + dy) <= y1) return true;
    }
  }
  return false;
}

/* The texts (and for a note everything, kept off the views but its home,
   and out of the cells when it moves; for a label out of every cell) of an
   item moved by (dx, dy) lie free. */
bool moved_free(const sheet_board *board, const std::vector<KX_SHEET_item_t> &own, place_kind kind, double dx,
                double dy, tag_t self, tag_t home) {
  if (kind == kNote || kind == kCoded)
    return off_views(board, own, dx, dy, home) &&
           sheet_board_free(board, own.data(), static_cast<int>(own.size()), dx, dy, self) &&
           ((dx == 0 && dy == 0) || !into_cell(board, own, dx, dy));
  for (const KX_SHEET_item_t &it : own)
    if (it.is_text == 1 && !sheet_board_free(board, &it, 1, dx, dy, self)) return false;
  if (kind != kLeader) return !over_a_border(board, own, dx, dy);
  return !in_a_cell(board, own, dx, dy) && off_plain_views(board, own, dx, dy);
}

/* Which way is out for a linear dimension moving along axis k: from the
   feet of its extension lines (the strokes along k) towards its dimension
   line (the longest stroke across k); 0 when it shows no extension line. */
int outward(const std::vector<KX_SHEET_item_t> &own, int k) {
  const int across = 1 - k;
  double line_at = 0, longest = -1, feet = 0;
  int extensions = 0;
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 0) continue;
    double along = std::fabs(it.q[k] - it.p[k]), other = std::fabs(it.q[across] - it.p[across]);
    if (other > along && other > longest) {
      longest = other;
      line_at = it.p[k];
    }
  }
  if (longest < 0) return 0;
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 0) continue;
    double along = std::fabs(it.q[k] - it.p[k]), other = std::fabs(it.q[across] - it.p[across]);
    if (along <= other || along < 1e-6) continue;
    // The end farther from the dimension line is the foot's.
    feet += std::fabs(it.p[k] - line_at) > std::fabs(it.q[k] - line_at) ? it.p[k] : it.q[k];
    ++extensions;
  }
  if (!extensions) return 0;
  double d = line_at - feet / extensions;
  return d > 1e-6 ? 1 : d < -1e-6 ? -1 : 0;
}

/* Whether a leader or a dogleg drawn anew runs through the item's own text. */
bool crosses_own_text(const std::vector<KX_SHEET_item_t> &items) {
  for (const KX_SHEET_item_t &t : items) {
    if (t.is_text != 1) continue;
    double inner[4] = {t.box[0] + kTouch, t.box[1] + kTouch, t.box[2] - kTouch, t.box[3] - kTouch};
    if (inner[0] >= inner[2] || inner[1] >= inner[3]) continue;
    for (const KX_SHEET_item_t &s : items)
      if ((s.is_text == 0 && segment_crosses(s.p, s.q, inner)) || (s.is_text == 2 && boxes_meet(s.box, inner)))
        return true;
  }
  return false;
}

/* Whether a linear dimension's extension lines (its strokes along k, the
   way it moves out) come near its own value, frame and all: a value slid
   along its line past a tip would rest on that tip's extension line and
   read as standing on it. A boxed value's frame is what it draws round its
   text; its sides and the arrowheads' outlines are no extension lines. */
bool extension_near_own_text(const sheet_board *b, const std::vector<KX_SHEET_item_t> &items, int k) {
  const double kFrameReach = 1.5;     // a boxed value's frame stands within this of its text's ink
  const double kOffExtension = 0.3;   // the paper a reader needs between the value and the line
  auto within = [](const KX_SHEET_item_t &s, const double box[4], double grow) {
    for (const double *p : {s.p, s.q})
      if (p[0] < box[0] - grow || p[0] > box[2] + grow || p[1] < box[1] - grow || p[1] > box[3] + grow) return false;
    return true;
  };
  auto arrow_side = [&](const KX_SHEET_item_t &s) {
    for (const KX_SHEET_item_t &a : items)
      if (a.is_text == 2 && within(s, a.box, s.width + kTouch)) return true;
    return false;
  };
  // A frame's side runs the text's whole length or height beside it.
  auto frame_side = [&](const KX_SHEET_item_t &s, const double text[4]) {
    const int along = std::fabs(s.q[0] - s.p[0]) >= std::fabs(s.q[1] - s.p[1]) ? 0 : 1;
    return within(s, text, kFrameReach) && std::min(s.p[along], s.q[along]) <= text[along] + kTouch &&
           std::max(s.p[along], s.q[along]) >= text[along + 2] - kTouch;
  };
  for (const KX_SHEET_item_t &t : items) {
    if (t.is_text != 1) continue;
    double value[4] = {t.box[0], t.box[1], t.box[2], t.box[3]};
    const bool boxed = is_boxed(b, t.owner);
    for (const KX_SHEET_item_t &s : items)
      if (boxed && s.is_text == 0 && frame_side(s, t.box))
        for (int c = 0; c < 2; ++c)
          value[c] = std::min(value[c], s.box[c]), value[c + 2] = std::max(value[c + 2], s.box[c + 2]);
    for (const KX_SHEET_item_t &s : items) {
      if (s.is_text != 0 || std::fabs(s.q[k] - s.p[k]) <= std::fabs(s.q[1 - k] - s.p[1 - k])) continue;
      if (within(s, t.box, kFrameReach) || arrow_side(s)) continue;
      const double g = kOffExtension + s.width / 2;
      const double near[4] = {value[0] - g, value[1] - g, value[2] + g, value[3] + g};
      if (segment_crosses(s.p, s.q, near)) return true;
    }
  }
  return false;
}

/* The box of the texts of each annotation that shows two or more (a
   label's lines, a note's), but `self`: a label keeps out of them whole, so
   that two labels never set their lines between each other's. */
struct text_block {
  tag_t owner;
  double box[4];
};

std::vector<text_block> text_blocks(const sheet_board *b, tag_t self) {
  std::vector<text_block> blocks;
  std::vector<int> counts;
  for (const KX_SHEET_item_t &it : b->items) {
    if (it.is_text != 1 || it.owner == NULL_TAG || it.owner == self) continue;
    size_t k = 0;
    while (k < blocks.size() && blocks[k].owner != it.owner) ++k;
    if (k == blocks.size()) {
      blocks.push_back({it.owner, {it.box[0], it.box[1], it.box[2], it.box[3]}});
      counts.push_back(0);
    }
    double *box = blocks[k].box;
    box[0] = std::min(box[0], it.box[0]), box[1] = std::min(box[1], it.box[1]);
    box[2] = std::max(box[2], it.box[2]), box[3] = std::max(box[3], it.box[3]);
    ++counts[k];
  }
  std::vector<text_block> several;
  for (size_t k = 0; k < blocks.size(); ++k)
    if (counts[k] >= 2) several.push_back(blocks[k]);
  return several;
}

/* Whether the item's texts, moved by (dx, dy), taken as one block, keep
   `clear` off every block. */
bool off_blocks(const std::vector<text_block> &blocks, const std::vector<KX_SHEET_item_t> &own, double dx, double dy,
                double clear) {
  double mine[4] = {1e300, 1e300, -1e300, -1e300};
  for (const KX_SHEET_item_t &it : own)
    if (it.is_text == 1)
      mine[0] = std::min(mine[0], it.box[0] + dx - clear), mine[1] = std::min(mine[1], it.box[1] + dy - clear),
      mine[2] = std::max(mine[2], it.box[2] + dx + clear), mine[3] = std::max(mine[3], it.box[3] + dy + clear);
  for (const text_block &b : blocks)
    if (boxes_meet(b.box, mine)) return false;
  return true;
}

/* Whether the move goes the way the item may go; `slide`: a linear
   dimension's text may also slide along its line (its line carried on to
   it), and its line come in towards what it measures (inward). */
bool allowed(place_kind kind, int out, const std::pair<double, double> &m, bool slide) {
  const double across = kind == kOutX ? m.first : kind == kOutY ? m.second : 0;
  if (kind != kOutX && kind != kOutY) return true;
  if (out == 0) return false;
  return slide || across * out > 0;
}

/* Whether an ordinate's text may move so on its second try: along its
   margin as far as any, and along its extension line (the line follows
   it) no more than kOffMargin: a text that meets a line wherever it stands
   on its margin (a view's edge across the room between two views, the
   table's line under the margin) stands a little off it instead. */
bool off_margin_allowed(place_kind kind, const std::pair<double, double> &m) {
  const double off = kind == kAlongX ? m.second : m.first;
  return std::fabs(off) <= kOffMargin;
}

/* Whether a dimension may move inward so: only one the frame stops or one
   set in a table's cell, and keeping its texts and its line out of the
   member views' areas: it comes in only as far as the room between a view
   and the frame (or the table) allows. */
bool inward_clear(const sheet_board *b, const std::vector<KX_SHEET_item_t> &own, place_kind kind, int out,
                  const std::pair<double, double> &m) {
  const double across = kind == kOutX ? m.first : kind == kOutY ? m.second : 0;
  if (across * out >= 0) return true;
  // Only a dimension the frame stops comes in: its texts a little further
  // out would leave the frame; or one set in a cell of the sheet's own
  // lines (a list placed by its own settings under the view), which it
  // would only go deeper into.
  bool stopped = in_a_cell(b, own, 0, 0);
  for (const KX_SHEET_item_t &it : own) {
    double box[4];
    moved_box(it, kind == kOutX ? kFrameRoom * out : 0, kind == kOutY ? kFrameRoom * out : 0, box);
    if (it.is_text == 1 && !inside_limit(b, box)) stopped = true;
  }
  if (!stopped) return false;
  // Its texts and its dimension line (the longest stroke along what it
  // measures; the extension lines reach into the view, that line may not).
  const int k = kind == kOutX ? 1 : 0;
  const KX_SHEET_item_t *line = nullptr;
  for (const KX_SHEET_item_t &it : own)
    if (it.is_text == 0 && std::fabs(it.q[k] - it.p[k]) > std::fabs(it.q[1 - k] - it.p[1 - k]) &&
        (!line || std::fabs(it.q[k] - it.p[k]) > std::fabs(line->q[k] - line->p[k])))
      line = &it;
  for (const KX_SHEET_item_t &it : own) {
    if (it.is_text != 1 && &it != line) continue;
    // (the line keeps its ends along what it measures: a slide only
    // carries it on to the text)
    double box[4];
    if (&it == line)
      moved_box(it, k == 1 ? m.first : 0, k == 0 ? m.second : 0, box);
    else
      moved_box(it, m.first, m.second, box);
    for (const sheet_view_area &v : b->views)
      if (!v.dimension && boxes_meet(v.box, box)) return false;
  }
  return true;
}

/* A coded note's bars drawn anew above it where it now stands. */
void redraw_bars(sheet_board *b, tag_t note, place_kind kind) {
  std::string value;
  if (kind == kCoded && coded_value(b, note, &value)) sheet_set_code39_note(note, value.c_str());
}

bool move_to(sheet_board *b, tag_t annotation, const double start[3], double dx, double dy) {
  double at[3] = {start[0] + dx, start[1] + dy, start[2]};
  return PLACE_CALL(b, UF_DRF_set_origin(annotation, at)) == 0;
}

/* The drawing's page in sheet millimetres. */
void page_size(const UF_DRAW_info_t &info, double *width, double *height) {
  static const double kMetric[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
  if (info.size_state == UF_DRAW_METRIC_SIZE) {
    int code = std::clamp(info.size.metric_size_code, 0, 4);
    *width = kMetric[code][0];
    *height = kMetric[code][1];
    return;
  }
  *width = info.size.custom_size.width;
  *height = info.size.custom_size.height;
}

/* The bars of the coded notes are sheet curves on the board: each note
   takes them as one item of its own (the box they fill), so that they move
   with it and nothing crosses them. */
void bars_to_their_notes(sheet_board *b) {
  std::vector<KX_SHEET_item_t> boxes;
  std::string value;
  KX_SHEET_item_t bars;
  for (const KX_SHEET_item_t &it : b->items)
    if (it.is_text == 1 && (boxes.empty() || boxes.back().owner != it.owner) && coded_value(b, it.owner, &value) &&
        bars_item(b, it.owner, value, &bars))
      boxes.push_back(bars);
  if (boxes.empty()) return;
  std::vector<KX_SHEET_item_t> kept;
  for (const KX_SHEET_item_t &it : b->items) {
    bool bar = false;
    for (const KX_SHEET_item_t &box : boxes) {
      const double grown[4] = {box.box[0] - 0.5, box.box[1] - 0.5, box.box[2] + 0.5, box.box[3] + 0.5};
      bar = bar || (it.owner == NULL_TAG && !it.is_text && contains(grown, it.box));
    }
    if (!bar) kept.push_back(it);
  }
  kept.insert(kept.end(), boxes.begin(), boxes.end());
  b->items.swap(kept);
  for (std::vector<int> &c : b->cells) c.clear();
  for (int i = 0; i < static_cast<int>(b->items.size()); ++i) index_item(b, i);
}

/* The cells along a side of the sheet: one a grid step and a margin, at
   most kMostCells (a sheet 20 m long, far past any drawing size; the edge
   cells take what lies beyond), counted before the conversion so that a
   side of no number or of any size gives a count an int holds. */
int board_cells(double extent) {
  const int kMostCells = 2000;
  const double cells = extent / kCell + 3;
  if (!(cells >= 3)) return 3;   // NaN too
  return cells >= kMostCells ? kMostCells : static_cast<int>(cells);
}

/* The dimensions of the board's texts whose value stands in a box. */
void find_boxed(sheet_board *b) {
  std::vector<tag_t> asked;
  for (const KX_SHEET_item_t &it : b->items) {
    if (it.is_text != 1 || it.owner == NULL_TAG) continue;
    if (std::find(asked.begin(), asked.end(), it.owner) != asked.end()) continue;
    asked.push_back(it.owner);
    int type = 0, subtype = 0;
    if (PLACE_CALL(b, UF_OBJ_ask_type_and_subtype(it.owner, &type, &subtype)) != 0 || type != UF_dimension_type)
      continue;
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    if (PLACE_CALL(b, UF_DRF_ask_object_preferences(it.owner, mpi, mpr, nullptr, nullptr)) == 0 &&
        mpi[UF_DRF_MPI_VALUE_FRAME] == 8)
      b->boxed.push_back(it.owner);
  }
}

/* The board of the drawing's items: all of them, or with `views` false all
   but its member views' (for what asks after the sheet's own lines and the
   texts alone: the views' hidden-line projections are most of a read). */
bool read_board(tag_t drawing, sheet_board *board, bool views) {
  UF_DRAW_info_t info;
  if (PLACE_CALL(board, UF_DRAW_ask_drawing_info(drawing, &info)) != 0) return false;
  board->items = items_of(board, drawing, views ? NULL_TAG : drawing);
  double width = 0, height = 0;
  page_size(info, &width, &height);
  board->origin[0] = -kCell;
  board->origin[1] = -kCell;
  board->columns = board_cells(width);
  board->rows = board_cells(height);
  board->cells.assign(static_cast<size_t>(board->columns * board->rows), {});
  for (int i = 0; i < static_cast<int>(board->items.size()); ++i) index_item(board, i);
  find_boxed(board);
  find_limit(board, width, height);
  find_view_areas(board);
  return !board->items.empty();
}

}  // namespace

bool sheet_board_read(tag_t drawing, sheet_board *board) { return read_board(drawing, board, true); }

bool sheet_board_free(const sheet_board *board, const KX_SHEET_item_t *own, int count, double dx, double dy,
                      tag_t self, bool pen) {
  for (int i = 0; i < count; ++i) {
    const KX_SHEET_item_t &it = own[i];
    double box[4];
    moved_box(it, dx, dy, box);
    if (!inside_limit(board, box)) return false;
    bool taken = it.is_text == 1   ? box_taken(board, box, self, false, it.width > 0)
                 : it.is_text == 2 ? box_taken(board, box, self, true)
                                   : stroke_on_text(board, it, dx, dy, self, pen);
    if (taken) return false;
  }
  return true;
}

/* What of an item its place decides: all of it, but the arrowhead at a
   leader's end, which stays where it points whatever the place (what lies
   under it moves, if it can). */
std::vector<KX_SHEET_item_t> placed_items(const std::vector<KX_SHEET_item_t> &items, place_kind kind) {
  if (kind != kLeader) return items;
  std::vector<KX_SHEET_item_t> out;
  for (const KX_SHEET_item_t &it : items)
    if (it.is_text != 2) out.push_back(it);
  return out;
}

bool lies_free(const sheet_board *board, const std::vector<KX_SHEET_item_t> &items, place_kind kind, tag_t self) {
  std::vector<KX_SHEET_item_t> placed = placed_items(items, kind);
  // A leader, or an angular dimension's arc drawn through its text's
  // place, must not run through its own text either; nor a linear
  // dimension's extension lines (its text longer than the span it measures
  // stands across them).
  if ((kind == kLeader || kind == kArc || kind == kOutX || kind == kOutY) && crosses_own_text(placed)) return false;
  if ((kind == kOutX || kind == kOutY) && extension_near_own_text(board, placed, kind == kOutX ? 0 : 1)) return false;
  // An ordinate's dogleg, drawn by the stack or the pass beside the texts
  // of the margin that meets its own at a corner, keeps its pen off them.
  return sheet_board_free(board, placed.data(), static_cast<int>(placed.size()), 0, 0, self,
                          kind == kAlongX || kind == kAlongY);
}

namespace {

/* What an angular dimension measures now: its value and text (an empty
   record for any other item, or when the host cannot tell). */
struct measure {
  bool known = false;
  double value = 0;
  std::string text;
};

measure measure_of(sheet_board *b, tag_t annotation, place_kind kind) {
  measure m;
  char text[UF_DRF_MAX_TEXT_BUFSIZE] = "";
  if (kind == kArc && PLACE_CALL(b, UF_DRF_ask_dim_value(annotation, &m.value, text)) == 0) {
    m.known = true;
    m.text = text;
  }
  return m;
}

/* Whether a moved angular dimension still measures the angle it did (its
   text on the other side of a line would measure the next sector). */
bool same_measure(sheet_board *b, tag_t annotation, place_kind kind, const measure &before) {
  if (kind != kArc) return true;
  measure now = measure_of(b, annotation, kind);
  return before.known && now.known && std::fabs(now.value - before.value) < 1e-9 && now.text == before.text;
}

/* The annotation where it now stands, its items on the board. */
bool take_place(sheet_board *board, tag_t annotation, place_kind kind, const std::vector<KX_SHEET_item_t> &now) {
  redraw_bars(board, annotation, kind);
  replace_items(board, annotation, now);
  ++board->moved;
  board->clearance = 0;
  return true;
}

/* The annotation's items but the strokes round its texts (a boxed
   value's frame): what is left of a dimension is its line, its arrows and
   its extension lines. */
std::vector<KX_SHEET_item_t> without_frames(const std::vector<KX_SHEET_item_t> &own) {
  std::vector<KX_SHEET_item_t> out;
  for (const KX_SHEET_item_t &s : own) {
    bool framing = false;
    for (const KX_SHEET_item_t &t : own)
      framing = framing || (s.is_text == 0 && t.is_text == 1 && s.box[0] >= t.box[0] - kFrameReach &&
                            s.box[2] <= t.box[2] + kFrameReach && s.box[1] >= t.box[1] - kFrameReach &&
                            s.box[3] <= t.box[3] + kFrameReach);
    if (!framing) out.push_back(s);
  }
  return out;
}

/* Whether the annotation's line stands on a view's stroke along the axis.
   Where the sheet asks for every line off the strokes (a crowded set-up
   view), its value's frame counts too; elsewhere the frame does not (a
   frame beside an edge reads as a frame, and the EDM sheets set boxed
   position values against their views' edges). */
bool line_on_outline(const sheet_board *board, const std::vector<KX_SHEET_item_t> &items, int axis) {
  return on_an_outline(board, board->frames_off_outlines ? items : without_frames(items), axis);
}

/* The axis (0: x, 1: y) a linear dimension's line keeps off the views'
   strokes along, or -1 for any other annotation. */
int outline_axis(place_kind kind) { return kind == kOutX ? 1 : kind == kOutY ? 0 : -1; }

/* sheet_place_annotation; `slide` for the second try of what found no free
   place: a linear dimension's text may then slide along its line too. */
bool place_annotation(sheet_board *board, tag_t drawing, tag_t annotation, bool slide) {
  if (const sheet_value_cell *cell = value_cell_of(board, annotation)) {
    fit_value(board, drawing, annotation, cell->box);
    return true;
  }
  std::vector<KX_SHEET_item_t> own = own_items(board, drawing, annotation);
  if (own.empty()) return true;
  const place_kind kind = kind_of(board, annotation, own);
  const bool note = kind == kNote || kind == kCoded;
  const tag_t home = note ? home_view(board, own) : NULL_TAG;
  const std::vector<text_block> blocks = kind == kLeader ? text_blocks(board, annotation) : std::vector<text_block>();
  // A linear dimension keeps its line off the views' strokes on every
  // sheet, where it stands and where the pass moves it: on an outline it
  // reads as the outline. Where no move within kOffOutlineReach further
  // keeps it off, the first place free of everything else is taken, where
  // it stands first (a line on an outline reads better than a value on a
  // line, or a dimension far from what it measures).
  const int line_axis = outline_axis(kind);
  const bool stands_free = moved_free(board, own, note ? kNote : kind, 0, 0, annotation, home) &&
                           off_blocks(blocks, own, 0, 0, 0) && lies_free(board, own, kind, annotation);
  if (stands_free && (line_axis < 0 || !line_on_outline(board, own, line_axis))) return true;
  double start[3];
  if (kind == kStays || PLACE_CALL(board, UF_DRF_ask_origin(annotation, start)) != 0) return stands_free;
  const int out = kind == kOutX ? outward(own, 0) : kind == kOutY ? outward(own, 1) : 0;
  int tries = 0;
  const measure before = measure_of(board, annotation, kind);
  if (kind == kArc && !before.known) return false;
  board->clearance = kClear;
  const int most_tries = slide ? kLeaderRetries : kLeaderTries;
  const bool ordinate_slide = slide && (kind == kAlongX || kind == kAlongY);
  slide = slide && (kind == kOutX || kind == kOutY);
  bool fallback = stands_free;
  std::pair<double, double> back(0, 0);
  for (const std::pair<double, double> &m : candidate_moves(slide || ordinate_slide ? kNote : kind)) {
    if (fallback && std::hypot(m.first, m.second) > std::hypot(back.first, back.second) + kOffOutlineReach) break;
    if ((ordinate_slide && !off_margin_allowed(kind, m)) || !allowed(kind, out, m, slide) ||
        !inward_clear(board, own, kind, out, m) ||
        !moved_free(board, own, kind, m.first, m.second, annotation, home) ||
        !off_blocks(blocks, own, m.first, m.second, kClear))
      continue;
    if (!move_to(board, annotation, start, m.first, m.second)) break;
    // A note's text moves as it is; a leader or an extension line is drawn
    // anew, so the whole item is tried where it ends.
    std::vector<KX_SHEET_item_t> now = own_items(board, drawing, annotation);
    const bool free_here =
        note || (lies_free(board, now, kind, annotation) && same_measure(board, annotation, kind, before));
    if (free_here && (line_axis < 0 || !line_on_outline(board, now, line_axis)))
      return take_place(board, annotation, kind, now);
    if (free_here) {
      if (!fallback) fallback = true, back = m;
      continue;
    }
    if (++tries >= most_tries) break;
  }
  if (fallback && (back.first != 0 || back.second != 0) && move_to(board, annotation, start, back.first, back.second))
    return take_place(board, annotation, kind, own_items(board, drawing, annotation));
  board->clearance = 0;
  move_to(board, annotation, start, 0, 0);
  return fallback;
}

}  // namespace

bool sheet_place_annotation(sheet_board *board, tag_t drawing, tag_t annotation) {
  return place_annotation(board, drawing, annotation, false);
}

int sheet_place_at_first_free(sheet_board *board, tag_t drawing, tag_t annotation, const double (*at)[2], int count,
                              int line_axis) {
  double start[3];
  std::vector<KX_SHEET_item_t> own = own_items(board, drawing, annotation);
  if (own.empty() || PLACE_CALL(board, UF_DRF_ask_origin(annotation, start)) != 0) return -1;
  const place_kind kind = kind_of(board, annotation, own);
  const auto free_at = [&](const std::vector<KX_SHEET_item_t> &items) {
    return lies_free(board, items, kind, annotation) &&
           (line_axis < 0 || (!on_an_outline(board, items, line_axis) && !near_own_extension(items, line_axis)));
  };
  // Where it stands, when free there, it stays: the host may have set its
  // text a little off the point it was asked for (nothing to move for).
  if (free_at(own)) {
    replace_items(board, annotation, own);
    return board->failed ? -1 : 0;
  }
  int taken = -1;
  if (board->sheet_lines.empty()) find_sheet_lines(board);
  for (int i = 0; i < count && taken < 0 && !board->failed; ++i) {
    // A place past a table's or a field's border is no place for it, free
    // or not: its text would be read as the table's.
    if (over_a_border(board, own, at[i][0] - start[0], at[i][1] - start[1])) continue;
    if (!move_to(board, annotation, start, at[i][0] - start[0], at[i][1] - start[1])) break;
    std::vector<KX_SHEET_item_t> now = own_items(board, drawing, annotation);
    if (free_at(now)) taken = i, own.swap(now);
  }
  if (taken < 0) {
    move_to(board, annotation, start, 0, 0);
    own = own_items(board, drawing, annotation);
  }
  replace_items(board, annotation, own);
  return board->failed ? -1 : taken;
}

int sheet_layout_pass(tag_t drawing, const tag_t *note_views, int count, bool frames_off_outlines, bool wide_pens) {
  sheet_board board;
  board.frames_off_outlines = frames_off_outlines;
  board.wide_pens = wide_pens;
  // A coded note's bars are drawn anew on the drawing shown: this one, for
  // the pass; the one shown before comes back.
  tag_t shown = NULL_TAG;
  PLACE_CALL(&board, UF_DRAW_ask_current_drawing(&shown));
  if (drawing != NULL_TAG && shown != drawing) PLACE_CALL(&board, UF_DRAW_open_drawing(drawing));
  if (drawing != NULL_TAG && !board.failed && sheet_board_read(drawing, &board)) {
    if (note_views && count > 0) board.note_views.assign(note_views, note_views + count);
    bars_to_their_notes(&board);
    std::vector<tag_t> owners;
    for (const KX_SHEET_item_t &it : board.items)
      if (it.owner != NULL_TAG && (owners.empty() || owners.back() != it.owner)) owners.push_back(it.owner);
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    find_value_cells(&board, owners);
    // What found no free place tries once more when everything after it
    // has found its own: an item made later (a label whose leader crossed
    // the way out) may have moved off that way since; a linear dimension
    // whose way out is taken then slides its text along its line, as a
    // draughtsman sets a text clear of an ordinate's line crossing it, or
    // comes in between the frame and its view when the frame stops it.
    std::vector<tag_t> stuck;
    for (tag_t a : owners)
      if (!place_annotation(&board, drawing, a, false)) stuck.push_back(a);
    // Two dimensions whose lines run through each other's texts hold each
    // other where they stand (a position's horizontal and vertical ones,
    // their extension lines meeting at one point): the first of them may
    // move with its lines over the texts of those after it, which then
    // move off them.
    // What is still stuck tries again, as long as one of them finds its
    // place: those that moved made room for one another (in a crowded
    // field the second of two texts on each other moves once the first
    // has slid off along its line).
    for (int round = 0; round < kStuckRounds && !stuck.empty(); ++round) {
      std::vector<tag_t> left;
      for (size_t i = 0; i < stuck.size(); ++i) {
        board.yielding.assign(stuck.begin() + static_cast<long>(i) + 1, stuck.end());
        if (!(round > 0 && place_annotation(&board, drawing, stuck[i], false)) &&
            !place_annotation(&board, drawing, stuck[i], true))
          left.push_back(stuck[i]);
      }
      if (left.size() == stuck.size()) break;
      stuck.swap(left);
    }
    board.yielding.clear();
  }
  if (shown != NULL_TAG && shown != drawing) PLACE_CALL(&board, UF_DRAW_open_drawing(shown));
  return board.failed ? -1 : board.moved;
}

double sheet_keep_clear_of(tag_t drawing, tag_t annotation, tag_t other, int away, double clearance) {
  sheet_board board;
  const std::vector<KX_SHEET_item_t> own = items_of(&board, drawing, annotation);
  const std::vector<KX_SHEET_item_t> theirs = items_of(&board, drawing, other);
  double shift = 0;
  for (const KX_SHEET_item_t &t : own) {
    if (t.is_text != 1) continue;
    for (const KX_SHEET_item_t &o : theirs) {
      // Only what stands level with the text can come in its way across.
      if (o.box[3] <= t.box[1] - clearance || o.box[1] >= t.box[3] + clearance) continue;
      const double need = away < 0 ? t.box[2] + clearance - o.box[0] : o.box[2] + clearance - t.box[0];
      const bool beyond = away < 0 ? o.box[2] < t.box[0] : o.box[0] > t.box[2];
      if (!beyond) shift = std::max(shift, need);
    }
  }
  double origin[3];
  if (board.failed || shift <= 0) return board.failed ? -1 : 0;
  if (PLACE_CALL(&board, UF_DRF_ask_origin(annotation, origin)) != 0) return -1;
  origin[0] += away < 0 ? -shift : shift;
  return PLACE_CALL(&board, UF_DRF_set_origin(annotation, origin)) == 0 ? shift : -1;
}

int sheet_cell_free_span(tag_t drawing, double x, double y, double span[2]) {
  sheet_board board;
  // The cell's lines and the texts in it: no view draws either.
  if (!read_board(drawing, &board, false) || board.failed) return 0;
  find_sheet_lines(&board);
  // A title block's row may hold several captions and values between
  // its lines with no line between them: the row is the cell, and the
  // captions bound the run.
  double cell[4];
  if (!cell_around(&board, x, y, cell, true)) return 0;
  span[0] = cell[0], span[1] = cell[2];
  for (const KX_SHEET_item_t &it : board.items) {
    if (it.is_text != 1 || it.box[1] > y || it.box[3] < y || it.box[2] <= cell[0] || it.box[0] >= cell[2]) continue;
    if ((it.box[0] + it.box[2]) / 2 < x)
      span[0] = std::max(span[0], it.box[2]);
    else
      span[1] = std::min(span[1], it.box[0]);
  }
  return span[0] < span[1] ? 1 : 0;
}

namespace {

/* The nearest of the drawing's own level lines reaching into x0..x1 on one
   side of `at`: the highest below it, or the lowest above it. */
double nearest_level_line(tag_t drawing, double x0, double x1, double at, bool below) {
  sheet_board board;
  double best = below ? -1e300 : 1e300;
  for (const KX_SHEET_item_t &it : items_of(&board, drawing, drawing)) {
    if (it.owner != NULL_TAG || it.is_text != 0 || std::fabs(it.p[1] - it.q[1]) >= 1e-3 ||
        std::max(it.p[0], it.q[0]) <= x0 || std::min(it.p[0], it.q[0]) >= x1)
      continue;
    if (below && it.p[1] < at) best = std::max(best, it.p[1]);
    if (!below && it.p[1] > at) best = std::min(best, it.p[1]);
  }
  return best;
}

}  // namespace

double sheet_highest_line_below(tag_t drawing, double x0, double x1, double below) {
  return nearest_level_line(drawing, x0, x1, below, true);
}

double sheet_lowest_line_above(tag_t drawing, double x0, double x1, double above) {
  return nearest_level_line(drawing, x0, x1, above, false);
}

std::vector<tag_t> sheet_part_drawings(void) {
  int count = 0;
  tag_t *list = nullptr;
  std::vector<tag_t> out;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &list)) != 0) return out;
  out.assign(list, list + count);
  UF_free(list);
  return out;
}

int sheet_take_back_sheetless_run(UF_UNDO_mark_id_t mark, const std::vector<tag_t> &before) {
  if (mark == 0) return 0;
  int count = 0;
  tag_t *list = nullptr;
  if (UF_CALL(UF_DRAW_ask_drawings(&count, &list)) != 0) return 0;
  bool made = false;
  for (int i = 0; i < count && !made; ++i) made = std::find(before.begin(), before.end(), list[i]) == before.end();
  UF_free(list);
  if (made) return 0;
  return UF_CALL(UF_UNDO_undo_to_mark(mark, NULL)) == 0;
}

void sheet_end_run(const char *done_text, bool finished, UF_UNDO_mark_id_t mark, int failures_before, bool saved) {
  if (MY_reported_call_failures() == failures_before) {
    if (finished) MY_show_run_end(done_text, failures_before);
    return;
  }
  if (mark != 0 && UF_CALL(UF_UNDO_undo_to_mark(mark, NULL)) == 0) {
    if (saved && UF_CALL(UF_PART_save()) != 0) {
      MY_show_message("运行中有错误(见信息窗口), 图纸已撤销, 但零件没有保存: 文件中可能仍有运行中保存的图纸, 请检查!");
      return;
    }
    MY_show_message("运行中有错误(见信息窗口), 图纸已撤销, 没有生成!");
    return;
  }
  MY_show_run_end(done_text, failures_before);
}

int sheet_lay_out_run_sheets(const std::vector<tag_t> &before, tag_t continued, const tag_t *note_views, int count) {
  int moved = 0;
  bool failed = false;
  for (tag_t d : sheet_part_drawings()) {
    if (d != continued && std::find(before.begin(), before.end(), d) != before.end()) continue;
    const int n = sheet_layout_pass(d, note_views, count);
    if (n < 0) failed = true;
    else moved += n;
  }
  if (failed) uc1601("图纸排版没有完成: 有的文字可能仍在图线或其它文字上, 请检查图纸!", 1);
  return failed ? -1 : moved;
}
