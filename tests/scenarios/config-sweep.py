#!/usr/bin/env python3
"""Hostile configuration values swept over the number keys a case reads.

    config-sweep.py CASE_DIR DEF_FILE [--all]

The case runs once as it is, with the frame tracing every number key it
asks (KX_TRACE_CONFIG_NUMBERS); the keys read from DEF_FILE (a path below
conf/, "edm_time/edm_time.def") are then given hostile values one at a time,
each run a copy of the case with one more line in its overlay, run by
run-case.sh as the case itself runs.

Values that are never a number (nan, inf, an empty value) must be refused
by name: the run shows a message or listing line naming the key (a run that
then goes on to the clean run's last message box, its "done", with what a
missing key gives is printed as a note). Values that are
numbers but may lie outside what the key takes (1e308, -1, 0) must not end
the run by a signal or a sanitizer report; a run that then differs from the
clean one without naming the key is printed as a note, for review.

The sample (what CI runs, named here): each key gets one never-a-number
value and one number value, in turn by the key's position (key k: the
(k mod 3)-th of nan, inf, empty and the (k mod 3)-th of 1e308, -1, 0), so
that every value meets a third of the keys. --all runs all six values on
every key.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

NEVER_NUMBERS = ["nan", "inf", ""]
NUMBERS = ["1e308", "-1", "0"]


def run_case(case_dir, env):
    """The case through run-case.sh in update mode (its own expected files
    written into the copy, nothing compared): the transcript it wrote."""
    env = dict(env, KX_UPDATE_SCENARIOS="1")
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run-case.sh")
    subprocess.run(["bash", runner, case_dir], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(case_dir, "expected.transcript")
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def last_message(transcript):
    lines = [l for l in transcript.splitlines() if l.startswith("[message]")]
    return lines[-1] if lines else ""


def copy_case(case_dir, work, def_file, line):
    """A copy of the case with the line added to its overlay of def_file."""
    copy = os.path.join(work, "case")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(case_dir, copy)
    lines_file = os.path.join(copy, def_file + ".lines")
    os.makedirs(os.path.dirname(lines_file), exist_ok=True)
    kept = []
    key = line.split(":", 1)[0]
    if os.path.exists(lines_file):
        with open(lines_file, encoding="utf-8") as f:
            kept = [l.rstrip("\n") for l in f if not l.startswith(key + ":")]
    with open(lines_file, "w", encoding="utf-8") as f:
        f.write("\n".join(kept + [line]) + "\n")
    for name in os.listdir(copy):
        if name.startswith("expected."):
            os.remove(os.path.join(copy, name))
    return copy


def keys_read(case_dir, work, def_file, env):
    trace = os.path.join(work, "keys")
    copy = copy_case(case_dir, work, def_file, "kx_config_sweep_unused_key: 0")
    baseline = run_case(copy, dict(env, KX_TRACE_CONFIG_NUMBERS=trace))
    wanted = "\\" + def_file.replace("/", "\\")
    keys = []
    if os.path.exists(trace):
        with open(trace, encoding="latin-1") as f:
            for line in f:
                path, _, key = line.rstrip("\n").rpartition(" ")
                if path.lower().endswith(wanted.lower()) and key not in keys:
                    keys.append(key)
    return baseline, keys


def crashed(transcript):
    exit_line = re.search(r"^\[exit\] (\S+)", transcript, re.M)
    return (not exit_line or not exit_line.group(1).lstrip("-").isdigit() or int(exit_line.group(1)) >= 128
            or "runtime error:" in transcript or "Sanitizer" in transcript)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    every = "--all" in sys.argv
    if len(args) != 2:
        print(__doc__)
        return 2
    case_dir, def_file = os.path.abspath(args[0]), args[1]
    env = dict(os.environ)
    findings, notes, runs = [], [], 0
    with tempfile.TemporaryDirectory(prefix="kxconfsweep-") as work:
        baseline, keys = keys_read(case_dir, work, def_file, env)
        if not keys:
            print(f"FAILED: the case reads no number key of {def_file}")
            return 1
        done = last_message(baseline)
        for k, key in enumerate(keys):
            values = NEVER_NUMBERS + NUMBERS if every else [NEVER_NUMBERS[k % 3], NUMBERS[k % 3]]
            for value in values:
                runs += 1
                transcript = run_case(copy_case(case_dir, work, def_file, f"{key} {value}".rstrip()), env)
                shown = f"{key} {value or '(empty)'}"
                named = any(key in l for l in transcript.splitlines() if l.startswith(("[message]", "[listing]")))
                if crashed(transcript):
                    findings.append(f"{shown}: the run ended by a signal or a sanitizer report")
                elif value in NEVER_NUMBERS and not named:
                    findings.append(f"{shown}: taken without a word naming the key")
                elif value in NEVER_NUMBERS and done and last_message(transcript) == done:
                    notes.append(f"{shown}: refused by name, and the run goes on to its done box with what a "
                                 f"missing key gives")
                elif value in NUMBERS and not named and transcript != baseline:
                    notes.append(f"{shown}: the run differs from the clean one without naming the key")
                else:
                    print(f"ok   {shown}")
    for n in notes:
        print(f"NOTE {n}")
    for f in findings:
        print(f"---- {f}")
    print(f"{os.path.basename(case_dir)}: {len(keys)} keys of {def_file}, {runs} runs, {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
