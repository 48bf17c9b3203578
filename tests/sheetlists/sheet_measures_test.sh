#!/usr/bin/env bash
# EDM sheets measured on their PDFs' own drawing (sheet_measures.py):
#  - the grid of ten electrodes with a large one, in the composer and both
#    editions: every dimension of an electrode's own views has the view's
#    edges at its ends (a view drawn away from its dimensions leaves them
#    measuring nothing), and each chamfer label's leader stays short;
#  - ten electrodes with every switch on: the ten chamfer labels placed
#    outside the insert view reach their electrodes by leaders of at most
#    45 mm that cross no other (piled at the view's corner they ran up to
#    126 mm and crossed 21 times).
set -euo pipefail
src=${KX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KX_BUILD_DIR:-$src/build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
measure() {   # CASE, then the measures to take (a measure and its bound)
  local case=$1 name; shift
  name=${case//\//-}
  KX_KEEP_CASE=$tmp/$name KX_SOURCE_DIR=$src KX_BUILD_DIR=$build \
    bash "$src/tests/scenarios/run-case.sh" "$src/tests/scenarios/$case" >"$tmp/$name.log" 2>&1 ||
    { cat "$tmp/$name.log"; echo "the case $case failed"; exit 1; }
  local m words
  for m in "$@"; do
    echo "== $case: $m"
    read -r -a words <<<"$m"
    python3 "$src/tests/sheetlists/sheet_measures.py" "${words[0]}" "$tmp/$name/sheets.pdf" "${words[@]:1}" ||
      { echo "$case: the measure $m failed"; exit 1; }
  done
}
for command in burn_sheet_composer burn_sheet_offsets burn_sheet_userframe; do
  measure "$command/grid-large-electrode" views "leaders 40"
done
measure burn_sheet_composer/ten-electrodes-every-switch "leaders 45"
