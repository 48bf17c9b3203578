#!/usr/bin/env bash
# Remakes conf/my_edm_A4_a.prt from its generator (after a build; KX_BUILD
# names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new my_edm_A4_a.prt --save conf/my_edm_A4_a.prt make_edm_sheet_template
"$b/bin/kxrun" --dump conf/my_edm_A4_a.prt
