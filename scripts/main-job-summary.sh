#!/usr/bin/env bash
# The main job's summary, read from what the job wrote (scripts/main-job.sh):
#   main-job-summary.sh JOB_FOLDER
# Electrodes with their layers, blanks, gaps and counts (the saved part's
# dump), the sheets (the PDF of every drawing), the NC files with their
# tools and times (the NC text and the programme information file), the
# prices (the quote's listing) and every file's path.
set -euo pipefail
job=$1
e=$job/drives/e

echo
echo "== electrodes"
LC_ALL=C awk '
  function show(    line, s) {
    if (body == "" || !electrode) return
    line = sprintf("%-4s layer %s, blank %s x %s x %s:", body, layer, len, wid, hgt)
    for (s = 1; s <= 3; s++)
      if (count[stage[s]] != "" && count[stage[s]] != "0")
        line = line " " stage[s] " " count[stage[s]] " at gap " gap[stage[s]] ","
    sub(/,$/, "", line); print line
  }
  BEGIN { stage[1] = "rough"; stage[2] = "middle"; stage[3] = "finish" }
  /^#/ {
    show(); body = ""; electrode = 0; delete count; delete gap; len = wid = hgt = "?"
    if ($0 ~ / type=70\/0 / && match($0, / name=[^ ]+/)) {
      body = substr($0, RSTART + 6, RLENGTH - 6)
      if (match($0, / layer=[0-9]+/)) layer = substr($0, RSTART + 7, RLENGTH - 7)
    }
    next
  }
  body != "" && /^    attr / {
    title = tolower($2); value = $0; sub(/^[^=]*= /, "", value); gsub(/"/, "", value)
    if (match(title, /^elec_(rough|middle|finish)_(space|number)$/)) {
      electrode = 1; split(title, w, "_")
      if (w[3] == "space") gap[w[2]] = value; else count[w[2]] = value
    } else if (title == "kl_size_len") len = value
    else if (title == "kl_size_width") wid = value
    else if (title == "kl_size_height") hgt = value
  }
  END { show() }' "$job/M2026.dump.txt"

echo
echo "== sheets"
pages=$(pdfinfo "$job/M2026-sheets.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
echo "${pages:-?} pages in M2026-sheets.pdf: $(awk '/ type=62\/0 / && match($0, / name=[^ ]+/) {
  printf "%s%s", sep, substr($0, RSTART + 6, RLENGTH - 6); sep = ", " }' "$job/M2026.dump.txt")"

echo
echo "== NC files (tools as the NC names them; minutes as the programme information gives them)"
info=$(ls "$e"/NC/*/*.postinfo 2>/dev/null | head -1)
(cd "$e/NC" && find . -type f \( -name '*.nc' -o -name '*.tap' \) | sed 's#^\./##' | sort) | while read -r f; do
  group=$(basename "${f%.*}")
  tools=$(grep -oE 'T[0-9]+ *M0?6' "$e/NC/$f" | grep -oE '^T[0-9]+' | sort -u | tr '\n' ' ')
  minutes=$(iconv -f gbk -t utf-8 "$info" 2>/dev/null | tr '^' '\n' | awk -F: -v g="$group" '
    $1 == "group_name" { here = ($2 == g) } here && $1 == "machine_time" { print $2; exit }')
  printf '%-24s %6s blocks  tools %s time %s min\n' "$f" "$(wc -l <"$e/NC/$f")" "${tools:-none }" "${minutes:-?}"
done

echo
echo "== prices (the quote)"
grep -F '[listing] 电极名称' "$job/transcripts/price.txt" | sed 's/^\[listing\] /  /'

echo
echo "== files"
echo "  part:        $job/M2026.prt"
echo "  sheets:      $job/M2026-sheets.pdf"
(cd "$e" && find . -type f | sed 's#^\./#E:/#' | sort) | sed "s#^#  #; s#\$##"
echo "  (E: is $e; each step's transcript is in $job/transcripts/)"
