#!/usr/bin/env python3
"""Reads a set-up sheet's PDF as the machinist does: on every page headed
by the programme table, each heading title's column (from the title to the
next title) must hold a value in the rows below it, and no value of those
rows may stand outside the heading. Prints what is wrong, exit status 1.

    heading_columns.py SHEETS.pdf [OPTIONAL_TITLE ...]

An optional title's column may stay empty (the remark, say, of programmes
without one)."""
import html
import re
import subprocess
import sys

FIRST_TITLE = "程式名"
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def pages(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    for page in out.split("<page ")[1:]:
        yield [(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in WORD.findall(page)]


def heading(words):
    """The titles on the first title's line, left to right, or none."""
    first = [w for w in words if w[4] == FIRST_TITLE]
    if not first:
        return []
    y = first[0][1]
    return sorted((w for w in words if abs(w[1] - y) < 1.0), key=lambda w: w[0])


def table_rows(words, titles):
    """The words under the heading, in rows: those between its top and the
    first gap of more than three rows (the page's footer is no row)."""
    below = sorted((w for w in words if w[1] > titles[0][3] + 0.5), key=lambda w: w[1])
    rows, last = [], titles[0][3]
    height = titles[0][3] - titles[0][1]
    for w in below:
        if rows and abs(w[1] - rows[-1][0][1]) < height * 0.5:
            rows[-1].append(w)
            continue
        if w[1] - last > height * 4:
            break
        rows.append([w])
        last = w[1]
    return rows


def judge_page(number, words, optional):
    titles = heading(words)
    if not titles:
        return []
    edges = [t[0] - 2 for t in titles] + [max(w[2] for w in words if w[1] > titles[0][1]) + 1]
    held = {t[4]: 0 for t in titles}
    faults = []
    for row in table_rows(words, titles):
        for w in row:
            centre = (w[0] + w[2]) / 2
            home = [t[4] for t, a, b in zip(titles, edges, edges[1:]) if a <= centre < b]
            if home:
                held[home[0]] += 1
            else:
                faults.append("page %d: \"%s\" stands under no heading title" % (number, w[4]))
    faults += ["page %d: the column \"%s\" holds no value" % (number, t) for t, n in held.items()
               if n == 0 and t not in optional]
    return faults


def main(argv):
    faults, headed = [], 0
    for number, words in enumerate(pages(argv[1]), 1):
        headed += 1 if heading(words) else 0
        faults += judge_page(number, words, set(argv[2:]))
    if not headed:
        faults.append("no page carries the programme table's heading")
    print("\n".join(faults) if faults else "every heading column holds its values")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
