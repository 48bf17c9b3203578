"""The shop's switches: the on/off keys of the shipped configuration files
that the chains' sheets, lists and programmes read, drawn for a scene.

A switch is a key whose shipped value is 0 or 1 and whose name is not a
place, size or count (`..._x`, `..._site`, `..._size`, ...): those are read
from the file itself, so a switch added to a shipped file is drawn too."""
import os
import re

SRC = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The files whose switches the chains' commands read.
FILES = (
    "config_edm_sheet.def",           # the composer and its editions
    "config_edm_sheet_auto.def",      # the composer's and the charts' automatic layout
    "config_edm_sheet_more.def",      # the charts
    "config_spark_inspection_sheet.def",
    "config_elec_wcut_sheet.def",
    "config_prog_sheet_elec_auto.def",  # the set-up sheet
    "config_kl_single_sheet.def",     # the blank list
    "config_kl_group_sheet.def",      # the strip list
)
NOT_A_SWITCH = re.compile(r"(_x|_y|_z|_site|_size|_high|_ratio|_space|_width|_row|_column|_places|_dist|_len|"
                          r"_angle|_point|_number|_count|_scale|_offset|_height|_gap)$")
# Keys that hold 0 or 1 shipped but are no switch: a material code (1 to
# 6), a stock in mm, a count of digits, an allowance.
NUMBERS = {"elec_default_material", "kl_z_stock", "kl_size_decimal", "ug_holder_nip_tool_extra_add_value",
           "holder_nip_tool_extra_add_value"}
KEY = re.compile(r"^\s*([A-Za-z][A-Za-z0-9_]*):\s*(\S+)")


def column_base(key, values):
    """The name the file gives the switch's list column places under: the
    switch's own (require_BASE: BASE_x_start_site), or without its word
    "value" (require_low_point_value: low_point_x_start_site); None when it
    has none."""
    base = key[len("require_"):] if key.startswith("require_") else key
    for name in (base, re.sub(r"_value$", "", base)):
        if name + "_x_start_site" in values or name + "_x_end_site" in values:
            return name
    return None


def _has_no_room(key, values):
    """Whether the switch turns on a list column the file gives no place:
    its left and right sides (BASE_x_start_site, BASE_x_end_site) equal or
    at x 0 (the place the shipped files give every column they leave off,
    on the sheet's edge), or, for a spare column (..._space_N,
    ..._null_cell_N), none at all. A shop that turns such a column on gives
    it its place; the commands refuse or draw it where it is told."""
    base = column_base(key, values)
    start, end = (values.get(base + "_x_start_site"), values.get(base + "_x_end_site")) if base else (None, None)
    if start is not None and end is not None:
        try:
            return float(start) >= float(end) or float(start) == 0
        except ValueError:
            return False
    return re.search(r"(_space|_null_cell)_\d+$", key) is not None


def column_of(key, values):
    """The (left, right) of the list column the switch turns on, or None."""
    base = column_base(key, values)
    if base is None:
        return None
    try:
        return float(values[base + "_x_start_site"]), float(values[base + "_x_end_site"])
    except (KeyError, ValueError):
        return None


def file_values(path):
    with open(path, "rb") as f:
        text = f.read().decode("gbk", "replace")
    values = {}
    for line in text.splitlines():
        m = KEY.match(line)
        if m:
            values.setdefault(m.group(1), m.group(2))
    return values


def placeless_columns(lines, values):
    """The switches shipped off in a list's column block (the lines from a
    column's place, BASE_x_start_site, to the next comment) that have no
    place of their own: columns the shipped file leaves off without one
    (the set-up sheet's require_min_speed after its placed columns). Turned
    on, the command asks for the place (as it should); a shop gives it one.
    A switch shipped on has its place, under whatever name."""
    out, block = set(), False
    for line in lines:
        if line.lstrip().startswith("#"):
            block = False
            continue
        m = KEY.match(line)
        if not m:
            continue
        if m.group(1).endswith("_x_start_site"):
            block = True
        elif block and m.group(1).startswith("require_") and values.get(m.group(1)) == "0" and \
                column_base(m.group(1), values) is None:
            out.add(m.group(1))
    return out


def switches_of(path):
    """(key, shipped value) of the file's switches, in file order."""
    with open(path, "rb") as f:
        text = f.read().decode("gbk", "replace")
    values, keys = {}, []
    for line in text.splitlines():
        m = KEY.match(line)
        if m:
            values.setdefault(m.group(1), m.group(2))
            keys.append(m.group(1))
    placeless = placeless_columns(text.splitlines(), values)
    out = []
    for k in keys:
        v = values[k]
        if k in placeless:
            continue
        if v in ("0", "1") and not NOT_A_SWITCH.search(k) and k not in NUMBERS and not _has_no_room(k, values):
            if (k, int(v)) not in out:
                out.append((k, int(v)))
    return out


def draw(rng, conf=os.path.join(SRC, "conf")):
    """{file: ["KEY: VALUE", ...]}: the switches drawn away from their shipped
    values. A scene takes the shipped files as they are, flips a few
    switches, flips many, or turns every switch of one file on."""
    mood = rng.choice(("shipped", "few", "few", "many", "all_on"))
    out = {}
    all_on = rng.choice(FILES) if mood == "all_on" else None
    for name in FILES:
        path = os.path.join(conf, name)
        if not os.path.exists(path):
            continue
        lines = []
        values = file_values(path)
        # Columns sharing a place are alternatives (the low point, the side
        # note and the chamfer quadrant all at 86): one of them at a time.
        taken = [column_of(k, values) for k, v in switches_of(path) if v == 1 and column_of(k, values)]
        for key, shipped in switches_of(path):
            if name == all_on:
                value = 1
            elif mood == "few":
                value = 1 - shipped if rng.random() < 0.08 else shipped
            elif mood == "many":
                value = 1 - shipped if rng.random() < 0.35 else shipped
            else:
                value = shipped
            column = column_of(key, values)
            if value == 1 and shipped == 0 and column:
                if any(column[0] < c[1] and c[0] < column[1] for c in taken):
                    continue
                taken.append(column)
            if value != shipped:
                lines.append("%s: %d" % (key, value))
        if lines:
            out[name] = lines
    return mood, out
