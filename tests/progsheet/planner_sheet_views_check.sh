#!/usr/bin/env bash
# The check of the case spark_setup_sheet_grouped/planner-sheet (its
# `check` file), on the folder its run left: the set-up sheet made from the
# planner's programmes of E1 on the sample insert, measured on the PDF's
# own drawing (tests/sheetlists/view_outline.py): the top view's longest
# strokes are E1's outline, in the proportion of E1's sides as the saved
# part's own box gives them (kxrun --dump), not the insert's that stands
# round it; the oblique view draws E1's edges in its place.
#
#   planner_sheet_views_check.sh CASE_FOLDER BUILD_DIR SOURCE_DIR
set -euo pipefail
case_tmp=$1 build=$2 src=$3
. "$src/tests/progsheet/case_sheets.sh"
pdf=$(case_sheets "$case_tmp" "$build")
# E1's box in the saved part, found by its name.
# (The dump is read whole: a reader that stops early would break its pipe.)
"$build/bin/kxrun" --dump "$case_tmp/out.prt" >"$case_tmp/e1-check.dump"
sides=$(awk '
  / type=70\/0 / { here = index($0, " name=E1 ") > 0 }
  here && /solid body volume=/ {
    match($0, /box=\([^)]*\)-\([^)]*\)/); b = substr($0, RSTART + 5, RLENGTH - 6)
    split(b, corner, /\)-\(/); split(corner[1], lo, ", "); split(corner[2], hi, ", ")
    print hi[1] - lo[1], hi[2] - lo[2]; exit }' "$case_tmp/e1-check.dump")
[ -n "$sides" ] || { echo "no box of E1 in the saved part"; exit 1; }
read -r sx sy <<<"$sides"
# The top view's place (left of the side view beside it), between the table
# heading and the header's bands.
read -r h v count <<<"$(/usr/bin/python3 "$src/tests/sheetlists/view_outline.py" "$pdf" 1 8 107 68 168)"
awk -v h="$h" -v v="$v" -v a="$sx" -v b="$sy" 'BEGIN {
  drawn = (h > v ? h / v : v / h); own = (a > b ? a / b : b / a)
  exit !(v > 0 && drawn / own > 0.98 && drawn / own < 1.02) }' ||
  { echo "the top view's longest strokes $h x $v are not E1's outline ${sx} x ${sy}"; exit 1; }
# The oblique view: E1's edges drawn in its place.
read -r ih iv icount <<<"$(/usr/bin/python3 "$src/tests/sheetlists/view_outline.py" "$pdf" 1 180 121 290 168)"
[ "$icount" -ge 20 ] || { echo "the oblique view draws $icount strokes"; exit 1; }
echo "the planner's set-up sheet draws E1 ($h x $v for ${sx} x ${sy}; $icount strokes in the oblique view)"
