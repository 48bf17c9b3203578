/* Rules of the minimum-radius scan (see curvature_scan.h). */
#include "curvature_scan.h"

#include <math.h>

/* -1 undecided, else 1 concave or 0 convex, by one sample. */
static int side_by_sample(const double p[3], const double n[3], const double sample[3]) {
  double d[3] = {sample[0] - p[0], sample[1] - p[1], sample[2] - p[2]};
  double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A sample this close to p gives no usable direction, and returning here also keeps the division
  // below away from a zero length.
  if (len < 0.0001) return -1;
  double dot = (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / len;
  // With n of unit length, dot is the cosine between normal and sample direction: a sample 10 away
  // and 0.005 off the tangent plane gives 0.0005 and stays undecided.
  if (fabs(dot) <= SCAN_DECIDE_TOL) return -1;
  return dot > 0 ? 1 : 0;
}

int scan_concave_from_samples(const double p[3], const double n[3], const double first[3], const double second[3]) {
  int side = side_by_sample(p, n, first);
  // Only -1 passes the question on; a first sample that says convex (0) stands.
  if (side < 0) side = side_by_sample(p, n, second);
  return side == 1;
}

void scan_view_direction(int choice, double v[3]) {
  /* choice | direction towards the viewer */
  static const double kViews[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
  if (choice < 0 || choice > 5) choice = 0;
  for (int k = 0; k < 3; ++k) v[k] = kViews[choice][k];
}

int scan_hit_shown(double radius, double limit, double tol, int up_to_limit, int undercut, int leave_out_undercuts) {
  // Tested before the radius, so it holds in both modes.
  if (undercut && leave_out_undercuts) return 0;
  if (up_to_limit) return radius <= limit + tol;
  return radius >= limit - tol && radius <= limit + tol;
}
