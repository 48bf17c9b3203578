#!/usr/bin/env bash
# The check of two cases of spark_setup_sheet_grouped (their `check`
# files), on the folder the case's run left. The set-up sheet names and
# draws what its programmes cut, judged on the PDF's own drawing (the bars read back by sheet_codes.py, the strokes by
# tests/sheetlists/view_outline.py, the texts by pdftotext) against the
# saved part's own boxes (kxrun --dump):
#  - planner-every-group: E1 and E2 planned apart (a frame and a workpiece
#    each), all four groups picked: a first page per electrode, each
#    coding its electrode, drawing its outline in the top view, giving its
#    size, and listing only its own groups;
#  - two-electrodes: one programme over E1 and E2: one page coding both.
#
#   sheet_per_electrode_check.sh planner-every-group|two-electrodes CASE_FOLDER BUILD_DIR SOURCE_DIR
set -euo pipefail
# The information files are code page 936 text: read as bytes.
export LC_ALL=C
which=$1 case_tmp=$2 build=$3 src=$4
. "$src/tests/progsheet/case_sheets.sh"
case_sheets "$case_tmp" "$build" >/dev/null
# The case's folder seen under its name, beside the check's own files.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ln -s "$case_tmp" "$tmp/$which"
py=/usr/bin/python3
fail() { echo "$*"; exit 1; }

read_case() {
  "$build/bin/kxrun" --dump "$tmp/$1/out.prt" >"$tmp/$1.dump"
  $py "$src/tests/progsheet/sheet_codes.py" "$tmp/$1/sheets.pdf" >"$tmp/$1.codes"
}

# The extents of the named body's box in the dump: "DX DY DZ".
extents() {
  awk -v want="$2" '
    / type=70\/0 / { here = index($0, " name=" want " ") > 0 }
    here && /solid body volume=/ {
      match($0, /box=\([^)]*\)-\([^)]*\)/); b = substr($0, RSTART + 5, RLENGTH - 6)
      split(b, corner, /\)-\(/); split(corner[1], lo, ", "); split(corner[2], hi, ", ")
      print hi[1] - lo[1], hi[2] - lo[2], hi[3] - lo[3]; exit }' "$tmp/$1.dump"
}

# The object code of a page: the code in the NC folder's band right of the
# mould number's (the band lies between 169 and 181 mm).
object_codes() { awk -v p="$2" '$1 == p && $3 > 169 && $3 < 181 && $2 >= 220 { print $4 }' "$tmp/$1.codes"; }

# The workbook and the programme information file of the electrode $1
# whose page gives the size $2.
files_of_electrode() {
  local nc=$tmp/planner-every-group/drives/e/NC info book header total sum
  info=$nc/prepared_$1.postinfo book=$nc/prepared_$1.xlsx
  [ -f "$info" ] || fail "no programme information file of $1"
  header=$(head -n 1 "$info" | tr -d '\r')
  case "$header" in *"^solid_kl_size:$2^"*) ;; *) fail "$1's information file: '$header', its page $2" ;; esac
  total=$(echo "$header" | sed -n 's/.*\^all_mach_time:\([0-9]*\)\^.*/\1/p')
  sum=$(tail -n +2 "$info" | sed -n 's/.*\^machine_time:\([0-9]*\)\^.*/\1/p' | awk '{ s += $1 } END { print s + 0 }')
  [ -n "$total" ] && [ "$total" -eq "$sum" ] || fail "$1's information file totals '$total', its lines $sum"
  echo "$total" >"$tmp/$1.total"
  [ "$(tail -n +2 "$info" | grep -c "^group_name:$1-")" -eq 2 ] &&
    [ "$(tail -n +2 "$info" | grep -vc "^group_name:$1-")" -eq 0 ] || fail "$1's information file: $(cat "$info")"
  [ -f "$book" ] || fail "no workbook of $1"
  $py "$src/tests/workbook/read_pictures.py" "$book" 2>/dev/null >"$tmp/$1.cells"
  cell() { awk -v c="$1" 'index($0, c "=") == 1 { sub(/\|.*/, ""); print substr($0, length(c) + 2) }' "$tmp/$2.cells"; }
  [ "$(cell K2 "$1")" = "$1" ] || fail "$1's workbook names the electrode '$(cell K2 "$1")'"
  [ "$(cell K3 "$1")" = "$2" ] || fail "$1's workbook gives the size '$(cell K3 "$1")', its page $2"
  [ "$(cell H3 "$1")" = "$total" ] || fail "$1's workbook totals '$(cell H3 "$1")', its information file $total"
  local rows; rows=$(grep -E '^B([6-9]|[1-9][0-9])=E[0-9]+-' "$tmp/$1.cells" | sed 's/^B[0-9]*=//' | sort -u)
  [ "$(echo "$rows" | grep -c "^$1-")" -eq 2 ] && [ "$(echo "$rows" | grep -vc "^$1-")" -eq 0 ] ||
    fail "$1's workbook lists '$rows'"
  [ "$(grep -c ' bmp ' "$tmp/$1.cells")" -eq 1 ] || fail "$1's workbook holds no picture"
  # Nothing of the views, dimensions or texts is cut at the picture's edge.
  local ink; ink=$($py "$src/tests/progsheet/picture_edge_ink.py" "$book" | awk '{ print $2 }')
  [ "$ink" = 0 ] || fail "$1's picture has $ink dark pixels at its edge: something drawn is cut"
  $py -c 'import hashlib, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(hashlib.md5(b"".join(z.read(n) for n in sorted(z.namelist()) if n.startswith("xl/media/"))).hexdigest())' \
    "$book" >>"$tmp/pictures"
}

case "$which" in
  planner-every-group)
read_case planner-every-group
pages=$(awk '{ print $1 }' "$tmp/planner-every-group.codes" | sort -u | wc -l)
[ "$pages" -eq 2 ] || fail "planner-every-group: $pages pages with codes, not one page per electrode"
seen=""
for page in 1 2; do
  name=$(object_codes planner-every-group "$page")
  case "$name" in E1 | E2) ;; *) fail "page $page codes '$name' as its electrode" ;; esac
  seen="$seen $name"
  read -r dx dy dz <<<"$(extents planner-every-group "$name")"
  [ -n "$dz" ] || fail "no box of $name in the saved part"
  # Every programme listed on the page is one of its electrode's.
  others=$(awk -v p="$page" -v n="$name" '$1 == p && $3 < 169 && index($4, n "-") != 1' \
    "$tmp/planner-every-group.codes")
  [ -z "$others" ] || fail "page $page of $name lists other programmes: $others"
  mine=$(awk -v p="$page" -v n="$name" '$1 == p && $3 < 169 && index($4, n "-") == 1' \
    "$tmp/planner-every-group.codes" | wc -l)
  [ "$mine" -eq 2 ] || fail "page $page lists $mine of $name's two programmes"
  # The top view's longest strokes stand in the proportion of its sides.
  read -r h v count <<<"$($py "$src/tests/sheetlists/view_outline.py" "$tmp/planner-every-group/sheets.pdf" \
    "$page" 8 107 68 168)"
  awk -v h="$h" -v v="$v" -v a="$dx" -v b="$dy" 'BEGIN {
    drawn = (h > v ? h / v : v / h); own = (a > b ? a / b : b / a)
    exit !(v > 0 && drawn / own > 0.98 && drawn / own < 1.02) }' ||
    fail "page $page: the top view's longest strokes $h x $v are not $name's outline $dx x $dy"
  # Its size note: the three extents, in whatever order the frame gives.
  want=$(printf '%s\n' "$dx" "$dy" "$dz" | awk '{ printf "%g\n", $1 }' | sort -n | tr '\n' ' ')
  sizes=$(pdftotext -f "$page" -l "$page" -raw "$tmp/planner-every-group/sheets.pdf" - |
    grep -Eo '^[0-9.]+x[0-9.]+x[0-9.]+$' || true)
  [ "$(echo "$sizes" | wc -w)" -eq 1 ] || fail "page $page shows the sizes '$sizes'"
  got=$(echo "$sizes" | tr 'x' '\n' | awk '{ printf "%g\n", $1 }' | sort -n | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "page $page gives $sizes for $name, whose box is $dx x $dy x $dz"
  files_of_electrode "$name" "$sizes"
  # Its total: the page's 总时间 is its own information file's.
  shown=$(pdftotext -f "$page" -l "$page" -layout "$tmp/planner-every-group/sheets.pdf" - |
    sed -n 's/^总时间 *\([0-9]*\) .*/\1/p' | head -n 1)
  [ "$shown" = "$(cat "$tmp/$name.total")" ] ||
    fail "page $page totals '$shown', $name's information file $(cat "$tmp/$name.total")"
done
[ ! -e "$tmp/planner-every-group/drives/e/NC/prepared.postinfo" ] ||
  fail "a programme information file of the part beside the electrodes' own"
[ "$(cat "$tmp"/pictures | sort -u | wc -l)" -eq 2 ] || fail "the two workbooks show one picture"

[ "$(echo $seen | tr ' ' '\n' | sort -u | wc -l)" -eq 2 ] || fail "the pages code$seen"
echo "a sheet per electrode:$seen"
    ;;
  two-electrodes)
read_case two-electrodes
codes=$(object_codes two-electrodes 1 | sort | tr '\n' ' ')
[ "$codes" = "E1 E2 " ] || fail "two-electrodes: the programme over E1 and E2 codes '$codes'"
echo "one programme over two codes $codes"
    ;;
  *) fail "no such case: $which" ;;
esac
