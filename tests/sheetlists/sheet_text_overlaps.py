#!/usr/bin/env python3
"""Reads sheet PDFs with pdftotext -bbox (poppler-utils) and lists the texts
that lie over each other or leave the page.

    sheet_text_overlaps.py SHEET.pdf ...

The boxes pdftotext gives hold the font's whole line height; each is taken
a fifth smaller in height and half a point narrower, so that texts set one
above the other or side by side at their usual spacing do not count as
overlapping. Exit status 0 when no page has either fault, 1 otherwise, 2 for
bad usage or an unreadable file."""
import re
import subprocess
import sys

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*?)</word>')
PAGE = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">')


def pages(pdf):
    """The pages of the PDF: (width, height, [(x0, y0, x1, y1, text)])."""
    xml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    out = []
    for chunk in xml.split("<page ")[1:]:
        size = PAGE.match("<page " + chunk)
        words = []
        for m in WORD.finditer(chunk):
            x0, y0, x1, y1 = (float(m.group(i)) for i in range(1, 5))
            shrink = (y1 - y0) * 0.1
            words.append((x0 + 0.25, y0 + shrink, x1 - 0.25, y1 - shrink, m.group(5)))
        out.append((float(size.group(1)), float(size.group(2)), words))
    return out


def faults(width, height, words):
    """The texts off the page and the overlapping pairs, as lines."""
    lines = []
    for x0, y0, x1, y1, text in words:
        if x0 < 0 or y0 < 0 or x1 > width or y1 > height:
            lines.append(f"off the page: {text!r} at ({x0:.0f}, {y0:.0f})")
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                lines.append(f"overlap: {a[4]!r} at ({a[0]:.0f}, {a[1]:.0f}) and {b[4]!r} at ({b[0]:.0f}, {b[1]:.0f})")
    return lines


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    bad = 0
    for pdf in argv[1:]:
        try:
            sheets = pages(pdf)
        except (OSError, subprocess.CalledProcessError) as e:
            print(f"{pdf}: cannot be read ({e})", file=sys.stderr)
            return 2
        for number, (width, height, words) in enumerate(sheets, 1):
            for line in faults(width, height, words):
                print(f"{pdf} page {number}: {line}")
                bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv))
