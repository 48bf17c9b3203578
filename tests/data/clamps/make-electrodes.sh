#!/usr/bin/env bash
# Remakes tests/data/clamps/electrodes.prt and electrodes-obstacle.prt (after a build; KX_BUILD names
# another build folder than build/): the workflow's E1 on workflow_scene
# (X 19..41, Y 9..31, Z 10..22, its top face at Z 22) and E2, E1 copied 60
# along X and turned 90 degrees about Z (clamp_scene:ufusr_copy_e2).
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r conf "$tmp/conf"
sed -i 's/^workflow_step_driver:.*/workflow_step_driver: c E/' "$tmp/conf/config.def"
printf 'pick name=ELEC_TOP\nset STR_0 E1\nset TOGGLE_19 off\nok\n' >"$tmp/e1.answers"
"$b/bin/kxrun" --commands "$b/test-commands" --save "$tmp/scene.prt" workflow_scene >/dev/null
"$b/bin/kxrun" --conf "$tmp/conf" --part "$tmp/scene.prt" --answers "$tmp/e1.answers" --save "$tmp/e1.prt" \
  workflow_step_driver >/dev/null
"$b/bin/kxrun" --commands "$b/test-commands" --part "$tmp/e1.prt" --save tests/data/clamps/electrodes.prt \
  clamp_scene:ufusr_copy_e2 >/dev/null
"$b/bin/kxrun" --dump tests/data/clamps/electrodes.prt
# The same with OBSTACLE beside E1 (clamp_scene:ufusr_obstacle).
"$b/bin/kxrun" --commands "$b/test-commands" --part tests/data/clamps/electrodes.prt \
  --save tests/data/clamps/electrodes-obstacle.prt clamp_scene:ufusr_obstacle >/dev/null
