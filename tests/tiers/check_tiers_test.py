#!/usr/bin/env python3
"""The tier check refuses what the tiers forbid: each row plants one include
into a copy of the source tree, or one declaration into a copy of the
declarations, and expects the check to refuse it with its reason; the copy
without a plant passes.

  check_tiers_test.py DECLARATIONS SOURCE_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (what is planted, file that gets the include, header it includes, expected reason)
PLANTS = [
    ('a command folder includes another command folder',
     'tools/fast_box_clip.cpp', 'workflow_module.h', 'a command folder includes another command folder'),
    ('a library includes a command',
     'lib/edmsheet/sheet_context.cpp', 'workflow_module.h', 'a library includes a command folder'),
    ('a library includes a library it does not declare',
     'lib/workflow/plinth_arith.cpp', 'sheet_library.h', 'uses lib/edmsheet without declaring it'),
    ('a stand-in includes the system',
     'outside/stock_bill_book_writer/stock_bill_book_writer.cpp', 'blanklib.h', 'a stand-in includes the system'),
    ('the host includes a stand-in',
     'host/src/cam/generate/text.cpp', 'xlsx_book.h', 'the host includes outside/xlsx_book'),
    ('a command reaches inside the host',
     'stock/nest_group_snap.cpp', 'session.hpp', 'reaches inside the host'),
    ('a circle of includes between two libraries',
     'lib/workflow/plinth_records.cpp', 'spark_rules.h', 'uses lib/sparkgap without declaring it'),
]

# (what is planted, declaration line added, expected reason)
DECLARATION_PLANTS = [
    ('a circle in the declarations',
     'library|workflow_core|lib/workflow||sparkgap', 'declarations: a circle'),
    ('a library uses a command',
     'library|workflow_core|lib/workflow||operation_row_planner', 'uses operation_row_planner of the command folder'),
]


def copy_tree(root, into):
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        if rel == '.':
            dirs[:] = [x for x in dirs if not x.startswith(('.', 'build'))]
        os.makedirs(os.path.join(into, rel), exist_ok=True)
        for f in files:
            if f.endswith(('.c', '.cpp', '.h', '.hpp')) or f == 'CMakeLists.txt':
                shutil.copy(os.path.join(d, f), os.path.join(into, rel, f))


def run_check(decl, root):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check_tiers.py')
    p = subprocess.run([sys.executable, script, decl, root], capture_output=True, text=True)
    return p.returncode, p.stdout


def main(decl, root):
    failures = 0
    with tempfile.TemporaryDirectory(dir=os.environ.get('TMPDIR')) as tmp:
        clean = os.path.join(tmp, 'clean')
        copy_tree(root, clean)
        code, out = run_check(decl, clean)
        if code != 0:
            print('FAIL the unplanted tree is refused:\n' + out)
            failures += 1
        for what, path, header, reason in PLANTS:
            target = os.path.join(clean, path)
            kept = open(target, 'rb').read()
            with open(target, 'a', encoding='utf-8') as f:
                f.write('\n#include "%s"\n' % header)
            code, out = run_check(decl, clean)
            with open(target, 'wb') as f:
                f.write(kept)
            refused = [line for line in out.splitlines() if line.startswith(path + ':')]
            if code != 1 or not any(reason in line for line in refused):
                print('FAIL %s: not refused as "%s" (exit %d)\n%s' % (what, reason, code, out))
                failures += 1
            else:
                print('ok   %s: %s' % (what, refused[0]))
        for what, line, reason in DECLARATION_PLANTS:
            planted = os.path.join(tmp, 'declarations.txt')
            shutil.copy(decl, planted)
            with open(planted, 'a', encoding='utf-8') as f:
                f.write(line + '\n')
            code, out = run_check(planted, clean)
            if code != 1 or reason not in out:
                print('FAIL %s: not refused as "%s" (exit %d)\n%s' % (what, reason, code, out))
                failures += 1
            else:
                print('ok   %s: %s' % (what, [x for x in out.splitlines() if reason in x][0]))
    total = len(PLANTS) + len(DECLARATION_PLANTS) + 1
    print('%d passed, %d failed' % (total - failures, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
