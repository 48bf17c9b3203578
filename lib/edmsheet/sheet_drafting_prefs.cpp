/* The drafting preferences the sheets' first drawings get: the check
   sheets' (check and wire-cut drawings), and the EDM sheets' over them for
   the charts and the work-frame edition. */
#define UF_CALL_SOURCE "my_func"

#include "sheet_drafting_prefs.h"

#include "drafting_prefs.h"
#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"

// Both routines read the part's current settings, change a few entries and write the whole set
// back, so entries they leave alone keep their values. A failed read skips its own write, which
// would otherwise send unset buffers; the lettering step still runs when the general one fails.
void set_check_sheet_drafting_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    MY_drf_apply_prefs(&MY_drf_check_sheet_first_drawing, mpi, mpr);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

// The check-sheet settings go in first, and the preferences are then read afresh, so the writes
// here carry those settings along instead of undoing them.
void set_sheet_drafting_preferences(void) {
  set_check_sheet_drafting_preferences();
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    MY_drf_apply_prefs(&MY_drf_sheet_default_arrows, mpi, mpr);
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text_frame_gap = 0.1;
    l.stub_gap = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}
