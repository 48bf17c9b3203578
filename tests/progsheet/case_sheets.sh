# Sourced by the set-up sheet checks of spark_setup_sheet_grouped's cases.
# case_sheets CASE_FOLDER BUILD_DIR: prints the path of the saved part's
# sheets as one PDF, written as the case runner's sheet check writes it
# (kxrun --sheets in the case's folder, with its configuration and drives),
# so that the runner's check reads the same file afterwards and it is
# drawn once.
case_sheets() {
  local dir=$1 build=$2
  if [ ! -f "$dir/sheets.pdf" ]; then
    (cd "$dir" && "$build/bin/kxrun" --conf "$dir/conf" --drives "$dir/drives" --part "$dir/out.prt" \
       --sheets "$dir/sheets.pdf") >"$dir/check-sheets.txt" 2>&1 </dev/null ||
      { cat "$dir/check-sheets.txt" >&2; echo "the sheets could not be written as a PDF" >&2; return 1; }
  fi
  echo "$dir/sheets.pdf"
}
