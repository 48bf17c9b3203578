#!/usr/bin/env python3
"""Measures on a sheet PDF's own drawing (pdf_drawing.py) what the sheet
check does not: whether a view stands where its dimensions measure it, and
how a sheet's chamfer labels reach their electrodes.

    sheet_measures.py views SHEET.pdf
        every linear dimension of the electrode's own views (the right half
        of the page): a dimension line with an arrowhead at each end, and at
        each end, beyond the line, an edge of the view it measures running
        across it (a view drawn away from its dimensions leaves them
        measuring nothing). Prints each page's dimensions and what failed.

    sheet_measures.py leaders SHEET.pdf MAX_MM
        the leader of every chamfer label ("C" and its number): the strokes
        that run from the label's text to its arrowhead. Fails when a
        leader is longer than MAX_MM sheet millimetres or when two leaders
        cross.

    sheet_measures.py slots SHEET.pdf
        every slot of an EDM chart (its captions "视图一" and "视图二"): the
        view beside each caption, above the first's and below the
        second's, draws its electrode (some ink there). A view whose border
        misses its body leaves its slot empty.

    sheet_measures.py clear SHEET.pdf REGEX MM
        every text matching REGEX keeps MM sheet millimetres of paper
        between its ink and any stroke or other text (a note set by its
        builder against a dimension's box must not touch it).

    sheet_measures.py out-of-cells SHEET.pdf REGEX
        no text matching REGEX stands in a cell of the sheet's own lines
        (a title-block or table cell: lines on its four sides nearer than
        half the page's width and a quarter of its height), where it would
        be read as that cell's value.

    sheet_measures.py in-cells SHEET.pdf REGEX
        every text matching REGEX stands inside one cell, its ink off the
        cell's lines and clear of the other texts of the cell.

    sheet_measures.py tables-clear SHEET.pdf REGEX MM
        every table (sheet_cells: three or more rows across one width,
        closed at both ends) holding a text matching REGEX, one standing
        apart from the sheet's other tables, keeps MM sheet millimetres of
        paper from every stroke a view draws, and no other stroke runs into
        it from outside (a dimension's line drawn across a list placed by
        its own settings).

Exit status 0 when all holds, 1 otherwise, 2 for bad usage."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pdf_drawing  # noqa: E402
import sheet_cells  # noqa: E402

MM = 25.4 / 72     # millimetres per point
FLAT = 0.05        # millimetres a stroke may lean and still be horizontal or vertical
NEAR = 0.6         # millimetres between a line's end and the arrowhead or stroke that meets it


def mm_segments(page):
    """The page's strokes in sheet millimetres, y up: ((x0, y0), (x1, y1))."""
    h = page.height
    return [((a[0] * MM, (h - a[1]) * MM), (b[0] * MM, (h - b[1]) * MM)) for a, b, _w in page.segments]


def mm_fills(page):
    h = page.height
    out = []
    for points, colour in page.fills:
        if colour == (1.0, 1.0, 1.0):
            continue
        xs = [p[0] * MM for p in points]
        ys = [(h - p[1]) * MM for p in points]
        out.append((min(xs), min(ys), max(xs), max(ys)))
    return out


def mm_box(word, page):
    x0, y0, x1, y1 = word.box
    return x0 * MM, (page.height - y1) * MM, x1 * MM, (page.height - y0) * MM


def at_point(box, x, y, by=NEAR):
    return box[0] - by <= x <= box[2] + by and box[1] - by <= y <= box[3] + by


def dimension_lines(segments, fills, x_from):
    """Horizontal and vertical strokes right of x_from with an arrowhead at
    each end: (axis along which it measures, its ends' coordinates, where it
    stands across)."""
    out = []
    for (a, b) in segments:
        if min(a[0], b[0]) < x_from:
            continue
        for k in (0, 1):
            if abs(a[1 - k] - b[1 - k]) > FLAT or abs(a[k] - b[k]) < 2:
                continue
            ends = sorted((a, b), key=lambda p: p[k])
            if all(any(at_point(f, p[0], p[1]) for f in fills) for p in ends):
                out.append((k, ends[0][k], ends[1][k], a[1 - k]))
    return out


def edge_across(segments, k, at, line_at):
    """Whether a stroke of the view runs across the dimension's axis k at
    `at` beyond the dimension line (an edge the extension line comes from):
    a stroke across k with an end at `at`, or one along k that passes it,
    lying wholly on one side of the line, away from it by more than NEAR."""
    for (a, b) in segments:
        lo, hi = min(a[1 - k], b[1 - k]), max(a[1 - k], b[1 - k])
        if lo <= line_at + NEAR and hi >= line_at - NEAR:
            continue
        along = abs(a[k] - b[k]) > FLAT
        if not along and abs(a[k] - at) <= NEAR:
            return True
        if along and min(a[k], b[k]) - NEAR <= at <= max(a[k], b[k]) + NEAR and hi - lo <= FLAT:
            # an edge lying along the axis, ending at or running past `at`
            if abs(a[k] - at) <= NEAR or abs(b[k] - at) <= NEAR:
                return True
    return False


def views(pdf):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        segments, fills = mm_segments(page), mm_fills(page)
        lines = dimension_lines(segments, fills, page.width * MM / 2)
        bad = []
        for k, lo, hi, across in lines:
            # The dimension's own extension lines start at its ends; the view's
            # edges are the strokes there that stop short of the line.
            others = [s for s in segments if not (min(s[0][1 - k], s[1][1 - k]) - NEAR <= across
                                                   <= max(s[0][1 - k], s[1][1 - k]) + NEAR)]
            for end in (lo, hi):
                if not edge_across(others, k, end, across):
                    bad.append("%s dimension at %.1f: nothing drawn at its end %.1f" % ("xy"[k], across, end))
        print("page %d: %d dimensions of the electrode's views%s" % (n, len(lines), "".join("; " + b for b in bad)))
        ok = ok and not bad and bool(lines)
    return ok


def crossing(p, q, r, s):
    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    d1, d2, d3, d4 = side(p, q, r), side(p, q, s), side(r, s, p), side(r, s, q)
    return d1 * d2 < -1e-9 and d3 * d4 < -1e-9


def follow(segments, fills, first, end):
    """The strokes end to end from the stroke `first` (its free end at
    `end`) to an arrowhead, or None when they lead to none within five."""
    path, used = [segments[first]], {first}
    while not any(at_point(f, end[0], end[1]) for f in fills):
        nxt = None
        for j, (a, b) in enumerate(segments):
            if j in used:
                continue
            if abs(a[0] - end[0]) <= 0.05 and abs(a[1] - end[1]) <= 0.05:
                nxt = (j, b)
            elif abs(b[0] - end[0]) <= 0.05 and abs(b[1] - end[1]) <= 0.05:
                nxt = (j, a)
            if nxt:
                break
        if not nxt or len(path) > 4:
            return None
        used.add(nxt[0])
        path.append(segments[nxt[0]])
        end = nxt[1]
    return path


def leader_of(box, segments, fills):
    """The strokes of a label's leader: from a stroke with one end at the
    text's box, stroke after stroke end to end, to an arrowhead (the
    shortest such way when several strokes start at the box)."""
    ways = []
    for i, (a, b) in enumerate(segments):
        for p, q in ((a, b), (b, a)):
            if at_point(box, p[0], p[1], 1.5) and not at_point(box, q[0], q[1], 0):
                path = follow(segments, fills, i, q)
                if path:
                    ways.append(path)
    return min(ways, key=path_length) if ways else None


def path_length(path):
    return sum(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for a, b in path)


def leaders(pdf, longest):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        segments, fills = mm_segments(page), mm_fills(page)
        found = []
        for w in page.words:
            if re.fullmatch(r"C\d+", w.text):
                path = leader_of(mm_box(w, page), segments, fills)
                if path is None:
                    print("page %d: %s has no leader to an arrowhead" % (n, w.text))
                    ok = False
                    continue
                found.append((w.text, path, path_length(path)))
        crossed = sorted({"%s/%s" % (a[0], b[0]) for i, a in enumerate(found) for b in found[i + 1:]
                          if any(crossing(p, q, r, s) for p, q in a[1] for r, s in b[1])})
        too_long = ["%s %.1f" % (t, l) for t, _p, l in found if l > longest]
        print("page %d: %d chamfer leaders, longest %.1f mm%s%s" % (
            n, len(found), max([l for _t, _p, l in found] or [0]),
            "; longer than %g: %s" % (longest, ", ".join(too_long)) if too_long else "",
            "; crossing: %s" % ", ".join(crossed) if crossed else ""))
        ok = ok and not too_long and not crossed
    return ok


SLOT_REACH = 26.0   # millimetres a slot view reaches from its caption (the two views of a slot stand 31.5 apart)
SLOT_WIDTH = 33.0   # how far right of its caption a slot view reaches (the next slot begins 36 on)
SLOT_INK = 20.0     # millimetres of strokes a view of an electrode draws, at least


def ink_within(segments, box):
    """Millimetres of stroke inside the box (each stroke clipped to it)."""
    total = 0.0
    for a, b in segments:
        lo, hi = 0.0, 1.0
        d = (b[0] - a[0], b[1] - a[1])
        for k in (0, 1):
            if abs(d[k]) < 1e-12:
                if not box[k] <= a[k] <= box[k + 2]:
                    lo, hi = 1, 0
                continue
            t0, t1 = (box[k] - a[k]) / d[k], (box[k + 2] - a[k]) / d[k]
            lo, hi = max(lo, min(t0, t1)), min(hi, max(t0, t1))
        if lo < hi:
            total += (hi - lo) * (d[0] ** 2 + d[1] ** 2) ** 0.5
    return total


def slots(pdf):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        segments = mm_segments(page)
        empty, count = [], 0
        for w in page.words:
            if w.text not in ("视图一", "视图二"):
                continue
            count += 1
            x0, y0, x1, y1 = mm_box(w, page)
            if w.text == "视图一":
                area = (x0 + 1, y1, x0 + SLOT_WIDTH, y1 + SLOT_REACH)
            else:
                area = (x0 + 1, y0 - SLOT_REACH, x0 + SLOT_WIDTH, y0)
            ink = ink_within(segments, area)
            if ink < SLOT_INK:
                empty.append("%s at (%.1f, %.1f): %.1f mm of ink" % (w.text, x0, y0, ink))
        print("page %d: %d slot views%s" % (n, count, "".join("; empty " + e for e in empty)))
        ok = ok and not empty and count > 0
    return ok


def box_gap(a, b):
    """The paper between two boxes (0 when they meet)."""
    dx = max(a[0] - b[2], b[0] - a[2], 0.0)
    dy = max(a[1] - b[3], b[1] - a[3], 0.0)
    return (dx * dx + dy * dy) ** 0.5


def segment_gap(box, a, b, width):
    """The paper between a box and a stroke of pen `width` (0 when it crosses)."""
    if ink_within([(a, b)], box) > 0 or any(box[0] <= p[0] <= box[2] and box[1] <= p[1] <= box[3] for p in (a, b)):
        return 0.0
    best = 1e300
    steps = max(2, int(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 / 0.05))
    for i in range(steps + 1):
        t = i / steps
        p = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
        best = min(best, box_gap(box, (p[0], p[1], p[0], p[1])))
    return max(best - width / 2, 0.0)


def clear(pdf, pattern, least):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        h = page.height
        strokes = [((a[0] * MM, (h - a[1]) * MM), (b[0] * MM, (h - b[1]) * MM), w * MM) for a, b, w in page.segments]
        boxes = [(w, mm_box(w, page)) for w in page.words]
        for w, box in boxes:
            if not re.fullmatch(pattern, w.text):
                continue
            near = [box_gap(box, o) for v, o in boxes if v is not w]
            near += [segment_gap(box, a, b, width) for a, b, width in strokes
                     if box_gap(box, (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))) < least + 1]
            gap = min(near or [1e300])
            print("page %d: %s keeps %.2f mm clear" % (n, w.text, gap))
            ok = ok and gap >= least
    return ok


def cell_around(lines, x, y, page_w, page_h):
    """The cell of the sheet's upright and level lines round (x, y), or None."""
    left, right, below, above = -1e300, 1e300, -1e300, 1e300
    for a, b in lines:
        x0, x1, y0, y1 = min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])
        if x1 - x0 <= FLAT and y0 <= y <= y1:
            if x0 < x:
                left = max(left, x0)
            else:
                right = min(right, x0)
        elif y1 - y0 <= FLAT and x0 <= x <= x1:
            if y0 < y:
                below = max(below, y0)
            else:
                above = min(above, y0)
    if left < -1e299 or right > 1e299 or below < -1e299 or above > 1e299:
        return None
    if right - left > page_w / 2 or above - below > page_h / 4:
        return None
    # A cell is closed: a line runs along each of its sides from corner to
    # corner (a view's edges and a leader seldom close round a text).
    sides = ((0, left, below, above), (0, right, below, above), (1, below, left, right), (1, above, left, right))
    for k, at, lo, hi in sides:
        if not any(abs(a[k] - at) <= FLAT and abs(b[k] - at) <= FLAT and min(a[1 - k], b[1 - k]) <= lo + FLAT
                   and max(a[1 - k], b[1 - k]) >= hi - FLAT for a, b in lines):
            return None
    return left, below, right, above


def cells_of(pdf, pattern, want_in):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        segments = mm_segments(page)
        lines = [(a, b) for a, b in segments if abs(a[0] - b[0]) <= FLAT or abs(a[1] - b[1]) <= FLAT]
        pw, ph = page.width * MM, page.height * MM
        boxes = [(w, mm_box(w, page)) for w in page.words]
        for w, box in boxes:
            if not re.fullmatch(pattern, w.text):
                continue
            cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
            cell = cell_around(lines, cx, cy, pw, ph)
            if not want_in:
                if cell:
                    print("page %d: %s stands in the cell (%.1f, %.1f)-(%.1f, %.1f)" % ((n, w.text) + cell))
                    ok = False
                continue
            inside = cell and cell[0] < box[0] and box[2] < cell[2] and cell[1] < box[1] and box[3] < cell[3]
            others = [v.text for v, o in boxes if v is not w and box_gap(box, o) == 0]
            if not inside or others:
                print("page %d: %s %s%s" % (n, w.text, "crosses its cell's lines" if cell else "stands in no cell",
                                            "; on " + ", ".join(others) if others else ""))
                ok = False
    return ok


def centre_of(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def table_gap(table, segments, views):
    """The least paper between the table's box and a view's stroke, 0 when a
    stroke not wholly inside the box (no line of the table's own) runs in."""
    inner = (table[0] + 0.5, table[1] + 0.5, table[2] - 0.5, table[3] - 0.5)
    least = 1e300
    for (a, b, width), view in zip(segments, views):
        if view:
            least = min(least, segment_gap(table, a, b, width))
            continue
        inside = all(table[0] - FLAT <= p[0] <= table[2] + FLAT and table[1] - FLAT <= p[1] <= table[3] + FLAT
                     for p in (a, b))
        if not inside and ink_within([(a, b)], inner) > 0:
            least = 0.0
    return least


def tables_clear(pdf, pattern, least):
    ok = True
    for n, page in enumerate(pdf_drawing.pages(pdf), 1):
        # Millimetres, y down as the page draws them: only distances count.
        segments = [((a[0] * MM, a[1] * MM), (b[0] * MM, b[1] * MM), w * MM) for a, b, w in page.segments]
        views = page.segment_views or [0] * len(segments)
        named = [centre_of(w.box) for w in page.words if re.fullmatch(pattern, w.text)]
        for table in sheet_cells.CellLines(page).tables():
            if not any(table[0] < x < table[2] and table[1] < y < table[3] for x, y in named):
                continue
            box = tuple(v * MM for v in table)
            gap = table_gap(box, segments, views)
            print("page %d: the table (%.1f, %.1f)-(%.1f, %.1f) keeps %.2f mm clear" % ((n,) + box + (min(gap, 999),)))
            ok = ok and gap >= least
    return ok


def main(argv):
    if len(argv) == 3 and argv[1] == "views":
        return 0 if views(argv[2]) else 1
    if len(argv) == 4 and argv[1] == "leaders":
        return 0 if leaders(argv[2], float(argv[3])) else 1
    if len(argv) == 3 and argv[1] == "slots":
        return 0 if slots(argv[2]) else 1
    if len(argv) == 5 and argv[1] == "clear":
        return 0 if clear(argv[2], argv[3], float(argv[4])) else 1
    if len(argv) == 5 and argv[1] == "tables-clear":
        return 0 if tables_clear(argv[2], argv[3], float(argv[4])) else 1
    if len(argv) == 4 and argv[1] in ("out-of-cells", "in-cells"):
        return 0 if cells_of(argv[2], argv[3], argv[1] == "in-cells") else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
