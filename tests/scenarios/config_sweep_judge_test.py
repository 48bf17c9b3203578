#!/usr/bin/env python3
"""The configuration sweep's verdict on copies whose transcript is the clean
run's: a runs folder made by hand (what kxrun --config-each leaves: N.out,
N.rc, N.dump, N.tree beside record.*), each copy with the verdict a reader of
its files gives it, so that a drawing changed without a word is caught and a
part that differs only by its tags or its file name is not."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("config_sweep", os.path.join(HERE, "config-sweep.py"))
sweep = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sweep)

KEY = "note_point_x:"
RECORD_OUT = "[run] probe\n[shown] REAL_1: 20\n[message] 完成!\n"
RECORD_PART = ['part /runs/record.prt units=mm', 'drawing "A1" 297 x 210',
               '#700 note "E1" origin=(10, 20, 0) on A1', '#701 line of=#700']
RECORD_TREE = "conf/temp/probe.dat 1f2e:64\n"
# the note as the copy placed it, the lines it stands in
MOVED = RECORD_PART[:2] + ['#700 note "E1" origin=(-1, 20, 0) on A1', RECORD_PART[3]]
RETAGGED = ['part /runs/5.prt units=mm', RECORD_PART[1],
            '#650 note "E1" origin=(10, 20, 0) on A1', '#651 line of=#650']
NAMED = ("[listing] 配置文件 D:\\kx_conf\\probe.def 中标题 note_point_x: 的数值 \"nan\" 超出范围, "
         "将使用默认值 10\n")

# (value, transcript tail, saved part lines or None, tree, expected verdict,
#  a word the reason must hold)
CASES = [
    ("nan", RECORD_OUT, RETAGGED, RECORD_TREE, "ok", ""),
    ("nan", RECORD_OUT, MOVED, RECORD_TREE, "finding", "origin=(-1, 20, 0)"),
    ("", RECORD_OUT, RECORD_PART, "conf/temp/probe.dat 9a9a:64\n", "finding", "conf/temp/probe.dat"),
    ("-1", RECORD_OUT, MOVED, RECORD_TREE, "note", "line 3"),
    ("0", RECORD_OUT, RECORD_PART, "", "note", "conf/temp/probe.dat"),
    ("1e308", RECORD_OUT, None, RECORD_TREE, "note", "missing"),
    ("nan", NAMED + RECORD_OUT, MOVED, RECORD_TREE, "ok", ""),
    ("-1", "[saved] /runs/6.prt\n" + RECORD_OUT, RETAGGED, RECORD_TREE, "ok", ""),
]


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class SavedPartVerdicts(unittest.TestCase):
    def test_each_copy(self):
        with tempfile.TemporaryDirectory(prefix="kxconfjudge-") as runs:
            write(os.path.join(runs, "record.out"), RECORD_OUT + "[saved] /runs/record.prt\n")
            write(os.path.join(runs, "record.dump"), "\n".join(RECORD_PART) + "\n")
            write(os.path.join(runs, "record.tree"), RECORD_TREE)
            record = sweep.without_saves(RECORD_OUT + "[saved] /runs/record.prt\n")
            for number, (value, out, part, tree, verdict, word) in enumerate(CASES, 1):
                base = os.path.join(runs, str(number))
                write(base + ".out", out)
                write(base + ".err", "")
                write(base + ".rc", "0\n")
                write(base + ".tree", tree)
                if part is not None:
                    write(base + ".dump", "\n".join(part) + "\n")
                kind, why = sweep.verdict(runs, number, KEY, value, record, sweep.last_message(record))
                with self.subTest(copy=number, value=value):
                    self.assertEqual(kind, verdict, why)
                    self.assertIn(word, why)


# A run that ends without a done box (a set-up sheet, a chart): a refusal
# by name with no default is judged by what it wrote. (tree of the copy,
# the clean run's tree, expected verdict, a word the reason must hold)
SHEET_OUT = "[run] sheet\n[saved] /runs/record.prt\n"
REFUSED = ("[message] 配置文件 D:\\kx_conf\\probe.def 中标题 note_point_x: nan 不是有限的数字, 不能使用!\n"
           "[listing] 配置文件 D:\\kx_conf\\probe.def 中标题 note_point_x: 的数值 \"nan\" 不能使用, 没有默认值\n")
SHEET_TREE = "conf/temp/probe.dat 1f2e:64\ndrives/e/NC/E1.nc 77aa:900\nconf/exe/Common/requests.log 42ab:45\n"
WRITES = [
    ("", "ok", ""),
    ("conf/temp/probe.dat 1f2e:64\n", "ok", ""),   # remembered at OK, before the settings
    ("conf/temp/probe.dat 1f2e:64\nconf/exe/Common/requests.log 42ab:45\n", "finding", "requests.log"),
    ("drives/e/NC/E1.nc 5d5d:300\n", "finding", "drives/e/NC/E1.nc"),   # half the clean run's NC is no less
    ("drives/e/NC/E1.nc.kxnew 5d5d:300\n", "ok", ""),   # a file of its own, not one of the run's outputs
]


class RefusalsWriteNothing(unittest.TestCase):
    def test_a_refused_run_without_a_done_box_leaves_none_of_the_clean_runs_files(self):
        with tempfile.TemporaryDirectory(prefix="kxconfwrites-") as runs:
            write(os.path.join(runs, "record.out"), SHEET_OUT)
            write(os.path.join(runs, "record.tree"), SHEET_TREE)
            record = sweep.without_saves(SHEET_OUT)
            self.assertEqual(sweep.last_message(record), "")
            for number, (tree, verdict, word) in enumerate(WRITES, 1):
                base = os.path.join(runs, str(number))
                write(base + ".out", "[run] sheet\n" + REFUSED)
                write(base + ".err", "")
                write(base + ".rc", "0\n")
                write(base + ".tree", tree)
                kind, why = sweep.verdict(runs, number, KEY, "nan", record, sweep.last_message(record))
                with self.subTest(copy=number, tree=tree):
                    self.assertEqual(kind, verdict, why)
                    self.assertIn(word, why)


# config-sweep.notes lines: one for a case, one for every case with two
# values, one without its reason; (note, the line expected to review it).
NOTES = ("# a comment\n"
         "burn_chart_solo/main D:\\kx_conf\\probe.def note_point_x: 0 | the corner is on the sheet\n"
         "* D:\\kx_conf\\probe.def require_probe: -1,1e308 | any number not 0 is on\n"
         "* D:\\kx_conf\\probe.def require_bare: 0 |\n")
LOOKUPS = [
    (("burn_chart_solo/main", "D:\\kx_conf\\probe.def", "note_point_x:", "0"),
     ("burn_chart_solo/main", "D:\\kx_conf\\probe.def", "note_point_x:", "0")),
    (("burn_chart_trio/main", "D:\\kx_conf\\probe.def", "note_point_x:", "0"), None),
    (("burn_chart_trio/main", "D:\\kx_conf\\probe.def", "require_probe:", "1e308"),
     ("*", "D:\\kx_conf\\probe.def", "require_probe:", "1e308")),
    (("burn_chart_trio/main", "D:\\kx_conf\\probe.def", "require_probe:", "0"), None),
    (("burn_chart_trio/main", "D:\\kx_conf\\other.def", "require_probe:", "-1"), None),
]


class ReviewedNotes(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kxconfnotes-")
        self.kept, sweep.NOTES_FILE = sweep.NOTES_FILE, os.path.join(self.folder.name, "notes")
        write(sweep.NOTES_FILE, NOTES)

    def tearDown(self):
        sweep.NOTES_FILE = self.kept
        self.folder.cleanup()

    def test_a_line_reviews_its_case_or_every_case_and_each_value_listed(self):
        reviewed, bare = sweep.reviewed_notes()
        self.assertEqual(bare, ["* D:\\kx_conf\\probe.def require_bare: 0 |"])
        for note, line in LOOKUPS:
            with self.subTest(note=note):
                self.assertEqual(sweep.review_of(reviewed, note), line)

    def test_a_line_for_every_case_no_copy_makes_is_stale_in_the_full_run_only(self):
        made = [(("burn_chart_trio/main", "D:\\kx_conf\\probe.def", "require_probe:", "-1"), "shown")]
        cases = ["/x/tests/scenarios/burn_chart_trio/main"]
        full = sweep.judge_notes(made, cases, None, True)
        stale = [f for f in full if "no copy makes" in f]
        self.assertEqual(stale, ["config-sweep.notes: no copy makes this note any more: "
                                 "* D:\\kx_conf\\probe.def require_probe: 1e308"])
        sample = sweep.judge_notes(made, cases, {"burn_chart_trio/main": ["probe.def require_probe:"]}, False)
        self.assertEqual([f for f in sample if "no copy makes" in f], [])

    def test_an_unreviewed_silent_change_of_a_number_fails(self):
        cases = ["/x/tests/scenarios/burn_chart_trio/main"]
        for value, fails in (("-1", True), ("1e308", True), ("0", True)):
            with self.subTest(value=value):
                note = (("burn_chart_trio/main", "D:\\kx_conf\\probe.def", "unlisted_gap:", value), "shown")
                found = sweep.judge_notes([note], cases, {"burn_chart_trio/main": []}, False)
                self.assertEqual(any(f.startswith("shown;") for f in found), fails)


if __name__ == "__main__":
    sys.exit(unittest.main(argv=sys.argv[:1], exit=False).result.wasSuccessful() is False)
