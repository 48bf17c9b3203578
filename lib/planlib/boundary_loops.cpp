// Part boundaries shared by the planar builds of the planner and of template
// programming: the edge loops of an electrode's EDM face, the plane of each
// part boundary with the floor plane, and the member data of line boundaries.
#define UF_CALL_SOURCE "operation_row_planner"
#include <cmath>
#include <cstring>

#include "my_func.h"
#include "planbuild.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_param.h"

int ask_face_loops_of_type(tag_t face, int type, face_edge_loops *out) {
  std::memset(out, 0, sizeof *out);
  uf_loop_p_t loops = nullptr;
  if (UF_CALL(UF_MODL_ask_face_loops(face, &loops)) != 0) return 0;
  int n = 0, ok = 1;
  // Each read is reported (the build is then taken back): a loop read short
  // is a boundary that leaves an edge out.
  UF_CALL(UF_MODL_ask_loop_list_count(loops, &n));
  for (int i = 0; i < n && out->count < PLAN_FACE_LOOP_MAX && ok; ++i) {
    int t = 0;
    uf_list_p_t edges = nullptr;
    if (UF_CALL(UF_MODL_ask_loop_list_item(loops, i, &t, &edges)) != 0 || t != type) continue;
    int m = 0;
    UF_CALL(UF_MODL_ask_list_count(edges, &m));
    if (m <= 0) continue;
    int err = 0;
    tag_t *loop = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(m * sizeof(tag_t)), &err));
    if (!loop) {
      prompt_allocate_memory_er();
      ok = 0;
      break;
    }
    // only the edges read stand in the loop: no null tag among them
    int read = 0;
    for (int k = 0; k < m; ++k)
      if (UF_CALL(UF_MODL_ask_list_item(edges, k, &loop[read])) == 0) ++read;
    out->edges[out->count] = loop;
    out->edge_count[out->count++] = read;
  }
  UF_MODL_delete_loop_list(&loops);
  if (!ok) free_face_edge_loops(out);
  return ok;
}

int get_edm_body_boun(tag_t face, face_edge_loops *out) { return ask_face_loops_of_type(face, 2, out); }

namespace {

// How far into the head the outline is cut: well inside the band between
// the EDM face and the cavity's rim, well past the kernel's tolerance.
constexpr double kOutlineDepth = 0.02;

// The electrode cut by the plane through `point` along `normal` (the whole
// body: a head face that rises past the EDM face beside the datum chamfer
// may be counted with the base's): the curves, kept in the part (a
// boundary holds its curves) and blanked; none when the plane misses the
// body. 0 after a report.
int head_section(const cam_elec_data *d, const double point[3], const double normal[3], face_edge_loops *out) {
  double p[3] = {point[0], point[1], point[2]}, n[3] = {normal[0], normal[1], normal[2]};
  tag_t plane = NULL_TAG, section = NULL_TAG;
  if (UF_CALL(UF_MODL_create_fixed_dplane(p, n, &plane)) != 0) return 0;
  tag_t plane_set[1] = {plane}, body_set[1] = {d->elec_tag};
  int ok = UF_CALL(UF_CURVE_create_int_object(1, plane_set, 1, body_set, &section)) == 0;
  int count = 0;
  tag_t *curves = nullptr;
  if (ok) ok = UF_CALL(UF_CURVE_ask_int_curves(section, &count, &curves)) == 0;
  UF_CALL(UF_OBJ_delete_object(plane));
  if (!ok || count <= 0) {
    if (curves) UF_free(curves);
    // An empty cut leaves nothing in the part.
    if (section != NULL_TAG) UF_CALL(UF_OBJ_delete_object(section));
    return ok;
  }
  for (int i = 0; i < count; ++i) UF_CALL(UF_OBJ_set_blank_status(curves[i], UF_OBJ_BLANKED));
  out->edges[0] = curves;
  out->edge_count[0] = count;
  out->count = 1;
  return 1;
}

}  // namespace

int get_edm_head_outline(const elec_cam_data *e, face_edge_loops *out) {
  const cam_elec_data *d = &e->elec_data;
  if (!get_edm_body_boun(d->elec_edm_face, out)) return 0;
  if (out->count > 0 || d->whole_solid || d->head_face_count <= 0) return 1;
  int type = 0, norm_dir = 0;
  double point[3], dir[3], box[6], radius = 0, rad_data = 0;
  if (UF_CALL(UF_MODL_ask_face_data(d->elec_edm_face, &type, point, dir, box, &radius, &rad_data, &norm_dir)) != 0)
    return 0;
  if (type != UF_MODL_PLANAR_FACE) return 1;
  // The cut lies on the head's side of the face, away from the base's
  // bottom face: in the base it would take the base's outline instead.
  double bottom[3], bottom_dir[3];
  if (d->elec_top_face == NULL_TAG) return 1;
  if (UF_CALL(UF_MODL_ask_face_data(d->elec_top_face, &type, bottom, bottom_dir, box, &radius, &rad_data,
                                    &norm_dir)) != 0)
    return 0;
  double along = 0;
  for (int k = 0; k < 3; ++k) along += (bottom[k] - point[k]) * dir[k];
  if (std::fabs(along) < kOutlineDepth) return 1;
  double at[3];
  for (int k = 0; k < 3; ++k) at[k] = point[k] + (along > 0 ? -kOutlineDepth : kOutlineDepth) * dir[k];
  return head_section(d, at, dir, out);
}

void free_face_edge_loops(face_edge_loops *loops) {
  for (int i = 0; i < loops->count; ++i)
    if (loops->edges[i]) UF_free(loops->edges[i]);
  std::memset(loops, 0, sizeof *loops);
}

void set_part_boundary_planes(tag_t oper, const UF_CAMBND_boundary_data_t *data, tag_t xform, int first_only) {
  int n = 0;
  tag_t *boundaries = nullptr;
  if (UF_CALL(UF_CAMBND_ask_boundaries(oper, UF_CAM_part, &n, &boundaries)) == 0) {
    double origin[3] = {data->origin[0], data->origin[1], data->origin[2]}, matrix[9];
    std::memcpy(matrix, data->matrix, sizeof matrix);
    for (int i = 0; i < n && (!first_only || i == 0); ++i)
      UF_CALL(UF_CAMBND_set_boundary_plane(boundaries[i], origin, matrix));
    if (boundaries) UF_free(boundaries);
  }
  if (xform != NULL_TAG) UF_CALL(UF_PARAM_set_tag_value(oper, UF_PARAM_FLOOR_PLANE, xform));
}

void set_line_member_app_data(UF_CAMGEOM_app_data_t members[3]) {
  // Only the tolerances and the feed are meant; every other field is zeroed
  // so that the host reads no stock or offset left over from the stack.
  std::memset(members, 0, 3 * sizeof members[0]);
  for (int i = 0; i < 3; ++i) {
    members[i].tolerances[0] = members[i].tolerances[1] = 0.01;
    members[i].feed_unit = 1;
    members[i].feed_value = 1000;
  }
}
