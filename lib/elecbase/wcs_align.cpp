/* The work coordinate system turned parallel to the absolute axes, as the
   workflow and the base commands do before they measure or build blocks. */
#define UF_CALL_SOURCE WF_SOURCE_DRIVER

#include <string.h>

#include "elec_base_module.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_obj.h"
#include "call_report.h"

static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

/* Turns the WCS parallel to the absolute axes at its origin.
   1 when the WCS is (now) aligned, 0 when it could not be read or set. */
int align_wcs_axes(void) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3] = {0, 0, 0}, values[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0) return 0;
  if (UF_CALL(UF_CSYS_ask_matrix_values(matrix, values)) != 0) return 0;
  if (memcmp(values, kIdentity, sizeof values) == 0) return 1;
  tag_t identity = NULL_TAG, temp = NULL_TAG;
  if (UF_CALL(UF_CSYS_create_matrix(kIdentity, &identity)) != 0) return 0;
  if (UF_CALL(UF_CSYS_create_temp_csys(origin, identity, &temp)) != 0) return 0;
  int set = UF_CALL(UF_CSYS_set_wcs(temp));
  UF_OBJ_delete_object(temp);
  return set == 0;
}

int align_wcs_with_absolute(void) { return align_wcs_axes(); }
