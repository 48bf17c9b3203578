"""Plane geometry for the sheet check: texts as the turned rectangles their
ink covers, strokes as segments with a pen width, filled shapes by their
hulls. Points are (x, y) in page points, y down."""
import math


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def grown(box, by):
    return (box[0] - by, box[1] - by, box[2] + by, box[3] + by)


def boxes_meet(a, b, gap=0.0):
    """Whether two upright boxes overlap by more than gap on both axes."""
    return a[0] < b[2] - gap and b[0] < a[2] - gap and a[1] < b[3] - gap and b[1] < a[3] - gap


def clip_segment(p, q, box):
    """Whether the segment p-q passes through the upright box (Liang-Barsky)."""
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


class Frame:
    """A text's own frame: its ink from (0, 0) to (lu, lv) along u (the base
    line) and v (up the glyphs), both unit vectors on the page."""

    def __init__(self, quad):
        c0, c1, _, c3 = quad
        ux, uy = c1[0] - c0[0], c1[1] - c0[1]
        vx, vy = c3[0] - c0[0], c3[1] - c0[1]
        self.lu, self.lv = math.hypot(ux, uy), math.hypot(vx, vy)
        self.origin = c0
        self.u = (ux / self.lu, uy / self.lu) if self.lu else (1.0, 0.0)
        self.v = (vx / self.lv, vy / self.lv) if self.lv else (0.0, 1.0)

    def local(self, p):
        dx, dy = p[0] - self.origin[0], p[1] - self.origin[1]
        return dx * self.u[0] + dy * self.u[1], dx * self.v[0] + dy * self.v[1]

    def stroke_crosses(self, p, q, half_width, inset):
        """Whether a stroke (the segment p-q, half_width either side) passes
        through the ink taken inset points in from every side."""
        box = (inset - half_width, inset - half_width, self.lu - inset + half_width, self.lv - inset + half_width)
        if self.lu <= 2 * inset or self.lv <= 2 * inset:
            return False
        return clip_segment(self.local(p), self.local(q), box)


def axes_of(poly):
    """The unit normals of a convex polygon's sides."""
    out = []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        if n > 1e-9:
            out.append((-dy / n, dx / n))
    return out


def depth(poly_a, poly_b):
    """How far two convex polygons overlap: the least overlap of their
    projections on the sides' normals (negative: the gap between them)."""
    least = math.inf
    for ax in axes_of(poly_a) + axes_of(poly_b):
        pa = [p[0] * ax[0] + p[1] * ax[1] for p in poly_a]
        pb = [p[0] * ax[0] + p[1] * ax[1] for p in poly_b]
        least = min(least, min(max(pa), max(pb)) - max(min(pa), min(pb)))
    return least


def hull(points):
    """The convex hull of points, counter-clockwise (monotone chain)."""
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def centre(quad):
    return sum(p[0] for p in quad) / len(quad), sum(p[1] for p in quad) / len(quad)
