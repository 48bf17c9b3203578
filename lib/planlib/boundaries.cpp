// Boundary records and plane transforms of planar and face-milling
// operations: a closed boundary round an electrode at a plane 0.3 beyond its
// top or base, a plane that follows the base or the top face, an open
// boundary from a line. The record's matrix is the machining frame's.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cstring>

#include "cut_level_rules.hpp"
#include "my_func.h"
#include "planbuild.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "uf_param.h"

using namespace cutlev;

namespace {

// The absolute axis and sign of an orientation code's tool axis.
bool axis_of(int code, Frame *f) {
  static const int kAxis[6] = {2, 2, 1, 1, 0, 0};
  int a = code / 100;
  if (a < 1 || a > 6 || code % 100 < 1 || code % 100 > 4) return false;
  f->axis = kAxis[a - 1];
  f->sign = a % 2 ? 1 : -1;
  f->code = code;
  return true;
}

// The record's matrix from the group's MCS and the frame of the code; false
// without an MCS or for a code that is not aligned.
bool fill_matrix(tag_t group, int code, UF_CAMBND_boundary_data_t *data, Frame *f) {
  tag_t csys = NULL_TAG, matrix = NULL_TAG;
  double origin[3];
  if (UF_CALL(UF_PARAM_ask_tag_value(group, UF_PARAM_MCS, &csys)) != 0 || csys == NULL_TAG) return false;
  if (UF_CALL(UF_CSYS_ask_csys_info(csys, &matrix, origin)) == 0) UF_CALL(UF_CSYS_ask_matrix_values(matrix, data->matrix));
  if (code == 0) {
    Frame g;
    if (!frame_of(group, &g)) return false;
    code = g.code;
  }
  return axis_of(code, f);
}

// The frame an electrode read in its own frame is measured in: its own
// axes, in which the machining frame (Z against its base bottom's normal)
// stands as an upright electrode's does (Z down). False when the group's
// frame does not run so. An electrode along the absolute axes: fill_matrix.
bool frame_for(const elec_cam_data *e, tag_t group, int code, UF_CAMBND_boundary_data_t *data, Frame *f) {
  if (!e || !e->elec_data.own_frame) return fill_matrix(group, code, data, f);
  Frame g;
  if (!fill_matrix(group, 201, data, f) || !frame_of(group, &g)) return false;
  const double *own_z = e->elec_data.frame_axes + 6;
  return g.code == 0 && g.z[0] * own_z[0] + g.z[1] * own_z[1] + g.z[2] * own_z[2] < -0.999999;
}

// A point the record's coordinates give (the electrode's own frame, or
// absolute) where the host takes it, in the absolute axes.
void to_absolute(const elec_cam_data *e, double p[3]) {
  double a[3];
  elec_point_to_absolute(e, p, a);
  std::memcpy(p, a, sizeof a);
}

// Centre across the axis, the coordinate on the axis as given.
void across(const Frame &f, const double min[3], const double max[3], double on_axis, double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = (min[i] + max[i]) / 2;
  out[f.axis] = on_axis;
}

double top_coord(const Frame &f, const double min[3], const double max[3]) { return f.sign > 0 ? max[f.axis] : min[f.axis]; }
double bottom_coord(const Frame &f, const double min[3], const double max[3]) {
  return f.sign > 0 ? min[f.axis] : max[f.axis];
}

tag_t plane_xform(tag_t parent, const double origin[3], const UF_CAMBND_boundary_data_t &data) {
  double o[3] = {origin[0], origin[1], origin[2]};
  double x[3] = {data.matrix[0], data.matrix[1], data.matrix[2]}, y[3] = {data.matrix[3], data.matrix[4], data.matrix[5]};
  tag_t xform = NULL_TAG;
  UF_CALL(UF_SO_create_xform_doubles(parent, UF_SO_update_within_modeling, o, x, y, 1.0, &xform));
  return xform;
}

void closed_record(UF_CAMBND_boundary_data_t *data) {
  std::memset(data, 0, sizeof *data);
  data->material_side = 1;
}

// The lowest height of the base face points of the electrodes with a base.
bool lowest_base_height(const Frame &f, const elec_cam_data *list, double *height) {
  bool any = false;
  for (const elec_cam_data *e = list; e; e = e->next) {
    if (e->elec_data.whole_solid) continue;
    double h = f.sign * e->elec_data.edm_face_centre[f.axis];
    if (!any || h < *height) *height = h;
    any = true;
  }
  return any;
}

}  // namespace

int set_bound_matrix_from_mcs(tag_t group, UF_CAMBND_boundary_data_t *data) {
  std::memset(data, 0, sizeof *data);
  data->plane_type = 1;
  Frame f;
  return fill_matrix(group, 0, data, &f) ? 1 : 0;
}

static int top_face_record(const elec_cam_data *e, int code, tag_t group, bool above_top, const char *refused_key,
                           UF_CAMBND_boundary_data_t *data, tag_t *xform) {
  *xform = NULL_TAG;
  if (!e || e->elec_data.whole_solid || e->elec_data.elec_edm_face == NULL_TAG) {
    planner_message(refused_key);
    return 0;
  }
  closed_record(data);
  Frame f;
  if (!frame_for(e, group, code, data, &f)) return 0;
  const double *mn = e->elec_data.elec_box_min, *mx = e->elec_data.elec_box_max;
  double level = above_top ? top_coord(f, mn, mx) : e->elec_data.edm_face_centre[f.axis];
  across(f, mn, mx, level + 0.3 * f.sign, data->origin);
  to_absolute(e, data->origin);
  double at[3] = {e->elec_data.edm_face_centre[0], e->elec_data.edm_face_centre[1], e->elec_data.edm_face_centre[2]};
  to_absolute(e, at);
  *xform = plane_xform(e->elec_data.elec_edm_face, at, *data);
  return 1;
}

int create_top_face_bound_data_and_edm_plane_xfor(const elec_cam_data *e, int code, tag_t group,
                                                  UF_CAMBND_boundary_data_t *data, tag_t *xform) {
  return top_face_record(e, code, group, true, "create_top_face_bound_data_and_edm_plane_xfor_01", data, xform);
}

int create_top_face_bound_data_and_edm_plane_xform_1(const elec_cam_data *e, int code, tag_t group,
                                                     UF_CAMBND_boundary_data_t *data, tag_t *xform) {
  return top_face_record(e, code, group, false, "create_top_face_bound_data_and_edm_plane_xform_1", data, xform);
}

int create_base_plane_bound_data(const elec_cam_data *e, int code, tag_t group, UF_CAMBND_boundary_data_t *data,
                                 tag_t *xform) {
  *xform = NULL_TAG;
  closed_record(data);
  Frame f;
  if (!e || !frame_for(e, group, code, data, &f)) return 0;
  const double *mn = e->elec_data.elec_box_min, *mx = e->elec_data.elec_box_max;
  across(f, mn, mx, e->elec_data.edm_face_centre[f.axis] + 0.3 * f.sign, data->origin);
  double origin[3];
  across(f, mn, mx, bottom_coord(f, mn, mx), origin);
  to_absolute(e, data->origin);
  to_absolute(e, origin);
  *xform = plane_xform(e->elec_data.elec_top_face, origin, *data);
  return 1;
}

int create_all_elec_plane_bound_data(const elec_cam_data *list, const elec_cam_data *e, int code, tag_t group,
                                     UF_CAMBND_boundary_data_t *data, tag_t *xform) {
  *xform = NULL_TAG;
  closed_record(data);
  Frame f;
  double lowest = 0;
  if (!e || !frame_for(e, group, code, data, &f) || !lowest_base_height(f, list, &lowest)) return 0;
  const double *mn = e->elec_data.elec_box_min, *mx = e->elec_data.elec_box_max;
  across(f, mn, mx, f.sign * lowest + 0.3 * f.sign, data->origin);
  double origin[3];
  across(f, mn, mx, bottom_coord(f, mn, mx), origin);
  to_absolute(e, data->origin);
  to_absolute(e, origin);
  *xform = plane_xform(e->elec_data.elec_top_face, origin, *data);
  return 1;
}

int create_top_plane_bound_data(const elec_cam_data *e, int code, tag_t group, UF_CAMBND_boundary_data_t *data,
                                tag_t *xform) {
  *xform = NULL_TAG;
  closed_record(data);
  Frame f;
  if (!e || !frame_for(e, group, code, data, &f)) return 0;
  const double *mn = e->elec_data.elec_box_min, *mx = e->elec_data.elec_box_max;
  across(f, mn, mx, top_coord(f, mn, mx) + 0.3 * f.sign, data->origin);
  double origin[3];
  across(f, mn, mx, bottom_coord(f, mn, mx), origin);
  to_absolute(e, data->origin);
  to_absolute(e, origin);
  *xform = plane_xform(e->elec_data.elec_top_face, origin, *data);
  return 1;
}

int create_line_bound_data(tag_t line, tag_t group, UF_CAMBND_boundary_data_t *data, tag_t *xform) {
  *xform = NULL_TAG;
  std::memset(data, 0, sizeof *data);
  data->boundary_type = 1;
  data->material_side = 2;
  Frame f;
  UF_CURVE_line_t l;
  if (!fill_matrix(group, 0, data, &f) || UF_CALL(UF_CURVE_ask_line_data(line, &l)) != 0) return 0;
  std::memcpy(data->origin, l.start_point, sizeof data->origin);
  *xform = plane_xform(line, l.start_point, *data);
  return 1;
}

int check_elec_top_over_bases(const elec_cam_data *list, const elec_cam_data *e, int code) {
  Frame f;
  double lowest = 0;
  // An electrode in its own frame is measured there as upright (Z down).
  if (!e || !axis_of(e->elec_data.own_frame ? 201 : code, &f) || !lowest_base_height(f, list, &lowest)) return 0;
  double bottom = f.sign * bottom_coord(f, e->elec_data.elec_box_min, e->elec_data.elec_box_max);
  return bottom <= lowest ? 1 : 0;
}
