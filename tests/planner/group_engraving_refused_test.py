#!/usr/bin/env python3
"""The planner's grouping asks the name engraving's side setting again
before a class copy engraves: changed in the file between the Apply and the
close (the planner's dialog stays open while the shop edits config_cam.def),
a side past 0..4 stops the grouping with one "text dir err!" and takes the
grouping back, however many electrodes the copies engrave.

A case folder cannot say it: its configuration is one file for the run, and
the row's Apply reads the same setting first. The test types the close at
kxrun's terminal (tests/scenes/kxdrive.py) once the Apply is done, after
changing the file.

    group_engraving_refused_test.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

SOURCE, BUILD = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(SOURCE, "tests", "scenes"))
import kxdrive  # noqa: E402

CASE = os.path.join(SOURCE, "tests", "scenarios", "operation_row_planner", "engraving-setting-refused")
KXRUN = os.path.join(BUILD, "bin", "kxrun")
TEMPLATE = os.path.join("cam_kx", "cam_list", "copper_rough_finish.template")
# The workflow's bases leave little beside the heads: letters fit only
# without edge distances, small, and cut by the second library's R1 (the
# rows' other tools from that library too, so that the scheme loads).
SETTINGS = {"path_elec_text_oper_edge_dis:": "0", "path_elec_text_close_edge_dis:": "0",
            "path_elec_text_min_value:": "0.05"}
TOOLS = [(b"    D6 ", b"    D2 "), (b"    D10 ", b"    D2 "), (b"    D12 ", b"    D2 "),
         (b"    D10R0.5 ", b"    D2 "), (b"    D4R0.5 ", b"    D2 "), (b"    R5 ", b"    D2 ")]
ANSWERS = ("pick name=E1; name=E2\nset OPTION_7 1\nset LIST_28 2\n"
           + "".join(f"set ROW_{r}_STATE_TOGGLE 0\n" for r in range(1, 6)) + "apply\n")


def set_keys(path, keys):
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    for key, value in keys.items():
        k = key.encode()
        lines = [k + b" " + value.encode() if l.startswith(k) else l for l in lines]
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))


def run(args):
    done = subprocess.run([KXRUN] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return done.returncode, done.stdout.decode("utf-8", "replace")


class GroupEngraving(unittest.TestCase):
    def setUp(self):
        # the terminal driver leaves its pipes to the process's end
        warnings.simplefilter("ignore", ResourceWarning)
        self.dir = tempfile.mkdtemp(prefix="kxgroupcopy-")
        self.conf = os.path.join(self.dir, "conf")
        shutil.copytree(os.path.join(SOURCE, "conf"), self.conf)
        shutil.copytree(os.path.join(CASE, "conf"), self.conf, dirs_exist_ok=True)
        with open(os.path.join(self.conf, TEMPLATE), "rb") as f:
            scheme = f.read()
        for old, new in TOOLS:
            scheme = scheme.replace(old, new)
        scheme = scheme.replace(b"FIX_TEXT    D2 ", b"FIX_TEXT    R1 ")
        with open(os.path.join(self.conf, TEMPLATE), "wb") as f:
            f.write(scheme)
        self.config = os.path.join(self.conf, "config_cam.def")
        set_keys(self.config, SETTINGS)
        self.part = os.path.join(self.dir, "electrodes.prt")
        rc, out = run(["--commands", os.path.join(BUILD, "commands"), "--conf", self.conf, "--drives",
                       os.path.join(self.dir, "drives"), "--part", os.path.join(SOURCE, "samples", "insert.prt"),
                       "--answers", os.path.join(CASE, "prepare.answers"), "--save", self.part,
                       "workflow_step_driver", "workflow_step_driver"])
        self.assertEqual(rc, 0, out)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def close_after(self, side):
        """The planner's Apply on E1 and E2, then the close typed once
        path_elec_text_dir: is set to `side`: (transcript, saved part's dump)."""
        answers = os.path.join(self.dir, "answers")
        with open(answers, "w", encoding="utf-8") as f:
            f.write(ANSWERS)
        log, saved = os.path.join(self.dir, "run.txt"), os.path.join(self.dir, "out.prt")

        def edit_then_close(req):
            set_keys(self.config, {"path_elec_text_dir:": side})
            return "cancel"

        args = ["--commands", os.path.join(BUILD, "commands"), "--conf", self.conf, "--drives",
                os.path.join(self.dir, "drives"), "--part", self.part, "--app", "cam", "--answers", answers,
                "--save", saved, "--transcript", log, "operation_row_planner"]
        outcome = kxdrive.run(KXRUN, args, [edit_then_close], timeout=900)
        self.assertEqual(outcome.status, 0, outcome.flow)
        with open(log, encoding="utf-8") as f:
            text = f.read()
        if os.environ.get("KX_SHOW"):
            print(text, outcome.log, outcome.flow)
        rc, dump = run(["--dump", saved])
        self.assertEqual(rc, 0, dump)
        return text, dump

    def test_a_side_changed_before_the_close_stops_the_grouping_once(self):
        text, dump = self.close_after("0")
        self.assertNotIn("text dir err!", text)
        self.assertNotIn("分组未能完成", text)
        engraved = len(re.findall(r"FIX_TEXT", dump))
        text, refused = self.close_after("9")
        self.assertEqual(text.count("text dir err!"), 1, text)
        self.assertIn("分组未能完成, 本次分组的修改已全部撤销!", text)
        # taken back: fewer engraving operations than the grouping with a
        # side it can use made (its class copies)
        self.assertLess(len(re.findall(r"FIX_TEXT", refused)), engraved, refused)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(argv=sys.argv[:1], exit=False).result.wasSuccessful() else 1)
