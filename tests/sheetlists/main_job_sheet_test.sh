#!/usr/bin/env bash
# The README's main job ends with the sample electrode's EDM sheet as a PDF:
# runs scripts/main-job.sh into a temporary folder and reads the PDF back
# with pdftotext (poppler-utils), an independent reader, for the sheet's
# texts: the electrode's name, its spark gaps and counts, its material, the
# chamfer label and the EDM list row; and that no two of its texts overlap.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
KX_MAIN_JOB_OUT=$tmp "$source_dir/scripts/main-job.sh" > "$tmp/job.log" 2>&1 || {
  cat "$tmp/job.log"; echo "main job failed"; exit 1; }
[ -s "$tmp/sample-sheet.pdf" ] || { echo "no sheet PDF written"; exit 1; }
text=$(pdftotext -layout "$tmp/sample-sheet.pdf" -)
# Columns are laid out with runs of spaces whose length follows the page's
# layout: compare with every run squeezed to one space.
squeezed=$(tr -s ' ' <<<"$text")
fail=0
# what the sheet must show                  why
for want in \
  "E1" \
  "0.2" "0.05" \
  "紫铜" \
  "C角" \
  "48.000   40.000   26.000" \
  "*E1*" \
  "第 1/1 页"; do
  if ! grep -qF -- "$(tr -s ' ' <<<"$want")" <<<"$squeezed"; then echo "the sheet PDF lacks: $want"; fail=1; fi
done
# The electrode's spark values in the PDF are those of its record.
dump=$("$source_dir/build/bin/kxrun" --dump "$tmp/sample-result.prt")
for attr in elec_rough_space elec_finish_space; do
  value=$(grep -m1 -i "attr $attr = " <<<"$dump" | sed 's/.*= //')
  shown=$(printf '%g' "$value")
  grep -qF -- "$shown" <<<"$text" || { echo "the sheet PDF lacks $attr $shown"; fail=1; }
done
[ $fail -eq 0 ] || { echo "----- text of the PDF:"; echo "$text"; exit 1; }
# No text of the sheet lies over another or leaves the page (title-block
# values in their cells, captions in their rows, no bar-code placeholders).
"$source_dir/tests/sheetlists/sheet_text_overlaps.py" "$tmp/sample-sheet.pdf" || {
  echo "texts of the main job's sheet overlap or leave the page"; exit 1; }
if grep -qx '\*\*' <<<"$(pdftotext "$tmp/sample-sheet.pdf" -)"; then
  echo "the sheet shows a bar-code placeholder **"; exit 1
fi
echo "the main job's sheet PDF holds the sheet's texts, none over another"
