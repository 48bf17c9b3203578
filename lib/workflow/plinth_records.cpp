/* Dialog-state records of the workflow: defaults, range rules and the whole-
   record file access. The records are stored as they lie in memory; the
   assertions below pin every offset to the file layout, so a change of the
   struct that would break the remembered files does not compile. */
#include "plinth_records.h"

#include <stdio.h>
#include <string.h>

#include "kx_win.h"
#include "my_func.h"
#include "outline_pull_solid_dlg_kx_items.h"
#include "plinth_on_workframe_dlg_kx_items.h"
#include "sinker_plinth_setup_dlg_kx_items.h"
#include "surface_bound_block_dlg_kx_items.h"

// The record is one 8-byte margin followed by ten 4-byte words, 8 + 10 * 4 = 48, so it has no
// hidden padding. A word added or removed before a pinned member shifts that member's offset and
// stops the build.
static_assert(sizeof(face_box_state) == FACE_BOX_STATE_SIZE, "face box record is 48 bytes");
static_assert(offsetof(face_box_state, subtract_insert) == 8, "TOGGLE_2 at 8");
static_assert(offsetof(face_box_state, translucency) == 28, "SCALE_INT_2 at 28");
static_assert(offsetof(face_box_state, translucent_axis_face) == 44, "OPTION_9 at 44");

// The height is a double and starts on a multiple of 8. The three toggles fill only 12 bytes, so a
// reserved word takes the next 4 and the height lands at 16, ending the record at 24.
static_assert(sizeof(extrude_state) == EXTRUDE_STATE_SIZE, "extrude record is 24 bytes");
static_assert(offsetof(extrude_state, height) == 16, "REAL_1 at 16");

// Fourteen doubles come first, 14 * 8 = 112, which is why the last of them is pinned at 104 and
// the first integer at 112. The name lies between 164 and 292, and the named padding word at 396
// rounds the size up to 400, a multiple of 8. Both the base dialog and the work-frame dialog use
// this layout, so a change here affects the remembered files of both.
static_assert(sizeof(plinth_dialog_state) == PLINTH_DIALOG_STATE_SIZE, "base record is 400 bytes");
static_assert(offsetof(plinth_dialog_state, interference_side_dist) == 104, "REAL_67 at 104");
static_assert(offsetof(plinth_dialog_state, chamfer_corner) == 112, "RADIO_9 at 112");
static_assert(offsetof(plinth_dialog_state, round_size_to_grid) == 160, "TOGGLE_36 at 160");
static_assert(offsetof(plinth_dialog_state, elec_name) == 164, "STR_0 at 164");
static_assert(offsetof(plinth_dialog_state, work_layer) == 292, "work layer at 292");
static_assert(offsetof(plinth_dialog_state, base_color) == 316, "CTOL_40 at 316");
static_assert(offsetof(plinth_dialog_state, elec_save_layer) == 348, "INT_18 at 348");
static_assert(offsetof(plinth_dialog_state, list_cam_template_item) == 384, "OPTION_21 at 384");
static_assert(offsetof(plinth_dialog_state, base_big_radius_in_len_side) == 392, "TOGGLE_25 at 392");
static_assert(offsetof(plinth_dialog_state, padding) == 396, "padding at 396");

// Shortens the item names of the table below. The macro is expanded where the rows use it, so it
// has to stay defined up to the end of the table; it is undefined there because the next table
// defines the same name again.
#define FB(id) SURFACE_BOUND_BLOCK_##id
/* item | record, member | range | fallback | flags */
static const MY_dlg_field face_box_fields[] = {
    /* the extents' scales run 0 to 100: a margin beyond them is damage */
    MY_REAL_FIELD(FB(REAL_1), face_box_state, margin, 0.0, 100.0, 1.0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_2), face_box_state, subtract_insert, 1, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_3), face_box_state, blank_insert, 0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_24), face_box_state, box_from_shared_edges, 0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_4), face_box_state, trim_by_planes, 1, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_26), face_box_state, trim_by_curved_faces, 0, 0),
    MY_INT_FIELD(FB(SCALE_INT_2), face_box_state, translucency, 0, 100, 85, 0),
    MY_INT_FIELD(FB(CTOL_20), face_box_state, block_color, 0, 255, FACE_BOX_DEFAULT_BLOCK_COLOR, 0),
    MY_INT_FIELD(FB(CTOL_22), face_box_state, cut_face_color, 0, 255, FACE_BOX_DEFAULT_CUT_FACE_COLOR, 0),
    MY_INT_FIELD(FB(TOGGLE_8), face_box_state, hide_free_faces, 0, 100, 0, 0),
    MY_INT_FIELD(FB(OPTION_9), face_box_state, translucent_axis_face, 0, 6, 0, 0),
};
#undef FB

// The layout follows the 48-byte record up to the cut face colour. Then along_wcs comes in at 40
// and pushes the later words back by 4, so translucent_axis_face sits at 48 here and at 44 there.
// The bytes of one record therefore can't be read as the other.
static_assert(sizeof(face_box_wcs_state) == FACE_BOX_WCS_STATE_SIZE, "face box command record is 56 bytes");
static_assert(offsetof(face_box_wcs_state, along_wcs) == 40, "TOGGLE_18 at 40");
static_assert(offsetof(face_box_wcs_state, translucent_axis_face) == 48, "OPTION_9 at 48");

#define FB(id) SURFACE_BOUND_BLOCK_##id
// Stands for the record type in the rows below. It has to be undefined after the table, since the
// work-frame table further down defines W again as a macro with an argument.
#define W face_box_wcs_state
/* item | record, member | range | fallback | flags: the face box rows, the
   WCS option beside them; the last word is written as 0 */
static const MY_dlg_field face_box_wcs_fields[] = {
    MY_REAL_FIELD(FB(REAL_1), W, margin, 0.0, 100.0, 1.0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_2), W, subtract_insert, 1, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_3), W, blank_insert, 0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_24), W, box_from_shared_edges, 0, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_4), W, trim_by_planes, 1, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_26), W, trim_by_curved_faces, 0, 0),
    MY_INT_FIELD(FB(SCALE_INT_2), W, translucency, 0, 100, 85, 0),
    /* a colour outside 1..216, stored or configured, is the block colour 78 */
    MY_INT_FIELD(FB(CTOL_20), W, block_color, 1, 216, FACE_BOX_DEFAULT_BLOCK_COLOR, 0),
    MY_INT_FIELD(FB(CTOL_22), W, cut_face_color, 1, 216, FACE_BOX_DEFAULT_BLOCK_COLOR, 0),
    MY_TOGGLE_FIELD(FB(TOGGLE_18), W, along_wcs, 0, 0),
    MY_INT_FIELD(FB(TOGGLE_8), W, hide_free_faces, 0, 100, 0, 0),
    MY_INT_FIELD(FB(OPTION_9), W, translucent_axis_face, 0, 6, 0, 0),
};
#undef W
#undef FB

// Fills *rec with a description of the caller's state: name, field table, row count and size. The
// row count is computed from the table, so a new row needs no change here. The description only
// points to *state, so it must not be used after the state is gone.
void face_box_wcs_state_record(face_box_wcs_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"surface_bound_block", face_box_wcs_fields,
                              (int)(sizeof face_box_wcs_fields / sizeof face_box_wcs_fields[0]), state, sizeof *state,
                              0};
  *rec = made;
}

// Takes the common values from face_box_state_defaults, so the two dialogs start alike and a
// default is changed in one place. The configured colours are judged there by 0..255; the narrower
// 1..216 belongs to the rows of face_box_wcs_fields and takes effect only when the record is
// checked against them.
void face_box_wcs_state_defaults(face_box_wcs_state *state, int have_block_color, int block_color,
                                 int have_cut_face_color, int cut_face_color) {
  face_box_state plain;
  face_box_state_defaults(&plain, have_block_color, block_color, have_cut_face_color, cut_face_color);
  // Clears the last word too, which has no assignment below; the record is stored as it lies in
  // memory, so a leftover value would reach the file.
  memset(state, 0, sizeof *state);
  // Copied member by member because the two layouts part at offset 40. A new member shared by both
  // records has to be added here and in face_box_state_from_wcs.
  state->margin = plain.margin;
  state->subtract_insert = plain.subtract_insert;
  state->blank_insert = plain.blank_insert;
  state->box_from_shared_edges = plain.box_from_shared_edges;
  state->trim_by_planes = plain.trim_by_planes;
  state->trim_by_curved_faces = plain.trim_by_curved_faces;
  state->translucency = plain.translucency;
  state->block_color = plain.block_color;
  state->cut_face_color = plain.cut_face_color;
  // The plain face box record has no such member, so its default is set here; it equals the
  // fallback of the TOGGLE_18 row.
  state->along_wcs = 0;
  state->hide_free_faces = plain.hide_free_faces;
  state->translucent_axis_face = plain.translucent_axis_face;
}

// The way back to the plain record, for code that works with face_box_state. The along_wcs choice
// has no place there and is dropped, so a caller that needs it must read it from w. Values are
// copied without a range check.
void face_box_state_from_wcs(face_box_state *state, const face_box_wcs_state *w) {
  memset(state, 0, sizeof *state);
  state->margin = w->margin;
  state->subtract_insert = w->subtract_insert;
  state->blank_insert = w->blank_insert;
  state->box_from_shared_edges = w->box_from_shared_edges;
  state->trim_by_planes = w->trim_by_planes;
  state->trim_by_curved_faces = w->trim_by_curved_faces;
  state->translucency = w->translucency;
  state->block_color = w->block_color;
  state->cut_face_color = w->cut_face_color;
  state->hide_free_faces = w->hide_free_faces;
  state->translucent_axis_face = w->translucent_axis_face;
}

// Describes the 48-byte record in the same way, under a record name of its own, so its table and
// name stay apart from those of the 56-byte one. *rec refers to the caller's state and holds no
// copy of it.
void face_box_state_record(face_box_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"call\\surface_bound_block_call", face_box_fields,
                              (int)(sizeof face_box_fields / sizeof face_box_fields[0]), state, sizeof *state, 0};
  *rec = made;
}

// The height below may be negative, from -1000 to 1000. The fallbacks of the four rows repeat the
// values of extrude_state_defaults, so a change to one belongs in the other.
#define EX(id) OUTLINE_PULL_SOLID_##id
/* item | record, member | range | fallback | flags; the reserved word is
   written as zero */
static const MY_dlg_field extrude_fields[] = {
    MY_TOGGLE_FIELD(EX(TOGGLE_2), extrude_state, along_axis, 1, 0),
    MY_TOGGLE_FIELD(EX(TOGGLE_3), extrude_state, unite, 1, 0),
    MY_TOGGLE_FIELD(EX(TOGGLE_4), extrude_state, hide_end_faces, 1, 0),
    MY_REAL_FIELD(EX(REAL_1), extrude_state, height, -1000.0, 1000.0, 2.0, 0),
};
#undef EX

// Describes the 24-byte extrude record. The reserved word has no row in the table, so the range
// rules never see it; extrude_state_defaults and extrude_state_from_bytes set it to zero
// themselves.
void extrude_state_record(extrude_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"workflow_step_driver", extrude_fields,
                              (int)(sizeof extrude_fields / sizeof extrude_fields[0]), state, sizeof *state, 0};
  *rec = made;
}

// Start values for a face box without a remembered record. Each colour comes with a flag that says
// whether one is configured, because 0 is accepted as a colour here and can't also mean "none".
void face_box_state_defaults(face_box_state *state, int have_block_color, int block_color,
                             int have_cut_face_color, int cut_face_color) {
  memset(state, 0, sizeof *state);
  state->margin = 1.0;
  state->subtract_insert = 1;
  state->blank_insert = 0;
  state->box_from_shared_edges = 0;
  state->trim_by_planes = 1;
  state->trim_by_curved_faces = 0;
  state->translucency = 85;
  // Both ends of the range are accepted: a configured 0 or 255 is kept, while 256 or -1 gives the
  // default, as does a cleared flag whatever the number says.
  state->block_color = (have_block_color && block_color >= 0 && block_color <= 255)
                           ? block_color : FACE_BOX_DEFAULT_BLOCK_COLOR;
  state->cut_face_color = (have_cut_face_color && cut_face_color >= 0 && cut_face_color <= 255)
                              ? cut_face_color : FACE_BOX_DEFAULT_CUT_FACE_COLOR;
  state->hide_free_faces = 0;
  // Differs from the table's fallback 0: a new record starts with face 1, which
  // axis_face_direction reads as +Z, while 0 names no face there. Making the two equal would
  // change what a first run shows.
  state->translucent_axis_face = 1;
}

// Applies the rules of face_box_fields to the state in place: the description made here lives only
// for this call but points to the caller's record. The ranges are set in the table, so a limit is
// changed there and not here.
void face_box_state_clamp(face_box_state *state) {
  MY_dlg_record rec;
  face_box_state_record(state, &rec);
  MY_dlg_record_check(&rec);
}

// Clearing first also zeroes the reserved word, which the assignments below don't touch.
void extrude_state_defaults(extrude_state *state) {
  memset(state, 0, sizeof *state);
  state->along_axis = 1;
  state->unite = 1;
  state->hide_end_faces = 1;
  state->height = 2.0;
}

#define B(id) SINKER_PLINTH_SETUP_##id
// Like the other short macros here, this is replaced only when a row is expanded, so the
// definitions must stay in force until the table ends.
#define P plinth_dialog_state
/* Set by the constructor by rules of its own (name proposal, CAM menu). */
#define OWN MY_FIELD_SET_BY_COMMAND
/* Sizes and distances in millimetres: a stored value beyond a metre is
   damage, never a base. */
#define SIZE(id, member, fallback) MY_REAL_FIELD(B(id), P, member, 0.0, 1000.0, fallback, 0)
#define OFFSET(id, member, fallback) MY_REAL_FIELD(B(id), P, member, -1000.0, 1000.0, fallback, 0)
// Colours start at 1 here, so the 0 of a cleared record is out of range and needs the fallback.
#define COLOUR(id, member, fallback) MY_INT_FIELD(B(id), P, member, 1, 216, fallback, 0)
/* item | record, member | range | fallback | flags, in file order */
static const MY_dlg_field plinth_fields[] = {
    SIZE(REAL_5, base_height, PLINTH_DEFAULT_HEIGHT),
    SIZE(REAL_7, corner_radius, 1.0),
    SIZE(REAL_8, chamfer_size, 3.0),
    SIZE(REAL_37, grid_margin, 1.0),
    MY_REAL_FIELD(B(REAL_41), P, dk_face_tol, 0.0, 90.0, 0.01, 0),
    OFFSET(REAL_6, centre_offset_1, 0.0),
    OFFSET(REAL_9, centre_offset_2, 0.0),
    OFFSET(REAL_31, single_add_number, 1.0),
    OFFSET(REAL_39, single_add_number_y, 1.0),
    SIZE(REAL_32, base_min_width, 12.0),
    OFFSET(REAL_14, extrude_dist, 2.0),
    SIZE(REAL_20, base_big_radius, 2.5),
    OFFSET(REAL_66, interference_depth_dist, 0.0),
    OFFSET(REAL_67, interference_side_dist, 0.0),
    MY_INT_FIELD(B(RADIO_9), P, chamfer_corner, 0, 3, 1, 0),
    MY_INT_FIELD(B(RADIO_11), P, unite_mode, 0, 2, 2, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_15), P, use_wcs_coords, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_12), P, translucent_face, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_13), P, size_layer_category, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_14), P, name_layer_category, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_18), P, exact_centre, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_27), P, create_dj_line, 1, 0),
    COLOUR(CTOL_30, dj_line_color, PLINTH_DEFAULT_LINE_COLOR),
    MY_TOGGLE_FIELD(B(TOGGLE_19), P, run_spark_gap, 1, 0),
    MY_INT_FIELD(B(SCALE_INT_13), P, base_translucency, 0, 100, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_32), P, two_preview_unite, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_36), P, round_size_to_grid, 0, 0),
    MY_TEXT_FIELD(B(STR_0), P, elec_name, OWN),
    /* the work layer at the last OK: the file holds it alone */
    MY_INT_FIELD(NULL, P, work_layer, 0, 256, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_56), P, work_layer_not_same_elec_name_add_1, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_40), P, dk_face_warning, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_42), P, elec_side_kz, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_43), P, elec_top_kz, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_44), P, require_base_color, 1, 0),
    COLOUR(CTOL_40, base_color, PLINTH_DEFAULT_BASE_COLOR),
    MY_TOGGLE_FIELD(B(TOGGLE_53), P, base_with_face_shading, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_45), P, side_kz_disp_dlg, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_47), P, top_kz_disp_dlg, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_50), P, check_elec_name, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_52), P, set_next_layer_work_layer, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_51), P, auto_merge_only_sel_face_solid, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_17), P, use_elec_save_layer, 0, 0),
    MY_INT_FIELD(B(INT_18), P, elec_save_layer, 1, 255, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_20), P, elec_save_layer_auto_add_1, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_21), P, elec_save_layer_off, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_46), P, require_edm_face_color, 0, 0),
    COLOUR(CTOL_44, edm_face_color, PLINTH_DEFAULT_EDM_FACE_COLOR),
    MY_TOGGLE_FIELD(B(TOGGLE_66), P, elec_mr_interference, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_48), P, base_mr_interference, 1, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_16), P, add_extrude, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_22), P, set_list_cam_template, 0, 0),
    MY_INT_FIELD(B(OPTION_21), P, list_cam_template_item, 0, WF_CAM_MENU_MAX - 1, 0, OWN),
    MY_TOGGLE_FIELD(B(TOGGLE_24), P, base_add_big_radius, 0, 0),
    MY_TOGGLE_FIELD(B(TOGGLE_25), P, base_big_radius_in_len_side, 1, 0),
};
#undef B
#undef P
#undef OWN
#undef SIZE
#undef OFFSET
#undef COLOUR

// Describes the 400-byte record with the items and ranges of the base dialog.
// plinth_wcs_state_record describes the same struct with other rows, so the choice between the two
// decides which rules a state is judged by.
void plinth_state_record(plinth_dialog_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"call\\sinker_plinth_setup_call", plinth_fields,
                              (int)(sizeof plinth_fields / sizeof plinth_fields[0]), state, sizeof *state, 0};
  *rec = made;
}

// The same short names as in the table above, now giving the items of the work-frame dialog. This
// works only because the earlier definitions, including W as a type name, were undefined first.
#define W(id) PLINTH_ON_WORKFRAME_##id
#define P plinth_dialog_state
#define OWN MY_FIELD_SET_BY_COMMAND
#define SIZE(id, member, fallback) MY_REAL_FIELD(W(id), P, member, 0.0, 1000.0, fallback, 0)
// The limits repeat those of the base table, so a size or offset both dialogs show is judged alike
// in both; a changed limit has to be changed in both places.
#define OFFSET(id, member, fallback) MY_REAL_FIELD(W(id), P, member, -1000.0, 1000.0, fallback, 0)
#define COLOUR(id, member, fallback) MY_INT_FIELD(W(id), P, member, 1, 216, fallback, 0)
/* Words the work-frame dialog does not show: kept in the file as they were
   read, whatever they hold (another edition of the record may use them). */
#define KEPT_INT(member) MY_INT_FIELD(NULL, P, member, -2147483647, 2147483647, 0, 0)
// The wide range is what keeps the value: a base_big_radius of 5000 passes here, while the base
// table's row for the same member ends at 1000. There is no dialog item behind it, hence the NULL.
#define KEPT_REAL(member) MY_REAL_FIELD(NULL, P, member, -1e300, 1e300, 0.0, 0)
/* The same 400 bytes as the base dialog's record, with the items of the
   work-frame dialog (TOGGLE_29 draws the diagonal line).
   item | record, member | range | fallback | flags, in file order */
static const MY_dlg_field plinth_wcs_fields[] = {
    SIZE(REAL_5, base_height, PLINTH_DEFAULT_HEIGHT),
    SIZE(REAL_7, corner_radius, 1.0),
    SIZE(REAL_8, chamfer_size, 3.0),
    SIZE(REAL_37, grid_margin, 1.0),
    MY_REAL_FIELD(W(REAL_41), P, dk_face_tol, 0.0, 90.0, 0.01, 0),
    OFFSET(REAL_6, centre_offset_1, 0.0),
    OFFSET(REAL_9, centre_offset_2, 0.0),
    OFFSET(REAL_31, single_add_number, 1.0),
    OFFSET(REAL_39, single_add_number_y, 1.0),
    SIZE(REAL_32, base_min_width, 12.0),
    OFFSET(REAL_14, extrude_dist, 2.0),
    KEPT_REAL(base_big_radius),
    KEPT_REAL(interference_depth_dist),
    KEPT_REAL(interference_side_dist),
    MY_INT_FIELD(W(RADIO_9), P, chamfer_corner, 0, 3, 1, 0),
    MY_INT_FIELD(W(RADIO_11), P, unite_mode, 0, 2, 2, 0),
    KEPT_INT(use_wcs_coords),
    MY_TOGGLE_FIELD(W(TOGGLE_12), P, translucent_face, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_13), P, size_layer_category, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_14), P, name_layer_category, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_18), P, exact_centre, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_29), P, create_dj_line, 1, 0),
    COLOUR(CTOL_30, dj_line_color, PLINTH_DEFAULT_LINE_COLOR),
    MY_TOGGLE_FIELD(W(TOGGLE_19), P, run_spark_gap, 1, 0),
    MY_INT_FIELD(W(SCALE_INT_13), P, base_translucency, 0, 100, 0, 0),
    KEPT_INT(two_preview_unite),
    MY_TOGGLE_FIELD(W(TOGGLE_36), P, round_size_to_grid, 0, 0),
    MY_TEXT_FIELD(W(STR_0), P, elec_name, OWN),
    MY_INT_FIELD(NULL, P, work_layer, 0, 256, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_56), P, work_layer_not_same_elec_name_add_1, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_40), P, dk_face_warning, 1, 0),
    KEPT_INT(elec_side_kz),
    KEPT_INT(elec_top_kz),
    MY_TOGGLE_FIELD(W(TOGGLE_44), P, require_base_color, 1, 0),
    COLOUR(CTOL_40, base_color, PLINTH_DEFAULT_BASE_COLOR),
    MY_TOGGLE_FIELD(W(TOGGLE_53), P, base_with_face_shading, 0, 0),
    KEPT_INT(side_kz_disp_dlg),
    KEPT_INT(top_kz_disp_dlg),
    MY_TOGGLE_FIELD(W(TOGGLE_50), P, check_elec_name, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_52), P, set_next_layer_work_layer, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_51), P, auto_merge_only_sel_face_solid, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_17), P, use_elec_save_layer, 0, 0),
    MY_INT_FIELD(W(INT_18), P, elec_save_layer, 1, 255, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_20), P, elec_save_layer_auto_add_1, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_21), P, elec_save_layer_off, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_46), P, require_edm_face_color, 0, 0),
    COLOUR(CTOL_44, edm_face_color, PLINTH_DEFAULT_EDM_FACE_COLOR),
    MY_TOGGLE_FIELD(W(TOGGLE_66), P, elec_mr_interference, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_48), P, base_mr_interference, 1, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_16), P, add_extrude, 0, 0),
    MY_TOGGLE_FIELD(W(TOGGLE_22), P, set_list_cam_template, 0, 0),
    MY_INT_FIELD(W(OPTION_21), P, list_cam_template_item, 0, WF_CAM_MENU_MAX - 1, 0, OWN),
    KEPT_INT(base_add_big_radius),
    KEPT_INT(base_big_radius_in_len_side),
    KEPT_INT(padding),
};
#undef W
#undef P
#undef OWN
#undef SIZE
#undef OFFSET
#undef COLOUR
#undef KEPT_INT
#undef KEPT_REAL

// A state of the work-frame dialog has to be checked through this description. plinth_state_clamp
// uses the base dialog's table and would apply its ranges to the words that are only kept here.
// The rows differ in fallback too: base_with_face_shading falls back to 0 here and to 1 there.
void plinth_wcs_state_record(plinth_dialog_state *state, MY_dlg_record *rec) {
  const MY_dlg_record made = {"plinth_on_workframe", plinth_wcs_fields,
                              (int)(sizeof plinth_wcs_fields / sizeof plinth_wcs_fields[0]), state, sizeof *state, 0};
  *rec = made;
}

// Start values for a base without a remembered record. Height and side allowance are taken as
// given, so a height of 1500 is stored although its row ends at 1000; only the colour is tested
// here. The range rules for the rest are applied by plinth_state_clamp.
void plinth_state_defaults(plinth_dialog_state *state, int have_height, double height,
                           double side_allowance, int have_color, int base_color) {
  // Clears the whole name buffer and not just its first character, so no old text is left behind
  // the terminator when the record is written as a block.
  memset(state, 0, sizeof *state);
  state->base_height = have_height ? height : PLINTH_DEFAULT_HEIGHT;
  state->corner_radius = 1.0;
  state->chamfer_size = 3.0;
  state->grid_margin = 1.0;
  state->dk_face_tol = 0.01;
  state->centre_offset_1 = 0.0;
  state->centre_offset_2 = 0.0;
  // One allowance starts both directions; they are separate members and can differ later. The 1.0
  // in the table is only the fallback for a bad stored value and plays no part here.
  state->single_add_number = side_allowance;
  state->single_add_number_y = side_allowance;
  state->base_min_width = 12.0;
  state->extrude_dist = 2.0;
  state->base_big_radius = 2.5;
  state->interference_depth_dist = 0.0;
  state->interference_side_dist = 0.0;
  state->chamfer_corner = 1;
  state->unite_mode = 2;
  state->use_wcs_coords = 0;
  state->translucent_face = 1;
  state->size_layer_category = 1;
  state->name_layer_category = 1;
  state->exact_centre = 0;
  state->create_dj_line = 1;
  state->dj_line_color = PLINTH_DEFAULT_LINE_COLOR;
  state->run_spark_gap = 1;
  state->base_translucency = 0;
  state->two_preview_unite = 1;
  state->round_size_to_grid = 0;
  state->elec_name[0] = '\0';
  state->work_layer = 0;
  state->work_layer_not_same_elec_name_add_1 = 0;
  state->dk_face_warning = 1;
  state->elec_side_kz = 0;
  state->elec_top_kz = 0;
  state->require_base_color = 1;
  // Uses the same 1..216 as the colour rows of the table, so an accepted colour also passes the
  // later check: 216 is kept, while 0 and 217 give the default. The face box defaults accept
  // 0..255 instead.
  state->base_color = (have_color && base_color >= 1 && base_color <= 216)
                          ? base_color : PLINTH_DEFAULT_BASE_COLOR;
  state->base_with_face_shading = 1;
  state->side_kz_disp_dlg = 1;
  state->top_kz_disp_dlg = 1;
  state->check_elec_name = 1;
  state->set_next_layer_work_layer = 0;
  state->auto_merge_only_sel_face_solid = 1;
  state->use_elec_save_layer = 0;
  // Must be set explicitly: the zero left by the clearing lies outside the 1..255 that the INT_18
  // row allows.
  state->elec_save_layer = 1;
  state->elec_save_layer_auto_add_1 = 1;
  state->elec_save_layer_off = 0;
  state->require_edm_face_color = 0;
  state->edm_face_color = PLINTH_DEFAULT_EDM_FACE_COLOR;
  state->elec_mr_interference = 0;
  state->base_mr_interference = 1;
  state->add_extrude = 0;
  state->set_list_cam_template = 0;
  state->list_cam_template_item = 0;
  state->base_add_big_radius = 0;
  state->base_big_radius_in_len_side = 1;
  state->padding = 0;
}

// Checks the state in place against the base dialog's rows. The name and the CAM menu item are
// marked there as set by the command, so their values follow rules outside this table.
void plinth_state_clamp(plinth_dialog_state *state) {
  MY_dlg_record rec;
  plinth_state_record(state, &rec);
  MY_dlg_record_check(&rec);
}

// Moves a value to the nearest end of 0..100: 130 becomes 100, -5 becomes 0, and 0 and 100 stay as
// they are.
int clamp_translucency(int value) {
  if (value < 0) return 0;
  if (value > 100) return 100;
  return value;
}

// Common part of the three readers below. Longer input is accepted and its tail ignored: for a
// 400-byte record, 404 bytes give 1 and use the first 400, while 399 give 0. On 0 the record is
// untouched, so defaults set beforehand survive. The two areas must not overlap, as memcpy
// requires.
static int record_from_bytes(void *record, size_t record_size, const void *bytes, size_t size) {
  if (bytes == NULL || size < record_size) return 0;
  memcpy(record, bytes, record_size);
  return 1;
}

// Takes the values as they were stored; the ranges are applied only by face_box_state_clamp, which
// has to follow before the values are relied on.
int face_box_state_from_bytes(face_box_state *state, const void *bytes, size_t size) {
  return record_from_bytes(state, sizeof *state, bytes, size);
}

int extrude_state_from_bytes(extrude_state *state, const void *bytes, size_t size) {
  if (!record_from_bytes(state, sizeof *state, bytes, size)) return 0;
  // No row of the table covers this word, so whatever the bytes held there is removed here and
  // isn't written back.
  state->reserved = 0;
  return 1;
}

// Loads the 400 bytes and makes the name a proper string. Numbers and colours stay as stored until
// one of the two field tables is applied to them.
int plinth_state_from_bytes(plinth_dialog_state *state, const void *bytes, size_t size) {
  if (!record_from_bytes(state, sizeof *state, bytes, size)) return 0;
  // Stored bytes may hold a name without a terminator, and reading it as a string would then run
  // on into work_layer, which follows the name at 292. A name that fills the buffer loses its last
  // character.
  state->elec_name[WF_STATE_NAME_BUFSIZE - 1] = '\0';
  return 1;
}

// Copies the part of the dialog state that a run works with, so the run can change its own values
// while the remembered record keeps what the user entered. Except for the translucency nothing is
// checked, so the state should have passed its range check before. A new run value has to be added
// here, or it stays unset.
void plinth_run_values_seed(plinth_run_values *run, const plinth_dialog_state *state) {
  run->base_height = state->base_height;
  run->corner_radius = state->corner_radius;
  run->chamfer_size = state->chamfer_size;
  run->chamfer_corner = state->chamfer_corner;
  run->unite_mode = state->unite_mode;
  run->use_wcs_coords = state->use_wcs_coords;
  run->exact_centre = state->exact_centre;
  run->run_spark_gap = state->run_spark_gap;
  run->translucent_face = state->translucent_face;
  run->size_layer_category = state->size_layer_category;
  run->name_layer_category = state->name_layer_category;
  run->base_color = state->base_color;
  // Limited here once more, so the run gets 0..100 even from a state that was not checked.
  run->base_translucency = clamp_translucency(state->base_translucency);
}
