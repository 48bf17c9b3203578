# The runs CI makes (README.md): seeds that pass on main today, cheap
# enough for CI's budget, and real inserts (NAME:SEED) through every chain
# but the programming. The motor's run costs 190 processor seconds and the
# bottle's and the cover's 60 to 250: the soak's --inserts runs them. Seeds
# that fail on a known fault are in known_seeds.txt, not here: they join as
# their faults are mended.
set(KX_SCENE_CI_SEEDS 10 24 29 39 41 44)
set(KX_SCENE_CI_INSERTS nut:1 screw:1 crank_arm:1 link:1)
# The cases of scene_cases.py, each the smallest scene of a finding, held
# to their lines of known_findings.txt.
set(KX_SCENE_CI_CASES auto-bowl wire-long-electrode overview-nut placement-after-sheet rough-small-head codebar-off
  blank-list-portrait template-post placement-turned auto-turned-side letters-after-planner
  strip-then-overview list-upward face-box-tilted-frame)
