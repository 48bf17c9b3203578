"""Reading a part's dump with its faces (`kxrun --dump PART --faces`), as the
cases' own checks read it: the objects with their lines, the planar faces
with their normal, box and a point of their plane."""
import re

OBJECT = re.compile(r"^#(\d+) type=(\d+)/(\d+)(.*)$")
NUMBER = r"(-?[\d.]+(?:e-?\d+)?)"
TRIPLE = rf"\({NUMBER}, {NUMBER}, {NUMBER}\)"
BOX = re.compile(rf"box={TRIPLE}-{TRIPLE}")
PLANE = re.compile(rf"face plane .*normal={TRIPLE} box={TRIPLE}-{TRIPLE} at={TRIPLE}")


def objects(path):
    """(tag, (type, subtype), rest of the head line, [indented lines]) of each object."""
    out = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = OBJECT.match(line)
            if m:
                out.append((m.group(1), (int(m.group(2)), int(m.group(3))), m.group(4), []))
            elif out and line.startswith("    "):
                out[-1][3].append(line.strip())
    return out


def plane_of(lines):
    """(normal, box low, box high, point) of a planar face's lines, or None."""
    m = PLANE.search(" ".join(lines))
    if not m:
        return None
    v = [float(x) for x in m.groups()]
    return v[0:3], v[3:6], v[6:9], v[9:12]


def owner(rest):
    """The tag of the body a face's head line names (of=#N), or None."""
    m = re.search(r"of=#(\d+)", rest)
    return m.group(1) if m else None


def name(rest):
    m = re.search(r"name=(\S+)", rest)
    return m.group(1) if m else None
