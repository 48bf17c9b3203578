"""Values read back against the model: what the part's own attributes hold
against what the chain asked, what the sheets, workbooks and exported
files say against the part. Each reader is another than the command's own
(the part's description as kxrun --dump prints it, pdftotext, openpyxl,
the STEP import)."""
import glob
import os
import re
import subprocess

import scene_judges
import scene_said

BODY = re.compile(r"^#(\d+) type=70/0 (?:name=(\S+) )?")


def bodies(dump):
    """{name: {"attrs": {...}, "volume": v, "box": (...)}} of the named solids."""
    out, current = {}, None
    for line in dump.splitlines():
        if line.startswith("#"):
            m = BODY.match(line)
            current = None
            if m and m.group(2):
                current = out.setdefault(m.group(2), {"attrs": {}, "volume": None, "box": None, "count": 0})
                current["count"] += 1
            continue
        if current is None:
            continue
        m = re.match(r"^    attr (\S+) = (.*)$", line)
        if m:
            # titles are matched without regard to case (ELEC_MIDDLE_SPACE)
            current["attrs"].setdefault(m.group(1).lower(), m.group(2).strip('"'))
        m = re.match(r"^    solid body volume=([-\d.]+) .*box=\(([^)]*)\)-\(([^)]*)\)", line)
        if m and current["volume"] is None:
            current["volume"] = float(m.group(1))
            current["box"] = tuple(float(v) for v in (m.group(2) + "," + m.group(3)).split(","))
    return out


def gap_text(g):
    return ("%.3f" % abs(g)).rstrip("0").rstrip(".")


def check_attributes(chain, solids):
    """Each electrode carries the gaps and counts its spark dialog was given,
    and the part holds as many bodies of each name as were made."""
    made = {}
    for e in chain.electrodes:
        made[e.name] = made.get(e.name, 0) + 1
    for n, count in sorted(made.items()):
        if n in solids and solids[n]["count"] != count:
            chain.find("readback", "electrode count", "%d bodies named %s were made, the part holds %d" % (count, n, solids[n]["count"]))
    for e in chain.electrodes:
        body = solids.get(e.name)
        if body is None:
            chain.find("readback", "electrode missing", "%s was made but the part holds no solid of that name" % e.name)
            continue
        for stage, (gap, count) in e.gaps.items():
            got = body["attrs"].get("elec_%s_space" % stage)
            n = body["attrs"].get("elec_%s_number" % stage)
            if got is None or abs(float(got) - gap) > 1e-6 or n is None or int(float(n)) != count:
                chain.find("readback", "spark attributes",
                           "%s %s: asked %g x %d, the part holds %s x %s" % (e.name, stage, gap, count, got, n))


def ran(chain, *names):
    return any(name in names and status == 0 for name, status, _ in chain.steps)


def last_runs(chain, names):
    """{step name: index of its last successful run} for the steps named."""
    out = {}
    for i, (name, status, _) in enumerate(chain.steps):
        if name in names and status == 0:
            out[name] = i
    return out


SHEET_STEPS = ("burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe", "burn_chart_solo",
               "burn_chart_trio", "burn_chart_quintet", "burn_chart_tenfold", "burn_chart_fifteen")


def pages_of(chain, i):
    """The PDF the drawings were printed to after step i, and the pages of
    it that step drew."""
    pdf, drawings = chain.sheet_pdfs.get(i, (None, []))
    return pdf, [k + 1 for k, d in enumerate(drawings) if chain.drawing_owner.get(d) == i]


def check_sheets(chain):
    """Every electrode there was when an EDM sheet step ran is named on the
    pages that step drew, with its finish gap."""
    gaps = {e.name: e.gaps for e in chain.electrodes}
    for i, (name, status, _) in enumerate(chain.steps):
        if name not in SHEET_STEPS or status != 0:
            continue
        pdf, pages = pages_of(chain, i)
        if not pages:
            chain.find("readback", "%s: no sheet" % name, "the run drew no drawing for %s" % ", ".join(chain.step_electrodes[i]))
            continue
        text = "\n".join(scene_judges.pdf_text(pdf, p) for p in pages)
        for n in chain.step_electrodes[i]:
            if not re.search(r"(^|[^A-Za-z0-9])%s([^0-9]|$)" % re.escape(n), text, re.M):
                chain.find("readback", "%s: sheet lacks electrode" % name, "no page of the run names %s" % n)
            elif name.startswith("burn_sheet_") and "finish" in gaps[n] and gap_text(gaps[n]["finish"][0]) not in text:
                chain.find("readback", "%s: sheet lacks gap" % name, "%s: its finish gap %s is on no page" % (n, gap_text(gaps[n]["finish"][0])))


def check_workbook(chain, path, what, names):
    cells = scene_judges.workbook_cells(path) if os.path.exists(path) else None
    if cells is None:
        chain.find("readback", "%s unreadable" % what, "%s is missing or openpyxl cannot read it" % os.path.basename(path))
        return
    values = set(cells.values())
    for n in names:
        if n not in values:
            chain.find("readback", "%s lacks electrode" % what, "%s: no cell holds %s" % (os.path.basename(path), n))


def check_workbooks(chain):
    """The workbooks the last runs wrote hold the electrodes there were then."""
    e = os.path.join(chain.drives, "e", "M2026")
    edm = last_runs(chain, ("burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe"))
    for name, i in edm.items():
        if not pages_of(chain, i)[1]:
            continue    # a run that drew nothing wrote no list either, as it should: its "no sheet" says it
        check_workbook(chain, os.path.join(e, name + ".xlsx"), "EDM list", chain.step_electrodes[i])
    blanks = last_runs(chain, ("spark_stock_bill", "catalog_stock_height_loose", "catalog_stock_length_loose"))
    if blanks:
        i = max(blanks.values())
        if not blank_sheet_refused(chain, i):
            check_workbook(chain, os.path.join(e, "M2026_blanks.xlsx"), "blank list", chain.step_electrodes[i])


def blank_sheet_refused(chain, i):
    """Whether the blank list run refused its sheet because the template
    reaches past the page (it then writes no workbook, as it should). The
    shipped templates are landscape, so only a portrait sheet the drawn
    switches turned on may be refused; a refusal on a landscape sheet is a
    finding."""
    if "没有画表" not in chain.transcript(i):
        return False
    import scene_switches
    portrait = any(scene_switches.file_values(path).get("kl_sheet_orientation", "").strip() == "1"
                   for path in glob.glob(os.path.join(chain.conf, "config_kl_*.def")))
    if not portrait:
        chain.find("readback", "blank list refused", "the run refused a landscape sheet: " +
                   next(l for l in chain.transcript(i).splitlines() if "没有画表" in l))
    return True


def check_exports(chain, solids):
    """The STEP electrodes read back with the volumes of the part's bodies."""
    runs = last_runs(chain, ("spark_solo_files",))
    if not runs:
        return
    folder = os.path.join(chain.drives, "e", "M2026", "step")
    for n in chain.step_electrodes[runs["spark_solo_files"]]:
        path = os.path.join(folder, n + ".stp")
        if not os.path.exists(path):
            chain.find("readback", "export missing", "%s.stp was not written" % n)
            continue
        back = os.path.join(chain.work, "read-%s.prt" % n)
        subprocess.run([chain.kxrun, "--part", path, "--save", back], capture_output=True)
        read = bodies(subprocess.run([chain.kxrun, "--dump", back], capture_output=True, text=True).stdout)
        got = [b["volume"] for b in read.values() if b["volume"] is not None]
        if not got:
            vols = re.findall(r"solid body volume=([-\d.]+)", subprocess.run([chain.kxrun, "--dump", back],
                                                                              capture_output=True, text=True).stdout)
            got = [float(v) for v in vols]
        want = solids.get(n, {}).get("volume")
        if want is None or not got or abs(got[0] - want) > max(1e-3, 1e-6 * want):
            chain.find("readback", "export volume", "%s.stp reads back %s mm3, the part's %s has %s" % (n, got[:1], n, want))


def check_transfer(chain, solids):
    """The part moved to another release and back holds the named solids
    the part held when it was moved, with their volumes."""
    runs = last_runs(chain, ("model_release_bridge",))
    if not runs:
        return
    back = os.path.join(chain.drives, "e", "M2026", "xfer", "M2026-01_ug12.prt")
    if not os.path.exists(back):
        chain.find("readback", "transfer missing", "M2026-01_ug12.prt was not written")
        return
    moved = bodies(subprocess.run([chain.kxrun, "--dump", back], capture_output=True, text=True).stdout)
    for n, b in sorted(chain.transferred.items()):
        m = moved.get(n)
        if m is None or m["count"] != b["count"] or m["volume"] is None or b["volume"] is None or \
                abs(m["volume"] - b["volume"]) > max(1e-3, 1e-6 * b["volume"]):
            chain.find("readback", "transfer differs", "%s: %s bodies, volume %s; the part's %d, %s" %
                       (n, m and m["count"], m and m["volume"], b["count"], b["volume"]))


def info_groups(folder):
    """The group names the programme information files under the NC folder
    list (`group_name:` fields, read as text)."""
    names = set()
    for path in glob.glob(os.path.join(folder, "**", "*.postinfo"), recursive=True):
        with open(path, encoding="utf-8", errors="replace") as f:
            names.update(re.findall(r"(?:^|\^|\n)group_name:([^^\n]*)", f.read()))
    return names


def check_setup_sheets(chain):
    """Every group a set-up sheet run posted (its NC file written) is named
    on the pages it drew, in the programme information files of its NC
    folder and, when it wrote workbooks there, in one of them. Groups it
    refused to post are the posting check's (scene_steps.check_posted); a
    run that stopped before its sheet said why. A shop prints one set-up
    sheet for each machining frame (scene_steps.setup_sheet), each into its
    own folder."""
    for i in sorted(chain.groups_posted):
        check_setup_sheet_run(chain, i)
        if "setup-heads" in chain.case_readbacks:
            check_setup_heads(chain, i)


def check_setup_sheet_run(chain, i):
    """One set-up sheet run's groups on its pages, in its programme
    information and workbooks. A run told to write the sheet alone posts
    nothing, so each group it was given must be on its pages; one told to
    write the NC files alone draws no sheet and no programme information."""
    groups, folder = chain.groups_posted[i]
    outputs = chain.setup_outputs.get(i, "0")
    root = os.path.join(chain.drives, "e", "NC", folder)
    import scene_switches
    switches = scene_switches.file_values(os.path.join(chain.conf, "config_prog_sheet_elec_auto.def"))
    # the shop may turn the file off; it is written with the sheet's table,
    # so a run told to write the NC files alone writes none
    writes_info = switches.get("require_auto_prog_info_file") != "0" and outputs != "2"
    names_rows = switches.get("require_prog_name") != "0" and outputs != "2"             # and the programme name column
    listed = info_groups(root)
    pdf, pages = pages_of(chain, i)
    if not pages and outputs != "2":
        return      # the run stopped before its sheet, with its message (a missing column place, ...)
    text = "\n".join(scene_judges.pdf_text(pdf, p) for p in pages)
    books = glob.glob(os.path.join(root, "**", "*.xlsx"), recursive=True)
    cells = set()
    for book in books:
        cells.update((scene_judges.workbook_cells(book) or {}).values())
    written = {os.path.splitext(os.path.basename(f))[0] for f in scene_judges.nc_files(chain)}
    for g in (g for g in groups if g in written or outputs == "1"):
        if writes_info and g not in listed:
            chain.find("readback", "setup-sheet: information lacks group", "%s is in no .postinfo of %s" % (g, folder))
        if names_rows and not re.search(r"(^|\s)%s(\s|$)" % re.escape(g), text):
            chain.find("readback", "setup-sheet: sheet lacks group", "no page of the set-up sheet names %s" % g)
        if books and not any(g in c for c in cells):
            chain.find("readback", "setup-sheet: workbook lacks group", "no cell of %s holds %s" %
                       (", ".join(os.path.basename(b) for b in books), g))


NUMBER = r"(-?[0-9.]+)"
BOX = re.compile(r"box=\(%s, %s, %s\)-\(%s, %s, %s\)" % ((NUMBER,) * 6))


def head_boxes(faces_dump):
    """Each named electrode body's head box (x0, y0, x1, y1) as its faces
    in the part's description give it: the faces reaching below the base's
    underside (the highest plane facing -Z: the heads burn down), by body
    name, the first body of a name (its copies are moved, the same size).
    A body with no face below its underside (a side electrode) has none."""
    names, faces, body = {}, {}, None
    for line in faces_dump.splitlines():
        m = re.match(r"#(\d+) type=70/0 name=(\S+) ", line)
        if m:
            body = m.group(1)
            names.setdefault(m.group(2), body)
            continue
        m = re.match(r"#\d+ type=70/2 of=#(\d+) ", line)
        if m:
            body = "face of " + m.group(1)
            continue
        b = BOX.search(line)
        if b and line.lstrip().startswith("face ") and body and body.startswith("face of "):
            down = "face plane" in line and "normal=(0.000, 0.000, -1.000)" in line
            faces.setdefault(body[8:], []).append((down, [float(v) for v in b.groups()]))
    heads = {}
    for name, tag in names.items():
        own = faces.get(tag, [])
        undersides = [box[5] for down, box in own if down]
        if not undersides:
            continue
        base = max(undersides)
        below = [box for _, box in own if box[2] < base - 1e-6]
        if below:
            heads[name] = (min(b[0] for b in below), min(b[1] for b in below),
                           max(b[3] for b in below), max(b[4] for b in below))
    return heads


def figure_texts(value):
    """How a sheet writes a size: two decimals, with or without the
    trailing zeros (the shop's switch)."""
    fixed = "%.2f" % value
    return {fixed, fixed.rstrip("0").rstrip(".")}


def check_setup_heads(chain, i):
    """The set-up pages of step i give each electrode they name its
    head's X and Y sizes as the part's own faces measure them (a case that
    asks for it: `readback: setup-heads`)."""
    pdf, pages = pages_of(chain, i)
    heads = head_boxes(chain.dump(faces=True))
    for p in pages:
        words = set(scene_judges.pdf_text(pdf, p).split())
        for name in sorted(n for n in heads if n in words):
            x0, y0, x1, y1 = heads[name]
            for axis, size in (("X", x1 - x0), ("Y", y1 - y0)):
                if not figure_texts(size) & words:
                    chain.find("readback", "setup-sheet: head size not on its page",
                               "page %d names %s, whose head is %.3f along %s: no figure %s on it" %
                               (p, name, size, axis, " or ".join(sorted(figure_texts(size)))))


def read_back(chain):
    solids = bodies(chain.dump())
    check_attributes(chain, solids)
    check_sheets(chain)
    check_workbooks(chain)
    check_exports(chain, solids)
    check_transfer(chain, solids)
    check_setup_sheets(chain)
    scene_said.check_steps(chain)
