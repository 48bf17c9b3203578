#!/usr/bin/env bash
# Remakes the expected files of scenario cases from what the runs now do, and
# shows the difference of each file it changes. Read the differences before
# committing them.
#
#   scripts/update-scenarios.sh                       every case
#   scripts/update-scenarios.sh workflow_step_driver  the cases of a deliverable
#   scripts/update-scenarios.sh workflow_step_driver/main ...   single cases
#
# Uses the build in build/ (KX_BUILD_DIR to choose another), built first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KX_BUILD_DIR:-$root/build}
cmake --build "$build" --target scenario_binaries >/dev/null
cases=()
if [ $# -eq 0 ]; then set -- $(cd tests/scenarios && ls -d */ | tr -d /); fi
for arg in "$@"; do
  arg=${arg#tests/scenarios/}; arg=${arg%/}
  if [ -f "tests/scenarios/$arg/command" ]; then
    cases+=("tests/scenarios/$arg")
  elif [ -d "tests/scenarios/$arg" ]; then
    for c in tests/scenarios/"$arg"/*/; do [ -f "$c/command" ] && cases+=("${c%/}"); done
  else
    echo "update-scenarios: no case or deliverable $arg" >&2; exit 2
  fi
done
status=0
for c in "${cases[@]}"; do
  KX_SOURCE_DIR=$root KX_BUILD_DIR=$build bash tests/scenarios/run-case.sh --update "$c" || status=1
done
exit $status
