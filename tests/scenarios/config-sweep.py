#!/usr/bin/env python3
"""Hostile configuration values swept over every number key the cases read.

    config-sweep.py [--values nan,1e308] CASE_DIR...

Each case runs in one kxrun process (run-case.sh --config-runs, kxrun
--config-each): at the first read of each number key of a configuration
file the process forks a copy for each of nan, inf, an empty value, 1e308,
-1 and 0, in which every read of that key gives that value, and the copy
runs to its end. A key read with a text reader whose value in the file is a
number (its command converts the text) is swept the same way. The copies of keys of the configuration files (.def) are
judged here:

- no copy ends by a signal or with a sanitizer report;
- a value that is never a number (nan, inf, empty) is refused by name: a
  message or listing line names the key, unless the copy runs as the clean
  one did from that read on (a text the run reads in its order but uses
  only elsewhere, such as a workbook's column order without the workbook:
  the value took part in nothing);
- a refusal by name either names the default the run goes on with (the
  range message's "将使用默认值": the key has a default for a value it
  cannot use, and the run is sound with it), or the run stops short of the
  clean run's last message box (its "done"): a setting a command places,
  sizes or counts by has nothing to stand in for it, so a run without it
  is incomplete and must not end as the clean one does. A refusal that
  names no default and still ends with the clean run's done box is a
  finding;
- a number (1e308, -1, 0) is refused by name, or the copy runs as the clean
  one did from that read on; a copy that differs without naming the key is
  printed as a note, for review (0 and -1 are often what a key means).

Notes that were looked at stand in config-sweep.notes beside this script,
one a line: `CASE FILE KEY VALUE | WHY`, CASE as the note shows it and
VALUE as the copy gave it; WHY says why the run differs with no word and
why that is sound. A listed note is printed as reviewed with its reason; a
line without a reason is a finding, and so is one no copy made any more
(the review no longer describes the run); only cases this sweep runs count.

--values gives each key only some of the hostile values (a comma list of
nan, inf, empty, 1e308, -1 and 0): the cases whose every copy runs long are
swept so in CI. Exit status 1 when there is a finding. The keys of every case together are
printed at the end ("keys: N of FILE").
"""
import os
import re
import subprocess
import sys
import tempfile
import time

NEVER_NUMBERS = {"nan", "inf", ""}
DEFAULT_NAMED = "将使用默认值"   # the range message's "the default is used"


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def last_message(transcript):
    lines = [l for l in transcript.splitlines() if l.startswith("[message]")]
    return lines[-1] if lines else ""


def shown_lines(transcript):
    return [l for l in transcript.splitlines() if l.startswith(("[message]", "[listing]"))]


def run_copies(case_dir, runs):
    """The case's configuration sweep into runs: an error text, or ""."""
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run-case.sh")
    done = subprocess.run(["bash", runner, "--config-runs", runs, case_dir], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, env=dict(os.environ, KX_UPDATE_SCENARIOS="0"))
    return "" if done.returncode == 0 else done.stdout.decode("utf-8", "replace")[-3000:]


def copies(runs):
    """(number, file, key, value) of each copy, in order."""
    out = []
    for name in os.listdir(runs):
        if name.endswith(".key"):
            with open(os.path.join(runs, name), encoding="latin-1") as f:
                path, key, value = (f.read().split("\n") + ["", "", ""])[:3]
            out.append((int(name[:-4]), path, key, value))
    return sorted(out)


def verdict(runs, number, key, value, record, record_done):
    """("ok" | "note" | "finding", why) for one copy."""
    base = os.path.join(runs, str(number))
    out, err = read(base + ".out"), read(base + ".err")
    rc_text = read(base + ".rc").strip()
    rc = int(rc_text) if rc_text.lstrip("-").isdigit() else 255
    if rc == 128 + 14:
        return "finding", "still running after kxrun's time limit for a copy (stopped by SIGALRM)"
    if rc >= 128 or "runtime error:" in out + err or "Sanitizer" in out + err:
        return "finding", f"ended by a signal or a sanitizer report (exit {rc_text or '?'})"
    naming = [l for l in shown_lines(out) if key in l]
    # A text read that the run never uses on this path (a workbook's column
    # order without the workbook) leaves the run as the clean one: nothing
    # was taken for a number, so there is nothing to refuse.
    if value in NEVER_NUMBERS and not naming and not record.endswith(out):
        return "finding", "taken without a word naming the key"
    if naming and not any(DEFAULT_NAMED in l for l in naming):
        if record_done and last_message(out) == record_done and naming[-1] != record_done:
            return "finding", f"refused by name with no default named, and the run still ends with its done box {record_done!r}"
    if not naming and value not in NEVER_NUMBERS and not record.endswith(out):
        return "note", "the run differs from the clean one without naming the key"
    return "ok", ""


def reviewed_notes():
    """{(case, file, key, value): why} of config-sweep.notes, and the lines without a reason."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config-sweep.notes")
    reviewed, bare = {}, []
    for line in read(path).splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        head, _, why = line.partition(" | ")
        words = head.split()
        if len(words) != 4 or not why.strip():
            bare.append(line)
            continue
        reviewed[tuple(words)] = why.strip()
    return reviewed, bare


def sweep_case(case_dir, work, keys_of_file):
    started = time.time()
    runs = os.path.join(work, os.path.basename(case_dir.rstrip("/")) + f"-{len(os.listdir(work))}")
    failed = run_copies(case_dir, runs)
    name = case_dir.split("/tests/scenarios/")[-1]
    if failed:
        return [f"{name}: the case did not run: {failed}"], []
    # The clean run saves its part and says so ("[saved] ..."); a copy never
    # saves, so that line is no part of what a copy is compared by.
    record = "".join(l for l in read(os.path.join(runs, "record.out")).splitlines(True)
                     if not l.startswith("[saved] "))
    record_done = last_message(record)
    findings, notes, judged, keys = [], [], 0, set()
    for number, path, key, value in copies(runs):
        if not path.lower().endswith(".def"):
            continue   # a state file of temp, not a setting
        judged += 1
        keys.add(path.rsplit("\\", 1)[-1].lower() + " " + key)
        keys_of_file.setdefault(path.rsplit("\\", 1)[-1].lower(), set()).add(key)
        kind, why = verdict(runs, number, key, value, record, record_done)
        shown = f"{name}: {path} {key} {value or '(empty)'}: {why} (copy {number})"
        if kind == "finding":
            findings.append(shown)
        elif kind == "note":
            notes.append(((name, path, key, value or "(empty)"), shown))
    print(f"{name}: {len(keys)} keys, {judged} hostile values judged in {time.time() - started:.1f} s", flush=True)
    if os.environ.get("KX_CONFIG_SWEEP_KEYS"):
        with open(os.environ["KX_CONFIG_SWEEP_KEYS"], "a", encoding="latin-1") as f:
            f.write("".join(f"{name} {k}\n" for k in sorted(keys)))
    return findings, notes


def main():
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "--values":
        os.environ["KX_CONFIG_SWEEP_VALUES"] = args[1]
        args = args[2:]
    cases = [os.path.abspath(a) for a in args]
    if not cases:
        print(__doc__)
        return 2
    findings, notes, keys_of_file = [], [], {}
    with tempfile.TemporaryDirectory(prefix="kxconfsweep-") as work:
        for case_dir in cases:
            f, n = sweep_case(case_dir, work, keys_of_file)
            findings += f
            notes += n
    reviewed, bare = reviewed_notes()
    findings += [f"config-sweep.notes: a line without its reason: {line}" for line in bare]
    made = set()
    for ident, shown in notes:
        made.add(ident)
        if ident in reviewed:
            print(f"REVIEWED {shown}: {reviewed[ident]}")
        else:
            print(f"NOTE {shown}")
    swept = {c.split("/tests/scenarios/")[-1] for c in cases}
    values = os.environ.get("KX_CONFIG_SWEEP_VALUES")
    for ident in sorted(reviewed):
        given = values is None or (ident[3] if ident[3] != "(empty)" else "empty") in values.split(",")
        if ident[0] in swept and given and ident not in made:
            findings.append(f"config-sweep.notes: no copy makes this note any more: {' '.join(ident)}")
    for f in findings:
        print(f"---- {f}")
    for name in sorted(keys_of_file):
        print(f"keys: {len(keys_of_file[name])} of {name}")
    total = sum(len(k) for k in keys_of_file.values())
    print(f"{len(cases)} cases, {total} keys, {len(findings)} findings, {len(notes)} notes")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
