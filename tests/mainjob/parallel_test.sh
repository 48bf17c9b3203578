#!/usr/bin/env bash
# Eight main jobs at once, as a shop's overnight batch runs one insert a
# process (each with its own configuration copy, work folder and output
# folder): every job ends with its summary, and the files of all eight are
# the same (NC byte for byte; workbooks and sheets by their texts), so no
# run took another's files or wrote into them.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
seq 1 8 | xargs -P 8 -I{} sh -c \
  "KX_MAIN_JOB_OUT='$tmp/job{}' '$src/scripts/main-job.sh' >'$tmp/log{}' 2>&1 || echo failed >'$tmp/failed{}'"
fail=0
for i in $(seq 1 8); do
  [ -e "$tmp/failed$i" ] && { echo "job $i failed:"; tail -5 "$tmp/log$i"; fail=1; continue; }
  grep -q "^== files" "$tmp/log$i" || { echo "job $i printed no summary"; fail=1; }
done
[ $fail = 0 ] || exit 1
# A job's files: NC as they are, workbooks and sheets as text, where the
# job's own folder (the part's path on the sheets, whole or shortened to its
# cell with "…") reads JOB and a date or time DATE (jobs may straddle a
# minute).
listing() {
  local e=$1/drives/e
  (cd "$e" && find . -type f -name '*.nc' -o -type f -name '*.tap' | sort | xargs cat)
  {
    for b in "$e"/M2026/*.xlsx; do /usr/bin/python3 "$src/tests/sheetlists/read_workbook.py" "$b" 2>/dev/null; done
    pdftotext "$1/M2026-sheets.pdf" -
  } | sed -E "s#$1#JOB#gI; s#[^ ]*/job[0-9]+/#JOB/#gI; s#[0-9]{4}[-./][0-9]{1,2}[-./][0-9]{1,2}([ T][0-9]{1,2}:[0-9]{2}(:[0-9]{2})?)?#DATE#g"
}
listing "$tmp/job1" >"$tmp/want"
[ -s "$tmp/want" ] || { echo "job 1 wrote nothing to compare"; exit 1; }
for i in $(seq 2 8); do
  listing "$tmp/job$i" >"$tmp/got$i"
  cmp -s "$tmp/want" "$tmp/got$i" || { echo "job $i's files differ from job 1's:"; diff "$tmp/want" "$tmp/got$i" | head; fail=1; }
done
[ $fail = 0 ] && echo "eight main jobs at once: each whole, all alike"
exit $fail
