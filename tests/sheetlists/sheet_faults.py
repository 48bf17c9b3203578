#!/usr/bin/env python3
"""Looks at sheet PDFs as a draughtsman would pass them and lists what he
would not: a text on another text, a text on a line or a filled shape of the
drawing (view contents, dimension lines, arrowheads, frame and table lines),
a text near or on a dimension's inspection box, a dimension's value on or
touching its own extension line, a dimension line lying along a view's
stroke (an electrode's outline), the lines of one note in
different cells of a table or the title block (a cell line running between
them), two notes wholly in one cell (but a caption beside its value), a
table laid over another (a list grown into the table above it), a bar code
on a text or a line, a text, a line or a shape that leaves the page, a view
that draws nothing or whose bounds leave the page, a coded note printed as
plain text without its bars or with bars that read another text, and an
empty bar-code placeholder ("**").

    sheet_faults.py [--dump PART.dump] SHEET.pdf ...      the findings, one a line
    sheet_faults.py --case NAME --known FILE [--dump PART.dump] SHEET.pdf
                                                held to a list of known ones

The drawing is read from the PDF's own content (tests/sheetlists/
pdf_drawing.py, a reader of its own): texts as their glyphs' ink, turned as
the text matrix turns them, lines as the pen draws them (their width
counted), what lies off the page included, each view's strokes as the
marked-content group the host draws it in. Cells are worked out from the
drawn lines (sheet_cells.py). With --dump (`kxrun --dump` of the part the
sheets were written from; one PDF) the views are also judged by the
host's record of them (sheet_views.py): their bounds and the bodies they
show. Two things may touch: shapes must overlap by more than TOUCH points;
but a dimension's value keeps OWN_CLEAR off its own extension lines (the
dimensions read off the drawn arrowheads and strokes: sheet_dimensions.py).

A finding is a line `PAGE KIND A B` (A and B the texts concerned, a text of
several words with its words joined by "_", a view's name, or <drawing>,
<barcode>, <edge>, <cell>, <table>, <view>) with the number of times it
occurs. With --known, every finding of the case must be listed with its
number in FILE (`CASE PAGE KIND A B COUNT reason`; PAGE * for a finding
counted over all the case's pages together), and every listed line must be
found that many times: the list only shrinks as the sheets are mended. A count LOW-HIGH is for a finding that depends on the width of a
temporary path the sheet prints (0-1: found once or not at all).
Exit status 0 when nothing unlisted is found, 1 otherwise, 2 for bad usage
or an unreadable file."""
import collections
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import code39_read  # noqa: E402
import pdf_drawing  # noqa: E402
import sheet_cells  # noqa: E402
import sheet_dimensions  # noqa: E402
import sheet_views  # noqa: E402
from sheet_geometry import Frame, box_of, boxes_meet, centre, clip_segment, depth, grown, hull  # noqa: E402

TOUCH = 0.3          # points two shapes may share before they overlap
CLEAR = 1.0          # points a text keeps from a dimension's inspection box (from its line's middle)
BAR_MIN_WIDTH = 0.6  # a bar code's bars are strokes at least this wide
BAR_MIN_COUNT = 10   # and come ten or more side by side
VIEW_SLACK = 0.1     # millimetres a view's bounds may pass the page's edge (rounding)
OWN_CLEAR = 0.5      # points a dimension's value keeps from its own extension lines' ink
ON_OUTLINE = 0.3     # points a dimension line's ink may lie off a view's stroke and still lie on it
OUTLINE_RUN = 3.0    # points along which the two must run together to be read as one line


def token(text):
    """A text as one word of a finding."""
    return "_".join(text.split()) or "<blank>"


def corners(box):
    return [(box[0], box[1]), (box[2], box[1]), (box[2], box[3]), (box[0], box[3])]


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


def off_page(box, page):
    return box[0] < -TOUCH or box[1] < -TOUCH or box[2] > page.width + TOUCH or box[3] > page.height + TOUCH


def segment_box(p, q, width):
    return grown((min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])), width / 2)


class SegmentIndex:
    """The page's strokes in a grid of CELL points, each with its box grown
    by half its pen width: the strokes near a box without trying them all."""
    CELL = 25.0

    def __init__(self, segments):
        self.segments = segments
        self.boxes = []
        self.cells = collections.defaultdict(list)
        for i, (p, q, width) in enumerate(segments):
            box = segment_box(p, q, width)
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

    def crosses_box(self, box, skip=()):
        """Whether a stroke other than those in skip passes through the upright box."""
        for i in self.near(box):
            if i in skip:
                continue
            p, q, width = self.segments[i]
            if clip_segment(p, q, grown(box, width / 2)):
                return True
        return False

    def crosses_text(self, word, skip=()):
        """Whether a stroke other than those in skip passes through the
        word's ink, taken TOUCH in from every side, turned as the word is."""
        frame = Frame(word.quad)
        for i in self.near(grown(word.box, -TOUCH)):
            if i in skip:
                continue
            p, q, width = self.segments[i]
            if frame.stroke_crosses(p, q, width / 2, TOUCH):
                return True
        return False


def off_page_findings(page, codes, fills):
    out = [("off-page", w.text, "<edge>") for w in page.words if off_page(w.box, page)]
    lines_off = sum(1 for p, q, width in page.segments if off_page(segment_box(p, q, width), page))
    lines_off += sum(1 for box, _ in fills if off_page(box, page))
    out.extend([("off-page", "<drawing>", "<edge>")] * lines_off)
    out.extend(("off-page", "<barcode>", "<edge>") for box, _ in codes if off_page(box, page))
    return out


def text_findings(page, codes, bar_segments, fills, index):
    """Texts on texts, on the drawing's strokes and shapes, under bar codes."""
    out = []
    words = page.words
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if boxes_meet(a.box, b.box, TOUCH) and depth(list(a.quad), list(b.quad)) > TOUCH:
                pair = sorted((a.text, b.text))
                out.append(("text-on-text", pair[0], pair[1]))
    for w in words:
        quad = list(w.quad)
        hit = index.crosses_text(w, bar_segments)
        hit = hit or any(boxes_meet(box, w.box, TOUCH) and depth(shape, quad) > TOUCH for box, shape in fills)
        if hit:
            out.append(("text-on-drawing", w.text, "<drawing>"))
        if any(boxes_meet(box, w.box, TOUCH) and depth(corners(box), quad) > TOUCH for box, _ in codes):
            out.append(("barcode-on-text", w.text, "<barcode>"))
    for box, own in codes:
        if index.crosses_box(grown(box, -TOUCH), own):
            out.append(("barcode-on-drawing", "<barcode>", "<drawing>"))
    return out


def coded_note_findings(page, codes):
    """Coded notes without bars, bars that read another text than their
    note (read by code39_read, full ASCII pairs as their characters), and
    empty placeholders."""
    out = []
    for w in page.words:
        if w.text == "**":
            out.append(("placeholder", w.text, "<barcode>"))
        elif re.fullmatch(r"\*[^\s]+\*", w.text):
            above = (w.box[0], w.box[1] - 3 * w.height, w.box[2], w.box[1])
            own = [indices for box, indices in codes if boxes_meet(box, above)]
            if not own:
                out.append(("barcode-as-text", w.text, "<barcode>"))
            elif all(code39_read.decode(code39_read.elements(page, i)) != w.text[1:-1] for i in own):
                out.append(("barcode-misread", w.text, "<barcode>"))
    return out


def side_by_side(a, b):
    """Whether two one-line notes stand one after the other along their
    lines, as a cell's caption and its value do."""
    if not sheet_cells.same_style(0, a.angle, 0, b.angle, 0):
        return False
    f = Frame(a.quad)
    pts = [f.local(p) for p in b.quad]
    u0, u1 = min(p[0] for p in pts), max(p[0] for p in pts)
    return u0 >= f.lu - TOUCH or u1 <= TOUCH


def across_cells(block, homes):
    """The lines of a note that stand in another cell than most of its lines
    (the first line's cell where two cells hold as many); none for a
    table's column, one line in each of its cells."""
    if len(set(homes)) < 2 or (None not in homes and len(set(homes)) == len(homes)):
        return []
    counted = collections.Counter(homes)
    own = max(homes, key=lambda h: (counted[h], h == homes[0]))
    return [("text-across-cell", token(line.text), "<cell>") for line, home in zip(block, homes) if home != own]


def sharing_a_cell(held):
    """Pairs of the notes that stand wholly in one cell, but a caption and
    its value side by side."""
    out = []
    for i, a in enumerate(held):
        for b in held[i + 1:]:
            if len(a) == 1 and len(b) == 1 and side_by_side(a[0], b[0]):
                continue
            pair = sorted((token(a[0].text), token(b[0].text)))
            out.append(("texts-in-one-cell", pair[0], pair[1]))
    return out


def cell_findings(cells, notes):
    """A note whose lines stand in different cells (a cell line runs between
    them); two notes wholly in one cell; tables laid over each other."""
    out = []
    sharing = collections.defaultdict(list)
    for block in notes:
        homes = [cells.cell_at(*centre(line.quad)) for line in block]
        if len(set(homes)) == 1 and homes[0]:
            sharing[homes[0]].append(block)
        out += across_cells(block, homes)
    for held in sharing.values():
        out += sharing_a_cell(held)
    tables = cells.tables()
    for i, a in enumerate(tables):
        out += [("table-on-table", "<table>", "<table>") for b in tables[i + 1:] if boxes_meet(a, b, TOUCH)]
    return out


def dimension_findings(lines, boxed):
    """Texts within CLEAR of a dimension's inspection box or inside it."""
    out = []
    for box, own in boxed:
        near = grown(box, CLEAR)
        ring = corners(near)
        for line in lines:
            if line is own:
                continue
            lb = box_of(line.quad)
            if boxes_meet(near, lb) and depth(ring, list(line.quad)) > 0:
                out.append(("text-on-dimension", token(line.text), token(own.text)))
    return out


def own_extension_findings(dims):
    """A dimension's value on or touching one of its own extension lines: it
    reads as struck through, or as a value of the next span."""
    out = []
    for dim in dims:
        if dim.text is None:
            continue
        frame = Frame(dim.text.quad)
        if any(frame.stroke_crosses(p, q, w / 2, -OWN_CLEAR) for p, q, w in dim.extensions):
            out.append(("text-on-extension", token(dim.text.text), "<extension>"))
    return out


def run_together(p, q, w, r, s, w2):
    """How far the strokes p-q and r-s, both along one direction, run on one
    another (their inks within ON_OUTLINE across): the length they share."""
    if max(sheet_dimensions.off_line(r, p, q), sheet_dimensions.off_line(s, p, q)) > (w + w2) / 2 + ON_OUTLINE:
        return 0.0
    d = (q[0] - p[0], q[1] - p[1])
    n = math.hypot(*d)
    u = (d[0] / n, d[1] / n)
    a, b = sorted((0.0, n))
    c, e = sorted((sheet_dimensions.dot(u, (r[0] - p[0], r[1] - p[1])), sheet_dimensions.dot(u, (s[0] - p[0], s[1] - p[1]))))
    return min(b, e) - max(a, c)


def dimension_on_outline_findings(page, dims, index, names):
    """A dimension line lying along a view's stroke (an electrode's outline):
    the reader cannot tell where the dimension line runs or where the
    outline ends."""
    out = []
    for dim in dims:
        hit = None
        for p, q, w in dim.lines:
            for i in index.near(segment_box(p, q, w + 2 * ON_OUTLINE)):
                view = page.segment_views[i] if page.segment_views else 0
                r, s, w2 = page.segments[i]
                if view and sheet_dimensions.along(r, s, dim.axis) and run_together(p, q, w, r, s, w2) > OUTLINE_RUN:
                    hit = view
                    break
            if hit:
                break
        if hit:
            out.append(("dimension-on-outline", token(dim.text.text) if dim.text else "<dimension>", names(hit)))
    return out


def view_findings(page, drawing):
    """Views that draw nothing (of the bodies they show, with the part's
    record), views whose bounds leave the page."""
    out = []
    ink = collections.Counter(v for v in page.segment_views if v)
    ink.update(v for v in page.fill_views if v)
    records = drawing.views if drawing else []
    if drawing and len(records) != page.views:
        raise ValueError(f"the drawing {drawing.name} has {len(records)} views, its page {page.views} view groups")
    for k in range(1, page.views + 1):
        record = records[k - 1] if records else None
        name = record.model_view if record else f"view{k}"
        if not ink[k] and (record is None or record.bodies):
            out.append(("view-empty", name, "<view>"))
        if record:
            b = record.bounds
            if (b[0] < -VIEW_SLACK or b[1] < -VIEW_SLACK or b[2] > drawing.width + VIEW_SLACK or
                    b[3] > drawing.height + VIEW_SLACK):
                out.append(("view-off-page", name, "<edge>"))
    return out


def page_findings(page, drawing=None):
    """The findings of one page as (KIND, A, B) tuples, repeated as often as found."""
    codes = bar_codes(page)
    bar_segments = set().union(*[c[1] for c in codes]) if codes else set()
    fills = []
    for pts, colour in page.fills:
        if colour != (1.0, 1.0, 1.0):
            fills.append((box_of(pts), hull(pts)))
    out = off_page_findings(page, codes, fills)
    index = SegmentIndex(page.segments)
    out += text_findings(page, codes, bar_segments, fills, index)
    out += coded_note_findings(page, codes)
    lines = sheet_cells.text_lines(page.words)
    cells = sheet_cells.CellLines(page)
    out += cell_findings(cells, sheet_cells.blocks(lines))
    out += dimension_findings(lines, sheet_cells.boxed_texts(lines, sheet_cells.rectangles(page)))
    out += view_findings(page, drawing)
    dims = sheet_dimensions.dimensions(page, lines)
    out += own_extension_findings(dims)
    names = (lambda k: drawing.views[k - 1].model_view) if drawing else (lambda k: f"view{k}")
    out += dimension_on_outline_findings(page, dims, index, names)
    return out


def findings(pdf, dump=None):
    """Counter of (PAGE, KIND, A, B) over the PDF's pages."""
    found = collections.Counter()
    pages = pdf_drawing.pages(pdf)
    drawings = sheet_views.drawings_of(dump) if dump else None
    if drawings is not None and len(drawings) != len(pages):
        raise ValueError(f"the part has {len(drawings)} drawings, the PDF {len(pages)} pages")
    for number, page in enumerate(pages, 1):
        for kind, a, b in page_findings(page, drawings[number - 1] if drawings else None):
            found[(str(number), kind, a, b)] += 1
    return found


def known_of(path, case, kinds=None, pages=None):
    """The listed findings of the case (of the kinds taken, on the pages
    taken, when given): key -> (count, line number); and faults of the list."""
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
            if (kinds and not kinds(key[1])) or (pages is not None and key[0] not in pages):
                continue
            if key in want:
                problems.append(f"{path}:{n}: {' '.join(key)} listed twice")
            low, _, high = w[5].partition("-")
            want[key] = ((int(low), int(high or low)), n)
    return want, problems


def every_page(found, want, problems):
    """Findings listed with PAGE * counted over all pages together (a fault
    each page of a case shows); a finding listed both ways is a fault of the list."""
    pooled = {key[1:] for key in want if key[0] == "*"}
    out = collections.Counter()
    for key, count in found.items():
        out[("*",) + key[1:] if key[1:] in pooled else key] += count
    for key in want:
        if key[0] != "*" and key[1:] in pooled:
            problems.append(f"{' '.join(key)} is listed for page {key[0]} and for every page")
    return out


def held_to_list(found, case, known, kinds=lambda kind: not kind.startswith("export-"), pages=None):
    """Prints what the findings and the list of known ones do not agree on;
    1 when they do not. Only the list's lines of the kinds taken count (the
    sheets' own, or the exports' for sheet_exports.py, on its files)."""
    want, problems = known_of(known, case, kinds, pages)
    found = every_page(found, want, problems)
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
    dump = None
    while args and args[0] in ("--case", "--known", "--dump"):
        if len(args) < 2:
            break
        if args[0] == "--case":
            case = args[1]
        elif args[0] == "--known":
            known = args[1]
        else:
            dump = args[1]
        args = args[2:]
    if not args or (case is None) != (known is None) or (dump and len(args) != 1):
        print("usage: sheet_faults.py [--case NAME --known FILE] [--dump PART.dump] SHEET.pdf ...", file=sys.stderr)
        return 2
    total = collections.Counter()
    for pdf in args:
        try:
            found = findings(pdf, dump)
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
