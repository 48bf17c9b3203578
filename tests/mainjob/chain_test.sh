#!/usr/bin/env bash
# The main job as a chain (scripts/main-job.sh into a temporary folder),
# each hand-off checked by readers that share nothing with the commands:
# - the EDM sheets (pdftotext) name the electrodes the workflow made, one
#   page each, with their spark gaps, and their texts do not overlap;
# - the EDM list and blank list workbooks (openpyxl) hold a row for each;
# - the STEP electrodes read back with the volumes of the part's bodies;
# - every NC file names operations the planner filed in the part, posted
#   with the tool the operation holds (its T and the programme information);
# - the quote lists each electrode once.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
kxrun=${KX_BUILD:-$src/build}/bin/kxrun
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
KX_MAIN_JOB_OUT=$tmp/job "$src/scripts/main-job.sh" >"$tmp/job.log" 2>&1 || {
  cat "$tmp/job.log"; echo "the main job failed"; exit 1; }
job=$tmp/job e=$tmp/job/drives/e
fail=0
bad() { echo "$*"; fail=1; }
dump=$("$kxrun" --dump "$job/M2026.prt")
electrodes="E1 E2 E3"

# The sheets: a page an electrode, in the workflow's order, its name and gaps.
page=0
for n in $electrodes; do
  page=$((page + 1))
  text=$(pdftotext -f $page -l $page -layout "$job/M2026-sheets.pdf" - | tr -s ' ')
  grep -qw "$n" <<<"$text" || bad "sheet page $page does not name $n"
  for stage in rough finish; do
    gap=$(awk -v b="name=$n" -v a="attr elec_${stage}_space" '
      /^#/ { here = index($0, " " b " ") > 0 } here && index($0, a " = ") { sub(/.*= /, ""); print; exit }' <<<"$dump")
    shown=$(printf '%g' "${gap#-}")
    grep -qF -- "$shown" <<<"$text" || bad "sheet page $page ($n) lacks its $stage gap $shown"
  done
  if [ $n = E1 ]; then   # its list row with the EDM position, the chamfer column, the bar code, the material
    for want in "1 E1 48.000 40.000 26.000" "C角" "*E1*" "紫铜"; do
      grep -qF -- "$want" <<<"$text" || bad "E1's sheet lacks: $want"
    done
  fi
  pdfseparate -f $page -l $page "$job/M2026-sheets.pdf" "$tmp/page-$n.pdf"
  "$src/tests/sheetlists/sheet_text_overlaps.py" "$tmp/page-$n.pdf" >"$tmp/overlaps-$n.txt" 2>&1 ||
    bad "texts of $n's EDM sheet overlap or leave the page: $(head -3 "$tmp/overlaps-$n.txt")"
done

# The workbooks: every electrode on a row of the EDM list and the blank list.
for book in M2026_edm_list M2026_blanks; do
  cells=$(/usr/bin/python3 "$src/tests/sheetlists/read_workbook.py" "$e/M2026/$book.xlsx")
  for n in $electrodes; do
    grep -qE "^[A-Z]+[0-9]+=$n(\||$)" <<<"$cells" || bad "$book.xlsx has no cell holding $n"
  done
done

# The STEP electrodes read back with the volume of the body in the part.
for n in $electrodes; do
  "$kxrun" --part "$e/M2026/step/$n.stp" --save "$tmp/$n.prt" >/dev/null
  read_back=$("$kxrun" --dump "$tmp/$n.prt" | awk '/solid body volume=/ { sub(/.*volume=/, ""); print $1; exit }')
  in_part=$(awk -v b="name=$n" '/^#/ { here = index($0, " " b " ") > 0 && / type=70\/0 / }
    here && /solid body volume=/ { sub(/.*volume=/, ""); print $1; exit }' <<<"$dump")
  awk -v a="$read_back" -v b="$in_part" 'BEGIN { exit !(a != "" && (a - b) ^ 2 < 1e-4) }' ||
    bad "$n.stp reads back with volume ${read_back:-none}, the part's $n has $in_part"
  "$kxrun" --dump "$tmp/$n.prt" | grep -q " type=70/0 name=$n " || bad "$n.stp reads back without its name"
done

# The NC files: their operations are the part's, their tools the operations'.
ops=$(awk '/ type=100\// && match($0, / name=[^ ]+/) { print substr($0, RSTART + 6, RLENGTH - 6) }' <<<"$dump")
info=$(iconv -f gbk -t utf-8 "$e"/NC/E01/M2026.postinfo | tr '^' '\n')
mapfile -t nc < <(cd "$e/NC" && find . -name '*.nc' -o -name '*.tap' | sort)
[ ${#nc[@]} -ge 2 ] || bad "the job posted ${#nc[@]} NC files"
for f in "${nc[@]}"; do
  group=$(basename "${f%.*}")
  grep -qx "group_name:$group" <<<"$info" || bad "$f: its group $group is not in the programme information"
  while read -r op; do
    grep -qx "$op" <<<"$ops" || bad "$f names an operation $op the part does not hold"
  done < <(grep -oE '^(N[0-9]+ )?\([A-Z][A-Z0-9_.-]*\)$' "$e/NC/$f" | sed -E 's/^(N[0-9]+ )?\((.*)\)$/\2/')
  want=$(awk -F: -v g="$group" '$1 == "group_name" { here = ($2 == g) } here && $1 == "tool_number" { print $2; exit }' <<<"$info")
  grep -qE "(^| )T0*$want M0?6" "$e/NC/$f" || bad "$f does not change to T$want, the tool its group holds"
done

# The quote: a line for each electrode, none for the insert.
for n in $electrodes; do
  [ "$(grep -c "电极名称: $n," "$job/transcripts/price.txt")" = 1 ] || bad "the quote does not list $n once"
done
grep -q "电极名称: INSERT" "$job/transcripts/price.txt" && bad "the quote prices the insert"

[ $fail = 0 ] || { echo "----- the job's summary:"; cat "$tmp/job.log"; exit 1; }
echo "the main job's chain holds at every hand-off"
