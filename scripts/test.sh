#!/usr/bin/env bash
# Builds everything and runs the tests, then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ and runs
# the tests labelled `sanitized` there (what CI runs). Run both ways, a test
# runs once: the plain build runs those the sanitized build does not (and
# does not build the test programs only the sanitized build runs).
#
#   scripts/test.sh              both (what CI runs)
#   scripts/test.sh --plain      the plain build and every test
#   scripts/test.sh --sanitize   the sanitizer build and the sanitized tests
# The sanitized tests are the host's, the shared libraries' and modules',
# every scenario case and the workflow's fault sweep (cmake/KxTargets.cmake
# says why not the rest).
# Exit status: non-zero when a build or a test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
what=${1:---all}

# order BUILD_DIR TABLE...: on a build folder that has not run its tests yet
# (a fresh checkout, as in CI), CTest takes the costs of the tables in
# tests/costs/ and starts the longest tests first, so that no core waits at
# the end for a long test started last (scripts/test_costs.py).
order() {
  local build=$1
  shift
  python3 scripts/test_costs.py seed "$build" "${@/#/tests/costs/}" ||
    echo "test.sh: no costs for $build: its tests start in the order they are declared" >&2
}

# plain LEAVES_SANITIZED [CTEST_OPTIONS...]
plain() {
  local leaves=$1
  shift
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_PLAIN_LEAVES_SANITIZED="$leaves" >/dev/null
  cmake --build build -j "$jobs"
  order build plain.txt sanitized.txt
  (cd build && ctest --output-on-failure -j "$jobs" --timeout 900 "$@")
}

sanitize() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$jobs" --target sanitized_tests
  order build-sanitize sanitized.txt
  # Leaks are checked; what the kernel and fontconfig keep to the end of a
  # process is listed in scripts/lsan-suppressions.txt. A smaller quarantine
  # of freed memory than the default 256 MB halves the kernel-heavy runs and
  # still catches a use of what was just freed.
  (cd build-sanitize &&
   ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:quarantine_size_mb=16 \
   LSAN_OPTIONS=suppressions="$PWD/../scripts/lsan-suppressions.txt":print_suppressions=0 \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900 -L sanitized)
}

case "$what" in
  --plain) plain OFF ;;
  --sanitize) sanitize ;;
  # the plain build leaves out the programs only the sanitizer build runs
  --all) plain ON -LE sanitized; sanitize ;;
  *) echo "usage: scripts/test.sh [--plain|--sanitize|--all]" >&2; exit 2 ;;
esac
