/* The circle through three points: arcs found from sampled points. */
#include <math.h>

#include "geomlib.h"

#include "my_func.h"
#include "uf_mtx.h"

// Finds the circle through three points in space as the crossing of two perpendicular bisectors in
// their plane. Two edges from a give the plane normal, each edge crossed with it gives a bisector
// direction, and the centre follows from the edge midpoints.
static void cross3(const double a[3], const double b[3], double c[3])
{
  // c must not be a or b: it is written while they are still being read.
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

/* Every coordinate of a strictly inside the interval around b's. */
static int same_point_open(const double a[3], const double b[3], double tol)
{
  for (int i = 0; i < 3; i++)
    if (!(a[i] > b[i] - tol && a[i] < b[i] + tol)) return 0;
  return 1;
}

int MY_circle_from_3_points(const double a[3], const double b[3], const double c[3], double centre[3], double *radius)
{
  // Each return of 0 leaves centre and radius untouched.
  if (same_point_open(a, b, 0.001) || same_point_open(a, c, 0.001) || same_point_open(b, c, 0.001)) return 0;
  double u[3], v[3], n[3], p[3], q[3], t1[3], mag = 0;
  for (int i = 0; i < 3; i++) u[i] = b[i] - a[i], v[i] = c[i] - a[i];
  cross3(u, v, t1);
  /* Points on one line have no circle. */
  if (UF_VEC3_unitize(t1, 0.0001, &mag, n) != 0 || mag < 0.0001) return 0;
  cross3(u, n, t1);
  if (UF_VEC3_unitize(t1, 0.0001, &mag, p) != 0 || mag < 0.0001) return 0;
  cross3(v, n, t1);
  if (UF_VEC3_unitize(t1, 0.0001, &mag, q) != 0 || mag < 0.0001) return 0;
  double m1[3], m2[3], d[3], dq[3], pq[3];
  for (int i = 0; i < 3; i++) m1[i] = (a[i] + b[i]) / 2, m2[i] = (a[i] + c[i]) / 2, d[i] = m2[i] - m1[i];
  cross3(d, q, dq);
  cross3(p, q, pq);
  double pq2 = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
  if (pq2 <= 0) return 0;
  // For (0,0,0), (2,0,0), (0,2,0): m1 = (1,0,0), p = (0,-1,0), t = -1, so the centre is (1,1,0).
  double t = (dq[0] * pq[0] + dq[1] * pq[1] + dq[2] * pq[2]) / pq2;
  for (int i = 0; i < 3; i++) centre[i] = m1[i] + t * p[i];
  *radius = MY_point_dist(centre, a);
  return 1;
}
