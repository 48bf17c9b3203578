#!/usr/bin/env bash
# Remakes the parts of the assembly builder's scenarios (after a build;
# KX_BUILD names another build folder than build/):
#   mould.prt          the sample insert with electrodes E1 (pocket A) and E2
#                      (pocket B) made by the electrode workflow, sorted into
#                      the layers of a mould by the test command mould_layers:
#                      inserts on 240 and 241, E1 on layer 1, E2 on layer 2;
#   mould-unnamed.prt  the same with E2 left without a name.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed 's/POCKET_A/POCKET_B/; s/set STR_0 E1/set STR_0 E2/' samples/make-electrode.answers >"$tmp/e2.answers"
cat samples/make-electrode.answers "$tmp/e2.answers" >"$tmp/both.answers"
"$b/bin/kxrun" --part samples/insert.prt --answers "$tmp/both.answers" --save "$tmp/two.prt" \
  workflow_step_driver workflow_step_driver >/dev/null
"$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/two.prt" --save tests/data/assembly/mould.prt \
  mould_layers >/dev/null
"$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/two.prt" --save tests/data/assembly/mould-unnamed.prt \
  mould_layers:ufusr_unnamed >/dev/null
"$b/bin/kxrun" --dump tests/data/assembly/mould.prt | grep -E "^#[0-9]+ type=(70/0|3/|2/)"

# The first run of the assembly builder's second-run case: the assembly with
# E1 alone, its part files in the case's configuration overlay.
case_temp=tests/scenarios/cavity_component_tree/second-run/conf/temp
cp -R conf "$tmp/conf"
printf '%s\n' 'set STR_0 D:\kx_conf\temp\MOULD_TOP.prt' 'set STR_6 240,241' 'press ACTION_3' \
  'set INT_2 1' 'set INT_3 1' 'set TOGGLE_10 off' 'apply' >"$tmp/first.answers"
"$b/bin/kxrun" --conf "$tmp/conf" --part tests/data/assembly/mould.prt --answers "$tmp/first.answers" \
  --save "$tmp/conf/temp/MOULD_TOP.prt" --time 1700000000 cavity_component_tree >/dev/null
mkdir -p "$case_temp"
for f in MOULD_TOP INSERT E1; do cp "$tmp/conf/temp/$f.prt" "$case_temp/$f.prt"; done
