/* The notes that describe a sheet's electrode at fixed places of the sheet:
   spark gaps and counts (with the older second-electrode values and the
   defaults of config.def), the notes of single electrode attributes, the
   electrode name, its size and its centring sphere, and the automation
   notes. Places and sizes come from config_edm_sheet.def and
   config_edm_sheet_auto.def; every note builder gives the drafting and
   lettering preferences back as it found them. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "sheet_code39.h"
#include "sheet_notes.h"
#include "sheet_notes_internal.h"
#include "sheet_context.h"
#include "sheet_steps.h"
#include "sheet_tables.h"
#include "uf.h"
#include "uf_ui.h"
#include "uf_drf.h"
#include "uf_obj.h"
#include "uf_view.h"

namespace sheet_note_prefs {

/* ---- Preferences --------------------------------------------------------- */

bool save_prefs(SavedPrefs *p) {
  // Both reads must succeed before the snapshot counts. If the first fails, the second is not
  // tried and p is only partly filled; the flag then keeps set_working_prefs and restore_prefs
  // from passing those values to the host.
  p->saved = UF_CALL(UF_DRF_ask_preferences(p->mpi, p->mpr, p->radius, p->diameter)) == 0 &&
             UF_CALL(UF_DRF_ask_lettering_preferences(&p->lettering)) == 0;
  return p->saved;
}

void restore_prefs(SavedPrefs *p) {
  // Without a complete snapshot there is nothing fit to write back. Callers can therefore call
  // this on each way out without looking at the result of save_prefs.
  if (!p->saved) return;
  UF_CALL(UF_DRF_set_preferences(p->mpi, p->mpr, p->radius, p->diameter));
  UF_CALL(UF_DRF_set_lettering_preferences(&p->lettering));
}

/* Sets working values over the saved ones; sizes 5 and 28 get their floor
   when unset, and notes stand upright. */
void set_working_prefs(const SavedPrefs &saved, const IntPref *ints, int int_count, const RealPref *reals,
                       int real_count) {
  // The counts must equal the lengths of the two arrays, as nothing marks their end. An unusable
  // snapshot ends the call here, before its arrays are copied.
  if (!saved.saved) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  // The working arrays start from the snapshot and not from what the host holds now. A second call
  // with the same snapshot thus drops the values of the first: write_attr_notes relies on this to
  // get rid of the text settings of the gap and count notes.
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  for (int i = 0; i < int_count; ++i) mpi[ints[i].index] = ints[i].value;
  for (int i = 0; i < real_count; ++i) mpr[reals[i].index] = reals[i].value;
  // The test is for "unset", not for "too small": a length of 0 becomes 3.175, while 0.5 stays
  // 0.5. It runs after the caller's values are in, so a caller's own 0 is replaced too.
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // The host call takes the two symbol strings together with the numbers. They pass through
  // unchanged, in local copies because the snapshot is const.
  std::memcpy(radius, saved.radius, sizeof radius);
  std::memcpy(diameter, saved.diameter, sizeof diameter);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  UF_DRF_lettering_preferences_t lettering;
  // The current lettering is asked afresh and not taken from the snapshot, so the angle of the
  // general text is the one value that changes against what the host holds at this point.
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0) {
    lettering.general_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
}

/* Sets the general text size (preference 44) alone. */
void set_text_size(double size) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // The host takes the preferences as whole arrays, so one value is changed by reading them,
  // altering one entry and writing them back. A failed read must end the call: the arrays are
  // uninitialised and would otherwise be written to the host.
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = size;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

void set_alignment(int alignment) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // Same read, change and write as set_text_size. The alignment stays in force for later notes
  // until another call changes it or the caller restores its snapshot.
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = alignment;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

/* Lettering of the general text: size, spacing and aspect ratio, upright. */
void set_lettering(double size, double spacing, double aspect) {
  UF_DRF_lettering_preferences_t l;
  // Nothing is kept here for restoring. Callers ask the lettering themselves before the call and
  // set it back when their notes are done. On a failed read the structure holds no usable values,
  // so nothing is set.
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) != 0) return;
  l.general_text.size = size;
  l.general_text.cspace_factor = spacing;
  l.general_text.aspect_ratio = aspect;
  l.general_text.angle = 0;
  UF_CALL(UF_DRF_set_lettering_preferences(&l));
}

}  // namespace sheet_note_prefs

using namespace sheet_note_prefs;

namespace {

/* ---- Settings ------------------------------------------------------------ */

/* The note families' settings: key tables of the sheet context, read once
   per run (a key after a switch is read only when the switch is not 0). */
using Settings = sheet_key_table;

/* ---- Notes --------------------------------------------------------------- */

const int kNoColour = -1;

/* The colour of the dialog's note colours when it asks for them. */
int note_colour(int sheet_note_colours::*which) {
  // The caller names the colour as a pointer to a member, which lets the constant note tables hold
  // a colour field before a context exists; the value is looked up when the note is made. With
  // kNoColour, make_note skips the colour call and the note keeps the colour the host gave it.
  const sheet_context &s = *sheet_ctx();
  return s.use_note_color ? s.colours.*which : kNoColour;
}

// Selects the way make_note creates a note. The two bridge values differ in the mode number passed
// on: shim_0 passes 0, shim_1 passes 1.
enum class Maker { note, shim_0, shim_1 };

/* One horizontal note line at (x, y): by the host's note call (then line
   width code 2) or by the annotation bridge in its mode; null when none was
   made. */
tag_t make_note(const char *text, double x, double y, Maker maker, int colour, bool width_after_shim = false) {
  char line[FRAME_TEXT_BUFSIZE];
  // The note calls take pointers to writable characters, so the text is copied first. A null text
  // becomes an empty line.
  MY_copy_text(line, sizeof line, text ? text : "");
  char *lines[1] = {line};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  if (maker == Maker::note) {
    if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) != 0) return NULL_TAG;
    MY_set_line_width(note, 2);
  } else {
    if (!call_annotation_shim(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, maker == Maker::shim_1 ? 1 : 0, &note))
      return NULL_TAG;
    // A bridge note gets line width code 2 just on request. The flag has no effect for
    // Maker::note, where the width is set in any case, so table rows of that kind leave it false.
    if (width_after_shim) MY_set_line_width(note, 2);
  }
  if (note != NULL_TAG && colour != kNoColour) UF_CALL(UF_OBJ_set_color(note, colour));
  return note;
}

/* ---- Spark gaps and counts ------------------------------------------------ */

Settings &spark_keys() { return sheet_family_keys("notes.spark", sheet_settings_file()); }
// The index equals the number in the catalogue key, so entry 0 stays unused. Texts 1 to 4 label
// the second-electrode values, 5 and 6 the middle summary, and 7 to 11 are shown by rows of
// kAttrNotes.
char s_spark_texts[12][FRAME_TEXT_BUFSIZE];   // [1..11]
bool s_spark_texts_read = false;

bool read_spark_settings() {
  // The loaded flag is set at the very end. A missing key makes the function return false with the
  // flag still down, so the next electrode tries the whole list again.
  if (spark_keys().loaded) return true;
  Settings &s = spark_keys();
  // Drops what an earlier attempt that stopped halfway may have left in the table.
  s.clear();
  const char *const always[] = {"elec_f_space_note_point_x:", "elec_f_space_note_point_y:",
                                "elec_r_count_note_point_x:", "elec_r_count_note_point_y:",
                                "elec_f_count_note_point_x:", "elec_f_count_note_point_y:",
                                "t_elec_note_point_x:",       "t_elec_note_point_y:",
                                "note_point_x:",              "note_point_y:",
                                "note_char_size:"};
  // These keys belong to notes without a switch, so one missing key stops the whole family, the
  // attribute notes included.
  for (const char *key : always)
    if (!s.read(key)) return false;
  // Pairs a switch with the keys that matter while it is on. The lists carry no count, so each
  // must end with a null pointer.
  struct Switched { const char *key; const char *const *dependents; };
  static const char *const middle[] = {"elec_m_space_note_point_x:", "elec_m_space_note_point_y:",
                                       "elec_m_count_note_point_x:", "elec_m_count_note_point_y:", nullptr};
  static const char *const summary[] = {"auto_sinker_wizard_middle_note_point_x:",
                                        "auto_sinker_wizard_middle_note_point_y:", nullptr};
  static const char *const add_inlay[] = {"edm_add_inlay_note_point_x:", "edm_add_inlay_note_point_y:", nullptr};
  static const char *const sub_inlay[] = {"edm_sub_inlay_note_point_x:", "edm_sub_inlay_note_point_y:", nullptr};
  static const char *const again[] = {"elec_again_mach_note_point_x:", "elec_again_mach_note_point_y:",
                                      "elec_again_mach_note_size:", nullptr};
  static const char *const mach_type[] = {"elec_mach_type_note_point_x:", "elec_mach_type_note_point_y:",
                                          "elec_mach_type_note_size:", nullptr};
  static const char *const modl[] = {"new_or_modify_modl_note_point_x:", "new_or_modify_modl_note_point_y:",
                                     "new_or_modify_modl_note_size:", nullptr};
  static const char *const wcut[] = {"wcut_text_note_size:", "wcut_text_note_point_x:", "wcut_text_note_point_y:",
                                     nullptr};
  static const char *const jk[] = {"jk_text_note_size:", "jk_text_note_point_x:", "jk_text_note_point_y:", nullptr};
  static const char *const avoid[] = {"avoid_text_note_size:", "avoid_text_note_point_x:",
                                      "avoid_text_note_point_y:", nullptr};
  static const char *const technology[] = {"technology_type_note_size:", "technology_type_note_point_x:",
                                           "technology_type_note_point_y:", nullptr};
  static const char *const extra_1[] = {"extra_add_attr_1_note_size:", "extra_add_attr_1_note_point_x:",
                                        "extra_add_attr_1_note_point_y:", nullptr};
  static const char *const extra_2[] = {"extra_add_attr_2_note_size:", "extra_add_attr_2_note_point_x:",
                                        "extra_add_attr_2_note_point_y:", nullptr};
  static const char *const clamp[] = {"clamp_type_note_point_x:", "clamp_type_note_point_y:",
                                      "clamp_name_note_point_x:", "clamp_name_note_point_y:",
                                      "clamp_type_and_name_note_size:", nullptr};
  // switch                                   keys read when it is on
  const Switched switched[] = {
      {"require_elec_middle_note:", middle},
      {"require_auto_sinker_wizard_middle_note:", summary},
      {"require_edm_add_inlay_note:", add_inlay},
      {"require_edm_sub_inlay_note:", sub_inlay},
      {"require_elec_again_mach_note:", again},
      {"require_elec_mach_type_note:", mach_type},
      {"require_new_or_modify_modl_note:", modl},
      {"require_wcut_text_note:", wcut},
      {"require_jk_text_note:", jk},
      {"require_avoid_text_note:", avoid},
      {"require_technology_type_text_note:", technology},
      {"require_extra_add_attr_1_text_note:", extra_1},
      {"require_extra_add_attr_2_text_note:", extra_2},
      {"require_clamp_type_and_name_note:", clamp},
  };
  // A sheet that turns a note off need not give its place and size. When a row of kAttrNotes gets
  // a new switch, its switch and keys have to be added to this table too, or the row would ask for
  // settings that were not read.
  for (const Switched &w : switched)
    if (!s.read_switched(w.key, w.dependents)) return false;
  // Both inlay notes share one size.
  if ((s.on("require_edm_add_inlay_note:") || s.on("require_edm_sub_inlay_note:")) &&
      !s.read("edm_add_inlay_note_size:"))
    return false;
  // These are read whatever the switches say. The CLAMP_HAVE_INTER and ELEC_BLANK_HAVE_INTER rows
  // of kAttrNotes have no switch, so their points and shared size are needed whenever an electrode
  // carries the attribute.
  const char *const last[] = {"clamp_have_inter_note_point_x:",
                              "clamp_have_inter_note_point_y:",
                              "elec_blank_have_inter_note_point_x:",
                              "elec_blank_have_inter_note_point_y:",
                              "clamp_and_blank_inter_note_size:",
                              "require_note_not_rf_count:",
                              "elec_space_and_number_note_size:",
                              "elec_r_space_note_point_y:",
                              "elec_r_space_note_point_x:"};
  for (const char *key : last)
    if (!s.read(key)) return false;
  spark_keys().loaded = true;
  return true;
}

bool read_spark_texts() {
  if (sheet_context_record(s_spark_texts_read, "notes.spark_texts")) return true;
  for (int i = 1; i <= 11; ++i) {
    char key[48];
    // The number is padded to two digits: i = 7 gives "note_edm_space_and_number_07:".
    std::snprintf(key, sizeof key, "note_edm_space_and_number_%02d:", i);
    if (!read_lang_text(key, s_spark_texts[i], sheet_catalogue())) return false;
  }
  // Raised after the eleventh text, so a read that fails partway starts again at text 1 next time.
  s_spark_texts_read = true;
  return true;
}

/* A gap or count note with its sheet-note attribute; true when made. */
bool spark_note(const char *text, const char *point, const char *attr_title, bool real_attr) {
  double x, y;
  // The point argument is a key prefix: "elec_r_count_note_point" stands for the two keys ending
  // in "_x:" and "_y:".
  spark_keys().point(point, &x, &y);
  tag_t note = make_note(text, x, y, Maker::note, note_colour(&sheet_note_colours::spark_gap));
  if (note == NULL_TAG) return false;
  // The shown text is also the source of the attribute: "0.15" is stored as the real 0.15, a count
  // "3" as the integer 3. Text that does not start with a number is stored as 0.
  if (attr_title) {
    if (real_attr)
      set_obj_real_attr(note, attr_title, std::atof(text));
    else
      MY_set_obj_int_attr(note, attr_title, std::atoi(text));
  }
  // True means that the note exists; the outcome of the attribute call does not enter into it. The
  // caller uses this to decide whether the default values are needed.
  return true;
}

bool has_string(tag_t object, const char *title, char *value) {
  // Just a result of 1 counts as present. Any other result, whatever its cause, reads as "not
  // there" and leaves the note out.
  return read_obj_string_att(object, title, value) == 1;
}

bool has_int(tag_t object, const char *title, int *value) { return read_obj_int_att(object, title, value) == 1; }

/* One row of the attribute notes. */
enum class Source { nonempty_string, present_string, int_not_zero, int_is_one };
// A row ties an attribute to the settings of its note, and write_attr_notes works through the rows
// in table order. The keys a row names must be read by read_spark_settings under the same switch,
// or without condition where the row has no switch.
struct AttrNote {
  const char *switch_key;       // null: always
  const char *title;
  // Decides when the note is asked for. The two string kinds differ for an attribute that is
  // present but empty: nonempty_string drops the note, while present_string keeps it, which is
  // what gives empty_text its chance.
  Source source;
  const char *fixed_text;       // shown instead of the value (a catalogue index as "7".. or a fixed text)
  // An index into s_spark_texts. When it is not 0, the attribute just triggers the note and its
  // own value is not shown.
  int catalogue_text;           // 0: none
  const char *empty_text;       // shown for a present but empty value
  const char *size_key;
  // Extended by "_x:" and "_y:" to find the coordinates, so it is written without a colon, unlike
  // the switch and size keys.
  const char *point;            // key prefix of its point
  int alignment;
  Maker maker;
  bool width_after_shim;
  int sheet_note_colours::*colour;
};

// order  switch                                 attribute                 source                    text  cat  empty
// size key                            point                                align made             width colour
const AttrNote kAttrNotes[] = {
    {"require_elec_again_mach_note:", "ELEC_AGAIN_MACH", Source::nonempty_string, nullptr, 0, nullptr,
     "elec_again_mach_note_size:", "elec_again_mach_note_point", 5, Maker::shim_0, false, &sheet_note_colours::other},
    {"require_elec_mach_type_note:", "ELEC_MACH_TYPE", Source::nonempty_string, nullptr, 0, nullptr,
     "elec_mach_type_note_size:", "elec_mach_type_note_point", 5, Maker::shim_0, false, &sheet_note_colours::other},
    {"require_new_or_modify_modl_note:", "NEW_OR_MODIFY_MODL", Source::nonempty_string, nullptr, 0, nullptr,
     "new_or_modify_modl_note_size:", "new_or_modify_modl_note_point", 5, Maker::shim_0, false,
     &sheet_note_colours::other},
    {"require_edm_add_inlay_note:", "ELEC_ADD_INLAY_CHAR", Source::present_string, nullptr, 0, "装镶件放电",
     "edm_add_inlay_note_size:", "edm_add_inlay_note_point", 4, Maker::shim_1, false, &sheet_note_colours::other},
    {"require_edm_sub_inlay_note:", "ELEC_SUB_INLAY_CHAR", Source::present_string, nullptr, 0, "不装镶件放电",
     "edm_add_inlay_note_size:", "edm_sub_inlay_note_point", 4, Maker::shim_1, false, &sheet_note_colours::other},
    {nullptr, "ELEC_NOTE", Source::present_string, nullptr, 0, nullptr, "note_char_size:", "note_point", 4,
     Maker::shim_1, false, &sheet_note_colours::remark},
    {"require_wcut_text_note:", "require_wcut", Source::int_not_zero, nullptr, 7, nullptr,
     "wcut_text_note_size:", "wcut_text_note_point", 5, Maker::note, false, &sheet_note_colours::wcut},
    {"require_jk_text_note:", "REQUIRE_JK", Source::int_not_zero, nullptr, 8, nullptr,
     "jk_text_note_size:", "jk_text_note_point", 5, Maker::note, false, &sheet_note_colours::wcut},
    {"require_avoid_text_note:", "REQUIRE_AVOID", Source::int_is_one, nullptr, 9, nullptr,
     "avoid_text_note_size:", "avoid_text_note_point", 5, Maker::note, false, &sheet_note_colours::wcut},
    {"require_technology_type_text_note:", "TECHNOLOGY_TYPE", Source::nonempty_string, nullptr, 0, nullptr,
     "technology_type_note_size:", "technology_type_note_point", 5, Maker::shim_0, true, &sheet_note_colours::other},
    {"require_extra_add_attr_1_text_note:", "EXTRA_ADD_ATTR_1", Source::nonempty_string, nullptr, 0, nullptr,
     "extra_add_attr_1_note_size:", "extra_add_attr_1_note_point", 5, Maker::shim_0, true, &sheet_note_colours::other},
    {"require_extra_add_attr_2_text_note:", "EXTRA_ADD_ATTR_2", Source::nonempty_string, nullptr, 0, nullptr,
     "extra_add_attr_2_note_size:", "extra_add_attr_2_note_point", 5, Maker::shim_0, true, &sheet_note_colours::other},
    {"require_clamp_type_and_name_note:", "CLAMP_TYPE", Source::nonempty_string, nullptr, 0, nullptr,
     "clamp_type_and_name_note_size:", "clamp_type_note_point", 5, Maker::shim_0, true, &sheet_note_colours::clamp},
    {"require_clamp_type_and_name_note:", "CLAMP_NAME", Source::nonempty_string, nullptr, 0, nullptr,
     "clamp_type_and_name_note_size:", "clamp_name_note_point", 5, Maker::shim_0, true, &sheet_note_colours::clamp},
    {nullptr, "CLAMP_HAVE_INTER", Source::present_string, nullptr, 10, nullptr, "clamp_and_blank_inter_note_size:",
     "clamp_have_inter_note_point", 5, Maker::shim_0, true, &sheet_note_colours::clamp},
    {nullptr, "ELEC_BLANK_HAVE_INTER", Source::present_string, nullptr, 11, nullptr, "clamp_and_blank_inter_note_size:",
     "elec_blank_have_inter_note_point", 5, Maker::shim_0, true, &sheet_note_colours::clamp},
};

/* The text of an attribute note, or false when the electrode does not ask
   for it. */
bool attr_note_text(tag_t elec, const AttrNote &n, char text[FRAME_ATTR_TEXT_BUFSIZE]) {
  // Starts empty, and number starts at 0, so that a source which fills just one of the two leaves
  // the other with a defined value.
  char value[FRAME_ATTR_TEXT_BUFSIZE] = "";
  int number = 0;
  switch (n.source) {
    case Source::nonempty_string:
      if (!has_string(elec, n.title, value) || !value[0]) return false;
      break;
    case Source::present_string:
      if (!has_string(elec, n.title, value)) return false;
      break;
    case Source::int_not_zero:
      // The two integer tests differ for values above 1: a require_wcut of 2 still brings its
      // note, while a REQUIRE_AVOID of 2 brings none.
      if (!has_int(elec, n.title, &number) || number == 0) return false;
      break;
    case Source::int_is_one:
      if (!has_int(elec, n.title, &number) || number != 1) return false;
      break;
  }
  // The catalogue text goes before the attribute's value, and empty_text steps in last. An
  // ELEC_ADD_INLAY_CHAR that is present but empty is thus shown as 装镶件放电, and one holding "A" as
  // "A".
  const char *shown = n.catalogue_text ? s_spark_texts[n.catalogue_text] : value;
  if (!shown[0] && n.empty_text) shown = n.empty_text;
  MY_copy_text(text, FRAME_ATTR_TEXT_BUFSIZE, shown);
  return true;
}

void write_attr_notes(tag_t elec, const SavedPrefs &saved) {
  const RealPref aspect[] = {{UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.85}};
  // Starts over from the caller's snapshot, so the decimals, sizes and aspect 0.7 set for the gap
  // notes no longer apply here. The caller restores the preferences afterwards; this function does
  // not.
  set_working_prefs(saved, nullptr, 0, aspect, 1);
  for (const AttrNote &n : kAttrNotes) {
    // A row without a switch is not held back here and depends on its attribute alone.
    if (n.switch_key && !spark_keys().on(n.switch_key)) continue;
    char text[FRAME_ATTR_TEXT_BUFSIZE];
    if (!attr_note_text(elec, n, text)) continue;
    // Size and alignment are state of the host and not arguments of the note call, so both must be
    // set before make_note. Setting them for each row keeps a row from inheriting the values of
    // the one before.
    set_text_size(spark_keys().get(n.size_key));
    set_alignment(n.alignment);
    double x, y;
    spark_keys().point(n.point, &x, &y);
    make_note(text, x, y, n.maker, note_colour(n.colour), n.width_after_shim);
  }
}

}  // namespace

int sheet_note_edm_space_and_number(tag_t elec) {
  // Both reads come before the preferences are touched, so this exit has nothing to restore. The
  // caller gets 0 and no note is made.
  if (!read_spark_texts() || !read_spark_settings()) return 0;
  SavedPrefs saved;
  save_prefs(&saved);
  const IntPref ints[] = {{UF_DRF_MPI_DECIMALS, 2},
                          {UF_DRF_MPI_DIM_TEXT_ORIENTATION, 2},
                          {UF_DRF_MPI_TEXT_ALIGNMENT, 5},
                          {UF_DRF_MPI_TRAILING_ZEROS, 1}};
  const RealPref reals[] = {{UF_DRF_MPR_DIM_TEXT_SIZE, 3.175},
                            {UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0},
                            {UF_DRF_MPR_DIM_TEXT_SPACING, 1.0},
                            {UF_DRF_MPR_GENERAL_TEXT_SIZE, spark_keys().get("elec_space_and_number_note_size:")},
                            {UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.7}};
  // The counts 4 and 5 are the lengths of the two arrays above and must change along with them.
  set_working_prefs(saved, ints, 4, reals, 5);
  spark_text_set t;
  // A failed read (reported) leaves no notes: with its texts empty the
  // configured default gaps would be noted for this electrode.
  if (!MY_read_elec_spark_text(elec, &t)) {
    // The working preferences are already set at this point, so this early exit has to put the
    // saved ones back itself.
    restore_prefs(&saved);
    return 0;
  }
  const char *rough_gap = t.text[SPARK_TEXT_ROUGH_SPACE], *middle_gap = t.text[SPARK_TEXT_MIDDLE_SPACE],
             *finish_gap = t.text[SPARK_TEXT_FINISH_SPACE], *rough_count = t.text[SPARK_TEXT_ROUGH_NUMBER],
             *middle_count = t.text[SPARK_TEXT_MIDDLE_NUMBER], *finish_count = t.text[SPARK_TEXT_FINISH_NUMBER];
  const bool zero_counts_too = spark_keys().on("require_note_not_rf_count:");
  // The comparison is on text and matches exactly "0". With the switch off, a rough gap of 0.2
  // with count "0" gets neither its gap note nor its count note. An empty count is not "0", so the
  // gap is noted and just the count note is left out.
  auto counted = [&](const char *count) { return zero_counts_too || std::strcmp(count, "0") != 0; };
  bool written = false;
  // The |= form calls spark_note even when written is already true. A short-circuiting || with
  // written in front would skip the notes after the first one made.
  if (rough_gap[0] && counted(rough_count))
    written |= spark_note(rough_gap, "elec_r_space_note_point", "SHEET_NOTE_R_SPARK_GAP", true);
  if (finish_gap[0] && counted(finish_count))
    written |= spark_note(finish_gap, "elec_f_space_note_point", "SHEET_NOTE_F_SPARK_GAP", true);
  if (rough_count[0] && counted(rough_count))
    written |= spark_note(rough_count, "elec_r_count_note_point", "SHEET_NOTE_R_COUNT", false);
  if (finish_count[0] && counted(finish_count))
    written |= spark_note(finish_count, "elec_f_count_note_point", "SHEET_NOTE_F_COUNT", false);
  if (spark_keys().on("require_elec_middle_note:")) {
    if (middle_gap[0] && counted(middle_count))
      written |= spark_note(middle_gap, "elec_m_space_note_point", "SHEET_NOTE_M_SPARK_GAP", true);
    if (middle_count[0] && counted(middle_count))
      written |= spark_note(middle_count, "elec_m_count_note_point", "SHEET_NOTE_M_COUNT", false);
  }
  // The summary wants a real count: "0" keeps it away even when zero counts are shown elsewhere.
  // It does not raise written either, so it does not hold back the default values below.
  if (spark_keys().on("require_auto_sinker_wizard_middle_note:") && middle_count[0] && std::strcmp(middle_count, "0")) {
    char text[FRAME_TEXT_BUFSIZE * 2 + 64];
    std::snprintf(text, sizeof text, "%s:%s %s:%s", s_spark_texts[5], middle_gap, s_spark_texts[6], middle_count);
    double x, y;
    spark_keys().point("auto_sinker_wizard_middle_note_point", &x, &y);
    make_note(text, x, y, Maker::note, note_colour(&sheet_note_colours::spark_gap));
  }
  // The second-electrode values, stacked downwards.
  struct Extra { int index; int label; const char *format; };
  // Each row gives the index of the value, the index of its label in s_spark_texts and the layout.
  // Gaps are joined directly to their label, while counts are set apart by blanks.
  const Extra extras[] = {{SPARK_TEXT_T_ROUGH_SPACE, 1, "%s%s"},
                          {SPARK_TEXT_T_FINISH_SPACE, 2, "%s%s"},
                          {SPARK_TEXT_T_ROUGH_NUMBER, 3, " %s  %s    "},
                          {SPARK_TEXT_T_FINISH_NUMBER, 4, " %s  %s    "}};
  double ex, ey;
  spark_keys().point("t_elec_note_point", &ex, &ey);
  for (const Extra &e : extras) {
    // An empty value is skipped before the step down, so the lines close up. With a start height
    // of 100 and just the two finish values present, they stand at 100 and 95.
    if (!t.text[e.index][0]) continue;
    char text[FRAME_TEXT_BUFSIZE * 2];
    std::snprintf(text, sizeof text, e.format, s_spark_texts[e.label], t.text[e.index]);
    // The finish count is kept out of written because the test after the loop looks at its text
    // directly. Its mere presence holds the defaults back, even when its note could not be made.
    if (make_note(text, ex, ey, Maker::note, note_colour(&sheet_note_colours::spark_gap)) != NULL_TAG &&
        e.index != SPARK_TEXT_T_FINISH_NUMBER)
      written = true;
    ey -= 5;
  }
  // The defaults stand in when no gap or count note came about, which includes an electrode whose
  // notes were all held back by "0" counts. They go straight to spark_note without the count
  // filter, so a default count of "0" is written. Middle values have no default here.
  if (!t.text[SPARK_TEXT_T_FINISH_NUMBER][0] && !written) {
    const spark_gap_descr &d = sheet_ctx()->spark_defaults;
    spark_note(d.rough_space, "elec_r_space_note_point", "SHEET_NOTE_R_SPARK_GAP", true);
    spark_note(d.finish_space, "elec_f_space_note_point", "SHEET_NOTE_F_SPARK_GAP", true);
    spark_note(d.rough_number, "elec_r_count_note_point", "SHEET_NOTE_R_COUNT", false);
    spark_note(d.finish_number, "elec_f_count_note_point", "SHEET_NOTE_F_COUNT", false);
  }
  write_attr_notes(elec, saved);
  // The preferences go back before the count barcodes are filled, so that step runs with the
  // user's own settings. Its result is the result of the whole function.
  restore_prefs(&saved);
  return sheet_fill_count_codebars(elec);
}

/* ---- Name, size and sphere notes ------------------------------------------ */

namespace {

Settings &name_keys() { return sheet_family_keys("notes.name", sheet_settings_file()); }
// Entry 1 stands in for a missing electrode name; entries 2 to 4 are the words around the two
// numbers of the share note. Entry 0 is unused.
char s_name_texts[5][FRAME_TEXT_BUFSIZE];
bool s_name_texts_read = false;

bool read_name_settings() {
  // The texts have a flag of their own, apart from the keys, because the keys may be read again on
  // a later sheet while the texts need not be.
  if (!sheet_context_record(s_name_texts_read, "notes.name_texts")) {
    for (int i = 1; i <= 4; ++i) {
      char key[40];
      std::snprintf(key, sizeof key, "note_elec_name_and_shar_%02d:", i);
      if (!read_lang_text(key, s_name_texts[i], sheet_catalogue())) return false;
    }
    s_name_texts_read = true;
  }
  // Read again on every sheet while the share point is 0.
  if (name_keys().loaded && name_keys().get("share_elec_note_point_x:") != 0) return true;
  const char *const keys[] = {"share_elec_note_point_x:", "share_elec_note_point_y:", "elec_no_note_point_x:",
                              "elec_no_note_point_y:",    "elec_no_note_size:",
                              "elec_no_note_font_height_width_ratio:"};
  for (const char *key : keys)
    if (!name_keys().read(key)) return false;
  name_keys().loaded = true;
  return true;
}

Settings &size_keys() { return sheet_family_keys("notes.size", sheet_settings_file()); }
// Shown when the electrode's box direction is none of those the size note can handle. It is read
// together with the keys, so it is at hand before the first size is worked out.
char s_size_message[FRAME_TEXT_BUFSIZE];

/* Raised to the next whole multiple of step (a multiple stays). */
double up_to_multiple(double value, double step) {
  // A step of 0 or less means no rounding and also keeps the division below from getting a zero
  // divisor.
  if (step <= 0) return value;
  double whole = 0, rest = 0;
  MY_divide_whole_and_rest(value, step, &whole, &rest);
  // With step 5, 41.2 splits into 8 and a rest of 1.2 and becomes 45; 40 leaves no rest and stays
  // 40.
  return rest > 0 ? (whole + 1) * step : whole * step;
}

// Unlike the name and size keys, these come from the automation file.
Settings &sphere_keys() { return sheet_family_keys("notes.sphere", sheet_automation_file()); }

}  // namespace

void sheet_note_elec_name_and_shar(tag_t elec, int sheet_no, int share_count) {
  if (!read_name_settings()) return;
  UF_DRF_lettering_preferences_t saved;
  // Just the lettering is saved, as set_lettering changes nothing else. If it cannot be asked, the
  // flag keeps the unfilled structure from being set at the end.
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  set_lettering(name_keys().get("elec_no_note_size:"), 0.1, name_keys().get("elec_no_note_font_height_width_ratio:"));
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // A name counts when the read reports a positive result and the first character is not the
  // terminator. Otherwise catalogue text 1 is shown, and the same text goes into the note's
  // attribute.
  bool named = MY_read_object_name(elec, name) > 0 && name[0];
  const char *text = named ? name : s_name_texts[1];
  double x, y;
  name_keys().point("elec_no_note_point", &x, &y);
  tag_t note = make_note(text, x, y, Maker::note, note_colour(&sheet_note_colours::elec_name));
  if (note != NULL_TAG) set_obj_string_att(note, "SHEET_NOTE_ELEC_NAME", text);
  tag_t barcode = sheet_elec_name_barcode();
  if (named && barcode != NULL_TAG) {
    std::string upper = name;
    // Code 39 has no lower-case letters, hence the capitals. The cast to unsigned char is needed
    // because toupper is undefined for negative values, which bytes outside ASCII can have where
    // char is signed.
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sheet_set_code39_note(barcode, upper.c_str());
  }
  // An electrode on a single sheet gets no share note. With a count of 3 and sheet 2 the line
  // reads text 2, "3", text 3, "2", text 4.
  if (share_count >= 2) {
    // The share note keeps the size of the name note but uses spacing and aspect 1.0, so the
    // lettering has to be set again after the name is written.
    set_lettering(name_keys().get("elec_no_note_size:"), 1.0, 1.0);
    char share[FRAME_TEXT_BUFSIZE * 3 + 32];
    std::snprintf(share, sizeof share, "%s %d %s %d %s", s_name_texts[2], share_count, s_name_texts[3], sheet_no,
                  s_name_texts[4]);
    name_keys().point("share_elec_note_point", &x, &y);
    make_note(share, x, y, Maker::note, kNoColour);
  }
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

void sheet_create_len_width_high_dat(const elec_edm_record *elec) {
  if (!size_keys().loaded) {
    const char *const keys[] = {"elec_len_width_high_note_x:",  "elec_len_width_high_note_y:",
                                "elec_len_width_high_note_char_size:", "elec_len_width_high_note_ratio:",
                                "elec_len_width_extra_add:",    "elec_high_extra_add:",
                                "require_elec_len_width_int:",  "elec_len_width_int_modl:",
                                "require_elec_high_int:",       "elec_high_int_modl:"};
    for (const char *key : keys)
      if (!size_keys().read(key)) return;
    // The message belongs to the settings: if it cannot be read, loaded stays false, no size note
    // is made and the next electrode tries again.
    if (!read_lang_text("create_len_width_high_dat_01:", s_size_message, sheet_catalogue())) return;
    size_keys().loaded = true;
  }
  // Sizes along the sheet frame's axes (a turned frame's box, not the box
  // round the electrode along the absolute axes).
  double d[3], lo[3], hi[3];
  sheet_box_of_elec(elec, lo, hi);
  for (int i = 0; i < 3; ++i) d[i] = hi[i] - lo[i];
  double length, width, height;
  // The direction tells which axis is the height: 1 is the third, 2 the second and 3 the first,
  // with the sign making no difference. A box of 30, 20 and 50 with direction 2 gives length 30,
  // width 50 and height 20; unless entered sizes replace them, the swap below turns the first two
  // into 50 and 30.
  switch (sheet_box_direction_of_elec(elec)) {
    case 1: case -1: length = d[0], width = d[1], height = d[2]; break;
    case 2: case -2: length = d[0], width = d[2], height = d[1]; break;
    case 3: case -3: length = d[1], width = d[2], height = d[0]; break;
    default:
      uc1601(s_size_message, 1);
      return;
  }
  int use_input = 0, input_final = 0;
  double input[3] = {0, 0, 0};
  // An entered size that cannot be read (reported) leaves the note out: a
  // size of 0 or the box in its place would be written as the blank's.
  const int failed_before = MY_attribute_call_failures();
  // The switch must be present and not 0. When it is, the entered sizes replace the three taken
  // from the box, while the box direction must still have been valid to get this far.
  if (read_obj_int_att(elec->elec_tag, "USE_INPUT_KL_SIZE", &use_input) == 1 && use_input) {
    read_obj_int_att(elec->elec_tag, "INPUT_KL_SIZE_LWH_EXTRA_ADD", &input_final);
    read_obj_real_att(elec->elec_tag, "INPUT_KL_SIZE_LEN", &input[0]);
    read_obj_real_att(elec->elec_tag, "INPUT_KL_SIZE_WIDTH", &input[1]);
    read_obj_real_att(elec->elec_tag, "INPUT_KL_SIZE_HEIGHT", &input[2]);
    length = input[0], width = input[1], height = input[2];
  } else {
    use_input = 0;
  }
  // One comparison covers up to five reads above, the switch included. It has to come before the
  // sizes are used and before the lettering is changed, so that leaving here needs no clean-up.
  if (MY_attribute_call_failures() != failed_before) return;
  // Final sizes also keep the order in which they were entered: 20 by 30 stays 20x30, without the
  // swap that puts the longer side first.
  if (use_input && input_final) {
    // The sizes the user gave are final: no extra and no rounding up.
  } else {
    // The longer side goes first. Both sides then get the same extra and the same step, so the
    // order holds: 30 by 41.2 with an extra of 2 and a step of 5 becomes 43.2 and 32, then 45 and
    // 35.
    if (length < width) std::swap(length, width);
    length += size_keys().get("elec_len_width_extra_add:");
    width += size_keys().get("elec_len_width_extra_add:");
    if (size_keys().on("require_elec_len_width_int:")) {
      length = up_to_multiple(length, size_keys().get("elec_len_width_int_modl:"));
      width = up_to_multiple(width, size_keys().get("elec_len_width_int_modl:"));
    }
    // The height has its own extra, switch and step, and takes no part in the swap, since it is
    // fixed by the box direction or by the entered value.
    height += size_keys().get("elec_high_extra_add:");
    if (size_keys().on("require_elec_high_int:"))
      height = up_to_multiple(height, size_keys().get("elec_high_int_modl:"));
  }
  char l[40], w[40], h[40], text[140];
  // Length and width are given to three decimals, the height to two.
  MY_format_decimals_trim(length, 3, l);
  MY_format_decimals_trim(width, 3, w);
  MY_format_decimals_trim(height, 2, h);
  // The buffer fits the longest case: three texts of up to 39 characters, two separators and the
  // terminator make 120 of the 140 bytes.
  std::snprintf(text, sizeof text, "%sx%sx%s", l, w, h);
  UF_DRF_lettering_preferences_t saved;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  set_lettering(size_keys().get("elec_len_width_high_note_char_size:"), 0.1,
                size_keys().get("elec_len_width_high_note_ratio:"));
  make_note(text, size_keys().get("elec_len_width_high_note_x:"), size_keys().get("elec_len_width_high_note_y:"),
            Maker::note, note_colour(&sheet_note_colours::other));
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

void sheet_create_elec_fz_sphere_dia_note(tag_t elec) {
  if (!sphere_keys().loaded) {
    static const char *const keys[] = {"elec_fz_sphere_dia_note_x:", "elec_fz_sphere_dia_note_y:",
                                       "elec_fz_sphere_dia_note_size:", nullptr};
    if (!sphere_keys().read_switched("require_elec_fz_sphere_dia_note:", keys)) return;
    // Set even when the switch is off, so the settings are not looked up again for each electrode;
    // the test below then ends the call.
    sphere_keys().loaded = true;
  }
  double dia = 0;
  if (!sphere_keys().on("require_elec_fz_sphere_dia_note:") || read_obj_real_att(elec, "ELEC_FZ_SPHERE_DIA", &dia) != 1)
    return;
  char number[48];
  MY_format_decimals_trim(dia, 4, number);
  // A whole diameter gets one decimal: 3 is formatted as "3" and shown as "3.0", while 2.5 stays
  // "2.5". The note then reads 用3.0分中球.
  if (!std::strchr(number, '.')) std::strcat(number, ".0");
  char text[96];
  std::snprintf(text, sizeof text, "用%s分中球", number);
  SavedPrefs saved;
  save_prefs(&saved);
  const IntPref ints[] = {{UF_DRF_MPI_TEXT_ALIGNMENT, 5}};
  const RealPref reals[] = {{UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0},
                            {UF_DRF_MPR_DIM_TEXT_SPACING, 1.0},
                            {UF_DRF_MPR_GENERAL_TEXT_SIZE, sphere_keys().get("elec_fz_sphere_dia_note_size:")},
                            {UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.7}};
  // The counts 1 and 4 are the lengths of the two arrays above. The drafting and lettering
  // preferences set here are undone by restore_prefs after the note.
  set_working_prefs(saved, ints, 1, reals, 4);
  make_note(text, sphere_keys().get("elec_fz_sphere_dia_note_x:"), sphere_keys().get("elec_fz_sphere_dia_note_y:"),
            Maker::shim_0, note_colour(&sheet_note_colours::other), true);
  restore_prefs(&saved);
}

/* ---- Material note ------------------------------------------------------- */

namespace {

Settings &info_keys() { return sheet_family_keys("notes.info", sheet_settings_file()); }
// The index equals the number in the catalogue key; entries 0 and 7 to 9 are not filled.
char s_info_texts[14][FRAME_TEXT_BUFSIZE];   // [1..6] default materials, [10..13] kind marks and separator
bool s_info_texts_read = false;
bool s_insert_layer_known = false;
int s_insert_layer = 0;

bool read_info_settings() {
  if (!sheet_context_record(s_info_texts_read, "notes.info_texts")) {
    // A list and not a plain range, because the numbers 7 to 9 are left out.
    static const int kTexts[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13};
    for (int i : kTexts) {
      char key[40];
      std::snprintf(key, sizeof key, "create_elec_info_not_%02d:", i);
      if (!read_lang_text(key, s_info_texts[i], sheet_catalogue())) return false;
    }
    s_info_texts_read = true;
  }
  // Texts and keys are remembered separately, so a missing key does not cause texts already held
  // to be read again.
  if (info_keys().loaded) return true;
  Settings &s = info_keys();
  s.clear();
  const char *const keys[] = {"elec_default_material:", "elec_type_note_point_x:", "elec_type_note_point_y:",
                              "elec_require_wcut_point_x:", "elec_require_wcut_point_y:"};
  for (const char *key : keys)
    if (!s.read(key)) return false;
  static const char *const layer[] = {"elec_layer_note_point_x:", "elec_layer_note_point_y:", nullptr};
  static const char *const part_layer[] = {"part_layer_note_point_x:", "part_layer_note_point_y:", nullptr};
  if (!s.read_switched("require_elec_layer_note:", layer) || !s.read_switched("require_part_layer_note:", part_layer))
    return false;
  info_keys().loaded = true;
  return true;
}

/* The material text: one entry's material, or every entry with its kind
   marks; the configured default material without material attributes. */
void material_text(const spark_attr_record &rec, char *text, size_t size) {
  text[0] = '\0';
  if (!rec.have_mat_name) {
    // 1 to 6 or 0, as its reader took it
    const int code = static_cast<int>(info_keys().get("elec_default_material:"));
    // The range check leaves the text empty for code 0 and also keeps the index within the default
    // materials; entry 13 and the marks must not be reached from here.
    if (code >= 1 && code <= 6) MY_copy_text(text, size, s_info_texts[code]);
    return;
  }
  sheet_material_entry entries[3];
  int count = 0;
  pick_info_note_texts(&rec, entries, &count);
  // A single entry needs no kind marks, as there is nothing to tell it apart from.
  if (count == 1) {
    MY_copy_text(text, size, entries[0].text);
    return;
  }
  std::string out;
  for (int i = 0; i < count; ++i) {
    const sheet_material_entry &e = entries[i];
    // An entry without text is dropped before the separator is added, so no stray ";" appears.
    if (!e.text[0]) continue;
    if (!out.empty()) out += ";";
    // One entry can carry several marks. An entry with text A and rough and finish counts,
    // followed by one with text B and a finish count, gives mark 10, mark 12, separator 13, "A",
    // then ";", mark 12, separator 13, "B".
    if (e.rough_count) out += s_info_texts[10];
    if (e.middle_count) out += s_info_texts[11];
    if (e.finish_count) out += s_info_texts[12];
    out += s_info_texts[13];
    out += e.text;
  }
  MY_copy_text(text, size, out.c_str());
}

/* The layer the part-layer note shows: the first picked insert's, asked
   once per context; 0 when the inserts were given by layers. */
bool first_insert_layer(int *layer) {
  const sheet_context *ctx = sheet_ctx();
  // False is returned both when no insert was picked and when its display properties cannot be
  // asked. The caller tells the two apart by looking at the count itself.
  if (ctx->picked_inserts.count <= 0) return false;
  if (!sheet_context_record(s_insert_layer_known, "notes.insert_layer")) {
    UF_OBJ_disp_props_t props;
    std::memset(&props, 0, sizeof props);
    if (UF_CALL(UF_OBJ_ask_display_properties(ctx->picked_inserts.tags[0], &props)) != 0) return false;
    s_insert_layer = props.layer;
    // Raised after a successful ask, so a failure is tried again on the next sheet. Later sheets
    // reuse the layer without asking the host.
    s_insert_layer_known = true;
  }
  *layer = s_insert_layer;
  return true;
}

}  // namespace

int sheet_create_elec_info_not(tag_t elec) {
  // This read and that of the electrode's record come before the lettering is changed, so both
  // exits with 0 need no restoring. Past them the function returns 1, whether or not the single
  // notes could be made.
  if (!read_info_settings()) return 0;
  spark_attr_record rec;
  std::memset(&rec, 0, sizeof rec);
  // A record that cannot be read (reported) leaves the notes out: its
  // material and kind would read as "none".
  if (!MY_read_elec_attr_record(elec, &rec)) return 0;
  UF_DRF_lettering_preferences_t saved;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  set_lettering(3.2, 0.1, 0.8);
  char text[FRAME_ATTR_TEXT_BUFSIZE];
  material_text(rec, text, sizeof text);
  double x, y;
  info_keys().point("elec_type_note_point", &x, &y);
  tag_t note = make_note(text, x, y, Maker::shim_0, note_colour(&sheet_note_colours::other));
  // The note carries its material text as an attribute as well, and just when a note was made.
  if (note != NULL_TAG) set_obj_string_att(note, "SHEET_NOTE_MAT", text);
  char number[32];
  if (info_keys().on("require_elec_layer_note:")) {
    UF_OBJ_disp_props_t props;
    std::memset(&props, 0, sizeof props);
    // This is the layer of the electrode itself; the part-layer note below shows that of an
    // insert. If the host cannot tell it, the note is left out and the others still follow.
    if (UF_CALL(UF_OBJ_ask_display_properties(elec, &props)) == 0) {
      std::snprintf(number, sizeof number, "%d", props.layer);
      info_keys().point("elec_layer_note_point", &x, &y);
      make_note(number, x, y, Maker::note, kNoColour);
    }
  }
  if (info_keys().on("require_part_layer_note:")) {
    int layer = 0;
    info_keys().point("part_layer_note_point", &x, &y);
    // There are three outcomes: the layer of the first picked insert; the layer text of the
    // context when no insert was picked; and no note when one was picked but its layer could not
    // be asked.
    if (first_insert_layer(&layer)) {
      std::snprintf(number, sizeof number, "%d", layer);
      make_note(number, x, y, Maker::note, kNoColour);
    } else if (sheet_ctx()->picked_inserts.count <= 0) {
      make_note(sheet_ctx()->char_mr_layer, x, y, Maker::note, kNoColour);
    }
  }
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  // The attribute must be present and not 0. The mark is made by its own routine and not as a
  // note, so the lettering has already been put back.
  if (rec.have_require_wcut && rec.require_wcut) {
    double at[2];
    info_keys().point("elec_require_wcut_point", &at[0], &at[1]);
    MY_create_tick_mark(at, 3.2);
  }
  return 1;
}

/* ---- Rotated-electrode note --------------------------------------------- */

namespace {

// Holds text, place and decision for one context, so the files are read for the first sheet and
// the later ones reuse the result.
struct RotateNote {
  bool text_read = false;
  char text[FRAME_TEXT_BUFSIZE] = "";
  bool off = false;    // the note's place cannot be read: off for the context
  // Also serves as the mark for "settings not read yet", which is why it is assigned together with
  // wanted and y once the four reads have succeeded.
  double x = -1;       // -1 until the keys are read
  double y = 0;
  bool wanted = false;
};
// The values follow the order of the fields. sheet_notes_reset has the same list, so a new field
// must be added in both places.
RotateNote s_rotate = {false, "", false, -1, 0, false};

}  // namespace

int sheet_create_elec_rote_not(void) {
  RotateNote &r = sheet_context_record(s_rotate, "notes.rotate");
  if (!r.text_read) {
    if (!read_lang_text("create_elec_rote_not_01:", r.text, sheet_catalogue())) return 0;
    r.text_read = true;
  }
  if (r.off) return 0;
  if (r.x == -1) {
    double view = 0, note = 0;
    // A switch that cannot be read returns 0 without setting off, so the next sheet tries again. A
    // place that cannot be read does set it.
    if (sheet_read_setting("require_elec_top_c_view:", &view, sheet_settings_file()) != 1 ||
        sheet_read_setting("require_rotate_elec_not_draw_text_note:", &note, sheet_settings_file()) != 1)
      return 0;
    double x = 0, y = 0;
    // The place is read before the switches are evaluated, so it must be present even when the
    // note is turned off.
    if (sheet_read_setting("elec_top_c_view_point_x:", &x, sheet_settings_file()) != 1 ||
        sheet_read_setting("elec_top_c_view_point_y:", &y, sheet_settings_file()) != 1) {
      r.off = true;
      return 0;
    }
    r.wanted = view != 0 && note != 0;
    r.x = x;
    r.y = y;
  }
  // Not wanting the note counts as success; 0 is kept for a text or setting that could not be
  // read.
  if (!r.wanted) return 1;
  UF_DRF_lettering_preferences_t saved;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  set_lettering(3.175, 0.2, 1.0);
  make_note(r.text, r.x, r.y, Maker::note, kNoColour);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
  return 1;
}

/* ---- Automation notes and the insert base mark -------------------------- */

namespace {

Settings &automation_keys() { return sheet_family_keys("notes.automation", sheet_automation_file()); }

// Tells how the attribute is read: text as a string shown as it is, area as a real number
// formatted to two decimals.
enum class AutoSource { text, area };
// The same rows drive the reading of the settings and the writing of the notes, so a new row
// brings its switch and point along. A new size key has to be added to read_automation_settings by
// hand.
struct AutoNote {
  const char *switch_key;
  const char *point;        // key prefix of its point
  const char *title;
  AutoSource source;
  Maker maker;
  const char *size_key;     // null: 3.5
  bool needs_text;          // an empty value makes no note
};

// switch                                     point                             attribute                  source made
// size key                      needs text
const AutoNote kAutoNotes[] = {
    {"require_r_elec_smooth_note:", "r_elec_smooth_note_point", "R_ELEC_SMOOTH", AutoSource::text, Maker::note, nullptr,
     false},
    {"require_m_elec_smooth_note:", "m_elec_smooth_note_point", "M_ELEC_SMOOTH", AutoSource::text, Maker::note, nullptr,
     false},
    {"require_f_elec_smooth_note:", "f_elec_smooth_note_point", "F_ELEC_SMOOTH", AutoSource::text, Maker::note, nullptr,
     false},
    {"require_edm_corresponding_mater_note:", "edm_corresponding_mater_note_point", "EDM_CORRESPONDING_MATER",
     AutoSource::text, Maker::shim_0, nullptr, false},
    {"require_elec_shape_note:", "elec_shape_note_point", "ELEC_SHAPE", AutoSource::text, Maker::shim_0, nullptr,
     false},
    {"require_edm_swing_type_note:", "edm_swing_type_note_point", "EDM_SWING_TYPE", AutoSource::text, Maker::shim_0,
     nullptr, false},
    {"require_edm_area_note:", "edm_area_note_point", "ELEC_EDM_AREA", AutoSource::area, Maker::note, nullptr, false},
    {"require_share_m_no_note:", "share_m_no_note_point", "ELEC_SHARE_M_NO", AutoSource::text, Maker::shim_0, nullptr,
     false},
    {"require_technology_type_note:", "technology_type_note_point", "TECHNOLOGY_TYPE", AutoSource::text, Maker::shim_0,
     "technology_type_note_size:", true},
    {"require_share_mr_note:", "share_mr_note_point", "ELEC_SHARE_MR", AutoSource::text, Maker::shim_0,
     "share_m_no_mr_note_size:", false},
};

bool read_automation_settings() {
  if (automation_keys().loaded) return true;
  Settings &s = automation_keys();
  s.clear();
  for (const AutoNote &n : kAutoNotes) {
    // The keys are built from the prefix: "edm_area_note_point" gives "edm_area_note_point_x:" and
    // "edm_area_note_point_y:". The strings are named variables because the pointers in dependents
    // must stay valid during the call.
    std::string x = std::string(n.point) + "_x:", y = std::string(n.point) + "_y:";
    const char *const dependents[] = {x.c_str(), y.c_str(), nullptr};
    if (!s.read_switched(n.switch_key, dependents)) return false;
  }
  // Both sizes are required even when the switches of the notes that use them are off.
  if (!s.read("technology_type_note_size:") || !s.read("share_m_no_mr_note_size:")) return false;
  automation_keys().loaded = true;
  return true;
}

Settings &base_keys() { return sheet_family_keys("notes.base", sheet_settings_file()); }
// Three states are needed because a missing key is remembered too: -1 stops further attempts,
// whereas the loaded flags of the other families let the next sheet try again.
int s_base_state = 0;   // 0 not read, 1 read, -1 keys missing: off for the context

}  // namespace

void sheet_create_automation_notes(tag_t elec) {
  if (!read_automation_settings()) return;
  SavedPrefs saved;
  save_prefs(&saved);
  const IntPref ints[] = {{UF_DRF_MPI_DECIMALS, 2},
                          {UF_DRF_MPI_DIM_TEXT_ORIENTATION, 2},
                          {UF_DRF_MPI_TEXT_ALIGNMENT, 5},
                          {UF_DRF_MPI_TRAILING_ZEROS, 1}};
  const RealPref reals[] = {{UF_DRF_MPR_DIM_TEXT_SIZE, 3.175},
                            {UF_DRF_MPR_DIM_TEXT_ASPECT, 1.0},
                            {UF_DRF_MPR_DIM_TEXT_SPACING, 1.0},
                            {UF_DRF_MPR_GENERAL_TEXT_SIZE, 3.5},
                            {UF_DRF_MPR_GENERAL_TEXT_ASPECT, 0.65}};
  // The values common to the rows are set once here; inside the loop just the text size changes.
  set_working_prefs(saved, ints, 4, reals, 5);
  for (const AutoNote &n : kAutoNotes) {
    if (!automation_keys().on(n.switch_key)) continue;
    char text[FRAME_ATTR_TEXT_BUFSIZE] = "";
    if (n.source == AutoSource::area) {
      double area = 0;
      // Without the area attribute there is no note, rather than one showing 0.
      if (read_obj_real_att(elec, n.title, &area) != 1) continue;
      MY_format_decimals_trim(area, 2, text);
    } else if (read_obj_string_att(elec, n.title, text) != 1 || (n.needs_text && !text[0])) {
      continue;
    }
    // Set for each note, because the size of the row before stays in the host's preferences.
    // Without it, a row lacking a size key could come out in the size of the technology note and
    // not in 3.5.
    set_text_size(n.size_key ? automation_keys().get(n.size_key) : 3.5);
    double x, y;
    automation_keys().point(n.point, &x, &y);
    make_note(text, x, y, n.maker, kNoColour);
  }
  restore_prefs(&saved);
}

void sheet_create_mr_base_word_note(tag_t view, const double view_min[3], const double view_max[3]) {
  const sheet_context *ctx = sheet_ctx();
  if (!ctx->have_base_point || sheet_context_record(s_base_state, "notes.base_state") < 0) return;
  if (s_base_state == 0) {
    // One missing key turns the mark off for the whole context, so the remaining views do not look
    // for it again.
    if (!base_keys().read("mr_base_word_note_size:") || !base_keys().read("mr_base_word_to_view_dist:")) {
      s_base_state = -1;
      return;
    }
    s_base_state = 1;
  }
  double p[2], a[2], b[2];
  // The base point and the two corners are brought to drawing coordinates, where the note is
  // placed. If one of them cannot be mapped, no mark is made.
  if (UF_CALL(UF_VIEW_map_model_to_drawing(view, ctx->base_point, p)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, view_min, a)) != 0 ||
      UF_CALL(UF_VIEW_map_model_to_drawing(view, view_max, b)) != 0)
    return;
  // The view may be turned, so the mapped minimum corner need not be the lower left one. Corners
  // at x = 120 and x = 40 are sorted into x0 = 40 and x1 = 120.
  const double x0 = a[0] < b[0] ? a[0] : b[0], x1 = a[0] < b[0] ? b[0] : a[0];
  const double y0 = a[1] < b[1] ? a[1] : b[1], y1 = a[1] < b[1] ? b[1] : a[1];
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double d = base_keys().get("mr_base_word_to_view_dist:"), s = base_keys().get("mr_base_word_note_size:");
  // Half the text size is added to the configured distance. With x0 = 40, x1 = 120, a distance of
  // 5 and a size of 4, right is 127 and left is 33.
  const double right = x1 + d + s / 2, left = x0 - d - s / 2, up = y1 + d + s / 2, down = y0 - d - s / 2;
  double x, y;
  // The mark goes outside the corner nearest to the base point. Points on a centre line go to the
  // lower right: with a centre of (80, 50), both (80, 70) and (60, 50) end there, the second by
  // way of the last branch.
  if (p[0] > cx && p[1] > cy)
    x = right, y = up;
  else if (p[0] >= cx)
    x = right, y = down;
  else if (p[1] > cy)
    x = left, y = up;
  else if (p[1] < cy)
    x = left, y = down;
  else
    x = right, y = down;
  UF_DRF_lettering_preferences_t saved;
  bool have_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) == 0;
  set_lettering(s, 1.0, 1.0);
  char line[8] = "基";
  char *lines[1] = {line};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  // The host is called directly and not through make_note, since that would give the note line
  // width code 2, while this mark gets 0.
  if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) == 0) MY_set_line_width(note, 0);
  if (have_saved) UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

void sheet_notes_reset(void) {
  // Lowering the flags is enough for the texts: the buffers keep their old content until the next
  // read overwrites it.
  s_spark_texts_read = s_name_texts_read = s_info_texts_read = false;
  // The list must name each settings family of these notes. One left out would not be cleared here
  // and could carry its values over into the next run.
  for (Settings *keys : {&spark_keys(), &name_keys(), &size_keys(), &sphere_keys(), &automation_keys(), &base_keys(),
                         &info_keys()})
    keys->clear();
  s_rotate = RotateNote{false, "", false, -1, 0, false};
  s_base_state = 0;
  // Otherwise the part-layer note could go on showing the layer of an insert picked earlier.
  s_insert_layer_known = false;
  s_insert_layer = 0;
  sheet_labels_reset();
}
