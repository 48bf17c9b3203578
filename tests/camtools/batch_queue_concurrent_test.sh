#!/usr/bin/env bash
# Two batch-queue processors on one queue folder at once (two kxrun
# sessions, one pass each over eight queued parts), judged against one
# processor alone on the same queue: every part is computed by one of them
# only (each finished row once over both windows), nothing of a job stays
# in the queue folder (no stray part, record or claim folder), no part is
# listed as damaged, and the parts in the ok folder read back (kxrun
# --dump) as the solo run's do.
set -euo pipefail
export LC_ALL=C
src=${KX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
build=${KX_BUILD_DIR:-$src/build}
kxrun=$build/bin/kxrun
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*"; exit 1; }
count=8

"$kxrun" --commands "$build/test-commands" --workdir "$tmp/w0" --save "$tmp/scene.prt" workflow_scene >/dev/null
mkdir -p "$tmp/start/e"
"$kxrun" --part "$tmp/scene.prt" --commands "$build/test-commands" --workdir "$tmp/w1" --drives "$tmp/start" \
  --app cam cam_setup_scene batch_queue_scene >/dev/null
q=$tmp/start/e/q
for i in $(seq -w 1 $count); do cp "$q/a.prt" "$q/p$i.prt"; done
rm -rf "$q/a.prt" "$q/a.temp" "$q/b.prt" "$q/ret"
printf 'window set 2002 E:\\q\nwindow press 2006\nwindow press 2003\nwindow show 2001\ncancel\n' >"$tmp/pass.answers"

# one pass of a processor on the drives $1, its transcript in $2
pass() {
  "$kxrun" --part "$tmp/scene.prt" --workdir "$tmp/w_$2" --drives "$1" --app cam --answers "$tmp/pass.answers" \
    toolpath_batch_queue >"$tmp/$2.txt" 2>&1 || fail "the processor $2 failed: $(tail -5 "$tmp/$2.txt")"
}

cp -R "$tmp/start" "$tmp/solo"
pass "$tmp/solo" solo
cp -R "$tmp/start" "$tmp/duo"
pass "$tmp/duo" one &
first=$!
pass "$tmp/duo" two &
second=$!
wait $first || fail "the first processor failed"
wait $second || fail "the second processor failed"

# The finished rows of both windows: each part once.
finished=$(cat "$tmp/one.txt" "$tmp/two.txt" | sed -n 's/^\[shown\] list 2001 row [0-9]*: \(p[0-9]*\) | [^|]* | 正常 .*/\1/p' | sort)
[ "$finished" = "$(seq 1 $count | sed 's/^/p/' | sort)" ] || fail "finished rows over both windows: $(echo $finished)"
! grep -l '无法打开\|damaged' "$tmp/one.txt" "$tmp/two.txt" || fail "a processor found a part damaged"
left=$(cd "$tmp/duo/e/q" && ls -A | grep -v '^ok$\|^kx_background.dat$' || true)
[ -z "$left" ] || fail "left in the queue folder: $left"
[ "$(ls "$tmp/duo/e/q/ok")" = "$(ls "$tmp/solo/e/q/ok")" ] || fail "the ok folders differ: $(ls "$tmp/duo/e/q/ok")"
for part in "$tmp"/solo/e/q/ok/*.prt; do
  name=$(basename "$part")
  "$kxrun" --dump "$part" | sed 1d >"$tmp/solo.dump"
  "$kxrun" --dump "$tmp/duo/e/q/ok/$name" | sed 1d >"$tmp/duo.dump"
  cmp -s "$tmp/solo.dump" "$tmp/duo.dump" || fail "$name differs from the solo run's: $(diff "$tmp/solo.dump" "$tmp/duo.dump" | head -5)"
done
echo "two processors computed each of $count jobs once, as one processor does"
