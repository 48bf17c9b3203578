#!/usr/bin/env bash
# Where the shared starts of the scenario cases live (run-case.sh, "shared
# starts"), and their clearing.
#
#   starts-folder.sh --clear    removes the starts made by other binaries or
#                               another configuration than the build's now
#
# Environment: KX_SOURCE_DIR, KX_BUILD_DIR, KX_SCENARIO_STARTS.
#
# A start is kept below a folder named by what it was made with besides the
# case's own files: the binaries the runs load, the repository's
# configuration and sample parts, and the scripts that make it. A rebuild or
# an edit of any of them names another folder, so no start outlives what
# made it; and a second CTest run in the same build folder (a single case
# run beside the whole suite) on the same binaries shares the starts instead
# of emptying the folder under the first run's cases, which then found their
# start gone half-way through making or copying it.
# run-case.sh sources this file for starts_folder.

# starts_stamp SRC BUILD: the name of the folder.
starts_stamp() {
  local src=$1 build=$2
  { stat -c '%n %s %i %.9Y' "$build/bin/kxrun" "$build"/commands/* "$build"/test-commands/* "$build"/lib/*.so \
        "$src/tests/scenarios/run-case.sh" "$src/tests/scenarios/starts-folder.sh" 2>/dev/null
    find "$src/conf" "$src/samples" -type f -printf '%p %s %T@\n' | LC_ALL=C sort
  } | md5sum | cut -c1-16
}

# starts_folder SRC BUILD: the folder of the starts made by the build as it
# is now (below KX_SCENARIO_STARTS).
starts_folder() {
  printf '%s/%s' "${KX_SCENARIO_STARTS:?KX_SCENARIO_STARTS is not set}" "$(starts_stamp "$1" "$2")"
}

# Removes every folder of starts but the current one. A CTest run that shares
# the current folder keeps its starts; one whose binaries were rebuilt under
# it runs a mixture of old and new commands anyway.
clear_other_starts() {
  local src build keep entry
  src=$(cd "${KX_SOURCE_DIR:?KX_SOURCE_DIR is not set}" && pwd) || return 1
  build=$(cd "${KX_BUILD_DIR:?KX_BUILD_DIR is not set}" && pwd) || return 1
  keep=$(starts_folder "$src" "$build") || return 1
  [ -d "$KX_SCENARIO_STARTS" ] || return 0
  for entry in "$KX_SCENARIO_STARTS"/* "$KX_SCENARIO_STARTS"/.[!.]*; do
    [ -e "$entry" ] || continue
    [ "$entry" = "$keep" ] || rm -rf "$entry"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  case "${1:-}" in
    --clear) clear_other_starts ;;
    *) echo "usage: starts-folder.sh --clear" >&2; exit 2 ;;
  esac
fi
