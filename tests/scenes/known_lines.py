#!/usr/bin/env python3
"""Lines for known_findings.txt from a run's findings.tsv, counted by
(check, kind), with the issue of the finding's kind as a first guess to be
read and corrected by hand:

    known_lines.py RUN WORK/findings.tsv"""
import collections
import sys

GUESS = (("flow", "auto:", "95", "the automatic electrode on a real cavity"),
         ("flow", "workflow: electrodes missing", "95", "the face box fails on the cavity"),
         ("solid", "in-steel", "95", "a base or blank in the steel"),
         ("sheet", "", "94", "a sheet's layout"),
         ("nc", "", "98", "the programme's path"),
         ("readback", "", "?", "read back"))


def main(run, path):
    counts = collections.Counter()
    for line in open(path, encoding="utf-8"):
        cols = line.rstrip("\n").split("\t")
        if len(cols) >= 2:
            counts[(cols[0], cols[1])] += 1
    for (check, what), n in sorted(counts.items()):
        issue, reason = next(((i, r) for c, p, i, r in GUESS if c == check and what.startswith(p)), ("?", "?"))
        print("\t".join((run, check, what, str(n), issue, reason)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
