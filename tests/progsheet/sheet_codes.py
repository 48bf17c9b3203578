#!/usr/bin/env python3
"""Reads the Code 39 bar codes a sheet draws, from the PDF's own drawing
(pdf_drawing.py; the bars found as the sheet check finds them, read by
tests/sheetlists/code39_read.py, full ASCII pairs as their characters).

    sheet_codes.py SHEET.pdf

prints one line per code: "PAGE X Y TEXT" (sheet millimetres from the
page's lower left corner, the code's left end and its bars' foot), TEXT
without its start and stop characters, or "?" for bars that read as no
code."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "sheetlists"))
import pdf_drawing  # noqa: E402
import code39_read  # noqa: E402
import sheet_faults  # noqa: E402

MM = 25.4 / 72


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for n, page in enumerate(pdf_drawing.pages(argv[1]), 1):
        for box, indices in sheet_faults.bar_codes(page):
            text = code39_read.decode(code39_read.elements(page, indices))
            print("%d %.1f %.1f %s" % (n, box[0] * MM, (page.height - box[3]) * MM, text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
