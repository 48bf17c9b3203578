#!/usr/bin/env python3
"""The sheet check against pages whose faults are known by construction:
small PDFs written here by hand (a font file of the system embedded, texts,
lines and bars placed at chosen points), each with what a draughtsman sees
on it. Exit status 0 when every page gives exactly its findings."""
import math
import os
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sheet_faults  # noqa: E402

FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def font_file():
    for path in FONT_PATHS:
        if os.path.exists(path):
            return open(path, "rb").read()
    found = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans"], capture_output=True, text=True).stdout
    return open(found, "rb").read()


def write_pdf(path, content, width=400, height=300):
    """One page of the given content stream, with font /F1 (advance 600/1000 a character)."""
    font = font_file()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 %d %d ] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
        % (width, height),
        None,  # content
        b"<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
        b"/FontDescriptor 6 0 R /Encoding /WinAnsiEncoding /Widths [ " + b" ".join([b"600"] * 95) + b" ] >>",
        b"<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [ -1020 -462 1793 1232 ] "
        b"/ItalicAngle 0 /Ascent 928 /Descent -235 /CapHeight 729 /StemV 80 /FontFile2 7 0 R >>",
        None,  # font file
    ]
    body = zlib.compress(content.encode())
    objects[3] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(body) + body + b"\nendstream"
    packed = zlib.compress(font)
    objects[6] = b"<< /Length %d /Filter /FlateDecode /Length1 %d >>\nstream\n" % (len(packed), len(font)) + packed + \
        b"\nendstream"
    out = bytearray(b"%PDF-1.5\n")
    offsets = []
    for n, obj in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + obj + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    open(path, "wb").write(out)


def text(x, y, s, size=10, angle=0):
    c, n = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return f"BT /F1 {size} Tf {c:.6f} {n:.6f} {-n:.6f} {c:.6f} {x} {y} Tm ({s}) Tj ET\n"


def box(x0, y0, x1, y1, w=0.5):
    """A closed rectangle in one path, as an inspection box is drawn."""
    return f"{w} w {x0} {y0} m {x1} {y0} l {x1} {y1} l {x0} {y1} l h S\n"


def grid(xs, ys, w=0.5):
    """A table: a line across at every y, a line down at every x."""
    return "".join(line(xs[0], y, xs[-1], y, w) for y in ys) + "".join(line(x, ys[0], x, ys[-1], w) for x in xs)


def view(content=""):
    """A member view's strokes as the host groups them."""
    return f"/Figure << /MCID 0 >> BDC\n{content}EMC\n"


def line(x0, y0, x1, y1, w=0.5):
    return f"{w} w {x0} {y0} m {x1} {y1} l S\n"


def bars(x, y, count=12, step=2.5, height=17):
    return "".join(line(x + i * step, y, x + i * step, y + height, 0.7 if i % 3 else 2.0) for i in range(count))


# Code 39 elements (bar space bar ... bar, w wide) of the characters the
# cases code, from the standard's table.
CODE39 = {"*": "nwnnwnwnn", "E": "wnnnwwnnn", "3": "wnwwnnnnn", "4": "nnnwwnnnw", "A": "wnnnnwnnw",
          "1": "wnnwnnnnw", "%": "nnnwnwnwn", "O": "wnnnwnnwn"}


def code39(x, y, symbols, height=17, narrow=0.7, wide=2.0):
    """The bars of "*symbols*" as the sheets draw them: one stroke of its
    element's width per bar, a narrow space between characters."""
    out = ""
    for c in "*" + symbols + "*":
        for k, e in enumerate(CODE39[c]):
            width = wide if e == "w" else narrow
            if k % 2 == 0:
                out += line(x + width / 2, y, x + width / 2, y + height, width)
            x += width
        x += narrow
    return out


# Two extension lines, the dimension line past them and a long line down
# on the left: the box seed 176's ordinate "0" and size "13" stood in.
DIMENSION_BOX = line(40, 100, 155, 100) + line(40, 130, 155, 130) + line(150, 88, 150, 142) + line(60, 80, 60, 150)

def dimension(x0, x1, y, foot, value, at, extension_pen=0.5):
    """A horizontal dimension from x0 to x1 at height y, its extension lines
    up from the feet at height foot to 5.67 (2 mm) past its line, its
    arrowheads pointing out to them and its value standing above the line
    from x = at, as the host draws one."""
    arrows = f"{x0} {y} m {x0 + 8.5} {y + 2.3} l {x0 + 8.5} {y - 2.3} l h f\n" + \
        f"{x1} {y} m {x1 - 8.5} {y - 2.3} l {x1 - 8.5} {y + 2.3} l h f\n"
    end = max(x1, at + 6 * len(value))   # carried on under a value past its extension line
    return (line(x0, foot + 2, x0, y + 5.67, extension_pen) + line(x1, foot + 2, x1, y + 5.67, extension_pen) +
            line(x0, y, end, y) + arrows + text(at, y + 2.8, value))


def upright_dimension(x, y0, y1, foot, value, at):
    """A vertical dimension from y0 up to y1 at x, its extension lines out
    from the feet at x = foot to 5.67 past its line, its value turned a
    quarter left of the line from y = at, boxed as an inspected size is."""
    arrows = f"{x} {y0} m {x - 2.3} {y0 + 8.5} l {x + 2.3} {y0 + 8.5} l h f\n" + \
        f"{x} {y1} m {x + 2.3} {y1 - 8.5} l {x - 2.3} {y1 - 8.5} l h f\n"
    return (line(foot + 2, y0, x + 5.67, y0) + line(foot + 2, y1, x + 5.67, y1) + line(x, y0, x, y1) + arrows +
            text(x - 2.8, at, value, angle=90) + box(x - 11.5, at - 1, x - 1.3, at + 31))


# An electrode's outline beside the one a dimension measures: a rectangle
# from (150, 60) to (210, 100), drawn in its view.
NEIGHBOUR = view(box(150, 60, 210, 100))

# (what the page shows, its content, the findings as (KIND, A, B): count)
CASES = [
    ("a text in a table cell with room around it, a leader ending at a text's side",
     line(50, 100, 150, 100) + line(50, 120, 150, 120) + line(50, 100, 50, 120) + line(150, 100, 150, 120) +
     text(55, 106, "CELL") + line(200, 200, 250, 204) + text(251, 200, "LABEL"), {}),
    ("two texts set over each other",
     text(100, 100, "81.00") + text(104, 103, "80"), {("text-on-text", "80", "81.00"): 1}),
    ("two texts one above the other at their usual spacing",
     text(100, 100, "16.00") + text(100, 113, "13.50"), {}),
    ("a frame line through a text, and an arrowhead on another",
     text(100, 100, "41.00") + line(90, 103, 160, 103) +
     text(200, 100, "C") + "200 102 m 206 104 l 206 100 l h f\n",
     {("text-on-drawing", "41.00", "<drawing>"): 1, ("text-on-drawing", "C", "<drawing>"): 1}),
    ("a text cut by the top of the page, one wholly off it, a line past its left side",
     text(100, 295, "22.00") + text(-60, 100, "0.00") + line(-5, 50, 30, 50),
     {("off-page", "22.00", "<edge>"): 1, ("off-page", "0.00", "<edge>"): 1, ("off-page", "<drawing>", "<edge>"): 1}),
    ("a bar code over a text, with its own note below it",
     code39(100, 112, "E3") + text(100, 100, "*E3*") + text(105, 118, "SIDE"),
     {("barcode-on-text", "SIDE", "<barcode>"): 1}),
    ("a bar code across a dimension line",
     code39(100, 112, "E3") + text(100, 100, "*E3*") + line(90, 120, 160, 120),
     {("barcode-on-drawing", "<barcode>", "<drawing>"): 1}),
    ("a coded note printed as text without bars, and an empty one",
     text(100, 100, "*M2301*") + text(100, 150, "**"),
     {("barcode-as-text", "*M2301*", "<barcode>"): 1, ("placeholder", "**", "<barcode>"): 1}),
    ("coded notes over bars of another text, over bars that are no code, and a '_' coded by "
     "its full ASCII pair",
     code39(50, 112, "E4") + text(50, 100, "*E3*") + bars(150, 112) + text(150, 100, "*E4*") +
     code39(250, 112, "A%O1") + text(250, 100, "*A_1*"),
     {("barcode-misread", "*E3*", "<barcode>"): 1, ("barcode-misread", "*E4*", "<barcode>"): 1}),
    # turned texts, judged by their turned ink
    ("a text turned 30 degrees with a line under its base line, inside its upright box but off its ink",
     text(100, 100, "ROTATED", angle=30) + line(115, 101, 135, 101), {}),
    ("a text turned 30 degrees crossed by a line",
     text(100, 100, "ROTATED", angle=30) + line(117, 92, 107, 112),
     {("text-on-drawing", "ROTATED", "<drawing>"): 1}),
    ("two texts turned 45 degrees side by side: their upright boxes meet, their ink does not",
     text(100, 100, "ABCDEF", angle=45) + text(112, 100, "GHIJKL", angle=45), {}),
    ("two texts turned a quarter, one over the other",
     text(100, 100, "47+30=77", angle=90) + text(96, 110, "47.00", angle=90),
     {("text-on-text", "47+30=77", "47.00"): 1}),
    # notes and dimensions' inspection boxes
    ("a turned dimension value in its box, the clamp note a quarter of a point beside the box",
     text(100, 100, "47.00", angle=90) + box(91.5, 98.5, 101.5, 131) + text(90.86, 95, "47+30=77", angle=90),
     {("text-on-dimension", "47+30=77", "47.00"): 1}),
    ("the same box with the note three points away",
     text(100, 100, "47.00", angle=90) + box(91.5, 98.5, 101.5, 131) + text(88.1, 95, "47+30=77", angle=90), {}),
    # cells of tables and title blocks
    ("a label of three lines whose last line stands in a title block's cell, the cell's line between its lines",
     grid([50, 150, 250], [100, 120, 140]) + text(160, 155, "E1") + text(160, 143, "y:40.00") +
     text(160, 131, "z:41.00"),
     {("text-across-cell", "z:41.00", "<cell>"): 1}),
    ("a note of two lines wholly in a cell beside the cell's own value",
     grid([50, 150], [100, 140]) + text(55, 104, "VALUE") + text(110, 128, "N1") + text(110, 116, "N2"),
     {("texts-in-one-cell", "N1", "VALUE"): 1}),
    ("a table's column of values one a cell, and a caption beside its value in one cell",
     grid([50, 150, 250], [100, 120, 140]) + text(55, 125, "A1") + text(55, 105, "A2") +
     text(155, 125, "CAP") + text(200, 125, "VAL"), {}),
    ("an ordinate's value and a dimension's value between the dimension's extension lines, its arrowheads' "
     "tips on them: a dimension's lines close no cell",
     DIMENSION_BOX + "150 100 m 148 92 l 152 92 l h f\n" + "150 130 m 148 138 l 152 138 l h f\n" +
     text(100, 110, "0") + text(140, 106, "13", angle=90), {}),
    ("the same lines without arrowheads, as a table's cell draws them, holding the same two values",
     DIMENSION_BOX + text(100, 110, "0") + text(140, 106, "13", angle=90),
     {("texts-in-one-cell", "0", "13"): 1}),
    ("a list grown up into the table above it",
     grid([50, 150], [100, 110, 120]) + grid([100, 200], [115, 125, 135]),
     {("table-on-table", "<table>", "<table>"): 1}),
    ("a list standing on the table below it, sharing its line",
     grid([50, 150], [100, 110, 120]) + grid([50, 150], [120, 130, 140]), {}),
    # dimensions' own lines
    ("a dimension's value above its line between its extension lines",
     dimension(100, 170, 120, 80, "35.00", 120), {}),
    ("a value slid along its line onto its own extension line",
     dimension(100, 170, 120, 80, "35.00", 155),
     {("text-on-extension", "35.00", "<extension>"): 1, ("text-on-drawing", "35.00", "<drawing>"): 1}),
    ("a value slid up to its own extension line, their inks a tenth of a point apart",
     # the "5"'s ink ends about 0.24 before its advance (a 30 point word
     # from x = 139.45), the line's ink 0.25 either side of x = 170
     dimension(100, 170, 120, 80, "35.00", 139.6),
     {("text-on-extension", "35.00", "<extension>"): 1}),
    ("a value a point off its own extension line, a neighbour's line as near on its other side",
     dimension(100, 170, 120, 80, "35.00", 138.5) + line(137.5, 118, 137.5, 140),
     {}),
    ("a turned value in its box beside a vertical dimension's line, and the same slid down onto its own "
     "extension line (the line through its box, touching its ink)",
     upright_dimension(100, 60, 200, 40, "35.00", 110) + upright_dimension(300, 60, 200, 240, "35.00", 59.6),
     {("text-on-extension", "35.00", "<extension>"): 1}),
    ("a dimension line lying along a neighbouring electrode's outline",
     NEIGHBOUR + dimension(100, 170, 100, 40, "35.00", 120), {("dimension-on-outline", "35.00", "view1"): 1}),
    ("a dimension line four points off that outline, and one crossing an outline's upright side",
     NEIGHBOUR + dimension(100, 170, 104, 40, "35.00", 120) + view(box(154, 40, 158, 150)), {}),
    # views
    ("a view that draws nothing beside one that draws its body",
     view() + view(line(200, 100, 250, 100) + line(250, 100, 250, 150)),
     {("view-empty", "view1", "<view>"): 1}),
]

# (what the page and the part's dump show, its content, the dump's view lines, the findings)
DUMP_CASES = [
    ("a view whose bounds leave the page, its ink on it; another within the page",
     view(line(20, 20, 60, 20)) + view(line(200, 100, 250, 100)),
     ["view TOP@1 of TOP scale 1 ref (20, 20) bounds (-10, 5, 30, 30) manual layers 1 bodies #4",
      "view ISO@2 of ISO scale 1 ref (80, 40) bounds (60, 20, 100, 60) layers 1 bodies #4"],
     {("view-off-page", "TOP", "<edge>"): 1}),
    ("a view of no bodies that draws nothing, one of a body that draws nothing",
     view() + view(),
     ["view TOP@1 of TOP scale 1 ref (20, 20) bounds (5, 5, 30, 30) manual layers 1 bodies none",
      "view ISO@2 of ISO scale 1 ref (80, 40) bounds (60, 20, 100, 60) layers 1 bodies #4"],
     {("view-empty", "ISO", "<view>"): 1}),
]


def page_findings(content, views=None):
    """The findings of one page; with views, those of a part's dump whose one
    drawing holds the page and those views."""
    with tempfile.TemporaryDirectory() as tmp:
        path, dump = os.path.join(tmp, "page.pdf"), None
        write_pdf(path, content)
        if views is not None:
            dump = os.path.join(tmp, "part.dump")
            with open(dump, "w") as f:
                f.write('#9 type=62/0 name=S1 layer=1 color=87\n    drawing "S1" 141.111 x 105.833 scale 1 metric\n')
                f.write("".join(f"      {v}\n" for v in views))
        return {(k[1], k[2], k[3]): n for k, n in sheet_faults.findings(path, dump).items()}


def dump_refused():
    """A dump whose drawing has another number of views than its page draws is refused."""
    try:
        page_findings(view(), ["view TOP@1 of TOP scale 1 ref (0, 0) bounds (5, 5, 30, 30) layers 1 bodies #4"] * 2)
    except ValueError:
        return True
    return False


def known_list_holds():
    """The list file's rule: a listed finding must be found as often as listed."""
    with tempfile.TemporaryDirectory() as tmp:
        pdf, known = os.path.join(tmp, "page.pdf"), os.path.join(tmp, "known.txt")
        write_pdf(pdf, text(100, 100, "81.00") + text(104, 103, "80"))
        results = []
        for listing, want in (("c 1 text-on-text 80 81.00 1 set over each other\n", 0),
                              ("", 1),
                              ("c 1 text-on-text 80 81.00 2 twice\n", 1),
                              ("c 1 text-on-text 80 81.00 1 found\nc 1 off-page 80 <edge> 1 mended since\n", 1)):
            open(known, "w").write(listing)
            got = subprocess.run([sys.executable, os.path.join(HERE, "sheet_faults.py"), "--case", "c", "--known", known,
                                  pdf], capture_output=True, text=True).returncode
            results.append((listing.strip() or "(empty list)", want, got))
        return results


def main():
    bad = 0
    for what, content, want in CASES:
        got = page_findings(content)
        if got != want:
            print(f"FAILED: {what}\n  want {sorted(want.items())}\n  got  {sorted(got.items())}")
            bad = 1
    for what, content, views, want in DUMP_CASES:
        got = page_findings(content, views)
        if got != want:
            print(f"FAILED: {what}\n  want {sorted(want.items())}\n  got  {sorted(got.items())}")
            bad = 1
    if not dump_refused():
        print("FAILED: a dump whose views do not match the page's was taken")
        bad = 1
    for listing, want, got in known_list_holds():
        if want != got:
            print(f"FAILED: the list {listing!r} gives status {got}, not {want}")
            bad = 1
    print("the sheet check finds what each page shows" if not bad else "the sheet check is wrong")
    return bad


if __name__ == "__main__":
    sys.exit(main())
