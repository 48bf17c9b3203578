/* Extents of faces and bodies in absolute coordinates and along the work
   coordinate system, and the block between two corners in the WCS: the
   measures only the electrode-making commands use. */
#define UF_CALL_SOURCE "my_func"

#include <stdio.h>
#include <string.h>

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_csys.h"
#include "uf_curve.h"
#include "kx_geom.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"
#include "uf_ui.h"
#include "uf_undo.h"
#include "elec_base_module.h"
#include "call_report.h"

/* Widens the box by a point; the first point starts it. */
static void widen(int *started, double min[3], double max[3], const double p[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!*started || p[i] < min[i]) min[i] = p[i];
    if (!*started || p[i] > max[i]) max[i] = p[i];
  }
  *started = 1;
}

static void widen_box(int *started, double min[3], double max[3], const double bmin[3],
                      const double bmax[3]) {
  widen(started, min, max, bmin);
  widen(started, min, max, bmax);
}

/* A list's box reaches the caller only whole: a member that cannot be
   measured (reported) leaves the caller's box as it was, since callers keep
   it between passes and a box of some members would size a block too small. */
static void write_whole_box(int started, const double lo[3], const double hi[3], double min[3],
                            double max[3]) {
  if (!started) return;
  memcpy(min, lo, 3 * sizeof(double));
  memcpy(max, hi, 3 * sizeof(double));
}

static int is_type(tag_t object, int type, int subtype) {
  int t = 0, s = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(object, &t, &s)) != 0) return 0;
  return t == type && s == subtype;
}

int MY_face_box_edge_chord(tag_t face, double min[3], double max[3]) {
  if (face == NULL_TAG) {
    uc1601("err! face is null tag. ( MY_face_box_edge_chord )", 1);
    return 0;
  }
  if (!is_type(face, UF_solid_type, UF_solid_face_subtype)) {
    uc1601(" err! face is not solid face. ( MY_face_box_edge_chord )", 1);
    return 0;
  }
  uf_list_p_t edges = NULL;
  int count = 0, started = 0;
  UF_CALL(UF_MODL_ask_face_edges(face, &edges));
  UF_CALL(UF_MODL_ask_list_count(edges, &count));
  for (int i = 0; i < count; ++i) {
    tag_t edge = NULL_TAG;
    int type = 0;
    UF_CALL(UF_MODL_ask_list_item(edges, i, &edge));
    UF_CALL(UF_MODL_ask_edge_type(edge, &type));
    if (type == UF_MODL_LINEAR_EDGE) {
      double p1[3], p2[3];
      int vertices = 0;
      if (UF_CALL(UF_MODL_ask_edge_verts(edge, p1, p2, &vertices)) == 0) {
        widen(&started, min, max, p1);
        widen(&started, min, max, p2);
      }
    } else {
      int n = 0;
      double *points = NULL;
      if (UF_CALL(UF_MODL_ask_curve_points(edge, 0.02, 0, 0, &n, &points)) == 0) {
        for (int k = 0; k < n; ++k) widen(&started, min, max, points + 3 * k);
      }
      if (points != NULL) UF_free(points);
    }
  }
  UF_MODL_delete_list(&edges);
  return 1;
}

int MY_face_list_box(const tag_t *faces, int count, double min[3], double max[3]) {
  for (int i = 0; i < count; ++i) {
    if (faces[i] == NULL_TAG) {
      uc1601("you post solid is null ", 1);
      return 0;
    }
    if (!is_type(faces[i], UF_solid_type, UF_solid_face_subtype)) {
      uc1601("you post face is not face_type ", 1);
      return 0;
    }
  }
  int started = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    double fmin[3], fmax[3];
    if (!MY_face_box_dist_method(faces[i], fmin, fmax)) return 0;
    widen_box(&started, lo, hi, fmin, fmax);
  }
  write_whole_box(started, lo, hi, min, max);
  return 1;
}

int MY_solid_list_box(const tag_t *solids, int count, double min[3], double max[3]) {
  for (int i = 0; i < count; ++i) {
    if (solids[i] == NULL_TAG) {
      uc1601("you post solid is null ", 1);
      return 0;
    }
    if (!is_type(solids[i], UF_solid_type, UF_solid_body_subtype)) {
      uc1601("you post solid is not body_type ", 1);
      return 0;
    }
  }
  int started = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    double box[6];
    if (UF_CALL(UF_MODL_ask_bounding_box(solids[i], box)) != 0) return 0;
    widen_box(&started, lo, hi, box, box + 3);
  }
  write_whole_box(started, lo, hi, min, max);
  return 1;
}

/* The distance method along the WCS, from a start box in absolute
   coordinates: six planes 5000 beyond the box, each side measured exactly. */
static int box_dist_method_wcs(tag_t object, const double abs_min[3], const double abs_max[3],
                               double min[3], double max[3]) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG;
  double origin[3], m[9];
  /* A box measured along axes or from points the host did not give would
     size the base wrong: every failure ends the measure (reported). */
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, m)) != 0)
    return 0;
  double a[3], b[3];
  if (!abs_to_wcsr(wcs, abs_min, a) || !abs_to_wcsr(wcs, abs_max, b)) return 0;
  double lo[3], hi[3], mid[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = a[i] < b[i] ? a[i] : b[i];
    hi[i] = a[i] < b[i] ? b[i] : a[i];
    mid[i] = (lo[i] + hi[i]) / 2.0;
  }
  for (int side = 0; side < 6; ++side) {
    int axis = side / 2, is_max = side % 2;
    double wcs_point[3] = {mid[0], mid[1], mid[2]};
    double plane_level = is_max ? hi[axis] + 5000.0 : lo[axis] - 5000.0;
    wcs_point[axis] = plane_level;
    double point[3], normal[3];
    if (UF_CALL(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, wcs_point, UF_CSYS_WORK_COORDS, point)) != 0) return 0;
    for (int i = 0; i < 3; ++i) normal[i] = is_max ? m[3 * axis + i] : -m[3 * axis + i];
    double distance = 0;
    int failed = kx_ask_plane_distance(object, point, normal, &distance);
    if (failed != 0) {
      uc1601("Ask dist err", 1);
      return 0;
    }
    if (is_max) max[axis] = plane_level - distance;
    else min[axis] = plane_level + distance;
  }
  return 1;
}

int MY_solid_box_dist_method_wcs(tag_t solid, double min[3], double max[3]) {
  if (solid == NULL_TAG) {
    uc1601("err! face is null tag.  ( MY_face_box_dist_method )", 1);
    return 0;
  }
  double amin[3], amax[3];
  if (!MY_solid_box_edge_box(solid, amin, amax)) {
    uc1601("Err! MY_solid_box_edge_box", 1);
    return 0;
  }
  return box_dist_method_wcs(solid, amin, amax, min, max);
}

int MY_face_box_dist_method_wcs(tag_t face, double min[3], double max[3]) {
  if (face == NULL_TAG) {
    uc1601("err! face is null tag.  ( MY_face_box_dist_method_wcs )", 1);
    return 0;
  }
  double amin[3], amax[3];
  if (!MY_face_box_edge_box(face, amin, amax)) {
    uc1601("Err! MY_face_box_edge_box", 1);
    return 0;
  }
  return box_dist_method_wcs(face, amin, amax, min, max);
}

int MY_face_list_box_wcs(const tag_t *faces, int count, double min[3], double max[3]) {
  int started = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i) {
    double fmin[3], fmax[3];
    if (!MY_face_box_dist_method_wcs(faces[i], fmin, fmax)) return 0;
    widen_box(&started, lo, hi, fmin, fmax);
  }
  write_whole_box(started, lo, hi, min, max);
  return 1;
}

/* The box's outline lines, which only the extrusion needed, and their list. */
static void delete_box_lines(uf_list_p_t *lines) {
  int count = 0;
  UF_CALL(UF_MODL_ask_list_count(*lines, &count));
  for (int i = 0; i < count; ++i) {
    tag_t line = NULL_TAG;
    if (UF_CALL(UF_MODL_ask_list_item(*lines, i, &line)) == 0) UF_OBJ_delete_object(line);
  }
  UF_MODL_delete_list(lines);
}

int MY_create_box_by_corners(tag_t *body, const double min[3], const double max[3]) {
  if (min[0] >= max[0] || min[1] >= max[1] || min[2] >= max[2]) {
    char text[FRAME_TEXT_BUFSIZE];
    if (read_lang_text("create_box_01:", text, MY_FUNC_CATALOGUE)) uc1601(text, 1);
    return 0;
  }
  const double corners[4][3] = {{max[0], max[1], min[2]}, {min[0], max[1], min[2]},
                                {min[0], min[1], min[2]}, {max[0], min[1], min[2]}};
  tag_t wcs = NULL_TAG;
  UF_CALL(UF_CSYS_ask_wcs(&wcs));
  math_csys_record frame;
  if (!get_wcs_math_csys_dat(wcs, &frame)) {
    uc1601("取出坐标系数据失败!", 1);
    return 0;
  }
  double abs_corners[4][3];
  for (int i = 0; i < 4; ++i)
    MY_map_point_csys_to_abs(frame.origin, frame.matrix, corners[i], abs_corners[i]);
  uf_list_p_t lines = NULL;
  UF_CALL(UF_MODL_create_list(&lines));
  for (int i = 0; i < 4; ++i) {
    UF_CURVE_line_t coords;
    memcpy(coords.start_point, abs_corners[i], sizeof coords.start_point);
    memcpy(coords.end_point, abs_corners[(i + 1) % 4], sizeof coords.end_point);
    tag_t line = NULL_TAG;
    UF_CALL(UF_CURVE_create_line(&coords, &line));
    UF_CALL(UF_MODL_put_list_item(lines, line));
    UF_CALL(UF_OBJ_set_blank_status(line, UF_OBJ_BLANKED));
  }
  char height[64];
  snprintf(height, sizeof height, "%f", max[2] - min[2]);
  char *limits[2] = {(char *)"0", height};
  double direction[3] = {frame.matrix[6], frame.matrix[7], frame.matrix[8]};
  double point[3] = {0, 0, 0};
  uf_list_p_t features = NULL;
  if (UF_MODL_create_extruded(lines, (char *)"0", limits, point, direction, UF_NULLSIGN, &features) != 0) {
    uc1601("构建拉伸体失败!", 1);
    UF_MODL_delete_list(&lines);
    return 0;
  }
  tag_t feature = NULL_TAG;
  // An extrusion whose body cannot be read is no box for the caller: it
  // goes again, with its lines, rather than stay in the part unnamed while
  // the caller goes on with no body.
  if (UF_CALL(UF_MODL_ask_list_item(features, 0, &feature)) != 0 ||
      UF_CALL(UF_MODL_ask_feat_body(feature, body)) != 0) {
    *body = NULL_TAG;
    UF_CALL(UF_MODL_delete_feature(features));
    UF_MODL_delete_list(&features);
    delete_box_lines(&lines);
    return 0;
  }
  UF_MODL_delete_list(&features);
  uf_list_p_t bodies = NULL;
  UF_CALL(UF_MODL_create_list(&bodies));
  UF_CALL(UF_MODL_put_list_item(bodies, *body));
  UF_CALL(UF_MODL_delete_body_parms(bodies));
  UF_MODL_delete_list(&bodies);
  delete_box_lines(&lines);
  return 1;
}

/* For a turned WCS a temporary csys with the absolute axes at its origin is
   the WCS for the build; the WCS is set back and the csys deleted whatever
   the build gave. */
static const double kAbsoluteAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

int MY_create_box_abs_body(const double min[3], const double max[3], tag_t *body) {
  tag_t wcs = NULL_TAG, matrix = NULL_TAG, temp = NULL_TAG;
  double origin[3] = {0, 0, 0}, values[9];
  if (UF_CALL(UF_CSYS_ask_wcs(&wcs)) != 0 || UF_CALL(UF_CSYS_ask_csys_info(wcs, &matrix, origin)) != 0 ||
      UF_CALL(UF_CSYS_ask_matrix_values(matrix, values)) != 0)
    return 0;
  int turned = 0;
  for (int i = 0; i < 9; ++i) turned |= values[i] != kAbsoluteAxes[i];
  if (turned) {
    tag_t identity = NULL_TAG;
    if (UF_CALL(UF_CSYS_create_matrix(kAbsoluteAxes, &identity)) != 0 ||
        UF_CALL(UF_CSYS_create_temp_csys(origin, identity, &temp)) != 0)
      return 0;
    if (UF_CALL(UF_CSYS_set_wcs(temp)) != 0) {
      UF_OBJ_delete_object(temp);
      return 0;
    }
  }
  tag_t feature = NULL_TAG;
  /* a block whose body cannot be found would stay in the part, never
     replaced or dropped with the run's block: it is taken back, so without
     the mark none is made */
  UF_UNDO_mark_id_t before_block = 0;
  int made = MY_set_take_back_mark(UF_UNDO_invisible, NULL, &before_block) && MY_create_box_abs(&feature, min, max);
  if (made) made = UF_CALL(UF_MODL_ask_feat_body(feature, body)) == 0;
  if (!made && feature != NULL_TAG) UF_CALL(UF_UNDO_undo_to_mark(before_block, NULL));
  if (turned) {
    UF_CALL(UF_CSYS_set_wcs(wcs));
    UF_OBJ_delete_object(temp);
  }
  return made;
}
