#!/usr/bin/python3
"""The export check (sheet_exports.py) against files whose faults are known
by construction: a printed page written here by hand (a line, a circle,
a text), the same sheet as a DXF written by ezdxf and as a binary CGM
written here, each whole and with one fault planted. Exit status 0 when
every file gives exactly its findings. Runs under the system's Python,
whose package ezdxf is."""
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sheet_exports  # noqa: E402
import sheet_faults_test  # noqa: E402

MM = 25.4 / 72
K = 0.5523   # a circle's quarter as one Bezier: its handles' share of the radius

DUMP = ('#9 type=62/0 name=S1 layer=1 color=87\n    drawing "S1" 141.111 x 105.833 scale 1 metric\n'
        '      view TOP@1 of TOP scale 1 ref (0, 0) bounds (5, 5, 60, 60) layers 1 bodies #4\n')


def circle(cx, cy, r):
    """A stroked circle as four Beziers, as cairo writes one."""
    out = f"0.5 w {cx + r} {cy} m\n"
    for (ax, ay), (bx, by) in (((1, 0), (0, 1)), ((0, 1), (-1, 0)), ((-1, 0), (0, -1)), ((0, -1), (1, 0))):
        out += (f"{cx + r * (ax + K * bx)} {cy + r * (ay + K * by)} {cx + r * (bx + K * ax)} "
                f"{cy + r * (by + K * ay)} {cx + r * bx} {cy + r * by} c\n")
    return out + "S\n"


PAGE = (sheet_faults_test.view(sheet_faults_test.line(50, 50, 150, 50)) + circle(200, 150, 20) +
        sheet_faults_test.text(100, 100, "E1"))


def dxf(path, line_at=50, with_circle=True, words="E1"):
    import ezdxf
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((50 * MM, line_at * MM), (150 * MM, line_at * MM))
    if with_circle:
        msp.add_circle((200 * MM, 150 * MM), 20 * MM)
    msp.add_text(words, dxfattribs={"height": 3.5, "insert": (100 * MM, 100 * MM)})
    doc.saveas(path)


def cgm(path, text_at=(100, 100)):
    """A binary CGM of the same sheet: 32-bit integer VDC in micrometres."""
    def element(cls, eid, params):
        n = len(params)
        head = struct.pack(">H", cls << 12 | eid << 5 | (n if n < 31 else 31))
        if n >= 31:
            head += struct.pack(">H", n)
        return head + params + (b"\0" if n % 2 else b"")

    def um(v):
        return struct.pack(">i", round(v * MM * 1000))
    out = element(0, 1, b"\x02S1")
    out += element(1, 12, element(3, 1, struct.pack(">h", 32)))
    out += element(1, 5, struct.pack(">hhh", 0, 12, 52))
    out += element(2, 1, struct.pack(">hd", 1, 0.001))
    out += element(4, 1, um(50) + um(50) + um(150) + um(50))
    out += element(4, 12, um(200) + um(150) + um(20))
    out += element(5, 15, um(10))
    out += element(4, 4, um(text_at[0]) + um(text_at[1]) + struct.pack(">h", 1) + b"\x02E1")
    out += element(0, 2, b"")
    open(path, "wb").write(out)


# (what the file shows, how it is written, the findings)
CASES = [
    ("the sheet as DXF", lambda p: dxf(p), {}),
    ("the DXF with its line a millimetre off the printed one",
     lambda p: dxf(p, line_at=50 + 1 / MM), {"export-stroke-unprinted": 1, "export-lacks-stroke": 1}),
    ("the DXF without the circle", lambda p: dxf(p, with_circle=False), {"export-lacks-stroke": 32}),
    ("the DXF with another text", lambda p: dxf(p, words="E2"),
     {"export-text-unprinted": 1, "export-characters-differ": 2}),
    ("the sheet as CGM", lambda p: cgm(p), {}),
    ("the CGM with its text twenty millimetres off", lambda p: cgm(p, (100 + 20 / MM, 100)),
     {"export-text-unprinted": 1}),
]


def main():
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        pdf, dump = os.path.join(tmp, "sheets.pdf"), os.path.join(tmp, "part.dump")
        sheet_faults_test.write_pdf(pdf, PAGE)
        open(dump, "w").write(DUMP)
        pages = sheet_exports.pdf_drawing.pages(pdf)
        drawings = sheet_exports.sheet_views.drawings_of(dump)
        for what, write, want in CASES:
            path = os.path.join(tmp, "S1.cgm" if "CGM" in what else "S1.dxf")
            write(path)
            _, differences = sheet_exports.compare(path, pages, drawings)
            got = {kind: len(items) for kind, _, items in differences}
            if got != want:
                print(f"FAILED: {what}\n  want {sorted(want.items())}\n  got  {sorted(got.items())}")
                bad = 1
    print("the export check finds what each file shows" if not bad else "the export check is wrong")
    return bad


if __name__ == "__main__":
    sys.exit(main())
