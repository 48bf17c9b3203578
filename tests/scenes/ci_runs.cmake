# The runs CI makes (README.md), held to about 120 processor seconds on the
# plain half (106 measured, 142 on the shared machine loaded): seeds that
# pass on main today but for their known findings, chosen for what they
# cover at their cost (24: CAM lettering, placement, composer and wire-cut
# sheet with drawn switches; 29: two planner runs of two burn directions,
# the set-up sheet and its read-back, the path check; 77, about 11 s: the
# insert's far ordinate between its two views on the composer and the
# offsets edition, the placement and the planner), and the real inserts
# of tests/data/models (NAME:SEED) through every chain but the programming.
# Seed 39 (a turned part, template programming, charts and editions, 20 s)
# and the soak's other seeds run in the soak. The motor's run costs about
# 160 processor seconds, the crank arm's and the link's 50 to 80 each, the
# bottle's 80 and the cover's 350: the soak's --cases runs them, held to
# their known findings as here (and --inserts with the programming). Seeds
# that fail on a known fault are in known_seeds.txt, not here: they join as
# their faults are mended.
set(KX_SCENE_CI_SEEDS 24 29 77)
set(KX_SCENE_CI_INSERTS nut:1 screw:1)
# The cases of scene_cases.py, each the smallest scene of a finding, held
# to their lines of known_findings.txt. Those on the nut (overview-nut,
# placement-after-sheet: the nut's run above shows both), the planner's
# small head (rough-small-head), the spline floor (zle-spline-floor), CAM
# lettering after the planner (letters-after-planner) and the planner after
# it (planner-after-letters), and the twin planner runs (twin-runs-barcode,
# which seed 29 shows too), which cost 10 to 40 s each, run in the soak's
# --cases. So do template-post, whose refused groups template-after-letters
# shows here beside the lettering's posted programme and its path check,
# and the cases of this soak's findings (letters-after-template,
# left-nothing-thick), for CI's budget; the deep narrow bowl's automatic
# electrode (auto-deep-bowl, 2 s) pins its mend here, as the placement notes
# at a turned insert's slanted edge (placement-slanted-edge, 4 s) and template
# programming of a top and a side electrode in one run (template-side-electrode,
# 14 s) its planar rows' and z-level's mends do, a freeform head's contour
# settled across the notch between two bumps (zle-notch-bumps, 7 s) its, face milling's tip
# beside a drafted head's corners (face-corner-left, 11 s), and the placement's
# notes of an electrode whose neighbour below stands near (placement-notes-between,
# 5 s) theirs, the position dimensions' lanes kept off the check list
# under the insert's view (lanes-over-check-list, 6 s) and off the
# electrodes a turned insert's views draw past its face
# (turned-position-boxes, 8 s), an overview cell's gap note wider than the
# cell (overview-long-gap-note, 2 s) and the placement's notes of a tilted
# part kept apart by their ink (placement-ink-between, 5 s) and off the
# insert's edge (placement-ink-on-edge, 4 s) pin theirs, as the planner run
# twice on a drafted round head (planner-twice-drafted-round, 8 s) pins the
# path check's cusp between default levels, and the bull-nose scheme on a
# head standing out past its base's datum chamfer (plan-edm-head-over-chamfer,
# 6 s) the side planar milling's outline; the insert's iso
# view over an electrode's sizes (iso-view-over-sizes, 16 s) and the
# placement's side electrode at a turned insert's foot (placement-edge-foot,
# 16 s) run in the soak.
set(KX_SCENE_CI_CASES auto-bowl wire-long-electrode codebar-off count-codes-missing blank-list-portrait placement-turned
  auto-turned-side auto-deep-bowl strip-then-overview list-upward face-box-tilted-frame template-after-letters template-empty
  edge-position-dimensions template-side-electrode placement-slanted-edge face-corner-left placement-notes-between
  lanes-over-check-list turned-position-boxes overview-long-gap-note placement-ink-between placement-ink-on-edge zle-notch-bumps
  planner-twice-drafted-round plan-edm-head-over-chamfer)
