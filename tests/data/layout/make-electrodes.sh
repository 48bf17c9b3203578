#!/usr/bin/env bash
# Remakes tests/data/layout/electrodes.prt (after a build; KX_BUILD names
# another build folder than build/): the electrode workflow's E1 on
# workflow_scene (the base on the blank's top, spark gaps as proposed:
# 22 x 22 x 12, rough and finish 1), then layout_scene's copies E2 to E5.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r conf "$tmp/conf"
sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' "$tmp/conf/config.def"
printf 'pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 on\nok\nok\n' >"$tmp/e1.answers"
"$b/bin/kxrun" --commands "$b/test-commands" --save "$tmp/scene.prt" workflow_scene >/dev/null
"$b/bin/kxrun" --conf "$tmp/conf" --part "$tmp/scene.prt" --answers "$tmp/e1.answers" --save "$tmp/e1.prt" \
  workflow_step_driver >/dev/null
"$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/e1.prt" --save tests/data/layout/electrodes.prt \
  layout_scene >/dev/null
"$b/bin/kxrun" --dump tests/data/layout/electrodes.prt
