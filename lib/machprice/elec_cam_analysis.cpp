/* The electrode analysis for CAM: the base of an electrode (marked faces,
   an EDM direction face, the geometry of the solid's box, or faces coloured
   as base EDM faces), its head faces, and the faces sorted by their angle to
   the tool axis, with small flat lands joining the shallow classes they blend
   into. The planner and the machining-time command both work on it. */
#define UF_CALL_SOURCE "my_func_cam"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "machprice.h"
#include "plan_lists.h"

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_modl.h"
#include "uf_mtx.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"

static const double kDegPerRad = 57.29577951308235;

/* ---- Small helpers ---------------------------------------------------- */

static std::vector<tag_t> body_faces(tag_t body) { return plan_body_faces(body); }

static int face_type(tag_t face)
{
  int t = 0;
  return UF_CALL(UF_MODL_ask_face_type(face, &t)) == 0 ? t : 0;
}

static void round_box(double mn[3], double mx[3])
{
  for (int i = 0; i < 3; i++) mn[i] = MY_round_to_decimals(mn[i], 3), mx[i] = MY_round_to_decimals(mx[i], 3);
}

/* The solid's or a face's box by the analysis's box mode. */
static int solid_box_by_mode(tag_t solid, int mode, double mn[3], double mx[3])
{
  if (mode == 1) return MY_solid_box_edge(solid, mn, mx);
  if (mode == 2) return MY_solid_box_edge_box(solid, mn, mx);
  return MY_solid_box_iso(solid, mn, mx);
}
static int face_box_by_mode(tag_t face, int mode, double mn[3], double mx[3])
{
  if (mode == 1) return MY_face_box_edge(face, mn, mx);
  if (mode == 2) return MY_face_box_edge_box(face, mn, mx);
  return MY_face_box_iso(face, mn, mx);
}

/* The axis index (0 X, 1 Y, 2 Z) of a direction code. */
static int code_axis(int dir) { return abs(dir) == 1 ? 2 : abs(dir) == 2 ? 1 : 0; }

/* The direction code of an outward normal: Z first, then Y, then X, each
   when its component is at least 0.5 in size; 1 when none is. */
static int normal_dir_code(const double n[3])
{
  if (fabs(n[2]) >= 0.5) return n[2] > 0 ? 1 : -1;
  if (fabs(n[1]) >= 0.5) return n[1] > 0 ? -2 : 2;
  if (fabs(n[0]) >= 0.5) return n[0] > 0 ? 3 : -3;
  return 1;
}

static int centre_normal(tag_t face, double p[3], double n[3])
{
  double uv[4], parm[2], u1[3], v1[3], u2[3], v2[3], radii[2];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  parm[0] = (uv[0] + uv[1]) / 2, parm[1] = (uv[2] + uv[3]) / 2;
  return UF_CALL(UF_MODL_ask_face_props(face, parm, p, u1, v1, u2, v2, n, radii)) == 0;
}

/* 1 when the solid tag is a solid body; else its message and 0. */
static int check_solid_tag(tag_t solid)
{
  if (solid == NULL_TAG) {
    uc1601("err! elec_tag is null.", 1);
    return 0;
  }
  int type = 0, subtype = 0, body_type = 0;
  if (UF_OBJ_ask_type_and_subtype(solid, &type, &subtype) != 0 || type != UF_solid_type || subtype != UF_solid_body_subtype) {
    uc1601("err! elec_tag is not solid_body type!", 1);
    return 0;
  }
  if (UF_MODL_ask_body_type(solid, &body_type) != 0 || body_type != UF_MODL_SOLID_BODY) {
    uc1601("err! elec_tag is not MODL_SOLID_BODY type!", 1);
    return 0;
  }
  return 1;
}

static void clear_elec_data(cam_elec_data *d)
{
  UF_free(d->head_faces);
  memset(d, 0, sizeof *d);
}

/* The two cross axes of an axis. */
static void cross_axes(int axis, int *a, int *b)
{
  *a = axis == 0 ? 1 : 0;
  *b = axis == 2 ? 1 : 2;
}

static int same_range(const double mn1[3], const double mx1[3], const double mn2[3], const double mx2[3], int i, double tol)
{
  return fabs(mn1[i] - mn2[i]) <= tol && fabs(mx1[i] - mx2[i]) <= tol;
}

/* The level of the EDM face along the axis: a vertex of its longest
   straight edge, else its edge box. */
static void refine_edm_level(tag_t edm, int axis, double mn[3], double mx[3])
{
  double p[3], a[3], b[3];
  if (MY_face_len_edge_one_point(edm, p)) mn[axis] = mx[axis] = p[axis];
  else if (MY_face_box_edge(edm, a, b)) mn[axis] = a[axis], mx[axis] = b[axis];
}

static const double kAbsoluteOrigin[3] = {0, 0, 0};

/* A face's box along the absolute axes (iso box), or along the frame's
   axes (exact, by the distance method) when axes is given. */
static int face_box_in(tag_t face, const double *axes, double mn[3], double mx[3])
{
  return axes ? MY_face_box_dist_method_wcs_math(face, kAbsoluteOrigin, axes, mn, mx) : MY_face_box_iso(face, mn, mx);
}

/* Collects the head faces on the body side of the EDM level, with their box
   (faces by the iso box, or in the frame of axes when given; rounded when
   asked); the EDM face is left out. 0 when a face cannot be boxed. */
static int collect_head_faces(cam_elec_data *d, int dir, double level, tag_t skip, int rounded, const double *axes)
{
  int axis = code_axis(dir);
  /* Body toward minus along the axis for 1, -2 and 3; toward plus for -1, 2, -3. */
  int toward_minus = dir == 1 || dir == -2 || dir == 3;
  std::vector<tag_t> head;
  double bmn[3] = {0, 0, 0}, bmx[3] = {0, 0, 0};
  for (tag_t f : body_faces(d->elec_tag)) {
    if (f == skip && skip != NULL_TAG) continue;
    double mn[3], mx[3];
    // A face whose box cannot be measured (reported) is not left out of the
    // head: the analysis fails, and the next method measures again.
    if (!face_box_in(f, axes, mn, mx)) return 0;
    if (rounded) round_box(mn, mx);
    int on_body = toward_minus ? mx[axis] <= level + 0.15 && mn[axis] <= level - 0.15
                               : mn[axis] >= level - 0.15 && mx[axis] >= level + 0.15;
    if (!on_body) continue;
    if (head.empty()) memcpy(bmn, mn, sizeof bmn), memcpy(bmx, mx, sizeof bmx);
    for (int i = 0; i < 3; i++) bmn[i] = fmin(bmn[i], mn[i]), bmx[i] = fmax(bmx[i], mx[i]);
    head.push_back(f);
  }
  if (!head.empty()) {
    int err = 0;
    d->head_faces = (tag_t *)UF_allocate_memory((unsigned)(head.size() * sizeof(tag_t)), &err);
    if (d->head_faces == NULL) return 0;
    memcpy(d->head_faces, head.data(), head.size() * sizeof(tag_t));
    d->head_face_count = (int)head.size();
    memcpy(d->elec_body_min, bmn, sizeof bmn);
    memcpy(d->elec_body_max, bmx, sizeof bmx);
    for (int i = 0; i < 3; i++)
      d->elec_box_min[i] = fmin(d->elec_box_min[i], bmn[i]), d->elec_box_max[i] = fmax(d->elec_box_max[i], bmx[i]);
  }
  return 1;
}

/* The planar faces covering a whole side of the solid's box (both cross
   ranges equal and lying at the solid's minimum or maximum); none when a
   face cannot be boxed (reported): it could be one of them. */
static std::vector<tag_t> side_covering_faces(tag_t solid, int mode, const double smn[3], const double smx[3])
{
  std::vector<tag_t> out;
  for (tag_t f : body_faces(solid)) {
    if (face_type(f) != UF_MODL_PLANAR_FACE) continue;
    double mn[3], mx[3];
    if (!face_box_by_mode(f, mode, mn, mx)) return std::vector<tag_t>();
    round_box(mn, mx);
    for (int axis = 0; axis < 3; axis++) {
      int a, b;
      cross_axes(axis, &a, &b);
      if (!same_range(mn, mx, smn, smx, a, 0) || !same_range(mn, mx, smn, smx, b, 0)) continue;
      if ((mn[axis] == smn[axis] && mx[axis] == smn[axis]) || (mn[axis] == smx[axis] && mx[axis] == smx[axis])) {
        out.push_back(f);
        break;
      }
    }
  }
  return out;
}

/* ---- The base analysis ------------------------------------------------ */

int analy_elec_data_cam(tag_t solid, elec_cam_data *rec, int mode)
{
  if (!check_solid_tag(solid)) return 0;
  cam_elec_data *d = &rec->elec_data;
  clear_elec_data(d);
  d->elec_tag = solid;
  double smn[3], smx[3];
  if (!solid_box_by_mode(solid, mode, smn, smx)) memset(smn, 0, sizeof smn), memset(smx, 0, sizeof smx);
  round_box(smn, smx);
  memcpy(d->elec_box_min, smn, sizeof smn);
  memcpy(d->elec_box_max, smx, sizeof smx);

  /* A marked base is valid when its EDM face spans the solid across the direction. */
  tag_t m_edm = NULL_TAG, m_bottom = NULL_TAG, edm = NULL_TAG, bottom = NULL_TAG;
  int m_dir = 0, dir = 0, valid_marked = 0;
  double emn[3], emx[3];
  if (MY_ask_elec_base_faces(solid, &m_edm, &m_bottom, &m_dir) && MY_face_box_iso(m_edm, emn, emx)) {
    round_box(emn, emx);
    int a, b;
    cross_axes(code_axis(m_dir), &a, &b);
    if (same_range(emn, emx, smn, smx, a, 0.01) && same_range(emn, emx, smn, smx, b, 0.01)) {
      valid_marked = 1;
      refine_edm_level(m_edm, code_axis(m_dir), emn, emx);
    }
  }

  tag_t dir_face = NULL_TAG;
  int face_dir = 0;
  double dir_pt[3];
  if (MY_get_elec_edm_dir_face(solid, &dir_face, &face_dir, dir_pt)) {
    double fmn[3], fmx[3];
    d->whole_solid = 1;
    d->elec_dir = face_dir;
    if (MY_face_box(dir_face, fmn, fmx))
      for (int i = 0; i < 3; i++) d->edm_face_centre[i] = (fmn[i] + fmx[i]) / 2;
    if (valid_marked && m_dir == face_dir) {
      d->elec_top_face = m_bottom, d->elec_edm_face = m_edm;
    } else {
      std::vector<tag_t> sides = side_covering_faces(solid, mode, smn, smx);
      d->elec_top_face = sides.empty() ? NULL_TAG : sides[0];
    }
    MY_box_side_min_dist(solid, d->elec_dir, d->elec_box_min, d->elec_box_max);
    return 1;
  }

  if (valid_marked) {
    edm = m_edm, bottom = m_bottom, dir = m_dir;
  } else {
    std::vector<tag_t> sides = side_covering_faces(solid, mode, smn, smx);
    double p[3], n[3], bmn[3], bmx[3];
    if (sides.size() != 1 || !centre_normal(sides[0], p, n) || !face_box_by_mode(sides[0], mode, bmn, bmx)) goto failed;
    bottom = sides[0];
    dir = normal_dir_code(n);
    round_box(bmn, bmx);
    for (tag_t f : body_faces(solid)) {
      if (f == bottom || face_type(f) != UF_MODL_PLANAR_FACE) continue;
      double mn[3], mx[3];
      if (!face_box_by_mode(f, mode, mn, mx)) goto failed;   // it could be the EDM face
      round_box(mn, mx);
      int level_axis = -1;
      if (same_range(mn, mx, bmn, bmx, 0, 0) && same_range(mn, mx, bmn, bmx, 1, 0)) level_axis = 2;
      else if (same_range(mn, mx, bmn, bmx, 0, 0) && same_range(mn, mx, bmn, bmx, 2, 0)) level_axis = 1;
      else if (same_range(mn, mx, bmn, bmx, 1, 0) && same_range(mn, mx, bmn, bmx, 2, 0)) level_axis = 0;
      if (level_axis < 0) continue;
      edm = f;
      memcpy(emn, mn, sizeof emn), memcpy(emx, mx, sizeof emx);
      refine_edm_level(f, level_axis, emn, emx);
      break;
    }
    if (edm == NULL_TAG) goto failed;
  }
  d->elec_top_face = bottom;
  d->elec_edm_face = edm;
  d->elec_dir = dir;
  for (int i = 0; i < 3; i++) d->edm_face_centre[i] = (emn[i] + emx[i]) / 2;
  MY_box_side_min_dist(solid, dir, d->elec_box_min, d->elec_box_max);
  if (!collect_head_faces(d, dir, d->edm_face_centre[code_axis(dir)], edm, 1, NULL)) goto failed;
  return 1;

failed:
  clear_elec_data(d);
  d->elec_tag = solid;
  memcpy(d->elec_box_min, smn, sizeof smn);
  memcpy(d->elec_box_max, smx, sizeof smx);
  d->elec_dir = -1;
  d->whole_solid = 1;
  if (mode == 3) {
    MY_show_catalogue_text("analy_elec_data_cam_01:", "D:\\kx_conf\\lang\\operation_row_planner.txt");
    return 1;
  }
  return 0;
}

/* ---- A base tilted off the absolute axes ------------------------------ */

/* 1 when the unit vector lies along an absolute axis (within 0.001 a
   component): the absolute analysis reads such a base exactly. */
static int along_absolute_axis(const double n[3])
{
  for (int i = 0; i < 3; i++)
    if (fabs(fabs(n[i]) - 1) <= 0.001) return 1;
  return 0;
}

/* The record of a marked base measured in the frame of axes (Z the bottom's
   outward normal, so the head lies toward minus Z as for direction 1): its
   EDM face spans the solid across the frame and lies flat in it. */
static int base_in_frame(cam_elec_data *d, tag_t edm, tag_t bottom, const double axes[9])
{
  double smn[3], smx[3], emn[3], emx[3];
  if (!MY_solid_box_dist_method_wcs_math(d->elec_tag, kAbsoluteOrigin, axes, smn, smx) ||
      !MY_face_box_dist_method_wcs_math(edm, kAbsoluteOrigin, axes, emn, emx))
    return 0;
  round_box(smn, smx);
  round_box(emn, emx);
  if (!same_range(emn, emx, smn, smx, 0, 0.01) || !same_range(emn, emx, smn, smx, 1, 0.01) || emx[2] - emn[2] > 0.01)
    return 0;
  memcpy(d->elec_box_min, smn, sizeof smn);
  memcpy(d->elec_box_max, smx, sizeof smx);
  for (int i = 0; i < 3; i++) d->edm_face_centre[i] = (emn[i] + emx[i]) / 2;
  d->elec_top_face = bottom, d->elec_edm_face = edm, d->elec_dir = 1;
  d->own_frame = 1;
  memcpy(d->frame_axes, axes, sizeof d->frame_axes);
  return collect_head_faces(d, 1, d->edm_face_centre[2], edm, 1, axes);
}

/* The base read in the given frame, or (NULL) in the frame of its bottom
   face; a given frame whose Z is not the bottom's normal is refused. */
static int read_in_frame(tag_t solid, elec_cam_data *rec, const double *given)
{
  if (!check_solid_tag(solid)) return 0;
  cam_elec_data *d = &rec->elec_data;
  clear_elec_data(d);
  d->elec_tag = solid;
  tag_t edm = NULL_TAG, bottom = NULL_TAG;
  int dir = 0;
  double p[3], n[3], axes[9];
  int ok = MY_ask_elec_base_faces(solid, &edm, &bottom, &dir) && centre_normal(bottom, p, n) && !along_absolute_axis(n);
  if (ok && given) {
    for (int i = 0; i < 3; i++) ok = ok && fabs(n[i] - given[6 + i]) <= 0.001;
    if (ok) memcpy(axes, given, sizeof axes);
  } else if (ok) {
    ok = MY_get_elec_bot_face_matrix(solid, bottom, axes);
  }
  if (!ok || !base_in_frame(d, edm, bottom, axes)) {
    clear_elec_data(d);
    d->elec_tag = solid;
    return 0;
  }
  return 1;
}

int analy_elec_data_cam_own_frame(tag_t solid, elec_cam_data *rec) { return read_in_frame(solid, rec, NULL); }

int analy_elec_data_cam_in_frame(tag_t solid, elec_cam_data *rec, const double axes[9])
{
  return read_in_frame(solid, rec, axes);
}

int analy_elec_data_cam_beside(tag_t solid, elec_cam_data *rec, const elec_cam_data *list)
{
  for (const elec_cam_data *e = list; e; e = e->next)
    if (e->elec_data.own_frame)
      return analy_elec_data_cam_in_frame(solid, rec, e->elec_data.frame_axes) || analy_elec_data_cam_own_frame(solid, rec);
  return analy_elec_data_cam_own_frame(solid, rec);
}

int elec_records_same_frame(const elec_cam_data *a, const elec_cam_data *b)
{
  if (a->elec_data.own_frame != b->elec_data.own_frame) return 0;
  for (int i = 0; i < 9 && a->elec_data.own_frame; i++)
    if (fabs(a->elec_data.frame_axes[i] - b->elec_data.frame_axes[i]) > 0.001) return 0;
  return 1;
}

int elec_records_share_frame(const elec_cam_data *list)
{
  for (const elec_cam_data *e = list; e; e = e->next)
    if (!elec_records_same_frame(list, e)) return 0;
  return 1;
}

int MY_analy_elec_base_faces(tag_t solid, elec_cam_data *rec, int color)
{
  if (!check_solid_tag(solid)) return 0;
  cam_elec_data *d = &rec->elec_data;
  clear_elec_data(d);
  std::vector<tag_t> faces = body_faces(solid), coloured;
  for (tag_t f : faces) {
    UF_OBJ_disp_props_t props;
    // a face whose colour cannot be read (reported) could be of the base
    if (UF_CALL(UF_OBJ_ask_display_properties(f, &props)) != 0) return 0;
    if (props.color != color) continue;
    if (face_type(f) != UF_MODL_PLANAR_FACE) return -1;
    if (coloured.size() < 100) coloured.push_back(f);
  }
  if (coloured.empty()) return 0;
  int dir = 0;
  double level = 0, first_pt[3] = {0, 0, 0};
  for (size_t k = 0; k < coloured.size(); k++) {
    double p[3], n[3];
    if (!centre_normal(coloured[k], p, n)) return 0;
    int axis = -1;
    for (int i = 0; i < 3; i++)
      if (fabs(fabs(n[i]) - 1) <= 0.01 && fabs(n[(i + 1) % 3]) <= 0.01 && fabs(n[(i + 2) % 3]) <= 0.01) axis = i;
    if (axis < 0) return -2;
    int code = -normal_dir_code(n);
    if (k == 0) {
      dir = code, level = p[code_axis(code)];
      memcpy(first_pt, p, sizeof first_pt);
    } else if (code != dir || fabs(p[code_axis(dir)] - level) > 0.02) {
      return -3;
    }
  }
  double smn[3], smx[3];
  if (!MY_solid_box_edge(solid, smn, smx)) return 0;
  int axis = code_axis(dir);
  int at_max = dir == 1 || dir == -2 || dir == 3;
  double extreme = at_max ? smx[axis] : smn[axis];
  tag_t bottom = NULL_TAG;
  int found = 0;
  for (tag_t f : faces) {
    if (face_type(f) != UF_MODL_PLANAR_FACE) continue;
    double mn[3], mx[3];
    if (!MY_face_box_edge(f, mn, mx)) return 0;   // it could be the bottom
    if (fabs(mn[axis] - extreme) <= 0.02 && fabs(mx[axis] - extreme) <= 0.02 && found < 2) bottom = f, found++;
  }
  if (bottom == NULL_TAG) return 0;
  tag_t edm = NULL_TAG;
  double best = -1;
  for (tag_t f : coloured) {
    double mn[3], mx[3];
    if (!MY_face_box(f, mn, mx)) return 0;   // it could be the largest
    int a, b;
    cross_axes(axis, &a, &b);
    double area = (mx[a] - mn[a]) * (mx[b] - mn[b]);
    if (area > best) best = area, edm = f;
  }
  d->elec_tag = solid;
  if (!MY_solid_box_iso(solid, d->elec_box_min, d->elec_box_max)) memcpy(d->elec_box_min, smn, sizeof smn), memcpy(d->elec_box_max, smx, sizeof smx);
  d->elec_dir = dir;
  d->whole_solid = 0;
  d->elec_top_face = bottom;
  d->elec_edm_face = edm;
  memcpy(d->edm_face_centre, first_pt, sizeof first_pt);
  if (!collect_head_faces(d, dir, level, NULL_TAG, 0, NULL)) return 0;
  return 1;
}

/* ---- Angle classes ---------------------------------------------------- */

/* The angle in degrees between two vectors. */
static double angle_deg(const double a[3], const double b[3])
{
  double small = 0, large = 0, va[3] = {a[0], a[1], a[2]}, vb[3] = {b[0], b[1], b[2]};
  if (UF_CALL(UF_MODL_ask_vector_angle(va, vb, &small, &large)) != 0) return 0;
  return small * kDegPerRad;
}

/* The face's angle to the tool axis; 0 when its queries fail. The axis of a
   cylinder or cone counts whichever sense it was made with. */
static int face_axis_angle(tag_t face, const double axis[3], double *v, int *is_plane, double centre_n[3])
{
  int type = 0, norm_dir = 0;
  double p[3], dir[3], box[6], r = 0, rd = 0;
  if (UF_CALL(UF_MODL_ask_face_data(face, &type, p, dir, box, &r, &rd, &norm_dir)) != 0) return 0;
  double uv[4], cp[3];
  if (UF_CALL(UF_MODL_ask_face_uv_minmax(face, uv)) != 0) return 0;
  if (!centre_normal(face, cp, centre_n)) return 0;
  *is_plane = type == UF_MODL_PLANAR_FACE;
  if (*is_plane) {
    *v = MY_round_to_decimals(angle_deg(axis, dir), 2);
    return 1;
  }
  if (type == UF_MODL_CYLINDRICAL_FACE || type == UF_MODL_CONICAL_FACE) {
    double a = angle_deg(axis, dir);
    if (a > 90) a = 180 - a;
    if (type == UF_MODL_CYLINDRICAL_FACE && a <= 0.005) {
      *v = 90;
      return 1;
    }
    if (a <= 45) {
      *v = 60.1;
      return 1;
    }
  }
  *v = MY_round_to_decimals(angle_deg(axis, centre_n), 2);
  if (*v > 45.01) {
    const double corners[4][2] = {{uv[0], uv[2]}, {uv[0], uv[3]}, {uv[1], uv[2]}, {uv[1], uv[3]}};
    double h = 1e9;
    for (int c = 0; c < 4 && *v > 45.01; c++) {
      double parm[2] = {corners[c][0], corners[c][1]}, q[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
      if (UF_CALL(UF_MODL_ask_face_props(face, parm, q, u1, v1, u2, v2, n, radii)) != 0) return 0;
      double ca = MY_round_to_decimals(angle_deg(axis, n), 2);
      if (ca < h) h = ca;
      if (h < 25 || (c == 3 && h <= 25)) *v = h;
    }
  }
  return 1;
}

static int add_to_class(face_angle_record *rec, int cls, tag_t face)
{
  int err = 0;
  tag_t *grown = (tag_t *)(rec->faces[cls] ? UF_reallocate_memory(rec->faces[cls], (unsigned)((rec->count[cls] + 1) * sizeof(tag_t)), &err)
                                           : UF_allocate_memory(sizeof(tag_t), &err));
  if (grown == NULL) return 0;
  grown[rec->count[cls]++] = face;
  rec->faces[cls] = grown;
  return 1;
}

/* The classes against a tool axis; aligned: the axis is a tool's, so a face
   turned away from it is an undercut. */
static int class_faces_along(int count, const tag_t *faces, const double axis_in[3], int aligned, face_angle_record *rec)
{
  double fix_s = 0, fix_e = 0, zle_s = 0, zle_e = 0;
  const char *conf = "D:\\kx_conf\\config_cam.def";
  // a face's angle to the axis lies within 0 .. 180 degrees
  if (!MY_read_config_value_strict("fix_user_def_oper_start_angle:", &fix_s, conf, 0, 180) ||
      !MY_read_config_value_strict("fix_user_def_oper_end_angle:", &fix_e, conf, 0, 180) ||
      !MY_read_config_value_strict("zle_user_def_oper_start_angle:", &zle_s, conf, 0, 180) ||
      !MY_read_config_value_strict("zle_user_def_oper_end_angle:", &zle_e, conf, 0, 180))
    return 0;
  for (int i = 0; i < PLAN_FACE_CLASS_COUNT; i++) UF_free(rec->faces[i]);
  memset(rec, 0, sizeof *rec);
  const double axis[3] = {axis_in[0], axis_in[1], axis_in[2]};
  for (int k = 0; k < count; k++) {
    double v = 0, n[3];
    int plane = 0;
    // A face whose angle cannot be read (reported) belongs to some class:
    // left out, its class would be machined short of it.
    if (!face_axis_angle(faces[k], axis, &v, &plane, n)) return 0;
    int ok = 1;
    if (aligned && n[0] * axis[0] + n[1] * axis[1] + n[2] * axis[2] < -0.001) {
      ok = add_to_class(rec, ANG_UNDERCUT_FACE, faces[k]);
    } else {
      int at0 = v == 0, np0 = !plane && v == 0;
      const int member[PLAN_FACE_CLASS_COUNT] = {
          plane && at0,                    (v > 0 && v < 60) || np0, v >= 0 && v < 60,
          v == 90,                         (v > 0 && v <= 45) || np0, v >= 0 && v <= 45,
          v > 45 && v < 90,                (v > 0 && v < 90) || np0, v >= 0 && v < 90,
          0,                               v >= fix_s && v <= fix_e, v >= zle_s && v <= zle_e};
      for (int c = 0; c < PLAN_FACE_CLASS_COUNT && ok; c++)
        if (member[c]) ok = add_to_class(rec, c, faces[k]);
    }
    if (!ok) {
      uc1601("内存分配错误, 可能是内存不够的原因!", 1);
      return 0;
    }
  }
  return 1;
}

int MY_class_faces_along_axis(int count, const tag_t *faces, const double axis[3], face_angle_record *rec)
{
  return class_faces_along(count, faces, axis, 1, rec);
}

int MY_class_faces_by_angle(int count, const tag_t *faces, int dir_code, face_angle_record *rec)
{
  double axis[3] = {0, 0, 1};
  int aligned = dir_code_axis(dir_code, axis);
  return class_faces_along(count, faces, axis, aligned, rec);
}

/* 1 when the flat face meets the other at a shared edge where their normals
   are at most 20 degrees apart on the same side; -1 when an edge or a face
   could not be read (reported): it might have blended. */
static int blends_into(tag_t flat, tag_t other)
{
  const int failures_before = MY_reported_call_failures();
  uf_list_p_t l = NULL;
  if (UF_CALL(UF_MODL_ask_shared_edges(flat, other, &l)) != 0) return -1;
  int n = 0, found = 0;
  UF_CALL(UF_MODL_ask_list_count(l, &n));  // a count not read: counted below, no edges taken as none
  for (int i = 0; i < n && !found; i++) {
    tag_t e = NULL_TAG;
    double p[3], n1[3], n2[3], r1, r2;
    if (UF_CALL(UF_MODL_ask_list_item(l, i, &e)) != 0 || !ask_edge_mid_point(e, p)) continue;
    if (!ask_face_radii_at_point(flat, p, n1, &r1, &r2) || !ask_face_radii_at_point(other, p, n2, &r1, &r2)) continue;
    found = n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] >= 0 && angle_deg(n1, n2) <= 20;
  }
  UF_MODL_delete_list(&l);
  return MY_reported_call_failures() != failures_before ? -1 : found;
}

static int in_class(const face_angle_record *rec, int cls, tag_t face)
{
  for (int i = 0; i < rec->count[cls]; i++)
    if (rec->faces[cls][i] == face) return 1;
  return 0;
}

/* As join_small_flat_faces, the lands' sizes across the tool axis taken
   along the frame of axes (rows X, Y, Z; Z the tool axis) when given. */
static int join_small_flat_faces_in(face_angle_record *rec, int dir_code, const double *axes)
{
  int axis = axes ? 2 : dir_code / 100 <= 2 ? 2 : dir_code / 100 <= 4 ? 1 : 0;
  int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
  std::vector<tag_t> to_045, to_060;
  for (int i = 0; i < rec->count[ANG_0_FACE]; i++) {
    tag_t f = rec->faces[ANG_0_FACE][i];
    double mn[3], mx[3], area = 0;
    // A land that cannot be measured or whose neighbours cannot be listed
    // (reported) may be one to join: the classes are not taken as they are.
    if (axes ? !MY_face_box_dist_method_wcs_math(f, kAbsoluteOrigin, axes, mn, mx) : !MY_face_box(f, mn, mx)) return 0;
    int small = mx[a] - mn[a] <= 3 || mx[b] - mn[b] <= 3 || (ask_face_area(f, &area) && area < 30);
    if (!small) continue;
    int j045 = 0, j060 = 0;
    uf_list_p_t l = NULL;
    if (UF_CALL(UF_MODL_ask_adjac_faces(f, &l)) != 0) return 0;
    int n = 0;
    if (UF_CALL(UF_MODL_ask_list_count(l, &n)) != 0) {
      UF_MODL_delete_list(&l);
      return 0;
    }
    for (int k = 0; k < n; k++) {
      tag_t g = NULL_TAG;
      if (UF_CALL(UF_MODL_ask_list_item(l, k, &g)) != 0) {
        UF_MODL_delete_list(&l);
        return 0;
      }
      int b45 = !j045 && in_class(rec, ANG_0_45_FACE, g) ? blends_into(f, g) : 0;
      int b60 = !j060 && in_class(rec, ANG_0_60_FACE, g) ? blends_into(f, g) : 0;
      if (b45 < 0 || b60 < 0) {
        UF_MODL_delete_list(&l);
        return 0;
      }
      j045 |= b45, j060 |= b60;
    }
    UF_MODL_delete_list(&l);
    if (j045) to_045.push_back(f);
    if (j060) to_060.push_back(f);
  }
  int ok = 1;
  for (tag_t f : to_045) ok = ok && add_to_class(rec, ANG_0_45_FACE, f);
  for (tag_t f : to_060) ok = ok && add_to_class(rec, ANG_0_60_FACE, f) && add_to_class(rec, ANG_0_90_FACE, f);
  if (!ok) uc1601("内存分配错误, 可能是内存不够的原因!", 1);
  return ok;
}

int join_small_flat_faces(face_angle_record *rec, int dir_code) { return join_small_flat_faces_in(rec, dir_code, NULL); }

int append_face_classes(face_angle_record *to, const face_angle_record *from)
{
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++)
    if (!plan_append_tags(&to->faces[c], &to->count[c], from->faces[c], from->count[c])) return 0;
  return 1;
}

/* class_elec_faces along a dir_code, or along the machining frame of axes
   (rows X, Y, Z; the tool axis Z) when given. */
static int class_elec_faces_in(const elec_cam_data *e, int dir_code, const double *axes, face_angle_record *all)
{
  const cam_elec_data *d = &e->elec_data;
  std::vector<tag_t> faces = d->whole_solid ? body_faces(d->elec_tag)
                                            : std::vector<tag_t>(d->head_faces, d->head_faces + d->head_face_count);
  face_angle_record one;
  memset(&one, 0, sizeof one);
  int classed = axes ? class_faces_along((int)faces.size(), faces.data(), axes + 6, 1, &one)
                     : MY_class_faces_by_angle((int)faces.size(), faces.data(), dir_code, &one);
  if (!classed) return 0;
  /* A solid without base has no side that turns away from its tool. */
  if (d->whole_solid) {
    UF_free(one.faces[ANG_UNDERCUT_FACE]);
    one.faces[ANG_UNDERCUT_FACE] = NULL, one.count[ANG_UNDERCUT_FACE] = 0;
  }
  int r = !join_small_flat_faces_in(&one, dir_code, axes) ? 0 : append_face_classes(all, &one) ? 1 : -1;
  for (int c = 0; c < PLAN_FACE_CLASS_COUNT; c++) UF_free(one.faces[c]);
  return r;
}

int class_elec_faces(const elec_cam_data *e, int dir_code, face_angle_record *all)
{
  return class_elec_faces_in(e, dir_code, NULL, all);
}

int class_elec_faces_in_frame(const elec_cam_data *e, const double axes[9], face_angle_record *all)
{
  return class_elec_faces_in(e, 0, axes, all);
}

/* ---- The machining-time entries --------------------------------------- */

int elec_dir_tool_axis_code(int elec_dir)
{
  switch (elec_dir) {
    case 1: return 201;
    case -1: return 101;
    case 2: return 301;
    case -2: return 401;
    case 3: return 601;
    case -3: return 501;
    default: return 101;
  }
}

int anay_elec_mach_time_dat(const tag_t *solid, elec_cam_data **out, int *direction, double rough_tool_dia)
{
  elec_cam_data *rec = (elec_cam_data *)calloc(1, sizeof *rec);
  *out = NULL;
  if (rec == NULL) return 1;
  int found = analy_elec_data_cam(*solid, rec, 1) || analy_elec_data_cam(*solid, rec, 2) ||
              analy_elec_data_cam(*solid, rec, 4) || MY_analy_elec_base_faces(*solid, rec, 1) == 1;
  if (!found) {
    char name[UF_OBJ_NAME_BUFSIZE] = "", msg[256];
    if (MY_read_object_name(*solid, name) > 0 && name[0]) {
      snprintf(msg, sizeof msg, "名称为: %s 的电极无法识别基准台, 将当为一个实体来加工。", name);
      uc1601(msg, 1);
    } else {
      uc1601("无法找到基准台, 将当为一个实体来加工。", 1);
    }
    cam_elec_data *d = &rec->elec_data;
    clear_elec_data(d);
    d->elec_tag = *solid, d->elec_dir = -1, d->whole_solid = 1;
    MY_solid_box_dist_method(*solid, d->elec_box_min, d->elec_box_max);
  }
  *direction = -rec->elec_data.elec_dir;
  anay_elec_plane_face_loops(rec, *direction, &rec->edm_face_loops, &rec->plane_face_loops);
  analysis_elec_mach_area_with_edg(rec, *direction, &rec->pair_area_list, &rec->non_flat_area_list, rough_tool_dia);
  *out = rec;
  return 1;
}

int anay_elec_angle_fac(const elec_cam_data *list, face_angle_record **out)
{
  face_angle_record *all = (face_angle_record *)calloc(1, sizeof *all);
  *out = NULL;
  if (all == NULL) {
    uc1601("分配角度面内存失败! 可能是因为内存不够的原因.", 1);
    return 0;
  }
  for (const elec_cam_data *e = list; e; e = e->next) {
    int r = class_elec_faces(e, elec_dir_tool_axis_code(e->elec_data.elec_dir), all);
    if (r != 1) {
      if (r == 0) uc1601("分析角度面错误!", 1);
      free_face_class_arrays(&all);
      return 0;
    }
  }
  *out = all;
  return 1;
}
