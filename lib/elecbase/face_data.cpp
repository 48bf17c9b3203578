/* The direction of a face as the workflow's steps use it: for a plane its
   outward normal, as the host reports it, without the box and the flag. */
#include "uf_modl.h"
#include "elec_base_module.h"

int wf_ask_face_direction(tag_t face, int *type, double point[3], double dir[3], double *radius,
                          double *rad_data) {
  int norm_dir = 1;
  double box[6];
  return UF_MODL_ask_face_data(face, type, point, dir, box, radius, rad_data, &norm_dir);
}
