#!/usr/bin/env bash
# Builds everything and runs every test (what CI runs), then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ and runs
# the host's tests, the library tests and the scenario cases and fault sweeps
# there (not the benchmarks, nor the C++ scenario programs of the workflow and
# spark modules, whose cases the scenario folders cover).
#
#   scripts/test.sh              the plain build (what CI runs today)
#   scripts/test.sh --sanitize   the sanitizer build only
#   scripts/test.sh --all        both
# The sanitizer run is not yet part of CI: its findings and its time on two
# cores have still to be seen.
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

# What runs under the sanitizers (a CTest name pattern).
sanitized='^(host_|geom_|ui_|view_|csys_|drafting_|frame_|elecrecord_|geomlib_|glyph_|spark_rules|spark_writer|workflow_rules|scenario|sweep/)'

sanitize() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
  # Leaks are checked; what the kernel and fontconfig keep to the end of a
  # process is listed in scripts/lsan-suppressions.txt.
  (cd build-sanitize &&
   ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
   LSAN_OPTIONS=suppressions="$PWD/../scripts/lsan-suppressions.txt" \
   UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900 -R "$sanitized")
}

case "$what" in
  --plain) plain ;;
  --sanitize) sanitize ;;
  --all) plain; sanitize ;;
  *) echo "usage: scripts/test.sh [--plain|--sanitize|--all]" >&2; exit 2 ;;
esac
