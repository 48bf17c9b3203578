#!/usr/bin/env python3
"""Reads a sheet written as DXF (by ezdxf, another reader) or as binary CGM
(by a reader of its own, below) back and compares it with the sheet as the
part's PDF prints it (pdf_drawing.py): every stroke of the file lies along
the printed drawing and every printed stroke along the file's (lines,
polylines, filled outlines, circles and arcs, in sheet millimetres), and
every text of the file is printed, the same words, where the file puts it.

    sheet_exports.py [--case NAME --known FILE] SHEETS.pdf PART.dump EXPORT ...

The sheet of an export is the drawing it is named after (its file name
without the extension; the dump gives the drawings in the PDF's order).
Prints one line an export: `NAME: the sheet S: N strokes, M arcs, K texts`;
on standard error what differs, each kind with its count and a few examples: strokes
the file draws that the sheet does not print, printed strokes the file
lacks, printed dots (the sheet's points, filled) the file lacks, texts the
sheet does not print where the file puts them, characters printed more or
less often than the file holds them. With --known each difference is a
finding `EXPORT KIND <file> <sheet>` held to the list of known sheet
faults as sheet_faults.py holds its own (tests/sheetlists/
known_sheet_faults.txt, PAGE the export's file name). Exit status 0 when
nothing unlisted differs, 1 otherwise, 2 for bad usage or an unreadable
file."""
import collections
import contextlib
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pdf_drawing  # noqa: E402
import sheet_faults  # noqa: E402
import sheet_views  # noqa: E402

MM = 25.4 / 72       # millimetres per point
ALONG = 0.03         # millimetres a stroke may stand off the other drawing's (rounding of both files)
SHOWN = 4            # differences shown of each kind
GRID = 5.0           # millimetres: the cells of the stroke index

Arc = collections.namedtuple("Arc", "centre radius start end")   # degrees, counter-clockwise; 0-360 a circle
Text = collections.namedtuple("Text", "text origin height")


class Drawn:
    """What a file draws: segments ((x0, y0), (x1, y1)), arcs, texts, in mm,
    y up; a print also its dots (centre, radius)."""

    def __init__(self):
        self.segments, self.arcs, self.texts, self.dots = [], [], [], []


# ------------------------------------------------------------------- PDF

def printed(page):
    """The PDF page's strokes, filled outlines' sides and words, in mm, y up."""
    out = Drawn()
    h = page.height

    def mm(p):
        return p[0] * MM, (h - p[1]) * MM
    for p, q, _w in page.segments:
        out.segments.append((mm(p), mm(q)))
    for pts, colour in page.fills:
        if colour == (1.0, 1.0, 1.0):
            continue
        ring = [mm(p) for p in pts]
        dot = as_dot(ring)
        if dot:
            out.dots.append(dot)
        else:
            out.segments.extend(zip(ring, ring[1:] + ring[:1]))
    for w in page.words:
        x0, y0, x1, y1 = w.box
        out.texts.append((w.text, (x0 * MM, (h - y1) * MM, x1 * MM, (h - y0) * MM)))
    return out


def as_dot(ring):
    """(centre, radius) of a filled ring that is a small circle (a point as
    printed: a dot of the pen's width), else None."""
    if len(ring) < 12:
        return None
    xs, ys = [p[0] for p in ring], [p[1] for p in ring]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    radii = [math.hypot(p[0] - cx, p[1] - cy) for p in ring]
    r = sum(radii) / len(radii)
    if r <= 1.0 and max(radii) - min(radii) <= 0.1 * r + 0.01:
        return (cx, cy), r
    return None


# ------------------------------------------------------------------- DXF

def dxf_drawing(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    out = Drawn()
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            out.segments.append((tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]))
        elif kind == "LWPOLYLINE":
            pts = [tuple(p[:2]) for p in e.get_points("xy")]
            if e.closed:
                pts.append(pts[0])
            out.segments.extend(zip(pts, pts[1:]))
        elif kind == "POLYLINE":
            pts = [tuple(v.dxf.location)[:2] for v in e.vertices]
            if e.is_closed:
                pts.append(pts[0])
            out.segments.extend(zip(pts, pts[1:]))
        elif kind == "CIRCLE":
            out.arcs.append(Arc(tuple(e.dxf.center)[:2], e.dxf.radius, 0.0, 360.0))
        elif kind == "ARC":
            out.arcs.append(Arc(tuple(e.dxf.center)[:2], e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle))
        elif kind == "TEXT":
            at = e.dxf.align_point if (e.dxf.halign or e.dxf.valign) and e.dxf.hasattr("align_point") else e.dxf.insert
            text = e.dxf.text.replace("%%c", "\u00d8").replace("%%C", "\u00d8")
            out.texts.append(Text(text, tuple(at)[:2], e.dxf.height))
    return out


# ------------------------------------------------------------------- CGM

class CgmReader:
    """The elements of a binary CGM: (class, id, parameter bytes), long
    forms and partitions joined, the padding byte dropped."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def __iter__(self):
        d = self.data
        while self.at + 2 <= len(d):
            head, = struct.unpack(">H", d[self.at:self.at + 2])
            self.at += 2
            cls, eid, n = head >> 12, head >> 5 & 0x7F, head & 0x1F
            if n == 31:
                params = b""
                while True:
                    word, = struct.unpack(">H", d[self.at:self.at + 2])
                    self.at += 2
                    part = word & 0x7FFF
                    params += d[self.at:self.at + part]
                    self.at += part
                    if not word & 0x8000:
                        break
                    # (partitions of even length need no padding)
                self.at += len(params) % 2
            else:
                params = d[self.at:self.at + n]
                self.at += n + n % 2
            if len(params) < (n if n != 31 else 0):
                raise ValueError("the CGM ends inside an element")
            yield cls, eid, params


class CgmParams:
    def __init__(self, p, vdc_bits, real_bits):
        self.p, self.at, self.vdc_bits, self.real_bits = p, 0, vdc_bits, real_bits

    def take(self, fmt):
        v = struct.unpack_from(fmt, self.p, self.at)
        self.at += struct.calcsize(fmt)
        return v

    def i16(self):
        return self.take(">h")[0]

    def vdc(self):
        return self.take(">i" if self.vdc_bits == 32 else ">h")[0]

    def point(self):
        return self.vdc(), self.vdc()

    def real(self):
        return self.take(">d" if self.real_bits == 64 else ">f")[0]

    def string(self):
        n = self.p[self.at]
        self.at += 1
        if n == 255:
            n = self.i16()
        s = self.p[self.at:self.at + n]
        self.at += n
        return s

    def more(self):
        return self.at < len(self.p)


def cgm_drawing(path):
    """The drawing of a binary CGM of integer VDC under metric scaling."""
    state = {"vdc_bits": 16, "real_bits": 32, "mm": 1.0, "height": 0.0}
    out = Drawn()
    for cls, eid, params in CgmReader(open(path, "rb").read()):
        cgm_element(state, out, cls, eid, params)
    return out


def cgm_element(state, out, cls, eid, params):
    p = CgmParams(params, state["vdc_bits"], state["real_bits"])
    mm = state["mm"]

    def point():
        x, y = p.point()
        return x * mm, y * mm
    if (cls, eid) == (1, 12):                       # metafile defaults replacement: elements inside
        for c, e, inner in CgmReader(params):
            cgm_element(state, out, c, e, inner)
    elif (cls, eid) == (3, 1):                      # VDC integer precision
        state["vdc_bits"] = p.i16()
    elif (cls, eid) == (1, 5):                      # real precision: floating, exponent and fraction bits
        form, exponent, fraction = p.i16(), p.i16(), p.i16()
        state["real_bits"] = 64 if (form, exponent, fraction) == (0, 12, 52) else 32
    elif (cls, eid) == (2, 1):                      # scaling mode: metric, millimetres per VDC
        if p.i16() == 1:
            state["mm"] = p.real()
    elif (cls, eid) in ((4, 1), (4, 7)):            # polyline, polygon (closes itself)
        pts = []
        while p.more():
            pts.append(point())
        if eid == 7:
            pts.append(pts[0])
        out.segments.extend(zip(pts, pts[1:]))
    elif (cls, eid) == (4, 12):                     # circle
        c = point()
        out.arcs.append(Arc(c, p.vdc() * mm, 0.0, 360.0))
    elif (cls, eid) == (4, 15):                     # circular arc centre: start and end directions
        c = point()
        sx, sy, ex, ey = p.vdc(), p.vdc(), p.vdc(), p.vdc()
        out.arcs.append(Arc(c, p.vdc() * mm, math.degrees(math.atan2(sy, sx)), math.degrees(math.atan2(ey, ex))))
    elif (cls, eid) == (5, 15):                     # character height
        state["height"] = p.vdc() * mm
    elif (cls, eid) == (4, 4):                      # text: point, final flag, string
        at = point()
        p.i16()
        out.texts.append(Text(p.string().decode("gbk", "replace"), at, state["height"]))


# ------------------------------------------------------------- comparing

class StrokeIndex:
    """Segments and arcs in a grid, to find those near a point."""

    def __init__(self, drawn):
        self.segments, self.arcs = drawn.segments, drawn.arcs
        self.cells = collections.defaultdict(list)
        for i, (a, b) in enumerate(self.segments):
            self.add(("s", i), min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
        for i, arc in enumerate(self.arcs):
            (x, y), r = arc.centre, arc.radius
            self.add(("a", i), x - r, y - r, x + r, y + r)

    def add(self, item, x0, y0, x1, y1):
        for gx in range(int(math.floor((x0 - ALONG) / GRID)), int(math.floor((x1 + ALONG) / GRID)) + 1):
            for gy in range(int(math.floor((y0 - ALONG) / GRID)), int(math.floor((y1 + ALONG) / GRID)) + 1):
                self.cells[(gx, gy)].append(item)

    def on_ink(self, pt, slack=0.0):
        """Whether the point lies on a segment or an arc (within ALONG + slack)."""
        for kind, i in self.cells.get((int(math.floor(pt[0] / GRID)), int(math.floor(pt[1] / GRID))), ()):
            if kind == "s":
                if distance_to_segment(pt, *self.segments[i]) <= ALONG + slack:
                    return True
            elif on_arc(pt, self.arcs[i], ALONG + slack):
                return True
        return False


def distance_to_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / n))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def on_arc(p, arc, tol):
    (cx, cy), r = arc.centre, arc.radius
    if abs(math.hypot(p[0] - cx, p[1] - cy) - r) > tol:
        return False
    if arc.end - arc.start >= 360 - 1e-9:
        return True
    a = math.degrees(math.atan2(p[1] - cy, p[0] - cx))
    span = (arc.end - arc.start) % 360
    slack = math.degrees(tol / r) if r > 0 else 360
    return (a - arc.start) % 360 <= span + slack or (arc.start - a) % 360 <= slack


def arc_points(arc, n=12):
    span = (arc.end - arc.start) % 360 or 360
    (cx, cy), r = arc.centre, arc.radius
    return [(cx + r * math.cos(math.radians(arc.start + span * k / n)),
             cy + r * math.sin(math.radians(arc.start + span * k / n))) for k in range(n + 1)]


def strokes_apart(exported, pdf):
    """What one drawing strokes that the other does not: (file's, printed's)."""
    on_pdf, on_file = StrokeIndex(pdf), StrokeIndex(exported)
    missing_in_pdf = []
    for a, b in exported.segments:
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        if not all(on_pdf.on_ink(p) for p in (a, mid, b)):
            missing_in_pdf.append(f"segment ({a[0]:.2f}, {a[1]:.2f})-({b[0]:.2f}, {b[1]:.2f})")
    for arc in exported.arcs:
        # a printed arc is a chain of chords (Bezier pieces flattened): its
        # sagitta is the slack
        if not all(on_pdf.on_ink(p, 0.006 * arc.radius) for p in arc_points(arc)):
            missing_in_pdf.append(f"arc at ({arc.centre[0]:.2f}, {arc.centre[1]:.2f}) r {arc.radius:.2f}")
    missing_in_file = []
    for a, b in pdf.segments:
        if not (on_file.on_ink(a) and on_file.on_ink(b)):
            missing_in_file.append(f"segment ({a[0]:.2f}, {a[1]:.2f})-({b[0]:.2f}, {b[1]:.2f})")
    return missing_in_pdf, missing_in_file


def texts_apart(exported, pdf):
    """The file's texts not printed where the file puts them (a printed
    word of the text near its origin: a print splits a text into words at
    its blanks and where its font changes), and the characters printed more
    or less often than the file's texts hold them."""
    unprinted = []
    for t in exported.texts:
        if not t.text.split():
            continue
        near = grown_mm(t.height * (1.5 + 0.6 * len(t.text)))
        if not any(word in t.text and near(box, t.origin) for word, box in pdf.texts):
            unprinted.append(f"text {t.text!r} at ({t.origin[0]:.2f}, {t.origin[1]:.2f})")
    held = collections.Counter(c for t in exported.texts for c in t.text if not c.isspace())
    shown = collections.Counter(c for word, _ in pdf.texts for c in word)
    differ = [f"{c!r} printed {shown[c]} times, {held[c]} in the file" for c in sorted(set(held) | set(shown))
              if held[c] != shown[c]]
    return unprinted, differ


def grown_mm(by):
    def near(box, p):
        return box[0] - by <= p[0] <= box[2] + by and box[1] - by <= p[1] <= box[3] + by
    return near


def dots_lacking(exported, pdf):
    """The printed dots no circle or arc of the file stands for."""
    on_file = StrokeIndex(exported)
    out = []
    for (cx, cy), r in pdf.dots:
        if not any(on_file.on_ink((cx + r * math.cos(a), cy + r * math.sin(a)), r) for a in (0, math.pi / 2)):
            out.append(f"dot at ({cx:.2f}, {cy:.2f})")
    return out


# the kinds of difference: (finding, what it says)
DIFFERENCES = (("export-stroke-unprinted", "strokes the sheet does not print"),
               ("export-lacks-stroke", "printed strokes the file lacks"),
               ("export-lacks-dot", "printed dots (the sheet's points) the file lacks"),
               ("export-text-unprinted", "texts the sheet does not print there"),
               ("export-characters-differ", "characters printed other times than the file holds them"))


def compare(path, pages, drawings):
    """The summary line of one export and its differences from its sheet:
    [(finding, what it says, examples)]."""
    stem = os.path.splitext(os.path.basename(path))[0]
    names = [d.name for d in drawings]
    match = [i for i, n in enumerate(names) if n == stem] or [i for i, n in enumerate(names) if n.lower() == stem.lower()]
    if not match:
        raise ValueError(f"no sheet of the part is named {stem}")
    index = match[0]
    exported = dxf_drawing(path) if path.lower().endswith(".dxf") else cgm_drawing(path)
    pdf = printed(pages[index])
    off_pdf, off_file = strokes_apart(exported, pdf)
    unprinted, differ = texts_apart(exported, pdf)
    found = zip(DIFFERENCES, (off_pdf, off_file, dots_lacking(exported, pdf), unprinted, differ))
    summary = (f"{os.path.basename(path)}: the sheet {names[index]}: {len(exported.segments)} strokes, "
               f"{len(exported.arcs)} arcs, {len(exported.texts)} texts")
    return summary, [(kind, what, items) for (kind, what), items in found if items]


def main(argv):
    args = argv[1:]
    case = known = None
    while len(args) >= 2 and args[0] in ("--case", "--known"):
        case, known = (args[1], known) if args[0] == "--case" else (case, args[1])
        args = args[2:]
    if len(args) < 3 or (case is None) != (known is None):
        print("usage: sheet_exports.py [--case NAME --known FILE] SHEETS.pdf PART.dump EXPORT ...", file=sys.stderr)
        return 2
    try:
        pages = pdf_drawing.pages(args[0])
        drawings = sheet_views.drawings_of(args[1])
    except (OSError, ValueError, KeyError, IndexError) as e:
        print(f"{args[0]}: cannot be read ({e})", file=sys.stderr)
        return 2
    found = collections.Counter()
    for path in args[2:]:
        name = os.path.basename(path)
        try:
            summary, differences = compare(path, pages, drawings)
        except (OSError, ValueError, KeyError, IndexError, struct.error) as e:
            print(f"{name}: cannot be read ({e})")
            return 2
        print(summary)
        for kind, what, items in differences:
            print(f"{name}: {len(items)} {what}: " + "; ".join(items[:SHOWN]) + (" ..." if len(items) > SHOWN else ""),
                  file=sys.stderr)
            found[(name, kind, "<file>", "<sheet>")] += len(items)
    if case is None:
        return 1 if found else 0
    sys.stdout.flush()
    with contextlib.redirect_stdout(sys.stderr):
        return sheet_faults.held_to_list(found, case, known, lambda kind: kind.startswith("export-"),
                                         {os.path.basename(p) for p in args[2:]})


if __name__ == "__main__":
    sys.exit(main(sys.argv))
