"""A reader of the sheet PDFs the host writes (cairo's PDF surface), of its
own: it shares nothing with the renderer and needs nothing beyond Python.

    pages(path) -> [Page]

Each page gives its size in points (y down from the top, as a reader sees
it), the words it shows with the box their glyphs' ink covers (from the
outlines of the embedded fonts, so a word is as tall as its letters, not
as its font's line) both as the turned quadrilateral the text matrix makes
of it and as the upright box round that, the stroked segments, the closed
outlines among them, and the filled shapes. Words that lie off the page
are kept: they are what a print would lose. Strokes drawn inside a
marked-content group "Figure" (the host draws each member view as one,
an empty view as an empty one) carry the group's number on the page."""
import math
import re
import struct
import zlib
from dataclasses import dataclass, field

# ---------------------------------------------------------------- objects

TOKEN = re.compile(rb"""\s*(?:
    (?P<dict_open><<) | (?P<dict_close>>>) | (?P<arr_open>\[) | (?P<arr_close>\]) |
    (?P<name>/[^\s/\[\]()<>{}%]*) | (?P<hex><[0-9A-Fa-f\s]*>) | (?P<str>\() |
    (?P<num>[-+]?(?:\d+\.?\d*|\.\d+)) | (?P<word>[A-Za-z'"*]+) | (?P<comment>%[^\r\n]*)
)""", re.X)


class Ref:
    def __init__(self, number):
        self.number = number


def read_string(data, pos):
    """A literal string starting after its '(' at pos: (bytes, position after ')')."""
    out, depth = bytearray(), 1
    while pos < len(data):
        c = data[pos]
        if c == 0x5C:  # backslash
            nxt = data[pos + 1:pos + 2]
            table = {b"n": 10, b"r": 13, b"t": 9, b"b": 8, b"f": 12, b"(": 40, b")": 41, b"\\": 92}
            if nxt in table:
                out.append(table[nxt]); pos += 2; continue
            m = re.match(rb"[0-7]{1,3}", data[pos + 1:pos + 4])
            if m:
                out.append(int(m.group(0), 8) & 0xFF); pos += 1 + len(m.group(0)); continue
            pos += 2; continue
        if c == 0x28:
            depth += 1
        elif c == 0x29:
            depth -= 1
            if depth == 0:
                return bytes(out), pos + 1
        out.append(c); pos += 1
    raise ValueError("unterminated string")


def tokens(data):
    """(kind, value) of every token of a PDF text (objects or a content stream)."""
    pos = 0
    while True:
        m = TOKEN.match(data, pos)
        if not m or m.end() == pos:
            rest = data[pos:].strip()
            if rest:
                pos += 1
                continue
            return
        kind = m.lastgroup
        pos = m.end()
        if kind == "comment":
            continue
        if kind == "str":
            s, pos = read_string(data, pos)
            yield "str", s
        elif kind == "hex":
            yield "str", bytes.fromhex(re.sub(rb"\s", b"", m.group(kind)[1:-1]).decode())
        elif kind == "num":
            yield "num", float(m.group(kind))
        else:
            yield kind, m.group(kind)


def parse_value(tok):
    """One value from a token iterator (refs 'N 0 R' folded)."""
    kind, value = next(tok)
    return value_of(kind, value, tok)


def value_of(kind, value, tok):
    if kind == "dict_open":
        d, key = {}, None
        for k, v in tok:
            if k == "dict_close":
                return d
            if key is None:
                key = v.decode()[1:]
                continue
            d[key] = value_of(k, v, tok)
            key = None
        return d
    if kind == "arr_open":
        items = []
        for k, v in tok:
            if k == "arr_close":
                return fold_refs(items)
            items.append(value_of(k, v, tok))
        return fold_refs(items)
    if kind == "name":
        return value.decode()[1:]
    return value


def fold_refs(items):
    out = []
    for it in items:
        if it == b"R" and len(out) >= 2 and isinstance(out[-1], float) and isinstance(out[-2], float):
            out.pop()
            out[-1] = Ref(int(out[-1]))
        else:
            out.append(it)
    return out


def fold_text_refs(text):
    """Object texts with 'N 0 R' written as a single token the tokenizer keeps."""
    return re.sub(rb"(\d+)\s+0\s+R\b", rb"/@ref\1", text)


class Document:
    def __init__(self, path):
        data = open(path, "rb").read()
        self.objects, self.streams = {}, {}
        for m in re.finditer(rb"(\d+)\s+0\s+obj\b", data):
            number = int(m.group(1))
            end = data.find(b"endobj", m.end())
            body = data[m.end():end]
            sm = re.search(rb"stream\r?\n", body)
            head = body[:sm.start()] if sm else body
            self.objects[number] = head
            if sm:
                self.streams[number] = (head, body[sm.end():])

    def value(self, number):
        text = fold_text_refs(self.objects[number]).strip()
        return resolve_refs(parse_value(tokens(text)))

    def get(self, v):
        return self.value(v.number) if isinstance(v, Ref) else v

    def stream(self, number):
        head, raw = self.streams[number]
        d = self.value(number)
        length = self.get(d.get("Length"))
        if isinstance(length, float):
            raw = raw[:int(length)]
        if d.get("Filter") == "FlateDecode":
            return zlib.decompressobj().decompress(raw)
        return raw

    def pages(self):
        catalog = None
        for n in self.objects:
            v = self.value(n)
            if isinstance(v, dict) and v.get("Type") == "Catalog":
                catalog = v
        out = []

        def walk(node):
            node = self.get(node)
            if node.get("Type") == "Pages":
                for kid in node["Kids"]:
                    walk(kid)
            else:
                out.append(node)
        walk(catalog["Pages"])
        return out


def resolve_refs(v):
    if isinstance(v, dict):
        return {k: resolve_refs(x) for k, x in v.items()}
    if isinstance(v, list):
        return [resolve_refs(x) for x in v]
    if isinstance(v, str) and v.startswith("@ref"):
        return Ref(int(v[4:]))
    return v


# ------------------------------------------------------------------ fonts

def glyph_boxes(font_file):
    """Each glyph's ink box (xMin, yMin, xMax, yMax) in font units, the units
    per em, and the character-code map of a TrueType font (empty when it has none)."""
    num, = struct.unpack(">H", font_file[4:6])
    tables = {}
    for i in range(num):
        tag, _, off, length = struct.unpack(">4sIII", font_file[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin1")] = font_file[off:off + length]
    head = tables["head"]
    units = struct.unpack(">H", head[18:20])[0]
    long_loca = struct.unpack(">h", head[50:52])[0] == 1
    loca = tables["loca"]
    if long_loca:
        offsets = struct.unpack(f">{len(loca) // 4}I", loca)
    else:
        offsets = [2 * o for o in struct.unpack(f">{len(loca) // 2}H", loca)]
    glyf = tables["glyf"]
    boxes = {}
    for gid in range(len(offsets) - 1):
        if offsets[gid + 1] > offsets[gid]:
            boxes[gid] = struct.unpack(">4h", glyf[offsets[gid] + 2:offsets[gid] + 10])
    return boxes, units, code_map(tables.get("cmap", b""))


def code_map(cmap):
    """Character code -> glyph of the first format 0 or 4 subtable (codes of a
    symbol map taken without their 0xF000)."""
    if not cmap:
        return {}
    count = struct.unpack(">H", cmap[2:4])[0]
    out = {}
    for i in range(count):
        _, _, off = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        fmt = struct.unpack(">H", cmap[off:off + 2])[0]
        if fmt == 0:
            for code, gid in enumerate(cmap[off + 6:off + 262]):
                out.setdefault(code, gid)
        elif fmt == 4:
            segs = struct.unpack(">H", cmap[off + 6:off + 8])[0] // 2
            base = off + 14
            ends = struct.unpack(f">{segs}H", cmap[base:base + 2 * segs])
            starts = struct.unpack(f">{segs}H", cmap[base + 2 * segs + 2:base + 4 * segs + 2])
            deltas = struct.unpack(f">{segs}h", cmap[base + 4 * segs + 2:base + 6 * segs + 2])
            ro_at = base + 6 * segs + 2
            ranges = struct.unpack(f">{segs}H", cmap[ro_at:ro_at + 2 * segs])
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        gid = (c + deltas[s]) & 0xFFFF
                    else:
                        at = ro_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                        gid = struct.unpack(">H", cmap[at:at + 2])[0]
                        if gid:
                            gid = (gid + deltas[s]) & 0xFFFF
                    out.setdefault(c & 0xFF if c >= 0xF000 else c, gid)
    return out


def to_unicode(cmap_text):
    """Code -> text of a ToUnicode CMap (bfchar and bfrange)."""
    out = {}
    for block in re.findall(rb"beginbfchar(.*?)endbfchar", cmap_text, re.S):
        for src, dst in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            out[int(src, 16)] = bytes.fromhex(dst.decode()).decode("utf-16-be", "replace")
    for block in re.findall(rb"beginbfrange(.*?)endbfrange", cmap_text, re.S):
        for lo, hi, dst in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            first = int(dst, 16)
            for i, code in enumerate(range(int(lo, 16), int(hi, 16) + 1)):
                out[code] = chr(first + i)
    return out


class Font:
    def __init__(self, doc, font):
        self.two_bytes = font.get("Subtype") == "Type0"
        descendant = doc.get(font["DescendantFonts"][0]) if self.two_bytes else font
        desc = doc.get(descendant["FontDescriptor"])
        file_ref = desc.get("FontFile2")
        self.boxes, self.units, self.cmap = ({}, 1000, {})
        if isinstance(file_ref, Ref):
            self.boxes, self.units, self.cmap = glyph_boxes(doc.stream(file_ref.number))
        self.widths = {}
        if self.two_bytes:
            self.default_width = float(descendant.get("DW", 1000))
            w = descendant.get("W", [])
            i = 0
            while i < len(w):
                if isinstance(w[i + 1], list):
                    for k, width in enumerate(w[i + 1]):
                        self.widths[int(w[i]) + k] = width
                    i += 2
                else:
                    for c in range(int(w[i]), int(w[i + 1]) + 1):
                        self.widths[c] = w[i + 2]
                    i += 3
        else:
            self.default_width = 0.0
            first = int(font.get("FirstChar", 0))
            for k, width in enumerate(font.get("Widths", [])):
                self.widths[first + k] = width
        uni = font.get("ToUnicode")
        self.unicode = to_unicode(doc.stream(uni.number)) if isinstance(uni, Ref) else {}

    def codes(self, s):
        if self.two_bytes:
            return [int.from_bytes(s[i:i + 2], "big") for i in range(0, len(s) - 1, 2)]
        return list(s)

    def text(self, code):
        if code in self.unicode:
            return self.unicode[code]
        if self.two_bytes:
            return "?"
        # a simple font's code without a ToUnicode entry, in its encoding
        # (cairo's are WinAnsi: 0x85 is the ellipsis of a shortened path)
        return bytes([code]).decode("cp1252", "replace")

    def ink(self, code):
        """The glyph's ink box in em (None for a blank)."""
        gid = code if self.two_bytes else self.cmap.get(code, self.cmap.get(ord(self.text(code)[:1] or "\0")))
        box = self.boxes.get(gid) if gid is not None else None
        if not box:
            return None
        u = float(self.units)
        return box[0] / u, box[1] / u, box[2] / u, box[3] / u


# ------------------------------------------------------------------ pages

@dataclass
class Word:
    text: str
    box: tuple            # x0, y0, x1, y1 in points, y down (the ink, upright)
    height: float         # the font size, points
    quad: tuple = ()      # the ink's corners as the text is turned: ((x, y), ...) x4
    angle: float = 0.0    # degrees the text's base line turns, counter-clockwise


@dataclass
class Page:
    width: float
    height: float
    words: list = field(default_factory=list)
    segments: list = field(default_factory=list)   # ((x0, y0), (x1, y1), width)
    fills: list = field(default_factory=list)      # ([(x, y), ...], (r, g, b))
    outlines: list = field(default_factory=list)   # closed stroked subpaths: [(x, y), ...] first == last
    segment_views: list = field(default_factory=list)  # per segment: its Figure group (1...), 0 none
    fill_views: list = field(default_factory=list)     # per fill: the same
    views: int = 0                                 # Figure groups on the page


def mul(a, b):
    """Matrix product a x b of PDF matrices [a b c d e f]."""
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


class Interpreter:
    """Runs one content stream, collecting what it draws into a Page."""

    def __init__(self, page, fonts):
        self.page, self.fonts = page, fonts
        self.ctm = [1, 0, 0, 1, 0, 0]
        self.stack = []
        self.path, self.current = [], []
        self.fill = (0.0, 0.0, 0.0)
        self.line_width = 1.0
        self.font, self.size = None, 1.0
        self.tm = self.lm = [1, 0, 0, 1, 0, 0]
        self.word = None
        self.view = 0      # the Figure group being drawn
        self.marks = []    # the open marked-content groups' tags

    # y down, as the page is read
    def to_page(self, x, y):
        px, py = apply(self.ctm, x, y)
        return px, self.page.height - py

    def op(self, name, a):
        handler = OPS.get(name)
        if handler:
            handler(self, a)

    # paths
    def move(self, a):
        self.flush_sub()
        self.current = [self.to_page(a[0], a[1])]
        self.start = (a[0], a[1])
        self.last = (a[0], a[1])

    def line(self, a):
        self.current.append(self.to_page(a[0], a[1]))
        self.last = (a[0], a[1])

    def curve(self, a):
        x0, y0 = self.last
        for k in range(1, 9):
            t = k / 8.0
            u = 1 - t
            x = u ** 3 * x0 + 3 * u * u * t * a[0] + 3 * u * t * t * a[2] + t ** 3 * a[4]
            y = u ** 3 * y0 + 3 * u * u * t * a[1] + 3 * u * t * t * a[3] + t ** 3 * a[5]
            self.current.append(self.to_page(x, y))
        self.last = (a[4], a[5])

    def rect(self, a):
        x, y, w, h = a[:4]
        self.flush_sub()
        self.current = [self.to_page(x, y), self.to_page(x + w, y), self.to_page(x + w, y + h),
                        self.to_page(x, y + h), self.to_page(x, y)]
        self.flush_sub()

    def close(self, a):
        if self.current:
            self.current.append(self.current[0])

    def flush_sub(self):
        if len(self.current) > 1:
            self.path.append(self.current)
        self.current = []

    def stroke(self, a):
        self.flush_sub()
        k = (abs(self.ctm[0]) + abs(self.ctm[3])) / 2 or 1
        for sub in self.path:
            for p, q in zip(sub, sub[1:]):
                self.page.segments.append((p, q, self.line_width * k))
                self.page.segment_views.append(self.view)
            if len(sub) >= 4 and sub[0] == sub[-1]:
                self.page.outlines.append(sub)
        self.path = []

    def fill_path(self, a):
        self.flush_sub()
        for sub in self.path:
            if len(sub) >= 3:
                self.page.fills.append((sub, self.fill))
                self.page.fill_views.append(self.view)
        self.path = []

    def end_path(self, a):
        self.flush_sub()
        self.path = []

    # state
    def save(self, a):
        self.stack.append((self.ctm[:], self.fill, self.line_width))

    def restore(self, a):
        if self.stack:
            self.ctm, self.fill, self.line_width = self.stack.pop()

    def concat(self, a):
        self.ctm = mul(a[:6], self.ctm)

    def set_fill(self, a):
        self.fill = tuple(a[:3])

    def set_gray_fill(self, a):
        self.fill = (a[0], a[0], a[0])

    def set_width(self, a):
        self.line_width = a[0]

    # marked content
    def begin_marked(self, a):
        tag = a[0] if a and isinstance(a[0], str) else ""
        self.marks.append(tag)
        if tag == "Figure":
            self.page.views += 1
            self.view = self.page.views

    def end_marked(self, a):
        if self.marks and self.marks.pop() == "Figure":
            self.view = 0

    # text
    def begin_text(self, a):
        self.tm = self.lm = [1, 0, 0, 1, 0, 0]

    def set_font(self, a):
        self.end_word()
        self.font, self.size = self.fonts.get(a[0]), a[1]

    def set_matrix(self, a):
        self.end_word()
        self.tm = self.lm = list(a[:6])

    def move_text(self, a):
        self.end_word()
        self.lm = mul([1, 0, 0, 1, a[0], a[1]], self.lm)
        self.tm = self.lm[:]

    def show(self, a):
        self.show_items([a[0]])

    def show_array(self, a):
        self.show_items(a[0])

    def show_items(self, items):
        if not self.font:
            return
        for item in items:
            if isinstance(item, float):
                # a kerning step; a wide one ends the word (cairo sets texts of
                # one line in one array, and a later text standing before an
                # earlier one along the line as a step back)
                if abs(item) > 300:
                    self.end_word()
                self.advance(-item / 1000.0 * self.size)
                continue
            for code in self.font.codes(item):
                self.glyph(code)

    def advance(self, tx):
        self.tm = mul([1, 0, 0, 1, tx, 0], self.tm)

    def glyph(self, code):
        ch = self.font.text(code)
        width = self.font.widths.get(code, self.font.default_width) / 1000.0 * self.size
        ink = self.font.ink(code)
        if ch.isspace() or ink is None:
            self.end_word()
        else:
            if self.word is None:
                # The word's own frame: the text matrix at its first glyph;
                # its glyphs' ink is gathered along that frame's x.
                m = mul(self.tm, self.ctm)
                scale = (abs(m[2]) ** 2 + abs(m[3]) ** 2) ** 0.5 * self.size
                self.word = [ch, [1e300, 1e300, -1e300, -1e300], scale, m, self.tm]
            else:
                self.word[0] += ch
            # where this glyph starts along the first glyph's base line
            t0 = self.word[4]
            det = t0[0] * t0[3] - t0[1] * t0[2]
            dx, dy = self.tm[4] - t0[4], self.tm[5] - t0[5]
            u = (dx * t0[3] - dy * t0[2]) / det if det else 0.0
            b = self.word[1]
            s = self.size
            b[0], b[1] = min(b[0], u + ink[0] * s), min(b[1], ink[1] * s)
            b[2], b[3] = max(b[2], u + ink[2] * s), max(b[3], ink[3] * s)
        self.advance(width)

    def end_word(self, a=None):
        if self.word:
            text, (u0, v0, u1, v1), scale, m, _ = self.word
            quad = tuple((x, self.page.height - y) for x, y in
                         (apply(m, u0, v0), apply(m, u1, v0), apply(m, u1, v1), apply(m, u0, v1)))
            xs = [p[0] for p in quad]
            ys = [p[1] for p in quad]
            angle = math.degrees(math.atan2(m[1], m[0]))
            self.page.words.append(Word(text, (min(xs), min(ys), max(xs), max(ys)), scale, quad, angle))
        self.word = None


OPS = {
    "m": Interpreter.move, "l": Interpreter.line, "c": Interpreter.curve, "re": Interpreter.rect,
    "h": Interpreter.close, "S": Interpreter.stroke, "s": lambda i, a: (i.close(a), i.stroke(a)),
    "f": Interpreter.fill_path, "F": Interpreter.fill_path, "f*": Interpreter.fill_path,
    "B": lambda i, a: (i.fill_path(a),), "n": Interpreter.end_path,
    "q": Interpreter.save, "Q": Interpreter.restore, "cm": Interpreter.concat,
    "rg": Interpreter.set_fill, "g": Interpreter.set_gray_fill, "w": Interpreter.set_width,
    "BT": Interpreter.begin_text, "ET": Interpreter.end_word, "Tf": Interpreter.set_font,
    "Tm": Interpreter.set_matrix, "Td": Interpreter.move_text, "TD": Interpreter.move_text,
    "Tj": Interpreter.show, "TJ": Interpreter.show_array,
    "BDC": Interpreter.begin_marked, "BMC": Interpreter.begin_marked, "EMC": Interpreter.end_marked,
}


def run_content(interp, content):
    """Operands before each operator; arrays read whole."""
    tok = tokens(content)
    operands = []
    for kind, value in tok:
        if kind == "word":
            interp.op(value.decode(), operands)
            operands = []
        elif kind in ("arr_open", "dict_open"):
            operands.append(value_of(kind, value, tok))
        elif kind == "name":
            operands.append(value.decode()[1:])
        else:
            operands.append(value)
    interp.end_word()


def pages(path):
    doc = Document(path)
    out = []
    for node in doc.pages():
        box = [float(v) for v in doc.get(node["MediaBox"])]
        page = Page(box[2] - box[0], box[3] - box[1])
        res = doc.get(node.get("Resources", {}))
        fonts = {name: Font(doc, doc.get(ref)) for name, ref in doc.get(res.get("Font", {})).items()}
        contents = node["Contents"]
        refs = contents if isinstance(contents, list) else [contents]
        interp = Interpreter(page, fonts)
        for ref in refs:
            run_content(interp, doc.stream(ref.number))
        out.append(page)
    return out
