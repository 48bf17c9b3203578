#!/usr/bin/env bash
# Remakes tests/data/export/electrodes.prt (after a build; KX_BUILD names
# another build folder than build/): the sample insert with electrodes E1
# (pocket A) and E2 (pocket B) made by the electrode workflow, then the
# clamp, base block and marks of export_scene_marks.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed 's/POCKET_A/POCKET_B/; s/set STR_0 E1/set STR_0 E2/' samples/make-electrode.answers >"$tmp/e2.answers"
cat samples/make-electrode.answers "$tmp/e2.answers" >"$tmp/both.answers"
"$b/bin/kxrun" --part samples/insert.prt --answers "$tmp/both.answers" --save "$tmp/two.prt" \
  workflow_step_driver workflow_step_driver >/dev/null
"$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/two.prt" --save tests/data/export/electrodes.prt \
  export_scene_marks >/dev/null
"$b/bin/kxrun" --dump tests/data/export/electrodes.prt
