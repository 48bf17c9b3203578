/* The touch-off datum rule on evaluated faces: which axis a face stands
   for, which pairs of faces may be picked together, and the datum. */
#include <math.h>

#include "touch_datum.h"

int touch_normal_axis(const double normal[3]) {
  for (int axis = 0; axis < 3; ++axis)
    if (fabs(fabs(normal[axis]) - 1.0) <= TOUCH_AXIS_TOL) return axis;
  return -1;
}

int touch_pair_check(const double earlier[3], const double later[3]) {
  if (touch_normal_axis(later) < 0) return TOUCH_PAIR_NOT_AXIS;
  double dot = earlier[0] * later[0] + earlier[1] * later[1] + earlier[2] * later[2];
  /* unit normals: parallel when |dot| is 1, square when it is 0 */
  if (fabs(fabs(dot) - 1.0) <= TOUCH_AXIS_TOL || fabs(dot) <= TOUCH_AXIS_TOL) return TOUCH_PAIR_OK;
  return TOUCH_PAIR_SKEW;
}

int touch_datum_from_faces(const touch_face_eval *faces, int count, double datum[3]) {
  double sum[3] = {0, 0, 0};
  int taken[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    int axis = touch_normal_axis(faces[i].normal);
    if (axis < 0 || taken[axis] >= 2) continue;
    sum[axis] += faces[i].value[axis];
    ++taken[axis];
  }
  for (int axis = 0; axis < 3; ++axis)
    if (taken[axis] == 0) return TOUCH_DATUM_NO_X + axis;
  for (int axis = 0; axis < 3; ++axis) datum[axis] = sum[axis] / taken[axis];
  return TOUCH_DATUM_OK;
}
