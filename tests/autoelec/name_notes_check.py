#!/usr/bin/env python3
"""Judges where the name notes of a programmed part stand, by the faces of
the saved part itself (`kxrun --dump --faces`): a FIX_TEXT note is cut where
it falls along the tool axis, so each note named NAME-... must fall, along
the normal of NAME's EDM face (the base face marked ELEC_BASE_EDM_FACE, the
face the names are cut into), onto that face's plane inside the face's box,
and lie inside NAME's box across that normal. A note placed from a tilted
electrode's own-frame box read as absolute stands beside the electrode and
fails.

    name_notes_check.py PART.faces.dump

Prints a line a note; exit status 0 when every note holds, 1 otherwise, 2
for a dump without notes."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
import faces_dump  # noqa: E402

NOTE = re.compile(rf'note "([^"]*)" origin={faces_dump.TRIPLE}')
TOLERANCE = 0.01   # the dump's three decimals, and a box of a tilted face


def read(path):
    """Notes (text, origin), bodies {name: (tag, box)}, EDM faces {tag: (n, lo, hi, at)}."""
    notes, bodies, edm = [], {}, {}
    for tag, kind, rest, lines in faces_dump.objects(path):
        text, name = "\n".join(lines), faces_dump.name(rest)
        box = faces_dump.BOX.search(text)
        if kind == (25, 1):
            notes += [(m.group(1), tuple(float(v) for v in m.groups()[1:])) for m in NOTE.finditer(text)]
        elif kind == (70, 0) and name and box:
            bodies[name] = (tag, tuple(float(v) for v in box.groups()))
        elif kind == (70, 2) and 'ELEC_BASE_EDM_FACE = "1"' in text and faces_dump.plane_of(lines):
            edm[faces_dump.owner(rest)] = faces_dump.plane_of(lines)
    return notes, bodies, edm


def judge(text, origin, bodies, edm):
    """'' when the note falls onto its electrode's EDM face, else why not."""
    body = bodies.get(text.split("-")[0])
    if body is None or body[0] not in edm:
        return "no electrode %s with an EDM face" % text.split("-")[0]
    n, lo, hi, at = edm[body[0]]
    depth = sum((origin[i] - at[i]) * n[i] for i in range(3))
    foot = [origin[i] - depth * n[i] for i in range(3)]
    if any(not (lo[i] - TOLERANCE <= foot[i] <= hi[i] + TOLERANCE) for i in range(3)):
        return "falls at (%.3f, %.3f, %.3f), outside the EDM face's box" % tuple(foot)
    box = body[1]
    if any(not (box[i] - TOLERANCE <= foot[i] <= box[3 + i] + TOLERANCE) for i in range(3)):
        return "falls at (%.3f, %.3f, %.3f), outside the electrode's box" % tuple(foot)
    return ""


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    notes, bodies, edm = read(argv[1])
    if not notes:
        print("no note in the dump", file=sys.stderr)
        return 2
    bad = 0
    for text, origin in notes:
        why = judge(text, origin, bodies, edm)
        print("%s: %s" % (text, why or "on its electrode's EDM face"))
        bad += bool(why)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
