#!/usr/bin/env bash
# The verifier's command line as a caller sees it: the control reading of
# the golden programme passes (exit 0), a planted fault is a finding line
# (exit 1), a call it cannot answer is exit 2 with a message.
#
#   cli_test.sh NCVERIFY SOURCE_DIR
set -uo pipefail
ncverify=$1 src=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
posts=$src/host/src/cam/install/MACH/resource/postprocessor
mkdir -p "$tmp/FANUC_3X"
cp "$src/tests/cam/post/golden/prog_1_fanuc_3x.nc" "$tmp/FANUC_3X/sound.nc"
sed 's/T2 M06 (R5)/T0 M06 (R5)/' "$tmp/FANUC_3X/sound.nc" >"$tmp/FANUC_3X/t0.nc"
printf '%%\nO0001 (ONE)\n(OP)\nT1 M06 (D10)\nG00 G90 X0. Y0.\nG43 Z5. H1\nM30\n%%\n' >"$tmp/one.nc"
failures=0
expect() {  # expect STATUS WHAT PATTERN ARGS...
  local want=$1 what=$2 pattern=$3; shift 3
  "$ncverify" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ] || { [ -n "$pattern" ] && ! grep -q -e "$pattern" "$tmp/out" "$tmp/err"; }; then
    echo "FAIL $what: status $got (wanted $want), output:"; cat "$tmp/out" "$tmp/err"; failures=1
  fi
}
expect 0 "the golden programme" '' --judges control --posts "$posts" "$tmp/FANUC_3X/sound.nc"
expect 1 "a tool change to T0" $'\tcontrol/T0\t1.000\tNC line 26:' --judges control --posts "$posts" "$tmp/FANUC_3X/t0.nc"
expect 2 "an unknown judge" 'unknown judge' --judges paint "$tmp/FANUC_3X/sound.nc"
expect 2 "no post list" 'no post list' --judges control --posts "$tmp" "$tmp/FANUC_3X/sound.nc"
expect 2 "the sweep without a part" 'usage' --judges sweep "$tmp/FANUC_3X/sound.nc"
expect 2 "a part that is not there" 'cannot read' --part "$tmp/none.prt" --posts "$posts" "$tmp/one.nc"
exit $failures
