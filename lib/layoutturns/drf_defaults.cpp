/* The drafting defaults for notes. */
#define UF_CALL_SOURCE "layoutturns"

#include "drf_defaults.h"

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"

// Reads the whole current set first and changes only chosen entries, so every other setting, and
// the radius and diameter strings, go back as they were read. If the read fails, it returns before
// anything is set.
int set_default_drf_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[32] = "", diameter[32] = "";
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return 0;
  /* preference | value */
  static const int kInts[][2] = {{UF_DRF_MPI_DECIMALS, 2},        {UF_DRF_MPI_DIM_TEXT_ORIENTATION, 2},
                                 {UF_DRF_MPI_EXTENSION_LINES, 1}, {UF_DRF_MPI_LINEAR_UNITS, 1},
                                 {UF_DRF_MPI_TRAILING_ZEROS, 1},  {UF_DRF_MPI_TEXT_ALIGNMENT, 5}};
  for (size_t i = 0; i < sizeof kInts / sizeof kInts[0]; ++i) mpi[kInts[i][0]] = kInts[i][1];
  /* the width codes of the annotation parts: thick */
  static const int kWidths[] = {27, 28, 43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
  // Runs after the first table, so an index listed in both would end as 3.
  for (size_t i = 0; i < sizeof kWidths / sizeof kWidths[0]; ++i) mpi[kWidths[i]] = 3;
  /* sizes left unset get the shop's; the others are fixed */
  if (mpr[UF_DRF_MPR_EXT_LINE_GAP] < 0.02) mpr[UF_DRF_MPR_EXT_LINE_GAP] = 3.0;
  // The test is a threshold, not a comparison with zero: 0.005 becomes 3.175, while 2.5 is kept.
  if (mpr[UF_DRF_MPR_ARROW_LENGTH] < 0.01) mpr[UF_DRF_MPR_ARROW_LENGTH] = 3.175;
  if (mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] < 0.01) mpr[UF_DRF_MPR_ARROW_ANGLE_FACTOR] = 1.2;
  mpr[UF_DRF_MPR_DIM_TEXT_SIZE] = 3.175;
  mpr[UF_DRF_MPR_DIM_TEXT_ASPECT] = 1.0;
  mpr[UF_DRF_MPR_DIM_TEXT_SPACING] = 1.0;
  mpr[UF_DRF_MPR_GENERAL_TEXT_SIZE] = 3.175;
  // Until this call the changes exist only in the local arrays.
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter)) == 0;
}
