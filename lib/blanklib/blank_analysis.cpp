/* Electrode blank analysis: how an electrode stands (the side of its box
   that faces the burn direction), its box and whether it is round. */
#define UF_CALL_SOURCE "blanklib"
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "blanklib.h"
#include "call_report.h"
#include "exchange.h"
#include "my_func.h"
#include "uf.h"
#include "uf_curve.h"
#include "uf_disp.h"
#include "uf_layer.h"
#include "uf_modl.h"
#include "uf_obj.h"
#include "uf_ui.h"

namespace {

const int kSolidType = 70, kBodySubtype = 0, kSolidBody = 5601, kLineType = 3, kPlanarFace = 22;
const double kLineTol = 0.003, kBaseTol = 0.01;

typedef int (*box_fn)(tag_t, double[3], double[3]);

struct box_methods {
  box_fn solid;
  box_fn face;
};

box_methods methods_of(int method, bool dist) {
  switch (method) {
    case 1: return {MY_solid_box_edge, MY_face_box_edge};
    case 2: return {MY_solid_box_edge_box, MY_face_box_edge_box};
    default: return dist ? box_methods{MY_solid_box_dist_method, MY_face_box_dist_method}
                         : box_methods{MY_solid_box_iso, MY_face_box_iso};
  }
}

void round_box(double min[3], double max[3]) {
  for (int i = 0; i < 3; ++i) {
    min[i] = MY_round_to_decimals(min[i], 3);
    max[i] = MY_round_to_decimals(max[i], 3);
  }
}

/* The solid checks of every analysis; false after its box. */
bool is_solid_body(tag_t solid, const char *not_solid_text, const char *not_body_text) {
  if (solid == NULL_TAG) {
    uc1601(" err! elec_tag is null tag. ", 1);
    return false;
  }
  int type = 0, subtype = 0, body = 0;
  if (UF_CALL(UF_OBJ_ask_type_and_subtype(solid, &type, &subtype)) != 0 || type != kSolidType ||
      subtype != kBodySubtype) {
    uc1601(not_solid_text, 1);
    return false;
  }
  if (UF_CALL(UF_MODL_ask_body_type(solid, &body)) != 0 || body != kSolidBody) {
    uc1601(not_body_text, 1);
    return false;
  }
  return true;
}

int start_record(tag_t solid, elec_kl_record *rec) {
  memset(rec, 0, sizeof *rec);
  rec->solid = solid;
  char name[UF_OBJ_NAME_BUFSIZE] = "";
  // the record's name goes into the list: one that cannot be read (reported)
  // fails the analysis rather than listing the electrode without it
  if (MY_read_object_name(solid, name) < 0) return 0;
  MY_copy_text(rec->name, sizeof rec->name, name);
  return 1;
}

/* The side a line marks: its two ends on one side of the box, spanning the
   box across it (within 0.003); 0 when it marks none. */
int side_of_line(tag_t line, const double min[3], const double max[3]) {
  UF_CURVE_line_t data;
  if (UF_CALL(UF_CURVE_ask_line_data(line, &data)) != 0) return 0;
  double lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = MY_round_to_decimals(fmin(data.start_point[i], data.end_point[i]), 3);
    hi[i] = MY_round_to_decimals(fmax(data.start_point[i], data.end_point[i]), 3);
  }
  /* side order | axis along the burn | at max | code */
  static const struct { int axis; int at_max; int code; } sides[] = {
      {2, 1, 1}, {2, 0, -1}, {1, 0, 2}, {1, 1, -2}, {0, 1, 3}, {0, 0, -3}};
  for (const auto &side : sides) {
    double plane = side.at_max ? max[side.axis] : min[side.axis];
    bool ok = MY_equal_in_tol(plane, lo[side.axis], kLineTol) && MY_equal_in_tol(plane, hi[side.axis], kLineTol);
    for (int i = 0; ok && i < 3; ++i)
      if (i != side.axis)
        ok = MY_equal_in_tol(min[i], lo[i], kLineTol) && MY_equal_in_tol(max[i], hi[i], kLineTol);
    if (ok) return side.code;
  }
  return 0;
}

/* The first line on the solid's layer that marks a side of the box. */
int find_marker_line(tag_t solid, const double min[3], const double max[3], tag_t *line) {
  int layer = MY_object_layer(solid);
  tag_t object = NULL_TAG;
  for (;;) {
    if (UF_CALL(UF_LAYER_cycle_by_layer(layer, &object)) != 0 || object == NULL_TAG) return 0;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != kLineType || subtype != 0) continue;
    int code = side_of_line(object, min, max);
    if (code) {
      *line = object;
      return code;
    }
  }
}

/* The two axes across a direction code. */
void axes_across(int dir, int *a, int *b) {
  int along = abs(dir) == 1 ? 2 : abs(dir) == 2 ? 1 : 0;
  *a = along == 0 ? 1 : 0;
  *b = along == 2 ? 1 : 2;
}

/* The base covers the whole section: its EDM face spans the box across the
   bottom's direction (1; 0 when not, -1 when its box cannot be had). */
int base_covers_section(tag_t edm_face, int dir, const double min[3], const double max[3]) {
  double fmin_[3], fmax_[3];
  if (!MY_face_box_iso(edm_face, fmin_, fmax_)) return -1;
  round_box(fmin_, fmax_);
  int a, b;
  axes_across(dir, &a, &b);
  return MY_equal_in_tol(min[a], fmin_[a], kBaseTol) && MY_equal_in_tol(max[a], fmax_[a], kBaseTol) &&
         MY_equal_in_tol(min[b], fmin_[b], kBaseTol) && MY_equal_in_tol(max[b], fmax_[b], kBaseTol);
}

int code_of_normal(const double n[3]) {
  if (n[2] >= 0.5) return 1;
  if (n[2] <= -0.5) return -1;
  if (n[1] >= 0.5) return -2;
  if (n[1] <= -0.5) return 2;
  if (n[0] >= 0.5) return 3;
  if (n[0] <= -0.5) return -3;
  return 1;
}

/* The face spans the box on two axes and lies at one end of the third. */
bool covers_side(const double fmin_[3], const double fmax_[3], const double min[3], const double max[3]) {
  int off = -1;
  for (int i = 0; i < 3; ++i)
    if (fmin_[i] != min[i] || fmax_[i] != max[i]) {
      if (off >= 0) return false;
      off = i;
    }
  if (off < 0) return false;
  return (fmin_[off] == min[off] && fmax_[off] == min[off]) || (fmin_[off] == max[off] && fmax_[off] == max[off]);
}

/* The one planar face that covers a whole side: 1 with it; 0 when none or
   more than one; -1 when a measure failed. */
int single_full_side_face(tag_t solid, box_fn face_box, const double min[3], const double max[3], tag_t *face) {
  uf_list_p_t faces = NULL;
  if (UF_CALL(UF_MODL_ask_body_faces(solid, &faces)) != 0) return -1;
  int count = 0, found = 0, result = 0;
  if (UF_CALL(UF_MODL_ask_list_count(faces, &count)) != 0) result = -1;  // no faces read is no "none"
  for (int i = 0; i < count && found < 2; ++i) {
    tag_t f = NULL_TAG;
    int type = 0;
    if (UF_CALL(UF_MODL_ask_list_item(faces, i, &f)) != 0 || UF_CALL(UF_MODL_ask_face_type(f, &type)) != 0) {
      result = -1;   // a face passed over could be the one, or the second
      break;
    }
    if (type != kPlanarFace) continue;
    double lo[3], hi[3];
    if (!face_box(f, lo, hi)) {
      result = -1;
      break;
    }
    round_box(lo, hi);
    if (covers_side(lo, hi, min, max)) {
      if (found++ == 0) *face = f;
    }
  }
  UF_MODL_delete_list(&faces);
  if (result < 0) return -1;
  return found == 1 ? 1 : 0;
}

/* Method 3 tells why no direction was found: its layer and the reason. */
void show_no_direction(tag_t solid, const char *reason_key) {
  UF_DISP_set_highlight(solid, 1);
  char a[FRAME_TEXT_BUFSIZE], b[FRAME_TEXT_BUFSIZE];
  if (!read_lang_text("analy_elec_kl_data_01:", a, MY_FUNC1_CATALOGUE) || !read_lang_text(reason_key, b, MY_FUNC1_CATALOGUE))
    return;
  char message[2 * FRAME_TEXT_BUFSIZE + 16];
  snprintf(message, sizeof message, "%s %d %s", a, MY_object_layer(solid), b);
  uc1601(message, 1);
}

/* A failed analysis leaves the record cleared. */
int cleared(tag_t solid, elec_kl_record *rec) {
  start_record(solid, rec);
  return 0;
}

void round_check(elec_kl_record *rec, tag_t line, tag_t edm_dir_face) {
  double diam = 0;
  if (MY_check_elec_edm_face_arc(rec->solid, rec->dir, rec->box_min, rec->box_max, line, edm_dir_face, rec->ref_face,
                                 &diam)) {
    rec->is_round = 1;
    rec->round_diam = diam;
  }
}

int analyse(tag_t solid, elec_kl_record *rec, int method, bool dist) {
  if (!is_solid_body(solid, dist ? "err! elec_tag in not solid_body type " : "err! elec_tag in not solid type ",
                     "err! elec_tag in not MODL_SOLID_BODY type "))
    return 0;
  if (!start_record(solid, rec)) return 0;
  box_methods boxes = methods_of(method, dist);
  double min[3], max[3];
  if (!boxes.solid(solid, min, max)) return 0;
  round_box(min, max);
  tag_t line = NULL_TAG, edm_dir_face = NULL_TAG;
  int dir = find_marker_line(solid, min, max, &line);
  double point[3];
  if (!dir && MY_get_elec_edm_dir_face(solid, &edm_dir_face, &dir, point) != 1) dir = 0, edm_dir_face = NULL_TAG;
  if (dir) {
    /* A marker decided: the exact box. */
    double fmin_[3], fmax_[3];
    bool measured;
    if (dist)
      measured = method == 3 ? (memcpy(fmin_, min, sizeof min), memcpy(fmax_, max, sizeof max), true)
                             : MY_solid_box_dist_method(solid, fmin_, fmax_) != 0;
    else
      measured = MY_solid_box_dist_method(solid, fmin_, fmax_) != 0;
    if (!measured) return cleared(solid, rec);
    memcpy(rec->box_min, fmin_, sizeof fmin_);
    memcpy(rec->box_max, fmax_, sizeof fmax_);
    rec->marker = 1;
    rec->dir = dir;
    round_check(rec, line, edm_dir_face);
    return 1;
  }
  tag_t ref_face = NULL_TAG, edm_face = NULL_TAG, bottom = NULL_TAG;
  int base_dir = 0;
  const int covers = MY_ask_elec_base_faces(solid, &edm_face, &bottom, &base_dir) == 1
                         ? base_covers_section(edm_face, base_dir, min, max)
                         : 0;
  if (covers < 0) return cleared(solid, rec);
  if (covers > 0) {
    dir = base_dir;
    ref_face = bottom;
  } else {
    tag_t face = NULL_TAG;
    int single = single_full_side_face(solid, boxes.face, min, max, &face);
    if (single < 0) return cleared(solid, rec);
    double p[3], n[3];
    if (single == 1) {
      if (!MY_ask_face_mid_point_normal(face, p, n)) return cleared(solid, rec);
      dir = code_of_normal(n);
      ref_face = face;
    } else if (MY_get_solid_face_axis(solid, &dir) == 1) {
      rec->marker = 1;
    } else {
      if (method == 3) show_no_direction(solid, "analy_elec_kl_data_02:");
      return cleared(solid, rec);
    }
  }
  if (dir == 0 || abs(dir) > 3) {
    if (method == 3) show_no_direction(solid, "analy_elec_kl_data_03:");
    return cleared(solid, rec);
  }
  if (method == 1 || method == 2) {
    bool measured = dist ? MY_solid_box_dist_method(solid, min, max) : MY_solid_box_iso(solid, min, max);
    if (!measured) return cleared(solid, rec);
  }
  memcpy(rec->box_min, min, sizeof min);
  memcpy(rec->box_max, max, sizeof max);
  rec->dir = dir;
  rec->ref_face = ref_face;
  round_check(rec, NULL_TAG, NULL_TAG);
  return 1;
}

/* The analysis with a failed host read told apart (-1): the marker line,
   the markers and the faces are each passed over when they cannot be read,
   so the analysis would go on by the next road and frame the electrode
   another way. */
int analysed_or_failed(int result, int failures_before, tag_t solid, elec_kl_record *rec) {
  if (MY_reported_call_failures() == failures_before) return result;
  cleared(solid, rec);
  return -1;
}

}  // namespace

int analy_elec_kl_data(tag_t solid, elec_kl_record *rec, int method) {
  const int failures_before = MY_reported_call_failures();
  return analysed_or_failed(analyse(solid, rec, method, false), failures_before, solid, rec);
}

int analy_elec_kl_data_dist(tag_t solid, elec_kl_record *rec, int method) {
  const int failures_before = MY_reported_call_failures();
  return analysed_or_failed(analyse(solid, rec, method, true), failures_before, solid, rec);
}

namespace {

/* The back face the base build marked (the block base's, else the
   work-frame base's): true with it. */
bool marked_back_face(tag_t solid, tag_t *face) {
  tag_t edm = NULL_TAG, back = NULL_TAG;
  int code = 0;
  if (MY_ask_elec_base_faces(solid, &edm, &back, &code) != 1 && MY_ask_elec_base_faces_wcs(solid, &edm, &back) != 1)
    return false;
  if (back == NULL_TAG) return false;
  *face = back;
  return true;
}

int face_csys_analysis(tag_t solid, elec_kl_record *rec) {
  if (!is_solid_body(solid, "错误! 你所传入的不是一个 solid_body 类型 ", "错误! 你所传入的不是一个 MODL_SOLID_BODY 的类型 "))
    return 0;
  if (!start_record(solid, rec)) return 0;
  tag_t face = NULL_TAG, edm = NULL_TAG;
  int dir = 0, candidates = 0;
  double point[3];
  if (MY_get_elec_edm_dir_face(solid, &face, &dir, point) != 1) {
    face = NULL_TAG;
    // Where the geometry gives no single bottom face, the base's marked
    // back face (a base built along a turned or tilted frame) gives the
    // frame.
    if ((MY_get_elec_bot_and_edm_face_any(solid, &face, &edm, &candidates) != 1 || candidates > 1) &&
        !marked_back_face(solid, &face))
      return 0;
  }
  double matrix[9], origin[3] = {0, 0, 0}, min[3], max[3];
  if (!MY_get_elec_bot_face_matrix(solid, face, matrix)) return 0;
  if (!MY_solid_box_dist_method_wcs_math(solid, origin, matrix, min, max)) return 0;
  memcpy(rec->box_min, min, sizeof min);
  memcpy(rec->box_max, max, sizeof max);
  rec->ref_face = face;
  rec->dir = 1;
  rec->marker = 1;
  round_check(rec, NULL_TAG, NULL_TAG);
  return 1;
}

}  // namespace

int analy_elec_kl_data_face_csys(tag_t solid, elec_kl_record *rec) {
  const int failures_before = MY_reported_call_failures();
  return analysed_or_failed(face_csys_analysis(solid, rec), failures_before, solid, rec);
}
