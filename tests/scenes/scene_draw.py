"""A scene drawn from a seed: a mould insert with pockets, the electrodes a
shop would make for them, the shop's switches and the order of the chain.

Everything is drawn from one random.Random(seed), in a fixed order, so a
seed always gives the same scene; the insert itself is made by the kernel
(scene_build) from the scene lines this module writes.

Pockets lie in cells of a grid on the insert's top face, and a few in the
lower band of its side faces, clear of the top ones, so that no two touch.
Every length is in mm and rounded to 0.5 or 0.1 so that scene files and answers
read as a shop's numbers do."""
import math
import random

KINDS = ("rect", "rect_round", "round", "drafted", "drafted_round", "filleted", "spline", "bowl")
SIDES = ("+X", "-X", "+Y", "-Y")
# The turned work frames of the workflow's fixture (workflow_scene): the part
# and the WCS turned together about a line through (5, 5, 0).
TURNS = {
    "turn_a30": ((0, 0, 1), 30), "turn_a45": ((0, 0, 1), 45), "turn_a60": ((0, 0, 1), 60),
    "turn_tilted": ((1, 1, 0), 30), "turn_z_to_x": ((0, 1, 0), 90),
}
TURN_ORIGIN = (5.0, 5.0, 0.0)
CELL_BORDER = 16.0     # steel round the top grid; side pockets stay within it
SIDE_DEPTH_MAX = 10.0


def r05(v):
    return round(v * 2) / 2


def r01(v):
    return round(v, 1)


class Pocket:
    """A pocket: where it opens (face, centre), its kind and sizes."""

    def __init__(self, pid, face, centre, kind, w, l, depth, corner=0.0, draft=0.0, fillet=0.0, extra=()):
        self.id, self.face, self.centre, self.kind = pid, face, centre, kind
        self.w, self.l, self.depth = w, l, depth
        self.corner, self.draft, self.fillet, self.extra = corner, draft, fillet, list(extra)

    @staticmethod
    def from_line(line, kind=None):
        """The pocket of a scene line (`pocket ID KIND OX OY OZ NX NY NZ ...`),
        the face told by its normal; `kind` names the drawn kind when the
        line's own (rect) stands for several."""
        w = line.split()
        nums = [float(v) for v in w[3:]]
        normal = tuple(nums[3:6])
        face = {(0, 0, 1): "+Z", (1, 0, 0): "+X", (-1, 0, 0): "-X", (0, 1, 0): "+Y", (0, -1, 0): "-Y"}[normal]
        return Pocket(w[1], face, tuple(nums[0:3]), kind or w[2], nums[9], nums[10], nums[11], nums[12], nums[13],
                      nums[14], nums[15:])

    def frame(self):
        """(normal, width direction) of the face the pocket opens in."""
        normals = {"+Z": ((0, 0, 1), (1, 0, 0)), "+X": ((1, 0, 0), (0, 1, 0)), "-X": ((-1, 0, 0), (0, -1, 0)),
                   "+Y": ((0, 1, 0), (-1, 0, 0)), "-Y": ((0, -1, 0), (1, 0, 0))}
        return normals[self.face]

    def scene_line(self):
        n, u = self.frame()
        kind = {"rect_round": "rect", "drafted": "rect", "drafted_round": "rect", "filleted": "rect"}.get(self.kind, self.kind)
        nums = list(self.centre) + list(n) + list(u) + [self.w, self.l, self.depth, self.corner, self.draft, self.fillet]
        nums += self.extra
        return "pocket %s %s %s" % (self.id, kind, " ".join("%g" % v for v in nums))

    def floor_reach(self):
        """How far below the floor level the floor may dip (a spline's amplitude)."""
        return abs(self.extra[0]) if self.kind == "spline" else 0.0

    def region(self):
        """The box (x0, y0, z0, x1, y1, z1) holding every face of the pocket and
        no other, in the insert's frame before any turn."""
        n, u = self.frame()
        v = (n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0])
        half_w, half_l = self.w / 2, (self.l if self.kind not in ("round", "bowl") else self.w) / 2
        down = self.depth + self.floor_reach()
        pts = []
        for a in (-half_w, half_w):
            for b in (-half_l, half_l):
                for c in (-down, 0.0):
                    pts.append([self.centre[k] + a * u[k] + b * v[k] + c * n[k] for k in range(3)])
        # A bowl's profile stays within its poles (scene_build): within its
        # rim and its depth, as the other kinds' faces stay within theirs.
        grow = [0.05] * 3
        lo = [min(p[k] for p in pts) - grow[k] for k in range(3)]
        hi = [max(p[k] for p in pts) + grow[k] for k in range(3)]
        return lo + hi


def _draw_kind(rng, pid, face, centre, room_w, room_l, depth_max):
    kind = rng.choice(KINDS)
    w = r05(rng.uniform(6, room_w))
    l = r05(rng.uniform(6, room_l))
    depth = r05(rng.uniform(3, depth_max))
    corner = draft = fillet = 0.0
    extra = []
    if kind in ("round", "bowl"):
        w = l = min(w, l)
    if kind in ("rect_round", "drafted_round"):
        corner = r05(rng.uniform(1, min(w, l) / 2 - 1))
    if kind in ("drafted", "drafted_round"):
        draft = float(rng.choice((1, 2, 3, 5)))
    if kind == "round" and rng.random() < 0.5:
        draft = float(rng.choice((1, 3)))
    if kind in ("filleted", "round") and rng.random() < 0.7:
        fillet = r05(rng.uniform(0.5, min(depth / 2, min(w, l) / 4, 3)))
    if kind == "spline":
        amp = r05(rng.uniform(0.5, min(3.0, depth / 2)))
        extra = [amp] + [r01(rng.uniform(-1, 1)) for _ in range(16)]
    if kind == "bowl":
        # falling radii, well inside the rim, so that the profile never bulges out
        fractions = sorted((r01(rng.uniform(0.3, 0.85)) for _ in range(rng.randint(1, 3))), reverse=True)
        extra = fractions
    return Pocket(pid, face, centre, kind, w, l, depth, corner, draft, fillet, extra)


def _copy(p, pid, centre):
    return Pocket(pid, p.face, centre, p.kind, p.w, p.l, p.depth, p.corner, p.draft, p.fillet, p.extra)


def _draw_insert(rng, count):
    """Insert size, its top grid and the pockets in it, then the side ones.
    Some scenes hold copies: runs of equal pockets, as a multi-cavity mould
    has, whose electrodes are one electrode burning at several places."""
    side_count = 0 if count < 3 or rng.random() < 0.5 else rng.randint(1, min(4, count // 3))
    top_count = count - side_count
    copies = rng.choice((1, 1, 1, 2, 3, 5, 10)) if top_count > 1 else 1
    cols = max(1, int(math.ceil(math.sqrt(top_count * 1.4))))
    rows = int(math.ceil(top_count / cols))
    cell_w, cell_l = r05(rng.uniform(24, 48)), r05(rng.uniform(20, 40))
    height = r05(rng.uniform(30, 60))
    size = (cols * cell_w + 2 * CELL_BORDER, rows * cell_l + 2 * CELL_BORDER, height)
    pockets, groups = [], []
    depth_max = min(25.0, 0.55 * height - 4)
    for i in range(top_count):
        c, r = i % cols, i // cols
        centre = (CELL_BORDER + (c + 0.5) * cell_w, CELL_BORDER + (r + 0.5) * cell_l, height)
        pid = "P%d" % (i + 1)
        if i % copies:
            pockets.append(_copy(pockets[-1], pid, centre))
            groups[-1].append(pockets[-1])
        else:
            pockets.append(_draw_kind(rng, pid, "+Z", centre, cell_w - 8, cell_l - 8, depth_max))
            groups.append([pockets[-1]])
    for j in range(side_count):
        face = SIDES[j % 4]
        along = size[1] if face in ("+X", "-X") else size[0]
        z = r05(rng.uniform(8, height * 0.45 - 6))
        t = r05(rng.uniform(14, along - 14))
        centre = {"+X": (size[0], t, z), "-X": (0, t, z), "+Y": (t, size[1], z), "-Y": (t, 0, z)}[face]
        room_w = min(18.0, along - 2 * abs(along / 2 - t) - 6)
        p = _draw_kind(rng, "P%d" % (top_count + j + 1), face, centre, max(6.5, room_w), 2 * z - 8, SIDE_DEPTH_MAX)
        pockets.append(p)
        groups.append([p])
    return size, pockets, groups


def rotate(point, axis, degrees, origin=TURN_ORIGIN):
    """The point turned about the line through origin along axis (Rodrigues)."""
    n = math.sqrt(sum(a * a for a in axis))
    k = [a / n for a in axis]
    p = [point[i] - origin[i] for i in range(3)]
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    cross = (k[1] * p[2] - k[2] * p[1], k[2] * p[0] - k[0] * p[2], k[0] * p[1] - k[1] * p[0])
    dot = sum(k[i] * p[i] for i in range(3))
    return tuple(p[i] * c + cross[i] * s + k[i] * dot * (1 - c) + origin[i] for i in range(3))


def turn_direction(vec, turn):
    if not turn:
        return tuple(vec)
    axis, deg = TURNS[turn]
    return tuple(round(v, 6) for v in rotate(vec, axis, deg, (0, 0, 0)))


class Electrode:
    """One electrode body: its name and layer (copies of one electrode share
    both), the pocket it burns, how it is made, gaps and material."""

    def __init__(self, name, pocket, method, layer, gaps, material):
        self.name, self.pocket, self.method, self.layer = name, pocket, method, layer
        self.gaps = gaps            # {"rough": (gap, count), "middle": ..., "finish": ...}
        self.material = material


def draw_gaps(rng):
    gaps = {}
    if rng.random() < 0.85:
        gaps["rough"] = (-rng.choice((0.1, 0.15, 0.2, 0.25, 0.3)), rng.choice((1, 1, 1, 2)))
    if rng.random() < 0.25:
        gaps["middle"] = (-rng.choice((0.1, 0.15)), 1)
    if rng.random() < 0.9 or not gaps:
        gaps["finish"] = (-rng.choice((0.03, 0.05, 0.07, 0.1)), rng.choice((1, 1, 2)))
    return gaps


def _draw_electrodes(rng, groups, many):
    """Electrodes for some of the groups of equal pockets: one name and one
    layer a group (a layer holds the copies of one electrode), a body in
    each pocket of the group, or in the first few."""
    most = min(len(groups), 20 if many else 8)
    chosen = sorted(rng.sample(range(len(groups)), rng.randint(1, most)))
    out = []
    for k, i in enumerate(chosen):
        method = "auto" if rng.random() < 0.2 else "workflow"
        gaps, material = draw_gaps(rng), rng.choice((1, 1, 1, 4, 5))
        places = groups[i][:rng.randint(1, len(groups[i]))]
        for p in places:
            out.append(Electrode("E%d" % (k + 1), p, method, 2 + k, gaps, material))
    return out


class Scene:
    def __init__(self, seed):
        self.seed = seed
        rng = random.Random(seed)
        many = rng.random() < 0.15
        count = rng.randint(10, 60) if many else rng.randint(1, 8)
        self.size, self.pockets, groups = _draw_insert(rng, count)
        self.turn = rng.choice(sorted(TURNS)) if rng.random() < 0.2 else None
        self.electrodes = _draw_electrodes(rng, groups, many)

    def scene_text(self):
        lines = ["# scene %d" % self.seed, "insert %g %g %g" % self.size]
        lines += [p.scene_line() for p in self.pockets]
        return "\n".join(lines) + "\n"

    def base_normal(self, electrode):
        """The outward normal of the pocket's face after the turn: the
        direction the electrode's base faces."""
        return turn_direction(electrode.pocket.frame()[0], self.turn)


class ListedScene:
    """A scene given by its lines instead of a seed: the smallest scene
    that shows a finding (scene_cases), or a seed's scene cut down."""

    def __init__(self, label, scene_file, turn=None):
        self.seed, self.label, self.turn = 0, label, turn
        lines = [l for l in scene_file.strip().splitlines() if l.strip() and not l.startswith("#")]
        self.size = tuple(float(v) for v in lines[0].split()[1:4])
        self.pockets = [Pocket.from_line(l) for l in lines[1:]]
        self.electrodes = []

    def scene_text(self):
        lines = ["# %s" % self.label, "insert %g %g %g" % self.size] + [p.scene_line() for p in self.pockets]
        return "\n".join(lines) + "\n"
