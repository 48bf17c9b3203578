/* The work-frame edition's checks of the electrodes against its frame:
   an electrode whose axis is neither along nor across the work frame's Z
   would be burnt at an angle the sheet does not show. */
#define UF_CALL_SOURCE "burn_sheet_userframe"

#include "userframe_checks.h"

#include <cmath>
#include <cstdio>

#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"

namespace {

const double kDegreesPerRadian = 57.29577951308235;
const double kAxisTolerance = 0.1;

bool wcs_z_axis(double z[3]) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], m[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return false;
  z[0] = m[6], z[1] = m[7], z[2] = m[8];
  return true;
}

}  // namespace

double elec_axis_angle_to_frame(const double normal[3], const double frame_z[3]) {
  const double dot = normal[0] * frame_z[0] + normal[1] * frame_z[1] + normal[2] * frame_z[2];
  const double ln = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  const double lz = std::sqrt(frame_z[0] * frame_z[0] + frame_z[1] * frame_z[1] + frame_z[2] * frame_z[2]);
  if (!(ln > 0) || !(lz > 0)) return 0;
  double c = dot / (ln * lz);
  c = c > 1 ? 1 : c < -1 ? -1 : c;
  double degrees = std::acos(c) * kDegreesPerRadian;
  return dot <= 0 ? 180 - degrees : degrees;
}

bool elec_axis_angle_passes(double degrees) {
  // A hair over the tolerance for the rounding of the angle's cosine.
  const double tol = kAxisTolerance + 1e-9;
  return MY_equal_in_tol(degrees, 0, tol) || MY_equal_in_tol(degrees, 90, tol);
}

int check_elec_z_axis_to_wcs(const elec_edm_record *list) {
  double z[3];
  if (!wcs_z_axis(z)) return 0;
  bool listed = false;
  for (const elec_edm_record *e = list; e; e = e->next) {
    if (e->is_tilt_elec || e->elec_top_face == NULL_TAG) continue;
    double point[3], normal[3];
    if (!MY_ask_face_mid_point_normal(e->elec_top_face, point, normal)) continue;
    const double degrees = elec_axis_angle_to_frame(normal, z);
    if (elec_axis_angle_passes(degrees)) continue;
    char line[FRAME_TEXT_BUFSIZE + GEOM_ELEC_NAME_SIZE];
    std::snprintf(line, sizeof line, "\n第 %d 层中名称为 %s 的电极Z轴与工作坐标系Z轴成 %f 度, 请小心检查!",
                  e->layer_info[0], e->elec_name, degrees);
    MY_write_listing_window(line);
    listed = true;
  }
  if (!listed) return 1;
  return MY_ask_yes_back_no("检查到有电极与工作坐标系不为 0 或 90 度，是否继续?") == 1;
}
