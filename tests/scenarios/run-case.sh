#!/usr/bin/env bash
# Runs one scenario case folder through kxrun and compares what the run did
# with the case's expected files (format: tests/scenarios/README.md).
#
#   run-case.sh [--update] CASE_DIR          the case itself
#   run-case.sh --sweep K/N CASE_DIR         shard K of N of its fault sweep
#   run-case.sh --config-runs DIR CASE_DIR   the case's configuration sweep
#                                            (kxrun --config-each), its runs
#                                            left in DIR for the judge
#                                            (config-sweep.py)
#   run-case.sh --start CASE_DIR             only the shared start of the case
#                                            (below), for the cases after it
#   run-case.sh --fail CALL:N CASE_DIR       the case once with the N-th call
#                                            of CALL failing, its transcript
#                                            and exit status printed: what a
#                                            sweep's failing run did, replayed
#                                            in a process of its own
#
# Environment: KX_BUILD_DIR (the build folder), KX_SOURCE_DIR (the
# repository); KX_UPDATE_SCENARIOS=1 is the same as --update;
# KX_SCENARIO_STARTS, a folder where cases with the same fixture, earlier
# run and configuration share the part they start from (below).
# Exit status: 0 passed, 1 failed.
set -uo pipefail

update=${KX_UPDATE_SCENARIOS:-0}
sweep=""
start_only=0
replay=
config_runs=
while [ $# -gt 1 ]; do
  case "$1" in
    --update) update=1; shift ;;
    --sweep) sweep=$2; shift 2 ;;
    --start) start_only=1; shift ;;
    --fail) replay=$2; shift 2 ;;
    --config-runs) config_runs=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: run-case.sh [--update] [--sweep K/N] [--start] [--fail CALL:N] [--config-runs DIR] CASE_DIR" >&2; exit 1; }
case_dir=$(cd "$1" && pwd) || exit 1
src=${KX_SOURCE_DIR:?KX_SOURCE_DIR is not set}
build=${KX_BUILD_DIR:?KX_BUILD_DIR is not set}
src=$(cd "$src" && pwd); build=$(cd "$build" && pwd)
kxrun=$build/bin/kxrun
name=${case_dir#"$src"/tests/scenarios/}
# The judges in Python need only its standard library. The system's own
# interpreter starts in a hundredth of a second; a `python3` found on the
# PATH may be a version manager's shim that spends a quarter of a second
# choosing one, on each of the hundreds of cases that look at their sheets.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# Cases run at a fixed clock so that dates in parts and texts repeat.
fixed_time=1700000000

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kxcase-XXXXXX") || exit 1
trap '[ -n "${KX_KEEP_CASE:-}" ] && cp -R "$tmp" "$KX_KEEP_CASE"; rm -rf "$tmp"' EXIT
# The other drive letters (E:\ ...) map below drives/: the folder is there as
# a drive would be, so a command can make its folders on it.
mkdir -p "$tmp/drives"

fail() { echo "FAILED $name: $*"; exit 1; }

# The folder the case's start was made in: its own, or a shared start's
# (whose paths the part and the drives may carry, shown as @TMP@ too).
origin=$tmp

# The run's texts with what varies from run to run replaced by names.
normalise() {
  local t=${TMPDIR:-/tmp}
  # (sheet notes show the part's path in capitals)
  # (a sheet shortens a path too long for its cell to "…" and its end: the
  # folders it kept are those of the run's temporary folder)
  sed -e "s#$tmp#@TMP@#g" -e "s#${tmp^^}#@TMP@#g" -e "s#$origin#@TMP@#g" -e "s#${origin^^}#@TMP@#g" \
      -e "s#…[^[:space:]\"]*/#@TMP@/#g" \
      -e "s#$build#@BUILD@#g" -e "s#$src#@SOURCE@#g" \
      -e "s#${t%/}/kxrun-[A-Za-z0-9]*#@WORK@#g" -e "s#, line [0-9][0-9]*:#, line N:#g"
}

# Replaces @TMP@, @BUILD@ and @SOURCE@ in a word of the case's command line.
expand() {
  local w=$1
  w=${w//@TMP@/$tmp}; w=${w//@BUILD@/$build}; w=${w//@SOURCE@/$src}
  printf '%s' "$w"
}

# Case files without their comment lines (# at the start) and blank lines.
case_lines() { [ -f "$case_dir/$1" ] && grep -v -e '^#' -e '^[[:space:]]*$' "$case_dir/$1"; }

# ---- the part: a repository file, a fixture command's part, or a new part
part_args=()
prepare_part() {
  if [ -f "$case_dir/part" ]; then
    local rel; rel=$(case_lines part | head -n 1)
    local ext=${rel##*.}
    [ -f "$src/$rel" ] || fail "the part $rel is not in the repository"
    cp "$src/$rel" "$tmp/in.$ext"
    part_args=(--part "$tmp/in.$ext")
  elif [ -f "$case_dir/fixture" ]; then
    local words; read -r -a words <<<"$(case_lines fixture | head -n 1)"
    if ! "$kxrun" --commands "$build/test-commands" --workdir "$tmp/fixture-work" --new fixture.prt \
         --save "$tmp/in.prt" --time $fixed_time "${words[@]}" >"$tmp/fixture.txt" 2>&1; then
      cat "$tmp/fixture.txt"
      fail "the fixture ${words[*]} did not make its part"
    fi
    rm -rf "$tmp/fixture-work"
    part_args=(--part "$tmp/in.prt")
  else
    part_args=(--new case.prt)
  fi
  [ "${part_args[0]}" = --part ] && cp -p "${part_args[1]}" "$tmp/in.before"
}

# ---- the earlier run: `prepare` (a command line as in `command`) and its
# answers `prepare.answers` run on the part with the case's configuration;
# the part it saves, read back from its file, is the case's part. This is
# how a case starts from what an earlier run of a command left behind.
prepare_earlier_run() {
  [ -f "$case_dir/prepare" ] || return 0
  local raw words=() w answers=()
  read -r -a raw <<<"$(case_lines prepare | head -n 1)"
  for w in "${raw[@]}"; do words+=("$(expand "$w")"); done
  [ -f "$case_dir/prepare.answers" ] && answers=(--answers "$case_dir/prepare.answers")
  prepare_conf "$tmp/conf"
  # the earlier run may leave files on other drives for the case (a queue folder)
  mkdir -p "$tmp/drives"
  if ! (cd "$tmp" && "$kxrun" --commands "$build/commands" --conf "$tmp/conf" --drives "$tmp/drives" \
        "${part_args[@]}" "${answers[@]}" --save "$tmp/prepared.prt" --time $fixed_time "${words[@]}") \
        >"$tmp/prepare.txt" 2>&1 </dev/null; then
    cat "$tmp/prepare.txt"
    fail "the earlier run ${words[*]} did not save its part"
  fi
  part_args=(--part "$tmp/prepared.prt")
  cp -p "$tmp/prepared.prt" "$tmp/in.before"
}

# ---- `fixture.after`: a test command run on the part the earlier run saved,
# for a change of the scene that the earlier run would undo (a turned WCS
# that the workflow aligns again).
fixture_after_earlier_run() {
  [ -f "$case_dir/fixture.after" ] || return 0
  local words; read -r -a words <<<"$(case_lines fixture.after | head -n 1)"
  # it may leave files on other drives for the case (further part files)
  mkdir -p "$tmp/drives"
  if ! "$kxrun" --commands "$build/test-commands" --workdir "$tmp/fixture-work" --drives "$tmp/drives" "${part_args[@]}" \
       --save "$tmp/after.prt" --time $fixed_time "${words[@]}" >"$tmp/fixture.txt" 2>&1; then
    cat "$tmp/fixture.txt"
    fail "the fixture ${words[*]} did not change the part"
  fi
  rm -rf "$tmp/fixture-work"
  part_args=(--part "$tmp/after.prt")
  cp -p "$tmp/after.prt" "$tmp/in.before"
}

# ---- the configuration: a fresh copy of conf/ with the case's overlay
prepare_conf() {
  local conf=$1
  rm -rf "$conf"
  cp -R "$src/conf" "$conf"
  [ -d "$case_dir/conf" ] && cp -R "$case_dir/conf/." "$conf/"
  # NAME.def.lines (config.def.lines, config_edm_sheet.def.lines, ...): each
  # line replaces the line of conf/NAME.def with the same key (the text up
  # to the first colon), or is added when there is none; \n in a line
  # stands for a line break (a value that runs on to the next line).
  # A file of a sub-folder of conf/ takes its folder: part/config_part.def.lines.
  local lines_file
  for lines_file in "$case_dir"/*.def.lines "$case_dir"/*/*.def.lines; do
    [ -f "$lines_file" ] || continue
    local name=${lines_file#"$case_dir"/}; name=${name%.lines}
    [[ "$name" == conf/* ]] && continue
    while IFS= read -r line; do
      local key=${line%%:*}
      LC_ALL=C awk -v key="$key" -v line="$line" '
        BEGIN { gsub(/\\n/, "\n", line) }
        index($0, key ":") == 1 && !done { print line; done = 1; next } { print }
        END { if (!done) print line }' "$conf/$name" >"$conf/$name.new"
      mv "$conf/$name.new" "$conf/$name"
    done < <(case_lines "$name.lines")
  done
  if [ -f "$case_dir/conf.remove" ]; then
    # FILE KEY: the lines of the configuration file FILE that start with KEY
    # go (a missing key, or a catalogue text that is not there).
    local file key
    while read -r file key _; do
      [ -f "$conf/$file" ] || fail "conf.remove: no configuration file $file"
      LC_ALL=C awk -v key="$key" 'index($0, key) != 1' "$conf/$file" >"$conf/$file.new"
      mv "$conf/$file.new" "$conf/$file"
    done < <(case_lines conf.remove)
  fi
}

# The state files the case names (`fields`: PATH [FIELD ...], PATH below the case's
# temporary folder), each with its size and the fields asked for:
# int@OFFSET (4 bytes), double@OFFSET (8 bytes), text@OFFSET (up to a zero
# byte); or "absent". PATH present: only that it is there, for a file whose
# bytes the kernel does not repeat exactly (a STEP file's last digits).
# PATH files: a folder, shown with the names of every file below it.
# PATH sheet: a sheet exported as DXF or CGM, read back and compared with
# the sheet it is named after as the saved part's PDF prints it
# (tests/sheetlists/sheet_exports.py): its counts shown, what differs told
# and failing the case unless the list of known sheet faults holds it.
# Paths are written in UTF-8; the files the commands make carry their names
# in code page 936, as the system's texts do.
disk_name() { iconv -f UTF-8 -t GBK <<<"$1" 2>/dev/null || echo "$1"; }

fields_of() {
  local path fields f off
  while read -r path fields; do
    local shown=$path
    path=$(disk_name "$path")
    if [ "$fields" = files ]; then
      # every file below the folder, so that nothing is left or lost unseen
      if [ ! -d "$tmp/$path" ]; then echo "$shown: no folder"; continue; fi
      echo "$shown: files"
      (cd "$tmp/$path" && find . -type f | LC_ALL=C sort | sed 's|^\./|  |' | iconv -f GBK -t UTF-8)
      continue
    fi
    if [ ! -f "$tmp/$path" ]; then echo "$shown: absent"; continue; fi
    if [ "$fields" = present ]; then echo "$shown: present"; continue; fi
    if [ "$fields" = sheet ]; then
      echo "$shown: as its sheet"
      sheets_pdf || { mismatch=1; continue; }
      # ezdxf is the system's Python package
      /usr/bin/python3 "$src/tests/sheetlists/sheet_exports.py" --case "$name" \
        --known "${KX_SHEET_KNOWN:-$src/tests/sheetlists/known_sheet_faults.txt}" \
        "$tmp/sheets.pdf" "$tmp/actual.dump" "$tmp/$path" 2>"$tmp/export.txt" | sed 's/^/  /' ||
        { normalise <"$tmp/export.txt" >&2; echo "$name: $shown differs from its sheet" >&2; mismatch=1; }
      continue
    fi
    echo "$shown: $(stat -c %s "$tmp/$path") bytes"
    for f in $fields; do
      off=${f#*@}
      case "$f" in
        int@*) echo "  $f $(od -A n -t d4 -j "$off" -N 4 "$tmp/$path" | tr -d ' ')" ;;
        double@*) echo "  $f $(od -A n -t f8 -j "$off" -N 8 "$tmp/$path" | tr -d ' ')" ;;
        text@*) echo "  $f \"$(tail -c +$((off + 1)) "$tmp/$path" | head -c 256 | tr '\0' '\n' | head -n 1 | iconv -f GBK -t UTF-8)\"" ;;
        *) fail "fields: unknown field $f" ;;
      esac
    done
  done < <(case_lines fields)
}

# ---- one run: kxrun with the case's answers and command line
command_words=()
read_command() {
  [ -f "$case_dir/command" ] || fail "no command file"
  local raw; read -r -a raw <<<"$(case_lines command | head -n 1)"
  for w in "${raw[@]}"; do command_words+=("$(expand "$w")"); done
}

# run_kxrun OUT_PREFIX [extra kxrun options...]: leaves OUT_PREFIX.out/.err/.rc
# (the part is saved to $tmp/out.prt unless save_args is emptied)
save_args=()
run_kxrun() {
  local prefix=$1; shift
  local answers=()
  [ -f "$case_dir/answers" ] && answers=(--answers "$case_dir/answers")
  prepare_conf "$tmp/conf"
  (cd "$tmp" && "$kxrun" --commands "$build/commands" --conf "$tmp/conf" --drives "$tmp/drives" \
      "${part_args[@]}" "${answers[@]}" "${save_args[@]}" --time $fixed_time "$@" \
      "${command_words[@]}") >"$prefix.out" 2>"$prefix.err" </dev/null
  echo $? >"$prefix.rc"
}

# A crash or a sanitizer report fails the case whatever was expected.
check_sound() {
  local prefix=$1 what=$2 rc; rc=$(cat "$prefix.rc")
  if [ "$rc" -ge 128 ]; then
    cat "$prefix.err"; fail "$what: kxrun ended by signal $((rc - 128))"
  fi
  if grep -q -e 'Sanitizer' -e 'runtime error:' "$prefix.err"; then
    cat "$prefix.err"; fail "$what: sanitizer report"
  fi
}

dump_of() {
  if [ -f "$1" ]; then "$kxrun" --conf "$tmp/conf" --drives "$tmp/drives" --dump "$1" 2>&1 | normalise; else echo "(nothing saved)"; fi
}

# compare EXPECTED_FILE ACTUAL_FILE: diff, or take the actual one when updating.
mismatch=0
compare() {
  local expected=$case_dir/$1 actual=$2
  if [ "$update" = 1 ]; then
    if [ ! -f "$expected" ]; then
      echo "new $name/$1"; cp "$actual" "$expected"
    elif ! diff -u --label "$name/$1 (was)" --label "$name/$1 (now)" "$expected" "$actual"; then
      cp "$actual" "$expected"
    fi
    return
  fi
  if [ ! -f "$expected" ]; then
    echo "$name: no $1 (make it with scripts/update-scenarios.sh $name)"; mismatch=1; return
  fi
  if ! diff -u --label "$name/$1 (expected)" --label "$name/$1 (this run)" "$expected" "$actual"; then
    mismatch=1
  fi
}

# The saved part's drawings as `kxrun --sheets` draws them (`sheets`): the
# page count, the drawing names in the part's order, then each page's text
# in the order the page draws them (pdftotext -raw: a text's place, which a
# temporary path's width moves, does not change it), blanks squeezed and
# empty lines dropped.
sheets_of() {
  if [ ! -f "$tmp/out.prt" ]; then echo "(nothing saved)"; return; fi
  rm -f "$tmp/sheets.pdf"
  if ! (cd "$tmp" && "$kxrun" --conf "$tmp/conf" --drives "$tmp/drives" --part "$tmp/out.prt" \
          --sheets "$tmp/sheets.pdf") >"$tmp/sheets.out" 2>&1 </dev/null; then
    echo "(no sheets written)"; normalise <"$tmp/sheets.out"; return
  fi
  local pages; pages=$(pdfinfo "$tmp/sheets.pdf" | awk '/^Pages:/ {print $2}')
  echo "pages $pages"
  # (the drawings' names as the saved part's dump, made once, lists them)
  sed -n 's/^ *drawing "\(.*\)" .*/drawing \1/p' "$tmp/actual.dump"
  local i
  for ((i = 1; i <= pages; i++)); do
    echo "== page $i"
    pdftotext -q -raw -f "$i" -l "$i" "$tmp/sheets.pdf" - | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' || true
  done | normalise
}

# Every saved part that holds drawings: its sheets as one PDF (kxrun --sheets),
# looked at by tests/sheetlists/sheet_faults.py with the part's dump (texts on
# texts, on lines and views, near dimensions' boxes, notes across cells, views
# empty or past the page, bar codes on anything, anything off the page), the findings held to
# tests/sheetlists/known_sheet_faults.txt, which may only shrink.
# The saved part's sheets as $tmp/sheets.pdf (made once): status 1 when they
# cannot be written, 2 when a drawing has no views (kxrun draws none of it).
sheets_pdf() {
  [ -f "$tmp/sheets.pdf" ] && return 0
  (cd "$tmp" && "$kxrun" --conf "$tmp/conf" --drives "$tmp/drives" --part "$tmp/out.prt" \
     --sheets "$tmp/sheets.pdf") >"$tmp/sheet-check.txt" 2>&1 </dev/null && return 0
  grep -q 'has no views$' "$tmp/sheet-check.txt" && return 2
  cat "$tmp/sheet-check.txt"; echo "$name: the sheets could not be written as a PDF"
  return 1
}

check_sheet_drawing() {
  grep -q '^ *drawing "' "$tmp/actual.dump" || return 0
  local pdf=$tmp/sheets.pdf
  sheets_pdf
  case $? in 1) mismatch=1; return ;; 2) return 0 ;; esac
  if [ -n "${KX_SHEET_KEEP:-}" ]; then   # kept to look at: CASE__NAME.pdf, .dump, .prt
    local kept=$KX_SHEET_KEEP/${name//\//__}
    cp "$pdf" "$kept.pdf"; cp "$tmp/actual.dump" "$kept.dump"; cp "$tmp/out.prt" "$kept.prt"
  fi
  if ! "$py" "$src/tests/sheetlists/sheet_faults.py" --case "$name" \
       --known "${KX_SHEET_KNOWN:-$src/tests/sheetlists/known_sheet_faults.txt}" --dump "$tmp/actual.dump" "$pdf" |
       normalise; then
    echo "$name: its sheets hold texts on texts, lines or dimensions, notes across cells, empty views or views,"\
         "bar codes or anything else off the page"; mismatch=1
  fi
}

# The case's own check (`check`: a command line, @TMP@ ... expanded) on what
# the run left, the saved part dumped with every face and point beside it
# (@TMP@/faces.dump): its output compared with expected.check, a failing
# status failing the case.
run_case_check() {
  local words=() w
  if [ -f "$tmp/out.prt" ]; then
    "$kxrun" --conf "$tmp/conf" --drives "$tmp/drives" --dump "$tmp/out.prt" --faces >"$tmp/faces.dump" 2>&1
  fi
  for w in $(case_lines check); do words+=("$(expand "$w")"); done
  [ "${words[0]:-}" = python3 ] && words[0]=$py
  if ! "${words[@]}" >"$tmp/check.out" 2>&1; then
    cat "$tmp/check.out"; echo "$name: its check fails"; mismatch=1
  fi
  normalise <"$tmp/check.out" >"$tmp/actual.check"
  compare expected.check "$tmp/actual.check"
}

# The measures a case takes of its sheets (`measures`: lines MEASURE ARGS
# of tests/sheetlists/sheet_measures.py, which reads the PDF's own drawing),
# on the PDF the sheet check wrote; what a failing measure found is shown.
measure_sheets() {
  [ -f "$case_dir/measures" ] || return 0
  if [ ! -f "$tmp/sheets.pdf" ]; then echo "$name: measures asked of sheets that were not written"; mismatch=1; return; fi
  local words
  while read -r -a words; do
    if ! "$py" "$src/tests/sheetlists/sheet_measures.py" "${words[0]}" "$tmp/sheets.pdf" "${words[@]:1}" \
         >"$tmp/measure.txt" 2>&1; then
      normalise <"$tmp/measure.txt"; echo "$name: the measure ${words[*]} of its sheets failed"; mismatch=1
    fi
  done < <(case_lines measures)
}

# A part's dump without the host's standard views and default layout, as
# the host makes them: each view's or layout's line with the line under it.
without_host_views() {
  awk '
    BEGIN {
      n = split("X=(1, 0, 0) Y=(0, 1, 0) Z=(0, 0, 1)|X=(1, 0, 0) Y=(0, 0, 1) Z=(0, -1, 0)|X=(0, 1, 0) Y=(0, 0, 1) Z=(1, 0, 0)|" \
                "X=(-1, 0, 0) Y=(0, 0, 1) Z=(0, 1, 0)|X=(1, 0, 0) Y=(0, -1, 0) Z=(0, 0, -1)|X=(0, -1, 0) Y=(0, 0, 1) Z=(-1, 0, 0)|" \
                "X=(0.707107, 0.707107, 0) Y=(-0.408248, 0.408248, 0.816497) Z=(0.57735, -0.57735, 0.57735)|" \
                "X=(0.866025, 0.5, 0) Y=(-0.25, 0.433013, 0.866025) Z=(0.433013, -0.75, 0.5)", axes, "|")
      for (i = 1; i <= n; i++) standard["    view " axes[i] " centre=(0, 0, 0) scale=1"] = 1
    }
    /^#[0-9]+ type=60\/7 name=(TOP|FRONT|RIGHT|BACK|BOTTOM|LEFT|TFR-ISO|TFR-TRI) layer=1 color=87$/ { held = $0; next }
    /^#[0-9]+ type=61\/0 name=L1 layer=1 color=87$/ { held = $0; next }
    held != "" {
      line = held; held = ""
      if (($0 in standard) || $0 == "    layout style=1 views=TFR-TRI(work) current") next
      print line
    }
    { print }
    END { if (held != "") print held }'
}

# The part before the run as --dump shows it, in $tmp/before.dump. Cases of
# one shared start begin from the same part, configuration and drives, so
# the first to dump it leaves the dump in the start's folder for the others
# (a process each, the part read again, on hundreds of cases). That dump
# reads the part with the configuration and drives of the start, as they
# were before any case's run, so that it is the same whichever case made it.
before_dump() {
  # under the part's own extension, by which the reader is chosen (a STEP model)
  local before_copy=$tmp/before.${part_args[1]##*.}
  cp -p "$tmp/in.before" "$before_copy"
  if [ "$origin" = "$tmp" ]; then
    dump_of "$before_copy" | tail -n +2 >"$tmp/before.dump"
    return
  fi
  if [ ! -f "$origin/before.dump" ]; then
    local drives=$origin/drives
    [ -d "$drives" ] || { drives=$tmp/before-drives; mkdir -p "$drives"; }
    prepare_conf "$tmp/before-conf"
    # (a reader's complaint is the dump's text, as in dump_of: the diff shows it)
    "$kxrun" --conf "$tmp/before-conf" --drives "$drives" --dump "$before_copy" 2>&1 | normalise | tail -n +2 \
      >"$origin/before.dump.$$"
    mv -f "$origin/before.dump.$$" "$origin/before.dump"
  fi
  cp "$origin/before.dump" "$tmp/before.dump" || fail "no dump of the part before the run"
}

run_case() {
  run_kxrun "$tmp/run"
  check_sound "$tmp/run" "the run"
  { normalise <"$tmp/run.out"
    normalise <"$tmp/run.err" | sed 's/^/[stderr] /'
    echo "[exit] $(cat "$tmp/run.rc")"; } >"$tmp/actual.transcript"
  dump_of "$tmp/out.prt" >"$tmp/actual.dump"
  compare expected.transcript "$tmp/actual.transcript"
  if [ -f "$case_dir/files" ]; then
    # The files the run wrote or left, as text (code page 936 shown as UTF-8).
    while read -r rel; do
      echo "== $rel"
      if [ ! -f "$tmp/$rel" ]; then echo "(no such file)"
      elif [ "${rel##*.}" = prt ]; then "$kxrun" --dump "$tmp/$rel" 2>&1 | tail -n +2
      elif [ "${rel##*.}" = dat ]; then od -An -tx1 -v "$tmp/$rel"
      else iconv -f GBK -t UTF-8 "$tmp/$rel" 2>/dev/null || cat "$tmp/$rel"; fi
    done < <(case_lines files) | normalise >"$tmp/actual.files"
    compare expected.files "$tmp/actual.files"
  fi
  if [ ! -f "$case_dir/unchanged" ]; then
    compare expected.dump "$tmp/actual.dump"
  else
    # The saved part is the part the run started from, object for object:
    # the copy taken before the run, so that a command saving over its own
    # input part cannot make the two sides agree.
    if [ "${#part_args[@]}" -eq 2 ] && [ "${part_args[0]}" = --part ]; then
      [ -f "$tmp/in.before" ] || fail "no copy of the part as it was before the run (in.before)"
      before_dump
    else
      "$kxrun" --new case.prt --save "$tmp/empty.prt" >/dev/null 2>&1
      dump_of "$tmp/empty.prt" | tail -n +2 >"$tmp/before.dump"
    fi
    tail -n +2 "$tmp/actual.dump" >"$tmp/after.dump"
    # Against a part without views, the standard views and default layout
    # the host gives every part the first time a view is asked for do not
    # count (an undo cannot take them away), as in the sweep's judgement.
    if ! grep -q ' type=60/' "$tmp/before.dump"; then
      without_host_views <"$tmp/after.dump" >"$tmp/after.own" && mv "$tmp/after.own" "$tmp/after.dump"
    fi
    if ! diff -u --label "part before the run" --label "part after the run" "$tmp/before.dump" "$tmp/after.dump"; then
      echo "$name: the run changed the part"; mismatch=1
    fi
  fi
  if [ -f "$case_dir/sheets" ]; then
    sheets_of >"$tmp/actual.sheets"
    compare expected.sheets "$tmp/actual.sheets"
  fi
  if [ -f "$case_dir/fields" ]; then
    fields_of >"$tmp/actual.fields"
    compare expected.fields "$tmp/actual.fields"
  fi
  [ -f "$case_dir/check" ] && run_case_check
  check_sheet_drawing
  measure_sheets
  # NC files the run posted: the tool swept along them against the part
  # (tests/ncverify/check-case.sh, its known faults listed beside it).
  local checked_part=$tmp/out.prt
  [ -f "$checked_part" ] || checked_part=${part_args[1]:-}
  "$src/tests/ncverify/check-case.sh" "$name" "$tmp" "$checked_part" "$case_dir" || mismatch=1
  [ "$mismatch" = 0 ] || fail "differs from the expected files (update: scripts/update-scenarios.sh $name)"
  [ "$update" = 1 ] && echo "updated $name" || echo "passed $name"
}

# ---- the fault sweep: each distinct host call of the run fails in turn
# The sample of later calls a sweep file without a `sample` line (for every
# function) takes: one in fifty further places of each function and a
# share of a place's repeated calls, so that every sweep reaches calls
# after the first at about a tenth more of its time.
sweep_sample_default=0.02:0.02:1
# The lines of a transcript that may report a failure: messages, the
# listing window, and what kxrun said on standard error.
reports() {
  grep -e '^\[message\]' -e '^\[listing\]' "$1.out"
  sed 's/^/[stderr] /' "$1.err"
}

# The parts a failing run may save, as --dump shows them without their first
# line (the file name): the part the run started from (kxrun's start.dump)
# and the expected result.
reference_dumps() {
  local refs=$1
  mkdir -p "$refs"
  tail -n +2 "$tmp/runs/start.dump" | normalise >"$refs/original"
  if [ -f "$case_dir/expected.dump" ] && [ ! -f "$case_dir/unchanged" ]; then
    tail -n +2 "$case_dir/expected.dump" >"$refs/expected"
  else
    : >"$refs/expected"
  fi
}

run_sweep() {
  local shard=${sweep%/*} shards=${sweep#*/} skips=() quiet=() unreported=() partial=() limits=() max=200 samples_of=() places=()
  local unreviewed=0 ends_refused=0 sample_line=
  local listed=" "
  # The calls after each function's first that fail too (kxrun
  # --fail-sample): the first call from each further place with the chance
  # P, the m-th from one place with the chance K/m, drawn from SEED; a line
  # that names calls gives those functions a sample of their own.
  # KX_SWEEP_SAMPLE=P:K:SEED takes the place of every sweep file's line for
  # every function (the ones for named calls stay), to try another sample
  # (and measure what it costs).
  local sample=$sweep_sample_default
  while read -r key value reason; do
    case "$key" in
      max) limits=(--fail-max "$value"); max=$value ;;
      sample) read -r p k seed only <<<"$value $reason"
              [[ "$p" =~ ^(0|1|0?\.[0-9]+)$ && "$k" =~ ^[0-9]*\.?[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] ||
                fail "sweep: sample wants P K SEED [CALL ...] (P a chance from 0 to 1, K a number, SEED digits), not: $value $reason"
              if [ -z "$only" ]; then
                [ -z "$sample_line" ] || fail "sweep: two sample lines for every function"
                sample="$p:$k:$seed"; sample_line=1
              fi
              for call in $only; do
                [[ " ${samples_of[*]} " == *" $call="* ]] && fail "sweep: two sample lines for $call"
                samples_of+=(--fail-sample "$call=$p:$k:$seed")
              done ;;
      places) [ "$value" = order ] && [ -n "$reason" ] || fail "sweep: places wants order and its reason"
              places=(--fail-sample-places order) ;;
      skip) skips+=(--fail-skip "$value") ;;
      quiet) quiet+=("$value") ;;
      unreported) unreported+=("$value") ;;
      partial) [ -n "$reason" ] || fail "sweep: partial $value wants its reason"
               partial+=("$value") ;;
      unreviewed) [ -n "$value" ] || fail "sweep: unreviewed wants its reason"
                  unreviewed=1 ;;
      ends-refused) [ -n "$value" ] || fail "sweep: ends-refused wants its reason"
                    ends_refused=1 ;;
      shards) ;;
      *) fail "sweep: unknown line $key" ;;
    esac
    case "$key" in
      unreported|partial)
        [[ "$listed" == *" $key:$value "* ]] && fail "sweep: $key $value is listed twice"
        listed+="$key:$value " ;;
    esac
  done < <(case_lines sweep)
  # One kxrun process (--fail-each): the case runs once without faults (the
  # recording run, whose reports the failing runs are compared with), and at
  # the first call of each of this shard's host functions a forked copy of
  # the session fails that call and runs to the end (runs/N.*).
  rm -rf "$tmp/runs"; mkdir "$tmp/runs"
  save_args=()
  sample=${KX_SWEEP_SAMPLE:-$sample}
  run_kxrun "$tmp/runs/record" --fail-each "$sweep" --runs "$tmp/runs" --fail-sample "$sample" "${samples_of[@]}" "${places[@]}" "${skips[@]}" "${limits[@]}"
  check_sound "$tmp/runs/record" "the recording run"
  [ "$(cat "$tmp/runs/record.rc")" = 0 ] || { cat "$tmp/runs/record.out" "$tmp/runs/record.err"; fail "the recording run failed"; }
  reference_dumps "$tmp/refs"
  # The verdict of every run in one awk process (a process per check and run
  # cost more than the runs themselves).
  local t=${TMPDIR:-/tmp}
  LC_ALL=C awk -v runs="$tmp/runs" -v refs="$tmp/refs" -v quiet=" ${quiet[*]} " \
      -v unreported=" ${unreported[*]} " -v partial=" ${partial[*]} " -v unreviewed="$unreviewed" \
      -v ends_refused="$ends_refused" \
      -v shard="$shard" -v shards="$shards" -v max="$max" \
      -v tmp="$tmp" -v origin="$origin" -v build="$build" -v src="$src" -v work="${t%/}/kxrun-" \
      -v case_dir="${case_dir#"$src"/}" '
    # The lines of a run that may report a failure: messages, the listing
    # window, and what kxrun said on standard error.
    function reports(prefix, set,    line) {
      while ((getline line < (prefix ".out")) > 0)
        if (line ~ /^\[(message|listing)\]/) set[line] = 1
      close(prefix ".out")
      while ((getline line < (prefix ".err")) > 0) set["[stderr] " line] = 1
      close(prefix ".err")
    }
    function exists(file,    line, r) { r = (getline line < file) >= 0; close(file); return r }
    function has(file, pattern,    line, r) {
      r = 0
      while ((getline line < file) > 0) if (line ~ pattern) { r = 1; break }
      close(file); return r
    }
    function show(prefix,    line, n, on) {
      on = 0; n = 0
      while ((getline line < (prefix ".out")) > 0) {
        if (line ~ /^\[fault\]/) on = 1
        if (on && n++ < 12) print line
      }
      close(prefix ".out"); n = 0
      while ((getline line < (prefix ".err")) > 0 && n++ < 5) print line
      close(prefix ".err")
    }
    # s with every "from" replaced by "to", taken as plain text.
    function replace(s, from, to,    out, i) {
      out = ""
      while ((i = index(s, from)) > 0) { out = out substr(s, 1, i - 1) to; s = substr(s, i + length(from)) }
      return out s
    }
    # A dump line as the driver shows it (normalise in the script), its tags
    # (#N) numbered in the order they first appear in the dump (the map
    # "seen_tags", emptied for each dump): a part read back into the session
    # that saved it gets other tags than in a process of its own.
    function normal(line,    out, tag) {
      line = replace(replace(line, tmp, "@TMP@"), toupper(tmp), "@TMP@")
      line = replace(replace(line, origin, "@TMP@"), toupper(origin), "@TMP@")
      gsub(/…[^ \t"]*\//, "@TMP@/", line)
      line = replace(replace(line, build, "@BUILD@"), src, "@SOURCE@")
      gsub(work "[A-Za-z0-9]*", "@WORK@", line)
      out = ""
      while (match(line, /#[0-9]+/)) {
        tag = substr(line, RSTART, RLENGTH)
        if (!(tag in seen_tags)) seen_tags[tag] = "#" (++tag_count)
        out = out substr(line, 1, RSTART - 1) seen_tags[tag]
        line = substr(line, RSTART + RLENGTH)
      }
      return out line
    }
    function new_dump() { delete seen_tags; tag_count = 0 }
    # The processor seconds of each copy (kxrun leaves them in N.cpu): a
    # sweep costs what its failures leave the copies to do, and the
    # costliest copies say where to look.
    function costed(what, file,    secs, i, j) {
      if ((getline secs < file) <= 0) { close(file); return }
      close(file)
      copy_seconds += secs; copies_timed++
      for (i = 1; i <= 5 && (i in top_secs) && top_secs[i] + 0 >= secs + 0; i++) {}
      if (i > 5) return
      for (j = 5; j > i; j--) if ((j - 1) in top_secs) { top_secs[j] = top_secs[j - 1]; top_what[j] = top_what[j - 1] }
      top_secs[i] = secs; top_what[i] = what
    }
    function print_costs(    i) {
      if (!copies_timed) return
      printf "copies: %d, %.1f processor seconds; the costliest:", copies_timed, copy_seconds
      for (i = 1; i <= 5 && (i in top_secs); i++) printf " %s %.1f s%s", top_what[i], top_secs[i], (i < 5 && ((i + 1) in top_secs) ? "," : "")
      print ""
    }
    # Whether a failing run says it did the clean run`s work: it ends with
    # the recording run`s last message box, and every message box it showed
    # after the failure is one the recording run showed too (a run that told
    # the failure in a box of its own, then did a later step whole, does not).
    function says_done(prefix,    line, last, after, told) {
      last = ""; after = 0; told = 0
      while ((getline line < (prefix ".out")) > 0) {
        if (line ~ /^\[fault\]/) after = 1
        if (line !~ /^\[message\]/) continue
        last = line
        if (after && !(line in record)) told = 1
      }
      close(prefix ".out")
      return record_done != "" && last == record_done && !told
    }
    function last_message(prefix,    line, last) {
      last = ""
      while ((getline line < (prefix ".out")) > 0) if (line ~ /^\[message\]/) last = line
      close(prefix ".out"); return last
    }
    # The files a run left other than at the start (kxrun`s PATH DIGEST
    # lines, "-" for a file gone) into the map.
    function load_tree(file, tree,    line, sp) {
      while ((getline line < file) > 0) {
        sp = index(line, " ")
        if (sp > 0) tree[substr(line, 1, sp - 1)] = substr(line, sp + 1)
      }
      close(file)
    }
    # The first file the run left neither as it was nor as the recording run
    # left it ("" when none): a file written in part, or lost, after the failure.
    function file_between(tree,    p) {
      for (p in tree) if (!(p in record_tree) || tree[p] != record_tree[p]) return p
      return ""
    }
    # The first file the run left other than the recording run did ("" when
    # none), also one the recording run wrote and this run did not.
    function file_unlike_record(tree,    p) {
      p = file_between(tree)
      if (p != "") return p
      for (p in record_tree) if (!(p in tree)) return p
      return ""
    }
    function load(file, lines,    line, n) {
      n = 0; new_dump()
      while ((getline line < file) > 0) lines[++n] = normal(line)
      close(file); return n
    }
    # Whether a dump line is one of the standard views or the default layout
    # the host gives every part the first time a view is asked for (they
    # come back when deleted, so an undo cannot take them away), as it made
    # it; after: whether the line before was such a view.
    function host_default(line, after) {
      if (line ~ /^#[0-9]+ type=60\/7 name=(TOP|FRONT|RIGHT|BACK|BOTTOM|LEFT|TFR-ISO|TFR-TRI) layer=1 color=87$/) return 1
      if (line ~ /^#[0-9]+ type=61\/0 name=L1 layer=1 color=87$/) return 1
      if (line == "    layout style=1 views=TFR-TRI(work) current") return after
      return after && (line in standard_view_lines)
    }
    # Whether the saved part (a run`s dump, first line the file name) is the
    # part of the reference lines. Against a part the run started from that
    # has no views, the host`s standard views and layout do not count: the
    # part has them as soon as a view is asked for.
    function same_part(dump, lines, n,    line, i, r, skip, after) {
      r = 1; i = 0; new_dump(); after = 0
      skip = lines[1] == original[1] && n == n_original && !original_views
      getline line < dump
      while ((getline line < dump) > 0) {
        if (skip && host_default(line, after)) { after = line ~ /^#/; continue }
        after = 0
        if (++i > n || normal(line) != lines[i]) { r = 0; break }
      }
      close(dump)
      return r && i == n
    }
    # The first line where the saved part differs from the expected one.
    function first_difference(dump, lines, n,    line, i) {
      i = 0; new_dump()
      getline line < dump
      while ((getline line < dump) > 0) {
        line = normal(line)
        if (++i > n || line != lines[i]) { close(dump); return "line " i ": " line " (expected: " (i > n ? "nothing" : lines[i]) ")" }
      }
      close(dump)
      return "it ends at line " i " (expected: " lines[i + 1] ")"
    }
    BEGIN {
      reports(runs "/record", record)
      record_done = last_message(runs "/record")
      load_tree(runs "/record.tree", record_tree)
      n_original = load(refs "/original", original)
      original_views = 0
      for (i = 1; i <= n_original; i++) if (original[i] ~ /type=60\//) original_views = 1
      split("X=(1, 0, 0) Y=(0, 1, 0) Z=(0, 0, 1)|X=(1, 0, 0) Y=(0, 0, 1) Z=(0, -1, 0)|X=(0, 1, 0) Y=(0, 0, 1) Z=(1, 0, 0)|" \
            "X=(-1, 0, 0) Y=(0, 0, 1) Z=(0, 1, 0)|X=(1, 0, 0) Y=(0, -1, 0) Z=(0, 0, -1)|X=(0, -1, 0) Y=(0, 0, 1) Z=(-1, 0, 0)|" \
            "X=(0.707107, 0.707107, 0) Y=(-0.408248, 0.408248, 0.816497) Z=(0.57735, -0.57735, 0.57735)|" \
            "X=(0.866025, 0.5, 0) Y=(-0.25, 0.433013, 0.866025) Z=(0.433013, -0.75, 0.5)", axes, "|")
      for (i in axes) standard_view_lines["    view " axes[i] " centre=(0, 0, 0) scale=1"] = 1
      n_expected = load(refs "/expected", expected)
      # Each function counted, with its place: shard K fails the K-th, (K+N)-th ...
      for (i = 0; (getline call < (runs "/calls")) > 0; i++) if (!(call in place)) place[call] = i
      close(runs "/calls")
      failures = 0
      for (n = 1; (getline call < (runs "/" n ".call")) > 0; n++) {
        # the function, the call`s number as --fail counts it, and why it failed
        nth = 1; chosen = ""; where = ""
        getline nth < (runs "/" n ".call"); getline chosen < (runs "/" n ".call"); getline where < (runs "/" n ".call")
        close(runs "/" n ".call")
        run = runs "/" n
        # a later call is named with its number; each failing run with the
        # kxrun option that fails it alone again
        what = call (nth + 0 > 1 ? " (call " nth ", " chosen ")" : "")
        replay = "     replay: kxrun --fail " call ":" nth "  (run-case.sh --fail " call ":" nth " " case_dir ")" \
                 (where != "" ? "\n     from: " where : "")
        ran[call]++
        if ((getline rc < (run ".rc")) <= 0) {
          print "---- " what " failing: the sweep ended in this run"; print replay; failures++; break
        }
        close(run ".rc")
        costed(what, run ".cpu")
        delete seen; reports(run, seen); fresh = 0
        for (line in seen) if (!(line in record)) fresh = 1
        known = index(unreported, " " call " ") > 0
        may_be_quiet = known || index(quiet, " " call " ") > 0
        may_be_partial = index(partial, " " call " ") > 0
        reported = fresh || rc != 0
        # A run that saves leaves the part it started from or the expected
        # result: anything between is electrode data written after a failure.
        saved_between = rc == 0 && exists(run ".dump") && !same_part(run ".dump", original, n_original) &&
                        !(n_expected > 0 && same_part(run ".dump", expected, n_expected))
        # Files are judged as the part is: each one the run wrote is as the
        # recording run left it; one in between is a partial result too.
        delete tree; load_tree(run ".tree", tree)
        between_file = rc == 0 ? file_between(tree) : ""
        # A run that ends as the recording run ended (its last message) says
        # it did the clean run`s work: its part and its files must be the
        # clean run`s, a partial line aside. Where the clean run ends on a
        # refusal (ends-refused), ending on it says nothing done: such a run
        # is judged by its report and by saving and writing nothing between.
        said_done = ends_refused ? 0 : says_done(run)
        done_part = n_expected > 0 ? same_part(run ".dump", expected, n_expected) : same_part(run ".dump", original, n_original)
        unlike_file = said_done ? file_unlike_record(tree) : ""
        done_unlike = said_done && rc == 0 && (!exists(run ".dump") || !done_part || unlike_file != "")
        why = ""
        if (rc + 0 >= 128) why = "kxrun ended by signal " (rc - 128)
        else if (has(run ".err", "Sanitizer|runtime error:")) why = "sanitizer report"
        else if (exists(run ".touched")) why = "the part the run started from was changed"
        else if (rc != 0 && exists(run ".prt")) why = "a run that failed (exit " rc ") saved its part"
        else if (!has(run ".out", "^\\[fault\\]")) why = "the fault never fired"
        else if (!may_be_quiet && !reported) why = "the run went on as if nothing had failed (no message, no error)"
        else if (saved_between && !may_be_partial && !unreviewed)
          why = "it saved a part that is neither the one it started from nor the expected result; " \
                (n_expected > 0 ? "first difference from the expected one at " first_difference(run ".dump", expected, n_expected) : "")
        else if (between_file != "" && !may_be_partial && !unreviewed)
          why = "it left " between_file " neither as it was nor as the clean run leaves it"
        else if (done_unlike && !may_be_partial)
          why = "it ended as the clean run did (" record_done ") but " \
                (unlike_file != "" ? "left " unlike_file " other than the clean run does" : "saved another part than the clean run")
        # A known fault is borne out when one of the runs failing the call shows it.
        partial_now = may_be_partial && (saved_between || between_file != "" || done_unlike)
        if (why == "" && known && !reported) borne_unreported[call] = 1
        if (why == "" && partial_now) borne_partial[call] = 1
        if (why != "") {
          print "---- " what " failing: " why; show(run); print replay; failures++
        } else if (known && !reported) {
          print "KNOWN " what " failing goes unreported (exit " rc ")"
        } else if (partial_now) {
          print "PARTIAL " what " failing saves a partial result (exit " rc ")" (said_done ? ", ending as the clean run did (" record_done ")" : "")
        } else if (saved_between || between_file != "" || done_unlike) {
          print "UNREVIEWED " what " failing saves a partial result (exit " rc ")"; unreviewed_seen = 1
        } else {
          print "ok   " what " failing (exit " rc ")"
        }
      }
      # A known-fault line that none of the runs failing its call bears out
      # is stale: the fault is mended (or moved to other calls).
      split(unreported, listed, " ")
      for (k in listed)
        if ((call = listed[k]) != "" && (call in ran) && !(call in borne_unreported)) {
          print "---- " call " failing: the sweep file says it goes unreported, but every run that fails it reports it: remove the unreported line"
          failures++
        }
      split(partial, listed, " ")
      for (k in listed)
        if ((call = listed[k]) != "" && (call in ran) && !(call in borne_partial)) {
          print "---- " call " failing: the sweep file says it saves a partial result, but no run that fails it saves one: remove the partial line"
          failures++
        }
      # A known fault for a call no run fails is a line nothing checks.
      split(unreported " " partial, listed, " ")
      for (k in listed) {
        call = listed[k]
        if (call == "" || (call in place && place[call] < max + 0)) continue
        print "---- " call ": the sweep file lists it, but the run never makes the call (or it is skipped or beyond max): remove the line"
        failures++
        place[call] = max + 0   # once, also when it is listed for both
      }
      print_costs()
      print failures > (runs "/failures")
    }'
  local failures
  failures=$(cat "$tmp/runs/failures" 2>/dev/null)
  [ "$failures" = 0 ] || fail "$failures of the host calls failing were not handled (see above)"
  echo "passed $name sweep $sweep"
}

# ---- one failing run of a sweep again, in a fresh kxrun: the case with
# --fail CALL:N, its transcript and standard error shown as the case's own
# are (normalised), then its exit status. The part it saves is dumped too.
# ---- the configuration sweep: one kxrun process, a forked copy for each
# hostile value of each number key it reads (kxrun --config-each); the
# judge is config-sweep.py, which reads the runs folder.
run_config_sweep() {
  mkdir -p "$config_runs" || fail "cannot make $config_runs"
  save_args=()
  # KX_CONFIG_SWEEP_VALUES (config-sweep.py --values): some of the hostile values
  local values=()
  [ -n "${KX_CONFIG_SWEEP_VALUES:-}" ] && values=(--config-values "$KX_CONFIG_SWEEP_VALUES")
  # KX_CONFIG_SWEEP_ONLY (config-sweep.py --sample): the keys drawn, a file
  [ -n "${KX_CONFIG_SWEEP_ONLY:-}" ] && values+=(--config-keys "$KX_CONFIG_SWEEP_ONLY")
  run_kxrun "$config_runs/record" --config-each "${values[@]}" --runs "$config_runs"
  check_sound "$config_runs/record" "the recording run"
  [ "$(cat "$config_runs/record.rc")" = 0 ] || { cat "$config_runs/record.out" "$config_runs/record.err"; fail "the recording run failed"; }
  exit 0
}

replay_failure() {
  run_kxrun "$tmp/replay" --fail "$replay"
  normalise <"$tmp/replay.out"
  normalise <"$tmp/replay.err" | sed 's/^/[stderr] /'
  echo "[exit] $(cat "$tmp/replay.rc")"
  [ -f "$tmp/out.prt" ] && { echo "== the part it saved"; dump_of "$tmp/out.prt" | tail -n +2; }
  return 0
}

# ---- shared starts: the part a case starts from, made by a fixture command,
# an earlier run or both, depends only on those files and the configuration
# overlay, so cases that agree on all of them (the export and print cases on
# one set of sheets) make it once per test run. The first case makes it in a
# folder of KX_SCENARIO_STARTS under a lock; the others copy its part, the
# part as it was before the run and the drives. The folder is named by the
# binaries and the repository's configuration and samples (starts-folder.sh),
# so a start never outlives what made it, and the test
# `scenario_starts_cleared` removes only the starts of other binaries: a
# second CTest run in this build folder shares the starts. The part file's
# content is part of the key (an edited fixture part). CTest makes each start in
# a test of its own (`scenario_start/...`, run-case.sh --start) before the
# cases that share it, so that no case waits on the lock while another makes
# the start, its core idle (cmake/KxScenarios.cmake).
start_key() {
  (cd "$case_dir" && for f in part fixture prepare prepare.answers fixture.after conf.remove *.def.lines */*.def.lines; do
     [ -f "$f" ] && { echo "== $f"; cat "$f"; }
   done
   [ -d conf ] && find conf -type f | LC_ALL=C sort | xargs -r md5sum
   [ -f part ] && md5sum <"$src/$(case_lines part | head -n 1)") | md5sum | cut -c1-32
}

make_start() {
  prepare_part
  prepare_earlier_run
  fixture_after_earlier_run
}

shared_start() {
  local folder; folder=$(starts_folder "$src" "$build")
  local entry=$folder/$(start_key)
  mkdir -p "$folder"
  exec {lock}>"$entry.lock"
  flock "$lock"
  if [ ! -f "$entry/made" ]; then
    rm -rf "$entry"; mkdir -p "$entry"
    if ! (tmp=$entry; origin=$entry; make_start; printf '%s\n' "${part_args[@]}" >"$entry/part_args"); then
      rm -rf "$entry"; exit 1
    fi
    touch "$entry/made"
  fi
  flock -u "$lock"
  origin=$entry
  mapfile -t part_args <"$entry/part_args"
  if [ "${part_args[0]}" = --part ]; then
    local file=${part_args[1]##*/}
    cp -p "$entry/$file" "$tmp/$file"; cp -p "$entry/in.before" "$tmp/in.before"
    part_args=(--part "$tmp/$file")
  fi
  if [ -d "$entry/drives" ]; then mkdir -p "$tmp/drives" && cp -R -p "$entry/drives/." "$tmp/drives/"; fi
  return 0
}

# starts_folder
source "$src/tests/scenarios/starts-folder.sh"

read_command
if [ -n "${KX_SCENARIO_STARTS:-}" ] && [ "$update" != 1 ] &&
   { [ -f "$case_dir/fixture" ] || [ -f "$case_dir/prepare" ]; }; then
  shared_start
  [ "$start_only" = 1 ] && { echo "made the start of $name"; exit 0; }
elif [ "$start_only" = 1 ]; then
  echo "$name shares no start (it has no fixture or earlier run, or KX_SCENARIO_STARTS is not set)"; exit 0
else
  make_start
fi
save_args=(--save "$tmp/out.prt")
if [ -n "$replay" ]; then replay_failure
elif [ -n "$config_runs" ]; then run_config_sweep
elif [ -n "$sweep" ]; then run_sweep
else run_case; fi
