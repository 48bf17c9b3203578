#!/usr/bin/env bash
# Remakes samples/insert.prt from its generator (after a build).
set -euo pipefail
cd "$(dirname "$0")/.."
build/bin/kxrun --commands build/test-commands --new insert.prt --save samples/insert.prt make_sample_insert
build/bin/kxrun --dump samples/insert.prt
