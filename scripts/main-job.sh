#!/usr/bin/env bash
# The main job: the electrode workflow on the sample insert with its answers
# and the default configuration, then the EDM sheet of that electrode.
# Saves build/sample-result.prt (the insert, the electrode and its sheet),
# prints it with kxrun --dump, draws the model in build/sample-result.png and
# writes the sheet as build/sample-sheet.pdf. Needs the build.
# KX_MAIN_JOB_OUT=DIR writes the three files into DIR instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${KX_MAIN_JOB_OUT:-build}
out=$dir/sample-result.prt
build/bin/kxrun --part samples/insert.prt --answers samples/make-electrode.answers --save "$out" \
  --picture "$dir/sample-result.png" workflow_step_driver
build/bin/kxrun --part "$out" --answers samples/make-sheet.answers --save "$out" burn_sheet_composer
build/bin/kxrun --part "$out" --sheets "$dir/sample-sheet.pdf"
build/bin/kxrun --dump "$out"
echo "picture of the result: $dir/sample-result.png"
echo "EDM sheet of the result: $dir/sample-sheet.pdf"
