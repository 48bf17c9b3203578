"""The member views of a part's drawings as `kxrun --dump` lists them (the
host's own record of each view: its name, its bounds on the sheet in
millimetres, the bodies it shows), for the sheet check: a page of the
sheets' PDF is the drawing of the same place in the dump, and its views
are drawn in the dump's order, each as one marked-content group."""
import re

MM = 72 / 25.4   # points per millimetre

DRAWING = re.compile(r'^\s+drawing "(.*)" ([-\d.e+]+) x ([-\d.e+]+) scale')
VIEW = re.compile(r'^\s+view (\S+) of (\S+) scale \S+ ref \([^)]*\) bounds \(([^)]*)\)(?: manual)? layers \S+ bodies (.*)$')


class View:
    def __init__(self, name, model_view, bounds, bodies):
        self.name = name
        self.model_view = model_view   # the model view it shows (its name in findings: serials vary)
        self.bounds = bounds      # x0, y0, x1, y1 in sheet millimetres, y up
        self.bodies = bodies      # the bodies it shows (tags as the dump gives them)


class Drawing:
    def __init__(self, name, width, height):
        self.name, self.width, self.height = name, width, height
        self.views = []


def drawings_of(dump_path):
    """The drawings of the dump in its order, each with its views."""
    out = []
    with open(dump_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = DRAWING.match(line)
            if m:
                out.append(Drawing(m.group(1), float(m.group(2)), float(m.group(3))))
                continue
            m = VIEW.match(line)
            if m and out:
                bounds = tuple(float(v) for v in m.group(3).split(","))
                bodies = [] if m.group(4).strip() == "none" else m.group(4).strip().split(",")
                out[-1].views.append(View(m.group(1), m.group(2), bounds, bodies))
    return out


def page_box_mm(page):
    return page.width / MM, page.height / MM
