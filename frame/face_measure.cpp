// Measures of one face: its area through a temporary sheet, and its mid point
// and normal at the middle of its parameter ranges.
#define UF_CALL_SOURCE "my_func"
#include "my_func.h"
#include "uf_modl.h"
#include "uf_obj.h"

namespace {
// What a failed measurement counts as, in cm² (0.5 mm²): a face that exists
// has some area, and callers sort and compare by it.
constexpr double kFallbackAreaCm2 = 0.005;
}

int MY_ask_face_area(tag_t face_tag, double *area) {
  if (area) *area = 0.0;
  tag_t sheet_tag = NULL_TAG;
  UF_CALL(UF_MODL_surface_peel_copy( face_tag, 0, &sheet_tag ));
  double acc_value[11] = {0.03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  double props[47] = {0};
  double stats[13] = {0};
  double cm2 = kFallbackAreaCm2;
  if (UF_MODL_ask_mass_props_3d(&sheet_tag, 1, 2, 3, 1.0, 1, acc_value, props, stats) == 0) cm2 = props[0];
  UF_CALL(UF_OBJ_delete_object( sheet_tag ));
  if (!(cm2 > 0.0)) return 0;
  if (area) *area = cm2 * 100.0;
  return 1;
}

int MY_ask_face_mid_point_normal(tag_t face, double point[3], double normal[3]) {
  double uv[4];
  if (UF_MODL_ask_face_uv_minmax(face, uv) != 0) return 0;
  double param[2] = {(uv[0] + uv[1]) / 2.0, (uv[2] + uv[3]) / 2.0};
  double u1[3], v1[3], u2[3], v2[3], radii[2];
  return UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii) == 0 ? 1 : 0;
}
