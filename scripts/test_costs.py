#!/usr/bin/env python3
"""What each test cost in an earlier run, for CTest's order.

CTest starts the tests it knows to be long first, so that the last ones to
finish are short and no core waits for a long test started at the end; it
learns the costs from its own runs (Testing/Temporary/CTestCostData.txt in
the build folder). A fresh checkout has none, and CTest would start the
tests in the order they are declared. The tables in tests/costs/ keep the
seconds of a measured run; a fault sweep is kept whole (sweep/DELIVERABLE/CASE)
and shared out over the shards the configuration made of it.

  test_costs.py seed BUILD_DIR TABLE...  a build folder without costs of its
                                         own gets the tables' (the first that
                                         lists a test)
  test_costs.py update BUILD_DIR TABLE   the table from the build's last run
                                         (a test it did not time, or that
                                         failed, keeps its figure)

Exit status: 0 done, 1 an unreadable table or cost file, 2 bad usage.
"""
import re
import subprocess
import sys
from pathlib import Path

SHARD = re.compile(r"^(sweep/[^/]+/[^/]+)/(\d+)$")


def cost_file(build):
    return Path(build) / "Testing" / "Temporary" / "CTestCostData.txt"


def read_table(path):
    costs = {}
    for n, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        words = line.split()
        if len(words) != 2:
            raise ValueError(f"{path}, line {n}: want NAME SECONDS, not {line!r}")
        costs[words[0]] = float(words[1])
    return costs


def listed_tests(build):
    out = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True, check=True).stdout
    return [m.group(1) for m in re.finditer(r"Test +#\d+: (\S+)", out)]


def seed(build, tables):
    target = cost_file(build)
    if target.exists():
        return 0
    costs = {}
    for table in reversed(tables):
        costs.update(read_table(table))
    tests = listed_tests(build)
    if not tests:
        return 0
    shards = {}
    for t in tests:
        m = SHARD.match(t)
        if m:
            shards[m.group(1)] = shards.get(m.group(1), 0) + 1
    lines = []
    for t in tests:
        m = SHARD.match(t)
        if t in costs:
            lines.append(f"{t} 1 {costs[t]:g}")
        elif m and m.group(1) in costs:
            lines.append(f"{t} 1 {costs[m.group(1)] / shards[m.group(1)]:.3g}")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text("\n".join(lines) + "\n")
    print(f"test_costs: {len(lines)} of {len(tests)} tests in {build} ordered by {' '.join(tables)}")
    return 0


# "N/M Testing: NAME", then the test's output, "Test time = S sec" and
# "Test Passed." (the log's lines of one test, which CTest writes whole).
TESTING = re.compile(r"^\d+/\d+ Testing: (\S+)$")
TEST_TIME = re.compile(r"^Test time = +([0-9.]+) sec$")


def last_run_times(build):
    """The seconds each test that passed took in the build's last CTest run.

    Not CTest's cost file: it keeps an average over runs, and the run a
    fresh checkout's seed stands for (the table itself) counts as one of
    them, so a table written from it would move only part of the way to
    what the run measured and keep a test that got cheaper dear."""
    log = Path(build) / "Testing" / "Temporary" / "LastTest.log"
    times = {}
    name = seconds = None
    for line in log.read_text(errors="replace").splitlines():
        m = TESTING.match(line)
        if m:
            name, seconds = m.group(1), None
            continue
        m = TEST_TIME.match(line)
        if m and name:
            seconds = float(m.group(1))
        elif line == "Test Passed." and name and seconds is not None:
            times[name] = seconds
            name = None
    return times


def update(build, tables):
    if len(tables) != 1:
        raise ValueError("update writes one table")
    table = tables[0]
    whole = {}
    for name, seconds in last_run_times(build).items():
        m = SHARD.match(name)
        name = m.group(1) if m else name
        whole[name] = whole.get(name, 0.0) + seconds
    # A test the run did not time (it failed, or was not run) keeps the
    # figure the table had for it.
    if Path(table).exists():
        for name, seconds in read_table(table).items():
            whole.setdefault(name, seconds)
    head = ("# Seconds each test took in a measured run (scripts/test_costs.py; a fault\n"
            "# sweep whole, over its shards), for CTest's order on a fresh checkout.\n")
    body = "".join(f"{name} {whole[name]:.2f}\n" for name in sorted(whole))
    Path(table).write_text(head + body)
    print(f"test_costs: {len(whole)} tests written to {table}")
    return 0


def main(argv):
    if len(argv) < 4 or argv[1] not in ("seed", "update"):
        print("usage: test_costs.py seed BUILD_DIR TABLE... | update BUILD_DIR TABLE", file=sys.stderr)
        return 2
    try:
        return (seed if argv[1] == "seed" else update)(argv[2], argv[3:])
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        print(f"test_costs: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
