#!/usr/bin/env bash
# Remakes the blank lists' sheet templates in conf/ from their generator
# (after a build; KX_BUILD names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${KX_BUILD:-build}
run() { "$b/bin/kxrun" --commands "$b/test-commands" --new "$(basename "$2")" --save "$2" "make_kl_sheet_template:$1"; }
run ufusr conf/kl_single_A4.prt
run ufusr_group conf/kl_group_A4.prt
mkdir -p conf/part
run ufusr_part conf/part/part_kl_single_A4.prt
