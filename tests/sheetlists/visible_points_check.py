#!/usr/bin/env python3
"""Lists the point objects a run left shown in the model: every point of the
saved part's dump (`kxrun --dump --faces`) that is not blanked and that the
part the run started from did not already hold at that place on that layer.
A point shown in the model stands as a dot in every later sheet whose views
show its layer.

usage: visible_points_check.py OUT_DUMP KXRUN IN_PART [LAYER ...]
With LAYERs, only the points on those layers are judged.
Prints the points it found; exits 1 when there is one."""
import re
import subprocess
import sys

HEAD = re.compile(r"^#\d+ type=2/\d+ (.*)$")
AT = re.compile(r"^\s+point at \(([^)]*)\)")


def shown_points(text):
    """(layer, place) of each point not blanked, from a dump's own lines."""
    out, pending = [], None
    for line in text.splitlines():
        m = HEAD.match(line)
        if m:
            words = m.group(1).split()
            layer = next((w for w in words if w.startswith("layer=")), "layer=?")
            pending = None if "blanked" in words else layer
            continue
        m = AT.match(line)
        if m and pending is not None:
            out.append((pending, m.group(1)))
        pending = None if not line.startswith(" ") else pending
    return out


def main():
    out_dump, kxrun, in_part = sys.argv[1:4]
    layers = {f"layer={n}" for n in sys.argv[4:]}
    with open(out_dump, encoding="utf-8", errors="replace") as f:
        after = shown_points(f.read())
    before_text = subprocess.run([kxrun, "--dump", in_part, "--faces"], capture_output=True, text=True,
                                 errors="replace").stdout
    before = set(shown_points(before_text))
    left = [p for p in after if p not in before and (not layers or p[0] in layers)]
    for layer, at in left:
        print(f"shown point left: {layer} at ({at})")
    if not left:
        print("no point left shown")
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())
