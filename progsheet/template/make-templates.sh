#!/usr/bin/env bash
# Remakes the program sheet's templates conf/prog_sheet_elec_auto.prt and
# conf/prog_sheet_elec_auto1.prt from their generator (after a build;
# KX_BUILD names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new prog_sheet_elec_auto.prt --save conf/prog_sheet_elec_auto.prt \
  make_prog_sheet_templates
"$b/bin/kxrun" --commands "$b/test-commands" --new prog_sheet_elec_auto1.prt --save conf/prog_sheet_elec_auto1.prt \
  make_prog_sheet_templates:ufusr_next
