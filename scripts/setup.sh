#!/usr/bin/env bash
# Sets up a fresh machine: installs the dependencies, builds what the main
# job runs (kxrun, the commands and their bridges: the target `suite`; the
# tests are built by scripts/test.sh) and runs the main job
# (scripts/main-job.sh), which ends with its summary.
#
#   scripts/setup.sh [-j N]      N parallel build jobs (default: KX_JOBS, else
#                                the machine's processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KX_JOBS:-$(nproc 2>/dev/null || echo 2)}
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=${2:?-j needs a count}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: scripts/setup.sh [-j N]" >&2; exit 2 ;;
  esac
done
case $jobs in ''|*[!0-9]*|0) echo "scripts/setup.sh: the job count must be a whole number above 0, not '$jobs'" >&2; exit 2 ;; esac
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target suite
scripts/main-job.sh
