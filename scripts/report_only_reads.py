#!/usr/bin/env python3
"""Lists the host calls whose failure is only reported: a statement
`UF_CALL(F(..., &out));` whose code nobody tests, after which the routine
goes on and reads `out` anyway. A failed call leaves `out` as it was (often
an initial 0 or NULL_TAG, sometimes the previous round's value), so each
such place is either harmless (the value is not used, or its default is
safe), a fault (the stale value decides what is built, cut or written), or
handled further on (the step compares its failure count and takes itself
back).

  scripts/report_only_reads.py [--group | --kinds | --unclassified] [--func REGEX] [PATH ...]

Without paths it walks the command and library sources (not host/, the
tests or the stand-ins under outside/). --group prints the count per host
function, most first; --kinds the count per kind of call (KINDS below),
each with the reason its places were judged by; --unclassified the places
no kind takes (each needs a look, then a kind or a mend); otherwise one
line per place: file:line function out-names [kind].
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_DIRS = {"host", "tests", "build", "build-sanitize", "outside", ".git", "bench"}
CALL_START = re.compile(r"^\s*UF_CALL(?:_AS)?\(")


def source_files(paths):
    if paths:
        for p in paths:
            if os.path.isdir(p):
                yield from walk(p)
            else:
                yield p
        return
    yield from walk(ROOT)


def walk(top):
    for dirpath, dirnames, filenames in os.walk(top):
        rel = os.path.relpath(dirpath, ROOT)
        if rel.split(os.sep)[0] in SKIP_DIRS:
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if name.endswith((".cpp", ".c")):
                yield os.path.join(dirpath, name)


def statement_at(lines, i):
    """The whole statement starting on line i (parentheses balanced) and the
    index of its last line; None when the UF_CALL is not the statement."""
    text, depth, j = "", 0, i
    while j < len(lines):
        line = lines[j].split("//")[0]
        text += line
        depth += line.count("(") - line.count(")")
        if depth <= 0:
            break
        j += 1
    stripped = text.strip()
    if not stripped.endswith(";"):
        return None, j
    return stripped, j


def skip_first_argument(text):
    """What follows UF_CALL_AS's first argument (the source, which may be a
    call of its own) and its comma; None when there is no top-level comma."""
    depth = 0
    for k, ch in enumerate(text):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == "," and depth == 0:
            return text[k + 1:]
    return None


def outer_call(stmt):
    m = re.match(r"UF_CALL(_AS)?\((.*)$", stmt, re.S)
    if not m:
        return None, []
    rest = m.group(2)
    if m.group(1):
        rest = skip_first_argument(rest)
        if rest is None:
            return None, []
    m = re.match(r"\s*([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*\)\s*;$", rest, re.S)
    if not m:
        return None, []
    outs = re.findall(r"&\s*([A-Za-z_][A-Za-z0-9_]*(?:(?:\.|->)[A-Za-z_][A-Za-z0-9_]*)*)", m.group(2))
    return m.group(1), outs


def function_end(lines, j):
    """The end of the enclosing function: the next line closing at column 0."""
    k = j + 1
    while k < len(lines) and not lines[k].startswith("}"):
        k += 1
    return k


def used_after(lines, j, end, name):
    pat = re.compile(r"(?<![A-Za-z0-9_.>])" + re.escape(name) + r"(?![A-Za-z0-9_])")
    return any(pat.search(lines[k].split("//")[0]) for k in range(j + 1, end))


def field_read_elsewhere(lines, i, j, name):
    """An out kept in a record's field (run->mark, s_run.start_mark) is read
    by other routines of the file too (a Cancel step going back to a mark set
    before the dialog): any use of the field outside the statement counts."""
    if "." not in name and "->" not in name:
        return False
    field = re.split(r"\.|->", name)[-1]
    pat = re.compile(r"(?:\.|->)" + re.escape(field) + r"(?![A-Za-z0-9_])")
    return any(pat.search(lines[k].split("//")[0]) for k in range(len(lines)) if not i <= k <= j)


# The kinds of call the places were judged by, in order (a function takes the
# first kind whose pattern matches it). REVIEWED kinds had every place read:
# their reason is why a failed read there harms nothing (or what takes the
# run back), and a new place of such a kind needs the same look before it
# stays. The others' reasons say how far they were looked at; their places
# are listed by --unclassified with those no kind takes.
KINDS = [
    ("lists", False,
     r"^UF_MODL_(ask_list_count|ask_list_item|create_list|delete_list|delete_list_item|ask_loop_list_count|"
     r"ask_body_faces|ask_body_edges|ask_face_edges)$|^UF_NCGROUP_ask_member_list$|^UF_GROUP_ask_group_data$|"
     r"^UF_CAMGEOM_ask_(items|collector_items)$",
     "list counts and items: a failed count reads as an empty list; the faults among them (a failed count taken "
     "for no faces, members or edges where the step then built or posted) were mended where found, the rest not "
     "yet read one by one"),
    ("drawings, views and display", True,
     r"^UF_(DRAW|DRF|VIEW|DISP)_",
     "drawing and view states, dimensions and temporary display: a failed read leaves the model view or a mark "
     "undrawn, or the sheet run counts the failure and takes itself back"),
    ("CAM objects and parameters", True,
     r"^UF_(PARAM|SETUP|OPER|CUTTER|NCGEOM|CAMBND)_|^UF_NCGROUP_is_group$|^UF_CAM_opt_ask_types$",
     "operations, groups, tools and their parameters: the planner, template programming and the CAM tools "
     "count every reported failure and take the run back (a cut level or frame read that said a wrong cause "
     "was mended)"),
    ("frames", True,
     r"^UF_CSYS_|^UF_SO_create_xform_doubles$",
     "coordinate systems and matrices: the shared frame read maps no point when the origin or matrix cannot be "
     "read; the callers left use the frame for a display or inside a run that counts failures"),
    ("work layer", True,
     r"^UF_LAYER_ask_work_layer$",
     "the work layer: read to be restored or shown; where a failed read had chosen the next electrode's layer "
     "it now stops"),
    ("undo marks", True,
     r"^UF_UNDO_set_mark$",
     "undo marks: where a run goes back to the mark to take back a failure or a preview, a mark not set must "
     "stop the run before anything changes (or, after an Apply, end the dialog with its work kept): those set "
     "it with MY_set_take_back_mark, which is not listed (flank rounding, engraving, the automatic electrode, "
     "the base steps, the face box, trim roads, base blocks, clamps, moves, clips, the gap patch, the sheet "
     "and chart runs, blank lists, template programming, the assembly tree, the tint, paths to wireframe "
     "among them); the places left were read one by one, each with its reason in NOTES (a mark that is only a "
     "fallback or the user's undo step, a take-back that follows a make which records nothing, a run that "
     "removes nothing at 0)"),
    ("created objects", True,
     r"^UF_CURVE_create_|^UF_MODL_create_(fixed_dplane|plane)$|^UF_MODL_(trim_body|split_body|surface_peel_copy|"
     r"ask_feat_body)$|^UF_PART_(import|new)$|^UF_ASSEM_add_part_to_assembly$|^UF_OPER_create$",
     "objects made and the bodies of features made: a failed make leaves the out NULL_TAG, which the caller "
     "tests (or the step deletes what it cannot read, or counts the failure)"),
    ("object queries", True,
     r"^UF_OBJ_(ask_display_properties|ask_translucency|ask_type_and_subtype|cycle_by_name)$|"
     r"^UF_MODL_ask_(face_type|edge_type|body_type|edge_verts|face_body|curve_points)$|"
     r"^UF_CURVE_ask_(arc_data|int_curves)$|^UF_LAYER_cycle_by_layer$|^UF_ATTR_find_attribute$|"
     r"^wf_ask_face_direction$",
     "types, properties and parts of an object: the outs start at 0 or NULL_TAG, so a failed read is taken as "
     "not the type asked for, no points, no arc, no body or no next object: the object is skipped or refused "
     "with the command's own message; display properties feed a message's layer number or a temporary mark's "
     "colour; the places that differ are noted one by one (NOTES)"),
    ("UI and session", True,
     r"^UF_UI_|^UF_ask_application_module$|^UF_CAM_is_session_initialized$",
     "picks, questions and the session: a pick's response starts as no answer (0), none of the codes a pick is "
     "taken on, so a failed pick ends as a cancel; a failed question is a no; a failed application read (0, no "
     "application) refuses the command with its wrong-application message before anything is read or made; a "
     "failed CAM session read starts the session, whose own failure is tested; a listing window read as closed "
     "is opened again"),
    ("other", True,
     r"^UF_VEC3_|^UF_MODL_ask_vector_angle$|^UF_PART_open(_quiet)?$|^UF_CLEAR_ask_preferences$",
     "vector arithmetic the host fails only for a null pointer or a zero vector, which each caller has ruled "
     "out (unit normals, a cross product tested non-zero); parts opened whose tag the caller tests, or opened "
     "for the user to look at with nothing done to them after; the clearance preferences, whose fields the "
     "check sets itself after the read"),
]

# Places of the reviewed kinds that are judged otherwise than their kind's
# reason says: PATH:FUNCTION:OUTS (as listed) and why the place harms nothing.
NOTES = {
    "tools/display/body_glass_toggle.cpp:UF_OBJ_ask_translucency:first":
        "a failed read turns the bodies translucent as a toggle from opaque would: a display setting the next "
        "toggle turns back",
    "lib/progsheet/prog_elec_analysis.cpp:UF_OBJ_ask_display_properties:props":
        "a failed read takes the solid as shown; the set-up sheet run counts the failure and takes itself back",
    "lib/elecbase/face_box_step.cpp:UF_MODL_ask_edge_type:type":
        "an edge whose type cannot be read is measured by its points or its box instead of its two ends: the "
        "same edge's extent",
    "camplan/template_apply/template_tree.cpp:UF_OBJ_ask_type_and_subtype:n->type n->subtype":
        "template programming counts the failure and takes the build back",
    "lib/progsheet/prog_info.cpp:UF_OBJ_ask_type_and_subtype:o->type o->subtype":
        "the set-up sheet run counts the failure and takes itself back",
    "lib/elecbase/extrude_step.cpp:UF_MODL_ask_face_body:target":
        "the unite with a body not read fails and is counted as a failed extrusion, which is removed",
    "tools/sheet_clip_shifted.cpp:UF_MODL_ask_face_body:body":
        "a body not read keeps its parameters: nothing else changes",
    "lib/elecbase/enlarged_trim.cpp:wf_ask_face_direction:type radius rad_data":
        "a face not read is thickened as a plane's: in the face box the trim counts the failure and takes the "
        "block back; the corner relief counts it too and leaves that corner unrelieved, said "
        "(corner_relief_cutter/fault-round-bottom-unread)",
    "lib/blanklib/blank_sheet.cpp:UF_OBJ_cycle_by_name:object":
        "a failed look-up answers that the sheet name is free, but every list and the quote that name sheets "
        "count the failure and take the run back (workpiece_stock_bill/rerun-next-letter replayed with its "
        "1st and 2nd look-up failed: \"清单已撤销, 没有生成!\", the first run's sheet alone)",
    "tools/clamps/clearance_relief_body.cpp:UF_MODL_ask_body_type:type":
        "a body whose type cannot be read is taken as a solid, which an extrusion of a closed outline is "
        "(clearance_relief_body/extrude replayed with it failed: the same relief)",
    "lib/moves/move_support.cpp:UF_UI_select_single:response face":
        "a failed pick after three or more faces ends the picking as the user's cancel does: the centring goes "
        "on with the faces picked, each a real pick",
    "lib/progedition/prog_edition_dialogs.cpp:UF_UI_ONT_ask_selected_nodes:count nodes":
        "a failed read is taken as no new selection: the edition takes the operations selected when the command "
        "started, which its dialog was opened on",
    "electrode/autoelec/insert_lettering_body.cpp:UF_UNDO_set_mark:mark":
        "the failed mark counts as a failure of the Apply: the letters it makes stay, the text is not counted "
        "on (main replayed with the Apply's mark failed: the same solids); a word the letters' builder cannot "
        "finish is taken back by the builder itself",
    "electrode/autoelec/auto_sinker_faces.cpp:UF_UNDO_set_mark:mark":
        "the mark is only the trim roads' fallback: at 0 each road falls back to its own mark, which it sets and "
        "checks itself, so a road that fails still takes back all it made; only the faces trimmed before it, "
        "each whole, stay",
    "electrode/workflow/small_steps.cpp:UF_UNDO_set_mark:mark":
        "gone back to only after the offset or replacement feature itself failed, and the host works a "
        "feature's new shape out before it records anything, so a failed make leaves the part as it was "
        "(said by the step's box); the mark is otherwise the user's undo step",
    "lib/elecbase/plinth_extrude.cpp:UF_UNDO_set_mark:mark":
        "gone back to only after the face offset itself failed, which records nothing (the host works the "
        "offset out before it records the feature): the part stays as it was and the box says so",
    "elecinfo/cluster_spark_details.cpp:UF_UNDO_set_mark:mark":
        "at 0 the removal removes nothing (delete_group_sets refuses without a mark) and the box says the "
        "electrodes kept their set",
    "lib/elecinfo/insert_tags.cpp:UF_UNDO_set_mark:mark":
        "at 0 the removal removes nothing (whole starts at mark != 0) and the box says the electrodes kept "
        "their tags",
    "tools/clamps/fixture_library_mount.cpp:UF_UNDO_set_mark:named":
        "the lift check's clamps go back to each clamp's own mark and, at the end, to this one: with this one "
        "unset the clamp marks take every lift back (fault-lift-one-step replayed with it failed: the same "
        "1.00 lift and part)",
    "tools/clamps/fixture_library_mount.cpp:UF_UNDO_set_mark:mark":
        "with a clamp's own mark unset the check's mark takes its lift back at the end, and each clamp is "
        "measured against the solids alone, not the other clamps (fault-lift-one-step replayed with it "
        "failed: the same 1.00 lift and part)",
    "tools/display/surface_cross_strokes.cpp:UF_UNDO_set_mark:mark":
        "marks only the user's undo steps, one per face drawn: nothing goes back to it",
    "lib/sparkgap/engrave_module.cpp:UF_UNDO_set_mark:before_letters":
        "its failure is reported after the electrode's failure count was taken, so the electrode's step "
        "counts as failed and the run goes back to its own mark (checked before the loop): no half text stays",
    "lib/elecinfo/name_host.cpp:UF_ATTR_find_attribute:found":
        "an attribute not found is assigned, which replaces a value already there",
}


def kind_of(func):
    for name, reviewed, pattern, reason in KINDS:
        if re.search(pattern, func):
            return name, reviewed
    return None, False


def note_key(path, func, used):
    return f"{path}:{func}:{' '.join(used)}"


def places(paths):
    for path in source_files(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for i, line in enumerate(lines):
            if not CALL_START.match(line):
                continue
            stmt, j = statement_at(lines, i)
            if stmt is None:
                continue
            func, outs = outer_call(stmt)
            if not func or not outs:
                continue
            end = function_end(lines, j)
            used = [o for o in outs if used_after(lines, j, end, o) or field_read_elsewhere(lines, i, j, o)]
            if used:
                yield os.path.relpath(path, ROOT), i + 1, func, used


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--group", action="store_true")
    ap.add_argument("--kinds", action="store_true")
    ap.add_argument("--unclassified", action="store_true")
    ap.add_argument("--func", default=None)
    ap.add_argument("paths", nargs="*")
    args = ap.parse_args()
    rx = re.compile(args.func) if args.func else None
    found = [p for p in places(args.paths) if not rx or rx.search(p[2])]
    if args.kinds:
        counts = {}
        for p in found:
            name = kind_of(p[2])[0]
            counts[name] = counts.get(name, 0) + 1
        for name, reviewed, _, reason in KINDS:
            print(f"{counts.get(name, 0):5d} {name}{'' if reviewed else ' (not reviewed whole)'}: {reason}")
        print(f"{counts.get(None, 0):5d} of no kind")
        return 0
    if args.unclassified:
        for path, line, func, used in found:
            if not kind_of(func)[1]:
                print(f"{path}:{line} {func} {' '.join(used)}")
        return 0
    if args.group:
        counts = {}
        for p in found:
            counts[p[2]] = counts.get(p[2], 0) + 1
        for func, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            print(f"{n:5d} {func}")
        print(f"{len(found):5d} in all")
    else:
        for path, line, func, used in found:
            name = kind_of(func)[0] or "no kind"
            note = NOTES.get(note_key(path, func, used))
            print(f"{path}:{line} {func} {' '.join(used)} [{name}]" + (f" {note}" if note else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
