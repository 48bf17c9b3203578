#!/usr/bin/env bash
# Remakes the CAM template parts (conf/cam_kx, conf/temp and the install
# tree's template part under host/src/cam/install) from their generator,
# after a build; KX_BUILD names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --conf conf --install host/src/cam/install --new scratch.prt make_cam_templates
