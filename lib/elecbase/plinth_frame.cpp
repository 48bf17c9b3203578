/* The frame the electrode base is measured and built in. The block base
   turns the WCS parallel to the absolute axes; on a part whose work frame
   is turned or tilted against them (the frame the workflow, or the base
   command, started in) it is measured and built along that frame, else
   along the absolute axes, so that its faces face the frame the electrode
   burns along and no side of it stands in the steel (base_frame_from_start
   says when). The work-frame
   edition keeps the WCS the user set, measures the picks in it, builds the
   base along its axes and writes the _WCS markers. Everything here answers
   for all of them, so that the base module's routines differ by the
   record alone. */
#define UF_CALL_SOURCE WF_SOURCE_BASE

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "kx_geom.h"
#include "geomlib.h"
#include "my_func.h"
#include "plinth_arith.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_csys.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "elec_base_module.h"
#include "call_report.h"

/* Bodies measured for the total-height label, and how far below the WCS
   origin the reference plane lies (farther than any electrode reaches). */
#define WF_TIP_BODIES 100
#define WF_TIP_PLANE_DEPTH 5000.0

static const char *const kWcsFaceMarkers[2] = {"ELEC_BASE_BOTTOM_FACE_WCS", "ELEC_BASE_EDM_FACE_WCS"};

int read_start_work_frame(elec_base_module *m) {
  tag_t wcs = NULL_TAG;
  math_csys_record frame;
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || !get_wcs_math_csys_dat(wcs, &frame)) return 0;
  memcpy(m->start_wcs_origin, frame.origin, sizeof frame.origin);
  memcpy(m->start_wcs_matrix, frame.matrix, sizeof frame.matrix);
  return 1;
}

/* A frame this near the absolute axes is taken for them: a base built
   along it would differ from the absolute one by rounding alone. */
#define WF_FRAME_TURN_TOL 1e-9

static int turned_against_absolute(const double matrix[9]) {
  for (int i = 0; i < 9; ++i) {
    double identity = i % 4 == 0 ? 1.0 : 0.0;
    if (fabs(matrix[i] - identity) > WF_FRAME_TURN_TOL) return 1;
  }
  return 0;
}

static int along_absolute_axis(const double v[3]) {
  for (int i = 0; i < 3; ++i)
    if (fabs(fabs(v[i]) - 1.0) <= WF_FRAME_TURN_TOL) return 1;
  return 0;
}

/* A frame turned about the base's own axis alone (a part turned about Z
   with a base on its top) keeps the base along the absolute axes, as the
   sheets and lists measure it; only a base whose direction in the frame
   is no absolute axis (a tilted top, a turned side) goes along the frame,
   where along the absolute axes it would stand in the steel. */
int base_frame_from_start(elec_base_module *m, tag_t first_face) {
  math_csys_record started;
  if (wf_start_frame(&started)) {
    memcpy(m->start_wcs_origin, started.origin, sizeof started.origin);
    memcpy(m->start_wcs_matrix, started.matrix, sizeof started.matrix);
  }
  m->framed = 0;
  if (!turned_against_absolute(m->start_wcs_matrix)) return 1;
  int type = 0, direction = 1;
  double point[3], normal[3] = {0, 0, 1}, radius = 0, rad_data = 0;
  /* a face that cannot be read says nothing of the frame: built along the
     absolute axes the base could stand in the steel */
  if (UF_CALL(wf_ask_face_direction(first_face, &type, point, normal, &radius, &rad_data)) != 0) return 0;
  m->framed = 1;
  if (type == UF_MODL_PLANAR_FACE) {
    base_frame_vector_from_work(m, normal, normal);
    direction = base_direction_from_normal(normal);
  }
  double axis[3];
  if (base_direction_in_work(m, direction, axis) && along_absolute_axis(axis)) m->framed = 0;
  return 1;
}

void base_frame_point_to_work(const elec_base_module *m, const double in[3], double out[3]) {
  if (m->framed) {
    MY_map_point_csys_to_abs(m->start_wcs_origin, m->start_wcs_matrix, in, out);
    return;
  }
  memmove(out, in, 3 * sizeof(double));
}

void base_frame_vector_from_work(const elec_base_module *m, const double in[3], double out[3]) {
  if (!m->framed) {
    memmove(out, in, 3 * sizeof(double));
    return;
  }
  const double *a = m->start_wcs_matrix;
  double v[3];
  for (int row = 0; row < 3; ++row) v[row] = a[3 * row] * in[0] + a[3 * row + 1] * in[1] + a[3 * row + 2] * in[2];
  memcpy(out, v, sizeof v);
}

void base_frame_z_axis(const elec_base_module *m, double z[3]) {
  if (m->framed) {
    memcpy(z, m->start_wcs_matrix + 6, 3 * sizeof(double));
    return;
  }
  z[0] = 0.0;
  z[1] = 0.0;
  z[2] = 1.0;
}

void base_frame_vector_to_work(const elec_base_module *m, const double in[3], double out[3]) {
  if (!m->framed) {
    memmove(out, in, 3 * sizeof(double));
    return;
  }
  const double *a = m->start_wcs_matrix;
  double v[3];
  for (int col = 0; col < 3; ++col) v[col] = a[col] * in[0] + a[3 + col] * in[1] + a[6 + col] * in[2];
  memcpy(out, v, sizeof v);
}

int base_direction_in_work(const elec_base_module *m, int direction, double v[3]) {
  if (!base_direction_vector(direction, v)) return 0;
  base_frame_vector_to_work(m, v, v);
  return 1;
}

int base_frame_face_box(const elec_base_module *m, tag_t face, double min[3], double max[3]) {
  if (!m->framed) return MY_face_box_dist_method(face, min, max);
  /* The work-frame edition's frame is the WCS, which it never changes. */
  if (m->params->on_work_frame) return MY_face_box_dist_method_wcs(face, min, max);
  return MY_face_box_dist_method_wcs_math(face, m->start_wcs_origin, m->start_wcs_matrix, min, max);
}

int base_frame_face_list_box(const elec_base_module *m, const tag_t *faces, int count, double min[3],
                             double max[3]) {
  if (!m->framed) return MY_face_list_box(faces, count, min, max);
  for (int i = 0; i < count; ++i) {
    double fmin[3], fmax[3];
    if (!base_frame_face_box(m, faces[i], fmin, fmax)) return 0;
    for (int a = 0; a < 3; ++a) {
      if (i == 0 || fmin[a] < min[a]) min[a] = fmin[a];
      if (i == 0 || fmax[a] > max[a]) max[a] = fmax[a];
    }
  }
  return 1;
}

int base_position_in_wcs(const elec_base_module *m) { return m->run.use_wcs_coords && !m->framed; }

static int same_direction(const double a[3], const double b[3], double sign) {
  for (int i = 0; i < 3; ++i)
    if (!MY_equal_in_tol(a[i], sign * b[i], 0.001)) return 0;
  return 1;
}

/* Takes the work-frame markers off an electrode marked by an earlier run;
   0 when one could not be removed (reported). */
static int clear_wcs_markers(tag_t body) {
  // a mark that could not be looked up (reported) may be there to remove
  const int marked = MY_obj_att_found(body, UF_ATTR_string, "IS_WCS_BASE_ELEC");
  if (marked <= 0) return marked == 0;
  int whole = delete_obj_string_att(body, "IS_WCS_BASE_ELEC");
  uf_list_p_t faces = NULL;
  int count = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    UF_CALL(UF_MODL_ask_list_item(faces, i, &face));
    for (const char *title : kWcsFaceMarkers) whole &= delete_obj_string_att(face, title);
  }
  UF_MODL_delete_list(&faces);
  return whole;
}

int mark_wcs_base_faces(elec_base_module *m, tag_t body) {
  double z[3];
  base_frame_z_axis(m, z);
  uf_list_p_t faces = NULL;
  int count = 0, backs = 0, edms = 0, read_failed = 0;
  tag_t back = NULL_TAG, edm = NULL_TAG;
  if (UF_CALL(UF_MODL_ask_body_faces(body, &faces)) != 0) return 0;
  UF_CALL(UF_MODL_ask_list_count(faces, &count));
  for (int i = 0; i < count; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    double normal[3];
    /* a face that cannot be read could be the back or the EDM face: the
       markers would go on another or none */
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &face)) != 0 || UF_CALL(UF_MODL_ask_face_type(face, &type)) != 0) {
      read_failed = 1;
      break;
    }
    if (type != UF_MODL_PLANAR_FACE) continue;
    if (!ask_face_centre_normal(face, normal)) {
      read_failed = 1;
      break;
    }
    if (same_direction(normal, z, 1.0)) {
      back = face;
      ++backs;
    } else if (same_direction(normal, z, -1.0)) {
      edm = face;
      ++edms;
    }
  }
  UF_MODL_delete_list(&faces);
  if (read_failed) return 0;
  int whole = 1;
  if (backs == 1) whole &= set_obj_string_att(back, kWcsFaceMarkers[0], "1");
  if (edms == 1) whole &= set_obj_string_att(edm, kWcsFaceMarkers[1], "1");
  whole &= set_obj_string_att(body, "IS_WCS_BASE_ELEC", "1");
  for (int i = 0; i < m->sel_face_count; ++i) {
    tag_t picked = NULL_TAG;
    if (UF_MODL_ask_face_body(m->static_sel_face_p[i], &picked) != 0 || picked == body) continue;
    whole &= clear_wcs_markers(picked);
  }
  return whole;
}

/* The reference plane lies farther from the frame's origin than any
   electrode reaches, on the side away from the base; the level is the
   bodies' nearest distance to it, told from the plane's coordinate. */
int calc_elec_disp_height_in_frame(elec_base_module *m, const tag_t *faces, int count, int direction) {
  m->elec_tip_level = WF_TIP_NOT_MEASURED;
  if (!MY_read_config_switch_quiet("require_create_base_dlg_disp_height:", WF_CONFIG_FILE)) return 1;
  double u[3], origin[3], normal[3];
  if (!base_direction_in_work(m, direction, u)) return 1;
  for (int i = 0; i < 3; ++i) {
    origin[i] = m->start_wcs_origin[i] - WF_TIP_PLANE_DEPTH * u[i];
    normal[i] = -u[i];
  }
  int found = 0, bodies = 0;
  double best = 0;
  for (int i = 0; i < count && bodies < WF_TIP_BODIES; ++i) {
    tag_t body = NULL_TAG;
    double d = 0;
    /* a body passed over could hold the tip: the label would give another */
    if (UF_CALL(UF_MODL_ask_face_body(faces[i], &body)) != 0 ||
        UF_CALL(kx_ask_plane_distance(body, origin, normal, &d)) != 0)
      return 0;
    ++bodies;
    if (!found || d < best) best = d;
    found = 1;
  }
  double sign = direction > 0 ? 1.0 : -1.0;
  if (found) m->elec_tip_level = sign * (best - WF_TIP_PLANE_DEPTH);
  return 1;
}

int calc_elec_disp_height_wcs(elec_base_module *m, const tag_t *faces, int count) {
  return calc_elec_disp_height_in_frame(m, faces, count, 1);
}
