#define UF_CALL_SOURCE "my_func"

#include "sheet_drafting_preferences.h"

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"

void set_sheet_drafting_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[UF_DRF_SYMBOL_TEXT_BUFSIZE], diameter[UF_DRF_SYMBOL_TEXT_BUFSIZE];
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0) {
    if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
    if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
    UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter));
  }
  UF_DRF_lettering_preferences_t lettering;
  if (UF_CALL(UF_DRF_ask_lettering_preferences(&lettering)) == 0) {
    lettering.general_text.cspace_factor = 0.1;
    UF_CALL(UF_DRF_set_lettering_preferences(&lettering));
  }
}
