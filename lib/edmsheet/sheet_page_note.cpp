/* The run's page notes ("page i of n" on every sheet of the run) and the
   drafting preferences the sheet contents are drawn with. */
#define UF_CALL_SOURCE "burn_sheet_composer"

#include <cstdio>

#include "sheet_run_steps.h"
#include "uf.h"
#include "uf_draw.h"
#include "uf_drf.h"

void create_sheet_page_note(void) {
  char first[FRAME_TEXT_BUFSIZE], second[FRAME_TEXT_BUFSIZE];
  double x = 0, y = 0;
  // All four settings are read before any preference changes, so a failed read leaves with no note
  // made and nothing to restore.
  if (!read_lang_text("import_dra_01:", first, SHEET_CATALOGUE) ||
      !read_lang_text("import_dra_02:", second, SHEET_CATALOGUE) ||
      !sheet_read_setting("page_note_point_x:", &x, SHEET_CONFIG_EDM_SHEET) ||
      !sheet_read_setting("page_note_point_y:", &y, SHEET_CONFIG_EDM_SHEET))
    return;
  UF_DRF_lettering_preferences_t saved;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&saved)) != 0) return;
  // Only three general text fields of this copy change; `saved` stays as read for the restore
  // after the loop.
  UF_DRF_lettering_preferences_t letter = saved;
  letter.general_text.size = 3.175;
  letter.general_text.cspace_factor = 0.1;
  letter.general_text.aspect_ratio = 0.75;
  UF_CALL(UF_DRF_set_lettering_preferences(&letter));
  const sheet_run *run = sheet_run_state();
  for (int i = 0; i < run->ctx.sheet_list_count; ++i) {
    // A sheet that does not open is skipped, not ended on, so the restore below is still reached.
    // It keeps its number: with the second of three failing, the others read 1/3 and 3/3.
    if (UF_CALL(UF_DRAW_open_drawing(run->ctx.sheet_list[i])) != 0) continue;
    // The extra 32 bytes hold both numbers, the slash, the spaces and the terminator.
    char line[FRAME_TEXT_BUFSIZE * 2 + 32];
    std::snprintf(line, sizeof line, "%s %d/%d %s", first, i + 1, run->ctx.sheet_list_count, second);
    char *lines[1] = {line};
    double origin[3] = {x, y, 0};
    tag_t note = NULL_TAG;
    if (call_annotation_shim(1, lines, origin, 0, 0, &note) && note != NULL_TAG) MY_set_line_width(note, 2);
  }
  UF_CALL(UF_DRF_set_lettering_preferences(&saved));
}

// set_one and set_three are switches; with one at 0 its value is ignored and that font stays as it
// was. Answers 1 only when both the read and the write succeed.
int set_drf_pref_values(int set_one, int value_one, int set_three, int value_three) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  // The set call takes the whole arrays and symbol texts, so they are filled from those in force
  // first.
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return 0;
  if (set_three) mpi[UF_DRF_MPI_PART_FONT_1] = mpi[UF_DRF_MPI_PART_FONT_2] = mpi[UF_DRF_MPI_PART_FONT_3] = value_three;
  if (set_one) mpi[UF_DRF_MPI_TEXT_FONT] = value_one;
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter)) == 0;
}

