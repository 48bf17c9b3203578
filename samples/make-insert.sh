#!/usr/bin/env bash
# Remakes samples/insert.prt from its generator (after a build; KX_BUILD names
# another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new insert.prt --save samples/insert.prt make_sample_insert
"$b/bin/kxrun" --dump samples/insert.prt
