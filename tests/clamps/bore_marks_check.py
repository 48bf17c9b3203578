#!/usr/bin/env python3
"""Judges the hole marks a part holds by where they stand, against the
holes' centres worked out from the faces themselves (`kxrun --dump
--faces`: the kernel's cylinder of each face named HOLE, its axis and box):
every hole cut through its body has one mark, on its axis at the body's
top, and no mark stands anywhere else (a blind hole gets none).

    bore_marks_check.py PART.faces.dump

Prints a line a mark, then what is wrong; exit status 0 when every mark is
where its hole says, 1 otherwise, 2 for an unreadable dump."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
import faces_dump  # noqa: E402

NUMBER = r"(-?[\d.]+)"
TRIPLE = rf"\({NUMBER}, {NUMBER}, {NUMBER}\)"
BOX = re.compile(rf"box={TRIPLE}-{TRIPLE}")
TOLERANCE = 1e-3   # millimetres: the dump's three decimals


def box_of(text):
    m = BOX.search(text)
    return tuple(float(v) for v in m.groups()) if m else None


def holes_and_marks(path):
    body_box, holes, marks = None, [], []
    for _, (kind, subtype), head, lines in faces_dump.objects(path):
        if (kind, subtype) == (70, 0):
            body_box = box_of(" ".join(lines)) or body_box
        elif (kind, subtype) == (70, 2) and "name=HOLE" in head:
            face = " ".join(lines)
            m = re.search(rf"cylinder radius={NUMBER} axis={TRIPLE}", face)
            if m and box_of(face):
                holes.append((float(m.group(1)), tuple(float(v) for v in m.groups()[1:]), box_of(face)))
        elif (kind, subtype) == (2, 0):
            m = re.search(rf"point at {TRIPLE}", " ".join(lines))
            layer = re.search(r"layer=(\d+)", head)
            if m:
                marks.append((tuple(float(v) for v in m.groups()), int(layer.group(1)) if layer else 0))
    return body_box, holes, marks


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        body, holes, marks = holes_and_marks(argv[1])
    except OSError as e:
        print(f"{argv[1]}: cannot be read ({e})", file=sys.stderr)
        return 2
    if body is None or not holes:
        print("no body with HOLE faces in the dump (was it written with --faces?)")
        return 1
    bad, used = False, set()
    for radius, axis, (x0, y0, z0, x1, y1, z1) in holes:
        if abs(axis[0]) > TOLERANCE or abs(axis[1]) > TOLERANCE:
            print(f"the hole of {2 * radius:g} is not cut along Z: not judged here")
            bad = True
            continue
        centre = ((x0 + x1) / 2, (y0 + y1) / 2, z1)
        through = abs(z0 - body[2]) <= TOLERANCE and abs(z1 - body[5]) <= TOLERANCE
        on_axis = [i for i, (p, _) in enumerate(marks) if all(abs(p[k] - centre[k]) <= TOLERANCE for k in range(3))]
        used.update(on_axis)
        want = 1 if through else 0
        where = f"({centre[0]:g}, {centre[1]:g}, {centre[2]:g})"
        kind = "through" if through else "blind"
        for i in on_axis:
            print(f"mark at {where} on layer {marks[i][1]}: the {kind} hole of {2 * radius:g}")
        if len(on_axis) != want:
            print(f"the {kind} hole of {2 * radius:g} at {where} has {len(on_axis)} marks, not {want}")
            bad = True
    for i, (p, layer) in enumerate(marks):
        if i not in used:
            print(f"a mark at ({p[0]:g}, {p[1]:g}, {p[2]:g}) on layer {layer} stands on no hole's axis top")
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
