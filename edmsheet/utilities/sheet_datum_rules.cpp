/* The face-to-origin and face-to-axes rules of the sheet datum. */
#include <math.h>
#include <string.h>

#include "moves.h"
#include "sheet_datum_rules.h"

// Sorts planar faces into groups of parallel normals, turns three groups into an origin, and
// separately builds X and Y directions from two face directions. A caller asks datum_face_admit
// before datum_face_take, since taking a face does not check the limit of three groups;
// datum_origin_of_faces then reads the filled set. The axis functions do not use the set and rely
// on axis codes that repeat modulo 3.
static double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static void cross(const double a[3], const double b[3], double out[3])
{
  // The result is built in r first, so out may be the same array as a or b.
  double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  memcpy(out, r, sizeof r);
}

static double length(const double a[3]) { return sqrt(dot(a, a)); }

/* Parallel or antiparallel within the tolerance, as the sine of the angle. */
static int parallel(const double a[3], const double b[3], double tolerance)
{
  double la = length(a), lb = length(b);
  // A null vector counts as parallel to nothing, which also keeps the division below from a zero
  // divisor.
  if (la <= 0.0 || lb <= 0.0) return 0;
  double c[3];
  cross(a, b, c);
  return length(c) / (la * lb) <= tolerance;
}

/* The group of a face of this normal: an existing one that has room for it,
   or -1 for a new group. */
static int group_for(const datum_face_set *set, const double normal[3])
{
  for (int g = 0; g < set->groups; g++) {
    int members = 0, first = -1;
    for (int i = 0; i < set->count; i++)
      if (set->group_of[i] == g) {
        if (first < 0) first = i;
        members++;
      }
    // A group is compared by its first face and is full at two.
    if (members < 2 && first >= 0 && parallel(set->normal[first], normal, 0.0001)) return g;
  }
  return -1;
}

int datum_face_admit(const datum_face_set *set, const double normal[3])
{
  if (set->count >= DATUM_MAX_FACES) return DATUM_FACE_TOO_MANY_AXES;
  int parallels = 0;
  // Counts over the whole set with a wider tolerance than the grouping: at a sine of 0.0005 a face
  // counts as parallel here, yet group_for gives it a new group.
  for (int i = 0; i < set->count; i++)
    if (parallel(set->normal[i], normal, 0.001)) parallels++;
  if (parallels >= 2) return DATUM_FACE_TOO_PARALLEL;
  if (group_for(set, normal) < 0 && set->groups >= 3) return DATUM_FACE_TOO_MANY_AXES;
  return DATUM_FACE_OK;
}

void datum_face_take(datum_face_set *set, const double normal[3], const double point[3])
{
  if (set->count >= DATUM_MAX_FACES) return;
  int g = group_for(set, normal);
  // The old count becomes the new group's index, so both counters must start at zero. Box faces
  // taken as X, -X, Y, -Y, Z, -Z get groups 0, 0, 1, 1, 2, 2.
  if (g < 0) g = set->groups++;
  memcpy(set->normal[set->count], normal, sizeof set->normal[0]);
  memcpy(set->point[set->count], point, sizeof set->point[0]);
  set->group_of[set->count] = g;
  set->count++;
}

int datum_origin_of_faces(const datum_face_set *set, double origin[3])
{
  if (set->groups < 3) return DATUM_ORIGIN_FEW_PLANES;
  double normal[3][3], point[3][3];
  for (int g = 0; g < 3; g++) {
    int members = 0;
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < set->count; i++) {
      if (set->group_of[i] != g) continue;
      // Only the first normal is used, because opposite normals would cancel in an average. The
      // points are averaged: (0,2,3) and (10,4,3) give (5,3,3), the plane x = 5 for X normals.
      if (members == 0) memcpy(normal[g], set->normal[i], sizeof normal[g]);
      for (int k = 0; k < 3; k++) sum[k] += set->point[i][k];
      members++;
    }
    for (int k = 0; k < 3; k++) point[g][k] = sum[k] / members;
  }
  return three_planes_cross(normal, point, origin) ? DATUM_ORIGIN_OK : DATUM_ORIGIN_NO_INTERSECTION;
}

int datum_two_face_axes(int value, int *first_axis, int *second_axis)
{
  static const int kAxes[8][2] = {
      {DATUM_AXIS_Z, DATUM_AXIS_X}, {DATUM_AXIS_Z, DATUM_AXIS_MINUS_X}, {DATUM_AXIS_Z, DATUM_AXIS_Y},
      {DATUM_AXIS_Z, DATUM_AXIS_MINUS_Y}, {DATUM_AXIS_X, DATUM_AXIS_Y}, {DATUM_AXIS_X, DATUM_AXIS_MINUS_Y},
      {DATUM_AXIS_MINUS_X, DATUM_AXIS_Y}, {DATUM_AXIS_MINUS_X, DATUM_AXIS_MINUS_Y}};
  if (value < 0 || value > 7) return 0;
  *first_axis = kAxes[value][0];
  *second_axis = kAxes[value][1];
  return 1;
}

// A minus code is its plus code with 3 added, so Y (1) and -Y (4) both leave 1.
int datum_same_axis(int first_axis, int second_axis) { return first_axis % 3 == second_axis % 3; }

/* The direction along the axis code's positive axis. */
static void signed_direction(const double dir[3], int axis, double out[3])
{
  double sign = axis >= DATUM_AXIS_MINUS_X ? -1.0 : 1.0;
  for (int k = 0; k < 3; k++) out[k] = sign * dir[k];
}

int datum_axes_of_directions(const double first_dir[3], int first_axis, const double second_dir[3], int second_axis,
                             double x_dir[3], double y_dir[3])
{
  if (first_axis < 0 || first_axis > 5 || second_axis < 0 || second_axis > 5) return 0;
  if (datum_same_axis(first_axis, second_axis)) return 0;
  double l1 = length(first_dir), l2 = length(second_dir);
  if (l1 <= 0.0 || l2 <= 0.0) return 0;
  // The limit is a cosine of 0.95, about 18 degrees from parallel; the directions need not be
  // perpendicular.
  if (fabs(fabs(dot(first_dir, second_dir) / (l1 * l2)) - 1.0) <= 0.05) return 0;
  double axis[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  int have[3] = {0, 0, 0};
  signed_direction(first_dir, first_axis, axis[first_axis % 3]);
  signed_direction(second_dir, second_axis, axis[second_axis % 3]);
  have[first_axis % 3] = have[second_axis % 3] = 1;
  // At most one of X and Y is missing here, and a missing Z is not needed for the result. Z
  // (0,0,1) cross X (1,0,0) gives Y (0,1,0).
  if (!have[DATUM_AXIS_Y]) cross(axis[DATUM_AXIS_Z], axis[DATUM_AXIS_X], axis[DATUM_AXIS_Y]);
  if (!have[DATUM_AXIS_X]) cross(axis[DATUM_AXIS_Y], axis[DATUM_AXIS_Z], axis[DATUM_AXIS_X]);
  double lx = length(axis[DATUM_AXIS_X]);
  for (int k = 0; k < 3; k++) x_dir[k] = axis[DATUM_AXIS_X][k] / lx;
  // Removes from Y its part along X, so a named X keeps its direction and Y takes the correction.
  // With X (1,0,0) and Y (0.6,0.8,0), along is 0.6, y is (0,0.8,0) and y_dir becomes (0,1,0).
  double along = dot(axis[DATUM_AXIS_Y], x_dir), y[3];
  for (int k = 0; k < 3; k++) y[k] = axis[DATUM_AXIS_Y][k] - along * x_dir[k];
  double ly = length(y);
  if (ly <= 0.0) return 0;
  for (int k = 0; k < 3; k++) y_dir[k] = y[k] / ly;
  return 1;
}
