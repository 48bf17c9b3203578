// The face questions of the electrode analysis that the automatic
// electrode's chain growth asks: where a point lands on a face, the normal
// and radii there, and the angle two faces make across their common edge.
#define UF_CALL_SOURCE "my_func"

#include <math.h>

#include "my_func.h"
#include "planlib.h"
#include "uf_disp.h"
#include "uf_modl.h"

static double unit_of(const double in[3], double out[3]) {
  double length = sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int a = 0; a < 3; ++a) out[a] = in[a] / length;
  return length;
}

static void cross3(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int ask_face_radii_at_point(tag_t face, const double point[3], double normal[3], double *r_min, double *r_max) {
  double p[3] = {point[0], point[1], point[2]}, parm[2], on[3];
  if (UF_CALL(UF_MODL_ask_face_parm(face, p, parm, on)) != 0) {
    UF_DISP_set_highlight(face, 1);
    return 0;
  }
  double at[3], du[3], dv[3], d2u[3], d2v[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, at, du, dv, d2u, d2v, normal, radii)) != 0) return 0;
  double a = fabs(radii[0]), b = fabs(radii[1]);
  *r_min = a < b ? a : b;
  *r_max = a < b ? b : a;
  return 1;
}

/* The host places a point on the bounded face (its nearest face point);
   from there a few Newton steps along the surface's derivatives find the
   point of the face's surface nearest to the point, which may lie beyond
   the face's edges: the containment test that follows tells the two
   apart. */
int project_point_to_face(tag_t face, const double point[3], double face_point[3]) {
  double p[3] = {point[0], point[1], point[2]}, parm[2], on[3];
  if (UF_CALL(UF_MODL_ask_face_parm(face, p, parm, on)) != 0) return 0;
  double at[3], du[3], dv[3], d2u[3], d2v[3], normal[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, at, du, dv, d2u, d2v, normal, radii)) != 0) return 0;
  for (int step = 0; step < 8; ++step) {
    double r[3] = {p[0] - at[0], p[1] - at[1], p[2] - at[2]};
    double a = dot3(du, du), b = dot3(du, dv), c = dot3(dv, dv), det = a * c - b * b;
    if (!(fabs(det) > 1e-18)) break;
    double su = (c * dot3(r, du) - b * dot3(r, dv)) / det, sv = (a * dot3(r, dv) - b * dot3(r, du)) / det;
    if (fabs(su) < 1e-12 && fabs(sv) < 1e-12) break;
    double next[2] = {parm[0] + su, parm[1] + sv};
    if (UF_MODL_ask_face_props(face, next, at, du, dv, d2u, d2v, normal, radii) != 0) break;
    parm[0] = next[0];
    parm[1] = next[1];
  }
  for (int a = 0; a < 3; ++a) face_point[a] = at[a];
  return 1;
}

/* Of the two directions across the edge in the face, the one whose probe
   0.1 away lands inside the face; 0 when both or neither do or a probe
   cannot be placed. */
static int direction_into_face(tag_t face, const double p[3], const double n[3], const double t[3], double v[3]) {
  double c1[3], c2[3], d[2][3];
  cross3(n, t, c1);
  cross3(t, n, c2);
  unit_of(c1, d[0]);
  unit_of(c2, d[1]);
  int found = -1;
  for (int i = 0; i < 2; ++i) {
    double probe[3], on[3];
    for (int a = 0; a < 3; ++a) probe[a] = p[a] + 0.1 * d[i][a];
    if (!project_point_to_face(face, probe, on)) return 0;
    int status = 0;
    if (UF_CALL(UF_MODL_ask_point_containment(on, face, &status)) != 0) return 0;
    if (status == UF_MODL_POINT_INSIDE || status == UF_MODL_POINT_ON_BOUNDARY) {
      if (found >= 0) return 0;
      found = i;
    }
  }
  if (found < 0) return 0;
  for (int a = 0; a < 3; ++a) v[a] = d[found][a];
  return 1;
}

static double angle_degrees(const double a[3], const double b[3]) {
  double small_angle = 0, large_angle = 0;
  double x[3] = {a[0], a[1], a[2]}, y[3] = {b[0], b[1], b[2]};
  UF_MODL_ask_vector_angle(x, y, &small_angle, &large_angle);
  return small_angle * 57.29577951308235;
}

int calc_face_pair_edge_angle(tag_t face_1, tag_t face_2, const double point[3], const double n1[3],
                              const double n2[3], int *kind, double *angle) {
  *kind = -1;
  *angle = 0;
  double d = dot3(n1, n2), between = angle_degrees(n1, n2);
  if (d >= 0 && between <= 0.1) {
    *kind = 0;
    *angle = 180;
    return 1;
  }
  if (fabs(d + 1) <= 0.01) {
    *kind = 2;
    *angle = 185;
    return 1;
  }
  double c[3], t[3], v[3], w[3];
  cross3(n1, n2, c);
  unit_of(c, t);
  if (!direction_into_face(face_1, point, n1, t, v) || !direction_into_face(face_2, point, n2, t, w)) return 0;
  double a = angle_degrees(v, w);
  int toward = dot3(v, n2) > 0;
  if (fabs(a) <= 0.05 || fabs(a - 180) <= 0.05) {
    *kind = 0;
    *angle = 180;
  } else if (fabs(a - 90) <= 0.05) {
    *kind = toward ? 1 : 2;
    *angle = toward ? 90 : 270;
  } else {
    *angle = toward ? a : 360 - a;
    *kind = *angle < 180 ? 1 : *angle > 180 ? 2 : 0;
  }
  return 1;
}
