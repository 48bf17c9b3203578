#!/usr/bin/env bash
# The soak: N drawn scenes (tests/scenes/README.md), each a chain of commands
# on one drawn insert with every output judged by the independent checks,
# one process a seed (under GNU parallel when it is there), then each
# failing seed with the command line that replays it and a table of the
# findings by check. Seeds listed in tests/scenes/known_seeds.txt (a known
# fault, its issue) are shown apart.
#
#   scripts/soak.sh N [--from FIRST] [--seeds "S1 S2 .."] [--jobs J] [--out DIR] [--inserts] [--cases]
#
# Seeds FIRST .. FIRST+N-1 (default 1), then the seeds --seeds lists (a re-run
# of the seeds a change touched; N may be 0); J processes at once (default 4, the
# most a shared machine takes); DIR the results (default build/soak): a
# folder per seed with its part, transcripts and answers, seed-S.log, and
# the table in summary.txt. --inserts also runs the real cavity inserts
# through every chain, programming included; --cases every case of
# tests/scenes/scene_cases.py and every real insert through every chain but
# the programming (as CI runs the nut and the screw), each held to its
# known findings.
# Exit status 0 when no seed outside the known list found anything.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
src=$PWD
count=${1:?usage: scripts/soak.sh N [--from FIRST] [--seeds LIST] [--jobs J] [--out DIR] [--inserts] [--cases]}
shift
first=1 jobs=4 out=build/soak inserts=0 cases=0 listed=
while [ $# -gt 0 ]; do
  case $1 in
    --from) first=$2; shift 2 ;;
    --seeds) listed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --inserts) inserts=1; shift ;;
    --cases) cases=1; shift ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x build/bin/kxrun ] && [ -x build/bin/scene_build ] || { echo "soak: build the suite and the tests first" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
py=/usr/bin/python3
[ -x $py ] || py=python3

runs=()
for ((s = first; s < first + count; s++)); do runs+=("--seed $s --work $out/seed-$s"); done
for s in $listed; do
  [[ $s =~ ^[0-9]+$ ]] || { echo "soak: --seeds takes seed numbers, not $s" >&2; exit 2; }
  runs+=("--seed $s --work $out/seed-$s")
done
if [ $inserts = 1 ]; then
  for name in $($py -c "import sys; sys.path.insert(0, 'tests/scenes'); import scene_inserts; print(' '.join(sorted(scene_inserts.INSERTS)))"); do
    runs+=("--insert $name --full --work $out/insert-$name")
  done
fi
if [ $cases = 1 ]; then
  for name in $($py -c "import sys; sys.path.insert(0, 'tests/scenes'); import scene_cases; print(' '.join(sorted(scene_cases.CASES)))"); do
    runs+=("--case $name --known $src/tests/scenes/known_findings.txt --work $out/case-$name")
  done
  for name in $($py -c "import sys; sys.path.insert(0, 'tests/scenes'); import scene_inserts; print(' '.join(sorted(scene_inserts.INSERTS)))"); do
    runs+=("--insert $name --full --no-cam --known $src/tests/scenes/known_findings.txt --work $out/held-$name")
  done
fi
one() {  # one run: its log beside its folder
  local args=$1 log
  log=$(awk '{ print $NF }' <<<"$args").log
  # shellcheck disable=SC2086
  "$py" "$src/tests/scenes/scene_run.py" $args >"$log" 2>&1
}
export -f one
export py src
if command -v parallel >/dev/null; then
  printf '%s\n' "${runs[@]}" | parallel -j "$jobs" one
else
  printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'one "$@"' _ {}
fi
"$py" tests/scenes/soak_table.py "$out" "$src/tests/scenes/known_seeds.txt" | tee "$out/summary.txt"
exit "${PIPESTATUS[0]}"
