// Points of electrode records read in their own frame carried into the
// absolute axes, where the host takes them: one routine for every library
// that reads such records (the planner's, template programming's, the name
// notes').
#include "cam_records.h"

void frame_point_to_absolute(const double axes[9], const double p[3], double out[3])
{
  double q[3] = {p[0], p[1], p[2]};
  for (int i = 0; i < 3; i++) out[i] = q[0] * axes[i] + q[1] * axes[3 + i] + q[2] * axes[6 + i];
}

void elec_point_to_absolute(const elec_cam_data *e, const double p[3], double out[3])
{
  if (e && e->elec_data.own_frame) {
    frame_point_to_absolute(e->elec_data.frame_axes, p, out);
  } else if (out != p) {
    for (int i = 0; i < 3; i++) out[i] = p[i];
  }
}
