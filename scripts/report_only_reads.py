#!/usr/bin/env python3
"""Lists the host calls whose failure is only reported: a statement
`UF_CALL(F(..., &out));` whose code nobody tests, after which the routine
goes on and reads `out` anyway. A failed call leaves `out` as it was (often
an initial 0 or NULL_TAG, sometimes the previous round's value), so each
such place is either harmless (the value is not used, or its default is
safe), a fault (the stale value decides what is built, cut or written), or
handled further on (the step compares its failure count and takes itself
back).

  scripts/report_only_reads.py [--group] [--func REGEX] [PATH ...]

Without paths it walks the command and library sources (not host/, the
tests or the stand-ins under outside/). --group prints the count per host
function, most first; otherwise one line per place: file:line function
out-names.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_DIRS = {"host", "tests", "build", "build-sanitize", "outside", ".git", "bench"}
CALL_START = re.compile(r"^\s*UF_CALL(?:_AS)?\(")


def source_files(paths):
    if paths:
        for p in paths:
            if os.path.isdir(p):
                yield from walk(p)
            else:
                yield p
        return
    yield from walk(ROOT)


def walk(top):
    for dirpath, dirnames, filenames in os.walk(top):
        rel = os.path.relpath(dirpath, ROOT)
        if rel.split(os.sep)[0] in SKIP_DIRS:
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if name.endswith((".cpp", ".c")):
                yield os.path.join(dirpath, name)


def statement_at(lines, i):
    """The whole statement starting on line i (parentheses balanced) and the
    index of its last line; None when the UF_CALL is not the statement."""
    text, depth, j = "", 0, i
    while j < len(lines):
        line = lines[j].split("//")[0]
        text += line
        depth += line.count("(") - line.count(")")
        if depth <= 0:
            break
        j += 1
    stripped = text.strip()
    if not stripped.endswith(";"):
        return None, j
    return stripped, j


def outer_call(stmt):
    m = re.match(r"UF_CALL(?:_AS)?\((?:[^,()]*,\s*)?\s*([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*\)\s*;$", stmt, re.S)
    if not m:
        return None, []
    outs = re.findall(r"&\s*([A-Za-z_][A-Za-z0-9_]*(?:(?:\.|->)[A-Za-z_][A-Za-z0-9_]*)*)", m.group(2))
    return m.group(1), outs


def function_end(lines, j):
    """The end of the enclosing function: the next line closing at column 0."""
    k = j + 1
    while k < len(lines) and not lines[k].startswith("}"):
        k += 1
    return k


def used_after(lines, j, end, name):
    pat = re.compile(r"(?<![A-Za-z0-9_.>])" + re.escape(name) + r"(?![A-Za-z0-9_])")
    return any(pat.search(lines[k].split("//")[0]) for k in range(j + 1, end))


def places(paths):
    for path in source_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for i, line in enumerate(lines):
            if not CALL_START.match(line):
                continue
            stmt, j = statement_at(lines, i)
            if stmt is None:
                continue
            func, outs = outer_call(stmt)
            if not func or not outs:
                continue
            end = function_end(lines, j)
            used = [o for o in outs if used_after(lines, j, end, o)]
            if used:
                yield os.path.relpath(path, ROOT), i + 1, func, used


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--group", action="store_true")
    ap.add_argument("--func", default=None)
    ap.add_argument("paths", nargs="*")
    args = ap.parse_args()
    rx = re.compile(args.func) if args.func else None
    found = [p for p in places(args.paths) if not rx or rx.search(p[2])]
    if args.group:
        counts = {}
        for p in found:
            counts[p[2]] = counts.get(p[2], 0) + 1
        for func, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            print(f"{n:5d} {func}")
        print(f"{len(found):5d} in all")
    else:
        for path, line, func, used in found:
            print(f"{path}:{line} {func} {' '.join(used)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
