/* The rules of the move commands that need no host: the work coordinate
   placer's axes and origin, the homing turns, matrices on points and boxes,
   the crossing of three planes and the box sites of the marker spheres. */
#include <math.h>
#include <string.h>

#include "layout_rules.h"
#include "moves.h"

/* Unit axes by index: 0 +X, 1 +Y, 2 +Z, 3 -X, 4 -Y, 5 -Z. */
static const double kAxes[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
// These names index kAxes, so their order must stay that of its rows.
enum { PX, PY, PZ, NX, NY, NZ };

/* Z choice | Z axis | X axis for quarter turns 0, 1, 2, 3 */
static const int kPlacerAxes[6][5] = {
    {PZ, PX, PY, NX, NY},
    {NZ, PX, NY, NX, PY},
    {NY, PX, PZ, NX, NZ},
    {PY, NX, PZ, PX, NZ},
    {PX, PY, PZ, NY, NZ},
    {NX, NY, PZ, PY, NZ},
};

// The rows of matrix are the new X, Y and Z axes. Y is computed as Z cross X, which keeps the
// system right-handed whatever the table gives. For z_choice 2 and x_turn 1, Z is -Y and X is +Z,
// so Y comes out as -X.
int wcs_placer_axes(int z_choice, int x_turn, double matrix[9]) {
  if (z_choice < 0 || z_choice > 5 || x_turn < 0 || x_turn > 3) return 0;
  const double *z = kAxes[kPlacerAxes[z_choice][0]];
  const double *x = kAxes[kPlacerAxes[z_choice][1 + x_turn]];
  double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  for (int i = 0; i < 3; ++i) {
    matrix[i] = x[i];
    matrix[3 + i] = y[i];
    matrix[6 + i] = z[i];
  }
  return 1;
}

/* Z choice | the two absolute coordinates across Z | the one along Z |
   whether the positive end of the new Z is the box maximum */
static const int kPlacerCoords[6][4] = {
    {0, 1, 2, 1}, {0, 1, 2, 0}, {0, 2, 1, 0}, {0, 2, 1, 1}, {1, 2, 0, 1}, {1, 2, 0, 0},
};
/* Z choice | corner 1..4: whether each of the two coordinates is the maximum */
static const int kPlacerCorners[6][4][2] = {
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
};

// Writes a coordinate just when its choice is known and the point it needs is given; otherwise the
// old value in origin stays, so the caller must fill origin first. For z_choice 1, face_choice 1
// and level_choice 0 the origin is at maximum X, minimum Y and minimum Z, since the new Z points
// down.
void wcs_placer_origin(int z_choice, int level_choice, int face_choice, const double box_min[3],
                       const double box_max[3], const double *point_a, const double *point_b, double origin[3]) {
  if (z_choice < 0 || z_choice > 5) return;
  const int *c = kPlacerCoords[z_choice];
  for (int k = 0; k < 2; ++k) {
    int axis = c[k];
    if (face_choice == 0)
      origin[axis] = box_min[axis] * 0.5 + box_max[axis] * 0.5;
    else if (face_choice >= 1 && face_choice <= 4)
      origin[axis] = kPlacerCorners[z_choice][face_choice - 1][k] ? box_max[axis] : box_min[axis];
    else if (face_choice == 5 && point_b != NULL)
      origin[axis] = point_b[axis];
  }
  int along = c[2];
  double positive_end = c[3] ? box_max[along] : box_min[along];
  double negative_end = c[3] ? box_min[along] : box_max[along];
  if (level_choice == 0)
    origin[along] = positive_end;
  else if (level_choice == 1)
    origin[along] = negative_end;
  else if (level_choice == 2)
    origin[along] = box_min[along] * 0.5 + box_max[along] * 0.5;
  else if (level_choice == 3 && point_a != NULL)
    origin[along] = point_a[along];
}

int homing_first_turn(int dir, int *axis, double *angle) { return layout_first_turn(dir, axis, angle); }

// Turns a part that is longer in Y by a quarter so that its long side lies along X, and leaves an
// equal or longer X as it is or half turned. The corner rule then picks between the two turns that
// give the same footprint: a 40 x 60 part gets 90, or 270 when its corner is listed.
double homing_second_turn(int dir, double size_x, double size_y, int corner, int corner_rule) {
  int half_turn[2], quarter_270[2];
  if (!layout_corner_quadrants(dir, half_turn, quarter_270)) return 0.0;
  if (size_y > size_x) {
    int listed = corner_rule && (corner == quarter_270[0] || corner == quarter_270[1]);
    return listed ? 270.0 : 90.0;
  }
  int listed = corner_rule && (corner == half_turn[0] || corner == half_turn[1]);
  if (listed) return 180.0;
  return dir == -1 ? 360.0 : 0.0;
}

// m holds three rows of four, with the shift in the fourth column. The result is gathered in r
// first, so out may be the same array as p.
void matrix_point(const double m[12], const double p[3], double out[3]) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
  memcpy(out, r, sizeof r);
}

// A turn can make any corner the new extreme, so the eight corners are moved and measured afresh.
// The result encloses the moved box, which may be larger than the box of the moved body itself.
void matrix_box(const double m[12], double box_min[3], double box_max[3]) {
  double lo[3], hi[3];
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the side per axis: k = 5 is maximum X, minimum Y, maximum Z.
    double corner[3] = {(k & 1) ? box_max[0] : box_min[0], (k & 2) ? box_max[1] : box_min[1],
                        (k & 4) ? box_max[2] : box_min[2]};
    double t[3];
    matrix_point(m, corner, t);
    for (int a = 0; a < 3; ++a) {
      if (k == 0 || t[a] < lo[a]) lo[a] = t[a];
      if (k == 0 || t[a] > hi[a]) hi[a] = t[a];
    }
  }
  memcpy(box_min, lo, sizeof lo);
  memcpy(box_max, hi, sizeof hi);
}

static void cross3(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Solves the crossing with cross products, where d is the triple product of the normals. It nears
// 0 when two planes are parallel or the three share a direction, and then point is left unwritten.
// The planes x = 2, y = 3 and z = 4 give d = 1 and the point 2, 3, 4.
int three_planes_cross(const double n[3][3], const double q[3][3], double point[3]) {
  double c23[3], c31[3], c12[3];
  cross3(n[1], n[2], c23);
  cross3(n[2], n[0], c31);
  cross3(n[0], n[1], c12);
  double d = dot3(n[0], c23);
  if (fabs(d) <= 0.001) return 0;
  double k1 = dot3(q[0], n[0]), k2 = dot3(q[1], n[1]), k3 = dot3(q[2], n[2]);
  for (int i = 0; i < 3; ++i) point[i] = (k1 * c23[i] + k2 * c31[i] + k3 * c12[i]) / d;
  return 1;
}

double marker_sphere_diameter(const double box_min[3], const double box_max[3]) {
  double smallest = 100000.0;
  for (int a = 0; a < 3; ++a) {
    double extent = box_max[a] - box_min[a];
    // Extents of 0.2 or less are passed over, so a thin sheet does not shrink the spheres to
    // nothing: 100 x 50 x 0.1 gives 0.2 * 50 = 10.
    if (extent > 0.2 && extent < smallest) smallest = extent;
  }
  return smallest >= 100000.0 ? 20000.0 : 0.2 * smallest;
}

int box_sites(const double box_min[3], const double box_max[3], double sites[27][3]) {
  int count = 0;
  for (int k = 0; k < 27; ++k) {
    // The base-three digits of k are the levels in X, Y and Z: k = 14 gives 2, 1, 1, which is
    // maximum X at mid Y and mid Z.
    int level[3] = {k % 3, (k / 3) % 3, k / 9};
    double site[3];
    for (int a = 0; a < 3; ++a)
      site[a] = level[a] == 0 ? box_min[a] : level[a] == 1 ? box_min[a] * 0.5 + box_max[a] * 0.5 : box_max[a];
    // Sites that fall together in a flat box are kept once, so a box without thickness gives 9
    // sites instead of 27.
    int known = 0;
    for (int i = 0; i < count && !known; ++i)
      known = fabs(sites[i][0] - site[0]) <= 0.001 && fabs(sites[i][1] - site[1]) <= 0.001 &&
              fabs(sites[i][2] - site[2]) <= 0.001;
    if (!known) memcpy(sites[count++], site, sizeof site);
  }
  return count;
}
