#!/usr/bin/env bash
# Sets up a fresh machine: installs the dependencies, builds, and runs the
# main job (the electrode workflow on the sample insert with the default
# configuration, then the electrode's EDM sheet), saving the result to
# build/sample-result.prt (its dump in build/sample-result.dump.txt) and
# the sheet to build/sample-sheet.pdf, and printing a short summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
scripts/main-job.sh
