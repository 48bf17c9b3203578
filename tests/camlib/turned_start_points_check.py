#!/usr/bin/env python3
"""Judges the start points of the operations of a part turned with its
electrodes against the same operations of the part upright: each start
point, turned back by this script's own rotation (DEGREES about the line
through POINT along AXIS, the fixture's turn), must stand where the
upright operation's point stands, or across its electrode from there (the
upright point mirrored through the centre of an electrode's box across the
tool axis Z: a frame turned with the electrodes may face the other way
about its Z), and every operation must have as many points as upright.
A point the frame's axes could not place (left at the origin) fails.

    turned_start_points_check.py TURNED.dump UPRIGHT.dump DEGREES PX,PY,PZ AX,AY,AZ

Exit status 0 when every point holds, 1 otherwise, 2 when the upright part
has no start point."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
import faces_dump  # noqa: E402

POINT = re.compile(r"point type=\d+ \((-?[\d.e-]+),(-?[\d.e-]+),(-?[\d.e-]+)\)")
TOLERANCE = 1e-3


def read(path):
    """{operation name: [points]} and the electrodes' boxes."""
    points, boxes = {}, []
    for _, kind, rest, lines in faces_dump.objects(path):
        name = faces_dump.name(rest)
        text = "\n".join(lines)
        if kind[0] == 100 and name:
            points[name] = [tuple(float(v) for v in m.groups()) for m in POINT.finditer(text)]
        elif kind == (70, 0) and name and re.match(r"E\d+$", name) and faces_dump.BOX.search(text):
            boxes.append(tuple(float(v) for v in faces_dump.BOX.search(text).groups()))
    return points, boxes


def turn(p, degrees, point, axis):
    n = math.sqrt(sum(a * a for a in axis))
    k = [a / n for a in axis]
    v = [p[i] - point[i] for i in range(3)]
    t = math.radians(degrees)
    cross = (k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0])
    dot = sum(k[i] * v[i] for i in range(3))
    return tuple(point[i] + v[i] * math.cos(t) + cross[i] * math.sin(t) + k[i] * dot * (1 - math.cos(t))
                 for i in range(3))


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    turned, _ = read(argv[1])
    upright, boxes = read(argv[2])
    degrees = float(argv[3])
    point, axis = [tuple(float(x) for x in a.split(",")) for a in argv[4:6]]
    if not any(upright.values()):
        print("no start point in the upright dump", file=sys.stderr)
        return 2
    bad = 0
    for name, want in sorted(upright.items()):
        if not want:
            continue
        got = [turn(p, -degrees, point, axis) for p in turned.get(name, [])]
        if len(got) != len(want):
            print("%s: %d start points, %d upright" % (name, len(got), len(want)))
            bad += 1
            continue
        for p, q in zip(got, want):
            places = [q] + [((b[0] + b[3]) - q[0], (b[1] + b[4]) - q[1], q[2]) for b in boxes]
            if any(max(abs(p[i] - c[i]) for i in range(3)) <= TOLERANCE for c in places):
                print("%s: (%.3f, %.3f, %.3f) turned back, as upright" % (name, *p))
            else:
                print("%s: (%.3f, %.3f, %.3f) turned back, upright (%.3f, %.3f, %.3f)" % (name, *p, *q))
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
