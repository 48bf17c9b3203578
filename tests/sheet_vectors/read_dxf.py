#!/usr/bin/python3
"""Reads a DXF with ezdxf and prints what a CAD or wire-cut program takes from
it, one entity a line:

  version AC1015
  layer NAME
  circle LAYER ACI R G B TRUECOLOUR CX CY RADIUS
  arc LAYER ACI R G B TRUECOLOUR CX CY RADIUS START END
  line LAYER ACI R G B TRUECOLOUR X1 Y1 X2 Y2
  poly LAYER ACI R G B TRUECOLOUR CLOSED X1 Y1 X2 Y2 ...
  point LAYER ACI R G B TRUECOLOUR X Y
  text LAYER ACI R G B TRUECOLOUR |PLAIN TEXT
  pdmode MODE                     (the header's point style; -1 when unset)
  audit ERRORS

R G B are the palette colour of the index as ezdxf knows it; TRUECOLOUR is
the entity's own true colour (-1 when it has none). Exits 3 when ezdxf is
missing."""
import sys

try:
    import ezdxf
    from ezdxf.colors import aci2rgb
except ImportError:
    print("no ezdxf")
    sys.exit(3)


def head(e):
    aci = e.dxf.color
    r, g, b = aci2rgb(aci) if 1 <= aci <= 255 else (0, 0, 0)
    true = e.dxf.true_color if e.dxf.hasattr("true_color") else -1
    return f"{e.dxf.layer} {aci} {r} {g} {b} {true}"


def main(path):
    doc = ezdxf.readfile(path)
    print("version", doc.dxfversion)
    for layer in doc.layers:
        print("layer", layer.dxf.name)
    print("pdmode", doc.header.get("$PDMODE", -1))
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "CIRCLE":
            c = e.dxf.center
            print("circle", head(e), c.x, c.y, e.dxf.radius)
        elif kind == "ARC":
            c = e.dxf.center
            print("arc", head(e), c.x, c.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)
        elif kind == "LINE":
            a, b = e.dxf.start, e.dxf.end
            print("line", head(e), a.x, a.y, b.x, b.y)
        elif kind == "LWPOLYLINE":
            pts = " ".join(f"{p[0]} {p[1]}" for p in e.get_points("xy"))
            print("poly", head(e), int(e.closed), pts)
        elif kind == "POLYLINE":
            pts = " ".join(f"{v.dxf.location.x} {v.dxf.location.y}" for v in e.vertices)
            print("poly", head(e), int(e.is_closed), pts)
        elif kind == "POINT":
            at = e.dxf.location
            print("point", head(e), at.x, at.y)
        elif kind == "TEXT":
            print("text", head(e), "|" + e.plain_text())
        else:
            print("other", kind)
    print("audit", len(doc.audit().errors))


main(sys.argv[1])
