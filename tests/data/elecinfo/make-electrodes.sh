#!/usr/bin/env bash
# Remakes the parts of the information commands' scenarios (after a build;
# KX_BUILD names another build folder than build/):
#   electrodes.prt  the sample insert with electrodes E1 (pocket A) and E2
#                   (pocket B) made by the electrode workflow;
#   engraved.prt    the same with E1 engraved on its side and top faces.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed 's/POCKET_A/POCKET_B/; s/set STR_0 E1/set STR_0 E2/' samples/make-electrode.answers >"$tmp/e2.answers"
cat samples/make-electrode.answers "$tmp/e2.answers" >"$tmp/both.answers"
"$b/bin/kxrun" --part samples/insert.prt --answers "$tmp/both.answers" --save tests/data/elecinfo/electrodes.prt \
  workflow_step_driver workflow_step_driver >/dev/null
printf 'pick name E1\nok\npick name E1\nok\n' >"$tmp/engrave.answers"
"$b/bin/kxrun" --part tests/data/elecinfo/electrodes.prt --answers "$tmp/engrave.answers" \
  --save tests/data/elecinfo/engraved.prt workflow_step_driver:ufusr___ workflow_step_driver:ufusr______ >/dev/null
"$b/bin/kxrun" --dump tests/data/elecinfo/electrodes.prt | grep -E "name=E[12] layer|solid body"
