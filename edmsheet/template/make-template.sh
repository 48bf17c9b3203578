#!/usr/bin/env bash
# Remakes conf/my_edm_A4_a.prt from its generator (after a build; KX_BUILD
# names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new my_edm_A4_a.prt --save conf/my_edm_A4_a.prt make_edm_sheet_template
"$b/bin/kxrun" --dump conf/my_edm_A4_a.prt
# The check sheet's and the wire-cut sheet's templates.
"$b/bin/kxrun" --commands "$b/test-commands" --new spark_inspection_sheet.prt --save conf/spark_inspection_sheet.prt \
  make_check_sheet_templates
for s in a4 a3 a2 a1 a0; do
  "$b/bin/kxrun" --commands "$b/test-commands" --new elec_wcut_sheet_$s.prt \
    --save conf/template_file/elec_wcut_sheet_$s.prt make_check_sheet_templates:ufusr_wcut_$s
done
# The EDM charts' templates.
for t in a4_1 a4_5 a4 a4_15; do
  name=my_edm_${t^^}.prt
  "$b/bin/kxrun" --commands "$b/test-commands" --new "$name" --save "conf/$name" make_chart_templates:ufusr_$t
done
# The insert overview's and the placement drawing's templates.
"$b/bin/kxrun" --commands "$b/test-commands" --new cavity_spark_overview.prt --save conf/cavity_spark_overview.prt \
  make_overview_templates
"$b/bin/kxrun" --commands "$b/test-commands" --new elec_position_draw.prt --save conf/elec_position_draw.prt \
  make_overview_templates:ufusr_placement
