/* The EDM sheet dialog's record: its layout pinned to the file's offsets,
   its table and its first-run values. */
#include "sheet_dialog_state.h"

#include <cstring>

#include "burn_sheet_composer_dlg_kx_items.h"

// Holds three views of one record: the byte layout checked here, the item table kFields, and the
// first-run values written by init_sheet_dialog_state. Defaults are stated twice, in the table's
// fallback column and in the init code, so a change to one needs the same change in the other. The
// note colours add two more lists, kColourItems and kDefaultColours, which share one index with
// the members of sheet_note_colours. sheet_dialog_record only ties the table to a caller's state
// and writes no value into it.
static_assert(sizeof(sheet_dialog_state) == SHEET_DIALOG_STATE_SIZE, "the state file holds 1784 bytes");
// The client text is 255 bytes, one less than the four texts after it, so these start at odd
// offsets: 255 + 256 = 511, then 767 and 1023. Rounding client up to 256 would shift everything
// behind it.
static_assert(offsetof(sheet_dialog_state, mold_no) == 255, "");
static_assert(offsetof(sheet_dialog_state, mr_no) == 511, "");
static_assert(offsetof(sheet_dialog_state, char_mr_layer) == 767, "");
static_assert(offsetof(sheet_dialog_state, manual_note_prefix) == 1023, "");
static_assert(offsetof(sheet_dialog_state, font_name_1) == 1279, "");
static_assert(offsetof(sheet_dialog_state, font_name_2) == 1379, "");
static_assert(offsetof(sheet_dialog_state, single_side_text) == 1479, "");
// The texts end at 1479 + 81 = 1560, a multiple of 4, so the first int follows without padding.
// Changing a text's length moves this boundary.
static_assert(offsetof(sheet_dialog_state, first_elec_layer) == 1560, "");
// Three layer numbers and reserved_1572 fill 1560 to 1575. Dropping the reserved int would pull
// every later switch down by 4 bytes.
static_assert(offsetof(sheet_dialog_state, check_elec_name) == 1576, "");
static_assert(offsetof(sheet_dialog_state, part_type) == 1596, "");
static_assert(offsetof(sheet_dialog_state, client_option) == 1624, "");
static_assert(offsetof(sheet_dialog_state, multicolour_background_color) == 1648, "");
static_assert(offsetof(sheet_dialog_state, mr_top_view_elec_hide_line) == 1684, "");
static_assert(offsetof(sheet_dialog_state, mr_iso_view_not_disp_elec) == 1708, "");
// 1712 is a multiple of 8, so the double needs no padding before it. One int more or less ahead of
// it would bring in hidden padding on platforms that align doubles to 8.
static_assert(offsetof(sheet_dialog_state, check_edm_ori_tol) == 1712, "");
static_assert(offsetof(sheet_dialog_state, colours) == 1720, "");
// The colours take 15 * 4 = 60 bytes from 1720, ending at 1780. The reserved int brings the size
// to 1784, itself a multiple of 8, so no unnamed tail bytes remain.
static_assert(offsetof(sheet_dialog_state, reserved_1780) == 1780, "");

namespace {

#define S sheet_dialog_state
// Pastes the item name onto the dialog's prefix: I(STR_0) becomes BURN_SHEET_COMPOSER_STR_0. An
// item missing from the items header therefore fails to compile.
#define I(name) BURN_SHEET_COMPOSER_##name
// Each note colour is an int row limited to 1..216 with no flags; COLOUR(CTOL_EDM, edm, 155)
// describes colours.edm with fallback 155.
#define COLOUR(item, member, fallback) MY_INT_FIELD(I(item), S, colours.member, 1, 216, fallback, 0)

/* item | record, member | range lo, hi | fallback | flags */
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_0), S, client, 0),
    /* The mould and insert numbers are refilled by the shop's fill rules. */
    MY_TEXT_FIELD(I(STR_1), S, mold_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_2), S, mr_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_5), S, char_mr_layer, 0),
    MY_TEXT_FIELD(I(STR_16), S, manual_note_prefix, 0),
    /* Font names: the menus are filled from the part's font table. */
    MY_TEXT_FIELD(NULL, S, font_name_1, 0),
    MY_TEXT_FIELD(NULL, S, font_name_2, 0),
    MY_TEXT_FIELD(I(STR_24), S, single_side_text, 0),
    MY_INT_FIELD(I(INT_1), S, first_elec_layer, 1, 256, 1, 0),
    MY_INT_FIELD(I(INT_2), S, last_elec_layer, 1, 256, 1, 0),
    MY_INT_FIELD(I(INT_4), S, sheet_data_layer, 1, 256, 254, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_10), S, check_elec_name, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), S, chamfer_label, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), S, use_wcs, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), S, manual_note, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_22), S, z_from_sel_point, 1, 0),
    /* Menus are filled from the configuration before their value is set. */
    MY_INT_FIELD(I(OPTION_9), S, part_type, 0, 100, 0, MY_FIELD_SET_BY_COMMAND),
    /* Always opens at the standard analysis. */
    MY_INT_FIELD(I(RADIO_10), S, compute_type, 0, 1, 0, MY_FIELD_SET_BY_COMMAND),
    MY_TOGGLE_FIELD(I(TOGGLE_17), S, quick_box_draw, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_21), S, abnormal_elec_auto_edm_dir, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_24), S, auto_analyse_xd_slope_plane, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_23), S, note_single_side, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_19), S, write_edm_list, 0, 0),
    MY_INT_FIELD(I(OPTION_1), S, client_option, 0, 100, 0, MY_FIELD_SET_BY_COMMAND),
    MY_INT_FIELD(I(INT_10), S, elecs_per_sheet, 1, 100, 30, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_34), S, elec_view_check_dims, 0, 0),
    MY_INT_FIELD(I(RADIO_33), S, monochrome_type, 0, 1, 0, 0),
    MY_INT_FIELD(I(CTOL_35), S, mon_background_color, 1, 216, 44, 0),
    MY_INT_FIELD(I(CTOL_37), S, mon_foreground_color, 1, 216, 216, 0),
    MY_INT_FIELD(I(CTOL_64), S, multicolour_background_color, 1, 216, 44, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_67), S, change_elec_solid_color, 0, 0),
    MY_INT_FIELD(I(CTOL_68), S, elec_solid_color, 1, 216, 78, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_69), S, change_mr_solid_color, 0, 0),
    MY_INT_FIELD(I(CTOL_71), S, mr_solid_color, 1, 216, 29, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_40), S, use_note_color, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_33), S, clamp_in_draw, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_36), S, not_clamp_exit, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_35), S, edm_center_with_clamp, 0, 0),
    MY_INT_FIELD(I(RADIO_78), S, mr_top_view_elec_hide_line, 0, 2, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_78), S, save_part, 0, 0),
    MY_INT_FIELD(I(INT_79), S, save_create_sheet_number, 1, 100000, 1000, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_81), S, check_edm_ori_xy, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_87), S, check_edm_ori_z, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_84), S, add_check_point_note, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_89), S, mr_iso_view_not_disp_elec, 0, 0),
    MY_REAL_FIELD(I(REAL_82), S, check_edm_ori_tol, 0.0, 1000.0, 0.01, 0),
    COLOUR(CTOL_EDM, edm, 155),
    COLOUR(CTOL_MR_SIDE, mr_side, 130),
    COLOUR(CTOL_ORI, ori, 169),
    COLOUR(CTOL_ELEC_TOP, elec_top, 83),
    COLOUR(CTOL_ELEC_CHECK, elec_check, 125),
    COLOUR(CTOL_CHAM, c_cham, 152),
    COLOUR(CTOL_ELEC_NAME, elec_name, 73),
    COLOUR(CTOL_SPARK_GAP, spark_gap, 83),
    COLOUR(CTOL_REMARK, remark, 73),
    COLOUR(CTOL_WCUT, wcut, 155),
    COLOUR(CTOL_CLAMP, clamp, 55),
    COLOUR(CTOL_PATH, path, 83),
    COLOUR(CTOL_LIST_FRAME, list_frame, 212),
    COLOUR(CTOL_LIST_NUMBER, list_number, 101),
    COLOUR(CTOL_70, other, 69),
};

/* The colour tools in record order. */
const char *const kColourItems[SHEET_NOTE_COLOUR_COUNT] = {
    I(CTOL_EDM),   I(CTOL_MR_SIDE), I(CTOL_ORI),  I(CTOL_ELEC_TOP), I(CTOL_ELEC_CHECK),
    I(CTOL_CHAM),  I(CTOL_ELEC_NAME), I(CTOL_SPARK_GAP), I(CTOL_REMARK), I(CTOL_WCUT),
    I(CTOL_CLAMP), I(CTOL_PATH),    I(CTOL_LIST_FRAME), I(CTOL_LIST_NUMBER), I(CTOL_70),
};

#undef COLOUR
#undef I
#undef S

// Must agree, place by place, with the COLOUR rows' fallbacks and with kColourItems: index 12 is
// 212 here, CTOL_LIST_FRAME there.
const int kDefaultColours[SHEET_NOTE_COLOUR_COUNT] = {155, 130, 169, 83, 125, 152, 73, 83,
                                                      73, 155, 55, 83, 212, 101, 69};

}  // namespace

// Returns a pointer into the caller's struct, so writing through it changes the colour itself. A
// null struct or an index outside 0..14 gives nullptr.
int *sheet_note_colour_at(sheet_note_colours *colours, int index) {
  if (!colours || index < 0 || index >= SHEET_NOTE_COLOUR_COUNT) return nullptr;
  int *first = &colours->edm;
  // Stepping from edm by index relies on the members being plain ints laid end to end. The size
  // check catches an added, removed or widened member, but not two members swapped.
  static_assert(sizeof(sheet_note_colours) == SHEET_NOTE_COLOUR_COUNT * sizeof(int), "fifteen integers");
  return first + index;
}

const char *sheet_note_colour_item(int index) {
  return index >= 0 && index < SHEET_NOTE_COLOUR_COUNT ? kColourItems[index] : nullptr;
}

// Needs a real struct: the pointer from sheet_note_colour_at is written through without a test.
void init_sheet_note_colours(sheet_note_colours *colours) {
  for (int i = 0; i < SHEET_NOTE_COLOUR_COUNT; ++i) *sheet_note_colour_at(colours, i) = kDefaultColours[i];
}

// The state must not be null, and short_name must not point into it, because the record is cleared
// before the name is copied. A null short_name leaves mr_no empty.
void init_sheet_dialog_state(sheet_dialog_state *s, const char *short_name, int hidden_line) {
  // Clearing first gives every member not set below its default of 0 or empty text, and leaves the
  // reserved ints at 0 too.
  std::memset(s, 0, sizeof *s);
  MY_copy_text(s->mr_no, sizeof s->mr_no, short_name ? short_name : "");
  MY_copy_text(s->char_mr_layer, sizeof s->char_mr_layer, "240");
  MY_copy_text(s->manual_note_prefix, sizeof s->manual_note_prefix, "Z=");
  MY_copy_text(s->font_name_1, sizeof s->font_name_1, SHEET_DEFAULT_FONT_NAME);
  MY_copy_text(s->font_name_2, sizeof s->font_name_2, SHEET_DEFAULT_FONT_NAME);
  MY_copy_text(s->single_side_text, sizeof s->single_side_text, "单边");
  // Members whose table range starts at 1 need an explicit value, since the 0 left by the clearing
  // would lie outside it.
  s->first_elec_layer = 1;
  s->last_elec_layer = 1;
  s->sheet_data_layer = 254;
  s->check_elec_name = 1;
  s->chamfer_label = 1;
  s->z_from_sel_point = 1;
  s->quick_box_draw = 1;
  s->abnormal_elec_auto_edm_dir = 1;
  s->auto_analyse_xd_slope_plane = 1;
  s->note_single_side = 1;
  s->elecs_per_sheet = 30;
  s->mon_background_color = 44;
  s->mon_foreground_color = 216;
  s->multicolour_background_color = 44;
  s->elec_solid_color = 78;
  s->mr_solid_color = 29;
  s->use_note_color = 1;
  // Keeps the value within the table's 0..2: 2 stays 2, while 3 or -1 becomes 0.
  s->mr_top_view_elec_hide_line = hidden_line >= 0 && hidden_line <= 2 ? hidden_line : 0;
  s->save_create_sheet_number = 1000;
  s->add_check_point_note = 1;
  s->check_edm_ori_tol = 0.01;
  init_sheet_note_colours(&s->colours);
}

// The record borrows both pointers: fields is the shared constant table, data the caller's state,
// which must outlive the record's use.
void sheet_dialog_record(sheet_dialog_state *state, MY_dlg_record *record) {
  record->source = "burn_sheet_composer";
  record->fields = kFields;
  // Counted from the array, so a new row in kFields is included without a change here.
  record->field_count = static_cast<int>(sizeof kFields / sizeof kFields[0]);
  record->data = state;
  record->size = sizeof *state;
  record->filled = 0;
}
