#!/usr/bin/env bash
# The main job: the first deliverable on the sample part with the default
# configuration. Until the electrode workflow lands it runs the session probe
# on a new part, so that the whole road (runner, session, save, dump) is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/sample-result.prt
if [ -f build/commands/workflow_step_driver.so ] && [ -f samples/insert.prt ] && [ -f samples/make-electrode.answers ]; then
  build/bin/kxrun --part samples/insert.prt --answers samples/make-electrode.answers --save "$out" \
    --picture build/sample-result.png workflow_step_driver
else
  build/bin/kxrun --commands build/test-commands --new sample.prt --save "$out" store_probe
fi
build/bin/kxrun --dump "$out"
if [ -f build/sample-result.png ]; then echo "picture of the result: build/sample-result.png"; fi
