/* The preference guard and centre-line helpers of the view and dimension
   builders. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include "sheet_run.h"
#include "sheet_views_internal.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_obj.h"
#include "uf_view.h"

sheet_prefs_guard::sheet_prefs_guard() {
  have_prefs = UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0;
  have_lettering = UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0;
}

sheet_prefs_guard::~sheet_prefs_guard() {
  if (have_prefs) UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  if (have_lettering) UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
}

void sheet_view_center_lines(tag_t view, tag_t *vertical, tag_t *horizontal) {
  *vertical = *horizontal = NULL_TAG;
  const sheet_run *run = sheet_run_state();
  const tag_t lines[3] = {run->top_center_line_x, run->top_center_line_y, run->top_center_line_z};
  for (tag_t line : lines) {
    if (line == NULL_TAG) continue;
    UF_CURVE_line_t data;
    if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) != 0) continue;
    double a[2] = {0, 0}, b[2] = {0, 0};
    UF_CALL(UF_VIEW_map_model_to_drawing(view, data.start_point, a));
    UF_CALL(UF_VIEW_map_model_to_drawing(view, data.end_point, b));
    for (int k = 0; k < 2; ++k) a[k] = MY_round_to_decimals(a[k], 2), b[k] = MY_round_to_decimals(b[k], 2);
    if (a[0] == b[0] && a[1] != b[1]) *vertical = line;
    else if (a[0] != b[0] && a[1] == b[1]) *horizontal = line;
  }
}

void sheet_apply_arrow_type(int arrow_type, int mpi[UF_DRF_NUM_INT_PREFS]) {
  static const int arrows[5][2] = {{0, 0}, {1, 2}, {1, 1}, {4, 2}, {4, 1}};
  if (arrow_type < 1 || arrow_type > 4) return;
  mpi[29] = arrows[arrow_type][0];
  mpi[39] = arrows[arrow_type][1];
}

void sheet_colour_if_wanted(tag_t object, int colour) {
  if (object != NULL_TAG && sheet_run_state()->state.use_note_color) UF_CALL(UF_OBJ_set_color(object, colour));
}
