"""Linear dimensions as a draughtsman reads them off a page (pdf_drawing.Page),
for the sheet check: nothing but the drawn strokes, arrowheads and texts.

- arrowheads: small filled triangles outside the views, each pointing from
  the middle of its shortest side to the corner across from it;
- a linear dimension: two arrowheads on one line pointing away from each
  other, the strokes along that line through their tips (its dimension
  line, broken round a text centred on it or carried on to a text beside
  it), the strokes across it through either tip (its extension lines, from
  what it measures to a little past the dimension line) and the text line
  nearest its dimension line, along or beside it (its value)."""
import math
from dataclasses import dataclass, field

from sheet_geometry import centre

ON_LINE = 0.35       # points a tip may lie off the stroke it stands on
ALONG = 0.02         # sine of the angle within which a stroke runs along a direction
ARROW_MAX = 15.0     # points: the longest side of a filled triangle read as an arrowhead
ACROSS_MAX = 30.0    # points an extension line may run past its dimension line's tip (2 mm and pens)
JOIN = 1.0           # points of gap between two pieces of one line drawn on from a tip


@dataclass
class Arrow:
    tip: tuple
    axis: tuple          # unit vector from the arrowhead's base to its tip


@dataclass
class Dimension:
    tips: tuple                                  # the two arrowheads' tips
    axis: tuple                                  # unit vector from the first tip to the second
    lines: list = field(default_factory=list)    # the dimension line's strokes (p, q, width)
    extensions: list = field(default_factory=list)  # the extension lines (p, q, width)
    text: object = None                          # its value: a sheet_cells.TextLine, or None


def arrowheads(page):
    """The filled arrowheads drawn outside the views."""
    out = []
    views = page.fill_views or [0] * len(page.fills)
    for (pts, colour), view in zip(page.fills, views):
        corners = list(dict.fromkeys((round(x, 3), round(y, 3)) for x, y in pts))
        if view or colour == (1.0, 1.0, 1.0) or len(corners) != 3:
            continue
        sides = [math.dist(corners[(k + 1) % 3], corners[(k + 2) % 3]) for k in range(3)]
        if max(sides) > ARROW_MAX or min(sides) <= 0:
            continue
        k = sides.index(min(sides))
        tip, a, b = corners[k], corners[(k + 1) % 3], corners[(k + 2) % 3]
        base = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        n = math.dist(base, tip)
        if n > 1e-6:
            out.append(Arrow(tip, ((tip[0] - base[0]) / n, (tip[1] - base[1]) / n)))
    return out


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def along(p, q, axis):
    """Whether the stroke p-q runs along the axis."""
    d = (q[0] - p[0], q[1] - p[1])
    n = math.hypot(*d)
    return n > 1e-6 and abs(cross(d, axis)) / n <= ALONG


def off_line(point, p, q):
    """How far the point lies from the infinite line through p and q."""
    d = (q[0] - p[0], q[1] - p[1])
    n = math.hypot(*d)
    return abs(cross(d, (point[0] - p[0], point[1] - p[1]))) / n


def reaches(point, p, q, slack):
    """Whether the point projects onto the stroke p-q (within slack of its ends)."""
    d = (q[0] - p[0], q[1] - p[1])
    n = math.hypot(*d)
    t = dot(d, (point[0] - p[0], point[1] - p[1])) / n
    return -slack <= t <= n + slack


def pairs(arrows):
    """Arrowheads two by two on one line, pointing away from each other:
    (first, second), the first's axis pointing away from the second."""
    out, used = [], set()
    for i, a in enumerate(arrows):
        if i in used:
            continue
        best = None
        for j, b in enumerate(arrows):
            if j == i or j in used or dot(a.axis, b.axis) > -1 + ALONG:
                continue
            gap = (b.tip[0] - a.tip[0], b.tip[1] - a.tip[1])
            span = math.hypot(*gap)
            if span < 1e-6 or abs(cross(gap, b.axis)) > ON_LINE or dot(gap, b.axis) <= 0:
                continue
            if best is None or span < best[0]:
                best = (span, j)
        if best:
            used.update((i, best[1]))
            out.append((a, arrows[best[1]]))
    return out


def outside_strokes(page):
    views = page.segment_views or [0] * len(page.segments)
    return [s for s, view in zip(page.segments, views) if not view]


def dimension_of(a, b, strokes):
    """The dimension whose arrowheads are a and b: its line's strokes along
    the tips' line, its extension lines across it through a tip."""
    axis = b.axis
    dim = Dimension((a.tip, b.tip), axis)
    for p, q, w in strokes:
        if math.dist(p, q) < 1e-6:
            continue
        if along(p, q, axis) and off_line(a.tip, p, q) <= ON_LINE:
            dim.lines.append((p, q, w))
        elif along(p, q, (-axis[1], axis[0])):
            for tip in dim.tips:
                if off_line(tip, p, q) <= ON_LINE and reaches(tip, p, q, ON_LINE) and \
                        min(math.dist(tip, p), math.dist(tip, q)) <= ACROSS_MAX:
                    dim.extensions.append((p, q, w))
                    break
    return dim


def drawn_extent(dim):
    """Where the dimension line is drawn along its axis, from the first tip:
    from tip to tip (broken round a value centred on it, perhaps), and on
    past a tip, unbroken, where it is carried on to a value outside."""
    t0 = dim.tips[0]
    spans = sorted(tuple(sorted(dot(dim.axis, (p[0] - t0[0], p[1] - t0[1])) for p in s[:2])) for s in dim.lines)
    lo, hi = sorted((0.0, dot(dim.axis, (dim.tips[1][0] - t0[0], dim.tips[1][1] - t0[1]))))
    ends = (lo, hi)
    grew = True
    while grew:
        grew = False
        for a, b in spans:
            if a < lo - 1e-6 and b >= lo - JOIN or b > hi + 1e-6 and a <= hi + JOIN:
                lo, hi, grew = min(lo, a), max(hi, b), True
    return (lo, hi), (lo < ends[0] - JOIN, hi > ends[1] + JOIN)


def own_pieces(dim):
    """Only the strokes of the dimension's own line: of those along the
    tips' line, the ones within its drawn extent (another dimension's line
    or a table's may lie on the same line further on)."""
    (lo, hi), _ = drawn_extent(dim)
    t0 = dim.tips[0]
    kept = []
    for s in dim.lines:
        a, b = sorted(dot(dim.axis, (p[0] - t0[0], p[1] - t0[1])) for p in s[:2])
        if b >= lo - JOIN and a <= hi + JOIN:
            kept.append(s)
    dim.lines = kept


def turned_along(line, axis):
    """Whether a text's base line runs along the axis (either way); its
    angle counts counter-clockwise on the page, whose y runs down."""
    a = math.radians(line.angle)
    return abs(cross((math.cos(a), -math.sin(a)), axis)) <= ALONG


def value_of(dim, lines):
    """The text line standing on the dimension line or beside it, within the
    line's drawn length (or just past the end of a line carried on to it,
    where the line stops short of a value centred on it): of those turned
    along the line the nearest to it, else the nearest centred on it (an
    upright value across a vertical line)."""
    (lo, hi), carried = drawn_extent(dim)
    t0 = dim.tips[0]
    best = None
    for line in lines:
        c = centre(line.quad)
        rel = (c[0] - t0[0], c[1] - t0[1])
        t, off = dot(dim.axis, rel), abs(cross(dim.axis, rel))
        ts = [dot(dim.axis, (p[0] - t0[0], p[1] - t0[1])) for p in line.quad]
        reach = (max(ts) - min(ts)) / 2 + 2 * JOIN + ON_LINE * 10
        if not lo - (reach if carried[0] else 0) <= t <= hi + (reach if carried[1] else 0):
            continue
        aligned = turned_along(line, dim.axis)
        if off > (1.5 if aligned else 0.6) * line.size:
            continue
        rank = (not aligned, off)
        if best is None or rank < best[0]:
            best = (rank, line)
    return best[1] if best else None


def dimensions(page, lines):
    """The page's linear dimensions, each with its value where one stands by it."""
    strokes = outside_strokes(page)
    out = []
    for a, b in pairs(arrowheads(page)):
        dim = dimension_of(a, b, strokes)
        own_pieces(dim)
        if not dim.extensions and not dim.lines:
            continue
        dim.text = value_of(dim, lines)
        out.append(dim)
    return out
