/* Geometric questions the face analysis asks of one face or edge: normals
   and radii at a point, a sample point of an edge, how a face stands to the
   machining direction, its smallest radius and whether it bulges out or in. */
#define UF_CALL_SOURCE "anay_face"
#include <math.h>

#include "planlib.h"
#include "geomlib.h"

#include "my_func.h"
#include "uf.h"
#include "uf_disp.h"
#include "uf_modl.h"
#include "uf_mtx.h"

static const double kDegPerRad = 57.29577951308235;

double unitize_vec3(const double in[3], double out[3])
{
  double len = sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int i = 0; i < 3; i++) out[i] = in[i] / len;
  return len;
}

/* The smaller angle between two vectors in degrees; 0 when the host fails. */
static double angle_deg(const double a[3], const double b[3])
{
  double small = 0, large = 0;
  double va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]};
  if (UF_CALL(UF_MODL_ask_vector_angle(va, vb, &small, &large)) != 0) return 0;
  return small * kDegPerRad;
}

int ask_face_radii_at_point(tag_t face, const double point[3], double normal[3], double *r_min, double *r_max)
{
  double ref[3] = {point[0], point[1], point[2]}, parm[2], fp[3];
  // A face that cannot be read at the point is reported, so that the
  // analysis that leaves it out does not pass for whole.
  if (UF_CALL(UF_MODL_ask_face_parm(face, ref, parm, fp)) != 0) {
    UF_DISP_set_highlight(face, 1);
    return 0;
  }
  double p[3], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, p, u1, v1, u2, v2, normal, radii)) != 0) return 0;
  double a = fabs(radii[0]), b = fabs(radii[1]);
  *r_min = a < b ? a : b;
  *r_max = a < b ? b : a;
  return 1;
}

int project_point_to_face(tag_t face, const double point[3], double face_point[3])
{
  double ref[3] = {point[0], point[1], point[2]}, parm[2], fp[3];
  if (UF_CALL(UF_MODL_ask_face_parm(face, ref, parm, fp)) != 0) return 0;
  double p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_props(face, parm, p, u1, v1, u2, v2, n, radii)) != 0) return 0;
  for (int i = 0; i < 3; i++) face_point[i] = fp[i];
  return 1;
}

/* The point and unit normal at given parameters of a face. */
static int face_point_normal_at(tag_t face, double u, double v, double point[3], double normal[3])
{
  double parm[2] = {u, v}, u1[3], v1[3], u2[3], v2[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, parm, point, u1, v1, u2, v2, normal, radii)) == 0;
}

int ask_face_centre_normal(tag_t face, double point[3], double normal[3])
{
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  return face_point_normal_at(face, (uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2, point, normal);
}

static double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

int face_against_dir(tag_t face, int direction)
{
  double d[3], p[3], n[3];
  if (!direction_code_vector(direction, d)) return 0;
  if (!ask_face_centre_normal(face, p, n)) return 0;
  return dot3(n, d) <= -0.001;
}

void ask_face_dir_state(tag_t face, int direction, char *against, char *flat)
{
  double d[3];
  *against = 0;
  *flat = 0;
  if (direction_code_vector(direction, d)) ask_face_state_along(face, d, against, flat);
}

void ask_face_state_along(tag_t face, const double d[3], char *against, char *flat)
{
  double p[3], n[3];
  *against = 0;
  *flat = 0;
  if (!ask_face_centre_normal(face, p, n)) return;
  *against = dot3(n, d) <= -0.001;
  int type = 0;
  if (UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0 || type != UF_MODL_PLANAR_FACE) return;
  *flat = MY_round_to_decimals(angle_deg(d, n), 2) == 0.0;
}

/* A fillet about the direction stands the same way whichever sense the
   torus axis was made with, so an axis against the direction counts too. */
int is_aligned_fillet_face(int face_type, const double axis[3], int direction)
{
  double d[3];
  if (!direction_code_vector(direction, d)) return 0;
  return is_fillet_aligned_along(face_type, axis, d);
}

int is_fillet_aligned_along(int face_type, const double axis[3], const double d[3])
{
  double a = angle_deg(axis, d);
  if (face_type == UF_MODL_TOROIDAL_FACE) return MY_equal_in_tol(0, a, 0.01) || MY_equal_in_tol(180, a, 0.01);
  if (face_type == UF_MODL_CYLINDRICAL_FACE) return MY_equal_in_tol(90, a, 0.01);
  return 0;
}

/* The radius is a size: the host's sign (concave or convex) is dropped. */
int ask_face_min_radius(tag_t face, double *radius)
{
  int n = 0;
  double radii[2], pos[6], params[4];
  if (UF_CALL(UF_MODL_ask_face_min_radii(face, &n, radii, pos, params)) != 0 || n < 1) return 0;
  *radius = fabs(radii[0]);
  return 1;
}

int with_view_calc_face_angl(int direction, tag_t face, double *angle)
{
  double d[3];
  *angle = 0;
  if (!direction_code_vector(direction, d)) {
    MY_show_catalogue_text("with_view_calc_face_angl_01:", PLAN_CATALOGUE);
    return 0;
  }
  return face_angle_along(d, face, angle);
}

int face_angle_along(const double d[3], tag_t face, double *angle)
{
  *angle = 0;
  int type = 0, norm_dir = 0;
  double p[3], dir[3], box[6], r = 0, rd = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, p, dir, box, &r, &rd, &norm_dir)) != 0) return 1;
  *angle = angle_deg(dir, d);
  return 1;
}

/* The bulge decided by one test point P against the centre C and its normal
   N: -1 concave, 1 convex, 0 not decisive. */
static int bulge_by_point(const double c[3], const double n[3], const double p[3])
{
  double v[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]}, u[3], mag = 0;
  if (UF_VEC3_unitize(v, 0.0001, &mag, u) != 0 || mag < 0.0001) return 0;
  double s = dot3(u, n);
  if (fabs(s) <= 0.001) return 0;
  return s > 0 ? -1 : 1;
}

int ask_face_bulge_sign(tag_t face)
{
  int type = 0, norm_dir = 0;
  double fp[3], dir[3], box[6], r = 0, rd = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, fp, dir, box, &r, &rd, &norm_dir)) != 0) return 1;
  if (type == UF_MODL_PLANAR_FACE) return 1;
  if (type == UF_MODL_TOROIDAL_FACE) return norm_dir == 1 ? 1 : -1;
  double uv[4], c[3], n[3];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 1;
  double um = (uv[0] + uv[1]) / 2, vm = (uv[2] + uv[3]) / 2;
  if (!face_point_normal_at(face, um, vm, c, n)) return 1;
  double params[2][2];
  if (type == UF_MODL_PARAMETRIC_FACE) {
    /* The pair across which the face bends more (smaller circle) shows it. */
    double pv[2][3], pu[2][3], nn[3], centre[3], r_v = 0, r_u = 0;
    if (!face_point_normal_at(face, um, uv[2], pv[0], nn) || !face_point_normal_at(face, um, uv[3], pv[1], nn) ||
        !face_point_normal_at(face, uv[0], vm, pu[0], nn) || !face_point_normal_at(face, uv[1], vm, pu[1], nn))
      return 1;
    if (!MY_circle_from_3_points(pv[0], c, pv[1], centre, &r_v)) return 1;
    if (!MY_circle_from_3_points(pu[0], c, pu[1], centre, &r_u)) return 1;
    if (r_u > r_v) {
      params[0][0] = um, params[0][1] = uv[2], params[1][0] = um, params[1][1] = uv[3];
    } else {
      params[0][0] = uv[0], params[0][1] = vm, params[1][0] = uv[1], params[1][1] = vm;
    }
  } else {
    params[0][0] = uv[0], params[0][1] = uv[2], params[1][0] = uv[1], params[1][1] = uv[3];
  }
  for (int i = 0; i < 2; i++) {
    double p[3], nn[3];
    if (!face_point_normal_at(face, params[i][0], params[i][1], p, nn)) return 1;
    int b = bulge_by_point(c, n, p);
    if (b != 0) return b;
  }
  return 1;
}
