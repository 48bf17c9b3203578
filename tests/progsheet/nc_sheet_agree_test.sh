#!/usr/bin/env bash
# The set-up sheet, its workbook, the programme information file and the NC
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
set -euo pipefail
export LC_ALL=C
src=${KX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KX_BUILD_DIR:-$src/build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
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
  local name=$1 expected=$2
  KX_KEEP_CASE=$tmp/$name KX_SOURCE_DIR=$src KX_BUILD_DIR=$build \
    bash "$src/tests/scenarios/run-case.sh" "$src/tests/scenarios/spark_setup_sheet_grouped/$name" \
    >"$tmp/$name.log" 2>&1 || { cat "$tmp/$name.log"; fail "the case $name failed"; }
  [ -f "$tmp/$name/sheets.pdf" ] || "$build/bin/kxrun" --conf "$tmp/$name/conf" --drives "$tmp/$name/drives" \
    --part "$tmp/$name/out.prt" --sheets "$tmp/$name/sheets.pdf" >/dev/null 2>&1
  # the sheet read as the machinist reads it: a value under every heading title
  $py "$src/tests/progsheet/heading_columns.py" "$tmp/$name/sheets.pdf" 备注 >"$tmp/$name.heading" ||
    fail "$name: $(cat "$tmp/$name.heading")"
  local want; want=$(echo "$expected" | tr ';' '\n' | sort)
  local what
  for what in nc info book sheet; do
    local got; got=$(${what}_numbers "$tmp/$name")
    [ "$got" = "$want" ] || fail "$name: the $what names
$got
where every output should name
$want"
  done
}

check_case tool-source-0 "E1-R01 1;E1-F01 3;E1-R02 1;E1-F02 3"
check_case tool-source-1 "E1-R01 5;E1-F01 6"
check_case twin-named-setups "E1-R01 1;E1-R02 1"
echo "every case's sheet, workbook, information file and NC agree"
