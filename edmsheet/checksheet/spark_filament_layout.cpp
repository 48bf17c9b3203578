/* spark_filament_layout: one wire-cut drawing for every electrode layer of a
   layer range, on the smallest standard sheet (A4 to A0) that holds the
   electrode's views at scale 1, with the mould and insert numbers and the
   spark gap, count, name and layer notes, each note marked with an
   attribute that names its value.
   Entries: ufusr, ufusr_ask_unload (unload at once), ufusr_cleanup.
   Reads: config_elec_wcut_sheet.def, config.def,
   template_file\elec_wcut_sheet_a4.prt .. _a0.prt. Writes:
   temp\spark_filament_layout.dat whenever the dialog closes. */
#define UF_CALL_SOURCE "spark_filament_layout"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check_sheet_common.h"
#include "check_sheet_views.h"
#include "progsheetlib.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_dialog_fill.h"
#include "sheet_library.h"
#include "spark_filament_layout_dlg_items.h"
#include "drafting_prefs.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_draw.h"
#include "uf_drf.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_part.h"
#include "uf_styler.h"
#include "uf_ui.h"

#define SOURCE UF_CALL_SOURCE
#define SETTINGS FRAME_CONF_DIR "\\config_elec_wcut_sheet.def"
// Pastes the dialog's prefix on, so I(STR_1) becomes SPARK_FILAMENT_LAYOUT_STR_1.
#define I(name) SPARK_FILAMENT_LAYOUT_##name

namespace {

/* ---- the remembered dialog record (752 bytes as stored) -------------- */

struct wcut_sheet_state {
  char mold_no[256];
  char mr_no[256];
  char font_1[100];
  char font_2[100];
  // The order and types from here on are part of the stored format; moving or widening a member
  // would misread records already on disk.
  int first_layer;
  int last_layer;
  int drawing_layer;
  int distance_method;
  int wcut_only;
  int with_iso;
  int with_dims;
  int step_dims;
  double note_size;
};
// The sum behind it: 256 + 256 + 100 + 100 = 712 bytes of text, 8 integers of 4 bytes reach 744,
// and the double ends at 752. As 744 is a multiple of 8, no padding is needed before note_size.
static_assert(sizeof(wcut_sheet_state) == 752, "the stored record is 752 bytes");
static_assert(offsetof(wcut_sheet_state, first_layer) == 712, "");
static_assert(offsetof(wcut_sheet_state, note_size) == 744, "");

// Ties each member of the record to its dialog item. The fonts have no item here, since their
// menus are handled through kItems. The layer limits are far wider than 1 to 256; the real check
// is check_sheet_layer_refusal in ok_step. The default numbers repeat those in default_state, so a
// change to one belongs in both.
const MY_dlg_field kFields[] = {
    MY_TEXT_FIELD(I(STR_1), wcut_sheet_state, mold_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(I(STR_2), wcut_sheet_state, mr_no, MY_FIELD_SET_BY_COMMAND),
    MY_TEXT_FIELD(NULL, wcut_sheet_state, font_1, 0),
    MY_TEXT_FIELD(NULL, wcut_sheet_state, font_2, 0),
    MY_INT_FIELD(I(INT_1), wcut_sheet_state, first_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_2), wcut_sheet_state, last_layer, -1000000, 1000000, 1, 0),
    MY_INT_FIELD(I(INT_4), wcut_sheet_state, drawing_layer, -1000000, 1000000, 254, 0),
    MY_INT_FIELD(I(RADIO_10), wcut_sheet_state, distance_method, 0, 1, 0, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_13), wcut_sheet_state, wcut_only, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_12), wcut_sheet_state, with_iso, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_11), wcut_sheet_state, with_dims, 1, 0),
    MY_TOGGLE_FIELD(I(TOGGLE_14), wcut_sheet_state, step_dims, 1, 0),
    MY_REAL_FIELD(I(REAL_11), wcut_sheet_state, note_size, -1e6, 1e6, 4.0, 0),
};

// The state that the dialog steps and the drawing code share. The steps work on state and pass the
// accepted values on in handover; create_wcut_drawing sets the sheet size, which note_at and
// make_wcut_sheets read afterwards.
struct wcut_run {
  wcut_sheet_state state;
  MY_dlg_record record;
  check_sheet_handover handover;
  double sheet_height, sheet_width;   // of the drawing being made
};
static wcut_run g_run;

// Holds the addresses of the text members inside g_run, not copies of them. Clearing g_run in
// ufusr therefore leaves this table valid.
const check_sheet_dialog_items kItems = {
    SOURCE, SETTINGS, NULL, I(STR_1), I(STR_2), I(OPTION_8), I(OPTION_9),
    g_run.state.mold_no, sizeof g_run.state.mold_no, g_run.state.mr_no, sizeof g_run.state.mr_no,
    g_run.state.font_1, sizeof g_run.state.font_1, g_run.state.font_2, sizeof g_run.state.font_2};

void default_state(MY_dialog *) {
  wcut_sheet_state *s = &g_run.state;
  // Clears the unused tail of every text member too, since the record is stored as raw bytes. It
  // also gives distance_method its default of 0.
  std::memset(s, 0, sizeof *s);
  MY_copy_text(s->font_1, sizeof s->font_1, "blockfont (中文岚拓)");
  MY_copy_text(s->font_2, sizeof s->font_2, "blockfont (中文岚拓)");
  // Layers 1 to 1 with drawing layer 254 pass the check in ok_step, so the defaults can be
  // confirmed unchanged.
  s->first_layer = s->last_layer = 1;
  s->drawing_layer = 254;
  s->wcut_only = s->with_iso = s->with_dims = s->step_dims = 1;
  s->note_size = 4.0;
}

/* ---- dialog ----------------------------------------------------------- */

void set_step_sensitivity(int dialog_id) {
  // TOGGLE_14 (step_dims) can be used only while TOGGLE_11 (with_dims) is on. Greying it out does
  // not clear step_dims.
  MY_dlg_set_sensitive(SOURCE, dialog_id, I(TOGGLE_14), MY_dlg_ask_int(SOURCE, dialog_id, I(TOGGLE_11)));
}

int open_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  check_sheet_open_dialog(dialog_id, &kItems);
  // Comes after the common opening step because it reads TOGGLE_11 back from the dialog, and the
  // user has not yet triggered toggle_11_step.
  set_step_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

/* The record is saved however the dialog closes, with the fonts its menus
   show. */
int close_step(int dialog_id, MY_dialog *dialog, UF_STYLER_item_value_type_p_t) {
  // The menus are read only when the record has been filled; otherwise the font names in it stay
  // as they are. The font list is dropped in both cases.
  if (dialog->record->filled) check_sheet_keep_font_names(dialog_id, &kItems);
  sheet_forget_font_list();
  return UF_UI_CB_CONTINUE_DIALOG;
}

int toggle_11_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  set_step_sensitivity(dialog_id);
  return UF_UI_CB_CONTINUE_DIALOG;
}

// In the order of the codes from check_sheet_layer_refusal: code 1 is entry 0, code 5 is entry 4.
const char *const kRefusals[] = {
    "“铜公层--从” 的范围只能为 1 到 256, 输入错误!", "“铜公层--到” 的范围只能为 1 到 256, 输入错误!",
    "“铜公层--从” 不能大于 “铜公层--到”, 输入错误!", "“存放电极检测数图纸层” 的范围只能为 1 到 256,输入错误!",
    "“存放电极检测数图纸层” 不可以包含在“铜公-从层”和“铜公-到层”之间!"};

// Works on the layer numbers in g_run.state, so the dialog's values must have reached the record
// before this step runs. A refusal shows its message and keeps the dialog open for a correction.
int ok_step(int dialog_id, MY_dialog *, UF_STYLER_item_value_type_p_t) {
  wcut_sheet_state *s = &g_run.state;
  const int refusal = check_sheet_layer_refusal(s->first_layer, s->last_layer, s->drawing_layer);
  if (refusal != 0) {
    uc1601(kRefusals[refusal - 1], 1);
    return UF_UI_CB_CONTINUE_DIALOG;
  }
  // The fonts go into the handover first, because the next call is the last one this step makes.
  check_sheet_take_fonts(dialog_id, &kItems, &g_run.handover);
  return check_sheet_hand_over(&kItems, s->first_layer, s->last_layer, s->drawing_layer, &g_run.handover);
}

/* item | reason | step */
const MY_dialog_item kItemSteps[] = {
    {I(TOGGLE_11), UF_STYLER_ACTIVATE_CB, toggle_11_step},
};

/* The record is written whenever the dialog closes. */
const check_sheet_dialog_steps kDialogSteps = {
    SOURCE,     SPARK_FILAMENT_LAYOUT_DIALOG, MY_DIALOG_SAVE_ON_CLOSE, default_state, open_step, ok_step,
    close_step, kItemSteps, static_cast<int>(sizeof kItemSteps / sizeof kItemSteps[0])};

/* ---- the drawing ------------------------------------------------------ */

struct layout_settings {
  // A left of -100 means the settings have not been read. on_sheet_value accepts nothing below 0,
  // so a configured distance cannot be mistaken for the mark.
  double left = -100, bottom = 0, gap = 0, iso_gap = 0, iso_bottom = 0;
  double mold[2] = {0, 0}, mr[2] = {0, 0};
};
layout_settings s_layout;

/* Places lie on the sheet: a note's point and a view's distance from the
   sheet's left or lower edge run from that edge (0) to the largest sheet
   (A0, 1189 mm wide) at most; one below 0 would draw off the sheet. The
   gaps between the views run the same way: 0 puts two views side by side,
   one below 0 lays one over the other. A value beyond (1e308 would put a
   note nowhere any sheet reaches) stops the sheet after its message. */
const double kOnSheet = 1189;

// Only a result of exactly 1 counts as read; any other answer makes the caller stop. Both limits,
// 0 and 1189, are handed to the reader.
bool on_sheet_value(const char *key, double *value) {
  return MY_read_config_value_strict(key, value, SETTINGS, 0, kOnSheet) == 1;
}

bool read_layout_settings(layout_settings &l) {
  if (l.left != -100) return true;
  // Kept apart until every key has been read. If a later key fails, l.left is still -100 and the
  // next call reads everything again, instead of taking a half-filled set for complete.
  double left = 0;
  bool ok = on_sheet_value("main_view_to_left_dist:", &left) && on_sheet_value("main_view_to_bottom_dist:", &l.bottom) &&
            on_sheet_value("main_view_between_space:", &l.gap) &&
            on_sheet_value("iso_view_main_view_left_dist:", &l.iso_gap) &&
            on_sheet_value("iso_view_to_bottom_dist:", &l.iso_bottom) &&
            on_sheet_value("m_no_note_point_x:", &l.mold[0]) && on_sheet_value("m_no_note_point_y:", &l.mold[1]) &&
            on_sheet_value("mr_no_note_point_x:", &l.mr[0]) && on_sheet_value("mr_no_note_point_y:", &l.mr[1]);
  if (ok) l.left = left;
  return ok;
}

/* The configuration gives the notes' points on an A4 sheet; every size's
   title block stands at the sheet's lower right corner, so a larger sheet
   moves them right by what it is wider. */
tag_t note_at(const std::string &text, const double at[2], bool through_shim) {
  // Example: on a sheet 420 wide the shift is 420 - 297 = 123, so a note configured at x = 200
  // goes to 323. On a sheet of 297 or less the shift is 0, and y is never changed.
  // g_run.sheet_width must be set before the first note, which create_wcut_drawing does when it
  // picks the size.
  const double kA4Width = 297;
  const double on_sheet[2] = {at[0] + (g_run.sheet_width > kA4Width ? g_run.sheet_width - kA4Width : 0), at[1]};
  return check_sheet_note(text.c_str(), on_sheet, through_shim ? 1 : 0, 0);
}

// Makes one empty sheet: tests, size, drawing, template and the two number notes. All tests come
// before the drawing is created, so a refused name, a wrong application or an unreadable setting
// leaves no drawing behind.
int create_wcut_drawing(const char *name, const char *mold_no, const char *mr_no, tag_t *drawing,
                        const elec_data *rec) {
  *drawing = NULL_TAG;
  if (!check_sheet_name_fits(name)) return 0;
  if (!check_sheet_in_modelling_or_drafting()) {
    uc1601("此功能必需在MODELING或在DRAFTING模块下运行!", 1);
    return 0;
  }
  call_occluded_edge_setup();
  if (!read_layout_settings(s_layout)) return 0;
  double b = 0, w = 0, c = 0, need_w = 0, need_h = 0;
  elec_data measured;   // its sizes as the views take them
  // The extents are taken from this adjusted copy, not from rec, so that the chosen sheet fits the
  // sizes the views will be drawn with.
  check_sheet_measured_record(rec, &measured);
  sheet_elec_extents_by_dir(measured.edm_dir, measured.elec_box_min, measured.elec_box_max, &b, &w, &c);
  // Local copies, because the next call may change both distances. s_layout has to keep the
  // configured values for the following sheets.
  double left = s_layout.left, bottom = s_layout.bottom;
  check_sheet_wcut_distances(g_run.state.with_dims, &left, &bottom);
  sheet_wcut_sheet_need(w, b, c, left, bottom, s_layout.gap, s_layout.iso_gap, g_run.state.with_iso, &need_w,
                        &need_h);
  static const char *const kSizes[] = {"a4", "a3", "a2", "a1", "a0"};
  // The returned size is an index into kSizes, so the list must run from A4 to A0 in the order of
  // sheet_standard_size. The call also fills the height and width used for the drawing, the notes
  // and the views.
  const int size = sheet_standard_size(need_w, need_h, &g_run.sheet_height, &g_run.sheet_width);
  if (!check_sheet_new_drawing(name, g_run.sheet_height, g_run.sheet_width, drawing)) {
    char message[512];
    std::snprintf(message, sizeof message, "构建 %s 图纸失败这可能是已经有了这个图纸名称!", name);
    uc1601(message, 1);
    return 0;
  }
  char template_path[FRAME_PATH_BUFSIZE];
  std::snprintf(template_path, sizeof template_path, "%s\\template_file\\elec_wcut_sheet_%s.prt", FRAME_CONF_DIR,
                kSizes[size]);
  UF_import_part_modes_t modes{};
  // Unit axes, a zero origin and scale 1.0 bring the template in at its own coordinates, without
  // turning or resizing it.
  double axes[6] = {1, 0, 0, 0, 1, 0}, origin[3] = {0, 0, 0};
  tag_t group = NULL_TAG;
  UF_CALL(UF_PART_import(template_path, &modes, axes, origin, 1.0, &group));
  check_sheet_first_drawing(&g_run.handover);
  // Read after check_sheet_first_drawing, so putting it back below keeps whatever lettering that
  // step has set.
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0) {
    UF_DRF_lettering_preferences_t l = saved;
    // This lettering serves only the mould and insert number notes. It is put back right after
    // them, so it does not carry over into the views and later notes.
    l.general_text.size = g_run.state.note_size;
    l.general_text.cspace_factor = 1.0;
    l.general_text.aspect_ratio = 0.8;
    l.general_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
    note_at(mold_no, s_layout.mold, true);
    note_at(mr_no, s_layout.mr, true);
    UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  }
  return 1;
}

/* ---- the sheet notes -------------------------------------------------- */

struct note_settings {
  // Becomes true only when every required setting was read; s_notes is then used for all further
  // sheets of the run.
  bool read = false;
  double r_space[2], f_space[2], r_count[2], f_count[2], m_space[2], m_count[2], wizard[2], name[2], layer[2];
  // Read as real numbers but used as switches: 0 is off and anything else is on. m_space, m_count,
  // wizard and layer hold a point only when their switch is on.
  double middle = 0, wizard_on = 0, zero_count_gaps = 0, layer_on = 0;
};
note_settings s_notes;

bool read_note_settings(note_settings &n) {
  if (n.read) return true;
  // The chain stops at the first setting that fails, so the order matters: each switch is read
  // before the points that depend on it. With the middle switch at 0, for example, the two middle
  // points may be absent from the configuration.
  n.read = check_sheet_read_point(SETTINGS, "elec_r_space_note_point", n.r_space) &&
           check_sheet_read_point(SETTINGS, "elec_f_space_note_point", n.f_space) &&
           check_sheet_read_point(SETTINGS, "elec_r_count_note_point", n.r_count) &&
           check_sheet_read_point(SETTINGS, "elec_f_count_note_point", n.f_count) &&
           sheet_read_setting("require_elec_middle_note:", &n.middle, SETTINGS) &&
           (n.middle == 0 || (check_sheet_read_point(SETTINGS, "elec_m_space_note_point", n.m_space) &&
                              check_sheet_read_point(SETTINGS, "elec_m_count_note_point", n.m_count))) &&
           sheet_read_setting("require_auto_sinker_wizard_middle_note:", &n.wizard_on, SETTINGS) &&
           (n.wizard_on == 0 || check_sheet_read_point(SETTINGS, "auto_sinker_wizard_middle_note_point", n.wizard)) &&
           sheet_read_setting("require_note_not_rf_count:", &n.zero_count_gaps, SETTINGS) &&
           check_sheet_read_point(SETTINGS, "elec_name_note_point", n.name) &&
           sheet_read_setting("require_elec_layer_note:", &n.layer_on, SETTINGS) &&
           (n.layer_on == 0 || check_sheet_read_point(SETTINGS, "elec_layer_note_point", n.layer));
  return n.read;
}

// Accepts a null note without a word, so callers can pass the result of note_at straight in. The
// attribute holds the number parsed from the text: "0.25" gives 0.25, and a text without a leading
// number gives 0.
void mark_real(tag_t note, const char *title, const std::string &text) {
  if (note == NULL_TAG) return;
  // A failed attribute is only listed; the note stays and the sheet goes on.
  if (!set_obj_real_attr(note, title, std::atof(text.c_str())))
    MY_write_listing_window((std::string("\nnote_wcut_sheet: ") + title + " cannot be set").c_str());
}

// The whole-number twin of mark_real: "2" is stored as 2, and parsing stops at the first character
// that is not a digit.
void mark_int(tag_t note, const char *title, const std::string &text) {
  if (note == NULL_TAG) return;
  if (!MY_set_obj_int_attr(note, title, std::atoi(text.c_str())))
    MY_write_listing_window((std::string("\nnote_wcut_sheet: ") + title + " cannot be set").c_str());
}

// The gap, count, name and layer notes of the electrode's wire-cut sheet;
// false when its gaps could not be read (reported): the configured defaults
// noted in their place would tell the cutter a wrong gap.
bool note_wcut_sheet(tag_t elec, int layer) {
  // Returns true, so the caller carries on with the next sheet although no notes were placed on
  // this one.
  if (!read_note_settings(s_notes)) return true;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return true;
  // The changes go into copies; mpi and mpr keep the values that are put back on both ways out
  // below.
  int wmpi[UF_DRF_NUM_INT_PREFS];
  double wmpr[UF_DRF_NUM_REAL_PREFS];
  std::memcpy(wmpi, mpi, sizeof wmpi);
  std::memcpy(wmpr, mpr, sizeof wmpr);
  MY_drf_apply_prefs(&MY_drf_wire_sheet_gap_notes, wmpi, wmpr);
  // Set after the shared note preferences, so the size from the dialog is the one that holds.
  wmpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = g_run.state.note_size;
  UF_CALL(UF_DRF_set_preferences(wmpi, wmpr, radius, diameter));
  spark_text_set texts{};
  if (!MY_read_elec_spark_text(elec, &texts)) {
    // The preferences are already changed at this point, so they must be restored before leaving
    // early.
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    return false;
  }
  auto t = [&](int i) { return std::string(texts.text[i]); };
  // With the setting at 0, a gap whose count is "0" is left out. Example: gap "0.3" with count "0"
  // places only the count note; with the setting at 1 both appear. The comparison is on the text,
  // so an empty count does not suppress its gap.
  const bool drop_zero = s_notes.zero_count_gaps == 0;
  // Counts the gap and count notes only. If it is still 0 after them, the defaults are used.
  int written = 0;
  if (!t(SPARK_TEXT_ROUGH_SPACE).empty() && !(drop_zero && t(SPARK_TEXT_ROUGH_NUMBER) == "0")) {
    mark_real(note_at(t(SPARK_TEXT_ROUGH_SPACE), s_notes.r_space, false), "SHEET_NOTE_R_SPARK_GAP", t(SPARK_TEXT_ROUGH_SPACE));
    ++written;
  }
  if (!t(SPARK_TEXT_FINISH_SPACE).empty() && !(drop_zero && t(SPARK_TEXT_FINISH_NUMBER) == "0")) {
    mark_real(note_at(t(SPARK_TEXT_FINISH_SPACE), s_notes.f_space, false), "SHEET_NOTE_F_SPARK_GAP",
              t(SPARK_TEXT_FINISH_SPACE));
    ++written;
  }
  if (!t(SPARK_TEXT_ROUGH_NUMBER).empty()) {
    mark_int(note_at(t(SPARK_TEXT_ROUGH_NUMBER), s_notes.r_count, false), "SHEET_NOTE_R_COUNT", t(SPARK_TEXT_ROUGH_NUMBER));
    ++written;
  }
  if (!t(SPARK_TEXT_FINISH_NUMBER).empty()) {
    mark_int(note_at(t(SPARK_TEXT_FINISH_NUMBER), s_notes.f_count, false), "SHEET_NOTE_F_COUNT",
             t(SPARK_TEXT_FINISH_NUMBER));
    ++written;
  }
  // The middle texts follow the same rules as rough and finish, but only when the configuration
  // asks for them.
  if (s_notes.middle != 0) {
    if (!t(SPARK_TEXT_MIDDLE_SPACE).empty() && !(drop_zero && t(SPARK_TEXT_MIDDLE_NUMBER) == "0")) {
      mark_real(note_at(t(SPARK_TEXT_MIDDLE_SPACE), s_notes.m_space, false), "SHEET_NOTE_M_SPARK_GAP",
                t(SPARK_TEXT_MIDDLE_SPACE));
      ++written;
    }
    if (!t(SPARK_TEXT_MIDDLE_NUMBER).empty()) {
      mark_int(note_at(t(SPARK_TEXT_MIDDLE_NUMBER), s_notes.m_count, false), "SHEET_NOTE_M_COUNT",
               t(SPARK_TEXT_MIDDLE_NUMBER));
      ++written;
    }
  }
  // This combined note depends on its own switch, not on the middle switch above. It needs a count
  // that is neither empty nor "0"; gap 0.1 and count 1 give "中公火花位:0.1 数量:1". It gets no attribute
  // and does not add to written.
  const std::string middle_count = t(SPARK_TEXT_MIDDLE_NUMBER);
  if (s_notes.wizard_on != 0 && !middle_count.empty() && middle_count != "0")
    note_at("中公火花位:" + t(SPARK_TEXT_MIDDLE_SPACE) + " 数量:" + middle_count, s_notes.wizard, false);
  // Reached when the electrode was read but gave no text to place. A rough or finish gap dropped
  // for a zero count does not lead here, since its count note was written. The defaults cover
  // rough and finish only.
  if (written == 0) {
    const spark_gap_descr &d = sheet_ctx()->spark_defaults;
    mark_real(note_at(d.rough_space, s_notes.r_space, false), "SHEET_NOTE_R_SPARK_GAP", d.rough_space);
    mark_real(note_at(d.finish_space, s_notes.f_space, false), "SHEET_NOTE_F_SPARK_GAP", d.finish_space);
    mark_int(note_at(d.rough_number, s_notes.r_count, false), "SHEET_NOTE_R_COUNT", d.rough_number);
    mark_int(note_at(d.finish_number, s_notes.f_count, false), "SHEET_NOTE_F_COUNT", d.finish_number);
  }
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // An unreadable or empty name is noted as "无". The driver checks the name of the group's first
  // electrode, while this is the last one, so the case can still occur here.
  if (MY_read_object_name(elec, name) <= 0 || !name[0]) MY_copy_text(name, sizeof name, "无");
  tag_t name_note = note_at(name, s_notes.name, false);
  if (name_note != NULL_TAG && !set_obj_string_att(name_note, "SHEET_NOTE_ELEC_NAME", name))
    MY_write_listing_window("\nnote_wcut_sheet: SHEET_NOTE_ELEC_NAME cannot be set");
  if (s_notes.layer_on != 0) note_at(std::to_string(layer), s_notes.layer, false);
  // Puts back the preferences read at the start, so the next sheet does not begin with the note
  // settings.
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  return true;
}

/* ---- the driver ------------------------------------------------------- */

int make_wcut_sheets(int first_layer, int last_layer, const char *mold_no, const char *mr_no) {
  sheet_elec_collection edition{};
  edition.memory_text = "无法分配内存,这可能是您的计算机内存不够的原因,程式将无法执行!";
  edition.name_format = "第 %d 层中有多个铜公, 但铜公的名称却不相同(或有一个未命名)!请返回检查!";
  edition.size_format = "第 %d 层中有多个铜公, 但铜公外形数却不相同!请返回检查!";
  edition.incomplete_text = "电极信息不全, 请查看窗口信息!";
  edition.wcut_only = g_run.state.wcut_only;
  edition.distance_method = g_run.state.distance_method != 0;
  elec_list_node *list = nullptr;
  // Zero means the check refused the electrodes; the loop below is then skipped, but the list is
  // still handed to the free call.
  int result = sheet_check_ele(&edition, first_layer, last_layer, &list);
  // Must precede the loop, which tells the groups apart by the numbers in layer_info.
  if (result) sheet_number_list_pages(list, 1);
  // The step dimension choice travels through the shared context, not through the views structure
  // filled below.
  sheet_ctx()->elec_view_check_dims = g_run.state.step_dims;
  // There is no step expression: the last line of the body moves group past all the nodes just
  // handled.
  for (elec_list_node *group = result ? list : nullptr; group;) {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    const int named_elec = MY_read_object_name(group->elec_tag, name);
    if (named_elec <= 0) {
      // a read that failed is reported: no "unnamed" box for it
      if (named_elec == 0) uc1601("有铜公未命名,请检查未命名的铜公!", 1);
      result = 0;
      break;
    }
    char drawing_name[UF_OBJ_NAME_BUFSIZE + 32];
    bool named = false;
    // Tries the counts 0, 1, 2 and so on until the drawing name is free. If no name can be formed
    // the loop ends with named still false, and the run stops below.
    for (int count = 0; !named; ++count) {
      if (!sheet_wcut_drawing_name(name, count, drawing_name, sizeof drawing_name)) break;
      named = !sheet_drawing_name_taken(drawing_name);
    }
    tag_t drawing = NULL_TAG;
    // The order of the test matters: drawing_name is usable only when named is true, so nothing is
    // created otherwise.
    if (!named || !create_wcut_drawing(drawing_name, mold_no, mr_no, &drawing, group)) {
      result = 0;
      break;
    }
    // The group's last electrode gets the views and the notes.
    const int layer = group->layer_info[0];
    // A group runs on while the layer stays the same and layer_info[2] is not 1. Example: three
    // nodes on layer 10 with layer_info[2] of 1, 2 and 1 make two groups, so two sheets: the first
    // ends at the second node, the next starts at the third.
    elec_list_node *last = group;
    while (last->next && last->next->layer_info[0] == layer && last->next->layer_info[2] != 1) last = last->next;
    check_view_edition views{};
    views.wire_cut = 1;
    // The size create_wcut_drawing has just chosen for this group; it can differ from sheet to
    // sheet.
    views.sheet_width = g_run.sheet_width;
    views.sheet_height = g_run.sheet_height;
    views.with_iso = g_run.state.with_iso;
    views.with_dims = g_run.state.with_dims;
    if (!create_elec_check_view_and_di(last->elec_tag, last, &views)) {
      result = 0;
      break;
    }
    // False means that the gaps could not be read, so the run stops here and does not go on to the
    // next group.
    if (!note_wcut_sheet(last->elec_tag, layer)) {
      result = 0;
      break;
    }
    group = last->next;
  }
  sheet_free_elec_list(&list);
  return result;
}

/* ---- the entry -------------------------------------------------------- */

int make_handed_over_sheets(void) {
  const check_sheet_handover &h = g_run.handover;
  return make_wcut_sheets(h.first_layer, h.last_layer, h.mold_no, h.mr_no);
}

void run_command(void) {
  if (UF_PART_ask_display_part() == NULL_TAG) {
    uc1601("目前没有零件打开,请打开零件后再用此功能!", 1);
    return;
  }
  MY_set_grid_off();
  if (!restrict_nx_versio()) return;
  // Must outlive the dialog call at the end: the sheets are made inside that call and use the
  // context, among other things for the default gaps.
  sheet_context_scope scope;
  sheet_context *ctx = &scope.ctx;
  MY_copy_text(ctx->settings.edm_sheet, sizeof ctx->settings.edm_sheet, SETTINGS);
  // Read before the dialog opens, so missing spark defaults end the command before the user has
  // entered anything.
  if (!read_config_edm_descr(&ctx->spark_defaults)) return;
  char path[FRAME_PATH_BUFSIZE];
  MY_dialog_state_path("spark_filament_layout", 0, path);
  MY_dialog dialog;
  check_sheet_dialog_init(&dialog, &kDialogSteps, &g_run.record, path, "写默认值错误!");
  // "Done" only after a run that went through; a stopped run said why.
  check_sheet_run_dialog(&dialog, &g_run.handover, 0, make_handed_over_sheets, "完成!");
}

}  // namespace

// Clears the shared state, binds the dialog record to it and runs the command between
// UF_initialize and UF_terminate. If the initialisation fails, its code is shown and UF_terminate
// is not called.
KX_EXPORT void ufusr(char *param, int *retcod, int param_len) {
  (void)param, (void)retcod, (void)param_len;
  int code = UF_initialize();
  if (code != 0) {
    show_fail_status(code);
    return;
  }
  // Comes before the record is set up, which it would otherwise wipe out.
  std::memset(&g_run, 0, sizeof g_run);
  check_sheet_report_as(SOURCE);
  g_run.record = {SOURCE, kFields, static_cast<int>(sizeof kFields / sizeof kFields[0]), &g_run.state,
                  sizeof g_run.state, 0};
  // Returns nothing, whatever stopped it, so UF_terminate is reached after every early exit as
  // well.
  run_command();
  UF_terminate();
}

// The value 1 asks for the library to be unloaded right after the run. s_layout and s_notes
// therefore start unread each time, and an edited configuration takes effect on the next call.
KX_EXPORT int ufusr_ask_unload(void) { return 1; }

KX_EXPORT void ufusr_cleanup(void) {}
