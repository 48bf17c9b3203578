/* The layout pass of a sheet: what the drawing shows, item by item (texts
   with their boxes, strokes as segments, each with the annotation, view or
   table that draws it), and the moves that take a note, a label or an ID
   symbol off whatever it would lie on. A configured point is where an item
   starts: one that lies on another text, on a view's contents, on a
   dimension, frame or table line, or past the frame, goes to the nearest
   free place (a note stays out of the views' areas and the linear
   dimensions' spans, but one set wholly inside a view that carries notes
   may stay inside it; a label keeps its
   leader's end, so it moves along its leader;
   an ordinate's text moves along its margin and its extension line takes a
   dogleg, and one that finds no place on its margin stands a little off
   it, along its extension line; a linear dimension's own extension lines
   keep off its text too); one with no free place within reach stays where
   it was put.
   A value in a cell of the sheet's own lines (a title-block or list cell)
   belongs to it: it stays, shortened with "…" at a character when it is
   wider than its cell, and whatever else lies on it moves; a note moved
   keeps out of the cells. */
#ifndef KX_SHEET_PLACE_H
#define KX_SHEET_PLACE_H

#include <vector>

#include "kx_sheet_out.h"
#include "uf_defs.h"
#include "uf_undo.h"

/* A member view's area on the sheet, the box of what it shows; or a linear
   dimension's, the box of its lines and text. */
struct sheet_view_area {
  tag_t view;
  bool dimension;
  double box[4];
};

/* A cell of the sheet's own lines (a title-block or list cell) and a value
   it holds: a note whose origin lies in it and whose text lies on no value
   the cell holds from before. */
struct sheet_value_cell {
  tag_t note;
  double box[4];
};

/* The items of one drawing in a grid of cells, the views' areas (and
   those that carry notes), and the frame texts must stay inside (the box
   of the sheet's own curves, else the page). */
struct sheet_board {
  std::vector<KX_SHEET_item_t> items;
  std::vector<sheet_view_area> views;
  std::vector<tag_t> note_views;
  std::vector<sheet_value_cell> value_cells;
  std::vector<KX_SHEET_item_t> sheet_lines;     // the sheet's own strokes: the cells' lines
  std::vector<std::vector<int>> cells;
  // Dimensions whose value stands in a box (an inspection dimension): other
  // texts keep off its frame, not only off its text.
  std::vector<tag_t> boxed;
  int columns = 0, rows = 0;
  double origin[2] = {0, 0};
  double limit[4] = {0, 0, 0, 0};
  double clearance = 0;   // what a text tried at a new place keeps clear of other texts
  // Annotations still to be placed once more, whose texts a stroke may pass
  // over for now: they move after, off the lines of what moved before them.
  std::vector<tag_t> yielding;
  // A linear dimension's value frame counts with its line against the
  // views' strokes (a crowded view's head sizes, whose lanes cross
  // neighbours, keep their frames off the outlines too).
  bool frames_off_outlines = false;
  // A stroke wider than a normal pen (a shop's thick dimension lines) keeps
  // the ink it reaches past a text's box off that text.
  bool wide_pens = false;
  int moved = 0;          // items the pass moved
  bool failed = false;    // a host call failed (reported): the sheet may not be laid out
};

/* Reads the drawing's items into the board; false when the host cannot
   draw it (nothing to lay out). */
bool sheet_board_read(tag_t drawing, sheet_board *board);

/* Whether items (of the annotation `self`), moved by (dx, dy), lie free:
   each inside the limit; a text on no other text or filled shape and
   crossed by no other stroke; a filled shape on no other text; a stroke
   across no other text (with `pen`, its ink: half its pen each side). */
bool sheet_board_free(const sheet_board *board, const KX_SHEET_item_t *own, int count, double dx, double dy,
                      tag_t self, bool pen = false);

/* Moves the annotation to the nearest free place within reach when it does
   not lie free where it stands, and takes its items onto the board where it
   ends; true when it lies free there. */
bool sheet_place_annotation(sheet_board *board, tag_t drawing, tag_t annotation);

/* Leaves the annotation where it stands when it lies free there (its
   texts and strokes, as the pass judges them), else sets its origin at the
   first of the count points `at` where it does (a point past a table's or
   a field's border from where it stands is skipped), and takes its items onto
   the board where it ends: a builder that knows the few places a text may
   go (either side of what it measures, a lane further out; the first where
   it was put) tries them before the pass, which moves by small steps.
   Returns the index of the point taken (0 when it stays); -1 when none is
   free (the annotation is back where it stood, its items taken onto the
   board) or a host call failed (reported). With line_axis 0 (x) or 1 (y),
   a place where one of its strokes along that axis runs on a view's stroke
   (a dimension line on an electrode's outline), or where its text comes
   near its own strokes across it (a value touching its own extension
   line), is not free either. */
int sheet_place_at_first_free(sheet_board *board, tag_t drawing, tag_t annotation, const double (*at)[2], int count,
                              int line_axis = -1);

/* The pass over a finished drawing: its notes, labels, ID symbols, linear
   and ordinate dimensions in the order they were made, each placed by
   sheet_place_annotation, and those that found no free place once more
   after the rest (a later item may have moved off their way); a coded note
   takes its bars (sheet curves above it) along, drawn anew where it ends. Returns the number of items moved,
   or -1 when a host call failed (reported to the listing window; what was
   laid out stays). note_views: the views notes may stand on (the
   insert's, for its marks and notes). A linear dimension keeps its line
   off the views' strokes, where it stands and where it is moved, where a
   place lies near; frames_off_outlines: its value's frame keeps off them
   too; wide_pens: a
   stroke's ink past a normal pen counts against the texts it passes. */
int sheet_layout_pass(tag_t drawing, const tag_t *note_views, int count, bool frames_off_outlines = false,
                      bool wide_pens = false);

/* Moves the annotation across (away: +1 to the right, -1 to the left) as
   far as it takes for its texts to keep `clearance` from every item of
   `other` level with them: a note a builder sets at a fixed distance from
   a dimension, whose text and box the host draws wider than the distance
   allowed for. Returns the distance moved (0 when it was clear), -1 when a
   host call failed (reported). */
double sheet_keep_clear_of(tag_t drawing, tag_t annotation, tag_t other, int away, double clearance);

/* The free run across a cell of the drawing's own lines at (x, y): from
   the cell's left line to its right (a row of a title block without
   upright lines between its captions is one cell, however wide), less the
   texts standing level with y in it (the captions a value shares its row
   or cell with): span[0], span[1]. 0 when no cell of the sheet's lines
   holds the point (or a host call failed, reported). */
int sheet_cell_free_span(tag_t drawing, double x, double y, double span[2]);

/* The highest of the drawing's own level lines (its frame, title block and
   template tables) that lies below `below` and reaches into x0..x1: where a
   column stacking downwards there meets them. -1e300 when none does (or a
   host call failed, reported). */
double sheet_highest_line_below(tag_t drawing, double x0, double x1, double below);

/* The lowest of those lines that lies above `above` and reaches into x0..x1:
   where a lane set out upwards there meets the frame. 1e300 when none does
   (or a host call failed, reported). */
double sheet_lowest_line_above(tag_t drawing, double x0, double x1, double above);

/* The part's drawings in its order (none when the host cannot list them). */
std::vector<tag_t> sheet_part_drawings(void);

/* A run's sheets laid out once they are finished: the part's drawings not
   in `before` (those the run made) and `continued` (a sheet it drew on
   again; NULL_TAG for none), each by sheet_layout_pass. A pass that failed
   is said in a box, as the sheets may not be wholly laid out. Returns the
   items moved, or -1 when a pass failed. */
int sheet_lay_out_run_sheets(const std::vector<tag_t> &before, tag_t continued, const tag_t *note_views, int count);

/* A run that stopped before it made a sheet goes back to its undo mark
   (set before its first change): the model views, points, boxes, work
   layer and view style it set up for sheets it never drew would otherwise
   stay in the part. A run that made a sheet keeps it, as does one with no
   mark or whose drawings cannot be listed (reported): nothing then tells
   its sheets from the part's. `before`: the part's drawings at the mark.
   1 when the run was taken back. */
int sheet_take_back_sheetless_run(UF_UNDO_mark_id_t mark, const std::vector<tag_t> &before);

/* The end of a sheet run that drew, once the session is given back:
   done_text boxed when no call failed since failures_before and the run
   finished. A sheet that met a failure lacks what the failed call would
   have drawn (a view, a note, a dimension; a failed read can draw an empty
   view without a word) and would go to the shop as if whole: the part goes
   back to mark and the end says so (the failures, and the mark if it
   cannot be gone back to, are in the listing window). saved: the run may
   have saved the part on its way, so the part taken back is saved again
   and the file holds the part as the run found it. */
void sheet_end_run(const char *done_text, bool finished, UF_UNDO_mark_id_t mark, int failures_before,
                   bool saved = false);

#endif
