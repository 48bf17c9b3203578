#!/usr/bin/env python3
"""Cuts a failing seed down to the smallest scene that still shows one of
its findings: steps, switches, electrodes and pockets are taken away one at
a time (halves of the switches first) while the finding stays, and the case
left is printed as a scene_cases entry.

    scene_shrink.py --seed N --check CHECK --what REGEX [--work DIR] [--build DIR]
    scene_shrink.py --insert NAME --full [--no-cam] --check CHECK --what REGEX

CHECK is the finding's check (flow, solid, sheet, nc, readback); REGEX is
searched in its kind and figures (`sheet_faults`' line, the NC file and
operation, ...). Each trial is a whole chain run, so a shrink costs a few
dozen of them."""
import argparse
import os
import pprint
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_chain  # noqa: E402
import scene_run  # noqa: E402


def case_of_seed(seed, real=None, full=False, no_cam=False):
    """The seed's scene (or the real insert's run), electrodes, switches and
    chain as a case."""
    args = argparse.Namespace(case=None, insert=real, seed=seed, full=full, no_cam=no_cam)
    insert, made, switches, steps, scene = scene_run.plan(args)
    index = {id(e): i for i, e in enumerate(made)}
    out_steps = []
    for s in steps:
        if s.name == "workflow":
            out_steps.append(("workflow", {"bodies": [index[id(e)] for e in s.values]}))
        elif s.name == "auto":
            out_steps.append(("auto", {"bodies": [index[id(s.values)]]}))
        else:
            values = {k: v for k, v in s.values.items() if k != "electrodes"}
            if "electrodes" in s.values:
                values["bodies"] = [index[id(e)] for e in s.values["electrodes"]]
            out_steps.append((s.name, values))
    where = {"real": real} if real else {"insert": scene.scene_text(), "turn": scene.turn}
    return {**where,
            "electrodes": [(e.name, e.cavity.id, e.method, e.layer, e.gaps, e.material) for e in made],
            "switches": switches[1], "steps": out_steps}


class Trial:
    def __init__(self, build, work, check, what):
        self.build, self.work, self.check, self.what = build, work, check, re.compile(what)
        self.count = 0

    def shows(self, case):
        """Whether the case's chain still finds what is looked for."""
        self.count += 1
        insert, made, switches, steps, scene = scene_run.plan_case(case, "shrink")
        chain = scene_chain.Chain(self.work, self.build, "shrink")
        chain.setup()
        scene_run.run_chain(chain, insert, switches, steps, scene)
        hit = any(c == self.check and self.what.search(w + " " + d) for c, w, d in chain.findings)
        print("  trial %d: %s (%d steps, %d electrodes, %d switch files)" %
              (self.count, "shows it" if hit else "gone", len(case["steps"]), len(case["electrodes"]),
               len(case["switches"])), flush=True)
        return hit


def without_step(case, i):
    c = dict(case)
    c["steps"] = case["steps"][:i] + case["steps"][i + 1:]
    return c


def without_electrode(case, i):
    """The case without its i-th electrode: steps renumbered, emptied ones dropped."""
    c = dict(case)
    c["electrodes"] = case["electrodes"][:i] + case["electrodes"][i + 1:]
    steps = []
    for name, values in case["steps"]:
        v = dict(values)
        if "bodies" in v:
            v["bodies"] = [b - (b > i) for b in v["bodies"] if b != i]
            if not v["bodies"]:
                continue
        steps.append((name, v))
    c["steps"] = steps
    return c


def without_unused_pockets(case):
    if case.get("real"):
        return case
    used = {e[1] for e in case["electrodes"]}
    lines = [l for l in case["insert"].strip().splitlines()
             if not l.startswith("pocket ") or l.split()[1] in used]
    return dict(case, insert="\n".join(lines) + "\n")


def shrink_switches(case, trial):
    lines = [(f, l) for f, ls in sorted(case["switches"].items()) for l in ls]

    def with_lines(kept):
        out = {}
        for f, l in kept:
            out.setdefault(f, []).append(l)
        return dict(case, switches=out)

    chunk = max(1, len(lines) // 2)
    while chunk >= 1 and lines:
        i = 0
        while i < len(lines):
            trial_lines = lines[:i] + lines[i + chunk:]
            if trial.shows(with_lines(trial_lines)):
                lines = trial_lines
            else:
                i += chunk
        chunk //= 2
    return with_lines(lines)


def shrink(case, trial):
    if not trial.shows(case):
        raise SystemExit("the seed does not show the finding")
    c = without_unused_pockets(case)
    if c != case and trial.shows(c):
        case = c
    i = len(case["steps"]) - 1
    while i >= 0:           # from the end: later steps depend on earlier ones
        if case["steps"][i][0] not in ("workflow", "auto") or len(case["steps"]) > 1:
            c = without_step(case, i)
            if trial.shows(c):
                case = c
        i -= 1
    case = shrink_switches(case, trial)
    i = len(case["electrodes"]) - 1
    while i >= 0 and len(case["electrodes"]) > 1:
        c = without_unused_pockets(without_electrode(case, i))
        if trial.shows(c):
            case = c
        i -= 1
    if case.get("turn") and trial.shows(dict(case, turn=None)):
        case = dict(case, turn=None)
    return case


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--insert", help="a real insert's run (with --full, --no-cam as scene_run.py takes them)")
    ap.add_argument("--full", action="store_true")
    ap.add_argument("--no-cam", action="store_true")
    ap.add_argument("--check", required=True)
    ap.add_argument("--what", required=True)
    ap.add_argument("--build", default=os.path.join(scene_chain.SRC, "build"))
    ap.add_argument("--work")
    args = ap.parse_args()
    work = args.work or os.path.join(args.build, "scenes", "shrink-%s" % (args.insert or args.seed))
    trial = Trial(os.path.abspath(args.build), work, args.check, args.what)
    case = shrink(case_of_seed(args.seed, args.insert, args.full, args.no_cam), trial)
    print("# the smallest case of seed %d showing %s /%s/ (%d trials):" % (args.seed, args.check, args.what, trial.count))
    pprint.pprint(case, width=110, sort_dicts=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
