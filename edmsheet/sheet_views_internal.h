/* Helpers shared by the view and dimension builders (not part of their
   interface): the preference guard every dimension builder works under,
   and the centre lines as a view shows them. */
#ifndef KX_SHEET_VIEWS_INTERNAL_H
#define KX_SHEET_VIEWS_INTERNAL_H

#include "sheet_builders.h"
#include "uf_drf.h"

#include <string>

/* Keeps the drafting and lettering preferences as they are when made and
   sets them back when it goes, so that every return of a builder restores
   them (drafting first, then lettering). */
struct sheet_prefs_guard {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  UF_DRF_lettering_preferences_t lettering;
  bool have_prefs = false, have_lettering = false;
  sheet_prefs_guard();
  ~sheet_prefs_guard();
  sheet_prefs_guard(const sheet_prefs_guard &) = delete;
  sheet_prefs_guard &operator=(const sheet_prefs_guard &) = delete;
};

/* The run's centre lines that show in the view as a vertical and as a
   horizontal line (mapped ends rounded to two decimals; the last of X, Y, Z
   that qualifies); null where none does. */
void sheet_view_center_lines(tag_t view, tag_t *vertical, tag_t *horizontal);

/* The arrow pair of "draw_dim_arrow_type:" in the working preferences. */
void sheet_apply_arrow_type(int arrow_type, int mpi[UF_DRF_NUM_INT_PREFS]);

/* Colours the object with the colour when the dialog's note colours are on. */
void sheet_colour_if_wanted(tag_t object, int colour);

/* The note beside the electrode-top height: "h+c=t" with the clamp bottom
   height c, or with the electrode's CLAMP_GENERAL_TYPE (a leading height,
   an optional "_", a name) "name h+c=t", or the name alone when the type
   gives no height. Numbers with up to three decimals, no trailing zeros. */
std::string elec_top_height_note(double height, const char *clamp_type, double clamp_bottom_height);

#endif
