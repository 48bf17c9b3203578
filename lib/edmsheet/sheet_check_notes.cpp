/* The spark gap and count notes of the per-layer sheets. */
#define UF_CALL_SOURCE "my_func"

#include <cstdio>
#include <cstring>
#include <string>

#include "drafting_prefs.h"
#include "my_func.h"
#include "sheet_check_elec.h"
#include "sheet_context.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_drf.h"

namespace {

// The order is fixed: the note code picks a place by its index here, 0 to 3 for the plain notes
// and 4 for the start of the stacked lines.
const char *const kPlaces[] = {"elec_check_elec_r_space_note_point", "elec_check_elec_f_space_note_point",
                               "elec_check_elec_r_count_note_point", "elec_check_elec_f_count_note_point",
                               "elec_check_t_elec_note_point"};

// The labels are read at every call, the ten place keys only until the table is marked loaded.
bool read_note_keys(sheet_key_table &keys, char labels[4][FRAME_TEXT_BUFSIZE]) {
  for (int i = 0; i < 4; ++i) {
    char key[40];
    std::snprintf(key, sizeof key, "note_edm_space_and_numbe_%02d:", i + 1);
    if (!read_lang_text(key, labels[i], sheet_catalogue())) return false;
  }
  if (keys.loaded) return true;
  for (const char *p : kPlaces) {
    if (!keys.read((std::string(p) + "_x:").c_str()) || !keys.read((std::string(p) + "_y:").c_str())) return false;
  }
  // Set only after every place was read, so a failed read is tried again at the next call instead
  // of leaving half a table in use.
  keys.loaded = true;
  return true;
}

// A note that cannot be created is passed over: it gets no line width, and the caller still counts
// it as written.
void note_at(const std::string &text, double x, double y) {
  // The note call takes writable char pointers, hence a copy of the text.
  std::string copy = text;
  char *lines[1] = {&copy[0]};
  double origin[3] = {x, y, 0};
  tag_t note = NULL_TAG;
  if (UF_CALL(UF_DRF_create_note(1, lines, origin, UF_DRF_NOTE_HORIZONTAL, &note)) == 0) MY_set_line_width(note, 2);
}

}  // namespace

// Goes through the same key table as the drawing function, so missing labels or places show up
// before anything is drawn.
int sheet_check_note_settings_read(void) {
  char labels[4][FRAME_TEXT_BUFSIZE];
  return read_note_keys(sheet_family_keys("check_sheet.spark_notes"), labels) ? 1 : 0;
}

int sheet_check_note_edm_space_and_number(tag_t elec) {
  sheet_key_table &keys = sheet_family_keys("check_sheet.spark_notes");
  char labels[4][FRAME_TEXT_BUFSIZE];
  if (!read_note_keys(keys, labels)) return 0;
  sheet_prefs_guard saved;
  if (!saved.have_prefs) return 0;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  // Work on copies: the guard's own values must stay as they were, since they are what it puts
  // back.
  std::memcpy(mpi, saved.mpi, sizeof mpi);
  std::memcpy(mpr, saved.mpr, sizeof mpr);
  MY_drf_apply_prefs(&MY_drf_check_sheet_notes, mpi, mpr);
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  std::memcpy(radius, saved.radius, sizeof radius);
  std::memcpy(diameter, saved.diameter, sizeof diameter);
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  spark_text_set texts{};
  // Gaps that could not be read leave no notes: blank ones would read as
  // "no gap" (the failed read is reported, the guard restores the prefs).
  if (!MY_read_elec_spark_text(elec, &texts)) return 0;
  if (saved.have_lettering) {
    UF_DRF_lettering_preferences_t l = saved.lettering;
    // Keeps the notes level whatever text angle the sheet's lettering has set.
    l.general_text.angle = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
  double x[5], y[5];
  for (int i = 0; i < 5; ++i) keys.point(kPlaces[i], &x[i], &y[i]);
  const char *const *t = nullptr;
  (void)t;
  auto text = [&](int i) { return std::string(texts.text[i]); };
  int written = 0;
  struct plain {
    int index, place;
    const char *suffix;
  } const plains[] = {{SPARK_TEXT_ROUGH_SPACE, 0, "/s"},
                      {SPARK_TEXT_FINISH_SPACE, 1, "/s"},
                      {SPARK_TEXT_ROUGH_NUMBER, 2, ""},
                      {SPARK_TEXT_FINISH_NUMBER, 3, ""}};
  for (const plain &p : plains) {
    // An empty text means no value and gets no note; a text "0" is still written.
    if (text(p.index).empty()) continue;
    note_at(text(p.index) + p.suffix, x[p.place], y[p.place]);
    ++written;
  }
  double ty = y[4];
  const int t_texts[4] = {SPARK_TEXT_T_ROUGH_SPACE, SPARK_TEXT_T_FINISH_SPACE, SPARK_TEXT_T_ROUGH_NUMBER,
                          SPARK_TEXT_T_FINISH_NUMBER};
  for (int i = 0; i < 4; ++i) {
    if (text(t_texts[i]).empty()) continue;
    const std::string line = i < 2 ? std::string(labels[i]) + text(t_texts[i]) + "/s"
                                   : " " + std::string(labels[i]) + "  " + text(t_texts[i]) + "    ";
    note_at(line, x[4], ty);
    // Steps down only after a written line, so missing values leave no hole: with y 100 and no
    // finish gap, the rough gap stands at 100 and the rough count at 95.
    ty -= 5;
    ++written;
  }
  // The run's defaults stand in only when all eight texts are empty; a single stacked line is
  // enough to keep them off.
  if (written == 0) {
    const spark_gap_descr &d = sheet_ctx()->spark_defaults;
    note_at(std::string(d.rough_space) + "/s", x[0], y[0]);
    note_at(std::string(d.finish_space) + "/s", x[1], y[1]);
    note_at(d.rough_number, x[2], y[2]);
    note_at(d.finish_number, x[3], y[3]);
  }
  return 1;
}
