/* The work-frame edition's own checks of the run's electrodes. */
#ifndef KX_USERFRAME_CHECKS_H
#define KX_USERFRAME_CHECKS_H

#include "geomlib.h"

/* The angle in degrees (0 to 90) between the face normal and the frame's Z
   axis, a normal against Z counting as along it. */
double elec_axis_angle_to_frame(const double normal[3], const double frame_z[3]);
/* True when the angle lies within 0.1 degree of 0 or of 90 (closed). */
bool elec_axis_angle_passes(double degrees);

/* Every electrode's Z axis (the normal of its top face at the middle of
   its parameters) at 0 or 90 degrees to the WCS's Z within 0.1: 1. Else
   each electrode off is listed with its layer, name and angle, and the
   question whether to go on is asked: 1 only for yes. Tilted electrodes
   and electrodes without a readable top face are not looked at. */
int check_elec_z_axis_to_wcs(const elec_edm_record *list);

#endif
