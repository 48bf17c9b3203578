/* The sheets' run frame: preferences, display and layout around the run. */
#define UF_CALL_SOURCE "spark_inspection_sheet"

#include "check_sheet_common.h"

#include <cstdio>
#include <cstring>

#include "my_func.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_layer.h"
#include "uf_obj.h"
#include "uf_ui.h"
#include "uf_view.h"

namespace {

int display_state(void) {
  int state = UF_DRAW_MODEL_DISPLAY;
  UF_CALL(UF_DRAW_ask_display_state(&state));
  return state;
}

void show_model(void) {
  if (display_state() == UF_DRAW_DRAWING_DISPLAY) UF_CALL(UF_DRAW_set_display_state(UF_DRAW_MODEL_DISPLAY));
}

bool name_taken(const char *name) {
  tag_t object = NULL_TAG;
  return UF_OBJ_cycle_by_name(name, &object) == 0 && object != NULL_TAG;
}

}  // namespace

void check_sheet_begin(check_sheet_session *s) {
  std::memset(s, 0, sizeof *s);
  s->layers_saved = 1;
  for (int layer = 1; layer <= 256 && s->layers_saved; ++layer)
    s->layers_saved = UF_CALL(UF_LAYER_ask_status(layer, &s->layer_status[layer - 1])) == 0;
  logical suppressed = FALSE;
  if (UF_CALL(UF_DRF_ask_suppress_view_update(&suppressed)) == 0 && !suppressed)
    s->suppress_changed = UF_CALL(UF_DRF_set_suppress_view_update(TRUE)) == 0;
  s->lettering_saved = UF_CALL(UF_DRF_ask_lettering_preferences(&s->lettering)) == 0;
  s->drafting_saved = UF_CALL(UF_DRF_ask_preferences(s->mpi, s->mpr, s->radius, s->diameter)) == 0;
  if (s->drafting_saved) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    std::memcpy(mpi, s->mpi, sizeof mpi);
    std::memcpy(mpr, s->mpr, sizeof mpr);
    mpi[3] = 2, mpi[9] = 2, mpi[13] = 1, mpi[16] = 1, mpi[30] = 5, mpi[90] = 0;
    mpr[32] = 3.175, mpr[33] = 1.0, mpr[34] = 1.0, mpr[44] = 3.175;
    if (mpr[5] < 0.01) mpr[5] = 3.175;
    if (mpr[28] < 0.01) mpr[28] = 1.2;
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    std::memcpy(radius, s->radius, sizeof radius);
    std::memcpy(diameter, s->diameter, sizeof diameter);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  if (s->lettering_saved) {
    UF_DRF_lettering_preferences_t l = s->lettering;
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

void check_sheet_keep_layout(check_sheet_session *s) {
  show_model();
  s->layout_saved = UF_CALL(uc6466(s->layout, s->work_view)) == 0;
}

void check_sheet_show_result(const check_sheet_session *s) {
  const int before = display_state();
  show_model();
  if (s->layout_saved) UF_CALL(uc6464(s->layout, "", s->work_view));
  tag_t work = NULL_TAG;
  if (UF_CALL(UF_VIEW_ask_work_view(&work)) == 0 && work != NULL_TAG) UF_CALL(UF_VIEW_fit_view(work, 1.0));
  if (before != display_state()) UF_CALL(UF_DRAW_set_display_state(before));
}

void check_sheet_end(const check_sheet_session *s) {
  if (s->lettering_saved) UF_CALL(UF_DRF_set_lettering_preferences(&s->lettering));
  if (s->drafting_saved) {
    int mpi[UF_DRF_NUM_INT_PREFS];
    double mpr[UF_DRF_NUM_REAL_PREFS];
    char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
    std::memcpy(mpi, s->mpi, sizeof mpi);
    std::memcpy(mpr, s->mpr, sizeof mpr);
    std::memcpy(radius, s->radius, sizeof radius);
    std::memcpy(diameter, s->diameter, sizeof diameter);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  if (s->suppress_changed) UF_CALL(UF_DRF_set_suppress_view_update(FALSE));
  int work = 0;
  if (!s->layers_saved || UF_CALL(UF_LAYER_ask_work_layer(&work)) != 0) return;
  for (int layer = 1; layer <= 256; ++layer) {
    const int was = s->layer_status[layer - 1];
    int now = 0;
    if (layer == work || UF_LAYER_ask_status(layer, &now) != 0 || now == was) continue;
    // The run's former work layer comes back selectable.
    UF_CALL(UF_LAYER_set_status(layer, was == UF_LAYER_WORK_LAYER ? UF_LAYER_ACTIVE_LAYER : was));
  }
}

void set_check_sheet_drafting_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    mpi[3] = 2, mpi[9] = 2, mpi[13] = 1, mpi[16] = 1, mpi[27] = 3, mpi[28] = 3, mpi[30] = 5, mpi[90] = 1;
    const int threes[] = {43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
    for (int i : threes) mpi[i] = 3;
    mpr[32] = 3.175, mpr[33] = 1.0, mpr[34] = 1.0, mpr[44] = 3.175;
    if (mpr[9] < 0.02) mpr[9] = 3;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

void check_sheet_set_fonts(int font_1, int font_2) {
  if (font_1 == 0 && font_2 == 0) return;
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return;
  if (font_1 != 0) mpi[88] = font_1;
  if (font_2 != 0) mpi[79] = mpi[82] = mpi[85] = font_2;
  UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
}

int check_sheet_layer_refusal(int first, int last, int drawing_layer) {
  if (first < 1 || first > 256) return 1;
  if (last < 1 || last > 256) return 2;
  if (first > last) return 3;
  if (drawing_layer < 1 || drawing_layer > 256) return 4;
  if (drawing_layer >= first && drawing_layer <= last) return 5;
  return 0;
}

void check_sheet_run_text(char out[80], const char *text) {
  size_t n = 0, keep = 0;
  while (text[n] && n < 79) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    const size_t width = c >= 0x81 && c <= 0xFE && text[n + 1] ? 2 : 1;
    if (n + width > 79) break;
    n += width;
    keep = n;
  }
  std::memcpy(out, text, keep);
  out[keep] = '\0';
}

int check_sheet_in_modelling_or_drafting(void) {
  int module = 0;
  if (UF_CALL(UF_ask_application_module(&module)) != 0) return 0;
  return module == UF_APP_MODELING || module == UF_APP_DRAFTING;
}

void check_sheet_temporary_name(char *out, size_t size) {
  for (int n = 1;; ++n) {
    std::snprintf(out, size, "ZZZZZZZZZZ%d", n);
    if (!name_taken(out)) return;
  }
}
