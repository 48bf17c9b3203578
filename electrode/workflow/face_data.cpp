/* The direction of a face as the workflow's steps use it: for a plane its
   outward normal. The host reports the surface's own normal with a flag that
   tells whether the face runs against it; the steps trim, extrude and pick
   base directions by the face's outward side, so the flag is applied here. */
#include "uf_modl.h"
#include "elec_base_module.h"

int wf_ask_face_direction(tag_t face, int *type, double point[3], double dir[3], double *radius,
                          double *rad_data) {
  int norm_dir = 1;
  double box[6];
  int code = UF_MODL_ask_face_data(face, type, point, dir, box, radius, rad_data, &norm_dir);
  if (code == 0 && *type == UF_MODL_PLANAR_FACE && norm_dir < 0) {
    for (int i = 0; i < 3; ++i) dir[i] = -dir[i];
  }
  return code;
}
