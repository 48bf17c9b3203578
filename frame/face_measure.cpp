// Measures of one face: its area through a temporary sheet, its mid point
// and normal at the middle of its parameter ranges, and its area projected
// along a direction.
#define UF_CALL_SOURCE "my_func"
#include "my_func.h"

#include <math.h>
#include "uf_modl.h"
#include "uf_obj.h"

int MY_ask_face_area(tag_t face_tag, double *area) {
  if (area) *area = 0.0;
  tag_t sheet_tag = NULL_TAG;
  UF_CALL(UF_MODL_surface_peel_copy( face_tag, 0, &sheet_tag ));
  double acc_value[11] = {0.03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  double props[47] = {0};
  double stats[13] = {0};
  // A face the host cannot measure has no area here (reported): a made-up
  // one would let a caller pick or sort faces by a number nobody measured.
  double cm2 = 0.0;
  if (UF_CALL(UF_MODL_ask_mass_props_3d(&sheet_tag, 1, 2, 3, 1.0, 1, acc_value, props, stats)) == 0) cm2 = props[0];
  UF_CALL(UF_OBJ_delete_object( sheet_tag ));
  if (!(cm2 > 0.0)) return 0;
  if (area) *area = cm2 * 100.0;
  return 1;
}

int MY_ask_face_mid_point_normal(tag_t face, double point[3], double normal[3]) {
  double uv[4];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  double param[2] = {(uv[0] + uv[1]) / 2.0, (uv[2] + uv[3]) / 2.0};
  double u1[3], v1[3], u2[3], v2[3], radii[2];
  return UF_CALL(UF_MODL_ask_face_props(face, param, point, u1, v1, u2, v2, normal, radii)) == 0 ? 1 : 0;
}

namespace {

// Samples across each parameter of a face for its projection: the midpoint
// rule's error on a half turn of a cylinder stays below 1e-4 of its area.
constexpr int kProjectionSamples = 96;
// A face element turned less than this cosine towards the direction counts
// as seen edge-on.
constexpr double kEdgeOnCosine = 0.005;
// How near the sampled area of the parameter box must come to the face's
// measured area for the face to count as filling its box.
constexpr double kFilledBoxShare = 0.002;

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }


// The sampled area of the face's parameter box and of its part turned
// towards `dir` (by the cosine), the samples outside the face left out when
// `trimmed`; 0 when the face cannot be evaluated.
int sample_face(tag_t face, const double uv[4], const double dir[3], bool trimmed, double *whole, double *seen) {
  const int n = kProjectionSamples;
  double du = (uv[1] - uv[0]) / n, dv = (uv[3] - uv[2]) / n;
  double length = sqrt(dot3(dir, dir));
  *whole = *seen = 0;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      double param[2] = {uv[0] + (i + 0.5) * du, uv[2] + (k + 0.5) * dv};
      double point[3], su[3], sv[3], u2[3], v2[3], normal[3], radii[2];
      if (UF_MODL_ask_face_props(face, param, point, su, sv, u2, v2, normal, radii) != 0) return 0;
      if (trimmed) {
        int status = 0;
        if (UF_MODL_ask_point_containment(point, face, &status) != 0) return 0;
        if (status == UF_MODL_POINT_OUTSIDE) continue;
      }
      double cross[3] = {su[1] * sv[2] - su[2] * sv[1], su[2] * sv[0] - su[0] * sv[2], su[0] * sv[1] - su[1] * sv[0]};
      double element = sqrt(dot3(cross, cross)) * du * dv;
      *whole += element;
      double cosine = dot3(normal, dir) / length;
      if (cosine > kEdgeOnCosine) *seen += element * cosine;
    }
  return 1;
}

}  // namespace

int MY_ask_face_projected_area(tag_t face, const double dir[3], double area, double *projected) {
  *projected = 0.0;
  double uv[4];
  if (!(dot3(dir, dir) > 0) || !(area > 0) || UF_MODL_ask_face_uv_minmax(face, uv) != 0) return 0;
  double whole = 0, seen = 0;
  if (!sample_face(face, uv, dir, false, &whole, &seen)) return 0;
  // A face that fills its parameter box (its area the box's) needs no
  // point tests; a trimmed one is sampled again inside its edges only.
  if (fabs(whole - area) > kFilledBoxShare * area && !sample_face(face, uv, dir, true, &whole, &seen)) return 0;
  if (!(whole > 0)) return 0;
  // The samples give the share; the measured area gives the size.
  *projected = area * seen / whole;
  return 1;
}
