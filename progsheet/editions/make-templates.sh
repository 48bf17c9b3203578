#!/usr/bin/env bash
# Remakes the editions' sheet templates conf/prog_sheet_elec.prt,
# prog_sheet_mr_auto.prt, prog_sheet_mr.prt and their continuation pages
# (...1.prt) with the program sheet's template generator (after a build;
# KX_BUILD names another build folder than build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${KX_BUILD:-build}
for name in prog_sheet_elec prog_sheet_mr_auto prog_sheet_mr; do
  entry=make_prog_sheet_templates
  [ $name = prog_sheet_elec ] || entry=make_prog_sheet_templates:ufusr_insert
  "$b/bin/kxrun" --commands "$b/test-commands" --new $name.prt --save conf/$name.prt $entry
  "$b/bin/kxrun" --commands "$b/test-commands" --new ${name}1.prt --save conf/${name}1.prt \
    make_prog_sheet_templates:ufusr_next
done
