"""The smallest scenes that show what the soak found: each a spec of its own
(an insert and its pockets, written as scene_build reads it), the
electrodes, switches and steps that show the finding, and the issue whose
kind it is. `scene_run.py --case NAME` replays one; known_findings.txt
holds what each shows today, so that a case passes once its fault is
mended and its lines are taken out.

A pocket line: pocket ID KIND OX OY OZ NX NY NZ UX UY UZ W L DEPTH CORNER
DRAFT FILLET [V ...] (scene_build.cpp)."""

# One top pocket 20 x 14, 8 deep, in an insert 80 x 60 x 30.
ONE_POCKET = """
insert 80 60 30
pocket P1 rect 40 30 30 0 0 1 1 0 0 20 14 8 0 0 0
"""

# One bowl 10 wide and 22.5 deep: a spline profile revolved (seed 3).
ONE_BOWL = """
insert 138.5 63.5 48
pocket P1 bowl 33.75 31.75 48 0 0 1 1 0 0 10 10 22.5 0 0 0 0.6 0.6
"""

CASES = {
    # seed 6: the automatic electrode on a bowl refuses its cut ("不能延伸
    # 片体"), the face analysis failing on the revolved face.
    "auto-bowl": {
        "issue": 95, "insert": ONE_BOWL,
        "electrodes": [("E1", "P1", "auto", 2, {"finish": (-0.05, 1)}, 1)],
        "steps": ["auto"],
    },
}
