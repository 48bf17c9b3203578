"""Tables, title blocks and notes as a draughtsman reads them off a page
(pdf_drawing.Page), for the sheet check:

- cell lines: the upright strokes that no view draws, pieces on one line
  joined (a table draws every cell's sides, so shared sides come twice),
  but those an arrowhead's tip stands on: a dimension's lines (its
  extension lines and its dimension line between them close a box round
  its value and a neighbour's, and no table draws arrows);
- the cell round a point: the nearest such lines above, below, left and
  right of it, when all four close it (each side drawn along its whole
  length), no other line runs through it and it is a table's size;
- tables: three or more rows drawn across one width, closed at both ends;
- text lines: the words drawn one after the other on one base line, close
  enough to be one line of text;
- blocks: text lines drawn one after the other, of one size and turn,
  stacked at a line pitch and aligned (a note or a label of several lines);
- boxed texts: a text with a closed rectangle drawn tight round it (a
  dimension's inspection box)."""
import bisect
import collections

import sheet_dimensions
from sheet_geometry import Frame, box_of, centre

FLAT = 0.05          # points an upright stroke may lean
SAME_LINE = 0.35     # points two pieces of one cell line may lie apart across it
JOIN = 0.8           # points of gap two pieces of one cell line may leave along it
MIN_SIDE = 2.0       # points: shorter strokes close no cell (arrowheads, ticks)
ENDS = 0.6           # points a cell's side may stop short of its corner
CELL_MAX = (300.0, 90.0)   # points: the widest and tallest a table's cell is (a frame's field is no cell)


class CellLines:
    """The page's upright strokes outside its views, joined into lines."""

    def __init__(self, page):
        rows, columns = [], []
        views = page.segment_views or [0] * len(page.segments)
        for (p, q, _w), view in zip(page.segments, views):
            if view:
                continue
            if abs(p[1] - q[1]) <= FLAT and abs(p[0] - q[0]) >= MIN_SIDE:
                rows.append(((p[1] + q[1]) / 2, min(p[0], q[0]), max(p[0], q[0])))
            elif abs(p[0] - q[0]) <= FLAT and abs(p[1] - q[1]) >= MIN_SIDE:
                columns.append(((p[0] + q[0]) / 2, min(p[1], q[1]), max(p[1], q[1])))
        self.rows = joined(rows)          # (y, x0, x1), by y
        self.columns = joined(columns)    # (x, y0, y1), by x
        self.row_at = [r[0] for r in self.rows]
        self.column_at = [c[0] for c in self.columns]
        # A cell's sides and a table's lines are taken from the lines no
        # arrowhead stands on; every line still keeps a cell from holding it.
        tips = arrow_tips(page)
        self.side_rows = [r for r in self.rows if not carries_tip(r, tips, 1)]
        self.side_columns = [c for c in self.columns if not carries_tip(c, tips, 0)]
        self.side_row_at = [r[0] for r in self.side_rows]
        self.side_column_at = [c[0] for c in self.side_columns]

    def cell_at(self, x, y):
        """The cell (x0, y0, x1, y1) round the point; None outside any (or in
        one another line runs through: the lines are no table's there)."""
        top = nearest(self.side_rows, self.side_row_at, y, x, -1)
        bottom = nearest(self.side_rows, self.side_row_at, y, x, +1)
        left = nearest(self.side_columns, self.side_column_at, x, y, -1)
        right = nearest(self.side_columns, self.side_column_at, x, y, +1)
        if None in (top, bottom, left, right):
            return None
        box = (left, top, right, bottom)
        if box[2] - box[0] > CELL_MAX[0] or box[3] - box[1] > CELL_MAX[1]:
            return None
        if not (drawn_along(self.side_rows, self.side_row_at, top, left, right) and
                drawn_along(self.side_rows, self.side_row_at, bottom, left, right) and
                drawn_along(self.side_columns, self.side_column_at, left, top, bottom) and
                drawn_along(self.side_columns, self.side_column_at, right, top, bottom)):
            return None
        if (runs_inside(self.rows, self.row_at, top, bottom, left, right) or
                runs_inside(self.columns, self.column_at, left, right, top, bottom)):
            return None
        return box

    def tables(self):
        """The tables' boxes: three or more rows drawn across one width, closed
        at both ends by lines down the whole of them."""
        groups = []
        for y, x0, x1 in self.side_rows:
            for g in groups:
                if abs(g[0] - x0) <= ENDS and abs(g[1] - x1) <= ENDS:
                    g[2].append(y)
                    break
            else:
                groups.append((x0, x1, [y]))
        out = []
        for x0, x1, ys in groups:
            if len(ys) < 3:
                continue
            top, bottom = min(ys), max(ys)
            if drawn_along(self.side_columns, self.side_column_at, x0, top, bottom) and \
                    drawn_along(self.side_columns, self.side_column_at, x1, top, bottom):
                out.append((x0, top, x1, bottom))
        return out


def joined(lines):
    """Pieces (at, lo, hi) on one line (within SAME_LINE) joined where they meet."""
    out = []
    for at, lo, hi in sorted(lines):
        for k in range(len(out) - 1, -1, -1):
            o_at, o_lo, o_hi = out[k]
            if at - o_at > SAME_LINE:
                out.append((at, lo, hi))
                break
            if lo <= o_hi + JOIN and o_lo <= hi + JOIN:
                out[k] = (o_at, min(o_lo, lo), max(o_hi, hi))
                break
        else:
            out.append((at, lo, hi))
    out.sort()
    return out


def arrow_tips(page):
    """The tips of the arrowheads drawn outside the views."""
    return [a.tip for a in sheet_dimensions.arrowheads(page)]


def carries_tip(line, tips, axis):
    """Whether an arrowhead's tip stands on the line (at, lo, hi), `at` its
    place on the axis (1 for a row, 0 for a column): a dimension's line,
    no cell's side."""
    at, lo, hi = line
    return any(abs(t[axis] - at) <= SAME_LINE and lo - ENDS <= t[1 - axis] <= hi + ENDS for t in tips)


def nearest(lines, at, pos, along, direction):
    """Where the nearest line before (direction -1) or after (+1) pos lies that
    spans `along`; None when there is none."""
    i = bisect.bisect_left(at, pos)
    indices = range(i - 1, -1, -1) if direction < 0 else range(i, len(lines))
    for k in indices:
        a, lo, hi = lines[k]
        if a == pos:
            continue
        if lo - ENDS <= along <= hi + ENDS:
            return a
    return None


def drawn_along(lines, at, pos, lo, hi):
    """Whether a line at pos is drawn from lo to hi."""
    i = bisect.bisect_left(at, pos - SAME_LINE)
    while i < len(lines) and lines[i][0] <= pos + SAME_LINE:
        if lines[i][1] <= lo + ENDS and lines[i][2] >= hi - ENDS:
            return True
        i += 1
    return False


def runs_inside(lines, at, lo, hi, a, b):
    """Whether a line between lo and hi (exclusive) runs into the span a..b."""
    i = bisect.bisect_right(at, lo + SAME_LINE)
    while i < len(lines) and lines[i][0] < hi - SAME_LINE:
        if lines[i][1] < b - ENDS and lines[i][2] > a + ENDS:
            return True
        i += 1
    return False


# ------------------------------------------------------------ text lines

TextLine = collections.namedtuple("TextLine", "text quad size angle words")


def union_quad(base, other):
    """The rectangle along base's frame that holds both quads."""
    f = Frame(base)
    pts = [f.local(p) for p in base + other]
    u0, v0 = min(p[0] for p in pts), min(p[1] for p in pts)
    u1, v1 = max(p[0] for p in pts), max(p[1] for p in pts)

    def at(u, v):
        return (f.origin[0] + u * f.u[0] + v * f.v[0], f.origin[1] + u * f.u[1] + v * f.v[1])
    return (at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1))


def same_style(a_size, a_angle, b_size, b_angle, size_tolerance):
    turn = abs((a_angle - b_angle + 180) % 360 - 180)
    return turn < 0.5 and abs(a_size - b_size) <= size_tolerance * max(a_size, b_size)


def text_lines(words):
    """The page's words joined into lines: one after the other in the
    drawing, one size and turn, one base line, at most a wide space apart."""
    out = []
    for w in words:
        quad = w.quad or ((w.box[0], w.box[3]), (w.box[2], w.box[3]), (w.box[2], w.box[1]), (w.box[0], w.box[1]))
        if out:
            last = out[-1]
            if same_style(last.size, last.angle, w.height, w.angle, 0.02):
                f = Frame(last.quad)
                pts = [f.local(p) for p in quad]
                u0 = min(p[0] for p in pts)
                v0, v1 = min(p[1] for p in pts), max(p[1] for p in pts)
                on_line = abs(v0) < 0.3 * w.height or abs(v1 - f.lv) < 0.3 * w.height
                if on_line and f.lu - 0.05 * w.height <= u0 <= f.lu + 0.7 * w.height:
                    out[-1] = TextLine(last.text + " " + w.text, union_quad(last.quad, quad), last.size,
                                       last.angle, last.words + [w])
                    continue
        out.append(TextLine(w.text, quad, w.height, w.angle, [w]))
    return out


def follows_in_block(upper, lower):
    """Whether `lower` is the next line of `upper`'s note: one size (fonts of
    one note differ a little in their em) and turn, below it at a line pitch,
    aligned at its left, centre or right."""
    if not same_style(upper.size, upper.angle, lower.size, lower.angle, 0.06):
        return False
    f = Frame(upper.quad)
    pts = [f.local(p) for p in lower.quad]
    u0, u1 = min(p[0] for p in pts), max(p[0] for p in pts)
    v0, v1 = min(p[1] for p in pts), max(p[1] for p in pts)
    size = upper.size
    drop = f.lv / 2 - (v0 + v1) / 2
    if not 0.8 * size <= drop <= 2.8 * size:
        return False
    slack = 0.3 * size
    return abs(u0) <= slack or abs(u1 - f.lu) <= slack or abs((u0 + u1) / 2 - f.lu / 2) <= slack


def blocks(lines):
    """Lines gathered into notes: [[TextLine, ...], ...] in drawing order."""
    out = []
    for line in lines:
        if out and follows_in_block(out[-1][-1], line):
            out[-1].append(line)
        else:
            out.append([line])
    return out


# ------------------------------------------------------------ boxed texts

def rectangles(page):
    """The closed stroked outlines of four sides, as upright boxes (turned
    ones by their own box: the inspection box of a turned dimension text is
    upright when the text is)."""
    out = []
    for sub in page.outlines:
        if len(sub) == 5:
            b = box_of(sub)
            if b[2] - b[0] > MIN_SIDE and b[3] - b[1] > MIN_SIDE and \
                    all(abs(p[0] - q[0]) <= FLAT or abs(p[1] - q[1]) <= FLAT for p, q in zip(sub, sub[1:])):
                out.append(b)
    return out


def boxed_texts(lines, boxes):
    """(box, line) for each rectangle drawn tight round one text line: the
    line inside it with at most its size of room on every side."""
    out = []
    for b in boxes:
        inside = []
        for line in lines:
            x, y = centre(line.quad)
            if b[0] < x < b[2] and b[1] < y < b[3]:
                inside.append(line)
        if len(inside) != 1:
            continue
        line = inside[0]
        ink = box_of(line.quad)
        room = max(ink[0] - b[0], ink[1] - b[1], b[2] - ink[2], b[3] - ink[3])
        if min(ink[0] - b[0], ink[1] - b[1], b[2] - ink[2], b[3] - ink[3]) > -0.5 and room <= line.size:
            out.append((b, line))
    return out
