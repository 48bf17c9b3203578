/* The drafting preferences the sheets' first drawings get: the check
   sheets' (check and wire-cut drawings), and the EDM sheets' over them for
   the charts and the work-frame edition. */
#define UF_CALL_SOURCE "my_func"

#include "sheet_drafting_prefs.h"

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"

void set_check_sheet_drafting_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    mpi[UF_DRF_MPI_DECIMALS] = 2, mpi[UF_DRF_MPI_DIM_TEXT_ORIENTATION] = 2, mpi[UF_DRF_MPI_EXTENSION_LINES] = 1, mpi[UF_DRF_MPI_LINEAR_UNITS] = 1, mpi[UF_DRF_MPI_DIM_LINE_WIDTH] = 3, mpi[UF_DRF_MPI_EXT_LINE_WIDTH] = 3, mpi[UF_DRF_MPI_TEXT_ALIGNMENT] = 5, mpi[UF_DRF_MPI_TRAILING_ZEROS] = 1;
    const int threes[] = {43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
    for (int i : threes) mpi[i] = 3;
    mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175, mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = 1.0, mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 1.0, mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 3.175;
    if (mpr[UF_DRF_MPR_EXT_LINE_GAP] < 0.02) mpr[UF_DRF_MPR_EXT_LINE_GAP] = 3;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text.angle = 0;
    l.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}

void set_sheet_drafting_preferences(void) {
  set_check_sheet_drafting_preferences();
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    // Arrow length and angle only where the part has none.
    if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
    if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t l;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&l)) == 0) {
    l.general_text_frame_gap = 0.1;
    l.stub_gap = 0;
    UF_CALL(UF_DRF_set_lettering_preferences(&l));
  }
}
