#!/usr/bin/env python3
"""Writes a run's lines of known_findings.txt again from its findings.tsv:
the counts as found, each line's reason kept where the file had one for its
(check, kind), a first guess otherwise (to be read and corrected by hand).

    known_update.py KNOWN_FILE RUN WORK/findings.tsv"""
import collections
import re
import sys

GUESS = (("sheet", ": view-off-page", "94", "the view's recorded bounds stand past the sheet's edge"),
         ("nc", "left/", "98", "the material judge: after this programme group the electrode keeps more than its allowances"),
         ("nc", "unreached/", "98", "the material judge: faces no tool of the programmes reaches"),
         ("flow", "auto", "95", "the automatic electrode"),
         ("sheet", "", "94", "a sheet's layout"),
         ("nc", "", "98", "the programme's path"))


def main(path, run, findings):
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8")]
    kept = {}
    out = []
    for l in lines:
        cols = l.split("\t")
        if not l.startswith("#") and len(cols) >= 6 and cols[0] == run:
            kept[(cols[1], cols[2])] = (cols[4], cols[5])
        else:
            out.append(l)
    counts = collections.Counter()
    for l in open(findings, encoding="utf-8"):
        cols = l.rstrip("\n").split("\t")
        if len(cols) >= 2:
            counts[(cols[0], cols[1])] += 1
    for (check, what), n in sorted(counts.items()):
        issue, reason = kept.get((check, what)) or next(
            ((i, r) for c, p, i, r in GUESS if c == check and (p in what if p.startswith((":", "left", "unr")) else what.startswith(p))),
            ("?", "?"))
        out.append("\t".join((run, check, what, str(n), issue, reason)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:4])
