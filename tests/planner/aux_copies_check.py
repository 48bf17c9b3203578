#!/usr/bin/env python3
"""Judges the planner's moved copies of faces by the saved part's own faces
(`kxrun --dump --faces`): every sheet body on LAYER must be one planar face
that is a face of BODY moved DIST along a given direction: the same normal,
its box the face's box moved by DIST times the direction, its plane that
far from the face's plane along the direction.

    aux_copies_check.py PART.faces.dump LAYER DIST DX,DY,DZ BODY

The direction is the machining direction the case knows (for a part turned
by a fixture, turned by the case's own figures), not one read from the
part. Prints a line a copy; exit status 0 when each copy is its face moved,
1 otherwise, 2 when there is no copy."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
import faces_dump  # noqa: E402

TOLERANCE = 0.002   # the dump's three decimals, twice


def planes_by_body(objects):
    """{body tag: [(normal, lo, hi, at)]} of the planar faces."""
    out = {}
    for tag, kind, rest, lines in objects:
        plane = faces_dump.plane_of(lines)
        if kind == (70, 2) and faces_dump.owner(rest) and plane:
            out.setdefault(faces_dump.owner(rest), []).append(plane)
    return out


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    objects = faces_dump.objects(argv[1])
    layer, dist, body = argv[2], float(argv[3]), argv[5]
    d = [float(x) for x in argv[4].split(",")]
    size = math.sqrt(sum(x * x for x in d))
    d = [x / size for x in d]
    planes = planes_by_body(objects)
    sheets = [tag for tag, kind, rest, lines in objects if kind == (70, 0)
              and "layer=%s " % layer in rest + " " and any(l.startswith("sheet body") for l in lines)]
    owner = [tag for tag, kind, rest, _ in objects if kind == (70, 0) and faces_dump.name(rest) == body]
    if not sheets or not owner:
        print("no copy on layer %s, or no body %s" % (layer, body), file=sys.stderr)
        return 2
    faces = planes.get(owner[0], [])
    bad = 0
    for tag in sheets:
        mine = planes.get(tag, [])
        if len(mine) != 1:
            print("#%s: %d planar faces, not one" % (tag, len(mine)))
            bad += 1
            continue
        n, lo, hi, at = mine[0]
        moved = [f for f in faces if max(abs(f[0][i] - n[i]) for i in range(3)) <= 1e-3
                 and max(abs(f[1][i] + dist * d[i] - lo[i]) for i in range(3)) <= TOLERANCE
                 and max(abs(f[2][i] + dist * d[i] - hi[i]) for i in range(3)) <= TOLERANCE
                 and abs(sum((at[i] - f[3][i]) * d[i] for i in range(3)) - dist) <= TOLERANCE]
        if moved:
            print("#%s: a face of %s moved %g along (%.4f, %.4f, %.4f)" % (tag, body, dist, *d))
        else:
            print("#%s: box (%.3f, %.3f, %.3f)-(%.3f, %.3f, %.3f) is no face of %s moved %g along the direction"
                  % (tag, *lo, *hi, body, dist))
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
