#!/usr/bin/env bash
# The main job: the electrode workflow on the sample insert with its answers
# and the default configuration. Saves build/sample-result.prt, prints it
# with kxrun --dump and draws it in build/sample-result.png. Needs the build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/sample-result.prt
build/bin/kxrun --part samples/insert.prt --answers samples/make-electrode.answers --save "$out" \
  --picture build/sample-result.png workflow_step_driver
build/bin/kxrun --dump "$out"
echo "picture of the result: build/sample-result.png"
