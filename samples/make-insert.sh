#!/usr/bin/env bash
# Remakes samples/insert.prt from its generator and its STEP model
# samples/insert.stp, the main job's input, written by the suite's own part
# export (after a build; KX_BUILD names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new insert.prt --save samples/insert.prt make_sample_insert
"$b/bin/kxrun" --dump samples/insert.prt
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/e"
# The insert as it lies (OPTION_4 0: not moved), STEP only, on a fixed clock
# so that the file's stamp does not change from one remake to the next.
printf '%s\n' "set OPTION_4 0" "set TOGGLE_5 off" "set TOGGLE_11 on" ok "pick name=INSERT" 'file E:\insert.prt' \
  >"$tmp/step.answers"
"$b/bin/kxrun" --part samples/insert.prt --drives "$tmp" --time 1766880000 --answers "$tmp/step.answers" \
  workpiece_solo_files >/dev/null
cp "$tmp/e/INSERT.stp" samples/insert.stp
