/* Local frames, 2D point comparison, line and plane crossing. */
#include <math.h>

#include "annotate.h"
#include "my_func.h"

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int point_abs_to_local(const double origin[3], const double m[9], const double p[3], double q[3]) {
  const double r[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = dot3(&m[3 * i], r);
  for (int i = 0; i < 3; ++i) q[i] = out[i];
  return 1;
}

int MY_same_point_2d_in_tol(const double a[2], const double b[2], double tol) {
  return MY_equal_in_tol(a[0], b[0], tol) && MY_equal_in_tol(a[1], b[1], tol);
}

int line_plane_cross_point(const double p[3], const double d[3], const double q[3], const double n[3],
                           double x[3]) {
  double e = dot3(d, n);
  if (e >= -0.005 && e <= 0.005) return 0;
  // The direction is turned against the normal; the crossing is the same
  // point either way, and t follows the turned direction.
  double dir[3] = {d[0], d[1], d[2]};
  if (e > 0)
    for (double &c : dir) c = -c;
  double t = (dot3(n, q) - dot3(n, p)) / dot3(n, dir);
  for (int i = 0; i < 3; ++i) x[i] = p[i] + t * dir[i];
  return 1;
}

int unit_vector_quiet(const double v[3], double u[3]) {
  double len = sqrt(dot3(v, v));
  if (len < 0.001) return 0;
  for (int i = 0; i < 3; ++i) u[i] = v[i] / len;
  return 1;
}
