#!/usr/bin/env python3
"""Writes a run's lines of known_findings.txt again from its findings.tsv:
the counts as found, each line's reason kept where the file had one for its
(check, kind), a first guess otherwise (to be read and corrected by hand).

    known_update.py KNOWN_FILE RUN WORK/findings.tsv"""
import collections
import re
import sys

GUESS = (("sheet", ": view-off-page", "94", "the view's recorded bounds stand past the sheet's edge"),
         ("nc", "left/", "98", "the roughing never runs along walls within half a step-over of the automatic blank's side: its offset stays on them, up to 2.5 thick (the class the path check's known faults list)"),
         ("nc", "unreached/", "98", "inner corners and narrow places no tool of the programme fits"),
         ("flow", "auto", "95", "the automatic electrode"),
         ("readback", "template: no group built", "98", "the template holds no programme group: nothing is made, 编程完成. said"),
         ("sheet", "", "94", "a sheet's layout"),
         ("nc", "", "98", "the programme's path"))


def main(path, run, findings):
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8")]
    kept = {}
    out = []
    at = None           # the run's lines are written where its first one stood
    for l in lines:
        cols = l.split("\t")
        if not l.startswith("#") and len(cols) >= 6 and cols[0] == run:
            kept[(cols[1], cols[2])] = (cols[4], cols[5])
            at = len(out) if at is None else at
        else:
            out.append(l)
    counts = collections.Counter()
    for l in open(findings, encoding="utf-8"):
        cols = l.rstrip("\n").split("\t")
        if len(cols) >= 2:
            counts[(cols[0], cols[1])] += 1
    new = []
    for (check, what), n in sorted(counts.items()):
        issue, reason = kept.get((check, what)) or next(
            ((i, r) for c, p, i, r in GUESS if c == check and (p in what if p.startswith((":", "left", "unr")) else what.startswith(p))),
            ("?", "?"))
        new.append("\t".join((run, check, what, str(n), issue, reason)))
    at = len(out) if at is None else at
    out[at:at] = new
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:4])
