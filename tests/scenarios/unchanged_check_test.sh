#!/usr/bin/env bash
# The "unchanged" judgement of run-case.sh, with a stand-in kxrun that runs
# the real one and then, as a command saving over its own input would,
# writes another part over the part it was given (and over what it saved):
# the case must fail, since the part the run started from is gone. Run by
# the real kxrun the same case passes.
#
#   unchanged_check_test.sh   (KX_SOURCE_DIR, KX_BUILD_DIR set)
set -uo pipefail
src=${KX_SOURCE_DIR:?KX_SOURCE_DIR is not set}
build=${KX_BUILD_DIR:?KX_BUILD_DIR is not set}
case_dir=$src/tests/scenarios/active_axes_placer/fault-box-then-keep
other=$src/tests/data/assembly/mould.prt
[ -f "$case_dir/unchanged" ] || { echo "FAIL: $case_dir is no longer an unchanged case"; exit 1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
# the build as it is, but for kxrun
mkdir -p "$tmp/build/bin"
for e in "$build"/*; do [ "${e##*/}" = bin ] || ln -s "$e" "$tmp/build/"; done
for e in "$build"/bin/*; do ln -s "$e" "$tmp/build/bin/"; done
rm "$tmp/build/bin/kxrun"
cat >"$tmp/build/bin/kxrun" <<K
#!/usr/bin/env bash
"$build/bin/kxrun" "\$@"; rc=\$?
part= save=
while [ \$# -gt 0 ]; do case \$1 in --part) part=\$2; shift;; --save) save=\$2; shift;; esac; shift; done
if [ -n "\$part" ] && [ -n "\$save" ] && [ "\${save##*/}" = out.prt ]; then
  cp "$other" "\$part"; [ ! -f "\$save" ] || cp "$other" "\$save"
fi
exit \$rc
K
chmod +x "$tmp/build/bin/kxrun"
failures=0
KX_BUILD_DIR=$tmp/build bash "$src/tests/scenarios/run-case.sh" "$case_dir" >"$tmp/over.txt" 2>&1
if [ $? -eq 0 ] || ! grep -q "the run changed the part" "$tmp/over.txt"; then
  echo "FAIL: a run that saved another part over its input passed the unchanged check"; cat "$tmp/over.txt"; failures=1
fi
if ! bash "$src/tests/scenarios/run-case.sh" "$case_dir" >"$tmp/real.txt" 2>&1; then
  echo "FAIL: the case fails by the real kxrun"; cat "$tmp/real.txt"; failures=1
fi
exit $failures
