#!/usr/bin/env python3
"""Reads the Code 39 bar codes a sheet draws, from the PDF's own drawing
(pdf_drawing.py; the bars found as the sheet check finds them): each code's
bars and the gaps between them told narrow or wide by their own widths and
looked up in the standard Code 39 table written out here, so that nothing
of the command's own coder is used.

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
import sheet_faults  # noqa: E402

MM = 25.4 / 72

# Bars and spaces of each character, b s b s b s b s b, 1 for a wide one.
TABLE = {
    "0": "000110100", "1": "100100001", "2": "001100001", "3": "101100000", "4": "000110001",
    "5": "100110000", "6": "001110000", "7": "000100101", "8": "100100100", "9": "001100100",
    "A": "100001001", "B": "001001001", "C": "101001000", "D": "000011001", "E": "100011000",
    "F": "001011000", "G": "000001101", "H": "100001100", "I": "001001100", "J": "000011100",
    "K": "100000011", "L": "001000011", "M": "101000010", "N": "000010011", "O": "100010010",
    "P": "001010010", "Q": "000000111", "R": "100000110", "S": "001000110", "T": "000010110",
    "U": "110000001", "V": "011000001", "W": "111000000", "X": "010010001", "Y": "110010000",
    "Z": "011010000", "-": "010000101", ".": "110000100", " ": "011000100", "*": "010010100",
    "$": "010101000", "/": "010100010", "+": "010001010", "%": "000101010",
}
BY_PATTERN = {v: k for k, v in TABLE.items()}


def elements(page, bar_indices):
    """The code's bars left to right as (left, right) in points."""
    bars = []
    for i in bar_indices:
        (p, q, w) = page.segments[i]
        bars.append((p[0] - w / 2, p[0] + w / 2))
    bars.sort()
    return bars


def decode(bars):
    widths = []
    for k, (left, right) in enumerate(bars):
        widths.append(right - left)
        if k + 1 < len(bars):
            widths.append(bars[k + 1][0] - right)
    if len(bars) % 5 != 0 or not widths:
        return "?"
    # Narrow and wide apart by the middle of the smallest and largest bar.
    bar_widths = widths[0::2]
    cut = (min(bar_widths) + max(bar_widths)) / 2
    text = ""
    for c in range(len(bars) // 5):
        cell = widths[c * 10:c * 10 + 9]
        pattern = "".join("1" if w > cut else "0" for w in cell)
        if pattern not in BY_PATTERN:
            return "?"
        text += BY_PATTERN[pattern]
    if len(text) < 2 or text[0] != "*" or text[-1] != "*":
        return "?"
    return text[1:-1]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for n, page in enumerate(pdf_drawing.pages(argv[1]), 1):
        for box, indices in sheet_faults.bar_codes(page):
            text = decode(elements(page, indices))
            print("%d %.1f %.1f %s" % (n, box[0] * MM, (page.height - box[3]) * MM, text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
