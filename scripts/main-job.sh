#!/usr/bin/env bash
# The main job: the electrode workflow on the sample insert with its answers
# and the default configuration, then the EDM sheet of that electrode.
# Saves build/sample-result.prt (the insert, the electrode and its sheet),
# writes its kxrun --dump to build/sample-result.dump.txt, draws the model in
# build/sample-result.png and writes the sheet as build/sample-sheet.pdf,
# then prints a short summary: each electrode with its gaps and counts, and
# the files written. Needs the build.
# KX_MAIN_JOB_OUT=DIR writes the four files into DIR instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${KX_MAIN_JOB_OUT:-build}
out=$dir/sample-result.prt
build/bin/kxrun --part samples/insert.prt --answers samples/make-electrode.answers --save "$out" \
  --picture "$dir/sample-result.png" workflow_step_driver
build/bin/kxrun --part "$out" --answers samples/make-sheet.answers --save "$out" burn_sheet_composer
build/bin/kxrun --part "$out" --sheets "$dir/sample-sheet.pdf"
build/bin/kxrun --dump "$out" >"$dir/sample-result.dump.txt"

# The electrodes of the dump: solid bodies with spark-gap attributes (titles
# compared without regard to case, as the system does).
echo
echo "== the result"
LC_ALL=C awk '
  function show(    line, s) {
    if (body == "" || !electrode) return
    line = "electrode " body (material != "" ? " (" material ")" : "") ":"
    for (s = 1; s <= 3; s++)
      if (count[stage[s]] != "" || gap[stage[s]] != "")
        line = line " " stage[s] " " (count[stage[s]] != "" ? count[stage[s]] : "?") " at gap " \
               (gap[stage[s]] != "" ? gap[stage[s]] : "?") " mm,"
    sub(/,$/, "", line); print line; found++
  }
  BEGIN { stage[1] = "rough"; stage[2] = "middle"; stage[3] = "finish" }
  /^#/ {
    show(); body = ""; electrode = 0; material = ""; delete count; delete gap
    if ($0 ~ / type=70\/0 /) { body = "(unnamed)"; if (match($0, / name=[^ ]+/)) body = substr($0, RSTART + 6, RLENGTH - 6) }
    next
  }
  body != "" && /^    attr / {
    title = tolower($2); value = $0; sub(/^[^=]*= /, "", value); gsub(/"/, "", value)
    if (match(title, /^elec_(rough|middle|finish)_(space|number)$/)) {
      electrode = 1; split(title, w, "_")
      if (w[3] == "space") gap[w[2]] = value; else count[w[2]] = value
    } else if (title == "elec_mat_name") material = value
  }
  END { show(); if (!found) print "no electrode in the result" }' "$dir/sample-result.dump.txt"
echo "part: $out"
echo "its dump: $dir/sample-result.dump.txt"
echo "picture of the result: $dir/sample-result.png"
echo "EDM sheet of the result: $dir/sample-sheet.pdf"
