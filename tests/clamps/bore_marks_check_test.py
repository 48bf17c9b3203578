#!/usr/bin/env python3
"""The hole-mark check (bore_marks_check.py) against dumps whose marks are
known: the plate's holes (through holes at X 10 and 30, a blind one at 90)
with their marks where they belong, and with one mark moved, one missing,
one on the blind hole. Exit status 0 when each dump gets its verdict."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PLATE = """#4 type=70/0 name=PLATE layer=1 color=87
    solid body volume=78171.593 area=14784.380 box=(0.000, 0.000, -20.000)-(100.000, 40.000, 0.000) faces=12 edges=27
#23 type=70/2 name=HOLE of=#4 color=1
    face cylinder radius=1.500 axis=(0.000, 0.000, 1.000) area=188.496 normal=(1.000, 0.000, 0.000) box=(8.500, 18.500, -20.000)-(11.500, 21.500, 0.000)
#27 type=70/2 name=HOLE of=#4 color=1
    face cylinder radius=2.000 axis=(0.000, 0.000, 1.000) area=251.327 normal=(1.000, 0.000, 0.000) box=(28.000, 18.000, -20.000)-(32.000, 22.000, 0.000)
#39 type=70/2 name=HOLE of=#4 color=87
    face cylinder radius=2.000 axis=(0.000, 0.000, 1.000) area=100.531 normal=(1.000, 0.000, 0.000) box=(88.000, 18.000, -8.000)-(92.000, 22.000, 0.000)
"""


def mark(n, x, y, z, layer):
    return f"#{n} type=2/0 layer={layer} color=1\n    point at ({x:.3f}, {y:.3f}, {z:.3f})\n"


# (what the part holds, its marks, whether the check passes it)
CASES = [
    ("a mark on each through hole's axis at the top", mark(49, 10, 20, 0, 101) + mark(50, 30, 20, 0, 102), True),
    ("a mark half a millimetre off its hole's axis", mark(49, 10, 20, 0, 101) + mark(50, 30.5, 20, 0, 102), False),
    ("a mark at the hole's bottom", mark(49, 10, 20, 0, 101) + mark(50, 30, 20, -20, 102), False),
    ("a through hole without its mark", mark(49, 10, 20, 0, 101), False),
    ("a mark on the blind hole too",
     mark(49, 10, 20, 0, 101) + mark(50, 30, 20, 0, 102) + mark(51, 90, 20, 0, 102), False),
]


def main():
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "faces.dump")
        for what, marks, passes in CASES:
            open(dump, "w").write(PLATE + marks)
            rc = subprocess.run([sys.executable, os.path.join(HERE, "bore_marks_check.py"), dump],
                                capture_output=True, text=True).returncode
            if (rc == 0) != passes:
                print(f"FAILED: {what}: status {rc}")
                bad = 1
    print("the mark check judges each plate as its marks stand" if not bad else "the mark check is wrong")
    return bad


if __name__ == "__main__":
    sys.exit(main())
