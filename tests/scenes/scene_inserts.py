"""The inserts the chains run on: an input is a part made by some command
line and its cavities, each with the faces the workflow picks, one face for
the automatic electrode and the direction its electrode's base faces.

    DrawnInsert(scene)        a scene of scene_draw, made by scene_build
    RealInsert(name)          a customer's cavity insert (tests/data/models)
    FixtureInsert(...)        any test command that makes an insert (a
                              kernel-made product insert joins by one line
                              in INSERTS below)

The insert body is named INSERT in every part; faces are named by where
they lie (`face of=INSERT within=...`), or, on drawn scenes, by the names
the scene gave them before its part was turned with its frame."""
import os
import subprocess

import scene_draw

# The inserts the repository carries (a clean checkout holds nothing beside it).
MODELS = os.environ.get("KX_SCENE_MODELS", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "..", "data", "models"))


class Cavity:
    def __init__(self, cid, pick, auto_pick, normal=(0, 0, 1)):
        self.id, self.pick, self.auto_pick, self.normal = cid, pick, auto_pick, tuple(normal)


def _box(b):
    return ",".join("%g" % v for v in b)


def _check_fixture_run(chain, name, out, transcript_word="no face"):
    text = chain.transcript()
    if transcript_word in text or out.status != 0:
        chain.find("flow", "insert: %s" % name, text.strip().splitlines()[-1] if text.strip() else "no transcript")
        return False
    return True


class DrawnInsert:
    """A drawn scene's insert: the kernel's STEP model imported as a
    customer's file is, its body and pocket faces named, then turned with
    the work frame when the scene says so."""

    def __init__(self, scene):
        self.scene = scene
        self.label = getattr(scene, "label", None) or "seed %d" % scene.seed
        self.cavities = []
        for p in scene.pockets:
            normal = scene_draw.turn_direction(p.frame()[0], scene.turn)
            # the automatic electrode grows its chain from the face it is given
            self.cavities.append(Cavity(p.id, "name=POCKET_%s" % p.id, "name=POCKET_%s" % p.id, normal))

    def prepare(self, chain):
        scene_file = os.path.join(chain.work, "scene.txt")
        step = os.path.join(chain.work, "insert.step")
        regions = os.path.join(chain.work, "regions.txt")
        with open(scene_file, "w") as f:
            f.write(self.scene.scene_text())
        with open(regions, "w") as f:
            for p in self.scene.pockets:
                f.write("POCKET_%s %s\n" % (p.id, " ".join("%.4f" % v for v in p.region())))
        built = subprocess.run([os.path.join(chain.build, "bin", "scene_build"), scene_file, step],
                               capture_output=True, text=True)
        if built.returncode != 0:
            chain.find("flow", "insert: scene_build", built.stderr.strip())
            return False
        commands = ["scene_marks:ufusr_name_insert", "scene_marks:ufusr_name_pockets"]
        if self.scene.turn:
            commands.append("workflow_scene:ufusr_" + self.scene.turn)
        out = chain.run("insert", commands, [], part=step, commands_dir=os.path.join(chain.build, "test-commands"),
                        env={"KX_SCENE_REGIONS": regions})
        return _check_fixture_run(chain, "naming", out)


class RealInsert:
    """One of the cavity inserts made from real products, read from its
    STEP file and its body named INSERT."""

    def __init__(self, name, model, cavities, letter_site=None):
        self.label, self.model, self.cavities = name, model, cavities
        self.letter_site = letter_site     # a free place on the top face for the lettering

    def prepare(self, chain):
        path = os.path.join(MODELS, self.model)
        if not os.path.exists(path):
            chain.find("flow", "insert: model", "no model %s" % path)
            return False
        out = chain.run("insert", ["scene_marks:ufusr_name_insert"], [], part=path,
                        commands_dir=os.path.join(chain.build, "test-commands"))
        return _check_fixture_run(chain, "naming", out)


class FixtureInsert:
    """An insert a test command makes on a new part (COMMAND:ENTRY), its
    body named INSERT by the command or after it."""

    def __init__(self, name, command, cavities, letter_site=None):
        self.label, self.command, self.cavities = name, command, cavities
        self.letter_site = letter_site

    def prepare(self, chain):
        out = chain.run("insert", [self.command, "scene_marks:ufusr_name_insert"], [], part="",
                        extra=["--new", "M2026-01.prt"], commands_dir=os.path.join(chain.build, "test-commands"))
        return _check_fixture_run(chain, "fixture", out)


def within(b):
    return "face of=INSERT within=" + _box(b)


# The real inserts: their cavities by the boxes their faces lie in (read
# with `kxrun --dump PART --faces`), the automatic electrode's face by its
# own box.
INSERTS = {
    "nut": RealInsert("nut", "cavity-nut.step", [
        Cavity("C1", within((20.9, 20.4, 20, 73.7, 35.6, 50.01)), within((21.6, 20.4, 20, 48.3, 35.6, 34))),
    ], (47, 8, 50)),
    # The screw stands head down: its shank opens on the top face and its
    # head lies below a shoulder facing down, an undercut no electrode
    # sunk from the opening can reach. A shop burns the shank's wall from
    # above with the automatic electrode (the head is another electrode's,
    # sunk from the side); its blank grown from the head's floor would
    # stand under the shoulder, and its base in the steel.
    "screw": RealInsert("screw", "cavity-screw.step", [
        Cavity("C1", within((19.9, 20.4, 20.4, 60.1, 60.6, 53.01)), within((30.9, 31.4, 35.4, 49.1, 49.6, 53.01))),
    ], (40, 8, 53)),
    "motor": RealInsert("motor", "cavity-motor.step", [
        Cavity("C1", within((130, 20, 94, 232, 100, 115.01)), within((153, 44, 103.5, 206, 96.1, 103.6))),
        Cavity("C2", within((150, 40, 99, 210, 100, 115.01)), within((153, 44, 103.5, 206, 96.1, 103.6))),
    ], (125, 8, 115)),
    # The product inserts the tests make with the kernel (product_insert):
    # each cavity's faces by its box; the automatic electrode grows its chain
    # from the first face of the box.
    "bottle": FixtureInsert("bottle", "product_insert:ufusr_bottle", [
        Cavity("C1", within((19, 19, 19, 67, 45, 32.01)), within((19, 19, 19, 67, 45, 32.01))),
    ], (43, 8, 32)),
    "crank_arm": FixtureInsert("crank_arm", "product_insert:ufusr_crank_arm", [
        Cavity("C1", within((19, 19, 19, 86, 48, 34.01)), within((19, 19, 19, 86, 48, 34.01))),
    ], (52, 8, 34)),
    "link": FixtureInsert("link", "product_insert:ufusr_link", [
        Cavity("C1", within((19, 19, 19, 53, 37, 34.01)), within((19, 19, 19, 53, 37, 34.01))),
    ], (36, 8, 34)),
    "cover": FixtureInsert("cover", "product_insert:ufusr_cover", [
        Cavity("C1", within((19, 19, 19, 91, 71, 36.01)), within((19, 19, 19, 91, 71, 36.01))),
    ], (55, 8, 36)),
}
