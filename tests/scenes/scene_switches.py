"""The shop's switches: the on/off keys of the shipped configuration files
that the chains' sheets, lists and programmes read, drawn for a scene.

A switch is a key whose shipped value is 0 or 1 and whose name is not a
place, size or count (`..._x`, `..._site`, `..._size`, ...): those are read
from the file itself, so a switch added to a shipped file is drawn too.
Switches that rule missed (a `require_` key named like a count or a place,
the planner's and the shop's general files) are drawn from a stream of
their own, in one scene of four, after the others: the scenes soaked
before they were drawn keep their draws but for those."""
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
# The further switches: a `require_` key is a switch whatever its name ends
# in (require_tool_number, require_kl_size, require_note_not_rf_count: a
# column or a note turned on), and so are the sheets' on/off keys named
# like places (the Z of the EDM point, the base-top height note, a check
# column's width less the gap: "0 否, 1 是").
NAMED_SWITCHES = {"elec_dis_edm_z", "elec_dis_edm_elec_base_top_z", "check_list_elec_check_len_minus_space",
                  "check_list_elec_check_width_minus_space", "check_list_elec_check_height_minus_space"}
# Files drawn with the further switches, every switch of them: the
# planner's settings, and of the shop's general file the keys the chain's
# commands read (the spark-gap dialog's default stages, its six gaps and
# counts kept or not, the listing's missing values, the export's half
# turn, a finished electrode's parameters removed, the base dialog's
# height).
LATE_FILES = {
    "config_cam.def": None,
    "config.def": ("require_elec_rough", "require_elec_middle", "require_elec_finish", "require_attr_not_rf_count",
                   "require_note_not_rf_count", "require_export_elec_y_axis_rotate_180", "elec_set_name_remove_para",
                   "require_create_base_dlg_disp_height"),
}
# One scene in this many takes the further switches.
LATE_SHARE = 4
KEY = re.compile(r"^\s*([A-Za-z][A-Za-z0-9_]*):\s*(\S+)")


# Columns whose places stand under another stem than their switch's: the
# set-up sheet's tool name column (require_tool_name: tool_x_start_site).
RANGE_STEMS = {"require_tool_name": "tool"}


def column_base(key, values):
    """The name the file gives the switch's list column places under: the
    switch's own (require_BASE: BASE_x_start_site), or without its word
    "value" (require_low_point_value: low_point_x_start_site); None when it
    has none."""
    base = key[len("require_"):] if key.startswith("require_") else key
    for name in (base, re.sub(r"_value$", "", base), RANGE_STEMS.get(key, base)):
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
    """(left, right, list) of the list column the switch turns on, or None;
    `list` tells the file's lists apart (the EDM list and the check list
    below the electrode's view each have a column near x 86): the comment
    block its place stands in."""
    base = column_base(key, values)
    if base is None:
        return None
    try:
        place = base + "_x_start_site"
        return float(values[place]), float(values[base + "_x_end_site"]), values.block.get(place)
    except (KeyError, ValueError):
        return None


def meets(a, b):
    """Whether two columns of one list overlap."""
    return a[2] == b[2] and a[0] < b[1] and b[0] < a[1]


_READ = {}


def _text(path):
    with open(path, "rb") as f:
        return f.read().decode("gbk", "replace")


def _once(fn):
    """The reader read again only when its file changed (a drawn scene
    reads each file many times; a chain overlays its own copies): callers
    take what it returns as it is."""
    def read(path, *args):
        st = os.stat(path)
        key = (fn.__name__, path, st.st_mtime_ns, st.st_size) + args
        if key not in _READ:
            _READ[key] = fn(path, *args)
        return _READ[key]
    read.__doc__ = fn.__doc__
    return read


class Values(dict):
    """A file's KEY: VALUE pairs, the first of each key, and the comment
    block each key stands in (`block`)."""

    def __init__(self):
        super().__init__()
        self.block = {}


@_once
def file_values(path):
    text = _text(path)
    values, block = Values(), 0
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            block += 1
        m = KEY.match(line)
        if m:
            values.setdefault(m.group(1), m.group(2))
            values.block.setdefault(m.group(1), block)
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


@_once
def switches_of(path, late=False):
    """(key, shipped value) of the file's switches, in file order; with
    `late` the further ones alone (NAMED_SWITCHES, `require_` keys named
    like a place or a count), with "both" every one."""
    text = _text(path)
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
        named = NOT_A_SWITCH.search(k) is None
        further = not named and (k.startswith("require_") or k in NAMED_SWITCHES)
        wanted = named or further if late == "both" else further if late else named
        if v in ("0", "1") and wanted and k not in NUMBERS and not _has_no_room(k, values):
            if (k, int(v)) not in out:
                out.append((k, int(v)))
    return out


# The set-up sheet's table is headed by its page templates: the heading's
# columns are drawn by the template maker, not read from the configuration.
# A shop that turns one of those columns off changes its template with it;
# with the shipped templates a column switched off leaves its heading over
# an empty column (seed 73: require_prog_name, require_sequence,
# require_floor_stock and require_time off), so the switches of the headed
# columns stay as shipped.
# Every set-up sheet variant's file (the sheet, its manual form and the
# insert editions) draws under the one maker's heading.
HEADED = {name: os.path.join("progsheet", "template", "make_prog_sheet_templates.cpp")
          for name in ("config_prog_sheet_elec_auto.def", "config_prog_sheet_elec.def", "config_prog_sheet_mr.def",
                       "config_prog_sheet_mr_auto.def")}
HEADING_COLUMN = re.compile(r'\{\s*([0-9.]+)\s*,\s*([0-9.]+)\s*,\s*"[^"]+"\s*\}')


def headed_spans(name):
    """The (left, right) of each column the shipped templates of the file's
    sheet head, read from the template maker's column table; none for a
    file whose sheet has no fixed heading."""
    maker = HEADED.get(name)
    if maker is None:
        return []
    with open(os.path.join(SRC, maker), encoding="utf-8") as f:
        table = re.search(r"kColumns\[\]\s*=\s*\{(.*?)\};", f.read(), re.S)
    return [(float(a), float(b)) for a, b in HEADING_COLUMN.findall(table.group(1))] if table else []


def _headed(column, spans):
    return column is not None and any(abs(column[0] - a) < 0.01 and abs(column[1] - b) < 0.01 for a, b in spans)


# The set-up sheet's table reads each column's switch, require_STEM:, and
# then its place, STEM_x_start_site: and STEM_x_end_site:, and refuses the
# sheet, posting nothing, when a column turned on has no place. The holder
# data switch is also the one that builds the holder data text, so it stands
# outside the column block and the shipped files give its column no place:
# turned on alone it rightly stops the set-up sheet (seed 201: "找不到标题
# holder_data_x_start_site:"), as a shop that turns it on gives the column
# its place first. Such a switch is drawn all the same and kept as shipped.
TABLE_COLUMNS = frozenset((
    "sequence prog_name tool_name tool_number tool_len side_stock floor_stock mach_desc max_depth time min_speed "
    "max_speed min_feed max_feed remark tool_len_1 tool_flute_len tool_dia_and_r z_coord null_cell_1 null_cell_2 "
    "null_cell_3 null_cell_4 null_cell_5 prog_desc cut_depth_min cut_depth_max tool_remark ug_holder_nip_tool_len "
    "holder_nip_tool_len z_adjust_register xy_adjust_offset_describe holder_no holder_data holder_remark "
    "post_data_1 post_data_2 post_data_3").split())


def _placeless_table_column(key, values, name):
    """Whether the switch turns on a set-up sheet table column its file
    gives no place."""
    stem = key[len("require_"):] if key.startswith("require_") else None
    return name in HEADED and stem in TABLE_COLUMNS and column_base(key, values) is None


def _flip(rng, mood, shipped, on):
    """The switch's value in the scene's mood (`on`: every switch of its
    file on)."""
    if on:
        return 1
    if mood == "few":
        return 1 - shipped if rng.random() < 0.08 else shipped
    if mood == "many":
        return 1 - shipped if rng.random() < 0.35 else shipped
    return shipped


def _draw_file(rng, mood, path, on, taken=None, late=False, keys=None):
    """The lines of one file's switches drawn away from their shipped
    values. Columns sharing a place are alternatives (the low point, the
    side note and the chamfer quadrant all at 86, where the chamfer graph
    stands shipped): one of them at a time, so a column turned on must
    not meet one left on (shipped on and not turned off, or turned on
    before it). `taken` holds the places of the columns on before this
    file's draw (every one shipped on when None); returns the lines and the
    places on after it."""
    values = file_values(path)
    headed = headed_spans(os.path.basename(path))
    if taken is None:
        taken = [column_of(k, values) for k, v in switches_of(path, "both") if v == 1 and column_of(k, values)]
    drawn = []
    for key, shipped in switches_of(path, late):
        if keys is not None and key not in keys:
            continue
        value = _flip(rng, mood, shipped, on)  # drawn all the same: the stream stays the seed's
        if shipped == 1 and _headed(column_of(key, values), headed):
            value = shipped
        if shipped == 0 and _placeless_table_column(key, values, os.path.basename(path)):
            value = shipped
        drawn.append((key, shipped, value))
    off = [column_of(k, values) for k, shipped, value in drawn if shipped == 1 and value == 0 and column_of(k, values)]
    taken = [c for c in taken if c not in off]
    lines = []
    for key, shipped, value in drawn:
        column = column_of(key, values)
        if value == 1 and shipped == 0 and column:
            if any(meets(column, c) for c in taken):
                continue
            taken.append(column)
        if value != shipped:
            lines.append("%s: %d" % (key, value))
    return lines, taken


def for_seed(seed, conf=os.path.join(SRC, "conf")):
    """The switches of a drawn scene: its own stream and the further
    switches' (the scene and the chain are drawn from others)."""
    import random
    return draw(random.Random("switches %d" % seed), conf, random.Random("switches-late %d" % seed))


def draw(rng, conf=os.path.join(SRC, "conf"), late_rng=None):
    """(mood, {file: ["KEY: VALUE", ...]}): the switches drawn away from their
    shipped values. A scene takes the shipped files as they are, flips a few
    switches, flips many, or turns every switch of one file on; with
    `late_rng`, one scene in LATE_SHARE the further switches too, in the
    same mood."""
    mood = rng.choice(("shipped", "few", "few", "many", "all_on"))
    out = {}
    all_on = rng.choice(FILES) if mood == "all_on" else None
    taken = {}
    for name in FILES:
        path = os.path.join(conf, name)
        if not os.path.exists(path):
            continue
        values = file_values(path)
        # the places of the columns shipped on, the further switches' too
        taken[name] = [column_of(k, values) for k, v in switches_of(path, "both") if v == 1 and column_of(k, values)]
        lines, taken[name] = _draw_file(rng, mood, path, name == all_on, taken[name])
        if lines:
            out[name] = lines
    if late_rng is None or late_rng.randrange(LATE_SHARE) != 0:
        return mood, out
    for name in FILES + tuple(LATE_FILES):
        path = os.path.join(conf, name)
        if not os.path.exists(path):
            continue
        late = "both" if name in LATE_FILES else True
        lines, _ = _draw_file(late_rng, mood, path, name == all_on, taken.get(name), late=late,
                              keys=LATE_FILES.get(name))
        if lines:
            out[name] = out.get(name, []) + lines
    return mood, out
