#!/usr/bin/env bash
# Remakes the price sheet's template in conf/cnc_time/ from its generator
# (after a build; KX_BUILD names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new cnc_mach_price_sheet_A4.prt \
  --save conf/cnc_time/cnc_mach_price_sheet_A4.prt make_price_sheet_template
