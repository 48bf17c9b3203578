#!/usr/bin/env bash
# Judges the NC files a scenario case's run left (ncverify: the sweep against
# the part they were programmed on, the control reading against the post
# definitions, the material each body is left with), and holds the findings
# to known_faults.txt:
#
#   check-case.sh CASE_NAME RUN_DIR PART [CASE_DIR]
#
# RUN_DIR is the case's temporary folder (conf/, drives/, ...); PART the
# part the run saved, or the part it started from when it saved none.
# CASE_DIR's file nc-bodies (lines "PATTERN BODY", # for comments) names the
# electrode the NC files matching PATTERN (a shell pattern on their paths
# below RUN_DIR) are meant for: those are checked a second time against
# that solid alone (ncverify --as-part), whatever their set-up holds.
# Material under the part's own overhang (shadowed) and what no tool fits on
# the base's datum chamfer (datum-chamfer) are printed as notes.
# Every finding must be listed for the case, no worse than listed, and
# every listed line must still be found, so the list only shrinks as the
# generators are mended. Exit status: 0 passed (or nothing posted), 1 not.
set -uo pipefail
[ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: check-case.sh CASE_NAME RUN_DIR PART [CASE_DIR]" >&2; exit 1; }
name=$1 run=$2 part=$3 case_dir=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
build=${KX_BUILD_DIR:?KX_BUILD_DIR is not set}
verifier=$build/bin/ncverify
posts=$build/install/MACH/resource/postprocessor
known=${KX_NCVERIFY_KNOWN:-$here/known_faults.txt}

mapfile -t files < <(cd "$run" && find . -path ./conf -prune -o -type f \
  \( -iname '*.nc' -o -iname '*.tap' -o -iname '*.ptp' -o -iname '*.mpf' -o -iname '*.eia' \) -print | sed 's#^\./##' | sort)
listed=$(awk -v c="$name" '!/^#/ && $1 == c' "$known")
[ ${#files[@]} -gt 0 ] || [ -n "$listed" ] || exit 0
if [ ${#files[@]} -eq 0 ]; then
  echo "ncverify $name: known_faults.txt lists findings but the run posted no NC file"; exit 1
fi
[ -x "$verifier" ] || { echo "ncverify $name: $verifier is not built"; exit 1; }
[ -f "$part" ] || { echo "ncverify $name: no part $part to check the NC files against"; exit 1; }

out=$(cd "$run" && "$verifier" --part "$part" --conf "$run/conf" --drives "$run/drives" --posts "$posts" "${files[@]}" 2>&1)
rc=$?
if [ $rc -ge 2 ]; then
  echo "$out"; echo "ncverify $name: the check could not be made"; exit 1
fi
if [ -n "$case_dir" ] && [ -f "$case_dir/nc-bodies" ]; then
  while read -r pattern body _; do
    [ -z "$pattern" ] || [[ "$pattern" == \#* ]] && continue
    meant=()
    for f in "${files[@]}"; do [[ "$f" == $pattern ]] && meant+=("$f"); done
    if [ ${#meant[@]} -eq 0 ]; then echo "ncverify $name: nc-bodies: no NC file matches $pattern"; exit 1; fi
    more=$(cd "$run" && "$verifier" --part "$part" --conf "$run/conf" --drives "$run/drives" --as-part "$body" \
      "${meant[@]}" 2>&1)
    rc=$?
    if [ $rc -ge 2 ]; then
      echo "$more"; echo "ncverify $name: the check against $body could not be made"; exit 1
    fi
    out=$(printf '%s\n%s' "$out" "$more")
  done <"$case_dir/nc-bodies"
fi

# findings: FILE OP KIND/BODY VALUE detail; known: CASE FILE OP KIND/BODY VALUE reason
awk -F'\t' -v c="$name" -v known="$known" '
  BEGIN {
    while ((getline line < known) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      split(line, w, /[ \t]+/)
      if (w[1] != c) continue
      key = w[2] " " w[3] " " w[4]
      if (key in want) { print "ncverify " c ": known_faults.txt lists " key " twice"; bad = 1 }
      want[key] = w[5]
    }
  }
  NF < 4 { next }
  # shadowed: material under the overhang of the part itself; datum-chamfer:
  # what no tool fits on the datum chamfer of a base or in the corner it cuts,
  # a mark whose form nothing uses; notes, no findings
  $3 ~ /^(shadowed|datum-chamfer)\// { printf "ncverify %s: note: %s %s %s %s  %s\n", c, $1, $2, $3, $4, $5; next }
  {
    key = $1 " " $2 " " $3
    printf "ncverify %s: %s %s %s %s  %s\n", c, $1, $2, $3, $4, $5
    seen[key] = 1
    if (!(key in want)) { print "  NEW: not in tests/ncverify/known_faults.txt"; bad = 1; next }
    limit = want[key] + (want[key] * 0.1 > 0.01 ? want[key] * 0.1 : 0.01)
    if ($4 + 0 > limit) { printf "  WORSE: listed as %s\n", want[key]; bad = 1 }
  }
  END {
    for (k in want) if (!(k in seen)) { printf "ncverify %s: %s no longer found: take its line out of known_faults.txt\n", c, k; bad = 1 }
    exit bad
  }' <<<"$(printf '%s\n' "$out" | grep -v '^$')"
