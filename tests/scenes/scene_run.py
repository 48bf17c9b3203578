#!/usr/bin/env python3
"""Runs one part through a drawn chain and judges every output.

    scene_run.py --seed N [--work DIR] [--build DIR]
    scene_run.py --insert NAME [--seed N] [--work DIR]   (nut, screw, motor, ...)
    scene_run.py --insert NAME --full [--no-cam]          every chain in a fixed order
                                                          (without programming and NC)
    scene_run.py --case NAME                              a case of scene_cases.py
    scene_run.py --seed N --describe                      the scene and chain only

A drawn scene (--seed) is made from the seed alone; a real insert (--insert)
takes its chain from the seed (default 1). Prints each finding as
`CHECK<TAB>WHAT<TAB>DETAIL`, writes them to WORK/findings.tsv, the judges'
notes (no faults: material under a part's own overhang) to WORK/notes.tsv
and the steps' times to WORK/steps.tsv, and ends with status 0 when nothing was
found, 1 when something was, 2 when the run could not be made. The
transcripts and the answers each step was given are in WORK/steps/."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_chain  # noqa: E402
import scene_cases  # noqa: E402
import scene_draw  # noqa: E402
import scene_inserts  # noqa: E402
import scene_judges  # noqa: E402
import scene_plan  # noqa: E402
import scene_readback  # noqa: E402
import scene_steps  # noqa: E402
import scene_switches  # noqa: E402


def made_for_scene(scene, insert):
    """One Made a body; copies of one electrode share its name and layer."""
    cavities = {c.id: c for c in insert.cavities}
    return [scene_steps.Made(e.name, cavities[e.pocket.id], e.layer, e.gaps, e.material, e.method, bool(scene.turn),
                             e.pocket.kind == "spline")
            for e in scene.electrodes]


def made_for_real(rng, insert, full=False):
    """Electrodes for a real insert's cavities: one or two each, drawn (both
    ways for every cavity in the full run)."""
    out = []
    for c in insert.cavities:
        both = full or rng.random() < 0.5
        for method in (("workflow", "auto") if both else (rng.choice(("workflow", "auto")),)):
            k = len(out) + 1
            out.append(scene_steps.Made("E%d" % k, c, 1 + k, scene_draw.draw_gaps(rng), rng.choice((1, 4)), method))
    return out


def letter_site_of(insert, scene):
    if scene is not None:
        if scene.turn:
            return None     # the top face is no longer the highest along Z
        return (scene.size[0] / 2, scene_draw.CELL_BORDER / 2, scene.size[2])
    return getattr(insert, "letter_site", None)


def describe(label, made, switches, steps):
    lines = ["part: " + label]
    for e in made:
        lines.append("electrode %s %s on %s layer %d gaps %s" % (e.name, e.method, e.cavity.id, e.layer,
                                                                 " ".join("%s=%g/%d" % (k, g, n) for k, (g, n) in sorted(e.gaps.items()))))
    lines.append("switches: %s %s" % (switches[0], " ".join("%s:%d" % (f, len(l)) for f, l in sorted(switches[1].items()))))
    lines.append("chain: " + " ".join(s.describe() for s in steps))
    return "\n".join(lines)


def plan_case(case, label):
    """A case (scene_cases): its own scene (or a real insert, `real`),
    electrodes, switches and steps."""
    if case.get("real"):
        scene, insert = None, scene_inserts.INSERTS[case["real"]]
    else:
        scene = scene_draw.ListedScene(label, case["insert"], case.get("turn"))
        insert = scene_inserts.DrawnInsert(scene)
    cavities = {c.id: c for c in insert.cavities}
    made = [scene_steps.Made(n, cavities[pid], layer, dict(gaps), material, method, bool(case.get("turn")))
            for n, pid, method, layer, gaps, material in case["electrodes"]]
    steps = []
    for step in case["steps"]:
        name_, values = step if isinstance(step, (tuple, list)) else (step, {})
        if name_ == "auto" and "bodies" not in values:
            steps += [scene_plan.named_step("auto", {"bodies": [i]}, made) for i, e in enumerate(made) if e.method == "auto"]
        else:
            steps.append(scene_plan.named_step(name_, values, made))
    return insert, made, ("case", case.get("switches", {})), steps, scene


def plan(args):
    """(insert, made, switches, steps, scene) for the arguments. The scene,
    the switches and the chain are drawn from streams of their own, so a
    change to how one is drawn leaves the others of every seed as they
    were."""
    if args.case:
        return plan_case(scene_cases.CASES[args.case], "case " + args.case)
    import random
    if args.insert:
        insert = scene_inserts.INSERTS[args.insert]
        scene = None
        made = made_for_real(random.Random(args.seed), insert, args.full)
    else:
        scene = scene_draw.Scene(args.seed)
        insert = scene_inserts.DrawnInsert(scene)
        made = made_for_scene(scene, insert)
    switches = scene_switches.for_seed(args.seed) if not args.full else ("shipped", {})
    rng = random.Random("chain %d" % args.seed)
    if args.full:
        steps = scene_plan.full(made, letter_site_of(insert, scene), cam=not args.no_cam)
    else:
        steps = scene_plan.draw(rng, made, letter_site_of(insert, scene), bool(scene and scene.turn),
                                random.Random("setup-sheet %d" % args.seed))
    return insert, made, switches, steps, scene


# Steps that work along the WCS: the electrodes built along the part's
# frame, the work-frame edition measuring in it.
FRAME_STEPS = ("workflow", "auto", "burn_sheet_userframe")


def run_chain(chain, insert, switches, steps, scene=None):
    chain.turn = scene.turn if scene is not None else None
    with open(os.path.join(chain.work, "switches.txt"), "w") as f:
        for name, lines in sorted(switches[1].items()):
            chain.overlay(name, lines)
            f.write("".join("%s %s\n" % (name, l) for l in lines))
    if not insert.prepare(chain):
        return
    for k, step in enumerate(steps):
        if step.name == "print" and k > 0 and steps[k - 1].name != "print":
            continue             # made right after the step before it, below
        if step.name in scene_plan.MODEL_STEPS:
            chain.snapshot_sheets()
        if scene is not None and scene.turn and step.name in FRAME_STEPS and chain.steps[-1][0] not in ("frame", "insert") and \
                (chain.electrodes or step.name != "burn_sheet_userframe"):
            # these work along the WCS: a user sets his part's frame again
            # first (the planner and others leave theirs)
            scene_steps.restore_frame(chain, scene.turn)
        # A step of several runs (the set-up sheet, one a machining frame)
        # has every run's drawings judged, not the last run's alone.
        chain.drew_runs = []
        step.run(chain)
        drew = list(chain.drew_runs)
        if k + 1 < len(steps) and steps[k + 1].name == "print":
            steps[k + 1].run(chain)    # printed as the command left the part, before the layers are shown
        if drew:
            if chain.layers_changed():
                scene_steps.reset_layers(chain)
            chain.pending_sheets.extend(drew)
        if scene is not None and scene.turn and step.name in ("workflow", "auto"):
            scene_steps.restore_frame(chain, scene.turn)
    chain.snapshot_sheets()
    scene_judges.judge_solids(chain)
    scene_judges.judge_sheets(chain)
    scene_judges.judge_nc(chain)
    scene_readback.read_back(chain)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--insert")
    ap.add_argument("--case", help="a case of scene_cases.py: the smallest scene that shows a finding")
    ap.add_argument("--work")
    ap.add_argument("--build", default=os.path.join(scene_chain.SRC, "build"))
    ap.add_argument("--describe", action="store_true")
    ap.add_argument("--full", action="store_true", help="every chain in a fixed order, shipped switches")
    ap.add_argument("--no-cam", action="store_true", help="leave out the programming, posting and the path check")
    ap.add_argument("--known", help="hold the findings to this run's lines of the file (known_findings.txt)")
    args = ap.parse_args()
    if args.case and args.case not in scene_cases.CASES:
        print("scene_run: no case %s (%s)" % (args.case, ", ".join(sorted(scene_cases.CASES))), file=sys.stderr)
        return 2
    if args.insert and args.insert not in scene_inserts.INSERTS:
        print("scene_run: no insert %s (%s)" % (args.insert, ", ".join(sorted(scene_inserts.INSERTS))), file=sys.stderr)
        return 2
    insert, made, switches, steps, scene = plan(args)
    if scene is not None and scene.turn:
        print("turned with its work frame: " + scene.turn)
    label = insert.label if args.insert is None else "%s seed %d" % (insert.label, args.seed)
    run = args.case and "case-" + args.case or args.insert or "seed-%d" % args.seed
    print(describe(label, made, switches, steps))
    if args.describe:
        if scene:
            print(scene.scene_text(), end="")
        return 0
    work = args.work or os.path.join(args.build, "scenes", run)
    chain = scene_chain.Chain(work, os.path.abspath(args.build), label)
    if args.case:
        chain.case_readbacks = set(scene_cases.CASES[args.case].get("readback", ()))
    chain.setup()
    started = time.monotonic()
    run_chain(chain, insert, switches, steps, scene)
    with open(os.path.join(work, "findings.tsv"), "w") as f:
        for check, what, detail in chain.findings:
            line = "%s\t%s\t%s" % (check, what, detail)
            print(line)
            f.write(line + "\n")
    with open(os.path.join(work, "notes.tsv"), "w") as f:
        for check, what, detail in chain.notes:
            line = "%s\t%s\t%s" % (check, what, detail)
            print("note\t" + line)
            f.write(line + "\n")
    with open(os.path.join(work, "steps.tsv"), "w") as f:
        for name, status, seconds in chain.steps:
            f.write("%s\t%s\t%.1f\n" % (name, status, seconds))
    print("%d findings in %.0f s (%s)" % (len(chain.findings), time.monotonic() - started, work))
    if args.known:
        return held_to_known(chain.findings, run, args.known)
    return 1 if chain.findings else 0


def held_to_known(findings, run, path):
    """0 when the run found exactly what the file lists for it (check, kind,
    count); else the differences and 1. The list only shrinks: a listed
    finding no longer found fails too, so that its line is taken out."""
    listed = {}
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        cols = line.rstrip("\n").split("\t")
        if len(cols) >= 4 and cols[0] == run:
            listed[(cols[1], cols[2])] = int(cols[3])
    found = {}
    for check, what, _ in findings:
        found[(check, what)] = found.get((check, what), 0) + 1
    bad = []
    for key in sorted(set(listed) | set(found)):
        if listed.get(key, 0) != found.get(key, 0):
            bad.append("%s %s: found %d, listed %d" % (key[0], key[1], found.get(key, 0), listed.get(key, 0)))
    for b in bad:
        print("known: " + b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
