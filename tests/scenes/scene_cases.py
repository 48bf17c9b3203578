"""The smallest scenes that show what the soak found: each a scene of its own
(an insert and its pockets, written as scene_build reads it), the
electrodes, switches and steps that show the finding, the issue whose
kind it is, and the read-backs it asks for beside every run's (`readback`:
"setup-heads", the set-up pages' head sizes against the heads' faces).
`scene_run.py --case NAME` replays one; known_findings.txt holds what each
shows today, so that a case passes once its fault is mended and its lines
are taken out.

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

# A long pocket 54 x 17, 15 deep (the nut's cavity's size).
LONG_POCKET = """
insert 100 60 40
pocket P1 rect 50 30 40 0 0 1 1 0 0 54 17 15 0 0 0
"""

# Seed 64's pocket P2: a rectangle 20.5 x 20.5, 5 deep, its floor a
# B-spline patch 2 high.
SPLINE_FLOOR = """
insert 174.5 100 54
pocket P2 spline 87.25 33 54 0 0 1 1 0 0 20.5 20.5 5 0 0 0 2 -1 -0.9 -0.8 -0.9 0.2 -0.6 -0.6 0.6 0.5 -0.2 -0.6 0.5 0.1 -0.3 -0.4 -0.3
"""

# Seed 82's insert turned 60 degrees: 41 pockets, a row of seven round ones
# along the foot, the side pocket P40 at its left end.
SEED82_INSERT = """
insert 380 212 50.5
pocket P1 round 37.75 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P2 round 81.25 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P3 round 124.75 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P4 round 168.25 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P5 round 211.75 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P6 round 255.25 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P7 round 298.75 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P8 round 342.25 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P9 round 37.75 70 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P10 round 81.25 70 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1
pocket P11 round 124.75 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P12 round 168.25 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P13 round 211.75 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P14 round 255.25 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P15 round 298.75 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P16 round 342.25 70 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P17 round 37.75 106 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P18 round 81.25 106 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P19 round 124.75 106 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P20 round 168.25 106 50.5 0 0 1 1 0 0 8 8 10 0 3 2
pocket P21 rect 211.75 106 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P22 rect 255.25 106 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P23 rect 298.75 106 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P24 rect 342.25 106 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P25 rect 37.75 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P26 rect 81.25 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P27 rect 124.75 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P28 rect 168.25 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P29 rect 211.75 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P30 rect 255.25 142 50.5 0 0 1 1 0 0 13 21.5 3.5 0 0 0
pocket P31 rect 298.75 142 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P32 rect 342.25 142 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P33 rect 37.75 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P34 rect 81.25 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P35 rect 124.75 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P36 rect 168.25 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P37 rect 211.75 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P38 rect 255.25 178 50.5 0 0 1 1 0 0 22.5 21.5 12 0 0 2
pocket P39 rect 380 136 16 1 0 0 0 1 0 10 8 8 0 0 0
pocket P40 rect 0 22.5 10 -1 0 0 0 -1 0 10.5 10 7 0 0 0
pocket P41 rect 350.5 212 14 0 1 0 -1 0 0 11 15.5 6 0 0 0
"""

# Every switch of the set-up sheet's file (config_prog_sheet_elec_auto.def)
# a shop may turn on, as the generator's all-on draw turns them.
SETUP_SHEET_EVERY_SWITCH = (
    "off_none_obj_layer",
    "post_gouge_check",
    "require_excel_disp_group",
    "tool_number_source",
    "have_more_mach_csys_process_mode",
    "post_dir_source_type",
    "dlg_mold_no_filling_in_type",
    "is_final_letter",
    "require_holder_remark_add_to_remark",
    "require_add_fool_tool_stock",
    "require_cam_ori_xy_axis_warning",
    "require_elec_on",
    "require_material",
    "require_excel_note",
    "require_excel_elec_note",
    "require_excel_elec_again_mach",
    "require_excel_elec_mach_type",
    "require_excel_wcut_text",
    "require_new_or_modify_modl",
    "require_excel_clamp_name",
    "require_excel_clamp_type",
    "nc_prog_elec_view_select",
    "top_view_hidden_line_disp",
    "side_view_hidden_line_disp",
    "iso_view_hidden_line_disp",
    "excel_prog_elec_view_select",
    "require_elec_size_x_intpart",
    "require_elec_size_y_intpart",
    "require_elec_size_z_intpart",
    "require_elec_middle_note",
    "require_auto_sinker_wizard_middle_note",
    "require_elec_again_mach_note",
    "require_elec_mach_type_note",
    "require_wcut_text_note",
    "require_elec_note",
    "require_clamp_name_note",
    "require_clamp_type_note",
    "require_picture_back_color",
)

CASES = {
    # seed 64: the planner's z-level finishing of the EDM face (ZLE_EDM_T)
    # on an electrode whose floor is a B-spline patch came 0.565 (finish),
    # 0.506 (middle) and 0.425 (rough piece) nearer than its stock; its cavity
    # roughing 0.049 to 0.072, then 0.012 to 0.016 where the spline top
    # meets the head's sides between two sections of the stock's round at
    # the tool's corner (each section now kept the width of the next one
    # up). Not in CI (the soak's --cases runs it).
    "zle-spline-floor": {
        "issue": 98, "insert": SPLINE_FLOOR,
        "electrodes": [("E1", "P2", "workflow", 2, {"rough": (-0.15, 1), "middle": (-0.1, 1), "finish": (-0.07, 2)}, 1)],
        "steps": ["workflow", ("planner", {"tag": "P2"}), ("setup-sheet", {"posts": "1"})],
    },
    # seeds 37 and 60: the face box along the work frame (TOGGLE_18) on a
    # part turned 30 degrees about the diagonal (1, 1, 0) with its frame:
    # the block had faces along the absolute axes beside the frame's, the
    # subtraction of the insert left 2 bodies (方块减去镶件后得到 2 个实体),
    # and no face of the block faced the frame's Z for the base; then the
    # base, built along an absolute axis, had undercuts and ran into the
    # insert. Both stand along the frame now.
    "face-box-tilted-frame": {
        "issue": 95, "insert": ONE_POCKET, "turn": "turn_tilted",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.05, 1)}, 1)],
        "steps": ["workflow"],
    },
    # seed 20: the EDM list growing upward (list_y_sort: 1) alone, one
    # electrode, the check dimensions on: texts on the sheet's lines.
    "list-upward": {
        "issue": 94, "insert": "insert 165.5 54 40\npocket P1 round 38.25 27 40 0 0 1 1 0 0 7 7 4 0 3 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.1, 1)}, 1)],
        "switches": {"config_edm_sheet.def": ["list_y_sort: 1"]},
        "steps": ["workflow", ("burn_sheet_composer", {"per_sheet": 4, "items": [("TOGGLE_34", "on"), ("TOGGLE_12", "on")]})],
    },
    # seed 198: one electrode burning at four places along the insert's
    # lower edge, the check list on: the position dimensions' lanes below
    # the insert's top view stood in the check list placed under it by its
    # settings (the fourth lane's "163.00" on the list's sizes, its line
    # through them); the lane that would reach into the list goes up over
    # the view where the frame has room.
    "lanes-over-check-list": {
        "issue": 94,
        "insert": "insert 410 238.5 31.5\n"
                  "pocket P1 rect 37 30.75 31.5 0 0 1 1 0 0 11.5 9 7 3 5 0\n"
                  "pocket P2 rect 79 30.75 31.5 0 0 1 1 0 0 11.5 9 7 3 5 0\n"
                  "pocket P3 rect 121 30.75 31.5 0 0 1 1 0 0 11.5 9 7 3 5 0\n"
                  "pocket P4 rect 163 30.75 31.5 0 0 1 1 0 0 11.5 9 7 3 5 0\n"
                  "pocket P5 rect 373 207.75 31.5 0 0 1 1 0 0 11.5 9 7 3 5 0\n",
        "electrodes": [("E1", p, "workflow", 2, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 1)
                       for p in ("P1", "P2", "P3", "P4")],
        "switches": {"config_edm_sheet.def": ["require_elec_check_list: 1"]},
        "steps": ["workflow", "burn_sheet_composer"],
    },
    # seed 113: an insert turned with its frame (its top face to the
    # frame's X), its electrodes standing past the face in the insert's
    # views: the position dimensions' lanes stood off the insert's box
    # alone, so the boxed "54.00" and "62.00" of an electrode lay on the
    # electrodes drawn beside the face; they stand off the box the views
    # show (insert, electrodes, clamps and origin).
    "turned-position-boxes": {
        "issue": 94, "turn": "turn_z_to_x",
        "insert": "insert 365 207 56.5\n"
                  "pocket P11 rect 71.5 53.5 56.5 0 0 1 1 0 0 17 7 21 0 2 0\n"
                  "pocket P17 rect 293.5 53.5 56.5 0 0 1 1 0 0 23.5 14 3.5 0 0 1\n"
                  "pocket P19 round 34.5 78.5 56.5 0 0 1 1 0 0 10 10 24 0 3 2.5\n",
        "electrodes": [("E1", "P11", "workflow", 2, {"finish": (-0.03, 1), "rough": (-0.1, 1)}, 1),
                       ("E2", "P17", "workflow", 3, {"finish": (-0.1, 1), "rough": (-0.3, 1)}, 1),
                       ("E3", "P19", "workflow", 4, {"finish": (-0.07, 1), "rough": (-0.2, 1)}, 1)],
        "switches": {"config_edm_sheet.def": ["require_add_chamfer_seq: 1", "require_edm_z_value: 0",
                                              "mr_top_view_ori_dim_x_min: 0"]},
        "steps": ["workflow", "burn_sheet_composer"],
    },
    # seed 62: the strip list's sheet, then the overview: the strip sheet's
    # lines and notes lie on the model's layer the overview hides, and the
    # strip sheet prints empty (kxrun --sheets refuses the part's drawings:
    # "has no views").
    "strip-then-overview": {
        "issue": 94, "insert": "insert 120.5 61.5 57\npocket P1 rect 30.75 30.75 57 0 0 1 1 0 0 8.5 9 3 0 0 1\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.07, 2)}, 4)],
        "steps": ["workflow", "strip", "overview", "print"],
    },
    # seed 6: CAM lettering on the insert after the planner: PL_TEXT cuts
    # 0.3 into the part (the planner's frame taken, Z down).
    "letters-after-planner": {
        "issue": 98, "insert": ONE_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("planner", {"scheme": 1}), ("cam-letters", {"at": (40, 8, 30), "text": "B2"}),
                  ("setup-sheet", {"posts": "0,1"})],
    },
    # CAM lettering on the insert, then template programming of the
    # electrode by the shipped rough-and-finish template and its set-up
    # sheets: template programming must machine in a frame of its own, not
    # the lettering's (it took the lettering's MCS_KX_0, Z up, and cut the
    # electrode from its base's side). The lettering's group is posted on
    # the set-up sheet of its frame; the template's T1 and T2 are refused
    # as in template-post (a cutter with tool number 0).
    "template-after-letters": {
        "issue": 98, "insert": ONE_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("cam-letters", {"at": (40, 8, 30), "text": "B2"}), ("template", {"template": 4}),
                  ("setup-sheet", {"posts": "0"})],
    },
    # seeds drawing the first template: the shipped 精加工铜公
    # (kx_cam_finish_copper.prt) holds no programme group, so every kind
    # toggle stays insensitive, nothing is made and the command says
    # "编程完成." all the same.
    "template-empty": {
        "issue": 98, "insert": ONE_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("template", {"template": 1})],
    },
    # CAM lettering, then the planner and the set-up sheet: the planner
    # sorts the electrode's faces in a frame of its own (it sorted them in
    # the lettering's: 10 false undercut faces, no FACE_ALL row).
    "planner-after-letters": {
        "issue": 98, "insert": ONE_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("cam-letters", {"at": (40, 8, 30), "text": "B2"}), ("planner", {"scheme": 1}),
                  ("setup-sheet", {"posts": "0"})],
    },
    # Template programming, then CAM lettering on the insert: the lettering
    # machines in a frame of its own (the set-up sheet of its frame posts
    # it alone), not the template's; the template's own groups are refused
    # as in template-post.
    "letters-after-template": {
        "issue": 98, "insert": ONE_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("template", {"template": 4}), ("cam-letters", {"at": (40, 8, 30), "text": "B2"}),
                  ("setup-sheet", {"posts": "0"})],
    },
    # seeds 120 and 125: the path check's material result reports material
    # left after the finish piece's second programme where it measured
    # none: median -0.049, "thickest 0.000 at (0.000, 0.000, 0.000) where
    # fits" (no tool named) on 29.3 % of the judged faces of a head
    # 8 x 14.5, 12 deep.
    "left-nothing-thick": {
        "issue": 91, "insert": "insert 156.5 59 48\npocket P1 rect 36.75 29.5 48 0 0 1 1 0 0 8 14.5 12 0 0 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.3, 2), "middle": (-0.1, 1), "finish": (-0.03, 1)}, 4)],
        "steps": ["workflow", ("planner", {"scheme": 1}), ("setup-sheet", {"posts": "1"})],
    },
    # seeds 139 and 142: face milling of the base top (FACE_ALL and
    # FACE_ALL_C) leaves 0.071 to 0.077 at one corner, on 0.1 to 0.5 % of
    # the faces meant; the head 8.5 x 27, 3 deep, corners 2, drafted 2
    # degrees.
    "face-corner-left": {
        "issue": 98, "insert": "insert 162 105 38\npocket P4 rect 129.75 34.25 38 0 0 1 1 0 0 8.5 27 3 2 2 0\n",
        "electrodes": [("E1", "P4", "workflow", 2, {"middle": (-0.1, 1), "finish": (-0.05, 1)}, 5)],
        "steps": ["workflow", "planner", "setup-sheet"],
    },
    # seed 161: z-level finishing of the EDM face (ZLE_EDM_T-0.3) on the
    # rough piece of a narrow deep bowl (6.5 wide, 18.5 deep) came 0.042
    # nearer than its stock, with or without the insert's lettering before
    # the planner: the drop-cutter's triangles of the revolved spline stood
    # 0.046 inside it, the mesher's own check of the surface letting them
    # by (each triangle is now measured against the surface and split).
    "zle-narrow-bowl": {
        "issue": 98, "insert": "insert 100 52.5 57.5\npocket P1 bowl 35 26.25 57.5 0 0 1 1 0 0 6.5 6.5 18.5 0 0 0 0.8 0.8\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.3, 1)}, 1)],
        "steps": ["workflow", "planner", "setup-sheet"],
    },
    # seed 5: z-level finishing of the EDM face (ZLE_EDM_T-0.2) on the rough
    # piece of a side pocket's electrode whose floor is a B-spline patch:
    # a contour's chord refined in the notch between two bumps of the head
    # was settled on the far side of the next bump, 2.4 out, and the move
    # there and back cut 0.048 into the electrode. A chord's middle is now
    # settled on the crossing of the contour nearest it.
    # seed 20: the planner run twice on one electrode (the graphite scheme,
    # then the copper one, each its groups named after the run): the head,
    # a round pocket's 3-degree drafted cone, roughed at the 0.5 mm levels
    # its cavity milling takes when it states no depth, kept 0.28 between
    # two levels where 0.25 is its stock: the cusp those levels leave, which
    # the path check allowed none (thickest 2.0: a ray along the neck's
    # foot inside the base's floor stock). Both runs' programmes are held
    # to the part and judged as shop order runs them; the seed's CAM
    # switches set as it drew them (without them the old judge found
    # nothing here).
    "planner-twice-drafted-round": {
        "issue": 98, "insert": "insert 165.5 54 40\npocket P1 round 38.25 27 40 0 0 1 1 0 0 7 7 4 0 3 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.1, 1)}, 1)],
        "switches": {"config_cam.def": ["face_qj_and_zle_qj_per_depth_type: 1", "plane_f_path_use_def_feed: 0",
                                        "require_list_cam_spark_fix_zero: 1", "path_elec_text_dir: 1"]},
        "steps": ["workflow", ("planner", {"scheme": 1, "tag": "P2"}), ("planner", {"scheme": 2, "tag": "P1"}),
                  "setup-sheet"],
    },
    # seed 330: a head 22 x 11, 14.5 deep, its tip's edges rounded 1,
    # whose corner stands out past the base's datum chamfer, so that its
    # foot meets the EDM face's outer loop and the face has no hole. The
    # bull-nose scheme's side planar milling (PLAN_EDM, for an electrode
    # 18 or more high) found no loop to bound and was given up for every
    # electrode of the run; no other row finishes upright walls, and after
    # the last group 74.5 % of the judged faces kept the finish gap's 0.15
    # over size (1,289 mm2). The head's outline is now cut just off the
    # face where the face holds it in no hole.
    "plan-edm-head-over-chamfer": {
        "issue": 98, "insert": "insert 66 52.5 48.5\npocket P1 rect 32.75 26.25 48.5 0 0 1 1 0 0 22 11 14.5 0 0 1\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.1, 1)}, 4)],
        "steps": ["workflow", ("planner", {"scheme": 0}), "setup-sheet"],
    },
    "zle-notch-bumps": {
        "issue": 98,
        "insert": "insert 137 110 49.5\npocket P6 spline 137 37 10 1 0 0 0 1 0 8 11 4 0 0 0 1.5 -0.7 -1 0.7 -0.6"
                  " -0.6 1 0.7 -0.4 0.9 0.1 0.4 -0.6 0.9 0.4 0.9 0.8\n",
        "electrodes": [("E2", "P6", "workflow", 3, {"rough": (-0.2, 1), "finish": (-0.03, 1)}, 1)],
        "steps": ["workflow", ("planner", {"scheme": 3}), "setup-sheet"],
    },
    # seed 73: the automatic electrode on a side pocket of a part turned 45
    # degrees with its frame, the blank in the work frame (TOGGLE_11): it
    # held 180 mm3 of the insert's steel before the automatic electrode was
    # judged; then its base, along an absolute axis, reached into the
    # insert and the base step took itself back. The base command builds
    # along the turned WCS now.
    "auto-turned-side": {
        "issue": 95, "insert": "insert 146 91 45.5\npocket P7 rect 146 48.5 11.5 1 0 0 0 1 0 13.5 9 4.5 1 0 0\n",
        "turn": "turn_a45",
        "electrodes": [("E3", "P7", "auto", 4, {"rough": (-0.2, 1), "finish": (-0.03, 2)}, 1)],
        "steps": ["auto"],
    },
    # seeds 152 and 164: template programming of a top pocket's electrode
    # and a side pocket's (its burn direction along -X) by the
    # rough-and-finish template. In one run the set-up took its tool axis
    # from the first and cut the side electrode from above (its base
    # profile 3.000 into it, 13.9 % of its faces left); the command now
    # refuses electrodes of two directions in one run, and the chain
    # programmes each direction in a run and frame of its own (D1T1, D1T2
    # on MCS_KX_0; D2T1, D2T2 along X), each set-up sheet posting its own.
    "template-side-electrode": {
        "issue": 98,
        "insert": "insert 90 60 30\npocket P1 rect 55 30 30 0 0 1 1 0 0 16 12 6 2 0 0\n"
                  "pocket P2 rect 0 30 11.5 -1 0 0 0 -1 0 15.5 10 4.5 3.5 0 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.2, 1), "finish": (-0.05, 1)}, 1),
                       ("E2", "P2", "auto", 3, {"finish": (-0.07, 2)}, 1)],
        "steps": ["workflow", "auto", ("template", {"template": 4}),
                  ("setup-sheet", {"posts": "1"})],
    },
    # seed 122: template programming of a round electrode whose tip is
    # rounded 1.5 (the pocket's filleted floor) by the rough-and-finish
    # template: its cavity roughing took the D10R0.5 as a sharp end and
    # kept some 0.2 more than its stock on the rounded tip (up to 0.57
    # after T1 where 0.40 was meant); now nothing is left after T1. After
    # T2 the rounding's band shallower than 30 degrees beside the tip's
    # flat keeps up to 0.09: no entry of the template finishes it (the
    # z-level takes the walls, the face milling the flat).
    "template-rounded-tip": {
        "issue": 98, "insert": "insert 80 60 40\npocket P1 round 40 30 40 0 0 1 1 0 0 8 8 24.5 0 0 1.5\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.07, 1)}, 1)],
        "steps": ["workflow", ("template", {"template": 4}), ("setup-sheet", {"posts": "1"})],
    },
    # seed 18: template programming of one electrode by the fourth template,
    # then the set-up sheet: its groups T1 and T2 are not posted, the
    # template's CAV_TOP-R cutter D10R0.5 having tool number 0.
    "template-post": {
        "issue": 92, "insert": "insert 220 97 35.5\npocket P8 rect 180.5 64.75 35.5 0 0 1 1 0 0 22 15 9 2.5 0 0\n",
        "electrodes": [("E4", "P8", "workflow", 5, {"rough": (-0.3, 2), "finish": (-0.05, 1)}, 1)],
        "steps": ["workflow", ("template", {"template": 4}), "setup-sheet"],
    },
    # seed 414: template programming of three electrodes far apart (one
    # burning from the side) makes one frame at their box's centre; the
    # set-up sheet of its finishing group shows E1 alone, the origin 46 off
    # it, and the ordinates ran out of the views onto the programme list.
    "setup-sheet-origin-off": {
        "issue": 94,
        "insert": "insert 123.5 75 37.5\n"
                  "pocket P1 round 31.25 26.75 37.5 0 0 1 1 0 0 9 9 15.5 0 3 1.5\n"
                  "pocket P4 rect 31.25 48.25 37.5 0 0 1 1 0 0 6.5 12 4.5 2 3 0\n"
                  "pocket P6 bowl 123.5 33.5 8.5 1 0 0 0 1 0 7 7 10 0 0 0 0.7 0.4\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.03, 1), "rough": (-0.3, 1)}, 1),
                       ("E2", "P4", "workflow", 3, {"finish": (-0.07, 2), "rough": (-0.1, 1)}, 1),
                       ("E3", "P6", "workflow", 4, {"finish": (-0.07, 1), "middle": (-0.15, 1),
                                                    "rough": (-0.25, 1)}, 1)],
        "steps": ["workflow", ("template", {"template": 4}), "setup-sheet"],
    },
    # seed 17: the placement drawing (with the materials) of a part turned 60
    # degrees with its frame, after an EDM sheet.
    "placement-turned": {
        "issue": 94, "insert": "insert 159.5 100 50\npocket P1 rect 37.25 33 50 0 0 1 1 0 0 32 11 19.5 2.5 0 0\n",
        "turn": "turn_a60",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.25, 1), "middle": (-0.1, 1)}, 5)],
        "steps": ["workflow", ("burn_sheet_composer", {"per_sheet": 3, "items": [("TOGGLE_17", "off"), ("TOGGLE_23", "on"),
                                                                                  ("TOGGLE_13", "off")]}),
                  ("placement", {"items": [("TOGGLE_42", "on")]})],
    },
    # seed 65: the placement drawing of a part turned 60 degrees, a side
    # electrode at the insert's slanted edge: its notes stood inside the
    # insert's box but across its drawn edge ("F1-0.070"). About 4 s.
    "placement-slanted-edge": {
        "issue": 94, "insert": "insert 137 90 58\n"
                              "pocket P5 spline 137 14.5 19 1 0 0 0 1 0 7 29 7 0 0 0 1 0.6 0.1 0.1 -0.1 0 0.5 0.5 0.5 "
                              "-0.6 -0.4 -0.3 -0.3 0.2 0.7 0.6 -0.4\n",
        "turn": "turn_a60",
        "electrodes": [("E2", "P5", "auto", 3, {"finish": (-0.07, 1)}, 1)],
        "steps": ["auto", ("placement", {"items": [("TOGGLE_41", "on"), ("TOGGLE_42", "off"), ("RADIO_46", "2")]})],
    },
    # seed 170's E4 right above E1 with the sizes above the electrodes: the
    # room between them went to E1's size, and E4's name and gaps, finding
    # no clear place under E4, stood on it. About 5 s.
    "placement-notes-between": {
        "issue": 94, "insert": "insert 128 95 36.5\n"
                              "pocket P1 rect 32 31.75 36.5 0 0 1 1 0 0 13 15 10.5 0 0 0\n"
                              "pocket P2 rect 64 31.75 36.5 0 0 1 1 0 0 15.5 16 3 5.5 0 0\n"
                              "pocket P3 bowl 96 31.75 36.5 0 0 1 1 0 0 11.5 11.5 10.5 0 0 0 0.5 0.4 0.3\n"
                              "pocket P4 rect 32 63.25 36.5 0 0 1 1 0 0 19 19 14.5 0 0 0\n"
                              "pocket P6 rect 96 63.25 36.5 0 0 1 1 0 0 12.5 19 9.5 0 0 0\n",
        "turn": "turn_tilted",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.15, 1), "middle": (-0.15, 1), "finish": (-0.03, 2)}, 1),
                       ("E2", "P2", "workflow", 3, {"middle": (-0.15, 1), "finish": (-0.03, 2)}, 1),
                       ("E3", "P3", "workflow", 4, {"rough": (-0.3, 1), "finish": (-0.07, 2)}, 1),
                       ("E4", "P4", "workflow", 5, {"rough": (-0.15, 1), "finish": (-0.03, 2)}, 1),
                       ("E6", "P6", "workflow", 7, {"rough": (-0.25, 1), "middle": (-0.1, 1), "finish": (-0.03, 1)}, 1)],
        "steps": ["workflow", ("placement", {"items": [("TOGGLE_41", "on")]})],
    },
    # seed 66's E13 on its insert of 40 pockets: a side electrode whose size
    # dimensions stack three deep over its top view, up into the room of
    # the insert's iso view just above it: "19" and "17" stood on the iso
    # view's pockets. About 5 s.
    "iso-view-over-sizes": {
        "issue": 94, "insert": "insert 242 217 47\n"
                  "pocket P1 bowl 31 34.5 47 0 0 1 1 0 0 9 9 20.5 0 0 0 0.5 0.4 0.3\n"
                  "pocket P2 bowl 61 34.5 47 0 0 1 1 0 0 6.5 6.5 5 0 0 0 0.8 0.5\n"
                  "pocket P3 rect 91 34.5 47 0 0 1 1 0 0 17.5 22 21.5 0 0 0\n"
                  "pocket P4 rect 121 34.5 47 0 0 1 1 0 0 16.5 20 21 0 2 0\n"
                  "pocket P5 rect 151 34.5 47 0 0 1 1 0 0 7 23.5 9 2 3 0\n"
                  "pocket P6 spline 181 34.5 47 0 0 1 1 0 0 7 8 8 0 0 0 2 -0.3 0.2 -0.9 -0.2 0.4 0.5 0.2 -0.4 0.6 0.6 0.8 0.4 -0.6 -1 -0.4 -0.4\n"
                  "pocket P7 rect 211 34.5 47 0 0 1 1 0 0 10.5 26.5 14 0 0 0\n"
                  "pocket P8 bowl 31 71.5 47 0 0 1 1 0 0 11.5 11.5 15 0 0 0 0.8 0.5 0.5\n"
                  "pocket P9 rect 61 71.5 47 0 0 1 1 0 0 19 6.5 3.5 0 0 0\n"
                  "pocket P10 round 91 71.5 47 0 0 1 1 0 0 8.5 8.5 11 0 0 1\n"
                  "pocket P11 rect 121 71.5 47 0 0 1 1 0 0 7 23 4 0 1 0\n"
                  "pocket P12 round 151 71.5 47 0 0 1 1 0 0 17 17 7 0 3 1\n"
                  "pocket P13 spline 181 71.5 47 0 0 1 1 0 0 7.5 23.5 6 0 0 0 1 -0.6 -0.7 -0.5 -0.9 -1 -0.8 -0.2 0.8 0.7 0.1 -0.7 0.9 -0.5 0 0.1 -0.2\n"
                  "pocket P14 rect 211 71.5 47 0 0 1 1 0 0 17 24 9 0 3 0\n"
                  "pocket P15 rect 31 108.5 47 0 0 1 1 0 0 10.5 6.5 4.5 2 3 0\n"
                  "pocket P16 rect 61 108.5 47 0 0 1 1 0 0 9 11 20 2 0 0\n"
                  "pocket P17 rect 91 108.5 47 0 0 1 1 0 0 12 27.5 14.5 4.5 5 0\n"
                  "pocket P18 rect 121 108.5 47 0 0 1 1 0 0 17 7.5 5.5 0 3 0\n"
                  "pocket P19 rect 151 108.5 47 0 0 1 1 0 0 17.5 23.5 6.5 2 3 0\n"
                  "pocket P20 round 181 108.5 47 0 0 1 1 0 0 9.5 9.5 8.5 0 0 2\n"
                  "pocket P21 bowl 211 108.5 47 0 0 1 1 0 0 18.5 18.5 21 0 0 0 0.8 0.6 0.5\n"
                  "pocket P22 spline 31 145.5 47 0 0 1 1 0 0 18 18.5 20 0 0 0 2 0.8 -0.1 0.6 -0.9 0.9 -0.7 -0.2 -0.5 0.6 0.4 -0.1 -0.8 -0 0.7 0.7 -0.4\n"
                  "pocket P23 rect 61 145.5 47 0 0 1 1 0 0 10.5 27.5 5 1 3 0\n"
                  "pocket P24 bowl 91 145.5 47 0 0 1 1 0 0 14.5 14.5 16.5 0 0 0 0.6 0.3\n"
                  "pocket P25 rect 121 145.5 47 0 0 1 1 0 0 16.5 18.5 9.5 0 0 1\n"
                  "pocket P26 rect 151 145.5 47 0 0 1 1 0 0 20 24 19.5 5.5 5 0\n"
                  "pocket P27 round 181 145.5 47 0 0 1 1 0 0 20 20 12.5 0 0 1\n"
                  "pocket P28 rect 211 145.5 47 0 0 1 1 0 0 17.5 27.5 19 0 0 0.5\n"
                  "pocket P29 rect 31 182.5 47 0 0 1 1 0 0 12 19 7 5 5 0\n"
                  "pocket P30 rect 61 182.5 47 0 0 1 1 0 0 14.5 19.5 4.5 0 0 0\n"
                  "pocket P31 spline 91 182.5 47 0 0 1 1 0 0 8 12.5 7.5 0 0 0 2 -0.1 0.2 -1 -0.6 0 0.4 0.6 -0.7 0.1 -0.5 0.3 0.8 -0.7 -0.9 -0.4 0.8\n"
                  "pocket P32 rect 121 182.5 47 0 0 1 1 0 0 20 18.5 19 0 0 0\n"
                  "pocket P33 rect 151 182.5 47 0 0 1 1 0 0 20 6.5 20.5 1.5 0 0\n"
                  "pocket P34 round 242 142 15 1 0 0 0 1 0 6 6 8 0 3 1\n"
                  "pocket P35 bowl 0 141.5 11.5 -1 0 0 0 -1 0 9.5 9.5 8.5 0 0 0 0.4 0.3\n"
                  "pocket P36 rect 114 217 9 0 1 0 -1 0 0 17 9.5 8 0 0 0\n"
                  "pocket P37 rect 136 0 13.5 0 -1 0 1 0 0 12 11.5 7 0 0 0\n",
        "electrodes": [("E13", "P36", "workflow", 14, {"finish": (-0.07, 1), "middle": (-0.15, 1), "rough": (-0.25, 1)}, 1)],
        "switches": {"config_edm_sheet.def": [
            "require_output_edm_mr_fz_data: 1",
            "require_label_mirror_elec: 0",
            "require_draw_add_eoo1_sort: 1",
            "elec_ori_csys_edm_xyz: 1",
            "mr_compute_rate: 1",
            "list_y_sort: 1",
            "require_tarn_or_ratate: 0",
            "require_edm_add_inlay_note: 1",
            "require_edm_sub_inlay_note: 1",
            "require_elec_mach_type_note: 1",
            "require_new_or_modify_modl_note: 1",
            "require_wcut_text_note: 0",
            "require_jk_text_note: 1",
            "require_elec_top_c_view: 0",
            "mr_iso_lhidden_line_disp: 1",
            "draw_dim_arrow_type: 0",
            "mr_front_view_ori_dim_y_max: 0",
            "mr_top_view_ori_dim_y_edm: 0",
            "mr_top_view_ori_dim_y_max: 0",
            "mr_top_view_ori_dim_x_edm: 0",
            "mr_top_view_ori_dim_x_min: 0",
            "require_xd_angle_dim_remove_tail_zero: 0",
            "require_codebar: 0",
            "draw_chamf_arrow_type: 0",
            "csys_edm_add_quadrant: 0",
            "require_elec_edm_mach_dir_note: 0",
            "elec_dis_edm_z: 0",
            "require_elec_len_width_high: 1",
            "require_check_list_elec_check_width: 0"]},
        "steps": ["workflow", ("burn_sheet_composer", {"per_sheet": 10, "items": [("RADIO_10", "1"), ("TOGGLE_34", "on"),
                  ("TOGGLE_23", "off"), ("TOGGLE_12", "off"), ("TOGGLE_13", "off")]})],
    },
    # seeds 2 and 45: the blank lists on a portrait sheet (kl_sheet_orientation:
    # 1) draw their shipped columns, which reach x 287, past the page's 210
    # without a word.
    "blank-list-portrait": {
        "issue": 94, "insert": "insert 84 59 35\npocket P1 rect 29 29.5 35 0 0 1 1 0 0 9 9 3.5 2.5 5 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.07, 1)}, 4)],
        "switches": {"config_kl_single_sheet.def": ["kl_sheet_orientation: 1"],
                     "config_kl_group_sheet.def": ["kl_sheet_orientation: 1"]},
        "steps": ["workflow", "catalog_stock_height_loose", "strip"],
    },
    # seed 20: with the bar codes off (require_codebar: 0) the EDM sheet
    # still prints the empty bar-code note "**".
    "codebar-off": {
        "issue": 94, "insert": "insert 165.5 54 40\npocket P1 round 38.25 27 40 0 0 1 1 0 0 7 7 4 0 3 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.1, 1)}, 1)],
        "switches": {"config_edm_sheet.def": ["require_codebar: 0"]},
        "steps": ["workflow", ("burn_sheet_composer", {"per_sheet": 4, "items": [("TOGGLE_34", "on"), ("TOGGLE_12", "on")]})],
    },
    # seed 49: electrodes without rough (or without finish) electrodes: the
    # count bar code they leave empty printed "**" on every sheet but the
    # run's last, on the composer and on its editions.
    "count-codes-missing": {
        "issue": 94,
        "insert": "insert 165.5 54 40\npocket P1 round 38.25 27 40 0 0 1 1 0 0 7 7 4 0 3 0\n"
                  "pocket P2 round 110 27 40 0 0 1 1 0 0 7 7 4 0 3 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.1, 1)}, 1),
                       ("E2", "P2", "workflow", 3, {"rough": (-0.2, 2)}, 1)],
        "steps": ["workflow", "burn_sheet_composer", "burn_sheet_offsets"],
    },
    # seed 30: the planner's cavity roughing of a small deep head (7.5 x
    # 6.5, 13.5 deep, floor edges rounded 0.5) comes 0.05 mm nearer than
    # its stock.
    "rough-small-head": {
        "issue": 98,
        "insert": "insert 107 87 34\npocket P4 rect 28.5 57.25 34 0 0 1 1 0 0 7.5 6.5 13.5 0 0 0.5\n",
        "electrodes": [("E1", "P4", "workflow", 2, {"rough": (-0.25, 1), "finish": (-0.05, 2)}, 1)],
        "steps": ["workflow", ("planner", {"tag": "P1"}), ("setup-sheet", {"posts": "1"})],
    },
    # seed 29: two electrodes of two burn directions, a planner run each
    # (as the planner asks), both programmes on one set-up sheet: the second
    # run's groups are made unique as M2026-01-F01_1 and M2026-01-F02_1, and
    # their coded notes are printed as bare text "*M2026-01-F01_1*" without
    # bars (Code 39 has no "_"), while R01 and R02 of the same run get bars.
    "twin-runs-barcode": {
        "issue": 94,
        "insert": "insert 140 86 42.5\npocket P4 rect 34 56.5 42.5 0 0 1 1 0 0 18 11.5 7.5 0 2 0\n"
                  "pocket P6 rect 0 66 12.5 -1 0 0 0 -1 0 16.5 9 8 0 0 0\n",
        "electrodes": [("E1", "P4", "workflow", 2, {"finish": (-0.05, 2)}, 1),
                       ("E2", "P6", "workflow", 3, {"rough": (-0.25, 1), "finish": (-0.03, 1)}, 1)],
        "steps": ["workflow", ("planner", {"scheme": 1}), ("setup-sheet", {"posts": "0"})],
    },
    # seed 28: an electrode burning at the insert's side, its place at the
    # edge: the EDM position's horizontal and vertical dimensions each ran
    # an extension line through the other's text (the vertical's from the
    # origin along the insert's edge, the horizontal's up to the electrode),
    # so neither found a free place and both texts stayed on the insert's
    # outline; the editions lay their sheets out by the same pass.
    "edge-position-dimensions": {
        "issue": 94, "insert": "insert 167 150 42.5\npocket P1 rect 167 73 13 1 0 0 0 1 0 11 11 8 0 0 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.3, 1), "finish": (-0.03, 1)}, 1)],
        "switches": {"config_edm_sheet.def": ["elec_ori_csys_edm_xyz: 1"]},
        "steps": ["workflow", "burn_sheet_composer", "burn_sheet_offsets", "burn_sheet_userframe"],
    },
    # seed 76: five electrodes on one set-up sheet, the first programmed:
    # the distances between them are shorter than their texts, which stood
    # across their own extension lines ("10.00", "12.00", "9.00"), and the
    # ordinates under the views hung into the table's top line ("33.00",
    # "22.50"; the motor's "28.85"), as the views filled their area and
    # left no room to go up. About 20 s: the soak's --cases. Its switches
    # are seed 76's as drawn before the generator kept the columns the
    # set-up sheet's templates head as shipped: with the tool size, depth
    # and speed columns off the table kept their headings over nothing
    # (three heading-column-empty findings a page), a template a shop turning
    # them off would change with them, not a fault of the sheet.
    "setup-sheet-crowded": {
        "issue": 94,
        "insert": "insert 134 106 38.5\n"
                  "pocket P1 round 28.75 34.5 38.5 0 0 1 1 0 0 8 8 15 0 0 0\n"
                  "pocket P2 rect 54.25 34.5 38.5 0 0 1 1 0 0 6 15.5 16 0 0 0\n"
                  "pocket P3 rect 79.75 34.5 38.5 0 0 1 1 0 0 14.5 13.5 9.5 0 0 0\n"
                  "pocket P5 rect 28.75 71.5 38.5 0 0 1 1 0 0 10.5 9 5 0 0 0\n"
                  "pocket P7 round 79.75 71.5 38.5 0 0 1 1 0 0 10 10 14.5 0 0 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"middle": (-0.15, 1), "rough": (-0.2, 1)}, 1),
                       ("E2", "P2", "workflow", 3, {"finish": (-0.05, 1), "rough": (-0.3, 2)}, 1),
                       ("E3", "P3", "workflow", 4, {"finish": (-0.1, 1), "rough": (-0.25, 1)}, 1),
                       ("E4", "P5", "workflow", 5, {"finish": (-0.05, 1), "rough": (-0.25, 1)}, 1),
                       ("E5", "P7", "workflow", 6, {"finish": (-0.07, 1), "rough": (-0.25, 1)}, 1)],
        "switches": {"config_prog_sheet_elec_auto.def": [
            "require_dim_remove_tail_zero: 0",
            "tool_number_source: 1",
            "have_more_mach_csys_process_mode: 1",
            "dlg_mold_no_filling_in_type: 1",
            "is_final_letter: 1",
            "auto_path_use_ori_tool_name: 0",
            "require_holder_no_add_to_remark: 0",
            "require_tool_remark_add_to_remark: 0",
            "require_holder_remark_add_to_remark: 1",
            "require_cam_ori_xy_axis_warning: 1",
            "require_cam_ori_z_axis_warning: 0",
            "tool_number_prev_add_t: 0",
            "require_elec_on: 1",
            "require_mach_category: 0",
            "require_excel_note: 1",
            "require_excel_clamp_name: 1",
            "require_excel_clamp_type: 1",
            "top_view_hidden_line_disp: 1",
            "require_excel_prog_elec_iso_view: 0",
            "require_elec_size_x_intpart: 1",
            "require_elec_size_y_intpart: 1",
            "require_elec_size_z_intpart: 1",
            "require_elec_middle_note: 1",
            "require_elec_again_mach_note: 1",
            "require_elec_mach_type_note: 1",
            "require_wcut_text_note: 1",
            "require_elec_note: 1",
            "require_clamp_name_note: 1"
        ]},
        "steps": ["workflow", ("planner", {"tag": "P1", "scheme": 2}), ("setup-sheet", {"posts": "0,1", "folder": "E01"})],
    },
    # seed 57's five electrodes burning at twelve places of its insert,
    # four of them at two or three places each, programmed by template in
    # one frame: the set-up sheet's 80 x 30 view drew them at 0.27,
    # heads 1.5 to 6 mm wide under figures 5 to 10 mm long, and gave every
    # copy the head sizes again; "18.52" found no free lane and stood on a
    # neighbour's line; then three head lines ran on a copy's edge or the
    # side view's strokes ("6.02", "13.5", "16.59": dimension-on-outline).
    # Each electrode's head is dimensioned
    # once, its figures staggered over the lanes and steps free of the rest,
    # their lines off the outlines;
    # the page's figures are read back against the heads' own faces. The
    # sheet alone is asked (no NC files, no path check); about 75 s, most
    # of it the template programming: the soak's --cases.
    "setup-sheet-copies-crowded": {
        "issue": 94,
        "insert": "insert 284 209 59.5\n"
                  "pocket P4 round 126.25 30.75 59.5 0 0 1 1 0 0 11.5 11.5 14.5 0 3 1\n"
                  "pocket P5 round 157.75 30.75 59.5 0 0 1 1 0 0 11.5 11.5 14.5 0 3 1\n"
                  "pocket P10 rect 63.25 60.25 59.5 0 0 1 1 0 0 18.5 14.5 3.5 0 0 0\n"
                  "pocket P16 rect 252.25 60.25 59.5 0 0 1 1 0 0 6.5 16.5 6 2 5 0\n"
                  "pocket P17 rect 31.75 89.75 59.5 0 0 1 1 0 0 6.5 16.5 6 2 5 0\n"
                  "pocket P18 rect 63.25 89.75 59.5 0 0 1 1 0 0 6.5 16.5 6 2 5 0\n"
                  "pocket P19 rect 94.75 89.75 59.5 0 0 1 1 0 0 18.5 6 18.5 1 1 0\n"
                  "pocket P20 rect 126.25 89.75 59.5 0 0 1 1 0 0 18.5 6 18.5 1 1 0\n"
                  "pocket P21 rect 157.75 89.75 59.5 0 0 1 1 0 0 18.5 6 18.5 1 1 0\n"
                  "pocket P22 rect 189.25 89.75 59.5 0 0 1 1 0 0 23 6.5 10 2 0 0\n"
                  "pocket P23 rect 220.75 89.75 59.5 0 0 1 1 0 0 23 6.5 10 2 0 0\n"
                  "pocket P24 rect 252.25 89.75 59.5 0 0 1 1 0 0 23 6.5 10 2 0 0\n",
        "electrodes": [("E2", p, "workflow", 3, {"finish": (-0.1, 1), "rough": (-0.2, 1)}, 1) for p in ("P4", "P5")]
                      + [("E3", "P10", "workflow", 4, {"finish": (-0.1, 2), "rough": (-0.25, 1)}, 1)]
                      + [("E4", p, "workflow", 5, {"finish": (-0.07, 1), "middle": (-0.1, 1)}, 1)
                         for p in ("P16", "P17", "P18")]
                      + [("E5", p, "workflow", 6, {"finish": (-0.1, 2), "rough": (-0.15, 1)}, 1)
                         for p in ("P19", "P20", "P21")]
                      + [("E6", p, "workflow", 7, {"finish": (-0.1, 1), "rough": (-0.15, 1)}, 1)
                         for p in ("P22", "P23", "P24")],
        "steps": ["workflow", ("template", {"template": 4}),
                  ("setup-sheet", {"posts": "1", "items": [("OPTION_11", "1")]})],
        "readback": ["setup-heads"],
    },
    # seeds 137 and 420: four electrodes of one programme far apart on a
    # large insert, drawn small in the set-up sheet's top view: a head
    # size text wider than its electrode went 8 mm to its left, onto the
    # neighbour's extension line ("11.05" on E4's), the pass finding no
    # place within reach. It goes to the other side or a lane further out,
    # whichever lies free once the view's dimensions are all made.
    "setup-sheet-size-texts": {
        "issue": 94,
        "insert": "insert 268 167 54.5\n"
                  "pocket P1 rect 30.75 29.5 54.5 0 0 1 1 0 0 21 17 14.5 0 0 1.5\n"
                  "pocket P9 spline 30.75 56.5 54.5 0 0 1 1 0 0 15.5 16 11 0 0 0 0.5 -0.3 0.6 0.9 -0.1 -0.3 -0.3 "
                  "-0.2 -0.1 0.6 1 -0.1 0.1 -0.2 0.5 0.8 -0.9\n"
                  "pocket P18 rect 60.25 83.5 54.5 0 0 1 1 0 0 17.5 13 11.5 3 1 0\n"
                  "pocket P26 rect 60.25 110.5 54.5 0 0 1 1 0 0 10.5 11 23 4 3 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.1, 1)}, 1),
                       ("E3", "P9", "workflow", 4, {"finish": (-0.03, 1), "rough": (-0.25, 1)}, 1),
                       ("E4", "P18", "workflow", 5, {"finish": (-0.05, 1), "rough": (-0.2, 1)}, 1),
                       ("E5", "P26", "workflow", 6, {"finish": (-0.05, 2), "rough": (-0.3, 1)}, 1)],
        "switches": {"config_prog_sheet_elec_auto.def": ["require_dim_remove_tail_zero: 0", "tool_number_source: 1"]},
        "steps": ["workflow", ("planner", {"tag": "P1", "scheme": 2}), ("setup-sheet", {"posts": "0"})],
    },
    # seed 42: one electrode of a part turned 45 degrees with its frame
    # (the user-frame sheet first, as the seed's chain), every switch of
    # the set-up sheet's file on: its dimensions are drawn with a 0.35 pen,
    # and the side view's height line "5" stood with its ink on the turned
    # ordinate "0" beside it (the sheets' pass judged a line by its middle,
    # as a normal pen's ink stays within a text's box margin). About 10 s:
    # the soak's --cases.
    "setup-sheet-thick-lines": {
        "issue": 94,
        "insert": "insert 116 57 34\npocket P1 rect 37 28.5 34 0 0 1 1 0 0 25 16 4 3.5 0 0\n",
        "turn": "turn_a45",
        "electrodes": [("E1", "P1", "workflow", 2, {"finish": (-0.03, 1), "middle": (-0.15, 1), "rough": (-0.3, 2)}, 1)],
        "switches": {"config_prog_sheet_elec_auto.def": [k + ": 1" for k in SETUP_SHEET_EVERY_SWITCH]},
        "steps": ["workflow", "burn_sheet_userframe", ("planner", {"scheme": 2}), ("setup-sheet", {"posts": "0"})],
    },
    # every real insert: the overview's insert view runs off its cell, the
    # insert's name on its lines.
    "overview-nut": {
        "issue": 94, "real": "nut",
        "electrodes": [("E1", "C1", "workflow", 2, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 1)],
        "steps": ["workflow", "overview"],
    },
    # the crank arm's insert keeps its profile's sketch curves on its layer:
    # the overview's insert view, fitted to the insert's box, drew them too,
    # 18 strokes past the page's left edge.
    "overview-sketch-curves": {
        "issue": 94, "real": "crank_arm",
        "electrodes": [("E1", "C1", "workflow", 2, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 1)],
        "steps": ["workflow", "overview"],
    },
    # seed 69: an electrode of three grades at two places: its gap note
    # "R1-0.150/M1-0.100/F2-0.100" ran 4 past either side of its overview
    # cell, across the cell's lines (neighbours' notes beside it). About 4 s.
    "overview-long-gap-note": {
        "issue": 94, "insert": "insert 88 64 40\n"
                              "pocket P1 rect 30 32 40 0 0 1 1 0 0 12.5 13.5 9.5 0 0 0\n"
                              "pocket P2 rect 58 32 40 0 0 1 1 0 0 12.5 13.5 9.5 0 0 0\n",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.15, 1), "middle": (-0.1, 1), "finish": (-0.1, 2)}, 1),
                       ("E1", "P2", "workflow", 2, {"rough": (-0.15, 1), "middle": (-0.1, 1), "finish": (-0.1, 2)}, 1)],
        "steps": ["workflow", ("overview", {"items": [("TOGGLE_16", "on"), ("TOGGLE_31", "off")]})],
    },
    # seed 109 (a part tilted with its frame): E3's material note under it,
    # E1's size note above E1 just below: blocks kept apart to the letters' height met by the ink of
    # "材料:紫铜" (0.45 over "22x19x22"). About 5 s.
    "placement-ink-between": {
        "issue": 94, "insert": "insert 138 92 58.5\n"
                              "pocket P1 rect 29.25 31 58.5 0 0 1 1 0 0 16 13 9 5 0 0\n"
                              "pocket P4 round 108.75 31 58.5 0 0 1 1 0 0 18.5 18.5 17.5 0 3 1\n"
                              "pocket P5 rect 29.25 61 58.5 0 0 1 1 0 0 11 12 13.5 0 0 0\n"
                              "pocket P7 rect 82.25 61 58.5 0 0 1 1 0 0 9.5 11.5 20 0 0 0\n",
        "turn": "turn_tilted",
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.3, 1), "finish": (-0.03, 1)}, 1),
                       ("E2", "P4", "workflow", 3, {"rough": (-0.2, 1)}, 1),
                       ("E3", "P5", "workflow", 4, {"finish": (-0.1, 1)}, 1),
                       ("E4", "P7", "workflow", 5, {"rough": (-0.25, 1), "middle": (-0.1, 1), "finish": (-0.05, 1)}, 1)],
        "switches": {"config_prog_sheet_elec_auto.def": ["require_elec_size_z_intpart: 1"]},
        "steps": ["workflow", ("placement", {"items": [("TOGGLE_42", "on"), ("RADIO_46", "0")]})],
    },
    # seed 82's E6, a side electrode at the foot of an insert turned 60
    # degrees, the sizes above the electrodes, a row of seven E1 above it:
    # every place above E6 lay across the insert's slanted edge and none
    # under it was left above the page's edge ("17.61x17.75x12" on the
    # edge). About 16 s (in the soak's --cases).
    "placement-edge-foot": {
        "issue": 94, "insert": "insert 380 212 50.5\n"
                              + "".join("pocket P%d round %g 34 50.5 0 0 1 1 0 0 6.5 6.5 13 0 0 1\n" % (i + 1, 37.75 + 43.5 * i)
                                        for i in range(7))
                              + "pocket P40 rect 0 22.5 10 -1 0 0 0 -1 0 10.5 10 7 0 0 0\n",
        "turn": "turn_a60",
        "electrodes": [("E1", "P%d" % (i + 1), "workflow", 2, {"rough": (-0.3, 2), "finish": (-0.1, 1)}, 1)
                       for i in range(7)]
                      + [("E6", "P40", "workflow", 7, {"rough": (-0.15, 1), "finish": (-0.05, 1)}, 1)],
        "steps": ["workflow", ("placement", {"items": [("TOGGLE_41", "off"), ("RADIO_46", "2")]})],
    },
    # seed 82's E6, the side electrode at the foot of its turned insert among
    # the 28 others and the insert's 41 pockets (every one of them and every
    # electrode is needed): after the shrink rounds its "17.61x17.75x12"
    # found no clear place within a block's width, above, under or beside
    # it, and stood across the insert's slanted edge; it now stands a
    # block's width further off. About 65 s (in the soak's --cases).
    "placement-far-side": {
        "issue": 94, "insert": SEED82_INSERT, "turn": "turn_a60",
        "electrodes": [("E1", "P%d" % i, "workflow", 2, {"rough": (-0.3, 2), "middle": (-0.15, 1), "finish": (-0.1, 1)}, 4)
                       for i in range(1, 8)]
                      + [("E2", "P%d" % i, "workflow", 3, {"rough": (-0.3, 2)}, 1) for i in range(11, 20)]
                      + [("E3", "P%d" % i, "auto", 4, {"rough": (-0.2, 1), "middle": (-0.15, 1), "finish": (-0.07, 1)}, 1)
                         for i in range(21, 25)]
                      + [("E4", "P%d" % i, "workflow", 5, {"rough": (-0.15, 2), "finish": (-0.03, 2)}, 5) for i in range(31, 37)]
                      + [("E5", "P39", "workflow", 6, {"rough": (-0.15, 1), "middle": (-0.15, 1), "finish": (-0.1, 1)}, 1),
                         ("E6", "P40", "workflow", 7, {"rough": (-0.15, 1), "finish": (-0.05, 1)}, 1),
                         ("E7", "P41", "workflow", 8, {"finish": (-0.07, 2)}, 4)],
        "steps": ["workflow", "auto", ("placement", {"items": [("TOGGLE_41", "off"), ("RADIO_46", "2")]})],
    },
    # seed 191: after an EDM sheet, the automatic electrode on the insert's
    # right side near the room's edge: its notes, finding no place under it,
    # went up to the insert's corner, where the material line's double-byte
    # letters inked across the insert's top edge (the drawing was kept clear
    # of to the letters' height). About 4 s.
    "placement-ink-on-edge": {
        "issue": 94, "insert": "insert 110 70 42\n"
                              "pocket P2 rect 74.5 35 42 0 0 1 1 0 0 28 13 9 0 0 0\n"
                              "pocket P3 rect 110 46.5 8 1 0 0 0 1 0 8 7 5.5 0 2 0\n",
        "electrodes": [("E1", "P2", "workflow", 2, {"rough": (-0.15, 1), "finish": (-0.1, 1)}, 1),
                       ("E2", "P3", "auto", 3, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 5)],
        "steps": ["workflow", "burn_sheet_offsets", "auto", ("placement", {"items": [("TOGGLE_41", "off"), ("TOGGLE_42", "on"),
                                                               ("RADIO_46", "2")]})],
    },
    # every real insert: the placement drawing made after the EDM sheet
    # draws off its page (made alone it does not).
    "placement-after-sheet": {
        "issue": 94, "real": "nut",
        "electrodes": [("E1", "C1", "workflow", 2, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 1)],
        "steps": ["workflow", "burn_sheet_composer", "placement"],
    },
    # the nut's and the motor's: the wire-cut sheet's iso view lies across
    # its table on a long electrode.
    "wire-long-electrode": {
        "issue": 94, "insert": LONG_POCKET,
        "electrodes": [("E1", "P1", "workflow", 2, {"rough": (-0.1, 1), "finish": (-0.1, 1)}, 1)],
        "steps": ["workflow", "wire"],
    },
    # seed 6: the automatic electrode on a bowl refused its cut ("不能延伸
    # 片体"), the face analysis failing on the revolved face; mended since
    # (the subtraction where the sheet cannot make it): the case pins it.
    "auto-bowl": {
        "issue": 95, "insert": ONE_BOWL,
        "electrodes": [("E1", "P1", "auto", 2, {"finish": (-0.05, 1)}, 1)],
        "steps": ["auto"],
    },
    # seeds 113, 127 and 141: the automatic electrode on a deep narrow bowl
    # (11.5 wide, 17.5 deep, its profile falling straight to the axis), one
    # face closed round its axis: its enlarged sheet was open along two
    # edges at a shifted seam, grown across them it folded over itself, the
    # blank's trim by it failed (error 2002) and, grown again, it left the
    # electrode holding 1776 mm3 of the insert's steel, nothing said.
    "auto-deep-bowl": {
        "issue": 95, "insert": "insert 120 100 42\npocket P12 bowl 60 50 42 0 0 1 1 0 0 11.5 11.5 17.5 0 0 0 0.4\n",
        "electrodes": [("E5", "P12", "auto", 2, {"finish": (-0.1, 1)}, 1)],
        "steps": ["auto"],
    },
}
