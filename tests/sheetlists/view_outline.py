#!/usr/bin/env python3
"""Measures what a sheet's view draws, from the PDF's own drawing
(pdf_drawing.py): the longest horizontal and the longest vertical stroke
that lie wholly inside a region of the page, in sheet millimetres, and the
number of strokes there.

    view_outline.py SHEET.pdf PAGE X0 Y0 X1 Y1

prints "LONGEST_HORIZONTAL LONGEST_VERTICAL COUNT". The region is in sheet
millimetres from the page's lower left corner, as the drawing is laid out.
A body drawn in a plain view has its outline's edges as its longest
strokes, so their lengths stand in the proportion of the body's sides; a
body hidden behind another shows the other's edges instead."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pdf_drawing  # noqa: E402

MM = 25.4 / 72   # millimetres per point
FLAT = 0.05      # millimetres a stroke may lean and still be horizontal or vertical


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    page = pdf_drawing.pages(argv[1])[int(argv[2]) - 1]
    x0, y0, x1, y1 = (float(v) for v in argv[3:7])
    longest_h = longest_v = 0.0
    count = 0
    for (a, b, _width) in page.segments:
        # Page points, y down, into sheet millimetres, y up.
        ax, ay = a[0] * MM, (page.height - a[1]) * MM
        bx, by = b[0] * MM, (page.height - b[1]) * MM
        if not all(x0 <= x <= x1 for x in (ax, bx)) or not all(y0 <= y <= y1 for y in (ay, by)):
            continue
        count += 1
        if abs(ay - by) <= FLAT:
            longest_h = max(longest_h, abs(ax - bx))
        if abs(ax - bx) <= FLAT:
            longest_v = max(longest_v, abs(ay - by))
    print("%.2f %.2f %d" % (longest_h, longest_v, count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
