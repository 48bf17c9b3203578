#!/usr/bin/env bash
# Remakes the mould assembly of the lettering commands' component-mode cases
# (after a build; KX_BUILD names another build folder than build/), with the
# test command lettering_assembly (tests/assy/lettering_assembly.cpp):
#   lettering-mould.prt   the plate MOULD_PLATE and the component
#                         LETTER_INSERT at (200, 100, 0) turned a quarter
#                         about Z;
#   LETTER_INSERT.prt     the insert's own part, copied into the
#                         configuration overlay (conf/temp) of each case
#                         that loads the assembly.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -R conf "$tmp/conf"
"$b/bin/kxrun" --commands "$b/test-commands" --conf "$tmp/conf" --new mould.prt \
  --save tests/data/assembly/lettering-mould.prt lettering_assembly >/dev/null
for c in tests/scenarios/insert_lettering_body/component-part tests/scenarios/insert_lettering_body/component-display-solid \
         tests/scenarios/insert_lettering_toolpath/component-letters tests/scenarios/insert_lettering_toolpath/component-cam-paths \
         tests/scenarios/insert_lettering_toolpath/component-fix-text \
         tests/scenarios/insert_lettering_toolpath/component-cam-reopened; do
  mkdir -p "$c/conf/temp"
  cp "$tmp/conf/temp/LETTER_INSERT.prt" "$c/conf/temp/LETTER_INSERT.prt"
done
