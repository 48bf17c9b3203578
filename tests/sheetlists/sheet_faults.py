#!/usr/bin/env python3
"""Looks at sheet PDFs as a draughtsman would pass them and lists what he
would not: a text on another text, a text on a line or a filled shape of the
drawing (view contents, dimension lines, arrowheads, frame and table lines),
a bar code on a text or a line, a text, a line or a shape that leaves the
page, a coded note printed as plain text without its bars, and an empty
bar-code placeholder ("**").

    sheet_faults.py SHEET.pdf ...               the findings, one a line
    sheet_faults.py --case NAME --known FILE SHEET.pdf
                                                held to a list of known ones

The drawing is read from the PDF's own content (tests/sheetlists/
pdf_drawing.py, a reader of its own): texts as their glyphs' ink, lines as
the pen draws them (their width counted), what lies off the page included.
Two things may touch: boxes must overlap by more than TOUCH points.

A finding is a line `PAGE KIND A B` (A and B the texts concerned, or
<drawing>, <barcode>, <edge>) with the number of times it occurs. With
--known, every finding of the case must be listed with its number in FILE
(`CASE PAGE KIND A B COUNT reason`), and every listed line must be found
that many times: the list only shrinks as the sheets are mended. A count
LOW-HIGH is for a finding that depends on the width of a temporary path
the sheet prints (0-1: found once or not at all).
Exit status 0 when nothing unlisted is found, 1 otherwise, 2 for bad usage
or an unreadable file."""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pdf_drawing  # noqa: E402

TOUCH = 0.3          # points two boxes may share before they overlap
BAR_MIN_WIDTH = 0.6  # a bar code's bars are strokes at least this wide
BAR_MIN_COUNT = 10   # and come ten or more side by side


def overlap(a, b, gap=TOUCH):
    return a[0] < b[2] - gap and b[0] < a[2] - gap and a[1] < b[3] - gap and b[1] < a[3] - gap


def clip_segment(p, q, box):
    """Whether the segment p-q passes through the box (Liang-Barsky)."""
    x0, y0, x1, y1 = box
    if x0 >= x1 or y0 >= y1:
        return False
    dx, dy = q[0] - p[0], q[1] - p[1]
    lo, hi = 0.0, 1.0
    for d, a, b in ((dx, p[0] - x0, x1 - p[0]), (dy, p[1] - y0, y1 - p[1])):
        for num, den in ((a, -d), (b, d)):
            if den == 0:
                if num < 0:
                    return False
                continue
            t = num / den
            if den < 0:
                lo = max(lo, t)
            else:
                hi = min(hi, t)
    return lo < hi


def grown(box, by):
    return (box[0] - by, box[1] - by, box[2] + by, box[3] + by)


def bar_codes(page):
    """The bar codes drawn as bars: (box, the bars' segment indices)."""
    bars = collections.defaultdict(list)
    for i, (p, q, w) in enumerate(page.segments):
        if w >= BAR_MIN_WIDTH and abs(p[0] - q[0]) < 0.05 and 5 < abs(p[1] - q[1]) < 40:
            key = (round(min(p[1], q[1]), 1), round(max(p[1], q[1]), 1))
            bars[key].append((p[0], w, i))
    codes = []
    for (top, bottom), row in bars.items():
        row.sort()
        run = [row[0]]
        for bar in row[1:] + [None]:
            if bar is not None and bar[0] - run[-1][0] < 6:
                run.append(bar)
                continue
            if len(run) >= BAR_MIN_COUNT:
                box = (run[0][0] - run[0][1] / 2, top, run[-1][0] + run[-1][1] / 2, bottom)
                codes.append((box, {b[2] for b in run}))
            if bar is not None:
                run = [bar]
    return codes


def fill_box(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def off_page(box, page):
    return box[0] < -TOUCH or box[1] < -TOUCH or box[2] > page.width + TOUCH or box[3] > page.height + TOUCH


class SegmentIndex:
    """The page's strokes in a grid of CELL points, each with its box grown
    by half its pen width: the strokes near a box without trying them all."""
    CELL = 25.0

    def __init__(self, segments):
        self.segments = segments
        self.boxes = []
        self.cells = collections.defaultdict(list)
        for i, (p, q, width) in enumerate(segments):
            box = grown((min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])), width / 2)
            self.boxes.append(box)
            for key in self.keys(box):
                self.cells[key].append(i)

    def keys(self, box):
        c = self.CELL
        for gx in range(int(box[0] // c), int(box[2] // c) + 1):
            for gy in range(int(box[1] // c), int(box[3] // c) + 1):
                yield gx, gy

    def near(self, box):
        """Indices of the strokes whose grown boxes meet the box."""
        seen = set()
        for key in self.keys(box):
            for i in self.cells.get(key, ()):
                if i in seen:
                    continue
                seen.add(i)
                b = self.boxes[i]
                if b[0] < box[2] and box[0] < b[2] and b[1] < box[3] and box[1] < b[3]:
                    yield i

    def crosses(self, box, skip=()):
        """Whether a stroke other than those in skip passes through the box."""
        for i in self.near(box):
            if i in skip:
                continue
            p, q, width = self.segments[i]
            if clip_segment(p, q, grown(box, width / 2)):
                return True
        return False


def page_findings(page):
    """The findings of one page as (KIND, A, B) tuples, repeated as often as found."""
    out = []
    codes = bar_codes(page)
    bar_segments = set().union(*[c[1] for c in codes]) if codes else set()
    words = page.words
    fills = [(fill_box(pts), pts) for pts, colour in page.fills if colour != (1.0, 1.0, 1.0)]
    for w in words:
        if off_page(w.box, page):
            out.append(("off-page", w.text, "<edge>"))
    lines_off = sum(1 for i, (p, q, width) in enumerate(page.segments)
                    if off_page(grown((min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])), width / 2),
                                page))
    lines_off += sum(1 for box, _ in fills if off_page(box, page))
    if lines_off:
        out.extend([("off-page", "<drawing>", "<edge>")] * lines_off)
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if overlap(a.box, b.box):
                pair = sorted((a.text, b.text))
                out.append(("text-on-text", pair[0], pair[1]))
    index = SegmentIndex(page.segments)
    for w in words:
        inner = grown(w.box, -TOUCH)
        hit = inner[0] < inner[2] and inner[1] < inner[3] and index.crosses(inner, bar_segments)
        hit = hit or any(overlap(box, w.box) for box, _ in fills)
        if hit:
            out.append(("text-on-drawing", w.text, "<drawing>"))
        if any(overlap(box, w.box) for box, _ in codes):
            out.append(("barcode-on-text", w.text, "<barcode>"))
    for n, (box, own) in enumerate(codes):
        inner = grown(box, -TOUCH)
        if index.crosses(inner, own):
            out.append(("barcode-on-drawing", "<barcode>", "<drawing>"))
        if off_page(box, page):
            out.append(("off-page", "<barcode>", "<edge>"))
    for w in words:
        if w.text == "**":
            out.append(("placeholder", w.text, "<barcode>"))
        elif re.fullmatch(r"\*[^*\s]+\*", w.text):
            above = grown((w.box[0], w.box[1] - 3 * w.height, w.box[2], w.box[1]), 0)
            if not any(overlap(box, above, 0) for box, _ in codes):
                out.append(("barcode-as-text", w.text, "<barcode>"))
    return out


def findings(pdf):
    """Counter of (PAGE, KIND, A, B) over the PDF's pages."""
    found = collections.Counter()
    for number, page in enumerate(pdf_drawing.pages(pdf), 1):
        for kind, a, b in page_findings(page):
            found[(str(number), kind, a, b)] += 1
    return found


def known_of(path, case):
    """The listed findings of the case: key -> (count, line number); and faults of the list."""
    want, problems = {}, []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            w = line.split()
            if w[0] != case:
                continue
            if len(w) < 7 or not re.fullmatch(r"\d+(-\d+)?", w[5]):
                problems.append(f"{path}:{n}: a line needs CASE PAGE KIND A B COUNT reason")
                continue
            key = tuple(w[1:5])
            if key in want:
                problems.append(f"{path}:{n}: {' '.join(key)} listed twice")
            low, _, high = w[5].partition("-")
            want[key] = ((int(low), int(high or low)), n)
    return want, problems


def held_to_list(found, case, known):
    want, problems = known_of(known, case)
    bad = bool(problems)
    for p in problems:
        print(p)
    for key, count in sorted(found.items()):
        listed = want.get(key)
        shown = f"{case} {' '.join(key)} {count}"
        if listed is None:
            print(f"sheet check: {shown}  NEW: not in {os.path.basename(known)}")
            bad = True
        elif not listed[0][0] <= count <= listed[0][1]:
            print(f"sheet check: {shown}  listed {'-'.join(map(str, sorted(set(listed[0]))))} times: "
                  "mend it or correct the count")
            bad = True
    for key, (count, n) in sorted(want.items(), key=lambda kv: kv[1][1]):
        if key not in found and count[0] > 0:
            print(f"sheet check: {case} {' '.join(key)} no longer found: take line {n} out of "
                  f"{os.path.basename(known)}")
            bad = True
    return 1 if bad else 0


def main(argv):
    args = argv[1:]
    case = known = None
    while args and args[0] in ("--case", "--known"):
        if len(args) < 2:
            break
        if args[0] == "--case":
            case = args[1]
        else:
            known = args[1]
        args = args[2:]
    if not args or (case is None) != (known is None):
        print("usage: sheet_faults.py [--case NAME --known FILE] SHEET.pdf ...", file=sys.stderr)
        return 2
    total = collections.Counter()
    for pdf in args:
        try:
            found = findings(pdf)
        except (OSError, ValueError, KeyError, IndexError) as e:
            print(f"{pdf}: cannot be read ({e})", file=sys.stderr)
            return 2
        total.update(found)
        if case is None:
            for key, count in sorted(found.items()):
                print(f"{pdf} {' '.join(key)} {count}")
    if case is None:
        return 1 if total else 0
    return held_to_list(total, case, known)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
