/* The electrode analysis of the data listing. */
#define UF_CALL_SOURCE "my_func"

#include "elec_data_analysis.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "geomlib.h"
#include "my_func.h"
#include "uf.h"
#include "uf_attr.h"
#include "uf_curve.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_object_types.h"

/* Corners of a side diagonal and of a side within this much. */
#define DIAGONAL_TOL 0.003
/* A base EDM face spans the box across its direction within this much. */
#define SPAN_TOL 0.01

int MY_init_elec_analy_data(elec_analy_record *rec) {
  memset(rec, 0, sizeof *rec);
  return 1;
}

int extent_matches(const double a_min[3], const double a_max[3], const double b_min[3], const double b_max[3],
                   double tol) {
  for (int a = 0; a < 3; ++a)
    if (!MY_equal_in_tol(a_min[a], b_min[a], tol) || !MY_equal_in_tol(a_max[a], b_max[a], tol)) return 0;
  return 1;
}

int box_side_spanned(const double extent_min[3], const double extent_max[3], const double box_min[3],
                     const double box_max[3], double tol) {
  /* axis | at the greatest (1) or least (0) | direction code, in trying order */
  static const struct {
    int axis, greatest, code;
  } kSides[6] = {{2, 1, 1}, {2, 0, -1}, {1, 0, 2}, {1, 1, -2}, {0, 1, 3}, {0, 0, -3}};
  for (const auto &side : kSides) {
    double lo[3], hi[3];
    memcpy(lo, box_min, sizeof lo);
    memcpy(hi, box_max, sizeof hi);
    lo[side.axis] = hi[side.axis] = side.greatest ? box_max[side.axis] : box_min[side.axis];
    if (extent_matches(extent_min, extent_max, lo, hi, tol)) return side.code;
  }
  return 0;
}

/* ---- measuring ---- */

static void round3(double v[3]) {
  for (int a = 0; a < 3; ++a) v[a] = MY_round_to_decimals(v[a], 3);
}

static int solid_box(tag_t solid, int kind, double min[3], double max[3]) {
  int ok = kind == 1 ? MY_solid_box_edge(solid, min, max)
           : kind == 2 ? MY_solid_box_edge_box(solid, min, max)
                       : MY_solid_box_iso(solid, min, max);
  if (ok) round3(min), round3(max);
  return ok;
}

static int face_box(tag_t face, int kind, double min[3], double max[3]) {
  int ok = kind == 1 ? MY_face_box_edge(face, min, max)
           : kind == 2 ? MY_face_box_edge_box(face, min, max)
                       : MY_face_box_iso(face, min, max);
  if (ok) round3(min), round3(max);
  return ok;
}

/* The lines on the solid's layer, in layer order. */
static void layer_lines(tag_t solid, std::vector<tag_t> &lines) {
  UF_OBJ_disp_props_t props;
  if (UF_CALL(UF_OBJ_ask_display_properties(solid, &props)) != 0) return;
  tag_t object = NULL_TAG;
  while (UF_CALL(UF_LAYER_cycle_by_layer(props.layer, &object)) == 0 && object != NULL_TAG) {
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0 && type == UF_line_type && subtype == 0)
      lines.push_back(object);
  }
}

/* A line's extent, each end rounded to 3 decimals. */
static int line_extent(tag_t line, double min[3], double max[3]) {
  UF_CURVE_line_t data;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) != 0) return 0;
  for (int a = 0; a < 3; ++a) {
    double s = MY_round_to_decimals(data.start_point[a], 3), e = MY_round_to_decimals(data.end_point[a], 3);
    min[a] = s < e ? s : e;
    max[a] = s < e ? e : s;
  }
  return 1;
}

/* Shows why kind 3 found nothing: the lead text, the layer and the texts. */
static void show_no_reference(tag_t solid, int kind, const char *format, const char *key1, const char *key2) {
  if (kind != 3) return;
  char lead[FRAME_TEXT_BUFSIZE], t1[FRAME_TEXT_BUFSIZE], t2[FRAME_TEXT_BUFSIZE] = "";
  if (!read_lang_text("analy_elec_data_01:", lead, MY_FUNC_CATALOGUE) || !read_lang_text(key1, t1, MY_FUNC_CATALOGUE))
    return;
  if (key2 != NULL && !read_lang_text(key2, t2, MY_FUNC_CATALOGUE)) return;
  UF_OBJ_disp_props_t props;
  props.layer = 0;
  // the message names layer 0 for a layer not read: the failure is listed
  UF_CALL(UF_OBJ_ask_display_properties(solid, &props));
  char text[4 * FRAME_TEXT_BUFSIZE];
  snprintf(text, sizeof text, format, lead, props.layer, t1, t2);
  MY_show_message(text);
}

/* A look-up or read the host refuses is reported and counted by the frame
   (MY_attribute_call_failures): a caller that lists the point tells it from
   an electrode without a side point. */
static void read_side_point(tag_t solid, elec_analy_record *rec) {
  if (MY_obj_att_found(solid, UF_ATTR_real, "s_x") <= 0) return;
  rec->have_side_pt = 1;
  read_obj_real_att(solid, "s_x", &rec->att_side_pt[0]);
  read_obj_real_att(solid, "s_y", &rec->att_side_pt[1]);
  read_obj_real_att(solid, "s_z", &rec->att_side_pt[2]);
}

/* The planar faces of the solid in face-list order; false when the list or
   a face's type cannot be read (reported): a face left out could be the one
   that covers a side, so the reference would be another face's. */
static bool planar_faces(tag_t solid, std::vector<tag_t> &faces) {
  uf_list_p_t list = NULL;
  int n = 0;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &list)) != 0) return false;
  bool whole = UF_CALL(UF_MODL_ask_list_count(list, &n)) == 0;
  for (int i = 0; whole && i < n; ++i) {
    tag_t face = NULL_TAG;
    int type = 0;
    whole = UF_CALL(UF_MODL_ask_list_item(list, i, &face)) == 0 && UF_CALL(UF_MODL_ask_face_type(face, &type)) == 0;
    if (whole && type == UF_MODL_PLANAR_FACE) faces.push_back(face);
  }
  UF_MODL_delete_list(&list);
  return whole;
}

/* The coordinate along an axis of a face's reference: a point on its
   longest straight edge, else its edge box. */
static int face_level(tag_t face, int axis, double *lo, double *hi) {
  double point[3], min[3], max[3];
  if (MY_face_len_edge_one_point(face, point)) {
    *lo = *hi = point[axis];
    return 1;
  }
  if (!MY_face_box_edge(face, min, max)) return 0;
  *lo = min[axis], *hi = max[axis];
  return 1;
}

static int axis_of_code(int dir) { return dir == 1 || dir == -1 ? 2 : dir == 2 || dir == -2 ? 1 : 0; }

/* The reference face R from the base EDM face; 0 when it does not span the
   box across its direction. */
static int base_reference(tag_t solid, const double box_min[3], const double box_max[3], double r_min[3],
                          double r_max[3], int *dir) {
  tag_t edm = NULL_TAG, bottom = NULL_TAG;
  if (!MY_ask_elec_base_faces(solid, &edm, &bottom, dir) || edm == NULL_TAG) return 0;
  if (!MY_face_box_iso(edm, r_min, r_max)) return 0;
  round3(r_min), round3(r_max);
  int along = axis_of_code(*dir);
  for (int a = 0; a < 3; ++a) {
    if (a == along) continue;
    if (!MY_equal_in_tol(r_min[a], box_min[a], SPAN_TOL) || !MY_equal_in_tol(r_max[a], box_max[a], SPAN_TOL)) return 0;
  }
  return face_level(edm, along, &r_min[along], &r_max[along]);
}

/* The reference face R from the planar faces: the one face G covering a
   whole side, then the first other face F matching G in two axes. */
static int planar_reference(tag_t solid, int kind, const double box_min[3], const double box_max[3],
                            double r_min[3], double r_max[3], int *dir) {
  std::vector<tag_t> faces;
  if (!planar_faces(solid, faces)) return 0;
  tag_t g = NULL_TAG;
  int covering = 0;
  for (tag_t face : faces) {
    double min[3], max[3];
    if (!face_box(face, kind, min, max)) return 0;
    if (box_side_spanned(min, max, box_min, box_max, 0.0) != 0) {
      if (++covering == 1) g = face;
    }
  }
  if (covering != 1) {
    show_no_reference(solid, kind, "%s %d %s%s", "analy_elec_data_02:", NULL);
    return 0;
  }
  double point[3], normal[3], g_min[3], g_max[3];
  if (!MY_ask_face_mid_point_normal(g, point, normal) || !face_box(g, kind, g_min, g_max)) return 0;
  *dir = normal[2] >= 0.5 ? 1 : normal[2] <= -0.5 ? -1 : normal[1] >= 0.5 ? -2 : normal[1] <= -0.5 ? 2
         : normal[0] >= 0.5 ? 3 : normal[0] <= -0.5 ? -3 : 1;
  /* the two axes compared | the third */
  static const int kPairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
  for (tag_t face : faces) {
    if (face == g) continue;
    double min[3], max[3];
    if (!face_box(face, kind, min, max)) return 0;
    for (const auto &p : kPairs) {
      if (min[p[0]] != g_min[p[0]] || max[p[0]] != g_max[p[0]] || min[p[1]] != g_min[p[1]] || max[p[1]] != g_max[p[1]])
        continue;
      memcpy(r_min, min, 3 * sizeof(double));
      memcpy(r_max, max, 3 * sizeof(double));
      return face_level(face, p[2], &r_min[p[2]], &r_max[p[2]]);
    }
  }
  show_no_reference(solid, kind, "%s %d %s*%s", "analy_elec_data_04:", "analy_elec_data_05:");
  return 0;
}

int MY_analy_elec_data(tag_t solid, elec_analy_record *rec, int kind) {
  if (solid == NULL_TAG) {
    MY_show_message("err! elec_tag is null!  ( MY_analy_elec_data )");
    return 0;
  }
  int type = 0, subtype = 0, body_type = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != UF_solid_type ||
      subtype != UF_solid_body_subtype || UF_CALL(UF_MODL_ask_body_type(solid, &body_type)) != 0 ||
      body_type != UF_MODL_SOLID_BODY) {
    MY_show_message("err! elec_tag in not MODL_SOLID_BODY type( MY_analy_elec_data )");
    return 0;
  }
  MY_init_elec_analy_data(rec);
  std::vector<tag_t> lines;
  layer_lines(solid, lines);
  double box_min[3], box_max[3];
  if (!solid_box(solid, kind, box_min, box_max)) return 0;
  for (tag_t line : lines) {
    double min[3], max[3];
    if (!line_extent(line, min, max)) continue;
    int code = box_side_spanned(min, max, box_min, box_max, DIAGONAL_TOL);
    if (code == 0) continue;
    if (!MY_solid_box_iso(solid, rec->box_min, rec->box_max)) return 0;
    rec->found = 1, rec->line = line, rec->dir = code;
    for (int a = 0; a < 3; ++a) rec->elec_point[a] = (min[a] + max[a]) / 2.0;
    rec->solid = solid;
    read_side_point(solid, rec);
    return 1;
  }
  tag_t face = NULL_TAG;
  int dir = 0;
  double point[3];
  if (MY_get_elec_edm_dir_face(solid, &face, &dir, point)) {
    if (!MY_solid_box_iso(solid, rec->box_min, rec->box_max)) return 0;
    rec->found = 1, rec->dir = dir, rec->solid = solid;
    memcpy(rec->elec_point, point, sizeof point);
    read_side_point(solid, rec);
    return 1;
  }
  double r_min[3], r_max[3];
  if (!base_reference(solid, box_min, box_max, r_min, r_max, &dir) &&
      !planar_reference(solid, kind, box_min, box_max, r_min, r_max, &dir))
    return 0;
  tag_t diagonal = NULL_TAG;
  for (tag_t line : lines) {
    double min[3], max[3];
    if (line_extent(line, min, max) && extent_matches(min, max, r_min, r_max, DIAGONAL_TOL)) {
      diagonal = line;
      break;
    }
  }
  if (diagonal == NULL_TAG) {
    show_no_reference(solid, kind, "%s %d %s%s", "analy_elec_data_06:", NULL);
    return 0;
  }
  if (kind == 3) {
    memcpy(rec->box_min, box_min, sizeof box_min);
    memcpy(rec->box_max, box_max, sizeof box_max);
  } else if (!MY_solid_box_iso(solid, rec->box_min, rec->box_max)) {
    return 0;
  }
  rec->solid = solid, rec->line = diagonal, rec->dir = dir;
  for (int a = 0; a < 3; ++a) rec->elec_point[a] = (r_min[a] + r_max[a]) / 2.0;
  read_side_point(solid, rec);
  return 1;
}
