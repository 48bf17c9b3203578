/* Measuring in the work frame for the work-frame edition: boxes of solids
   along the frame's axes, and which frames the sheet builders can measure
   in. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include "userframe_frames.h"

#include <cmath>

#include "geomlib.h"
#include "sheet_builders.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

namespace {

/* False after its message when the tag is no solid body. */
bool check_solid(tag_t solid) {
  if (solid == NULL_TAG) {
    uc1601("you post solid is null ", 1);
    return false;
  }
  int type = 0, subtype = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype) {
    uc1601("you post solid is not body_type ", 1);
    return false;
  }
  int body_type = 0;
  if (UF_MODL_ask_body_type(solid, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) {
    uc1601("you post solid is not MODL_SOLID ", 1);
    return false;
  }
  return true;
}

}  // namespace

int MY_solid_list_box_dist_wcs_math(const tag_t *solids, int count, const double origin[3], const double matrix[9],
                                    double min[3], double max[3]) {
  for (int i = 0; i < count; ++i)
    if (!check_solid(solids[i])) return 0;
  for (int i = 0; i < count; ++i) {
    double lo[3], hi[3];
    if (!MY_solid_box_dist_method_wcs_math(solids[i], origin, matrix, lo, hi)) return 0;
    for (int k = 0; k < 3; ++k) {
      min[k] = i == 0 ? lo[k] : std::fmin(min[k], lo[k]);
      max[k] = i == 0 ? hi[k] : std::fmax(max[k], hi[k]);
    }
  }
  return 1;
}

int userframe_site_code(const double matrix[9]) {
  int code = sheet_edm_dir_code_of_matrix(matrix);
  if (code != 0) return code;
  return 101;   // the builders measure along the frame's own axes
}
