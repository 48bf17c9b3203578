#!/usr/bin/env bash
# Two and three batch-queue processors on one queue folder at once (kxrun
# sessions, one pass each over eight queued parts), judged against one
# processor alone on the same queue: every part is computed by one of them
# only (each finished row once over both windows), nothing of a job stays
# in the queue folder (no stray part, record or claim folder), no part is
# listed as damaged, and the parts in the ok folder read back (kxrun
# --dump) as the solo run's do. Then a processor killed while it holds a
# job, and another after it: every job ends in the ok folder as the solo
# run's, and a claim folder whose holder runs is left alone.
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
# n processors at once on one queue (two, then three): the finished rows of
# all windows hold each part once, nothing is left in the queue folder and
# the ok folder reads back as the solo run's.
together() {
  local n=$1 k names="" pids=""
  cp -R "$tmp/start" "$tmp/many$n"
  for k in $(seq 1 "$n"); do
    pass "$tmp/many$n" "p${n}_$k" &
    pids="$pids $!"
    names="$names $tmp/p${n}_$k.txt"
  done
  for k in $pids; do wait "$k" || fail "a processor of $n failed"; done
  finished=$(cat $names | sed -n 's/^\[shown\] list 2001 row [0-9]*: \(p[0-9]*\) | [^|]* | 正常 .*/\1/p' | sort)
  [ "$finished" = "$(seq 1 $count | sed 's/^/p/' | sort)" ] || fail "$n processors: finished rows over all windows: $(echo $finished)"
  ! grep -l '无法打开\|damaged' $names || fail "$n processors: a processor found a part damaged"
  left=$(cd "$tmp/many$n/e/q" && ls -A | grep -v '^ok$\|^kx_background.dat$' || true)
  [ -z "$left" ] || fail "$n processors: left in the queue folder: $left"
  [ "$(ls "$tmp/many$n/e/q/ok")" = "$(ls "$tmp/solo/e/q/ok")" ] || fail "$n processors: the ok folders differ: $(ls "$tmp/many$n/e/q/ok")"
  for part in "$tmp"/solo/e/q/ok/*.prt; do
    name=$(basename "$part")
    "$kxrun" --dump "$part" | sed 1d >"$tmp/solo.dump"
    "$kxrun" --dump "$tmp/many$n/e/q/ok/$name" | sed 1d >"$tmp/many.dump"
    cmp -s "$tmp/solo.dump" "$tmp/many.dump" || fail "$n processors: $name differs from the solo run's: $(diff "$tmp/solo.dump" "$tmp/many.dump" | head -5)"
  done
}
together 2
together 3

# A processor killed while it holds a job (kill -9 once its claim folder
# has a part in it), then another on the same queue: the killed one's jobs
# are taken back and computed, and the queue ends as the solo run's. A claim
# folder whose holder runs (this script) is left as it is.
cp -R "$tmp/start" "$tmp/killed"
kq=$tmp/killed/e/q
mkdir "$kq/~kx_claim_77"
cp "$q/p1.prt" "$kq/~kx_claim_77/held.prt"
echo "$$ $(hostname) 2026-12-29 03:00:00" >"$kq/~kx_claim_77/holder"
"$kxrun" --part "$tmp/scene.prt" --workdir "$tmp/w_killed" --drives "$tmp/killed" --app cam \
  --answers "$tmp/pass.answers" toolpath_batch_queue >"$tmp/killed.txt" 2>&1 &
victim=$!
for _ in $(seq 1 600); do
  ls "$kq"/~kx_claim_[0-9]/*.prt >/dev/null 2>&1 && break
  sleep 0.02
done
kill -9 $victim 2>/dev/null || true
wait $victim 2>/dev/null || true
ls "$kq"/~kx_claim_[0-9]/*.prt >/dev/null 2>&1 || fail "the processor was not killed holding a job: $(ls -A "$kq")"
pass "$tmp/killed" after
grep -q '中断的后台计算留下的零件放回计算目录' "$tmp/after.txt" || fail "no line says the killed processor's jobs were taken back"
left=$(cd "$kq" && ls -A | grep -v '^ok$\|^kx_background.dat$\|^~kx_claim_77$' || true)
[ -z "$left" ] || fail "left in the queue folder after the killed processor: $left"
[ "$(ls -A "$kq/~kx_claim_77")" = "$(printf 'held.prt\nholder')" ] || fail "a live processor's claim folder was touched"
[ "$(ls "$kq/ok")" = "$(ls "$tmp/solo/e/q/ok")" ] || fail "the ok folder after the killed processor: $(ls "$kq/ok")"
for part in "$tmp"/solo/e/q/ok/*.prt; do
  "$kxrun" --dump "$part" | sed 1d >"$tmp/solo.dump"
  "$kxrun" --dump "$kq/ok/$(basename "$part")" | sed 1d >"$tmp/after.dump"
  cmp -s "$tmp/solo.dump" "$tmp/after.dump" || fail "$(basename "$part") after the killed processor differs: $(diff "$tmp/solo.dump" "$tmp/after.dump" | head -5)"
done
echo "two and three processors computed each of $count jobs once, as one processor does; a killed one's jobs were taken back"
