/* The drafting defaults for notes. */
#define UF_CALL_SOURCE "layoutturns"

#include "drf_defaults.h"

#include "my_func.h"
#include "uf.h"
#include "uf_drf.h"

int set_default_drf_preferences(void) {
  int mpi[UF_DRF_NUM_INT_PREFS];
  double mpr[UF_DRF_NUM_REAL_PREFS];
  char radius[32] = "", diameter[32] = "";
  if (UF_CALL(UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) != 0) return 0;
  /* preference | value */
  static const int kInts[][2] = {{3, 2}, {9, 2}, {13, 1}, {16, 1}, {90, 1}, {30, 5}};
  for (size_t i = 0; i < sizeof kInts / sizeof kInts[0]; ++i) mpi[kInts[i][0]] = kInts[i][1];
  /* the width codes of the annotation parts: thick */
  static const int kWidths[] = {27, 28, 43, 46, 49, 52, 55, 58, 61, 64, 66, 68, 71, 74, 77, 80, 83, 86, 89};
  for (size_t i = 0; i < sizeof kWidths / sizeof kWidths[0]; ++i) mpi[kWidths[i]] = 3;
  /* sizes left unset get the shop's; the others are fixed */
  if (mpr[9] < 0.02) mpr[9] = 3.0;
  if (mpr[5] < 0.01) mpr[5] = 3.175;
  if (mpr[28] < 0.01) mpr[28] = 1.2;
  mpr[32] = 3.175;
  mpr[33] = 1.0;
  mpr[34] = 1.0;
  mpr[44] = 3.175;
  return UF_CALL(UF_DRF_set_preferences(mpi, mpr, radius, diameter)) == 0;
}
