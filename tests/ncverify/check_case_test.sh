#!/usr/bin/env bash
# The known-faults gate of check-case.sh, with a stand-in verifier that
# prints set findings: a listed finding passes, a new one, a worse one and a
# listed one no longer found fail, a shadowed or datum-chamfer note is held
# to nothing (one not listed passes, one whose line was listed is no longer
# found), and a
# run that posts nothing passes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/build/bin" "$tmp/run/drives/e" "$tmp/run/conf"
touch "$tmp/part.prt" "$tmp/run/drives/e/A.nc"
cat >"$tmp/build/bin/ncverify" <<'V'
#!/usr/bin/env bash
[ -n "${FAKE_FINDINGS:-}" ] || exit 0
printf '%b' "$FAKE_FINDINGS"; exit 1
V
chmod +x "$tmp/build/bin/ncverify"
export KX_BUILD_DIR=$tmp/build KX_NCVERIFY_KNOWN=$tmp/known.txt
printf '# comment\nc/one drives/e/A.nc OP1 gouge/part 0.300 a reason\n' >"$tmp/known.txt"
failures=0
expect() {  # expect STATUS WHAT FINDINGS
  local want=$1 what=$2
  FAKE_FINDINGS=$3 "$here/check-case.sh" c/one "$tmp/run" "$tmp/part.prt" >"$tmp/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $what: status $got, wanted $want"; cat "$tmp/out"; failures=1; fi
}
listed='drives/e/A.nc\tOP1\tgouge/part\t0.305\tNC line 3\n'
expect 0 "a listed finding within its figure" "$listed"
expect 1 "a listed finding grown worse" 'drives/e/A.nc\tOP1\tgouge/part\t0.400\tNC line 3\n'
expect 1 "a finding not listed" "${listed}drives/e/A.nc\tOP2\trapid/blank\t1.000\tNC line 9\n"
expect 1 "a listed finding no longer found" ""
expect 0 "material under the part's overhang, a note beside a listed finding" \
  "${listed}drives/e/A.nc\tF\tshadowed/E1\t12.000\tunder the overhang\n"
expect 0 "what no tool fits on the base's datum chamfer, a note beside a listed finding" \
  "${listed}drives/e/A.nc\tF\tdatum-chamfer/E1\t7.000\ton the base's datum chamfer\n"
printf 'c/one drives/e/A.nc F unreached/E1 7.000 the chamfer round, once listed\n' >>"$tmp/known.txt"
expect 1 "a listed unreached line that is now a datum-chamfer note" \
  "${listed}drives/e/A.nc\tF\tdatum-chamfer/E1\t7.000\ton the base's datum chamfer\n"
rm "$tmp/run/drives/e/A.nc"
printf '' >"$tmp/known.txt"
expect 0 "a run that posts nothing" ""
exit $failures
