#!/usr/bin/env python3
"""Judges the electrodes' check blocks by the saved part's own faces
(`kxrun --dump --faces`): every blanked box solid on LAYER is the block of
one electrode, standing along it and round its base: the block's six planes
hold both of that electrode's base faces' centres (the EDM face and the
back face marked by the workflow, each at the middle of its plane's
parameters) inside, at least MARGIN from every side, and each side is
square or parallel to the base's faces; each electrode has one block. A
block made from a tilted electrode's own-frame box along the absolute axes
stands beside its electrode and fails.

    check_blocks_check.py PART.faces.dump LAYER MARGIN

Prints a line a block; exit status 0 when every block holds, 1 otherwise,
2 when there is no block."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
import faces_dump  # noqa: E402

MARKS = ('ELEC_BASE_EDM_FACE = "1"', 'ELEC_BASE_BOTTOM_FACE = "1"')


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def read(path, layer):
    """Blocks {tag: [planes]} on the layer and electrodes {name: (centres, normals)}."""
    objects = faces_dump.objects(path)
    names = {tag: faces_dump.name(rest) for tag, kind, rest, _ in objects if kind == (70, 0)}
    blocks = {tag: [] for tag, kind, rest, _ in objects
              if kind == (70, 0) and "layer=%s " % layer in rest + " " and " blanked" in rest}
    bases = {}
    for tag, kind, rest, lines in objects:
        owner, plane = faces_dump.owner(rest), faces_dump.plane_of(lines)
        if kind != (70, 2) or not plane:
            continue
        if owner in blocks:
            blocks[owner].append(plane)
        elif any(m in "\n".join(lines) for m in MARKS) and names.get(owner):
            bases.setdefault(names[owner], []).append(plane)
    return blocks, bases


def inside(planes, point, margin):
    """The least distance of the point inside the planes (negative outside)."""
    return min(-dot(n, [point[i] - at[i] for i in range(3)]) for n, _, _, at in planes)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    blocks, bases = read(argv[1], argv[2])
    margin = float(argv[3])
    if not blocks:
        print("no block on layer %s" % argv[2], file=sys.stderr)
        return 2
    bad, held = 0, []
    for tag, planes in sorted(blocks.items()):
        if len(planes) != 6:
            print("#%s: %d planar faces, not a box" % (tag, len(planes)))
            bad += 1
            continue
        owners = [name for name, faces in bases.items()
                  if len(faces) == 2 and all(inside(planes, f[3], margin) >= margin - 1e-3 for f in faces)]
        if len(owners) != 1:
            print("#%s: round the base of %s, not of one electrode" % (tag, owners or "none"))
            bad += 1
            continue
        normals = [f[0] for f in bases[owners[0]]]
        square = all(min(abs(dot(p[0], n)) for n in normals) <= 1e-3 or abs(abs(dot(p[0], normals[0])) - 1) <= 1e-3
                     for p in planes)
        if not square:
            print("#%s: round %s's base but not along it" % (tag, owners[0]))
            bad += 1
            continue
        held.append(owners[0])
        print("#%s: %s's block, along its base and round it" % (tag, owners[0]))
    for name in sorted(set(bases) - set(held)):
        print("%s: no block" % name)
        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
