#!/usr/bin/env bash
# The check of three cases of spark_setup_sheet_grouped (their `check`
# files), on the folder the case's run left. The set-up sheet, its
# workbook, the programme information file and the NC
# name the same programmes and the same tool numbers, each read back by a
# reader of this test's own: the NC as a control reads it (the T word of
# each M06 block, the H word of the G43 block after it), the information
# file by its fields, the workbook by openpyxl (tests/workbook/read_pictures.py)
# and the sheet by pdftotext. Cases of spark_setup_sheet_grouped:
#  - tool-source-0, tool-source-1: operations numbered 5 and 6 by the
#    tool-number command over tools of their own numbers 1 and 3; the
#    source key decides which, and every output shows that one; the first
#    with four programmes over two machining systems of one electrode;
#  - twin-named-setups: two electrodes of one name, a sheet each: every
#    programme posted keeps its row.
# Each sheet is also read under its heading (heading_columns.py): every
# title of the templates' heading has its values below it (a remark may
# be empty: a programme without one).
#
#   nc_sheet_agree_check.sh CASE_FOLDER PROGRAMME=NUMBER;... BUILD_DIR SOURCE_DIR
#   (the programmes every output should name with their tool numbers)
set -euo pipefail
export LC_ALL=C
case_tmp=$1 expected=$2 build=$3 src=$4
. "$src/tests/progsheet/case_sheets.sh"
case_sheets "$case_tmp" "$build" >/dev/null
py=/usr/bin/python3
fail() { echo "$*"; exit 1; }

# PROGRAMME NUMBER lines of one source, sorted.
nc_numbers() {
  local f
  for f in $(find "$1/drives" -name '*.nc' -o -name '*.tap' | sort); do
    awk -v prog="$(basename "${f%.*}")" '
      { sub(/\(.*/, "") }
      / M06/ { for (i = 1; i <= NF; ++i) if ($i ~ /^T[0-9]+$/) t = substr($i, 2); if (!first) first = t; expect_h = 1 }
      / G43 / && expect_h { h = ""; for (i = 1; i <= NF; ++i) if ($i ~ /^H[0-9]+$/) h = substr($i, 2)
                            if (h != t) { print "H" h " after T" t > "/dev/stderr"; bad = 1 }
                            expect_h = 0 }
      END { if (bad) exit 1; print prog, first }' "$f" || fail "$f: a length register differs from its tool number"
  done | sort
}

info_numbers() {
  # no line break ends a file's last line
  find "$1/drives" -name '*.postinfo' -exec sh -c 'tail -n +2 "$1"; echo' _ {} \; | tr -d '\r' |
    sed -n 's/.*\^prog_name:\([^^]*\)\^.*\^tool_number:\([0-9-]*\)\^.*/\1 \2/p' | sort
}

book_numbers() {
  local b
  for b in $(find "$1/drives" -name '*.xlsx' | sort); do
    $py "$src/tests/workbook/read_pictures.py" "$b" 2>/dev/null |
      awk -F= '/^B[0-9]+=/ { row = substr($1, 2); name[row] = $2 }
               /^C[0-9]+=T[0-9]+$/ { row = substr($1, 2); t[row] = substr($2, 2) }
               END { for (r in t) if (r in name) print name[r], t[r] }'
  done | sort
}

sheet_numbers() {
  pdftotext -raw "$1/sheets.pdf" - | awk '$3 ~ /^T[0-9]+$/ && $2 ~ /^[0-9]+$/ { print $1, substr($3, 2) }' | sort
}

check_case() {
  local dir=$1 expected=${2//=/ }
  # the sheet read as the machinist reads it: a value under every heading title
  $py "$src/tests/progsheet/heading_columns.py" "$dir/sheets.pdf" 备注 >"$dir/check-heading.txt" ||
    fail "$(cat "$dir/check-heading.txt")"
  local want; want=$(echo "$expected" | tr ';' '\n' | sort)
  local what
  for what in nc info book sheet; do
    local got; got=$(${what}_numbers "$dir")
    [ "$got" = "$want" ] || fail "the $what names
$got
where every output should name
$want"
  done
}

check_case "$case_tmp" "$expected"
echo "the sheet, workbook, information file and NC agree"
