#!/usr/bin/env python3
"""Hostile configuration values swept over every number key the cases read.

    config-sweep.py [--values nan,1e308] [--jobs N] CASE_DIR...
    config-sweep.py --all [--jobs N]     every main case; rewrites config-sweep.keys
    config-sweep.py --sample N           the turn's N keys of config-sweep.keys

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
  finding, and so is one (done box or none: the set-up sheets and charts
  end without one) that leaves a file the clean run writes too, the dialog-
  state files of temp aside (remembered at OK, before the settings are
  read);
- a number (1e308, -1, 0) is refused by name, or the copy runs as the clean
  one did from that read on; a copy that differs without naming the key is
  printed as a note, for review (0 and -1 are often what a key means);
  since every such note was reviewed, a note without its line in
  config-sweep.notes is a finding (REVIEWED_VALUES: -1, 0 and 1e308);
- a copy whose transcript is the clean run's, with no word naming the key,
  is also compared by the part it saved (its dump, the objects' tags
  numbered in order) and the files it left (kxrun's list of the files a run
  changed): a value that is never a number and changes them was taken
  without a word (a finding); a number that changes them (a note placed at
  -1, a switch on at 1e308, a count of 0) is a note for review as above.

Notes that were looked at stand in config-sweep.notes beside this script,
one a line: `CASE FILE KEY VALUE | WHY`, CASE as the note shows it (or "*":
every case that makes it, a line due from the full run) and VALUE as the
copy gave it (or a comma list of them); WHY says why the run differs with no word and
why that is sound. A listed note is printed as reviewed with its reason; a
line without a reason is a finding, and so is one no copy made any more
(the review no longer describes the run); only cases this sweep runs count.

--all sweeps every main case (tests/scenarios/*/main) and writes the keys
each read to config-sweep.keys (CASE FILE KEY); --sample N sweeps N keys of
that list, the turn's share (KX_CONFIG_SWEEP_TURN, else the day's number), so
that CI goes over every key in turn; a drawn key its case reads no more is a
finding. --jobs N runs N cases side by side. KX_CONFIG_SWEEP_WORK=DIR keeps
the copies' transcripts in DIR.

--values gives each key only some of the hostile values (a comma list of
nan, inf, empty, 1e308, -1 and 0): the cases whose every copy runs long are
swept so in CI. Exit status 1 when there is a finding. The keys of every case together are
printed at the end ("keys: N of FILE").
"""
import contextlib
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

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


def without_saves(transcript):
    """The transcript without its "[saved] PATH" lines: each copy saves where
    its number says, the clean run where the record is."""
    return "".join(l for l in transcript.splitlines(True) if not l.startswith("[saved] "))


def part_lines(path):
    """The saved part as its dump shows it, without the first line (the
    file's own name), the objects' tags numbered in the order they first
    appear: None when the run saved nothing."""
    text = read(path)
    if not text:
        return None
    seen = {}
    return [re.sub(r"#[0-9]+", lambda m: seen.setdefault(m.group(0), f"#{len(seen) + 1}"), line)
            for line in text.splitlines()[1:]]


def saved_difference(runs, number):
    """What the copy left other than the clean run did, with the same
    transcript: "" when nothing, else a word on the first difference (the
    saved part, or the first file of the run's folder)."""
    base = os.path.join(runs, str(number))
    mine, clean = part_lines(base + ".dump"), part_lines(os.path.join(runs, "record.dump"))
    if mine != clean:
        if mine is None or clean is None:
            return "the saved part" + (" is missing" if mine is None else " is one the clean run did not save")
        at = next((i for i, (a, b) in enumerate(zip(mine, clean)) if a != b), min(len(mine), len(clean)))
        return (f"the saved part differs at line {at + 2}: "
                f"{(mine[at] if at < len(mine) else '(its end)').strip()!r} "
                f"(the clean run: {(clean[at] if at < len(clean) else '(its end)').strip()!r})")
    tree, clean_tree = read(base + ".tree").splitlines(), read(os.path.join(runs, "record.tree")).splitlines()
    if sorted(tree) != sorted(clean_tree):
        differ = sorted(set(tree) ^ set(clean_tree))
        return f"the file {differ[0].rsplit(' ', 1)[0]} differs from the clean run's"
    return ""


def is_dialog_state(path):
    """A dialog-state file (temp/NAME.dat): the values a dialog was
    accepted with, remembered at its OK, before the run reads its
    settings, and kept for the next open whatever the run then does."""
    return path.startswith("conf/temp/") and path.endswith(".dat")


def refusal_writes(runs, number):
    """The files a copy left that the clean run writes as well (by path),
    the dialog-state files aside: "" when none, else the first."""
    lines = read(os.path.join(runs, str(number) + ".tree")).splitlines()
    clean = {l.rsplit(" ", 1)[0] for l in read(os.path.join(runs, "record.tree")).splitlines()}
    written = sorted(p for p in (l.rsplit(" ", 1)[0] for l in lines if not l.endswith(" -"))
                     if p in clean and not is_dialog_state(p))
    return "" if not written else f"the file {written[0]}" + (f" (and {len(written) - 1} more)" if len(written) > 1 else "")


def run_copies(case_dir, runs, only):
    """The case's configuration sweep into runs (of the keys only, when
    given: "file key" each): an error text, or ""."""
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run-case.sh")
    env = dict(os.environ, KX_UPDATE_SCENARIOS="0")
    if only is not None:
        env["KX_CONFIG_SWEEP_ONLY"] = runs + ".keys"
        with open(runs + ".keys", "w", encoding="latin-1") as f:
            f.write("".join(k + "\n" for k in only))
    done = subprocess.run(["bash", runner, "--config-runs", runs, case_dir], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, env=env)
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
    out, err = without_saves(read(base + ".out")), read(base + ".err")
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
        # with or without a done box, a refused run has nothing to write:
        # what the clean run wrote too (NC, sheets, workbooks, a request
        # to another program) and the refused one left is its work done on
        # a setting it could not use
        written = refusal_writes(runs, number)
        if written:
            return "finding", f"refused by name with no default named, yet the run left {written} as the clean run does"
    if not naming and value not in NEVER_NUMBERS and not record.endswith(out):
        return "note", "the run differs from the clean one without naming the key"
    # The same transcript with another part or other files: a drawing placed
    # or sized otherwise by the value, without a word. A value that is never
    # a number was taken for one; a number is a note for review, as above.
    changed = "" if naming or rc != 0 else saved_difference(runs, number)
    if changed:
        why = f"the transcript is the clean run's, but {changed}, without a word naming the key"
        return ("finding" if value in NEVER_NUMBERS else "note"), why
    return "ok", ""


NOTES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config-sweep.notes")


def reviewed_notes():
    """{(case, file, key, value): why} of config-sweep.notes, and the lines
    without a reason. CASE "*" stands for every case that makes the note (a
    key means the same to every command that reads it) and VALUE may be a
    comma list (-1,0): one review per key and kind of value."""
    reviewed, bare = {}, []
    for line in read(NOTES_FILE).splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        head, _, why = line.partition(" | ")
        words = head.split()
        if len(words) != 4 or not why.strip():
            bare.append(line)
            continue
        for value in words[3].split(","):
            reviewed[(words[0], words[1], words[2], value)] = why.strip()
    return reviewed, bare


def sweep_case(case_dir, work, keys_of_file, keys_of_case, only):
    started = time.time()
    name = case_dir.split("/tests/scenarios/")[-1]
    runs = os.path.join(work, name.replace("/", "-"))
    failed = run_copies(case_dir, runs, only)
    if failed:
        return [f"{name}: the case did not run: {failed}"], []
    # The clean run and each copy save their parts where they are told and
    # say so ("[saved] ..."): that line is no part of what a copy is
    # compared by; the parts are, by their dumps.
    record = without_saves(read(os.path.join(runs, "record.out")))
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
    keys_of_case[name] = keys
    # a drawn key the case reads no more: the key list is older than the case
    findings += [f"{name}: {k}: drawn from config-sweep.keys, but the case reads it no more "
                 "(renew the list with config-sweep.py --all)" for k in sorted(set(only or []) - keys)]
    return findings, notes


HERE = os.path.dirname(os.path.abspath(__file__))
KEY_LIST = os.path.join(HERE, "config-sweep.keys")


def every_main_case():
    return sorted(os.path.join(HERE, d, "main") for d in os.listdir(HERE)
                  if os.path.isfile(os.path.join(HERE, d, "main", "command")))


COSTS = os.path.normpath(os.path.join(HERE, "..", "costs", "sanitized.txt"))


def case_costs():
    """{case: seconds} of the scenario cases, as a measured run took them
    (tests/costs/sanitized.txt: the sample runs in the sanitized half)."""
    costs = {}
    for line in read(COSTS).splitlines():
        words = line.split()
        if len(words) == 2 and words[0].startswith("scenario/"):
            with contextlib.suppress(ValueError):
                costs[words[0][len("scenario/"):]] = float(words[1])
    return costs


def dealt_turns(lines, turns):
    """The keys dealt into `turns` shares of about the same estimated cost.
    A case drawn runs once clean, and each key of it six copies (its hostile
    values) that run the case on from the key's read, some half of it: a
    key costs about three runs of its case and its case one more where the
    share holds none of its keys yet, so that one key of a long case weighs
    as much as many of a short one. The dearest keys first, each to the
    share it adds the least to (ties to the first): every key lands in
    exactly one share, so the turns still go over them all. Returns the
    shares (in the list's order) and their estimated seconds."""
    costs = case_costs()
    known = sorted(costs.values())
    usual = known[len(known) // 2] if known else 1.0
    run = {l: costs.get(l.split()[0], usual) for l in lines}
    shares, loads, cases = [[] for _ in range(turns)], [0.0] * turns, [set() for _ in range(turns)]
    for l in sorted(lines, key=lambda l: -run[l]):   # stable: the shuffle breaks ties
        case = l.split()[0]
        added = [3 * run[l] + (0 if case in cases[i] else run[l]) for i in range(turns)]
        least = min(range(turns), key=lambda i: (loads[i] + added[i], i))
        shares[least].append(l)
        loads[least] += added[least]
        cases[least].add(case)
    order = {l: i for i, l in enumerate(lines)}
    return [sorted(share, key=order.get) for share in shares], loads


def drawn_keys(count):
    """{case: ["file key", ...]} of about count keys of config-sweep.keys: the
    turn's share of the list (KX_CONFIG_SWEEP_TURN is the turn, else the
    day's number), the shares dealt so that each costs about the same, so
    that turn after turn the sample goes over every key at a steady cost,
    and the turn printed draws it again."""
    turn = int(os.environ.get("KX_CONFIG_SWEEP_TURN") or time.time() // 86400)
    lines = sorted(l for l in read(KEY_LIST).splitlines() if l.strip() and not l.startswith("#"))
    if not lines:
        sys.exit(f"{KEY_LIST} lists no key: make it with config-sweep.py --all")
    # a fixed shuffle: a turn's share spreads over the cases, not one case's keys
    random.Random(0).shuffle(lines)
    turns = -(-len(lines) // min(count, len(lines)))
    shares, loads = dealt_turns(lines, turns)
    share = turn % turns
    picked = shares[share]
    by_case = {}
    for line in picked:
        case, file, key = line.split()
        by_case.setdefault(case, []).append(f"{file} {key}")
    print(f"sample of turn {turn} (KX_CONFIG_SWEEP_TURN={turn} draws it again): share {share + 1} of the "
          f"{turns} of {KEY_LIST} (a turn each day goes over them all in {turns} days), {len(picked)} keys "
          f"in {len(by_case)} cases, about {loads[share]:.0f} s by {COSTS}", flush=True)
    return by_case


def options(args):
    """(cases, jobs, {case: drawn keys} or None, whether to write the key list)."""
    jobs, sample, every = 1, None, False
    while args and args[0] in ("--values", "--jobs", "--sample", "--all"):
        if args[0] == "--all":
            every, args = True, args[1:]
            continue
        if len(args) < 2:
            sys.exit(f"{args[0]} wants a value")
        if args[0] == "--values":
            os.environ["KX_CONFIG_SWEEP_VALUES"] = args[1]
        elif args[0] == "--jobs":
            jobs = max(1, int(args[1]))
        else:
            sample = drawn_keys(int(args[1]))
        args = args[2:]
    cases = [os.path.abspath(a) for a in args]
    if every:
        cases = every_main_case()
    elif sample is not None:
        cases = [os.path.join(HERE, c) for c in sorted(sample)]
    return cases, jobs, sample, every


def write_key_list(keys_of_case):
    """config-sweep.keys: every number key each main case reads, as the host
    told the sweep (the first read of each key forks its copies)."""
    with open(KEY_LIST, "w", encoding="latin-1") as f:
        f.write("# The number keys of the configuration files each main case reads: CASE FILE KEY.\n"
                "# Written by tests/scenarios/config-sweep.py --all from what the runs read;\n"
                "# config-sweep.py --sample N draws N of them (tests/scenarios/README.md).\n")
        for case in sorted(keys_of_case):
            f.write("".join(f"{case} {k}\n" for k in sorted(keys_of_case[case])))


def sweep_cases(cases, jobs, sample, keys_of_file, keys_of_case):
    findings, notes = [], []
    # KX_CONFIG_SWEEP_WORK keeps every copy's transcript there for a look
    kept = os.environ.get("KX_CONFIG_SWEEP_WORK")
    with (contextlib.nullcontext(kept) if kept else tempfile.TemporaryDirectory(prefix="kxconfsweep-")) as work:
        # cases run side by side (--jobs); their results are taken in the
        # order given, so that the report reads alike however they ran
        def one(case_dir):
            name = case_dir.split("/tests/scenarios/")[-1]
            return sweep_case(case_dir, work, keys_of_file, keys_of_case,
                              None if sample is None else sample.get(name, []))
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(one, cases))
    for f, n in results:
        findings += f
        notes += n
    return findings, notes


def review_of(reviewed, ident):
    """The line of config-sweep.notes that reviewed the note ident, or None."""
    for line in (ident, ("*",) + ident[1:]):
        if line in reviewed:
            return line
    return None


# The values whose every silent change in the full run was reviewed key by
# key (config-sweep.notes): a copy at one of them that changes the run
# without a word and has no line is a change nobody looked at, a finding.
REVIEWED_VALUES = {"-1", "0", "1e308"}


def judge_notes(notes, cases, sample, every):
    """The findings of config-sweep.notes, each note printed as reviewed or not."""
    reviewed, bare = reviewed_notes()
    findings = [f"config-sweep.notes: a line without its reason: {line}" for line in bare]
    made = set()
    for ident, shown in notes:
        line = review_of(reviewed, ident)
        if line is not None:
            made.add(line)
            print(f"REVIEWED {shown}: {reviewed[line]}")
        elif ident[3] in REVIEWED_VALUES:
            findings.append(f"{shown}; every such change at {ident[3]} has its line in config-sweep.notes, "
                            "and this one has none (refuse the value by name, or review it there)")
        else:
            print(f"NOTE {shown}")
    swept = {c.split("/tests/scenarios/")[-1] for c in cases}
    values = os.environ.get("KX_CONFIG_SWEEP_VALUES")
    for ident in sorted(reviewed):
        given = values is None or (ident[3] if ident[3] != "(empty)" else "empty") in values.split(",")
        key = ident[1].rsplit("\\", 1)[-1].lower() + " " + ident[2]
        if ident[0] == "*":
            # a line for every case is due from the full run only: a sample
            # may draw the key in a case that names it and not in the one
            # that changes without a word
            due = every
        else:
            due = ident[0] in swept and (sample is None or key in sample.get(ident[0], []))
        if given and due and ident not in made:
            findings.append(f"config-sweep.notes: no copy makes this note any more: {' '.join(ident)}")
    return findings


def main():
    cases, jobs, sample, every = options(sys.argv[1:])
    if not cases:
        print(__doc__)
        return 2
    keys_of_file, keys_of_case = {}, {}
    findings, notes = sweep_cases(cases, jobs, sample, keys_of_file, keys_of_case)
    findings += judge_notes(notes, cases, sample, every)
    for f in findings:
        print(f"---- {f}")
    for name in sorted(keys_of_file):
        print(f"keys: {len(keys_of_file[name])} of {name}")
    total = sum(len(k) for k in keys_of_file.values())
    print(f"{len(cases)} cases, {total} keys, {len(findings)} findings, {len(notes)} notes")
    if every:
        write_key_list(keys_of_case)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
