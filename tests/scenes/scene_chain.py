"""One part through a chain of commands, each a kxrun run on the part the
run before saved, with one configuration folder and one set of drives (as a
shop has one D:\\kx_conf), then every output judged by the project's
independent checks. The part is an insert: a drawn scene (scene_draw) or a
real one (scene_inserts); the steps are in scene_steps, the judges in
scene_judges.

A finding is (check, what, detail): the check that found it (flow, solid,
sheet, nc, readback), a short key that groups findings of one kind across
seeds, and the figures."""
import os
import re
import shutil
import subprocess

import kxdrive

SRC = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Chain:
    """The run state of one chain: folders, the part, what was made, findings."""

    def __init__(self, work, build, label, fixed_time=1798761600):
        self.work, self.build, self.label = work, build, label
        self.src = SRC
        self.kxrun = os.path.join(build, "bin", "kxrun")
        self.conf = os.path.join(work, "conf")
        self.drives = os.path.join(work, "drives")
        self.part = os.path.join(work, "M2026-01.prt")
        self.logs = os.path.join(work, "steps")
        self.time = fixed_time
        self.findings = []
        self.notes = []            # what a judge tells that is no fault (check, what, detail)
        self.steps = []            # (name, status, seconds)
        self.electrodes = []       # electrodes made: scene_draw.Electrode-like records
        self.groups_posted = {}    # set-up sheet step index: (the groups it posted, its NC folder)
        self.case_readbacks = set()  # the read-backs a case asks for beside every run's (scene_cases `readback`)
        self.setup_outputs = {}    # set-up sheet step index: its outputs ("0" both, "1" the sheet, "2" the NC files)
        self.nc_programmed = False
        self.planner_ready = False
        self.drawing_owner = {}    # drawing name: the index of the step that made it
        self.step_electrodes = []  # the electrode names there were when each step ran
        self.insert_name = "INSERT"
        self._dump = None          # the part's description, until the part changes
        self._facts = None         # its layers and drawings (part_facts), likewise
        self.drew = None           # the index of the last step, when it made drawings
        self.drew_runs = []        # the indices of every run that made drawings, until the caller takes them
        self.sheet_pdfs = {}       # step index: (a PDF made after it, the drawings in it)
        self.pending_sheets = []   # steps that drew since the last PDF

    def setup(self):
        if os.path.exists(self.work):
            shutil.rmtree(self.work)
        os.makedirs(self.logs)
        shutil.copytree(os.path.join(SRC, "conf"), self.conf)
        for d in ("e/M2026/step", "e/NC", "d"):
            os.makedirs(os.path.join(self.drives, d), exist_ok=True)

    def find(self, check, what, detail):
        self.findings.append((check, what, detail))

    def note(self, check, what, detail):
        self.notes.append((check, what, detail))

    def overlay(self, def_file, lines):
        """Lines KEY: VALUE replacing those of the configuration file (or added)."""
        path = os.path.join(self.conf, def_file)
        with open(path, "rb") as f:
            text = f.read().decode("gbk")
        rows = text.split("\n")
        for line in lines:
            key = line.split(":", 1)[0].strip() + ":"
            hits = [i for i, r in enumerate(rows) if r.strip().startswith(key)]
            if hits:
                rows[hits[0]] = line
            else:
                eof = [i for i, r in enumerate(rows) if r.strip() == "EOF"]
                rows.insert(eof[0] if eof else len(rows), line)
        with open(path, "wb") as f:
            f.write("\n".join(rows).encode("gbk"))

    def run(self, name, commands, script, app=None, save=True, rules=(), part=None, extra=(), env=None,
            commands_dir=None, timeout=900, draws=False):
        """One step: kxrun on the chain's part answering from the script;
        `draws` for a step that makes drawings (their owner is noted).
        Returns the kxdrive Outcome; a run that ends badly is a finding."""
        import time
        log = os.path.join(self.logs, "%02d-%s" % (len(self.steps) + 1, name))
        args = ["--conf", self.conf, "--drives", self.drives, "--time", str(self.time), "--transcript", log + ".txt"]
        if part != "":        # "" starts from a new part (--new in extra)
            args += ["--part", part or self.part]
        if save:
            args += ["--save", self.part]
        if app:
            args += ["--app", app]
        if commands_dir:
            args += ["--commands", commands_dir]
        args += list(extra) + list(commands)
        started = time.monotonic()
        out = kxdrive.run(self.kxrun, args, script, rules, timeout=timeout, env=env)
        self._dump = self._facts = None
        seconds = time.monotonic() - started
        self.steps.append((name, out.status, seconds))
        self.step_electrodes.append(sorted({e.name for e in self.electrodes}))
        with open(log + ".answers", "w") as f:
            f.write("# %s: kxrun %s\n" % (name, " ".join(args)))
            f.write("\n".join(out.answers) + "\n")
        self._judge_run(name, out, log + ".txt")
        self.drew = None
        if draws and save and out.status == 0:
            self.drew = True
        if self.drew:
            self.drew = len(self.steps) - 1
            self.drew_runs.append(self.drew)
            for drawing in self.drawings():
                self.drawing_owner.setdefault(drawing, self.drew)
        return out

    def snapshot_sheets(self):
        """The drawings of the steps that drew since the last snapshot, as
        one PDF for the sheet check and the read-backs. Made before a step
        changes the model (its views would show a later electrode as the
        drawing shows the model as it is) and at the end, each time once
        the user has shown the layers again (a sheet command leaves the
        others hidden, and with them the notes of lists made on them)."""
        if not self.pending_sheets:
            return
        import scene_judges
        pdf = scene_judges.sheets_pdf(self, "sheets-%02d.pdf" % (len(self.steps)))
        if pdf:
            # the part as the PDF shows it, for the sheet check's reading of the views
            with open(pdf[:-4] + ".dump", "w") as f:
                f.write(self.dump())
            for index in self.pending_sheets:
                self.sheet_pdfs[index] = (pdf, self.drawings())
        self.pending_sheets = []

    def _judge_run(self, name, out, transcript):
        if out.status is None and out.stopped:
            pass      # the unforeseen request below says why
        elif out.status is None:
            self.find("flow", "%s: stopped" % name, "no end after %s answers (timeout or endless questions)" % len(out.log))
        elif out.status < 0 or out.status >= 128:
            self.find("flow", "%s: crashed" % name, "ended by signal %d" % abs(out.status))
        elif out.status != 0:
            self.find("flow", "%s: exit %d" % (name, out.status), _last_lines(transcript, 3))
        for f in out.flow:
            self.find("flow", "%s: unforeseen" % name, f)

    def dump(self, faces=False):
        """The part's description; kept until the next step changes the part."""
        if faces:
            args = [self.kxrun, "--dump", self.part, "--faces"]
            return subprocess.run(args, capture_output=True, text=True, check=False).stdout
        if self._dump is None:
            self._dump = subprocess.run([self.kxrun, "--dump", self.part], capture_output=True, text=True,
                                        check=False).stdout
        return self._dump

    def part_replaced(self):
        """The part file was changed outside a step (a test put a copy back)."""
        self._dump = self._facts = None

    def facts(self):
        """(work layer, hidden layers, drawings in the part's order), read by
        part_facts; kept until the next step changes the part."""
        if self._facts is None:
            out = subprocess.run([os.path.join(self.build, "bin", "part_facts"), self.part], capture_output=True,
                                 text=True, check=False).stdout.splitlines()
            words = dict(l.split(" ", 1) for l in out if l.startswith(("work_layer ", "hidden_layers ")))
            drawings = [l[len("drawing "):] for l in out if l.startswith("drawing ")]
            solids = [tuple((l.split(" ", 2) + [""])[1:3]) for l in out if l.startswith("solid ")]
            self._facts = (int(words.get("work_layer", 0)), int(words.get("hidden_layers", 0)), drawings, solids)
        return self._facts

    def solids(self):
        """(tag, name) of the part's solid bodies."""
        return self.facts()[3]

    def layers_changed(self):
        """Whether the part's work layer is no longer 1 or a layer is hidden."""
        work, hidden = self.facts()[:2]
        return work != 1 or hidden > 0

    def drawings(self):
        """The part's drawings in its order (the order kxrun --sheets pages them)."""
        return self.facts()[2]

    def transcript(self, index=-1):
        name = "%02d-%s.txt" % (len(self.steps) if index == -1 else index + 1, self.steps[index][0])
        with open(os.path.join(self.logs, name), encoding="utf-8", errors="replace") as f:
            return f.read()


def _last_lines(path, n):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = [l.rstrip() for l in f if l.strip()]
        return " | ".join(lines[-n:])
    except OSError:
        return "(no transcript)"
