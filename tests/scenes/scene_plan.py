"""The chain drawn for a part: which steps run, in which order, with which
dialog values. The electrodes come first (in one or two batches, the second
anywhere later); every other step is drawn in or out and shuffled, but a
set-up sheet only after something was programmed."""
import scene_steps as st

EDM_ITEMS = (  # dialog values the composer's cases use: (item, values)
    ("TOGGLE_17", ("on", "off")), ("RADIO_10", ("0", "1")), ("TOGGLE_34", ("off", "on")),
    ("TOGGLE_23", ("on", "off")), ("TOGGLE_12", ("on", "off")), ("TOGGLE_13", ("on", "off")),
)
CHARTS = ("burn_chart_solo", "burn_chart_trio", "burn_chart_quintet", "burn_chart_tenfold", "burn_chart_fifteen")
# Steps that change what the drawings' views show: the sheets drawn before
# one are printed before it.
MODEL_STEPS = ("workflow", "auto", "letters")
BLANK_LISTS = ("spark_stock_bill", "catalog_stock_height_loose", "catalog_stock_length_loose")


class Step:
    def __init__(self, name, fn, values):
        self.name, self.fn, self.values = name, fn, values

    def run(self, chain):
        """The step on the chain; a step on electrodes is left out while the
        chain has none (its automatic electrodes refused)."""
        if self.name not in ("workflow", "auto", "print") and not chain.electrodes:
            return None
        return self.fn(chain, self.values)

    def describe(self):
        return self.name


def _items(rng, table, p=0.4):
    return [(item, rng.choice(values)) for item, values in table if rng.random() < p]


def _subset(rng, names):
    k = rng.randint(1, len(names))
    return sorted(rng.sample(names, k), key=names.index)


def sheet_steps(rng, turned):
    steps = []
    for command, p in (("burn_sheet_composer", 0.7), ("burn_sheet_offsets", 0.3), ("burn_sheet_userframe", 0.3)):
        if rng.random() < p:
            items = _items(rng, EDM_ITEMS)
            if turned and command != "burn_sheet_offsets" and rng.random() < 0.7 and command == "burn_sheet_userframe":
                # along the work frame: the composer refuses a turned frame
                # there (its builders measure along the axes), by design
                items.append(("TOGGLE_11", "on"))
            if turned and command == "burn_sheet_composer":
                # its dialog keeps an edition's choice of the work frame:
                # turned off, as a user who sees it on does
                items.append(("TOGGLE_11", "off"))
            values = {"command": command, "per_sheet": rng.choice((1, 3, 4, 10, 30)), "book": command, "items": items}
            steps.append(Step(command, st.edm_sheet, values))
    if rng.random() < 0.45:
        command = rng.choice(CHARTS)
        items = _items(rng, (("TOGGLE_18", ("on", "off")), ("RADIO_9", ("0", "1")), ("RADIO_10", ("0", "1"))))
        steps.append(Step(command, st.edm_chart, {"command": command, "items": items}))
    for name, fn, p, table in (
            ("check", st.check_sheet, 0.4, (("RADIO_9", ("0", "1")), ("TOGGLE_12", ("on", "off")), ("TOGGLE_14", ("on", "off")))),
            ("wire", st.wire_sheet, 0.3, (("TOGGLE_12", ("on", "off")), ("TOGGLE_11", ("on", "off")))),
            ("overview", st.overview, 0.4, (("TOGGLE_16", ("on", "off")), ("TOGGLE_17", ("on", "off")),
                                            ("TOGGLE_30", ("on", "off")), ("TOGGLE_31", ("on", "off")))),
            ("placement", st.placement, 0.3, (("TOGGLE_41", ("on", "off")), ("TOGGLE_42", ("on", "off")),
                                              ("RADIO_46", ("0", "2"))))):
        if rng.random() < p:
            steps.append(Step(name, fn, {"items": _items(rng, table, 0.5)}))
    return steps


def list_steps(rng):
    steps = []
    if rng.random() < 0.5:
        command = rng.choice(BLANK_LISTS)
        items = [("REAL_2", rng.choice(("1", "2", "3"))), ("REAL_3", rng.choice(("1", "2"))), ("REAL_4", rng.choice(("1", "3")))]
        if command == "spark_stock_bill":
            items += _items(rng, (("RADIO_7", ("0", "1")), ("TOGGLE_10", ("on", "off")), ("TOGGLE_11", ("on", "off"))))
        steps.append(Step(command, st.blank_list, {"command": command, "items": items}))
    if rng.random() < 0.2:
        steps.append(Step("strip", st.strip_list, {"items": _items(rng, (("OPTION_8", ("0", "1")),), 0.6)}))
    if rng.random() < 0.4:
        steps.append(Step("export", st.export_step, {"items": _items(rng, (("RADIO_4", ("0", "1", "2")),), 0.5)}))
    return steps


def cam_steps(rng, names, letter_site):
    steps = []
    if letter_site and rng.random() < 0.25:
        steps.append(Step("letters", st.insert_letters, {"at": letter_site, "text": rng.choice(("A9", "M2026", "K-7"))}))
    if letter_site and rng.random() < 0.2:
        steps.append(Step("cam-letters", st.cam_letters, {"at": letter_site, "text": rng.choice(("A-1", "B2"))}))
    if rng.random() < 0.2:
        steps.append(Step("engrave", st.engrave_names, {"electrodes": _subset(rng, names)}))
    if rng.random() < 0.5:
        runs = rng.choice((1, 1, 2, 3))
        for k in range(runs):
            tag = "P%d" % (k + 1) if runs > 1 else None
            steps.append(Step("planner", st.planner, {"electrodes": _subset(rng, names), "tag": tag,
                                                      "scheme": rng.choice((1, 2, 2, 3)), "one_copy": True}))
    if rng.random() < 0.2:
        steps.append(Step("template", st.template, {"electrodes": _subset(rng, names), "template": rng.choice((1, 4)),
                                                    "tag": "T1", "one_copy": True}))
    return steps


# The set-up sheet's dialog values the scenario cases use, as a shop turns
# them: the outputs (1 the sheet alone, 2 the NC files alone), a fixed NC
# extension, the sheet's name prefix, the workbook's picture of four views.
SETUP_ITEMS = (
    (0.15, [("OPTION_11", "1")]), (0.15, [("OPTION_11", "2")]), (0.2, [("OPTION_9", "tap")]),
    (0.2, [("TOGGLE_16", "on"), ("STR_17", "AA_")]), (0.1, [("RADIO_27", "2"), ("OPTION_15", "4")]),
)


def setup_items(rng):
    """A set-up sheet's drawn dialog values (one outputs choice at most), in
    one scene of four (the others' chains stay as they were drawn before
    these were)."""
    items = []
    if rng.randrange(4) != 0:
        return items
    for p, values in SETUP_ITEMS:
        if rng.random() < p and not (values[0][0] == "OPTION_11" and any(i == "OPTION_11" for i, _ in items)):
            items += values
    return items


def draw(rng, made, letter_site, turned, late_rng=None):
    """The chain's steps for the electrodes `made` (scene_steps.Made); the
    set-up sheet's dialog values from `late_rng` (a stream of their own,
    so that the chains drawn before them stay as they were)."""
    workflow = [e for e in made if e.method == "workflow"]
    auto = [e for e in made if e.method == "auto"]
    split = rng.randint(1, len(workflow) - 1) if len(workflow) > 1 and rng.random() < 0.3 else len(workflow)
    first = [Step("workflow", lambda c, v: st.make_workflow_electrodes(c, v, {}), workflow[:split])] if split else []
    later = [Step("workflow", lambda c, v: st.make_workflow_electrodes(c, v, {}), workflow[split:])] if workflow[split:] else []
    autos = [Step("auto", lambda c, v: st.make_auto_electrode(c, v), e) for e in auto]
    if not first and autos:
        first, autos = [autos[0]], autos[1:]
    names = made                     # the steps pick among every electrode drawn
    others = sheet_steps(rng, turned) + list_steps(rng) + cam_steps(rng, names, letter_site)
    if others and rng.random() < 0.1:
        others.append(rng.choice(others))       # a step run again on the saved part
    rest = others + later + autos
    rng.shuffle(rest)
    programmed = [i for i, s in enumerate(rest) if s.name in ("planner", "template", "cam-letters", "engrave")]
    if programmed and rng.random() < 0.85:
        at = rng.randint(programmed[0] + 1, len(rest))
        posts = rng.choice(("0", "1", "0,1"))
        values = {"posts": posts, "folder": "E01"}
        if late_rng is not None:
            values["items"] = setup_items(late_rng)
        rest.insert(at, Step("setup-sheet", st.setup_sheet, values))
    # drawn last, so that adding it left every seed's other draws as they were
    if rng.random() < 0.2:
        rest.insert(rng.randint(0, len(rest)), Step("transfer", st.transfer, {}))
    return first + rest


def full(made, letter_site, cam=True):
    """Every chain on one part, in the order a shop goes: the electrodes,
    every sheet family, the lists, the export, the lettering, the planner
    and the set-up sheet (the real inserts' run)."""
    workflow = [e for e in made if e.method == "workflow"]
    steps = [Step("workflow", lambda c, v: st.make_workflow_electrodes(c, v, {}), workflow)] if workflow else []
    steps += [Step("auto", lambda c, v: st.make_auto_electrode(c, v), e) for e in made if e.method == "auto"]
    for command in ("burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe"):
        steps.append(Step(command, st.edm_sheet, {"command": command, "per_sheet": 30, "book": command}))
    steps.append(Step("burn_chart_trio", st.edm_chart, {"command": "burn_chart_trio"}))
    steps += [Step("check", st.check_sheet, {}), Step("wire", st.wire_sheet, {}), Step("overview", st.overview, {}),
              Step("placement", st.placement, {})]
    steps.append(Step("spark_stock_bill", st.blank_list, {"command": "spark_stock_bill"}))
    steps += [Step("strip", st.strip_list, {}), Step("export", st.export_step, {}), Step("transfer", st.transfer, {})]
    if letter_site:
        steps.append(Step("letters", st.insert_letters, {"at": letter_site, "text": "A9"}))
    if cam:
        steps.append(Step("planner", st.planner, {"electrodes": made, "scheme": 2, "one_copy": True}))
        steps.append(Step("setup-sheet", st.setup_sheet, {"posts": "0", "folder": "E01"}))
    return steps


def named_step(name, values, made):
    """A step by its name with the values given (a case's step). Electrodes
    are named by their places in the case's list (`bodies`): a workflow
    step makes those given (default every workflow electrode), an auto step
    the one given; the planner, template and engraving take those given
    (default all); the other steps their defaults under the values."""
    values = dict(values)
    bodies = [made[i] for i in values.pop("bodies", [])]
    if name == "workflow":
        batch = bodies or [e for e in made if e.method == "workflow"]
        return Step(name, lambda c, v: st.make_workflow_electrodes(c, v, {}), batch)
    if name == "auto":
        return Step(name, lambda c, v: st.make_auto_electrode(c, v), bodies[0])
    if bodies:
        values["electrodes"] = bodies
    table = {
        "burn_sheet_composer": (st.edm_sheet, {"command": name, "per_sheet": 30, "book": name}),
        "burn_sheet_offsets": (st.edm_sheet, {"command": name, "per_sheet": 30, "book": name}),
        "burn_sheet_userframe": (st.edm_sheet, {"command": name, "per_sheet": 30, "book": name}),
        "check": (st.check_sheet, {}), "wire": (st.wire_sheet, {}), "overview": (st.overview, {}),
        "placement": (st.placement, {}), "strip": (st.strip_list, {}), "export": (st.export_step, {}),
        "letters": (st.insert_letters, {"text": "A9"}), "cam-letters": (st.cam_letters, {"text": "A-1"}),
        "engrave": (st.engrave_names, {"electrodes": made}),
        "planner": (st.planner, {"electrodes": made, "scheme": 2}),
        "template": (st.template, {"electrodes": made, "template": 4, "tag": "T1"}),
        "setup-sheet": (st.setup_sheet, {"posts": "0", "folder": "E01"}),
        "transfer": (st.transfer, {}),
        "print": (st.print_now, {}),
    }
    for chart in CHARTS:
        table[chart] = (st.edm_chart, {"command": chart})
    for command in BLANK_LISTS:
        table[command] = (st.blank_list, {"command": command})
    fn, defaults = table[name]
    return Step(name, fn, dict(defaults, **values))
