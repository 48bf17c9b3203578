#!/usr/bin/env bash
# Remakes conf/template_file/template_pw_1.prt, the template layout's plate,
# from its generator (after a build; KX_BUILD names another build folder
# than build/).
set -euo pipefail
cd "$(dirname "$0")/../../.."
b=${KX_BUILD:-build}
"$b/bin/kxrun" --commands "$b/test-commands" --new template_pw_1.prt --save conf/template_file/template_pw_1.prt \
  make_layout_plate >/dev/null
"$b/bin/kxrun" --dump conf/template_file/template_pw_1.prt
