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

Exit status 0 when all holds, 1 otherwise, 2 for bad usage."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pdf_drawing  # noqa: E402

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


def main(argv):
    if len(argv) == 3 and argv[1] == "views":
        return 0 if views(argv[2]) else 1
    if len(argv) == 4 and argv[1] == "leaders":
        return 0 if leaders(argv[2], float(argv[3])) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
