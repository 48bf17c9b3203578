/* The planner's machining frame: its own MCS group, the groups named in the
   dialog, the machining angle of a face set and the box of all electrodes. */
#define UF_CALL_SOURCE "operation_row_planner"
#include <math.h>

#include "planlib.h"

#include "my_func.h"
#include "geomlib.h"
#include "uf_cam.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_param.h"

// Lets the rest of the planner work in absolute or electrode axes without caring which a record
// uses. A record with own_frame set goes through its frame_axes; others keep absolute coordinates.
// The MCS lookups go by object name, and the angle and box functions reduce a set of faces or
// records to a single result.
static const double kDegPerRad = 57.29577951308235;

tag_t find_mcs_group_by_name(const char *name)
{
  tag_t o = NULL_TAG;
  // The cycle call continues from the tag in o, so o must keep its value between rounds; other
  // objects of the same name are passed over.
  while (UF_OBJ_cycle_by_name(name, &o) == 0 && o != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && type == 105 && subtype == 30) return o;
  }
  return NULL_TAG;
}

tag_t ask_mcs_group_csys(tag_t mcs_group)
{
  tag_t csys = NULL_TAG;
  if (mcs_group == NULL_TAG || UF_CALL(UF_PARAM_ask_tag_value(mcs_group, UF_PARAM_MCS, &csys)) != 0) return NULL_TAG;
  return csys;
}

int get_mcs_kx(tag_t *mcs)
{
  *mcs = find_mcs_group_by_name("MCS_KX_0");
  // The group is already in mcs if the CAM session then fails to start, so callers must go by the
  // return value.
  if (*mcs == NULL_TAG) return 0;
  logical running = 0;
  UF_CAM_is_session_initialized(&running);
  if (!running && UF_CALL(UF_CAM_init_session()) != 0) {
    MY_show_catalogue_text("get_mcs_kx_01:", PLAN_CATALOGUE);
    return 0;
  }
  return 1;
}

// Returns 1 with an angle, 0 when no face is a candidate and -1 when a read failed.
int calc_faces_mach_angle(const tag_t *faces, int count, double *angle)
{
  *angle = 0;
  int found = 0;
  // Starting below zero lets an upright face win, although its box may have no area in XY. Of
  // equal areas the first face stays.
  double best_area = -1, best_angle = 0;
  // A face whose centre, normal or box cannot be read (reported) could be
  // the largest: no angle is taken from the others, the search fails. A
  // face without edges has no box and is no candidate.
  const int failures_before = MY_reported_call_failures();
  for (int i = 0; i < count; i++) {
    double uv[4], parm[2], p[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    if (UF_CALL(UF_MODL_ask_face_uv_minmax(faces[i], uv)) != 0) return -1;
    parm[0] = (uv[0] + uv[1]) / 2, parm[1] = (uv[2] + uv[3]) / 2;
    if (UF_CALL(UF_MODL_ask_face_props(faces[i], parm, p, u1, v1, u2, v2, n, radii)) != 0) return -1;
    const double y_axis[3] = {0, 1, 0}, z_axis[3] = {0, 0, 1};
    double a = 0;
    // The angle of the normal is measured about Z, starting from +Y.
    if (UF_CALL(UF_VEC3_angle_between(y_axis, n, z_axis, &a)) != 0) return -1;
    double mn[3], mx[3];
    if (!MY_face_box_edge(faces[i], mn, mx)) {
      if (MY_reported_call_failures() != failures_before) return -1;
      continue;
    }
    double area = (mx[0] - mn[0]) * (mx[1] - mn[1]);
    if (area > best_area) best_area = area, best_angle = a * kDegPerRad, found = 1;
  }
  if (!found) return 0;
  // Whole degrees, with a full turn folded back: 89.6 gives 90, and 359.7 gives 360 and so 0.
  double whole = floor(best_angle + 0.5);
  *angle = whole == 360 ? 0 : whole;
  return 1;
}

int get_all_solid_min_ma(const elec_cam_data *list, double min[3], double max[3])
{
  for (int i = 0; i < 3; i++) min[i] = max[i] = 0;
  if (list == NULL) {
    MY_show_catalogue_text("get_all_solid_min_ma_01:", PLAN_CATALOGUE);
    return 0;
  }
  // Starting from the first record keeps the origin out of the box: a single electrode from 50 to
  // 80 must not give 0 to 80.
  for (int i = 0; i < 3; i++) min[i] = list->elec_data.elec_box_min[i], max[i] = list->elec_data.elec_box_max[i];
  for (const elec_cam_data *e = list->next; e; e = e->next)
    for (int i = 0; i < 3; i++) {
      if (e->elec_data.elec_box_min[i] < min[i]) min[i] = e->elec_data.elec_box_min[i];
      if (e->elec_data.elec_box_max[i] > max[i]) max[i] = e->elec_data.elec_box_max[i];
    }
  return 1;
}

int elec_face_box(const elec_cam_data *e, tag_t face, double lo[3], double hi[3])
{
  static const double kOrigin[3] = {0, 0, 0};
  if (e && e->elec_data.own_frame)
    return MY_face_box_dist_method_wcs_math(face, kOrigin, e->elec_data.frame_axes, lo, hi);
  return MY_face_box_edge(face, lo, hi);
}

int elec_direction_vector(const elec_cam_data *e, int direction, double v[3])
{
  double own[3];
  if (!direction_code_vector(direction, own)) return 0;
  elec_point_to_absolute(e, own, v);
  return 1;
}

void absolute_point_to_elec(const elec_cam_data *e, const double p[3], double out[3])
{
  // The copy allows p and out to be the same array, as edge_outside_root_band passes them.
  double q[3] = {p[0], p[1], p[2]};
  const int own = e && e->elec_data.own_frame;
  const double *m = own ? e->elec_data.frame_axes : NULL;
  // Each row of frame_axes is one axis, and no offset is applied: with a first row of (0,1,0) the
  // point (3,7,0) gets 7 as its first coordinate.
  for (int i = 0; i < 3; i++) out[i] = own ? q[0] * m[3 * i] + q[1] * m[3 * i + 1] + q[2] * m[3 * i + 2] : q[i];
}

