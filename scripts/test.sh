#!/usr/bin/env bash
# Builds everything and runs every test (what CI runs); with --sanitize, builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/
# and runs the tests listed in `sanitized` below there.
#
#   scripts/test.sh              the plain build and every test (what CI runs)
#   scripts/test.sh --sanitize   the sanitizer build and the sanitized tests
#   scripts/test.sh --all        both
# The sanitizer run is not yet part of CI: its build alone takes about 45
# minutes on two cores, and of its tests only those before the sweeps have
# been run, where the cases that read or write the real STEP models still
# report leaks of the kernel's B-spline arrays (not yet traced).
# Exit status: non-zero when a build or a test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
what=${1:---plain}

plain() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
  (cd build && ctest --output-on-failure -j "$jobs" --timeout 900)
}

# What runs under the sanitizers, as CTest name patterns: the host's own
# tests, the unit tests of the shared libraries, every scenario case and every
# fault sweep (where the failure paths run). Not the benchmarks, nor the
# C++ scenario programs of the commands (their cases cover them), nor the
# other command-level unit tests.
sanitized_tests=(
  'host_' 'geom_' 'ui_' 'view_' 'csys_' 'drafting_'   # the host
  'frame_' 'elecrecord_' 'geomlib_' 'glyph_'          # the shared libraries
  'spark_rules' 'spark_writer' 'workflow_rules'       # the shared modules' rules
  'scenario' 'sweep/'                                 # case folders and sweeps
)
sanitized="^($(IFS='|'; echo "${sanitized_tests[*]}"))"

sanitize() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
  # Leaks are checked; what the kernel and fontconfig keep to the end of a
  # process is listed in scripts/lsan-suppressions.txt.
  (cd build-sanitize &&
   ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
   LSAN_OPTIONS=suppressions="$PWD/../scripts/lsan-suppressions.txt":print_suppressions=0 \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900 -R "$sanitized")
}

case "$what" in
  --plain) plain ;;
  --sanitize) sanitize ;;
  --all) plain; sanitize ;;
  *) echo "usage: scripts/test.sh [--plain|--sanitize|--all]" >&2; exit 2 ;;
esac
