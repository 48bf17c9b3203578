#!/usr/bin/env bash
# Remakes the chart scenarios' parts (after a build; KX_BUILD names another
# build folder than build/): INSERT_A on layer 1 with the workflow's E1 in
# POCKET_A on layer 11 (sheet_run_scene:ufusr_layer_11, then the workflow),
# completed by sheet_run_scene's chart entries into chart-seven.prt,
# chart-twelve.prt and chart-twenty-five.prt; and ten-pockets.prt: INSERT_T
# (sheet_run_scene:ufusr_ten_pockets) with the workflow's E1 in each of its
# ten pockets on layer 11, for the cases that want ten electrodes without
# making them again. Each is then opened once in a session that remembers
# its layout (a chart dialog left with Cancel), which gives it the standard
# model views and the layout L1 a saved part has.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
out=tests/data/charts
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/workflow.answers" <<'ANSWERS'
pick name=POCKET_A
ok
cancel
cancel
pick face of=newest normal=+Z
set STR_0 E1
ok
ok
ANSWERS
"$b/bin/kxrun" --commands "$b/test-commands" --new insert.prt --save "$tmp/insert.prt" sheet_run_scene:ufusr_layer_11
"$b/bin/kxrun" --part "$tmp/insert.prt" --answers "$tmp/workflow.answers" --save "$tmp/e1.prt" workflow_step_driver
echo cancel > "$tmp/cancel.answers"
for n in seven twelve twenty_five; do
  "$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/e1.prt" --save "$tmp/$n.prt" sheet_run_scene:ufusr_chart_$n
  "$b/bin/kxrun" --part "$tmp/$n.prt" --answers "$tmp/cancel.answers" --save "$out/chart-${n//_/-}.prt" burn_chart_solo
done
for k in $(seq 1 10); do
  printf 'pick name=POCKET_%d\nok\ncancel\ncancel\npick face of=newest normal=+Z\nset STR_0 E1\nok\nok\n' "$k"
done > "$tmp/ten.answers"
"$b/bin/kxrun" --commands "$b/test-commands" --new insert.prt --save "$tmp/ten.prt" sheet_run_scene:ufusr_ten_pockets
"$b/bin/kxrun" --part "$tmp/ten.prt" --answers "$tmp/ten.answers" --save "$tmp/ten-e1.prt" $(printf 'workflow_step_driver %.0s' $(seq 1 10))
"$b/bin/kxrun" --part "$tmp/ten-e1.prt" --answers "$tmp/cancel.answers" --save "$out/ten-pockets.prt" burn_chart_solo
