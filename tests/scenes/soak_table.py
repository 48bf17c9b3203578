#!/usr/bin/env python3
"""The soak's summary: each failing run with the command that replays it,
the known failing seeds apart (tests/scenes/known_seeds.txt), and a table
of findings by check and kind.

    soak_table.py SOAK_DIR KNOWN_FILE
    soak_table.py SOAK_DIR KNOWN_FILE --known-lines   lines for KNOWN_FILE: each
                                                      failing seed, its issues and findings

A run is a folder seed-S, insert-NAME, case-NAME or held-NAME (a real
insert without its programming, held to its known findings) holding
findings.tsv (scene_run.py writes it; a run that wrote none ended before
its judges: it counts as a finding of its own). CI's seeds (ci_runs.cmake)
are held to their lines of known_findings.txt, as CI holds them. Exit
status 1 when a run outside the known list found something."""
import collections
import os
import re
import sys


def read_known(path):
    """{seed: (issue, reason)} of the known failing seeds."""
    known = {}
    if not os.path.exists(path):
        return known
    for line in open(path, encoding="utf-8"):
        if line.strip() and not line.startswith("#"):
            words = line.split(None, 2)
            known[words[0]] = (words[1] if len(words) > 1 else "?", words[2].strip() if len(words) > 2 else "")
    return known


def read_held(path):
    """{run: Counter of (check, kind)} of the seeds CI holds to known_findings.txt
    (ci_runs.cmake): the soak holds them to the same lines."""
    held = collections.defaultdict(collections.Counter)
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            cols = line.rstrip("\n").split("\t")
            if len(cols) >= 4 and cols[0].startswith("seed-") and cols[3].isdigit():
                held[cols[0]][(cols[1], cols[2])] += int(cols[3])
    return held


def runs_of(folder):
    out = []
    for name in os.listdir(folder):
        m = re.match(r"^(seed|insert|case|held)-(.+)$", name)
        if m and os.path.isdir(os.path.join(folder, name)):
            out.append((m.group(1), m.group(2), os.path.join(folder, name)))
    return sorted(out, key=lambda r: (r[0], int(r[1]) if r[1].isdigit() else 0, r[1]))


def findings_of(path):
    tsv = os.path.join(path, "findings.tsv")
    if not os.path.exists(tsv):
        log = path + ".log"
        tail = open(log, encoding="utf-8", errors="replace").read().strip().splitlines()[-1:] if os.path.exists(log) else []
        return [("run", "no result", tail[0] if tail else "the run left no findings.tsv")]
    # (check, kind, the rest of the line: its file, figures and words)
    return [tuple((l.rstrip("\n").split("\t", 2) + ["", ""])[:3]) for l in open(tsv, encoding="utf-8") if l.strip()]


def main(folder, known_path):
    known = read_known(known_path)
    held_seeds = read_held(os.path.join(os.path.dirname(known_path), "known_findings.txt"))
    table = collections.defaultdict(lambda: [0, set()])
    failing, known_lines, clean = [], [], 0
    for kind, key, path in runs_of(folder):
        found = findings_of(path)
        label = {"seed": "--seed %s", "insert": "--insert %s --full", "case": "--case %s",
                 "held": "--insert %s --full --no-cam"}[kind] % key
        for check, what, _ in found:
            row = table[(check, re.sub(r"\d+(\.\d+)?", "N", what))]
            row[0] += 1
            row[1].add(label)
        replay = "tests/scenes/scene_run.py %s" % label
        if kind in ("case", "held"):
            # a case is held to its known findings: it fails when they change
            held = os.path.exists(path + ".log") and "known: " in open(path + ".log", encoding="utf-8", errors="replace").read()
            if held:
                failing.append("  %s  (its findings differ from known_findings.txt)" % replay)
            else:
                clean += 1
            continue
        if kind == "seed" and "seed-" + key in held_seeds:
            if collections.Counter((f[0], f[1]) for f in found) == held_seeds["seed-" + key]:
                known_lines.append("  seed %s (CI's, held to known_findings.txt): as listed" % key)
            else:
                failing.append("  %s  (its findings differ from known_findings.txt)" % replay)
            continue
        if kind == "seed" and key in known:
            issue, reason = known[key]
            state = "still fails" if found else "PASSES now: take it off the list"
            known_lines.append("  seed %s (issue %s: %s): %s" % (key, issue, reason, state))
        elif found:
            failing.append("  %s  (%d findings: %s)" % (replay, len(found), "; ".join(sorted({f[0] + ": " + f[1] for f in found}))[:300]))
        else:
            clean += 1
    print("runs without a finding: %d" % clean)
    print("failing runs (%d):" % len(failing))
    print("\n".join(failing) if failing else "  none")
    print("known failing seeds (%d):" % len(known_lines))
    print("\n".join(known_lines) if known_lines else "  none")
    print("findings by check:")
    print("  %-8s %-60s %8s %6s" % ("check", "kind", "findings", "runs"))
    for (check, what), (n, runs) in sorted(table.items(), key=lambda kv: (kv[0][0], -kv[1][0])):
        print("  %-8s %-60s %8d %6d" % (check, what[:60], n, len(runs)))
    return 1 if failing else 0


# The issue whose kind a finding is, as a first guess for the known list.
ISSUE_OF = (("sheet", "", "94"), ("nc", "", "98"), ("solid", "", "95"), ("flow", "auto", "95"),
            ("flow", "workflow", "95"), ("flow", "insert", "97"), ("readback", "group not posted", "98"),
            ("readback", "template", "98"), ("readback", "setup-sheet", "94"), ("readback", "", "95"))


def issue_of(check, what, detail):
    # the material result's "left" where it measured nothing (no tool
    # named) is the judge's own fault, not the programme's
    if check == "nc" and what.startswith("left/") and "where  fits" in detail:
        return "91"
    # an EDM sheet or chart that drew nothing, or left an electrode or its
    # gap off its pages, is the sheets' (their refusal of a base along a
    # turned or tilted frame among them)
    if check == "readback" and re.search(r": (no sheet|sheet lacks \w+)$", what):
        return "94"
    return next((i for c, p, i in ISSUE_OF if c == check and what.startswith(p)), "?")


def known_lines(folder):
    for kind, key, path in runs_of(folder):
        found = findings_of(path)
        if kind != "seed" or not found:
            continue
        kinds = sorted({(c, re.sub(r"\d+(\.\d+)?", "N", w)) for c, w, _ in found})
        issues = sorted({issue_of(c, w, d) for c, w, d in found})
        print("%s  %s  %s" % (key, ",".join(issues), "; ".join("%s: %s" % k for k in kinds)))


if __name__ == "__main__":
    if len(sys.argv) > 3 and sys.argv[3] == "--known-lines":
        known_lines(sys.argv[1])
        sys.exit(0)
    sys.exit(main(sys.argv[1], sys.argv[2]))
