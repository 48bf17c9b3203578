#!/usr/bin/env python3
"""The scene generator's own test:

- the same seed gives the same part: two builds of one seed, each through
  scene_build and the STEP import, dump alike;
- different seeds give different parts;
- the kinds of pocket at the ends of what the drawer draws (a wide
  shallow bowl whose radii repeat, a narrow deep one, a spline floor as
  high as the drawer lets it rise, a bowl in a side face) are cut within
  the boxes the chain names their faces by, and down to their depth: read
  back from the imported part's faces, not from scene_build;
- the shop's switches drawn for seeds 1 to 400 are keys of their files
  set to 0 or 1 away from their shipped values, turn no list column on
  over another column of its list that stays on, and reach the switches a
  name or a place hides (table SWITCHES_DRAWN), read from the files here;
- each judge catches a fault planted on a generated scene's outputs: a text
  moved onto another (the sheet check), every cut of a posted programme
  lowered 0.05 (the path check), a group left out of the set-up sheet's
  programme information (the read-back), an electrode sunk 1 mm into the
  steel (the solid judge), a failure before a step's done text (the
  read-back of what the steps said). Each plant must add findings of its kind to those the
  scene had before it.

    generator_test.py [--build DIR] [--work DIR]

Exit status 0 when every check holds; each failure is printed."""
import argparse
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_chain  # noqa: E402
import scene_draw  # noqa: E402
import scene_inserts  # noqa: E402
import scene_judges  # noqa: E402
import scene_run  # noqa: E402
import scene_steps  # noqa: E402
import scene_switches  # noqa: E402

FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        FAILURES.append(what)


def part_of(seed, build, work):
    """The seed's insert made as a chain makes it; its dump with the run's
    folder taken out."""
    scene = scene_draw.Scene(seed)
    chain = scene_chain.Chain(work, build, "seed %d" % seed)
    chain.setup()
    if not scene_inserts.DrawnInsert(scene).prepare(chain):
        return None
    return chain.dump().replace(work, "@WORK@")


def test_repeatable(build, work):
    parts = {}
    for seed in (3, 17):
        a = part_of(seed, build, os.path.join(work, "a"))
        b = part_of(seed, build, os.path.join(work, "b"))
        check(a is not None and a == b, "seed %d gives the same part twice" % seed)
        parts[seed] = a
    check(parts[3] is not None and parts[17] is not None and parts[3] != parts[17], "seeds 3 and 17 give different parts")
    check(scene_draw.Scene(5).scene_text() != scene_draw.Scene(6).scene_text(), "seeds 5 and 6 draw different scenes")


# Pockets at the ends of the drawer's ranges, one insert 200 x 60 x 40.
EXTREME_POCKETS = """
insert 200 60 40
pocket WIDE bowl 25 30 40 0 0 1 1 0 0 21.5 21.5 3.5 0 0 0 0.8 0.6 0.6
pocket DEEP bowl 60 30 40 0 0 1 1 0 0 10 10 22.5 0 0 0 0.6 0.6
pocket FLAT bowl 100 30 40 0 0 1 1 0 0 30 30 3 0 0 0 0.85
pocket STEP bowl 140 30 40 0 0 1 1 0 0 20 20 8 0 0 0 0.85 0.85 0.3
pocket HIGH spline 175 30 40 0 0 1 1 0 0 20 20 3.5 0 0 0 2 1 -1 1 -1 -1 1 -1 1 1 -1 1 -1 -1 1 -1 1
pocket SIDE bowl 200 30 15 1 0 0 0 1 0 12 12 10 0 0 0 0.7 0.4
"""

FACE = re.compile(r"^\s+face (\w+) .*box=\(([-\d.]+), ([-\d.]+), ([-\d.]+)\)-\(([-\d.]+), ([-\d.]+), ([-\d.]+)\)", re.M)


def test_pockets_within_boxes(build, work):
    os.makedirs(work, exist_ok=True)
    scene = scene_draw.ListedScene("extreme pockets", EXTREME_POCKETS)
    scene_file, step, part = (os.path.join(work, n) for n in ("scene.txt", "insert.step", "insert.prt"))
    with open(scene_file, "w") as f:
        f.write(scene.scene_text())
    kxrun = os.path.join(build, "bin", "kxrun")
    made = subprocess.run([os.path.join(build, "bin", "scene_build"), scene_file, step], capture_output=True, text=True)
    check(made.returncode == 0, "the extreme pockets are built (%s)" % made.stderr.strip())
    if made.returncode != 0:
        return
    subprocess.run([kxrun, "--part", step, "--save", part], capture_output=True, text=True, check=True)
    dump = subprocess.run([kxrun, "--dump", part, "--faces"], capture_output=True, text=True, check=True).stdout
    size = scene.size
    faces = [(m.group(1), [float(v) for v in m.groups()[1:]]) for m in FACE.finditer(dump)]
    on_block = lambda b: any(abs(b[k] - b[k + 3]) < 1e-6 and min(abs(b[k]), abs(b[k] - size[k])) < 1e-6 for k in range(3))
    inside = lambda b, r: all(r[k] - 1e-3 <= b[k] and b[k + 3] <= r[k + 3] + 1e-3 for k in range(3))
    loose = [b for kind, b in faces if not on_block(b) and not any(inside(b, p.region()) for p in scene.pockets)]
    check(not loose, "every pocket face lies within its pocket's box (outside: %s)" % loose)
    for p in scene.pockets:
        n = [abs(v) for v in p.frame()[0]]
        axis = n.index(1)
        mine = [b for kind, b in faces if not on_block(b) and inside(b, p.region())]
        # how far below its face the pocket goes, along its face's normal
        reach = max((p.centre[axis] - b[axis] if p.frame()[0][axis] > 0 else b[axis + 3] - p.centre[axis]) for b in mine) if mine else 0
        want = p.depth + (p.floor_reach() if p.kind == "spline" else 0)
        ok = bool(mine) and (reach <= want + 0.01 and (p.kind == "spline" or reach >= p.depth - 0.01))
        check(ok, "pocket %s (%s) is cut %.3f deep, drawn %g" % (p.id, p.kind, reach, p.depth))


# Switches some seed of 1 to 400 must draw away from its shipped value: a
# switch named like a count or a place, the planner's file, the EDM list's
# columns at x 86 that stand where the chamfer graph is shipped.
SWITCHES_DRAWN = (
    ("config_edm_sheet.def", "require_note_not_rf_count"),
    ("config_edm_sheet.def", "elec_dis_edm_elec_base_top_z"),
    ("config_edm_sheet.def", "require_low_point_value"),
    ("config_edm_sheet.def", "require_chamfer_quad"),
    ("config_elec_wcut_sheet.def", "require_note_not_rf_count"),
    ("config_prog_sheet_elec_auto.def", "require_elec_r_space"),
    ("config_kl_single_sheet.def", "require_elec_space_add_elec_count"),
    ("config_cam.def", "require_list_cam_spark_fix_zero"),
    ("config_cam.def", "require_elec_space"),
    ("config.def", "require_attr_not_rf_count"),
    ("config.def", "require_export_elec_y_axis_rotate_180"),
)


def conf_entries(path):
    """{key: (value, list)} of a configuration file, the first of each key,
    its list the comment block it stands in (a file's lists of columns are
    told apart by their comments)."""
    out, block = {}, 0
    for line in open(path, "rb").read().decode("gbk").splitlines():
        if line.lstrip().startswith("#"):
            block += 1
        m = re.match(r"^\s*([A-Za-z]\w*):\s*(\S+)", line)
        if m and m.group(1) not in out:
            out[m.group(1)] = (m.group(2), block)
    return out


def columns_on(values, entries):
    """{key: (left, right, list)} of the columns the values turn on: a
    require_NAME at 1 whose NAME_x_start_site and NAME_x_end_site (or
    without "_value") are a span."""
    out = {}
    for key, value in values.items():
        if not key.startswith("require_") or value != "1":
            continue
        # the set-up sheet's tool name column is placed by tool_x_start_site
        for base in (key[8:], re.sub(r"_value$", "", key[8:]), re.sub(r"^tool_name$", "tool", key[8:])):
            start, end = entries.get(base + "_x_start_site"), entries.get(base + "_x_end_site")
            if start and end and float(start[0]) < float(end[0]):
                out[key] = (float(start[0]), float(end[0]), start[1])
                break
    return out


def clashes(columns):
    keys = sorted(columns)
    return {(a, b) for i, a in enumerate(keys) for b in keys[i + 1:]
            if columns[a][2] == columns[b][2] and columns[a][0] < columns[b][1] and columns[b][0] < columns[a][1]}


def table_gaps(values, entries):
    """The stretches of the set-up sheet's group range (the width its
    template heads) that no column turned on covers: a column switched off
    under its heading leaves one."""
    start, end = (float(entries["prog_group_x_%s_site" % w][0]) for w in ("start", "end"))
    spans = sorted((a, b) for a, b, _ in columns_on(values, entries).values() if b > start and a < end)
    gaps, x = [], start
    for a, b in spans:
        if a > x + 0.01:
            gaps.append((x, a))
        x = max(x, b)
    return gaps + ([(x, end)] if x < end - 0.01 else [])


def test_switches():
    conf = os.path.join(scene_switches.SRC, "conf")
    files = scene_switches.FILES + tuple(scene_switches.LATE_FILES)
    entries = {f: conf_entries(os.path.join(conf, f)) for f in files}
    bad, overlaid, gapped, placeless, drawn = [], [], [], [], set()
    for seed in range(1, 401):
        for name, lines in scene_switches.for_seed(seed)[1].items():
            values = {k: v for k, (v, _) in entries[name].items()}
            for line in lines:
                key, value = (w.strip() for w in line.split(":", 1))
                if key not in values or value not in ("0", "1") or values[key] == value:
                    bad.append("seed %d %s %s" % (seed, name, line))
                values[key] = value
                drawn.add((name, key))
            shipped = {k: v for k, (v, _) in entries[name].items()}
            new = clashes(columns_on(values, entries[name])) - clashes(columns_on(shipped, entries[name]))
            overlaid += ["seed %d %s %s on %s" % ((seed, name) + pair) for pair in sorted(new)]
            if name == "config_prog_sheet_elec_auto.def" and table_gaps(values, entries[name]):
                gapped.append("seed %d %s" % (seed, table_gaps(values, entries[name])))
            # the holder data switch also turns the set-up sheet's holder
            # data column on, which the sheet refuses without its place
            if name == "config_prog_sheet_elec_auto.def" and values.get("require_holder_data") == "1" and \
                    "holder_data_x_start_site" not in values:
                placeless.append("seed %d" % seed)
    check(not bad, "every switch drawn is a key of its file set to 0 or 1 away from its shipped value (%s)" % bad[:3])
    check(not overlaid, "no switch drawn turns a column on over another of its list (%s)" % overlaid[:3])
    check(not gapped, "no set-up sheet drawn leaves a headed column empty (%s)" % gapped[:3])
    check(not placeless, "no set-up sheet drawn turns the holder data column on without its place (%s)" % placeless[:3])
    for name, key in SWITCHES_DRAWN:
        check((name, key) in drawn, "some seed of 1 to 400 draws %s of %s" % (key, name))


def small_scene():
    """The first seed whose scene is one unturned insert with one or two
    electrodes made by the workflow in top pockets."""
    for seed in range(1, 500):
        s = scene_draw.Scene(seed)
        es = s.electrodes
        if not s.turn and 1 <= len(es) <= 2 and all(e.method == "workflow" and e.pocket.face == "+Z" for e in es):
            return s
    raise RuntimeError("no small scene among the first 500 seeds")


def planted_chain(build, work):
    """A small scene through the workflow, the EDM sheet, the planner and
    the set-up sheet: the outputs the plants change."""
    scene = small_scene()
    insert = scene_inserts.DrawnInsert(scene)
    chain = scene_chain.Chain(work, build, "seed %d" % scene.seed)
    chain.setup()
    if not insert.prepare(chain):
        return None, scene
    made = scene_run.made_for_scene(scene, insert)
    scene_steps.make_workflow_electrodes(chain, made, {})
    scene_steps.edm_sheet(chain, {"command": "burn_sheet_composer", "per_sheet": 30, "book": "edm"})
    scene_steps.reset_layers(chain)
    scene_steps.planner(chain, {"electrodes": made, "scheme": 2})
    # every run of the set-up sheet (one a machining frame) has its pages
    # printed, as a chain prints them, not the last run's alone
    chain.drew_runs = []
    scene_steps.setup_sheet(chain, {"posts": "0", "folder": "E01"})
    if chain.drew_runs:
        chain.pending_sheets.extend(chain.drew_runs)
        chain.snapshot_sheets()
    return chain, scene


def kinds(findings, check_name):
    return sorted(what for check_, what, _ in findings if check_ == check_name)


def judged(chain, judge):
    chain.findings = []
    judge(chain)
    return list(chain.findings)


def plant_text(chain):
    pdf_findings = lambda c: scene_judges.judge_sheets(c, scene_judges.sheets_pdf(c, "whole.pdf"))
    before = judged(chain, pdf_findings)
    saved = chain.part + ".clean"
    shutil.copy(chain.part, saved)
    chain.run("plant-text", ["scene_marks:ufusr_plant_text"], [], commands_dir=os.path.join(chain.build, "test-commands"))
    after = judged(chain, pdf_findings)
    shutil.copy(saved, chain.part)
    chain.part_replaced()
    new = [w for w in kinds(after, "sheet") if w not in kinds(before, "sheet") or
           kinds(after, "sheet").count(w) > kinds(before, "sheet").count(w)]
    check(any("text-on-text" in w for w in new), "a text moved onto another is found by the sheet check (%s)" % new)


def lowered(text, by):
    """The NC text with every feed motion's Z lowered `by` (rapids as they are)."""
    out, feed = [], False
    for line in text.splitlines():
        codes = re.findall(r"G0*([0-3])(?![0-9])", line)
        if codes:
            feed = codes[-1] != "0"
        if feed:
            line = re.sub(r"Z(-?\d*\.?\d+)", lambda m: "Z%.4f" % (float(m.group(1)) - by), line)
        out.append(line)
    return "\n".join(out) + "\n"


def plant_path(chain):
    files = scene_judges.nc_files(chain)
    check(bool(files), "the small scene posted NC files")
    if not files:
        return
    # the planted file alone is judged, before and after: the others are as they were
    one = lambda c: scene_judges.judge_nc(c, files[:1])
    before = judged(chain, one)
    original = open(files[0]).read()
    with open(files[0], "w") as f:
        f.write(lowered(original, 0.05))
    after = judged(chain, one)
    with open(files[0], "w") as f:
        f.write(original)
    gouges = lambda fs: [d for c, w, d in fs if w.startswith("gouge") and os.path.basename(files[0]) in d]
    check(len(gouges(after)) > len(gouges(before)), "a programme lowered 0.05 is found by the path check (%d gouges, %d before)"
          % (len(gouges(after)), len(gouges(before))))


def plant_solid(chain):
    before = judged(chain, scene_judges.judge_solids)
    chain.run("plant-sink", ["scene_marks:ufusr_sink"], [], commands_dir=os.path.join(chain.build, "test-commands"))
    after = judged(chain, scene_judges.judge_solids)
    check(kinds(after, "solid").count("in-steel") > kinds(before, "solid").count("in-steel"),
          "an electrode sunk into the steel is found by the solid judge (%s)" % kinds(after, "solid"))


def plant_info(chain):
    """A group's name blanked in the programme information file its set-up
    sheet wrote (the programme dropped from the list): the read-back must
    name the group."""
    import glob
    import scene_readback
    infos = sorted(glob.glob(os.path.join(chain.drives, "e", "NC", "E01", "**", "*.postinfo"), recursive=True))
    check(bool(infos), "the small scene's set-up sheet wrote a programme information file")
    if not infos:
        return
    lacks = lambda fs: [d for c, w, d in fs if w == "setup-sheet: information lacks group"]
    before = judged(chain, scene_readback.check_setup_sheets)
    raw = open(infos[0], "rb").read()
    gone = re.search(rb"group_name:([^^\n]+)", raw)
    check(gone is not None, "the programme information names a group")
    if gone is None:
        return
    with open(infos[0], "wb") as f:
        f.write(raw.replace(b"group_name:" + gone.group(1), b"group_name:"))
    after = judged(chain, scene_readback.check_setup_sheets)
    with open(infos[0], "wb") as f:
        f.write(raw)
    check(len(lacks(after)) > len(lacks(before)), "a group left out of the programme information is found by the read-back (%s)"
          % lacks(after))


def plant_said(chain):
    """A failure put before the done text of the EDM sheet's and the
    planner's runs (a failed call in the listing; a sheet's box saying what
    it lacks; the name engraving's failure box, its text read from the
    catalogue): the read-back must
    find each done after a failure; the same failure answered by the user
    acting again (a refusal he corrects), or a notice, must not count."""
    import scene_said
    said = lambda: [w for c, w, d in judged(chain, scene_said.check_steps) if w.endswith("done after a failure")]
    check(not said(), "the small scene's steps say no done after a failure (%s)" % said())
    # a key renamed in a catalogue would leave a command's done unjudged
    unread = [c for c, texts in scene_said.DONE.items() if len(scene_said.done_texts(chain.conf, c)) != len(texts)]
    unread += [n for n in scene_said.notice_texts(chain.conf) if n == "\0"]
    check(not unread, "every done text and notice of the table is read from the configuration (%s)" % unread)
    engraving = scene_said.catalogue_text(chain.conf, "my_func_cam.txt", "create_path_elec_name_not_06:")
    check(bool(engraving), "the engraving's failure text is read from the CAM library's catalogue")
    plants = (("burn_sheet_composer", "[listing] lib/sheet/x.cpp, line 12:  UF_DRF_create_note(1, lines, origin, 0, &note)", True),
              # a sheet that says it lacks something has not done the work
              ("burn_sheet_composer", "[message] 缺少模仁分中数据!", True),
              ("planner", "[message] %s" % engraving, True),
              ("planner", "[message] %s\n[answer] Apply" % engraving, False),
              ("planner", "[message] 无法找到基准台, 将当为一个实体来加工。", False))
    for step, line, found in plants:
        index = next((i for i, st in enumerate(chain.steps) if st[0] == step), None)
        if index is None:
            check(False, "the small scene ran %s" % step)
            continue
        path = os.path.join(chain.logs, "%02d-%s.txt" % (index + 1, step))
        text = open(path, encoding="utf-8").read()
        done = [l for l in text.splitlines() if l.startswith("[message] ") and
                l[10:] in scene_said.done_texts(chain.conf, scene_said.runs_of(text)[-1][0])]
        check(bool(done), "%s said its done text" % step)
        if not done:
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(done[-1], line + "\n" + done[-1]))
        got = said()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        check(bool(got) == found, "%s: %s before its done text is %s (%s)" %
              (step, line.replace("\n", " | ")[:70], "a done after a failure" if found else "no finding", got))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(scene_chain.SRC, "build"))
    ap.add_argument("--work", default=None)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    work = args.work or os.path.join(build, "scenes", "generator")
    test_switches()
    test_repeatable(build, os.path.join(work, "repeat"))
    test_pockets_within_boxes(build, os.path.join(work, "pockets"))
    chain, scene = planted_chain(build, os.path.join(work, "planted"))
    check(chain is not None, "seed %d's small scene was made" % scene.seed)
    if chain is not None:
        flow = [f for f in chain.findings if f[0] == "flow"]
        check(not flow, "seed %d's chain ran (%s)" % (scene.seed, flow))
        plant_text(chain)
        plant_path(chain)
        plant_info(chain)
        plant_solid(chain)
        plant_said(chain)
    print("%d checks failed" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
