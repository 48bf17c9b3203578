#!/usr/bin/python3
"""A reader of binary CGM of its own, for the tests: walks the element list
(class, id, parameters, the long form's partitions) and prints each element
as "element CLASS ID", then, for the primitives a sheet draws, what they
hold in millimetres (the metric scale factor of the scaling mode applied):

  circle CX CY RADIUS
  arc CX CY RADIUS START END      (degrees, counter-clockwise)
  polyline N X1 Y1 ...            (also polygon)
  text X Y HEXBYTES
  marker X Y                      (each point of a polymarker)
  marker-type N                   (1 a dot)
  marker-size S                   (millimetres, as the size mode is absolute)
  marker-size-mode M              (0 absolute)

It follows the VDC integer precision (also set inside a defaults
replacement) and the real precision of the scaling mode's factor."""
import math
import struct
import sys


class State:
    vdc_bits = 16
    real = "fixed32"
    mm_per_vdc = 1.0


def elements(data):
    at = 0
    while at < len(data):
        if at + 2 > len(data):
            raise ValueError("cut header")
        w = struct.unpack(">H", data[at:at + 2])[0]
        at += 2
        cls, eid, n = w >> 12, (w >> 5) & 0x7F, w & 0x1F
        params = b""
        if n < 31:
            params = data[at:at + n]
            at += n + (n % 2)
        else:
            while True:
                part = struct.unpack(">H", data[at:at + 2])[0]
                at += 2
                length = part & 0x7FFF
                params += data[at:at + length]
                at += length
                if not part & 0x8000:
                    break
            at += len(params) % 2
        yield cls, eid, params


class Params:
    def __init__(self, p, st):
        self.p, self.at, self.st = p, 0, st

    def more(self):
        return self.at < len(self.p)

    def take(self, fmt):
        size = struct.calcsize(fmt)
        v = struct.unpack(fmt, self.p[self.at:self.at + size])[0]
        self.at += size
        return v

    def vdc(self):
        raw = self.take(">i" if self.st.vdc_bits == 32 else ">h")
        return raw * self.st.mm_per_vdc

    def raw_vdc(self):
        return self.take(">i" if self.st.vdc_bits == 32 else ">h")

    def real(self):
        if self.st.real == "float64":
            return self.take(">d")
        if self.st.real == "float32":
            return self.take(">f")
        whole = self.take(">h")
        return whole + self.take(">H") / 65536.0

    def string(self):
        n = self.take(">B")
        if n == 255:
            n = self.take(">H") & 0x7FFF
        s = self.p[self.at:self.at + n]
        self.at += n
        return s


def show(cls, eid, params, st, out):
    out.append(f"element {cls} {eid}")
    r = Params(params, st)
    if (cls, eid) == (1, 12):
        for c, i, p in elements(params):
            show(c, i, p, st, [])
    elif (cls, eid) == (3, 1):
        st.vdc_bits = r.take(">h")
    elif (cls, eid) == (1, 5):
        form, a, b = r.take(">h"), r.take(">h"), r.take(">h")
        st.real = {(0, 12, 52): "float64", (0, 9, 23): "float32"}.get((form, a, b), "fixed32")
    elif (cls, eid) == (2, 1):
        if r.take(">h") == 1:
            st.mm_per_vdc = r.real()
    elif (cls, eid) == (4, 12):
        x, y, rad = r.vdc(), r.vdc(), r.vdc()
        out.append(f"circle {x} {y} {rad}")
    elif (cls, eid) == (4, 15):
        x, y = r.vdc(), r.vdc()
        sx, sy, ex, ey = (r.raw_vdc() for _ in range(4))
        rad = r.vdc()
        start = math.degrees(math.atan2(sy, sx)) % 360
        end = math.degrees(math.atan2(ey, ex)) % 360
        out.append(f"arc {x} {y} {rad} {start} {end}")
    elif (cls, eid) in ((4, 1), (4, 7)):
        pts = []
        while r.more():
            pts.append(f"{r.vdc()} {r.vdc()}")
        out.append(("polyline" if eid == 1 else "polygon") + f" {len(pts)} " + " ".join(pts))
    elif (cls, eid) == (4, 3):
        while r.more():
            x, y = r.vdc(), r.vdc()
            out.append(f"marker {x} {y}")
    elif (cls, eid) == (5, 6):
        out.append(f"marker-type {r.take('>h')}")
    elif (cls, eid) == (5, 7):
        out.append(f"marker-size {r.vdc()}")
    elif (cls, eid) == (2, 4):
        out.append(f"marker-size-mode {r.take('>h')}")
    elif (cls, eid) == (4, 4):
        x, y = r.vdc(), r.vdc()
        r.take(">h")
        out.append(f"text {x} {y} {r.string().hex()}")


def main(path):
    data = open(path, "rb").read()
    st, out = State(), []
    for cls, eid, params in elements(data):
        show(cls, eid, params, st, out)
    print("\n".join(out))


main(sys.argv[1])
