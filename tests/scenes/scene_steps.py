"""The steps of the chains: each makes the answers of one kxrun run from
the chain's state (what electrodes exist, on which layers, which programme
groups the part holds) and the values drawn for it, runs it, and records
what it made for the judges to read back.

The answers follow the scenario cases of each command (tests/scenarios/
COMMAND/*/answers); the drawn values are the dialog values those cases use
and the shop's switches of the shipped configuration files."""
import re



def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def vector(n):
    """A direction in full (a pick's normal is matched closely: 0.354 is not
    the 0.353553 of a face turned 30 degrees about a diagonal)."""
    return ",".join(("%.6f" % c).rstrip("0").rstrip(".") for c in n)


class Made:
    """An electrode the chain made: its name, layer, gaps and counts as
    asked, the cavity it burns and how it was made."""

    def __init__(self, name, cavity, layer, gaps, material, method, along_wcs=False, freeform=False):
        self.name, self.cavity, self.layer, self.gaps = name, cavity, layer, gaps
        self.material, self.method = material, method
        self.along_wcs = along_wcs      # the blank built in the work frame (a turned part)
        self.freeform = freeform        # its head's top a freeform surface (a spline pocket's floor)


def spark_answers(gaps, material):
    """The spark-gap dialog: each stage on or off with its gap and count."""
    lines = []
    for stage, toggle, gap_item, count_item in (("rough", "TOGGLE_3", "REAL_2", "INT_4"),
                                                ("middle", "TOGGLE_7", "REAL_4", "INT_6"),
                                                ("finish", "TOGGLE_13", "REAL_3", "INT_5")):
        if stage in gaps:
            gap, count = gaps[stage]
            lines += ["set %s on" % toggle, "set %s %s" % (gap_item, fmt(gap)), "set %s %d" % (count_item, count)]
        else:
            lines.append("set %s off" % toggle)
    lines += ["set OPTION_16 %d" % material, "ok"]
    return lines


def base_face_query(n):
    """The face the base goes on, as a user picks it: the blank's face
    furthest along the burn direction's opposite (its top, for a pocket in
    the top face), or, on a turned frame, the faces facing that way."""
    for axis, k in (("X", 0), ("Y", 1), ("Z", 2)):
        if abs(abs(n[k]) - 1) < 1e-9:
            return "face of=newest %s=%s" % ("max" if n[k] > 0 else "min", axis)
    return "face of=newest normal=" + vector(n)


def base_answers(name, layer, normal):
    lines = [("电极的面", "pick " + base_face_query(normal)), "set STR_0 " + name]
    if layer != 1:
        lines += ["set TOGGLE_17 on", "set INT_18 %d" % layer]
    return lines + ["ok"]


def workflow_answers(e, cavity, options):
    lines = [("放电的面", "pick " + cavity.pick)]
    if options.get("margin") is not None:
        lines.append("set REAL_1 %s" % fmt(options["margin"]))
    if options.get("along_wcs") or e.along_wcs:
        lines.append("set TOGGLE_18 on")
    lines += ["ok", ("偏置", "cancel"), ("拉伸", "cancel")]
    lines += base_answers(e.name, e.layer, cavity.normal)
    return lines + spark_answers(e.gaps, e.material)


def make_workflow_electrodes(chain, batch, options):
    """One kxrun run of the workflow for every electrode of the batch. On a
    turned part each electrode has a run of its own, the work frame set
    again before the next: the workflow leaves the WCS along the absolute
    axes, and a user sets his frame again before he makes the next one."""
    import kxdrive
    turn = getattr(chain, "turn", None)
    if turn and len(batch) > 1:
        out = None
        for k, e in enumerate(batch):
            if k:
                restore_frame(chain, turn)
            out = make_workflow_electrodes(chain, [e], options)
        return out
    script = []
    for k, e in enumerate(batch):
        script += [kxdrive.Mark("electrode %d (%s on %s)" % (k + 1, e.name, e.cavity.id))]
        script += workflow_answers(e, e.cavity, options.get(e.name, {}))
    before = solid_tags(chain)
    earlier = len(chain.findings)
    out = chain.run("workflow", ["workflow_step_driver"] * len(batch), script)
    run_findings = chain.findings[earlier:]
    if out.status == 0:
        made = len(solid_tags(chain) - before)
        have = {}
        for _, n in chain.solids():
            have[n] = have.get(n, 0) + 1
        for e in batch:           # those the part holds, copies counted
            had = sum(1 for x in chain.electrodes if x.name == e.name)
            if have.get(e.name, 0) > had:
                chain.electrodes.append(e)
        if made < len(batch):
            # the script's answers for the electrodes not made did not fit:
            # one finding says what failed, not each answer that went astray
            chain.findings = [f for f in chain.findings if f[:2] != ("flow", "workflow: unforeseen") or f not in run_findings]
            said = [l[9:].strip() for l in chain.transcript().splitlines() if l.startswith("[message]")]
            chain.find("flow", "workflow: electrodes missing", "%d of %d made (%s)" % (made, len(batch), " | ".join(sorted(set(said)))[:300]))
    return out


def solid_tags(chain):
    return {tag for tag, _ in chain.solids()}


def _refused(req):
    """The message the command showed since the answer before, when it says
    the blank was left as it was ("毛坯没有改变") or the cut failed."""
    for line in req.shown:
        if "[message]" in line and ("没有改变" in line or "失败" in line or "不能" in line):
            return line.split("[message]", 1)[1].strip()
    return None


def make_auto_electrode(chain, e):
    """The automatic electrode on the cavity's face: the sewn-sheet cut
    (Apply); when it is refused, the subtraction of the insert the message
    offers, as a user goes on; when that is refused too, the blank cleared.
    A refusal is a finding; with a cut blank, its base and gaps by the base
    command."""
    said = {}

    def after_cut(req):
        said["cut"] = _refused(req)
        return "press ACTION_16" if said["cut"] else None

    def after_subtract(req):
        if not said.get("cut"):
            return None
        said["subtract"] = _refused(req)
        return "press ACTION_15" if said["subtract"] else None

    before = solid_tags(chain)
    frame = ["set TOGGLE_11 on"] if e.along_wcs else []
    out = chain.run("auto", ["auto_sinker_wizard"], frame + ["press ACTION_5", "pick " + e.cavity.auto_pick, "ok",
                                                             "apply", after_cut, after_subtract, "cancel"])
    if out.status != 0:
        return out
    where = "%s on %s" % (e.name, e.cavity.id)
    if said.get("cut"):
        chain.find("flow", "auto: cut refused", "%s: %s" % (where, said["cut"]))
    if said.get("subtract"):
        chain.find("flow", "auto: subtract refused", "%s: %s" % (where, said["subtract"]))
        return out
    if not solid_tags(chain) - before:
        chain.find("flow", "auto: no electrode", "%s: the run left no new solid" % where)
        return out
    script = base_answers(e.name, e.layer, e.cavity.normal) + spark_answers(e.gaps, e.material)
    had = sum(1 for x in chain.electrodes if x.name == e.name)
    out = chain.run("auto-base", ["sinker_plinth_setup"], script)
    # Made when the part holds one more solid of its name: a base step that
    # took itself back ends normally, and the later steps must not be
    # given an electrode that is not there (a shop would not pick it).
    if out.status == 0 and sum(1 for _, n in chain.solids() if n == e.name) > had:
        chain.electrodes.append(e)
    elif out.status == 0:
        chain.find("readback", "electrode missing", "%s: the base step left no solid of that name" % e.name)
    return out


def reset_layers(chain):
    """What a user does after a sheet command, which leaves its sheet layer
    the work layer and the others hidden: layer 1 the work layer again,
    every layer selectable (the layer manager)."""
    return chain.run("layers", ["level_organizer"], ["set INT_0 1", "press BLO_10 2", "?ok", "?cancel"])


# ---- the steps after the electrodes: each takes the chain and a dict of
# values drawn for it, and returns the kxdrive Outcome.

def _layers(chain, electrodes=None):
    layers = [e.layer for e in (electrodes or chain.electrodes)]
    return min(layers), max(layers)


def _present(chain, wanted):
    """The electrodes of `wanted` the chain has made so far."""
    names = {e.name for e in chain.electrodes}
    return [e for e in wanted if e.name in names]


def _names_pick(electrodes):
    return "pick " + "; ".join("name=" + e.name for e in electrodes)


def _one_copy_pick(chain, electrodes):
    """One body of each electrode's name, the first the part holds: an
    electrode burnt at several places is made, and so programmed, once;
    picking every copy would make the others' blanks obstacles a tool's
    width or less away."""
    first = {}
    for tag, name in chain.solids():
        first.setdefault(name, tag)
    names = dict.fromkeys(e.name for e in electrodes)
    return "pick " + "; ".join("tag=" + first[n] if n in first else "name=" + n for n in names)


def edm_sheet(chain, v):
    """The EDM sheets of the electrodes' layers by the composer or one of its
    editions, with the EDM list workbook."""
    lo, hi = _layers(chain)
    script = ["press BLO_9 0", "pick name=" + chain.insert_name, "set INT_1 %d" % lo, "set INT_2 %d" % hi,
              "set INT_10 %d" % v["per_sheet"], "set TOGGLE_19 on", "set WIDE_S_20 E:\\M2026\\%s.xlsx" % v["book"]]
    for item, value in v.get("items", ()):
        script.append("set %s %s" % (item, value))
    script += ["ok", "?cancel"]
    return chain.run(v["command"], [v["command"]], script, draws=True)


def edm_chart(chain, v):
    lo, hi = _layers(chain)
    script = ["set STR_1 M2026", "set STR_4 1", "set INT_1 %d" % lo, "set INT_2 %d" % hi]
    script += ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "?cancel"]
    return chain.run(v["command"], [v["command"]], script, draws=True)


def check_sheet(chain, v):
    lo, hi = _layers(chain)
    script = ["set STR_1 M2026", "set STR_2 01", "set INT_1 %d" % lo, "set INT_2 %d" % hi]
    script += ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "?cancel"]
    return chain.run("spark_inspection_sheet", ["spark_inspection_sheet"], script, draws=True)


def wire_sheet(chain, v):
    lo, hi = _layers(chain)
    script = ["set STR_1 M2026", "set STR_2 01", "set INT_1 %d" % lo, "set INT_2 %d" % hi, "set TOGGLE_13 off"]
    script += ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "?cancel"]
    return chain.run("spark_filament_layout", ["spark_filament_layout"], script, draws=True)


def overview(chain, v):
    lo, hi = _layers(chain)
    script = ["set STR_2 1", "set INT_2 %d" % lo, "set INT_3 %d" % hi]
    script += ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "?cancel"]
    return chain.run("cavity_spark_overview", ["cavity_spark_overview"], script, draws=True)


def placement(chain, v):
    script = ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "?cancel"]
    return chain.run("spark_placement_plan", ["spark_placement_plan"], script, draws=True)


def blank_list(chain, v):
    script = ["set TOGGLE_8 on", "set WIDE_S_19 E:\\M2026\\M2026_blanks.xlsx"]
    script += ["set %s %s" % iv for iv in v.get("items", ())]
    script += ["ok", _names_pick(chain.electrodes), "?ok", "?cancel"]
    return chain.run(v["command"], [v["command"]], script, draws=True)


def strip_list(chain, v):
    script = ["set TOGGLE_11 on", "set WIDE_S_14 E:\\M2026\\M2026_strips.xlsx"]
    script += ["set %s %s" % iv for iv in v.get("items", ())]
    script += ["ok", _names_pick(chain.electrodes), "?ok", "?cancel"]
    return chain.run("strip_stock_bill", ["strip_stock_bill"], script, draws=True)


def export_step(chain, v):
    script = ["set TOGGLE_11 on", "set OPTION_13 AP214"]
    script += ["set %s %s" % iv for iv in v.get("items", ())]
    script += ["ok", _names_pick(chain.electrodes), "file E:\\M2026\\step\\1.prt", "?ok"]
    return chain.run("spark_solo_files", ["spark_solo_files"], script, save=False)


def insert_letters(chain, v):
    x, y, z = v["at"]
    script = ["set RADIO_1 4", "set STR_0 " + v["text"], "set TOGGLE_3 on",
              "hover face of=INSERT max=Z at %s %s %s" % (fmt(x), fmt(y), fmt(z)),
              "pick face of=INSERT max=Z at %s %s %s" % (fmt(x), fmt(y), fmt(z)), "apply", "cancel"]
    return chain.run("insert_lettering_body", ["insert_lettering_body"], script)


def _programming(chain, name, commands, script, rules=()):
    """A CAM command's run; the part holds NC programmes after one that ended well."""
    out = chain.run(name, commands, script, app="cam", rules=rules)
    if out.status == 0:
        chain.nc_programmed = True
    return out


def cam_letters(chain, v):
    x, y, z = v["at"]
    script = ["point %s %s %s" % (fmt(x), fmt(y), fmt(z)), "set RADIO_1 4", "set STR_0 " + v["text"],
              "set TOGGLE_15 on", "set RADIO_23 0", "set TOGGLE_23 on", "set STR_24 LETTER", "apply", "cancel"]
    return _programming(chain, "insert_lettering_toolpath", ["insert_lettering_toolpath"], script)


def engrave_names(chain, v):
    electrodes = _present(chain, v["electrodes"])
    if not electrodes:
        return None
    script = [_names_pick(electrodes), "set TOGGLE_34 off", "set OPTION_25 1", "set OPTION_26 R1",
              "set OPTION_5 2", "apply", "?cancel"]
    return _programming(chain, "engrave_toolpath_setup", ["engrave_toolpath_setup"], script)


def by_direction(electrodes):
    """The electrodes in runs of one burn direction each, in their order:
    the planner builds one machining frame a run and asks for electrodes
    of other directions to be programmed apart, as a shop then does."""
    runs = {}
    for e in electrodes:
        runs.setdefault(tuple(e.cavity.normal), []).append(e)
    return list(runs.values())


def planner(chain, v):
    """The planner on some electrodes, a run for each burn direction, its
    groups named after the run."""
    electrodes = _present(chain, v["electrodes"])
    if not electrodes:
        return None
    runs = by_direction(electrodes)
    out = None
    for k, batch in enumerate(runs):
        tag = v.get("tag") and (v["tag"] + ("" if len(runs) == 1 else "D%d" % (k + 1)))
        out = planner_run(chain, batch, tag, scheme_for(batch, v["scheme"]), v.get("one_copy"))
    return out


# The planner's bull-nose scheme (its first): fixed-contour rows with the
# D4R0.5. The shipped copper schemes finish with a flat tool alone, which
# cannot follow a concave or saddle freeform top, so a shop takes this one
# for a run that holds an electrode with such a head.
BULL_NOSE_SCHEME = 0


def scheme_for(electrodes, drawn):
    return BULL_NOSE_SCHEME if any(e.freeform for e in electrodes) else drawn


def _cam_pick(chain, electrodes, one_copy):
    """The drawn chains pick one copy of each name; a case (scene_cases)
    picks every copy when that is what it pins."""
    return _one_copy_pick(chain, electrodes) if one_copy else _names_pick(electrodes)


def planner_run(chain, electrodes, tag, scheme, one_copy=False):
    script = [_cam_pick(chain, electrodes, one_copy)]
    if tag:
        script += ["set RADIO_187 1", "set STR_28 " + tag, "set STR_29 " + tag]
    script += ["set LIST_28 %d" % scheme, "apply", "cancel"]
    if not chain.planner_ready:   # the planner's state: electrodes picked, not every solid shown
        chain.run("planner-setup", ["operation_row_planner"], ["set TOGGLE_13 off", "cancel"], app="cam", save=False)
        chain.planner_ready = True
    before = set(program_group_records(chain))
    out = _programming(chain, "planner", ["operation_row_planner"], script)
    if out.status == 0 and not set(program_group_records(chain)) - before:
        # a run that programmed nothing leaves the shop without NC for
        # these electrodes, whatever the command said of it
        said = [l[9:].strip() for l in chain.transcript().splitlines() if l.startswith("[message]")]
        chain.find("readback", "planner: no group built", "scheme %d on %s: %s" %
                   (scheme, ", ".join(dict.fromkeys(e.name for e in electrodes)), " | ".join(said)[:300] or "nothing said"))
    return out


# What template programming says when it built what was asked (Apply, OK).
TEMPLATE_DONE = ("编程完成", "已按模板生成操作")


def template(chain, v):
    """Template programming on some electrodes, a run for each burn
    direction (the command machines a run in one frame and refuses
    electrodes of other directions), its groups named after the run: the
    start name counts up its last number for each group, so the runs of
    more directions are told apart in front (D1T1, D1T2; D2T1, ...)."""
    electrodes = _present(chain, v["electrodes"])
    if not electrodes:
        return None
    runs = by_direction(electrodes)
    out = None
    for k, batch in enumerate(runs):
        out = template_run(chain, batch, ("" if len(runs) == 1 else "D%d" % (k + 1)) + v["tag"], v["template"],
                           v.get("one_copy"))
    return out


def template_run(chain, electrodes, tag, number, one_copy=False):
    script = ["set LIST_1 %d" % number, "ok", _cam_pick(chain, electrodes, one_copy), "set TOGGLE_4 1", "set REAL_5 0",
              "set TOGGLE_8 1", "set REAL_9 0", "set STR_10 " + tag, "set TOGGLE_29 1", "ok", "cancel"]
    rules = [kxdrive_rule_buttons()]
    before = set(program_groups(chain))
    out = _programming(chain, "template", ["toolpath_template_apply"], script, rules=rules)
    if out.status == 0:
        said = [l[9:].strip() for l in chain.transcript().splitlines() if l.startswith("[message]")]
        if not set(program_groups(chain)) - before and any(d in m for m in said for d in TEMPLATE_DONE):
            # "done" with nothing made is a failure reported as success
            chain.find("readback", "template: no group built", "template %d on %s: no programme group made, the command said %s" %
                       (number, ", ".join(e.name for e in electrodes), " | ".join(said) or "nothing"))
    return out


def kxdrive_rule_buttons():
    import kxdrive
    return kxdrive.Rule("a question", ".", "button 1", "template question: first button")


PROGRAM_GROUP = re.compile(r"^#(\d+) type=121/160 name=(\S+) ")


def program_groups(chain):
    """The part's programme groups that hold operations and no group, in
    the part's order."""
    return [name for _, name in program_group_records(chain)]


def program_group_records(chain):
    """(tag, name) of the groups program_groups names."""
    groups, current = [], None
    for line in chain.dump().splitlines():
        if line.startswith("#"):
            m = PROGRAM_GROUP.match(line)
            current = [m.group(1), m.group(2), []] if m else None
            if current:
                groups.append(current)
        elif current is not None and " members=" in line:
            current[2] = [t.lstrip("#") for t in line.split(" members=")[1].split(",")]
    tags = {g[0] for g in groups}
    return [(tag, name) for tag, name, members in groups
            if members and name not in ("NC_PROGRAM", "NONE") and not any(m in tags for m in members)]


RECORD = re.compile(r"^#(\d+) type=(\d+/\d+)(?: name=(\S+))?")
OPERATION_GEOMETRY = re.compile(r"cam operation .*\bgeometry=#(\d+)")
GROUP_LINE = re.compile(r"cam group .*\bin=#(\d+)(?: members=(\S+))?")


def dump_records(chain):
    """The part's records: tag -> kind, name, parent group, members and an
    operation's geometry group, as the dump lists them."""
    records, rec = {}, None
    for line in chain.dump().splitlines():
        m = RECORD.match(line)
        if m:
            rec = records[m.group(1)] = {"kind": m.group(2), "name": m.group(3), "in": None, "members": [],
                                         "geometry": None}
        elif rec is not None:
            g = GROUP_LINE.search(line)
            if g:
                rec["in"] = g.group(1)
                rec["members"] = [t.lstrip("#") for t in (g.group(2) or "").split(",") if t]
            o = OPERATION_GEOMETRY.search(line)
            if o:
                rec["geometry"] = o.group(1)
    return records


def frame_of_groups(chain, groups):
    """Each programme group's machining frame: the MCS group (105/30) above
    the geometry of its first operation; None when the dump shows none."""
    records = dump_records(chain)
    named = {r["name"]: r for r in records.values() if r["name"]}
    frames = {}
    for g in groups:
        members = named.get(g, {}).get("members") or [None]
        node = records.get(members[0], {}).get("geometry")
        while node is not None and records.get(node, {}).get("kind") != "105/30":
            node = records.get(node, {}).get("in")
        frames[g] = node
    return frames


def by_frame(chain, groups):
    """The groups in runs of one machining frame each, in their order: a
    set-up sheet is one set-up's, and refuses programmes machined in
    another frame (操作 ... 的加工坐标系与其它操作不同!), so a shop prints one
    for each frame the planner runs made."""
    frames = frame_of_groups(chain, groups)
    runs = {}
    for g in groups:
        runs.setdefault(frames.get(g), []).append(g)
    return list(runs.values())


def setup_sheet(chain, v):
    """NC files of the picked programme groups with the posts drawn, and
    the set-up sheet: one for each machining frame the groups are in
    (the first in the drawn folder, the others beside it), unless the
    step names its groups."""
    if v.get("groups"):
        return setup_sheet_run(chain, v["groups"], v, v["folder"])
    runs = by_frame(chain, program_groups(chain))
    out = None
    for k, groups in enumerate(runs):
        out = setup_sheet_run(chain, groups, v, v["folder"] if k == 0 else "%s-%d" % (v["folder"], k + 1))
    return out      # None when the programming steps were refused, each with its message


def setup_sheet_run(chain, groups, v, folder):
    script = ["pick " + "; ".join("name=" + g for g in groups), "set MULTI_LIST_0 " + v["posts"], "ok",
              "set STR_0 M2026", "set TOGGLE_11 on", "set STR_12 " + folder, "set WIDE_S_1 E:\\NC"]
    script += ["set %s %s" % iv for iv in v.get("items", ())] + ["ok", "cancel"]
    out = chain.run("setup-sheet", ["spark_setup_sheet_grouped"], script, app="cam", draws=True)
    if out.status == 0:
        outputs = dict(v.get("items", ())).get("OPTION_11", "0")
        chain.groups_posted[len(chain.steps) - 1] = (groups, folder)
        chain.setup_outputs[len(chain.steps) - 1] = outputs
        check_posted(chain, groups, folder, 0 if outputs == "1" else len(v["posts"].split(",")))
    return out


def check_posted(chain, groups, folder, posts):
    """Every programme group picked has its NC file from each post; none
    when the set-up sheet alone was asked for (posts 0)."""
    import glob
    import os
    root = os.path.join(chain.drives, "e", "NC", folder)
    said = [l for l in chain.transcript().splitlines() if l.startswith("[message]")]
    for g in groups:
        files = [f for f in glob.glob(os.path.join(root, "**", g + ".*"), recursive=True)
                 if os.path.splitext(f)[1].lower() in (".nc", ".tap", ".ptp", ".mpf", ".eia")]
        if posts == 0 and files:
            chain.find("readback", "setup-sheet: posted with the sheet alone asked", "%s: %s" %
                       (g, ", ".join(os.path.basename(f) for f in files)))
        elif len(files) < posts:
            chain.find("readback", "group not posted", "%s: %d NC files of %d posts (%s)" %
                       (g, len(files), posts, said[-1][9:].strip() if said else "nothing said"))


def transfer(chain, v):
    """The part as a shop saved it, moved to another release and back (the
    release transfer: its .tra written, then read into a part of the other
    release), for the read-back to compare with the part."""
    import os
    import shutil
    folder = os.path.join(chain.drives, "e", "M2026", "xfer")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(chain.part, os.path.join(folder, "M2026-01.prt"))
    import scene_readback
    chain.transferred = scene_readback.bodies(chain.dump())   # what the moved part must hold
    script = ["set TOGGLE_8 off", "press BLO_8 0", "file E:\\M2026\\xfer\\M2026-01.prt", "cancel", "press BLO_8 1",
              "set MULTI_LIST_12 0", "press BLO_14 0", "press BLO_9 0", "file E:\\M2026\\xfer\\M2026-01.tra", "cancel",
              "press BLO_9 1", "back"]
    return chain.run("model_release_bridge", ["model_release_bridge"], script, save=False)


def print_now(chain, v):
    """Every drawing printed as the part stands (the layers as the last
    command left them), as a user prints right after a command."""
    import scene_judges
    scene_judges.sheets_pdf(chain, "print-%02d.pdf" % (len(chain.steps) + 1))
    return None


def restore_frame(chain, turn):
    """The turned part's work frame set again (the workflow's base step
    leaves the WCS along the absolute axes at its origin)."""
    import os
    import scene_draw
    axes = [list(scene_draw.turn_direction(a, turn)) for a in ((1, 0, 0), (0, 1, 0))]
    frame = " ".join("%.9f" % c for c in list(scene_draw.TURN_ORIGIN) + axes[0] + axes[1])
    return chain.run("frame", ["scene_marks:ufusr_wcs"], [], commands_dir=os.path.join(chain.build, "test-commands"),
                     env={"KX_SCENE_WCS": frame})
