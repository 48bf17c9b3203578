#!/usr/bin/env bash
# The main job: a shop's day on one mould insert, from its STEP model to
# what the shop floor receives, each step a kxrun run on the part the step
# before saved, with one configuration folder for the whole job (as a shop
# has one D:\kx_conf):
#
#   1. samples/insert.stp imported into the part M2026.prt
#   2. three electrodes made by the workflow (E1 on layer 1, E2 on 2, E3 on
#      3; each a rough and finish pair)
#   3. their EDM sheets and EDM list workbook
#   4. the blank list, sheet and workbook
#   5. the electrodes' programmes (the planner)
#   6. the NC files of both posts and the set-up sheet
#   7. the machining time and price workbook
#   8. the electrodes as STEP files
#
# Every step's answers are in samples/job/, commented. The job checks what
# each step wrote and ends with a summary. Needs the build.
#
# KX_MAIN_JOB_OUT=DIR puts the job's folder in DIR instead of build/main-job;
# KX_BUILD=DIR runs another build folder's kxrun than build/'s.
# The files a shop gets lie in DIR/drives/e/ (the E: drive of the answers).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
kxrun=$(cd "${KX_BUILD:-build}" && pwd)/bin/kxrun
job=${KX_MAIN_JOB_OUT:-build/main-job}
rm -rf "$job"
mkdir -p "$job/drives/e/M2026/step" "$job/drives/e/NC"
job=$(cd "$job" && pwd)
cp -r conf "$job/conf"
part=$job/M2026.prt
answers=$src/samples/job
log=$job/transcripts
mkdir -p "$log"

# One step: kxrun on the job's part with the job's configuration and drives;
# its transcript kept in transcripts/STEP.txt; a failing step ends the job.
step() {
  local name=$1
  shift
  if ! "$kxrun" --conf "$job/conf" --drives "$job/drives" --transcript "$log/$name.txt" "$@"; then
    echo "main job: step $name failed (its transcript: $log/$name.txt)" >&2
    tail -5 "$log/$name.txt" >&2
    exit 1
  fi
}

# A file the step must have written, not empty.
wrote() {
  [ -s "$1" ] || { echo "main job: $1 was not written" >&2; exit 1; }
}

step import --part samples/insert.stp --save "$part"
for e in e1 e2 e3; do
  step "$e" --part "$part" --answers "$answers/$e.answers" --save "$part" workflow_step_driver
done
step sheets --part "$part" --answers "$answers/sheets.answers" --save "$part" burn_sheet_composer
step blanks --part "$part" --answers "$answers/blanks.answers" --save "$part" spark_stock_bill
step plan-setup --part "$part" --app cam --answers "$answers/plan-setup.answers" operation_row_planner
step plan --part "$part" --app cam --answers "$answers/plan.answers" --save "$part" operation_row_planner
step nc --part "$part" --app cam --answers "$answers/nc.answers" --save "$part" spark_setup_sheet_grouped
step price --part "$part" --answers "$answers/price.answers" --save "$part" cnc_hours_quote
step step --part "$part" --answers "$answers/step.answers" spark_solo_files
"$kxrun" --part "$part" --sheets "$job/M2026-sheets.pdf" >"$log/pdf.txt"
"$kxrun" --dump "$part" >"$job/M2026.dump.txt"

e=$job/drives/e
for f in "$e/M2026/M2026_edm_list.xlsx" "$e/M2026/M2026_blanks.xlsx" "$e/M2026/M2026_price.xlsx" \
         "$job/M2026-sheets.pdf"; do
  wrote "$f"
done
for n in E1 E2 E3; do wrote "$e/M2026/step/$n.stp"; done
mapfile -t nc < <(cd "$e/NC" && find . -type f \( -name '*.nc' -o -name '*.tap' \) | sed 's#^\./##' | sort)
[ ${#nc[@]} -gt 0 ] || { echo "main job: no NC file was posted" >&2; exit 1; }

"$src/scripts/main-job-summary.sh" "$job"
